// "unicode.fnt" as the build writes it, mutated from fixed seeds in its header, its page
// tables and its rows: loading it, loading its pages and drawing text of many pages with
// it must work or fail with an error, never crash or read outside what the file holds.
// Run under the sanitizers by `./build.sh test --sanitize`; the inputs that once failed
// are kept in unicode_font_regressions/ and replayed first (see tests/fuzz_inputs.hpp).
#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "tests/fuzz_inputs.hpp"
#include "tests/graphics/lib/graphics_files_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using fuzz::BYTES;

struct UNICODE_FONT_FUZZ : GRAPHICS_FILES_TEST
{
    void TearDown() override
    {
        UFontReset();
        GRAPHICS_FILES_TEST::TearDown();
    }

    // The bytes as the font: loaded, asked for characters of many pages and drawn with in
    // every alignment, then unloaded. Whether it loaded.
    bool Exercise(const BYTES &bytes)
    {
        const std::string path = (directory / "input.fnt").string();
        fuzz::WriteFile(path, bytes);
        const std::u16string name(path.begin(), path.end());
        const std::int16_t slot = UFontLoad(name.c_str());
        if (!slot) return false;
        UFontSelect(slot);
        static const std::u16string TEXT = u"Az\u00E9\u0301\u0416\u05D0\u4E00\uAC00\u20AC\uFFFD\uFFFF\u0000x";
        std::int16_t width = 0, height = 0;
        UFontCellSize(width, height);
        for (const TRV_ICHAR code : TEXT)
            UFontHasChar(code);
        UFontTextWidth(TEXT.c_str(), static_cast<std::int16_t>(TEXT.size()));
        for (std::int16_t alignment = 0; alignment < 4; ++alignment)
        {
            UFontSetMode(alignment);
            UFontSetColors(14, static_cast<std::uint16_t>(alignment % 2 ? 1 : GFX_NO_BACKGROUND));
            UFontOutText(5, static_cast<std::int16_t>(40 * alignment + 20), TEXT.c_str(),
                         static_cast<std::int16_t>(TEXT.size()));
        }
        UFontSelect(0);
        UFontReset();
        return true;
    }
};

TEST_F(UNICODE_FONT_FUZZ, InputsThatOnceFailedLoadOrFail)
{
    for (const auto &path : fuzz::Regressions("graphics/font/unicode_font_regressions", ".fnt"))
    {
        SCOPED_TRACE(path.filename().string());
        Exercise(fuzz::ReadFile(path));
    }
}

TEST_F(UNICODE_FONT_FUZZ, MutatedFontsLoadOrFailButNeverCrash)
{
    const BYTES seed = fuzz::ReadFile(std::filesystem::path(TORV_TEST_DATA) / "unicode.fnt");
    ASSERT_GT(seed.size(), static_cast<std::size_t>(UFONT_HEADER_SIZE + UFONT_PAGES * UFONT_PAGE_TABLE_SIZE))
        << "the build writes unicode.fnt into " << TORV_TEST_DATA;
    ASSERT_TRUE(Exercise(seed));
    int loaded = 0;
    fuzz::MUTATOR mutator(fuzz::Seed(7102));
    for (int i = 0; i < fuzz::Rounds(60); ++i)
    {
        // Half of them in the header, the rest in the page tables, the rows or anywhere.
        const std::uint32_t focus =
            i % 2 ? UFONT_HEADER_SIZE : static_cast<std::uint32_t>(UFONT_HEADER_SIZE + UFONT_PAGES * UFONT_PAGE_TABLE_SIZE);
        BYTES bytes = mutator.Mutate(seed, focus);
        // And the table entries of the characters drawn: where their rows are.
        static const char16_t DRAWN[] = u"Az\u00E9\u0416\u4E00\uAC00\uFFFD";
        for (int k = 0; k < 2; ++k)
        {
            const char16_t code = DRAWN[mutator.Below(7)];
            const std::size_t entry = UFONT_HEADER_SIZE + (code >> 8) * UFONT_PAGE_TABLE_SIZE + (code & 0xFF) * 4u;
            if (entry + 4 <= bytes.size()) bytes[entry + mutator.Below(4)] = static_cast<std::uint8_t>(mutator.Below(256));
        }
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        if (Exercise(bytes)) ++loaded;
    }
    EXPECT_GT(loaded, 0) << "the mutations leave fonts that load";
}

} // namespace
