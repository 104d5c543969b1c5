// The international start-up on a virtual PC: TORV_LANG, the code-set map, DOS's country
// records and the choice of the default locale and language.
//
// DOS answers the country call from the host locale; most cases script its record
// instead, through a protected-mode int 21h handler that answers AX=3800h with a record
// of their own and passes every other call on to DOS. The international data file is a
// scratch one with a few planted locales and languages; the code sets come from the
// build's "unicode.dat" along TORV_PATH.
//
// Sections:
//   [Fixture]        the machine, the environment, a fresh international state
//   [TORV_LANG]      the parts and the names that are ignored
//   [Sequence]       the whole start-up under several TORV_LANG values and countries
//   [Country]        the DOS record: once only, currency formats, failures, the host's
//   [Code set]       the character map and the data file it reads from
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/dos/country.hpp"
#include "platform/dos/dos.hpp"
#include "platform/utf8.hpp"
#include "tests/foundation/i18n/i18n_fixture.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iconv.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace
{

// [Fixture] --------------------------------------------------------------------------------

std::string Narrow(const TRV_ICHAR *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// The country record DOS gives while a case scripts one; every other call goes to DOS.
struct SCRIPTED_DOS
{
    static inline std::optional<platform::COUNTRY_INFO> country;
    static inline bool refuse = false; // answer the country call with an error
    static inline int countryCalls = 0;

    static void Handler(platform::REGISTERS &registers)
    {
        if (registers.ax == 0x3800 && (country || refuse))
        {
            ++countryCalls;
            if (refuse)
            {
                registers.ax = 2;
                registers.SetCarry(true);
                return;
            }
            platform::WriteCountryRecord(*country, static_cast<std::uint8_t *>(registers.pointer));
            registers.bx = country->countryCode;
            registers.SetAL(country->countryCode < 0xFF ? static_cast<std::uint8_t>(country->countryCode)
                                                        : 0xFF);
            registers.SetCarry(false);
            return;
        }
        platform::DosRealIntr(0x21, registers);
    }
};

platform::COUNTRY_INFO Country(std::uint16_t code)
{
    platform::COUNTRY_INFO info;
    info.countryCode = code;
    return info;
}

// A German record: day-month-year with '.', ',' as the point, "DM" after the amount with
// a blank, a 24-hour clock.
platform::COUNTRY_INFO Germany()
{
    platform::COUNTRY_INFO info = Country(49);
    info.dateFormat = 1;
    info.currencySymbol = "DM";
    info.thousandsSeparator = ".";
    info.decimalSeparator = ",";
    info.dateSeparator = ".";
    info.timeSeparator = ":";
    info.currencyFormat = 3;
    info.currencyDecimals = 2;
    info.timeFormat = 1;
    return info;
}

// A locale of the planted file: the "US" data with a point that tells where it came from.
TRV_LOCALE_DATA Marked(const TRV_ICHAR *point)
{
    TRV_LOCALE_DATA data = TRV_US_LOCALE_DATA;
    CopyText(data.numberPoint, point);
    return data;
}

const TRV_BUILTIN_MESSAGE NO_WORDS[] = {{"", -1, ""}, {nullptr, 0, ""}};

class StartupTest : public I18N_FILE_TEST
{
protected:
    void SetUp() override
    {
        I18N_FILE_TEST::SetUp();
        for (const char *name : {"TORV_LANG", "TORV_CODEPAGE", "LC_ALL", "LC_TIME", "LC_NUMERIC",
                                 "LC_MONETARY", "LANG", "TORV_PATH"})
        {
            if (const char *value = std::getenv(name)) saved[name] = value;
            ::unsetenv(name);
        }
        const auto path = saved.find("TORV_PATH");
        ::setenv("TORV_PATH",
                 path != saved.end() && !path->second.empty() ? path->second.c_str() : TORV_TEST_DATA, 1);
        searchPath = std::make_unique<TRV_SEARCH_PATH>(nullptr, 0);
        searchPath->AddFromEnvironment(u"TORV_PATH");
        TRV_SEARCH_PATH::global = searchPath.get();

        machine = std::make_unique<HEADLESS_MACHINE>();
        ResetHardwareLayer();
        ResetInternationalStartup();
        ForgetInternationalObjects();
        platform::DOSSETPROTVEC(0x21, SCRIPTED_DOS::Handler, nullptr);
        SCRIPTED_DOS::country.reset();
        SCRIPTED_DOS::refuse = false;
        SCRIPTED_DOS::countryCalls = 0;

        // As the text screen leaves them: the code set of the DOS code page.
        CopyText(TRV_INTERNATIONAL::codeSetName, u"IBM_437");
        TRV_INTERNATIONAL::secondaryCodeSetName[0] = 0;
        InstallStartupCharacterMap();
        TRV_INTERNATIONAL::i18nFileName = fileName.c_str();
    }

    void TearDown() override
    {
        CloseInternationalData();
        TRV_CHARACTER_MAP::DeleteGlobal();
        ForgetInternationalObjects();
        TRV_INTERNATIONAL::i18nFileName = nullptr;
        CopyText(TRV_INTERNATIONAL::codeSetName, u"ISO8859-1");
        SCRIPTED_DOS::country.reset();
        machine.reset();
        TRV_SEARCH_PATH::global = nullptr;
        for (const char *name : {"TORV_LANG", "TORV_CODEPAGE", "LC_ALL", "LC_TIME", "LC_NUMERIC",
                                 "LC_MONETARY", "LANG", "TORV_PATH"})
        {
            ::unsetenv(name);
            if (const auto found = saved.find(name); found != saved.end())
                ::setenv(name, found->second.c_str(), 1);
        }
        I18N_FILE_TEST::TearDown();
    }

    void PlantLocale(const TRV_ICHAR *name, const TRV_ICHAR *point)
    {
        ASSERT_EQ(TRV_INTERNATIONAL::MakeTypeDirectory(writer, TRV_LOCALE::CLASS_NAME, 1), 0);
        TRV_LOCALE locale;
        CopyText(locale.name, name);
        locale.data = Marked(point);
        ASSERT_EQ(locale.WriteToI18nFile(writer), 0);
    }

    // The file of most cases: locales CA, DE and de_CH, languages de and fr.
    void PlantFile()
    {
        PlantLocale(u"CA", u"c");
        PlantLocale(u"DE", u"d");
        PlantLocale(u"de_CH", u"h");
        PlantDirectory(TRV_LANGUAGE::TYPE_NAME, u"de");
        PlantDirectory(TRV_LANGUAGE::TYPE_NAME, u"fr");
        ASSERT_EQ(writer->Commit(0), 0);
    }

    static void SetLanguageVariable(const char *value)
    {
        if (value)
            ::setenv("TORV_LANG", value, 1);
        else
            ::unsetenv("TORV_LANG");
    }

    static std::string DefaultLocaleName() { return Narrow(TRV_LOCALE_MANAGER::defaultLocale->name); }
    static const TRV_LOCALE_DATA &DefaultData() { return TRV_LOCALE_MANAGER::defaultLocale->data; }

    std::map<std::string, std::string> saved;
    std::unique_ptr<TRV_SEARCH_PATH> searchPath;
    std::unique_ptr<HEADLESS_MACHINE> machine;
};

// [TORV_LANG] ------------------------------------------------------------------------------

TEST_F(StartupTest, TheVariableSplitsIntoLanguageLocaleAndCodeSet)
{
    struct CASE
    {
        const char *value; // null: unset
        const char *language, *locale, *codeSet;
    };
    // The buffers start as "L0", "C0" and "S0": a part that is absent or ignored leaves
    // its buffer so.
    static const CASE cases[] = {
        {nullptr, "L0", "C0", "S0"},
        {"", "L0", "C0", "S0"},
        {"de", "de", "C0", "S0"},
        {"de_CH", "de", "CH", "S0"},
        {"fr_CA.IBM_863", "fr", "CA", "IBM_863"},
        {"de.IBM_850", "de.IBM_850", "C0", "S0"}, // no '_': the whole value is the language
        {"_CH", "L0", "CH", "S0"},
        {"de_", "de", "C0", "S0"},
        {"de_CH.", "de", "CH", "S0"},
        {"de_CH_X", "de", "CH_X", "S0"},               // only the first '_' splits
        {"abcdefghijk_CH", "abcdefghijk", "CH", "S0"}, // 11 characters fit a name
        {"abcdefghijkl_CH", "L0", "CH", "S0"},         // 12 do not: ignored
        {"de_ABCDEFGHIJKL", "de", "C0", "S0"},         // a locale of 12
        {"de_CH.IBM_8500000000", "de", "CH", "S0"},    // a code set of 12
        {"~de_CH", "L0", "CH", "S0"},                  // '~' would leave the directory
        {"de_C~H.IBM_~850", "de", "C0", "S0"},
        {"..", "L0", "C0", "S0"},
        {".", "L0", "C0", "S0"},
        {"de_..", "de", "C0", "S0"},    // an empty locale and the code set "."
        {".._CH", ".._CH", "C0", "S0"}, // a '.' first: all of it is a language's name
        {"de_CH...", "de", "CH", "S0"}, // the code set ".."
        {"de_CH..", "de", "CH", "S0"},  // the code set "."
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        SetLanguageVariable(c.value);
        TRV_ICHAR language[TRV_I18N_NAME_SIZE] = u"L0", locale[TRV_I18N_NAME_SIZE] = u"C0",
                  codeSet[TRV_I18N_NAME_SIZE] = u"S0";
        ForgetInternationalObjects();
        ParseLanguageVariable(codeSet, locale, language);
        EXPECT_EQ(Narrow(language), c.language);
        EXPECT_EQ(Narrow(locale), c.locale);
        EXPECT_EQ(Narrow(codeSet), c.codeSet);
        // The managers are told only what was taken.
        const std::string language0 = std::string(c.language) == "L0" ? "" : c.language;
        const std::string locale0 = std::string(c.locale) == "C0" ? "" : c.locale;
        EXPECT_EQ(Narrow(TRV_LANGUAGE_MANAGER::Instance().requestedName), language0);
        EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::Instance().requestedName), locale0);
    }
}

