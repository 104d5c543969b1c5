/*
 * Moves image rows between video memory and caller buffers, and converts rows between the planar,
 * single-plane and byte-per-pixel layouts. The transfers share one file-wide cursor: GfxRowCursor
 * places it, then GfxRowGet or GfxRowPut works on the row under it and steps it down by one, so a
 * block is one placement followed by a call per row. Planar modes repeat the byte loop for each
 * plane after setting the VGA registers. The conversions at the end touch neither the cursor nor
 * the screen.
 */
#include "graphics/lib/gfx_rows.hpp"

#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"

#include <algorithm>

// Sections: the row cursor; row transfers; 256-colour blocks; row conversions.

namespace
{

constexpr std::uint8_t KIND_TWO_BIT = 0;
constexpr std::uint8_t KIND_PLANAR = 4;
constexpr std::uint8_t KIND_BYTE = 8;

GFX_ROW_CURSOR cursor;

// The bytes of the screen row from the cursor's x to the right edge.
std::int32_t RowRoom()
{
    const std::int32_t width = gfxState.maxX + 1;
    const std::int32_t x = cursor.x;
    // The packed layouts round the width up to whole bytes and x down, so the byte holding x
    // counts in full: with 640 pixels and x = 10, the two-bit row has 160 - 2 = 158 bytes left and
    // the one-bit row 80 - 1 = 79.
    switch (GfxModeKind())
    {
    case KIND_BYTE:
        return width - x;
    case KIND_TWO_BIT:
        return (width + 3) / 4 - x / 4;
    default:
        return (width + 7) / 8 - x / 8;
    }
}

bool RowOnScreen()
{
    // Judges a row by its left end: a negative x drops the whole row, while a row running past the
    // right edge passes and is shortened by RowRoom.
    return cursor.y >= 0 && cursor.y <= gfxState.maxY && cursor.x >= 0 && cursor.x <= gfxState.maxX;
}

void NextRow()
{
    cursor.y = static_cast<std::int16_t>(cursor.y + 1);
    // The address is worked out afresh instead of adding a step, because in the interleaved
    // layouts the next row does not follow at a constant distance.
    const GFX_ADDRESS a = GfxAddress(cursor.x, cursor.y);
    cursor.offset = a.offset;
    cursor.bank = static_cast<std::uint8_t>(a.offset >> 16);
}

void ReadPlane(int plane)
{
    // Register 5 at 0 selects read mode 0, in which register 4 names the single plane the
    // processor reads.
    GfxGraphicsRegister(5, 0x00);
    GfxGraphicsRegister(4, static_cast<std::uint8_t>(plane));
}

void WritePlane(int plane)
{
    GfxGraphicsRegister(1, 0x00); // the processor's data, not the set/reset value
    GfxGraphicsRegister(3, 0x00);
    GfxGraphicsRegister(5, 0x00);
    GfxGraphicsRegister(8, 0xFF);
    // The low four bits enable the planes for writing: plane 2 gives 0x44, whose low half 0100
    // lets through plane 2 alone.
    GfxSequencerRegister(2, static_cast<std::uint8_t>(0x11 << plane));
}

std::uint8_t Combine(std::int16_t operation, std::uint8_t image, std::uint8_t screen, std::uint8_t mask)
{
    switch (operation)
    {
    case GFX_ROP_AND:
        return image & screen;
    case GFX_ROP_OR:
        return image | screen;
    case GFX_ROP_XOR:
    case GFX_ROP_R:
        return image ^ screen;
    case GFX_ROP_MASK:
        // Bit by bit, mask 1 takes the image and mask 0 the screen: image F0h, screen 81h and mask
        // 3Ch give 30h | 81h = B1h.
        return static_cast<std::uint8_t>((image & mask) | (screen & ~mask));
    default:
        return image;
    }
}

} // namespace

// [SECTION] The row cursor

