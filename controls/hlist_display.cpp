// UIW_HZ_LIST, display half: the event dispatch, the column layout, the scrolling in
// whole columns, the keys, the typed-letter search and the focus states.
//
// Sections:
//   HandleEvent    the dispatch
//   Set-up and layout
//   HandleScroll   ranges, showing the current column, the shift
//   Keys and typing
//   Focus
#include "controls/hlist.hpp"

#include "controls/list_rows.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <new>

using namespace window_members;

namespace
{

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->textMode == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_HZ_LIST::HandleEvent(const UI_EVENT &event)
{
    // A current item taken out behind the list's back is replaced by the first.
    if (current && !Holds(current)) current = first;
    UI_WINDOW_OBJECT *const entryCurrent = CurrentItem();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_HZ_LIST, true);

    switch (ccode)
    {
    case SYS_SETUP:
        return list_rows::SetUp(*this, event);
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return LayOut(event, ccode, entryCurrent);
    case SYS_LOSE_CURRENT:
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
        return ShowState(event, ccode);
    case SYS_DROP_MOVE:
    case SYS_DROP_EITHER:
    case SYS_DROP_COPY:
        list_rows::Drop(*this, ccode);
        return ccode;
    case ACT_POINTER_MOVE:
        if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
        return ccode;
    case ACT_ACTIVATE:
        if (list_rows::ParentHasDefaultButton(*this)) return ccode;
        return list_rows::ActivateCurrent(*this, ccode);
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        return list_rows::Pointer(*this, event, ccode, false);
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
    case ACT_TOP:
    case ACT_BOTTOM:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        return MoveByKey(ccode);
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // The enclosing window moves to the next or previous field.
        return SYS_NONE;
    default:
        // SYS_ADD_OBJECT among them: the window passes it to AddObject, and the layout
        // then places the new item.
        return Typed(event);
    }
}

// ---------------------------------------------------------------------------------------
// Set-up and layout
// ---------------------------------------------------------------------------------------

void UIW_HZ_LIST::PlatformDeleteAll() {}

int UIW_HZ_LIST::CellPixels() const
{
    return cellWidth * (display ? display->cellWidth : 1);
}

EVENT_TYPE UIW_HZ_LIST::LayOut(const UI_EVENT &event, EVENT_TYPE ccode, UI_WINDOW_OBJECT *entryCurrent)
{
    const int height = list_rows::LayOutClient(*this, event);
    const int cell = CellPixels();

    // Down each column, then on to the next one.
    const int columnHeight = ClientRegion().Height();
    rowsPerColumn = 0;
    columns = 1;
    int x = horizontalScroll.current != 0 && first ? Item(first)->relativeRegion.left : 0;
    int y = 0;
    int position = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next, ++position)
    {
        UI_WINDOW_OBJECT *item = Item(node);
        if (!(windowFlags & WINF_ITEM_OBJECTS)) item->flags &= ~OBJF_BORDER;
        if (y + height > columnHeight && node != first)
        {
            ++columns;
            if (rowsPerColumn == 0) rowsPerColumn = Word(position);
            y = 0;
            x += cell;
        }
        item->relativeRegion = {Word(x), Word(y), Word(x + cell - 1), Word(y + height - 1)};
        y += height;
        item->flags |= OBJF_VIEW_ONLY;
        item->HandleEvent(event);
    }

    Scroll(SYS_UPDATE_SCROLL_RANGES);
    if (ccode == SYS_ATTACH && entryCurrent && (entryCurrent->status & OBJS_SELECTED) &&
        !(windowFlags & WINF_MULTI_SELECT))
        Scroll(SYS_SHOW_CURRENT_COLUMN);

    if (list_rows::ScrollBackIfShrunk(*this, list_rows::HORIZONTAL_AXIS, cell))
        return LayOut(event, ccode, entryCurrent);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// HandleScroll
// ---------------------------------------------------------------------------------------

void UIW_HZ_LIST::Scroll(EVENT_TYPE code)
{
    list_rows::Scroll(*this, list_rows::HORIZONTAL_AXIS, code);
}

EVENT_TYPE UIW_HZ_LIST::HandleScroll(UI_EVENT &event)
{
    return list_rows::HandleScroll(
        *this, list_rows::HORIZONTAL_AXIS, event, [this] { UpdateRanges(); }, [this] { ShowCurrentColumn(); },
        [this](const UI_EVENT &shift) { Shift(shift); });
}

void UIW_HZ_LIST::UpdateRanges()
{
    list_rows::UpdateRanges(*this, list_rows::HORIZONTAL_AXIS,
                            ClientRegion().Width() / std::max(1, CellPixels()), columns);
}

