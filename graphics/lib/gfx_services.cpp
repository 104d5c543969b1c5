/*
 * Provides the helpers the drawing code rests on: rounded integer arithmetic, pattern and memory
 * operations, clipping of straight runs, point sorting, and access to ports, BIOS, DOS and the
 * DAC. Most are independent of one another and keep no state; GfxClipRun reads the clip rectangle
 * in gfxState. The hardware routines go through GfxPortIn and GfxPortOut or the indexed-register
 * pair, and the Hercules switch combines these with mapped real-mode memory in a fixed order.
 */
#include "graphics/lib/gfx_services.hpp"

#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Sections: arithmetic; patterns; run clipping; memory; sorting; ports and BIOS; DAC;
// Hercules.

// [SECTION] Arithmetic

std::int16_t GfxMulDiv(std::int16_t a, std::int16_t b, std::int16_t c)
{
    if (b == c || c == 0) return a;
    const std::int32_t product = static_cast<std::int32_t>(a) * b;
    std::int32_t quotient = product / c;
    const std::int32_t remainder = product % c;
    // Division truncates toward zero, so a remainder of at least half the divisor moves the
    // quotient one further from zero: 7 × 3 / 2 is 10 remainder 1 and gives 11, and -7 × 3 / 2
    // gives -11.
    if (2 * std::abs(remainder) >= std::abs(static_cast<std::int32_t>(c)))
        quotient += (product < 0) == (c < 0) ? 1 : -1;
    return static_cast<std::int16_t>(quotient);
}

std::uint16_t GfxDivRound(std::uint16_t a, std::uint16_t b)
{
    if (b == 0) return 0;
    // Held in 32 bits so that doubling it below cannot overflow: 7 / 2 leaves 1, and 2 × 1 reaches
    // 2, giving 4.
    const std::uint32_t remainder = a % b;
    return static_cast<std::uint16_t>(a / b + (2 * remainder >= b ? 1 : 0));
}

// [SECTION] Patterns

std::uint16_t GfxReversePattern(std::uint16_t pattern)
{
    std::uint16_t reversed = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (pattern & (1u << bit)) reversed = static_cast<std::uint16_t>(reversed | (0x8000u >> bit));
    return reversed;
}

std::uint16_t GfxRotatePattern(std::uint16_t pattern, std::int16_t n)
{
    // Brings negative counts into 0-15: n = -1 becomes 15, and a right turn by 15 is a left turn
    // by 1.
    const int k = ((n % 16) + 16) % 16;
    if (k == 0) return pattern;
    return static_cast<std::uint16_t>(pattern >> k | pattern << (16 - k));
}

// [SECTION] Run clipping

std::int16_t GfxClipRun(GFX_SEGMENT &s)
{
    // x and y are ordered separately, which keeps the run the same only because it is horizontal
    // or vertical; a slanted segment could turn into its mirror image.
    if (s.x1 > s.x2) std::swap(s.x1, s.x2);
    if (s.y1 > s.y2) std::swap(s.y1, s.y2);
    const GFX_RECT &clip = gfxState.clip;
    // An empty clip rectangle, as GfxSetClip leaves for an area off the screen, also counts as
    // outside.
    if (s.x2 < clip.left || s.x1 > clip.right || s.y2 < clip.top || s.y1 > clip.bottom ||
        clip.left > clip.right || clip.top > clip.bottom)
        return GFX_RUN_OUTSIDE;
    // Each end counts once, whichever coordinate was cut: a run from x 5 to 30 in a clip of 10 to
    // 20 becomes 10 to 20 and gives 2.
    std::int16_t moved = 0;
    if (s.x1 < clip.left || s.y1 < clip.top)
    {
        s.x1 = std::max(s.x1, clip.left);
        s.y1 = std::max(s.y1, clip.top);
        ++moved;
    }
    if (s.x2 > clip.right || s.y2 > clip.bottom)
    {
        s.x2 = std::min(s.x2, clip.right);
        s.y2 = std::min(s.y2, clip.bottom);
        ++moved;
    }
    return moved;
}

// [SECTION] Memory

