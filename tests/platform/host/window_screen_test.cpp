/*
 * Checks the picture a WINDOW_SCREEN composes, pixel by pixel. A test sets the mode, cells, cursor
 * or pointer, calls Compose, and then reads the result with Pixel; what was set shows up after
 * that call. Compose also tells whether the picture changed, which several tests check by calling
 * it again. The text tests use a small 4 x 2 screen of their own, while the graphics test takes
 * the display of the running machine.
 */
#include "platform/host/window_screen.hpp"

#include "platform/bios/rom_fonts.hpp"
#include "platform/bios/video.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using platform::WINDOW_SCREEN;

// Colours are 0xRRGGBB, the form Pixel returns.
constexpr std::uint32_t BLUE = 0x0000AA, GREY = 0xAAAAAA, WHITE = 0xFFFFFF, YELLOW = 0xFFFF55, BLACK = 0;

// A text screen of a few cells, as the BIOS gives it.
struct TEXT
{
    int columns = 4, lines = 2;
    // Two bytes a cell, sized for the 4 x 2 above; other dimensions need another size here.
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(2 * 4 * 2, 0);
    platform::DISPLAY_VIEW View(int mode = 3, bool blink = true) const
    {
        platform::DISPLAY_VIEW view;
        view.mode = mode;
        view.monochrome = mode == 7;
        view.blink = blink;
        view.columns = columns;
        view.lines = lines;
        // The view borrows the cells, so the TEXT has to outlive its use.
        view.cells = cells.data();
        return view;
    }
    void Set(int column, int line, std::uint8_t character, std::uint8_t attribute)
    {
        // Character first, then attribute: cell (2, 1) is at 2 * (1 * 4 + 2) = 12, its attribute
        // at 13.
        cells[2 * (line * columns + column)] = character;
        cells[2 * (line * columns + column) + 1] = attribute;
    }
};

// The colours of a cell's pixels that its glyph sets and leaves clear.
void ExpectCell(const WINDOW_SCREEN &screen, int column, int line, std::uint8_t character, std::uint32_t fore,
                std::uint32_t back)
{
    const std::uint8_t *glyph = platform::ROM_FONT_8X16 + 16 * character;
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 8; ++x)
        {
            // Bit 7 of a glyph row is its leftmost pixel.
            const bool set = glyph[row] & (0x80 >> x);
            ASSERT_EQ(screen.Pixel(column * 8 + x, line * 16 + row), set ? fore : back)
                << "cell " << column << "," << line << " row " << row << " x " << x;
        }
}

class WindowScreenTest : public ::testing::Test
{
protected:
    HEADLESS_MACHINE machine{80, 25, true}; // the VGA's text colours
    WINDOW_SCREEN screen;
    TEXT text;
};

TEST_F(WindowScreenTest, TextCellsAreDrawnWithTheRomFontInTheirColours)
{
    // The low four bits are the foreground and the high ones the background: 1E is yellow on blue.
    // DB is the full block, so its whole cell has the foreground colour.
    text.Set(0, 0, 'A', 0x1E);
    text.Set(1, 0, 0xDB, 0x07);
    text.Set(2, 1, 'g', 0xF0);
    screen.SetMode(text.View());
    screen.SetCursor(platform::CURSOR_VIEW{0, 0, 0, 0, false});
    ASSERT_TRUE(screen.Compose());
    EXPECT_EQ(screen.Width(), 32);
    EXPECT_EQ(screen.Height(), 32);
    ExpectCell(screen, 0, 0, 'A', YELLOW, BLUE);
    ExpectCell(screen, 1, 0, 0xDB, GREY, BLACK);
    ExpectCell(screen, 2, 1, 'g', BLACK, GREY); // blinking: the top bit is not shown
    // Nothing was set since the last call, so there is no change to report.
    EXPECT_FALSE(screen.Compose());

    // Without blinking the top bit is a bright background.
    screen.SetCells(text.View(3, false), 6, 1);
    // The update names one cell, index 1 * 4 + 2 = 6, and that is enough to count as a change.
    ASSERT_TRUE(screen.Compose());
    ExpectCell(screen, 2, 1, 'g', BLACK, WHITE);
}

