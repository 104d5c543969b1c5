/*
 * Calls the emulated DOS through interrupt 21h and checks the registers, the carry flag and the
 * effect on the host's files. Most calls go through Dos, which passes an ordinary pointer; those
 * through DosRealIntr use segments in emulated memory, as a real-mode program does. File tests run
 * in a temporary directory made the process's current one, because the names they give to DOS are
 * relative. Searches write to the transfer area set by function 1Ah, which has to be set before
 * find first and stay valid through find next.
 */
#include "platform/dos/dos.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using platform::Pc;
using platform::REGISTERS;

// Loads the registers, raises the interrupt and returns what it left in them. The pointer carries
// a name or buffer that DOS would take in DS:DX, which leaves dx free for numbers. After a failure
// Carry() is set and ax has the error code.
REGISTERS Dos(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0,
              void *pointer = nullptr)
{
    REGISTERS r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.pointer = pointer;
    platform::Interrupt(0x21, r);
    return r;
}

// [SECTION] Code page, lead bytes, versions

TEST(Dos, CodePageIs437UnlessASettingNamesAnother)
{
    {
        // This machine has its own block, so it is gone before the loop below builds others.
        HEADLESS_MACHINE machine;
        const REGISTERS r = Dos(0x6601);
        EXPECT_FALSE(r.Carry());
        EXPECT_EQ(r.bx, 437);
        EXPECT_TRUE(platform::SetDosCodePage(850));
        EXPECT_EQ(Dos(0x6601).bx, 850);
        EXPECT_FALSE(platform::SetDosCodePage(12345)); // not a code page the host knows
        EXPECT_EQ(Dos(0x6601).bx, 850);
    }
    struct CASE
    {
        const char *setting;
        std::uint16_t codePage;
    };
    // The fourth setting ends in the letter O, not a zero: a setting that is not wholly a number
    // is dropped, not read as 85.
    static const CASE cases[] = {{"932", 932}, {"850", 850}, {"12345", 437}, {"85O", 437}, {"", 437}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.setting);
        HEADLESS_MACHINE machine;
        machine.host.SetSetting("TORV_CODEPAGE", c.setting);
        platform::ResetDos(); // DOS reads the setting when it starts
        EXPECT_EQ(Dos(0x6601).bx, c.codePage);
    }
}

TEST(Dos, TheTestsEnvironmentDoesNotReachTheHeadlessMachine)
{
    const char *saved = std::getenv("TORV_CODEPAGE");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = saved ? saved : "";
    setenv("TORV_CODEPAGE", "850", 1);
    {
        // The block ends the machine, so that the check after it runs without a host.
        HEADLESS_MACHINE machine;
        EXPECT_EQ(Dos(0x6601).bx, 437);
    }
    // Without a host the machine reads the program's environment, as a real host does.
    EXPECT_STREQ(platform::Pc().HostSetting("TORV_CODEPAGE"), "850");
    // The old pointer is only tested for null here, to tell an unset variable from one with a
    // value.
    if (saved)
        setenv("TORV_CODEPAGE", kept.c_str(), 1);
    else
        unsetenv("TORV_CODEPAGE");
}

TEST(Dos, TheLeadByteTableIsEmptyUnlessTheCodePageIsDoubleByte)
{
    HEADLESS_MACHINE machine;
    REGISTERS r;
    r.ax = 0x6300;
    // The answer is an address in DS:SI, so the call goes by the real-mode route.
    platform::DosRealIntr(0x21, r);
    ASSERT_FALSE(r.Carry());
    const std::uint8_t *table = Pc().Address(r.ds, r.si, 8);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], 0);

    // The table is read again through the old pointer, so a new code page must rewrite it in
    // place. It is made of pairs, first and last lead byte: 81h to 9Fh and E0h to FCh for page
    // 932, then zeros.
    ASSERT_TRUE(platform::SetDosCodePage(932));
    EXPECT_EQ(table[0], 0x81);
    EXPECT_EQ(table[1], 0x9F);
    EXPECT_EQ(table[2], 0xE0);
    EXPECT_EQ(table[3], 0xFC);
    EXPECT_EQ(table[5], 0);
}

