// The desktop's event handling: the dispatch on the code its event map gives, and the
// handling of each kind of code.
//
// Sections:
//   HandleEvent     the dispatch
//   Quit and help   QuitRequest, Help
//   The mouse       Pointer (moves and presses), DragDrop
//   Window keys     WindowCommand, NextWindow, CloseTemporary, MenuKey
//   The screen      Repaint, Stagger, NewScreen
//   Requests        Request
#include "kernel/window/desktop.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/window_members.hpp"

#include <new>

using namespace window_members;

namespace
{

bool Temporary(const UI_WINDOW_OBJECT *window)
{
    return (window->advancedFlags & OBJA_TEMPORARY) != 0;
}

bool Modal(const UI_WINDOW_OBJECT *window)
{
    return window && (window->advancedFlags & OBJA_MODAL);
}

bool NonSelectable(const UI_WINDOW_OBJECT *window)
{
    return (window->flags & OBJF_NON_SELECTABLE) != 0;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_MANAGER, true);
    if (!first)
    {
        if (ccode == ACT_QUIT) return ACT_QUIT;
        if (ccode != ACT_QUIT_REQUEST && ccode != SYS_ADD_OBJECT) return SYS_DESKTOP_EMPTY;
    }

    switch (ccode)
    {
    case ACT_QUIT:
        return ACT_QUIT;
    case ACT_QUIT_REQUEST:
        return QuitRequest(ccode);
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
        return Pointer(event, ccode);
    case ACT_HELP:
        return Help(event, ccode);
    case ACT_MOVE:
    case ACT_SIZE:
    case SYS_RESTORE:
    case SYS_MAXIMIZE:
    case SYS_MINIMIZE:
    case SYS_CLOSE:
        return WindowCommand(event, ccode);
    case ACT_NEXT_WINDOW:
        return NextWindow(ccode);
    case ACT_DRAG_MOVE:
    case ACT_DROP_MOVE:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        return DragDrop(event, ccode);
    case SYS_CLOSE_TEMPORARY:
        return CloseTemporary(event, ccode);
    case SYS_MENU_KEY:
        return MenuKey(event, ccode);
    case SYS_REPAINT:
        return Repaint(ccode);
    case SYS_STAGGER_WINDOWS:
        return Stagger(ccode);
    case SYS_NEW_SCREEN:
        return NewScreen(event, ccode);
    case SYS_OPEN_REQUEST:
    case SYS_DATA_REQUEST:
        return Request(event, ccode);
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        return UIW_WINDOW::HandleEvent(event);
    default:
        return Front()->HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Quit and help
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::QuitRequest(EVENT_TYPE ccode)
{
    if (Modal(Front())) return ccode;
    if (exitFunction && exitFunction(display, inputManager, this) != ACT_QUIT) return ccode;
    return ACT_QUIT;
}

EVENT_TYPE UI_DESKTOP::Help(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // F1 is the front window's (its current object's topic); Alt+F1 is the index.
    if (TranslateEvent(event, ID_WINDOW_OBJECT, true) == ACT_HELP)
    {
        UI_EVENT help = event;
        help.eventType = ACT_HELP;
        return Front()->HandleEvent(help);
    }
    if (helpSystem) helpSystem->ShowHelp(this, 0);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// The mouse
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::Pointer(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const UI_POINT &point = event.detail.point;
    const bool press = ccode == ACT_PRESS_BEGIN;
    if (press && Contains(Front()->region, point)) return Front()->HandleEvent(event);

    UI_LIST_NODE *following = nullptr;
    for (UI_LIST_NODE *node = first; node; node = following)
    {
        // Taken first: bringing the window forward relinks it.
        following = node->next;
        UI_WINDOW_OBJECT *window = Object(node);
        const bool inside = Contains(window->region, point);
        if (Modal(window) && (!inside || NonSelectable(window)))
        {
            if (press) SpeakerTone();
            break;
        }
        if (NonSelectable(window) || !inside) continue;
        if (press && window != Front())
        {
            UI_WINDOW_OBJECT *front = Front();
            if (!(window->status & OBJS_MINIMIZED) && Temporary(front) && front->next == window)
            {
                // A press on the part of the window that owns the open pop-up leaves the
                // pop-up open.
                UI_WINDOW_OBJECT *owner = front->parent;
                while (owner && owner != window && Contains(owner->region, point))
                    owner = owner->parent;
                if (owner == window) return window->HandleEvent(event);
            }
            AddObject(window);
        }
        const EVENT_TYPE answer = window->HandleEvent(event);
        if (answer != SYS_NONE) return answer;
    }

    if (press)
        while (Front() && Temporary(Front()) && !(Front()->advancedFlags & OBJA_NO_CLOSE))
            HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
    if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    return SYS_NONE;
}

EVENT_TYPE UI_DESKTOP::DragDrop(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!dragObject) return Front()->HandleEvent(event);

    const UI_POINT &point = event.detail.point;
    const bool drop = ccode == ACT_DROP_MOVE || ccode == ACT_DROP_COPY;
    UI_WINDOW_OBJECT *source = Front();
    UI_WINDOW_OBJECT *target = nullptr;
    for (UI_LIST_NODE *node = first; node && !target; node = node->next)
        if (Contains(Object(node)->region, point)) target = Object(node);

    EVENT_TYPE answer = SYS_NONE;
    if (target && (!Modal(source) || target == source))
    {
        if (target != source && drop &&
            (!inputManager || inputManager->SendToDevice(DEV_MOUSE, DEV_QUERY) != POINTER_NO_DROP))
            AddObject(target);
        answer = target->HandleEvent(event);
    }
    else if (target && inputManager)
        inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_NO_DROP);

    if (drop)
    {
        dragObject = nullptr;
        // The window the drag started in takes the moved object out.
        if (ccode == ACT_DROP_MOVE && source != target && OnDesktop(source)) source->HandleEvent(event);
        UI_EVENT move = event;
        move.eventType = ACT_POINTER_MOVE;
        if (first) HandleEvent(move);
    }
    else if (!target && inputManager)
        inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_NO_DROP);
    return answer;
}

