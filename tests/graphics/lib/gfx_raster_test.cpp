/*
 * Draws pixels, blocks, spans, lines and glyphs with the raster routines and compares the screen
 * with the expected pictures. Tests of drawing set a mode first, because the routines take layout,
 * clip and draw operation from the shared gfxState; changing drawWord or the clip there changes
 * what later calls do. The fixture's Pixel and Row read the screen through the machine's host and
 * not through GfxRasterRead, so an error shared by the library's writing and reading cannot hide.
 * Several tests run over modeCases to cover the different memory layouts.
 */
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_rows.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One mode of each layout the raster routines know.
struct MODE_CASE
{
    const char *name;
    std::uint16_t request;
    std::int16_t colour; // a colour other than 0 that the mode has
};
// The colours have to fit the mode: 200 needs 256 colours, and 13, or 1101b, needs four planes,
// one of which must stay clear.
const MODE_CASE modeCases[] = {
    {"planar, sixteen colours", GFX_CLASS_VGA, 13},
    {"planar, two colours", GFX_BIOS_MODE + 0x11, 1},
    {"planar, 320 wide", GFX_BIOS_MODE + 0x0D, 9},
    {"256 colours", GFX_CLASS_256, 200},
    {"CGA two colours", GFX_CLASS_CGA, 1},
    {"CGA four colours", GFX_BIOS_MODE + 4, 2},
    {"rows in quarters", GFX_CLASS_MODE_8, 1},
};

struct RASTER_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;

    int Pixel(int x, int y) { return machine.host.PixelValue(x, y); }
    // The pixels of a row as text: '.' for 0, '#' for the colour, '?' for anything else.
    std::string Row(int y, int x1, int x2, int colour)
    {
        std::string text;
        for (int x = x1; x <= x2; ++x)
        {
            const int value = Pixel(x, y);
            text += value == 0 ? '.' : value == colour ? '#' : '?';
        }
        return text;
    }
};

// [SECTION] Pixels

TEST_F(RASTER_FIXTURE, PixelsAreWrittenAndReadInEveryLayout)
{
    for (const MODE_CASE &m : modeCases)
    {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(GfxSetMode(m.request), 1);
        // Built after the mode set, since the last point uses the new maxX and maxY. x 7 and 8 lie
        // on both sides of a byte boundary when a byte holds eight pixels.
        const std::int16_t points[][2] = {{0, 0}, {1, 1}, {7, 2}, {8, 3}, {gfxState.maxX, gfxState.maxY}};
        for (const auto &p : points)
        {
            EXPECT_EQ(GfxRasterPixel(p[0], p[1], m.colour), 1);
            EXPECT_EQ(Pixel(p[0], p[1]), m.colour) << p[0] << "," << p[1];
            EXPECT_EQ(GfxRasterRead(p[0], p[1]), m.colour);
        }
        EXPECT_EQ(Pixel(2, 2), 0);
        EXPECT_EQ(Pixel(6, 2), 0);
        EXPECT_EQ(Pixel(9, 3), 0);
        EXPECT_EQ(GfxRasterRead(2, 2), 0);
        // By xor the same colour takes the pixel back.
        gfxState.drawWord = 0x2000;
        GfxRasterPixel(7, 2, m.colour);
        // Back to plain drawing; otherwise the next mode's pixels would be combined with the
        // screen by xor.
        gfxState.drawWord = 0;
        EXPECT_EQ(Pixel(7, 2), 0);
        GfxPlanarEnd();
        ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
    }
}