void GfxCopy(const void *source, void *target, std::uint32_t count)
{
    // With a count of 0 neither pointer is handed on, so both may be null.
    if (count) std::memmove(target, source, count);
}

void GfxFill(void *buffer, std::uint32_t count, std::uint8_t byte)
{
    if (count) std::memset(buffer, byte, count);
}

std::uint32_t GfxFindByte(const void *buffer, std::uint32_t count, std::uint8_t byte)
{
    if (count == 0) return 0;
    const void *found = std::memchr(buffer, byte, count);
    return found ? static_cast<std::uint32_t>(static_cast<const std::uint8_t *>(found) -
                                              static_cast<const std::uint8_t *>(buffer))
                 : count;
}

void GfxTranslate(std::uint8_t *buffer, const std::uint8_t *table, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        buffer[i] = table[buffer[i]];
}

// [SECTION] Sorting

namespace
{

// A view over the caller's array of point records that sorts it in place. Whole records are
// swapped, so a third word travels with its point, but records with equal x and y may change their
// order.
struct POINT_RECORDS
{
    std::int16_t *base;
    int words; // 2 or 3

    std::int16_t *At(std::int32_t i) const { return base + i * words; }
    static bool Less(const std::int16_t *a, std::int16_t y, std::int16_t x)
    {
        return a[1] < y || (a[1] == y && a[0] < x);
    }
    static bool Greater(const std::int16_t *a, std::int16_t y, std::int16_t x)
    {
        return a[1] > y || (a[1] == y && a[0] > x);
    }
    void Swap(std::int32_t i, std::int32_t j) const { std::swap_ranges(At(i), At(i) + words, At(j)); }

    // Quicksort with the middle element as pivot; recursion only into the smaller part, so
    // that the depth stays logarithmic.
    void Sort(std::int32_t low, std::int32_t high) const
    {
        while (low < high)
        {
            const std::int16_t *middle = At(low + (high - low) / 2);
            // The pivot is copied by value because the swaps below can move the middle record.
            const std::int16_t pivotX = middle[0];
            const std::int16_t pivotY = middle[1];
            std::int32_t i = low;
            std::int32_t j = high;
            while (i <= j)
            {
                // Both scans stop at records equal to the pivot, which keeps them inside the range
                // without a bounds test.
                while (Less(At(i), pivotY, pivotX))
                    ++i;
                while (Greater(At(j), pivotY, pivotX))
                    --j;
                if (i <= j) Swap(i++, j--);
            }
            if (j - low < high - i)
            {
                Sort(low, j);
                low = i;
            }
            else
            {
                Sort(i, high);
                high = j;
            }
        }
    }
};

} // namespace

void GfxSortPoints(std::int16_t *records, std::int32_t count, std::int16_t size)
{
    // Other record sizes leave the array untouched.
    if (!records || count < 2 || (size != 4 && size != 6)) return;
    POINT_RECORDS{records, size / 2}.Sort(0, count - 1);
}

// [SECTION] Ports and BIOS

std::uint8_t GfxPortIn(std::uint16_t port)
{
    return platform::PortIn(port);
}

void GfxPortOut(std::uint16_t port, std::uint8_t value)
{
    platform::PortOut(port, value);
}

std::uint8_t GfxReadIndexed(std::uint16_t port, std::uint8_t index)
{
    // The index must go out first; it selects the register that the data port then reaches.
    platform::PortOut(port, index);
    return platform::PortIn(static_cast<std::uint16_t>(port + 1));
}

void GfxWriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value)
{
    platform::PortOut(port, index);
    platform::PortOut(static_cast<std::uint16_t>(port + 1), value);
}

std::uint8_t GfxReadFar(platform::REAL_POINTER address)
{
    std::uint8_t *pointer = nullptr;
    if (platform::DOSREALTOPROT(address, pointer) != platform::EXTENDER_OK || !pointer) return 0;
    return *pointer;
}

std::int16_t GfxHerculesTest()
{
    const std::uint8_t first = GfxPortIn(0x3BA) & 0x80;
    // The wait is bounded by a number of reads, not by time, so a port whose bit never changes
    // ends the test with 0.
    for (int i = 0; i < 0x8000; ++i)
        if ((GfxPortIn(0x3BA) & 0x80) != first) return 1;
    return 0;
}

