#include "foundation/storage/system_calls.hpp"

#include "foundation/errors.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// [SECTION] Host names

struct NAME_CASE
{
    const char *label;
    std::string host;
    std::u16string text;
};

TEST(HostNames, ConvertBetweenUtf8AndSixteenBitTextBothWays)
{
    const NAME_CASE cases[] = {
        {"ascii", "dir/file.dat", u"dir/file.dat"},
        {"latin", "M\xC3\xBCller.dat", u"M\u00FCller.dat"},
        {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"beyond the 16-bit plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(WidenPath(c.host), c.text) << c.label;
        EXPECT_EQ(NarrowPath(c.text), c.host) << c.label;
    }
}

TEST(HostNames, BytesThatAreNotUtf8SurviveTheRoundTrip)
{
    const NAME_CASE cases[] = {
        {"latin-1 byte", "M\xFCller", u"M\xDCFCller"},
        {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"cut short at the end", "a\xE6\x97", u"a\xDCE6\xDC97"},
        {"stray continuation", "\x80x", u"\xDC80x"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(WidenPath(c.host), c.text) << c.label;
        EXPECT_EQ(NarrowPath(WidenPath(c.host)), c.host) << c.label;
    }
}

TEST(HostNames, LoneSurrogatesOfTheLibraryBecomeTheReplacementCharacter)
{
    EXPECT_EQ(NarrowPath(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(NarrowPath(u"\xDC20"), "\xEF\xBF\xBD"); // not an escaped byte: those are DC80-DCFF
}

TEST(HostNames, CopiesAllocateOrRespectTheCapacity)
{
    char *narrow = NarrowCopy(u"\u00FC");
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "\xC3\xBC");
    delete[] narrow;
    EXPECT_EQ(NarrowCopy(nullptr), nullptr);

    TRV_ICHAR *wide = WidenInto(nullptr, 0, "abc");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"abc");
    delete[] wide;

    TRV_ICHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(WidenInto(buffer, 4, "abc"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    errno = 0;
    EXPECT_EQ(WidenInto(buffer, 3, "abc"), nullptr) << "no room for the terminator";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(errno, TRV_ERANGE);
}

// [SECTION] Open files

class SystemCalls : public SCRATCH_DIRECTORY_TEST
{
};

TEST_F(SystemCalls, WrittenBytesReadBackAtAnyPosition)
{
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR | TRV_O_CREAT | TRV_O_BINARY,
                              TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(OsWrite(handle, "abcdef", 6), 6);
    EXPECT_EQ(OsSeek(handle, -4, TRV_SEEK_END), 2);
    char buffer[8] = {};
    EXPECT_EQ(OsRead(handle, buffer, 8), 4) << "only what is left before the end";
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 6);
    EXPECT_EQ(OsRead(handle, buffer, 1), 0);
    EXPECT_EQ(OsClose(handle), 0);
    EXPECT_EQ(Content("data"), "abcdef");
}

TEST_F(SystemCalls, FailuresGiveTheLibrarysErrorNumbers)
{
    fs::create_directory(Path("sub"));
    Plant("file", "x");
    const std::u16string missing = Path16("missing"), sub = Path16("sub"), file = Path16("file"),
                         inFile = Path16("file/x"), target = Path16("new");
    struct CASE
    {
        const char *label;
        std::function<std::int64_t()> call;
        int error;
    };
    const CASE cases[] = {
        {"open a missing file", [&] { return OsOpen(missing.c_str(), TRV_O_RDONLY, 0); }, TRV_ENOENT},
        {"open a directory", [&] { return OsOpen(sub.c_str(), TRV_O_RDONLY, 0); }, TRV_EACCES},
        {"a file taken as a directory", [&] { return OsOpen(inFile.c_str(), TRV_O_RDONLY, 0); }, TRV_ENOENT},
        {"open a null path", [&] { return OsOpen(nullptr, TRV_O_RDONLY, 0); }, TRV_ENOENT},
        {"delete a directory", [&] { return OsDelete(sub.c_str()); }, TRV_EACCES},
        {"delete a missing file", [&] { return OsDelete(missing.c_str()); }, TRV_ENOENT},
        {"rename a missing file", [&] { return OsRename(missing.c_str(), target.c_str()); }, TRV_ENOENT},
        {"change into a file", [&] { return OsChangeDirectory(file.c_str()); }, TRV_ENOENT},
        {"read a closed handle", [&] { return OsRead(-1, nullptr, 1); }, TRV_EBADF},
        {"write a closed handle", [&] { return OsWrite(-1, "x", 1); }, TRV_EBADF},
        {"seek a closed handle", [&] { return OsSeek(-1, 0, TRV_SEEK_SET); }, TRV_EBADF},
        {"seek before the start", [&] {
             const int handle = OsOpen(file.c_str(), TRV_O_RDONLY, 0);
             const auto result = OsSeek(handle, -1, TRV_SEEK_SET);
             const int error = errno;
             OsClose(handle);
             errno = error;
             return result;
         },
         TRV_EINVAL},
    };
    for (const auto &c : cases)
    {
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.label;
        EXPECT_EQ(errno, c.error) << c.label;
    }
}

TEST_F(SystemCalls, AnExclusiveCreateNeverOpensWhatIsThere)
{
    Plant("existing", "keep");
    fs::create_symlink(Path("victim"), Path("dangling"));
    fs::create_symlink(Path("existing"), Path("link"));
    for (const char *name : {"existing", "dangling", "link"})
    {
        errno = 0;
        EXPECT_EQ(OsOpen(Path16(name).c_str(), TRV_O_RDWR | TRV_O_CREAT | TRV_O_EXCL | TRV_O_TRUNC,
                         TRV_S_IREAD | TRV_S_IWRITE),
                  -1)
            << name;
        EXPECT_EQ(errno, TRV_EACCES) << name;
    }
    EXPECT_EQ(Content("existing"), "keep");
    EXPECT_FALSE(fs::exists(Path("victim"))) << "the dangling link was followed";
}

TEST_F(SystemCalls, CreatedFilesGetThePermissionAskedFor)
{
    const mode_t mask = ::umask(022);
    struct CASE
    {
        const char *name;
        int permission;
        fs::perms expected;
    };
    using P = fs::perms;
    const CASE cases[] = {
        {"readable", TRV_S_IREAD, P::owner_read | P::group_read | P::others_read},
        {"writable", TRV_S_IREAD | TRV_S_IWRITE,
         P::owner_read | P::owner_write | P::group_read | P::others_read},
        {"private", TRV_S_PRIVATE, P::owner_read | P::owner_write},
    };
    for (const auto &c : cases)
    {
        const int handle = OsOpen(Path16(c.name).c_str(), TRV_O_RDWR | TRV_O_CREAT, c.permission);
        ASSERT_GE(handle, 0) << c.name;
        OsClose(handle);
        EXPECT_EQ(fs::status(Path(c.name)).permissions(), c.expected) << c.name;
    }
    ::umask(mask);
}

// [SECTION] Names

TEST_F(SystemCalls, RenameReplacesAndDeleteRemoves)
{
    Plant("old", "new content");
    Plant("target", "old content");
    EXPECT_EQ(OsRename(Path16("old").c_str(), Path16("target").c_str()), 0);
    EXPECT_FALSE(fs::exists(Path("old")));
    EXPECT_EQ(Content("target"), "new content");
    EXPECT_EQ(OsDelete(Path16("target").c_str()), 0);
    EXPECT_FALSE(fs::exists(Path("target")));
}

TEST_F(SystemCalls, FindFirstReportsWhatExists)
{
    Plant("file", "12345");
    fs::create_directory(Path("sub"));
    TRV_FILE_STATUS status;
    ASSERT_EQ(OsFindFirst(Path16("file").c_str(), &status), 0);
    EXPECT_EQ(status.size, 5);
    EXPECT_EQ(status.attributes & TRV_FA_DIRECTORY, 0);
    EXPECT_NE(status.modifyTime, 0u);
    ASSERT_EQ(OsFindFirst(Path16("sub").c_str(), &status), 0);
    EXPECT_NE(status.attributes & TRV_FA_DIRECTORY, 0);
    EXPECT_EQ(OsFindFirst(Path16("file").c_str(), nullptr), 0);
    EXPECT_EQ(OsFindFirst(Path16("missing").c_str(), &status), -1);
}

TEST_F(SystemCalls, NamesOutsideAsciiReachTheHostAsUtf8)
{
    const std::u16string name = Path16("") + u"\u65E5\u672C-M\u00FCller.dat";
    const int handle = OsOpen(name.c_str(), TRV_O_WRONLY | TRV_O_CREAT, TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(handle, 0);
    OsClose(handle);
    EXPECT_TRUE(fs::exists(root / "\xE6\x97\xA5\xE6\x9C\xAC-M\xC3\xBCller.dat"));

    // A name in another encoding is reached through its escaped bytes.
    Plant("M\xFCller", "latin-1");
    const std::u16string escaped = Path16("") + u"M\xDCFCller";
    EXPECT_EQ(OsFindFirst(escaped.c_str(), nullptr), 0);
}

// [SECTION] Directories

TEST_F(SystemCalls, CurrentDirectoryFollowsChangesAndHasNoLengthLimit)
{
    ASSERT_EQ(OsChangeDirectory(root.u16string().c_str()), 0);
    std::u16string current;
    ASSERT_TRUE(OsCurrentDirectory(current));
    EXPECT_EQ(current, root.u16string());

    // Deeper than any fixed buffer of the old days: about 1,500 characters.
    fs::path deep = root;
    for (int i = 0; i < 30; ++i)
        deep /= std::string(48, char('a' + i % 26));
    fs::create_directories(deep);
    ASSERT_EQ(OsChangeDirectory(deep.u16string().c_str()), 0);
    ASSERT_TRUE(OsCurrentDirectory(current));
    EXPECT_EQ(current, deep.u16string());

    const int size = static_cast<int>(current.size()) + 1;
    std::u16string buffer(static_cast<std::size_t>(size), u'x');
    EXPECT_EQ(OsCurrentDirectory(buffer.data(), size), buffer.data());
    EXPECT_EQ(std::u16string(buffer.c_str()), current);
    errno = 0;
    EXPECT_EQ(OsCurrentDirectory(buffer.data(), size - 1), nullptr);
    EXPECT_EQ(errno, TRV_ERANGE);
    EXPECT_EQ(buffer[0], 0);

    TRV_ICHAR *allocated = OsCurrentDirectory(nullptr, size + 10);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::u16string(allocated), current);
    delete[] allocated;
}

TEST_F(SystemCalls, CurrentDirectoryThatWasRemovedIsReportedAsMissing)
{
    fs::create_directory(Path("gone"));
    ASSERT_EQ(OsChangeDirectory(Path16("gone").c_str()), 0);
    fs::remove(Path("gone"));
    std::u16string current = u"unchanged";
    errno = 0;
    EXPECT_FALSE(OsCurrentDirectory(current));
    EXPECT_EQ(errno, TRV_ENOENT);
    TRV_ICHAR buffer[8] = {u'x'};
    EXPECT_EQ(OsCurrentDirectory(buffer, 8), nullptr);
    EXPECT_EQ(buffer[0], 0);
}

TEST(ProgramPath, IsTheExecutablesRealLocation)
{
    std::u16string path;
    ASSERT_TRUE(OsProgramPath(path));
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").u16string());
}

// [SECTION] Environment

TEST(Environment, ValuesAreWidenedWholeAndMissingOnesAreNull)
{
    const std::string longValue(5000, 'v');
    ::setenv("TORV_TEST_VARIABLE", ("\xC3\xBC" + longValue).c_str(), 1);
    const TRV_ICHAR *value = OsGetEnvironment(u"TORV_TEST_VARIABLE");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value), u"\u00FC" + std::u16string(longValue.begin(), longValue.end()));

    ::setenv("TORV_TEST_VARIABLE", "", 1);
    value = OsGetEnvironment(u"TORV_TEST_VARIABLE");
    ASSERT_NE(value, nullptr) << "set but empty is not missing";
    EXPECT_EQ(value[0], 0);

    ::unsetenv("TORV_TEST_VARIABLE");
    EXPECT_EQ(OsGetEnvironment(u"TORV_TEST_VARIABLE"), nullptr);
    std::u16string text;
    EXPECT_FALSE(OsGetEnvironment(u"TORV_TEST_VARIABLE", text));
}

TEST(TempName, IsFreshEachTimeAndFitsItsSize)
{
    const std::u16string first = OsTempName();
    const std::u16string second = OsTempName();
    EXPECT_NE(first, second);
    ASSERT_EQ(first.size() + 1, static_cast<std::size_t>(TRV_TEMP_NAME_SIZE));
    EXPECT_EQ(first.substr(0, 3), u"trv");
    EXPECT_EQ(first.substr(19), u".tmp");
    for (char16_t c : first.substr(3, 16))
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));

    TRV_ICHAR buffer[TRV_TEMP_NAME_SIZE];
    EXPECT_EQ(OsTempName(buffer, TRV_TEMP_NAME_SIZE), buffer);
    EXPECT_EQ(OsTempName(buffer, TRV_TEMP_NAME_SIZE - 1), nullptr);
    ASSERT_NE(OsTempName(nullptr, 0), nullptr);
}

} // namespace
