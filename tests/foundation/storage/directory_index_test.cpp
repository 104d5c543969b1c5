// The index of a directory's records: built from the bytes, kept in step with appends and
// cuts, and in a storage always giving what reading the records one by one gives, through
// deletes, renames, links, raw writes, failed commits and reopening.
#include "foundation/storage/directory_index.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// [1] The index over bytes ----------------------------------------------------------------

// The bytes of one record; wide = false stores the name in 8-bit form.
std::vector<std::uint8_t> Record(std::uint32_t inode, std::u16string_view name, bool wide = true,
                                 std::uint16_t objectId = 0)
{
    // Fields go out as 16-bit words, low byte first: inode, objectId, the fixed 7 and 9, then the
    // length word, then the name without a terminator. Record(5, u"a") therefore makes five words
    // and one wide character, 12 bytes; the same name in 8-bit form takes 11.
    std::vector<std::uint8_t> bytes;
    auto word = [&](std::uint16_t w)
    {
        bytes.push_back(static_cast<std::uint8_t>(w));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    };
    // An inode at or above the marker cannot stand in one word, as it would read as the marker
    // itself. It takes three words instead: the marker, the low half, the high half. 70000 is
    // 0x11170, so 0x1170 and then 0x0001 follow the marker, and the fixed fields grow from 10
    // bytes to 14.
    if (inode < TRV_LONG_INODE_MARKER)
        word(static_cast<std::uint16_t>(inode));
    else
    {
        word(TRV_LONG_INODE_MARKER);
        word(static_cast<std::uint16_t>(inode));
        word(static_cast<std::uint16_t>(inode >> 16));
    }
    word(objectId);
    // These two values are the same in every record made here, so a test can expect wordA to be 7
    // and wordB to be 9 without passing them in.
    word(7);
    word(9);
    // The length counts characters, not bytes, and shares its word with the flag that tells the
    // form of the name. A reader must take the flag off before using the length, and double it for
    // a wide name.
    word(static_cast<std::uint16_t>(name.size() | (wide ? TRV_TEXT_WIDE : 0)));
    // The 8-bit form keeps the low byte of each character, so a name passed with wide = false must
    // have no character above 255 or it changes on the way.
    for (char16_t c : name)
        if (wide)
            word(c);
        else
            bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

// Records follow each other with no padding or count between them. The position of a record is
// therefore the sum of the sizes before it, which the tests rely on when they compute positions.
std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>> &records)
{
    std::vector<std::uint8_t> bytes;
    for (const auto &record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

TEST(DirectoryIndex, FindsTheFirstRecordOfANameWithItsFields)
{
    // The sizes are 12, 12, 20, 16 and 12 bytes, so the records start at 0, 12, 24, 44 and 60.
    // Between them they cover the short and the long inode, the wide and the 8-bit name, and one
    // name that comes twice.
    const auto dot = Record(0, u"."), a = Record(5, u"a"), big = Record(70000, u"big", true, 4000),
               narrow = Record(6, u"narrow", false), again = Record(8, u"a");
    const std::vector<std::uint8_t> bytes = Join({dot, a, big, narrow, again});
    const auto index = TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(index->Usable());
    // Both records named "a" are counted, though a lookup of that name reaches the first one.
    EXPECT_EQ(index->Count(), 5u);
    EXPECT_EQ(index->End(), bytes.size());
    const struct
    {
        std::u16string name;
        std::uint32_t position;
        std::uint32_t inode;
    } cases[] = {
        {u".", 0, 0},
        {u"a", static_cast<std::uint32_t>(dot.size()), 5},
        {u"big", static_cast<std::uint32_t>(dot.size() + a.size()), 70000},
        {u"narrow", static_cast<std::uint32_t>(dot.size() + a.size() + big.size()), 6},
    };
    for (const auto &c : cases)
    {
        // Find gives a key, not a position. The key is what PositionOf and Fill take, so the index
        // can keep its own order of records apart from where their bytes lie.
        const std::uint32_t key = index->Find(c.name);
        ASSERT_NE(key, TRV_DIRECTORY_INDEX::NOT_FOUND) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(index->PositionOf(key), c.position);
        TRV_DIRECTORY_RECORD record;
        TRV_DIRECTORY_RECORD parsed;
        const std::uint32_t size = index->Fill(key, record);
        // The parser is given everything from the record to the end of the bytes, so it has to
        // find the record's end by itself. Fill must give that same size, since it is what a later
        // Cut is asked to take out.
        EXPECT_EQ(size, ParseDirectoryRecord(bytes.data() + c.position, static_cast<std::uint32_t>(bytes.size() - c.position), parsed));
        EXPECT_EQ(record.inode, c.inode);
        EXPECT_EQ(record.objectId, parsed.objectId);
        EXPECT_EQ(record.wordA, 7);
        EXPECT_EQ(record.wordB, 9);
        EXPECT_EQ(std::u16string(record.name), c.name);
    }
    EXPECT_EQ(index->Find(u"A"), TRV_DIRECTORY_INDEX::NOT_FOUND) << "names keep their case";
    EXPECT_EQ(index->Find(u"b"), TRV_DIRECTORY_INDEX::NOT_FOUND);
    // Position 0 and the size of the first record describe a real record, so the refusal comes
    // from the name "a" standing twice elsewhere, not from wrong arguments.
    EXPECT_FALSE(index->Cut(0, static_cast<std::uint32_t>(dot.size()))) << "with a name twice a cut is not followed";
}

TEST(DirectoryIndex, BytesThatDoNotParseMakeItUnusable)
{
    // One character more than the 128 a name may have. The record is otherwise well formed and all
    // its bytes are there, so the length alone must make the index unusable.
    std::vector<std::uint8_t> longName = Record(3, std::u16string(129, u'x'));
    const std::vector<std::vector<std::uint8_t>> cases[] = {
        {Record(0, u"."), {1, 0, 0}},   // cut short
        {Record(0, u"."), longName},    // longer than any name
    };
    // In both cases a sound record comes first. One good record must not be enough for the index
    // to call itself usable.
    for (const auto &records : cases)
    {
        const std::vector<std::uint8_t> bytes = Join(records);
        EXPECT_FALSE(TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()))->Usable());
    }
    // No bytes at all is a sound, empty directory and not a damaged one. The vector's data() may
    // be null here, so Build has to accept a null pointer with size 0.
    const std::vector<std::uint8_t> none;
    const auto empty = TRV_DIRECTORY_INDEX::Build(none.data(), 0);
    EXPECT_TRUE(empty->Usable());
    EXPECT_EQ(empty->Find(u"."), TRV_DIRECTORY_INDEX::NOT_FOUND);
}

