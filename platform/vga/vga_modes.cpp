// Sections: the mode table; palettes; setting a mode up; text modes.

#include "platform/bios/bios.hpp"
#include "platform/vga/vga_adapter.hpp"

#include <algorithm>
#include <iterator>

namespace platform
{

namespace
{

// [SECTION] The mode table
// clang-format off
const VGA_MODE biosModes[] = {
    // mode  byte  width height layout           bits  line  char  palette           misc
    {0x04, 0x04,  320, 200, LAYOUT_CGA4,     2,   80,    8, PALETTE_CGA4,     0x63},
    {0x05, 0x05,  320, 200, LAYOUT_CGA4,     2,   80,    8, PALETTE_CGA4,     0x63},
    {0x06, 0x06,  640, 200, LAYOUT_CGA2,     1,   80,    8, PALETTE_MONO,     0x63},
    {0x0D, 0x0D,  320, 200, LAYOUT_PLANAR,   4,   40,    8, PALETTE_TEXT,     0x63},
    {0x0E, 0x0E,  640, 200, LAYOUT_PLANAR,   4,   80,    8, PALETTE_TEXT,     0x63},
    {0x0F, 0x0F,  640, 350, LAYOUT_PLANAR,   1,   80,   14, PALETTE_MONO,     0xA2},
    {0x10, 0x10,  640, 350, LAYOUT_PLANAR,   4,   80,   14, PALETTE_TEXT,     0xA3},
    {0x11, 0x11,  640, 480, LAYOUT_PLANAR,   1,   80,   16, PALETTE_MONO,     0xE3},
    {0x12, 0x12,  640, 480, LAYOUT_PLANAR,   4,   80,   16, PALETTE_TEXT,     0xE3},
    {0x13, 0x13,  320, 200, LAYOUT_CHAIN4,   8,  320,    8, PALETTE_NONE,     0x63},
    {0x40, 0x40,  640, 400, LAYOUT_QUARTERS, 1,   80,   16, PALETTE_MONO,     0x63},
};
// The VESA modes keep 60h + their index as the BIOS data area's mode byte.
const VGA_MODE vesaModes[] = {
    {0x100, 0x60,  640,  400, LAYOUT_CHAIN4, 8,  640, 16, PALETTE_NONE,     0x63},
    {0x101, 0x61,  640,  480, LAYOUT_CHAIN4, 8,  640, 16, PALETTE_NONE,     0xE3},
    {0x102, 0x62,  800,  600, LAYOUT_PLANAR, 4,  100, 16, PALETTE_IDENTITY, 0xE3},
    {0x103, 0x63,  800,  600, LAYOUT_CHAIN4, 8,  800, 16, PALETTE_NONE,     0xE3},
    {0x104, 0x64, 1024,  768, LAYOUT_PLANAR, 4,  128, 16, PALETTE_IDENTITY, 0xE3},
    {0x105, 0x65, 1024,  768, LAYOUT_CHAIN4, 8, 1024, 16, PALETTE_NONE,     0xE3},
    {0x106, 0x66, 1280, 1024, LAYOUT_PLANAR, 4,  160, 16, PALETTE_IDENTITY, 0xE3},
    {0x107, 0x67, 1280, 1024, LAYOUT_CHAIN4, 8, 1280, 16, PALETTE_NONE,     0xE3},
};
// clang-format on
static_assert(std::size(vesaModes) == 8);

// The sequencer, graphics controller and attribute mode of each layout.
struct LAYOUT_REGISTERS
{
    std::uint8_t mapMask, memoryMode, graphicsMode, graphicsMisc, attributeMode;
};
// clang-format off
const LAYOUT_REGISTERS layoutRegisters[] = {
    {0x0F, 0x06, 0x00, 0x05, 0x01}, // planar
    {0x0F, 0x0E, 0x40, 0x05, 0x41}, // chain 4
    {0x01, 0x06, 0x00, 0x0D, 0x01}, // CGA two colours
    {0x03, 0x02, 0x30, 0x0F, 0x01}, // CGA four colours
    {0x01, 0x06, 0x00, 0x0D, 0x01}, // four quarters
};
// clang-format on
static_assert(std::size(layoutRegisters) == LAYOUT_QUARTERS + 1);

constexpr std::uint32_t CGA_MEMORY = 0xB8000;
constexpr std::uint32_t CGA_MEMORY_SIZE = 0x8000;

// [SECTION] Palettes
// The attribute palette of the text colours: brown is 14h, the bright colours 38h-3Fh.
const std::uint8_t textPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
const std::uint8_t cga4Palette[4] = {0x00, 0x3B, 0x3D, 0x3F};
const std::uint8_t greyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// The 64 colours of an EGA palette register: bits 0-2 blue, green and red at two thirds,
// bits 3-5 the same at one third.
void EgaColour(int value, std::uint8_t rgb[3])
{
    rgb[0] = static_cast<std::uint8_t>(42 * ((value >> 2) & 1) + 21 * ((value >> 5) & 1));
    rgb[1] = static_cast<std::uint8_t>(42 * ((value >> 1) & 1) + 21 * ((value >> 4) & 1));
    rgb[2] = static_cast<std::uint8_t>(42 * (value & 1) + 21 * ((value >> 3) & 1));
}

// The hues of the 256-colour palette: blue to magenta, red, yellow, green, cyan and back,
// each component as a step 0-4 from the group's low to its high value.
// clang-format off
const std::uint8_t hueSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};
// clang-format on

} // namespace

