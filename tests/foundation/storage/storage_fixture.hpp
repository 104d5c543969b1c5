// Shared by the storage tests: a scratch directory that is also the current directory, a
// clock standing still, the storages with their protected parts opened up, and helpers to
// write and read whole objects.
#pragma once

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "platform/clock.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The storages with their protected operations public.
class OPEN_STORAGE_VIEW : public TRV_STORAGE_VIEW
{
public:
    using TRV_STORAGE_VIEW::cacheTable;
    using TRV_STORAGE_VIEW::header;
    using TRV_STORAGE_VIEW::InodePosition;
    using TRV_STORAGE_VIEW::IsBlockInMemory;
    using TRV_STORAGE_VIEW::LockBlock;
    using TRV_STORAGE_VIEW::ReleaseBlock;
    using TRV_STORAGE_VIEW::TRV_STORAGE_VIEW;
};

class OPEN_STORAGE : public TRV_STORAGE
{
public:
    using TRV_STORAGE::cacheGroups;
    using TRV_STORAGE::cacheTable;
    using TRV_STORAGE::file;
    using TRV_STORAGE::header;
    using TRV_STORAGE::InodePosition;
    using TRV_STORAGE::IsBlockInMemory;
    using TRV_STORAGE::LockBlock;
    using TRV_STORAGE::modified;
    using TRV_STORAGE::openInodes;
    using TRV_STORAGE::ReleaseBlock;
    using TRV_STORAGE::TRV_STORAGE;

    // The bytes of a storage kept in memory.
    std::vector<std::uint8_t> Image() const
    {
        auto *memory = dynamic_cast<TRV_MEMORY_STORAGE_FILE *>(file.get());
        return memory ? memory->Bytes() : std::vector<std::uint8_t>();
    }
};

// A storage whose inode writes can be made to fail.
class FAILING_STORAGE : public OPEN_STORAGE
{
public:
    using OPEN_STORAGE::OPEN_STORAGE;
    int TransferInode(std::uint32_t inode, TRV_INODE_RECORD &record, int direction) override
    {
        if (direction == 1 && failInodeWrites)
        {
            error = TRV_EINVAL;
            return -1;
        }
        return OPEN_STORAGE::TransferInode(inode, record, direction);
    }
    bool failInodeWrites = false;
};

// A refusal for OsSetWriteRefusal: a full disk, on which no file grows.
inline int FullDisk(int handle, std::int64_t position, std::int64_t count)
{
    struct stat status;
    return ::fstat(handle, &status) == 0 && position + count > status.st_size ? ENOSPC : 0;
}

class STORAGE_TEST : public SCRATCH_DIRECTORY_TEST
{
protected:
    static constexpr std::uint32_t NOW = 1700000000;

    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        platform::SetClock(&clock);
        ASSERT_EQ(::chdir(root.c_str()), 0);
    }

    void TearDown() override
    {
        platform::SetClock(nullptr);
        TRV_STORAGE_VIEW::cacheSetting = 64;
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    std::vector<std::uint8_t> FileBytes(const std::string &name) const
    {
        const std::string text = Content(name);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }

    void PlantBytes(const std::string &name, const std::vector<std::uint8_t> &bytes) const
    {
        Plant(name, std::string(bytes.begin(), bytes.end()));
    }

    // A committed storage at name holding the given objects (path, content).
    void MakeFile(const std::string &name, const std::vector<std::pair<std::u16string, std::string>> &objects)
    {
        TRV_STORAGE storage(Path16(name).c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.error, 0);
        for (const auto &[path, content] : objects)
            ASSERT_TRUE(WriteObject(storage, path, content));
        ASSERT_EQ(storage.Commit(0), 0);
    }

    static bool WriteObject(TRV_STORAGE_VIEW &storage, const std::u16string &path, const std::string &content,
                            std::uint16_t objectId = 0)
    {
        TRV_STORED_OBJECT object(&storage, path.c_str(), objectId, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        if (object.error) return false;
        return content.empty() || object.WriteBytes(content.data(), 1, static_cast<int>(content.size())) ==
                                      static_cast<int>(content.size());
    }

    // The whole content of the object at path, or "<error N>".
    static std::string ReadObject(TRV_STORAGE_VIEW &storage, const std::u16string &path)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
        if (object.error) return "<error " + std::to_string(object.error) + ">";
        std::string content(object.ObjectStats()->size, '\0');
        const int moved = object.ReadBytes(content.data(), 1, static_cast<int>(content.size()));
        if (moved != static_cast<int>(content.size())) return "<short read " + std::to_string(moved) + ">";
        return content;
    }

    // The whole content of the object at path in the file name, opened as a view, or
    // "<missing>" when the file does not open.
    std::string ReadFileObject(const std::string &name, const std::u16string &path) const
    {
        TRV_STORAGE_VIEW view(Path16(name).c_str());
        return view.error ? "<missing>" : ReadObject(view, path);
    }

    // The names of the current directory, in order.
    static std::vector<std::u16string> Names(TRV_STORAGE_VIEW &storage, const TRV_ICHAR *pattern = u"*")
    {
        std::vector<std::u16string> names;
        for (const TRV_ICHAR *name = storage.FindFirstName(pattern); name; name = storage.FindNextName())
            names.emplace_back(name);
        return names;
    }

    platform::TEST_CLOCK clock{NOW};
};