void UIW_HZ_LIST::ShowCurrentColumn()
{
    UI_WINDOW_OBJECT *item = CurrentItem();
    if (!item) return;
    const UI_RECT client = ClientRegion();
    const int perColumn = std::max<int>(1, rowsPerColumn);
    const auto sameRow = [item](UI_LIST_NODE *node) { return Object(node)->region.top == item->region.top; };
    // Without an item of the current one's row to count from (a short last column in
    // view, or columns wider than the list, none of which shows whole), the columns
    // between the item's and the one in view at that side are counted.
    const int column = rowsPerColumn > 0 ? PositionOf(item) / rowsPerColumn : 0;

    int delta = 0;
    if (item->region.left < client.left)
    {
        // The first column in view, and in it the item of the current one's row.
        UI_LIST_NODE *reference = first;
        while (reference && Item(reference)->region.left < client.left)
            reference = reference->next;
        while (reference && !sameRow(reference))
            reference = reference->next;
        if (item == first)
            delta = -horizontalScroll.maximum;
        else if (reference)
            delta = (PositionOf(item) - PositionOf(reference)) / perColumn;
        else
            delta = column - horizontalScroll.current;
    }
    else if (item->region.right > client.right)
    {
        // The last column in view, and in it the item of the current one's row.
        UI_LIST_NODE *reference = last;
        while (reference && Item(reference)->region.right > client.right)
            reference = reference->previous;
        // One left of the view is none in view.
        if (reference && Item(reference)->region.left < client.left) reference = nullptr;
        while (reference && !sameRow(reference))
            reference = reference->previous;
        if (item == last)
            delta = horizontalScroll.maximum;
        else if (reference)
            delta = (PositionOf(item) - PositionOf(reference)) / perColumn;
        else
            delta = column - (horizontalScroll.current + horizontalScroll.showing - 1);
    }
    else
        return;
    list_rows::ScrollBy(*this, list_rows::HORIZONTAL_AXIS, delta);
}

void UIW_HZ_LIST::Shift(const UI_EVENT &event)
{
    const int distance = event.detail.scrollState.delta * CellPixels();
    scrollRegion.left = Word(scrollRegion.left - distance);
    scrollRegion.right = Word(scrollRegion.right - distance);
    if (!list_rows::RedrawShiftedRows(*this, false)) return;

    // What the items no longer cover right of the last column.
    const UI_RECT client = ClientRegion();
    UI_WINDOW_OBJECT *lastItem = Item(last);
    if (!lastItem || lastItem->region.left >= client.right) return;
    const bool fullColumn = rowsPerColumn > 0 && (PositionOf(lastItem) + 1) % rowsPerColumn == 0;
    const UI_RECT strip = {fullColumn ? Word(lastItem->region.right + 1) : lastItem->region.left, client.top,
                           client.right, region.bottom};
    UIW_WINDOW::HandleEvent(UI_EVENT(ActiveStateCode(), 0, strip));
}

// ---------------------------------------------------------------------------------------
// Keys and typing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_HZ_LIST::MoveByKey(EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *item = CurrentItem();
    if (!item) return ccode;
    // A page is the columns that show, less one item.
    const int page = std::max<int>(1, rowsPerColumn) * horizontalScroll.showing - 1;
    const auto inRow = [item](UI_LIST_NODE *node) { return Object(node)->region.top == item->region.top; };
    UI_LIST_NODE *target = item;
    switch (ccode)
    {
    case ACT_LEFT:
        // The same row in the column to the left; none: the item stays.
        for (UI_LIST_NODE *node = item->previous; node; node = node->previous)
            if (inRow(node))
            {
                target = node;
                break;
            }
        break;
    case ACT_RIGHT:
        for (UI_LIST_NODE *node = item->next; node; node = node->next)
            if (inRow(node))
            {
                target = node;
                break;
            }
        break;
    default:
        target = list_rows::KeyTarget(*this, ccode, page);
        break;
    }
    AddObject(Item(target));
    Scroll(SYS_SHOW_CURRENT_COLUMN);
    return ccode;
}

EVENT_TYPE UIW_HZ_LIST::Typed(const UI_EVENT &event)
{
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (UI_WINDOW_OBJECT *match = list_rows::TypedMatch(*this, event))
    {
        AddObject(match);
        Scroll(SYS_SHOW_CURRENT_COLUMN);
    }
    return answer;
}

// ---------------------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_HZ_LIST::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (ccode == SYS_SHOW_CURRENT) list_rows::TakeMarkedCurrent(*this);
    if (ccode != SYS_LOSE_CURRENT) list_rows::AskForRelayout(*this);
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if ((ccode == SYS_SHOW_CURRENT || ccode == SYS_LOSE_CURRENT) && !first)
    {
        // An empty list shows the focus as one empty cell.
        UI_RECT mark = ClientRegion();
        if (GraphicsDisplay())
        {
            mark.right = Word(mark.left + CellPixels());
            mark.bottom = Word(mark.top + 14);
        }
        else
        {
            mark.right = Word(mark.left + cellWidth);
            mark.bottom = mark.top;
        }
        list_rows::DrawEmptyMark(*this, ccode, mark);
    }
    return answer;
}
