/*
 * Checks how bytes written through the window at A000h land in the adapter's four planes, and what
 * reads give back. VgaMemoryTest prepares known latches in mode 12h for the write and read mode
 * tables; the other tests cover the linear 256-colour frame, the VESA banks and the closed window
 * of text modes. Results are read past the window with VgaPlaneByte, VgaLinearByte or PixelValue,
 * so a fault in the read path can't hide one in the write path.
 */
#include "tests/platform/vga/vga_machine.hpp"

#include <array>

namespace
{

using platform::ReadMemory;
using platform::VgaPlaneByte;
using platform::WriteMemory;

// The planes' bytes at offset 0 before each write: the latches the write works with.
constexpr std::array<std::uint8_t, 4> LATCHES = {0x0F, 0xF0, 0x55, 0xAA};

class VgaMemoryTest : public VgaTest
{
protected:
    VgaMemoryTest()
    {
        // The base constructor has already run, so window is mapped here.
        SetMode(0x12);
        // Each plane on its own through the map mask, then a read loads the latches.
        for (int p = 0; p < 4; ++p)
        {
            Sequencer(2, static_cast<std::uint8_t>(1 << p));
            WriteMemory(window, LATCHES[p]);
        }
        // Opens all planes again; the read below is made only for its effect, loading one byte of
        // each plane into the latches.
        Sequencer(2, 0x0F);
        ReadMemory(window);
    }
};

TEST_F(VgaMemoryTest, WriteModesCombineTheByteTheLatchesAndTheRegisters)
{
    struct CASE
    {
        const char *name;
        std::uint8_t mode, rotate, setReset, enableSetReset, bitMask, mapMask, value;
        std::array<std::uint8_t, 4> expected;
    };
    // In the rotate column the low three bits turn the byte right (12h by 4 is 21h) and bits 3 and
    // 4 choose AND, OR or XOR with the latch. Bits clear in the mask come from the latch: XOR
    // under F0h on plane 0 gives FFh ^ 0Fh = F0h, whose high half joins the latch's low half to
    // FFh. In mode 3 the mask is F0h & 3Ch = 30h, so plane 3, whose set/reset bit is 1, gets 30h |
    // (AAh & CFh) = BAh.
    static const CASE cases[] = {
        {"mode 0 replaces", 0, 0x00, 0, 0, 0xFF, 0x0F, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        {"mode 0 rotates right", 0, 0x04, 0, 0, 0xFF, 0x0F, 0x12, {0x21, 0x21, 0x21, 0x21}},
        {"mode 0 set/reset where enabled", 0, 0x00, 0x05, 0x03, 0xFF, 0x0F, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
        {"mode 0 AND", 0, 0x08, 0, 0, 0xFF, 0x0F, 0x3C, {0x0C, 0x30, 0x14, 0x28}},
        {"mode 0 OR", 0, 0x10, 0, 0, 0xFF, 0x0F, 0x3C, {0x3F, 0xFC, 0x7D, 0xBE}},
        {"mode 0 XOR under the bit mask", 0, 0x18, 0, 0, 0xF0, 0x0F, 0xFF, {0xFF, 0x00, 0xA5, 0x5A}},
        {"the map mask keeps planes", 0, 0x00, 0, 0, 0xFF, 0x04, 0x3C, {0x00, 0x00, 0x3C, 0x00}},
        {"mode 1 writes the latches", 1, 0x00, 0, 0, 0x00, 0x0F, 0x00, {0x0F, 0xF0, 0x55, 0xAA}},
        {"mode 2 spreads the colour", 2, 0x00, 0, 0, 0x81, 0x0F, 0x05, {0x8F, 0x70, 0xD5, 0x2A}},
        {"mode 2 XOR", 2, 0x18, 0, 0, 0xFF, 0x0F, 0x09, {0xF0, 0xF0, 0x55, 0x55}},
        {"mode 3 masks with the rotated byte", 3, 0x00, 0x0A, 0, 0x3C, 0x0F, 0xF0,
         {0x0F, 0xF0, 0x45, 0xBA}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        Graphics(0, c.setReset);
        Graphics(1, c.enableSetReset);
        Graphics(3, c.rotate);
        Graphics(5, c.mode);
        Graphics(8, c.bitMask);
        Sequencer(2, c.mapMask);
        // No read comes before this write, since it would replace the latches with offset 1's
        // zeros.
        WriteMemory(window + 1, c.value); // offset 1 holds 0 in every plane
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(VgaPlaneByte(p, 1), c.expected[p]) << "plane " << p;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(VgaPlaneByte(p, 0), LATCHES[p]) << "the latches' source stays, plane " << p;
        // The registers go back first, because the zero must reach every bit of every plane; the
        // last read then loads the latches for the next case.
        Sequencer(2, 0x0F);
        Graphics(0, 0);
        Graphics(1, 0);
        Graphics(3, 0);
        Graphics(5, 0);
        Graphics(8, 0xFF);
        WriteMemory(window + 1, 0);
        ReadMemory(window);
    }
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST_F(VgaMemoryTest, ReadModesAnswerAPlaneOrTheColourCompare)
{
    for (std::uint8_t p = 0; p < 4; ++p)
    {
        Graphics(4, p);
        EXPECT_EQ(ReadMemory(window), LATCHES[p]) << "read map " << int(p);
    }
    struct CASE
    {
        std::uint8_t compare, dontCare, expected;
    };
    // Bit 0 and 2 have planes 0-3 = 1, 0, 1, 0; bits 0-3 have planes 0-1 = 1, 0.
    static const CASE cases[] = {{0x05, 0x0F, 0x05}, {0x01, 0x03, 0x0F}, {0x00, 0x00, 0xFF}, {0x0F, 0x0F, 0x00}};
    // Bit 3 turns on the colour compare for reads.
    Graphics(5, 0x08);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compare " << int(c.compare) << " care " << int(c.dontCare));
        Graphics(2, c.compare);
        Graphics(7, c.dontCare);
        EXPECT_EQ(ReadMemory(window), c.expected);
    }
}

TEST_F(VgaTest, ChainFourModesKeepOneLinearFrame)
{
    SetMode(0x13);
    for (std::uint8_t i = 0; i < 8; ++i)
        WriteMemory(window + i, static_cast<std::uint8_t>(0x80 + i));
    for (std::uint8_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(platform::VgaLinearByte(i), 0x80 + i);
        // The address's low two bits choose the plane: pixel 6 is plane 2, offset 1.
        EXPECT_EQ(VgaPlaneByte(i & 3, i >> 2), 0x80 + i);
        EXPECT_EQ(machine.host.PixelValue(i, 0), 0x80 + i);
        EXPECT_EQ(ReadMemory(window + i), 0x80 + i);
    }
    WriteMemory(window + 320 * 199 + 319, 0x2A);
    EXPECT_EQ(machine.host.PixelValue(319, 199), 0x2A);
}

TEST_F(VgaTest, TheBankWindowReachesTheWholeFrame)
{
    // 640 x 480 in 256 colours: 64 KiB into the frame is row 102, column 256.
    SetVesaMode(0x101);
    platform::REGISTERS bank;
    bank.bx = 0x0000;
    bank.dx = 1;
    // The window function is called at its own address in segment C000h instead of through
    // interrupt 10h; BX = 0 sets window A to the bank in DX, and AX = 004Fh reports success.
    platform::DosRealFarCall(platform::MakeRealPointer(0xC000, platform::VESA_WINDOW_FUNCTION_OFFSET), bank);
    EXPECT_EQ(bank.ax, 0x004F);
    EXPECT_EQ(platform::VgaBank(), 1u);
    WriteMemory(window, 0x33);
    WriteMemory(window + 0xFFFF, 0x44);
    EXPECT_EQ(machine.host.PixelValue(256, 102), 0x33);
    EXPECT_EQ(machine.host.PixelValue(511, 204), 0x44); // 1FFFFh = 204 * 640 + 511
    // With BH = 1 the same function answers the current bank in DX.
    EXPECT_EQ(Call(0x10, 0x4F05, 0x0100).dx, 1);

    // 1024 x 768 planar: bank 1 starts at row 512 in every plane.
    SetVesaMode(0x104);
    // Setting a mode puts the window back on bank 0.
    EXPECT_EQ(platform::VgaBank(), 0u);
    // A row takes 1024 / 8 = 128 bytes in a plane, and 65536 / 128 = 512.
    Call(0x10, 0x4F05, 0x0000, 0, 1);
    Graphics(5, 2);
    Graphics(8, 0x80);
    WriteMemory(window, 0x0B);
    EXPECT_EQ(machine.host.PixelValue(0, 512), 0x0B);
    EXPECT_EQ(machine.host.PixelValue(1, 512), 0);
    // Row 0 stays empty, so the write did go to bank 1 and not to the start of the frame.
    EXPECT_EQ(machine.host.PixelValue(0, 0), 0);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST_F(VgaTest, TheWindowIsClosedInTextModes)
{
    // No mode is set here: the machine starts in text mode, where reads give FFh and writes are
    // dropped.
    EXPECT_EQ(ReadMemory(window), 0xFF);
    WriteMemory(window, 0x12);
    EXPECT_EQ(VgaPlaneByte(0, 0), 0);
    EXPECT_EQ(platform::Pc().Byte(0xA000, 0), 0); // nor does it reach the image
}

} // namespace
