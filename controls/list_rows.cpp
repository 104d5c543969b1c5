// What the two lists share; see list_rows.hpp.
//
// Sections:
//   Helpers
//   The axis
//   Construction, queries and rows
//   Layout and scrolling
//   Typed letters   FindByLetter
//   Pointer         Pointer, Activate
//   Drag and drop   Drop
//   Focus           AskForRelayout, TakeMarkedCurrent, DrawEmptyMark
#include "controls/list_rows.hpp"

#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/string.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <new>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Callers must test for null, since a list can be without a current row.
UI_WINDOW_OBJECT *CurrentRow(const UIW_WINDOW &list)
{
    return Object(list.current);
}

// Narrows without clamping, so callers must keep the value within 16 bits: 40000 would come out as
// -25536.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

UI_WINDOW_MANAGER *Desktop()
{
    return UI_WINDOW_OBJECT::windowManager;
}

// The first free rectangle of the client area; false when there is none.
bool FirstFree(const UIW_WINDOW &list, UI_RECT &free)
{
    if (!list.clientRects.first) return false;
    free = static_cast<const UI_RECT_NODE *>(list.clientRects.first)->region;
    return true;
}

// Pointer asks this so that a press on a support object goes to the window's handling and not to a
// row lying beneath it.
bool OnSupportObject(const UIW_WINDOW &list, const UI_POINT &p)
{
    for (UI_LIST_NODE *node = list.supportList.first; node; node = node->next)
        if (Contains(Object(node)->region, p)) return true;
    return false;
}

// Pointer calls this after the rows have handled a press, to learn whether there is anything to
// drag.
bool AnySelected(const UIW_WINDOW &list)
{
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        if (Object(node)->status & OBJS_SELECTED) return true;
    return false;
}

// A row leaving one list for another comes in at the left edge, neither current nor
// selected.
void ClearForNewList(UI_WINDOW_OBJECT &row)
{
    row.status &= static_cast<std::uint16_t>(~(OBJS_CURRENT | OBJS_SELECTED));
    row.relativeRegion.left = 0;
}

} // namespace

