// The host's UTF-8 form of one character.
#pragma once

#include <string>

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

} // namespace platform
