// [SECTION] Opening and closing
// [SECTION] Typed reads
// [SECTION] Typed writes
// [SECTION] Position and name
#include "foundation/storage/disk_file.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace
{

// Turns TRV_DISK_ mode bits into the TRV_O_ flags OsOpen takes, one group of bits at a time.
// TRV_DISK_WRITE (0x106) gives TRV_O_BINARY, TRV_O_RDWR, TRV_O_CREAT and TRV_O_TRUNC; a group with
// no bit set adds no flag.
int FlagsOf(int mode)
{
    int flags = 0;
    if (mode & TRV_DISK_BINARY)
        flags |= TRV_O_BINARY;
    else if (mode & TRV_DISK_TEXT)
        flags |= TRV_O_TEXT;
    if (mode & TRV_DISK_READ_ONLY)
        flags |= TRV_O_RDONLY;
    else if (mode & TRV_DISK_READ_WRITE)
        flags |= TRV_O_RDWR;
    if (mode & TRV_DISK_CREATE)
        flags |= TRV_O_CREAT | TRV_O_TRUNC;
    else if (mode & TRV_DISK_CREATE_MISSING)
        flags |= TRV_O_CREAT;
    return flags;
}

// A byte count as the int the operations return; -1 for a negative or oversized one.
std::int64_t ByteCount(int size, int count)
{
    // Multiplied in 64 bits, so 70,000 x 70,000 gives 4,900,000,000 and is refused instead of
    // overflowing an int. The signs are tested apart from the product, since -2 x -3 would pass as
    // 6.
    const std::int64_t bytes = std::int64_t(size) * count;
    return size < 0 || count < 0 || bytes > INT_MAX ? -1 : bytes;
}

} // namespace

// [SECTION] Opening and closing

TRV_DISK_FILE::TRV_DISK_FILE(const TRV_ICHAR *fileName, int fileMode)
    : name(fileName ? fileName : u""), mode(fileMode), openFlags(FlagsOf(fileMode)),
      permission((fileMode & TRV_DISK_READ_WRITE) ? TRV_S_IREAD | TRV_S_IWRITE : TRV_S_IREAD)
{
    // Needs name, openFlags and permission set above. Called from a constructor, it runs this
    // class's OpenFile, never an override in a derived class.
    OpenFile();
}

TRV_DISK_FILE::~TRV_DISK_FILE() { CloseFile(); }

int TRV_DISK_FILE::CloseFile()
{
    if (handle != -1)
        OsClose(handle);
    // Marks the file closed, so that the destructor after an explicit CloseFile does not close the
    // handle twice, and OpenFile may open it again.
    handle = -1;
    return 0;
}

int TRV_DISK_FILE::OpenFile()
{
    if (handle != -1)
        return 3;
    // Opens with the flags kept from construction: reopening a file made with TRV_DISK_CREATE
    // passes TRV_O_TRUNC again and empties it. After RenameFile the new name is used.
    handle = OsOpen(name.c_str(), openFlags, permission);
    return handle < 0 ? 3 : 0;
}

// [SECTION] Typed reads

template <typename T> int TRV_DISK_FILE::ReadValue(T &value)
{
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    // The buffer starts out as the present value, low byte first, so bytes a short read does not
    // reach keep their old contents: 0x11223344 with only 0xAA read becomes 0x112233AA.
    U bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    const auto got = OsRead(handle, bytes, sizeof(T));
    if (got < 0)
        return -1;
    // Rebuilt by shifts, so the host's byte order does not matter: bytes 0x34, 0x12 give 0x1234.
    bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<U>(U(bytes[i]) << (8 * i));
    value = static_cast<T>(bits);
    return static_cast<int>(got);
}

int TRV_DISK_FILE::ReadInt8(std::int8_t &value) { return ReadValue(value); }
int TRV_DISK_FILE::ReadUInt8(std::uint8_t &value) { return ReadValue(value); }
int TRV_DISK_FILE::ReadInt16(std::int16_t &value) { return ReadValue(value); }
int TRV_DISK_FILE::ReadUInt16(std::uint16_t &value) { return ReadValue(value); }
int TRV_DISK_FILE::ReadInt32(std::int32_t &value) { return ReadValue(value); }
int TRV_DISK_FILE::ReadUInt32(std::uint32_t &value) { return ReadValue(value); }

bool TRV_DISK_FILE::ReadStoredCount(int &count)
{
    std::uint16_t stored = 0;
    // One byte alone is no count: anything but two bytes fails and leaves count as it was.
    if (ReadUInt16(stored) != 2)
        return false;
    count = stored;
    return true;
}

