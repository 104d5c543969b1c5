#include "graphics/lib/gfx_real.hpp"

#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>

// Sections: interrupts; segments; real-mode memory; DAC.

// [SECTION] Interrupts

std::uint16_t GfxRealInterrupt(std::uint8_t number, GFX_REGISTERS &registers, std::uint16_t es,
                               std::uint16_t ds)
{
    platform::REGISTERS r;
    r.ax = registers.ax;
    r.bx = registers.bx;
    r.cx = registers.cx;
    r.dx = registers.dx;
    r.es = es;
    r.ds = ds;
    platform::DosRealIntr(number, r);
    registers.ax = r.ax;
    registers.bx = r.bx;
    registers.cx = r.cx;
    registers.dx = r.dx;
    return r.ax;
}

void GfxRealCall(std::uint8_t number, platform::REGISTERS &registers)
{
    platform::DosRealIntr(number, registers);
}

// [SECTION] Segments

namespace
{

struct CACHED_SEGMENT
{
    std::uint16_t segment = 0;
    std::uint8_t *selector = nullptr; // null: a free entry
};

CACHED_SEGMENT segmentCache[GFX_SEGMENT_CACHE_SIZE];

} // namespace

std::uint8_t *GfxMapRealSegment(std::uint16_t segment, std::uint32_t size, std::uint16_t)
{
    for (const CACHED_SEGMENT &entry : segmentCache)
        if (entry.selector && entry.segment == segment) return entry.selector;
    std::uint8_t *selector = nullptr;
    if (platform::DOSMAPREALSEG(segment, size, selector) != platform::EXTENDER_OK) return nullptr;
    // A full cache still answers; the selector is then simply not kept.
    for (CACHED_SEGMENT &entry : segmentCache)
        if (!entry.selector)
        {
            entry = CACHED_SEGMENT{segment, selector};
            break;
        }
    return selector;
}

std::int16_t GfxUnmapRealSegment(const std::uint8_t *selector)
{
    if (!selector) return 0;
    for (CACHED_SEGMENT &entry : segmentCache)
        if (entry.selector == selector)
        {
            entry = CACHED_SEGMENT{};
            return 1;
        }
    return 0;
}

void GfxResetSegmentCache()
{
    for (CACHED_SEGMENT &entry : segmentCache)
        entry = CACHED_SEGMENT{};
}

std::uint8_t *GfxSetVideoSegment(std::uint16_t segment)
{
    gfxState.videoSelector = GfxMapRealSegment(segment, 0x10000, 0);
    return gfxState.videoSelector;
}

// [SECTION] Real-mode memory

std::uint8_t *GfxAllocReal(std::uint32_t size, std::uint16_t &segment)
{
    std::uint8_t *pointer = nullptr;
    if (platform::DOSALLOCREALSEG(size, segment, pointer) != platform::EXTENDER_OK) return nullptr;
    return pointer;
}

void GfxFreeReal(std::uint8_t *selector)
{
    if (selector) platform::DOSFREESEG(selector);
}

std::uint8_t *GfxRealToProt(platform::REAL_POINTER address)
{
    std::uint8_t *pointer = nullptr;
    if (platform::DOSREALTOPROT(address, pointer) != platform::EXTENDER_OK) return nullptr;
    return pointer;
}

// [SECTION] DAC

std::int16_t GfxSetDacRange(std::int16_t first, std::int16_t count, const std::uint8_t *rgb)
{
    if (first < 0 || first > 255 || count < 0 || first + count > 256 || (count > 0 && !rgb))
        return GfxSetError(GFX_ERROR_DAC_RANGE);
    GfxDacWrite(static_cast<std::uint8_t>(first), count, rgb);
    return 1;
}

void GfxLoadGreyRamp(std::int16_t level)
{
    level = std::clamp<std::int16_t>(level, 0, 60);
    // Four entries share one level; the second to fourth add one step of blue, red and
    // green, whose weights in the BIOS's grey sum rise in that order, so the shades rise
    // with the entry number.
    static const std::uint8_t baseColours[4][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    std::uint8_t ramp[256 * 3];
    for (int i = 0; i < 256; ++i)
    {
        // Eight groups of four in each block of 32 entries, each block 8 steps above the last.
        const int value = level + 8 * (i / 32) + (i % 32) / 4;
        for (int c = 0; c < 3; ++c)
            ramp[3 * i + c] = static_cast<std::uint8_t>(std::min(63, value + baseColours[i % 4][c]));
    }
    GfxDacWrite(0, 256, ramp);
    GFX_REGISTERS r;
    r.ax = 0x101B;
    r.bx = 0;
    r.cx = 256;
    GfxRealInterrupt(0x10, r, 0, 0);
}
