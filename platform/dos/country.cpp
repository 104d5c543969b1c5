/*
 * Turns the host's locale settings into the country record that a DOS program reads.
 * ReadHostLocale() gathers raw texts and numbers, CountryFromLocale() reduces them to DOS's few
 * choices and to bytes of the given code page, and WriteCountryRecord() lays those out at fixed
 * offsets. The middle step works from the facts passed in and reads no locale itself. Date and
 * time formats are scanned for the order of their fields and the text after the first one, since
 * DOS holds just an order number and a one-byte separator.
 */
#include "platform/dos/country.hpp"

#include "platform/dos/code_page.hpp"
#include "platform/pc/pc.hpp"

#include <climits>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace platform
{

namespace
{

// Sections: country codes; reading the host locale; the date and time formats; texts
// in the code page; the record.

// [SECTION] Country codes
struct TERRITORY_CODE
{
    const char *territory;
    std::uint16_t code;
};

// DOS's country codes; where DOS gave a region one code (Latin America, the Arab
// countries) the region's code.
const TERRITORY_CODE territoryCodes[] = {
    {"US", 1},   {"CA", 2},   {"AR", 3},   {"RU", 7},   {"ZA", 27},  {"GR", 30},  {"NL", 31},  {"BE", 32},
    {"FR", 33},  {"ES", 34},  {"HU", 36},  {"YU", 38},  {"RS", 38},  {"HR", 38},  {"SI", 38},  {"IT", 39},
    {"CH", 41},  {"CZ", 42},  {"SK", 42},  {"AT", 43},  {"GB", 44},  {"DK", 45},  {"SE", 46},  {"NO", 47},
    {"PL", 48},  {"DE", 49},  {"MX", 52},  {"BR", 55},  {"AU", 61},  {"NZ", 64},  {"JP", 81},  {"KR", 82},
    {"CN", 86},  {"TR", 90},  {"IN", 91},  {"PT", 351}, {"LU", 352}, {"IE", 353}, {"IS", 354}, {"FI", 358},
    {"SA", 785}, {"TW", 886}, {"IL", 972},
};

// [SECTION] Reading the host locale
std::string CategoryName(const char *variable)
{
    // The first variable that is set and not empty wins; an empty one counts as unset, so an empty
    // LC_ALL does not hide LANG.
    for (const char *name : {"LC_ALL", variable, "LANG"})
        if (const char *value = Pc().HostSetting(name); value && *value) return value;
    return "C";
}

// Takes what stands between the underscore and the encoding or modifier: in "de_DE.UTF-8" the
// underscore is at 2 and the dot at 5, which leaves the two characters "DE". A name without an
// underscore, such as "C", gives an empty text.
std::string TerritoryOf(const std::string &name)
{
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos) return {};
    const std::size_t end = name.find_first_of(".@", underscore);
    return name.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

// Owns one locale object, loaded for the categories in the mask, and leaves the process's own
// locale alone. Ask it only for items of those categories. Copying is deleted because two owners
// would free the same handle.
class HOST_LOCALE
{
public:
    HOST_LOCALE(int mask, const char *variable) : name(CategoryName(variable))
    {
        locale = newlocale(mask, name.c_str(), nullptr);
        if (!locale)
        {
            // The name follows the fallback, so that TerritoryOf() does not take a country from a
            // locale that failed to load.
            name = "C";
            locale = newlocale(mask, "C", nullptr);
        }
    }
    ~HOST_LOCALE()
    {
        if (locale) freelocale(locale);
    }
    HOST_LOCALE(const HOST_LOCALE &) = delete;
    HOST_LOCALE &operator=(const HOST_LOCALE &) = delete;

    std::string Text(nl_item item) const
    {
        // The returned text belongs to the locale object; the std::string copy lets the facts
        // outlive it.
        const char *value = locale ? nl_langinfo_l(item, locale) : nullptr;
        return value ? value : "";
    }
    // A number item is one char (0 included), CHAR_MAX when the locale leaves it open.
    int Number(nl_item item) const
    {
        const char *value = locale ? nl_langinfo_l(item, locale) : nullptr;
        // The signed cast also turns a 0xFF byte into -1, so it reads as unspecified too.
        const int n = value ? static_cast<signed char>(value[0]) : CHAR_MAX;
        return n == CHAR_MAX ? -1 : n;
    }

    std::string name;

private:
    locale_t locale = nullptr;
};

// [SECTION] The date and time formats
// The composite directives, spelt out.
std::string Expand(const std::string &format)
{
    static const struct
    {
        char directive;
        const char *text;
    } composites[] = {
        {'D', "%m/%d/%y"}, {'F', "%Y-%m-%d"}, {'T', "%H:%M:%S"}, {'R', "%H:%M"}, {'r', "%I:%M:%S %p"}};
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && i + 1 < format.size())
        {
            const char directive = format[i + 1];
            bool expanded = false;
            for (const auto &composite : composites)
                if (composite.directive == directive)
                {
                    result += composite.text;
                    expanded = true;
                }
            // Other directives are copied as a pair. This keeps "%%" together, so its second
            // percent sign does not start a directive.
            if (!expanded) result.append(format, i, 2);
            ++i;
            continue;
        }
        result += format[i];
    }
    return result;
}

