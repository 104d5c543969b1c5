// TWB_IMAGE_CANVAS, file formats: the reader and writer tables and the five formats.
//
// Sections:
//   Palette and helpers   the 16 colours, row sizes, counted reads and writes
//   Tables                format id -> operation, Select, Import, Export
//   Native                s16 width, s16 height, the pixel bytes
//   OS/2                  bitmap, icon and pointer
//   Windows bitmap        BITMAPFILEHEADER, info headers to V5, 1/4/8 bits, RLE8/RLE4, top-down
//   What a file is        the kind of a file no reader took, from its first bytes
//   Windows icon, cursor  ICONDIR and the first image
//   XPM                   the text form
//
// Every count read from a file is checked before it sizes anything: a reader never
// writes past the canvas's array nor reads past its own buffers, and a short read counts
// as a failed one.
#include "editors/image/image_canvas.hpp"

#include "foundation/storage/disk_file.hpp"
#include "foundation/text/format.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{

// [SECTION] Palette and helpers

struct PALETTE_COLOR
{
    const TRV_ICHAR *key;  // the XPM key
    const TRV_ICHAR *name; // the XPM colour name
    std::uint8_t red, green, blue;
};

// The 16 palette colours; the 17th row (no colour) is the XPM table's own and unused.
constexpr PALETTE_COLOR imagePalette[] = {
    {u"0", u"c black", 0x00, 0x00, 0x00},        {u"1", u"c blue", 0x00, 0x00, 0x80},
    {u"2", u"c green", 0x00, 0x80, 0x00},        {u"3", u"c cyan", 0x00, 0x80, 0x80},
    {u"4", u"c red", 0x80, 0x00, 0x00},          {u"5", u"c magenta", 0x80, 0x00, 0x80},
    {u"6", u"c brown", 0x80, 0x80, 0x00},        {u"7", u"c light_gray", 0xC0, 0xC0, 0xC0},
    {u"8", u"c dark_gray", 0x80, 0x80, 0x80},    {u"9", u"c light_blue", 0x00, 0x00, 0xFF},
    {u"A", u"c light_green", 0x00, 0xFF, 0x00},  {u"B", u"c light_cyan", 0x00, 0xFF, 0xFF},
    {u"C", u"c light_red", 0xFF, 0x00, 0x00},    {u"D", u"c light_magenta", 0xFF, 0x00, 0xFF},
    {u"E", u"c light_yellow", 0xFF, 0xFF, 0x00}, {u"F", u"c white", 0xFF, 0xFF, 0xFF},
    {u" ", u"c none", 0x00, 0x00, 0x00},
};
constexpr int PALETTE_COLORS = 16;
static_assert(std::size(imagePalette) == PALETTE_COLORS + 1);

constexpr std::uint8_t TRANSPARENT = 255;

// The palette index of a colour, or 255 when none has it.
std::uint8_t PaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    for (int i = 0; i < PALETTE_COLORS; ++i)
        if (imagePalette[i].red == red && imagePalette[i].green == green && imagePalette[i].blue == blue)
            return static_cast<std::uint8_t>(i);
    return TRANSPARENT;
}

// A row of width pixels at bits per pixel, padded to a multiple of 4 bytes.
int RowBytes(int width, int bits)
{
    return ((width * bits + 7) / 8 + 3) & ~3;
}

// A file's palette mapped to palette indices. Entries the file does not give are
// transparent, so that no pixel value reads beyond what was read.
using FILE_PALETTE = std::array<std::uint8_t, 256>;

constexpr std::uint16_t TypeWord(char first, char second)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(first) |
                                      (static_cast<std::uint8_t>(second) << 8));
}

// Reads that remember whether any of them came up short.
class COUNTED_READER
{
public:
    explicit COUNTED_READER(TRV_DISK_FILE &source) : file(source) {}
    std::uint8_t U8()
    {
        std::uint8_t value = 0;
        Check(file.ReadUInt8(value), 1);
        return value;
    }
    std::uint16_t U16()
    {
        std::uint16_t value = 0;
        Check(file.ReadUInt16(value), 2);
        return value;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        std::uint32_t value = 0;
        Check(file.ReadUInt32(value), 4);
        return value;
    }
    void Skip(int bytes)
    {
        for (int i = 0; i < bytes / 4; ++i)
            U32();
        for (int i = 0; i < bytes % 4; ++i)
            U8();
    }
    bool Bytes(std::uint8_t *buffer, int count)
    {
        Check(count ? file.ReadBytes(buffer, 1, count) : 0, count);
        return Ok();
    }
    bool MoveTo(std::int64_t offset)
    {
        if (offset < 0 || offset > INT32_MAX || file.MoveTo(static_cast<std::int32_t>(offset), 0) != 0)
            failed = true;
        return Ok();
    }
    // Reads count palette entries of entryBytes (blue, green, red[, reserved]).
    bool Palette(FILE_PALETTE &palette, int count, int entryBytes)
    {
        palette.fill(TRANSPARENT);
        for (int i = 0; i < count && Ok(); ++i)
        {
            std::uint8_t entry[4] = {};
            if (!Bytes(entry, entryBytes)) break;
            palette[static_cast<std::size_t>(i)] = PaletteIndex(entry[2], entry[1], entry[0]);
        }
        return Ok();
    }
    bool Ok() const { return !failed && file.LastError() == 0; }

private:
    void Check(int got, int wanted)
    {
        if (got != wanted) failed = true;
    }
    TRV_DISK_FILE &file;
    bool failed = false;
};

// Writes that remember whether any of them came up short.
class COUNTED_WRITER
{
public:
    explicit COUNTED_WRITER(TRV_DISK_FILE &target) : file(target) {}
    void U8(std::uint8_t value) { Check(file.WriteUInt8(value), 1); }
    void U16(std::uint16_t value) { Check(file.WriteUInt16(value), 2); }
    void U32(std::uint32_t value) { Check(file.WriteUInt32(value), 4); }
    void Bytes(const std::uint8_t *buffer, int count)
    {
        if (count) Check(file.WriteBytes(buffer, 1, count), count);
    }
    void Text(const TRV_ICHAR *text)
    {
        // A plain ASCII text: one byte per character on every code page.
        Check(file.WriteText(text), TextLength(text));
    }
    // The palette in index order: blue, green, red and, with quads, a zero.
    void Palette(bool quads)
    {
        for (int i = 0; i < PALETTE_COLORS; ++i)
        {
            U8(imagePalette[i].blue);
            U8(imagePalette[i].green);
            U8(imagePalette[i].red);
            if (quads) U8(0);
        }
    }
    std::int16_t Result() const
    {
        return failed || file.LastError() != 0 ? IMAGE_ERROR_FILE : IMAGE_ERROR_NONE;
    }

private:
    void Check(int got, int wanted)
    {
        if (got != wanted) failed = true;
    }
    TRV_DISK_FILE &file;
    bool failed = false;
};

