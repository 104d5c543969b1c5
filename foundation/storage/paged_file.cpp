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
    try
    {
        // The places take the whole file at the first load: they grow no more. The pages
        // held grow as they come, so that their table takes only what is in use.
        if (places.size() < pages) places.resize(static_cast<std::size_t>(pages));
        pieces.assign(static_cast<std::size_t>(to - from), TRV_READ_PIECE{nullptr, 0});
    }
    catch (const std::bad_alloc &)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    // Every page of the read is placed before it, so that the clock passes it by, and is
    // read straight into its memory. A page held already, or one with no room, takes its
    // bytes into the spare page, which keeps none of them.
    PAGE *wanted = TakePage();
    if (!wanted)
    {
        result = TRV_ENOMEM;
        return nullptr;
    }
    Place(*wanted, index);
    const std::size_t wantedPlace = places[index] - 1;
    const auto PageBytes = [&](std::uint64_t at)
    { return static_cast<std::size_t>(std::min<std::uint64_t>(PAGE_SIZE, length - at * PAGE_SIZE)); };
    pieces[static_cast<std::size_t>(index - from)] = TRV_READ_PIECE{wanted->bytes.get(), PageBytes(index)};
    for (std::uint64_t at = from; at < to; at++)
    {
        if (at == index) continue;
        std::uint8_t *into = nullptr;
        if (!places[at])
            if (PAGE *page = TakePage())
            {
                Place(*page, at);
                into = page->bytes.get();
            }
        if (!into)
        {
            if (!spare) spare.reset(new (std::nothrow) std::uint8_t[PAGE_SIZE]);
            if (!spare && at > index)
            {
                // No memory for more: the read ends before this page.
                to = at;
                break;
            }
            if (!spare)
            {
                Unplace(from, to);
                result = TRV_ENOMEM;
                return nullptr;
            }
            into = spare.get();
        }
        pieces[static_cast<std::size_t>(at - from)] = TRV_READ_PIECE{into, PageBytes(at)};
    }
    result = to - from > 1 ? beneath->ReadScattered(start, pieces.data(), static_cast<int>(to - from))
                           : beneath->Read(start, pieces[0].bytes, static_cast<std::uint32_t>(pieces[0].count));
    if (result)
    {
        Unplace(from, to);
        return nullptr;
    }
    lastLoaded = index;
    for (std::uint64_t at = index + 1; at < to; at++)
        if (pieces[static_cast<std::size_t>(at - from)].bytes != spare.get()) lastLoaded = at;
    return &held[wantedPlace];
}

void TRV_PAGED_STORAGE_FILE::Unplace(std::uint64_t from, std::uint64_t to)
{
    // The pages the read was to fill hold nothing, and are the first to give their memory.
    for (std::uint64_t at = from; at < to; at++)
    {
        const void *into = pieces[static_cast<std::size_t>(at - from)].bytes;
        if (!places[at] || (into && into == spare.get())) continue;
        PAGE &page = held[places[at] - 1];
        if (page.bytes.get() != into) continue;
        places[at] = 0;
        page.index = NONE;
        page.used = 0;
        heldCount--;
    }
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