TEST_F(RASTER_FIXTURE, PixelsOutsideTheClipAreNeitherWrittenNorRead)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    // Drawn while the clip is still the whole screen. The later read gives -1 and not 4, which
    // shows that the clip refuses the read.
    GfxRasterPixel(50, 50, 4);
    GfxSetClip(10, 10, 40, 40);
    EXPECT_EQ(GfxRasterPixel(41, 20, 5), 0);
    EXPECT_EQ(GfxRasterPixel(20, 9, 5), 0);
    EXPECT_EQ(Pixel(41, 20), 0);
    EXPECT_EQ(GfxRasterRead(50, 50), -1);
    // The clip's right and bottom edges belong to it: x 40 is drawn, while x 41 was refused.
    EXPECT_EQ(GfxRasterPixel(40, 40, 5), 1);
    // Without pixel clipping the screen is still the limit.
    EXPECT_NE(GfxPixelClipping(false), 0);
    // The call returns the previous setting, so the second one gives 0.
    EXPECT_EQ(GfxPixelClipping(false), 0);
    EXPECT_EQ(GfxRasterRead(50, 50), 4);
    EXPECT_EQ(GfxRasterPixel(640, 0, 5), 0);
    EXPECT_EQ(GfxRasterRead(-1, 0), -1);
    GfxPixelClipping(true);
}

// [SECTION] Blocks, runs and spans

TEST_F(RASTER_FIXTURE, BlocksKeepThePixelsBesideTheirEndBytes)
{
    for (const MODE_CASE &m : modeCases)
    {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(GfxSetMode(m.request), 1);
        GfxRasterBlock(3, 5, 13, 3, m.colour); // x 3-15, y 5-7
        EXPECT_EQ(Row(4, 0, 17, m.colour), "..................");
        for (int y = 5; y <= 7; ++y)
            EXPECT_EQ(Row(y, 0, 17, m.colour), "...#############..") << y;
        EXPECT_EQ(Row(8, 0, 17, m.colour), "..................");
        // Within one byte, and by xor over part of the block.
        GfxRasterBlock(20, 5, 2, 1, m.colour);
        EXPECT_EQ(Row(5, 18, 23, m.colour), "..##..");
        gfxState.drawWord = 0x2000;
        // The xor covers x 0-7 of a row that is set from x 3 to 15. Pixels 0-2 turn on, 3-7 turn
        // off, and 8-15 keep their colour.
        GfxRasterBlock(0, 6, 8, 1, m.colour);
        gfxState.drawWord = 0;
        EXPECT_EQ(Row(6, 0, 17, m.colour), "###.....########..");
        ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
    }
}

TEST_F(RASTER_FIXTURE, BlocksRunsAndSpansStayInsideTheClip)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    GfxSetClip(10, 10, 19, 19);
    // Three overlapping shapes, each larger than the clip: a block in 3, a run down column 12 in
    // 5, and a patterned row 15 in 6. Their order matters, as the later ones replace the pixels
    // they draw.
    GfxRasterBlock(0, 0, 640, 480, 3);
    GfxRasterRun(12, 0, 100, 5);
    const std::uint8_t stripes[] = {0xF0};
    GfxRasterPatternSpan(-5, 100, 15, stripes, 1, 6);
    GfxSetClip(0, 0, 639, 479);
    EXPECT_EQ(Row(9, 8, 21, 3), "..............");
    EXPECT_EQ(Row(10, 8, 21, 3), "..##?#######..");
    EXPECT_EQ(Pixel(12, 19), 5);
    EXPECT_EQ(Pixel(12, 20), 0);
    // Pattern bits follow the screen's byte columns: the 1 bits of F0h are x mod 8 = 0-3.
    EXPECT_EQ(Row(15, 8, 21, 3), "..???###????..");
    // The 0 bits of the pattern leave the row alone. x 10 and 11 are bits 2 and 3 and take 6, x 12
    // keeps the run's 5, x 13-15 keep the block's 3, and x 16-19 take 6 again.
    EXPECT_EQ(Pixel(16, 15), 6);
    EXPECT_EQ(Row(20, 8, 21, 3), "..............");
}

TEST_F(RASTER_FIXTURE, PatternSpansRepeatTheirBytesAlongTheRow)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    const std::uint8_t pattern[] = {0xAA, 0x0F};
    GfxRasterPatternSpan(30, 2, 0, pattern, 2, 7); // ends given the wrong way round
    // The pattern byte is chosen by screen column, not by the start of the span. AAh covers x 0-7
    // and 16-23, and 0Fh covers 8-15 and 24-31. The span begins at x 2, so the first bit of AAh is
    // skipped, and it includes x 30.
    EXPECT_EQ(Row(0, 0, 32, 7), "..#.#.#.....#####.#.#.#.....###..");
}