GFX_ROW_CURSOR GfxRowCursor(std::int16_t x, std::int16_t y)
{
    // The caller receives a copy; changing it does not move the cursor the transfers use.
    cursor = GFX_ROW_CURSOR{};
    cursor.x = x;
    cursor.y = std::max<std::int16_t>(y, 0);
    cursor.kind = GfxModeKind();
    const GFX_ADDRESS a = GfxAddress(cursor.x, cursor.y);
    cursor.offset = a.offset;
    cursor.bank = static_cast<std::uint8_t>(a.offset >> 16);
    const bool interleaved = cursor.kind == 0 || cursor.kind == 2 || cursor.kind == 6;
    cursor.step = interleaved ? 0x2000 : static_cast<std::uint32_t>(gfxState.bytesPerLine);
    cursor.wraps = interleaved;
    return cursor;
}

// [SECTION] Row transfers

void GfxRowGet(std::uint8_t *buffer, std::int16_t widthBytes, std::int16_t planes)
{
    if (!buffer || widthBytes <= 0) return;
    const int planeCount = GfxModeKind() == KIND_PLANAR ? std::max<std::int16_t>(planes, 1) : 1;
    // Clearing the whole buffer first is what makes rows off the screen and bytes past the right
    // edge come back as zeros.
    std::fill(buffer, buffer + planeCount * widthBytes, 0);
    if (RowOnScreen())
    {
        const std::int32_t count = std::min<std::int32_t>(widthBytes, RowRoom());
        for (int plane = 0; plane < planeCount; ++plane)
        {
            if (GfxModeKind() == KIND_PLANAR) ReadPlane(plane);
            for (std::int32_t i = 0; i < count; ++i)
                buffer[plane * widthBytes + i] = GfxVideoRead(cursor.offset + static_cast<std::uint32_t>(i));
        }
    }
    NextRow();
}

void GfxRowPut(const std::uint8_t *buffer, std::int16_t widthBytes, std::int16_t planes,
               std::int16_t operation, std::uint16_t keep)
{
    if (!buffer || widthBytes <= 0) return;
    if (!RowOnScreen())
    {
        // A skipped row still advances the cursor, so the visible rows of a block that starts
        // above the screen land in their right places.
        NextRow();
        return;
    }
    const bool planar = GfxModeKind() == KIND_PLANAR;
    const bool bytes = GfxModeKind() == KIND_BYTE;
    const int planeCount = planar ? std::max<std::int16_t>(planes, 1) : 1;
    const std::int32_t count = std::min<std::int32_t>(widthBytes, RowRoom());
    // The mask row is read for GFX_ROP_MASK outside 256 colours; the buffer must then hold one row
    // more than its planes.
    const std::uint8_t *maskRow = buffer + planeCount * widthBytes;
    const auto keepFirst = static_cast<std::uint8_t>(bytes ? 0 : keep >> 8);
    const auto keepLast = static_cast<std::uint8_t>(bytes ? 0 : keep & 0xFF);
    for (int plane = 0; plane < planeCount; ++plane)
    {
        if (planar) WritePlane(plane);
        const std::uint8_t *row = buffer + plane * widthBytes;
        for (std::int32_t i = 0; i < count; ++i)
        {
            const std::uint32_t at = cursor.offset + static_cast<std::uint32_t>(i);
            std::uint8_t keepBits = 0;
            if (i == 0) keepBits |= keepFirst;
            // Compared with the full width, not the clipped count: when the right edge cuts the
            // row, its last byte is never reached and its edge mask is not applied to another
            // byte. In a row one byte wide both masks apply.
            if (i == widthBytes - 1) keepBits |= keepLast;
            const bool needScreen = operation != GFX_ROP_COPY || keepBits != 0;
            std::uint8_t screen = 0;
            if (needScreen)
            {
                // Choosing the read plane leaves the write setup intact: register 5 gets the same
                // 0 as in WritePlane, and register 4 affects reads alone.
                if (planar) ReadPlane(plane);
                screen = GfxVideoRead(at);
            }
            std::uint8_t value = 0;
            if (bytes && operation == GFX_ROP_MASK)
                value = row[i] == (keep & 0xFF) ? screen : row[i];
            else
                value = Combine(operation, row[i], screen, operation == GFX_ROP_MASK ? maskRow[i] : 0xFF);
            value = static_cast<std::uint8_t>((value & ~keepBits) | (screen & keepBits));
            GfxVideoWrite(at, value);
        }
    }
    if (planar) GfxPlanarReset();
    NextRow();
}

