/*
 * Converts between code points and UTF-8 bytes. Encoding appends to a string and checks nothing.
 * Decoding walks a view one character per call, reports bad input as U+FFFD, and moves forward on
 * each call that returns true, so a loop over it ends.
 */
#include "platform/utf8.hpp"

namespace platform
{

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool NextUtf8(std::string_view text, std::size_t &position, char32_t &c)
{
    if (position >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[position]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80)
    {
        c = lead;
        ++position;
        return true;
    }
    // C0h and C1h are left out because they could only start overlong forms of ASCII. A lead byte
    // that fits no range keeps length 0 and is rejected below.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07;
    }
    // Checking the whole length first keeps the loop from reading past the end.
    bool valid = length > 0 && position + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k)
    {
        const auto byte = static_cast<unsigned char>(text[position + static_cast<std::size_t>(k)]);
        valid = (byte & 0xC0) == 0x80;
        value = value << 6 | (byte & 0x3F);
    }
    // E0 80 80 decodes to 0 and fails as overlong; ED A0 80 gives D800h, a surrogate.
    valid = valid && !(length == 3 && value < 0x800) && !(length == 4 && value < 0x10000) &&
            !(value >= 0xD800 && value <= 0xDFFF) && value <= 0x10FFFF;
    if (!valid)
    {
        c = 0xFFFD;
        ++position;
        return true;
    }
    c = value;
    position += static_cast<std::size_t>(length);
    return true;
}

} // namespace platform
