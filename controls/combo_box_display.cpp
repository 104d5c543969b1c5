// UIW_COMBO_BOX, display half: the event dispatch, the layout of the field, dropping the
// list down, the keys and the pointer while it is closed, the edit string following the
// list, and the event handling of the edit string and the drop-down button.
//
// Sections:
//   HandleEvent        the dispatch and the word to itself at the end
//   Set-up and layout
//   The drop-down
//   Keys, pointer, items and states
//   Following the list  QUERY_SELECTION_CHANGED, QUERY_MATCH_TYPED_TEXT
//   UIW_COMBO_STRING
//   UIW_COMBO_BUTTON   the decoration "UIW_COMBO_BOX" and the button's events
#include "controls/combo_box.hpp"

#include "controls/list_rows.hpp"
#include "foundation/i18n/decoration.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace
{

// Runs the field of a combo box and ties it to its list, its edit string and its drop-down button.
// HandleEvent translates an event once, hands it to a helper, the list or a base class, and then
// compares the current item with the one it had before, to bring the field up to date.
// SelectionChanged carries the list's choice into the field, and MatchTypedText carries typed text
// back to the list. OBJS_IN_CALLBACK, set on the list meanwhile, keeps the second from setting off
// the first. The button sends ACT_ACTIVATE to its parent, and DropDown then hangs the list at the
// field as a window of its own.
constexpr std::uint16_t KEY_BACKSPACE_CODE = 0x0E08;

// No display at all counts as text mode, so code that has had true from here may read display
// without a null test of its own.
bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->textMode == 0;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// Null for a null object, and an object may have no text either, so comparisons wrap the result in
// Safe.
const TRV_ICHAR *TextOf(UI_WINDOW_OBJECT *object)
{
    return object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr, 0)) : nullptr;
}

// An item without text then compares equal to an empty field, and the compare functions get no
// null pointer.
const TRV_ICHAR *Safe(const TRV_ICHAR *text)
{
    return text ? text : u"";
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_COMBO_BOX::HandleEvent(const UI_EVENT &event)
{
    // Must be read before the dispatch, since the handlers below may move the list's current item.
    // ShowState may also change this variable.
    UI_WINDOW_OBJECT *remembered = CurrentItem();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_COMBO_BOX, true);

    EVENT_TYPE answer = ccode;
    // The moves through the closed list have the edit string follow them already, its
    // text marked: saying it again would take the mark away.
    bool followed = false;
    switch (ccode)
    {
    case SYS_SETUP:
        answer = SetUp(event, ccode);
        break;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        answer = LayOut(event, ccode);
        break;
    case SYS_NEW_SCREEN:
        answer = UIW_WINDOW::HandleEvent(event);
        list.HandleEvent(event);
        break;
    case ACT_ACTIVATE:
        answer = DropDown(event, ccode);
        break;
    case ACT_TOP:
    case ACT_BOTTOM:
        // In an editable field these two keys belong to the text; the list moves on them only when
        // nothing can be typed.
        if (Editable() && editString)
        {
            answer = editString->HandleEvent(event);
            break;
        }
        answer = MoveInList(event, ccode);
        followed = true;
        break;
    case ACT_UP:
    case ACT_DOWN:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        answer = MoveInList(event, ccode);
        followed = true;
        break;
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // Neither the list nor the window base sees these two, so the combo box takes no step of
        // its own on them.
        answer = SYS_NONE;
        break;
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        answer = Pointer(event, ccode);
        break;
    case SYS_DRAG_MOVE:
    case SYS_DRAG_COPY:
    case SYS_DRAG_EITHER:
        if ((windowManager && windowManager->dragObject == this) || (advancedFlags & OBJA_DROP_TARGET))
            answer = list.HandleEvent(event);
        else
            answer = UI_WINDOW_OBJECT::HandleEvent(event);
        break;
    case SYS_DROP_MOVE:
    case SYS_DROP_COPY:
    case SYS_DROP_EITHER:
        answer = list.HandleEvent(event);
        // This runs the whole dispatch a second time, inside the first. The list has taken the
        // drop by now, so Repaint works with the items as the drop left them.
        HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        break;
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        answer = AddFromEvent(event, ccode);
        break;
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
    case SYS_LOSE_CURRENT:
        answer = ShowState(event, ccode, remembered);
        break;
    case SYS_REPAINT:
        answer = Repaint(event, ccode);
        break;
    case DEV_KEYBOARD:
        // A translated code can equal DEV_KEYBOARD while the event itself is of another type;
        // RawKey gets real key events only.
        answer = event.eventType == DEV_KEYBOARD ? RawKey(event, ccode) : UIW_WINDOW::HandleEvent(event);
        break;
    default:
        answer = UIW_WINDOW::HandleEvent(event);
        break;
    }

    // The edit string follows every change of the current item, except while typing:
    // what was typed stays as typed.
    const bool typing = ccode == DEV_KEYBOARD || ccode == ACT_LEFT || ccode == ACT_RIGHT ||
                        (event.eventType == DEV_KEYBOARD && event.hardwareCode == KEY_BACKSPACE_CODE);
    // With "apple" current, typing "b" lets MatchTypedText move the list to "banana". The current
    // item now differs from the remembered one, but typing is true, so the field keeps "b".
    // Backspace is told by its hardware code because the event map may turn it into another
    // command.
    if (!typing && !followed && CurrentItem() != remembered) SelectionChanged();
    return answer;
}

