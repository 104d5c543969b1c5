#include "foundation/storage/paged_file.hpp"

#include "foundation/errors.hpp"

#include <algorithm>
#include <cstring>
#include <new>

TRV_PAGED_STORAGE_FILE::TRV_PAGED_STORAGE_FILE(std::unique_ptr<TRV_STORAGE_FILE> file, std::uint64_t length)
    : beneath(std::move(file)), length(length)
{
}

TRV_PAGED_STORAGE_FILE::~TRV_PAGED_STORAGE_FILE() = default;

TRV_PAGED_STORAGE_FILE::PAGE *TRV_PAGED_STORAGE_FILE::Held(std::uint64_t index)
{
    if (index >= places.size() || !places[index]) return nullptr;
    PAGE *page = &held[places[index] - 1];
    page->used = operations;
    page->referenced = true;
    return page;
}

TRV_PAGED_STORAGE_FILE::PAGE *TRV_PAGED_STORAGE_FILE::TakePage()
{
    try
    {
        if (held.size() < MOST_PAGES)
            return &held.emplace_back(
                PAGE{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[PAGE_SIZE]), NONE, 0});
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
    // Two rounds pass every page, each used again since the clock passed it the first time
    // round: only the current operation's own pages, a few, are passed twice.
    for (std::size_t step = 0; step < 3 * held.size(); step++)
    {
        PAGE &page = held[hand];
        hand = (hand + 1) % held.size();
        if (page.index != NONE && page.used == operations) continue;
        if (page.index != NONE && page.referenced)
        {
            page.referenced = false;
            continue;
        }
        if (page.index != NONE)
        {
            places[page.index] = 0;
            page.index = NONE;
            heldCount--;
        }
        return &page;
    }
    return nullptr;
}

void TRV_PAGED_STORAGE_FILE::Place(PAGE &page, std::uint64_t index)
{
    page.index = index;
    page.used = operations;
    page.referenced = false;
    places[index] = static_cast<std::uint32_t>(&page - held.data()) + 1;
    heldCount++;
}

TRV_PAGED_STORAGE_FILE::PAGE *TRV_PAGED_STORAGE_FILE::Load(std::uint64_t index, int &result)
{
    result = 0;
    if (PAGE *page = Held(index)) return page;
    inARow = lastLoaded != NONE && index == lastLoaded + 1 ? inARow + 1 : 0;
    const std::uint64_t pages = (length + PAGE_SIZE - 1) / PAGE_SIZE;
    // The pages [from, to) are read, in one read.
    std::uint64_t from = index, to = index + 1;
    if (++loads > FEW_LOADS)
    {
        from = index / MOST_AHEAD * MOST_AHEAD;
        to = std::min<std::uint64_t>(from + MOST_AHEAD, pages);
    }
    else if (inARow >= PAGES_IN_A_ROW)
    {
        const std::uint64_t wanted = std::uint64_t(2) << std::min<std::uint32_t>(inARow - PAGES_IN_A_ROW, 8);
        while (to - from < std::min<std::uint64_t>(wanted, MOST_AHEAD) && to < pages &&
               !(to < places.size() && places[to]))
            to++;
    }
    const std::uint64_t start = from * PAGE_SIZE;
    const auto bytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>((to - from) * PAGE_SIZE, length - start));
    try
    {
        if (places.size() < to) places.resize(to);
        if (to - from > 1 && !ahead) ahead.reset(new std::uint8_t[MOST_AHEAD * PAGE_SIZE]);
    }
    catch (const std::bad_alloc &)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    PAGE *wanted = TakePage();
    if (!wanted)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    // A single page is read straight into its memory, several aside first.
    wanted->used = operations;
    result = beneath->Read(start, to - from > 1 ? ahead.get() : wanted->bytes.get(), bytes);
    if (result)
    {
        // The page holds nothing, and is the first to give its memory.
        wanted->used = 0;
        return nullptr;
    }
    const auto Copy = [&](PAGE &page, std::uint64_t at)
    {
        const std::uint64_t offset = (at - from) * PAGE_SIZE;
        if (to - from > 1)
            std::memcpy(page.bytes.get(), ahead.get() + offset,
                        std::min<std::uint64_t>(PAGE_SIZE, bytes - offset));
        Place(page, at);
    };
    Copy(*wanted, index);
    const std::size_t wantedPlace = places[index] - 1;
    lastLoaded = index;
    for (std::uint64_t at = from; at < to; at++)
    {
        if (places[at]) continue;
        PAGE *page = TakePage();
        if (!page) break;
        Copy(*page, at);
        if (at > index) lastLoaded = at;
    }
    // Pages were added: the one asked for may have moved.
    return &held[wantedPlace];
}

int TRV_PAGED_STORAGE_FILE::ReadPieces(std::uint64_t position, std::uint8_t *out, std::uint32_t count,
                                       bool load)
{
    if (position > length || length - position < count) return TRV_EINVAL;
    operations++;
    return ReadByUnits(*beneath, position, out, count, PAGE_SIZE,
                       [&](std::uint64_t index, std::uint32_t offset, std::uint32_t,
                           int &result) -> const std::uint8_t *
                       {
                           PAGE *page = Held(index);
                           if (!page && load) page = Load(index, result);
                           return page ? page->bytes.get() + offset : nullptr;
                       });
}

int TRV_PAGED_STORAGE_FILE::Read(std::uint64_t position, void *buffer, std::uint32_t count)
{
    return ReadPieces(position, static_cast<std::uint8_t *>(buffer), count, count <= LARGEST_LOADING_READ);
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
