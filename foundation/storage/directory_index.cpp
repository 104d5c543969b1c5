// Sections:
//   [1] TRV_DIRECTORY_INDEX: building, the store and the slots, lookups, changes, the
//       places' sizes
//   [2] TRV_DIRECTORY_INDEXES
#include "foundation/storage/directory_index.hpp"

#include "foundation/storage/storage.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace
{

// The character count of the name of the record at bytes (a record that parsed).
std::uint32_t StoredNameLength(const std::uint8_t *bytes)
{
    const std::uint32_t textAt = GetU16(bytes) == TRV_LONG_INODE_MARKER ? 6 + 6 : 2 + 6;
    return GetU16(bytes + textAt) & TRV_TEXT_LENGTH_MASK;
}

} // namespace

// Building -------------------------------------------------------------------------------

std::uint32_t TRV_DIRECTORY_INDEX::Take(const std::uint8_t *bytes, std::uint32_t length, bool last)
{
    TRV_DIRECTORY_RECORD record;
    std::uint32_t at = 0;
    while (usable && at < length)
    {
        const std::uint32_t used = ParseDirectoryRecord(bytes + at, length - at, record);
        if (used == 0)
        {
            // Cut short by the end of the piece, or not a record at all.
            if (last || length - at >= LONGEST_RECORD) usable = false;
            break;
        }
        // Names compare as texts: up to a zero character, should one be stored.
        const std::u16string_view name(record.name);
        Append(record, name, name.size() == StoredNameLength(bytes + at), used);
        at += used;
    }
    return at;
}

void TRV_DIRECTORY_INDEX::Expect(std::uint32_t size)
{
    // Records of names of a few characters: some 20 bytes each.
    const std::size_t records = size / 20 + 1;
    std::size_t slotCount = 16;
    while (4 * slotCount < 5 * records)
        slotCount *= 2;
    if (slotCount > slots.size()) Rehash(slotCount);
    order.reserve(records);
    sizes.reserve(records + 1);
    store.reserve(records * (sizeof(ENTRY) + 16));
}

std::unique_ptr<TRV_DIRECTORY_INDEX> TRV_DIRECTORY_INDEX::Build(const std::uint8_t *bytes, std::uint32_t length)
{
    auto index = std::make_unique<TRV_DIRECTORY_INDEX>();
    index->Take(bytes, length, true);
    return index->usable ? std::move(index) : Unusable();
}

std::unique_ptr<TRV_DIRECTORY_INDEX> TRV_DIRECTORY_INDEX::Unusable()
{
    auto index = std::make_unique<TRV_DIRECTORY_INDEX>();
    index->usable = false;
    return index;
}

// The store and the slots -----------------------------------------------------------------

std::uint32_t TRV_DIRECTORY_INDEX::Hash(std::u16string_view name)
{
    // FNV-1a over the characters, then mixed, so that names that differ in their last
    // characters (numbered names) spread over the whole table.
    std::uint32_t hash = 2166136261u;
    for (char16_t c : name)
        hash = (hash ^ c) * 16777619u;
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    return hash ^ (hash >> 16);
}

TRV_DIRECTORY_INDEX::ENTRY TRV_DIRECTORY_INDEX::Entry(std::uint32_t key) const
{
    ENTRY entry;
    std::memcpy(&entry, store.data() + key, sizeof entry);
    return entry;
}

bool TRV_DIRECTORY_INDEX::Named(std::uint32_t key, std::u16string_view name) const
{
    const std::uint8_t *at = store.data() + key;
    std::uint16_t length;
    std::memcpy(&length, at + offsetof(ENTRY, nameLength), sizeof length);
    return length == name.size() && std::memcmp(at + sizeof(ENTRY), name.data(), 2 * name.size()) == 0;
}

std::size_t TRV_DIRECTORY_INDEX::Probe(std::u16string_view name, std::uint32_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask)
    {
        const SLOT &slot = slots[at];
        if (slot.key == 0 || (slot.hash == hash && Named(slot.key - 1, name))) return at;
    }
}

