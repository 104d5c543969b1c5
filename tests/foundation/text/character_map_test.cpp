#include "foundation/text/character_map.hpp"

#include "foundation/errors.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using std::u16string;

// [Built-in map] -------------------------------------------------------------------------

class StartupMap : public testing::Test
{
protected:
    StartupMap() : map((InstallStartupCharacterMap(), *TRV_CHARACTER_MAP::Global())) {}
    const TRV_CHARACTER_MAP &map;
};

TEST_F(StartupMap, IsCodePage850WithDisplayCharactersForTheControlBytes)
{
    EXPECT_EQ(u16string(map.name), u"IBM_850");
    EXPECT_EQ(map.separator, u'/');
    struct CASE
    {
        std::uint8_t byte;
        TRV_ICHAR ch;
    } cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x09, 0x0009}, {0x0B, 0x2642}, {0x14, 0x0000}, {0x15, 0x0000},
        {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7},
        {0x9F, 0x0192}, {0xB0, 0x2591}, {0xD5, 0x0131}, {0xEE, 0x00AF}, {0xF2, 0x2017}, {0xFF, 0x00A0},
    };
    for (const CASE &c : cases)
    {
        const char bytes[2] = {static_cast<char>(c.byte), 0};
        EXPECT_EQ(map.ToUnicodeChar(bytes), c.ch) << std::hex << unsigned(c.byte);
    }
}

TEST_F(StartupMap, CharactersConvertToTheirBytes)
{
    struct CASE
    {
        TRV_ICHAR ch;
        const char *bytes;
    } cases[] = {
        {u'A', "\x41"},   {0x00C7, "\x80"}, {0x263A, "\x01"}, {0x2302, "\x7F"},
        {0x00A0, "\xFF"}, {0x4E00, "\x7F"}, {0x0080, "\x7F"}, {0x0014, "\x7F"},
    };
    for (const CASE &c : cases)
        EXPECT_STREQ(map.ToHardwareChar(c.ch), c.bytes) << std::hex << unsigned(c.ch);
}

// Every byte but the two extra U+0000 entries comes back from its character: the table
// holds no character twice.
TEST_F(StartupMap, EveryByteRoundTrips)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        if (byte == 0x14 || byte == 0x15) continue;
        const char bytes[2] = {static_cast<char>(byte), 0};
        const TRV_ICHAR ch = map.ToUnicodeChar(bytes);
        EXPECT_EQ(static_cast<std::uint8_t>(map.ToHardwareChar(ch)[0]), byte) << std::hex << byte;
    }
}

TEST_F(StartupMap, HardwareIntoStopsBeforeMaxBytes)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(map.ToHardwareInto(buffer, u"abc", 3), 2);
    EXPECT_EQ(std::string(buffer, 3), "ab#"); // no terminator: the text did not fit

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(map.ToHardwareInto(buffer, u"ab", 3), 2);
    EXPECT_EQ(std::string(buffer, 3), std::string("ab\0", 3));

    EXPECT_EQ(map.ToHardwareInto(buffer, u"\u00C7a", -1), 2);
    EXPECT_STREQ(buffer, "\x80"
                         "a");
}

TEST_F(StartupMap, TextConvertersUseTheBufferAllocateOrStayInTheStaticBuffer)
{
    char *narrow = map.ToHardwareText(u"\u00E9t\u00E9", nullptr, true);
    EXPECT_STREQ(narrow, "\x82t\x82");
    TRV_ICHAR *wide = map.ToUnicodeText(narrow, nullptr, true);
    EXPECT_EQ(u16string(wide), u"\u00E9t\u00E9");
    delete[] narrow;
    delete[] wide;

    EXPECT_EQ(map.ToHardwareText(nullptr, nullptr, true), nullptr);
    EXPECT_EQ(map.ToUnicodeText(nullptr, nullptr, true), nullptr);

    char small[4];
    EXPECT_STREQ(map.ToHardwareText(u"abcdef", small, false, sizeof small), "abc");
    TRV_ICHAR smallWide[3];
    EXPECT_EQ(u16string(map.ToUnicodeText("abcdef", smallWide, false, 3)), u"ab");
}