// A 1-bit or 4-bit row of an image, from the left.
std::uint8_t RowValue(const std::uint8_t *row, int x, int bits)
{
    if (bits == 4) return static_cast<std::uint8_t>((x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    return static_cast<std::uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
}

void SetRowValue(std::uint8_t *row, int x, int bits, std::uint8_t value)
{
    if (bits == 4)
        row[x / 2] = static_cast<std::uint8_t>((x & 1) ? (row[x / 2] & 0xF0) | (value & 0x0F)
                                                       : (row[x / 2] & 0x0F) | ((value & 0x0F) << 4));
    else if (value & 1)
        row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
}

// Writes the image's rows bottom first at bits per pixel, each pixel through value.
template <typename VALUE>
void WriteRows(COUNTED_WRITER &out, const std::uint8_t *pixels, int width, int height, int bits, VALUE value)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(RowBytes(width, bits)));
    for (int y = height - 1; y >= 0; --y)
    {
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        for (int x = 0; x < width; ++x)
            SetRowValue(row.data(), x, bits, value(pixels[y * width + x]));
        out.Bytes(row.data(), static_cast<int>(row.size()));
    }
}

// Reads rows bottom first (top first when topDown) at bits per pixel and hands each
// pixel's value to store (pixel reference, value). False at the first short row.
template <typename STORE>
bool ReadRows(COUNTED_READER &in, std::uint8_t *pixels, int width, int height, int bits, STORE store,
              bool topDown = false)
{
    std::vector<std::uint8_t> row(static_cast<std::size_t>(RowBytes(width, bits)));
    for (int i = 0; i < height; ++i)
    {
        const int y = topDown ? i : height - 1 - i;
        if (!in.Bytes(row.data(), static_cast<int>(row.size()))) return false;
        for (int x = 0; x < width; ++x)
            store(pixels[y * width + x], RowValue(row.data(), x, bits));
    }
    return true;
}

// The size check of every reader: 14 when the image would hold more than 32767 pixels or
// a side does not fit the canvas's 16-bit size. The product is taken in 64 bits so that
// no pair of sides wraps below the limit. A side of 0 is a size the image window gives,
// and an image file of it reads back as the empty image it was.
bool TooLarge(std::uint32_t width, std::uint32_t height)
{
    return width > static_cast<std::uint32_t>(IMAGE_MAX_PIXELS) ||
           height > static_cast<std::uint32_t>(IMAGE_MAX_PIXELS) ||
           static_cast<std::uint64_t>(width) * height > static_cast<std::uint64_t>(IMAGE_MAX_PIXELS);
}

// An icon or cursor file gives each side one byte: a larger side would come out cut to
// its low byte, over pixel rows of the full size.
bool IcoHolds(int width, int height)
{
    return width >= 1 && height >= 1 && width <= IMAGE_ICO_MAX_SIDE && height <= IMAGE_ICO_MAX_SIDE;
}

} // namespace

// [SECTION] Tables

const TWB_IMAGE_CANVAS::FORMAT_ENTRY TWB_IMAGE_CANVAS::_importTable[] = {
    {IMAGE_FORMAT_OS2, &TWB_IMAGE_CANVAS::ReadOS2},       {IMAGE_FORMAT_BMP, &TWB_IMAGE_CANVAS::ReadBMP},
    {IMAGE_FORMAT_ICO, &TWB_IMAGE_CANVAS::ReadICO},       {IMAGE_FORMAT_XPM, &TWB_IMAGE_CANVAS::ReadXPM},
    {IMAGE_FORMAT_NATIVE, &TWB_IMAGE_CANVAS::ReadNative}, {0, nullptr},
};

const TWB_IMAGE_CANVAS::FORMAT_ENTRY TWB_IMAGE_CANVAS::_exportTable[] = {
    {IMAGE_FORMAT_OS2, &TWB_IMAGE_CANVAS::WriteOS2},       {IMAGE_FORMAT_BMP, &TWB_IMAGE_CANVAS::WriteBMP},
    {IMAGE_FORMAT_ICO, &TWB_IMAGE_CANVAS::WriteICO},       {IMAGE_FORMAT_XPM, &TWB_IMAGE_CANVAS::WriteXPM},
    {IMAGE_FORMAT_NATIVE, &TWB_IMAGE_CANVAS::WriteNative}, {0, nullptr},
};

namespace
{

TWB_IMAGE_CANVAS::FORMAT_OPERATION FindFormat(const TWB_IMAGE_CANVAS::FORMAT_ENTRY *table, std::int16_t id)
{
    for (; table->id != 0; ++table)
        if (table->id == id) return table->operation;
    return nullptr;
}

} // namespace

void TWB_IMAGE_CANVAS::SelectImport(std::int16_t formatId)
{
    importOperation = FindFormat(_importTable, formatId);
}

void TWB_IMAGE_CANVAS::SelectExport(std::int16_t formatId)
{
    exportOperation = FindFormat(_exportTable, formatId);
}

std::int16_t TWB_IMAGE_CANVAS::RunFormat(FORMAT_OPERATION operation, TRV_DISK_FILE &file)
{
    lastError = operation ? (this->*operation)(file) : IMAGE_ERROR_FILE_HEADER;
    return lastError;
}

std::int16_t TWB_IMAGE_CANVAS::Import(TRV_DISK_FILE &file)
{
    return RunFormat(importOperation, file);
}

std::int16_t TWB_IMAGE_CANVAS::Export(TRV_DISK_FILE &file)
{
    return RunFormat(exportOperation, file);
}

bool TWB_IMAGE_CANVAS::ExportFits() const
{
    return exportOperation != &TWB_IMAGE_CANVAS::WriteICO || IcoHolds(width, height);
}

bool TWB_IMAGE_CANVAS::TakeNewImage(std::int16_t newWidth, std::int16_t newHeight)
{
    const std::size_t count = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight);
    auto *array = new (std::nothrow) std::uint8_t[count ? count : 1]();
    if (!array) return false;
    if (!(canvasFlags & IMF_SHARED_PIXELS)) delete[] pixels;
    pixels = array;
    width = newWidth;
    height = newHeight;
    return true;
}

// [SECTION] Native

std::int16_t TWB_IMAGE_CANVAS::WriteNative(TRV_DISK_FILE &file)
{
    COUNTED_WRITER out(file);
    out.U16(static_cast<std::uint16_t>(width));
    out.U16(static_cast<std::uint16_t>(height));
    if (pixels) out.Bytes(pixels, width * height);
    return out.Result();
}

