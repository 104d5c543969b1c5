// The window's event handling: the dispatch of every code the window handles itself, the
// hand-over to a minimized window's icon, forwarding to the current child, and the life
// cycle of the window with its members. The routing of the mouse and the keys is in
// window_route.cpp, the drawing states in window_draw.cpp, the scroll requests in
// window_scroll.cpp.
//
// Sections:
//   HandleEvent    the dispatch, the icon of a minimized window, forwarding (the states
//                  and the child-window commands are in window_state.cpp)
//   Set-up         SetUp and the states a loaded window carries
//   Placement      Attach (SYS_ATTACH, SYS_RELAYOUT), DefineArea
//   Other codes    NewScreen, Repaint, Scroll
#include "kernel/window/window.hpp"

#include "kernel/window/border_width.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <iterator>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

namespace
{

// The codes a minimized window still handles itself while its icon stands for it; the
// icon gets every other event.
constexpr EVENT_TYPE KEPT_WHILE_MINIMIZED[] = {
    SYS_NEW_SCREEN, SYS_RELAYOUT, SYS_RESTORE,  SYS_DEFINE_AREA, SYS_DETACH,   SYS_ATTACH,
    SYS_SETUP,      SYS_MENU_KEY, SYS_MAXIMIZE, SYS_MINIMIZE,    DEV_KEYBOARD, ACT_MOVE,
};

bool KeptWhileMinimized(EVENT_TYPE ccode)
{
    return std::find(std::begin(KEPT_WHILE_MINIMIZED), std::end(KEPT_WHILE_MINIMIZED), ccode) !=
           std::end(KEPT_WHILE_MINIMIZED);
}

} // namespace

EVENT_TYPE UIW_WINDOW::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW, true);
    if ((status & OBJS_MINIMIZED) && minimizeIcon && !KeptWhileMinimized(ccode))
        return minimizeIcon->HandleEvent(event);

    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event, ccode);
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return Attach(event, ccode);
    case SYS_DETACH:
        UI_WINDOW_OBJECT::HandleEvent(event);
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            Object(node)->HandleEvent(event);
        HideChildren();
        return ccode;
    case SYS_DEFINE_AREA:
        return DefineArea(event, ccode);
    case SYS_NEW_SCREEN:
        return NewScreen(event, ccode);
    case SYS_REPAINT:
        return Repaint(event, ccode);

    case SYS_SHOW_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
    case SYS_LOSE_CURRENT:
        return ShowState(event, ccode);

    case SYS_UPDATE_SCROLL_RANGES:
    case SYS_SHOW_CURRENT_COLUMN:
    case SYS_SHOW_CURRENT_ROW:
    case SYS_SCROLL_HORIZONTAL:
    case SYS_SCROLL_VERTICAL:
        return Scroll(event, ccode);

    case DEV_MOUSE:
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_ALT_PRESS_BEGIN:
    case ACT_ALT_PRESS_CONTINUE:
    case ACT_ALT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        return RouteMouse(event, ccode);

    case ACT_PREVIOUS:
    case ACT_NEXT:
        return MoveFocus(event, ccode);
    case ACT_TOP:
    case ACT_BOTTOM:
        return MoveToEnd(event, ccode);
    case ACT_ACTIVATE:
        return Activate(event, ccode);
    case SYS_MENU_KEY:
    case ACT_CANCEL:
        return MenuKey(event, ccode);
    case ACT_HELP:
        return Help(event, ccode);
    case DEV_KEYBOARD:
        return RawKey(event, ccode);

    case SYS_DRAG_MOVE:
    case SYS_DRAG_COPY:
    case SYS_DRAG_EITHER:
        return DragOver(event, ccode);
    case SYS_DROP_MOVE:
    case SYS_DROP_COPY:
    case SYS_DROP_EITHER:
    case SYS_SET_REGION:
        return UI_WINDOW_OBJECT::HandleEvent(event);

    case SYS_MINIMIZE:
    case SYS_MAXIMIZE:
    case SYS_RESTORE:
    case ACT_MOVE:
    case ACT_SIZE:
        return ChangeState(event, ccode);
    case SYS_CHILD_MINIMIZE:
    case SYS_CHILD_MAXIMIZE:
    case SYS_CHILD_RESTORE:
    case ACT_CHILD_MOVE:
    case ACT_CHILD_SIZE:
        return ChildCommand(event, ccode);
    case SYS_CHILD_CLOSE:
        return CloseChild(ccode);
    case ACT_NEXT_CHILD:
        return NextChild(ccode);

    case SYS_ADD_OBJECT:
        AddObject(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
        return ccode;
    case SYS_REMOVE_OBJECT:
        RemoveObject(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
        return ccode;
    default:
        return Forward(event, ccode);
    }
}

