/*
 * Draws and measures 16-bit text with bitmap fonts whose glyphs lie side by side in shared rows of
 * bits. UFontLoad checks a file's header and takes memory for tables and rows, but the glyph data
 * is read later, one page of 256 codes at a time, so the file stays open until UFontUnload.
 * UFontSelect chooses the font that the settings, measuring and drawing functions work on.
 * Measuring and drawing share one routine, Walk, which loads pages as it meets their characters
 * and moves a pen. UFontDrawText may run it twice: first to learn the extent for justification,
 * background or underline, then to blit. Text position, direction, clip and rotation come from the
 * graphics library's shared state.
 */
#include "graphics/font/unicode_font.hpp"

#include "foundation/storage/system_calls.hpp"
#include "foundation/text/char_class.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/window/window_object.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Sections: the font record; loading; pages and glyphs; slots and settings; the text
// walk; measuring and drawing.

// [SECTION] The font record

namespace
{

// Drawn in place of a character without a glyph. Walk skips the two codes above it, 0xFFFE and
// 0xFFFF.
constexpr TRV_ICHAR REPLACEMENT_CHAR = 0xFFFD;

// One loaded font. Each row is a strip of bits running through all glyphs, and a page entry is the
// bit offset at which a glyph starts; the glyph ends where the next entry starts. The record is
// built inside a GfxAlloc block, so it is released through FreeFont and not with delete.
struct UFONT
{
    std::uint32_t *pages[UFONT_PAGES] = {}; // each 256 entries, filled when the page is read
    std::uint8_t **rows = nullptr;          // rowCount rows of bytesPerRow bytes
    std::uint16_t bytesPerRow = 0;
    std::uint16_t rowCount = 0;
    // The range claimed by the header. UFontHasChar answers from it; Walk goes by the page tables
    // instead.
    std::uint16_t firstChar = 0, lastChar = 0;
    // Sets the width of the glyph buffer, so Blit must not copy more than this.
    std::uint16_t maxWidth = 0;
    std::uint16_t baseline = 0;
    std::uint16_t underlinePosition = 0; // baseline + underline distance
    std::uint16_t fixedWidth = 0;        // every font is proportional
    // The font's own copy, taken from the library at load; changing it leaves other fonts as they
    // are.
    GFX_TEXT_SETTINGS settings;
    // Stays open as long as the font is loaded, because LoadPage reads from it on demand.
    std::uint16_t fileHandle = 0;
    std::uint32_t bitmapOffset = 0;
    std::uint32_t pageTableOffset = 0;
    std::uint8_t pageLoaded[UFONT_PAGES] = {};
};

// Callers count slots from 1, so slot n is entry n - 1; null marks a free one. The array owns the
// fonts.
UFONT *slots[UFONT_SLOTS] = {};
// Points at a font owned by slots, or is null when none is selected. UFontUnload refuses this
// font, which keeps the pointer from dangling.
UFONT *current = nullptr;

// Little-endian, whatever the host's byte order or alignment: bytes 0x34 0x12 give 0x1234.
std::uint16_t Word(const std::uint8_t *header, int offset)
{
    return static_cast<std::uint16_t>(header[offset] | header[offset + 1] << 8);
}

// Low word first. Both halves are widened before the shift, so the top bit does not pass through a
// signed type.
std::uint32_t Long(const std::uint8_t *header, int offset)
{
    return static_cast<std::uint32_t>(Word(header, offset)) |
           static_cast<std::uint32_t>(Word(header, offset + 2)) << 16;
}

// Frees whatever of the font has been allocated; the file is the caller's.
void FreeFont(UFONT *font)
{
    // A font that AllocateFont left half built is accepted too: its members start out null, and
    // rowCount is set only once the row array exists.
    if (!font) return;
    for (std::uint32_t *&page : font->pages)
        GfxFree(page);
    if (font->rows)
        for (std::uint16_t i = 0; i < font->rowCount; ++i)
            GfxFreeHuge(font->rows[i]);
    // Comes after the loop, which still needs the array to find the rows.
    GfxFreeHuge(font->rows);
    // Placement new built the record, so its destructor is called by hand before the block goes
    // back.
    font->~UFONT();
    GfxFree(font);
}

// [SECTION] Loading

// The record with its page tables and rows, all cleared; null when memory runs out.
UFONT *AllocateFont(std::uint16_t rowCount, std::uint16_t bytesPerRow)
{
    void *block = nullptr;
    if (!GfxAlloc(sizeof(UFONT), block)) return nullptr;
    // The member initialisers null every pointer, which is what lets FreeFont clean up after a
    // failure at any later step.
    UFONT *font = new (block) UFONT;
    bool ok = true;
    for (std::uint32_t *&page : font->pages)
    {
        void *table = nullptr;
        if (!GfxAlloc(UFONT_PAGE_TABLE_SIZE, table))
        {
            ok = false;
            break;
        }
        // Zero entries give each glyph an end equal to its start, so GlyphOf finds no glyph in a
        // table that could not be read.
        std::memset(table, 0, UFONT_PAGE_TABLE_SIZE);
        page = static_cast<std::uint32_t *>(table);
    }
    void *rows = nullptr;
    if (ok && GfxAllocHuge(static_cast<std::uint32_t>(rowCount) * sizeof(std::uint8_t *), rows))
    {
        font->rows = static_cast<std::uint8_t **>(rows);
        // The pointers are nulled before rowCount is set: FreeFont walks rowCount entries even
        // when the loop below stops early.
        std::fill(font->rows, font->rows + rowCount, nullptr);
        font->rowCount = rowCount;
        for (std::uint16_t i = 0; i < rowCount && ok; ++i)
        {
            void *row = nullptr;
            if (!GfxAllocHuge(bytesPerRow, row))
                ok = false;
            else
            {
                // Bits that are not read from the file stay blank instead of showing leftover
                // memory.
                std::memset(row, 0, bytesPerRow);
                font->rows[i] = static_cast<std::uint8_t *>(row);
            }
        }
    }
    else
        ok = false;
    if (ok) return font;
    FreeFont(font);
    return nullptr;
}

// The first free slot as callers number it, from 1; 0 when all are taken.
std::int16_t FreeSlot()
{
    for (std::int16_t i = 0; i < UFONT_SLOTS; ++i)
        if (!slots[i]) return static_cast<std::int16_t>(i + 1);
    return 0;
}

// [SECTION] Pages and glyphs

// The wait pointer while a page is read, when there is an input manager to show it.
void ShowPointer(EVENT_TYPE image)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_MOUSE, image);
}

