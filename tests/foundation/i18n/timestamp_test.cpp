// TRV_TIMESTAMP: the calendar around the reform and 1 BC, the empty value, arithmetic
// and its 64-bit difference, and formatting and parsing by directives in several
// locales.
#include "foundation/i18n/timestamp.hpp"

#include "foundation/i18n/language.hpp"

#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

using value_fixture::Narrow;
using value_fixture::UseLocale;

// Checks a day number with milliseconds since midnight against calendar dates, differences and
// text. The tests set the value by parts, by its fields or by ParseFormat, then read it back
// through ExpectDate, ExpectTime or Format. The locale decides more than the text: it also fixes
// the day on which the calendar changed, so it has to be set before the parts. Tests that point a
// value at a local locale or name table restore the old pointer before the end.
class Timestamp : public value_fixture::VALUE_TEST
{
protected:
    // The value by a format, as test text.
    static std::u16string Formatted(TRV_TIMESTAMP &value, const TRV_ICHAR *format, int maxLength = 128)
    {
        TRV_ICHAR text[128];
        value.Format(text, maxLength, format);
        return text;
    }
    // The date is worked out from the day number at each call, so this also checks values whose
    // julianDay was set directly.
    static void ExpectDate(const TRV_TIMESTAMP &value, int year, int month, int day)
    {
        int y = 0, m = 0, d = 0;
        value.SplitDate(&y, &m, &d);
        EXPECT_EQ(y, year);
        EXPECT_EQ(m, month);
        EXPECT_EQ(d, day);
    }
    // Milliseconds default to zero and are compared as well, so a caller that leaves them out
    // still states that there are none.
    static void ExpectTime(const TRV_TIMESTAMP &value, int hour, int minute, int second, int millisecond = 0)
    {
        int h = 0, m = 0, s = 0, ms = 0;
        value.SplitTime(&h, &m, &s, &ms);
        EXPECT_EQ(h, hour);
        EXPECT_EQ(m, minute);
        EXPECT_EQ(s, second);
        EXPECT_EQ(ms, millisecond);
    }
};

