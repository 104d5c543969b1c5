// Writing: block and inode reuse, the free lists, write-back of inode records, commits
// with numbered backups, and commits that fail.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sys/resource.h>

namespace
{

namespace fs = std::filesystem;

class StorageWrite : public STORAGE_TEST
{
protected:
    // doc.dat committed again with a backup ("v" is "1" in the file, "0" in doc.bk1), then
    // opened with a big object written, for a commit that is to fail; kept, the bytes of
    // the file and its backup before it.
    void OpenABackedUpFileWithABigObject(std::unique_ptr<TRV_STORAGE> &storage)
    {
        MakeFile("doc.dat", {{u"v", "0"}});
        {
            TRV_STORAGE first(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
            ASSERT_TRUE(WriteObject(first, u"v", "1"));
            ASSERT_EQ(first.Commit(2), 0);
        }
        keptFile = FileBytes("doc.dat");
        keptBackup = FileBytes("doc.bk1");
        storage = std::make_unique<TRV_STORAGE>(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(*storage, u"big", std::string(20000, 'b')));
    }
    // After the failed commit: the file and its backup as they were, no new backup.
    void ExpectTheFilesKept() const
    {
        EXPECT_EQ(FileBytes("doc.dat"), keptFile);
        EXPECT_EQ(FileBytes("doc.bk1"), keptBackup);
        EXPECT_FALSE(fs::exists(Path("doc.bk2")));
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3)
            << "the file, its backup and the working copy";
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
        {
            if (entry.path().extension() != ".tmp") continue;
            EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write)
                << "the working copy is the owner's alone";
        }
    }
    // The retry commits the big object, the backups moving one generation on.
    void ExpectTheRetryToCommit(TRV_STORAGE &storage, const char *why) const
    {
        ASSERT_EQ(storage.Commit(2), 0) << why;
        EXPECT_EQ(ReadFileObject("doc.dat", u"big"), std::string(20000, 'b'));
        EXPECT_EQ(ReadFileObject("doc.bk1", u"v"), "1");
        EXPECT_EQ(ReadFileObject("doc.bk2", u"v"), "0");
    }

    std::vector<std::uint8_t> keptFile, keptBackup;
};

const std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;
const std::uint16_t OPEN_OR_CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE;

TEST_F(StorageWrite, DeletedObjectsGiveBackTheirInodeAndBlocks)
{
    OPEN_STORAGE storage(Path16("r.dat").c_str(), CREATE);
    ASSERT_EQ(storage.error, 0);
    ASSERT_TRUE(WriteObject(storage, u"first", std::string(6000, 'f'))); // 24 blocks: direct and single
    ASSERT_TRUE(WriteObject(storage, u"keep", "k"));
    std::uint32_t inode = 0;
    {
        TRV_STORED_OBJECT_VIEW first(&storage, u"first");
        inode = first.ObjectStats()->inode;
    }
    const std::uint64_t length = storage.file->Length();
    ASSERT_EQ(storage.DeleteEntry(u"first"), 0);
    EXPECT_EQ(storage.header.FreeInode(), inode) << "the inode is the head of the free list";
    EXPECT_NE(storage.header.FreeBlockHead(), 0);

    TRV_STORED_OBJECT second(&storage, u"second", 0, CREATE);
    ASSERT_EQ(second.error, 0);
    EXPECT_EQ(second.ObjectStats()->inode, inode);
    const std::string bytes(6000, 's');
    ASSERT_EQ(second.WriteBytes(bytes.data(), 1, 6000), 6000);
    EXPECT_EQ(storage.file->Length(), length) << "the blocks come from the free list";
    second.position = 0;
    std::string back(6000, '\0');
    EXPECT_EQ(second.ReadBytes(back.data(), 1, 6000), 6000);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(ReadObject(storage, u"keep"), "k");
}

