/*
 * Checks keyboard interrupt 16h and the mapping from keys and characters to BIOS keystroke codes.
 * The interrupt tests queue input on the headless host, such as text, keystrokes, shift changes
 * and clock advances, then fetch it through ReadKey and KeyWaiting and compare registers and the
 * BIOS data area. Queued input takes effect as the program polls or reads, so the order of calls
 * matters. The mapping tests at the end call plain functions and need no machine.
 */
#include "platform/bios/bios.hpp"
#include "platform/bios/keys.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace
{

using platform::BIOS_DATA_SEGMENT;
using platform::Pc;
using platform::REGISTERS;

// Puts the function number in AH and returns AX, with the scan code in the high byte and the
// character in the low one. With no key ready it waits. The default 10h is the enhanced read, 00h
// the standard one.
std::uint16_t ReadKey(std::uint8_t function = 0x10)
{
    return Call(0x16, static_cast<std::uint16_t>(function << 8)).ax;
}

// The BIOS sets the zero flag when no key is ready, hence the negation. A waiting key stays in the
// buffer for the next read.
bool KeyWaiting(std::uint8_t function = 0x11)
{
    return !Call(0x16, static_cast<std::uint16_t>(function << 8)).Zero();
}

TEST(Keyboard, TypedAheadKeysArriveInOrderEvenPastTheBufferSize)
{
    HEADLESS_MACHINE machine;
    // These 26 characters exceed the 15 keys the BIOS buffer can hold, so the rest must wait
    // outside it until reads make room.
    const std::string text = "The quick brown fox jumps!";
    machine.host.Type(text);
    std::string read;
    for (std::size_t i = 0; i < text.size(); ++i)
        read += static_cast<char>(ReadKey() & 0xFF);
    EXPECT_EQ(read, text);
    EXPECT_FALSE(KeyWaiting());
}

TEST(Keyboard, TheBufferHoldsFifteenKeysAndRefusesMore)
{
    HEADLESS_MACHINE machine;
    int stored = 0;
    // Function 05h stores a keystroke and returns AL = 0 until the buffer is full, which ends the
    // loop. The ring has 16 slots, but one stays empty so that full and empty can be told apart.
    while (Call(0x16, 0x0500, 0, 0x1E61).AL() == 0)
        ++stored;
    EXPECT_EQ(stored, 15);
    EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_KEY_BUFFER_START), 0x1E);
}

TEST(Keyboard, EnhancedAndStandardFunctionsGiveTheirOwnCodes)
{
    struct CASE
    {
        std::uint16_t stored;
        std::uint16_t enhanced;
        std::uint16_t standard; // 0: the standard functions drop the key
    };
    static const CASE cases[] = {
        {0x48E0, 0x48E0, 0x4800}, // grey Up
        {0x4800, 0x4800, 0x4800}, // keypad Up
        {0xE00D, 0xE00D, 0x1C0D}, // keypad Enter
        {0xE02F, 0xE02F, 0x352F}, // keypad /
        {0x8500, 0x8500, 0},      // F11
        {0x8DE0, 0x8DE0, 0},      // Ctrl+grey Up
        {0x2E03, 0x2E03, 0x2E03}, // Ctrl-C
        {0x1E61, 0x1E61, 0x1E61},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.stored);
        HEADLESS_MACHINE machine;
        // The space (3920h) is a marker behind the key under test. If the standard read drops F11,
        // for example, the first standard read must return the space instead.
        machine.host.Key(c.stored).Key(0x3920);
        EXPECT_EQ(ReadKey(0x10), c.enhanced);
        EXPECT_EQ(ReadKey(0x10), 0x3920);
        machine.host.Key(c.stored).Key(0x3920);
        if (c.standard)
        {
            ASSERT_TRUE(KeyWaiting(0x01));
            // Peeking must translate the code just as reading does: keypad Enter, stored as E00Dh,
            // shows as 1C0Dh in both.
            EXPECT_EQ(Call(0x16, 0x0100).ax, c.standard);
            EXPECT_EQ(ReadKey(0x00), c.standard);
        }
        EXPECT_EQ(ReadKey(0x00), 0x3920);
    }
}

