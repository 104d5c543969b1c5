/*
 * Drives the hardware layer's screen, code page, speaker, printer, mouse, keyboard and break-key
 * routines against a simulated PC and checks what reaches the machine. A test queues input on the
 * machine's host, calls the layer, then looks at the host, at BIOS data and video memory, or at
 * the interrupt vectors. Queued input reaches the layer when a call such as KeyWaiting() polls for
 * it, not when it is queued. Small static handlers stand in for a BIOS, DOS or printer that
 * answers differently. The layer keeps its state in globals, so tests that loop over cases reset
 * it before a case that needs a fresh start.
 */
#include "kernel/system/hardware.hpp"
#include "platform/bios/bios.hpp"
#include "platform/bios/keys.hpp"
#include "platform/dos/dos.hpp"
#include "platform/mouse/mouse.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using platform::BIOS_DATA_SEGMENT;
using platform::Pc;

// GoogleTest builds a new fixture for each test, so the machine exists before SetUp() resets the
// layer and is still there when TearDown() looks at its records.
class Hardware : public ::testing::Test
{
protected:
    void SetUp() override { ResetHardwareLayer(); }
    void TearDown() override
    {
        // A call the simulated PC noted as unexpected fails the test even when its own
        // expectations held, so a test without assertions still checks something.
        for (const platform::UNEXPECTED_CALL &call : Pc().Unexpected())
            ADD_FAILURE() << "unexpected call: kind " << int(call.kind) << " number " << std::hex
                          << call.number << " AX " << call.ax;
    }

    HEADLESS_MACHINE machine;
};

// [SECTION] Text screen

TEST_F(Hardware, SetupKeepsTheModeInUseAndTurnsBlinkingOff)
{
    // The mode goes in and comes back: -1 asks for the mode in use. Lines and columns start at 0
    // so that a setup that leaves them unset cannot pass.
    std::int16_t mode = -1, lines = 0, columns = 0;
    SetupTextScreen(mode, lines, columns);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(lines, 25);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(startVideoMode, 3);
    EXPECT_FALSE(machine.host.Blink());
    // Bit 5 of this BIOS byte is the blink enable flag. It has to agree with the hardware state
    // checked just above.
    EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_MODE_CONTROL) & 0x20, 0);
    const platform::CURSOR_VIEW cursor = machine.host.Cursor();
    EXPECT_FALSE(cursor.visible);
    EXPECT_EQ(cursor.line, 0);
    EXPECT_EQ(cursor.column, 0);
}

TEST_F(Hardware, TextSizesComeFromTheBiosDataArea)
{
    struct CASE
    {
        std::int16_t mode;
        int hostColumns, hostLines;
        std::int16_t lines, columns;
    };
    // A row holds the mode, the host's columns and lines, then the expected lines and columns, so
    // the two sizes stand in opposite order. Modes 0 and 1 give 40 columns though the host was set
    // to 80, while {3, 132, 43, 43, 132} takes over the larger size as it is.
    static const CASE cases[] = {
        {1, 80, 25, 25, 40}, {0, 80, 25, 25, 40}, {3, 132, 43, 43, 132}, {7, 80, 25, 25, 80}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.mode);
        ResetHardwareLayer();
        // The size must be set before the setup call, which is where the layer reads it.
        machine.host.SetTextSize(c.hostColumns, c.hostLines);
        std::int16_t mode = c.mode, lines = 0, columns = 0;
        SetupTextScreen(mode, lines, columns);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(Hardware, ABiosThatLeavesTheRowsByteAtZeroGivesTwentyFiveLines)
{
    // The byte holds the row count less one, so 0 taken literally would mean a screen of one line.
    Pc().SetByte(BIOS_DATA_SEGMENT, platform::BDA_ROWS_MINUS_ONE, 0);
    std::int16_t mode = -1, lines = 0, columns = 0;
    SetupTextScreen(mode, lines, columns);
    EXPECT_EQ(lines, 25);
}

TEST_F(Hardware, RestoreReturnsToTheFirstStartModeWithBlinkingAndTheUnderline)
{
    std::int16_t mode = -1, lines = 0, columns = 0;
    SetupTextScreen(mode, lines, columns);
    // Asking for mode 7 must not overwrite the remembered start mode, or the -1 below would give 7
    // instead of 3.
    mode = 7;
    SetupTextScreen(mode, lines, columns);
    EXPECT_EQ(mode, 7);
    mode = -1;
    SetupTextScreen(mode, lines, columns);
    EXPECT_EQ(mode, 3); // -1 means the start-up mode, found only once
    EXPECT_EQ(startVideoMode, 3);

    // Leaves the screen in another mode than the start mode, so that the restore has a real change
    // to undo.
    mode = 7;
    SetupTextScreen(mode, lines, columns);
    // The character is in the low byte and the attribute in the high byte: 'X' is 0x58, so the
    // cell is 0x4F58. The shift binds tighter than the OR.
    const std::uint16_t cell = 'X' | 0x4F << 8;
    // Puts a visible character in the corner, so that the blank found there afterwards proves that
    // the restore cleared the screen.
    RefreshTextRows(0, 0, 0, 0, &cell);
    RestoreTextScreen();
    EXPECT_EQ(machine.host.Mode(), 3);
    EXPECT_TRUE(machine.host.Blink());
    const platform::CURSOR_VIEW cursor = machine.host.Cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.start, 6);
    EXPECT_EQ(cursor.end, 7);
    EXPECT_EQ(machine.host.Character(0, 0), ' ');
    EXPECT_EQ(machine.host.Attribute(79, 24), 0x07);
}