void TRV_DIRECTORY_INDEX::Rehash(std::size_t slotCount)
{
    // Only the records that had a slot take one again, in file order, each in the first
    // free slot of its probe: as they would have were the table this large from the
    // start. (Later records of a name never had one; the first is the one found.)
    slots.assign(slotCount, SLOT{0, 0});
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t key : order)
    {
        if (key == CUT || !Entry(key).slotted) continue;
        const std::uint32_t hash = Entry(key).hash;
        std::size_t at = hash & mask;
        while (slots[at].key != 0)
            at = (at + 1) & mask;
        slots[at] = SLOT{hash, key + 1};
    }
}

void TRV_DIRECTORY_INDEX::Unslot(std::uint32_t key)
{
    // With no name twice, every record has its slot, on its probe from its home.
    const std::size_t mask = slots.size() - 1;
    std::size_t gap = Entry(key).hash & mask;
    while (slots[gap].key != key + 1)
        gap = (gap + 1) & mask;
    slots[gap] = SLOT{0, 0};
    // Later slots of the run move back into the gap where their probe would pass it.
    for (std::size_t next = (gap + 1) & mask; slots[next].key != 0; next = (next + 1) & mask)
    {
        const std::size_t home = slots[next].hash & mask;
        const bool passesGap = next > gap ? (home <= gap || home > next) : (home <= gap && home > next);
        if (passesGap)
        {
            slots[gap] = slots[next];
            slots[next] = SLOT{0, 0};
            gap = next;
        }
    }
}

// Lookups ---------------------------------------------------------------------------------

std::uint32_t TRV_DIRECTORY_INDEX::Find(std::u16string_view name) const
{
    if (slots.empty()) return NOT_FOUND;
    const SLOT &slot = slots[Probe(name, Hash(name))];
    return slot.key == 0 ? NOT_FOUND : slot.key - 1;
}

std::uint32_t TRV_DIRECTORY_INDEX::Key(std::uint32_t n) const
{
    if (cutCount == 0) return order[n];
    for (std::uint32_t key : order)
        if (key != CUT && n-- == 0) return key;
    return NOT_FOUND;
}

std::size_t TRV_DIRECTORY_INDEX::Bytes() const
{
    return sizeof *this + store.capacity() + sizeof(std::uint32_t) * (order.capacity() + sizes.capacity()) +
           sizeof(SLOT) * slots.capacity();
}

std::uint32_t TRV_DIRECTORY_INDEX::Fill(std::uint32_t key, TRV_DIRECTORY_RECORD &record) const
{
    const ENTRY entry = Entry(key);
    if (!entry.whole) return 0;
    record.inode = entry.inode;
    record.objectId = entry.objectId;
    record.wordA = entry.wordA;
    record.wordB = entry.wordB;
    std::memcpy(record.name, store.data() + key + sizeof(ENTRY), 2 * std::size_t(entry.nameLength));
    record.name[entry.nameLength] = 0;
    return entry.size;
}

// Changes ---------------------------------------------------------------------------------

void TRV_DIRECTORY_INDEX::Append(const TRV_DIRECTORY_RECORD &record, std::u16string_view name, bool whole,
                                 std::uint32_t size)
{
    if (4 * slots.size() < 5 * (order.size() - cutCount + 1)) Rehash(std::max<std::size_t>(16, 2 * slots.size()));
    const std::uint32_t hash = Hash(name);
    SLOT &slot = slots[Probe(name, hash)];
    const bool first = slot.key == 0;
    const ENTRY entry{static_cast<std::uint32_t>(order.size()),
                      size,
                      hash,
                      record.inode,
                      record.objectId,
                      record.wordA,
                      record.wordB,
                      static_cast<std::uint16_t>(name.size()),
                      static_cast<std::uint8_t>(whole),
                      static_cast<std::uint8_t>(first)};
    const std::size_t at = store.size();
    // Room first, so that no copy can fail halfway; the bytes are copied in, not zeroed
    // and then overwritten, the entry and a name of a record (128 characters at most) at
    // once.
    const std::size_t length = sizeof entry + 2 * name.size();
    if (store.capacity() - at < length) store.reserve(std::max(at + length, 2 * store.capacity()));
    std::uint8_t bytes[sizeof entry + 2 * TRV_MAX_NAME_LENGTH];
    std::memcpy(bytes, &entry, sizeof entry);
    if (name.size() <= TRV_MAX_NAME_LENGTH)
    {
        std::memcpy(bytes + sizeof entry, name.data(), 2 * name.size());
        store.insert(store.end(), bytes, bytes + length);
    }
    else
    {
        const auto *nameBytes = reinterpret_cast<const std::uint8_t *>(name.data());
        store.insert(store.end(), bytes, bytes + sizeof entry);
        store.insert(store.end(), nameBytes, nameBytes + 2 * name.size());
    }
    order.push_back(static_cast<std::uint32_t>(at));
    PushSize(size, end);
    if (first)
        slot = SLOT{hash, static_cast<std::uint32_t>(at + 1)};
    else
        repeated = true;
    end += size;
}

