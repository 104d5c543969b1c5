// The picture: the pixel values of each layout, through the attribute controller's
// palette, the pixel mask and the DAC.

#include "platform/vga/vga_adapter.hpp"

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{

// Turns the adapter's memory and registers into 32-bit 0xRRGGBB pixels. Frame keeps the finished
// picture and paints it again only when the generation moved on, the size no longer fits, or the
// CGA bytes differ from the copy in cgaShown. Painting first resolves a small colour table through
// the palette and DAC, then looks up each pixel in it. Code that alters planes, palette or DAC
// must therefore call Changed, or the old picture stays.
constexpr std::uint32_t CGA_MEMORY = 0xB8000;
constexpr std::uint32_t CGA_MEMORY_SIZE = 0x8000;

std::uint8_t Component(std::uint8_t sixBits)
{
    // The top two bits are repeated at the bottom so that 63 reaches 255 exactly: 42 gives 168 | 2
    // = 170 (AAh).
    return static_cast<std::uint8_t>((sixBits << 2) | (sixBits >> 4));
}

// The standard 16 colours, for a PC without the adapter.
const std::uint32_t standardColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

} // namespace

std::uint32_t VGA_ADAPTER::Colour(int dacIndex) const
{
    const std::uint8_t *entry = dac[(dacIndex & pixelMask) & 0xFF];
    return static_cast<std::uint32_t>(Component(entry[0])) << 16 | static_cast<std::uint32_t>(Component(entry[1])) << 8 |
           Component(entry[2]);
}

// A 4-bit value through the colour plane enable and the palette; the colour select gives
// the DAC entry's top bits (and, with the mode register's bit 7, bits 4 and 5).
std::uint8_t VGA_ADAPTER::AttributePaletteIndex(int value) const
{
    const std::uint8_t palette = attribute[value & attribute[0x12] & 0x0F];
    const std::uint8_t select = attribute[0x14];
    std::uint8_t index = static_cast<std::uint8_t>(palette & 0x3F);
    if (attribute[0x10] & 0x80) index = static_cast<std::uint8_t>((palette & 0x0F) | (select & 0x03) << 4);
    // With palette 3Fh and select 05h the result is 7Fh, or 5Fh when mode bit 7 is set.
    return static_cast<std::uint8_t>(index | (select & 0x0C) << 4);
}

// The raw value before palette and DAC: -1 without a graphics mode or outside the picture, 0 for a
// pixel beyond the plane memory.
int VGA_ADAPTER::PixelValue(int x, int y) const
{
    if (!mode || x < 0 || y < 0 || x >= mode->width || y >= mode->height) return -1;
    VIRTUAL_PC &pc = Pc();
    switch (mode->layout)
    {
    case LAYOUT_PLANAR:
    {
        const std::uint32_t offset = static_cast<std::uint32_t>(y) * mode->bytesPerLine + static_cast<std::uint32_t>(x / 8);
        if (offset >= VGA_PLANE_SIZE) return 0;
        // Bit 7 is the leftmost pixel: x = 10 is bit 5 of the line's second byte.
        const int bit = 7 - x % 8;
        int value = 0;
        for (int p = 0; p < VGA_PLANES; ++p)
            value |= ((planes[p][offset] >> bit) & 1) << p;
        return value;
    }
    case LAYOUT_CHAIN4:
    {
        // The low two address bits pick the plane: in a 320-byte line, x = 5, y = 1 is address
        // 325, plane 1, offset 81.
        const std::uint32_t address = static_cast<std::uint32_t>(y) * mode->bytesPerLine + static_cast<std::uint32_t>(x);
        if ((address >> 2) >= VGA_PLANE_SIZE) return 0;
        return planes[address & 3][address >> 2];
    }
    case LAYOUT_CGA2:
        return (pc.Linear(CGA_MEMORY)[(y & 1) * 0x2000 + (y / 2) * 80 + x / 8] >> (7 - x % 8)) & 1;
    case LAYOUT_CGA4:
        return (pc.Linear(CGA_MEMORY)[(y & 1) * 0x2000 + (y / 2) * 80 + x / 4] >> (6 - 2 * (x % 4))) & 3;
    case LAYOUT_QUARTERS:
        return (pc.Linear(CGA_MEMORY)[(y % 4) * 0x2000 + (y / 4) * 80 + x / 8] >> (7 - x % 8)) & 1;
    }
    return -1;
}

FRAME_VIEW VGA_ADAPTER::Frame()
{
    if (!mode) return FRAME_VIEW{};
    const int width = mode->width, height = mode->height;
    // The CGA modes' pixels are plain memory that the program may write directly: the
    // picture is made again when those bytes changed.
    if (mode->layout >= LAYOUT_CGA2)
    {
        const std::uint8_t *memory = Pc().Linear(CGA_MEMORY, CGA_MEMORY_SIZE);
        // The size test comes first because a mode set empties cgaShown, and memcmp must not read
        // an empty copy.
        if (cgaShown.size() != CGA_MEMORY_SIZE || std::memcmp(cgaShown.data(), memory, CGA_MEMORY_SIZE) != 0)
        {
            cgaShown.assign(memory, memory + CGA_MEMORY_SIZE);
            Changed();
        }
    }
    // A mode set also empties frame, which forces a repaint here.
    if (renderedGeneration != generation || frame.size() != static_cast<std::size_t>(width) * height)
    {
        frame.resize(static_cast<std::size_t>(width) * height);
        if (mode->palette == PALETTE_NONE)
        {
            // The 256-colour layouts go straight to the DAC, past the attribute palette.
            std::uint32_t colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = Colour(i);
            for (int y = 0; y < height; ++y)
            {
                std::uint32_t address = static_cast<std::uint32_t>(y) * mode->bytesPerLine;
                std::uint32_t *row = &frame[static_cast<std::size_t>(y) * width];
                for (int x = 0; x < width; ++x, ++address)
                    row[x] = (address >> 2) < VGA_PLANE_SIZE ? colours[planes[address & 3][address >> 2]] : 0;
            }
        }
        else
        {
            std::uint32_t colours[16];
            for (int i = 0; i < 16; ++i)
                colours[i] = Colour(AttributePaletteIndex(i));
            for (int y = 0; y < height; ++y)
            {
                std::uint32_t *row = &frame[static_cast<std::size_t>(y) * width];
                for (int x = 0; x < width; ++x)
                    row[x] = colours[PixelValue(x, y) & 0x0F];
            }
        }
        renderedGeneration = generation;
    }
    // The view points into frame, so its pixels hold only until frame is next resized or
    // repainted.
    return FRAME_VIEW{width, height, frame.data(), generation};
}

void TextColours(std::uint32_t colours[16])
{
    const VGA_ADAPTER &vga = Vga();
    for (int i = 0; i < 16; ++i)
        colours[i] = vga.Present() ? vga.Colour(vga.AttributePaletteIndex(i)) : standardColours[i];
}

} // namespace platform
