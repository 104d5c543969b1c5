/*
 * Checks the small helpers the graphics library is built on: rounded arithmetic, 16-bit line
 * patterns, clipping of horizontal and vertical runs, memory routines, point sorting, and access
 * to the BIOS, DOS and the DAC. The arithmetic, memory and sorting tests call plain functions on
 * local data. The clipping test works through the global gfxState, and the last two tests need a
 * GRAPHICS_MACHINE to answer their calls.
 */
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/vga/vga.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// [SECTION] Arithmetic and patterns

TEST(GfxArithmetic, MulDivRoundsToNearest)
{
    struct CASE
    {
        std::int16_t a, b, c, result;
    };
    // Halves round away from zero for either sign: 10 * 2 / 3 = 6.67 gives 7, and -1 * 1 / 2 =
    // -0.5 gives -1.
    static const CASE cases[] = {
        {10, 1, 3, 3},        {10, 2, 3, 7},     {1, 1, 2, 1},  {-1, 1, 2, -1}, {-10, 2, 3, -7},
        {10, -2, 3, -7},      {300, 640, 320, 600}, {1000, 1000, 100, 10000},
        {7, 5, 5, 7},         {7, 3, 0, 7}, // b = c and c = 0 leave a as it is
        {20000, 3, 2, 30000}, // the product needs 32 bits
    };
    for (const CASE &c : cases)
        EXPECT_EQ(GfxMulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(GfxArithmetic, DivRoundAddsOneFromHalfTheDivisor)
{
    // 10 / 4 leaves 2, which is half of 4, so the quotient 2 becomes 3; 9 / 4 leaves only 1 and
    // stays 2. The values are unsigned, since 32768 must come back whole, and a zero divisor gives
    // 0.
    EXPECT_EQ(GfxDivRound(10, 4), 3);
    EXPECT_EQ(GfxDivRound(9, 4), 2);
    EXPECT_EQ(GfxDivRound(65535, 2), 32768);
    EXPECT_EQ(GfxDivRound(5, 0), 0);
}

TEST(GfxPatterns, ReverseAndRotate)
{
    EXPECT_EQ(GfxReversePattern(0x8000), 0x0001);
    EXPECT_EQ(GfxReversePattern(0x5555), 0xAAAA);
    EXPECT_EQ(GfxReversePattern(0xF0C1), 0x830F);
    EXPECT_EQ(GfxRotatePattern(0x0001, 1), 0x8000);
    EXPECT_EQ(GfxRotatePattern(0x1234, 16), 0x1234);
    // Positive counts rotate to the right and are taken modulo 16, so 20 acts as 4 and moves the
    // last digit to the front. A negative count rotates to the left.
    EXPECT_EQ(GfxRotatePattern(0x1234, 20), 0x4123);
    EXPECT_EQ(GfxRotatePattern(0x1234, -4), 0x2341);
}

// [SECTION] Run clipping

TEST(GfxRuns, RunsAreOrderedThenCutToTheClip)
{
    gfxState.clip = GFX_RECT{10, 20, 100, 200};
    struct CASE
    {
        GFX_SEGMENT in;
        std::int16_t result;
        GFX_SEGMENT out;
    };
    // The result counts the ends that were cut: 0 to 500 loses both and becomes 10 to 100, which
    // gives 2. Both borders of the clip belong to it.
    static const CASE cases[] = {
        {{20, 50, 80, 50}, 0, {20, 50, 80, 50}},
        {{80, 50, 20, 50}, 0, {20, 50, 80, 50}},    // ends given backwards
        {{0, 50, 80, 50}, 1, {10, 50, 80, 50}},
        {{0, 50, 500, 50}, 2, {10, 50, 100, 50}},
        {{30, 300, 30, 0}, 2, {30, 20, 30, 200}},   // vertical
        {{0, 10, 500, 10}, GFX_RUN_OUTSIDE, {}},   // above
        {{101, 0, 101, 400}, GFX_RUN_OUTSIDE, {}}, // right of it
    };
    for (const CASE &c : cases)
    {
        GFX_SEGMENT s = c.in;
        EXPECT_EQ(GfxClipRun(s), c.result) << c.in.x1 << "," << c.in.y1;
        // A run outside the clip has no expected ends, so there is nothing more to compare.
        if (c.result == GFX_RUN_OUTSIDE) continue;
        EXPECT_EQ(s.x1, c.out.x1);
        EXPECT_EQ(s.y1, c.out.y1);
        EXPECT_EQ(s.x2, c.out.x2);
        EXPECT_EQ(s.y2, c.out.y2);
    }
    // gfxState is global, so the clip set above would otherwise still be there for later tests.
    gfxState = GFX_STATE{};
}

// [SECTION] Memory and sorting

TEST(GfxMemory, CopyFillFindAndTranslate)
{
    std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The source comes first. A simple forward copy would read bytes it had already overwritten
    // and repeat 1, 2 to the end.
    GfxCopy(bytes, bytes + 2, 5); // overlapping
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 8), (std::vector<std::uint8_t>{1, 2, 1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(GfxFindByte(bytes, 8, 3), 4u);
    // A byte that is not found gives the length, one past the last valid index.
    EXPECT_EQ(GfxFindByte(bytes, 8, 9), 8u);
    GfxFill(bytes, 3, 0xEE);
    EXPECT_EQ(bytes[2], 0xEE);
    EXPECT_EQ(bytes[3], 2);
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 - i);
    // Only two bytes are translated: EEh becomes 255 - 238 = 17, or 11h, and the third keeps EEh.
    GfxTranslate(bytes, table, 2);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[2], 0xEE);
}

TEST(GfxSorting, PointsSortByRowThenColumnAndKeepTheirEdge)
{
    // The size is in bytes: 4 for x and y, 6 when an edge word follows them.
    for (const std::int16_t size : {4, 6})
    {
        SCOPED_TRACE(size);
        const int words = size / 2;
        // The fixed seed gives the same records in each run, so a failure can be repeated.
        std::mt19937 random(7);
        std::vector<std::int16_t> records;
        for (int i = 0; i < 500; ++i)
        {
            const auto x = static_cast<std::int16_t>(random() % 50);
            const auto y = static_cast<std::int16_t>(random() % 20);
            records.insert(records.end(), {x, y});
            // The edge is worked out from its own point, so a record torn apart by the sort shows
            // up. The largest value, 49 * 100 + 19 = 4919, fits in 16 bits.
            if (words == 3) records.push_back(static_cast<std::int16_t>(x * 100 + y)); // the edge
        }
        GfxSortPoints(records.data(), 500, size);
        for (int i = 0; i < 500; ++i)
        {
            const std::int16_t *r = &records[static_cast<std::size_t>(i * words)];
            if (words == 3)
            {
                EXPECT_EQ(r[2], r[0] * 100 + r[1]);
            }
            if (i == 0) continue;
            const std::int16_t *p = r - words;
            // Equal points are allowed side by side, since random positions may repeat.
            EXPECT_TRUE(p[1] < r[1] || (p[1] == r[1] && p[0] <= r[0])) << i;
        }
    }
    std::int16_t sorted[] = {1, 1, 2, 2};
    GfxSortPoints(sorted, 2, 5); // no such record size: left alone
    EXPECT_EQ(sorted[0], 1);
}

// [SECTION] Ports, BIOS and DAC

TEST(GfxBiosServices, TheDataAreaAndTheRomFontsAreReached)
{
    GRAPHICS_MACHINE machine;
    // Byte 40h:49h of the BIOS data area holds the current video mode, here text mode 3.
    EXPECT_EQ(GfxReadFar(platform::MakeRealPointer(0x0040, 0x0049)), 3);
    const std::uint8_t *font = GfxRomFont(6); // 8 x 16
    ASSERT_NE(font, nullptr);
    // 'A' has ink somewhere in its 16 rows.
    EXPECT_TRUE(std::any_of(font + 16 * 'A', font + 16 * 'A' + 16, [](std::uint8_t row) { return row != 0; }));
    EXPECT_EQ(GfxDosCall(0x30, 0) & 0xFF, 6); // DOS 6
}

TEST(GfxDac, EntriesGoOutAndComeBack)
{
    GRAPHICS_MACHINE machine;
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    const std::uint8_t colours[] = {1, 2, 3, 63, 62, 61};
    // Each entry takes three bytes in the order red, green, blue, so entry 41 gets 63, 62, 61.
    GfxDacWrite(40, 2, colours);
    EXPECT_EQ(platform::VgaDacEntry(41).red, 63);
    EXPECT_EQ(platform::VgaDacEntry(41).blue, 61);
    std::uint8_t back[6] = {};
    GfxDacRead(40, 2, back);
    EXPECT_TRUE(std::equal(back, back + 6, colours));
}

} // namespace
