#include "graphics/lib/gfx_draw.hpp"

#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Sections: the pen and the drawing bracket; settings; pixels; spans; lines; boxes;
// polygons; the ellipse walk; arcs; ellipses; pies; the viewport.
//
// Coordinates inside this file are 32-bit: device points are 16-bit, but their sums and
// differences (a centre plus a radius, a line's slope terms) are not.

namespace
{

constexpr std::int16_t KEEP = static_cast<std::int16_t>(GFX_KEEP);

// sin(k degrees) × 100000, rounded.
const std::int32_t sineTable[91] = {
    0,     1745,  3490,  5234,  6976,  8716,  10453, 12187, 13917, 15643, 17365, 19081, 20791,
    22495, 24192, 25882, 27564, 29237, 30902, 32557, 34202, 35837, 37461, 39073, 40674, 42262,
    43837, 45399, 46947, 48481, 50000, 51504, 52992, 54464, 55919, 57358, 58779, 60182, 61566,
    62932, 64279, 65606, 66913, 68200, 69466, 70711, 71934, 73135, 74314, 75471, 76604, 77715,
    78801, 79864, 80902, 81915, 82904, 83867, 84805, 85717, 86603, 87462, 88295, 89101, 89879,
    90631, 91355, 92050, 92718, 93358, 93969, 94552, 95106, 95630, 96126, 96593, 97030, 97437,
    97815, 98163, 98481, 98769, 99027, 99255, 99452, 99619, 99756, 99863, 99939, 99985, 100000};
static_assert(sizeof(sineTable) / sizeof(sineTable[0]) == 91);

// [SECTION] The pen and the drawing bracket

// A colour word taken apart: its top six bits and the pixel values it draws with.
struct PEN
{
    std::uint16_t bits = 0;
    std::int16_t colour = 0;        // lines and outlines
    std::int16_t fill = 0;          // solid fill, or the pattern's background
    std::int16_t patternColour = 0; // the pattern's 1 bits
    bool transparent = false;       // the pattern's 0 bits leave the screen

    bool Outline() const { return !(bits & GFX_NO_OUTLINE); }
    bool Pattern() const { return (bits & GFX_FILL_PATTERN) != 0; }
    bool Solid() const { return !Pattern() && (bits & GFX_FILL_SOLID); }
    bool Filled() const { return (bits & (GFX_FILL_PATTERN | GFX_FILL_SOLID)) != 0; }
    // Whether spans leave out their first and last pixel, so that an outline drawn over
    // them is not overdrawn (or, by xor, cancelled).
    bool ExcludeEnds() const
    {
        return (Pattern() && Outline()) || (bits & GFX_XOR) || (Solid() && fill != colour);
    }
    std::uint16_t LinePattern() const { return (bits & GFX_LINE_PATTERNED) ? gfxDraw.linePattern : 0xFFFF; }
};

PEN Decode(std::uint16_t word)
{
    PEN pen;
    std::int16_t number = gfxState.defaultForeground;
    if (word != GFX_KEEP)
    {
        pen.bits = static_cast<std::uint16_t>(word & GFX_WORD_BITS);
        number = static_cast<std::int16_t>(word & GFX_COLOR_NUMBER);
    }
    if (gfxDraw.colorOverride) pen.bits = static_cast<std::uint16_t>(gfxDraw.colorOverride & GFX_WORD_BITS);
    pen.colour = GfxMapColor(number);
    if (pen.Pattern())
    {
        pen.transparent = gfxDraw.patternBackground == GFX_TRANSPARENT;
        pen.fill = gfxDraw.patternBackground == KEEP || pen.transparent ? pen.colour : gfxDraw.patternBackground;
        pen.patternColour = gfxDraw.patternForeground == KEEP ? pen.colour : gfxDraw.patternForeground;
    }
    else
        pen.fill = gfxDraw.fillColor == KEEP ? pen.colour : gfxDraw.fillColor;
    return pen;
}

// One drawing operation: the raster routines see its xor bit, and the planar registers
// are back in the BIOS's state afterwards.
class DRAWING
{
public:
    explicit DRAWING(const PEN &pen) : saved(gfxState.drawWord)
    {
        gfxState.drawWord = pen.bits;
        GfxPlanarBegin();
    }
    ~DRAWING()
    {
        GfxPlanarEnd();
        gfxState.drawWord = saved;
    }
    DRAWING(const DRAWING &) = delete;
    DRAWING &operator=(const DRAWING &) = delete;

private:
    std::uint16_t saved;
};

bool InClip(std::int32_t x, std::int32_t y)
{
    const GFX_RECT &c = gfxState.clip;
    return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// Whether the rectangle (inclusive) misses the clip rectangle altogether.
bool Outside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const GFX_RECT &c = gfxState.clip;
    return right < c.left || left > c.right || bottom < c.top || top > c.bottom || c.left > c.right ||
           c.top > c.bottom;
}

void Plot(std::int32_t x, std::int32_t y, std::int16_t colour)
{
    if (InClip(x, y)) GfxRasterPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
}

// Converts one point given as words into the current point; answers its device point.
struct DEVICE_POINT
{
    std::int32_t x = 0, y = 0;
};

DEVICE_POINT Convert(const std::uint16_t *words)
{
    GfxConvertPoint(words);
    const GFX_POINT &p = gfxState.convertTarget ? *gfxState.convertTarget : gfxState.currentPoint;
    return DEVICE_POINT{p.deviceX, p.deviceY};
}

// The point words of the plain, "To" and "Rel" entries.
struct POINT_WORDS
{
    std::uint16_t words[6] = {};
};

POINT_WORDS Plain(std::int16_t x, std::int16_t y)
{
    return POINT_WORDS{{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}};
}

POINT_WORDS Relative(std::int16_t dx, std::int16_t dy)
{
    return POINT_WORDS{{GFX_RELATIVE_POINT, static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy)}};
}

const std::uint16_t currentPointWord[1] = {GFX_CURRENT_POINT};

std::int32_t Magnitude(std::int16_t value)
{
    return std::abs(static_cast<std::int32_t>(value));
}

} // namespace

// [SECTION] Settings

GFX_DRAW_SETTINGS gfxDraw;

void GfxResetDrawing()
{
    gfxDraw = GFX_DRAW_SETTINGS{};
}

std::int16_t GfxMapColor(std::int16_t number)
{
    if (gfxState.colors >= 256) return static_cast<std::int16_t>(number & 0xFF);
    const int index = number & 0x0F;
    return gfxState.colorMap ? gfxState.colorMap[index] : static_cast<std::int16_t>(index);
}

void GfxSetFillColor(std::int16_t colour)
{
    gfxDraw.fillColor = colour == KEEP ? KEEP : GfxMapColor(colour);
}

void GfxSetFillPattern(const GFX_FILL_PATTERN_DATA *pattern, std::int16_t foreground,
                       std::int16_t background)
{
    if (pattern)
    {
        gfxDraw.pattern = *pattern;
        gfxDraw.pattern.widthBytes = std::max<std::int16_t>(gfxDraw.pattern.widthBytes, 1);
        gfxDraw.pattern.height = std::max<std::int16_t>(gfxDraw.pattern.height, 1);
    }
    gfxDraw.patternForeground = foreground == KEEP ? KEEP : GfxMapColor(foreground);
    gfxDraw.patternBackground =
        background == KEEP || background == GFX_TRANSPARENT ? background : GfxMapColor(background);
}

