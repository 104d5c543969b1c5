// The file beneath a storage: a host file's bytes held in memory in chunks, what reaches
// the file and in which order, growth with its reserve, and failures on the way; a file
// opened read-only, held by the page.
#include "foundation/storage/storage_file.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/paged_file.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The tests count in chunks and reckon their positions from this size, so they hold for another
// chunk size only as long as their small offsets still fall inside one chunk.
constexpr std::uint32_t CHUNK = TRV_CACHED_STORAGE_FILE::CHUNK_SIZE;
// The chunks without changes a file holds at most.
constexpr std::size_t MOST_UNCHANGED = TRV_CACHED_STORAGE_FILE::HELD_BYTES / CHUNK;

// An image in memory that records what is asked of it, and can refuse the n-th write or
// any room beyond a limit.
class RECORDING_FILE : public TRV_STORAGE_FILE
{
public:
    explicit RECORDING_FILE(std::vector<std::uint8_t> bytes) : image(bytes.data(), bytes.size()) {}

    // The position is noted before the image answers, so a read that the image refuses is in the
    // list too.
    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override
    {
        reads.push_back(position);
        return image.Read(position, buffer, count);
    }
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override
    {
        // Writes are counted only while failWrite is set, and the count is not put back. With
        // failWrite at 2 the first write passes, the second is refused and the third passes again,
        // so a retry succeeds without further setup.
        if (failWrite && ++writeCount == failWrite) return TRV_ENOSPC;
        // The limit is on where the write ends: with 2300, 256 bytes at 2000 end at 2256 and pass,
        // while 256 bytes at 2256 would end at 2512 and are refused. Refused writes are not
        // listed.
        if (position + count > limit) return TRV_ENOSPC;
        writes.push_back(position);
        bytesWritten += count;
        return image.Write(position, buffer, count);
    }
    std::uint64_t Length() override { return image.Length(); }
    int Truncate(std::uint64_t length) override
    {
        truncations++;
        return image.Truncate(length);
    }
    int Reserve(std::uint64_t from, std::uint64_t to) override
    {
        // A refused reserve is not counted, so reserves tells how often room was in fact given.
        if (to > limit) return TRV_ENOSPC;
        reserves++;
        return image.Reserve(from, to);
    }

    // Only noted, since an image in memory has no disk to start on.
    void StartFlush(std::uint64_t position, std::uint64_t count) override { flushes.emplace_back(position, count); }

    std::vector<std::uint8_t> Bytes() const { return image.Bytes(); }

    // Public so that a test can change the bytes behind the recorder, leaving the lists as they
    // are.
    TRV_MEMORY_STORAGE_FILE image;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> flushes; // position and count of each
    std::vector<std::uint64_t> reads;
    std::vector<std::uint64_t> writes;
    std::uint64_t bytesWritten = 0;
    int reserves = 0;
    int truncations = 0;
    int failWrite = 0; // the number of the write to refuse, counted from 1
    int writeCount = 0;
    // The largest value there is, which stands for no limit.
    std::uint64_t limit = ~0ull;
};

// A recording file that takes a gathered write in one call, and may want every byte, as
// the new file of a commit does.
class GATHERING_FILE : public RECORDING_FILE
{
public:
    using RECORDING_FILE::RECORDING_FILE;

    // The whole call counts as one write for failWrite, and the pieces go to the image directly.
    // The list of writes therefore stays empty unless the caller also uses Write, which is how a
    // test tells the two ways apart. The limit is not applied here.
    int WriteGathered(std::uint64_t position, const TRV_WRITE_PIECE *pieces, int count) override
    {
        if (failWrite && ++writeCount == failWrite) return TRV_ENOSPC;
        // Noted before the loop moves position on, so the entry holds where the call began.
        calls.emplace_back(position, count);
        for (int i = 0; i < count; i++)
        {
            const auto n = static_cast<std::uint32_t>(pieces[i].count);
            if (int result = image.Write(position, pieces[i].bytes, n)) return result;
            bytesWritten += n;
            position += n;
        }
        return 0;
    }
    bool WantsEveryByte() override { return everyByte; }

    std::vector<std::pair<std::uint64_t, int>> calls; // position and pieces of each
    bool everyByte = false;
};

// Bytes that tell their own place. Multiples of 7 alone would repeat with each 256 bytes; the
// added i / 251 shifts them, so byte 0 is 0 while byte 256 is 1 (1792 + 1, modulo 256). A block
// taken from the wrong position thus shows.
std::vector<std::uint8_t> Pattern(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; i++)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A cached file over a recording one. The cached file owns the recorder, so beneath is valid only
// as long as file lives.
struct CACHED
{
    explicit CACHED(std::vector<std::uint8_t> bytes)
    {
        auto recording = std::make_unique<RECORDING_FILE>(std::move(bytes));
        beneath = recording.get();
        file = std::make_unique<TRV_CACHED_STORAGE_FILE>(std::move(recording));
    }
    // A failed read gives a text instead of bytes, so one comparison checks both the result and
    // the content.
    std::string Read(std::uint64_t position, std::uint32_t count)
    {
        std::string bytes(count, '\0');
        return file->Read(position, bytes.data(), count) == 0 ? bytes : "<failed>";
    }

    RECORDING_FILE *beneath;
    std::unique_ptr<TRV_CACHED_STORAGE_FILE> file;
};

// The expected bytes as a string, to compare with what Read returns. The range must lie within the
// bytes, as nothing here checks it.
std::string Slice(const std::vector<std::uint8_t> &bytes, std::size_t position, std::size_t count)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                       bytes.begin() + static_cast<std::ptrdiff_t>(position + count));
}

TEST(CachedStorageFile, EachChunkIsReadOnceAndChangesWaitForWriteOut)
{
    std::vector<std::uint8_t> expected = Pattern(5 * CHUNK + 1000);
    CACHED cached(expected);
    EXPECT_EQ(cached.file->Length(), expected.size());
    EXPECT_EQ(cached.file->HeldChunks(), 0u) << "nothing is read before it is asked for";
    EXPECT_EQ(cached.Read(10, 64), Slice(expected, 10, 64));
    EXPECT_EQ(cached.Read(CHUNK - 100, 256), Slice(expected, CHUNK - 100, 256)) << "across two chunks";
    EXPECT_EQ(cached.Read(3 * CHUNK, 256), Slice(expected, 3 * CHUNK, 256));
    EXPECT_EQ(cached.Read(20, 64), Slice(expected, 20, 64));
    // The second read spans chunks 0 and 1 but finds chunk 0 held, and the fourth lies in chunk 0
    // as well. Four reads thus ask the file for three chunks.
    EXPECT_EQ(cached.beneath->reads, (std::vector<std::uint64_t>{0, CHUNK, 3 * CHUNK}));
    EXPECT_EQ(cached.file->HeldChunks(), 3u);

    // Changes in three chunks, out of order: none reaches the file before WriteOut.
    const std::string a(300, 'a'), b(256, 'b'), c(10, 'c');
    ASSERT_EQ(cached.file->Write(4 * CHUNK + 5, a.data(), 300), 0);
    ASSERT_EQ(cached.file->Write(256, b.data(), 256), 0);
    ASSERT_EQ(cached.file->Write(2 * CHUNK + 999, c.data(), 10), 0);
    // The expected bytes get the same changes by hand, here and in the tests below, so that the
    // file can be compared as a whole at the end.
    std::memcpy(expected.data() + 4 * CHUNK + 5, a.data(), 300);
    std::memcpy(expected.data() + 256, b.data(), 256);
    std::memcpy(expected.data() + 2 * CHUNK + 999, c.data(), 10);
    EXPECT_TRUE(cached.beneath->writes.empty());
    // Starts 6 bytes before the change at 256, so old and new bytes have to come together in one
    // read.
    EXPECT_EQ(cached.Read(250, 20), Slice(expected, 250, 20));
    EXPECT_EQ(cached.file->ChangedChunks(), 3u);

    ASSERT_EQ(cached.file->WriteOut(), 0);
    // A write begins at the 256-byte block in which the change begins: 999 lies in the block at
    // 768, and 5 in the block at 0. The change at 256 fills its block exactly.
    EXPECT_EQ(cached.beneath->writes, (std::vector<std::uint64_t>{256, 2 * CHUNK + 768, 4 * CHUNK}))
        << "in file order, one write per chunk, whole blocks";
    EXPECT_EQ(cached.beneath->Bytes(), expected);
    EXPECT_EQ(cached.file->ChangedChunks(), 0u);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.beneath->writes.size(), 3u) << "nothing changed since";
}

