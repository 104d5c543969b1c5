#include "foundation/storage/storage_file.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/system_calls.hpp"

#include <cerrno>
#include <cstring>

int TRV_MEMORY_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    if (position > image.size() || image.size() - position < count) return TRV_EINVAL;
    if (count) std::memcpy(buffer, image.data() + position, count);
    return 0;
}

int TRV_MEMORY_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    // Positions are u32 in the format; anything beyond is a fault of the caller.
    if (position + count > 0xFFFFFFFFull) return TRV_EINVAL;
    if (image.size() < position + count) image.resize(position + count, 0);
    if (count) std::memcpy(image.data() + position, buffer, count);
    return 0;
}

int CopyStorageFile(TRV_STORAGE_FILE &from, TRV_STORAGE_FILE &to)
{
    std::uint8_t piece[4096];
    const std::uint64_t length = from.Length();
    for (std::uint64_t at = 0; at < length; at += sizeof piece)
    {
        const auto count =
            static_cast<std::uint32_t>(length - at < sizeof piece ? length - at : sizeof piece);
        if (int result = from.Read(at, piece, count)) return result;
        if (int result = to.Write(at, piece, count)) return result;
    }
    return 0;
}

// Host files ------------------------------------------------------------------------------

TRV_HOST_STORAGE_FILE::~TRV_HOST_STORAGE_FILE()
{
    if (handle >= 0) OsClose(handle);
}

namespace
{

// The reason for a call that failed or fell short: the library's number left in errno,
// or TRV_EINVAL when there is none (the end of the file, a full disk).
int ShortTransferError()
{
    const int reason = errno;
    return reason > 0 ? reason : TRV_EINVAL;
}

} // namespace

int TRV_HOST_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    errno = 0;
    if (OsSeek(handle, static_cast<std::int64_t>(position), TRV_SEEK_SET) < 0) return ShortTransferError();
    errno = 0;
    if (OsRead(handle, buffer, count) != static_cast<std::int64_t>(count)) return ShortTransferError();
    return 0;
}

int TRV_HOST_STORAGE_FILE::Write(std::uint64_t position, const void *buffer, std::uint32_t count)
{
    errno = 0;
    if (OsSeek(handle, static_cast<std::int64_t>(position), TRV_SEEK_SET) < 0) return ShortTransferError();
    errno = 0;
    if (OsWrite(handle, buffer, count) != static_cast<std::int64_t>(count)) return ShortTransferError();
    return 0;
}

std::uint64_t TRV_HOST_STORAGE_FILE::Length()
{
    const std::int64_t end = OsSeek(handle, 0, TRV_SEEK_END);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

int TRV_HOST_STORAGE_FILE::Flush()
{
    errno = 0;
    return OsFlush(handle) == 0 ? 0 : ShortTransferError();
}

std::unique_ptr<TRV_STORAGE_FILE> OpenHostStorageFile(const std::u16string &path, bool writable, int &result)
{
    errno = 0;
    const int handle = OsOpen(path.c_str(), (writable ? TRV_O_RDWR : TRV_O_RDONLY) | TRV_O_BINARY, 0);
    if (handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle);
}

std::unique_ptr<TRV_STORAGE_FILE> CreatePrivateStorageFile(const std::u16string &directory,
                                                           std::u16string &path, int &result)
{
    std::u16string made = directory;
    int handle = -1;
    errno = 0;
    if (!TRV_PATH_NAMES::MakeTempPath(made, &handle) || handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    path = made;
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle);
}

std::unique_ptr<TRV_STORAGE_FILE> CreatePublicStorageFile(const std::u16string &directory,
                                                          std::u16string &path, int &result)
{
    // Exclusive, under names that cannot be guessed: never an existing file or a link.
    errno = 0;
    const int handle = OsCreateTemporary(directory, path);
    if (handle < 0)
    {
        result = ShortTransferError();
        return nullptr;
    }
    // Made for the owner alone; the file it becomes is an ordinary new file.
    OsSetPermissions(path.c_str(), OsNewFilePermissions());
    result = 0;
    return std::make_unique<TRV_HOST_STORAGE_FILE>(handle);
}

bool HostFileExists(const std::u16string &path)
{
    TRV_FILE_STATUS status;
    return OsFindFirst(path.c_str(), &status) == 0 && !(status.attributes & TRV_FA_DIRECTORY);
}