// ---------------------------------------------------------------------------------------
// Window keys
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::WindowCommand(const UI_EVENT &event, EVENT_TYPE ccode)
{
    DropTemporaryWindows(true);
    UI_WINDOW_OBJECT *front = Front();
    if (!front) return SYS_DESKTOP_EMPTY;
    if (ccode != SYS_CLOSE) return front->HandleEvent(event);

    if (front->screenId == screenId) return QuitRequest(ACT_QUIT_REQUEST);
    // A window that may not be closed stays; it is told, so that it may go its own way
    // (back to its icon, or after a question).
    if (front->advancedFlags & OBJA_NO_CLOSE)
    {
        front->HandleEvent(UI_EVENT(SYS_CLOSE, 0));
        return ccode;
    }
    const bool temporary = Temporary(front);
    DropWindow(front);
    if (!temporary) BringOpenWindowForward();
    if (!first && inputManager) inputManager->PostEvent(UI_EVENT(SYS_DESKTOP_EMPTY, 0), POST_AT_BACK);
    return ccode;
}

EVENT_TYPE UI_DESKTOP::NextWindow(EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *firstNormal = nullptr;
    for (UI_LIST_NODE *node = first; node && !firstNormal; node = node->next)
        if (!Temporary(Object(node))) firstNormal = Object(node);
    // Minimized windows come after the others: the back window that is not minimized,
    // the back icon only when every other window is one.
    UI_WINDOW_OBJECT *back = Object(last);
    for (UI_LIST_NODE *node = last; node && Object(node) != firstNormal; node = node->previous)
        if (!(Object(node)->status & OBJS_MINIMIZED))
        {
            back = Object(node);
            break;
        }
    if (!firstNormal || Modal(firstNormal) || NonSelectable(back) || back == firstNormal) return ccode;
    AddObject(back);
    return ccode;
}

EVENT_TYPE UI_DESKTOP::CloseTemporary(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool fromKey = event.eventType != SYS_CLOSE_TEMPORARY;
    if (!Temporary(Front())) return fromKey ? Front()->HandleEvent(event) : ccode;
    DropWindow(Front());
    if (fromKey && Front() && !Temporary(Front())) Front()->HandleEvent(UI_EVENT(ACT_CANCEL, 0));
    return ccode;
}

