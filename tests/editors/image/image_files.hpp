// A scratch directory in which image canvases are exported and imported, a small builder
// of little-endian file bytes for hand-made files, and one of icon and cursor files.
#pragma once

#include "editors/image/image_canvas.hpp"
#include "foundation/storage/disk_file.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Bytes of a hand-made file.
class FILE_BYTES
{
public:
    FILE_BYTES &U8(unsigned value)
    {
        bytes.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    FILE_BYTES &U16(unsigned value) { return U8(value).U8(value >> 8); }
    FILE_BYTES &U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    FILE_BYTES &Text(const std::string &text)
    {
        bytes += text;
        return *this;
    }
    FILE_BYTES &Zeros(std::size_t count)
    {
        bytes.append(count, '\0');
        return *this;
    }
    std::string bytes;
};

// A Windows icon (type 1) or cursor (type 2) file of one image of width x 1 pixels at
// bits per pixel: the directory with colours in its entry, the image's BITMAPINFOHEADER,
// the palette's bytes, one colour row and one mask row, each padded. With png the first
// bytes of a PNG image stand where the bitmap would.
struct ICO_FILE
{
    std::uint16_t type = 1;
    std::uint16_t bits = 4;
    std::uint8_t width = 3, colours = 16;
    std::string palette, row, mask = std::string("\x20\0\0\0", 4);
    bool png = false;

    std::string Bytes() const
    {
        FILE_BYTES b;
        b.U16(0).U16(type).U16(1).U8(width).U8(1).U8(colours).U8(0).U16(0).U16(0).U32(0).U32(22);
        if (png) return b.Text(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)).bytes;
        b.U32(40).U32(width).U32(2).U16(1).U16(bits).Zeros(24);
        return b.Text(palette).Text(row).Text(mask).bytes;
    }
};

inline std::vector<std::uint8_t> PixelsOf(const TWB_IMAGE_CANVAS &canvas)
{
    if (!canvas.pixels) return {};
    return std::vector<std::uint8_t>(canvas.pixels, canvas.pixels + canvas.width * canvas.height);
}

// A canvas holding a copy of these pixels.
inline void GiveImage(TWB_IMAGE_CANVAS &canvas, const std::vector<std::uint8_t> &pixels, std::int16_t width,
                      std::int16_t height, std::uint16_t type)
{
    auto *copy = new std::uint8_t[pixels.size() ? pixels.size() : 1];
    std::copy(pixels.begin(), pixels.end(), copy);
    canvas.SetImage(copy, width, height);
    canvas.SetImageType(type);
}

class IMAGE_FILES_TEST : public SCRATCH_DIRECTORY_TEST
{
protected:
    // The bytes the canvas's writer of format produced; the answer in *result.
    std::string Export(TWB_IMAGE_CANVAS &canvas, std::int16_t format, std::int16_t *result = nullptr)
    {
        std::int16_t answer = 0;
        {
            TRV_DISK_FILE file(Path16("out").c_str(), TRV_DISK_WRITE);
            canvas.SelectExport(format);
            answer = canvas.Export(file);
        }
        if (result) *result = answer;
        return Content("out");
    }
    // The answer of the canvas's reader of format on a file of these bytes.
    std::int16_t Import(TWB_IMAGE_CANVAS &canvas, std::int16_t format, const std::string &bytes)
    {
        Plant("in", bytes);
        TRV_DISK_FILE file(Path16("in").c_str(), TRV_DISK_READ);
        canvas.SelectImport(format);
        return canvas.Import(file);
    }
};
