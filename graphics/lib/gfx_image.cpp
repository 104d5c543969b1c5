/*
 * Captures screen rectangles as encoded images and draws such images back, from memory, from PCX
 * files or from entries of a library file. A capture clips two points, encodes the rows once to
 * measure them, allocates, and encodes them again into the block. Drawing pulls decoded rows from
 * a ROW_SOURCE, scales and translates them pixel by pixel, and hands colour planes plus a mask row
 * to the raster routines. File images first turn their header into a working descriptor and then
 * join the same path. The default image, the colour range and the library slots are shared state,
 * while gfxState supplies the mode, clip and current point.
 */
#include "graphics/lib/gfx_image.hpp"

#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_rows.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Sections: defaults; row codes; layouts and pixels; palettes; the get pipeline; the put
// pipeline; memory images; image files.

// [SECTION] Defaults

namespace
{

// The template that GfxInitImage copies into new descriptors; changing it does not touch images
// that exist already.
GFX_IMAGE defaultImage;
// Both 0 means that no range is set. MatchColors needs at least two entries between them,
// inclusive, before it uses the range.
std::int16_t rangeFirst = 0, rangeLast = 0;

// Packs the module into the high byte and the reason into the low byte. Callers that answer
// something else use it before a comma, so the error is recorded and their own failure value is
// returned.
std::uint16_t Error(std::uint8_t module, std::uint8_t reason)
{
    return GfxSetError(static_cast<std::uint16_t>(module << 8 | reason));
}

// Where a file image lies in its file: the whole file of a PCX file image, or one entry
// of an image library file.
struct FILE_SPAN
{
    std::uint16_t file;
    std::uint32_t base; // the offset of its header
    std::uint32_t size; // its bytes, from the header to the end of a palette trailer
};

bool Valid(const GFX_IMAGE *image)
{
    // A kind of 0 is what GfxFreeImage leaves in a descriptor that belongs to the caller, so a
    // freed image fails this test.
    return image && image->signature == GFX_IMAGE_SIGNATURE && image->kind != 0;
}

} // namespace

void GfxSetImageOptions(std::uint16_t value)
{
    // The low four bits become the row format and the rest the options: 0x0107 gives format 7 and
    // options 0x0100.
    defaultImage.format = static_cast<std::int16_t>(value & 0x000F);
    defaultImage.options = static_cast<std::uint16_t>(value & 0xFFF0);
}

const GFX_IMAGE &GfxDefaultImage()
{
    return defaultImage;
}

void GfxInitImage(GFX_IMAGE &image, std::uint16_t kind)
{
    // The whole descriptor is overwritten, so settings for one kind must come after this line.
    // Pointers or an open file that the descriptor held before are dropped without being released.
    image = defaultImage;
    image.kind = kind;
    if (kind == GFX_IMAGE_PCX_FILE) image.format = GFX_ROWS_PCX;
    if (kind == GFX_IMAGE_MEMORY)
        image.flags = 0;
    else
        image.storage = GFX_IN_FILE;
}

void GfxResetImages()
{
    defaultImage = GFX_IMAGE{};
    rangeFirst = rangeLast = 0;
    GfxResetImageSlots();
}

void GfxSetColorRange(std::int16_t first, std::int16_t last)
{
    // Both ends are cut to 0-255 first, so (-5, 300) becomes 0 to 255. A reversed or single-entry
    // range such as (10, 10) switches the range off.
    first = std::max<std::int16_t>(first, 0);
    last = std::min<std::int16_t>(last, 255);
    if (first >= last) first = last = 0;
    rangeFirst = first;
    rangeLast = last;
}

// [SECTION] Row codes

namespace
{

std::uint32_t EncodePcx(const std::uint8_t *row, std::uint32_t count, std::uint8_t *out)
{
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count;)
    {
        // The count shares its byte with the 0xC0 marker and has six bits, so a run stops at 63
        // and a longer one is split.
        std::uint32_t run = 1;
        while (i + run < count && run < 63 && row[i + run] == row[i])
            ++run;
        // A lone byte below 0xC0 stands for itself. From 0xC0 up it would read as a count, so it
        // gets one of its own: 0xC5 becomes C1 C5, while five bytes of 0x07 become C5 07. In the
        // worst case the row doubles in size.
        if (run > 1 || row[i] >= 0xC0) out[n++] = static_cast<std::uint8_t>(0xC0 | run);
        out[n++] = row[i];
        i += run;
    }
    return n;
}

std::uint32_t DecodePcx(const std::uint8_t *in, std::uint32_t available, std::uint8_t *row, std::uint32_t count)
{
    std::uint32_t used = 0, filled = 0;
    while (filled < count)
    {
        // A result of 0 means that the input ended inside the row. Nothing is remembered between
        // calls, so the caller can try again from the row's first byte with more data, as
        // FILE_ROWS does.
        if (used >= available) return 0;
        std::uint8_t value = in[used++];
        std::uint32_t run = 1;
        if ((value & 0xC0) == 0xC0)
        {
            if (used >= available) return 0;
            // A count of 0 uses up its two bytes and adds no pixels.
            run = value & 0x3F;
            value = in[used++];
        }
        // A run never reaches into the next row.
        run = std::min(run, count - filled);
        std::memset(row + filled, value, run);
        filled += run;
    }
    return used;
}

// The library's own code: a control byte whose top two bits give the kind (00 zeros,
// 01 0xFF bytes, 10 a run of the next byte, 11 literals follow) and whose low six bits
// the count; with bit 5 set the count has 13 bits, the next byte its low part. A count of
// 0 means the rest of the row.
void PutControl(std::uint8_t kind, std::uint32_t count, std::uint8_t *out, std::uint32_t &n)
{
    // The count must lie between 1 and 0x1FFF: 0 would mean the rest of the row, and more than 13
    // bits would spill into the kind. A run of 300 (0x12C) of kind 2 gives the bytes A1 2C.
    if (count < 32)
        out[n++] = static_cast<std::uint8_t>(kind << 6 | count);
    else
    {
        out[n++] = static_cast<std::uint8_t>(kind << 6 | 0x20 | (count >> 8));
        out[n++] = static_cast<std::uint8_t>(count & 0xFF);
    }
}

std::uint32_t EncodeOwn(const std::uint8_t *row, std::uint32_t count, std::uint8_t *out)
{
    constexpr std::uint32_t LONGEST = 0x1FFF;
    std::uint32_t n = 0;
    std::uint32_t literal = 0; // start of the pending literal bytes
    // Writes the bytes from literal up to end as one or more literal groups and leaves literal at
    // end. With nothing pending it writes nothing, so no control byte with a count of 0 arises.
    auto flush = [&](std::uint32_t end) {
        while (literal < end)
        {
            const std::uint32_t part = std::min(end - literal, LONGEST);
            PutControl(3, part, out, n);
            std::memcpy(out + n, row + literal, part);
            n += part;
            literal += part;
        }
    };
    for (std::uint32_t i = 0; i < count;)
    {
        std::uint32_t run = 1;
        while (i + run < count && run < LONGEST && row[i + run] == row[i])
            ++run;
        // One or two equal bytes stay in the pending literals, since coding so short a run gains
        // little or nothing. Because literal does not move here, neighbouring short runs share one
        // control byte: 12 34 00 00 00 becomes C2 12 34 03.
        if (run < 3)
        {
            i += run;
            continue;
        }
        // The pending literals lie before this run in the row, so they must go out before its
        // control byte.
        flush(i);
        const std::uint8_t value = row[i];
        if (value == 0x00 || value == 0xFF)
            PutControl(value == 0 ? 0 : 1, run, out, n);
        else
        {
            PutControl(2, run, out, n);
            out[n++] = value;
        }
        i += run;
        literal = i;
    }
    // A row that ends in literals has no run after them to trigger the flush, so the remainder is
    // written here.
    flush(count);
    return n;
}

std::uint32_t DecodeOwn(const std::uint8_t *in, std::uint32_t available, std::uint8_t *row, std::uint32_t count)
{
    std::uint32_t used = 0, filled = 0;
    while (filled < count)
    {
        if (used >= available) return 0;
        const std::uint8_t control = in[used++];
        const std::uint8_t kind = control >> 6;
        // Bit 5 is still part of this value. When it is set, the low five bits are the high part
        // of a 13-bit count: A1 2C gives 1 << 8 | 0x2C, or 300.
        std::uint32_t run = control & 0x3F;
        if (run & 0x20)
        {
            if (used >= available) return 0;
            run = (run & 0x1F) << 8 | in[used++];
        }
        if (run == 0) run = count - filled;
        run = std::min(run, count - filled);
        switch (kind)
        {
        case 0:
        case 1:
            std::memset(row + filled, kind == 0 ? 0x00 : 0xFF, run);
            break;
        case 2:
            if (used >= available) return 0;
            std::memset(row + filled, in[used++], run);
            break;
        default:
            // The literals must all be present before they are copied. The difference cannot wrap,
            // because used has been kept at or below available.
            if (available - used < run) return 0;
            std::memcpy(row + filled, in + used, run);
            used += run;
            break;
        }
        filled += run;
    }
    return used;
}

} // namespace

