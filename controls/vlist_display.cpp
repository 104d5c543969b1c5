// UIW_VT_LIST, display half: the event dispatch, the layout of the rows, the scrolling in
// whole rows, the keys, the typed-letter search, Enter, drops and the focus states.
//
// Sections:
//   HandleEvent    the dispatch and the word to a combo box
//   Set-up and layout
//   HandleScroll   ranges, showing the current row, the shift
//   Keys and typing
//   Focus, Enter and added rows
#include "controls/vlist.hpp"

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

UI_EVENT ScrollEvent(EVENT_TYPE type, UI_SCROLL_STATE state, int delta)
{
    state.delta = Word(delta);
    return UI_EVENT(type, 0, state);
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_VT_LIST::HandleEvent(const UI_EVENT &event)
{
    // A current row taken out behind the list's back is replaced by the first.
    if (current && !Holds(current)) current = first;
    UI_WINDOW_OBJECT *const entryCurrent = CurrentRow();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_VT_LIST, true);

    EVENT_TYPE answer = ccode;
    // Keys handed to a combo box are its business: the list tells it nothing more.
    bool handedToCombo = false;
    switch (ccode)
    {
    case SYS_SETUP:
        answer = list_rows::SetUp(*this, event);
        break;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        answer = LayOut(event, ccode, entryCurrent);
        break;
    case SYS_LOSE_CURRENT:
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
        answer = ShowState(event, ccode);
        break;
    case SYS_ADD_OBJECT:
        answer = AddFromEvent(event, ccode);
        break;
    case SYS_DROP_MOVE:
    case SYS_DROP_EITHER:
    case SYS_DROP_COPY:
        list_rows::Drop(*this, ccode);
        break;
    case ACT_POINTER_MOVE:
        if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
        break;
    case ACT_ACTIVATE:
        answer = Activate(ccode);
        break;
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        answer = list_rows::Pointer(*this, event, ccode, true);
        break;
    case ACT_LEFT:
    case ACT_RIGHT:
        if (list_rows::InComboBox(*this))
        {
            handedToCombo = true;
            answer = parent->HandleEvent(event);
            break;
        }
        MoveByKey(ccode == ACT_LEFT ? ACT_UP : ACT_DOWN);
        break;
    case ACT_UP:
    case ACT_DOWN:
    case ACT_TOP:
    case ACT_BOTTOM:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        answer = MoveByKey(ccode);
        break;
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // The enclosing window moves to the next or previous field.
        answer = SYS_NONE;
        break;
    default:
        answer = Typed(event, handedToCombo);
        break;
    }
    if (handedToCombo) return answer;

    // A combo box follows its list's current row, open or closed.
    if ((advancedFlags & OBJA_TEMPORARY) && parent && answer != SYS_SETUP &&
        (CurrentRow() != entryCurrent || answer == ACT_ACTIVATE))
        parent->Query(QUERY_SELECTION_CHANGED, CurrentRow(), 0);
    return answer;
}

// ---------------------------------------------------------------------------------------
// Set-up and layout
// ---------------------------------------------------------------------------------------

void UIW_VT_LIST::PlatformDeleteAll() {}

