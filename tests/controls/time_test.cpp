// The time field: the time and its text, the check on leaving with its report, and steps
// in the smallest part shown.
#include "controls/time.hpp"

#include "controls/range_list.hpp"
#include "foundation/text/string.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

constexpr std::uint16_t H24 = TIMEF_24_HOUR;

class TIME_TEST : public LOCALE_VALUE_TEST
{
protected:
    // The flags come before timeFlags here but after them in the constructor call. Both are
    // std::uint16_t, so a swapped pair would still compile.
    void Make(TRV_TIME *initial, const TRV_ICHAR *range = nullptr, std::uint16_t flags = 0,
              std::uint16_t timeFlags = H24)
    {
        field = std::make_unique<UIW_TIME>(2, 3, 20, initial, range, timeFlags, flags);
    }
    // A field on the screen with the text as the user left it.
    void Typed(TRV_TIME initial, const TRV_ICHAR *range, const TRV_ICHAR *typed)
    {
        // Make comes first because it replaces the object field points to. Only then can the
        // reporter be given the address, and each call in a loop gives it the new field's.
        Make(&initial, range);
        Show(*field);
        reporter.watched = field.get();
        CopyTextWithin(field->text, typed, field->maxLength + 1);
        field->SetText(field->text);
    }
    std::unique_ptr<UIW_TIME> field;
};

TEST_F(TIME_TEST, TheTextShowsTheTimeInTheFieldsForm)
{
    TRV_TIME initial(13, 5, 7);
    Make(&initial, nullptr, 0, TIMEF_12_HOUR);
    EXPECT_EQ(Narrow(field->text), "1:05 p.m.");
    EXPECT_EQ(field->objectIds[0], ID_TIME);
    EXPECT_EQ(field->objectIds[1], ID_STRING);
    EXPECT_EQ(std::u16string(field->TypeName()), u"UIW_TIME");
    EXPECT_EQ(field->Factory(), &UIW_TIME::New);

    field->SetValue(nullptr); // now, on day 1
    EXPECT_EQ(Narrow(field->text), "12:00 p.m.");
    EXPECT_EQ(field->time->julianDay, 1);

    // The target starts at 0:00, so a query that left it untouched would fail the comparison with
    // 9:30 below.
    TRV_TIME read(0, 0);
    read.julianDay = 77;
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"9:30 a.m."));
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, &read), &read);
    EXPECT_EQ(read, TRV_TIME(9, 30));
}

TEST_F(TIME_TEST, NoValueStartsEmpty)
{
    TRV_TIME initial(13, 5);
    Make(&initial, nullptr, OBJF_NO_VALUE);
    EXPECT_TRUE(field->time->IsEmpty());
    EXPECT_TRUE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(Narrow(field->text), "");
}

TEST_F(TIME_TEST, ARefusedTimeIsReportedAndStandsAfterCancel)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *message;
    };
    // The wording depends on where the time falls. 12:30 lies in the gap between two ranges, so
    // the whole list is named, with the slash shown as a comma. 7:59 misses a range that has only
    // a lower end, and 18:00 one that has only an upper end, so just that limit is named.
    const CASE cases[] = {
        {u"", u"25:00", "The time 25:00 is invalid."},
        {u"8:00..12:00/13:00..17:00", u"12:30",
         "The time 12:30 is not in the range 8:00..12:00, 13:00..17:00."},
        {u"8:00..", u"7:59", "The time 7:59 is before 8:00."},
        {u"..17:00", u"18:00", "The time 18:00 is after 17:00."},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.typed));
        Typed(TRV_TIME(10, 0), c.range, c.typed);
        // The cases share one reporter, so its list is emptied here for the count below to cover
        // this check alone.
        reporter.reports.clear();
        EXPECT_EQ(field->CheckValue(true), 0);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(LastReport(), c.message);
        EXPECT_TRUE(reporter.reports[0].watchedInCallback);
        EXPECT_FALSE(field->status & OBJS_IN_CALLBACK);
        EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
    }
}

TEST_F(TIME_TEST, LeavingWithAnInvalidTimeShowsThePreviousTimeAgain)
{
    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok);
        Typed(TRV_TIME(10, 15), nullptr, u"25:00");
        // The answer decides what the message returns, -1 for ERROR_OK_CANCEL and 0 otherwise. The
        // typed 25:00 gives way to 10:15 in both cases.
        reporter.answer = ok ? ERROR_OK_CANCEL : 0;
        EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), ok ? -1 : 0);
        EXPECT_EQ(Narrow(field->text), "10:15");
        EXPECT_EQ(*field->time, TRV_TIME(10, 15));
    }
}