TEST_F(StartupTest, WithoutACodeSetBufferTheCodeSetPartIsDropped)
{
    SetLanguageVariable("fr_CA.IBM_863");
    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {}, locale[TRV_I18N_NAME_SIZE] = {};
    ParseLanguageVariable(nullptr, locale, language);
    EXPECT_EQ(Narrow(language), "fr");
    EXPECT_EQ(Narrow(locale), "CA");
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::codeSetName), "IBM_437");
}

// [Sequence] -------------------------------------------------------------------------------

struct SEQUENCE_CASE
{
    const char *name;
    const char *variable; // TORV_LANG; null: unset
    platform::COUNTRY_INFO country;
    int codePage;        // of the virtual DOS
    const char *codeSet; // of the global map afterwards
    std::int16_t dosCountry;
    const char *localeName;      // of the default locale object
    const char *numberPoint;     // its data: the DOS record's, or a planted locale's
    const char *languageDefault; // the language manager's default name
    const char *requestedLocale, *requestedLanguage;
};

platform::COUNTRY_INFO Japan()
{
    platform::COUNTRY_INFO info = Country(81);
    info.dateFormat = 2;
    return info;
}

class StartupSequence : public StartupTest, public testing::WithParamInterface<SEQUENCE_CASE>
{
};

TEST_P(StartupSequence, ChoosesLocaleLanguageAndCodeSet)
{
    const SEQUENCE_CASE &c = GetParam();
    PlantFile();
    SetLanguageVariable(c.variable);
    SCRIPTED_DOS::country = c.country;
    ASSERT_TRUE(platform::SetDosCodePage(c.codePage));
    // As the text screen names it.
    CopyText(TRV_INTERNATIONAL::codeSetName,
             (u"IBM_" + std::u16string(WidenPath(std::to_string(c.codePage)))).c_str());

    StartInternational();

    EXPECT_EQ(Narrow(TRV_CHARACTER_MAP::Global()->name), c.codeSet);
    EXPECT_EQ(dosCountryCode, c.dosCountry);
    ASSERT_NE(TRV_LOCALE_MANAGER::defaultLocale, nullptr);
    EXPECT_EQ(DefaultLocaleName(), c.localeName);
    EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::Instance().defaultName), c.localeName);
    EXPECT_EQ(Narrow(DefaultData().numberPoint), c.numberPoint);
    EXPECT_EQ(Narrow(TRV_LANGUAGE_MANAGER::Instance().defaultName), c.languageDefault);
    EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::Instance().requestedName), c.requestedLocale);
    EXPECT_EQ(Narrow(TRV_LANGUAGE_MANAGER::Instance().requestedName), c.requestedLanguage);
    // The neutral locale is never touched.
    ASSERT_NE(TRV_LOCALE_MANAGER::neutralLocale, nullptr);
    EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::neutralLocale->name), "twb");
    EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::neutralLocale->data.numberPoint), ".");
}

