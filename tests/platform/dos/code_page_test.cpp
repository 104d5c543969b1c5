// Code-page conversion by the table the program's character map showed.
#include "platform/dos/code_page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct CASE
{
    const char *utf8;
    bool converts;
    const char *bytes;
};

// 863 here alone: a shown table lasts the program's run. The shown table puts 'Ä' at 'A',
// the Cyrillic zhe at both 'B' and 'C', and 'ő' at the top byte: a character at one byte
// of it takes that byte, whatever the converter says; one at two bytes, or not in it, is
// left to the converter, and the whole text with it.
TEST(CodePageText, CharactersAtOneByteOfTheShownTableTakeThatByte)
{
    char16_t characters[256];
    ASSERT_TRUE(platform::CodePageCharacters(863, characters));
    characters[0x41] = u'\u00C4';
    characters[0x42] = u'\u0436';
    characters[0x43] = u'\u0436';
    characters[0xFF] = u'\u0151';
    platform::ShowCodePageCharacters(863, characters);
    const CASE cases[] = {
        {"\xC3\x84", true, "A"},
        {"\xC5\x91", true, "\xFF"},
        {"\xC3\x84x\xC5\x91", true, "Ax\xFF"},
        {"\xD0\xB6", false, ""},
        {"\xC3\x84\xD0\xB6", false, ""},
        // Not in the table: the converter's bytes, 'A' included.
        {"A", true, "A"},
    };
    for (const CASE &c : cases)
    {
        std::string bytes = "stale";
        EXPECT_EQ(platform::ToCodePage(c.utf8, 863, bytes), c.converts) << c.utf8;
        EXPECT_EQ(bytes, c.bytes) << c.utf8;
    }
}

} // namespace
