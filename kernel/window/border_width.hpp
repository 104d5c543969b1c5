// The frame width every window border takes on a display: 1 cell on the text display, 4
// pixels on a graphics display. The border class will keep it as its shared width; until
// then the window and the move-and-size loop both read it here.
#pragma once

#include "kernel/screen/screen.hpp"

inline int BorderWidth(const UI_SCREEN &screen)
{
    return screen.textMode ? 1 : 4;
}
