// UIW_TABLE, the view arithmetic: the scroll ranges, the scrolls that bring the current
// record into view, the scrolls themselves, the painting of the visible records through
// the draw copy, and the placement of children. The headers use the same operations.
//
// Each direction is worked out afresh in one of two modes. Record mode, where a cell
// fits the client area (strictly): a scroll unit is a row (a column) of records and
// changes firstShown; the scroll origin stays 0. Cell mode, where it does not: a unit is
// one display cell and moves the scroll origin (scrollRegion's left or top); firstShown
// stays.
//
// Sections:
//   Modes          HasGrid, the steps of each direction
//   Ranges         SYS_UPDATE_SCROLL_RANGES
//   Show current   SYS_SHOW_CURRENT_ROW, SYS_SHOW_CURRENT_COLUMN
//   Scrolling      SYS_SCROLL_VERTICAL, SYS_SCROLL_HORIZONTAL
//   HandleScroll   the dispatch
//   Drawing        Draw, DrawRecord
//   Placement      PlaceChild
#include "controls/table.hpp"

#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Modes
// ---------------------------------------------------------------------------------------

namespace
{

int CellWidth()
{
    // Without a display the cell counts as one unit, here and in CellHeight, so the divisions by
    // the cell size further down never meet a missing display.
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->cellWidth : 1;
}

int CellHeight()
{
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->cellHeight : 1;
}

std::int16_t Word(std::int32_t value)
{
    // Narrows without a range check: the caller must keep the value between -32768 and 32767.
    return static_cast<std::int16_t>(value);
}

// d kept so that position + d stays within the state's range.
int ClampDelta(const UI_SCROLL_STATE &state, int d)
{
    // The lower bound is applied first, so the maximum wins when both act. With current 5 and
    // maximum 3, even d = 0 comes out as -2, which pulls a position beyond the range back into it.
    if (state.current + d < state.minimum) d = state.minimum - state.current;
    if (state.current + d > state.maximum) d = state.maximum - state.current;
    return d;
}

} // namespace

// With no column or a record window of no size there is no grid to work out: such a
// table shows no records, scrolls nowhere and moves no record.
bool UIW_TABLE::HasGrid() const
{
    // The range, show and scroll operations divide by columns and by the record window's sizes, so
    // each asks this first.
    return columns >= 1 && recordWindow && recordWindow->region.Width() >= 1 &&
           recordWindow->region.Height() >= 1;
}

// ---------------------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------------------

