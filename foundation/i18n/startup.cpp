// The international start-up.
//
// Sections:
//   [Tables]     the country, language and currency tables and their look-ups
//   [TORV_LANG]  ParseLanguageVariable
//   [Code set]   LoadCodeSetMap, SetDefaultSecondaryCodeSet
//   [Country]    ReadCountryInfo
//   [Defaults]   SetDefaultLocaleAndLanguage
//   [Sequence]   StartInternational, CloseInternationalData
#include "foundation/i18n/startup.hpp"

#include "foundation/errors.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "foundation/text/range_table.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/dos/country.hpp"
#include "platform/pc/extender.hpp"

#include <cstring>
#include <memory>
#include <string>

// [Tables] -------------------------------------------------------------------------------

constexpr TRV_COUNTRY_LOCALE TRV_COUNTRY_LOCALES[TRV_COUNTRY_LOCALE_COUNT] = {
    {1, "US"},  {2, "CA"},   {3, "AR"},   {31, "NL"},  {32, "BE"},  {33, "FR"},  {34, "ES"},  {36, "HU"},
    {38, "YU"}, {39, "IT"},  {41, "CH"},  {42, "CZ"},  {44, "GB"},  {45, "DK"},  {46, "SE"},  {47, "NO"},
    {48, "PL"}, {49, "DE"},  {55, "BR"},  {61, "AU"},  {81, "JP"},  {82, "KR"},  {86, "CN"},  {88, "TW"},
    {90, "TR"}, {351, "PT"}, {354, "IS"}, {358, "FI"}, {785, "SA"}, {886, "TW"}, {972, "IL"},
};
// Every row filled: a missing one would be left empty by the declared size.
static_assert(TRV_COUNTRY_LOCALES[TRV_COUNTRY_LOCALE_COUNT - 1].locale != nullptr);

constexpr TRV_COUNTRY_LANGUAGE TRV_COUNTRY_LANGUAGES[TRV_COUNTRY_LANGUAGE_COUNT] = {
    {"AR", "es"}, {"AU", "en"}, {"BE", "fr"}, {"BR", "pt"}, {"CA", "fr"}, {"CH", "de"}, {"CN", "zh"},
    {"CY", "el"}, {"CZ", "cs"}, {"DE", "de"}, {"DK", "da"}, {"EE", "et"}, {"ES", "es"}, {"FI", "fi"},
    {"FO", "fo"}, {"FR", "fr"}, {"GB", "en"}, {"GR", "el"}, {"HU", "hu"}, {"IE", "ga"}, {"IL", "iw"},
    {"IN", "hi"}, {"IR", "fa"}, {"IS", "is"}, {"IT", "it"}, {"JP", "ja"}, {"KR", "ko"}, {"LT", "lt"},
    {"LV", "lv"}, {"MT", "mt"}, {"NL", "nl"}, {"NO", "no"}, {"PK", "ar"}, {"PL", "pl"}, {"PT", "pt"},
    {"RU", "ru"}, {"SA", "ar"}, {"SE", "sv"}, {"TH", "th"}, {"TR", "tr"}, {"TW", "zh"}, {"US", "en"},
    {"YU", "sh"},
};
static_assert(TRV_COUNTRY_LANGUAGES[TRV_COUNTRY_LANGUAGE_COUNT - 1].locale != nullptr);

// Indexed by the DOS currency format: 0 symbol first, 1 symbol after, 2 symbol first with
// a blank, 3 symbol after with a blank, 4 the symbol in place of the decimal point.
constexpr TRV_CURRENCY_PLACING TRV_CURRENCY_PLACINGS[TRV_CURRENCY_FORMAT_COUNT] = {
    {0, 1}, {0, 0}, {1, 1}, {1, 0}, {0, 1},
};
static_assert(TRV_CURRENCY_PLACINGS[TRV_CURRENCY_FORMAT_COUNT - 1].moneyFirst == 1);

const char *CountryCodeToLocale(std::int16_t code)
{
    for (const TRV_COUNTRY_LOCALE &row : TRV_COUNTRY_LOCALES)
        if (row.countryCode == code) return row.locale;
    return nullptr;
}

const char *CountryToLanguage(const char *locale)
{
    if (!locale) return nullptr;
    for (const TRV_COUNTRY_LANGUAGE &row : TRV_COUNTRY_LANGUAGES)
        if (std::strcmp(row.locale, locale) == 0) return row.language;
    return nullptr;
}

void CopyNarrowText(TRV_ICHAR *destination, const char *source)
{
    if (source && *source) WidenText(source, destination);
}

// [TORV_LANG] ----------------------------------------------------------------------------

