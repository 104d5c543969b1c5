// TRV_TIME: a timestamp that keeps its day number at 1, the value behind the time field,
// so that times compare by time alone. Midnight is a real time (day 1, 0 ms), distinct
// from the empty value. It adds a text form driven by a flag word, the DOS packed 16-bit
// form and convenience constructors.
#pragma once

#include "foundation/i18n/timestamp.hpp"

#include <cstdint>

// Time flags (timeFlags).
constexpr std::uint16_t TIMEF_SECONDS = 0x0001;      // seconds shown and read
constexpr std::uint16_t TIMEF_HUNDREDTHS = 0x0002;   // hundredths shown and read
constexpr std::uint16_t TIMEF_NO_HOURS = 0x0004;     // hours left out
constexpr std::uint16_t TIMEF_NO_MINUTES = 0x0008;   // minutes left out
constexpr std::uint16_t TIMEF_12_HOUR = 0x0010;      // 12-hour clock with a.m./p.m.
constexpr std::uint16_t TIMEF_24_HOUR = 0x0020;      // 24-hour clock
constexpr std::uint16_t TIMEF_ZERO_FILL = 0x0040;    // hour with a leading zero
constexpr std::uint16_t TIMEF_COLON = 0x0080;        // ":" as the separator
constexpr std::uint16_t TIMEF_NO_SEPARATOR = 0x0100; // no separator; two digits a part
constexpr std::uint16_t TIMEF_UPPER = 0x0200;        // exported text in upper case
constexpr std::uint16_t TIMEF_LOWER = 0x0400;        // exported text in lower case
constexpr std::uint16_t TIMEF_EMPTY_NOW = 0x0800;    // an empty text parses as now

// Results of TRV_TIME::Parse and TRV_TIME::Assign.
constexpr std::int16_t TIME_OK = 0;
constexpr std::int16_t TIME_INVALID = 1;

class TRV_TIME : public TRV_TIMESTAMP
{
public:
    // The current time of day.
    TRV_TIME();
    TRV_TIME(const TRV_TIME &other) = default;
    TRV_TIME(int hour, int minute, int second = 0, int hundredths = 0);
    // The current date and time, then Parse.
    TRV_TIME(const TRV_ICHAR *text, std::uint16_t timeFlags);
    // The current date and time, then AssignPacked.
    explicit TRV_TIME(std::uint16_t packed);
    ~TRV_TIME() override = default;

    TRV_TIME &operator=(const TRV_TIME &other)
    {
        TRV_TIMESTAMP::Assign(other);
        return *this;
    }

    // Writes the time as timeFlags ask into text, which holds maxLength characters with
    // the terminator; an empty text for the empty value or without a locale.
    void Export(TRV_ICHAR *text, int maxLength, std::uint16_t timeFlags);
    // hour * 2048 + minute * 32 + second / 2, or 0xFFFF for the empty value.
    void ExportPacked(std::uint16_t *out) const;
    // TIME_INVALID when a part is out of range (hour 0-23, minute and second 0-59,
    // hundredths 0-99), the value unchanged; otherwise the time on day 1 and TIME_OK.
    std::int16_t Assign(int hour, int minute, int second, int hundredths);
    using TRV_TIMESTAMP::Assign;
    // TIME_OK or TIME_INVALID; a failure leaves the value unchanged.
    std::int16_t Parse(const TRV_ICHAR *text, std::uint16_t timeFlags);
    // 0xFFFF gives the empty value.
    void AssignPacked(std::uint16_t packed);
};