void UIW_TABLE::UpdateRanges()
{
    // Without a grid the former ranges stay as they are and the scroll bars hear nothing.
    if (!HasGrid()) return;
    const UI_RECT c = Client();
    const int w = recordWindow->region.Width();
    const int h = recordWindow->region.Height();
    const int rows = records / columns;

    // The same strict comparison selects the mode in ScrollVertical; the two must agree, since it
    // decides whether the numbers set here count rows or cells.
    if (c.Height() > h)
    {
        verticalScroll.delta = 1;
        // Rounded up, so a row cut off at the bottom counts as showing: a client height of 45 with
        // rows of 20 gives (44 + 20) / 20 = 3.
        verticalScroll.showing = Word((c.Height() - 1 + h) / h);
        // The + 1 allows for that last, possibly cut-off row: with 10 rows and 3 showing the
        // maximum is 8, which puts rows 8 and 9 in the first two places.
        verticalScroll.maximum = Word(std::max(0, rows - verticalScroll.showing + 1));
        verticalScroll.current = Word(firstShown / columns);
        // An origin left over from cell mode would shift each record that Draw places.
        scrollRegion.top = 0;
    }
    else
    {
        verticalScroll.delta = Word(CellHeight());
        verticalScroll.showing = Word(c.Height() / CellHeight());
        // Rows are converted to display cells: 10 rows of 30 with a cell height of 12 make 300 /
        // 12 = 25 cells, and with 2 cells showing the maximum is 23. The current position is not
        // worked out again in this mode.
        const std::int32_t cells = static_cast<std::int32_t>(rows) * h / CellHeight();
        verticalScroll.maximum = Word(std::max<std::int32_t>(0, cells - verticalScroll.showing));
    }

    if (c.Width() > w)
    {
        horizontalScroll.delta = 1;
        horizontalScroll.showing = Word((c.Width() - 1 + w) / w);
        horizontalScroll.maximum = Word(std::max(0, columns - horizontalScroll.showing + 1));
        horizontalScroll.current = Word(firstShown % columns);
        scrollRegion.left = 0;
    }
    else
    {
        horizontalScroll.delta = Word(CellWidth());
        horizontalScroll.showing = Word(c.Width() / CellWidth());
        const std::int32_t cells = static_cast<std::int32_t>(columns) * w / CellWidth();
        horizontalScroll.maximum = Word(std::max<std::int32_t>(0, cells - horizontalScroll.showing));
    }

    // The bars get the new ranges before the correction below; if that scrolls, ScrollVertical or
    // ScrollHorizontal tells them the corrected position.
    if (verticalScrollBar)
        verticalScrollBar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, verticalScroll));
    if (horizontalScrollBar)
        horizontalScrollBar->HandleEvent(UI_EVENT(SYS_SET_HORIZONTAL_SCROLL, 0, horizontalScroll));

    // Fewer records than before: back into the range at once.
    if (verticalScroll.current > verticalScroll.maximum)
    {
        // In a scroll event delta is the signed distance to move, so it is set on a copy and the
        // table's own step stays. At row 8 with a maximum of 5 the distance is -3. Going through
        // HandleScroll moves the header, the bar and the record window along with the position.
        UI_SCROLL_STATE state = verticalScroll;
        state.delta = Word(verticalScroll.maximum - verticalScroll.current);
        UI_EVENT scroll(SYS_SCROLL_VERTICAL, 0, state);
        HandleScroll(scroll);
    }
    if (horizontalScroll.current > horizontalScroll.maximum)
    {
        UI_SCROLL_STATE state = horizontalScroll;
        state.delta = Word(horizontalScroll.maximum - horizontalScroll.current);
        UI_EVENT scroll(SYS_SCROLL_HORIZONTAL, 0, state);
        HandleScroll(scroll);
    }
}

// ---------------------------------------------------------------------------------------
// Show current
// ---------------------------------------------------------------------------------------

void UIW_TABLE::ShowCurrentRow()
{
    if (!HasGrid()) return;
    int d = 0;
    // Rows are counted from the first shown one. With row 2 first, 3 showing and the current
    // record in row 6, r is 4 and d is 2: the smallest scroll that gives row 6 the last place. A
    // row above the view becomes the first.
    const int r = current / columns - firstShown / columns;
    if (r < 0)
        d = r;
    else if (r > verticalScroll.showing - 1)
        d = r - verticalScroll.showing + 1;
    d = ClampDelta(verticalScroll, d);
    if (d == 0) return;
    UI_SCROLL_STATE state = verticalScroll;
    state.delta = Word(d);
    UI_EVENT scroll(SYS_SCROLL_VERTICAL, 0, state);
    HandleScroll(scroll);
}

void UIW_TABLE::ShowCurrentColumn()
{
    if (!HasGrid()) return;
    const int w = recordWindow->region.Width();
    const bool recordMode = Client().Width() > w;
    // The size of one scroll unit: a whole column in record mode, a display cell otherwise.
    const int s = recordMode ? w : CellWidth();
    const int c = current % columns - firstShown % columns;
    const UI_SCROLL_STATE &h = horizontalScroll;
    int d = 0;
    if (recordMode)
    {
        if (c < 0)
            d = c;
        else if (c > h.showing - 1)
            d = c - h.showing + 1;
    }
    else if (c < 0)
        d = w * c / s;
    else if (h.current + h.showing - 1 < c * w / s)
        d = c * w / s - h.current;
    d = ClampDelta(horizontalScroll, d);
    if (d == 0) return;
    UI_SCROLL_STATE state = horizontalScroll;
    state.delta = Word(d);
    UI_EVENT scroll(SYS_SCROLL_HORIZONTAL, 0, state);
    HandleScroll(scroll);
}

// ---------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------

