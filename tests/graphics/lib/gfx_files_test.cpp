/*
 * Checks the layer that carries file transfers and memory blocks for the graphics library. The
 * file tests work on a fresh temporary directory and reach it through DOS calls; two of them hook
 * interrupt 0x21 to see how a large transfer is split. The huge-block tests treat offsets as 64
 * KiB segments counted from the start of the block. The guard tests swap in a logging allocator
 * and count what the library asks of it, so they share global state that has to be reset before
 * each case.
 */
#include "graphics/lib/gfx_files.hpp"
#include "tests/graphics/lib/graphics_machine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// [SECTION] Files

struct FILE_FIXTURE : ::testing::Test
{
    GRAPHICS_MACHINE machine{false};
    std::filesystem::path directory;

    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // that lives until the path is copied.
        std::string pattern = (std::filesystem::temp_directory_path() / "torv-gfx-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::string Path(const char *name) const { return (directory / name).string(); }
};

// Counts the DOS reads and writes, and where each chunk went.
struct TRANSFER
{
    // The count is taken on entry, so it is the size asked for, which can exceed what DOS then
    // delivers.
    std::uint16_t function, count;
    const void *buffer;
};
std::vector<TRANSFER> transfers;
// Stands in front of the real handler: it notes reads (0x3F) and writes (0x40) and then passes
// every call on, so the transfer still takes place and its result reaches the caller unchanged.
void CountingDos(platform::REGISTERS &registers)
{
    if (registers.AH() == 0x3F || registers.AH() == 0x40)
        transfers.push_back(TRANSFER{registers.AH(), registers.cx, registers.pointer});
    platform::Pc().RealInterrupt(0x21, registers);
}

TEST_F(FILE_FIXTURE, WritesReadsSeeksAndDeletesThroughDos)
{
    const std::string path = Path("picture.pcx");
    const std::uint16_t out = GfxFileOpen(path.c_str(), GFX_CREATE);
    ASSERT_NE(out, 0);
    char text[] = "0123456789";
    EXPECT_EQ(GfxFileIo(text, 10, GFX_WRITE, out), 10);
    EXPECT_FALSE(gfxShortWrite);
    EXPECT_EQ(GfxFileClose(out), 0);

    const std::uint16_t in = GfxFileOpen(path.c_str(), GFX_OPEN_READ);
    ASSERT_NE(in, 0);
    // Seeking 0 bytes from origin 2, the end, gives the file's length. The next seek, from origin
    // 0, leaves six of the ten bytes to read.
    EXPECT_EQ(GfxFileSeek(in, 0, 2), 10u);
    EXPECT_EQ(GfxFileSeek(in, 4, 0), 4u);
    char back[8] = {};
    EXPECT_EQ(GfxFileIo(back, 8, GFX_READ, in), 6); // a short read at the end
    EXPECT_EQ(std::string(back, 6), "456789");
    EXPECT_EQ(GfxFileClose(in), 0);

    EXPECT_EQ(GfxFileDelete(path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FILE_FIXTURE, FailuresShowInTheResults)
{
    const std::string missing = Path("missing.fnt");
    EXPECT_EQ(GfxFileOpen(missing.c_str(), GFX_OPEN_READ), 0);
    EXPECT_EQ(GfxFileOpen(nullptr, GFX_OPEN_READ), 0);
    EXPECT_NE(GfxFileDelete(missing.c_str()), 0);
    char buffer[4];
    EXPECT_EQ(GfxFileIo(buffer, 4, GFX_READ, 59), 0); // a handle nobody opened
    EXPECT_EQ(GfxFileSeek(59, 0, 0), GFX_SEEK_FAILED);
    EXPECT_EQ(GfxFileIo(buffer, 4, GFX_WRITE, 59), 0);
    // The flag is the sign of a write that fell short: here 0 of 4 bytes went out, while the full
    // write in the test above left it clear.
    EXPECT_TRUE(gfxShortWrite);
}

TEST_F(FILE_FIXTURE, ClosingHandleZeroDoesNothing)
{
    platform::Pc().ClearUnexpected();
    transfers.clear();
    // Zero is also what a failed open returns, and in DOS it is the standard input, so a caller
    // may close it without a check and no call must go out.
    EXPECT_EQ(GfxFileClose(0), 0);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

TEST_F(FILE_FIXTURE, ZeroBytesWrittenDoNotCutTheFile)
{
    const std::string path = Path("keep.dat");
    std::ofstream(path) << "contents";
    // 0x3D02 is the DOS open call with read and write access; unlike a create, it keeps the
    // contents.
    const std::uint16_t handle = GfxFileOpen(path.c_str(), 0x3D02);
    ASSERT_NE(handle, 0);
    char nothing = 0;
    // DOS takes a write of zero bytes as an order to cut the file at the current position. That is
    // 0 here, so passing the call on would leave an empty file instead of 8 bytes.
    EXPECT_EQ(GfxFileIo(&nothing, 0, GFX_WRITE, handle), 0);
    GfxFileClose(handle);
    EXPECT_EQ(std::filesystem::file_size(path), 8u);
}

TEST_F(FILE_FIXTURE, HugeReadsGoInChunksThatStayInOneSegment)
{
    const std::string path = Path("font.fnt");
    {
        std::ofstream file(path, std::ios::binary);
        // A period of 251 does not divide the chunk size of 0x4000, so neighbouring chunks start
        // with different values and a misplaced chunk shows.
        for (int i = 0; i < 70000; ++i)
            file.put(static_cast<char>(i % 251));
    }
    std::vector<std::uint8_t> block(70000);
    const std::uint16_t handle = GfxFileOpen(path.c_str(), GFX_OPEN_READ);
    ASSERT_NE(handle, 0);
    transfers.clear();
    platform::PROTECTED_ROUTINE previous = nullptr;
    // The hook goes in after the open and comes out before the checks, so a failed assertion
    // cannot leave it installed for later tests.
    platform::DOSSETPROTVEC(0x21, CountingDos, &previous);
    const std::uint32_t done = GfxFileIoHuge(block.data(), 70000, handle, GFX_READ);
    platform::DOSSETPROTVEC(0x21, previous, nullptr);
    GfxFileClose(handle);

    EXPECT_EQ(done, 70000u);
    // Four chunks of 16384 bytes make 65536, exactly one segment, and 70000 - 65536 leaves 4464
    // for the fifth.
    ASSERT_EQ(transfers.size(), 5u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(transfers[i].count, 0x4000);
        EXPECT_EQ(transfers[i].buffer, block.data() + i * 0x4000);
    }
    EXPECT_EQ(transfers[4].count, 4464);
    EXPECT_EQ(transfers[4].buffer, block.data() + 0x10000); // the block's second segment
    // The samples take the first and last byte of the block and the two on either side of the
    // segment boundary.
    for (int i : {0, 65535, 65536, 69999})
        EXPECT_EQ(block[i], i % 251) << i;
}

TEST_F(FILE_FIXTURE, HugeTransferStopsAtAShortChunk)
{
    const std::string path = Path("short.fnt");
    std::ofstream(path, std::ios::binary) << std::string(20000, 'x');
    std::vector<std::uint8_t> block(70000);
    const std::uint16_t handle = GfxFileOpen(path.c_str(), GFX_OPEN_READ);
    transfers.clear();
    platform::PROTECTED_ROUTINE previous = nullptr;
    platform::DOSSETPROTVEC(0x21, CountingDos, &previous);
    // The first chunk brings 16384 bytes and the second only 3616 of its 16384. That shortfall
    // ends the loop, hence two transfers and not five.
    EXPECT_EQ(GfxFileIoHuge(block.data(), 70000, handle, GFX_READ), 20000u);
    platform::DOSSETPROTVEC(0x21, previous, nullptr);
    GfxFileClose(handle);
    EXPECT_EQ(transfers.size(), 2u);
}

// [SECTION] Huge blocks

TEST(GfxHuge, AdvanceTellsWhatFitsBeforeTheNextSegment)
{
    std::vector<std::uint8_t> block(0x30000);
    struct CASE
    {
        // fits is the smaller of count and the distance to the next multiple of 0x10000: from
        // 0xFFF0 there are 0x10 bytes left, so a request for 100 is cut to 16.
        std::uint32_t offset, count, fits;
    };
    static const CASE cases[] = {
        {0, 100, 100}, {0xFFF0, 100, 0x10}, {0x10000, 0x20000, 0x10000}, {0x1FFFF, 5, 1}, {0x12345, 0, 0},
    };
    for (const CASE &c : cases)
    {
        std::uint8_t *at = nullptr;
        EXPECT_EQ(GfxHugeAdvance(block.data(), c.offset, at, c.count), c.fits) << std::hex << c.offset;
        EXPECT_EQ(at, block.data() + c.offset);
    }
}

TEST(GfxHuge, CopyGoesEitherWayAndRefusesOtherDirections)
{
    std::vector<std::uint8_t> a(0x18000), b(0x18000, 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::uint8_t>(i * 7);
    // 0x18000 bytes are one and a half segments, so the copy has to carry on across a boundary in
    // both directions.
    EXPECT_EQ(GfxCopyHuge(a.data(), b.data(), 0x18000, GFX_COPY_TO_TARGET), 0x18000u);
    EXPECT_EQ(a, b);
    std::fill(a.begin(), a.end(), 0);
    EXPECT_EQ(GfxCopyHuge(a.data(), b.data(), 0x18000, GFX_COPY_TO_SOURCE), 0x18000u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GfxCopyHuge(a.data(), b.data(), 10, 15), 0u);
}

// [SECTION] Allocator and guard

struct ALLOCATION_LOG
{
    std::vector<std::uint32_t> asked;
    int allocatedCalls = 0, releasingCalls = 0;
    std::uint16_t lastKind = 0;
    std::uint32_t lastSize = 0;
    std::vector<void *> freed;
};
ALLOCATION_LOG allocationLog;
alignas(16) std::uint8_t arena[4096];
std::size_t arenaUsed = 0;

void *LoggedHuge(std::uint32_t size, std::uint16_t)
{
    allocationLog.asked.push_back(size);
    // A full arena answers with null, like an allocator out of memory. Blocks are not reused;
    // setting arenaUsed to 0 is what empties it.
    if (arenaUsed + size > sizeof arena) return nullptr;
    void *block = arena + arenaUsed;
    arenaUsed += size;
    return block;
}
void *LoggedNormal(std::uint16_t size)
{
    return LoggedHuge(size, 0);
}
void LoggedFree(void *block)
{
    allocationLog.freed.push_back(block);
}
// The guard keeps 16 bytes of its own in front of every block.
void GuardAllocated(std::uint32_t size, std::uint16_t, std::uint16_t kind)
{
    ++allocationLog.allocatedCalls;
    allocationLog.lastKind = kind;
    allocationLog.lastSize = size;
    // The library reads the pointer back after the call, so moving it here decides what the caller
    // receives. GuardReleasing must undo the same 16 bytes or the wrong address is freed.
    gfxGuard.pointer = static_cast<std::uint8_t *>(gfxGuard.pointer) + 16;
}
void GuardReleasing(std::uint16_t, std::uint16_t kind)
{
    ++allocationLog.releasingCalls;
    allocationLog.lastKind = kind;
    gfxGuard.pointer = static_cast<std::uint8_t *>(gfxGuard.pointer) - 16;
}

struct GUARD_FIXTURE : ::testing::Test
{
    void SetUp() override
    {
        allocationLog = ALLOCATION_LOG{};
        arenaUsed = 0;
        gfxAllocator.hugeAllocate = LoggedHuge;
        gfxAllocator.allocate = LoggedNormal;
        gfxAllocator.hugeFree = gfxAllocator.free = LoggedFree;
    }
    void TearDown() override { GfxResetAllocator(); }
};

TEST_F(GUARD_FIXTURE, TheGuardSizeIsAddedAndTheCallBacksSeeEveryBlock)
{
    gfxGuard.size = 16;
    gfxGuard.allocated = GuardAllocated;
    gfxGuard.releasing = GuardReleasing;
    struct CASE
    {
        bool huge;
        std::uint16_t kind;
    };
    for (const CASE c : {CASE{false, GFX_GUARD_NORMAL}, CASE{true, GFX_GUARD_HUGE}})
    {
        SCOPED_TRACE(c.huge);
        // Starts each case with empty counts, since the checks below expect exactly one request
        // and one release.
        allocationLog = ALLOCATION_LOG{};
        void *pointer = nullptr;
        void *block = c.huge ? GfxAllocHuge(100, pointer) : GfxAlloc(100, pointer);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block, pointer);
        ASSERT_EQ(allocationLog.asked.size(), 1u);
        // The allocator is asked for 100 + 16 bytes, while the call-back is told the caller's own
        // 100.
        EXPECT_EQ(allocationLog.asked[0], 116u);
        EXPECT_EQ(allocationLog.allocatedCalls, 1);
        EXPECT_EQ(allocationLog.lastSize, 100u);
        EXPECT_EQ(allocationLog.lastKind, c.kind);
        // The call-back's pointer is the one handed out, and the one it gives back is freed.
        const std::uint8_t *given = static_cast<std::uint8_t *>(block) - 16;
        c.huge ? GfxFreeHuge(block) : GfxFree(block);
        EXPECT_EQ(allocationLog.releasingCalls, 1);
        ASSERT_EQ(allocationLog.freed.size(), 1u);
        EXPECT_EQ(allocationLog.freed[0], given);
    }
}

TEST_F(GUARD_FIXTURE, WithoutAGuardSizeTheCallBacksStayQuiet)
{
    gfxGuard.allocated = GuardAllocated;
    gfxGuard.releasing = GuardReleasing;
    void *pointer = nullptr;
    void *block = GfxAlloc(100, pointer);
    EXPECT_EQ(allocationLog.asked[0], 100u);
    GfxFree(block);
    EXPECT_EQ(allocationLog.allocatedCalls, 0);
    EXPECT_EQ(allocationLog.releasingCalls, 0);
    EXPECT_EQ(allocationLog.freed[0], block);
}

TEST_F(GUARD_FIXTURE, FailedAllocationsReturnNullAndCallNoCallBack)
{
    gfxGuard.size = 16;
    gfxGuard.allocated = GuardAllocated;
    void *pointer = &arenaUsed;
    EXPECT_EQ(GfxAllocHuge(100000, pointer), nullptr);
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(allocationLog.allocatedCalls, 0);
    // A normal block with its guard must stay below 64 KiB.
    EXPECT_EQ(GfxAlloc(0xFFF8, pointer), nullptr);
    // Only the huge request got as far as the allocator: 0xFFF8 + 16 is 0x10008, which no longer
    // fits in 16 bits, so the normal one is turned down beforehand.
    EXPECT_EQ(allocationLog.asked.size(), 1u);
    GfxFree(nullptr);
    GfxFreeHuge(nullptr);
    EXPECT_TRUE(allocationLog.freed.empty());
}

} // namespace
