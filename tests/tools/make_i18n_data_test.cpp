// The generated "i18n.dat" of the build: its code sets, its locales and its day, month
// and time words load through the library's own loaders and managers.
//
// Sections:
//   [Fixture]     the file as the program's international data
//   [Code sets]   the tree of "unicode.dat", read by the character map
//   [Locales]     every locale name of the start-up's tables, some of their values, eras,
//                 and the host's country records of the same sources
//   [Words]       the languages' tables and their fall-backs
//   [Start-up]    the whole start-up over the file
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "foundation/text/string.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/dos/country.hpp"
#include "platform/dos/dos.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"
#include "tests/platform/dos/host_locales.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// [Fixture] --------------------------------------------------------------------------------

const std::u16string I18N_FILE = std::u16string(u"" TORV_TEST_DATA) + u"/i18n.dat";
const std::u16string UNICODE_FILE = std::u16string(u"" TORV_TEST_DATA) + u"/unicode.dat";

std::u16string Wide(const char *text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Locale and language names of the tables that the C library's sources have no data for.
const std::set<std::string> LEFT_OUT_LOCALES = {"YU"};
const std::set<std::string> LEFT_OUT_LANGUAGES = {"sh", "en"}; // en: compiled in

class GeneratedFile : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<TRV_STORAGE_VIEW>(I18N_FILE.c_str());
        ASSERT_EQ(view->error, 0) << "the build did not write i18n.dat";
        TRV_INTERNATIONAL::i18nStorage = view.get();
        ForgetInternationalObjects();
        // A default for the class "LOCALE" under a name the tables lack, so that every
        // name of the tables, "US" too, is read from the file.
        TRV_LOCALE_MANAGER::Instance().AddBuiltin(u"twb", TRV_NEUTRAL_LOCALE_DATA);
        fallBack = TRV_LOCALE_MANAGER::Instance().FirstObject();
    }

    void TearDown() override
    {
        ForgetInternationalObjects();
        TRV_INTERNATIONAL::i18nStorage = nullptr;
        TRV_CHARACTER_MAP::DeleteGlobal();
    }

    // The names in a directory of a storage, without "." and "..".
    static std::set<std::u16string> Names(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *directory)
    {
        std::set<std::u16string> names;
        EXPECT_EQ(storage.ChangeDirectory(directory), 0);
        for (const TRV_ICHAR *name = storage.FindFirstName(u"*"); name; name = storage.FindNextName())
            if (Text(name) != u"." && Text(name) != u"..") names.insert(name);
        return names;
    }

    static std::vector<std::uint8_t> Bytes(TRV_STORAGE_VIEW &storage, const std::u16string &path)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str(), 0);
        EXPECT_EQ(object.error, 0) << std::string(path.begin(), path.end());
        std::vector<std::uint8_t> bytes(object.ObjectStats() ? object.ObjectStats()->size : 0);
        if (!bytes.empty())
        {
            EXPECT_EQ(object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                      static_cast<int>(bytes.size()));
        }
        return bytes;
    }

    std::unique_ptr<TRV_STORAGE_VIEW> view;
    TRV_INTERNATIONAL *fallBack = nullptr;
};

// [Code sets] ------------------------------------------------------------------------------

TEST_F(GeneratedFile, CarriesTheCodeSetTreeOfUnicodeDat)
{
    TRV_STORAGE_VIEW unicode(UNICODE_FILE.c_str());
    ASSERT_EQ(unicode.error, 0);
    const std::set<std::u16string> sets = Names(*view, u"~TRV_INTERNATIONAL~UNICODE");
    EXPECT_EQ(sets, Names(unicode, u"~TRV_INTERNATIONAL~UNICODE"));
    EXPECT_TRUE(sets.count(u"IBM_437") && sets.count(u"IBM_850") && sets.count(u"IBM_932"));
    for (const std::u16string &set : sets)
        for (const char16_t *object : {u"toHardware", u"toUnicode", u"Mapping"})
        {
            const std::u16string path = u"~TRV_INTERNATIONAL~UNICODE~" + set + u"~" + object;
            SCOPED_TRACE(std::string(path.begin(), path.end()));
            EXPECT_EQ(Bytes(*view, path), Bytes(unicode, path));
        }
}