// Table entries as read: little-endian bytes, made native.
void FromLittleEndian(std::uint32_t *entries, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The bytes are copied out first because the result overwrites them in place. Bytes 78 56
        // 34 12 (hex) become 0x12345678.
        std::uint8_t raw[4];
        std::memcpy(raw, entries + i, 4);
        entries[i] = static_cast<std::uint32_t>(raw[0] | raw[1] << 8 | raw[2] << 16) |
                     static_cast<std::uint32_t>(raw[3]) << 24;
    }
}

// Reads the page's offset table and the byte columns of its glyphs in every row.
void LoadPage(UFONT &font, int page)
{
    // Walk calls this for every character, so a page already handled must cost no more than this
    // test.
    if (font.pageLoaded[page]) return;
    ShowPointer(POINTER_WAIT);
    const std::uint16_t handle = font.fileHandle;
    if (GfxFileSeek(handle, font.pageTableOffset + static_cast<std::uint32_t>(page) * UFONT_PAGE_TABLE_SIZE,
                    0) != GFX_SEEK_FAILED)
    {
        GfxFileIo(font.pages[page], UFONT_PAGE_TABLE_SIZE, GFX_READ, handle);
        FromLittleEndian(font.pages[page], 256);
        // The next page's table follows directly in the file, so this read continues into its
        // first entry, which is where glyph 255 of this page ends. The last page has no successor
        // and uses its own entry 255 as the end.
        if (page < UFONT_PAGES - 1 && GfxFileIo(font.pages[page + 1], 4, GFX_READ, handle) == 4)
            FromLittleEndian(font.pages[page + 1], 1);
    }
    // The page's glyphs fill the bits from start to end, so one byte range per row covers them
    // all. With start 100 and end 900, bytes 12 to 112 are read, 101 in each row.
    const std::uint32_t start = font.pages[page][0];
    const std::uint32_t end = page < UFONT_PAGES - 1 ? font.pages[page + 1][0] : font.pages[page][255];
    // Only the bytes that lie within a row are read: a damaged table must not send the
    // transfer past the row's end.
    const std::uint32_t first = start / 8;
    // The test for zero keeps bytesPerRow - 1 from wrapping to a huge limit; the condition below
    // then rejects such a font.
    const std::uint32_t last =
        std::min<std::uint32_t>(end / 8, font.bytesPerRow ? font.bytesPerRow - 1u : 0u);
    if (end >= start && first <= last && first < font.bytesPerRow)
    {
        // Fits in 16 bits, as last is below bytesPerRow, itself a 16-bit value.
        const auto count = static_cast<std::uint16_t>(last - first + 1);
        for (std::uint16_t i = 0; i < font.rowCount; ++i)
        {
            // Rows lie one after another in the file, so the same columns recur every bytesPerRow
            // bytes.
            const std::uint32_t at =
                font.bitmapOffset + static_cast<std::uint32_t>(i) * font.bytesPerRow + first;
            if (GfxFileSeek(handle, at, 0) == GFX_SEEK_FAILED) break;
            GfxFileIo(font.rows[i] + first, count, GFX_READ, handle);
        }
    }
    // Set after a failed read as well: the page is tried once, and what could not be read stays as
    // it was allocated.
    font.pageLoaded[page] = 1;
    ShowPointer(POINTER_ARROW);
}

