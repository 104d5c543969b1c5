/*
 * Checks the functions on zero-terminated 16-bit texts: copying, searching, comparing, hot key
 * marks and the conversion between texts and integers. Functions that change a text work in place,
 * so the tests give them arrays or strings that can be written to. Where a limit matters the
 * buffer is first filled with '#', which shows a write past the count or the capacity. The tables
 * of number parsing also check errno, which reports an overflow beside the clamped result and is
 * therefore set to 0 before each case.
 */
#include "foundation/text/string.hpp"

#include "foundation/errors.hpp"
#include "foundation/text/character_map.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using std::u16string;

// The comparisons are held to a sign and not to a size, so 5 and 1 both count as 1 here.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// [Copying] ------------------------------------------------------------------------------

TEST(TextCopy, CopyTextNFillsToCountAndAddsNoTerminatorWhenTheSourceIsLonger)
{
    TRV_ICHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    CopyTextN(buffer, u"abcdef", 4);
    EXPECT_EQ(u16string(buffer, 5), u"abcd#");

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    CopyTextN(buffer, u"ab", 5);
    // The length is given because the text holds zeros: two characters and three zeros make up the
    // count of 5.
    EXPECT_EQ(u16string(buffer, 6), (u16string{u'a', u'b', 0, 0, 0, u'#'}));
}

TEST(TextCopy, AppendTextNAlwaysTerminates)
{
    TRV_ICHAR buffer[16] = u"ab";
    // The count limits the characters taken from the source, not the size of the result: two are
    // added, and the terminator comes on top of them.
    AppendTextN(buffer, u"cdef", 2);
    EXPECT_EQ(u16string(buffer), u"abcd");
    AppendTextN(buffer, u"x", 5);
    EXPECT_EQ(u16string(buffer), u"abcdx");
    AppendText(buffer, u"yz");
    EXPECT_EQ(u16string(buffer), u"abcdxyz");
}

TEST(TextCopy, WithinVariantsNeverPassTheirCapacity)
{
    TRV_ICHAR buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    CopyTextWithin(buffer, u"abcdefgh", 4);
    EXPECT_EQ(u16string(buffer, 5), (u16string{u'a', u'b', u'c', 0, u'#'}));

    // The capacity is that of the whole buffer, including the text already in it: 5 less the three
    // characters present and the terminator leaves room for one.
    AppendTextWithin(buffer, u"xyz", 5);
    EXPECT_EQ(u16string(buffer, 6), (u16string{u'a', u'b', u'c', u'x', 0, u'#'}));

    CopyTextWithin(buffer, u"abc", 0); // no room at all: nothing written
    EXPECT_EQ(buffer[0], u'a');
}

TEST(TextCopy, DuplicateAndWidenAcceptNullAndKeepHighBytes)
{
    EXPECT_EQ(DuplicateText(nullptr), nullptr);
    EXPECT_EQ(WidenText(nullptr, nullptr), nullptr);
    EXPECT_EQ(TextLength(nullptr), 0);

    // The caller owns the copy and frees it with delete[].
    TRV_ICHAR *copy = DuplicateText(u"h\u00E9llo");
    EXPECT_EQ(u16string(copy), u"h\u00E9llo");
    delete[] copy;

    // Bytes are widened by value, never through a code page.
    TRV_ICHAR *wide = WidenText("a\xE9\x80", nullptr);
    // 0xE9 must become U+00E9; widened as a signed char it would turn into U+FFE9.
    EXPECT_EQ(u16string(wide), u"a\u00E9\u0080");
    delete[] wide;
}

TEST(TextCopy, CopyTextOntoItselfIsHarmless)
{
    TRV_ICHAR buffer[] = u"abc";
    CopyText(buffer, buffer);
    EXPECT_EQ(u16string(buffer), u"abc");
}

// [Searching] ----------------------------------------------------------------------------

TEST(TextSearch, FindsCharactersTextsAndSets)
{
    const TRV_ICHAR text[] = u"abcab";
    EXPECT_EQ(FindChar(text, u'b'), text + 1);
    EXPECT_EQ(FindLastChar(text, u'b'), text + 4);
    // The terminator counts as part of the text when 0 is looked for.
    EXPECT_EQ(FindChar(text, 0), text + 5);
    EXPECT_EQ(FindLastChar(text, 0), text + 5);
    EXPECT_EQ(FindChar(text, u'z'), nullptr);
    EXPECT_EQ(FindLastChar(text, u'z'), nullptr);
    EXPECT_EQ(FindLastChar(text, u'a'), text + 3);
    EXPECT_EQ(FindAnyChar(text, u"zc"), text + 2);
    EXPECT_EQ(FindAnyChar(text, u"xyz"), nullptr);
}