TEST_F(Timestamp, TheReformSplitsTheCalendars)
{
    // October 15 follows October 4 in 1582. The two have neighbouring day numbers, and the ten
    // dates between them do not exist.
    TRV_TIMESTAMP value(1582, 10, 15);
    EXPECT_EQ(value.julianDay, 2299161);
    value.SetParts(1582, 10, 4, 0, 0, 0, 0);
    EXPECT_EQ(value.julianDay, 2299160);
    value.julianDay = 2299161;
    ExpectDate(value, 1582, 10, 15);
    value.julianDay = 2299160;
    ExpectDate(value, 1582, 10, 4);

    // The British locale kept the Julian calendar until September 2, 1752.
    TRV_TIMESTAMP british(2000, 1, 1);
    UseLocale(british, u"GB");
    // The locale was set first, as SetParts uses its reform date. September 14 follows September 2
    // here, so one day less skips eleven dates.
    british.SetParts(1752, 9, 14, 0, 0, 0, 0);
    EXPECT_EQ(british.julianDay, 2361222);
    british.julianDay -= 1;
    ExpectDate(british, 1752, 9, 2);
    // 1700 divides by 4, which is enough in the Julian calendar. The Gregorian rule drops it, as
    // it divides by 100 but not by 400, so the same year differs between the two values.
    british.SetParts(1700, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(british.IsLeapYear(), 1);
    EXPECT_EQ(british.DaysInMonth(2), 29);
    TRV_TIMESTAMP elsewhere(1700, 1, 1);
    EXPECT_EQ(elsewhere.IsLeapYear(), 0);
}

TEST_F(Timestamp, YearsAroundOneBcAndPartsOutOfRange)
{
    // There is no year 0 in this count: -1 is 1 BC, directly before year 1.
    TRV_TIMESTAMP value(-1, 1, 1);
    ExpectDate(value, -1, 1, 1);
    value.SetParts(1, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(value.julianDay, 1721424);
    // February 2000 has 29 days, so day 30 runs over to March 1 and is not refused.
    value.SetParts(2000, 2, 30, 0, 0, 0, 0);
    ExpectDate(value, 2000, 3, 1);
    value.SetParts(2000, 1, 1, 25, -30, 0, 0); // a day past midnight, less half an hour
    ExpectDate(value, 2000, 1, 2);
    ExpectTime(value, 0, 30, 0);
    // Hours in 16 bits reach beyond a 32-bit count of milliseconds.
    value.SetParts(2000, 1, 1, 32767, 0, 0, 0);
    // 32767 hours are 1365 days and 7 hours. As milliseconds they are 117,961,200,000, so the sum
    // has to be made in 64 bits before it is split.
    EXPECT_EQ(value.julianDay, TRV_TIMESTAMP(2000, 1, 1).julianDay + 32767 / 24);
    ExpectTime(value, 32767 % 24, 0, 0);
}

TEST_F(Timestamp, TheEmptyValueAndDayOne)
{
    // All parts zero mean no value, marked by -1 milliseconds so that it differs from midnight.
    TRV_TIMESTAMP value(0, 0, 0);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(value.milliseconds, -1);
    // This date is day number 0. At midnight it cannot be told from no value, so it becomes empty
    // too.
    value.SetParts(-4713, 1, 1, 0, 0, 0, 0);
    EXPECT_TRUE(value.IsEmpty());
    // Day 1 is the first day that can hold midnight.
    value.SetParts(0, 0, 1, 0, 0, 0, 0);
    EXPECT_FALSE(value.IsEmpty());
    EXPECT_EQ(value.julianDay, 1);
    EXPECT_EQ(value.milliseconds, 0);

    value.SetParts(0, 0, 0, 0, 0, 0, 0);
    // The nines show that SplitDate writes zeros for an empty value and does not leave the
    // arguments alone.
    int year = 9, month = 9, day = 9;
    value.SplitDate(&year, &month, &day);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(month, 0);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(value.DaysInMonth(), 0);
    ExpectTime(value, 0, 0, 0);
    // The old text must be gone afterwards: an empty value gives length 0 and an empty string.
    TRV_ICHAR text[16] = u"junk";
    EXPECT_EQ(value.Format(text, 16, u"%Y"), 0);
    EXPECT_EQ(text[0], 0);
}

TEST_F(Timestamp, WeekdaysAndLeapYears)
{
    // Twelve hours on day 0 keep the day number at 0, and its weekday is Monday, counted as 1.
    TRV_TIMESTAMP value(0, 0, 0, 12);
    EXPECT_EQ(value.julianDay, 0);
    EXPECT_EQ(value.DayOfWeek(), 1);
    value.SetParts(1994, 12, 5, 0, 0, 0, 0);
    EXPECT_EQ(value.DayOfWeek(), 1);
    // 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
    value.SetParts(1900, 6, 1, 0, 0, 0, 0);
    EXPECT_EQ(value.IsLeapYear(), 0);
    value.SetParts(2000, 6, 1, 0, 0, 0, 0);
    EXPECT_EQ(value.IsLeapYear(), 1);
    EXPECT_EQ(value.DaysInMonth(2), 29);
    EXPECT_EQ(value.DaysInMonth(), 30);
    // Before the reform every fourth year is a leap year.
    value.SetParts(1500, 2, 29, 0, 0, 0, 0);
    ExpectDate(value, 1500, 2, 29);
    EXPECT_EQ(value.IsLeapYear(), 1);
}

TEST_F(Timestamp, NowComesFromTheProgramClock)
{
    // The first number is noon, and 3723 seconds are 1 hour, 2 minutes and 3 seconds more. The
    // second argument is in hundredths, so 45 is read back as 450 milliseconds.
    clock.Set(1782907200 + 3723, 45); // 2026-07-01 13:02:03.45
    TRV_TIMESTAMP now;
    ExpectDate(now, 2026, 7, 1);
    ExpectTime(now, 13, 2, 3, 450);
}

TEST_F(Timestamp, ArithmeticNormalizesAndDifferencesSaturate)
{
    TRV_TIMESTAMP a(2026, 7, 1, 12, 0, 0, 0);
    TRV_TIMESTAMP b(2026, 7, 1, 12, 0, 1, 500);
    // A difference is counted in hundredths of a second: 1500 milliseconds are 150.
    EXPECT_EQ(b - a, 150);
    EXPECT_EQ(a - b, -150);

    // Thirty days overflow a 32-bit count of milliseconds.
    TRV_TIMESTAMP later(2026, 7, 31, 12, 0, 0, 0);
    // The result, 259,200,000 hundredths, fits in 32 bits, but the 2,592,000,000 milliseconds on
    // the way to it do not.
    EXPECT_EQ(later - a, 30 * 24 * 360000);
    EXPECT_EQ(a - later, -30 * 24 * 360000);
    TRV_TIMESTAMP far(a);
    far.julianDay += 100000;
    // 100000 days are 864,000,000,000 hundredths, so the difference stops at the largest 32-bit
    // number and keeps its sign.
    EXPECT_EQ(far - a, INT32_MAX);
    EXPECT_EQ(a - far, INT32_MIN);

    // A value on day 0 serves as a length of time: its day number and its milliseconds are added
    // to those of the other value.
    TRV_TIMESTAMP step(0, 0, 0, 13, 0, 0, 0); // 13 hours past day 0
    TRV_TIMESTAMP sum(a);
    // Noon and 13 hours make 25 hours, which is 1:00 on the next day.
    sum += step;
    ExpectDate(sum, 2026, 7, 2);
    ExpectTime(sum, 1, 0, 0);
    sum -= step;
    EXPECT_EQ(sum, a);
    // Noon less 13 hours is below zero, so a day is borrowed and 23:00 of the day before remains.
    sum -= step;
    ExpectDate(sum, 2026, 6, 30);
    ExpectTime(sum, 23, 0, 0);

    TRV_TIMESTAMP negative(a);
    // Writing the field directly leaves the value out of range until Normalize borrows a day for
    // it.
    negative.milliseconds = -1;
    negative.Normalize();
    ExpectDate(negative, 2026, 6, 30);
    EXPECT_EQ(negative.milliseconds, TRV_TIMESTAMP::MILLISECONDS_PER_DAY - 1);
}

TEST_F(Timestamp, ComparisonOrdersByDayThenTime)
{
    TRV_TIMESTAMP morning(2026, 7, 1, 8, 0, 0, 0), evening(2026, 7, 1, 20, 0, 0, 0), next(2026, 7, 2);
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening < next);
    EXPECT_TRUE(next > morning);
    EXPECT_TRUE(morning <= morning);
    EXPECT_TRUE(morning >= morning);
    EXPECT_TRUE(morning != evening);
    EXPECT_FALSE(morning == evening);
    // Day numbers compare as unsigned numbers.
    TRV_TIMESTAMP odd(morning);
    // As an unsigned number -1 is the largest day, so this value comes after every ordinary date.
    odd.julianDay = -1;
    EXPECT_TRUE(morning < odd);
}

struct FORMAT_CASE
{
    const TRV_ICHAR *locale;
    int year, month, day, hour, minute, second, millisecond;
    const TRV_ICHAR *format;
    std::u16string expected;
};

TEST_F(Timestamp, FormatWritesEveryDirective)
{
    // Some results need working out. December 4, 1994 is a Sunday: it opens week 49 for %U, but
    // for %W it still ends week 48. The %L forms are totals: 1:00 on day 1 is 24 + 1 = 25 hours,
    // 1500 minutes or 90000 seconds. %Lm counts months by the year number, -4713 * 12 + 1 =
    // -56555. A format that ends inside a directive gives nothing for it.
    const FORMAT_CASE cases[] = {
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%A %a %G %B %b %g", u"Monday Mon. Mon December Dec. Dec"},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%C %d %e %H %h %I %i %J %K %k", u"19 05 5 13 13 01 1 2 250 25"},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%M %V %m %v %S %s %u %w %Y %y", u"05 5 12 12 07 7 1 1 1994 94"},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%D|%R|%T|%%|%n|%t|%Z", u"12/05/94|13:05|13:05:07|%|\n|\t|xxxx"},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%c", u"12/05/94 01:05:07 p.m."},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%x %X %r", u"12/05/94 01:05:07 p.m. 01:05:07 p.m."},
        {u"US", 1994, 12, 5, 13, 5, 7, 250, u"%q|%Eq|%Lq", u"||"}, // unknown directives give nothing
        {u"US", 1994, 12, 4, 0, 0, 0, 0, u"%u %w %U %W", u"7 0 49 48"},
        {u"US", 2026, 1, 1, 0, 0, 0, 0, u"%j %U %W", u"001 00 00"},
        {u"US", 1996, 12, 31, 0, 0, 0, 0, u"%j", u"366"},
        {u"US", 0, 0, 1, 0, 30, 0, 0, u"%I:%M:%S %p", u"12:30:00 a.m."},
        {u"US", 0, 0, 1, 12, 30, 0, 0, u"%I:%M:%S %p", u"12:30:00 p.m."},
        {u"US", 1994, 12, 5, 0, 0, 0, 0, u"%EY|%EC|%Ey", u"AD 1994|AD|1994"},
        {u"US", -44, 3, 15, 0, 0, 0, 0, u"%EY|%Y|%y|%C", u"44 BC|-44|-44|00"},
        {u"twb", 1994, 12, 5, 0, 0, 0, 0, u"%EY|%EC|%Ey", u"1994|19|94"},
        {u"twb", 1994, 12, 5, 9, 5, 7, 120, u"%c", u"1994-12-05 09:05:07.120"},
        {u"DE", 1994, 12, 5, 9, 5, 7, 0, u"%x %X", u"05.12.1994 09:05:07"},
        {u"US", 0, 0, 1, 1, 0, 0, 0, u"%LH %LM %LS %Ld %Lm", u"25 1500 90000 1 -56555"},
        {u"US", 0, 0, 1, 0, 0, 0, 0, u"%LS", u"86400"},
        // Totals of the dates of our time need more than 32 bits.
        {u"US", 1994, 12, 5, 0, 0, 0, 0, u"%LM %LS", u"3527556480 211653388800"},
        {u"US", 1994, 12, 5, 0, 0, 0, 0, u"%", u""},
        {u"US", 1994, 12, 5, 0, 0, 0, 0, u"%E", u""},
        {u"US", 1994, 12, 5, 0, 0, 0, 0, u"a%L", u"a"},
    };
    for (const FORMAT_CASE &c : cases)
    {
        TRV_TIMESTAMP value;
        // Set before the parts, because the locale's reform date takes part in turning them into a
        // day number.
        UseLocale(value, c.locale);
        value.SetParts(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month),
                       static_cast<std::int16_t>(c.day), static_cast<std::int16_t>(c.hour),
                       static_cast<std::int16_t>(c.minute), static_cast<std::int16_t>(c.second),
                       static_cast<std::int16_t>(c.millisecond));
        TRV_ICHAR text[128];
        const int length = value.Format(text, 128, c.format);
        EXPECT_EQ(std::u16string(text), c.expected) << Narrow(c.format);
        // The returned length leaves out the terminator. It is also 0 for a format that gives no
        // text, so 0 alone does not prove a failure.
        EXPECT_EQ(length, static_cast<int>(c.expected.size())) << Narrow(c.format);
    }
}