std::int16_t TWB_IMAGE_CANVAS::ReadNative(TRV_DISK_FILE &file)
{
    COUNTED_READER in(file);
    const std::int16_t newWidth = in.I16();
    const std::int16_t newHeight = in.I16();
    if (!in.Ok()) return IMAGE_ERROR_FILE;
    if (newWidth < 0 || newHeight < 0) return IMAGE_ERROR_FILE_HEADER;
    if (TooLarge(static_cast<std::uint32_t>(newWidth), static_cast<std::uint32_t>(newHeight)))
        return IMAGE_ERROR_TOO_LARGE;
    // The size says how much follows: a file that holds less is damaged, and its size
    // must not decide an allocation.
    const std::int64_t count = static_cast<std::int64_t>(newWidth) * newHeight;
    const std::int32_t position = file.Position();
    const std::int32_t size = file.Size();
    if (position < 0 || size < 0 || size - position < count) return IMAGE_ERROR_FILE;
    if (!TakeNewImage(newWidth, newHeight)) return IMAGE_ERROR_FILE;
    return in.Bytes(pixels, static_cast<int>(count)) ? IMAGE_ERROR_NONE : IMAGE_ERROR_FILE;
}

// [SECTION] OS/2

namespace
{

constexpr std::uint16_t OS2_BITMAP = TypeWord('B', 'M');
constexpr std::uint16_t OS2_ICON = TypeWord('C', 'I');
constexpr std::uint16_t OS2_ICON_OTHER = TypeWord('I', 'C');
constexpr std::uint16_t OS2_POINTER = TypeWord('C', 'P');
constexpr std::uint32_t OS2_FILE_HEADER = 14;
constexpr std::uint32_t OS2_INFO_HEADER = 12;
constexpr std::uint32_t OS2_LONG_INFO_HEADER = 64;
constexpr std::uint32_t OS2_ROWS_OFFSET = OS2_FILE_HEADER + OS2_INFO_HEADER + 3 * PALETTE_COLORS; // 74

} // namespace

std::int16_t TWB_IMAGE_CANVAS::WriteOS2(TRV_DISK_FILE &file)
{
    const std::uint16_t type = ImageType();
    // Icons and pointers carry their mask (twice the height, the second half marking the
    // transparent pixels) in front of the colour rows, as the reader expects them.
    const bool masked = type == IMF_ICON || type == IMF_MOUSE;
    COUNTED_WRITER out(file);
    out.U16(type == IMF_ICON ? OS2_ICON : type == IMF_MOUSE ? OS2_POINTER : OS2_BITMAP);
    out.U32(OS2_FILE_HEADER + OS2_INFO_HEADER);
    out.U16(static_cast<std::uint16_t>(hotColumn));
    out.U16(static_cast<std::uint16_t>(hotRow));
    out.U32(OS2_ROWS_OFFSET);
    out.U32(OS2_INFO_HEADER);
    out.U16(static_cast<std::uint16_t>(width));
    out.U16(static_cast<std::uint16_t>(masked ? 2 * height : height));
    out.U16(1);
    out.U16(4);
    out.Palette(false);
    const std::uint8_t *image = pixels;
    if (image && masked)
    {
        WriteRows(out, image, width, height, 1, [](std::uint8_t) { return std::uint8_t{0}; });
        WriteRows(out, image, width, height, 1,
                  [](std::uint8_t pixel) { return std::uint8_t{pixel == TRANSPARENT}; });
    }
    if (image) WriteRows(out, image, width, height, 4, [](std::uint8_t pixel) { return pixel; });
    out.U8(0x0A);
    return out.Result();
}

std::int16_t TWB_IMAGE_CANVAS::ReadOS2(TRV_DISK_FILE &file)
{
    COUNTED_READER in(file);
    const std::uint16_t type = in.U16();
    in.U32();
    const std::int16_t newHotColumn = in.I16();
    const std::int16_t newHotRow = in.I16();
    const std::uint32_t offset = in.U32();
    if (!in.Ok()) return IMAGE_ERROR_FILE_HEADER;
    const bool bitmap = type == OS2_BITMAP;
    SetImageType(bitmap ? IMF_BITMAP : (type == OS2_ICON || type == OS2_ICON_OTHER) ? IMF_ICON : IMF_MOUSE);

    std::uint32_t fileWidth = 0, fileHeight = 0;
    std::uint16_t bits = 0;
    const std::uint32_t headerSize = in.U32();
    if (in.Ok() && headerSize != OS2_INFO_HEADER && headerSize != OS2_LONG_INFO_HEADER)
        // A Windows information header is no OS/2 one: its palette is of quads, and read
        // as triples it would import noise.
        return IMAGE_ERROR_INFO_HEADER;
    if (headerSize == OS2_INFO_HEADER)
    {
        fileWidth = in.U16();
        fileHeight = in.U16();
        in.U16();
        bits = in.U16();
    }
    else
    {
        fileWidth = in.U32();
        fileHeight = in.U32();
        in.U16();
        bits = in.U16();
        in.Skip(6 * 4 + 4 * 2 + 4 * 4);
    }
    if (!in.Ok()) return IMAGE_ERROR_INFO_HEADER;
    // Rows of 1 or 4 bits are all this reader knows; any other depth would read its rows
    // as 4-bit ones and import noise.
    if (bits != 1 && bits != 4) return IMAGE_ERROR_INFO_HEADER;

    // The palette takes 2 or 16 entries; a value beyond them maps to transparent. Those
    // of the short header are triples; the long header's carry a fourth byte, as a
    // Windows palette does.
    FILE_PALETTE palette;
    if (!in.Palette(palette, 1 << bits, headerSize == OS2_INFO_HEADER ? 3 : 4)) return IMAGE_ERROR_FILE;
    // An icon's or pointer's file height covers its mask twice.
    // A height of 1 holds no mask of twice the image's height: the file is damaged.
    const std::uint32_t imageHeight = bitmap ? fileHeight : fileHeight / 2;
    if (TooLarge(fileWidth, imageHeight) || (!bitmap && fileHeight == 1)) return IMAGE_ERROR_TOO_LARGE;

    const auto newWidth = static_cast<std::int16_t>(fileWidth);
    const auto newHeight = static_cast<std::int16_t>(imageHeight);
    if (!TakeNewImage(newWidth, newHeight)) return IMAGE_ERROR_FILE;
    hotColumn = newHotColumn;
    hotRow = newHotRow;
    if (!in.MoveTo(offset)) return IMAGE_ERROR_FILE;

    if (!bitmap)
    {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(RowBytes(newWidth, 1)));
        for (int i = 0; i < newHeight; ++i)
            if (!in.Bytes(row.data(), static_cast<int>(row.size()))) return IMAGE_ERROR_FILE;
        if (!ReadRows(in, pixels, newWidth, newHeight, 1,
                      [](std::uint8_t &pixel, std::uint8_t value)
                      {
                          if (value) pixel = TRANSPARENT;
                      }))
            return IMAGE_ERROR_FILE;
    }
    const bool read = ReadRows(in, pixels, newWidth, newHeight, bits,
                               [&](std::uint8_t &pixel, std::uint8_t value)
                               {
                                   // An icon's or pointer's values are indices as they
                                   // stand; a one-bit one is black and white.
                                   std::uint8_t index = bitmap ? palette[value] : bits == 1 && value ? 15 : value;
                                   if (index > 15) index = TRANSPARENT;
                                   if (pixel == 0) pixel = index;
                               });
    return read ? IMAGE_ERROR_NONE : IMAGE_ERROR_FILE;
}