EVENT_TYPE UI_DESKTOP::MenuKey(const UI_EVENT &event, EVENT_TYPE ccode)
{
    bool dropped = false;
    while (Front() && Temporary(Front()) && Front()->IsKindOf(ID_POP_UP_MENU) &&
           !(Front()->advancedFlags & OBJA_NO_CLOSE))
    {
        HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        dropped = true;
    }
    if (dropped && Front()) return Front()->HandleEvent(UI_EVENT(ACT_CANCEL, 0));
    if (Front()) return Front()->HandleEvent(event);
    UIW_WINDOW::HandleEvent(event);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::Repaint(EVENT_TYPE ccode)
{
    if (!display) return ccode;
    display->BeginUpdate(SCREEN_ID_DESKTOP, region);
    display->DrawRectangle(SCREEN_ID_DESKTOP, region.left, region.top, region.right, region.bottom,
                           backgroundPalette, 0, true, false, nullptr);
    for (UI_LIST_NODE *node = last; node; node = node->previous)
    {
        UI_WINDOW_OBJECT *window = Object(node);
        window->HandleEvent(
            UI_EVENT(window == Front() ? SYS_SHOW_CURRENT : SYS_SHOW_INACTIVE, 0, window->region));
    }
    display->EndUpdate(SCREEN_ID_DESKTOP);
    return ccode;
}

EVENT_TYPE UI_DESKTOP::Stagger(EVENT_TYPE ccode)
{
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    screen.AssignScreenArea(SCREEN_ID_DESKTOP, 0, 0, Word(screen.columns - 1), Word(screen.lines - 1));
    int x = 0, y = 0;
    for (UI_LIST_NODE *node = last; node; node = node->previous)
    {
        UI_WINDOW_OBJECT *window = Object(node);
        const int width = window->region.right - window->region.left;
        const int height = window->region.bottom - window->region.top;
        if (y + height >= screen.lines - 1) y = 0;
        window->relativeRegion = {Word(x), Word(y), Word(x + width), Word(y + height)};
        window->region = window->relativeRegion;
        window->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        x += 3 * screen.cellWidth;
        y += 3 * screen.cellHeight / 2;
    }
    return Repaint(ccode);
}

EVENT_TYPE UI_DESKTOP::NewScreen(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *remembered = nullptr;
    if (screenId != SCREEN_ID_DESKTOP)
        for (UI_LIST_NODE *node = first; node && !remembered; node = node->next)
            if (Object(node)->screenId == screenId) remembered = Object(node);
    DropTemporaryWindows(false);

    auto *newDisplay = static_cast<UI_SCREEN *>(event.detail.payload);
    if (!newDisplay)
    {
        // The old display is about to go.
        if (inputManager)
            if (UI_INPUT_DEVICE *mouse = inputManager->FirstDevice(DEV_MOUSE))
            {
                inputManager->RemoveDevice(mouse);
                delete mouse;
                mouseRemoved = true;
            }
        status &= ~OBJS_CONVERTED;
        // The window level sends the event on to every window, front first. The desktop
        // keeps its screen id: it names the window that shares it until the new display.
        const std::int32_t ownScreenId = screenId;
        UIW_WINDOW::HandleEvent(event);
        screenId = ownScreenId;
        return ccode;
    }

    display = newDisplay;
    if (mouseRemoved && inputManager)
    {
        if (auto *mouse = new (std::nothrow) UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT))
            inputManager->AddDevice(mouse);
        mouseRemoved = false;
    }
    if (!display->textMode) status |= OBJS_CONVERTED;
    // The desktop covers the new screen, whatever its size.
    relativeRegion = region = {0, 0, Word(display->columns - 1), Word(display->lines - 1)};

    UI_LIST_NODE *back = last;
    first = last = current = nullptr;
    screenId = SCREEN_ID_DESKTOP;
    nextScreenId = SCREEN_ID_DESKTOP;
    while (back)
    {
        UI_LIST_NODE *inFront = back->previous;
        back->previous = back->next = nullptr;
        AddObject(Object(back));
        back = inFront;
    }
    if (remembered) screenId = remembered->screenId;
    KeepWindowsOnScreen();
    if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_REPAINT, 0), POST_AT_BACK);
    return ccode;
}

// A smaller screen would cut windows set up where they were, a larger one leave the
// icons of minimized windows off its bottom: from the back, each window keeps to the new
// screen, and the screen's areas follow the new places. The repaint that follows draws
// them.
void UI_DESKTOP::KeepWindowsOnScreen()
{
    for (UI_LIST_NODE *node = last; node; node = node->previous)
        if (auto *window = dynamic_cast<UIW_WINDOW *>(Object(node))) window->KeepOnScreen();
    UI_SCREEN &screen = *display;
    screen.AssignScreenArea(SCREEN_ID_DESKTOP, 0, 0, Word(screen.columns - 1), Word(screen.lines - 1));
    for (UI_LIST_NODE *node = last; node; node = node->previous)
        Object(node)->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
}

// ---------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_DESKTOP::Request(const UI_EVENT &event, EVENT_TYPE)
{
    const EVENT_TYPE answer = Front()->HandleEvent(event);
    // Nobody took the request: its payload (a new[] 16-bit text) goes with it.
    if (answer == SYS_NONE) delete[] static_cast<TRV_ICHAR *>(event.detail.payload);
    return answer;
}
