/*
 * Checks the character classification and case conversion functions for TRV_ICHAR, mostly by
 * running tables of characters and expected results through a loop. The early tests pin range
 * edges, digit values and case pairs at chosen characters, and one then sweeps the whole 16-bit
 * range to prove that the case mapping is consistent. The case functions share a cache that
 * outlives a call, so in the cache test the order of the calls is part of what is tested. The last
 * test covers the range search on a small list of its own.
 */
#include "foundation/text/char_class.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Rows mostly sit on either side of a boundary, so a limit moved by one fails: 0x7F is ASCII and
// 0x80 is not. Tab is expected not to be a space, while U+200B and U+FEFF are.
TEST(CharClass, ClassTablesAtTheirEdges)
{
    struct CASE
    {
        // Each row carries its own predicate, so one loop can test them all as long as they share
        // this signature.
        bool (*test)(TRV_ICHAR);
        const char *name;
        TRV_ICHAR ch;
        bool expected;
    } cases[] = {
        {IsAsciiChar, "ascii", 0x7F, true},           {IsAsciiChar, "ascii", 0x80, false},
        {IsGraphicChar, "graphic", 0x20, false},      {IsGraphicChar, "graphic", 0x21, true},
        {IsGraphicChar, "graphic", 0x7F, false},      {IsGraphicChar, "graphic", 0x9F, false},
        {IsGraphicChar, "graphic", 0xA0, true},       {IsPrintableChar, "printable", 0x20, true},
        {IsPrintableChar, "printable", 0x1F, false},  {IsPrintableChar, "printable", 0x7F, false},
        {IsPrintableChar, "printable", 0xFFFF, true}, {IsHexDigitChar, "hex", u'f', true},
        {IsHexDigitChar, "hex", u'G', false},         {IsHexDigitChar, "hex", 0xFF10, false},
        {IsLatinLetter, "latin", 0xD7, false},        {IsLatinLetter, "latin", 0xF7, false},
        {IsLatinLetter, "latin", 0xFF, true},         {IsLatinLetter, "latin", 0x100, false},
        {IsLatinAlphaNumeric, "alnum", u'7', true},   {IsLatinAlphaNumeric, "alnum", u'_', false},
        {IsControlChar, "control", 0x1F, true},       {IsControlChar, "control", 0x20, false},
        {IsControlChar, "control", 0x200E, true},     {IsControlChar, "control", 0x206F, true},
        {IsSpaceChar, "space", 0x200B, true},         {IsSpaceChar, "space", 0x200C, false},
        {IsSpaceChar, "space", 0xFEFF, true},         {IsSpaceChar, "space", u'\t', false},
        {IsPunctuationChar, "punct", u'#', false},    {IsPunctuationChar, "punct", u'%', true},
        {IsPunctuationChar, "punct", 0xFF63, true},   {IsPunctuationChar, "punct", 0xFF64, false},
        {IsCombiningChar, "combining", 0x0345, true}, {IsCombiningChar, "combining", 0x0346, false},
        {IsCombiningChar, "combining", 0xFE23, true}, {IsDigitChar, "digit", 0x0669, true},
        {IsDigitChar, "digit", 0x4E01, false},        {IsDigitChar, "digit", 0x842C, true},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(c.test(c.ch), c.expected) << c.name << " U+" << std::hex << unsigned(c.ch);
}

// Values are not limited to 0 to 9: U+5343 gives 1000 and U+842C gives 10000. A character without
// a digit value gives -1, because 0 is the real value of '0'.
TEST(CharClass, DigitValuesOfEveryScript)
{
    struct CASE
    {
        TRV_ICHAR ch;
        int value;
    } cases[] = {
        {u'0', 0},    {u'9', 9},    {0x00B2, 2},  {0x00B9, 1},  {0x0661, 1},    {0x0BF2, 12},
        {0x2182, 48}, {0x249B, 60}, {0x2793, 30}, {0x3289, 10}, {0x5343, 1000}, {0x842C, 10000},
        {0xFF19, 9},  {u'a', -1},   {0x2071, -1}, {0x00B4, -1},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(DigitValue(c.ch), c.value) << "U+" << std::hex << unsigned(c.ch);
}

// No single offset or direction fits the pairs: U+00E0 goes down by 0x20, U+1F80 up by 8, and
// U+00FF up to U+0178.
TEST(CharClass, CasePairsMapBothWays)
{
    struct CASE
    {
        TRV_ICHAR lower;
        TRV_ICHAR upper;
    } cases[] = {
        {u'a', u'A'},     {u'z', u'Z'},     {0x00FF, 0x0178}, {0x00E0, 0x00C0}, {0x0101, 0x0100},
        {0x01C6, 0x01C4}, {0x01DD, 0x018E}, {0x0256, 0x0189}, {0x03C9, 0x03A9}, {0x0444, 0x0424},
        {0x0561, 0x0531}, {0x1E01, 0x1E00}, {0x1F80, 0x1F88}, {0x1FB3, 0x1FBC}, {0x2170, 0x2160},
        {0x217F, 0x216F}, {0x24D0, 0x24B6}, {0x24E9, 0x24CF}, {0xFF41, 0xFF21}, {0xFF5A, 0xFF3A},
    };
    for (const CASE &c : cases)
    {
        EXPECT_TRUE(IsLowerChar(c.lower)) << std::hex << unsigned(c.lower);
        EXPECT_TRUE(IsUpperChar(c.upper)) << std::hex << unsigned(c.upper);
        EXPECT_EQ(ToUpperChar(c.lower), c.upper) << std::hex << unsigned(c.lower);
        EXPECT_EQ(ToLowerChar(c.upper), c.lower) << std::hex << unsigned(c.upper);
    }
}

TEST(CharClass, CharactersWithoutAOneToOnePartnerStayThemselves)
{
    struct CASE
    {
        TRV_ICHAR ch;
        bool lower;
        bool upper;
    } cases[] = {
        {0x00DF, true, false},  // sharp s: lower-only
        {0x03C2, true, false},  // final sigma: its upper case belongs to U+03C3
        {0x0131, true, false},  // dotless i
        {0x0130, false, true},  // capital I with dot: upper-only
        {0x03D2, false, true},  // upsilon with hook
        {0x01C5, false, false}, // title-case digraph: in no pair
        {0x00B5, false, false}, // micro sign: its upper case belongs to U+03BC
        {0x2184, false, false}, // outside the Roman numerals range
        {0x10D0, true, false},  // Georgian letters stay lower-only
        {u'1', false, false},
    };
    for (const CASE &c : cases)
    {
        EXPECT_EQ(IsLowerChar(c.ch), c.lower) << std::hex << unsigned(c.ch);
        EXPECT_EQ(IsUpperChar(c.ch), c.upper) << std::hex << unsigned(c.ch);
        // Both conversions must return the character itself even when its class is true, so
        // IsLowerChar or IsUpperChar alone does not promise a partner.
        EXPECT_EQ(ToUpperChar(c.ch), c.ch) << std::hex << unsigned(c.ch);
        EXPECT_EQ(ToLowerChar(c.ch), c.ch) << std::hex << unsigned(c.ch);
    }
}

// The cache answers a conversion after a test; it must never answer for a character that
// is not the cached one, nor leave a pair half-replaced.
TEST(CharClass, CaseCacheNeverAnswersForAnotherCharacter)
{
    // Looks up the pair a/A first, so the conversions below run with an earlier result behind
    // them.
    EXPECT_TRUE(IsLowerChar(u'a'));
    EXPECT_EQ(ToUpperChar(u'a'), u'A');
    EXPECT_EQ(ToUpperChar(u'b'), u'B');
    EXPECT_EQ(ToLowerChar(u'A'), u'a');
    // Moves on to another pair, so the next request for 'a' must not be answered with half of this
    // one.
    EXPECT_TRUE(IsUpperChar(0x0178));
    EXPECT_EQ(ToUpperChar(u'a'), u'A');
    EXPECT_EQ(ToLowerChar(0x0178), 0x00FF);
    // Zero has no partner and must come back as zero, whatever the earlier calls left in the
    // cache.
    EXPECT_EQ(ToLowerChar(0), 0);
    EXPECT_EQ(ToUpperChar(0), 0);
}

// Over the whole 16-bit range: every mapped character has a partner mapping back, no
// character is both a lower and an upper member, and the pairs are the 724 one-to-one
// pairs of the covered blocks (tools/make_case_table.py).
TEST(CharClass, CaseTableIsOneToOneOverEveryCharacter)
{
    int pairs = 0;
    // The counter is wider than a character, since a 16-bit one would wrap from 0xFFFF to 0 and
    // never end the loop.
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c)
    {
        const auto ch = static_cast<TRV_ICHAR>(c);
        const TRV_ICHAR upper = ToUpperChar(ch);
        // Only a lower member changes here, so each pair is counted once.
        if (upper != ch)
        {
            ++pairs;
            // If two characters shared one upper case, it could map back to only one of them and
            // the other would fail here.
            ASSERT_EQ(ToLowerChar(upper), ch) << std::hex << c;
            ASSERT_TRUE(IsLowerChar(ch)) << std::hex << c;
            ASSERT_TRUE(IsUpperChar(upper)) << std::hex << c;
            ASSERT_EQ(ToLowerChar(ch), ch) << std::hex << c;
        }
    }
    // The loop skips a character that has lost its mapping, so only this total reveals a missing
    // pair.
    EXPECT_EQ(pairs, 724);
}

TEST(CharClass, InRangeListSearchesEveryRange)
{
    // Both ends of a range belong to it, so {x, x} holds exactly one character.
    const TRV_ICHAR_RANGE ranges[] = {{u'a', u'c'}, {u'x', u'x'}};
    EXPECT_TRUE(InRangeList(u'c', ranges, 2));
    EXPECT_TRUE(InRangeList(u'x', ranges, 2));
    EXPECT_FALSE(InRangeList(u'd', ranges, 2));
    // The count limits the search: with 1, the second range is ignored although it is in the
    // array.
    EXPECT_FALSE(InRangeList(u'x', ranges, 1));
}

} // namespace
