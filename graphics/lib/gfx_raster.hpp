// The graphics library's register-level raster routines: everything that touches video
// memory and the VGA's write registers, one family per memory layout (the mode kind, the
// low byte of the mode flags):
//
//   kind 0  CGA four colours, 2 bits per pixel, even and odd rows in two halves
//   kind 2  CGA two colours, 1 bit per pixel, two halves
//   kind 4  EGA/VGA planes (also sixteen-colour SVGA), 1 bit per pixel in each plane
//   kind 6  1 bit per pixel, rows in four quarters (Hercules, BIOS mode 8)
//   kind 8  one byte per pixel (256 colours)
//
// Sections: banks; planar set-ups; pixels; lines and recorded points; runs, blocks and
// spans; glyphs.
//
// Coordinates are device pixels. Every routine draws inside the library's clip rectangle
// only (which lies inside the screen), so that no write leaves the mode's video memory;
// callers clip figures first for speed, not for safety. Colours are pixel values; a
// routine combines by xor while the library's draw word has 0x2000 set.
//
// On planar modes each routine programs the write registers it needs itself and leaves
// them so; GfxPlanarReset brings them back to the BIOS's plain state. The library keeps
// what it last programmed and sends only what changes.
//
// Video memory is reached only through the platform's memory accesses: behind the
// window at A0000h sit the VGA's planes and latches, not plain bytes.
#pragma once

#include <cstdint>

// [SECTION] Banks
// The routine that selects a 64 KiB bank of video memory behind the window (the chip's,
// or the VESA window function); null does nothing.
using GFX_BANK_ROUTINE = void (*)(std::uint8_t bank);

void GfxSetBankRoutine(GFX_BANK_ROUTINE routine);
GFX_BANK_ROUTINE GfxGetBankRoutine();
// Bank 0 current, no routine; also forgets what the planar registers hold.
void GfxResetBank();
// Selects the bank unless it is the current one.
void GfxSelectBank(std::uint8_t bank);
std::uint8_t GfxCurrentBank();

// [SECTION] Planar set-ups (sequencer 3C4h/3C5h, graphics controller 3CEh/3CFh)
// Map mask 0xFF, function replace, write mode 0, bit mask 0xFF.
void GfxPlanarReset();
void GfxPlanarWriteMode1();
// Write mode 2: the colour comes from the processor's byte, through the bit mask.
void GfxPlanarWriteMode2();
// Write mode 2 with read mode 1 (colour compare).
void GfxPlanarReadCompare();
// Unless bit 3 is set, first write mode 2; then the function (0 replace, 1 AND, 2 OR,
// 3 XOR) and bit mask 0xFF.
void GfxPlanarFunction(std::uint8_t function);
// The planar write set-up of a drawing (write mode 2, xor while the draw word says so)
// and its end; nothing on other kinds.
void GfxPlanarBegin();
void GfxPlanarEnd();

// [SECTION] Pixels
// The pixel clipping switch: the pixel writer and reader check the clip rectangle (on by
// default). Answers non-zero when the setting changed. With it off they still keep to
// the screen.
std::int16_t GfxPixelClipping(bool on);
// Writes one pixel; 0 when clipped away, else 1.
std::int16_t GfxRasterPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
// The pixel value; -1 when outside the clip rectangle.
std::int16_t GfxRasterRead(std::int16_t x, std::int16_t y);

// [SECTION] Lines and recorded points
// A Bresenham line from (x, y) for count pixels, x stepping right (axis 0, x major) or y
// stepping by `direction` (axis 1, y major). The error term starts at `error`; while it
// is negative a step adds `errorNegative`, otherwise it adds `errorPositive` and also
// steps the minor axis. The pattern, rotated left by the phase first, is tested from
// bit 15 one bit per pixel; a pixel is drawn only for a 1 bit.
struct GFX_LINE
{
    std::int16_t x = 0, y = 0;
    std::int16_t colour = 0;
    // 32 bits wide, so that lines between far-apart points (recorded unclipped for
    // filling) keep their slope.
    std::int32_t errorNegative = 0; // 2 × minor
    std::int32_t errorPositive = 0; // 2 × minor - 2 × major
    std::int32_t error = 0;         // 2 × minor - major
    std::int16_t direction = 1;     // y step: 1 down, -1 up
    std::int32_t count = 0;
    std::uint8_t axis = 0;
    std::uint16_t pattern = 0xFFFF;
    std::int16_t phase = 0;
};
// Answers the pixels drawn.
std::int32_t GfxRasterLine(const GFX_LINE &line);

// Points recorded by the line routine for filling: entries of 4 bytes {x, y} or 6 bytes
// {x, y, edge}; once full, further points are dropped.
struct GFX_POINT_BUFFER
{
    std::int16_t *records = nullptr;
    std::int32_t used = 0;
    std::int32_t capacity = 0; // entries
    std::uint16_t flags = 0;
    std::int16_t entrySize = 4;
    std::int16_t edge = 0; // written into 6-byte entries
};
// Records every point of the line (pattern and clip aside); answers the points recorded.
std::int32_t GfxRecordLine(const GFX_LINE &line, GFX_POINT_BUFFER &buffer);

// [SECTION] Runs, blocks and spans
// A vertical run of count pixels downward from (x, y).
void GfxRasterRun(std::int16_t x, std::int16_t y, std::int16_t count, std::int16_t colour);
// Fills the rectangle of that width and height at (x, y).
void GfxRasterBlock(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                    std::int16_t colour);
// One row of a one-bit fill pattern from x1 to x2 at y: `row` holds widthBytes pattern
// bytes, repeated along the screen row (byte column (x / 8) mod widthBytes, bit 7 first);
// 1 bits are drawn in the colour, 0 bits leave the screen as it is.
void GfxRasterPatternSpan(std::int16_t x1, std::int16_t x2, std::int16_t y, const std::uint8_t *row,
                          std::int16_t widthBytes, std::int16_t colour);

// [SECTION] Glyphs
// Draws a one-bit image with its top left corner at (x, y): `rows` rows of `width` bits,
// each row bytesPerRow bytes from the last, its bits taken from startBit on (most
// significant bit first). 1 bits are drawn in the colour, 0 bits are left alone.
void GfxRasterGlyph(std::int16_t x, std::int16_t y, std::int16_t colour, const std::uint8_t *bits,
                    std::int16_t startBit, std::int16_t width, std::int16_t rows, std::int16_t bytesPerRow);

// [SECTION] Internal: the address routine, shared with the row transfers
struct GFX_ADDRESS
{
    std::uint32_t offset = 0; // within the mode's video memory; the high word is the bank
    std::uint8_t mask = 0;    // the pixel's bits in its byte
    std::uint8_t shift = 0;   // right shift that brings the pixel's bits to bit 0
};
std::uint8_t GfxModeKind();
// The byte address of (x, y) in the mode's layout.
GFX_ADDRESS GfxAddress(std::int16_t x, std::int16_t y);
// One byte of video memory at that offset, selecting its bank.
std::uint8_t GfxVideoRead(std::uint32_t offset);
void GfxVideoWrite(std::uint32_t offset, std::uint8_t value);
// Graphics controller and sequencer registers, sent only when they change.
void GfxGraphicsRegister(std::uint8_t index, std::uint8_t value);
void GfxSequencerRegister(std::uint8_t index, std::uint8_t value);
