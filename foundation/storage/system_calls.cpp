// [SECTION] Host names
// [SECTION] Open files
// [SECTION] Names
// [SECTION] Directories
// [SECTION] Environment
#include "foundation/storage/system_calls.hpp"

#include "foundation/errors.hpp"
#include "platform/host_errors.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{

// The version of a file from its status: its length, and the time of the last change of
// its bytes, not of its names or rights (a link or a rename changes those).
TRV_FILE_VERSION VersionOf(const struct stat &status)
{
    TRV_FILE_VERSION version;
    version.length = static_cast<std::int64_t>(status.st_size);
    version.changed = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return version;
}

// Turns the host's errno into the library's number and gives the failure result.
int Fail()
{
    errno = platform::TranslateHostErrno(errno);
    return -1;
}

int FailWith(int libraryErrno)
{
    errno = libraryErrno;
    return -1;
}

std::u16string_view View(const TRV_ICHAR *text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

TRV_ICHAR *NewCopy(std::u16string_view text, std::size_t size)
{
    auto *copy = new TRV_ICHAR[size];
    text.copy(copy, text.size());
    copy[text.size()] = 0;
    return copy;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of the valid UTF-8 sequence at bytes[i], or 0 when it is not one (a stray
// continuation byte, an overlong form, an encoded surrogate, beyond U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view bytes, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (b0 < 0x80)
        return 1;
    else if (b0 >= 0xC2 && b0 <= 0xDF)
        length = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    }
    else
        return 0;
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            return 0;
    }
    return length;
}

TRV_WRITE_PROTECTION writeProtection = nullptr;
TRV_CHANGE_HOOK changeHook = nullptr;

// Every call that changes what the file system holds passes here first.
void Changing()
{
    if (changeHook) changeHook();
}

// How a hold of a file turned out.
enum class HOLD
{
    HELD,
    BUSY,    // another handle holds the file against it: a removal of abandoned files is at it
    UNHELD   // the host has no such locks: nothing is held, and removals remove nothing
};