TEST(TextSearch, FindTextRestartsAfterAFalseStart)
{
    // In "ababac" the try at 0 fails on its fourth character, and the match starts at 2, inside
    // the part already compared. Going on behind the failed part would miss it.
    struct CASE
    {
        const char16_t *text;
        const char16_t *pattern;
        int position; // -1: not found
    } cases[] = {
        {u"aXab", u"ab", 2}, {u"aab", u"ab", 1}, {u"abc", u"", 0}, {u"abc", u"abcd", -1},
        {u"abc", u"c", 2},   {u"", u"a", -1},    {u"", u"", 0},    {u"ababac", u"abac", 2},
    };
    for (const CASE &c : cases)
    {
        const TRV_ICHAR *found = FindText(c.text, c.pattern);
        EXPECT_EQ(found ? static_cast<int>(found - c.text) : -1, c.position)
            << "text " << testing::PrintToString(u16string(c.text)) << " pattern "
            << testing::PrintToString(u16string(c.pattern));
    }
}

TEST(TextSearch, SpansStopAtTheSetCharacters)
{
    EXPECT_EQ(SpanExcluding(u"abc,def", u",;"), 3);
    EXPECT_EQ(SpanExcluding(u"abcdef", u",;"), 6);
    EXPECT_EQ(SpanExcluding(u",abc", u","), 0);
    // The last ',' is at 5 and the last ';' at 3: the smaller index wins.
    EXPECT_EQ(SpanExcludingLast(u"a,b;c,d", u",;"), 3);
    EXPECT_EQ(SpanExcludingLast(u"abcd", u",;"), 4);
}

TEST(TextSearch, TokenizeSplitsAtSingleDelimitersInPlace)
{
    struct CASE
    {
        const char16_t *text;
        const char16_t *delimiters;
        std::vector<u16string> tokens;
    } cases[] = {
        {u"a,b", u",", {u"a", u"b"}},
        {u",b", u",", {u"", u"b"}},
        {u"a,,b", u",", {u"a", u"", u"b"}},
        {u"a,", u",", {u"a"}},
        {u"a;b,c", u",;", {u"a", u"b", u"c"}},
        {u"a,b", u"", {u"a,b"}},
        {u"", u",", {}},
    };
    for (const CASE &c : cases)
    {
        // Splitting writes into the text, so it needs a copy, which must live until the last token
        // has been read.
        u16string text = c.text;
        std::vector<u16string> tokens;
        // The first call passes the text and the later ones null, which goes on where the last
        // call stopped. A delimiter ends one token, so ",b" starts with an empty one, but no empty
        // token follows the last delimiter of "a,".
        for (TRV_ICHAR *token = TokenizeText(text.data(), c.delimiters); token;
             token = TokenizeText(nullptr, c.delimiters))
            tokens.push_back(token);
        EXPECT_EQ(tokens, c.tokens) << testing::PrintToString(u16string(c.text));
        EXPECT_EQ(TokenizeText(nullptr, c.delimiters), nullptr);
    }
}

TEST(TextSearch, ReplaceAndRemoveInPlace)
{
    ReplaceChar(nullptr, u'a', u'b');
    TRV_ICHAR text[] = u"a-b-c";
    ReplaceChar(text, u'-', u'/');
    EXPECT_EQ(u16string(text), u"a/b/c");
    RemoveChar(text, u'/');
    EXPECT_EQ(u16string(text), u"abc");
}

TEST(TextSearch, CaseConversionOfWholeTexts)
{
    TRV_ICHAR upper[] = u"stra\u00DFe \u00FF\u03C9\u0444";
    UpperCaseText(upper);
    // Sharp s has no one-to-one upper case and stays; y with diaeresis becomes U+0178.
    EXPECT_EQ(u16string(upper), u"STRA\u00DFE \u0178\u03A9\u0424");

    TRV_ICHAR lower[] = u"\u00C0\u00C9 \u0130 ABC";
    LowerCaseText(lower);
    // Capital I with dot is upper case without a one-to-one partner.
    EXPECT_EQ(u16string(lower), u"\u00E0\u00E9 \u0130 abc");
}

// [Comparing] ----------------------------------------------------------------------------

