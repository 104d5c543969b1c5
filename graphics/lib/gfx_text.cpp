/*
 * Turns 8-bit character codes into pixels, using fonts held in numbered slots and one shared text
 * state. Work that needs a font first makes sure the ROM fonts exist, then looks the slot up and
 * finds a glyph as a run of bits inside the font's bitmap. Drawing passes over the string with the
 * same routine that measures it, so justification, background bars and underlines agree with where
 * the glyphs land. The current settings are a copy of the selected font's, so the setters change
 * both while selecting a font overwrites the copy.
 */
#include "graphics/lib/gfx_text.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_services.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Sections: state; ROM fonts; slots and loading; settings calls; glyphs; measuring;
// drawing.

// [SECTION] State

namespace
{

// Signed form of GFX_KEEP for comparison with signed 16-bit parameters, where a value above 7FFFh
// would arrive as a negative number.
constexpr std::int16_t KEEP = static_cast<std::int16_t>(GFX_KEEP);
// The font file's header: offsets of its fields (little-endian).
constexpr int FILE_HEADER_SIZE = 84;
constexpr int FILE_FIRST_CHAR = 36;
constexpr int FILE_LAST_CHAR = 38;
constexpr int FILE_BASELINE = 42;
constexpr int FILE_UNDERLINE_DISTANCE = 46;
constexpr int FILE_MAX_WIDTH = 52;
constexpr int FILE_UNDERLINE_THICKNESS = 60;
// The table and bitmap positions count from the start of the file, and GfxLoadFont checks both
// against the file's size before it allocates.
constexpr int FILE_OFFSET_TABLE = 72; // u32
constexpr int FILE_BITMAP = 76;       // u32
constexpr int FILE_BYTES_PER_ROW = 80;
constexpr int FILE_ROW_COUNT = 82;

GFX_TEXT_STATE textState;
// Slot 0 stays empty. The ROM fonts' records are romFonts; loaded fonts are blocks of the
// library allocator that begin with their record; registered ones are the caller's.
GFX_FONT *fonts[GFX_FONT_SLOTS] = {};
GFX_FONT romFonts[3];
// One height table per ROM font, indexed by slot - 1. GfxLoadRomFont fills them, and a ROM font's
// record points here only after that.
std::uint8_t romHeights[3][256];
const std::uint8_t *romUpperHalf = nullptr; // codes 128-255 of the 8 x 8 font
bool romPrepared = false;

bool IsRomSlot(std::int16_t slot)
{
    return slot >= GFX_ROM_FONT_8X8 && slot <= GFX_ROM_FONT_8X16;
}

// Empties the slot and frees the font only when the library allocated it. ROM records are static
// and registered ones belong to the caller, so handing either to GfxFreeHuge would corrupt the
// allocator. An empty slot is accepted. The current slot number is not touched, so the caller must
// select another font if this one was current.
void Release(std::int16_t slot)
{
    GFX_FONT *font = fonts[slot];
    fonts[slot] = nullptr;
    if (!font || IsRomSlot(slot) || (font->flags & GFX_FONT_NOT_OWNED)) return;
    GfxFreeHuge(font);
}

// Answers the lowest empty slot from 4 up, or 0 when all are taken; 0 can serve as the failure
// value because slot 0 never holds a font.
std::int16_t FreeLoadSlot()
{
    for (std::int16_t slot = GFX_FIRST_LOADED_SLOT; slot < GFX_FONT_SLOTS; ++slot)
        if (!fonts[slot]) return slot;
    return 0;
}

// [SECTION] ROM fonts

void MakeRomFont(std::int16_t slot, const std::uint8_t *bitmap, std::uint16_t rows, std::uint16_t last)
{
    GFX_FONT &font = romFonts[slot - 1];
    font = GFX_FONT{};
    font.bitmap = bitmap;
    font.bytesPerRow = 1;
    font.rows = rows;
    font.firstChar = 0;
    font.lastChar = last;
    font.maxWidth = 8;
    font.fixedWidth = 8;
    // The baseline row counts from 0 at the top of the cell: 8 rows give 8 - 1 - 1 = 6, 14 rows
    // give 14 - 1 - 1 = 12, and 16 rows give 16 - 2 - 1 = 13. The underline goes one row below.
    font.baseline = static_cast<std::uint16_t>(rows - rows / 8 - 1);
    font.underlinePosition = static_cast<std::uint16_t>(font.baseline + 1);
    font.settings = GFX_TEXT_SETTINGS{};
    fonts[slot] = &font;
}

// The video BIOS's fonts, on first use: the 8 x 8 font always (its upper half through
// the BIOS), the 8 x 14 one on an EGA or VGA, the 8 x 16 one on a VGA.
void PrepareRomFonts()
{
    if (romPrepared) return;
    // Set before the work is done because GfxSelectFont below calls this function again; otherwise
    // the two would recurse without end. It also means that a font found missing is not looked for
    // again until GfxResetText.
    romPrepared = true;
    const std::uint16_t adapter = GfxGetAdapter();
    // Segment FFA6h and offset 0Eh make the linear address FFA6Eh, where a PC BIOS keeps the 8 x 8
    // patterns of codes 0-127. The other 128 codes lie in a separate table, so without that table
    // the font ends at 127.
    const std::uint8_t *lower = GfxRealToProt(platform::MakeRealPointer(0xFFA6, 0x000E));
    romUpperHalf = GfxRomFont(4);
    if (lower) MakeRomFont(GFX_ROM_FONT_8X8, lower, 8, romUpperHalf ? 255 : 127);
    if (adapter & (GFX_EGA | GFX_VGA))
        if (const std::uint8_t *bitmap = GfxRomFont(2)) MakeRomFont(GFX_ROM_FONT_8X14, bitmap, 14, 255);
    if (adapter & GFX_VGA)
        if (const std::uint8_t *bitmap = GfxRomFont(6)) MakeRomFont(GFX_ROM_FONT_8X16, bitmap, 16, 255);
    // The 8 x 14 font becomes current only if the state already named it, which a caller can do
    // through GfxTextState before first use. The slot is cleared first so that it stays 0 if the
    // selection fails.
    const std::int16_t slot = textState.slot == GFX_ROM_FONT_8X14 ? GFX_ROM_FONT_8X14 : GFX_ROM_FONT_8X8;
    textState.slot = 0;
    GfxSelectFont(slot);
}

// The font of the slot (0: the current one); null when there is none.
GFX_FONT *FontOf(std::int16_t slot)
{
    // Must come before slot 0 is resolved, since preparing the ROM fonts is what first gives
    // textState.slot a value.
    PrepareRomFonts();
    if (slot == 0) slot = textState.slot;
    if (slot < 1 || slot >= GFX_FONT_SLOTS) return nullptr;
    return fonts[slot];
}

// The settings a call on the slot changes: the font's, and the current ones as well when
// it is the current font. Null when there is no such font.
GFX_FONT *SettingsFont(std::int16_t &slot)
{
    // Slot 0 is replaced by the real number in the caller's variable, because ChangeSettings
    // compares that number with the current slot to decide whether the current settings change
    // too.
    GFX_FONT *font = FontOf(slot);
    if (font && slot == 0) slot = textState.slot;
    return font;
}

// Applies the change to the font's own settings, so that it survives a later selection, and for
// the current font also to the copy that drawing reads, so that it takes effect at once.
template <typename CHANGE> void ChangeSettings(GFX_FONT &font, std::int16_t slot, CHANGE change)
{
    change(font.settings);
    if (slot == textState.slot) change(textState.settings);
}

// [SECTION] Glyphs

struct GLYPH
{
    // Position of the glyph's top row; each further row lies bytesPerRow bytes on. The leftmost
    // pixel is startBit bits into the row, counted from the high bit of the first byte.
    const std::uint8_t *bits = nullptr; // null: no glyph
    std::int32_t startBit = 0;
    std::int16_t width = 0;
    std::int16_t bytesPerRow = 0;
};

// Pre: the font has a bitmap. A glyph that does not lie within the bitmap rows counts as
// none.
GLYPH GlyphOf(const GFX_FONT &font, std::int16_t slot, std::uint8_t code)
{
    GLYPH glyph;
    if (code < font.firstChar || code > font.lastChar) return glyph;
    if (font.fixedWidth)
    {
        const std::int32_t width = font.fixedWidth;
        const std::uint8_t *bitmap = font.bitmap;
        std::int32_t index = code - font.firstChar;
        // The 8 x 8 ROM font's upper codes lie in their own table, so the index restarts there:
        // code 130 is glyph 2 of romUpperHalf. The test is on the slot number, so callers must
        // pass the real slot and not 0.
        if (slot == GFX_ROM_FONT_8X8 && code >= 128)
        {
            bitmap = romUpperHalf;
            index = code - 128;
        }
        if (!bitmap) return glyph;
        const std::int32_t rowBytes = (width + 7) / 8;
        // Glyphs follow one another whole: code 65 in the 8 x 16 font starts at byte 65 * 16 * 1 =
        // 1040.
        glyph.bits = bitmap + index * font.rows * rowBytes;
        glyph.width = static_cast<std::int16_t>(width);
        glyph.bytesPerRow = static_cast<std::int16_t>(rowBytes);
        return glyph;
    }
    if (!font.offsets || !font.bitmap) return glyph;
    // Proportional fonts store all glyphs side by side in long bitmap rows, and neighbouring table
    // entries bound a glyph. Entries 20 and 27 give a glyph 7 pixels wide that starts in byte 2 of
    // each row at mask 08h. The table needs one entry more than there are characters, for the last
    // glyph's end.
    const std::uint32_t start = font.offsets[code - font.firstChar];
    const std::uint32_t end = font.offsets[code - font.firstChar + 1];
    if (end <= start || end > static_cast<std::uint32_t>(font.bytesPerRow) * 8u) return glyph;
    glyph.bits = font.bitmap;
    glyph.startBit = static_cast<std::int32_t>(start);
    glyph.width = static_cast<std::int16_t>(std::min<std::uint32_t>(end - start, 0x7FFF));
    glyph.bytesPerRow = static_cast<std::int16_t>(font.bytesPerRow);
    return glyph;
}

// Rows from the top down to the last row with a set bit in the glyph's columns.
std::uint8_t GlyphHeight(const GFX_FONT &font, const GLYPH &glyph)
{
    std::uint8_t height = 0;
    for (std::int32_t r = 0; r < font.rows && glyph.bits; ++r)
        for (std::int32_t i = 0; i < glyph.width; ++i)
        {
            const std::int32_t bit = glyph.startBit + i;
            if (glyph.bits[r * glyph.bytesPerRow + bit / 8] & (0x80 >> (bit % 8)))
            {
                // The break leaves only the column loop, so later rows are still examined and the
                // lowest one with a set bit decides. The result is capped at 255 to fit the
                // byte-sized table, and is 0 for a blank or missing glyph.
                height = static_cast<std::uint8_t>(std::min<std::int32_t>(r + 1, 255));
                break;
            }
        }
    return height;
}

// Fills one entry per character, indexed from the font's first character. The caller supplies room
// for the whole range; the bound of 256 keeps the code within a byte.
void MakeHeights(const GFX_FONT &font, std::int16_t slot, std::uint8_t *heights)
{
    for (std::int32_t code = font.firstChar; code <= font.lastChar && code < 256; ++code)
        heights[code - font.firstChar] =
            GlyphHeight(font, GlyphOf(font, slot, static_cast<std::uint8_t>(code)));
}

// Positions are computed in 32 bits and saturate here, so a far-off coordinate stays at the edge
// of the 16-bit range instead of wrapping round to the opposite side.
std::int16_t Clamp16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

} // namespace

