// The routing of input inside a window: mouse events to the object under the pointer,
// the focus moves of Tab, Shift-Tab, Home and End, Enter and the default button, the menu
// key and Esc, help, hot keys by character, and the drag-over images of lists.
//
// Sections:
//   Helpers
//   Mouse            RouteMouse and its hit test
//   Focus moves      MoveFocus (next, previous), MoveToEnd (top, bottom)
//   Enter, menu key, help
//   Keys             RawKey, HotKey
//   Drag over        DragOver
#include "kernel/window/window.hpp"

#include "foundation/text/char_class.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// A window clears this status bit of its own when the pointer hits none of its objects.
constexpr std::uint16_t POINTER_OUTSIDE_OBJECTS = 0x8000;
// The combo box's key that drops its list.
constexpr std::uint16_t KEY_ALT_DOWN = 0xA000;

UI_WINDOW_OBJECT *DragObject()
{
    return UI_WINDOW_OBJECT::windowManager ? UI_WINDOW_OBJECT::windowManager->dragObject : nullptr;
}

void ShowArrowPointer()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
}

bool IsReleaseOrContinue(EVENT_TYPE ccode)
{
    return ccode == ACT_PRESS_CONTINUE || ccode == ACT_PRESS_END || ccode == ACT_ALT_PRESS_CONTINUE ||
           ccode == ACT_ALT_PRESS_END;
}

bool IsButtonOrIcon(const UI_WINDOW_OBJECT *object)
{
    return object->IsKindOf(ID_BUTTON) || object->IsKindOf(ID_ICON);
}

UI_EVENT Activation()
{
    return UI_EVENT(ACT_ACTIVATE, 0);
}

// The first member from node on, walking with step, that selectable accepts.
template <typename STEP, typename ACCEPT>
UI_WINDOW_OBJECT *FirstFrom(UI_LIST_NODE *node, STEP step, ACCEPT accept)
{
    for (; node; node = step(node))
        if (accept(Object(node))) return Object(node);
    return nullptr;
}

UI_LIST_NODE *Forwards(UI_LIST_NODE *node)
{
    return node->next;
}

UI_LIST_NODE *Backwards(UI_LIST_NODE *node)
{
    return node->previous;
}

bool NotNonSelectable(const UI_WINDOW_OBJECT *object)
{
    return !(object->flags & OBJF_NON_SELECTABLE);
}

} // namespace

void UIW_WINDOW::MakeCurrentMoving(UI_WINDOW_OBJECT *object, std::uint16_t flag)
{
    windowFlags |= flag;
    AddObject(object);
    windowFlags &= static_cast<std::uint16_t>(~flag);
}

// ---------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------

namespace
{

// Whether the pointer hits object. The frame is hit on the band between the window's
// edge and the frame's own region, which is the inside of the frame.
bool Hits(const UI_WINDOW_OBJECT &object, const UI_WINDOW_OBJECT &window, const UI_POINT &p)
{
    if (object.advancedFlags & OBJA_FRAME) return Contains(window.region, p) && !Contains(object.region, p);
    return Contains(object.region, p);
}

// Support objects first to last, then the children from the topmost (the last) down.
// Icons are never hit among the support objects (a minimized window's icon stands in
// for the window); non-selectable objects only while the window is edited.
UI_WINDOW_OBJECT *HitTest(UIW_WINDOW &window, const UI_POINT &p, bool editMode)
{
    for (UI_LIST_NODE *node = window.supportList.first; node; node = node->next)
    {
        const UI_WINDOW_OBJECT *support = Object(node);
        if (support->IsKindOf(ID_ICON) || ((support->flags & OBJF_NON_SELECTABLE) && !editMode)) continue;
        if (Hits(*support, window, p)) return Object(node);
    }
    for (UI_LIST_NODE *node = window.last; node; node = node->previous)
    {
        const UI_WINDOW_OBJECT *child = Object(node);
        if ((child->flags & OBJF_NON_SELECTABLE) && !editMode) continue;
        if (Hits(*child, window, p)) return Object(node);
    }
    return nullptr;
}

} // namespace