TEST_F(Timestamp, FormatNeverWritesPastItsLength)
{
    TRV_TIMESTAMP value(1994, 12, 5);
    TRV_ICHAR text[16];
    // The stars show which places were written; the loop further down looks for them past the
    // given length.
    for (TRV_ICHAR &c : text)
        c = u'*';
    // Eight characters and the terminator fill the nine places exactly.
    EXPECT_EQ(value.Format(text, 9, u"%m/%d/%y"), 8);
    EXPECT_EQ(std::u16string(text), u"12/05/94");
    for (TRV_ICHAR &c : text)
        c = u'*';
    EXPECT_EQ(value.Format(text, 8, u"%m/%d/%y"), 0);
    // The year needs two more places and the terminator, nine in all, so it is left out whole and
    // not cut to one digit.
    EXPECT_EQ(std::u16string(text), u"12/05/"); // as far as it fitted
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(text[i], u'*');
    // A nested format that does not fit fails the whole text.
    EXPECT_EQ(value.Format(text, 10, u"%x%x"), 0);
    // One place is enough for the terminator only.
    EXPECT_EQ(value.Format(text, 1, u"x"), 0);
    EXPECT_EQ(text[0], 0);

    // The list ends with a null pointer. The formats are tried in order, so the longest form
    // stands first.
    const TRV_ICHAR *formats[] = {u"%B %d, %Y", u"%m/%d/%y", nullptr};
    TRV_ICHAR wide[32];
    // "December 05, 1994" has 17 characters and fits in 18 places with its terminator. With 12
    // places the second format is taken, and with 4 neither fits.
    EXPECT_EQ(value.FormatFirst(wide, 18, formats), 17);
    EXPECT_EQ(std::u16string(wide), u"December 05, 1994");
    EXPECT_EQ(value.FormatFirst(wide, 12, formats), 8);
    EXPECT_EQ(std::u16string(wide), u"12/05/94");
    EXPECT_EQ(value.FormatFirst(wide, 4, formats), 0);
}

