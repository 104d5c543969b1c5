// What a process that ends without its clean-up (killed, or the machine without power)
// leaves of a resource file: its working copy goes at the next open in the directory,
// while the working copy of a storage still open, in another process or this one, stays;
// and a commit cut short at any step leaves the file and its backups each at a distinct
// generation, as many as there were, with nothing of the commit left over after the next
// open.
#include "foundation/storage/storage.hpp"

#include "foundation/storage/system_calls.hpp"
#include "other_process.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class StorageCrash : public STORAGE_TEST
{
protected:
    // The working copies and other temporary files of storages in the directory.
    std::set<std::string> Temporaries() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("trv", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
                names.insert(name);
        }
        return names;
    }

    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            files[entry.path().filename().string()] = Content(entry.path().filename().string());
        return files;
    }

    void Restore(const std::map<std::string, std::string> &files) const
    {
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            fs::remove(entry.path());
        for (const auto &[name, content] : files)
            Plant(name, content);
    }

    // A process that published the file (a commit of its own) and is still running keeps it
    // open: the file is the one it reads. It publishes generation 3 anew, without backups,
    // and its working copy is the name it answers.
    static std::string PublishAndStay(const std::u16string &path)
    {
        auto *storage = new TRV_STORAGE(path.c_str(), TRV_OPEN_READ_WRITE); // the process ends with it
        if (storage->error != 0 || !WriteObject(*storage, u"v", "3") || storage->Commit(0) != 0)
            return std::string();
        return fs::path(storage->TempName()).filename().string();
    }

    // The generation ("v") of the file and of each backup there is, by name; "<missing>"
    // for a name that is not a storage.
    std::map<std::string, std::string> Generations() const
    {
        std::map<std::string, std::string> generations;
        for (const char *name : {"doc.dat", "doc.bk1", "doc.bk2", "doc.bk3", "doc.bk4"})
            if (fs::exists(Path(name))) generations[name] = ReadFileObject(name, u"v");
        return generations;
    }
};

