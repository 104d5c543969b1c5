/*
 * Checks the file, directory, environment and temporary-name calls, and the conversion between
 * host bytes and sixteen-bit names, against the real host system. Tests that need files use the
 * SystemCalls fixture: they plant content in a scratch directory, pass sixteen-bit paths to an Os
 * call, and look at the outcome by another route, such as std::filesystem, Content or a direct
 * host call. Failures are read from a -1, null or false result together with errno, which is set
 * to 0 beforehand where its value matters. Some state belongs to the whole process (the write
 * refusal, the umask, the current directory, environment variables), so the order of setting and
 * resetting it counts. Blocking opens and files held by another process are tried in separate
 * processes.
 */
#include "foundation/storage/system_calls.hpp"

#include "bytes_written.hpp"
#include "foundation/errors.hpp"
#include "other_process.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// [SECTION] Host names

struct NAME_CASE
{
    const char *label;
    // The name as the host holds it: plain bytes, which need not be valid UTF-8.
    std::string host;
    // The same name in sixteen-bit units; a character beyond U+FFFF takes two of them, so U+1F600
    // is D83D DE00 here.
    std::u16string text;
};

TEST(HostNames, ConvertBetweenUtf8AndSixteenBitTextBothWays)
{
    const NAME_CASE cases[] = {
        {"ascii", "dir/file.dat", u"dir/file.dat"},
        {"latin", "M\xC3\xBCller.dat", u"M\u00FCller.dat"},
        {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"beyond the 16-bit plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"ascii after the first other", "/d/\xF0\x9F\x98\x80x\xC3\xBC.dat", u"/d/\U0001F600x\u00FC.dat"},
        {"empty", "", u""},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(WidenPath(c.host), c.text) << c.label;
        // Each direction is compared with the table and not with the other direction, so an error
        // that cancels itself out in a round trip still shows.
        EXPECT_EQ(NarrowPath(c.text), c.host) << c.label;
    }
}

TEST(HostNames, BytesThatAreNotUtf8SurviveTheRoundTrip)
{
    // A byte that is not part of valid UTF-8 becomes the unit DC00 plus the byte: FC gives DCFC.
    // The rows are sequences that a lax decoder would accept: C0 AF would give a slash, ED A0 80
    // the surrogate D800, and F4 90 80 80 the number 110000, past the last code point. Their bytes
    // are escaped one by one.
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
        // A file whose name is not UTF-8 can only be opened again if narrowing gives back the
        // exact bytes, so the escapes must be reversible.
        EXPECT_EQ(NarrowPath(WidenPath(c.host)), c.host) << c.label;
    }
}

TEST(HostNames, LoneSurrogatesOfTheLibraryBecomeTheReplacementCharacter)
{
    // The literals are split before the b because it is a hexadecimal digit and would otherwise be
    // read as part of the escape in front of it.
    EXPECT_EQ(NarrowPath(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(NarrowPath(u"\xDC20"), "\xEF\xBF\xBD"); // not an escaped byte: those are DC80-DCFF
}

TEST(HostNames, CopiesAllocateOrRespectTheCapacity)
{
    // The copy comes from new[] and belongs to the caller, who frees it with delete[]; a null text
    // gives null and not an empty string.
    char *narrow = NarrowCopy(u"\u00FC");
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(narrow, "\xC3\xBC");
    delete[] narrow;
    EXPECT_EQ(NarrowCopy(nullptr), nullptr);

    // A null destination asks for a new array, and the capacity of 0 does not limit it.
    TRV_ICHAR *wide = WidenInto(nullptr, 0, "abc");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"abc");
    delete[] wide;

    // Filled with x so that the terminating zero can only come from the call. The capacity counts
    // it: abc needs 3 + 1 = 4 units.
    TRV_ICHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(WidenInto(buffer, 4, "abc"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    errno = 0;
    EXPECT_EQ(WidenInto(buffer, 3, "abc"), nullptr) << "no room for the terminator";
    // A refused copy leaves an empty string in the buffer, so a caller that misses the null result
    // does not read old text.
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
    // Four back from the end of six bytes is position 2, so the read that follows starts at c.
    EXPECT_EQ(OsSeek(handle, -4, TRV_SEEK_END), 2);
    // The zeros behind the four bytes read serve as the terminator for the string comparison
    // below.
    char buffer[8] = {};
    EXPECT_EQ(OsRead(handle, buffer, 8), 4) << "only what is left before the end";
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 6);
    // At the end of the file a plain read gives 0, which is no failure; -1 is kept for errors.
    EXPECT_EQ(OsRead(handle, buffer, 1), 0);
    EXPECT_EQ(OsClose(handle), 0);
    EXPECT_EQ(Content("data"), "abcdef");
}

TEST_F(SystemCalls, FailuresGiveTheLibrarysErrorNumbers)
{
    fs::create_directory(Path("sub"));
    Plant("file", "x");
    // The lambdas below capture these strings by reference and take pointers into them, so they
    // are held in variables that outlive the table.
    const std::u16string missing = Path16("missing"), sub = Path16("sub"), file = Path16("file"),
                         inFile = Path16("file/x"), target = Path16("new");
    struct CASE
    {
        const char *label;
        // Wide enough for the results of seeks and writes; an int result of -1 stays -1 when it is
        // widened.
        std::function<std::int64_t()> call;
        int error;
    };
    // Several numbers differ from what the host reports by itself. Linux opens a directory for
    // reading without complaint, yet the call must fail with TRV_EACCES; a file used as a
    // directory is ENOTDIR there and must arrive as TRV_ENOENT.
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
             // Closing may change errno, so the seek's error is kept and put back for the loop
             // that checks it.
             const int error = errno;
             OsClose(handle);
             errno = error;
             return result;
         },
         TRV_EINVAL},
    };
    for (const auto &c : cases)
    {
        // Without the reset, an error left by the row before could pass for this row's.
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.label;
        EXPECT_EQ(errno, c.error) << c.label;
    }
}