// A text longer than the static buffer is cut and still terminated.
TEST_F(StartupMap, StaticBuffersCutLongTextsAndTerminate)
{
    const u16string longText(300, u'x');
    const char *narrow = map.ToHardwareText(longText.c_str(), nullptr, false);
    EXPECT_EQ(std::strlen(narrow), TRV_CHARACTER_MAP::STATIC_TEXT_SIZE - 1u);

    const std::string longBytes(300, 'y');
    const TRV_ICHAR *wide = map.ToUnicodeText(longBytes.c_str(), nullptr, false);
    EXPECT_EQ(u16string(wide), u16string(TRV_CHARACTER_MAP::STATIC_TEXT_SIZE - 1, u'y'));
}

TEST_F(StartupMap, UnicodeIntoTerminatesOnlyWhenRoomRemains)
{
    TRV_ICHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(map.ToUnicodeInto(buffer, "abcd", 4), 4);
    EXPECT_EQ(u16string(buffer, 5), u"abcd#");

    EXPECT_EQ(map.ToUnicodeInto(buffer, "ab", 4), 2);
    EXPECT_EQ(u16string(buffer, 3), (u16string{u'a', u'b', 0}));

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(map.ToUnicodeInto(buffer, "abc", -1), 3);
    EXPECT_EQ(u16string(buffer, 4), (u16string{u'a', u'b', u'c', 0}));

    // Counted bytes: conversion stops at the end of the bytes, not at a zero byte.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(map.ToUnicodeInto(buffer, "abcdef", 6, 2), 2);
    EXPECT_EQ(u16string(buffer, 3), (u16string{u'a', u'b', 0}));
}

// [Range-table maps] ---------------------------------------------------------------------

std::unique_ptr<TRV_RANGE_TABLE> Table(const std::map<std::uint16_t, std::uint16_t> &values)
{
    int error = 0;
    auto table = TRV_RANGE_TABLE::Open(
        std::make_unique<TRV_MEMORY_RANGE_SOURCE>(TRV_RANGE_TABLE::Encode(values)), &error);
    EXPECT_EQ(error, 0);
    return table;
}

// A small double-byte code set: ASCII letters, one kanji as 0x88 0x9F, lead bytes
// 0x81-0x9F and 0xE0-0xEF, and a yen sign at 0x5C.
TRV_CODE_SET_TABLES DoubleByteTables(bool withBackslash)
{
    std::map<std::uint16_t, std::uint16_t> toUnicode = {
        {0x41, u'A'}, {0x42, u'B'}, {0x5C, 0x00A5}, {0x889F, 0x4E9C}};
    std::map<std::uint16_t, std::uint16_t> toHardware = {
        {u'A', 0x41}, {u'B', 0x42}, {0x00A5, 0x5C}, {0x4E9C, 0x889F}};
    if (withBackslash) toHardware[u'\\'] = 0x5C;
    TRV_CODE_SET_TABLES tables;
    tables.toUnicode = Table(toUnicode);
    tables.toHardware = Table(toHardware);
    tables.leadRangeCount = 2;
    tables.leadRanges[0] = {0x81, 0x9F};
    tables.leadRanges[1] = {0xE0, 0xEF};
    return tables;
}

TEST(DoubleByteMap, LeadAndTrailFormOneCharacter)
{
    const TRV_CHARACTER_MAP map(u"IBM_932", DoubleByteTables(false));
    EXPECT_EQ(map.error, 0);
    EXPECT_EQ(map.HardwareCharSize("\x88\x9F"), 2);
    EXPECT_EQ(map.HardwareCharSize("\x41"), 1);
    EXPECT_EQ(map.HardwareCharSize("\xF0\x41"), 1); // 0xF0 is no lead byte
    EXPECT_EQ(map.ToUnicodeChar("\x88\x9F"), 0x4E9C);
    EXPECT_STREQ(map.ToHardwareChar(0x4E9C), "\x88\x9F");

    TRV_ICHAR wide[8];
    EXPECT_EQ(map.ToUnicodeInto(wide,
                                "A\x88\x9F"
                                "B",
                                -1),
              3);
    EXPECT_EQ(u16string(wide), u"A\u4E9CB");
    char narrow[8];
    EXPECT_EQ(map.ToHardwareInto(narrow, u"A\u4E9CB", -1), 4);
    EXPECT_STREQ(narrow, "A\x88\x9F"
                         "B");
}

