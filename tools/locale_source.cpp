// A reader of the C library's locale source files.
//
// Sections:
//   [1] Values
//   [2] Lines of a file
//   [3] Files and categories
#include "tools/locale_source.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{

// Categories read; of LC_CTYPE only the digits are kept.
const std::set<std::string> CATEGORIES = {"LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_CTYPE"};
// Load drops every other LC_CTYPE keyword before parsing its values. "copy" is not listed here
// because Load tests for it by itself; without it, digits inherited from another locale would be
// lost.
const std::set<std::string> CTYPE_KEYWORDS = {"outdigit"};

// Copies are followed this deep; a longer chain is taken for a loop.
constexpr int MAXIMUM_COPY_DEPTH = 8;

// [1] Values ------------------------------------------------------------------------------

bool IsBlank(char c)
{
    // A line feed is not in the set because getline has already taken it off; the carriage return
    // is, so files with CR LF line ends read the same.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool HexValue(const std::string &digits, char32_t &value)
{
    // Eight hexadecimal digits fit in 32 bits, so strtoul cannot overflow here, whatever the width
    // of long.
    if (digits.empty() || digits.size() > 8) return false;
    char *end = nullptr;
    const unsigned long number = std::strtoul(digits.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use, so anything but the terminator there
    // means trailing text. 0x10FFFF is the last Unicode code point.
    if (*end != 0 || number > 0x10FFFF) return false;
    value = static_cast<char32_t>(number);
    return true;
}

// A character name "<Uxxxx>" at text[pos] ('<'): its character, and pos after the '>'.
// False for another name (pos still moves past it) or a '<' that opens none.
bool CharacterName(const std::string &text, std::size_t &pos, char32_t &value)
{
    const std::size_t close = text.find('>', pos);
    if (close == std::string::npos)
    {
        // Stepping over the lone '<' keeps the loop in QuotedValue moving; with pos unchanged it
        // would meet the same character again without end.
        ++pos;
        return false;
    }
    // For "<U00E4>" at pos 0, close is 6 and the name is "U00E4"; HexValue then gets "00E4" and
    // gives 0xE4. A bare "U" has no digits and is refused by the size test.
    const std::string name = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return name.size() > 1 && name[0] == 'U' && HexValue(name.substr(1), value);
}

// One UTF-8 character at text[pos]; a byte that starts none stands for itself.
char32_t Utf8Character(const std::string &text, std::size_t &pos)
{
    // The lead byte tells how many bytes follow and how many of its own bits count. For C3 A4,
    // more is 1 and value starts as 3; the next byte adds its low six bits, 3 << 6 | 0x24 = 0xE4.
    // pos moves by at least one byte per call, which the callers' loops rely on.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t value = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more > 0 && pos < text.size(); --more)
    {
        const auto next = static_cast<unsigned char>(text[pos]);
        // A byte that is no continuation byte is left at pos, so the next call starts with it.
        if ((next & 0xC0) != 0x80) break;
        value = value << 6 | (next & 0x3F);
        ++pos;
    }
    return value;
}

// LogicalLines changes these from the file's own syntax lines, and ParseValues then needs the same
// object to see the right escape character.
struct SYNTAX
{
    char comment = '#';
    char escape = '\\';
};

// A quoted string from text[pos] (after the opening quote) to its closing quote.
LOCALE_VALUE QuotedValue(const std::string &text, std::size_t &pos, const SYNTAX &syntax)
{
    LOCALE_VALUE value;
    value.quoted = true;
    while (pos < text.size() && text[pos] != '"')
    {
        // The escape is tested before '<', so an escaped '<' or quote is plain text and neither
        // opens a name nor ends the string.
        if (text[pos] == syntax.escape && pos + 1 < text.size())
        {
            ++pos;
            value.text += Utf8Character(text, pos);
        }
        else if (text[pos] == '<')
        {
            char32_t ch = 0;
            // After an unknown name the scan still goes on to the closing quote, so that pos is
            // right for the value that follows; only the known flag records the loss.
            if (CharacterName(text, pos, ch))
                value.text += ch;
            else
                value.known = false;
        }
        else
            value.text += Utf8Character(text, pos);
    }
    if (pos < text.size()) ++pos; // the closing quote
    return value;
}

// A bare token: a number, a character name, or a range of character names, which gives
// one value per character.
void BareValues(const std::string &token, LOCALE_VALUES &values)
{
    const std::size_t dots = token.find("..");
    if (token[0] == '<' && dots != std::string::npos)
    {
        std::string first = token.substr(0, dots), last = token.substr(dots + 2);
        std::size_t p = 0, q = 0;
        char32_t from = 0, to = 0;
        // "<U0030>..<U0039>" gives ten values, U+0030 to U+0039. A reversed range, one of more
        // than 256 characters or one with an unknown name falls through to the code below, where
        // the text left after the first name makes it a single unknown value.
        if (CharacterName(first, p, from) && CharacterName(last, q, to) && from <= to && to - from < 256)
        {
            for (char32_t ch = from; ch <= to; ++ch)
                values.push_back({std::u32string(1, ch), false, true});
            return;
        }
    }
    LOCALE_VALUE value;
    if (token[0] == '<')
    {
        std::size_t p = 0;
        char32_t ch = 0;
        if (CharacterName(token, p, ch) && p == token.size())
            value.text = std::u32string(1, ch);
        else
            value.known = false;
    }
    else
        for (char c : token)
            value.text += static_cast<char32_t>(static_cast<unsigned char>(c));
    // An unknown value is added too, so the values after it keep their positions in the list.
    values.push_back(value);
}

// Blanks and semicolons both only separate: "3;3" gives two values, and ";;" adds no empty one
// between. An empty string in quotes does count as a value. A semicolon inside quotes is kept,
// since QuotedValue consumes the whole string.
LOCALE_VALUES ParseValues(const std::string &text, const SYNTAX &syntax)
{
    LOCALE_VALUES values;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        if (IsBlank(text[pos]) || text[pos] == ';')
        {
            ++pos;
            continue;
        }
        if (text[pos] == '"')
        {
            ++pos;
            values.push_back(QuotedValue(text, pos, syntax));
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ';')
            ++pos;
        // The token has at least one character, because the tests above have ruled out a separator
        // at start; BareValues reads token[0] on that ground.
        BareValues(text.substr(start, pos - start), values);
    }
    return values;
}

// [2] Lines of a file -----------------------------------------------------------------------

// The logical lines: comments dropped, continued lines joined.
std::vector<std::string> LogicalLines(const std::string &content, SYNTAX &syntax)
{
    std::vector<std::string> lines;
    std::istringstream in(content);
    std::string physical, logical;
    bool continuing = false;
    while (std::getline(in, physical))
    {
        // Trailing blanks go first, so that an escape character followed by blanks or a carriage
        // return still continues the line. It also means the searches for the syntax characters
        // below find a non-blank one.
        while (!physical.empty() && IsBlank(physical.back()))
            physical.pop_back();
        // Only the start of a logical line can be a comment or a syntax line; a continuation that
        // begins with the comment character is data.
        if (!continuing)
        {
            const std::size_t first = physical.find_first_not_of(" \t");
            if (first == std::string::npos || physical[first] == syntax.comment) continue;
            // The syntax lines come before everything they govern.
            if (physical.compare(first, 13, "comment_char ") == 0 && physical.size() > first + 13)
            {
                syntax.comment = physical[physical.find_first_not_of(" \t", first + 13)];
                continue;
            }
            if (physical.compare(first, 12, "escape_char ") == 0 && physical.size() > first + 12)
            {
                syntax.escape = physical[physical.find_first_not_of(" \t", first + 12)];
                continue;
            }
        }
        // An odd number of escape characters at the end: the last one continues the line.
        std::size_t escapes = 0;
        // Escapes pair up from the left: two at the end are one literal escape character and the
        // line ends there, while three are a literal one and a continuation.
        while (escapes < physical.size() && physical[physical.size() - 1 - escapes] == syntax.escape)
            ++escapes;
        continuing = escapes % 2 == 1;
        if (continuing) physical.pop_back();
        logical += physical;
        if (!continuing)
        {
            lines.push_back(logical);
            logical.clear();
        }
    }
    // Keeps the last line of a file that ends while still being continued.
    if (!logical.empty()) lines.push_back(logical);
    return lines;
}

// Anything beyond ASCII becomes '?', which strtol does not accept, so Number refuses such text
// instead of reading part of it.
std::string Narrow(const std::u32string &text)
{
    std::string out;
    for (char32_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

bool LOCALE_VALUE::Number(int &number) const
{
    // The empty text needs its own test: strtol would stop at once on the terminator, and the
    // check below would take that for the number 0.
    if (quoted || text.empty()) return false;
    const std::string digits = Narrow(text);
    char *end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (*end != 0) return false;
    number = static_cast<int>(value);
    return true;
}

// A keyword that stands in the file without values gives an empty list, not null, so callers have
// to check the size as well. The pointer leads into this category's map.
const LOCALE_VALUES *LOCALE_CATEGORY::Find(const std::string &keyword) const
{
    const auto found = keywords.find(keyword);
    return found == keywords.end() ? nullptr : &found->second;
}

// [3] Files and categories ------------------------------------------------------------------

LOCALE_SOURCES::LOCALE_SOURCES(std::string directory) : directory(std::move(directory)) {}

LOCALE_SOURCES::~LOCALE_SOURCES() = default;

bool LOCALE_SOURCES::Has(const std::string &locale) const
{
    if (locale.empty() || locale.find('/') != std::string::npos) return false;
    std::ifstream in(directory + "/" + locale);
    return static_cast<bool>(in);
}

// Reads a file once and keeps it in files. A missing file gets an entry with no categories, which
// Resolve then reports as null. The reference stays good while other files are loaded, since a
// std::map does not move its elements.
LOCALE_SOURCES::FILE &LOCALE_SOURCES::Load(const std::string &locale)
{
    FILE &file = files[locale];
    if (file.loaded || !Has(locale)) return file;
    file.loaded = true;

    std::ifstream in(directory + "/" + locale, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SYNTAX syntax;
    RAW_CATEGORY *current = nullptr;
    std::string currentName;
    bool skipping = false; // inside a category that is not read
    // LogicalLines has run through the whole file before the first pass of this loop, so syntax is
    // already set when ParseValues uses it.
    for (const std::string &line : LogicalLines(content, syntax))
    {
        const std::size_t start = line.find_first_not_of(" \t");
        const std::size_t end = line.find_first_of(" \t", start);
        const std::string keyword = line.substr(start, end == std::string::npos ? end : end - start);
        const std::string rest = end == std::string::npos ? std::string() : line.substr(end);
        if (keyword == "END")
        {
            current = nullptr;
            skipping = false;
            continue;
        }
        // Outside a category, only a line starting with "LC_" matters. A category not in
        // CATEGORIES is skipped up to its END, so its keywords and its copy line are not mistaken
        // for another's.
        if (!current && !skipping)
        {
            if (keyword.rfind("LC_", 0) != 0) continue;
            if (CATEGORIES.count(keyword))
            {
                currentName = keyword;
                current = &file.categories[keyword];
            }
            else
                skipping = true;
            continue;
        }
        if (skipping) continue;
        if (currentName == "LC_CTYPE" && keyword != "copy" && !CTYPE_KEYWORDS.count(keyword)) continue;
        LOCALE_VALUES values = ParseValues(rest, syntax);
        if (keyword == "copy")
        {
            // Only the name is stored; Resolve loads the copied locale when the category is asked
            // for.
            if (!values.empty()) current->copyOf = Narrow(values[0].text);
            continue;
        }
        current->own.keywords[keyword] = std::move(values);
    }
    return file;
}

// The result belongs to this object's cache: it lives as long as the object, and asking again
// gives the same pointer.
const LOCALE_CATEGORY *LOCALE_SOURCES::Category(const std::string &locale, const std::string &category)
{
    return Resolve(locale, category, 0);
}

const LOCALE_CATEGORY *LOCALE_SOURCES::Resolve(const std::string &locale, const std::string &category,
                                               int depth)
{
    // Depth 0 is the locale asked for, so a chain of eight copies resolves and a ninth gives null.
    // Two locales copying each other end here too, and the null passes up through every level.
    if (depth > MAXIMUM_COPY_DEPTH) return nullptr;
    FILE &file = Load(locale);
    if (const auto done = file.resolved.find(category); done != file.resolved.end())
        return done->second.get();
    const auto raw = file.categories.find(category);
    if (raw == file.categories.end()) return nullptr;

    auto result = std::make_unique<LOCALE_CATEGORY>();
    if (!raw->second.copyOf.empty())
    {
        const LOCALE_CATEGORY *base = Resolve(raw->second.copyOf, category, depth + 1);
        // A category whose base is missing is refused as a whole instead of being returned with
        // only its own keywords. The failure is not cached.
        if (!base) return nullptr;
        *result = *base;
    }
    // The base was copied in first, so the locale's own keywords replace inherited ones of the
    // same name and the rest stay.
    for (const auto &[keyword, values] : raw->second.own.keywords)
        result->keywords[keyword] = values;
    return (file.resolved[category] = std::move(result)).get();
}