TEST_F(Hardware, RefreshWritesEachRowAndReportsIt)
{
    std::int16_t mode = -1, lines = 0, columns = 0;
    SetupTextScreen(mode, lines, columns);
    std::vector<std::uint16_t> cells(80 * 25, ' ' | 0x07 << 8);
    // Fills a 5 by 2 block with a different attribute per row: row 2, column 5 becomes 0x1261 ('a'
    // on 0x12) and row 3, column 9 becomes 0x1365 ('e' on 0x13).
    for (int row = 2; row <= 3; ++row)
        for (int column = 5; column <= 9; ++column)
            cells[row * 80 + column] = static_cast<std::uint16_t>(('a' + column - 5) | (0x10 + row) << 8);
    // Drops what the setup itself changed, so that the count below is that of the refresh alone.
    machine.host.ClearChanges();
    // The arguments are left, top, right and bottom, with both ends included. The pointer is to
    // the cell of the top left corner inside a full-screen buffer, and the next row is read 80
    // cells further on, not 5.
    RefreshTextRows(5, 2, 9, 3, &cells[2 * 80 + 5]);
    ASSERT_EQ(machine.host.CellChanges().size(), 2u);
    // A change is a start cell and a length. The block gives one change per row, at cells 165 and
    // 245, since its rows do not adjoin in video memory.
    EXPECT_EQ(machine.host.CellChanges()[0], std::make_pair(2 * 80 + 5, 5));
    EXPECT_EQ(machine.host.CellChanges()[1], std::make_pair(3 * 80 + 5, 5));
    // Takes one column more on either side to show that the neighbours stay blank.
    EXPECT_EQ(machine.host.Row(2).substr(4, 7), " abcde ");
    EXPECT_EQ(machine.host.Attribute(9, 3), 0x13);
    // Video memory holds character then attribute.
    EXPECT_EQ(Pc().Byte(0xB800, (3 * 80 + 9) * 2), 'e');
    EXPECT_EQ(Pc().Byte(0xB800, (3 * 80 + 9) * 2 + 1), 0x13);
}

TEST_F(Hardware, RefreshWritesNothingOutsideTheScreen)
{
    std::int16_t mode = -1, lines = 0, columns = 0;
    SetupTextScreen(mode, lines, columns);
    // The cells are all alike, so this test checks where writing stops but not which source cell
    // lands at a clipped corner.
    std::vector<std::uint16_t> cells(80 * 30, 'Z' | 0x70 << 8);
    // Offset 4000 is the first byte behind the 25 visible rows. A row 25 written by mistake would
    // change it.
    const std::uint8_t after = Pc().Byte(0xB800, 80 * 25 * 2);
    // The rectangle sticks out on the left, right and bottom: columns -3 to 85 must shrink to 0 to
    // 79, and rows 23 to 27 to 23 and 24.
    RefreshTextRows(-3, 23, 85, 27, &cells[0]);
    EXPECT_EQ(machine.host.Row(24), std::string(80, 'Z'));
    EXPECT_EQ(Pc().Byte(0xB800, 80 * 25 * 2), after);
}

TEST_F(Hardware, BiosCursorShapesByModeAndShape)
{
    struct CASE
    {
        std::int16_t mode;
        std::int16_t shape;
        int start, end;
    };
    static const CASE cases[] = {{3, CURSOR_INSERT, 0, 7},
                                 {3, CURSOR_OVERSTRIKE, 6, 7},
                                 {7, CURSOR_INSERT, 0, 12},
                                 {7, CURSOR_OVERSTRIKE, 11, 12}};
    for (const CASE &c : cases)
    {
        // Joins mode and shape into one number, since either alone would not tell the four cases
        // apart.
        SCOPED_TRACE(c.mode * 10000 + c.shape);
        std::int16_t mode = c.mode, lines = 0, columns = 0;
        SetupTextScreen(mode, lines, columns);
        // The line comes before the column here, while RefreshTextRows() takes the column first.
        ShowBiosCursor(10, 20, c.shape);
        platform::CURSOR_VIEW cursor = machine.host.Cursor();
        EXPECT_TRUE(cursor.visible);
        EXPECT_EQ(cursor.line, 10);
        EXPECT_EQ(cursor.column, 20);
        EXPECT_EQ(cursor.start, c.start);
        EXPECT_EQ(cursor.end, c.end);
        HideBiosCursor();
        cursor = machine.host.Cursor();
        EXPECT_FALSE(cursor.visible);
        EXPECT_EQ(cursor.line, 0);
        EXPECT_EQ(cursor.column, 0);
        // Hiding sets bit 5 of the start line and keeps the overstrike lines: 0x20 | 0x06 with end
        // 0x07 gives 0x2607, and 0x20 | 0x0B with end 0x0C gives 0x2B0C.
        EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_CURSOR_SHAPE), c.mode == 7 ? 0x2B0C : 0x2607);
    }
}

// A video BIOS between the program and the PC's: a multitasker that answers the
// shadow-buffer query with a buffer of its own, or an older BIOS that lacks the blink
// function; everything else goes on to the PC's BIOS.
struct VIDEO_IN_BETWEEN
{
    static inline std::uint16_t shadowSegment = 0; // 0: no multitasker
    static inline bool noBlinkFunction = false;
    static inline platform::REGISTERS asked; // the query as it came
    static inline std::vector<platform::REGISTERS> updates;

