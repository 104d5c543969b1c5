#include "tests/platform/vga/vga_machine.hpp"

namespace
{

using platform::Pc;
using platform::PortIn;
using platform::PortOut;

TEST_F(VgaTest, TheAttributeControllerAlternatesIndexAndDataUntilTheStatusIsRead)
{
    PortIn(0x3DA);
    PortOut(0x3C0, 0x02);
    PortOut(0x3C0, 0x3F); // palette register 2
    PortOut(0x3C0, 0x20 | 0x03);
    PortOut(0x3C0, 0x15); // palette register 3
    PortOut(0x3C0, 0x02); // index again
    EXPECT_EQ(PortIn(0x3C1), 0x3F);
    PortIn(0x3DA); // back to index: this write is not data
    PortOut(0x3C0, 0x03);
    EXPECT_EQ(PortIn(0x3C1), 0x15);
    EXPECT_EQ(Call(0x10, 0x1007, 0x0002).BH(), 0x3F);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST_F(VgaTest, TheDacPortsTakeAndGiveThreeComponentsPerEntry)
{
    PortOut(0x3C8, 10);
    for (std::uint8_t value : {0x3F, 0x20, 0x41, 0x01, 0x02, 0x03}) // 41h keeps its 6 bits
        PortOut(0x3C9, value);
    const platform::REGISTERS ten = Call(0x10, 0x1015, 10);
    EXPECT_EQ(ten.DH(), 0x3F);
    EXPECT_EQ(ten.CH(), 0x20);
    EXPECT_EQ(ten.CL(), 0x01);
    EXPECT_EQ(PortIn(0x3C8), 12);
    PortOut(0x3C7, 11);
    EXPECT_EQ(PortIn(0x3C7), 3); // reading
    EXPECT_EQ(PortIn(0x3C9), 1);
    EXPECT_EQ(PortIn(0x3C9), 2);
    EXPECT_EQ(PortIn(0x3C9), 3);
    EXPECT_EQ(PortIn(0x3C9), platform::VgaDacEntry(12).red);
    PortOut(0x3C6, 0x0F);
    EXPECT_EQ(Call(0x10, 0x1019).BL(), 0x0F);
}

TEST_F(VgaTest, TheCrtControllerFollowsTheMiscellaneousOutputRegister)
{
    EXPECT_EQ(PortIn(0x3CC) & 1, 1);
    EXPECT_EQ(ReadIndexed(0x3D4, 0x13), 0x28);
    PortOut(0x3D4, 0x0C);
    PortOut(0x3D5, 0x12);
    EXPECT_EQ(ReadIndexed(0x3D4, 0x0C), 0x12);

    PortOut(0x3C2, 0x66); // mono addresses
    EXPECT_EQ(PortIn(0x3CC), 0x66);
    EXPECT_EQ(ReadIndexed(0x3B4, 0x0C), 0x12);
    PortOut(0x3D4, 0x0C);
    EXPECT_EQ(PortIn(0x3D5), 0xFF);
    // Input status 1 moves too: 3BAh now resets the attribute flip-flop.
    PortIn(0x3BA);
    PortOut(0x3C0, 0x05);
    PortOut(0x3C0, 0x2A);
    PortOut(0x3C0, 0x05);
    EXPECT_EQ(PortIn(0x3C1), 0x2A);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST_F(VgaTest, TheStatusRegisterGoesThroughRetraceAsItIsRead)
{
    const std::uint8_t first = PortIn(0x3DA) & 0x08;
    EXPECT_NE(PortIn(0x3DA) & 0x08, first);
}

// The register tests by which the chip makers' SVGAs are found: a plain VGA answers none.
// A register "is writable" when a value written with the mask inverted reads back changed.
bool Writable(std::uint16_t port, std::uint8_t index, std::uint8_t mask)
{
    const std::uint8_t old = ReadIndexed(port, index);
    PortOut(port, index);
    PortOut(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(old ^ mask));
    const std::uint8_t changed = ReadIndexed(port, index);
    PortOut(port, index);
    PortOut(static_cast<std::uint16_t>(port + 1), old);
    return changed == static_cast<std::uint8_t>(old ^ mask);
}

TEST_F(VgaTest, ChipProbesFindNoChipAndAreNotUnexpected)
{
    // Tseng: 3CDh keeps what is written.
    PortOut(0x3CD, 0x55);
    EXPECT_NE(PortIn(0x3CD), 0x55);
    // Oak: extension registers at 3DEh/3DFh.
    EXPECT_FALSE(Writable(0x3DE, 0x0E, 0x1E));
    EXPECT_FALSE(Writable(0x3DE, 0x11, 0x77));
    // Paradise: GR0A after the unlock of GR0F.
    Graphics(0x0F, 0x05);
    EXPECT_FALSE(Writable(0x3CE, 0x0A, 0x0F));
    // Ahead: GR0F answers its revision.
    Graphics(0x0F, 0x20);
    const std::uint8_t ahead = PortIn(0x3CF);
    EXPECT_TRUE(ahead != ' ' && ahead != '!');
    // Video Seven: the unlock and the identification register.
    Sequencer(0x06, 0xEA);
    EXPECT_NE(ReadIndexed(0x3D4, 0x1F), 0x26);
    // Trident: a version register.
    EXPECT_EQ(ReadIndexed(0x3C4, 0x0B), 0);
    EXPECT_FALSE(Writable(0x3C4, 0x0E, 0x02));
    // Cirrus Logic: SR06 and GR0A.
    Sequencer(0x06, 0x12);
    EXPECT_NE(ReadIndexed(0x3C4, 0x06), 0x12);
    Graphics(0x0A, 0xEC);
    EXPECT_NE(ReadIndexed(0x3CE, 0x0A), 1);
    // S3: the unlock and the chip id.
    PortOut(0x3D4, 0x38);
    PortOut(0x3D5, 0x48);
    EXPECT_NE(ReadIndexed(0x3D4, 0x30), 0x81);
    // Tseng ET4000: CRTC 33h.
    EXPECT_FALSE(Writable(0x3D4, 0x33, 0x0F));
    // Hercules: bit 7 of 3BAh (its vertical retrace) never changes, and its ports keep
    // nothing.
    const std::uint8_t retrace = PortIn(0x3BA) & 0x80;
    bool changed = false;
    for (int i = 0; i < 0x8000; ++i)
        changed |= (PortIn(0x3BA) & 0x80) != retrace;
    EXPECT_FALSE(changed);
    PortOut(0x3BF, 0x03);
    EXPECT_EQ(PortIn(0x3BF), 0xFF);
    EXPECT_EQ(PortIn(0x3B8), 0xFF);

    // The BIOS extensions of the chips change nothing.
    struct CALL
    {
        const char *chip;
        std::uint16_t ax, bx;
    };
    static const CALL calls[] = {
        {"ATI mode query", 0x1262, 0x5506},     {"Video Seven", 0x6F00, 0x0000},
        {"Video Seven memory", 0x6F07, 0x0000}, {"Cirrus chip number", 0x1200, 0x0080},
        {"Cirrus memory", 0x1200, 0x0085},      {"Cirrus mode", 0x125F, 0x00A0},
    };
    for (const CALL &c : calls)
    {
        SCOPED_TRACE(c.chip);
        platform::REGISTERS r;
        r.ax = c.ax;
        r.bx = c.bx;
        r.bp = 0xFFFF;
        platform::Interrupt(0x10, r);
        EXPECT_EQ(r.ax, c.ax);
        EXPECT_EQ(r.bx, c.bx);
        EXPECT_EQ(r.bp, 0xFFFF);
        EXPECT_FALSE(r.Carry());
    }
    // No chip's signature in the video ROM's first bytes.
    const std::uint8_t *rom = Pc().Address(platform::VIDEO_ROM_SEGMENT, 0, 500);
    const std::string text(reinterpret_cast<const char *>(rom), 500);
    for (const char *signature : {"761295520", "VGA=", "Tseng", "AHEAD", "TRIDENT", "OAK TECH"})
        EXPECT_EQ(text.find(signature), std::string::npos) << signature;
    EXPECT_TRUE(Pc().Unexpected().empty());
}

} // namespace
