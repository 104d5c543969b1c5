/*
 * Turns the kernel's screen, keyboard, mouse and printer requests into interrupts by filling a
 * REGISTERS block and reading the answer back from it. SetupTextScreen has to come first for the
 * screen: it sets the mode, size and buffer that RefreshTextRows and the cursor functions work
 * from. InstallKeyboard likewise sets the function base and lead-byte table that KeyWaiting and
 * ReadKey depend on. The mouse and break handlers are called by interrupt and pass on what they
 * learn through mouseFeeder and breakRequested. The statics are shared by all of these, so the
 * install and restore functions work as pairs.
 */
#include "kernel/system/hardware.hpp"

#include "platform/bios/bios.hpp"
#include "platform/bios/video.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <cstring>

using platform::REGISTERS;

// [SECTION] Statics

std::int16_t keyboardFunctionBase = 0;
std::int16_t startVideoMode = -1;
std::int16_t videoMode = 0;
std::int16_t textLines = 0;
std::int16_t textColumns = 0;
std::int16_t underOS2 = 0;
MOUSE_FEEDER mouseFeeder = nullptr;
const EVENT_TYPE *breakEventTypeSource = nullptr;
char defaultSecondaryCodeSet[4] = "AT";

namespace
{

// The BIOS data area's real-mode segment.
constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x0040;

const std::uint8_t *leadByteTable = nullptr;
// Kept apart from the pointer, so that a null table after a fetch counts as an answer and DOS is
// not asked again.
bool leadByteTableFetched = false;

// The text buffer: its real-mode address and its protected-mode alias.
std::uint16_t videoSegment = 0;
std::uint16_t videoOffset = 0;
// Null when the mapping failed; RefreshTextRows then draws nothing.
std::uint8_t *videoBuffer = nullptr;

platform::PROTECTED_ROUTINE savedProtected1B = nullptr;
platform::PROTECTED_ROUTINE savedProtected23 = nullptr;
platform::REAL_POINTER savedReal1B = 0;
platform::REAL_POINTER savedReal23 = 0;
// True while the four saved vectors above hold the handlers to put back.
bool breakVectorsSaved = false;
// Volatile because the break handlers set it behind the back of the loop that polls it.
volatile bool breakRequested = false;

struct MOUSE_HANDLER_STATE
{
    bool busy = false;
    std::uint16_t lastRaw = 0;
    // Buttons at the last handler call; the next call compares with them to find which ones
    // changed.
    std::uint16_t previousButtons = 0;
    std::uint16_t lastX = 0, lastY = 0;  // the driver's counters at the last call
    std::int16_t totalX = 0, totalY = 0; // running motion totals
};

MOUSE_HANDLER_STATE mouseState;

// Maps the data area anew at each call. Offsets must stay below 0x100, the length mapped. A failed
// mapping reads as 0, so callers must be able to live with that value.
std::uint8_t BiosDataByte(std::uint16_t offset)
{
    std::uint8_t *data = nullptr;
    if (platform::DOSMAPREALSEG(BIOS_DATA_SEGMENT, 0x100, data) != 0) return 0;
    return data[offset];
}

void SetBiosDataByte(std::uint16_t offset, std::uint8_t value)
{
    std::uint8_t *data = nullptr;
    if (platform::DOSMAPREALSEG(BIOS_DATA_SEGMENT, 0x100, data) == 0) data[offset] = value;
}

// Low byte first: 0xD4 followed by 0x03 gives 0x03D4.
std::uint16_t BiosDataWord(std::uint16_t offset)
{
    return static_cast<std::uint16_t>(BiosDataByte(offset) |
                                      BiosDataByte(static_cast<std::uint16_t>(offset + 1)) << 8);
}

void Video(REGISTERS &registers)
{
    platform::Interrupt(0x10, registers);
}

// First scan line in the high byte, last in the low byte. Mode 7, the monochrome text mode, has
// taller characters, so its underline lies lower.
std::uint16_t UnderlineShape(std::int16_t mode)
{
    return mode == 7 ? 0x0B0C : 0x0607;
}

// Walks the {first, last} pairs, both ends included, until a pair whose second byte is 0. Without
// a table no byte is a lead byte.
bool IsLeadByte(std::uint8_t byte)
{
    if (!leadByteTable) return false;
    for (const std::uint8_t *range = leadByteTable; range[1] != 0; range += 2)
        if (byte >= range[0] && byte <= range[1]) return true;
    return false;
}

} // namespace

