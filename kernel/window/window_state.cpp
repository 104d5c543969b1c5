// The states of a window: minimized to its icon, maximized over the screen or its
// parent, restored; moving and sizing on request; and the commands a container of child
// windows carries out for its front child window. The frame buttons, the title, the
// border, the system menu and the icon ask for these by events to the window.
//
// Sections:
//   Dispatch       which object a state request is meant for
//   States         Minimize, Maximize, Restore and the icons' places
//   Showing        ShowChange, PassFocus, AttachMinimized
//   Move and size  MoveSize
//   Child windows  ChildCommand, CloseChild, NextChild
#include "kernel/window/window.hpp"

#include "controls/icon.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <climits>
#include <vector>

using namespace window_members;

namespace
{

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

UI_RECT WholeScreen(const UI_SCREEN &screen)
{
    return {0, 0, Word(screen.columns - 1), Word(screen.lines - 1)};
}

UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Moves a window's place back inside the screen, keeping its size (an edited window's
// is what it is stored with): a window larger than the screen keeps it, from the
// screen's top left corner. outside: what the window draws beyond its place on each
// side. Whether the place moved.
bool KeepInside(UI_RECT &place, const UI_SCREEN &screen, const UI_RECT &outside)
{
    const int width = place.Width(), height = place.Height();
    const int left = std::max<int>(outside.left, std::min<int>(place.left, screen.columns - width - outside.right));
    const int top = std::max<int>(outside.top, std::min<int>(place.top, screen.lines - height - outside.bottom));
    if (left == place.left && top == place.top) return false;
    place = {Word(left), Word(top), Word(left + width - 1), Word(top + height - 1)};
    return true;
}

// Sets or clears a state bit of the window and of the frame button that shows it.
void Mirror(UI_WINDOW_OBJECT &window, UI_WINDOW_OBJECT *button, std::uint16_t bit, bool on)
{
    for (UI_WINDOW_OBJECT *object : {&window, button})
    {
        if (!object) continue;
        if (on)
            object->status |= bit;
        else
            object->status &= ~bit;
    }
}

// The desktop's windows from the back-most to the front.
std::vector<UI_WINDOW_OBJECT *> DesktopBackToFront()
{
    std::vector<UI_WINDOW_OBJECT *> windows;
    if (!UI_WINDOW_OBJECT::windowManager) return windows;
    for (UI_LIST_NODE *node = UI_WINDOW_OBJECT::windowManager->FrontWindow(); node; node = node->next)
        windows.push_back(Object(node));
    std::reverse(windows.begin(), windows.end());
    return windows;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::ChangeState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // A request posted for another object (a child window's frame button) passes down.
    if (event.eventType != DEV_KEYBOARD && event.hardwareCode == 0 && event.detail.payload != this)
    {
        UI_WINDOW_OBJECT *child = CurrentObject();
        if (!child) return SYS_NONE;
        const EVENT_TYPE answer = child->HandleEvent(event);
        return ccode == ACT_MOVE || ccode == ACT_SIZE ? ccode : answer;
    }
    switch (ccode)
    {
    case SYS_MINIMIZE:
        return Minimize();
    case SYS_MAXIMIZE:
        return Maximize();
    case SYS_RESTORE:
        return Restore();
    default:
        return MoveSize(event, ccode);
    }
}

// ---------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::Minimize()
{
    UI_WINDOW_OBJECT *button = SupportWithNumber(supportList, NUMID_MINIMIZE);
    if (!button || (status & OBJS_MINIMIZED)) return SYS_MINIMIZE;
    const UI_RECT before = region;

    const bool wasMaximized = (status & OBJS_MAXIMIZED) != 0;
    Mirror(*this, button, OBJS_MINIMIZED, true);
    if (!wasMaximized) restoreRegion = relativeRegion;
    Mirror(*this, SupportWithNumber(supportList, NUMID_MAXIMIZE), OBJS_MAXIMIZED, false);

    auto *title = static_cast<const TRV_ICHAR *>(Query(QUERY_GET_TEXT, nullptr, 0));
    if (!minimizeIcon)
    {
        auto *icon = new UIW_ICON(0, 0, nullptr, title, ICF_MINIMIZE_ICON, OBJF_NON_SELECTABLE | OBJF_CENTER);
        minimizeIcon = icon;
        AddObject(icon);
    }
    else
        minimizeIcon->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(title), 0);
    if (minimizeIcon->screenId == 0) minimizeIcon->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    // Also an icon on the screen takes its size again: the title it was just given is
    // part of its height on the graphics display, and its place below is found for it.
    minimizeIcon->HandleEvent(UI_EVENT(SYS_ATTACH, 0));

