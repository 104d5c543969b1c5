/*
 * Checks the library's images from the row codes up to whole files and image libraries. Most tests
 * paint a pattern, take or save it, draw it somewhere else and compare the pixels as the emulated
 * machine shows them, so a fault on either side of the round trip appears. Errors are read through
 * GfxGetError or, where module and reason both matter, through a call-back. Tests that replace the
 * allocator put it back themselves, because the fixture's tear-down only removes the temporary
 * directory.
 */
#include "graphics/lib/gfx_image.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_rows.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

struct MODE_CASE
{
    const char *name;
    std::uint16_t request;
};
// The round trip runs once for each entry, so a new screen layout is covered by adding its request
// here.
const MODE_CASE modeCases[] = {
    {"planar, sixteen colours", GFX_CLASS_VGA},   {"256 colours", GFX_CLASS_256},
    {"CGA two colours", GFX_CLASS_CGA},           {"CGA four colours", GFX_BIOS_MODE + 4},
    {"rows in quarters", GFX_CLASS_MODE_8},
};

struct IMAGE_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;
    std::filesystem::path directory;

    void SetUp() override
    {
        ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "torv-image-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::string Path(const char *name) { return (directory / name).string(); }

    // Reads the value from the emulated machine and not through the library, so a drawing fault
    // cannot be hidden by a matching fault in reading.
    int Pixel(int x, int y) { return machine.host.PixelValue(x, y); }
    void Clear() { GfxDrawBox(0, 0, gfxState.maxX, gfxState.maxY, GFX_NO_OUTLINE | GFX_FILL_SOLID | 0); }
    // A picture of every colour value the mode has, in rows and columns that do not fall
    // on byte boundaries.
    void Paint(int x, int y, int width, int height)
    {
        // The modulus keeps values inside the mode: with sixteen colours the pixel at i = 5, j = 1
        // is (35 + 3 + 1) % 16 = 7. The i / 5 term makes the steps along a row uneven.
        const int colours = gfxState.colors;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                GfxRasterPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y + j),
                               static_cast<std::int16_t>((i * 7 + j * 3 + (i / 5)) % colours));
        GfxPlanarEnd();
    }
    // Lists the values row by row, so two blocks compare equal only if they were read with the
    // same width and height.
    std::vector<int> Block(int x, int y, int width, int height)
    {
        std::vector<int> values;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                values.push_back(Pixel(x + i, y + j));
        return values;
    }
};

// [SECTION] Row codes

