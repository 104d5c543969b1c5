// UIW_PULL_DOWN_MENU, display half: the layout of the items in rows across the top of the
// window, the tracking loop of a press (sliding along the bar and into the drop-downs),
// and the keys of a bar that has the focus.
//
// Sections:
//   Helpers
//   HandleEvent
//   Layout
//   Tracking
//   Letters
#include "controls/pulldown_menu.hpp"

#include "foundation/text/char_class.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <new>
#include <vector>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Events of these types belong to the application: they pass through every loop.
constexpr EVENT_TYPE APPLICATION_EVENT_FIRST = 10000;

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

UI_EVENT Retyped(const UI_EVENT &event, EVENT_TYPE type)
{
    UI_EVENT copy = event;
    copy.eventType = type;
    return copy;
}

bool Temporary(const UI_WINDOW_OBJECT *window)
{
    return window && (window->advancedFlags & OBJA_TEMPORARY);
}

// Every open drop-down closes: the desktop's front window goes while it is temporary.
void CloseTemporaries()
{
    UI_WINDOW_MANAGER *desktop = UI_WINDOW_OBJECT::windowManager;
    if (!desktop) return;
    for (UI_WINDOW_OBJECT *front = desktop->FrontWindow(); Temporary(front); front = desktop->FrontWindow())
    {
        desktop->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        if (desktop->FrontWindow() == front) break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_MENU::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_PULL_DOWN_MENU, true);
    switch (ccode)
    {
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return LayOut(event, ccode);
    case ACT_PRESS_BEGIN:
        return Track(event, ccode);
    case ACT_UP:
    case ACT_DOWN:
        if (UI_WINDOW_OBJECT *focus = Object(current)) return focus->HandleEvent(event);
        return ccode;
    case ACT_LEFT:
    case ACT_RIGHT:
        return UIW_WINDOW::HandleEvent(Retyped(event, ccode == ACT_LEFT ? ACT_PREVIOUS : ACT_NEXT));
    case ACT_PREVIOUS:
    case ACT_NEXT:
        return SYS_NONE;
    case DEV_KEYBOARD:
        if (!(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT)) return Letter(event, ccode);
        return UIW_WINDOW::HandleEvent(event);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_MENU::LayOut(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The bar's place: the top free rectangle of its window.
    UI_WINDOW_OBJECT::HandleEvent(event);
    clientRects.DeleteAll();
    if (!display) return ccode;
    const UI_SCREEN &screen = *display;

    int lineHeight = screen.cellHeight;
    int width = 0, rowHeight = 0;
    if (screen.textMode)
    {
        flags &= ~OBJF_BORDER;
        region.bottom = region.top;
        width = region.right - region.left + 1;
        rowHeight = region.bottom - region.top + 1;
    }
    else
    {
        // The frame overlaps the placed region by a pixel on three sides.
        flags |= OBJF_BORDER;
        --region.left;
        ++region.right;
        --region.top;
        lineHeight = screen.cellHeight - screen.spaceAbove - screen.spaceBelow;
        region.bottom = Word(region.top + lineHeight + 1);
        width = region.right - region.left - 1;
        rowHeight = region.bottom - region.top - 1;
    }
    // The bar's own position comes from its window: its relative region keeps W and H.
    relativeRegion.right = Word(width);
    relativeRegion.bottom = Word(rowHeight);

    int x = 0, y = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_RECT &r = Object(node)->relativeRegion;
        const int w = r.right - r.left + 1;
        if (x + w > width)
        {
            x = 0;
            y += rowHeight;
            region.bottom = Word(region.bottom + lineHeight);
        }
        r = {Word(x), Word(y), Word(x + w - 1), Word(y + lineHeight - 1)};
        x += w;
    }

    UI_RECT client = region;
    if (flags & OBJF_BORDER)
        client = {Word(client.left + 1), Word(client.top + 1), Word(client.right - 1),
                  Word(client.bottom - 1)};
    clientRects.InsertBefore(nullptr,
                             new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(screenId), client));

    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_EVENT copy = event;
        Object(node)->HandleEvent(copy);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Tracking
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_MENU::Track(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
    if (Contains(region, event.detail.point)) UIW_WINDOW::HandleEvent(event);
    if (!(RootObject()->status & OBJS_CURRENT) || !inputManager) return ccode;

    UI_WINDOW_OBJECT *const pressed = Object(current);
    UI_DISPLAY_FOLLOWER follower;
    // The commands posted meanwhile (the one a command item's press posts above all) wait
    // for the release.
    std::vector<UI_EVENT> posted;
    for (;;)
    {
        UI_EVENT next;
        if (inputManager->FetchEvent(next, 0) != 0) break;
        // On a new screen the open drop-downs are gone: the pointer's next move opens the
        // one under it again.
        follower.Follow();
        const EVENT_TYPE code = TranslateEvent(next, ID_MENU, true);
        if (next.eventType >= APPLICATION_EVENT_FIRST)
        {
            if (windowManager) windowManager->HandleEvent(next);
        }
        else if (next.eventType == DEV_MOUSE)
            TrackMouse(next);
        else if (next.eventType != DEV_KEYBOARD)
            posted.push_back(next);
        // A key is lost while the button is held.
        if (code == ACT_PRESS_END) break;
    }
    for (auto event = posted.rbegin(); event != posted.rend(); ++event)
        inputManager->PostEvent(*event, POST_AT_FRONT);

    // The press is over: its release was taken here, so the window never saw it. The bar
    // no longer tracks the pointer; left as the window's tracking support object, it
    // would be handed the next press anywhere else in the window (as the object the
    // pointer left) and track that press to its release, which the title's move or a
    // field's marking then waits for in vain.
    if (auto *window = dynamic_cast<UIW_WINDOW *>(parent); window && window->supportList.current == this)
        window->supportList.current = nullptr;

    // A release over a command item reached by sliding runs it; an item with a drop-down
    // leaves it open.
    UI_WINDOW_OBJECT *released = Object(current);
    if (released && !released->Query(QUERY_GET_FIRST, nullptr, 0) && released != pressed)
        released->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    return ccode;
}

void UIW_PULL_DOWN_MENU::TrackMouse(const UI_EVENT &event)
{
    const UI_POINT p = event.detail.point;
    // The open drop-downs in front take what lies over them.
    if (windowManager)
        for (UI_WINDOW_OBJECT *window = windowManager->FrontWindow(); Temporary(window);
             window = Object(window->next))
            if (Contains(window->region, p))
            {
                window->HandleEvent(event);
                break;
            }
    if (!Contains(region, p)) return;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *item = Object(node);
        if (!Contains(item->region, p) || node == current || (item->flags & OBJF_NON_SELECTABLE)) continue;
        CloseTemporaries();
        AddObject(item);
        item->HandleEvent(UI_EVENT(ACT_DOWN, 0));
        return;
    }
}

// ---------------------------------------------------------------------------------------
// Letters
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_MENU::Letter(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const TRV_ICHAR key = ToLowerChar(event.detail.keyInfo.character);
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *item = Object(node);
        if (key == 0 || item->SetHotKey(0) != key || (item->flags & OBJF_NON_SELECTABLE)) continue;
        UIW_WINDOW::AddObject(item);
        return item->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    }
    return ccode;
}
