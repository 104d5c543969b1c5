// Character maps read from storages: the generated "unicode.dat" found along the search
// path, the international data file first, secondary code sets, damaged tables, and the
// global map that stays when a code set cannot be loaded.
#include "foundation/text/code_set_loader.hpp"

#include "foundation/errors.hpp"
#include "foundation/i18n/international.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/range_table.hpp"
#include "platform/dos/code_page.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;
using std::u16string;

constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// The search path of the program: the directories of TORV_PATH (the build's data
// directory when the tests run under ctest). The current directory is a scratch one, so
// that "unicode.dat" is found only along the path.
class CodeSetFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("TORV_PATH")) ::setenv("TORV_PATH", TORV_TEST_DATA, 1);
        std::string pattern = std::filesystem::temp_directory_path().string() + "/torv-codeset-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        std::filesystem::current_path(scratch);
        path = std::make_unique<TRV_SEARCH_PATH>(nullptr, 0);
        path->AddFromEnvironment(u"TORV_PATH");
        TRV_SEARCH_PATH::global = path.get();
    }

    void TearDown() override
    {
        TRV_SEARCH_PATH::global = nullptr;
        TRV_CHARACTER_MAP::DeleteGlobal();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(scratch);
    }

    std::unique_ptr<TRV_CHARACTER_MAP> Load(const TRV_ICHAR *name, TRV_STORAGE_VIEW *i18n = nullptr,
                                            const TRV_ICHAR *secondary = nullptr)
    {
        error = -1;
        return LoadCharacterMap(name, secondary, i18n, error);
    }

    static TRV_ICHAR Unicode(const TRV_CHARACTER_MAP &map, const char *bytes)
    {
        return map.ToUnicodeChar(bytes);
    }

    std::filesystem::path scratch;
    std::unique_ptr<TRV_SEARCH_PATH> path;
    int error = -1;
};

// [The generated file] --------------------------------------------------------------------

TEST_F(CodeSetFiles, EveryCodeSetOfTheGeneratedFileLoads)
{
    struct CASE
    {
        const TRV_ICHAR *name;
        const char *bytes;
        TRV_ICHAR ch;
    } cases[] = {
        {u"IBM_437", "\x80", 0x00C7},     {u"IBM_437", "\xB0", 0x2591},     {u"IBM_850", "\xD5", 0x0131},
        {u"IBM_852", "\x80", 0x00C7},     {u"IBM_855", "\x80", 0x0452},     {u"IBM_857", "\x8D", 0x0131},
        {u"IBM_860", "\x8E", 0x00C3},     {u"IBM_861", "\x8B", 0x00D0},     {u"IBM_862", "\x80", 0x05D0},
        {u"IBM_863", "\x84", 0x00C2},     {u"IBM_864", "\x80", 0x00B0},     {u"IBM_865", "\x9B", 0x00F8},
        {u"IBM_866", "\x80", 0x0410},     {u"IBM_869", "\x86", 0x0386},     {u"IBM_932", "\x88\x9F", 0x4E9C},
        {u"IBM_932", "\xB1", 0xFF71},     {u"IBM_936", "\xB0\xA1", 0x554A}, {u"IBM_949", "\xB0\xA1", 0xAC00},
        {u"IBM_950", "\xA4\x40", 0x4E00},
    };
    for (const CASE &c : cases)
    {
        std::unique_ptr<TRV_CHARACTER_MAP> map = Load(c.name);
        ASSERT_NE(map, nullptr) << u16string(c.name).size() << " error " << error;
        EXPECT_EQ(u16string(map->name), c.name);
        EXPECT_NE(map->storage, nullptr); // the map owns the file it reads from
        EXPECT_EQ(Unicode(*map, c.bytes), c.ch) << c.bytes;
        EXPECT_STREQ(map->ToHardwareChar(c.ch), c.bytes);
        EXPECT_STREQ(map->ToHardwareChar(u'A'), "A");
    }
}

TEST_F(CodeSetFiles, CodePage437MapsEveryByteBothWays)
{
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_437");
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(map->leadRangeCount, 0);
    for (int byte = 1; byte < 256; ++byte)
    {
        const char bytes[2] = {static_cast<char>(byte), 0};
        const TRV_ICHAR ch = map->ToUnicodeChar(bytes);
        EXPECT_STREQ(map->ToHardwareChar(ch), bytes) << std::hex << byte;
    }
    EXPECT_STREQ(map->ToHardwareChar(0x4E00), " "); // not in the code page: a space
}