const SEQUENCE_CASE sequenceCases[] = {
    // The DOS country's locale keeps the DOS data (the file's "DE" is not taken); its
    // language becomes the default because the file has it.
    {"GermanyWithoutVariable", nullptr, Germany(), 437, "IBM_437", 49, "DE", ",", "de", "DE", "de"},
    // TORV_LANG overrides the country: its code set is loaded, its locale and language
    // replace the DOS ones where the file has them.
    {"CanadianFrenchOnGermany", "fr_CA.IBM_863", Germany(), 437, "IBM_863", 49, "CA", "c", "fr", "CA", "fr"},
    // A language alone leaves the DOS country's locale.
    {"LanguageAloneOnGermany", "de", Germany(), 437, "IBM_437", 49, "DE", ",", "de", "DE", "de"},
    {"LanguageAloneOnFrance", "de", Country(33), 437, "IBM_437", 33, "FR", ".", "de", "FR", "de"},
    // Without '_' the whole value is a language the file lacks; the code set stays.
    {"LanguageWithPoint", "de.IBM_850", Country(1), 437, "IBM_437", 1, "US", ".", "", "US", "de.IBM_850"},
    // Then the combined name is looked for as well.
    {"SwissGerman", "de_CH", Germany(), 437, "IBM_437", 49, "de_CH", "h", "de", "CH", "de"},
    // Japan on a single-byte code page is the United States.
    {"JapanOnCodePage437", nullptr, Japan(), 437, "IBM_437", 1, "US", ".", "", "US", "en"},
    {"JapanOnCodePage932", nullptr, Japan(), 932, "IBM_932", 81, "JP", ".", "", "JP", "ja"},
    // A country that the tables lack names nothing: the compiled-in locale keeps its
    // name and carries the DOS data...
    {"UnknownCountry", nullptr, Country(7), 437, "IBM_437", 7, "US", ".", "", "", ""},
    // ...and a locale TORV_LANG asks for is still loaded from the file.
    {"UnknownCountryWithVariable", "fr_CA", Country(7), 437, "IBM_437", 7, "CA", "c", "fr", "CA", "fr"},
    // A code set that "unicode.dat" lacks leaves the map.
    {"MissingCodeSet", "de_DE.IBM_999", Germany(), 437, "IBM_850", 49, "DE", ",", "de", "DE", "de"},
    // Unusable parts are ignored: the DOS country stands.
    {"UnusableParts", "~x_~DE.~UNICODE", Germany(), 437, "IBM_437", 49, "DE", ",", "de", "DE", "de"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartupSequence, testing::ValuesIn(sequenceCases),
                         [](const testing::TestParamInfo<SEQUENCE_CASE> &info) { return info.param.name; });

TEST_F(StartupTest, ClassesRegisteredLaterTakeTheChosenLanguage)
{
    // The file has German texts for one class only.
    TRV_LANGUAGE german;
    german.className = u"GREETING";
    CopyText(german.name, u"de");
    TRV_LANGUAGE_ENTRY entries[] = {{u"", -1, {}}, {u"Hallo", 1, {}}};
    german.entries = entries;
    german.count = 2;
    ASSERT_EQ(german.WriteToI18nFile(writer), 0);
    german.entries = nullptr;
    german.count = 0;
    ASSERT_EQ(writer->Commit(0), 0);
    SCRIPTED_DOS::country = Germany();

    StartInternational();

    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    const TRV_BUILTIN_MESSAGE hello[] = {{"", -1, ""}, {"Hello", 1, ""}, {nullptr, 0, ""}};
    languages.AddBuiltin(u"GREETING", hello);
    languages.AddBuiltin(u"OTHER", NO_WORDS);
    TRV_LANGUAGE *greeting = TRV_LANGUAGE_MANAGER::ObtainLanguage(u"GREETING");
    TRV_LANGUAGE *other = TRV_LANGUAGE_MANAGER::ObtainLanguage(u"OTHER");
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Narrow(greeting->FindText(1)), "Hallo");
    EXPECT_EQ(Narrow(greeting->name), "de");
    EXPECT_EQ(Narrow(other->name), "en"); // keeps its compiled-in texts
    languages.Release(greeting);
    languages.Release(other);
}

