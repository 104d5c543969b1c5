// The drawing operations of the window object: the cells they leave on the text screen
// (frames, block shadows, aligned texts with their hot-key character, focus
// rectangles), and the lines and rectangles they ask of a graphics display.
#include "event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Code-page bytes of the box and block characters.
constexpr char TL = '\xDA', TR = '\xBF', BL = '\xC0', BR = '\xD9', H = '\xC4', V = '\xB3';
constexpr char LOWER = '\xDC', UPPER = '\xDF', FULL = '\xDB';

// Returns the address of the entry itself, not a copy, so a test can also check which palette was
// used by comparing pointers. Row(48) is entry 47. The number is not checked: 0 or a number past
// the table would read outside it.
const UI_COLOR_SET *Row(int number) // 1-based, as the default palette map is numbered
{
    return &DEFAULT_PALETTE_MAP[number - 1].colours;
}

// The attribute of a text cell is one byte, so the table's value is narrowed here to compare equal
// with what Attribute() reads from the screen.
std::uint8_t AttributeOfRow(int number)
{
    return static_cast<std::uint8_t>(Row(number)->colourAttribute);
}

constexpr std::uint8_t BACKGROUND = 0x90; // the text screen's first cells

class TextDrawing : public WINDOW_EVENT_TEST
{
protected:
    // Both corners are included. A failed ASSERT ends this helper at the first wrong cell, which
    // avoids one message per cell, but the calling test goes on with its next statement.
    void ExpectArea(int left, int top, int right, int bottom, std::uint8_t attribute, const char *what)
    {
        for (int line = top; line <= bottom; ++line)
            for (int column = left; column <= right; ++column)
                ASSERT_EQ(Attribute(column, line), attribute) << what << " at " << column << "," << line;
    }
};

// ---------------------------------------------------------------------------------------
// Borders
// ---------------------------------------------------------------------------------------

TEST_F(TextDrawing, BorderFramesTheAreaInTheOutlineColoursAndInsetsIt)
{
    const std::uint8_t outline = AttributeOfRow(50);
    const std::uint8_t face = AttributeOfRow(2); // a plain object drawn inactive
    // The order matters: the screen is not cleared between the rounds, so the round without fill
    // has to run while the inside still holds its first cells.
    for (bool fill : {false, true})
    {
        UI_WINDOW_OBJECT object(10, 5, 10, 4, OBJF_BORDER, 0);
        // The object is never attached to a window or display here, so its clip region is set by
        // hand to 80 columns by 25 lines.
        object.clipRegion = {0, 0, 79, 24};
        UI_RECT area = object.region;
        EXPECT_EQ(object.DrawBorder(SCREEN_ID_DIRECT, area, fill, SYS_SHOW_INACTIVE), SYS_SHOW_INACTIVE);

        EXPECT_EQ(area, (UI_RECT{11, 6, 18, 7})) << Describe(area);
        // Text() takes the line first and then the column range, while Character() and Attribute()
        // take the column first. Ten cells are read: two corners and eight horizontal pieces.
        EXPECT_EQ(Text(5, 10, 19), std::string(1, TL) + std::string(8, H) + TR);
        EXPECT_EQ(Text(8, 10, 19), std::string(1, BL) + std::string(8, H) + BR);
        EXPECT_EQ(Character(10, 6), V);
        EXPECT_EQ(Character(19, 7), V);
        EXPECT_EQ(Attribute(10, 5), outline);
        EXPECT_EQ(Attribute(19, 8), outline);
        // Without fill the inside is left as it was; with fill it takes the palette of the
        // draw code, as no palette was chosen before.
        ExpectArea(11, 6, 18, 7, fill ? face : BACKGROUND, fill ? "filled" : "not filled");
    }
}

// A frame needs a line above and a line below its content, so with a height of one the call must
// leave both the cells and the caller's area as they were, even though fill is asked for.
TEST_F(TextDrawing, BorderOfAOneLineFieldDrawsNothing)
{
    UI_WINDOW_OBJECT field(10, 5, 10, 1, OBJF_BORDER, 0);
    field.clipRegion = {0, 0, 79, 24};
    const std::vector<std::uint16_t> before = Cells();
    UI_RECT area = field.region;
    field.DrawBorder(SCREEN_ID_DIRECT, area, true, SYS_SHOW_CURRENT);
    EXPECT_EQ(area, field.region);
    EXPECT_EQ(Cells(), before);
}

