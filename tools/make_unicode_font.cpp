// Writes "unicode.fnt", the Unicode bitmap font of the graphics display, from a unifont
// .hex file:
//
//   make_unicode_font unifont.hex output.fnt
//
// The glyphs are the .hex file's own, 16 rows high and 8 or 16 pixels wide. All glyphs
// lie side by side in every bitmap row, and a row holds at most 65535 bytes (its length is
// a 16-bit field), which is too little for all of them; so the file takes:
//   - every glyph of the 16-bit range except the surrogates (no characters of their own),
//     the ideographs (CJK extension A, unified and compatibility ideographs), the Hangul
//     syllables and the Yi syllables;
//   - then, of those ideographs and syllables, the ones that the double-byte DOS code
//     pages encode, Japanese (CP932) first, then Korean (EUC-KR), simplified Chinese
//     (GB2312) and traditional Chinese (BIG5), in code order within each, as long as the
//     row has room.
// Codes without a glyph get width 0 (the display shows U+FFFD for them). The layout is the
// one graphics/font/unicode_font.hpp describes: the header, the 256 page offset tables,
// then the bitmap rows. The file holds no time stamp; it is written beside the output and
// moved over it only when its bytes differ.
//
// Sections: reading the font; choosing the glyphs; laying out the file; writing it.

#include "graphics/font/unicode_font.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iconv.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace
{

constexpr int ROWS = 16;
constexpr int BASELINE = 14; // rows above the baseline, as unifont draws its letters
constexpr int UNDERLINE_DISTANCE = 1;
constexpr int UNDERLINE_THICKNESS = 1;
constexpr std::uint32_t CODES = 0x10000;

struct GLYPH
{
    int width = 0;                      // 8 or 16
    std::vector<std::uint16_t> rowBits; // ROWS rows, the pixels in the top bits
};

// [SECTION] Reading the font
// Lines "XXXX:" followed by 32 hex digits (8 pixels wide) or 64 (16 wide). Codes above
// the 16-bit range, and lines of any other shape, are passed over.
bool ReadFont(const char *path, std::map<std::uint32_t, GLYPH> &glyphs)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 6) continue;
        std::string digits = line.substr(colon + 1);
        while (!digits.empty() && (digits.back() == '\r' || digits.back() == ' '))
            digits.pop_back();
        if (digits.size() != 32 && digits.size() != 64) continue;
        if (digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) continue;
        const std::string codeText = line.substr(0, colon);
        if (codeText.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) continue;
        const std::uint32_t code = static_cast<std::uint32_t>(std::stoul(codeText, nullptr, 16));
        if (code >= CODES) continue;
        GLYPH glyph;
        const std::size_t perRow = digits.size() / ROWS;
        glyph.width = static_cast<int>(perRow * 4);
        for (int row = 0; row < ROWS; ++row)
        {
            auto bits =
                static_cast<std::uint16_t>(std::stoul(digits.substr(row * perRow, perRow), nullptr, 16));
            if (glyph.width == 8) bits = static_cast<std::uint16_t>(bits << 8);
            glyph.rowBits.push_back(bits);
        }
        glyphs[code] = glyph;
    }
    return !glyphs.empty();
}

// [SECTION] Choosing the glyphs

constexpr std::uint32_t ROW_BITS = 0xFFFF * 8;

struct RANGE
{
    std::uint32_t first, last;
};
// Taken only as far as the code pages below encode them.
const RANGE bulkRanges[] = {
    {0x3400, 0x4DBF}, // CJK unified ideographs extension A
    {0x4E00, 0x9FFF}, // CJK unified ideographs
    {0xA000, 0xA4CF}, // Yi syllables and radicals
    {0xAC00, 0xD7A3}, // Hangul syllables
    {0xF900, 0xFAFF}, // CJK compatibility ideographs
};
const RANGE surrogates = {0xD800, 0xDFFF};
const char *const doubleByteCodePages[] = {"CP932", "EUC-KR", "GB2312", "BIG5"};

bool InRange(std::uint32_t code, const RANGE &range)
{
    return code >= range.first && code <= range.last;
}

bool Bulk(std::uint32_t code)
{
    for (const RANGE &range : bulkRanges)
        if (InRange(code, range)) return true;
    return false;
}