TEST(DirectoryIndex, PiecesGiveWhatTheWholeGives)
{
    std::vector<std::vector<std::uint8_t>> records;
    // The last character, 0x400 + i, differs in every record, so no name comes twice and a lookup
    // can lead to one record alone. The names run from 3 to 122 characters, which makes the ends
    // of records fall at changing places within the pieces of 333 bytes.
    for (int i = 0; i < 400; i++)
        records.push_back(Record(static_cast<std::uint32_t>(i), std::u16string(1 + i % 120, u'a') + char16_t(u'0' + i % 10) +
                                                                  char16_t(0x400 + i)));
    const std::vector<std::uint8_t> bytes = Join(records);
    const auto whole = TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    TRV_DIRECTORY_INDEX pieces;
    std::vector<std::uint8_t> held;
    for (std::size_t at = 0; at < bytes.size(); at += 333)
    {
        // The last piece is shorter unless the total is a multiple of 333. The loop still steps by
        // the full 333, which then ends it.
        const std::size_t piece = std::min<std::size_t>(333, bytes.size() - at);
        held.insert(held.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + piece));
        // Take has to know when nothing more will come: before that an incomplete record at the
        // end is waiting for its rest, afterwards it would be a record cut short.
        const bool last = at + piece == bytes.size();
        // Take returns how many bytes it used. What is left is the beginning of a record that
        // crosses into the next piece; it stays at the front of held, and the next piece is put
        // behind it. Dropping those bytes, or giving used ones again, would shift every position
        // that follows.
        const std::uint32_t used = pieces.Take(held.data(), static_cast<std::uint32_t>(held.size()), last);
        held.erase(held.begin(), held.begin() + used);
    }
    ASSERT_TRUE(whole->Usable());
    ASSERT_TRUE(pieces.Usable());
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(pieces.Count(), whole->Count());
    EXPECT_EQ(pieces.End(), whole->End());
    // Records are matched by name and compared by position. The two indexes need not give the same
    // keys for the test to hold, as a key is passed back to the index it came from.
    for (std::uint32_t n = 0; n < whole->Count(); n++)
    {
        TRV_DIRECTORY_RECORD record;
        ASSERT_GT(whole->Fill(whole->Key(n), record), 0u);
        const std::uint32_t key = pieces.Find(record.name);
        ASSERT_NE(key, TRV_DIRECTORY_INDEX::NOT_FOUND);
        EXPECT_EQ(pieces.PositionOf(key), whole->PositionOf(whole->Key(n)));
    }
}

TEST(DirectoryIndex, CutsMoveTheLaterRecordsDown)
{
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 50; i++)
        records.push_back(Record(static_cast<std::uint32_t>(i), u"n" + WidenPath(std::to_string(i))));
    std::vector<std::uint8_t> bytes = Join(records);
    auto index = TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Cut every third record, the way the storage cuts them: the later ones move down.
    for (int i = 48; i >= 0; i -= 3)
    {
        // Going from n48 down to n0 takes out 17 of the 50 records. The record n49 lies behind all
        // of them, so its position is moved down 17 times, while n1 moves once, to position 0.
        const std::uint32_t key = index->Find(u"n" + WidenPath(std::to_string(i)));
        ASSERT_NE(key, TRV_DIRECTORY_INDEX::NOT_FOUND);
        const std::uint32_t position = index->PositionOf(key);
        TRV_DIRECTORY_RECORD record;
        const std::uint32_t size = index->Fill(key, record);
        // The two refused cuts come before the right one on purpose: a refusal must leave the
        // index as it was, or the cut that follows would fail or the positions compared at the end
        // would be wrong.
        EXPECT_FALSE(index->Cut(position + 1, size)) << "no record starts there";
        EXPECT_FALSE(index->Cut(position, size + 1)) << "not the size of the record there";
        ASSERT_TRUE(index->Cut(position, size));
        // The bytes lose the same range the index was told of. Index and bytes must change
        // together, because the index built anew from these bytes is the measure for the one that
        // followed the cuts.
        bytes.erase(bytes.begin() + position, bytes.begin() + position + size);
    }
    const auto rebuilt = TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(index->End(), bytes.size());
    EXPECT_EQ(index->Count(), rebuilt->Count());
    for (int i = 0; i < 50; i++)
    {
        const std::u16string name = u"n" + WidenPath(std::to_string(i));
        const std::uint32_t key = index->Find(name), expected = rebuilt->Find(name);
        // The names with a number divisible by 3 must be gone and the other 33 still there; a
        // lookup that finds too much fails here as well as one that finds too little.
        EXPECT_EQ(key == TRV_DIRECTORY_INDEX::NOT_FOUND, i % 3 == 0);
        if (key != TRV_DIRECTORY_INDEX::NOT_FOUND)
        {
            EXPECT_EQ(index->PositionOf(key), rebuilt->PositionOf(expected));
        }
    }
}

