/*
 * Checks the real-mode bridge on an emulated PC: interrupts carry a register set in and out,
 * segments turn into host pointers equal to the machine's own addresses, and real memory blocks
 * can be allocated, addressed and freed. Each test builds its own GRAPHICS_MACHINE first, because
 * the calls act on the machine behind platform::Pc().
 */
#include "graphics/lib/gfx_real.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(GfxRealMode, InterruptsPassAndReturnTheRegisters)
{
    GRAPHICS_MACHINE machine;
    GFX_REGISTERS r;
    r.ax = 0x0F00;
    const std::uint16_t ax = GfxRealInterrupt(0x10, r, 0, 0);
    EXPECT_EQ(ax, r.ax);
    EXPECT_EQ(r.ax & 0xFF, 3);   // text mode 3
    EXPECT_EQ(r.ax >> 8, 80);    // columns
    EXPECT_EQ(r.bx >> 8, 0);     // page
}

TEST(GfxRealMode, SegmentsAreMappedOnceAndCachedUntilReleased)
{
    GRAPHICS_MACHINE machine;
    std::uint8_t *a = GfxMapRealSegment(0xA000, 0x10000, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, platform::Pc().Address(0xA000, 0));
    EXPECT_EQ(GfxMapRealSegment(0xA000, 0x10000, 0), a);
    // Releasing a mapped pointer gives 1 and forgets it, so a second release of the same pointer
    // gives 0, as null does.
    EXPECT_EQ(GfxUnmapRealSegment(a), 1);
    EXPECT_EQ(GfxUnmapRealSegment(a), 0);
    EXPECT_EQ(GfxUnmapRealSegment(nullptr), 0);
    // More segments than the cache holds are still mapped.
    for (std::uint16_t s = 0; s < GFX_SEGMENT_CACHE_SIZE + 5; ++s)
        EXPECT_NE(GfxMapRealSegment(static_cast<std::uint16_t>(0x2000 + s * 0x100), 16, 0), nullptr) << s;
    EXPECT_EQ(GfxSetVideoSegment(0xB800), platform::Pc().Address(0xB800, 0));
    EXPECT_EQ(gfxState.videoSelector, platform::Pc().Address(0xB800, 0));
}

TEST(GfxRealMode, RealMemoryIsAllocatedFreedAndAddressed)
{
    GRAPHICS_MACHINE machine;
    std::uint16_t segment = 0;
    std::uint8_t *block = GfxAllocReal(256, segment);
    ASSERT_NE(block, nullptr);
    // Offset 16 in the block's segment must land 16 bytes into the host block.
    EXPECT_EQ(GfxRealToProt(platform::MakeRealPointer(segment, 16)), block + 16);
    GfxFreeReal(block);
    EXPECT_EQ(platform::Pc().RealBlockSize(segment), 0u);
    EXPECT_EQ(GfxRealToProt(platform::MakeRealPointer(0x0040, 0x49)), platform::Pc().Address(0x0040, 0x49));
}

} // namespace
