#include "foundation/storage/paged_file.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstring>
#include <new>

TRV_PAGED_STORAGE_FILE::TRV_PAGED_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> file) : beneath(std::move(file))
{
    length = beneath->Length();
}

TRV_PAGED_STORAGE_FILE::~TRV_PAGED_STORAGE_FILE() = default;

TRV_PAGED_STORAGE_FILE::PAGE *TRV_PAGED_STORAGE_FILE::Held(std::uint64_t index)
{
    if (index >= places.size() || !places[index]) return nullptr;
    PAGE *page = &held[places[index] - 1];
    page->used = operations;
    return page;
}

TRV_PAGED_STORAGE_FILE::PAGE *TRV_PAGED_STORAGE_FILE::Load(std::uint64_t index, int &result)
{
    result = 0;
    if (PAGE *page = Held(index)) return page;
    const std::uint64_t start = index * PAGE_SIZE;
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(PAGE_SIZE, length - start));
    PAGE *page = nullptr;
    try
    {
        if (places.size() <= index) places.resize(index + 1);
        if (held.size() < MOST_PAGES)
            page = &held.emplace_back(PAGE{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[PAGE_SIZE]), NONE, 0});
    }
    catch (const std::bad_alloc &)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    if (!page)
    {
        // The page used longest ago gives its memory; the current operation keeps its own.
        for (PAGE &candidate : held)
            if (candidate.used != operations && (!page || candidate.used < page->used)) page = &candidate;
        if (!page)
        {
            result = TRV_ENOMEM;
            return nullptr;
        }
        if (page->index != NONE) places[page->index] = 0;
        page->index = NONE;
    }
    page->used = operations;
    result = beneath->Read(start, page->bytes.get(), count);
    if (result)
    {
        // The page holds nothing, and is the first to give its memory.
        page->used = 0;
        return nullptr;
    }
    page->index = index;
    places[index] = static_cast<std::uint32_t>(page - held.data()) + 1;
    return page;
}

int TRV_PAGED_STORAGE_FILE::ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count, bool load)
{
    if (position > length || length - position < count) return TRV_EINVAL;
    operations++;
    const std::uint64_t end = position + count;
    for (std::uint64_t at = position; at < end;)
    {
        const std::uint64_t index = at / PAGE_SIZE;
        const auto offset = static_cast<std::uint32_t>(at % PAGE_SIZE);
        const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(PAGE_SIZE - offset, end - at));
        PAGE *page = Held(index);
        if (!page && load)
        {
            int result = 0;
            page = Load(index, result);
            if (result) return result;
        }
        if (page)
            std::memcpy(out + (at - position), page->bytes.get() + offset, piece);
        else if (int result = beneath->Read(at, out + (at - position), piece))
            return result;
        at += piece;
    }
    return 0;
}

int TRV_PAGED_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    return ReadPieces(position, static_cast<std::uint8_t *>(buffer), count, count <= PAGE_SIZE);
}

int TRV_PAGED_STORAGE_FILE::ReadPassing(std::uint64_t position, void *buffer, std::uint32_t count)
{
    return ReadPieces(position, static_cast<std::uint8_t *>(buffer), count, false);
}

int TRV_PAGED_STORAGE_FILE::Write(std::uint64_t, const void *, std::uint32_t)
{
    return TRV_EACCES;
}

int TRV_PAGED_STORAGE_FILE::Truncate(std::uint64_t)
{
    return TRV_EACCES;
}

int TRV_PAGED_STORAGE_FILE::Reserve(std::uint64_t, std::uint64_t)
{
    return TRV_EACCES;
}

const std::uint8_t *TRV_PAGED_STORAGE_FILE::HeldBytes(std::uint64_t position, std::uint32_t count)
{
    if (position > length || length - position < count) return nullptr;
    const auto offset = static_cast<std::uint32_t>(position % PAGE_SIZE);
    if (PAGE_SIZE - offset < count) return nullptr;
    const PAGE *page = Held(position / PAGE_SIZE);
    return page ? page->bytes.get() + offset : nullptr;
}