    // The state is static because a handler is a plain function that gets nothing but the
    // registers. Function FEh is the query and is answered here; FFh, the notice of an update, is
    // recorded and still passed on.
    static void Handler(platform::REGISTERS &registers)
    {
        if (registers.AH() == 0xFE)
        {
            asked = registers;
            // With no shadow segment ES:DI goes back as it came, which tells the caller to go on
            // using the video memory it asked about.
            if (shadowSegment)
            {
                registers.es = shadowSegment;
                registers.di = 0;
            }
            return;
        }
        if (registers.AH() == 0xFF) updates.push_back(registers);
        // Drops the blink call without touching the registers, so no error comes back to the
        // caller.
        if (registers.ax == 0x1003 && noBlinkFunction) return;
        platform::DosRealIntr(0x10, registers);
    }

    // Must run before SetupTextScreen(), because that is when the layer sends its query. It also
    // clears what an earlier case recorded.
    static void Install(std::uint16_t shadow, bool noBlink)
    {
        shadowSegment = shadow;
        noBlinkFunction = noBlink;
        asked = platform::REGISTERS{};
        updates.clear();
        platform::DOSSETPROTVEC(0x10, Handler, nullptr);
    }
};

TEST_F(Hardware, AMultitaskersShadowBufferTakesTheRowsAndHearsOfEach)
{
    struct CASE
    {
        std::int16_t mode;
        std::uint16_t videoSegment;
    };
    static const CASE cases[] = {{3, 0xB800}, {7, 0xB000}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.mode);
        ResetHardwareLayer();
        std::uint16_t shadow = 0;
        std::uint8_t *shadowBytes = nullptr;
        // The buffer has the size of the screen, 4000 bytes, and lies in real-mode memory because
        // ES has to carry its segment.
        ASSERT_EQ(platform::DOSALLOCREALSEG(80 * 25 * 2, shadow, shadowBytes), 0);
        VIDEO_IN_BETWEEN::Install(shadow, false);
        std::int16_t mode = c.mode, lines = 0, columns = 0;
        SetupTextScreen(mode, lines, columns);
        // The query must name the video memory of the mode just set, so the layer has to choose
        // the segment from the mode before it asks.
        EXPECT_EQ(VIDEO_IN_BETWEEN::asked.es, c.videoSegment);
        EXPECT_EQ(VIDEO_IN_BETWEEN::asked.di, 0);

        std::vector<std::uint16_t> cells(80 * 25, ' ' | 0x07 << 8);
        cells[2 * 80 + 5] = 'A' | 0x1E << 8;
        cells[3 * 80 + 9] = 'B' | 0x2F << 8;
        const std::uint8_t before = Pc().Byte(c.videoSegment, (2 * 80 + 5) * 2);
        // Notices sent during the setup do not count; the two expected below belong to the
        // refresh.
        VIDEO_IN_BETWEEN::updates.clear();
        RefreshTextRows(5, 2, 9, 3, &cells[2 * 80 + 5]);
        EXPECT_EQ(shadowBytes[(2 * 80 + 5) * 2], 'A');
        EXPECT_EQ(shadowBytes[(2 * 80 + 5) * 2 + 1], 0x1E);
        EXPECT_EQ(shadowBytes[(3 * 80 + 9) * 2], 'B');
        EXPECT_EQ(Pc().Byte(c.videoSegment, (2 * 80 + 5) * 2), before); // not the screen itself
        ASSERT_EQ(VIDEO_IN_BETWEEN::updates.size(), 2u);
        for (int row = 0; row < 2; ++row)
        {
            const platform::REGISTERS &update = VIDEO_IN_BETWEEN::updates[row];
            EXPECT_EQ(update.es, shadow);
            // DI is a byte offset, 330 for row 2 and 490 for row 3, whereas CX counts cells and
            // not bytes.
            EXPECT_EQ(update.di, ((2 + row) * 80 + 5) * 2);
            EXPECT_EQ(update.cx, 5);
        }
        platform::DOSSETPROTVEC(0x10, nullptr, nullptr);
        platform::DOSFREESEG(shadowBytes);
    }
}

TEST_F(Hardware, WithoutTheBiosBlinkFunctionTheModeControlPortTurnsBlinkingOff)
{
    static const std::int16_t modes[] = {3, 7}; // ports 3D8h and 3B8h
    for (const std::int16_t asked : modes)
    {
        SCOPED_TRACE(asked);
        ResetHardwareLayer();
        VIDEO_IN_BETWEEN::Install(0, true);
        std::int16_t mode = asked, lines = 0, columns = 0;
        SetupTextScreen(mode, lines, columns);
        EXPECT_FALSE(machine.host.Blink());
        EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_MODE_CONTROL) & 0x20, 0);
        // The restore then runs with the PC's own BIOS answering int 10h again, and blinking must
        // come back although it was not the BIOS that turned it off.
        platform::DOSSETPROTVEC(0x10, nullptr, nullptr);
        RestoreTextScreen();
        EXPECT_TRUE(machine.host.Blink());
    }
}

// [SECTION] Code page and lead bytes