// GFX_ROWS_SHORTER is a request and not a code: it would fall into the default case and be stored
// plain, so Measure settles it first. The output must have room for a row that grows; GetRows
// reserves twice the row and four bytes.
std::uint32_t GfxEncodeRow(std::int16_t format, const std::uint8_t *row, std::uint32_t count, std::uint8_t *out)
{
    switch (format)
    {
    case GFX_ROWS_PCX:
        return EncodePcx(row, count, out);
    case GFX_ROWS_OWN:
        return EncodeOwn(row, count, out);
    default:
        std::memcpy(out, row, count);
        return count;
    }
}

// Answers the input bytes used, or 0 when the input is too short for the row. After a 0 the row
// buffer may be partly overwritten and must not be drawn.
std::uint32_t GfxDecodeRow(std::int16_t format, const std::uint8_t *in, std::uint32_t available, std::uint8_t *row,
                           std::uint32_t count)
{
    switch (format)
    {
    case GFX_ROWS_PCX:
        return DecodePcx(in, available, row, count);
    case GFX_ROWS_OWN:
        return DecodeOwn(in, available, row, count);
    default:
        if (available < count) return 0;
        std::memcpy(row, in, count);
        return count;
    }
}

// [SECTION] Layouts and pixels

namespace
{

// The values of GfxModeKind that SCREEN_ROW::OfMode tells apart; a mode of another kind is handled
// as one plane with eight pixels to the byte.
constexpr std::uint8_t KIND_TWO_BIT = 0;
constexpr std::uint8_t KIND_PLANAR = 4;
constexpr std::uint8_t KIND_BYTE = 8;

// How an image of that many colours keeps a row.
struct LAYOUT
{
    std::int16_t colors = 2;
    std::int16_t planes = 1;
    std::int16_t bytesPerRow = 0;
    bool bytes = false;

    // The colour planes only. A mask plane is not counted here; PutRows adds it to the size of its
    // decoded row.
    std::uint32_t RowSize() const { return static_cast<std::uint32_t>(planes) * static_cast<std::uint32_t>(bytesPerRow); }
};

LAYOUT Layout(std::int16_t colors, std::int32_t width)
{
    LAYOUT l;
    l.colors = colors;
    l.bytes = colors >= 256;
    // Thresholds rather than exact matches: 16 to 255 colours get four planes, 4 to 15 get two,
    // fewer get one.
    l.planes = colors >= 256 ? 1 : colors >= 16 ? 4 : colors >= 4 ? 2 : 1;
    const std::int32_t bytes = l.bytes ? width : (width + 7) / 8;
    // Rows are padded to an even number of bytes. A width of 17 needs 3 bytes in a plane and gets
    // 4; at one byte per pixel it gets 18.
    l.bytesPerRow = static_cast<std::int16_t>((bytes + 1) & ~1);
    return l;
}

int ImagePixel(const std::uint8_t *row, const LAYOUT &l, std::int32_t i)
{
    if (l.bytes) return row[i];
    int value = 0;
    const auto bit = static_cast<std::uint8_t>(0x80 >> (i % 8));
    // The planes of a row follow each other, bytesPerRow apart. Going from the highest plane down
    // leaves plane 0 in bit 0, so a pixel set in planes 1 and 3 has the value 10.
    for (int k = l.planes - 1; k >= 0; --k)
        value = value << 1 | ((row[k * l.bytesPerRow + i / 8] & bit) ? 1 : 0);
    return value;
}

void SetImagePixel(std::uint8_t *row, const LAYOUT &l, std::int32_t i, int value)
{
    if (l.bytes)
    {
        row[i] = static_cast<std::uint8_t>(value);
        return;
    }
    const auto bit = static_cast<std::uint8_t>(0x80 >> (i % 8));
    // Bits are only ever set, so the row must be zeroed before its first pixel; GetRows does this
    // for every row.
    for (int k = 0; k < l.planes; ++k)
        if (value & (1 << k)) row[k * l.bytesPerRow + i / 8] |= bit;
}

// The screen's rows as the row routines move them: from the byte of a pixel on.
struct SCREEN_ROW
{
    std::int32_t perByte = 8;
    std::int16_t planes = 1;