// WriteOut writes straight from the chunks: the bytes of chunks that follow each other
// without a gap in one call; into a file that wants every byte, every chunk held, changed
// or not. A call that fails keeps its chunks changed for the next WriteOut.
TEST(CachedStorageFile, ChunksThatFollowEachOtherAreWrittenInOneCall)
{
    // What one WriteOut should send. The changes touch three blocks of 256 bytes: the last of
    // chunk 0 and the first of chunk 1 meet and form one call of two pieces, and the block at 512
    // in chunk 3 is a call of its own. With every byte wanted, chunks 0 to 3 form one call of four
    // pieces.
    struct CASE
    {
        const char *what;
        bool everyByte;
        std::vector<std::pair<std::uint64_t, int>> calls; // position and pieces of each
        std::uint64_t bytes;
    };
    const CASE cases[] = {
        {"the changes", false, {{CHUNK - 256, 2}, {3 * CHUNK + 512, 1}}, 3 * 256},
        {"every chunk held", true, {{0, 4}}, 4 * CHUNK},
    };
    for (const CASE &one : cases)
    {
        SCOPED_TRACE(one.what);
        std::vector<std::uint8_t> expected = Pattern(5 * CHUNK + 1000);
        const std::vector<std::uint8_t> before = expected;
        auto gathering = std::make_unique<GATHERING_FILE>(expected);
        GATHERING_FILE *beneath = gathering.get();
        beneath->everyByte = one.everyByte;
        TRV_CACHED_STORAGE_FILE file(std::move(gathering));
        std::uint8_t read[10];
        // Chunk 2 is held without a change. It is left out when only changes are written, and
        // closes the gap between chunks 1 and 3 when every held chunk is. Chunks 4 and 5 are not
        // held and so are in neither case.
        ASSERT_EQ(file.Read(2 * CHUNK + 5, read, 10), 0); // held, unchanged
        // The end of chunk 0 and the start of chunk 1, which meet, and the middle of chunk 3.
        const std::pair<std::uint64_t, std::string> changes[] = {
            {CHUNK - 100, std::string(100, 'a')}, {CHUNK, std::string(50, 'b')}, {3 * CHUNK + 600, std::string(10, 'c')}};
        for (const auto &[position, bytes] : changes)
        {
            ASSERT_EQ(file.Write(position, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
            std::memcpy(expected.data() + position, bytes.data(), bytes.size());
        }

        // Refuses the first call. The count goes on from there, so the calls of the second
        // WriteOut pass without a reset.
        beneath->failWrite = 1;
        EXPECT_EQ(file.WriteOut(), TRV_ENOSPC);
        // Not even the chunks of the refused call count as written, so the next WriteOut has all
        // three to send.
        EXPECT_EQ(file.ChangedChunks(), 3u);
        EXPECT_EQ(beneath->Bytes(), before);
        EXPECT_EQ(beneath->bytesWritten, 0u);

        ASSERT_EQ(file.WriteOut(), 0);
        EXPECT_EQ(beneath->calls, one.calls);
        EXPECT_EQ(beneath->bytesWritten, one.bytes);
        EXPECT_TRUE(beneath->writes.empty()) << "no write of its own";
        EXPECT_EQ(file.ChangedChunks(), 0u);
        EXPECT_EQ(beneath->Bytes(), expected);
    }
}

TEST(CachedStorageFile, BeyondTheMostHeldTheUnchangedChunkUsedLongestAgoGoes)
{
    constexpr std::size_t MOST = MOST_UNCHANGED;
    // Twice the most held and two more, so that reading through the file pushes out chunks many
    // times over.
    std::vector<std::uint8_t> expected = Pattern((2 * MOST + 2) * CHUNK);
    CACHED cached(expected);
    // A change in the first chunk, then a read of every chunk, the second one again between.
    const std::string a(100, 'a');
    ASSERT_EQ(cached.file->Write(CHUNK / 2, a.data(), 100), 0);
    std::memcpy(expected.data() + CHUNK / 2, a.data(), 100);
    for (std::size_t chunk = 1; chunk < 2 * MOST + 2; chunk++)
    {
        EXPECT_EQ(cached.Read(chunk * CHUNK + 7, 100), Slice(expected, chunk * CHUNK + 7, 100));
        // Chunk 1 is used again after each other chunk, so it is never the one unused for longest,
        // though it was read first.
        EXPECT_EQ(cached.Read(1 * CHUNK, 16), Slice(expected, 1 * CHUNK, 16));
        EXPECT_LE(cached.file->HeldChunks(), MOST + 1) << "the changed chunk stays besides the most held";
    }
    EXPECT_EQ(cached.file->ChangedChunks(), 1u);
    EXPECT_TRUE(cached.beneath->writes.empty()) << "a change waits for WriteOut";
    // From here the count tells held chunks from dropped ones: chunks 1 and 0 must answer without
    // a read, and chunk 2, unused since early in the loop, costs exactly one.
    const std::size_t reads = cached.beneath->reads.size();
    EXPECT_EQ(cached.Read(CHUNK, 32), Slice(expected, CHUNK, 32)) << "used all along, still held";
    EXPECT_EQ(cached.Read(CHUNK / 2, 200), Slice(expected, CHUNK / 2, 200)) << "the change is held";
    EXPECT_EQ(cached.beneath->reads.size(), reads);
    EXPECT_EQ(cached.Read(2 * CHUNK + 7, 100), Slice(expected, 2 * CHUNK + 7, 100)) << "read again";
    EXPECT_EQ(cached.beneath->reads.size(), reads + 1);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, WhatIsReadBesideManyChangedChunksStays)
{
    // More chunks with changes than the unchanged ones may take, then two more read in
    // turn: each is read from the file once.
    constexpr std::size_t CHANGED = MOST_UNCHANGED + 2;
    std::vector<std::uint8_t> expected = Pattern((CHANGED + 2) * CHUNK);
    CACHED cached(expected);
    const std::string a(100, 'a');
    for (std::size_t chunk = 0; chunk < CHANGED; chunk++)
    {
        // A change of 100 bytes inside a chunk, so the chunk stays changed until WriteOut; a write
        // of a large piece would go straight to the file.
        ASSERT_EQ(cached.file->Write(chunk * CHUNK + 300, a.data(), 100), 0);
        std::memcpy(expected.data() + chunk * CHUNK + 300, a.data(), 100);
    }
    const std::size_t reads = cached.beneath->reads.size();
    // Two unchanged chunks are read by turns. If the changed chunks used up the room of the
    // unchanged ones, each read would push out the other chunk and cost ten reads in the five
    // turns, not two.
    for (int turn = 0; turn < 5; turn++)
        for (std::size_t chunk : {CHANGED, CHANGED + 1})
            EXPECT_EQ(cached.Read(chunk * CHUNK + 10 * turn, 64), Slice(expected, chunk * CHUNK + 10 * turn, 64));
    EXPECT_EQ(cached.beneath->reads.size(), reads + 2);
    EXPECT_EQ(cached.file->HeldChunks(), CHANGED + 2);
    EXPECT_EQ(cached.file->ChangedChunks(), CHANGED);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.file->ChangedChunks(), 0u);
    // Writing turns the changed chunks into unchanged ones, so the bound now applies to them: of
    // the MOST_UNCHANGED + 4 held, four go.
    EXPECT_EQ(cached.file->HeldChunks(), MOST_UNCHANGED) << "the rest goes once the changes are written";
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, ReadsOnTheWayThroughKeepNothingAndSeeTheChanges)
{
    std::vector<std::uint8_t> expected = Pattern(4 * CHUNK);
    CACHED cached(expected);
    const std::string a(10, 'a');
    ASSERT_EQ(cached.file->Write(CHUNK + 100, a.data(), 10), 0);
    std::memcpy(expected.data() + CHUNK + 100, a.data(), 10);
    std::string bytes(256, '\0');
    // The three positions cover a chunk that is held with a change, one that is not held, and a
    // range that begins in the held chunk 1 and ends in chunk 2, which is not.
    for (std::uint64_t position : {std::uint64_t(CHUNK), std::uint64_t(3 * CHUNK + 17), std::uint64_t(2 * CHUNK - 128)})
    {
        ASSERT_EQ(cached.file->ReadPassing(position, bytes.data(), 256), 0);
        EXPECT_EQ(bytes, Slice(expected, position, 256)) << position;
    }
    EXPECT_EQ(cached.file->HeldChunks(), 1u) << "the changed chunk alone";
}

TEST(CachedStorageFile, WritesOnTheWayThroughChangeWhatIsHeldAndTheFile)
{
    constexpr std::size_t MOST = MOST_UNCHANGED;
    std::vector<std::uint8_t> expected = Pattern((MOST + 4) * CHUNK);
    CACHED cached(expected);
    EXPECT_EQ(cached.Read(10, 16), Slice(expected, 10, 16));
    const std::string a(256, 'a');
    // The first position lies in chunk 0, which the read above made held, and the second in a
    // chunk that is not. Both writes reach the file, but the second must not load its chunk.
    for (std::uint64_t position : {std::uint64_t(0), std::uint64_t(3 * CHUNK + 256)})
    {
        ASSERT_EQ(cached.file->WritePassing(position, a.data(), 256), 0);
        std::memcpy(expected.data() + position, a.data(), 256);
    }
    EXPECT_EQ(cached.beneath->writes, (std::vector<std::uint64_t>{0, 3 * CHUNK + 256})) << "at once";
    EXPECT_EQ(cached.file->HeldChunks(), 1u);
    // The file has the new bytes already; the held chunk must have them too, or reads would return
    // what was there before.
    EXPECT_EQ(cached.Read(0, 300), Slice(expected, 0, 300)) << "the chunk held sees it";

    // Changes in more chunks than are held unchanged: all stay until WriteOut, then the
    // ones beyond the most held go.
    for (std::size_t chunk = 0; chunk < MOST + 4; chunk++)
    {
        ASSERT_EQ(cached.file->Write(chunk * CHUNK + 512, a.data(), 100), 0);
        std::memcpy(expected.data() + chunk * CHUNK + 512, a.data(), 100);
    }
    EXPECT_EQ(cached.file->HeldChunks(), MOST + 4);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.file->HeldChunks(), MOST);
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, AWriteOutFailingHalfWayKeepsWhatItCouldNotWrite)
{
    std::vector<std::uint8_t> expected = Pattern(4 * CHUNK);
    CACHED cached(expected);
    const std::vector<std::uint8_t> before = expected;
    // Changed out of order, while WriteOut goes by position: 0, 1, 3. Refusing the second write
    // therefore hits chunk 1, with chunk 0 written and chunk 3 not yet tried.
    for (std::uint32_t chunk : {3u, 0u, 1u})
    {
        const std::string bytes(100, static_cast<char>('0' + chunk));
        ASSERT_EQ(cached.file->Write(chunk * CHUNK + 512, bytes.data(), 100), 0);
        std::memcpy(expected.data() + chunk * CHUNK + 512, bytes.data(), 100);
    }
    cached.beneath->failWrite = 2;
    EXPECT_EQ(cached.file->WriteOut(), TRV_ENOSPC);
    EXPECT_EQ(cached.beneath->writes, (std::vector<std::uint64_t>{512}));
    EXPECT_EQ(cached.file->ChangedChunks(), 2u) << "the chunk that failed and the one after it";
    // What the file should hold after the failure: the bytes as they were, with the 100 changed
    // ones of chunk 0.
    std::vector<std::uint8_t> half = before;
    std::memcpy(half.data() + 512, expected.data() + 512, 100);
    EXPECT_EQ(cached.beneath->Bytes(), half) << "only what was written";
    EXPECT_EQ(cached.Read(CHUNK + 512, 100), Slice(expected, CHUNK + 512, 100)) << "memory keeps the rest";

    EXPECT_EQ(cached.file->WriteOut(), 0);
    // The second WriteOut adds chunks 1 and 3 to the list and leaves out chunk 0, whose write had
    // succeeded.
    EXPECT_EQ(cached.beneath->writes, (std::vector<std::uint64_t>{512, CHUNK + 512, 3 * CHUNK + 512}));
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, GrowthTakesItsRoomAtOnceWithAReserveThatWriteOutCuts)
{
    CACHED cached({});
    std::vector<std::uint8_t> expected;
    // Grows an empty file by one block at a time to 1,024,000 bytes. Taking room for each block
    // alone would mean 4,000 reserves, far above the bound checked below.
    for (std::uint32_t block = 0; block < 4000; block++)
    {
        const std::string bytes(256, static_cast<char>(block));
        ASSERT_EQ(cached.file->Write(std::uint64_t(block) * 256, bytes.data(), 256), 0);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        // Room is taken at the write, not at WriteOut, so that a full disk is reported by the
        // write that needs the room.
        ASSERT_GE(cached.beneath->Length(), cached.file->Length()) << "the room is there before the bytes";
    }
    EXPECT_EQ(cached.file->Length(), expected.size());
    EXPECT_LT(cached.beneath->reserves, 100) << "a file of n blocks grows in O(log n) steps";
    EXPECT_TRUE(cached.beneath->writes.empty());
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.beneath->Bytes(), expected) << "the reserve is cut off";
    // The file beneath is longer than the content until now, and a single cut brings it to its
    // true length.
    EXPECT_EQ(cached.beneath->truncations, 1);
}

