/*
 * Builds a tiny bitmap font in memory, writes it to disk, loads it through the UFont calls and
 * compares measured widths, screen pixels and the text position with hand-drawn rows. FONT_FILE
 * turns glyph pictures into file bytes, and FONT_FIXTURE writes, loads, selects and draws with
 * them. A font has to be loaded and selected before it can be measured or drawn, and its pages are
 * read from the file on first use. Damaged variants of the same file check the limits, and a last
 * test examines the unicode.fnt of the build. Selection, colours, direction and text position are
 * global state shared by the calls.
 */
#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "platform/pc/extender.hpp"
#include "kernel/window/window_object.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/graphics/lib/graphics_files_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

// [SECTION] A small font file

// Glyphs as rows of '#' (set) and '.', all of one width.
using GLYPH_ROWS = std::vector<std::string>;

constexpr int ROWS = 4;
// Counted from the top row, so this is the last of the four rows; baseline and bottom alignment
// therefore place these glyphs at the same height.
constexpr int BASELINE = 3;

// A font file described by its glyph pictures. There must be at least one glyph, each with ROWS
// rows of equal length: the width is taken from the first row, and a longer row would run into the
// bits of the next glyph.
struct FONT_FILE
{
    std::map<std::uint32_t, GLYPH_ROWS> glyphs;
    // A value smaller than the widest glyph makes a header that contradicts the offsets.
    std::uint16_t maxWidth = 0; // 0: the widest glyph
    // Applied to the offsets before they are written, to damage the file.
    std::map<std::uint32_t, std::uint32_t> offsetOverrides;

