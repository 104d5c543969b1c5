// Sections: buffers; the palette functions; display combination and EGA information;
// the VESA BIOS; the chip makers' extensions; dispatch.

#include "platform/bios/bios.hpp"
#include "platform/vga/vga_adapter.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform
{

namespace
{

// Where the BIOS keeps its own data in the video ROM.
constexpr std::uint16_t VESA_OEM_OFFSET = 0x7800;
constexpr std::uint16_t VESA_MODE_LIST_OFFSET = 0x7820;
constexpr char VESA_OEM_NAME[] = "VIRTUAL PC VGA";
static_assert(sizeof VESA_OEM_NAME <= VESA_MODE_LIST_OFFSET - VESA_OEM_OFFSET);
static_assert(VESA_MODE_LIST_OFFSET + 2 * 9 <= VESA_WINDOW_FUNCTION_OFFSET);

constexpr std::uint16_t VESA_VERSION = 0x0102;
constexpr std::uint16_t VESA_MEMORY_UNITS = VGA_PLANES * VGA_PLANE_SIZE / 0x10000;
constexpr std::uint16_t VESA_OK = 0x004F;
constexpr std::uint16_t VESA_FAILED = 0x014F;
constexpr std::uint32_t VESA_BLOCK_SIZE = 256;

constexpr std::uint8_t DISPLAY_NONE = 0x00;
constexpr std::uint8_t DISPLAY_VGA_COLOUR = 0x08;

// [SECTION] Buffers
// A caller's buffer: the protected-mode pointer of the call, else the real-mode address.
// Within the image, a buffer that starts a block of real-mode memory gets no more bytes
// than the block holds.
struct BUFFER
{
    std::uint8_t *data = nullptr;
    std::uint32_t size = 0;
};

BUFFER CallerBuffer(const REGISTERS &registers, std::uint16_t segment, std::uint16_t offset, std::uint32_t wanted)
{
    VIRTUAL_PC &pc = Pc();
    std::uint32_t linear = 0;
    if (registers.pointer && !pc.LinearOf(registers.pointer, linear))
        return BUFFER{static_cast<std::uint8_t *>(registers.pointer), wanted};
    if (!registers.pointer) linear = LinearAddress(segment, offset);
    std::uint32_t size = wanted;
    if (linear % 16 == 0 && linear / 16 <= 0xFFFF)
        if (const std::uint32_t block = pc.RealBlockSize(static_cast<std::uint16_t>(linear / 16)))
            size = std::min(size, block);
    if (linear >= IMAGE_SIZE) return BUFFER{};
    size = std::min(size, IMAGE_SIZE - linear);
    return BUFFER{pc.Linear(linear, size), size};
}

void Put(BUFFER &buffer, std::uint32_t at, std::uint8_t value)
{
    if (at < buffer.size) buffer.data[at] = value;
}
void PutWord(BUFFER &buffer, std::uint32_t at, std::uint16_t value)
{
    Put(buffer, at, static_cast<std::uint8_t>(value & 0xFF));
    Put(buffer, at + 1, static_cast<std::uint8_t>(value >> 8));
}
std::uint8_t Get(const BUFFER &buffer, std::uint32_t at)
{
    return at < buffer.size ? buffer.data[at] : 0;
}

// [SECTION] The palette functions
constexpr std::uint8_t AR_MODE = 0x10;
constexpr std::uint8_t AR_OVERSCAN = 0x11;
constexpr std::uint8_t AR_COLOUR_SELECT = 0x14;

std::uint8_t Grey(const std::uint8_t rgb[3])
{
    return static_cast<std::uint8_t>((30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2] + 50) / 100);
}

bool PaletteFunction(REGISTERS &registers)
{
    VGA_ADAPTER &vga = Vga();
    const std::uint8_t first = registers.BL();
    switch (registers.AL())
    {
    case 0x00:
        if (first > AR_COLOUR_SELECT) return false;
        vga.attribute[first] = registers.BH();
        break;
    case 0x01:
        vga.attribute[AR_OVERSCAN] = registers.BH();
        break;
    case 0x02:
    {
        const BUFFER table = CallerBuffer(registers, registers.es, registers.dx, 17);
        for (int i = 0; i < 16; ++i)
            vga.attribute[i] = Get(table, static_cast<std::uint32_t>(i));
        vga.attribute[AR_OVERSCAN] = Get(table, 16);
        break;
    }
    case 0x07:
        if (first > AR_COLOUR_SELECT) return false;
        registers.SetBH(vga.attribute[first]);
        return true;
    case 0x08:
        registers.SetBH(vga.attribute[AR_OVERSCAN]);
        return true;
    case 0x09:
    {
        BUFFER table = CallerBuffer(registers, registers.es, registers.dx, 17);
        for (int i = 0; i < 16; ++i)
            Put(table, static_cast<std::uint32_t>(i), vga.attribute[i]);
        Put(table, 16, vga.attribute[AR_OVERSCAN]);
        return true;
    }
    case 0x10:
    {
        std::uint8_t *entry = vga.dac[registers.bx & 0xFF];
        entry[0] = registers.DH() & 0x3F;
        entry[1] = registers.CH() & 0x3F;
        entry[2] = registers.CL() & 0x3F;
        break;
    }
    case 0x12:
    case 0x17:
    {
        BUFFER table = CallerBuffer(registers, registers.es, registers.dx, 3u * registers.cx);
        for (std::uint32_t i = 0; i < registers.cx; ++i)
        {
            std::uint8_t *entry = vga.dac[(registers.bx + i) & 0xFF];
            for (std::uint32_t c = 0; c < 3; ++c)
                if (registers.AL() == 0x12)
                    entry[c] = Get(table, 3 * i + c) & 0x3F;
                else
                    Put(table, 3 * i + c, entry[c]);
        }
        if (registers.AL() == 0x17) return true;
        break;
    }
    case 0x13:
        if (first == 0)
            vga.attribute[AR_MODE] = static_cast<std::uint8_t>((vga.attribute[AR_MODE] & 0x7F) | (registers.BH() & 1) << 7);
        else if (first == 1)
            vga.attribute[AR_COLOUR_SELECT] = static_cast<std::uint8_t>(
                (vga.attribute[AR_MODE] & 0x80) ? registers.BH() & 0x0F : (registers.BH() & 3) << 2);
        else
            return false;
        break;
    case 0x15:
    {
        const std::uint8_t *entry = vga.dac[registers.bx & 0xFF];
        registers.SetDH(entry[0]);
        registers.SetCH(entry[1]);
        registers.SetCL(entry[2]);
        return true;
    }
    case 0x18:
        vga.pixelMask = first;
        break;
    case 0x19:
        registers.SetBL(vga.pixelMask);
        return true;
    case 0x1A:
    {
        const bool sixteenPages = (vga.attribute[AR_MODE] & 0x80) != 0;
        registers.SetBL(sixteenPages ? 1 : 0);
        registers.SetBH(static_cast<std::uint8_t>(sixteenPages ? vga.attribute[AR_COLOUR_SELECT] & 0x0F
                                                               : (vga.attribute[AR_COLOUR_SELECT] >> 2) & 3));
        return true;
    }
    case 0x1B:
        for (std::uint32_t i = 0; i < registers.cx; ++i)
        {
            std::uint8_t *entry = vga.dac[(registers.bx + i) & 0xFF];
            std::fill(entry, entry + 3, Grey(entry));
        }
        break;
    default:
        return false;
    }
    vga.Changed();
    return true;
}

// [SECTION] Display combination and EGA information
bool DisplayCombination(REGISTERS &registers)
{
    if (registers.AL() > 0x01) return false;
    if (registers.AL() == 0x00) registers.bx = Vga().Present() ? DISPLAY_VGA_COLOUR : DISPLAY_NONE;
    registers.SetAL(0x1A);
    return true;
}

// [SECTION] The VESA BIOS
void VesaInformation(REGISTERS &registers)
{
    BUFFER block = CallerBuffer(registers, registers.es, registers.di, VESA_BLOCK_SIZE);
    for (std::uint32_t i = 0; i < block.size; ++i)
        block.data[i] = 0;
    const char signature[] = "VESA";
    for (std::uint32_t i = 0; i < 4; ++i)
        Put(block, i, static_cast<std::uint8_t>(signature[i]));
    PutWord(block, 4, VESA_VERSION);
    PutWord(block, 6, VESA_OEM_OFFSET);
    PutWord(block, 8, VIDEO_ROM_SEGMENT);
    PutWord(block, 14, VESA_MODE_LIST_OFFSET);
    PutWord(block, 16, VIDEO_ROM_SEGMENT);
    PutWord(block, 18, VESA_MEMORY_UNITS);
    registers.ax = VESA_OK;
}

bool VesaModeInformation(REGISTERS &registers)
{
    const VGA_MODE *mode = FindVesaMode(registers.cx & 0x1FF);
    if (!mode) return false;
    BUFFER block = CallerBuffer(registers, registers.es, registers.di, VESA_BLOCK_SIZE);
    for (std::uint32_t i = 0; i < block.size; ++i)
        block.data[i] = 0;
    const bool planar = mode->layout == LAYOUT_PLANAR;
    PutWord(block, 0, 0x001B); // supported, with this information, colour, graphics
    Put(block, 2, 0x07);       // window A: there, readable, writable
    Put(block, 3, 0x00);       // no window B
    PutWord(block, 4, 64);     // granularity, KiB
    PutWord(block, 6, 64);     // size, KiB
    PutWord(block, 8, VGA_WINDOW_SEGMENT);
    PutWord(block, 10, 0);
    PutWord(block, 12, VESA_WINDOW_FUNCTION_OFFSET);
    PutWord(block, 14, VIDEO_ROM_SEGMENT);
    PutWord(block, 16, mode->bytesPerLine);
    PutWord(block, 18, mode->width);
    PutWord(block, 20, mode->height);
    Put(block, 22, 8);
    Put(block, 23, mode->characterHeight);
    Put(block, 24, planar ? 4 : 1);
    Put(block, 25, mode->bitsPerPixel);
    Put(block, 26, 1);
    Put(block, 27, planar ? 3 : 4); // planar, packed pixel
    Put(block, 28, 0);
    // Pages: a planar frame fills one plane as far as it goes, a packed one all of memory.
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(mode->bytesPerLine) * mode->height;
    const std::uint32_t capacity = planar ? VGA_PLANE_SIZE : VGA_PLANES * VGA_PLANE_SIZE;
    Put(block, 29, static_cast<std::uint8_t>(capacity / frameBytes - 1));
    Put(block, 30, 1);
    return true;
}

bool VesaSetMode(REGISTERS &registers)
{
    const std::uint16_t number = registers.bx & 0x1FF;
    const bool clear = (registers.bx & 0x8000) == 0;
    if (registers.bx & 0x4000) return false; // no linear frame buffer: the window only
    if (number < 0x100)
    {
        REGISTERS set;
        set.ax = static_cast<std::uint16_t>((number & 0x7F) | (clear ? 0 : 0x80));
        Pc().Interrupt(0x10, set);
        return Pc().Byte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE) == (number & 0x7F);
    }
    const VGA_MODE *mode = FindVesaMode(number);
    if (!mode) return false;
    Vga().SetUp(*mode, clear);
    ExtensionModeSet();
    return true;
}

