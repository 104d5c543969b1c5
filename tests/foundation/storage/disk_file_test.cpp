/*
 * Checks a file object against real files in a scratch directory, from the host flags its modes
 * turn into through to deletion. Most tests plant known bytes, open them, make typed or text
 * transfers and compare three things: the returned byte count, the position, and the bytes on
 * disk. Reads and writes share one position per object, so a test that writes and then reads must
 * move back first. A return of -1 means a failed call, while a transfer that meets the end returns
 * the smaller count it got.
 */
#include "foundation/storage/disk_file.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace
{

namespace fs = std::filesystem;

class DiskFile : public SCRATCH_DIRECTORY_TEST
{
protected:
    // A file holding exactly these bytes, opened with mode.
    std::unique_ptr<TRV_DISK_FILE> Open(const std::string &bytes, int mode = TRV_DISK_READ)
    {
        // Planting comes before opening, so the read modes find the file. With TRV_DISK_WRITE the
        // opening empties it again, whatever bytes were passed.
        Plant("file", bytes);
        return std::make_unique<TRV_DISK_FILE>(Path16("file").c_str(), mode);
    }
};

// [SECTION] Opening

TEST(DiskFileModes, BecomeOpenFlagsAndPermission)
{
    struct CASE
    {
        int mode, openFlags, permission;
    };
    const int readable = TRV_S_IREAD, writable = TRV_S_IREAD | TRV_S_IWRITE;
    // The rows pin which bit wins when several are set. 0x103 still opens read-only, yet its 2 bit
    // makes the permission writable. 0x10C has both 4 and 8 and truncates, where 8 without 4
    // (0x10A) keeps the content. 0x301 has both 0x100 and 0x200 and comes out binary.
    const CASE cases[] = {
        {0x101, TRV_O_BINARY | TRV_O_RDONLY, readable},
        {0x106, TRV_O_BINARY | TRV_O_RDWR | TRV_O_CREAT | TRV_O_TRUNC, writable},
        {0x10A, TRV_O_BINARY | TRV_O_RDWR | TRV_O_CREAT, writable},
        {0x10C, TRV_O_BINARY | TRV_O_RDONLY | TRV_O_CREAT | TRV_O_TRUNC, readable},
        {0x103, TRV_O_BINARY | TRV_O_RDONLY, writable},
        {0x301, TRV_O_BINARY | TRV_O_RDONLY, readable},
        {0x201, TRV_O_TEXT | TRV_O_RDONLY, readable},
    };
    for (const auto &c : cases)
    {
        // Under a name that cannot exist, so nothing is created.
        const TRV_DISK_FILE file(u"/nonexistent-directory/x", c.mode);
        EXPECT_EQ(file.OpenFlags(), c.openFlags) << std::hex << c.mode;
        EXPECT_EQ(file.Permission(), c.permission) << std::hex << c.mode;
    }
}

TEST_F(DiskFile, AMissingFileStaysClosedAndEveryTransferFails)
{
    TRV_DISK_FILE file(Path16("missing").c_str(), TRV_DISK_READ);
    EXPECT_EQ(file.Handle(), -1);
    std::int16_t value = 0;
    EXPECT_EQ(file.ReadInt16(value), -1);
    EXPECT_EQ(file.WriteUInt32(1), -1);
    TRV_ICHAR text[4];
    EXPECT_EQ(file.ReadText(text, 2, 4), -1);
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.MoveTo(0, 0), -1);
    EXPECT_EQ(file.LastError(), 0) << "the error word is the users' own";
    // 3 says that nothing was opened, not why: an already open file gives the same number. The
    // reason is in errno, which has to be read before another call can change it.
    EXPECT_EQ(file.OpenFile(), 3);
    EXPECT_EQ(errno, TRV_ENOENT);
}

