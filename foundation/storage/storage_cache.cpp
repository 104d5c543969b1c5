// The block cache of a storage and its raw file access. The entries are kept in their
// order of use, most recently used first; a block is locked while a caller holds its
// buffer, and the operations on top hold at most four blocks at once. Finding a block,
// moving it to the front and choosing a victim each take constant time.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

[[noreturn]] void FatalCacheFault()
{
    std::fputs("Fatal internal TRV_STORAGE error.\n", stderr);
    std::abort();
}

} // namespace

int TRV_STORAGE_VIEW::ReadRaw(std::uint32_t position, void *buffer, std::uint32_t count)
{
    if (!file) return TRV_EBADF;
    return file->Read(position, buffer, count);
}

void TRV_STORAGE_VIEW::BuildCache(int count)
{
    cacheCount = static_cast<std::int16_t>(count);
    cacheTable.assign(static_cast<std::size_t>(count), TRV_CACHE_ENTRY{});
    cacheNewer.assign(static_cast<std::size_t>(count), -1);
    cacheOlder.assign(static_cast<std::size_t>(count), -1);
    for (int i = 0; i < count; i++)
    {
        cacheTable[static_cast<std::size_t>(i)].slot = static_cast<std::uint16_t>(i);
        cacheNewer[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i - 1);
        cacheOlder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1 < count ? i + 1 : -1);
    }
    cacheFront = 0;
    cacheGroups.clear();
    cacheGroups.resize((static_cast<std::size_t>(count) + CACHE_GROUP_SLOTS - 1) / CACHE_GROUP_SLOTS);
    // At most half full, so that a probe ends soon.
    std::size_t buckets = 8;
    while (buckets < 2 * static_cast<std::size_t>(count))
        buckets *= 2;
    cacheBuckets.assign(buckets, 0);
}

std::uint8_t *TRV_STORAGE_VIEW::SlotBuffer(std::size_t slot)
{
    std::unique_ptr<std::uint8_t[]> &group = cacheGroups[slot / CACHE_GROUP_SLOTS];
    if (!group) group.reset(new (std::nothrow) std::uint8_t[CACHE_GROUP_SLOTS * TRV_BLOCK_SIZE]);
    return group ? group.get() + slot % CACHE_GROUP_SLOTS * TRV_BLOCK_SIZE : nullptr;
}

int TRV_STORAGE_VIEW::SlotOfBuffer(const std::uint8_t *pointer) const
{
    constexpr std::size_t GROUP_BYTES = CACHE_GROUP_SLOTS * TRV_BLOCK_SIZE;
    for (std::size_t g = 0; g < cacheGroups.size(); g++)
    {
        const std::uint8_t *base = cacheGroups[g].get();
        // Groups are made in slot order: the first one missing ends those made.
        if (!base) break;
        if (pointer >= base && pointer < base + GROUP_BYTES)
            return static_cast<int>(g * CACHE_GROUP_SLOTS + static_cast<std::size_t>(pointer - base) / TRV_BLOCK_SIZE);
    }
    return -1;
}

namespace
{

std::size_t HomeBucket(std::uint16_t block, std::size_t mask)
{
    return (static_cast<std::size_t>(block) * 40503u) & mask;
}

} // namespace

int TRV_STORAGE_VIEW::CachedSlot(std::uint16_t block) const
{
    if (block == 0 || cacheBuckets.empty()) return -1;
    const std::size_t mask = cacheBuckets.size() - 1;
    for (std::size_t at = HomeBucket(block, mask);; at = (at + 1) & mask)
    {
        const std::uint16_t held = cacheBuckets[at];
        if (held == 0) return -1;
        if (cacheTable[held - 1u].block == block) return held - 1;
    }
}

void TRV_STORAGE_VIEW::RememberCachedBlock(std::uint16_t block, int slot)
{
    const std::size_t mask = cacheBuckets.size() - 1;
    std::size_t at = HomeBucket(block, mask);
    while (cacheBuckets[at] != 0)
        at = (at + 1) & mask;
    cacheBuckets[at] = static_cast<std::uint16_t>(slot + 1);
}

void TRV_STORAGE_VIEW::ForgetCachedBlock(std::uint16_t block)
{
    const std::size_t mask = cacheBuckets.size() - 1;
    std::size_t at = HomeBucket(block, mask);
    while (cacheBuckets[at] != 0 && cacheTable[cacheBuckets[at] - 1u].block != block)
        at = (at + 1) & mask;
    if (cacheBuckets[at] == 0) return;
    // Later entries of the run move back into the gap where their probe would pass it.
    cacheBuckets[at] = 0;
    for (std::size_t next = (at + 1) & mask; cacheBuckets[next] != 0; next = (next + 1) & mask)
    {
        const std::size_t home = HomeBucket(cacheTable[cacheBuckets[next] - 1u].block, mask);
        const bool passesGap = next > at ? (home <= at || home > next) : (home <= at && home > next);
        if (passesGap)
        {
            cacheBuckets[at] = cacheBuckets[next];
            cacheBuckets[next] = 0;
            at = next;
        }
    }
}