// The window function, as 4F05h and as the far routine: BH 0 sets window A (BL 0) to
// DX granules, BH 1 reads it into DX.
bool WindowControl(REGISTERS &registers)
{
    if (registers.BL() != 0) return false;
    if (registers.BH() == 0)
        Vga().SetBank(registers.dx);
    else if (registers.BH() == 1)
        registers.dx = static_cast<std::uint16_t>(Vga().Bank());
    else
        return false;
    return true;
}

void WindowFunction(REGISTERS &registers)
{
    registers.ax = WindowControl(registers) ? VESA_OK : VESA_FAILED;
}

bool VesaFunction(REGISTERS &registers)
{
    bool done = false;
    switch (registers.AL())
    {
    case 0x00:
        VesaInformation(registers);
        return true;
    case 0x01:
        done = VesaModeInformation(registers);
        break;
    case 0x02:
        done = VesaSetMode(registers);
        break;
    case 0x03:
    {
        const VGA_MODE *mode = Vga().Mode();
        registers.bx = mode && mode->number >= 0x100 ? mode->number : Pc().Byte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE);
        done = true;
        break;
    }
    case 0x05:
        done = WindowControl(registers);
        break;
    default:
        return false;
    }
    registers.ax = done ? VESA_OK : VESA_FAILED;
    return true;
}