// The display shows its symbols for the control bytes whatever the code page: with the
// generated file the text holds them as it does with the machine's own table (the map
// taken when the file is not found), so that a cascade's arrow (U+25BA) shows as 10h
// either way, and a key's character is the same.
TEST_F(CodeSetFiles, ControlBytesAreTheDisplaysSymbolsAsWithTheMachinesTable)
{
    std::size_t count = 0;
    const platform::DOS_CODE_PAGE *pages = platform::DosCodePages(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string number = std::to_string(pages[i].number);
        const u16string name = u"IBM_" + u16string(number.begin(), number.end());
        SCOPED_TRACE(number);
        std::unique_ptr<TRV_CHARACTER_MAP> loaded = Load(name.c_str());
        ASSERT_NE(loaded, nullptr) << error;
        char16_t characters[256];
        const bool singleByte = platform::CodePageCharacters(pages[i].number, characters);
        const TRV_CHARACTER_MAP machine(
            name.c_str(), singleByte ? TRV_CHARACTER_MAP::CodePageTable(characters) : nullptr, 1);
        for (int byte = 1; byte < 0x80; byte = byte == 0x1F ? 0x7F : byte + 1)
        {
            if (byte == 0x14 || byte == 0x15) continue; // no character in the machine's table
            const char bytes[2] = {static_cast<char>(byte), 0};
            const TRV_ICHAR ch = loaded->ToUnicodeChar(bytes);
            if (singleByte)
            {
                EXPECT_EQ(ch, machine.ToUnicodeChar(bytes)) << std::hex << byte;
            }
            // Back to bytes that show it: these, or the code set's own for the symbol.
            EXPECT_EQ(loaded->ToUnicodeChar(loaded->ToHardwareChar(ch)), ch) << std::hex << byte;
        }
        EXPECT_EQ(loaded->ToUnicodeChar("\x10"), 0x25BA);
        EXPECT_STREQ(loaded->ToHardwareChar(0x25BA), "\x10");
        EXPECT_EQ(loaded->ToUnicodeChar("\x09"), u'\t');
    }
}

TEST_F(CodeSetFiles, CodePage932ReadsTwoByteCharacters)
{
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_932");
    ASSERT_NE(map, nullptr) << error;
    ASSERT_EQ(map->leadRangeCount, 2);
    EXPECT_EQ(map->leadRanges[0].first, 0x81);
    EXPECT_EQ(map->leadRanges[0].last, 0x9F);
    EXPECT_EQ(map->leadRanges[1].first, 0xE0);
    EXPECT_EQ(map->leadRanges[1].last, 0xFC);
    EXPECT_EQ(map->HardwareCharSize("\x88\x9F"), 2);
    EXPECT_EQ(map->HardwareCharSize("\x41"), 1);
    EXPECT_EQ(map->HardwareCharSize("\xB1"), 1);

    const TRV_ICHAR text[] = {u'A', 0x65E5, 0x672C, 0xFF71, 0};
    char bytes[16];
    EXPECT_EQ(map->ToHardwareInto(bytes, text, sizeof bytes), 6);
    EXPECT_STREQ(bytes, "A\x93\xFA\x96\x7B\xB1");
    TRV_ICHAR back[8];
    EXPECT_EQ(map->ToUnicodeInto(back, bytes, -1), 4);
    EXPECT_EQ(u16string(back), u16string(text));
    EXPECT_STREQ(map->ToHardwareChar(u'\\'), "\\");
}

// [The storage to read from] --------------------------------------------------------------

// A storage in memory that holds code sets built by the test.
class CodeSetStorage : public CodeSetFiles
{
protected:
    static BYTES Table(std::map<std::uint16_t, std::uint16_t> values)
    {
        return TRV_RANGE_TABLE::Encode(values);
    }

