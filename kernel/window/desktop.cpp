// Sections:
//   Construction and destruction
//   Adding windows      AddObject, Center
//   Removing windows    RemoveObject, dropping windows
//   Queries
#include "kernel/window/desktop.hpp"

#include "foundation/storage/startup_hooks.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>

using namespace window_members;

namespace
{

// AddObject, RemoveObject and the drop loops go by this one flag to keep menus and pop-ups in
// front of the ordinary windows.
bool Temporary(const UI_WINDOW_OBJECT *window)
{
    return (window->advancedFlags & OBJA_TEMPORARY) != 0;
}

// The smallest rectangle that holds both, so it can take in cells that belong to neither:
// {0,0,9,4} and {20,10,29,14} give {0,0,29,14}.
UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// What nothing has been added to yet: any union makes it the other rectangle.
constexpr UI_RECT NO_AREA = {4095, 4095, 0, 0};
// Sent with SYS_LOSE_CURRENT as its area: a single position left of and above the screen, so no
// part of the screen is named.
constexpr UI_RECT NOT_ANY_AREA = {-1, -1, -1, -1};

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------

UI_DESKTOP::UI_DESKTOP(UI_SCREEN *screen, UI_INPUT_MANAGER *manager, UI_EXIT_FUNCTION exit)
    : UIW_WINDOW(0, 0, screen ? screen->columns : 80, screen ? screen->lines : 25, 0, 0), exitFunction(exit)
{
    DesktopInitHook1();
    PushObjectId(ID_WINDOW_MANAGER);
    objectId = ID_WINDOW_MANAGER;
    screenId = SCREEN_ID_DESKTOP;
    // The region was given in the display's own columns and lines, so on a graphics display it
    // counts as converted already.
    if (screen && !screen->textMode) status |= OBJS_CONVERTED;
    DesktopInitHook2();
    display = screen;
    inputManager = manager;
    DesktopInitHook3();
    windowManager = this;
    // AddObject increments before it assigns, so the first window to need an id gets
    // SCREEN_ID_DESKTOP + 1.
    nextScreenId = SCREEN_ID_DESKTOP;
    DesktopInitHook4();
}

UI_DESKTOP::~UI_DESKTOP()
{
    while (UI_WINDOW_OBJECT *window = Front())
    {
        // Unlinking moves first on to the next window, which is what ends the loop. Nothing is
        // drawn again here, unlike in RemoveObject.
        Unlink(window);
        window->HandleEvent(UI_EVENT(SYS_DETACH, 0));
        if (!(window->advancedFlags & OBJA_NO_DELETE)) delete window;
    }
    delete[] pasteBuffer;
    pasteBuffer = nullptr;
    pasteLength = 0;
    if (windowManager == this) windowManager = nullptr;
    display = nullptr;
    inputManager = nullptr;
}

UI_WINDOW_OBJECT *UI_DESKTOP::FrontWindow()
{
    return Front();
}

void UI_DESKTOP::PutBehindOpenWindows(UI_WINDOW_OBJECT *window)
{
    if (!OnDesktop(window)) return;
    UI_LIST_NODE *open = nullptr; // the back window that is not minimized
    // Searches from the back, so the first match is the rearmost open window, and window itself
    // does not count.
    for (UI_LIST_NODE *node = last; node && !open; node = node->previous)
        if (node != window && !(Object(node)->status & OBJS_MINIMIZED)) open = node;
    // Nothing to do without another open window, or when window already lies behind the rearmost
    // one. Otherwise, with W, A, B, icon from the front, W moves to just before the icon: A, B, W,
    // icon.
    if (!open || PositionOf(open) < PositionOf(window)) return;
    Unlink(window);
    InsertBefore(open->next, window);
    current = first;
    // The windows now in front of the icon are drawn over it.
    if (display) Front()->RedrawDesktop(window->region, true);
}

void UI_DESKTOP::PointerArrow()
{
    if (!inputManager) return;
    inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
    inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
}

// ---------------------------------------------------------------------------------------
// Adding windows
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UI_DESKTOP::AddObject(UI_WINDOW_OBJECT *window)
{
    if (!window) return nullptr;
    const bool temporary = Temporary(window);
    if (!temporary)
    {
        // An ordinary window may not come in behind a menu, so the temporary windows in front go
        // first. DropWindow changes the front, hence the fresh Front() at each turn.
        while (Front() && Front() != window && Temporary(Front()))
            DropWindow(Front());
    }
    else if (OnDesktop(window))
    {
        // A temporary window only ever has the windows it opened in front of it.
        while (Front() != window)
            DropWindow(Front());
    }
    if (Front() == window) return window;

    const bool onDesktop = OnDesktop(window);
    // For a window already on the desktop, area gathers the regions of the windows in front that
    // overlap it, the places where it was hidden. With no overlap it stays NO_AREA.
    UI_RECT area = NO_AREA;
    if (onDesktop)
        for (UI_LIST_NODE *node = first; node != window; node = node->next)
            if (Overlap(Object(node)->region, window->region)) area = Union(area, Object(node)->region);

    if (window->screenId == 0 || temporary)
    {
        // Setup may give the window a screen id itself; one is assigned only if it is still 0, and
        // before the window is attached. A temporary window goes through this at each opening, not
        // just the first.
        window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        if (window->screenId == 0) window->screenId = ++nextScreenId;
        window->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        if (temporary && display)
        {
            // A menu or pop-up stays on the screen: it moves in from the sides, and one
            // that would end below the screen opens above the object that opened it.
            UI_RECT &r = window->relativeRegion;
            // One less than the number of columns, as right is inclusive. On 80 columns a menu at
            // 70 to 89 has width 19 and moves to 60 to 79.
            const int width = r.right - r.left;
            if (r.left < 0)
            {
                r.left = 0;
                r.right = Word(width);
            }
            else if (r.right >= display->columns)
            {
                r.right = Word(display->columns - 1);
                r.left = Word(r.right - width);
            }
            if (r.bottom >= display->lines && window->parent)
            {
                const int height = r.bottom - r.top;
                r.bottom = Word(window->parent->region.top - 1);
                r.top = Word(r.bottom - height);
                if (r.top < 0)
                {
                    r.top = 0;
                    r.bottom = Word(height);
                }
            }
            // The move changed relativeRegion alone, so the window is attached again before its
            // region is read below.
            window->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        }
        area = window->region;
    }

    PointerArrow();
    UI_WINDOW_OBJECT *previousFront = Front();
    if (!onDesktop)
        area = window->region;
    else
        Unlink(window);
    InsertBefore(first, window);
    current = window;
    // A window that opens a menu is not told that it lost the front, so it keeps its current look;
    // RemoveObject draws it to match.
    if (previousFront && !temporary) previousFront->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, NOT_ANY_AREA));
    window->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    window->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, area));
    return window;
}