EVENT_TYPE UIW_WINDOW::Forward(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_MINIMIZED) return SYS_NONE;
    // Commands of 10000 and above belong to the front child window of a container.
    UI_WINDOW_OBJECT *target = IsContainer(this) && ccode >= 10000 ? Object(last) : CurrentObject();
    return target ? target->HandleEvent(event) : SYS_NONE;
}

void UIW_WINDOW::SendQuietly(const UI_EVENT &event)
{
    const bool wasInCallback = (status & OBJS_IN_CALLBACK) != 0;
    status |= OBJS_IN_CALLBACK;
    HandleEvent(event);
    if (!wasInCallback) status &= ~OBJS_IN_CALLBACK;
}

// ---------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::SetUp(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const std::uint16_t before = status;
    UI_WINDOW_OBJECT::HandleEvent(event);
    const UI_WINDOW_OBJECT *minimizeButton = SupportWithNumber(supportList, NUMID_MINIMIZE);
    const UI_WINDOW_OBJECT *maximizeButton = SupportWithNumber(supportList, NUMID_MAXIMIZE);

    // A window loaded minimized or maximized applies that state again, without drawing,
    // so that its buttons and icon follow.
    if (!parent && (status & OBJS_MINIMIZED) && !ButtonShows(minimizeButton, OBJS_MINIMIZED))
    {
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            if (Object(node)->IsKindOf(ID_ICON))
            {
                minimizeIcon = Object(node);
                break;
            }
        status &= ~OBJS_MINIMIZED;
        SendQuietly(PayloadEvent(SYS_MINIMIZE, this));
    }
    else if (!parent && (status & OBJS_MAXIMIZED) && !ButtonShows(maximizeButton, OBJS_MAXIMIZED))
    {
        status &= ~OBJS_MAXIMIZED;
        SendQuietly(PayloadEvent(SYS_MAXIMIZE, this));
    }
    else if ((status & OBJS_CONVERTED) && status != before && (status & (OBJS_MINIMIZED | OBJS_MAXIMIZED)) &&
             display)
    {
        // The region to return to was kept in cells while the display changed.
        restoreRegion.left = static_cast<std::int16_t>(restoreRegion.left * display->cellWidth);
        restoreRegion.right = static_cast<std::int16_t>(restoreRegion.right * display->cellWidth);
        restoreRegion.top = static_cast<std::int16_t>(restoreRegion.top * display->cellHeight);
        restoreRegion.bottom = static_cast<std::int16_t>(restoreRegion.bottom * display->cellHeight);
    }

    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        Object(node)->HandleEvent(event);

    // The child marked current stays so; without one the first selectable child
    // becomes current.
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        if ((child->status & OBJS_CURRENT) || (!current && Selectable(child)))
        {
            UI_WINDOW_OBJECT *old = CurrentObject();
            if (old && old != child) old->status &= ~OBJS_CURRENT;
            if ((windowFlags & (WINF_AUTO_SELECT | WINF_MULTI_SELECT)) == WINF_AUTO_SELECT)
            {
                if (old && old != child) old->status &= ~OBJS_SELECTED;
                child->status |= OBJS_SELECTED;
            }
            current = child;
        }
        else
            child->status &= ~OBJS_CURRENT;
        child->HandleEvent(event);
    }
    // A window without a selectable child gives the focus to its tool bar or menu.
    if (!current && Selectable(this))
    {
        for (UI_LIST_NODE *node = supportList.last; node; node = node->previous)
        {
            if (Object(node)->IsKindOf(ID_TOOL_BAR) || Object(node)->IsKindOf(ID_PULL_DOWN_MENU))
            {
                current = node;
                break;
            }
        }
    }
    if (display) verticalScroll.delta = horizontalScroll.delta = display->cellHeight;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

namespace
{

// A window of its own on the screen keeps room for its title and frame buttons.
void KeepMinimumSize(UI_RECT &area, const UI_SCREEN &screen)
{
    const int width = 12 * screen.cellWidth;
    const int height = screen.textMode ? 3 * screen.cellHeight : screen.cellHeight + 2 * BorderWidth(screen);
    if (area.Width() < width) area.right = static_cast<std::int16_t>(area.left + width - 1);
    if (area.Height() < height) area.bottom = static_cast<std::int16_t>(area.top + height - 1);
}

} // namespace

bool UIW_WINDOW::HasBorder() const
{
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        if (Object(node)->IsKindOf(ID_BORDER)) return true;
    return false;
}