TEST_F(Hardware, CodePageAndLeadBytes)
{
    EXPECT_EQ(DosCodePage(), 437);
    EXPECT_STREQ(defaultSecondaryCodeSet, "AT");
    const std::uint8_t *table = DosLeadByteTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[1], 0); // empty: the first pair ends it

    // The layer keeps what it learned from DOS, so it must be reset before it can see the new code
    // page.
    ResetHardwareLayer();
    ASSERT_TRUE(platform::SetDosCodePage(932));
    EXPECT_EQ(DosCodePage(), 932);
    EXPECT_STREQ(defaultSecondaryCodeSet, "ATm"); // MS-DOS answers a non-zero BX
    table = DosLeadByteTable();
    // Pairs of first and last lead byte, ended by a pair of zeros: 0x81 to 0x9F and 0xE0 to 0xFC.
    // The byte 0x88 falls in the first range and so starts a double-byte character.
    const std::uint8_t expected[] = {0x81, 0x9F, 0xE0, 0xFC, 0x00, 0x00};
    for (std::size_t i = 0; i < sizeof(expected); ++i)
        EXPECT_EQ(table[i], expected[i]) << i;
    EXPECT_EQ(DosLeadByteTable(), table); // fetched once
}

// DOS under code page 932, with the version answer of a case.
struct JAPANESE_DOS
{
    static inline std::uint16_t versionBX = 0, versionCX = 0;

    static void Handler(platform::REGISTERS &registers)
    {
        if (registers.ax == 0x6601)
        {
            registers.bx = registers.dx = 932;
            registers.SetCarry(false);
            return;
        }
        if (registers.AH() == 0x30)
        {
            // The major version is in AL and the minor in AH, so this is DOS 6.0. The version is
            // the same in all cases; BX and CX tell them apart.
            registers.ax = 0x0006;
            registers.bx = versionBX;
            registers.cx = versionCX;
            return;
        }
        // Reports other DOS functions to the PC, so that a new call made by the layer is not
        // quietly answered with unchanged registers.
        Pc().Unsupported(0x21, registers);
    }
};

TEST_F(Hardware, TheKindOfJapaneseDosNamesTheSecondaryCodeSet)
{
    struct CASE
    {
        std::uint16_t bx, cx;
        const char *secondary;
    };
    // Only a DOS that leaves both BX and CX at zero gives "ATi". A value in either one is enough
    // for "ATm", which is why each is tried alone.
    static const CASE cases[] = {{0, 0, "ATi"}, {0xFF00, 0, "ATm"}, {0, 1, "ATm"}};
    Pc().SetBuiltIn(0x21, JAPANESE_DOS::Handler);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.secondary);
        ResetHardwareLayer();
        JAPANESE_DOS::versionBX = c.bx;
        JAPANESE_DOS::versionCX = c.cx;
        EXPECT_EQ(DosCodePage(), 932);
        EXPECT_STREQ(defaultSecondaryCodeSet, c.secondary);
    }
}

// Sets carry, the DOS sign of failure, whatever the function was.
void RefusingDos(platform::REGISTERS &registers)
{
    registers.SetCarry(true);
}

TEST_F(Hardware, ADosThatRefusesTheCodePageGives437)
{
    Pc().SetBuiltIn(0x21, RefusingDos);
    EXPECT_EQ(DosCodePage(), 437);
    // A refusal gives no table at all, unlike code page 437, where the table exists but is empty.
    // Code that uses the table has to cope with both.
    EXPECT_EQ(DosLeadByteTable(), nullptr);
}

// [SECTION] Speaker and printer

TEST_F(Hardware, TheWarningBeep)
{
    machine.host.ClearChanges();
    SpeakerTone();
    ASSERT_EQ(machine.host.Beeps().size(), 1u);
    EXPECT_EQ(machine.host.Beeps()[0].frequency, 200u);
    EXPECT_EQ(machine.host.Beeps()[0].duration, 100u);
}

TEST_F(Hardware, PrinterWriteDoesNotWaitForAPrinterThatIsNotThere)
{
    // There is nothing to compare: the test passes if the call returns, since an endless wait for
    // the printer would hang it.
    PrinterWrite('x');
}

// A printer that answers the status calls of a case in turn (the last one for ever).
struct SCRIPTED_PRINTER
{
    static inline std::vector<std::uint8_t> statuses;
    static inline std::size_t asked = 0;
    static inline std::vector<std::uint8_t> printed;

    static void Handler(platform::REGISTERS &registers)
    {
        EXPECT_EQ(registers.dx, 0); // the first printer
        if (registers.AH() == 0x02)
        {
            // Stays on the last status once the list is used up. The list must not be empty, or
            // size() - 1 wraps round and the index points at nothing.
            registers.SetAH(statuses[std::min(asked, statuses.size() - 1)]);
            ++asked;
        }
        else if (registers.AH() == 0x00)
        {
            printed.push_back(registers.AL());
            // 0x90 is "not busy" (0x80) with "selected" (0x10), the status of a character that was
            // accepted.
            registers.SetAH(0x90);
        }
    }
};

TEST_F(Hardware, PrinterWriteWaitsWhileBusyAndGivesUpOnAnError)
{
    struct CASE
    {
        const char *what;
        std::vector<std::uint8_t> statuses;
        std::size_t polls;
        bool printed;
    };
    // The wait turns on bit 7, which is set when the printer is not busy. So 0x10 is polled again,
    // 0x90 lets the character out, and the error bits in 0x01 (time-out) and 0x18 (I/O error,
    // 0x08) end the wait unprinted. The polls include the one that ends it: 0x10, 0x10, 0x90 makes
    // three.
    const CASE cases[] = {
        {"ready", {0x90}, 1, true},
        {"busy twice", {0x10, 0x10, 0x90}, 3, true},
        {"time-out", {0x01}, 1, false}, // an absent printer: the status never clears
        {"busy, then I/O error", {0x10, 0x18}, 2, false},
    };
    Pc().SetBuiltIn(0x17, SCRIPTED_PRINTER::Handler);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        SCRIPTED_PRINTER::statuses = c.statuses;
        SCRIPTED_PRINTER::asked = 0;
        SCRIPTED_PRINTER::printed.clear();
        PrinterWrite('x');
        EXPECT_EQ(SCRIPTED_PRINTER::asked, c.polls);
        EXPECT_EQ(SCRIPTED_PRINTER::printed,
                  c.printed ? std::vector<std::uint8_t>{'x'} : std::vector<std::uint8_t>{});
    }
}