TEST_F(Timestamp, LocaleFormatsThatNameThemselvesEnd)
{
    // A locale read from a file may name its own format inside it.
    TRV_LOCALE looping;
    looping.data = TRV_US_LOCALE_DATA;
    // Expanding %x gives %x again, so without a limit on the depth neither Format nor ParseFormat
    // would return.
    looping.data.dateFormat = u"%x";
    looping.data.dateTimeFormat = u"<%c>";
    TRV_TIMESTAMP value(1994, 12, 5);
    TRV_LOCALE *own = value.locale;
    value.locale = &looping;
    TRV_ICHAR text[128];
    EXPECT_EQ(value.Format(text, 128, u"%x"), 0);
    // Each level adds two characters, 8 * 2 = 16. The innermost %c gives nothing but does not fail
    // the text around it.
    EXPECT_EQ(value.Format(text, 128, u"%c"), 16); // eight levels of "<" and ">"
    EXPECT_EQ(value.ParseFormat(u"12/05/94", u"%x"), nullptr);
    // The looping locale is a local object, so the value must not point at it when both are
    // destroyed.
    value.locale = own;
}

TEST_F(Timestamp, ParseFormatReadsByDirective)
{
    TRV_TIMESTAMP value(1995, 6, 7, 10, 11, 12, 345);
    const TRV_ICHAR *text = u"12/05/94 rest";
    // The result points just behind what was read, here the blank after eight characters. Text
    // that is left over is no error.
    EXPECT_EQ(value.ParseFormat(text, u"%m/%d/%y"), text + 8);
    ExpectDate(value, 1994, 12, 5);
    // Fields the format does not name keep their old values, so a date can be read into a value
    // without losing its time.
    ExpectTime(value, 10, 11, 12);
    EXPECT_EQ(value.centuryBase, 1900);

    const TRV_TIMESTAMP before(value);
    EXPECT_EQ(value.ParseFormat(u"13/05/94", u"%m/%d/%y"), nullptr);
    // Month 13 is found out of range only while reading, so the parts have to be stored after the
    // whole text has matched.
    EXPECT_EQ(value, before);

    const struct
    {
        const TRV_ICHAR *text;
        int hour, minute;
    } clocks[] = {{u"12:30:00 p.m.", 12, 30}, {u"12:30:00 a.m.", 0, 30}, {u"01:05:00 P.M.", 13, 5}};
    // %p changes the hour read by %I: 12 p.m. stays 12, 12 a.m. becomes 0, and 1 P.M. becomes 13.
    // The case of the word does not matter.
    for (const auto &c : clocks)
    {
        ASSERT_NE(value.ParseFormat(c.text, u"%I:%M:%S %p"), nullptr) << Narrow(c.text);
        ExpectTime(value, c.hour, c.minute, 0);
    }
    EXPECT_EQ(value.ParseFormat(u"01:05:00 x.m.", u"%I:%M:%S %p"), nullptr);
    EXPECT_EQ(value.ParseFormat(u"13:05:00", u"%I:%M:%S"), nullptr);
}