namespace list_rows
{

bool InComboBox(const UIW_WINDOW &list)
{
    return list.parent && list.parent->IsKindOf(ID_COMBO_BOX);
}

// Compares the list with the desktop's own windows only. A list nested in a window gives false
// even while that window is showing.
bool OnDesktop(const UIW_WINDOW &list)
{
    UI_WINDOW_MANAGER *desktop = Desktop();
    if (!desktop) return false;
    for (UI_WINDOW_OBJECT *window = desktop->FrontWindow(); window; window = Object(window->next))
        if (window == &list) return true;
    return false;
}

bool IsFrontWindow(const UIW_WINDOW &list)
{
    return Desktop() && Desktop()->FrontWindow() == &list;
}

// ---------------------------------------------------------------------------------------
// The axis
// ---------------------------------------------------------------------------------------

const UI_LIST_AXIS VERTICAL_AXIS = {
    .classId = ID_VT_LIST,
    .scroll = &UIW_WINDOW::verticalScroll,
    .scrollBar = &UIW_WINDOW::verticalScrollBar,
    .offset = &UI_RECT::top,
    .setScroll = SYS_SET_VERTICAL_SCROLL,
    .scrollBy = SYS_SCROLL_VERTICAL,
    .showCurrent = SYS_SHOW_CURRENT_ROW,
    .shift = SYS_SHIFT_VERTICAL,
    .rowTakesText = true,
};

// Has the same members as VERTICAL_AXIS, so the functions below reach the right scroll state, bar
// and offset through member pointers without asking which list they serve. Because rowTakesText is
// false here, Query does not pass requests to set or copy text to the current row.
const UI_LIST_AXIS HORIZONTAL_AXIS = {
    .classId = ID_HZ_LIST,
    .scroll = &UIW_WINDOW::horizontalScroll,
    .scrollBar = &UIW_WINDOW::horizontalScrollBar,
    .offset = &UI_RECT::left,
    .setScroll = SYS_SET_HORIZONTAL_SCROLL,
    .scrollBy = SYS_SCROLL_HORIZONTAL,
    .showCurrent = SYS_SHOW_CURRENT_COLUMN,
    .shift = SYS_SHIFT_HORIZONTAL,
    .rowTakesText = false,
};

// ---------------------------------------------------------------------------------------
// Construction, queries and rows
// ---------------------------------------------------------------------------------------

int AddItemRows(UIW_WINDOW &list, std::int16_t width, std::uint16_t selectMask, const UI_ITEM *items)
{
    int longest = 0;
    // The first entry with null text ends the array. A null array adds no rows and gives 0.
    for (const UI_ITEM *item = items; item && item->text; ++item)
    {
        // Counted before the row is made, so an item whose allocation fails still counts towards
        // the longest text.
        longest = std::max(longest, TextLength(item->text));
        auto *row = new (std::nothrow)
            UIW_STRING(0, 0, width, item->text, -1, item->flags, OBJF_MARK_ON_ENTRY | OBJF_BORDER,
                       reinterpret_cast<UI_USER_CALLBACK>(item->data));
        // A row that cannot be allocated is skipped and the remaining items are still added.
        if (!row) continue;
        if (item->value & selectMask) row->status |= OBJS_SELECTED;
        list.AddObject(row);
    }
    return longest;
}

void *Query(UIW_WINDOW &list, const UI_LIST_AXIS &axis, std::int16_t request, void *data, std::int16_t asked)
{
    // An asked of 0 stands for the axis's own class. Requests passed to the current row carry
    // asked as it came, not this resolved id.
    const std::int16_t classId = asked == 0 ? axis.classId : asked;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        // The window is queried under the axis class whatever was asked. ApplySettings gets the
        // resolved id instead, so a request made for another class shows no new settings from
        // here.
        list.UIW_WINDOW::Query(request, data, axis.classId);
        ApplySettings(list, axis, classId);
        return data;
    case QUERY_SET_TEXT:
    case QUERY_COPY_TEXT:
        // When rows take no text, the request leaves the switch and reaches the window's own Query
        // at the end. Otherwise it falls through to the current row.
        if (!axis.rowTakesText) break;
        [[fallthrough]];
    case QUERY_GET_TEXT:
    case QUERY_GET_BITMAP_ARRAY:
    case QUERY_SET_BITMAP_ARRAY:
        // Without a current row the answer is null, and the window is not asked in its place.
        return CurrentRow(list) ? CurrentRow(list)->Query(request, data, asked) : nullptr;
    case QUERY_INIT_CLASS:
        list.PushObjectId(ID_LIST);
        list.PushObjectId(axis.classId);
        list.objectId = axis.classId;
        list.font = 1;
        ApplySettings(list, axis, classId);
        return data;
    case QUERY_DELETE_CHILDREN:
        list.DeleteAll();
        return data;
    default:
        break;
    }
    return list.UIW_WINDOW::Query(request, data, classId);
}

void ApplySettings(UIW_WINDOW &list, const UI_LIST_AXIS &axis, std::int16_t classId)
{
    // A call for another class id, or one made while OBJS_REDRAW is not set, has no effect.
    if (classId != axis.classId || !(list.status & OBJS_REDRAW)) return;
    list.ShowNewSettings();
}

UI_WINDOW_OBJECT *AddRow(UIW_WINDOW &list, UI_WINDOW_OBJECT *object)
{
    // Support objects live in the list too but are not rows, so they do not get the row id. A null
    // object is passed on to the window's AddObject.
    if (object && !(object->flags & OBJF_SUPPORT)) object->PushObjectId(ID_LIST_ITEM);
    return list.UIW_WINDOW::AddObject(object);
}

UI_WINDOW_OBJECT *RemoveRow(UIW_WINDOW &list, UI_WINDOW_OBJECT *object)
{
    // The current row moves on while the links of the leaving row still hold: to the next row,
    // else to the previous one, else to null when it was the only row. An object of another parent
    // leaves current alone.
    if (object && list.current == object && object->parent == &list)
        list.current = object->next ? object->next : object->previous;
    return list.UIW_WINDOW::RemoveObject(object);
}

