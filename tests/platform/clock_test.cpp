/*
 * Checks the test clock's arithmetic and the exchange of the installed clock, where a null pointer
 * brings the host's clock back.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(Clock, TestClockAdvancesWallAndMonotonicTime)
{
    platform::TEST_CLOCK clock(86400 * 365, 3600); // 1971-01-01 00:00 UTC, one hour east
    clock.Advance(1250);
    EXPECT_EQ(clock.UnixSeconds(), 86400 * 365 + 1);
    EXPECT_EQ(clock.MonotonicMilliseconds(), 1250u);
    const auto local = clock.LocalTime();
    EXPECT_EQ(local.year, 1971);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.hour, 1);
    EXPECT_EQ(local.second, 1);
    // Of the 1250 ms, 1000 carry into the seconds and 250 remain as 25 hundredths.
    EXPECT_EQ(local.hundredths, 25);
    EXPECT_EQ(local.weekday, 5); // a Friday
}

TEST(Clock, HostClockIsInstalledByDefaultAndRestored)
{
    platform::TEST_CLOCK clock(42);
    platform::SetClock(&clock);
    EXPECT_EQ(platform::Clock().UnixSeconds(), 42);
    platform::SetClock(nullptr);
    EXPECT_GT(platform::Clock().UnixSeconds(), 1600000000);
    // Two readings may fall in the same millisecond, so equality is allowed.
    const auto a = platform::Clock().MonotonicMilliseconds();
    EXPECT_GE(platform::Clock().MonotonicMilliseconds(), a);
}

} // namespace