std::uint16_t GfxSetLinePattern(std::uint16_t pattern)
{
    gfxDraw.linePattern = pattern;
    return pattern;
}

void GfxSetAspect(std::int16_t x, std::int16_t y)
{
    gfxDraw.aspectX = x;
    gfxDraw.aspectY = y;
}

void GfxGetAspect(std::int16_t &x, std::int16_t &y)
{
    x = gfxDraw.aspectX;
    y = gfxDraw.aspectY;
}

bool GfxSetLineClipping(bool on)
{
    const bool old = gfxDraw.lineClipping;
    gfxDraw.lineClipping = on;
    return old;
}

std::int32_t GfxSine(std::int32_t angle)
{
    angle %= 3600;
    if (angle < 0) angle += 3600;
    angle %= 1800;
    if (angle > 900) angle = 1800 - angle;
    const std::int32_t degree = angle / 10;
    const std::int32_t tenth = angle % 10;
    if (tenth == 0) return sineTable[degree];
    return sineTable[degree] + (sineTable[degree + 1] - sineTable[degree]) * tenth / 10;
}

// [SECTION] Pixels

namespace
{

std::int16_t PutPixel(const std::uint16_t *words, std::uint16_t word)
{
    const DEVICE_POINT p = Convert(words);
    const PEN pen = Decode(word);
    DRAWING drawing(pen);
    if (!InClip(p.x, p.y)) return 0;
    return GfxRasterPixel(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), pen.colour);
}

std::int16_t GetPixel(const std::uint16_t *words)
{
    const DEVICE_POINT p = Convert(words);
    if (!InClip(p.x, p.y)) return -1;
    const std::int16_t value = GfxRasterRead(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y));
    GfxPlanarEnd();
    return value;
}

} // namespace

std::int16_t GfxPutPixel(std::int16_t x, std::int16_t y, std::uint16_t word)
{
    return PutPixel(Plain(x, y).words, word);
}

std::int16_t GfxPutPixelRel(std::int16_t dx, std::int16_t dy, std::uint16_t word)
{
    return PutPixel(Relative(dx, dy).words, word);
}

std::int16_t GfxGetPixel(std::int16_t x, std::int16_t y)
{
    return GetPixel(Plain(x, y).words);
}

std::int16_t GfxGetPixelRel(std::int16_t dx, std::int16_t dy)
{
    return GetPixel(Relative(dx, dy).words);
}

// [SECTION] Spans

namespace
{

// A solid run from x1 to x2 (inside the clip) at y.
void SolidRun(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t colour)
{
    const std::int32_t count = x2 - x1 + 1;
    if (count <= 7)
    {
        GFX_LINE line;
        line.x = static_cast<std::int16_t>(x1);
        line.y = static_cast<std::int16_t>(y);
        line.colour = colour;
        line.count = count;
        line.error = -1; // never steps the minor axis
        GfxRasterLine(line);
        return;
    }
    GfxRasterBlock(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y), static_cast<std::int16_t>(count), 1,
                   colour);
}

// Fills the row y from x1 to x2 with the pen's fill, leaving out both ends when asked.
void Span(std::int32_t x1, std::int32_t x2, std::int32_t y, const PEN &pen, bool excludeEnds)
{
    if (x1 > x2) std::swap(x1, x2);
    if (excludeEnds)
    {
        ++x1;
        --x2;
    }
    const GFX_RECT &c = gfxState.clip;
    if (y < c.top || y > c.bottom) return;
    x1 = std::max<std::int32_t>(x1, c.left);
    x2 = std::min<std::int32_t>(x2, c.right);
    if (x1 > x2) return;
    if (!pen.Pattern())
    {
        SolidRun(x1, x2, y, pen.fill);
        return;
    }
    if (!pen.transparent) SolidRun(x1, x2, y, pen.fill);
    const GFX_FILL_PATTERN_DATA &p = gfxDraw.pattern;
    const std::int32_t width = std::max<std::int16_t>(p.widthBytes, 1);
    const std::int32_t rowIndex = y % std::max<std::int16_t>(p.height, 1);
    if (!p.bytes)
    {
        SolidRun(x1, x2, y, pen.patternColour);
        return;
    }
    const std::uint8_t *row = p.bytes + rowIndex * width;
    if (gfxState.colors >= 256)
    {
        for (std::int32_t x = x1; x <= x2; ++x)
            if (row[x % width]) GfxRasterPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), pen.patternColour);
        return;
    }
    GfxRasterPatternSpan(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y), row,
                         static_cast<std::int16_t>(width), pen.patternColour);
}

// Whether the fill of a figure is drawn by xor under a solid outline of its own: a pixel
// that both put would be inverted twice and show as a hole, so the spans leave out the
// outline's pixels rather than only their own ends.
bool FillsAroundOutline(const PEN &pen)
{
    return pen.Filled() && pen.Outline() && (pen.bits & GFX_XOR) && pen.LinePattern() == 0xFFFF;
}

// Fills the row y from x1 to x2 but for the pixels at `outline` (ascending).
void SpanAround(std::int32_t x1, std::int32_t x2, std::int32_t y, const PEN &pen,
                const std::vector<std::int32_t> &outline)
{
    std::int32_t from = x1;
    for (const std::int32_t x : outline)
    {
        if (x < from) continue;
        if (x > x2) break;
        if (x > from) Span(from, x - 1, y, pen, false);
        from = x + 1;
    }
    if (from <= x2) Span(from, x2, y, pen, false);
}

// [SECTION] Lines

std::int16_t Mod16(std::int32_t value)
{
    return static_cast<std::int16_t>(((value % 16) + 16) % 16);
}

// Rounded a / b (the quotient of the magnitudes plus 1 when twice the remainder reaches
// the divisor), with the sign of the quotient. Pre: b != 0.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b)
{
    if (b < 0)
    {
        a = -a;
        b = -b;
    }
    const std::int64_t magnitude = a < 0 ? -a : a;
    std::int64_t q = magnitude / b;
    if (2 * (magnitude % b) >= b) ++q;
    return a < 0 ? -q : q;
}