namespace
{

const TRV_ICHAR LANGUAGE_VARIABLE[] = u"TORV_LANG";

// Copies a usable part into buffer (and into requested when given); anything else is
// ignored as if the part were absent.
void TakePart(const std::u16string &part, TRV_ICHAR *buffer, TRV_ICHAR *requested)
{
    if (!buffer || !TRV_INTERNATIONAL::IsUsableName(part.c_str())) return;
    CopyText(buffer, part.c_str());
    if (requested) CopyText(requested, part.c_str());
}

} // namespace

void ParseLanguageVariable(TRV_ICHAR *codeSet, TRV_ICHAR *locale, TRV_ICHAR *language)
{
    std::u16string value;
    if (!OsGetEnvironment(LANGUAGE_VARIABLE, value) || value.empty()) return;

    // The language is everything before the first '_', a '.' included, and only a
    // locale carries a code set. So a value with a '.' before every '_' has no locale:
    // all of it is the language ("de.IBM_850").
    std::size_t underscore = value.find(u'_');
    if (underscore > value.find(u'.')) underscore = std::u16string::npos;
    TakePart(value.substr(0, underscore), language, TRV_LANGUAGE_MANAGER::Instance().requestedName);
    if (underscore == std::u16string::npos) return;

    const std::u16string rest = value.substr(underscore + 1);
    const std::size_t point = rest.find(u'.');
    TakePart(rest.substr(0, point), locale, TRV_LOCALE_MANAGER::Instance().requestedName);
    if (point != std::u16string::npos) TakePart(rest.substr(point + 1), codeSet, nullptr);
}

// [Code set] -----------------------------------------------------------------------------

namespace
{

const TRV_ICHAR NO_MAP_CODE_SET[] = u"UNICODE";

// The global map when its tables read from the international data file (which it does
// not own); null otherwise. Closing the file hands the file to that map.
TRV_CHARACTER_MAP *mapReadingI18nStorage = nullptr;

void ReplaceSeparator(TRV_ICHAR from, TRV_ICHAR to)
{
    if (!TRV_SEARCH_PATH::global) return;
    for (TRV_SEARCH_PATH_ENTRY *entry = TRV_SEARCH_PATH::global->First(); entry; entry = entry->Next())
        ReplaceChar(entry->Text(), from, to);
}

} // namespace

int CodePageOfCodeSet(const TRV_ICHAR *name)
{
    const std::u16string prefix = u"IBM_";
    if (!name || std::u16string(name).rfind(prefix, 0) != 0 || !name[prefix.size()]) return 0;
    int codePage = 0;
    for (const TRV_ICHAR *c = name + prefix.size(); *c; ++c)
    {
        if (*c < u'0' || *c > u'9' || codePage > 65535) return 0;
        codePage = codePage * 10 + (*c - u'0');
    }
    return codePage;
}

namespace
{

// The map of a single-byte DOS code page from the table the machine has for it (the
// source "unicode.dat" is built from), or null when it has none.
std::unique_ptr<TRV_CHARACTER_MAP> MachineCodePageMap(const TRV_ICHAR *name)
{
    const int codePage = CodePageOfCodeSet(name);
    char16_t characters[256];
    if (!codePage || !platform::CodePageCharacters(codePage, characters)) return nullptr;
    return std::make_unique<TRV_CHARACTER_MAP>(name, TRV_CHARACTER_MAP::CodePageTable(characters), 1);
}

// Tells the text screen the characters the map read from the file gives the bytes of a
// single-byte code page, which it then shows without a converter of its own.
void ShowMapCharacters(const TRV_CHARACTER_MAP &map, int codePage)
{
    if (!codePage || map.leadRangeCount || !map.toUnicode) return;
    char16_t characters[256];
    for (unsigned byte = 0; byte < 256; ++byte)
        characters[byte] = map.toUnicode->Lookup(static_cast<std::uint16_t>(byte));
    platform::ShowCodePageCharacters(codePage, characters);
}

} // namespace

std::int16_t LoadCodeSetMap()
{
    const TRV_ICHAR *name = TRV_INTERNATIONAL::codeSetName;
    TRV_CHARACTER_MAP *current = TRV_CHARACTER_MAP::Global();
    if (CompareText(name, current->name) == 0 || CompareText(name, NO_MAP_CODE_SET) == 0) return 0;

    int error = 0;
    std::unique_ptr<TRV_CHARACTER_MAP> map = LoadCharacterMap(name, TRV_INTERNATIONAL::secondaryCodeSetName,
                                                              TRV_INTERNATIONAL::i18nStorage, error);
    if (map) ShowMapCharacters(*map, CodePageOfCodeSet(name));
    // Without the file the start-up map would stay, whose table is not the one the hosts
    // type and show text in: a character typed would be stored as another.
    if (!map) map = MachineCodePageMap(name);
    if (!map) return static_cast<std::int16_t>(error ? error : TRV_EINVAL);

    const TRV_ICHAR oldSeparator = current->separator;
    const TRV_ICHAR newSeparator = map->separator;
    TRV_CHARACTER_MAP *installed = map.release();
    if (current == mapReadingI18nStorage) mapReadingI18nStorage = nullptr;
    delete TRV_CHARACTER_MAP::SetGlobal(installed);
    if (!installed->storage) mapReadingI18nStorage = installed;
    if (newSeparator != oldSeparator) ReplaceSeparator(oldSeparator, newSeparator);
    return 0;
}