TEST_F(TextDrawing, BorderStaysInsideTheClipRegion)
{
    // The object has no OBJF_BORDER flag and is framed all the same: the call itself asks for the
    // frame, and the flag is not a condition inside it.
    UI_WINDOW_OBJECT object(10, 5, 10, 4, 0, 0);
    object.clipRegion = {0, 0, 14, 24};
    UI_RECT area = object.region;
    object.DrawBorder(SCREEN_ID_DIRECT, area, false, SYS_SHOW_INACTIVE);
    // The clip ends at column 14, so of the ten cells of the top edge the corner and four
    // horizontal pieces remain. The right edge at column 19 is lost completely.
    EXPECT_EQ(Text(5, 10, 14), std::string(1, TL) + std::string(4, H));
    EXPECT_EQ(Character(15, 5), ' ');
    EXPECT_EQ(Attribute(19, 6), BACKGROUND);
}

// ---------------------------------------------------------------------------------------
// Shadows
// ---------------------------------------------------------------------------------------

TEST_F(TextDrawing, ShadowsOfDepthOneOrNoneOrOfOneLineDrawNothing)
{
    struct CASE
    {
        // The first three cases have enough lines but too little depth, the last two enough depth
        // but a single line, so each condition is shown to be sufficient without the other.
        std::int16_t depth, height;
    } cases[] = {{0, 3}, {1, 3}, {-1, 3}, {2, 1}, {-2, 1}};
    // Taken once for all cases, as none of them may change a cell. If one case does draw, the
    // cases after it fail too.
    const std::vector<std::uint16_t> before = Cells();
    for (const CASE &c : cases)
    {
        STAND_IN button(10, 5, 10, c.height, 0, 0, {ID_BUTTON});
        button.clipRegion = {0, 0, 79, 24};
        UI_RECT area = button.region;
        button.DrawShadow(SCREEN_ID_DIRECT, area, c.depth, true, SYS_SHOW_INACTIVE);
        EXPECT_EQ(area, button.region) << c.depth << "/" << c.height;
        EXPECT_EQ(Cells(), before) << c.depth << "/" << c.height;
    }
}

TEST_F(TextDrawing, RaisedShadowIsBlocksInTheParentsColours)
{
    STAND_IN window(0, 0, 40, 10, 0, 0, {ID_WINDOW});
    // The shadow falls on the parent, so its colours must come from this palette and not from the
    // button's own, which is set to a different row below.
    window.palette = Row(19); // colour attribute 0xF7
    const std::uint8_t under = AttributeOfRow(19);
    for (bool fill : {false, true})
    {
        STAND_IN button(10, 5, 10, 3, 0, 0, {ID_BUTTON});
        window.Add(button);
        button.clipRegion = {0, 0, 79, 24};
        button.palette = Row(8);
        UI_RECT area = button.region;
        button.DrawShadow(SCREEN_ID_DIRECT, area, 2, fill, SYS_SHOW_INACTIVE);

        EXPECT_EQ(area, (UI_RECT{10, 5, 18, 6})) << Describe(area);
        // The half blocks make the shadow look shifted by half a line: it starts in the lower half
        // of the top right cell, and the bottom row shows upper halves from column 11 on, one
        // column right of the button's edge.
        EXPECT_EQ(Character(19, 5), LOWER);
        EXPECT_EQ(Character(19, 6), FULL);
        EXPECT_EQ(Character(10, 7), ' '); // the parent palette's fill character
        EXPECT_EQ(Text(7, 11, 19), std::string(9, UPPER));
        ExpectArea(19, 5, 19, 7, under, "shadow column");
        ExpectArea(10, 7, 19, 7, under, "shadow row");
        // With fill the face above the shadow takes the button's own palette.
        ExpectArea(10, 5, 18, 6, fill ? AttributeOfRow(8) : BACKGROUND, "face");
        // The button ends with this round while the window lives on, so it is taken out of the
        // list before the next round adds a new one.
        window.children.Unlink(&button);
    }
}

