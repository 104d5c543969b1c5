// Stored objects: typed records byte for byte, stored strings, blocks of large objects,
// opening flags, sharing one inode, times and statistics.
#include "foundation/storage/stored_object.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Opening with these flags empties an object that already exists, as the test of the opening flags
// shows; OPEN_OR_CREATE below keeps its content and its stored id.
const std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;
const std::uint16_t OPEN_OR_CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE;

class StoredObject : public STORAGE_TEST
{
protected:
    // Going through unsigned bytes lets values above 127 compare as written: 0xFE stays 254, where
    // a signed char would give -2.
    std::vector<std::uint8_t> Bytes(const std::u16string &path)
    {
        const std::string content = ReadObject(storage, path);
        return std::vector<std::uint8_t>(content.begin(), content.end());
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own storage in
    // memory and names such as "x" can be used again.
    OPEN_STORAGE storage{u"objects", TRV_OPEN_MEMORY};
};

TEST_F(StoredObject, TypedRecordIsLittleEndianAndReadsBackInOrder)
{
    {
        TRV_STORED_OBJECT object(&storage, u"record", 0, CREATE);
        EXPECT_EQ(object.WriteInt16(-2), 2);
        // Six bytes: a length word of two, then two for each of the two characters. The word is
        // 0x8002, the count 2 with the top bit set for 16-bit characters.
        EXPECT_EQ(object.WriteText(u"ab"), 6);
        EXPECT_EQ(object.WriteUInt32(7), 4);
        EXPECT_EQ(object.WriteUInt16(0xBEEF), 2);
        EXPECT_EQ(object.WriteInt32(-100000), 4);
        EXPECT_EQ(object.WriteInt8(-1), 1);
        EXPECT_EQ(object.WriteUInt8(200), 1);
        EXPECT_EQ(object.WriteBytes("xyz", 1, 3), 3);
    }
    // Low byte first throughout: -100000 is 0xFFFE7960 and is stored as 60 79 FE FF. The 0xFF
    // after it is the Int8 -1. The fields follow each other without padding, 2 + 6 + 4 + 2 + 4 + 1
    // + 1 + 3 = 23 bytes.
    const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 0x02, 0x80, 'a',  0,    'b',  0,
                                                7,    0,    0,    0,    0xEF, 0xBE, 0x60, 0x79,
                                                0xFE, 0xFF, 0xFF, 200,  'x',  'y',  'z'};
    EXPECT_EQ(Bytes(u"record"), expected);

    TRV_STORED_OBJECT_VIEW object(&storage, u"record");
    std::int16_t i16 = 0;
    TRV_ICHAR text[8];
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    char bytes[3];
    EXPECT_EQ(object.ReadInt16(i16), 2);
    // The limit counts characters without the terminator, so a buffer of 8 is passed as 7.
    EXPECT_GT(object.ReadText(text, 7), 0);
    EXPECT_EQ(object.ReadUInt32(u32), 4);
    EXPECT_EQ(object.ReadUInt16(u16), 2);
    EXPECT_EQ(object.ReadInt32(i32), 4);
    EXPECT_EQ(object.ReadInt8(i8), 1);
    EXPECT_EQ(object.ReadUInt8(u8), 1);
    EXPECT_EQ(object.ReadBytes(bytes, 1, 3), 3);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(std::u16string(text), u"ab");
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -100000);
    EXPECT_EQ(i8, -1);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(std::string(bytes, 3), "xyz");
    // The sum of all field sizes: reading took exactly the bytes that writing produced.
    EXPECT_EQ(object.position, 23u);
}

