// Row transfers between video memory and image rows, with the raster operations of
// images, and the row conversions between the image layouts.
//
// Sections: raster operations; the row cursor; row transfers; 256-colour blocks; row
// conversions.
//
// An image row is byte-aligned on the screen: it starts at the byte of the cursor's x
// (x / 8 on the one-bit and planar layouts, x / 4 on the two-bit layout, x itself in
// 256 colours). Planar rows hold their planes one after another, widthBytes each, plane
// 0 first; a mask row, where one is used, follows the last plane.
#pragma once

#include <cstdint>

// [SECTION] Raster operations (the code of the letter in "PAOXMR" plus 1; 0 reads)
enum GFX_RASTER_OPERATION : std::int16_t
{
    GFX_ROP_READ = 0,
    GFX_ROP_COPY = 1, // 'P'
    GFX_ROP_AND = 2,  // 'A'
    GFX_ROP_OR = 3,   // 'O'
    GFX_ROP_XOR = 4,  // 'X'
    GFX_ROP_MASK = 5, // 'M': masked copy
    GFX_ROP_R = 6     // 'R': combined as 'X'
};

// [SECTION] The row cursor
struct GFX_ROW_CURSOR
{
    std::int16_t x = 0, y = 0;
    std::uint32_t offset = 0; // the address of (x, y); its high word is the bank
    std::uint8_t kind = 0;
    std::uint8_t bank = 0;
    std::uint32_t step = 0; // bytesPerLine, or 2000h for the interleaved layouts
    bool wraps = false;     // the interleaved layouts fold offsets back into their halves
};

// Prepares the row transfers at (x, max(y, 0)).
GFX_ROW_CURSOR GfxRowCursor(std::int16_t x, std::int16_t y);

// [SECTION] Row transfers
// Copies one row of `widthBytes` bytes per plane from the screen at the row cursor into
// the buffer, and moves the cursor to the next row. Rows off the screen give zeros.
void GfxRowGet(std::uint8_t *buffer, std::int16_t widthBytes, std::int16_t planes);
// Puts one image row at the row cursor with a raster operation and moves the cursor to
// the next row. `keep` is, for the operations on the one-bit, two-bit and planar
// layouts, the edge mask: its high byte the bits of the first byte and its low byte those
// of the last byte that keep the screen; for GFX_ROP_MASK in 256 colours it is the key
// colour, whose pixels leave the screen as it is. GFX_ROP_MASK on the other layouts takes
// the image where the mask row has 1 bits. Bytes beyond the screen row are not written.
void GfxRowPut(const std::uint8_t *buffer, std::int16_t widthBytes, std::int16_t planes,
               std::int16_t operation, std::uint16_t keep);

// [SECTION] 256-colour blocks
void GfxRowGetBytes(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t rows,
                    std::uint8_t *buffer);
void GfxRowPutBytes(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t rows,
                    const std::uint8_t *buffer);

// [SECTION] Row conversions
// Four planes (widthBytes each) to a byte per pixel: the bits of planes 3 to 0 give the
// value, plus the base colour.
void GfxPlanesToBytes(const std::uint8_t *planes, std::int16_t widthBytes, std::int16_t pixels,
                      std::uint8_t base, std::uint8_t *out);
// One plane to a byte per pixel: set bits become the colour, clear bits 0.
void GfxPlaneToBytes(const std::uint8_t *plane, std::int16_t pixels, std::uint8_t colour, std::uint8_t *out);
// One plane to four: plane k is the row where bit k of the colour is set, else zeros.
void GfxPlaneToPlanes(const std::uint8_t *plane, std::int16_t widthBytes, std::uint8_t colour,
                      std::uint8_t *out);
// The mask row of four planes for a key colour: 1 bits where the pixel differs from it.
void GfxMaskFromPlanes(const std::uint8_t *planes, std::int16_t widthBytes, std::uint8_t key,
                       std::uint8_t *mask);