void DeleteRows(UIW_WINDOW &list, const UI_LIST_AXIS &axis)
{
    // Offset and scroll position go back to the start along with the rows. Left as they were, they
    // would shift the rows added next as if the list were still scrolled.
    list.scrollRegion.*axis.offset = 0;
    UI_SCROLL_STATE &state = list.*axis.scroll;
    state.current = state.minimum = 0;
    list.UIW_WINDOW::DeleteAll();
}

void Sort(UIW_WINDOW &list)
{
    // Sorted first, so that the repaint shows the new order.
    list.UI_LINKED_LIST::Resort();
    list.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Layout and scrolling
// ---------------------------------------------------------------------------------------

EVENT_TYPE SetUp(UIW_WINDOW &list, const UI_EVENT &event)
{
    // Current is settled before the window handles the event: a row that is already current stays,
    // otherwise the first one is taken. With WINF_AUTO_SELECT that row is also selected. An empty
    // list skips both steps.
    if (list.first && !list.current) list.current = list.first;
    if ((list.windowFlags & WINF_AUTO_SELECT) && list.current) CurrentRow(list)->status |= OBJS_SELECTED;
    return list.UIW_WINDOW::HandleEvent(event);
}

int LayOutClient(UIW_WINDOW &list, const UI_EVENT &event)
{
    // The free rectangles are rebuilt from nothing in a fixed order: the list's region, less its
    // border, less the support objects that take up space. The rest works out the result, the
    // height one row needs.
    UI_SCREEN *display = UI_WINDOW_OBJECT::display;
    const bool graphics = display && display->textMode == 0;
    list.clientRects.DeleteAll();
    // The plain object's handling comes first because region is read right after it.
    list.UI_WINDOW_OBJECT::HandleEvent(event);
    // The border takes one unit from each side: 10, 5, 49, 24 becomes 11, 6, 48, 23. On the text
    // display a list with a parent keeps its whole region unless it is OBJA_TEMPORARY.
    UI_RECT client = list.region;
    if ((list.flags & OBJF_BORDER) && (!list.parent || graphics || (list.advancedFlags & OBJA_TEMPORARY)))
        client = {Word(client.left + 1), Word(client.top + 1), Word(client.right - 1),
                  Word(client.bottom - 1)};
    list.clientRects.InsertBefore(
        nullptr, new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(list.screenId), client));
    const bool reserveBelow = !list.parent || IsChildWindow(&list);
    for (UI_LIST_NODE *node = list.supportList.first; node; node = node->next)
    {
        // Each support object handles the event before its region is read, so the space cut out
        // matches its new place. Those without OBJF_FULL_REGION handle the event but take nothing
        // from the rows.
        UI_WINDOW_OBJECT *support = Object(node);
        support->HandleEvent(event);
        if (support->flags & OBJF_FULL_REGION)
            list.clientRects.Exclude(static_cast<std::uint32_t>(list.screenId), support->region,
                                     reserveBelow);
    }

    // Stays 1 when there is no display to measure text with.
    int height = 1;
    if (display)
        height = display->MeasureTextHeight(nullptr, list.screenId, list.font) + display->spaceAbove +
                 display->spaceBelow;
    if ((list.windowFlags & WINF_ITEM_OBJECTS) && graphics)
    {
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
        {
            // The row handles the event first, then its region is measured. Bounds are inclusive,
            // hence the + 1: top 4 and bottom 23 make a height of 20. The tallest row sets the
            // height for all.
            Object(node)->HandleEvent(event);
            height = std::max(height, Object(node)->region.bottom - Object(node)->region.top + 1);
        }
    }
    // A button with a 3-D frame needs more than a line of text: in a row of that height
    // its frame covered its text. An icon's picture, drawn at its row's top, covered the
    // rows below. The text display draws no such frame or picture, and its rows are not
    // walked.
    if (graphics)
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
        {
            if (const auto *button = dynamic_cast<const UIW_BUTTON *>(Object(node)))
                height = std::max(height, button->ItemRowHeight());
            else if (const auto *icon = dynamic_cast<const UIW_ICON *>(Object(node)))
                height = std::max(height, icon->ItemRowHeight());
        }
    return std::max(1, height);
}

void Scroll(UIW_WINDOW &list, const UI_LIST_AXIS &axis, EVENT_TYPE code)
{
    UI_EVENT event(code, 0, list.*axis.scroll);
    list.HandleScroll(event);
}