EVENT_TYPE UIW_VT_LIST::LayOut(const UI_EVENT &event, EVENT_TYPE ccode, UI_WINDOW_OBJECT *entryCurrent)
{
    // Every row is as high as a line of the list's font, or as the tallest row object.
    rowHeight = Word(list_rows::LayOutClient(*this, event));

    const int width = ClientRegion().Width();
    int y = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *row = Row(node);
        if (!(windowFlags & WINF_ITEM_OBJECTS)) row->flags &= ~OBJF_BORDER;
        row->flags |= OBJF_VIEW_ONLY;
        // The left edge is the row's own: 0 for constructed and dropped rows.
        row->relativeRegion.top = Word(y);
        row->relativeRegion.right = Word(width - 1);
        row->relativeRegion.bottom = Word(y + rowHeight - 1);
        y += rowHeight;
        row->HandleEvent(event);
    }

    Scroll(SYS_UPDATE_SCROLL_RANGES);
    if (ccode == SYS_ATTACH && entryCurrent && (entryCurrent->status & OBJS_SELECTED) &&
        !(windowFlags & WINF_MULTI_SELECT))
        Scroll(SYS_SHOW_CURRENT_ROW);
    if (ccode == SYS_ATTACH && list_rows::InComboBox(*this) && current)
    {
        // The drop-down opens with its current row at the top, as far as the range
        // allows: n rows above it are still in view.
        Scroll(SYS_SHOW_CURRENT_ROW);
        if (current != last)
        {
            const int top = ClientRegion().top;
            int n = 0;
            for (UI_LIST_NODE *node = current; node && Row(node)->region.top > top; node = node->previous)
                ++n;
            if (n != 0) HandleEvent(ScrollEvent(SYS_SCROLL_VERTICAL, verticalScroll, n));
        }
    }

    if (list_rows::ScrollBackIfShrunk(*this, list_rows::VERTICAL_AXIS, rowHeight))
        return LayOut(event, ccode, entryCurrent);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// HandleScroll
// ---------------------------------------------------------------------------------------

void UIW_VT_LIST::Scroll(EVENT_TYPE code)
{
    list_rows::Scroll(*this, list_rows::VERTICAL_AXIS, code);
}

EVENT_TYPE UIW_VT_LIST::HandleScroll(UI_EVENT &event)
{
    return list_rows::HandleScroll(
        *this, list_rows::VERTICAL_AXIS, event, [this] { UpdateRanges(); }, [this] { ShowCurrentRow(); },
        [this](const UI_EVENT &shift) { Shift(shift); });
}

void UIW_VT_LIST::UpdateRanges()
{
    list_rows::UpdateRanges(*this, list_rows::VERTICAL_AXIS,
                            ClientRegion().Height() / std::max<int>(1, rowHeight), Length());
}

void UIW_VT_LIST::ShowCurrentRow()
{
    UI_WINDOW_OBJECT *row = CurrentRow();
    if (!row) return;
    const UI_RECT client = ClientRegion();
    UI_LIST_NODE *reference = nullptr;
    if (row->region.top < client.top)
    {
        // Up to the first row that is in view at the top.
        for (UI_LIST_NODE *node = first; node && !reference; node = node->next)
            if (Row(node)->region.top >= client.top) reference = node;
    }
    else if (row->region.bottom > client.bottom)
    {
        // Down to the last row that is in view at the bottom.
        for (UI_LIST_NODE *node = last; node && !reference; node = node->previous)
            if (Row(node)->region.bottom <= client.bottom) reference = node;
        // One above the view is none in view.
        if (reference && Row(reference)->region.top < client.top) reference = nullptr;
    }
    int delta = 0;
    if (reference)
        delta = PositionOf(row) - PositionOf(reference);
    else if (row->region.top < client.top || row->region.bottom > client.bottom)
        // Rows taller than the list: none shows whole, and the rows between the current
        // one and the one in view at that side are counted.
        delta = PositionOf(row) - (row->region.top < client.top
                                       ? verticalScroll.current
                                       : verticalScroll.current + verticalScroll.showing - 1);
    else
        return;
    list_rows::ScrollBy(*this, list_rows::VERTICAL_AXIS, delta);
}

void UIW_VT_LIST::Shift(const UI_EVENT &event)
{
    scrollRegion.top = Word(scrollRegion.top - event.detail.scrollState.delta * rowHeight);
    if (!list_rows::RedrawShiftedRows(*this, true)) return;

    // What the rows no longer cover below the last one.
    const UI_RECT client = ClientRegion();
    if (UI_WINDOW_OBJECT *lastRow = Row(last); lastRow && lastRow->region.bottom < client.bottom)
    {
        const UI_RECT strip = {client.left, Word(lastRow->region.bottom + 1),
                               std::min(lastRow->region.right, client.right), client.bottom};
        UIW_WINDOW::HandleEvent(UI_EVENT(ActiveStateCode(), 0, strip));
    }
}