TEST(IMAGE_ROWS, EveryCodeGivesItsRowsBack)
{
    // The rows aim at the limits of the codes: 200 equal bytes exceed the 63 that one PCX run can
    // count, 9000 exceed a 13-bit count, and bytes from 0xC0 up look like PCX run marks and need
    // escaping.
    std::vector<std::vector<std::uint8_t>> rows = {
        {1, 2, 3, 4, 5},
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 7, 7, 7, 7, 0xC5, 0xC5, 0xC0, 1},
        std::vector<std::uint8_t>(200, 0xC7),
        std::vector<std::uint8_t>(9000, 0x00),
        {9},
        {0xFE, 0xFE},
    };
    std::vector<std::uint8_t> mixed;
    for (int i = 0; i < 600; ++i)
        mixed.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0xD0 : i / 40));
    rows.push_back(mixed);
    for (const std::int16_t format : {GFX_ROWS_PLAIN, GFX_ROWS_PCX, GFX_ROWS_OWN})
        for (const auto &row : rows)
        {
            SCOPED_TRACE(std::to_string(format) + ": " + std::to_string(row.size()) + " bytes");
            // In the PCX code a lone byte of 192 or above takes two bytes, so a row can double in
            // size; the encoder is given no limit and relies on the caller for this room.
            std::vector<std::uint8_t> encoded(2 * row.size() + 4);
            const std::uint32_t n = GfxEncodeRow(format, row.data(), static_cast<std::uint32_t>(row.size()), encoded.data());
            std::vector<std::uint8_t> decoded(row.size());
            // The decoder returns the coded bytes it used, not the row's length. A caller adds
            // that to its position to find the next row, and 0 means failure.
            EXPECT_EQ(GfxDecodeRow(format, encoded.data(), n, decoded.data(), static_cast<std::uint32_t>(row.size())), n);
            EXPECT_EQ(decoded, row);
            // Data cut short gives no row.
            if (n > 1)
            {
                EXPECT_EQ(GfxDecodeRow(format, encoded.data(), n - 1, decoded.data(), static_cast<std::uint32_t>(row.size())), 0u);
            }
        }
    // The PCX code counts a repeated byte and a byte of 192 or above.
    const std::uint8_t row[] = {5, 5, 5, 0xC1, 2};
    std::uint8_t out[16];
    // Three fives become 0xC3, 5; the single 0xC1 needs a run of one, 0xC1, 0xC1; the 2 stands for
    // itself.
    ASSERT_EQ(GfxEncodeRow(GFX_ROWS_PCX, row, 5, out), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 5), (std::vector<std::uint8_t>{0xC3, 5, 0xC1, 0xC1, 2}));
    // The own code: a run of zeros, a long run with a 13-bit count, literals; count 0 is
    // the rest of the row.
    const std::uint8_t own[] = {0x03, 0xA0 | 0x20 | 0x00, 40, 9, 0xC2, 1, 2, 0x40};
    std::vector<std::uint8_t> decoded(50);
    // Traced: 0x03 gives three zeros (0-2), the long run gives 40 nines (3-42), 0xC2 copies 1 and
    // 2 (43-44), and 0x40 fills the remaining five bytes with 0xFF (45-49), which makes 50.
    EXPECT_EQ(GfxDecodeRow(GFX_ROWS_OWN, own, sizeof own, decoded.data(), 50), sizeof own);
    EXPECT_EQ(decoded[0], 0);
    EXPECT_EQ(decoded[3], 9);
    EXPECT_EQ(decoded[42], 9);
    EXPECT_EQ(decoded[43], 1);
    EXPECT_EQ(decoded[44], 2);
    EXPECT_EQ(decoded[45], 0xFF);
    EXPECT_EQ(decoded[49], 0xFF);
}

// [SECTION] Memory images

TEST_F(IMAGE_FIXTURE, ImagesRoundTripInEveryLayoutAndFormat)
{
    for (const MODE_CASE &m : modeCases)
        for (const std::uint16_t format : {0, 1, 2, 7})
        {
            SCOPED_TRACE(std::string(m.name) + ", format " + std::to_string(format));
            ASSERT_EQ(GfxSetMode(m.request), 1);
            GfxSetImageOptions(format);
            Paint(13, 7, 37, 11);
            const std::vector<int> original = Block(13, 7, 37, 11);
            // The corners are inclusive: columns 13 to 49 are 37 pixels and rows 7 to 17 are 11.
            GFX_IMAGE *image = GfxGetImage(13, 7, 49, 17);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width, 37);
            EXPECT_EQ(image->height, 11);
            EXPECT_EQ(image->rowsDone, 11);
            Clear();
            EXPECT_EQ(GfxPutImage(61, 30, image, 'P'), 1);
            EXPECT_EQ(Block(61, 30, 37, 11), original);
            // Nothing beside it changed.
            EXPECT_EQ(Pixel(60, 30), 0);
            // 61 + 37 = 98 is the first column to the right and 30 + 11 = 41 the first row below.
            // Since 37 is no multiple of 8, the last byte of a planar row holds pixels that must
            // not be touched.
            EXPECT_EQ(Pixel(98, 30), 0);
            EXPECT_EQ(Pixel(61, 41), 0);
            EXPECT_EQ(GfxFreeImage(image), 1);
            ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
        }
}

