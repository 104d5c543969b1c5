// The graphics library's text for 8-bit character codes: sixteen font slots (the video
// BIOS's three ROM fonts and fonts loaded from files or registered from memory), the
// per-font text settings, and the global text state that the Unicode font shares (draw
// flag, underline flag, direction, justification).
//
// Sections: constants; settings and state; font records; slots and loading; settings
// calls; measuring; drawing.
//
// Slot 0 never holds a font (as an argument it means the current font); slots 1-3 are
// the ROM fonts 8 x 8, 8 x 14 and 8 x 16, prepared on first use; slots 4-15 take loaded,
// copied or registered fonts.
#pragma once

#include "graphics/lib/gfx_state.hpp"

#include <cstdint>

// [SECTION] Constants
constexpr int GFX_FONT_SLOTS = 16;
constexpr std::int16_t GFX_ROM_FONT_8X8 = 1;
constexpr std::int16_t GFX_ROM_FONT_8X14 = 2;
constexpr std::int16_t GFX_ROM_FONT_8X16 = 3;
constexpr std::int16_t GFX_FIRST_LOADED_SLOT = 4;

// Vertical alignment: which glyph row lies on the y given.
enum GFX_TEXT_ALIGNMENT : std::int16_t
{
    GFX_ALIGN_TOP = 0,
    GFX_ALIGN_MIDDLE = 1,
    GFX_ALIGN_BASELINE = 2,
    GFX_ALIGN_BOTTOM = 3,
    // Only a record put with GfxPutFontRecord holds these: rows - baseline, and half that.
    GFX_ALIGN_BELOW_BASELINE = 4,
    GFX_ALIGN_HALF_BELOW_BASELINE = 5
};

// Text direction: 1 left to right, 0 right to left, 3 top to bottom, 2 bottom to top.
enum GFX_TEXT_DIRECTION : std::int16_t
{
    GFX_RIGHT_TO_LEFT = 0,
    GFX_LEFT_TO_RIGHT = 1,
    GFX_BOTTOM_TO_TOP = 2,
    GFX_TOP_TO_BOTTOM = 3
};

// Justification: 0 starting at the point, 1 centred on it, 2 ending at it.
enum GFX_TEXT_JUSTIFY : std::int16_t
{
    GFX_JUSTIFY_START = 0,
    GFX_JUSTIFY_CENTRE = 1,
    GFX_JUSTIFY_END = 2
};

// As a background colour: no background bar.
constexpr std::uint16_t GFX_NO_BACKGROUND = 0x8000;

// Font record flags.
constexpr std::uint16_t GFX_FONT_ROUTINE = 0x0001;   // drawn by an installable routine
constexpr std::uint16_t GFX_FONT_NOT_OWNED = 0x0002; // the record is the caller's

// Error codes (module << 8 | reason).
constexpr std::uint16_t GFX_ERROR_TEXT_MODE = 0x4101;
constexpr std::uint16_t GFX_ERROR_TEXT_MODE_SLOT = 0x410E;
constexpr std::uint16_t GFX_ERROR_TEXT_COLORS_SLOT = 0x420E;
constexpr std::uint16_t GFX_ERROR_TEXT_SCALE = 0x4301;
constexpr std::uint16_t GFX_ERROR_TEXT_SCALE_SLOT = 0x430E;
constexpr std::uint16_t GFX_ERROR_TEXT_HEIGHT_SLOT = 0x470E;
constexpr std::uint16_t GFX_ERROR_FONT_NO_MEMORY = 0x4806;
constexpr std::uint16_t GFX_ERROR_FONT_NO_SLOT = 0x480E;
constexpr std::uint16_t GFX_ERROR_FONT_OPEN = 0x480F;
constexpr std::uint16_t GFX_ERROR_FONT_READ = 0x4810; // the file is shorter than it says
constexpr std::uint16_t GFX_ERROR_FONT_DATA = 0x4815; // its code range is no range of bytes
constexpr std::uint16_t GFX_ERROR_UNLOAD_SLOT = 0x490E;
constexpr std::uint16_t GFX_ERROR_TEXT_DIRECTION = 0x4B01;
constexpr std::uint16_t GFX_ERROR_TEXT_JUSTIFY = 0x4C01;
constexpr std::uint16_t GFX_ERROR_TEXT_WIDTH_SLOT = 0x4E0E;
constexpr std::uint16_t GFX_ERROR_ROM_FONT = 0x4F0E;
constexpr std::uint16_t GFX_ERROR_ROM_FONT_MEMORY = 0x4F06;

// [SECTION] Settings and state

// The text settings of a font, and the current ones (a copy of the selected font's).
struct GFX_TEXT_SETTINGS
{
    std::int16_t alignment = GFX_ALIGN_BASELINE;
    std::int16_t spacing = 0;            // pixels between characters
    std::int16_t rotation = 0;           // glyph rotation 0-3
    std::uint16_t foreground = 7;        // a library colour word
    std::int16_t background = -1;        // -1: none
    std::int16_t xScale = 1;             // 1-8
    std::int16_t yScale = 1;             // 1-10
    std::int16_t underlineThickness = 1; // pixel rows
    std::int16_t underlineOffset = 0;
    std::int16_t underlineColor = 7;
    std::int16_t spare = 0;
};
static_assert(sizeof(GFX_TEXT_SETTINGS) == 22);

// The global text state. The text position itself is gfxState.textPosition.
struct GFX_TEXT_STATE
{
    std::int16_t draw = 1;      // 0 during measuring passes
    std::int16_t underline = 0; // underline every text
    std::int16_t direction = GFX_LEFT_TO_RIGHT;
    std::int16_t justify = GFX_JUSTIFY_START;
    std::int16_t computeHeights = 0; // loaded fonts get a per-character height table
    std::int16_t slot = 0;           // the current slot; 0 before the ROM fonts are prepared
    GFX_TEXT_SETTINGS settings;      // the current settings
};