// Only forgets state and touches no hardware. Restore the screen and the break vectors before
// calling it: afterwards RestoreTextScreen and RestoreBreakVectors find nothing to undo.
void ResetHardwareLayer()
{
    keyboardFunctionBase = 0;
    startVideoMode = -1;
    videoMode = 0;
    textLines = textColumns = 0;
    underOS2 = 0;
    mouseFeeder = nullptr;
    breakEventTypeSource = nullptr;
    std::strcpy(defaultSecondaryCodeSet, "AT");
    leadByteTable = nullptr;
    leadByteTableFetched = false;
    videoSegment = videoOffset = 0;
    videoBuffer = nullptr;
    savedProtected1B = savedProtected23 = nullptr;
    savedReal1B = savedReal23 = 0;
    breakVectorsSaved = false;
    breakRequested = false;
    mouseState = MOUSE_HANDLER_STATE{};
}

// [SECTION] Text screen

void SetupTextScreen(std::int16_t &mode, std::int16_t &lines, std::int16_t &columns)
{
    REGISTERS registers;
    // Asked once only, so that a later set-up in another mode does not replace the mode
    // RestoreTextScreen returns to.
    if (startVideoMode == -1)
    {
        registers.SetAH(0x0F);
        Video(registers);
        startVideoMode = registers.AL();
    }
    if (mode == -1)
        videoMode = startVideoMode;
    else
    {
        // Cleared between calls so that no register returned by one call is passed to the next.
        registers = REGISTERS{};
        registers.SetAL(static_cast<std::uint8_t>(mode));
        Video(registers);
        // The mode is read back instead of assumed, since the BIOS may not have taken the one
        // requested.
        registers = REGISTERS{};
        registers.SetAH(0x0F);
        Video(registers);
        videoMode = registers.AL();
    }
    mode = videoMode;

    // The BIOS keeps the number of the last row: 24 gives 25 lines. A stored 0, or a failed read,
    // gives 1 and falls back to 25.
    lines = static_cast<std::int16_t>(BiosDataByte(0x84) + 1);
    if (lines <= 1) lines = 25;
    columns = BiosDataByte(0x4A);
    textLines = lines;
    textColumns = columns;

    // Function FEh lets a multitasker substitute its own screen buffer. ES:DI goes in as the usual
    // address, which simply stays there when nobody answers.
    registers = REGISTERS{};
    registers.SetAH(0xFE);
    registers.es = videoMode == 7 ? 0xB000 : 0xB800;
    registers.di = 0;
    Video(registers);
    videoSegment = registers.es;
    videoOffset = registers.di;
    std::uint8_t *mapped = nullptr;
    // Two bytes per cell: 80 by 25 takes 4000 bytes. The mapping starts at the segment, so the
    // offset is added to its length and then to the pointer.
    const auto size = static_cast<std::uint32_t>(lines * columns * 2);
    videoBuffer = platform::DOSMAPREALSEG(videoSegment, videoOffset + size, mapped) == 0
                      ? mapped + videoOffset
                      : nullptr;

    // Needs videoMode, which is set above.
    HideBiosCursor();

    // The attribute's top bit selects bright backgrounds instead of blinking.
    registers = REGISTERS{};
    registers.ax = 0x1003;
    registers.SetBL(0);
    Video(registers);
    // Clears the blink bit in the adapter's mode register too, four ports above the CRT
    // controller's base: 0x3D4 gives 0x3D8. The BIOS's copy of the register is read first to keep
    // the other bits, and written back to stay in step.
    const auto control = static_cast<std::uint8_t>(BiosDataByte(0x65) & ~0x20);
    platform::PortOut(static_cast<std::uint16_t>(BiosDataWord(0x63) + 4), control);
    SetBiosDataByte(0x65, control);
}

