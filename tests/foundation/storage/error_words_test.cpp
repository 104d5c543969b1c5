// A failure's cause in the user's words: the host's reason when the host failed, the
// library's number in words otherwise, and a full file told from a damaged one.
#include "foundation/storage/error_words.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "full_file.hpp"
#include "platform/host_errors.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace
{

class ErrorWords : public STORAGE_TEST
{
};

int refusal = 0;

int Refuse(int, std::int64_t, std::int64_t)
{
    return refusal;
}

TEST_F(ErrorWords, AHostFailureIsToldInTheHostsWords)
{
    const struct
    {
        int host;
        int library;
        const char16_t *words;
    } cases[] = {
        {EFBIG, TRV_ENOSPC, u"file too large"},       {ENOSPC, TRV_ENOSPC, u"no space left on device"},
        {EDQUOT, TRV_ENOSPC, u"disk quota exceeded"}, {EROFS, TRV_EACCES, u"read-only file system"},
        {EACCES, TRV_EACCES, u"permission denied"},   {EIO, TRV_EIO, u"input/output error"},
    };
    Plant("data", "abcd");
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    OsSetWriteRefusal(Refuse);
    for (const auto &c : cases)
    {
        refusal = c.host;
        errno = 0;
        EXPECT_EQ(OsWriteAt(handle, "xy", 2, 0), -1);
        EXPECT_EQ(errno, c.library) << NarrowPath(c.words);
        EXPECT_EQ(TRV_ErrorWords(errno), c.words);
    }
    OsSetWriteRefusal(nullptr);
    OsClose(handle);
}

// A directory where a file was named is told as such, whichever way it is opened: not as
// a permission the user could change.
TEST_F(ErrorWords, ADirectoryNamedAsAFileIsToldAsADirectory)
{
    ASSERT_EQ(::mkdir((root / "folder.dat").c_str(), 0755), 0);
    for (const int mode : {TRV_OPEN_READ_WRITE, TRV_OPEN_READ_ONLY})
    {
        TRV_STORAGE storage(Path16("folder.dat").c_str(), mode);
        EXPECT_EQ(storage.error, TRV_EACCES) << mode;
        EXPECT_EQ(TRV_ErrorWords(storage.error, &storage), u"is a directory") << mode;
    }
    errno = 0;
    EXPECT_EQ(OsOpen(Path16("folder.dat").c_str(), TRV_O_RDONLY, 0), -1);
    EXPECT_EQ(TRV_ErrorWords(errno), u"is a directory");
}

TEST_F(ErrorWords, TheLibrarysOwnRefusalsAreToldByTheirNumber)
{
    const struct
    {
        int library;
        const char16_t *words;
    } cases[] = {
        {TRV_ENOENT, u"the file or a directory on its way was not found"},
        {TRV_EACCES, u"permission denied"},
        {TRV_ENOMEM, u"out of memory"},
        {TRV_EINVAL, u"the file is damaged or is no resource file"},
        {TRV_ENOSPC, u"no space left on the disk"},
        {TRV_EIO, u"the disk or the system failed"},
        {77, u"error 77"},
    };
    for (const auto &c : cases)
    {
        platform::NoteLibraryError(c.library);
        EXPECT_EQ(TRV_ErrorWords(c.library), c.words) << c.library;
    }
}

TEST_F(ErrorWords, AFullFileIsToldFromADamagedOne)
{
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    ASSERT_EQ(storage.MakeDirectory(u"~KEPT"), 0);
    EXPECT_EQ(TRV_ErrorWords(TRV_EINVAL, &storage), u"the file is damaged or is no resource file");
    UseEveryInode(storage);
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(object.error, TRV_EINVAL);
    }
    EXPECT_EQ(storage.error, 0) << "the object carries the failure";
    EXPECT_TRUE(storage.IsFull());
    EXPECT_EQ(TRV_ErrorWords(TRV_EINVAL, &storage), u"the file is full");
    // Room made again: a damaged file is no longer taken for a full one.
    ASSERT_EQ(storage.RemoveDirectory(u"~KEPT"), 0);
    EXPECT_FALSE(storage.IsFull());
}

} // namespace