// A glyph's place in the rows; the default value stands for "no glyph".
struct GLYPH
{
    std::uint32_t start = 0; // bit offset in every row
    std::uint16_t width = 0; // 0: no glyph
};

// Pre: the code's page is loaded. A glyph that does not lie within the rows counts as
// none.
GLYPH GlyphOf(const UFONT &font, TRV_ICHAR code)
{
    // The high byte selects the page and the low byte the entry: 0x4E2D is page 78, entry 45.
    const int page = code >> 8;
    const int index = code & 0xFF;
    const std::uint32_t start = font.pages[page][index];
    std::uint32_t end;
    // The last entry's end is the following page's first entry, which LoadPage fetched along with
    // this page.
    if (index < 255)
        end = font.pages[page][index + 1];
    else
        end = page < UFONT_PAGES - 1 ? font.pages[page + 1][0] : font.pages[page][255];
    // Refuses empty and backward ranges, then ends beyond the row. The end is exclusive, so it may
    // equal the row's bit count. The last test keeps the width from being cut by the 16-bit cast.
    if (end <= start || end > static_cast<std::uint32_t>(font.bytesPerRow) * 8 || end - start > 0xFFFF)
        return {};
    return GLYPH{start, static_cast<std::uint16_t>(end - start)};
}

} // namespace

// [SECTION] Slots and settings

