/*
 * Calls the video interrupt 10h on a machine with a VGA and compares the results with the
 * adapter's state seen from other sides: ports, BIOS data, the display view and the frame the host
 * was told of. VgaTest supplies the machine; VgaAbsent builds one without a graphics adapter and
 * expects such calls to be declined. Blocks passed in ES come from DOSALLOCREALSEG, because the
 * BIOS takes a real-mode segment there. The standard and VESA functions share one current mode, so
 * tests also check that a refused mode leaves it unchanged.
 */
#include "platform/bios/bios.hpp"
#include "platform/bios/video.hpp"
#include "tests/platform/vga/vga_machine.hpp"

#include <vector>

namespace
{

using platform::BIOS_DATA_SEGMENT;
using platform::Pc;
using platform::REGISTERS;

// [SECTION] Modes

TEST_F(VgaTest, GraphicsModesSetTheirGeometryAndTheBiosData)
{
    struct CASE
    {
        std::uint8_t mode;
        int width, height, columns, lines, characterHeight;
        std::uint16_t crtc;
    };
    // In these rows columns are width / 8 and lines are height / characterHeight, such as 350 / 14
    // = 25 for mode 0x10. Mode 0x0F is monochrome, hence its CRT controller at 0x3B4.
    static const CASE cases[] = {
        {0x04, 320, 200, 40, 25, 8, 0x3D4},  {0x06, 640, 200, 80, 25, 8, 0x3D4},
        {0x0D, 320, 200, 40, 25, 8, 0x3D4},  {0x0E, 640, 200, 80, 25, 8, 0x3D4},
        {0x0F, 640, 350, 80, 25, 14, 0x3B4}, {0x10, 640, 350, 80, 25, 14, 0x3D4},
        {0x11, 640, 480, 80, 30, 16, 0x3D4}, {0x12, 640, 480, 80, 30, 16, 0x3D4},
        {0x13, 320, 200, 40, 25, 8, 0x3D4},  {0x40, 640, 400, 80, 25, 16, 0x3D4},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
        machine.host.ClearChanges();
        SetMode(c.mode);
        const REGISTERS r = Call(0x10, 0x0F00);
        EXPECT_EQ(r.AL(), c.mode);
        EXPECT_EQ(r.AH(), c.columns);
        // The BIOS stores the last row's number: mode 0x12 has 30 lines and holds 29.
        EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, platform::BDA_ROWS_MINUS_ONE), c.lines - 1);
        EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_CHARACTER_HEIGHT), c.characterHeight);
        EXPECT_EQ(Pc().Word(BIOS_DATA_SEGMENT, platform::BDA_CRTC_PORT), c.crtc);
        const platform::DISPLAY_VIEW view = platform::CurrentDisplay();
        EXPECT_FALSE(view.textMode);
        EXPECT_EQ(view.width, c.width);
        EXPECT_EQ(view.height, c.height);
        EXPECT_EQ(view.cells, nullptr);
        EXPECT_EQ(machine.host.ModeChanges(), 1);
        EXPECT_EQ(machine.host.Mode(), c.mode);
        EXPECT_EQ(machine.host.FrameWidth(), c.width);
        EXPECT_EQ(machine.host.FrameHeight(), c.height);
        EXPECT_EQ(Call(0x10, 0x1130, 0x0600).cx, c.characterHeight);
    }
    SetMode(0x03);
    EXPECT_TRUE(platform::CurrentDisplay().textMode);
    EXPECT_EQ(platform::VgaMode(), -1);
    EXPECT_EQ(machine.host.FrameWidth(), 0);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST_F(VgaTest, AModeNoBiosHasIsRefused)
{
    SetMode(0x12);
    SetMode(0x32); // the 256-colour class's number, which no standard BIOS defines
    // A refused mode leaves the earlier one in force rather than falling back to text.
    EXPECT_EQ(Call(0x10, 0x0F00).AL(), 0x12);
    EXPECT_EQ(platform::VgaMode(), 0x12);
}

TEST_F(VgaTest, AModeSetClearsVideoMemoryUnlessBitSevenAsksToKeepIt)
{
    SetMode(0x12);
    platform::WriteMemory(window, 0xFF);
    // This is 0x92: bit 7 is a request to the BIOS, not a part of the mode number.
    SetMode(0x80 | 0x12);
    EXPECT_EQ(platform::VgaPlaneByte(0, 0), 0xFF);
    SetMode(0x12);
    EXPECT_EQ(platform::VgaPlaneByte(0, 0), 0x00);
    // The CGA modes keep their pixels at B800h.
    SetMode(0x06);
    Pc().SetByte(0xB800, 0x10, 0xAA);
    SetMode(0x86);
    EXPECT_EQ(Pc().Byte(0xB800, 0x10), 0xAA);
    SetMode(0x06);
    EXPECT_EQ(Pc().Byte(0xB800, 0x10), 0x00);
}

