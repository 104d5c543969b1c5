/*
 * Draws through the text-mode display on a headless machine and checks two things against each
 * other: the display's own cell array and what the host was told to show. A cell holds the
 * character byte low and the attribute high. The fixture builds the machine before the screen and
 * destroys them in reverse; tests that need another size, mode or a clean screen run that cycle
 * again themselves. Hardware layer, code set name and character map are global, so tests that
 * replace the map put the start-up one back. A derived fixture installs a small double-byte map
 * for the last tests.
 */
#include "kernel/screen/text_screen.hpp"

#include "foundation/i18n/international.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/dos/dos.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Box and block bytes of code pages 437 and 850 (the start-up map is 850).
constexpr char TL = '\xDA', TR = '\xBF', BL = '\xC0', BR = '\xD9', H = '\xC4', V = '\xB3';
constexpr char DTL = '\xC9', DTR = '\xBB', DBL = '\xC8', DBR = '\xBC', DH = '\xCD', DV = '\xBA';
// The blocks a shadow is built from. They are unsigned so that joining one to an attribute, as in
// 0x9000 | LOWER, cannot sign-extend into the high byte.
constexpr std::uint8_t LOWER = 0xDC, UPPER = 0xDF, FULL = 0xDB;

// The first value is the fill character, the second the colour attribute and the third the one
// used in monochrome. 0x1F is foreground 15 on background 1.
const UI_COLOR_SET blueWhite = {0x0020, 0x1F, 0x0F, 1, 15, 1, 1, 0, 1, 0};
// Its colour and mono attributes are the same, 0x70: foreground 0 on background 7.
const UI_COLOR_SET greyBlack = {0x0020, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 3};
const UI_COLOR_SET brightOnNothing = {0x0020, 0x0E, 0x0F, 1, 14, 0, 1, 0, 1, 0}; // background 0

using CHANGES = std::vector<std::pair<int, int>>;

// Holds one machine and one screen per test. The helpers read the screen's cells or the host's
// record, and they need both objects alive, so they must not be called between TearDown and the
// next Start.
class TextScreenTest : public ::testing::Test
{
protected:
    // Builds in a fixed order: the hardware layer is reset, the machine comes up, the code page is
    // set, and then the screen is constructed, which reads all of these. Mode -1 asks for no
    // particular mode, so the screen takes the one the machine is in.
    void Start(int columns = 80, int lines = 25, int codePage = 437, std::int16_t mode = -1)
    {
        ResetHardwareLayer();
        machine = std::make_unique<HEADLESS_MACHINE>(columns, lines);
        if (codePage != 437)
        {
            ASSERT_TRUE(platform::SetDosCodePage(codePage));
        }
        screen = std::make_unique<UI_TEXT_SCREEN>(mode);
        // Drops the writes made while the screen was being set up, so a test sees only the changes
        // of its own drawing.
        host().ClearChanges();
    }
    void SetUp() override { Start(); }
    // The screen goes first because its destructor still switches the host's video mode back.
    // Resetting an empty pointer does nothing, so a test may call this itself before the fixture
    // does.
    void TearDown() override
    {
        screen.reset();
        machine.reset();
        ResetHardwareLayer();
    }

    platform::HEADLESS_HOST &host() { return machine->host; }
    std::uint16_t Cell(int column, int line) const { return screen->cells[line * screen->columns + column]; }
    std::uint8_t Attribute(int column, int line) const
    {
        return static_cast<std::uint8_t>(Cell(column, line) >> 8);
    }
    // The character bytes of the cells from..to of a line.
    std::string Text(int line, int from, int to) const
    {
        // Both ends are included, so 3 to 5 gives three characters. The bytes stay in the screen's
        // code page and are not converted.
        std::string text;
        for (int column = from; column <= to; ++column)
            text += static_cast<char>(Cell(column, line) & 0xFF);
        return text;
    }
    // The host's view must follow the cells once no update is open.
    void ExpectShownAsCells()
    {
        // A fatal assertion leaves at the first difference instead of reporting up to 2000 cells.
        // A visible mouse pointer would fail here, since it is inverted on the host but not in the
        // cells.
        for (int line = 0; line < screen->lines; ++line)
            for (int column = 0; column < screen->columns; ++column)
            {
                ASSERT_EQ(host().Character(column, line), Cell(column, line) & 0xFF) << column << "," << line;
                ASSERT_EQ(host().Attribute(column, line), Cell(column, line) >> 8) << column << "," << line;
            }
    }
    // One change per row, each from column left for width cells.
    static CHANGES Rows(int top, int bottom, int left, int width, int columns = 80)
    {
        CHANGES rows;
        for (int line = top; line <= bottom; ++line)
            rows.emplace_back(line * columns + left, width);
        return rows;
    }

    std::unique_ptr<HEADLESS_MACHINE> machine;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
};

// [Construction] -------------------------------------------------------------------------

