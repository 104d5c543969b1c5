// Small services of the graphics library's lowest layer: integer arithmetic, line
// patterns, run clipping, memory and sorting helpers, the ports, the BIOS data area and
// ROM fonts, the DAC ports and the Hercules mode switch.
//
// Sections: arithmetic; patterns; run clipping; memory; sorting; ports and BIOS; DAC;
// Hercules.
#pragma once

#include "platform/pc/registers.hpp"

#include <cstdint>

// [SECTION] Arithmetic
// a × b / c with a 32-bit product, rounded to nearest (halves away from zero); a itself
// when b = c or c = 0.
std::int16_t GfxMulDiv(std::int16_t a, std::int16_t b, std::int16_t c);
// Unsigned a / b, plus 1 when twice the remainder reaches b; 0 when b = 0.
std::uint16_t GfxDivRound(std::uint16_t a, std::uint16_t b);

// [SECTION] Patterns
std::uint16_t GfxReversePattern(std::uint16_t pattern);
// Rotated right by n mod 16.
std::uint16_t GfxRotatePattern(std::uint16_t pattern, std::int16_t n);

// [SECTION] Run clipping
// A horizontal or vertical segment {x1, y1, x2, y2}.
struct GFX_SEGMENT
{
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
constexpr std::int16_t GFX_RUN_OUTSIDE = 5;
// Orders the ends, then cuts the segment to the clip rectangle: the number of ends moved
// (0-2), or GFX_RUN_OUTSIDE when nothing of it is inside.
std::int16_t GfxClipRun(GFX_SEGMENT &segment);

// [SECTION] Memory
// Copies count bytes; the two areas may overlap.
void GfxCopy(const void *source, void *target, std::uint32_t count);
void GfxFill(void *buffer, std::uint32_t count, std::uint8_t byte);
// The index of the first occurrence, count when absent.
std::uint32_t GfxFindByte(const void *buffer, std::uint32_t count, std::uint8_t byte);
// Replaces each byte by its entry in the 256-byte table.
void GfxTranslate(std::uint8_t *buffer, const std::uint8_t *table, std::uint32_t count);

// [SECTION] Sorting
// Sorts records of `size` bytes (4: {x, y}, 6: {x, y, edge}, 16-bit each) by y, then x.
void GfxSortPoints(std::int16_t *records, std::int32_t count, std::int16_t size);

// [SECTION] Ports and BIOS
std::uint8_t GfxPortIn(std::uint16_t port);
void GfxPortOut(std::uint16_t port, std::uint8_t value);
// An indexed register (index port, data port = index port + 1).
std::uint8_t GfxReadIndexed(std::uint16_t port, std::uint8_t index);
void GfxWriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value);
// One byte of real-mode memory (the BIOS data area, the video ROM); 0 outside memory.
std::uint8_t GfxReadFar(platform::REAL_POINTER address);
// 1 when bit 7 of port 3BAh (the Hercules vertical retrace) changes within 0x8000 reads.
std::int16_t GfxHerculesTest();
// The ROM font int 10h AX=1130h gives for BH = which; null when the BIOS has none.
const std::uint8_t *GfxRomFont(std::uint8_t which);
// int 21h with AH = function and that DX; answers AX.
std::uint16_t GfxDosCall(std::uint8_t function, std::uint16_t dx);

// [SECTION] DAC
// RGB holds 3 bytes per entry, components 0-63.
void GfxDacWrite(std::uint8_t first, std::int16_t count, const std::uint8_t *rgb);
void GfxDacRead(std::uint8_t first, std::int16_t count, std::uint8_t *rgb);

// [SECTION] Hercules
void GfxHerculesGraphics();
void GfxHerculesText();