std::int16_t UI_DESKTOP::Center(UI_WINDOW_OBJECT *window)
{
    if (!window || !display) return -1;
    UI_RECT stored = window->relativeRegion;
    window->ConvertToDisplay(stored, true);
    // Capping at the screen's size keeps left and top from going negative. A width of 31 on 80
    // columns gives left 24 and right 54.
    const int width = std::min<int>(display->columns, stored.Width());
    const int height = std::min<int>(display->lines, stored.Height());
    const int left = (display->columns - width) / 2;
    const int top = (display->lines - height) / 2;
    const UI_RECT centred = {Word(left), Word(top), Word(left + width - 1), Word(top + height - 1)};
    window->relativeRegion = centred;
    window->region = centred;
    if (!OnDesktop(window)) return -1;
    AddObject(window);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Removing windows
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UI_DESKTOP::RemoveObject(UI_WINDOW_OBJECT *window)
{
    if (!window) return nullptr;
    window->status &= ~OBJS_CURRENT;
    if (!OnDesktop(window)) return window;

    window->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, NOT_ANY_AREA));
    const UI_RECT removed = window->region;
    UI_RECT area = removed;
    PointerArrow();

    // The window stays linked until the redraw is done, so the next front has to be worked out
    // around it.
    UI_WINDOW_OBJECT *newFront = window == Front() ? Object(window->next) : Front();
    if (display)
    {
        UI_SCREEN &screen = *display;
        screen.AssignScreenArea(SCREEN_ID_DESKTOP, 0, 0, Word(screen.columns - 1), Word(screen.lines - 1));
        // From back to front, so that where windows overlap the front one claims the area last.
        // The removed window is skipped, which leaves its place to the desktop and the windows
        // behind.
        for (UI_LIST_NODE *node = last; node; node = node->previous)
            if (node != window) Object(node)->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));

        screen.BeginUpdate(SCREEN_ID_DESKTOP, area);
        screen.DrawRectangle(SCREEN_ID_DESKTOP, area.left, area.top, area.right, area.bottom,
                             backgroundPalette, 0, true, false, nullptr);
        for (UI_LIST_NODE *node = last; node; node = node->previous)
        {
            if (node == window) continue;
            UI_WINDOW_OBJECT *other = Object(node);
            if (other == newFront)
            {
                other->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, area));
                break;
            }
            // The area, not the removed window alone: a shadow drawn into the area as it
            // grew may lie on this window, which is in front of the one that cast it.
            if (!Overlap(other->region, area)) continue;
            // The neighbour in front, looking past the removed window. A window right behind a
            // temporary one was not told that it lost the front, so it is drawn as current.
            UI_LIST_NODE *inFront = other->previous == window ? window->previous : other->previous;
            const bool drawnCurrent = Temporary(other) || (inFront && Temporary(Object(inFront)));
            other->HandleEvent(UI_EVENT(drawnCurrent ? SYS_SHOW_CURRENT : SYS_SHOW_INACTIVE, 0, area));
            // The window's shadow is drawn again with whatever is drawn over it.
            if (screen.textMode) area = Union(area, other->region);
        }
        screen.EndUpdate(SCREEN_ID_DESKTOP);
    }

    // Unlinked after the drawing, then detached. The window is not deleted, so the caller still
    // has to deal with it.
    UI_WINDOW_OBJECT *following = Object(Unlink(window));
    current = first;
    window->HandleEvent(UI_EVENT(SYS_DETACH, 0));
    return following;
}

