/*
 * Checks how paths are joined, split, given extensions, made absolute, turned into temporary files
 * and probed for use. The first half works on text alone, through tables of cases for the string
 * forms and small arrays for the buffer forms, which must give a whole result or an empty buffer
 * and null. The second half touches the file system: its fixture makes a fresh scratch directory
 * the current one, so relative names resolve there. Tests that steer the choice of temporary names
 * or drop privileges rely on helpers that outlast a single call, which is why the fixture resets
 * them.
 */
#include "foundation/storage/path_names.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using P = TRV_PATH_NAMES;

// Used for the failure messages, which go to a stream of narrow characters.
std::string Utf8(std::u16string_view text) { return NarrowPath(text); }

// The array's size is deduced, so it cannot disagree with the buffer. The strict comparison keeps
// room for the terminator; if it fails, only Fill returns, not the test that called it.
template <std::size_t N> void Fill(TRV_ICHAR (&buffer)[N], std::u16string_view text)
{
    ASSERT_LT(text.size(), N);
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
}

// [SECTION] Names

TEST(JoinPath, AddsOneSeparatorAndKeepsCase)
{
    struct CASE
    {
        std::u16string directory, name;
        const char16_t *extension; // null: none given
        std::u16string expected;
    };
    const CASE cases[] = {
        {u"/", u"x", nullptr, u"/x"},
        {u"dir", u"x", nullptr, u"dir/x"},
        {u"dir/", u"x", nullptr, u"dir/x"},
        {u"", u"x", nullptr, u"x"},
        {u"dir", u"", nullptr, u"dir/"},
        {u"Data:", u"x", nullptr, u"Data:/x"}, // no drives: ':' is an ordinary character
        {u"Dir", u"MiXed.Dat", nullptr, u"Dir/MiXed.Dat"},
        {u"dir", u"a.dat", u".bk?", u"dir/a.bk?"},
        {u"my.dir", u"file", u".bk1", u"my.dir/file.bk1"},
        {u"dir", u"a.dat", u"", u"dir/a"},
    };
    for (const auto &c : cases)
    {
        // A null extension must take the two-argument form, which leaves the name's own extension
        // alone. An extension that is given, even an empty one, replaces it: "a.dat" then becomes
        // "a".
        const std::u16string joined =
            c.extension ? P::JoinPath(c.directory, c.name, c.extension) : P::JoinPath(c.directory, c.name);
        EXPECT_EQ(joined, c.expected) << Utf8(c.directory) << " + " << Utf8(c.name);
    }
}

TEST(SetExtension, LooksOnlyAtTheLastComponent)
{
    struct CASE
    {
        std::u16string path, extension, expected;
    };
    // Only a dot after the last '/' counts, and leading dots do not start an extension: ".profile"
    // gets ".bk1" appended, and ".." becomes "...x". A dot at the very end does count, so
    // "archive." becomes "archive.dat" with one dot.
    const CASE cases[] = {
        {u"a.dat", u".bk?", u"a.bk?"},
        {u"a.b.c", u".x", u"a.b.x"},
        {u"my.dir/file", u".bk1", u"my.dir/file.bk1"},
        {u"my.dir/sub/file", u".cpp", u"my.dir/sub/file.cpp"},
        {u"archive.", u".dat", u"archive.dat"},
        {u"dir/.profile", u".bk1", u"dir/.profile.bk1"},
        {u"dir/..", u".x", u"dir/...x"},
        {u"..hidden.txt", u".bak", u"..hidden.bak"},
        {u"a.dat", u"", u"a"},
        {u"", u".dat", u".dat"},
    };
    for (const auto &c : cases)
    {
        std::u16string path = c.path;
        P::SetExtension(path, c.extension);
        EXPECT_EQ(path, c.expected) << Utf8(c.path);
    }
}

