// Range lists: reading ranges, checking a value against them with the list a message
// shows, and where a step that leaves them goes.
#include "controls/range_list.hpp"

#include "foundation/text/string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Table-driven tests of ParseRange, CheckRanges and StepTarget, which work on plain text and
// numbers and need no field or screen. Ranges walks a list the way a caller must, feeding each
// answer of ParseRange back in until none is left. CheckRanges and StepTarget get Parse to read
// bounds, and CheckRanges also gets Format to write them. Narrow keeps one byte per UTF-16 unit so
// that results compare with plain literals, which suits the ASCII texts used here.
std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

// The base is fixed at 10, so leading zeros do not make a bound octal: 010 reads as 10, not 8.
std::int32_t Parse(const TRV_ICHAR *text)
{
    return TextToLong(text, nullptr, 10);
}

// The string returned owns its characters, so the local buffer may end with the call.
std::u16string Format(std::int32_t value)
{
    TRV_ICHAR buffer[FORMAT_INTEGER_SIZE];
    return FormatInteger(value, buffer, 10, 0);
}

// Every range of list as "low|high".
std::vector<std::string> Ranges(const TRV_ICHAR *list)
{
    std::vector<std::string> ranges;
    TRV_ICHAR low[RANGE_BOUND_SIZE], high[RANGE_BOUND_SIZE];
    // Both conditions are needed: null follows the last range, while an empty list starts on its
    // terminator and must give no range at all.
    for (const TRV_ICHAR *position = list; position && *position;)
    {
        position = UIW_STRING::ParseRange(position, low, high);
        // The two buffers are overwritten by the next call, so the bounds are copied here. An open
        // bound leaves its side of the bar empty: "5.." becomes "5|".
        ranges.push_back(Narrow(low) + "|" + Narrow(high));
    }
    return ranges;
}

TEST(RANGE_LIST, RangesAreReadBetweenSlashesWithOpenAndSingleBounds)
{
    struct CASE
    {
        const char16_t *list;
        std::vector<std::string> ranges;
    };
    const CASE cases[] = {
        {u"1..10/20..30", {"1|10", "20|30"}},
        {u"5..", {"5|"}},
        {u"..5", {"|5"}},
        {u"7", {"7|7"}},
        {u"1...5", {"1|5"}},          // further dots are skipped
        {u"1.5..2.25", {"1.5|2.25"}}, // a single dot belongs to the bound
        {u"-3..-1/7/..0", {"-3|-1", "7|7", "|0"}},
        {u"1..5/", {"1|5"}}, // nothing after the last slash
        {u"", {}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.list));
        EXPECT_EQ(Ranges(c.list), c.ranges);
    }
}

TEST(RANGE_LIST, ParseRangeAnswersThePlaceAfterTheSlashOrNullAtTheEnd)
{
    const TRV_ICHAR *list = u"1..2/3";
    TRV_ICHAR low[RANGE_BOUND_SIZE], high[RANGE_BOUND_SIZE];
    // "1..2/" is five characters long, so the answer points at the 3.
    EXPECT_EQ(UIW_STRING::ParseRange(list, low, high), list + 5);
    EXPECT_EQ(UIW_STRING::ParseRange(list + 5, low, high), nullptr);
    // A null answer still comes with filled bounds; a caller that stopped on null before using
    // them would lose the last range.
    EXPECT_EQ(Narrow(low), "3");
}

TEST(RANGE_LIST, ALongBoundIsCutWithoutLosingTheNextRange)
{
    // Of the 100 digits 63 are kept. The other 37 must be skipped as well, or they would be taken
    // for part of the high bound or of the next range.
    const std::u16string longBound(100, u'9');
    const std::u16string list = longBound + u".." + longBound + u"/1..2";
    const std::vector<std::string> ranges = Ranges(list.c_str());
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], std::string(63, '9') + "|" + std::string(63, '9'));
    EXPECT_EQ(ranges[1], "1|2");
}