    static SCREEN_ROW OfMode()
    {
        SCREEN_ROW s;
        const std::uint8_t kind = GfxModeKind();
        s.perByte = kind == KIND_BYTE ? 1 : kind == KIND_TWO_BIT ? 4 : 8;
        s.planes = kind == KIND_PLANAR ? 4 : 1;
        return s;
    }
    // The bits of pixel i (counted from the start of its byte) in its byte.
    std::uint8_t Bits(std::int32_t i) const
    {
        if (perByte == 1) return 0xFF;
        // Two bits per pixel, leftmost pixel in the top bits: pixel 1 has the mask 0x30.
        if (perByte == 4) return static_cast<std::uint8_t>(0xC0 >> (2 * (i % 4)));
        return static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    // widthBytes is the distance between two planes in the buffer, and i counts from the first
    // pixel of the buffer's first byte, not from the left edge of the image.
    int Get(const std::uint8_t *buffer, std::int32_t widthBytes, std::int32_t i) const
    {
        if (perByte == 1) return buffer[i];
        if (perByte == 4) return (buffer[i / 4] >> (6 - 2 * (i % 4))) & 3;
        int value = 0;
        for (int k = planes - 1; k >= 0; --k)
            value = value << 1 | ((buffer[k * widthBytes + i / 8] & Bits(i)) ? 1 : 0);
        return value;
    }
    // Except with one byte per pixel, this ORs into the buffer, which must therefore start as
    // zeros; PutRows clears its output before each row.
    void Set(std::uint8_t *buffer, std::int32_t widthBytes, std::int32_t i, int value) const
    {
        if (perByte == 1)
        {
            buffer[i] = static_cast<std::uint8_t>(value);
            return;
        }
        if (perByte == 4)
        {
            buffer[i / 4] = static_cast<std::uint8_t>(buffer[i / 4] | ((value & 3) << (6 - 2 * (i % 4))));
            return;
        }
        for (int k = 0; k < planes; ++k)
            if (value & (1 << k)) buffer[k * widthBytes + i / 8] |= Bits(i);
    }
};

// The rectangle of two converted corners, ordered and cut to the clip rectangle; false
// when nothing is left.
struct AREA
{
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

bool ClippedArea(const std::uint16_t *first, const std::uint16_t *second, AREA &area)
{
    GfxConvertPoint(first);
    // Copied before the second conversion, which overwrites the current point. The order also lets
    // a relative second point count from the first. The current point has moved even when the
    // answer is false.
    const GFX_POINT a = gfxState.currentPoint;
    GfxConvertPoint(second);
    const GFX_POINT b = gfxState.currentPoint;
    const GFX_RECT &c = gfxState.clip;
    const std::int32_t left = std::max<std::int32_t>(std::min(a.deviceX, b.deviceX), c.left);
    const std::int32_t right = std::min<std::int32_t>(std::max(a.deviceX, b.deviceX), c.right);
    const std::int32_t top = std::max<std::int32_t>(std::min(a.deviceY, b.deviceY), c.top);
    const std::int32_t bottom = std::min<std::int32_t>(std::max(a.deviceY, b.deviceY), c.bottom);
    if (left > right || top > bottom) return false;
    // The edges are inclusive, so columns 10 to 19 give a width of 10.
    area = AREA{left, top, right - left + 1, bottom - top + 1};
    return true;
}

// An array wrapped in a struct so that it can be returned by value. Callers pass w of the
// temporary straight into a call, because the pointer dies with the full expression.
struct WORDS
{
    std::uint16_t w[3] = {};
};
WORDS Plain(std::int16_t x, std::int16_t y)
{
    return WORDS{{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}};
}
WORDS Relative(std::int16_t dx, std::int16_t dy)
{
    return WORDS{{GFX_RELATIVE_POINT, static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy)}};
}
const std::uint16_t currentPointWord[1] = {GFX_CURRENT_POINT};

// [SECTION] Palettes

// The DAC entry that palette register i selects (sixteen-colour modes).
std::uint8_t PaletteRegister(int i)
{
    GFX_REGISTERS r;
    // Video BIOS function 1007h takes the register number in BL and answers its value in BH.
    r.ax = 0x1007;
    r.bx = static_cast<std::uint16_t>(i);
    GfxRealInterrupt(0x10, r, 0, 0);
    return static_cast<std::uint8_t>(r.bx >> 8);
}

// The display's 16 colours (components 0-63).
void ReadDisplay16(std::uint8_t *palette)
{
    // A colour number selects a palette register, and that register names the DAC entry. Reading
    // DAC entries 0 to 15 directly would give wrong colours when the registers point elsewhere.
    for (int i = 0; i < 16; ++i)
        GfxDacRead(PaletteRegister(i), 1, palette + 3 * i);
}

// The EGA palette register value of one colour (components 0-63).
std::uint8_t EgaRegister(const std::uint8_t *rgb)
{
    static const std::uint8_t primary[3] = {0x04, 0x02, 0x01};
    static const std::uint8_t secondary[3] = {0x20, 0x10, 0x08};
    std::uint8_t value = 0;
    for (int k = 0; k < 3; ++k)
    {
        // Components are scaled to 0-252 before they are compared. A full component (63, so 252)
        // sets both of its bits, so white gives 0x3F; one of 16 or less (at most 64) sets neither.
        const int c = rgb[k] << 2;
        if (c > 192)
            value = static_cast<std::uint8_t>(value | primary[k] | secondary[k]);
        else if (c > 128)
            value |= secondary[k];
        else if (c > 64)
            value |= primary[k];
    }
    return value;
}

void Install16(const std::uint8_t *palette, std::int16_t drawColor)
{
    if (gfxState.colors >= 256)
    {
        // Sixteen entries must fit below 256, so the first is at most 240. With a drawColor of 32
        // the colours go to entries 32 to 47, and PutRows adds 32 to the pixel values to reach
        // them.
        const std::int16_t first = drawColor < 0 ? 0 : std::min<std::int16_t>(drawColor, 240);
        GfxSetDacRange(first, 16, palette);
        return;
    }
    // Without the VGA bit no DAC is written: BIOS function 1000h sets the sixteen palette
    // registers themselves, with the register in BL and its value in BH.
    if (!(gfxState.adapter & GFX_VGA))
    {
        for (int i = 0; i < 16; ++i)
        {
            GFX_REGISTERS r;
            r.ax = 0x1000;
            r.bx = static_cast<std::uint16_t>(EgaRegister(palette + 3 * i) << 8 | i);
            GfxRealInterrupt(0x10, r, 0, 0);
        }
        return;
    }
    for (int i = 0; i < 16; ++i)
        GfxDacWrite(PaletteRegister(i), 1, palette + 3 * i);
}

// The translation table that maps an image's 256 colours onto the display's palette;
// entries inside the colour range are taken over by the image first.
void MatchColors(const std::uint8_t *palette, std::uint8_t *table)
{
    std::uint8_t dac[768];
    GfxDacRead(0, 256, dac);
    const bool range = rangeLast - rangeFirst >= 1;
    if (range)
    {
        // The image's entries go into the local copy before the search, so colours outside the
        // range can also match the entries that have just been replaced.
        std::memcpy(dac + 3 * rangeFirst, palette + 3 * rangeFirst, 3 * static_cast<std::size_t>(rangeLast - rangeFirst + 1));
        GfxSetDacRange(rangeFirst, static_cast<std::int16_t>(rangeLast - rangeFirst + 1), dac + 3 * rangeFirst);
    }
    for (int i = 0; i < 256; ++i)
    {
        if (range && i >= rangeFirst && i <= rangeLast)
        {
            table[i] = static_cast<std::uint8_t>(i);
            continue;
        }
        // The nearest entry is the one with the smallest sum of squared component differences.
        // With components of 0-63 that sum is at most 11907, far below the starting value. The
        // strict comparison gives ties to the lower index.
        int best = 0;
        long bestDistance = 0x7FFFFFFF;
        for (int j = 0; j < 256; ++j)
        {
            long d = 0;
            for (int k = 0; k < 3; ++k)
            {
                const long diff = static_cast<long>(palette[3 * i + k]) - dac[3 * j + k];
                d += diff * diff;
            }
            if (d < bestDistance)
            {
                bestDistance = d;
                best = j;
            }
        }
        table[i] = static_cast<std::uint8_t>(best);
    }
}

// Installs a memory image's palette before it is drawn.
void InstallPalette(GFX_IMAGE &image)
{
    if (gfxState.colors < 16 || (image.options & GFX_NO_PALETTE) || !image.palette) return;
    if (image.flags & GFX_HOLDS_16) Install16(image.palette, image.drawColor);
    if ((image.flags & GFX_HOLDS_256) && gfxState.colors >= 256)
    {
        if (image.options & GFX_MATCH_COLORS)
        {
            // The table lives inside the descriptor and translation points at it, so a copied
            // descriptor would still point into the original; PutFileImage corrects this when it
            // loads an image.
            MatchColors(image.palette, image.matched);
            image.translation = image.matched;
        }
        else if (!image.translation)
            GfxSetDacRange(0, 256, image.palette);
    }
}

// [SECTION] The get pipeline

// Reads the rectangle row by row into image rows of the layout and hands each encoded
// row to the sink.
template <typename SINK>
void GetRows(const AREA &area, const LAYOUT &layout, std::int16_t format, SINK sink)
{
    const SCREEN_ROW screen = SCREEN_ROW::OfMode();
    // Screen rows start at a byte border. With eight pixels per byte, x 13 and width 10, bx is 8,
    // the last pixel is 22, and two bytes are read; the first image pixel is then pixel 5 of the
    // buffer.
    const std::int32_t bx = area.x - area.x % screen.perByte;
    const std::int32_t widthBytes = (area.x + area.width - 1) / screen.perByte - bx / screen.perByte + 1;
    std::vector<std::uint8_t> screenRow(static_cast<std::size_t>(widthBytes) * screen.planes);
    std::vector<std::uint8_t> row(layout.RowSize());
    // Room for the worst PCX row, in which every byte needs a count byte, with a little to spare
    // for control bytes.
    std::vector<std::uint8_t> encoded(2 * row.size() + 4);
    for (std::int32_t r = 0; r < area.height; ++r)
    {
        GfxRowCursor(static_cast<std::int16_t>(bx), static_cast<std::int16_t>(area.y + r));
        GfxRowGet(screenRow.data(), static_cast<std::int16_t>(widthBytes), screen.planes);
        std::fill(row.begin(), row.end(), 0);
        for (std::int32_t i = 0; i < area.width; ++i)
            SetImagePixel(row.data(), layout, i, screen.Get(screenRow.data(), widthBytes, area.x - bx + i));
        const std::uint32_t n = GfxEncodeRow(format, row.data(), layout.RowSize(), encoded.data());
        // The sink can stop the loop, for lack of space or after a write error. GfxPlanarEnd below
        // still runs in that case.
        if (!sink(encoded.data(), n)) break;
    }
    GfxPlanarEnd();
}

// The bytes of the encoded rectangle in that format (7: the shorter code, which becomes
// the format).
std::uint32_t Measure(const AREA &area, const LAYOUT &layout, std::int16_t &format)
{
    // Both codes are tried in full, so the screen is read twice. Format is a reference: the winner
    // replaces GFX_ROWS_SHORTER, and the caller must encode with it to get the size answered here.
    if (format == GFX_ROWS_SHORTER)
    {
        std::uint32_t pcx = 0, own = 0;
        GetRows(area, layout, GFX_ROWS_PCX, [&](const std::uint8_t *, std::uint32_t n) { return (pcx += n), true; });
        GetRows(area, layout, GFX_ROWS_OWN, [&](const std::uint8_t *, std::uint32_t n) { return (own += n), true; });
        // Equal sizes go to PCX.
        format = pcx <= own ? GFX_ROWS_PCX : GFX_ROWS_OWN;
        return std::min(pcx, own);
    }
    std::uint32_t total = 0;
    GetRows(area, layout, format, [&](const std::uint8_t *, std::uint32_t n) { return (total += n), true; });
    return total;
}

// [SECTION] The put pipeline

// The source index of every target index when `source` items are drawn as `target`.
std::vector<std::int32_t> ScaleTable(std::int32_t source, std::int32_t target)
{
    std::vector<std::int32_t> table(static_cast<std::size_t>(target));
    // A 16.16 fixed-point step, sampled at the middle of each target item. Shrinking 4 to 2 picks
    // items 1 and 3; enlarging 2 to 4 picks 0, 0, 1, 1. The target must be above 0. The indices
    // never fall, which PutRows needs because its rows can be decoded only forwards.
    const std::int64_t step = (static_cast<std::int64_t>(source) << 16) / target;
    for (std::int32_t t = 0; t < target; ++t)
        table[static_cast<std::size_t>(t)] =
            static_cast<std::int32_t>(std::min<std::int64_t>((t * step + step / 2) >> 16, source - 1));
    return table;
}

// Where the put pipeline takes its encoded rows from.
class ROW_SOURCE
{
public:
    virtual ~ROW_SOURCE() = default;
    // Decodes the next row; false when the data ends before the row does.
    virtual bool Next(std::int16_t format, std::uint8_t *row, std::uint32_t rowSize) = 0;
};

// The whole data in memory.
class MEMORY_ROWS : public ROW_SOURCE
{
public:
    // The data is borrowed, not copied, and must outlive the reader.
    MEMORY_ROWS(const std::uint8_t *data, std::uint32_t size) : data(data), size(size) {}
    bool Next(std::int16_t format, std::uint8_t *row, std::uint32_t rowSize) override
    {
        // A row cut off by the end of the data gives 0 and leaves used where it was.
        const std::uint32_t n = GfxDecodeRow(format, data + used, size - used, row, rowSize);
        used += n;
        return n != 0;
    }

private:
    const std::uint8_t *data;
    std::uint32_t size;
    std::uint32_t used = 0;
};

// Data in an open file, read in chunks: the bytes of a row that a chunk holds only part
// of move to the front before the next chunk is read. So a file image of any size is
// drawn through a buffer of a few kilobytes.
class FILE_ROWS : public ROW_SOURCE
{
public:
    // Pre: the file stands at the first byte of the rows.
    FILE_ROWS(std::uint16_t file, std::uint32_t size) : file(file), remaining(size), buffer(CHUNK) {}
    bool Next(std::int16_t format, std::uint8_t *row, std::uint32_t rowSize) override
    {
        for (;;)
        {
            // Decoding is tried first and the file is read only when the bytes at hand do not hold
            // a whole row. The row then starts again from its first byte. The loop ends because
            // each successful Refill lowers remaining.
            const std::uint32_t n = GfxDecodeRow(format, buffer.data() + start, end - start, row, rowSize);
            if (n != 0)
            {
                start += n;
                return true;
            }
            if (remaining == 0 || !Refill()) return false;
        }
    }

private:
    static constexpr std::uint32_t CHUNK = 8192;