TEST_F(SystemCalls, PositionedTransfersLeaveThePositionAlone)
{
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR | TRV_O_CREAT | TRV_O_BINARY,
                              TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(OsWriteAt(handle, "abcdef", 6, 0), 6);
    // The file now holds abcdef at 0 to 5, zeros at 6 and 7, and XY at 8 and 9, which makes the
    // length 10 checked below.
    EXPECT_EQ(OsWriteAt(handle, "XY", 2, 8), 2) << "past the end: a gap of zero bytes";
    EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 0);
    char buffer[8] = {};
    EXPECT_EQ(OsReadAt(handle, buffer, 3, 2), 3);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(OsFileLength(handle), 10);
    errno = 0;
    // From position 6 only 10 - 6 = 4 bytes are left. Unlike OsRead, a positioned read that comes
    // up short also sets errno, so callers must look at both the count and the error.
    EXPECT_EQ(OsReadAt(handle, buffer, 8, 6), 4) << "only what is left before the end";
    EXPECT_EQ(errno, TRV_EINVAL);
    // The length is given on both sides because the text starts with zero bytes, at which a C
    // string would end.
    EXPECT_EQ(std::string(buffer, 4), std::string("\0\0XY", 4));

    EXPECT_EQ(OsTruncate(handle, 4), 0);
    EXPECT_EQ(OsFileLength(handle), 4);
    // Reserving 200000 bytes from position 4 lengthens the file to 200004; the length changes at
    // once, not at a later write.
    EXPECT_EQ(OsReserve(handle, 4, 200000), 0);
    EXPECT_EQ(OsFileLength(handle), 200004);
    // Filled with x so that the zeros compared below must have come from the file.
    std::string tail(200000, 'x');
    EXPECT_EQ(OsReadAt(handle, tail.data(), 200000, 4), 200000);
    EXPECT_EQ(tail, std::string(200000, '\0'));
    EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 0);
    EXPECT_EQ(OsClose(handle), 0);
    EXPECT_EQ(Content("data").substr(0, 4), "abcd");

    errno = 0;
    EXPECT_EQ(OsWriteAt(-1, "x", 1, 0), -1);
    EXPECT_EQ(errno, TRV_EBADF);
    EXPECT_EQ(OsFileLength(-1), -1);
    EXPECT_EQ(OsReadAt(handle, buffer, 1, -1), -1) << "no position before the start";
}

