// Country information from host locales.
//
// The locales are built by the test itself (tests/platform/dos/host_locales.hpp); the
// record is then read through the same newlocale and nl_langinfo calls as in the program.
#include "platform/dos/country.hpp"
#include "platform/dos/dos.hpp"
#include "tests/platform/dos/host_locales.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using platform::COUNTRY_INFO;
using platform::HOST_LOCALE_FACTS;

// [SECTION] Expected records
struct EXPECTED
{
    // Names the locale to build and also the test instance; "C" is used without building.
    const char *locale;
    std::uint16_t countryCode;
    // 0 is month-day-year, 1 day-month-year, 2 year-month-day.
    std::uint16_t dateFormat;
    const char *dateSeparator, *timeSeparator;
    // 0 is the 12-hour clock, 1 the 24-hour clock.
    std::uint8_t timeFormat;
    const char *decimal, *thousands, *currency;
    // In the currency format, bit 0 puts the symbol after the amount and bit 1 adds a space
    // between them, so 3 is "amount, space, symbol".
    std::uint8_t currencyFormat, currencyDecimals;
    const char *list;
};

// Shared by the test on hand-written facts and by the HostLocale suite, so a changed row must hold
// for both.
const EXPECTED expectedIn437[] = {
    {"C", 1, 0, "/", ":", 1, ".", "", "", 0, 2, ","},
    {"en_US", 1, 0, "/", ":", 0, ".", ",", "$", 0, 2, ","},
    {"de_DE", 49, 1, ".", ":", 1, ",", ".", "EUR", 3, 2, ";"}, // no euro sign in 437
    {"fr_CH", 41, 1, ".", ":", 1, ".", "'", "CHF", 2, 2, ","}, // U+2019 becomes '
    {"ja_JP", 81, 2, "-", ":", 1, ".", ",", "JPY", 0, 0, ","}, // kanji separators fall back
};

void ExpectRecord(const COUNTRY_INFO &info, const EXPECTED &e)
{
    EXPECT_EQ(info.countryCode, e.countryCode);
    EXPECT_EQ(info.dateFormat, e.dateFormat);
    EXPECT_EQ(info.dateSeparator, e.dateSeparator);
    EXPECT_EQ(info.timeSeparator, e.timeSeparator);
    EXPECT_EQ(info.timeFormat, e.timeFormat);
    EXPECT_EQ(info.decimalSeparator, e.decimal);
    EXPECT_EQ(info.thousandsSeparator, e.thousands);
    EXPECT_EQ(info.currencySymbol, e.currency);
    EXPECT_EQ(info.currencyFormat, e.currencyFormat);
    EXPECT_EQ(info.currencyDecimals, e.currencyDecimals);
    EXPECT_EQ(info.listSeparator, e.list);
}

// [SECTION] The environment of a case
class LocaleEnvironment : public ::testing::Test
{
protected:
    // Returns the name to put in a locale variable, or an empty string when the build failed;
    // callers check that before using it.
    std::string Build(const std::string &name) { return locales.Build(name); }

    HOST_LOCALES locales;
};

// [SECTION] From the facts the C library gives

TEST(Country, RecordsFromTheFactsOfLocales)
{
    struct CASE
    {
        HOST_LOCALE_FACTS facts;
        // A reference suffices because the rows of expectedIn437 live as long as the program.
        const EXPECTED &expected;
    };
    // The last three numbers are decimals, symbol before amount, and space between. A -1 means not
    // given, and the C row then expects two decimals and format 0. Germany's 0 and 1 give format
    // 3, Switzerland's 1 and 1 give 2. Where page 437 lacks the symbol, the international one is
    // used without its trailing space: "EUR " becomes "EUR".
    const CASE cases[] = {
        {{"", "%m/%d/%y", "%H:%M:%S", ".", "", "", "", -1, -1, -1}, expectedIn437[0]},
        {{"US", "%m/%d/%Y", "%r", ".", ",", "$", "USD ", 2, 1, 0}, expectedIn437[1]},
        {{"DE", "%d.%m.%Y", "%T", ",", ".", "\u20AC", "EUR ", 2, 0, 1}, expectedIn437[2]},
        {{"CH", "%d. %m. %y", "%T", ".", "\u2019", "CHF", "CHF ", 2, 1, 1}, expectedIn437[3]},
        {{"JP", "%Y\u5E74%m\u6708%d\u65E5", "%H\u6642%M\u5206%S\u79D2", ".", ",", "\uFFE5", "JPY ", 0, 1, 0},
         expectedIn437[4]},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.expected.locale);
        ExpectRecord(platform::CountryFromLocale(c.facts, 437), c.expected);
    }
}

