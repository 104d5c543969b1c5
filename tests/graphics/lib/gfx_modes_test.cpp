/*
 * Checks adapter detection, mode setting and the state a mode set leaves in gfxState, on an
 * emulated PC. A GRAPHICS_MACHINE comes first; older adapters are then imitated by a VIDEO_HOOK on
 * the video BIOS, a replaced equipment call and, for Hercules, a fake port device, which have to
 * be in place before GfxGetAdapter or GfxSetMode runs. Results are read from two sides: the
 * library's own gfxState, and the machine as BiosMode, VgaMode, port writes or video memory show
 * it. A mode recorded by the library but not really set is thus noticed.
 */
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/vga/vga.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Asks INT 10h function 0Fh, which returns the current mode in AL. It does not look at gfxState,
// so it can confirm or contradict what the library recorded.
std::uint8_t BiosMode()
{
    platform::REGISTERS r;
    r.ax = 0x0F00;
    platform::Interrupt(0x10, r);
    return r.AL();
}

// [SECTION] Detection

TEST(GfxDetection, TheVirtualVgaIsAnAnalogColourVga)
{
    GRAPHICS_MACHINE machine;
    EXPECT_EQ(GfxGetAdapter(), GFX_VGA | GFX_ANALOG_DISPLAY);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST(GfxDetection, WithoutAGraphicsAdapterNothingIsFound)
{
    GRAPHICS_MACHINE machine(false);
    EXPECT_EQ(GfxGetAdapter(), 0);
}

// Older adapters, as their BIOS answers: no display combination, then the EGA
// information (BL 10h when absent) and the equipment word.
struct OLD_BIOS
{
    bool ega;
    // Reaches the library in CL, as the answer to INT 10h function 12h with BL 10h.
    std::uint8_t switches;
    // The INT 11h answer. Bits 4 and 5 give the initial video mode: 20h is 80-column colour, 30h
    // is monochrome.
    std::uint16_t equipment;
};
// Global because OldVideo and Equipment are plain functions and have no other way to reach the
// case being tested. Install fills it.
OLD_BIOS oldBios;
// Returns true when the call has been answered here. Other calls, such as mode sets and BiosMode's
// 0Fh, return false and still get their normal effect, which is why a test can set mode 10h with
// this hook in place.
bool OldVideo(platform::REGISTERS &r)
{
    if (r.ax == 0x1A00) return true; // not known: AL stays 00h
    if (r.AH() == 0x12 && r.BL() == 0x10)
    {
        if (oldBios.ega)
        {
            // BL changes from 10h to 3, and that change tells the caller an EGA is there. Without
            // an EGA the registers stay as they came.
            r.bx = 0x0003;
            r.cx = oldBios.switches;
        }
        return true;
    }
    return false;
}
void Equipment(platform::REGISTERS &r)
{
    r.ax = oldBios.equipment;
}

struct OLD_ADAPTER_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;
    // Replaces only the equipment call. The test itself must also hold a VIDEO_HOOK with OldVideo,
    // or the video BIOS would not answer like the old adapter.
    void Install(const OLD_BIOS &bios)
    {
        oldBios = bios;
        platform::Pc().SetBuiltIn(0x11, Equipment);
    }
};

TEST_F(OLD_ADAPTER_FIXTURE, EgaSwitchesAndTheEquipmentWordNameTheAdapter)
{
    VIDEO_HOOK hook(OldVideo);
    struct CASE
    {
        OLD_BIOS bios;
        std::uint16_t adapter;
    };
    // The switches decide first and the equipment word second. An EGA with switches 9 has the
    // enhanced display, but with switches 13 the result is a CGA, the same as with no EGA and
    // equipment 20h. Equipment 30h without an EGA gives an MDA.
    static const CASE cases[] = {
        {{true, 6, 0x0020}, GFX_EGA | GFX_COLOUR_DISPLAY},
        {{true, 9, 0x0020}, GFX_EGA | GFX_ENHANCED_DISPLAY},
        {{true, 11, 0x0030}, GFX_EGA | GFX_MONO_DISPLAY}, // no Hercules answers at 3BAh
        {{true, 13, 0x0020}, GFX_CGA | GFX_COLOUR_DISPLAY},
        {{false, 0, 0x0020}, GFX_CGA | GFX_COLOUR_DISPLAY},
        {{false, 0, 0x0030}, GFX_MDA | GFX_MONO_DISPLAY},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.adapter);
        Install(c.bios);
        // Clears the adapter found for the previous case, so that the expected value can only come
        // from this case's BIOS answers.
        gfxState.adapter = 0;
        EXPECT_EQ(GfxGetAdapter(), c.adapter);
    }
}

