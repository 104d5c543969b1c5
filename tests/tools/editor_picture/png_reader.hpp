// A strict reader of the PNG files the picture tool writes, for its tests: the signature,
// every chunk's CRC, IHDR, and the zlib stream of stored blocks inflated and checked
// against its Adler-32. It reads only what the writer makes (8-bit RGB, stored blocks,
// filter 0 on every row) and names the first thing that is not so.
#pragma once

#include "tools/editor_picture/png_file.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct PNG_PICTURE
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, row by row
};

namespace png_reader
{

inline std::uint32_t Big32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// The uncompressed bytes of a zlib stream of stored blocks; an error text on failure.
inline std::string InflateStored(const std::vector<std::uint8_t> &stream, std::vector<std::uint8_t> &raw)
{
    if (stream.size() < 6) return "zlib stream too short";
    if ((stream[0] & 0x0F) != 8 || (stream[0] << 8 | stream[1]) % 31 != 0 || stream[1] & 0x20)
        return "bad zlib header";
    std::size_t at = 2;
    for (bool last = false; !last;)
    {
        if (at + 5 > stream.size()) return "stored block cut short";
        if (stream[at] & 0x06) return "not a stored block";
        last = stream[at] & 1;
        const unsigned length = stream[at + 1] | stream[at + 2] << 8;
        const unsigned inverse = stream[at + 3] | stream[at + 4] << 8;
        if ((length ^ 0xFFFF) != inverse) return "stored block length and its complement differ";
        at += 5;
        if (at + length > stream.size()) return "stored block data cut short";
        raw.insert(raw.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    if (at + 4 != stream.size()) return "zlib stream does not end with its Adler-32";
    if (Big32(stream, at) != png::Adler32(raw.data(), raw.size())) return "Adler-32 mismatch";
    return "";
}

} // namespace png_reader

// An empty text when bytes are such a file, its picture in out.
inline std::string ReadPng(const std::vector<std::uint8_t> &bytes, PNG_PICTURE &out)
{
    using png_reader::Big32;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return "no PNG signature";
    std::vector<std::string> types;
    std::vector<std::uint8_t> header, data;
    std::size_t at = 8;
    while (at < bytes.size())
    {
        if (at + 12 > bytes.size()) return "chunk cut short";
        const std::uint32_t length = Big32(bytes, at);
        if (length > bytes.size() - at - 12) return "chunk length beyond the file";
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (Big32(bytes, at + 8 + length) != png::Crc32(bytes.data() + at + 4, length + 4))
            return "CRC mismatch in " + type;
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") header.assign(begin, begin + length);
        if (type == "IDAT") data.insert(data.end(), begin, begin + length);
        types.push_back(type);
        at += 12 + length;
    }
    if (types.size() < 3 || types.front() != "IHDR" || types.back() != "IEND") return "chunks out of order";
    if (header.size() != 13) return "IHDR of the wrong size";
    out.width = static_cast<int>(Big32(header, 0));
    out.height = static_cast<int>(Big32(header, 4));
    if (out.width <= 0 || out.height <= 0) return "empty picture";
    if (header[8] != 8 || header[9] != 2 || header[10] || header[11] || header[12]) return "not 8-bit RGB";

    std::vector<std::uint8_t> raw;
    if (std::string error = png_reader::InflateStored(data, raw); !error.empty()) return error;
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(out.width);
    if (raw.size() != row * static_cast<std::size_t>(out.height)) return "image data of the wrong size";
    out.pixels.clear();
    for (int y = 0; y < out.height; ++y)
    {
        const std::uint8_t *p = raw.data() + row * static_cast<std::size_t>(y);
        if (p[0] != 0) return "a row filter other than none";
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(std::uint32_t{p[1 + 3 * x]} << 16 | std::uint32_t{p[2 + 3 * x]} << 8 | p[3 + 3 * x]);
    }
    return "";
}