void RestoreTextScreen()
{
    if (startVideoMode == -1) return; // the screen was never set up
    REGISTERS registers;
    registers.ax = 0x1003;
    registers.SetBL(1);
    Video(registers);
    registers = REGISTERS{};
    registers.SetAL(static_cast<std::uint8_t>(startVideoMode));
    Video(registers);
    registers = REGISTERS{};
    registers.SetAH(0x01);
    registers.cx = UnderlineShape(startVideoMode);
    Video(registers);
    // Function 06h with a line count of 0 clears the window instead of scrolling it.
    registers = REGISTERS{};
    registers.ax = 0x0600;
    registers.SetBH(startVideoMode == 7 ? 0x0C : 0x07);
    registers.cx = 0;
    registers.dx = 0x1850;
    Video(registers);
}

// Clips the rectangle to the screen, copies each visible row into the text buffer and then
// announces that row to the video interrupt.
void RefreshTextRows(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                     const std::uint16_t *cells)
{
    if (!videoBuffer || !cells) return;
    const int firstColumn = left < 0 ? 0 : left;
    const int lastColumn = right >= textColumns ? textColumns - 1 : right;
    if (firstColumn > lastColumn) return;
    for (int row = top; row <= bottom; ++row)
    {
        if (row < 0 || row >= textLines) continue;
        // Cells clipped at the left are skipped in the source as well: with left -2, drawing
        // starts at column 0 from the third cell. Rows are counted from top, so rows above the
        // screen are skipped the same way.
        const std::uint16_t *source = cells + (row - top) * textColumns + (firstColumn - left);
        // Byte offset of the first cell: row 2, column 10 on 80 columns is (160 + 10) * 2 = 340.
        const int at = (row * textColumns + firstColumn) * 2;
        const int count = lastColumn - firstColumn + 1;
        for (int k = 0; k < count; ++k)
        {
            videoBuffer[at + 2 * k] = static_cast<std::uint8_t>(source[k] & 0xFF);
            videoBuffer[at + 2 * k + 1] = static_cast<std::uint8_t>(source[k] >> 8);
        }
        // Function FFh names the changed cells, so that a substituted buffer reaches the display.
        // CX counts cells, not bytes.
        REGISTERS registers;
        registers.SetAH(0xFF);
        registers.es = videoSegment;
        registers.di = static_cast<std::uint16_t>(videoOffset + at);
        registers.cx = static_cast<std::uint16_t>(count);
        Video(registers);
    }
}

void HideBiosCursor()
{
    REGISTERS registers;
    registers.SetAH(0x02);
    registers.SetBH(0);
    registers.dx = 0;
    Video(registers);
    registers = REGISTERS{};
    registers.SetAH(0x01);
    registers.SetAL(static_cast<std::uint8_t>(videoMode));
    // Bit 0x2000 turns the cursor off: 0x0607 becomes 0x2607.
    registers.cx = static_cast<std::uint16_t>(UnderlineShape(videoMode) | 0x2000);
    Video(registers);
}

void ShowBiosCursor(std::int16_t line, std::int16_t column, std::int16_t shape)
{
    REGISTERS registers;
    registers.SetAH(0x02);
    registers.SetBH(0);
    registers.SetDH(static_cast<std::uint8_t>(line));
    registers.SetDL(static_cast<std::uint8_t>(column));
    Video(registers);
    registers = REGISTERS{};
    registers.SetAH(0x01);
    if (shape == CURSOR_INSERT)
        registers.cx = videoMode == 7 ? 0x000C : 0x0007;
    else
        registers.cx = UnderlineShape(videoMode);
    Video(registers);
}