// Room taken past a file's end reads as zero bytes that are not written: a new file would
// take every byte twice. Bytes the file holds are made zero.
TEST_F(SystemCalls, ARoomTakenPastTheEndWritesNothingAndReadsAsZero)
{
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR | TRV_O_CREAT | TRV_O_BINARY,
                              TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(OsWriteAt(handle, "abcdef", 6, 0), 6);
    constexpr std::int64_t ROOM = 1 << 20;
    std::uint64_t before = 0, after = 0;
    // The count of written bytes comes from the host; where it gives none, the test cannot decide
    // anything and is skipped.
    if (!BytesWritten(before)) GTEST_SKIP() << "the host does not tell what a process wrote";
    ASSERT_EQ(OsReserve(handle, 6, ROOM), 0);
    ASSERT_TRUE(BytesWritten(after));
    // Nothing of the room, whatever else the process writes (a sanitizer's probes).
    EXPECT_LT(after - before, 4096u) << "bytes written for the room";
    // The room counts as part of the file even though its bytes were not written: 6 + 1048576.
    EXPECT_EQ(OsFileLength(handle), 6 + ROOM);
    std::string bytes(6 + ROOM, 'x');
    ASSERT_EQ(OsReadAt(handle, bytes.data(), 6 + ROOM, 0), 6 + ROOM);
    EXPECT_EQ(bytes.substr(0, 6), "abcdef");
    EXPECT_EQ(bytes.find_first_not_of('\0', 6), std::string::npos);

    // The range covers positions 2 to 9. Bytes 2 to 5 held cdef and must turn to zero, while a and
    // b in front of it stay; the end at 10 lies inside the file, so the length does not change.
    ASSERT_EQ(OsReserve(handle, 2, 8), 0) << "over bytes of the file and past its end";
    ASSERT_EQ(OsReadAt(handle, bytes.data(), 6, 0), 6);
    EXPECT_EQ(bytes.substr(0, 6), std::string("ab\0\0\0\0", 6));
    EXPECT_EQ(OsFileLength(handle), 6 + ROOM) << "nothing past the room";
    EXPECT_EQ(OsClose(handle), 0);
}

// Runs an open in a child process that is ended after a few seconds, so that an open that
// waits fails the test instead of holding it: the open's result and errno.
std::pair<int, int> OpenInAChild(const std::u16string &path, int openFlags)
{
    // Carries the child's answer to the parent: two ints, the result and errno.
    int pipe[2];
    // The first number tells the outcomes apart: 0 opened, -1 the open failed, -2 no pipe could be
    // made, -3 no answer came.
    if (::pipe(pipe) != 0) return {-2, 0};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(5);
        // If this waits, the alarm's signal ends the child by its default action, before anything
        // is written to the pipe.
        const int handle = OsOpen(path.c_str(), openFlags, 0);
        // A descriptor number means nothing in the parent, so success is sent as 0. The errno is
        // taken right after the open, before another call can change it.
        const int result[2] = {handle < 0 ? -1 : 0, errno};
        // The child leaves through _exit, so it does not run the exit handlers or flush the
        // buffered output it inherited from the test program.
        if (::write(pipe[1], result, sizeof result) != sizeof result) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // The parent has closed its own write end above. If it kept that open, the read below would
    // never see the end of the pipe after a child that died silently, and the test would hang.
    int result[2] = {-3, 0};
    const bool answered = ::read(pipe[0], result, sizeof result) == sizeof result;
    ::close(pipe[0]);
    // Waiting for the child collects it, so no finished process is left behind for each case.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!answered) return {-3, 0}; // the open waited until the alarm ended the child
    return {result[0], result[1]};
}

TEST_F(SystemCalls, OnlyRegularFilesOpenAndNoOpenWaits)
{
    // A FIFO is the plainest file whose open can wait: by default the host holds a reader until a
    // writer comes, and a writer until a reader comes.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct
    {
        const char *label;
        std::u16string path;
        int openFlags;
    } cases[] = {
        {"a FIFO without a writer, to read", Path16("fifo"), TRV_O_RDONLY},
        {"a FIFO without a reader, to write", Path16("fifo"), TRV_O_WRONLY},
        {"a FIFO, to read and write", Path16("fifo"), TRV_O_RDWR | TRV_O_BINARY},
        {"a device", u"/dev/null", TRV_O_RDONLY},
    };
    for (const auto &c : cases)
    {
        const auto [result, error] = OpenInAChild(c.path, c.openFlags);
        EXPECT_EQ(result, -1) << c.label << (result == -3 ? ": the open waited" : "");
        EXPECT_EQ(error, TRV_EACCES) << c.label;
    }
    Plant("plain", "x");
    // Shows that the helper can report success too; otherwise the refusals above might come from
    // the child process itself.
    EXPECT_EQ(OpenInAChild(Path16("plain"), TRV_O_RDWR).first, 0) << "a regular file opens";
}

// A file system that is full: nothing written may lengthen a file.
int FullDisk(int handle, std::int64_t position, std::int64_t count)
{
    struct stat status;
    // With a length of 4, two bytes at 1 end at 3 and pass, while two bytes at 3 end at 5 and are
    // refused. A handle whose status cannot be read is not refused here, so its own error can come
    // through.
    return ::fstat(handle, &status) == 0 && position + count > status.st_size ? ENOSPC : 0;
}

// Refuses whatever it is asked about, with the host's number for a used-up quota.
int OverQuota(int, std::int64_t, std::int64_t)
{
    return EDQUOT;
}

