// TWB_COLOR_BAR: a one-line strip of the 16 palette colours from which the image editor's
// colours are chosen. The image editor puts three into its tool bar on the graphics
// display: the colour of the left button, that of the right button, and the screen colour
// that shows through transparent pixels. A click marks a colour and hands it to the root
// window (the image editor) as one of its colour requests.
//
// Sources: color_bar.cpp (construction, Query, Draw, HandleEvent).
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>

// Which colour a bar chooses: bit 0 the left button's, bit 1 the right button's.
inline constexpr std::int16_t COLOR_BAR_LEFT = 1;
inline constexpr std::int16_t COLOR_BAR_RIGHT = 2;
inline constexpr std::int16_t COLOR_BAR_SCREEN = 3;
// The colour of a pen that paints transparent pixels, which show the screen colour.
inline constexpr std::int16_t COLOR_BAR_TRANSPARENT = 255;

// Requests to the bar (TWB_QUERY_GET_COLOR, data: the int16 that receives the marked
// index) and from the bar to the image editor (TWB_QUERY_SET_LEFT_COLOR and the others,
// data: the int16 index, 0-15 or 255 for transparent) are the service protocol's.

class TWB_COLOR_BAR : public UI_WINDOW_OBJECT
{
public:
    // No advanced flags; display-only; the kind's first colour marked (left 0, right 15,
    // screen 7).
    TWB_COLOR_BAR(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                  std::int16_t kind, std::uint16_t flags);

    // TWB_QUERY_GET_COLOR copies the marked index into the int16 at data and answers data.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // The 16 cells inside the bar's frame, the marked one in a frame two pixels wide that
    // contrasts with its colour; no cell is marked while the root window (the image
    // editor) says that the bar's pen is transparent. Nothing for SYS_LOSE_CURRENT.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;

    // [SECTION] Fields, in order
    std::int16_t selected = 0;  // the marked colour, 0-15 (255 for a moment on the screen bar)
    std::int16_t cellWidth = 1; // 1 until the bar is set up
    std::int16_t count = 16;
    std::int16_t kind = COLOR_BAR_LEFT;

private:
    // Border width on both sides together: 2 with OBJF_BORDER.
    int BorderWidth() const { return (flags & OBJF_BORDER) ? 2 : 0; }
    EVENT_TYPE Click(const UI_EVENT &event, EVENT_TYPE ccode);
    // Whether the pen of the bar's button paints the bar's colour: false while it is
    // transparent. The screen bar's colour is always shown.
    bool PenShown();
    void Tell(std::int16_t request, std::int16_t colour);
};