TEST_F(OLD_ADAPTER_FIXTURE, OnAnEgaTheVgaClassBecomesTheEgaClass)
{
    VIDEO_HOOK hook(OldVideo);
    Install({true, 9, 0x0020});
    // The request succeeds with a lower class: mode 10h has 350 lines, hence maxY 349 instead of
    // the 479 of a true VGA mode.
    EXPECT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_EGA);
    EXPECT_EQ(gfxState.biosMode, 0x10);
    EXPECT_EQ(BiosMode(), 0x10);
    EXPECT_EQ(gfxState.maxY, 349);
    EXPECT_EQ(gfxState.adapter & GFX_EGA, GFX_EGA);
}

TEST_F(OLD_ADAPTER_FIXTURE, AMonochromeAdapterEndsTheProgramInOrder)
{
    VIDEO_HOOK hook(OldVideo);
    // No port device answers at 3BAh in this test, so equipment 30h means a plain monochrome
    // adapter and not a Hercules.
    Install({false, 0, 0x0030});
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GfxSetMode(GFX_CLASS_VGA), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Sorry, no graphics on a Monchrome Display Card\n");
    EXPECT_EQ(GfxExitCode(), 1);
    EXPECT_EQ(BiosMode(), 3);
    // Text needs no graphics: the way back stays open.
    EXPECT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
}

// A Hercules card: its retrace bit at 3BAh changes, and its registers take what comes.
class FAKE_HERCULES : public platform::PORT_DEVICE
{
public:
    // The index register selects which entry of crtc the next data write goes to.
    std::uint8_t status = 0, configuration = 0, index = 0;
    std::uint8_t crtc[16] = {};
    // Keeps each write in order, so a test can look at the last one, which is the state the card
    // is left in.
    std::vector<std::uint8_t> modeControl;

    bool In(std::uint16_t port, std::uint8_t &value) override
    {
        if (port != 0x3BA) return false;
        // Bit 7 flips on each read: 80h, then 00h, then 80h. Code that polls the port for a change
        // sees one at the second read.
        status ^= 0x80;
        value = status;
        return true;
    }
    bool Out(std::uint16_t port, std::uint8_t value) override
    {
        switch (port)
        {
        case 0x3BF:
            configuration = value;
            return true;
        case 0x3B8:
            modeControl.push_back(value);
            return true;
        case 0x3B4:
            index = value;
            return true;
        case 0x3B5:
            // A write to 3B4h chooses the register and the following write to 3B5h fills it. The
            // mask keeps the index within the 16 entries.
            crtc[index & 15] = value;
            return true;
        default:
            return false;
        }
    }
};

TEST_F(OLD_ADAPTER_FIXTURE, AHerculesCardDrawsInItsOwnMode)
{
    VIDEO_HOOK hook(OldVideo);
    Install({false, 0, 0x0030});
    FAKE_HERCULES card;
    // Must come before GfxGetAdapter, since the equipment word is the same as for the plain
    // monochrome adapter and only the answer at 3BAh tells the two apart.
    platform::Pc().AddPortDevice(&card);
    EXPECT_EQ(GfxGetAdapter(), GFX_HERCULES | GFX_MONO_DISPLAY);
    // Every graphics class becomes the Hercules mode.
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_CGA_2);
    EXPECT_EQ(gfxState.biosMode, 9);
    EXPECT_EQ(gfxState.width, 720);
    EXPECT_EQ(gfxState.height, 348);
    EXPECT_EQ(gfxState.bytesPerLine, 90);
    EXPECT_EQ(gfxState.modeFlags, GFX_FOUR_QUARTERS);
    EXPECT_EQ(card.configuration, 3);
    EXPECT_EQ(card.crtc[0], 0x35);
    EXPECT_EQ(card.crtc[11], 0x00);
    ASSERT_FALSE(card.modeControl.empty());
    EXPECT_EQ(card.modeControl.back(), 0x0A); // graphics, video on
    // The BIOS data area's current-mode byte holds 6, although gfxState.biosMode is 9.
    EXPECT_EQ(platform::Pc().Byte(0x0040, 0x49), 6);
    // Rows lie in four quarters of 2000h bytes, 90 bytes a row.
    GfxRasterPixel(8, 5, 1);
    // Row 5 is in quarter 5 mod 4 = 1, at 2000h, and is row 5 / 4 = 1 there, 90 bytes on. Pixel x
    // 8 is the top bit of byte 1, hence 80h.
    EXPECT_EQ(platform::Pc().Byte(0xB000, 0x2000 + 90 + 1), 0x80);
    EXPECT_EQ(GfxRasterRead(8, 5), 1);
    // The card is a local object and is destroyed before the fixture's machine, so it is taken off
    // the port list first.
    platform::Pc().RemovePortDevice(&card);
}

