// Writes "i18n.dat", the international data file, through the library's own storage code:
//
//   make_i18n_data [--verbose] OUTPUT [LOCALE_SOURCES]
//
// - the code-set tree of "unicode.dat" (code_sets.hpp), so that the character map reads
//   its code set from this file whenever it is open;
// - ~TRV_INTERNATIONAL~LOCALE~<name>~LOCALE for every locale name of the start-up's
//   country tables;
// - ~TRV_INTERNATIONAL~LANGUAGE~<language>~TRV_DAY, TRV_MONTH and TRV_TIME for each of
//   their languages but "en", whose words are compiled in.
// The locales and words come from the C library's locale sources (LOCALE_SOURCES,
// /usr/share/i18n/locales by default). A name the sources have no data for is left out;
// --verbose lists what was left out and why. The output is reproducible and replaced only
// when its content changed (data_file.hpp).
//
// Sections:
//   [1] Which source file serves a name
//   [2] Writing locales and words
//   [3] main
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "tools/code_sets.hpp"
#include "tools/data_file.hpp"
#include "tools/locale_conversion.hpp"
#include "tools/locale_source.hpp"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

LOCALE_SOURCES *sources = nullptr;
bool verbose = false;

void LeftOut(const std::string &what, const std::string &why)
{
    if (verbose) std::printf("left out %s: %s\n", what.c_str(), why.c_str());
}

// [1] Which source file serves a name -------------------------------------------------------

// Language codes of the tables that the C library spells by their current codes.
struct RENAMED_LANGUAGE
{
    const char *table;
    const char *sources;
};
const RENAMED_LANGUAGE RENAMED_LANGUAGES[] = {{"iw", "he"}, {"no", "nb"}};

// Countries whose locale in the sources is of another language than the table's: there
// is no Arabic locale for Pakistan, whose national language's is taken.
struct OTHER_SOURCE
{
    const char *locale;
    const char *source;
};
const OTHER_SOURCE OTHER_SOURCES[] = {{"PK", "ur_PK"}};

std::string SourceLanguage(const char *language)
{
    for (const RENAMED_LANGUAGE &row : RENAMED_LANGUAGES)
        if (std::strcmp(row.table, language) == 0) return row.sources;
    return language;
}

// The source file of a locale (country) name: its language's locale for that country.
std::string LocaleSource(const char *locale)
{
    for (const OTHER_SOURCE &row : OTHER_SOURCES)
        if (std::strcmp(row.locale, locale) == 0) return row.source;
    const char *language = CountryToLanguage(locale);
    return language ? SourceLanguage(language) + "_" + locale : std::string();
}

bool IsOfLanguage(const std::string &source, const std::string &language)
{
    return source.size() > language.size() && source.compare(0, language.size(), language) == 0 &&
           source[language.size()] == '_';
}

// The source file of a language's words: that of the locale named like the language
// ("de" -> "DE") when the tables give it that language, else that of the first locale of
// the tables with that language whose source is in it.
std::string LanguageSource(const char *language)
{
    const std::string wanted = SourceLanguage(language);
    std::string home = language;
    for (char &c : home)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const char *homeLanguage = CountryToLanguage(home.c_str());
    if (homeLanguage && std::strcmp(homeLanguage, language) == 0)
    {
        const std::string source = LocaleSource(home.c_str());
        if (IsOfLanguage(source, wanted) && sources->Has(source)) return source;
    }
    for (const TRV_COUNTRY_LANGUAGE &row : TRV_COUNTRY_LANGUAGES)
    {
        if (std::strcmp(row.language, language) != 0) continue;
        const std::string source = LocaleSource(row.locale);
        if (IsOfLanguage(source, wanted) && sources->Has(source)) return source;
    }
    return std::string();
}

// [2] Writing locales and words -------------------------------------------------------------

std::u16string Wide(const char *text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

bool WriteLocale(TRV_STORAGE &storage, const char *name)
{
    const std::string source = LocaleSource(name);
    if (source.empty() || !sources->Has(source))
    {
        LeftOut(std::string("locale ") + name,
                "the locale sources have no " + (source.empty() ? name : source));
        return true;
    }
    LOCALE_RECORD record;
    std::string problem;
    if (!MakeLocaleRecord(*sources, source, record, problem))
    {
        LeftOut(std::string("locale ") + name, source + ": " + problem);
        return true;
    }
    TRV_LOCALE locale;
    CopyText(locale.name, Wide(name).c_str());
    locale.data = record.Data();
    locale.ownsData = 0; // the texts belong to the record
    if (locale.WriteToI18nFile(&storage) != 0)
    {
        std::fprintf(stderr, "make_i18n_data: the storage refused the locale %s\n", name);
        return false;
    }
    return true;
}

bool WriteLanguage(TRV_STORAGE &storage, const char *language)
{
    const std::string source = LanguageSource(language);
    if (source.empty())
    {
        LeftOut(std::string("language ") + language, "the locale sources have no locale in it");
        return true;
    }
    std::vector<WORD_TABLE> tables;
    std::string problem, omitted;
    if (!MakeWordTables(*sources, source, tables, problem, omitted))
    {
        LeftOut(std::string("language ") + language, source + ": " + problem);
        return true;
    }
    if (!omitted.empty()) LeftOut(std::string("language ") + language + " " + omitted, source);
    for (const WORD_TABLE &table : tables)
    {
        std::vector<TRV_LANGUAGE_ENTRY> entries(table.texts.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            entries[i].text = table.texts[i].c_str();
            entries[i].numberId = table.numberIds[i];
            entries[i].stringId[0] = 0;
        }
        TRV_LANGUAGE words;
        words.className = table.className;
        CopyText(words.name, Wide(language).c_str());
        words.count = static_cast<std::int16_t>(entries.size());
        words.entries = entries.data();
        words.ownsData = 0; // the texts belong to the table
        const std::int16_t result = words.WriteToI18nFile(&storage);
        words.entries = nullptr;
        words.count = 0;
        if (result != 0)
        {
            std::fprintf(stderr, "make_i18n_data: the storage refused the words of %s\n", language);
            return false;
        }
    }
    return true;
}

bool WriteInternational(TRV_STORAGE &storage)
{
    if (!WriteCodeSets(storage)) return false;

    // Every locale name of the tables: the language table names every country the
    // country-code table does, and more.
    std::set<std::string> languages;
    for (const TRV_COUNTRY_LANGUAGE &row : TRV_COUNTRY_LANGUAGES)
    {
        if (!WriteLocale(storage, row.locale)) return false;
        languages.insert(row.language);
    }
    for (const TRV_COUNTRY_LOCALE &row : TRV_COUNTRY_LOCALES)
        if (!CountryToLanguage(row.locale) && !WriteLocale(storage, row.locale)) return false;

    for (const std::string &language : languages)
    {
        if (language == "en")
        {
            LeftOut("language en", "its words are compiled in");
            continue;
        }
        if (!WriteLanguage(storage, language.c_str())) return false;
    }
    return true;
}

} // namespace

// [3] main ------------------------------------------------------------------------------------

int main(int argc, char **argv)
{
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--verbose") == 0)
    {
        verbose = true;
        ++first;
    }
    if (argc - first < 1 || argc - first > 2)
    {
        std::fprintf(stderr, "usage: make_i18n_data [--verbose] OUTPUT [LOCALE_SOURCES]\n");
        return 2;
    }
    LOCALE_SOURCES localeSources(argc - first == 2 ? argv[first + 1] : "/usr/share/i18n/locales");
    sources = &localeSources;
    return WriteDataFile("make_i18n_data", argv[first], WriteInternational);
}