// [SECTION] Mouse driver

struct FED
{
    std::uint16_t raw;
    std::int16_t x, y;
};
std::vector<FED> fed;
int consumePerCall = 0; // mickeys the feeder takes from each total

// Notes the totals before it takes anything from them. The arguments are references to the layer's
// totals, so what is subtracted here is still gone at the next report. Only the horizontal total
// is ever reduced.
void RecordingFeeder(std::uint16_t raw, std::int16_t &dx, std::int16_t &dy)
{
    fed.push_back(FED{raw, dx, dy});
    if (consumePerCall && dx >= consumePerCall) dx = static_cast<std::int16_t>(dx - consumePerCall);
}

// Lets the host deliver its queued mouse events, which happens inside KeyWaiting(). The key answer
// and the shift state are of no interest here.
void Poll()
{
    std::uint16_t shift = 0;
    KeyWaiting(shift);
}

TEST_F(Hardware, TheMouseHandlerFeedsRunningTotals)
{
    fed.clear();
    consumePerCall = 0;
    ASSERT_EQ(InstallMouseDriver(), 1);
    mouseFeeder = RecordingFeeder;
    machine.host.Mouse(0, 3, 0).Mouse(0, 5, -2);
    Poll();
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0].x, 3);
    EXPECT_EQ(fed[1].x, 8); // 3 and then 8
    EXPECT_EQ(fed[1].y, -2);

    // What the feeder takes is gone from the totals.
    fed.clear();
    // The total still stands at 8 from the first part. The next move makes it 16, of which 8 are
    // taken; the one after adds 4 to the remaining 8 and gives 12.
    consumePerCall = 8;
    machine.host.Mouse(0, 8, 0).Mouse(0, 4, 0);
    Poll();
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0].x, 16);
    EXPECT_EQ(fed[1].x, 12);
}

TEST_F(Hardware, TheRawCodeHoldsButtonsChangesAndShiftKeys)
{
    fed.clear();
    consumePerCall = 0;
    ASSERT_EQ(InstallMouseDriver(), 1);
    mouseFeeder = RecordingFeeder;
    machine.host.Mouse(1, 0, 0, platform::SHIFT_LEFT)
        .Mouse(1, 8, 0, platform::SHIFT_LEFT | platform::SHIFT_CTRL | platform::SHIFT_NUM_LOCK)
        .Mouse(3, 0, 0)
        .Mouse(0, 0, 0, platform::SHIFT_ALT);
    Poll();
    // From the top, the four digits are the buttons that changed, the buttons now down and two
    // digits of shift flags. 0x1102 is the left button just pressed with left Shift; 0x0106 is the
    // same button held with Shift and Ctrl, Num Lock being left out; 0x2300 adds the right button;
    // 0x3008 releases both with Alt down.
    const std::uint16_t expected[] = {0x1102, 0x0106, 0x2300, 0x3008};
    ASSERT_EQ(fed.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(fed[i].raw, expected[i]) << i;
}

// Calls the handler from within the feeder that the handler itself called. Without a guard the two
// would call each other without end, and each round would add 100 to the horizontal total.
void ReenteringFeeder(std::uint16_t raw, std::int16_t &dx, std::int16_t &dy)
{
    fed.push_back(FED{raw, dx, dy});
    platform::REGISTERS again;
    again.si = 100;
    MouseDriverHandler(again); // as if the driver called in again: ignored
}

TEST_F(Hardware, TheHandlerDoesNotReenter)
{
    fed.clear();
    ASSERT_EQ(InstallMouseDriver(), 1);
    mouseFeeder = ReenteringFeeder;
    machine.host.Mouse(0, 2, 0).Mouse(0, 2, 0);
    Poll();
    ASSERT_EQ(fed.size(), 2u);
    // 2 + 2 with nothing of the 100, and a second report at all, show that the inner call was
    // ignored and that the guard was lifted afterwards.
    EXPECT_EQ(fed[1].x, 4);
}

TEST_F(Hardware, WithoutAMouseNothingIsInstalled)
{
    platform::SetMousePresent(false);
    fed.clear();
    mouseFeeder = RecordingFeeder;
    EXPECT_EQ(InstallMouseDriver(), 0);
    // The mouse is made present again so that the events below would reach a handler, had one been
    // installed by mistake.
    platform::SetMousePresent(true);
    machine.host.Mouse(1, 8, 8);
    Poll();
    EXPECT_TRUE(fed.empty());
    EXPECT_EQ(underOS2, 0);
}

TEST_F(Hardware, ResettingTheDriverRemovesTheHandler)
{
    fed.clear();
    ASSERT_EQ(InstallMouseDriver(), 1);
    mouseFeeder = RecordingFeeder;
    ResetMouseDriver();
    machine.host.Mouse(1, 8, 8);
    Poll();
    EXPECT_TRUE(fed.empty());
}

// What DOS and the multiplex interrupt tell of the system around the program.
struct SURROUNDINGS
{
    static inline std::uint8_t windowsAnswer = 0;  // AL of int 2Fh AX=1600h
    static inline std::uint8_t trueDosVersion = 6; // BL of int 21h AX=3306h

    static void Multiplex(platform::REGISTERS &registers)
    {
        if (registers.ax == 0x1600)
            registers.SetAL(windowsAnswer);
        else
            platform::DosRealIntr(0x2F, registers);
    }
    static void Dos(platform::REGISTERS &registers)
    {
        // Puts the major version in BL and leaves the minor in BH at zero. OS/2 2.0 answers as
        // version 20.
        if (registers.ax == 0x3306)
            registers.bx = trueDosVersion;
        else
            platform::DosRealIntr(0x21, registers);
    }
};

// A protected-mode hook on the mouse interrupt that an earlier program left.
void MouseHook(platform::REGISTERS &registers)
{
    platform::DosRealIntr(0x33, registers);
}

TEST_F(Hardware, UnderWindowsOrOs2TheMouseVectorIsPutBackAsTheExtenderFoundIt)
{
    struct CASE
    {
        const char *what;
        std::uint8_t windows, version;
        bool hookRemoved;
        std::int16_t os2;
    };
    // The hook goes when Windows answers with a major version of 3 or 4, or when the DOS version
    // is 20. The answers 0x00, 0x80 and 0x01 do not count as enhanced mode, so there the hook has
    // to stay.
    static const CASE cases[] = {
        {"plain DOS", 0x00, 6, false, 0},
        {"Windows in standard mode", 0x80, 6, false, 0},
        {"AL 1", 0x01, 6, false, 0},
        {"Windows 3.1 enhanced mode", 0x03, 6, true, 0},
        {"Windows 4 enhanced mode", 0x04, 7, true, 0},
        {"OS/2 2.0", 0x00, 20, true, 1},
    };
    platform::DOSSETPROTVEC(0x2F, SURROUNDINGS::Multiplex, nullptr);
    platform::DOSSETPROTVEC(0x21, SURROUNDINGS::Dos, nullptr);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetHardwareLayer();
        SURROUNDINGS::windowsAnswer = c.windows;
        SURROUNDINGS::trueDosVersion = c.version;
        // The hook and both answers must be in place before the installation, which is when the
        // layer decides about the vector.
        platform::DOSSETPROTVEC(0x33, MouseHook, nullptr);
        ASSERT_EQ(InstallMouseDriver(), 1);
        EXPECT_EQ(underOS2, c.os2);
        platform::PROTECTED_ROUTINE vector = nullptr;
        platform::DOSGETPROTVEC(0x33, vector);
        // A null vector means that no protected-mode handler is left on the interrupt.
        EXPECT_EQ(vector, c.hookRemoved ? nullptr : MouseHook);
    }
    platform::DOSSETPROTVEC(0x33, nullptr, nullptr);
    platform::DOSSETPROTVEC(0x2F, nullptr, nullptr);
    platform::DOSSETPROTVEC(0x21, nullptr, nullptr);
}