TEST_F(StoredObject, ReadsAtTheEndMoveWhatIsLeft)
{
    {
        TRV_STORED_OBJECT object(&storage, u"short", 0, CREATE);
        ASSERT_EQ(object.WriteUInt8(0x12), 1);
    }
    TRV_STORED_OBJECT_VIEW object(&storage, u"short");
    // Four different bytes show which of them a short read replaces: only the lowest, DD, becomes
    // 12, and the upper three stay.
    std::uint32_t value = 0xAABBCCDD;
    EXPECT_EQ(object.ReadUInt32(value), 1) << "one byte was left";
    EXPECT_EQ(value, 0xAABBCC12u);
    value = 5;
    EXPECT_EQ(object.ReadUInt32(value), 0);
    EXPECT_EQ(value, 5u) << "a read that moves nothing leaves the variable";
    // The buffer starts non-empty because a text read at the end differs from a number read there:
    // it returns 0 too, but stores an empty string instead of leaving the variable alone.
    TRV_ICHAR text[4] = {u'z', 0};
    EXPECT_EQ(object.ReadText(text, 3), 0);
    EXPECT_EQ(text[0], 0);
}

TEST_F(StoredObject, StoredStringsOfEveryForm)
{
    {
        TRV_STORED_OBJECT object(&storage, u"texts", 0, CREATE);
        // Null and the empty text are stored alike, as the bare length word 0x8000, so reading
        // cannot tell them apart.
        EXPECT_EQ(object.WriteText(nullptr), 2);
        EXPECT_EQ(object.WriteText(u""), 2);
        EXPECT_EQ(object.WriteText(u"hello"), 12);
        // The top bit of the length word is clear here (0x0003), which means one byte for each
        // character. Reading widens them, so 0xE9 comes back as U+00E9.
        const std::uint8_t narrow[] = {0x03, 0x00, 'a', 0xE9, 'c'}; // 8-bit form, only read
        EXPECT_EQ(object.WriteBytes(narrow, 1, 5), 5);
    }
    const std::vector<std::uint8_t> bytes = Bytes(u"texts");
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x00, 0x80, 0x00, 0x80}));

    TRV_STORED_OBJECT_VIEW object(&storage, u"texts");
    // A pointer that is neither null nor usable proves that ReadNewText itself stores the null.
    TRV_ICHAR *text = reinterpret_cast<TRV_ICHAR *>(1);
    EXPECT_GE(object.ReadNewText(text), 0);
    EXPECT_EQ(text, nullptr) << "an empty text reads as none";
    TRV_ICHAR buffer[8] = {u'z', 0};
    EXPECT_GE(object.ReadText(buffer, 7), 0);
    EXPECT_EQ(buffer[0], 0);
    // Two empty texts of 2 bytes each were read, so "hello" begins at 4. The refusal puts the
    // position back there and leaves the object usable, which is why the same text can be read
    // again below with ReadNewText.
    EXPECT_EQ(object.ReadText(buffer, 3), -1) << "five characters do not fit in three";
    EXPECT_EQ(object.position, 4u) << "back before the text";
    ASSERT_GT(object.ReadNewText(text), 0);
    EXPECT_EQ(std::u16string(text), u"hello");
    // ReadNewText hands over an array made for the caller, who must release it with delete[].
    delete[] text;
    // Three characters fit a limit of exactly three, the terminator taking the fourth place.
    EXPECT_GT(object.ReadText(buffer, 3), 0);
    EXPECT_EQ(std::u16string(buffer), u"a\u00E9c");
}

TEST_F(StoredObject, TextsLongerThanTheFormatAreRefused)
{
    TRV_STORED_OBJECT object(&storage, u"long", 0, CREATE);
    // The length word has 15 bits for the count, since the top bit tells the form: 0x7FFF = 32767
    // is the longest text.
    const std::u16string longest(32767, u'x');
    EXPECT_EQ(object.WriteText(longest.c_str()), 2 + 2 * 32767);
    const std::u16string tooLong(32768, u'x');
    EXPECT_EQ(object.WriteText(tooLong.c_str()), -1);
    EXPECT_EQ(object.error, TRV_EINVAL);
    // An error stays set and blocks later calls, so it has to be cleared before the object can be
    // read again.
    object.error = 0;
    object.position = 0;
    TRV_ICHAR *text = nullptr;
    ASSERT_GT(object.ReadNewText(text), 0);
    EXPECT_EQ(std::u16string(text), longest);
    delete[] text;
    EXPECT_EQ(object.ObjectStats()->size, 2u + 2 * 32767) << "nothing of the refused text was written";
}

