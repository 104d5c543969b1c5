#include "kernel/event/palette.hpp"

namespace
{

// fill, colour, mono, pattern, 16+ fore/back, 2-colour fore/back, <16 fore/back
const UI_COLOR_SET backgroundColours = {0x0020, 0x90, 0x70, 12, 0, 3, 0, 1, 0, 1};
const UI_COLOR_SET xorColours = {0xFFB0, 0x0F, 0x7F, 1, 15, 0, 1, 0, 1, 0};
const UI_COLOR_SET markedColours = {0x0020, 0x30, 0x0F, 1, 0, 3, 1, 0, 0, 1};

} // namespace

const UI_COLOR_SET *backgroundPalette = &backgroundColours;
const UI_COLOR_SET *xorPalette = &xorColours;
const UI_COLOR_SET *markedPalette = &markedColours;