TEST_F(TextDrawing, SunkenShadowFillsInTheParentsColoursAndShiftsTheFace)
{
    // Unlike in the raised case, no palette is set on the window, so its colours have to be chosen
    // from the draw code, which gives row 20.
    STAND_IN window(0, 0, 40, 10, 0, 0, {ID_WINDOW});
    STAND_IN button(10, 5, 10, 3, 0, 0, {ID_BUTTON});
    window.Add(button);
    button.clipRegion = {0, 0, 79, 24};
    UI_RECT area = button.region;
    // The parent's colours cover the whole region even though fill is false. The face keeps its
    // size of nine by two cells but moves one column right, to 11 to 19, because the shadow is now
    // on the left.
    button.DrawShadow(SCREEN_ID_DIRECT, area, -2, false, SYS_SHOW_INACTIVE);
    EXPECT_EQ(area, (UI_RECT{11, 5, 19, 6})) << Describe(area);
    ExpectArea(10, 5, 19, 7, AttributeOfRow(20), "the window's inactive colours");
}

TEST_F(TextDrawing, BorderShadowIsTheDisplaysWindowShadowUnclippedForATopLevelWindow)
{
    STAND_IN window(10, 5, 10, 4, 0, 0, {ID_WINDOW});
    STAND_IN border(0, 0, 0, 0, OBJF_SUPPORT, 0, {ID_BORDER});
    window.Add(border);
    border.clipRegion = {0, 0, 0, 0}; // would hide everything
    UI_RECT area = window.region;
    border.DrawShadow(SCREEN_ID_DIRECT, area, 2, false, SYS_SHOW_INACTIVE);
    EXPECT_EQ(area, (UI_RECT{10, 5, 18, 7})) << Describe(area);
    EXPECT_EQ(Character(19, 5), LOWER);
    EXPECT_EQ(Character(19, 6), FULL);
    EXPECT_EQ(Character(12, 8), UPPER);
    // Only the low four bits are cleared, and 0x90 has none set, so the expected value is 0x90
    // again. That the shadow was drawn at all is shown by the characters checked above.
    EXPECT_EQ(Attribute(19, 6), BACKGROUND & 0xF0); // the shadow keeps the background
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

TEST_F(TextDrawing, TextIsAlignedAndItsHotKeyDrawnInTheHotKeyColours)
{
    const std::uint8_t normal = AttributeOfRow(8); // a button drawn inactive
    const std::uint8_t hot = AttributeOfRow(7);    // its hot-key colours
    struct CASE
    {
        // A single & marks the next character and is not shown, && shows one &, and an & at the
        // end is dropped. In 20 cells, "File" centred starts at (20 - 4) / 2 = 8. The five
        // characters of "&File" leave 15 cells, of which 8 go to the left. Right-aligned "Exit"
        // takes columns 15 to 18 and leaves column 19 free.
        const char16_t *text;
        std::uint16_t flags;
        std::uint16_t font;
        int column;        // where the visible text starts
        std::string shown; // what it shows
        int hotColumn;     // -1: no character in the hot-key colours
    } cases[] = {
        {u"&File", OBJF_CENTER, 1, 8, "File", 8},  {u"&&File", OBJF_CENTER, 1, 8, "&File", -1},
        {u"Save &As", 0, 1, 0, "Save As", 5},      {u"A&&B &C", 0, 1, 0, "A&B C", 4},
        {u"E&xit", OBJF_RIGHT, 1, 15, "Exit", 16}, {u"&File", 0, 1 | FONT_HOT_KEYS_AS_TEXT, 0, "&File", -1},
        {u"File&", 0, 1, 0, "File", -1},
    };
    for (const CASE &c : cases)
    {
        // Copying from the char16_t range narrows each character to a char, which is enough for
        // these ASCII labels. The trace names the case in every failure of this round.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        STAND_IN button(0, 3, 20, 1, c.flags, 0, {ID_BUTTON});
        button.font = c.font;
        button.clipRegion = {0, 0, 79, 24};
        UI_RECT area = button.region;
        button.DrawText(SCREEN_ID_DIRECT, area, c.text, nullptr, true, SYS_SHOW_INACTIVE);

        // The call moves the caller's area to where the visible text starts, so the alignment can
        // be read from it.
        EXPECT_EQ(area.left, c.column);
        EXPECT_EQ(Text(3, c.column, c.column + static_cast<int>(c.shown.size()) - 1), c.shown);
        for (int column = 0; column < 20; ++column)
            EXPECT_EQ(Attribute(column, 3), column == c.hotColumn ? hot : normal) << column;
    }
}

TEST_F(TextDrawing, TextIsCutAtTheClipRegion)
{
    STAND_IN button(0, 3, 20, 1, OBJF_CENTER, 0, {ID_BUTTON});
    button.clipRegion = {0, 0, 9, 24};
    UI_RECT area = button.region;
    button.DrawText(SCREEN_ID_DIRECT, area, u"&File", nullptr, true, SYS_SHOW_INACTIVE);
    // Centring still uses the full 20 columns, so the text starts at column 8 and the clip at
    // column 9 leaves two characters. The fill stops there too, as column 10 shows.
    EXPECT_EQ(Text(3, 8, 9), "Fi");
    EXPECT_EQ(Attribute(8, 3), AttributeOfRow(7));
    EXPECT_EQ(Character(10, 3), ' ');
    EXPECT_EQ(Attribute(10, 3), BACKGROUND);

    // A hot key past the clip is not drawn either.
    STAND_IN other(0, 4, 20, 1, 0, 0, {ID_BUTTON});
    other.clipRegion = {0, 0, 4, 24};
    area = other.region;
    other.DrawText(SCREEN_ID_DIRECT, area, u"Save &As", nullptr, false, SYS_SHOW_INACTIVE);
    // Column 4 is the blank inside the text, and column 5, where the hot key would stand, is an
    // untouched cell of the screen.
    EXPECT_EQ(Text(4, 0, 5), "Save  ");
    EXPECT_EQ(Attribute(5, 4), BACKGROUND);
}

TEST_F(TextDrawing, TextWithoutFillKeepsTheCellsBesideIt)
{
    UI_WINDOW_OBJECT label(0, 3, 20, 3, 0, 0);
    label.clipRegion = {0, 0, 79, 24};
    UI_RECT area = label.region;
    // Here the palette is passed in, where the button tests pass nullptr and let the call choose
    // one from the draw code.
    label.DrawText(SCREEN_ID_DIRECT, area, u"Name", Row(16), false, SYS_SHOW_INACTIVE);
    // Centred vertically in the three lines, drawn at the left.
    EXPECT_EQ(area.top, 4);
    EXPECT_EQ(Text(4, 0, 3), "Name");
    EXPECT_EQ(Attribute(0, 3), BACKGROUND);
    EXPECT_EQ(Attribute(4, 4), BACKGROUND);
}

// ---------------------------------------------------------------------------------------
// Focus rectangles
// ---------------------------------------------------------------------------------------

TEST_F(TextDrawing, FocusRectangleInvertsTheOutlineAndASecondOneTakesItAway)
{
    UI_WINDOW_OBJECT object(10, 5, 10, 4, 0, 0);
    object.clipRegion = {0, 0, 79, 24};
    const std::vector<std::uint16_t> before = Cells();
    EXPECT_EQ(object.DrawFocusRect(SCREEN_ID_DIRECT, object.region), 1);
    for (int line = 5; line <= 8; ++line)
        for (int column = 10; column <= 19; ++column)
        {
            const bool edge = line == 5 || line == 8 || column == 10 || column == 19;
            const std::uint16_t was = before[line * 80 + column];
            // The high byte of a cell is its attribute and the low byte its character. Inverting
            // the high byte turns 0x90 into 0x6F and keeps the character.
            EXPECT_EQ(Cell(column, line), edge ? static_cast<std::uint16_t>(was ^ 0xFF00) : was)
                << column << "," << line;
        }
    // Inverting twice gives the first value back, so a focus rectangle is removed by drawing it
    // again with the same region. A different region would leave parts of the first one behind.
    object.DrawFocusRect(SCREEN_ID_DIRECT, object.region);
    EXPECT_EQ(Cells(), before);
}

// ---------------------------------------------------------------------------------------
// The graphics display
// ---------------------------------------------------------------------------------------

// A 640 x 480 display with 8 x 16 cells that records the lines and rectangles asked of it.
class RECORDING_DRAW_SCREEN : public UI_SCREEN
{
public:
    struct CALL
    {
        bool line; // DrawLine; DrawRectangle otherwise
        UI_RECT area;
        // Copied during the call, so the colours can still be checked if the palette was a
        // temporary one. The pointer beside it is meant for comparing addresses. A null palette is
        // recorded as empty colours.
        UI_COLOR_SET colours;
        const UI_COLOR_SET *palette;
        std::int16_t width;
        bool fill;
    };
    RECORDING_DRAW_SCREEN() : UI_SCREEN(0, u"DOS", u"GFX")
    {
        ready = 1;
        columns = 640;
        lines = 480;
        cellWidth = 8;
        cellHeight = 16;
    }
    // The clip region is ignored, so the recorded coordinates are the ones asked for, before any
    // clipping.
    std::int16_t DrawLine(std::int32_t, std::int16_t column1, std::int16_t line1, std::int16_t column2,
                          std::int16_t line2, const UI_COLOR_SET *palette, std::int16_t width, bool,
                          const UI_RECT *) override
    {
        calls.push_back({true,
                         {column1, line1, column2, line2},
                         palette ? *palette : UI_COLOR_SET{},
                         palette,
                         width,
                         false});
        return 1;
    }
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t width,
                               bool fill, bool, const UI_RECT *) override
    {
        calls.push_back(
            {false, {left, top, right, bottom}, palette ? *palette : UI_COLOR_SET{}, palette, width, fill});
        return 1;
    }
    std::vector<CALL> calls;
};

