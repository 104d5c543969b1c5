// The PNG writer: the two checksums against their published check values, and written
// pictures read back by a strict reader (signature, chunk CRCs, IHDR, stored blocks and
// their Adler-32, every pixel).
#include "tests/tools/editor_picture/png_reader.hpp"
#include "tools/editor_picture/png_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string &text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(PngChecksums, MatchTheirCheckValues)
{
    const std::vector<std::uint8_t> digits = Bytes("123456789");
    EXPECT_EQ(png::Crc32(digits.data(), digits.size()), 0xCBF43926u);
    EXPECT_EQ(png::Crc32(nullptr, 0), 0u);
    EXPECT_EQ(png::Adler32(digits.data(), digits.size()), 0x091E01DEu);
    EXPECT_EQ(png::Adler32(nullptr, 0), 1u);
    const std::vector<std::uint8_t> word = Bytes("Wikipedia");
    EXPECT_EQ(png::Adler32(word.data(), word.size()), 0x11E60398u);

    // Continued over a split, each gives what it gives in one go.
    EXPECT_EQ(png::Crc32(digits.data() + 4, 5, png::Crc32(digits.data(), 4)), 0xCBF43926u);
    EXPECT_EQ(png::Adler32(digits.data() + 4, 5, png::Adler32(digits.data(), 4)), 0x091E01DEu);
    // Adler-32's sums wrap at 65521: a long run of 0xFF bytes passes the modulus often.
    const std::vector<std::uint8_t> ones(100000, 0xFF);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : ones)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(png::Adler32(ones.data(), ones.size()), b << 16 | a);
}

// Pictures of one pixel, of one stored block, of a size whose data ends exactly at a
// block's end (65535 bytes: 15 rows of a filter byte and 1456 pixels), and of
// several blocks.
TEST(PngFile, WritesPicturesThatReadBackPixelForPixel)
{
    struct CASE
    {
        int width, height;
    };
    static const CASE cases[] = {{1, 1}, {7, 3}, {1456, 15}, {640, 480}};
    for (const CASE &c : cases)
    {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
        PNG_PICTURE picture;
        EXPECT_EQ(ReadPng(png::EncodeRgb(c.width, c.height, pixels), picture), "") << c.width << " x " << c.height;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.pixels, pixels) << c.width << " x " << c.height;
    }
}

TEST(PngFile, WritesTheFileAndLeavesNothingWhenItCannot)
{
    char pattern[] = "/tmp/torv-png-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

    const fs::path path = folder / "picture.png";
    ASSERT_TRUE(png::WriteRgb(path.string(), 2, 2, pixels));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, png::EncodeRgb(2, 2, pixels));

    const fs::path missing = folder / "no such folder" / "picture.png";
    EXPECT_FALSE(png::WriteRgb(missing.string(), 2, 2, pixels));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no file left beside the picture";
    fs::remove_all(folder);
}

} // namespace
