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
// cell width, top = line / cell height of the display.
void TWB_MoveToCell(UI_WINDOW_OBJECT &object, const UI_POINT &point);