TEST_F(SystemCalls, AFullDiskIsErrorTwentyEight)
{
    // Opened directly on the host, since OsOpen takes regular files only. Where the device cannot
    // be opened, this part is left out and the refusals below still run.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0)
    {
        errno = 0;
        EXPECT_EQ(OsWrite(full, "x", 1), -1) << "the host's own full device";
        EXPECT_EQ(errno, TRV_ENOSPC);
        ::close(full);
    }
    Plant("data", "abcd");
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    // The refusal is set without naming a handle, so it must be taken back with nullptr before
    // other tests write.
    OsSetWriteRefusal(FullDisk);
    EXPECT_EQ(OsWriteAt(handle, "xy", 2, 1), 2) << "bytes in place need no room";
    errno = 0;
    // Position 3 plus 2 bytes ends at 5, one past the length of 4. The byte that would have fitted
    // is not written either, as the final content shows.
    EXPECT_EQ(OsWriteAt(handle, "xy", 2, 3), -1);
    EXPECT_EQ(errno, TRV_ENOSPC);
    errno = 0;
    // Reserving has to ask for room as well, although it writes no data of the caller.
    EXPECT_EQ(OsReserve(handle, 4, 4096), -1);
    EXPECT_EQ(errno, TRV_ENOSPC);
    OsSetWriteRefusal(OverQuota);
    errno = 0;
    EXPECT_EQ(OsWrite(handle, "z", 1), -1);
    EXPECT_EQ(errno, TRV_ENOSPC) << "a quota that is used up is a full disk too";
    OsSetWriteRefusal(nullptr);
    EXPECT_EQ(OsClose(handle), 0);
    // Only the first write, xy at position 1, took effect: abcd became axyd.
    EXPECT_EQ(Content("data"), "axyd");
}

