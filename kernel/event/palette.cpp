// Sections:
//   Library colour sets
//   Lookup              PaletteMapLookup
//   Built-in maps       the default palette map, the message-window map
#include "kernel/event/palette.hpp"

#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_object.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Library colour sets
// ---------------------------------------------------------------------------------------

namespace
{

// fill, colour, mono, pattern, 16+ fore/back, 2-colour fore/back, <16 fore/back
const UI_COLOR_SET backgroundColours = {0x0020, 0x90, 0x70, 12, 0, 3, 0, 1, 0, 1};
// Foreground 15 flips all four bits of a 16-colour pixel, so drawing the same figure twice
// restores what was there: 3 xor 15 is 12, and 12 xor 15 is 3 again. The 2-colour and <16 pairs
// use foreground 1 and so flip only the lowest bit.
const UI_COLOR_SET xorColours = {0xFFB0, 0x0F, 0x7F, 1, 15, 0, 1, 0, 1, 0};
// Colour 0 on 3 in both forms: attribute 0x30 is background 3 with foreground 0, as is the 16+
// pair. A change to one has to be made in the other, or marked text differs between text and
// graphics displays.
const UI_COLOR_SET markedColours = {0x0020, 0x30, 0x0F, 1, 0, 3, 1, 0, 0, 1};

// Colour n in every pair, n on n on the text display.
const UI_COLOR_SET solidColours[SOLID_PALETTE_COUNT] = {
    {0x0020, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0},
    {0x0020, 0x11, 0x11, 1, 1, 1, 1, 1, 1, 1},
    {0x0020, 0x22, 0x22, 1, 2, 2, 1, 1, 2, 2},
    {0x0020, 0x33, 0x33, 1, 3, 3, 1, 1, 3, 3},
    {0x0020, 0x44, 0x44, 1, 4, 4, 1, 1, 0, 0},
    {0x0020, 0x55, 0x55, 1, 5, 5, 1, 1, 1, 1},
    {0x0020, 0x66, 0x66, 1, 6, 6, 1, 1, 2, 2},
    {0x0020, 0x77, 0x77, 1, 7, 7, 1, 1, 3, 3},
    {0x0020, 0x88, 0x88, 1, 8, 8, 1, 1, 0, 0},
    {0x0020, 0x99, 0x99, 1, 9, 9, 1, 1, 1, 1},
    {0x0020, 0xAA, 0xAA, 1, 10, 10, 1, 1, 2, 2},
    {0x0020, 0xBB, 0xBB, 1, 11, 11, 1, 1, 3, 3},
    {0x0020, 0xCC, 0xCC, 1, 12, 12, 1, 1, 0, 0},
    {0x0020, 0xDD, 0xDD, 1, 13, 13, 1, 1, 1, 1},
    {0x0020, 0xEE, 0xEE, 1, 14, 14, 1, 1, 2, 2},
    {0x0020, 0xFF, 0xFF, 1, 15, 15, 1, 1, 3, 3},
};

} // namespace

// The sets are constant but these pointers are not: repointing one changes the colours for every
// later reader, and nothing here remembers the earlier value, so whoever swaps one has to save it
// first.
const UI_COLOR_SET *backgroundPalette = &backgroundColours;
const UI_COLOR_SET *xorPalette = &xorColours;
const UI_COLOR_SET *markedPalette = &markedColours;
// Points at the first of the sixteen sets and is indexed by colour without a range check, so the
// index must be 0 to 15. Set 10, for example, has attribute 0xAA, the pair 10 on 10, and 10 % 4 =
// 2 for displays with fewer than 16 colours.
const UI_COLOR_SET *solidPalettes = solidColours;

// ---------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------