EVENT_TYPE UIW_WINDOW::RouteMouse(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool editMode = (status & OBJS_EDIT_MODE) != 0;
    if (editMode &&
        (ccode == ACT_ALT_PRESS_BEGIN || ccode == ACT_ALT_PRESS_CONTINUE || ccode == ACT_ALT_PRESS_END))
        return UI_WINDOW_OBJECT::HandleEvent(event);
    const UI_POINT p = event.detail.point;

    // While something is dragged the event goes to what lies under the pointer, so that
    // drop targets see the drag pass over them. A child is under it only where it shows:
    // the part of its region that a support object covers (a bar laid over it) belongs to
    // that object, as a press there does, and a release on it ends a click there.
    if (DragObject())
    {
        UI_WINDOW_OBJECT *target = FirstFrom(first, Forwards,
                                             [&p](const UI_WINDOW_OBJECT *child)
                                             { return Contains(child->region, p) && Contains(child->clipRegion, p); });
        if (!target)
            target = FirstFrom(supportList.last, Backwards,
                               [&p](const UI_WINDOW_OBJECT *support)
                               { return Contains(support->region, p) && !support->IsKindOf(ID_BORDER); });
        if (!target) return UI_WINDOW_OBJECT::HandleEvent(event);
        target->HandleEvent(event);
        return ccode;
    }

    // Outside the window: a field marking its text with the button held still follows.
    if (!Contains(region, p))
    {
        if (UI_WINDOW_OBJECT *focus = CurrentObject()) return focus->HandleEvent(event);
        ShowArrowPointer();
        return SYS_NONE;
    }

    // A support object that tracked the pointer is told that it left.
    UI_WINDOW_OBJECT *told = nullptr;
    if (UI_WINDOW_OBJECT *tracking = Object(supportList.current); tracking && !Contains(tracking->region, p))
    {
        if (!editMode)
        {
            tracking->HandleEvent(event);
            told = tracking;
        }
        supportList.current = nullptr;
    }

    // A drag that started in the current child ends or goes on there; a tracking
    // support object that is also the current one has had the event already.
    if (UI_WINDOW_OBJECT *focus = CurrentObject();
        focus && focus != told && IsReleaseOrContinue(ccode) && !Contains(focus->region, p))
    {
        focus->HandleEvent(event);
        if (focus->advancedFlags & OBJA_NEVER_CURRENT)
            if (UI_WINDOW_OBJECT *marked = FirstFrom(first, Forwards,
                                                     [](const UI_WINDOW_OBJECT *child)
                                                     { return (child->status & OBJS_CURRENT) != 0; }))
                current = marked;
    }

    UI_WINDOW_OBJECT *hit = HitTest(*this, p, editMode);
    if (!hit)
    {
        if (ccode == ACT_PRESS_CONTINUE || ccode == ACT_ALT_PRESS_CONTINUE) return ccode;
        // A press beside every object closes an open menu.
        if (ccode == ACT_PRESS_BEGIN || ccode == ACT_ALT_PRESS_BEGIN) HandleEvent(UI_EVENT(ACT_CANCEL, 0));
        status &= static_cast<std::uint16_t>(~POINTER_OUTSIDE_OBJECTS);
        ShowArrowPointer();
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
    if (status & OBJS_MINIMIZED) return SYS_NONE;

    if (hit->advancedFlags & OBJA_NEVER_CURRENT)
    {
        // A frame object pressed while the menu is open: the menu closes and the child it
        // came from is current again, when that one is still shown as current.
        UI_WINDOW_OBJECT *focus = CurrentObject();
        if (ccode == ACT_PRESS_BEGIN && focus && focus != hit && focus->IsKindOf(ID_PULL_DOWN_MENU) &&
            (hit->flags & OBJF_SUPPORT))
        {
            auto *remembered = static_cast<UI_WINDOW_OBJECT *>(focus->appObject);
            focus->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, focus->region));
            const bool back = remembered && remembered->screenId != 0 &&
                              (remembered->status & OBJS_CURRENT) && !remembered->IsKindOf(ID_PULL_DOWN_ITEM);
            current = back ? remembered : nullptr;
        }
        return hit->HandleEvent(event);
    }

    if (Selectable(hit))
    {
        if (ccode == ACT_PRESS_BEGIN || (ccode == ACT_PRESS_CONTINUE && (windowFlags & WINF_DRAG_SELECT)))
        {
            UI_WINDOW_OBJECT *previous = CurrentObject();
            if ((hit->flags & OBJF_SUPPORT) && previous != hit) hit->appObject = previous;
            // A field made current by the pointer does not mark its whole text: the press
            // places the caret.
            const std::uint16_t kept = hit->flags;
            hit->flags &= static_cast<std::uint16_t>(~OBJF_AUTO_MARK);
            AddObject(hit);
            hit->flags = kept;
            if (previous && previous != hit && (previous->status & OBJS_CHECK_CANCELLED)) return ccode;
        }
        if (IsReleaseOrContinue(ccode) && hit != CurrentObject()) return ccode;
        if ((hit->flags & OBJF_SUPPORT) && event.hardwareCode != 0) supportList.current = hit;
    }
    hit->HandleEvent(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Focus moves
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::MoveFocus(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_MINIMIZED) return SYS_NONE;
    const bool forward = ccode == ACT_NEXT;
    const auto step = forward ? Forwards : Backwards;
    UI_LIST_NODE *const head = forward ? first : last;

    UI_WINDOW_OBJECT *focus = CurrentObject();
    if (!focus)
    {
        if (UI_WINDOW_OBJECT *start = FirstFrom(head, step, NotNonSelectable)) AddObject(start);
        return SYS_NONE;
    }
    // A nested window moves the focus among its own children first.
    if (focus->HandleEvent(event) != SYS_NONE) return ccode;
    if (focus->flags & OBJF_SUPPORT)
    {
        SpeakerTone();
        return SYS_NONE;
    }
    const bool noWrap = (windowFlags & WINF_NO_WRAP) != 0;
    // At the end the parent may move on.
    if (noWrap && focus == (forward ? last : first)) return SYS_NONE;
    // Child windows are cycled with their own key.
    if (IsContainer(this)) return ccode;

    // Once round the list, from the child after the current one.
    UI_LIST_NODE *node = step(focus);
    for (int laps = 0; laps < 2;)
    {
        if (!node)
        {
            // Only objects that cannot be current follow: that is the end as well.
            if (noWrap) return SYS_NONE;
            ++laps;
            node = head;
            continue;
        }
        if (node == focus) break;
        if (Selectable(Object(node)))
        {
            MakeCurrentMoving(Object(node), forward ? WINF_MOVING_FORWARD : WINF_MOVING_BACKWARD);
            break;
        }
        node = step(node);
    }
    if (UI_WINDOW_OBJECT *now = CurrentObject(); now && (now->flags & OBJF_NON_SELECTABLE)) current = nullptr;
    return ccode;
}

