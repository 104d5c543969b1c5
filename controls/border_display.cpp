// The display half of UIW_BORDER: its place (the inner edge of the frame, or the text
// display's window less its shadow column and line), the sizing pointer and the press
// that sizes the window, and its drawing: the block shadow on the text display, the
// frame band with its corner zones on a graphics display.
//
// Sections: helpers; HandleEvent; Draw.
#include "controls/border.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Places a window's frame, follows the pointer over it and paints it, with separate paths for text
// and graphics displays. HandleEvent sends attaching and relayout to Place, moves and presses to
// Pointer, and the two show events to ShowState, which calls Draw when needed. Place has to run
// first: the region it leaves is what Pointer measures its zones from and what DrawGraphics paints
// around. Rectangles include their right and bottom edges, hence the + 1 and - 1 in the sums.
bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && !UI_WINDOW_OBJECT::display->textMode;
}

// A negative value makes the area larger: -1 turns 10..20 into 9..21. The edges may cross when the
// area is smaller than twice the inset, which Pointer tests for after its call.
void Inset(UI_RECT &area, int by)
{
    area.left = static_cast<std::int16_t>(area.left + by);
    area.top = static_cast<std::int16_t>(area.top + by);
    area.right = static_cast<std::int16_t>(area.right - by);
    area.bottom = static_cast<std::int16_t>(area.bottom - by);
}

bool Overlap(const UI_RECT &a, const UI_RECT &b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Inside(const UI_RECT &inner, const UI_RECT &outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Areas that do not overlap give a result whose left lies past its right, or its top past its
// bottom.
UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The pointer image of the edges under the pointer.
struct EDGE_POINTER
{
    std::uint16_t edges;
    EVENT_TYPE image;
};

constexpr EDGE_POINTER EDGE_POINTERS[] = {
    {UI_WINDOW_OBJECT::TRACK_TOP | UI_WINDOW_OBJECT::TRACK_LEFT, POINTER_SIZE_DIAGONAL_DOWN},
    {UI_WINDOW_OBJECT::TRACK_BOTTOM | UI_WINDOW_OBJECT::TRACK_RIGHT, POINTER_SIZE_DIAGONAL_DOWN},
    {UI_WINDOW_OBJECT::TRACK_BOTTOM | UI_WINDOW_OBJECT::TRACK_LEFT, POINTER_SIZE_DIAGONAL_UP},
    {UI_WINDOW_OBJECT::TRACK_TOP | UI_WINDOW_OBJECT::TRACK_RIGHT, POINTER_SIZE_DIAGONAL_UP},
    {UI_WINDOW_OBJECT::TRACK_LEFT, POINTER_SIZE_HORIZONTAL},
    {UI_WINDOW_OBJECT::TRACK_RIGHT, POINTER_SIZE_HORIZONTAL},
    {UI_WINDOW_OBJECT::TRACK_TOP, POINTER_SIZE_VERTICAL},
    {UI_WINDOW_OBJECT::TRACK_BOTTOM, POINTER_SIZE_VERTICAL},
};

// The whole set of bits must match, so a corner is not taken for one of its sides and the order of
// the rows does not matter. No edges at all give the plain arrow.
EVENT_TYPE PointerOfEdges(std::uint16_t edges)
{
    for (const EDGE_POINTER &row : EDGE_POINTERS)
        if (row.edges == edges) return row.image;
    return POINTER_ARROW;
}

} // namespace

// The window needs a parent of its own to qualify: a maximized window at the top of the tree gives
// false.
bool UIW_BORDER::InMaximizedChildWindow() const
{
    return parent && parent->parent && (parent->advancedFlags & OBJA_CHILD_WINDOW) &&
           (parent->status & OBJS_MAXIMIZED);
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BORDER::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_BORDER, true);
    switch (ccode)
    {
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return Place(event, ccode);
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
        return Pointer(event, ccode);
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
        return ShowState(event, ccode);
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

EVENT_TYPE UIW_BORDER::Place(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // The base class sets region first, and the insets below start from its result. With a region
    // of 0..99 and a width of 4 the border keeps 4..95.
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display || !parent) return ccode;
    if (InMaximizedChildWindow())
    {
        // The frame lies just outside the parent's client area.
        if (GraphicsDisplay()) Inset(region, -1);
    }
    else if (display->textMode)
    {
        // The last column and line hold the window's shadow.
        region = parent->region;
        --region.right;
        --region.bottom;
    }
    else
        Inset(region, GetWidth());
    return ccode;
}

EVENT_TYPE UIW_BORDER::Pointer(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const std::uint16_t windowAdvanced = parent ? parent->advancedFlags : 0;
    const std::uint16_t windowStatus = parent ? parent->status : 0;
    EVENT_TYPE image = POINTER_ARROW;
    // Over a window that cannot be sized now, the pointer becomes the arrow, and a press does no
    // more than that.
    if (!(windowAdvanced & OBJA_NO_SIZE) && !(windowStatus & (OBJS_MAXIMIZED | OBJS_MINIMIZED)))
    {
        UI_RECT r = region;
        if (GraphicsDisplay())
        {
            // Corner zones one cell high; a frame too low for them is split in halves.
            Inset(r, display->cellHeight);
            if (r.top >= r.bottom)
            {
                const int height = region.bottom - region.top + 1;
                r.top = static_cast<std::int16_t>(region.top + height / 2);
                r.bottom = static_cast<std::int16_t>(region.bottom - height / 2);
            }
        }
        const UI_POINT &p = event.detail.point;
        std::uint16_t edges = 0;
        if (p.column <= r.left)
            edges |= TRACK_LEFT;
        else if (p.column >= r.right)
            edges |= TRACK_RIGHT;
        if (p.line <= r.top)
            edges |= TRACK_TOP;
        else if (p.line >= r.bottom)
            edges |= TRACK_BOTTOM;

        if (ccode == ACT_PRESS_BEGIN)
        {
            // The window does the sizing itself; it gets the edges and the point of the press.
            // Returning here leaves the pointer image as the last move set it.
            if (parent) parent->HandleEvent(UI_EVENT(ACT_SIZE, edges, p));
            return ccode;
        }
        image = PointerOfEdges(edges);
    }
    if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, image);
    return ccode;
}

