/*
 * Checks the text calls of the graphics library by drawing on a virtual PC and reading the pixels
 * back. Font files are built in memory from rows of '#' and '.', written to the scratch directory
 * and loaded through the library, so the expected widths and pictures follow directly from the
 * glyph rows. Slot 0 in the settings and measuring calls stands for the selected font, so a test
 * selects a font before it changes or measures it that way. Text settings, the selected font and
 * the allocator are shared library state: the fixtures reset them around each test, and a test
 * that replaces the allocator also puts it back itself.
 */
#include "graphics/lib/gfx_text.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_files_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// [SECTION] A small 8-bit font file

using GLYPH_ROWS = std::vector<std::string>;
using PIXELS_SET = std::set<std::pair<int, int>>;
// FontFile reads this many strings from each glyph, so a glyph with fewer would be read past its
// end.
constexpr int ROWS = 3;
// Counted from the top row as 0, so this is the last of the three rows; the underline test expects
// its bar there.
constexpr int BASELINE = 2;

// Glyphs as rows of '#' and '.'; codes first..last, those not given have no glyph.
std::vector<std::uint8_t> FontFile(std::uint16_t first, std::uint16_t last,
                                   const std::map<std::uint8_t, GLYPH_ROWS> &glyphs)
{
    // One entry per code and one more for the end of the last glyph. A glyph's width is the next
    // offset minus its own, so a code without a glyph repeats the offset. For 'a' to 'z' with the
    // small glyphs: 0 for 'a', 2 for 'b', then 5 for 'c' and the rest, 27 entries in all.
    std::vector<std::uint16_t> offsets;
    std::uint32_t bits = 0;
    // The unsigned 32-bit sum keeps the extra pass from wrapping when last is 0xFFFF.
    for (std::uint32_t code = first; code <= last + 1u; ++code)
    {
        offsets.push_back(static_cast<std::uint16_t>(bits));
        const auto found = glyphs.find(static_cast<std::uint8_t>(code));
        // The extra pass adds no width. Without the test on last, a glyph given for the code after
        // the range would be counted, and after 255 the cast would wrap round to code 0.
        if (code <= last && found != glyphs.end())
            bits += static_cast<std::uint32_t>(found->second[0].size());
    }
    // Rounded up to whole bytes, as all the glyphs lie side by side in one bit row: the 5 bits of
    // 'a' and 'b' take 1 byte.
    const std::uint32_t bytesPerRow = (bits + 7) / 8;
    const std::uint32_t table = 84;
    const std::uint32_t bitmap = table + static_cast<std::uint32_t>(offsets.size()) * 2;
    // Starts out zeroed, which word and the bit loop below both rely on. For 'a' to 'z' the bitmap
    // begins at 84 + 27 * 2 = 138 and the file is 138 + 1 * 3 = 141 bytes long.
    std::vector<std::uint8_t> file(bitmap + bytesPerRow * ROWS);
    // Stores the low 16 bits, low byte first. The two table positions are 4-byte fields; their
    // upper halves stay zero, which is enough for the small positions used here.
    auto word = [&](std::size_t at, std::uint32_t v)
    {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    word(36, first);
    word(38, last);
    word(42, BASELINE);
    word(46, 0);
    word(52, 4);
    word(60, 1);
    word(72, table);
    word(76, bitmap);
    word(80, bytesPerRow);
    word(82, ROWS);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        word(table + i * 2, offsets[i]);
    // Glyphs outside the range are passed over, since code - first would index outside the
    // offsets.
    for (const auto &[code, rows] : glyphs)
        if (code >= first && code <= last)
            for (int r = 0; r < ROWS; ++r)
                for (std::size_t p = 0; p < rows[r].size(); ++p)
                    if (rows[r][p] == '#')
                    {
                        // The leftmost pixel is the highest bit of a byte. The '#' in the middle
                        // row of 'b' is pixel 2 at offset 2, so bit 4, mask 0x08; the top row of
                        // "ab" comes to 0xB8.
                        const std::uint32_t bit = offsets[code - first] + static_cast<std::uint32_t>(p);
                        file[bitmap + r * bytesPerRow + bit / 8] |=
                            static_cast<std::uint8_t>(0x80 >> (bit % 8));
                    }
    return file;
}

// The widths differ, 2 and 3, so that a mixed-up glyph or a wrong advance shows. The width is
// taken from the first row, so the rows of one glyph must be equally long.
const std::map<std::uint8_t, GLYPH_ROWS> smallGlyphs = {
    {'a', {"#.", "##", "#."}},
    {'b', {"###", "..#", "###"}},
};

// Adds font building and screen reading to the base fixture, which has already set the VGA mode
// and reset the text state when a test body starts.
struct TEXT_FIXTURE : GRAPHICS_FILES_TEST
{

    std::string Write(const std::vector<std::uint8_t> &bytes, const char *name = "small.fon")
    {
        return WriteFile(bytes, name);
    }
    // Loads the small font ('a' to 'z'), selects it, top-aligned, in colour 12.
    std::int16_t LoadSmall()
    {
        // Returns the slot, or 0 on failure with the settings untouched. Selecting comes first
        // because the two settings calls address the selected font through slot 0.
        const std::int16_t slot = GfxLoadFont(Write(FontFile('a', 'z', smallGlyphs)).c_str());
        if (slot)
        {
            GfxSelectFont(slot);
            GfxSetTextMode(0, GFX_ALIGN_TOP);
            GfxSetTextColors(0, 12, GFX_NO_BACKGROUND);
        }
        return slot;
    }
    // Any pixel other than 0 becomes '#', so the picture shows shape but not colour; tests that
    // care about the colour read the pixel itself.
    GLYPH_ROWS Screen(int x, int y, int width, int height)
    {
        GLYPH_ROWS rows;
        for (int r = 0; r < height; ++r)
        {
            std::string row;
            for (int c = 0; c < width; ++c)
                row += machine.host.PixelValue(x + c, y + r) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    // The ROM glyph as rows of '#' and '.'.
    static GLYPH_ROWS RomGlyph(const std::uint8_t *bitmap, int rows, int index)
    {
        // A glyph takes one byte per row, highest bit leftmost, so 'A' (65) in the 16-row font
        // starts at byte 65 * 16 = 1040. The index counts from the first glyph of the table passed
        // in, not from code 0.
        GLYPH_ROWS glyph;
        for (int r = 0; r < rows; ++r)
        {
            std::string row;
            for (int c = 0; c < 8; ++c)
                row += bitmap[index * rows + r] & (0x80 >> c) ? '#' : '.';
            glyph.push_back(row);
        }
        return glyph;
    }
};

// [SECTION] ROM fonts

TEST_F(TEXT_FIXTURE, RomFontsArePreparedOnFirstUseAndDrawTheBiosGlyphs)
{
    // GFX_KEEP asks for the selected slot without changing it; the 8 x 8 font answers although
    // nothing has been selected yet.
    EXPECT_EQ(GfxSelectFont(GFX_KEEP), GFX_ROM_FONT_8X8);
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X8), 8);
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X14), 14);
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X16), 16);
    EXPECT_EQ(GfxTextWidth(0, "AB", 2), 16);

    ASSERT_EQ(GfxSelectFont(GFX_ROM_FONT_8X16), GFX_ROM_FONT_8X16);
    GfxSetTextMode(0, GFX_ALIGN_TOP);
    EXPECT_EQ(GfxOutText(10, 10, "A", 1), 1);
    EXPECT_EQ(Screen(10, 10, 8, 16), RomGlyph(GfxRomFont(6), 16, 'A'));
    // Text starting at the point moves both positions past the glyph: 10 + 8 = 18.
    EXPECT_EQ(gfxState.textPosition.deviceX, 18);
    EXPECT_EQ(gfxState.currentPoint.deviceX, 18);

    // The upper half of the 8 x 8 font comes from the BIOS's second table.
    ASSERT_EQ(GfxSelectFont(GFX_ROM_FONT_8X8), GFX_ROM_FONT_8X8);
    GfxSetTextMode(0, GFX_ALIGN_TOP);
    // 0xC9 is 201, so it is glyph 201 - 128 = 73 of the second table.
    EXPECT_EQ(GfxOutText(40, 10, "\xC9", 1), 1);
    EXPECT_EQ(Screen(40, 10, 8, 8), RomGlyph(GfxRomFont(4), 8, 0xC9 - 128));
}