// ---------------------------------------------------------------------------------------
// Set-up and layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_COMBO_BOX::SetUp(const UI_EVENT &event, EVENT_TYPE)
{
    // One event goes out in three steps: the plain object, then the list with its items before
    // they are measured, and the window part last, when the field's height is settled.
    UI_WINDOW_OBJECT::HandleEvent(event);
    list.HandleEvent(event);
    if ((flags & OBJF_START_EMPTY) && list.current)
    {
        // Both marks go before the list forgets the item; otherwise it would still look chosen in
        // a list that has no current item.
        CurrentItem()->status &= ~(OBJS_CURRENT | OBJS_SELECTED);
        list.current = nullptr;
    }

    UI_RECT &r = relativeRegion;
    if (!GraphicsDisplay())
        r.bottom = r.top;
    else
    {
        // A region's bottom is inclusive, so this is a difference and not a count of lines. With a
        // cell height of 24 and 3 above and below it is 18; an item from 0 to 20 raises it to 20,
        // and the bottom becomes top + 20. Items are measured only in item-object mode, where one
        // of them is drawn in the field.
        int height = display->cellHeight - display->spaceAbove - display->spaceBelow;
        if (windowFlags & WINF_ITEM_OBJECTS)
            for (UI_LIST_NODE *node = list.first; node; node = node->next)
            {
                const UI_RECT &item = static_cast<UI_WINDOW_OBJECT *>(node)->relativeRegion;
                height = std::max(height, item.bottom - item.top);
            }
        r.bottom = Word(r.top + height);
    }

    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    windowFlags |= WINF_TRACK_POINTER;
    // The list answers the drag and drop events on the combo box's behalf, so it needs the same
    // permissions.
    list.advancedFlags |= advancedFlags & (OBJA_DROP_TARGET | OBJA_DRAG_MOVE | OBJA_DRAG_COPY);
    return answer;
}