// Cuts the line (x1 <= x2) to the clip rectangle; false when nothing of it is inside.
bool ClipLine(std::int32_t &x1, std::int32_t &y1, std::int32_t &x2, std::int32_t &y2)
{
    const GFX_RECT &c = gfxState.clip;
    if (c.left > c.right || c.top > c.bottom || x2 < c.left || x1 > c.right) return false;
    if (x1 < c.left)
    {
        y1 = static_cast<std::int32_t>(y1 + RoundDiv(static_cast<std::int64_t>(c.left - x1) * (y2 - y1), x2 - x1));
        x1 = c.left;
    }
    if (x2 > c.right)
    {
        y2 = static_cast<std::int32_t>(y2 - RoundDiv(static_cast<std::int64_t>(x2 - c.right) * (y2 - y1), x2 - x1));
        x2 = c.right;
    }
    if ((y1 < c.top && y2 < c.top) || (y1 > c.bottom && y2 > c.bottom)) return false;
    // Each end beyond the top or bottom moves along the line to that edge; x moves towards
    // the other end, which lies inside the clip columns.
    auto cutY = [&](std::int32_t &x, std::int32_t &y, std::int32_t ox, std::int32_t oy) {
        const std::int32_t edge = y < c.top ? c.top : y > c.bottom ? c.bottom : y;
        if (edge == y) return;
        x = static_cast<std::int32_t>(x + RoundDiv(static_cast<std::int64_t>(edge - y) * (ox - x), oy - y));
        y = edge;
    };
    const std::int32_t ox1 = x1, oy1 = y1;
    cutY(x1, y1, x2, y2);
    cutY(x2, y2, ox1, oy1);
    return InClip(x1, y1) && InClip(x2, y2);
}

// Draws (and with GFX_RECORD_POINTS records) the line in device coordinates with the
// pattern from its phase; answers its pixels.
std::int32_t Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const PEN &pen,
                  std::uint16_t pattern, std::int16_t phase)
{
    const bool draw = pen.Outline();
    const bool record = (pen.bits & GFX_RECORD_POINTS) != 0;
    GFX_LINE line;
    line.colour = pen.colour;
    if (pattern == 0xFFFF && (x1 == x2 || y1 == y2))
    {
        // A solid horizontal or vertical run.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        if (gfxDraw.lineClipping)
        {
            const GFX_RECT &c = gfxState.clip;
            if (Outside(x1, y1, x2, y2)) return 0;
            x1 = std::max<std::int32_t>(x1, c.left);
            x2 = std::min<std::int32_t>(x2, c.right);
            y1 = std::max<std::int32_t>(y1, c.top);
            y2 = std::min<std::int32_t>(y2, c.bottom);
        }
        const bool horizontal = y1 == y2;
        const std::int32_t count = horizontal ? x2 - x1 + 1 : y2 - y1 + 1;
        if (draw && !Outside(x1, y1, x2, y2))
        {
            const GFX_RECT &c = gfxState.clip;
            const std::int32_t a = std::max<std::int32_t>(horizontal ? x1 : y1, horizontal ? c.left : c.top);
            const std::int32_t b = std::min<std::int32_t>(horizontal ? x2 : y2, horizontal ? c.right : c.bottom);
            if (horizontal)
                SolidRun(a, b, y1, pen.colour);
            else
                GfxRasterRun(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(a),
                             static_cast<std::int16_t>(b - a + 1), pen.colour);
        }
        if (record)
        {
            line.x = static_cast<std::int16_t>(x1);
            line.y = static_cast<std::int16_t>(y1);
            line.axis = horizontal ? 0 : 1;
            line.count = count;
            line.error = -1;
            GfxRecordLine(line, gfxDraw.points);
        }
        return count;
    }
    bool reversed = false;
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
        reversed = true;
    }
    const std::int32_t fullLength = std::max(x2 - x1, std::abs(y2 - y1));
    const bool steep = std::abs(y2 - y1) > x2 - x1;
    if (pattern != 0xFFFF && reversed)
    {
        // Mirrored, so that the dashes still run from the caller's first point.
        pattern = GfxReversePattern(pattern);
        phase = Mod16(-(phase + fullLength + 1));
    }
    if (gfxDraw.lineClipping)
    {
        const std::int32_t startX = x1, startY = y1;
        if (!ClipLine(x1, y1, x2, y2)) return 0;
        phase = Mod16(phase + (steep ? std::abs(y1 - startY) : x1 - startX));
    }
    const std::int32_t dx = x2 - x1;
    const std::int32_t dy = std::abs(y2 - y1);
    const std::int32_t major = steep ? dy : dx;
    const std::int32_t minor = steep ? dx : dy;
    line.x = static_cast<std::int16_t>(x1);
    line.y = static_cast<std::int16_t>(y1);
    line.axis = steep ? 1 : 0;
    line.direction = y2 < y1 ? -1 : 1;
    line.count = major + 1;
    line.errorNegative = 2 * minor;
    line.error = 2 * minor - major;
    line.errorPositive = 2 * minor - 2 * major;
    line.pattern = pattern;
    line.phase = phase;
    if (draw) GfxRasterLine(line);
    if (record) GfxRecordLine(line, gfxDraw.points);
    return line.count;
}

// The pixels of the line between the two points, unclipped.
std::int32_t LinePixels(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
}

std::int32_t DrawLine(const std::uint16_t *first, const std::uint16_t *second, std::uint16_t word)
{
    const DEVICE_POINT a = Convert(first);
    const DEVICE_POINT b = Convert(second);
    const PEN pen = Decode(word);
    DRAWING drawing(pen);
    return Line(a.x, a.y, b.x, b.y, pen, pen.LinePattern(), 0);
}

// [SECTION] Boxes

void DrawBox(const std::uint16_t *first, const std::uint16_t *second, std::uint16_t word)
{
    const DEVICE_POINT a = Convert(first);
    const DEVICE_POINT b = Convert(second);
    const std::int32_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const std::int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (Outside(left, top, right, bottom)) return;
    PEN pen = Decode(word);
    DRAWING drawing(pen);
    const bool outlined = !(pen.Solid() && !pen.Outline() && pen.colour == pen.fill);
    if (outlined && pen.Outline())
    {
        // The top edge, the right, the bottom and the left, each from its top or left
        // end, the dash pattern running on from edge to edge. Between two rows there is no
        // side edge to draw: drawing one would put the corners twice, and xor would take
        // them off again. So too a box one column wide has one side, not two.
        PEN edges = pen;
        edges.bits = static_cast<std::uint16_t>(edges.bits & ~GFX_RECORD_POINTS);
        const std::uint16_t pattern = pen.LinePattern();
        std::int16_t phase = 0;
        Line(left, top, right, top, edges, pattern, phase);
        phase = Mod16(phase + (right - left + 1));
        if (bottom > top)
        {
            const bool sides = bottom - top >= 2;
            if (sides)
            {
                Line(right, top + 1, right, bottom - 1, edges, pattern, phase);
                phase = Mod16(phase + (bottom - top - 1));
            }
            Line(left, bottom, right, bottom, edges, pattern, phase);
            phase = Mod16(phase + (right - left + 1));
            if (sides && left != right) Line(left, top + 1, left, bottom - 1, edges, pattern, phase);
        }
    }
    if (!pen.Filled()) return;
    std::int32_t fl = left, ft = top, fr = right, fb = bottom;
    if (outlined)
    {
        if (right - left < 2 || bottom - top < 2) return;
        ++fl;
        ++ft;
        --fr;
        --fb;
    }
    const GFX_RECT &c = gfxState.clip;
    for (std::int32_t y = std::max<std::int32_t>(ft, c.top); y <= std::min<std::int32_t>(fb, c.bottom); ++y)
        Span(fl, fr, y, pen, false);
}

} // namespace