// [SECTION] The chip makers' extensions
// The probes of SVGA chips that this adapter is not: their BIOS functions change nothing.
struct PROBE
{
    std::uint8_t ah;
    int al; // -1: any
    int bl; // -1: any
    int bh; // -1: any
};
const PROBE chipProbes[] = {
    {0x12, -1, 0x06, 0x55}, // ATI: is this mode supported (BX 5506h, BP answers)
    {0x12, -1, 0x80, -1},   // Cirrus Logic: chip number
    {0x12, -1, 0x85, -1},   // Cirrus Logic: memory
    {0x12, -1, 0xA0, -1},   // Cirrus Logic: is this mode available
    {0x6F, -1, -1, -1},     // Video Seven: installation, mode set, memory
};

bool IsChipProbe(const REGISTERS &registers)
{
    for (const PROBE &probe : chipProbes)
        if (probe.ah == registers.AH() && (probe.al < 0 || probe.al == registers.AL()) &&
            (probe.bl < 0 || probe.bl == registers.BL()) && (probe.bh < 0 || probe.bh == registers.BH()))
            return true;
    return false;
}

void EgaInformation(REGISTERS &registers)
{
    registers.SetBH(0x00); // colour
    registers.SetBL(0x03); // 256 KiB
    registers.SetCH(0x00);
    registers.SetCL(0x09); // the switches of an enhanced colour display
}

} // namespace