// [SECTION] Windows bitmap

namespace
{

constexpr std::uint16_t BMP_TYPE = TypeWord('B', 'M');
constexpr std::uint32_t BMP_FILE_HEADER = 14;
constexpr std::uint32_t BMP_INFO_HEADER = 40;
constexpr std::uint32_t BMP_ROWS_OFFSET = BMP_FILE_HEADER + BMP_INFO_HEADER + 4 * PALETTE_COLORS; // 118

// The information header sizes of Windows bitmaps: BITMAPINFOHEADER, its two forms with
// colour masks, V4 and V5. The fields this reader uses lie in the first 40 bytes of each.
bool IsWindowsInfoHeader(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The information header sizes of OS/2 bitmaps (1.x and the forms of 2.x): such a file
// is no Windows bitmap, and its own reader takes it.
bool IsOS2InfoHeader(std::uint32_t size)
{
    return size == OS2_INFO_HEADER || size == 16 || size == 64;
}

constexpr std::uint32_t BMP_RGB = 0;
constexpr std::uint32_t BMP_RLE8 = 1;
constexpr std::uint32_t BMP_RLE4 = 2;

// Decodes run-length rows (8 or 4 bits a value), bottom row first, into values; pixels
// the runs do not reach stay 0. False at a short read or a run that leaves the image.
bool ReadRunLengthRows(COUNTED_READER &in, std::vector<std::uint8_t> &values, int width, int height, int bits)
{
    int x = 0, y = height - 1;
    const auto put = [&](std::uint8_t value)
    {
        if (x >= width || y < 0) return false;
        values[static_cast<std::size_t>(y * width + x++)] = value;
        return true;
    };
    for (;;)
    {
        const std::uint8_t count = in.U8();
        const std::uint8_t code = in.U8();
        if (!in.Ok()) return false;
        if (count > 0)
        {
            for (int i = 0; i < count; ++i)
                if (!put(bits == 8 ? code : static_cast<std::uint8_t>(i & 1 ? code & 0x0F : code >> 4)))
                    return false;
        }
        else if (code == 0) // end of the row
        {
            x = 0;
            --y;
        }
        else if (code == 1) // end of the image
            return true;
        else if (code == 2) // a move right and up
        {
            x += in.U8();
            y -= in.U8();
            if (!in.Ok() || x > width || y < -1) return false;
        }
        else // code values as they stand, padded to a 16-bit word
        {
            const int bytes = bits == 8 ? code : (code + 1) / 2;
            std::uint8_t run[256];
            if (!in.Bytes(run, bytes + (bytes & 1))) return false;
            for (int i = 0; i < code; ++i)
                if (!put(bits == 8 ? run[i] : static_cast<std::uint8_t>(i & 1 ? run[i / 2] & 0x0F : run[i / 2] >> 4)))
                    return false;
        }
    }
}

// The BITMAPINFOHEADER of the writers.
void WriteInfoHeader(COUNTED_WRITER &out, int width, int height, int bits, std::uint32_t imageBytes,
                     std::uint32_t important)
{
    out.U32(BMP_INFO_HEADER);
    out.U32(static_cast<std::uint32_t>(width));
    out.U32(static_cast<std::uint32_t>(height));
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(bits));
    out.U32(0);
    out.U32(imageBytes);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.U32(important);
}

} // namespace

std::int16_t TWB_IMAGE_CANVAS::WriteBMP(TRV_DISK_FILE &file)
{
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(height * RowBytes(width, 4));
    COUNTED_WRITER out(file);
    out.U16(BMP_TYPE);
    out.U32(BMP_ROWS_OFFSET + imageBytes);
    out.U16(0);
    out.U16(0);
    out.U32(BMP_ROWS_OFFSET);
    WriteInfoHeader(out, width, height, 4, imageBytes, PALETTE_COLORS);
    out.Palette(true);
    if (pixels) WriteRows(out, pixels, width, height, 4, [](std::uint8_t pixel) { return pixel; });
    return out.Result();
}