    // The place the icon kept from an earlier minimize, unless another window's icon has
    // taken it since: the icon would lie on that one.
    const std::vector<const UI_WINDOW_OBJECT *> others = OtherIcons();
    const bool placeTaken =
        std::any_of(others.begin(), others.end(), [this](const UI_WINDOW_OBJECT *other)
                    { return Overlap(other->relativeRegion, minimizeIcon->relativeRegion); });
    if (!(minimizeIcon->status & OBJS_MINIMIZED) || placeTaken)
    {
        minimizeIcon->status |= OBJS_MINIMIZED;
        relativeRegion = IconPlace(*minimizeIcon);
        minimizeIcon->relativeRegion = relativeRegion;
    }
    else
        relativeRegion = minimizeIcon->relativeRegion;

    if (screenId != 0) ShowChange(before);
    return SYS_MINIMIZE;
}

std::vector<const UI_WINDOW_OBJECT *> UIW_WINDOW::OtherIcons(bool behindOnly) const
{
    std::vector<const UI_WINDOW_OBJECT *> others;
    if (parent)
    {
        for (const UI_LIST_NODE *node = previous; node; node = node->previous)
            others.push_back(static_cast<const UI_WINDOW_OBJECT *>(node));
    }
    else
    {
        for (UI_WINDOW_OBJECT *window : DesktopBackToFront())
        {
            if (behindOnly && window == this) break;
            others.push_back(window);
        }
    }
    std::erase_if(others, [this](const UI_WINDOW_OBJECT *other)
                  { return other == this || !(other->status & OBJS_MINIMIZED); });
    return others;
}

UI_RECT UIW_WINDOW::IconPlace(const UI_WINDOW_OBJECT &icon, bool behindOnly) const
{
    UI_RECT area = display ? WholeScreen(*display) : UI_RECT{0, 0, 0, 0};
    if (parent) parent->Query(QUERY_GET_CLIENT_REGION, &area, 0);
    const int w = icon.relativeRegion.Width() - 1;
    const int h = icon.relativeRegion.Height() - 1;
    const int c = display ? display->cellWidth : 1;
    const std::vector<const UI_WINDOW_OBJECT *> others = OtherIcons(behindOnly);

    int left = c;
    int top = area.Height() - c - h;
    for (bool moved = true; moved && top >= SHRT_MIN;)
    {
        moved = false;
        for (const UI_WINDOW_OBJECT *other : others)
        {
            const UI_RECT place = {Word(left), Word(top), Word(left + w), Word(top + h)};
            if (!Overlap(other->relativeRegion, place)) continue;
            left = other->relativeRegion.right + 2 * c;
            if (left + w > area.Width() - 1)
            {
                top -= c + h;
                left = c;
            }
            moved = true;
            break;
        }
    }
    return {Word(left), Word(top), Word(left + w), Word(top + h)};
}

void UIW_WINDOW::KeepOnScreen()
{
    if (parent || !display) return;
    // The place an icon keeps for the next minimize was found on the old screen, maybe
    // below the new one's bottom: the next minimize lines it up again.
    if (minimizeIcon && !(status & OBJS_MINIMIZED)) minimizeIcon->status &= ~OBJS_MINIMIZED;
    if (status & (OBJS_MAXIMIZED | OBJS_MINIMIZED))
    {
        // The place to restore to keeps to the new screen as a window shown there does,
        // with what the window draws round it once restored.
        const std::uint16_t state = status;
        status &= ~(OBJS_MAXIMIZED | OBJS_MINIMIZED);
        const UI_RECT restoredOutside = FrameOutside();
        status = state;
        KeepInside(restoreRegion, *display, restoredOutside);
        if (!(status & OBJS_MINIMIZED) || !minimizeIcon) return;
        relativeRegion = IconPlace(*minimizeIcon, true);
        minimizeIcon->relativeRegion = relativeRegion;
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        return;
    }
    if (KeepInside(relativeRegion, *display, FrameOutside())) HandleEvent(UI_EVENT(SYS_ATTACH, 0));
}

