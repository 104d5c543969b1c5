// The date field: the date and its text, the check on leaving with its report, steps in
// days within the ranges, and the queries.
#include "controls/date.hpp"

#include "controls/range_list.hpp"
#include "foundation/text/string.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

constexpr std::uint16_t US_FORM = DATEF_MDY | DATEF_SLASH;

class DATE_TEST : public LOCALE_VALUE_TEST
{
protected:
    void Make(TRV_CALENDAR_DATE *initial, const TRV_ICHAR *range = nullptr, std::uint16_t flags = 0,
              std::uint16_t dateFlags = US_FORM)
    {
        field = std::make_unique<UIW_DATE>(2, 3, 20, initial, range, dateFlags, flags);
    }
    // A field on the screen with the text as the user left it.
    void Typed(int year, int month, int day, const TRV_ICHAR *range, const TRV_ICHAR *typed)
    {
        TRV_CALENDAR_DATE initial(year, month, day);
        Make(&initial, range);
        Show(*field);
        reporter.watched = field.get();
        Put(typed);
    }
    // The text as typed, in the field's own buffer (under OBJF_USER_BUFFER SetText would
    // take the pointer).
    void Put(const TRV_ICHAR *typed)
    {
        CopyTextWithin(field->text, typed, field->maxLength + 1);
        field->SetText(field->text);
    }
    static std::string Ymd(const TRV_CALENDAR_DATE &date)
    {
        int y = 0, m = 0, d = 0;
        date.SplitDate(&y, &m, &d);
        return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
    }
    std::unique_ptr<UIW_DATE> field;
};

TEST_F(DATE_TEST, TheTextShowsTheDateInTheFieldsForm)
{
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    Make(&initial);
    EXPECT_EQ(Narrow(field->text), "12/5/1994");
    EXPECT_EQ(field->maxLength, UIW_DATE::TEXT_LENGTH);
    EXPECT_FALSE(field->status & OBJS_NO_VALUE);

    field->SetValue(nullptr); // today
    EXPECT_EQ(Narrow(field->text), "7/1/2026");
    EXPECT_EQ(field->date->milliseconds, 0);

    // A text given to the field is taken as a date and shown in the field's form.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"2/03/1995"));
    EXPECT_EQ(Narrow(field->text), "2/3/1995");
    TRV_CALENDAR_DATE read;
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, &read), &read);
    EXPECT_EQ(Ymd(read), "1995-2-3");
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, nullptr), field->date);
}

TEST_F(DATE_TEST, TheClassChainAndDateFlags)
{
    Make(nullptr);
    EXPECT_EQ(field->objectId, ID_DATE);
    EXPECT_EQ(field->objectIds[0], ID_DATE);
    EXPECT_EQ(field->objectIds[1], ID_STRING);
    EXPECT_EQ(field->objectIds[2], ID_WINDOW_OBJECT);
    EXPECT_EQ(std::u16string(field->TypeName()), u"UIW_DATE");
    EXPECT_EQ(field->Factory(), &UIW_DATE::New);
    EXPECT_NE(field->language, nullptr);

    std::uint16_t bits = DATEF_ZERO_FILL;
    field->Query(QUERY_SET_FLAGS, &bits);
    EXPECT_EQ(field->dateFlags, US_FORM | DATEF_ZERO_FILL);
    bits = DATEF_SLASH;
    field->Query(QUERY_CLEAR_FLAGS, &bits, ID_DATE);
    EXPECT_EQ(*static_cast<std::uint16_t *>(field->Query(QUERY_GET_FLAGS, nullptr)),
              DATEF_MDY | DATEF_ZERO_FILL);
}

TEST_F(DATE_TEST, NoValueStartsEmpty)
{
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    Make(&initial, nullptr, OBJF_NO_VALUE);
    EXPECT_TRUE(field->date->IsEmpty());
    EXPECT_TRUE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(Narrow(field->text), "");
    EXPECT_EQ(initial.julianDay, TRV_CALENDAR_DATE(1994, 12, 5).julianDay);
}

TEST_F(DATE_TEST, TheCallersDateIsUsedInPlace)
{
    TRV_CALENDAR_DATE mine(1994, 12, 5);
    Make(&mine, nullptr, OBJF_USER_BUFFER);
    EXPECT_EQ(field->date, &mine);
    Show(*field);
    Put(u"1/2/2003");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Ymd(mine), "2003-1-2");
    field.reset(); // leaves the caller's date alone
    EXPECT_EQ(Ymd(mine), "2003-1-2");
}

