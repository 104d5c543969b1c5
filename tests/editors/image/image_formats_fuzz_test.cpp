// Image files and stored images mutated from what the library's own writers wrote, from
// fixed seeds: every reader (OS/2 and Windows bitmaps, icons and pointers, XPM, the native
// record) and the stored image of a resource file must read them or fail with an error,
// never crash or read outside what they were given. Run under the sanitizers by
// `./build.sh test --sanitize`; the inputs that once failed are kept in
// image_formats_regressions/ and replayed first (see tests/fuzz_inputs.hpp).
#include "controls/stored_image.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/editors/image/image_files.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/fuzz_inputs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using fuzz::BYTES;

constexpr std::int16_t FORMATS[] = {IMAGE_FORMAT_OS2, IMAGE_FORMAT_BMP, IMAGE_FORMAT_ICO, IMAGE_FORMAT_XPM,
                                    IMAGE_FORMAT_NATIVE};
constexpr std::uint16_t TYPES[] = {IMF_BITMAP, IMF_ICON, IMF_MOUSE};

class ImageFormatsFuzz : public IMAGE_FILES_TEST
{
protected:
    // The files every writer makes of a few images of every type: sizes that need row
    // padding, every colour and transparent pixels.
    std::vector<BYTES> Seeds()
    {
        std::vector<BYTES> seeds;
        const std::int16_t sizes[][2] = {{6, 3}, {17, 9}, {32, 32}, {1, 1}};
        for (const auto &size : sizes)
            for (const std::uint16_t type : TYPES)
                for (const std::int16_t format : FORMATS)
                {
                    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size[0] * size[1]));
                    for (std::size_t i = 0; i < pixels.size(); ++i)
                        pixels[i] = i % 11 == 5 ? IMAGE_TRANSPARENT : static_cast<std::uint8_t>(i * 7 % 16);
                    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
                    GiveImage(canvas, pixels, size[0], size[1], type);
                    canvas.SetImage(nullptr, -1, -1, 1, 1);
                    const std::string bytes = Export(canvas, format);
                    seeds.emplace_back(bytes.begin(), bytes.end());
                }
        return seeds;
    }

    // Every reader on the bytes, for every type of image: an answer, and when it read an
    // image, one the canvas can hold.
    void Exercise(const BYTES &bytes)
    {
        const std::string text(bytes.begin(), bytes.end());
        for (const std::int16_t format : FORMATS)
        {
            TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
            canvas.SetImageType(TYPES[bytes.size() % 3]);
            const std::int16_t answer = Import(canvas, format, text);
            if (answer != 0 || !canvas.pixels) continue;
            // The native record may hold an empty image; no reader gives a negative size.
            EXPECT_GE(canvas.width, 0) << format;
            EXPECT_GE(canvas.height, 0) << format;
            // Every pixel can be read: the sanitizer build sees a short buffer.
            unsigned sum = 0;
            for (const std::uint8_t pixel : PixelsOf(canvas))
                sum += pixel;
            (void)sum;
        }
    }
};

TEST_F(ImageFormatsFuzz, InputsThatOnceFailedReadOrFail)
{
    for (const auto &path : fuzz::Regressions("editors/image/image_formats_regressions", ".bin"))
    {
        SCOPED_TRACE(path.filename().string());
        Exercise(fuzz::ReadFile(path));
    }
}

TEST_F(ImageFormatsFuzz, MutatedFilesReadOrFailButNeverCrash)
{
    const std::vector<BYTES> seeds = Seeds();
    fuzz::MUTATOR mutator(fuzz::Seed(20261219));
    for (int i = 0; i < fuzz::Rounds(250); ++i)
    {
        const BYTES &seed = seeds[mutator.Below(static_cast<std::uint32_t>(seeds.size()))];
        const BYTES bytes = mutator.Mutate(seed, 64);
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        Exercise(bytes);
    }
}

// The stored image of a resource file, its record mutated inside a sound storage.
TEST_F(ImageFormatsFuzz, MutatedStoredImagesReadOrFail)
{
    BYTES seed;
    {
        OPEN_STORAGE memory(u"images", TRV_OPEN_MEMORY);
        const std::uint8_t pixels[5 * 3] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255, 15};
        ASSERT_TRUE(TRV_STORED_IMAGE::Write(&memory, u"~UI_BITMAP", u"PICTURE", 4000, 5, 3, pixels));
        TRV_STORED_OBJECT_VIEW object(&memory, u"~UI_BITMAP~PICTURE");
        ASSERT_EQ(object.error, 0);
        seed.resize(object.ObjectStats()->size);
        object.ReadBytes(seed.data(), 1, static_cast<int>(seed.size()));
    }
    fuzz::MUTATOR mutator(fuzz::Seed(4000));
    for (int i = 0; i < fuzz::Rounds(300); ++i)
    {
        const BYTES bytes = mutator.Mutate(seed, 8);
        fuzz::SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        OPEN_STORAGE memory(u"images", TRV_OPEN_MEMORY);
        ASSERT_EQ(memory.MakeDirectory(u"~UI_BITMAP"), 0);
        {
            TRV_STORED_OBJECT object(&memory, u"~UI_BITMAP~PICTURE", 4000, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            if (!bytes.empty()) object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        }
        TRV_STORED_IMAGE image;
        if (!image.Read(&memory, u"~UI_BITMAP", u"PICTURE"))
        {
            EXPECT_EQ(image.pixels, nullptr);
            continue;
        }
        ASSERT_NE(image.pixels, nullptr);
        const std::int32_t count = TRV_STORED_IMAGE::PixelCount(image.width, image.height);
        ASSERT_GT(count, 0);
        EXPECT_LE(static_cast<std::size_t>(count) + 4, bytes.size());
        unsigned sum = 0;
        for (std::int32_t p = 0; p < count; ++p)
            sum += image.pixels[p];
        (void)sum;
    }
}

} // namespace