// Hands out the live state, not a copy, and does not prepare the ROM fonts; until something else
// does, the slot can read 0.
GFX_TEXT_STATE *GfxTextState()
{
    return &textState;
}

void GfxResetText()
{
    // The fonts go first, while their records still say who owns them. ROM slots are only emptied,
    // and the next call that needs a font fetches them from the BIOS again.
    for (std::int16_t slot = 0; slot < GFX_FONT_SLOTS; ++slot)
        Release(slot);
    textState = GFX_TEXT_STATE{};
    romUpperHalf = nullptr;
    romPrepared = false;
}

// [SECTION] Slots and loading

std::int16_t GfxLoadFont(const char *path)
{
    PrepareRomFonts();
    const std::uint16_t handle = path ? GfxFileOpen(path, GFX_OPEN_READ) : 0;
    if (!handle) return GfxSetError(GFX_ERROR_FONT_OPEN);
    const std::int16_t slot = FreeLoadSlot();
    std::uint8_t header[FILE_HEADER_SIZE] = {};
    std::uint16_t error = 0;
    if (!slot)
        error = GFX_ERROR_FONT_NO_SLOT;
    else if (GfxFileIo(header, FILE_HEADER_SIZE, GFX_READ, handle) != FILE_HEADER_SIZE)
        error = GFX_ERROR_FONT_READ;
    // Builds values from single bytes, low byte first, so neither the machine's byte order nor
    // alignment matters: bytes 20h 01h give 0120h. After a failed header read the error is already
    // set, so the values taken here are not used.
    auto word = [&](int at) { return static_cast<std::uint16_t>(header[at] | header[at + 1] << 8); };
    auto longWord = [&](int at)
    { return static_cast<std::uint32_t>(word(at)) | static_cast<std::uint32_t>(word(at + 2)) << 16; };
    const std::uint16_t first = word(FILE_FIRST_CHAR), last = word(FILE_LAST_CHAR);
    // Codes are bytes: a range beyond them, or backwards, is no font of this kind.
    if (!error && (last < first || last > 255)) error = GFX_ERROR_FONT_DATA;
    if (error)
    {
        GfxFileClose(handle);
        return GfxSetError(error);
    }
    // For codes 32-126 this gives 95 characters and 96 table entries of 2 bytes, 192 bytes in all;
    // the extra entry is the end of the last glyph.
    const std::uint32_t count = static_cast<std::uint32_t>(last - first + 1);
    const std::uint32_t offsetBytes = (count + 1) * 2;
    const std::uint32_t bitmapBytes =
        static_cast<std::uint32_t>(word(FILE_ROW_COUNT)) * word(FILE_BYTES_PER_ROW);
    const std::uint32_t heightBytes = textState.computeHeights ? count : 0;
    // Rounded up to a multiple of 8 so that the 16-bit offset table placed right after the record
    // is aligned.
    const std::uint32_t recordBytes = (sizeof(GFX_FONT) + 7) & ~7u;
    // The header decides what is taken: a table or bitmap it places past the end of the
    // file comes from damage, and would only be read as chance bytes (or not at all)
    // after memory had been taken for it.
    const std::uint32_t size = GfxFileSeek(handle, 0, 2);
    // Summed in 64 bits because the positions come from the file: FFFFFFF0h + C0h would wrap to
    // B0h in 32 bits and pass the size test.
    const std::uint64_t tableEnd = std::uint64_t{longWord(FILE_OFFSET_TABLE)} + offsetBytes;
    const std::uint64_t bitmapEnd = std::uint64_t{longWord(FILE_BITMAP)} + bitmapBytes;
    if (size == GFX_SEEK_FAILED || tableEnd > size || bitmapEnd > size)
    {
        GfxFileClose(handle);
        return GfxSetError(GFX_ERROR_FONT_READ);
    }
    void *block = nullptr;
    if (!GfxAllocHuge(recordBytes + offsetBytes + bitmapBytes + heightBytes, block))
    {
        GfxFileClose(handle);
        return GfxSetError(GFX_ERROR_FONT_NO_MEMORY);
    }
    auto *bytes = static_cast<std::uint8_t *>(block);
    std::memset(bytes, 0, recordBytes + offsetBytes + bitmapBytes + heightBytes);
    // The record sits at the very start of the block, with the offsets, the bitmap and the
    // optional heights behind it. The pointer kept in the slot is therefore also the one that
    // frees everything.
    GFX_FONT *font = new (block) GFX_FONT;
    auto *offsets = reinterpret_cast<std::uint16_t *>(bytes + recordBytes);
    std::uint8_t *bitmap = bytes + recordBytes + offsetBytes;
    std::uint8_t *heights = heightBytes ? bitmap + bitmapBytes : nullptr;
    font->offsets = offsets;
    font->bitmap = bitmap;
    font->bytesPerRow = word(FILE_BYTES_PER_ROW);
    font->rows = word(FILE_ROW_COUNT);
    font->firstChar = first;
    font->lastChar = last;
    font->maxWidth = word(FILE_MAX_WIDTH);
    font->baseline = word(FILE_BASELINE);
    font->underlinePosition = static_cast<std::uint16_t>(font->baseline + word(FILE_UNDERLINE_DISTANCE));
    font->settings = textState.settings;
    // Must follow the copy of the current settings, which would otherwise overwrite the thickness
    // given by the file.
    font->settings.underlineThickness = static_cast<std::int16_t>(word(FILE_UNDERLINE_THICKNESS));
    // Each part is sought on its own because the header may place the two anywhere in the file. A
    // failed step skips the remaining ones, and a short read counts as failure.
    bool read = GfxFileSeek(handle, longWord(FILE_OFFSET_TABLE), 0) != GFX_SEEK_FAILED &&
                GfxFileIoHuge(reinterpret_cast<std::uint8_t *>(offsets), offsetBytes, handle, GFX_READ) ==
                    offsetBytes;
    read = read && GfxFileSeek(handle, longWord(FILE_BITMAP), 0) != GFX_SEEK_FAILED &&
           GfxFileIoHuge(bitmap, bitmapBytes, handle, GFX_READ) == bitmapBytes;
    GfxFileClose(handle);
    if (!read)
    {
        GfxFreeHuge(block);
        return GfxSetError(GFX_ERROR_FONT_READ);
    }
    // The table is little-endian in the file.
    for (std::uint32_t i = 0; i <= count; ++i)
    {
        const auto *raw = reinterpret_cast<const std::uint8_t *>(offsets + i);
        // Converts in place, including the closing entry at index count. It has to precede
        // MakeHeights, which finds the glyphs through these offsets.
        offsets[i] = static_cast<std::uint16_t>(raw[0] | raw[1] << 8);
    }
    if (heights)
    {
        MakeHeights(*font, slot, heights);
        font->heights = heights;
    }
    // The slot is filled only once the font is complete, so the failure exits above have no slot
    // to undo.
    fonts[slot] = font;
    return slot;
}