TEST_F(StorageWrite, FreedBlocksChainIntoListBlocksAndComeBackZeroed)
{
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    std::vector<std::uint16_t> blocks;
    for (int i = 0; i < 200; i++)
    {
        blocks.push_back(storage.AllocateBlock());
        std::uint8_t *bytes = storage.LockBlock(blocks.back());
        ASSERT_NE(bytes, nullptr);
        std::fill(bytes, bytes + 256, 0xEE);
        storage.ReleaseBlock(bytes, true);
    }
    // The first freed block heads the list; 127 more fill it; the next heads a new list
    // block that links to the first.
    for (std::uint16_t block : blocks)
        storage.FreeBlock(block);
    EXPECT_EQ(storage.header.FreeBlockHead(), blocks[128]);
    std::set<std::uint16_t> handedOut;
    for (std::size_t i = 0; i < blocks.size(); i++)
    {
        const std::uint16_t block = storage.AllocateBlock();
        ASSERT_NE(block, 0) << i;
        EXPECT_TRUE(handedOut.insert(block).second) << "block " << block << " handed out twice";
        const std::uint8_t *bytes = storage.LockBlock(block);
        ASSERT_NE(bytes, nullptr);
        EXPECT_TRUE(std::all_of(bytes, bytes + 256, [](std::uint8_t b) { return b == 0; }))
            << "block " << block << " (list blocks too) reads as zeros";
        storage.ReleaseBlock(bytes, false);
    }
    EXPECT_EQ(handedOut, std::set<std::uint16_t>(blocks.begin(), blocks.end()));
    EXPECT_EQ(storage.header.FreeBlockHead(), 0);
}

TEST_F(StorageWrite, ObjectGrownFromAFormerListBlockKeepsItsBlocksApart)
{
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    // An object of 149 blocks frees 150 (with its single block): a full list block and a
    // head list block of 21 numbers. The next such object takes those 21 for its direct
    // blocks and the head list block itself as its single block, whose last word (logical
    // block 148) held the link to the full list block.
    ASSERT_TRUE(WriteObject(storage, u"big", std::string(149 * 256, 'b')));
    ASSERT_EQ(storage.DeleteEntry(u"big"), 0);
    std::string content;
    for (int i = 0; i < 149 * 256; i++)
        content += static_cast<char>('a' + (i / 256) % 26);
    ASSERT_TRUE(WriteObject(storage, u"again", content));
    ASSERT_TRUE(WriteObject(storage, u"more", std::string(40 * 256, 'm')));
    EXPECT_EQ(ReadObject(storage, u"again"), content);
    EXPECT_EQ(ReadObject(storage, u"more"), std::string(40 * 256, 'm'));
}

TEST_F(StorageWrite, InodesBeyondTheFirstInodeBlocksGetTheirTables)
{
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    // Inode blocks 0 to 81 are named by the header; from inode 1,312 on by the tables.
    for (int i = 1; i <= 1320; i++)
    {
        const std::uint32_t inode = storage.AllocateInode();
        ASSERT_EQ(inode, static_cast<std::uint32_t>(i));
    }
    EXPECT_NE(storage.header.InodeTable1(), 0);
    EXPECT_EQ(storage.header.InodeTable2(), 0);
    const std::uint32_t at = storage.InodePosition(1312);
    EXPECT_NE(at, 0xFFFFFFFFu);
    EXPECT_EQ(at % 1024 % 256, 0u) << "the first record of an inode block";
    EXPECT_EQ(storage.InodePosition(17696), 0xFFFFFFFFu);
    EXPECT_EQ(storage.error, TRV_EINVAL);
}

TEST_F(StorageWrite, LastUserWritesTheRecordBackWhateverItsFlags)
{
    {
        TRV_STORAGE storage(Path16("w.dat").c_str(), CREATE);
        TRV_STORED_OBJECT_VIEW *reader = nullptr;
        {
            TRV_STORED_OBJECT writer(&storage, u"x", 0, CREATE);
            reader = new TRV_STORED_OBJECT_VIEW(&storage, u"x");
            ASSERT_EQ(reader->error, 0);
            const std::string bytes(1000, 'w');
            ASSERT_EQ(writer.WriteBytes(bytes.data(), 1, 1000), 1000);
        }
        delete reader; // the last user, read-only
        ASSERT_EQ(storage.Commit(0), 0);
    }
    EXPECT_EQ(ReadFileObject("w.dat", u"x"), std::string(1000, 'w'));
}

