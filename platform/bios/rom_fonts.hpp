// The video ROM's fonts: 256 glyphs of code page 437, 8 pixels wide, one byte per row
// (bit 7 the leftmost pixel), glyph after glyph, 8, 14 and 16 rows high. They are made at
// build time from the bitmap font of Debian's unifont package (tools/make_rom_fonts.cpp);
// the BIOS copies them into the ROM font area, where int 10h AX=1130h points.
#pragma once

#include <cstdint>

namespace platform
{

extern const std::uint8_t ROM_FONT_8X8[256 * 8];
extern const std::uint8_t ROM_FONT_8X14[256 * 14];
extern const std::uint8_t ROM_FONT_8X16[256 * 16];

} // namespace platform
