/*
 * Draws into the emulated video memory and checks what the headless host then shows: PixelValue
 * gives the colour number held in memory, FramePixel the RGB value after the palette and the DAC.
 * The graphics tests set a mode through interrupt 10h, write through the window at A000h or
 * straight to segment B800h, and compare pixels. The frame's generation number tells whether a
 * drawing or a register change led to a new frame.
 */
#include "tests/platform/vga/vga_machine.hpp"

namespace
{

using platform::Pc;
using platform::WriteMemory;

// Writes pixel (x, y) of a planar mode in colour c through write mode 2 and the bit mask.
void PlanarPixel(std::uint8_t *window, int bytesPerLine, int x, int y, std::uint8_t colour)
{
    Graphics(5, 2);
    // Bit 7 is the leftmost pixel of a byte: x = 9 gives byte 1 and mask 40h.
    Graphics(8, static_cast<std::uint8_t>(0x80 >> (x % 8)));
    std::uint8_t *at = window + y * bytesPerLine + x / 8;
    platform::ReadMemory(at); // the latches keep the byte's other pixels
    WriteMemory(at, colour);
    // Back to write mode 0 with every bit open; the registers keep their values, so later plain
    // writes would otherwise go through this pixel's mask.
    Graphics(5, 0);
    Graphics(8, 0xFF);
}

TEST_F(VgaTest, SixteenColourPixelsShowThroughThePaletteAndTheDac)
{
    SetMode(0x12);
    struct CASE
    {
        int x, y;
        std::uint8_t colour;
        std::uint32_t rgb;
    };
    // The first four pixels share one byte, as do the last two, so a write that lost its
    // neighbours would show here.
    static const CASE cases[] = {
        {0, 0, 0, 0x000000},     {1, 0, 1, 0x0000AA},     {2, 0, 6, 0xAA5500},     {3, 0, 7, 0xAAAAAA},
        {9, 5, 8, 0x555555},     {638, 479, 14, 0xFFFF55}, {639, 479, 15, 0xFFFFFF},
    };
    for (const CASE &c : cases)
        PlanarPixel(window, 80, c.x, c.y, c.colour);
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(machine.host.PixelValue(c.x, c.y), c.colour);
        EXPECT_EQ(machine.host.FramePixel(c.x, c.y), c.rgb);
    }
    // The graphics screen's colour adjustment: DAC entry 62 lies behind colour 14.
    const std::uint64_t before = platform::CurrentFrame().generation;
    // BX is the entry, DH red, CH green and CL blue, six bits each. Blue 32h is 50, which widens
    // to 50 * 4 + 50 / 16 = 203, or CBh; 3Fh widens to FFh.
    Call(0x10, 0x1010, 62, 0x3F32, 0x3F00);
    EXPECT_NE(platform::CurrentFrame().generation, before);
    EXPECT_EQ(machine.host.FramePixel(638, 479), 0xFFFFCB);
    // The colour plane enable takes plane 3 away: 15 shows as 7.
    platform::PortIn(0x3DA);
    // The status read above makes the next write to 3C0h an index. 32h is index 12h with bit 5
    // set, which keeps the display on; the 7 after it is the value.
    platform::PortOut(0x3C0, 0x32);
    platform::PortOut(0x3C0, 0x07);
    EXPECT_EQ(machine.host.FramePixel(639, 479), 0xAAAAAA);
    // The plane enable acts on the way to the screen, so memory still holds 15. Column 640 lies
    // outside the picture and answers 0 and -1.
    EXPECT_EQ(machine.host.PixelValue(639, 479), 15);
    EXPECT_EQ(machine.host.FramePixel(640, 0), 0u);
    EXPECT_EQ(machine.host.PixelValue(640, 0), -1);
}