std::int16_t UFontLoad(const TRV_ICHAR *path)
{
    if (!path) return GfxSetError(UFONT_ERROR_OPEN);
    // Looked up before the file is opened, so a full table leaves nothing to close. That case
    // gives 0 without setting an error here.
    const std::int16_t slot = FreeSlot();
    if (!slot) return 0;
    char *name = NarrowCopy(path);
    // A failed name copy gives handle 0 and so ends in the same open error as a missing file.
    const std::uint16_t handle = name ? GfxFileOpen(name, GFX_OPEN_READ) : 0;
    delete[] name;
    if (!handle) return GfxSetError(UFONT_ERROR_OPEN);

    // A file too short for its header holds no font; its fields would be left to chance.
    std::uint8_t header[UFONT_HEADER_SIZE] = {};
    if (GfxFileIo(header, UFONT_HEADER_SIZE, GFX_READ, handle) != UFONT_HEADER_SIZE)
    {
        GfxFileClose(handle);
        return GfxSetError(UFONT_ERROR_READ);
    }
    // Page tables or rows beyond the end of the file come from a damaged header; they
    // would only be read as chance bytes, after memory had been taken for them.
    const std::uint32_t size = GfxFileSeek(handle, 0, 2);
    // Summed in 64 bits: an offset such as 0xFFFFFFF0 would wrap in 32 bits and look as if it lay
    // inside the file.
    const std::uint64_t tablesEnd = static_cast<std::uint64_t>(Long(header, UFONT_PAGE_TABLE_OFFSET)) +
                                    UFONT_PAGES * UFONT_PAGE_TABLE_SIZE;
    const std::uint64_t bitmapEnd =
        static_cast<std::uint64_t>(Long(header, UFONT_BITMAP_OFFSET)) +
        static_cast<std::uint64_t>(Word(header, UFONT_ROW_COUNT)) * Word(header, UFONT_BYTES_PER_ROW);
    if (size == GFX_SEEK_FAILED || tablesEnd > size || bitmapEnd > size)
    {
        GfxFileClose(handle);
        return GfxSetError(UFONT_ERROR_DATA);
    }
    UFONT *font = AllocateFont(Word(header, UFONT_ROW_COUNT), Word(header, UFONT_BYTES_PER_ROW));
    if (!font)
    {
        GfxFileClose(handle);
        return GfxSetError(UFONT_ERROR_NO_MEMORY);
    }
    // The rows were allocated with this same width; LoadPage and Blit bound their copies by it.
    font->bytesPerRow = Word(header, UFONT_BYTES_PER_ROW);
    font->firstChar = Word(header, UFONT_FIRST_CHAR);
    font->lastChar = Word(header, UFONT_LAST_CHAR);
    font->maxWidth = Word(header, UFONT_MAX_WIDTH);
    font->baseline = Word(header, UFONT_BASELINE);
    // Counted in rows from the top of the cell: baseline 12 and distance 2 give row 14.
    font->underlinePosition =
        static_cast<std::uint16_t>(font->baseline + Word(header, UFONT_UNDERLINE_DISTANCE));
    // The font starts with the settings in force at load time; the thickness from its own header
    // then replaces the copied one.
    font->settings = GfxTextState()->settings;
    font->settings.underlineThickness = static_cast<std::int16_t>(Word(header, UFONT_UNDERLINE_THICKNESS));
    // From here on the font owns the handle, and UFontUnload closes it.
    font->fileHandle = handle;
    font->bitmapOffset = Long(header, UFONT_BITMAP_OFFSET);
    font->pageTableOffset = Long(header, UFONT_PAGE_TABLE_OFFSET);
    // Entered last, so every failed load leaves the slot free.
    slots[slot - 1] = font;
    return slot;
}

// Gives 0 for a number out of range, an empty slot and the selected font, which must be deselected
// first.
std::int16_t UFontUnload(std::int16_t slot)
{
    if (slot < 1 || slot > UFONT_SLOTS) return 0;
    UFONT *font = slots[slot - 1];
    if (!font || font == current) return 0;
    // FreeFont leaves the file alone, so it is closed here while the record still holds the
    // handle.
    GfxFileClose(font->fileHandle);
    FreeFont(font);
    slots[slot - 1] = nullptr;
    return 1;
}

// Slot 0 deselects. An empty slot also leaves no font selected and still gives 1; 0 means the
// number was out of range.
std::int16_t UFontSelect(std::int16_t slot)
{
    if (slot < 0 || slot > UFONT_SLOTS) return 0;
    current = slot ? slots[slot - 1] : nullptr;
    return 1;
}

void UFontReset()
{
    // Must come first, since UFontUnload would refuse the selected font and leave it loaded.
    current = nullptr;
    for (std::int16_t slot = 1; slot <= UFONT_SLOTS; ++slot)
        UFontUnload(slot);
}