TEST(Dos, NeitherOs2NorWindows)
{
    HEADLESS_MACHINE machine;
    const REGISTERS version = Dos(0x3000);
    EXPECT_EQ(version.AL(), 6);
    EXPECT_EQ(version.bx, 0xFF00);
    const REGISTERS trueVersion = Dos(0x3306);
    // A DOS session under OS/2 2.x reports 20 as its major version, so a lower number tells a
    // program it is not there.
    EXPECT_LT(trueVersion.BL(), 20);
    // AX 1600h asks whether Windows runs in enhanced mode; AL 0 means no.
    EXPECT_EQ(Call(0x2F, 0x1600).AL(), 0);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Dos, OneFixedLocalDrive)
{
    HEADLESS_MACHINE machine;
    EXPECT_EQ(Dos(0x1900).AL(), platform::DOS_HOST_DRIVE);
    struct CASE
    {
        std::uint8_t drive; // 0 the default, 1 A: ...
        bool exists;
    };
    // Functions 4408h and 4409h count drives from 1, so 3 is C:, the only drive. Functions 19h and
    // 0Eh count from 0, where A: is 0 and C: is 2.
    static const CASE cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}, {26, false}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.drive);
        const REGISTERS removable = Dos(0x4408, c.drive);
        EXPECT_EQ(removable.Carry(), !c.exists);
        const REGISTERS remote = Dos(0x4409, c.drive);
        EXPECT_EQ(remote.Carry(), !c.exists);
        if (c.exists)
        {
            EXPECT_EQ(removable.ax, 1);       // fixed
            // Bit 12 of DX marks a remote drive.
            EXPECT_EQ(remote.dx & 0x1000, 0); // local
        }
        else
            EXPECT_EQ(removable.ax, 0x0F);
    }
    Dos(0x0E00, 0, 0, 0x0000); // selecting A: leaves C:
    EXPECT_EQ(Dos(0x1900).AL(), platform::DOS_HOST_DRIVE);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Dos, CharactersGoToStandardOutput)
{
    HEADLESS_MACHINE machine;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Text still buffered in stdout would otherwise be flushed into the pipe and mix with the
    // message.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    const char message[] = "Sorry\n";
    for (const char *c = message; *c; ++c)
        EXPECT_EQ(Dos(0x0200, 0, 0, static_cast<std::uint8_t>(*c)).AL(), static_cast<std::uint8_t>(*c));
    // Standard output is put back before the result is checked, so failure reports reach the
    // terminal and not the pipe.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(ends[1]);
    char written[16] = {};
    // The six characters already wait in the pipe, so one read fetches them; the zero-filled array
    // ends the string.
    EXPECT_EQ(read(ends[0], written, sizeof written), static_cast<ssize_t>(sizeof message - 1));
    close(ends[0]);
    EXPECT_STREQ(written, message);
    EXPECT_TRUE(Pc().Unexpected().empty());
}

TEST(Dos, UnknownFunctionsAreCounted)
{
    HEADLESS_MACHINE machine;
    EXPECT_TRUE(Dos(0x5700).Carry());
    EXPECT_TRUE(Call(0x2F, 0x4300).Carry());
    // The list keeps the calls in the order they were made, with the interrupt number of each.
    ASSERT_EQ(Pc().Unexpected().size(), 2u);
    EXPECT_EQ(Pc().Unexpected()[0].number, 0x21);
    EXPECT_EQ(Pc().Unexpected()[1].number, 0x2F);
}

// [SECTION] Directories and files