TEST_F(TEXT_FIXTURE, OnAnEgaThe8x16SlotHasNoFont)
{
    // Set before the first font call, because the ROM fonts are prepared on first use for the
    // adapter found then.
    gfxState.adapter = GFX_EGA | GFX_ENHANCED_DISPLAY;
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X14), 14);
    EXPECT_EQ(GfxSelectFont(GFX_ROM_FONT_8X16), 0);
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X16), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_FONT_SLOT);
}

TEST_F(TEXT_FIXTURE, UnloadingRomSlotsChangesNothing)
{
    // Unloading a ROM slot reports success yet leaves the font selected and usable, while an empty
    // slot is an error.
    ASSERT_EQ(GfxSelectFont(GFX_ROM_FONT_8X14), GFX_ROM_FONT_8X14);
    EXPECT_EQ(GfxUnloadFont(GFX_ROM_FONT_8X14), 1);
    EXPECT_EQ(GfxSelectFont(GFX_KEEP), GFX_ROM_FONT_8X14);
    EXPECT_EQ(GfxTextHeight(GFX_ROM_FONT_8X14), 14);
    EXPECT_EQ(GfxUnloadFont(4), 0); // empty
    EXPECT_EQ(GfxGetError(), GFX_NO_FONT_SLOT);
    EXPECT_EQ(GfxUnloadFont(16), 0);
}

