// The international start-up: which language, locale and code set the program uses.
//
// Three sources, weakest first: the compiled-in defaults ("en", "US"), the DOS country
// settings, and the variable TORV_LANG (language[_locale[.codeset]]), which overrides the
// country. The country settings also rewrite the compiled-in "US" locale in place, so
// numbers, money, dates and times follow the machine's country even when "i18n.dat" has
// no locale for it. The sequence runs once, when the input manager is made, after the
// screen has named the code set after the DOS code page.
//
// Sections:
//   [Tables]     DOS country code -> locale, locale -> language, currency placing
//   [Steps]      the steps of the sequence, each usable alone
//   [Sequence]   StartInternational and its counterpart CloseInternationalData
#pragma once

#include "foundation/i18n/international.hpp"

#include <cstdint>

// [Tables] -------------------------------------------------------------------------------

struct TRV_COUNTRY_LOCALE
{
    std::int16_t countryCode;
    const char *locale;
};

struct TRV_COUNTRY_LANGUAGE
{
    const char *locale;
    const char *language;
};

// Placing of the currency symbol for DOS currency formats 0 to 4.
struct TRV_CURRENCY_PLACING
{
    std::int16_t spacing;    // plusSpacing and minusSpacing
    std::int16_t moneyFirst; // moneyFirstIfPlus and moneyFirstIfMinus
};

constexpr int TRV_COUNTRY_LOCALE_COUNT = 31;
constexpr int TRV_COUNTRY_LANGUAGE_COUNT = 43;
constexpr int TRV_CURRENCY_FORMAT_COUNT = 5;

extern const TRV_COUNTRY_LOCALE TRV_COUNTRY_LOCALES[TRV_COUNTRY_LOCALE_COUNT];
extern const TRV_COUNTRY_LANGUAGE TRV_COUNTRY_LANGUAGES[TRV_COUNTRY_LANGUAGE_COUNT];
extern const TRV_CURRENCY_PLACING TRV_CURRENCY_PLACINGS[TRV_CURRENCY_FORMAT_COUNT];

// The locale name of a DOS country code; null for a code not listed.
const char *CountryCodeToLocale(std::int16_t code);
// The language of a locale (country) name, compared byte for byte; null when not listed.
const char *CountryToLanguage(const char *locale);
// Widens source into destination when source is not empty; an empty (or null) source
// leaves destination unchanged. Pre: destination holds the source and its terminator.
void CopyNarrowText(TRV_ICHAR *destination, const char *source);

// [Steps] --------------------------------------------------------------------------------

// The DOS country code that ReadCountryInfo found (0 before it ran).
extern std::int16_t dosCountryCode;

// Splits TORV_LANG (language[_locale[.codeset]]) into its parts: the language ends at the
// first '_' unless a '.' comes first, which makes the whole value the language (so
// "de.IBM_850" names a language and no code set). The code set goes to codeSet when
// given; the locale to locale and to the locale manager's requestedName; the language to
// language and to the language manager's requestedName. Buffers are TRV_I18N_NAME_SIZE
// characters. A part that is absent leaves its buffer unchanged. The variable is outside
// input and its parts become directory names in "i18n.dat" and "unicode.dat": a part that
// is empty, longer than 11 characters, holds '~' or is "." or ".." is ignored like an
// absent one.
void ParseLanguageVariable(TRV_ICHAR *codeSet, TRV_ICHAR *locale, TRV_ICHAR *language);

// The DOS code page of a code set's name ("IBM_850": 850); 0 for another name.
int CodePageOfCodeSet(const TRV_ICHAR *name);

// Makes the map of TRV_INTERNATIONAL::codeSetName (with the secondary code set) the
// global character map, unless it is the current one already or "UNICODE". The code set
// of a single-byte DOS code page that "unicode.dat" does not give is taken from the table
// the machine has for it, so that the text typed and shown is the text stored whatever
// program starts the input manager. Another code set that cannot be loaded, or that the
// file lacks, leaves the current map in place. When
// the new map's directory separator differs from the old one's, every directory of the
// search path takes the new one. 0 when the map asked for is in place (or none is
// loaded for it), otherwise the error that stopped the loading (TRV_ENOENT for a
// missing code set).
std::int16_t LoadCodeSetMap();

// Reads DOS's country information once (again only with force): names the locale and the
// language after the DOS country where it is listed (into the buffers and the managers'
// requestedName), names the default locale after it and edits the default locale's
// separators, currency, date order and clock from the DOS record. The result is DOS's
// time-format byte, 0 when nothing was done.
std::int16_t ReadCountryInfo(TRV_ICHAR *language, TRV_ICHAR *locale, int force);

// Makes locale and language the defaults, then language_locale where the file has it.
void SetDefaultLocaleAndLanguage(const TRV_ICHAR *locale, const TRV_ICHAR *language);

// Puts the default secondary code-set name of the hardware layer ("AT", or "ATi"/"ATm"
// under code page 932) into TRV_INTERNATIONAL::secondaryCodeSetName.
void SetDefaultSecondaryCodeSet();

// [Sequence] -----------------------------------------------------------------------------

// The whole start-up, in its fixed order: the built-in locales, "i18n.dat" (or
// i18nFileName) opened read-only along the search path, TORV_LANG, the character map, the
// DOS country, TORV_LANG again so that it overrides the country, and the defaults.
void StartInternational();
// Closes the international data file opened by StartInternational (the input manager's
// shut-down).
void CloseInternationalData();
// Forgets that ReadCountryInfo ran and the country it found (a new machine; used by
// tests).
void ResetInternationalStartup();
