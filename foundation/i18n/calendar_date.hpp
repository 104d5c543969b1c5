// TRV_CALENDAR_DATE: a timestamp that keeps its time at midnight, the value behind the
// date field. It adds a text form driven by a flag word (falling back to the locale's
// defaults), the DOS packed 16-bit form and convenience constructors.
#pragma once

#include "foundation/i18n/timestamp.hpp"

#include <cstdint>

// Date flags (dateFlags).
constexpr std::uint16_t DATEF_MDY = 0x0001;           // order month, day, year
constexpr std::uint16_t DATEF_DMY = 0x0002;           // order day, month, year
constexpr std::uint16_t DATEF_YMD = 0x0004;           // order year, month, day
constexpr std::uint16_t DATEF_MILITARY = 0x0008;      // day, month name, year with blanks
constexpr std::uint16_t DATEF_DASH = 0x0010;          // "-" between the parts
constexpr std::uint16_t DATEF_SLASH = 0x0020;         // "/" between the parts
constexpr std::uint16_t DATEF_MONTH_NAME = 0x0040;    // full month name
constexpr std::uint16_t DATEF_WEEKDAY = 0x0080;       // full weekday name in front
constexpr std::uint16_t DATEF_UPPER = 0x0100;         // exported text in upper case
constexpr std::uint16_t DATEF_SHORT_YEAR = 0x0200;    // two-digit year
constexpr std::uint16_t DATEF_SHORT_MONTH = 0x0400;   // short month name
constexpr std::uint16_t DATEF_SHORT_WEEKDAY = 0x0800; // short weekday name in front
constexpr std::uint16_t DATEF_ZERO_FILL = 0x1000;     // day and month with leading zeros
constexpr std::uint16_t DATEF_EMPTY_TODAY = 0x4000;   // an empty text parses as today

// Results of TRV_CALENDAR_DATE::Parse.
constexpr std::int16_t DATE_OK = 0;
constexpr std::int16_t DATE_INVALID = 1;
constexpr std::int16_t DATE_AMBIGUOUS_MONTH = 2;

// The text capacity of the date and time exports that the fields use.
constexpr int TRV_DATE_TEXT_SIZE = 128;

class TRV_CALENDAR_DATE : public TRV_TIMESTAMP
{
public:
    // Today.
    TRV_CALENDAR_DATE();
    TRV_CALENDAR_DATE(const TRV_CALENDAR_DATE &other) = default;
    TRV_CALENDAR_DATE(int year, int month, int day);
    // The current date and time, then Parse.
    TRV_CALENDAR_DATE(const TRV_ICHAR *text, std::uint16_t dateFlags);
    // The current date and time, then AssignPacked.
    explicit TRV_CALENDAR_DATE(std::uint16_t packed);
    ~TRV_CALENDAR_DATE() override = default;

    TRV_CALENDAR_DATE &operator=(const TRV_CALENDAR_DATE &other)
    {
        Assign(other);
        return *this;
    }

    // Writes the date as dateFlags ask into text, which holds maxLength characters with
    // the terminator; an empty text for the empty value or without a locale.
    void Export(TRV_ICHAR *text, int maxLength, std::uint16_t dateFlags);
    // (year - 1980) * 512 + month * 32 + day, or 0xFFFF for the empty value.
    void ExportPacked(std::uint16_t *out) const;
    // DATE_OK, DATE_INVALID or DATE_AMBIGUOUS_MONTH. A failure at the day leaves January
    // 1 of the year read, an ambiguous month name the empty value; other failures leave
    // the value unchanged.
    std::int16_t Parse(const TRV_ICHAR *text, std::uint16_t dateFlags);
    // 0xFFFF gives the empty value.
    void AssignPacked(std::uint16_t packed);
};