std::int32_t GfxDrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t word)
{
    return DrawLine(Plain(x1, y1).words, Plain(x2, y2).words, word);
}

std::int32_t GfxDrawLineTo(std::int16_t x, std::int16_t y, std::uint16_t word)
{
    return DrawLine(currentPointWord, Plain(x, y).words, word);
}

std::int32_t GfxDrawLineRel(std::int16_t dx, std::int16_t dy, std::uint16_t word)
{
    return DrawLine(currentPointWord, Relative(dx, dy).words, word);
}

void GfxDrawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t word)
{
    DrawBox(Plain(x1, y1).words, Plain(x2, y2).words, word);
}

void GfxDrawBoxTo(std::int16_t x, std::int16_t y, std::uint16_t word)
{
    DrawBox(currentPointWord, Plain(x, y).words, word);
}

void GfxDrawBoxRel(std::int16_t dx, std::int16_t dy, std::uint16_t word)
{
    DrawBox(currentPointWord, Relative(dx, dy).words, word);
}

// [SECTION] Polygons

namespace
{

// A block from the library allocator, freed when it goes.
template <typename T> class BLOCK
{
public:
    explicit BLOCK(std::int64_t count)
    {
        if (count <= 0 || count > 0x7FFFFFFF / static_cast<std::int64_t>(sizeof(T))) return;
        GfxAllocHuge(static_cast<std::uint32_t>(count * static_cast<std::int64_t>(sizeof(T))), raw);
    }
    ~BLOCK() { GfxFreeHuge(raw); }
    BLOCK(const BLOCK &) = delete;
    BLOCK &operator=(const BLOCK &) = delete;
    T *Get() const { return static_cast<T *>(raw); }
    explicit operator bool() const { return raw != nullptr; }

private:
    void *raw = nullptr;
};

// Records traced with GFX_RECORD_POINTS and no drawing, unclipped.
class RECORDING
{
public:
    RECORDING(std::int16_t *records, std::int32_t capacity, std::int16_t entrySize)
        : saved(gfxDraw.points), clipping(gfxDraw.lineClipping)
    {
        gfxDraw.points = GFX_POINT_BUFFER{};
        gfxDraw.points.records = records;
        gfxDraw.points.capacity = capacity;
        gfxDraw.points.entrySize = entrySize;
        gfxDraw.lineClipping = false;
    }
    ~RECORDING()
    {
        gfxDraw.points = saved;
        gfxDraw.lineClipping = clipping;
    }
    RECORDING(const RECORDING &) = delete;
    RECORDING &operator=(const RECORDING &) = delete;

private:
    GFX_POINT_BUFFER saved;
    bool clipping;
};

struct VERTEX
{
    std::int32_t x, y;
    bool operator==(const VERTEX &) const = default;
};

int Direction(const VERTEX &a, const VERTEX &b)
{
    return b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
}

// Fills the closed polygon v[0..n-1] (v[n-1] == v[0]) by scan lines over the recorded
// points of its edges. false when the record buffer cannot be had.
bool FillPolygon(const VERTEX *v, std::size_t n, const PEN &pen)
{
    const std::size_t edges = n - 1;
    std::int64_t total = 0;
    for (std::size_t j = 0; j < edges; ++j)
        total += LinePixels(v[j].x, v[j].y, v[j + 1].x, v[j + 1].y);
    const std::int64_t capacity = total + 2;
    if (capacity > 0x7FFFFFFF / 6) return false;
    BLOCK<std::int16_t> records(capacity * 3);
    if (!records) return false;
    std::int32_t used = 0;
    {
        RECORDING recording(records.Get(), static_cast<std::int32_t>(capacity), 6);
        PEN tracer = pen;
        tracer.bits = GFX_NO_OUTLINE | GFX_RECORD_POINTS;
        for (std::size_t j = 0; j < edges; ++j)
        {
            const std::int32_t before = gfxDraw.points.used;
            gfxDraw.points.edge = static_cast<std::int16_t>(j);
            Line(v[j].x, v[j].y, v[j + 1].x, v[j + 1].y, tracer, 0xFFFF, 0);
            const int in = Direction(v[j], v[j + 1]);
            // A horizontal edge is no crossing of its row: the edges before and after it
            // decide, as at a vertex.
            bool drop = true;
            if (in != 0)
            {
                // Where the boundary goes on in the same vertical direction through the
                // edge's end (past any horizontal edges there), that row's crossing is
                // counted once: this edge's points there are dropped. At a top or a bottom
                // both count.
                std::size_t k = (j + 1) % edges;
                while (k != j && Direction(v[k], v[k + 1]) == 0)
                    k = (k + 1) % edges;
                drop = in == Direction(v[k], v[k + 1]);
            }
            if (drop)
                for (std::int32_t k = before; k < gfxDraw.points.used; ++k)
                    if (in == 0 || records.Get()[k * 3 + 1] == v[j + 1].y) records.Get()[k * 3 + 2] = -1;
        }
        used = gfxDraw.points.used;
    }
    std::int16_t *r = records.Get();
    GfxSortPoints(r, used, 6);
    const bool exclude = pen.ExcludeEnds();
    const bool around = FillsAroundOutline(pen);
    const GFX_RECT &c = gfxState.clip;
    std::vector<std::int16_t> seen;
    std::vector<std::int32_t> outline; // the edges' pixels of the row, ascending
    for (std::int32_t i = 0; i < used;)
    {
        const std::int16_t y = r[i * 3 + 1];
        std::int32_t end = i;
        while (end < used && r[end * 3 + 1] == y)
            ++end;
        if (y >= c.top && y <= c.bottom)
        {
            seen.clear();
            outline.clear();
            if (around)
                for (std::int32_t k = i; k < end; ++k)
                    outline.push_back(r[k * 3]);
            bool odd = false;
            std::int32_t from = 0;
            for (std::int32_t k = i; k < end; ++k)
            {
                const std::int16_t edge = r[k * 3 + 2];
                if (edge < 0 || std::find(seen.begin(), seen.end(), edge) != seen.end()) continue;
                seen.push_back(edge);
                odd = !odd;
                const std::int32_t x = r[k * 3];
                if (odd)
                    from = x;
                else if (x - from > 1)
                {
                    if (around)
                        SpanAround(from, x, y, pen, outline);
                    else
                        Span(from, x, y, pen, exclude);
                }
            }
        }
        i = end;
    }
    return true;
}

void PolygonOutline(const VERTEX *v, std::size_t n, const PEN &pen, bool xorOnly)
{
    const std::uint16_t pattern = pen.LinePattern();
    std::int16_t phase = 0;
    for (std::size_t j = 0; j + 1 < n; ++j)
    {
        Line(v[j].x, v[j].y, v[j + 1].x, v[j + 1].y, pen, pattern, phase);
        phase = Mod16(phase + LinePixels(v[j].x, v[j].y, v[j + 1].x, v[j + 1].y) - 1);
        // By xor a vertex shared with the next edge (or, when closed, with the first) would
        // be put twice and vanish: it is put once more.
        const bool shared = j + 2 < n || v[n - 1] == v[0];
        if (xorOnly && shared && n > 2 && InClip(v[j + 1].x, v[j + 1].y))
            GfxRasterPixel(static_cast<std::int16_t>(v[j + 1].x), static_cast<std::int16_t>(v[j + 1].y), pen.colour);
    }
}

std::int16_t DrawPolygon(const std::uint16_t *origin, const std::int16_t *points, std::int16_t count,
                         std::uint16_t word)
{
    Convert(origin);
    if (!points || count < 2) return 1;
    const GFX_POINT &base = gfxState.convertTarget ? *gfxState.convertTarget : gfxState.currentPoint;
    const std::int16_t baseX = base.worldX, baseY = base.worldY;
    // Room for the points, the first again and one more.
    BLOCK<VERTEX> buffer(static_cast<std::int64_t>(count) + 2);
    if (!buffer) return 0;
    VERTEX *v = buffer.Get();
    GFX_POINT *const savedTarget = gfxState.convertTarget;
    GFX_POINT scratch;
    GfxConvertTarget(&scratch);
    for (std::int16_t i = 0; i < count; ++i)
    {
        const POINT_WORDS w = Plain(static_cast<std::int16_t>(baseX + points[2 * i]),
                                    static_cast<std::int16_t>(baseY + points[2 * i + 1]));
        const DEVICE_POINT d = Convert(w.words);
        v[i] = VERTEX{d.x, d.y};
    }
    GfxConvertTarget(savedTarget);
    const PEN pen = Decode(word);
    DRAWING drawing(pen);
    if (!pen.Filled())
    {
        PolygonOutline(v, static_cast<std::size_t>(count), pen, (pen.bits & GFX_XOR) != 0);
        return 1;
    }
    // Repeated points and the middle points of horizontal runs add crossings but nothing
    // to the boundary. The list only shrinks, in place.
    std::size_t n = 0;
    for (std::int16_t i = 0; i < count; ++i)
    {
        const VERTEX p = v[i];
        if (n > 0 && v[n - 1] == p) continue;
        if (n >= 2 && v[n - 2].y == p.y && v[n - 1].y == p.y)
            v[n - 1] = p;
        else
            v[n++] = p;
    }
    if (n < 2) return 1;
    if (!(v[n - 1] == v[0])) v[n++] = v[0];
    if (n >= 3 && !FillPolygon(v, n, pen)) return 0;
    if (pen.Outline()) PolygonOutline(v, n, pen, (pen.bits & GFX_XOR) != 0);
    return 1;
}

} // namespace

