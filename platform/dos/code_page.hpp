// DOS code pages on the host: conversions between the host's UTF-8 and the bytes of a
// code page, through the C library's iconv, and the lead bytes of the double-byte ones.
#pragma once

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

// Whether the host can convert to and from that code page.
bool IsKnownCodePage(int codePage);
// The lead-byte ranges of a double-byte code page (932, 936, 949, 950); none otherwise.
std::vector<LEAD_BYTE_RANGE> LeadByteRanges(int codePage);

// UTF-8 to code-page bytes. False (and `bytes` empty) when a character has no form in
// that code page or the text is not UTF-8.
bool ToCodePage(std::string_view utf8, int codePage, std::string &bytes);
// Code-page bytes to UTF-8. False (and `utf8` empty) when the bytes are not valid there.
bool FromCodePage(std::string_view bytes, int codePage, std::string &utf8);

} // namespace platform
