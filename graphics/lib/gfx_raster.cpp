#include "graphics/lib/gfx_raster.hpp"

#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>
#include <iterator>

// Sections: banks and video memory; planar registers; the address routine; pixels;
// lines and recorded points; runs, blocks and spans; glyphs.

namespace
{

enum MODE_KIND : std::uint8_t
{
    KIND_TWO_BIT = 0,
    KIND_ONE_BIT = 2,
    KIND_PLANAR = 4,
    KIND_QUARTERS = 6,
    KIND_BYTE = 8
};

const std::uint8_t leftEndMasks[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const std::uint8_t rightEndMasks[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
// The byte that holds colour c in every pixel of a byte.
const std::uint8_t twoBitFill[4] = {0x00, 0x55, 0xAA, 0xFF};
const std::uint8_t oneBitFill[2] = {0x00, 0xFF};

constexpr std::uint32_t HALF_SIZE = 0x2000; // the interleaved layouts' row halves and quarters

bool Xor()
{
    return (gfxState.drawWord & 0x2000) != 0;
}

} // namespace

// [SECTION] Banks and video memory

namespace
{

struct BANK_STATE
{
    std::uint8_t current = 0;
    GFX_BANK_ROUTINE routine = nullptr;
};
BANK_STATE bank;

// What the library last wrote to the graphics controller (indices 0-8) and the map
// mask; -1: not known.
std::int16_t graphicsRegisters[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
std::int16_t mapMask = -1;

void ForgetRegisters()
{
    std::fill(std::begin(graphicsRegisters), std::end(graphicsRegisters), -1);
    mapMask = -1;
}

} // namespace

void GfxSetBankRoutine(GFX_BANK_ROUTINE routine)
{
    bank.routine = routine;
}

GFX_BANK_ROUTINE GfxGetBankRoutine()
{
    return bank.routine;
}

void GfxResetBank()
{
    bank = BANK_STATE{};
    ForgetRegisters();
}

void GfxSelectBank(std::uint8_t number)
{
    if (number == bank.current) return;
    bank.current = number;
    if (bank.routine) bank.routine(number);
}

std::uint8_t GfxCurrentBank()
{
    return bank.current;
}

std::uint8_t GfxVideoRead(std::uint32_t offset)
{
    if (!gfxState.videoSelector) return 0;
    GfxSelectBank(static_cast<std::uint8_t>(offset >> 16));
    return platform::ReadMemory(gfxState.videoSelector + (offset & 0xFFFF));
}

void GfxVideoWrite(std::uint32_t offset, std::uint8_t value)
{
    if (!gfxState.videoSelector) return;
    GfxSelectBank(static_cast<std::uint8_t>(offset >> 16));
    platform::WriteMemory(gfxState.videoSelector + (offset & 0xFFFF), value);
}

// [SECTION] Planar registers

void GfxGraphicsRegister(std::uint8_t index, std::uint8_t value)
{
    if (index < 9 && graphicsRegisters[index] == value) return;
    GfxWriteIndexed(0x3CE, index, value);
    if (index < 9) graphicsRegisters[index] = value;
}

void GfxSequencerRegister(std::uint8_t index, std::uint8_t value)
{
    if (index == 2 && mapMask == value) return;
    GfxWriteIndexed(0x3C4, index, value);
    if (index == 2) mapMask = value;
}

namespace
{

// The reset state with graphics register 5 (mode) as given. Every register is sent, so
// that a reset also repairs what someone else changed.
void PlanarMode(std::uint8_t mode)
{
    ForgetRegisters();
    GfxSequencerRegister(2, 0xFF);
    GfxGraphicsRegister(3, 0x00);
    GfxGraphicsRegister(5, mode);
    GfxGraphicsRegister(8, 0xFF);
}

// The set-up of the planar pixel loops: write mode 2 (read mode 0) and the function.
void PlanarDrawing()
{
    GfxSequencerRegister(2, 0xFF);
    GfxGraphicsRegister(5, 0x02);
    GfxGraphicsRegister(3, Xor() ? 0x18 : 0x00);
}

} // namespace

void GfxPlanarReset()
{
    PlanarMode(0x00);
}

void GfxPlanarWriteMode1()
{
    PlanarMode(0x01);
}

void GfxPlanarWriteMode2()
{
    PlanarMode(0x02);
}

void GfxPlanarReadCompare()
{
    PlanarMode(0x0A);
}

void GfxPlanarFunction(std::uint8_t function)
{
    if (!(function & 0x08)) GfxGraphicsRegister(5, 0x02);
    GfxGraphicsRegister(3, static_cast<std::uint8_t>((function & 3) << 3));
    GfxGraphicsRegister(8, 0xFF);
}

void GfxPlanarBegin()
{
    if (gfxState.planarWrites & 0x80) PlanarDrawing();
}

void GfxPlanarEnd()
{
    if (gfxState.planarWrites & 0x80) GfxPlanarReset();
}

// [SECTION] The address routine

std::uint8_t GfxModeKind()
{
    return static_cast<std::uint8_t>(gfxState.modeFlags & 0xFF);
}

GFX_ADDRESS GfxAddress(std::int16_t x, std::int16_t y)
{
    GFX_ADDRESS a;
    const auto ux = static_cast<std::uint32_t>(x);
    const auto uy = static_cast<std::uint32_t>(y);
    const auto line = static_cast<std::uint32_t>(gfxState.bytesPerLine);
    switch (GfxModeKind())
    {
    case KIND_TWO_BIT:
        a.offset = (uy & 1 ? HALF_SIZE : 0) + (uy / 2) * line + ux / 4;
        a.shift = static_cast<std::uint8_t>(6 - 2 * (ux % 4));
        a.mask = static_cast<std::uint8_t>(0x03 << a.shift);
        break;
    case KIND_ONE_BIT:
        a.offset = (uy & 1 ? HALF_SIZE : 0) + (uy / 2) * line + ux / 8;
        a.shift = static_cast<std::uint8_t>(7 - ux % 8);
        a.mask = static_cast<std::uint8_t>(1 << a.shift);
        break;
    case KIND_QUARTERS:
        a.offset = (uy % 4) * HALF_SIZE + (uy / 4) * line + ux / 8;
        a.shift = static_cast<std::uint8_t>(7 - ux % 8);
        a.mask = static_cast<std::uint8_t>(1 << a.shift);
        break;
    case KIND_BYTE:
        a.offset = uy * line + ux;
        a.mask = 0xFF;
        break;
    default: // planar
        a.offset = uy * line + ux / 8;
        a.shift = static_cast<std::uint8_t>(7 - ux % 8);
        a.mask = static_cast<std::uint8_t>(1 << a.shift);
        break;
    }
    return a;
}

// [SECTION] Pixels

namespace
{

bool pixelClipping = true;

bool InClip(std::int16_t x, std::int16_t y)
{
    const GFX_RECT &c = gfxState.clip;
    return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

bool OnScreen(std::int16_t x, std::int16_t y)
{
    return x >= 0 && y >= 0 && x <= gfxState.maxX && y <= gfxState.maxY;
}

// Writes the bits of `mask` in the byte at `offset` with `fill` (a byte holding the colour
// in every pixel), by xor or by replacing them. Pre: on planar modes PlanarDrawing is in
// force; there the colour goes through write mode 2 under the bit mask.
void WriteBits(std::uint32_t offset, std::uint8_t mask, std::uint8_t fill, std::int16_t colour)
{
    switch (GfxModeKind())
    {
    case KIND_BYTE:
        GfxVideoWrite(offset,
                      static_cast<std::uint8_t>(Xor() ? GfxVideoRead(offset) ^ colour : colour));
        return;
    case KIND_PLANAR:
        GfxGraphicsRegister(8, mask);
        GfxVideoRead(offset); // loads the latches that the bit mask keeps
        GfxVideoWrite(offset, static_cast<std::uint8_t>(colour));
        return;
    default:
    {
        const std::uint8_t old = GfxVideoRead(offset);
        const auto value = static_cast<std::uint8_t>(Xor() ? old ^ (fill & mask) : (old & ~mask) | (fill & mask));
        GfxVideoWrite(offset, value);
        return;
    }
    }
}

std::uint8_t FillByte(std::int16_t colour)
{
    switch (GfxModeKind())
    {
    case KIND_TWO_BIT:
        return twoBitFill[colour & 3];
    case KIND_ONE_BIT:
    case KIND_QUARTERS:
        return oneBitFill[colour & 1];
    default:
        return static_cast<std::uint8_t>(colour);
    }
}

// Pre: the point is inside the clip rectangle; planar set-up done.
void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour)
{
    const GFX_ADDRESS a = GfxAddress(x, y);
    WriteBits(a.offset, a.mask, FillByte(colour), colour);
}

// The register set-up of the pixel loops (planar modes only).
void PrepareDrawing()
{
    if (GfxModeKind() == KIND_PLANAR) PlanarDrawing();
}

} // namespace

std::int16_t GfxPixelClipping(bool on)
{
    if (pixelClipping == on) return 0;
    pixelClipping = on;
    return 1;
}

std::int16_t GfxRasterPixel(std::int16_t x, std::int16_t y, std::int16_t colour)
{
    if (pixelClipping ? !InClip(x, y) : !OnScreen(x, y)) return 0;
    PrepareDrawing();
    PutPixel(x, y, colour);
    return 1;
}

std::int16_t GfxRasterRead(std::int16_t x, std::int16_t y)
{
    if (pixelClipping ? !InClip(x, y) : !OnScreen(x, y)) return -1;
    const GFX_ADDRESS a = GfxAddress(x, y);
    if (GfxModeKind() == KIND_PLANAR)
    {
        // Read mode 0 answers the plane of the read map select.
        const std::int16_t mode = graphicsRegisters[5];
        if (mode < 0 || (mode & 0x08)) GfxGraphicsRegister(5, static_cast<std::uint8_t>(mode < 0 ? 0 : mode & 0x07));
        std::int16_t value = 0;
        for (int plane = 3; plane >= 0; --plane)
        {
            GfxGraphicsRegister(4, static_cast<std::uint8_t>(plane));
            value = static_cast<std::int16_t>(value << 1 | ((GfxVideoRead(a.offset) & a.mask) ? 1 : 0));
        }
        return value;
    }
    return static_cast<std::int16_t>((GfxVideoRead(a.offset) & a.mask) >> a.shift);
}

// [SECTION] Lines and recorded points

namespace
{

// Walks the line and calls visit(x, y, drawn) for every pixel.
template <typename VISIT> void WalkLine(const GFX_LINE &line, VISIT visit)
{
    std::int32_t x = line.x;
    std::int32_t y = line.y;
    std::int32_t error = line.error;
    const int step = line.direction < 0 ? -1 : 1;
    std::uint16_t pattern = GfxRotatePattern(line.pattern, static_cast<std::int16_t>(-line.phase));
    for (std::int32_t i = 0; i < line.count; ++i)
    {
        visit(x, y, (pattern & 0x8000) != 0);
        pattern = static_cast<std::uint16_t>(pattern << 1 | pattern >> 15);
        if (line.axis == 0)
            ++x;
        else
            y += step;
        if (error < 0)
            error += line.errorNegative;
        else
        {
            error += line.errorPositive;
            if (line.axis == 0)
                y += step;
            else
                ++x;
        }
    }
}

bool InClip32(std::int32_t x, std::int32_t y)
{
    const GFX_RECT &c = gfxState.clip;
    return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

} // namespace

std::int32_t GfxRasterLine(const GFX_LINE &line)
{
    std::int32_t drawn = 0;
    PrepareDrawing();
    WalkLine(line, [&](std::int32_t x, std::int32_t y, bool on) {
        if (!on || !InClip32(x, y)) return;
        PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), line.colour);
        ++drawn;
    });
    return drawn;
}

std::int32_t GfxRecordLine(const GFX_LINE &line, GFX_POINT_BUFFER &buffer)
{
    std::int32_t recorded = 0;
    const int words = buffer.entrySize == 6 ? 3 : 2;
    WalkLine(line, [&](std::int32_t x, std::int32_t y, bool) {
        if (!buffer.records || buffer.used >= buffer.capacity) return;
        std::int16_t *entry = buffer.records + buffer.used * words;
        entry[0] = static_cast<std::int16_t>(x);
        entry[1] = static_cast<std::int16_t>(y);
        if (words == 3) entry[2] = buffer.edge;
        ++buffer.used;
        ++recorded;
    });
    return recorded;
}

// [SECTION] Runs, blocks and spans

void GfxRasterRun(std::int16_t x, std::int16_t y, std::int16_t count, std::int16_t colour)
{
    const GFX_RECT &c = gfxState.clip;
    if (count <= 0 || x < c.left || x > c.right) return;
    const std::int32_t first = std::max<std::int32_t>(y, c.top);
    const std::int32_t last = std::min<std::int32_t>(y + count - 1, c.bottom);
    PrepareDrawing();
    for (std::int32_t row = first; row <= last; ++row)
        PutPixel(x, static_cast<std::int16_t>(row), colour);
}

namespace
{

// One row of a block from x1 to x2 (inside the clip), whole bytes at a time.
void BlockRow(std::int16_t x1, std::int16_t x2, std::int16_t y, std::int16_t colour)
{
    if (GfxModeKind() == KIND_BYTE)
    {
        const GFX_ADDRESS a = GfxAddress(x1, y);
        for (std::int32_t i = 0; i <= x2 - x1; ++i)
            WriteBits(a.offset + static_cast<std::uint32_t>(i), 0xFF, 0, colour);
        return;
    }
    const std::uint8_t fill = FillByte(colour);
    // The pixels per byte of the layout: 4 for two bits per pixel, else 8.
    const int perByte = GfxModeKind() == KIND_TWO_BIT ? 4 : 8;
    for (std::int32_t x = x1; x <= x2;)
    {
        const GFX_ADDRESS a = GfxAddress(static_cast<std::int16_t>(x), y);
        const std::int32_t byteEnd = x - x % perByte + perByte - 1;
        const std::int32_t last = std::min<std::int32_t>(byteEnd, x2);
        std::uint8_t mask = 0;
        if (perByte == 8)
            mask = leftEndMasks[x % 8] & rightEndMasks[last % 8];
        else
            for (std::int32_t p = x; p <= last; ++p)
                mask = static_cast<std::uint8_t>(mask | (0xC0 >> (2 * (p % 4))));
        WriteBits(a.offset, mask, fill, colour);
        x = last + 1;
    }
}

// Clips the span [x1, x2] at row y to the clip rectangle; false when nothing is left.
bool ClipSpan(std::int16_t &x1, std::int16_t &x2, std::int16_t y)
{
    const GFX_RECT &c = gfxState.clip;
    if (x1 > x2) std::swap(x1, x2);
    if (y < c.top || y > c.bottom) return false;
    x1 = std::max(x1, c.left);
    x2 = std::min(x2, c.right);
    return x1 <= x2;
}

} // namespace

void GfxRasterBlock(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                    std::int16_t colour)
{
    if (width <= 0 || height <= 0) return;
    const GFX_RECT &c = gfxState.clip;
    const std::int32_t top = std::max<std::int32_t>(y, c.top);
    const std::int32_t bottom = std::min<std::int32_t>(y + height - 1, c.bottom);
    const auto left = static_cast<std::int16_t>(std::max<std::int32_t>(x, c.left));
    const auto right = static_cast<std::int16_t>(std::min<std::int32_t>(x + width - 1, c.right));
    if (left > right) return;
    PrepareDrawing();
    for (std::int32_t row = top; row <= bottom; ++row)
        BlockRow(left, right, static_cast<std::int16_t>(row), colour);
}

void GfxRasterPatternSpan(std::int16_t x1, std::int16_t x2, std::int16_t y, const std::uint8_t *row,
                          std::int16_t widthBytes, std::int16_t colour)
{
    if (!row || widthBytes <= 0 || !ClipSpan(x1, x2, y)) return;
    PrepareDrawing();
    for (std::int32_t x = x1; x <= x2; ++x)
        if (row[(x / 8) % widthBytes] & (0x80 >> (x % 8)))
            PutPixel(static_cast<std::int16_t>(x), y, colour);
}

// [SECTION] Glyphs

void GfxRasterGlyph(std::int16_t x, std::int16_t y, std::int16_t colour, const std::uint8_t *bits,
                    std::int16_t startBit, std::int16_t width, std::int16_t rows, std::int16_t bytesPerRow)
{
    if (!bits || width <= 0 || rows <= 0 || startBit < 0) return;
    PrepareDrawing();
    for (std::int32_t r = 0; r < rows; ++r)
    {
        const std::uint8_t *rowBits = bits + r * bytesPerRow;
        for (std::int32_t i = 0; i < width; ++i)
        {
            const std::int32_t bit = startBit + i;
            if (!(rowBits[bit / 8] & (0x80 >> (bit % 8)))) continue;
            if (!InClip32(x + i, y + r)) continue;
            PutPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y + r), colour);
        }
    }
}