EVENT_TYPE UIW_BORDER::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const UI_EVENT copy = event;
    UI_WINDOW_OBJECT::HandleEvent(copy);
    const bool text = !GraphicsDisplay();
    if (parent && Overlap(parent->region, event.detail.area))
    {
        status |= OBJS_REDRAW;
        if (text && Inside(event.detail.area, region)) status &= ~OBJS_REDRAW;
    }
    // On the text display Draw is called whatever the redraw mark says, and DrawTextMode itself
    // leaves when the event's area misses the window.
    if ((status & OBJS_REDRAW) || text) Draw(copy, ccode);
    status &= ~OBJS_REDRAW;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BORDER::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display || !parent || screenId == 0) return ccode;
    if (display->textMode)
        DrawTextMode(event, ccode);
    else
        DrawGraphics(ccode);
    return ccode;
}

void UIW_BORDER::DrawTextMode(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (InMaximizedChildWindow()) return;
    const UI_RECT &window = parent->region;
    UI_RECT update = clipRegion;
    // SYS_SHOW_CURRENT repaints the whole clip region without looking at the event's area. For
    // other codes only the part of the clip region inside that area is updated.
    if (ccode != SYS_SHOW_CURRENT)
    {
        if (!Overlap(event.detail.area, window)) return;
        update = Intersection(event.detail.area, clipRegion);
    }
    // A window whose top line is the screen's last has no room for a shadow.
    if (window.top < display->lines - 1 && window.top < update.bottom)
        display->DrawRectangle(screenId, window.left, window.top, window.right, window.bottom, nullptr, 0,
                               true, false, &update);
}

// Uses two rectangles, w for the window's outer edge and b for the inner edge of the frame. The
// outlines of both come first, then the band between them, and last the marks of the corner zones
// on top of the band.
void UIW_BORDER::DrawGraphics(EVENT_TYPE ccode)
{
    UI_SCREEN &screen = *display;
    // The frame lies outside the border's own region: the window's clip bounds it.
    const UI_RECT *clip = &parent->clipRegion;
    UI_RECT w = parent->region;
    const UI_RECT &b = region;
    const UI_COLOR_SET *outline = ChoosePalette(ccode, PALID_OUTLINE);
    auto outlineOf = [&](int left, int top, int right, int bottom)
    {
        screen.DrawRectangle(screenId, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                             static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom), outline, 1,
                             false, false, clip);
    };
    outlineOf(w.left, w.top, w.right, w.bottom);
    outlineOf(b.left, b.top, b.right, b.bottom);

    // Moves in by one so that the band does not paint over the outer outline.
    Inset(w, 1);
    if (ccode == SYS_SHOW_ACTIVE && (parent->advancedFlags & OBJA_HIGHLIGHT_BORDER))
        palette = PaletteMapLookup(paletteMap, PALS_BORDER_FRAME, ID_BORDER, ID_WINDOW_OBJECT,
                                   ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    const UI_COLOR_SET *band = palette ? palette : ChoosePalette(ccode, 0);
    auto fill = [&](int left, int top, int right, int bottom)
    {
        screen.DrawRectangle(screenId, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                             static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom), band, 0,
                             true, false, clip);
    };
    fill(w.left, w.top, w.right, b.top - 1);
    fill(w.left, b.bottom + 1, w.right, w.bottom);
    fill(w.left, b.top, b.left - 1, b.bottom);
    fill(b.right + 1, b.top, w.right, b.bottom);

    if (parent->advancedFlags & OBJA_NO_SIZE) return;
    // The corner zones: one cell height long on both sides of every corner.
    w = parent->region;
    // This must be the same length that Pointer insets by, or the marks would not show where a
    // press takes a corner. With b at columns 4..95 and c at 16, the top rectangle runs from
    // column 20 to 79, just the limits Pointer uses.
    const int c = screen.cellHeight;
    outlineOf(b.left + c, w.top, b.right - c, b.top);
    outlineOf(b.left + c, b.bottom, b.right - c, w.bottom);
    outlineOf(w.left, b.top + c, b.left, b.bottom - c);
    outlineOf(b.right, b.top + c, w.right, b.bottom - c);
}
