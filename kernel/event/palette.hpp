// The colour set that every drawing operation of a display reads, and the three library
// colour sets that stand outside the palette maps.
#pragma once

#include <cstdint>

// Ten 16-bit words. The text display reads the fill character and the two attributes
// (background << 4 | foreground; the top bit is a bright background, never blinking);
// the graphics display the pattern and the colour pair of its colour depth.
struct UI_COLOR_SET
{
    std::uint16_t fill;            // fill character: a blank, or U+2591 for scroll-bar tracks
    std::uint16_t colourAttribute; // text attribute on a colour adapter
    std::uint16_t monoAttribute;   // text attribute on a monochrome adapter
    std::uint16_t pattern;         // graphics fill pattern (1 solid)
    std::uint16_t foreground;      // graphics display with 16 colours or more
    std::uint16_t background;
    std::uint16_t monoForeground; // 2-colour graphics display
    std::uint16_t monoBackground;
    std::uint16_t cgaForeground; // graphics display with fewer than 16 colours (0 to 3)
    std::uint16_t cgaBackground;
};

static_assert(sizeof(UI_COLOR_SET) == 20, "a colour set is ten 16-bit words");

// Each points at a constant set; a caller may point one at a set of its own for a while
// (interactive tracking swaps xorPalette) and must put it back.
//   backgroundPalette  what no window covers: the text display's first cells, repaints
//   xorPalette         xor drawing: the focus rectangle and the rubber-band outline
//   markedPalette      the marked part of the text in string and text fields
extern const UI_COLOR_SET *backgroundPalette;
extern const UI_COLOR_SET *xorPalette;
extern const UI_COLOR_SET *markedPalette;