// [SECTION] Keyboard

struct KEY
{
    // The hardware code has the scan code in its high byte and the BIOS character in its low byte.
    // The character is 16 bits wide because a lead and a trail byte can arrive as one key.
    std::uint16_t hardwareCode, shiftState, character;
};

KEY Read()
{
    KEY key{};
    ReadKey(key.hardwareCode, key.shiftState, key.character);
    return key;
}

// A keystroke as the host types it and the key the layer reads for it.
struct KEY_CASE
{
    std::uint16_t code, shift;
    KEY expected;
};

// Reads one key per case, each waiting as announced.
void ExpectKeys(const std::vector<KEY_CASE> &cases)
{
    std::uint16_t shift = 0;
    for (const KEY_CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyWaiting(shift), 1);
        const KEY key = Read();
        EXPECT_EQ(key.hardwareCode, c.expected.hardwareCode);
        EXPECT_EQ(key.shiftState, c.expected.shiftState);
        EXPECT_EQ(key.character, c.expected.character);
    }
}

TEST_F(Hardware, TheEnhancedKeyboardIsFound)
{
    EXPECT_EQ(InstallKeyboard(), DosLeadByteTable());
    // 16 is the distance from the standard int 16h functions 00h to 02h to the enhanced ones 10h
    // to 12h; 0 selects the standard ones.
    EXPECT_EQ(keyboardFunctionBase, 16);
}

TEST_F(Hardware, TheStoredKeyTestFindsTheEnhancedKeyboardWhenTheFlagsLookAbsent)
{
    machine.host.Shift(0x00FF); // every shift flag on: AX=12FFh comes back with AL FFh
    // This key is still waiting when InstallKeyboard() stores its own test key, so the test key is
    // not the first one in the buffer.
    machine.host.Key(0x1E61);
    std::uint16_t shift = 0;
    KeyWaiting(shift); // takes the shift state
    InstallKeyboard();
    EXPECT_EQ(keyboardFunctionBase, 16);
}

// A keyboard BIOS with the standard functions only: it does not know function 12h and
// cannot store a key, or stores one that the enhanced read never gives back.
struct STANDARD_KEYBOARD
{
    static inline bool storeWorks = false;

    static void Handler(platform::REGISTERS &registers)
    {
        switch (registers.AH())
        {
        case 0x00:
        case 0x01:
        case 0x02:
            platform::DosRealIntr(0x16, registers);
            return;
        case 0x05:
            // AL is 0 when the key was stored and 1 when it was not.
            registers.SetAL(storeWorks ? 0 : 1);
            return;
        case 0x10:
            registers.ax = 0x1C0D; // not the stored key
            return;
        default:
            return; // unknown: registers as they came
        }
    }
};

