/*
 * Drives the mouse interrupt 33h the way a program would and checks what its handler and the host
 * get back. Events queued on machine.host wait there until Poll makes a keyboard call, which
 * delivers them to the installed handler. RecordingHandler appends its registers to the shared
 * vector calls, which InstallHandler empties. A reset drops the handler, so a test resets first,
 * then installs, queues events, polls and compares.
 */
#include "platform/bios/bios.hpp"
#include "platform/mouse/mouse.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using platform::REGISTERS;

struct HANDLER_CALL
{
    // Same order as the registers listed in RecordingHandler; the fields share one type, so a swap
    // would compile and only show as wrong values.
    std::uint16_t events, buttons, x, y, si, di;
    std::uint8_t shift;
};
std::vector<HANDLER_CALL> calls;

void RecordingHandler(REGISTERS &r)
{
    // The shift flags must be read during the call: they hold the event's state only until the
    // handler returns.
    calls.push_back(
        HANDLER_CALL{r.ax, r.bx, r.cx, r.dx, r.si, r.di,
                     platform::Pc().Byte(platform::BIOS_DATA_SEGMENT, platform::BDA_SHIFT_FLAGS)});
}

void InstallHandler(std::uint16_t mask)
{
    // Lets a test install twice and count from zero again, as the held-button test does on both
    // sides of its second reset.
    calls.clear();
    REGISTERS r;
    r.ax = 0x000C;
    r.cx = mask;
    r.routine = RecordingHandler;
    platform::Interrupt(0x33, r);
}

// Lets the program poll once, as the keyboard does.
void Poll()
{
    Call(0x16, 0x1100);
}

TEST(Mouse, ResetFindsAThreeButtonMouseAtTheCentre)
{
    HEADLESS_MACHINE machine;
    const REGISTERS reset = Call(0x33, 0x0000);
    EXPECT_EQ(reset.ax, 0xFFFF);
    EXPECT_EQ(reset.bx, 3);
    const REGISTERS where = Call(0x33, 0x0003);
    EXPECT_EQ(where.bx, 0);
    // The driver's text screen is 80 * 8 = 640 by 25 * 8 = 200 units, so its centre is 320, 100.
    EXPECT_EQ(where.cx, 320);
    EXPECT_EQ(where.dx, 100);
}

TEST(Mouse, WithoutAMouseResetAnswersZero)
{
    HEADLESS_MACHINE machine;
    platform::SetMousePresent(false);
    EXPECT_EQ(Call(0x33, 0x0000).ax, 0);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST(Mouse, TheHandlerIsCalledWhileTheProgramPolls)
{
    HEADLESS_MACHINE machine;
    Call(0x33, 0x0000);
    InstallHandler(0x00FF);
    // Arguments are buttons, horizontal and vertical motion, then the shift state; the last event
    // moves 4 left, from 336 to 332.
    machine.host.Mouse(0, 16, 0).Mouse(1, 0, 8, platform::SHIFT_CTRL).Mouse(0, 0, 0).Mouse(2, -4, 0);
    EXPECT_TRUE(calls.empty()); // nothing happens between polls
    Poll();
    ASSERT_EQ(calls.size(), 4u);
    struct EXPECTED
    {
        std::uint16_t events, buttons, x, y, si, di;
        std::uint8_t shift;
    };
    // SI and DI are running sums since the reset, not the step of one event: 16, then 16 - 4 = 12.
    static const EXPECTED expected[] = {
        {0x01, 0, 336, 100, 16, 0, 0}, // motion
        {0x03, 1, 336, 108, 16, 8, 4}, // motion and left pressed, with Ctrl
        {0x04, 0, 336, 108, 16, 8, 0}, // left released
        {0x09, 2, 332, 108, 12, 8, 0}, // motion and right pressed
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].events, expected[i].events);
        EXPECT_EQ(calls[i].buttons, expected[i].buttons);
        EXPECT_EQ(calls[i].x, expected[i].x);
        EXPECT_EQ(calls[i].y, expected[i].y);
        EXPECT_EQ(calls[i].si, expected[i].si);
        EXPECT_EQ(calls[i].di, expected[i].di);
        EXPECT_EQ(calls[i].shift, expected[i].shift);
    }
    // The shift flags are the keyboard's again after the call.
    EXPECT_EQ(platform::Pc().Byte(platform::BIOS_DATA_SEGMENT, platform::BDA_SHIFT_FLAGS), 0);
}