// A new object's record is held by its open entry until the object closes: the file the
// commit makes has it, whether the object closed before the commit or is open at it,
// with bytes or without, and the objects made meanwhile take inodes of their own.
TEST_F(StorageWrite, NewObjectsReachTheCommitOpenOrClosed)
{
    struct CASE
    {
        const char *what;
        bool openAtCommit;
        std::string bytes;
    };
    const CASE cases[] = {
        {"closed, written", false, "abc"},
        {"closed, empty", false, ""},
        {"open, written", true, "abc"},
        {"open, empty", true, ""},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            TRV_STORAGE storage(Path16("n.dat").c_str(), CREATE);
            auto object = std::make_unique<TRV_STORED_OBJECT>(&storage, u"x", 7, CREATE);
            ASSERT_EQ(object->error, 0);
            if (!c.bytes.empty())
            {
                ASSERT_EQ(object->WriteBytes(c.bytes.data(), 1, static_cast<int>(c.bytes.size())),
                          static_cast<int>(c.bytes.size()));
            }
            const std::uint32_t inode = object->ObjectStats()->inode;
            if (!c.openAtCommit) object.reset();
            ASSERT_TRUE(WriteObject(storage, u"y", "other"));
            TRV_STORED_OBJECT_VIEW other(&storage, u"y");
            EXPECT_NE(other.ObjectStats()->inode, inode);
            ASSERT_EQ(storage.Commit(0), 0);
        }
        EXPECT_EQ(ReadFileObject("n.dat", u"x"), c.bytes);
        EXPECT_EQ(ReadFileObject("n.dat", u"y"), "other");
        TRV_STORAGE_VIEW view(Path16("n.dat").c_str());
        TRV_STORED_OBJECT_VIEW x(&view, u"x");
        ASSERT_EQ(x.error, 0);
        EXPECT_EQ(x.ObjectStats()->count, 1) << "one link";
        EXPECT_EQ(x.objectId, 7);
    }
}

TEST_F(StorageWrite, FailedRecordWriteAtCloseStopsTheNextCommit)
{
    MakeFile("f.dat", {{u"x", "old"}});
    const std::vector<std::uint8_t> before = FileBytes("f.dat");
    FAILING_STORAGE storage(Path16("f.dat").c_str(), TRV_OPEN_READ_WRITE);
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, OPEN_OR_CREATE);
        ASSERT_EQ(object.WriteBytes("new and longer", 1, 14), 14);
        storage.failInodeWrites = true;
    }
    EXPECT_EQ(storage.error, TRV_EINVAL) << "the storage keeps the failure";
    storage.failInodeWrites = false;
    EXPECT_EQ(storage.Commit(0), -1);
    EXPECT_EQ(FileBytes("f.dat"), before) << "no file without the object's record";
}

TEST_F(StorageWrite, WriteBackCompletesTheWorkingCopyOnly)
{
    MakeFile("b.dat", {{u"x", "old"}});
    const std::vector<std::uint8_t> before = FileBytes("b.dat");
    TRV_STORAGE storage(Path16("b.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(storage, u"x", "new"));
    ASSERT_EQ(storage.WriteBack(), 0);
    EXPECT_EQ(FileBytes("b.dat"), before);
    const std::string copy = Content(fs::path(storage.TempName()).filename().string());
    TRV_STORAGE_VIEW working(reinterpret_cast<const std::uint8_t *>(copy.data()), copy.size());
    EXPECT_EQ(ReadObject(working, u"x"), "new");
}

TEST_F(StorageWrite, EachFirstCommitRotatesTheBackupsOnce)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    for (const char *version : {"1", "2", "3"})
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(storage.error, 0);
        ASSERT_TRUE(WriteObject(storage, u"v", version));
        ASSERT_EQ(storage.Commit(3), 0);
    }
    auto version = [&](const std::string &name) { return ReadFileObject(name, u"v"); };
    EXPECT_EQ(version("doc.dat"), "3");
    EXPECT_EQ(version("doc.bk1"), "2");
    EXPECT_EQ(version("doc.bk2"), "1");
    EXPECT_EQ(version("doc.bk3"), "0");
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(storage, u"v", "4"));
        ASSERT_EQ(storage.Commit(3), 0);
        EXPECT_EQ(version("doc.bk3"), "1") << "the oldest is dropped";
        ASSERT_TRUE(WriteObject(storage, u"v", "5"));
        ASSERT_EQ(storage.Commit(3), 0);
        ASSERT_TRUE(WriteObject(storage, u"v", "6"));
        ASSERT_EQ(storage.Commit(1), 0);
    }
    EXPECT_EQ(version("doc.dat"), "6");
    EXPECT_EQ(version("doc.bk1"), "3") << "later commits of one opening rotate nothing";
    EXPECT_EQ(version("doc.bk2"), "2");
    EXPECT_EQ(version("doc.bk3"), "1");
    EXPECT_FALSE(fs::exists(Path("doc.bk4")));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 4)
        << "no file left over";
}