EVENT_TYPE UIW_WINDOW::MoveToEnd(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_MINIMIZED) return SYS_NONE;
    const bool top = ccode == ACT_TOP;
    UI_WINDOW_OBJECT *focus = CurrentObject();
    // A field or list uses Home and End itself when it can.
    if (focus && focus->HandleEvent(event) != SYS_NONE) return ccode;
    if (UI_WINDOW_OBJECT *end = FirstFrom(top ? first : last, top ? Forwards : Backwards, Selectable))
        MakeCurrentMoving(end, top ? WINF_MOVING_BACKWARD : WINF_MOVING_FORWARD);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Enter, menu key, help
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::Activate(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (UI_WINDOW_OBJECT *focus = CurrentObject())
    {
        // SYS_NONE: the child has no use for Enter; -1: it refused its value and keeps
        // the focus. Either way the default button is left alone.
        const EVENT_TYPE answer = focus->HandleEvent(event);
        if (answer == SYS_NONE || answer == -1) return answer;
    }
    if (defaultButton) return defaultButton->HandleEvent(Activation());
    return ccode;
}

EVENT_TYPE UIW_WINDOW::MenuKey(const UI_EVENT &, EVENT_TYPE ccode)
{
    const bool minimized = (status & OBJS_MINIMIZED) != 0;
    for (UI_LIST_NODE *node = supportList.last; node; node = node->previous)
    {
        UI_WINDOW_OBJECT *support = Object(node);
        const bool menu = support->IsKindOf(ID_PULL_DOWN_MENU) && !minimized;
        if (!menu && !(ccode == SYS_MENU_KEY && support->IsKindOf(ID_SYSTEM_BUTTON))) continue;
        if (!menu)
        {
            support->HandleEvent(Activation()); // opens the system menu
            return ccode;
        }
        if (current == node)
        {
            // The user leaves the menu: the focus goes back where it came from.
            auto *remembered = static_cast<UI_WINDOW_OBJECT *>(support->appObject);
            current = remembered;
            support->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, support->region));
            if (advancedFlags & OBJA_CHILD_WINDOW)
                current = last;
            else if (remembered)
            {
                AddObject(remembered);
                remembered->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, UI_RECT{-1, -1, -1, -1}));
            }
        }
        else if (ccode == SYS_MENU_KEY && !(support->flags & OBJF_NON_SELECTABLE))
        {
            support->appObject = CurrentObject();
            AddObject(support);
        }
        return ccode;
    }
    return SYS_NONE;
}

