/*
 * Drives the emulated video BIOS through interrupt 10h and compares three views of the result: the
 * returned registers, the BIOS data area, and what the headless host was told about cells, cursor
 * and blinking. A HEADLESS_MACHINE is built before the first call, because Call, Pc and
 * CurrentDisplay take no machine and work on shared state. Bytes stored straight into text memory
 * reach the host only when a BIOS call reports them, so the order of write, call and check
 * matters. Graphics modes depend on a globally registered extension, which has to be taken away
 * again.
 */
#include "platform/bios/bios.hpp"
#include "platform/bios/video.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using platform::BIOS_DATA_SEGMENT;
using platform::Pc;

TEST(Video, PowerOnIsColourTextModeThreeAtTheHostSize)
{
    HEADLESS_MACHINE machine(100, 30);
    // Function 0Fh answers with the mode in AL and the number of columns in AH.
    platform::REGISTERS r = Call(0x10, 0x0F00);
    EXPECT_EQ(r.AL(), 3);
    EXPECT_EQ(r.AH(), 100);
    EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_ROWS_MINUS_ONE), 29);
    EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_CRTC_PORT), 0x3D4);
    EXPECT_EQ(machine.host.Columns(), 100);
    EXPECT_EQ(machine.host.Lines(), 30);
    EXPECT_EQ(machine.host.Row(0), std::string(100, ' '));
    EXPECT_EQ(machine.host.Attribute(99, 29), 0x07);
}

TEST(Video, TextModesSetTheirSizeBufferAndCursor)
{
    struct CASE
    {
        std::uint8_t mode;
        int columns, lines;
        std::uint16_t segment, crtc, shape;
        bool monochrome;
    };
    static const CASE cases[] = {
        {0, 40, 25, 0xB800, 0x3D4, 0x0607, true}, {1, 40, 25, 0xB800, 0x3D4, 0x0607, false},
        {2, 80, 25, 0xB800, 0x3D4, 0x0607, true}, {3, 80, 25, 0xB800, 0x3D4, 0x0607, false},
        {7, 80, 25, 0xB000, 0x3B4, 0x0B0C, true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.mode);
        HEADLESS_MACHINE machine;
        // The mode is one byte, so AH is 0 and this is function 00h, set mode.
        Call(0x10, c.mode);
        const platform::DISPLAY_VIEW view = platform::CurrentDisplay();
        EXPECT_EQ(view.mode, c.mode);
        EXPECT_EQ(view.columns, c.columns);
        EXPECT_EQ(view.lines, c.lines);
        EXPECT_EQ(view.monochrome, c.monochrome);
        // Compares addresses, not contents: the view must point into the emulated memory itself.
        EXPECT_EQ(view.cells, Pc().Address(c.segment, 0));
        EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_CRTC_PORT), c.crtc);
        EXPECT_EQ(Call(0x10, 0x0300).cx, c.shape);
        EXPECT_EQ(machine.host.Mode(), c.mode);
        EXPECT_TRUE(Pc().Unexpected().empty());
    }
}

TEST(Video, AHostLargerThanTextMemoryGetsAsManyLinesAsFit)
{
    // The width stops at 255, the most that AH can return from function 0Fh. The 16384 cells of 32
    // KB then allow 16384 / 255 = 64 lines, which take 255 * 64 * 2 = 32640 bytes.
    HEADLESS_MACHINE machine(300, 200);
    const platform::DISPLAY_VIEW view = platform::CurrentDisplay();
    EXPECT_EQ(view.columns, 255);
    EXPECT_EQ(view.lines, 0x4000 / 255);
    EXPECT_LE(view.columns * view.lines * 2, 0x8000);
}

TEST(Video, TheUpdateCallReportsTheCellsTheProgramWrote)
{
    HEADLESS_MACHINE machine;
    std::uint8_t *memory = Pc().Address(0xB800, 0);
    const int at = (3 * 80 + 10) * 2;
    memory[at] = 'H';
    memory[at + 1] = 0x1E;
    memory[at + 2] = 'i';
    memory[at + 3] = 0x1E;
    // Written but not yet reported: the host still shows the blank.
    EXPECT_EQ(machine.host.Character(10, 3), ' ');

    platform::REGISTERS r;
    // Function FEh asks where to write. A system with a shadow buffer would change ES:DI; here the
    // program's own address has to come back.
    r.SetAH(0xFE);
    r.es = 0xB800;
    r.di = 0;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.es, 0xB800); // no shadow buffer here
    EXPECT_EQ(r.di, 0);

    r = platform::REGISTERS{};
    r.SetAH(0xFF);
    // Function FFh takes the first changed cell in ES:DI and the number of cells, not bytes, in
    // CX.
    r.es = 0xB800;
    r.di = static_cast<std::uint16_t>(at);
    r.cx = 2;
    platform::Interrupt(0x10, r);
    ASSERT_EQ(machine.host.CellChanges().size(), 1u);
    // The host is told a cell index: byte 500 becomes cell 250, followed by the count of 2.
    EXPECT_EQ(machine.host.CellChanges()[0], std::make_pair(3 * 80 + 10, 2));
    EXPECT_EQ(machine.host.Character(10, 3), 'H');
    EXPECT_EQ(machine.host.Character(11, 3), 'i');
    EXPECT_EQ(machine.host.Attribute(11, 3), 0x1E);

    // A stretch outside the page is not reported.
    r.es = 0xA000;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(machine.host.CellChanges().size(), 1u);
}