int TRV_DISK_FILE::ReadText(TRV_ICHAR *buffer, int count, int capacity)
{
    if (!buffer || capacity <= 0)
        return -1;
    // Terminated before anything is read, so the failures below leave an empty text in the buffer.
    buffer[0] = 0;
    if (count < 0 && !ReadStoredCount(count))
        return -1;
    // The count may come from the file: it sizes the read, never the caller's buffer.
    std::vector<char> bytes(static_cast<std::size_t>(count) * 2);
    const auto got = OsRead(handle, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    if (got < 0)
        return -1;
    // Limits the conversion, not the read: count 10 with capacity 4 reads 20 bytes and converts at
    // most 3 characters, leaving room for the terminator.
    const int room = std::min(count, capacity - 1);
    const int converted =
        TRV_CHARACTER_MAP::Global()->ToUnicodeInto(buffer, bytes.data(), room, static_cast<int>(got));
    buffer[converted] = 0;
    return static_cast<int>(got);
}

int TRV_DISK_FILE::ReadNewText(TRV_ICHAR *&text)
{
    text = nullptr;
    int count = 0;
    if (!ReadStoredCount(count))
        return -1;
    // A stored count is at most 65,535, so count + 1 cannot overflow. If the read below fails,
    // text is still set, to an empty text the caller must free.
    text = new TRV_ICHAR[count + 1]();
    return ReadText(text, count, count + 1);
}

int TRV_DISK_FILE::ReadBytes(void *buffer, int size, int count)
{
    const std::int64_t bytes = ByteCount(size, count);
    if (bytes < 0)
    {
        // No system call was made that could set errno, so it is set here.
        errno = TRV_EINVAL;
        return -1;
    }
    return static_cast<int>(OsRead(handle, buffer, bytes));
}

int TRV_DISK_FILE::ReadNarrowText(char *buffer, int count, int capacity)
{
    if (!buffer || capacity <= 0)
        return -1;
    buffer[0] = 0;
    if (count < 0 && !ReadStoredCount(count))
        return -1;
    std::vector<char> bytes(static_cast<std::size_t>(count));
    const auto got = OsRead(handle, bytes.data(), count);
    if (got < 0)
        return -1;
    // With 10 bytes read and capacity 4, 3 are kept and the zero goes to buffer[3]; the result is
    // still 10, as far as the position moved.
    const auto kept = static_cast<std::size_t>(std::min<std::int64_t>(got, capacity - 1));
    std::memcpy(buffer, bytes.data(), kept);
    buffer[kept] = 0;
    return static_cast<int>(got);
}

int TRV_DISK_FILE::ReadNewNarrowText(char *&text)
{
    text = nullptr;
    int count = 0;
    if (!ReadStoredCount(count))
        return -1;
    // As in ReadNewText, the caller owns this even when the read that follows returns -1.
    text = new char[count + 1]();
    return ReadNarrowText(text, count, count + 1);
}

// [SECTION] Typed writes

template <typename T> int TRV_DISK_FILE::WriteValue(T value)
{
    using U = std::make_unsigned_t<T>;
    unsigned char bytes[sizeof(T)];
    const U bits = static_cast<U>(value);
    // Low byte first on every host, the order ReadValue expects: 0x1234 is written as 0x34, 0x12.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return static_cast<int>(OsWrite(handle, bytes, sizeof(T)));
}

int TRV_DISK_FILE::WriteInt8(std::int8_t value) { return WriteValue(value); }
int TRV_DISK_FILE::WriteUInt8(std::uint8_t value) { return WriteValue(value); }
int TRV_DISK_FILE::WriteInt16(std::int16_t value) { return WriteValue(value); }
int TRV_DISK_FILE::WriteUInt16(std::uint16_t value) { return WriteValue(value); }
int TRV_DISK_FILE::WriteInt32(std::int32_t value) { return WriteValue(value); }
int TRV_DISK_FILE::WriteUInt32(std::uint32_t value) { return WriteValue(value); }

int TRV_DISK_FILE::WriteText(const TRV_ICHAR *text)
{
    const int length = TextLength(text);
    // Room for two bytes a character, as a double-byte code page may need, and one more, so the
    // buffer is never empty.
    std::vector<char> bytes(static_cast<std::size_t>(length) * 2 + 1);
    const int size = text ? TRV_CHARACTER_MAP::Global()->ToHardwareInto(bytes.data(), text,
                                                                        static_cast<int>(bytes.size()))
                          : 0;
    return static_cast<int>(OsWrite(handle, bytes.data(), size));
}

int TRV_DISK_FILE::WriteBytes(const void *buffer, int size, int count)
{
    const std::int64_t bytes = ByteCount(size, count);
    if (bytes < 0)
    {
        errno = TRV_EINVAL;
        return -1;
    }
    return static_cast<int>(OsWrite(handle, buffer, bytes));
}

int TRV_DISK_FILE::WriteNarrowText(const char *text)
{
    // A null text writes zero bytes. ReadNewNarrowText needs a u16 length in front, which the
    // caller must write first.
    return static_cast<int>(OsWrite(handle, text, text ? std::strlen(text) : 0));
}

// [SECTION] Position and name

std::int32_t TRV_DISK_FILE::Size()
{
    // Measures by seeking to the end, so the position is noted first and put back afterwards; when
    // it cannot be told, nothing is moved.
    const std::int64_t position = OsSeek(handle, 0, TRV_SEEK_CUR);
    if (position < 0)
        return -1;
    const std::int64_t end = OsSeek(handle, 0, TRV_SEEK_END);
    OsSeek(handle, position, TRV_SEEK_SET);
    return static_cast<std::int32_t>(end);
}

std::int32_t TRV_DISK_FILE::Position() { return static_cast<std::int32_t>(OsSeek(handle, 0, TRV_SEEK_CUR)); }

int TRV_DISK_FILE::MoveTo(std::int32_t offset, int origin)
{
    return OsSeek(handle, offset, origin) < 0 ? -1 : 0;
}

int TRV_DISK_FILE::RenameFile(const TRV_ICHAR *newName)
{
    if (!newName || OsRename(name.c_str(), newName) != 0)
        return -1;
    // Taken only once the rename succeeded, so name stays the one OpenFile and DeleteFile must
    // use.
    name = newName;
    return 0;
}

int TRV_DISK_FILE::DeleteFile() { return OsDelete(name.c_str()) == 0 ? 0 : -1; }
