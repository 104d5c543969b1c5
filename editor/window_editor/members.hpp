// Small helpers of the window editor's objects about the members of a window.
#pragma once

#include "foundation/containers/list.hpp"
#include "kernel/event/event.hpp"

class UI_WINDOW_OBJECT;

// Whether node is an element of list.
inline bool TWB_InList(const UI_LINKED_LIST &list, const UI_LIST_NODE *node)
{
    return node && list.PositionOf(node) >= 0;
}

// A message whose payload is object.
inline UI_EVENT TWB_PayloadEvent(EVENT_TYPE type, UI_WINDOW_OBJECT *object)
{
    UI_EVENT event(type, 0);
    event.detail.payload = object;
    return event;
}

// Moves object's relative region, keeping its size, to the cell of point (display
// coordinates relative to the client region of the object's new parent): left = column /
// cell width, top = line / cell height of the display. An object that fills its window
// or runs along an edge of it (OBJF_FULL_REGION) stays where it was made: the window
// places it.
void TWB_MoveToCell(UI_WINDOW_OBJECT &object, const UI_POINT &point);

// The relative place, for object (a child of a window or a group, already placed there)
// to show at instead of place, that lies inside the client area whole: place moved in
// whole cells (pixels for an OBJF_PIXEL object) as far as the object would stick out;
// an object larger than the area keeps its top left corner inside. Objects that a
// container lays out itself, and those that fill or edge their window, keep place.
UI_RECT TWB_FittedPlace(const UI_WINDOW_OBJECT &object, const UI_RECT &place);

// An object just placed in a window or a group by a click or a drop, moved to its fitted
// place (TWB_FittedPlace), so that it lies inside the client area whole.
void TWB_MoveInside(UI_WINDOW_OBJECT &object);

// Placed, dropped or pasted into an edited window (not as a support object), object
// becomes that window's current child.
void TWB_MakeCurrentChild(UI_WINDOW_OBJECT &object);