TEST_F(Hardware, WithoutEnhancedFunctionsTheStandardOnesAreUsed)
{
    using namespace platform;
    // The second case types F12 but expects the 'a' queued behind it, because the standard
    // functions never return F12.
    const std::vector<KEY_CASE> keys = {
        {0x48E0, 0, {0x4800, 0, 0x00}},                                   // grey Up as the keypad's
        {0x8600, 0, {0x1E61, 0, 0x61}},                                   // F12 does not exist: the next key
        {0x1040, SHIFT_ALT | SHIFT_RIGHT_ALT_DOWN, {0x1040, 0x08, 0x40}}, // AltGr cannot be told
    };
    // Both rounds must end at the standard functions by different ways: first the key cannot be
    // stored, then it is stored but another one is read back.
    for (const bool storeWorks : {false, true})
    {
        SCOPED_TRACE(storeWorks);
        ResetHardwareLayer();
        STANDARD_KEYBOARD::storeWorks = storeWorks;
        DOSSETPROTVEC(0x16, STANDARD_KEYBOARD::Handler, nullptr);
        InstallKeyboard();
        EXPECT_EQ(keyboardFunctionBase, 0);
        machine.host.Key(keys[0].code, keys[0].shift).Key(keys[1].code, keys[1].shift).Key(0x1E61);
        machine.host.Key(keys[2].code, keys[2].shift);
        ExpectKeys(keys);
        std::uint16_t shift = 0;
        EXPECT_EQ(KeyWaiting(shift), 0);
        // InstallKeyboard() also takes the break vectors. They are given back before the next
        // round resets the layer and installs again, so that it finds the original ones.
        RestoreBreakVectors();
        DOSSETPROTVEC(0x16, nullptr, nullptr);
    }
}

TEST_F(Hardware, KeysWithTheirShiftStates)
{
    InstallKeyboard();
    using namespace platform;
    // Alt is dropped only with AltGr, where the key has already produced a character ('@', 0x40).
    // Num Lock is kept here as 0x20, unlike in the mouse's raw code.
    const std::vector<KEY_CASE> cases = {
        {0x48E0, 0, {0x48E0, 0, 0xE0}},                                   // grey Up
        {0x4800, SHIFT_NUM_LOCK, {0x4800, 0x20, 0x00}},                   // keypad Up
        {0x0F00, SHIFT_LEFT | SHIFT_CTRL, {0x0F00, 0x06, 0x00}},          // Ctrl+Shift+Tab
        {0x2100, SHIFT_ALT | SHIFT_LEFT_ALT_DOWN, {0x2100, 0x08, 0x00}},  // Alt+F keeps Alt
        {0x1040, SHIFT_ALT | SHIFT_RIGHT_ALT_DOWN, {0x1040, 0x00, 0x40}}, // AltGr+Q types '@'
        {0x2E03, SHIFT_CTRL, {0x2E03, 0x04, 0x03}},                       // Ctrl-C
        {0x8600, 0, {0x8600, 0, 0}},                                      // F12
    };
    for (const KEY_CASE &c : cases)
        machine.host.Key(c.code, c.shift);
    ExpectKeys(cases);
    // Starts at a value that cannot be right, to show that the shift state is written even when no
    // key waits.
    std::uint16_t shift = 0xFFFF;
    EXPECT_EQ(KeyWaiting(shift), 0);
    EXPECT_EQ(shift, 0);
}

TEST_F(Hardware, KeyWaitingGivesTheShiftFlagsWhenNoKeyIs)
{
    InstallKeyboard();
    // Two shift changes are queued and each KeyWaiting() call below shows one. The separate flag
    // for the left Alt key is not passed on.
    machine.host.Shift(platform::SHIFT_ALT | platform::SHIFT_LEFT_ALT_DOWN).Shift(0);
    std::uint16_t shift = 0;
    EXPECT_EQ(KeyWaiting(shift), 0);
    EXPECT_EQ(shift, platform::SHIFT_ALT);
    EXPECT_EQ(KeyWaiting(shift), 0);
    EXPECT_EQ(shift, 0);
}

TEST_F(Hardware, ALeadAndTrailByteAreOneKeyUnderCodePage932)
{
    // Comes before the keyboard is installed, so that the lead-byte table the layer fetches is
    // that of code page 932.
    ASSERT_TRUE(platform::SetDosCodePage(932));
    InstallKeyboard();
    // The scan code decides: 0x88 and 0x9F come with scan code 0 and join to 0x889F under the
    // hardware code 0xFFFF. 0x81 is a lead byte value too, but its scan code 0x30 makes it a key
    // of its own.
    machine.host.Key(0x0088).Key(0x009F).Key(0x1E61).Key(0x3081); // the last: lead byte value, scan code set
    KEY key = Read();
    EXPECT_EQ(key.hardwareCode, 0xFFFF);
    EXPECT_EQ(key.character, 0x889F);
    EXPECT_EQ(Read().hardwareCode, 0x1E61);
    key = Read();
    EXPECT_EQ(key.hardwareCode, 0x3081); // not from the BIOS's double-byte input
    EXPECT_EQ(key.character, 0x81);
}