EVENT_TYPE UIW_COMBO_BOX::LayOut(const UI_EVENT &event, EVENT_TYPE)
{
    // Taken before the window handles the event, which may give the box its screenId; afterwards
    // the first attach could not be told from a later relayout.
    const bool wasShown = screenId != 0;
    list.HandleEvent(event);
    if (!GraphicsDisplay() && (windowFlags & WINF_ITEM_OBJECTS) && list.first)
    {
        const UI_RECT &item = FirstItem()->region;
        // An item of three rows, 0 to 2, gives top + 4. That is five rows with both ends counted:
        // the item and one row above and below it. It is set before the window handles the event,
        // so that the layout uses the new height.
        relativeRegion.bottom = Word(relativeRegion.top + (item.bottom - item.top + 1) + 1);
    }
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);

    if (dropButton)
    {
        // The button starts as the whole field and only its left edge is moved. In graphics a cell
        // height of 24 puts it 18 to the left of the right edge; in text mode it gets three
        // columns, the length of its text.
        dropButton->region = region;
        dropButton->region.left =
            Word(GraphicsDisplay() ? region.right - display->cellHeight * 3 / 4 : region.right - 2);
    }
    if (editString)
    {
        editString->region = region;
        editString->font = font;
        // The string ends just before the button, or at the field's own right edge when there is
        // no button. With the button's left at 182 and a cell width of 8, an editable string ends
        // at 173, leaving a gap, and a fixed one in graphics at 180.
        int right = (dropButton ? dropButton->region.left : region.right + 1) - 1;
        if (Editable())
            right -= display ? display->cellWidth : 1;
        else if (GraphicsDisplay())
            right -= 1;
        editString->region.right = Word(right);
    }
    // Five lines, 0 to 4, are the least the list is given; DropDown later takes its height from
    // this region.
    if (GraphicsDisplay() && list.relativeRegion.bottom - list.relativeRegion.top + 1 < 5)
        list.relativeRegion.bottom = Word(list.relativeRegion.top + 4);
    // A text given before the combo box was on the screen. Only then: later the buffer
    // holds what GetText read, and a relayout must not put that back over what was typed
    // since.
    if (textBuffer && editString && !wasShown && screenId != 0)
    {
        editString->Query(QUERY_SET_TEXT, textBuffer, 0);
        // Freed at once, so the edit string must hold a copy by now. The null pointer tells the
        // next layout that no text is waiting.
        delete[] textBuffer;
        textBuffer = nullptr;
    }
    return answer;
}

