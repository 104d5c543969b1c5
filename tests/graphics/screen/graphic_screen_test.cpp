/*
 * Starts a graphics display on a virtual PC, draws through it and compares the pixels and state it
 * leaves with expected values. The fixture's Start builds the machine first and then the screen,
 * and tests that start several screens destroy the screen before the machine. Many tests clear the
 * picture to one known colour, so what a drawing call touched, and what it left alone, shows in
 * counts and rows of pixel values. Rectangles include their right and bottom edges, so a span from
 * 0 to 40 is 41 pixels. The text tests rest on the test font's block-shaped glyphs, which make
 * expected rows computable by hand.
 */
#include "graphics/screen/graphic_screen.hpp"

#include "foundation/text/string.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "platform/vga/vga.hpp"
#include "tests/graphics/screen/screen_fixture.hpp"

#include <string>
#include <vector>

namespace
{

// Keeps the low byte of each character, which leaves ASCII names unchanged. A null pointer gives
// an empty string, so a name that is not set fails the comparison and does not end the run.
std::string Narrow(const TRV_ICHAR *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Takes 6-bit DAC levels and packs them as red, green and blue bytes, the form FramePixel returns.
// The three levels may differ: colour 14 uses 63, 63, 50.
std::uint32_t Grey(int r, int g, int b)
{
    // Widens 6 bits to 8 by repeating the top bits at the bottom, so full level stays full: 63
    // becomes 252 | 3 = 255, 50 becomes 200 | 3 = 203 and 35 becomes 140 | 2 = 142.
    auto eight = [](int six) { return static_cast<std::uint32_t>((six << 2) | (six >> 4)); };
    return eight(r) << 16 | eight(g) << 8 | eight(b);
}

// [SECTION] Construction

TEST_F(GraphicScreenTest, StartsOnTheVgaWithTheFontOfTheCurrentDirectory)
{
    // The defaults are mode 4, the test font in the current directory, an adapter and code page
    // 437.
    Start();
    ASSERT_EQ(screen->ready, 1);
    EXPECT_EQ(screen->textMode, 0);
    EXPECT_EQ(Narrow(screen->systemName), "DOS");
    EXPECT_EQ(Narrow(screen->displayKind), "GFX");
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::codeSetName), "IBM_437");
    EXPECT_EQ(screen->columns, 640);
    EXPECT_EQ(screen->lines, 480);
    EXPECT_EQ(screen->colors, 16);
    EXPECT_EQ(screen->monochrome, 0);
    EXPECT_EQ(host->FrameWidth(), 640);
    // The font's widest glyph is 8 pixels, its 16 rows make a height of 15.
    EXPECT_EQ(screen->cellWidth, 8);
    EXPECT_EQ(screen->MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 1), 15);
    EXPECT_EQ(screen->cellHeight, 15 + 2 + 2 + 8);
    for (int row : {0, 1, 2})
    {
        EXPECT_EQ(screen->fontTable[row].slot, screen->loadedFontSlot);
        EXPECT_EQ(screen->fontTable[row].width, 7);
        EXPECT_EQ(screen->fontTable[row].height, 15);
    }
    // One area, the desktop's, over the whole screen.
    ASSERT_EQ(screen->areaList.Length(), 1);
    // The list links plain nodes, so the owner and the region are reached by a cast. The length
    // asserted above makes sure that there is a first node.
    const auto *node = static_cast<const UI_RECT_NODE *>(screen->areaList.first);
    EXPECT_EQ(node->ownerId, 1u);
    // The extra parentheses keep the macro from splitting the braced rectangle at its commas.
    EXPECT_EQ(node->region, (UI_RECT{0, 0, 639, 479}));
    // The background palette's checkerboard (pattern 12) of colours 0 and 3.
    EXPECT_EQ(Row(0, 0, 5, 3), "#.#.#.");
    EXPECT_EQ(Row(1, 0, 5, 3), ".#.#.#");
    // A pixel has the other colour where x + y is even. 634 + 479 = 1113 is odd, so this row
    // starts with colour 3 like row 1, and the pattern keeps its phase down to the last corner.
    EXPECT_EQ(Row(479, 634, 639, 3), ".#.#.#");
    // Three DAC registers are lighter than the BIOS set them.
    for (auto [colour, rgb] : {std::pair{14, Grey(63, 63, 50)}, {7, Grey(50, 50, 50)}, {8, Grey(35, 35, 35)}})
    {
        // A palette index tells nothing about its DAC register, so a pixel is plotted in the
        // colour and its final RGB value is read from the frame.
        GfxPutPixel(10, 10, static_cast<std::uint16_t>(colour));
        EXPECT_EQ(host->FramePixel(10, 10), rgb) << colour;
    }
}

TEST_F(GraphicScreenTest, LooksForTheFontAlongASearchListOfItsOwn)
{
    // The current directory, then (the program's directory, then) TORV_PATH.
    ::setenv("TORV_PATH", (scratch / "fonts").c_str(), 1);
    // The font is written to the scratch "fonts" directory only, so TORV_PATH is the one place set
    // here that leads to it.
    Start(4, FONT_ELSEWHERE);
    EXPECT_EQ(screen->ready, 1);
    // The screen goes before the machine because its destructor still switches the video mode back
    // to text.
    screen.reset();
    StopMachine();

    // The program's search path is not asked, whatever it holds.
    ::setenv("TORV_PATH", (scratch / "nowhere").c_str(), 1);
    TRV_SEARCH_PATH path(nullptr, 0);
    // This entry names the directory that does hold the font, relative to the current one. A
    // screen that asked the global path could find the font there, and the check for 0 below would
    // fail.
    path.InsertBefore(nullptr, new TRV_SEARCH_PATH_ENTRY(std::u16string(u"fonts").c_str()));
    TRV_SEARCH_PATH::global = &path;
    Start(4, FONT_ELSEWHERE);
    // A failed ASSERT would leave the test here with the global pointer still aimed at the local
    // path; EXPECT goes on to the line that clears it.
    EXPECT_EQ(screen->ready, 0);
    screen.reset();
    TRV_SEARCH_PATH::global = nullptr;
}