TEST_F(TEXT_FIXTURE, RomFontCopiesAndHeightTables)
{
    const std::int16_t slot = GfxLoadRomFont(GFX_ROM_FONT_8X16, 'A', 'Z');
    ASSERT_EQ(slot, 4);
    ASSERT_EQ(GfxSelectFont(slot), slot);
    GfxSetTextMode(0, GFX_ALIGN_TOP);
    // 8 for 'A', 0 for 'a' and 8 for 'Z'.
    EXPECT_EQ(GfxTextWidth(0, "AaZ", 3), 16); // 'a' lies outside the copy
    // The skipped 'a' takes no room, so 'B' lands at x = 10 itself.
    EXPECT_EQ(GfxOutText(10, 10, "aB", 2), 1);
    EXPECT_EQ(Screen(10, 10, 8, 16), RomGlyph(GfxRomFont(6), 16, 'B'));

    // With both codes 0 no copy is made: the ROM font's own slot comes back, and the next copy
    // below gets slot 5, right after the first. The record then holds a height for each code, 0
    // for the blank.
    EXPECT_EQ(GfxLoadRomFont(GFX_ROM_FONT_8X16, 0, 0), GFX_ROM_FONT_8X16);
    GFX_FONT record;
    ASSERT_EQ(GfxGetFontRecord(GFX_ROM_FONT_8X16, record), 1);
    ASSERT_NE(record.heights, nullptr);
    EXPECT_EQ(record.heights[' '], 0);
    EXPECT_GT(record.heights['g'], record.heights['a']); // the descender

    // A range past the ROM font's last code is cut to it.
    const std::int16_t top = GfxLoadRomFont(GFX_ROM_FONT_8X16, 250, 400);
    ASSERT_EQ(top, 5);
    // Codes 250 and 255, the two ends of the cut range, are both present: 2 * 8 = 16.
    EXPECT_EQ(GfxTextWidth(top, "\xFA\xFF", 2), 16);

    EXPECT_EQ(GfxLoadRomFont(7, 'A', 'Z'), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_FONT_SLOT);
}