TEST_F(IMAGE_FIXTURE, RasterOperationsCombineImageAndScreen)
{
    struct CASE
    {
        // X, x and R all give the exclusive or: 5 ^ 12 = 9. M leaves the screen where the image is
        // 0 and otherwise replaces it, so 3 over 5 gives 3, not a mixture.
        std::int16_t letter;
        int screen, image, result;
    };
    const CASE cases[] = {
        {'P', 5, 9, 9}, {'A', 5, 12, 4}, {'O', 5, 10, 15}, {'X', 5, 12, 9}, {'x', 5, 12, 9},
        {'R', 5, 12, 9}, {'M', 5, 0, 5},  {'M', 5, 3, 3},   {'m', 5, 3, 3},
    };
    for (const std::uint16_t mode : {GFX_CLASS_VGA, GFX_CLASS_256})
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(std::to_string(mode) + " " + static_cast<char>(c.letter) + " " + std::to_string(c.screen) +
                         " with " + std::to_string(c.image));
            ASSERT_EQ(GfxSetMode(mode), 1);
            // The fill colour travels in the low bits of the style word, which is why it is simply
            // or-ed in.
            GfxDrawBox(0, 0, 20, 5, static_cast<std::uint16_t>(GFX_FILL_SOLID | c.image));
            GFX_IMAGE *image = GfxGetImage(0, 0, 20, 5);
            ASSERT_NE(image, nullptr);
            // The box is larger than the 21 by 6 image drawn at 105, 102, so columns 104 and 126
            // still show the screen colour on both sides of it.
            GfxDrawBox(100, 100, 140, 110, static_cast<std::uint16_t>(GFX_FILL_SOLID | c.screen));
            EXPECT_EQ(GfxPutImage(105, 102, image, c.letter), 1);
            EXPECT_EQ(Pixel(105, 102), c.result);
            EXPECT_EQ(Pixel(125, 107), c.result);
            EXPECT_EQ(Pixel(104, 102), c.screen);
            EXPECT_EQ(Pixel(126, 102), c.screen);
            GfxFreeImage(image);
        }
}

TEST_F(IMAGE_FIXTURE, ImagesOfTheScreenAndTheirEdges)
{
    // Taken partly outside the clip: only the visible part.
    GfxSetClip(10, 10, 100, 100);
    // The clip starts at 10, 10, so of columns 0-49 and rows 0-29 there remain 10-49 and 10-29, or
    // 40 by 20. The image records the clipped corner, not the one asked for.
    GFX_IMAGE *clipped = GfxGetImage(0, 0, 49, 29);
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->x, 10);
    EXPECT_EQ(clipped->width, 40);
    EXPECT_EQ(clipped->height, 20);
    GfxFreeImage(clipped);
    // Without this the 400-pixel image below would be cut to the old clip as well.
    GfxClipToScreen();
    // A uniform rectangle takes a few bytes a row, not the whole row.
    GfxDrawBox(0, 0, 399, 99, GFX_FILL_SOLID | 6);
    GFX_IMAGE *uniform = GfxGetImage(0, 0, 399, 99);
    ASSERT_NE(uniform, nullptr);
    // At most 8 bytes for each row of each of the four planes, 3200 in all, where plain rows need
    // 50 bytes each and 20000 in all.
    EXPECT_LT(uniform->dataSize, 100u * 4 * 8);
    EXPECT_EQ(GfxImageSize(0, 0, 399, 99, GFX_ROWS_PLAIN), 100u * 4 * 50);
    // 5 is not a row format the library accepts, so the size is 0 and the reason is left in the
    // error.
    EXPECT_EQ(GfxImageSize(0, 0, 399, 99, 5), 0u);
    EXPECT_EQ(GfxGetError(), GFX_IMAGE_SLOT);
    // Drawn at x = 3: the three pixels left of it in its first byte stay.
    GfxDrawBox(0, 200, 30, 210, GFX_FILL_SOLID | 2);
    // Starting at 3, the 400 columns end at 402 and the 100 rows from 200 end at 299, so both
    // edges fall inside a byte.
    EXPECT_EQ(GfxPutImage(3, 200, uniform, 'P'), 1);
    EXPECT_EQ(Pixel(2, 200), 2);
    EXPECT_EQ(Pixel(3, 200), 6);
    EXPECT_EQ(Pixel(402, 299), 6);
    EXPECT_EQ(Pixel(403, 299), 0);
    GfxFreeImage(uniform);
}