EVENT_TYPE UIW_WINDOW::Attach(const UI_EVENT &event, EVENT_TYPE ccode)
{
    clientRects.DeleteAll();
    if (status & OBJS_MINIMIZED) return AttachMinimized(event, ccode);

    if (display && (!parent || IsChildWindow(this))) KeepMinimumSize(relativeRegion, *display);
    if (display && !parent && (status & OBJS_MAXIMIZED))
    {
        // On the text display the shadow of a bordered window falls off the screen.
        const int extra = display->textMode && HasBorder() ? 1 : 0;
        relativeRegion = {0, 0, static_cast<std::int16_t>(display->columns - 1 + extra),
                          static_cast<std::int16_t>(display->lines - 1 + extra)};
    }
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (parent && IsChildWindow(this) && (status & OBJS_MAXIMIZED))
    {
        region = clipRegion;
        if (!ButtonShows(SupportWithNumber(supportList, NUMID_MAXIMIZE), OBJS_MAXIMIZED))
        {
            status &= ~OBJS_MAXIMIZED;
            HandleEvent(PayloadEvent(SYS_MAXIMIZE, this));
        }
    }
    LayOutObjects(event);
    if (!(windowFlags & WINF_NO_AUTO_SCROLL))
    {
        UI_EVENT ranges(SYS_UPDATE_SCROLL_RANGES, 0);
        HandleScroll(ranges);
    }
    return ccode;
}

EVENT_TYPE UIW_WINDOW::DefineArea(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if ((status & OBJS_MINIMIZED) && minimizeIcon)
    {
        // The icon stands for the window on the screen.
        minimizeIcon->clipRegion = parent || !display
                                       ? clipRegion
                                       : UI_RECT{0, 0, static_cast<std::int16_t>(display->columns - 1),
                                                 static_cast<std::int16_t>(display->lines - 1)};
        const EVENT_TYPE answer = minimizeIcon->HandleEvent(event);
        region = minimizeIcon->region;
        relativeRegion = minimizeIcon->relativeRegion;
        return answer;
    }
    if ((status & OBJS_MINIMIZED) || !display) return UI_WINDOW_OBJECT::HandleEvent(event);

    UI_RECT area = region;
    const bool text = display->textMode != 0;
    if (parent)
    {
        UI_RECT clip = clipRegion;
        // The shadow column and line of a window on the text display lie just outside
        // what its parent lets it draw in.
        if (text)
        {
            ++clip.right;
            ++clip.bottom;
        }
        area = Intersection(area, clip);
    }
    if (text && HasBorder() && !(status & OBJS_MAXIMIZED))
    {
        --area.right;
        --area.bottom;
    }
    display->AssignScreenArea(screenId, area.left, area.top, area.right, area.bottom);
    if (IsContainer(this))
        for (UI_LIST_NODE *node = first; node; node = node->next)
            if (IsChildWindow(Object(node))) Object(node)->HandleEvent(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Other codes
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::NewScreen(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (display && !display->textMode && (status & OBJS_CONVERTED))
    {
        // Kept in cells until the next set-up converts it for the new display.
        const int cellWidth = std::max<int>(1, display->cellWidth);
        const int cellHeight = std::max<int>(1, display->cellHeight);
        restoreRegion = {static_cast<std::int16_t>(restoreRegion.left / cellWidth),
                         static_cast<std::int16_t>(restoreRegion.top / cellHeight),
                         static_cast<std::int16_t>(restoreRegion.right / cellWidth),
                         static_cast<std::int16_t>(restoreRegion.bottom / cellHeight)};
    }
    const bool minimized = (status & OBJS_MINIMIZED) != 0;
    if (minimized && minimizeIcon) minimizeIcon->HandleEvent(event);
    UI_WINDOW_OBJECT::HandleEvent(event);
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        if (!minimized || Object(node) != minimizeIcon) Object(node)->HandleEvent(event);
    for (UI_LIST_NODE *node = first; node; node = node->next)
        Object(node)->HandleEvent(event);
    return ccode;
}

EVENT_TYPE UIW_WINDOW::Repaint(const UI_EVENT &event, EVENT_TYPE)
{
    // A scroll bar's repaint is a redraw only: its window lays it out.
    if (screenId != 0 && !IsKindOf(ID_SCROLL_BAR))
    {
        if ((flags & OBJF_FULL_REGION) && parent)
            parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        else
            HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    }
    return UI_WINDOW_OBJECT::HandleEvent(event);
}

EVENT_TYPE UIW_WINDOW::Scroll(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UI_EVENT copy = event;
    copy.eventType = ccode;
    if (ccode != SYS_UPDATE_SCROLL_RANGES) return HandleScroll(copy);
    HandleScroll(copy);
    for (UI_WINDOW_OBJECT *bar : {verticalScrollBar, horizontalScrollBar})
        if (bar) bar->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    return ccode;
}
