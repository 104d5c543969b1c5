/*
 * Works out which display adapter is fitted, turns a requested mode into a BIOS mode for it, sets
 * that mode through interrupt 10h and fills gfxState to match. GfxSetMode is the main path: on the
 * first call it detects the adapter and records the mode it starts from, then Decode picks a
 * class, BiosModeOfClass a BIOS mode where none was given, and GfxSetupMode copies the geometry
 * from a table row. The adapter word and current mode in gfxState are shared by these steps, so
 * detection has to precede decoding. An SVGA mode also needs GfxSetSvgaSize before GfxSetupMode,
 * because its table rows have no size of their own.
 */
#include "graphics/lib/gfx_modes.hpp"

#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_svga.hpp"

#include <iterator>

// Sections: tables; detection; mode set; set-up.

const char GFX_MONOCHROME_MESSAGE[] = "Sorry, no graphics on a Monchrome Display Card\n";

// [SECTION] Tables

namespace
{

// Cycles through 1-3 above colour 0, so a non-zero colour never becomes background: 4 gives 1, 15
// gives 3.
const std::uint8_t cgaFourColourMap[16] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
// Besides 0, only entry 2 gives 0; the other entries give 1.
const std::uint8_t twoColourMap[16] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const std::uint8_t sixteenColourMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct SCREEN_SIZE
{
    // Largest coordinates, not counts: 319 stands for a width of 320.
    std::int16_t maxX, maxY;
};

// By size index; slots 10 and 11 receive the size of the SVGA mode being set.
SCREEN_SIZE sizes[12] = {{319, 199}, {639, 199}, {719, 347}, {639, 399}, {319, 199}, {639, 199},
                         {639, 349}, {639, 349}, {639, 479}, {639, 479}, {639, 479}, {639, 479}};

// Used by modes 14 to 18 only: 14 gives slot 5 (640 x 200), 18 gives slot 9 (640 x 480).
// Reordering the sizes table breaks this arithmetic.
constexpr std::int16_t SIZE_BY_MODE = -1;    // size index = BIOS mode - 9
constexpr std::int16_t LINE_IN_BITS = 0;     // bytes per line = (maxX + 1) / 8
constexpr std::int16_t LINE_IN_BYTES = -1;   // bytes per line = maxX + 1

// What GfxSetupMode needs to describe one mode. sizeIndex and bytesPerLine hold either a real
// value or one of the markers above, which are resolved when the row is used; colorMap is null
// where colours are not mapped.
struct SETUP_ROW
{
    std::int16_t mode;
    std::int16_t sizeIndex;
    std::uint16_t flags;
    std::int16_t colors;
    std::int16_t bytesPerLine;
    std::uint16_t segment;
    const std::uint8_t *colorMap;
};

// The BIOS modes up to 19. Mode 0Dh (320 x 200) is a sixteen-colour mode and is set up
// as one, with the sixteen-colour map it always had.
const SETUP_ROW setupRows[] = {
    {2, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {3, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {4, 0, GFX_TWO_BIT, 4, 80, 0xB800, cgaFourColourMap},
    {5, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {6, 1, GFX_ONE_BIT, 2, 80, 0xB800, twoColourMap},
    {7, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {8, 3, GFX_FOUR_QUARTERS, 2, 80, 0xB800, twoColourMap},
    {9, 2, GFX_FOUR_QUARTERS, 2, 90, 0xB000, twoColourMap},
    {10, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {11, 0, GFX_TWO_BIT, 2, 80, 0xB800, cgaFourColourMap},
    {13, 4, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, 40, 0xA000, sixteenColourMap},
    {14, SIZE_BY_MODE, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, LINE_IN_BITS, 0xA000, sixteenColourMap},
    {15, SIZE_BY_MODE, GFX_PLANAR, 2, LINE_IN_BITS, 0xA000, twoColourMap},
    {16, SIZE_BY_MODE, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, LINE_IN_BITS, 0xA000, sixteenColourMap},
    {17, SIZE_BY_MODE, GFX_PLANAR, 2, LINE_IN_BITS, 0xA000, twoColourMap},
    {18, SIZE_BY_MODE, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, LINE_IN_BITS, 0xA000, sixteenColourMap},
    {19, 0, GFX_BYTE_PIXELS, 256, LINE_IN_BYTES, 0xA000, nullptr},
};
// The SVGA forms: 256 colours (the number | 4000h), other even and odd modes above 19.
const SETUP_ROW svga256Row = {0, 11, GFX_BYTE_PIXELS, 256, LINE_IN_BYTES, 0xA000, nullptr};
// Both planar SVGA rows take their size from slots that GfxSetSvgaSize fills with the same value,
// so slot 10 or 11 makes no difference to the geometry.
const SETUP_ROW evenSvgaRow = {0, 10, GFX_PLANAR, 2, LINE_IN_BITS, 0xA000, twoColourMap};
const SETUP_ROW oddSvgaRow = {0, 11, GFX_PLANAR | GFX_SIXTEEN_COLOURS, 16, LINE_IN_BITS, 0xA000,
                              sixteenColourMap};

// Finds the table row of a mode, or null when there is none, as for mode 12. The rows returned are
// static and are not to be freed.
const SETUP_ROW *SetupRow(std::int16_t mode)
{
    // Modes 0 and 1 are looked up as 19 and 20, so 0 gets the 320 x 200 row in 256 colours.
    if (mode >= 0 && mode < 2) mode = static_cast<std::int16_t>(mode + 19);
    // Has to come before the test for modes above 19, since a number with this bit set would pass
    // that one too and get a planar row.
    if (mode & GFX_SVGA_256) return &svga256Row;
    for (const SETUP_ROW &row : setupRows)
        if (row.mode == mode) return &row;
    if (mode > 19) return mode % 2 == 0 ? &evenSvgaRow : &oddSvgaRow;
    return nullptr;
}

// The search takes the first row whose last is not below the mode, so rows must stay in ascending
// order. Mode 13 passes over 12 and stops at 16, giving class 3.
struct CLASS_RANGE
{
    std::int16_t last;
    std::int16_t modeClass;
};
// BIOS mode to class: each row covers the modes above the previous row's last.
const CLASS_RANGE classOfMode[] = {{3, 0}, {5, 1}, {6, 2}, {12, 0}, {16, 3}, {18, 4}};

} // namespace

std::int16_t GfxClassOfBiosMode(std::int16_t mode)
{
    for (const CLASS_RANGE &range : classOfMode)
        if (mode <= range.last) return range.modeClass;
    // Modes above the last row, 19 among them, are all taken as 256-colour.
    return GFX_CLASS_256;
}

// Call this before GfxSetupMode for an SVGA mode; 800 x 600 is stored as 799, 599. The values stay
// until the next call.
void GfxSetSvgaSize(std::int16_t width, std::int16_t height)
{
    sizes[10] = sizes[11] = SCREEN_SIZE{static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(height - 1)};
}

// [SECTION] Detection

namespace
{

platform::REGISTERS Video(std::uint16_t ax, std::uint16_t bx = 0)
{
    platform::REGISTERS r;
    r.ax = ax;
    r.bx = bx;
    GfxRealCall(0x10, r);
    return r;
}

// The display combination's adapter word: 0 when the BIOS does not know the function
// (`answered` false), when it reports no display (`display` 0) or another adapter.
std::uint16_t DisplayCombination(bool &answered, std::uint8_t &display)
{
    const platform::REGISTERS r = Video(0x1A00);
    answered = r.AL() == 0x1A;
    display = r.BL();
    if (!answered) return 0;
    switch (display)
    {
    case 7:
        return GFX_VGA | GFX_MONO_DISPLAY;
    case 8:
    case 11:
        return GFX_VGA | GFX_ANALOG_DISPLAY;
    default:
        return 0;
    }
}

// Tells EGA, CGA, Hercules and MDA apart once the display combination call has not settled it. A
// believable EGA answer needs switches 6 to 12, BH at most 1 and BL at most 3; anything else falls
// back to the equipment word.
std::uint16_t EgaOrOlder()
{
    platform::REGISTERS r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    r.cx = 0xFFFF; // a BIOS without the function leaves the switch setting out of range
    GfxRealCall(0x10, r);
    const std::uint8_t switches = r.CL();
    // Bit 3 of the BIOS data byte at 0040:0087 is set while the EGA is not the active display, in
    // which case the other card is the one to report.
    const bool egaInactive = (GfxReadFar(platform::MakeRealPointer(0x0040, 0x0087)) & 0x08) != 0;
    if (switches < 6 || switches > 12 || r.BH() > 1 || r.BL() > 3 || egaInactive)
    {
        platform::REGISTERS equipment;
        GfxRealCall(0x11, equipment);
        // Equipment bits 4 and 5 both set mean an 80-column monochrome display; only the Hercules
        // test can then separate the two monochrome cards.
        if ((equipment.ax & 0x0030) == 0x0030)
            return GfxHerculesTest() ? GFX_HERCULES | GFX_MONO_DISPLAY : GFX_MDA | GFX_MONO_DISPLAY;
        return GFX_CGA | GFX_COLOUR_DISPLAY;
    }
    if (switches <= 8) return GFX_EGA | GFX_COLOUR_DISPLAY;
    if (switches == 9) return GFX_EGA | GFX_ENHANCED_DISPLAY;
    return GfxHerculesTest() ? GFX_HERCULES | GFX_EGA | GFX_MONO_DISPLAY : GFX_EGA | GFX_MONO_DISPLAY;
}

} // namespace

// Replaces the whole adapter word, including bits GfxSetupMode has added. Display codes other than
// 0, 7, 8 and 11 go on to the EGA test.
void GfxDetectAdapter()
{
    bool answered = false;
    std::uint8_t display = 0;
    const std::uint16_t vga = DisplayCombination(answered, display);
    // A display combination that answers with no active display: nothing to draw on.
    if (vga || (answered && display == 0))
        gfxState.adapter = vga;
    else
        gfxState.adapter = EgaOrOlder();
}

std::uint16_t GfxGetAdapter()
{
    // Zero means both not yet detected and nothing found, so detection runs again on each call
    // until it finds an adapter.
    if (gfxState.adapter == 0) GfxDetectAdapter();
    return gfxState.adapter;
}

// [SECTION] Mode set

namespace
{

std::uint8_t CurrentBiosMode()
{
    // Bit 7 is masked off because the BIOS uses it to mark a mode set without clearing the screen.
    return Video(0x0F00).AL() & 0x7F;
}

// Sets the BIOS mode; false when the BIOS did not take it.
bool SetBiosMode(std::int16_t mode)
{
    // Mode 8 is asked for as 40h and the same number is expected back; the BIOS reports no failure
    // itself, so reading the mode back is the only check.
    const auto value = static_cast<std::uint8_t>(mode == 8 ? 0x40 : mode);
    Video(value);
    return CurrentBiosMode() == (value & 0x7F);
}

struct REQUEST
{
    std::int16_t modeClass = 0;
    std::int16_t biosMode = -1; // -1: chosen by the class
};

// The BIOS mode of a class on this adapter.
std::int16_t BiosModeOfClass(std::int16_t modeClass)
{
    const std::uint16_t adapter = gfxState.adapter;
    const bool monoDisplay = (adapter & GFX_MONO_DISPLAY) != 0;
    switch (modeClass)
    {
    case GFX_CLASS_TEXT:
        return monoDisplay ? 7 : 3;
    case GFX_CLASS_CGA:
    case GFX_CLASS_CGA_2:
        // Mode 9 is the library's number for Hercules graphics, which GfxSetMode sets up without
        // the BIOS.
        return (adapter & GFX_HERCULES) ? 9 : 6;
    case GFX_CLASS_EGA:
        return (adapter & GFX_EGA) && monoDisplay ? 0x0F : 0x10;
    case GFX_CLASS_VGA:
        return !(adapter & GFX_VGA) && monoDisplay ? 0x11 : 0x12;
    case GFX_CLASS_256:
        return GFX_CLASS_256_BIOS_MODE;
    default:
        return 8;
    }
}

} // namespace

void GfxRecordStartMode()
{
    // Only the first call records anything, so startupMode keeps the mode found before the library
    // changed it.
    if (gfxState.started) return;
    const std::int16_t mode = CurrentBiosMode();
    gfxState.biosMode = gfxState.startupMode = mode;
    gfxState.originX = gfxState.originY = 0;
    gfxState.axisSignX = gfxState.axisSignY = 0;
    gfxState.modeClass = GfxClassOfBiosMode(mode);
    gfxState.started = true;
}

namespace
{

// Turns the argument into a class and, for the direct forms, the BIOS mode; false when
// the call is to end here with `result`.
bool Decode(std::uint16_t mode, REQUEST &request, std::int16_t &result)
{
    const std::uint16_t adapter = gfxState.adapter;
    bool fixed = false;
    if (mode == GFX_KEEP)
        request.modeClass = gfxState.modeClass;
    else if (mode >= GFX_BIOS_MODE)
    {
        const auto n = static_cast<std::int16_t>(mode & 0x7FFF);
        request.biosMode = n;
        // Mode 8 is picked out first because the class table would call it text. Modes 9 to 12
        // likewise count as EGA here, though GfxClassOfBiosMode gives them 0.
        request.modeClass = n == 8 ? GFX_CLASS_MODE_8
                            : n <= 7 ? GfxClassOfBiosMode(n)
                            : n <= 16 ? GFX_CLASS_EGA
                            : n <= 18 ? GFX_CLASS_VGA
                                      : GFX_CLASS_256;
        fixed = true;
    }
    else if (mode > 17)
    {
        // The high byte is the BIOS mode: 0x1000 gives 16 with the EGA class, 0x1200 gives 18 with
        // the VGA class.
        request.biosMode = static_cast<std::int16_t>(mode >> 8);
        request.modeClass = mode <= 0x10FF ? GFX_CLASS_EGA : GFX_CLASS_VGA;
        fixed = true;
    }
    else
        request.modeClass = static_cast<std::int16_t>(mode);

    if (request.modeClass > 0 && (adapter & GFX_MDA))
    {
        GfxPrint(GFX_MONOCHROME_MESSAGE);
        gfxState.exitCode = 1;
        result = GfxSetError(GFX_ERROR_NO_ADAPTER);
        return false;
    }
    // Only a request by class is bent to the adapter; a BIOS mode given directly is tried as it
    // is. The steps build on each other: on a CGA, the VGA class first becomes EGA, then CGA, and
    // ends as BIOS mode 6.
    if (!fixed)
    {
        if ((adapter & GFX_HERCULES) && request.modeClass > 0) request.modeClass = GFX_CLASS_CGA_2;
        if (request.modeClass == GFX_CLASS_VGA && !(adapter & GFX_VGA)) request.modeClass = GFX_CLASS_EGA;
        if ((adapter & GFX_CGA) && request.modeClass > 2)
            request.modeClass = request.modeClass == 15 ? GFX_CLASS_CGA_2 : GFX_CLASS_CGA;
    }
    if (request.modeClass < 0 || request.modeClass > GFX_CLASS_MODE_8)
    {
        result = GfxSetError(GFX_ERROR_MODE_RANGE);
        return false;
    }
    return true;
}

} // namespace

std::int16_t GfxSetMode(std::uint16_t mode)
{
    if (!gfxState.started)
    {
        const std::uint16_t adapter = GfxGetAdapter();
        if (adapter == 0 || (adapter & 0x1C00) == 0x1C00) return GfxSetError(GFX_ERROR_NO_ADAPTER);
        GfxRecordStartMode();
        // From here the request is an ordinary class: starting in mode 3 gives class 0, which is
        // text.
        if (mode == GFX_START_MODE) mode = static_cast<std::uint16_t>(gfxState.modeClass);
    }
    if (mode == GFX_START_MODE)
    {
        if (gfxState.startupMode <= 256) return 0;
        mode = static_cast<std::uint16_t>(GFX_BIOS_MODE + gfxState.startupMode);
    }
    // The current SVGA mode is set up again as it is; its BIOS number has no class.
    if (mode == GFX_KEEP && gfxSvga.currentMode) return GfxSetSvgaMode(static_cast<std::int16_t>(-gfxSvga.currentMode));
    REQUEST request;
    std::int16_t result = 0;
    if (!Decode(mode, request, result)) return result;

    const std::int16_t previousClass = gfxState.modeClass;
    const std::int16_t biosMode = request.biosMode >= 0 ? request.biosMode : BiosModeOfClass(request.modeClass);
    if (request.modeClass == GFX_CLASS_TEXT && request.biosMode < 0 && previousClass == GFX_CLASS_CGA)
        SetBiosMode(6);
    // When the mode is already current the BIOS is not called, so the screen is not cleared. A
    // mode the BIOS refuses returns before modeClass and biosMode change, leaving them on the old
    // mode.
    if (biosMode != gfxState.biosMode && gfxState.biosMode != GFX_SVGA_MARKER)
    {
        if (biosMode == 9)
        {
            GfxSetVideoSegment(0xB000);
            GfxHerculesGraphics();
        }
        else if (!SetBiosMode(biosMode))
            return GfxSetError(GFX_ERROR_NO_ADAPTER);
        gfxState.defaultForeground = 7;
        gfxState.defaultBackground = 0;
    }
    gfxSvga.currentMode = 0;
    gfxState.bytesPerLine = 80;
    gfxState.clip.left = gfxState.clip.top = 0;
    gfxState.modeClass = request.modeClass;
    gfxState.biosMode = biosMode;
    // Text ends here without GfxSetupMode, so width, height, colours and colour map keep the
    // values of the last graphics mode.
    if (request.modeClass == GFX_CLASS_TEXT)
    {
        GfxSetVideoSegment(0xB800);
        gfxState.modeFlags = 0;
        gfxState.planarWrites = 0;
        return 1;
    }
    GfxSetupMode(biosMode);
    return 1;
}

// [SECTION] Set-up

std::int16_t GfxSetupMode(std::int16_t mode)
{
    const SETUP_ROW *row = SetupRow(mode);
    if (!row) return GfxSetError(GFX_ERROR_MODE_RANGE);
    GFX_STATE &s = gfxState;
    const std::int16_t sizeIndex = row->sizeIndex == SIZE_BY_MODE ? static_cast<std::int16_t>(mode - 9) : row->sizeIndex;
    s.modeFlags = row->flags;
    s.colors = row->colors;
    s.colorMap = row->colorMap;
    s.maxX = sizes[sizeIndex].maxX;
    s.maxY = sizes[sizeIndex].maxY;
    s.width = static_cast<std::int16_t>(s.maxX + 1);
    s.height = static_cast<std::int16_t>(s.maxY + 1);
    // Comes after the new size is stored, since the clip rectangle is to cover the new screen.
    GfxClipToScreen();
    GfxSetVideoSegment(row->segment);
    // Mode 18 gives 640 / 8 = 80 bytes, mode 19 one byte per pixel, 320; other rows state the
    // length outright.
    s.bytesPerLine = row->bytesPerLine == LINE_IN_BITS    ? static_cast<std::int16_t>(s.width / 8)
                     : row->bytesPerLine == LINE_IN_BYTES ? s.width
                                                          : row->bytesPerLine;
    // A mode being set up counts as proof of the adapter: 18 and above add VGA, 13 to 17 add EGA.
    // Bits are only added, and later mode requests are decoded with them.
    if (mode >= 0x12)
        s.adapter |= GFX_VGA;
    else if (mode >= 13)
        s.adapter |= GFX_EGA;
    // Only the low byte is compared, so flag bits above it do not affect the choice.
    s.planarWrites = (s.modeFlags & 0xFF) == GFX_PLANAR ? 0x80 : 0;
    s.originX = s.originY = 0;
    s.axisSignX = s.axisSignY = 0;
    s.extents[0] = s.extents[1] = s.width;
    s.extents[2] = s.extents[3] = s.height;
    s.worldScaling = 0;
    s.rotation = 0;
    s.defaultForeground = 7;
    s.defaultBackground = 0;
    GfxResetBank();
    return GfxSetWorkMemory(0, nullptr);
}