// Spans of every size (a few bytes pass through the program, more go through the kernel),
// each to the same place, and the file's end and a full disk as failures.
TEST_F(SystemCalls, CopiedRangesLandWhereTheyWere)
{
    std::string bytes(3 * 1024 * 1024 + 77, '\0');
    // The product i * 7 repeats every 256 bytes, so the slowly growing i / 4093 is added; a block
    // copied to a place some multiple of 256 away then still differs.
    for (std::size_t i = 0; i < bytes.size(); i++)
        bytes[i] = static_cast<char>(i * 7 + i / 4093);
    Plant("from", bytes);
    const int from = OsOpen(Path16("from").c_str(), TRV_O_RDONLY, 0);
    const int to = OsOpen(Path16("to").c_str(), TRV_O_RDWR | TRV_O_CREAT, TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // The four spans cover the file once without overlap: the third ends at 1 + 2 MiB, where the
    // fourth begins, and that one ends at size - 5000, where the first begins. Because the tail is
    // copied first, the target starts with a gap that the later copies must fill.
    const std::pair<std::int64_t, std::int64_t> spans[] = {
        {size - 5000, 5000}, {0, 1}, {1, 2 * 1024 * 1024}, {1 + 2 * 1024 * 1024, size - 5001 - 2 * 1024 * 1024}};
    for (const auto &[position, count] : spans)
        EXPECT_EQ(OsCopyRange(from, to, position, count), 0) << position << " " << count;
    EXPECT_EQ(Content("to"), bytes);

    errno = 0;
    // Ten bytes are left and twenty are asked for. A copy that comes up short is a failure, not a
    // smaller count.
    EXPECT_EQ(OsCopyRange(from, to, size - 10, 20), -1) << "the file ends before";
    EXPECT_EQ(errno, TRV_EINVAL);
    OsSetWriteRefusal(FullDisk);
    // The target already has its full length, so the first 1000 bytes are overwritten in place.
    EXPECT_EQ(OsCopyRange(from, to, 0, 1000), 0) << "bytes in place need no room";
    const int empty = OsOpen(Path16("empty").c_str(), TRV_O_RDWR | TRV_O_CREAT, TRV_S_IREAD | TRV_S_IWRITE);
    errno = 0;
    // The same source into a file of length 0 needs room from the first byte on, so the refusal
    // applies.
    EXPECT_EQ(OsCopyRange(from, empty, 0, 100000), -1);
    EXPECT_EQ(errno, TRV_ENOSPC);
    OsSetWriteRefusal(nullptr);
    for (int handle : {from, to, empty})
        OsClose(handle);
}

// Pieces apart from each other in memory land joined from the position on: more pieces
// than one call of the host takes, empty ones among them, and pieces of every size; and
// the disk can be started on them.
// Pieces of bytes written or read at a position, by their sizes.
struct PIECES_CASE
{
    const char *what;
    // A size of 0 is allowed and stands for a piece that adds no bytes but still takes a place in
    // the list.
    std::vector<std::size_t> sizes;
    std::int64_t position;
};
// Used by both the gathering and the scattering test. The furthest row ends at 4096 + 431073 =
// 435169, so the file read in the scattering test must be at least that long.
const PIECES_CASE PIECES_CASES[] = {
    {"one piece", {5}, 0},
    {"empty pieces between", {3, 0, 0, 4, 0}, 2},
    {"more pieces than one call takes", std::vector<std::size_t>(200, 7), 10},
    {"large pieces", {65536, 1, 300000, 65536}, 4096},
};

TEST_F(SystemCalls, GatheredPiecesLandJoined)
{
    for (const PIECES_CASE &one : PIECES_CASES)
    {
        SCOPED_TRACE(one.what);
        Plant("data", "");
        const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR, 0);
        ASSERT_GE(handle, 0);
        std::vector<std::string> held;
        std::vector<TRV_WRITE_PIECE> pieces;
        // Writing to an empty file at a later position leaves zeros in front, so the expected
        // content begins with as many.
        std::string expected(static_cast<std::size_t>(one.position), '\0');
        for (std::size_t size : one.sizes)
        {
            std::string bytes(size, '\0');
            // Each piece starts one letter later than the one before, so swapped pieces show. For
            // the sizes 3, 0, 0, 4, 0 the pieces read abc and defg, and at position 2 the file is
            // two zeros followed by abcdefg.
            for (std::size_t i = 0; i < size; i++)
                bytes[i] = static_cast<char>('a' + (held.size() + i) % 26);
            expected += bytes;
            held.push_back(std::move(bytes));
        }
        // The pointers are taken in a second loop, once held has stopped growing. A growing vector
        // moves its strings, and the characters of a short string move with it, which would leave
        // earlier pointers dangling.
        for (const std::string &bytes : held)
            pieces.push_back({bytes.data(), bytes.size()});
        // The result counts the bytes of the pieces and not the gap: 9 - 2 = 7 in the second row.
        EXPECT_EQ(OsWriteGatheredAt(handle, pieces.data(), static_cast<int>(pieces.size()), one.position),
                  static_cast<std::int64_t>(expected.size()) - one.position);
        EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 0) << "the handle's position is not used";
        EXPECT_EQ(OsClose(handle), 0);
        EXPECT_EQ(Content("data"), expected);
    }

    Plant("data", "abcd");
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    const TRV_WRITE_PIECE pieces[] = {{"x", 1}, {"yz", 2}};
    OsSetWriteRefusal(FullDisk);
    // One byte and two bytes from position 1 end at 4, exactly the file's length, and turn abcd
    // into axyz.
    EXPECT_EQ(OsWriteGatheredAt(handle, pieces, 2, 1), 3) << "bytes in place need no room";
    errno = 0;
    // The three bytes would end at 5. The first piece alone would fit at position 2, so the
    // refusal must be decided for the whole write before any piece goes out; otherwise the file
    // would read axxz.
    EXPECT_EQ(OsWriteGatheredAt(handle, pieces, 2, 2), -1);
    EXPECT_EQ(errno, TRV_ENOSPC);
    OsSetWriteRefusal(nullptr);
    EXPECT_EQ(OsStartFlush(handle, 0, 4), 0);
    EXPECT_EQ(OsClose(handle), 0);
    EXPECT_EQ(Content("data"), "axyz") << "nothing of the refused write";
    errno = 0;
    EXPECT_EQ(OsStartFlush(-1, 0, 4), -1);
    EXPECT_EQ(errno, TRV_EBADF);
    errno = 0;
    EXPECT_EQ(OsWriteGatheredAt(-1, pieces, 2, 0), -1);
    EXPECT_EQ(errno, TRV_EBADF);
}