TEST(SplitName, SeparatesHostPathFileAndObject)
{
    struct CASE
    {
        std::u16string fullName;
        TRV_NAME_PARTS expected;
    };
    // The directory ends at the last '/', so a '~' before it, as in "PROGRA~1", is ordinary. After
    // it the first '~' ends the file name and the last one starts the object name; what lies
    // between keeps its leading '~'. "x.dat~a~b~c" gives "x.dat", "~a~b" and "c".
    const CASE cases[] = {
        {u"dir/file.ext~dir~object", {u"dir", u"file.ext", u"~dir", u"object"}},
        {u"file~obj", {u"", u"file", u"", u"obj"}},
        {u"/file", {u"/", u"file", u"", u""}},
        {u"a/b/C.Dat", {u"a/b", u"C.Dat", u"", u""}},
        {u"PROGRA~1/x.dat~~UI_HELP~Topic", {u"PROGRA~1", u"x.dat", u"~~UI_HELP", u"Topic"}},
        {u"x.dat~a~b~c", {u"", u"x.dat", u"~a~b", u"c"}},
        {u"x.dat~", {u"", u"x.dat", u"", u""}},
        {u"~/notes.dat", {u"~", u"notes.dat", u"", u""}},
        {u"", {u"", u"", u"", u""}},
    };
    for (const auto &c : cases)
    {
        const TRV_NAME_PARTS parts = P::SplitName(c.fullName);
        EXPECT_EQ(parts.directory, c.expected.directory) << Utf8(c.fullName);
        EXPECT_EQ(parts.fileName, c.expected.fileName) << Utf8(c.fullName);
        EXPECT_EQ(parts.objectPath, c.expected.objectPath) << Utf8(c.fullName);
        EXPECT_EQ(parts.objectName, c.expected.objectName) << Utf8(c.fullName);
    }
}