TEST(TextCompare, ExactAndCaseFreeComparisonsOrderTexts)
{
    // 0xFFFF less 1 is 0xFFFE, which a signed 16-bit result would take as -2. Sharp s is compared
    // as one character and not as "ss", so it comes after the S even when case is ignored.
    struct CASE
    {
        const char16_t *a;
        const char16_t *b;
        int exact;  // sign of CompareText
        int noCase; // sign of CompareNoCase
    } cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"ab", u"abc", -1, -1},
        {u"abc", u"ab", 1, 1},
        {u"ABC", u"abc", -1, 0},
        {u"\u00C4BC", u"\u00E4bc", -1, 0},
        {u"\u03A9mega", u"\u03C9MEGA", -1, 0},
        {u"Stra\u00DFe", u"STRASSE", 1, 1},
        // Far-apart characters: a 16-bit difference would wrap to the wrong sign.
        {u"\uFFFF", u"\u0001", 1, 1},
        {u"\u0001", u"\uFFFF", -1, -1},
        {u"\uFFFF", u"", 1, 1},
    };
    for (const CASE &c : cases)
    {
        const auto trace =
            testing::PrintToString(u16string(c.a)) + " vs " + testing::PrintToString(u16string(c.b));
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.exact) << trace;
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.noCase) << trace;
    }
}

TEST(TextCompare, CountedComparisonsLookAtCountCharacters)
{
    EXPECT_EQ(CompareTextN(u"abcX", u"abcY", 3), 0);
    EXPECT_LT(CompareTextN(u"abcX", u"abcY", 4), 0);
    EXPECT_LT(CompareTextN(u"ab", u"abc", 5), 0);
    EXPECT_EQ(CompareTextN(u"ab", u"ab", 5), 0);
    EXPECT_EQ(CompareTextN(u"a", u"b", 0), 0);
    EXPECT_EQ(CompareNoCaseN(u"Hello", u"HELP", 3), 0);
    EXPECT_NE(CompareNoCaseN(u"Hello", u"HELP", 4), 0);
    EXPECT_EQ(CompareNoCaseN(u"x", u"X", 1), 0);
}

TEST(TextCompare, CollationFollowsTheCodePageBytes)
{
    // With the start-up map y-diaeresis is byte 0x98 and a-acute 0xA0: the code page orders
    // them the other way round from their character values.
    EXPECT_GT(CompareText(u"\u00FF", u"\u00E1"), 0);
    EXPECT_LT(CompareCollated(u"\u00FF", u"\u00E1"), 0);
    EXPECT_EQ(CompareCollated(u"abc", u"abc"), 0);
    EXPECT_LT(CompareCollated(u"ab", u"abc"), 0);

    TRV_ICHAR x[8], y[8];
    // The transform writes the code page bytes, so a plain comparison of two results gives the
    // collated order: 0x98 comes before 0xA0. The size passed in includes the terminator, the
    // returned length does not.
    EXPECT_EQ(TransformForCollation(x, u"\u00FF", 8), 1);
    EXPECT_EQ(TransformForCollation(y, u"\u00E1", 8), 1);
    EXPECT_EQ(x[0], 0x98);
    EXPECT_LT(CompareText(x, y), 0);
}

TEST(TextCompare, CollationTransformStaysWithinItsSize)
{
    TRV_ICHAR buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The result is the full length, 4, although only two characters and the terminator fit in 3.
    // A result that is not below the size tells that the text was cut.
    EXPECT_EQ(TransformForCollation(buffer, u"abcd", 3), 4);
    EXPECT_EQ(u16string(buffer, 4), (u16string{u'a', u'b', 0, u'#'}));
}

