// The window's scroll requests. For now the window keeps the state it is given and tells
// its scroll bar; computing the ranges from the children and moving them come with the
// window's drawing and scrolling.
#include "kernel/window/window.hpp"

EVENT_TYPE UIW_WINDOW::HandleScroll(UI_EVENT &event)
{
    switch (event.eventType)
    {
    case SYS_SET_VERTICAL_SCROLL:
        verticalScroll = event.detail.scrollState;
        if (verticalScrollBar) verticalScrollBar->HandleEvent(event);
        return event.eventType;
    case SYS_SET_HORIZONTAL_SCROLL:
        horizontalScroll = event.detail.scrollState;
        if (horizontalScrollBar) horizontalScrollBar->HandleEvent(event);
        return event.eventType;
    default:
        // Windows have no rows or columns of their own to show.
        return SYS_NONE;
    }
}