// GFX_KEEP leaves a colour as it is. A background of GFX_NO_BACKGROUND is stored as -1, the value
// UFontDrawText tests before painting a bar.
std::int16_t UFontSetColors(std::uint16_t foreground, std::uint16_t background)
{
    if (!current) return 0;
    if (foreground != GFX_KEEP) current->settings.foreground = foreground;
    if (background != GFX_KEEP)
        current->settings.background =
            background == GFX_NO_BACKGROUND ? -1 : static_cast<std::int16_t>(background);
    return 1;
}

std::int16_t UFontSetMode(std::int16_t alignment)
{
    if (!current) return 0;
    // The range test relies on the alignment constants running in order from GFX_ALIGN_TOP to
    // GFX_ALIGN_BOTTOM.
    if (alignment < GFX_ALIGN_TOP || alignment > GFX_ALIGN_BOTTOM) return GfxSetError(UFONT_ERROR_MODE);
    current->settings.alignment = alignment;
    return 1;
}

// Both figures are one less than the font's own: a widest glyph of 17 and 16 rows give 16 and 15.
// Without a font both are 0.
void UFontCellSize(std::int16_t &width, std::int16_t &height)
{
    width = height = 0;
    if (!current) return;
    width = static_cast<std::int16_t>(current->maxWidth - 1);
    height = static_cast<std::int16_t>(current->rowCount - 1);
}

// Reads no page, so a code inside the range may still turn out to have no glyph.
std::int16_t UFontHasChar(TRV_ICHAR code)
{
    return current && code >= current->firstChar && code <= current->lastChar ? 1 : 0;
}

// Loads the code's page ahead of use and hands the code back unchanged; without a font it does
// nothing else.
TRV_ICHAR UFontLoadPage(TRV_ICHAR code)
{
    if (current) LoadPage(*current, code >> 8);
    return code;
}

// [SECTION] The text walk