std::int16_t TWB_IMAGE_CANVAS::ReadBMP(TRV_DISK_FILE &file)
{
    COUNTED_READER in(file);
    const std::uint16_t type = in.U16();
    in.U32();
    const std::uint16_t reserved1 = in.U16();
    const std::uint16_t reserved2 = in.U16();
    const std::uint32_t offset = in.U32();
    const std::uint32_t headerSize = in.U32();
    // The information header, not the file's size field, tells an OS/2 file apart: a
    // Windows bitmap may well be 26 or 78 bytes long.
    if (!in.Ok() || type != BMP_TYPE || reserved1 != 0 || reserved2 != 0 || IsOS2InfoHeader(headerSize))
        return IMAGE_ERROR_FILE_HEADER;
    if (!IsWindowsInfoHeader(headerSize)) return IMAGE_ERROR_INFO_HEADER;

    const auto fileWidth = static_cast<std::int32_t>(in.U32());
    const auto fileHeight = static_cast<std::int32_t>(in.U32());
    in.U16();
    const std::uint16_t bits = in.U16();
    const std::uint32_t compression = in.U32();
    in.Skip(3 * 4);
    const std::uint32_t coloursUsed = in.U32();
    in.Skip(static_cast<int>(headerSize - 36));
    if (!in.Ok()) return IMAGE_ERROR_INFO_HEADER;
    // Rows of 1, 4 or 8 bits, plain or run-length (RLE8 on 8, RLE4 on 4 bits), are what
    // this reader knows; anything else is refused rather than read as noise.
    const bool plain = compression == BMP_RGB && (bits == 1 || bits == 4 || bits == 8);
    const bool runs = (compression == BMP_RLE8 && bits == 8) || (compression == BMP_RLE4 && bits == 4);
    if (!plain && !runs) return IMAGE_ERROR_INFO_HEADER;
    // A negative height stores the rows from the top; run-length rows cannot be.
    const bool topDown = fileHeight < 0;
    if (topDown && runs) return IMAGE_ERROR_INFO_HEADER;
    const std::uint32_t rows = topDown ? 0u - static_cast<std::uint32_t>(fileHeight) : static_cast<std::uint32_t>(fileHeight);
    if (fileWidth < 0 || TooLarge(static_cast<std::uint32_t>(fileWidth), rows)) return IMAGE_ERROR_TOO_LARGE;

    const std::uint32_t entries =
        coloursUsed != 0 && coloursUsed < (1u << bits) ? coloursUsed : 1u << bits;
    FILE_PALETTE palette;
    if (!in.Palette(palette, static_cast<int>(entries), 4)) return IMAGE_ERROR_FILE;
    const std::uint32_t rowsStart = BMP_FILE_HEADER + headerSize + 4 * entries;
    // Rows that would start inside the headers or the palette: the offset is damaged.
    if (offset != 0 && offset < rowsStart) return IMAGE_ERROR_INFO_HEADER;
    if (offset != 0 && !in.MoveTo(offset)) return IMAGE_ERROR_FILE;

    const auto newWidth = static_cast<std::int16_t>(fileWidth);
    const auto newHeight = static_cast<std::int16_t>(rows);
    if (bits == 8 || runs)
    {
        // Values a byte (or a run's nibble) each, read whole before the image is taken: a
        // 256-colour file is refused when it uses more colours than the palette holds.
        std::vector<std::uint8_t> values(static_cast<std::size_t>(newWidth * newHeight));
        bool read = false;
        if (runs)
            read = ReadRunLengthRows(in, values, newWidth, newHeight, bits);
        else
        {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(RowBytes(newWidth, 8)));
            read = true;
            for (int i = 0; i < newHeight && read; ++i)
            {
                const int y = topDown ? i : newHeight - 1 - i;
                read = in.Bytes(row.data(), static_cast<int>(row.size()));
                if (read) std::copy_n(row.begin(), newWidth, values.begin() + y * newWidth);
            }
        }
        if (read && bits == 8)
        {
            std::array<bool, 256> used = {};
            int colours = 0;
            for (std::uint8_t value : values)
                if (!used[value])
                {
                    used[value] = true;
                    ++colours;
                }
            if (colours > PALETTE_COLORS) return IMAGE_ERROR_TOO_MANY_COLOURS;
        }
        if (!TakeNewImage(newWidth, newHeight)) return IMAGE_ERROR_FILE;
        for (std::size_t i = 0; i < values.size(); ++i)
            pixels[i] = palette[values[i]];
        return read ? IMAGE_ERROR_NONE : IMAGE_ERROR_FILE;
    }
    if (!TakeNewImage(newWidth, newHeight)) return IMAGE_ERROR_FILE;
    bool read = false;
    if (bits == 1)
        // Two colours are black and white, whatever the file's palette holds.
        read = ReadRows(in, pixels, newWidth, newHeight, 1,
                        [](std::uint8_t &pixel, std::uint8_t value) { pixel = value ? 15 : 0; }, topDown);
    else
        read = ReadRows(in, pixels, newWidth, newHeight, 4,
                        [&](std::uint8_t &pixel, std::uint8_t value) { pixel = palette[value]; }, topDown);
    return read ? IMAGE_ERROR_NONE : IMAGE_ERROR_FILE;
}

// [SECTION] What a file is