EVENT_TYPE UIW_WINDOW::Maximize()
{
    UI_WINDOW_OBJECT *button = SupportWithNumber(supportList, NUMID_MAXIMIZE);
    if (!button || (status & OBJS_MAXIMIZED)) return SYS_MAXIMIZE;
    const UI_RECT before = region;

    const bool wasMinimized = (status & OBJS_MINIMIZED) != 0;
    Mirror(*this, button, OBJS_MAXIMIZED, true);
    if (!wasMinimized) restoreRegion = relativeRegion;
    Mirror(*this, SupportWithNumber(supportList, NUMID_MINIMIZE), OBJS_MINIMIZED, false);

    if (parent)
        relativeRegion = {0, 0, Word(parent->relativeRegion.Width() - 1),
                          Word(parent->relativeRegion.Height() - 1)};
    else if (display)
    {
        // On the text display the shadow of a bordered window falls off the screen.
        const int extra = display->textMode && HasBorder() ? 1 : 0;
        relativeRegion = {0, 0, Word(display->columns - 1 + extra), Word(display->lines - 1 + extra)};
    }
    if (screenId != 0) ShowChange(before);
    return SYS_MAXIMIZE;
}

EVENT_TYPE UIW_WINDOW::Restore()
{
    if (!(status & (OBJS_MINIMIZED | OBJS_MAXIMIZED))) return SYS_RESTORE;
    const UI_RECT before = region;
    relativeRegion = restoreRegion;
    Mirror(*this, SupportWithNumber(supportList, NUMID_MINIMIZE), OBJS_MINIMIZED, false);
    Mirror(*this, SupportWithNumber(supportList, NUMID_MAXIMIZE), OBJS_MAXIMIZED, false);
    if (screenId != 0) ShowChange(before);
    return SYS_RESTORE;
}

// ---------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------

void UIW_WINDOW::ShowChange(const UI_RECT &before)
{
    // A state re-applied during set-up is drawn with the window.
    if (status & OBJS_IN_CALLBACK) return;
    const bool minimized = (status & OBJS_MINIMIZED) != 0;

    HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    if (inputManager)
    {
        inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
        inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    }

    // A window behind that is drawn again draws its objects whole, past the area left,
    // and over the shadow of a window in front of it: that window is drawn again too.
    if (!parent && display)
        RedrawDesktop(before, true);
    else if (parent)
    {
        if (IsChildWindow(this)) parent->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        parent->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, Union(before, region)));
    }
    if (!minimized) return;
    PassFocus();
    if (!parent && windowManager)
        windowManager->PutBehindOpenWindows(this);
    else if (auto *container = dynamic_cast<UIW_WINDOW *>(parent); container && IsContainer(container))
        container->PutBehindOpenChildren(this);
}

void UIW_WINDOW::PutBehindOpenChildren(UI_WINDOW_OBJECT *child)
{
    UI_LIST_NODE *open = nullptr; // the back child window that is not minimized
    for (UI_LIST_NODE *node = first; node && !open; node = node->next)
        if (node != child && IsChildWindow(Object(node)) && !(Object(node)->status & OBJS_MINIMIZED)) open = node;
    if (!open || PositionOf(open) > PositionOf(child)) return;
    Unlink(child);
    InsertBefore(open, child);
    if (screenId == 0) return;
    HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    HandleEvent(UI_EVENT(ActiveStateCode(), 0, child->region));
}

void UIW_WINDOW::PassFocus()
{
    const bool backwards = parent && IsChildWindow(parent);
    for (UI_LIST_NODE *node = this; node; node = backwards ? node->previous : node->next)
    {
        UI_WINDOW_OBJECT *window = Object(node);
        if (!Selectable(window) || (window->status & OBJS_MINIMIZED)) continue;
        const UI_EVENT add = PayloadEvent(SYS_ADD_OBJECT, window);
        if (parent)
            parent->HandleEvent(add);
        else if (windowManager)
            windowManager->HandleEvent(add);
        return;
    }
}