void UI_DESKTOP::BringOpenWindowForward()
{
    if (!Front() || !(Front()->status & OBJS_MINIMIZED)) return;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        const UI_WINDOW_OBJECT *window = Object(node);
        // The search runs from the front, so the most forward suitable window wins. AddObject
        // relinks the list, so the loop must end right after it.
        if (!(window->status & OBJS_MINIMIZED) && !(window->flags & OBJF_NON_SELECTABLE) && !Temporary(window))
        {
            AddObject(Object(node));
            return;
        }
    }
}

void UI_DESKTOP::DropWindow(UI_WINDOW_OBJECT *window)
{
    // Taken off the list and the screen before it is deleted; the caller's pointer may be dangling
    // afterwards.
    RemoveObject(window);
    if (!(window->advancedFlags & OBJA_NO_DELETE)) delete window;
}

void UI_DESKTOP::DropTemporaryWindows(bool withParent)
{
    // Stops at the first window that does not qualify, so temporary windows behind it stay.
    // RemoveObject takes the front one out, which lets the loop advance.
    while (Front() && Temporary(Front()) && (!withParent || Front()->parent))
        DropWindow(Front());
}

// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------

void *UI_DESKTOP::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    if (request != QUERY_FIND_NUMBER_ID && request != QUERY_FIND_STRING_ID) return nullptr;
    // The qualified name bypasses the virtual call, so a window's own override, which could search
    // its members, does not run.
    for (UI_LIST_NODE *node = first; node; node = node->next)
        if (void *found = Object(node)->UI_WINDOW_OBJECT::Query(request, data, objectId)) return found;
    return nullptr;
}