TEST_F(GeneratedFile, TheCharacterMapReadsItsCodeSetFromIt)
{
    struct CASE
    {
        const TRV_ICHAR *codeSet;
        TRV_ICHAR character;
        const char *bytes;
    };
    static const CASE cases[] = {
        {u"IBM_437", u'\u00C7', "\x80"},
        {u"IBM_850", u'\u00F8', "\x9B"},
        {u"IBM_932", u'\u3042', "\x82\xA0"}, // a double-byte character through "Mapping"
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.bytes));
        int error = -1;
        std::unique_ptr<TRV_CHARACTER_MAP> map = LoadCharacterMap(c.codeSet, nullptr, view.get(), error);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(map->storage, nullptr); // read from this file, not from "unicode.dat"
        EXPECT_EQ(std::string(map->ToHardwareChar(c.character)), c.bytes);
        EXPECT_EQ(map->ToUnicodeChar(c.bytes), c.character);
    }
}

// [Locales] --------------------------------------------------------------------------------

TEST_F(GeneratedFile, EveryLocaleNameOfTheTablesLoads)
{
    TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
    std::set<std::string> names;
    for (const TRV_COUNTRY_LANGUAGE &row : TRV_COUNTRY_LANGUAGES)
        names.insert(row.locale);
    for (const TRV_COUNTRY_LOCALE &row : TRV_COUNTRY_LOCALES)
        names.insert(row.locale);
    for (const std::string &name : names)
    {
        SCOPED_TRACE(name);
        TRV_LOCALE *locale = TRV_LOCALE_MANAGER::ObtainLocale(Wide(name.c_str()).c_str());
        ASSERT_NE(locale, nullptr);
        if (LEFT_OUT_LOCALES.count(name))
        {
            EXPECT_EQ(locale, fallBack);
            locales.Release(locale);
            continue;
        }
        EXPECT_NE(locale, fallBack);
        EXPECT_EQ(Text(locale->name), Wide(name.c_str()));
        EXPECT_EQ(locale->error, 0);
        const TRV_LOCALE_DATA &data = locale->data;
        EXPECT_FALSE(Text(data.numberPoint).empty());
        EXPECT_FALSE(Text(data.dateFormat).empty());
        EXPECT_FALSE(Text(data.timeFormat).empty());
        EXPECT_FALSE(Text(data.clock12Format).empty());
        EXPECT_EQ(Text(data.digitChars), u"0123456789");
        EXPECT_EQ(Text(data.altDigitChars).size(), 10u);
        EXPECT_TRUE(data.dateDefaults == 1 || data.dateDefaults == 2 || data.dateDefaults == 4 ||
                    data.dateDefaults == -1);
        EXPECT_TRUE(data.timeDefaults == 16 || data.timeDefaults == 32 || data.timeDefaults == -1);
        EXPECT_EQ(data.lastJulianDay, TRV_US_LOCALE_DATA.lastJulianDay);
        locales.Release(locale);
    }
}

TEST_F(GeneratedFile, LocalesCarryTheirCountrysConventions)
{
    struct CASE
    {
        const TRV_ICHAR *name;
        const TRV_ICHAR *numberPoint, *groupMark, *moneySymbol, *isoSymbol, *dateFormat, *dateMark;
        std::int16_t dateDefaults, timeDefaults, moneyFirst;
    };
    static const CASE cases[] = {
        {u"US", u".", u",", u"$", u"USD ", u"%m/%d/%Y", u"/", 1, 16, 1},
        {u"DE", u",", u".", u"\u20AC", u"EUR ", u"%d.%m.%Y", u".", 2, 32, 0},
        {u"CH", u".", u"\u2019", u"CHF", u"CHF ", u"%d.%m.%Y", u".", 2, 32, 1},
        {u"SE", u",", nullptr, u"kr", u"SEK ", u"%Y-%m-%d", u"-", 4, 32, 0},
        // Year, month and day signs instead of a separator: the format itself is used.
        {u"JP", u".", u",", u"\uFFE5", u"JPY ", u"%Y\u5E74%m\u6708%d\u65E5", nullptr, -1, -1, 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.name, c.name + TextLength(c.name)));
        TRV_LOCALE *locale = TRV_LOCALE_MANAGER::ObtainLocale(c.name);
        ASSERT_NE(locale, nullptr);
        const TRV_LOCALE_DATA &data = locale->data;
        EXPECT_EQ(Text(data.numberPoint), c.numberPoint);
        if (c.groupMark)
        {
            EXPECT_EQ(Text(data.numberGroupMark), c.groupMark);
        }
        EXPECT_EQ(Text(data.moneySymbol), c.moneySymbol);
        EXPECT_EQ(Text(data.isoMoneySymbol), c.isoSymbol);
        EXPECT_EQ(Text(data.dateFormat), c.dateFormat);
        if (c.dateMark)
        {
            EXPECT_EQ(Text(data.dateMark), c.dateMark);
        }
        EXPECT_EQ(data.dateDefaults, c.dateDefaults);
        EXPECT_EQ(data.timeDefaults, c.timeDefaults);
        EXPECT_EQ(data.moneyFirstIfPlus, c.moneyFirst);
        EXPECT_EQ(data.numberGroupSizes[0], 3);
        TRV_LOCALE_MANAGER::Instance().Release(locale);
    }
}

