// The bytes beneath a storage opened read-only: held by the page as they are read, each
// page read once while it is held, the most held bounded, and no change taken.
#include "foundation/storage/paged_file.hpp"

#include "foundation/errors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t PAGE = TRV_PAGED_STORAGE_FILE::PAGE_SIZE;

// An image in memory that records the reads asked of it, and fails them while told to.
class RECORDING_FILE : public TRV_STORAGE_FILE
{
public:
    // Each test file starts from bytes the test chose, so every later result can be compared with
    // them.
    explicit RECORDING_FILE(const std::vector<std::uint8_t> &bytes) : image(bytes.data(), bytes.size()) {}

    int Read(std::uint64_t position, void *buffer, std::uint32_t count) override
    {
        // The refusal comes before the recording, so a failed read leaves no entry in reads. The
        // test of failed reads counts on this when it lists only the two that succeeded.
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

    struct READ
    {
        std::uint64_t position;
        std::uint32_t count;
        // Equality by member lets a test compare whole lists, checking position, size and order of
        // the reads at once.
        bool operator==(const READ &) const = default;
    };
    std::vector<READ> reads;
    bool failing = false;
    TRV_MEMORY_STORAGE_FILE image;
};

// The factor 7 alone would repeat every 256 bytes; adding i / 251 breaks that, so bytes taken from
// the wrong place show up. Byte 0 is 0, while byte 256 is 1792 + 1, which the cast cuts to 1.
std::vector<std::uint8_t> Pattern(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; i++)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

struct PAGED
{
    explicit PAGED(const std::vector<std::uint8_t> &bytes) : expected(bytes)
    {
        auto recording = std::make_unique<RECORDING_FILE>(bytes);
        // The pointer is taken before the move, since recording is null afterwards. The paged file
        // owns the object; beneath only observes it and must not be used once file is gone.
        beneath = recording.get();
        file = std::make_unique<TRV_PAGED_STORAGE_FILE>(std::move(recording));
    }
    // Whether the read gives the file's bytes there.
    bool ReadsRight(std::uint64_t position, std::uint32_t count)
    {
        std::vector<std::uint8_t> bytes(count);
        // The comparison runs only after a read that returned 0. It does not check the bounds of
        // expected, so callers must keep position + count within the file.
        return file->Read(position, bytes.data(), count) == 0 &&
               std::equal(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(position));
    }

    std::vector<std::uint8_t> expected;
    RECORDING_FILE *beneath;
    std::unique_ptr<TRV_PAGED_STORAGE_FILE> file;
};

using READ = RECORDING_FILE::READ;

TEST(PagedStorageFile, OnlyThePagesReadAreReadEachOnce)
{
    PAGED paged(Pattern(5 * PAGE + 100));
    EXPECT_EQ(paged.file->Length(), 5u * PAGE + 100);
    EXPECT_TRUE(paged.ReadsRight(10, 256));
    EXPECT_TRUE(paged.ReadsRight(300, 20)) << "from the page held";
    EXPECT_TRUE(paged.ReadsRight(3 * PAGE - 8, 16)) << "across two pages";
    EXPECT_TRUE(paged.ReadsRight(5 * PAGE + 50, 50)) << "the last page, short";
    EXPECT_TRUE(paged.ReadsRight(2 * PAGE, PAGE));
    // Five reads by the caller make four beneath. Bytes 10 to 265 bring page 0, which also answers
    // at 300; the read across the border brings pages 2 and 3, each by itself; the last page is
    // asked for as the 100 bytes it has. The final read finds page 2 held.
    EXPECT_EQ(paged.beneath->reads,
              (std::vector<READ>{{0, PAGE}, {2 * PAGE, PAGE}, {3 * PAGE, PAGE}, {5 * PAGE, 100}}));
    EXPECT_EQ(paged.file->HeldPages(), 4u);

    std::uint8_t byte = 0;
    // The position is exactly the length: one byte from there is an error, while a read of no
    // bytes still succeeds.
    EXPECT_EQ(paged.file->Read(5 * PAGE + 100, &byte, 1), TRV_EINVAL) << "beyond the end";
    EXPECT_EQ(paged.file->Read(5 * PAGE + 100, &byte, 0), 0);
}

TEST(PagedStorageFile, HeldBytesAreThoseOfOnePageHeld)
{
    PAGED paged(Pattern(3 * PAGE));
    // HeldBytes does not load anything: it answers null until a Read has brought the page in. The
    // read of 4 bytes below brings the whole page, so 256 bytes elsewhere on it become available.
    EXPECT_EQ(paged.file->HeldBytes(PAGE + 256, 256), nullptr) << "nothing read there yet";
    ASSERT_TRUE(paged.ReadsRight(PAGE + 4, 4));
    const std::uint8_t *held = paged.file->HeldBytes(PAGE + 256, 256);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(std::equal(held, held + 256, paged.expected.begin() + PAGE + 256));
    // The range has its first 128 bytes on page 1, which is held, and the other 128 on page 2,
    // which is not.
    EXPECT_EQ(paged.file->HeldBytes(2 * PAGE - 128, 256), nullptr) << "across into a page not held";
    EXPECT_EQ(paged.file->HeldBytes(3 * PAGE, 1), nullptr) << "beyond the end";
}

TEST(PagedStorageFile, BeyondTheMostHeldAPageNotUsedAgainGoes)
{
    constexpr std::size_t MOST = TRV_PAGED_STORAGE_FILE::MOST_PAGES;
    PAGED paged(Pattern((MOST + 2) * PAGE));
    for (std::size_t page = 0; page < MOST; page++)
        ASSERT_TRUE(paged.ReadsRight(page * PAGE, 8));
    // This use makes page 1 the one longest unused, so page 1 and not page 0 has to make room when
    // page MOST is read next.
    ASSERT_TRUE(paged.ReadsRight(0, 8)) << "the first page used again";
    ASSERT_TRUE(paged.ReadsRight(MOST * PAGE, 8));
    EXPECT_EQ(paged.file->HeldPages(), MOST);

    paged.beneath->reads.clear();
    // Page 0 is checked before page 1, because bringing page 1 back needs room again and may push
    // another page out.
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
    for (std::uint32_t at = 0; at + 256 <= PAGES * PAGE - 100; at += 256)
        ASSERT_TRUE(paged.ReadsRight(at, 256)) << at;
    std::vector<std::uint64_t> firstPages;
    for (const READ &read : paged.beneath->reads)
        firstPages.push_back(read.position / PAGE);
    // The gaps between first pages give the sizes: four reads of one page, then 2, 4, 8, 16 and 32
    // pages. The last starts at 66 and takes the 14 pages left, less the 100 bytes the file is
    // short of a full page.
    EXPECT_EQ(firstPages, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 6, 10, 18, 34, 66}));
    EXPECT_EQ(paged.beneath->reads.back(), (READ{66 * PAGE, 14 * PAGE - 100}));
    EXPECT_EQ(paged.file->HeldPages(), PAGES);

    // A read elsewhere ends the row: the next page is read alone.
    PAGED again(Pattern(PAGES * PAGE));
    // Six pages in a row end with a read of pages 4 and 5 together, so reading ahead has begun
    // before the jump to page 40, and pages 10 and 11 are not held yet.
    for (std::uint32_t page = 0; page < 6; page++)
        ASSERT_TRUE(again.ReadsRight(page * PAGE, 8));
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
    // The bound asks for more than 16 pages a read on average, which single page reads at the
    // start must not spoil.
    EXPECT_LT(large.beneath->reads.size(), 3 * MOST / 16);
}