// Removing the current font falls back to the 8 x 8 ROM font, since textState.slot would otherwise
// name an empty slot. Unloading a ROM slot counts as success but changes nothing.
std::int16_t GfxUnloadFont(std::int16_t slot)
{
    PrepareRomFonts();
    if (slot == 0)
    {
        for (std::int16_t s = GFX_FIRST_LOADED_SLOT; s < GFX_FONT_SLOTS; ++s)
            Release(s);
        GfxSelectFont(GFX_ROM_FONT_8X8);
        return 1;
    }
    if (IsRomSlot(slot)) return 1;
    if (slot < 0 || slot >= GFX_FONT_SLOTS || !fonts[slot]) return GfxSetError(GFX_ERROR_UNLOAD_SLOT);
    Release(slot);
    if (slot == textState.slot) GfxSelectFont(GFX_ROM_FONT_8X8);
    return 1;
}

// Reselecting the slot that is already current is not idle: it reloads the current settings from
// the font and drops changes made only to the copy. Failure answers 0 without setting the library
// error.
std::int16_t GfxSelectFont(std::int16_t slot)
{
    PrepareRomFonts();
    if (slot == KEEP) return textState.slot;
    if (slot < 1 || slot >= GFX_FONT_SLOTS || !fonts[slot]) return 0;
    textState.slot = slot;
    textState.settings = fonts[slot]->settings;
    return slot;
}