void SetDefaultSecondaryCodeSet()
{
    WidenText(defaultSecondaryCodeSet, TRV_INTERNATIONAL::secondaryCodeSetName);
}

// [Country] ------------------------------------------------------------------------------

std::int16_t dosCountryCode = 0;

namespace
{

bool countryInfoRead = false;

// Offsets in DOS's country record.
enum COUNTRY_RECORD : int
{
    DATE_FORMAT = 0, // word: 0 month-day-year, 1 day-month-year, 2 year-month-day
    CURRENCY = 2,    // 5 bytes, zero-terminated
    THOUSANDS = 7,   // 2 bytes each, zero-terminated
    DECIMAL = 9,
    DATE_MARK = 11,
    TIME_MARK = 13,
    CURRENCY_FORMAT = 15,
    CURRENCY_DECIMALS = 16,
    TIME_FORMAT = 17 // 0 12-hour, 1 24-hour
};

constexpr int CURRENCY_BYTES = 5;
constexpr int MARK_BYTES = 2;

// A zero-terminated text of at most `bytes` bytes of the record in the DOS code page,
// converted by the global map and cut to a field of `size` characters.
void DosText(const std::uint8_t *record, int offset, int bytes, TRV_ICHAR *field, int size)
{
    TRV_ICHAR text[CURRENCY_BYTES + 1] = {};
    const char *start = reinterpret_cast<const char *>(record + offset);
    int length = 0;
    while (length < bytes && start[length])
        ++length;
    TRV_CHARACTER_MAP::Global()->ToUnicodeInto(text, start, bytes, length);
    CopyTextWithin(field, text, size);
}

// Whether DOS has a lead-byte table whose first range is empty (the Japanese country
// code on a machine running a single-byte code page).
bool EmptyLeadByteTable()
{
    const std::uint8_t *table = DosLeadByteTable();
    return table && table[0] == 0 && table[1] == 0;
}

void EditDefaultLocale(const std::uint8_t *record)
{
    TRV_LOCALE_DATA &data = TRV_LOCALE_MANAGER::defaultLocale->data;

    static const std::int16_t DATE_ORDERS[] = {1, 2, 4};
    const unsigned dateFormat = record[DATE_FORMAT] | record[DATE_FORMAT + 1] << 8;
    if (dateFormat < 3) data.dateDefaults = DATE_ORDERS[dateFormat];

    DosText(record, CURRENCY, CURRENCY_BYTES, data.moneySymbol, TRV_LOCALE_SYMBOL_SIZE);
    DosText(record, CURRENCY, CURRENCY_BYTES, data.isoMoneySymbol, TRV_LOCALE_ISO_SYMBOL_SIZE);
    DosText(record, THOUSANDS, MARK_BYTES, data.numberGroupMark, TRV_LOCALE_MARK_SIZE);
    DosText(record, THOUSANDS, MARK_BYTES, data.moneyGroupMark, TRV_LOCALE_MARK_SIZE);
    DosText(record, DECIMAL, MARK_BYTES, data.numberPoint, TRV_LOCALE_MARK_SIZE);
    DosText(record, DECIMAL, MARK_BYTES, data.moneyPoint, TRV_LOCALE_MARK_SIZE);
    DosText(record, DATE_MARK, MARK_BYTES, data.dateMark, TRV_LOCALE_MARK_SIZE);
    DosText(record, TIME_MARK, MARK_BYTES, data.timeMark, TRV_LOCALE_MARK_SIZE);
    data.plusSignPlace = data.minusSignPlace = 1;

    const std::uint8_t currencyFormat = record[CURRENCY_FORMAT];
    if (currencyFormat < TRV_CURRENCY_FORMAT_COUNT)
    {
        const TRV_CURRENCY_PLACING &placing = TRV_CURRENCY_PLACINGS[currencyFormat];
        data.plusSpacing = data.minusSpacing = placing.spacing;
        data.moneyFirstIfPlus = data.moneyFirstIfMinus = placing.moneyFirst;
        if (currencyFormat == 4)
        {
            // The symbol stands for the point. The point holds 3 characters, DOS's
            // symbol up to 4: the fourth is cut.
            CopyTextWithin(data.moneyPoint, data.moneySymbol, TRV_LOCALE_MARK_SIZE);
            data.moneySymbol[0] = 0;
        }
    }

    data.moneyDecimals = data.isoMoneyDecimals = record[CURRENCY_DECIMALS];
    if (record[TIME_FORMAT] == 0)
        data.timeDefaults = 16;
    else if (record[TIME_FORMAT] == 1)
        data.timeDefaults = 32;
}

} // namespace