// Whether the code page encodes the character.
bool Encodes(iconv_t converter, std::uint32_t code)
{
    char in[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
    char out[8];
    char *from = in, *to = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return iconv(converter, &from, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
           outLeft < sizeof out;
}

// Drops the glyphs that the file does not take (see the head of this file).
bool Choose(std::map<std::uint32_t, GLYPH> &glyphs)
{
    std::map<std::uint32_t, GLYPH> chosen;
    std::uint32_t bits = 0;
    for (const auto &[code, glyph] : glyphs)
        if (!Bulk(code) && !InRange(code, surrogates) && code != CODES - 1)
        {
            chosen[code] = glyph;
            bits += static_cast<std::uint32_t>(glyph.width);
        }
    for (const char *codePage : doubleByteCodePages)
    {
        iconv_t converter = iconv_open(codePage, "UTF-16LE");
        if (converter == reinterpret_cast<iconv_t>(-1))
        {
            std::fprintf(stderr, "make_unicode_font: no converter for %s\n", codePage);
            return false;
        }
        for (const auto &[code, glyph] : glyphs)
        {
            if (!Bulk(code) || chosen.count(code) || !Encodes(converter, code)) continue;
            if (bits + static_cast<std::uint32_t>(glyph.width) > ROW_BITS) break;
            chosen[code] = glyph;
            bits += static_cast<std::uint32_t>(glyph.width);
        }
        iconv_close(converter);
    }
    glyphs.swap(chosen);
    return bits <= ROW_BITS;
}

// [SECTION] Laying out the file

void PutWord(std::vector<std::uint8_t> &file, std::size_t at, std::uint32_t value)
{
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLong(std::vector<std::uint8_t> &file, std::size_t at, std::uint32_t value)
{
    PutWord(file, at, value & 0xFFFF);
    PutWord(file, at + 2, value >> 16);
}

std::vector<std::uint8_t> LayOut(const std::map<std::uint32_t, GLYPH> &glyphs)
{
    // Bit offsets of every code in code order; codes without a glyph take no bits. The
    // last code's glyph ends where entry 255 of the last table says, so it has none.
    std::vector<std::uint32_t> offsets(CODES);
    std::uint32_t bits = 0;
    int maxWidth = 0;
    for (std::uint32_t code = 0; code < CODES; ++code)
    {
        offsets[code] = bits;
        const auto found = glyphs.find(code);
        if (found == glyphs.end() || code == CODES - 1) continue;
        bits += static_cast<std::uint32_t>(found->second.width);
        maxWidth = std::max(maxWidth, found->second.width);
    }
    const std::uint32_t bytesPerRow = (bits + 7) / 8;
    const std::uint32_t pageTables = UFONT_HEADER_SIZE;
    const std::uint32_t bitmap = pageTables + UFONT_PAGES * UFONT_PAGE_TABLE_SIZE;

    std::vector<std::uint8_t> file(bitmap + bytesPerRow * ROWS, 0);
    PutWord(file, UFONT_FIRST_CHAR, glyphs.begin()->first);
    PutWord(file, UFONT_LAST_CHAR, glyphs.rbegin()->first);
    PutWord(file, UFONT_BASELINE, BASELINE);
    PutWord(file, UFONT_UNDERLINE_DISTANCE, UNDERLINE_DISTANCE);
    PutWord(file, UFONT_MAX_WIDTH, static_cast<std::uint32_t>(maxWidth));
    PutWord(file, UFONT_UNDERLINE_THICKNESS, UNDERLINE_THICKNESS);
    PutLong(file, UFONT_PAGE_TABLE_OFFSET, pageTables);
    PutLong(file, UFONT_BITMAP_OFFSET, bitmap);
    PutWord(file, UFONT_BYTES_PER_ROW, bytesPerRow);
    PutWord(file, UFONT_ROW_COUNT, ROWS);
    for (std::uint32_t code = 0; code < CODES; ++code)
        PutLong(file, pageTables + code * 4, offsets[code]);
    for (const auto &[code, glyph] : glyphs)
    {
        if (code == CODES - 1) continue;
        for (int row = 0; row < ROWS; ++row)
            for (int pixel = 0; pixel < glyph.width; ++pixel)
            {
                if (!(glyph.rowBits[row] & (0x8000 >> pixel))) continue;
                const std::uint32_t bit = offsets[code] + static_cast<std::uint32_t>(pixel);
                file[bitmap + row * bytesPerRow + bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            }
    }
    return file;
}

// [SECTION] Writing it
bool WriteIfChanged(const std::string &output, const std::vector<std::uint8_t> &bytes)
{
    {
        std::ifstream old(output, std::ios::binary);
        if (old)
        {
            const std::vector<std::uint8_t> present((std::istreambuf_iterator<char>(old)),
                                                    std::istreambuf_iterator<char>());
            if (present == bytes) return true;
        }
    }
    const std::string temporary = output + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_unicode_font unifont.hex output.fnt\n");
        return 1;
    }
    std::map<std::uint32_t, GLYPH> glyphs;
    if (!ReadFont(argv[1], glyphs))
    {
        std::fprintf(stderr, "make_unicode_font: cannot read a font from %s\n", argv[1]);
        return 1;
    }
    if (!glyphs.count(0xFFFD))
    {
        std::fprintf(stderr, "make_unicode_font: %s has no glyph for U+FFFD\n", argv[1]);
        return 1;
    }
    if (!Choose(glyphs))
    {
        std::fprintf(stderr, "make_unicode_font: the glyphs do not fit into the bitmap rows\n");
        return 1;
    }
    if (!WriteIfChanged(argv[2], LayOut(glyphs)))
    {
        std::fprintf(stderr, "make_unicode_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