TEST_F(VgaTest, TheModeProgramsTheRegistersTheRasterRoutinesRelyOn)
{
    struct CASE
    {
        std::uint8_t mode;
        std::uint8_t mapMask, memoryMode, graphicsMode, graphicsMisc, bitMask, attributeMode;
    };
    // Mode 0x13 differs from 0x12 by chaining the four planes (memory mode bit 3) and by
    // 256-colour shifting (graphics mode bit 6). Text mode 0x03 opens only planes 0 and 1, for
    // characters and attributes.
    static const CASE cases[] = {
        {0x12, 0x0F, 0x06, 0x00, 0x05, 0xFF, 0x01},
        {0x13, 0x0F, 0x0E, 0x40, 0x05, 0xFF, 0x41},
        {0x03, 0x03, 0x02, 0x10, 0x0E, 0xFF, 0x0C},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << int(c.mode));
        SetMode(c.mode);
        EXPECT_EQ(ReadIndexed(0x3C4, 2), c.mapMask);
        EXPECT_EQ(ReadIndexed(0x3C4, 4), c.memoryMode);
        EXPECT_EQ(ReadIndexed(0x3CE, 5), c.graphicsMode);
        EXPECT_EQ(ReadIndexed(0x3CE, 6), c.graphicsMisc);
        EXPECT_EQ(ReadIndexed(0x3CE, 8), c.bitMask);
        // The attribute register is read through the BIOS, register 0x10 in BL, which avoids
        // handling the port's index and data flip-flop here.
        EXPECT_EQ(Call(0x10, 0x1007, 0x0010).BH(), c.attributeMode);
    }
}

// [SECTION] Display combination and EGA information