// [SECTION] Code page and lead bytes

std::int16_t DosCodePage()
{
    REGISTERS registers;
    registers.ax = 0x6601;
    platform::DosRealIntr(0x21, registers);
    // Without an answer from DOS, code page 437 is assumed.
    if (registers.Carry()) return 437;
    const auto codePage = static_cast<std::int16_t>(registers.bx);
    if (codePage == 932)
    {
        REGISTERS version;
        version.SetAH(0x30);
        platform::DosRealIntr(0x21, version);
        // Gives "ATi" when DOS returns zero in both BX and CX, otherwise "ATm". The letter
        // overwrites the old terminator, so a new one follows in the last element.
        defaultSecondaryCodeSet[2] = (version.bx == 0 && version.cx == 0) ? 'i' : 'm';
        defaultSecondaryCodeSet[3] = '\0';
    }
    return codePage;
}

const std::uint8_t *DosLeadByteTable()
{
    if (leadByteTableFetched) return leadByteTable;
    // Set before the call, so that a failure is remembered too.
    leadByteTableFetched = true;
    REGISTERS registers;
    registers.ax = 0x6300;
    platform::DosRealIntr(0x21, registers);
    if (registers.Carry()) return leadByteTable;
    std::uint8_t *mapped = nullptr;
    if (platform::DOSMAPREALSEG(registers.ds, static_cast<std::uint32_t>(registers.si) + 8, mapped) == 0)
        leadByteTable = mapped + registers.si;
    return leadByteTable;
}

// [SECTION] Speaker

void SpeakerTone()
{
    // The tone sounds until NoSound, so the caller is held for the length of the delay.
    platform::Sound(200);
    platform::Delay(100);
    platform::NoSound();
}

// [SECTION] Mouse driver

std::int16_t InstallMouseDriver()
{
    REGISTERS registers;
    registers.ax = 0x0000;
    platform::Interrupt(0x33, registers);
    // The reset answers FFFFh only when a driver is present.
    if (registers.ax != 0xFFFF) return 0;

    registers = REGISTERS{};
    registers.ax = 0x1600;
    platform::Interrupt(0x2F, registers);
    // 0x00 and 0x80 mean that enhanced-mode Windows is not running; 0x01 is an old Windows/386 and
    // is not counted either.
    const bool windowsEnhanced = registers.AL() != 0x00 && registers.AL() != 0x01 && registers.AL() != 0x80;

    registers = REGISTERS{};
    registers.ax = 0x3306;
    platform::Interrupt(0x21, registers);
    underOS2 = registers.BL() >= 20 ? 1 : 0;

    if (windowsEnhanced || underOS2)
    {
        // Must come before the handler is installed below, because that call already goes through
        // vector 33h.
        platform::PROTECTED_ROUTINE saved = nullptr;
        if (platform::DOSGETSAVEDPROTVEC(0x33, saved) == 0) platform::DOSSETPROTVEC(0x33, saved, nullptr);
    }

    // The buttons stay as the last handler saw them: a device made anew while one is held
    // (a new text screen during a drag) gets its release as a release.
    const std::uint16_t held = mouseState.previousButtons;
    mouseState = MOUSE_HANDLER_STATE{};
    mouseState.previousButtons = held;

    registers = REGISTERS{};
    registers.ax = 0x000C;
    // This event mask covers motion as well as presses and releases of the buttons.
    registers.cx = 0x00FF;
    registers.routine = MouseDriverHandler;
    platform::Interrupt(0x33, registers);
    return 1;
}

void ResetMouseDriver()
{
    REGISTERS registers;
    registers.ax = 0x0000;
    platform::Interrupt(0x33, registers);
}

