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

// An object just placed in a window or a group by a click or a drop, moved in whole cells
// (pixels for an OBJF_PIXEL one) as far as it sticks out of the client area, so that it
// lies inside it whole; one larger than the area keeps its top left corner inside.
// Objects that a container lays out itself, and those that fill or edge their window,
// stay as they are.
void TWB_MoveInside(UI_WINDOW_OBJECT &object);