namespace
{

// One pass over the text: the pen moves by the advances, and while drawing each glyph is
// blitted. Answers the pen's displacement.
struct EXTENT
{
    std::int32_t x = 0, y = 0;
};

// What stays the same during one pass. A measuring pass gives the first three members and leaves
// the rest at their defaults, as they are used only for drawing.
struct WALK
{
    // Not const, because the walk loads pages into the font.
    UFONT &font;
    std::int16_t direction;
    bool drawing;
    std::int16_t colour = 0;        // pixel value while drawing
    std::uint8_t *buffer = nullptr; // the glyph buffer while drawing
    std::int32_t stride = 0;        // its bytes per row
};

// Copies the glyph's byte columns into the buffer and blits its visible part at (x, y).
void Blit(const WALK &walk, const GLYPH &glyph, std::int32_t x, std::int32_t y)
{
    const UFONT &font = walk.font;
    // A glyph wider than the header's widest is cut to it: the buffer holds no more.
    const std::uint32_t width = std::min<std::uint32_t>(glyph.width, font.maxWidth);
    if (width == 0 || font.rowCount == 0) return;
    const GFX_RECT &clip = gfxState.clip;
    // The four limits are inclusive and relative to the glyph's own corner. A glyph 10 wide at x =
    // -3 with a clip from 0 to 4 shows its columns 3 to 7.
    std::int32_t left = std::max<std::int32_t>(0, clip.left - x);
    std::int32_t right = std::min<std::int32_t>(static_cast<std::int32_t>(width) - 1, clip.right - x);
    std::int32_t top = std::max<std::int32_t>(0, clip.top - y);
    std::int32_t bottom = std::min<std::int32_t>(font.rowCount - 1, clip.bottom - y);
    if (left > right || top > bottom) return;

    // Whole bytes are copied, so the glyph may begin inside the first one. Start 13 and width 10
    // cover bits 13 to 22: bytes 1 and 2, with the glyph beginning at bit 5.
    const std::uint32_t first = glyph.start / 8;
    const std::uint32_t last = std::min<std::uint32_t>((glyph.start + width - 1) / 8, font.bytesPerRow - 1u);
    const std::uint32_t count = last - first + 1;
    for (std::int32_t r = top; r <= bottom; ++r)
        std::memcpy(walk.buffer + r * walk.stride, font.rows[r] + first, count);
    // Counted from the start of the buffer row, so it can exceed 7: bit 5 with three columns
    // clipped on the left gives 8.
    const std::int32_t startBit = static_cast<std::int32_t>(glyph.start % 8) + left;
    GfxRasterGlyph(static_cast<std::int16_t>(x + left), static_cast<std::int16_t>(y + top), walk.colour,
                   walk.buffer + top * walk.stride, static_cast<std::int16_t>(startBit),
                   static_cast<std::int16_t>(right - left + 1), static_cast<std::int16_t>(bottom - top + 1),
                   static_cast<std::int16_t>(walk.stride));
}

// Stops at length characters or at the terminator, whichever comes first. The result is signed:
// negative when the pen moves left or up.
EXTENT Walk(const WALK &walk, const TRV_ICHAR *text, std::int16_t length, std::int32_t x, std::int32_t y)
{
    UFONT &font = walk.font;
    const GFX_TEXT_SETTINGS &s = font.settings;
    const std::int32_t x0 = x, y0 = y;
    // Becomes true after the first character that has a glyph. Until then a combining character
    // has no base to step back over.
    bool started = false;
    for (std::int16_t i = 0; i < length && text[i] != 0; ++i)
    {
        const TRV_ICHAR code = text[i];
        if (code > REPLACEMENT_CHAR) continue;
        // GlyphOf reads the tables directly, so the page has to be loaded first, here and for the
        // replacement below.
        LoadPage(font, code >> 8);
        GLYPH glyph = GlyphOf(font, code);
        if (glyph.width == 0)
        {
            LoadPage(font, REPLACEMENT_CHAR >> 8);
            glyph = GlyphOf(font, REPLACEMENT_CHAR);
            if (glyph.width == 0) continue;
        }
        // Judged by the original code, even when the replacement glyph stands in for it.
        const bool combining = IsCombiningChar(code);
        const bool vertical = walk.direction >= GFX_BOTTOM_TO_TOP;
        // Vertical text steps by the full row count, the same for each glyph; horizontal text
        // steps by the glyph's width. Width 8 at scale 1 with spacing 1 advances 9.
        const std::int32_t advance =
            s.spacing + (vertical ? static_cast<std::int32_t>(font.rowCount) * s.yScale
                                  : static_cast<std::int32_t>(glyph.width) * s.xScale);
        switch (walk.direction)
        {
        case GFX_RIGHT_TO_LEFT:
            // The pen moves before drawing, so the glyph ends where the pen stood: from 100 with
            // advance 9 it is drawn at 91. A combining character does not move the pen and lands
            // at 91 too.
            if (!combining) x -= advance;
            if (walk.drawing) Blit(walk, glyph, x, y);
            break;
        case GFX_LEFT_TO_RIGHT:
            // A combining character steps back by its own advance, and the step after drawing
            // undoes this, so it adds nothing to the extent. With the pen at 109, a mark of
            // advance 6 is drawn at 103 and the pen returns to 109.
            if (combining && started) x -= advance;
            if (walk.drawing) Blit(walk, glyph, x, y);
            x += advance;
            break;
        case GFX_BOTTOM_TO_TOP:
            if (!combining) y -= advance;
            if (walk.drawing) Blit(walk, glyph, x, y);
            break;
        default:
            if (combining && started) y -= advance;
            if (walk.drawing) Blit(walk, glyph, x, y);
            y += advance;
            break;
        }
        started = true;
    }
    return EXTENT{x - x0, y - y0};
}

// The direction and glyph rotation, turned with the library's coordinate rotation.
void Rotated(std::int16_t &direction, std::int16_t &rotation)
{
    // Indexed by the old direction, giving the new one. The two tables undo each other: by90 takes
    // 0 to 3 and by270 takes 3 back to 0.
    static const std::int16_t by90[4] = {3, 2, 0, 1};
    static const std::int16_t by270[4] = {2, 3, 1, 0};
    // Keeps the value within the four table entries.
    direction &= 3;
    if (gfxState.rotation & 1)
    {
        direction = by90[direction];
        rotation = static_cast<std::int16_t>((rotation + 1) & 3);
    }
    else if (gfxState.rotation & 2)
    {
        direction = by270[direction];
        // Adding 3 modulo 4 is one quarter turn back: 0 becomes 3.
        rotation = static_cast<std::int16_t>((rotation + 3) & 3);
    }
}

// Positions are computed in 32 bits but the library takes 16. A plain cast would turn 40000 into
// -25536, on the other side of the screen; this gives 32767.
std::int16_t Clamp16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

// A solid bar in the colour (a colour number), inclusive corners in any order.
void Bar(std::int16_t colour, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    GfxFillRect(static_cast<std::uint16_t>(colour & GFX_COLOR_NUMBER), Clamp16(x1), Clamp16(y1), Clamp16(x2),
                Clamp16(y2));
}

} // namespace