TEST_F(DATE_TEST, ARefusedDateIsReportedAndTheTypedDateStandsAfterCancel)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *message;
        std::int16_t afterCancel;
    };
    const CASE cases[] = {
        {u"", u"2/30/1994", "The date 2/30/1994 is invalid.", 0},
        {u"", u"Ju 5 1994", "The date Ju 5 1994 has an ambiguous month name.", DATE_STATE_AMBIGUOUS_MONTH},
        {u"1990-1-1..1999-12-31", u"1/1/2000", "The date 1/1/2000 is not in the range 1/1/1990..12/31/1999.",
         0},
        {u"1990-1-1..", u"1/1/1980", "The date 1/1/1980 is before 1/1/1990.", 0},
        {u"..1999-12-31", u"1/1/2000", "The date 1/1/2000 is after 12/31/1999.", 0},
        {u"1990-1-1..1990-12-31/2000-1-1", u"5/5/1995",
         "The date 5/5/1995 is not in the range 1/1/1990..12/31/1990, 1/1/2000..1/1/2000.", 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.typed));
        Typed(1995, 6, 1, c.range, c.typed);
        reporter.reports.clear();
        EXPECT_EQ(field->CheckValue(true), c.afterCancel);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(LastReport(), c.message);
        EXPECT_EQ(reporter.reports[0].flags, ERROR_OK_CANCEL);
        EXPECT_TRUE(reporter.reports[0].watchedInCallback);
        EXPECT_FALSE(field->status & OBJS_IN_CALLBACK);
        EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
        EXPECT_EQ(Narrow(field->text), Narrow(c.typed));
    }
}

TEST_F(DATE_TEST, ADateInTheRangesPassesAndIsWrittenAgain)
{
    Typed(1995, 6, 1, u"1990-1-1..1999-12-31/2005-5-5", u"03/04/1996");
    field->status |= OBJS_CHECK_CANCELLED;
    EXPECT_EQ(field->CheckValue(true), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(Narrow(field->text), "3/4/1996");
    EXPECT_FALSE(field->status & OBJS_CHECK_CANCELLED);
    Put(u"5/5/2005");
    EXPECT_EQ(field->CheckValue(true), 0);
}

TEST_F(DATE_TEST, LeavingWithAnInvalidDate)
{
    // Cancel: the text is written from the date as the failed parse left it.
    Typed(1995, 6, 1, nullptr, u"2/30/1994");
    reporter.answer = 0;
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Narrow(field->text), "1/1/1994");
    // OK: the previous date comes back.
    Typed(1995, 6, 1, nullptr, u"2/30/1994");
    reporter.answer = ERROR_OK_CANCEL;
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_EQ(Narrow(field->text), "6/1/1995");
    EXPECT_EQ(Ymd(*field->date), "1995-6-1");
}

// What the user typed and has not left yet stays when the field is attached anew (the
// screen resized, the window set up again): it is read and checked when the field is left,
// so that a date the field cannot read is reported, in a field with a date and in one
// without, and one it can read is taken.
TEST_F(DATE_TEST, TypedTextOutlastsAnAttachAndIsCheckedWhenLeft)
{
    constexpr std::uint16_t YMD = DATEF_YMD | DATEF_DASH | DATEF_ZERO_FILL;
    struct CASE
    {
        bool empty; // the field holds no date
        const char *typed;
        const char *report;
        const char *shown; // after leaving, the report answered Cancel
    } cases[] = {
        {true, "3/4/1990", "The date 3/4/1990 is invalid.", "2003-01-01"},
        {false, "3/4/1990", "The date 3/4/1990 is invalid.", "2003-01-01"},
        {true, "1815-12-10", "", "1815-12-10"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + (c.empty ? " in an empty field" : ""));
        TRV_CALENDAR_DATE initial(1995, 6, 1);
        if (c.empty) initial.AssignPacked(0xFFFF);
        Make(&initial, nullptr, 0, YMD);
        Show(*field);
        reporter.watched = field.get();
        Put(u"");
        Type(*field, c.typed);
        Send(*field, SYS_ATTACH);
        EXPECT_EQ(Narrow(field->text), c.typed);
        reporter.reports.clear();
        reporter.answer = 0;
        EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
        EXPECT_EQ(LastReport(), c.report);
        EXPECT_EQ(Narrow(field->text), c.shown);
    }
    // The field's own text is written from the date on attach, as ever: the caller's date,
    // changed in place, shows.
    TRV_CALENDAR_DATE callers(1995, 6, 1);
    Make(&callers, nullptr, OBJF_USER_BUFFER, YMD);
    Show(*field);
    callers = TRV_CALENDAR_DATE(1996, 7, 2);
    Send(*field, SYS_ATTACH);
    EXPECT_EQ(Narrow(field->text), "1996-07-02");
}

TEST_F(DATE_TEST, WithoutAnErrorSystemThePreviousDateComesBackSilently)
{
    Typed(1995, 6, 1, u"1990-1-1..1999-12-31", u"1/1/2000");
    UI_WINDOW_OBJECT::errorSystem = nullptr;
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_EQ(Narrow(field->text), "6/1/1995");
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(DATE_TEST, AnEmptyTextWithEmptyTodayShowsToday)
{
    TRV_CALENDAR_DATE initial(1995, 6, 1);
    Make(&initial, nullptr, 0, US_FORM | DATEF_EMPTY_TODAY);
    Show(*field);
    Put(u"");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Narrow(field->text), "7/1/2026");
}