TEST(CachedStorageFile, GrowthWithoutRoomFailsThatWriteAndNoOther)
{
    CACHED cached(Pattern(2000));
    // Leaves 300 bytes of room after the first 2000: enough for one block, which ends at 2256, but
    // not for a second, which would end at 2512. A larger reserve is refused, and the write has to
    // manage with its own bytes.
    cached.beneath->limit = 2300;
    const std::string bytes(256, 'g');
    ASSERT_EQ(cached.file->Write(2000, bytes.data(), 256), 0) << "the bytes fit where the reserve did not";
    EXPECT_EQ(cached.file->Write(2256, bytes.data(), 256), TRV_ENOSPC);
    // The length must not count the refused block, since WriteOut brings the file to this length.
    EXPECT_EQ(cached.file->Length(), 2256u);
    EXPECT_EQ(cached.Read(2256, 16), "<failed>") << "nothing of the failed write is there";
    EXPECT_EQ(cached.Read(2000, 256), bytes);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    EXPECT_EQ(cached.beneath->Length(), 2256u);
    EXPECT_EQ(Slice(cached.beneath->Bytes(), 2000, 256), bytes);
}

TEST(CachedStorageFile, LargeTransfersGoStraightThroughAndLargeReadsHoldNothing)
{
    std::vector<std::uint8_t> expected = Pattern(3 * CHUNK);
    CACHED cached(expected);
    std::vector<std::uint8_t> all(expected.size());
    ASSERT_EQ(cached.file->Read(0, all.data(), static_cast<std::uint32_t>(all.size())), 0);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(cached.file->HeldChunks(), 0u) << "a copy of the whole file is not kept";

    const std::vector<std::uint8_t> more = Pattern(2 * CHUNK + 100);
    // More than two chunks in a single write at the end of the file: it goes down as one write and
    // leaves nothing changed, yet a read of chunk 4 afterwards finds its bytes in memory.
    ASSERT_EQ(cached.file->Write(3 * CHUNK, more.data(), static_cast<std::uint32_t>(more.size())), 0);
    expected.insert(expected.end(), more.begin(), more.end());
    EXPECT_EQ(cached.beneath->writes, (std::vector<std::uint64_t>{3 * CHUNK})) << "written at once";
    EXPECT_EQ(cached.file->ChangedChunks(), 0u);
    const std::size_t readsBefore = cached.beneath->reads.size();
    EXPECT_EQ(cached.Read(4 * CHUNK + 10, 100), Slice(expected, 4 * CHUNK + 10, 100));
    EXPECT_EQ(cached.beneath->reads.size(), readsBefore) << "what was written whole is held";
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, BuffersOfAClosedFileServeTheNextWithoutItsBytes)
{
    {
        // Fills buffers with 0xFF and closes the file at the end of this scope. If those buffers
        // serve the next file without being cleared, the 0xFF bytes show up in its gaps.
        CACHED first(std::vector<std::uint8_t>(3 * CHUNK, 0xFF));
        EXPECT_EQ(first.Read(0, 16), std::string(16, '\xFF'));
        EXPECT_EQ(first.Read(2 * CHUNK, 16), std::string(16, '\xFF'));
    }
    CACHED next(std::vector<std::uint8_t>(100, 0x11));
    const std::string x(256, 'x');
    // Writes far beyond the end of 100 bytes, which leaves the 4,900 bytes from 100 to 5000
    // without content of their own.
    ASSERT_EQ(next.file->Write(5000, x.data(), 256), 0);
    EXPECT_EQ(next.Read(0, 100), std::string(100, '\x11'));
    EXPECT_EQ(next.Read(100, 4900), std::string(4900, '\0')) << "the gap reads as zero bytes";
    // Skips chunk 1 altogether, so zero bytes are also expected where a whole chunk was never
    // written.
    ASSERT_EQ(next.file->Write(2 * CHUNK + 10, x.data(), 256), 0);
    EXPECT_EQ(next.Read(CHUNK, 4000), std::string(4000, '\0'));
    ASSERT_EQ(next.file->WriteOut(), 0);
    // The last write ends 10 + 256 bytes into chunk 2, which gives the length; the three fills put
    // back what was written and leave the gaps zero.
    std::vector<std::uint8_t> expected(2 * CHUNK + 266, 0);
    std::fill(expected.begin(), expected.begin() + 100, 0x11);
    std::fill(expected.begin() + 5000, expected.begin() + 5256, 'x');
    std::fill(expected.begin() + 2 * CHUNK + 10, expected.end(), 'x');
    EXPECT_EQ(next.beneath->Bytes(), expected);
}