namespace
{

// Makes one pass in table order and returns a pointer into the map itself, never null, so the
// answer lasts no longer than the map. The map must not be null and must have its ID_END row, the
// only thing that stops the loop. A base's row found early is only provisional: for ID_TITLE in
// state 0x05 with ID_WINDOW_OBJECT as a base, row 1 of the default map is taken first, then row 38
// ends the search.
const UI_COLOR_SET *SearchPaletteMap(const UI_COLOR_BINDING *map, std::uint16_t stateMask,
                                     const std::int16_t (&chain)[5])
{
    const std::int16_t id0 = chain[0];
    // A row of a class outside the chain is passed by one test of a bit of its id: a map
    // has a hundred rows or more, and every object drawn asks several times.
    auto bit = [](std::int16_t id) { return std::uint64_t{1} << (static_cast<unsigned>(id) & 63u); };
    // Ids that are equal modulo 64 share a bit, 2100 and 2164 for instance, so a set bit means
    // only that the row may belong to the chain. The exact comparisons below decide; a clear bit
    // is a certain no.
    const std::uint64_t inChain = bit(chain[0]) | bit(chain[1]) | bit(chain[2]) | bit(chain[3]) | bit(chain[4]);
    // The first row is the fallback when no row applies, so its place in a map matters. In a map
    // with nothing but the closing row, this is the closing row's own set.
    const UI_COLOR_SET *result = &map[0].colours;
    // One more than the worst possible score, 2 * 4 + 1 = 9, so that the first applicable row of
    // any level is accepted.
    int bestScore = 10;
    for (const UI_COLOR_BINDING *row = map; row->objectId != ID_END; ++row)
    {
        if (!(inChain & bit(row->objectId))) continue;
        // The mask must be a subset of the state: in state 0x0C a mask of 0x04 passes and 0x24
        // does not. A mask of 0 passes in every state.
        const bool inState = (row->stateMask & stateMask) == row->stateMask;
        // Because the first fitting row ends the search, a class's narrower masks must stand
        // before its wider ones. For ID_BUTTON in state 0x24, row 5 (0x24) answers; with row 6
        // (0x04) ahead of it, row 5 would never be reached. An any-state row of id0 also returns
        // here, so it belongs last among its class's rows.
        if (row->objectId == id0 && inState) return &row->colours;
        for (int level = 0; level < 5; ++level)
        {
            if (row->objectId != chain[level]) continue;
            // Tested before the in-state case because a mask of 0 is in every state and would
            // otherwise score 2d from the start, leaving a later row with a fitting mask at the
            // same level unable to replace it. At level 1 the any-state row scores 3, and a
            // fitting row after it scores 2 and wins.
            if (row->stateMask == 0 && 2 * level + 1 < bestScore)
            {
                result = &row->colours;
                bestScore = 2 * level + 1;
                // Levels rise along the chain, so an id repeated further on could only score
                // worse; stopping here loses nothing.
                break;
            }
            if (inState && 2 * level < bestScore)
            {
                result = &row->colours;
                bestScore = 2 * level;
                break;
            }
        }
    }
    return result;
}

// The built-in map's answers given before, by state and class chain: the classes of a
// window ask the same questions for every object they draw. The map is constant, so an
// answer once found stays right.
struct PALETTE_ANSWER
{
    std::uint16_t stateMask = 0;
    std::int16_t chain[5] = {};
    const UI_COLOR_SET *colours = nullptr; // null: no answer kept here
};
constexpr unsigned PALETTE_ANSWERS = 64;
// Static storage starts zeroed, so every place begins with null colours, meaning empty. Lookups
// write here without a lock, so those in the built-in map have to come from one thread at a time.
PALETTE_ANSWER paletteAnswers[PALETTE_ANSWERS];

// Gives the one place where an answer for this question may be kept. Different questions can share
// a place, so the caller must compare the whole key before using what it finds.
PALETTE_ANSWER &AnswerPlace(std::uint16_t stateMask, const std::int16_t (&chain)[5])
{
    std::uint32_t key = stateMask;
    // Multiplying before each addition makes the order of the ids count, so the same classes in
    // another order usually land elsewhere. The unsigned arithmetic wraps harmlessly on overflow.
    for (std::int16_t id : chain)
        key = key * 31u + static_cast<std::uint16_t>(id);
    // The remainder keeps only the low six bits, so higher bits are folded in first: key 128 goes
    // to place 1 (128 xor 1 = 129, 129 % 64 = 1) rather than to place 0.
    return paletteAnswers[(key ^ (key >> 7)) % PALETTE_ANSWERS];
}

} // namespace