TEST(GfxModeSet, WithoutAGraphicsAdapterTheModeSetFailsAndNothingChanges)
{
    GRAPHICS_MACHINE machine(false);
    EXPECT_EQ(GfxSetMode(GFX_CLASS_VGA), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_ADAPTER);
    EXPECT_EQ(BiosMode(), 3);
    EXPECT_EQ(gfxState.modeFlags, 0);
    EXPECT_EQ(gfxState.videoSelector, nullptr);
}

// The audit's case: a BIOS that does not know the display combination looks like a CGA;
// it ignores the graphics mode, which must not count as set.
TEST(GfxModeSet, AModeTheBiosDidNotTakeIsAFailure)
{
    GRAPHICS_MACHINE machine(false);
    // Answers only function 1A00h and leaves AL at 00h. The mode set itself still goes to a
    // machine without an adapter, which stays in mode 3.
    VIDEO_HOOK hook([](platform::REGISTERS &r) { return r.ax == 0x1A00; });
    EXPECT_EQ(GfxGetAdapter(), GFX_CGA | GFX_COLOUR_DISPLAY);
    EXPECT_EQ(GfxSetMode(GFX_CLASS_VGA), 0);
    EXPECT_EQ(GfxGetError(), GFX_NO_ADAPTER);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_TEXT);
    EXPECT_EQ(gfxState.biosMode, 3);
    EXPECT_EQ(gfxState.modeFlags, 0);
    EXPECT_EQ(BiosMode(), 3);
}

// [SECTION] Mode set and state

struct MODE_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine;
};

TEST_F(MODE_FIXTURE, EveryClassSetsItsModeAndGeometry)
{
    struct CASE
    {
        std::uint16_t request;
        std::int16_t modeClass, biosMode;
        // The mode the emulated VGA is really in. It differs from biosMode for GFX_CLASS_MODE_8,
        // where the library records 8 and the VGA shows 40h.
        int shownMode;
        std::uint16_t flags;
        std::int16_t colors, width, height, bytesPerLine;
    };
    // Requests come in three forms: a class, GFX_BIOS_MODE plus a mode number, or the mode number
    // in the high byte, so 1200h asks for mode 12h. For the last two the class follows from the
    // mode: 0Dh gives class 3.
    static const CASE cases[] = {
        {GFX_CLASS_CGA, 1, 6, 6, GFX_ONE_BIT, 2, 640, 200, 80},
        {GFX_CLASS_CGA_2, 2, 6, 6, GFX_ONE_BIT, 2, 640, 200, 80},
        {GFX_CLASS_EGA, 3, 0x10, 0x10, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 640, 350, 80},
        {GFX_CLASS_VGA, 4, 0x12, 0x12, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 640, 480, 80},
        {GFX_CLASS_256, 5, 0x13, 0x13, GFX_BYTE_PIXELS, 256, 320, 200, 320},
        {GFX_CLASS_MODE_8, 6, 8, 0x40, GFX_FOUR_QUARTERS, 2, 640, 400, 80},
        {GFX_BIOS_MODE + 4, 1, 4, 4, GFX_TWO_BIT, 4, 320, 200, 80},
        {GFX_BIOS_MODE + 0x0D, 3, 0x0D, 0x0D, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 320, 200, 40},
        {GFX_BIOS_MODE + 0x11, 4, 0x11, 0x11, GFX_PLANAR, 2, 640, 480, 80},
        {GFX_BIOS_MODE + 0x13, 5, 0x13, 0x13, GFX_BYTE_PIXELS, 256, 320, 200, 320},
        {0x1200, 4, 0x12, 0x12, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 640, 480, 80},
        {0x0E00, 3, 0x0E, 0x0E, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 640, 200, 80},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.request);
        GfxResetState();
        ASSERT_EQ(GfxSetMode(c.request), 1);
        EXPECT_EQ(gfxState.modeClass, c.modeClass);
        EXPECT_EQ(gfxState.biosMode, c.biosMode);
        EXPECT_EQ(platform::VgaMode(), c.shownMode);
        EXPECT_EQ(gfxState.modeFlags, c.flags);
        EXPECT_EQ(gfxState.colors, c.colors);
        EXPECT_EQ(gfxState.width, c.width);
        EXPECT_EQ(gfxState.height, c.height);
        EXPECT_EQ(gfxState.maxX, c.width - 1);
        EXPECT_EQ(gfxState.maxY, c.height - 1);
        EXPECT_EQ(gfxState.bytesPerLine, c.bytesPerLine);
        EXPECT_EQ(gfxState.defaultForeground, 7);
        EXPECT_EQ(gfxState.defaultBackground, 0);
        // Only the low byte of the flags is compared, so flags in the high byte do not affect
        // which modes expect 80h.
        EXPECT_EQ(gfxState.planarWrites, (c.flags & 0xFF) == GFX_PLANAR ? 0x80 : 0);
        EXPECT_NE(gfxState.videoSelector, nullptr);
        EXPECT_EQ(gfxState.workPool.sizeKB, 16);
        ASSERT_EQ(GfxSetMode(GFX_CLASS_TEXT), 1);
        EXPECT_EQ(BiosMode(), 3);
        EXPECT_EQ(gfxState.modeFlags, 0);
    }
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST_F(MODE_FIXTURE, TheFirstCallRecordsTheStartUpModeAndMinusOneCannotReturnToIt)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    EXPECT_EQ(gfxState.startupMode, 3);
    // A marker: a mode set that got as far as resetting the view would change right from 10 to
    // 639.
    gfxState.clip = GFX_RECT{5, 5, 10, 10};
    EXPECT_EQ(GfxSetMode(GFX_START_MODE), 0);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_VGA);
    EXPECT_EQ(BiosMode(), 0x12);
    EXPECT_EQ(gfxState.clip.right, 10);
}