// Copies the record only; its offsets, bitmap and heights still point at the font's own data, so
// for a loaded font they dangle once the slot is unloaded.
std::int16_t GfxGetFontRecord(std::int16_t slot, GFX_FONT &record)
{
    const GFX_FONT *font = FontOf(slot);
    if (!font) return 0;
    record = *font;
    return 1;
}

// Overwrites the record where it stands, so a loaded font's block is still freed through the same
// address. The data that the new record points to is not copied and must outlive its use.
std::int16_t GfxPutFontRecord(std::int16_t slot, const GFX_FONT &record)
{
    GFX_FONT *font = SettingsFont(slot);
    if (!font) return 0;
    // Who frees the record stays as it was: a caller's record must not become the
    // library's to free, nor the other way round.
    const std::uint16_t owner = font->flags & GFX_FONT_NOT_OWNED;
    *font = record;
    font->flags = static_cast<std::uint16_t>((record.flags & ~GFX_FONT_NOT_OWNED) | owner);
    // Brings the current settings in line with the record just stored.
    if (slot == textState.slot) GfxSelectFont(slot);
    return 1;
}

std::int16_t GfxLoadRomFont(std::int16_t romFont, std::uint16_t first, std::uint16_t last)
{
    PrepareRomFonts();
    if (!IsRomSlot(romFont) || !fonts[romFont]) return GfxSetError(GFX_ERROR_ROM_FONT);
    const GFX_FONT &rom = *fonts[romFont];
    // An empty or single-code range asks for the height table, not a copy: first = last = 65
    // builds heights for the whole ROM font and answers its own slot.
    if (first >= last)
    {
        MakeHeights(rom, romFont, romHeights[romFont - 1]);
        romFonts[romFont - 1].heights = romHeights[romFont - 1];
        return romFont;
    }
    last = std::min(last, rom.lastChar); // a ROM font has no codes beyond its last
    const std::int16_t slot = FreeLoadSlot();
    if (!slot || first > last) return GfxSetError(GFX_ERROR_ROM_FONT);
    const std::uint32_t count = static_cast<std::uint32_t>(last - first + 1);
    // ROM glyphs are one byte wide, so a glyph takes as many bytes as it has rows; codes 65-90 of
    // the 8 x 14 font need 26 * 14 = 364 bytes.
    const std::uint32_t glyphBytes = rom.rows;
    const std::uint32_t recordBytes = (sizeof(GFX_FONT) + 7) & ~7u;
    void *block = nullptr;
    if (!GfxAllocHuge(recordBytes + count * glyphBytes, block)) return GfxSetError(GFX_ERROR_ROM_FONT_MEMORY);
    GFX_FONT *font = new (block) GFX_FONT(rom);
    std::uint8_t *bitmap = static_cast<std::uint8_t *>(block) + recordBytes;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Fetched glyph by glyph because the 8 x 8 font's two halves lie in different tables. The
        // copy is contiguous, which is what GlyphOf expects of a fixed-width font in slots 4 and
        // up.
        const GLYPH glyph = GlyphOf(rom, romFont, static_cast<std::uint8_t>(first + i));
        if (glyph.bits)
            std::memcpy(bitmap + i * glyphBytes, glyph.bits, glyphBytes);
        else
            std::memset(bitmap + i * glyphBytes, 0, glyphBytes);
    }
    font->bitmap = bitmap;
    font->firstChar = first;
    font->lastChar = last;
    // The ROM font's table is indexed from its own first character and would not match the copied
    // range.
    font->heights = nullptr;
    // No flag for caller ownership, so Release frees this block.
    font->flags = 0;
    font->settings = textState.settings;
    fonts[slot] = font;
    return slot;
}