TEST_F(StoredObject, BytesCrossingBlocksAndIndexBlocksReadBack)
{
    // With blocks of 256 bytes, 21 direct blocks end at 21 * 256 = 5376, and the single index
    // block adds 128 blocks up to 149 * 256 = 38144. The last case starts one byte before 38144 +
    // 128 * 256 = 70912, where the double block moves on to its second index block.
    struct CASE
    {
        std::uint32_t at;
        std::uint32_t count;
    };
    // Around the last direct block, into the single block, into the double block.
    const CASE cases[] = {
        {0, 300}, {250, 20}, {5376 - 10, 20}, {38144 - 300, 700}, {38144 + 128 * 256 - 1, 2}};
    TRV_STORED_OBJECT object(&storage, u"large", 0, CREATE);
    // 72768 bytes, enough to reach past 70912 and so into the second index block under the double
    // one.
    std::string content(40000 + 128 * 256, '\0');
    // i * 7 alone repeats every 256 bytes, so all blocks would look the same; adding i / 256 makes
    // neighbouring blocks differ, and a block read from the wrong place shows up.
    for (std::size_t i = 0; i < content.size(); i++)
        content[i] = static_cast<char>(i * 7 + i / 256);
    ASSERT_EQ(object.WriteBytes(content.data(), 1, static_cast<int>(content.size())),
              static_cast<int>(content.size()));
    for (const CASE &c : cases)
    {
        // Seeking is done by setting the position directly; the next read starts there.
        object.position = c.at;
        std::string piece(c.count, '\0');
        EXPECT_EQ(object.ReadBytes(piece.data(), 1, static_cast<int>(c.count)), static_cast<int>(c.count))
            << c.at;
        EXPECT_EQ(piece, content.substr(c.at, c.count)) << c.at;
    }
    EXPECT_NE(object.MapBlock(0), object.MapBlock(1));
    // Block indexes start at 0 and 21 + 128 + 128 * 128 = 16533 blocks can be mapped, so 16532 is
    // the last valid index. A result of 0 stands for no block.
    EXPECT_EQ(object.MapBlock(16533), 0) << "beyond the largest object";
    EXPECT_EQ(object.error, TRV_EINVAL);
}

TEST_F(StoredObject, ThreeHundredBytesTakeTwoBlocks)
{
    TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
    const std::string bytes(300, 'q');
    ASSERT_EQ(object.WriteBytes(bytes.data(), 1, 300), 300);
    EXPECT_EQ(object.ObjectStats()->size, 300u);
    TRV_OPEN_INODE *entry = object.OpenInodeEntry();
    // 300 = 256 + 44, so the second block is used only in part. A zero in the inode record marks a
    // place with no block.
    EXPECT_NE(entry->record.direct[0], 0);
    EXPECT_NE(entry->record.direct[1], 0);
    EXPECT_EQ(entry->record.direct[2], 0);
}

TEST_F(StoredObject, WritesPastTheLargestObjectAreRefused)
{
    TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
    // The first write fills the last two bytes and ends exactly on the limit; the second would
    // start there and is refused as a whole.
    object.position = TRV_OBJECT_SIZE_LIMIT - 2;
    EXPECT_EQ(object.WriteUInt16(1), 2);
    EXPECT_EQ(object.WriteUInt16(1), -1);
    EXPECT_EQ(object.error, TRV_EINVAL);
    object.error = 0;
    object.position = 0;
    // Starting from 9 shows that the zero really came from the read. The size now spans the gap
    // before the far write, so position 0 lies inside the object and two full bytes are read.
    std::uint16_t value = 9;
    EXPECT_EQ(object.ReadUInt16(value), 2);
    EXPECT_EQ(value, 0) << "a block never written reads as zeros";
}