const VGA_MODE *FindBiosMode(std::uint8_t number)
{
    for (const VGA_MODE &mode : biosModes)
        if (mode.number == number) return &mode;
    return nullptr;
}

const VGA_MODE *FindVesaMode(std::uint16_t number)
{
    for (const VGA_MODE &mode : vesaModes)
        if (mode.number == number) return &mode;
    return nullptr;
}

const VGA_MODE *VesaModes(int &count)
{
    count = static_cast<int>(std::size(vesaModes));
    return vesaModes;
}

void LoadModePalette(VGA_ADAPTER &vga, VGA_PALETTE palette)
{
    for (int i = 0; i < 16; ++i)
    {
        std::uint8_t value = 0;
        switch (palette)
        {
        case PALETTE_TEXT:
            value = textPalette[i];
            break;
        case PALETTE_MONO:
            value = i == 0 ? 0x00 : 0x3F;
            break;
        case PALETTE_CGA4:
            value = cga4Palette[i & 3];
            break;
        case PALETTE_IDENTITY:
        case PALETTE_NONE:
            value = static_cast<std::uint8_t>(i);
            break;
        }
        vga.attribute[i] = value;
    }
    vga.attribute[0x11] = 0x00;
    vga.attribute[0x12] = 0x0F;
    vga.attribute[0x13] = 0x00;
    vga.attribute[0x14] = 0x00;
    vga.Changed();
}

// The 16-colour modes get the 64 EGA colours in entries 0-63; the 256-colour modes the
// standard 16, a grey ramp and 9 groups of 24 hues (three brightnesses, each at three
// saturations), the last 8 entries black.
void LoadDefaultDac(VGA_ADAPTER &vga, bool colours256)
{
    for (auto &entry : vga.dac)
        std::fill(std::begin(entry), std::end(entry), 0);
    if (!colours256)
    {
        for (int i = 0; i < 64; ++i)
            EgaColour(i, vga.dac[i]);
        vga.Changed();
        return;
    }
    for (int i = 0; i < 16; ++i)
    {
        EgaColour(textPalette[i], vga.dac[i]);
        std::fill(std::begin(vga.dac[16 + i]), std::end(vga.dac[16 + i]), greyRamp[i]);
    }
    static const int highs[3] = {63, 28, 16};
    int entry = 32;
    for (int high : highs)
        for (int saturation = 0; saturation < 3; ++saturation)
        {
            const int low = saturation == 0 ? 0 : saturation == 1 ? high * 31 / 63 : high * 45 / 63;
            for (const auto &hue : hueSteps)
            {
                for (int c = 0; c < 3; ++c)
                    vga.dac[entry][c] = static_cast<std::uint8_t>(low + ((high - low) * hue[c] + 2) / 4);
                ++entry;
            }
        }
    vga.Changed();
}

// [SECTION] Setting a mode up

bool VGA_ADAPTER::SetMode(std::uint8_t number, bool clear)
{
    if (!present) return false;
    const VGA_MODE *found = FindBiosMode(number);
    if (!found) return false;
    SetUp(*found, clear);
    return true;
}

