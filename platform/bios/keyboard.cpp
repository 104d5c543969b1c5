#include "platform/bios/keyboard.hpp"

#include "platform/bios/bios.hpp"
#include "platform/bios/keys.hpp"
#include "platform/host/host.hpp"
#include "platform/pc/pc.hpp"

namespace platform
{

namespace
{

// Sections: the buffer; shift flags; the standard keyboard's view; the interrupt.

// [SECTION] The buffer
constexpr std::uint16_t BUFFER_START = BDA_KEY_BUFFER;
constexpr std::uint16_t BUFFER_END = BDA_KEY_BUFFER + 32;

std::uint16_t slotShift[16]; // the shift flags of the key in each slot
std::uint16_t liveShift = 0; // the shift keys as the host last reported them

std::uint16_t Next(std::uint16_t offset)
{
    offset = static_cast<std::uint16_t>(offset + 2);
    return offset >= BUFFER_END ? BUFFER_START : offset;
}

std::uint16_t Head()
{
    return Pc().Word(BIOS_DATA_SEGMENT, BDA_KEY_HEAD);
}
std::uint16_t Tail()
{
    return Pc().Word(BIOS_DATA_SEGMENT, BDA_KEY_TAIL);
}
bool Empty()
{
    return Head() == Tail();
}
int Slot(std::uint16_t offset)
{
    return (offset - BUFFER_START) / 2;
}

bool Store(std::uint16_t code, std::uint16_t shift)
{
    const std::uint16_t tail = Tail();
    if (Next(tail) == Head()) return false;
    Pc().SetWord(BIOS_DATA_SEGMENT, tail, code);
    slotShift[Slot(tail)] = shift;
    Pc().SetWord(BIOS_DATA_SEGMENT, BDA_KEY_TAIL, Next(tail));
    return true;
}

std::uint16_t Peek()
{
    return Pc().Word(BIOS_DATA_SEGMENT, Head());
}

// [SECTION] Shift flags
// The flags live where the BIOS keeps them: the low byte at 0040:0017; of the high byte
// (int 16h AH=12h's AH) the left keys and the lock keys held at 0040:0018, the right
// Ctrl and Alt at 0040:0096.
void WriteShift(std::uint16_t shift)
{
    VIRTUAL_PC &pc = Pc();
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS, static_cast<std::uint8_t>(shift & 0xFF));
    std::uint8_t held = 0;
    if (shift & SHIFT_LEFT_CTRL_DOWN) held |= 0x01;
    if (shift & SHIFT_LEFT_ALT_DOWN) held |= 0x02;
    if (shift & SHIFT_SYSREQ_DOWN) held |= 0x04;
    if (shift & SHIFT_SCROLL_DOWN) held |= 0x10;
    if (shift & SHIFT_NUM_DOWN) held |= 0x20;
    if (shift & SHIFT_CAPS_DOWN) held |= 0x40;
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS_2, held);
    std::uint8_t status = 0x10; // enhanced keyboard
    if (shift & SHIFT_RIGHT_CTRL_DOWN) status |= 0x04;
    if (shift & SHIFT_RIGHT_ALT_DOWN) status |= 0x08;
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_KEYBOARD_STATUS, status);
}

std::uint16_t ReadExtendedShift()
{
    VIRTUAL_PC &pc = Pc();
    const std::uint8_t held = pc.Byte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS_2);
    const std::uint8_t status = pc.Byte(BIOS_DATA_SEGMENT, BDA_KEYBOARD_STATUS);
    std::uint8_t high = static_cast<std::uint8_t>(held & 0x73); // left Ctrl, left Alt, locks held
    high = static_cast<std::uint8_t>(high | (status & 0x0C));   // right Ctrl and Alt
    if (held & 0x04) high |= 0x80;                              // SysReq
    return static_cast<std::uint16_t>(high << 8 | pc.Byte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS));
}

// [SECTION] The standard keyboard's view
// The 0xh functions know only the keys of the old keyboard: F11, F12 and the new Alt
// and Ctrl combinations (scan codes above 84h) do not exist there, and the grey keys
// give the keypad's codes.
bool StandardForm(std::uint16_t &code)
{
    std::uint8_t scan = static_cast<std::uint8_t>(code >> 8);
    std::uint8_t character = static_cast<std::uint8_t>(code & 0xFF);
    if (scan == 0xE0)
        scan = character == '/' ? 0x35 : 0x1C; // keypad Enter and /
    else if (character == 0xE0 && scan != 0)
        character = 0;
    if (scan > 0x84 && (character == 0 || character == 0xF0)) return false;
    if (character == 0xF0 && scan != 0) return false;
    code = static_cast<std::uint16_t>(scan << 8 | character);
    return true;
}