TEST_F(StoredObject, OpenFlagsDecideBetweenKeepingAndReplacing)
{
    ASSERT_TRUE(WriteObject(storage, u"x", "old content"));
    std::uint32_t inode = 0;
    {
        // The id 5 passed here is ignored because the object exists. The scope closes it before
        // the next step, as an object still open cannot be replaced.
        TRV_STORED_OBJECT keep(&storage, u"x", 5, OPEN_OR_CREATE);
        ASSERT_EQ(keep.error, 0);
        EXPECT_EQ(keep.ObjectStats()->size, 11u);
        EXPECT_EQ(keep.objectId, 0) << "the stored id";
        inode = keep.ObjectStats()->inode;
    }
    {
        TRV_STORED_OBJECT replace(&storage, u"x", 5, CREATE);
        ASSERT_EQ(replace.error, 0);
        EXPECT_EQ(replace.ObjectStats()->size, 0u);
        EXPECT_EQ(replace.objectId, 5);
        EXPECT_EQ(replace.ObjectStats()->inode, inode) << "the freed inode is the next one taken";
        EXPECT_EQ(replace.ObjectStats()->count, 1);
    }
    EXPECT_EQ(Names(storage), (std::vector<std::u16string>{u".", u"..", u"x"})) << "one record";
    // Without a creating flag a missing name is an error and nothing is made, so the open below is
    // the one that creates "y".
    TRV_STORED_OBJECT missing(&storage, u"y", 0, TRV_OPEN_READ_WRITE);
    EXPECT_EQ(missing.error, TRV_ENOENT);
    TRV_STORED_OBJECT made(&storage, u"y", 0, OPEN_OR_CREATE);
    EXPECT_EQ(made.error, 0);
    EXPECT_EQ(made.flags & TRV_OPEN_READ_WRITE, TRV_OPEN_READ_WRITE);
    TRV_STORED_OBJECT noPath(&storage, nullptr, 0, CREATE);
    EXPECT_EQ(noPath.error, TRV_EINVAL);
}

TEST_F(StoredObject, ReplacingRefusesOpenObjectsAndDirectories)
{
    ASSERT_EQ(storage.MakeDirectory(u"D"), 0);
    // A directory is refused with the same error as an object that is open elsewhere.
    TRV_STORED_OBJECT directory(&storage, u"D", 0, CREATE);
    EXPECT_EQ(directory.error, TRV_EACCES);
    ASSERT_TRUE(WriteObject(storage, u"x", "content"));
    TRV_STORED_OBJECT_VIEW open(&storage, u"x");
    TRV_STORED_OBJECT replace(&storage, u"x", 0, CREATE);
    EXPECT_EQ(replace.error, TRV_EACCES);
    // The refusal is recorded in the object that asked for it, not in the storage, so other work
    // on the storage can go on.
    EXPECT_EQ(storage.error, 0);
    EXPECT_EQ(ReadObject(storage, u"x"), "content");
}

TEST_F(StoredObject, ObjectsOnOneInodeShareSizeAndBlocks)
{
    TRV_STORED_OBJECT writer(&storage, u"shared", 0, CREATE);
    TRV_STORED_OBJECT_VIEW reader(&storage, u"shared");
    ASSERT_EQ(reader.error, 0);
    // Both refer to one entry for the open inode, so the reader, opened while the object was
    // empty, sees the new size at once. Positions are separate: the writer stands at 4 while the
    // reader still starts at 0.
    EXPECT_EQ(reader.openIndex, writer.openIndex);
    ASSERT_EQ(writer.WriteUInt32(0x01020304), 4);
    std::uint32_t value = 0;
    EXPECT_EQ(reader.ReadUInt32(value), 4);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(reader.ObjectStats()->size, 4u);
}