std::int16_t GfxDrawPolygon(std::int16_t dx, std::int16_t dy, const std::int16_t *points, std::int16_t count,
                            std::uint16_t word)
{
    return DrawPolygon(Plain(dx, dy).words, points, count, word);
}

std::int16_t GfxDrawPolygonRel(std::int16_t dx, std::int16_t dy, const std::int16_t *points,
                               std::int16_t count, std::uint16_t word)
{
    return DrawPolygon(Relative(dx, dy).words, points, count, word);
}

// [SECTION] The ellipse walk

namespace
{

struct OFFSET
{
    std::int32_t dx, dy;
};

// Walks a quadrant of the ellipse: a midpoint circle of the larger radius from the axes
// towards the diagonal, each step giving a point and its mirror across the diagonal, the
// smaller radius's axis scaled by the 16.16 ratio of the radii. Repeated offsets (from
// the scaling) are given once. visit(offset) for each.
template <typename VISIT> void WalkEllipse(std::int32_t xr, std::int32_t yr, VISIT visit)
{
    const std::int32_t big = std::max(xr, yr);
    if (big == 0)
    {
        visit(OFFSET{0, 0});
        return;
    }
    const std::int64_t ratio = (static_cast<std::int64_t>(std::min(xr, yr)) << 16) / big;
    auto scale = [&](std::int32_t v) { return static_cast<std::int32_t>((v * ratio + 0x8000) >> 16); };
    auto make = [&](std::int32_t px, std::int32_t py) {
        return xr >= yr ? OFFSET{px, scale(py)} : OFFSET{scale(px), py};
    };
    OFFSET last[2] = {{-1, -1}, {-1, -1}};
    auto give = [&](int sequence, OFFSET o) {
        const OFFSET &own = last[sequence];
        const OFFSET &other = last[1 - sequence];
        if ((o.dx == own.dx && o.dy == own.dy) || (o.dx == other.dx && o.dy == other.dy)) return;
        last[sequence] = o;
        visit(o);
    };
    std::int64_t x = 0, y = big, d = 1 - big;
    while (x <= y)
    {
        give(0, make(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
        give(1, make(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x)));
        if (d < 0)
            d += 2 * x + 3;
        else
        {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

// Enough room for every offset of a walk: at most two per step of at most big + 1 steps.
std::int64_t WalkCapacity(std::int32_t xr, std::int32_t yr)
{
    return 2 * static_cast<std::int64_t>(std::max(xr, yr)) + 4;
}

// The screen point of an offset in a quadrant (0 upper right, 1 upper left, 2 lower left,
// 3 lower right).
DEVICE_POINT InQuadrant(std::int32_t cx, std::int32_t cy, const OFFSET &o, int q)
{
    const std::int32_t x = q == 0 || q == 3 ? cx + o.dx : cx - o.dx;
    const std::int32_t y = q < 2 ? cy - o.dy : cy + o.dy;
    return DEVICE_POINT{x, y};
}

// An offset on the axes lies in two quadrants at once: it is owned by the first of them,
// so that no pixel is put twice.
bool Owns(const OFFSET &o, int q)
{
    if (o.dx == 0 && (q == 1 || q == 2)) return false;
    if (o.dy == 0 && (q == 2 || q == 3)) return false;
    return true;
}

// [SECTION] Arcs

// The cross product of two directions: positive when b turns counter-clockwise from a (in
// axes whose y grows upwards).
std::int64_t Cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
{
    return ax * by - ay * bx;
}

// Notes a walk offset in the widest offset of its row (one entry per row, 0 to yr).
void Widen(std::vector<std::int32_t> &widest, std::int32_t yr, const OFFSET &o)
{
    if (o.dy <= yr) widest[static_cast<std::size_t>(o.dy)] = std::max(widest[static_cast<std::size_t>(o.dy)], o.dx);
}

struct ARC
{
    std::int32_t start = 0, sweep = 0;
    std::uint8_t mask = 0x0F;
    int startQuadrant = 0, endQuadrant = 0;
    bool limited = false; // false: the whole ellipse
    bool wrapped = false; // starts and ends in one quadrant, round the long way
    OFFSET s{0, 0}, e{0, 0};
    DEVICE_POINT startPoint, endPoint;

    // Whether an offset in quadrant q lies on the arc. In the quadrants of the start and
    // the end the offset's direction is compared with theirs: the end points are rounded
    // on their own and need not lie on the walk, so that comparing |dx| and |dy| with
    // theirs would leave a walk point beside them on neither of two arcs that meet there.
    bool On(const OFFSET &o, int q) const
    {
        if (!(mask & (1 << q))) return false;
        if (!limited) return true;
        // Positive when b is steeper than a (nearer the vertical axis).
        auto turn = [](const OFFSET &a, const OFFSET &b) { return Cross(a.dx, a.dy, b.dx, b.dy); };
        // In the even quadrants the angle grows as the direction steepens, in the odd ones
        // as it flattens.
        bool startOk = true, endOk = true;
        if (q == startQuadrant) startOk = q % 2 == 0 ? turn(s, o) >= 0 : turn(s, o) <= 0;
        if (q == endQuadrant) endOk = q % 2 == 0 ? turn(o, e) >= 0 : turn(o, e) <= 0;
        if (wrapped && q == startQuadrant) return startOk || endOk;
        return startOk && endOk;
    }
};

// The offset of a direction: |cos| × x radius, |sin| × y radius, rounded.
std::int32_t AngleLength(std::int32_t sine, std::int32_t radius)
{
    if (radius > 10000) return ((sine + 5) / 10 * radius + 5000) / 10000;
    return (sine * radius + 50000) / 100000;
}

DEVICE_POINT AnglePoint(std::int32_t cx, std::int32_t cy, std::int32_t angle, std::int32_t xr, std::int32_t yr,
                        OFFSET &offset)
{
    offset.dx = AngleLength(GfxSine(900 - angle), xr);
    offset.dy = AngleLength(GfxSine(angle), yr);
    const bool right = angle < 900 || angle > 2700;
    const bool up = angle < 1800;
    return DEVICE_POINT{right ? cx + offset.dx : cx - offset.dx, up ? cy - offset.dy : cy + offset.dy};
}

// Start and sweep in tenths of a degree as the caller gives them; the radii as converted.
ARC MakeArc(std::int32_t cx, std::int32_t cy, std::int32_t start, std::int32_t sweep, std::int32_t xr,
            std::int32_t yr)
{
    ARC arc;
    start %= 3600;
    if (start < 0) start += 3600;
    sweep %= 3600;
    if (sweep < 0)
    {
        start += sweep;
        sweep = -sweep;
        start %= 3600;
        if (start < 0) start += 3600;
    }
    if (gfxState.rotation & 1) start = (start + 900) % 3600;
    else if (gfxState.rotation & 2) start = (start + 2700) % 3600;
    arc.start = start;
    arc.sweep = sweep;
    arc.limited = true;
    arc.startQuadrant = static_cast<int>(start / 900);
    const std::int32_t m = (start + sweep - 1) / 900;
    arc.endQuadrant = static_cast<int>(m % 4);
    const int spread = ((arc.endQuadrant - arc.startQuadrant) % 4 + 4) % 4;
    arc.mask = 0;
    for (int i = 0; i <= spread; ++i)
        arc.mask = static_cast<std::uint8_t>(arc.mask | 1 << ((arc.startQuadrant + i) % 4));
    if (arc.startQuadrant == arc.endQuadrant && sweep > 1800)
    {
        arc.wrapped = true;
        arc.mask = 0x0F;
    }
    arc.startPoint = AnglePoint(cx, cy, start, xr, yr, arc.s);
    arc.endPoint = AnglePoint(cx, cy, (start + sweep) % 3600, xr, yr, arc.e);
    return arc;
}

// The centre and the radii of an ellipse figure, converted; radii exchanged under a
// quarter-turn rotation.
struct ELLIPSE
{
    std::int32_t cx = 0, cy = 0, xr = 0, yr = 0;

    bool Outside() const { return ::Outside(cx - xr, cy - yr, cx + xr, cy + yr); }
};

ELLIPSE MakeEllipse(const std::uint16_t *centre, std::int16_t xRadius, std::int16_t yRadius)
{
    const DEVICE_POINT c = Convert(centre);
    ELLIPSE e;
    e.cx = c.x;
    e.cy = c.y;
    e.xr = Magnitude(GfxConvertLength(xRadius, GFX_AXIS_X));
    e.yr = Magnitude(GfxConvertLength(yRadius, GFX_AXIS_Y));
    if (gfxState.rotation & 3) std::swap(e.xr, e.yr);
    return e;
}

// The y radius of a circle of that radius on this screen.
std::int16_t CircleYRadius(std::int16_t radius)
{
    const std::int64_t num = static_cast<std::int64_t>(radius) * gfxState.height * gfxDraw.aspectY;
    const std::int64_t den = static_cast<std::int64_t>(gfxState.width) * gfxDraw.aspectX;
    if (den <= 0) return radius;
    const std::int64_t value = RoundDiv(num, den);
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32767, 32767));
}

// Plots every offset of the walk where the arc holds it, with the pen's line pattern
// when it has one. false when the pattern's buffer cannot be had.
bool ArcOutline(const ELLIPSE &el, const ARC &arc, const PEN &pen)
{
    if (!(pen.bits & GFX_LINE_PATTERNED))
    {
        WalkEllipse(el.xr, el.yr, [&](const OFFSET &o) {
            for (int q = 0; q < 4; ++q)
                if (Owns(o, q) && arc.On(o, q))
                {
                    const DEVICE_POINT p = InQuadrant(el.cx, el.cy, o, q);
                    Plot(p.x, p.y, pen.colour);
                }
        });
        return true;
    }
    const std::int64_t capacity = WalkCapacity(el.xr, el.yr);
    BLOCK<OFFSET> offsets(capacity);
    if (!offsets) return false;
    std::int32_t n = 0;
    WalkEllipse(el.xr, el.yr, [&](const OFFSET &o) {
        if (n < capacity) offsets.Get()[n++] = o;
    });
    const std::uint16_t p = gfxDraw.linePattern;
    // One copy of the pattern per quadrant, started so that the dashes of the quadrants
    // meet at the axes.
    std::uint16_t copy[4];
    copy[3] = GfxRotatePattern(p, static_cast<std::int16_t>((2 * n + 10) % 16));
    copy[2] = GfxRotatePattern(p, static_cast<std::int16_t>((2 * n + 12) % 16));
    copy[1] = GfxRotatePattern(p, static_cast<std::int16_t>((4 * n + 11) % 16));
    copy[0] = GfxRotatePattern(p, 15);
    for (std::int32_t i = 0; i < n; ++i)
    {
        copy[3] = GfxRotatePattern(copy[3], -1);
        copy[1] = GfxRotatePattern(copy[1], -1);
        copy[2] = GfxRotatePattern(copy[2], 1);
        copy[0] = GfxRotatePattern(copy[0], 1);
        const OFFSET &o = offsets.Get()[i];
        for (int q = 3; q >= 0; --q)
            if ((copy[q] & (1 << q)) && Owns(o, q) && arc.On(o, q))
            {
                const DEVICE_POINT pt = InQuadrant(el.cx, el.cy, o, q);
                Plot(pt.x, pt.y, pen.colour);
            }
    }
    return true;
}

void DrawArc(const ELLIPSE &el, std::int16_t start, std::int16_t sweep, std::uint16_t word)
{
    const PEN pen = Decode(word);
    if (el.Outside() || !pen.Outline()) return;
    DRAWING drawing(pen);
    const ARC arc = MakeArc(el.cx, el.cy, start, sweep, el.xr, el.yr);
    if (arc.sweep == 0)
    {
        Plot(arc.startPoint.x, arc.startPoint.y, pen.colour);
        return;
    }
    ArcOutline(el, arc, pen);
}

// [SECTION] Ellipses

std::int16_t DrawEllipse(const ELLIPSE &el, std::uint16_t word)
{
    if (el.Outside()) return -1;
    const PEN pen = Decode(word);
    DRAWING drawing(pen);
    if (pen.Filled())
    {
        // The widest offset of every row, then one span per row.
        std::vector<std::int32_t> widest(static_cast<std::size_t>(el.yr) + 1, -1);
        // By xor the outline's offsets of every row as well, which the spans go around.
        const bool around = FillsAroundOutline(pen);
        std::vector<OFFSET> offsets;
        WalkEllipse(el.xr, el.yr, [&](const OFFSET &o) {
            Widen(widest, el.yr, o);
            if (around) offsets.push_back(o);
        });
        std::sort(offsets.begin(), offsets.end(),
                  [](const OFFSET &a, const OFFSET &b)
                  { return a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx); });
        const bool exclude = pen.ExcludeEnds();
        const GFX_RECT &c = gfxState.clip;
        std::vector<std::int32_t> outline;
        auto next = offsets.begin();
        for (std::int32_t dy = 0; dy <= el.yr; ++dy)
        {
            const std::int32_t dx = widest[static_cast<std::size_t>(dy)];
            if (around)
            {
                outline.clear();
                for (; next != offsets.end() && next->dy == dy; ++next)
                {
                    outline.push_back(el.cx + next->dx);
                    if (next->dx != 0) outline.push_back(el.cx - next->dx);
                }
                std::sort(outline.begin(), outline.end());
            }
            if (dx < 0) continue;
            for (const std::int32_t row : {el.cy - dy, el.cy + dy})
            {
                if (row < c.top || row > c.bottom) continue;
                if (around)
                    SpanAround(el.cx - dx, el.cx + dx, row, pen, outline);
                else
                    Span(el.cx - dx, el.cx + dx, row, pen, exclude);
                if (dy == 0) break;
            }
        }
    }
    if (!pen.Outline()) return 1;
    ARC whole;
    return ArcOutline(el, whole, pen) ? 1 : 0;
}

// [SECTION] Pies

// Whether the point lies in the pie's sector: counter-clockwise (as the screen shows it)
// from the ray through the start point to the ray through the end point.
bool InSector(const ELLIPSE &el, const ARC &arc, std::int64_t x, std::int64_t y)
{
    // Upwards positive, so that counter-clockwise turns are positive.
    const std::int64_t px = x - el.cx, py = el.cy - y;
    const std::int64_t sx = arc.startPoint.x - el.cx, sy = el.cy - arc.startPoint.y;
    const std::int64_t ex = arc.endPoint.x - el.cx, ey = el.cy - arc.endPoint.y;
    if (arc.sweep <= 1800) return Cross(sx, sy, px, py) >= 0 && Cross(px, py, ex, ey) >= 0;
    // Round the long way: everywhere but strictly inside the gap from the end to the start.
    return !(Cross(ex, ey, px, py) > 0 && Cross(px, py, sx, sy) > 0);
}

// Fills the rows between the recorded boundary points of the pie. On every row the
// boundary is the runs of recorded points, with the ellipse's own edge: a row may miss the
// arc where the walk passes an end point by a pixel, and near an end point, or at the
// centre, two crossings lie in one run, so that their count says nothing of which gaps lie
// inside. A gap is filled when its middle lies in the sector.
void FillPie(std::int16_t *r, std::int32_t used, const ELLIPSE &el, const ARC &arc, const PEN &pen)
{
    if (used == 0) return;
    GfxSortPoints(r, used, 4);
    const std::int32_t firstRow = r[1];
    const std::int32_t lastRow = r[(used - 1) * 2 + 1];
    const GFX_RECT &c = gfxState.clip;
    const bool exclude = pen.ExcludeEnds();
    // The widest offset of the walk on every row: where the ellipse ends.
    std::vector<std::int32_t> widest(static_cast<std::size_t>(el.yr) + 1, -1);
    WalkEllipse(el.xr, el.yr, [&](const OFFSET &o) { Widen(widest, el.yr, o); });
    struct RUN
    {
        std::int32_t first, last;
    };
    std::vector<std::int32_t> xs;
    std::vector<RUN> runs;
    for (std::int32_t i = 0; i < used;)
    {
        const std::int32_t y = r[i * 2 + 1];
        std::int32_t end = i;
        while (end < used && r[end * 2 + 1] == y)
            ++end;
        if (y > firstRow && y < lastRow && y >= c.top && y <= c.bottom)
        {
            xs.clear();
            for (std::int32_t k = i; k < end; ++k)
                xs.push_back(r[k * 2]);
            const std::int32_t dy = std::abs(y - el.cy);
            if (dy <= el.yr && widest[static_cast<std::size_t>(dy)] >= 0)
            {
                xs.push_back(el.cx - widest[static_cast<std::size_t>(dy)]);
                xs.push_back(el.cx + widest[static_cast<std::size_t>(dy)]);
            }
            std::sort(xs.begin(), xs.end());
            runs.clear();
            for (const std::int32_t x : xs)
                if (!runs.empty() && x <= runs.back().last + 1)
                    runs.back().last = std::max(runs.back().last, x);
                else
                    runs.push_back(RUN{x, x});
            for (std::size_t k = 0; k + 1 < runs.size(); ++k)
                if (runs[k + 1].first - runs[k].last > 1 &&
                    InSector(el, arc, (static_cast<std::int64_t>(runs[k].last) + runs[k + 1].first) / 2, y))
                    Span(runs[k].last, runs[k + 1].first, y, pen, exclude);
        }
        i = end;
    }
}

std::int16_t DrawPie(const ELLIPSE &el, std::int16_t start, std::int16_t sweep, std::uint16_t word)
{
    if (el.Outside()) return 0;
    const PEN pen = Decode(word);
    DRAWING drawing(pen);
    const ARC arc = MakeArc(el.cx, el.cy, start, sweep, el.xr, el.yr);
    PEN lines = pen;
    lines.bits = static_cast<std::uint16_t>(lines.bits & ~GFX_RECORD_POINTS);
    auto radiusLines = [&]() {
        const std::uint16_t pattern = pen.LinePattern();
        Line(el.cx, el.cy, arc.startPoint.x, arc.startPoint.y, lines, pattern, 0);
        if (arc.sweep != 0) Line(el.cx, el.cy, arc.endPoint.x, arc.endPoint.y, lines, pattern, 0);
    };
    auto outline = [&]() {
        if (arc.sweep == 0)
            Plot(arc.startPoint.x, arc.startPoint.y, pen.colour);
        else if (!ArcOutline(el, arc, pen))
            return false;
        return true;
    };
    const bool filled = pen.Filled() && arc.sweep != 0;
    // By xor each pixel of the outline is put once: the radius lines share the centre and
    // meet the arc at its ends, where a second put would take the pixel off again. The
    // points recorded for the fill are that outline.
    const bool once = pen.Outline() && (pen.bits & GFX_XOR) && pen.LinePattern() == 0xFFFF && arc.sweep != 0;
    if (filled || once)
    {
        const std::int32_t big = std::max(el.xr, el.yr);
        const std::int64_t quadrants = (arc.sweep + 899) / 900 + (arc.wrapped ? 1 : 0);
        const std::int64_t capacity = quadrants * WalkCapacity(el.xr, el.yr) * 2 + 2 * (static_cast<std::int64_t>(big) + 2);
        if (capacity > 0x7FFFFFFF / 4) return 0;
        BLOCK<std::int16_t> records(capacity * 2);
        if (!records) return 0;
        std::int32_t used = 0;
        {
            RECORDING recording(records.Get(), static_cast<std::int32_t>(capacity), 4);
            PEN tracer = pen;
            tracer.bits = GFX_NO_OUTLINE | GFX_RECORD_POINTS;
            Line(el.cx, el.cy, arc.startPoint.x, arc.startPoint.y, tracer, 0xFFFF, 0);
            Line(el.cx, el.cy, arc.endPoint.x, arc.endPoint.y, tracer, 0xFFFF, 0);
            GFX_POINT_BUFFER &b = gfxDraw.points;
            WalkEllipse(el.xr, el.yr, [&](const OFFSET &o) {
                for (int q = 0; q < 4; ++q)
                {
                    if (!Owns(o, q) || !arc.On(o, q) || b.used >= b.capacity) continue;
                    const DEVICE_POINT p = InQuadrant(el.cx, el.cy, o, q);
                    if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767) continue;
                    b.records[b.used * 2] = static_cast<std::int16_t>(p.x);
                    b.records[b.used * 2 + 1] = static_cast<std::int16_t>(p.y);
                    ++b.used;
                }
            });
            used = b.used;
        }
        if (filled)
            FillPie(records.Get(), used, el, arc, pen);
        else
            GfxSortPoints(records.Get(), used, 4);
        if (once)
        {
            const std::int16_t *r = records.Get();
            for (std::int32_t i = 0; i < used; ++i)
                if (i == 0 || r[2 * i] != r[2 * i - 2] || r[2 * i + 1] != r[2 * i - 1])
                    Plot(r[2 * i], r[2 * i + 1], pen.colour);
        }
        else if (pen.Outline())
        {
            radiusLines();
            outline();
        }
        return 1;
    }
    if (!pen.Outline()) return 1;
    if (!outline()) return 0;
    radiusLines();
    return 1;
}

} // namespace