// Packs buttons and shift keys into one raw word, adds the motion since the last call to the
// totals and hands both to mouseFeeder.
void MouseDriverHandler(REGISTERS &registers)
{
    // A nested call is dropped before it changes any state, so the next call still finds its
    // motion and button changes in the differences.
    if (mouseState.busy) return;
    mouseState.busy = true;
    const std::uint16_t buttons = registers.bx;
    const auto changed = static_cast<std::uint16_t>(mouseState.previousButtons ^ buttons);
    // From the top: changed buttons, buttons now down, then the four lowest shift flags in the low
    // byte. With no shift keys, pressing the first button gives 0x1100 and releasing it 0x1000.
    const auto raw =
        static_cast<std::uint16_t>((((changed << 4) | buttons) << 8) | (BiosDataByte(0x17) & 0x0F));
    mouseState.lastRaw = raw;
    mouseState.previousButtons = buttons;
    // The 16-bit difference survives a wrap of the counter: from 0xFFFE to 0x0003 is 5.
    mouseState.totalX = static_cast<std::int16_t>(mouseState.totalX +
                                                  static_cast<std::int16_t>(registers.si - mouseState.lastX));
    mouseState.totalY = static_cast<std::int16_t>(mouseState.totalY +
                                                  static_cast<std::int16_t>(registers.di - mouseState.lastY));
    mouseState.lastX = registers.si;
    mouseState.lastY = registers.di;
    // The totals are passed by reference; what the feeder leaves in them is carried into the next
    // call.
    if (mouseFeeder) mouseFeeder(raw, mouseState.totalX, mouseState.totalY);
    mouseState.busy = false;
}

// [SECTION] Keyboard and break keys

const std::uint8_t *InstallKeyboard()
{
    REGISTERS registers;
    registers.ax = 0x12FF;
    platform::Interrupt(0x16, registers);
    // AL coming back changed shows that the enhanced shift-flag function 12h exists.
    if (registers.AL() != 0xFF)
        keyboardFunctionBase = 16;
    else
    {
        // Second test: put the key FFFFh into the buffer and try to read it back with enhanced
        // function 10h. The BIOS buffer holds 15 keys, so 16 reads are enough to reach it. Keys
        // read ahead of it are discarded.
        registers = REGISTERS{};
        registers.SetAH(0x05);
        registers.cx = 0xFFFF;
        platform::Interrupt(0x16, registers);
        if (registers.AL() == 0)
            for (int i = 0; i < 16; ++i)
            {
                registers = REGISTERS{};
                registers.SetAH(0x10);
                platform::Interrupt(0x16, registers);
                if (registers.ax == 0xFFFF)
                {
                    keyboardFunctionBase = 16;
                    break;
                }
            }
    }
    // A second installation must not save our own handlers as the ones to restore.
    if (!breakVectorsSaved)
    {
        platform::DOSSETPASSTOPROTVEC(0x1B, CtrlBreakHandler, &savedProtected1B, &savedReal1B);
        platform::DOSSETPASSTOPROTVEC(0x23, CtrlCHandler, &savedProtected23, &savedReal23);
        breakVectorsSaved = true;
    }
    return DosLeadByteTable();
}

void RestoreBreakVectors()
{
    if (!breakVectorsSaved) return;
    platform::DOSSETREALPROTVEC(0x1B, savedProtected1B, savedReal1B, nullptr, nullptr);
    platform::DOSSETREALPROTVEC(0x23, savedProtected23, savedReal23, nullptr, nullptr);
    // Makes a second call harmless and lets a later InstallKeyboard save the vectors again.
    breakVectorsSaved = false;
}

namespace
{

// Runs inside the interrupt, so it does no more than set a flag. With a nonzero event type nothing
// is noted here.
void BreakKey()
{
    const EVENT_TYPE type = breakEventTypeSource ? *breakEventTypeSource : ACT_QUIT;
    if (type == 0) breakRequested = true;
}

} // namespace

void CtrlBreakHandler(REGISTERS &)
{
    BreakKey();
}

void CtrlCHandler(REGISTERS &)
{
    BreakKey();
}

bool BreakRequested()
{
    return breakRequested;
}

void ClearBreakRequest()
{
    breakRequested = false;
}