// [SECTION] 256-colour blocks

void GfxRowGetBytes(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t rows,
                    std::uint8_t *buffer)
{
    if (!buffer || width <= 0 || rows <= 0 || GfxModeKind() != KIND_BYTE) return;
    for (std::int32_t r = 0; r < rows; ++r)
    {
        GfxRowCursor(x, static_cast<std::int16_t>(y + r));
        // GfxRowCursor raises a negative y to 0; putting the real row back makes RowOnScreen
        // reject it, so rows above the screen give zeros instead of copies of row 0.
        cursor.y = static_cast<std::int16_t>(y + r);
        GfxRowGet(buffer + r * width, width, 1);
    }
}

void GfxRowPutBytes(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t rows,
                    const std::uint8_t *buffer)
{
    if (!buffer || width <= 0 || rows <= 0 || GfxModeKind() != KIND_BYTE) return;
    GfxRowCursor(x, y);
    cursor.y = y;
    for (std::int32_t r = 0; r < rows; ++r)
        GfxRowPut(buffer + r * width, width, 1, GFX_ROP_COPY, 0);
}

// [SECTION] Row conversions

void GfxPlanesToBytes(const std::uint8_t *planes, std::int16_t widthBytes, std::int16_t pixels,
                      std::uint8_t base, std::uint8_t *out)
{
    for (std::int32_t i = 0; i < pixels; ++i)
    {
        const auto bit = static_cast<std::uint8_t>(0x80 >> (i % 8));
        int value = 0;
        // Plane 3 is shifted in first and ends as bit 3. A pixel set in planes 0 and 2 gives 0101b
        // = 5, and with base 16 it becomes 21.
        for (int plane = 3; plane >= 0; --plane)
            value = value << 1 | ((planes[plane * widthBytes + i / 8] & bit) ? 1 : 0);
        out[i] = static_cast<std::uint8_t>(value + base);
    }
}

void GfxPlaneToBytes(const std::uint8_t *plane, std::int16_t pixels, std::uint8_t colour, std::uint8_t *out)
{
    for (std::int32_t i = 0; i < pixels; ++i)
        out[i] = (plane[i / 8] & (0x80 >> (i % 8))) ? colour : 0;
}

void GfxPlaneToPlanes(const std::uint8_t *plane, std::int16_t widthBytes, std::uint8_t colour,
                      std::uint8_t *out)
{
    for (int k = 0; k < 4; ++k)
        for (std::int32_t i = 0; i < widthBytes; ++i)
            out[k * widthBytes + i] = (colour & (1 << k)) ? plane[i] : 0;
}

void GfxMaskFromPlanes(const std::uint8_t *planes, std::int16_t widthBytes, std::uint8_t key,
                       std::uint8_t *mask)
{
    for (std::int32_t i = 0; i < widthBytes; ++i)
    {
        std::uint8_t differs = 0;
        // A plane whose key bit is 1 is inverted, so a bit stays 0 only where all four planes
        // match the key. The result can serve as the mask row of GfxRowPut, which leaves the
        // screen showing where pixels have the key colour.
        for (int k = 0; k < 4; ++k)
            differs = static_cast<std::uint8_t>(differs | (planes[k * widthBytes + i] ^ ((key & (1 << k)) ? 0xFF : 0x00)));
        mask[i] = differs;
    }
}
