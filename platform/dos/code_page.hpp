// DOS code pages on the host: the code pages this DOS can report, conversions between the
// host's UTF-8 and the bytes of a code page, and the lead bytes of the double-byte ones.
//
// Every conversion goes through the C library's iconv, with the one converter that
// DOS_CODE_PAGES names for the code page. The generator of "unicode.dat" reads the same
// converters (tools/code_sets.cpp), so the character maps that the library loads and what
// the hosts type and show are one and the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

struct LEAD_BYTE_RANGE
{
    std::uint8_t first;
    std::uint8_t last;
};

// A code page this DOS can report, and its iconv converter.
struct DOS_CODE_PAGE
{
    int number;
    const char *converter;
    bool doubleByte;
};

// Every code page this DOS can report, in ascending order; which of them the host can
// convert is IsKnownCodePage's answer.
const DOS_CODE_PAGE *DosCodePages(std::size_t &count);

// Whether the code page is one of DOS_CODE_PAGES and the host has its converter.
bool IsKnownCodePage(int codePage);
// The code pages IsKnownCodePage accepts, as a text ("437, 737, ..."), for messages.
std::string KnownCodePages();
// The lead-byte ranges of a double-byte code page (932, 936, 949, 950); none otherwise.
std::vector<LEAD_BYTE_RANGE> LeadByteRanges(int codePage);

// The character (UTF-16) of each byte of a single-byte code page, 0 for a byte that has
// none. False (and `characters` all 0) for a double-byte or unknown code page.
bool CodePageCharacters(int codePage, char16_t characters[256]);

// The characters the program's character map gives the bytes of a single-byte code page,
// once it has read them from its data file (a space for a byte the map leaves unmapped,
// its tables' default): the text screen shows those, so that a program that has its map
// need not open the converter (the map's tables are made from the same converter, the
// control bytes apart, which the screen draws as the display's symbols). The last one
// told stands.
void ShowCodePageCharacters(int codePage, const char16_t characters[256]);
// The characters ShowCodePageCharacters was told for the code page; false when none.
bool ShownCodePageCharacters(int codePage, char16_t characters[256]);

// UTF-8 to code-page bytes. False (and `bytes` empty) when a character has no form in
// that code page or the text is not UTF-8. Characters at one byte of the table the
// character map showed (ShowCodePageCharacters) take that byte without the converter.
bool ToCodePage(std::string_view utf8, int codePage, std::string &bytes);
// Code-page bytes to UTF-8. False (and `utf8` empty) when the bytes are not valid there.
bool FromCodePage(std::string_view bytes, int codePage, std::string &utf8);

} // namespace platform