TEST(DoubleByteMap, ACharactersLengthIsThatOfItsBytes)
{
    TRV_CODE_SET_TABLES tables = DoubleByteTables(false);
    // A character whose trail byte would be 0 ends its bytes after the lead byte; one at
    // byte 0 has none.
    tables.toHardware2 = Table({{0x3042, 0x8800}, {0x2400, 0x0000}});
    const TRV_CHARACTER_MAP map(u"IBM_932", std::move(tables));
    for (const TRV_ICHAR ch : {TRV_ICHAR(u'A'), TRV_ICHAR(0x4E9C), TRV_ICHAR(0x4E00), TRV_ICHAR(0x00A5),
                               TRV_ICHAR(0x3042), TRV_ICHAR(0x2400)})
        EXPECT_EQ(map.HardwareCharLength(ch), static_cast<int>(std::strlen(map.ToHardwareChar(ch))))
            << std::hex << unsigned(ch);
    EXPECT_EQ(map.HardwareCharLength(0x4E9C), 2);
    EXPECT_EQ(map.HardwareCharLength(0x3042), 1);
    EXPECT_EQ(map.HardwareCharLength(0x2400), 0);
}

TEST(DoubleByteMap, UnmappedCharactersAreSpacesBothWays)
{
    const TRV_CHARACTER_MAP map(u"IBM_932", DoubleByteTables(false));
    EXPECT_EQ(map.ToUnicodeChar("\x88\xA0"), u' ');
    EXPECT_EQ(map.ToUnicodeChar("\x43"), u' ');
    EXPECT_STREQ(map.ToHardwareChar(0x4E00), " ");
}

// A two-byte character that does not fit stops the conversion before its lead byte.
TEST(DoubleByteMap, HardwareIntoNeverSplitsACharacter)
{
    const TRV_CHARACTER_MAP map(u"IBM_932", DoubleByteTables(false));
    char buffer[4];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(map.ToHardwareInto(buffer, u"A\u4E9C", 3), 1);
    EXPECT_EQ(std::string(buffer, 2), "A#");
}

// A lead byte at the end of the bytes, or just before the terminator, is one unmapped
// character; the byte after the text is never read.
TEST(DoubleByteMap, LeadByteAtTheEndIsOneUnmappedCharacter)
{
    const TRV_CHARACTER_MAP map(u"IBM_932", DoubleByteTables(false));

    TRV_ICHAR wide[8];
    EXPECT_EQ(map.ToUnicodeInto(wide, "A\x88", -1), 2);
    EXPECT_EQ(u16string(wide), u"A ");
    EXPECT_EQ(map.HardwareCharSize("\x88"), 1);
    EXPECT_EQ(map.ToUnicodeChar("\x88"), u' ');

    // Exactly two bytes, no terminator: under the address sanitizer a read of a third byte
    // fails the test.
    std::unique_ptr<char[]> counted(new char[2]{'A', '\x88'});
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(map.ToUnicodeInto(wide, counted.get(), 8, 2), 2);
    EXPECT_EQ(u16string(wide, 3), (u16string{u'A', u' ', 0}));
    EXPECT_EQ(map.ToUnicodeChar(counted.get() + 1, 1), u' ');
    EXPECT_EQ(map.HardwareCharSize(counted.get() + 1, 1), 1);

    // The trail byte that would follow in memory is not taken either.
    const char bytes[] = "A\x88\x9F";
    EXPECT_EQ(map.ToUnicodeInto(wide, bytes, 8, 2), 2);
    EXPECT_EQ(u16string(wide), u"A ");

    TRV_ICHAR *text = map.ToUnicodeText("AB\x88", nullptr, true);
    EXPECT_EQ(u16string(text), u"AB ");
    delete[] text;
}