TEST(DirectoryIndex, CutsAndAppendsInAnyOrderGiveWhatTheBytesGive)
{
    // Cuts and appends as a directory sees them (a replaced object's record goes, its new
    // one comes at the end), checked against the index built from the bytes they leave:
    // cut records pile up until most of the index is of them, and go at once.
    std::vector<std::uint8_t> bytes;
    std::vector<std::u16string> names;
    auto index = TRV_DIRECTORY_INDEX::Build(bytes.data(), 0);
    // A fixed start makes the sequence of steps the same in every run, so a failing step number
    // can be reached again.
    std::uint32_t random = 12345;
    auto next = [&random](std::uint32_t below)
    {
        // Unsigned arithmetic wraps, which this generator needs. The shift leaves out the low
        // bits, since in a generator modulo a power of two they repeat after few steps. The
        // argument below must not be 0, as it is a divisor.
        random = random * 1103515245u + 12345u;
        return (random >> 8) % below;
    };
    int made = 0;
    for (int step = 0; step < 3000; step++)
    {
        // Appends win in the first half, 60 to 40, so about 300 records gather by step 1500. After
        // that cuts win, 65 to 35, and the directory shrinks until it is nearly empty. An empty
        // directory always gets an append, which also keeps next from being called with 0 in the
        // other branch.
        if (names.empty() || next(100) < (step < 1500 ? 60u : 35u))
        {
            // The running number makes every name new, even after earlier ones were cut: digits
            // end where the padding of x begins. A name given twice would make the index refuse
            // cuts.
            const std::u16string name = u"n" + WidenPath(std::to_string(made)) + std::u16string(next(40), u'x');
            const std::vector<std::uint8_t> record = Record(static_cast<std::uint32_t>(made++), name, next(2) == 0);
            TRV_DIRECTORY_RECORD parsed;
            // The bytes are parsed first because Append takes the fields of a record, not its
            // bytes. The size is handed over as well, since the index needs it to know where the
            // next record starts.
            ASSERT_EQ(ParseDirectoryRecord(record.data(), static_cast<std::uint32_t>(record.size()), parsed), record.size());
            index->Append(parsed, name, true, static_cast<std::uint32_t>(record.size()));
            bytes.insert(bytes.end(), record.begin(), record.end());
            names.push_back(name);
        }
        else
        {
            const std::size_t victim = next(static_cast<std::uint32_t>(names.size()));
            const std::uint32_t key = index->Find(names[victim]);
            ASSERT_NE(key, TRV_DIRECTORY_INDEX::NOT_FOUND);
            const std::uint32_t position = index->PositionOf(key);
            TRV_DIRECTORY_RECORD record;
            // Position and size are both asked of the index itself, so an error it made in an
            // earlier step shows here as wrong bytes erased and then as a difference from the
            // rebuilt index.
            const std::uint32_t size = index->Fill(key, record);
            ASSERT_TRUE(index->Cut(position, size)) << step;
            bytes.erase(bytes.begin() + position, bytes.begin() + position + size);
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        // Building the comparison index reads all the bytes, so it is done at steps 99, 199 and so
        // on up to 2999, 30 times in all.
        if (step % 100 != 99) continue;
        const auto rebuilt = TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_EQ(index->End(), bytes.size());
        // The count must be of the records still there. Records already cut may still take room
        // inside the index, but they may not be counted.
        ASSERT_EQ(index->Count(), names.size());
        for (std::uint32_t n = 0; n < names.size(); n++)
        {
            const std::uint32_t key = index->Find(names[n]);
            // The vector of names loses its victims in place and gains at the end, so its order is
            // that of the records. Key(n) must follow the same order, whether or not the index has
            // cleared out its cut records in between.
            ASSERT_EQ(key, index->Key(n)) << "the records keep their order";
            EXPECT_EQ(index->PositionOf(key), rebuilt->PositionOf(rebuilt->Find(names[n]))) << step;
        }
        // The number made has not been given to a record yet, so this name has never been in the
        // directory.
        EXPECT_EQ(index->Find(u"n" + WidenPath(std::to_string(made))), TRV_DIRECTORY_INDEX::NOT_FOUND);
    }
}

// The indexes a storage keeps ------------------------------------------------------------

// The index of a directory of records names: the more records, the more memory it holds.
std::unique_ptr<TRV_DIRECTORY_INDEX> IndexOfRecords(int records)
{
    // The names r0, r1 and so on are all different and the inodes start at 1. Two indexes made
    // with the same number of records serve as equals in memory, which the budget test below
    // counts on.
    std::vector<std::vector<std::uint8_t>> all;
    for (int i = 0; i < records; i++)
        all.push_back(Record(static_cast<std::uint32_t>(i + 1), u"r" + WidenPath(std::to_string(i))));
    const std::vector<std::uint8_t> bytes = Join(all);
    return TRV_DIRECTORY_INDEX::Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

TEST(DirectoryIndexes, BeyondTheBudgetOfMemoryTheIndexesUsedLongestAgoGo)
{
    // The cost of one kept index is measured, not written down as a number, so the test stays
    // right when the index's own layout changes. It includes what the holder adds for its entry.
    const std::size_t small = []
    {
        TRV_DIRECTORY_INDEXES alone;
        alone.Keep(1, IndexOfRecords(10));
        return alone.Bytes();
    }();
    ASSERT_GT(small, IndexOfRecords(10)->Bytes()) << "an index kept costs its entry too";
    // Room for exactly three indexes of ten records: a fourth has to push one out.
    TRV_DIRECTORY_INDEXES indexes(3 * small);
    // The holder is keyed by a number that comes from the file, so one above the format's limit
    // must be kept and taken out like any other.
    const std::uint32_t beyondTheFormat = TRV_INODE_LIMIT + 5;
    // Each step, then the inodes whose indexes are kept.
    const struct
    {
        const char *step;
        std::function<void()> run;
        std::vector<std::uint32_t> held;
    } steps[] = {
        {"three fit", [&] { for (std::uint32_t inode : {1u, 2u, 3u}) indexes.Keep(inode, IndexOfRecords(10)); },
         {1, 2, 3}},
        {"a fourth pushes out the one used longest ago", [&] { indexes.Keep(4, IndexOfRecords(10)); }, {2, 3, 4}},
        {"a use counts as well",
         [&]
         {
             indexes.Use(2);
             indexes.Keep(5, IndexOfRecords(10));
         },
         {2, 4, 5}},
        {"one kept again takes its new place", [&] { indexes.Keep(4, IndexOfRecords(10)); }, {2, 4, 5}},
        {"one that grows where it is counts anew, and stays",
         [&]
         {
             // Use returns the index where it is kept and marks it as the latest used. Appending
             // through that pointer changes its size without the holder being told, so Grown must
             // follow, or the holder would go on counting the size of ten records.
             TRV_DIRECTORY_INDEX *grown = indexes.Use(4);
             for (std::uint32_t i = 0; i < 1000; i++)
             {
                 const std::u16string name = u"g" + WidenPath(std::to_string(i));
                 const std::vector<std::uint8_t> bytes = Record(i + 100, name);
                 TRV_DIRECTORY_RECORD record;
                 // An ASSERT in this lambda returns from the lambda alone, so the checks after the
                 // step still run.
                 ASSERT_EQ(ParseDirectoryRecord(bytes.data(), static_cast<std::uint32_t>(bytes.size()), record),
                           bytes.size());
                 grown->Append(record, name, true, static_cast<std::uint32_t>(bytes.size()));
             }
             indexes.Grown(4);
             // By now index 4 is the one left. Its cost is its own bytes plus the entry, and the
             // entry's share is what small held beyond the bare index of ten records.
             EXPECT_EQ(indexes.Bytes(), grown->Bytes() + small - IndexOfRecords(10)->Bytes());
         },
         {4}},
        {"a large one takes the room of all, and stays", [&] { indexes.Keep(6, IndexOfRecords(1000)); }, {6}},
        {"and goes for the next", [&] { indexes.Keep(beyondTheFormat, IndexOfRecords(10)); }, {beyondTheFormat}},
        {"one taken out is held no more", [&] { indexes.Take(beyondTheFormat); }, {}},
    };
    for (const auto &step : steps)
    {
        // The steps build on each other: each starts with the indexes and the order of use the one
        // before it left. Adding or moving a step changes what the later ones must hold.
        step.run();
        for (std::uint32_t inode : {1u, 2u, 3u, 4u, 5u, 6u, beyondTheFormat})
        {
            // All the inodes used in the test are asked for, so an index that stayed too long is
            // noticed as well as one that went too early.
            const bool held = std::find(step.held.begin(), step.held.end(), inode) != step.held.end();
            EXPECT_EQ(indexes.Holds(inode), held) << step.step << ": inode " << inode;
        }
        EXPECT_EQ(indexes.Count(), step.held.size()) << step.step;
        // A single index may be larger than the whole budget and is kept all the same, so the
        // limit is checked where two or more are held.
        if (step.held.size() > 1)
        {
            EXPECT_LE(indexes.Bytes(), indexes.Budget()) << step.step;
        }
    }
    EXPECT_EQ(indexes.Bytes(), 0u);
    // An inode that is not held gives null, so a caller of Use has to test the result before using
    // it.
    EXPECT_EQ(indexes.Use(2), nullptr);
}

// [2] The index in a storage --------------------------------------------------------------

// What reading a directory's records one by one, from the start, finds: every record with
// its position, and where the reading stops.
struct SCAN
{
    // The records stand in the order of the directory and may hold a name more than once; the
    // position is counted from the directory's first byte.
    std::vector<std::pair<std::uint32_t, TRV_DIRECTORY_RECORD>> records;
    std::uint32_t end = 0;
};

// This reads the directory as plain bytes and parses them itself, without asking for any name, so
// its result can serve as the measure for lookups that go through an index. If the directory does
// not open or cannot be read in full, the result has no records and end 0, which
// ExpectLookupsAsTheScan refuses.
SCAN Scan(TRV_STORAGE_VIEW &storage, const std::u16string &directory)
{
    SCAN scan;
    TRV_STORED_OBJECT_VIEW object(&storage, directory.c_str());
    std::vector<std::uint8_t> bytes(object.error ? 0 : object.ObjectStats()->size);
    if (object.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return scan;
    std::uint32_t at = 0;
    for (;;)
    {
        TRV_DIRECTORY_RECORD record;
        // The parser is not called once the bytes are used up. A size of 0 thus stands for both
        // endings, the end of the directory and a record that does not parse, and stops the loop
        // either way.
        const std::uint32_t used =
            at < bytes.size() ? ParseDirectoryRecord(bytes.data() + at, static_cast<std::uint32_t>(bytes.size() - at), record) : 0;
        if (used == 0) break;
        scan.records.emplace_back(at, record);
        at += used;
    }
    // In a sound directory this is its size; in a damaged one it is the start of the first record
    // that does not parse.
    scan.end = at;
    return scan;
}

class DirectoryIndexInStorage : public STORAGE_TEST
{
protected:
    // Every name of the directory is found where the scan finds its first record, and the
    // record read there is the scan's; names that are not there leave the position where
    // the scan stops.
    void ExpectLookupsAsTheScan(TRV_STORAGE_VIEW &storage, const std::u16string &directory,
                                const std::vector<std::u16string> &absent)
    {
        const SCAN scan = Scan(storage, directory);
        ASSERT_FALSE(scan.records.empty());
        TRV_STORED_OBJECT_VIEW object(&storage, directory.c_str());
        ASSERT_EQ(object.error, 0);
        // emplace leaves a name that is already there alone, so a name that comes twice keeps the
        // first record's number. The key is built up to a zero character, the way the lookups
        // compare names.
        std::map<std::u16string, std::size_t> first;
        for (std::size_t i = 0; i < scan.records.size(); i++)
            first.emplace(scan.records[i].second.name, i);
        for (const auto &[name, i] : first)
        {
            const auto &[position, expected] = scan.records[i];
            // A successful lookup leaves the position at the start of the record, so ReadDirEntry
            // can follow without a seek. Reading then moves the position on to the next record.
            ASSERT_EQ(object.FindEntry(name.c_str()), 1) << std::string(name.begin(), name.end());
            EXPECT_EQ(object.position, position);
            TRV_DIRECTORY_RECORD record;
            // The record's size is taken from where the next one starts, or from the scan's end
            // for the last one.
            const std::uint32_t next = i + 1 < scan.records.size() ? scan.records[i + 1].first : scan.end;
            EXPECT_EQ(object.ReadDirEntry(record), static_cast<int>(next - position));
            EXPECT_EQ(record.inode, expected.inode);
            EXPECT_EQ(record.objectId, expected.objectId);
            EXPECT_EQ(std::u16string(record.name), std::u16string(expected.name));
            EXPECT_EQ(object.position, next);
        }
        for (const std::u16string &name : absent)
        {
            // This holds for directories that parse to their end. In a damaged one a failed lookup
            // stops 10 bytes into the bad record, past scan.end, so the tests of damage check that
            // position themselves.
            EXPECT_EQ(object.FindEntry(name.c_str()), 0);
            EXPECT_EQ(object.position, scan.end);
        }
        EXPECT_EQ(object.error, 0);
    }

    // The number ends where the x's begin, so no two values of i give the same name: 7 gives E7
    // and seven x's, 97 gives E97 and seven x's.
    static std::u16string Name(int i)
    {
        // Lengths from 1 to 90 characters, so that records cross every block and piece.
        return u"E" + WidenPath(std::to_string(i)) + std::u16string(static_cast<std::size_t>(i % 90), u'x');
    }
};

TEST_F(DirectoryIndexInStorage, ManyThousandEntriesAreFoundAsTheScanFindsThem)
{
    constexpr int COUNT = 3000;
    OPEN_STORAGE storage(Path16("big.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
    for (int i = 0; i < COUNT; i++)
        ASSERT_TRUE(WriteObject(storage, u"~D~" + Name(i), "v", static_cast<std::uint16_t>(i)));
    ASSERT_EQ(storage.MakeDirectory(u"~D~sub"), 0);
    // "E" is the beginning of every object's name here, so a lookup that matched a mere prefix
    // would be caught.
    ExpectLookupsAsTheScan(storage, u"~D", {u"E", u"missing", Name(COUNT)});

    // Deletes, renames (to the end), links, replacements and a directory removed.
    auto deleted = [](int i) { return i % 7 == 0; };
    for (int i = 0; i < COUNT; i += 7)
        ASSERT_EQ(storage.DeleteEntry((u"~D~" + Name(i)).c_str()), 0);
    // RenameEntry is given bare names here, so ~D has to be the current directory first. The paths
    // used afterwards start from the root again.
    ASSERT_EQ(storage.ChangeDirectory(u"~D"), 0);
    for (int i = 1; i < COUNT; i += 50)
        {
            // Some numbers are already deleted and must be passed over: 301 is 6 * 50 + 1 and also
            // 43 * 7. Renaming it would fail.
            if (deleted(i)) continue;
            ASSERT_EQ(storage.RenameEntry(Name(i).c_str(), (u"R" + Name(i)).c_str()), 0);
        }
    ASSERT_EQ(storage.ChangeDirectory(u"~"), 0);
    for (int i = 2; i < COUNT; i += 100)
        {
            if (deleted(i)) continue;
            ASSERT_EQ(storage.LinkEntry((u"~D~" + Name(i)).c_str(), (u"~D~L" + Name(i)).c_str()), 0);
        }
    ASSERT_EQ(storage.LinkEntry((u"~D~" + Name(3)).c_str(), u"~elsewhere"), 0);
    for (int i = 4; i < COUNT; i += 100)
        {
            if (deleted(i)) continue;
            // Replacing cuts the old record and appends a new one. Without the test above,
            // Name(504), deleted as 72 * 7, would be made anew. The renames, links and
            // replacements work on different numbers, so none gets in the way of another.
            ASSERT_TRUE(WriteObject(storage, u"~D~" + Name(i), "replaced"));
        }
    ASSERT_EQ(storage.RemoveDirectory(u"~D~sub"), 0);
    ExpectLookupsAsTheScan(storage, u"~D", {Name(0), Name(1), u"sub", u"Rmissing"});
    ExpectLookupsAsTheScan(storage, u"~", {Name(3)});
    EXPECT_EQ(ReadObject(storage, u"~elsewhere"), "v");
    EXPECT_EQ(ReadObject(storage, u"~D~" + Name(4)), "replaced");
    EXPECT_EQ(ReadObject(storage, u"~D~R" + Name(1)), "v");

    // A failed commit changes nothing that lookups see; the reopened file gives the same.
    OsSetWriteRefusal(FullDisk);
    EXPECT_EQ(storage.Commit(0), -1);
    OsSetWriteRefusal(nullptr);
    EXPECT_EQ(storage.error, TRV_ENOSPC);
    // The error stays set in the storage after the failed commit, and is cleared here so that the
    // write and the commit that follow start clean.
    storage.error = 0;
    ExpectLookupsAsTheScan(storage, u"~D", {Name(7)});
    ASSERT_TRUE(WriteObject(storage, u"~D~after", "a"));
    ASSERT_EQ(storage.Commit(0), 0);
    ExpectLookupsAsTheScan(storage, u"~D", {Name(7)});
    // The view reads the file itself, so it finds what the commit wrote and has to build its
    // indexes from those bytes alone.
    TRV_STORAGE_VIEW reopened(Path16("big.dat").c_str());
    ASSERT_EQ(reopened.error, 0);
    ExpectLookupsAsTheScan(reopened, u"~D", {Name(7)});
    EXPECT_EQ(ReadObject(reopened, u"~D~after"), "a");
    EXPECT_EQ(ReadObject(reopened, u"~D~L" + Name(2)), "v");
}

// A view that tells what indexes it keeps, and how often it counted directory bytes as
// changed: every index built counts.
class INDEX_VIEW : public TRV_STORAGE_VIEW
{
public:
    using TRV_STORAGE_VIEW::TRV_STORAGE_VIEW;
    const TRV_DIRECTORY_INDEXES &Indexes() const { return directoryIndexes; }
    // Two readings of this counter show whether an index was built in between: equal values mean
    // that none was.
    std::uint64_t Changes() const { return directoryChanges; }
    static constexpr int LOOKS_WITHOUT_INDEX = TINY_DIRECTORY_LOOKS;
};

TEST_F(DirectoryIndexInStorage, LookupsRoundRobinOverManyDirectoriesBuildEachIndexOnce)
{
    // More directories than a storage kept indexes of before they were counted in bytes.
    constexpr int DIRECTORIES = 300;
    auto directory = [](int d) { return u"~D" + WidenPath(std::to_string(d)); };
    {
        TRV_STORAGE storage(Path16("round.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        for (int d = 0; d < DIRECTORIES; d++)
            ASSERT_EQ(storage.MakeDirectory(directory(d).c_str()), 0);
        // The directory changes with every write, and all 300 get their first object before any
        // gets its second. Their records thus grow in turn instead of one directory after the
        // other.
        for (int i = 0; i < 5; i++)
            for (int d = 0; d < DIRECTORIES; d++)
                ASSERT_TRUE(WriteObject(storage, directory(d) + u"~" + Name(i), std::to_string(d)));
        ASSERT_EQ(storage.Commit(0), 0);
    }
    INDEX_VIEW view(Path16("round.dat").c_str());
    ASSERT_EQ(view.error, 0);
    // Round after round through every directory, and one directory used all along.
    // Each round looks into every directory twice: by the last one all are indexed.
    const int rounds = INDEX_VIEW::LOOKS_WITHOUT_INDEX / 2 + 2;
    // Two looks a round use up the looks without an index after LOOKS_WITHOUT_INDEX / 2 rounds.
    // The next round builds what is still missing, and the last one must build nothing. With 8
    // looks that would be 6 rounds: four without, one that builds, one that is measured.
    std::uint64_t changes = 0;
    for (int round = 0; round < rounds; round++)
    {
        // The counter is read just before the last round, so the builds of the earlier ones do not
        // count.
        if (round == rounds - 1) changes = view.Changes();
        for (int d = 0; d < DIRECTORIES; d++)
        {
            ASSERT_EQ(ReadObject(view, directory(d) + u"~" + Name(d % 5)), std::to_string(d));
            ASSERT_EQ(ReadObject(view, directory(0) + u"~" + Name(4)), "0");
            EXPECT_EQ(ReadObject(view, directory(d) + u"~" + Name(5)), "<error 2>");
        }
    }
    EXPECT_EQ(view.Changes(), changes) << "no index was built again";
    // The one beyond the 300 is the root directory, which every path goes through. The full count
    // also shows that none was pushed out.
    EXPECT_EQ(view.Indexes().Count(), DIRECTORIES + 1u);
    EXPECT_LE(view.Indexes().Bytes(), view.Indexes().Budget());
    ExpectLookupsAsTheScan(view, directory(0), {Name(5)});
    ExpectLookupsAsTheScan(view, directory(DIRECTORIES - 1), {Name(5)});
    ExpectLookupsAsTheScan(view, u"~", {u"D"});
}

TEST_F(DirectoryIndexInStorage, ASmallDirectoryIsIndexedWhenLookedIntoAFewTimes)
{
    {
        TRV_STORAGE storage(Path16("small.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.MakeDirectory(u"~S"), 0);
        for (int i = 0; i < 6; i++)
            ASSERT_TRUE(WriteObject(storage, u"~S~" + Name(i), std::to_string(i)));
        ASSERT_EQ(storage.Commit(0), 0);
    }
    INDEX_VIEW view(Path16("small.dat").c_str());
    ASSERT_EQ(view.error, 0);
    {
        TRV_STORED_OBJECT_VIEW directory(&view, u"~S");
        ASSERT_EQ(directory.error, 0);
        // Opening the path already looks into the root and may have left an index of it, so the
        // count is compared with this value and not with 0.
        const std::size_t opened = view.Indexes().Count();
        for (int look = 0; look < INDEX_VIEW::LOOKS_WITHOUT_INDEX; look++)
        {
            EXPECT_EQ(directory.FindEntry(Name(look % 6).c_str()), 1);
            EXPECT_EQ(view.Indexes().Count(), opened) << "looked into " << look + 1 << " times: no index";
        }
        // A lookup that finds nothing counts as a look like any other, and it is the one that goes
        // beyond the limit and brings the index.
        EXPECT_EQ(directory.FindEntry(u"missing"), 0);
        EXPECT_EQ(view.Indexes().Count(), opened + 1) << "looked into again";
    }
    EXPECT_EQ(ReadObject(view, u"~S~" + Name(5)), "5");
    ExpectLookupsAsTheScan(view, u"~S", {u"missing"});

    // In a file open for change, records cut and appended between the lookups of the
    // first time and those of an index.
    OPEN_STORAGE storage(Path16("small.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    ASSERT_EQ(storage.DeleteEntry((u"~S~" + Name(2)).c_str()), 0);
    ASSERT_TRUE(WriteObject(storage, u"~S~new", "n"));
    ExpectLookupsAsTheScan(storage, u"~S", {Name(2)});
    // The lookups just made went over the directory many times, so this delete and the write after
    // it have to be followed by whatever index they left, unlike the first pair.
    ASSERT_EQ(storage.DeleteEntry((u"~S~" + Name(4)).c_str()), 0);
    ASSERT_TRUE(WriteObject(storage, u"~S~newer", "m"));
    ExpectLookupsAsTheScan(storage, u"~S", {Name(2), Name(4)});
    EXPECT_EQ(ReadObject(storage, u"~S~newer"), "m");
    EXPECT_EQ(ReadObject(storage, u"~S~" + Name(0)), "0");
}

TEST_F(DirectoryIndexInStorage, RawWritesIntoADirectoryAreSeenAtOnce)
{
    OPEN_STORAGE storage(u"raw", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
    for (int i = 0; i < 20; i++)
        ASSERT_TRUE(WriteObject(storage, u"~D~" + Name(i), "v"));
    // These lookups come before the raw writes so that any index they build is there when the
    // bytes change beneath it.
    ExpectLookupsAsTheScan(storage, u"~D", {});
    const SCAN before = Scan(storage, u"~D");
    TRV_STORED_OBJECT directory(&storage, u"~D", 0, TRV_OPEN_READ_WRITE);
    ASSERT_EQ(directory.error, 0);
    const std::uint32_t size = directory.ObjectStats()->size;

    // A record's name changed in place, one in 8-bit form appended, one with a zero
    // character in its name: the index follows none of these, the lookups see them all.
    directory.position = before.records[5].first + 10;
    // The position is 10 bytes into the record, past its five fixed words, so the two bytes
    // replace the first character of the name, E, by Z. Neither the length nor any position
    // changes, which makes a stale index easy to miss.
    ASSERT_EQ(directory.WriteBytes(u"Z", 2, 1), 2);
    directory.position = size;
    // The two appended records name inodes of objects that exist, so opening them by their new
    // names reads "v". The second lands right behind the first because a write moves the position
    // on.
    const std::vector<std::uint8_t> narrow = Record(before.records[6].second.inode, u"narrow", false);
    ASSERT_EQ(directory.WriteBytes(narrow.data(), 1, static_cast<int>(narrow.size())), static_cast<int>(narrow.size()));
    // The length 5 is passed because a string made from the literal alone would end at the zero
    // character.
    const std::vector<std::uint8_t> zero = Record(before.records[7].second.inode, std::u16string(u"ze\0ro", 5));
    ASSERT_EQ(directory.WriteBytes(zero.data(), 1, static_cast<int>(zero.size())), static_cast<int>(zero.size()));
    std::u16string renamed = before.records[5].second.name;
    renamed[0] = u'Z';
    ExpectLookupsAsTheScan(storage, u"~D", {Name(3)});
    EXPECT_EQ(ReadObject(storage, u"~D~" + renamed), "v");
    EXPECT_EQ(ReadObject(storage, u"~D~narrow"), "v");
    EXPECT_EQ(ReadObject(storage, u"~D~ze"), "v") << "a name compares up to a zero character";

    // A record that does not parse: names before it are found, the rest are not, and the
    // reading stops after the record's fixed fields, where the format's reading stops.
    const SCAN good = Scan(storage, u"~D");
    // Eight bytes in lies the length word, behind four words of two bytes. Written as 0xFF, 0x80
    // it is the wide flag with a length of 255, beyond the 128 allowed. The record's start and all
    // bytes behind it stay as they were.
    directory.position = good.records[10].first + 8;
    const std::uint8_t tooLong[2] = {0xFF, 0x80};
    ASSERT_EQ(directory.WriteBytes(tooLong, 1, 2), 2);
    TRV_STORED_OBJECT_VIEW object(&storage, u"~D");
    EXPECT_EQ(object.FindEntry(good.records[9].second.name), 1);
    EXPECT_EQ(object.position, good.records[9].first);
    EXPECT_EQ(object.FindEntry(good.records[11].second.name), 0);
    // The scan would stop at the record's start, but a lookup has read the 10 bytes of fixed
    // fields before it learns that the length is wrong.
    EXPECT_EQ(object.position, good.records[10].first + 10);
    EXPECT_EQ(object.error, 0);
}

TEST_F(DirectoryIndexInStorage, ARecordFoundIsReadAsItStandsWhenTheDirectoryChangedSince)
{
    OPEN_STORAGE storage(u"moved", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
    ASSERT_TRUE(WriteObject(storage, u"~D~" + std::u16string(41, u'L'), "v"));
    for (int i = 10; i < 30; i++)
        ASSERT_TRUE(WriteObject(storage, u"~D~N" + WidenPath(std::to_string(i)), "v"));
    TRV_STORED_OBJECT_VIEW object(&storage, u"~D");
    ASSERT_EQ(object.FindEntry(u"N18"), 1);
    // The position is kept by object while the directory changes through storage, so what stands
    // there can be another thing by the time it is read.
    const std::uint32_t found = object.position;
    // An earlier, longer record goes: the later ones move down, and where N18 was there
    // is now the inside of another record.
    ASSERT_EQ(storage.DeleteEntry((u"~D~" + std::u16string(41, u'L')).c_str()), 0);
    // The long record has 10 + 82 = 92 bytes and the N records 16 each. Everything behind it moves
    // down by 92, which is 5 * 16 + 12, so the old position of N18 now lies 12 bytes into the
    // record of N23.
    std::vector<std::uint8_t> bytes(Scan(storage, u"~D").end);
    {
        TRV_STORED_OBJECT_VIEW reader(&storage, u"~D");
        ASSERT_EQ(reader.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    ASSERT_LT(found, bytes.size());
    TRV_DIRECTORY_RECORD expected;
    // What the bytes at the old position give is worked out here by the parser, as the inside of a
    // record may or may not happen to parse. ReadDirEntry must agree in both cases, with the same
    // record or with -1.
    const std::uint32_t used =
        ParseDirectoryRecord(bytes.data() + found, static_cast<std::uint32_t>(bytes.size() - found), expected);
    TRV_DIRECTORY_RECORD record;
    const int read = object.ReadDirEntry(record);
    if (used > 0)
    {
        EXPECT_EQ(read, static_cast<int>(used));
        EXPECT_EQ(std::u16string(record.name), std::u16string(expected.name));
    }
    else
        EXPECT_EQ(read, -1);
    EXPECT_FALSE(read > 0 && std::u16string(record.name) == u"N18") << "not the record found before the change";

    // The lookup is made again because the position from before no longer fits. This time the
    // change is an append, which leaves the found record where it is, so reading it must still
    // give N18.
    ASSERT_EQ(object.FindEntry(u"N18"), 1);
    ASSERT_TRUE(WriteObject(storage, u"~D~N30", "v")) << "an append moves nothing";
    EXPECT_GT(object.ReadDirEntry(record), 0);
    EXPECT_EQ(std::u16string(record.name), u"N18");
}

TEST_F(DirectoryIndexInStorage, ARecordThatDoesNotParseInADirectoryOfFourMegabytesStopsEveryLookupThere)
{
    // Records of names of 128 characters, 266 bytes each, all naming one object: the
    // directory nearly as long as an object can be. Its bytes are written at once.
    constexpr int COUNT = 15800;
    // The number comes first and the padding fills up to the full length, so all records are of
    // equal size and still have different names. 15800 of them at 266 bytes make 4202800 bytes.
    auto name = [](int i)
    {
        std::u16string text = u"N" + WidenPath(std::to_string(i));
        return text + std::u16string(TRV_MAX_NAME_LENGTH - text.size(), u'x');
    };
    {
        OPEN_STORAGE storage(Path16("large.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
        ASSERT_TRUE(WriteObject(storage, u"~T", "v"));
        TRV_STORED_OBJECT directory(&storage, u"~D", 0, TRV_OPEN_READ_WRITE);
        ASSERT_EQ(directory.error, 0);
        std::uint32_t inode = 0;
        {
            TRV_STORED_OBJECT_VIEW target(&storage, u"~T");
            // All the records will name this one object, so any name that is found opens and reads
            // "v" without thousands of objects being written.
            inode = target.ObjectStats()->inode;
        }
        std::vector<std::uint8_t> records;
        for (int i = 0; i < COUNT; i++)
        {
            const std::vector<std::uint8_t> record = Record(inode, name(i));
            records.insert(records.end(), record.begin(), record.end());
        }
        // The records go behind the two that a new directory already has, so the record with
        // number k is the scan's number k + 2.
        directory.position = directory.ObjectStats()->size;
        ASSERT_EQ(directory.WriteBytes(records.data(), 1, static_cast<int>(records.size())),
                  static_cast<int>(records.size()));
        TRV_INODE_RECORD target;
        ASSERT_EQ(storage.TransferInode(inode, target, 0), 0);
        // Raw bytes do not pass through LinkEntry, so nothing has counted the new names. The count
        // is set by hand: one for ~T in the root and one for each of the 15800 records.
        target.linkCount = COUNT + 1;
        ASSERT_EQ(storage.TransferInode(inode, target, 1), 0);
        ASSERT_EQ(storage.Commit(0), 0);
    }
    const std::vector<std::uint8_t> sound = FileBytes("large.dat");

    // The record damaged: one in the middle of a piece the index reads, one across the end
    // of the first piece, the last one.
    const int damaged[] = {7000, 65536 / 266, COUNT - 1};
    // Record 246, from 65536 / 266, starts 65436 bytes behind the first two records and ends at
    // 65702, so it lies across byte 65536. Each round begins from the sound file again, so one
    // record is damaged at a time.
    for (const int k : damaged)
    {
        SCOPED_TRACE(k);
        PlantBytes("large.dat", sound);
        std::uint32_t at = 0;
        {
            OPEN_STORAGE storage(Path16("large.dat").c_str(), TRV_OPEN_READ_WRITE);
            ASSERT_EQ(storage.error, 0);
            const SCAN scan = Scan(storage, u"~D");
            ASSERT_EQ(scan.records.size(), static_cast<std::size_t>(COUNT + 2));
            ASSERT_GT(scan.end, 4000000u);
            at = scan.records[static_cast<std::size_t>(k + 2)].first;
            TRV_STORED_OBJECT directory(&storage, u"~D", 0, TRV_OPEN_READ_WRITE);
            ASSERT_EQ(directory.error, 0);
            directory.position = at + 8;
            const std::uint8_t tooLong[2] = {0xFF, 0x80};
            ASSERT_EQ(directory.WriteBytes(tooLong, 1, 2), 2);
            ASSERT_EQ(storage.Commit(0), 0);
        }
        // Read-only and for change: each lookup as the records read one by one give it,
        // however often it is asked (an index is never believed half built).
        TRV_STORAGE_VIEW view(Path16("large.dat").c_str());
        OPEN_STORAGE storage(Path16("large.dat").c_str(), TRV_OPEN_READ_WRITE);
        for (TRV_STORAGE_VIEW *opened : {static_cast<TRV_STORAGE_VIEW *>(&view), static_cast<TRV_STORAGE_VIEW *>(&storage)})
        {
            ASSERT_EQ(opened->error, 0);
            // The lookups are repeated with a new object each time. A build that stopped at the
            // bad record must not leave something that answers differently when asked again.
            for (int round = 0; round < 3; round++)
            {
                TRV_STORED_OBJECT_VIEW object(opened, u"~D");
                ASSERT_EQ(object.error, 0);
                EXPECT_EQ(object.FindEntry(name(k - 1).c_str()), 1);
                EXPECT_EQ(object.FindEntry(name(k).c_str()), 0);
                EXPECT_EQ(object.position, at + 10) << "the reading stops in the record";
                // For the last record, name(k + 1) was never written and would be missing anyway;
                // in the other two cases the record is there, but behind the damage.
                EXPECT_EQ(object.FindEntry(name(k + 1).c_str()), 0);
                EXPECT_EQ(object.FindEntry(name(0).c_str()), 1);
                EXPECT_EQ(object.error, 0);
                EXPECT_EQ(ReadObject(*opened, u"~D~" + name(k - 1)), "v");
                EXPECT_EQ(ReadObject(*opened, u"~D~" + name(k + 1)), "<error 2>");
                EXPECT_EQ(opened->error, 0);
            }
        }
        // Nothing new goes in: it would land after the record, where no lookup finds it.
        std::uint32_t size = 0;
        {
            TRV_STORED_OBJECT_VIEW directory(&storage, u"~D");
            size = directory.ObjectStats()->size;
        }
        {
            TRV_STORED_OBJECT fresh(&storage, u"~D~fresh", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            EXPECT_EQ(fresh.error, TRV_EINVAL);
            // Opening with TRV_OPEN_CREATE replaces an object: its old record goes and a new one
            // is put at the end. That end lies behind the damage, so even a name that can still be
            // found is refused here.
            TRV_STORED_OBJECT replaced(&storage, (u"~D~" + name(k - 1)).c_str(), 0,
                                       TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            EXPECT_EQ(replaced.error, TRV_EINVAL);
            TRV_STORED_OBJECT kept(&storage, (u"~D~" + name(k - 1)).c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
            EXPECT_EQ(kept.error, 0) << "an entry found opens as it is";
        }
        EXPECT_EQ(storage.error, 0);
        const std::u16string first = name(0);
        const std::pair<const char *, std::function<int()>> refused[] = {
            {"a link", [&] { return storage.LinkEntry(u"~T", u"~D~linked"); }},
            {"a directory", [&] { return storage.MakeDirectory(u"~D~sub"); }},
            {"a rename", [&]
             {
                 storage.ChangeDirectory(u"~D");
                 const int result = storage.RenameEntry(first.c_str(), u"renamed");
                 // The rename's error is set aside because the storage must have no error while
                 // the current directory is changed back, and it is then put in place again for
                 // the check that follows the operation. Leaving out the way back would let the
                 // later steps run in ~D.
                 const std::int16_t failure = storage.error;
                 storage.error = 0;
                 storage.ChangeDirectory(u"~");
                 storage.error = failure;
                 return result;
             }},
        };
        for (const auto &[what, operation] : refused)
        {
            EXPECT_EQ(operation(), -1) << what;
            EXPECT_EQ(storage.error, TRV_EINVAL) << what;
            // The error is cleared after each refusal, so the next operation has to report its own
            // and cannot pass with the one left over.
            storage.error = 0;
        }
        EXPECT_EQ(ReadObject(storage, u"~D~" + name(0)), "v");
        EXPECT_EQ(ReadObject(storage, u"~D~" + name(k - 1)), "v");
        {
            TRV_STORED_OBJECT_VIEW directory(&storage, u"~D");
            // The size was taken before the attempts, so a record appended by an operation that
            // then reported failure would show here.
            EXPECT_EQ(directory.ObjectStats()->size, size) << "no record was appended";
        }

        // The record mended: every name after it is found again.
        {
            TRV_STORED_OBJECT directory(&storage, u"~D", 0, TRV_OPEN_READ_WRITE);
            directory.position = at + 8;
            // This is the length word the record had at first, 128 characters with the wide flag.
            // The damage touched nothing but these two bytes, so writing them back makes the
            // record whole, and the lookups below must see it without a commit or a reopening.
            const std::uint8_t whole[2] = {TRV_MAX_NAME_LENGTH, 0x80};
            ASSERT_EQ(directory.WriteBytes(whole, 1, 2), 2);
        }
        EXPECT_EQ(ReadObject(storage, u"~D~" + name(k)), "v");
        if (k + 1 < COUNT)
        {
            EXPECT_EQ(ReadObject(storage, u"~D~" + name(k + 1)), "v");
        }
        EXPECT_EQ(ReadObject(storage, u"~D~" + name(COUNT - 1)), "v");
    }
}

} // namespace