TEST_F(TextScreenTest, StartsClearedToTheBackgroundWithTheDesktopOwningTheScreen)
{
    EXPECT_EQ(screen->ready, 1);
    EXPECT_EQ(screen->textMode, 1);
    EXPECT_EQ(screen->columns, 80);
    EXPECT_EQ(screen->lines, 25);
    EXPECT_EQ(screen->mode, 3);
    EXPECT_EQ(screen->monochrome, 0);
    EXPECT_EQ(screen->spaceAbove, 0);
    EXPECT_EQ(screen->spaceBelow, 0);
    EXPECT_EQ(CompareText(screen->displayKind, u"TEXT"), 0);
    EXPECT_EQ(CompareText(TRV_INTERNATIONAL::codeSetName, u"IBM_437"), 0);
    // 0x9020 is a space with attribute 0x90, foreground 0 on background 9. Later tests use this
    // value to recognise cells that nobody has drawn on.
    for (int line = 0; line < 25; ++line)
        for (int column = 0; column < 80; ++column)
            ASSERT_EQ(Cell(column, line), 0x9020);
    ExpectShownAsCells();
    EXPECT_FALSE(host().Blink()) << "the attribute's top bit is a bright background";
    // Before any window exists a single area covers the screen. Its owner is 1, the identifier
    // most tests pass when they draw.
    ASSERT_EQ(screen->Length(), 1);
    const auto *area = static_cast<UI_RECT_NODE *>(screen->first);
    EXPECT_EQ(area->ownerId, 1u);
    EXPECT_EQ(area->region, (UI_RECT{0, 0, 79, 24}));
}

TEST_F(TextScreenTest, SizeModeAndCodePageFollowTheMachine)
{
    // Mode 7 makes the display monochrome and mode 1 narrows it to 40 columns, while -1 keeps the
    // size of the host. Code page 932 leaves one line fewer to draw on, 24 instead of 25.
    struct CASE
    {
        int hostColumns, hostLines, codePage;
        std::int16_t mode;
        int columns, lines, monochrome;
        std::u16string codeSet;
    } cases[] = {
        {132, 43, 437, -1, 132, 43, 0, u"IBM_437"}, {80, 25, 850, -1, 80, 25, 0, u"IBM_850"},
        {80, 25, 437, 7, 80, 25, 1, u"IBM_437"},    {80, 25, 437, 1, 40, 25, 0, u"IBM_437"},
        {80, 25, 932, -1, 80, 24, 0, u"IBM_932"}, // DOS keeps the last line
    };
    for (const CASE &c : cases)
    {
        // The fixture has already started a machine, so it has to be taken down before another one
        // is built with this case's settings.
        TearDown();
        Start(c.hostColumns, c.hostLines, c.codePage, c.mode);
        EXPECT_EQ(screen->columns, c.columns) << c.hostColumns << " " << c.codePage << " " << c.mode;
        EXPECT_EQ(screen->lines, c.lines) << c.hostColumns << " " << c.codePage << " " << c.mode;
        EXPECT_EQ(screen->monochrome, c.monochrome) << c.mode;
        EXPECT_EQ(std::u16string(TRV_INTERNATIONAL::codeSetName), c.codeSet);
    }
}

TEST_F(TextScreenTest, ColourOfAPaletteFollowsTheAdapter)
{
    EXPECT_EQ(screen->ColorOf(&blueWhite, true), 0x1F);
    EXPECT_EQ(screen->ColorOf(nullptr, true), 0);
    TearDown();
    Start(80, 25, 437, 7);
    // The same palette now answers with its third value, the mono attribute, instead of 0x1F.
    EXPECT_EQ(screen->ColorOf(&blueWhite, true), 0x0F);
    EXPECT_EQ(Cell(0, 0), 0x7020) << "the background's mono attribute";
}

TEST_F(TextScreenTest, DestructionRestoresTheStartUpMode)
{
    TearDown();
    ResetHardwareLayer();
    machine = std::make_unique<HEADLESS_MACHINE>();
    screen = std::make_unique<UI_TEXT_SCREEN>(7);
    EXPECT_EQ(host().Mode(), 7);
    // Only the screen is destroyed; the machine must outlive it so that the host can still be
    // asked for its mode.
    screen.reset();
    EXPECT_EQ(host().Mode(), 3);
}

// [Updates] ------------------------------------------------------------------------------

TEST_F(TextScreenTest, OnlyTheOutermostEndUpdateWritesAndOnlyTheChangedArea)
{
    screen->BeginUpdate(1, UI_RECT{1, 1, 5, 5});
    screen->BeginUpdate(1, UI_RECT{10, 10, 12, 12});
    screen->DrawRectangle(1, 1, 1, 12, 12, &blueWhite, 0, true, false, nullptr);
    EXPECT_EQ(screen->EndUpdate(1), 1);
    EXPECT_TRUE(host().CellChanges().empty()) << "an inner EndUpdate writes nothing";
    // The cells already hold 0x1F at this point, but the host still shows the background until the
    // outer update ends.
    EXPECT_EQ(host().Attribute(5, 5), 0x90);
    EXPECT_EQ(screen->EndUpdate(1), 1);
    EXPECT_EQ(host().CellChanges(), Rows(1, 12, 1, 12));
    ExpectShownAsCells();
}

TEST_F(TextScreenTest, DrawingOutsideAnUpdateWritesItsOwnCellsAtOnce)
{
    EXPECT_EQ(screen->DrawText(1, 5, 3, u"abc", &blueWhite, -1, true, false, nullptr, 0), 1);
    EXPECT_EQ(host().CellChanges(), (CHANGES{{3 * 80 + 5, 3}}));
    EXPECT_EQ(host().Row(3).substr(5, 3), "abc");
}

