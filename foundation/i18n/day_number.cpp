#include "foundation/i18n/day_number.hpp"

// The conversions run in 64 bits so that any 16-bit parts and any 32-bit day number give
// a defined result; for the dates of the calendars' range they are the classic 32-bit
// formulas with truncating division.

namespace
{

const int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The number of the date reckoned in the Julian calendar, with the year already moved so
// that March is the first month (see DayNumberOfDate).
std::int64_t JulianReckoning(std::int64_t year, std::int64_t month, std::int64_t day)
{
    const std::int64_t quarter = year >= 0 ? year / 4 : (year - 3) / 4;
    return 365 * year + quarter + ((month + 1) * 153) / 5 + day + 1720995;
}

std::int64_t FirstGregorianReckoning(const TRV_CALENDAR_REFORM &reform)
{
    return static_cast<std::int64_t>(reform.lastJulianDay) + reform.reformGap;
}

} // namespace

std::int32_t DayNumberOfDate(int year, int month, int day, const TRV_CALENDAR_REFORM &reform)
{
    std::int64_t y = year;
    std::int64_t m = month;
    if (y < 0) ++y; // there is no year 0: 1 BC is the astronomical year 0
    if (m <= 2)
    {
        m += 12;
        --y;
    }
    std::int64_t jd = JulianReckoning(y, m, day);
    if (jd >= FirstGregorianReckoning(reform))
    {
        const std::int64_t a = y / 100;
        jd += 2 - a + a / 4;
    }
    return static_cast<std::int32_t>(jd);
}

TRV_DATE_PARTS DateOfDayNumber(std::int32_t dayNumber, const TRV_CALENDAR_REFORM &reform)
{
    std::int64_t j = dayNumber;
    if (static_cast<std::uint32_t>(dayNumber) > reform.lastJulianDay)
    {
        const std::int64_t a = (100 * j - 186721625) / 3652425;
        j += 1 + a - a / 4;
    }
    const std::int64_t b = j + 1524;
    const std::int64_t c = (100 * b - 12210) / 36525;
    const std::int64_t e = (1461 * c) / 4;
    const std::int64_t f = (10000 * (b - e)) / 306001;

    TRV_DATE_PARTS parts;
    parts.day = static_cast<int>(b - e - (306001 * f) / 10000);
    parts.month = static_cast<int>(f <= 13 ? f - 1 : f - 13);
    std::int64_t year = parts.month > 2 ? c - 4716 : c - 4715;
    if (year <= 0) --year;
    parts.year = static_cast<int>(year);
    return parts;
}

int WeekdayOfDayNumber(std::int32_t dayNumber)
{
    return static_cast<int>((static_cast<std::uint32_t>(dayNumber) + 1u) % 7u);
}

bool IsLeapYearUnder(int year, const TRV_CALENDAR_REFORM &reform)
{
    const std::int64_t astronomical = year < 0 ? static_cast<std::int64_t>(year) + 1 : year;
    // February 29 reckoned in the Julian calendar (as month 14 of the year before).
    const bool julian = JulianReckoning(astronomical - 1, 14, 29) < FirstGregorianReckoning(reform);
    if (julian) return astronomical % 4 == 0;
    return astronomical % 400 == 0 || (astronomical % 4 == 0 && astronomical % 100 != 0);
}

int DaysInMonthUnder(int year, int month, const TRV_CALENDAR_REFORM &reform)
{
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYearUnder(year, reform)) return 29;
    return MONTH_DAYS[month - 1];
}

std::uint16_t PackDosDate(int year, int month, int day)
{
    const unsigned packed = static_cast<unsigned>(year - 1980) * 512u + static_cast<unsigned>(month) * 32u +
                            static_cast<unsigned>(day);
    return static_cast<std::uint16_t>(packed);
}

TRV_DATE_PARTS UnpackDosDate(std::uint16_t packed)
{
    return TRV_DATE_PARTS{1980 + (packed >> 9), (packed >> 5) & 0x0F, packed & 0x1F};
}

std::uint16_t PackDosTime(int hour, int minute, int second)
{
    const unsigned packed = static_cast<unsigned>(hour) * 2048u + static_cast<unsigned>(minute) * 32u +
                            static_cast<unsigned>(second) / 2u;
    return static_cast<std::uint16_t>(packed);
}

void UnpackDosTime(std::uint16_t packed, int *hour, int *minute, int *second)
{
    if (hour) *hour = packed >> 11;
    if (minute) *minute = (packed >> 5) & 0x3F;
    if (second) *second = 2 * (packed & 0x1F);
}
