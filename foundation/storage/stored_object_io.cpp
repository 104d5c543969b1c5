// Stored objects: the typed reads and writes, stored strings and directory records.
//
// Sections:
//   [1] Numbers and bytes
//   [2] Stored strings
//   [3] Directory records
#include "foundation/storage/stored_object.hpp"

#include "foundation/errors.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace
{

// Converts numbers, strings and directory records between memory and the stored byte form, low
// byte first. Reads try TakeHeld for bytes that can be used in place and otherwise go through
// TransferBytes or ReadMoving; writes encode into a local buffer and pass it on in one transfer.
// All of them work at the object's shared position, and results count bytes, with -1 for failure.
// FindName leaves the position at a record and remembers its index entry, so that the ReadDirEntry
// that follows can skip the bytes altogether.
template <typename T> T LittleEndianNumber(const std::uint8_t *bytes)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); i++)
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    // The unsigned step keeps the bit pattern before the sign is applied: bytes FE FF give 0xFFFE,
    // which as a 16-bit signed number is -2.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
}

// Reads a little-endian number over value's own bytes, so that a short read changes
// only the bytes it moved and a read that moves nothing leaves value as it was.
template <typename T> int ReadNumber(TRV_STORED_OBJECT_VIEW &object, T &value)
{
    // A non-null result covers the whole number, so this path never yields a short count.
    if (const std::uint8_t *held = object.TakeHeld(sizeof(T)))
    {
        value = LittleEndianNumber<T>(held);
        return sizeof(T);
    }
    // The buffer starts as value's own bytes: with value 0x1234 and only one byte FF moved, the
    // result is 0x12FF.
    std::uint8_t bytes[sizeof(T)];
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); i++)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    const int moved = object.TransferBytes(bytes, sizeof(T), 0);
    if (moved > 0) value = LittleEndianNumber<T>(bytes);
    return moved;
}

// The last argument of TransferBytes chooses the direction, 1 for a write and 0 for a read; its
// result is handed back unchanged, so a caller must compare it with the size.
template <typename T> int WriteNumber(TRV_STORED_OBJECT_VIEW &object, T value)
{
    std::uint8_t bytes[sizeof(T)];
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); i++)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return object.TransferBytes(bytes, sizeof(T), 1);
}

// The stored-string bytes of length characters of text (16-bit form), put at out: the
// bytes they take.
std::uint32_t PutStoredText(std::uint8_t *out, const TRV_ICHAR *text, std::size_t length)
{
    // One 16-bit header carries both the count and the width flag. The length must fit below the
    // flag, which callers check or bound first, and out needs 2 + 2 * length bytes: three
    // characters take 8.
    PutU16(out, static_cast<std::uint16_t>(length | TRV_TEXT_WIDE));
    for (std::size_t i = 0; i < length; i++)
        PutU16(out + 2 + 2 * i, text[i]);
    return static_cast<std::uint32_t>(2 + 2 * length);
}

// The same bytes after what out holds.
void AppendStoredText(std::vector<std::uint8_t> &out, const TRV_ICHAR *text, std::size_t length)
{
    // The old size is taken before the resize and data() after it, because growing may move the
    // vector's storage.
    const std::size_t at = out.size();
    out.resize(at + 2 + 2 * length);
    PutStoredText(out.data() + at, text, length);
}

// The limit is tested before the character, so a name that fills its array without a terminator is
// not read past its end.
std::size_t BoundedLength(const TRV_ICHAR *text, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && text[n])
        n++;
    return n;
}

} // namespace

// [1] Numbers and bytes -------------------------------------------------------------------

std::uint32_t TRV_STORED_OBJECT_VIEW::ItemBytes(int size, int count)
{
    if (size <= 0 || count <= 0) return 0;
    // Multiplied in 64 bits, since 65536 * 65536 would wrap to 0 in 32. The cap keeps the byte
    // count within what an int result can report.
    const std::uint64_t total = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(count);
    return static_cast<std::uint32_t>(total > 0x7FFFFFFF ? 0x7FFFFFFF : total);
}