// The field a date directive gives: 'd' day, 'm' month, 'y' year, 0 none.
char DateField(char directive)
{
    switch (directive)
    {
    case 'd':
    case 'e':
        return 'd';
    case 'm':
    case 'b':
    case 'B':
    case 'h':
        return 'm';
    case 'y':
    case 'Y':
    case 'C':
    case 'G':
        return 'y';
    default:
        return 0;
    }
}

// Accepts a space and printable ASCII punctuation; digits, letters, the percent sign and bytes of
// multi-byte UTF-8 characters are refused.
bool IsSeparatorByte(char c)
{
    return c == ' ' || (c > ' ' && c < 0x7F && c != '%' && !(c >= '0' && c <= '9') &&
                        !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
}

// The directives of a format in order (after the '%', with modifiers E and O skipped),
// and the text after the first of the fields asked for.
struct FIELDS
{
    std::string order;
    std::string separator;
};

// `field` maps a directive to a field letter, or 0 to ignore it. With DateField, "%d.%m.%Y" gives
// the order "dmy" and the separator "."; in "%a %d %b %Y" the weekday is ignored and the separator
// is the space after the day.
FIELDS ScanFields(const std::string &format, char (*field)(char))
{
    FIELDS fields;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%' || i + 1 >= format.size()) continue;
        std::size_t d = i + 1;
        if ((format[d] == 'E' || format[d] == 'O') && d + 1 < format.size()) ++d;
        const char f = field(format[d]);
        // A repeated field keeps its first place in the order.
        if (f && fields.order.find(f) == std::string::npos)
        {
            fields.order += f;
            if (fields.order.size() == 1 && d + 1 < format.size())
            {
                const std::size_t next = format.find('%', d + 1);
                fields.separator =
                    format.substr(d + 1, next == std::string::npos ? std::string::npos : next - d - 1);
            }
        }
        // Continues after the directive letter, so the second sign of "%%" is not scanned again.
        i = d;
    }
    return fields;
}

char TimeField(char directive)
{
    switch (directive)
    {
    case 'H':
    case 'k':
    case 'I':
    case 'l':
        return 'h';
    case 'M':
        return 'm';
    default:
        return 0;
    }
}

// Reduces the text between two fields to one byte: ". " gives ".", and a lone space stays a space.
// A longer text that begins with a space, such as " de ", gives the fallback, as does an empty
// one.
std::string SeparatorOf(const std::string &between, const char *fallback)
{
    if (!between.empty() && IsSeparatorByte(between[0]) && (between[0] != ' ' || between.size() == 1))
        return between.substr(0, 1);
    return fallback;
}

// [SECTION] Texts in the code page
// A one-byte separator in the code page; characters that have no form there fall back to
// their plain look-alikes, anything else to `fallback`.
std::string SeparatorInCodePage(const std::string &utf8, int codePage, const std::string &fallback)
{
    // An empty text means the locale has no such separator and stays empty; `fallback` is for a
    // character that cannot be shown.
    if (utf8.empty()) return {};
    std::string bytes;
    // The size test matters as well as the conversion, because the record has room for one byte
    // and a double-byte code page can give two.
    if (ToCodePage(utf8, codePage, bytes) && bytes.size() == 1) return bytes;
    static const struct
    {
        const char *utf8;
        const char *plain;
    } lookAlikes[] = {{"\u00A0", " "}, {"\u202F", " "}, {"\u2009", " "}, {"\u2007", " "},
                      {"\u2019", "'"}, {"\u2018", "'"}, {"\u02BC", "'"}};
    for (const auto &look : lookAlikes)
        if (utf8 == look.utf8) return look.plain;
    return fallback;
}

// The symbol is used when it converts to at most four bytes. Otherwise the capitals of the
// international symbol stand in: "EUR " loses its trailing space and gives "EUR". With neither,
// the result is empty.
std::string CurrencyInCodePage(const HOST_LOCALE_FACTS &facts, int codePage)
{
    std::string bytes;
    if (!facts.currencySymbol.empty() && ToCodePage(facts.currencySymbol, codePage, bytes) &&
        bytes.size() <= 4)
        return bytes;
    std::string code;
    for (char c : facts.internationalSymbol)
        if (c >= 'A' && c <= 'Z' && code.size() < 3) code += c;
    return code;
}

} // namespace

// Compares exactly, case included; an empty territory, as the "C" locale gives, ends at 1.
std::uint16_t CountryCodeOfTerritory(std::string_view territory)
{
    for (const TERRITORY_CODE &entry : territoryCodes)
        if (territory == entry.territory) return entry.code;
    return 1;
}