TEST_F(GraphicScreenTest, StartsWithTheFontTheBuildMakes)
{
    ::setenv("TORV_PATH", TORV_TEST_DATA, 1);
    // No test font is written, so the font has to come from the data directory in TORV_PATH. Its
    // exact metrics are not known here, hence the checks only ask for more than 0.
    Start(4, NO_FONT);
    ASSERT_EQ(screen->ready, 1);
    EXPECT_GT(screen->cellWidth, 0);
    Clear(blackOnGrey);
    screen->DrawText(SCREEN_ID_DIRECT, 10, 10, u"Hello", &redOnGreen, -1, false, false, nullptr, 1);
    // Looks for foreground pixels within the measured width of the text, which ties the drawing to
    // MeasureTextWidth without counting on glyph shapes.
    EXPECT_GT(Count(10, 10, 10 + screen->MeasureTextWidth(u"Hello", 1, 1), 40, 4), 0);
}

TEST_F(GraphicScreenTest, WithoutTheFontTheScreenIsNotReadyAndTheModeIsTextAgain)
{
    Start(4, NO_FONT);
    EXPECT_EQ(screen->ready, 0);
    // Mode 3 is the BIOS colour text mode; in it the host reports a frame width of 0.
    EXPECT_EQ(host->Mode(), 3);
    EXPECT_EQ(host->FrameWidth(), 0);
}

TEST_F(GraphicScreenTest, WithoutAGraphicsAdapterTheScreenIsNotReady)
{
    // The font is in place, so the absent adapter alone keeps the screen from getting ready.
    Start(4, FONT_HERE, false);
    EXPECT_EQ(screen->ready, 0);
    EXPECT_EQ(host->Mode(), 3);
}

TEST_F(GraphicScreenTest, AnSvgaRequestTakesTheBestModeNotAboveIt)
{
    struct CASE
    {
        std::int16_t request;
        std::int16_t columns, lines, colors;
    };
    // The requests are VESA mode numbers. 0x7FFF, the largest value the 16-bit parameter holds,
    // lies above the modes on offer and so yields the best of them, 1280 x 1024.
    const CASE cases[] = {
        {0x104, 1024, 768, 16}, // "/svga"
        {0x103, 800, 600, 256},
        {0x100, 640, 400, 256},
        {0x7FFF, 1280, 1024, 256},
    };
    for (const CASE &c : cases)
    {
        // The trace shows the request in decimal, so 0x104 appears as 260.
        SCOPED_TRACE(c.request);
        Start(c.request);
        ASSERT_EQ(screen->ready, 1);
        EXPECT_EQ(screen->columns, c.columns);
        EXPECT_EQ(screen->lines, c.lines);
        EXPECT_EQ(screen->colors, c.colors);
        EXPECT_EQ(host->FrameWidth(), c.columns);
        // Colours 14, 7 and 8 are lighter on every screen of 640 x 480 or more, whatever
        // DAC registers lie behind them; those the standard palette puts there stay.
        if (c.lines >= 480)
        {
            for (auto [colour, rgb] :
                 {std::pair{14, Grey(63, 63, 50)}, {7, Grey(50, 50, 50)}, {8, Grey(35, 35, 35)}})
            {
                GfxPutPixel(10, 10, static_cast<std::uint16_t>(colour));
                EXPECT_EQ(host->FramePixel(10, 10), rgb) << colour;
            }
            // In the standard VGA palette colour 14 goes through DAC register 62 and colour 8
            // through register 56. The lighter colours must not be had by overwriting these two.
            for (int behind : {62, 56})
            {
                const platform::DAC_COLOUR entry = platform::VgaDacEntry(behind);
                // The DAC entry holds raw 6-bit levels, so it is compared with 35 and 63, 63, 50
                // directly and not with the widened values of Grey.
                EXPECT_FALSE(entry.red == entry.green && entry.green == 35) << behind;
                EXPECT_FALSE(entry.red == 63 && entry.green == 63 && entry.blue == 50) << behind;
            }
        }
        // The next turn builds a new host, so this turn's screen and machine have to be gone by
        // then, in this order.
        screen.reset();
        StopMachine();
    }
}

TEST_F(GraphicScreenTest, OnADoubleByteCodePageTheBottomRowsStayOutOfTheScreen)
{
    // Code page 932 is a double-byte one. The screen gives up 16 rows, 480 - 464, and its last row
    // becomes 463.
    Start(4, FONT_HERE, true, 932);
    ASSERT_EQ(screen->ready, 1);
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::codeSetName), "IBM_932");
    EXPECT_EQ(screen->lines, 464);
    EXPECT_EQ(gfxState.maxY, 463);
    const auto *node = static_cast<const UI_RECT_NODE *>(screen->areaList.first);
    EXPECT_EQ(node->region, (UI_RECT{0, 0, 639, 463}));
    Clear(redOnGreen);
    EXPECT_EQ(Pixel(5, 463), 2);
    // Row 464 is the first of the rows given up. Clear takes its size from the screen's own line
    // count, so the fill ends just above it.
    EXPECT_NE(Pixel(5, 464), 2);
}