TEST_F(DiskFile, OpenAndCloseFollowTheirMode)
{
    auto file = Open("old content", 0x10A);
    EXPECT_GE(file->Handle(), 0);
    EXPECT_EQ(file->OpenFile(), 3) << "already open";
    EXPECT_EQ(file->CloseFile(), 0);
    EXPECT_EQ(file->Handle(), -1);
    EXPECT_EQ(file->OpenFile(), 0);
    EXPECT_EQ(file->Size(), 11) << "created when missing only: the content stays";
    file.reset();

    // Truncation happens in the constructor: the size is 0 before anything is written.
    TRV_DISK_FILE emptied(Path16("file").c_str(), TRV_DISK_WRITE);
    EXPECT_EQ(emptied.Size(), 0);
    TRV_DISK_FILE created(Path16("new").c_str(), TRV_DISK_WRITE);
    EXPECT_TRUE(fs::exists(Path("new")));

    fs::create_directory(Path("sub"));
    // A plain POSIX open accepts a directory for reading, so the closed handle depends on the
    // directory being refused explicitly.
    TRV_DISK_FILE directory(Path16("sub").c_str(), TRV_DISK_READ);
    EXPECT_EQ(directory.Handle(), -1);
}

// [SECTION] Typed reads and writes

TEST_F(DiskFile, NumbersAreLittleEndianBothWays)
{
    {
        // The inner scope ends the writing object before the bytes are compared and the file is
        // opened again for reading.
        TRV_DISK_FILE file(Path16("file").c_str(), TRV_DISK_WRITE);
        EXPECT_EQ(file.WriteInt8(-2), 1);
        EXPECT_EQ(file.WriteUInt8(0xAB), 1);
        EXPECT_EQ(file.WriteInt16(-2), 2);
        EXPECT_EQ(file.WriteUInt16(0x1234), 2);
        EXPECT_EQ(file.WriteInt32(-2), 4);
        EXPECT_EQ(file.WriteUInt32(0x12345678), 4);
    }
    // Low byte first: 0x1234 is stored as 34 12, and -2 as FE, FE FF or FE FF FF FF by width. The
    // 14 bytes are 1 + 1 + 2 + 2 + 4 + 4.
    EXPECT_EQ(Content("file"), std::string("\xFE\xAB\xFE\xFF\x34\x12\xFE\xFF\xFF\xFF\x78\x56\x34\x12", 14));

    TRV_DISK_FILE file(Path16("file").c_str(), TRV_DISK_READ);
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    EXPECT_EQ(file.ReadInt8(i8), 1);
    EXPECT_EQ(file.ReadUInt8(u8), 1);
    EXPECT_EQ(file.ReadInt16(i16), 2);
    EXPECT_EQ(file.ReadUInt16(u16), 2);
    EXPECT_EQ(file.ReadInt32(i32), 4);
    EXPECT_EQ(file.ReadUInt32(u32), 4);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(file.ReadUInt8(u8), 0) << "at the end";
}

TEST_F(DiskFile, AReadCutShortByTheEndReplacesTheLowBytesItGot)
{
    auto file = Open("\x7F");
    std::uint32_t value = 0xAABBCCDD;
    // The single byte 7F lands on the lowest byte, DD, and the other three keep their old content.
    // A caller must therefore compare the returned count with the width before using the value.
    EXPECT_EQ(file->ReadUInt32(value), 1);
    EXPECT_EQ(value, 0xAABBCC7Fu);
}

TEST_F(DiskFile, BytesMoveInSizeTimesCount)
{
    auto file = Open("", TRV_DISK_WRITE);
    const std::uint16_t words[3] = {1, 2, 3};
    EXPECT_EQ(file->WriteBytes(words, 2, 3), 6);
    EXPECT_EQ(file->WriteNarrowText("abc"), 3) << "no length and no terminator";
    EXPECT_EQ(file->WriteNarrowText(nullptr), 0);
    ASSERT_EQ(file->MoveTo(0, 0), 0);
    std::uint16_t back[3] = {};
    EXPECT_EQ(file->ReadBytes(back, 2, 3), 6);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(file->ReadBytes(back, -1, 3), -1);
    // The explicit length keeps the zero bytes in the expected string. The file is still open
    // here, so the writes must reach the host without waiting for a close.
    EXPECT_EQ(Content("file"), std::string("\1\0\2\0\3\0abc", 9));
}

