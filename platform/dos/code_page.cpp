// Sections: the code pages; converters; the tables of single-byte code pages; texts.
#include "platform/dos/code_page.hpp"

#include "platform/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <map>
#include <memory>
#include <vector>
#include <utility>

namespace platform
{

namespace
{

// [SECTION] The code pages
// The DOS repertoire of each: IBM943 is IBM's PC Shift-JIS with the extensions of DOS
// code page 932 (NEC row 13, the IBM kanji), where IBM932 has only the older set; CP936,
// CP949 and CP950 are the C library's names of the GBK, unified Hangul and Big Five
// converters; 737 has no IBM name there.
const DOS_CODE_PAGE DOS_CODE_PAGE_TABLE[] = {
    {437, "IBM437", false}, {737, "CP737", false},  {775, "IBM775", false}, {850, "IBM850", false},
    {852, "IBM852", false}, {855, "IBM855", false}, {857, "IBM857", false}, {858, "IBM858", false},
    {860, "IBM860", false}, {861, "IBM861", false}, {862, "IBM862", false}, {863, "IBM863", false},
    {864, "IBM864", false}, {865, "IBM865", false}, {866, "IBM866", false}, {869, "IBM869", false},
    {874, "IBM874", false}, {932, "IBM943", true},  {936, "CP936", true},   {949, "CP949", true},
    {950, "CP950", true},
};
constexpr std::size_t CODE_PAGE_COUNT = sizeof DOS_CODE_PAGE_TABLE / sizeof DOS_CODE_PAGE_TABLE[0];
static_assert(CODE_PAGE_COUNT == 21);

const DOS_CODE_PAGE *Find(int codePage)
{
    for (const DOS_CODE_PAGE &page : DOS_CODE_PAGE_TABLE)
        if (page.number == codePage) return &page;
    return nullptr;
}

// [SECTION] Converters
// Opened once per direction and kept: opening loads the C library's module of the code
// page, which costs more than the conversions a program makes.
const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

class CONVERTERS
{
public:
    ~CONVERTERS()
    {
        for (const auto &[names, converter] : open)
            if (converter != NO_CONVERTER) iconv_close(converter);
    }
    iconv_t Get(const char *to, const char *from)
    {
        const auto key = std::make_pair(std::string(to), std::string(from));
        auto found = open.find(key);
        if (found == open.end()) found = open.emplace(key, iconv_open(to, from)).first;
        return found->second;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> open;
};

iconv_t Converter(const char *to, const char *from)
{
    static CONVERTERS converters;
    return converters.Get(to, from);
}

bool Convert(std::string_view input, iconv_t converter, std::string &output)
{
    output.clear();
    if (converter == NO_CONVERTER) return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // no state from the last call
    std::string result;
    char buffer[256];
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0)
    {
        char *out = buffer;
        std::size_t outLeft = sizeof(buffer);
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    char *out = buffer;
    std::size_t outLeft = sizeof(buffer);
    if (iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return false;
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    output = std::move(result);
    return true;
}

// [SECTION] The tables of single-byte code pages
struct CHARACTERS
{
    char16_t of[256];
};

// The one 16-bit character of a byte, or 0 for none or more than one (or a surrogate):
// the generator of "unicode.dat" keeps the same.
char16_t SingleCharacter(iconv_t toUtf16, std::uint8_t byte)
{
    std::string utf16;
    const char in[1] = {static_cast<char>(byte)};
    if (!Convert(std::string_view(in, 1), toUtf16, utf16) || utf16.size() != 2) return 0;
    const auto ch = static_cast<char16_t>(static_cast<std::uint8_t>(utf16[0]) | static_cast<std::uint8_t>(utf16[1]) << 8);
    return ch >= 0xD800 && ch <= 0xDFFF ? 0 : ch;
}

} // namespace

const DOS_CODE_PAGE *DosCodePages(std::size_t &count)
{
    count = CODE_PAGE_COUNT;
    return DOS_CODE_PAGE_TABLE;
}

bool IsKnownCodePage(int codePage)
{
    const DOS_CODE_PAGE *page = Find(codePage);
    return page && Converter("UTF-8", page->converter) != NO_CONVERTER &&
           Converter(page->converter, "UTF-8") != NO_CONVERTER;
}

std::string KnownCodePages()
{
    std::string list;
    for (const DOS_CODE_PAGE &page : DOS_CODE_PAGE_TABLE)
    {
        if (!IsKnownCodePage(page.number)) continue;
        if (!list.empty()) list += ", ";
        list += std::to_string(page.number);
    }
    return list;
}

std::vector<LEAD_BYTE_RANGE> LeadByteRanges(int codePage)
{
    switch (codePage)
    {
    case 932:
        return {{0x81, 0x9F}, {0xE0, 0xFC}};
    case 936:
    case 949:
    case 950:
        return {{0x81, 0xFE}};
    default:
        return {};
    }
}

bool CodePageCharacters(int codePage, char16_t characters[256])
{
    static std::map<int, std::unique_ptr<CHARACTERS>> tables;
    std::fill(characters, characters + 256, char16_t{0});
    const DOS_CODE_PAGE *page = Find(codePage);
    if (!page || page->doubleByte) return false;
    auto found = tables.find(codePage);
    if (found == tables.end())
    {
        const iconv_t toUtf16 = Converter("UTF-16LE", page->converter);
        if (toUtf16 == NO_CONVERTER) return false;
        auto table = std::make_unique<CHARACTERS>();
        for (int byte = 0; byte < 256; ++byte)
            table->of[byte] = SingleCharacter(toUtf16, static_cast<std::uint8_t>(byte));
        found = tables.emplace(codePage, std::move(table)).first;
    }
    std::copy(found->second->of, found->second->of + 256, characters);
    return true;
}

namespace
{

// A table the character map showed, and the byte of each character at exactly one byte
// of it, the control bytes apart: only such a character converts by the table.
struct SHOWN_TABLE
{
    CHARACTERS characters;
    // By character: a table of a few hundred, made at every start, for which a hash
    // table's nodes cost more than all the lookups into it.
    std::vector<std::pair<char32_t, char>> byteOf;