    bool Refill()
    {
        // The unread tail may overlap its new place, hence memmove. It must move before the size
        // test below, which takes a still full buffer as a sign that one row fills it.
        std::memmove(buffer.data(), buffer.data() + start, end - start);
        end -= start;
        start = 0;
        // A row longer than the buffer: the buffer grows to hold it.
        if (end == buffer.size()) buffer.resize(buffer.size() * 2);
        // Not 0: Next has checked remaining, and the move or the growth above has made room. The
        // limit of 0x8000 keeps the request within the 16-bit count of GfxFileIo.
        const auto asked = static_cast<std::uint16_t>(
            std::min<std::uint32_t>({remaining, static_cast<std::uint32_t>(buffer.size()) - end, 0x8000}));
        const std::uint16_t got = GfxFileIo(buffer.data() + end, asked, GFX_READ, file);
        if (got == 0 || got > asked) return false;
        end += got;
        remaining -= got;
        return true;
    }

    std::uint16_t file;
    // Bytes of row data still in the file. It keeps the reader from running on into a palette
    // trailer or the next library entry.
    std::uint32_t remaining;
    std::vector<std::uint8_t> buffer;
    // The bytes from start up to but not including end have been read but not decoded.
    std::uint32_t start = 0, end = 0;
};

// Draws decoded rows of the image with its top left corner at (x, y); 0 when nothing of
// it is visible.
std::int16_t PutRows(const GFX_IMAGE &image, ROW_SOURCE &input, std::int32_t x, std::int32_t y,
                     std::int16_t operation)
{
    if (x >= gfxState.width || y >= gfxState.height || image.width <= 0 || image.height <= 0) return 0;
    const std::int32_t tw = image.targetWidth > 0 ? image.targetWidth : image.width;
    const std::int32_t th = image.targetHeight > 0 ? image.targetHeight : image.height;
    // With clip off, the limit is the whole screen rather than the clip rectangle.
    GFX_RECT limit = image.clip ? gfxState.clip : GFX_RECT{0, 0, gfxState.maxX, gfxState.maxY};
    const std::int32_t left = std::max<std::int32_t>(x, limit.left);
    const std::int32_t right = std::min<std::int32_t>(x + tw - 1, limit.right);
    const std::int32_t top = std::max<std::int32_t>(y, limit.top);
    const std::int32_t bottom = std::min<std::int32_t>(y + th - 1, limit.bottom);
    if (left > right || top > bottom) return 0;

    const std::int16_t displayColors = gfxState.colors;
    // Colours of 0 in a descriptor mean the same number as the display.
    const std::int16_t imageColors = image.colors ? image.colors : displayColors;
    LAYOUT layout = Layout(imageColors, image.width);
    // The descriptor's row length wins over the computed one, because a file may pad its rows
    // differently and a wrong length would shift the planes.
    if (image.bytesPerRow > 0) layout.bytesPerRow = image.bytesPerRow;
    if (image.dataPlanes > 0 && !layout.bytes) layout.planes = std::min<std::int16_t>(image.dataPlanes, 4);
    // Rows too short for the width (a damaged file) are not drawn.
    if ((layout.bytes ? layout.bytesPerRow : 8 * static_cast<std::int32_t>(layout.bytesPerRow)) < image.width) return 0;
    const bool maskPlane = (image.flags & GFX_MASK_PLANE) && !layout.bytes;
    // The mask plane is encoded as part of the row, after the colour planes. It must be decoded
    // with them even when the operation ignores it, or the next row would start in the wrong
    // place.
    const std::uint32_t rowSize = layout.RowSize() + (maskPlane ? static_cast<std::uint32_t>(layout.bytesPerRow) : 0);
    const std::vector<std::int32_t> columns = ScaleTable(image.width, tw);
    const std::vector<std::int32_t> rows = ScaleTable(image.height, th);

    const SCREEN_ROW screen = SCREEN_ROW::OfMode();
    const std::int32_t bx = left - left % screen.perByte;
    const std::int32_t widthBytes = right / screen.perByte - bx / screen.perByte + 1;
    std::vector<std::uint8_t> row(rowSize);
    // One row more than the screen has planes: the last widthBytes bytes hold the mask.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(widthBytes) * (screen.planes + 1));
    const bool toBytes = displayColors >= 256;
    const bool masked = operation == GFX_ROP_MASK;
    // A negative drawColor means none was chosen. Set pixels of a two-colour image then use colour
    // 1, and planar pixel values go to a 256-colour display without an offset.
    const int setColor = image.drawColor < 0 ? 1 : image.drawColor;
    const int base = image.drawColor < 0 ? 0 : image.drawColor;

    // Pixel value and mask bit of a source column in the decoded row.
    auto value = [&](std::int32_t s, bool &take) {
        int v = ImagePixel(row.data(), layout, s);
        take = true;
        if (layout.bytes)
        {
            if (image.translation) v = image.translation[v];
        }
        else if (imageColors == 2 && displayColors > 2)
        {
            // On a display with more colours, a two-colour image acts as a stencil: its 0 pixels
            // stay out of the mask row.
            take = v != 0;
            v = v ? setColor : 0;
        }
        else if (toBytes)
            v += base;
        // In 256 colours the key colour travels to the raster routine in keep, so the mask bits
        // are worked out here only for the other modes. A mask plane takes precedence over the key
        // colour.
        if (masked && !toBytes)
        {
            if (maskPlane)
                take = (row[layout.RowSize() + static_cast<std::uint32_t>(s / 8)] & (0x80 >> (s % 8))) != 0;
            else if (!(imageColors == 2 && displayColors > 2))
                take = v != image.keyColor;
        }
        return v;
    };

    // The index of the source row now held in row; -1 before the first.
    std::int32_t decoded = -1;
    for (std::int32_t t = 0; t < th && y + t <= bottom; ++t)
    {
        const std::int32_t source = rows[static_cast<std::size_t>(t)];
        // Encoded rows have no fixed length, so skipped ones must still be decoded to find the
        // next. An enlarged image runs this loop zero times for a repeated row and reuses the
        // decoded one.
        while (decoded < source)
        {
            if (!input.Next(image.format, row.data(), rowSize)) return 1; // the data ends early: what was drawn stays
            ++decoded;
        }
        // Tested after decoding, so that rows above the limit still advance the input.
        if (y + t < top) continue;
        std::fill(out.begin(), out.end(), 0);
        std::uint8_t *maskRow = out.data() + static_cast<std::size_t>(widthBytes) * screen.planes;
        for (std::int32_t sx = left; sx <= right; ++sx)
        {
            bool take = true;
            const int v = value(columns[static_cast<std::size_t>(sx - x)], take);
            const std::int32_t i = sx - bx;
            screen.Set(out.data(), widthBytes, i, v);
            if (take) maskRow[i / screen.perByte] |= screen.Bits(i);
        }
        std::uint16_t keep = 0;
        if (toBytes)
            keep = static_cast<std::uint16_t>(image.keyColor & 0xFF);
        else
        {
            // Marks the pixels of the outer bytes that lie outside the drawn columns, left byte
            // high and right byte low. With eight pixels per byte and columns 13 to 22, bx is 8,
            // first is 0xF8 and last is 0x01, so keep is 0xF801.
            std::uint8_t first = 0, last = 0;
            for (std::int32_t i = 0; i < left - bx; ++i)
                first |= screen.Bits(i);
            const std::int32_t end = (widthBytes)*screen.perByte;
            for (std::int32_t i = right - bx + 1; i < end; ++i)
                last |= screen.Bits(i);
            keep = static_cast<std::uint16_t>(first << 8 | last);
        }
        GfxRowCursor(static_cast<std::int16_t>(bx), static_cast<std::int16_t>(y + t));
        GfxRowPut(out.data(), static_cast<std::int16_t>(widthBytes), screen.planes, operation, keep);
    }
    GfxPlanarEnd();
    return 1;
}

// [SECTION] Memory images

GFX_IMAGE *NewDescriptor()
{
    void *raw = nullptr;
    if (!GfxAllocHuge(sizeof(GFX_IMAGE), raw)) return nullptr;
    // The allocator gives raw memory, so the descriptor is constructed in place. The ownership
    // flag is set after GfxInitImage, which would otherwise overwrite it with the defaults.
    auto *image = new (raw) GFX_IMAGE();
    GfxInitImage(*image, GFX_IMAGE_MEMORY);
    image->flags |= GFX_OWNS_DESCRIPTOR;
    return image;
}

GFX_IMAGE *GetImage(const std::uint16_t *first, const std::uint16_t *second)
{
    AREA area;
    // A rectangle wholly outside the clip answers null without setting an error.
    if (!ClippedArea(first, second, area)) return nullptr;
    GFX_IMAGE *image = NewDescriptor();
    if (!image) return Error(GFX_MODULE_GET_IMAGE, GFX_NO_MEMORY), nullptr;
    image->x = static_cast<std::int16_t>(area.x);
    image->y = static_cast<std::int16_t>(area.y);
    image->width = static_cast<std::int16_t>(area.width);
    image->height = static_cast<std::int16_t>(area.height);
    image->colors = gfxState.colors;
    const LAYOUT layout = Layout(gfxState.colors, area.width);
    image->bytesPerRow = layout.bytesPerRow;
    image->dataPlanes = layout.planes;
    // A default format that is none of the known row codes is replaced by the shorter-code
    // request.
    if (image->format < GFX_ROWS_PLAIN || (image->format > GFX_ROWS_OWN && image->format != GFX_ROWS_SHORTER))
        image->format = GFX_ROWS_SHORTER;
    // Comes before the allocation because it yields the size, and it also settles a shorter-code
    // request that the second pass could not encode with.
    image->dataSize = Measure(area, layout, image->format);
    if (image->options & GFX_KEEP_PALETTE)
    {
        if (gfxState.colors >= 256)
        {
            image->paletteSize = 768;
            image->flags |= GFX_HOLDS_256;
        }
        else if (gfxState.colors >= 16)
        {
            image->paletteSize = 48;
            image->flags |= GFX_HOLDS_16;
        }
    }
    // Palette and rows share one block, palette first. The sizes are three bytes per colour: 768
    // for 256 colours and 48 for 16. Displays of fewer colours store no palette.
    const std::uint32_t total = image->dataSize + static_cast<std::uint32_t>(image->paletteSize);
    if (!GfxAllocHuge(std::max<std::uint32_t>(total, 1), image->allocation))
    {
        GfxFreeHuge(image);
        Error(GFX_MODULE_GET_IMAGE, GFX_NO_MEMORY);
        return nullptr;
    }
    // allocation is the address to release, while block, palette and pixels only point into it and
    // must not be freed themselves.
    image->block = static_cast<std::uint8_t *>(image->allocation);
    image->palette = image->paletteSize > 0 ? image->block : nullptr;
    image->pixels = image->block + image->paletteSize;
    image->flags |= GFX_OWNS_PIXELS;
    std::uint32_t at = 0;
    image->rowsDone = 0;
    GetRows(area, layout, image->format, [&](const std::uint8_t *encoded, std::uint32_t n) {
        if (at + n > image->dataSize) return false; // the screen changed since it was measured
        std::memcpy(image->pixels + at, encoded, n);
        at += n;
        ++image->rowsDone;
        return true;
    });
    // Cut to what was really stored, which is less than measured when the second pass stopped
    // early or encoded shorter rows.
    image->dataSize = at;
    if (image->flags & GFX_HOLDS_256) GfxDacRead(0, 256, image->palette);
    if (image->flags & GFX_HOLDS_16) ReadDisplay16(image->palette);
    return image;
}

std::int16_t OperationCode(std::int16_t word)
{
    // The code is the letter's position plus one, so P is 1 and R is 6; the order must agree with
    // the operation codes of the raster routines. Bits above the low seven are ignored, and an
    // unknown letter gives 0.
    static const char letters[] = "PAOXMR";
    char letter = static_cast<char>(word & 0x7F);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (int i = 0; i < 6; ++i)
        if (letters[i] == letter) return static_cast<std::int16_t>(i + 1);
    return 0;
}

FILE_SPAN WholeFile(std::uint16_t file);
std::int16_t PutFileImage(std::int32_t x, std::int32_t y, GFX_IMAGE &image, std::int16_t code, bool load,
                          const FILE_SPAN &span);
std::int16_t PutLibraryImage(std::int32_t x, std::int32_t y, GFX_IMAGE &image, std::int16_t code, bool load);

std::int16_t PutImage(const std::uint16_t *point, GFX_IMAGE *image, std::int16_t word)
{
    if (!Valid(image)) return Error(GFX_MODULE_PUT_IMAGE, GFX_IMAGE_SLOT), 0;
    const std::int16_t code = OperationCode(word);
    if (code == 0) return Error(GFX_MODULE_PUT_IMAGE, GFX_OUT_OF_RANGE), 0;
    // Bits 7 to 14 of the word move up one place to become option bits 8 to 15: 0x00D0 is the
    // letter P with option 0x0100. They are added to the descriptor and so stay in force for later
    // calls. Bit 15 makes the word negative and asks for loading without drawing.
    image->options = static_cast<std::uint16_t>(image->options | ((word & 0x7F80) << 1));
    GfxConvertPoint(point);
    const std::int32_t x = gfxState.currentPoint.deviceX;
    const std::int32_t y = gfxState.currentPoint.deviceY;
    if (image->kind == GFX_IMAGE_PCX_FILE && image->storage == GFX_IN_FILE)
        return PutFileImage(x, y, *image, code, word < 0, WholeFile(static_cast<std::uint16_t>(image->file)));
    if (image->kind == GFX_IMAGE_LIBRARY && image->storage == GFX_IN_FILE)
        return PutLibraryImage(x, y, *image, code, word < 0);
    if (word < 0) return 1;                         // in memory already
    if (!image->pixels) return 0;
    // Done before the rows are drawn, because it may build the translation table that PutRows
    // reads.
    InstallPalette(*image);
    std::int32_t px = x, py = y;
    if (image->options & GFX_CENTRE)
    {
        px -= image->width / 2;
        py -= image->height / 2;
    }
    MEMORY_ROWS input(image->pixels, image->dataSize);
    return PutRows(*image, input, px, py, code);
}

} // namespace

GFX_IMAGE *GfxGetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    return GetImage(Plain(x1, y1).w, Plain(x2, y2).w);
}