TEST_F(TextScreenTest, EndUpdateWithoutBeginChangesNothing)
{
    EXPECT_EQ(screen->EndUpdate(1), 1);
    // The depth must stop at 0. Were it to fall to -1, the next BeginUpdate would only bring it
    // back to 0 and the nesting would be counted wrongly.
    EXPECT_EQ(screen->updateDepth, 0);
    EXPECT_TRUE(host().CellChanges().empty());
    // The next update is still the outermost one.
    screen->BeginUpdate(1, UI_RECT{0, 0, 2, 0});
    screen->DrawText(1, 0, 0, u"xyz", &blueWhite, -1, true, false, nullptr, 0);
    EXPECT_TRUE(host().CellChanges().empty());
    screen->EndUpdate(1);
    EXPECT_EQ(host().Row(0).substr(0, 3), "xyz");
}

// [Areas] --------------------------------------------------------------------------------

TEST_F(TextScreenTest, DrawingReachesOnlyTheCallersAreas)
{
    ASSERT_EQ(screen->AssignScreenArea(5, 10, 5, 20, 8), 1);
    // A window without area draws nothing and writes nothing.
    EXPECT_EQ(screen->DrawText(7, 0, 0, u"hidden", &blueWhite, -1, true, false, nullptr, 0), 0);
    EXPECT_TRUE(host().CellChanges().empty());

    // Both owners ask for the whole screen, and each fill must land on its own cells alone. The
    // desktop draws second, so it would overwrite window 5 if the areas were ignored.
    EXPECT_EQ(screen->DrawRectangle(5, 0, 0, 79, 24, &blueWhite, 0, true, false, nullptr), 1);
    EXPECT_EQ(screen->DrawRectangle(1, 0, 0, 79, 24, &greyBlack, 0, true, false, nullptr), 1);
    for (int line = 0; line < 25; ++line)
        for (int column = 0; column < 80; ++column)
        {
            const bool owned = column >= 10 && column <= 20 && line >= 5 && line <= 8;
            ASSERT_EQ(Attribute(column, line), owned ? 0x1F : 0x70) << column << "," << line;
        }
    // The direct identifier ignores the areas.
    EXPECT_EQ(screen->DrawText(SCREEN_ID_DIRECT, 12, 6, u"x", &greyBlack, -1, true, false, nullptr, 0), 1);
    // Attribute 0x70 with the letter x, 0x78, inside the block that belongs to window 5.
    EXPECT_EQ(Cell(12, 6), 0x7078);
    ExpectShownAsCells();
}

TEST_F(TextScreenTest, AssigningAreas)
{
    // Copies the list in order as pairs of owner and rectangle, so that whole lists can be
    // compared before and after a call.
    auto areas = [this]
    {
        std::vector<std::pair<std::uint32_t, UI_RECT>> list;
        for (UI_LIST_NODE *e = screen->first; e; e = e->next)
        {
            const auto *node = static_cast<UI_RECT_NODE *>(e);
            list.emplace_back(node->ownerId, node->region);
        }
        return list;
    };
    screen->AssignScreenArea(5, 70, 20, 90, 30); // limited to the screen
    auto list = areas();
    // A rectangle in the bottom right corner leaves the desktop an L shape, which takes two
    // rectangles; the new area follows them as the third.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back(), std::make_pair(5u, UI_RECT{70, 20, 79, 24}));

    // Empty and off-screen rectangles are ignored.
    EXPECT_EQ(screen->AssignScreenArea(6, 10, 10, 9, 12), 0);
    EXPECT_EQ(screen->AssignScreenArea(6, 80, 0, 90, 5), 0);
    EXPECT_EQ(screen->AssignScreenArea(6, -9, -9, -1, 4), 0);
    EXPECT_EQ(areas(), list);

    // One that reaches every edge resets the list to that one area.
    screen->AssignScreenArea(1, 0, 0, 80, 25);
    EXPECT_EQ(areas(), (std::vector<std::pair<std::uint32_t, UI_RECT>>{{1u, UI_RECT{0, 0, 79, 24}}}));
}

// [Lines] --------------------------------------------------------------------------------

TEST_F(TextScreenTest, LineCharacters)
{
    // Width picks the character: 1 the single line, 2 the double line and 0 the fill character of
    // the palette. The last case runs from 70 to 90, and the ten cells up to column 79 remain.
    struct CASE
    {
        std::int16_t c1, l1, c2, l2, width;
        int column, line, length; // where to look
        bool horizontal;
        std::string expected;
    } cases[] = {
        {2, 1, 6, 1, 1, 2, 1, 5, true, std::string(5, H)},
        {6, 2, 2, 2, 2, 2, 2, 5, true, std::string(5, DH)}, // ends in any order
        {3, 3, 3, 6, 1, 3, 3, 4, false, std::string(4, V)},
        {4, 6, 4, 3, 2, 4, 3, 4, false, std::string(4, DV)},
        {2, 8, 6, 8, 0, 2, 8, 5, true, std::string(5, ' ')},    // width 0: the fill character
        {70, 9, 90, 9, 1, 70, 9, 10, true, std::string(10, H)}, // clipped to the screen
    };
    // Same attribute as blueWhite but with a visible fill character, so a line of width 0 can be
    // told from untouched blanks.
    const UI_COLOR_SET dotted = {'.', 0x1F, 0x0F, 1, 15, 1, 1, 0, 1, 0};
    for (const CASE &c : cases)
    {
        EXPECT_EQ(screen->DrawLine(1, c.c1, c.l1, c.c2, c.l2, c.width == 0 ? &dotted : &blueWhite, c.width,
                                   false, nullptr),
                  1);
        std::string got;
        for (int k = 0; k < c.length; ++k)
        {
            const int column = c.horizontal ? c.column + k : c.column;
            const int line = c.horizontal ? c.line : c.line + k;
            got += static_cast<char>(Cell(column, line) & 0xFF);
            EXPECT_EQ(Attribute(column, line), 0x1F);
        }
        // The width 0 case was drawn with the dotted palette, so five dots are expected in place
        // of the table's text.
        EXPECT_EQ(got, c.width == 0 ? std::string(5, '.') : c.expected) << c.c1 << "," << c.l1;
    }
}