// ---------------------------------------------------------------------------------------
// The drop-down
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_COMBO_BOX::DropDown(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // In edit mode the box is treated as a plain object and the list stays closed.
    if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
    // A key mapped to ACT_ACTIVATE (Enter) belongs to the default button where there is
    // one; the drop-down button sends ACT_ACTIVATE itself.
    if (event.eventType != ACT_ACTIVATE)
        for (UI_WINDOW_OBJECT *owner = parent; owner; owner = owner->parent)
            if (owner->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0)) return ccode;
    if (!windowManager) return ccode;

    // Only the height of this region is used. The position and the width are worked out anew from
    // the field each time the list drops.
    UI_RECT stored = list.relativeRegion;
    list.ConvertToDisplay(stored, !parent);
    // The box's flags replace whatever flags the list had, so a change made to the box reaches the
    // list at the next drop.
    list.windowFlags = windowFlags | WINF_AUTO_SELECT;

    const int h = stored.bottom - stored.top;
    // The list lines up with the field's right edge. For a field from 100 to 299 the width is 199;
    // an editable one with a cell width of 8 gives 191, so the list starts at 108, set in a little
    // from the text.
    int w = relativeRegion.right - relativeRegion.left;
    if (Editable() && display) w -= display->cellWidth;
    UI_RECT &hang = list.relativeRegion;
    // In graphics the list shares the field's bottom line; in text mode that would cover a row of
    // the field, so it starts one row lower.
    hang.top = Word(region.bottom + (GraphicsDisplay() ? 0 : 1));
    hang.left = Word(region.right - w);
    hang.right = region.right;
    hang.bottom = Word(hang.top + h);

    list.palette = PaletteMapLookup(paletteMap, 0, ID_LIST_ITEM, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                                    ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    list.status &= ~OBJS_SELECTED;
    // The list is laid out in its new region first, and only then handed to the window manager.
    list.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    windowManager->AddObject(&list);

    UI_WINDOW_OBJECT *item = CurrentItem();
    if (Editable() && editString && item && item->IsKindOf(ID_STRING))
    {
        // Case is ignored, so "paris" typed over the item "Paris" stays as typed and only its
        // state is shown again. A text that really differs is replaced by the item's.
        if (CompareNoCase(Safe(editString->GetText()), Safe(TextOf(item))) != 0)
            SelectionChanged();
        else
            editString->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, editString->region));
    }
    status |= OBJS_CHANGED;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Keys, pointer, items and states
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_COMBO_BOX::MoveInList(const UI_EVENT &, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *before = CurrentItem();
    // The closed list's items are not on the screen: the list selects without activating,
    // and the one activation of the new item follows here.
    const std::uint16_t autoSelect = list.windowFlags & WINF_AUTO_SELECT;
    // The flag is taken away for one call only. autoSelect holds either the flag or 0, so the OR
    // afterwards restores exactly what was there.
    list.windowFlags &= ~WINF_AUTO_SELECT;
    list.HandleEvent(UI_EVENT(ccode, 0));
    list.windowFlags |= autoSelect;
    UI_WINDOW_OBJECT *after = CurrentItem();
    // At the end of the list, or in an empty one, nothing has moved: no item is activated and the
    // box is not marked as changed.
    if (after == before || !after) return ccode;

    // The list ran without WINF_AUTO_SELECT, so the old item's mark is removed by hand. With
    // multiple selection it stays, because several items may be selected at once.
    if (before && autoSelect && !(list.windowFlags & WINF_MULTI_SELECT)) before->status &= ~OBJS_SELECTED;
    // The qualified calls run UI_WINDOW_OBJECT's handler and pass by the item class's own
    // override. The old item loses its state before the new one gets it.
    if (before) before->UI_WINDOW_OBJECT::HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, before->region));
    after->UI_WINDOW_OBJECT::HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, after->region));
    after->UI_WINDOW_OBJECT::HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    status |= OBJS_CHANGED;
    if (Editable() && editString)
    {
        // Cleared so that the next event counts as entering the string afresh, which marks the
        // whole text (OBJF_MARK_ON_ENTRY).
        editString->status &= ~OBJS_CURRENT;
        return editString->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, editString->region));
    }
    return ccode;
}

