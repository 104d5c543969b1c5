// The image files checked against an independent reader and writer, ImageMagick
// ("convert"): what the writers produce must show the same pixels there, and what it
// writes must read right here. Skipped, saying so, where the tool is missing.
#include "tests/editors/image/image_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

using PIXELS = std::vector<std::uint8_t>;

constexpr std::uint8_t RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x80}, {0x00, 0x80, 0x00}, {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00}, {0x80, 0x00, 0x80}, {0x80, 0x80, 0x00}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};

class IndependentReader : public IMAGE_FILES_TEST
{
protected:
    void SetUp() override
    {
        // The files go to the test's own directory, never the one it runs in.
        IMAGE_FILES_TEST::SetUp();
        if (std::system("command -v convert >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick): the image files "
                            "are not checked against an independent reader";
    }
    std::string Full(const std::string &name) const { return Path(name).string(); }
    // The file's first image as RGBA bytes, as the tool reads it.
    std::string RgbaOf(const std::string &file, const std::string &coder)
    {
        // The tool warns about the OS/2 writer's size field (26, the two headers, where it
        // expects the file's length) and still reads the file: the pixels decide.
        Plant("out.rgba", "");
        const std::string command = "convert '" + coder + ":" + Full(file) + "[0]' -depth 8 'RGBA:" +
                                    Full("out.rgba") + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        return Content("out.rgba");
    }
    static std::string Rgba(const PIXELS &pixels, std::uint8_t transparentAs, bool keepAlpha)
    {
        std::string bytes;
        for (std::uint8_t pixel : pixels)
        {
            const bool clear = pixel == 255;
            const std::uint8_t index = clear ? transparentAs : pixel;
            if (clear && keepAlpha)
                bytes += std::string(4, '\0');
            else
                bytes += std::string{static_cast<char>(RGB[index][0]), static_cast<char>(RGB[index][1]),
                                     static_cast<char>(RGB[index][2]), '\xFF'};
        }
        return bytes;
    }
    // The tool writes the 8 x 3 RGBA bytes as options names ("-type Palette BMP3") into
    // the file; false when it could not.
    bool ToolWrites(const std::string &rgba, const std::string &options, const std::string &file)
    {
        Plant("in.rgba", rgba);
        const std::string command = "convert -size 8x3 -depth 8 'RGBA:" + Full("in.rgba") + "' " + options + ":'" +
                                    Full(file) + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // The transparent pixels' colours do not matter, only that they are transparent.
    static std::string ClearTransparent(std::string rgba)
    {
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        return rgba;
    }
};

// 8 x 3: every colour, a transparent pixel and a width that needs padding in 4-bit rows.
const PIXELS IMAGE = {0,  1,  2,  3,  4,  5,  6,  7, 8, 9, 10, 11, 12, 13, 14, 15,
                      15, 255, 0, 15, 0, 12, 9, 1};

// The image as the tool is given it: the transparent pixel white.
PIXELS Opaque()
{
    PIXELS opaque = IMAGE;
    for (auto &v : opaque)
        if (v == 255) v = 15;
    return opaque;
}

TEST_F(IndependentReader, WhatTheWritersWriteShowsTheSamePixelsThere)
{
    PIXELS blackAndWhite = IMAGE;
    for (auto &v : blackAndWhite)
        if (v != 255) v = v ? 15 : 0;
    struct CASE
    {
        const char *name;
        std::int16_t format;
        std::uint16_t type;
        const char *coder;
        PIXELS expected;
        std::uint8_t transparentAs;
        bool masked;
    };
    const CASE cases[] = {
        {"Windows bitmap", IMAGE_FORMAT_BMP, IMF_BITMAP, "BMP", IMAGE, 15, false},
        {"OS/2 bitmap", IMAGE_FORMAT_OS2, IMF_BITMAP, "BMP", IMAGE, 15, false},
        {"Windows icon", IMAGE_FORMAT_ICO, IMF_ICON, "ICO", IMAGE, 0, true},
        {"Windows cursor", IMAGE_FORMAT_ICO, IMF_MOUSE, "CUR", blackAndWhite, 0, true},
        {"XPM", IMAGE_FORMAT_XPM, IMF_BITMAP, "XPM", IMAGE, 0, false},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        GiveImage(canvas, c.expected, 8, 3, c.type);
        std::int16_t result = -1;
        Export(canvas, c.format, &result);
        ASSERT_EQ(result, 0) << c.name;
        const std::string seen = RgbaOf("out", c.coder);
        ASSERT_FALSE(seen.empty()) << c.name << ": the tool could not read the file";
        EXPECT_EQ(c.masked ? ClearTransparent(seen) : seen, Rgba(c.expected, c.transparentAs, c.masked)) << c.name;
    }
}

TEST_F(IndependentReader, WhatTheToolWritesReadsRightHere)
{
    const PIXELS opaque = Opaque();
    struct CASE
    {
        const char *name;
        const char *options; // how the tool writes the file
        std::int16_t format, fallback;
    };
    const CASE cases[] = {
        {"Windows bitmap, palette", "-type Palette BMP3", IMAGE_FORMAT_BMP, 0},
        {"Windows bitmap, RLE8", "-type Palette -compress RLE BMP3", IMAGE_FORMAT_BMP, 0},
        {"Windows bitmap, V5 header", "-type Palette BMP", IMAGE_FORMAT_BMP, 0},
        {"OS/2 bitmap", "-type Palette BMP2", IMAGE_FORMAT_BMP, IMAGE_FORMAT_OS2},
        {"Windows icon, palette", "-type Palette ICO", IMAGE_FORMAT_ICO, 0},
    };
    for (const CASE &c : cases)
    {
        ASSERT_TRUE(ToolWrites(Rgba(opaque, 15, false), c.options, "made")) << c.name;
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        std::int16_t result = Import(canvas, c.format, Content("made"));
        if (result != 0 && c.fallback) result = Import(canvas, c.fallback, Content("made"));
        ASSERT_EQ(result, 0) << c.name;
        EXPECT_EQ(canvas.width, 8) << c.name;
        EXPECT_EQ(PixelsOf(canvas), opaque) << c.name;
    }
}

// Sides an icon file holds to its limit, and sizes beyond what the readers here take (a
// stored image holds up to 65535 pixels): the tool sees every pixel.
TEST_F(IndependentReader, LargeImagesShowTheSamePixelsThere)
{
    struct CASE
    {
        const char *name;
        std::int16_t format;
        std::uint16_t type;
        const char *coder;
        std::int16_t width, height;
        std::uint8_t transparentAs;
        bool masked;
    };
    const CASE cases[] = {
        {"icon of 256 x 3", IMAGE_FORMAT_ICO, IMF_ICON, "ICO", 256, 3, 0, true},
        {"icon of 3 x 256", IMAGE_FORMAT_ICO, IMF_ICON, "ICO", 3, 256, 0, true},
        {"cursor of 256 x 2", IMAGE_FORMAT_ICO, IMF_MOUSE, "CUR", 256, 2, 0, true},
        {"bitmap of 300 x 200", IMAGE_FORMAT_BMP, IMF_BITMAP, "BMP", 300, 200, 15, false},
        {"XPM of 255 x 257", IMAGE_FORMAT_XPM, IMF_BITMAP, "XPM", 255, 257, 0, false},
    };
    for (const CASE &c : cases)
    {
        PIXELS image(static_cast<std::size_t>(c.width * c.height));
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>((i * 7 + i / c.width) % 16);
        if (c.type == IMF_MOUSE)
            for (auto &v : image)
                v = v & 1 ? 15 : 0;
        image[1] = 255;
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        GiveImage(canvas, image, c.width, c.height, c.type);
        std::int16_t result = -1;
        Export(canvas, c.format, &result);
        ASSERT_EQ(result, 0) << c.name;
        const std::string seen = RgbaOf("out", c.coder);
        ASSERT_EQ(seen.size(), image.size() * 4) << c.name << ": the tool read another size";
        EXPECT_EQ(c.masked ? ClearTransparent(seen) : seen, Rgba(image, c.transparentAs, c.masked)) << c.name;
    }
}

// The colours other programs write into XPM files by name or as "#rrggbb" come in as the
// palette colours nearest to them; "None" is transparent.
TEST_F(IndependentReader, TheToolsXpmColoursComeInAsTheNearestPaletteColours)
{
    // The tool names the colours it knows (red, navy, white) and writes the rest in hex.
    const PIXELS opaque = Opaque();
    ASSERT_TRUE(ToolWrites(Rgba(opaque, 15, false), "XPM", "made.xpm"));
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, Content("made.xpm")), 0);
    EXPECT_EQ(PixelsOf(canvas), opaque);

    // Colours near the palette's, and a transparent pixel.
    std::string nearby;
    for (std::uint8_t v : IMAGE)
    {
        const std::uint8_t index = v == 255 ? 0 : v;
        const auto shade = [](std::uint8_t component) {
            return static_cast<char>(component >= 0x80 ? component - 6 : component + 5);
        };
        nearby += std::string{shade(RGB[index][0]), shade(RGB[index][1]), shade(RGB[index][2]),
                              v == 255 ? '\0' : '\xFF'};
    }
    ASSERT_TRUE(ToolWrites(nearby, "XPM", "near.xpm"));
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_XPM, Content("near.xpm")), 0);
    EXPECT_EQ(PixelsOf(canvas), IMAGE);
}