TEST_F(TextScreenTest, XorLineInvertsTheAttributeAndKeepsTheCharacter)
{
    screen->DrawText(1, 0, 0, u"abcd", &blueWhite, -1, true, false, nullptr, 0);
    // Xor flips all eight attribute bits whatever the palette holds: 0x1F becomes 0xE0. The
    // palette's own 0x70 plays no part.
    EXPECT_EQ(screen->DrawLine(1, 1, 0, 2, 0, &greyBlack, 1, true, nullptr), 1);
    EXPECT_EQ(Text(0, 0, 3), "abcd");
    EXPECT_EQ(Attribute(0, 0), 0x1F);
    EXPECT_EQ(Attribute(1, 0), 0xE0);
    EXPECT_EQ(Attribute(2, 0), 0xE0);
    EXPECT_EQ(Attribute(3, 0), 0x1F);
}

// The box characters are the code page's: when the international start-up (or anything
// later) installs another character map, lines follow it.
TEST_F(TextScreenTest, BoxCharactersFollowTheCharacterMapInUse)
{
    screen->DrawLine(1, 0, 0, 3, 0, &blueWhite, 1, false, nullptr);
    EXPECT_EQ(Text(0, 0, 3), std::string(4, H));
    // The new map is the identity except that byte 0x2D, the hyphen, stands for U+2500. The
    // display has to look the horizontal line up in this map, so it finds 0x2D and draws hyphens.
    auto *table = new std::uint16_t[256];
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<std::uint16_t>(byte);
    table[0x2D] = 0x2500;
    // SetGlobal hands back the map it replaces, and the caller has to delete it.
    delete TRV_CHARACTER_MAP::SetGlobal(new TRV_CHARACTER_MAP(u"TEST", table, 1));
    screen->DrawLine(1, 0, 1, 3, 1, &blueWhite, 1, false, nullptr);
    EXPECT_EQ(Text(1, 0, 3), "----");
    InstallStartupCharacterMap();
    screen->DrawLine(1, 0, 2, 3, 2, &blueWhite, 1, false, nullptr);
    EXPECT_EQ(Text(2, 0, 3), std::string(4, H));
}

// [Rectangles] ---------------------------------------------------------------------------

TEST_F(TextScreenTest, Frames)
{
    // Width 1 draws single and width 2 double frames. The two narrow cases have no interior: with
    // left and right or top and bottom side by side, one pair of edges shrinks to nothing between
    // the corners.
    struct CASE
    {
        std::int16_t left, top, right, bottom, width;
        std::vector<std::string> rows; // from top, from left
    } cases[] = {
        {2, 2, 6, 4, 1, {{TL, H, H, H, TR}, {V, ' ', ' ', ' ', V}, {BL, H, H, H, BR}}},
        {2, 2, 6, 4, 2, {{DTL, DH, DH, DH, DTR}, {DV, ' ', ' ', ' ', DV}, {DBL, DH, DH, DH, DBR}}},
        // Left and right adjacent: corners and vertical edges only.
        {2, 2, 3, 4, 1, {{TL, TR}, {V, V}, {BL, BR}}},
        // Top and bottom adjacent: corners and horizontal edges only.
        {2, 2, 5, 3, 1, {{TL, H, H, TR}, {BL, H, H, BR}}},
    };
    for (const CASE &c : cases)
    {
        // Each case needs a cleared screen, because the cases overlap and the blanks expected
        // inside a frame are the untouched background.
        TearDown();
        Start();
        EXPECT_EQ(screen->DrawRectangle(1, c.left, c.top, c.right, c.bottom, &blueWhite, c.width, false,
                                        false, nullptr),
                  1);
        for (std::size_t k = 0; k < c.rows.size(); ++k)
        {
            const int line = c.top + static_cast<int>(k);
            EXPECT_EQ(Text(line, c.left, c.right), c.rows[k]) << "width " << c.width << " row " << line;
            EXPECT_EQ(Attribute(c.left, line), 0x1F);
            EXPECT_EQ(Attribute(c.right, line), 0x1F);
        }
        ExpectShownAsCells();
    }
}

TEST_F(TextScreenTest, FillsAndOneLineRectangles)
{
    // U+2591 has byte 0xB0 in code page 437, so this shows that the fill character is converted
    // and not just cut to a byte.
    const UI_COLOR_SET hatched = {0x2591, 0x1F, 0x0F, 1, 15, 1, 1, 0, 1, 0};
    EXPECT_EQ(screen->DrawRectangle(1, 3, 3, 5, 4, &hatched, 1, true, false, nullptr), 1);
    EXPECT_EQ(Text(3, 3, 5), "\xB0\xB0\xB0");
    EXPECT_EQ(Text(4, 3, 5), "\xB0\xB0\xB0");
    EXPECT_EQ(Attribute(4, 4), 0x1F);
    // A rectangle of one line is filled whatever the fill flag says.
    EXPECT_EQ(screen->DrawRectangle(1, 3, 7, 6, 7, &greyBlack, 1, false, false, nullptr), 1);
    EXPECT_EQ(Text(7, 3, 6), "    ");
    EXPECT_EQ(Attribute(3, 7), 0x70);
    // A clipped rectangle with nothing left draws nothing.
    const UI_RECT clip = {40, 0, 50, 5};
    // The clip begins at column 40 and the rectangle ends at 5, so nothing is left and the answer
    // is 0.
    EXPECT_EQ(screen->DrawRectangle(1, 3, 3, 5, 4, &greyBlack, 1, true, false, &clip), 0);
}

