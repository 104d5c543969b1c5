// The graphics library's real-mode services: BIOS calls from protected mode, real-mode
// segments mapped to selectors (with a small cache), real-mode memory, and the DAC
// (colour table) services built on the BIOS and the DAC ports.
//
// Sections: interrupts; segments; real-mode memory; DAC.
//
// A selector is the extender's protected-mode pointer to a segment: here a native
// pointer into the virtual PC's memory.
#pragma once

#include "platform/pc/registers.hpp"

#include <cstdint>

// [SECTION] Interrupts
struct GFX_REGISTERS
{
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Issues the real-mode interrupt with AX-DX, ES and DS; answers AX. AX-DX come back as
// the call left them.
std::uint16_t GfxRealInterrupt(std::uint8_t number, GFX_REGISTERS &registers, std::uint16_t es,
                               std::uint16_t ds);
// The same with every register (BP, DI, the segments and the carry flag) in and out.
void GfxRealCall(std::uint8_t number, platform::REGISTERS &registers);

// [SECTION] Segments
constexpr int GFX_SEGMENT_CACHE_SIZE = 20;

// The selector of a real-mode segment, from the cache or newly mapped (and cached);
// null when the segment lies outside memory.
std::uint8_t *GfxMapRealSegment(std::uint16_t segment, std::uint32_t size, std::uint16_t flags);
// 1 when the selector was in the cache and is now released, else 0.
std::int16_t GfxUnmapRealSegment(const std::uint8_t *selector);
// Forgets every cached selector.
void GfxResetSegmentCache();
// The selector of the segment, which becomes the library's video memory.
std::uint8_t *GfxSetVideoSegment(std::uint16_t segment);

// [SECTION] Real-mode memory
// A block of real-mode memory and its segment; null when there is none.
std::uint8_t *GfxAllocReal(std::uint32_t size, std::uint16_t &segment);
void GfxFreeReal(std::uint8_t *selector);
// The protected-mode pointer of a real-mode far address; null outside memory.
std::uint8_t *GfxRealToProt(platform::REAL_POINTER address);

// [SECTION] DAC
constexpr std::uint16_t GFX_ERROR_DAC_RANGE = 0x9E01;

// Writes count DAC entries from first (3 bytes each, components 0-63). 1, or 0 with
// GFX_ERROR_DAC_RANGE when the entries do not lie within 0-255.
std::int16_t GfxSetDacRange(std::int16_t first, std::int16_t count, const std::uint8_t *rgb);
// Fills all 256 DAC entries with a rising ramp from that level (0-60) and lets the BIOS
// turn them into grey shades.
void GfxLoadGreyRamp(std::int16_t level);