void TRV_STORAGE_VIEW::TouchSlot(int slot)
{
    if (slot == cacheFront) return;
    const auto s = static_cast<std::size_t>(slot);
    const std::int16_t newer = cacheNewer[s], older = cacheOlder[s];
    if (newer >= 0) cacheOlder[static_cast<std::size_t>(newer)] = older;
    if (older >= 0) cacheNewer[static_cast<std::size_t>(older)] = newer;
    cacheNewer[s] = -1;
    cacheOlder[s] = cacheFront;
    if (cacheFront >= 0) cacheNewer[static_cast<std::size_t>(cacheFront)] = static_cast<std::int16_t>(slot);
    cacheFront = static_cast<std::int16_t>(slot);
}

std::uint8_t *TRV_STORAGE_VIEW::LockBlock(std::uint16_t block)
{
    return LockBlock(block, true);
}

std::uint8_t *TRV_STORAGE_VIEW::LockZeroedBlock(std::uint16_t block)
{
    std::uint8_t *bytes = LockBlock(block, false);
    if (bytes) std::memset(bytes, 0, TRV_BLOCK_SIZE);
    return bytes;
}

std::uint8_t *TRV_STORAGE_VIEW::LockBlock(std::uint16_t block, bool read)
{
    if (block == 0)
    {
        // Only a damaged map or list leads here: block 0 is the header and never data.
        error = TRV_EINVAL;
        return nullptr;
    }
    int slot = CachedSlot(block);
    if (slot < 0)
    {
        // The victim is the first unlocked entry from the front, the most recently used
        // one that is free to go.
        for (int at = cacheFront; at >= 0; at = cacheOlder[static_cast<std::size_t>(at)])
            if (!cacheTable[static_cast<std::size_t>(at)].locked)
            {
                slot = at;
                break;
            }
        if (slot < 0)
        {
            error = TRV_ERANGE;
            return nullptr;
        }
    }
    TouchSlot(slot);
    TRV_CACHE_ENTRY &entry = cacheTable[static_cast<std::size_t>(slot)];
    std::uint8_t *buffer = SlotBuffer(entry.slot);
    if (!buffer)
    {
        error = TRV_ENOMEM;
        return nullptr;
    }
    if (entry.block != block)
    {
        if (entry.dirty)
        {
            if (int result = WriteRaw(BlockPosition(entry.block), buffer, TRV_BLOCK_SIZE))
            {
                error = static_cast<std::int16_t>(result);
                return nullptr;
            }
            entry.dirty = 0;
        }
        if (entry.block) ForgetCachedBlock(entry.block);
        entry.block = 0;
        if (int result = read ? ReadRaw(BlockPosition(block), buffer, TRV_BLOCK_SIZE) : 0)
        {
            error = static_cast<std::int16_t>(result);
            return nullptr;
        }
        entry.block = block;
        RememberCachedBlock(block, slot);
    }
    entry.locked = 1;
    return buffer;
}

void TRV_STORAGE_VIEW::ReleaseBlock(const std::uint8_t *buffer, bool dirty)
{
    const int slot = buffer ? SlotOfBuffer(buffer) : -1;
    if (slot < 0) FatalCacheFault();
    TRV_CACHE_ENTRY &entry = cacheTable[static_cast<std::size_t>(slot)];
    entry.locked = 0;
    if (dirty && IsWritable())
    {
        entry.dirty = 1;
        byteChanges++;
    }
}

bool TRV_STORAGE_VIEW::IsBlockInMemory(std::uint16_t block) const
{
    return CachedSlot(block) >= 0;
}

int TRV_STORAGE_VIEW::FlushCache()
{
    for (TRV_CACHE_ENTRY &entry : cacheTable)
    {
        if (!entry.dirty || !entry.block) continue;
        // A slot that held a block has its buffer.
        const std::uint8_t *buffer = SlotBuffer(entry.slot);
        if (int result = WriteRaw(BlockPosition(entry.block), buffer, TRV_BLOCK_SIZE))
        {
            error = static_cast<std::int16_t>(result);
            return -1;
        }
        entry.dirty = 0;
    }
    return 0;
}