TEST_F(StorageCrash, WorkingCopiesOfProcessesGoneGoAtTheNextOpenThereAndThoseOfRunningOnesStay)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    const std::u16string doc = Path16("doc.dat");
    // A storage that changed the file and is still open when its process ends: the name of
    // its working copy.
    const auto leftOpen = [doc]
    {
        auto *storage = new TRV_STORAGE(doc.c_str(), TRV_OPEN_READ_WRITE); // the process ends with it
        if (storage->error != 0 || !WriteObject(*storage, u"v", "1") || storage->WriteBack() != 0)
            return std::string();
        return fs::path(storage->TempName()).filename().string();
    };
    OTHER_PROCESS killed(leftOpen), ended(leftOpen), running(leftOpen);
    for (const OTHER_PROCESS *other : {&killed, &ended, &running})
        ASSERT_FALSE(other->Answer().empty()) << "the other process opened the file";
    ASSERT_EQ(Temporaries(), (std::set<std::string>{killed.Answer(), ended.Answer(), running.Answer()}));
    killed.Kill();
    ended.Finish();

    {
        TRV_STORAGE mine(doc.c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(mine.error, 0);
        EXPECT_EQ(Temporaries(), (std::set<std::string>{running.Answer()}))
            << "the working copies of the processes gone went, the running one's stayed";
        ASSERT_TRUE(WriteObject(mine, u"w", "mine"));
        const std::string own = fs::path(mine.TempName()).filename().string();
        EXPECT_EQ(Temporaries(), (std::set<std::string>{running.Answer(), own}));
        TRV_STORAGE again(doc.c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(again.error, 0);
        EXPECT_EQ(Temporaries().count(own), 1u) << "a storage of this process is as running as another";
        EXPECT_EQ(ReadObject(again, u"v"), "0");
    }
    EXPECT_EQ(Temporaries(), (std::set<std::string>{running.Answer()}));

    // The editor makes an untitled file where it starts: that opening looks too.
    running.Kill();
    TRV_STORAGE made(Path16("new.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(made.error, 0);
    EXPECT_EQ(Temporaries(), (std::set<std::string>{fs::path(made.TempName()).filename().string()}));
    EXPECT_EQ(ReadFileObject("doc.dat", u"v"), "0");
}

// An open for change makes no file until its first change. The working copy that change
// makes is held from then on: a storage left open (as a process killed leaves its own)
// keeps it through the clean-up of the next open, and it goes with its storage.
TEST_F(StorageCrash, AnOpenForChangeMakesNoFileUntilItsFirstChangeWhoseCopyIsHeldFromThen)
{
    MakeFile("doc.dat", {{u"v", "0"}});
    const std::u16string doc = Path16("doc.dat");
    const std::map<std::string, std::string> before = Files();
    {
        TRV_STORAGE opened(doc.c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(opened.error, 0);
        EXPECT_EQ(ReadObject(opened, u"v"), "0");
        EXPECT_TRUE(opened.TempName().empty());
        EXPECT_EQ(Files(), before) << "an open and a read make no file";
    }
    EXPECT_EQ(Files(), before) << "an open alone leaves nothing behind";

    auto owner = std::make_unique<TRV_STORAGE>(doc.c_str(), TRV_OPEN_READ_WRITE);
    ASSERT_EQ(owner->error, 0);
    ASSERT_TRUE(WriteObject(*owner, u"v", "1"));
    ASSERT_FALSE(owner->TempName().empty());
    const std::string copy = fs::path(owner->TempName()).filename().string();
    EXPECT_EQ(Temporaries(), (std::set<std::string>{copy})) << "the first change made the working copy";
    {
        TRV_STORAGE next(doc.c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(next.error, 0);
        EXPECT_EQ(Temporaries(), (std::set<std::string>{copy})) << "the clean-up leaves a held copy alone";
        EXPECT_EQ(ReadObject(next, u"v"), "0");
    }
    EXPECT_EQ(ReadObject(*owner, u"v"), "1");
    owner.reset();
    EXPECT_EQ(Files(), before);
}

// The commit of the next generation, "4", with a number of backups, in a child process
// that is killed at the given step of the commit (each write, sync and change of a name
// is a step; 0: none). The number of steps the commit took, or -1 when it was killed
// (and -2 when the child went wrong otherwise).
int step = 0;
int killAt = 0;

void CountOrKill()
{
    if (++step == killAt) ::raise(SIGKILL);
}

int CommitInAChild(const std::u16string &path, int backupCount, int stepToKill)
{
    int steps[2];
    if (::pipe(steps) != 0) return -2;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(steps[0]);
        TRV_STORAGE storage(path.c_str(), TRV_OPEN_READ_WRITE);
        TRV_STORED_OBJECT v(&storage, u"v", 0, TRV_OPEN_READ_WRITE);
        if (storage.error != 0 || v.error != 0 || v.WriteBytes("4", 1, 1) != 1) ::_exit(2);
        step = 0;
        killAt = stepToKill;
        OsSetChangeHook(CountOrKill);
        const int committed = storage.Commit(backupCount);
        OsSetChangeHook(nullptr);
        if (committed != 0) ::_exit(3);
        if (::write(steps[1], &step, sizeof step) != sizeof step) ::_exit(4);
        ::_exit(0);
    }
    ::close(steps[1]);
    int taken = -2;
    if (child > 0)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            taken = -1;
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ::read(steps[0], &taken, sizeof taken) != sizeof taken)
            taken = -2;
    }
    ::close(steps[0]);
    return taken;
}

TEST_F(StorageCrash, ACommitKilledAtAnyStepLeavesEveryGenerationOnce)
{
    struct CASE
    {
        int backupsBefore; // the backups the file has: generations 3 (the file), 2, 1, 0
        int backupCount;   // of the commit
        // The file was published by another process that still runs: what the commit
        // killed leaves goes all the same, while that process's own working copy stays.
        bool publishedElsewhere = false;
    };
    const CASE cases[] = {{3, 3}, {1, 3}, {3, 1}, {0, 2}, {3, 3, true}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.backupsBefore) + " backups, a commit with " + std::to_string(c.backupCount) +
                     (c.publishedElsewhere ? ", the file published by a process still running" : ""));
        for (const fs::directory_entry &entry : fs::directory_iterator(root))
            fs::remove(entry.path());
        MakeFile("doc.dat", {{u"v", "0"}});
        for (const char *generation : {"1", "2", "3"})
        {
            TRV_STORAGE storage(Path16("doc.dat").c_str(), TRV_OPEN_READ_WRITE);
            ASSERT_TRUE(WriteObject(storage, u"v", generation));
            ASSERT_EQ(storage.Commit(c.backupsBefore), 0);
        }
        const std::map<std::string, std::string> before = Files();
        ASSERT_EQ(Generations().size(), static_cast<std::size_t>(1 + c.backupsBefore));
        const std::u16string doc = Path16("doc.dat");
        std::unique_ptr<OTHER_PROCESS> publisher;
        // The temporaries that stay: those of the publisher.
        std::set<std::string> staying;
        const auto publish = [&]
        {
            if (!c.publishedElsewhere) return;
            publisher = std::make_unique<OTHER_PROCESS>([doc] { return PublishAndStay(doc); });
            ASSERT_FALSE(publisher->Answer().empty()) << "the other process published the file";
            staying = {publisher->Answer()};
        };

        ASSERT_NO_FATAL_FAILURE(publish());
        const int steps = CommitInAChild(doc, c.backupCount, 0);
        ASSERT_GT(steps, 0) << "the commit ran to its end";
        for (int k = 1; k <= steps; k++)
        {
            SCOPED_TRACE("killed at step " + std::to_string(k) + " of " + std::to_string(steps));
            publisher.reset();
            Restore(before);
            ASSERT_NO_FATAL_FAILURE(publish());
            ASSERT_EQ(CommitInAChild(doc, c.backupCount, k), -1);
            std::map<std::string, std::string> after = Generations();
            EXPECT_GE(after.size(), before.size()) << "as many generations as there were";
            std::set<std::string> seen;
            for (const auto &[name, generation] : after)
            {
                EXPECT_TRUE(generation.size() == 1 && generation[0] >= '0' && generation[0] <= '4')
                    << name << " holds " << generation;
                EXPECT_TRUE(seen.insert(generation).second) << name << " holds generation " << generation << " again";
            }
            EXPECT_TRUE(after["doc.dat"] == "3" || after["doc.dat"] == "4") << after["doc.dat"];
            {
                TRV_STORAGE next(doc.c_str(), TRV_OPEN_READ_WRITE);
                ASSERT_EQ(next.error, 0);
                EXPECT_EQ(Temporaries(), staying) << "what the commit left went at the next open";
                ASSERT_TRUE(WriteObject(next, u"w", "next"));
                std::set<std::string> expected = staying;
                expected.insert(fs::path(next.TempName()).filename().string());
                EXPECT_EQ(Temporaries(), expected) << "the next one's working copy, made at its first change";
            }
            EXPECT_EQ(Temporaries(), staying);
        }
    }
}

} // namespace
