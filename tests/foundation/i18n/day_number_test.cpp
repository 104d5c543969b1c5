// The calendar arithmetic under the timestamps: the reform day, the years around 1 BC,
// leap years in both calendars and the DOS packed words.
#include "foundation/i18n/day_number.hpp"

#include <gtest/gtest.h>

namespace
{

const TRV_CALENDAR_REFORM BUILTIN{};

struct DAY_CASE
{
    int year, month, day;
    std::int32_t dayNumber;
};

TEST(DayNumber, DatesAndDayNumbersRoundTripAcrossTheReform)
{
    const DAY_CASE cases[] = {
        {1582, 10, 15, 2299161},                                              // the first Gregorian day
        {1582, 10, 4, 2299160},                                               // the last Julian day
        {-4713, 1, 1, 0},        {-4713, 1, 2, 1},       {-1, 1, 1, 1721058}, // 1 BC
        {1, 1, 1, 1721424},                                                   // AD 1
        {-44, 3, 15, 1705426},   {1900, 3, 1, 2415080},  {1970, 1, 1, 2440588},
        {1994, 12, 5, 2449692},  {2000, 2, 29, 2451604}, {2026, 7, 1, 2461223},
    };
    for (const DAY_CASE &c : cases)
    {
        EXPECT_EQ(DayNumberOfDate(c.year, c.month, c.day, BUILTIN), c.dayNumber)
            << c.year << '-' << c.month << '-' << c.day;
        const TRV_DATE_PARTS parts = DateOfDayNumber(c.dayNumber, BUILTIN);
        EXPECT_EQ(parts.year, c.year) << c.dayNumber;
        EXPECT_EQ(parts.month, c.month) << c.dayNumber;
        EXPECT_EQ(parts.day, c.day) << c.dayNumber;
    }
}

TEST(DayNumber, PartsOutOfRangeLandOnNeighbouringDays)
{
    EXPECT_EQ(DayNumberOfDate(2000, 2, 30, BUILTIN), DayNumberOfDate(2000, 3, 1, BUILTIN));
    EXPECT_EQ(DayNumberOfDate(1999, 13, 1, BUILTIN), DayNumberOfDate(2000, 1, 1, BUILTIN));
    EXPECT_EQ(DayNumberOfDate(2000, 1, 0, BUILTIN), DayNumberOfDate(1999, 12, 31, BUILTIN));
    // The skipped days of October 1582 count on in the Julian calendar.
    EXPECT_EQ(DayNumberOfDate(1582, 10, 10, BUILTIN), 2299166);
    // Extreme 16-bit parts give a defined number.
    (void)DayNumberOfDate(32767, 32767, 32767, BUILTIN);
    (void)DayNumberOfDate(-32768, -32768, -32768, BUILTIN);
    (void)DateOfDayNumber(INT32_MAX, BUILTIN);
    (void)DateOfDayNumber(INT32_MIN, BUILTIN);
}

TEST(DayNumber, ALaterReformKeepsTheJulianCalendarLonger)
{
    // Reform of September 1752: the 2nd (Julian) is followed by the 14th (Gregorian).
    const TRV_CALENDAR_REFORM late{2361221, 12};
    EXPECT_EQ(DayNumberOfDate(1752, 9, 2, late), 2361221);
    EXPECT_EQ(DayNumberOfDate(1752, 9, 14, late), 2361222);
    const TRV_DATE_PARTS before = DateOfDayNumber(2361221, late);
    EXPECT_EQ(before.day, 2);
    const TRV_DATE_PARTS after = DateOfDayNumber(2361222, late);
    EXPECT_EQ(after.day, 14);
    // 1700 was a leap year there, and not under the 1582 reform.
    EXPECT_TRUE(IsLeapYearUnder(1700, late));
    EXPECT_FALSE(IsLeapYearUnder(1700, BUILTIN));
    EXPECT_EQ(DaysInMonthUnder(1700, 2, late), 29);
}

TEST(DayNumber, LeapYearsFollowTheCalendarInForce)
{
    const struct
    {
        int year;
        bool leap;
    } cases[] = {{1900, false}, {2000, true}, {1996, true}, {2023, false}, {1500, true},
                 {1582, false}, {1600, true}, {-1, true},   {-5, true},    {-2, false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsLeapYearUnder(c.year, BUILTIN), c.leap) << c.year;
    // February 29 of a Julian leap year exists and splits back.
    const TRV_DATE_PARTS parts = DateOfDayNumber(DayNumberOfDate(1500, 2, 29, BUILTIN), BUILTIN);
    EXPECT_EQ(parts.month, 2);
    EXPECT_EQ(parts.day, 29);
    EXPECT_EQ(DaysInMonthUnder(1900, 2, BUILTIN), 28);
    EXPECT_EQ(DaysInMonthUnder(1994, 12, BUILTIN), 31);
    EXPECT_EQ(DaysInMonthUnder(1994, 0, BUILTIN), 0);
}

TEST(DayNumber, WeekdaysCountFromAMonday)
{
    EXPECT_EQ(WeekdayOfDayNumber(0), 1);
    EXPECT_EQ(WeekdayOfDayNumber(2449692), 1); // 1994-12-05
    EXPECT_EQ(WeekdayOfDayNumber(2440588), 4); // 1970-01-01, a Thursday
}

TEST(DosPacked, DatesAndTimesPackIntoSixteenBits)
{
    EXPECT_EQ(PackDosDate(1994, 12, 5), 0x1D85);
    const TRV_DATE_PARTS date = UnpackDosDate(0x1D85);
    EXPECT_EQ(date.year, 1994);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 5);
    EXPECT_EQ(UnpackDosDate(64 << 9 | 1 << 5 | 1).year, 2044); // the year field is unsigned
    EXPECT_EQ(UnpackDosDate(0xFFFF).year, 2107);

    EXPECT_EQ(PackDosTime(13, 5, 7), 0x68A3); // the odd second is dropped
    int hour = 0, minute = 0, second = 0;
    UnpackDosTime(0x68A3, &hour, &minute, &second);
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 5);
    EXPECT_EQ(second, 6);
    UnpackDosTime(0x68A3, nullptr, nullptr, nullptr);
}

} // namespace
