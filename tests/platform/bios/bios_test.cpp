/*
 * Exercises the equipment word, the printer interrupt and the speaker through software interrupts,
 * port writes and the platform calls, against a headless machine that each test builds before
 * anything else.
 */
#include "platform/bios/bios.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(Bios, EquipmentWordFollowsTheVideoMode)
{
    HEADLESS_MACHINE machine;
    EXPECT_EQ(Call(0x11, 0).ax, 0x0022); // coprocessor, 80-column colour, no drives or printers
    // Mode 7 sets both display bits, giving 30h for monochrome, and mode 1 below gives 10h for
    // 40-column colour. The mask leaves the coprocessor bit out.
    Call(0x10, 0x0007);
    EXPECT_EQ(Call(0x11, 0).ax & 0x0030, 0x0030);
    Call(0x10, 0x0001);
    EXPECT_EQ(Call(0x11, 0).ax & 0x0030, 0x0010);
}

TEST(Bios, ThereIsNoPrinter)
{
    HEADLESS_MACHINE machine;
    EXPECT_EQ(platform::Pc().Word(platform::BIOS_DATA_SEGMENT, platform::BDA_PRINTER_PORTS), 0);
    const platform::REGISTERS status = Call(0x17, 0x0200);
    EXPECT_TRUE(status.AH() & 0x80); // not busy: nobody waits for it
    EXPECT_TRUE(status.AH() & 0x08); // but an I/O error
    EXPECT_TRUE(Call(0x17, 0x0041).AH() & 0x01);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST(Bios, TheSpeakerSoundsWhileGateAndDataAreOn)
{
    HEADLESS_MACHINE machine;
    platform::Sound(440);
    machine.host.Clock().Advance(30);
    // Clearing bit 1 alone ends the first beep after 30 ms. The 20 ms of silence that follow put
    // the second start at 30 + 20 = 50.
    platform::PortOut(0x61, static_cast<std::uint8_t>(platform::PortIn(0x61) & ~2)); // data off
    platform::Delay(20);
    platform::Sound(1000);
    platform::Delay(50);
    platform::NoSound();
    const auto &beeps = machine.host.Beeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_NEAR(beeps[0].frequency, 440u, 1u);
    EXPECT_EQ(beeps[0].duration, 30u);
    EXPECT_NEAR(beeps[1].frequency, 1000u, 1u);
    EXPECT_EQ(beeps[1].start - beeps[0].start, 50u);
    EXPECT_EQ(beeps[1].duration, 50u);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

} // namespace