EVENT_TYPE UIW_COMBO_BOX::RawKey(const UI_EVENT &event, EVENT_TYPE)
{
    if (Editable() && editString) return editString->HandleEvent(event);
    // A field that cannot be typed in passes its keys to the closed list, which can search by
    // them. Once the list is the front window, this handler leaves them to the window base.
    if (!list_rows::IsFrontWindow(list)) return list.HandleEvent(event);
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_COMBO_BOX::Pointer(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if ((status & OBJS_EDIT_MODE) || (windowManager && windowManager->dragObject))
        return UI_WINDOW_OBJECT::HandleEvent(event);
    // A press starts a drag only if the box allows one, has a current item and was not hit on the
    // button, whose press must still reach it to open the list.
    if (ccode == ACT_PRESS_BEGIN && (advancedFlags & (OBJA_DRAG_COPY | OBJA_DRAG_MOVE)) && CurrentItem() &&
        !(dropButton && window_members::Contains(dropButton->region, event.detail.point)) && windowManager)
    {
        CurrentItem()->status |= OBJS_SELECTED;
        // The box and not the item is entered as the source; the drag cases in HandleEvent look
        // for exactly this to send their events to the list.
        windowManager->dragObject = this;
        return ccode;
    }
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_COMBO_BOX::AddFromEvent(const UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    // Tells a new object from one already in the list. Removing a foreign object does nothing, and
    // adding a present one only makes it current.
    const bool ours = object && list.PositionOf(object) >= 0;
    if (ccode == SYS_REMOVE_OBJECT) return ours ? list.HandleEvent(event) : ccode;
    if (!ours) return list.HandleEvent(event);
    if (CurrentItem() != object)
    {
        // The mark and list.current move together, so that no two items claim to be current.
        // HandleEvent then notices the new item and refreshes the field.
        if (CurrentItem()) CurrentItem()->status &= ~OBJS_CURRENT;
        list.current = object;
        object->status |= OBJS_CURRENT;
    }
    return ccode;
}

// remembered is HandleEvent's own variable. Set to null it differs from any current item, so
// SelectionChanged runs at the end even if the list stood still; with an empty list both are null
// and the call is left out.
EVENT_TYPE UIW_COMBO_BOX::ShowState(const UI_EVENT &event, EVENT_TYPE, UI_WINDOW_OBJECT *&remembered)
{
    // Makes the string the window's current child, so that the state event is meant for it and not
    // for the button.
    if (editString) current = editString;
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    // The item is drawn again in the field's place by the word at the end.
    if (!Editable()) remembered = nullptr;
    return answer;
}

EVENT_TYPE UIW_COMBO_BOX::Repaint(const UI_EVENT &event, EVENT_TYPE)
{
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (!list.current && list.first) list.current = list.first;
    UI_WINDOW_OBJECT *item = CurrentItem();
    if (!editString) return answer;
    if (!item)
    {
        // Without an item the string must draw its own, now empty, text again; a pointer left here
        // would keep it in item-drawing mode.
        editString->shownObject = nullptr;
        editString->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""), 0);
    }
    else if (Editable() && item->IsKindOf(ID_STRING) &&
             ::CompareText(Safe(TextOf(item)), Safe(editString->GetText())) != 0)
        SelectionChanged();
    return answer;
}

// ---------------------------------------------------------------------------------------
// Following the list
// ---------------------------------------------------------------------------------------

void UIW_COMBO_BOX::SelectionChanged()
{
    if (!editString) return;
    editString->font = font;
    // A box that is not current must not show its text, or an item drawn with the string's status,
    // as active or marked.
    if (!(status & OBJS_CURRENT)) editString->status &= ~(OBJS_CURRENT | OBJS_SELECTED);
    // MatchTypedText sets this mark while it moves the list, so the typed text is not overwritten
    // by the full text of the match.
    if (list.status & OBJS_IN_CALLBACK) return;

    UI_WINDOW_OBJECT *item = CurrentItem();
    if (!item)
    {
        editString->shownObject = nullptr;
        editString->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""), 0);
        return;
    }
    if (!(windowFlags & WINF_ITEM_OBJECTS))
    {
        editString->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(Safe(TextOf(item))), 0);
        return;
    }

    // The item draws itself in the edit string's place, then gets its own state back.
    editString->shownObject = item;
    // All that is lent to the item below is saved here and restored after the drawing. A further
    // field changed for the drawing needs a line in both places, or the item would later be drawn
    // wrongly in the list.
    const UI_RECT clip = item->clipRegion, area = item->region;
    const std::int32_t id = item->screenId;
    const std::uint16_t itemFlags = item->flags, itemStatus = item->status;
    UI_WINDOW_OBJECT *const owner = item->parent;
    item->clipRegion = editString->clipRegion;
    item->region = editString->region;
    item->screenId = editString->screenId;
    // The look comes from the string, but the alignment stays the item's own.
    item->flags = static_cast<std::uint16_t>((editString->flags & ~(OBJF_CENTER | OBJF_RIGHT)) |
                                             (itemFlags & (OBJF_CENTER | OBJF_RIGHT)));
    item->status = editString->status;
    if (status & OBJS_CURRENT) item->parent = this;
    // A string without a screenId is not on the screen: nothing is drawn, though shownObject is
    // set and the item still gets its state back.
    if (item->screenId != 0) item->HandleEvent(UI_EVENT(SYS_REPAINT, 0, item->region));
    item->clipRegion = clip;
    item->region = area;
    item->screenId = id;
    item->flags = itemFlags;
    item->status = itemStatus;
    item->parent = owner;
}

