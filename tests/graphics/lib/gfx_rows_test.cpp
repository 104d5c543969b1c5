/*
 * Checks how whole rows of pixels travel between memory and the screen in planar, interleaved and
 * byte-per-pixel modes, and how rows are converted from one layout to another. A screen test sets
 * a mode, places the cursor with GfxRowCursor and then calls GfxRowPut or GfxRowGet. GfxRowPut
 * leaves the cursor one row further down, so the cursor must be placed again before a row is used
 * twice. Results are read back as pixel values or with GfxRowGetBytes. The conversion test works
 * on plain arrays and needs no machine.
 */
#include "graphics/lib/gfx_rows.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct ROWS_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;

    int Pixel(int x, int y) { return machine.host.PixelValue(x, y); }
    // The pixel values of a row as hexadecimal digits.
    std::string Values(int y, int x1, int x2)
    {
        std::string text;
        for (int x = x1; x <= x2; ++x)
            text += "0123456789ABCDEF"[Pixel(x, y) & 15];
        return text;
    }
    // Pixels from the digits, starting at (x, y).
    void Paint(int x, int y, const std::string &digits)
    {
        for (std::size_t i = 0; i < digits.size(); ++i)
            GfxRasterPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y),
                           static_cast<std::int16_t>(std::stoi(std::string(1, digits[i]), nullptr, 16)));
        GfxPlanarEnd();
    }
};

// [SECTION] Planar rows

TEST_F(ROWS_FIXTURE, PlanarRowsComeOutPlaneByPlaneAndGoBackWithEachOperation)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    const std::string source = "0123456789ABCDEF";
    Paint(16, 0, source);
    // Four planes of two bytes each, and after them two bytes in the place of a mask row, which
    // the operations below do not use.
    std::uint8_t row[4 * 2 + 2] = {};
    // Eight pixels share a byte in each plane, so x = 16 gives offset 16 / 8 = 2 and a 640-pixel
    // row is 80 bytes long.
    const GFX_ROW_CURSOR cursor = GfxRowCursor(16, 0);
    EXPECT_EQ(cursor.offset, 2u);
    EXPECT_EQ(cursor.step, 80u);
    GfxRowGet(row, 2, 4);
    // Plane 0 holds bit 0 of each pixel: 0101... for 0-7, the same for 8-F.
    EXPECT_EQ(row[0], 0x55);
    EXPECT_EQ(row[1], 0x55);
    // The planes follow one another at the row width of two bytes, so plane 3 begins at index 3 *
    // 2 = 6.
    EXPECT_EQ(row[6], 0x00); // plane 3 of 0-7
    EXPECT_EQ(row[7], 0xFF); // plane 3 of 8-F

    struct CASE
    {
        std::int16_t operation;
        const char *screen; // what lies there before
        const char *result;
    };
    // Source pixel 5 shows the operations: 5 AND 3 is 1, 5 OR 1 is 5, and 5 XOR 15 is 10, the
    // digit A.
    static const CASE cases[] = {
        {GFX_ROP_COPY, "FFFFFFFFFFFFFFFF", "0123456789ABCDEF"},
        {GFX_ROP_AND, "3333333333333333", "0123012301230123"},
        {GFX_ROP_OR, "1111111111111111", "1133557799BBDDFF"},
        {GFX_ROP_XOR, "FFFFFFFFFFFFFFFF", "FEDCBA9876543210"},
        {GFX_ROP_R, "0000000000000000", "0123456789ABCDEF"},
    };
    std::int16_t y = 10;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.operation);
        Paint(16, y, c.screen);
        GfxRowCursor(16, y);
        GfxRowPut(row, 2, 4, c.operation, 0);
        EXPECT_EQ(Values(y, 16, 31), c.result);
        ++y;
    }
}

TEST_F(ROWS_FIXTURE, TheEdgeMaskKeepsTheScreenBesideTheImage)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    Paint(8, 0, "5555555555555555");
    std::uint8_t row[2 * 4] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}; // colour 3
    GfxRowCursor(8, 0);
    // The first three pixels of the first byte and the last two of the last keep the screen.
    GfxRowPut(row, 2, 4, GFX_ROP_COPY, 0xE003);
    EXPECT_EQ(Values(0, 8, 23), "5553333333333355");
}

TEST_F(ROWS_FIXTURE, TheMaskRowDecidesWhereTheImageIsTaken)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    Paint(0, 0, "77777777");
    // The mask byte comes straight after the four planes. Its set bits take the image and its
    // clear bits leave the screen, so 0Fh changes pixels 4 to 7 only.
    std::uint8_t row[4 + 1] = {0xFF, 0x00, 0x00, 0x00, 0x0F}; // colour 1, mask on the right half
    GfxRowCursor(0, 0);
    GfxRowPut(row, 1, 4, GFX_ROP_MASK, 0);
    EXPECT_EQ(Values(0, 0, 7), "77771111");
}