class DosFiles : public ::testing::Test
{
protected:
    // Remembers the old directory, then moves the process into a new one, against which the
    // relative names are resolved.
    void SetUp() override
    {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        previous = cwd;
        std::string pattern = (std::filesystem::temp_directory_path() / "torv-dos-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern then holds the real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        ASSERT_EQ(chdir(directory.c_str()), 0);
    }
    // Leaves the directory before deleting it; an error in the deletion does not fail the test.
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous.c_str()), 0);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    static void Touch(const std::string &name, const std::string &content = "")
    {
        // The temporary stream closes at the end of the statement, so the content is on the host
        // before the next call looks for it.
        std::ofstream(name) << content;
    }

    // Every name find first and find next give for the pattern and attributes, with the
    // attribute byte after each.
    std::vector<std::pair<std::string, int>> Find(const char *pattern, std::uint16_t attributes)
    {
        std::vector<std::uint8_t> record(platform::DOS_FIND_RECORD_SIZE);
        // The transfer area stays on this local record after Find returns, so a test that searches
        // by itself must set its own area first.
        Dos(0x1A00, 0, 0, 0, record.data());
        std::vector<std::pair<std::string, int>> found;
        REGISTERS r = Dos(0x4E00, 0, attributes, 0, const_cast<char *>(pattern));
        while (!r.Carry())
        {
            // The name is copied into a string here, because find next overwrites the record.
            found.emplace_back(reinterpret_cast<const char *>(record.data() + platform::FIND_NAME),
                               record[platform::FIND_ATTRIBUTE]);
            r = Dos(0x4F00);
        }
        EXPECT_EQ(r.ax, 0x12); // no more files
        return found;
    }

    HEADLESS_MACHINE machine;
    std::string previous, directory;
};

TEST_F(DosFiles, FindFirstAndNextFollowDosRulesAndAttributes)
{
    Touch("b.dat", "12345");
    Touch("A.DAT");
    Touch("notes.txt");
    Touch("Makefile");
    Touch(".hidden.dat");
    std::filesystem::create_directory("sub");
    Touch("locked.dat");
    std::filesystem::permissions("locked.dat", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);

    using FOUND = std::vector<std::pair<std::string, int>>;
    const bool root = geteuid() == 0; // who may write any file: no read-only files then
    // The pattern ignores case, and the names come sorted without regard to it. Attribute 20h is
    // an ordinary file, and 21h adds the read-only bit. The hidden file and the directory stay out
    // because attribute 0 does not ask for them.
    EXPECT_EQ(Find("*.dat", 0),
              (FOUND{{"A.DAT", 0x20}, {"b.dat", 0x20}, {"locked.dat", root ? 0x20 : 0x21}}));
    EXPECT_EQ(Find("*.dat", 0x02).size(), 4u); // with the hidden one
    // As in DOS, a star without a dot matches only names without an extension, so the .dat and
    // .txt files are missing. Attribute 10h adds directories, including the two dot entries.
    EXPECT_EQ(Find("*", 0x10), (FOUND{{".", 0x10}, {"..", 0x10}, {"Makefile", 0x20}, {"sub", 0x10}}));
    // The directory exists but has no match, so the search ends with 12h; a missing directory
    // gives error 3 below.
    EXPECT_EQ(Find("sub/*.*", 0).size(), 0u);
    EXPECT_EQ(Find("NOTES.TXT", 0), (FOUND{{"notes.txt", 0x20}})); // names keep their case

    // Size, date and time of an entry.
    std::vector<std::uint8_t> record(platform::DOS_FIND_RECORD_SIZE);
    Dos(0x1A00, 0, 0, 0, record.data());
    ASSERT_FALSE(Dos(0x4E00, 0, 0, 0, const_cast<char *>("b.dat")).Carry());
    EXPECT_EQ(record[platform::FIND_SIZE], 5);
    // The year since 1980 is in the upper seven bits of the date word, hence the high byte shifted
    // right by one.
    const int year = 1980 + (record[platform::FIND_DATE + 1] >> 1);
    EXPECT_GE(year, 2020);

    // A missing directory, and a search that is over.
    EXPECT_EQ(Dos(0x4E00, 0, 0, 0, const_cast<char *>("nowhere/*.*")).ax, 3);
    EXPECT_TRUE(Dos(0x4F00).Carry());

    // The read-only attribute is whether this user may write the file (the superuser may
    // write any): as a user who may not, the locked file is read-only.
    static decltype(this) test;
    // The callback captures nothing and reaches the fixture through this static pointer. It is
    // assigned separately because a static initialiser would run only the first time.
    test = this;
    const int unprivileged =
        AsUnprivilegedUser(directory,
                           [](const std::filesystem::path &) {
                               return test->Find("locked.dat", 0) == FOUND{{"locked.dat", 0x21}} ? 0 : 1;
                           });
    // -1 means the check could not be run, which is not a failure; otherwise the callback's 0
    // stands for a match.
    if (unprivileged == -1) GTEST_SKIP() << "no unprivileged user to look as";
    EXPECT_EQ(unprivileged, 0) << "locked.dat is read-only to a user who may not write it";
}

