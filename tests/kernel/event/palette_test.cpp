// Palette maps: the scoring of rows along the class chain and the draw state, and rows of
// the built-in maps that the drawing code relies on.
#include "kernel/event/palette.hpp"

#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_object.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

using CHAIN = std::array<std::int16_t, 5>;

const UI_COLOR_SET *Lookup(const UI_COLOR_BINDING *map, std::uint16_t state, const CHAIN &chain)
{
    return PaletteMapLookup(map, state, chain[0], chain[1], chain[2], chain[3], chain[4]);
}

// The row of map whose colours these are, from 0; -1 for none.
int RowOf(const UI_COLOR_BINDING *map, const UI_COLOR_SET *colours)
{
    for (int row = 0; map[row].objectId != ID_END; ++row)
        if (&map[row].colours == colours) return row;
    return -1;
}

const UI_COLOR_SET *Row(int number)
{
    return &DEFAULT_PALETTE_MAP[number - 1].colours;
}

TEST(DefaultPaletteMap, RowsForClassesAndStates)
{
    struct CASE
    {
        const char *what;
        std::uint16_t state;
        CHAIN chain;
        int row;
    } cases[] = {
        // The string's any-state row wins at once over the base's current row.
        {"current string", PALS_CURRENT, {ID_STRING, 18, 18, 18, 18}, 16},
        {"non-selectable string", PALS_NON_SELECTABLE, {ID_STRING, 18, 18, 18, 18}, 15},
        {"current button", PALS_CURRENT, {ID_BUTTON, 18, 18, 18, 18}, 6},
        {"selected button", PALS_SELECTED, {ID_BUTTON, 18, 18, 18, 18}, 4},
        {"current selected button", PALS_CURRENT | PALS_SELECTED, {ID_BUTTON, 18, 18, 18, 18}, 4},
        {"current list item", PALS_CURRENT | PALS_SELECTED, {ID_LIST_ITEM, ID_STRING, 18, 18, 18}, 22},
        {"an integer field takes the string's", PALS_CURRENT, {ID_INTEGER, ID_NUMBER, ID_STRING, 18, 18}, 16},
        {"a current plain object", PALS_CURRENT, {18, 18, 18, 18, 18}, 1},
        {"an inactive plain object", 0, {18, 18, 18, 18, 18}, 2},
        {"the current border's frame", PALS_ACTIVE | PALS_BORDER_FRAME, {ID_BORDER, 18, 18, 18, 18}, 35},
        {"the border's own frame", PALS_BORDER_FRAME, {ID_BORDER, 18, 18, 18, 18}, 36},
        {"scroll-bar track", 0, {ID_SCROLL_BAR, ID_WINDOW, 18, 18, 18}, 29},
        {"dark edge", 0, {PALID_DARK_GREY, 18, 18, 18, 18}, 53},
        {"menu item with its hot key",
         PALS_ACTIVE | PALS_HOT_KEY,
         {ID_POP_UP_ITEM, ID_MENU_ITEM, ID_BUTTON, 18, 18},
         13},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Lookup(DEFAULT_PALETTE_MAP, c.state, c.chain), Row(c.row)) << c.what;
}

TEST(PaletteMapLookup, AnIdInNoRowGetsTheFirstRow)
{
    EXPECT_EQ(Lookup(DEFAULT_PALETTE_MAP, PALS_ACTIVE, {777, 777, 777, 777, 777}), Row(1));
    const UI_COLOR_BINDING empty[] = {{ID_END, 0, UI_COLOR_SET{}}};
    EXPECT_EQ(Lookup(empty, 0, {18, 18, 18, 18, 18}), &empty[0].colours);
}