TEST_F(Hardware, TheIdleWaitPassesTimeOnlyUntilInputComes)
{
    InstallKeyboard();
    machine.host.Advance(300).Key(0x1C0D);
    // The exact times hold because the clock moves with the host's script: 100 for the first wait,
    // 200 of the possible 1000 for the second, and nothing for the third, since waiting does not
    // take the key.
    const std::uint64_t start = platform::Clock().MonotonicMilliseconds();
    std::uint16_t shift = 0;
    EXPECT_EQ(KeyWaiting(shift), 0);
    WaitForInput(100); // nothing yet: the full timeout passes
    EXPECT_EQ(platform::Clock().MonotonicMilliseconds() - start, 100u);
    WaitForInput(1000); // the key comes after the rest of the 300
    EXPECT_EQ(platform::Clock().MonotonicMilliseconds() - start, 300u);
    EXPECT_EQ(KeyWaiting(shift), 1);
    WaitForInput(1000); // input is waiting: no time passes
    EXPECT_EQ(platform::Clock().MonotonicMilliseconds() - start, 300u);
    EXPECT_EQ(Read().hardwareCode, 0x1C0D);
}

// [SECTION] Break keys

EVENT_TYPE breakType = ACT_QUIT;

TEST_F(Hardware, BreakKeysAreIgnoredWhileTheyHaveAnEventType)
{
    breakType = ACT_QUIT;
    breakEventTypeSource = &breakType;
    InstallKeyboard();
    machine.host.Break().Key(platform::KEYSTROKE_CTRL_C, platform::SHIFT_CTRL);
    std::uint16_t shift = 0;
    EXPECT_EQ(KeyWaiting(shift), 1);
    EXPECT_FALSE(BreakRequested());
    EXPECT_EQ(Read().hardwareCode, 0x0000); // both arrive as keys
    EXPECT_EQ(Read().hardwareCode, 0x2E03);
}

TEST_F(Hardware, ABreakWithoutEventTypeEndsTheProgramInOrder)
{
    struct CASE
    {
        const char *what;
        bool ctrlBreak;
    };
    static const CASE cases[] = {{"Ctrl-Break or SIGINT", true}, {"Ctrl-C", false}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetHardwareLayer();
        // An event type of 0 means that nothing handles the break keys, so a break has to end the
        // program.
        breakType = 0;
        breakEventTypeSource = &breakType;
        std::int16_t mode = -1, lines = 0, columns = 0;
        SetupTextScreen(mode, lines, columns);
        ASSERT_EQ(InstallMouseDriver(), 1);
        fed.clear();
        consumePerCall = 0;
        mouseFeeder = RecordingFeeder;
        InstallKeyboard();
        if (c.ctrlBreak)
            machine.host.Break();
        else
            machine.host.Key(platform::KEYSTROKE_CTRL_C, platform::SHIFT_CTRL);

        std::uint16_t shift = 0;
        // The break is delivered during this poll, as other queued input is.
        KeyWaiting(shift);
        // The handler only noted the break: the program still runs on its screen, with
        // its mouse handler and its vectors.
        ASSERT_TRUE(BreakRequested());
        EXPECT_FALSE(machine.host.Blink());
        platform::PROTECTED_ROUTINE vector = nullptr;
        // Ctrl-Break comes in through int 1Bh and Ctrl-C through int 23h, so the handler to look
        // for depends on the case.
        platform::DOSGETPROTVEC(c.ctrlBreak ? 0x1B : 0x23, vector);
        EXPECT_EQ(vector, c.ctrlBreak ? CtrlBreakHandler : CtrlCHandler);
        // The mouse reports after the break's key, once that is read.
        while (KeyWaiting(shift))
            Read();
        machine.host.Mouse(0, 8, 0);
        KeyWaiting(shift);
        EXPECT_EQ(fed.size(), 1u);

        // The program's shut-down, in order.
        RestoreBreakVectors();
        ResetMouseDriver();
        RestoreTextScreen();
        platform::REAL_POINTER real = 0;
        for (std::uint8_t number : {0x1B, 0x23})
        {
            platform::DOSGETPROTVEC(number, vector);
            platform::DOSGETREALVEC(number, real);
            EXPECT_EQ(vector, nullptr);
            EXPECT_EQ(real, platform::VIRTUAL_PC::BuiltInAddress(number));
        }
        EXPECT_TRUE(machine.host.Blink());
        EXPECT_TRUE(machine.host.Cursor().visible);
        // The count must stay at 1: the handler is gone, though the mouse still moves.
        machine.host.Mouse(0, 8, 0);
        KeyWaiting(shift);
        EXPECT_EQ(fed.size(), 1u);
        while (KeyWaiting(shift))
            Read();
    }
}

TEST_F(Hardware, RestoringPutsBackTheVectorsFoundAtTheFirstInstall)
{
    // Installing twice must not save the handlers themselves as the vectors to put back.
    for (int installs : {0, 1, 2})
    {
        SCOPED_TRACE(installs);
        ResetHardwareLayer();
        for (int i = 0; i < installs; ++i)
            InstallKeyboard();
        RestoreBreakVectors();
        for (std::uint8_t number : {0x1B, 0x23})
        {
            // Starts with a handler's address, so that a query that fails to fill it in cannot
            // pass for a null vector.
            platform::PROTECTED_ROUTINE vector = CtrlCHandler;
            platform::REAL_POINTER real = 0;
            platform::DOSGETPROTVEC(number, vector);
            platform::DOSGETREALVEC(number, real);
            EXPECT_EQ(vector, nullptr);
            EXPECT_EQ(real, platform::VIRTUAL_PC::BuiltInAddress(number));
        }
    }
}

} // namespace