// [SECTION] Texts

TEST_F(DiskFile, ReadTextConvertsAtMostCountAndReportsTheBytesRead)
{
    auto file = Open("ab\r\nc");
    TRV_ICHAR buffer[8];
    // A count of 4 asks for 8 bytes and the file has 5. Four are converted, and the "c" is
    // consumed without appearing in the text.
    EXPECT_EQ(file->ReadText(buffer, 4, 8), 5);
    EXPECT_EQ(std::u16string(buffer), u"ab\r\n");
    EXPECT_EQ(file->Position(), 5) << "the caller places the position itself";
}

TEST_F(DiskFile, ReadTextStopsAtAZeroByteAndTakesItsCountFromTheFile)
{
    // The stored count 3 makes the first read take 6 bytes, "xyz" and three zeros, which leaves
    // the position exactly at 0x80. The two count bytes are not part of the returned 6.
    auto file = Open(std::string("\x03\x00xyz\x00\x00\x00", 8) + "\x80\x01");
    TRV_ICHAR buffer[8];
    EXPECT_EQ(file->ReadText(buffer, -1, 8), 6);
    EXPECT_EQ(std::u16string(buffer), u"xyz");
    EXPECT_EQ(file->ReadText(buffer, 2, 8), 2);
    EXPECT_EQ(std::u16string(buffer), u"\u00C7\u263A") << "code page 850 bytes 0x80 and 0x01";
}

// Counts from a file cannot be trusted: whatever they say, the caller's buffer holds.
TEST_F(DiskFile, CountsFromTheFileNeverWritePastTheCapacity)
{
    struct CASE
    {
        const char *label;
        std::string bytes;
        int count;
        int wideRead, narrowRead; // 2 x count bytes for 16-bit text, count for 8-bit
    };
    const std::string text(300, 'q');
    // E8 03 is 1000, but only 300 bytes follow, so both widths stop at 300. A count of 9 fits in
    // the file yet not in the buffer of 8.
    const CASE cases[] = {
        {"a count of 1000 stored", std::string("\xE8\x03", 2) + text, -1, 300, 300},
        {"a count of 9 stored", std::string("\x09\x00", 2) + text, -1, 18, 9},
        {"a count asked for beyond the buffer", text, 100, 200, 100},
    };
    for (const auto &c : cases)
    {
        auto file = Open(c.bytes);
        // The guard lies directly behind the text, so a write even one unit past the capacity
        // changes it.
        struct
        {
            TRV_ICHAR text[8];
            TRV_ICHAR guard[4];
        } wide;
        std::fill(std::begin(wide.guard), std::end(wide.guard), u'#');
        EXPECT_EQ(file->ReadText(wide.text, c.count, 8), c.wideRead) << c.label;
        // The capacity of 8 includes the terminator, which leaves room for seven characters.
        EXPECT_EQ(std::u16string(wide.text), u"qqqqqqq") << c.label;
        EXPECT_EQ(std::u16string(wide.guard, 4), u"####") << c.label;

        file = Open(c.bytes);
        struct
        {
            char text[8];
            char guard[4];
        } narrow;
        std::memset(narrow.guard, '#', 4);
        EXPECT_EQ(file->ReadNarrowText(narrow.text, c.count, 8), c.narrowRead) << c.label;
        EXPECT_STREQ(narrow.text, "qqqqqqq") << c.label;
        EXPECT_EQ(std::string(narrow.guard, 4), "####") << c.label;
        // With the stored count of 9 this is 2 + 9 = 11: the position passes the whole text
        // although seven characters were kept.
        EXPECT_EQ(file->Position(), (c.count < 0 ? 2 : 0) + c.narrowRead)
            << c.label << ": the text is passed over";
    }
}

