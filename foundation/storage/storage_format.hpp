// The bytes of a resource file. A resource file is a sequence of 256-byte blocks holding
// a header, inode blocks, object data, block maps, free lists and directories; every
// number is little-endian. This header is pure layout over byte buffers: the storage
// classes do the reading and writing.
//
// Sections:
//   [1] Little-endian access
//   [2] Blocks and limits
//   [3] The header block
//   [4] Inodes and inode blocks
//   [5] Object block maps
//   [6] Free-block list, stored strings, directory records
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// [1] Little-endian access ----------------------------------------------------------------

inline std::uint16_t GetU16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutU16(std::uint8_t *p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU32(std::uint8_t *p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

// [2] Blocks and limits -------------------------------------------------------------------

// Block n starts at byte n * 256. Block numbers are u16 and block 0 (the header) means
// "none" wherever a block number is stored, so no data ever lives in block 0.
constexpr std::uint32_t TRV_BLOCK_SIZE = 256;
constexpr std::uint32_t TRV_NUMBERS_PER_BLOCK = TRV_BLOCK_SIZE / 2;
constexpr std::uint32_t TRV_LAST_BLOCK = 0xFFFF;
// Inode blocks and the inode-block index areas are four consecutive blocks.
constexpr std::uint32_t TRV_AREA_SIZE = 1024;
constexpr std::uint32_t TRV_AREA_BLOCKS = TRV_AREA_SIZE / TRV_BLOCK_SIZE;
constexpr std::uint32_t TRV_NUMBERS_PER_AREA = TRV_AREA_SIZE / 2;

inline std::uint32_t BlockPosition(std::uint32_t block)
{
    return block * TRV_BLOCK_SIZE;
}

// [3] The header block --------------------------------------------------------------------

constexpr std::size_t TRV_HEADER_SIGNATURE = 0;    // 27 bytes: text and 0x1A
constexpr std::size_t TRV_HEADER_MINOR_DIGIT = 25; // the minor-version digit of the text
constexpr std::size_t TRV_HEADER_MAJOR = 64;
constexpr std::size_t TRV_HEADER_MINOR = 65;
constexpr std::size_t TRV_HEADER_MAGIC = 66;
constexpr std::size_t TRV_HEADER_TEMPLATE_SIZE = 68; // signature to magic
constexpr std::size_t TRV_HEADER_CREATE_TIME = 68;
constexpr std::size_t TRV_HEADER_MODIFY_TIME = 72;
constexpr std::size_t TRV_HEADER_FREE_INODE_HIGH = 80;
constexpr std::size_t TRV_HEADER_OPEN_COUNT = 82;
constexpr std::size_t TRV_HEADER_FREE_INODE_LOW = 84;
constexpr std::size_t TRV_HEADER_FREE_BLOCK_HEAD = 86;
constexpr std::size_t TRV_HEADER_INODE_BLOCKS = 88; // 82 block numbers
constexpr std::size_t TRV_HEADER_INODE_TABLE1 = 252;
constexpr std::size_t TRV_HEADER_INODE_TABLE2 = 254;

constexpr std::uint8_t TRV_FORMAT_MAJOR = 4;
constexpr std::uint8_t TRV_FORMAT_MINOR = 5;
constexpr std::uint16_t TRV_FORMAT_MAGIC = 0x05AF;
constexpr char TRV_FORMAT_SIGNATURE[] = "Torv Data File Version 4.5\x1A";
static_assert(sizeof(TRV_FORMAT_SIGNATURE) - 1 == 27, "the signature fills bytes 0 to 26");
static_assert(TRV_FORMAT_SIGNATURE[TRV_HEADER_MINOR_DIGIT] == '5', "byte 25 is the minor digit");

// The 256-byte header kept in memory by every open storage, with named access to its
// fields. The bytes are the file's own, so writing them back is exact.
struct TRV_STORAGE_HEADER
{
    std::uint8_t bytes[TRV_BLOCK_SIZE] = {};

    // Zero bytes, then the template (signature, 4.5, magic) and both times.
    void MakeNew(std::uint32_t now);
    // Checks a header read from a file and converts older versions in memory: 0, or
    // TRV_EINVAL when the bytes are not a storage header.
    int CheckAndConvert();

    std::uint8_t MajorVersion() const { return bytes[TRV_HEADER_MAJOR]; }
    std::uint8_t MinorVersion() const { return bytes[TRV_HEADER_MINOR]; }
    std::int16_t FormatVersion() const
    {
        return static_cast<std::int16_t>(MajorVersion() * 100 + MinorVersion());
    }

    std::uint32_t CreateTime() const { return GetU32(bytes + TRV_HEADER_CREATE_TIME); }
    void SetCreateTime(std::uint32_t t) { PutU32(bytes + TRV_HEADER_CREATE_TIME, t); }
    std::uint32_t ModifyTime() const { return GetU32(bytes + TRV_HEADER_MODIFY_TIME); }
    void SetModifyTime(std::uint32_t t) { PutU32(bytes + TRV_HEADER_MODIFY_TIME, t); }
    std::uint16_t OpenCount() const { return GetU16(bytes + TRV_HEADER_OPEN_COUNT); }
    void SetOpenCount(std::uint16_t n) { PutU16(bytes + TRV_HEADER_OPEN_COUNT, n); }

    // The free-inode head: one u32 split over two words that are not adjacent.
    std::uint32_t FreeInode() const
    {
        return (static_cast<std::uint32_t>(GetU16(bytes + TRV_HEADER_FREE_INODE_HIGH)) << 16) |
               GetU16(bytes + TRV_HEADER_FREE_INODE_LOW);
    }
    void SetFreeInode(std::uint32_t n)
    {
        PutU16(bytes + TRV_HEADER_FREE_INODE_HIGH, static_cast<std::uint16_t>(n >> 16));
        PutU16(bytes + TRV_HEADER_FREE_INODE_LOW, static_cast<std::uint16_t>(n));
    }
    std::uint16_t FreeBlockHead() const { return GetU16(bytes + TRV_HEADER_FREE_BLOCK_HEAD); }
    void SetFreeBlockHead(std::uint16_t b) { PutU16(bytes + TRV_HEADER_FREE_BLOCK_HEAD, b); }

    std::uint16_t InodeBlock(std::size_t k) const { return GetU16(bytes + TRV_HEADER_INODE_BLOCKS + 2 * k); }
    void SetInodeBlock(std::size_t k, std::uint16_t b) { PutU16(bytes + TRV_HEADER_INODE_BLOCKS + 2 * k, b); }
    std::uint16_t InodeTable1() const { return GetU16(bytes + TRV_HEADER_INODE_TABLE1); }
    void SetInodeTable1(std::uint16_t b) { PutU16(bytes + TRV_HEADER_INODE_TABLE1, b); }
    std::uint16_t InodeTable2() const { return GetU16(bytes + TRV_HEADER_INODE_TABLE2); }
    void SetInodeTable2(std::uint16_t b) { PutU16(bytes + TRV_HEADER_INODE_TABLE2, b); }
};

// [4] Inodes and inode blocks -------------------------------------------------------------

constexpr std::uint32_t TRV_INODE_SIZE = 64;
constexpr std::uint32_t TRV_INODES_PER_BLOCK = TRV_AREA_SIZE / TRV_INODE_SIZE; // 16
constexpr std::uint32_t TRV_HEADER_INODE_BLOCK_COUNT = 82;
constexpr std::uint32_t TRV_INODE_BLOCK_LIMIT =
    TRV_HEADER_INODE_BLOCK_COUNT + 2 * TRV_NUMBERS_PER_AREA;                            // 1,106
constexpr std::uint32_t TRV_INODE_LIMIT = TRV_INODE_BLOCK_LIMIT * TRV_INODES_PER_BLOCK; // 17,696
constexpr std::uint32_t TRV_ROOT_INODE = 0;
// Asks AllocateInodeBlock for an inode-block index area instead of an inode block.
constexpr std::uint32_t TRV_INDEX_AREA = 0xFFFFFFFF;
// No inode (beyond every inode the format has).
constexpr std::uint32_t TRV_INODE_NONE = 0xFFFFFFFF;

constexpr std::size_t TRV_INODE_DIRECT_COUNT = 21;
constexpr std::uint16_t TRV_LINK_DIRECTORY = 0x8000; // bit 15 of linkCount
constexpr std::uint16_t TRV_LINK_NEW_DIRECTORY = 0x8002;

// One 64-byte inode record, decoded. Encode gives back the exact bytes.
struct TRV_INODE_RECORD
{
    std::uint32_t size = 0;
    std::uint32_t createTime = 0;
    std::uint32_t modifyTime = 0;
    std::uint16_t direct[TRV_INODE_DIRECT_COUNT] = {};
    std::uint16_t single = 0;
    std::uint16_t doubleIndirect = 0;
    std::uint16_t nextFreeHigh = 0;
    std::uint16_t linkCount = 0;
    std::uint16_t nextFreeLow = 0;

    static TRV_INODE_RECORD Decode(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;

    bool IsDirectory() const { return (linkCount & TRV_LINK_DIRECTORY) != 0; }
    std::uint32_t NextFree() const { return (static_cast<std::uint32_t>(nextFreeHigh) << 16) | nextFreeLow; }
    void SetNextFree(std::uint32_t n)
    {
        nextFreeHigh = static_cast<std::uint16_t>(n >> 16);
        nextFreeLow = static_cast<std::uint16_t>(n);
    }
};

// Where the block number of inode block k is kept.
enum class TRV_INODE_ROUTE_KIND
{
    HEADER,       // header word inodeBlocks[index]
    SINGLE_TABLE, // entry index of the area at inodeTable1
    DOUBLE_TABLE, // entry index of the area named by entry 0 of the area at inodeTable2
    NONE          // beyond the format: such inodes do not exist
};

struct TRV_INODE_ROUTE
{
    TRV_INODE_ROUTE_KIND kind;
    std::uint32_t index;
};

TRV_INODE_ROUTE InodeBlockRoute(std::uint32_t inodeBlock);

// Byte offset of inode n inside its 1,024-byte inode block.
inline std::uint32_t InodeOffsetInBlock(std::uint32_t inode)
{
    return (inode % TRV_INODES_PER_BLOCK) * TRV_INODE_SIZE;
}

// [5] Object block maps -------------------------------------------------------------------

constexpr std::uint32_t TRV_SINGLE_FIRST = TRV_INODE_DIRECT_COUNT;                   // 21
constexpr std::uint32_t TRV_DOUBLE_FIRST = TRV_SINGLE_FIRST + TRV_NUMBERS_PER_BLOCK; // 149
constexpr std::uint32_t TRV_LAST_LOGICAL_BLOCK =
    TRV_DOUBLE_FIRST + TRV_NUMBERS_PER_BLOCK * TRV_NUMBERS_PER_BLOCK - 1;
static_assert(TRV_LAST_LOGICAL_BLOCK == 16532, "an object holds at most 16,533 blocks");
constexpr std::uint32_t TRV_OBJECT_SIZE_LIMIT = (TRV_LAST_LOGICAL_BLOCK + 1) * TRV_BLOCK_SIZE;

enum class TRV_BLOCK_ROUTE_KIND
{
    DIRECT, // direct[outer]
    SINGLE, // word outer of the single block
    DOUBLE, // word inner of the block named by word outer of the double block
    NONE    // beyond the largest object
};

struct TRV_BLOCK_ROUTE
{
    TRV_BLOCK_ROUTE_KIND kind;
    std::uint32_t outer;
    std::uint32_t inner;
};

TRV_BLOCK_ROUTE LogicalBlockRoute(std::uint32_t logicalBlock);

// [6] Free-block list, stored strings, directory records ----------------------------------

// A list block holds free block numbers in words 0 to 126 and the next list block in 127.
constexpr std::uint32_t TRV_FREE_LIST_SLOTS = TRV_NUMBERS_PER_BLOCK - 1;
constexpr std::uint32_t TRV_FREE_LIST_NEXT = TRV_NUMBERS_PER_BLOCK - 1;

// Stored string header: bits 0-14 the character count, bit 15 set for 16-bit characters.
constexpr std::uint16_t TRV_TEXT_WIDE = 0x8000;
constexpr std::uint16_t TRV_TEXT_LENGTH_MASK = 0x7FFF;

// Directory records: an inode number of 0xFFFF or more is the marker and then the u32.
constexpr std::uint16_t TRV_LONG_INODE_MARKER = 0xFFFF;
// The longest name a directory record holds; readers refuse longer ones.
constexpr std::uint32_t TRV_MAX_NAME_LENGTH = 128;

// The records every directory starts with: they belong to it and are never made, renamed
// or removed by name.
inline bool IsDotName(std::u16string_view name)
{
    return name == u"." || name == u"..";
}

// A name a new record may carry: readers refuse longer names, and one holding '~' could
// never be reached by a path.
inline bool IsStorableName(std::u16string_view name)
{
    return !name.empty() && name.size() <= TRV_MAX_NAME_LENGTH &&
           name.find(u'~') == std::u16string_view::npos && !IsDotName(name);
}