namespace
{

constexpr std::uint16_t ICO_ICON = 1;
constexpr std::uint16_t ICO_CURSOR = 2;
constexpr std::uint16_t OS2_MONO_POINTER = TypeWord('P', 'T');
constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

template <typename SIGNATURE> bool Begins(const std::uint8_t *bytes, int count, const SIGNATURE &signature)
{
    return static_cast<std::size_t>(count) >= std::size(signature) &&
           std::equal(std::begin(signature), std::end(signature), bytes);
}

std::uint16_t U16At(const std::uint8_t *bytes, int at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32At(const std::uint8_t *bytes, int at)
{
    return U16At(bytes, at) | static_cast<std::uint32_t>(U16At(bytes, at + 2)) << 16;
}

// The kind of a file of depth bits when the readers do not take that depth (the
// depth in *bits); none when they do, or when the file gives none.
IMAGE_FILE_KIND OfDepth(std::uint16_t depth, IMAGE_FILE_KIND kind, std::int16_t *bits)
{
    if (depth == 0 || depth == 1 || depth == 4) return IMAGE_FILE_OTHER;
    if (bits) *bits = static_cast<std::int16_t>(depth);
    return kind;
}

// An icon or cursor file: its first image's header, at the offset of its entry, tells.
IMAGE_FILE_KIND DescribeIco(TRV_DISK_FILE &file, const std::uint8_t *head, std::int16_t *bits)
{
    const std::uint32_t offset = U32At(head, 18);
    std::uint8_t image[16] = {};
    const bool read =
        offset <= INT32_MAX && file.MoveTo(static_cast<std::int32_t>(offset), 0) == 0 &&
        file.ReadBytes(image, 1, static_cast<int>(sizeof image)) == static_cast<int>(sizeof image);
    file.SetLastError(0);
    if (!read) return IMAGE_FILE_OTHER;
    if (Begins(image, sizeof image, PNG_SIGNATURE)) return IMAGE_FILE_ICO_PNG;
    if (U32At(image, 0) != BMP_INFO_HEADER) return IMAGE_FILE_OTHER;
    return OfDepth(U16At(image, 14), U16At(head, 2) == ICO_ICON ? IMAGE_FILE_ICO_DEPTH : IMAGE_FILE_CUR_DEPTH,
                   bits);
}

} // namespace

IMAGE_FILE_KIND TWB_IMAGE_CANVAS::DescribeFile(TRV_DISK_FILE &file, std::int16_t readerError, std::int16_t *bits)
{
    if (bits) *bits = 0;
    if (readerError == IMAGE_ERROR_TOO_MANY_COLOURS) return IMAGE_FILE_BMP_COLOURS;
    file.SetLastError(0);
    if (file.MoveTo(0, 0) != 0) return IMAGE_FILE_OTHER;
    // The headers of a bitmap reach its bits per pixel at byte 30.
    std::uint8_t head[32] = {};
    const int got = file.ReadBytes(head, 1, static_cast<int>(sizeof head));
    file.SetLastError(0);
    if (got <= 0) return IMAGE_FILE_OTHER;
    const auto starts = [&](std::initializer_list<std::uint8_t> signature)
    { return Begins(head, got, signature); };
    if (Begins(head, got, PNG_SIGNATURE)) return IMAGE_FILE_PNG;
    if (starts({'G', 'I', 'F', '8'})) return IMAGE_FILE_GIF;
    if (starts({0xFF, 0xD8, 0xFF})) return IMAGE_FILE_JPEG;
    // ICONDIR: reserved 0, the type, at least one image, and the first entry.
    const std::uint16_t icoType = U16At(head, 2);
    if (got >= 22 && starts({0, 0}) && (icoType == ICO_ICON || icoType == ICO_CURSOR) && U16At(head, 4) != 0)
        return DescribeIco(file, head, bits);
    if (got < 30) return IMAGE_FILE_OTHER;
    const std::uint16_t type = U16At(head, 0);
    const std::uint32_t headerSize = U32At(head, 14);
    const bool os2 = headerSize == OS2_INFO_HEADER || headerSize == OS2_LONG_INFO_HEADER;
    const std::uint16_t depth = U16At(head, headerSize == OS2_INFO_HEADER ? 24 : 28);
    if (type == OS2_ICON || type == OS2_ICON_OTHER)
        return os2 ? OfDepth(depth, IMAGE_FILE_OS2_ICON_DEPTH, bits) : IMAGE_FILE_OTHER;
    if (type == OS2_POINTER || type == OS2_MONO_POINTER)
        return os2 ? OfDepth(depth, IMAGE_FILE_OS2_POINTER_DEPTH, bits) : IMAGE_FILE_OTHER;
    if (type != BMP_TYPE || (!os2 && !IsWindowsInfoHeader(headerSize))) return IMAGE_FILE_OTHER;
    // A Windows bitmap of 256 colours is taken when it uses at most 16 of them.
    if (!os2 && depth == 8) return IMAGE_FILE_OTHER;
    return OfDepth(depth, os2 ? IMAGE_FILE_OS2_DEPTH : IMAGE_FILE_BMP_DEPTH, bits);
}

// [SECTION] Windows icon and cursor

namespace
{

constexpr std::uint32_t ICO_IMAGE_OFFSET = 6 + 16; // ICONDIR and one ICONDIRENTRY

} // namespace

std::int16_t TWB_IMAGE_CANVAS::WriteICO(TRV_DISK_FILE &file)
{
    if (!IcoHolds(width, height)) return IMAGE_ERROR_TOO_LARGE;
    const bool icon = ImageType() == IMF_ICON;
    const int bits = icon ? 4 : 1;
    const int colours = icon ? PALETTE_COLORS : 2;
    const std::uint32_t colourBytes = static_cast<std::uint32_t>(height * RowBytes(width, bits));
    const std::uint32_t maskBytes = static_cast<std::uint32_t>(height * RowBytes(width, 1));
    COUNTED_WRITER out(file);
    out.U16(0);
    out.U16(icon ? ICO_ICON : ICO_CURSOR);
    out.U16(1);
    // 256 is written as 0.
    out.U8(static_cast<std::uint8_t>(width & 0xFF));
    out.U8(static_cast<std::uint8_t>(height & 0xFF));
    out.U8(icon ? PALETTE_COLORS : 0);
    out.U8(0);
    out.U16(static_cast<std::uint16_t>(hotColumn));
    out.U16(static_cast<std::uint16_t>(hotRow));
    out.U32(BMP_INFO_HEADER + 4 * static_cast<std::uint32_t>(colours) + colourBytes + maskBytes);
    out.U32(ICO_IMAGE_OFFSET);
    WriteInfoHeader(out, width, 2 * height, bits, colourBytes + maskBytes, icon ? PALETTE_COLORS : 0);
    if (icon)
        out.Palette(true);
    else
    {
        const std::uint8_t blackAndWhite[] = {0, 0, 0, 0, 255, 255, 255, 0};
        out.Bytes(blackAndWhite, 8);
    }
    if (pixels)
    {
        if (icon)
            WriteRows(out, pixels, width, height, 4,
                      [](std::uint8_t pixel) { return pixel == TRANSPARENT ? std::uint8_t{0} : pixel; });
        else
            WriteRows(out, pixels, width, height, 1,
                      [](std::uint8_t pixel) { return std::uint8_t{pixel != 0 && pixel != TRANSPARENT}; });
        WriteRows(out, pixels, width, height, 1,
                  [](std::uint8_t pixel) { return std::uint8_t{pixel == TRANSPARENT}; });
    }
    return out.Result();
}

std::int16_t TWB_IMAGE_CANVAS::ReadICO(TRV_DISK_FILE &file)
{
    COUNTED_READER in(file);
    in.U16();
    const std::uint16_t type = in.U16();
    in.U16();
    if (!in.Ok() || (type != ICO_ICON && type != ICO_CURSOR)) return IMAGE_ERROR_FILE_HEADER;
    const bool icon = type == ICO_ICON;
    SetImageType(icon ? IMF_ICON : IMF_MOUSE);

    // A side of 0 is one of 256, as the writer stores it.
    const std::uint8_t byteWidth = in.U8();
    const std::uint8_t byteHeight = in.U8();
    const std::int16_t newWidth = byteWidth ? byteWidth : IMAGE_ICO_MAX_SIDE;
    const std::int16_t newHeight = byteHeight ? byteHeight : IMAGE_ICO_MAX_SIDE;
    const std::uint8_t colours = in.U8();
    in.U8();
    const std::int16_t newHotColumn = in.I16();
    const std::int16_t newHotRow = in.I16();
    in.U32();
    const std::uint32_t offset = in.U32();
    if (!in.Ok()) return IMAGE_ERROR_FILE_HEADER;
    if (TooLarge(static_cast<std::uint32_t>(newWidth), static_cast<std::uint32_t>(newHeight)))
        return IMAGE_ERROR_TOO_LARGE;

    // The image's own BITMAPINFOHEADER gives its depth: rows of 1 or 4 bits are all this
    // reader knows, and those of 256 colours, 24 or 32 bits, or an image stored as PNG,
    // would read as noise. A header without a depth has the rows of its type.
    if (!in.MoveTo(offset)) return IMAGE_ERROR_FILE;
    const std::uint32_t headerSize = in.U32();
    in.Skip(2 * 4 + 2);
    std::uint16_t bits = in.U16();
    if (!in.Ok()) return IMAGE_ERROR_FILE;
    if (headerSize != BMP_INFO_HEADER) return IMAGE_ERROR_INFO_HEADER;
    if (bits == 0) bits = icon ? 4 : 1;
    if (bits != 1 && bits != 4) return IMAGE_ERROR_INFO_HEADER;
    if (!in.MoveTo(static_cast<std::int64_t>(offset) + BMP_INFO_HEADER)) return IMAGE_ERROR_FILE;
    FILE_PALETTE palette;
    if (!in.Palette(palette, colours ? colours : 1 << bits, 4)) return IMAGE_ERROR_FILE;
    if (!TakeNewImage(newWidth, newHeight)) return IMAGE_ERROR_FILE;
    hotColumn = newHotColumn;
    hotRow = newHotRow;

    bool read = false;
    if (icon || bits == 4)
        read = ReadRows(in, pixels, newWidth, newHeight, bits,
                        [&](std::uint8_t &pixel, std::uint8_t value) { pixel = palette[value]; });
    else
        // A cursor of two colours is black and white, whatever its palette holds.
        read = ReadRows(in, pixels, newWidth, newHeight, 1,
                        [](std::uint8_t &pixel, std::uint8_t value) { pixel = value ? 15 : 0; });
    if (read)
        read = ReadRows(in, pixels, newWidth, newHeight, 1,
                        [](std::uint8_t &pixel, std::uint8_t value)
                        {
                            if (value) pixel = TRANSPARENT;
                        });
    return read ? IMAGE_ERROR_NONE : IMAGE_ERROR_FILE;
}

// [SECTION] XPM

std::int16_t TWB_IMAGE_CANVAS::WriteXPM(TRV_DISK_FILE &file)
{
    COUNTED_WRITER out(file);
    std::vector<TRV_ICHAR> line(static_cast<std::size_t>(std::max(2 * width + 32, 256)));
    const int capacity = static_cast<int>(line.size());
    out.Text(u"/* XPM */\n");
    FormatText(line.data(), capacity, u"static char *%s[] = {\n", u"torv");
    out.Text(line.data());
    out.Text(u"/* width height num_colors chars_per_pixel */\n");
    FormatPlainText(line.data(), capacity, u"\" %d %d %d %d \",\n", width, height, PALETTE_COLORS, 1);
    out.Text(line.data());
    out.Text(u"/* colors */\n");
    for (int i = 0; i < PALETTE_COLORS; ++i)
    {
        const PALETTE_COLOR &colour = imagePalette[i];
        FormatText(line.data(), capacity, u"\"%s c #%02X%02X%02X\",\n", colour.key, colour.red, colour.green,
                   colour.blue);
        out.Text(line.data());
    }
    out.Text(u"/* pixels */\n");
    for (int y = 0; y < height && pixels; ++y)
    {
        int at = 0;
        line[static_cast<std::size_t>(at++)] = u'"';
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t pixel = pixels[y * width + x];
            line[static_cast<std::size_t>(at++)] =
                imagePalette[pixel < PALETTE_COLORS ? pixel & 0x0F : 0].key[0];
        }
        line[static_cast<std::size_t>(at++)] = u'"';
        if (y + 1 < height) line[static_cast<std::size_t>(at++)] = u',';
        line[static_cast<std::size_t>(at++)] = u'\n';
        line[static_cast<std::size_t>(at)] = 0;
        out.Text(line.data());
    }
    out.Text(u"};\n");
    return out.Result();
}