TEST(Country, TextsFollowTheCodePage)
{
    const HOST_LOCALE_FACTS japan{"JP", "%Y/%m/%d", "%H:%M", ".", ",", "\uFFE5", "JPY ", 0, 1, 0};
    // Page 932 has the fullwidth yen sign, as two bytes, so the symbol stays instead of giving way
    // to JPY as in 437.
    EXPECT_EQ(platform::CountryFromLocale(japan, 932).currencySymbol, "\x81\x8F");
    EXPECT_EQ(platform::CountryFromLocale(japan, 932).dateSeparator, "/");
    const HOST_LOCALE_FACTS euro{"FR", "%d/%m/%Y", "%H:%M:%S", ",", "\u202F", "\u20AC", "EUR ", 2, 0, 1};
    EXPECT_EQ(platform::CountryFromLocale(euro, 858).currencySymbol, "\xD5");
    // The narrow no-break space U+202F is not in page 437 and becomes an ordinary space.
    EXPECT_EQ(platform::CountryFromLocale(euro, 437).thousandsSeparator, " ");
    const HOST_LOCALE_FACTS pound{"GB", "%d/%m/%y", "%T", ".", ",", "\u00A3", "GBP ", 2, 1, 0};
    EXPECT_EQ(platform::CountryFromLocale(pound, 437).currencySymbol, "\x9C");
}