// The library's one text state (owned by the library).
GFX_TEXT_STATE *GfxTextState();
// Back to the state of a program that has not drawn text: every font released, the
// settings and text state at their defaults, the ROM fonts not yet prepared.
void GfxResetText();

// [SECTION] Font records

struct GFX_FONT;
// Draws one character of a font drawn by a routine; none is installed by this library.
using GFX_FONT_DRAW_ROUTINE = std::int16_t (*)(const GFX_FONT &font, std::uint8_t code);

struct GFX_FONT
{
    const std::uint16_t *offsets = nullptr; // bit offsets, one per character plus one
    const std::uint8_t *bitmap = nullptr;   // rows x bytesPerRow; for fixed-width fonts
                                            // each glyph's rows one after another
    std::uint16_t bytesPerRow = 0;
    std::uint16_t rows = 0; // the font height
    std::uint16_t firstChar = 0, lastChar = 0;
    std::uint16_t maxWidth = 0;
    std::uint16_t baseline = 0;
    std::uint16_t underlinePosition = 0; // baseline + underline distance
    std::uint16_t fixedWidth = 0;        // non-zero: every glyph that wide
    GFX_TEXT_SETTINGS settings;
    std::uint16_t flags = 0;                 // GFX_FONT_ROUTINE, GFX_FONT_NOT_OWNED
    const std::uint8_t *heights = nullptr;   // per character, or null
    GFX_FONT_DRAW_ROUTINE routine = nullptr; // with GFX_FONT_ROUTINE
};

// [SECTION] Slots and loading
// `path` is 8-bit text in the DOS code page. The slot 4-15, or 0 with the library error
// set (GFX_ERROR_FONT_OPEN, GFX_ERROR_FONT_NO_SLOT, GFX_ERROR_FONT_READ,
// GFX_ERROR_FONT_DATA, GFX_ERROR_FONT_NO_MEMORY). The file is closed again either way.
std::int16_t GfxLoadFont(const char *path);
// 0 unloads slots 4-15 and selects slot 1; 1-3 change nothing; 4-15 free the font (a
// current one is replaced by slot 1). Answers 1; 0 with GFX_ERROR_UNLOAD_SLOT for a slot
// above 15 or an empty one.
std::int16_t GfxUnloadFont(std::int16_t slot);
// Makes the slot current and copies its settings into the current ones; answers it.
// GFX_KEEP asks for the current slot. 0 when the slot is empty or out of range.
std::int16_t GfxSelectFont(std::int16_t slot);
// Copy a record out of or into a slot (0: the current one); 1, or 0 for an empty or bad
// slot. Putting the current font's record reselects it.
std::int16_t GfxGetFontRecord(std::int16_t slot, GFX_FONT &record);
std::int16_t GfxPutFontRecord(std::int16_t slot, const GFX_FONT &record);
// A ROM font (1-3): with first < last a new slot holding a copy of that range of it;
// otherwise the ROM slot itself, with its height table made. 0 with GFX_ERROR_ROM_FONT or
// GFX_ERROR_ROM_FONT_MEMORY.
std::int16_t GfxLoadRomFont(std::int16_t romFont, std::uint16_t first, std::uint16_t last);
// A record in the caller's memory (it must outlive the slot): slot 4-15, or 0 with
// GFX_ERROR_FONT_NO_SLOT. The record is marked not owned and takes the current settings.
std::int16_t GfxRegisterFont(GFX_FONT *record);

// [SECTION] Settings calls (slot 0: the current font)
// The slot's settings (0: the current settings); null for an empty or invalid slot.
GFX_TEXT_SETTINGS *GfxTextSettings(std::int16_t slot);
std::int16_t GfxSetTextMode(std::int16_t slot, std::int16_t alignment);
// GFX_KEEP keeps a value; a background of GFX_NO_BACKGROUND is none.
std::int16_t GfxSetTextColors(std::int16_t slot, std::uint16_t foreground, std::uint16_t background);
// x 1-8, y 1-10 (any values for fonts drawn by a routine, taken as absolute):
// GFX_ERROR_TEXT_SCALE otherwise, GFX_ERROR_TEXT_SCALE_SLOT for an empty slot.
std::int16_t GfxSetTextScale(std::int16_t slot, std::int16_t x, std::int16_t y);
// GFX_KEEP asks; answers the setting.
std::int16_t GfxSetTextDirection(std::int16_t direction);
std::int16_t GfxSetTextJustify(std::int16_t justify);
void GfxSetComputeHeights(std::int16_t flag);

// [SECTION] Measuring
// rows x y scale.
std::int16_t GfxTextHeight(std::int16_t slot);
// Glyph width x x scale + spacing, over the characters up to count or a code 0.
std::int16_t GfxTextWidth(std::int16_t slot, const char *text, std::int16_t count);

// [SECTION] Drawing
// Draws at the converted point (x, y); the text position and current point advance
// unless the text is justified. 1 when done, 0 when it could not be drawn.
std::int16_t GfxOutText(std::int16_t x, std::int16_t y, const char *text, std::int16_t count);
// Orders the corners, clips and fills the rectangle solid in the colour word's colour
// (text backgrounds and underlines).
void GfxFillRect(std::uint16_t colour, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The background bar of a text drawn from (x, y) whose extent along its direction is
// `extent` (negative when it runs left or up from the point) and that is `across` pixels
// deep the other way: it covers the glyphs' cells, before the point or after it.
void GfxTextBar(std::uint16_t colour, std::int32_t x, std::int32_t y, std::int32_t extent, std::int32_t across,
                bool vertical);
void GfxGetTextPosition(GFX_POINT &position);
