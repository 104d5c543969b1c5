// One resource file opened for change twice, as two editors open it: what one publishes
// is never replaced by the other's commit unasked. The other's commit fails while the
// name leads to a file it did not read or publish; a CommitAs, which names its target
// anew, replaces it.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

class StorageTwoWriters : public STORAGE_TEST
{
};

TEST_F(StorageTwoWriters, ACommitDoesNotReplaceWhatAnotherStoragePublishedMeanwhile)
{
    MakeFile("doc.dat", {{u"first", "0"}, {u"second", "0"}});
    TRV_STORAGE first(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
    TRV_STORAGE second(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(first.error, 0);
    ASSERT_EQ(second.error, 0);

    ASSERT_TRUE(WriteObject(second, u"second", "saved by the second"));
    ASSERT_EQ(second.Commit(2), 0);
    ASSERT_TRUE(WriteObject(second, u"second", "saved twice by the second"));
    ASSERT_EQ(second.Commit(2), 0) << "a storage's own commits follow each other";

    ASSERT_TRUE(WriteObject(first, u"first", "saved by the first"));
    EXPECT_EQ(first.Commit(2), -1);
    EXPECT_EQ(first.error, TRV_ECHANGED);
    EXPECT_EQ(ReadFileObject("doc.dat", u"second"), "saved twice by the second");
    EXPECT_EQ(ReadFileObject("doc.dat", u"first"), "0");
    EXPECT_EQ(ReadFileObject("doc.bk1", u"second"), "0");
    EXPECT_FALSE(fs::exists(Path("doc.bk2")));
    first.error = 0; // told, as the editor tells it
    EXPECT_EQ(ReadObject(first, u"first"), "saved by the first") << "the refused changes stay in the storage";
    EXPECT_EQ(first.Commit(2), -1) << "a retry is refused as long as the name leads to the other file";

    // Named anew, the target is replaced, and from then on the first's commits go.
    ASSERT_EQ(first.CommitAs(Path16("doc.dat").c_str(), 2), 0);
    EXPECT_EQ(ReadFileObject("doc.dat", u"first"), "saved by the first");
    EXPECT_EQ(ReadFileObject("doc.bk1", u"second"), "saved twice by the second");
    ASSERT_TRUE(WriteObject(first, u"first", "saved again by the first"));
    EXPECT_EQ(first.Commit(2), 0);
    EXPECT_EQ(ReadFileObject("doc.dat", u"first"), "saved again by the first");

    ASSERT_TRUE(WriteObject(second, u"second", "saved late by the second"));
    EXPECT_EQ(second.Commit(2), -1);
    EXPECT_EQ(second.error, TRV_ECHANGED);
    EXPECT_EQ(ReadFileObject("doc.dat", u"first"), "saved again by the first");
}

TEST_F(StorageTwoWriters, AFileRemovedMeanwhileOrOpenedUnchangedIsNoObstacle)
{
    MakeFile("gone.dat", {{u"v", "0"}});
    TRV_STORAGE removed(Path16("gone.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(removed.error, 0);
    ASSERT_TRUE(WriteObject(removed, u"v", "1"));
    fs::remove(Path("gone.dat"));
    EXPECT_EQ(removed.Commit(2), 0) << "nothing of another's is lost where no file is";
    EXPECT_EQ(ReadFileObject("gone.dat", u"v"), "1");

    MakeFile("kept.dat", {{u"v", "0"}});
    TRV_STORAGE reader(Path16("kept.dat").c_str(), TRV_OPEN_READ_WRITE);
    TRV_STORAGE writer(Path16("kept.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(writer, u"v", "2"));
    EXPECT_EQ(writer.Commit(2), 0) << "another storage that only reads the file does not stand in the way";
    EXPECT_EQ(ReadFileObject("kept.dat", u"v"), "2");
}

// Another program writes the file in place after the storage's first change, when the
// storage reads it no more: the commit does not replace what it wrote either.
TEST_F(StorageTwoWriters, ACommitDoesNotReplaceAFileWrittenInPlaceAfterTheFirstChange)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    MakeFile("other.dat", {{u"v", "written in place"}});
    TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_TRUE(WriteObject(storage, u"v", "1"));
    const std::vector<std::uint8_t> other = FileBytes("other.dat");
    {
        std::fstream inPlace(Path("doc.dat"), std::ios::binary | std::ios::in | std::ios::out);
        inPlace.write(reinterpret_cast<const char *>(other.data()), static_cast<std::streamsize>(other.size()));
    }
    EXPECT_EQ(storage.Commit(0), -1);
    EXPECT_EQ(storage.error, TRV_ECHANGED);
    EXPECT_EQ(ReadFileObject("doc.dat", u"v"), "written in place");
}

// Another program that saves the file in the moment after a commit's new file took its
// name: at the next change to the file system the commit makes (a backup moving on), a
// copy of other takes the name by a rename, as that program's save would.
struct SAVE_RIGHT_AFTER
{
    static inline std::string target, other;
    static inline ino_t before = 0;
    static inline bool armed = false, saved = false;

    static void Hook()
    {
        struct stat now;
        if (!armed || ::stat(target.c_str(), &now) != 0 || now.st_ino == before) return;
        armed = false;
        const std::string aside = target + ".other";
        std::error_code failed;
        fs::copy_file(other, aside, fs::copy_options::overwrite_existing, failed);
        saved = !failed && std::rename(aside.c_str(), target.c_str()) == 0;
    }
};

TEST_F(StorageTwoWriters, ASaveJustAfterACommitIsNotReplacedByTheNext)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    MakeFile("other.dat", {{u"v", "saved by another"}});
    TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    ASSERT_TRUE(WriteObject(storage, u"v", "1"));

    struct stat before;
    ASSERT_EQ(::stat(Path("doc.dat").c_str(), &before), 0);
    SAVE_RIGHT_AFTER::target = Path("doc.dat").string();
    SAVE_RIGHT_AFTER::other = Path("other.dat").string();
    SAVE_RIGHT_AFTER::before = before.st_ino;
    SAVE_RIGHT_AFTER::armed = true;
    SAVE_RIGHT_AFTER::saved = false;
    OsSetChangeHook(SAVE_RIGHT_AFTER::Hook);
    const int committed = storage.Commit(2);
    OsSetChangeHook(nullptr);
    ASSERT_EQ(committed, 0);
    ASSERT_TRUE(SAVE_RIGHT_AFTER::saved);
    EXPECT_EQ(ReadFileObject("doc.dat", u"v"), "saved by another");

    ASSERT_TRUE(WriteObject(storage, u"v", "2"));
    EXPECT_EQ(storage.Commit(2), -1);
    EXPECT_EQ(storage.error, TRV_ECHANGED);
    EXPECT_EQ(ReadFileObject("doc.dat", u"v"), "saved by another");
}

// A file another program makes under the name while a storage opened to make it is still
// unsaved is that program's: the storage's commit does not replace it unasked.
TEST_F(StorageTwoWriters, AFileMadeMeanwhileUnderTheNameOfOneToBeMadeIsNotReplaced)
{
    TRV_STORAGE made(Path16("new.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(made.error, 0);
    ASSERT_FALSE(fs::exists(Path("new.dat")));
    ASSERT_TRUE(WriteObject(made, u"v", "mine"));
    MakeFile("new.dat", {{u"v", "another's"}});
    EXPECT_EQ(made.Commit(0), -1);
    EXPECT_EQ(made.error, TRV_ECHANGED);
    EXPECT_EQ(ReadFileObject("new.dat", u"v"), "another's");

    made.error = 0;
    ASSERT_EQ(made.CommitAs(Path16("new.dat").c_str(), 0), 0);
    EXPECT_EQ(ReadFileObject("new.dat", u"v"), "mine");
    ASSERT_TRUE(WriteObject(made, u"v", "mine again"));
    EXPECT_EQ(made.Commit(0), 0);
    EXPECT_EQ(ReadFileObject("new.dat", u"v"), "mine again");

    // A directory made under the name is nobody's save: the commit is refused as one onto
    // a directory always is.
    TRV_STORAGE blocked(Path16("dir.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_TRUE(WriteObject(blocked, u"v", "mine"));
    fs::create_directory(Path("dir.dat"));
    EXPECT_EQ(blocked.Commit(0), -1);
    EXPECT_EQ(blocked.error, TRV_EACCES);
}

} // namespace