// Makes current the first item that begins with the typed text, case ignored. With Adam, Berlin
// and Bern, "ber" finds Berlin and "bern" finds Bern; "x" or an empty field falls back to Adam,
// the first item.
void UIW_COMBO_BOX::MatchTypedText()
{
    if (!Editable() || !editString || !list.first) return;
    const TRV_ICHAR *typed = editString->GetText();
    if (!typed) return;

    UI_WINDOW_OBJECT *match = nullptr;
    const int length = TextLength(typed);
    if (length != 0)
        for (UI_LIST_NODE *node = list.first; node && !match; node = node->next)
        {
            const TRV_ICHAR *text = TextOf(static_cast<UI_WINDOW_OBJECT *>(node));
            if (text && CompareNoCaseN(text, typed, length) == 0)
                match = static_cast<UI_WINDOW_OBJECT *>(node);
        }
    if (!match) match = FirstItem();
    if (match == CurrentItem()) return;

    // Neither the item's user function nor the word back to the edit string: the text
    // stays as typed.
    const std::uint16_t itemMark = match->status & OBJS_IN_CALLBACK;
    const std::uint16_t listMark = list.status & OBJS_IN_CALLBACK;
    match->status |= OBJS_IN_CALLBACK;
    list.status |= OBJS_IN_CALLBACK;
    // The match is in the list already; the call serves to make it the current item.
    AddObject(match);
    // Marked so, the list draws no row current: in the open list the match must show as
    // the current row all the same, as a key moving there would show it.
    const bool open = list_rows::IsFrontWindow(list);
    if (open) match->HandleEvent(UI_EVENT(list.ActiveStateCode(), 0, match->region));
    match->status = static_cast<std::uint16_t>((match->status & ~OBJS_IN_CALLBACK) | itemMark);
    list.status = static_cast<std::uint16_t>((list.status & ~OBJS_IN_CALLBACK) | listMark);
    // Comes after the marks are restored, because a list that still carries its mark would draw no
    // current row.
    if (open) list.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
}

// ---------------------------------------------------------------------------------------
// UIW_COMBO_STRING
// ---------------------------------------------------------------------------------------

bool UIW_COMBO_STRING::ComboEditable() const
{
    // Judged by the box's flags, not the string's own. A string without a parent has nothing to
    // forbid typing.
    if (!parent) return true;
    std::uint16_t comboFlags = 0;
    parent->Query(QUERY_GET_FLAGS, &comboFlags, ID_WINDOW);
    return !(parent->flags & (OBJF_VIEW_ONLY | OBJF_NON_SELECTABLE)) && !(comboFlags & WINF_ITEM_OBJECTS);
}