// A read into pieces apart gives what one read gives, however the pieces are cut; one
// that reaches past the end fills what the file holds and says so.
TEST_F(SystemCalls, ScatteredPiecesTakeTheBytesInTurn)
{
    // Longer than the furthest row of the shared table reaches, so no read in the loop meets the
    // end of the file.
    std::string content(440000, '\0');
    for (std::size_t i = 0; i < content.size(); i++)
        content[i] = static_cast<char>('a' + i % 26);
    Plant("data", content);
    const int handle = OsOpen(Path16("data").c_str(), TRV_O_RDONLY, 0);
    ASSERT_GE(handle, 0);
    for (const PIECES_CASE &one : PIECES_CASES)
    {
        SCOPED_TRACE(one.what);
        std::vector<std::string> held;
        std::vector<TRV_READ_PIECE> pieces;
        // The dash does not occur in the content, so a place that was not filled stays visible.
        for (std::size_t size : one.sizes)
            held.emplace_back(size, '-');
        for (std::string &bytes : held)
            pieces.push_back({bytes.data(), bytes.size()});
        std::size_t total = 0;
        for (std::size_t size : one.sizes)
            total += size;
        EXPECT_EQ(OsReadScatteredAt(handle, pieces.data(), static_cast<int>(pieces.size()), one.position),
                  static_cast<std::int64_t>(total));
        std::string joined;
        for (const std::string &bytes : held)
            joined += bytes;
        EXPECT_EQ(joined, content.substr(static_cast<std::size_t>(one.position), total));
    }
    std::string last(10, '-'), beyond(10, '-');
    const TRV_READ_PIECE pieces[] = {{last.data(), last.size()}, {beyond.data(), beyond.size()}};
    errno = 0;
    // Twelve of the twenty bytes asked for are left: the first piece takes 10, the second takes 2,
    // and its other 8 characters keep their dashes. The result is the count read, with errno
    // telling that the end was met.
    EXPECT_EQ(OsReadScatteredAt(handle, pieces, 2, static_cast<std::int64_t>(content.size()) - 12), 12);
    EXPECT_EQ(errno, TRV_EINVAL) << "the end of the file";
    EXPECT_EQ(last, content.substr(content.size() - 12, 10));
    EXPECT_EQ(beyond, content.substr(content.size() - 2) + "--------");
    EXPECT_EQ(OsSeek(handle, 0, TRV_SEEK_CUR), 0) << "the handle's position is not used";
    EXPECT_EQ(OsClose(handle), 0);
    errno = 0;
    EXPECT_EQ(OsReadScatteredAt(-1, pieces, 2, 0), -1);
    EXPECT_EQ(errno, TRV_EBADF);
}

// The open tells the version it found, as a query of the handle would; the handle then
// waits as usual, however it was opened.
TEST_F(SystemCalls, AnOpenTellsTheVersionItFound)
{
    Plant("data", "twelve bytes");
    const int modes[] = {TRV_O_RDONLY, TRV_O_RDWR, TRV_O_RDWR | TRV_O_APPEND};
    for (int mode : modes)
    {
        SCOPED_TRACE(mode);
        // Starts with values no real file gives, so an open that fills in nothing cannot match the
        // later query.
        TRV_FILE_VERSION opened{-1, -1}, asked;
        const int handle = OsOpen(Path16("data").c_str(), mode, 0, &opened);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(OsFileVersion(handle, asked), 0);
        EXPECT_EQ(opened, asked);
        EXPECT_EQ(opened.length, 12);
        // An open can avoid waiting on a FIFO by using O_NONBLOCK. That flag must not stay on the
        // handle, and clearing it must not drop O_APPEND, which is kept among the same flags.
        const int flags = ::fcntl(handle, F_GETFL);
        EXPECT_EQ(flags & O_NONBLOCK, 0);
        EXPECT_EQ((flags & O_APPEND) != 0, (mode & TRV_O_APPEND) != 0);
        EXPECT_EQ(OsClose(handle), 0);
    }
}