TEST_F(GraphicScreenTest, DestructionReturnsToText)
{
    Start();
    ASSERT_EQ(screen->ready, 1);
    // Only the screen is destroyed; the machine keeps running, so its mode and the font slots can
    // still be examined.
    screen.reset();
    EXPECT_EQ(host->Mode(), 3);
    // The font was unloaded: all five slots are free again.
    for (int i = 0; i < UFONT_SLOTS; ++i)
        EXPECT_NE(UFontLoad(std::u16string(u"unicode.fnt").c_str()), 0) << i;
}

// [SECTION] Colours

TEST_F(GraphicScreenTest, ColourPairsFollowTheColourDepth)
{
    Start();
    // The three pairs share no value: 11 and 12 for colour, 1 and 0 for monochrome, 2 and 3 for
    // CGA. A result therefore shows which pair was chosen.
    const UI_COLOR_SET set = {0x20, 0x1F, 0x0F, 1, 11, 12, 1, 0, 2, 3};
    struct CASE
    {
        std::int16_t colors;
        std::int16_t fore, back;
    };
    for (const CASE &c : {CASE{2, 1, 0}, CASE{4, 2, 3}, CASE{16, 11, 12}, CASE{256, 11, 12}})
    {
        // Overwriting the depth is enough, since ColorOf goes by this field; the video mode stays
        // as it was. 2 colours take the monochrome pair, 4 the CGA pair, and 16 and 256 the colour
        // pair.
        screen->colors = c.colors;
        EXPECT_EQ(screen->ColorOf(&set, true), c.fore) << c.colors;
        EXPECT_EQ(screen->ColorOf(&set, false), c.back) << c.colors;
    }
}

TEST_F(GraphicScreenTest, PatternsFillWithForegroundAndBackground)
{
    Start();
    // The three sets differ in the pattern number only: 9 is a checkerboard, 0 shows just the
    // background and 5 just the foreground.
    const UI_COLOR_SET half = {0x20, 0x1F, 0x0F, 9, 14, 1, 1, 0, 3, 1};
    const UI_COLOR_SET clear = {0x20, 0x1F, 0x0F, 0, 14, 1, 1, 0, 3, 1};
    const UI_COLOR_SET full = {0x20, 0x1F, 0x0F, 5, 14, 1, 1, 0, 3, 1};
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &half, 0, true, false, nullptr);
    // The first four values are row 0 and the last four row 1, where the checkerboard is shifted
    // by one pixel.
    EXPECT_EQ(Pixels(0, 0, 3, 1), (std::vector<int>{14, 1, 14, 1, 1, 14, 1, 14}));
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &clear, 0, true, false, nullptr);
    EXPECT_EQ(Pixels(0, 0, 3, 0), (std::vector<int>{1, 1, 1, 1}));
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &full, 0, true, false, nullptr);
    EXPECT_EQ(Pixels(0, 0, 3, 0), (std::vector<int>{14, 14, 14, 14}));
    // Solid: the background colour fills.
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &redOnGreen, 0, true, false, nullptr);
    EXPECT_EQ(Pixels(0, 0, 3, 0), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(GraphicScreenTest, APatternFillFollowsANewForegroundOfTheSamePattern)
{
    Start();
    const UI_COLOR_SET yellow = {0x20, 0x1F, 0x0F, 9, 14, 1, 1, 0, 3, 1};
    const UI_COLOR_SET red = {0x20, 0x1F, 0x0F, 9, 4, 1, 1, 0, 3, 1};
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &yellow, 0, true, false, nullptr);
    // The pattern number is the same as in the call before and only the foreground changes from 14
    // to 4. A pattern kept for its number alone would still draw in 14.
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &red, 0, true, false, nullptr);
    EXPECT_EQ(Pixels(0, 0, 3, 0), (std::vector<int>{4, 1, 4, 1}));
}

TEST_F(GraphicScreenTest, APatternNumberOutsideTheTableFillsFull)
{
    Start();
    // 0x7FFF is far past the end of the pattern table. It must not be used as an index, and the
    // result is the same full foreground as with pattern 5.
    const UI_COLOR_SET odd = {0x20, 0x1F, 0x0F, 0x7FFF, 14, 1, 1, 0, 3, 1};
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 7, 1, &odd, 0, true, false, nullptr);
    EXPECT_EQ(Pixels(0, 0, 3, 0), (std::vector<int>{14, 14, 14, 14}));
}

TEST_F(GraphicScreenTest, WithoutAPaletteNothingIsDrawn)
{
    Start();
    Clear(redOnGreen);
    // Three corners as x, y pairs; DrawPolygon gets the number of points, 3, and not the number of
    // values.
    const std::int16_t points[] = {1, 1, 20, 1, 20, 20};
    EXPECT_EQ(screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 30, 30, nullptr, 1, true, false, nullptr), 0);
    EXPECT_EQ(screen->DrawLine(SCREEN_ID_DIRECT, 0, 0, 30, 30, nullptr, 1, false, nullptr), 0);
    EXPECT_EQ(screen->DrawEllipse(SCREEN_ID_DIRECT, 15, 15, 0, 360, 5, 5, nullptr, true, false, nullptr), 0);
    EXPECT_EQ(screen->DrawPolygon(SCREEN_ID_DIRECT, 3, points, nullptr, true, false, nullptr), 0);
    EXPECT_EQ(screen->DrawText(SCREEN_ID_DIRECT, 0, 0, u"Hi", nullptr, -1, true, false, nullptr, 1), 0);
    // The counted square of 41 x 41 pixels covers the shapes above, so one changed pixel makes the
    // count fall short.
    EXPECT_EQ(Count(0, 0, 40, 40, 2), 41 * 41);
}