TEST_F(VgaTest, TheAdapterIsAnAnalogColourVga)
{
    REGISTERS r = Call(0x10, 0x1A00);
    // AL echoing 0x1A tells a program that the function exists; only then do BL and BH mean the
    // active and the second display.
    EXPECT_EQ(r.AL(), 0x1A);
    EXPECT_EQ(r.BL(), 0x08);
    EXPECT_EQ(r.BH(), 0x00);
    r = Call(0x10, 0x1200, 0x0010);
    EXPECT_EQ(r.BH(), 0);
    EXPECT_EQ(r.BL(), 3);
    EXPECT_EQ(r.CL(), 9);
    EXPECT_EQ(Pc().Byte(BIOS_DATA_SEGMENT, 0x87) & 0x08, 0); // the adapter is active
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(VgaAbsent, APcWithoutAGraphicsAdapterSaysSoAndStaysInText)
{
    HEADLESS_MACHINE machine; // the host has no graphics adapter
    EXPECT_FALSE(platform::VgaPresent());
    REGISTERS r = Call(0x10, 0x1A00);
    EXPECT_EQ(r.AL(), 0x1A);
    EXPECT_EQ(r.BL(), 0x00); // no display
    // BL comes back as it was sent, which is how a program learns that nobody answered; the VESA
    // call below leaves AX unchanged for the same reason.
    EXPECT_EQ(Call(0x10, 0x1200, 0x0010).BL(), 0x10); // no EGA
    EXPECT_EQ(Call(0x10, 0x4F00).ax, 0x4F00);           // no VESA BIOS
    for (std::uint8_t mode : {0x06, 0x0D, 0x10, 0x12, 0x13})
    {
        SetMode(mode);
        EXPECT_EQ(Call(0x10, 0x0F00).AL(), 3) << int(mode);
    }
    EXPECT_TRUE(platform::CurrentDisplay().textMode);
    EXPECT_EQ(machine.host.FrameWidth(), 0);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

// [SECTION] The palette functions

TEST_F(VgaTest, PaletteRegistersAndDacEntriesAreSetAndReadByTheBios)
{
    std::uint16_t segment = 0;
    std::uint8_t *buffer = nullptr;
    ASSERT_EQ(platform::DOSALLOCREALSEG(64, segment, buffer), 0);

    // All 16 palette registers and the overscan.
    for (int i = 0; i < 17; ++i)
        buffer[i] = static_cast<std::uint8_t>(0x30 + i);
    REGISTERS set;
    set.ax = 0x1002;
    set.es = segment;
    platform::Interrupt(0x10, set);
    EXPECT_EQ(Call(0x10, 0x1007, 0x0005).BH(), 0x35);
    EXPECT_EQ(Call(0x10, 0x1008).BH(), 0x40);
    // BL names the register and BH its value. Entry 5 now differs from the block above, so the
    // read-back shows that single and block writes reach the same registers.
    Call(0x10, 0x1000, 0x3F05);
    std::fill(buffer, buffer + 17, 0);
    REGISTERS get;
    get.ax = 0x1009;
    get.es = segment;
    platform::Interrupt(0x10, get);
    EXPECT_EQ(buffer[0], 0x30);
    EXPECT_EQ(buffer[5], 0x3F);
    EXPECT_EQ(buffer[16], 0x40);

    // One DAC entry, a block, and the block read back.
    Call(0x10, 0x1010, 200, 0x2A15, 0x3F00);
    REGISTERS one = Call(0x10, 0x1015, 200);
    EXPECT_EQ(one.DH(), 0x3F);
    EXPECT_EQ(one.CH(), 0x2A);
    EXPECT_EQ(one.CL(), 0x15);
    const std::uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    std::copy(block, block + 6, buffer);
    REGISTERS write;
    write.ax = 0x1012;
    // Entry 255 takes 1, 2, 3 and entry 0 takes 4, 5, 6, hence blue 3 and red 4 below.
    write.bx = 255; // the block wraps to entry 0
    write.cx = 2;
    write.es = segment;
    platform::Interrupt(0x10, write);
    EXPECT_EQ(platform::VgaDacEntry(255).blue, 3);
    EXPECT_EQ(platform::VgaDacEntry(0).red, 4);
    std::fill(buffer, buffer + 6, 0);
    REGISTERS read;
    read.ax = 0x1017;
    read.bx = 255;
    read.cx = 2;
    read.pointer = buffer; // a protected-mode pointer works as well
    platform::Interrupt(0x10, read);
    EXPECT_TRUE(std::equal(block, block + 6, buffer));

    // Grey summing: 30% red, 59% green, 11% blue.
    Call(0x10, 0x1010, 7, 0x0000, 0x3F00);
    Call(0x10, 0x101B, 7, 1);
    EXPECT_EQ(Call(0x10, 0x1015, 7).DH(), 19);
    EXPECT_EQ(Call(0x10, 0x1015, 7).CL(), 19);

    // Colour pages.
    Call(0x10, 0x1013, 0x0100); // 16 pages of 16
    Call(0x10, 0x1013, 0x0301); // page 3
    const REGISTERS page = Call(0x10, 0x101A);
    EXPECT_EQ(page.BL(), 1);
    EXPECT_EQ(page.BH(), 3);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

// [SECTION] The VESA BIOS

TEST_F(VgaTest, TheVesaInformationListsTheEightModes)
{
    std::uint16_t segment = 0;
    std::uint8_t *block = nullptr;
    ASSERT_EQ(platform::DOSALLOCREALSEG(256, segment, block), 0);
    REGISTERS r;
    r.ax = 0x4F00;
    r.es = segment;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(block), 4), "VESA");
    EXPECT_EQ(block[4] | block[5] << 8, 0x0102);
    EXPECT_EQ(block[18] | block[19] << 8, 32); // 2 MiB in 64 KiB units
    std::uint8_t *list = nullptr;
    // The list's address is a real-mode offset and segment at bytes 14 and 16, so it must be
    // translated before it can be read.
    ASSERT_EQ(platform::DOSREALTOPROT(platform::MakeRealPointer(static_cast<std::uint16_t>(block[16] | block[17] << 8),
                                                                static_cast<std::uint16_t>(block[14] | block[15] << 8)),
                                      list),
              0);
    std::vector<int> modes;
    // 0xFFFF ends the list; the cap of 50 stops the loop if the end mark is absent.
    for (int i = 0; i < 50 && (list[2 * i] | list[2 * i + 1] << 8) != 0xFFFF; ++i)
        modes.push_back(list[2 * i] | list[2 * i + 1] << 8);
    EXPECT_EQ(modes, (std::vector<int>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}));
}