// The buffer forms give the whole result or nothing: a path cut short would name
// another file.
TEST(PathBuffers, ResultsThatDoNotFitAreEmptyAndNull)
{
    TRV_ICHAR buffer[8];
    EXPECT_EQ(P::JoinPath(buffer, 8, u"dir", u"abc"), buffer); // 7 characters and terminator
    EXPECT_EQ(std::u16string(buffer), u"dir/abc");
    // Cleared first, so that the ERANGE seen below comes from this call. "dir/abcd" has 8
    // characters and would need 9 places with its terminator.
    errno = 0;
    EXPECT_EQ(P::JoinPath(buffer, 8, u"dir", u"abcd"), nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(errno, TRV_ERANGE);

    // The failed join emptied the buffer, so it needs a new path. ".bk1" fits, while "a.backup" is
    // 8 characters and leaves no place for the terminator.
    Fill(buffer, u"a.dat");
    EXPECT_EQ(P::SetExtension(buffer, 8, u".bk1"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"a.bk1");
    EXPECT_EQ(P::SetExtension(buffer, 8, u".backup"), nullptr);
    EXPECT_EQ(buffer[0], 0);
}

TEST(PathBuffers, ResultMayBeTheDirectoryItselfAndReachHostLengths)
{
    // A path as long as the host allows: 4,095 characters and the terminator.
    std::u16string path(4000, u'd');
    std::u16string buffer(4096, u'\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    // The buffer is both the directory read and the result written, so the join must not destroy
    // its input. 4000 + 1 + 94 characters make 4095, which with the terminator fill it exactly;
    // the "/x" asked for next cannot fit.
    ASSERT_EQ(P::JoinPath(buffer.data(), 4096, buffer.data(), std::u16string(94, u'n').c_str(), nullptr),
              buffer.data());
    EXPECT_EQ(std::u16string(buffer.c_str()), path + u"/" + std::u16string(94, u'n'));
    EXPECT_EQ(P::JoinPath(buffer.data(), 4096, buffer.data(), u"x", nullptr), nullptr);
}

TEST(PathBuffers, SplitNameFillsWhatFitsAndSkipsNullOutputs)
{
    TRV_ICHAR directory[4], fileName[16], objectName[16], objectPath[2];
    // The outputs succeed or fail one by one: -1 tells that some part did not fit, yet the others
    // are filled. "dir" just fits in 4 places. Note that the object name comes before the object
    // path in the arguments.
    EXPECT_EQ(P::SplitName(u"dir/file.ext~dir~object", directory, 4, fileName, 16, objectName, 16,
                           objectPath, 2),
              -1);
    EXPECT_EQ(std::u16string(directory), u"dir");
    EXPECT_EQ(std::u16string(fileName), u"file.ext");
    EXPECT_EQ(std::u16string(objectName), u"object");
    EXPECT_EQ(objectPath[0], 0) << "\"~dir\" does not fit in 2 characters";
    EXPECT_EQ(P::SplitName(u"a/b~c", nullptr, 0, fileName, 16, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(std::u16string(fileName), u"b");
}

// [SECTION] Host paths

class HostPaths : public SCRATCH_DIRECTORY_TEST
{
protected:
    // The base makes root, so it has to run before the change of directory.
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        ASSERT_EQ(::chdir(root.c_str()), 0);
    }

    void TearDown() override
    {
        // The name source is set for the whole process. Resetting it here also covers a test that
        // an ASSERT ended early, so no later test gets its names.
        OsSetTempNameSource(nullptr);
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    // The base made root canonical, so it equals what the system reports as the current directory
    // even where the temporary directory is reached through a symbolic link.
    std::u16string Root() const { return root.u16string(); }
};

TEST_F(HostPaths, AbsolutePathJoinsRelativePathsToTheCurrentDirectory)
{
    struct CASE
    {
        std::u16string path, expected;
    };
    const CASE cases[] = {
        {u"/x/y", u"/x/y"},
        {u"/", u"/"},
        {u"x", Root() + u"/x"},
        {u"sub/x.dat", Root() + u"/sub/x.dat"},
        {u"", Root() + u"/"},
    };
    for (const auto &c : cases)
    {
        std::u16string path = c.path;
        EXPECT_TRUE(P::AbsolutePath(path));
        EXPECT_EQ(path, c.expected) << Utf8(c.path);
    }
    // "x" itself fits in 4 places, but the absolute path does not, so the input is lost: the
    // buffer comes back empty with null.
    TRV_ICHAR small[4] = u"x";
    EXPECT_EQ(P::AbsolutePath(small, 4), nullptr);
    EXPECT_EQ(small[0], 0);
}

TEST_F(HostPaths, AbsolutePathWithoutACurrentDirectoryLeavesThePath)
{
    fs::create_directory(Path("gone"));
    // The directory is entered first and removed afterwards; the process then stands in a
    // directory without a path, and asking for the current directory fails.
    ASSERT_EQ(::chdir(Path("gone").c_str()), 0);
    fs::remove(Path("gone"));
    std::u16string path = u"x";
    EXPECT_FALSE(P::AbsolutePath(path));
    EXPECT_EQ(path, u"x");
}

TEST_F(HostPaths, MakeTempPathCreatesAPrivateEmptyFileInTheDirectory)
{
    fs::create_directory(Path("sub"));
    // The path goes in as the directory and comes out as the new file, so each call needs its own
    // string.
    std::u16string first = u"sub", second = u"sub";
    int handle = -1;
    ASSERT_TRUE(P::MakeTempPath(first, &handle));
    ASSERT_TRUE(P::MakeTempPath(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), Path("sub")) << "made absolute, in the directory given";
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_EQ(fs::file_size(first), 0u);
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(OsWrite(handle, "abc", 3), 3) << "the handle is open read-write on the new file";
    // The handle passes to the caller, who has to close it.
    OsClose(handle);
    EXPECT_EQ(fs::file_size(first), 3u);
}

// Gives the four names in turn, the only free one last. The count is kept between calls and wraps,
// so a test that takes exactly four leaves it at "taken.tmp" for the next run.
std::u16string NamesThatCollideFirst()
{
    static int call = 0;
    static const char16_t *const names[] = {u"taken.tmp", u"dangling.tmp", u"link.tmp", u"free.tmp"};
    return names[call++ % 4];
}

TEST_F(HostPaths, MakeTempPathTriesAnotherNameAndNeverOpensWhatIsThere)
{
    Plant("taken.tmp", "keep");
    Plant("victim", "victim");
    // A plain creating open would follow these links: through the first it would make "nowhere",
    // through the second it would open "victim". Both must count as names already taken.
    fs::create_symlink(Path("nowhere"), Path("dangling.tmp"));
    fs::create_symlink(Path("victim"), Path("link.tmp"));
    OsSetTempNameSource(NamesThatCollideFirst);

    std::u16string path = Root();
    ASSERT_TRUE(P::MakeTempPath(path));
    EXPECT_EQ(path, Path16("free.tmp"));
    EXPECT_EQ(Content("taken.tmp"), "keep");
    EXPECT_EQ(Content("victim"), "victim");
    EXPECT_FALSE(fs::exists(Path("nowhere")));
}

TEST_F(HostPaths, MakeTempPathFailuresLeaveNothingBehind)
{
    std::u16string path = u"missing";
    // A value that is neither -1 nor a handle from the call, so the check below shows that failure
    // sets it.
    int handle = 7;
    errno = 0;
    EXPECT_FALSE(P::MakeTempPath(path, &handle));
    EXPECT_EQ(path, u"missing");
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(errno, TRV_ENOENT);

    // The name would not fit the caller's buffer: the file it made is taken away again.
    TRV_ICHAR buffer[8] = u".";
    EXPECT_EQ(P::MakeTempPath(buffer, 8, &handle), nullptr);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(errno, TRV_ERANGE);
    // Only an empty directory proves the removal, as the caller never learns the name of the file
    // that was made.
    EXPECT_TRUE(fs::is_empty(root));

    std::u16string big(4096, u'\0');
    big[0] = u'.';
    ASSERT_EQ(P::MakeTempPath(big.data(), 4096, &handle), big.data());
    EXPECT_GE(handle, 0);
    OsClose(handle);
    // The directory was given as ".", so canonical settles any form in which it stands in the
    // result.
    EXPECT_EQ(fs::canonical(fs::path(big.c_str()).parent_path()), root);
}

TEST_F(HostPaths, IsUsableNameTellsWhatAFileCanBeUsedFor)
{
    Plant("writable", "w");
    fs::create_directory(Path("sub"));
    std::u16string program;
    ASSERT_TRUE(OsProgramPath(program)); // a running program cannot be opened for writing
    struct CASE
    {
        const char *label;
        std::u16string name;
        int forReading, forWriting;
    };
    // A free name is no use for reading but can be created for writing. The running program is the
    // reverse, and is refused for writing even to the superuser, unlike a file that merely has
    // read-only permissions.
    const CASE cases[] = {
        {"a free name", Path16("free"), 0, 1},
        {"a writable file", Path16("writable"), 1, 1},
        {"a program that is running", program, 1, 0},
        {"a directory", Path16("sub"), 0, 0},
        {"in a missing directory", Path16("missing/x"), 0, 0},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(P::IsUsableName(c.name.c_str(), 0), c.forReading) << c.label;
        EXPECT_EQ(P::IsUsableName(c.name.c_str(), 1), c.forWriting) << c.label;
    }
    EXPECT_FALSE(fs::exists(Path("free"))) << "the trial file is deleted again";
}

TEST_F(HostPaths, IsUsableNameOfAReadOnlyFile)
{
    Plant("read-only", "r");
    // These permissions do not stop the superuser, so the checks run through a helper that gives
    // up that privilege when the test has it.
    fs::permissions(Path("read-only"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // 0: readable and not writable, as seen by a user who may not write it.
    const int outcome = AsUnprivilegedUser(root,
                                           [](const fs::path &at) -> int
                                           {
                                               const std::u16string name = (at / "read-only").u16string();
                                               // The body may run in a child process, where a
                                               // failed expectation would not reach this test. Its
                                               // exit code tells instead which check failed: 1 for
                                               // reading, 2 for writing.
                                               if (P::IsUsableName(name.c_str(), 0) != 1) return 1;
                                               if (P::IsUsableName(name.c_str(), 1) != 0) return 2;
                                               return 0;
                                           });
    if (outcome < 0)
        GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(outcome, 0);
}

} // namespace