TEST_F(IMAGE_FIXTURE, BadImagesAndLettersDrawNothing)
{
    GfxDrawBox(0, 0, 9, 9, GFX_FILL_SOLID | 4);
    GFX_IMAGE *image = GfxGetImage(0, 0, 9, 9);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GfxPutImage(50, 50, image, 'Q'), 0);
    EXPECT_EQ(GfxGetError(), GFX_OUT_OF_RANGE);
    EXPECT_EQ(Pixel(50, 50), 0);
    // The signature is what marks a structure as an image. With a wrong one, both drawing and
    // freeing refuse it before its other fields are used, so a structure that was never filled in
    // does no harm.
    GFX_IMAGE notAnImage;
    notAnImage.signature = 0;
    EXPECT_EQ(GfxPutImage(50, 50, &notAnImage, 'P'), 0);
    EXPECT_EQ(GfxGetError(), GFX_IMAGE_SLOT);
    EXPECT_EQ(GfxFreeImage(&notAnImage), 0);
    EXPECT_EQ(GfxFreeImage(nullptr), 0);
    EXPECT_EQ(GfxFreeImage(image), 1);
    // Without memory there is no image.
    gfxAllocator.hugeAllocate = [](std::uint32_t, std::uint16_t) -> void * { return nullptr; };
    // Image data comes from the huge allocator, so refusing there is enough to make the call fail.
    EXPECT_EQ(GfxGetImage(0, 0, 9, 9), nullptr);
    EXPECT_EQ(GfxGetError(), GFX_NO_MEMORY);
    GfxResetAllocator();
}

TEST_F(IMAGE_FIXTURE, TwoColourImagesScaleAndTakeTheirDrawColour)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_CGA), 1);
    GfxRasterPixel(0, 0, 1);
    GfxRasterPixel(2, 1, 1);
    // Four by two pixels with two of them set, (0, 0) and (2, 1). The mode changes after this, so
    // the image must be drawn from its own description and not from the current screen's.
    GFX_IMAGE *image = GfxGetImage(0, 0, 3, 1);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    // A two-colour image carries only set and clear bits; the colour of the set ones is chosen
    // when it is drawn.
    image->drawColor = 12;
    image->targetWidth = 8;
    image->targetHeight = 4;
    GfxDrawBox(0, 0, 20, 20, GFX_FILL_SOLID | 3);
    EXPECT_EQ(GfxPutImage(5, 5, image, 'M'), 1); // clear bits are transparent
    // Both directions are doubled, so the pixel at (2, 1) covers columns 4-5 and rows 2-3, and
    // every clear bit leaves the box's 3 showing.
    const int expected[4][8] = {{12, 12, 3, 3, 3, 3, 3, 3}, {12, 12, 3, 3, 3, 3, 3, 3},
                                {3, 3, 3, 3, 12, 12, 3, 3}, {3, 3, 3, 3, 12, 12, 3, 3}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(5 + x, 5 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(Pixel(13, 5), 3);
    GfxFreeImage(image);
}

TEST_F(IMAGE_FIXTURE, TheKeyColourIsTransparentIn256Colours)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    Paint(0, 0, 16, 4);
    GFX_IMAGE *image = GfxGetImage(0, 0, 15, 3);
    ASSERT_NE(image, nullptr);
    // The pixel at (1, 0) was painted 7. With a key colour set, 7 is the transparent value and 0
    // is not: the corner at (0, 0) holds 0 and must be drawn over the 77.
    image->keyColor = static_cast<std::int16_t>(Pixel(1, 0));
    GfxDrawBox(100, 100, 130, 110, GFX_FILL_SOLID | 77);
    GfxPutImage(100, 100, image, 'M');
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Pixel(100 + x, 100 + y), Pixel(x, y) == image->keyColor ? 77 : Pixel(x, y));
    GfxFreeImage(image);
}

// [SECTION] Image files

