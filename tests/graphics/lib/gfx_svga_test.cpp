/*
 * Checks SVGA support from detection to drawing: which chip and memory are found, which modes are
 * offered, how a mode fills in gfxState, and how drawing crosses the 64 KiB banks. A VIDEO_HOOK
 * watches or replaces BIOS video calls, and FAKE_TSENG answers on the I/O ports like a real chip,
 * so both the VESA path and the chip path can be driven on one virtual VGA. Detection keeps its
 * result in gfxSvga, so hooks and fake chips must be in place before the first call that detects.
 * The last tests cover the DAC table.
 */
#include "graphics/lib/gfx_svga.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/vga/vga.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// Counts the recorded video calls with exactly this AX, function and subfunction together. A hook
// must be installed for calls to be recorded.
int CountOf(std::uint16_t ax)
{
    const std::vector<std::uint16_t> &calls = VIDEO_HOOK::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), ax));
}

// Returning false hands the call on to the machine's BIOS, so a hook with this handler only
// records.
bool PassEverything(platform::REGISTERS &)
{
    return false;
}

// A BIOS without the VESA functions: AL does not come back as 4Fh.
bool NoVesa(platform::REGISTERS &r)
{
    // Returning true ends the call with the registers untouched, so AL keeps the subfunction
    // number and a caller sees no VESA support.
    return r.AH() == 0x4F;
}

// [SECTION] Detection

TEST(GfxSvgaDetection, TheVirtualVgaHasAVesaBiosAndNoChipAndIsTestedOnce)
{
    GRAPHICS_MACHINE machine;
    VIDEO_HOOK hook(PassEverything);
    EXPECT_EQ(GfxDetectSvga(), 1);
    EXPECT_EQ(GfxDetectSvga(), 1);
    // Two detections make a single 4F00h call, because the second uses the stored result.
    EXPECT_EQ(CountOf(0x4F00), 1);
    EXPECT_TRUE(gfxSvga.vesaPresent);
    EXPECT_EQ(gfxSvga.chipCode, 0);
    EXPECT_EQ(gfxSvga.crtcPort, 0x3D4);
    std::int16_t table[GFX_SVGA_MODES] = {};
    // Memory is counted in units of 64 KiB: 1280 * 1024 = 1310720 bytes, which is 20 * 65536.
    EXPECT_EQ(GfxSvgaModes(table, 0), 20); // the largest need: 1280 x 1024 in 256 colours
    for (int i = 0; i < GFX_SVGA_MODES; ++i)
        EXPECT_EQ(table[i], 0x100 + i);
    // The chip makers' probes found nothing and counted as nothing unexpected.
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST(GfxSvgaDetection, WithoutAVgaThereIsNoSvga)
{
    GRAPHICS_MACHINE machine(false);
    EXPECT_EQ(GfxDetectSvga(), 0);
    EXPECT_EQ(GfxSetSvgaMode(0x101), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_ADAPTER); // 9D02h
}

// A Tseng Labs ET4000 with 512 KiB: port 3CDh keeps what is written; CRT controller
// register 33h is writable and 37h tells the memory.
class FAKE_TSENG : public platform::PORT_DEVICE
{
public:
    std::uint8_t segmentSelect = 0, crtcIndex = 0, extended33 = 0, memory37 = 0x0A;
    std::vector<std::uint8_t> selects;

    // Returning false leaves the access to the VGA, so only port 3CDh and the two extra registers
    // are answered here.
    bool In(std::uint16_t port, std::uint8_t &value) override
    {
        if (port == 0x3CD)
            value = segmentSelect;
        else if (port == 0x3D5 && crtcIndex == 0x33)
            value = extended33;
        else if (port == 0x3D5 && crtcIndex == 0x37)
            value = memory37;
        else
            return false;
        return true;
    }
    bool Out(std::uint16_t port, std::uint8_t value) override
    {
        if (port == 0x3CD)
        {
            segmentSelect = value;
            selects.push_back(value);
            return true;
        }
        // The index is noted but not claimed: the function goes on to the last line, which gives
        // false for port 3D4h.
        if (port == 0x3D4) crtcIndex = value; // the VGA sees the index too
        if (port == 0x3D5 && crtcIndex == 0x33)
        {
            // Only the low four bits are kept, so a value written with high bits reads back
            // changed.
            extended33 = value & 0x0F;
            return true;
        }
        // Writes to register 37h are claimed but not stored, so the memory size cannot be altered.
        return port == 0x3D5 && crtcIndex == 0x37;
    }
};

struct TSENG_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;
    FAKE_TSENG chip;
    void SetUp() override
    {
        // Puts the maker's text into the video BIOS area, at C000h:0076h. It has to be there
        // before detection runs.
        std::memcpy(platform::Pc().Address(0xC000, 118, 9), "Tseng Lab", 9);
        platform::Pc().AddPortDevice(&chip);
    }
    // The machine holds a pointer to the chip, and the chip is destroyed before the machine
    // because it is declared after it. It must therefore be removed first.
    void TearDown() override { platform::Pc().RemovePortDevice(&chip); }
};