class GraphicDrawing : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the reset done by statics comes first and
    // does not clear the display set here.
    GraphicDrawing() { UI_WINDOW_OBJECT::display = &screen; }
    WINDOW_STATICS statics;
    RECORDING_DRAW_SCREEN screen;
};

TEST_F(GraphicDrawing, BorderOfAStatusItemIsASunkenFrame)
{
    STAND_IN item(0, 0, 0, 0, 0, 0, {ID_STATUS_ITEM});
    // The region is given directly in pixels: 100 wide and 20 high.
    item.region = {10, 20, 109, 39};
    item.clipRegion = item.region;
    UI_RECT area = item.region;
    item.DrawBorder(1, area, false, SYS_SHOW_INACTIVE);
    const UI_COLOR_SET *light = item.ChoosePalette(SYS_SHOW_INACTIVE, PALID_WHITE);
    const UI_COLOR_SET *dark = item.ChoosePalette(SYS_SHOW_INACTIVE, PALID_DARK_GREY);
    // An ASSERT, because the loop below reads four entries and must not run on a shorter list.
    ASSERT_EQ(screen.calls.size(), 4u);
    // The order is part of the result. Each line runs the full length of its side, so the dark
    // lines, drawn last, also own the corners (10, 39) and (109, 20), which they share with the
    // light ones.
    const struct
    {
        UI_RECT line;
        const UI_COLOR_SET *palette;
    } expected[] = {{{109, 20, 109, 39}, light},
                    {{10, 39, 109, 39}, light},
                    {{10, 20, 10, 39}, dark},
                    {{10, 20, 109, 20}, dark}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(screen.calls[i].line) << i;
        EXPECT_EQ(screen.calls[i].area, expected[i].line) << i << ": " << Describe(screen.calls[i].area);
        EXPECT_EQ(screen.calls[i].palette, expected[i].palette) << i;
    }
    EXPECT_EQ(item.palette, Row(48)); // the status items' colours
    EXPECT_EQ(area, (UI_RECT{11, 21, 108, 38}));
}