namespace
{

// What both directions share once the delta is known: the view is repainted unless the
// table works quietly.
void RepaintView(UIW_TABLE &table)
{
    // Only the painting is left out: by now the position, the bar, the header and the record
    // window have moved.
    if (table.status & OBJS_IN_CALLBACK) return;
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
    table.HandleEvent(UI_EVENT(table.ActiveStateCode(), 0, table.ClientRegion()));
}

} // namespace

void UIW_TABLE::ScrollVertical(UI_EVENT &event)
{
    if (!HasGrid()) return;
    const int h = recordWindow->region.Height();
    const bool recordMode = Client().Height() > h;
    const int s = recordMode ? h : CellHeight();
    UI_SCROLL_STATE &state = verticalScroll;
    int d = event.detail.scrollState.delta;
    // In record mode firstShown is the authority and state.current merely follows it by the same
    // d. UpdateRanges brings the two together, so it has to run after firstShown is changed by
    // other means.
    const int position = recordMode ? firstShown / columns : state.current;
    if (position + d < 0) d = -position;
    if (position + d > state.maximum) d = state.maximum - position;
    // A scroll that is already at its end touches neither bar nor header and causes no repaint.
    if (d == 0) return;

    state.current = Word(state.current + d);
    // Bar and header receive the distance left after clamping, not the one asked for, so they
    // cannot run ahead of the records. The type is set outright because the incoming event was
    // recognised by its translated code.
    UI_EVENT moved = event;
    moved.eventType = SYS_SCROLL_VERTICAL;
    moved.detail.scrollState = state;
    moved.detail.scrollState.delta = Word(d);
    if (verticalScrollBar) verticalScrollBar->HandleEvent(moved);
    if (rowHeader)
    {
        UI_EVENT header = moved;
        rowHeader->HandleScroll(header);
    }

    if (recordMode)
    {
        // Whole rows are added, so the first shown column stays: with 4 columns, firstShown 5 and
        // d = 2 give 13, still column 1. The live record window moves the opposite way by the same
        // rows and so stays on its record.
        firstShown = Word(firstShown + columns * d);
        recordWindow->relativeRegion.top = Word(recordWindow->relativeRegion.top - d * h);
        recordWindow->relativeRegion.bottom = Word(recordWindow->relativeRegion.bottom - d * h);
    }
    else
    {
        // The origin runs negative as the view moves down: 3 cells of 12 make it -36. The next
        // line holds it at the last permitted cell.
        scrollRegion.top = Word(scrollRegion.top - d * CellHeight());
        if (-scrollRegion.top / s > state.maximum) scrollRegion.top = Word(-state.maximum * s);
    }
    // The steps above only change stored positions; the relayout has the live record window placed
    // by them before the view is painted.
    recordWindow->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    RepaintView(*this);
}

void UIW_TABLE::ScrollHorizontal(UI_EVENT &event)
{
    if (!HasGrid()) return;
    const int w = recordWindow->region.Width();
    const bool recordMode = Client().Width() > w;
    const int s = recordMode ? w : CellWidth();
    UI_SCROLL_STATE &state = horizontalScroll;
    int d = event.detail.scrollState.delta;
    const int position = recordMode ? firstShown % columns : state.current;
    if (position + d < 0) d = -position;
    if (position + d > state.maximum) d = state.maximum - position;
    if (d == 0) return;

    state.current = Word(state.current + d);
    UI_EVENT moved = event;
    moved.eventType = SYS_SCROLL_HORIZONTAL;
    moved.detail.scrollState = state;
    moved.detail.scrollState.delta = Word(d);
    if (horizontalScrollBar) horizontalScrollBar->HandleEvent(moved);
    if (columnHeader)
    {
        UI_EVENT header = moved;
        columnHeader->HandleScroll(header);
    }

    if (recordMode)
    {
        // One record is one column here. In record mode at least 2 columns count as showing, so
        // the maximum is at most columns - 1 (or 0) and firstShown cannot slip into the next row.
        firstShown = Word(firstShown + d);
        recordWindow->relativeRegion.left = Word(recordWindow->relativeRegion.left - d * w);
        recordWindow->relativeRegion.right = Word(recordWindow->relativeRegion.right - d * w);
    }
    else
    {
        scrollRegion.left = Word(scrollRegion.left - d * CellWidth());
        if (-scrollRegion.left / s > state.maximum) scrollRegion.left = Word(-state.maximum * s);
    }
    recordWindow->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    RepaintView(*this);
}