GFX_IMAGE *GfxGetImageTo(std::int16_t x, std::int16_t y)
{
    // The current point is the first corner. Afterwards the current point is the second corner, so
    // a following call goes on from there.
    return GetImage(currentPointWord, Plain(x, y).w);
}

GFX_IMAGE *GfxGetImageRel(std::int16_t dx, std::int16_t dy)
{
    return GetImage(currentPointWord, Relative(dx, dy).w);
}

std::int16_t GfxPutImage(std::int16_t x, std::int16_t y, GFX_IMAGE *image, std::int16_t word)
{
    return PutImage(Plain(x, y).w, image, word);
}

std::int16_t GfxPutImageRel(std::int16_t dx, std::int16_t dy, GFX_IMAGE *image, std::int16_t word)
{
    return PutImage(Relative(dx, dy).w, image, word);
}

std::int16_t GfxFreeImage(GFX_IMAGE *image)
{
    if (!Valid(image)) return 0;
    // The flag is set by GfxOpenImageFile. GfxLibraryImage does not set it, so the library file in
    // a slot stays open when one of its images is freed.
    if ((image->flags & GFX_FILE_OPEN) && image->file) GfxFileClose(static_cast<std::uint16_t>(image->file));
    // Released before the descriptor, which holds the pointer to it.
    if (image->flags & GFX_OWNS_PIXELS) GfxFreeHuge(image->allocation);
    if (image->flags & GFX_OWNS_DESCRIPTOR)
    {
        // The descriptor itself is gone after this, so nothing below may touch it.
        GfxFreeHuge(image);
        return 1;
    }
    // A descriptor of the caller's stays, no longer an image, so that a second free does
    // nothing.
    image->kind = 0;
    image->flags = static_cast<std::uint16_t>(image->flags & ~(GFX_FILE_OPEN | GFX_OWNS_PIXELS));
    image->allocation = image->block = image->pixels = image->palette = nullptr;
    image->file = 0;
    return 1;
}