TEST(DoubleByteMap, BackslashStaysItsByteWhereTheCodeSetShowsItAsCurrency)
{
    struct CASE
    {
        const char16_t *name;
        const char *backslash;
    } cases[] = {
        {u"IBM_932", "\x5C"}, {u"IBM_942", "\x5C"}, {u"IBM_949", "\x5C"},
        {u"IBM_437", " "},    {u"IBM_9320", " "},
    };
    for (const CASE &c : cases)
    {
        const TRV_CHARACTER_MAP map(c.name, DoubleByteTables(false));
        EXPECT_STREQ(map.ToHardwareChar(u'\\'), c.backslash) << testing::PrintToString(u16string(c.name));
        EXPECT_EQ(map.separator, u'/') << testing::PrintToString(u16string(c.name));
    }
}

TEST(DoubleByteMap, SecondaryTablesAreConsultedFirstForHardwareAndLastForUnicode)
{
    TRV_CODE_SET_TABLES tables = DoubleByteTables(false);
    tables.toHardware2 = Table({{u'A', 0x61}, {0x20AC, 0x80}});
    tables.toUnicode2 = Table({{0x41, u'Z'}, {0x80, 0x20AC}});
    const TRV_CHARACTER_MAP map(u"IBM_932", std::move(tables));
    EXPECT_STREQ(map.ToHardwareChar(u'A'), "\x61");   // the secondary wins
    EXPECT_STREQ(map.ToHardwareChar(u'B'), "\x42");   // the primary fills in
    EXPECT_STREQ(map.ToHardwareChar(0x20AC), "\x80"); // only in the secondary
    EXPECT_EQ(map.ToUnicodeChar("\x41"), u'A');       // the primary wins
    EXPECT_EQ(map.ToUnicodeChar("\x80"), 0x20AC);     // the secondary fills in

    TRV_CODE_SET_TABLES onlySecondary;
    onlySecondary.toHardware2 = Table({{u'A', 0x61}});
    const TRV_CHARACTER_MAP secondary(u"AT", std::move(onlySecondary));
    EXPECT_STREQ(secondary.ToHardwareChar(u'A'), "\x61");
    EXPECT_STREQ(secondary.ToHardwareChar(u'B'), "\x7F");
}

// A table whose values could not be read gives the unmapped value for that lookup only:
// the character asked for again, once the read goes through, converts as its table says.
TEST(RangeTableMap, ACharacterWhoseValuesFailedToReadIsLookedUpAgain)
{
    struct FLAKY_SOURCE : TRV_RANGE_SOURCE
    {
        FLAKY_SOURCE(std::vector<std::uint8_t> stored, int *failures) : bytes(std::move(stored)), failures(failures) {}
        std::uint32_t Size() override { return static_cast<std::uint32_t>(bytes.size()); }
        int Read(std::uint32_t position, void *buffer, std::uint32_t size) override
        {
            if (*failures > 0)
            {
                --*failures;
                return TRV_EACCES;
            }
            std::memcpy(buffer, bytes.data() + position, size);
            return 0;
        }
        std::vector<std::uint8_t> bytes;
        int *failures;
    };
    int failures = 0;
    TRV_CODE_SET_TABLES tables;
    tables.toHardware = TRV_RANGE_TABLE::Open(
        std::make_unique<FLAKY_SOURCE>(TRV_RANGE_TABLE::Encode({{u'A', 0x41}, {u'B', 0x42}}), &failures), nullptr);
    ASSERT_NE(tables.toHardware, nullptr);
    tables.toUnicode = Table({{0x41, u'A'}, {0x42, u'B'}});
    const TRV_CHARACTER_MAP map(u"IBM_437", std::move(tables));
    failures = 1;
    EXPECT_STREQ(map.ToHardwareChar(u'A'), " ");
    for (int ask = 0; ask < 2; ++ask)
    {
        EXPECT_STREQ(map.ToHardwareChar(u'A'), "\x41") << ask;
        EXPECT_STREQ(map.ToHardwareChar(u'B'), "\x42") << ask;
    }
}