EVENT_TYPE UIW_WINDOW::Help(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!(status & OBJS_MINIMIZED))
        if (UI_WINDOW_OBJECT *focus = CurrentObject(); focus && focus->HandleEvent(event) != SYS_NONE)
            return ccode;
    // A nested window without a topic of its own leaves the question to its parent; a
    // menu shows the index instead.
    const bool nestedWithoutTopic = parent && helpContext == 0;
    if (nestedWithoutTopic && !IsKindOf(ID_MENU)) return SYS_NONE;
    if (!helpSystem) return nestedWithoutTopic ? SYS_NONE : ccode;
    helpSystem->ShowHelp(windowManager, helpContext);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::RawKey(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool alt = (event.detail.keyInfo.shiftState & SHIFT_STATE_ALT) != 0;
    if (alt || (advancedFlags & OBJA_PLAIN_HOT_KEYS)) return HotKey(event, ccode);
    if (event.detail.keyInfo.character != u' ' || !(event.modifierFlags & MODIFIER_CTRL))
        return Forward(event, ccode);

    // Ctrl-Space: the front child window's, or inside a child window its system menu.
    if (IsContainer(this))
    {
        if (status & OBJS_MINIMIZED) return SYS_NONE;
        return last ? Object(last)->HandleEvent(event) : SYS_NONE;
    }
    if (parent && IsChildWindow(this))
    {
        UI_WINDOW_OBJECT *systemButton = FirstFrom(supportList.first, Forwards,
                                                   [](const UI_WINDOW_OBJECT *support)
                                                   { return support->IsKindOf(ID_SYSTEM_BUTTON) != 0; });
        return systemButton ? systemButton->HandleEvent(Activation()) : ccode;
    }
    return SYS_NONE;
}

namespace
{

// The hot-key character an Alt key stands for in the object's hot-key map, lower case;
// 0 for a key the map does not name.
TRV_ICHAR MappedHotKey(const UI_WINDOW_OBJECT &object, const UI_EVENT &event)
{
    const UI_EVENT_BINDING *map = object.hotKeyMap ? object.hotKeyMap : UI_WINDOW_OBJECT::defaultHotKeyMap;
    const std::int16_t *ids = object.objectIds;
    const EVENT_TYPE code = EventMapLookup(map, event, ids[0], ids[1], ids[2], ids[3], ids[4]);
    if (code == event.eventType || code <= 0) return 0;
    return static_cast<TRV_ICHAR>(code);
}

} // namespace

