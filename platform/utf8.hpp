// The host's UTF-8 form of one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform
{

// Appends the UTF-8 bytes of c (a Unicode scalar value).
void AppendUtf8(std::string &out, char32_t c);

// The UTF-8 bytes of c alone.
inline std::string Utf8(char32_t c)
{
    std::string bytes;
    AppendUtf8(bytes, c);
    return bytes;
}

// Reads the character at `position` of complete UTF-8 text and moves past it; false at
// the end. A malformed sequence (cut short, overlong, a surrogate, beyond U+10FFFF) gives
// U+FFFD for its first byte.
bool NextUtf8(std::string_view text, std::size_t &position, char32_t &c);

} // namespace platform