    void Put(const u16string &path, const BYTES &bytes)
    {
        TRV_STORED_OBJECT object(&storage, path.c_str(), 0, CREATE);
        ASSERT_EQ(object.error, 0) << path.size();
        ASSERT_EQ(object.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }

    void MakeDirectories(const u16string &path)
    {
        u16string walked;
        for (std::size_t at = 1; at != u16string::npos;)
        {
            const std::size_t next = path.find(u'~', at);
            walked = path.substr(0, next);
            TRV_STORED_OBJECT_VIEW probe(&storage, walked.c_str());
            if (probe.error)
            {
                ASSERT_EQ(storage.MakeDirectory(walked.c_str()), 0);
            }
            at = next == u16string::npos ? next : next + 1;
        }
    }

    // A code set at directory whose single byte 0x41 shows mark, with the given lead bytes.
    void MakeCodeSet(const u16string &directory, TRV_ICHAR mark, BYTES mapping = {0, 0})
    {
        MakeDirectories(directory);
        Put(directory + u"~toHardware", Table({{mark, 0x41}}));
        Put(directory + u"~toUnicode", Table({{0x41, mark}}));
        Put(directory + u"~Mapping", mapping);
    }

    const u16string home = u"~TRV_INTERNATIONAL~UNICODE~";
    TRV_STORAGE storage{u"i18n", TRV_OPEN_MEMORY};
};

TEST_F(CodeSetStorage, TheInternationalDataFileComesFirst)
{
    MakeCodeSet(home + u"IBM_437", 0x263A);
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_437", &storage);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(map->storage, nullptr); // the international data file stays its owner's
    EXPECT_EQ(Unicode(*map, "A"), 0x263A);

    // A code set it lacks comes from "unicode.dat".
    map = Load(u"IBM_850", &storage);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_NE(map->storage, nullptr);
    EXPECT_EQ(Unicode(*map, "\x80"), 0x00C7);

    // The program's international data file is the one taken by default.
    TRV_INTERNATIONAL::i18nStorage = &storage;
    map = LoadCharacterMap(u"IBM_437", nullptr, error);
    TRV_INTERNATIONAL::i18nStorage = nullptr;
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(Unicode(*map, "A"), 0x263A);

    // A storage whose error is set is not used.
    storage.error = TRV_EINVAL;
    map = Load(u"IBM_437", &storage);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(Unicode(*map, "A"), u'A');
    storage.error = 0;
}

TEST_F(CodeSetStorage, SecondaryCodeSetsAreFoundFromThePrimary)
{
    MakeCodeSet(home + u"IBM_437", 0x263A);
    MakeCodeSet(home + u"IBM_437~AT", 0x2639);
    MakeCodeSet(u"~ELSEWHERE~XX", 0x263C);
    struct CASE
    {
        const TRV_ICHAR *secondary;
        bool hasSecondary;
    } cases[] = {{u"AT", true}, {u"~ELSEWHERE~XX", true}, {u"NONE", false}, {u"", false}, {nullptr, false}};
    for (const CASE &c : cases)
    {
        std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_437", &storage, c.secondary);
        ASSERT_NE(map, nullptr) << error;
        EXPECT_EQ(map->toHardware2 != nullptr, c.hasSecondary);
        EXPECT_EQ(map->toUnicode2 != nullptr, c.hasSecondary);
        EXPECT_EQ(Unicode(*map, "A"), 0x263A); // the primary comes first this way
    }
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_437", &storage, u"AT");
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->ToHardwareChar(0x2639), "A"); // and the secondary that way
}

// A file from elsewhere means what it says: a code set that gives the control bytes as
// control characters converts them so, both ways, and the display's symbols it lacks are
// unmapped.
TEST_F(CodeSetStorage, ControlBytesOfAFileAreWhatItsTablesSay)
{
    const u16string set = home + u"IBM_437";
    MakeDirectories(set);
    Put(set + u"~toHardware", Table({{0x0009, 0x09}, {0x0010, 0x10}, {0x001B, 0x1B}, {u'A', 0x41}}));
    Put(set + u"~toUnicode", Table({{0x09, 0x0009}, {0x10, 0x0010}, {0x1B, 0x001B}, {0x41, u'A'}}));
    Put(set + u"~Mapping", {0, 0});
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_437", &storage);
    ASSERT_NE(map, nullptr) << error;

    TRV_ICHAR text[8];
    EXPECT_EQ(map->ToUnicodeInto(text, "\x10\x41\x1B\t", -1), 4);
    EXPECT_EQ(u16string(text), u16string(u"\u0010A\u001B\t"));
    char bytes[8];
    EXPECT_EQ(map->ToHardwareInto(bytes, text, sizeof bytes), 4);
    EXPECT_STREQ(bytes, "\x10\x41\x1B\t");
    EXPECT_STREQ(map->ToHardwareChar(0x25BA), " ");
    EXPECT_EQ(Unicode(*map, "\x11"), u' ');
}