std::int16_t GfxDrawEllipse(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                            std::uint16_t word)
{
    return DrawEllipse(MakeEllipse(Plain(x, y).words, xRadius, yRadius), word);
}

std::int16_t GfxDrawEllipseRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius, std::int16_t yRadius,
                               std::uint16_t word)
{
    return DrawEllipse(MakeEllipse(Relative(dx, dy).words, xRadius, yRadius), word);
}

std::int16_t GfxDrawCircle(std::int16_t x, std::int16_t y, std::int16_t radius, std::uint16_t word)
{
    return DrawEllipse(MakeEllipse(Plain(x, y).words, radius, CircleYRadius(radius)), word);
}

std::int16_t GfxDrawCircleRel(std::int16_t dx, std::int16_t dy, std::int16_t radius, std::uint16_t word)
{
    return DrawEllipse(MakeEllipse(Relative(dx, dy).words, radius, CircleYRadius(radius)), word);
}

void GfxDrawEllipticArc(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                        std::int16_t start, std::int16_t sweep, std::uint16_t word)
{
    DrawArc(MakeEllipse(Plain(x, y).words, xRadius, yRadius), start, sweep, word);
}

void GfxDrawEllipticArcRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius, std::int16_t yRadius,
                           std::int16_t start, std::int16_t sweep, std::uint16_t word)
{
    DrawArc(MakeEllipse(Relative(dx, dy).words, xRadius, yRadius), start, sweep, word);
}

