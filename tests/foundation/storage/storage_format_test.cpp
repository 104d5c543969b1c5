/*
 * Checks the byte layout and index arithmetic of the storage format without opening a storage.
 * Headers, inode records and directory records are built in memory, run through the conversion,
 * encoding or parsing code, and compared with literal offsets and numbers, so a mistake that
 * writing and reading share still shows. The route tests take values on both sides of each
 * boundary where the lookup moves to another table. The tests share no state and can run in any
 * order.
 */
#include "foundation/storage/storage_format.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Starts from a valid new header, so that only the version can make the conversion fail. The
// signature's digit is patched along with the version byte; '0' + minor is a digit for minor
// versions 0 to 9 only.
TRV_STORAGE_HEADER HeaderOfVersion(std::uint8_t major, std::uint8_t minor)
{
    TRV_STORAGE_HEADER header;
    header.MakeNew(1234);
    header.bytes[TRV_HEADER_MAJOR] = major;
    header.bytes[TRV_HEADER_MINOR] = minor;
    header.bytes[TRV_HEADER_MINOR_DIGIT] = static_cast<std::uint8_t>('0' + minor);
    return header;
}

TEST(StorageHeader, NewHeaderHoldsTheTemplateAndBothTimes)
{
    TRV_STORAGE_HEADER header;
    header.MakeNew(0x01020304);
    EXPECT_EQ(std::memcmp(header.bytes, "Torv Data File Version 4.5\x1A", 27), 0);
    // The signature ends with byte 26; bytes 27 to 63 are unused and must stay zero.
    for (std::size_t i = 27; i < 64; i++)
        EXPECT_EQ(header.bytes[i], 0) << i;
    EXPECT_EQ(header.bytes[64], 4);
    EXPECT_EQ(header.bytes[65], 5);
    EXPECT_EQ(header.bytes[66], 0xAF);
    EXPECT_EQ(header.bytes[67], 0x05);
    EXPECT_EQ(GetU32(header.bytes + 68), 0x01020304u);
    EXPECT_EQ(GetU32(header.bytes + 72), 0x01020304u);
    for (std::size_t i = 76; i < 256; i++)
        EXPECT_EQ(header.bytes[i], 0) << i;
    EXPECT_EQ(header.FormatVersion(), 405);
}

TEST(StorageHeader, VersionsReadAsTheOnesTheyConvertTo)
{
    struct CASE
    {
        std::uint8_t major, minor;
        int result;
        std::int16_t version;
    };
    // The 3.x rows come out as 306 and the rows from 4.0 up as 405, even 5.1. Major version 2 is
    // refused, so the 0 in its version column is not compared.
    const CASE cases[] = {
        {3, 0, 0, 306}, {3, 2, 0, 306}, {3, 9, 0, 306}, {4, 0, 0, 405},
        {4, 5, 0, 405}, {4, 7, 0, 405}, {5, 1, 0, 405}, {2, 9, TRV_EINVAL, 0},
    };
    for (const CASE &c : cases)
    {
        TRV_STORAGE_HEADER header = HeaderOfVersion(c.major, c.minor);
        EXPECT_EQ(header.CheckAndConvert(), c.result) << int(c.major) << "." << int(c.minor);
        if (c.result == 0)
        {
            EXPECT_EQ(header.FormatVersion(), c.version) << int(c.major) << "." << int(c.minor);
        }
    }
}

TEST(StorageHeader, VersionFourCarriesTheCurrentSignatureAfterConversion)
{
    TRV_STORAGE_HEADER header = HeaderOfVersion(4, 7);
    // Byte 10 is the F of "File". The conversion accepts the damaged signature and writes all 27
    // bytes again.
    header.bytes[10] = 'X';
    PutU32(header.bytes + TRV_HEADER_CREATE_TIME, 77);
    ASSERT_EQ(header.CheckAndConvert(), 0);
    EXPECT_EQ(std::memcmp(header.bytes, TRV_FORMAT_SIGNATURE, 27), 0);
    EXPECT_EQ(header.MinorVersion(), 5);
    EXPECT_EQ(header.CreateTime(), 77u) << "only the template bytes change";
}

TEST(StorageHeader, VersionThreeZeroLosesTheWordAtEighty)
{
    TRV_STORAGE_HEADER header = HeaderOfVersion(3, 0);
    // If this word were kept, the free inode would read as 0x12340007 instead of 7.
    PutU16(header.bytes + TRV_HEADER_FREE_INODE_HIGH, 0x1234);
    PutU16(header.bytes + TRV_HEADER_FREE_INODE_LOW, 7);
    ASSERT_EQ(header.CheckAndConvert(), 0);
    EXPECT_EQ(header.FreeInode(), 7u);
    EXPECT_EQ(header.bytes[TRV_HEADER_MINOR_DIGIT], '6');

    TRV_STORAGE_HEADER later = HeaderOfVersion(3, 4);
    // MakeNew leaves the low word zero, so a kept high word of 1 gives exactly 0x10000.
    PutU16(later.bytes + TRV_HEADER_FREE_INODE_HIGH, 1);
    ASSERT_EQ(later.CheckAndConvert(), 0);
    EXPECT_EQ(later.FreeInode(), 0x10000u) << "3.1 and later keep the high word";
}