// [SECTION] Areas

TEST_F(GraphicScreenTest, DrawingReachesOnlyTheAreasOfItsScreenId)
{
    Start();
    Clear(blackOnGrey);
    EXPECT_EQ(screen->AssignScreenArea(5, 100, 100, 199, 199), 1);
    // A later area takes its pixels away from earlier owners. The two squares overlap from 150 to
    // 199 in both directions, and that corner now belongs to window 6.
    EXPECT_EQ(screen->AssignScreenArea(6, 150, 150, 249, 249), 1);
    // The desktop's area around them, window 5's without window 6's corner, window 6's.
    EXPECT_EQ(screen->DrawRectangle(5, 0, 0, 639, 479, &redOnGreen, 0, true, false, nullptr), 1);
    EXPECT_EQ(Pixel(100, 100), 2);
    EXPECT_EQ(Pixel(199, 149), 2);
    EXPECT_EQ(Pixel(150, 150), 7);
    EXPECT_EQ(Pixel(99, 100), 7);
    // 100 x 100 pixels less the 50 x 50 corner leaves 7500, although the call asked for the whole
    // screen.
    EXPECT_EQ(Count(0, 0, 639, 479, 2), 100 * 100 - 50 * 50);
    // An id without areas draws nothing; the whole-screen id ignores the areas.
    screen->DrawRectangle(9, 0, 0, 639, 479, &whiteOnBlue, 0, true, false, nullptr);
    EXPECT_EQ(Count(0, 0, 639, 479, 1), 0);
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 639, 479, &whiteOnBlue, 0, true, false, nullptr);
    EXPECT_EQ(Count(0, 0, 639, 479, 1), 640 * 480);
}

TEST_F(GraphicScreenTest, AssignedAreasAreClampedAndAWholeScreenResetsTheList)
{
    Start();
    EXPECT_EQ(screen->AssignScreenArea(5, -20, -20, 9, 9), 1);
    // A new area goes to the end of the list, so the last node is the one just assigned.
    const auto *last = static_cast<const UI_RECT_NODE *>(screen->areaList.last);
    EXPECT_EQ(last->ownerId, 5u);
    EXPECT_EQ(last->region, (UI_RECT{0, 0, 9, 9}));
    // Empty, or wholly off the screen: ignored.
    const int count = screen->areaList.Length();
    // The right edge, 10, lies left of the left edge, 20. The next call fails for another reason:
    // it starts at column 700, past the last column 639.
    EXPECT_EQ(screen->AssignScreenArea(6, 20, 20, 10, 30), 0);
    EXPECT_EQ(screen->AssignScreenArea(6, 700, 20, 800, 30), 0);
    EXPECT_EQ(screen->areaList.Length(), count);
    // Clamping turns -1 to 640 into 0 to 639. The area then covers the whole screen, and it
    // replaces the nodes there were, the desktop's included.
    EXPECT_EQ(screen->AssignScreenArea(7, -1, 0, 640, 479), 1);
    ASSERT_EQ(screen->areaList.Length(), 1);
    const auto *node = static_cast<const UI_RECT_NODE *>(screen->areaList.first);
    EXPECT_EQ(node->ownerId, 7u);
    EXPECT_EQ(node->region, (UI_RECT{0, 0, 639, 479}));
}

// [SECTION] Lines, rectangles, ellipses and polygons

TEST_F(GraphicScreenTest, WideLinesAreParallelLines)
{
    Start();
    Clear(blackOnGrey);
    // Flat: one above the other; steep: side by side.
    screen->DrawLine(SCREEN_ID_DIRECT, 10, 10, 50, 12, &redOnGreen, 3, false, nullptr);
    // The line runs 40 pixels across and 2 down, so it counts as flat and its three lines start at
    // rows 10, 11 and 12.
    for (int y : {10, 11, 12})
        EXPECT_EQ(Pixel(10, y), 4) << y;
    EXPECT_EQ(Pixel(10, 13), 7);
    screen->DrawLine(SCREEN_ID_DIRECT, 100, 10, 102, 50, &redOnGreen, 2, false, nullptr);
    // This line runs 2 across and 40 down, so its second line lies beside the first, at column
    // 101.
    EXPECT_EQ(Row(10, 99, 102, 7), ".##.");
    EXPECT_EQ(screen->DrawLine(SCREEN_ID_DIRECT, 200, 10, 250, 10, &redOnGreen, 0, false, nullptr), 0);
    EXPECT_EQ(Count(200, 10, 250, 10, 4), 0);
}