std::uint32_t GfxImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t format)
{
    if (format < GFX_ROWS_PLAIN || (format > GFX_ROWS_OWN && format != GFX_ROWS_SHORTER))
        return Error(GFX_MODULE_SIZE, GFX_IMAGE_SLOT), 0;
    AREA area;
    if (!ClippedArea(Plain(x1, y1).w, Plain(x2, y2).w, area)) return 0;
    // The encoded rows alone, without palette or descriptor. Format is a copy here, so the caller
    // does not learn which code was the shorter.
    return Measure(area, Layout(gfxState.colors, area.width), format);
}

// [SECTION] Image files

namespace
{

std::uint16_t Word(const std::uint8_t *header, int at)
{
    // Header words are stored low byte first.
    return static_cast<std::uint16_t>(header[at] | header[at + 1] << 8);
}

void PutWord(std::uint8_t *header, int at, std::int32_t value)
{
    header[at] = static_cast<std::uint8_t>(value & 0xFF);
    header[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

bool IsImageHeader(const std::uint8_t *header)
{
    return header[0] == GFX_PCX_MAKER || header[0] == GFX_OWN_MAKER;
}

// Whether the image ends in a 256-entry palette.
bool HasTrailer(const FILE_SPAN &span, const std::uint8_t *header)
{
    // The trailer is a marker byte and 768 palette bytes at the very end, 769 in all. The size
    // test comes first because the subtraction below would wrap for a shorter span. The check
    // moves the file position, so callers must seek before reading rows.
    if (header[1] < 5 || header[3] != 8 || span.size < GFX_IMAGE_HEADER + 769) return false;
    std::uint8_t marker = 0;
    if (GfxFileSeek(span.file, span.base + span.size - 769, 0) == GFX_SEEK_FAILED) return false;
    return GfxFileIo(&marker, 1, GFX_READ, span.file) == 1 && marker == 12;
}

std::uint32_t FileSize(std::uint16_t file)
{
    // Seeking 0 bytes from the end answers the length. The second seek leaves the file at its
    // start, whatever its position was.
    const std::uint32_t size = GfxFileSeek(file, 0, 2);
    GfxFileSeek(file, 0, 0);
    return size == GFX_SEEK_FAILED ? 0 : size;
}

FILE_SPAN WholeFile(std::uint16_t file)
{
    return {file, 0, FileSize(file)};
}

// Opens the file and reads its header; the handle, 0 when it cannot be opened (reason
// GFX_CANNOT_OPEN) or is no image (GFX_READ_ERROR).
std::uint16_t OpenHeader(const char *path, std::uint8_t *header, std::uint8_t &reason)
{
    const std::uint16_t file = GfxFileOpen(path, GFX_OPEN_READ);
    if (!file)
    {
        reason = GFX_CANNOT_OPEN;
        return 0;
    }
    // A short read and an unknown first byte count as the same failure, and the file is closed for
    // both. On success it stays open, placed after the header, and the caller must close it.
    if (GfxFileIo(header, GFX_IMAGE_HEADER, GFX_READ, file) != GFX_IMAGE_HEADER || !IsImageHeader(header))
    {
        GfxFileClose(file);
        reason = GFX_READ_ERROR;
        return 0;
    }
    return file;
}

// The image's palette (display of 16 colours or more, GFX_NO_PALETTE clear): the header's
// sixteen entries, or the 256 of the trailer read into palette (768 bytes).
void InstallFilePalette(GFX_IMAGE &work, const FILE_SPAN &span, const std::uint8_t *header, bool trailer,
                        std::uint8_t *palette)
{
    if (gfxState.colors < 16 || (work.options & GFX_NO_PALETTE)) return;
    std::uint8_t sixteen[48];
    for (int i = 0; i < 48; ++i)
        sixteen[i] = static_cast<std::uint8_t>(header[16 + i] >> 2);
    if (header[1] >= 5 && trailer)
    {
        if (GfxFileSeek(span.file, span.base + span.size - 768, 0) != GFX_SEEK_FAILED &&
            GfxFileIo(palette, 768, GFX_READ, span.file) == 768)
        {
            for (int i = 0; i < 768; ++i)
                palette[i] = static_cast<std::uint8_t>(palette[i] >> 2);
            // Points at the caller's buffer, which must live as long as work uses the palette.
            work.palette = palette;
            work.paletteSize = 768;
            work.flags |= GFX_HOLDS_256;
            if (work.options & GFX_MATCH_COLORS)
            {
                MatchColors(palette, work.matched);
                work.translation = work.matched;
            }
            else if (!work.translation && gfxState.colors >= 256)
                GfxSetDacRange(0, 256, palette);
        }
        // A palette type of 2 in a PCX header marks a grey-scale picture; GFX_NO_GREY suppresses
        // the ramp.
        if (Word(header, 68) == 2 && !(work.options & GFX_NO_GREY)) GfxLoadGreyRamp(0);
    }
    else if (work.colors <= 16 && ((header[1] == 2 && work.dataPlanes > 1) || header[1] >= 5))
        // A 256-colour image without its palette keeps the display's: its header's
        // sixteen entries are not its colours.
        Install16(sixteen, work.drawColor);
}

// Draws (or, with load, reads into memory) the image that span holds. Its rows are read
// in chunks while they are drawn; with GFX_LOAD_FILE, or to load it, all of them are read
// into memory first.
std::int16_t PutFileImage(std::int32_t x, std::int32_t y, GFX_IMAGE &image, std::int16_t code, bool load,
                          const FILE_SPAN &span)
{
    const std::uint16_t file = span.file;
    std::uint8_t header[GFX_IMAGE_HEADER];
    // Seeks to the header itself rather than relying on the position, since a library file is
    // shared by many images.
    if (span.size < GFX_IMAGE_HEADER || GfxFileSeek(file, span.base, 0) == GFX_SEEK_FAILED ||
        GfxFileIo(header, GFX_IMAGE_HEADER, GFX_READ, file) != GFX_IMAGE_HEADER || !IsImageHeader(header))
        return 0;
    const std::int16_t x1 = static_cast<std::int16_t>(Word(header, 4)), y1 = static_cast<std::int16_t>(Word(header, 6));
    const std::int16_t x2 = static_cast<std::int16_t>(Word(header, 8)), y2 = static_cast<std::int16_t>(Word(header, 10));
    if (image.options & GFX_POSITION)
    {
        x += x1;
        y += y1;
    }
    // All changes go into a copy, so that a bad header or a failed read leaves the caller's
    // descriptor as it was on entry.
    GFX_IMAGE work = image;
    // The corners are inclusive: 0 to 319 is a width of 320.
    work.width = static_cast<std::int16_t>(x2 - x1 + 1);
    work.height = static_cast<std::int16_t>(y2 - y1 + 1);
    work.bytesPerRow = static_cast<std::int16_t>(Word(header, 66));
    const int bits = header[3], planes = header[65];
    // A combination of bits and planes that is not listed gives 0, which the check below rejects.
    work.colors = static_cast<std::int16_t>(bits == 8 ? 256 : planes == 4 && bits == 1 ? 16 : planes == 2 && bits == 1 ? 4 : planes == 1 && bits == 1 ? 2 : 0);
    work.dataPlanes = static_cast<std::int16_t>(planes);
    work.format = static_cast<std::int16_t>(header[2] & 3);
    if (header[2] & 0x10) work.flags |= GFX_MASK_PLANE;
    const bool trailer = HasTrailer(span, header);
    std::uint32_t dataSize = span.size - GFX_IMAGE_HEADER;
    // Left in, the palette would be decoded as pixels.
    if (trailer) dataSize -= 769;
    if (header[0] == GFX_OWN_MAKER)
    {
        // This maker stores the length of its data in two words, low word first, with the top bit
        // masked off. The result is cut to what the span can hold, so a wrong length does not read
        // past it.
        const std::uint32_t own = (static_cast<std::uint32_t>(Word(header, 114)) << 16 | Word(header, 112)) & 0x7FFFFFFF;
        dataSize = std::min(own, dataSize);
    }
    if (work.colors == 0 || work.colors > gfxState.colors || work.width <= 0 || work.height <= 0 ||
        work.bytesPerRow <= 0 || dataSize == 0)
        return 0;
    const std::uint8_t module = GFX_MODULE_PUT_IMAGE;
    const bool inMemory = load || (work.options & GFX_LOAD_FILE);
    void *allocation = nullptr;
    std::uint8_t ownPalette[768];
    std::uint8_t *palette = ownPalette;
    if (inMemory)
    {
        // The 768 bytes in front are reserved even without a trailer, which keeps the pixels at a
        // fixed offset.
        if (!GfxAllocHuge(dataSize + 768, allocation)) return Error(module, GFX_NO_MEMORY), 0;
        auto *block = static_cast<std::uint8_t *>(allocation);
        GfxFileSeek(file, span.base + GFX_IMAGE_HEADER, 0);
        const std::uint32_t read = GfxFileIoHuge(block + 768, dataSize, file, GFX_READ);
        if (read < dataSize)
        {
            GfxFreeHuge(allocation);
            return Error(module, GFX_BAD_FILE_DATA), 0;
        }
        work.allocation = allocation;
        work.block = block;
        work.pixels = block + 768;
        work.dataSize = dataSize;
        work.storage = GFX_IN_MEMORY;
        work.dataOffset = GFX_IMAGE_HEADER;
        // A loaded image outlives this call, so its palette must lie in its own block and not in
        // the local array.
        palette = block;
    }
    work.palette = nullptr;
    // Needs the colours and planes taken from the header, and may move the file position.
    InstallFilePalette(work, span, header, trailer, palette);
    if (work.options & GFX_CENTRE)
    {
        x -= work.width / 2;
        y -= work.height / 2;
    }
    if (load)
    {
        // The descriptor becomes an image in memory that owns the data read.
        work.flags |= GFX_OWNS_PIXELS;
        // The matching table is an array inside the descriptor. After the copy, translation would
        // still point into work, which vanishes on return, so it is set to the copy's own array.
        const bool matchedTable = work.translation == work.matched;
        image = work;
        if (matchedTable) image.translation = image.matched;
        return 1;
    }
    if (inMemory)
    {
        MEMORY_ROWS input(work.pixels, work.dataSize);
        const std::int16_t result = PutRows(work, input, x, y, code);
        GfxFreeHuge(allocation);
        return result;
    }
    // The trailer and palette reads have moved the position, and FILE_ROWS expects to start at the
    // first row byte.
    if (GfxFileSeek(file, span.base + GFX_IMAGE_HEADER, 0) == GFX_SEEK_FAILED) return 0;
    FILE_ROWS input(file, dataSize);
    return PutRows(work, input, x, y, code);
}

} // namespace

// [SECTION] The image library

namespace
{

// Slots are numbered from 1 for callers, so slot n is element n - 1.
GFX_IMAGE_SLOT_RECORD imageSlots[GFX_IMAGE_SLOTS];

constexpr std::uint8_t BAD_SLOT = GFX_BAD_FORMAT; // reason 0x0D
constexpr std::uint16_t LIBRARY_VERSION = 0x0100;
constexpr std::uint16_t LIBRARY_SIGNATURE = 0xCABC;
// A library file starts with this header, and the 8-byte entries follow it. Entry 3 therefore lies
// at 12 + 3 * 8 = 36.
constexpr std::uint32_t LIBRARY_HEADER = 12;
constexpr std::uint32_t LIBRARY_ENTRY = 8;

bool SlotNumber(std::int16_t slot)
{
    return slot >= 1 && slot <= GFX_IMAGE_SLOTS;
}

bool Free(const GFX_IMAGE_SLOT_RECORD &record)
{
    // Only the low 16 bits decide, so a record counts as taken once its value has a non-zero low
    // word.
    return (record.value & 0xFFFF) == 0;
}

std::uint32_t Long(const std::uint8_t *bytes)
{
    // The top byte is widened to unsigned before its shift, because a shift by 24 in int could
    // reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) |
           static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Where the library entry of a kind-512 image lies; false (with the library-entry error)
// when its slot is free or has no such entry, or the entry cannot be read.
bool FindLibraryEntry(const GFX_IMAGE &image, FILE_SPAN &span)
{
    if (!SlotNumber(image.slot) || Free(imageSlots[image.slot - 1]))
        return Error(GFX_MODULE_LIBRARY_ENTRY, BAD_SLOT), false;
    const GFX_IMAGE_SLOT_RECORD &record = imageSlots[image.slot - 1];
    // Entries count from 0, so the record's value is one more than the last valid index.
    if (image.slotValue < 0 || static_cast<std::uint32_t>(image.slotValue) >= record.value)
        return Error(GFX_MODULE_LIBRARY_ENTRY, BAD_SLOT), false;
    std::uint8_t entry[LIBRARY_ENTRY];
    const std::uint32_t at = LIBRARY_HEADER + LIBRARY_ENTRY * static_cast<std::uint32_t>(image.slotValue);
    if (GfxFileSeek(record.file, at, 0) == GFX_SEEK_FAILED ||
        GfxFileIo(entry, LIBRARY_ENTRY, GFX_READ, record.file) != LIBRARY_ENTRY)
        return Error(GFX_MODULE_LIBRARY_ENTRY, GFX_READ_ERROR), false;
    // An entry holds two 32-bit numbers: the offset of the image's header in the file, then its
    // size.
    span = {record.file, Long(entry), Long(entry + 4)};
    return true;
}

} // namespace

std::int16_t GfxImageSlot(GFX_IMAGE_SLOT_RECORD *&record)
{
    for (std::int16_t i = 0; i < GFX_IMAGE_SLOTS; ++i)
        if (Free(imageSlots[i]))
        {
            // The slot is found but not reserved. Until the caller stores a value in the record,
            // another call answers the same slot.
            record = &imageSlots[i];
            return static_cast<std::int16_t>(i + 1);
        }
    record = nullptr;
    return 0;
}

std::int16_t GfxReadImageSlot(std::int16_t slot, GFX_IMAGE_SLOT_RECORD &record)
{
    if (!SlotNumber(slot)) return Error(GFX_MODULE_SLOT, BAD_SLOT), 0;
    record = imageSlots[slot - 1];
    return 1;
}

std::int16_t GfxClearImageSlot(std::int16_t slot)
{
    if (!SlotNumber(slot)) return Error(GFX_MODULE_SLOT, BAD_SLOT), 0;
    // Only the record is reset; a file handle in it is not closed here.
    imageSlots[slot - 1] = GFX_IMAGE_SLOT_RECORD{};
    return 1;
}

std::int16_t GfxLibraryImage(GFX_IMAGE &image, std::int16_t value, std::int16_t slot, std::uint16_t options)
{
    if (!SlotNumber(slot)) return Error(GFX_MODULE_SLOT, BAD_SLOT), 0;
    // Must come first, as it overwrites the whole descriptor. Whether the slot is in use and has
    // the entry is checked only when the image is drawn or loaded.
    GfxInitImage(image, GFX_IMAGE_LIBRARY);
    image.slot = slot;
    image.slotValue = value;
    if (options != GFX_KEEP) image.options = options;
    return 1;
}

std::int16_t GfxWriteImageLibraryHeader(std::int16_t slot)
{
    if (!SlotNumber(slot)) return Error(GFX_MODULE_SLOT, BAD_SLOT), 0;
    GFX_IMAGE_SLOT_RECORD &record = imageSlots[slot - 1];
    // A free slot or an unchanged header counts as success without a write.
    if (Free(record) || !(record.flags & GFX_SLOT_HEADER_CHANGED)) return 1;
    std::uint8_t header[LIBRARY_HEADER];
    PutWord(header, 0, LIBRARY_VERSION);
    PutWord(header, 2, LIBRARY_SIGNATURE);
    PutWord(header, 4, static_cast<std::int32_t>(record.value & 0xFFFF));
    PutWord(header, 6, static_cast<std::int32_t>(record.value >> 16));
    PutWord(header, 8, record.second);
    PutWord(header, 10, record.first);
    if (GfxFileSeek(record.file, 0, 0) == GFX_SEEK_FAILED ||
        GfxFileIo(header, LIBRARY_HEADER, GFX_WRITE, record.file) != LIBRARY_HEADER)
        return Error(GFX_MODULE_SLOT, GFX_BAD_IMAGE_DATA), 0;
    // Cleared only after a complete write, so that a failed one can be tried again.
    record.flags = static_cast<std::uint16_t>(record.flags & ~GFX_SLOT_HEADER_CHANGED);
    return 1;
}

void GfxResetImageSlots()
{
    for (GFX_IMAGE_SLOT_RECORD &record : imageSlots)
        record = GFX_IMAGE_SLOT_RECORD{};
}

namespace
{

std::int16_t PutLibraryImage(std::int32_t x, std::int32_t y, GFX_IMAGE &image, std::int16_t code, bool load)
{
    FILE_SPAN span{};
    // FindLibraryEntry has already recorded the error.
    if (!FindLibraryEntry(image, span)) return 0;
    return PutFileImage(x, y, image, code, load, span);
}

} // namespace

std::uint16_t GfxOpenImageFile(const char *path, GFX_IMAGE &image, std::uint8_t *header)
{
    std::uint8_t own[GFX_IMAGE_HEADER];
    std::uint8_t reason = 0;
    const std::uint16_t file = OpenHeader(path, own, reason);
    if (!file) return Error(GFX_MODULE_OPEN, reason), 0;
    const bool trailer = HasTrailer(WholeFile(file), own);
    // The trailer check may leave the position near the end of the file, so it goes back to the
    // start.
    GfxFileSeek(file, 0, 0);
    GfxInitImage(image, GFX_IMAGE_PCX_FILE);
    image.file = static_cast<std::int16_t>(file);
    image.flags |= GFX_FILE_OPEN;
    if (header)
    {
        std::memcpy(header, own, GFX_IMAGE_HEADER);
        // In the caller's copy this byte no longer tells the row coding: it is 0x10 for version 2
        // without a trailer, otherwise 0. The file is unchanged.
        header[2] = own[1] == 2 && !trailer ? 0x10 : 0;
    }
    return file;
}

std::int16_t GfxImageFileType(const char *path, std::uint8_t *header)
{
    std::uint8_t own[GFX_IMAGE_HEADER];
    std::uint8_t reason = 0;
    const std::uint16_t file = OpenHeader(path, own, reason);
    if (!file) return Error(GFX_MODULE_FILE_TYPE, reason), 0;
    const bool trailer = HasTrailer(WholeFile(file), own);
    GfxFileClose(file);
    if (header) std::memcpy(header, own, GFX_IMAGE_HEADER);
    return trailer ? 2 : 1;
}

std::int16_t GfxDrawImageFile(std::int16_t x, std::int16_t y, const char *path, std::int16_t word)
{
    GFX_IMAGE image;
    if (!GfxOpenImageFile(path, image, nullptr)) return Error(GFX_MODULE_DRAW_FILE, GFX_CANNOT_OPEN), 0;
    // Bit 15 is cleared because it would load the image instead of drawing it.
    const std::int16_t result = GfxPutImage(x, y, &image, static_cast<std::int16_t>(word & 0x7FFF));
    // Closes the file. The descriptor is a local one without the ownership flag, so only its
    // contents are released.
    GfxFreeImage(&image);
    return result;
}

std::int16_t GfxSaveImageFile(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, const char *path,
                              std::uint16_t options)
{
    AREA area;
    if (!ClippedArea(Plain(x1, y1).w, Plain(x2, y2).w, area)) return Error(GFX_MODULE_SAVE, GFX_OUT_OF_RANGE), 0;
    options = static_cast<std::uint16_t>(options & 0x0700);
    const LAYOUT layout = Layout(gfxState.colors, area.width);
    const bool trailer = gfxState.colors >= 256 && (options & GFX_KEEP_PALETTE);
    const std::uint16_t file = GfxFileOpen(path, GFX_CREATE);
    // DOS gives handles 0 to 4 to the standard devices, so a created file is expected above them;
    // 0 is also the failure result.
    if (file <= 4)
    {
        if (file) GfxFileClose(file);
        return Error(GFX_MODULE_SAVE, GFX_CANNOT_OPEN), 0;
    }
    std::uint8_t header[GFX_IMAGE_HEADER] = {};
    header[0] = GFX_PCX_MAKER;
    // In PCX, version 3 stands for a file without palette information and 5 for one that may carry
    // it. A 256-colour image gets 5 in any case.
    header[1] = gfxState.colors <= 16 && !(options & GFX_KEEP_PALETTE) ? 3 : 5;
    header[2] = GFX_ROWS_PCX;
    header[3] = layout.bytes ? 8 : 1;
    const std::int32_t wx = options & GFX_POSITION ? area.x : 0;
    const std::int32_t wy = options & GFX_POSITION ? area.y : 0;
    PutWord(header, 4, wx);
    PutWord(header, 6, wy);
    PutWord(header, 8, wx + area.width - 1);
    PutWord(header, 10, wy + area.height - 1);
    PutWord(header, 12, gfxState.width);
    PutWord(header, 14, gfxState.height);
    if ((options & GFX_KEEP_PALETTE) && gfxState.colors == 16)
    {
        std::uint8_t palette[48];
        ReadDisplay16(palette);
        // Display components have 6 bits and the file's have 8: 63 is stored as 252, and the shift
        // back when reading gives 63 again.
        for (int i = 0; i < 48; ++i)
            header[16 + i] = static_cast<std::uint8_t>(palette[i] << 2);
    }
    header[65] = static_cast<std::uint8_t>(layout.planes);
    PutWord(header, 66, layout.bytesPerRow);
    PutWord(header, 68, options & GFX_PALETTE_INFO ? 1 : 0);
    // From here ok carries the result: later writes are skipped once it is false, and the clean-up
    // at the end handles every failure alike.
    bool ok = GfxFileIo(header, GFX_IMAGE_HEADER, GFX_WRITE, file) == GFX_IMAGE_HEADER;
    if (ok)
        GetRows(area, layout, GFX_ROWS_PCX, [&](const std::uint8_t *encoded, std::uint32_t n) {
            std::uint32_t done = 0;
            while (ok && done < n)
            {
                // Keeps the count within the 16 bits of GfxFileIo, which a long encoded row could
                // exceed.
                const auto part = static_cast<std::uint16_t>(std::min<std::uint32_t>(n - done, 0x8000));
                ok = GfxFileIo(const_cast<std::uint8_t *>(encoded + done), part, GFX_WRITE, file) == part;
                done += part;
            }
            return ok;
        });
    // Written last, because HasTrailer looks for the marker 769 bytes before the end of the file.
    if (ok && trailer)
    {
        std::uint8_t palette[769];
        palette[0] = 12;
        GfxDacRead(0, 256, palette + 1);
        for (int i = 1; i < 769; ++i)
            palette[i] = static_cast<std::uint8_t>(palette[i] << 2);
        ok = GfxFileIo(palette, 769, GFX_WRITE, file) == 769;
    }
    // The file is closed after a failure too, before it is deleted. A refused close counts as a
    // failed save, since data may still have been waiting to be written.
    if (GfxFileClose(file) != 0) ok = false;
    if (!ok)
    {
        GfxFileDelete(path);
        return Error(GFX_MODULE_SAVE, GFX_BAD_IMAGE_DATA), 0;
    }
    return 1;
}