TEST_F(SystemCalls, AnExclusiveCreateNeverOpensWhatIsThere)
{
    Plant("existing", "keep");
    // The target does not exist, so a create that followed this link would make a new file at a
    // place the caller did not name.
    fs::create_symlink(Path("victim"), Path("dangling"));
    fs::create_symlink(Path("existing"), Path("link"));
    for (const char *name : {"existing", "dangling", "link"})
    {
        errno = 0;
        // Truncation is asked for on purpose: if the open went through by mistake, the content
        // checked below would be gone.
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
    // The umask takes bits away from new files and belongs to the process, so it is fixed for the
    // expected values and put back at the end.
    const mode_t mask = ::umask(022);
    struct CASE
    {
        const char *name;
        int permission;
        fs::perms expected;
    };
    using P = fs::perms;
    // With the mask 022 the first two rows end as 0444 and 0644. The private permission leaves
    // group and others with nothing, which the mask alone would not do.
    const CASE cases[] = {
        {"readable", TRV_S_IREAD, P::owner_read | P::group_read | P::others_read},
        {"writable", TRV_S_IREAD | TRV_S_IWRITE,
         P::owner_read | P::owner_write | P::group_read | P::others_read},
        {"private", TRV_S_PRIVATE, P::owner_read | P::owner_write},
    };
    for (const auto &c : cases)
    {
        // The handle can be open for writing although the new file is read-only: the permission
        // bits apply to later opens, not to the one that creates the file.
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
    // The target exists already, and the rename takes its place without a delete beforehand.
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
    // A null status asks only whether the name exists.
    EXPECT_EQ(OsFindFirst(Path16("file").c_str(), nullptr), 0);
    EXPECT_EQ(OsFindFirst(Path16("missing").c_str(), &status), -1);

    EXPECT_TRUE(OsIsFile(Path16("file").c_str()));
    EXPECT_FALSE(OsIsFile(Path16("sub").c_str())) << "a directory";
    EXPECT_FALSE(OsIsFile(Path16("missing").c_str()));
    fs::create_symlink(Path("file"), Path("link"));
    EXPECT_TRUE(OsIsFile(Path16("link").c_str())) << "a link is followed";
}

TEST_F(SystemCalls, NamesOutsideAsciiReachTheHostAsUtf8)
{
    const std::u16string name = Path16("") + u"\u65E5\u672C-M\u00FCller.dat";
    const int handle = OsOpen(name.c_str(), TRV_O_WRONLY | TRV_O_CREAT, TRV_S_IREAD | TRV_S_IWRITE);
    ASSERT_GE(handle, 0);
    OsClose(handle);
    // Looked up by its raw bytes and not through Path16, so a mistake shared by the conversions
    // cannot hide itself.
    EXPECT_TRUE(fs::exists(root / "\xE6\x97\xA5\xE6\x9C\xAC-M\xC3\xBCller.dat"));

    // A name in another encoding is reached through its escaped bytes.
    Plant("M\xFCller", "latin-1");
    // The byte FC is not valid UTF-8 here and is written as the unit DCFC; the call must turn it
    // back into that byte to find the file.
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
    // Thirty levels of 48 letters and a separator add 30 * 49 = 1470 characters. Each name stays
    // short enough for the host, so only the length of the whole path is put to the test.
    for (int i = 0; i < 30; ++i)
        deep /= std::string(48, char('a' + i % 26));
    fs::create_directories(deep);
    ASSERT_EQ(OsChangeDirectory(deep.u16string().c_str()), 0);
    ASSERT_TRUE(OsCurrentDirectory(current));
    EXPECT_EQ(current, deep.u16string());

    // The size counts the terminator, so this is the smallest buffer that fits; one unit less must
    // fail and leave an empty string.
    const int size = static_cast<int>(current.size()) + 1;
    std::u16string buffer(static_cast<std::size_t>(size), u'x');
    EXPECT_EQ(OsCurrentDirectory(buffer.data(), size), buffer.data());
    EXPECT_EQ(std::u16string(buffer.c_str()), current);
    errno = 0;
    EXPECT_EQ(OsCurrentDirectory(buffer.data(), size - 1), nullptr);
    EXPECT_EQ(errno, TRV_ERANGE);
    EXPECT_EQ(buffer[0], 0);

    // Without a buffer the call allocates one, which the caller frees with delete[].
    TRV_ICHAR *allocated = OsCurrentDirectory(nullptr, size + 10);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::u16string(allocated), current);
    delete[] allocated;
}

TEST_F(SystemCalls, CurrentDirectoryThatWasRemovedIsReportedAsMissing)
{
    fs::create_directory(Path("gone"));
    ASSERT_EQ(OsChangeDirectory(Path16("gone").c_str()), 0);
    // Linux lets a directory be removed while a process is in it; the process then has a current
    // directory without a path.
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
    // On Linux this link leads to the running program's file, which gives a reference that does
    // not depend on how the test was started.
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").u16string());
}

// [SECTION] Environment

TEST(Environment, ValuesAreWidenedWholeAndMissingOnesAreNull)
{
    // Long enough to show a value cut off by a fixed buffer. The character put before it takes two
    // bytes but one unit, so 5002 bytes become 5001 units.
    const std::string longValue(5000, 'v');
    ::setenv("TORV_TEST_VARIABLE", ("\xC3\xBC" + longValue).c_str(), 1);
    const TRV_ICHAR *value = OsGetEnvironment(u"TORV_TEST_VARIABLE");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value), u"\u00FC" + std::u16string(longValue.begin(), longValue.end()));

    ::setenv("TORV_TEST_VARIABLE", "", 1);
    // Asked again after the change, since the earlier pointer stands for the earlier value.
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
    // Three letters, sixteen digits and the four characters of the ending make 23, and the
    // terminator makes 24.
    ASSERT_EQ(first.size() + 1, static_cast<std::size_t>(TRV_TEMP_NAME_SIZE));
    EXPECT_EQ(first.substr(0, 3), u"trv");
    EXPECT_EQ(first.substr(19), u".tmp");
    for (char16_t c : first.substr(3, 16))
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));

    TRV_ICHAR buffer[TRV_TEMP_NAME_SIZE];
    EXPECT_EQ(OsTempName(buffer, TRV_TEMP_NAME_SIZE), buffer);
    // One unit short gives null and not a shortened name, which could clash with another.
    EXPECT_EQ(OsTempName(buffer, TRV_TEMP_NAME_SIZE - 1), nullptr);
    ASSERT_NE(OsTempName(nullptr, 0), nullptr);
}