TEST_F(GraphicScreenTest, RectanglesFillAndFrameInward)
{
    Start();
    Clear(blackOnGrey);
    screen->DrawRectangle(SCREEN_ID_DIRECT, 10, 10, 20, 20, &redOnGreen, 2, true, false, nullptr);
    // Frame and fill both show as '#'. The eleven of them are columns 10 to 20, so the frame adds
    // nothing outside the rectangle; the next checks tell the frame, columns 10 and 11, from the
    // fill.
    EXPECT_EQ(Row(15, 9, 21, 7), ".###########.");
    EXPECT_EQ(Pixel(10, 15), 4);
    EXPECT_EQ(Pixel(11, 15), 4);
    EXPECT_EQ(Pixel(12, 15), 2);
    EXPECT_EQ(Pixel(20, 20), 4);
    EXPECT_EQ(Pixel(21, 21), 7);
    // A frame as wide as the rectangle or wider covers it; by xor every pixel is inverted
    // once, and the same frame again takes it off.
    Clear(blackOnGrey);
    const std::vector<int> before = Pixels(0, 0, 40, 40);
    // The rectangle is 5 x 4 pixels, so opposite sides of these frames overlap. A pixel inverted
    // by two sides would be back at its old value and missing from the count of 20.
    for (std::int16_t width : {3, 4, 9})
    {
        SCOPED_TRACE(width);
        screen->DrawRectangle(SCREEN_ID_DIRECT, 10, 10, 14, 13, &whiteOnBlue, width, false, true, nullptr);
        EXPECT_EQ(Count(10, 10, 14, 13, 7 ^ 15), 20);
        screen->DrawRectangle(SCREEN_ID_DIRECT, 10, 10, 14, 13, &whiteOnBlue, width, false, true, nullptr);
        EXPECT_EQ(Pixels(0, 0, 40, 40), before);
    }
    // A rectangle reaching to the ends of the 16-bit range fills what of it is on the screen.
    for (const UI_RECT r :
         {UI_RECT{0, 0, 32767, 100}, UI_RECT{-32768, 0, 100, 100}, UI_RECT{100, -32768, 200, 32767}})
    {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
                     "," + std::to_string(r.bottom));
        Clear(blackOnGrey);
        screen->DrawRectangle(SCREEN_ID_DIRECT, r.left, r.top, r.right, r.bottom, &redOnGreen, 0, true, false,
                              nullptr);
        // Works out the visible part in int. The third rectangle is 65536 rows high, more than 16
        // bits can hold; what remains of it is 101 columns by 480 rows, 48480 pixels.
        const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
        const int right = std::min<int>(r.right, 639), bottom = std::min<int>(r.bottom, 479);
        EXPECT_EQ(Count(left, top, right, bottom, 2), (right - left + 1) * (bottom - top + 1));
    }
}

TEST_F(GraphicScreenTest, AFocusFrameIsDottedAndLeavesOutTheEdgesItsClipCuts)
{
    Start();
    Clear(blackOnGrey);
    // The width -1 asks for the dotted focus frame instead of a solid one.
    screen->DrawRectangle(SCREEN_ID_DIRECT, 10, 10, 30, 20, &redOnGreen, -1, false, false, nullptr);
    // Every other pixel; the corners stay.
    EXPECT_EQ(Count(11, 10, 18, 10, 4), 4);
    EXPECT_NE(Pixel(12, 10), Pixel(13, 10));
    EXPECT_EQ(Pixel(10, 10), 7);
    // For the other three sides the test asks only for some ink, so it does not fix at which pixel
    // their dots begin.
    EXPECT_GT(Count(10, 11, 10, 19, 4), 0);
    EXPECT_GT(Count(30, 11, 30, 19, 4), 0);
    EXPECT_GT(Count(11, 20, 29, 20, 4), 0);

    // Clipped at the right by a window edge: no line at the clip's edge, and the others
    // stop short of it.
    Clear(blackOnGrey);
    // The clip ends at column 25 while the frame's right side is at column 30, so that side is cut
    // off.
    const UI_RECT clip = {0, 0, 25, 479};
    screen->DrawRectangle(SCREEN_ID_DIRECT, 10, 10, 30, 20, &redOnGreen, -1, false, false, &clip);
    EXPECT_EQ(Count(25, 11, 25, 19, 4), 0);
    EXPECT_EQ(Count(30, 0, 30, 30, 4), 0);
    EXPECT_GT(Count(10, 11, 10, 19, 4), 0);
    EXPECT_GT(Count(11, 10, 24, 10, 4), 0);
    EXPECT_EQ(Pixel(25, 10), 7);
    // The line pattern is solid again afterwards.
    screen->DrawLine(SCREEN_ID_DIRECT, 100, 100, 110, 100, &redOnGreen, 1, false, nullptr);
    // 11 is the full count for columns 100 to 110. A dotted pattern left over from the focus frame
    // would give about half of it.
    EXPECT_EQ(Count(100, 100, 110, 100, 4), 11);
}

TEST_F(GraphicScreenTest, EllipseAnglesAreNormalisedToStartAndSweep)
{
    Start();
    Clear(blackOnGrey);
    // -90 to 90: the right half (start 270, sweep 180).
    screen->DrawEllipse(SCREEN_ID_DIRECT, 100, 100, -90, 90, 40, 30, &redOnGreen, false, false, nullptr);
    // With the centre at 100 and a radius of 40 the ends of the ellipse are columns 140 and 60,
    // and the half arc reaches only the first.
    EXPECT_EQ(Pixel(140, 100), 4);
    EXPECT_EQ(Pixel(60, 100), 7);
    // The arc's ends are 30 rows above and below the centre, at rows 70 and 130. The windows are
    // three rows high to leave room for rounding.
    EXPECT_GT(Count(100, 69, 104, 71, 4) + Count(100, 129, 104, 131, 4), 0);
    // 0 to 360: the whole ellipse.
    Clear(blackOnGrey);
    screen->DrawEllipse(SCREEN_ID_DIRECT, 100, 100, 0, 360, 40, 30, &redOnGreen, false, false, nullptr);
    EXPECT_EQ(Pixel(140, 100), 4);
    EXPECT_EQ(Pixel(60, 100), 4);
    // Filled pie: 0 to 90, the upper right quarter.
    Clear(blackOnGrey);
    screen->DrawEllipse(SCREEN_ID_DIRECT, 100, 100, 0, 90, 40, 30, &redOnGreen, true, false, nullptr);
    // Rows grow downward while angles grow upward from the right, so the quarter from 0 to 90
    // holds the point with the larger column and the smaller row.
    EXPECT_NE(Pixel(115, 90), 7);
    EXPECT_EQ(Pixel(85, 90), 7);
    EXPECT_EQ(Pixel(115, 110), 7);
    // A radius of 0 draws nothing.
    EXPECT_EQ(
        screen->DrawEllipse(SCREEN_ID_DIRECT, 300, 100, 0, 360, 0, 30, &redOnGreen, true, false, nullptr), 0);
}

