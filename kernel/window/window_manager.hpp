// What the window objects ask of the window manager. The desktop implements it and puts
// itself into UI_WINDOW_OBJECT::windowManager; tests put in a stand-in.
//
// The desktop is a window whose children are the top-level windows, front first: the
// operations below have the names and signatures of its window operations, so that its
// own overrides answer them.
#pragma once

#include "kernel/event/event.hpp"

class UI_WINDOW_OBJECT;

class UI_WINDOW_MANAGER
{
public:
    virtual ~UI_WINDOW_MANAGER() = default;

    // The desktop's event handling: the window-level keys and routing to the windows.
    virtual EVENT_TYPE HandleEvent(const UI_EVENT &event) = 0;
    // Brings window to the front, setting it up first when it is not on the screen;
    // answers window.
    virtual UI_WINDOW_OBJECT *AddObject(UI_WINDOW_OBJECT *window) = 0;
    // The front window, null when none. The other windows follow it along their next
    // links, the back window last.
    virtual UI_WINDOW_OBJECT *FrontWindow() = 0;
    // A window just minimized goes behind every window that is not, so that its icon
    // covers none of them, and what lies over the icon is drawn. Nothing by default.
    virtual void PutBehindOpenWindows(UI_WINDOW_OBJECT *) {}

    // The window object being dragged: set by a press on a draggable object, cleared by
    // the drop. Not owned.
    UI_WINDOW_OBJECT *dragObject = nullptr;
};
