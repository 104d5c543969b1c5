// Terminal bytes as a test shows them: ESC as \e and the other control bytes in hex;
// UTF-8 characters stay readable.
#pragma once

#include <cstdio>
#include <string>

inline std::string Printable(const std::string &raw)
{
    std::string text;
    for (unsigned char c : raw)
    {
        if (c == 0x1B)
            text += "\\e";
        else if (c < 0x20 || c == 0x7F)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
        else
            text += static_cast<char>(c);
    }
    return text;
}