TEST_F(TSENG_FIXTURE, HalfAMegabyteShowsTheModesThatFitInIt)
{
    // With VESA refused, detection has only the chip itself to go by.
    VIDEO_HOOK hook(NoVesa);
    ASSERT_EQ(GfxDetectSvga(), 1);
    EXPECT_FALSE(gfxSvga.vesaPresent);
    EXPECT_EQ(gfxSvga.chipCode, 0x402);
    EXPECT_EQ(gfxSvga.chipFamily, GFX_FAMILY_TSENG);
    std::int16_t table[GFX_SVGA_MODES] = {};
    // Eight units of 64 KiB are 512 KiB. With 0 the detected memory decides: 800 * 600 = 480000
    // bytes fit, but 1024 * 768 = 786432 do not, so that slot stays 0.
    EXPECT_EQ(GfxSvgaModes(table, 0), 8);
    const std::int16_t expected[GFX_SVGA_MODES] = {0x2F, 0x2E, 0x29, 0x30, 0x37, 0, 0, 0};
    EXPECT_TRUE(std::equal(table, table + GFX_SVGA_MODES, expected));
    // A megabyte given by the caller makes 1024 x 768 in 256 colours available too.
    GfxSvgaModes(table, 16);
    EXPECT_EQ(table[5], 0x38);
    // The registers the test touched are as they were.
    EXPECT_EQ(chip.segmentSelect, 0);
}

TEST_F(TSENG_FIXTURE, WithAVesaBiosTheVesaNumbersAreSetAndTheChipSwitchesTheBanks)
{
    VIDEO_HOOK hook(PassEverything);
    ASSERT_EQ(GfxDetectSvga(), 1);
    EXPECT_TRUE(gfxSvga.vesaPresent);
    EXPECT_EQ(gfxSvga.chipCode, 0x402);
    ASSERT_EQ(GfxSetSvgaMode(0x101), 1);
    EXPECT_EQ(platform::VgaMode(), 0x101);
    // Drops the port writes made by detection and mode setting, so that only the bank switch is
    // counted.
    chip.selects.clear();
    GfxSelectBank(3);
    ASSERT_EQ(chip.selects.size(), 1u);
    // The bank number goes into both halves of the byte, so bank 3 is written once as 33h.
    EXPECT_EQ(chip.selects[0], 0x33);

    // With 4000h the VESA window function switches them.
    ASSERT_EQ(GfxSetSvgaMode(0x4101), 1);
    chip.selects.clear();
    GfxSelectBank(2);
    // No write to port 3CDh is seen, yet the virtual VGA is in bank 2, so the switch went through
    // the BIOS.
    EXPECT_TRUE(chip.selects.empty());
    EXPECT_EQ(platform::VgaBank(), 2u);
}

// [SECTION] Modes

struct SVGA_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;
    int Pixel(int x, int y) { return machine.host.PixelValue(x, y); }
};

TEST_F(SVGA_FIXTURE, AVesaModeIsSetUpWithItsGeometryPaletteAndBanks)
{
    ASSERT_EQ(GfxSetSvgaMode(0x101), 1);
    EXPECT_EQ(platform::VgaMode(), 0x101);
    EXPECT_EQ(gfxState.width, 640);
    EXPECT_EQ(gfxState.height, 480);
    EXPECT_EQ(gfxState.colors, 256);
    EXPECT_EQ(gfxState.modeFlags, GFX_BYTE_PIXELS);
    EXPECT_EQ(gfxState.bytesPerLine, 640);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_256);
    EXPECT_EQ(gfxState.clip.right, 639);
    EXPECT_EQ(gfxState.clip.bottom, 479);
    // The mode needs 640 * 480 = 307200 bytes, more than one 64 KiB window shows, so a bank
    // routine must be set.
    EXPECT_NE(GfxGetBankRoutine(), nullptr);
    for (int i = 0; i < 16; ++i)
    {
        const platform::DAC_COLOUR entry = platform::VgaDacEntry(i);
        EXPECT_EQ(entry.red, gfxStandardPalette[i][0]) << i;
        EXPECT_EQ(entry.green, gfxStandardPalette[i][1]) << i;
        EXPECT_EQ(entry.blue, gfxStandardPalette[i][2]) << i;
    }
}