TEST(CachedStorageFile, WhatACutTookReadsAsZeroBytesWhenTheFileGrowsAgain)
{
    const std::vector<std::uint8_t> pattern = Pattern(CHUNK / 2);
    CACHED cached(pattern);
    // Brings the chunk into memory before the cut, so that its old bytes beyond 1000 are there to
    // come back by mistake.
    EXPECT_EQ(cached.Read(0, 4000), Slice(pattern, 0, 4000));
    ASSERT_EQ(cached.file->Truncate(1000), 0);
    const std::string x(10, 'x');
    // Grows the file past the cut again. The bytes from 1000 to 3000 were pattern bytes before,
    // both in memory and in the file, and have to be zero in both now.
    ASSERT_EQ(cached.file->Write(3000, x.data(), 10), 0);
    EXPECT_EQ(cached.Read(0, 1000), Slice(pattern, 0, 1000));
    EXPECT_EQ(cached.Read(1000, 2000), std::string(2000, '\0'));
    EXPECT_EQ(cached.Read(3000, 10), x);
    ASSERT_EQ(cached.file->WriteOut(), 0);
    std::vector<std::uint8_t> expected(pattern.begin(), pattern.begin() + 1000);
    expected.resize(3000, 0);
    expected.insert(expected.end(), x.begin(), x.end());
    EXPECT_EQ(cached.beneath->Bytes(), expected);
}

// A file opened read-only: held by the page as it is read, each page read once while it
// is held, read ahead when it is read through, the most held bounded, no change taken.
constexpr std::uint32_t PAGE = TRV_PAGED_STORAGE_FILE::PAGE_SIZE;

// An image in memory that records the reads asked of it, where and how many bytes, and
// fails them while told to.
class PAGE_READS_FILE : public TRV_STORAGE_FILE
{
public:
    explicit PAGE_READS_FILE(const std::vector<std::uint8_t> &bytes) : image(bytes.data(), bytes.size()) {}

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override
    {
        // A failed read is not recorded, so the list holds only reads that were passed on to the
        // image.
        if (failing) return TRV_EIO;
        reads.push_back({position, count});
        return image.Read(position, buffer, count);
    }
    int Write(std::uint64_t position, const void *buffer, std::uint32_t count) override
    {
        return image.Write(position, buffer, count);
    }
    std::uint64_t Length() override { return image.Length(); }
    int Truncate(std::uint64_t length) override { return image.Truncate(length); }
    int Reserve(std::uint64_t from, std::uint64_t to) override { return image.Reserve(from, to); }

    // Position and count together show whether one page or several were read; the defaulted
    // comparison lets whole lists be compared.
    struct READ
    {
        std::uint64_t position;
        std::uint32_t count;
        bool operator==(const READ &) const = default;
    };
    std::vector<READ> reads;
    bool failing = false;
    TRV_MEMORY_STORAGE_FILE image;
};

// A paged file over a recorder, with the bytes it should give. As in CACHED, the file owns what
// beneath points to.
struct PAGED
{
    explicit PAGED(const std::vector<std::uint8_t> &bytes) : expected(bytes)
    {
        auto recording = std::make_unique<PAGE_READS_FILE>(bytes);
        beneath = recording.get();
        file = std::make_unique<TRV_PAGED_STORAGE_FILE>(std::move(recording), bytes.size());
    }
    // Whether the read gives the file's bytes there.
    bool ReadsRight(std::uint64_t position, std::uint32_t count)
    {
        // The range has to lie within the expected bytes. If the read fails, the comparison is
        // skipped and the result is false.
        std::vector<std::uint8_t> bytes(count);
        return file->Read(position, bytes.data(), count) == 0 &&
               std::equal(bytes.begin(), bytes.end(),
                          expected.begin() + static_cast<std::ptrdiff_t>(position));
    }

    std::vector<std::uint8_t> expected;
    PAGE_READS_FILE *beneath;
    std::unique_ptr<TRV_PAGED_STORAGE_FILE> file;
};

using READ = PAGE_READS_FILE::READ;

TEST(PagedStorageFile, OnlyThePagesReadAreReadEachOnce)
{
    PAGED paged(Pattern(5 * PAGE + 100));
    EXPECT_EQ(paged.file->Length(), 5u * PAGE + 100);
    EXPECT_TRUE(paged.ReadsRight(10, 256));
    EXPECT_TRUE(paged.ReadsRight(300, 20)) << "from the page held";
    EXPECT_TRUE(paged.ReadsRight(3 * PAGE - 8, 16)) << "across two pages";
    EXPECT_TRUE(paged.ReadsRight(5 * PAGE + 50, 50)) << "the last page, short";
    EXPECT_TRUE(paged.ReadsRight(2 * PAGE, PAGE));
    // Pages 0, 2, 3 and 5 are read, the last with the 100 bytes it has. Pages 2 and 3 follow each
    // other but come in two reads, since so short a row does not start reading ahead.
    EXPECT_EQ(paged.beneath->reads,
              (std::vector<READ>{{0, PAGE}, {2 * PAGE, PAGE}, {3 * PAGE, PAGE}, {5 * PAGE, 100}}));
    EXPECT_EQ(paged.file->HeldPages(), 4u);

    std::uint8_t byte = 0;
    EXPECT_EQ(paged.file->Read(5 * PAGE + 100, &byte, 1), TRV_EINVAL) << "beyond the end";
    // Position and end are the same here, and reading no bytes at the end is no error, while one
    // byte is.
    EXPECT_EQ(paged.file->Read(5 * PAGE + 100, &byte, 0), 0);
}

