/*
 * Loads, copies and saves small uncompressed pictures of one byte per pixel. Read fills the
 * object's own buffer, and Take passes that buffer to a caller, who must then release it with
 * delete[]. Write needs no instance and works from the caller's pixels. All size checks go through
 * PixelCount, whose 0 stands for an unusable size.
 */
#include "controls/stored_image.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/window_places.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace
{

bool PlainName(const TRV_ICHAR *name)
{
    // The null test must come first, since a string view cannot be built from a null pointer.
    return name && IsStorableName(std::u16string_view(name));
}

} // namespace

std::int32_t TRV_STORED_IMAGE::PixelCount(std::int16_t width, std::int16_t height)
{
    // The largest product, 32767 x 32767 = 1073676289, still fits in 32 bits.
    return width > 0 && height > 0 ? static_cast<std::int32_t>(width) * height : 0;
}

std::uint8_t *TRV_STORED_IMAGE::Copy(const std::uint8_t *pixels, std::int16_t width, std::int16_t height)
{
    const std::int32_t count = PixelCount(width, height);
    if (!pixels || count == 0) return nullptr;
    auto *copy = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count)];
    if (copy) std::copy(pixels, pixels + count, copy);
    return copy;
}

bool TRV_STORED_IMAGE::Read(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *directory, const TRV_ICHAR *name)
{
    // The former image goes before any check, so a failed read leaves the object empty and not
    // with old pixels.
    delete[] pixels;
    pixels = nullptr;
    width = height = 0;
    if (!storage || storage->error != 0 || !PlainName(name)) return false;
    if (storage->ChangeDirectory(directory) != 0) return false;
    TRV_STORED_OBJECT_VIEW object(storage, name);
    if (object.error != 0) return false;

    std::int16_t w = 0, h = 0;
    if (object.ReadInt16(w) != 2 || object.ReadInt16(h) != 2) return false;
    const std::int32_t count = PixelCount(w, h);
    // The size a damaged record claims is never allocated beyond what the object holds.
    const TRV_STORAGE_STATS *stats = object.ObjectStats();
    // The 4 bytes are the two sizes: a 16 x 16 image needs an object of at least 260 bytes. Sizes
    // below 4 are refused before the subtraction, which could otherwise wrap round.
    if (count == 0 || !stats || stats->size < 4 || static_cast<std::uint32_t>(count) > stats->size - 4)
        return false;
    // The buffer stays local until all bytes have arrived, so a short read frees it and leaves the
    // members empty.
    std::unique_ptr<std::uint8_t[]> read(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count)]);
    if (!read || object.ReadBytes(read.get(), 1, count) != count) return false;
    width = w;
    height = h;
    pixels = read.release();
    return true;
}

std::uint8_t *TRV_STORED_IMAGE::Take()
{
    std::uint8_t *taken = pixels;
    pixels = nullptr;
    width = height = 0;
    return taken;
}

bool TRV_STORED_IMAGE::Write(TRV_STORAGE *storage, const TRV_ICHAR *directory, const TRV_ICHAR *name,
                             std::uint16_t objectId, std::int16_t width, std::int16_t height,
                             const std::uint8_t *pixels)
{
    const std::int32_t count = PixelCount(width, height);
    if (!storage || storage->error != 0 || !PlainName(name) || !pixels || count == 0) return false;
    if (!EnterLevels(storage, directory, true)) return false;
    TRV_STORED_OBJECT object(storage, name, objectId, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    // The chain stops at the first write that fails.
    const bool written = object.error == 0 && object.WriteInt16(width) == 2 &&
                         object.WriteInt16(height) == 2 && object.WriteBytes(pixels, 1, count) == count;
    // The writer of the window that holds the image learns of a failure through the file.
    return TRV_KeepObjectError(storage, object) && written;
}
