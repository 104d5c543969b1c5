// What the window's sources share about the objects in its two lists: the list nodes as
// window objects, which of them can take the focus, and the rectangle tests of routing
// and drawing.
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/containers/rect.hpp"
#include "kernel/event/event.hpp"
#include "kernel/window/window_object.hpp"

#include <algorithm>

namespace window_members
{

inline UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Can become current: neither non-selectable nor never current.
inline bool Selectable(const UI_WINDOW_OBJECT *object)
{
    return !(object->flags & OBJF_NON_SELECTABLE) && !(object->advancedFlags & OBJA_NEVER_CURRENT);
}

// After Tab or Shift-Tab left a window that does not wrap at its end (forward: its last
// object): the next entry into it starts at its first (or last) object that can be
// current, and the object current so far loses that state. Nothing when none can be.
inline void StartOver(UI_LINKED_LIST &children, bool forward)
{
    UI_LIST_NODE *node = forward ? children.first : children.last;
    while (node && !Selectable(Object(node)))
        node = forward ? node->next : node->previous;
    if (!node) return;
    if (UI_WINDOW_OBJECT *was = Object(children.current))
        was->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, was->region));
    children.current = node;
}

inline bool IsChildWindow(const UI_WINDOW_OBJECT *object)
{
    return (object->advancedFlags & OBJA_CHILD_WINDOW) != 0;
}

// A window of child windows: it has OBJA_CHILD_WINDOW itself but no parent.
inline bool IsContainer(const UI_WINDOW_OBJECT *window)
{
    return IsChildWindow(window) && !window->parent;
}

// The support object with that number id (the frame buttons have fixed ones), or null.
inline UI_WINDOW_OBJECT *SupportWithNumber(const UI_LINKED_LIST &supportList, std::uint16_t numberId)
{
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        if (Object(node)->numberId == numberId) return Object(node);
    return nullptr;
}

// Whether the frame button shows the state already; a missing button does not.
inline bool ButtonShows(const UI_WINDOW_OBJECT *button, std::uint16_t state)
{
    return button && (button->status & state);
}

inline UI_EVENT PayloadEvent(EVENT_TYPE type, UI_WINDOW_OBJECT *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}

inline bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

inline bool Overlap(const UI_RECT &a, const UI_RECT &b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

inline UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace window_members