TEST_F(StartupTest, WithoutTheDataFileTheCountryStillEditsTheBuiltInLocale)
{
    TRV_INTERNATIONAL::i18nFileName = u"/nonexistent/i18n.dat";
    SetLanguageVariable("fr_CA");
    SCRIPTED_DOS::country = Germany();

    StartInternational();

    ASSERT_NE(TRV_INTERNATIONAL::i18nStorage, nullptr);
    EXPECT_NE(TRV_INTERNATIONAL::i18nStorage->error, 0);
    EXPECT_EQ(DefaultLocaleName(), "DE");
    EXPECT_EQ(Narrow(DefaultData().numberPoint), ",");
    EXPECT_EQ(Narrow(TRV_LANGUAGE_MANAGER::Instance().defaultName), "");
    EXPECT_EQ(Narrow(TRV_LOCALE_MANAGER::Instance().requestedName), "CA");
}

// [Country] --------------------------------------------------------------------------------

TEST_F(StartupTest, TheCountryRecordEditsTheDefaultLocale)
{
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    SCRIPTED_DOS::country = Germany();
    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = u"en", locale[TRV_I18N_NAME_SIZE] = u"US";

    EXPECT_EQ(ReadCountryInfo(language, locale, 0), 1);

    EXPECT_EQ(Narrow(language), "de");
    EXPECT_EQ(Narrow(locale), "DE");
    const TRV_LOCALE_DATA &data = DefaultData();
    EXPECT_EQ(data.dateDefaults, 2);
    EXPECT_EQ(data.timeDefaults, 32);
    EXPECT_EQ(Narrow(data.moneySymbol), "DM");
    EXPECT_EQ(Narrow(data.isoMoneySymbol), "DM");
    EXPECT_EQ(Narrow(data.numberGroupMark), ".");
    EXPECT_EQ(Narrow(data.moneyGroupMark), ".");
    EXPECT_EQ(Narrow(data.numberPoint), ",");
    EXPECT_EQ(Narrow(data.moneyPoint), ",");
    EXPECT_EQ(Narrow(data.dateMark), ".");
    EXPECT_EQ(Narrow(data.timeMark), ":");
    EXPECT_EQ(data.plusSpacing, 1);
    EXPECT_EQ(data.minusSpacing, 1);
    EXPECT_EQ(data.moneyFirstIfPlus, 0);
    EXPECT_EQ(data.moneyFirstIfMinus, 0);
    EXPECT_EQ(data.plusSignPlace, 1);
    EXPECT_EQ(data.minusSignPlace, 1);
    EXPECT_EQ(data.moneyDecimals, 2);
    EXPECT_EQ(data.isoMoneyDecimals, 2);
    // The compiled-in record itself is left alone.
    EXPECT_EQ(Narrow(TRV_US_LOCALE_DATA.numberPoint), ".");
}