// ---------------------------------------------------------------------------------------
// HandleScroll
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE::HandleScroll(UI_EVENT &event)
{
    // UpdateRanges and the show operations come back through here with a scroll event of their
    // own. The code is returned whether or not anything moved.
    const EVENT_TYPE ccode = TranslateEvent(event, 0, true);
    switch (ccode)
    {
    case SYS_UPDATE_SCROLL_RANGES:
        UpdateRanges();
        return ccode;
    case SYS_SHOW_CURRENT_ROW:
        ShowCurrentRow();
        return ccode;
    case SYS_SHOW_CURRENT_COLUMN:
        ShowCurrentColumn();
        return ccode;
    case SYS_SCROLL_VERTICAL:
        ScrollVertical(event);
        return ccode;
    case SYS_SCROLL_HORIZONTAL:
        ScrollHorizontal(event);
        return ccode;
    default:
        return UIW_WINDOW::HandleScroll(event);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    const UI_RECT &area = event.detail.area;
    UI_RECT a = {std::max(area.left, region.left), std::max(area.top, region.top),
                 std::min(area.right, region.right), std::min(area.bottom, region.bottom)};
    // Leaves before BeginUpdate, so that each BeginUpdate here has its EndUpdate.
    if (a.IsEmpty()) return ccode;
    screen.BeginUpdate(screenId, a);

    const UI_RECT c = Client();
    // At least 1, because the remainders and divisions below are also reached by a table without
    // columns.
    const int cols = std::max<int>(columns, 1);
    const int startCol = firstShown % cols;
    const int w = drawCopy ? drawCopy->region.Width() : 0;
    const int h = drawCopy ? drawCopy->region.Height() : 0;
    if (drawCopy && w > 0 && h > 0 && columns >= 1)
    {
        // The loop has no step of its own: a record right of the area skips the rest of its row,
        // the others advance by one.
        for (int i = firstShown; i < records;)
        {
            const int x = c.left + scrollRegion.left + (i % cols - startCol) * w;
            if (x > a.right)
            {
                // With 4 columns, record 6 leads to 8, the first of the next row.
                i += cols - i % cols;
                continue;
            }
            if (x + w <= a.left)
            {
                ++i;
                continue;
            }
            const int y = c.top + scrollRegion.top + (i - firstShown) / cols * h;
            // y never decreases as i grows, so the first record below the area ends the loop.
            if (y > a.bottom) break;
            DrawRecord(static_cast<std::int16_t>(i));
            ++i;
        }
    }

    const UI_COLOR_SET *fill = palette ? palette : ChoosePalette(ccode, 0);
    // The cells of the last row after its last record hold no record: what they showed
    // before (a record since deleted) goes.
    if (drawCopy && w > 0 && h > 0 && records > firstShown && records % cols != 0)
    {
        // With 10 records in 4 columns and firstShown 0, row is 2 and the rectangle covers columns
        // 2 and 3. Its left edge is held at the client area, since a view scrolled sideways may
        // start beyond the first empty column.
        const int row = (records - 1) / cols - firstShown / cols;
        const UI_RECT rest = {
            Word(std::max<int>(
                {c.left + scrollRegion.left + (records % cols - startCol) * w, c.left, a.left})),
            Word(std::max<int>(c.top + scrollRegion.top + row * h, a.top)),
            Word(std::min<int>(c.left + scrollRegion.left + (cols - startCol) * w - 1, a.right)),
            Word(std::min<int>(c.top + scrollRegion.top + (row + 1) * h - 1, a.bottom))};
        if (!rest.IsEmpty())
            screen.DrawRectangle(screenId, rest.left, rest.top, rest.right, rest.bottom, fill, 0, true, false,
                                 &clipRegion);
    }
    // Rounded up from the first shown record: 12 records, firstShown 5 and 4 columns give (7 + 3)
    // / 4 = 2 rows. With no draw copy it is 0 and the fill starts at the top.
    const int rowsUsed = drawCopy && w > 0 && h > 0 ? (records - firstShown + cols - 1) / cols : 0;
    const int top = c.top + scrollRegion.top + rowsUsed * h;
    if (top <= a.bottom)
    {
        const std::int16_t from = Word(std::max<int>(top, a.top));
        screen.DrawRectangle(screenId, a.left, from, a.right, a.bottom, fill, 0, true, false, &clipRegion);
        // Shortens the area, so the strip to the right of the grid is not painted again through
        // what was just filled.
        a.bottom = Word(std::max<int>(top, a.top));
    }
    const int x = c.left + scrollRegion.left + (drawCopy && w > 0 ? (cols - startCol) * w : 0);
    if (x <= a.right && a.top <= a.bottom)
    {
        const std::int16_t from = Word(std::max<int>(x, a.left));
        screen.DrawRectangle(screenId, from, a.top, a.right, a.bottom, fill, 0, true, false, &clipRegion);
    }

    // The frame comes last because the fills are cut to the table's region, not to its client
    // area, and could cover it. A table inside another table draws none.
    if (!screen.textMode && (flags & OBJF_BORDER) && !(parent && parent->IsKindOf(ID_TABLE)))
    {
        UI_RECT frame = region;
        DrawBorder(screenId, frame, false, ccode);
    }
    screen.EndUpdate(screenId);
    return ccode;
}

// One draw copy serves for all visible records: it is moved to the cell, loaded and painted, then
// reused for the next. The load must come before the painting, because the record hands its index
// and data to the user function then and its fields paint what that leaves in them.
void UIW_TABLE::DrawRecord(std::int16_t index)
{
    if (!drawCopy || columns < 1) return;
    // A table laid out in the editor shows only its live record window.
    if (parent && (parent->status & OBJS_EDIT_MODE)) return;
    MoveToCell(drawCopy, index);
    drawCopy->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    UI_EVENT load(SYS_RECORD_DATA, static_cast<std::uint16_t>(index));
    load.detail.payload = RecordData(index);
    drawCopy->HandleEvent(load);
    // With the current state cleared, the copy draws no focus rectangle.
    drawCopy->status = static_cast<std::uint16_t>((drawCopy->status | OBJS_REDRAW) & ~OBJS_CURRENT);
    // The base class's handler is called by name, past the record's own HandleEvent. The record's
    // Draw sends a copy's fields their drawing event itself.
    drawCopy->UI_WINDOW_OBJECT::HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, drawCopy->region));
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