TEST(Keyboard, EachKeyCarriesTheShiftFlagsItWasTypedWith)
{
    HEADLESS_MACHINE machine;
    const std::uint16_t leftShift = platform::SHIFT_LEFT;
    const std::uint16_t altGr = platform::SHIFT_ALT | platform::SHIFT_RIGHT_ALT_DOWN;
    const std::uint16_t leftCtrl = platform::SHIFT_CTRL | platform::SHIFT_LEFT_CTRL_DOWN;
    machine.host.Key(0x0F00, leftShift).Key(0x1071, altGr).Key(0x1011, leftCtrl);
    ASSERT_TRUE(KeyWaiting());
    struct CASE
    {
        std::uint16_t code;
        std::uint8_t flags;    // 0040:0017
        std::uint8_t extended; // AH of AH=12h
    };
    static const CASE expected[] = {{0x0F00, 0x02, 0x00}, {0x1071, 0x08, 0x08}, {0x1011, 0x04, 0x01}};
    for (const CASE &c : expected)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ReadKey(), c.code);
        // The flags are asked for after the key is taken, since they follow the key last read. For
        // the right Alt key, AL is 08h for Alt itself and AH is 08h for the right-hand one.
        const REGISTERS flags = Call(0x16, 0x1200);
        EXPECT_EQ(flags.AL(), c.flags);
        EXPECT_EQ(flags.AH(), c.extended);
        EXPECT_EQ(Call(0x16, 0x0200).AL(), c.flags);
        EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_SHIFT_FLAGS), c.flags);
    }
    // Once the buffer is empty the shift keys are as the host last reported them.
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(Call(0x16, 0x1200).ax, 0);
}

TEST(Keyboard, ShiftChangesAloneAreSeenOneAtATime)
{
    HEADLESS_MACHINE machine;
    // No key separates the two changes, so each poll below applies just one: Alt is down after the
    // first and released after the second. Applying both at once would hide the press from a
    // program that polls.
    machine.host.Shift(platform::SHIFT_ALT | platform::SHIFT_LEFT_ALT_DOWN).Shift(0);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(Call(0x16, 0x0200).AL(), platform::SHIFT_ALT);
    EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_SHIFT_FLAGS_2), 0x02);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(Call(0x16, 0x0200).AL(), 0);
}

// The handlers are plain functions that receive only the registers, so their counts live at
// namespace scope and the test has to reset them.
int ctrlBreaks = 0, ctrlCs = 0;
void CountBreak(REGISTERS &)
{
    ++ctrlBreaks;
}
void CountCtrlC(REGISTERS &)
{
    ++ctrlCs;
}

TEST(Keyboard, BreakKeysAreStoredAndRaiseTheirInterrupts)
{
    HEADLESS_MACHINE machine;
    ctrlBreaks = ctrlCs = 0;
    platform::DOSSETPASSTOPROTVEC(0x1B, CountBreak, nullptr, nullptr);
    platform::DOSSETPASSTOPROTVEC(0x23, CountCtrlC, nullptr, nullptr);
    machine.host.Key(platform::KEYSTROKE_CTRL_C, platform::SHIFT_CTRL).Break();
    // This poll is enough to raise both interrupts, before either key is read. The handlers do not
    // consume the keys: Ctrl-C still reads as 2E03h and Break as 0000h.
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ctrlCs, 1);
    EXPECT_EQ(ctrlBreaks, 1);
    EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_BREAK_FLAG), 0x80);
    EXPECT_EQ(ReadKey(), 0x2E03);
    EXPECT_EQ(ReadKey(), 0x0000);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Keyboard, WithoutHandlersTheBreakKeysAreOnlyKeys)
{
    HEADLESS_MACHINE machine;
    machine.host.Break();
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKey(), 0x0000);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Keyboard, AReadWaitsThroughTheHostUntilAKeyComes)
{
    HEADLESS_MACHINE machine;
    machine.host.Advance(250).Key(0x011B);
    // The time is taken after queueing, yet the difference is still 250 ms, because the queued
    // advance runs only while the read waits.
    const std::uint64_t before = machine.host.Clock().MonotonicMilliseconds();
    EXPECT_EQ(ReadKey(), 0x011B);
    EXPECT_EQ(machine.host.Clock().MonotonicMilliseconds() - before, 250u);
}

