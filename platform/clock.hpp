// The one clock of the program: local date and time with hundredths, seconds since 1970
// and a monotonic counter for repeat and double-click timing. Tests replace it.
#pragma once

#include <cstdint>

namespace platform
{

struct LOCAL_TIME
{
    int year;       // e.g. 2026
    int month;      // 1..12
    int day;        // 1..31
    int hour;       // 0..23
    int minute;     // 0..59
    int second;     // 0..59
    int hundredths; // 0..99
    int weekday;    // 0 Sunday .. 6 Saturday
};

class CLOCK
{
public:
    virtual ~CLOCK() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixSeconds() = 0;
    // The local calendar date and time of day.
    virtual LOCAL_TIME LocalTime() = 0;
    // Milliseconds from an arbitrary start; never goes backwards.
    virtual std::uint64_t MonotonicMilliseconds() = 0;
};

// The host's clock (the system's real time and local time zone).
class HOST_CLOCK : public CLOCK
{
public:
    std::int64_t UnixSeconds() override;
    LOCAL_TIME LocalTime() override;
    std::uint64_t MonotonicMilliseconds() override;
};

// A clock that stands still until a test moves it. Local time is the UTC calendar of
// the set seconds plus the set offset, so tests do not depend on the host's time zone.
class TEST_CLOCK : public CLOCK
{
public:
    explicit TEST_CLOCK(std::int64_t unixSeconds = 0, int utcOffsetSeconds = 0)
        : seconds(unixSeconds), offset(utcOffsetSeconds)
    {
    }
    std::int64_t UnixSeconds() override { return seconds; }
    LOCAL_TIME LocalTime() override;
    std::uint64_t MonotonicMilliseconds() override { return monotonic; }

    // Moves both the wall clock and the monotonic counter forward.
    void Advance(std::uint64_t milliseconds);
    void Set(std::int64_t unixSeconds, int hundredthsOfSecond = 0);

private:
    std::int64_t seconds;
    int offset;
    std::uint64_t monotonic = 0;
    std::uint64_t subSecondMs = 0;
};

// The clock in use: the host clock unless a test installed another.
CLOCK &Clock();
// Installs a clock (not owned); null brings back the host clock.
void SetClock(CLOCK *clock);

} // namespace platform