TEST_F(StartupTest, ReadCountryInfoRunsOnceUnlessForced)
{
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    SCRIPTED_DOS::country = Germany();
    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {}, locale[TRV_I18N_NAME_SIZE] = {};
    EXPECT_EQ(ReadCountryInfo(language, locale, 0), 1);

    SCRIPTED_DOS::country = Country(33); // 12-hour clock
    language[0] = locale[0] = 0;
    EXPECT_EQ(ReadCountryInfo(language, locale, 0), 0);
    EXPECT_EQ(SCRIPTED_DOS::countryCalls, 1);
    EXPECT_EQ(Narrow(locale), "");
    EXPECT_EQ(DefaultLocaleName(), "DE");
    EXPECT_EQ(dosCountryCode, 49);

    EXPECT_EQ(ReadCountryInfo(language, locale, 1), 0); // the time-format byte of France's record
    EXPECT_EQ(SCRIPTED_DOS::countryCalls, 2);
    EXPECT_EQ(Narrow(locale), "FR");
    EXPECT_EQ(DefaultLocaleName(), "FR");
    EXPECT_EQ(DefaultData().timeDefaults, 16);
}

TEST_F(StartupTest, CurrencyFormatsPlaceTheSymbol)
{
    struct CASE
    {
        std::uint8_t format;
        const char *symbol;
        std::int16_t spacing, first;
        const char *moneySymbol, *moneyPoint;
    };
    static const CASE cases[] = {
        {0, "$", 0, 1, "$", "."},
        {1, "kr", 0, 0, "kr", "."},
        {2, "SFr", 1, 1, "SFr", "."},
        {3, "DM", 1, 0, "DM", "."},
        // The symbol stands for the point...
        {4, "$", 0, 1, "", "$"},
        // ...and a symbol of four characters is cut to the three the point holds.
        {4, "Esc.", 0, 1, "", "Esc"},
        // A format beyond the table leaves the placing as it was.
        {5, "Kc", 0, 1, "Kc", "."},
    };
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        TRV_LOCALE_MANAGER::defaultLocale->data = TRV_US_LOCALE_DATA;
        platform::COUNTRY_INFO info = Country(1);
        info.currencySymbol = c.symbol;
        info.currencyFormat = c.format;
        SCRIPTED_DOS::country = info;
        TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {}, locale[TRV_I18N_NAME_SIZE] = {};
        ReadCountryInfo(language, locale, 1);
        const TRV_LOCALE_DATA &data = DefaultData();
        EXPECT_EQ(data.plusSpacing, c.spacing);
        EXPECT_EQ(data.minusSpacing, c.spacing);
        EXPECT_EQ(data.moneyFirstIfPlus, c.first);
        EXPECT_EQ(data.moneyFirstIfMinus, c.first);
        EXPECT_EQ(Narrow(data.moneySymbol), c.moneySymbol);
        EXPECT_EQ(Narrow(data.moneyPoint), c.moneyPoint);
        EXPECT_EQ(Narrow(data.isoMoneySymbol), c.symbol);
    }
}