void ScrollBy(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int delta)
{
    // The delta goes into a copy, so the list's stored state keeps the step of 1 that UpdateRanges
    // gives it.
    UI_SCROLL_STATE state = list.*axis.scroll;
    state.delta = Word(delta);
    UI_EVENT event(axis.scrollBy, 0, state);
    list.HandleScroll(event);
}

void UpdateRanges(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int showing, int count)
{
    // showing is set first because maximum depends on it: 25 rows with 10 showing give a maximum
    // of 15, and 5 rows give 0. A current of 20 is then pulled back to 15. The bar hears of it
    // last, with the finished values.
    UI_SCROLL_STATE &state = list.*axis.scroll;
    state.delta = 1;
    // At least one row counts as showing, so maximum can never pass the last row: 25 rows with 0
    // showing give 24.
    state.showing = Word(std::max(1, showing));
    state.maximum = Word(std::max(0, count - state.showing));
    if (state.current > state.maximum) state.current = state.maximum;
    if (UI_WINDOW_OBJECT *bar = list.*axis.scrollBar) bar->HandleEvent(UI_EVENT(axis.setScroll, 0, state));
}

bool ScrollBackIfShrunk(UIW_WINDOW &list, const UI_LIST_AXIS &axis, int unit)
{
    // Uses the maximum that UpdateRanges sets, so it must run after that. A scrolled list has a
    // negative offset: with maximum 15, minimum 0 and unit 16 the reach is 240, so an offset of
    // -320 becomes -240 and the result is true, while -200 stays and gives false.
    const UI_SCROLL_STATE &state = list.*axis.scroll;
    const int reach = (state.maximum - state.minimum) * unit;
    std::int16_t &offset = list.scrollRegion.*axis.offset;
    if (reach >= -offset) return false;
    offset = Word(-reach);
    return true;
}

bool RedrawShiftedRows(UIW_WINDOW &list, bool comboRules)
{
    // The rows are laid out even when nothing can be drawn below, so their regions follow the new
    // offset in either case.
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        Object(node)->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // A closed drop-down is not on the screen to be drawn.
    if (comboRules && InComboBox(list) && !OnDesktop(list)) return false;
    UI_SCREEN *display = UI_WINDOW_OBJECT::display;
    // A list with no screen id is not on the screen. False tells the caller that nothing was
    // drawn.
    if (list.screenId == 0 || !display) return false;
    display->BeginUpdate(list.screenId, list.region);
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        Object(node)->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    display->EndUpdate(list.screenId);
    return true;
}

UI_WINDOW_OBJECT *KeyTarget(UIW_WINDOW &list, EVENT_TYPE key, int page)
{
    UI_WINDOW_OBJECT *row = CurrentRow(list);
    // With no current row there is nothing to move from, and a null result means just that.
    if (!row) return nullptr;
    const int position = list.PositionOf(row);
    switch (key)
    {
    case ACT_UP:
        // At either end the move stays in the list: up from the first row gives the first row, and
        // down from the last gives the last.
        return Object(row->previous ? row->previous : list.first);
    case ACT_DOWN:
        return Object(row->next ? row->next : list.last);
    case ACT_TOP:
        return Object(list.first);
    case ACT_BOTTOM:
        return Object(list.last);
    case ACT_PAGE_UP:
        // Positions count from 0 and are held to the ends: from 3 with a page of 10 this gives row
        // 0. Page down from 20 in a list of 25 gives row 24.
        return Object(list.NodeAt(Word(std::max(0, position - page))));
    case ACT_PAGE_DOWN:
        return Object(list.NodeAt(Word(std::min(list.Length() - 1, position + page))));
    default:
        // Any other key gives the current row back, so a caller can compare the two to see whether
        // to move.
        return row;
    }
}

UI_WINDOW_OBJECT *TypedMatch(UIW_WINDOW &list, const UI_EVENT &event)
{
    // The event type is tested first, because detail holds a key only for a keyboard event.
    if (event.eventType != DEV_KEYBOARD || !IsPrintableChar(event.detail.keyInfo.character)) return nullptr;
    return FindByLetter(list, event.detail.keyInfo.character);
}

