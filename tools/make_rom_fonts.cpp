// Writes the C++ source of the video ROM's fonts (platform/bios/rom_fonts.hpp) from a
// unifont .hex file:
//
//   make_rom_fonts unifont.hex output.cpp
//
// The glyph of each byte of code page 437 (the display glyphs for its control bytes) is
// unifont's 8 x 16 one. The 8 x 14 font drops two rows that lose nothing (blank rows at
// the top or bottom, else a row equal to its neighbour), so that lines that run through
// the cell still meet; the 8 x 8 font folds each pair of rows into one. The output is
// written beside the target and moved over it only when its bytes differ.
//
// Sections: reading the font; the code page; the derived sizes; writing the source.

#include "platform/dos/code_page.hpp"
#include "platform/dos/display_glyphs.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using GLYPH = std::array<std::uint8_t, 16>;

// [SECTION] Reading the font
// Lines "XXXX:" followed by 32 hex digits (8 pixels wide) or 64 (16 wide, folded to 8 by
// OR-ing each pair of columns).
bool ReadFont(const char *path, std::map<char32_t, GLYPH> &glyphs)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string digits = line.substr(colon + 1);
        if (digits.size() != 32 && digits.size() != 64) continue;
        const auto code = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        const std::size_t perRow = digits.size() / 16;
        GLYPH glyph{};
        for (int row = 0; row < 16; ++row)
        {
            const unsigned bits = static_cast<unsigned>(std::stoul(digits.substr(row * perRow, perRow), nullptr, 16));
            if (perRow == 2)
                glyph[row] = static_cast<std::uint8_t>(bits);
            else
            {
                std::uint8_t folded = 0;
                for (int pixel = 0; pixel < 8; ++pixel)
                    if (bits & (3u << (14 - 2 * pixel))) folded |= static_cast<std::uint8_t>(0x80 >> pixel);
                glyph[row] = folded;
            }
        }
        glyphs[code] = glyph;
    }
    return !glyphs.empty();
}

// [SECTION] The code page
bool CodePageCharacter(int byte, char32_t &character)
{
    if (byte < 0x20)
        character = platform::CONTROL_GLYPHS[byte];
    else if (byte == 0x7F)
        character = platform::DELETE_GLYPH;
    else
    {
        std::string utf8;
        if (!platform::FromCodePage(std::string(1, static_cast<char>(byte)), 437, utf8)) return false;
        std::size_t position = 0;
        if (!platform::NextUtf8(utf8, position, character)) return false;
    }
    return true;
}

// [SECTION] The derived sizes
bool Blank(std::uint8_t row)
{
    return row == 0;
}

std::vector<std::uint8_t> Fourteen(const GLYPH &glyph)
{
    std::vector<std::uint8_t> rows(glyph.begin(), glyph.end());
    for (int dropped = 0; dropped < 2; ++dropped)
    {
        const int last = static_cast<int>(rows.size()) - 1;
        int drop = -1;
        if (Blank(rows[0]))
            drop = 0;
        else if (Blank(rows[last]))
            drop = last;
        else
            for (int i = 1; i <= last && drop < 0; ++i)
                if (rows[i] == rows[i - 1]) drop = i;
        if (drop < 0)
        {
            rows[1] = static_cast<std::uint8_t>(rows[0] | rows[1]);
            drop = 0;
        }
        rows.erase(rows.begin() + drop);
    }
    return rows;
}

// Row j of the 8 x 8 glyph covers the rows 2j - 1 and 2j of the 16-row one (and the last
// also row 15), which keeps the baseline of the letters on a row of its own.
std::vector<std::uint8_t> Eight(const GLYPH &glyph)
{
    std::vector<std::uint8_t> rows(8, 0);
    for (int row = 0; row < 16; ++row)
        rows[std::min(7, (row + 1) / 2)] |= glyph[row];
    return rows;
}

// [SECTION] Writing the source
void WriteTable(std::ostringstream &out, const char *name, int height, const std::vector<std::uint8_t> &bytes)
{
    out << "const std::uint8_t " << name << "[256 * " << height << "] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % static_cast<std::size_t>(height) == 0) out << "    ";
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out << hex;
        out << ((i + 1) % static_cast<std::size_t>(height) == 0 ? "\n" : " ");
    }
    out << "};\n";
}

bool WriteIfChanged(const std::string &path, const std::string &content)
{
    {
        std::ifstream old(path, std::ios::binary);
        if (old && std::string(std::istreambuf_iterator<char>(old), {}) == content) return true;
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << content)) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_rom_fonts unifont.hex output.cpp\n");
        return 2;
    }
    std::map<char32_t, GLYPH> glyphs;
    if (!ReadFont(argv[1], glyphs))
    {
        std::fprintf(stderr, "make_rom_fonts: cannot read the font %s\n", argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> eight, fourteen, sixteen;
    for (int byte = 0; byte < 256; ++byte)
    {
        char32_t character = 0;
        GLYPH glyph{};
        if (!CodePageCharacter(byte, character))
        {
            std::fprintf(stderr, "make_rom_fonts: code page 437 has no character for byte %02X\n", byte);
            return 1;
        }
        // A blank cell for the characters the font lacks and for the blanks (00h, FFh).
        const auto found = glyphs.find(character);
        if (found != glyphs.end() && character != 0x20 && character != 0xA0) glyph = found->second;
        const std::vector<std::uint8_t> e = Eight(glyph), f = Fourteen(glyph);
        eight.insert(eight.end(), e.begin(), e.end());
        fourteen.insert(fourteen.end(), f.begin(), f.end());
        sixteen.insert(sixteen.end(), glyph.begin(), glyph.end());
    }
    std::ostringstream out;
    out << "// Generated by tools/make_rom_fonts from unifont: do not edit.\n"
           "#include \"platform/bios/rom_fonts.hpp\"\n\nnamespace platform\n{\n\n";
    WriteTable(out, "ROM_FONT_8X8", 8, eight);
    out << "\n";
    WriteTable(out, "ROM_FONT_8X14", 14, fourteen);
    out << "\n";
    WriteTable(out, "ROM_FONT_8X16", 16, sixteen);
    out << "\n} // namespace platform\n";
    if (!WriteIfChanged(argv[2], out.str()))
    {
        std::fprintf(stderr, "make_rom_fonts: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