TEST_F(StartupTest, DateOrdersAndClocksOfTheRecord)
{
    struct CASE
    {
        std::uint16_t dateFormat;
        std::uint8_t timeFormat;
        std::int16_t dateDefaults, timeDefaults;
    };
    // Values DOS does not define leave the locale's own.
    static const CASE cases[] = {{0, 0, 1, 16}, {1, 1, 2, 32}, {2, 1, 4, 32}, {3, 2, 7, 99}};
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.dateFormat);
        TRV_LOCALE_DATA &data = TRV_LOCALE_MANAGER::defaultLocale->data;
        data.dateDefaults = 7;
        data.timeDefaults = 99;
        platform::COUNTRY_INFO info = Country(1);
        info.dateFormat = c.dateFormat;
        info.timeFormat = c.timeFormat;
        SCRIPTED_DOS::country = info;
        TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {}, locale[TRV_I18N_NAME_SIZE] = {};
        EXPECT_EQ(ReadCountryInfo(language, locale, 1), c.timeFormat);
        EXPECT_EQ(data.dateDefaults, c.dateDefaults);
        EXPECT_EQ(data.timeDefaults, c.timeDefaults);
    }
}

TEST_F(StartupTest, ACountryCodeAbove254ComesInBX)
{
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    SCRIPTED_DOS::country = Country(358);
    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = {}, locale[TRV_I18N_NAME_SIZE] = {};
    ReadCountryInfo(language, locale, 0);
    EXPECT_EQ(dosCountryCode, 358);
    EXPECT_EQ(Narrow(locale), "FI");
    EXPECT_EQ(Narrow(language), "fi");
}

