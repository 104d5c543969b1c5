// UIW_TABLE, display half: the event handling, the moves between records by key and by
// pointer, and SetCurrent, which moves the record window and keeps it in view.
//
// Sections:
//   HandleEvent    the dispatch, attach, repaint
//   Keys           Navigate
//   Pointer        Press
//   SetCurrent     MoveToCell, ScrollIntoView
#include "controls/table.hpp"

#include "controls/table_record.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>

namespace
{

void CursorOff()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
}

bool Inside(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_TABLE, true);
    switch (ccode)
    {
    case SYS_SETUP:
    {
        const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
        if (drawCopy)
        {
            drawCopy->parent = this;
            drawCopy->HandleEvent(event);
        }
        return answer;
    }
    case SYS_ATTACH:
        return Attach(event, ccode);
    case SYS_DETACH:
        attached = false;
        return UIW_WINDOW::HandleEvent(event);
    case SYS_RELAYOUT:
        UIW_WINDOW::HandleEvent(event);
        if (drawCopy) drawCopy->HandleEvent(event);
        return ccode;
    case SYS_LOSE_CURRENT:
    {
        auto *child = static_cast<UI_WINDOW_OBJECT *>(UI_LINKED_LIST::current);
        if (child && (child->status & OBJS_CURRENT))
            child->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, region));
        UI_WINDOW_OBJECT::HandleEvent(event);
        return ccode;
    }
    case SYS_REPAINT:
        return Repaint(event, ccode);
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
    case ACT_PREVIOUS:
    case ACT_NEXT:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        return Navigate(event, ccode);
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        if (object && object->IsKindOf(ID_TABLE_HEADER)) return UIW_WINDOW::HandleEvent(event);
        // Objects dropped on a table land in its record; without one nothing takes them.
        if (!recordWindow) return -1;
        recordWindow->HandleEvent(event);
        return ccode;
    }
    case ACT_PRESS_BEGIN:
        return Press(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

EVENT_TYPE UIW_TABLE::Attach(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The first attach starts at record 0. Attached again while shown, the table keeps
    // its current record and the view, and the record window goes back to that record's
    // cell, so the fields shown are those of the record in that cell.
    const bool again = attached && current >= 0 && current < records && firstShown >= 0 &&
                       firstShown <= current && HasGrid();
    attached = true;
    if (again)
    {
        // What is typed into the record is kept through the reload.
        recordWindow->StoreFields();
        MoveToCell(recordWindow, current);
    }
    else
        current = firstShown = 0;
    LoadRecord(current);
    UIW_WINDOW::HandleEvent(event);
    if (drawCopy) drawCopy->HandleEvent(event);
    // Once more now that the ranges are known: this class's own relayout.
    const UI_EVENT relayout(SYS_RELAYOUT, 0);
    UIW_WINDOW::HandleEvent(relayout);
    if (drawCopy) drawCopy->HandleEvent(relayout);
    return ccode;
}

EVENT_TYPE UIW_TABLE::Repaint(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!IsKindOf(ID_TABLE_HEADER) || screenId == 0 || !parent) return UIW_WINDOW::HandleEvent(event);
    // A header's shape follows its table: the whole window lays out again.
    RootObject(true)->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    parent->HandleEvent(UI_EVENT(ActiveStateCode(), 0, region));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE::Navigate(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The record takes the keys while its fields are edited.
    if (!recordWindow || recordWindow->HandleEvent(event) != SYS_NONE || !HasGrid()) return ccode;

    int col = current % columns;
    int row = current / columns;
    switch (ccode)
    {
    case ACT_LEFT:
        if (col > 0) --col;
        break;
    case ACT_RIGHT:
        if (col < columns - 1) ++col;
        break;
    case ACT_UP:
        if (row > 0) --row;
        break;
    case ACT_DOWN:
        if (columns * (row + 1) + col <= records - 1) ++row;
        break;
    case ACT_PREVIOUS:
        if (col > 0)
            --col;
        else if (columns > 1)
            col = columns - 1;
        break;
    case ACT_NEXT:
        if (col < columns - 1)
            ++col;
        else if (columns > 1)
            col = 0;
        break;
    default:
    {
        // A page is the rows wholly in view, at least one.
        const int h = recordWindow->region.Height();
        const int page = std::max(1, Client().Height() / h);
        int target = current + columns * (ccode == ACT_PAGE_UP ? -page : page);
        if (target < 0)
            target = current % columns;
        else if (target > records - 1)
            target = std::max(0, records - columns + current % columns);
        if (target != current) SetCurrent(static_cast<std::int16_t>(target));
        return ccode;
    }
    }
    const int target = columns * row + col;
    if (target != current && target <= records - 1) SetCurrent(static_cast<std::int16_t>(target));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Pointer
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TABLE::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if ((flags & OBJF_NON_SELECTABLE) || (advancedFlags & OBJA_NEVER_CURRENT)) return ccode;
    const UI_RECT client = Client();
    if (recordWindow && HasGrid() && Inside(client, event.detail.point))
    {
        const int x = event.detail.point.column - (client.left + scrollRegion.left);
        const int y = event.detail.point.line - (client.top + scrollRegion.top);
        const int w = recordWindow->region.Width();
        const int h = recordWindow->region.Height();
        // Right of the last column there is no record, only cleared space: scrolled by
        // records, the grid starts at column firstShown mod columns.
        const int shownColumns = columns - firstShown % columns;
        const int index = x / w < shownColumns ? (y / h) * columns + x / w + firstShown : records;
        if (index < records && index != current)
        {
            status |= OBJS_IN_CALLBACK;
            SetCurrent(static_cast<std::int16_t>(index));
            recordWindow->HandleEvent(event);
            status &= ~OBJS_IN_CALLBACK;
        }
        if (!(recordWindow->status & OBJS_CURRENT)) TellRecord(SYS_SHOW_CURRENT);
    }
    UIW_WINDOW::HandleEvent(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// SetCurrent
// ---------------------------------------------------------------------------------------

void UIW_TABLE::MoveToCell(UIW_TABLE_RECORD *record, std::int16_t index)
{
    const int col = (index - firstShown) % columns;
    const int row = (index - firstShown) / columns;
    const int w = record->region.Width();
    const int h = record->region.Height();
    const int above = (flags & (OBJF_MINICELL | OBJF_PIXEL)) || !display ? 0 : display->spaceAbove;
    UI_RECT &cell = record->relativeRegion;
    const int width = cell.Width();
    const int height = cell.Height();
    cell.left = static_cast<std::int16_t>(w * col);
    cell.top = static_cast<std::int16_t>(h * row + above);
    cell.right = static_cast<std::int16_t>(cell.left + width - 1);
    cell.bottom = static_cast<std::int16_t>(cell.top + height - 1);
}

void UIW_TABLE::SetCurrent(std::int16_t index)
{
    CursorOff();
    current = index;
    if (!recordWindow || !HasGrid()) return;
    bool changed = false;

    const bool quiet = (status & OBJS_IN_CALLBACK) != 0;
    if (!quiet)
    {
        const std::int16_t vertical = verticalScroll.current;
        const std::int16_t horizontal = horizontalScroll.current;
        status |= OBJS_IN_CALLBACK;
        UI_EVENT show(SYS_SHOW_CURRENT_ROW, 0);
        HandleScroll(show);
        show = UI_EVENT(SYS_SHOW_CURRENT_COLUMN, 0);
        HandleScroll(show);
        status &= ~OBJS_IN_CALLBACK;
        changed = vertical != verticalScroll.current || horizontal != horizontalScroll.current;
    }

    // The record's user function stores the fields of the record it leaves.
    TellRecord(SYS_LOSE_CURRENT);
    const UI_RECT left = recordWindow->region;
    MoveToCell(recordWindow, index);
    recordWindow->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    LoadRecord(index);

    if (!quiet)
    {
        status |= OBJS_IN_CALLBACK;
        if (ScrollIntoView()) changed = true;
        status &= ~OBJS_IN_CALLBACK;
    }
    if (changed)
    {
        CursorOff();
        HandleEvent(UI_EVENT(ActiveStateCode(), 0, Client()));
    }
    else
        PaintLeftCell(left);
    if (changed || (!(recordWindow->status & OBJS_CURRENT) && !quiet)) TellRecord(SYS_SHOW_CURRENT);
}

void UIW_TABLE::PaintLeftCell(const UI_RECT &left)
{
    // What the record window showed there is no record's any more (the record may be
    // gone, or its fields held what the record does not): the draw copy paints the
    // record of that cell, or the cell is cleared.
    if (screenId == 0 || left == recordWindow->region) return;
    const UI_RECT client = Client();
    const UI_RECT area{std::max(left.left, client.left), std::max(left.top, client.top),
                       std::min(left.right, client.right), std::min(left.bottom, client.bottom)};
    if (area.IsEmpty()) return;
    HandleEvent(UI_EVENT(ActiveStateCode(), 0, area));
}

bool UIW_TABLE::ScrollIntoView()
{
    const UI_RECT r = recordWindow->region;
    const UI_RECT c = Client();
    const int w = r.Width();
    const int h = r.Height();
    const int cellWidth = display ? display->cellWidth : 1;
    const int cellHeight = display ? display->cellHeight : 1;
    bool scrolled = false;

    const auto send = [this, &scrolled](EVENT_TYPE type, const UI_SCROLL_STATE &state, int delta)
    {
        UI_SCROLL_STATE moved = state;
        moved.delta = static_cast<std::int16_t>(delta);
        HandleEvent(UI_EVENT(type, 0, moved));
        scrolled = true;
    };

    int s = c.Height() > h ? h : cellHeight;
    if (r.top < c.top)
        send(SYS_SCROLL_VERTICAL, verticalScroll, (r.top - c.top - s + 1) / s);
    else if (r.bottom > c.bottom && r.top > c.top && h < c.Height())
        send(SYS_SCROLL_VERTICAL, verticalScroll, (r.bottom - c.bottom + s - 1) / s);

    // A record exactly as wide as the client area is still scrolled into view.
    s = c.Width() > w ? w : cellWidth;
    if (r.left < c.left)
        send(SYS_SCROLL_HORIZONTAL, horizontalScroll, (r.left - c.left - s + 1) / s);
    else if (r.right > c.right && r.left > c.left && w <= c.Width())
        send(SYS_SCROLL_HORIZONTAL, horizontalScroll, (r.right - c.right + s - 1) / s);
    return scrolled;
}