const std::uint8_t *GfxRomFont(std::uint8_t which)
{
    platform::REGISTERS r;
    r.ax = 0x1130;
    r.bx = static_cast<std::uint16_t>(which << 8);
    // The font address comes back in ES:BP, which GfxRealInterrupt does not return, hence the call
    // with the full register set.
    GfxRealCall(0x10, r);
    // An answer of 0000:0000 counts as no font even when the carry flag is clear.
    if (r.Carry() || (r.es == 0 && r.bp == 0)) return nullptr;
    return GfxRealToProt(platform::MakeRealPointer(r.es, r.bp));
}

std::uint16_t GfxDosCall(std::uint8_t function, std::uint16_t dx)
{
    platform::REGISTERS registers;
    registers.ax = static_cast<std::uint16_t>(function << 8);
    registers.dx = dx;
    platform::Interrupt(0x21, registers);
    return registers.ax;
}

// [SECTION] DAC

void GfxDacWrite(std::uint8_t first, std::int16_t count, const std::uint8_t *rgb)
{
    // The start index is written once; the DAC moves to the next entry by itself after every third
    // data byte. Reading works alike but takes its index through port 3C7h.
    GfxPortOut(0x3C8, first);
    for (int i = 0; i < 3 * count; ++i)
        GfxPortOut(0x3C9, rgb[i]);
}

void GfxDacRead(std::uint8_t first, std::int16_t count, std::uint8_t *rgb)
{
    GfxPortOut(0x3C7, first);
    for (int i = 0; i < 3 * count; ++i)
        rgb[i] = GfxPortIn(0x3C9);
}

// [SECTION] Hercules

namespace
{

const std::uint8_t herculesGraphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                               0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
const std::uint8_t herculesTextCrtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                           0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
constexpr std::uint8_t HERCULES_GRAPHICS = 0x02;
constexpr std::uint8_t HERCULES_TEXT = 0x21; // blinking, 80 columns
constexpr std::uint8_t HERCULES_VIDEO_ON = 0x08;

void HerculesSwitch(std::uint8_t configuration, const std::uint8_t (&crtc)[12], std::uint16_t fill,
                    std::uint32_t words, std::uint8_t control, std::uint8_t biosMode)
{
    // The configuration port comes first because the card ignores the graphics bit of the mode
    // port until graphics is permitted here.
    GfxPortOut(0x3BF, configuration);
    GfxPortOut(0x3B8, control); // video off while the timing changes
    for (std::uint8_t i = 0; i < 12; ++i)
        GfxWriteIndexed(0x3B4, i, crtc[i]);
    // The screen is filled while video is still off, so old memory contents do not show in the new
    // mode. If the segment cannot be mapped, the fill is skipped and the switch still completes.
    if (std::uint8_t *memory = GfxMapRealSegment(0xB000, 2 * words, 0))
        for (std::uint32_t i = 0; i < words; ++i)
        {
            memory[2 * i] = static_cast<std::uint8_t>(fill & 0xFF);
            memory[2 * i + 1] = static_cast<std::uint8_t>(fill >> 8);
        }
    // The same control value plus the video bit: 02h + 08h = 0Ah for graphics, 21h + 08h = 29h for
    // text.
    GfxPortOut(0x3B8, static_cast<std::uint8_t>(control + HERCULES_VIDEO_ON));
    std::uint8_t *data = GfxMapRealSegment(0x0040, 0x100, 0);
    // 0040:0049 is where the BIOS keeps the current video mode, so programs asking it see the new
    // one.
    if (data) data[0x49] = biosMode;
}

} // namespace

void GfxHerculesGraphics()
{
    HerculesSwitch(3, herculesGraphicsCrtc, 0x0000, 0x4000, HERCULES_GRAPHICS, 6);
}

void GfxHerculesText()
{
    // 2000 words are 80 × 25 cells; 0720h is a space (20h) with attribute 07h, stored low byte
    // first.
    HerculesSwitch(0, herculesTextCrtc, 0x0720, 2000, HERCULES_TEXT, 7);
}