std::int16_t ReadCountryInfo(TRV_ICHAR *language, TRV_ICHAR *locale, int force)
{
    if (countryInfoRead && !force) return 0;
    countryInfoRead = true;

    std::uint8_t record[platform::COUNTRY_RECORD_SIZE] = {};
    platform::REGISTERS registers;
    registers.ax = 0x3800;
    registers.pointer = record;
    platform::Interrupt(0x21, registers);
    // A DOS that gives no country leaves everything as it is: an all-zero record would
    // clear every separator.
    if (registers.Carry()) return 0;

    std::int16_t code = registers.AL() == 0xFF ? static_cast<std::int16_t>(registers.bx) : registers.AL();
    if (code == 81 && EmptyLeadByteTable()) code = 1;
    dosCountryCode = code;

    TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
    const char *localeName = CountryCodeToLocale(code);
    if (localeName)
    {
        CopyNarrowText(locale, localeName);
        CopyNarrowText(locales.requestedName, localeName);
        if (const char *languageName = CountryToLanguage(localeName))
        {
            CopyNarrowText(language, languageName);
            CopyNarrowText(TRV_LANGUAGE_MANAGER::Instance().requestedName, languageName);
        }
    }

    TRV_LOCALE *defaultLocale = TRV_LOCALE_MANAGER::defaultLocale;
    if (!defaultLocale) return record[TIME_FORMAT];
    // Only a listed country renames the default locale. An unknown one leaves the name,
    // so that a locale that TORV_LANG asked for (already in the buffer) is still loaded
    // by the change of default that follows, instead of being taken for this one.
    if (localeName)
    {
        CopyText(defaultLocale->name, locale);
        CopyText(locales.defaultName, locale);
    }
    EditDefaultLocale(record);
    return record[TIME_FORMAT];
}

// [Defaults] -----------------------------------------------------------------------------

void SetDefaultLocaleAndLanguage(const TRV_ICHAR *locale, const TRV_ICHAR *language)
{
    TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    locales.ChangeDefault(locale);
    languages.ChangeDefault(language);

    if (!locale || !*locale || !language || !*language) return;
    // Formed apart from the name buffers: the two names may be 11 characters each. A
    // combined name that does not fit a name is not looked for.
    const std::u16string combined = std::u16string(language) + u'_' + locale;
    locales.ChangeDefault(combined.c_str());
    languages.ChangeDefault(combined.c_str());
}

// [Sequence] -----------------------------------------------------------------------------

void StartInternational()
{
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();

    delete TRV_INTERNATIONAL::i18nStorage;
    TRV_INTERNATIONAL::i18nStorage =
        new TRV_STORAGE_VIEW(TRV_INTERNATIONAL::i18nFileName ? TRV_INTERNATIONAL::i18nFileName : u"i18n.dat");

    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {};
    TRV_ICHAR locale[TRV_I18N_NAME_SIZE] = {};
    CopyTextWithin(language, TRV_LANGUAGE_MANAGER::Instance().defaultName, TRV_I18N_NAME_SIZE);
    CopyTextWithin(locale, TRV_LOCALE_MANAGER::Instance().defaultName, TRV_I18N_NAME_SIZE);

    ParseLanguageVariable(TRV_INTERNATIONAL::codeSetName, locale, language);
    LoadCodeSetMap();
    ReadCountryInfo(language, locale, 0);
    ParseLanguageVariable(nullptr, locale, language);
    SetDefaultLocaleAndLanguage(locale, language);
}

void CloseInternationalData()
{
    TRV_STORAGE_VIEW *storage = TRV_INTERNATIONAL::i18nStorage;
    TRV_INTERNATIONAL::i18nStorage = nullptr;
    if (!storage) return;
    // A map whose tables still read from the file keeps it until the map goes: the map
    // outlives the file in the shut-down, and its tables load their ranges on first use.
    TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    if (map == mapReadingI18nStorage && !map->storage)
    {
        map->storage.reset(storage);
        mapReadingI18nStorage = nullptr;
        return;
    }
    delete storage;
}

void ResetInternationalStartup()
{
    mapReadingI18nStorage = nullptr;
    countryInfoRead = false;
    dosCountryCode = 0;
}