std::int16_t KeyWaiting(std::uint16_t &shiftState)
{
    REGISTERS registers;
    registers.SetAH(static_cast<std::uint8_t>(keyboardFunctionBase + 1));
    platform::Interrupt(0x16, registers);
    // The zero flag is clear when a key waits. The key stays in the buffer for ReadKey, and
    // shiftState is left unchanged.
    if (!registers.Zero()) return 1;
    registers = REGISTERS{};
    registers.SetAH(static_cast<std::uint8_t>(keyboardFunctionBase + 2));
    platform::Interrupt(0x16, registers);
    shiftState = registers.AL();
    return 0;
}

void ReadKey(std::uint16_t &hardwareCode, std::uint16_t &shiftState, std::uint16_t &character)
{
    REGISTERS registers;
    // The base selects the function set: read, test and shift flags are 0, 1 and 2, or 10h, 11h
    // and 12h with base 16.
    registers.SetAH(static_cast<std::uint8_t>(keyboardFunctionBase));
    platform::Interrupt(0x16, registers);
    hardwareCode = registers.ax;
    character = registers.AL();
    // A double-byte character arrives as two keys. The scan code tells its lead byte from an
    // ordinary key with the same character, and the trail byte is read at once: 0x82 then 0xA0
    // gives 0x82A0.
    if (IsLeadByte(registers.AL()) && (registers.AH() == 0 || registers.AH() == 0xF1))
    {
        const std::uint8_t lead = registers.AL();
        registers = REGISTERS{};
        registers.SetAH(static_cast<std::uint8_t>(keyboardFunctionBase));
        platform::Interrupt(0x16, registers);
        hardwareCode = 0xFFFF;
        character = static_cast<std::uint16_t>(lead << 8 | registers.AL());
    }
    registers = REGISTERS{};
    registers.SetAH(static_cast<std::uint8_t>(keyboardFunctionBase + 2));
    platform::Interrupt(0x16, registers);
    shiftState = registers.AL();
    // Only the enhanced function reports the right Alt key in AH. When that key helped to type a
    // character, as AltGr does, the Alt flag is removed so that the character is not taken for an
    // Alt combination.
    if (keyboardFunctionBase == 16 && (registers.AH() & 0x08) && character != 0)
        shiftState &= static_cast<std::uint16_t>(~0x08);
}

bool HostEnded()
{
    return platform::HostEndNoted();
}

void WaitForInput(std::int32_t milliseconds)
{
    platform::Pc().WaitForInput(milliseconds);
}

std::uint32_t DisplaySizeChanges()
{
    return platform::TextSizeChanges();
}

// [SECTION] Printer

void PrinterWrite(std::uint8_t byte)
{
    REGISTERS registers;
    do
    {
        registers = REGISTERS{};
        registers.SetAH(0x02);
        registers.dx = 0;
        platform::Interrupt(0x17, registers);
        if (registers.AH() & 0x09) // time-out or I/O error: no printer to wait for
            return;
    } while (!(registers.AH() & 0x80));
    // Reached only when the printer reports not busy; the status of the write itself is not passed
    // on.
    registers = REGISTERS{};
    registers.SetAH(0x00);
    registers.SetAL(byte);
    registers.dx = 0;
    platform::Interrupt(0x17, registers);
}

// Leaves mouseState alone: the running totals and last counters are not adjusted here.
void SetMouseDriverPosition(std::int16_t x, std::int16_t y)
{
    platform::REGISTERS registers;
    registers.ax = 0x0004;
    registers.cx = static_cast<std::uint16_t>(x);
    registers.dx = static_cast<std::uint16_t>(y);
    platform::Interrupt(0x33, registers);
}

int NextBufferedKey()
{
    // Head and tail of the BIOS's ring buffer; equal means empty. The result is an offset, not a
    // key code, and the key is not removed.
    const int head = BiosDataWord(0x1A);
    const int tail = BiosDataWord(0x1C);
    return head == tail ? -1 : head;
}