TEST(PagedStorageFile, HeldBytesAreThoseOfOnePageHeld)
{
    PAGED paged(Pattern(3 * PAGE));
    // HeldBytes does not load: it gives null where no page is held, and the caller then has to use
    // Read.
    EXPECT_EQ(paged.file->HeldBytes(PAGE + 256, 256), nullptr) << "nothing read there yet";
    ASSERT_TRUE(paged.ReadsRight(PAGE + 4, 4));
    const std::uint8_t *held = paged.file->HeldBytes(PAGE + 256, 256);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(std::equal(held, held + 256, paged.expected.begin() + PAGE + 256));
    // Page 1 is held, but the last 128 bytes would lie in page 2. One pointer can serve only bytes
    // that lie together in a single page.
    EXPECT_EQ(paged.file->HeldBytes(2 * PAGE - 128, 256), nullptr) << "across into a page not held";
    EXPECT_EQ(paged.file->HeldBytes(3 * PAGE, 1), nullptr) << "beyond the end";
}

TEST(PagedStorageFile, BeyondTheMostHeldAPageNotUsedAgainGoes)
{
    constexpr std::size_t MOST = TRV_PAGED_STORAGE_FILE::MOST_PAGES;
    PAGED paged(Pattern((MOST + 2) * PAGE));
    for (std::size_t page = 0; page < MOST; page++)
        ASSERT_TRUE(paged.ReadsRight(page * PAGE, 8));
    // Without this second use, page 0 would be the oldest and the first to go when one page more
    // is read.
    ASSERT_TRUE(paged.ReadsRight(0, 8)) << "the first page used again";
    ASSERT_TRUE(paged.ReadsRight(MOST * PAGE, 8));
    EXPECT_EQ(paged.file->HeldPages(), MOST);

    // Emptied so that the lists below show just the reads that these checks cause.
    paged.beneath->reads.clear();
    EXPECT_TRUE(paged.ReadsRight(0, 8));
    EXPECT_TRUE(paged.beneath->reads.empty()) << "the page used again stays";
    EXPECT_TRUE(paged.ReadsRight(PAGE, 8));
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{PAGE, PAGE}})) << "the one not used again went";
}

// A walk through the whole file reads ahead once it has read pages in a row: in reads
// that grow to a chunk of a file opened for change, not one read per page.
TEST(PagedStorageFile, PagesReadInARowAreReadAhead)
{
    constexpr std::uint32_t PAGES = 80;
    PAGED paged(Pattern(PAGES * PAGE - 100));
    // Goes in steps of a block, several to a page, so most of these reads are answered from a held
    // page and must not disturb the row.
    for (std::uint32_t at = 0; at + 256 <= PAGES * PAGE - 100; at += 256)
        ASSERT_TRUE(paged.ReadsRight(at, 256)) << at;
    std::vector<std::uint64_t> firstPages;
    for (const READ &read : paged.beneath->reads)
        firstPages.push_back(read.position / PAGE);
    // The first four pages are read singly; then the reads take 2, 4, 8, 16 and 32 pages, from
    // pages 4, 6, 10, 18 and 34. From page 66 only 14 are left, the last of them 100 bytes short.
    // That makes 10 reads for 80 pages.
    EXPECT_EQ(firstPages, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 6, 10, 18, 34, 66}));
    EXPECT_EQ(paged.beneath->reads.back(), (READ{66 * PAGE, 14 * PAGE - 100}));
    EXPECT_EQ(paged.file->HeldPages(), PAGES);

    // A read elsewhere ends the row: the next page is read alone.
    PAGED again(Pattern(PAGES * PAGE));
    for (std::uint32_t page = 0; page < 6; page++)
        ASSERT_TRUE(again.ReadsRight(page * PAGE, 8));
    // Jumps away after six pages in a row. Pages 10 and 11 then form a new row of two, too short
    // to read ahead, although the row before was long enough.
    ASSERT_TRUE(again.ReadsRight(40 * PAGE, 8));
    ASSERT_TRUE(again.ReadsRight(10 * PAGE, 8));
    ASSERT_TRUE(again.ReadsRight(11 * PAGE, 8));
    EXPECT_EQ(again.beneath->reads.back(), (READ{11 * PAGE, PAGE}));

    // Walked whole, a file of more than is held reads right and holds no more than the most.
    constexpr std::size_t MOST = TRV_PAGED_STORAGE_FILE::MOST_PAGES;
    PAGED large(Pattern(3 * MOST * PAGE));
    for (std::uint64_t at = 0; at < 3 * MOST * PAGE; at += 512)
        ASSERT_TRUE(large.ReadsRight(at, 512)) << at;
    EXPECT_EQ(large.file->HeldPages(), MOST);
    // Means an average of more than 16 pages to a read, which holds only if reading ahead goes on
    // after pages have begun to be dropped.
    EXPECT_LT(large.beneath->reads.size(), 3 * MOST / 16);
}

// A file read in many places apart is read by the chunk once it has read a few pages.
TEST(PagedStorageFile, AFileReadInManyPlacesIsReadByTheChunk)
{
    constexpr std::uint32_t FEW = TRV_PAGED_STORAGE_FILE::FEW_LOADS;
    constexpr std::uint32_t CHUNK_PAGES = TRV_PAGED_STORAGE_FILE::MOST_AHEAD;
    PAGED paged(Pattern(4 * FEW * CHUNK_PAGES * PAGE));
    for (std::uint32_t n = 0; n < FEW; n++)
        ASSERT_TRUE(paged.ReadsRight(std::uint64_t(3) * n * PAGE + 7, 100));
    ASSERT_EQ(paged.beneath->reads.size(), FEW);
    EXPECT_EQ(paged.beneath->reads.back(), (READ{std::uint64_t(3) * (FEW - 1) * PAGE, PAGE}));

    // Five pages into a chunk far from what was read. The division by CHUNK_PAGES drops the 5, so
    // the read should begin at page 3 * FEW * CHUNK_PAGES and take the whole chunk, not start at
    // the page asked for.
    const std::uint64_t far = std::uint64_t(3) * FEW * CHUNK_PAGES + 5;
    ASSERT_TRUE(paged.ReadsRight(far * PAGE + 7, 100));
    EXPECT_EQ(paged.beneath->reads.back(),
              (READ{far / CHUNK_PAGES * CHUNK_PAGES * PAGE, CHUNK_PAGES * PAGE}));
    const std::size_t reads = paged.beneath->reads.size();
    ASSERT_TRUE(paged.ReadsRight((far / CHUNK_PAGES * CHUNK_PAGES + CHUNK_PAGES - 1) * PAGE, 8));
    EXPECT_EQ(paged.beneath->reads.size(), reads) << "the chunk's last page came with it";
}