EVENT_TYPE UIW_WINDOW::HotKey(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool plain = (advancedFlags & OBJA_PLAIN_HOT_KEYS) != 0;
    const bool alt = (event.detail.keyInfo.shiftState & SHIFT_STATE_ALT) != 0;
    const bool minimized = (status & OBJS_MINIMIZED) != 0;
    UI_WINDOW_OBJECT *focus = CurrentObject();

    if (focus && focus->IsKindOf(ID_COMBO_BOX) && event.hardwareCode == KEY_ALT_DOWN)
        return focus->HandleEvent(event);
    // Typing goes into a field even where plain keys are hot keys.
    if (plain && focus && (focus->IsKindOf(ID_STRING) || focus->IsKindOf(ID_TEXT)) &&
        !(focus->flags & OBJF_READ_ONLY))
        return focus->HandleEvent(event);

    const TRV_ICHAR key =
        ToLowerChar(plain && !alt ? event.detail.keyInfo.character : MappedHotKey(*this, event));
    const auto matches = [key](const UI_WINDOW_OBJECT *object) { return key != 0 && object->hotKey == key; };

    // The frame: the pull-down menu, which asks for every key first, and the buttons
    // with the frame's own keys.
    // A minimized window keeps its system button's key: the Alt+Space its icon sends on a
    // click opens the system menu, from which the window is restored.
    if (!plain && key != u' ')
    {
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *support = Object(node);
            if (minimized && !support->IsKindOf(ID_SYSTEM_BUTTON)) continue;
            if (support->hotKey == HOT_KEY_ALL)
            {
                if (support->HandleEvent(event) == SYS_NONE) continue;
                if (current != node)
                {
                    support->appObject = focus;
                    AddObject(support);
                }
                return ccode;
            }
            if (matches(support) && !(support->flags & OBJF_NON_SELECTABLE))
                return IsButtonOrIcon(support) ? support->HandleEvent(Activation()) : ccode;
        }
    }
    if (minimized) return SYS_NONE;
    if (IsKindOf(ID_NOTEBOOK)) return focus ? focus->HandleEvent(event) : SYS_NONE;

    // The front child window first in a container.
    const bool backwards = (advancedFlags & OBJA_CHILD_WINDOW) != 0;
    for (UI_LIST_NODE *node = backwards ? last : first, *next = nullptr; node; node = next)
    {
        next = backwards ? node->previous : node->next;
        UI_WINDOW_OBJECT *child = Object(node);
        if (!Selectable(child)) continue;
        if (child->hotKey == HOT_KEY_ALL)
        {
            // A group searches its own members.
            if (child->HandleEvent(event) == SYS_NONE) continue;
            AddObject(child);
            return ccode;
        }
        if (!matches(child)) continue;
        // An item of a menu is entered again even when it is the current one.
        if (IsKindOf(ID_PULL_DOWN_MENU) && current == node) current = nullptr;
        AddObject(child);
        return IsButtonOrIcon(child) ? child->HandleEvent(Activation()) : ccode;
    }
    return SYS_NONE;
}

// ---------------------------------------------------------------------------------------
// Drag over
// ---------------------------------------------------------------------------------------

namespace
{

int SelectedChildren(UI_WINDOW_OBJECT *list)
{
    int count = 0;
    for (auto *child = static_cast<UI_WINDOW_OBJECT *>(list->Query(QUERY_GET_FIRST, nullptr, 0)); child;
         child = static_cast<UI_WINDOW_OBJECT *>(child->next))
        if (child->status & OBJS_SELECTED) ++count;
    return count;
}

// The pointer image a list shows while dragged is over it.
EVENT_TYPE ListDragImage(UI_WINDOW_OBJECT &list, UI_WINDOW_OBJECT *dragged, bool copy)
{
    const EVENT_TYPE single = copy ? POINTER_DRAG_COPY : POINTER_DRAG_MOVE;
    if (!dragged) return POINTER_NO_DROP;
    if (!(list.advancedFlags & OBJA_DROP_TARGET))
        // A list that takes no drops still lets its own items be dragged about in it.
        return dragged == &list || dragged->parent == &list ? single : POINTER_NO_DROP;

    const bool draggedList = dragged->IsKindOf(ID_LIST) != 0;
    const int selected = draggedList ? SelectedChildren(dragged) : 0;
    if (draggedList && selected > 1) return copy ? POINTER_DRAG_COPY_MANY : POINTER_DRAG_MOVE_MANY;
    if ((draggedList && selected == 1) || copy || (dragged->parent && dragged->parent->IsKindOf(ID_LIST)))
        return single;
    return POINTER_NO_DROP;
}

} // namespace

EVENT_TYPE UIW_WINDOW::DragOver(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (IsKindOf(ID_LIST))
    {
        const EVENT_TYPE image = ListDragImage(*this, DragObject(), ccode == SYS_DRAG_COPY);
        if (inputManager) inputManager->SendToDevice(DEV_MOUSE, image);
        return ccode;
    }
    const UI_POINT p = event.detail.point;
    if (UI_WINDOW_OBJECT *under = FirstFrom(
            first, Forwards, [&p](const UI_WINDOW_OBJECT *child) { return Contains(child->region, p); }))
        return under->HandleEvent(event);
    return UI_WINDOW_OBJECT::HandleEvent(event);
}
