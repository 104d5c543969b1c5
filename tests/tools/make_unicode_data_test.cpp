// "unicode.dat" as the build writes it, against the hosts: every code page that the
// virtual PC's DOS can report has its tables there, and they are the tables the hosts type
// and show text in, so that the character map stores what was typed and the terminal
// shows what the text holds.
#include "foundation/storage/storage.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/host/term_output.hpp"
#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

const std::u16string UNICODE_FILE = std::u16string(u"" TORV_TEST_DATA) + u"/unicode.dat";

std::u16string CodeSetName(int codePage)
{
    const std::string number = std::to_string(codePage);
    return u"IBM_" + std::u16string(number.begin(), number.end());
}

// The DOS code pages the machine reports when TORV_CODEPAGE names them.
const struct
{
    int number;
    bool doubleByte;
} CODE_PAGES[] = {
    {437, false}, {737, false}, {775, false}, {850, false}, {852, false}, {855, false}, {857, false},
    {858, false}, {860, false}, {861, false}, {862, false}, {863, false}, {864, false}, {865, false},
    {866, false}, {869, false}, {874, false}, {932, true},  {936, true},  {949, true},  {950, true},
};

// The bytes 80h-FFh, where the code pages differ, through the map and through the hosts.
TEST(UnicodeData, HoldsEveryCodePageOfTheMachineInTheTablesOfItsHosts)
{
    TRV_STORAGE_VIEW file(UNICODE_FILE.c_str());
    ASSERT_EQ(file.error, 0);
    for (const auto &page : CODE_PAGES)
    {
        const int codePage = page.number;
        SCOPED_TRACE(codePage);
        ASSERT_TRUE(platform::IsKnownCodePage(codePage)) << "the C library converts every one of them";
        int error = -1;
        const std::unique_ptr<TRV_CHARACTER_MAP> map =
            LoadCharacterMap(CodeSetName(codePage).c_str(), nullptr, &file, error);
        ASSERT_NE(map, nullptr) << "no tables, error " << error;
        if (page.doubleByte) continue;
        const platform::CODE_PAGE_GLYPHS glyphs(codePage);
        int shownOtherwise = 0, storedOtherwise = 0;
        for (int byte = 0x80; byte < 0x100; ++byte)
        {
            const char bytes[2] = {static_cast<char>(byte), 0};
            const TRV_ICHAR stored = map->ToUnicodeChar(bytes);
            // The terminal shows the map's character (a space where it has none).
            if (glyphs.Single(static_cast<std::uint8_t>(byte)) != platform::Utf8(stored))
            {
                ADD_FAILURE() << "byte " << byte << " shows as " << glyphs.Single(static_cast<std::uint8_t>(byte));
                ++shownOtherwise;
            }
            // The character typed comes as that byte, and is stored as itself.
            if (stored == u' ') continue;
            std::string typed;
            if (!platform::ToCodePage(platform::Utf8(stored), codePage, typed) || typed.size() != 1 ||
                map->ToUnicodeChar(typed.c_str()) != stored)
            {
                ADD_FAILURE() << "U+" << std::hex << static_cast<int>(stored) << " typed is not stored as itself";
                ++storedOtherwise;
            }
            if (shownOtherwise + storedOtherwise > 4) break; // enough to see what is wrong
        }
    }
}

} // namespace