TEST(PagedStorageFile, LargeReadsTakeWhatIsHeldAndHoldNothingMore)
{
    PAGED paged(Pattern(4 * PAGE));
    ASSERT_TRUE(paged.ReadsRight(PAGE, 1));
    // The page held answers in place of the file, which the read passes by.
    const std::uint8_t changed = static_cast<std::uint8_t>(~paged.expected[PAGE + 5]);
    ASSERT_EQ(paged.beneath->image.Write(PAGE + 5, &changed, 1), 0);
    paged.beneath->reads.clear();
    EXPECT_TRUE(paged.ReadsRight(0, 4 * PAGE));
    // Page 1 is absent from the list, and the pages around it are read straight to the caller: the
    // one page held before is still the only one.
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{0, PAGE}, {2 * PAGE, PAGE}, {3 * PAGE, PAGE}}));
    EXPECT_EQ(paged.file->HeldPages(), 1u);

    paged.beneath->reads.clear();
    std::uint8_t byte = 0;
    // Asks the file for exactly the one byte, not for its page.
    EXPECT_EQ(paged.file->ReadPassing(3 * PAGE, &byte, 1), 0);
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{3 * PAGE, 1}})) << "a read on the way through";
    EXPECT_EQ(paged.file->HeldPages(), 1u);

    // Up to the largest read that loads, a read across pages loads every one it touches.
    constexpr std::uint32_t LARGEST = TRV_PAGED_STORAGE_FILE::LARGEST_LOADING_READ;
    PAGED loading(Pattern(4 * PAGE));
    // One byte more than the largest loading read, tried first so that nothing is held yet and a
    // page kept by mistake would show.
    EXPECT_TRUE(loading.ReadsRight(PAGE / 2, LARGEST + 1));
    EXPECT_EQ(loading.file->HeldPages(), 0u);
    EXPECT_TRUE(loading.ReadsRight(PAGE / 2, LARGEST));
    // The number of pages touched, rounded up. The read starts half a page in, so a length of one
    // page, for example, would touch two: (PAGE / 2 + PAGE + PAGE - 1) / PAGE.
    EXPECT_EQ(loading.file->HeldPages(), (PAGE / 2 + LARGEST + PAGE - 1) / PAGE);
}

TEST(PagedStorageFile, AFailedReadHoldsNothingAndTheNextTriesAgain)
{
    PAGED paged(Pattern(2 * PAGE));
    paged.beneath->failing = true;
    std::uint8_t byte = 0;
    EXPECT_EQ(paged.file->Read(PAGE + 1, &byte, 1), TRV_EIO);
    // The page must not be left held after the failure, or later reads would return bytes that
    // were never read.
    EXPECT_EQ(paged.file->HeldBytes(PAGE, 1), nullptr);
    paged.beneath->failing = false;
    EXPECT_TRUE(paged.ReadsRight(PAGE + 1, 1));
    EXPECT_TRUE(paged.ReadsRight(1, 1));
    // The refused read is not in the list; page 1 is read afresh, then page 0.
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{PAGE, PAGE}, {0, PAGE}}));
}

TEST(PagedStorageFile, NoChangeIsTaken)
{
    PAGED paged(Pattern(PAGE));
    const std::uint8_t byte = 1;
    EXPECT_EQ(paged.file->Write(0, &byte, 1), TRV_EACCES);
    EXPECT_EQ(paged.file->WritePassing(0, &byte, 1), TRV_EACCES);
    EXPECT_EQ(paged.file->Truncate(0), TRV_EACCES);
    EXPECT_EQ(paged.file->Reserve(PAGE, 2 * PAGE), TRV_EACCES);
    // Checked in the image itself: the refusals came before anything was passed down.
    EXPECT_EQ(paged.beneath->image.Bytes(), paged.expected);
    EXPECT_EQ(paged.file->Length(), PAGE);
}

// A file opened for change over recording files: the file, its working copy, and the new
// file of a commit.
struct WORKING
{
    // For an existing file the bytes go into the original and the working copy starts empty; for a
    // new one they go into the working copy and there is no original. In that case the recorder
    // made for the original dies with this constructor, so its pointer is set to null.
    explicit WORKING(std::vector<std::uint8_t> bytes, bool isNew = false)
    {
        auto made = std::make_unique<RECORDING_FILE>(isNew ? std::move(bytes) : std::vector<std::uint8_t>());
        auto opened = std::make_unique<RECORDING_FILE>(isNew ? std::vector<std::uint8_t>() : std::move(bytes));
        copy = made.get();
        original = opened.get();
        file = std::make_unique<TRV_WORKING_STORAGE_FILE>(isNew ? nullptr : std::move(opened), std::move(made));
        if (isNew) original = nullptr;
    }
    // The file takes ownership of the new recorder. The pointer is given back only if it was
    // accepted, as a refused one may be gone already.
    RECORDING_FILE *TakeNext()
    {
        auto made = std::make_unique<RECORDING_FILE>(std::vector<std::uint8_t>());
        RECORDING_FILE *taken = made.get();
        return file->TakeCopyInto(std::move(made)) == 0 ? taken : nullptr;
    }
    std::string Read(std::uint64_t position, std::uint32_t count)
    {
        std::string bytes(count, '\0');
        return file->Read(position, bytes.data(), count) == 0 ? bytes : "<failed>";
    }
    // Writes to the file and to expected alike, which grows with zero bytes if needed. The
    // assertion leaves just this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void Write(std::vector<std::uint8_t> &expected, std::uint64_t position, const std::string &bytes)
    {
        ASSERT_EQ(file->Write(position, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
        if (expected.size() < position + bytes.size()) expected.resize(position + bytes.size());
        std::memcpy(expected.data() + position, bytes.data(), bytes.size());
    }

    RECORDING_FILE *original; // gone once nothing is read from it
    RECORDING_FILE *copy;
    std::unique_ptr<TRV_WORKING_STORAGE_FILE> file;
};

TEST(WorkingStorageFile, TheFileIsReadUntilTheFirstChangeCopiesItWhole)
{
    std::vector<std::uint8_t> expected = Pattern(3 * CHUNK + 100);
    WORKING working(expected);
    EXPECT_EQ(working.file->Length(), expected.size());
    EXPECT_EQ(working.Read(CHUNK - 10, 300), Slice(expected, CHUNK - 10, 300));
    EXPECT_EQ(working.copy->Length(), 0u) << "nothing copied for reading";
    EXPECT_TRUE(working.copy->reads.empty());

    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 2 * CHUNK + 5, std::string(40, 'w')));
    // One write of 40 bytes makes the copy as long as the whole file, with the bytes around the
    // change taken from the original.
    EXPECT_EQ(working.copy->Bytes(), expected) << "the copy of the file, and the change";
    EXPECT_EQ(working.Read(2 * CHUNK, 100), Slice(expected, 2 * CHUNK, 100));
}

// The new file of a commit takes the working copy's place: what is written goes into it,
// reads see it and the file beneath, and Complete copies the rest, so that each of its
// bytes is written once. Once it is published the file is read from it.
TEST(WorkingStorageFile, ACommitsNewFileTakesEachByteOnceAndIsReadFromOncePublished)
{
    std::vector<std::uint8_t> expected = Pattern(3 * CHUNK);
    const std::vector<std::uint8_t> opened = expected;
    WORKING working(expected);
    RECORDING_FILE *next = working.TakeNext();
    ASSERT_TRUE(next);
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 5000, std::string(256, 'a')));
    // Starts 144 bytes after the first write ends at 5256. The two are joined into one write from
    // 5000 to 5500, whose middle comes from the file beneath.
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 5400, std::string(100, 'd')));
    // Too far from the write before to be joined with it, and it crosses from chunk 1 into chunk
    // 2.
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 2 * CHUNK - 10, std::string(300, 'b')));
    EXPECT_EQ(working.Read(4990, 600), Slice(expected, 4990, 600)) << "the changes and the file about them";
    EXPECT_EQ(next->writes, (std::vector<std::uint64_t>{5000, 2 * CHUNK - 10}))
        << "writes close to each other go as one, with the bytes between";
    ASSERT_EQ(working.file->Truncate(3 * CHUNK - 1000), 0);
    expected.resize(3 * CHUNK - 1000);
    EXPECT_EQ(working.file->Length(), expected.size());

    EXPECT_EQ(working.original->Bytes(), opened);
    ASSERT_EQ(working.file->Complete(), 0);
    EXPECT_EQ(next->Bytes(), expected);
    // The 144 bytes between the joined writes are counted once too: Complete has to know that they
    // are in the new file already and leave them out.
    EXPECT_EQ(next->bytesWritten, expected.size()) << "each byte once";
    EXPECT_EQ(working.copy->Length(), 0u) << "the working copy was never needed";

    working.file->Published();
    const std::size_t reads = next->reads.size();
    EXPECT_EQ(working.Read(100, 200), Slice(expected, 100, 200));
    EXPECT_GT(next->reads.size(), reads) << "read from the file published";
    // After the publishing, a change must not touch the published file, so it goes into the
    // working copy again, which until now was empty.
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 10, std::string(5, 'c')));
    EXPECT_EQ(working.copy->Bytes(), expected) << "the working copy again, copied at the next change";
}