TEST_F(SVGA_FIXTURE, ARowAcrossABankBoundaryIsDrawnWithoutAGap)
{
    ASSERT_EQ(GfxSetSvgaMode(0x101), 1);
    // Row 102 starts at 65280: its pixels from x = 256 on lie in the second bank.
    GfxRasterBlock(0, 102, 640, 1, 9);
    GFX_LINE line;
    line.y = 103;
    line.colour = 10;
    line.count = 640;
    line.error = -1;
    GfxRasterLine(line);
    // Wrong pixels are counted instead of checked one by one, so a broken row gives one failure
    // and not hundreds.
    int gaps = 0;
    for (int x = 0; x < 640; ++x)
        gaps += (Pixel(x, 102) != 9) + (Pixel(x, 103) != 10);
    EXPECT_EQ(gaps, 0);
    // The rows above and below must stay empty; a write sent to the wrong bank or row could show
    // up there.
    EXPECT_EQ(Pixel(0, 101), 0);
    EXPECT_EQ(Pixel(0, 104), 0);
    // Reading back goes through the banks as well, in either direction.
    EXPECT_EQ(GfxRasterRead(300, 103), 10);
    EXPECT_EQ(GfxRasterRead(10, 0), 0);
    EXPECT_EQ(GfxCurrentBank(), 0);
    EXPECT_EQ(GfxRasterRead(639, 479), 0);
    // The last pixel is at 479 * 640 + 639 = 307199, and divided by 65536 that is bank 4. The read
    // before it had gone back to bank 0.
    EXPECT_EQ(GfxCurrentBank(), 4);
}

TEST_F(SVGA_FIXTURE, EightHundredBySixHundredInSixteenColoursNeedsNoBanks)
{
    ASSERT_EQ(GfxSetSvgaMode(0x102), 1);
    EXPECT_EQ(GfxGetBankRoutine(), nullptr);
    EXPECT_EQ(gfxState.colors, 16);
    EXPECT_EQ(gfxState.modeFlags, GFX_PLANAR | GFX_SIXTEEN_COLOURS);
    // Eight pixels to a byte make 800 / 8 = 100 bytes a row, and 600 rows take 60000 bytes in each
    // plane, which fits in one 64 KiB window.
    EXPECT_EQ(gfxState.bytesPerLine, 100);
    GfxRasterPixel(799, 599, 12);
    GfxPlanarEnd();
    EXPECT_EQ(Pixel(799, 599), 12);
}

TEST_F(SVGA_FIXTURE, LargePlanarModesAreBankedToo)
{
    ASSERT_EQ(GfxSetSvgaMode(0x104), 1);
    EXPECT_EQ(gfxState.bytesPerLine, 128);
    GfxRasterBlock(1000, 700, 24, 2, 5); // offset 89600 and on: the second bank
    // This pixel lies in the first bank, so drawing has to switch back after the block in the
    // second one.
    GfxRasterPixel(3, 3, 6);
    GfxPlanarEnd();
    EXPECT_EQ(Pixel(1000, 700), 5);
    EXPECT_EQ(Pixel(1023, 701), 5);
    EXPECT_EQ(Pixel(3, 3), 6);
    EXPECT_EQ(Pixel(1000, 699), 0);
}

TEST_F(SVGA_FIXTURE, ModesTheBiosRefusesOrThatDoNotExistAreErrors)
{
    // The VESA table ends at 107h, so 108h is turned down as out of range and not as a missing
    // adapter.
    EXPECT_EQ(GfxSetSvgaMode(0x108), 0);
    EXPECT_EQ(GfxGetError(), GFX_OUT_OF_RANGE); // 9D01h
    VIDEO_HOOK hook([](platform::REGISTERS &r) {
        if (r.ax != 0x4F02) return false;
        // AL = 4Fh says the function exists and AH = 01h that it failed. Only mode setting is
        // caught, so detection still finds the VESA BIOS.
        r.ax = 0x014F;
        return true;
    });
    EXPECT_EQ(GfxSetSvgaMode(0x103), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_ADAPTER); // 9D02h
}