// ---------------------------------------------------------------------------------------
// Typed letters
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *FindByLetter(UIW_WINDOW &list, TRV_ICHAR character)
{
    UI_WINDOW_OBJECT *focus = CurrentRow(list);
    if (!focus) return nullptr;
    const TRV_ICHAR key[2] = {character, 0};
    const auto begins = [&key](UI_LIST_NODE *node)
    {
        // Every row is asked for its text, so rows of any class can take part. A row that answers
        // null never matches.
        const auto *text = static_cast<const TRV_ICHAR *>(Object(node)->Query(QUERY_GET_TEXT, nullptr, 0));
        return text && CompareNoCaseN(text, key, 1) == 0;
    };
    // The search starts after the current row and wraps round to stop just before it, so typing
    // the same letter again steps through the matches. With Ann, Bob, Amy and Al and the current
    // row on Amy, "a" gives Al, and from there Ann. The current row itself is not tried, so null
    // comes back when it is the only match.
    for (UI_LIST_NODE *node = focus->next; node; node = node->next)
        if (begins(node)) return Object(node);
    for (UI_LIST_NODE *node = list.first; node && node != focus; node = node->next)
        if (begins(node)) return Object(node);
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Pointer
// ---------------------------------------------------------------------------------------

EVENT_TYPE Pointer(UIW_WINDOW &list, const UI_EVENT &event, EVENT_TYPE ccode, bool comboRules)
{
    // In edit mode the plain object handles the pointer and the rows see nothing of it.
    if (list.status & OBJS_EDIT_MODE) return list.UI_WINDOW_OBJECT::HandleEvent(event);

    UI_WINDOW_MANAGER *desktop = Desktop();
    if (desktop && desktop->dragObject)
    {
        // Released back where it came from: no drop.
        UI_WINDOW_OBJECT *dragged = desktop->dragObject;
        if (ccode == ACT_PRESS_END && (dragged == &list || dragged->parent == &list))
        {
            desktop->dragObject = nullptr;
            return ccode;
        }
        // While a drag is under way the rows are neither made current nor sent the event.
        return list.UI_WINDOW_OBJECT::HandleEvent(event);
    }

    const UI_POINT p = event.detail.point;
    UI_WINDOW_OBJECT *focus = CurrentRow(list);
    // A release counts for a row only over the current one. Let go elsewhere, it is left to the
    // window, as are points outside the list or on a support object.
    const bool releaseElsewhere = ccode == ACT_PRESS_END && (!focus || !Contains(focus->region, p));
    if (releaseElsewhere || !Contains(list.region, p) || OnSupportObject(list, p))
        return list.UIW_WINDOW::HandleEvent(event);

    const bool press = ccode == ACT_PRESS_BEGIN;
    if (press && UI_WINDOW_OBJECT::inputManager)
    {
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    }
    const bool drags = (list.advancedFlags & (OBJA_DRAG_COPY | OBJA_DRAG_MOVE)) != 0;
    const bool combo = comboRules && InComboBox(list);
    // Right and bottom lie before left and top, so this starts out empty. FirstFree leaves it so
    // when it fails, which is why hasFree is tested before free is used.
    UI_RECT free = {0, 0, -1, -1};
    const bool hasFree = FirstFree(list, free);
    // The frame is no part of a row, though the rows scrolled out of view reach up to it.
    // A drop-down's rows keep the rules of its own below.
    const bool onFrame = !combo && hasFree && !Contains(free, p);

    for (UI_LIST_NODE *node = list.first, *next = nullptr; node; node = next)
    {
        // Taken before the row acts, since its handling may unlink it from the list.
        next = node->next;
        UI_WINDOW_OBJECT *row = Object(node);
        if (onFrame || !Contains(row->region, p)) continue;
        // A press makes the row under it current. Moving on with the button held does the same for
        // the rows it passes, but only in a list that is itself current.
        if (press || (ccode == ACT_PRESS_CONTINUE && (list.status & OBJS_CURRENT)))
        {
            if (combo)
            {
                // For a drop-down onFrame is always false, so the frame is ruled out here. Leaving
                // the loop also keeps the press from the row.
                if (hasFree && !Contains(free, p)) break;
                // Made current by the pointer, the drop-down's row runs no call-back.
                const bool wasInCallback = (row->status & OBJS_IN_CALLBACK) != 0;
                row->status |= OBJS_IN_CALLBACK;
                // The row is already in the list: adding it again is what makes it current.
                list.UIW_WINDOW::AddObject(row);
                // Cleared only if it was set just above, so that a call-back already running keeps
                // its mark.
                if (!wasInCallback) row->status &= ~OBJS_IN_CALLBACK;
            }
            else
                list.UIW_WINDOW::AddObject(row);
        }
        // Letting go on a row closes the drop-down, and the row handles the release after that.
        // Without a free rectangle the point counts as inside.
        if (ccode == ACT_PRESS_END && combo && (list.advancedFlags & OBJA_TEMPORARY) &&
            (!hasFree || Contains(free, p)) && desktop)
            desktop->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        // In a list that allows dragging, movement with the button held is kept from the rows, so
        // it cannot change them while a drag may be starting.
        if (!(row->flags & OBJF_NON_SELECTABLE) && !(ccode == ACT_PRESS_CONTINUE && drags))
            row->HandleEvent(event);
    }

    // Decided only now, because the rows' handling of the press may have changed what is selected.
    // The list itself becomes the drag object, and Drop later picks out its selected rows. With
    // none selected, no drag starts.
    if (press && drags && desktop) desktop->dragObject = AnySelected(list) ? &list : nullptr;
    return ccode;
}

bool ParentHasDefaultButton(const UIW_WINDOW &list)
{
    // Any non-null answer counts as a default button. A list without a parent has none.
    return list.parent && list.parent->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0);
}