TEST(Mouse, TheEventMaskChoosesTheCalls)
{
    HEADLESS_MACHINE machine;
    Call(0x33, 0x0000);
    InstallHandler(0x0002); // left pressed only
    // The second event also moves, yet the handler sees 0x02 alone: the mask filters the reported
    // bits as well as the calls.
    machine.host.Mouse(0, 8, 8).Mouse(1, 8, 0).Mouse(0, 0, 0);
    Poll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].events, 0x02);
    // A reset removes the handler.
    Call(0x33, 0x0000);
    // A left press matches the old mask, so an unchanged count shows that the handler is gone.
    machine.host.Mouse(1, 0, 0);
    Poll();
    EXPECT_EQ(calls.size(), 1u);
}

// The buttons are the hand's: one held through a reset (the program makes its mouse anew)
// is still down, and letting it go is reported as its release, with or without motion.
TEST(Mouse, AButtonHeldThroughAResetIsReleasedAfterIt)
{
    HEADLESS_MACHINE machine;
    for (const std::int16_t dx : {0, 8})
    {
        SCOPED_TRACE(dx);
        Call(0x33, 0x0000);
        InstallHandler(0x00FF);
        machine.host.Mouse(1, 0, 0);
        Poll();
        Call(0x33, 0x0000);
        EXPECT_EQ(Call(0x33, 0x0003).bx, 1) << "still held";
        InstallHandler(0x00FF);
        machine.host.Mouse(0, dx, 0);
        Poll();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].events & 0x04, 0x04) << "left released";
        EXPECT_EQ(calls[0].buttons, 0);
    }
}

TEST(Mouse, CountersWrapAndThePositionStaysInRange)
{
    HEADLESS_MACHINE machine;
    Call(0x33, 0x0000);
    InstallHandler(0x0001);
    for (int i = 0; i < 5; ++i)
        machine.host.Mouse(0, -30000, 30000);
    Poll();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back().x, 0);
    EXPECT_EQ(calls.back().y, 199);
    // 5 * 30000 = 150000 wraps to 150000 - 2 * 65536 = 18928 in 16 bits, while the position stops
    // at the screen's edge.
    EXPECT_EQ(calls.back().si, static_cast<std::uint16_t>(-150000));
    EXPECT_EQ(calls.back().di, static_cast<std::uint16_t>(150000));
    const REGISTERS motion = Call(0x33, 0x000B);
    EXPECT_EQ(motion.cx, static_cast<std::uint16_t>(-150000));
    EXPECT_EQ(Call(0x33, 0x000B).cx, 0); // read and cleared
}

TEST(Mouse, ShowHidePositionAndRangeReachTheHost)
{
    HEADLESS_MACHINE machine;
    Call(0x33, 0x0000);
    machine.host.ClearChanges();
    Call(0x33, 0x0001);
    Call(0x33, 0x0004, 0, 100, 40);
    Call(0x33, 0x0002);
    Call(0x33, 0x0004, 0, 8, 8); // hidden: not reported
    Call(0x33, 0x0007, 0, 16, 600);
    const auto &changes = machine.host.PointerChanges();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].shown);
    EXPECT_EQ(changes[1].x, 100);
    EXPECT_EQ(changes[1].y, 40);
    EXPECT_FALSE(changes[2].shown);
    EXPECT_EQ(Call(0x33, 0x0003).cx, 16); // moved into the new range
    EXPECT_TRUE(Call(0x33, 0x0010).Carry());
    EXPECT_EQ(platform::Pc().Unexpected().size(), 1u);
}

TEST(Mouse, AGraphicsModeGivesTheDriverItsPixels)
{
    HEADLESS_MACHINE machine(80, 25, true);
    Call(0x10, 0x0012);
    EXPECT_EQ(Call(0x33, 0x0000).ax, 0xFFFF);
    EXPECT_EQ(Call(0x33, 0x0003).cx, 320);
    EXPECT_EQ(Call(0x33, 0x0003).dx, 240);
    // Clamped to 639, 479, which is the starting point for the motion below: 639 - 9 = 630 and 479
    // - 4 = 475.
    Call(0x33, 0x0004, 0, 700, 500);
    EXPECT_EQ(Call(0x33, 0x0003).cx, 639);
    EXPECT_EQ(Call(0x33, 0x0003).dx, 479);
    // A mickey is a pixel.
    machine.host.Mouse(0, -9, -4);
    Poll();
    EXPECT_EQ(Call(0x33, 0x0003).cx, 630);
    EXPECT_EQ(Call(0x33, 0x0003).dx, 475);
}

TEST(Mouse, FortyColumnModesHaveSixteenPixelsPerColumn)
{
    HEADLESS_MACHINE machine;
    Call(0x10, 0x0001);
    Call(0x33, 0x0000);
    machine.host.MouseToCell(21, 12, 0);
    Poll();
    // Forty columns of 16 span the same 640 units as eighty of 8, so cell 21 is at 336.
    EXPECT_EQ(Call(0x33, 0x0003).cx, 21 * 16);
}

} // namespace
