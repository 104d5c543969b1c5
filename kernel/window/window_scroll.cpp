// The window's scroll requests: the ranges its children cover, the state its scroll bars
// show, scrolling by a delta and the shift that moves the children.
//
// A plain window scrolls by an offset: scrollRegion's left and top are added to every
// child's position, so they are minus the current positions. A container of child
// windows moves the child windows themselves instead and keeps a cell of margin around
// them.
//
// Sections:
//   Axes            the vertical and horizontal halves of the state, as a table
//   Ranges          SYS_UPDATE_SCROLL_RANGES
//   Scrolling       SYS_SCROLL_*, SYS_SHIFT_*
//   HandleScroll    the dispatch
#include "kernel/window/window.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <iterator>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Axes
// ---------------------------------------------------------------------------------------

namespace
{

struct AXIS
{
    EVENT_TYPE scroll; // SYS_SCROLL_*: move by a delta
    EVENT_TYPE set;    // SYS_SET_*_SCROLL: take the state given
    EVENT_TYPE shift;  // SYS_SHIFT_*: move the children
    UI_SCROLL_STATE UIW_WINDOW::*state;
    UI_WINDOW_OBJECT *UIW_WINDOW::*bar;
    std::int16_t UI_RECT::*nearEdge; // top or left
    std::int16_t UI_RECT::*farEdge;  // bottom or right
};

// Vertical first: the ranges are handed to the bars in this order.
const AXIS AXES[] = {
    {SYS_SCROLL_VERTICAL, SYS_SET_VERTICAL_SCROLL, SYS_SHIFT_VERTICAL, &UIW_WINDOW::verticalScroll,
     &UIW_WINDOW::verticalScrollBar, &UI_RECT::top, &UI_RECT::bottom},
    {SYS_SCROLL_HORIZONTAL, SYS_SET_HORIZONTAL_SCROLL, SYS_SHIFT_HORIZONTAL, &UIW_WINDOW::horizontalScroll,
     &UIW_WINDOW::horizontalScrollBar, &UI_RECT::left, &UI_RECT::right},
};

int Extent(const UI_RECT &r, const AXIS &axis)
{
    return r.*(axis.farEdge) - r.*(axis.nearEdge) + 1;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// The one cell of margin a container keeps, and the smallest step past the last line:
// the cell width serves both directions.
int Cell()
{
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->cellWidth : 1;
}

// ---------------------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------------------

// One axis of SYS_UPDATE_SCROLL_RANGES: the range of positions the children cover, how
// much of it the client area shows, and the far edge of scrollRegion.
void UpdateRange(UIW_WINDOW &window, const AXIS &axis)
{
    const UI_RECT client = window.ClientRegion();
    const bool container = IsContainer(&window);
    const int cell = Cell();

    int low = 32767, high = 0;
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
    {
        const UI_WINDOW_OBJECT *child = Object(node);
        if (child->flags & OBJF_FULL_REGION) continue;
        low = std::min<int>(low, child->relativeRegion.*(axis.nearEdge));
        high = std::max<int>(high, child->relativeRegion.*(axis.farEdge));
    }
    if (container)
    {
        if (low < 0) low -= cell;
        if (Extent(client, axis) < high) high += cell;
    }

    UI_SCROLL_STATE &state = window.*(axis.state);
    state.minimum = Word(std::min(low, 0));
    state.showing = Word(Extent(client, axis));
    if (container && state.showing > high && state.current != state.minimum) high = state.showing;

    UI_RECT &scrolled = window.scrollRegion;
    scrolled.*(axis.farEdge) = Word(scrolled.*(axis.nearEdge) + std::max(low, 0) + high - low);
    state.current = std::max(state.current, state.minimum);

    const int covered = Extent(scrolled, axis);
    const int showing = Extent(client, axis);
    if (covered < showing)
        state.maximum = state.current;
    else if (container)
        state.maximum = Word(covered + state.minimum - showing);
    else
        state.maximum =
            Word(std::max(state.current - state.minimum, covered + state.minimum - showing + cell));
    state.current = std::min(state.current, state.maximum);
}

void UpdateRanges(UIW_WINDOW &window, UI_EVENT &event)
{
    for (const AXIS &axis : AXES)
        UpdateRange(window, axis);
    for (const AXIS &axis : AXES)
    {
        event.eventType = axis.set;
        event.detail.scrollState = window.*(axis.state);
        window.HandleScroll(event);
    }
}

// ---------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------

// SYS_SCROLL_*: the state moves by the event's delta, clamped to the range; the event
// ends up carrying the new state and the delta actually taken.
void ScrollBy(UIW_WINDOW &window, const AXIS &axis, UI_EVENT &event)
{
    UI_SCROLL_STATE state = window.*(axis.state);
    int delta = event.detail.scrollState.delta;
    if ((state.current == state.minimum && delta <= 0) || (state.current == state.maximum && delta >= 0) ||
        (window.windowFlags & WINF_NO_AUTO_SCROLL))
        return;

    int position = state.current + delta;
    if (position < state.minimum)
    {
        delta -= position - state.minimum;
        position = state.minimum;
    }
    else if (position > state.maximum)
    {
        delta -= position - state.maximum;
        position = state.maximum;
    }
    state.current = Word(position);
    event.detail.scrollState = state;
    event.detail.scrollState.delta = Word(delta);
    if (delta == 0) return;

    window.*(axis.state) = state;
    if (UI_WINDOW_OBJECT *bar = window.*(axis.bar)) bar->HandleEvent(event);
    event.eventType = axis.shift;
    window.HandleScroll(event);
}

// SYS_SHIFT_*: the children move by the delta (up or left for a positive one) and the
// client area is drawn again.
void Shift(UIW_WINDOW &window, const AXIS &axis, UI_EVENT &event)
{
    const int delta = event.detail.scrollState.delta;
    const bool container = IsContainer(&window);
    if (container)
    {
        for (UI_LIST_NODE *node = window.first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *child = Object(node);
            if (!IsChildWindow(child)) continue;
            child->relativeRegion.*(axis.nearEdge) = Word(child->relativeRegion.*(axis.nearEdge) - delta);
            child->relativeRegion.*(axis.farEdge) = Word(child->relativeRegion.*(axis.farEdge) - delta);
        }
    }
    else
    {
        window.scrollRegion.*(axis.nearEdge) = Word(window.scrollRegion.*(axis.nearEdge) - delta);
        window.scrollRegion.*(axis.farEdge) = Word(window.scrollRegion.*(axis.farEdge) - delta);
    }

    // A full-region child fills what the other members left free and does not move with
    // the offset; placed again on its own it would take the free rectangle that remains
    // once its own area is cut out.
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
        if (!(Object(node)->flags & OBJF_FULL_REGION)) Object(node)->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    if (window.advancedFlags & OBJA_CHILD_WINDOW) window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));

    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
    window.HandleEvent(UI_EVENT(window.ActiveStateCode(), 0, window.ClientRegion()));