TEST(Video, ScrollingMovesAndClearsAWindow)
{
    HEADLESS_MACHINE machine;
    std::uint8_t *memory = Pc().Address(0xB800, 0);
    for (int line = 0; line < 5; ++line)
        memory[line * 160] = static_cast<std::uint8_t>('A' + line);
    Call(0x10, 0x0601, 0x1F00, 0x0000, 0x0404); // up one line, rows 0-4, columns 0-4
    EXPECT_EQ(machine.host.Character(0, 0), 'B');
    EXPECT_EQ(machine.host.Character(0, 3), 'E');
    EXPECT_EQ(machine.host.Character(0, 4), ' ');
    EXPECT_EQ(machine.host.Attribute(0, 4), 0x1F);
    Call(0x10, 0x0700, 0x7000, 0x0000, 0x184F); // AL 0 clears
    EXPECT_EQ(machine.host.Row(24), std::string(80, ' '));
    EXPECT_EQ(machine.host.Attribute(79, 24), 0x70);
}

TEST(Video, CursorShapeAndPositionReachTheHost)
{
    HEADLESS_MACHINE machine;
    Call(0x10, 0x0200, 0x0000, 0, 0x0C28); // line 12, column 40
    Call(0x10, 0x0100, 0, 0x2607);
    platform::CURSOR_VIEW cursor = machine.host.Cursor();
    EXPECT_EQ(cursor.line, 12);
    EXPECT_EQ(cursor.column, 40);
    EXPECT_FALSE(cursor.visible);
    Call(0x10, 0x0100, 0, 0x0007);
    cursor = machine.host.Cursor();
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.start, 0);
    EXPECT_EQ(cursor.end, 7);
    // Another page's cursor is kept but not shown.
    const std::size_t changes = machine.host.CursorChanges().size();
    // BH selects page 1 while page 0 is on display. The host must hear nothing, yet function 03h
    // for page 1 must return the new position.
    Call(0x10, 0x0200, 0x0100, 0, 0x0101);
    EXPECT_EQ(machine.host.CursorChanges().size(), changes);
    EXPECT_EQ(Call(0x10, 0x0300, 0x0100).dx, 0x0101);
}

TEST(Video, BlinkingGoesOffThroughTheBiosOrTheModeControlPort)
{
    HEADLESS_MACHINE machine;
    EXPECT_TRUE(machine.host.Blink());
    // BL 0 turns attribute bit 7 into a bright background; BL 1 turns it back into blinking.
    Call(0x10, 0x1003, 0x0000);
    EXPECT_FALSE(machine.host.Blink());
    Call(0x10, 0x1003, 0x0001);
    EXPECT_TRUE(machine.host.Blink());
    // Port 3D8h is the colour adapter's mode control register. 09h leaves 80 columns (bit 0) and
    // video output (bit 3) on.
    platform::PortOut(0x3D8, 0x09); // bit 5 clear
    EXPECT_FALSE(machine.host.Blink());
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Video, GraphicsModesNeedTheExtension)
{
    HEADLESS_MACHINE machine;
    Call(0x10, 0x0012);
    EXPECT_EQ(Call(0x10, 0x0F00).AL(), 3); // refused: the mode stays

    // Accepts mode 12h alone and claims only AX 1A00h, so the test can tell which requests the
    // BIOS passes on.
    struct EXTENSION : platform::VIDEO_EXTENSION
    {
        int modes = 0, calls = 0, textModes = 0;
        bool SetMode(std::uint8_t mode, bool) override
        {
            if (mode != 0x12) return false;
            ++modes;
            // The extension records the mode itself; function 0Fh reads 12h back below.
            Pc().SetByte(BIOS_DATA_SEGMENT, platform::BDA_VIDEO_MODE, mode);
            return true;
        }
        bool Interrupt(platform::REGISTERS &registers) override
        {
            ++calls;
            // True means the call was handled, which keeps 1A00h off the list of unexpected calls.
            return registers.ax == 0x1A00;
        }
        void TextModeSet() override { ++textModes; }
    } extension;
    platform::SetVideoExtension(&extension);
    Call(0x10, 0x0012);
    EXPECT_EQ(extension.modes, 1);
    EXPECT_EQ(Call(0x10, 0x0F00).AL(), 0x12);
    EXPECT_FALSE(platform::CurrentDisplay().textMode);
    Call(0x10, 0x1A00);
    // The list also covers the mode set refused at the start: a refusal is not counted as
    // unexpected.
    EXPECT_TRUE(Pc().Unexpected().empty());
    Call(0x10, 0x0003);
    EXPECT_EQ(extension.textModes, 1);
    EXPECT_TRUE(platform::CurrentDisplay().textMode);
    // The extension is a local object, so the pointer must be withdrawn before it goes out of
    // scope. The checks above are EXPECT, which never leave the test early, so this line is
    // reached.
    platform::SetVideoExtension(nullptr);
}