TEST_F(MODE_FIXTURE, KeepReappliesTheCurrentClassAndEveryModeChangeResetsTheView)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    // Values no fresh mode would have, so each one still present after GFX_KEEP would show that
    // the view was not reset.
    gfxState.clip = GFX_RECT{10, 20, 30, 40};
    gfxState.originX = 7;
    gfxState.originY = 9;
    gfxState.extents[1] = 3;
    gfxState.defaultForeground = 2;
    ASSERT_EQ(GfxSetMode(GFX_KEEP), 1);
    EXPECT_EQ(gfxState.modeClass, GFX_CLASS_VGA);
    EXPECT_EQ(gfxState.clip.left, 0);
    EXPECT_EQ(gfxState.clip.top, 0);
    EXPECT_EQ(gfxState.clip.right, 639);
    EXPECT_EQ(gfxState.clip.bottom, 479);
    EXPECT_EQ(gfxState.originX, 0);
    EXPECT_EQ(gfxState.originY, 0);
    EXPECT_EQ(gfxState.extents[1], 640);
    EXPECT_EQ(gfxState.defaultForeground, 7);

    gfxState.clip = GFX_RECT{10, 20, 30, 40};
    ASSERT_EQ(GfxSetMode(GFX_CLASS_256), 1);
    EXPECT_EQ(gfxState.clip.right, 319);
    EXPECT_EQ(gfxState.clip.left, 0);
}

TEST_F(MODE_FIXTURE, ClassesOutOfRangeAreRefused)
{
    // A bare number is read as a class. 17 is therefore refused, although GFX_BIOS_MODE + 17 is a
    // valid request for mode 11h.
    for (std::uint16_t request : {7, 12, 17})
    {
        EXPECT_EQ(GfxSetMode(request), 0) << request;
        EXPECT_EQ(GfxGetError(), GFX_OUT_OF_RANGE);
    }
    EXPECT_EQ(BiosMode(), 3);
}

TEST_F(MODE_FIXTURE, ClipIsKeptInsideTheScreen)
{
    ASSERT_EQ(GfxSetMode(GFX_CLASS_VGA), 1);
    // The corners may come in either order. x -20 to 700 is cut to 0-639, and y 10 to 500 to
    // 10-479.
    GfxSetClip(700, 500, -20, 10);
    EXPECT_EQ(gfxState.clip.left, 0);
    EXPECT_EQ(gfxState.clip.top, 10);
    EXPECT_EQ(gfxState.clip.right, 639);
    EXPECT_EQ(gfxState.clip.bottom, 479);
    GfxSetClip(700, 0, 800, 10); // wholly off the screen: empty
    EXPECT_GT(gfxState.clip.left, gfxState.clip.right);
}

TEST(GfxModeTables, BiosModesMapToClasses)
{
    struct CASE
    {
        std::int16_t mode, modeClass;
    };
    // Mode numbers are decimal here: 13 is 0Dh and 18 is 12h. Mode 6 maps to class 2, although a
    // request for GFX_CLASS_CGA keeps class 1 in the same mode.
    static const CASE cases[] = {{0, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2},  {7, 0},  {12, 0},
                                 {13, 3}, {16, 3}, {17, 4}, {18, 4}, {19, 5}, {0x6A, 5}};
    for (const CASE &c : cases)
        EXPECT_EQ(GfxClassOfBiosMode(c.mode), c.modeClass) << c.mode;
}

} // namespace
