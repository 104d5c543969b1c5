// The window at A0000h: reads with the latches and the two read modes, writes through
// the four write modes.

#include "platform/vga/vga_adapter.hpp"

namespace platform
{

namespace
{

// Carries single bytes between the A0000h window and the four planes. Read and Write both ask
// PlaneOffset where an address falls; when it refuses, a read gives FFh and a write is dropped.
// Each successful read fills all four latches, and a later write takes from them the bits that its
// mask holds back, so a program has to read an address before a masked write to it.
enum GRAPHICS_REGISTER : std::uint8_t
{
    GR_SET_RESET = 0,
    GR_ENABLE_SET_RESET = 1,
    GR_COLOUR_COMPARE = 2,
    GR_ROTATE = 3,
    GR_READ_MAP = 4,
    GR_MODE = 5,
    GR_MISC = 6,
    GR_COLOUR_DONT_CARE = 7,
    GR_BIT_MASK = 8
};

constexpr std::uint8_t SR_MAP_MASK = 2;
constexpr std::uint8_t SR_MEMORY_MODE = 4;
constexpr std::uint8_t CHAIN_4 = 0x08;

// A count of 0 also works: the value shifted left by 8 is cut off by the cast. 81h rotated by 1
// gives C0h.
std::uint8_t Rotate(std::uint8_t value, int count)
{
    count &= 7;
    return static_cast<std::uint8_t>((value >> count) | (value << (8 - count)));
}

std::uint8_t Combine(std::uint8_t value, std::uint8_t latch, int function)
{
    switch (function)
    {
    case 1:
        return static_cast<std::uint8_t>(value & latch);
    case 2:
        return static_cast<std::uint8_t>(value | latch);
    case 3:
        return static_cast<std::uint8_t>(value ^ latch);
    default:
        return value;
    }
}

} // namespace

// The window decodes while the graphics controller maps A0000h (memory map 0: 128 KiB
// from A0000h, 1: 64 KiB there; 2 and 3 are the text areas at B0000h and B8000h).
bool VGA_ADAPTER::PlaneOffset(std::uint32_t linear, std::uint32_t &offset, int &chainPlane) const
{
    if (!present || ((graphics[GR_MISC] >> 2) & 3) > 1) return false;
    // The bank counts whole windows. The subtraction is unsigned, so linear must not lie below
    // WINDOW_BASE.
    const std::uint32_t address = bank * WINDOW_SIZE + (linear - WINDOW_BASE);
    chainPlane = -1;
    offset = address;
    if (sequencer[SR_MEMORY_MODE] & CHAIN_4)
    {
        // Address 7 becomes plane 3, offset 1.
        chainPlane = static_cast<int>(address & 3);
        offset = address >> 2;
    }
    return offset < VGA_PLANE_SIZE;
}

std::uint8_t VGA_ADAPTER::Read(std::uint32_t linear)
{
    std::uint32_t offset;
    int chainPlane;
    if (!PlaneOffset(linear, offset, chainPlane)) return 0xFF;
    // All four are loaded even when chain 4 returns just one, since write mode 1 copies them all.
    for (int p = 0; p < VGA_PLANES; ++p)
        latch[p] = planes[p][offset];
    if (graphics[GR_MODE] & 0x08)
    {
        // Read mode 1: a 1 for each pixel whose planes (those that count) match the
        // colour compare.
        std::uint8_t result = 0xFF;
        for (int p = 0; p < VGA_PLANES; ++p)
        {
            if (!(graphics[GR_COLOUR_DONT_CARE] & (1 << p))) continue;
            const std::uint8_t wanted = (graphics[GR_COLOUR_COMPARE] & (1 << p)) ? 0xFF : 0x00;
            // The XOR marks the pixels that differ in this plane and clears them; if no plane
            // counts, the result stays FFh.
            result = static_cast<std::uint8_t>(result & ~(latch[p] ^ wanted));
        }
        return result;
    }
    return latch[chainPlane >= 0 ? chainPlane : graphics[GR_READ_MAP] & 3];
}

void VGA_ADAPTER::Write(std::uint32_t linear, std::uint8_t value)
{
    std::uint32_t offset;
    int chainPlane;
    if (!PlaneOffset(linear, offset, chainPlane)) return;
    std::uint8_t planeMask = sequencer[SR_MAP_MASK] & 0x0F;
    // Chain 4 narrows the map mask but does not override it: a plane masked off there stays
    // unwritten.
    if (chainPlane >= 0) planeMask &= static_cast<std::uint8_t>(1 << chainPlane);
    const int function = (graphics[GR_ROTATE] >> 3) & 3;
    const int rotation = graphics[GR_ROTATE] & 7;
    std::uint8_t bitMask = graphics[GR_BIT_MASK];
    for (int p = 0; p < VGA_PLANES; ++p)
    {
        if (!(planeMask & (1 << p))) continue;
        const std::uint8_t setReset = (graphics[GR_SET_RESET] & (1 << p)) ? 0xFF : 0x00;
        std::uint8_t data = 0;
        std::uint8_t mask = bitMask;
        switch (graphics[GR_MODE] & 3)
        {
        case 0:
            data = (graphics[GR_ENABLE_SET_RESET] & (1 << p)) ? setReset : Rotate(value, rotation);
            break;
        case 1:
            // Skips the rotation, function and bit mask below, which makes it a fast copy within
            // video memory.
            planes[p][offset] = latch[p]; // the latches as they are
            continue;
        case 2:
            // The low four bits are a colour: 05h fills planes 0 and 2 with ones.
            data = (value & (1 << p)) ? 0xFF : 0x00;
            break;
        case 3:
            data = setReset;
            // The program's byte selects pixels here, while set/reset supplies the colour.
            mask = static_cast<std::uint8_t>(mask & Rotate(value, rotation));
            break;
        }
        const std::uint8_t result = Combine(data, latch[p], function);
        // With mask F0h, result FFh and latch 0Ah, the plane receives FAh.
        planes[p][offset] = static_cast<std::uint8_t>((result & mask) | (latch[p] & ~mask));
    }
    Changed();
}

} // namespace platform
