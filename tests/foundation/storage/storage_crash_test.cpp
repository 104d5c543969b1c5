// What a process that ends without its clean-up (killed, or the machine without power)
// leaves of a resource file: its working copy goes at the next open in the directory,
// while the working copy of a storage still open, in another process or this one, stays.
#include "foundation/storage/storage.hpp"

#include "other_process.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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
        const std::string own = fs::path(mine.TempName()).filename().string();
        EXPECT_EQ(Temporaries(), (std::set<std::string>{running.Answer(), own}))
            << "the working copies of the processes gone went, the running one's stayed";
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

} // namespace