// Stores the caller's pointer itself, so later changes to the record act on the slot. A null
// record and a full set of slots give the same error.
std::int16_t GfxRegisterFont(GFX_FONT *record)
{
    PrepareRomFonts();
    const std::int16_t slot = FreeLoadSlot();
    if (!record || !slot) return GfxSetError(GFX_ERROR_FONT_NO_SLOT);
    record->flags |= GFX_FONT_NOT_OWNED;
    record->settings = textState.settings;
    fonts[slot] = record;
    return slot;
}

// [SECTION] Settings calls

GFX_TEXT_SETTINGS *GfxTextSettings(std::int16_t slot)
{
    PrepareRomFonts();
    // Slot 0 gives the current copy, so edits there act at once but are lost at the next
    // selection. The current font's own number gives the font's stored settings instead, and edits
    // to those show only after it is selected again.
    if (slot == 0) return &textState.settings;
    GFX_FONT *font = FontOf(slot);
    return font ? &font->settings : nullptr;
}

std::int16_t GfxSetTextMode(std::int16_t slot, std::int16_t alignment)
{
    if (alignment < GFX_ALIGN_TOP || alignment > GFX_ALIGN_BOTTOM) return GfxSetError(GFX_ERROR_TEXT_MODE);
    GFX_FONT *font = SettingsFont(slot);
    if (!font) return GfxSetError(GFX_ERROR_TEXT_MODE_SLOT);
    ChangeSettings(*font, slot, [&](GFX_TEXT_SETTINGS &s) { s.alignment = alignment; });
    return 1;
}

std::int16_t GfxSetTextColors(std::int16_t slot, std::uint16_t foreground, std::uint16_t background)
{
    GFX_FONT *font = SettingsFont(slot);
    if (!font) return GfxSetError(GFX_ERROR_TEXT_COLORS_SLOT);
    ChangeSettings(*font, slot,
                   [&](GFX_TEXT_SETTINGS &s)
                   {
                       if (foreground != GFX_KEEP) s.foreground = foreground;
                       if (background != GFX_KEEP)
                           s.background =
                               background == GFX_NO_BACKGROUND ? -1 : static_cast<std::int16_t>(background);
                   });
    return 1;
}