TEST_F(GraphicScreenTest, APolygonOutlineIsNotClosed)
{
    Start();
    Clear(blackOnGrey);
    const std::int16_t points[] = {10, 10, 50, 10, 50, 50};
    screen->DrawPolygon(SCREEN_ID_DIRECT, 3, points, &redOnGreen, false, false, nullptr);
    EXPECT_EQ(Pixel(30, 10), 4);
    EXPECT_EQ(Pixel(50, 30), 4);
    // The side back from 50, 50 to 10, 10 would run through this point.
    EXPECT_EQ(Pixel(30, 30), 7); // on the segment back to the first point
    // Filled, it is closed.
    screen->DrawPolygon(SCREEN_ID_DIRECT, 3, points, &redOnGreen, true, false, nullptr);
    EXPECT_NE(Pixel(40, 20), 7);
}

// [SECTION] Images

TEST_F(GraphicScreenTest, ImagesAreDrawnPixelByPixelButForTheTransparentOnes)
{
    Start();
    Clear(blackOnGrey);
    // 255 marks a transparent pixel: the picture below it, grey 7 here, stays.
    constexpr std::uint8_t T = 255;
    const std::uint8_t pixels[] = {1, 2,  3,  4, //
                                   5, T,  T,  6, //
                                   9, 10, 11, 12};
    EXPECT_EQ(
        screen->DrawImage(SCREEN_ID_DIRECT, 20, 30, 4, 3, pixels, &redOnGreen, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Pixels(20, 30, 23, 32), (std::vector<int>{1, 2, 3, 4, 5, 7, 7, 6, 9, 10, 11, 12}));
    // Clipped, and kept to the window's areas.
    Clear(blackOnGrey);
    const UI_RECT clip = {21, 0, 639, 479};
    // The area ends at row 31 and the clip begins at column 21. The image, at columns 20 to 23 and
    // rows 30 to 32, thus loses its first column to the clip and its last row to the area.
    screen->AssignScreenArea(5, 0, 0, 639, 31);
    screen->DrawImage(5, 20, 30, 4, 3, pixels, &redOnGreen, &clip, nullptr, nullptr);
    EXPECT_EQ(Pixels(20, 30, 23, 32), (std::vector<int>{7, 2, 3, 4, 7, 7, 7, 6, 7, 7, 7, 7}));
    // No pixels and no handles: nothing.
    void *none = nullptr;
    EXPECT_EQ(screen->DrawImage(SCREEN_ID_DIRECT, 20, 30, 4, 3, nullptr, &redOnGreen, nullptr, &none, &none),
              0);
}

TEST_F(GraphicScreenTest, ThisDisplayMakesNoImageHandles)
{
    Start();
    const std::uint8_t pixels[4] = {1, 2, 3, 4};
    // The handles start out with the address of a real variable, so finding null afterwards shows
    // that the call wrote to them.
    int dummy = 0;
    void *colour = &dummy, *mono = &dummy;
    screen->ImageToHandles(SCREEN_ID_DESKTOP, 2, 2, pixels, nullptr, &colour, &mono);
    EXPECT_EQ(colour, nullptr);
    EXPECT_EQ(mono, nullptr);
    void *icon[2] = {&dummy, &dummy};
    screen->IconToHandle(SCREEN_ID_DESKTOP, 2, 2, pixels, nullptr, icon);
    EXPECT_EQ(icon[0], nullptr);
    EXPECT_EQ(icon[1], nullptr);
    // The parameter needs a pointer to writable bytes, but the array itself is const. The call may
    // replace this pointer and must not write through it.
    std::uint8_t *array = const_cast<std::uint8_t *>(pixels);
    screen->HandleToIcon(SCREEN_ID_DESKTOP, icon, nullptr, nullptr, &array);
    EXPECT_EQ(array, nullptr);
    // Releasing null handles does nothing.
    EXPECT_EQ(screen->ReleaseIconHandle(SCREEN_ID_DESKTOP, icon), 0);
}

// [SECTION] Outlines and blocks

TEST_F(GraphicScreenTest, AnXorOutlineChangeTakesTheOldFrameAwayAndShowsTheNew)
{
    Start();
    Clear(blackOnGrey);
    const std::vector<int> before = Pixels(0, 0, 100, 100);
    // Four times -1 stands for no frame, so a change from it only draws and a change to it only
    // removes.
    const UI_RECT none = {-1, -1, -1, -1};
    const UI_RECT first = {10, 10, 50, 50};
    const UI_RECT second = {20, 20, 60, 60};
    screen->XorOutlineChange(none, first, SCREEN_ID_DESKTOP, nullptr);
    EXPECT_EQ(Pixel(10, 30), 7 ^ 15);
    screen->XorOutlineChange(first, second, SCREEN_ID_DESKTOP, nullptr);
    // The old frame is inverted a second time, which brings grey back: 7 ^ 15 = 8 and 8 ^ 15 = 7.
    // This works only if the caller names the very rectangle that was drawn last.
    EXPECT_EQ(Pixel(10, 30), 7);
    EXPECT_EQ(Pixel(20, 40), 7 ^ 15);
    // Equal rectangles return 0 and leave the frame standing; the removal below would otherwise
    // draw it anew and the final comparison would fail.
    EXPECT_EQ(screen->XorOutlineChange(second, second, SCREEN_ID_DESKTOP, nullptr), 0);
    screen->XorOutlineChange(second, none, SCREEN_ID_DESKTOP, nullptr);
    EXPECT_EQ(Pixels(0, 0, 100, 100), before);
}

TEST_F(GraphicScreenTest, MoveBlockCopiesOverlappingBlocksWhole)
{
    Start();
    Clear(blackOnGrey);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            GfxPutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                        static_cast<std::uint16_t>((x + y) % 16));
    // The values are x + y modulo 16, so neighbouring pixels differ and a shifted or smeared copy
    // does not match.
    const std::vector<int> block = Pixels(10, 10, 29, 29);
    screen->MoveBlock(UI_RECT{10, 10, 29, 29}, 15, 18, SCREEN_ID_DESKTOP);
    EXPECT_EQ(Pixels(15, 18, 34, 37), block);
    // The first move went down and to the right, this one goes up and to the left, again onto part
    // of its own source. The two need opposite copying orders to read pixels before they are
    // overwritten.
    screen->MoveBlock(UI_RECT{15, 18, 34, 37}, 12, 11, SCREEN_ID_DESKTOP);
    EXPECT_EQ(Pixels(12, 11, 31, 30), block);
    // A block partly off the screen: its visible part lands at its own place.
    screen->MoveBlock(UI_RECT{-8, 11, 31, 30}, 100, 200, SCREEN_ID_DESKTOP);
    // Column -8 maps to 100, so column 12, where the block begins, lands at 120. The part off the
    // screen moves nothing but still counts for the position.
    EXPECT_EQ(Pixels(120, 200, 139, 219), block);
}

