// UIW_TABLE_HEADER, display half: the shape taken from the table at set-up, the extent
// taken from the record at each layout, and the dividing line towards the table.
//
// Sections:
//   HandleEvent   the dispatch, SetUp, LayOut
//   Draw
#include "controls/table_header.hpp"

#include "controls/table_record.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <new>

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE_HEADER::HandleEvent(const UI_EVENT &event)
{
    // The translated code only picks the branch; the table part is always handed the original
    // event.
    const EVENT_TYPE ccode = TranslateEvent(event, ID_TABLE, true);
    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event, ccode);
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return LayOut(event, ccode);
    default:
        return UIW_TABLE::HandleEvent(event);
    }
}

std::int16_t UIW_TABLE_HEADER::AskTable(std::int16_t request)
{
    // Starting at 0 gives a defined answer when there is no parent or the request writes nothing.
    std::int16_t value = 0;
    if (parent) parent->Query(request, &value, 0);
    return value;
}

EVENT_TYPE UIW_TABLE_HEADER::SetUp(const UI_EVENT &event, EVENT_TYPE)
{
    // Cleared before the table's set-up runs, so that it works on a header without this flag,
    // whether the flag came from the caller or from a stored record.
    flags &= ~OBJF_BORDER;
    const EVENT_TYPE answer = UIW_TABLE::HandleEvent(event);
    // A column or row header makes itself known to its table. A corner header does not register.
    if (parent && (headerFlags & HDRF_COLUMN))
        parent->Query(QUERY_SET_COLUMN_HEADER, this, 0);
    else if (parent && (headerFlags & HDRF_ROW))
        parent->Query(QUERY_SET_ROW_HEADER, this, 0);
    // Comes after the table part's set-up, so that the counts taken from the parent have the last
    // word on columns and records.
    TakeShape();
    return answer;
}

void UIW_TABLE_HEADER::TakeShape()
{
    if (headerFlags & HDRF_COLUMN)
    {
        // One header record per table column, in one row.
        columns = AskTable(QUERY_GET_COLUMNS);
        records = AskTable(QUERY_GET_RECORD_COUNT);
        // A table of 4 columns and 10 records gives 4 header records in 4 columns. With fewer
        // records than columns the smaller count wins, and an empty table gives 0 records but
        // still 1 column.
        records = std::min(columns, records);
        columns = records >= 2 ? records : 1;
    }
    else if (headerFlags & HDRF_ROW)
    {
        // One header record per table row. A table without columns counts as one.
        const int tableColumns = std::max<std::int16_t>(AskTable(QUERY_GET_COLUMNS), 1);
        const int tableRecords = AskTable(QUERY_GET_RECORD_COUNT);
        columns = 1;
        // Rounds up so that a partly filled last row gets its header record: 7 records in 3
        // columns give (7 + 3 - 1) / 3 = 3, and an empty table gives 0. The divisor is at least 1.
        records = static_cast<std::int16_t>((tableRecords + tableColumns - 1) / tableColumns);
    }
    else if (headerFlags & HDRF_CORNER)
    {
        columns = 1;
        records = 1;
    }
}

// Lets the table part lay out first, then resets the edges that depend on the record: the bottom
// for a column header, the right for a row header, both for a corner.
EVENT_TYPE UIW_TABLE_HEADER::LayOut(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The table's layout has given the header the top-most free rectangle of the table.
    UIW_TABLE::HandleEvent(event);
    const bool graphics = display && !display->textMode;
    const int b = graphics ? 2 : 0;
    std::int16_t size = 0;
    if (headerFlags & HDRF_COLUMN)
    {
        Query(QUERY_GET_HEIGHT, &size, 0);
        // In graphics mode, with top 10 and a record 20 high, size is 21 and bottom becomes 10 + 2
        // + 21 - 1 = 32. In text mode it is 10 + 0 + 20 - 1 = 29.
        region.bottom = static_cast<std::int16_t>(region.top + b + size - 1);
    }
    else if (headerFlags & HDRF_ROW)
    {
        Query(QUERY_GET_WIDTH, &size, 0);
        region.right = static_cast<std::int16_t>(region.left + b + size - 1);
    }
    else
    {
        // A corner is not measured from its own record: it takes the row header's width and the
        // column header's height as the table reports them.
        const std::int16_t w = AskTable(QUERY_GET_ROW_HEADER_WIDTH);
        const std::int16_t h = AskTable(QUERY_GET_COLUMN_HEADER_HEIGHT);
        region.right = static_cast<std::int16_t>(region.left + b + w - 1);
        region.bottom = static_cast<std::int16_t>(region.top + b + h - 1);
        if (recordWindow)
        {
            recordWindow->relativeRegion.right =
                static_cast<std::int16_t>(region.Width() - (graphics ? 4 : 1));
            recordWindow->relativeRegion.bottom =
                static_cast<std::int16_t>(region.Height() - (graphics ? 2 : 1));
            // The record window gets the event after its relativeRegion is set, so that it can lay
            // itself out for the corner's new size.
            recordWindow->HandleEvent(event);
        }
    }
    // The region changed after the table part's layout, so the list is rebuilt to hold one
    // rectangle with the new edges.
    clientRects.DeleteAll();
    clientRects.InsertBefore(nullptr,
                             new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(screenId), region));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE_HEADER::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const UI_RECT r = region;
    // The table part paints first, since it could paint over lines drawn before it.
    UIW_TABLE::Draw(event, ccode);
    if (display && !display->textMode)
    {
        UI_SCREEN &screen = *display;
        const UI_COLOR_SET *lines = palette ? palette : ChoosePalette(ccode, 0);
        screen.BeginUpdate(screenId, r);
        // A column header gets a line along its bottom edge, a row header along its right edge,
        // and a corner gets both. Text mode draws neither.
        if (headerFlags & (HDRF_CORNER | HDRF_COLUMN))
            screen.DrawLine(screenId, r.left, r.bottom, r.right, r.bottom, lines, 1, false, &clipRegion);
        if (headerFlags & (HDRF_CORNER | HDRF_ROW))
            screen.DrawLine(screenId, r.right, r.top, r.right, r.bottom, lines, 1, false, &clipRegion);
        screen.EndUpdate(screenId);
    }
    // The header has just been painted, so a pending redraw is dropped, in text mode too.
    status &= ~OBJS_REDRAW;
    return ccode;
}