TEST_F(WindowScreenTest, MonochromeTextUsesTheMdaAttributes)
{
    struct CASE
    {
        std::uint8_t attribute;
        std::uint32_t fore, back;
        bool underline;
    };
    // Attribute 01 means underlined grey here, not blue, and 00 hides the character.
    static const CASE cases[] = {
        {0x07, GREY, BLACK, false}, {0x0F, WHITE, BLACK, false}, {0x70, BLACK, GREY, false},
        {0x01, GREY, BLACK, true},  {0x00, BLACK, BLACK, false},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(int(c.attribute));
        text.Set(0, 0, 'x', c.attribute);
        screen.SetMode(text.View(7));
        screen.SetCursor(platform::CURSOR_VIEW{0, 0, 0, 0, false});
        screen.Compose();
        // The glyph of 'x' leaves both of these pixels clear, so the first shows the background
        // and the one in the bottom row shows whether there is an underline.
        EXPECT_EQ(screen.Pixel(0, 0), c.back);
        EXPECT_EQ(screen.Pixel(0, 15), c.underline ? c.fore : c.back);
    }
}

TEST_F(WindowScreenTest, TheCursorAndTheDriversPointerAreDrawnOnTop)
{
    // A space has no pixels of its own, so yellow in this cell can come only from the cursor or
    // the pointer.
    text.Set(1, 1, ' ', 0x1E);
    screen.SetMode(text.View());
    // The BIOS's underline shape, 6-7 of an 8-line cell: the bottom four rows of 16.
    screen.SetCursor(platform::CURSOR_VIEW{1, 1, 6, 7, true});
    screen.Compose();
    // Cursor lines are doubled for the 16-row cell: 6 * 2 = 12 is the first row drawn, and row 11
    // is still background.
    EXPECT_EQ(screen.Pixel(8, 16 + 11), BLUE);
    EXPECT_EQ(screen.Pixel(8, 16 + 12), YELLOW);
    EXPECT_EQ(screen.Pixel(15, 16 + 15), YELLOW);
    screen.SetCursor(platform::CURSOR_VIEW{1, 1, 6, 7, false});
    screen.Compose();
    EXPECT_EQ(screen.Pixel(8, 16 + 15), BLUE);

    // The driver's pointer in driver pixels (8 per cell) inverts its cell.
    screen.SetPointer(platform::POINTER_VIEW{true, 8, 8});
    screen.Compose();
    EXPECT_EQ(screen.Pixel(8, 16), YELLOW);
    screen.SetPointer(platform::POINTER_VIEW{false, 8, 8});
    screen.Compose();
    EXPECT_EQ(screen.Pixel(8, 16), BLUE);
}

TEST_F(WindowScreenTest, AGraphicsModeShowsTheVgasFrame)
{
    // Mode 13h, 320 x 200 with one byte a pixel, so offset 320 * 10 + 20 is pixel (20, 10).
    Call(0x10, 0x0013);
    std::uint8_t *window = nullptr;
    platform::DOSMAPREALSEG(0xA000, 0x10000, window);
    platform::WriteMemory(window + 320 * 10 + 20, 15);
    screen.SetMode(platform::CurrentDisplay());
    ASSERT_TRUE(screen.Compose());
    EXPECT_EQ(screen.Width(), 320);
    EXPECT_EQ(screen.Height(), 200);
    EXPECT_EQ(screen.Pixel(20, 10), WHITE);
    EXPECT_EQ(screen.Pixel(21, 10), BLACK);
    EXPECT_FALSE(screen.Compose());
    platform::WriteMemory(window + 320 * 10 + 21, 1);
    // The screen was not told of the write; Compose finds it in the frame.
    ASSERT_TRUE(screen.Compose());
    EXPECT_EQ(screen.Pixel(21, 10), BLUE);

    // The driver's arrow: a black tip and a white inside.
    screen.SetPointer(platform::POINTER_VIEW{true, 100, 50});
    ASSERT_TRUE(screen.Compose());
    EXPECT_EQ(screen.Pixel(100, 50), BLACK);
    EXPECT_EQ(screen.Pixel(101, 52), WHITE);
    EXPECT_EQ(screen.Pixel(107, 50), BLACK); // beside the arrow: the frame
    // The frame must still be followed while the arrow is shown over it.
    platform::WriteMemory(window + 320 * 50 + 107, 15);
    screen.Compose();
    EXPECT_EQ(screen.Pixel(107, 50), WHITE);
}

} // namespace