// The tool writes an icon of two colours with one bit a pixel: it reads with its colours.
// Its default icon is of 32 bits: refused, and what it is is told.
TEST_F(IndependentReader, TheToolsIconOfTwoColoursReadsAndItsDefaultIconIsRefusedAndTold)
{
    PIXELS two = Opaque();
    for (auto &v : two)
        v = v & 1 ? 12 : 9;
    ASSERT_TRUE(ToolWrites(Rgba(two, 15, false), "-type Palette ICO", "two.ico"));
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    ASSERT_EQ(Import(canvas, IMAGE_FORMAT_ICO, Content("two.ico")), 0);
    EXPECT_EQ(PixelsOf(canvas), two);

    ASSERT_TRUE(ToolWrites(Rgba(Opaque(), 15, false), "ICO", "deep.ico"));
    const std::int16_t refused = Import(canvas, IMAGE_FORMAT_ICO, Content("deep.ico"));
    EXPECT_EQ(refused, IMAGE_ERROR_INFO_HEADER);
    EXPECT_EQ(PixelsOf(canvas), two) << "the canvas as it was";
    TRV_DISK_FILE file(Path16("in").c_str(), TRV_DISK_READ);
    std::int16_t bits = -1;
    EXPECT_EQ(TWB_IMAGE_CANVAS::DescribeFile(file, refused, &bits), IMAGE_FILE_ICO_DEPTH);
    EXPECT_EQ(bits, 32);
}