TEST_F(StorageWrite, CommittedFilesKeepTheirPermissionsAndNewOnesFollowTheUmask)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    fs::permissions(Path("doc.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_TRUE(WriteObject(storage, u"v", "1"));
        ASSERT_EQ(storage.Commit(1), 0);
        ASSERT_EQ(storage.CommitAs(Path16("copy.dat").c_str(), 0), 0);
    }
    EXPECT_EQ(fs::status(Path("doc.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<int>(fs::status(Path("copy.dat")).permissions()), static_cast<int>(0666 & ~mask));
}

TEST_F(StorageWrite, BackupsKeepTheDirectoryAndTheNameCase)
{
    fs::create_directories(Path("my.dir"));
    MakeFile("my.dir/Plain", {{u"v", "0"}});
    TRV_STORAGE storage(Path16("my.dir/Plain").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(storage, u"v", "1"));
    ASSERT_EQ(storage.Commit(2), 0);
    EXPECT_TRUE(fs::exists(Path("my.dir/Plain.bk1")));
    EXPECT_FALSE(fs::exists(Path("my.bk1")));
}

TEST_F(StorageWrite, CommitAsWritesTheNewNameAndLeavesTheOldFile)
{
    MakeFile("old.dat", {{u"v", "0"}});
    MakeFile("new.dat", {{u"v", "other"}});
    const std::vector<std::uint8_t> oldBytes = FileBytes("old.dat");
    TRV_STORAGE storage(Path16("old.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(storage, u"v", "1"));
    ASSERT_EQ(storage.CommitAs(Path16("new.dat").c_str(), 2), 0);
    EXPECT_EQ(FileBytes("old.dat"), oldBytes);
    EXPECT_FALSE(fs::exists(Path("old.bk1")));
    EXPECT_EQ(ReadFileObject("new.dat", u"v"), "1");
    EXPECT_EQ(ReadFileObject("new.bk1", u"v"), "other");
    EXPECT_EQ(storage.FileName(), u"new.dat");
    ASSERT_TRUE(WriteObject(storage, u"v", "2"));
    ASSERT_EQ(storage.Commit(2), 0);
    EXPECT_EQ(ReadFileObject("new.bk1", u"v"), "other") << "the commit after CommitAs rotates nothing";
}

TEST_F(StorageWrite, FailedCommitAsChangesNothingAndCanBeRetried)
{
    MakeFile("a.dat", {{u"v", "0"}});
    TRV_STORAGE storage(Path16("a.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(storage, u"v", "1"));
    EXPECT_EQ(storage.CommitAs(Path16("missing/b.dat").c_str(), 1), -1);
    EXPECT_EQ(storage.error, TRV_ENOENT);
    EXPECT_EQ(storage.FileName(), u"a.dat") << "the old name stays";
    ASSERT_EQ(storage.CommitAs(Path16("b.dat").c_str(), 1), 0) << "the retry needs no reset";
    EXPECT_EQ(storage.error, 0);
    EXPECT_EQ(ReadFileObject("b.dat", u"v"), "1");
}

// Limits the size of files this process writes, so that a write falls short as on a full
// disk: the host reports no error for the short part.
class FILE_SIZE_LIMIT
{
public:
    explicit FILE_SIZE_LIMIT(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FILE_SIZE_LIMIT()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(StorageWrite, CommitFallingShortKeepsTheFileAndItsBackups)
{
    std::unique_ptr<TRV_STORAGE> storage;
    ASSERT_NO_FATAL_FAILURE(OpenABackedUpFileWithABigObject(storage));
    ASSERT_EQ(storage->WriteBack(), 0);
    {
        FILE_SIZE_LIMIT limit(10000);
        EXPECT_EQ(storage->Commit(2), -1);
        EXPECT_EQ(storage->error, TRV_ENOSPC);
    }
    ExpectTheFilesKept();
    ExpectTheRetryToCommit(*storage, "the retry needs no reset");
}

// body run in a child process whose files may grow to bytes at most, as a shell's
// `ulimit -f` leaves it (the signal of a write beyond ends the process, unless the
// library takes it as an error). The child's exit status, or -1 when it did not end
// normally.
int WithFileSizeLimit(rlim_t bytes, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file larger than the process may write is a full disk, not a damaged file, and the
// host's reason goes with it.
TEST_F(StorageWrite, AFileSizeLimitIsAFullDiskWithTheHostsReason)
{
    const std::u16string path = Path16("s.dat");
    // 0, or the first check that failed.
    const int outcome =
        WithFileSizeLimit(3000,
                          [&]
                          {
                              TRV_STORAGE storage(path.c_str(), CREATE);
                              if (storage.error != 0) return 1;
                              {
                                  TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
                                  const std::string bytes(4000, 'x');
                                  if (object.WriteBytes(bytes.data(), 1, 4000) != -1) return 2;
                                  if (object.error != TRV_ENOSPC) return 3;
                              }
                              if (storage.error != TRV_ENOSPC) return 4;
                              if (TRV_ErrorWords(storage.error, &storage) != u"file too large") return 5;
                              if (storage.Commit(0) != -1) return 6;
                              return 0;
                          });
    ASSERT_NE(outcome, 255) << "no file size limit could be set";
    EXPECT_EQ(outcome, 0) << (outcome < 0 ? "the write past the limit ended the process" : "");
    EXPECT_FALSE(fs::exists(Path("s.dat")));
}

// A file the user may not write, or a directory, where the commit would put the file.
TEST_F(StorageWrite, CommitsNeverReplaceAReadOnlyFileOrADirectory)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    fs::permissions(Path("doc.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::vector<std::uint8_t> before = FileBytes("doc.dat");
    // 0: refused with error 5 and tried again with the same result; else what went wrong.
    const int outcome =
        AsUnprivilegedUser(root,
                           [](const fs::path &at) -> int
                           {
                               TRV_STORAGE storage((at / "doc.dat").u16string().c_str(), TRV_OPEN_READ_WRITE);
                               if (storage.error) return 1;
                               if (!WriteObject(storage, u"v", "1")) return 2;
                               if (storage.Commit(2) != -1 || storage.error != TRV_EACCES) return 3;
                               if (storage.Commit(2) != -1) return 4;
                               return 0;
                           });
    if (outcome < 0) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(FileBytes("doc.dat"), before);
    EXPECT_FALSE(fs::exists(Path("doc.bk1")));

    fs::create_directories(Path("folder.dat/inside"));
    TRV_STORAGE storage(Path16("folder.dat").c_str(), CREATE);
    ASSERT_EQ(storage.error, 0);
    EXPECT_EQ(storage.Commit(2), -1);
    EXPECT_EQ(storage.error, TRV_EACCES);
    EXPECT_TRUE(fs::is_directory(Path("folder.dat/inside")));
    EXPECT_FALSE(fs::exists(Path("folder.bk1")));
    storage.error = 0;
    ASSERT_EQ(storage.CommitAs(Path16("file.dat").c_str(), 2), 0) << "another name still takes it";
}

class ReadOnlyPlaces : public StorageWrite
{
protected:
    void SetUp() override
    {
        StorageWrite::SetUp();
        MakeFile("ro.dat", {{u"v", "0"}});
        fs::create_directory(Path("locked"));
        MakeFile("locked/in.dat", {{u"v", "0"}});
        protectedFile = Path16("ro.dat");
        protectedDirectory = Path16("locked");
    }
    void TearDown() override
    {
        OsSetWriteProtection(nullptr);
        StorageWrite::TearDown();
    }
    static bool Protected(std::u16string_view path)
    {
        while (path.size() > 1 && path.back() == u'/')
            path.remove_suffix(1);
        return path == protectedFile || path == protectedDirectory;
    }
    // A read-only file, and a file in a directory that may not be written: each opens, with
    // its working copy where the host allows one, and says it is read-only; its commit is
    // refused with 5 and the user's words for it, and a commit under another name goes, after
    // which the storage is no longer read-only. 0, or the first check that failed.
    static int OpenWhatMayNotBeWritten(const fs::path &at)
    {
        int failed = 10;
        for (const char *name : {"ro.dat", "locked/in.dat"})
        {
            TRV_STORAGE storage((at / name).u16string().c_str(), TRV_OPEN_READ_WRITE);
            if (storage.error != 0) return failed + 1;
            if (!storage.IsReadOnly()) return failed + 2;
            if (ReadObject(storage, u"v") != "0") return failed + 3;
            if (!WriteObject(storage, u"v", "1")) return failed + 4;
            if (storage.Commit(0) != -1 || storage.error != TRV_EACCES) return failed + 5;
            if (TRV_ErrorWords(storage.error, &storage) != u"permission denied") return failed + 6;
            const std::u16string copy =
                (at / (std::string("copy-") + std::to_string(failed) + ".dat")).u16string();
            if (storage.CommitAs(copy.c_str(), 0) != 0 || storage.IsReadOnly()) return failed + 7;
            failed += 10;
        }
        return std::distance(fs::directory_iterator(at / "locked"), fs::directory_iterator()) == 1 ? 0 : 99;
    }
    static inline std::u16string protectedFile, protectedDirectory;
};

TEST_F(ReadOnlyPlaces, OpenForReadingAndRefuseTheirCommit)
{
    OsSetWriteProtection(Protected);
    EXPECT_EQ(OpenWhatMayNotBeWritten(root), 0);
}

// The same with the host's own permissions, as a user they bind (the superuser may write
// everything).
TEST_F(ReadOnlyPlaces, OpenForReadingAndRefuseTheirCommitWithTheHostsPermissions)
{
    fs::permissions(Path("ro.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const int outcome = AsUnprivilegedUser(root, OpenWhatMayNotBeWritten);
    fs::permissions(Path("locked"), fs::perms::owner_all, fs::perm_options::add);
    if (outcome < 0) GTEST_SKIP() << "no unprivileged user to run as, and the superuser may write everything";
    EXPECT_EQ(outcome, 0);
}

// The working copy is made at the first change, in the directory chosen at the open. One
// closed to this process since then takes it in the host's temporary directory, and the
// storage is read-only from then on; where no directory takes it, the change fails with
// the storage's error, and the file stays as it was.
TEST_F(ReadOnlyPlaces, AWorkingCopyThatCannotBeMadeWhereChosenFailsTheFirstChange)
{
    static std::u16string temporaries;
    temporaries = OsTemporaryDirectory();
    {
        TRV_STORAGE storage(Path16("locked/in.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(storage.error, 0);
        ASSERT_FALSE(storage.IsReadOnly());
        OsSetWriteProtection(Protected);
        ASSERT_TRUE(WriteObject(storage, u"v", "1"));
        EXPECT_EQ(fs::path(storage.TempName()).parent_path(), fs::path(temporaries));
        EXPECT_TRUE(storage.IsReadOnly());
        EXPECT_EQ(ReadObject(storage, u"v"), "1");
        OsSetWriteProtection(nullptr);
    }
    const std::vector<std::uint8_t> before = FileBytes("locked/in.dat");
    TRV_STORAGE storage(Path16("locked/in.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    OsSetWriteProtection([](std::u16string_view path) { return Protected(path) || path == temporaries; });
    {
        TRV_STORED_OBJECT object(&storage, u"w", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        EXPECT_EQ(object.error, TRV_EACCES) << "the object's making failed with the working copy's";
        EXPECT_LE(object.WriteBytes("2", 1, 1), 0);
    }
    EXPECT_EQ(storage.MakeDirectory(u"D"), -1);
    EXPECT_EQ(storage.error, TRV_EACCES);
    EXPECT_TRUE(storage.TempName().empty());
    OsSetWriteProtection(nullptr);
    EXPECT_EQ(FileBytes("locked/in.dat"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("locked")), fs::directory_iterator()), 1);
    storage.error = 0;
    ASSERT_EQ(storage.MakeDirectory(u"D"), 0) << "a later change makes the working copy where it was chosen";
    EXPECT_EQ(fs::path(storage.TempName()).parent_path(), fs::path(Path("locked")));
}

TEST_F(StorageWrite, StoragesOpenedToCreateReplaceTheFileAtTheirCommit)
{
    MakeFile("c.dat", {{u"v", "old"}});
    {
        TRV_STORAGE storage(Path16("c.dat").c_str(), CREATE);
        ASSERT_EQ(storage.error, 0);
        EXPECT_EQ(ReadObject(storage, u"v"), "<error 2>");
        EXPECT_EQ(ReadFileObject("c.dat", u"v"), "old");
        ASSERT_TRUE(WriteObject(storage, u"w", "new"));
        ASSERT_EQ(storage.Commit(1), 0);
    }
    EXPECT_EQ(ReadFileObject("c.dat", u"w"), "new");
    EXPECT_EQ(ReadFileObject("c.bk1", u"v"), "old");
}

TEST_F(StorageWrite, ModifiedFilesAreStampedAtTheirCommit)
{
    MakeFile("t.dat", {});
    clock.Set(NOW + 500);
    {
        TRV_STORAGE storage(Path16("t.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(storage.Commit(0), 0);
    }
    {
        TRV_STORAGE_VIEW view(Path16("t.dat").c_str());
        EXPECT_EQ(view.StorageStats()->modifyTime, NOW) << "nothing changed";
    }
    {
        TRV_STORAGE storage(Path16("t.dat").c_str(), TRV_OPEN_READ_WRITE);
        {
            TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
            clock.Set(NOW + 700);
            ASSERT_EQ(object.WriteInt16(5), 2);
            clock.Set(NOW + 800);
        }
        clock.Set(NOW + 900);
        ASSERT_EQ(storage.Commit(0), 0);
    }
    TRV_STORAGE_VIEW view(Path16("t.dat").c_str());
    EXPECT_EQ(view.StorageStats()->modifyTime, NOW + 900);
    TRV_STORED_OBJECT_VIEW x(&view, u"x");
    EXPECT_EQ(x.ObjectStats()->createTime, NOW + 500);
    EXPECT_EQ(x.ObjectStats()->modifyTime, NOW + 800) << "stamped when the writer closed";
}

} // namespace

namespace
{

TEST_F(StorageWrite, DamagedFreeInodeListNeverHandsOutAnInodeInUse)
{
    MakeFile("d.dat", {{u"x", "precious"}});
    std::vector<std::uint8_t> bytes = FileBytes("d.dat");
    PutU16(bytes.data() + TRV_HEADER_FREE_INODE_LOW, 1); // inode 1 is x's
    PlantBytes("d.dat", bytes);
    TRV_STORAGE storage(Path16("d.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    TRV_STORED_OBJECT made(&storage, u"y", 0, CREATE);
    EXPECT_EQ(made.error, TRV_EINVAL);
    EXPECT_EQ(ReadObject(storage, u"x"), "precious");
}

TEST_F(StorageWrite, TemporaryCopyOfAFileReadsItAndNeverWritesIt)
{
    MakeFile("t.dat", {{u"x", "original"}});
    const std::vector<std::uint8_t> before = FileBytes("t.dat");
    {
        TRV_STORAGE storage(Path16("t.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_TEMPORARY);
        ASSERT_EQ(storage.error, 0);
        EXPECT_EQ(ReadObject(storage, u"x"), "original");
        ASSERT_TRUE(WriteObject(storage, u"x", "changed"));
        EXPECT_EQ(storage.Commit(1), 0);
    }
    EXPECT_EQ(FileBytes("t.dat"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

} // namespace

namespace
{

// A file system that is full: nothing written may lengthen a file.
int FullDisk(int handle, std::int64_t position, std::int64_t count)
{
    struct stat status;
    return ::fstat(handle, &status) == 0 && position + count > status.st_size ? ENOSPC : 0;
}

// The full disk for as long as it is in scope.
class FULL_DISK
{
public:
    FULL_DISK() { OsSetWriteRefusal(FullDisk); }
    ~FULL_DISK() { OsSetWriteRefusal(nullptr); }
    FULL_DISK(const FULL_DISK &) = delete;
    FULL_DISK &operator=(const FULL_DISK &) = delete;
};

TEST_F(StorageWrite, AFullDiskFailsTheCommitWithTheHostsNumberAndKeepsTheFiles)
{
    std::unique_ptr<TRV_STORAGE> storage;
    ASSERT_NO_FATAL_FAILURE(OpenABackedUpFileWithABigObject(storage));
    {
        FULL_DISK full;
        EXPECT_EQ(storage->Commit(2), -1);
        EXPECT_EQ(storage->error, TRV_ENOSPC) << "the disk is full, the file is not damaged";
    }
    ExpectTheFilesKept();
    ExpectTheRetryToCommit(*storage, "once there is room the retry needs no reset");
}

TEST_F(StorageWrite, AFullDiskFailsTheWriteThatNeedsRoom)
{
    TRV_STORAGE storage(Path16("s.dat").c_str(), CREATE);
    ASSERT_EQ(storage.error, 0);
    {
        FULL_DISK full;
        TRV_STORED_OBJECT object(&storage, u"x", 0, CREATE);
        ASSERT_EQ(object.error, 0) << "the first blocks have room for a record and an inode";
        const std::string bytes(4000, 'x');
        EXPECT_EQ(object.WriteBytes(bytes.data(), 1, 4000), -1);
        EXPECT_EQ(object.error, TRV_ENOSPC);
    }
    EXPECT_EQ(storage.error, TRV_ENOSPC);
    EXPECT_EQ(storage.Commit(0), -1);
    EXPECT_FALSE(fs::exists(Path("s.dat")));
}

// A storage whose k-th raw write from now on fails as on a full disk.
class WRITE_FAILING_STORAGE : public TRV_STORAGE
{
public:
    using TRV_STORAGE::TRV_STORAGE;
    int WriteRaw(std::uint32_t position, const void *buffer, std::uint32_t count) override
    {
        if (failAt && ++writes == failAt) return TRV_ENOSPC;
        return TRV_STORAGE::WriteRaw(position, buffer, count);
    }
    void FailWrite(int k)
    {
        failAt = k;
        writes = 0;
    }
    int Writes() const { return writes; }

private:
    int failAt = 0;
    int writes = 0;
};

// Changes that leave blocks dirty in the block cache (a block map, the free list) and
// records open, then the commit: with the k-th write of the commit failing, the commit
// fails with that error, the file stays, and the retry gives the very file a commit
// without the failure gives.
TEST_F(StorageWrite, ACommitFailingHalfWayThroughTheWriteBackIsFinishedByTheRetry)
{
    MakeFile("base.dat", {{u"gone", std::string(3000, 'g')}, {u"kept", "k"}});
    auto change = [](TRV_STORAGE &storage, TRV_STORED_OBJECT *&open)
    {
        ASSERT_TRUE(WriteObject(storage, u"big", std::string(9000, 'b'))); // a single index block
        ASSERT_EQ(storage.DeleteEntry(u"gone"), 0);                       // the free list
        ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
        open = new TRV_STORED_OBJECT(&storage, u"~D~open", 0, CREATE);
        ASSERT_EQ(open->WriteBytes("still open", 1, 10), 10);
    };
    std::vector<std::uint8_t> expected;
    int writesOfACommit = 0;
    {
        fs::copy_file(Path("base.dat"), Path("plain.dat"));
        WRITE_FAILING_STORAGE storage(Path16("plain.dat").c_str(), TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT *open = nullptr;
        change(storage, open);
        storage.FailWrite(-1);
        ASSERT_EQ(storage.Commit(0), 0);
        writesOfACommit = storage.Writes();
        delete open;
        expected = FileBytes("plain.dat");
    }
    ASSERT_GE(writesOfACommit, 3) << "cached blocks, the header and the open records";
    for (int k = 1; k <= writesOfACommit; k++)
    {
        SCOPED_TRACE("the commit's write " + std::to_string(k) + " fails");
        const std::string name = "doc" + std::to_string(k) + ".dat";
        fs::copy_file(Path("base.dat"), Path(name));
        const std::vector<std::uint8_t> before = FileBytes(name);
        WRITE_FAILING_STORAGE storage(Path16(name).c_str(), TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT *open = nullptr;
        change(storage, open);
        storage.FailWrite(k);
        EXPECT_EQ(storage.Commit(0), -1);
        EXPECT_EQ(storage.error, TRV_ENOSPC);
        EXPECT_EQ(FileBytes(name), before);
        EXPECT_EQ(storage.Commit(0), 0);
        delete open;
        EXPECT_EQ(FileBytes(name), expected);
    }
}

} // namespace