TEST_F(ROWS_FIXTURE, RowsMoveDownAndOffTheScreenNothingHappens)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    std::uint8_t row[4] = {0x80, 0, 0, 0}; // one pixel of colour 1
    GfxRowCursor(0, 478);
    // Only the first two of the four rows fit on a screen of 480 rows; the other two must be
    // dropped without harm.
    for (int i = 0; i < 4; ++i)
        GfxRowPut(row, 1, 4, GFX_ROP_COPY, 0);
    EXPECT_EQ(Pixel(0, 478), 1);
    EXPECT_EQ(Pixel(0, 479), 1);
    // The buffer starts with nines so that a 0 proves the read below the screen filled it in.
    std::uint8_t back[4] = {9, 9, 9, 9};
    GfxRowCursor(0, 480);
    GfxRowGet(back, 1, 4);
    EXPECT_EQ(back[0], 0);
    // A row wider than the screen stops at its edge.
    std::uint8_t wide[4 * 4] = {0xFF, 0xFF, 0xFF, 0xFF};
    GfxRowCursor(624, 5);
    GfxRowPut(wide, 4, 4, GFX_ROP_COPY, 0);
    EXPECT_EQ(Values(5, 624, 639), "1111111111111111");
    EXPECT_EQ(Pixel(0, 6), 0);
}

// [SECTION] Other layouts

TEST_F(ROWS_FIXTURE, InterleavedRowsStepBetweenTheHalves)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_CGA), 1);
    const GFX_ROW_CURSOR cursor = GfxRowCursor(8, 3);
    // Odd rows lie in the half at 2000h. Row 3 is the second row there, which adds 80, and x = 8
    // adds one byte. Row 4 is back in the first half at 160, so a plain step of 2000h is not
    // enough and the cursor has to wrap.
    EXPECT_EQ(cursor.offset, 0x2000u + 80 + 1);
    EXPECT_EQ(cursor.step, 0x2000u);
    EXPECT_TRUE(cursor.wraps);
    const std::uint8_t row[] = {0xF0};
    for (int i = 0; i < 3; ++i)
        GfxRowPut(row, 1, 1, GFX_ROP_COPY, 0);
    for (int y = 3; y <= 5; ++y)
        EXPECT_EQ(Values(y, 8, 15), "11110000") << y;
}

TEST_F(ROWS_FIXTURE, ByteRowsTreatTheKeyColourAsTransparent)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    const std::uint8_t screen[] = {1, 2, 3, 4, 5, 6};
    GfxRowPutBytes(10, 20, 6, 1, screen);
    const std::uint8_t image[] = {9, 0, 9, 0, 0, 9};
    GfxRowCursor(10, 20);
    GfxRowPut(image, 6, 1, GFX_ROP_MASK, 0); // key colour 0
    std::uint8_t back[6] = {};
    GfxRowGetBytes(10, 20, 6, 1, back);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6), (std::vector<std::uint8_t>{9, 2, 9, 4, 5, 9}));
    GfxRowCursor(10, 20);
    // The screen now holds 9, 2, 9, 4, 5, 9. XOR with the same image turns each 9 into 0, and its
    // zeros change nothing.
    GfxRowPut(image, 6, 1, GFX_ROP_XOR, 0);
    GfxRowGetBytes(10, 20, 6, 1, back);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6), (std::vector<std::uint8_t>{0, 2, 0, 4, 5, 0}));
}

// [SECTION] Row conversions

TEST(GfxRowConversions, PlanesBytesAndMasks)
{
    // Pixels 0..7 of values 0, 1, 2, 3, 8, 9, 15, 4 in four planes.
    const std::uint8_t planes[4] = {0b01010110, 0b00110010, 0b00000011, 0b00001110};
    std::uint8_t bytes[8];
    // The last number but one is a base for the colours: pixel 5 has its bit set in planes 0 and
    // 3, which is 1 + 8 = 9, and comes out as 16 + 9 = 25.
    GfxPlanesToBytes(planes, 1, 8, 16, bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 8),
              (std::vector<std::uint8_t>{16, 17, 18, 19, 24, 25, 31, 20}));

    const std::uint8_t plane[1] = {0b10100000};
    // Only four of the eight pixels are asked for; a set bit becomes colour 7 and a clear bit 0.
    GfxPlaneToBytes(plane, 4, 7, bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t>{7, 0, 7, 0}));
    std::uint8_t four[4];
    // The bits of 1010 choose the planes: 1 and 3 receive the row, 0 and 2 are cleared.
    GfxPlaneToPlanes(plane, 1, 0b1010, four);
    EXPECT_EQ(std::vector<std::uint8_t>(four, four + 4), (std::vector<std::uint8_t>{0, 0xA0, 0, 0xA0}));

    std::uint8_t mask = 0;
    // A mask bit is set where the pixel differs from the key colour. Pixel 5 is the 9, and counted
    // from the left it is bit 2.
    GfxMaskFromPlanes(planes, 1, 9, &mask);
    EXPECT_EQ(mask, 0b11111011); // only pixel 5 has the key colour
    GfxMaskFromPlanes(planes, 1, 0, &mask);
    EXPECT_EQ(mask, 0b01111111);
}

} // namespace