TEST_F(DosFiles, FileTimesArePackedAsDosHoldsThem)
{
    struct CASE
    {
        int year, month, day, hour, minute, second;
        std::uint16_t date, time;
    };
    // The date is (year - 1980) << 9 | month << 5 | day: 1994-12-05 gives 1C00h + 180h + 5 =
    // 1D85h. The time is hour << 11 | minute << 5 | second / 2: 13:05:07 gives 6800h + A0h + 3 =
    // 68A3h. A year out of range is clamped alone, and month, day and time are kept.
    static const CASE cases[] = {
        {1994, 12, 5, 13, 5, 7, 0x1D85, 0x68A3}, // the odd second is dropped
        {1980, 1, 1, 0, 0, 0, 0x0021, 0x0000},
        {1975, 3, 4, 10, 30, 0, 0x0064, 0x53C0},  // before DOS's first year: 1980
        {2150, 1, 2, 23, 59, 58, 0xFE22, 0xBF7D}, // after its last: 2107
    };
    std::vector<std::uint8_t> record(platform::DOS_FIND_RECORD_SIZE);
    Dos(0x1A00, 0, 0, 0, record.data());
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.year);
        Touch("dated.dat");
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // DOS times are local; -1 lets mktime find out whether daylight saving applied on that
        // date.
        local.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, "dated.dat", times, 0), 0);
        ASSERT_FALSE(Dos(0x4E00, 0, 0, 0, const_cast<char *>("dated.dat")).Carry());
        // The shift binds tighter than the or, so this is the low byte joined with the high byte
        // times 256.
        EXPECT_EQ(record[platform::FIND_DATE] | record[platform::FIND_DATE + 1] << 8, c.date);
        EXPECT_EQ(record[platform::FIND_TIME] | record[platform::FIND_TIME + 1] << 8, c.time);
    }
}

TEST_F(DosFiles, FindWorksThroughTheTransferAreaInTheImage)
{
    Touch("one.dat");
    std::uint16_t segment = 0;
    std::uint8_t *memory = nullptr;
    // The 16 extra bytes hold the pattern, placed right behind the record so that one segment
    // reaches both.
    ASSERT_EQ(platform::DOSALLOCREALSEG(platform::DOS_FIND_RECORD_SIZE + 16, segment, memory), 0);
    std::strcpy(reinterpret_cast<char *>(memory + platform::DOS_FIND_RECORD_SIZE), "*.dat");
    REGISTERS r;
    r.ax = 0x1A00;
    r.ds = segment;
    r.dx = 0;
    platform::DosRealIntr(0x21, r);
    r = REGISTERS{};
    // Function 2Fh returns the transfer area in ES:BX, which proves that 1Ah took the real-mode
    // address.
    r.ax = 0x2F00;
    platform::DosRealIntr(0x21, r);
    EXPECT_EQ(r.es, segment);
    r = REGISTERS{};
    r.ax = 0x4E00;
    r.ds = segment;
    r.dx = platform::DOS_FIND_RECORD_SIZE;
    platform::DosRealIntr(0x21, r);
    ASSERT_FALSE(r.Carry());
    EXPECT_STREQ(reinterpret_cast<const char *>(memory + platform::FIND_NAME), "one.dat");
}