TEST_F(VgaTest, TheModeInformationDescribesEachModeAndItsWindow)
{
    struct CASE
    {
        std::uint16_t mode;
        int width, height, bytesPerLine, planes, bits, model;
    };
    // A packed 8-bit mode takes one byte per pixel, 800 for 0x103; a four-plane mode takes one bit
    // per pixel in each plane, 800 / 8 = 100 for 0x102.
    static const CASE cases[] = {
        {0x100, 640, 400, 640, 1, 8, 4},   {0x101, 640, 480, 640, 1, 8, 4},   {0x102, 800, 600, 100, 4, 4, 3},
        {0x103, 800, 600, 800, 1, 8, 4},   {0x104, 1024, 768, 128, 4, 4, 3},  {0x105, 1024, 768, 1024, 1, 8, 4},
        {0x106, 1280, 1024, 160, 4, 4, 3}, {0x107, 1280, 1024, 1280, 1, 8, 4},
    };
    std::uint16_t segment = 0;
    std::uint8_t *block = nullptr;
    ASSERT_EQ(platform::DOSALLOCREALSEG(256, segment, block), 0);
    auto word = [&](int at) { return block[at] | block[at + 1] << 8; };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode);
        REGISTERS r;
        r.ax = 0x4F01;
        r.cx = c.mode;
        r.es = segment;
        platform::Interrupt(0x10, r);
        EXPECT_EQ(r.ax, 0x004F);
        EXPECT_EQ(word(0) & 0x19, 0x19); // supported, colour, graphics
        EXPECT_EQ(block[2] & 0x07, 0x07);
        EXPECT_EQ(word(4), 64);
        EXPECT_EQ(word(8), 0xA000);
        EXPECT_EQ(word(12), platform::VESA_WINDOW_FUNCTION_OFFSET);
        EXPECT_EQ(word(14), platform::VIDEO_ROM_SEGMENT);
        EXPECT_EQ(word(16), c.bytesPerLine);
        EXPECT_EQ(word(18), c.width);
        EXPECT_EQ(word(20), c.height);
        EXPECT_EQ(block[24], c.planes);
        EXPECT_EQ(block[25], c.bits);
        EXPECT_EQ(block[27], c.model);
    }
    REGISTERS none;
    none.ax = 0x4F01;
    // One past the last mode offered. AL 0x4F says the function exists, AH 1 that it failed.
    none.cx = 0x108;
    none.es = segment;
    platform::Interrupt(0x10, none);
    EXPECT_EQ(none.ax, 0x014F);
}

TEST_F(VgaTest, TheModeInformationStaysInsideASmallerBlock)
{
    // An 18-byte block has two paragraphs; the block after it must stay untouched.
    std::uint16_t small = 0, next = 0;
    std::uint8_t *smallBlock = nullptr, *nextBlock = nullptr;
    ASSERT_EQ(platform::DOSALLOCREALSEG(18, small, smallBlock), 0);
    ASSERT_EQ(platform::DOSALLOCREALSEG(256, next, nextBlock), 0);
    // The check relies on this: only with the blocks adjacent, 32 bytes apart, would an overrun
    // land in nextBlock.
    ASSERT_EQ(next, small + 2);
    // A pattern other than 0 also catches an overrun that writes zeros.
    std::fill(nextBlock, nextBlock + 256, 0xAA);
    REGISTERS r;
    r.ax = 0x4F01;
    r.cx = 0x104;
    r.es = small;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(smallBlock[12] | smallBlock[13] << 8, platform::VESA_WINDOW_FUNCTION_OFFSET);
    // Bytes 16 and 17 are the last of the 18 asked for, so the fields that fit are still filled
    // in: 1024 / 8 = 128.
    EXPECT_EQ(smallBlock[16] | smallBlock[17] << 8, 128);
    EXPECT_TRUE(std::all_of(nextBlock, nextBlock + 256, [](std::uint8_t b) { return b == 0xAA; }));
}

TEST_F(VgaTest, VesaModesAreSetReportedAndLeftForText)
{
    machine.host.ClearChanges();
    EXPECT_EQ(Call(0x10, 0x4F02, 0x0104).ax, 0x004F);
    EXPECT_EQ(Call(0x10, 0x4F03).bx, 0x0104);
    EXPECT_EQ(platform::VgaMode(), 0x104);
    EXPECT_EQ(machine.host.ModeChanges(), 1);
    EXPECT_EQ(machine.host.FrameWidth(), 1024);
    EXPECT_EQ(machine.host.FrameHeight(), 768);
    const platform::DISPLAY_VIEW view = platform::CurrentDisplay();
    EXPECT_FALSE(view.textMode);
    // Counted in characters 8 pixels wide: 1024 / 8 = 128.
    EXPECT_EQ(view.columns, 128);
    // The SVGA 16-colour modes select DAC entry i with palette register i.
    EXPECT_EQ(Call(0x10, 0x1007, 0x000E).BH(), 0x0E);

    EXPECT_EQ(Call(0x10, 0x4F02, 0x0108).ax, 0x014F); // no such mode
    // Mode 0x101 exists; bit 14 (0x4000) asks for it with a linear frame buffer, and that alone is
    // refused.
    EXPECT_EQ(Call(0x10, 0x4F02, 0x4101).ax, 0x014F); // no linear frame buffer
    EXPECT_EQ(platform::VgaMode(), 0x104);
    EXPECT_EQ(Call(0x10, 0x4F02, 0x0012).ax, 0x004F); // a standard mode
    EXPECT_EQ(Call(0x10, 0x0F00).AL(), 0x12);
    SetMode(0x03);
    EXPECT_TRUE(platform::CurrentDisplay().textMode);
    // The mode was left through the plain BIOS call, and the VESA query still reports the new one.
    EXPECT_EQ(Call(0x10, 0x4F03).bx, 0x0003);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

} // namespace