namespace
{

// The XPM text read a piece at a time, one byte a character: the keys, numbers and
// colours of the format are plain ASCII on every code page.
class XPM_SCANNER
{
public:
    explicit XPM_SCANNER(TRV_DISK_FILE &source) : file(source) {}

    // The characters up to the next double quote after the next one: one quoted string.
    // False when the text ends before both quotes (or the file fails). A string longer
    // than limit is cut there; the rest is passed over.
    bool NextQuoted(std::string &text, std::size_t limit)
    {
        text.clear();
        int c = 0;
        while ((c = Next()) != '"')
            if (c < 0) return false;
        while ((c = Next()) != '"')
        {
            if (c < 0) return false;
            if (text.size() < limit) text.push_back(static_cast<char>(c));
        }
        return true;
    }
    bool Failed() const { return failed || file.LastError() != 0; }

private:
    int Next()
    {
        if (at == filled)
        {
            const int got = file.ReadBytes(buffer, 1, PIECE);
            if (got < 0) failed = true;
            if (got <= 0) return -1;
            filled = got;
            at = 0;
        }
        return buffer[at++];
    }
    static constexpr int PIECE = 255;
    TRV_DISK_FILE &file;
    unsigned char buffer[PIECE] = {};
    int at = 0, filled = 0;
    bool failed = false;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// "%d" at text[at]: white space, a sign, digits. False without a digit or beyond 32 bits.
bool ScanNumber(const std::string &text, std::size_t &at, std::int32_t &value)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t number = 0;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        number = number * 10 + (text[at++] - '0');
        if (number > INT32_MAX) return false;
    }
    if (at == start) return false;
    value = static_cast<std::int32_t>(negative ? -number : number);
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NAMED_COLOUR
{
    const char *name; // lower case, without spaces
    std::uint8_t red, green, blue;
};

// The colour names other programs write most, with their X11 values.
constexpr NAMED_COLOUR namedColours[] = {
    {"black", 0x00, 0x00, 0x00},       {"white", 0xFF, 0xFF, 0xFF},       {"red", 0xFF, 0x00, 0x00},
    {"green", 0x00, 0xFF, 0x00},       {"blue", 0x00, 0x00, 0xFF},        {"yellow", 0xFF, 0xFF, 0x00},
    {"cyan", 0x00, 0xFF, 0xFF},        {"aqua", 0x00, 0xFF, 0xFF},        {"magenta", 0xFF, 0x00, 0xFF},
    {"fuchsia", 0xFF, 0x00, 0xFF},     {"gray", 0xBE, 0xBE, 0xBE},        {"grey", 0xBE, 0xBE, 0xBE},
    {"darkgray", 0xA9, 0xA9, 0xA9},    {"darkgrey", 0xA9, 0xA9, 0xA9},    {"lightgray", 0xD3, 0xD3, 0xD3},
    {"lightgrey", 0xD3, 0xD3, 0xD3},   {"dimgray", 0x69, 0x69, 0x69},     {"dimgrey", 0x69, 0x69, 0x69},
    {"silver", 0xC0, 0xC0, 0xC0},      {"navy", 0x00, 0x00, 0x80},        {"navyblue", 0x00, 0x00, 0x80},
    {"maroon", 0xB0, 0x30, 0x60},      {"purple", 0xA0, 0x20, 0xF0},      {"orange", 0xFF, 0xA5, 0x00},
    {"brown", 0xA5, 0x2A, 0x2A},       {"pink", 0xFF, 0xC0, 0xCB},        {"lime", 0x00, 0xFF, 0x00},
    {"olive", 0x80, 0x80, 0x00},       {"teal", 0x00, 0x80, 0x80},        {"darkred", 0x8B, 0x00, 0x00},
    {"darkgreen", 0x00, 0x64, 0x00},   {"darkblue", 0x00, 0x00, 0x8B},    {"darkcyan", 0x00, 0x8B, 0x8B},
    {"darkmagenta", 0x8B, 0x00, 0x8B}, {"lightblue", 0xAD, 0xD8, 0xE6},   {"lightgreen", 0x90, 0xEE, 0x90},
    {"lightcyan", 0xE0, 0xFF, 0xFF},   {"lightyellow", 0xFF, 0xFF, 0xE0},
};

char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The palette colour nearest to red, green, blue: the smallest sum of squared
// differences, the lower index on a tie.
std::uint8_t NearestIndex(int red, int green, int blue)
{
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < PALETTE_COLORS; ++i)
    {
        const int r = red - imagePalette[i].red, g = green - imagePalette[i].green, b = blue - imagePalette[i].blue;
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// "#RGB", "#RRGGBB" or "#RRRRGGGGBBBB" as eight bits a component; false for another form.
bool HexColour(const std::string &value, int &red, int &green, int &blue)
{
    if (value.empty() || value[0] != '#') return false;
    const std::size_t digits = value.size() - 1;
    if (digits != 3 && digits != 6 && digits != 12) return false;
    const std::size_t each = digits / 3;
    int components[3] = {};
    for (std::size_t c = 0; c < 3; ++c)
    {
        int component = 0;
        for (std::size_t d = 0; d < each; ++d)
        {
            const int digit = HexDigit(value[1 + c * each + d]);
            if (digit < 0) return false;
            if (d < 2) component = component * 16 + digit;
        }
        components[c] = each == 1 ? component * 17 : component;
    }
    red = components[0];
    green = components[1];
    blue = components[2];
    return true;
}

// The palette index of an XPM colour value: the nearest palette colour of a "#" value or
// a known name, 255 for "None" and for a name this reader does not know.
std::uint8_t XpmColourIndex(const std::string &value)
{
    int red = 0, green = 0, blue = 0;
    if (HexColour(value, red, green, blue)) return NearestIndex(red, green, blue);
    std::string name;
    for (char c : value)
        if (!IsSpace(c)) name.push_back(LowerCase(c));
    if (name == "none") return TRANSPARENT;
    // The palette's own names ("light_gray"), as this system's XPM colour table has them.
    for (int i = 0; i < PALETTE_COLORS; ++i)
    {
        const std::u16string own = imagePalette[i].name + 2; // past "c "
        if (own.find(u'_') != std::u16string::npos && std::equal(own.begin(), own.end(), name.begin(), name.end()))
            return static_cast<std::uint8_t>(i);
    }
    for (const NAMED_COLOUR &named : namedColours)
        if (name == named.name) return NearestIndex(named.red, named.green, named.blue);
    // X11's grey levels: "gray0" to "gray100".
    for (const char *prefix : {"gray", "grey"})
        if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.size() <= 7)
        {
            int level = 0;
            bool digits = true;
            for (std::size_t i = 4; i < name.size(); ++i)
            {
                digits = digits && name[i] >= '0' && name[i] <= '9';
                level = level * 10 + (name[i] - '0');
            }
            if (digits && level <= 100)
            {
                const int grey = (level * 255 + 50) / 100;
                return NearestIndex(grey, grey, grey);
            }
        }
    return TRANSPARENT;
}

// The colour value of a colour line after its key: the words after the "c" (colour)
// visual up to the next visual's key, else those of "g", "g4" or "m" in that order.
std::string XpmColourValue(const std::string &text, std::size_t keyLength)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t at = std::min(keyLength, text.size()); at <= text.size(); ++at)
        if (at == text.size() || IsSpace(text[at]))
        {
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
        else
            word.push_back(text[at]);
    const auto isVisual = [](const std::string &w) {
        return w == "c" || w == "g" || w == "g4" || w == "m" || w == "s";
    };
    for (const char *visual : {"c", "g", "g4", "m"})
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == visual)
            {
                std::string value;
                for (std::size_t j = i + 1; j < words.size() && !isVisual(words[j]); ++j)
                    value += (value.empty() ? "" : " ") + words[j];
                if (!value.empty()) return value;
            }
    return {};
}

} // namespace

