// Where each name's record starts in one directory, and what it holds: the lookup of a
// name costs about the same in a directory of ten entries and of ten thousand. A storage
// keeps one for each of the directories it has looked names up in last, as many as fit
// its budget of memory (TRV_DIRECTORY_INDEXES), built from the directory's bytes at the
// first lookup, and drops it whenever those bytes change in a way the index does not
// follow.
//
// Sections:
//   [1] TRV_DIRECTORY_INDEX:   one directory's records
//   [2] TRV_DIRECTORY_INDEXES: the indexes a storage keeps
#pragma once

#include "foundation/storage/storage_format.hpp"
#include "foundation/text/ichar.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TRV_DIRECTORY_RECORD;

// [1] TRV_DIRECTORY_INDEX: one directory's records ----------------------------------------

class TRV_DIRECTORY_INDEX
{
public:
    static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFF;
    // The longest record: a long inode number, the four words and 128 16-bit characters.
    static constexpr std::uint32_t LONGEST_RECORD = 6 + 8 + 2 * 128;

    // Building from the directory's bytes, piece by piece from the start: takes the whole
    // records at the start of bytes[0, length) and gives the bytes it took; the rest comes
    // again, with more after it. last: no more bytes follow. A record that does not parse
    // makes the index not usable: its lookups must read the records one by one, as the
    // format reads them, to stop where that reading stops.
    std::uint32_t Take(const std::uint8_t *bytes, std::uint32_t length, bool last);
    // Makes room for the records of a directory of size bytes, to be taken.
    void Expect(std::uint32_t size);
    static std::unique_ptr<TRV_DIRECTORY_INDEX> Build(const std::uint8_t *bytes, std::uint32_t length);
    // Not usable: no record is known.
    static std::unique_ptr<TRV_DIRECTORY_INDEX> Unusable();

    bool Usable() const { return usable; }
    void MakeUnusable() { usable = false; }
    // Records are named by a key, good until the index changes: the key of the first
    // record named name (names compare exactly), or NOT_FOUND.
    std::uint32_t Find(std::u16string_view name) const;
    // The key of the n-th record in file order.
    std::uint32_t Key(std::uint32_t n) const;
    std::uint32_t PositionOf(std::uint32_t key) const { return StartOf(Entry(key).place); }
    // The record's fields, and its size in bytes; 0 when the index does not hold its name
    // as stored (a name with a zero character in it), which must then be read.
    std::uint32_t Fill(std::uint32_t key, TRV_DIRECTORY_RECORD &record) const;
    // Where the records end: the directory's size.
    std::uint32_t End() const { return end; }
    std::size_t Count() const { return order.size() - cutCount; }
    // The memory the index holds: itself and the room of its tables.
    std::size_t Bytes() const;

    // A record of size bytes was appended at End(); its name as stored is whole when it
    // holds no zero character, else name is the part before the first one.
    void Append(const TRV_DIRECTORY_RECORD &record, std::u16string_view name, bool whole, std::uint32_t size);
    // The record at position of size bytes was removed, and the later ones moved down over
    // it. False when the index cannot follow (position is no record of it, or a name is
    // there twice): it must then be dropped.
    bool Cut(std::uint32_t position, std::uint32_t size);

private:
    // What a record holds, followed in the store by its name's characters: a lookup
    // touches the slot and this, nothing else.
    struct ENTRY
    {
        std::uint32_t place; // in order
        std::uint32_t size;
        std::uint32_t hash;
        std::uint32_t inode;
        std::uint16_t objectId;
        std::uint16_t wordA;
        std::uint16_t wordB;
        std::uint16_t nameLength;
        std::uint8_t whole;
        std::uint8_t slotted; // the first record of its name: the one the slots find
    };
    struct SLOT
    {
        std::uint32_t hash;
        std::uint32_t key; // the record's key + 1, 0 for an empty slot
    };

    static std::uint32_t Hash(std::u16string_view name);
    ENTRY Entry(std::uint32_t key) const;
    // Whether the record is named name (as the index holds it).
    bool Named(std::uint32_t key, std::u16string_view name) const;
    // The slot of name's first record, or of the empty slot where it would go.
    std::size_t Probe(std::u16string_view name, std::uint32_t hash) const;
    void Rehash(std::size_t slotCount);
    // Takes the slot of the record out (no name is there twice).
    void Unslot(std::uint32_t key);
    // Drops the places and entries of cut records; the keys change.
    void Compact();
    // Where the record at place starts; its size changed by change; a new place at the
    // end, after places whose sizes add up to before; the place of the record that holds
    // position.
    std::uint32_t StartOf(std::size_t place) const;
    void AddSize(std::size_t place, std::int64_t change);
    void PushSize(std::uint32_t size, std::uint32_t before);
    std::size_t PlaceAt(std::uint32_t position) const;

    static constexpr std::uint32_t CUT = 0xFFFFFFFF;

