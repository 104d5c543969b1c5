// The frame width every window border takes, shared by all borders (UIW_BORDER's
// GetWidth and SetWidth). Until a border sets it, it is the display's own: 1 cell on the
// text display, 4 pixels on a graphics display. The window and the move-and-size loop
// read it here.
#pragma once

#include "kernel/screen/screen.hpp"

#include <cstdint>

// 0 until a border sets it; never 0 or less after that.
inline std::int16_t sharedBorderWidth = 0;

inline int DefaultBorderWidth(const UI_SCREEN &screen)
{
    return screen.textMode ? 1 : 4;
}

inline int BorderWidth(const UI_SCREEN &screen)
{
    return sharedBorderWidth > 0 ? sharedBorderWidth : DefaultBorderWidth(screen);
}