// Every digit of the names is random: no part of them (a process id, a count) can be
// foretold by another program that would take the name first.
TEST(TempName, EveryDigitVaries)
{
    // One set for each of the sixteen digits, collecting the characters seen at that place over 64
    // names.
    std::vector<std::set<char16_t>> seen(16);
    for (int i = 0; i < 64; i++)
    {
        const std::u16string name = OsTempName();
        for (std::size_t digit = 0; digit < 16; digit++)
            seen[digit].insert(name[3 + digit]);
    }
    for (std::size_t digit = 0; digit < 16; digit++)
        EXPECT_GT(seen[digit].size(), 4u) << "digit " << digit;
}

// Temporary files of processes that are gone: removed. Those held by a running process,
// another or this one, and whatever is not such a file of this user: kept.
TEST_F(SystemCalls, AbandonedTemporariesGoAndHeldOnesStay)
{
    // Has the form of a temporary name, but no process holds it, so it is the one file the first
    // removal may take.
    const std::string abandoned = "trv0123456789abcdef.tmp";
    Plant(abandoned, "left behind");
    Plant("trvnothexadecimal.tmp", "another name");
    Plant("keep.dat", "kept");
    // This directory and the link below have fitting names but are not regular files; the link's
    // target must not be touched either.
    fs::create_directory(Path("trv00000000000000aa.tmp"));
    fs::create_symlink(Path("keep.dat"), Path("trv00000000000000bb.tmp"));
    const std::u16string directory = root.u16string();
    std::u16string mine;
    // The open handle is what marks the file as in use, so it stays open until the first removal
    // has been checked.
    const int held = OsCreateTemporary(directory, mine);
    ASSERT_GE(held, 0);
    OTHER_PROCESS running(
        [&]
        {
            std::u16string made, linked;
            // The handles are not closed here: they keep both files held for as long as the other
            // process lives. An empty answer tells the test that one of the files could not be
            // made.
            if (OsCreateTemporary(directory, made) < 0 ||
                OsLinkTemporary(Path16("keep.dat").c_str(), directory, linked) < 0)
                return std::string();
            return NarrowPath(made) + "\n" + NarrowPath(linked);
        });
    ASSERT_TRUE(running.Started());
    const std::string told = running.Answer();
    ASSERT_NE(told.find('\n'), std::string::npos) << "the other process made its files";
    const fs::path made = told.substr(0, told.find('\n')), linked = told.substr(told.find('\n') + 1);
    // Only root may give a file to another user, so this case is left out for other accounts.
    if (::geteuid() == 0)
    {
        Plant("trv00000000000000cc.tmp", "another user's");
        ASSERT_EQ(::chown(Path("trv00000000000000cc.tmp").c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(OsRemoveAbandonedTemporaries(directory), 1);
    EXPECT_FALSE(fs::exists(Path(abandoned)));
    // The status is asked of the name itself, without following links, so the planted link counts
    // by its own presence.
    for (const fs::path &kept : {fs::path(mine), made, linked, Path("trvnothexadecimal.tmp"), Path("keep.dat"),
                                 Path("trv00000000000000aa.tmp"), Path("trv00000000000000bb.tmp")})
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    if (::geteuid() == 0)
    {
        EXPECT_TRUE(fs::exists(Path("trv00000000000000cc.tmp")));
    }

    // The end of the process releases its two files, and closing the handle releases this one's,
    // which gives the three removed next.
    running.Kill();
    OsClose(held);
    EXPECT_EQ(OsRemoveAbandonedTemporaries(directory), 3) << "the process gone, and this one's let go";
    for (const fs::path &gone : {fs::path(mine), made, linked})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_EQ(Content("keep.dat"), "kept") << "a second name goes, the file stays";
}

TEST_F(SystemCalls, ALinkedTemporaryIsASecondNameOfTheSameFile)
{
    Plant("file", "content");
    std::u16string link;
    const int handle = OsLinkTemporary(Path16("file").c_str(), root.u16string(), link);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(fs::path(link).parent_path(), root);
    // Compares the identity of the files and not their content, so a copy would fail here.
    EXPECT_TRUE(fs::equivalent(fs::path(link), Path("file")));
    // Nothing else in the directory has a temporary name, so 0 means that the linked name was
    // recognised as held.
    EXPECT_EQ(OsRemoveAbandonedTemporaries(root.u16string()), 0) << "held while the handle is open";
    OsClose(handle);
    std::u16string none;
    errno = 0;
    EXPECT_EQ(OsLinkTemporary(Path16("missing").c_str(), root.u16string(), none), -1);
    EXPECT_EQ(errno, TRV_ENOENT);
}

} // namespace