// [SECTION] Lines

TEST_F(RASTER_FIXTURE, LinesFollowTheErrorTermsAndThePattern)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    // From (0, 0) to (9, 3): dx 9, dy 3.
    GFX_LINE line;
    line.colour = 2;
    line.count = 10;
    line.errorNegative = 2 * 3;
    line.errorPositive = 2 * 3 - 2 * 9;
    // The error starts at -3. While it is negative, 6 is added and y stays; otherwise -12 is added
    // and y steps. It runs -3, 3, -9, -3, 3, -9, so the steps come after x 1, 4 and 7.
    line.error = 2 * 3 - 9;
    EXPECT_EQ(GfxRasterLine(line), 10);
    EXPECT_EQ(Row(0, 0, 9, 2), "##........");
    EXPECT_EQ(Row(1, 0, 9, 2), "..###.....");
    EXPECT_EQ(Row(2, 0, 9, 2), ".....###..");
    EXPECT_EQ(Row(3, 0, 9, 2), "........##");

    // The pattern 8000h draws the first of every 16 pixels; the phase moves it.
    GFX_LINE dashed;
    dashed.y = 10;
    dashed.colour = 1;
    dashed.count = 40;
    dashed.error = -1; // straight right
    dashed.pattern = 0x8000;
    // The result counts the pixels drawn, at x 0, 16 and 32, not the 40 positions walked.
    EXPECT_EQ(GfxRasterLine(dashed), 3);
    EXPECT_EQ(Row(10, 0, 39, 1), "#...............#...............#.......");
    dashed.y = 11;
    // The line starts at pattern position 14, so position 0, the only set bit, comes round two
    // pixels later, at x 2, 18 and 34.
    dashed.phase = 14;
    EXPECT_EQ(GfxRasterLine(dashed), 3);
    EXPECT_EQ(Row(11, 0, 39, 1), "..#...............#...............#.....");
}

TEST_F(RASTER_FIXTURE, SteepLinesStepUpOrDown)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    GFX_LINE line;
    line.x = 5;
    line.y = 10;
    line.colour = 9;
    line.count = 5;
    // Axis 1 makes y advance with each pixel, and direction -1 makes it go up while x still grows
    // to the right.
    line.axis = 1;
    line.direction = -1;
    line.errorNegative = 2 * 1;
    line.errorPositive = 2 * 1 - 2 * 4;
    // The error starts at -2 and reaches 0 after one pixel. Zero already counts as a step, so x
    // goes from 5 to 6 between y 9 and y 8.
    line.error = 2 * 1 - 4;
    GfxRasterLine(line);
    for (int y = 6; y <= 10; ++y)
        EXPECT_EQ(Row(y, 4, 7, 9), y >= 9 ? ".#.." : "..#.") << y;
}

TEST_F(RASTER_FIXTURE, CgaRowsAlternateBetweenTheTwoHalves)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_CGA), 1);
    GFX_LINE line;
    line.colour = 1;
    line.count = 4;
    line.axis = 1;
    // Adding 0 keeps the error at -4, so it never turns positive and the line never steps
    // sideways.
    line.errorNegative = 0;
    line.errorPositive = -8;
    line.error = -4; // straight down
    GfxRasterLine(line);
    // The 4000h bytes take in both halves: even rows from 0000h and odd rows from 2000h, with 50h
    // bytes to a row within each half.
    const std::uint8_t *memory = platform::Pc().Address(0xB800, 0, 0x4000);
    EXPECT_EQ(memory[0x0000], 0x80); // y 0
    EXPECT_EQ(memory[0x2000], 0x80); // y 1
    EXPECT_EQ(memory[0x0050], 0x80); // y 2
    EXPECT_EQ(memory[0x2050], 0x80); // y 3
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Pixel(0, y), 1);
}