TEST_F(DATE_TEST, StepsMoveByDaysWithinTheRanges)
{
    struct CASE
    {
        const char16_t *range;
        int year, month, day;
        bool upward, inSpin, noWrap;
        const char *shown;
    };
    const CASE cases[] = {
        {nullptr, 1994, 12, 31, true, false, false, "1/1/1995"},
        {nullptr, 1995, 1, 1, false, false, false, "12/31/1994"},
        {u"1994-1-1..1994-1-5/1994-2-1..1994-2-9", 1994, 1, 5, true, false, false, "2/1/1994"},
        {u"1994-1-1..1994-1-5/1994-2-1..1994-2-9", 1994, 2, 1, false, false, false, "1/5/1994"},
        {u"1994-1-1..1994-1-5", 1994, 1, 5, true, true, false, "1/1/1994"},
        {u"1994-1-1..1994-1-5", 1994, 1, 1, false, true, false, "1/5/1994"},
        {u"1994-1-1..1994-1-5", 1994, 1, 5, true, true, true, "1/5/1994"},
        {u"..1994-1-5", 1994, 1, 5, true, true, false, "1/5/1994"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + c.shown);
        TRV_CALENDAR_DATE initial(c.year, c.month, c.day);
        Make(&initial, c.range);
        STAND_IN spin(0, 0, 20, 1);
        if (c.inSpin) PutInSpinControl(spin, *field, c.noWrap);
        std::int32_t count = 1;
        field->Query(c.upward ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &count);
        EXPECT_EQ(Narrow(field->text), c.shown);
        TRV_CALENDAR_DATE expected(static_cast<const TRV_ICHAR *>(field->text), US_FORM);
        EXPECT_EQ(field->date->julianDay, expected.julianDay);
        field->parent = nullptr;
    }
}

// A two-digit year as the field writes it is read as the date it shows, not in the
// current century: a date of the last century stays in its range.
TEST_F(DATE_TEST, ADateShownWithATwoDigitYearIsCheckedAndSteppedAsTheDateItIs)
{
    constexpr std::uint16_t SHORT = US_FORM | DATEF_SHORT_YEAR;
    constexpr const TRV_ICHAR *NINETIES = u"1990-1-1..1999-12-31";
    TRV_CALENDAR_DATE initial(1994, 12, 5);
    Make(&initial, NINETIES, 0, SHORT);
    Show(*field);
    reporter.watched = field.get();
    EXPECT_EQ(Narrow(field->text), "12/5/94");
    EXPECT_EQ(field->CheckValue(true), 0);
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(LastReport(), "");
    EXPECT_EQ(Ymd(*field->date), "1994-12-5");

    struct CASE
    {
        int year, month, day;
        bool upward;
        const char *shown, *date;
    };
    const CASE cases[] = {
        {1994, 12, 5, true, "12/6/94", "1994-12-6"},
        {1994, 12, 5, false, "12/4/94", "1994-12-4"},
        {1999, 12, 31, true, "12/31/99", "1999-12-31"}, // the end of the range
        {1990, 1, 1, false, "1/1/90", "1990-1-1"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.date);
        TRV_CALENDAR_DATE start(c.year, c.month, c.day);
        Make(&start, NINETIES, 0, SHORT);
        std::int32_t count = 1;
        field->Query(c.upward ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &count);
        EXPECT_EQ(Narrow(field->text), c.shown);
        EXPECT_EQ(Ymd(*field->date), c.date);
    }
    EXPECT_TRUE(reporter.reports.empty());

    // The military form with a short month name shows a two-digit year too.
    TRV_CALENDAR_DATE military(1994, 12, 5);
    Make(&military, NINETIES, 0, DATEF_MILITARY | DATEF_SHORT_MONTH);
    Show(*field);
    EXPECT_EQ(Narrow(field->text), "5 Dec 94");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Ymd(*field->date), "1994-12-5");
    EXPECT_TRUE(reporter.reports.empty());

    // What the user types is read in the current century, as ever.
    TRV_CALENDAR_DATE typed(1994, 12, 5);
    Make(&typed, NINETIES, 0, SHORT);
    Show(*field);
    Put(u"12/6/94");
    EXPECT_EQ(field->CheckValue(false), DATE_STATE_OUT_OF_RANGE);
}

TEST_F(DATE_TEST, AnEmptyDateIsNotStepped)
{
    Make(nullptr, nullptr, OBJF_NO_VALUE);
    std::int32_t count = 3;
    field->Query(QUERY_INCREMENT_VALUE, &count);
    EXPECT_EQ(Narrow(field->text), "");
    EXPECT_TRUE(field->date->IsEmpty());
}

} // namespace