TEST_F(GraphicDrawing, BorderOfOtherObjectsIsAnOutline)
{
    UI_WINDOW_OBJECT field(0, 0, 0, 0, 0, 0);
    field.region = {10, 20, 109, 20}; // one pixel line: still framed on a graphics display
    UI_RECT area = field.region;
    field.DrawBorder(1, area, false, SYS_SHOW_INACTIVE);
    // One unfilled rectangle of width 1, where the status item needs four separate lines because
    // its sides differ in colour.
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_FALSE(screen.calls[0].line);
    EXPECT_EQ(screen.calls[0].palette, Row(50));
    EXPECT_EQ(screen.calls[0].width, 1);
    EXPECT_FALSE(screen.calls[0].fill);
}

TEST_F(GraphicDrawing, ShadowRingsRunInsideEachOther)
{
    struct LINE
    {
        UI_RECT area;
        std::uint16_t foreground;
    };
    const std::uint16_t white = Row(51)->foreground, darkGrey = Row(53)->foreground;
    // A copy, so that changing the background below does not alter the default palette table.
    UI_COLOR_SET face = *Row(8);
    // The sunken case expects this value as the foreground of its far edges: the lines are drawn
    // in the face's background colour.
    face.background = 9;
    struct CASE
    {
        std::int16_t depth;
        // A depth of 2 gives two rings of four lines. Raised, the right line owns its corner and
        // the bottom one stops at 18. Sunken, the second ring's top line runs from 1 to 19 and not
        // to 18, so it crosses the right line of the first ring.
        std::vector<LINE> lines; // right, bottom, top, left of each ring
        UI_RECT inside;
    } cases[] = {
        {2,
         {{{19, 0, 19, 9}, darkGrey},
          {{0, 9, 18, 9}, darkGrey},
          {{0, 0, 18, 0}, white},
          {{0, 0, 0, 8}, white},
          {{18, 1, 18, 8}, darkGrey},
          {{1, 8, 17, 8}, darkGrey},
          {{1, 1, 17, 1}, white},
          {{1, 1, 1, 7}, white}},
         {2, 2, 17, 7}},
        // Sunken: the far edges in the face's background, the near ones reaching the corner.
        {-2,
         {{{19, 0, 19, 9}, 9},
          {{0, 9, 18, 9}, 9},
          {{0, 0, 19, 0}, darkGrey},
          {{0, 0, 0, 9}, darkGrey},
          {{18, 1, 18, 8}, 9},
          {{1, 8, 17, 8}, 9},
          {{1, 1, 19, 1}, darkGrey},
          {{1, 1, 1, 9}, darkGrey}},
         {2, 2, 17, 7}},
    };
    for (const CASE &c : cases)
    {
        // The screen is shared by both cases, and the indexes below count from the first call of
        // the current one.
        screen.calls.clear();
        UI_WINDOW_OBJECT button(0, 0, 0, 0, 0, 0);
        button.region = button.clipRegion = {0, 0, 19, 9};
        button.palette = &face;
        UI_RECT area = button.region;
        button.DrawShadow(1, area, c.depth, true, SYS_SHOW_INACTIVE);
        // Eight lines and one rectangle for the face. The ASSERT also protects the indexing and
        // the back() call that follow.
        ASSERT_EQ(screen.calls.size(), c.lines.size() + 1) << c.depth;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
        {
            EXPECT_EQ(screen.calls[i].area, c.lines[i].area)
                << c.depth << " line " << i << ": " << Describe(screen.calls[i].area);
            EXPECT_EQ(screen.calls[i].colours.foreground, c.lines[i].foreground) << c.depth << " line " << i;
        }
        // The face is filled after the rings, in exactly the area handed back to the caller: two
        // pixels in on each side, from 0 to 19 down to 2 to 17. Its palette is the button's own,
        // passed on by address.
        const auto &filled = screen.calls.back();
        EXPECT_TRUE(filled.fill);
        EXPECT_EQ(filled.area, c.inside);
        EXPECT_EQ(filled.palette, &face);
        EXPECT_EQ(area, c.inside);
    }
}

} // namespace