TEST_F(TIME_TEST, ATimeInTheRangesPassesAndIsWrittenAgain)
{
    // The text is read leniently and written back in the field's form: 09:5 loses its leading zero
    // and gains one in the minutes.
    Typed(TRV_TIME(10, 0), u"8:00..12:00", u"09:5");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(Narrow(field->text), "9:05");
    EXPECT_EQ(*field->time, TRV_TIME(9, 5));
}

TEST_F(TIME_TEST, AnEmptyTextWithEmptyNowShowsTheTime)
{
    TRV_TIME initial(9, 0);
    // The empty text takes the current time, 12:00 as in the first test, and not the 9:00 given
    // here.
    Make(&initial, nullptr, 0, H24 | TIMEF_EMPTY_NOW);
    Show(*field);
    field->text[0] = 0;
    field->SetText(field->text);
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Narrow(field->text), "12:00");
}

TEST_F(TIME_TEST, StepsMoveByTheSmallestPartShown)
{
    struct CASE
    {
        std::uint16_t timeFlags;
        const char16_t *range;
        bool upward, inSpin;
        TRV_TIME expected;
    };
    const TRV_TIME start(13, 5, 7, 50);
    // A step also clears what the field does not show: 13:05:07.50 plus a minute is 13:06:00, and
    // an hour down without minutes is 12:00. In the last two rows 13:05 is already the upper end
    // of the range, so a step up wraps to 8:00 inside a spin control and stays at 13:05 outside
    // one.
    const CASE cases[] = {
        {H24, nullptr, true, false, TRV_TIME(13, 6, 0)},
        {H24 | TIMEF_SECONDS, nullptr, true, false, TRV_TIME(13, 5, 8)},
        {H24 | TIMEF_SECONDS | TIMEF_HUNDREDTHS, nullptr, false, false, TRV_TIME(13, 5, 7, 49)},
        {H24 | TIMEF_NO_MINUTES, nullptr, false, false, TRV_TIME(12, 0)},
        {H24 | TIMEF_NO_MINUTES, nullptr, true, false, TRV_TIME(14, 0)},
        // Shown without the part between: 13:05.50 and 13:07.
        {H24 | TIMEF_HUNDREDTHS, nullptr, true, false, TRV_TIME(13, 5, 0, 51)},
        {H24 | TIMEF_NO_MINUTES | TIMEF_SECONDS, nullptr, true, false, TRV_TIME(13, 0, 8)},
        {H24, u"8:00..13:05", true, true, TRV_TIME(8, 0)},
        {H24, u"8:00..13:05", true, false, TRV_TIME(13, 5)},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.timeFlags);
        TRV_TIME initial = start;
        Make(&initial, c.range, 0, c.timeFlags);
        STAND_IN spin(0, 0, 20, 1);
        if (c.inSpin) PutInSpinControl(spin, *field, false);
        std::int32_t count = 1;
        field->Query(c.upward ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &count);
        EXPECT_EQ(*field->time, c.expected) << Narrow(field->text);
        EXPECT_EQ(field->time->julianDay, 1);
        // The spin control dies at the end of this pass while the field lives on until the next
        // Make, so the field must not keep a pointer to it.
        field->parent = nullptr;
    }

    // Past midnight the time is normalised: the day number moves with it.
    struct MIDNIGHT
    {
        TRV_TIME start;
        bool upward;
        std::int32_t count;
        const char *shown;
        std::int32_t days; // added to the start's day number
        TRV_TIME time;
    };
    // The count is in minutes and the query gives the direction. 23:30 plus 45 is 24:15, shown as
    // 0:15 one day on; 0:10 less 15 is 23:55 the day before; 4320 minutes are three whole days, so
    // only the day number changes.
    const MIDNIGHT midnight[] = {
        {TRV_TIME(23, 30), true, 45, "0:15", 1, TRV_TIME(0, 15)},
        {TRV_TIME(0, 10), false, 15, "23:55", -1, TRV_TIME(23, 55)},
        {TRV_TIME(12, 0), true, 3 * 24 * 60, "12:00", 3, TRV_TIME(12, 0)},
    };
    for (const MIDNIGHT &m : midnight)
    {
        SCOPED_TRACE(m.shown);
        TRV_TIME initial = m.start;
        Make(&initial);
        std::int32_t count = m.count;
        field->Query(m.upward ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &count);
        EXPECT_EQ(Narrow(field->text), m.shown);
        EXPECT_EQ(field->time->julianDay, m.start.julianDay + m.days);
        EXPECT_EQ(field->time->milliseconds, m.time.milliseconds);
    }
}

} // namespace
