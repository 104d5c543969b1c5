// A PNG writer for pictures of the display: 8-bit RGB, no interlace, the image data in
// zlib "stored" blocks (no compression), so that it needs nothing beyond the standard
// library. The files are larger than a compressing writer's, and every viewer reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace png
{

// The checksums of the format: CRC-32 of a chunk's type and data, Adler-32 of the zlib
// stream's uncompressed bytes. `previous` continues a checksum over more bytes.
std::uint32_t Crc32(const std::uint8_t *bytes, std::size_t count, std::uint32_t previous = 0);
std::uint32_t Adler32(const std::uint8_t *bytes, std::size_t count, std::uint32_t previous = 1);

// The whole file of a picture whose pixels are 0x00RRGGBB, row by row from the top.
// Pre: width and height are at least 1 and pixels holds width * height of them.
std::vector<std::uint8_t> EncodeRgb(int width, int height, const std::vector<std::uint32_t> &pixels);

// Writes that file at path; false (with nothing left at path) when it cannot be written.
bool WriteRgb(const std::string &path, int width, int height, const std::vector<std::uint32_t> &pixels);

} // namespace png