// Takes its flags from the box when attached, and after a key has the box match its list to the
// text. The string handles the key first, so that the match sees the text with the new character
// in it.
EVENT_TYPE UIW_COMBO_STRING::HandleEvent(const UI_EVENT &event)
{
    std::uint16_t comboFlags = 0;
    if (parent) parent->Query(QUERY_GET_FLAGS, &comboFlags, ID_WINDOW);
    const EVENT_TYPE ccode = TranslateEvent(event, ID_STRING, true);
    switch (ccode)
    {
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        if (parent)
        {
            // Read before flags is overwritten. In item-object mode the string's own mark is added
            // back; otherwise the box's OBJF_VIEW_ONLY alone decides.
            const std::uint16_t keep = flags & OBJF_VIEW_ONLY;
            // The string's buffer is always its own: a combo box flagged OBJF_USER_BUFFER (a
            // damaged record) would have it keep the item texts it is given in place, and
            // write into them after they are gone.
            flags = static_cast<std::uint16_t>((parent->flags | OBJF_MARK_ON_ENTRY | OBJF_BORDER) &
                                               ~(OBJF_CENTER | OBJF_RIGHT | OBJF_USER_BUFFER));
            // Not editable in item-object mode, whatever the combo box's own flags say.
            if (comboFlags & WINF_ITEM_OBJECTS) flags |= keep;
        }
        return UIW_STRING::HandleEvent(event);
    case ACT_LEFT:
    case ACT_RIGHT:
    case ACT_WORD_LEFT:
    case ACT_WORD_RIGHT:
    case ACT_LINE_START:
    case ACT_LINE_END:
    case ACT_MARK_LEFT:
    case ACT_MARK_RIGHT:
    case ACT_MARK_LINE_START:
    case ACT_MARK_LINE_END:
    case ACT_MARK_WORD_RIGHT:
    case ACT_MARK_WORD_LEFT:
        // The command is answered but nothing moves: a field that cannot be edited has no cursor
        // or marking to show.
        if (!ComboEditable()) return ccode;
        return UIW_STRING::HandleEvent(event);
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
    case SYS_LOSE_CURRENT:
        // While an item is drawn here, the string class must not paint its own text over it.
        if (shownObject) return UI_WINDOW_OBJECT::HandleEvent(event);
        return UIW_STRING::HandleEvent(event);
    default:
        break;
    }
    if (event.eventType != DEV_KEYBOARD) return UIW_STRING::HandleEvent(event);

    // A key: the list follows what is typed.
    const EVENT_TYPE answer = UIW_STRING::HandleEvent(event);
    if (parent)
    {
        parent->Query(QUERY_MATCH_TYPED_TEXT, nullptr, 0);
        // A change typed into the string counts as a change of the box. The mark is only passed
        // up, never cleared here.
        if (status & OBJS_CHANGED) parent->status |= OBJS_CHANGED;
    }
    return answer;
}

// ---------------------------------------------------------------------------------------
// UIW_COMBO_BUTTON
// ---------------------------------------------------------------------------------------

namespace
{

const TRV_ICHAR COMBO_BOX_CLASS[] = u"UIW_COMBO_BOX";
// The text and the bitmap share this number, so SetUp asks for either by it.
constexpr std::int16_t DROP_NUMBER_ID = 1;
constexpr int DROP_WIDTH = 7;
constexpr int DROP_HEIGHT = 9;
using DROP_BITMAP = std::array<std::uint8_t, 2 + DROP_WIDTH * DROP_HEIGHT>;

// The rows from the top, run together; 'X' is colour 0, anything else the background.
constexpr DROP_BITMAP DropArrow(const char (&rows)[DROP_WIDTH * DROP_HEIGHT + 1])
{
    // Two bytes of size come first, then 63 pixels, row by row. The parameter's exact length, with
    // one more for the closing null, stops a picture with a missing or extra character from
    // compiling.
    DROP_BITMAP bitmap{};
    bitmap[0] = DROP_WIDTH;
    bitmap[1] = DROP_HEIGHT;
    // The first 'X' of the fourth row is character 21 and goes to bitmap[23].
    for (int i = 0; i < DROP_WIDTH * DROP_HEIGHT; ++i)
        bitmap[2 + i] = rows[i] == 'X' ? 0 : TRV_BACKGROUND_COLOR;
    return bitmap;
}

constexpr DROP_BITMAP DROP = DropArrow("..XXX.."
                                       "..XXX.."
                                       "..XXX.."
                                       "XXXXXXX"
                                       ".XXXXX."
                                       "..XXX.."
                                       "...X..."
                                       "......."
                                       "XXXXXXX");

const TRV_LANGUAGE_ENTRY TEXTS[] = {
    {u"[\u2193]", DROP_NUMBER_ID, u""},
    {nullptr, 0, u""},
};
static_assert(std::size(TEXTS) == 1 + 1, "the drop-down text and the end");

const TRV_BITMAP_ENTRY BITMAPS[] = {
    {DROP.data(), DROP_NUMBER_ID, u""},
    {nullptr, 0, u""},
};
static_assert(std::size(BITMAPS) == 1 + 1, "the drop-down bitmap and the end");

// Shared by all the buttons: the first one built registers the decoration. It stays true when the
// international data start again, which is why the constructor also tests the result of its
// lookup.
bool decorationRegistered = false;

} // namespace