// Sets (or with F_UNLCK removes) a lock of the whole file of the open file of handle, not
// of the process, without waiting: fcntl's result.
int LockOpenFile(int handle, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result;
    do
        result = ::fcntl(handle, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result;
}

// Holds the file of handle for as long as the handle is open: a shared lock of the open
// file itself (not of the process, so that every handle of this process counts on its
// own), which the host drops with the process. It never waits.
HOLD Hold(int handle)
{
    if (LockOpenFile(handle, F_RDLCK) == 0) return HOLD::HELD;
    return errno == EAGAIN || errno == EACCES ? HOLD::BUSY : HOLD::UNHELD;
}

// Whether the name at hostPath still leads to the file of handle: another process (a
// removal of abandoned files) may have taken the name before the file was held.
bool StillNamed(int handle, const std::string &hostPath)
{
    struct stat held, named;
    return ::fstat(handle, &held) == 0 && ::lstat(hostPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Whether name is one OsTempName makes: "trv", 16 hexadecimal digits, ".tmp".
bool IsTempName(std::string_view name)
{
    constexpr std::string_view START = "trv", END = ".tmp";
    constexpr std::size_t DIGITS = 16;
    if (name.size() != START.size() + DIGITS + END.size() || name.substr(0, START.size()) != START ||
        name.substr(START.size() + DIGITS) != END)
        return false;
    return std::all_of(name.begin() + START.size(), name.begin() + START.size() + DIGITS,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A file written past the size the process may write (a shell's `ulimit -f`) would end the
// program by a signal, with its work: the write fails with EFBIG instead, which is
// reported as a full disk. A handler the program set is left in place.
void TakeFileSizeLimitAsAnError()
{
    struct sigaction current = {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

// The directory a path's last component is in ("" for the current one).
std::u16string_view DirectoryOf(std::u16string_view path)
{
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string_view()
                                              : path.substr(0, slash == 0 ? 1 : slash);
}

// The host form of a path for a host call; false (errno set) for a null path.
bool HostPath(const TRV_ICHAR *path, std::string &out)
{
    if (!path)
    {
        errno = TRV_ENOENT;
        return false;
    }
    out = NarrowPath(path);
    return true;
}

} // namespace

// [SECTION] Host names

std::string NarrowPath(std::u16string_view text)
{
    // The ASCII start of a path, most often all of it, is its bytes as they stand.
    std::size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80)
        ++ascii;
    std::string out(ascii, '\0');
    for (std::size_t i = 0; i < ascii; ++i)
        out[i] = static_cast<char>(text[i]);
    if (ascii == text.size()) return out;
    out.reserve(text.size() + 2 * (text.size() - ascii));
    for (std::size_t i = ascii; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        {
            platform::AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        }
        else if (c >= 0xDC80 && c <= 0xDCFF)
            out += static_cast<char>(c - 0xDC00); // a host byte kept from WidenPath
        else if (IsHighSurrogate(c) || IsLowSurrogate(c))
            platform::AppendUtf8(out, 0xFFFD);
        else
            platform::AppendUtf8(out, c);
    }
    return out;
}

std::u16string WidenPath(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const std::size_t length = SequenceLength(bytes, i);
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (length == 0)
        {
            out += static_cast<char16_t>(0xDC00 + b0);
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (c >= 0x10000)
        {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
            out += static_cast<char16_t>(c);
        i += length;
    }
    return out;
}

TRV_ICHAR *CopyWholeText(TRV_ICHAR *buffer, int capacity, std::u16string_view text)
{
    if (!buffer)
        return nullptr;
    if (capacity <= 0 || text.size() >= static_cast<std::size_t>(capacity))
    {
        if (capacity > 0)
            buffer[0] = 0;
        errno = TRV_ERANGE;
        return nullptr;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return buffer;
}

char *NarrowCopy(const TRV_ICHAR *text)
{
    if (!text)
        return nullptr;
    const std::string bytes = NarrowPath(text);
    auto *copy = new char[bytes.size() + 1];
    std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
    return copy;
}

TRV_ICHAR *WidenInto(TRV_ICHAR *buffer, int capacity, const char *bytes)
{
    if (!bytes)
        return nullptr;
    const std::u16string text = WidenPath(bytes);
    if (!buffer)
        return NewCopy(text, text.size() + 1);
    return CopyWholeText(buffer, capacity, text);
}

// [SECTION] Open files

int OsOpen(const TRV_ICHAR *path, int openFlags, int permission, TRV_FILE_VERSION *opened)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (openFlags & 0x3)
    {
    case TRV_O_WRONLY:
        flags |= O_WRONLY;
        break;
    case TRV_O_RDWR:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (openFlags & TRV_O_APPEND)
        flags |= O_APPEND;
    if (openFlags & TRV_O_CREAT)
        flags |= O_CREAT;
    if (openFlags & TRV_O_TRUNC)
        flags |= O_TRUNC;
    if (openFlags & TRV_O_EXCL)
        flags |= O_EXCL | O_NOFOLLOW;
    const bool writes = (openFlags & 0x3) != TRV_O_RDONLY || (openFlags & TRV_O_CREAT);
    if (writes) TakeFileSizeLimitAsAnError();
    if (writes && writeProtection)
    {
        // A file that is there needs its own right to be written, a new one its directory's.
        const bool exists = ::access(host.c_str(), F_OK) == 0;
        if (writeProtection(exists ? View(path) : DirectoryOf(View(path))))
            return FailWith(platform::TranslateHostErrno(EACCES));
    }
    mode_t mode = 0;
    if (permission & TRV_S_PRIVATE)
        mode = S_IRUSR | S_IWUSR;
    else
    {
        mode = S_IRUSR | S_IRGRP | S_IROTH;
        if (permission & TRV_S_IWRITE)
            mode |= S_IWUSR | S_IWGRP | S_IWOTH;
    }
    int handle;
    do
        handle = ::open(host.c_str(), flags, mode);
    while (handle < 0 && errno == EINTR);
    // A FIFO without a reader, or a device that is not there: neither is a regular file.
    if (handle < 0 && errno == ENXIO)
        return FailWith(TRV_EACCES);
    if (handle < 0)
        return Fail();
    struct stat status;
    if (::fstat(handle, &status) != 0)
    {
        const int result = Fail();
        ::close(handle);
        return result;
    }
    // Only regular files: the library reads and writes files, never pipes or devices.
    // The open did not wait, and the handle waits as usual from now on.
    // A directory is said to be one, not a permission the user could change.
    if (S_ISDIR(status.st_mode))
    {
        ::close(handle);
        errno = EISDIR;
        return Fail();
    }
    // Of the flags the handle keeps, it was opened with no other than O_APPEND.
    if (!S_ISREG(status.st_mode) || ::fcntl(handle, F_SETFL, flags & O_APPEND) != 0)
    {
        ::close(handle);
        return FailWith(TRV_EACCES);
    }
    if (opened) *opened = VersionOf(status);
    return handle;
}

int OsClose(int handle)
{
    // The descriptor is released even when close reports an error, so no retry.
    if (::close(handle) != 0 && errno != EINTR)
        return Fail();
    return 0;
}

namespace
{

TRV_WRITE_REFUSAL writeRefusal = nullptr;

// The refusal of a write by the file system a test put in place: 0, or -1 with errno set.
int Refused(int handle, std::int64_t position, std::int64_t count)
{
    Changing();
    if (!writeRefusal) return 0;
    if (position < 0) position = ::lseek(handle, 0, SEEK_CUR);
    if (const int reason = writeRefusal(handle, position, count))
    {
        errno = reason;
        return Fail();
    }
    return 0;
}

// Moves count bytes by calls of transfer(done, left), which moves some of the left bytes
// that follow the done ones, resuming after signals and partial transfers. A short count
// comes only at the end of the file (errno TRV_EINVAL, as the host gives no error there)
// or from a failure after some bytes moved.
template <typename TRANSFER> std::int64_t TransferCounted(std::int64_t count, TRANSFER transfer)
{
    if (count < 0)
        return FailWith(TRV_EINVAL);
    std::int64_t done = 0;
    while (done < count)
    {
        const ssize_t n = transfer(done, static_cast<std::size_t>(count - done));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            const int result = Fail();
            return done > 0 ? done : result;
        }
        if (n == 0)
        {
            errno = TRV_EINVAL;
            break;
        }
        done += n;
    }
    return done;
}

// TransferCounted with read or write of the bytes from bytes on.
template <typename BYTE, typename TRANSFER>
std::int64_t TransferAll(int handle, BYTE *bytes, std::int64_t count, TRANSFER transfer)
{
    return TransferCounted(count, [&](std::int64_t done, std::size_t left)
                           { return transfer(handle, bytes + done, left); });
}

} // namespace

std::int64_t OsRead(int handle, void *buffer, std::int64_t count)
{
    return TransferAll(handle, static_cast<char *>(buffer), count, ::read);
}

std::int64_t OsWrite(int handle, const void *buffer, std::int64_t count)
{
    if (Refused(handle, -1, count)) return -1;
    return TransferAll(handle, static_cast<const char *>(buffer), count, ::write);
}

std::int64_t OsReadAt(int handle, void *buffer, std::int64_t count, std::int64_t position)
{
    if (position < 0) return FailWith(TRV_EINVAL);
    auto *at = static_cast<char *>(buffer);
    return TransferAll(handle, at, count,
                       [at, position](int h, char *bytes, std::size_t n)
                       { return ::pread(h, bytes, n, static_cast<off_t>(position + (bytes - at))); });
}

std::int64_t OsWriteAt(int handle, const void *buffer, std::int64_t count, std::int64_t position)
{
    if (position < 0) return FailWith(TRV_EINVAL);
    if (Refused(handle, position, count)) return -1;
    const auto *at = static_cast<const char *>(buffer);
    return TransferAll(handle, at, count,
                       [at, position](int h, const char *bytes, std::size_t n)
                       { return ::pwrite(h, bytes, n, static_cast<off_t>(position + (bytes - at))); });
}

namespace
{

// Moves the bytes of the pieces, one after the other, from position on by calls of
// transfer(handle, vector, used, at) (preadv or pwritev): bytes moved, as TransferCounted.
template <typename PIECE, typename TRANSFER>
std::int64_t TransferPiecesAt(int handle, const PIECE *pieces, int count, std::int64_t position, std::int64_t total,
                              TRANSFER transfer)
{
    // Where the bytes moved so far end: byte into of pieces[next], the reached-th byte.
    int next = 0;
    std::size_t into = 0;
    std::int64_t reached = 0;
    return TransferCounted(
        total,
        [&](std::int64_t done, std::size_t) -> ssize_t
        {
            for (; next < count && done - reached >= static_cast<std::int64_t>(pieces[next].count - into); next++)
            {
                reached += static_cast<std::int64_t>(pieces[next].count - into);
                into = 0;
            }
            into += static_cast<std::size_t>(done - reached);
            reached = done;
            // A few pieces at a time (the host takes at most IOV_MAX in one call).
            constexpr int AT_ONCE = 64;
            iovec vector[AT_ONCE];
            int used = 0;
            for (int i = next; i < count && used < AT_ONCE; i++)
            {
                const std::size_t skip = i == next ? into : 0;
                if (pieces[i].count > skip)
                    vector[used++] = {const_cast<char *>(static_cast<const char *>(pieces[i].bytes)) + skip,
                                      pieces[i].count - skip};
            }
            return transfer(handle, vector, used, static_cast<off_t>(position + done));
        });
}

} // namespace

std::int64_t OsWriteGatheredAt(int handle, const TRV_WRITE_PIECE *pieces, int count, std::int64_t position)
{
    if (position < 0 || count < 0) return FailWith(TRV_EINVAL);
    const std::int64_t total = TRV_PiecesBytes(pieces, count);
    if (Refused(handle, position, total)) return -1;
    return TransferPiecesAt(handle, pieces, count, position, total, ::pwritev);
}

std::int64_t OsReadScatteredAt(int handle, const TRV_READ_PIECE *pieces, int count, std::int64_t position)
{
    if (position < 0 || count < 0) return FailWith(TRV_EINVAL);
    return TransferPiecesAt(handle, pieces, count, position, TRV_PiecesBytes(pieces, count), ::preadv);
}

std::int64_t OsFileLength(int handle)
{
    struct stat status;
    if (::fstat(handle, &status) != 0) return Fail();
    return static_cast<std::int64_t>(status.st_size);
}

int OsFileVersion(int handle, TRV_FILE_VERSION &version)
{
    struct stat status;
    if (::fstat(handle, &status) != 0) return Fail();
    version = VersionOf(status);
    return 0;
}

namespace
{

// Writes count zero bytes at position: 0 or -1.
int WriteZeros(int handle, std::int64_t position, std::int64_t count)
{
    static const char zeros[65536] = {};
    constexpr int PIECES = 16;
    iovec pieces[PIECES];
    for (iovec &piece : pieces)
        piece = {const_cast<char *>(zeros), sizeof zeros};
    for (std::int64_t done = 0; done < count;)
    {
        const std::int64_t left = count - done;
        int used = 0;
        for (std::int64_t covered = 0; used < PIECES && covered < left; used++)
        {
            const std::int64_t piece = std::min<std::int64_t>(left - covered, sizeof zeros);
            pieces[used].iov_len = static_cast<std::size_t>(piece);
            covered += piece;
        }
        ssize_t n;
        do
            n = ::pwritev(handle, pieces, used, static_cast<off_t>(position + done));
        while (n < 0 && errno == EINTR);
        for (int i = 0; i < used; i++)
            pieces[i].iov_len = sizeof zeros;
        if (n < 0) return Fail();
        if (n == 0) return FailWith(TRV_EINVAL);
        done += n;
    }
    return 0;
}

} // namespace

int OsReserve(int handle, std::int64_t position, std::int64_t count)
{
    if (position < 0 || count < 0) return FailWith(TRV_EINVAL);
    if (Refused(handle, position, count)) return -1;
    if (count == 0) return 0;
    struct stat status;
    if (::fstat(handle, &status) != 0) return Fail();
    const std::int64_t end = position + count;
    // Bytes the file holds already are made zero by writing them.
    const std::int64_t beyond = std::max<std::int64_t>(position, status.st_size);
    if (beyond > position && WriteZeros(handle, position, std::min(end, beyond) - position) != 0) return -1;
    if (end <= beyond) return 0;
    // Past the end the file is lengthened: its new bytes read as zero without one written.
    // Space set aside for them (fallocate) would cost the file system more to give back,
    // when the reserve is cut or the working copy removed, than writing the zeros did.
    int result;
    do
        result = ::ftruncate(handle, static_cast<off_t>(end));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : Fail();
}

int OsTruncate(int handle, std::int64_t length)
{
    if (length < 0) return FailWith(TRV_EINVAL);
    Changing();
    int result;
    do
        result = ::ftruncate(handle, static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : Fail();
}

std::int64_t OsSeek(int handle, std::int64_t offset, int origin)
{
    int whence;
    switch (origin)
    {
    case TRV_SEEK_SET:
        whence = SEEK_SET;
        break;
    case TRV_SEEK_CUR:
        whence = SEEK_CUR;
        break;
    case TRV_SEEK_END:
        whence = SEEK_END;
        break;
    default:
        return FailWith(TRV_EINVAL);
    }
    const off_t position = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (position < 0)
        return Fail();
    return position;
}

int OsCopyRange(int from, int to, std::int64_t position, std::int64_t count)
{
    if (position < 0 || count < 0) return FailWith(TRV_EINVAL);
    if (Refused(to, position, count)) return -1;
    // Where the kernel cannot copy between the two (another file system, an old kernel),
    // the bytes pass through here after all; so do a few, for which a copy in the kernel
    // costs more to set up than the bytes take to pass.
    constexpr std::int64_t SMALL = 64 * 1024;
    bool inKernel = count >= SMALL;
    std::unique_ptr<char[]> piece;
    constexpr std::int64_t PIECE = 1 << 20;
    for (std::int64_t done = 0; done < count;)
    {
        const std::int64_t at = position + done;
        const auto asked = static_cast<std::size_t>(std::min(count - done, PIECE));
        ssize_t n;
        if (inKernel)
        {
            off_t in = static_cast<off_t>(at), out = static_cast<off_t>(at);
            n = ::copy_file_range(from, &in, to, &out, asked, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            {
                inKernel = false;
                continue;
            }
        }
        else
        {
            if (!piece) piece.reset(new (std::nothrow) char[static_cast<std::size_t>(std::min(count, PIECE))]);
            if (!piece) return FailWith(TRV_ENOMEM);
            n = ::pread(from, piece.get(), asked, static_cast<off_t>(at));
            if (n > 0 && OsWriteAt(to, piece.get(), n, at) != n) return -1;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail();
        if (n == 0) return FailWith(TRV_EINVAL);
        done += n;
    }
    return 0;
}

int OsFlush(int handle)
{
    Changing();
    if (::fsync(handle) != 0)
        return Fail();
    return 0;
}

int OsStartFlush(int handle, std::int64_t position, std::int64_t count)
{
    if (position < 0 || count < 0) return FailWith(TRV_EINVAL);
    if (count == 0) return 0;
    if (::sync_file_range(handle, static_cast<off_t>(position), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE) != 0)
        return Fail();
    return 0;
}

// [SECTION] Names

int OsRename(const TRV_ICHAR *oldPath, const TRV_ICHAR *newPath)
{
    std::string from, to;
    if (!HostPath(oldPath, from) || !HostPath(newPath, to))
        return -1;
    Changing();
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail();
    return 0;
}

int OsLink(const TRV_ICHAR *oldPath, const TRV_ICHAR *newPath)
{
    std::string from, to;
    if (!HostPath(oldPath, from) || !HostPath(newPath, to))
        return -1;
    Changing();
    if (::link(from.c_str(), to.c_str()) != 0)
        return Fail();
    return 0;
}

int OsDelete(const TRV_ICHAR *path)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    Changing();
    if (::unlink(host.c_str()) != 0)
        return Fail();
    return 0;
}

namespace
{

// The host's status of path, following links: 0, or -1 with errno set.
int HostStatus(const TRV_ICHAR *path, std::string &host, struct stat &status)
{
    if (!HostPath(path, host))
        return -1;
    if (::stat(host.c_str(), &status) != 0)
        return Fail();
    return 0;
}

// What a status query tells of a file, but whether it may be written.
void FillStatus(const struct stat &status, TRV_FILE_STATUS &record)
{
    record.attributes = S_ISDIR(status.st_mode) ? TRV_FA_DIRECTORY : 0;
    record.size = status.st_size;
    record.modifyTime = static_cast<std::uint32_t>(status.st_mtime);
    record.device = static_cast<std::uint64_t>(status.st_dev);
    record.fileNumber = static_cast<std::uint64_t>(status.st_ino);
    record.modifyNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

} // namespace

bool OsIsFile(const TRV_ICHAR *path)
{
    std::string host;
    struct stat status;
    return HostStatus(path, host, status) == 0 && !S_ISDIR(status.st_mode);
}

int OsFindFirst(const TRV_ICHAR *path, TRV_FILE_STATUS *record)
{
    std::string host;
    struct stat status;
    if (HostStatus(path, host, status) != 0)
        return -1;
    if (record)
    {
        FillStatus(status, *record);
        if (::access(host.c_str(), W_OK) != 0 || (writeProtection && writeProtection(View(path))))
            record->attributes |= TRV_FA_READ_ONLY;
    }
    return 0;
}

int OsHandleStatus(int handle, TRV_FILE_STATUS *record)
{
    struct stat status;
    if (::fstat(handle, &status) != 0)
        return Fail();
    if (record)
        FillStatus(status, *record);
    return 0;
}

int OsPermissions(const TRV_ICHAR *path)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    struct stat status;
    if (::stat(host.c_str(), &status) != 0)
        return Fail();
    return static_cast<int>(status.st_mode & 07777);
}

int OsSetPermissions(const TRV_ICHAR *path, int permissions)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    Changing();
    if (::chmod(host.c_str(), static_cast<mode_t>(permissions & 07777)) != 0)
        return Fail();
    return 0;
}

int OsNewFilePermissions()
{
    // umask can only be read by setting it; put it straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<int>(0666 & ~mask);
}

int OsFlushDirectory(const TRV_ICHAR *path)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    Changing();
    const int handle = ::open(host.empty() ? "." : host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return Fail();
    const int result = ::fsync(handle);
    const int saved = errno;
    ::close(handle);
    if (result != 0)
    {
        errno = saved;
        return Fail();
    }
    return 0;
}

// [SECTION] Directories

int OsChangeDirectory(const TRV_ICHAR *path)
{
    std::string host;
    if (!HostPath(path, host))
        return -1;
    if (::chdir(host.c_str()) != 0)
        return Fail();
    return 0;
}

bool OsCurrentDirectory(std::u16string &directory)
{
    std::string buffer(256, '\0');
    while (!::getcwd(buffer.data(), buffer.size()))
    {
        if (errno != ERANGE)
        {
            Fail();
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
    directory = WidenPath(buffer.c_str());
    return true;
}

TRV_ICHAR *OsCurrentDirectory(TRV_ICHAR *buffer, int size)
{
    std::u16string directory;
    const bool known = OsCurrentDirectory(directory);
    if (known && size > 0 && directory.size() < static_cast<std::size_t>(size))
        return buffer ? CopyWholeText(buffer, size, directory) : NewCopy(directory, static_cast<std::size_t>(size));
    if (buffer && size > 0)
        buffer[0] = 0;
    if (known)
        errno = TRV_ERANGE;
    return nullptr;
}

bool OsProgramPath(std::u16string &path)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
        {
            Fail();
            return false;
        }
        if (static_cast<std::size_t>(n) < buffer.size())
        {
            buffer.resize(static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2); // possibly cut short: ask again with more room
    }
    path = WidenPath(buffer);
    return true;
}

// [SECTION] Environment

bool OsGetEnvironment(std::u16string_view name, std::u16string &value)
{
    const std::string host = NarrowPath(name);
    const char *bytes = std::getenv(host.c_str());
    if (!bytes)
    {
        errno = TRV_ENOENT;
        return false;
    }
    value = WidenPath(bytes);
    return true;
}

const TRV_ICHAR *OsGetEnvironment(const TRV_ICHAR *name)
{
    static std::u16string value;
    if (!OsGetEnvironment(View(name), value))
        return nullptr;
    return value.c_str();
}

namespace
{

TRV_TEMP_NAME_SOURCE tempNameSource = nullptr;

std::u16string RandomTempName()
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::uint64_t bits;
    // The system's random bytes, in one call that never waits: std::random_device asks the
    // processor, which under a hypervisor costs tens of microseconds, a good part of the
    // editor's start. The device is asked only while the system has no entropy gathered yet.
    const int reason = errno;
    ssize_t got;
    do
        got = ::getrandom(&bits, sizeof bits, GRND_NONBLOCK);
    while (got < 0 && errno == EINTR);
    errno = reason;
    if (got != static_cast<ssize_t>(sizeof bits))
        try
        {
            std::random_device device;
            bits = (std::uint64_t(device()) << 32) ^ device();
        }
        catch (...)
        {
            // No entropy source: still never the same name twice in this process, and
            // exclusive creation keeps another process's file safe from us.
            static std::uint64_t counter = 0;
            bits = (std::uint64_t(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ull);
        }
    std::u16string name = u"trv";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += digits[(bits >> shift) & 0xF];
    name += u".tmp";
    return name;
}

} // namespace

std::u16string OsTempName() { return tempNameSource ? tempNameSource() : RandomTempName(); }

void OsSetTempNameSource(TRV_TEMP_NAME_SOURCE source) { tempNameSource = source; }

void OsSetWriteRefusal(TRV_WRITE_REFUSAL refusal) { writeRefusal = refusal; }

void OsSetChangeHook(TRV_CHANGE_HOOK hook) { changeHook = hook; }

void OsSetWriteProtection(TRV_WRITE_PROTECTION protection)
{
    writeProtection = protection;
}

std::u16string OsTemporaryDirectory()
{
    const char *directory = std::getenv("TMPDIR");
    return WidenPath(directory && *directory ? directory : "/tmp");
}

TRV_ICHAR *OsTempName(TRV_ICHAR *buffer, int capacity)
{
    static TRV_ICHAR own[TRV_TEMP_NAME_SIZE];
    if (!buffer)
    {
        buffer = own;
        capacity = TRV_TEMP_NAME_SIZE;
    }
    return CopyWholeText(buffer, capacity, OsTempName());
}

namespace
{

// The directory's path with a final separator, for the names made in it.
std::u16string DirectoryPrefix(std::u16string_view directory)
{
    std::u16string prefix(directory);
    if (!prefix.empty() && prefix.back() != u'/')
        prefix += u'/';
    return prefix;
}

} // namespace

int OsCreateTemporary(std::u16string_view directory, std::u16string &path)
{
    TakeFileSizeLimitAsAnError();
    if (writeProtection && writeProtection(directory)) return FailWith(platform::TranslateHostErrno(EACCES));
    const std::u16string prefix = DirectoryPrefix(directory);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::u16string candidate = prefix + OsTempName();
        const std::string host = NarrowPath(candidate);
        Changing();
        int handle;
        do
            handle = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
        while (handle < 0 && errno == EINTR);
        if (handle >= 0)
        {
            // No one but a removal of abandoned files can hold a file this new: it is
            // taking the name, and another one is made.
            if (Hold(handle) == HOLD::BUSY || !StillNamed(handle, host))
            {
                ::close(handle);
                continue;
            }
            path = candidate;
            return handle;
        }
        if (errno != EEXIST)
            break;
    }
    return Fail();
}

int OsLinkTemporary(const TRV_ICHAR *path, std::u16string_view directory, std::u16string &link)
{
    std::string from;
    if (!HostPath(path, from))
        return -1;
    if (writeProtection && writeProtection(directory)) return FailWith(platform::TranslateHostErrno(EACCES));
    const std::u16string prefix = DirectoryPrefix(directory);
    constexpr int MOST_BUSY = 10;
    int busy = 0;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::u16string candidate = prefix + OsTempName();
        const std::string host = NarrowPath(candidate);
        Changing();
        if (::link(from.c_str(), host.c_str()) != 0)
        {
            if (errno == EEXIST)
                continue;
            return Fail();
        }
        int handle;
        do
            handle = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        while (handle < 0 && errno == EINTR);
        if (handle < 0)
        {
            const int result = Fail();
            ::unlink(host.c_str());
            return result;
        }
        // The file may be held against this by a removal of abandoned files at another name
        // of it, or by a program of its own: a new name is tried a few times, and the last
        // one is kept unheld rather than waited for.
        const HOLD hold = Hold(handle);
        if (StillNamed(handle, host) && (hold != HOLD::BUSY || ++busy == MOST_BUSY))
        {
            link = candidate;
            return handle;
        }
        ::close(handle);
        ::unlink(host.c_str());
    }
    return FailWith(platform::TranslateHostErrno(EEXIST));
}

int OsReleaseHold(int handle)
{
    return LockOpenFile(handle, F_UNLCK) == 0 ? 0 : Fail();
}

int OsRemoveAbandonedTemporaries(std::u16string_view directory)
{
    if (writeProtection && writeProtection(directory)) return 0;
    const std::string host = directory.empty() ? std::string(".") : NarrowPath(directory);
    DIR *listing = ::opendir(host.c_str());
    if (!listing) return 0;
    int removed = 0;
    while (const dirent *entry = ::readdir(listing))
    {
        if (!IsTempName(entry->d_name)) continue;
        const std::string path = host + (host.back() == '/' ? "" : "/") + entry->d_name;
        const int handle = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) continue;
        // Held here, the file cannot be taken by its maker in the meantime: a maker holds
        // it only once the name still leads to it afterwards (Hold).
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        struct stat held;
        if (::fstat(handle, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::fcntl(handle, F_OFD_SETLK, &lock) == 0 && StillNamed(handle, path) && ::unlink(path.c_str()) == 0)
            removed++;
        ::close(handle);
    }
    ::closedir(listing);
    return removed;
}