TEST(TextCompare, WildcardMatchesStarsAndQuestionMarks)
{
    // The shortest run for a star can be too short: in "abcab" the b at 1 satisfies "*b" but
    // leaves "cab" over, so the star has to grow until it reaches the b at 4. A star in the text
    // itself is an ordinary character.
    struct CASE
    {
        const char16_t *text;
        const char16_t *pattern;
        bool matches;
    } cases[] = {
        {u"file.dat", u"*.dat", true},
        {u"file.dat", u"f?le.*", true},
        {u"file.dat", u"*", true},
        {u"file.dat", u"*.trv", false},
        {u"abcab", u"*b", true},
        {u"abcac", u"*b", false},
        {u"", u"", true},
        {u"", u"**", true},
        {u"", u"?", false},
        {u"abc", u"abc*", true},
        {u"abc", u"ab", false},
        {u"ab", u"abc", false},
        {u"aXbXc", u"a*b*c", true},
        {u"abc", u"a**c", true},
        {u"mississippi", u"*sip*", true},
        {u"mississippi", u"m*iss*pi", true},
        {u"mississippi", u"m*x*pi", false},
        {u"ABC", u"abc", false},
        {u"a*c", u"a?c", true},
        // Many stars over a long text that cannot match: backtracking into every star
        // would take far too long; only the last star needs trying again.
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         u"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(WildcardCompare(c.text, c.pattern) == 0, c.matches)
            << testing::PrintToString(u16string(c.text)) << " against "
            << testing::PrintToString(u16string(c.pattern));
}

TEST(TextCompare, WildcardMismatchGivesTheStoppingDifference)
{
    // The result is the character of the text less that of the pattern where matching stopped,
    // with 0 for the one that has ended: -1 here, then -99 and 99.
    EXPECT_EQ(WildcardCompare(u"abc", u"abd"), u'c' - u'd');
    EXPECT_EQ(WildcardCompare(u"ab", u"abc"), 0 - u'c');
    EXPECT_EQ(WildcardCompare(u"abc", u"ab"), u'c');
}

// [Hot keys] -----------------------------------------------------------------------------

TEST(TextHotKeys, StripHotKeyMarksKeepsHotKeysAndDoubledMarks)
{
    // Both '&' and '~' are marks. A mark is dropped and the character after it is kept as it is,
    // even if it is a mark: in "&&&x" the first two give '&' and the third only marks the x.
    struct CASE
    {
        const char16_t *text;
        const char16_t *stripped;
    } cases[] = {
        {u"&File", u"File"}, {u"Save && Exit", u"Save & Exit"},
        {u"E&xit", u"Exit"}, {u"~~x", u"~x"},
        {u"~Open", u"Open"}, {u"a&", u"a"},
        {u"&&&x", u"&x"},    {u"&~x", u"~x"},
        {u"", u""},          {u"plain", u"plain"},
    };
    for (const CASE &c : cases)
    {
        u16string text = c.text;
        StripHotKeyMarks(text.data());
        // Stripping moves the terminator but not the size the string object holds, so the text is
        // read through c_str() up to its new end.
        EXPECT_EQ(u16string(text.c_str()), c.stripped) << testing::PrintToString(u16string(c.text));
    }
}

// [Numbers] ------------------------------------------------------------------------------

TEST(TextNumbers, FormatIntegerWritesSignDigitsAndPadding)
{
    // The minimum counts digits without the sign, so -5 with 3 gives four characters. Base 16
    // shows the bits of a negative value and no sign, which makes -1 ffffffff. INT32_MIN is an
    // edge case because its magnitude, 2147483648, does not fit in a signed 32-bit number.
    struct CASE
    {
        std::int32_t value;
        int base;
        int minDigits;
        const char16_t *text;
    } cases[] = {
        {-5, 10, 3, u"-005"},
        {0, 10, 0, u"0"},
        {12345, 10, 0, u"12345"},
        {12345, 10, 2, u"12345"},
        {INT32_MIN, 10, 0, u"-2147483648"},
        {INT32_MAX, 10, 0, u"2147483647"},
        {-1, 16, 0, u"ffffffff"},
        {255, 2, 0, u"11111111"},
        {255, 16, 4, u"00ff"},
        {42, 99, 0, u"42"}, // a base out of range is taken as 10
    };
    for (const CASE &c : cases)
    {
        TRV_ICHAR buffer[FORMAT_INTEGER_SIZE];
        FormatInteger(c.value, buffer, c.base, c.minDigits);
        EXPECT_EQ(u16string(buffer), c.text) << c.value << " base " << c.base;
    }
}

TEST(TextNumbers, FormatIntegerPadsToAtMost64Digits)
{
    std::vector<TRV_ICHAR> buffer(FORMAT_INTEGER_SIZE + 8, u'#');
    FormatInteger(-7, buffer.data(), 10, 1000);
    EXPECT_EQ(TextLength(buffer.data()), 65); // the sign and 64 digits
    // This is the first element behind the size callers are told to provide, so it must keep its
    // fill even when 1000 digits are asked for.
    EXPECT_EQ(buffer[FORMAT_INTEGER_SIZE], u'#');
}

struct PARSE_CASE
{
    const char16_t *text;
    int base;
    // 64 bits hold both INT32_MIN and 0xFFFFFFFF, so the signed and the unsigned tests can share
    // the struct.
    std::int64_t value;
    int end; // characters consumed
    bool range;
};

TEST(TextNumbers, TextToLongReadsSignsPrefixesAndDigitsOfEveryScript)
{
    // Digits after an overflow are still consumed, so fourteen nines give an end of 14. Without a
    // usable digit the end is the start of the text, even if blanks and a sign were read, as in "
    // +". With base 0 the leading zero of "08" means octal, so the 8 is left over. U+767E
    // multiplies the number before it by 100: 3 becomes 300, while 300000000 fits by itself and
    // passes the limit only through the multiplier.
    const PARSE_CASE cases[] = {
        {u"  -0x1A", 0, -26, 7, false},
        {u"2147483648", 10, INT32_MAX, 10, true},
        {u"-2147483648", 10, INT32_MIN, 11, false},
        {u"-2147483649", 10, INT32_MIN, 11, true},
        {u"99999999999999xyz", 10, INT32_MAX, 14, true},
        {u"xyz", 10, 0, 0, false},
        {u"", 10, 0, 0, false},
        {u"  +", 10, 0, 0, false},
        {u"0x", 16, 0, 0, false},
        {u"017", 0, 15, 3, false},
        {u"08", 0, 0, 1, false},
        {u"0x1f", 0, 31, 4, false},
        {u"1F", 16, 31, 2, false},
        {u"zZ", 36, 35 * 36 + 35, 2, false},
        {u"12abc", 10, 12, 2, false},
        {u"\u3000\u00A07", 10, 7, 3, false},
        {u"\u0661\u0662", 10, 12, 2, false},
        {u"\uFF11\uFF10", 10, 10, 2, false},
        {u"\u4E09\u767E", 10, 300, 2, false},
        {u"\u4E8C\u5343", 10, 2000, 2, false},
        // A multiplier whose product passes the limit.
        {u"300000000\u767E", 10, INT32_MAX, 10, true},
    };
    for (const PARSE_CASE &c : cases)
    {
        errno = 0;
        const TRV_ICHAR *end = nullptr;
        EXPECT_EQ(TextToLong(c.text, &end, c.base), c.value) << testing::PrintToString(u16string(c.text));
        EXPECT_EQ(end - c.text, c.end) << testing::PrintToString(u16string(c.text));
        EXPECT_EQ(errno, c.range ? TRV_ERANGE : 0) << testing::PrintToString(u16string(c.text));
    }
}

TEST(TextNumbers, TextToULongClampsAndNegatesInTwosComplement)
{
    // A minus is applied modulo 2 to the power of 32: -1 gives 0xFFFFFFFF and -4294967295 gives 1,
    // neither of them a range error. A magnitude that does not fit is clamped and the minus then
    // has no effect, as -4294967296 shows.
    const PARSE_CASE cases[] = {
        {u"4294967295", 10, 0xFFFFFFFF, 10, false}, {u"4294967296", 10, 0xFFFFFFFF, 10, true},
        {u"-1", 10, 0xFFFFFFFF, 2, false},          {u"-4294967295", 10, 1, 11, false},
        {u"-4294967296", 10, 0xFFFFFFFF, 11, true}, {u"0xFFFF", 16, 0xFFFF, 6, false},
        {u"0x10000", 0, 0x10000, 7, false},
    };
    for (const PARSE_CASE &c : cases)
    {
        errno = 0;
        const TRV_ICHAR *end = nullptr;
        EXPECT_EQ(TextToULong(c.text, &end, c.base), c.value) << testing::PrintToString(u16string(c.text));
        EXPECT_EQ(end - c.text, c.end) << testing::PrintToString(u16string(c.text));
        EXPECT_EQ(errno, c.range ? TRV_ERANGE : 0) << testing::PrintToString(u16string(c.text));
    }
}

TEST(TextNumbers, TextToLongTakesANonConstTextAndANullEnd)
{
    TRV_ICHAR text[] = u"42 rest";
    // The end pointer is non-const like the text, so the rest can be changed through it without a
    // cast. A null end means that the position is not wanted.
    TRV_ICHAR *end = nullptr;
    EXPECT_EQ(TextToLong(text, &end, 10), 42);
    EXPECT_EQ(end, text + 2);
    EXPECT_EQ(TextToULong(text, nullptr, 10), 42u);
}

} // namespace