// A record read field by field after its block was read: each field read gives what the
// bytes are at that moment, whatever changed them since, in a storage in memory and in
// one on disk.
TEST_F(StoredObject, FieldReadsSeeEveryChangeMadeSinceTheirBlockWasRead)
{
    struct CHANGE
    {
        const char *what;
        std::function<void(OPEN_STORAGE &, std::uint16_t block)> change; // the bytes 2 and 3 become AB CD
    };
    const CHANGE changes[] = {
        {"a write through another object on the inode",
         [](OPEN_STORAGE &on, std::uint16_t) {
             // CREATE would be refused here, since the test holds the same object open;
             // OPEN_OR_CREATE joins it and keeps the content.
             TRV_STORED_OBJECT writer(&on, u"record", 0, OPEN_OR_CREATE);
             writer.position = 2;
             // Low byte first, 0xCDAB becomes the bytes AB CD, the same two that the other changes
             // plant.
             ASSERT_EQ(writer.WriteUInt16(0xCDAB), 2);
         }},
        {"a block of the cache changed",
         [](OPEN_STORAGE &on, std::uint16_t block) {
             std::uint8_t *bytes = on.LockBlock(block);
             ASSERT_NE(bytes, nullptr);
             bytes[2] = 0xAB;
             bytes[3] = 0xCD;
             on.ReleaseBlock(bytes, true);
         }},
        {"a raw write",
         [](OPEN_STORAGE &on, std::uint16_t block) {
             const std::uint8_t bytes[] = {0xAB, 0xCD};
             // Blocks lie in the storage in order of their number, so byte 2 of the block is at
             // block * TRV_BLOCK_SIZE + 2.
             ASSERT_EQ(on.WriteRaw(block * TRV_BLOCK_SIZE + 2, bytes, 2), 0);
         }},
    };
    const std::uint16_t storages[] = {TRV_OPEN_MEMORY, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE};
    for (const std::uint16_t flags : storages)
        for (const CHANGE &c : changes)
        {
            SCOPED_TRACE(std::string(c.what) + (flags & TRV_OPEN_MEMORY ? " in memory" : " on disk"));
            OPEN_STORAGE on(u"fields.dat", flags);
            ASSERT_EQ(on.error, 0);
            std::uint16_t block = 0;
            {
                TRV_STORED_OBJECT writer(&on, u"record", 0, CREATE);
                // The record is 11 11 22 22 33 33, so bytes 2 and 3 are exactly the second field,
                // and a change that strays would spoil the third.
                for (std::uint16_t value : {0x1111, 0x2222, 0x3333})
                    ASSERT_EQ(writer.WriteUInt16(value), 2);
                block = writer.MapBlock(0);
                ASSERT_NE(block, 0);
                TRV_STORED_OBJECT_VIEW reader(&on, u"record");
                std::uint16_t first = 0, second = 0, third = 0;
                // Reading the first field brings the block in before the change. A reader that
                // went on from its own copy would then return 0x2222 for the second field.
                ASSERT_EQ(reader.ReadUInt16(first), 2);
                EXPECT_EQ(first, 0x1111);
                c.change(on, block);
                EXPECT_EQ(reader.ReadUInt16(second), 2);
                EXPECT_EQ(second, 0xCDAB);
                EXPECT_EQ(reader.ReadUInt16(third), 2);
                EXPECT_EQ(third, 0x3333);
                EXPECT_EQ(reader.ReadUInt16(third), 0) << "the record ends there";
            }
        }
}