// [SECTION] Loaded fonts

TEST_F(TEXT_FIXTURE, LoadedFontDrawsItsGlyphsAndSkipsCodesOutsideIt)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    EXPECT_EQ(GfxTextHeight(0), ROWS);
    EXPECT_EQ(GfxTextWidth(0, "ab", 2), 5);
    // 'A' and '!' both come before 'a', which leaves the 3 pixels of 'b'.
    EXPECT_EQ(GfxTextWidth(0, "A!b", 3), 3); // below 'a': no room
    EXPECT_EQ(GfxOutText(10, 10, "aAb", 3), 1);
    // The 'A' in between leaves no gap, so 'b' follows 'a' directly. The sixth column is there to
    // show that nothing is drawn past the text.
    EXPECT_EQ(Screen(10, 10, 6, ROWS), (GLYPH_ROWS{"#.###.", "##..#.", "#.###."}));
    EXPECT_EQ(machine.host.PixelValue(10, 10), 12);
    EXPECT_EQ(gfxState.textPosition.deviceX, 15);
}

TEST_F(TEXT_FIXTURE, LoadFailures)
{
    EXPECT_EQ(GfxLoadFont("/no/such/font.fon"), 0);
    EXPECT_EQ(GfxGetError(), GFX_CANNOT_OPEN);

    std::vector<std::uint8_t> bytes = FontFile('a', 'z', smallGlyphs);
    bytes.resize(60); // not even the header
    EXPECT_EQ(GfxLoadFont(Write(bytes, "short.fon").c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_READ_ERROR);
    bytes = FontFile('a', 'z', smallGlyphs);
    // One byte less than the 141 promised, so the header and offset table are whole and the last
    // bitmap row is missing.
    bytes.resize(bytes.size() - 1); // the bitmap cut short
    EXPECT_EQ(GfxLoadFont(Write(bytes, "cut.fon").c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_READ_ERROR);
    bytes = FontFile('a', 'z', smallGlyphs);
    bytes[38] = 'A'; // last below first
    EXPECT_EQ(GfxLoadFont(Write(bytes, "backwards.fon").c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_BAD_FILE_DATA);

    // The file is sound this time, so the load gets as far as asking for memory.
    gfxAllocator.hugeAllocate = [](std::uint32_t, std::uint16_t) -> void * { return nullptr; };
    const std::string good = Write(FontFile('a', 'z', smallGlyphs), "good.fon");
    EXPECT_EQ(GfxLoadFont(good.c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_MEMORY);
    GfxResetAllocator();

    // Starting at the first loaded slot also shows that the failed loads above kept none.
    for (std::int16_t slot = GFX_FIRST_LOADED_SLOT; slot < GFX_FONT_SLOTS; ++slot)
        EXPECT_EQ(GfxLoadFont(good.c_str()), slot);
    EXPECT_EQ(GfxLoadFont(good.c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_FONT_SLOT);

    // Unloading all gives every slot back and returns to the 8 x 8 font.
    GfxSelectFont(9);
    // Here 0 means all loaded fonts, not the selected one.
    EXPECT_EQ(GfxUnloadFont(0), 1);
    EXPECT_EQ(GfxSelectFont(GFX_KEEP), GFX_ROM_FONT_8X8);
    EXPECT_EQ(GfxLoadFont(good.c_str()), GFX_FIRST_LOADED_SLOT);
}

// The header's rows and bytes per row, or its table positions, past the end of the file
// fail before any memory is taken: 84 bytes once asked for 4 GB.
TEST_F(TEXT_FIXTURE, AHeaderPromisingMoreThanTheFileFailsWithoutTakingMemory)
{
    // One header field overwritten in an otherwise good file.
    struct CASE
    {
        const char *name;
        int at;          // the header field changed
        std::uint32_t value;
        int size;        // 2 or 4 bytes
    } cases[] = {
        {"rows", 82, 0xFFFF, 2},
        {"bytes per row", 80, 0xFFFF, 2},
        {"bitmap position", 76, 0x7FFFFFF0, 4},
        {"offset table position", 72, 0xFFFFFF00, 4},
    };
    // Static, so that the lambda below can count without capturing anything.
    static int allocations;
    allocations = 0;
    gfxAllocator.hugeAllocate = [](std::uint32_t size, std::uint16_t flag) -> void *
    {
        ++allocations;
        // Real memory is still handed out, so a load that did ask would show up in the count and
        // not merely fail.
        return GfxDefaultAllocator().hugeAllocate(size, flag);
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = FontFile('a', 'z', smallGlyphs);
        // Low byte first: 0x7FFFFFF0 at 76 becomes F0 FF FF 7F.
        for (int i = 0; i < c.size; ++i)
            bytes[static_cast<std::size_t>(c.at + i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
        allocations = 0;
        EXPECT_EQ(GfxLoadFont(Write(bytes, "damaged.fon").c_str()), 0);
        EXPECT_EQ(GfxGetError(), GFX_READ_ERROR);
        EXPECT_EQ(allocations, 0);
    }
    // Only the header, all of it zero but a range of codes and huge rows.
    std::vector<std::uint8_t> header(84);
    header[36] = 'a';
    header[38] = 'z';
    // Rows and bytes per row are both 0xFFFF; their product, 4294836225, still fits in 32 bits, so
    // it arrives as a request of nearly 4 GB.
    header[80] = header[81] = header[82] = header[83] = 0xFF;
    allocations = 0;
    EXPECT_EQ(GfxLoadFont(Write(header, "header.fon").c_str()), 0);
    EXPECT_EQ(allocations, 0);
    GfxResetAllocator();
}

// The damage costs a glyph, not the font. The end of 'b' becomes 0x7FF0 (32752) while its start
// stays 2, so 'b' is treated as missing and takes no room: "ab" measures 2, and in "ba" the 'a' is
// drawn at x = 10.
TEST_F(TEXT_FIXTURE, OffsetsBeyondTheBitmapCountAsNoGlyph)
{
    std::vector<std::uint8_t> bytes = FontFile('a', 'z', smallGlyphs);
    // The end of 'b' (the offset of 'c') far beyond the two-byte rows.
    bytes[84 + ('c' - 'a') * 2] = 0xF0;
    bytes[84 + ('c' - 'a') * 2 + 1] = 0x7F;
    const std::int16_t slot = GfxLoadFont(Write(bytes, "damaged.fon").c_str());
    ASSERT_EQ(slot, GFX_FIRST_LOADED_SLOT);
    GfxSelectFont(slot);
    GfxSetTextMode(0, GFX_ALIGN_TOP);
    EXPECT_EQ(GfxTextWidth(0, "ab", 2), 2);
    EXPECT_EQ(GfxOutText(10, 10, "ba", 2), 1);
    EXPECT_EQ(Screen(10, 10, 4, ROWS), (GLYPH_ROWS{"#...", "##..", "#..."}));
}

TEST_F(TEXT_FIXTURE, UnloadingTheCurrentFontFallsBackToThe8x8Font)
{
    const std::int16_t slot = LoadSmall();
    ASSERT_EQ(slot, GFX_FIRST_LOADED_SLOT);
    EXPECT_EQ(GfxUnloadFont(slot), 1);
    EXPECT_EQ(GfxSelectFont(GFX_KEEP), GFX_ROM_FONT_8X8);
    EXPECT_EQ(GfxSelectFont(slot), 0);
}

// [SECTION] Settings and justification

TEST_F(TEXT_FIXTURE, SettingsCallsCheckTheirArguments)
{
    struct CASE
    {
        const char *name;
        std::int16_t result;
        std::uint8_t reason;
    };
    // The calls run while the array is being filled, in the order written, so they are all over
    // before the loop looks at the results.
    const CASE cases[] = {
        {"alignment 4", GfxSetTextMode(0, 4), GFX_OUT_OF_RANGE},
        {"mode of an empty slot", GfxSetTextMode(9, GFX_ALIGN_TOP), GFX_NO_FONT_SLOT},
        {"colours of an empty slot", GfxSetTextColors(9, 1, 2), GFX_NO_FONT_SLOT},
        {"x scale 9", GfxSetTextScale(0, 9, 1), GFX_OUT_OF_RANGE},
        {"y scale 0", GfxSetTextScale(0, 1, 0), GFX_OUT_OF_RANGE},
        {"direction 4", GfxSetTextDirection(4), GFX_OUT_OF_RANGE},
        {"justification 3", GfxSetTextJustify(3), GFX_OUT_OF_RANGE},
        {"height of slot 16", GfxTextHeight(16), GFX_NO_FONT_SLOT},
        {"width of an empty slot", GfxTextWidth(12, "a", 1), GFX_NO_FONT_SLOT},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, 0);
    }
    // Each call set its own reason; the last one stands.
    EXPECT_EQ(GfxGetError(), GFX_NO_FONT_SLOT);
    // Asking with GFX_KEEP shows that the refused values 4 and 3 above left the settings as they
    // were.
    EXPECT_EQ(GfxSetTextDirection(GFX_KEEP), GFX_LEFT_TO_RIGHT);
    EXPECT_EQ(GfxSetTextJustify(GFX_KEEP), GFX_JUSTIFY_START);
    EXPECT_EQ(GfxSetTextColors(0, GFX_KEEP, GFX_NO_BACKGROUND), 1);
    // GFX_NO_BACKGROUND is kept as -1, since 0 is a colour of its own.
    EXPECT_EQ(GfxTextSettings(0)->background, -1);
    EXPECT_EQ(GfxTextSettings(0)->foreground, 7);
    EXPECT_EQ(GfxTextSettings(9), nullptr);
}

// Measuring applies the scale, 5 * 2 = 10 wide and 3 * 3 = 9 high, but drawing returns 0 and
// leaves that whole area blank.
TEST_F(TEXT_FIXTURE, ScaledTextIsMeasuredButNotDrawn)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    EXPECT_EQ(GfxSetTextScale(0, 2, 3), 1);
    EXPECT_EQ(GfxTextWidth(0, "ab", 2), 10);
    EXPECT_EQ(GfxTextHeight(0), 3 * ROWS);
    EXPECT_EQ(GfxOutText(10, 10, "ab", 2), 0);
    EXPECT_EQ(Screen(10, 10, 10, 9), GLYPH_ROWS(9, std::string(10, '.')));
}

TEST_F(TEXT_FIXTURE, CentredTextLeavesTheCurrentPointAlone)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    // A place away from the text, so that any move of the current point would show.
    gfxState.currentPoint = GFX_POINT{3, 4, 3, 4};
    ASSERT_EQ(GfxSetTextJustify(GFX_JUSTIFY_CENTRE), GFX_JUSTIFY_CENTRE);
    EXPECT_EQ(GfxOutText(20, 10, "ab", 2), 1);
    // Width 5, halved to 2.
    EXPECT_EQ(Screen(17, 10, 7, ROWS), (GLYPH_ROWS{".#.###.", ".##..#.", ".#.###."}));
    EXPECT_EQ(gfxState.currentPoint.deviceX, 3);
    EXPECT_EQ(gfxState.textPosition.deviceX, 20);
}

TEST_F(TEXT_FIXTURE, BackgroundAndUnderlineBars)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    GfxSetTextColors(0, GFX_KEEP, 3);
    GfxTextState()->underline = 1;
    EXPECT_EQ(GfxOutText(10, 10, "b", 1), 1);
    // The middle row of 'b' is "..#": x = 10 shows the bar, x = 12 the glyph.
    EXPECT_EQ(machine.host.PixelValue(10, 11), 3);  // background under the glyph
    EXPECT_EQ(machine.host.PixelValue(12, 11), 12); // the glyph
    // The underline lies at the baseline (distance 0), in colour 7, one pixel past.
    EXPECT_EQ(machine.host.PixelValue(13, 10 + BASELINE), 7);
    // The background ends with the glyph at x = 12; only the underline reaches 13.
    EXPECT_EQ(machine.host.PixelValue(13, 10), 0);
}

// The background bar covers the glyphs' cells whichever way the text runs: right to left
// and bottom to top the text lies before the point, and the bar with it.
TEST_F(TEXT_FIXTURE, TheBackgroundBarCoversTheTextInEveryDirection)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    GfxSetTextColors(0, GFX_KEEP, 3);
    struct CASE
    {
        std::int16_t direction;
        int left, top, right, bottom; // the cells of "ab" drawn from (20, 20)
    };
    // Along a line the cells are 2 + 3 = 5 wide and 3 high. Up or down, the glyphs stay upright
    // and stack: 2 * 3 = 6 high and as wide as the wider glyph, 3. Leftwards and upwards the cells
    // end at 19, just before the point.
    const CASE cases[] = {
        {GFX_LEFT_TO_RIGHT, 20, 20, 24, 22},
        {GFX_RIGHT_TO_LEFT, 15, 20, 19, 22},
        {GFX_TOP_TO_BOTTOM, 20, 20, 22, 25},
        {GFX_BOTTOM_TO_TOP, 20, 14, 22, 19},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.direction);
        // Clears what the direction before drew, which would otherwise be counted as covered.
        GfxDrawBox(0, 0, 60, 60, GFX_NO_OUTLINE | GFX_FILL_SOLID | 0);
        GfxSetTextDirection(c.direction);
        EXPECT_EQ(GfxOutText(20, 20, "ab", 2), 1);
        // Glyph and background colours are both non-zero, so together they must fill the cells
        // exactly; comparing whole sets catches a gap as well as a pixel outside.
        PIXELS_SET covered;
        for (int y = 0; y <= 60; ++y)
            for (int x = 0; x <= 60; ++x)
                if (machine.host.PixelValue(x, y) != 0) covered.insert({x, y});
        PIXELS_SET cells;
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x)
                cells.insert({x, y});
        EXPECT_EQ(covered, cells);
    }
    GfxSetTextDirection(GFX_LEFT_TO_RIGHT);
}