// While a commit fills its new file, the new file wants every byte it can be given, and
// a gathered write or a large one goes into it as it is, after the bytes pending from
// before: those bytes are not copied again.
TEST(WorkingStorageFile, AGatheredWriteGoesIntoTheNewFileAsItIsAfterWhatIsPending)
{
    std::vector<std::uint8_t> expected = Pattern(3 * CHUNK);
    WORKING working(expected);
    EXPECT_FALSE(working.file->WantsEveryByte()) << "a working copy that is not being filled";
    RECORDING_FILE *next = working.TakeNext();
    ASSERT_TRUE(next);
    EXPECT_TRUE(working.file->WantsEveryByte());
    // A small write is kept back for a neighbour to join it, so the new file has seen nothing yet.
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 5000, std::string(100, 'p')));
    EXPECT_TRUE(next->writes.empty()) << "pending";

    // Together the two pieces are one chunk long and reach from 4000 to CHUNK + 4000, so they
    // cover the 100 pending bytes at 5000. Those must go down first; written afterwards, they
    // would replace the newer bytes.
    const std::string first(3000, 'g'), second(CHUNK - 3000, 'h');
    const TRV_WRITE_PIECE pieces[] = {{first.data(), first.size()}, {second.data(), second.size()}};
    ASSERT_EQ(working.file->WriteGathered(4000, pieces, 2), 0);
    std::memcpy(expected.data() + 4000, first.data(), first.size());
    std::memcpy(expected.data() + 7000, second.data(), second.size());
    EXPECT_EQ(next->writes, (std::vector<std::uint64_t>{5000, 4000, 7000})) << "what was pending first";
    EXPECT_EQ(working.Read(3990, 1200), Slice(expected, 3990, 1200));
    // A small write is pending again; a large one goes as it is, after it.
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 2 * CHUNK - 50, std::string(50, 's')));
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 2 * CHUNK, std::string(CHUNK, 'l')));
    EXPECT_EQ(next->writes, (std::vector<std::uint64_t>{5000, 4000, 7000, 2 * CHUNK - 50, 2 * CHUNK}));

    // Starts on the CHUNK bytes of the gathered write alone. Neither the pending bytes nor the
    // large plain write leads to a flush at this point.
    EXPECT_EQ(next->flushes, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4000, CHUNK}}))
        << "the disk starts on what the gathered write keeps, not on what may still be written over";

    ASSERT_EQ(working.file->Complete(), 0);
    EXPECT_EQ(next->Bytes(), expected);
    // The 100 bytes at 5000 went down twice, first as pending and then as part of the gathered
    // write. The rest was written once.
    EXPECT_EQ(next->bytesWritten, expected.size() + 100) << "each byte once, and the bytes pending";
    // Complete fills the two gaps: from 0 to 4000, and from CHUNK + 4000 to the small write at 2 *
    // CHUNK - 50, which is CHUNK - 4050 bytes.
    EXPECT_EQ(next->flushes, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                 {4000, CHUNK}, {0, 4000}, {CHUNK + 4000, CHUNK - 4050}}))
        << "and on what Complete copies";
    working.file->Published();
    EXPECT_FALSE(working.file->WantsEveryByte());
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 10, std::string(5, 'c')));
    EXPECT_TRUE(working.copy->flushes.empty()) << "a working copy is never put on the disk";
}

// What a commit writes goes to the disk in slices of whole pieces, each started on while
// the next is written.
TEST(WorkingStorageFile, ACommitsWritesGoToTheDiskInSlices)
{
    constexpr std::uint64_t SLICE = TRV_WORKING_STORAGE_FILE::FLUSH_SLICE;
    using SPANS = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    struct CASE
    {
        const char *what;
        std::vector<std::uint64_t> pieces;
        SPANS flushes;
    };
    // A flush starts once the pieces written since the last one reach a slice, and what is left is
    // flushed at the end. Two halves make one slice and the third half follows alone; a piece of
    // SLICE + 10 is not split.
    const CASE cases[] = {
        {"less than a slice", {1000, 2000}, {{0, 3000}}},
        {"slices of whole pieces", {SLICE / 2, SLICE / 2, SLICE / 2}, {{0, SLICE}, {SLICE, SLICE / 2}}},
        {"a piece larger than a slice", {SLICE + 10, 5}, {{0, SLICE + 10}, {SLICE + 10, 5}}},
    };
    for (const CASE &one : cases)
    {
        SCOPED_TRACE(one.what);
        std::vector<std::uint8_t> expected = Pattern(2 * SLICE);
        WORKING working(expected);
        RECORDING_FILE *next = working.TakeNext();
        ASSERT_TRUE(next);
        std::vector<std::string> held;
        std::vector<TRV_WRITE_PIECE> pieces;
        std::uint64_t at = 0;
        for (std::uint64_t size : one.pieces)
        {
            // The letter comes from the number of pieces so far, so neighbouring pieces differ and
            // a piece put in the wrong place shows.
            held.emplace_back(size, static_cast<char>('a' + held.size()));
            std::memcpy(expected.data() + at, held.back().data(), size);
            at += size;
        }
        // A second loop, because held may move its strings as it grows, and the bytes of a short
        // string, such as the piece of 5, move with it. Pointers taken earlier could be left
        // dangling.
        for (const std::string &bytes : held)
            pieces.push_back({bytes.data(), bytes.size()});
        ASSERT_EQ(working.file->WriteGathered(0, pieces.data(), static_cast<int>(pieces.size())), 0);
        // Looked at before Complete, which adds flushes for the bytes it copies itself.
        EXPECT_EQ(next->flushes, one.flushes);
        ASSERT_EQ(working.file->Complete(), 0);
        EXPECT_EQ(next->Bytes(), expected);
    }
}

TEST(WorkingStorageFile, ACommitThatFailsKeepsTheNewFileAsTheWorkingCopy)
{
    // A storage made new: its working copy held every byte from the start.
    std::vector<std::uint8_t> expected = Pattern(2 * CHUNK);
    WORKING working(expected, true);
    RECORDING_FILE *next = working.TakeNext();
    ASSERT_TRUE(next);
    ASSERT_NO_FATAL_FAILURE(working.Write(expected, 100, std::string(10, 'a')));
    // Lets the new file take one of the two chunks, so Complete fails on the way.
    next->limit = CHUNK;
    EXPECT_EQ(working.file->Complete(), TRV_ENOSPC);
    // The new file becomes the working copy although it is incomplete. The old copy has to stay
    // readable beneath it until a later Complete has brought over the rest.
    working.file->KeepNewCopy();
    EXPECT_EQ(working.Read(0, static_cast<std::uint32_t>(expected.size())), Slice(expected, 0, expected.size()))
        << "what the new file lacks is still read from the old working copy";
    next->limit = ~0ull;
    ASSERT_EQ(working.file->Complete(), 0);
    EXPECT_EQ(next->Bytes(), expected);
}