const UI_COLOR_SET *PaletteMapLookup(const UI_COLOR_BINDING *map, std::uint16_t stateMask, std::int16_t id0,
                                     std::int16_t id1, std::int16_t id2, std::int16_t id3, std::int16_t id4)
{
    // Null is resolved before the map is compared below, so callers that pass null also profit
    // from the kept answers whenever the built-in map is the default. The second test covers a
    // default pointer that is itself null.
    if (!map) map = UI_WINDOW_OBJECT::defaultPaletteMap;
    if (!map) map = DEFAULT_PALETTE_MAP;

    const std::int16_t chain[5] = {id0, id1, id2, id3, id4};
    // Kept answers do not record which map they came from, so only the built-in map may use them.
    // Any other map is searched afresh each time, which also lets its rows change between calls.
    if (map != DEFAULT_PALETTE_MAP) return SearchPaletteMap(map, stateMask, chain);
    PALETTE_ANSWER &answer = AnswerPlace(stateMask, chain);
    // The null test comes first because an unused place would otherwise match state 0 with a chain
    // of zeros and return null.
    if (answer.colours && answer.stateMask == stateMask && std::equal(chain, chain + 5, answer.chain))
        return answer.colours;
    const UI_COLOR_SET *colours = SearchPaletteMap(map, stateMask, chain);
    // The new answer replaces whatever the place held; a displaced question is simply searched
    // again when next asked. State, chain and colours must be stored together, or a later match
    // would return another question's set.
    answer.stateMask = stateMask;
    std::copy(chain, chain + 5, answer.chain);
    answer.colours = colours;
    return colours;
}

// ---------------------------------------------------------------------------------------
// Built-in maps
// ---------------------------------------------------------------------------------------