// A file read in many places apart is read by the chunk once it has read a few pages.
TEST(PagedStorageFile, AFileReadInManyPlacesIsReadByTheChunk)
{
    constexpr std::uint32_t FEW = TRV_PAGED_STORAGE_FILE::FEW_LOADS;
    constexpr std::uint32_t CHUNK_PAGES = TRV_PAGED_STORAGE_FILE::MOST_AHEAD;
    PAGED paged(Pattern(4 * FEW * CHUNK_PAGES * PAGE));
    // Taking every third page means no two reads are in a row, so the reading ahead of a walk
    // cannot be what enlarges them: all FEW loads stay one page long.
    for (std::uint32_t n = 0; n < FEW; n++)
        ASSERT_TRUE(paged.ReadsRight(std::uint64_t(3) * n * PAGE + 7, 100));
    ASSERT_EQ(paged.beneath->reads.size(), FEW);
    EXPECT_EQ(paged.beneath->reads.back(), (READ{std::uint64_t(3) * (FEW - 1) * PAGE, PAGE}));

    const std::uint64_t far = std::uint64_t(3) * FEW * CHUNK_PAGES + 5;
    ASSERT_TRUE(paged.ReadsRight(far * PAGE + 7, 100));
    // The division rounds down to the start of the chunk, so the read begins at or before the page
    // wanted and covers the whole chunk around it. The file is long enough for that chunk to be
    // complete.
    EXPECT_EQ(paged.beneath->reads.back(), (READ{far / CHUNK_PAGES * CHUNK_PAGES * PAGE, CHUNK_PAGES * PAGE}));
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
    // This write goes straight to the image, behind the paged file. The large read can match
    // expected only if page 1 comes from the held copy, since the image now differs there.
    ASSERT_EQ(paged.beneath->image.Write(PAGE + 5, &changed, 1), 0);
    paged.beneath->reads.clear();
    EXPECT_TRUE(paged.ReadsRight(0, 4 * PAGE));
    // Pages 2 and 3 are asked for separately, not as one joined read, and neither is held
    // afterwards.
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{0, PAGE}, {2 * PAGE, PAGE}, {3 * PAGE, PAGE}}));
    EXPECT_EQ(paged.file->HeldPages(), 1u);

    paged.beneath->reads.clear();
    std::uint8_t byte = 0;
    // ReadPassing asks for exactly the one byte wanted, not for its page, and leaves the held
    // pages as they were.
    EXPECT_EQ(paged.file->ReadPassing(3 * PAGE, &byte, 1), 0);
    EXPECT_EQ(paged.beneath->reads, (std::vector<READ>{{3 * PAGE, 1}})) << "a read on the way through";
    EXPECT_EQ(paged.file->HeldPages(), 1u);
}

TEST(PagedStorageFile, AFailedReadHoldsNothingAndTheNextTriesAgain)
{
    PAGED paged(Pattern(2 * PAGE));
    paged.beneath->failing = true;
    std::uint8_t byte = 0;
    EXPECT_EQ(paged.file->Read(PAGE + 1, &byte, 1), TRV_EIO);
    // A failed load must not leave a page behind that looks held, or later reads would be answered
    // with bytes never read.
    EXPECT_EQ(paged.file->HeldBytes(PAGE, 1), nullptr);
    paged.beneath->failing = false;
    EXPECT_TRUE(paged.ReadsRight(PAGE + 1, 1));
    EXPECT_TRUE(paged.ReadsRight(1, 1));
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
    // The error codes alone would not show that nothing got through, so the image beneath is
    // compared with the starting bytes too.
    EXPECT_EQ(paged.beneath->image.Bytes(), paged.expected);
    EXPECT_EQ(paged.file->Length(), PAGE);
}

} // namespace