TEST(RANGE_LIST, ACheckFindsTheValueOrListsTheRangesItMissed)
{
    struct CASE
    {
        const char16_t *list;
        std::int16_t value;
        std::int16_t state;
        // Ranges are listed up to the one that holds the value: 25 misses 1..10 and is found in
        // 20..30, so only "1..10" is shown, although both ranges are counted.
        std::string shown;
        std::int16_t ranges;
        bool lowOnly, highOnly;
    };
    const CASE cases[] = {
        {u"1..10/20..30", 15, NUMBER_OUT_OF_RANGE, "1..10, 20..30", 2, false, false},
        {u"1..10/20..30", 25, NUMBER_VALID, "1..10", 2, false, false},
        {u"5..", 3, NUMBER_OUT_OF_RANGE, "5..", 1, true, false},
        {u"..5", 7, NUMBER_OUT_OF_RANGE, "..5", 1, false, true},
        {u"7", 7, NUMBER_VALID, "", 1, false, false},
        {u"7", 8, NUMBER_OUT_OF_RANGE, "7..7", 1, false, false},
        {u"1...5", 5, NUMBER_VALID, "", 1, false, false},
        {u"007..010", 11, NUMBER_OUT_OF_RANGE, "7..10", 1, false, false}, // bounds as the field shows them
        {u"", -32768, NUMBER_VALID, "", 0, false, false},
        {nullptr, 1, NUMBER_VALID, "", 0, false, false},
    };
    for (const CASE &c : cases)
    {
        // A string cannot be built from a null pointer, so the row without a list is traced under
        // a placeholder.
        SCOPED_TRACE(Narrow(c.list ? c.list : u"(null)") + " " + std::to_string(c.value));
        const UI_RANGE_CHECK check = CheckRanges(c.list, c.value, true, Parse, Format);
        EXPECT_EQ(check.state, c.state);
        EXPECT_EQ(Narrow(check.list), c.shown);
        EXPECT_EQ(check.ranges, c.ranges);
        EXPECT_EQ(check.lowOnly, c.lowOnly);
        EXPECT_EQ(check.highOnly, c.highOnly);
    }
}

TEST(RANGE_LIST, AListLongerThanAMessageHoldsIsCut)
{
    std::u16string list;
    for (int i = 0; i < 200; ++i)
        list += u"1000..1001/";
    const UI_RANGE_CHECK check = CheckRanges(list.c_str(), std::int16_t(5), true, Parse, Format);
    EXPECT_EQ(check.state, NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(check.list.size(), static_cast<std::size_t>(RANGE_LIST_LENGTH));
    // The full text would take 200 x 10 characters plus 199 separators of two, 2398 in all.
    // Counting goes on after the text is full.
    EXPECT_EQ(check.ranges, 200);
}

TEST(RANGE_LIST, WithoutDescribingNothingIsListed)
{
    const UI_RANGE_CHECK check = CheckRanges(u"1..2", std::int16_t(5), false, Parse, Format);
    EXPECT_EQ(check.state, NUMBER_OUT_OF_RANGE);
    EXPECT_TRUE(check.list.empty());
}

TEST(RANGE_LIST, AStepThatLeavesTheRangesJumpsToTheNextOrWraps)
{
    struct CASE
    {
        const char16_t *list;
        std::int16_t old;
        bool upward, wrap;
        std::int16_t target;
    };
    // A step up aims at a low bound and a step down at a high one. Wrapping is used only when no
    // range lies further that way: 16 going down stops at 15 although wrap is set. With nowhere to
    // go the answer is the old value.
    const CASE cases[] = {
        {u"1..5/10..15", 5, true, false, 10},
        {u"1..5/10..15", 10, false, false, 5},
        {u"10..15/1..5", 5, true, false, 10}, // the nearest bound, in any order
        {u"1..5/10..15/20..25", 16, false, true, 15},
        {u"0..10", 10, true, true, 0},
        {u"0..10", 0, false, true, 10},
        {u"0..10", 10, true, false, 10},
        {u"0..10", 0, false, false, 0},
        {u"..5/10..15", 15, true, true, 15}, // a range without low bound forbids the wrap
        {u"1..5/10..", 1, false, true, 1},   // ... without high bound likewise
        {u"..5/10..15", 7, true, true, 10},
        {u"", 3, true, true, 3},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.list) + " from " + std::to_string(c.old) + (c.upward ? " up" : " down") +
                     (c.wrap ? " wrapping" : ""));
        EXPECT_EQ(StepTarget(c.list, c.old, c.upward, c.wrap, Parse), c.target);
    }
}

} // namespace