TEST(StorageHeader, WrongMagicIsNotAStorage)
{
    TRV_STORAGE_HEADER header = HeaderOfVersion(4, 5);
    header.bytes[TRV_HEADER_MAGIC] = 0xAE;
    EXPECT_EQ(header.CheckAndConvert(), TRV_EINVAL);
    TRV_STORAGE_HEADER zeros;
    EXPECT_EQ(zeros.CheckAndConvert(), TRV_EINVAL);
}

TEST(StorageHeader, FreeInodeHeadIsSplitOverWordsEightyAndEightyFour)
{
    TRV_STORAGE_HEADER header;
    header.SetFreeInode(0x00ABCDEF);
    EXPECT_EQ(GetU16(header.bytes + 80), 0x00AB);
    EXPECT_EQ(GetU16(header.bytes + 84), 0xCDEF);
    EXPECT_EQ(GetU16(header.bytes + 82), 0) << "openCount lies between them";
}

TEST(InodeRoute, InodeBlocksAreFoundThroughHeaderAndTables)
{
    struct CASE
    {
        std::uint32_t inode;
        TRV_INODE_ROUTE_KIND kind;
        std::uint32_t index;
        std::uint32_t offset;
    };
    // An inode block holds 16 inodes of 64 bytes, so inode 15 lies at offset 960 and 16 begins the
    // next block. The header lists 82 inode blocks, and 82 * 16 = 1312 is the first inode of the
    // single table. Each of the two tables adds 512 blocks, or 8192 inodes, which gives the
    // boundaries 9504 and 17696.
    const CASE cases[] = {
        {0, TRV_INODE_ROUTE_KIND::HEADER, 0, 0},
        {15, TRV_INODE_ROUTE_KIND::HEADER, 0, 960},
        {16, TRV_INODE_ROUTE_KIND::HEADER, 1, 0},
        {1311, TRV_INODE_ROUTE_KIND::HEADER, 81, 960},
        {1312, TRV_INODE_ROUTE_KIND::SINGLE_TABLE, 0, 0},
        {9503, TRV_INODE_ROUTE_KIND::SINGLE_TABLE, 511, 960},
        {9504, TRV_INODE_ROUTE_KIND::DOUBLE_TABLE, 0, 0},
        {17695, TRV_INODE_ROUTE_KIND::DOUBLE_TABLE, 511, 960},
        {17696, TRV_INODE_ROUTE_KIND::NONE, 0, 0},
        {0xFFFFFFFF, TRV_INODE_ROUTE_KIND::NONE, 0, 0},
    };
    for (const CASE &c : cases)
    {
        const TRV_INODE_ROUTE route = InodeBlockRoute(c.inode / TRV_INODES_PER_BLOCK);
        EXPECT_EQ(route.kind, c.kind) << c.inode;
        if (c.kind == TRV_INODE_ROUTE_KIND::NONE) continue;
        EXPECT_EQ(route.index, c.index) << c.inode;
        EXPECT_EQ(InodeOffsetInBlock(c.inode), c.offset) << c.inode;
    }
}

TEST(BlockRoute, ObjectBytesAreFoundThroughDirectSingleAndDoubleBlocks)
{
    struct CASE
    {
        std::uint32_t byte;
        TRV_BLOCK_ROUTE_KIND kind;
        std::uint32_t outer, inner;
    };
    // The 21 direct blocks of 256 bytes end before byte 5376. The single block's 128 entries add
    // 32768 bytes, up to 38144, and the double block adds 128 * 128 * 256 = 4194304, which gives
    // the limit of 4232448. For direct and single routes outer holds the index and inner stays 0.
    const CASE cases[] = {
        {0, TRV_BLOCK_ROUTE_KIND::DIRECT, 0, 0},
        {5375, TRV_BLOCK_ROUTE_KIND::DIRECT, 20, 0},
        {5376, TRV_BLOCK_ROUTE_KIND::SINGLE, 0, 0},
        {38143, TRV_BLOCK_ROUTE_KIND::SINGLE, 127, 0},
        {38144, TRV_BLOCK_ROUTE_KIND::DOUBLE, 0, 0},
        {38144 + 128 * 256, TRV_BLOCK_ROUTE_KIND::DOUBLE, 1, 0},
        {TRV_OBJECT_SIZE_LIMIT - 1, TRV_BLOCK_ROUTE_KIND::DOUBLE, 127, 127},
        {TRV_OBJECT_SIZE_LIMIT, TRV_BLOCK_ROUTE_KIND::NONE, 0, 0},
    };
    EXPECT_EQ(TRV_OBJECT_SIZE_LIMIT, 4232448u);
    for (const CASE &c : cases)
    {
        const TRV_BLOCK_ROUTE route = LogicalBlockRoute(c.byte / TRV_BLOCK_SIZE);
        EXPECT_EQ(route.kind, c.kind) << c.byte;
        EXPECT_EQ(route.outer, c.outer) << c.byte;
        EXPECT_EQ(route.inner, c.inner) << c.byte;
    }
}