std::int16_t GfxSetTextScale(std::int16_t slot, std::int16_t x, std::int16_t y)
{
    GFX_FONT *font = SettingsFont(slot);
    if (!font) return GfxSetError(GFX_ERROR_TEXT_SCALE_SLOT);
    if (font->flags & GFX_FONT_ROUTINE)
    {
        // Fonts drawn by a routine are not held to the pixel factors 1-8 and 1-10; GfxTextHeight
        // reads their vertical scale as hundredths.
        x = static_cast<std::int16_t>(std::abs(x));
        y = static_cast<std::int16_t>(std::abs(y));
    }
    else if (x < 1 || x > 8 || y < 1 || y > 10)
        return GfxSetError(GFX_ERROR_TEXT_SCALE);
    ChangeSettings(*font, slot,
                   [&](GFX_TEXT_SETTINGS &s)
                   {
                       s.xScale = x;
                       s.yScale = y;
                   });
    return 1;
}

std::int16_t GfxSetTextDirection(std::int16_t direction)
{
    // Tested before the range check so that asking does not end as an error. Direction 0 is valid,
    // so an answer of 0 does not by itself mean failure.
    if (direction == KEEP) return textState.direction;
    if (direction < GFX_RIGHT_TO_LEFT || direction > GFX_TOP_TO_BOTTOM)
        return GfxSetError(GFX_ERROR_TEXT_DIRECTION);
    textState.direction = direction;
    return direction;
}

std::int16_t GfxSetTextJustify(std::int16_t justify)
{
    if (justify == KEEP) return textState.justify;
    if (justify < GFX_JUSTIFY_START || justify > GFX_JUSTIFY_END) return GfxSetError(GFX_ERROR_TEXT_JUSTIFY);
    textState.justify = justify;
    return justify;
}

void GfxSetComputeHeights(std::int16_t flag)
{
    // Only the lowest bit counts, so 2 switches the tables off. Fonts already loaded keep what
    // they have.
    textState.computeHeights = static_cast<std::int16_t>(flag & 1);
}

// [SECTION] Measuring

namespace
{

// The settings that apply to the slot's text: the current ones for the current font.
const GFX_TEXT_SETTINGS &SettingsOf(const GFX_FONT &font, std::int16_t slot)
{
    return slot == 0 || slot == textState.slot ? textState.settings : font.settings;
}

} // namespace

std::int16_t GfxTextHeight(std::int16_t slot)
{
    const GFX_FONT *font = FontOf(slot);
    if (!font) return GfxSetError(GFX_ERROR_TEXT_HEIGHT_SLOT);
    const std::int32_t height = static_cast<std::int32_t>(font->rows) * SettingsOf(*font, slot).yScale;
    // For fonts drawn by a routine the scale is a percentage: 16 rows at 150 give 2400 / 100 = 24.
    return Clamp16(font->flags & GFX_FONT_ROUTINE ? height / 100 : height);
}

std::int16_t GfxTextWidth(std::int16_t slot, const char *text, std::int16_t count)
{
    const GFX_FONT *font = FontOf(slot);
    if (!font) return GfxSetError(GFX_ERROR_TEXT_WIDTH_SLOT);
    // GlyphOf needs the real slot number to find the upper half of the 8 x 8 font, so 0 is
    // resolved first.
    const std::int16_t fontSlot = slot ? slot : textState.slot;
    const GFX_TEXT_SETTINGS &s = SettingsOf(*font, slot);
    std::int32_t width = 0;
    for (std::int16_t i = 0; text && i < count && text[i] != 0; ++i)
    {
        const auto code = static_cast<std::uint8_t>(text[i]);
        // A code the font does not have takes no room, as it is skipped when drawn.
        if (code < font->firstChar || code > font->lastChar) continue;
        const GLYPH glyph = GlyphOf(*font, fontSlot, code);
        // Spacing is added after the last character too: two 8-pixel glyphs with spacing 2 measure
        // 20, not 18.
        width += glyph.width * s.xScale + s.spacing;
    }
    return Clamp16(width);
}

// [SECTION] Drawing

void GfxFillRect(std::uint16_t colour, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    const GFX_RECT &clip = gfxState.clip;
    // Both corners belong to the rectangle, hence the + 1 in the sizes below. Clipping can leave
    // left beyond right or top beyond bottom, which means that nothing is visible.
    const std::int32_t left = std::max<std::int32_t>(std::min(x1, x2), clip.left);
    const std::int32_t right = std::min<std::int32_t>(std::max(x1, x2), clip.right);
    const std::int32_t top = std::max<std::int32_t>(std::min(y1, y2), clip.top);
    const std::int32_t bottom = std::min<std::int32_t>(std::max(y1, y2), clip.bottom);
    if (left > right || top > bottom) return;
    // The drawing word is borrowed for the fill and put back, so the caller's drawing mode
    // survives. It is set before GfxPlanarBegin and kept until after GfxPlanarEnd.
    const std::uint16_t saved = gfxState.drawWord;
    gfxState.drawWord = static_cast<std::uint16_t>(colour & GFX_WORD_BITS);
    GfxPlanarBegin();
    GfxRasterBlock(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                   static_cast<std::int16_t>(right - left + 1), static_cast<std::int16_t>(bottom - top + 1),
                   GfxMapColor(static_cast<std::int16_t>(colour & GFX_COLOR_NUMBER)));
    GfxPlanarEnd();
    gfxState.drawWord = saved;
}