// [SECTION] Fonts

TEST_F(GraphicScreenTest, FontRowsChooseSlotAndHeight)
{
    Start();
    EXPECT_EQ(screen->MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 0x1002), 15);
    // Measuring also selects the font row. The bit 0x1000 is no part of the row number, so 0x1002
    // selects row 2.
    EXPECT_EQ(screen->currentFontRow, 2);
    // Rows 5 to 9: slot 1, height 11.
    EXPECT_EQ(screen->MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 7), 11);
    EXPECT_EQ(screen->currentFontRow, 7);
    // A row the table does not have is row 1.
    EXPECT_EQ(screen->MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 0x0FFF), 15);
    EXPECT_EQ(screen->currentFontRow, 1);
    // Height 0: the 8-bit font's, here the ROM font 8 x 14 of slot 2.
    screen->fontTable[4] = UI_GRAPHIC_FONT{2, 8, 0};
    EXPECT_EQ(screen->MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 4), 14);
}

// [SECTION] Text

// The test font's glyphs ink columns 0 to width - 2 of rows 2 to 13.
class GraphicTextTest : public GraphicScreenTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since it makes the scratch directory that Start writes the
        // font to.
        GraphicScreenTest::SetUp();
        Start();
        // A fatal failure in SetUp also skips the test body, so the tests below may take a ready
        // screen for granted.
        ASSERT_EQ(screen->ready, 1);
        Clear(blackOnGrey);
    }
    // Row 55 (ink of text drawn at y = 50) from x = 100: '#' ink, '.' the grey.
    std::string Ink(int count) const { return Row(55, 100, 100 + count - 1, 7); }
    // The underline row of text drawn at y = 50.
    std::string Underline(int count) const { return Row(50 + 15, 100, 100 + count - 1, 7); }
};

TEST_F(GraphicTextTest, TextIsDrawnAtItsPlaceInTheForeground)
{
    EXPECT_EQ(screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"Hi.", &redOnGreen, -1, false, false, nullptr, 1),
              1);
    // The glyphs are 8, 4 and 2 pixels wide and leave their last column empty: seven of ink and a
    // gap, three and a gap, one and a gap. The last two columns lie past the text.
    EXPECT_EQ(Ink(16), "#######.###.#...");
    EXPECT_EQ(Pixel(100, 55), 4);
    // Two rows of 16 pixels, all still grey.
    EXPECT_EQ(Count(100, 50, 115, 51, 7), 32); // rows 0 and 1 of the glyphs are empty
    EXPECT_EQ(Count(100, 52, 106, 63, 4), 7 * 12);
    // With a fill the background colour fills behind the glyphs.
    screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"Hi.", &redOnGreen, -1, true, false, nullptr, 1);
    EXPECT_EQ(Pixel(107, 55), 2);
    EXPECT_EQ(Pixel(100, 50), 2);
    // A length shorter than the text.
    Clear(blackOnGrey);
    // The length 1 stops after the H, although the text goes on.
    screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"Hi.", &redOnGreen, 1, false, false, nullptr, 1);
    EXPECT_EQ(Ink(16), "#######.........");
    // Nothing for an empty or null text.
    EXPECT_EQ(screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"", &redOnGreen, -1, true, false, nullptr, 1), 0);
    EXPECT_EQ(screen->DrawText(SCREEN_ID_DIRECT, 100, 50, nullptr, &redOnGreen, -1, true, false, nullptr, 1),
              0);
}