// An object whose last block the file holds only in part (a damaged file): the fields the
// file holds read, the one that runs past the file's end fails, as each alone would.
TEST_F(StoredObject, FieldsOfABlockCutShortReadAsFarAsTheFileGoes)
{
    std::string record;
    // Each value takes two bytes, low byte first, so the record has 200 bytes and fits in one
    // block.
    for (int value = 0; value < 100; value++)
        record += {static_cast<char>(value), '\0'};
    MakeFile("cut.dat", {{u"record", record}});
    std::uint16_t block = 0;
    {
        // Opened only to learn where the record lies; the scope closes the file before it is
        // rewritten.
        TRV_STORAGE_VIEW whole(u"cut.dat");
        TRV_STORED_OBJECT_VIEW reader(&whole, u"record");
        block = reader.MapBlock(0);
    }
    std::vector<std::uint8_t> image = FileBytes("cut.dat");
    // Cutting the end of the file damages only this record if its block comes last.
    ASSERT_EQ(image.size(), (block + 1u) * TRV_BLOCK_SIZE) << "the object's block is the file's last";
    // 101 bytes of the block remain: 50 whole fields in the first 100, and one byte of the field
    // after them.
    image.resize(block * TRV_BLOCK_SIZE + 101);
    PlantBytes("cut.dat", image);
    TRV_STORAGE_VIEW inMemory(image.data(), image.size());
    TRV_STORAGE_VIEW onDisk(u"cut.dat");
    for (TRV_STORAGE_VIEW *view : {&inMemory, &onDisk})
    {
        SCOPED_TRACE(view == &inMemory ? "in memory" : "on disk");
        ASSERT_EQ(view->error, 0);
        TRV_STORED_OBJECT_VIEW reader(view, u"record");
        ASSERT_EQ(reader.error, 0);
        std::uint16_t value = 0;
        for (std::uint16_t expected = 0; expected < 50; expected++)
        {
            ASSERT_EQ(reader.ReadUInt16(value), 2) << expected;
            EXPECT_EQ(value, expected);
        }
        // The inode still gives a size of 200, so the missing byte is a failure and not the end of
        // the object, where a short read would return 1.
        EXPECT_EQ(reader.ReadUInt16(value), -1) << "the file holds one byte of the field";
        EXPECT_EQ(view->error, TRV_EINVAL) << "the file's failure";
    }
}

TEST_F(StoredObject, ViewsNeverWrite)
{
    ASSERT_TRUE(WriteObject(storage, u"x", "abc"));
    TRV_STORED_OBJECT_VIEW view(&storage, u"x");
    // A refused write returns -1 without setting the error, so the view can still be used
    // afterwards.
    EXPECT_EQ(view.WriteBytes("z", 1, 1), -1);
    TRV_DIRECTORY_RECORD record;
    EXPECT_EQ(view.WriteDirEntry(record), -1);
    EXPECT_EQ(view.TransferBytes(const_cast<char *>("z"), 1, 1), -1);
    EXPECT_EQ(view.error, 0);
    EXPECT_EQ(ReadObject(storage, u"x"), "abc");
    // A view made without a storage has nothing to read: reads fail with TRV_ENOENT and there are
    // no statistics.
    TRV_STORED_OBJECT_VIEW detached;
    std::int16_t value = 0;
    EXPECT_EQ(detached.ReadInt16(value), -1);
    EXPECT_EQ(detached.error, TRV_ENOENT);
    EXPECT_EQ(detached.ObjectStats(), nullptr);
}

TEST_F(StoredObject, ErrorsStopEveryOperation)
{
    TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
    // Set by hand to show that the error alone stops the calls; the variable passed to the read
    // keeps its 3.
    object.error = TRV_EINVAL;
    std::int16_t value = 3;
    EXPECT_EQ(object.WriteInt16(1), -1);
    EXPECT_EQ(object.ReadInt16(value), -1);
    EXPECT_EQ(object.WriteText(u"a"), -1);
    TRV_ICHAR text[2];
    EXPECT_EQ(object.ReadText(text, 1), -1);
    EXPECT_EQ(value, 3);
    storage.error = TRV_EINVAL;
    TRV_STORED_OBJECT_VIEW later(&storage, u"x");
    EXPECT_EQ(later.error, TRV_EINVAL) << "a storage in error opens nothing";
}