void GfxDrawCircularArc(std::int16_t x, std::int16_t y, std::int16_t radius, std::int16_t start,
                        std::int16_t sweep, std::uint16_t word)
{
    DrawArc(MakeEllipse(Plain(x, y).words, radius, CircleYRadius(radius)), start, sweep, word);
}

void GfxDrawCircularArcRel(std::int16_t dx, std::int16_t dy, std::int16_t radius, std::int16_t start,
                           std::int16_t sweep, std::uint16_t word)
{
    DrawArc(MakeEllipse(Relative(dx, dy).words, radius, CircleYRadius(radius)), start, sweep, word);
}

std::int16_t GfxDrawEllipticPie(std::int16_t x, std::int16_t y, std::int16_t xRadius, std::int16_t yRadius,
                                std::int16_t start, std::int16_t sweep, std::uint16_t word)
{
    return DrawPie(MakeEllipse(Plain(x, y).words, xRadius, yRadius), start, sweep, word);
}

std::int16_t GfxDrawEllipticPieRel(std::int16_t dx, std::int16_t dy, std::int16_t xRadius,
                                   std::int16_t yRadius, std::int16_t start, std::int16_t sweep,
                                   std::uint16_t word)
{
    return DrawPie(MakeEllipse(Relative(dx, dy).words, xRadius, yRadius), start, sweep, word);
}

