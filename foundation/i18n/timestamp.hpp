// TRV_TIMESTAMP: the library's point in time, a day number and a time of day, with
// calendar conversion, arithmetic, comparison, and formatting and parsing by percent
// directives in the conventions of a locale.
//
// A timestamp reads the calendar reform, the eras and the four formats from its locale
// and its words from three language tables: the day names "TRV_DAY", the month names
// "TRV_MONTH" and the time words "TRV_TIME" (a.m., p.m., the zone name). It holds one
// use of each from construction to destruction.
//
// Years are astronomical with the year 0 left out: 1 BC is -1. The empty value (no date
// and no time) is julianDay 0 with milliseconds -1; every text of it is empty.
#pragma once

#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>

class TRV_LOCALE;
class TRV_LANGUAGE;

// A letter of a day or month name or a time word, as the date and time parsers read
// them: a Latin letter, or beyond ASCII any character that is no digit, blank or
// punctuation, so that names in Cyrillic, Greek, Hebrew, Arabic or Devanagari (with
// their combining marks), or a Turkish one with its dotless i, are read as written.
bool IsCalendarNameLetter(TRV_ICHAR ch);

class TRV_TIMESTAMP : public TRV_ROOT
{
public:
    static constexpr std::int32_t MILLISECONDS_PER_DAY = 86400000;

    // The current date and time.
    TRV_TIMESTAMP();
    // Copies the day and the time; the locale and the tables are obtained anew.
    TRV_TIMESTAMP(const TRV_TIMESTAMP &other);
    TRV_TIMESTAMP(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour = 0,
                  std::int16_t minute = 0, std::int16_t second = 0, std::int16_t millisecond = 0);
    // ParseFormat of the text by the locale's date and time format; the empty value when
    // that fails.
    explicit TRV_TIMESTAMP(const TRV_ICHAR *text);
    ~TRV_TIMESTAMP() override;

    // The day, the time, the locale and the tables of the other value.
    TRV_TIMESTAMP &Assign(const TRV_TIMESTAMP &other);
    TRV_TIMESTAMP &operator=(const TRV_TIMESTAMP &other) { return Assign(other); }

    // Reads the program clock's local date and time (to the hundredth).
    void SetToNow();
    // Sets the value from calendar parts; parts out of range land on the neighbouring day
    // or time. Year 0 with month 0 takes day as the day number itself. A result of day 0
    // at midnight is the empty value.
    void SetParts(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
                  std::int16_t minute, std::int16_t second, std::int16_t millisecond);
    // Any output may be null. The empty value gives year, month and day 0.
    void SplitDate(int *year, int *month, int *day, int *weekday = nullptr) const;
    // A negative time counts as midnight.
    void SplitTime(int *hour, int *minute, int *second, int *millisecond = nullptr) const;
    void Split(int *year, int *month, int *day, int *hour, int *minute, int *second,
               int *millisecond = nullptr) const;

    // 0 Sunday .. 6 Saturday.
    int DayOfWeek() const;
    // Whether the value's year has a February 29 in the calendar of its February.
    int IsLeapYear() const;
    // Days of the month (0: the value's own month); 0 for the empty value.
    int DaysInMonth(int month = 0) const;
    // Moves whole days between milliseconds and julianDay, so that milliseconds lies in
    // 0..86399999.
    void Normalize();
    bool IsEmpty() const { return julianDay == 0 && milliseconds < 0; }

    // Writes the value by the format into text, which holds maxLength characters with the
    // terminator. The number of characters written; 0 for the empty value, without a
    // locale, or when the result does not fit (the text then holds what fitted).
    int Format(TRV_ICHAR *text, int maxLength, const TRV_ICHAR *format);
    // The first of the formats (ended by a null entry) that gives a non-zero result.
    int FormatFirst(TRV_ICHAR *text, int maxLength, const TRV_ICHAR *const *formats);
    // Reads the value from text by format (null: the locale's date and time format). The
    // position after the text read, or null on failure (the value is then unchanged). An
    // empty text makes the value empty.
    const TRV_ICHAR *ParseFormat(const TRV_ICHAR *text, const TRV_ICHAR *format);

    // Registers the built-in "en" tables once per program, then holds the day, month and
    // time-word tables of the language (null: the default language). Non-zero when a day
    // table was obtained.
    int ObtainNameTables(const TRV_ICHAR *language = nullptr);

    TRV_TIMESTAMP &operator+=(const TRV_TIMESTAMP &other);
    TRV_TIMESTAMP &operator-=(const TRV_TIMESTAMP &other);
    // The difference in hundredths of a second, computed in 64 bits and saturated to the
    // 32-bit range.
    std::int32_t operator-(const TRV_TIMESTAMP &other) const;
    bool operator==(const TRV_TIMESTAMP &other) const;
    bool operator!=(const TRV_TIMESTAMP &other) const { return !(*this == other); }
    // By julianDay compared as an unsigned number, then by milliseconds.
    bool operator<(const TRV_TIMESTAMP &other) const;
    bool operator>(const TRV_TIMESTAMP &other) const { return other < *this; }
    bool operator<=(const TRV_TIMESTAMP &other) const { return !(other < *this); }
    bool operator>=(const TRV_TIMESTAMP &other) const { return !(*this < other); }

    // Read and written directly by the scroll bar, the spin control and the fields.
    std::int32_t julianDay = 0;     // day 0: January 1, 4713 BC (Julian calendar)
    std::int32_t milliseconds = -1; // time of day, 0..86399999 after Normalize
    std::int16_t nestedParse = 0;   // set while ParseFormat reads a nested directive
    // The locale and the tables; the fields point the locale at the neutral one for a
    // while to store values, and put it back.
    TRV_LOCALE *locale = nullptr;
    TRV_LANGUAGE *dayNames = nullptr;
    TRV_LANGUAGE *monthNames = nullptr;
    TRV_LANGUAGE *timeWords = nullptr;
    std::int16_t centuryBase = 0; // added to two-digit years by the parsers
    std::int16_t zoneValue = 0;   // value of the last zone name read by %Z

protected:
    // The locale and the tables when the value has none yet; false when no locale can
    // be had.
    bool EnsureLocale();
    void ReleaseInternationals();
    // The day, time, locale and tables stay; the default locale and tables are obtained.
    void ObtainDefaults();
};
