// A commit that the file system fails at any of its writes: the changed chunks going into
// the new file in one gathered write, the rest copied into it, or any other. The commit
// fails, the file and its backups stay as they were, and the retry writes the very file
// that a commit without the failure writes, the backups moving one generation on. And what
// a commit writes: a new file's bytes once.
#include "foundation/storage/storage.hpp"

#include "bytes_written.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The writes into the file system since the counting began, with their sizes; the one of
// number failAt (from 1) fails as on a failing disk.
int writesSeen = 0;
int failAt = 0;
std::vector<std::int64_t> writeSizes;

int CountOrFail(int, std::int64_t, std::int64_t count)
{
    writeSizes.push_back(count);
    return ++writesSeen == failAt ? EIO : 0;
}

// Counts the writes for as long as it is in scope, failing the one of number fail (0: none).
class COUNTED_WRITES
{
public:
    explicit COUNTED_WRITES(int fail)
    {
        writesSeen = 0;
        failAt = fail;
        writeSizes.clear();
        OsSetWriteRefusal(CountOrFail);
    }
    ~COUNTED_WRITES() { OsSetWriteRefusal(nullptr); }
    COUNTED_WRITES(const COUNTED_WRITES &) = delete;
    COUNTED_WRITES &operator=(const COUNTED_WRITES &) = delete;
};

class StorageCommit : public STORAGE_TEST
{
protected:
    static constexpr int OBJECTS = 400;
    static constexpr int SIZE = 1000;

    static std::u16string Name(int i) { return u"~O" + WidenPath(std::to_string(i)); }
    static std::string Generation(int i, char generation)
    {
        std::string bytes(SIZE, generation);
        std::snprintf(bytes.data(), bytes.size(), "%d", i);
        return bytes;
    }

    // The file of several chunks, committed three times with 2 backups: generations 'c',
    // 'b' and 'a' in doc.dat, doc.bk1 and doc.bk2.
    void MakeHistory()
    {
        {
            TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            for (int i = 0; i < OBJECTS; i++)
                ASSERT_TRUE(WriteObject(storage, Name(i), Generation(i, 'a')));
            ASSERT_EQ(storage.Commit(2), 0);
        }
        for (char generation : {'b', 'c'})
        {
            TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
            ASSERT_TRUE(WriteObject(storage, Name(0), Generation(0, generation)));
            ASSERT_EQ(storage.Commit(2), 0);
        }
    }

    // Opened for change, every tenth object of the first half rewritten: the chunks with
    // the changes held, the rest of the file not.
    std::unique_ptr<TRV_STORAGE> OpenAndRewrite() const
    {
        auto storage = std::make_unique<TRV_STORAGE>(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        for (int i = 0; i < OBJECTS / 2 && storage->error == 0; i += 10)
            if (!WriteObject(*storage, Name(i), Generation(i, 'd'))) return nullptr;
        return storage->error ? nullptr : std::move(storage);
    }

    std::map<std::string, std::vector<std::uint8_t>> Files() const
    {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            files[entry.path().filename().string()] = FileBytes(entry.path().filename().string());
        return files;
    }

    void Restore(const std::map<std::string, std::vector<std::uint8_t>> &files) const
    {
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            fs::remove(entry.path());
        for (const auto &[name, bytes] : files)
            PlantBytes(name, bytes);
    }
};

TEST_F(StorageCommit, AWriteFailingAtAnyStepLeavesTheFilesAndTheRetryWritesThemAsWithoutIt)
{
    ASSERT_NO_FATAL_FAILURE(MakeHistory());
    const auto before = Files();
    ASSERT_EQ(before.size(), 3u) << "the file and its two backups";

    std::vector<std::uint8_t> committed;
    int writes = 0;
    {
        std::unique_ptr<TRV_STORAGE> storage = OpenAndRewrite();
        ASSERT_TRUE(storage);
        COUNTED_WRITES counted(0);
        ASSERT_EQ(storage->Commit(2), 0);
        writes = writesSeen;
        committed = FileBytes("doc.dat");
        const std::int64_t largest = *std::max_element(writeSizes.begin(), writeSizes.end());
        EXPECT_GT(largest, 2 * std::int64_t(TRV_CACHED_STORAGE_FILE::CHUNK_SIZE))
            << "the changed chunks in one write";
        EXPECT_LT(largest, static_cast<std::int64_t>(committed.size())) << "the rest copied";
    }
    ASSERT_GE(writes, 2);

    for (int k = 1; k <= writes; k++)
    {
        SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(writes) + " fails");
        Restore(before);
        std::unique_ptr<TRV_STORAGE> storage = OpenAndRewrite();
        ASSERT_TRUE(storage);
        {
            COUNTED_WRITES counted(k);
            EXPECT_EQ(storage->Commit(2), -1);
        }
        EXPECT_NE(storage->error, 0);
        auto kept = Files();
        EXPECT_EQ(kept.erase(fs::path(storage->TempName()).filename().string()), 1u) << "the working copy";
        EXPECT_EQ(kept, before) << "the file and its backups as they were, and nothing else";

        ASSERT_EQ(storage->Commit(2), 0) << "the retry";
        EXPECT_EQ(FileBytes("doc.dat"), committed);
        EXPECT_EQ(FileBytes("doc.bk1"), before.at("doc.dat"));
        EXPECT_EQ(FileBytes("doc.bk2"), before.at("doc.bk1"));
        EXPECT_FALSE(fs::exists(Path("doc.bk3")));
    }
}