// An xor frame inverts every cell of its outline exactly once, also when its top and
// bottom lines are adjacent (the corners are not inverted a second time by the edges).
TEST_F(TextScreenTest, XorFrameInvertsEachOutlineCellOnce)
{
    // The cases are two lines high, two columns wide and an ordinary frame. In the first two,
    // neighbouring edges share no interior, which is where a cell could be flipped twice and seem
    // untouched.
    struct CASE
    {
        std::int16_t left, top, right, bottom;
    } cases[] = {{2, 2, 6, 3}, {2, 2, 3, 6}, {2, 2, 7, 6}};
    for (const CASE &c : cases)
    {
        TearDown();
        Start();
        EXPECT_EQ(
            screen->DrawRectangle(1, c.left, c.top, c.right, c.bottom, xorPalette, -1, false, true, nullptr),
            1);
        for (int line = 0; line < 10; ++line)
            for (int column = 0; column < 10; ++column)
            {
                const bool inside =
                    column >= c.left && column <= c.right && line >= c.top && line <= c.bottom;
                const bool outline =
                    inside && (column == c.left || column == c.right || line == c.top || line == c.bottom);
                // Inverting 0x90 gives 0x6F, and the blank stays. Cells inside the frame must keep
                // 0x9020, since the frame is not filled.
                ASSERT_EQ(Cell(column, line), outline ? 0x6F20 : 0x9020) << column << "," << line;
            }
        // A second identical call removes it.
        screen->DrawRectangle(1, c.left, c.top, c.right, c.bottom, xorPalette, -1, false, true, nullptr);
        for (int line = 0; line < 10; ++line)
            for (int column = 0; column < 10; ++column)
                ASSERT_EQ(Cell(column, line), 0x9020);
    }
}

TEST_F(TextScreenTest, ShadowOfAWindow)
{
    screen->DrawRectangle(1, 10, 5, 20, 10, &greyBlack, 0, true, false, nullptr);
    // A null palette asks for a shadow. The rectangle is the window's, with left, right and bottom
    // each one cell further and the top unchanged.
    EXPECT_EQ(screen->DrawRectangle(1, 11, 5, 21, 11, nullptr, 0, false, false, nullptr), 1);
    EXPECT_EQ(Cell(21, 5), 0x9000 | LOWER) << "half a cell below the top";
    for (int line = 6; line <= 10; ++line)
        EXPECT_EQ(Cell(21, line), 0x9000 | FULL) << line;
    // The bottom row starts one cell in, so column 11 keeps its background and the upper halves
    // run from 12 to 21.
    EXPECT_EQ(Cell(11, 11), 0x9020) << "one cell right of the left edge";
    for (int column = 12; column <= 21; ++column)
        EXPECT_EQ(Cell(column, 11), 0x9000 | UPPER) << column;
    EXPECT_EQ(Cell(20, 10), 0x7020) << "the window itself is untouched";
    EXPECT_EQ(Cell(22, 6), 0x9020);
    ExpectShownAsCells();
}

TEST_F(TextScreenTest, ShadowCutByAClipAndJoiningHalfBlocks)
{
    // On a window's cells the shadow keeps their background and draws with foreground 0.
    screen->DrawRectangle(1, 0, 0, 79, 24, &blueWhite, 0, true, false, nullptr);
    const UI_RECT clip = {0, 0, 79, 8};
    screen->DrawRectangle(1, 11, 5, 21, 11, nullptr, 0, false, false, &clip);
    // Attribute 0x1F turns into 0x10: background 1 stays and the foreground becomes 0.
    EXPECT_EQ(Cell(21, 5), 0x1000 | LOWER);
    EXPECT_EQ(Cell(21, 6), 0x1000 | FULL);
    EXPECT_EQ(Cell(21, 7), 0x1000 | FULL);
    EXPECT_EQ(Cell(21, 8), 0x1000 | FULL) << "the bottom lies below the clip: the edge runs to its end";
    EXPECT_EQ(Cell(21, 9), 0x1F20);
    EXPECT_EQ(Cell(15, 8), 0x1F20);

    // A lower half meeting an upper half makes a full block, both ways.
    TearDown();
    Start();
    screen->DrawRectangle(1, 0, 0, 30, 0, nullptr, 0, false, false, nullptr); // top-right (30,0): lower half
    EXPECT_EQ(Cell(30, 0) & 0xFF, LOWER);
    // This bottom row crosses column 30, where the lower half already stands, and the two halves
    // join to a full block. Column 20 ends up with the upper half alone.
    screen->DrawRectangle(1, 0, -5, 40, 0, nullptr, 0, false, false, nullptr); // bottom row 0: upper half
    EXPECT_EQ(Cell(30, 0) & 0xFF, FULL);
    EXPECT_EQ(Cell(20, 0) & 0xFF, UPPER);
}

// [Outlines] -----------------------------------------------------------------------------