TEST(Country, TheRecordLayout)
{
    COUNTRY_INFO info;
    info.dateFormat = 1;
    info.currencySymbol = "ABCDE"; // longer than its field
    info.thousandsSeparator = ".";
    info.decimalSeparator = ",";
    info.dateSeparator = ".";
    info.timeSeparator = ":";
    info.listSeparator = ";";
    info.currencyFormat = 3;
    info.currencyDecimals = 2;
    info.timeFormat = 1;
    std::uint8_t record[platform::COUNTRY_RECORD_SIZE];
    platform::WriteCountryRecord(info, record);
    // The date format is a little-endian word. The currency has bytes 2 to 6, so four characters
    // and a zero fit and E is cut off. Thousands, decimal, date and time separators follow from 7
    // in two bytes each, then currency format, decimals and time format at 15 to 17. Bytes 18 to
    // 21 are the far pointer F000:E400, and the list separator is at 22.
    const std::uint8_t expected[24] = {1, 0,   'A', 'B', 'C', 'D', 0,    '.',  0,    ',',  0,   '.',
                                       0, ':', 0,   3,   2,   1,   0x00, 0xE4, 0x00, 0xF0, ';', 0};
    for (std::size_t i = 0; i < sizeof(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(record[i], expected[i]);
    }
    // The array starts uninitialised, so these zeros have to come from WriteCountryRecord.
    for (std::size_t i = 24; i < platform::COUNTRY_RECORD_SIZE; ++i)
        EXPECT_EQ(record[i], 0);
}

TEST(Country, TerritoriesGiveDosCountryCodes)
{
    struct CASE
    {
        const char *territory;
        std::uint16_t code;
    };
    // Canada has its own code 2, although it shares the telephone prefix 1; an unknown territory
    // counts as 1.
    static const CASE cases[] = {{"US", 1},   {"CA", 2},   {"DE", 49}, {"CH", 41}, {"JP", 81},
                                 {"TW", 886}, {"SA", 785}, {"", 1},    {"XX", 1}};
    for (const CASE &c : cases)
        EXPECT_EQ(platform::CountryCodeOfTerritory(c.territory), c.code) << c.territory;
}

// [SECTION] From host locales

class HostLocale : public LocaleEnvironment, public ::testing::WithParamInterface<EXPECTED>
{
};

// Sets the host's LANG, asks DOS for the record by the real-mode route, and compares both the
// returned bytes and the record read directly from the host locale.
TEST_P(HostLocale, CountryInformationThroughDos)
{
    const EXPECTED &e = GetParam();
    HEADLESS_MACHINE machine;
    if (std::string(e.locale) != "C")
    {
        const std::string name = Build(e.locale);
        ASSERT_FALSE(name.empty()) << "localedef could not build " << e.locale;
        machine.host.SetSetting("LANG", name.c_str());
    }
    std::uint16_t segment = 0;
    std::uint8_t *buffer = nullptr;
    // A real-mode call is given DS:DX, so the buffer must lie in emulated memory, not on the
    // test's stack.
    ASSERT_EQ(platform::DOSALLOCREALSEG(platform::COUNTRY_RECORD_SIZE, segment, buffer), 0);
    platform::REGISTERS r;
    // Function 38h with AL 0 asks for the current country.
    r.ax = 0x3800;
    r.ds = segment;
    r.dx = 0;
    platform::DosRealIntr(0x21, r);
    ASSERT_FALSE(r.Carry());
    EXPECT_EQ(r.bx, e.countryCode);
    // AL can repeat the code because the table's largest, 81, fits in a byte.
    EXPECT_EQ(r.AL(), e.countryCode);
    ExpectRecord(platform::CountryFromLocale(platform::ReadHostLocale(), 437), e);
    EXPECT_EQ(buffer[0], e.dateFormat);
    // The text fields end in a zero, so they can be read as C strings at their offsets 2 and 9.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(buffer + 2)), e.currency);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(buffer + 9)), e.decimal);
    EXPECT_EQ(buffer[17], e.timeFormat);
}

INSTANTIATE_TEST_SUITE_P(Locales, HostLocale, ::testing::ValuesIn(expectedIn437),
                         [](const ::testing::TestParamInfo<EXPECTED> &info)
                         { return std::string(info.param.locale); });

TEST_F(LocaleEnvironment, EachCategoryFollowsItsOwnVariable)
{
    const std::string us = Build("en_US");
    const std::string germany = Build("de_DE");
    ASSERT_FALSE(us.empty());
    ASSERT_FALSE(germany.empty());
    // There is no machine in this test, so the locale is read from the process environment.
    setenv("LANG", us.c_str(), 1);
    setenv("LC_TIME", germany.c_str(), 1);
    COUNTRY_INFO info = platform::CountryFromLocale(platform::ReadHostLocale(), 437);
    EXPECT_EQ(info.countryCode, 1); // LC_MONETARY from LANG
    EXPECT_EQ(info.dateFormat, 1);  // LC_TIME German
    EXPECT_EQ(info.timeFormat, 1);
    EXPECT_EQ(info.decimalSeparator, ".");

    setenv("LC_ALL", germany.c_str(), 1); // LC_ALL wins over everything
    info = platform::CountryFromLocale(platform::ReadHostLocale(), 437);
    EXPECT_EQ(info.countryCode, 49);
    EXPECT_EQ(info.decimalSeparator, ",");

    // LANG and LC_TIME are still set, but the unusable LC_ALL hides them: the dollar sign is gone
    // too.
    setenv("LC_ALL", "xx_YY.UTF-8", 1); // a locale the host lacks counts as C
    info = platform::CountryFromLocale(platform::ReadHostLocale(), 437);
    EXPECT_EQ(info.countryCode, 1);
    EXPECT_EQ(info.currencySymbol, "");
    EXPECT_EQ(info.timeFormat, 1);
}

TEST_F(LocaleEnvironment, TheHeadlessMachineHasItsOwnSettingsNotTheEnvironments)
{
    const std::string germany = Build("de_DE");
    ASSERT_FALSE(germany.empty());
    setenv("LANG", germany.c_str(), 1);
    HEADLESS_MACHINE machine;
    std::uint8_t record[platform::COUNTRY_RECORD_SIZE];
    // Gives DOS a plain pointer for the record and returns the country code from BX. Each call
    // reads the settings anew, so a changed setting shows without restarting DOS.
    auto country = [&record]
    {
        platform::REGISTERS r;
        r.ax = 0x3800;
        r.pointer = record;
        platform::Interrupt(0x21, r);
        return r.bx;
    };
    EXPECT_EQ(country(), 1); // C, whatever the environment says
    EXPECT_EQ(record[9], '.');
    // The country code follows LC_MONETARY alone, so it can change while the decimal separator
    // stays.
    machine.host.SetSetting("LC_MONETARY", germany.c_str());
    EXPECT_EQ(country(), 49);
    EXPECT_EQ(record[9], '.'); // LC_NUMERIC is still C
    machine.host.SetSetting("LC_ALL", germany.c_str());
    EXPECT_EQ(country(), 49);
    EXPECT_EQ(record[9], ',');
}

} // namespace