// Columns: class id, state mask, then the colour set: fill, colour attribute, mono
// attribute, pattern, 16+ fore/back, 2-colour fore/back, <16 fore/back. The number after
// each row is its place in the map.
constexpr UI_COLOR_BINDING DEFAULT_PALETTE_MAP[DEFAULT_PALETTE_MAP_ROWS + 1] = {
    {ID_WINDOW_OBJECT, 0x04, {0x0020, 0x3F, 0x0F, 1, 0, 3, 1, 0, 0, 1}},    // 1
    {ID_WINDOW_OBJECT, 0x00, {0x0020, 0x70, 0x70, 1, 0, 15, 0, 1, 0, 3}},   // 2
    {ID_BUTTON, 0x10, {0x0020, 0x78, 0x07, 1, 8, 7, 0, 1, 0, 1}},           // 3
    {ID_BUTTON, 0x08, {0x0020, 0xB0, 0x0F, 1, 0, 7, 0, 1, 0, 1}},           // 4
    {ID_BUTTON, 0x24, {0x0020, 0x31, 0x0F, 1, 0, 3, 1, 0, 3, 0}},           // 5
    {ID_BUTTON, 0x04, {0x0020, 0x30, 0x0F, 1, 0, 7, 0, 1, 0, 1}},           // 6
    {ID_BUTTON, 0x20, {0x0020, 0x71, 0x70, 1, 0, 7, 1, 0, 3, 0}},           // 7
    {ID_BUTTON, 0x00, {0x0020, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 1}},           // 8
    {ID_MENU_ITEM, 0x24, {0x0020, 0x31, 0x70, 1, 0, 3, 1, 0, 3, 0}},        // 9
    {ID_MENU_ITEM, 0x04, {0x0020, 0x30, 0x70, 1, 0, 3, 1, 0, 0, 1}},        // 10
    {ID_MENU_ITEM, 0x30, {0x0020, 0x73, 0x07, 1, 7, 15, 0, 1, 0, 1}},       // 11
    {ID_MENU_ITEM, 0x10, {0x0020, 0x73, 0x07, 1, 7, 15, 0, 1, 1, 3}},       // 12
    {ID_MENU_ITEM, 0x20, {0x0020, 0x71, 0x0F, 1, 0, 15, 1, 0, 3, 0}},       // 13
    {ID_MENU_ITEM, 0x00, {0x0020, 0x70, 0x07, 1, 0, 15, 0, 1, 0, 3}},       // 14
    {ID_STRING, 0x10, {0x0020, 0x78, 0x70, 1, 7, 15, 0, 1, 0, 3}},          // 15
    {ID_STRING, 0x00, {0x0020, 0x70, 0x70, 1, 0, 15, 0, 1, 0, 3}},          // 16
    {ID_TABLE_HEADER, 0x00, {0x0020, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 3}},     // 17
    {ID_TABLE, 0x00, {0x0020, 0x70, 0x70, 1, 0, 15, 0, 1, 0, 3}},           // 18
    {ID_WINDOW, 0x10, {0x0020, 0xF7, 0xF0, 1, 7, 15, 0, 1, 1, 3}},          // 19
    {ID_WINDOW, 0x00, {0x0020, 0xF0, 0xF0, 1, 0, 15, 0, 1, 0, 3}},          // 20
    {ID_LIST_ITEM, 0x10, {0x0020, 0x78, 0x70, 1, 7, 15, 0, 1, 0, 3}},       // 21
    {ID_LIST_ITEM, 0x0C, {0x0020, 0x3F, 0x07, 1, 0, 3, 1, 0, 3, 0}},        // 22
    {ID_LIST_ITEM, 0x08, {0x0020, 0x8F, 0x07, 1, 0, 3, 1, 0, 3, 0}},        // 23
    {ID_LIST_ITEM, 0x04, {0x0020, 0x30, 0xF0, 1, 0, 15, 0, 1, 0, 3}},       // 24
    {ID_LIST_ITEM, 0x00, {0x0020, 0x70, 0x70, 1, 0, 15, 0, 1, 0, 3}},       // 25
    {ID_GROUP, 0x10, {0x0020, 0xF7, 0x70, 1, 7, 255, 0, 1, 1, 3}},          // 26
    {ID_GROUP, 0x00, {0x0020, 0x70, 0x70, 1, 0, 255, 0, 1, 0, 3}},          // 27
    {ID_TEXT, 0x00, {0x0020, 0x70, 0x70, 1, 0, 15, 0, 1, 0, 3}},            // 28
    {ID_SCROLL_BAR, 0x00, {0x2591, 0x70, 0x0F, 1, 7, 7, 0, 1, 0, 3}},       // 29
    {ID_TOOL_BAR, 0x00, {0x0020, 0x7F, 0x70, 1, 0, 7, 0, 1, 0, 3}},         // 30
    {ID_MENU, 0x00, {0x0020, 0x70, 0x07, 1, 0, 15, 0, 1, 0, 3}},            // 31
    {ID_ICON, 0x10, {0x0020, 0x78, 0x70, 1, 8, 15, 0, 1, 0, 3}},            // 32
    {ID_PROMPT, 0x30, {0x0020, 0xF1, 0xF0, 1, 15, 0, 0, 1, 1, 3}},          // 33
    {ID_PROMPT, 0x00, {0x0020, 0xF0, 0xF0, 1, 0, 15, 0, 1, 0, 3}},          // 34
    {ID_BORDER, 0x01, {0x0020, 0x7F, 0x0F, 9, 0, 5, 0, 1, 3, 1}},           // 35
    {ID_BORDER, 0x40, {0x0020, 0x7F, 0x0F, 1, 15, 3, 0, 1, 3, 1}},          // 36
    {ID_BORDER, 0x00, {0x0020, 0x7F, 0x07, 1, 0, 7, 0, 1, 0, 1}},           // 37
    {ID_TITLE, 0x01, {0x0020, 0x1F, 0xF0, 1, 15, 3, 1, 0, 3, 1}},           // 38
    {ID_TITLE, 0x00, {0x0020, 0x8F, 0x87, 1, 0, 7, 0, 1, 3, 1}},            // 39
    {ID_MINIMIZE_BUTTON, 0x09, {0x0020, 0x1E, 0xF0, 1, 14, 7, 0, 1, 0, 1}}, // 40
    {ID_MINIMIZE_BUTTON, 0x01, {0x0020, 0x1F, 0xF0, 1, 0, 7, 0, 1, 0, 1}},  // 41
    {ID_MINIMIZE_BUTTON, 0x00, {0x0020, 0x8F, 0x87, 1, 0, 7, 0, 1, 0, 1}},  // 42
    {ID_SYSTEM_BUTTON, 0x01, {0x0020, 0x1F, 0xF0, 1, 0, 7, 0, 1, 0, 1}},    // 43
    {ID_SYSTEM_BUTTON, 0x00, {0x0020, 0x8F, 0x87, 1, 0, 7, 0, 1, 0, 1}},    // 44
    {ID_MAXIMIZE_BUTTON, 0x09, {0x0020, 0x1E, 0xF0, 1, 14, 7, 0, 1, 0, 1}}, // 45
    {ID_MAXIMIZE_BUTTON, 0x01, {0x0020, 0x1F, 0xF0, 1, 0, 7, 0, 1, 0, 1}},  // 46
    {ID_MAXIMIZE_BUTTON, 0x00, {0x0020, 0x8F, 0x87, 1, 0, 7, 0, 1, 0, 1}},  // 47
    {ID_STATUS_ITEM, 0x00, {0x0020, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 1}},      // 48
    {ID_STATUS_BAR, 0x00, {0x0020, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 1}},       // 49
    {PALID_OUTLINE, 0x00, {0x0020, 0x7F, 0x07, 1, 0, 0, 0, 0, 0, 0}},       // 50
    {PALID_WHITE, 0x00, {0x0020, 0xFF, 0xFF, 1, 15, 15, 1, 1, 3, 3}},       // 51
    {PALID_LIGHT_GREY, 0x00, {0x0020, 0x77, 0x77, 1, 7, 7, 0, 0, 0, 0}},    // 52
    {PALID_DARK_GREY, 0x00, {0x0020, 0x78, 0x00, 1, 8, 8, 0, 0, 0, 0}},     // 53
    {PALID_BLACK, 0x00, {0x0020, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0}},         // 54
    {ID_END, 0, {}},
};