TEST_F(RASTER_FIXTURE, RecordedLinesKeepTheirPointsUpToTheCapacity)
{
    GFX_LINE line;
    line.x = 2;
    line.y = 3;
    line.count = 4;
    line.errorNegative = 0;
    line.errorPositive = -8;
    line.error = -4; // straight right
    line.pattern = 0x0000; // the pattern does not matter for recording
    // Room for three records of three 16-bit values, x, y and the edge, which matches the capacity
    // of 3 and the entry size of 6 bytes.
    std::int16_t records[3 * 3] = {};
    GFX_POINT_BUFFER buffer;
    buffer.records = records;
    buffer.capacity = 3;
    buffer.entrySize = 6;
    buffer.edge = 7;
    // The line has four points, but the fourth, (5, 3), finds no room and is left out of both the
    // buffer and the returned count.
    EXPECT_EQ(GfxRecordLine(line, buffer), 3);
    EXPECT_EQ(buffer.used, 3);
    const std::int16_t expected[] = {2, 3, 7, 3, 3, 7, 4, 3, 7};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(records[i], expected[i]) << i;
}

// [SECTION] Glyphs

TEST_F(RASTER_FIXTURE, GlyphsDrawTheirOneBitsFromTheStartBit)
{
    for (const MODE_CASE &m : modeCases)
    {
        SCOPED_TRACE(m.name);
        ASSERT_EQ(GfxSetMode(m.request), 1);
        // Two rows of 2 bytes; the glyph is the 5 bits from bit 3.
        const std::uint8_t bits[] = {0b00010110, 0b10000000, 0b00011111, 0b11111111};
        // The first glyph row has the bits 1 0 1 1 0 from bit 3 on. The 0 falls on x 6, so the
        // pixel set here must survive for the row to read as four in a line.
        GfxRasterPixel(6, 10, m.colour); // under a 0 bit: left alone
        GfxRasterGlyph(5, 10, m.colour, bits, 3, 5, 2, 2);
        EXPECT_EQ(Row(10, 4, 10, m.colour), ".####..");
        EXPECT_EQ(Row(11, 4, 10, m.colour), ".#####.");
        GfxPlanarEnd();
        ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
    }
}

TEST_F(RASTER_FIXTURE, GlyphsAreClippedPixelByPixel)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    const std::uint8_t bits[] = {0xFF, 0xFF};
    GfxSetClip(0, 0, 639, 479);
    // Two rows of one byte each, at y -1 and 0. Only the second row is on the screen, and of x
    // 636-643 only 636-639 are.
    GfxRasterGlyph(636, -1, 4, bits, 0, 8, 2, 1);
    EXPECT_EQ(Row(0, 632, 639, 4), "....####");
}

// [SECTION] Planar registers

TEST_F(RASTER_FIXTURE, DrawingLeavesThePlanarRegistersForTheNextAndResetRestoresThem)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    gfxState.drawWord = 0x2000;
    GfxRasterPixel(1, 1, 3);
    gfxState.drawWord = 0;
    // Graphics controller register 5 holds write mode 2, and register 3 holds 18h, the xor
    // function. Setting drawWord back to 0 does not touch them; that waits for the next drawing
    // call or GfxPlanarReset.
    EXPECT_EQ(GfxReadIndexed(0x3CE, 5), 0x02);
    EXPECT_EQ(GfxReadIndexed(0x3CE, 3), 0x18);
    GfxPlanarReset();
    EXPECT_EQ(GfxReadIndexed(0x3CE, 3), 0x00);
    EXPECT_EQ(GfxReadIndexed(0x3CE, 5), 0x00);
    EXPECT_EQ(GfxReadIndexed(0x3CE, 8), 0xFF);
    GfxPlanarReadCompare();
    // 0Ah is write mode 2 together with bit 3, read mode 1, in which a read returns colour
    // comparisons instead of plane data.
    EXPECT_EQ(GfxReadIndexed(0x3CE, 5), 0x0A);
    GfxPlanarFunction(2);
    EXPECT_EQ(GfxReadIndexed(0x3CE, 5), 0x02);
    // The function number sits in bits 3 and 4 of the register, so 2, which is OR, gives 10h.
    EXPECT_EQ(GfxReadIndexed(0x3CE, 3), 0x10);
    // A read still works from read mode 1.
    GfxPlanarReadCompare();
    EXPECT_EQ(GfxRasterRead(1, 1), 3);
}

} // namespace