void GfxTextBar(std::uint16_t colour, std::int32_t x, std::int32_t y, std::int32_t extent, std::int32_t across,
                bool vertical)
{
    // Right to left (or upwards) the pen moves before each glyph, so the text ends just
    // before the point.
    const std::int32_t from = extent < 0 ? extent : 0;
    const std::int32_t to = extent < 0 ? -1 : extent - 1;
    if (vertical)
        GfxFillRect(colour, Clamp16(x), Clamp16(y + from), Clamp16(x + across - 1), Clamp16(y + to));
    else
        GfxFillRect(colour, Clamp16(x + from), Clamp16(y), Clamp16(x + to), Clamp16(y + across - 1));
}

namespace
{

// What stays fixed during one pass over a string. It holds references, so the font and settings
// must outlive it; slot is the real slot number, and colour matters only when drawing.
struct TEXT_WALK
{
    const GFX_FONT &font;
    std::int16_t slot;
    const GFX_TEXT_SETTINGS &settings;
    std::int16_t direction;
    bool drawing;
    std::int16_t colour = 0;
};

// The glyph's visible part, clipped to the clip rectangle.
void BlitGlyph(const TEXT_WALK &walk, const GLYPH &glyph, std::int32_t x, std::int32_t y)
{
    const GFX_RECT &clip = gfxState.clip;
    // Limits are relative to the glyph's cell: with the clip edge at 0 and x = -3, an 8-pixel
    // glyph keeps columns 3-7. The source start moves by the same 3 bits, so bit 20 becomes 23,
    // which is byte 2, bit 7.
    const std::int32_t left = std::max<std::int32_t>(0, clip.left - x);
    const std::int32_t right = std::min<std::int32_t>(glyph.width - 1, clip.right - x);
    const std::int32_t top = std::max<std::int32_t>(0, clip.top - y);
    const std::int32_t bottom = std::min<std::int32_t>(walk.font.rows - 1, clip.bottom - y);
    if (left > right || top > bottom) return;
    const std::int32_t startBit = glyph.startBit + left;
    GfxRasterGlyph(static_cast<std::int16_t>(x + left), static_cast<std::int16_t>(y + top), walk.colour,
                   glyph.bits + top * glyph.bytesPerRow + startBit / 8,
                   static_cast<std::int16_t>(startBit % 8), static_cast<std::int16_t>(right - left + 1),
                   static_cast<std::int16_t>(bottom - top + 1), glyph.bytesPerRow);
}

struct MOVE
{
    std::int32_t x = 0, y = 0;
};

// Serves both measuring and drawing, so a measured extent equals the movement of the drawn text.
// The result is signed, negative for text running left or up. Codes outside the font's range add
// neither width nor spacing. The text must not be null; GfxOutText checks that.
MOVE WalkText(const TEXT_WALK &walk, const char *text, std::int16_t count, std::int32_t x, std::int32_t y)
{
    const GFX_FONT &font = walk.font;
    const GFX_TEXT_SETTINGS &s = walk.settings;
    const std::int32_t x0 = x, y0 = y;
    for (std::int16_t i = 0; i < count && text[i] != 0; ++i)
    {
        const auto code = static_cast<std::uint8_t>(text[i]);
        if (code < font.firstChar || code > font.lastChar) continue;
        const GLYPH glyph = GlyphOf(font, walk.slot, code);
        const bool vertical = walk.direction >= GFX_BOTTOM_TO_TOP;
        const std::int32_t advance =
            s.spacing + (vertical ? static_cast<std::int32_t>(font.rows) * s.yScale
                                  : static_cast<std::int32_t>(glyph.width) * s.xScale);
        // Backward directions move first because x and y are the cell's top left corner: from x =
        // 100, an 8-pixel glyph with spacing 2 is drawn at 90-97.
        if (walk.direction == GFX_RIGHT_TO_LEFT) x -= advance;
        if (walk.direction == GFX_BOTTOM_TO_TOP) y -= advance;
        if (walk.drawing && glyph.bits)
        {
            // With a height table each glyph has a background bar of its own height.
            if (font.heights && s.background != -1)
                GfxFillRect(static_cast<std::uint16_t>(s.background & GFX_COLOR_NUMBER), Clamp16(x),
                            Clamp16(y), Clamp16(x + (vertical ? glyph.width : advance) - 1),
                            Clamp16(y + font.heights[code - font.firstChar] - 1));
            BlitGlyph(walk, glyph, x, y);
        }
        if (walk.direction == GFX_LEFT_TO_RIGHT) x += advance;
        if (walk.direction == GFX_TOP_TO_BOTTOM) y += advance;
    }
    return MOVE{x - x0, y - y0};
}

} // namespace