TEST_F(DiskFile, NewTextsAreSizedByTheirStoredCount)
{
    // The literal is split before "abc" and "de" because their letters are hex digits and would
    // extend the escape. The counts stand at offsets 0, 2 and 7.
    auto file = Open(std::string("\x00\x00\x03\x00" "abc" "\x02\x00" "de", 11));
    TRV_ICHAR *text = nullptr;
    EXPECT_EQ(file->ReadNewText(text), 0);
    ASSERT_NE(text, nullptr) << "a count of 0 gives a new, empty text";
    EXPECT_EQ(text[0], 0);
    // The new text belongs to the caller, who frees it with delete[] before the pointer is reused.
    delete[] text;
    // ReadNewText reads 2 x count bytes, so the narrow text that follows goes with it:
    // the position is the caller's to place.
    EXPECT_EQ(file->ReadNewText(text), 6);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"abc");
    delete[] text;
    ASSERT_EQ(file->MoveTo(7, 0), 0);
    char *narrow = nullptr;
    EXPECT_EQ(file->ReadNewNarrowText(narrow), 2);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "de");
    delete[] narrow;
    EXPECT_EQ(file->ReadNewNarrowText(narrow), -1) << "no count left";
    // The pointer still held the freed address before the call, so null here shows that a failing
    // read overwrites it.
    EXPECT_EQ(narrow, nullptr);
    EXPECT_EQ(file->ReadNewText(text), -1);
    EXPECT_EQ(text, nullptr);
}

TEST_F(DiskFile, WriteTextGoesThroughTheCodePage)
{
    auto file = Open("", TRV_DISK_WRITE);
    // U+4E00 is not in code page 850: the map's replacement, 127, is written for it.
    EXPECT_EQ(file->WriteText(u"a\u00C7\u263A\u4E00"), 4);
    EXPECT_EQ(file->WriteText(u""), 0);
    EXPECT_EQ(Content("file"), "a\x80\x01\x7F");
}

// [SECTION] Position and name

TEST_F(DiskFile, PositionsMoveFromEachOrigin)
{
    auto file = Open("0123456789");
    ASSERT_EQ(file->MoveTo(3, 0), 0);
    EXPECT_EQ(file->Size(), 10);
    EXPECT_EQ(file->Position(), 3) << "Size keeps the position";
    // Origin 1 counts from the current position, 3 + 2 = 5, and origin 2 from the end, 10 - 1 = 9.
    // The result is 0 for success, not the new position.
    EXPECT_EQ(file->MoveTo(2, 1), 0);
    EXPECT_EQ(file->Position(), 5);
    EXPECT_EQ(file->MoveTo(-1, 2), 0);
    EXPECT_EQ(file->Position(), 9);
    // 9 - 20 would lie before the start, so the move is refused and the position stays.
    EXPECT_EQ(file->MoveTo(-20, 1), -1);
    EXPECT_EQ(file->Position(), 9);
}

TEST_F(DiskFile, RenameTakesTheNewNameOnlyWhenTheHostDid)
{
    auto file = Open("data", 0x10A);
    const std::u16string renamed = Path16("renamed");
    ASSERT_EQ(file->RenameFile(renamed.c_str()), 0);
    EXPECT_EQ(std::u16string(file->Name()), renamed);
    EXPECT_EQ(Content("renamed"), "data");
    EXPECT_EQ(file->Size(), 4) << "the open handle follows the file";

    const std::u16string nowhere = Path16("missing/renamed");
    // Cleared so that the value checked below must come from the failed rename.
    errno = 0;
    EXPECT_EQ(file->RenameFile(nowhere.c_str()), -1);
    EXPECT_EQ(errno, TRV_ENOENT);
    EXPECT_EQ(std::u16string(file->Name()), renamed) << "the old name is kept";
    EXPECT_TRUE(fs::exists(Path("renamed")));
}

TEST_F(DiskFile, DeleteReportsWhetherTheFileWentAway)
{
    auto file = Open("data");
    file->SetLastError(7);
    const int handle = file->Handle();
    EXPECT_EQ(file->DeleteFile(), 0);
    EXPECT_FALSE(fs::exists(Path("file")));
    // Deleting removes the name but does not close the file; the handle and the user's error word
    // stay as they were.
    EXPECT_EQ(file->Handle(), handle);
    EXPECT_EQ(file->LastError(), 7);
    EXPECT_EQ(file->DeleteFile(), -1) << "nothing left to delete";
}

} // namespace
