#include "foundation/storage/directory_index.hpp"

#include "foundation/storage/storage.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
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
    return static_cast<std::uint32_t>(std::hash<std::u16string_view>{}(name));
}

TRV_DIRECTORY_INDEX::ENTRY TRV_DIRECTORY_INDEX::Entry(std::uint32_t number) const
{
    ENTRY entry;
    std::memcpy(&entry, store.data() + order[number], sizeof entry);
    return entry;
}

bool TRV_DIRECTORY_INDEX::Named(std::uint32_t number, std::u16string_view name) const
{
    const std::uint8_t *at = store.data() + order[number];
    std::uint16_t length;
    std::memcpy(&length, at + offsetof(ENTRY, nameLength), sizeof length);
    return length == name.size() && std::memcmp(at + sizeof(ENTRY), name.data(), 2 * name.size()) == 0;
}

std::u16string_view TRV_DIRECTORY_INDEX::NameOf(std::uint32_t number, std::u16string &room) const
{
    const ENTRY entry = Entry(number);
    room.resize(entry.nameLength);
    std::memcpy(room.data(), store.data() + order[number] + sizeof(ENTRY), 2 * room.size());
    return room;
}

std::size_t TRV_DIRECTORY_INDEX::Probe(std::u16string_view name, std::uint32_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask)
    {
        const SLOT &slot = slots[at];
        if (slot.number == 0 || (slot.hash == hash && Named(slot.number - 1, name))) return at;
    }
}

void TRV_DIRECTORY_INDEX::Rehash(std::size_t slotCount)
{
    slots.assign(slotCount, SLOT{0, 0});
    // The first record of each name, in file order, takes the slot: later ones of the
    // same name were never in the table.
    std::u16string room;
    for (std::uint32_t number = 0; number < order.size(); number++)
    {
        const std::u16string_view name = NameOf(number, room);
        const std::uint32_t hash = Hash(name);
        SLOT &slot = slots[Probe(name, hash)];
        if (slot.number == 0) slot = SLOT{hash, number + 1};
    }
}

// Lookups ---------------------------------------------------------------------------------

std::uint32_t TRV_DIRECTORY_INDEX::Find(std::u16string_view name) const
{
    if (slots.empty()) return NOT_FOUND;
    const SLOT &slot = slots[Probe(name, Hash(name))];
    return slot.number == 0 ? NOT_FOUND : slot.number - 1;
}

std::uint32_t TRV_DIRECTORY_INDEX::Fill(std::uint32_t number, TRV_DIRECTORY_RECORD &record) const
{
    const ENTRY entry = Entry(number);
    if (!entry.whole) return 0;
    record.inode = entry.inode;
    record.objectId = entry.objectId;
    record.wordA = entry.wordA;
    record.wordB = entry.wordB;
    std::memcpy(record.name, store.data() + order[number] + sizeof(ENTRY), 2 * std::size_t(entry.nameLength));
    record.name[entry.nameLength] = 0;
    return entry.size;
}

// Changes ---------------------------------------------------------------------------------

void TRV_DIRECTORY_INDEX::Append(const TRV_DIRECTORY_RECORD &record, std::u16string_view name, bool whole,
                                 std::uint32_t size)
{
    if (2 * (order.size() + 1) > slots.size()) Rehash(std::max<std::size_t>(16, 2 * slots.size()));
    const ENTRY entry{end,         size,         record.inode, record.objectId, record.wordA,
                      record.wordB, static_cast<std::uint16_t>(name.size()), static_cast<std::uint16_t>(whole)};
    const std::size_t at = store.size();
    store.resize(at + sizeof entry + 2 * name.size());
    std::memcpy(store.data() + at, &entry, sizeof entry);
    std::memcpy(store.data() + at + sizeof entry, name.data(), 2 * name.size());
    order.push_back(static_cast<std::uint32_t>(at));
    const std::uint32_t hash = Hash(name);
    SLOT &slot = slots[Probe(name, hash)];
    if (slot.number == 0)
        slot = SLOT{hash, static_cast<std::uint32_t>(order.size())};
    else
        repeated = true;
    end += size;
}

bool TRV_DIRECTORY_INDEX::Cut(std::uint32_t position, std::uint32_t size)
{
    if (!usable || repeated || size > end) return false;
    const auto at = std::lower_bound(order.begin(), order.end(), position,
                                     [this](std::uint32_t offset, std::uint32_t p)
                                     {
                                         std::uint32_t held;
                                         std::memcpy(&held, store.data() + offset + offsetof(ENTRY, position), 4);
                                         return held < p;
                                     });
    const auto number = static_cast<std::uint32_t>(at - order.begin());
    if (at == order.end() || Entry(number).position != position || Entry(number).size != size) return false;
    deadBytes += sizeof(ENTRY) + 2 * std::size_t(Entry(number).nameLength);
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
        for (std::uint32_t n = 0; n < order.size(); n++)
        {
            const std::size_t length = sizeof(ENTRY) + 2 * std::size_t(Entry(n).nameLength);
            const std::uint8_t *from = store.data() + order[n];
            order[n] = static_cast<std::uint32_t>(kept.size());
            kept.insert(kept.end(), from, from + length);
        }
        store = std::move(kept);
        deadBytes = 0;
    }
    Rehash(slots.size());
    return true;
}