std::uint16_t ExtendedForm(std::uint16_t code)
{
    if ((code & 0xFF) == 0xF0 && (code >> 8) != 0) return static_cast<std::uint16_t>(code & 0xFF00);
    return code;
}

// Removes the keys the standard functions cannot give from the front of the buffer.
void DropNonStandard()
{
    while (!Empty())
    {
        std::uint16_t code = Peek();
        if (StandardForm(code)) return;
        Pc().SetWord(BIOS_DATA_SEGMENT, BDA_KEY_HEAD, Next(Head()));
    }
}

// [SECTION] The interrupt
void CheckKey(REGISTERS &registers, bool extended)
{
    Pc().PollInput();
    if (!extended) DropNonStandard();
    if (Empty())
    {
        WriteShift(liveShift);
        registers.SetZero(true);
        return;
    }
    std::uint16_t code = Peek();
    if (extended)
        code = ExtendedForm(code);
    else
        StandardForm(code);
    registers.ax = code;
    registers.SetZero(false);
}

void ReadKey(REGISTERS &registers, bool extended)
{
    VIRTUAL_PC &pc = Pc();
    bool polled = false;
    for (;;)
    {
        if (!extended) DropNonStandard();
        if (!Empty()) break;
        if (!polled)
        {
            // Keys already in the buffer are read without asking the host.
            pc.PollInput();
            polled = true;
            continue;
        }
        if (!pc.Host())
        {
            registers.ax = 0;
            return;
        }
        pc.WaitForInput(-1);
        // Mouse reports that came before the key are handed on on the way to it.
        pc.PollInput();
    }
    const std::uint16_t head = Head();
    std::uint16_t code = pc.Word(BIOS_DATA_SEGMENT, head);
    WriteShift(slotShift[Slot(head)]);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_KEY_HEAD, Next(head));
    if (extended)
        code = ExtendedForm(code);
    else
        StandardForm(code);
    registers.ax = code;
}

void KeyboardInterrupt(REGISTERS &registers)
{
    switch (registers.AH())
    {
    case 0x00:
    case 0x10:
        ReadKey(registers, registers.AH() == 0x10);
        break;
    case 0x01:
    case 0x11:
        CheckKey(registers, registers.AH() == 0x11);
        break;
    case 0x02:
        registers.SetAL(Pc().Byte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS));
        break;
    case 0x12:
        registers.ax = ReadExtendedShift();
        break;
    case 0x05:
        registers.SetAL(Store(registers.cx, ReadExtendedShift()) ? 0 : 1);
        break;
    default:
        Pc().Unsupported(0x16, registers);
        break;
    }
}

} // namespace

void ResetKeyboard()
{
    VIRTUAL_PC &pc = Pc();
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_KEY_BUFFER_START, BUFFER_START);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_KEY_BUFFER_END, BUFFER_END);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_KEY_HEAD, BUFFER_START);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_KEY_TAIL, BUFFER_START);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_BREAK_FLAG, 0);
    for (std::uint16_t &shift : slotShift)
        shift = 0;
    liveShift = 0;
    WriteShift(0);
    pc.SetBuiltIn(0x16, KeyboardInterrupt);
}

bool KeyboardKeystroke(std::uint16_t code, std::uint16_t shift)
{
    if (!Store(code, shift)) return false;
    if (code == KEYSTROKE_CTRL_C) Pc().Raise(0x23);
    return true;
}

bool KeyboardBreak()
{
    if (!Store(KEYSTROKE_CTRL_BREAK, static_cast<std::uint16_t>(liveShift | SHIFT_CTRL))) return false;
    VIRTUAL_PC &pc = Pc();
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_BREAK_FLAG, 0x80);
    pc.Raise(0x1B);
    return true;
}

bool KeyboardHasKey()
{
    return !Empty();
}

void KeyboardShiftState(std::uint16_t shift)
{
    liveShift = shift;
    if (Empty()) WriteShift(shift);
}

} // namespace platform