EVENT_TYPE ActivateCurrent(UIW_WINDOW &list, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *row = CurrentRow(list);
    // An object with another parent, or one that cannot be selected, is not activated, and ccode
    // goes back unchanged.
    if (row && row->parent == &list && !(row->flags & OBJF_NON_SELECTABLE))
        return row->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

namespace
{

// The scratch storage of a copy drop and the object in it.
const TRV_ICHAR DRAG_NAME[] = u"drag";

// Writes object into a scratch storage in memory and reads it back through its class's
// creator. Null when the storage or the copy cannot be made.
UI_WINDOW_OBJECT *CopyOf(UI_WINDOW_OBJECT &object, const TRV_ICHAR *name)
{
    const UI_OBJECT_CREATOR creator = object.Factory();
    // An object whose class offers no creator cannot be read back, so it is not written at all.
    if (!creator) return nullptr;
    TRV_STORAGE storage(name, TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (storage.error != 0) return nullptr;
    TRV_STORED_OBJECT stored(&storage, name, ID_WINDOW, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (stored.error != 0) return nullptr;
    object.WriteObject(name, &storage, &stored, nullptr, nullptr);
    // Back to the start, so that the creator reads what was just written.
    stored.position = 0;
    // Storage and stored object end with this function, so the copy has to be read before it
    // returns.
    return creator(name, &storage, &stored, nullptr, nullptr);
}

void MoveRows(UIW_WINDOW &list, UI_WINDOW_OBJECT &source)
{
    for (auto *row = static_cast<UI_WINDOW_OBJECT *>(source.Query(QUERY_GET_FIRST, nullptr, 0)), *next = row;
         row; row = next)
    {
        // Read before the row leaves, because adding it to the new list changes its links.
        next = Object(row->next);
        if (!(row->status & OBJS_SELECTED)) continue;
        // The order keeps the row in one list at a time: it is taken out, its marks are cleared,
        // and only then is it added. The row itself moves and nothing is copied.
        source.HandleEvent(PayloadEvent(SYS_REMOVE_OBJECT, row));
        ClearForNewList(*row);
        list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, row));
    }
    // One repaint covers all the rows taken out. Drop repaints the receiving list.
    source.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void MoveSingle(UIW_WINDOW &list, UI_WINDOW_OBJECT &source)
{
    // Kept from before the removal, since it is still needed for the repaint when source no longer
    // belongs there.
    UI_WINDOW_OBJECT *from = source.parent;
    // Only an object that lives in a list can be taken out of where it is.
    if (!from || !from->IsKindOf(ID_LIST)) return;
    from->HandleEvent(PayloadEvent(SYS_REMOVE_OBJECT, &source));
    ClearForNewList(source);
    from->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, &source));
}

void CopyIn(UIW_WINDOW &list, UI_WINDOW_OBJECT &original, const TRV_ICHAR *name)
{
    UI_WINDOW_OBJECT *copy = CopyOf(original, name);
    // A copy that cannot be made leaves the list as it was, and nothing is reported.
    if (!copy) return;
    ClearForNewList(*copy);
    list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, copy));
}

} // namespace