TEST_F(StartupTest, ACountryCallThatFailsChangesNothing)
{
    TRV_LOCALE_MANAGER::RegisterDefaultLocales();
    SCRIPTED_DOS::refuse = true;
    TRV_ICHAR language[TRV_I18N_NAME_SIZE] = u"en", locale[TRV_I18N_NAME_SIZE] = u"US";
    EXPECT_EQ(ReadCountryInfo(language, locale, 0), 0);
    EXPECT_EQ(SCRIPTED_DOS::countryCalls, 1);
    EXPECT_EQ(Narrow(locale), "US");
    EXPECT_EQ(Narrow(DefaultData().numberPoint), ".");
    EXPECT_EQ(Narrow(DefaultData().numberGroupMark), ",");
    EXPECT_EQ(Narrow(DefaultData().moneySymbol), "$");
}

TEST_F(StartupTest, TheHostsCLocaleThroughDos)
{
    // No script: DOS answers from the host locale, which is C in this case.
    platform::DOSSETPROTVEC(0x21, nullptr, nullptr);
    PlantFile();

    StartInternational();

    EXPECT_EQ(dosCountryCode, 1);
    EXPECT_EQ(DefaultLocaleName(), "US");
    const TRV_LOCALE_DATA &data = DefaultData();
    EXPECT_EQ(Narrow(data.numberPoint), ".");
    EXPECT_EQ(Narrow(data.numberGroupMark), "");
    EXPECT_EQ(Narrow(data.moneySymbol), ""); // C has no currency
    EXPECT_EQ(Narrow(data.dateMark), "/");
    EXPECT_EQ(data.dateDefaults, 1);
    EXPECT_EQ(data.timeDefaults, 32);
    EXPECT_EQ(Narrow(TRV_LANGUAGE_MANAGER::Instance().requestedName), "en");
}

TEST_F(StartupTest, RecordTextsAreReadInTheCodePage)
{
    // The record is read after code page 437 was loaded: its byte 0x9D is the yen sign,
    // where the start-up map (code page 850) has U+00D8.
    platform::COUNTRY_INFO info = Country(44);
    info.currencySymbol = "\x9D";
    info.thousandsSeparator = "\xFA";
    SCRIPTED_DOS::country = info;
    PlantFile();

    StartInternational();

    EXPECT_EQ(Narrow(TRV_CHARACTER_MAP::Global()->name), "IBM_437");
    EXPECT_EQ(std::u16string(DefaultData().moneySymbol), u"\u00A5");
    EXPECT_EQ(std::u16string(DefaultData().numberGroupMark), u"\u00B7");
    EXPECT_EQ(DefaultLocaleName(), "GB");
}

// [Code set] -------------------------------------------------------------------------------