HOST_LOCALE_FACTS ReadHostLocale()
{
    // Three objects, because each category may name a different locale. They are freed on return,
    // after the facts have their own copies.
    const HOST_LOCALE time(LC_TIME_MASK, "LC_TIME");
    const HOST_LOCALE numeric(LC_NUMERIC_MASK, "LC_NUMERIC");
    const HOST_LOCALE monetary(LC_MONETARY_MASK, "LC_MONETARY");
    HOST_LOCALE_FACTS facts;
    facts.territory = TerritoryOf(monetary.name);
    facts.dateFormat = time.Text(D_FMT);
    facts.timeFormat = time.Text(T_FMT);
    facts.decimalPoint = numeric.Text(RADIXCHAR);
    facts.thousandsSeparator = numeric.Text(THOUSEP);
    facts.currencySymbol = monetary.Text(CURRENCY_SYMBOL);
    facts.internationalSymbol = monetary.Text(INT_CURR_SYMBOL);
    facts.fractionDigits = monetary.Number(FRAC_DIGITS);
    facts.symbolPrecedes = monetary.Number(P_CS_PRECEDES);
    facts.separatedBySpace = monetary.Number(P_SEP_BY_SPACE);
    return facts;
}

COUNTRY_INFO CountryFromLocale(const HOST_LOCALE_FACTS &facts, int codePage)
{
    COUNTRY_INFO info;
    info.countryCode = CountryCodeOfTerritory(facts.territory);

    const FIELDS date = ScanFields(Expand(facts.dateFormat), DateField);
    // Only the first two fields decide, and both must be in place: "dmy" gives 1, "ymd" gives 2,
    // and anything else, even "ydm" or an empty order, gives month first.
    if (date.order.rfind("dm", 0) == 0)
        info.dateFormat = 1;
    else if (date.order.rfind("ym", 0) == 0)
        info.dateFormat = 2;
    else
        info.dateFormat = 0;
    info.dateSeparator = SeparatorOf(date.separator, info.dateFormat == 2 ? "-" : "/");

    const std::string time = Expand(facts.timeFormat);
    // Expand() has to run first: a locale whose format is just "%r" shows its "%I" only once spelt
    // out.
    info.timeFormat = (time.find("%I") != std::string::npos || time.find("%l") != std::string::npos) ? 0 : 1;
    info.timeSeparator = SeparatorOf(ScanFields(time, TimeField).separator, ":");

    info.decimalSeparator = SeparatorInCodePage(facts.decimalPoint, codePage, ".");
    // An empty separator comes back empty despite the fallback, and a decimal separator is needed,
    // so the point is set here. The thousands separator may stay empty.
    if (info.decimalSeparator.empty()) info.decimalSeparator = ".";
    info.thousandsSeparator = SeparatorInCodePage(facts.thousandsSeparator, codePage, "");
    // A decimal comma would be mistaken for a list comma, so lists then take a semicolon.
    info.listSeparator = info.decimalSeparator == "," ? ";" : ",";

    info.currencySymbol = CurrencyInCodePage(facts, codePage);
    // An unspecified -1 counts as symbol first and no space. A symbol that follows with a space
    // gives 1 | 2 = 3.
    info.currencyFormat =
        static_cast<std::uint8_t>((facts.symbolPrecedes == 0 ? 1 : 0) | (facts.separatedBySpace > 0 ? 2 : 0));
    // Zero decimals is a valid answer and is kept; -1 or a value above 9 becomes 2.
    info.currencyDecimals = static_cast<std::uint8_t>(
        facts.fractionDigits >= 0 && facts.fractionDigits <= 9 ? facts.fractionDigits : 2);
    return info;
}

// `record` must have room for COUNTRY_RECORD_SIZE bytes; those not written below stay zero.
void WriteCountryRecord(const COUNTRY_INFO &info, std::uint8_t *record)
{
    std::memset(record, 0, COUNTRY_RECORD_SIZE);
    // Copies at most room - 1 bytes, so the zero from the memset still ends each text: a currency
    // symbol fills at most offsets 2 to 5 and leaves 6 as its end.
    auto text = [record](std::size_t offset, const std::string &value, std::size_t room)
    { std::memcpy(record + offset, value.data(), std::min(value.size(), room - 1)); };
    record[0] = static_cast<std::uint8_t>(info.dateFormat & 0xFF);
    record[1] = static_cast<std::uint8_t>(info.dateFormat >> 8);
    text(2, info.currencySymbol, 5);
    text(7, info.thousandsSeparator, 2);
    text(9, info.decimalSeparator, 2);
    text(11, info.dateSeparator, 2);
    text(13, info.timeSeparator, 2);
    record[15] = info.currencyFormat;
    record[16] = info.currencyDecimals;
    record[17] = info.timeFormat;
    // 18: the case-map routine, a far return in the BIOS ROM (CASE_MAP_ROUTINE).
    record[18] = 0x00;
    // A far pointer is stored offset first, low bytes first, so these four bytes mean F000:E400.
    // The offset must stay equal to CASE_MAP_ROUTINE, where ResetDos() puts the return
    // instruction.
    record[19] = 0xE4;
    record[20] = 0x00;
    record[21] = 0xF0;
    text(22, info.listSeparator, 2);
}

} // namespace platform