    // Lays out header, offset tables and bitmap in that order. A first pass assigns the bit
    // offsets, which fixes the row length and so the file size; only then can the header, pixels
    // and tables be written.
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint32_t> offsets(0x10000);
        std::uint32_t bits = 0;
        std::uint16_t widest = 0;
        for (std::uint32_t code = 0; code < 0x10000; ++code)
        {
            // Every code gets an offset, also one without a glyph. The file stores no widths: a
            // glyph ends where the next code's offset begins, so equal neighbours mean an empty
            // glyph. In SmallFont 'A' starts at 0, 'B' at 3 and 'C' at 5, which makes B two pixels
            // wide and C missing.
            offsets[code] = bits;
            const auto found = glyphs.find(code);
            if (found == glyphs.end()) continue;
            const auto width = static_cast<std::uint16_t>(found->second[0].size());
            bits += width;
            widest = std::max(widest, width);
        }
        // Rounded up to whole bytes. SmallFont needs 3 + 2 + 2 + 5 + 4 = 16 bits, so 2 bytes per
        // row.
        const std::uint32_t bytesPerRow = (bits + 7) / 8;
        const std::uint32_t tables = UFONT_HEADER_SIZE;
        // 256 pages of 256 codes with 4 bytes each, which is 1024 bytes per page table.
        const std::uint32_t bitmap = tables + 256 * 1024;
        std::vector<std::uint8_t> file(bitmap + bytesPerRow * ROWS);
        // Numbers are stored low byte first, whatever the byte order of the machine running the
        // test.
        auto word = [&](std::size_t at, std::uint32_t v)
        {
            file[at] = static_cast<std::uint8_t>(v);
            file[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        // The map is sorted by code, so its first and last keys are the range of the font.
        word(UFONT_FIRST_CHAR, glyphs.begin()->first);
        word(UFONT_LAST_CHAR, glyphs.rbegin()->first);
        word(UFONT_BASELINE, BASELINE);
        word(UFONT_UNDERLINE_DISTANCE, 0);
        word(UFONT_MAX_WIDTH, maxWidth ? maxWidth : widest);
        word(UFONT_UNDERLINE_THICKNESS, 1);
        auto longWord = [&](std::size_t at, std::uint32_t v)
        {
            word(at, v & 0xFFFF);
            word(at + 2, v >> 16);
        };
        longWord(UFONT_PAGE_TABLE_OFFSET, tables);
        longWord(UFONT_BITMAP_OFFSET, bitmap);
        word(UFONT_BYTES_PER_ROW, bytesPerRow);
        word(UFONT_ROW_COUNT, ROWS);
        for (const auto &[code, glyph] : glyphs)
            for (int row = 0; row < ROWS; ++row)
                for (std::size_t pixel = 0; pixel < glyph[row].size(); ++pixel)
                    if (glyph[row][pixel] == '#')
                    {
                        // All glyphs share one long strip per row, with the leftmost pixel in the
                        // highest bit. The first pixel of U+4E00 has bit 7, the lowest bit of byte
                        // 0; its second has bit 8, the highest bit of byte 1.
                        const std::uint32_t bit = offsets[code] + static_cast<std::uint32_t>(pixel);
                        file[bitmap + row * bytesPerRow + bit / 8] |=
                            static_cast<std::uint8_t>(0x80 >> (bit % 8));
                    }
        for (std::uint32_t code = 0; code < 0x10000; ++code)
        {
            // Overrides touch only the tables. The pixels were placed with the true offsets, so
            // the bitmap stays intact and just the lookup is damaged.
            const auto changed = offsetOverrides.find(code);
            const std::uint32_t v = changed == offsetOverrides.end() ? offsets[code] : changed->second;
            longWord(tables + code * 4, v);
        }
        return file;
    }
};

FONT_FILE SmallFont()
{
    FONT_FILE font;
    font.glyphs['A'] = {".#.", "#.#", "###", "#.#"};
    font.glyphs['B'] = {"##", "#.", "##", "##"};
    font.glyphs[0x0301] = {"##", "..", "..", ".."}; // combining acute
    font.glyphs[0x4E00] = {".....", ".....", "#####", "....."};
    font.glyphs[0xFFFD] = {"####", "#..#", "#..#", "####"};
    return font;
}

// Counts the DOS file reads while it lives.
int reads = 0;
// Function 0x3F of interrupt 0x21 is the DOS file read. The call is then passed on to the real
// interrupt, so the file is still read as usual.
void CountingDos(platform::REGISTERS &registers)
{
    if (registers.AH() == 0x3F) ++reads;
    platform::Pc().RealInterrupt(0x21, registers);
}
// Create it after the font is loaded, or the reads of the load are counted too. The destructor
// puts the previous handler back, so later tests do not go through the counter.
struct READ_COUNTER
{
    platform::PROTECTED_ROUTINE previous = nullptr;
    READ_COUNTER()
    {
        reads = 0;
        platform::DOSSETPROTVEC(0x21, CountingDos, &previous);
    }
    ~READ_COUNTER() { platform::DOSSETPROTVEC(0x21, previous, nullptr); }
};

struct FONT_FIXTURE : GRAPHICS_FILES_TEST
{
    void TearDown() override
    {
        // Fonts are global, so they are dropped here, before the base class takes down its own
        // set-up.
        UFontReset();
        GRAPHICS_FILES_TEST::TearDown();
    }