std::int16_t TWB_IMAGE_CANVAS::ReadXPM(TRV_DISK_FILE &file)
{
    XPM_SCANNER scanner(file);
    std::string text;
    if (!scanner.NextQuoted(text, 256)) return scanner.Failed() ? IMAGE_ERROR_FILE : IMAGE_ERROR_FILE_HEADER;
    std::size_t at = 0;
    std::int32_t newWidth = 0, newHeight = 0, colourCount = 0, charsPerPixel = 0;
    if (!ScanNumber(text, at, newWidth) || !ScanNumber(text, at, newHeight) ||
        !ScanNumber(text, at, colourCount) || !ScanNumber(text, at, charsPerPixel) || newWidth < 0 ||
        newHeight < 0 || charsPerPixel < 1)
        return IMAGE_ERROR_FILE_HEADER;
    if (TooLarge(static_cast<std::uint32_t>(newWidth), static_cast<std::uint32_t>(newHeight)))
        return IMAGE_ERROR_TOO_LARGE;
    if (!TakeNewImage(static_cast<std::int16_t>(newWidth), static_cast<std::int16_t>(newHeight)))
        return IMAGE_ERROR_FILE;

    // A key longer than any row could hold matches nothing; the limit keeps a damaged
    // count from sizing the strings. Each key takes the palette colour nearest to its
    // colour (a later line for the same key replaces it).
    const std::size_t keyLength = static_cast<std::size_t>(charsPerPixel);
    const std::size_t lineLimit = keyLength * static_cast<std::size_t>(newWidth ? newWidth : 1) + 256;
    std::map<std::string, std::uint8_t> keys;
    for (std::int32_t line = 0; line < colourCount; ++line)
    {
        if (!scanner.NextQuoted(text, lineLimit)) return IMAGE_ERROR_FILE;
        keys[text.substr(0, keyLength)] = XpmColourIndex(XpmColourValue(text, keyLength));
    }
    for (std::int32_t y = 0; y < newHeight; ++y)
    {
        if (!scanner.NextQuoted(text, lineLimit)) return IMAGE_ERROR_FILE;
        for (std::int32_t x = 0; x < newWidth; ++x)
        {
            const std::size_t start = static_cast<std::size_t>(x) * keyLength;
            const auto found = start < text.size() ? keys.find(text.substr(start, keyLength)) : keys.end();
            pixels[y * newWidth + x] = found != keys.end() ? found->second : TRANSPARENT;
        }
    }
    return scanner.Failed() ? IMAGE_ERROR_FILE : IMAGE_ERROR_NONE;
}