TEST(DoubleByteMap, BadLeadRangesMakeTheMapInvalid)
{
    TRV_CODE_SET_TABLES tooMany = DoubleByteTables(false);
    tooMany.leadRangeCount = TRV_MAX_LEAD_RANGES + 1;
    EXPECT_EQ(TRV_CHARACTER_MAP(u"X", std::move(tooMany)).error, TRV_EINVAL);

    TRV_CODE_SET_TABLES reversed = DoubleByteTables(false);
    reversed.leadRanges[1] = {0xEF, 0xE0};
    EXPECT_EQ(TRV_CHARACTER_MAP(u"X", std::move(reversed)).error, TRV_EINVAL);
}

TEST(DoubleByteMap, ReadMappingReadsAndChecksTheLeadRanges)
{
    const TRV_LEAD_RANGE ranges[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
    TRV_CODE_SET_TABLES tables;
    TRV_MEMORY_RANGE_SOURCE good(TRV_CHARACTER_MAP::EncodeMapping(ranges, 2));
    ASSERT_EQ(TRV_CHARACTER_MAP::ReadMapping(good, tables), 0);
    EXPECT_EQ(tables.leadRangeCount, 2);
    EXPECT_EQ(tables.leadRanges[1].last, 0xFC);

    // A negative count is read as one range.
    TRV_MEMORY_RANGE_SOURCE negative(std::vector<std::uint8_t>{0xFF, 0xFF, 0x81, 0x9F});
    ASSERT_EQ(TRV_CHARACTER_MAP::ReadMapping(negative, tables), 0);
    EXPECT_EQ(tables.leadRangeCount, 1);

    std::vector<TRV_LEAD_RANGE> many(TRV_MAX_LEAD_RANGES + 1, TRV_LEAD_RANGE{0x81, 0x82});
    const struct CASE
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"empty", {}},
        {"more than 20 ranges", TRV_CHARACTER_MAP::EncodeMapping(many.data(), TRV_MAX_LEAD_RANGES + 1)},
        {"a count beyond the object", {3, 0, 0x81, 0x9F}},
        {"a reversed range", {1, 0, 0x9F, 0x81}},
    };
    for (const CASE &c : bad)
    {
        TRV_CODE_SET_TABLES untouched;
        TRV_MEMORY_RANGE_SOURCE source(c.bytes);
        EXPECT_EQ(TRV_CHARACTER_MAP::ReadMapping(source, untouched), TRV_EINVAL) << c.what;
        EXPECT_EQ(untouched.leadRangeCount, 0) << c.what;
    }
}

// The tables' sources stand for stored objects, which must go before their storage.
TEST(DoubleByteMap, TablesAreDestroyedBeforeTheStorageTheyReadFrom)
{
    struct STORAGE : TRV_ROOT
    {
        explicit STORAGE(std::vector<std::string> *events) : log(events) {}
        ~STORAGE() override { log->push_back("storage"); }
        std::vector<std::string> *log;
    };
    struct SOURCE : TRV_MEMORY_RANGE_SOURCE
    {
        SOURCE(std::vector<std::string> *events)
            : TRV_MEMORY_RANGE_SOURCE(TRV_RANGE_TABLE::Encode({{0x41, 0x41}})), log(events)
        {
        }
        ~SOURCE() override { log->push_back("object"); }
        std::vector<std::string> *log;
    };
    auto tables = [](std::vector<std::string> *log)
    {
        TRV_CODE_SET_TABLES t;
        t.storage = std::make_unique<STORAGE>(log);
        t.toHardware = TRV_RANGE_TABLE::Open(std::make_unique<SOURCE>(log), nullptr);
        t.toUnicode = TRV_RANGE_TABLE::Open(std::make_unique<SOURCE>(log), nullptr);
        return t;
    };
    const std::vector<std::string> expected = {"object", "object", "storage"};

    std::vector<std::string> log;
    delete new TRV_CHARACTER_MAP(u"IBM_932", tables(&log));
    EXPECT_EQ(log, expected);

    log.clear();
    tables(&log); // a loader that gives up before building the map
    EXPECT_EQ(log, expected);
}