TEST(Keyboard, UnknownFunctionsAreCounted)
{
    HEADLESS_MACHINE machine;
    // An unsupported function returns with carry set and is logged with its interrupt number and
    // the AX it was called with.
    EXPECT_TRUE(Call(0x16, 0x0305).Carry());
    ASSERT_EQ(Pc().Unexpected().size(), 1u);
    EXPECT_EQ(Pc().Unexpected()[0].number, 0x16);
    EXPECT_EQ(Pc().Unexpected()[0].ax, 0x0305);
}

TEST(Keys, NamedKeysWithShiftKeys)
{
    using namespace platform;
    struct CASE
    {
        KEY key;
        std::uint16_t shift, code;
    };
    // A code of 0 means the combination produces no keystroke. Grey keys carry E0h in the low byte
    // where their keypad twins have 00h, as the two Up rows show.
    static const CASE cases[] = {
        {KEY_F1, 0, 0x3B00},
        {KEY_F1, SHIFT_LEFT, 0x5400},
        {KEY_F10, SHIFT_CTRL, 0x6700},
        {KEY_F12, SHIFT_ALT, 0x8C00},
        {KEY_TAB, SHIFT_RIGHT, 0x0F00},
        {KEY_TAB, SHIFT_CTRL, 0x9400},
        {KEY_UP, 0, 0x48E0},
        {KEYPAD_UP, 0, 0x4800},
        {KEY_UP, SHIFT_ALT, 0x9800},
        {KEY_DELETE, SHIFT_CTRL, 0x93E0},
        {KEYPAD_ENTER, 0, 0xE00D},
        {KEY_ENTER, SHIFT_CTRL, 0x1C0A},
        {KEY_BACKSPACE, SHIFT_CTRL, 0x0E7F},
        {KEY_ESCAPE, SHIFT_ALT, 0x0100},
        {KEY_PAGE_DOWN, SHIFT_CTRL | SHIFT_LEFT, 0x76E0}, // Ctrl wins over Shift
        {KEYPAD_HOME, SHIFT_ALT, 0},                      // Alt+keypad composes, no key
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BiosKeystroke(c.key, c.shift), c.code);
    }
}

TEST(Keys, CharactersOnTheUsLayout)
{
    using namespace platform;
    struct CASE
    {
        char character;
        std::uint16_t shift, code;
    };
    // Ctrl keeps the low five bits of a letter or bracket: 'c' is 63h and gives 03h, '[' is 5Bh
    // and gives 1Bh. Alt clears the character byte, and Ctrl+1 yields no key.
    static const CASE cases[] = {
        {'a', 0, 0x1E61},          {'A', SHIFT_LEFT, 0x1E41}, {'c', SHIFT_CTRL, 0x2E03},
        {'f', SHIFT_ALT, 0x2100},  {'1', SHIFT_ALT, 0x7800},  {'=', SHIFT_ALT, 0x8300},
        {'2', SHIFT_CTRL, 0x0300}, {'[', SHIFT_CTRL, 0x1A1B}, {'!', SHIFT_LEFT, 0x0221},
        {' ', 0, 0x3920},          {'~', SHIFT_LEFT, 0x297E}, {'1', SHIFT_CTRL, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(BiosKeystrokeForCharacter(static_cast<std::uint8_t>(c.character), c.shift), c.code);
    }
    EXPECT_EQ(BiosKeystrokeForCharacter(0x84, 0), 0x0084); // a code-page letter: no scan code
    // Which characters the typist holds Shift for.
    for (const char c : std::string_view("AZ~!\"<>?{}|_+"))
        EXPECT_TRUE(IsShiftedOnUsLayout(static_cast<std::uint8_t>(c))) << c;
    for (const char c : std::string_view("az`1'=[]\\;,./- "))
        EXPECT_FALSE(IsShiftedOnUsLayout(static_cast<std::uint8_t>(c))) << c;
    // Codes with no key on the US layout count as unshifted.
    EXPECT_FALSE(IsShiftedOnUsLayout(0x84));
    EXPECT_FALSE(IsShiftedOnUsLayout(0));
}

} // namespace