UIW_COMBO_BUTTON::UIW_COMBO_BUTTON()
    : UIW_BUTTON(0, 0, 0, nullptr, 0x0001, OBJF_CENTER | OBJF_BORDER, nullptr, 0, nullptr)
{
    if (!decorationRegistered)
    {
        TRV_DECORATION_MANAGER::Instance().AddBuiltin(COMBO_BOX_CLASS, TEXTS, BITMAPS);
        decorationRegistered = true;
    }
    decoration = TRV_DECORATION_MANAGER::ObtainDecoration(COMBO_BOX_CLASS, nullptr);
    // The international data were started again since (a new program in the same run).
    if (!decoration)
    {
        TRV_DECORATION_MANAGER::Instance().AddBuiltin(COMBO_BOX_CLASS, TEXTS, BITMAPS);
        decoration = TRV_DECORATION_MANAGER::ObtainDecoration(COMBO_BOX_CLASS, nullptr);
    }
    // A press on the button leaves the edit string the current part of the box.
    advancedFlags |= OBJA_NEVER_CURRENT;
    depth = 1;
}

// The base destructor runs after this body, so pointers cleared here are null by the time it looks
// at them.
UIW_COMBO_BUTTON::~UIW_COMBO_BUTTON()
{
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    decoration = nullptr;
    // Borrowed from the decoration: the button must not free them.
    text = nullptr;
    bitmapArray = nullptr;
}

// Chooses the face by the kind of display and clears the other one, so a change of mode leaves no
// old pointer. Without a decoration both stay null.
void UIW_COMBO_BUTTON::SetUp()
{
    if (!GraphicsDisplay())
    {
        bitmapArray = nullptr;
        bitmapWidth = bitmapHeight = 0;
        text = decoration ? const_cast<TRV_ICHAR *>(decoration->FindText(DROP_NUMBER_ID, 0)) : nullptr;
        return;
    }
    text = nullptr;
    const std::uint8_t *bitmap = decoration ? decoration->FindBitmap(DROP_NUMBER_ID, 0) : nullptr;
    // The first two bytes are the width and height, 7 and 9 for the arrow, and the pixels start at
    // the third.
    bitmapWidth = bitmap ? bitmap[0] : 0;
    bitmapHeight = bitmap ? bitmap[1] : 0;
    bitmapArray = bitmap ? const_cast<std::uint8_t *>(bitmap + 2) : nullptr;
    buttonFlags |= BTF_CALLER_BITMAP;
}

EVENT_TYPE UIW_COMBO_BUTTON::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_BUTTON, true);
    switch (ccode)
    {
    case SYS_SETUP:
    {
        // The face must be in place before the base class sets the button up from it.
        SetUp();
        const EVENT_TYPE answer = UIW_BUTTON::HandleEvent(event);
        // The whole chain is reset and only the plain button's identity put in, so lookups by
        // class treat it as an ordinary button.
        std::fill(objectIds, objectIds + CLASS_CHAIN_LENGTH, ID_WINDOW_OBJECT);
        objectIds[0] = ID_BUTTON;
        return answer;
    }
    case ACT_PRESS_BEGIN:
    {
        UI_WINDOW_OBJECT *front = windowManager ? windowManager->FrontWindow() : nullptr;
        // A temporary front window whose parent is this button's box is its open list, so a second
        // press closes it instead of dropping it again. The test of front->parent keeps two null
        // parents from passing as a match.
        if (front && (front->advancedFlags & OBJA_TEMPORARY) && front->parent && front->parent == parent)
            windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        else if (parent)
            parent->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        return ccode;
    }
    case ACT_PRESS_CONTINUE:
        return ccode;
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}