// [SECTION] Measuring and drawing

std::int16_t UFontDrawText(const TRV_ICHAR *text, std::int16_t length)
{
    // Without a font the call fails with 0, while an empty or null text counts as done and gives
    // 1.
    if (!current) return 0;
    if (!text || length < 1 || text[0] == 0) return 1;
    UFONT &font = *current;
    const GFX_TEXT_SETTINGS &s = font.settings;
    GFX_TEXT_STATE &state = *GfxTextState();
    std::int16_t direction = state.direction;
    std::int16_t rotation = s.rotation;
    // Works on local copies, so the stored direction and rotation stay unturned for the next call.
    Rotated(direction, rotation);
    const bool drawing = state.draw != 0;
    const bool vertical = direction >= GFX_BOTTOM_TO_TOP;

    std::int32_t x = gfxState.textPosition.deviceX;
    std::int32_t y = gfxState.textPosition.deviceY;
    EXTENT extent;
    bool shiftedVertically = false;
    // The extent is needed beforehand only in these cases; plain text gets by with a single pass.
    if (drawing && (state.justify != GFX_JUSTIFY_START || s.background != -1 || state.underline))
    {
        extent = Walk(WALK{font, direction, false}, text, length, x, y);
        if (extent.x == 0 && extent.y == 0) return 1;
        if (state.justify != GFX_JUSTIFY_START)
        {
            // The extent carries its sign, so one subtraction serves all directions. Centred text
            // at x = 200 starts at 155 for an extent of 90 and at 245 for -90.
            EXTENT shift = extent;
            if (state.justify == GFX_JUSTIFY_CENTRE) shift = EXTENT{shift.x / 2, shift.y / 2};
            x -= shift.x;
            y -= shift.y;
            shiftedVertically = shift.y != 0;
        }
    }
    // The cell row that is to lie on the text position. For 16 rows it is 0 at the top, 8 in the
    // middle and 15 at the bottom.
    std::int32_t reference = 0;
    switch (s.alignment)
    {
    case GFX_ALIGN_MIDDLE:
        reference = font.rowCount / 2;
        break;
    case GFX_ALIGN_BASELINE:
        reference = font.baseline;
        break;
    case GFX_ALIGN_BOTTOM:
        reference = font.rowCount - 1;
        break;
    default:
        break;
    }
    // Turns y into the top of the cell. Rotated text and text already moved vertically by
    // justification keep their y.
    if (rotation == 0 && !shiftedVertically) y -= reference * s.yScale;

    if (drawing)
    {
        // Background first, then underline, then glyphs, so that each lies on top of the one
        // before.
        if (s.background != -1)
        {
            GfxTextBar(static_cast<std::uint16_t>(s.background & GFX_COLOR_NUMBER), x, y,
                       vertical ? extent.y : extent.x,
                       (font.rowCount - 1) * (vertical ? s.xScale : s.yScale) + 1, vertical);
        }
        if (state.underline)
        {
            // The distance from the top of the cell, scaled like the rows.
            const std::int32_t u = (font.underlinePosition + s.underlineOffset) * s.yScale;
            Bar(s.underlineColor, x, y + u, x + extent.x, y + u + s.underlineThickness - 1);
        }
        // Rotating or scaling glyphs needs routines this library does not have.
        if (rotation != 0 || s.xScale != 1 || s.yScale != 1) return 0;
    }

    WALK walk{font, direction, drawing};
    void *buffer = nullptr;
    if (drawing)
    {
        // A glyph may begin at bit 7 of its first byte, so it needs room for 7 more bits than its
        // width. For width 10 the stride is 3 bytes: bits 7 to 16 touch three.
        walk.stride = (font.maxWidth + 15) / 8;
        const std::uint32_t size = static_cast<std::uint32_t>(walk.stride) * (font.rowCount + 1u);
        // The allocator is given a 16-bit size, so a larger buffer is refused instead of being
        // cut. This precedes the changes to the drawing state, so returning here leaves none of
        // them to undo.
        if (size > 0xFFFF || !GfxAlloc(static_cast<std::uint16_t>(size), buffer)) return 0;
        walk.buffer = static_cast<std::uint8_t *>(buffer);
        walk.colour = GfxMapColor(static_cast<std::int16_t>(s.foreground & GFX_COLOR_NUMBER));
    }
    // The foreground's GFX_WORD_BITS stand in the shared draw word during the glyph pass; the old
    // word is put back for later drawing.
    const std::uint16_t savedWord = gfxState.drawWord;
    if (drawing)
    {
        gfxState.drawWord = static_cast<std::uint16_t>(s.foreground & GFX_WORD_BITS);
        GfxPlanarBegin();
    }
    const EXTENT moved = Walk(walk, text, length, x, y);
    if (drawing)
    {
        GfxPlanarEnd();
        gfxState.drawWord = savedWord;
    }
    GfxFree(buffer);
    // Start-justified text leaves the position behind its last character, so the next call
    // continues there. Centred and end-justified text keeps its anchor.
    if (drawing && state.justify == GFX_JUSTIFY_START)
    {
        // Moved by the pen's displacement alone; the alignment shift in y is not part of it.
        // Device and world coordinates move by the same amounts.
        GFX_POINT &p = gfxState.textPosition;
        p.deviceX = Clamp16(p.deviceX + moved.x);
        p.deviceY = Clamp16(p.deviceY + moved.y);
        p.worldX = Clamp16(p.worldX + moved.x);
        p.worldY = Clamp16(p.worldY + moved.y);
    }
    return 1;
}

