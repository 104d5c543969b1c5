/*
 * Plays scripted steps (keys, pauses, time) into a virtual PC and checks them through keyboard
 * interrupt 16h. Script calls only queue steps; a poll, a blocking read or a wait then draws on
 * them, so the order of the checks is part of each test. The last test feeds a real SIGINT through
 * the same keyboard path.
 */
#include "platform/bios/keys.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

// Function 11h only peeks: the zero flag means no key, and a key found stays queued for ReadKey.
bool KeyWaiting()
{
    return !Call(0x16, 0x1100).Zero();
}
// Function 10h blocks until a key comes, so on an empty script it reaches the exhausted handler.
std::uint16_t ReadKey()
{
    return Call(0x16, 0x1000).ax;
}

TEST(Headless, APollTakesTheInputUpToTheNextBarrier)
{
    HEADLESS_MACHINE machine;
    machine.host.Key(0x1E61).Key(0x3062).Pause().Key(0x2E63);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 0x1E61);
    EXPECT_EQ(ReadKey(), 0x3062);
    // The pause gives one poll with nothing new; the next poll brings the rest.
    EXPECT_FALSE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 0x2E63);
    EXPECT_EQ(machine.host.StepsLeft(), 0u);
}

TEST(Headless, TimePassesOnlyWhileTheProgramWaits)
{
    HEADLESS_MACHINE machine;
    platform::CLOCK &clock = platform::Clock();
    EXPECT_EQ(&clock, &machine.host.Clock());
    machine.host.Advance(1000).Key(0x011B);
    const std::uint64_t start = clock.MonotonicMilliseconds();
    EXPECT_FALSE(KeyWaiting()); // a poll does not pass time
    EXPECT_EQ(clock.MonotonicMilliseconds(), start);
    platform::Pc().WaitForInput(400); // a wait passes at most its timeout
    EXPECT_EQ(clock.MonotonicMilliseconds() - start, 400u);
    // 600 of the 1000 ms are still to pass, so the key behind them stays hidden.
    EXPECT_FALSE(KeyWaiting());
    platform::Pc().WaitForInput(-1); // the rest of the step, then the key is there
    EXPECT_EQ(clock.MonotonicMilliseconds() - start, 1000u);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 0x011B);
}

TEST(Headless, AWaitOnAnEmptyScriptFailsInsteadOfBlocking)
{
    HEADLESS_MACHINE machine;
    int exhausted = 0;
    // The throw is what gets the test out of the blocking read.
    machine.host.OnExhausted(
        [&]
        {
            ++exhausted;
            throw std::runtime_error("script exhausted");
        });
    machine.host.Key(0x1E61);
    EXPECT_EQ(ReadKey(), 0x1E61);
    EXPECT_THROW(ReadKey(), std::runtime_error);
    EXPECT_EQ(exhausted, 1);
}

TEST(HeadlessDeathTest, TheDefaultExhaustedHandlerEndsTheTest)
{
    // This style runs the test program afresh for the child, and the machine is built only there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HEADLESS_MACHINE machine;
            ReadKey();
        },
        "script is exhausted");
}

TEST(Headless, TypeMakesTheKeystrokesOfText)
{
    HEADLESS_MACHINE machine;
    machine.host.Type("aZ!\t\n");
    // Scan code in the high byte, character in the low: 'a' is 1Eh and 61h. A newline arrives as
    // Enter, 1C0Dh.
    const std::uint16_t expected[] = {0x1E61, 0x2C5A, 0x0221, 0x0F09, 0x1C0D};
    for (std::uint16_t code : expected)
        EXPECT_EQ(ReadKey(), code);
    // Capitals and shifted symbols come with left Shift.
    machine.host.Type("Q");
    ReadKey();
    EXPECT_EQ(Call(0x16, 0x0200).AL(), platform::SHIFT_LEFT);
}

TEST(Headless, TheClockIsTheHostsOnlyWhileItLives)
{
    platform::CLOCK *during = nullptr;
    {
        platform::HEADLESS_HOST host;
        during = &platform::Clock();
        EXPECT_EQ(during, &host.Clock());
    }
    EXPECT_NE(&platform::Clock(), during);
}

} // namespace

#include "platform/host/break_signal.hpp"

#include <csignal>
#include <poll.h>

namespace
{

TEST(BreakSignal, SigintWakesTheWaitAndArrivesAsTheBreakKey)
{
    HEADLESS_MACHINE machine;
    // Must succeed before the raise, since SIGINT by default ends the process.
    ASSERT_TRUE(platform::InstallBreakSignal());
    EXPECT_FALSE(platform::TakeBreakSignal());
    std::raise(SIGINT);
    pollfd wait{platform::BreakSignalDescriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 0), 1); // a host's wait would wake up
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 0x0000);
    // Bit 7 of this BIOS data byte is the Ctrl-Break flag.
    EXPECT_EQ(platform::Pc().Byte(platform::BIOS_DATA_SEGMENT, 0x71), 0x80);
    // The keyboard poll has already consumed the signal.
    EXPECT_FALSE(platform::TakeBreakSignal());
    EXPECT_EQ(poll(&wait, 1, 0), 0); // taken: the pipe is empty
    platform::RemoveBreakSignal();
    EXPECT_EQ(platform::BreakSignalDescriptor(), -1);
}

} // namespace