TEST_F(IMAGE_FIXTURE, SavedFilesDrawBackTheScreen)
{
    for (const std::uint16_t mode : {GFX_CLASS_VGA, GFX_CLASS_256, GFX_CLASS_CGA})
    {
        SCOPED_TRACE(mode);
        ASSERT_EQ(GfxSetMode(mode), 1);
        Paint(5, 3, 29, 9);
        const std::vector<int> original = Block(5, 3, 29, 9);
        const std::string path = Path("picture.pcx");
        ASSERT_EQ(GfxSaveImageFile(5, 3, 33, 11, path.c_str(), GFX_KEEP_PALETTE), 1);
        std::uint8_t header[GFX_IMAGE_HEADER];
        // The type is 2 for the 256-colour file and 1 for the others, the two-colour one included.
        EXPECT_EQ(GfxImageFileType(path.c_str(), header), mode == GFX_CLASS_256 ? 2 : 1);
        EXPECT_EQ(header[0], GFX_PCX_MAKER);
        // Bytes 8 and 9 hold the last column, low byte first. The file counts from 0, so it says
        // 29 - 1 = 28 and not the screen column 33.
        EXPECT_EQ(header[8] | header[9] << 8, 28);
        Clear();
        EXPECT_EQ(GfxDrawImageFile(40, 20, path.c_str(), 'P'), 1);
        EXPECT_EQ(Block(40, 20, 29, 9), original);
        // Loaded into memory, then drawn from there.
        GFX_IMAGE image;
        ASSERT_NE(GfxOpenImageFile(path.c_str(), image, nullptr), 0);
        // Bit 15 asks for the file to be loaded into memory. Afterwards the image no longer
        // depends on the file, and the caller has to free it.
        EXPECT_EQ(GfxPutImage(0, 0, &image, static_cast<std::int16_t>(0x8000 | 'P')), 1);
        EXPECT_EQ(image.storage, GFX_IN_MEMORY);
        EXPECT_EQ(Pixel(100, 60), 0);
        EXPECT_EQ(GfxPutImage(100, 60, &image, 'P'), 1);
        EXPECT_EQ(Block(100, 60, 29, 9), original);
        EXPECT_EQ(GfxFreeImage(&image), 1);
        // The first call leaves the structure marked as no longer an image, so freeing twice is
        // refused instead of releasing the block again.
        EXPECT_EQ(GfxFreeImage(&image), 0);
    }
}

