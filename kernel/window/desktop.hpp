// UI_DESKTOP: the window manager. A window over the whole screen whose children are the
// top-level windows, front first; the front window is the current one. It routes every
// event of the main loop, brings windows to the front, keeps temporary windows (menus,
// pop-ups) in front of the rest and drops them, answers the window-level keys (close,
// next window, move, size, help, exit), runs drag and drop between windows, tells the
// main loop when no window is left, and sets every window up again when the display
// changes.
//
// The windows on the desktop have no parent (a temporary window may keep the object that
// opened it as parent); they are linked through the desktop's child list. The desktop
// owns them: what it drops, and what is left at its end, it deletes unless the window
// has OBJA_NO_DELETE.
//
// Sections:
//   UI_DESKTOP   construction, the overridden operations, Center, fields
//
// Sources: desktop.cpp (construction, AddObject, RemoveObject, Center, Query),
// desktop_event.cpp (HandleEvent and its pieces).
#pragma once

#include "kernel/window/window.hpp"
#include "kernel/window/window_manager.hpp"

#include <cstdint>

class UI_DESKTOP;
class UI_INPUT_MANAGER;
class UI_SCREEN;

// Asked before the program ends on ACT_QUIT_REQUEST: only ACT_QUIT lets it end.
using UI_EXIT_FUNCTION = EVENT_TYPE (*)(UI_SCREEN *display, UI_INPUT_MANAGER *inputManager,
                                        UI_DESKTOP *desktop);

class UI_DESKTOP : public UIW_WINDOW, public UI_WINDOW_MANAGER
{
public:
    // [SECTION] Construction
    // Covers the whole screen; becomes the window objects' windowManager and sets their
    // display and inputManager. exitFunction null: a quit request always ends.
    UI_DESKTOP(UI_SCREEN *display, UI_INPUT_MANAGER *inputManager, UI_EXIT_FUNCTION exitFunction);
    // Takes every window out, front first, deleting those without OBJA_NO_DELETE; frees
    // the text clipboard; clears the three statics it set.
    ~UI_DESKTOP() override;

    // [SECTION] Overridden operations
    // Only QUERY_FIND_NUMBER_ID and QUERY_FIND_STRING_ID, asked of each window itself
    // (not of its members), front first; null for anything else.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The window-level keys and the routing to the windows; SYS_DESKTOP_EMPTY with no
    // window left (desktop_event.cpp).
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Brings window to the front, setting it up first when it has no screen id or is
    // temporary; drops the temporary windows in front of it. The window; null for null.
    UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) override;
    // Takes window off the screen (the windows behind are drawn again) without deleting
    // it. The window that followed it; a window not on the desktop is returned itself.
    UI_WINDOW_OBJECT *RemoveObject(UI_WINDOW_OBJECT *window) override;
    UI_WINDOW_OBJECT *FrontWindow() override;
    void PutBehindOpenWindows(UI_WINDOW_OBJECT *window) override;

    // [SECTION] Helpers
    // Centres window on the screen in display coordinates, at most the screen's size. A
    // window on the desktop is brought to the front (0); one not on it is placed when it
    // is added (-1).
    std::int16_t Center(UI_WINDOW_OBJECT *window);

    // [SECTION] Fields, after the window's (dragObject is the window manager's)
    UI_EXIT_FUNCTION exitFunction = nullptr;

private:
    bool OnDesktop(const UI_WINDOW_OBJECT *window) const { return window && Holds(window); }
    UI_WINDOW_OBJECT *Front() const { return static_cast<UI_WINDOW_OBJECT *>(first); }
    // Removes window and deletes it unless it has OBJA_NO_DELETE.
    void DropWindow(UI_WINDOW_OBJECT *window);
    // Drops temporary windows from the front; withParent: only those that have a parent.
    void DropTemporaryWindows(bool withParent);
    // After a close: an open window comes in front, while there is one, rather than an
    // icon that a press had brought forward, which would take the keys.
    void BringOpenWindowForward();
    void PointerArrow();

    // Pieces of HandleEvent (desktop_event.cpp); each answers the code HandleEvent returns.
    EVENT_TYPE QuitRequest(EVENT_TYPE ccode);
    EVENT_TYPE Pointer(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Help(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE WindowCommand(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE NextWindow(EVENT_TYPE ccode);
    EVENT_TYPE DragDrop(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE CloseTemporary(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE MenuKey(const UI_EVENT &event, EVENT_TYPE ccode);
    EVENT_TYPE Repaint(EVENT_TYPE ccode);
    EVENT_TYPE Stagger(EVENT_TYPE ccode);
    EVENT_TYPE NewScreen(const UI_EVENT &event, EVENT_TYPE ccode);
    void KeepWindowsOnScreen();
    EVENT_TYPE Request(const UI_EVENT &event, EVENT_TYPE ccode);

    // The mouse device was taken out when the old display went; a new one comes with the
    // new display.
    bool mouseRemoved = false;
};