TEST_F(CodeSetStorage, DamagedOrMissingTablesLoadNoMap)
{
    const u16string set = home + u"IBM_437";
    struct CASE
    {
        const char *what;
        const TRV_ICHAR *object;
        BYTES bytes;
        int error;
    } cases[] = {
        {"overlapping ranges", u"~toUnicode", {0, 0, 2, 0, 0x41, 0, 0x45, 0, 0x44, 0, 0x46, 0}, TRV_EINVAL},
        {"ranges out of order", u"~toHardware", {0, 0, 2, 0, 9, 0, 9, 0, 1, 0, 1, 0, 7, 0, 7, 0}, TRV_EINVAL},
        {"a reversed range", u"~toHardware", {0, 0, 1, 0, 9, 0, 1, 0}, TRV_EINVAL},
        {"values beyond the object", u"~toUnicode", {0, 0, 1, 0, 0x41, 0, 0x42, 0, 0x3A, 0x26}, TRV_EINVAL},
        {"ranges beyond the object", u"~toUnicode", {0, 0, 0xFF, 0xFF, 0x41, 0}, TRV_EINVAL},
        {"a table cut short", u"~toUnicode", {0, 0, 1}, TRV_EINVAL},
        {"a negative lead-byte count", u"~Mapping", {0xFF, 0xFF, 0x81, 0x9F}, TRV_EINVAL},
        {"lead bytes beyond the object", u"~Mapping", {2, 0, 0x81, 0x9F}, TRV_EINVAL},
        {"more than 20 lead-byte ranges", u"~Mapping", BYTES(2 + 42, 0x15), TRV_EINVAL},
        {"a reversed lead-byte range", u"~Mapping", {1, 0, 0x9F, 0x81}, TRV_EINVAL},
        {"an empty mapping", u"~Mapping", {}, TRV_EINVAL},
    };
    for (const CASE &c : cases)
    {
        MakeCodeSet(set, 0x263A);
        Put(set + c.object, c.bytes);
        EXPECT_EQ(Load(u"IBM_437", &storage), nullptr) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }

    // A missing object, and a plain object where the code set's directory should be.
    MakeCodeSet(set, 0x263A);
    ASSERT_EQ(storage.DeleteEntry((set + u"~Mapping").c_str()), 0);
    TRV_CODE_SET_TABLES tables;
    EXPECT_EQ(ReadCodeSetTables(storage, u"IBM_437", nullptr, tables), TRV_ENOENT);
    EXPECT_EQ(tables.toHardware, nullptr);
    Put(home + u"IBM_999", {1, 2});
    EXPECT_EQ(ReadCodeSetTables(storage, u"IBM_999", nullptr, tables), TRV_ENOENT);

    // A secondary code set that is there must be whole.
    MakeCodeSet(set, 0x263A);
    MakeDirectories(set + u"~AT");
    Put(set + u"~AT~toHardware", Table({{1, 1}}));
    EXPECT_EQ(ReadCodeSetTables(storage, u"IBM_437", u"AT", tables), TRV_ENOENT);
    Put(set + u"~AT~toUnicode", {0, 0, 5, 0});
    EXPECT_EQ(ReadCodeSetTables(storage, u"IBM_437", u"AT", tables), TRV_EINVAL);
    EXPECT_EQ(tables.toHardware, nullptr);
}

TEST_F(CodeSetStorage, NamesThatAreNoCodeSetsAreRefused)
{
    MakeCodeSet(home + u"IBM_437", 0x263A);
    MakeCodeSet(u"~TRV_INTERNATIONAL~OTHER", 0x263A);
    const TRV_ICHAR *names[] = {nullptr, u"", u".", u"..", u"..~OTHER", u"IBM_437~AT", u"ABCDEFGHIJKL"};
    for (const TRV_ICHAR *name : names)
    {
        EXPECT_EQ(Load(name, &storage), nullptr) << (name ? u16string(name).size() : 99);
        EXPECT_EQ(error, TRV_EINVAL);
    }
    MakeCodeSet(home + u"ABCDEFGHIJK", 0x263A); // 11 characters fit the name
    EXPECT_NE(Load(u"ABCDEFGHIJK", &storage), nullptr) << error;
}