TEST_F(GeneratedFile, ErasOfTheSourcesGiveTheirYears)
{
    struct CASE
    {
        const TRV_ICHAR *locale;
        std::int16_t year, month, day;
        const TRV_ICHAR *expected;
    };
    static const CASE cases[] = {
        {u"JP", 2019, 5, 1, u"\u4EE4\u548C\u5143\u5E74"}, // the first year of an era has its own form
        {u"JP", 1990, 6, 1,
         u"\u5E73\u6210"
         u"2\u5E74"},
        {u"JP", 1800, 1, 1,
         u"\u897F\u66A6"
         u"1800\u5E74"},
        {u"TW", 1900, 1, 1,
         u"\u6C11\u524D"
         u"12\u5E74"},                               // counted back from 1911
        {u"TH", 2024, 6, 1, u"\u0E1E.\u0E28. 2567"}, // an era that starts before year 1
        {u"DE", 2024, 6, 1, u"2024"},                // no eras: the plain year
    };
    TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.year);
        locales.ChangeDefault(c.locale);
        ASSERT_EQ(Text(fallBack->name), c.locale); // the default object took the locale
        TRV_TIMESTAMP date(c.year, c.month, c.day);
        TRV_ICHAR text[32];
        EXPECT_GT(date.Format(text, 32, u"%EY"), 0);
        EXPECT_EQ(Text(text), c.expected);
    }
}

// The file's locale of a country against the DOS record that the host locale of the same
// source gives: two readings of one source, which must agree on what both carry.
std::string OrderOfDate(const std::u16string &format)
{
    std::string order;
    for (std::size_t i = 0; i + 1 < format.size(); ++i)
    {
        if (format[i] != u'%') continue;
        char16_t directive = format[++i];
        if (directive == u'E' && i + 1 < format.size()) directive = format[++i];
        const char part = std::u16string_view(u"de").find(directive) != std::u16string_view::npos      ? 'd'
                          : std::u16string_view(u"mvbBh").find(directive) != std::u16string_view::npos ? 'm'
                          : std::u16string_view(u"yY").find(directive) != std::u16string_view::npos    ? 'y'
                                                                                                       : 0;
        if (part && order.find(part) == std::string::npos) order += part;
    }
    return order;
}

std::string InCodePage(const TRV_ICHAR *text, int codePage)
{
    std::string bytes;
    return platform::ToCodePage(NarrowPath(Text(text)), codePage, bytes)
               ? bytes
               : std::string("\xFF\xFF\xFF\xFF\xFF");
}