// A view that opens the file beneath it to the test.
class OPEN_VIEW : public TRV_STORAGE_VIEW
{
public:
    using TRV_STORAGE_VIEW::TRV_STORAGE_VIEW;
    // The member file is reachable from a derived class. The result is null if the view uses
    // another kind of file, which the test checks before using it.
    const TRV_PAGED_STORAGE_FILE *Paged() const
    {
        return dynamic_cast<const TRV_PAGED_STORAGE_FILE *>(file.get());
    }
};

using StorageFile = STORAGE_TEST;

TEST_F(StorageFile, AViewOfManyObjectsReadsOnlyWhatItIsAskedFor)
{
    {
        // The scope closes the storage after its commit, so the view below starts from the file
        // alone.
        TRV_STORAGE storage(Path16("many.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        for (int d = 0; d < 30; d++)
        {
            const std::u16string directory = u"~D" + WidenPath(std::to_string(d));
            ASSERT_EQ(storage.MakeDirectory(directory.c_str()), 0);
            for (int i = 0; i < 100; i++)
                ASSERT_TRUE(WriteObject(storage, directory + u"~O" + WidenPath(std::to_string(i)), std::string(200, 'x')));
        }
        ASSERT_EQ(storage.Commit(0), 0);
    }
    const std::size_t chunks = (fs::file_size(Path("many.dat")) + CHUNK - 1) / CHUNK;
    // Makes sure the file is large enough for the bound of 16 pages to mean something; in a small
    // file, holding everything could stay below it.
    ASSERT_GT(chunks, 10u);
    OPEN_VIEW view(Path16("many.dat").c_str());
    ASSERT_EQ(view.error, 0);
    ASSERT_TRUE(view.Paged());
    EXPECT_LE(view.Paged()->HeldPages(), 2u) << "the header and the root";
    EXPECT_EQ(ReadObject(view, u"~D17~O42"), std::string(200, 'x'));
    EXPECT_LE(view.Paged()->HeldPages(), 16u)
        << "its directory, its inode and its bytes, of "
        << chunks * (CHUNK / TRV_PAGED_STORAGE_FILE::PAGE_SIZE) << " pages";
}

// A storage that opens the file beneath it to the test.
class OPEN_STORAGE : public TRV_STORAGE
{
public:
    using TRV_STORAGE::TRV_STORAGE;
    // Null when the file beneath is not a cached one, as with the paged file of a view.
    const TRV_CACHED_STORAGE_FILE *Cached() const { return dynamic_cast<const TRV_CACHED_STORAGE_FILE *>(file.get()); }
};

TEST_F(StorageFile, AStorageOpenedForChangeHoldsWhatItUsesNotItsWorkingCopy)
{
    constexpr int OBJECTS = 300;
    const std::string content(8000, 'y');
    {
        TRV_STORAGE storage(Path16("large.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        for (int i = 0; i < OBJECTS; i++)
            ASSERT_TRUE(WriteObject(storage, u"~O" + WidenPath(std::to_string(i)), content));
        ASSERT_EQ(storage.Commit(0), 0);
    }
    // 300 objects of 8,000 bytes come to 2,400,000 bytes. The file must be more than twice what
    // may be held, or keeping everything could pass the last check.
    ASSERT_GT(fs::file_size(Path("large.dat")), 2 * MOST_UNCHANGED * CHUNK);
    OPEN_STORAGE storage(Path16("large.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    ASSERT_TRUE(storage.Cached());
    EXPECT_LE(storage.Cached()->HeldChunks(), 2u) << "the header and the root";
    for (int i = 0; i < OBJECTS; i++)
        ASSERT_EQ(ReadObject(storage, u"~O" + WidenPath(std::to_string(i))), content);
    EXPECT_LE(storage.Cached()->HeldChunks(), MOST_UNCHANGED) << "what it read is not all kept";
}

// The working copy is made at the first change, not at the opening; and what the storage
// reads until then is the file as it was opened, whatever commits replace it meanwhile.
TEST_F(StorageFile, AStorageOpenedForChangeCopiesTheFileAtItsFirstChangeOnly)
{
    MakeFile("doc.dat", {{u"x", "old"}, {u"y", std::string(3000, 'y')}});
    TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    EXPECT_EQ(ReadObject(storage, u"y"), std::string(3000, 'y'));
    EXPECT_TRUE(storage.TempName().empty()) << "no working copy before the first change";
    {
        // A second storage replaces the file while the first has it open without a change. The
        // first must go on reading the bytes it opened, both now and when it makes its working
        // copy.
        TRV_STORAGE other(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(other, u"x", "other"));
        ASSERT_EQ(other.Commit(0), 0);
    }
    EXPECT_EQ(ReadObject(storage, u"x"), "old") << "the file as it was opened";
    ASSERT_TRUE(WriteObject(storage, u"z", std::string(9000, 'z')));
    const fs::path workingCopy = storage.TempName();
    ASSERT_FALSE(workingCopy.empty());
    // The first change wrote 9,000 bytes, so the working copy now exists on the disk and is at
    // least that long.
    EXPECT_GE(fs::file_size(workingCopy), 9000u);
    // The other's save is not replaced by a plain commit; named anew, the file is.
    EXPECT_EQ(storage.Commit(0), -1);
    EXPECT_EQ(ReadFileObject("doc.dat", u"x"), "other");
    // The refused commit left its error in the storage; it is cleared before the next attempt.
    storage.error = 0;
    // Naming the file, even by the same path, replaces what the other storage saved: x is "old"
    // again, and z is there with it.
    ASSERT_EQ(storage.CommitAs(Path16("doc.dat").c_str(), 0), 0);
    EXPECT_EQ(ReadFileObject("doc.dat", u"x"), "old");
    EXPECT_EQ(ReadFileObject("doc.dat", u"z"), std::string(9000, 'z'));
    EXPECT_EQ(fs::file_size(workingCopy), 0u) << "the working copy waits for the next change";
    EXPECT_EQ(ReadObject(storage, u"z"), std::string(9000, 'z'));
}

// Another program that writes the file in place while it is open for change, before its
// first change: the storage's commit does not publish a mix of what it read and what the
// file holds now.
// The storage may hold every byte of the file by then, or not.
TEST_F(StorageFile, AFileWrittenInPlaceMeanwhileIsNotMixedIntoACommit)
{
    MakeFile("doc.dat", {{u"x", "old"}});
    MakeFile("other.dat", {{u"x", "other"}, {u"more", std::string(5000, 'm')}});
    std::vector<std::uint8_t> sameLength = FileBytes("doc.dat");
    const std::string old = "old";
    // Finds the object's content in the raw file and overwrites it with three other bytes. The
    // length stays the same, so a comparison of lengths alone would not notice the change.
    const auto at = std::search(sameLength.begin(), sameLength.end(), old.begin(), old.end());
    ASSERT_NE(at, sameLength.end());
    std::copy_n("new", 3, at);
    const struct
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"longer", FileBytes("other.dat")}, {"of the same length", sameLength}};
    const std::vector<std::uint8_t> opened = FileBytes("doc.dat");
    for (const auto &one : cases)
    {
        SCOPED_TRACE(one.what);
        // Puts the first image back, since the case before left the other program's bytes in the
        // file.
        PlantBytes("doc.dat", opened);
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(storage.error, 0);
        EXPECT_EQ(ReadObject(storage, u"x"), "old");
        PlantBytes("doc.dat", one.bytes); // the same file, its bytes replaced
        // The storage has changed nothing itself; the commit must still be refused, because the
        // bytes it would take from the file are no longer those it opened.
        EXPECT_EQ(storage.Commit(1), -1);
        EXPECT_EQ(storage.error, TRV_ECHANGED) << "the file is another's now";
        EXPECT_EQ(FileBytes("doc.dat"), one.bytes);
        // A refused commit must not leave this second file behind either.
        EXPECT_FALSE(fs::exists(Path("doc.bk1")));
    }
}

} // namespace
