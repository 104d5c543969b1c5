/*
 * Builds and upgrades the 256-byte storage header, converts inode records between memory and their
 * 64 bytes on disk, and works out where a block number is kept. It does no file access: callers
 * pass in bytes or indexes and do the reads and writes themselves. A header read from a file goes
 * through CheckAndConvert before its fields are relied on, and the two route functions only name a
 * place to look.
 */
#include "foundation/storage/storage_format.hpp"

#include "foundation/errors.hpp"

#include <bit>
#include <cstddef>
#include <cstring>

void TRV_STORAGE_HEADER::MakeNew(std::uint32_t now)
{
    std::memset(bytes, 0, sizeof bytes);
    // The size less one drops the terminating NUL, so 27 bytes are copied, ending with 0x1A.
    std::memcpy(bytes + TRV_HEADER_SIGNATURE, TRV_FORMAT_SIGNATURE, sizeof TRV_FORMAT_SIGNATURE - 1);
    bytes[TRV_HEADER_MAJOR] = TRV_FORMAT_MAJOR;
    bytes[TRV_HEADER_MINOR] = TRV_FORMAT_MINOR;
    PutU16(bytes + TRV_HEADER_MAGIC, TRV_FORMAT_MAGIC);
    SetCreateTime(now);
    SetModifyTime(now);
}

int TRV_STORAGE_HEADER::CheckAndConvert()
{
    // Version 3.0 used the word that later became the free inode's high word.
    if (MajorVersion() == 3 && MinorVersion() == 0)
    {
        // FreeInode takes this word as its upper half: a leftover 1 would turn inode 5 into 65541,
        // past TRV_INODE_LIMIT.
        PutU16(bytes + TRV_HEADER_FREE_INODE_HIGH, 0);
        bytes[TRV_HEADER_MINOR] = 2;
        bytes[TRV_HEADER_MINOR_DIGIT] = '2';
    }
    if (GetU16(bytes + TRV_HEADER_MAGIC) != TRV_FORMAT_MAGIC || MajorVersion() < 3) return TRV_EINVAL;
    if (MajorVersion() == 3)
    {
        // Every 3.x file reads as 3.6: the records of 3.x differ from 4.x as one.
        bytes[TRV_HEADER_MINOR] = 6;
        bytes[TRV_HEADER_MINOR_DIGIT] = '6';
        return 0;
    }
    TRV_STORAGE_HEADER current;
    current.MakeNew(0);
    // Only bytes 0 to 67 are replaced, so the times, free lists and inode block numbers keep what
    // was read.
    std::memcpy(bytes, current.bytes, TRV_HEADER_TEMPLATE_SIZE);
    return 0;
}

// The record in memory is laid out as on disk (storage_format.hpp), so that on a
// little-endian host a record moves in one copy: every object opened and closed reads and
// writes one.
static_assert(sizeof(TRV_INODE_RECORD) == TRV_INODE_SIZE && offsetof(TRV_INODE_RECORD, direct) == 12 &&
                  offsetof(TRV_INODE_RECORD, single) == 54 && offsetof(TRV_INODE_RECORD, nextFreeLow) == 62,
              "an inode record has the layout of its bytes");

// Needs 64 readable bytes at p, with no alignment, and does not check the values.
TRV_INODE_RECORD TRV_INODE_RECORD::Decode(const std::uint8_t *p)
{
    TRV_INODE_RECORD r;
    if constexpr (std::endian::native == std::endian::little)
    {
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    r.size = GetU32(p + 0);
    r.createTime = GetU32(p + 4);
    r.modifyTime = GetU32(p + 8);
    for (std::size_t i = 0; i < TRV_INODE_DIRECT_COUNT; i++)
        r.direct[i] = GetU16(p + 12 + 2 * i);
    r.single = GetU16(p + 54);
    r.doubleIndirect = GetU16(p + 56);
    r.nextFreeHigh = GetU16(p + 58);
    r.linkCount = GetU16(p + 60);
    r.nextFreeLow = GetU16(p + 62);
    return r;
}

void TRV_INODE_RECORD::Encode(std::uint8_t *p) const
{
    if constexpr (std::endian::native == std::endian::little)
    {
        std::memcpy(p, this, sizeof *this);
        return;
    }
    PutU32(p + 0, size);
    PutU32(p + 4, createTime);
    PutU32(p + 8, modifyTime);
    for (std::size_t i = 0; i < TRV_INODE_DIRECT_COUNT; i++)
        PutU16(p + 12 + 2 * i, direct[i]);
    PutU16(p + 54, single);
    PutU16(p + 56, doubleIndirect);
    PutU16(p + 58, nextFreeHigh);
    PutU16(p + 60, linkCount);
    PutU16(p + 62, nextFreeLow);
}

// Each subtraction makes k relative to the next range: 600 becomes 518, then 6, giving
// DOUBLE_TABLE entry 6. From 1,106 on the kind is NONE.
TRV_INODE_ROUTE InodeBlockRoute(std::uint32_t k)
{
    if (k < TRV_HEADER_INODE_BLOCK_COUNT) return {TRV_INODE_ROUTE_KIND::HEADER, k};
    k -= TRV_HEADER_INODE_BLOCK_COUNT;
    if (k < TRV_NUMBERS_PER_AREA) return {TRV_INODE_ROUTE_KIND::SINGLE_TABLE, k};
    k -= TRV_NUMBERS_PER_AREA;
    if (k < TRV_NUMBERS_PER_AREA) return {TRV_INODE_ROUTE_KIND::DOUBLE_TABLE, k};
    return {TRV_INODE_ROUTE_KIND::NONE, 0};
}

TRV_BLOCK_ROUTE LogicalBlockRoute(std::uint32_t b)
{
    if (b < TRV_SINGLE_FIRST) return {TRV_BLOCK_ROUTE_KIND::DIRECT, b, 0};
    if (b < TRV_DOUBLE_FIRST) return {TRV_BLOCK_ROUTE_KIND::SINGLE, b - TRV_SINGLE_FIRST, 0};
    if (b <= TRV_LAST_LOGICAL_BLOCK)
    {
        // Block 300 gives d = 151, so outer is 1 and inner 23.
        const std::uint32_t d = b - TRV_DOUBLE_FIRST;
        return {TRV_BLOCK_ROUTE_KIND::DOUBLE, d / TRV_NUMBERS_PER_BLOCK, d % TRV_NUMBERS_PER_BLOCK};
    }
    // Zero is also a valid index, so only the kind tells this result apart.
    return {TRV_BLOCK_ROUTE_KIND::NONE, 0, 0};
}