TEST_F(GeneratedFile, LocalesAgreeWithTheHostsCountryRecordOfTheirSource)
{
    struct CASE
    {
        const char *source, *country;
        int codePage;
    };
    static const CASE cases[] = {
        {"en_US", "US", 437}, {"de_DE", "DE", 858}, {"en_GB", "GB", 850}, {"sv_SE", "SE", 850},
        {"nb_NO", "NO", 850}, {"de_CH", "CH", 850}, {"ja_JP", "JP", 932},
    };
    static const char *const DOS_ORDERS[] = {"mdy", "dmy", "ymd"};
    static const std::int16_t DATE_DEFAULTS[] = {1, 2, 4};
    HOST_LOCALES hostLocales;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.source);
        const std::string name = hostLocales.Build(c.source);
        ASSERT_FALSE(name.empty()) << "localedef could not build " << c.source;
        HEADLESS_MACHINE machine;
        machine.host.SetSetting("LC_ALL", name.c_str());
        ASSERT_TRUE(platform::SetDosCodePage(c.codePage));
        std::uint8_t record[platform::COUNTRY_RECORD_SIZE] = {};
        platform::REGISTERS r;
        r.ax = 0x3800;
        r.pointer = record;
        platform::Interrupt(0x21, r);
        ASSERT_FALSE(r.Carry());
        auto field = [&record](int offset)
        { return std::string(reinterpret_cast<const char *>(record + offset)); };

        // The record names the country whose locale the file has from that source.
        ASSERT_STREQ(CountryCodeToLocale(static_cast<std::int16_t>(r.bx)), c.country);
        TRV_LOCALE *locale = TRV_LOCALE_MANAGER::ObtainLocale(Wide(c.country).c_str());
        ASSERT_NE(locale, fallBack);
        const TRV_LOCALE_DATA &data = locale->data;

        // Dates: the order of the numbers always; the separator and the order's code
        // where the file's fields put plain separators between the numbers.
        ASSERT_LT(record[0], 3);
        EXPECT_EQ(OrderOfDate(Text(data.dateFormat)), DOS_ORDERS[record[0]]);
        if (data.dateDefaults != -1)
        {
            EXPECT_EQ(data.dateDefaults, DATE_DEFAULTS[record[0]]);
            EXPECT_EQ(field(11), InCodePage(std::u16string(1, data.dateMark[0]).c_str(), c.codePage));
        }
        // Times: the clock and the separator between hours and minutes.
        if (data.timeDefaults != -1)
        {
            EXPECT_EQ(data.timeDefaults, record[17] == 0 ? 16 : 32);
            EXPECT_EQ(field(13), InCodePage(std::u16string(1, data.timeMark[0]).c_str(), c.codePage));
        }
        else
            EXPECT_EQ(Text(data.timeFormat).find(u"%H") != std::u16string::npos, record[17] == 1);

        // Numbers: the point; the group mark, or a look-alike where the code page lacks it.
        EXPECT_EQ(field(9), InCodePage(data.numberPoint, c.codePage));
        const std::string mark = InCodePage(data.numberGroupMark, c.codePage);
        if (mark.size() <= 1)
            EXPECT_EQ(field(7), mark);
        else
            EXPECT_EQ(field(7).size(), 1u);

        // Money: the symbol (or its international code where the code page lacks it), its
        // side and blank, and the decimals.
        const std::string symbol = InCodePage(data.moneySymbol, c.codePage);
        if (symbol.size() <= 4)
            EXPECT_EQ(field(2), symbol);
        else
            EXPECT_EQ(Wide(field(2).c_str()), Text(data.isoMoneySymbol).substr(0, 3));
        EXPECT_EQ((record[15] & 1) == 0, data.moneyFirstIfPlus == 1);
        EXPECT_EQ((record[15] & 2) != 0, data.plusSpacing == 1);
        EXPECT_EQ(record[16], data.moneyDecimals);
        TRV_LOCALE_MANAGER::Instance().Release(locale);
    }
}

// [Words] ----------------------------------------------------------------------------------

TEST_F(GeneratedFile, EveryLanguageOfTheTablesHasItsDayAndMonthNames)
{
    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    std::set<std::string> names;
    for (const TRV_COUNTRY_LANGUAGE &row : TRV_COUNTRY_LANGUAGES)
        names.insert(row.language);
    for (const std::string &name : names)
    {
        SCOPED_TRACE(name);
        const bool present = !LEFT_OUT_LANGUAGES.count(name);
        for (const auto &[className, count] : {std::pair{u"TRV_DAY", 22}, std::pair{u"TRV_MONTH", 37}})
        {
            TRV_LANGUAGE *table = TRV_LANGUAGE_MANAGER::ObtainLanguage(className, Wide(name.c_str()).c_str());
            EXPECT_EQ(table != nullptr, present);
            if (!table) continue;
            EXPECT_EQ(table->count, count);
            EXPECT_EQ(table->entries[0].numberId, -1);
            EXPECT_EQ(Text(table->entries[0].text), u"");
            for (int i = 1; i < table->count; ++i)
            {
                EXPECT_EQ(table->entries[i].numberId, i);
                EXPECT_FALSE(Text(table->entries[i].text).empty());
            }
            languages.Release(table);
        }
    }
}