int TRV_STORED_OBJECT_VIEW::ReadInt16(std::int16_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadUInt16(std::uint16_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadInt32(std::int32_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadUInt32(std::uint32_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadInt8(std::int8_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadUInt8(std::uint8_t &value)
{
    return ReadNumber(*this, value);
}

int TRV_STORED_OBJECT_VIEW::ReadBytes(void *buffer, int size, int count)
{
    return ReadMoving(buffer, ItemBytes(size, count));
}

// A view refuses writes outright, without setting error; TRV_STORED_OBJECT has the version that
// stores bytes.
int TRV_STORED_OBJECT_VIEW::WriteBytes(const void *, int, int)
{
    return -1;
}

int TRV_STORED_OBJECT_VIEW::WriteDirEntry(const TRV_DIRECTORY_RECORD &)
{
    return -1;
}

int TRV_STORED_OBJECT::WriteBytes(const void *buffer, int size, int count)
{
    // TransferBytes takes one mutable pointer for both directions, hence the cast.
    return TransferBytes(const_cast<void *>(buffer), ItemBytes(size, count), 1);
}

int TRV_STORED_OBJECT::WriteInt16(std::int16_t value)
{
    return WriteNumber(*this, value);
}

int TRV_STORED_OBJECT::WriteUInt16(std::uint16_t value)
{
    return WriteNumber(*this, value);
}

int TRV_STORED_OBJECT::WriteInt32(std::int32_t value)
{
    return WriteNumber(*this, value);
}

int TRV_STORED_OBJECT::WriteUInt32(std::uint32_t value)
{
    return WriteNumber(*this, value);
}

int TRV_STORED_OBJECT::WriteInt8(std::int8_t value)
{
    return WriteNumber(*this, value);
}

int TRV_STORED_OBJECT::WriteUInt8(std::uint8_t value)
{
    return WriteNumber(*this, value);
}

// [2] Stored strings ----------------------------------------------------------------------

int TRV_STORED_OBJECT_VIEW::ReadText(TRV_ICHAR *buffer, int maxLength)
{
    // A negative maxLength refuses even an empty text, as its length 0 is already greater.
    return ReadTextInto(buffer, maxLength);
}

// The buffer must have room for maxLength characters and a terminator. The result includes the two
// header bytes.
int TRV_STORED_OBJECT_VIEW::ReadTextInto(TRV_ICHAR *buffer, std::int64_t maxLength)
{
    if (error) return -1;
    // Emptied first, so a refused or failed read leaves an empty string and not old text.
    if (buffer) buffer[0] = 0;
    const std::uint32_t start = position;
    std::uint8_t head[2];
    const int got = ReadMoving(head, 2);
    // Nothing at the end gives 0 and half a header gives 1; neither is reported as -1.
    if (got < 2) return got;
    const std::uint16_t textHeader = GetU16(head);
    const std::uint32_t length = textHeader & TRV_TEXT_LENGTH_MASK;
    const std::uint32_t width = (textHeader & TRV_TEXT_WIDE) ? 2 : 1;
    if (!buffer || static_cast<std::int64_t>(length) > maxLength)
    {
        position = start; // the caller can take the text with ReadNewText
        return -1;
    }
    const std::uint32_t count = length * width;
    const std::uint8_t *text = TakeHeld(count);
    int moved = static_cast<int>(count);
    std::vector<std::uint8_t> bytes;
    if (!text)
    {
        bytes.resize(count);
        moved = TransferBytes(bytes.data(), count, 0);
        if (moved < 0) return -1;
        text = bytes.data();
    }
    // A short read keeps whole characters only: 5 bytes of wide text give 2 characters, while the
    // result still counts all 5.
    const std::uint32_t characters = static_cast<std::uint32_t>(moved) / width;
    for (std::uint32_t i = 0; i < characters; i++)
        buffer[i] = width == 2 ? GetU16(text + 2 * i) : text[i];
    buffer[characters] = 0;
    return 2 + moved;
}

// Reads the header for the length, then goes back and lets ReadTextInto read the text from the
// start. The caller owns the array and frees it with delete[].
int TRV_STORED_OBJECT_VIEW::ReadNewText(TRV_ICHAR *&text)
{
    text = nullptr;
    if (error) return -1;
    const std::uint32_t start = position;
    std::uint8_t head[2];
    const int got = ReadMoving(head, 2);
    if (got < 2) return got;
    const std::uint32_t length = GetU16(head) & TRV_TEXT_LENGTH_MASK;
    // An empty text succeeds with 2 bytes and a null pointer, so null alone does not mean failure.
    if (length == 0) return got;
    position = start;
    text = new TRV_ICHAR[length + 1];
    const int result = ReadTextInto(text, length);
    if (result < 0)
    {
        delete[] text;
        text = nullptr;
    }
    // A text cut short is still a non-negative result, and the caller gets the characters that
    // arrived.
    return result;
}

int TRV_STORED_OBJECT::WriteText(const TRV_ICHAR *text)
{
    if (error || !(flags & TRV_OPEN_READ_WRITE)) return -1;
    // A null text is stored as an empty one, just its header.
    const std::size_t length = text ? std::char_traits<TRV_ICHAR>::length(text) : 0;
    if (length > TRV_TEXT_LENGTH_MASK)
    {
        // The count has 15 bits: a longer text would be stored as a wrong one.
        error = TRV_EINVAL;
        return -1;
    }
    std::vector<std::uint8_t> bytes;
    AppendStoredText(bytes, text, length);
    return TransferBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
}

// [3] Directory records -------------------------------------------------------------------

int TRV_STORED_OBJECT_VIEW::ReadDirEntry(TRV_DIRECTORY_RECORD &record)
{
    if (error) return -1;
    // The record FindEntry found, while the directory has not changed since.
    if (found && storage && position == foundPosition && foundChanges == storage->directoryChanges &&
        OpenInodeEntry())
    {
        const TRV_DIRECTORY_INDEX *index = found;
        // Cleared before use: the remembered record serves one read, and a Fill that gives 0 falls
        // through to the bytes.
        found = nullptr;
        if (const std::uint32_t size = index->Fill(foundKey, record))
        {
            position += size;
            return static_cast<int>(size);
        }
    }
    found = nullptr;
    // Straight through the byte mover, not the typed reads: delta objects count those, and
    // a directory record is not a value of theirs. The fixed fields are read at once, then
    // the name; whatever fails there (the end of the directory, a damaged record, a block
    // that cannot be read) is read again field by field, which says where it stops.
    if (storage)
    {
        constexpr std::uint32_t FIXED = 6 + 8; // the longest inode form and four words
        std::uint8_t whole[FIXED + 2 * TRV_MAX_NAME_LENGTH];
        const std::uint32_t start = position;
        const std::int16_t storageError = storage->error;
        int got = ReadMoving(whole, FIXED);
        // Ten bytes are the shortest record: short inode, three words and the header of an empty
        // name.
        if (got >= 2 + 8)
        {
            // The name's header is at byte 8 after a short inode and at 12 after a long one.
            const std::uint32_t textAt = GetU16(whole) == TRV_LONG_INODE_MARKER ? 6 + 6 : 2 + 6;
            const std::uint32_t textHeader = textAt + 2 <= static_cast<std::uint32_t>(got) ? GetU16(whole + textAt) : 0;
            const std::uint32_t length = textHeader & TRV_TEXT_LENGTH_MASK;
            // With a short inode and five wide characters, total is 8 + 2 + 10 = 20; the first
            // read brought 14, so 6 more are needed.
            const std::uint32_t total = textAt + 2 + length * ((textHeader & TRV_TEXT_WIDE) ? 2 : 1);
            // The length check also keeps the second read inside whole, which is sized for the
            // longest inode form with a full wide name.
            if (textAt + 2 <= static_cast<std::uint32_t>(got) && length <= TRV_MAX_NAME_LENGTH &&
                total > static_cast<std::uint32_t>(got))
            {
                const int more = ReadMoving(whole + got, total - static_cast<std::uint32_t>(got));
                got = more < 0 ? -1 : got + more;
            }
        }
        const std::uint32_t used =
            got > 0 ? ParseDirectoryRecord(whole, static_cast<std::uint32_t>(got), record) : 0;
        if (used > 0)
        {
            // The first read can run into the next record: a two-character narrow name ends at
            // byte 12 of the 14 read. The position is set back to the true end.
            position = start + used;
            return static_cast<int>(used);
        }
        // The position and both error values return to their state before the attempt, so the
        // slower read starts afresh and reports its own failure.
        position = start;
        error = 0;
        storage->error = storageError;
    }
    std::uint8_t bytes[8];
    int got = ReadMoving(bytes, 2);
    // Only an end exactly between records gives 0; a record that stops partway gives -1 and may
    // leave record partly filled.
    if (got == 0) return 0;
    if (got != 2) return -1;
    std::uint32_t total = 2;
    record.inode = GetU16(bytes);
    if (record.inode == TRV_LONG_INODE_MARKER)
    {
        if (ReadMoving(bytes, 4) != 4) return -1;
        record.inode = GetU32(bytes);
        total += 4;
    }
    if (ReadMoving(bytes, 8) != 8) return -1;
    record.objectId = GetU16(bytes);
    record.wordA = GetU16(bytes + 2);
    record.wordB = GetU16(bytes + 4);
    const std::uint16_t textHeader = GetU16(bytes + 6);
    const std::uint32_t length = textHeader & TRV_TEXT_LENGTH_MASK;
    const std::uint32_t width = (textHeader & TRV_TEXT_WIDE) ? 2 : 1;
    total += 8;
    // Checked before the name is read, because text and record.name are sized by this limit.
    if (length > TRV_MAX_NAME_LENGTH) return -1;
    std::uint8_t text[2 * TRV_MAX_NAME_LENGTH];
    const std::uint32_t count = length * width;
    if (count && ReadMoving(text, count) != static_cast<int>(count)) return -1;
    for (std::uint32_t i = 0; i < length; i++)
        record.name[i] = width == 2 ? GetU16(text + 2 * i) : text[i];
    record.name[length] = 0;
    return static_cast<int>(total + count);
}

int TRV_STORED_OBJECT::WriteDirEntry(const TRV_DIRECTORY_RECORD &record)
{
    if (error || !(flags & TRV_OPEN_READ_WRITE)) return -1;
    TRV_OPEN_INODE *entry = OpenInodeEntry();
    if (!entry) return -1;
    std::uint8_t bytes[TRV_DIRECTORY_INDEX::LONGEST_RECORD];
    std::uint32_t size = 0;
    // An inode equal to the marker must take the long form too, or a reader would take it for the
    // marker.
    if (record.inode < TRV_LONG_INODE_MARKER)
    {
        PutU16(bytes, static_cast<std::uint16_t>(record.inode));
        size = 2;
    }
    else
    {
        PutU16(bytes, TRV_LONG_INODE_MARKER);
        PutU32(bytes + 2, record.inode);
        size = 6;
    }
    PutU16(bytes + size, record.objectId);
    PutU16(bytes + size + 2, record.wordA);
    PutU16(bytes + size + 4, record.wordB);
    size += 6;
    // A longer name is cut to the limit without an error.
    const std::size_t nameLength = BoundedLength(record.name, TRV_MAX_NAME_LENGTH);
    size += PutStoredText(bytes + size, record.name, nameLength);
    // A record appended at the end is one the directory's index takes in.
    const std::uint32_t inode = entry->inode;
    // Decided before the transfer, while position still tells whether the record goes at the end.
    const bool followed = position == entry->record.size && storage->FollowAppend(inode, position);
    const int written = TransferBytes(bytes, size, 1);
    // Every append FollowAppend accepted is ended here, with size 0 when the record was not
    // written whole.
    if (followed)
        storage->EndAppend(inode, record, std::u16string_view(record.name, nameLength),
                           written == static_cast<int>(size) ? size : 0);
    return written;
}

int TRV_STORED_OBJECT_VIEW::FindEntry(const TRV_ICHAR *entryName)
{
    return entryName ? FindName(entryName) : 0;
}

// Gives 1 with the position at the record, or 0. Without a usable index it reads the records from
// the start.
int TRV_STORED_OBJECT_VIEW::FindName(std::u16string_view wanted)
{
    found = nullptr;
    if (!error && storage)
        if (const TRV_DIRECTORY_INDEX *index = storage->DirectoryIndex(*this); index && index->Usable())
        {
            // Where reading the records one by one would stop: at the record, or at the end.
            const std::uint32_t key = index->Find(wanted);
            if (key == TRV_DIRECTORY_INDEX::NOT_FOUND)
            {
                position = index->End();
                return 0;
            }
            position = index->PositionOf(key);
            // The record read next is most likely this one: the index holds it already.
            found = index;
            foundKey = key;
            foundPosition = position;
            // The change count lets ReadDirEntry reject the remembered record once the directory
            // has changed.
            foundChanges = storage->directoryChanges;
            return 1;
        }
    TRV_DIRECTORY_RECORD record;
    position = 0;
    for (;;)
    {
        const std::uint32_t start = position;
        // The end and a failed read both give 0 here; error is what can tell them apart.
        if (ReadDirEntry(record) <= 0) return 0;
        if (wanted == record.name)
        {
            // Goes back over the record just read, so the next ReadDirEntry returns it.
            position = start;
            return 1;
        }
    }
}