// A map over range tables gives what its tables say for the control bytes too: a code set
// whose table holds a control character there (or, as IBM's Japanese ones, 1Ah, 1Ch and
// 7Fh swapped about) converts keys, file names and imported bytes to that character, and a
// table that holds the display's symbol gives the symbol. What the tables lack is the
// default, a space, both ways.
TEST(RangeTableMap, ControlBytesAreWhatTheTablesSay)
{
    std::map<std::uint16_t, std::uint16_t> toUnicode = {{0x01, 0x263A}, {0x09, 0x0009}, {0x10, 0x0010},
                                                        {0x1A, 0x001C}, {0x1B, 0x001B}, {0x1C, 0x007F},
                                                        {0x41, u'A'},   {0x7F, 0x001A}};
    std::map<std::uint16_t, std::uint16_t> toHardware;
    for (const auto &[byte, ch] : toUnicode)
        toHardware[ch] = byte;
    TRV_CODE_SET_TABLES tables;
    tables.toUnicode = Table(toUnicode);
    tables.toHardware = Table(toHardware);
    const TRV_CHARACTER_MAP map(u"IBM_437", std::move(tables));

    for (const auto &[byte, ch] : toUnicode)
    {
        const char bytes[2] = {static_cast<char>(byte), 0};
        EXPECT_EQ(map.ToUnicodeChar(bytes), ch) << std::hex << byte;
        EXPECT_STREQ(map.ToHardwareChar(ch), bytes) << std::hex << ch;
    }
    EXPECT_EQ(map.ToUnicodeChar("\x11"), u' ');    // not in the table
    EXPECT_STREQ(map.ToHardwareChar(0x25BA), " "); // the symbol of 10h, not in the table
    char text[8];
    EXPECT_EQ(map.ToHardwareInto(text, u"A\u263A\u0010", -1), 3);
    EXPECT_STREQ(text, "A\x01\x10");
}

// [Maps without range tables] ------------------------------------------------------------

TEST(PlainMap, WithoutAnyTableBytesAreCharactersOfTheSameValue)
{
    const TRV_CHARACTER_MAP map(nullptr, nullptr, 0);
    EXPECT_EQ(u16string(map.name), u"");
    EXPECT_STREQ(map.ToHardwareChar(u'A'), "A");
    EXPECT_STREQ(map.ToHardwareChar(0x00E9), "\xE9");
    EXPECT_EQ(map.ToUnicodeChar("\xE9"), 0x00E9);
    EXPECT_EQ(map.HardwareCharSize("\xE9\x41"), 1);
    // Larger characters take the replacement byte, not their low byte (U+0141 is no 'A').
    EXPECT_STREQ(map.ToHardwareChar(0x0141), "\x7F");
    EXPECT_STREQ(map.ToHardwareChar(0x0100), "\x7F");
}

TEST(PlainMap, OwnedTableAndLongNames)
{
    auto *table = new std::uint16_t[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint16_t>(0x0400 + i);
    const TRV_CHARACTER_MAP map(u"A_VERY_LONG_CODE_SET", table, 1); // deleted with the map
    EXPECT_EQ(u16string(map.name), u"A_VERY_LONG");
    EXPECT_EQ(map.ToUnicodeChar("\x10"), 0x0410);
    EXPECT_STREQ(map.ToHardwareChar(0x0410), "\x10");
    EXPECT_STREQ(map.ToHardwareChar(u'A'), "\x7F");
}

// [Global map] ---------------------------------------------------------------------------

TEST(GlobalMap, IsNeverMissingAndCanBeReplaced)
{
    TRV_CHARACTER_MAP::DeleteGlobal();
    TRV_CHARACTER_MAP *startup = TRV_CHARACTER_MAP::Global();
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(u16string(startup->name), u"IBM_850");

    auto *replacement = new TRV_CHARACTER_MAP(u"IBM_437", nullptr, 0);
    EXPECT_EQ(TRV_CHARACTER_MAP::SetGlobal(replacement), startup);
    delete startup;
    EXPECT_EQ(TRV_CHARACTER_MAP::Global(), replacement);

    InstallStartupCharacterMap(); // deletes the replacement
    EXPECT_EQ(u16string(TRV_CHARACTER_MAP::Global()->name), u"IBM_850");
}

} // namespace
