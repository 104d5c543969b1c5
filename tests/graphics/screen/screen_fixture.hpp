// A virtual PC with a VGA for the graphics display's tests, a small "unicode.fnt" written
// into a scratch directory that is the current directory while the test runs, and the
// helpers that read the picture back.
//
// The test font has 16 rows (baseline 12) and glyphs for ' ' to '~' and U+FFFD: a glyph
// of width w fills its columns 0 to w - 2 in rows 2 to 13 (the space is empty); '.' is 2
// pixels wide, 'i' 4 and every other glyph 8.
#pragma once

#include "foundation/i18n/international.hpp"
#include "foundation/storage/search_path.hpp"
#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_svga.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "graphics/screen/graphic_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/window_object.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_font
{

constexpr int ROWS = 16;
constexpr int BASELINE = 12;
constexpr int FIRST_INK_ROW = 2;
constexpr int LAST_INK_ROW = 13;

inline int GlyphWidth(unsigned code)
{
    if (code == '.') return 2;
    if (code == 'i') return 4;
    if ((code >= 0x20 && code <= 0x7E) || code == 0xFFFD) return 8;
    return 0;
}

inline void Put16(std::vector<std::uint8_t> &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The whole file.
inline std::vector<std::uint8_t> Build()
{
    // Bit offsets: code c at offsets[c], its width offsets[c + 1] - offsets[c].
    std::vector<std::uint32_t> offsets(0x10001);
    std::uint32_t bit = 0;
    for (unsigned code = 0; code <= 0xFFFF; ++code)
    {
        offsets[code] = bit;
        bit += static_cast<std::uint32_t>(GlyphWidth(code));
    }
    offsets[0x10000] = bit;
    const unsigned bytesPerRow = (bit + 7) / 8;
    const std::uint32_t pageTables = UFONT_HEADER_SIZE;
    const std::uint32_t bitmap = pageTables + UFONT_PAGES * UFONT_PAGE_TABLE_SIZE;
    std::vector<std::uint8_t> bytes(bitmap + bytesPerRow * ROWS);
    Put16(bytes, UFONT_FIRST_CHAR, 0x20);
    Put16(bytes, UFONT_LAST_CHAR, 0xFFFD);
    Put16(bytes, UFONT_BASELINE, BASELINE);
    Put16(bytes, UFONT_UNDERLINE_DISTANCE, 2);
    Put16(bytes, UFONT_MAX_WIDTH, 8);
    Put16(bytes, UFONT_UNDERLINE_THICKNESS, 1);
    Put32(bytes, UFONT_PAGE_TABLE_OFFSET, pageTables);
    Put32(bytes, UFONT_BITMAP_OFFSET, bitmap);
    Put16(bytes, UFONT_BYTES_PER_ROW, bytesPerRow);
    Put16(bytes, UFONT_ROW_COUNT, ROWS);
    for (unsigned code = 0; code <= 0xFFFF; ++code)
        Put32(bytes, pageTables + code * 4, offsets[code]);
    for (unsigned code = 0x21; code <= 0xFFFD; ++code)
    {
        const int width = GlyphWidth(code);
        for (int row = FIRST_INK_ROW; row <= LAST_INK_ROW; ++row)
            for (int column = 0; column < width - 1; ++column)
            {
                const std::uint32_t at = offsets[code] + static_cast<std::uint32_t>(column);
                bytes[bitmap + row * bytesPerRow + at / 8] |= static_cast<std::uint8_t>(0x80 >> (at % 8));
            }
    }
    return bytes;
}

inline void Write(const std::filesystem::path &file)
{
    static const std::vector<std::uint8_t> bytes = Build();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace test_font

// Colour sets: {fill, colour attr, mono attr, pattern, fore, back, mono fore, mono back,
// CGA fore, CGA back}.
inline const UI_COLOR_SET whiteOnBlue = {0x20, 0x1F, 0x0F, 1, 15, 1, 1, 0, 3, 1};
inline const UI_COLOR_SET redOnGreen = {0x20, 0x24, 0x0F, 1, 4, 2, 1, 0, 2, 1};
inline const UI_COLOR_SET blackOnGrey = {0x20, 0x70, 0x70, 1, 0, 7, 0, 1, 0, 3};

class GraphicScreenTest : public ::testing::Test
{
protected:
    // Where the test font lies: the current directory, another directory, or none.
    enum FONT_PLACE
    {
        FONT_HERE,
        FONT_ELSEWHERE,
        NO_FONT
    };

    void SetUp() override
    {
        scratch = std::filesystem::temp_directory_path() /
                  ("gscreen_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch / "fonts");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratch);
        // The build's data directory (TORV_PATH) holds a real font: the tests choose.
        for (const char *name : {"TORV_PATH", "PATH"})
        {
            const char *value = std::getenv(name);
            saved.push_back({name, value ? value : "", value != nullptr});
        }
        ::setenv("TORV_PATH", (scratch / "nowhere").c_str(), 1);
        ::setenv("PATH", (scratch / "nowhere").c_str(), 1);
    }
    void TearDown() override
    {
        screen.reset();
        StopMachine();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(scratch);
        for (const SAVED &variable : saved)
            if (variable.set)
                ::setenv(variable.name, variable.value.c_str(), 1);
            else
                ::unsetenv(variable.name);
    }

    // A new machine and a screen on it.
    void Start(std::int16_t mode = 4, FONT_PLACE place = FONT_HERE, bool adapter = true, int codePage = 437)
    {
        StartMachine(adapter, codePage);
        if (place == FONT_HERE) test_font::Write(scratch / "unicode.fnt");
        if (place == FONT_ELSEWHERE) test_font::Write(scratch / "fonts" / "unicode.fnt");
        screen = std::make_unique<UI_GRAPHIC_SCREEN>(mode);
    }
    void StartMachine(bool adapter, int codePage)
    {
        ResetHardwareLayer();
        host = std::make_unique<platform::HEADLESS_HOST>();
        host->SetGraphicsAdapter(adapter);
        if (codePage != 437) host->SetSetting("TORV_CODEPAGE", std::to_string(codePage).c_str());
        platform::StartMachine(*host);
        GfxResetState();
        GfxResetSvga();
        GfxResetAllocator();
        GfxResetText();
        UFontReset();
        running = true;
    }
    void StopMachine()
    {
        if (!running) return;
        UFontReset();
        GfxResetText();
        GfxResetState();
        GfxResetSvga();
        GfxResetAllocator();
        platform::StopMachine();
        host.reset();
        ResetHardwareLayer();
        running = false;
    }

    int Pixel(int x, int y) const { return host->PixelValue(x, y); }
    // The pixel values of a rectangle, row by row.
    std::vector<int> Pixels(int left, int top, int right, int bottom) const
    {
        std::vector<int> values;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                values.push_back(Pixel(x, y));
        return values;
    }
    // A row as text: '.' for the value `blank`, '#' for anything else.
    std::string Row(int y, int x1, int x2, int blank) const
    {
        std::string text;
        for (int x = x1; x <= x2; ++x)
            text += Pixel(x, y) == blank ? '.' : '#';
        return text;
    }
    // The number of pixels of the rectangle that have the value.
    int Count(int left, int top, int right, int bottom, int value) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Pixel(x, y) == value) ++count;
        return count;
    }

    // Fills the whole screen with the palette's background.
    void Clear(const UI_COLOR_SET &palette)
    {
        screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, static_cast<std::int16_t>(screen->columns - 1),
                              static_cast<std::int16_t>(screen->lines - 1), &palette, 0, true, false,
                              nullptr);
    }

    struct SAVED
    {
        const char *name;
        std::string value;
        bool set;
    };
    std::vector<SAVED> saved;
    std::filesystem::path scratch, previous;
    std::unique_ptr<platform::HEADLESS_HOST> host;
    std::unique_ptr<UI_GRAPHIC_SCREEN> screen;
    bool running = false;
};

// The screen started in its standard mode as the display every window object draws on.
class WindowObjectDisplayTest : public GraphicScreenTest
{
protected:
    void SetUp() override
    {
        GraphicScreenTest::SetUp();
        Start();
        UI_WINDOW_OBJECT::display = screen.get();
    }
    void TearDown() override
    {
        UI_WINDOW_OBJECT::display = nullptr;
        GraphicScreenTest::TearDown();
    }
    // Puts a window on the screen as the desktop does and draws it.
    static void Show(UI_WINDOW_OBJECT &window)
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
    }
};