// The room a new file grows into is never written: its bytes are written once, by the
// commit, where the working copy first took zero bytes for all of them.
TEST_F(StorageCommit, ANewFileMadeAndCommittedWritesItsBytesOnce)
{
    std::uint64_t before = 0, after = 0;
    if (!BytesWritten(before)) GTEST_SKIP() << "the host does not tell what a process wrote";
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        for (int i = 0; i < OBJECTS; i++)
            ASSERT_TRUE(WriteObject(storage, Name(i), Generation(i, 'a')));
        ASSERT_EQ(storage.Commit(0), 0);
    }
    ASSERT_TRUE(BytesWritten(after));
    const std::uint64_t size = fs::file_size(Path("doc.dat"));
    ASSERT_GT(size, std::uint64_t(OBJECTS) * SIZE);
    // The header goes into the working copy at once, the rest only at the commit; the
    // margin is for what else the process writes (a sanitizer's probes of memory go
    // through a pipe).
    EXPECT_LE(after - before, size + size / 8) << "bytes written for a file of " << size;
    for (int i = 0; i < OBJECTS; i += 50)
        EXPECT_EQ(ReadFileObject("doc.dat", Name(i)), Generation(i, 'a'));
}

// The inode of the file the commit replaces, and the directory it is in: once the new
// state holds the file's name, the second name that keeps the old file for ".bk1" goes
// before it can take that name, as though the rename had failed.
ino_t replacedInode = 0;
std::string commitDirectory;
bool secondNameTaken = false;

void TakeTheReplacedFilesSecondName()
{
    struct stat status;
    if (secondNameTaken || ::stat((commitDirectory + "/doc.dat").c_str(), &status) != 0 ||
        status.st_ino == replacedInode)
        return;
    for (const fs::directory_entry &entry : fs::directory_iterator(commitDirectory))
        if (entry.path().extension() == ".tmp" && ::stat(entry.path().c_str(), &status) == 0 &&
            status.st_ino == replacedInode)
        {
            ::unlink(entry.path().c_str());
            secondNameTaken = true;
        }
}

TEST_F(StorageCommit, ABackupThatCannotMoveOnStopsTheRotationWithEveryGenerationOnce)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    for (const char *generation : {"1", "2", "3"})
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(storage, u"v", generation));
        ASSERT_EQ(storage.Commit(3), 0);
    }
    struct stat status;
    ASSERT_EQ(::stat(Path("doc.dat").c_str(), &status), 0);
    replacedInode = status.st_ino;
    commitDirectory = root.string();
    secondNameTaken = false;
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(storage, u"v", "4"));
        OsSetChangeHook(TakeTheReplacedFilesSecondName);
        const int committed = storage.Commit(3);
        OsSetChangeHook(nullptr);
        ASSERT_TRUE(secondNameTaken);
        EXPECT_EQ(committed, 0) << "the new state is published; only its backups stay behind";
    }
    EXPECT_EQ(ReadFileObject("doc.dat", u"v"), "4");
    // Generation 3 had nowhere to go: the older ones stay where they were, rather than
    // move on over a name that still holds its own.
    EXPECT_EQ(ReadFileObject("doc.bk1", u"v"), "2");
    EXPECT_EQ(ReadFileObject("doc.bk2", u"v"), "1");
    EXPECT_EQ(ReadFileObject("doc.bk3", u"v"), "0");
    for (const fs::directory_entry &entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " left behind";
}

} // namespace