// One table on its own, at a path relative to the current directory; what fails to open
// leaves nothing open, so the object can be deleted at once.
TEST_F(CodeSetStorage, RangeTablesOpenOnTheirOwn)
{
    MakeCodeSet(home + u"IBM_437", 0x263A);
    ASSERT_EQ(storage.ChangeDirectory((home + u"IBM_437").c_str()), 0);
    int failure = -1;
    std::unique_ptr<TRV_RANGE_TABLE> table = OpenRangeTable(&storage, u"toUnicode", &failure);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(table->Lookup(0x41), 0x263A);
    EXPECT_EQ(table->Lookup(0x42), TRV_RANGE_TABLE::DEFAULT_VALUE);
    table.reset();

    Put(u"broken", {0, 0, 1, 0, 9, 0, 1, 0});
    struct CASE
    {
        const TRV_ICHAR *name;
        int error;
    } cases[] = {{u"none", TRV_ENOENT}, {u"broken", TRV_EINVAL}, {nullptr, TRV_EINVAL}};
    for (const CASE &c : cases)
    {
        failure = -1;
        EXPECT_EQ(OpenRangeTable(&storage, c.name, &failure), nullptr);
        EXPECT_EQ(failure, c.error) << (c.name ? u16string(c.name).size() : 99);
    }
    EXPECT_EQ(OpenRangeTable(nullptr, u"toUnicode"), nullptr);
    EXPECT_EQ(storage.DeleteEntry(u"broken"), 0) << "the failed table holds nothing open";
    EXPECT_EQ(storage.error, 0);
}

// Values are read range by range on first use: a damaged block met then gives the
// tables' default, never bytes from outside the object.
TEST_F(CodeSetStorage, ValuesAreReadOnFirstUse)
{
    std::map<std::uint16_t, std::uint16_t> values;
    for (std::uint16_t code = 0x8140; code < 0x8140 + 300; ++code)
        values[code] = static_cast<std::uint16_t>(0x4E00 + code - 0x8140);
    MakeCodeSet(home + u"IBM_932", 0x263A, {1, 0, 0x81, 0x81});
    Put(home + u"IBM_932~toUnicode", Table(values));
    std::unique_ptr<TRV_CHARACTER_MAP> map = Load(u"IBM_932", &storage);
    ASSERT_NE(map, nullptr) << error;
    ASSERT_EQ(map->toUnicode->count, 1);
    EXPECT_EQ(map->toUnicode->ranges[0].values, nullptr);
    EXPECT_EQ(Unicode(*map, "\x81\x41"), 0x4E01);
    EXPECT_NE(map->toUnicode->ranges[0].values, nullptr);
}

// [The global map] ------------------------------------------------------------------------

TEST_F(CodeSetStorage, ACodeSetThatCannotBeLoadedKeepsTheCurrentMap)
{
    InstallStartupCharacterMap();
    TRV_CHARACTER_MAP *startup = TRV_CHARACTER_MAP::Global();
    MakeCodeSet(home + u"IBM_437", 0x263A, {0xFF, 0xFF});

    EXPECT_EQ(InstallCodeSetMap(u"IBM_999", nullptr, &storage), TRV_ENOENT); // in neither file
    EXPECT_EQ(InstallCodeSetMap(u"IBM_437", nullptr, &storage), TRV_EINVAL); // damaged
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), startup);

    TRV_SEARCH_PATH::global = nullptr; // no "unicode.dat" to be found
    EXPECT_EQ(InstallCodeSetMap(u"IBM_850", nullptr, nullptr), TRV_ENOENT);
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), startup);
    EXPECT_EQ(u16string(TRV_CHARACTER_MAP::Global()->name), u"IBM_850");

    TRV_SEARCH_PATH::global = path.get();
    EXPECT_EQ(InstallCodeSetMap(u"IBM_866", nullptr), 0);
    EXPECT_NE(TRV_CHARACTER_MAP::Global(), startup);
    EXPECT_EQ(u16string(TRV_CHARACTER_MAP::Global()->name), u"IBM_866");
    EXPECT_EQ(TRV_CHARACTER_MAP::Global()->ToUnicodeChar("\x80"), 0x0410);
}

} // namespace