TEST_F(IMAGE_FIXTURE, FileErrorsAreReported)
{
    const std::string missing = Path("missing.pcx");
    EXPECT_EQ(GfxImageFileType(missing.c_str(), nullptr), 0);
    EXPECT_EQ(GfxGetError(), GFX_CANNOT_OPEN);
    EXPECT_EQ(GfxDrawImageFile(0, 0, missing.c_str(), 'P'), 0);
    const std::string text = Path("text.pcx");
    {
        std::FILE *f = std::fopen(text.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The file is there and opens, but its bytes are no image header, so the error is one of
        // reading and not of opening.
        std::vector<char> bytes(200, 'a');
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    GFX_IMAGE image;
    EXPECT_EQ(GfxOpenImageFile(text.c_str(), image, nullptr), 0);
    EXPECT_EQ(GfxGetError(), GFX_READ_ERROR);
    // Neither of the two directories exists, so the file cannot be created and the save fails
    // before writing a row.
    const std::string nowhere = (directory / "no" / "such" / "dir.pcx").string();
    EXPECT_EQ(GfxSaveImageFile(0, 0, 9, 9, nowhere.c_str(), 0), 0);
    EXPECT_EQ(GfxGetError(), GFX_CANNOT_OPEN);
}

// [SECTION] Large files and the image library

std::vector<std::uint8_t> FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the low byte first, so 0xCABC becomes 0xBC, 0xCA. The vector must already reach to at +
// size, because nothing here makes it grow.
void PutLittle(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The module and reason of the last error, through the library's call-back.
struct ERROR_LOG
{
    // The call-back is a plain function with no object to refer to, which is why the last error is
    // static and shared. It joins module and reason in one word: 0xB70D is module 0xB7 with reason
    // 0x0D.
    ERROR_LOG() { GfxSetErrorCallback(&Take); }
    ~ERROR_LOG() { GfxSetErrorCallback(nullptr); }
    static void Take(std::uint8_t module, std::uint8_t reason) { last = static_cast<std::uint16_t>(module << 8 | reason); }
    static inline std::uint16_t last = 0;
};

// An allocator that refuses blocks of more than 4 KiB, as a machine short of memory.
void *SmallOnly(std::uint32_t size, std::uint16_t flag)
{
    // Passes small requests to the default allocator, so that buffers of up to 4096 bytes still
    // work.
    return size > 4096 ? nullptr : GfxDefaultAllocator().hugeAllocate(size, flag);
}

// File images are drawn through a buffer, their rows read in chunks: one far larger than
// the memory there is draws; option 0x1000 reads it whole first, and then needs the memory.
TEST_F(IMAGE_FIXTURE, AFileImageIsDrawnInChunksAndOption1000ReadsItWholeFirst)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    Paint(0, 0, 200, 120);
    const std::vector<int> original = Block(0, 0, 200, 120);
    const std::string path = Path("large.pcx");
    ASSERT_EQ(GfxSaveImageFile(0, 0, 199, 119, path.c_str(), GFX_KEEP_PALETTE), 1);
    // The 24000 pixels alone would fall just short of 24576; the header and the second byte that
    // PCX spends on values of 192 and above take the file past it.
    ASSERT_GT(FileBytes(path).size(), 3u * 8192) << "rows cross several chunks";
    // Whole: option 0x1000 is bit 11 of the operation word's bits 7-14.
    const auto whole = static_cast<std::int16_t>((GFX_LOAD_FILE >> 1) | 'P');

    Clear();
    EXPECT_EQ(GfxDrawImageFile(10, 70, path.c_str(), whole), 1);
    EXPECT_EQ(Block(10, 70, 200, 120), original);

    ERROR_LOG errors;
    // Set only now, because the whole read above needs a block larger than this allocator grants.
    gfxAllocator.hugeAllocate = &SmallOnly;
    Clear();
    EXPECT_EQ(GfxDrawImageFile(10, 70, path.c_str(), 'P'), 1);
    EXPECT_EQ(Block(10, 70, 200, 120), original);
    // Cleared so that the code checked below can only come from the next draw.
    ERROR_LOG::last = 0;
    Clear();
    EXPECT_EQ(GfxDrawImageFile(10, 70, path.c_str(), whole), 0);
    EXPECT_EQ(ERROR_LOG::last, GFX_MODULE_PUT_IMAGE << 8 | GFX_NO_MEMORY);
    EXPECT_EQ(Pixel(10, 70), 0);
    GfxResetAllocator();
}

// A library file holding two saved images: the library's header, its two entries, then
// the images whole. The application opens it and fills a slot; kind-512 images name it.
TEST_F(IMAGE_FIXTURE, LibraryImagesAreDrawnFromTheirSlotsFile)
{
    ERROR_LOG errors;
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<std::vector<int>> pictures;
    for (int i = 0; i < 2; ++i)
    {
        Clear();
        // The two pictures differ in width, 21 and 25, and are painted at different places, so
        // drawing the wrong entry cannot pass.
        Paint(i, 2 * i, 21 + 4 * i, 7);
        pictures.push_back(Block(i, 2 * i, 21 + 4 * i, 7));
        const std::string image = Path(i ? "b.pcx" : "a.pcx");
        ASSERT_EQ(GfxSaveImageFile(static_cast<std::int16_t>(i), static_cast<std::int16_t>(2 * i),
                                   static_cast<std::int16_t>(i + 20 + 4 * i), static_cast<std::int16_t>(2 * i + 6),
                                   image.c_str(), 0),
                  1);
        images.push_back(FileBytes(image));
    }
    // 12 bytes of header and two entries of 8, so the first image starts at 28.
    std::vector<std::uint8_t> library(12 + 2 * 8);
    PutLittle(library, 0, 0x0100, 2);
    PutLittle(library, 2, 0xCABC, 2);
    PutLittle(library, 4, 2, 4);  // two entries
    PutLittle(library, 10, 2, 2); // room for two
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        // An entry is the image's offset and then its size, four bytes each. The offset is the
        // library's length at this moment, so it must be stored before the image is appended.
        PutLittle(library, 12 + 8 * i, static_cast<std::uint32_t>(library.size()), 4);
        PutLittle(library, 16 + 8 * i, static_cast<std::uint32_t>(images[i].size()), 4);
        library.insert(library.end(), images[i].begin(), images[i].end());
    }
    const std::string path = Path("images.lib");
    WriteBytes(path, library);
    // Opened for writing too, because the changed header goes back through this same handle at the
    // end.
    const std::uint16_t file = GfxFileOpen(path.c_str(), 0x3D02);
    ASSERT_NE(file, 0);

    GFX_IMAGE_SLOT_RECORD *record = nullptr;
    const std::int16_t slot = GfxImageSlot(record);
    ASSERT_EQ(slot, 1);
    ASSERT_NE(record, nullptr);
    // The slot's record mirrors the file's header: value is the entry count at byte 4 and first
    // the room at byte 10. The test fills it by hand, and the file stays the test's own to close.
    record->value = 2;
    record->first = 2;
    record->file = file;
    GFX_IMAGE_SLOT_RECORD *next = nullptr;
    EXPECT_EQ(GfxImageSlot(next), 2) << "the first slot is taken";

    for (std::int16_t entry = 0; entry < 2; ++entry)
    {
        SCOPED_TRACE(entry);
        GFX_IMAGE image;
        ASSERT_EQ(GfxLibraryImage(image, entry, slot, GFX_KEEP), 1);
        EXPECT_EQ(image.kind, GFX_IMAGE_LIBRARY);
        Clear();
        EXPECT_EQ(GfxPutImage(100, 50, &image, 'P'), 1);
        EXPECT_EQ(Block(100, 50, 21 + 4 * entry, 7), pictures[static_cast<std::size_t>(entry)]);
        // Loaded into memory, then drawn from there.
        ASSERT_EQ(GfxPutImage(0, 0, &image, static_cast<std::int16_t>(0x8000 | 'P')), 1);
        EXPECT_EQ(image.storage, GFX_IN_MEMORY);
        Clear();
        EXPECT_EQ(GfxPutImage(120, 80, &image, 'P'), 1);
        EXPECT_EQ(Block(120, 80, 21 + 4 * entry, 7), pictures[static_cast<std::size_t>(entry)]);
        EXPECT_EQ(GfxFreeImage(&image), 1);
    }

    // No such entry, a free slot, a slot not in 1-8.
    GFX_IMAGE missing;
    // Naming an entry does not look it up, so this succeeds even for one past the end. The error
    // comes only when the image is drawn.
    ASSERT_EQ(GfxLibraryImage(missing, 2, slot, GFX_KEEP), 1);
    EXPECT_EQ(GfxPutImage(0, 0, &missing, 'P'), 0);
    EXPECT_EQ(ERROR_LOG::last, 0xB70D);
    ASSERT_EQ(GfxLibraryImage(missing, 0, 3, GFX_KEEP), 1);
    ERROR_LOG::last = 0;
    EXPECT_EQ(GfxPutImage(0, 0, &missing, 'P'), 0);
    EXPECT_EQ(ERROR_LOG::last, 0xB70D);
    // 0 and 9 lie just outside the slots 1-8. Here the number itself is refused at once, by
    // another module (0xAF) than the one that reports a missing entry (0xB7).
    for (std::int16_t bad : {0, 9})
    {
        ERROR_LOG::last = 0;
        EXPECT_EQ(GfxLibraryImage(missing, 0, bad, GFX_KEEP), 0);
        EXPECT_EQ(ERROR_LOG::last, 0xAF0D);
        GFX_IMAGE_SLOT_RECORD copy;
        ERROR_LOG::last = 0;
        EXPECT_EQ(GfxReadImageSlot(bad, copy), 0);
        EXPECT_EQ(ERROR_LOG::last, 0xAF0D);
        ERROR_LOG::last = 0;
        EXPECT_EQ(GfxClearImageSlot(bad), 0);
        EXPECT_EQ(ERROR_LOG::last, 0xAF0D);
    }

    // The header is written back when the slot says it changed.
    record->value = 0x00030001;
    record->second = 7;
    EXPECT_EQ(GfxWriteImageLibraryHeader(slot), 1);
    EXPECT_EQ(FileBytes(path)[4], 2) << "not marked changed: not written";
    // Changing the record is not enough: the write does nothing but report success until this flag
    // is set, and clears it once the header is out.
    record->flags |= GFX_SLOT_HEADER_CHANGED;
    EXPECT_EQ(GfxWriteImageLibraryHeader(slot), 1);
    EXPECT_FALSE(record->flags & GFX_SLOT_HEADER_CHANGED);
    GFX_IMAGE_SLOT_RECORD copy;
    ASSERT_EQ(GfxReadImageSlot(slot, copy), 1);
    EXPECT_EQ(copy.value, 0x00030001u);
    // Closed before the file is read back through a separate stream, so that what was written is
    // complete on disk.
    GfxFileClose(file);
    const std::vector<std::uint8_t> written = FileBytes(path);
    // The first four bytes are kept. Then follow value, 0x00030001 with its low byte first, second
    // with 7, and first, still 2.
    const std::vector<std::uint8_t> expected = {0x00, 0x01, 0xBC, 0xCA, 0x01, 0x00, 0x03, 0x00, 7, 0, 2, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 12), expected);
    EXPECT_EQ(GfxClearImageSlot(slot), 1);
    EXPECT_EQ(GfxImageSlot(next), 1) << "free again";
}

} // namespace