// ---------------------------------------------------------------------------------------
// Keys and typing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_VT_LIST::MoveByKey(EVENT_TYPE ccode)
{
    // A page is what shows less one row.
    UI_WINDOW_OBJECT *target = list_rows::KeyTarget(*this, ccode, verticalScroll.showing - 1);
    if (!target) return ccode;
    AddObject(target);
    Scroll(SYS_SHOW_CURRENT_ROW);
    return ccode;
}

EVENT_TYPE UIW_VT_LIST::Typed(const UI_EVENT &event, bool &handedToCombo)
{
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (event.eventType != DEV_KEYBOARD) return answer;

    if (list_rows::InComboBox(*this))
    {
        // What is typed in the drop-down goes to the combo box's edit field.
        std::uint16_t comboFlags = 0;
        parent->Query(QUERY_GET_FLAGS, &comboFlags, ID_WINDOW);
        if (!(parent->flags & OBJF_VIEW_ONLY) && !(comboFlags & WINF_ITEM_OBJECTS))
        {
            handedToCombo = true;
            return parent->HandleEvent(event);
        }
    }

    UI_WINDOW_OBJECT *match = list_rows::TypedMatch(*this, event);
    if (!match) return answer;
    AddObject(match);
    if (list_rows::InComboBox(*this) && list_rows::IsFrontWindow(*this))
        HandleEvent(UI_EVENT(SYS_ATTACH, 0)); // brings the row to the top of the drop-down
    else
        Scroll(SYS_SHOW_CURRENT_ROW);
    return answer;
}

// ---------------------------------------------------------------------------------------
// Focus, Enter and added rows
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_VT_LIST::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    EVENT_TYPE answer = ccode;
    switch (ccode)
    {
    case SYS_SHOW_CURRENT:
        list_rows::TakeMarkedCurrent(*this);
        list_rows::AskForRelayout(*this);
        answer = UIW_WINDOW::HandleEvent(event);
        break;
    case SYS_LOSE_CURRENT:
        answer = UIW_WINDOW::HandleEvent(event);
        break;
    default:
        list_rows::AskForRelayout(*this);
        if (!list_rows::InComboBox(*this) || list_rows::OnDesktop(*this))
            answer = UIW_WINDOW::HandleEvent(event);
        break;
    }
    if ((ccode == SYS_SHOW_CURRENT || ccode == SYS_LOSE_CURRENT) && !first)
    {
        // An empty list shows the focus as one empty row.
        UI_RECT mark = ClientRegion();
        mark.bottom = GraphicsDisplay() ? Word(mark.top + 14) : mark.top;
        list_rows::DrawEmptyMark(*this, ccode, mark);
    }
    return answer;
}

EVENT_TYPE UIW_VT_LIST::Activate(EVENT_TYPE ccode)
{
    if (list_rows::ParentHasDefaultButton(*this)) return ccode;
    const EVENT_TYPE answer = list_rows::ActivateCurrent(*this, ccode);
    if (advancedFlags & OBJA_TEMPORARY)
    {
        // The choice is made: the combo box takes it and the drop-down closes.
        if (parent) parent->Query(QUERY_SELECTION_CHANGED, nullptr, 0);
        if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0), POST_AT_FRONT);
    }
    return answer;
}

EVENT_TYPE UIW_VT_LIST::AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *row = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!row) return ccode;
    if (!Holds(row))
    {
        UI_RECT &r = row->relativeRegion;
        if (!parent || (parent->status & OBJS_EDIT_MODE)) r.left = 0;
        r.right = Word(r.left + (region.right - region.left));
    }
    AddObject(row);
    return ccode;
}