// [SECTION] Registered records

TEST_F(TEXT_FIXTURE, RegisteredRecordsStayTheCallers)
{
    ASSERT_EQ(LoadSmall(), GFX_FIRST_LOADED_SLOT);
    GFX_FONT loaded;
    ASSERT_EQ(GfxGetFontRecord(0, loaded), 1);
    // The flag is clear on a font the library loaded itself, which it frees on unloading.
    EXPECT_EQ(loaded.flags & GFX_FONT_NOT_OWNED, 0);

    // A plain copy, so it shares the pointers in the loaded font's record; freeing them through
    // the second slot would pull them from under the first.
    GFX_FONT mine = loaded;
    const std::int16_t slot = GfxRegisterFont(&mine);
    ASSERT_EQ(slot, GFX_FIRST_LOADED_SLOT + 1);
    // Registering marks the caller's own record, not just the library's entry.
    EXPECT_NE(mine.flags & GFX_FONT_NOT_OWNED, 0);
    EXPECT_EQ(GfxTextWidth(slot, "ab", 2), 5);

    // A record put over it with the library's own flags leaves it the caller's: unloading
    // must not free it.
    EXPECT_EQ(GfxPutFontRecord(slot, loaded), 1);
    EXPECT_EQ(GfxUnloadFont(slot), 1);
    EXPECT_EQ(GfxRegisterFont(nullptr), 0);
}

} // namespace