TEST_F(TextScreenTest, XorOutlineChangeMovesTheRubberBand)
{
    // The outlines cross at two cells: the old right edge meets the new top at (6, 3), and the old
    // bottom meets the new left edge at (4, 5).
    const UI_RECT oldArea = {2, 2, 6, 5}, newArea = {4, 3, 8, 6};
    EXPECT_EQ(screen->XorOutlineChange(oldArea, oldArea, 1, nullptr), 0);
    EXPECT_TRUE(host().CellChanges().empty());

    EXPECT_EQ(screen->XorOutlineChange(oldArea, newArea, 1, nullptr), 1);
    // The rectangle around both runs from (2, 2) to (8, 6), which gives five rows of seven cells.
    EXPECT_EQ(host().CellChanges(), Rows(2, 6, 2, 7)) << "one update over both rectangles";
    EXPECT_EQ(Attribute(2, 2), 0x6F);
    EXPECT_EQ(Attribute(8, 6), 0x6F);
    EXPECT_EQ(Attribute(6, 3), 0x90) << "on both outlines: inverted twice";
    EXPECT_EQ(Attribute(4, 5), 0x90) << "on both outlines: inverted twice";
    EXPECT_EQ(Attribute(3, 3), 0x90) << "inside, on neither outline";

    const UI_RECT clip = {0, 0, 79, 4};
    // Going back inverts the same cells a second time, so the screen must be blank background
    // again before the clipped case starts.
    screen->XorOutlineChange(newArea, oldArea, 1, nullptr);
    for (int line = 0; line < 10; ++line)
        for (int column = 0; column < 10; ++column)
            ASSERT_EQ(Cell(column, line), 0x9020);
    // A clip keeps the inversion inside it.
    screen->XorOutlineChange(oldArea, newArea, 1, &clip);
    EXPECT_EQ(Attribute(2, 5), 0x90);
    EXPECT_EQ(Attribute(2, 4), 0x6F);
}

// [Blocks] -------------------------------------------------------------------------------

TEST_F(TextScreenTest, MoveBlockOverlappingAndAtTheEdges)
{
    // The first two cases need opposite copying orders. Moving columns 0 to 7 right by two from
    // left to right would read cells already overwritten and repeat AB. In the third, columns -3
    // to -1 do not exist, so A lands on column 13 and 10 to 12 stay blank.
    struct CASE
    {
        UI_RECT area;
        std::int16_t newLeft, newTop;
        std::string row; // the first 80 cells of line 1 afterwards
    } cases[] = {
        {{0, 1, 7, 1}, 2, 1, "ABABCDEFGH  "},         // overlapping, to the right
        {{2, 1, 9, 1}, 0, 1, "CDEFGHIJIJ"},           // overlapping, to the left
        {{-3, 1, 4, 1}, 10, 1, "ABCDEFGHIJ   ABCDE"}, // the source starts off the screen
    };
    for (const CASE &c : cases)
    {
        TearDown();
        Start();
        screen->DrawText(1, 0, 1, u"ABCDEFGHIJ", &blueWhite, -1, true, false, nullptr, 0);
        host().ClearChanges();
        EXPECT_EQ(screen->MoveBlock(c.area, c.newLeft, c.newTop, 1), 1);
        EXPECT_EQ(Text(1, 0, static_cast<int>(c.row.size()) - 1), c.row);
        ExpectShownAsCells();
    }
    // A destination running off the right edge keeps what lands on the screen.
    TearDown();
    Start();
    screen->DrawText(1, 70, 2, u"0123456789", &blueWhite, -1, true, false, nullptr, 0);
    // The ten cells would land on columns 75 to 84; the first five fit and the others are dropped.
    EXPECT_EQ(screen->MoveBlock(UI_RECT{70, 2, 79, 2}, 75, 3, 1), 1);
    EXPECT_EQ(Text(3, 75, 79), "01234");
    EXPECT_EQ(Text(4, 0, 4), "     ") << "nothing wraps onto the next line";
    EXPECT_EQ(screen->MoveBlock(UI_RECT{0, 0, 5, 0}, 200, 200, 1), 1) << "the source still shows";
    // With source and destination both off the screen nothing is visible, so the answer is 0.
    EXPECT_EQ(screen->MoveBlock(UI_RECT{100, 0, 105, 0}, 200, 200, 1), 0);
}

// [Text] ---------------------------------------------------------------------------------

TEST_F(TextScreenTest, HotKeyMarksAndControlCharacters)
{
    // A single & or ~ marks a hot key and takes no cell, && shows one &, and the font flag shows
    // marks as they are. Tab, carriage return and line feed each turn into one blank, so a\tb\r\nc
    // fills six cells.
    struct CASE
    {
        std::u16string text;
        std::uint16_t font;
        std::string shown;
    } cases[] = {
        {u"a&bc", 0, "abc"},         {u"a&bc", FONT_HOT_KEYS_AS_TEXT, "a&bc"},
        {u"a&&b", 0, "a&b"},         {u"~Open", 0, "Open"},
        {u"a\tb\r\nc", 0, "a b  c"},
    };
    for (const CASE &c : cases)
    {
        TearDown();
        Start();
        EXPECT_EQ(screen->DrawText(1, 0, 0, c.text.c_str(), &blueWhite, -1, true, false, nullptr, c.font), 1);
        // One cell more than the text is read, and it must still be blank, so a stray extra
        // character would be noticed.
        EXPECT_EQ(Text(0, 0, static_cast<int>(c.shown.size())), c.shown + " ")
            << std::string(c.text.begin(), c.text.end());
        // Measuring must count the same cells that drawing fills.
        EXPECT_EQ(screen->MeasureTextWidth(c.text.c_str(), 1, c.font), static_cast<int>(c.shown.size()));
    }
}