TEST(InodeRecord, FieldsLieAtTheirOffsets)
{
    TRV_INODE_RECORD record;
    record.size = 0x11223344;
    record.createTime = 5;
    record.modifyTime = 6;
    for (std::size_t i = 0; i < TRV_INODE_DIRECT_COUNT; i++)
        record.direct[i] = static_cast<std::uint16_t>(100 + i);
    record.single = 0x0A0B;
    record.doubleIndirect = 0x0C0D;
    // The number is split: 2 goes to offset 58 and 3 to offset 62, with the link count between
    // them at 60.
    record.SetNextFree(0x00020003);
    // The top bit marks a directory; the rest is the count, here 2.
    record.linkCount = 0x8002;
    std::uint8_t bytes[64] = {};
    record.Encode(bytes);
    EXPECT_EQ(GetU32(bytes + 0), 0x11223344u);
    EXPECT_EQ(GetU32(bytes + 4), 5u);
    EXPECT_EQ(GetU32(bytes + 8), 6u);
    EXPECT_EQ(GetU16(bytes + 12), 100);
    EXPECT_EQ(GetU16(bytes + 52), 120);
    EXPECT_EQ(GetU16(bytes + 54), 0x0A0B);
    EXPECT_EQ(GetU16(bytes + 56), 0x0C0D);
    EXPECT_EQ(GetU16(bytes + 58), 0x0002);
    EXPECT_EQ(GetU16(bytes + 60), 0x8002);
    EXPECT_EQ(GetU16(bytes + 62), 0x0003);
    // Encoding the decoded record again compares all 64 bytes, so a field that Decode drops or
    // misplaces shows even where no check above names it.
    const TRV_INODE_RECORD back = TRV_INODE_RECORD::Decode(bytes);
    std::uint8_t again[64] = {};
    back.Encode(again);
    EXPECT_EQ(std::memcmp(bytes, again, 64), 0);
    EXPECT_TRUE(back.IsDirectory());
    EXPECT_EQ(back.NextFree(), 0x00020003u);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(DirectoryRecordBytes, ParsesShortAndLongInodesAndBothStringForms)
{
    struct CASE
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t used;
        std::uint32_t inode;
        std::uint16_t objectId;
        std::u16string name;
    };
    // A record is the inode word, the object id, four more bytes, a length word and the name. In
    // the length word 0x8000 selects 16-bit characters; without it a character takes one byte. The
    // inode word 0xFFFF is a marker: the inode follows as 32 bits, here 0x00011170 = 70000, and
    // the record grows by four bytes. A result of 0 means that no valid record was found.
    const CASE cases[] = {
        {"inode 65534 is a plain word", Bytes({0xFE, 0xFF, 7, 0, 1, 0, 2, 0, 0x01, 0x80, 'x', 0}), 12, 65534,
         7, u"x"},
        {"inode 70000 follows the marker",
         Bytes({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x01, 0x80, 'y', 0}), 16, 70000, 0,
         u"y"},
        {"8-bit name", Bytes({3, 0, 0xA0, 0x0F, 0, 0, 0, 0, 0x02, 0x00, 'a', 0xE9}), 12, 3, 4000, u"a\u00E9"},
        {"16-bit name", Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x80, 'a', 0, 0xE9, 0}), 14, 3, 0, u"a\u00E9"},
        {"cut in the name", Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x80, 'a', 0}), 0, 0, 0, u""},
        {"cut after the marker", Bytes({0xFF, 0xFF, 0x70}), 0, 0, 0, u""},
        {"name of 129 characters", Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x00}), 0, 0, 0, u""},
    };
    for (const CASE &c : cases)
    {
        std::vector<std::uint8_t> bytes = c.bytes;
        // The 129 characters are really supplied. Without them the parser could return 0 because
        // the record is cut, and the length limit would go untested.
        if (std::string(c.what) == "name of 129 characters") bytes.resize(bytes.size() + 129, 'n');
        TRV_DIRECTORY_RECORD record;
        EXPECT_EQ(ParseDirectoryRecord(bytes.data(), static_cast<std::uint32_t>(bytes.size()), record),
                  c.used)
            << c.what;
        if (!c.used) continue;
        EXPECT_EQ(record.inode, c.inode) << c.what;
        EXPECT_EQ(record.objectId, c.objectId) << c.what;
        EXPECT_EQ(std::u16string(record.name), c.name) << c.what;
    }
}

} // namespace