void VGA_ADAPTER::SetUp(const VGA_MODE &newMode, bool clear)
{
    mode = &newMode;
    bank = 0;
    std::fill(std::begin(latch), std::end(latch), 0);
    const LAYOUT_REGISTERS &layout = layoutRegisters[newMode.layout];
    misc = newMode.misc;
    const bool halfClock = newMode.width == 320;
    const std::uint8_t sequencerValues[5] = {0x03, static_cast<std::uint8_t>(halfClock ? 0x09 : 0x01),
                                             layout.mapMask, 0x00, layout.memoryMode};
    std::copy(std::begin(sequencerValues), std::end(sequencerValues), sequencer);
    const std::uint8_t graphicsValues[9] = {0, 0, 0, 0, 0, layout.graphicsMode, layout.graphicsMisc, 0x0F, 0xFF};
    std::copy(std::begin(graphicsValues), std::end(graphicsValues), graphics);
    std::fill(std::begin(crtc), std::end(crtc), 0);
    const bool chained = newMode.layout == LAYOUT_CHAIN4;
    const int scanLines = newMode.height == 200 ? 400 : newMode.height;
    crtc[0x01] = static_cast<std::uint8_t>(std::min(255, newMode.width / 8 - 1));
    crtc[0x09] = newMode.height == 200 ? 0x41 : 0x40;
    crtc[0x12] = static_cast<std::uint8_t>((scanLines - 1) & 0xFF);
    crtc[0x13] = static_cast<std::uint8_t>(newMode.bytesPerLine / (chained ? 8 : 2));
    crtc[0x14] = chained ? 0x40 : 0x00;
    crtc[0x17] = newMode.layout >= LAYOUT_CGA2 ? 0xC2 : 0xE3;
    LoadModePalette(*this, newMode.palette);
    attribute[0x10] = layout.attributeMode;
    LoadDefaultDac(*this, newMode.palette == PALETTE_NONE || newMode.palette == PALETTE_IDENTITY);
    pixelMask = 0xFF;
    if (clear)
    {
        if (newMode.layout >= LAYOUT_CGA2)
        {
            std::uint8_t *memory = Pc().Linear(CGA_MEMORY, CGA_MEMORY_SIZE);
            std::fill(memory, memory + CGA_MEMORY_SIZE, 0);
        }
        else
            ClearPlanes();
    }

    VIRTUAL_PC &pc = Pc();
    const int columns = newMode.width / 8;
    const int lines = newMode.height / newMode.characterHeight;
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE, newMode.biosByte);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_COLUMNS, static_cast<std::uint16_t>(columns));
    const std::uint32_t pageBytes =
        newMode.layout >= LAYOUT_CGA2 ? 0x4000u : static_cast<std::uint32_t>(newMode.bytesPerLine) * newMode.height;
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_PAGE_SIZE, static_cast<std::uint16_t>(std::min<std::uint32_t>(pageBytes, 0xFFFF)));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_PAGE_START, 0);
    for (std::uint16_t page = 0; page < 8; ++page)
        pc.SetWord(BIOS_DATA_SEGMENT, static_cast<std::uint16_t>(BDA_CURSOR_POSITIONS + 2 * page), 0);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_ACTIVE_PAGE, 0);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_CRTC_PORT, CrtcPort());
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_ROWS_MINUS_ONE, static_cast<std::uint8_t>(lines - 1));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_CHARACTER_HEIGHT, newMode.characterHeight);
    frame.clear();
    cgaShown.clear();
    Changed();
}

void VGA_ADAPTER::SetBank(std::uint32_t position)
{
    bank = position;
}

void VGA_ADAPTER::Describe(DISPLAY_VIEW &view)
{
    if (!mode) return;
    view.width = mode->width;
    view.height = mode->height;
    view.monochrome = mode->palette == PALETTE_MONO;
}

// [SECTION] Text modes
// The text BIOS keeps the text itself; the adapter takes the text state of its registers
// and palettes, with the CRT controller at 3B4h for the monochrome mode 7.
void VGA_ADAPTER::TextModeSet()
{
    if (!present) return;
    const bool mono = Pc().Byte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE) == 7;
    mode = nullptr;
    bank = 0;
    misc = mono ? 0x66 : 0x67;
    const std::uint8_t sequencerValues[5] = {0x03, 0x00, 0x03, 0x00, 0x02};
    std::copy(std::begin(sequencerValues), std::end(sequencerValues), sequencer);
    const std::uint8_t graphicsValues[9] = {0, 0, 0, 0, 0, 0x10, static_cast<std::uint8_t>(mono ? 0x0A : 0x0E),
                                            0x00, 0xFF};
    std::copy(std::begin(graphicsValues), std::end(graphicsValues), graphics);
    std::fill(std::begin(crtc), std::end(crtc), 0);
    crtc[0x01] = 0x4F;
    crtc[0x09] = 0x4F;
    crtc[0x0A] = 0x0D;
    crtc[0x0B] = 0x0E;
    crtc[0x13] = 0x28;
    crtc[0x17] = 0xA3;
    LoadModePalette(*this, PALETTE_TEXT);
    attribute[0x10] = 0x0C;
    LoadDefaultDac(*this, false);
    pixelMask = 0xFF;
    frame.clear();
    cgaShown.clear();
    Changed();
}

} // namespace platform
