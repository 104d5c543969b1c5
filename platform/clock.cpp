/*
 * Supplies the current time through one replaceable pointer. Clock() dereferences it, and
 * SetClock() swaps null for the static host clock, so the pointer is never null; an installed
 * clock must outlive its use. Both LocalTime() versions build their result through FromTm().
 */
#include "platform/clock.hpp"

#include <chrono>
#include <ctime>

namespace platform
{

namespace
{

HOST_CLOCK hostClock;
CLOCK *current = &hostClock;

// std::tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
LOCAL_TIME FromTm(const std::tm &tm, int hundredths)
{
    return LOCAL_TIME{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                      tm.tm_min,         tm.tm_sec,     hundredths, tm.tm_wday};
}

} // namespace

std::int64_t HOST_CLOCK::UnixSeconds()
{
    // The seconds alone: a tenth of the cost of the full clock, and the storage stamps
    // every object it writes with them.
    return static_cast<std::int64_t>(std::time(nullptr));
}

LOCAL_TIME HOST_CLOCK::LocalTime()
{
    using namespace std::chrono;
    // One reading gives both the second and its hundredths, so they belong to the same instant.
    const auto now = system_clock::now().time_since_epoch();
    const auto ms = duration_cast<milliseconds>(now).count();
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, static_cast<int>((ms % 1000) / 10));
}

std::uint64_t HOST_CLOCK::MonotonicMilliseconds()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LOCAL_TIME TEST_CLOCK::LocalTime()
{
    const std::time_t t = static_cast<std::time_t>(seconds + offset);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm, static_cast<int>(subSecondMs / 10));
}

void TEST_CLOCK::Advance(std::uint64_t milliseconds)
{
    monotonic += milliseconds;
    subSecondMs += milliseconds;
    // Whole seconds carry over: 990 ms left plus 1020 gives 2010, so two seconds and 10 ms.
    seconds += static_cast<std::int64_t>(subSecondMs / 1000);
    subSecondMs %= 1000;
}

void TEST_CLOCK::Set(std::int64_t unixSeconds, int hundredthsOfSecond)
{
    // The monotonic counter stays as it is, so it cannot go backwards.
    seconds = unixSeconds;
    subSecondMs = static_cast<std::uint64_t>(hundredthsOfSecond) * 10;
}

CLOCK &Clock() { return *current; }

void SetClock(CLOCK *clock) { current = clock ? clock : &hostClock; }

} // namespace platform
