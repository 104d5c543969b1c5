// The block cache of a storage and its raw file access. The table is kept most recently
// used first; a block is locked while a caller holds its buffer, and the operations on
// top hold at most four blocks at once.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::uint8_t *TRV_STORAGE_VIEW::LockBlock(std::uint16_t block)
{
    if (block == 0)
    {
        // Only a damaged map or list leads here: block 0 is the header and never data.
        error = TRV_EINVAL;
        return nullptr;
    }
    auto hit = std::find_if(cacheTable.begin(), cacheTable.end(),
                            [block](const TRV_CACHE_ENTRY &e) { return e.block == block; });
    if (hit == cacheTable.end())
    {
        // The victim is the first unlocked entry from the front, the most recently used
        // one that is free to go.
        hit = std::find_if(cacheTable.begin(), cacheTable.end(),
                           [](const TRV_CACHE_ENTRY &e) { return !e.locked; });
        if (hit == cacheTable.end())
        {
            error = TRV_ERANGE;
            return nullptr;
        }
    }
    std::rotate(cacheTable.begin(), hit, hit + 1);
    TRV_CACHE_ENTRY &entry = cacheTable.front();
    std::uint8_t *buffer = cacheBuffers.data() + static_cast<std::size_t>(entry.slot) * TRV_BLOCK_SIZE;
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
        entry.block = 0;
        if (int result = ReadRaw(BlockPosition(block), buffer, TRV_BLOCK_SIZE))
        {
            error = static_cast<std::int16_t>(result);
            return nullptr;
        }
        entry.block = block;
    }
    entry.locked = 1;
    return buffer;
}

void TRV_STORAGE_VIEW::ReleaseBlock(const std::uint8_t *buffer, bool dirty)
{
    const std::uint8_t *base = cacheBuffers.data();
    if (!buffer || buffer < base || buffer >= base + cacheBuffers.size()) FatalCacheFault();
    const auto slot = static_cast<std::uint16_t>((buffer - base) / TRV_BLOCK_SIZE);
    auto entry = std::find_if(cacheTable.begin(), cacheTable.end(),
                              [slot](const TRV_CACHE_ENTRY &e) { return e.slot == slot; });
    if (entry == cacheTable.end()) FatalCacheFault();
    entry->locked = 0;
    if (dirty && IsWritable()) entry->dirty = 1;
}

bool TRV_STORAGE_VIEW::IsBlockInMemory(std::uint16_t block) const
{
    if (block == 0) return false;
    return std::any_of(cacheTable.begin(), cacheTable.end(),
                       [block](const TRV_CACHE_ENTRY &e) { return e.block == block; });
}

int TRV_STORAGE_VIEW::FlushCache()
{
    for (TRV_CACHE_ENTRY &entry : cacheTable)
    {
        if (!entry.dirty || !entry.block) continue;
        const std::uint8_t *buffer =
            cacheBuffers.data() + static_cast<std::size_t>(entry.slot) * TRV_BLOCK_SIZE;
        if (int result = WriteRaw(BlockPosition(entry.block), buffer, TRV_BLOCK_SIZE))
        {
            error = static_cast<std::int16_t>(result);
            return -1;
        }
        entry.dirty = 0;
    }
    return 0;
}
