// The graphics library's readers of files, fed mutations of what it wrote itself, from
// fixed seeds: image files (PCX and the library's own run-length files) drawn, loaded and
// typed in sixteen and 256 colours, and 8-bit font files loaded and drawn with. They must
// draw or fail with an error, never crash or read outside what they were given. Run
// under the sanitizers by `./build.sh test --sanitize`; the inputs that once failed are
// kept in gfx_files_regressions/ and replayed first (see tests/fuzz_inputs.hpp).
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_image.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "tests/fuzz_inputs.hpp"
#include "tests/graphics/lib/graphics_files_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using fuzz::BYTES;

struct GFX_FILES_FUZZ : GRAPHICS_FILES_TEST
{
    void Paint(int x, int y, int width, int height)
    {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                GfxRasterPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y + j),
                               static_cast<std::int16_t>((i * 7 + j * 3 + (i / 5)) % gfxState.colors));
        GfxPlanarEnd();
    }

    // A saved file of a painted rectangle in the mode, and the same rows in the library's
    // own run-length file.
    void ImageSeeds(std::uint16_t mode, std::vector<BYTES> &seeds)
    {
        ASSERT_EQ(GfxSetMode(mode), 1);
        Paint(3, 2, 37, 11);
        const std::string path = Path("seed.pcx");
        ASSERT_EQ(GfxSaveImageFile(3, 2, 39, 12, path.c_str(), GFX_KEEP_PALETTE), 1);
        const BYTES pcx = fuzz::ReadFile(path);
        seeds.push_back(pcx);
        seeds.push_back(OwnFile(pcx));
    }

    // The PCX file's rows decoded and coded again in the library's own code, behind the
    // same header with the own maker and the data size at 112.
    static BYTES OwnFile(const BYTES &pcx)
    {
        const std::uint32_t rowSize = static_cast<std::uint32_t>(pcx[65]) * (pcx[66] | pcx[67] << 8);
        const int rows = (pcx[10] | pcx[11] << 8) - (pcx[6] | pcx[7] << 8) + 1;
        const bool trailer = pcx.size() > 128 + 769 && pcx[pcx.size() - 769] == 12;
        const std::uint32_t end = static_cast<std::uint32_t>(pcx.size()) - (trailer ? 769 : 0);
        BYTES own(pcx.begin(), pcx.begin() + GFX_IMAGE_HEADER);
        std::vector<std::uint8_t> row(rowSize), coded(2 * rowSize + 2);
        std::uint32_t used = GFX_IMAGE_HEADER;
        for (int r = 0; r < rows; ++r)
        {
            used += GfxDecodeRow(GFX_ROWS_PCX, pcx.data() + used, end - used, row.data(), rowSize);
            const std::uint32_t n = GfxEncodeRow(GFX_ROWS_OWN, row.data(), rowSize, coded.data());
            own.insert(own.end(), coded.begin(), coded.begin() + n);
        }
        const auto size = static_cast<std::uint32_t>(own.size() - GFX_IMAGE_HEADER);
        own[0] = GFX_OWN_MAKER;
        own[2] = GFX_ROWS_OWN;
        for (int i = 0; i < 4; ++i)
            own[static_cast<std::size_t>(112 + i)] = static_cast<std::uint8_t>(size >> (8 * i));
        if (trailer)
        {
            own[115] |= 0x80;
            own.insert(own.end(), pcx.end() - 769, pcx.end());
        }
        return own;
    }

    // The bytes as an image file: typed, drawn, drawn read whole, loaded and drawn again,
    // in sixteen and 256 colours.
    void ExerciseImage(const BYTES &bytes)
    {
        const std::string path = Path("input.pcx");
        fuzz::WriteFile(path, bytes);
        for (const std::uint16_t mode : {GFX_CLASS_VGA, GFX_CLASS_256})
        {
            GfxSetMode(mode);
            std::uint8_t header[GFX_IMAGE_HEADER];
            GfxImageFileType(path.c_str(), header);
            GfxDrawImageFile(10, 10, path.c_str(), 'P');
            GfxDrawImageFile(-5, 150, path.c_str(), static_cast<std::int16_t>((GFX_LOAD_FILE >> 1) | 'M'));
            GFX_IMAGE image;
            if (!GfxOpenImageFile(path.c_str(), image, header)) continue;
            if (GfxPutImage(0, 0, &image, static_cast<std::int16_t>(0x8000 | 'P')) == 1)
            {
                image.targetWidth = 50;
                image.targetHeight = 7;
                GfxPutImage(100, 20, &image, 'X');
            }
            GfxFreeImage(&image);
        }
    }

    // A font of codes 'a' to 'z' in three rows, each glyph a little wider than the last.
    static BYTES FontSeed()
    {
        constexpr int rows = 3, first = 'a', last = 'z';
        std::vector<std::uint16_t> offsets;
        std::uint32_t bits = 0;
        for (int code = first; code <= last + 1; ++code)
        {
            offsets.push_back(static_cast<std::uint16_t>(bits));
            bits += static_cast<std::uint32_t>(1 + code % 4);
        }
        const std::uint32_t bytesPerRow = (bits + 7) / 8;
        const std::uint32_t table = 84;
        const std::uint32_t bitmap = table + static_cast<std::uint32_t>(offsets.size()) * 2;
        BYTES file(bitmap + bytesPerRow * rows);
        auto word = [&](std::size_t at, std::uint32_t v)
        {
            file[at] = static_cast<std::uint8_t>(v);
            file[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        word(36, first);
        word(38, last);
        word(42, 2);
        word(52, 4);
        word(60, 1);
        word(72, table);
        word(76, bitmap);
        word(80, bytesPerRow);
        word(82, rows);
        for (std::size_t i = 0; i < offsets.size(); ++i)
            word(table + i * 2, offsets[i]);
        for (std::uint32_t i = bitmap; i < file.size(); ++i)
            file[i] = static_cast<std::uint8_t>(i * 37);
        return file;
    }

    // The bytes as an 8-bit font: loaded, measured and drawn with every setting that
    // takes it down another path, then unloaded.
    void ExerciseFont(const BYTES &bytes)
    {
        const std::string path = Path("input.fon");
        fuzz::WriteFile(path, bytes);
        for (const int heights : {0, 1})
        {
            GfxSetComputeHeights(static_cast<std::uint16_t>(heights));
            const std::int16_t slot = GfxLoadFont(path.c_str());
            if (!slot) continue;
            GfxSelectFont(slot);
            static const char TEXT[] = "abcxyz\x01\xFF{a";
            GfxTextWidth(slot, TEXT, static_cast<std::int16_t>(sizeof TEXT - 1));
            for (std::int16_t alignment = 0; alignment < 4; ++alignment)
            {
                GfxSetTextMode(slot, alignment);
                GfxSetTextColors(slot, 14, static_cast<std::int16_t>(alignment % 2 ? 1 : 0x8000));
                GfxOutText(20, static_cast<std::int16_t>(20 + 10 * alignment), TEXT,
                           static_cast<std::int16_t>(sizeof TEXT - 1));
            }
            GfxUnloadFont(slot);
        }
        GfxSetComputeHeights(0);
    }
};

TEST_F(GFX_FILES_FUZZ, InputsThatOnceFailedDrawOrFail)
{
    for (const auto &path : fuzz::Regressions("graphics/lib/gfx_files_regressions", ".pcx"))
    {
        SCOPED_TRACE(path.filename().string());
        ExerciseImage(fuzz::ReadFile(path));
    }
    for (const auto &path : fuzz::Regressions("graphics/lib/gfx_files_regressions", ".fon"))
    {
        SCOPED_TRACE(path.filename().string());
        ExerciseFont(fuzz::ReadFile(path));
    }
}

TEST_F(GFX_FILES_FUZZ, MutatedImageFilesDrawOrFailButNeverCrash)
{
    std::vector<BYTES> seeds;
    ImageSeeds(GFX_CLASS_VGA, seeds);
    ImageSeeds(GFX_CLASS_256, seeds);
    ImageSeeds(GFX_CLASS_CGA, seeds);
    for (const BYTES &seed : seeds)
        ExerciseImage(seed);
    fuzz::MUTATOR mutator(fuzz::Seed(107));
    for (int i = 0; i < fuzz::Rounds(150); ++i)
    {
        const BYTES &seed = seeds[mutator.Below(static_cast<std::uint32_t>(seeds.size()))];
        const BYTES bytes = mutator.Mutate(seed, GFX_IMAGE_HEADER);
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        ExerciseImage(bytes);
    }
}

TEST_F(GFX_FILES_FUZZ, MutatedFontFilesLoadOrFailButNeverCrash)
{
    const BYTES seed = FontSeed();
    ExerciseFont(seed);
    fuzz::MUTATOR mutator(fuzz::Seed(108));
    for (int i = 0; i < fuzz::Rounds(400); ++i)
    {
        const BYTES bytes = mutator.Mutate(seed, 84 + 60);
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        ExerciseFont(bytes);
    }
}

} // namespace