TEST_F(GeneratedFile, WordsOfTheLanguagesAndTheirFallBacks)
{
    struct CASE
    {
        const TRV_ICHAR *className, *language;
        std::int16_t numberId;
        const TRV_ICHAR *text;
        const TRV_ICHAR *from; // the name of the table that answers
    };
    static const CASE cases[] = {
        {u"TRV_DAY", u"de", 1, u"Sonntag", u"de"},
        {u"TRV_DAY", u"de", 9, u"Mo", u"de"},
        {u"TRV_DAY", u"de", 16, u"Mo", u"de"}, // the one abbreviation serves both forms
        {u"TRV_MONTH", u"fr", 8, u"ao\u00FBt", u"fr"},
        {u"TRV_MONTH", u"de", 3, u"M\u00E4rz", u"de"},
        {u"TRV_TIME", u"ja", 1, u"\u5348\u524D", u"ja"},
        {u"TRV_TIME", u"ja", 3, nullptr, u"ja"}, // no time-zone name in the sources
        // German has no a.m. and p.m. words: the compiled-in English ones stay.
        {u"TRV_TIME", u"de", 1, u"a.m.", u"en"},
    };
    // A timestamp registers the compiled-in tables on first use; after an earlier case
    // emptied the manager its first try finds none and the next registers them again.
    TRV_TIMESTAMP registers;
    if (!registers.ObtainNameTables(nullptr))
    {
        ASSERT_TRUE(registers.ObtainNameTables(nullptr));
    }
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.className, c.className + TextLength(c.className)) + " " +
                     std::to_string(c.numberId));
        TRV_LANGUAGE *table = TRV_LANGUAGE_MANAGER::ObtainLanguage(c.className, c.language);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Text(table->name), c.from);
        const TRV_ICHAR *text = table->FindText(c.numberId);
        if (c.text)
            EXPECT_EQ(Text(text), c.text);
        else
            EXPECT_EQ(text, nullptr);
        TRV_LANGUAGE_MANAGER::Instance().Release(table);
    }
}

// [Start-up] -------------------------------------------------------------------------------

TEST_F(GeneratedFile, TheStartUpOverTheFile)
{
    ForgetInternationalObjects();
    TRV_INTERNATIONAL::i18nStorage = nullptr;
    view.reset();
    const char *names[] = {"TORV_LANG",  "TORV_CODEPAGE", "LC_ALL", "LC_MONETARY",
                           "LC_NUMERIC", "LC_TIME",       "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char *name : names)
    {
        if (const char *value = std::getenv(name)) saved.emplace_back(name, value);
        ::unsetenv(name);
    }
    ::setenv("TORV_LANG", "de_CH.IBM_852", 1);
    {
        HEADLESS_MACHINE machine; // a C host locale: DOS says United States
        ResetHardwareLayer();
        ResetInternationalStartup();
        CopyText(TRV_INTERNATIONAL::codeSetName, u"IBM_437");
        TRV_INTERNATIONAL::i18nFileName = I18N_FILE.c_str();
        InstallStartupCharacterMap();

        StartInternational();

        TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
        EXPECT_EQ(Text(map->name), u"IBM_852");
        EXPECT_NE(map->toHardware, nullptr);
        EXPECT_EQ(map->storage, nullptr); // its tables read from "i18n.dat"
        EXPECT_EQ(dosCountryCode, 1);
        EXPECT_EQ(Text(TRV_LOCALE_MANAGER::defaultLocale->name), u"CH");
        EXPECT_EQ(Text(TRV_LOCALE_MANAGER::defaultLocale->data.numberGroupMark), u"\u2019");
        EXPECT_EQ(Text(TRV_LANGUAGE_MANAGER::Instance().defaultName), u"de");

        // The file closes with the input manager, before the map goes: the map keeps it
        // and still reads the ranges it has not used yet.
        TRV_STORAGE_VIEW *file = TRV_INTERNATIONAL::i18nStorage;
        CloseInternationalData();
        EXPECT_EQ(TRV_INTERNATIONAL::i18nStorage, nullptr);
        EXPECT_EQ(map->storage.get(), file);
        EXPECT_EQ(static_cast<std::uint8_t>(map->ToHardwareChar(u'\u2593')[0]), 0xB2);
        EXPECT_EQ(map->ToUnicodeChar("\xE1"), u'\u00DF');
        TRV_CHARACTER_MAP::DeleteGlobal();
        TRV_INTERNATIONAL::i18nFileName = nullptr;
        CopyText(TRV_INTERNATIONAL::codeSetName, u"ISO8859-1");
    }
    ::unsetenv("TORV_LANG");
    for (const auto &[name, value] : saved)
        ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace
