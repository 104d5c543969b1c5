// TWB_COLOR_BAR: construction, Query, Draw and the click.
//
// Sections:
//   Construction
//   Query
//   Draw          background rows, the cells, the marked cell's frame, the pen's colour
//   HandleEvent   set-up and the click
#include "editors/image/color_bar.hpp"

#include "editors/image/image_canvas.hpp"
#include "kernel/screen/screen.hpp"

namespace
{

constexpr std::int16_t TRANSPARENT = COLOR_BAR_TRANSPARENT;
// The marked cell's frame: this many pixels wide, black on the light colours and white
// on the dark ones, so that it shows on every colour.
constexpr int MARK_WIDTH = 2;
// Both numbers are palette indices passed to ImageSolidColour, as the cell numbers are.
constexpr std::int16_t MARK_ON_LIGHT = 0;
constexpr std::int16_t MARK_ON_DARK = 15;
// The palette colours of luminance 128 and more: grey, light grey, light green, light
// cyan, yellow and white.
constexpr bool lightColours[16] = {false, false, false, false, false, false, false, true,
                                   true,  false, true,  true,  false, false, true,  true};

// Positions are worked out as int and narrowed only where the screen calls take an int16.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// The colour marked before any click: 0 for a left bar, 15 for a right bar and 7 for any other
// kind.
std::int16_t FirstColour(std::int16_t kind)
{
    switch (kind)
    {
    case COLOR_BAR_LEFT: return 0;
    case COLOR_BAR_RIGHT: return 15;
    default: return 7;
    }
}

} // namespace

// [SECTION] Construction

TWB_COLOR_BAR::TWB_COLOR_BAR(std::int16_t left, std::int16_t top, std::int16_t barWidth,
                             std::int16_t barHeight, std::int16_t barKind, std::uint16_t newFlags)
    : UI_WINDOW_OBJECT(left, top, barWidth, barHeight, newFlags, 0), selected(FirstColour(barKind)),
      kind(barKind)
{
    status |= OBJS_DISPLAY_ONLY;
}

// [SECTION] Query

void *TWB_COLOR_BAR::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    // Answered here without the base class. A null data pointer is returned as null and nothing is
    // written.
    if (request == TWB_QUERY_GET_COLOR)
    {
        if (data) *static_cast<std::int16_t *>(data) = selected;
        return data;
    }
    return UI_WINDOW_OBJECT::Query(request, data, objectId);
}

// [SECTION] Draw

EVENT_TYPE TWB_COLOR_BAR::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    // This leaves before BeginUpdate, so that each BeginUpdate is matched by the EndUpdate at the
    // end.
    if (ccode == SYS_LOSE_CURRENT || !display) return 0;
    UI_SCREEN &screen = *display;
    const UI_COLOR_SET *colours = parent ? parent->ChoosePalette(ccode, parent->objectId) : palette;
    UI_RECT area = region;
    screen.BeginUpdate(screenId, area);
    if (colours)
    {
        screen.DrawLine(screenId, area.left, area.top, area.right, area.top, colours, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.left, area.bottom, area.right, area.bottom, colours, 1, false,
                        &clipRegion);
    }
    // The rows just drawn at the top and bottom are taken off, so the cells lie between them.
    ++area.top;
    --area.bottom;
    // The cells lie inside the frame, where a click finds them.
    const int cellsLeft = area.left + BorderWidth() / 2;
    // Sixteen equal cells seldom fill the bar exactly. With cellsLeft 10 and a cell width of 12
    // they end at column 201, and the strip from 202 to the right edge is filled with the
    // background.
    const int rest = cellsLeft + 16 * cellWidth;
    if (colours && rest <= area.right)
        screen.DrawRectangle(screenId, Word(rest), area.top, area.right, area.bottom, colours, 0, true, false,
                             &clipRegion);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    // A pen made transparent through the screen bar paints none of these colours.
    const bool marked = PenShown();
    for (int i = 0; i < 16; ++i)
    {
        const int left = cellsLeft + i * cellWidth;
        screen.DrawRectangle(screenId, Word(left), area.top, Word(left + cellWidth - 1), area.bottom,
                             ImageSolidColour(i), 0, true, false, &clipRegion);
        if (i != selected || !marked) continue;
        const UI_COLOR_SET *mark = ImageSolidColour(lightColours[i] ? MARK_ON_LIGHT : MARK_ON_DARK);
        // Nested outlines make the frame: a cell from column 10 to 21 gets one at 10 to 21 and one
        // at 11 to 20. They start from region instead of area, so the mark also covers the rows
        // above and below the cells.
        for (int inset = 0; inset < MARK_WIDTH; ++inset)
            screen.DrawRectangle(screenId, Word(left + inset), Word(region.top + inset),
                                 Word(left + cellWidth - 1 - inset), Word(region.bottom - inset), mark, 1, false,
                                 false, &clipRegion);
    }
    screen.EndUpdate(screenId);
    return ccode;
}

// [SECTION] HandleEvent

EVENT_TYPE TWB_COLOR_BAR::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, false);
    switch (ccode)
    {
    case SYS_SETUP:
    {
        // The base class handles set-up first, and the width is taken from the region as it stands
        // afterwards. The division rounds down: 196 usable pixels give cells of 12 and leave 4
        // over.
        const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
        int available = relativeRegion.Width();
        if (flags & OBJF_BORDER) available -= 2;
        cellWidth = Word((available - BorderWidth()) / 16);
        return answer;
    }
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_ALT_PRESS_BEGIN:
    case ACT_ALT_PRESS_CONTINUE:
    case ACT_ALT_PRESS_END: return Click(event, ccode);
    default: return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

EVENT_TYPE TWB_COLOR_BAR::Click(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // This relies on the numbering of the codes: the three ACT_PRESS codes must not exceed
    // ACT_PRESS_END, and the three ACT_ALT_PRESS codes must lie above it.
    const bool leftButton = ccode <= ACT_PRESS_END;
    // A bar for one side sets its own pen whichever button is used. Only a kind that has both the
    // left and the right bit lets the button decide.
    std::int16_t request = kind == COLOR_BAR_RIGHT ? TWB_QUERY_SET_RIGHT_COLOR : TWB_QUERY_SET_LEFT_COLOR;
    if (leftButton && (kind & COLOR_BAR_LEFT))
        request = TWB_QUERY_SET_LEFT_COLOR;
    else if (!leftButton && (kind & COLOR_BAR_RIGHT))
        request = TWB_QUERY_SET_RIGHT_COLOR;

    // The base class sees every press first, and its answer is returned whether or not a colour is
    // chosen.
    const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
    UI_POINT position = event.detail.point;
    PlatformMapPosition(this, event, position);
    UI_RECT hit = region;
    if (flags & OBJF_BORDER) hit = {Word(hit.left + 1), Word(hit.top + 1), Word(hit.right - 1), Word(hit.bottom - 1)};
    ++hit.top;
    --hit.bottom;
    // The width test also protects the division below, as a very narrow bar has cells of width 0.
    if (position.column < hit.left || position.column > hit.right || position.line < hit.top ||
        position.line > hit.bottom || cellWidth <= 0)
        return answer;
    const int index = (position.column - hit.left) / cellWidth;
    const bool press = ccode == ACT_PRESS_BEGIN || ccode == ACT_ALT_PRESS_BEGIN;
    // With hit.left 10 and cells of 12, column 40 gives index 2, while column 205 gives 16, which
    // is the strip after the last cell and is ignored. Dragging within the selected cell reports
    // nothing again, but a new press on it does, since the pen may have been changed elsewhere.
    if (index >= 16 || (index == selected && !press)) return answer;

    if (kind == COLOR_BAR_SCREEN)
    {
        // The clicking button's pen becomes transparent: it shows the screen colour.
        selected = TRANSPARENT;
        // The pen is told first, while request still names the button's side. After that request
        // is switched, and the clicked colour goes out as the screen colour.
        Tell(request, selected);
        request = TWB_QUERY_SET_SCREEN_COLOR;
    }
    selected = Word(index);
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    Tell(request, selected);
    return answer;
}

bool TWB_COLOR_BAR::PenShown()
{
    if (kind == COLOR_BAR_SCREEN) return true;
    UI_WINDOW_OBJECT *root = RootObject();
    // The bar's own colour is the starting value, so the mark is shown if there is no other root
    // object or it leaves the value alone.
    std::int16_t pen = selected;
    if (root && root != this) root->Query(kind == COLOR_BAR_RIGHT ? TWB_QUERY_RIGHT_COLOR : TWB_QUERY_LEFT_COLOR, &pen);
    return pen != TRANSPARENT;
}

void TWB_COLOR_BAR::Tell(std::int16_t request, std::int16_t colour)
{
    // The root object receives the address of the parameter, a copy, so it cannot change the bar's
    // selected colour. A bar that is its own root tells no one.
    UI_WINDOW_OBJECT *root = RootObject();
    if (root && root != this) root->Query(request, &colour);
}