TEST_F(GraphicTextTest, HotKeyMarksUnderlineTheirKey)
{
    struct CASE
    {
        const char16_t *text;
        std::uint16_t font;
        const char *ink;       // from x = 100
        const char *underline; // the row below the text
    };
    // An underline covers the glyph's whole width, 8 for F and 4 for i, so it runs one column past
    // the ink. In "&i&F" the i takes columns 0 to 3 and the line starts at column 4 under the F.
    const CASE cases[] = {
        {u"&Fi", 1, "#######.###.....", "########........"},
        {u"F&i", 1, "#######.###.....", "........####...."},
        {u"i&&F", 1, "###.#######.####", "................"},     // a doubled mark shows once
        {u"&i&F", 1, "###.#######.....", "....########...."},     // the last single mark counts
        {u"&Fi", 0x1001, "#######.#######.", "................"}, // marks as text
        {u"~Fi", 1, "#######.###.....", "########........"},
        {u"Fi&", 1, "#######.###.....", "................"},  // a mark at the end marks nothing
        {u"\t&F", 1, "........#######.", "........########"}, // the tab before it is a blank
    };
    for (const CASE &c : cases)
    {
        // The ink and the font number identify the case because the UTF-16 text cannot be appended
        // to a narrow string.
        SCOPED_TRACE(std::string(c.ink) + " " + std::to_string(c.font));
        Clear(blackOnGrey);
        screen->DrawText(SCREEN_ID_DIRECT, 100, 50, c.text, &redOnGreen, -1, false, false, nullptr, c.font);
        EXPECT_EQ(Ink(16), c.ink);
        EXPECT_EQ(Underline(16), c.underline);
    }
}

TEST_F(GraphicTextTest, TabsAndLineEndsShowAsBlanks)
{
    screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"i\ti\ri\ni", &redOnGreen, -1, false, false, nullptr, 1);
    // A control character takes 8 empty columns. With the i's own 4 that is 12 columns a step, so
    // the i's start at 0, 12, 24 and 36.
    EXPECT_EQ(Ink(44), "###.........###.........###.........###.....");
}

TEST_F(GraphicTextTest, OnlyTheFirst255CharactersAreShown)
{
    // 300 dots of 2 pixels need 600 columns and would fit on the screen, so it is the limit on
    // characters that cuts the text and not the right edge.
    const std::u16string text(300, u'.');
    screen->DrawText(SCREEN_ID_DIRECT, 0, 50, text.c_str(), &redOnGreen, -1, false, false, nullptr, 1);
    // Character 255 starts at 254 x 2 = 508. Its one column of ink is the last on the row.
    EXPECT_EQ(Pixel(508, 55), 4);
    EXPECT_EQ(Count(509, 50, 639, 70, 4), 0);
    EXPECT_EQ(Count(0, 55, 639, 55, 4), 255);
}

TEST_F(GraphicTextTest, XorTextInvertsAndComesOffAgain)
{
    screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"Hi", &redOnGreen, -1, true, true, nullptr, 1);
    // Xor text inverts with 15 and not with the palette's foreground: 7 ^ 4 would be 3, while 7 ^
    // 15 is 8.
    EXPECT_EQ(Pixel(100, 55), 7 ^ 15);
    EXPECT_EQ(Pixel(107, 55), 7); // no background by xor
    screen->DrawText(SCREEN_ID_DIRECT, 100, 50, u"Hi", &redOnGreen, -1, true, true, nullptr, 1);
    EXPECT_EQ(Count(90, 40, 130, 80, 7), 41 * 41);
}

TEST_F(GraphicTextTest, TextKeepsToTheAreasAndTheClip)
{
    screen->AssignScreenArea(5, 100, 0, 103, 479);
    screen->DrawText(5, 100, 50, u"Hi", &redOnGreen, -1, false, false, nullptr, 1);
    // The area ends at column 103, in the middle of the H, so glyphs are cut by the pixel and not
    // dropped whole.
    EXPECT_EQ(Ink(12), "####........");
    const UI_RECT clip = {0, 0, 639, 57};
    screen->DrawText(SCREEN_ID_DIRECT, 200, 50, u"Hi", &redOnGreen, -1, false, false, &clip, 1);
    // The ink starts at row 52 and the clip ends at row 57, which leaves 6 of the 12 rows.
    EXPECT_EQ(Count(200, 52, 206, 57, 4), 7 * 6);
    EXPECT_EQ(Count(200, 58, 206, 63, 4), 0);
}

TEST_F(GraphicTextTest, MeasuredWidthsLeaveOutTheMarksAndCountATabAsABlank)
{
    struct CASE
    {
        const char16_t *text;
        std::uint16_t font;
        std::int16_t width;
    };
    // Widths add up glyph by glyph: "File" is 8 + 4 + 8 + 8 = 28. With 0x1001 the mark is text and
    // adds 8, which gives 36; a doubled mark counts as one character, so "A&&B" is 24.
    const CASE cases[] = {
        {u"File", 1, 28},       {u"&File", 1, 28}, {u"Fi~le", 1, 28}, {u"A&&B", 1, 24},
        {u"&File", 0x1001, 36}, {u"A\tB", 1, 24},  {u"i.", 1, 6},     {u"", 1, 0},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(screen->MeasureTextWidth(c.text, SCREEN_ID_DESKTOP, c.font), c.width)
            << std::u16string(c.text).size() << " " << c.font;
    EXPECT_EQ(screen->MeasureTextWidth(nullptr, SCREEN_ID_DESKTOP, 1), 0);
}

} // namespace
