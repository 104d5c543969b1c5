// Helpers of the text tests: 16-bit text shown readably in failure messages.
#pragma once

#include <string>

namespace text_fixture
{

// The text with every character outside printable ASCII written as \uNNNN (decimal).
inline std::string Narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
    {
        if (c >= 32 && c < 127)
            out += static_cast<char>(c);
        else
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

} // namespace text_fixture