    std::u16string Write(const FONT_FILE &font, const char *name = "small.fnt")
    {
        return WriteBytes(font.Bytes(), name);
    }
    // The path is widened one char at a time, which is right only for ASCII paths.
    std::u16string WriteBytes(const std::vector<std::uint8_t> &bytes, const char *name)
    {
        const std::string text = WriteFile(bytes, name);
        return std::u16string(text.begin(), text.end());
    }
    // Loads and selects the font, aligned at its top row, drawn in colour 14.
    std::int16_t LoadSmall(const FONT_FILE &font = SmallFont())
    {
        // Returns 0 if the load fails, and then leaves selection, mode and colours as they were.
        // The file has to stay in place afterwards, because pages are read later.
        const std::int16_t slot = UFontLoad(Write(font).c_str());
        if (slot)
        {
            UFontSelect(slot);
            UFontSetMode(GFX_ALIGN_TOP);
            UFontSetColors(14, GFX_NO_BACKGROUND);
        }
        return slot;
    }
    std::int16_t Draw(std::int16_t x, std::int16_t y, const std::u16string &text)
    {
        return UFontOutText(x, y, text.c_str(), static_cast<std::int16_t>(text.size()));
    }
    std::int16_t Width(const std::u16string &text)
    {
        return UFontTextWidth(text.c_str(), static_cast<std::int16_t>(text.size()));
    }
    // The screen at (x, y) as rows of '#' (not 0) and '.'.
    GLYPH_ROWS Screen(int x, int y, int width, int height = ROWS)
    {
        // Any colour but 0 becomes '#', so text and background bar look alike here; tests that
        // care about the colour ask for PixelValue themselves.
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
};

// [SECTION] Loading and slots

TEST_F(FONT_FIXTURE, LoadsIntoFiveSlotsAndUnloadsOnlyWhatIsNotCurrent)
{
    const std::u16string path = Write(SmallFont());
    for (std::int16_t slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(UFontLoad(path.c_str()), slot);
    // All five slots are taken, so a sixth load is refused with 0.
    EXPECT_EQ(UFontLoad(path.c_str()), 0);

    EXPECT_EQ(UFontSelect(2), 1);
    std::int16_t width = 0, height = 0;
    UFontCellSize(width, height);
    // The cell size is one less than the largest glyph: the widest is 5 pixels, the height 4 rows,
    // giving 4 and 3.
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, ROWS - 1);
    EXPECT_EQ(UFontHasChar('A'), 1);
    EXPECT_EQ(UFontHasChar(0xFFFD), 1);
    EXPECT_EQ(UFontHasChar(0xFFFE), 0);

    EXPECT_EQ(UFontUnload(2), 0); // current
    EXPECT_EQ(Width(u"A"), 3);    // and still usable
    EXPECT_EQ(UFontUnload(0), 0);
    EXPECT_EQ(UFontUnload(6), 0);
    EXPECT_EQ(UFontUnload(3), 1);
    EXPECT_EQ(UFontUnload(3), 0); // now empty
    // The freed slot is used again, not a new number.
    EXPECT_EQ(UFontLoad(path.c_str()), 3);

    EXPECT_EQ(UFontSelect(6), 0);
    EXPECT_EQ(UFontSelect(-1), 0);
    // Selecting 0 leaves no font current, which is what allows slot 2 to be unloaded next.
    EXPECT_EQ(UFontSelect(0), 1);
    EXPECT_EQ(UFontUnload(2), 1);
    EXPECT_EQ(Width(u"A"), 0); // no font current
}

TEST_F(FONT_FIXTURE, LoadFailuresReportTheirErrorAndKeepNothing)
{
    EXPECT_EQ(UFontLoad(u"/no/such/unicode.fnt"), 0);
    EXPECT_EQ(GfxGetError(), GFX_CANNOT_OPEN);

    // A file shorter than the header holds no font.
    std::vector<std::uint8_t> bytes = SmallFont().Bytes();
    // Keeps the file shorter than its header, so the failure is a read error; the case below has a
    // whole header and fails on its contents.
    bytes.resize(40);
    EXPECT_EQ(UFontLoad(WriteBytes(bytes, "short.fnt").c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_READ_ERROR);
    // One whose bitmap ends before the header says it does.
    bytes = SmallFont().Bytes();
    bytes.pop_back();
    EXPECT_EQ(UFontLoad(WriteBytes(bytes, "cut.fnt").c_str()), 0);
    EXPECT_EQ(GfxGetError(), GFX_BAD_FILE_DATA);

    // Memory that runs out part way: every block taken so far is given back.
    static int allocations, frees, failAt;
    // Both kinds of allocation share one counter, and the call numbered failAt returns null. The
    // counters are static so that lambdas without a capture can reach them.
    gfxAllocator.allocate = [](std::uint16_t size) -> void *
    { return ++allocations == failAt ? nullptr : std::malloc(size); };
    gfxAllocator.hugeAllocate = [](std::uint32_t size, std::uint16_t) -> void *
    { return ++allocations == failAt ? nullptr : std::malloc(size); };
    gfxAllocator.free = gfxAllocator.hugeFree = [](void *block)
    {
        ++frees;
        std::free(block);
    };
    const std::u16string path = Write(SmallFont());
    // Tries 1, 38, 75 and so on up to 260. Each must fail, so a load has to make at least 260
    // allocations for this loop to hold; fewer would let the later rounds succeed.
    for (failAt = 1; failAt <= 260; failAt += 37)
    {
        allocations = frees = 0;
        SCOPED_TRACE(failAt);
        EXPECT_EQ(UFontLoad(path.c_str()), 0);
        EXPECT_EQ(GfxGetError(), GFX_NO_MEMORY);
        // The refused call was counted but gave no block, hence the minus one. With failAt 38, 37
        // blocks were handed out and 37 must come back.
        EXPECT_EQ(frees, allocations - 1);
    }
    // Nothing was kept in a slot: all five are free.
    failAt = 0;
    // The counter is raised before it is compared, so it never equals 0 and no allocation is
    // refused now.
    for (std::int16_t slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(UFontLoad(path.c_str()), slot);
}

// [SECTION] Pages

TEST_F(FONT_FIXTURE, APageIsReadOnceOnFirstUse)
{
    ASSERT_EQ(LoadSmall(), 1);
    READ_COUNTER counter;
    EXPECT_EQ(Draw(10, 10, u"A"), 1);
    // Only compared with later values, since one page may take several reads. 'A' and 'B' share
    // page 0, so the next calls must not raise it, while U+4E00 lies on page 0x4E and must, even
    // when it is only measured.
    const int first = reads;
    EXPECT_GT(first, 0);
    EXPECT_EQ(Draw(20, 10, u"BA"), 1);
    EXPECT_EQ(Width(u"AB"), 5);
    EXPECT_EQ(reads, first);
    EXPECT_EQ(Width(u"\u4E00"), 5); // a new page
    EXPECT_GT(reads, first);
}

TEST_F(FONT_FIXTURE, TheWaitPointerShowsOnlyWhileAPageIsRead)
{
    ResetInternationalStartup();
    ResetInputStatics();
    RECORDING_GRAPHIC_SCREEN screen;
    UI_INPUT_MANAGER manager(&screen);
    auto *mouse = new RECORDING_DEVICE(DEV_MOUSE, 1);
    manager.AddDevice(mouse);
    UI_INPUT_MANAGER *savedManager = UI_WINDOW_OBJECT::inputManager;
    UI_WINDOW_OBJECT::inputManager = &manager;
    ASSERT_EQ(LoadSmall(), 1);

    // Returns the pointer changes since the last call and empties the list. Queries are left out
    // because they change no image.
    auto images = [&]
    {
        std::vector<EVENT_TYPE> shown;
        for (const UI_EVENT &message : mouse->messages)
            if (message.eventType != DEV_QUERY) shown.push_back(message.eventType);
        mouse->messages.clear();
        return shown;
    };
    // Discards what set-up and loading sent, so the next call sees only the drawing.
    images();
    EXPECT_EQ(Draw(10, 10, u"AB"), 1);
    EXPECT_EQ(images(), (std::vector<EVENT_TYPE>{POINTER_WAIT, POINTER_ARROW}));
    EXPECT_EQ(Draw(10, 10, u"BA"), 1);
    EXPECT_EQ(images(), std::vector<EVENT_TYPE>{});
    // The manager is a local object, so the static pointer must not keep its address after the
    // test.
    UI_WINDOW_OBJECT::inputManager = savedManager;
}

// [SECTION] Drawing and glyph rules

TEST_F(FONT_FIXTURE, DrawsGlyphsSideBySideAndAdvancesTheTextPosition)
{
    ASSERT_EQ(LoadSmall(), 1);
    EXPECT_EQ(Draw(10, 20, u"AB"), 1);
    EXPECT_EQ(Screen(10, 20, 6), (GLYPH_ROWS{".#.##.", "#.##..", "#####.", "#.###."}));
    EXPECT_EQ(machine.host.PixelValue(11, 20), 14);
    // 'A' advances 3 and 'B' 2, so the position moves from 10 to 15.
    EXPECT_EQ(gfxState.textPosition.deviceX, 15);
    EXPECT_EQ(gfxState.textPosition.deviceY, 20);
    EXPECT_EQ(gfxState.textPosition.worldX, 15);
}

TEST_F(FONT_FIXTURE, GlyphRulesForMissingCodesAndTheEndOfText)
{
    ASSERT_EQ(LoadSmall(), 1);
    struct CASE
    {
        const char *name;
        std::u16string text;
        std::int16_t width;
        GLYPH_ROWS screen; // 8 columns from the start
    };
    const CASE cases[] = {
        {"U+FFFF is skipped", u"\uFFFFB", 2, {"##......", "#.......", "##......", "##......"}},
        {"U+FFFE is skipped",
         std::u16string(u"\uFFFEA"),
         3,
         {".#......", "#.#.....", "###.....", "#.#....."}},
        {"a code without glyph shows U+FFFD", u"ZB", 6, {"######..", "#..##...", "#..###..", "######.."}},
        {"code 0 ends the text",
         std::u16string(u"B\0A", 3),
         2,
         {"##......", "#.......", "##......", "##......"}},
    };
    std::int16_t y = 0;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ten rows apart, so the four-row glyphs of one case never reach the next.
        y = static_cast<std::int16_t>(y + 10);
        EXPECT_EQ(Width(c.text), c.width);
        gfxState.textPosition = GFX_POINT{};
        EXPECT_EQ(Draw(30, y, c.text), 1);
        EXPECT_EQ(Screen(30, y, 8), c.screen);
        EXPECT_EQ(gfxState.textPosition.deviceX, 30 + c.width);
    }
}

TEST_F(FONT_FIXTURE, ACombiningMarkIsDrawnOverTheLetterBeforeIt)
{
    ASSERT_EQ(LoadSmall(), 1);
    EXPECT_EQ(Width(u"A\u0301B"), 5);
    EXPECT_EQ(Draw(10, 10, u"A\u0301B"), 1);
    // The acute's right edge lies at the A's advance.
    EXPECT_EQ(Screen(10, 10, 6), (GLYPH_ROWS{".####.", "#.##..", "#####.", "#.###."}));
    // A mark that opens the text has nothing to go over.
    EXPECT_EQ(Width(u"\u0301A"), 5);
}

TEST_F(FONT_FIXTURE, RightToLeftAndVerticalDirections)
{
    ASSERT_EQ(LoadSmall(), 1);
    GfxTextState()->direction = GFX_RIGHT_TO_LEFT;
    EXPECT_EQ(Width(u"AB"), 5);
    EXPECT_EQ(Draw(20, 10, u"AB"), 1);
    // A left of the point, B left of A.
    EXPECT_EQ(Screen(15, 10, 5), (GLYPH_ROWS{"##.#.", "#.#.#", "#####", "###.#"}));
    EXPECT_EQ(gfxState.textPosition.deviceX, 15);

    GfxTextState()->direction = GFX_TOP_TO_BOTTOM;
    // Downwards each glyph advances by the row count, not by its width: 2 * 4 = 8.
    EXPECT_EQ(Width(u"AB"), 2 * ROWS);
    EXPECT_EQ(Draw(40, 10, u"AB"), 1);
    EXPECT_EQ(Screen(40, 10, 3, 2 * ROWS),
              (GLYPH_ROWS{".#.", "#.#", "###", "#.#", "##.", "#..", "##.", "##."}));
    EXPECT_EQ(gfxState.textPosition.deviceY, 10 + 2 * ROWS);
}

TEST_F(FONT_FIXTURE, AlignmentPutsTheReferenceRowOnTheGivenY)
{
    ASSERT_EQ(LoadSmall(), 1);
    EXPECT_EQ(UFontSetMode(GFX_ALIGN_BASELINE), 1);
    EXPECT_EQ(Draw(10, 20, u"B"), 1);
    EXPECT_EQ(Screen(10, 20 - BASELINE, 2), (GLYPH_ROWS{"##", "#.", "##", "##"}));
    EXPECT_EQ(UFontSetMode(GFX_ALIGN_BOTTOM), 1);
    EXPECT_EQ(Draw(20, 20, u"B"), 1);
    EXPECT_EQ(Screen(20, 20 - (ROWS - 1), 2), (GLYPH_ROWS{"##", "#.", "##", "##"}));

    EXPECT_EQ(UFontSetMode(4), 0);
    EXPECT_EQ(GfxGetError(), GFX_OUT_OF_RANGE);
}

TEST_F(FONT_FIXTURE, JustifiedTextIsCentredAndLeavesThePositionAlone)
{
    ASSERT_EQ(LoadSmall(), 1);
    GfxTextState()->justify = GFX_JUSTIFY_CENTRE;
    EXPECT_EQ(Draw(20, 10, u"AB"), 1);
    // Width 5, halved to 2: the text starts at 18.
    EXPECT_EQ(Screen(18, 10, 5), (GLYPH_ROWS{".#.##", "#.##.", "#####", "#.###"}));
    // Row 12 is the full-width row of 'A', so a start one pixel too far left would show here.
    EXPECT_EQ(machine.host.PixelValue(17, 12), 0);
    EXPECT_EQ(gfxState.textPosition.deviceX, 20);
}

TEST_F(FONT_FIXTURE, BackgroundBarCoversTheText)
{
    ASSERT_EQ(LoadSmall(), 1);
    // GFX_KEEP leaves the text colour at the 14 set by LoadSmall.
    UFontSetColors(GFX_KEEP, 2);
    EXPECT_EQ(Draw(10, 10, u"B"), 1);
    EXPECT_EQ(machine.host.PixelValue(10, 10), 14);
    // A gap in the 'B', where the bar shows through; the next check lies just right of the text.
    EXPECT_EQ(machine.host.PixelValue(11, 11), 2);
    EXPECT_EQ(machine.host.PixelValue(12, 11), 0);
}

// Right to left and bottom to top the text lies before the point, and its bar with it.
TEST_F(FONT_FIXTURE, TheBackgroundBarCoversTheTextInEveryDirection)
{
    ASSERT_EQ(LoadSmall(), 1);
    UFontSetColors(GFX_KEEP, 2);
    struct CASE
    {
        std::int16_t direction;
        int left, top, right, bottom; // the bar of "AB" drawn from (20, 20)
    };
    const CASE cases[] = {
        {GFX_LEFT_TO_RIGHT, 20, 20, 24, 20 + ROWS - 1},
        {GFX_RIGHT_TO_LEFT, 15, 20, 19, 20 + ROWS - 1},
        {GFX_TOP_TO_BOTTOM, 20, 20, 20 + ROWS - 1, 20 + 2 * ROWS - 1},
        {GFX_BOTTOM_TO_TOP, 20, 20 - 2 * ROWS, 20 + ROWS - 1, 19},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.direction);
        // Clears the area to colour 0, or the bar of the previous direction would still be there.
        GfxDrawBox(0, 0, 60, 60, GFX_NO_OUTLINE | GFX_FILL_SOLID | 0);
        GfxTextState()->direction = c.direction;
        EXPECT_EQ(Draw(20, 20, u"AB"), 1);
        GLYPH_ROWS expected;
        for (int y = 0; y <= 40; ++y)
        {
            std::string row;
            for (int x = 0; x <= 40; ++x)
                row += x >= c.left && x <= c.right && y >= c.top && y <= c.bottom ? '#' : '.';
            // Comparing the whole 41 by 41 area also catches pixels drawn outside the bar.
            expected.push_back(row);
        }
        EXPECT_EQ(Screen(0, 0, 41, 41), expected);
    }
}

TEST_F(FONT_FIXTURE, GlyphsKeepToTheClipRectangle)
{
    ASSERT_EQ(LoadSmall(), 1);
    // Both corners are inside: rows 11 and 12 remain, and column 10 is cut. The position still
    // advances by the full width.
    GfxSetClip(11, 11, 100, 12);
    EXPECT_EQ(Draw(10, 10, u"AB"), 1);
    GfxClipToScreen();
    EXPECT_EQ(Screen(10, 10, 6), (GLYPH_ROWS{"......", "..##..", ".####.", "......"}));
    EXPECT_EQ(gfxState.textPosition.deviceX, 15);
}

TEST_F(FONT_FIXTURE, XorColourDrawsAndUndraws)
{
    ASSERT_EQ(LoadSmall(), 1);
    UFontSetColors(GFX_XOR | 15, GFX_NO_BACKGROUND);
    EXPECT_EQ(Draw(10, 10, u"A"), 1);
    EXPECT_EQ(machine.host.PixelValue(11, 10), 15);
    EXPECT_EQ(Draw(10, 10, u"A"), 1);
    EXPECT_EQ(Screen(10, 10, 3), (GLYPH_ROWS{"...", "...", "...", "..."}));
}

TEST_F(FONT_FIXTURE, TurnedCoordinatesAreMeasuredButNotDrawn)
{
    ASSERT_EQ(LoadSmall(), 1);
    gfxState.rotation = 1; // the direction turns with it: left to right becomes bottom to top
    EXPECT_EQ(Width(u"AB"), 2 * ROWS);
    EXPECT_EQ(UFontDrawText(u"AB", 2), 0);
    // The rotation is global state and would turn the text of later tests.
    gfxState.rotation = 0;
}

// [SECTION] Damaged files

TEST_F(FONT_FIXTURE, OffsetsBeyondTheRowsCountAsNoGlyph)
{
    FONT_FILE font = SmallFont();
    // The rows hold only 16 bits. This offset also marks the end of 'A', so the entry damages both
    // letters.
    font.offsetOverrides['B'] = 0x7FFFFFF0; // B's glyph would lie far outside the rows
    ASSERT_EQ(LoadSmall(font), 1);
    EXPECT_EQ(Width(u"B"), 4); // U+FFFD
    EXPECT_EQ(Draw(10, 10, u"B"), 1);
    EXPECT_EQ(Screen(10, 10, 4), (GLYPH_ROWS{"####", "#..#", "#..#", "####"}));
}

TEST_F(FONT_FIXTURE, AGlyphWiderThanTheHeaderSaysIsCutToTheWidest)
{
    FONT_FILE font = SmallFont();
    font.glyphs['W'] = {"##########", "#........#", "#........#", "##########"};
    font.maxWidth = 5;
    ASSERT_EQ(LoadSmall(font), 1);
    // The advance keeps the 10 pixels from the offsets; only the drawing stops at the 5 of the
    // header.
    EXPECT_EQ(Width(u"W"), 10);
    EXPECT_EQ(Draw(10, 10, u"W"), 1);
    EXPECT_EQ(Screen(10, 10, 10), (GLYPH_ROWS{"#####.....", "#.........", "#.........", "#####....."}));
}

// [SECTION] The font file of the build

TEST(UNICODE_FNT, TheBuildsFontCoversTheCharacterSet)
{
    const std::string path = std::string(TORV_TEST_DATA) + "/unicode.fnt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 86u + 256 * 1024);
    // Reads the low 16 bits only, which is enough for the table offset because 86 fits.
    auto word = [&](int at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(word(UFONT_ROW_COUNT), 16);
    EXPECT_EQ(word(UFONT_MAX_WIDTH), 16);
    EXPECT_EQ(word(UFONT_PAGE_TABLE_OFFSET), 86);
    // Header, tables and 16 bitmap rows must fill the file exactly, with nothing after them.
    EXPECT_EQ(bytes.size(), 86u + 256 * 1024 + 16u * word(UFONT_BYTES_PER_ROW));

    GRAPHICS_MACHINE machine;
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    const std::u16string name(path.begin(), path.end());
    const std::int16_t slot = UFontLoad(name.c_str());
    ASSERT_EQ(slot, 1);
    UFontSelect(slot);
    std::int16_t width = 0, height = 0;
    UFontCellSize(width, height);
    EXPECT_EQ(width, 15);
    EXPECT_EQ(height, 15);
    EXPECT_EQ(UFontTextWidth(u"A", 1), 8);
    EXPECT_EQ(UFontTextWidth(u"\u4E00", 1), 16);
    // Eight letters of 8 pixels; the accented ones are single codes as wide as plain ones.
    EXPECT_EQ(UFontTextWidth(u"\u00C5ngstr\u00F6m", 8), 64);
    UFontSetMode(GFX_ALIGN_TOP);
    UFontSetColors(15, GFX_NO_BACKGROUND);
    EXPECT_EQ(UFontOutText(100, 100, u"H", 1), 1);
    int set = 0;
    for (int y = 100; y < 116; ++y)
        for (int x = 100; x < 108; ++x)
            set += machine.host.PixelValue(x, y) != 0;
    // Asks only for a visible glyph among the 128 pixels of the cell, so a changed letter shape
    // does not break the test.
    EXPECT_GT(set, 10);
    // The current font cannot be unloaded, so it is deselected first. This test has no fixture to
    // do the clean-up.
    UFontSelect(0);
    EXPECT_EQ(UFontUnload(slot), 1);
    GfxResetText();
}

} // namespace