// What the tool writes by default, a bitmap of 24 bits, and its PNG files: the readers
// refuse them and what they are is told.
TEST_F(IndependentReader, TheToolsDefaultBitmapAndPngAreRefusedAndTold)
{
    struct CASE
    {
        const char *name;
        const char *coder;
        IMAGE_FILE_KIND kind;
        std::int16_t bits;
    };
    const CASE cases[] = {
        {"default bitmap", "BMP", IMAGE_FILE_BMP_DEPTH, 24},
        {"bitmap of 24 bits with the old header", "BMP3", IMAGE_FILE_BMP_DEPTH, 24},
        {"PNG", "PNG", IMAGE_FILE_PNG, 0},
    };
    for (const CASE &c : cases)
    {
        ASSERT_TRUE(ToolWrites(Rgba(Opaque(), 15, false), std::string("-type TrueColor ") + c.coder, "made"))
            << c.name;
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
        const std::int16_t windows = Import(canvas, IMAGE_FORMAT_BMP, Content("made"));
        EXPECT_NE(windows, 0) << c.name;
        EXPECT_NE(Import(canvas, IMAGE_FORMAT_OS2, Content("made")), 0) << c.name;
        TRV_DISK_FILE file(Path16("in").c_str(), TRV_DISK_READ);
        std::int16_t bits = -1;
        EXPECT_EQ(TWB_IMAGE_CANVAS::DescribeFile(file, windows, &bits), c.kind) << c.name;
        EXPECT_EQ(bits, c.bits) << c.name;
    }
}

} // namespace