TEST_F(Timestamp, ParseFormatNamesAndRanges)
{
    TRV_TIMESTAMP value(1994, 1, 1);
    // "Ju" begins both June and July, so it is refused and neither is chosen.
    EXPECT_EQ(value.ParseFormat(u"Ju", u"%b"), nullptr);
    ASSERT_NE(value.ParseFormat(u"june", u"%b"), nullptr);
    ExpectDate(value, 1994, 6, 1);
    ASSERT_NE(value.ParseFormat(u"Sept. 3", u"%b %d"), nullptr);
    ExpectDate(value, 1994, 9, 3);
    // %h reads a month name here, although Format writes the hour for it, so a format with %h does
    // not read back its own text.
    ASSERT_NE(value.ParseFormat(u"Thursday, 1 Dec. 1994", u"%A, %d %h %Y"), nullptr);
    ExpectDate(value, 1994, 12, 1);
    EXPECT_EQ(value.ParseFormat(u"Someday", u"%A"), nullptr);
    // Blanks before a number are skipped. Day 366 passes for 2026, a year of 365 days, so only the
    // fixed range is tested. The day of the year does not move the date either, as the check below
    // still finds December 1.
    ASSERT_NE(value.ParseFormat(u"  2026  366 7 0 55", u"%Y %j %W %w %U"), nullptr);
    EXPECT_EQ(value.ParseFormat(u"367", u"%j"), nullptr);
    EXPECT_EQ(value.ParseFormat(u"8", u"%W"), nullptr);
    // The two halves are joined into one year, 19 * 100 + 94.
    ASSERT_NE(value.ParseFormat(u"19 94", u"%C %y"), nullptr);
    ExpectDate(value, 1994, 12, 1);
    ASSERT_NE(value.ParseFormat(u"5%", u"%d%%"), nullptr);
    EXPECT_EQ(value.ParseFormat(u"5", u"%d%"), nullptr); // a '%' ending the format
    // An ordinary character in the format must match the text exactly.
    EXPECT_EQ(value.ParseFormat(u"5x", u"%dy"), nullptr);
}