// [SECTION] The viewport

void GfxClearViewport()
{
    const GFX_RECT c = gfxState.clip;
    if (c.left <= c.right && c.top <= c.bottom)
    {
        const std::uint16_t saved = gfxState.drawWord;
        gfxState.drawWord = 0;
        GfxPlanarBegin();
        GfxRasterBlock(c.left, c.top, static_cast<std::int16_t>(c.right - c.left + 1),
                       static_cast<std::int16_t>(c.bottom - c.top + 1), GfxMapColor(gfxState.defaultBackground));
        GfxPlanarEnd();
        gfxState.drawWord = saved;
    }
    // The centre as a device point, and the world point that leads to it.
    GFX_POINT &p = gfxState.currentPoint;
    p.deviceX = static_cast<std::int16_t>((c.left + c.right) / 2);
    p.deviceY = static_cast<std::int16_t>((c.top + c.bottom) / 2);
    auto world = [](std::int32_t device, std::int16_t origin, std::int16_t sign, std::int16_t deviceExtent,
                    std::int16_t worldExtent) {
        std::int32_t w = device - origin;
        if (sign < 0) w = -w;
        if (gfxState.worldScaling && deviceExtent != 0)
            w = static_cast<std::int32_t>(RoundDiv(static_cast<std::int64_t>(w) * worldExtent, deviceExtent));
        return static_cast<std::int16_t>(w);
    };
    p.worldX = world(p.deviceX, gfxState.originX, gfxState.axisSignX, gfxState.extents[0], gfxState.extents[1]);
    p.worldY = world(p.deviceY, gfxState.originY, gfxState.axisSignY, gfxState.extents[2], gfxState.extents[3]);
}