bool TRV_DIRECTORY_INDEX::Cut(std::uint32_t position, std::uint32_t size)
{
    if (!usable || repeated || size > end || position >= end) return false;
    const std::size_t place = PlaceAt(position);
    if (place >= order.size() || order[place] == CUT || StartOf(place) != position ||
        Entry(order[place]).size != size)
        return false;
    Unslot(order[place]);
    order[place] = CUT;
    cutCount++;
    AddSize(place, -static_cast<std::int64_t>(size));
    end -= size;
    // Cut records keep their places, and their entries the store, until they are half of
    // the records: then both go at once.
    if (2 * cutCount > order.size()) Compact();
    return true;
}

void TRV_DIRECTORY_INDEX::Compact()
{
    std::vector<std::uint8_t> kept;
    kept.reserve(store.size());
    std::vector<std::uint32_t> keys;
    keys.reserve(order.size() - cutCount);
    for (std::uint32_t key : order)
    {
        if (key == CUT) continue;
        const std::size_t length = sizeof(ENTRY) + 2 * std::size_t(Entry(key).nameLength);
        const auto moved = static_cast<std::uint32_t>(kept.size());
        kept.insert(kept.end(), store.data() + key, store.data() + key + length);
        const auto place = static_cast<std::uint32_t>(keys.size());
        std::memcpy(kept.data() + moved + offsetof(ENTRY, place), &place, sizeof place);
        keys.push_back(moved);
    }
    store = std::move(kept);
    order = std::move(keys);
    cutCount = 0;
    sizes.assign(1, 0);
    std::uint32_t before = 0;
    for (std::uint32_t key : order)
    {
        PushSize(Entry(key).size, before);
        before += Entry(key).size;
    }
    // The keys have changed with the store.
    Rehash(slots.size());
}

// The places' sizes ------------------------------------------------------------------------

// A Fenwick tree over the places: sizes[i] holds the sizes of the places (i - lowest bit
// of i, i], counted from 1, so that a record's start, a change of a size and the place at
// a position each take O(log n) steps.

std::uint32_t TRV_DIRECTORY_INDEX::StartOf(std::size_t place) const
{
    std::uint64_t sum = 0;
    for (std::size_t i = place; i > 0; i &= i - 1)
        sum += sizes[i];
    return static_cast<std::uint32_t>(sum);
}

void TRV_DIRECTORY_INDEX::AddSize(std::size_t place, std::int64_t change)
{
    for (std::size_t i = place + 1; i < sizes.size(); i += i & (~i + 1))
        sizes[i] = static_cast<std::uint32_t>(sizes[i] + change);
}

void TRV_DIRECTORY_INDEX::PushSize(std::uint32_t size, std::uint32_t before)
{
    // before is StartOf(i - 1): the sizes of every place there is.
    const std::size_t i = sizes.size();
    const std::size_t low = i & (~i + 1);
    sizes.push_back(size + before - StartOf(i - low));
}