TEST_F(Timestamp, ParseFormatTestsTheWholeNumber)
{
    // In 16 bits 65537 would be 1, a valid day; 65536 + 1994 a valid year.
    TRV_TIMESTAMP value(1994, 12, 5);
    const TRV_TIMESTAMP before(value);
    const struct
    {
        const TRV_ICHAR *text;
        const TRV_ICHAR *format;
    } cases[] = {{u"65537", u"%d"},       {u"65548", u"%m"},       {u"67530", u"%Y"}, {u"4294967297", u"%H"},
                 {u"-4294967295", u"%M"}, {u"99999999999", u"%S"}, {u"328", u"%C"}};
    for (const auto &c : cases)
    {
        EXPECT_EQ(value.ParseFormat(c.text, c.format), nullptr) << Narrow(c.text);
        // The value is compared after every case, so a failure that stored something is reported
        // with its own text.
        EXPECT_EQ(value, before) << Narrow(c.text);
    }
}

TEST_F(Timestamp, NestedDirectivesCombineTheirFields)
{
    TRV_TIMESTAMP value(2000, 1, 1);
    UseLocale(value, u"DE");
    const TRV_ICHAR *text = u"05.12.1994 13:05:07";
    // Both nested formats have to fill the same set of fields: %x reads 10 characters, the blank 1
    // and %X 8, which makes 19.
    EXPECT_EQ(value.ParseFormat(text, u"%x %X"), text + 19);
    ExpectDate(value, 1994, 12, 5);
    ExpectTime(value, 13, 5, 7);
    // The nesting count has to be back at 0, or later parses would start with fewer levels left.
    EXPECT_EQ(value.nestedParse, 0);
    // A null format is the locale's date and time format.
    ASSERT_NE(value.ParseFormat(u"06.12.1994 01:02:03", nullptr), nullptr);
    ExpectDate(value, 1994, 12, 6);
    ExpectTime(value, 1, 2, 3);
    TRV_TIMESTAMP fromText(u"07.12.1994 01:02:03");
    // The constructor has no result to return, so a text it cannot read leaves the value empty.
    EXPECT_TRUE(fromText.IsEmpty()); // the default locale is "US": %m/%d/%y fails
}