// [SECTION] Dispatch

bool VGA_ADAPTER::Interrupt(REGISTERS &registers)
{
    if (IsChipProbe(registers)) return true;
    switch (registers.AH())
    {
    case 0x10:
        return present && PaletteFunction(registers);
    case 0x12:
        if (registers.BL() != 0x10) return false;
        if (present) EgaInformation(registers); // without an EGA, BL stays 10h
        return true;
    case 0x1A:
        return DisplayCombination(registers);
    case 0x4F:
        if (!present) return true; // no VESA BIOS: AL does not come back as 4Fh
        return VesaFunction(registers);
    default:
        return false;
    }
}

void InstallVgaBios(bool present)
{
    VIRTUAL_PC &pc = Pc();
    const REAL_POINTER windowFunction = MakeRealPointer(VIDEO_ROM_SEGMENT, VESA_WINDOW_FUNCTION_OFFSET);
    if (!present)
    {
        pc.SetFarRoutine(windowFunction, nullptr);
        return;
    }
    std::uint8_t *oem = pc.Address(VIDEO_ROM_SEGMENT, VESA_OEM_OFFSET, sizeof VESA_OEM_NAME);
    std::memcpy(oem, VESA_OEM_NAME, sizeof VESA_OEM_NAME);
    int count = 0;
    const VGA_MODE *modes = VesaModes(count);
    std::uint16_t at = VESA_MODE_LIST_OFFSET;
    for (int i = 0; i < count; ++i, at = static_cast<std::uint16_t>(at + 2))
        pc.SetWord(VIDEO_ROM_SEGMENT, at, modes[i].number);
    pc.SetWord(VIDEO_ROM_SEGMENT, at, 0xFFFF);
    pc.SetByte(VIDEO_ROM_SEGMENT, VESA_WINDOW_FUNCTION_OFFSET, 0xCB); // RETF
    pc.SetFarRoutine(windowFunction, WindowFunction);
    // The EGA and VGA bytes of the BIOS data area: active, 256 KiB; the switches; VGA.
    pc.SetByte(BIOS_DATA_SEGMENT, 0x87, 0x60);
    pc.SetByte(BIOS_DATA_SEGMENT, 0x88, 0x09);
    pc.SetByte(BIOS_DATA_SEGMENT, 0x89, 0x11);
}

} // namespace platform
