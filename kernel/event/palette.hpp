// The colours of window objects: the colour set that every drawing operation of a display
// reads, the palette maps that choose a set for a class of object and its draw state, and
// the three library colour sets that stand outside the maps.
//
// Sections:
//   UI_COLOR_SET         ten words
//   Library colour sets  background, xor, marked text
//   UI_COLOR_BINDING     a palette-map row; draw-state bits; pseudo ids
//   Lookup               PaletteMapLookup
//   Built-in maps        the default palette map and the message-window map
#pragma once

#include <cstdint>

// Ten 16-bit words. The text display reads the fill character and the two attributes
// (background << 4 | foreground; the top bit is a bright background, never blinking);
// the graphics display the pattern and the colour pair of its colour depth.
struct UI_COLOR_SET
{
    std::uint16_t fill;            // fill character: a blank, or U+2591 for scroll-bar tracks
    std::uint16_t colourAttribute; // text attribute on a colour adapter
    std::uint16_t monoAttribute;   // text attribute on a monochrome adapter
    std::uint16_t pattern;         // graphics fill pattern (1 solid)
    std::uint16_t foreground;      // graphics display with 16 colours or more
    std::uint16_t background;
    std::uint16_t monoForeground; // 2-colour graphics display
    std::uint16_t monoBackground;
    std::uint16_t cgaForeground; // graphics display with fewer than 16 colours (0 to 3)
    std::uint16_t cgaBackground;
};

static_assert(sizeof(UI_COLOR_SET) == 20, "a colour set is ten 16-bit words");

// Each points at a constant set; a caller may point one at a set of its own for a while
// (interactive tracking swaps xorPalette) and must put it back.
//   backgroundPalette  what no window covers: the text display's first cells, repaints
//   xorPalette         xor drawing: the focus rectangle and the rubber-band outline
//   markedPalette      the marked part of the text in string and text fields
//   solidPalettes      SOLID_PALETTE_COUNT sets, one per colour 0 to 15: that colour solid
//                      in every pair (faces that are a colour, not a state)
extern const UI_COLOR_SET *backgroundPalette;
extern const UI_COLOR_SET *xorPalette;
extern const UI_COLOR_SET *markedPalette;
inline constexpr int SOLID_PALETTE_COUNT = 16;
extern const UI_COLOR_SET *solidPalettes;

// ---------------------------------------------------------------------------------------
// UI_COLOR_BINDING
// ---------------------------------------------------------------------------------------

// Draw-state bits (PALS_): which rows of a palette map apply.
inline constexpr std::uint16_t PALS_ACTIVE = 0x01;
inline constexpr std::uint16_t PALS_CURRENT = 0x04;
inline constexpr std::uint16_t PALS_SELECTED = 0x08;
inline constexpr std::uint16_t PALS_NON_SELECTABLE = 0x10;
inline constexpr std::uint16_t PALS_HOT_KEY = 0x20;
inline constexpr std::uint16_t PALS_BORDER_FRAME = 0x40; // passed by a border for its own frame

// Ids that are only palette keys: the 3-D edge colours and the hot-key character.
inline constexpr std::int16_t PALID_OUTLINE = 2100;
inline constexpr std::int16_t PALID_WHITE = 2101;      // light 3-D edge
inline constexpr std::int16_t PALID_LIGHT_GREY = 2102; // face
inline constexpr std::int16_t PALID_DARK_GREY = 2103;  // dark edge
inline constexpr std::int16_t PALID_BLACK = 2104;
inline constexpr std::int16_t ID_OUTLINE = PALID_OUTLINE;
inline constexpr std::int16_t ID_WHITE = PALID_WHITE;
inline constexpr std::int16_t ID_LIGHT_GREY = PALID_LIGHT_GREY;
inline constexpr std::int16_t ID_DARK_GREY = PALID_DARK_GREY;
inline constexpr std::int16_t ID_BLACK = PALID_BLACK;
// Asked with ChoosePalette, it adds PALS_HOT_KEY to the state and stands for the object.
inline constexpr std::int16_t ID_HIGHLIGHT_PALETTE = 2107;

// A row applies when every bit of stateMask is in the draw state (0: any state). A map
// ends with a row whose objectId is ID_END.
struct UI_COLOR_BINDING
{
    std::int16_t objectId;
    std::uint16_t stateMask;
    UI_COLOR_SET colours;
};

static_assert(sizeof(UI_COLOR_BINDING) == 24, "a palette-map row is two words and a colour set");

// ---------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------

// The colours for draw state stateMask and the chain id0 (the asking class) .. id4 (its
// bases). A row for id0 whose mask is in the state wins at once (the first in table
// order). Otherwise rows score by level d along the chain: 2d when their mask is in the
// state, 2d + 1 for a mask of 0 (any state), and the lowest score wins, the first in
// table order among equals (a second any-state row at the level of a first one scores
// 2d). The map's first row when nothing applies. A null map is the window objects'
// default palette map.
const UI_COLOR_SET *PaletteMapLookup(const UI_COLOR_BINDING *map, std::uint16_t stateMask, std::int16_t id0,
                                     std::int16_t id1, std::int16_t id2, std::int16_t id3, std::int16_t id4);

// ---------------------------------------------------------------------------------------
// Built-in maps
// ---------------------------------------------------------------------------------------

// Row counts without the closing ID_END row.
inline constexpr int DEFAULT_PALETTE_MAP_ROWS = 54;
inline constexpr int ERROR_PALETTE_MAP_ROWS = 10;

extern const UI_COLOR_BINDING DEFAULT_PALETTE_MAP[DEFAULT_PALETTE_MAP_ROWS + 1];
// The windows of the error system.
extern const UI_COLOR_BINDING ERROR_PALETTE_MAP[ERROR_PALETTE_MAP_ROWS + 1];