// A colour set told apart by its fill word.
constexpr UI_COLOR_SET Marked(std::uint16_t mark)
{
    return {mark, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

TEST(PaletteMapLookup, ScoresByLevelThenMaskThenTableOrder)
{
    const UI_COLOR_BINDING map[] = {
        {18, 0x00, Marked(1)},        {ID_STRING, 0x01, Marked(2)}, {ID_STRING, 0x00, Marked(3)},
        {ID_STRING, 0x00, Marked(4)}, {ID_STRING, 0x02, Marked(5)}, {ID_END, 0, Marked(0)},
    };
    const CHAIN integer = {ID_INTEGER, ID_STRING, 18, 18, 18};
    // A row whose mask is in the state scores better than an any-state row of its level.
    EXPECT_EQ(Lookup(map, 0x01, integer)->fill, 2);
    // An any-state row of a lower level beats the base's row; of two such rows at one
    // level the second takes the better score.
    EXPECT_EQ(Lookup(map, 0x00, integer)->fill, 4);
    // A row for the asking class wins at once, in table order.
    EXPECT_EQ(Lookup(map, 0x03, {ID_STRING, 18, 18, 18, 18})->fill, 2);
    // The base level counts only without a nearer row.
    EXPECT_EQ(Lookup(map, 0x01, {ID_DATE, 18, 18, 18, 18})->fill, 1);
}

TEST(PaletteMapLookup, NullMapIsTheDefaultOne)
{
    EXPECT_EQ(Lookup(nullptr, PALS_CURRENT, {ID_BUTTON, 18, 18, 18, 18}), Row(6));
}

// The default map answers a question asked again as it answered it the first time, and as
// the same rows elsewhere answer it, for every class in it, alone and in chains, in every
// state: more questions than it keeps answers for, asked twice over.
TEST(PaletteMapLookup, DefaultMapAnswersAgainAsItsRowsDo)
{
    std::array<UI_COLOR_BINDING, DEFAULT_PALETTE_MAP_ROWS + 1> copy{};
    std::copy(DEFAULT_PALETTE_MAP, DEFAULT_PALETTE_MAP + DEFAULT_PALETTE_MAP_ROWS + 1, copy.begin());
    std::vector<CHAIN> chains;
    for (int row = 0; row < DEFAULT_PALETTE_MAP_ROWS; ++row)
    {
        const std::int16_t id = DEFAULT_PALETTE_MAP[row].objectId;
        chains.push_back({id, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT});
        chains.push_back({ID_POP_UP_ITEM, id, ID_BUTTON, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT});
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const CHAIN &chain : chains)
            for (std::uint16_t state : {0x00, 0x01, 0x04, 0x05, 0x08, 0x0D, 0x10, 0x21, 0x41})
                EXPECT_EQ(RowOf(DEFAULT_PALETTE_MAP, Lookup(DEFAULT_PALETTE_MAP, state, chain)),
                          RowOf(copy.data(), Lookup(copy.data(), state, chain)))
                    << "pass " << pass << ", state " << state << ", class " << chain[0] << ", " << chain[1];
}

TEST(ErrorPaletteMap, TitleAndFieldsOfMessageWindows)
{
    const CHAIN title = {ID_TITLE, ID_BUTTON, 18, 18, 18};
    EXPECT_EQ(Lookup(ERROR_PALETTE_MAP, PALS_ACTIVE, title)->colourAttribute, 0x4F);
    EXPECT_EQ(Lookup(ERROR_PALETTE_MAP, PALS_ACTIVE, {18, 18, 18, 18, 18})->colourAttribute, 0x8F);
    EXPECT_EQ(Lookup(ERROR_PALETTE_MAP, 0, {ID_STRING, 18, 18, 18, 18})->colourAttribute, 0xF0);
    EXPECT_EQ(Lookup(ERROR_PALETTE_MAP, 0, {PALID_LIGHT_GREY, 18, 18, 18, 18})->monoAttribute, 0x88);
}

} // namespace

TEST(SolidPalettes, EachColourIsSolidInEveryPair)
{
    for (int n = 0; n < SOLID_PALETTE_COUNT; ++n)
    {
        SCOPED_TRACE(n);
        const UI_COLOR_SET &set = solidPalettes[n];
        EXPECT_EQ(set.pattern, 1);
        EXPECT_EQ(set.foreground, n);
        EXPECT_EQ(set.background, n);
        EXPECT_EQ(set.colourAttribute, n << 4 | n);
        EXPECT_EQ(set.monoForeground, set.monoBackground);
        EXPECT_EQ(set.cgaForeground, set.cgaBackground);
    }
}
