// The graphics library's vector drawing: pixels, lines with a 16-bit dash pattern, boxes,
// filled spans in a solid colour or a fill pattern, polygons (outline or scan-line fill),
// ellipses, circles, elliptic and circular arcs and pie slices.
//
// Sections: the colour word; drawing settings; pixels; lines and boxes; polygons;
// ellipses, arcs and pies; the viewport.
//
// Every figure takes its points in the coordinate forms of the point conversion
// (gfx_state.hpp) and a colour word that says how to draw; it clips to the library clip
// rectangle and draws through the raster routines. The two-point figures (line, box)
// have three entries: the plain one, one from the current point to a point ("To") and
// one from the current point to an offset from it ("Rel"); the one-point figures have the
// plain entry and a relative one ("Rel": the point is an offset from the current point).
// Each converted point becomes the current point.
//
// Angles are tenths of a degree, counter-clockwise from the positive x axis (0 points
// right, 900 up).
#pragma once

#include "graphics/lib/gfx_raster.hpp"

#include <cstdint>

// [SECTION] The colour word
enum GFX_COLOR_WORD_BIT : std::uint16_t
{
    GFX_COLOR_NUMBER = 0x03FF,   // below 256 colours the low 4 bits, through the colour map
    GFX_LINE_PATTERNED = 0x0400, // lines and outlines use the line pattern
    GFX_RECORD_POINTS = 0x0800,  // lines record their points in the point buffer
    GFX_FILL_PATTERN = 0x1000,   // fill with the fill pattern
    GFX_XOR = 0x2000,            // combine with the screen by xor
    GFX_FILL_SOLID = 0x4000,     // fill in the solid fill colour
    GFX_NO_OUTLINE = 0x8000      // draw no lines or outlines: only the fill
};
constexpr std::uint16_t GFX_WORD_BITS = 0xFC00;
// As the pattern background: the screen shows through the pattern's 0 bits.
constexpr std::int16_t GFX_TRANSPARENT = -32768;

// [SECTION] Drawing settings
// A fill pattern: `height` rows of `widthBytes` bytes. Below 256 colours one bit per
// pixel (bit 7 first, byte column (x / 8) mod widthBytes); in 256 colours one byte per
// pixel (column x mod widthBytes, non-zero bytes set). The bytes belong to the caller.
struct GFX_FILL_PATTERN_DATA
{
    std::int16_t widthBytes = 1;
    std::int16_t height = 1;
    const std::uint8_t *bytes = nullptr; // null: every bit set
};

struct GFX_DRAW_SETTINGS
{
    std::int16_t fillColor = static_cast<std::int16_t>(0xC868); // GFX_KEEP: the word's colour
    GFX_FILL_PATTERN_DATA pattern;
    std::int16_t patternForeground = static_cast<std::int16_t>(0xC868);
    std::int16_t patternBackground = GFX_TRANSPARENT;
    std::uint16_t linePattern = 0xFFFF; // bit 15 first
    std::int16_t aspectX = 3, aspectY = 4;
    bool lineClipping = true;
    // When non-zero, its top six bits replace those of every colour word.
    std::uint16_t colorOverride = 0;
    GFX_POINT_BUFFER points; // where lines record with GFX_RECORD_POINTS
};
extern GFX_DRAW_SETTINGS gfxDraw;
void GfxResetDrawing();

// GFX_KEEP keeps the colour; others are mapped through the colour map below 256 colours.
void GfxSetFillColor(std::int16_t colour);
// Null keeps the pattern. Foreground and background: GFX_KEEP the word's colour; a
// background of GFX_TRANSPARENT leaves the screen under 0 bits.
void GfxSetFillPattern(const GFX_FILL_PATTERN_DATA *pattern, std::int16_t foreground,
                       std::int16_t background);
// Answers the pattern set.
std::uint16_t GfxSetLinePattern(std::uint16_t pattern);
void GfxSetAspect(std::int16_t x, std::int16_t y);
void GfxGetAspect(std::int16_t &x, std::int16_t &y);
// Whether lines are cut at the clip rectangle before they are rasterised (on); answers
// the previous setting.
bool GfxSetLineClipping(bool on);

