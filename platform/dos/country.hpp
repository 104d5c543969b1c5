// DOS country information (int 21h AX=3800h) made from the host locale.
//
// The host's locale categories decide: LC_MONETARY the country (its territory) and the
// currency, LC_TIME the date order, the date and time separators and the 12- or 24-hour
// clock, LC_NUMERIC the decimal and thousands separators. Each category follows the
// usual rule: LC_ALL when set, else the category's own variable, else LANG, else "C" (the
// variables as the host gives them, HOST::Setting); a locale the host does not have
// counts as "C". The texts are put in the active DOS code
// page; what has no form there falls back (a space-like separator to a space, a curly
// apostrophe to ', a currency sign to its three-letter international code).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform
{

// What the record is made from, as the C library gives it (UTF-8 texts; -1 for a
// number the locale leaves unspecified).
struct HOST_LOCALE_FACTS
{
    std::string territory; // "DE" of de_DE.UTF-8; empty for C
    std::string dateFormat;
    std::string timeFormat;
    std::string decimalPoint;
    std::string thousandsSeparator;
    std::string currencySymbol;
    std::string internationalSymbol;
    int fractionDigits = -1;
    int symbolPrecedes = -1;
    int separatedBySpace = -1;
};

// The DOS record's contents. Texts are code-page bytes: the currency symbol at most 4,
// the separators at most 1 (empty: none).
struct COUNTRY_INFO
{
    std::uint16_t countryCode = 1;
    std::uint16_t dateFormat = 0; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    std::string currencySymbol;
    std::string thousandsSeparator;
    std::string decimalSeparator = ".";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string listSeparator = ",";
    std::uint8_t currencyFormat = 0; // bit 0 symbol follows, bit 1 space between, 4 replaces the point
    std::uint8_t currencyDecimals = 2;
    std::uint8_t timeFormat = 0; // 0 12-hour, 1 24-hour
};

constexpr std::size_t COUNTRY_RECORD_SIZE = 34;

HOST_LOCALE_FACTS ReadHostLocale();
COUNTRY_INFO CountryFromLocale(const HOST_LOCALE_FACTS &facts, int codePage);
// The DOS country code of a territory ("DE" gives 49); 1 (United States) when unknown.
std::uint16_t CountryCodeOfTerritory(std::string_view territory);
// The 34-byte record of int 21h AX=3800h.
void WriteCountryRecord(const COUNTRY_INFO &info, std::uint8_t *record);

} // namespace platform
