// Large directories held in memory once records are cut from them: the file written is the
// same, byte for byte, as when every directory moves its records in its blocks, through
// replacements, deletes, renames, links, a directory removed, raw writes, a failed commit
// and the commit that follows.
#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

class DirectoryImage : public STORAGE_TEST
{
protected:
    void TearDown() override
    {
        TRV_STORAGE::directoryImageSetting = DEFAULT_SETTING;
        STORAGE_TEST::TearDown();
    }

    static std::u16string Name(int i)
    {
        // Lengths from 1 to 60 characters, some beyond 8 bits, so that records cross every
        // block and take either form.
        std::u16string name = u"E" + WidenPath(std::to_string(i)) + std::u16string(static_cast<std::size_t>(i % 60), u'x');
        if (i % 11 == 0) name += char16_t(0x3A9);
        return name;
    }

    // The bytes a script of changes leaves in the file after each of its commits, with
    // directories of at least setting bytes held in memory.
    std::vector<std::vector<std::uint8_t>> Run(std::uint32_t setting)
    {
        TRV_STORAGE::directoryImageSetting = setting;
        clock.Set(NOW);
        std::vector<std::vector<std::uint8_t>> commits;
        const std::string file = "image" + std::to_string(runs++) + ".dat";
        TRV_STORAGE storage(Path16(file).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(storage.error, 0);
        // The clock moves on at every commit: the times stamped tell when each change came.
        auto commit = [&](int expected = 0)
        {
            EXPECT_EQ(storage.Commit(0), expected);
            commits.push_back(FileBytes(file));
            clock.Advance(2000);
        };
        EXPECT_EQ(storage.MakeDirectory(u"~D"), 0);
        for (int i = 0; i < COUNT; i++)
            EXPECT_TRUE(WriteObject(storage, u"~D~" + Name(i), std::string(static_cast<std::size_t>(i % 300), 'v')));
        commit();

        for (int i = 0; i < COUNT; i += 5)
            EXPECT_TRUE(WriteObject(storage, u"~D~" + Name(i), "replaced"));
        clock.Advance(2000);
        for (int i = 1; i < COUNT; i += 7)
            EXPECT_EQ(storage.DeleteEntry((u"~D~" + Name(i)).c_str()), 0);
        EXPECT_TRUE(WriteObject(storage, u"~D~" + Name(COUNT - 1), "the last record cut")) << "nothing moves";
        auto deleted = [](int i) { return i % 7 == 1; };
        auto renamed = [](int i) { return i % 40 == 2; };
        EXPECT_EQ(storage.ChangeDirectory(u"~D"), 0);
        for (int i = 0; i < COUNT; i++)
        {
            if (!renamed(i) || deleted(i)) continue;
            EXPECT_EQ(storage.RenameEntry(Name(i).c_str(), (u"R" + Name(i)).c_str()), 0);
        }
        EXPECT_EQ(storage.ChangeDirectory(u"~"), 0);
        for (int i = 3; i < COUNT; i += 60)
        {
            if (deleted(i)) continue;
            EXPECT_EQ(storage.LinkEntry((u"~D~" + Name(i)).c_str(), (u"~L" + Name(i)).c_str()), 0);
        }
        EXPECT_EQ(storage.MakeDirectory(u"~D~sub"), 0);
        for (int i = 0; i < 150; i++)
            EXPECT_TRUE(WriteObject(storage, u"~D~sub~" + Name(i), "s"));
        for (int i = 0; i < 150; i++)
            EXPECT_EQ(storage.DeleteEntry((u"~D~sub~" + Name(i)).c_str()), 0);
        EXPECT_EQ(storage.RemoveDirectory(u"~D~sub"), 0);
        for (int i = 4; i < COUNT; i += 9)
        {
            if (deleted(i) || renamed(i)) continue;
            EXPECT_EQ(storage.DeleteEntry((u"~D~" + Name(i)).c_str()), 0);
        }
        EXPECT_EQ(ReadObject(storage, u"~D~" + Name(5)), "replaced");

        // A commit that cannot write the new file keeps every change for the next one.
        OsSetWriteRefusal(FullDisk);
        commit(-1);
        OsSetWriteRefusal(nullptr);
        storage.error = 0;
        for (int i = 6; i < COUNT; i += 13)
            EXPECT_TRUE(WriteObject(storage, u"~D~" + Name(i), "again")) << "replaced or made anew";
        commit();
        // One record cut and nothing after it: every block of the records that moved down.
        EXPECT_EQ(storage.DeleteEntry((u"~D~" + Name(10)).c_str()), 0);
        commit();

        // Raw bytes written into the directory, within its records and past their end.
        {
            TRV_STORED_OBJECT directory(&storage, u"~D", 0, TRV_OPEN_READ_WRITE);
            EXPECT_EQ(directory.error, 0);
            const std::uint32_t size = directory.ObjectStats()->size;
            directory.position = size / 2;
            EXPECT_EQ(directory.WriteBytes("zz", 1, 2), 2);
            directory.position = size + 700;
            EXPECT_EQ(directory.WriteBytes("near", 1, 4), 4);
            directory.position = size + 100000;
            EXPECT_EQ(directory.WriteBytes("past", 1, 4), 4);
            const std::string bytes = ReadObject(storage, u"~D");
            EXPECT_EQ(bytes.substr(size / 2, 2), "zz");
            EXPECT_EQ(bytes.substr(size + 700, 4), "near");
            EXPECT_EQ(bytes.substr(size + 100000), "past");
        }
        // Blocks are missing now between: the next cut moves the records in their blocks.
        EXPECT_EQ(storage.DeleteEntry((u"~D~" + Name(3)).c_str()), 0);
        commit();
        const std::string committed = ReadFileObject(file, u"~D");
        EXPECT_EQ(committed.substr(committed.size() - 4), "past") << "the bytes past the end reach the file";
        return commits;
    }

    static constexpr int COUNT = 500;
    static inline const std::uint32_t DEFAULT_SETTING = TRV_STORAGE::directoryImageSetting;
    int runs = 0;
};

TEST_F(DirectoryImage, TheFileIsTheSameAsWithEveryDirectoryInItsBlocks)
{
    const std::vector<std::vector<std::uint8_t>> inBlocks = Run(std::numeric_limits<std::uint32_t>::max());
    ASSERT_EQ(inBlocks.size(), 5u);
    for (std::uint32_t setting : {DEFAULT_SETTING, 1u})
    {
        const std::vector<std::vector<std::uint8_t>> held = Run(setting);
        ASSERT_EQ(held.size(), inBlocks.size()) << setting;
        for (std::size_t i = 0; i < held.size(); i++)
        {
            const auto differs = std::mismatch(held[i].begin(), held[i].end(), inBlocks[i].begin(), inBlocks[i].end());
            EXPECT_TRUE(held[i] == inBlocks[i]) << "commit " << i << " with directories from " << setting
                                                << " bytes: from byte " << (differs.first - held[i].begin());
        }
    }
}

} // namespace
