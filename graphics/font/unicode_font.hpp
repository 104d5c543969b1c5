// The Unicode bitmap font of the graphics display: one proportional bitmap font over the
// 16-bit character set, kept in "unicode.fnt", read page by page (256 character codes a
// page) on first use while the file stays open. Up to five fonts are loaded at a time in
// the slots 1-5; one of them is current, and the text calls work on it.
//
// Sections: the file; slots and loading; settings; measuring and drawing.
//
// Text is drawn and measured with the global text state of the 8-bit fonts
// (gfx_text.hpp): the draw flag, the underline flag, the direction and the
// justification; drawing starts at the library's text position (gfxState.textPosition)
// and clips to the library clip rectangle.
//
// Glyph rules: codes 0xFFFE and 0xFFFF are skipped (no glyph, no advance); a code whose
// glyph is 0 pixels wide is drawn with the glyph of U+FFFD, and skipped when that is empty
// too; a code 0 ends the text; a combining character is drawn over the character before it.
//
// Pre: a font is current before UFontSetMode, UFontSetColors, UFontCellSize,
// UFontDrawText and UFontTextWidth are called; without one they do nothing and answer 0.
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

// [SECTION] The file
// "unicode.fnt", all numbers little-endian. A header of UFONT_HEADER_SIZE bytes (fields at
// the offsets below; the bytes between them are not read); then, at the page table offset,
// 256 tables of 256 u32, the table of page p (the codes p x 256 to p x 256 + 255) at
// offset + p x 1024, entry k the bit offset of the glyph of code p x 256 + k within every
// bitmap row; and, at the bitmap offset, rows of bytesPerRow bytes, all glyphs side by
// side in every row, bits numbered from the most significant bit of each byte. The glyph
// of code c lies in bits offset(c) to offset(c + 1) - 1, so that it is
// offset(c + 1) - offset(c) pixels wide (the offset after code p x 256 + 255 is entry 0
// of the next page's table). Codes 0xFFFE and 0xFFFF are never drawn.
constexpr int UFONT_HEADER_SIZE = 86;
constexpr int UFONT_FIRST_CHAR = 36;          // u16: first code present
constexpr int UFONT_LAST_CHAR = 38;           // u16: last code present
constexpr int UFONT_BASELINE = 42;            // u16: pixel rows above the baseline
constexpr int UFONT_UNDERLINE_DISTANCE = 46;  // u16: below the baseline
constexpr int UFONT_MAX_WIDTH = 52;           // u16: widest glyph in pixels
constexpr int UFONT_UNDERLINE_THICKNESS = 60; // u16: pixel rows
constexpr int UFONT_PAGE_TABLE_OFFSET = 72;   // u32
constexpr int UFONT_BITMAP_OFFSET = 76;       // u32
constexpr int UFONT_BYTES_PER_ROW = 80;       // u16
constexpr int UFONT_ROW_COUNT = 84;           // u16: the font height in pixels
constexpr int UFONT_PAGES = 256;
constexpr int UFONT_PAGE_TABLE_SIZE = 256 * 4;

constexpr const char *UFONT_FILE_NAME = "unicode.fnt";

// [SECTION] Slots and loading
constexpr std::int16_t UFONT_SLOTS = 5;

// Error codes (module << 8 | reason).
constexpr std::uint16_t UFONT_ERROR_MODE = 0x4101;
constexpr std::uint16_t UFONT_ERROR_NO_MEMORY = 0x4806;
constexpr std::uint16_t UFONT_ERROR_OPEN = 0x480F;
constexpr std::uint16_t UFONT_ERROR_READ = 0x4810; // the file is shorter than its header
constexpr std::uint16_t UFONT_ERROR_DATA = 0x4815; // its tables or rows lie beyond its end

// Opens the file, reads its header and makes room for its page tables and bitmap rows
// (filled page by page later); the file stays open. Answers the slot 1-5 it took, or 0:
// the file cannot be opened (UFONT_ERROR_OPEN), holds no whole header (UFONT_ERROR_READ)
// or is shorter than its header says (UFONT_ERROR_DATA),
// memory runs out (UFONT_ERROR_NO_MEMORY; nothing is kept), or all five slots are taken.
std::int16_t UFontLoad(const TRV_ICHAR *path);
// Closes the file and frees the font. 1, or 0 for a slot outside 1-5, an empty slot, or
// the current font (deselect it first with UFontSelect(0)).
std::int16_t UFontUnload(std::int16_t slot);
// 0: no font current; 1-5: that slot's font (an empty slot leaves none). 1, or 0 for
// other numbers.
std::int16_t UFontSelect(std::int16_t slot);
// Back to no fonts at all: every slot unloaded, none current. For the end of a program
// or a test.
void UFontReset();

// [SECTION] Settings (of the current font)
// The foreground is a library colour word; GFX_KEEP keeps a value; a background of 0x8000
// is none (no background bar). Answers 1.
std::int16_t UFontSetColors(std::uint16_t foreground, std::uint16_t background);
// The vertical alignment 0-3 (gfx_text.hpp); 1, or 0 with UFONT_ERROR_MODE.
std::int16_t UFontSetMode(std::int16_t alignment);
// The widest glyph's width - 1 and the row count - 1.
void UFontCellSize(std::int16_t &width, std::int16_t &height);
// 1 when the code lies within the font's first and last code, else 0.
std::int16_t UFontHasChar(TRV_ICHAR code);
// Reads the code's page when it is not in memory yet (the mouse shows the wait pointer
// meanwhile); answers the code.
TRV_ICHAR UFontLoadPage(TRV_ICHAR code);

// [SECTION] Measuring and drawing
// Draws up to length characters (ending at a code 0) at the text position, or only
// measures while the text state's draw flag is clear. 1 when done (also for an empty
// text); 0 when the work buffer cannot be had or the glyphs would need rotating or
// scaling, which this library does not do.
std::int16_t UFontDrawText(const TRV_ICHAR *text, std::int16_t length);
// The width of the text (its height for directions 2 and 3); 0 for an empty text or a
// length below 1.
std::int16_t UFontTextWidth(const TRV_ICHAR *text, std::int16_t length);
// Puts the text position at the point (x, y), converted as every point of the library,
// then draws.
std::int16_t UFontOutText(std::int16_t x, std::int16_t y, const TRV_ICHAR *text, std::int16_t length);