TEST_F(TextScreenTest, TextIsCutTo255CharactersBeforeClipping)
{
    std::u16string text;
    for (int k = 0; k < 300; ++k)
        text += static_cast<char16_t>(u'A' + k % 26);
    // The order matters: clipping before the cut would let characters 255 to 279 fill columns 55
    // to 79 as well.
    EXPECT_EQ(screen->DrawText(1, -200, 0, text.c_str(), &blueWhite, -1, true, false, nullptr, 0), 1);
    // Characters 200 to 254 land on columns 0 to 54; the rest was cut.
    std::string expected;
    for (int k = 200; k < 255; ++k)
        expected += static_cast<char>('A' + k % 26);
    EXPECT_EQ(Text(0, 0, 54), expected);
    EXPECT_EQ(Cell(55, 0), 0x9020);
    // A length shorter than the text, and one longer than it.
    screen->DrawText(1, 0, 1, u"abcdef", &blueWhite, 3, true, false, nullptr, 0);
    EXPECT_EQ(Text(1, 0, 3), "abc ");
    // The length is an upper limit; the text still ends at its terminator.
    screen->DrawText(1, 0, 2, u"ab", &blueWhite, 40, true, false, nullptr, 0);
    EXPECT_EQ(Text(2, 0, 2), "ab ");
    EXPECT_EQ(screen->DrawText(1, 0, 3, u"", &blueWhite, -1, true, false, nullptr, 0), 0);
    EXPECT_EQ(screen->DrawText(1, 0, 3, nullptr, &blueWhite, -1, true, false, nullptr, 0), 0);
    // A lone mark leaves no character to show, so it counts as empty text.
    EXPECT_EQ(screen->DrawText(1, 0, 3, u"&", &blueWhite, -1, true, false, nullptr, 0), 0);
}

TEST_F(TextScreenTest, FillBackgroundAndXorOfText)
{
    // Without fill the old background 9 stays and takes the palette's foreground, 14 or 15, giving
    // 0x9E or 0x9F. Xor of text flips just the foreground half, 0x90 to 0x9F, unlike lines and
    // frames, which flip the whole attribute.
    struct CASE
    {
        const UI_COLOR_SET *palette;
        bool fill, xorDraw;
        std::uint8_t attribute;
    } cases[] = {
        {&brightOnNothing, true, false, 0x0E},
        {&brightOnNothing, false, false, 0x9E}, // the old background shows through
        {&blueWhite, false, false, 0x9F},
        {&blueWhite, true, true, 0x9F}, // xor: the old attribute, foreground inverted
    };
    for (const CASE &c : cases)
    {
        TearDown();
        Start();
        screen->DrawText(1, 4, 4, u"hi", c.palette, -1, c.fill, c.xorDraw, nullptr, 0);
        EXPECT_EQ(Text(4, 4, 5), "hi");
        EXPECT_EQ(Attribute(4, 4), c.attribute) << c.fill << c.xorDraw;
        EXPECT_EQ(Attribute(5, 4), c.attribute) << c.fill << c.xorDraw;
    }
}

TEST_F(TextScreenTest, TextIsClipped)
{
    const UI_RECT clip = {3, 0, 5, 10};
    // The text starts at column 1, so a and b fall left of the clip, c, d and e fill columns 3 to
    // 5, and the rest is cut.
    EXPECT_EQ(screen->DrawText(1, 1, 2, u"abcdefg", &blueWhite, -1, true, false, &clip, 0), 1);
    EXPECT_EQ(Text(2, 0, 7), "   cde  ");
    EXPECT_EQ(screen->DrawText(1, 1, 12, u"abc", &blueWhite, -1, true, false, &clip, 0), 0);
}

TEST_F(TextScreenTest, Measuring)
{
    EXPECT_EQ(screen->MeasureTextWidth(nullptr, 1, 0), 0);
    EXPECT_EQ(screen->MeasureTextWidth(u"", 1, 0), 0);
    // The first two marks make one &, and the third marks the x, which leaves two cells.
    EXPECT_EQ(screen->MeasureTextWidth(u"&&&x", 1, 0), 2);
    EXPECT_EQ(screen->MeasureTextWidth(u"\u2500\u2502", 1, 0), 2);
    EXPECT_EQ(screen->MeasureTextHeight(u"abc", 1, 0), 1);
}

// [Pointer] ------------------------------------------------------------------------------

TEST_F(TextScreenTest, PointerIsAnInvertedCellOnTheScreenOnly)
{
    screen->DrawText(1, 3, 4, u"pq", &blueWhite, -1, true, false, nullptr, 0);
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 3, 4), 1);
    // The inverted attribute goes to the host alone. Because the cells keep 0x1F, moving the
    // pointer away can restore the right colours from them.
    EXPECT_EQ(host().Attribute(3, 4), 0xE0);
    EXPECT_EQ(host().Character(3, 4), 'p');
    EXPECT_EQ(Attribute(3, 4), 0x1F) << "the cells keep the true attribute";
    EXPECT_EQ(screen->pointerImages[0].area, (UI_RECT{3, 4, 3, 4}));

    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 4, 4);
    EXPECT_EQ(host().Attribute(3, 4), 0x1F);
    EXPECT_EQ(host().Attribute(4, 4), 0xE0);

    // Off the screen: nothing inverted any more.
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, screen->columns, screen->lines);
    ExpectShownAsCells();
    // The text cursor is not drawn by this display.
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_CURSOR, 1, 1), 0);
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 6, 6, 1, 1, nullptr), 1);
    EXPECT_EQ(host().Attribute(6, 6), 0x6F);
}