EVENT_TYPE UIW_WINDOW::AttachMinimized(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (parent && (!minimizeIcon || minimizeIcon->screenId == 0) &&
        !ButtonShows(SupportWithNumber(supportList, NUMID_MINIMIZE), OBJS_MINIMIZED))
    {
        // A child window loaded minimized takes its icon and place again.
        status &= ~OBJS_MINIMIZED;
        HandleEvent(PayloadEvent(SYS_MINIMIZE, this));
        if (!(status & OBJS_MINIMIZED)) return HandleEvent(event);
    }
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (minimizeIcon)
    {
        if (parent)
        {
            minimizeIcon->clipRegion = clipRegion;
            minimizeIcon->relativeRegion = relativeRegion;
        }
        else if (display)
            minimizeIcon->clipRegion = WholeScreen(*display);
        minimizeIcon->HandleEvent(event);
    }
    // The members are placed out of sight while the icon stands for the window.
    LayOutObjects(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Move and size
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::MoveSize(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (ccode == ACT_MOVE && ((status & OBJS_MAXIMIZED) || (advancedFlags & OBJA_NO_MOVE))) return ccode;
    if (ccode == ACT_SIZE &&
        ((advancedFlags & OBJA_NO_SIZE) ||
         (status & (OBJS_MAXIMIZED | OBJS_MINIMIZED)) == (OBJS_MAXIMIZED | OBJS_MINIMIZED)))
        return ccode;

    UI_EVENT track = event;
    if (track.eventType != ccode)
    {
        track.eventType = ccode;
        track.hardwareCode = 0;
    }
    TrackMoveSize(track);
    if (parent && IsChildWindow(parent)) parent->HandleEvent(UI_EVENT(SYS_UPDATE_SCROLL_RANGES, 0));
    if ((status & OBJS_EDIT_MODE) && inputManager)
    {
        UI_EVENT select(TWB_EVENT_SELECT_OBJECT, static_cast<std::uint16_t>(objectId));
        select.detail.payload = this;
        inputManager->PostEvent(select, POST_AT_BACK);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Child windows
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::ChildCommand(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UI_EVENT command = event;
    command.hardwareCode = 0;
    command.eventType = ccode < 0 ? ccode + 500 : ccode - 500;
    if (IsContainer(this))
    {
        if (UI_WINDOW_OBJECT *front = Object(last))
        {
            command.detail.payload = front;
            front->HandleEvent(command);
        }
        return ccode;
    }
    if (parent && IsChildWindow(this))
    {
        command.detail.payload = this;
        HandleEvent(command);
        return ccode;
    }
    return SYS_NONE;
}

EVENT_TYPE UIW_WINDOW::CloseChild(EVENT_TYPE ccode)
{
    if (parent || !last || !IsChildWindow(Object(last))) return ccode;
    UI_WINDOW_OBJECT *child = IsChildWindow(this) ? Object(last) : CurrentObject();
    // Only a child window goes, and only one the user may close: the current object of a
    // plain window may as well be its pull-down menu or a field.
    if (!child || !IsChildWindow(child) || (child->advancedFlags & OBJA_NO_CLOSE)) return ccode;

    RemoveObject(child);
    // An icon that a press brought forward does not keep the focus from an open child
    // window behind it: the open one comes to the front.
    if (last && (Object(last)->status & OBJS_MINIMIZED))
        for (UI_LIST_NODE *node = last->previous; node; node = node->previous)
        {
            UI_WINDOW_OBJECT *open = Object(node);
            if (!IsChildWindow(open) || (open->status & OBJS_MINIMIZED) || !Selectable(open)) continue;
            AddObject(open);
            break;
        }
    if (IsChildWindow(child)) HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    HandleEvent(UI_EVENT(ActiveStateCode(), 0, child->region));
    if (!(child->advancedFlags & OBJA_NO_DELETE)) delete child;
    return ccode;
}

EVENT_TYPE UIW_WINDOW::NextChild(EVENT_TYPE ccode)
{
    if (!IsContainer(this) || !first || first == last) return ccode;
    // Minimized child windows come after the others: the back child that is not
    // minimized, the back icon only when every other child is one.
    UI_LIST_NODE *back = first;
    for (UI_LIST_NODE *node = first; node != last; node = node->next)
        if (!(Object(node)->status & OBJS_MINIMIZED))
        {
            back = node;
            break;
        }
    AddObject(Object(back));
    return ccode;
}