void Drop(UIW_WINDOW &list, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *source = Desktop() ? Desktop()->dragObject : nullptr;
    // Without a drag object there is nothing to drop. A list dropped on itself, or one of its own
    // rows, stays where it is.
    if (!source || source == &list || source->parent == &list) return;
    // A list stands for its selected rows, while any other object is dropped as a whole.
    const bool sourceList = source->IsKindOf(ID_LIST) != 0;

    // Any other code is taken as a move.
    if (ccode == SYS_DROP_COPY)
    {
        if (sourceList)
        {
            // The originals stay in their list, so next can be read after the copy, unlike in
            // MoveRows.
            for (auto *row = static_cast<UI_WINDOW_OBJECT *>(source->Query(QUERY_GET_FIRST, nullptr, 0)); row;
                 row = Object(row->next))
                if (row->status & OBJS_SELECTED) CopyIn(list, *row, DRAG_NAME);
            // Only the copies had their marks cleared, so the rows here stay selected.
            source->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
        else
            CopyIn(list, *source, DRAG_NAME);
    }
    else if (sourceList)
        MoveRows(list, *source);
    else
        MoveSingle(list, *source);
    // Runs for copies and moves alike, even when nothing could be added.
    list.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------------------

void AskForRelayout(UIW_WINDOW &list)
{
    // The space of an OBJF_FULL_REGION list is shared out by its parent, so the parent has to lay
    // out again. Without that flag or a parent, the list does it for itself.
    if ((list.flags & OBJF_FULL_REGION) && list.parent)
        list.parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    else
        list.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
}

void TakeMarkedCurrent(UIW_WINDOW &list)
{
    // A row marked current by others wins. Without one the list keeps its own current
    // row: the focus that left clears the mark, and coming back must not lose the row.
    UI_WINDOW_OBJECT *old = CurrentRow(list);
    // The fallback when no row is marked: the old current row, else the first, and null in an
    // empty list.
    UI_WINDOW_OBJECT *marked = old ? old : Object(list.first);
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        if (Object(node)->status & OBJS_CURRENT)
        {
            marked = Object(node);
            break;
        }
    // The old row is told while it is still the list's current one, and only if another takes
    // over. The same row coming back gets no SYS_LOSE_CURRENT.
    if (old && old != marked) old->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, old->region));
    list.current = marked;
}

void DrawEmptyMark(UIW_WINDOW &list, EVENT_TYPE ccode, UI_RECT mark)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen || list.screenId == 0) return;
    // The palette of a list item is used, so the mark takes the colors a row would have.
    const UI_COLOR_SET *colors = list.ChoosePalette(ccode, ID_LIST_ITEM);
    screen->BeginUpdate(list.screenId, list.region);
    if (screen->textMode)
        screen->DrawRectangle(list.screenId, mark.left, mark.top, mark.right, mark.bottom, colors, 0, true,
                              false, &list.clipRegion);
    else
    {
        // Here the mark is cut to the clip region beforehand and no clip region is passed on,
        // whereas the text display is given one. An outline therefore closes along the visible
        // edge.
        mark = Intersection(mark, list.clipRegion);
        if (!mark.IsEmpty())
        {
            // SYS_SHOW_CURRENT draws an outline. Other codes pass the same 0 and true as the text
            // display does.
            const bool outline = ccode == SYS_SHOW_CURRENT;
            screen->DrawRectangle(list.screenId, mark.left, mark.top, mark.right, mark.bottom, colors,
                                  outline ? -1 : 0, !outline, false, nullptr);
        }
    }
    // Reached even when the mark is clipped away entirely, so each BeginUpdate above has its
    // EndUpdate.
    screen->EndUpdate(list.screenId);
}

} // namespace list_rows