TEST_F(TextScreenTest, PointerWaitsForTheEndOfAnUpdate)
{
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 10, 10);
    screen->BeginUpdate(1, UI_RECT{8, 8, 12, 12});
    EXPECT_EQ(host().Attribute(10, 10), 0x90) << "the update takes the pointer off its cells";
    // While an update covers the pointer a move is refused, and the old position stays in force;
    // that is why it reappears at (10, 10) below and not at (11, 11).
    EXPECT_EQ(screen->MovePointerImage(POINTER_IMAGE_MOUSE, 11, 11), 0) << "busy";
    EXPECT_EQ(screen->SetPointerImage(POINTER_IMAGE_MOUSE, 11, 11, 1, 1, nullptr), 0)
        << "busy as well: the mouse draws it again later";
    screen->DrawRectangle(1, 8, 8, 12, 12, &blueWhite, 0, true, false, nullptr);
    screen->EndUpdate(1);
    // The rectangle set 0x1F under the pointer, so inverting the new attribute gives 0xE0.
    EXPECT_EQ(host().Attribute(10, 10), 0xE0) << "shown again, over the new cells";
    // An update elsewhere leaves it alone.
    screen->BeginUpdate(1, UI_RECT{0, 0, 2, 2});
    EXPECT_EQ(host().Attribute(10, 10), 0xE0);
    screen->EndUpdate(1);
}

// [Double-byte] --------------------------------------------------------------------------

class DoubleByteScreenTest : public TextScreenTest
{
protected:
    // Encodes the pairs into the range table format and opens the result from memory, so the tests
    // need no table files.
    static std::unique_ptr<TRV_RANGE_TABLE> Table(const std::map<std::uint16_t, std::uint16_t> &values)
    {
        return TRV_RANGE_TABLE::Open(
            std::make_unique<TRV_MEMORY_RANGE_SOURCE>(TRV_RANGE_TABLE::Encode(values)), nullptr);
    }
    void SetUp() override
    {
        // The base builds an ordinary screen on code page 437 first. The map is exchanged
        // afterwards, so the double-byte behaviour under test comes from the map in use and not
        // from the DOS code page.
        TextScreenTest::SetUp();
        TRV_CODE_SET_TABLES tables;
        // The two tables must mirror each other: U+4E9C is 0x889F on the hardware side, and A and
        // B keep their single bytes.
        tables.toUnicode = Table({{0x41, u'A'}, {0x42, u'B'}, {0x889F, 0x4E9C}});
        tables.toHardware = Table({{u'A', 0x41}, {u'B', 0x42}, {0x4E9C, 0x889F}});
        tables.leadRangeCount = 1;
        // Bytes 0x81 to 0x9F open a double-byte character. 0x88 is one of them, while 0x41 and
        // 0x42 stand alone.
        tables.leadRanges[0] = {0x81, 0x9F};
        delete TRV_CHARACTER_MAP::SetGlobal(new TRV_CHARACTER_MAP(u"IBM_932", std::move(tables)));
    }
    void TearDown() override
    {
        // The map is global, so the start-up one returns before the base tears down; otherwise
        // later tests would run with the double-byte map.
        InstallStartupCharacterMap();
        TextScreenTest::TearDown();
    }
};

TEST_F(DoubleByteScreenTest, ADoubleByteCharacterTakesTwoCells)
{
    EXPECT_EQ(screen->MeasureTextWidth(u"A\u4E9CB", 1, 0), 4);
    EXPECT_EQ(screen->DrawText(1, 2, 1, u"A\u4E9CB", &blueWhite, -1, true, false, nullptr, 0), 1);
    // The literal is split because a hex escape takes every hex digit that follows, and B would
    // become part of \x9F.
    EXPECT_EQ(Text(1, 2, 5), "A\x88\x9F"
                             "B");
}

TEST_F(DoubleByteScreenTest, PointerInvertsTheWholeCharacter)
{
    // A sits on column 0, the first pair on 1 and 2, B on 3 and the second pair on 4 and 5. The
    // trail byte 0x9F also lies in the lead range, so its value alone does not tell which half it
    // is.
    screen->DrawText(1, 0, 1, u"A\u4E9CB\u4E9C", &blueWhite, -1, true, false, nullptr, 0);
    // On the trail byte of the first double-byte character: both its cells.
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 2, 1);
    EXPECT_EQ(host().Attribute(0, 1), 0x1F);
    EXPECT_EQ(host().Attribute(1, 1), 0xE0);
    EXPECT_EQ(host().Attribute(2, 1), 0xE0);
    EXPECT_EQ(host().Attribute(3, 1), 0x1F);
    // Moving on restores both.
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, 5, 1);
    EXPECT_EQ(host().Attribute(1, 1), 0x1F);
    EXPECT_EQ(host().Attribute(2, 1), 0x1F);
    EXPECT_EQ(host().Attribute(4, 1), 0xE0);
    EXPECT_EQ(host().Attribute(5, 1), 0xE0);
}

} // namespace
