// TRV_STORED_IMAGE: the stored form of a button's bitmap (directory "~UI_BITMAP", object
// id 4000) and of an icon's picture ("~UI_ICON", object id 4001). The image editor writes
// the same layout. The object is a raw byte stream, little-endian:
//     s16 width, s16 height, width x height colour bytes, rows from the top, each row from
//     the left: 0-15 the display colours, 255 transparent.
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
class TRV_STORAGE;

inline constexpr TRV_ICHAR UI_BITMAP_DIRECTORY[] = u"~UI_BITMAP";
inline constexpr TRV_ICHAR UI_ICON_DIRECTORY[] = u"~UI_ICON";
inline constexpr std::uint16_t ID_STORED_BITMAP = 4000;
inline constexpr std::uint16_t ID_STORED_ICON = 4001;

// Colour byte of a pixel that is not drawn.
inline constexpr std::uint8_t IMAGE_TRANSPARENT = 0xFF;

struct TRV_STORED_IMAGE
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t *pixels = nullptr; // new[]; the reader owns it until Take

    TRV_STORED_IMAGE() = default;
    ~TRV_STORED_IMAGE() { delete[] pixels; }
    TRV_STORED_IMAGE(const TRV_STORED_IMAGE &) = delete;
    TRV_STORED_IMAGE &operator=(const TRV_STORED_IMAGE &) = delete;

    // Reads the image named name from directory of storage, which stays the current
    // directory. The name must be a plain entry name (no '~' path, no "." or ".."), so
    // that a name read from a file never reaches outside the image directory. False, with
    // no pixels, when the object is missing, damaged, shorter than its size says, or not
    // a positive size.
    bool Read(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *directory, const TRV_ICHAR *name);
    // Hands the pixels over (new[]); the image is empty afterwards.
    std::uint8_t *Take();

    // Writes width, height and pixels as the object name in directory (made when missing),
    // which stays the current directory; an existing object of that name is replaced.
    // False when the storage is not writable, the name not a plain entry name, the size
    // not positive or a write failed.
    static bool Write(TRV_STORAGE *storage, const TRV_ICHAR *directory, const TRV_ICHAR *name,
                      std::uint16_t objectId, std::int16_t width, std::int16_t height,
                      const std::uint8_t *pixels);

    // A new[] copy of width x height bytes; null for no pixels or no positive size.
    static std::uint8_t *Copy(const std::uint8_t *pixels, std::int16_t width, std::int16_t height);
    // width x height in 32 bits; 0 unless both are positive.
    static std::int32_t PixelCount(std::int16_t width, std::int16_t height);
};