    // Back at the start (a container: at the end) the range may shrink again.
    const UI_SCROLL_STATE &state = window.*(axis.state);
    if (state.current == state.minimum || (container && state.current == state.maximum))
    {
        event.eventType = SYS_UPDATE_SCROLL_RANGES;
        window.HandleScroll(event);
    }
}

const AXIS *AxisOf(EVENT_TYPE type, EVENT_TYPE AXIS::*code)
{
    for (const AXIS &axis : AXES)
        if (axis.*code == type) return &axis;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleScroll
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_WINDOW::HandleScroll(UI_EVENT &event)
{
    const EVENT_TYPE type = event.eventType;
    if (type == SYS_UPDATE_SCROLL_RANGES)
        UpdateRanges(*this, event);
    else if (const AXIS *setAxis = AxisOf(type, &AXIS::set))
    {
        this->*(setAxis->state) = event.detail.scrollState;
        if (UI_WINDOW_OBJECT *bar = this->*(setAxis->bar)) bar->HandleEvent(event);
    }
    else if (const AXIS *scrollAxis = AxisOf(type, &AXIS::scroll))
        ScrollBy(*this, *scrollAxis, event);
    else if (const AXIS *shiftAxis = AxisOf(type, &AXIS::shift))
        Shift(*this, *shiftAxis, event);
    else
        // Windows have no rows or columns of their own to show; lists and tables do.
        return SYS_NONE;
    return type;
}