TEST_F(Timestamp, AnEmptyTextMakesTheValueEmpty)
{
    TRV_TIMESTAMP value(1994, 12, 5);
    // Kept in a variable because the result is compared by address: nothing was read, yet it is
    // not the null pointer of a failure.
    const TRV_ICHAR *empty = u"";
    EXPECT_EQ(value.ParseFormat(empty, u"%Y"), empty);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(Timestamp, DatesAndTimesRoundTripInEveryLocale)
{
    const TRV_ICHAR *locales[] = {u"US", u"twb", u"DE", u"GB"};
    const struct
    {
        int year, month, day, hour, minute, second;
    } values[] = {{1994, 12, 5, 13, 5, 7},
                  {2000, 2, 29, 0, 0, 0},
                  {1999, 12, 31, 23, 59, 59},
                  {2026, 7, 1, 12, 0, 0},
                  {1582, 10, 15, 1, 2, 3}};
    // The null pointer ends the loop below. Each format carries a four-digit year and the time to
    // the second, so the whole value can be compared.
    const TRV_ICHAR *formats[] = {u"%Y-%m-%d %H:%M:%S", u"%d %B %Y %I:%M:%S %p", u"%a %b %d %Y %T", nullptr};
    for (const TRV_ICHAR *locale : locales)
        for (const auto &v : values)
        {
            TRV_TIMESTAMP value, back;
            // Both sides need the same locale, for the reform date as well as for the names of
            // days and months.
            UseLocale(value, locale);
            UseLocale(back, locale);
            value.SetParts(static_cast<std::int16_t>(v.year), static_cast<std::int16_t>(v.month),
                           static_cast<std::int16_t>(v.day), static_cast<std::int16_t>(v.hour),
                           static_cast<std::int16_t>(v.minute), static_cast<std::int16_t>(v.second), 0);
            for (const TRV_ICHAR *const *format = formats; *format; ++format)
            {
                TRV_ICHAR text[128];
                ASSERT_GT(value.Format(text, 128, *format), 0);
                ASSERT_NE(back.ParseFormat(text, *format), nullptr) << Narrow(text);
                EXPECT_EQ(back, value) << Narrow(locale) << ' ' << Narrow(text);
            }
            // The locale's own date and time format, which the neutral one also uses to
            // store values.
            TRV_ICHAR text[128];
            ASSERT_GT(value.Format(text, 128, u"%c"), 0);
            ASSERT_NE(back.ParseFormat(text, nullptr), nullptr) << Narrow(text);
            int year = 0, month = 0, day = 0;
            back.SplitDate(&year, &month, &day);
            // The year is not compared: the "US" form writes only two digits of it, so 1582 and
            // 1982 look the same.
            EXPECT_EQ(day, v.day) << Narrow(text);
            EXPECT_EQ(month, v.month) << Narrow(text);
        }
}

TEST_F(Timestamp, BlankTranslatedNamesMatchNothing)
{
    // A translation read from a file may leave entries empty; an empty name must not
    // match at every position (June's names here).
    TRV_LANGUAGE months;
    TRV_LANGUAGE_ENTRY entries[37];
    static std::u16string names[37];
    // The sixth name is blank in place of June.
    const char *english[] = {"January", "February", "March",     "April",   "May",      "",
                             "July",    "August",   "September", "October", "November", "December"};
    // Only entries 1 to 12 get a name and the rest stay blank too. Each string is finished before
    // its pointer is taken, as adding characters could move it.
    for (int i = 0; i < 37; ++i)
    {
        names[i].clear();
        if (i >= 1 && i <= 12)
            for (const char *c = english[i - 1]; *c; ++c)
                names[i] += static_cast<char16_t>(*c);
        entries[i] = TRV_LANGUAGE_ENTRY{names[i].c_str(), static_cast<std::int16_t>(i == 0 ? -1 : i), {}};
    }
    months.count = 37;
    months.entries = entries;

    TRV_TIMESTAMP value(1994, 1, 1);
    TRV_LANGUAGE *own = value.monthNames;
    value.monthNames = &months;
    ASSERT_NE(value.ParseFormat(u"march", u"%B"), nullptr);
    ExpectDate(value, 1994, 3, 1);
    // A blank name matches zero characters of any text, so without a test for it "xyz" would be
    // read as June.
    EXPECT_EQ(value.ParseFormat(u"xyz", u"%B"), nullptr);
    value.monthNames = own;
    // The entries are a local array, so the table drops them before it is destroyed.
    months.entries = nullptr;
    months.count = 0;
}

TEST_F(Timestamp, AssignmentSharesTheLocaleAndTables)
{
    TRV_TIMESTAMP german(1994, 12, 5);
    UseLocale(german, u"DE");
    TRV_LOCALE *de = german.locale;
    // The count is compared with this start value and not with a fixed number, since the locale
    // may have other users.
    const std::int16_t uses = de->useCount;
    {
        TRV_TIMESTAMP other(2000, 1, 1);
        other = german;
        // Assignment takes over the pointer and not a copy of the locale, and counts one more user
        // for it.
        EXPECT_EQ(other.locale, de);
        EXPECT_EQ(other.dayNames, german.dayNames);
        EXPECT_EQ(de->useCount, uses + 1);
        EXPECT_EQ(other, german);
        other = other; // itself: the counts stay
        EXPECT_EQ(de->useCount, uses + 1);
        // A copy takes the value but the default locale.
        TRV_TIMESTAMP copy(german);
        EXPECT_NE(copy.locale, de);
        EXPECT_EQ(copy, german);
    }
    // The inner values are gone, so their uses must have been given back. A count left too high
    // would keep the locale in use for good.
    EXPECT_EQ(de->useCount, uses);
}

} // namespace