    // The entries, each followed by its name's characters; a record's key is where its
    // entry starts. order holds the keys by place, in file order, CUT for a record cut;
    // sizes adds up the sizes of the places (a cut place has none), which tells where
    // each record starts.
    std::vector<std::uint8_t> store;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> sizes = std::vector<std::uint32_t>(1, 0);
    std::size_t cutCount = 0;
    // Open addressing over the first record of each name, at most four fifths full: a
    // run of probes stays in one or two cache lines.
    std::vector<SLOT> slots;
    std::uint32_t end = 0;
    bool usable = true;
    // A name is there twice: the first is found, but a cut could make the second first.
    bool repeated = false;
};

// [2] TRV_DIRECTORY_INDEXES: the indexes a storage keeps ----------------------------------

// The indexes of a storage by the inode of their directory, within a budget of the memory
// they hold: beyond it the ones used longest ago go, to be built again when their
// directories are looked into again. A count of indexes would be no bound: an index of
// ten thousand names holds a thousand times what one of ten holds, and a storage looked
// into round robin over more directories than the count rebuilds one at nearly every
// lookup. Finding an index, counting it as used and choosing the one to drop each take
// constant time.
class TRV_DIRECTORY_INDEXES
{
public:
    // Every directory of the largest files the editor works with: one of 2,000 windows
    // (8 MiB, 2,004 directories of 16,000 records; the format's inodes allow some 2,900
    // windows) takes 1.9 MiB, one of 10,000 objects in 500 directories 0.9 MiB, each of
    // the editor's own files less than 70 KiB. However large a file, its indexes hold no
    // more than this, the one in use aside.
    static constexpr std::size_t BUDGET = 4 << 20;

    explicit TRV_DIRECTORY_INDEXES(std::size_t budget = BUDGET) : budget(budget) {}
    TRV_DIRECTORY_INDEXES(const TRV_DIRECTORY_INDEXES &) = delete;
    TRV_DIRECTORY_INDEXES &operator=(const TRV_DIRECTORY_INDEXES &) = delete;

    // The index of inode, counted as used now; null when none is kept.
    TRV_DIRECTORY_INDEX *Use(std::uint32_t inode);
    // Whether inode has an index kept: at once for every inode the format has, without a
    // lookup (every write of a storage asks).
    bool Holds(std::uint32_t inode) const
    {
        return inode < TRV_INODE_LIMIT ? inode < places.size() && places[inode] : HoldsUnplaced(inode);
    }
    // Keeps index as inode's, used now, in place of any it had; then the indexes used
    // longest ago go until the memory held fits the budget (index itself stays, however
    // large). The index kept, or null when memory ran out (nothing of inode is kept then).
    TRV_DIRECTORY_INDEX *Keep(std::uint32_t inode, std::unique_ptr<TRV_DIRECTORY_INDEX> index);
    // Takes inode's index out; null when none is kept.
    std::unique_ptr<TRV_DIRECTORY_INDEX> Take(std::uint32_t inode);
    // inode's index, kept, took in more records where it is: the memory it holds is counted
    // anew, and the indexes used longest ago go until the memory fits the budget (this one
    // stays, however large).
    void Grown(std::uint32_t inode);

    std::size_t Count() const { return kept.size(); }
    // The memory the indexes kept hold, as the budget counts it: the indexes and their
    // entries here.
    std::size_t Bytes() const { return bytes; }
    std::size_t Budget() const { return budget; }

private:
    // An index kept, in the order of use through newer and older.
    struct KEPT
    {
        std::unique_ptr<TRV_DIRECTORY_INDEX> index;
        std::size_t bytes = 0; // counted when it was kept or last grew
        std::uint32_t inode = 0;
        KEPT *newer = nullptr;
        KEPT *older = nullptr;
    };
    // What keeping an index costs besides the index and its tables: its entry and its
    // place in the table, and the system's own two words at each of the six blocks they
    // take.
    static constexpr std::size_t ENTRY_BYTES = sizeof(KEPT) + 2 * sizeof(void *) + 6 * 2 * sizeof(void *);

    // inode's entry, or null when none is kept.
    KEPT *Find(std::uint32_t inode);
    void MakeNewest(KEPT &entry);
    void Unlink(KEPT &entry);
    // Notes entry (null: none) as inode's in places; false when memory runs out.
    bool Place(std::uint32_t inode, KEPT *entry);
    bool HoldsUnplaced(std::uint32_t inode) const;

    std::unordered_map<std::uint32_t, KEPT> kept; // its elements stay where they are
    KEPT *newest = nullptr;
    KEPT *oldest = nullptr;
    // By inode, for the inodes the format has: the entry of kept that holds it, or null.
    // Every lookup of a path asks for one or two, most of them in another directory than
    // the one before: a table's lookup each would cost more than the rest of the step. As
    // long as the largest such inode kept.
    std::vector<KEPT *> places;
    std::size_t bytes = 0;
    std::size_t budget;
};