// The length along the text's direction after rotation, so for vertical text it is a height. The
// sign is dropped, since leftward and upward text has a negative extent. No font or no text gives
// 0.
std::int16_t UFontTextWidth(const TRV_ICHAR *text, std::int16_t length)
{
    if (!current || !text || length < 1) return 0;
    std::int16_t direction = GfxTextState()->direction;
    std::int16_t rotation = current->settings.rotation;
    Rotated(direction, rotation);
    GfxTextState()->draw = 0;
    const EXTENT extent = Walk(WALK{*current, direction, false}, text, length, 0, 0);
    GfxTextState()->draw = 1;
    return Clamp16(std::abs(direction >= GFX_BOTTOM_TO_TOP ? extent.y : extent.x));
}

std::int16_t UFontOutText(std::int16_t x, std::int16_t y, const TRV_ICHAR *text, std::int16_t length)
{
    // A relative marker in x takes y and 0 as its offset.
    const std::uint16_t words[3] = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0};
    // The library converts points into whichever target is set. It is pointed at the text position
    // for this one conversion and put back before drawing, so other callers find their own target.
    GFX_POINT *saved = gfxState.convertTarget;
    GfxConvertTarget(&gfxState.textPosition);
    GfxConvertPoint(words);
    GfxConvertTarget(saved);
    return UFontDrawText(text, length);
}