TEST_F(SVGA_FIXTURE, ANegativeModeSetsTheLibraryUpWithoutTheBios)
{
    VIDEO_HOOK hook(PassEverything);
    ASSERT_EQ(GfxDetectSvga(), 1);
    // The minus sign asks for mode 103h without a BIOS mode call: the geometry is filled in, but
    // 4F02h is not called.
    ASSERT_EQ(GfxSetSvgaMode(-0x103), 1);
    EXPECT_EQ(CountOf(0x4F02), 0);
    EXPECT_EQ(gfxState.width, 800);
    EXPECT_EQ(gfxState.colors, 256);
}

TEST_F(SVGA_FIXTURE, KeepSetsTheSvgaModeUpAgainAndTextLeavesIt)
{
    ASSERT_EQ(GfxSetSvgaMode(0x103), 1);
    EXPECT_EQ(gfxState.startupMode, 3);
    // A clip that fits no screen shows whether GFX_KEEP really sets the state up again.
    gfxState.clip = GFX_RECT{1, 2, 3, 4};
    // Installed after the mode was set, so the count below covers the GFX_KEEP call alone.
    VIDEO_HOOK hook(PassEverything);
    ASSERT_EQ(GfxSetMode(GFX_KEEP), 1);
    EXPECT_EQ(CountOf(0x4F02), 0);
    EXPECT_EQ(platform::VgaMode(), 0x103);
    EXPECT_EQ(gfxState.width, 800);
    EXPECT_EQ(gfxState.clip.right, 799);
    EXPECT_NE(GfxGetBankRoutine(), nullptr);
    ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
    EXPECT_EQ(platform::VgaMode(), -1);
    EXPECT_EQ(gfxSvga.currentMode, 0);
}

// [SECTION] DAC

TEST_F(SVGA_FIXTURE, DacRangesMustLieInsideTheTable)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    const std::uint8_t rgb[6] = {10, 20, 30, 40, 50, 60};
    struct CASE
    {
        std::int16_t first, count, result;
    };
    // 254 + 2 = 256 just fits and 255 + 2 does not. An empty range is accepted at 100 but not at
    // 256, because its start must lie inside the table as well.
    static const CASE cases[] = {{254, 2, 1}, {255, 2, 0}, {-1, 1, 0}, {256, 0, 0}, {0, -1, 0}, {100, 0, 1}};
    for (const CASE &c : cases)
    {
        // Success does not clear an earlier error, so it is reset for each case.
        gfxState.lastError = 0;
        EXPECT_EQ(GfxSetDacRange(c.first, c.count, rgb), c.result) << c.first << "+" << c.count;
        EXPECT_EQ(GfxGetError(), c.result ? 0 : GFX_OUT_OF_RANGE);
    }
    // The first case put the second colour, with red 40, into entry 255. Had the refused range at
    // 255 been written, the red would be 10.
    EXPECT_EQ(platform::VgaDacEntry(255).red, 40);
}

TEST_F(SVGA_FIXTURE, TheGreyRampRisesThroughAllEntries)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    GfxLoadGreyRamp(0);
    // Starts below the darkest value so that entry 0 passes. Neighbours may be equal, since 256
    // entries share only 64 levels.
    int previous = -1;
    for (int i = 0; i < 256; ++i)
    {
        const platform::DAC_COLOUR c = platform::VgaDacEntry(i);
        EXPECT_EQ(c.red, c.green) << i;
        EXPECT_EQ(c.green, c.blue) << i;
        EXPECT_GE(c.red, previous) << i;
        previous = c.red;
    }
    EXPECT_EQ(platform::VgaDacEntry(0).red, 0);
    EXPECT_EQ(platform::VgaDacEntry(255).red, 63);
    // The argument lifts the dark end of the ramp, so entry 0 starts at 60, and no entry may go
    // above 63, the most a six-bit DAC holds.
    GfxLoadGreyRamp(99); // clamped to 60: the brightest entries stay at 63
    EXPECT_EQ(platform::VgaDacEntry(0).red, 60);
    EXPECT_EQ(platform::VgaDacEntry(255).red, 63);
}

} // namespace