std::int16_t GfxOutText(std::int16_t x, std::int16_t y, const char *text, std::int16_t count)
{
    GFX_FONT *font = FontOf(0);
    const std::uint16_t words[3] = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0};
    GFX_POINT *saved = gfxState.convertTarget;
    // Conversion is pointed at the text position for this one call and then back at the saved
    // target. It runs before the checks below, so the text position moves to (x, y) even when
    // nothing gets drawn.
    GfxConvertTarget(&gfxState.textPosition);
    GfxConvertPoint(words);
    GfxConvertTarget(saved);
    if (!font) return 0;
    if (!text || count < 1 || text[0] == 0) return 1;
    const GFX_TEXT_SETTINGS &s = textState.settings;
    // Fonts drawn by a routine, and rotated or scaled glyphs, need routines that this
    // library does not install.
    if ((font->flags & GFX_FONT_ROUTINE) || s.rotation != 0 || s.xScale != 1 || s.yScale != 1) return 0;
    // The mask keeps the direction within 0-3 even if it was written straight into the shared
    // state.
    const std::int16_t direction = static_cast<std::int16_t>(textState.direction & 3);
    const bool vertical = direction >= GFX_BOTTOM_TO_TOP;

    std::int32_t px = gfxState.textPosition.deviceX, py = gfxState.textPosition.deviceY;
    MOVE extent;
    bool shiftedVertically = false;
    // Plain text skips this pass; only justification, a background or an underline needs the
    // extent before drawing begins.
    if (textState.justify != GFX_JUSTIFY_START || s.background != -1 || textState.underline)
    {
        extent = WalkText(TEXT_WALK{*font, textState.slot, s, direction, false}, text, count, px, py);
        // A bar needs a non-zero extent: with 0 its corners would be 0 and -1, which GfxFillRect
        // would put in order and fill as two pixels.
        if (extent.x == 0 && extent.y == 0) return 1;
        if (textState.justify != GFX_JUSTIFY_START)
        {
            MOVE shift = extent;
            // Halving works for both signs: an extent of 80 starts 40 pixels left of the point,
            // and one of -80 starts 40 to its right.
            if (textState.justify == GFX_JUSTIFY_CENTRE) shift = MOVE{shift.x / 2, shift.y / 2};
            px -= shift.x;
            py -= shift.y;
            shiftedVertically = shift.y != 0;
        }
    }
    // The row of the cell that is to lie on the given y, counted from the top. The 16-row ROM font
    // gives 8 for middle, 13 for baseline, 15 for bottom, and 3 and 1 for the last two cases.
    std::int32_t reference = 0;
    switch (s.alignment)
    {
    case GFX_ALIGN_MIDDLE:
        reference = font->rows / 2;
        break;
    case GFX_ALIGN_BASELINE:
        reference = font->baseline;
        break;
    case GFX_ALIGN_BOTTOM:
        reference = font->rows - 1;
        break;
    case GFX_ALIGN_BELOW_BASELINE:
        reference = font->rows - font->baseline;
        break;
    case GFX_ALIGN_HALF_BELOW_BASELINE:
        reference = (font->rows - font->baseline) / 2;
        break;
    default:
        break;
    }
    // Vertical text that is centred or ended at the point has already been placed along y, so
    // alignment must not move it again.
    if (!shiftedVertically) py -= reference;
    // Drawn before the glyphs so that they stay on top. Fonts with a height table are left out
    // because WalkText gives each of their glyphs its own bar.
    if (s.background != -1 && !font->heights)
    {
        GfxTextBar(static_cast<std::uint16_t>(s.background & GFX_COLOR_NUMBER), px, py,
                   vertical ? extent.y : extent.x, font->rows, vertical);
    }
    if (textState.underline)
    {
        // Rows below the top of the cell, not below the given y: the 16-row ROM font with offset 0
        // has its underline at py + 14.
        const std::int32_t u = font->underlinePosition + s.underlineOffset;
        GfxFillRect(static_cast<std::uint16_t>(s.underlineColor & GFX_COLOR_NUMBER), Clamp16(px),
                    Clamp16(py + u), Clamp16(px + extent.x), Clamp16(py + u + s.underlineThickness - 1));
    }

    TEXT_WALK walk{*font, textState.slot, s, direction, true};
    walk.colour = GfxMapColor(static_cast<std::int16_t>(s.foreground & GFX_COLOR_NUMBER));
    const std::uint16_t savedWord = gfxState.drawWord;
    // The foreground's mode bits must be in place before GfxPlanarBegin; the earlier fills have
    // restored the old word by now.
    gfxState.drawWord = static_cast<std::uint16_t>(s.foreground & GFX_WORD_BITS);
    GfxPlanarBegin();
    const MOVE moved = WalkText(walk, text, count, px, py);
    GfxPlanarEnd();
    gfxState.drawWord = savedWord;
    if (textState.justify == GFX_JUSTIFY_START)
    {
        GFX_POINT &p = gfxState.textPosition;
        // The movement is added to the converted point, not to px and py, so the alignment shift
        // does not build up and a following text can continue on the same line. Justified text
        // leaves the position at the point given.
        p.deviceX = Clamp16(p.deviceX + moved.x);
        p.deviceY = Clamp16(p.deviceY + moved.y);
        p.worldX = Clamp16(p.worldX + moved.x);
        p.worldY = Clamp16(p.worldY + moved.y);
        gfxState.currentPoint = p;
    }
    return 1;
}

void GfxGetTextPosition(GFX_POINT &position)
{
    position = gfxState.textPosition;
}