TEST_F(VgaTest, TwoHundredAndFiftySixColoursShowTheDefaultPalette)
{
    SetMode(0x13);
    const std::uint8_t values[] = {1, 4, 16, 31, 32, 44, 248};
    for (int i = 0; i < 7; ++i)
        WriteMemory(window + i, values[i]);
    const std::uint32_t expected[] = {0x0000AA, 0xAA0000, 0x000000, 0xFFFFFF, 0x0000FF, 0xFFFF00, 0x000000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(machine.host.FramePixel(i, 0), expected[i]) << "entry " << int(values[i]);
    // The mask is ANDed with the pixel before the DAC lookup: 1 & FEh is 0, so pixel 0 shows black
    // entry 0.
    platform::PortOut(0x3C6, 0xFE); // the pixel mask
    EXPECT_EQ(machine.host.FramePixel(0, 0), 0x000000);
}

TEST_F(VgaTest, TheCgaModesShowThePixelsAtB800)
{
    struct CASE
    {
        std::uint8_t mode;
        std::uint16_t offset;
        std::uint8_t byte;
        int x, y;
        int value;
        std::uint32_t rgb;
    };
    // Rows of 80 bytes are interleaved in banks of 2000h: two banks in modes 4 and 6, four in mode
    // 40h. So 6050h is bank 3, second row: 1 * 4 + 3 = 7. In mode 4 the byte 1Bh holds the pixels
    // 0, 1, 2, 3.
    static const CASE cases[] = {
        {0x06, 0x0000, 0x80, 0, 0, 1, 0xFFFFFF}, {0x06, 0x2000, 0x01, 7, 1, 1, 0xFFFFFF},
        {0x06, 0x0050, 0x40, 1, 2, 1, 0xFFFFFF}, {0x04, 0x2000, 0x1B, 1, 1, 1, 0x55FFFF},
        {0x04, 0x2000, 0x1B, 2, 1, 2, 0xFF55FF}, {0x04, 0x2000, 0x1B, 3, 1, 3, 0xFFFFFF},
        {0x40, 0x4000, 0x80, 0, 2, 1, 0xFFFFFF}, {0x40, 0x6050, 0x80, 0, 7, 1, 0xFFFFFF},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.x << "," << c.y);
        SetMode(c.mode);
        // Setting the mode must clear the memory: the mode 4 cases write the same byte, which
        // would otherwise still show.
        EXPECT_EQ(machine.host.FramePixel(c.x, c.y), 0u);
        Pc().SetByte(0xB800, c.offset, c.byte); // the program writes video memory directly
        EXPECT_EQ(machine.host.PixelValue(c.x, c.y), c.value);
        EXPECT_EQ(machine.host.FramePixel(c.x, c.y), c.rgb);
    }
}

TEST_F(VgaTest, TheFrameIsMadeAgainOnlyWhenSomethingChanged)
{
    SetMode(0x12);
    const platform::FRAME_VIEW first = platform::CurrentFrame();
    EXPECT_EQ(platform::CurrentFrame().generation, first.generation);
    PlanarPixel(window, 80, 5, 5, 9);
    const platform::FRAME_VIEW second = platform::CurrentFrame();
    EXPECT_NE(second.generation, first.generation);
    // Rows follow each other without a gap, so pixel (5, 5) is index 3205.
    EXPECT_EQ(second.pixels[5 * 640 + 5], 0x5555FF);
}

TEST_F(VgaTest, TextColoursFollowThePaletteAndTheDac)
{
    std::uint32_t colours[16];
    platform::TextColours(colours);
    EXPECT_EQ(colours[6], 0xAA5500u);
    EXPECT_EQ(colours[15], 0xFFFFFFu);
    // Colour 6 reaches the DAC through palette value 14h, not entry 6, so entry 14h is the one to
    // change.
    Call(0x10, 0x1010, 0x14, 0x0000, 0x3F00); // brown's DAC entry becomes bright red
    platform::TextColours(colours);
    EXPECT_EQ(colours[6], 0xFF0000u);
}

} // namespace
