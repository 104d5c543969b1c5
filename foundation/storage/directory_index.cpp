#include "foundation/storage/directory_index.hpp"

#include "foundation/storage/storage.hpp"

#include <algorithm>
#include <cstring>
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

std::u16string_view TRV_DIRECTORY_INDEX::NameOf(std::uint32_t key, std::u16string &room) const
{
    room.resize(Entry(key).nameLength);
    std::memcpy(room.data(), store.data() + key + sizeof(ENTRY), 2 * room.size());
    return room;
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
    slots.assign(slotCount, SLOT{0, 0});
    // The first record of each name, in file order, takes the slot: later ones of the
    // same name were never in the table.
    std::u16string room;
    for (std::uint32_t key : order)
    {
        const std::uint32_t hash = Entry(key).hash;
        SLOT &slot = slots[Probe(NameOf(key, room), hash)];
        if (slot.key == 0) slot = SLOT{hash, key + 1};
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
    if (4 * slots.size() < 5 * (order.size() + 1)) Rehash(std::max<std::size_t>(16, 2 * slots.size()));
    const std::uint32_t hash = Hash(name);
    const ENTRY entry{end,          size,         hash, record.inode, record.objectId, record.wordA, record.wordB,
                      static_cast<std::uint16_t>(name.size()), static_cast<std::uint16_t>(whole)};
    const std::size_t at = store.size();
    store.resize(at + sizeof entry + 2 * name.size());
    std::memcpy(store.data() + at, &entry, sizeof entry);
    std::memcpy(store.data() + at + sizeof entry, name.data(), 2 * name.size());
    order.push_back(static_cast<std::uint32_t>(at));
    SLOT &slot = slots[Probe(name, hash)];
    if (slot.key == 0)
        slot = SLOT{hash, static_cast<std::uint32_t>(at + 1)};
    else
        repeated = true;
    end += size;
}

bool TRV_DIRECTORY_INDEX::Cut(std::uint32_t position, std::uint32_t size)
{
    if (!usable || repeated || size > end) return false;
    const auto at = std::lower_bound(order.begin(), order.end(), position,
                                     [this](std::uint32_t key, std::uint32_t p) { return Entry(key).position < p; });
    if (at == order.end() || Entry(*at).position != position || Entry(*at).size != size) return false;
    deadBytes += sizeof(ENTRY) + 2 * std::size_t(Entry(*at).nameLength);
    Unslot(*at);
    for (auto later = order.erase(at); later != order.end(); ++later)
    {
        std::uint8_t *field = store.data() + *later + offsetof(ENTRY, position);
        std::uint32_t held;
        std::memcpy(&held, field, 4);
        held -= size;
        std::memcpy(field, &held, 4);
    }
    end -= size;
    // The entries of cut records stay until they are half of the store: then they go.
    if (2 * deadBytes > store.size())
    {
        std::vector<std::uint8_t> kept;
        kept.reserve(store.size() - deadBytes);
        for (std::uint32_t &key : order)
        {
            const std::size_t length = sizeof(ENTRY) + 2 * std::size_t(Entry(key).nameLength);
            const std::uint8_t *from = store.data() + key;
            key = static_cast<std::uint32_t>(kept.size());
            kept.insert(kept.end(), from, from + length);
        }
        store = std::move(kept);
        deadBytes = 0;
        // The keys have changed with the store.
        Rehash(slots.size());
    }
    return true;
}