TEST(Video, FontInformationPointsIntoTheVideoRom)
{
    HEADLESS_MACHINE machine;
    // BH 6 selects the 8x16 font. ES:BP returns its address, CX the glyph height and DL the number
    // of lines minus one.
    platform::REGISTERS r = Call(0x10, 0x1130, 0x0600);
    EXPECT_EQ(r.es, platform::VIDEO_ROM_SEGMENT);
    EXPECT_GE(r.bp, platform::ROM_FONT_OFFSET);
    EXPECT_EQ(r.cx, 16);
    EXPECT_EQ(r.DL(), 24);
    // 55h AAh is the signature with which an adapter ROM begins.
    EXPECT_EQ(Pc().Byte(platform::VIDEO_ROM_SEGMENT, 0), 0x55);
    EXPECT_EQ(Pc().Byte(platform::VIDEO_ROM_SEGMENT, 1), 0xAA);
}

TEST(Video, TheRomFontsHoldTheGlyphsOfCodePage437)
{
    HEADLESS_MACHINE machine;
    struct CASE
    {
        std::uint8_t which;
        int height;
        int first; // the code of the font's first glyph
    };
    // Selector 4 points at the upper half of the 8x8 font, so code B3h (179) is glyph 51 there and
    // starts at byte 51 * 8 = 408.
    static const CASE cases[] = {{2, 14, 0}, {3, 8, 0}, {4, 8, 128}, {6, 16, 0}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(int(c.which));
        const platform::REGISTERS r = Call(0x10, 0x1130, static_cast<std::uint16_t>(c.which << 8));
        // 128 glyphs are all that an 8x8 half holds. From the taller fonts this loop reads only
        // codes below 128; their B3h is checked at the end.
        const std::uint8_t *font = Pc().Address(r.es, r.bp, 128u * c.height);
        auto glyph = [&](int code) { return font + (code - c.first) * c.height; };
        // Counts the lit pixels of a glyph; a row is one byte, eight pixels wide.
        auto bits = [&](int code)
        {
            int count = 0;
            for (int row = 0; row < c.height; ++row)
                count += __builtin_popcount(glyph(code)[row]);
            return count;
        };
        if (c.first == 0)
        {
            EXPECT_EQ(bits(' '), 0);
            EXPECT_GT(bits('A'), 8);
            EXPECT_GT(bits(0x01), 8); // the smiling face of code page 437
            // O and Q look alike but must differ, which a font with one shape for all letters
            // would fail.
            EXPECT_NE(std::vector<std::uint8_t>(glyph('O'), glyph('O') + c.height),
                      std::vector<std::uint8_t>(glyph('Q'), glyph('Q') + c.height));
        }
        else
        {
            // A vertical line runs through every row of the cell, so lines meet.
            for (int row = 0; row < c.height; ++row)
                EXPECT_NE(glyph(0xB3)[row], 0) << "row " << row;
            EXPECT_EQ(bits(0xDB), 8 * c.height); // the full block
        }
    }
    // The system ROM's copy of the 8x8 font's first half, where the graphics library
    // finds it.
    const platform::REGISTERS eight = Call(0x10, 0x1130, 0x0300);
    // 128 glyphs of 8 bytes make the 1024 bytes compared.
    EXPECT_EQ(std::vector<std::uint8_t>(Pc().Address(0xFFA6, 0x000E), Pc().Address(0xFFA6, 0x000E) + 1024),
              std::vector<std::uint8_t>(Pc().Address(eight.es, eight.bp), Pc().Address(eight.es, eight.bp) + 1024));
    // The selector is already in the high byte here. Glyph B3h starts at 179 * 14 = 2506 in the
    // first font and at 179 * 16 = 2864 in the second.
    for (int which : {0x0200, 0x0600})
    {
        const platform::REGISTERS r = Call(0x10, 0x1130, static_cast<std::uint16_t>(which));
        const int height = which == 0x0200 ? 14 : 16;
        for (int row = 0; row < height; ++row)
            EXPECT_NE(Pc().Byte(r.es, static_cast<std::uint16_t>(r.bp + 0xB3 * height + row)), 0);
    }
}

} // namespace