std::size_t TRV_DIRECTORY_INDEX::PlaceAt(std::uint32_t position) const
{
    // The most places whose sizes add up to position or less: the place after them is the
    // record that holds position (cut places, of size 0, are passed over).
    std::size_t place = 0;
    std::uint64_t remaining = position;
    std::size_t step = 1;
    while (2 * step < sizes.size())
        step *= 2;
    for (; step > 0; step /= 2)
        if (place + step < sizes.size() && sizes[place + step] <= remaining)
        {
            place += step;
            remaining -= sizes[place];
        }
    return place;
}

// [2] TRV_DIRECTORY_INDEXES ---------------------------------------------------------------

TRV_DIRECTORY_INDEXES::KEPT *TRV_DIRECTORY_INDEXES::Find(std::uint32_t inode)
{
    if (inode < TRV_INODE_LIMIT) return inode < places.size() ? places[inode] : nullptr;
    const auto found = kept.find(inode);
    return found == kept.end() ? nullptr : &found->second;
}

TRV_DIRECTORY_INDEX *TRV_DIRECTORY_INDEXES::Use(std::uint32_t inode)
{
    KEPT *entry = Find(inode);
    if (!entry) return nullptr;
    if (entry != newest)
    {
        Unlink(*entry);
        MakeNewest(*entry);
    }
    return entry->index.get();
}

bool TRV_DIRECTORY_INDEXES::HoldsUnplaced(std::uint32_t inode) const
{
    return !kept.empty() && kept.count(inode) != 0;
}

TRV_DIRECTORY_INDEX *TRV_DIRECTORY_INDEXES::Keep(std::uint32_t inode, std::unique_ptr<TRV_DIRECTORY_INDEX> index)
{
    Take(inode);
    if (!index) return nullptr;
    KEPT *entry = nullptr;
    try
    {
        entry = &kept[inode];
    }
    catch (const std::bad_alloc &)
    {
        // Without it lookups read the records again: slower, never wrong.
        return nullptr;
    }
    if (!Place(inode, entry))
    {
        kept.erase(inode);
        return nullptr;
    }
    entry->bytes = index->Bytes() + ENTRY_BYTES;
    entry->index = std::move(index);
    entry->inode = inode;
    MakeNewest(*entry);
    bytes += entry->bytes;
    while (bytes > budget && oldest != entry)
        Take(oldest->inode);
    return entry->index.get();
}

std::unique_ptr<TRV_DIRECTORY_INDEX> TRV_DIRECTORY_INDEXES::Take(std::uint32_t inode)
{
    if (!Holds(inode)) return nullptr;
    const auto found = kept.find(inode);
    if (found == kept.end()) return nullptr;
    std::unique_ptr<TRV_DIRECTORY_INDEX> index = std::move(found->second.index);
    Unlink(found->second);
    bytes -= found->second.bytes;
    kept.erase(found);
    Place(inode, nullptr);
    return index;
}

void TRV_DIRECTORY_INDEXES::Grown(std::uint32_t inode)
{
    KEPT *entry = Find(inode);
    if (!entry) return;
    const std::size_t now = entry->index->Bytes() + ENTRY_BYTES;
    bytes = bytes - entry->bytes + now;
    entry->bytes = now;
    while (bytes > budget && oldest != entry)
        Take(oldest->inode);
}

void TRV_DIRECTORY_INDEXES::MakeNewest(KEPT &entry)
{
    entry.newer = nullptr;
    entry.older = newest;
    if (newest) newest->newer = &entry;
    newest = &entry;
    if (!oldest) oldest = &entry;
}

void TRV_DIRECTORY_INDEXES::Unlink(KEPT &entry)
{
    (entry.newer ? entry.newer->older : newest) = entry.older;
    (entry.older ? entry.older->newer : oldest) = entry.newer;
    entry.newer = entry.older = nullptr;
}

bool TRV_DIRECTORY_INDEXES::Place(std::uint32_t inode, KEPT *entry)
{
    // Only inodes the format has are placed; any other is looked up in the table.
    if (inode >= TRV_INODE_LIMIT) return true;
    if (inode >= places.size())
    {
        if (!entry) return true;
        try
        {
            places.resize(std::min<std::size_t>(TRV_INODE_LIMIT, std::max<std::size_t>(inode + 1, 2 * places.size())),
                          nullptr);
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
    }
    places[inode] = entry;
    return true;
}