TEST_F(StoredObject, DirectoryRecordsForLongInodesAndEightBitNames)
{
    TRV_STORED_OBJECT object(&storage, u"dir-bytes", 0, CREATE);
    TRV_DIRECTORY_RECORD record;
    // Too large for 16 bits, so the record starts with 0xFFFF as a marker and the inode follows in
    // four bytes, 70000 = 0x00011170. That makes 2 + 4 + 3 * 2 + 6 = 18 bytes.
    record.inode = 70000;
    record.objectId = 4000;
    record.wordA = 1;
    record.wordB = 2;
    // Six bytes are the two characters and their terminator.
    std::memcpy(record.name, u"nm", 6);
    EXPECT_EQ(object.WriteDirEntry(record), 18);
    // The largest inode that fits the short form, as 0xFFFF is taken by the marker. Without the
    // four extra bytes the record has 14.
    record.inode = 65534;
    EXPECT_EQ(object.WriteDirEntry(record), 14);
    // A short record with inode 9 and its name in the 8-bit form: four words, the length word
    // 0x0002 and two characters, 12 bytes.
    const std::uint8_t narrow[] = {9, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 'n', 'm'};
    EXPECT_EQ(object.WriteBytes(narrow, 1, sizeof narrow), 12);
    const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0xA0, 0x0F, 1,
                                                0,    2,    0,    0x02, 0x80, 'n',  0,    'm',  0};
    object.position = 0;
    std::vector<std::uint8_t> first(18);
    ASSERT_EQ(object.ReadBytes(first.data(), 1, 18), 18);
    EXPECT_EQ(first, expected);
    object.position = 0;
    TRV_DIRECTORY_RECORD back;
    EXPECT_EQ(object.ReadDirEntry(back), 18);
    EXPECT_EQ(back.inode, 70000u);
    EXPECT_EQ(back.objectId, 4000);
    EXPECT_EQ(back.wordA, 1);
    EXPECT_EQ(back.wordB, 2);
    EXPECT_EQ(object.ReadDirEntry(back), 14);
    EXPECT_EQ(back.inode, 65534u);
    EXPECT_EQ(object.ReadDirEntry(back), 12);
    EXPECT_EQ(std::u16string(back.name), u"nm");
    EXPECT_EQ(back.inode, 9u);
    EXPECT_EQ(object.ReadDirEntry(back), 0) << "the end";
    // The reads above left the position at the end, 18 + 14 + 12 = 44. The search still finds the
    // first of the three records with this name and leaves the position at its start.
    EXPECT_EQ(object.FindEntry(u"nm"), 1);
    EXPECT_EQ(object.position, 0u);
}

TEST_F(StoredObject, TimeOperationsStampTheStorageAndAreNotStampedAgain)
{
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
        EXPECT_EQ(object.ObjectStats()->createTime, NOW);
        clock.Set(NOW + 10);
        ASSERT_EQ(object.WriteInt16(1), 2);
        EXPECT_EQ(storage.modified, 1);
        // Setting a time also writes the storage's own state: the flag raised by the write above
        // drops to 0 and the header takes the clock's time, NOW + 10, not the 111 or 222 given for
        // the object.
        EXPECT_EQ(object.SetCreateTime(111), 0);
        EXPECT_EQ(object.SetModifyTime(222), 0);
        EXPECT_EQ(storage.modified, 0);
        EXPECT_EQ(storage.header.ModifyTime(), NOW + 10);
        // Moved on before the object closes, so that a stamp made on closing would show as NOW +
        // 20 instead of 222.
        clock.Set(NOW + 20);
    }
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, OPEN_OR_CREATE);
        EXPECT_EQ(object.ObjectStats()->createTime, 111u);
        EXPECT_EQ(object.ObjectStats()->modifyTime, 222u) << "not stamped when it closed";
        clock.Set(NOW + 30);
        // Takes the time from the clock, unlike SetModifyTime, and stamps the object and the
        // storage header alike.
        EXPECT_EQ(object.TouchModifyTime(), 0);
        EXPECT_EQ(object.ObjectStats()->modifyTime, NOW + 30);
        EXPECT_EQ(storage.header.ModifyTime(), NOW + 30);
    }
    TRV_STORED_OBJECT_VIEW view(&storage, u"x");
    const TRV_STORAGE_STATS *stats = view.ObjectStats();
    EXPECT_EQ(stats->modifyTime, NOW + 30);
    EXPECT_EQ(stats->count, 1);
    EXPECT_EQ(stats->size, 2u);
}

} // namespace