// [SECTION] Pixels
// The raster routine's result: 1 written, 0 clipped away.
std::int16_t GfxPutPixel(std::int16_t x, std::int16_t y, std::uint16_t word);
std::int16_t GfxPutPixelRel(std::int16_t dx, std::int16_t dy, std::uint16_t word);
// The pixel value; -1 outside the clip rectangle.
std::int16_t GfxGetPixel(std::int16_t x, std::int16_t y);
std::int16_t GfxGetPixelRel(std::int16_t dx, std::int16_t dy);

// [SECTION] Lines and boxes
// The number of pixels of the line (0 when wholly outside the clip).
std::int32_t GfxDrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::uint16_t word);
std::int32_t GfxDrawLineTo(std::int16_t x, std::int16_t y, std::uint16_t word);
std::int32_t GfxDrawLineRel(std::int16_t dx, std::int16_t dy, std::uint16_t word);
void GfxDrawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t word);
void GfxDrawBoxTo(std::int16_t x, std::int16_t y, std::uint16_t word);
void GfxDrawBoxRel(std::int16_t dx, std::int16_t dy, std::uint16_t word);

// [SECTION] Polygons
// `points` holds count (x, y) pairs, offsets from (dx, dy). With a fill the polygon is
// closed. 1 done, 0 when its buffers cannot be had.
std::int16_t GfxDrawPolygon(std::int16_t dx, std::int16_t dy, const std::int16_t *points, std::int16_t count,
                            std::uint16_t word);
std::int16_t GfxDrawPolygonRel(std::int16_t dx, std::int16_t dy, const std::int16_t *points,
                               std::int16_t count, std::uint16_t word);

// [SECTION] Ellipses, arcs and pies
// -1 when wholly outside the clip, 0 when the buffer of a patterned outline cannot be
// had, else 1.
std::int16_t GfxDrawEllipse(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                            std::uint16_t word);
std::int16_t GfxDrawEllipseRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius, std::int16_t yRadius,
                               std::uint16_t word);
// The y radius follows from the screen's size and the aspect ratio, so that circles look
// round on the display.
std::int16_t GfxDrawCircle(std::int16_t x, std::int16_t y, std::int16_t radius, std::uint16_t word);
std::int16_t GfxDrawCircleRel(std::int16_t dx, std::int16_t dy, std::int16_t radius, std::uint16_t word);
// A sweep of 3600 (0 modulo 3600) draws only the start point; a negative sweep runs
// clockwise.
void GfxDrawEllipticArc(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                        std::int16_t start, std::int16_t sweep, std::uint16_t word);
void GfxDrawEllipticArcRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius, std::int16_t yRadius,
                           std::int16_t start, std::int16_t sweep, std::uint16_t word);
void GfxDrawCircularArc(std::int16_t x, std::int16_t y, std::int16_t radius, std::int16_t start,
                        std::int16_t sweep, std::uint16_t word);
void GfxDrawCircularArcRel(std::int16_t dx, std::int16_t dy, std::int16_t radius, std::int16_t start,
                           std::int16_t sweep, std::uint16_t word);
// 1 done, 0 when wholly outside or its buffer cannot be had.
std::int16_t GfxDrawEllipticPie(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                                std::int16_t start, std::int16_t sweep, std::uint16_t word);
std::int16_t GfxDrawEllipticPieRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius,
                                   std::int16_t yRadius, std::int16_t start, std::int16_t sweep,
                                   std::uint16_t word);

// [SECTION] The viewport
// Fills the clip rectangle with the default background colour and puts the current
// point at its centre.
void GfxClearViewport();

// [SECTION] Internal: shared with the images and the fonts
// |sin| of an angle in tenths of a degree, × 100000, interpolated between whole degrees.
std::int32_t GfxSine(std::int32_t angle);
// The pixel value of a colour number in the mode (through the colour map below 256
// colours).
std::int16_t GfxMapColor(std::int16_t number);
