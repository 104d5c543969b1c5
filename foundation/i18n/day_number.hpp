// Calendar arithmetic behind the timestamps: day numbers of calendar dates in the Julian
// and Gregorian calendars with a movable reform, leap years, weekdays and the DOS packed
// date and time words.
//
// Day 0 is January 1 of 4713 BC in the Julian calendar. Years are astronomical with the
// year 0 left out: 1 BC is -1, 2 BC is -2.
#pragma once

#include <cstdint>

// The reform of the built-in locales: the last Julian day is October 4, 1582, and the
// Julian reckoning of the first Gregorian day (October 15, 1582) is that day plus 11.
constexpr std::uint32_t DEFAULT_LAST_JULIAN_DAY = 2299160;
constexpr std::uint16_t DEFAULT_REFORM_GAP = 11;

// The calendar reform of a locale: days after lastJulianDay are Gregorian; a date whose
// day number reckoned in the Julian calendar is at least lastJulianDay + reformGap is a
// Gregorian date.
struct TRV_CALENDAR_REFORM
{
    std::uint32_t lastJulianDay = DEFAULT_LAST_JULIAN_DAY;
    std::uint16_t reformGap = DEFAULT_REFORM_GAP;
};

struct TRV_DATE_PARTS
{
    int year;  // astronomical, no year 0; 0 only for the empty value
    int month; // 1..12
    int day;   // 1..31
};

// The day number of a date. Parts out of their range are not rejected: day 32 of a
// month lands in the next month, month 13 in the next year, and so on.
std::int32_t DayNumberOfDate(int year, int month, int day, const TRV_CALENDAR_REFORM &reform);

// The calendar date of a day number. Day numbers above lastJulianDay (compared as
// unsigned numbers) are Gregorian.
TRV_DATE_PARTS DateOfDayNumber(std::int32_t dayNumber, const TRV_CALENDAR_REFORM &reform);

// 0 Sunday .. 6 Saturday; day 0 was a Monday.
int WeekdayOfDayNumber(std::int32_t dayNumber);

// Whether the year has a February 29 in the calendar in force for that February: the
// Julian rule (every fourth year) before the reform, the Gregorian rule after it.
bool IsLeapYearUnder(int year, const TRV_CALENDAR_REFORM &reform);

// Days of a month of the year (February by IsLeapYearUnder); 0 for a month outside 1-12.
int DaysInMonthUnder(int year, int month, const TRV_CALENDAR_REFORM &reform);

// DOS packed dates: (year - 1980) * 512 + month * 32 + day; DOS packed times:
// hour * 2048 + minute * 32 + second / 2. The packing keeps the low 16 bits.
std::uint16_t PackDosDate(int year, int month, int day);
TRV_DATE_PARTS UnpackDosDate(std::uint16_t packed);
std::uint16_t PackDosTime(int hour, int minute, int second);
void UnpackDosTime(std::uint16_t packed, int *hour, int *minute, int *second);