    // The byte of c, or null.
    const char *ByteOf(char32_t c) const
    {
        const auto at = std::lower_bound(byteOf.begin(), byteOf.end(), c,
                                         [](const std::pair<char32_t, char> &entry, char32_t key)
                                         { return entry.first < key; });
        return at != byteOf.end() && at->first == c ? &at->second : nullptr;
    }
};

std::map<int, SHOWN_TABLE> &ShownTables()
{
    static std::map<int, SHOWN_TABLE> tables;
    return tables;
}

} // namespace

void ShowCodePageCharacters(int codePage, const char16_t characters[256])
{
    SHOWN_TABLE &table = ShownTables()[codePage];
    std::copy(characters, characters + 256, table.characters.of);
    // Each character with its byte in one word, character above byte: sorted words are in
    // the order of character, then byte, and compare in one instruction, not two.
    std::uint32_t all[0x100];
    std::size_t count = 0;
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x7F) all[count++] = std::uint32_t{characters[byte]} << 8 | static_cast<std::uint32_t>(byte);
    std::sort(all, all + count);
    table.byteOf.clear();
    for (std::size_t i = 0; i < count;)
    {
        std::size_t next = i + 1;
        while (next < count && all[next] >> 8 == all[i] >> 8)
            ++next;
        if (next == i + 1) table.byteOf.emplace_back(all[i] >> 8, static_cast<char>(all[i] & 0xFF));
        i = next;
    }
}

bool ShownCodePageCharacters(int codePage, char16_t characters[256])
{
    const auto found = ShownTables().find(codePage);
    if (found == ShownTables().end()) return false;
    std::copy(found->second.characters.of, found->second.characters.of + 256, characters);
    return true;
}

// [SECTION] Texts

namespace
{

// The bytes of utf8 by the table the character map showed for the code page, when it
// showed one and each character is at exactly one byte of it, the control bytes apart:
// the converter that made the map's tables gives the same bytes, without its opening.
// False leaves the text to the converter.
bool ToCodePageByShownTable(std::string_view utf8, int codePage, std::string &bytes)
{
    const auto found = ShownTables().find(codePage);
    if (found == ShownTables().end()) return false;
    std::string result;
    std::size_t position = 0;
    char32_t c = 0;
    while (NextUtf8(utf8, position, c))
    {
        const char *byte = found->second.ByteOf(c);
        if (!byte) return false;
        result += *byte;
    }
    bytes = std::move(result);
    return true;
}

} // namespace

bool ToCodePage(std::string_view utf8, int codePage, std::string &bytes)
{
    const DOS_CODE_PAGE *page = Find(codePage);
    bytes.clear();
    if (page && ToCodePageByShownTable(utf8, codePage, bytes)) return true;
    return page && Convert(utf8, Converter(page->converter, "UTF-8"), bytes);
}

bool FromCodePage(std::string_view bytes, int codePage, std::string &utf8)
{
    const DOS_CODE_PAGE *page = Find(codePage);
    utf8.clear();
    return page && Convert(bytes, Converter("UTF-8", page->converter), utf8);
}

} // namespace platform