void UIW_TABLE::PlaceChild(UI_WINDOW_OBJECT *object)
{
    // The base placement comes first; what follows only corrects the region it produced.
    UIW_WINDOW::PlaceChild(object);
    if (!object || object == this || !display || display->textMode || (object->flags & OBJF_FULL_REGION))
        return;
    UI_RECT &r = object->region;
    if (!(flags & (OBJF_MINICELL | OBJF_PIXEL)))
    {
        r.top = Word(r.top - display->spaceAbove);
        r.bottom = Word(r.bottom - display->spaceAbove);
    }
    // Twice the inset that UIW_TABLE_RECORD::PlaceChild gives its fields, 2 with a border and 1
    // without. A bordered record 100 wide becomes 104, and a field as wide as the original keeps 2
    // on either side.
    const int grow = (object->flags & OBJF_BORDER) ? 4 : 2;
    r.right = Word(r.right + grow);
    r.bottom = Word(r.bottom + grow);
    if (IsKindOf(ID_TABLE_HEADER) && (object->flags & OBJF_BORDER))
    {
        // The cast relies on the kind test just made. A bordered child of a column header thus
        // grows by 2 in height instead of 4, one of a row header by 2 in width; if both bits are
        // set, the column rule applies.
        const std::uint16_t kind = static_cast<const UIW_TABLE_HEADER *>(this)->headerFlags;
        if (kind & HDRF_COLUMN)
            r.bottom = Word(r.bottom - 2);
        else if (kind & HDRF_ROW)
            r.right = Word(r.right - 2);
    }
}