TEST_F(StartupTest, TheMapIsLoadedOnlyWhenItChanges)
{
    TRV_CHARACTER_MAP *before = TRV_CHARACTER_MAP::Global();
    CopyText(TRV_INTERNATIONAL::codeSetName, u"IBM_850"); // the start-up map's name
    EXPECT_EQ(LoadCodeSetMap(), 0);
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), before);

    CopyText(TRV_INTERNATIONAL::codeSetName, u"UNICODE"); // no map for it
    EXPECT_EQ(LoadCodeSetMap(), 0);
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), before);

    CopyText(TRV_INTERNATIONAL::codeSetName, u"IBM_999");
    EXPECT_EQ(LoadCodeSetMap(), TRV_ENOENT);
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), before);

    CopyText(TRV_INTERNATIONAL::codeSetName, u"IBM_437");
    EXPECT_EQ(LoadCodeSetMap(), 0);
    EXPECT_NE(TRV_CHARACTER_MAP::Global(), before);
    EXPECT_EQ(Narrow(TRV_CHARACTER_MAP::Global()->name), "IBM_437");
    EXPECT_EQ(static_cast<std::uint8_t>(TRV_CHARACTER_MAP::Global()->ToHardwareChar(u'\u00C7')[0]), 0x80);
}

// The bytes of utf8 in the code page, by its converter alone; empty when it has none.
std::string ConvertedBytes(const char *converter, const std::string &utf8)
{
    const iconv_t handle = iconv_open(converter, "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1)) return {};
    char buffer[16];
    char *in = const_cast<char *>(utf8.data()), *out = buffer;
    std::size_t inLeft = utf8.size(), outLeft = sizeof buffer;
    const std::size_t done = iconv(handle, &in, &inLeft, &out, &outLeft);
    iconv_close(handle);
    return done == static_cast<std::size_t>(-1) ? std::string() : std::string(buffer, out);
}

// The text screen draws the characters the map read from the file shows it, and the
// host's texts take their bytes from it, in place of the converter's: for every
// single-byte code page they must be the converter's own, so that nothing drawn or typed
// changes (a byte without a character draws as a space either way; the control bytes are
// drawn as the display's symbols by the screen itself, and left to the converter).
TEST_F(StartupTest, TheMapReadFromTheFileShowsTheConvertersCharactersAndBytes)
{
    std::size_t count = 0;
    const platform::DOS_CODE_PAGE *pages = platform::DosCodePages(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int page = pages[i].number;
        if (pages[i].doubleByte || !platform::IsKnownCodePage(page)) continue;
        const std::string name = "IBM_" + std::to_string(page);
        CopyText(TRV_INTERNATIONAL::codeSetName, std::u16string(name.begin(), name.end()).c_str());
        ASSERT_EQ(LoadCodeSetMap(), 0) << name;
        char16_t shown[256], converted[256];
        ASSERT_TRUE(platform::ShownCodePageCharacters(page, shown)) << name;
        ASSERT_TRUE(platform::CodePageCharacters(page, converted)) << name;
        for (int byte = 0x20; byte < 0x100; ++byte)
        {
            if (byte == 0x7F) continue;
            EXPECT_EQ(shown[byte], converted[byte] ? converted[byte] : u' ') << name << " byte " << byte;
        }
        for (int byte = 0x20; byte < 0x100; ++byte)
        {
            if (byte == 0x7F || !converted[byte]) continue;
            const std::string utf8 = platform::Utf8(converted[byte]);
            std::string bytes;
            const bool converts = platform::ToCodePage(utf8, page, bytes);
            EXPECT_EQ(converts ? bytes : std::string(), ConvertedBytes(pages[i].converter, utf8))
                << name << " byte " << byte;
        }
    }
}

TEST_F(StartupTest, TheSecondaryCodeSetNameComesFromTheHardwareLayer)
{
    SetDefaultSecondaryCodeSet();
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::secondaryCodeSetName), "AT");
    // Under code page 932 the hardware layer adds the kind of DOS.
    ASSERT_TRUE(platform::SetDosCodePage(932));
    EXPECT_EQ(DosCodePage(), 932);
    SetDefaultSecondaryCodeSet();
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::secondaryCodeSetName), defaultSecondaryCodeSet);
    EXPECT_EQ(Narrow(TRV_INTERNATIONAL::secondaryCodeSetName).size(), 3u);
}

} // namespace