TEST_F(DosFiles, HandlesReadWriteSeekAndDelete)
{
    REGISTERS r = Dos(0x3C00, 0, 0, 0, const_cast<char *>("font.fnt"));
    ASSERT_FALSE(r.Carry());
    const std::uint16_t handle = r.ax;
    // Handles 0 to 4 are DOS's standard devices, so a file gets 5 or higher.
    EXPECT_GE(handle, 5);
    char data[] = "0123456789";
    EXPECT_EQ(Dos(0x4000, handle, 10, 0, data).ax, 10);
    // AL 2 seeks from the end by the signed offset CX:DX; FFFF:FFFDh is -3, and 10 - 3 = 7 returns
    // in DX:AX.
    r = Dos(0x4202, handle, 0xFFFF, 0xFFFD); // 3 before the end
    EXPECT_EQ(r.ax, 7);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(Dos(0x4000, handle, 0, 0, data).ax, 0); // writing nothing cuts the file
    EXPECT_EQ(std::filesystem::file_size("font.fnt"), 7u);
    Dos(0x4200, handle, 0, 2);
    char read[8] = {};
    // The file is now 7 bytes long and the position is 2, so a read of 8 gets only 5. The
    // zero-filled array ends the string.
    EXPECT_EQ(Dos(0x3F00, handle, 8, 0, read).ax, 5);
    EXPECT_STREQ(read, "23456");
    EXPECT_FALSE(Dos(0x3E00, handle).Carry());
    EXPECT_EQ(Dos(0x3E00, handle).ax, 6); // closed already
    EXPECT_EQ(Dos(0x3F00, 0, 1, 0, read).ax, 6);

    r = Dos(0x3D00, 0, 0, 0, const_cast<char *>("font.fnt"));
    ASSERT_FALSE(r.Carry());
    EXPECT_TRUE(Dos(0x4000, r.ax, 1, 0, data).Carry()); // opened for reading only
    Dos(0x3E00, r.ax);
    // 7 is no valid access mode, which gives 0Ch, unlike 2 for a missing file and 5 for refused
    // access.
    EXPECT_EQ(Dos(0x3D07, 0, 0, 0, const_cast<char *>("font.fnt")).ax, 0x0C);
    EXPECT_EQ(Dos(0x3D00, 0, 0, 0, const_cast<char *>("missing.fnt")).ax, 2);
    EXPECT_EQ(Dos(0x3D00, 0, 0, 0, const_cast<char *>(".")).ax, 5); // a directory

    EXPECT_FALSE(Dos(0x4100, 0, 0, 0, const_cast<char *>("font.fnt")).Carry());
    EXPECT_FALSE(std::filesystem::exists("font.fnt"));
    EXPECT_EQ(Dos(0x4100, 0, 0, 0, const_cast<char *>("font.fnt")).ax, 2);
}

TEST_F(DosFiles, NamesAreCodePageBytesOnDosAndUtf8OnTheHost)
{
    Touch("\xC3\xA4rger.txt"); // "ärger.txt"
    Touch("\xE6\x97\xA5.txt"); // a name code page 437 cannot show
    using FOUND = std::vector<std::pair<std::string, int>>;
    // 84h is ä in page 437. The second file is left out of the search, and opening the first turns
    // its byte back into the host's UTF-8.
    EXPECT_EQ(Find("*.txt", 0), (FOUND{{"\x84rger.txt", 0x20}}));
    REGISTERS r = Dos(0x3D00, 0, 0, 0, const_cast<char *>("\x84rger.txt"));
    ASSERT_FALSE(r.Carry());
    Dos(0x3E00, r.ax);
}

TEST_F(DosFiles, TheCurrentDirectoryIsTheHosts)
{
    std::filesystem::create_directory("sub");
    EXPECT_FALSE(Dos(0x3B00, 0, 0, 0, const_cast<char *>("sub")).Carry());
    char buffer[64] = {};
    REGISTERS r;
    r.ax = 0x4700;
    r.SetDL(0);
    r.pointer = buffer;
    platform::Interrupt(0x21, r);
    ASSERT_FALSE(r.Carry());
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // Function 47h returns the path without drive or leading separator, so the slash is put back
    // before the comparison.
    EXPECT_EQ(std::string("/") + buffer, cwd);
    EXPECT_EQ(Dos(0x3B00, 0, 0, 0, const_cast<char *>("missing")).ax, 3);
    // AX is loaded again because the call returns its result there.
    r.ax = 0x4700;
    r.SetDL(1); // A:
    platform::Interrupt(0x21, r);
    EXPECT_EQ(r.ax, 0x0F);
}

} // namespace
