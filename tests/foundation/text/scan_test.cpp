/*
 * Checks a scanner in the manner of sscanf for 16-bit texts, and the character sets written after
 * '[' in its formats. A call returns the number of values stored, without %n or suppressed fields,
 * or -1 when the format breaks off after a '%'. Integers go to 16-bit variables unless the
 * conversion asks for 32 bits, and a text takes two arguments, its pointer and its capacity. Where
 * it matters how far the scan got, a %n behind the conversion reports the characters consumed.
 */
#include "foundation/text/scan.hpp"

#include "foundation/errors.hpp"
#include "tests/foundation/text/text_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace
{

using text_fixture::Narrow;

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(Narrow(actual), Narrow(expected))

TEST(ScanText, HeaderLineOfAnExportFile)
{
    TRV_ICHAR name[64];
    EXPECT_EQ(ScanText(u"--- Header text\r\nnext", u"--- %[^\n\r]", name, 64), 1);
    EXPECT_TEXT(name, u"Header text");
    // Every character that is not a line end belongs to the line, whatever its code.
    EXPECT_EQ(ScanText(u"--- Gr\u00FC\u00DFe \u65E5\u672C\u8A9E\n", u"--- %[^\n\r]", name, 64), 1);
    EXPECT_TEXT(name, u"Gr\u00FC\u00DFe \u65E5\u672C\u8A9E");
    // The third dash of the format meets a blank, so the scan stops before the conversion.
    EXPECT_EQ(ScanText(u"-- Header", u"--- %[^\n\r]", name, 64), 0);
}

TEST(ScanText, Integers)
{
    std::int16_t a = 0, b = 0, c = 0, d = 0;
    // The format has no blanks: a number conversion skips the white space before it by itself.
    EXPECT_EQ(ScanText(u"12 34 -5 +6", u"%d%d%d%d", &a, &b, &c, &d), 4);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_EQ(c, -5);
    EXPECT_EQ(d, 6);

    // The consumed count includes skipped blanks, signs and prefixes: "  42" gives 4 and "-0x1A"
    // gives 5. A digit outside the base ends the number, so "778" in octal is 7 * 8 + 7 = 63 after
    // two characters.
    struct CASE
    {
        const char16_t *text;
        const char16_t *format; // one conversion, then %n
        int stored;
        long value;
        int consumed;
    } const cases[] = {
        {u"ff00ff", u"%6x%n", 1, 0x00FF, 6}, // 16 bits stored
        {u"0x1G", u"%x%n", 1, 1, 3},
        {u"010", u"%i%n", 1, 8, 3},
        {u"0x10", u"%i%n", 1, 16, 4},
        {u"10", u"%i%n", 1, 10, 2},
        {u"09", u"%i%n", 1, 0, 1}, // octal: the 9 is not a digit
        {u"0x", u"%d%n", 1, 0, 1},
        {u"0xz", u"%x%n", 1, 0, 1}, // a prefix without digits gives the x back
        {u"-0x1A", u"%x%n", 1, static_cast<std::int16_t>(-26), 5},
        {u"777", u"%o%n", 1, 511, 3},
        {u"778", u"%o%n", 1, 63, 2},
        {u"65535", u"%u%n", 1, static_cast<std::int16_t>(-1), 5},
        {u"  42", u"%d%n", 1, 42, 4},
        {u"12345", u"%3d%n", 1, 123, 3},
        {u"-", u"%d%n", 0, 0, 0},
        {u"+x", u"%d%n", 0, 0, 0},
        {u"x", u"%d%n", 0, 0, 0},
    };
    for (const CASE &k : cases)
    {
        SCOPED_TRACE(Narrow(k.text) + " with " + Narrow(k.format));
        std::int16_t value = 0, consumed = -1;
        EXPECT_EQ(ScanText(k.text, k.format, &value, &consumed), k.stored);
        EXPECT_EQ(value, k.value);
        // A failed conversion ends the scan before %n is reached, so there is no count to compare.
        if (k.stored)
        {
            EXPECT_EQ(consumed, k.consumed);
        }
    }
}

TEST(ScanText, ThirtyTwoBitStoresAndTheirRange)
{
    std::int32_t value = 0;
    EXPECT_EQ(ScanText(u"ff00ff", u"%6lx", &value), 1);
    EXPECT_EQ(value, 0xFF00FF);
    EXPECT_EQ(ScanText(u"DEADBEEF", u"%X", &value), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(value), 0xDEADBEEFu);
    EXPECT_EQ(ScanText(u"-2147483648", u"%ld", &value), 1);
    EXPECT_EQ(value, -2147483647 - 1);
    // errno is cleared first so that an earlier error cannot pass for this one. The overflow below
    // is clamped to the largest value and still counts as stored.
    errno = 0;
    EXPECT_EQ(ScanText(u"2147483648", u"%ld", &value), 1);
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(errno, TRV_ERANGE);
    // 'h' wins over 'l': only 16 bits are written.
    std::int32_t guarded = 0x55555555;
    // A 32-bit store of 7 would clear the upper half, which must still hold 0x5555.
    EXPECT_EQ(ScanText(u"7", u"%hld", &guarded), 1);
    EXPECT_EQ(guarded & 0xFFFF, 7);
    EXPECT_EQ(static_cast<std::uint32_t>(guarded) >> 16, 0x5555u);
}

TEST(ScanText, Reals)
{
    float single = 0;
    double twice = 0;
    std::int16_t consumed = -1;
    EXPECT_EQ(ScanText(u"1.5e", u"%f%n", &single, &consumed), 1);
    EXPECT_EQ(single, 1.5f);
    EXPECT_EQ(consumed, 3); // the e is left unread
    EXPECT_EQ(ScanText(u"e5", u"%f", &single), 0);
    EXPECT_EQ(ScanText(u".", u"%f", &single), 0);
    EXPECT_EQ(ScanText(u"0.1", u"%lf", &twice), 1);
    EXPECT_EQ(twice, 0.1);
    // The capital E stores a double without an 'l', just as the capital X above stores 32 bits.
    EXPECT_EQ(ScanText(u"-2.5E+3", u"%E", &twice), 1);
    EXPECT_EQ(twice, -2500.0);
    EXPECT_EQ(ScanText(u"1e-2x", u"%g%n", &single, &consumed), 1);
    EXPECT_EQ(single, 0.01f);
    EXPECT_EQ(consumed, 4);
    EXPECT_EQ(ScanText(u"3e+", u"%le%n", &twice, &consumed), 1);
    EXPECT_EQ(twice, 3.0);
    EXPECT_EQ(consumed, 1); // the exponent letter and its sign are given back
    errno = 0;
    EXPECT_EQ(ScanText(u"1e999", u"%lf", &twice), 1);
    EXPECT_EQ(errno, TRV_ERANGE);
}

TEST(ScanText, CharactersSuppressionAndCounts)
{
    TRV_ICHAR chars[5];
    std::fill(std::begin(chars), std::end(chars), u'#');
    EXPECT_EQ(ScanText(u"abcd", u"%3c", chars), 1);
    EXPECT_TEXT(std::u16string(chars, 5), u"abc##"); // no terminator
    EXPECT_EQ(ScanText(u" x", u"%c", chars), 1);
    EXPECT_EQ(chars[0], u' '); // white space is not skipped

    std::int16_t value = 0, count = 0;
    // The suppressed field reads the 1 without taking a pointer or being counted, so the 2 goes to
    // the first argument and the result is 1.
    EXPECT_EQ(ScanText(u"1 2", u"%*d%d", &value), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(ScanText(u"  42", u"%d%n", &value, &count), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(count, 4);
    TRV_ICHAR word[8];
    EXPECT_EQ(ScanText(u"skip keep", u"%*s %s", word, 8), 1); // no pointer nor capacity for *
    EXPECT_TEXT(word, u"keep");
}

TEST(ScanText, LiteralsAndTheEndOfTheFormat)
{
    std::int16_t value = 0;
    EXPECT_EQ(ScanText(u"%5", u"%%%d", &value), 1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(ScanText(u"b5", u"a%d", &value), 0);
    // The blank after x does not match '='. In the next call the blanks in the format take up the
    // white space, including the run of blank, tab and blank before the 9.
    EXPECT_EQ(ScanText(u"x = \t 9", u"x=%d", &value), 0);
    EXPECT_EQ(ScanText(u"x = \t 9", u"x = %d", &value), 1);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(ScanText(u"5", u"%d %", &value), -1); // a lone '%' at the end
    EXPECT_EQ(ScanText(u"5", u"%", &value), -1);
    EXPECT_EQ(ScanText(u"5 6", u"%d %y", &value), 1); // an unknown conversion ends the scan
    // Standard sscanf gives EOF for an empty text; here the result is 0, unlike the -1 of a format
    // that breaks off.
    EXPECT_EQ(ScanText(u"", u"%d", &value), 0);
}

TEST(ScanText, NumberedPointers)
{
    std::int16_t first = 0, second = 0;
    // %2%d sends the first number, 1, to the second pointer, and %1%d sends the 2 to the first.
    EXPECT_EQ(ScanText(u"1 2", u"%2%d %1%d", &first, &second), 2);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // A text takes two numbers: its pointer and its capacity.
    TRV_ICHAR word[8];
    std::int16_t number = 0;
    EXPECT_EQ(ScanText(u"7 seven", u"%3%d %1%s", word, 8, &number), 2);
    EXPECT_EQ(number, 7);
    EXPECT_TEXT(word, u"seven");
}

TEST(ScanText, TextsWriteOnlyWithinTheirCapacity)
{
    struct CASE
    {
        const char16_t *format;
        int capacity;
        int stored;
        const char16_t *expected;
    } const cases[] = {
        {u"%s", 7, 1, u"abcdef"},     {u"%s", 6, 0, u""}, // the terminator does not fit: nothing is stored
        {u"%s", 1, 0, u""},           {u"%3s", 4, 1, u"abc"}, // a width keeps the field within the capacity
        {u"%[a-f]", 7, 1, u"abcdef"}, {u"%[a-f]", 4, 0, u""}, {u"%2[a-f]", 3, 1, u"ab"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.format) + " capacity " + std::to_string(c.capacity));
        TRV_ICHAR buffer[10];
        // A capacity counts the terminator, so six letters need 7. When they do not fit, the
        // buffer becomes an empty text rather than a cut one, and the elements from the capacity
        // on must keep this fill.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(ScanText(u"abcdef ghi", c.format, buffer, c.capacity), c.stored);
        EXPECT_TEXT(std::u16string(buffer), c.expected);
        EXPECT_TRUE(
            std::all_of(buffer + c.capacity, std::end(buffer), [](TRV_ICHAR x) { return x == u'#'; }));
    }
    TRV_ICHAR untouched[2] = {u'#', u'#'};
    EXPECT_EQ(ScanText(u"abc", u"%s", untouched, 0), 0);
    EXPECT_EQ(untouched[0], u'#');
}

TEST(ScanText, PointersRoundTripThroughFormatText)
{
    int object = 0;
    void *address = &object;
    TRV_ICHAR text[40];
    // The text comes from FormatText itself, so only the agreement of the two functions is
    // checked, not how a written pointer looks.
    FormatText(text, 40, u"%p", address);
    void *read = nullptr;
    EXPECT_EQ(ScanText(text, u"%p", &read), 1);
    EXPECT_EQ(read, address);
}

TEST(CompileScanSet, MembersRangesAndEnd)
{
    // A ']' right after '[' or '^' is a member and not the end. In "a-c-e]" the c closes one range
    // and opens the next, so d and e are members while '-' is not; a '-' at either end of the set
    // stands for itself.
    struct CASE
    {
        const char16_t *set; // the format after '['
        const char16_t *in;
        const char16_t *out;
        int length; // characters up to and with the closing ']'
    } const cases[] = {
        {u"abc]x", u"abc", u"d]", 4},
        {u"^\n\r]", u"x \u4E2D\uFFFF", u"\n\r", 4},
        {u"]a]", u"]a", u"b", 3},
        {u"^]a]", u"b\u0100", u"]a", 4},
        {u"a-c-e]", u"abcde", u"f-", 6},
        {u"-a]", u"-a", u"b", 3},
        {u"a-]", u"a-", u"b", 3},
        {u"c-a]", u"c-a", u"b", 4}, // a range going down is three members
        {u"\u0410-\u042F]", u"\u0410\u0416\u042F", u"\u0430A", 4},
        {u"ab", u"ab", u"c", 2}, // the format ends first
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.set));
        TRV_SCAN_SET set;
        // The returned pointer is just past the closing ']', or at the terminator when the format
        // ends first.
        EXPECT_EQ(CompileScanSet(set, c.set) - c.set, c.length);
        for (const char16_t *p = c.in; *p; ++p)
            EXPECT_TRUE(set.Contains(*p)) << Narrow(std::u16string(1, *p));
        for (const char16_t *p = c.out; *p; ++p)
            EXPECT_FALSE(set.Contains(*p)) << Narrow(std::u16string(1, *p));
    }
}

} // namespace