// The search depends on the closing row. With too few rows the array's tail is zero-filled instead
// of failing to compile, so both the last element and the one before it are checked; too many rows
// are already a compile error.
static_assert(DEFAULT_PALETTE_MAP[DEFAULT_PALETTE_MAP_ROWS].objectId == ID_END &&
                  DEFAULT_PALETTE_MAP[DEFAULT_PALETTE_MAP_ROWS - 1].objectId != ID_END,
              "the default palette map has its rows and one closing row");

// Classes without rows here take those of their bases. With ID_WINDOW_OBJECT at level 1 and state
// 0x01, row 1 scores 3 and row 2 then replaces it with 2. When nothing in the chain applies, row 1
// is the answer.
constexpr UI_COLOR_BINDING ERROR_PALETTE_MAP[ERROR_PALETTE_MAP_ROWS + 1] = {
    {ID_WINDOW_OBJECT, 0x00, {0x0020, 0x8F, 0x0F, 1, 0, 7, 0, 1, 3, 1}}, // 1
    {ID_WINDOW_OBJECT, 0x01, {0x0020, 0x4F, 0x0F, 1, 0, 7, 0, 1, 3, 1}}, // 2
    {ID_TITLE, 0x01, {0x0020, 0x4F, 0x0F, 1, 15, 4, 1, 0, 3, 1}},        // 3
    {ID_STRING, 0x00, {0x0020, 0xF0, 0x70, 1, 0, 15, 0, 1, 0, 3}},       // 4
    {ID_TEXT, 0x00, {0x0020, 0xF0, 0x70, 1, 0, 15, 0, 1, 0, 3}},         // 5
    {PALID_OUTLINE, 0x00, {0x0020, 0x7F, 0x7F, 1, 0, 0, 0, 0, 0, 0}},    // 6
    {PALID_WHITE, 0x00, {0x0020, 0xFF, 0xFF, 1, 15, 15, 1, 1, 3, 3}},    // 7
    {PALID_LIGHT_GREY, 0x00, {0x0020, 0x77, 0x88, 1, 7, 7, 0, 0, 0, 0}}, // 8
    {PALID_DARK_GREY, 0x00, {0x0020, 0x78, 0x00, 1, 8, 8, 0, 0, 0, 0}},  // 9
    {PALID_BLACK, 0x00, {0x0020, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0}},      // 10
    {ID_END, 0, {}},
};

// Adding or removing a row means changing ERROR_PALETTE_MAP_ROWS in the header with it.
static_assert(ERROR_PALETTE_MAP[ERROR_PALETTE_MAP_ROWS].objectId == ID_END &&
                  ERROR_PALETTE_MAP[ERROR_PALETTE_MAP_ROWS - 1].objectId != ID_END,
              "the message-window palette map has its rows and one closing row");
