/*
 * Checks which directories a search path holds and in what order, by building paths under a
 * controlled environment and comparing the texts of their linked entries. The fixture records
 * TORV_PATH and PATH, enters a scratch directory, and restores both variables afterwards, so tests
 * may set or unset them freely. The last two tests need no fixture, since they only cut and copy
 * text.
 */
#include "foundation/storage/search_path.hpp"

#include "foundation/storage/system_calls.hpp"
#include "scratch_directory.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Follows the links from First to the null after the last entry, so the result keeps the search
// order, with empty and repeated entries included.
std::vector<std::u16string> Entries(const TRV_SEARCH_PATH &path)
{
    std::vector<std::u16string> texts;
    for (const TRV_SEARCH_PATH_ENTRY *entry = path.First(); entry; entry = entry->Next())
        texts.emplace_back(entry->Text());
    return texts;
}

// Found through the system's link to the running program, independently of the name passed to the
// search path.
std::u16string ProgramDirectory() { return fs::canonical("/proc/self/exe").parent_path().u16string(); }

// Sets TORV_PATH and PATH for one test and puts the old values back.
class SearchPath : public SCRATCH_DIRECTORY_TEST
{
protected:
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        for (const char *name : {"TORV_PATH", "PATH"})
        {
            const char *value = std::getenv(name);
            // The value is copied, because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept apart from an empty one.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ASSERT_EQ(::chdir(root.c_str()), 0);
    }

    void TearDown() override
    {
        // A variable that was unset is removed again rather than set to nothing, which would add
        // an empty entry to later paths.
        for (const auto &[name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SearchPath, HoldsCurrentProgramThenTorvPathThenPath)
{
    ::setenv("TORV_PATH", "/a::/b", 1);
    ::setenv("PATH", "/usr/bin:/bin", 1);
    // argv[0] may be a bare name found along PATH: the real location decides.
    TRV_SEARCH_PATH path(u"torv", 1);
    // The 1 asks for the current directory, which comes first. The doubled colon in "/a::/b"
    // yields an entry of its own between the two.
    const std::vector<std::u16string> expected = {root.u16string(), ProgramDirectory(), u"/a", u"", u"/b",
                                                  u"/usr/bin", u"/bin"};
    EXPECT_EQ(Entries(path), expected);
}

TEST_F(SearchPath, LeavesOutWhatIsNotAskedForOrNotSet)
{
    ::unsetenv("TORV_PATH");
    ::setenv("PATH", "/p", 1);
    TRV_SEARCH_PATH path(nullptr, 0);
    EXPECT_EQ(Entries(path), std::vector<std::u16string>{u"/p"});

    ::unsetenv("PATH");
    TRV_SEARCH_PATH empty(nullptr, 0);
    EXPECT_EQ(empty.First(), nullptr);
}

TEST_F(SearchPath, EnvironmentItemsSplitAtColonsKeepingEmptyOnes)
{
    ::unsetenv("TORV_PATH");
    ::unsetenv("PATH");
    struct CASE
    {
        const char *value;
        std::vector<std::u16string> expected;
    };
    // Each colon separates two items, so one colon gives two entries even at either end of the
    // value. The bytes C3 BC are UTF-8 for the single character U+00FC.
    const CASE cases[] = {
        {"/one", {u"/one"}},
        {"/a:", {u"/a", u""}},
        {":/a", {u"", u"/a"}},
        {"", {u""}},
        {"/M\xC3\xBCller:/x y", {u"/M\u00FCller", u"/x y"}},
    };
    for (const auto &c : cases)
    {
        TRV_SEARCH_PATH path(nullptr, 0);
        ::setenv("TORV_TEST_DIRECTORIES", c.value, 1);
        path.AddFromEnvironment(u"TORV_TEST_DIRECTORIES");
        EXPECT_EQ(Entries(path), c.expected) << '"' << c.value << '"';
    }
    ::unsetenv("TORV_TEST_DIRECTORIES");
}

TEST_F(SearchPath, DirectoriesOfAnyLengthAreKeptWhole)
{
    ::unsetenv("TORV_PATH");
    ::unsetenv("PATH");
    fs::path deep = root;
    // Host file systems limit a single name, so the length comes from nesting: 12 levels of 61
    // characters with their separators add 732 to root. The item of 3001 characters in PATH is
    // text only and need not exist.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(60, char('a' + i));
    fs::create_directories(deep);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    const std::string longItem = "/" + std::string(3000, 'x');
    ::setenv("PATH", longItem.c_str(), 1);
    TRV_SEARCH_PATH path(nullptr, 1);
    const std::vector<std::u16string> expected = {deep.u16string(), fs::path(longItem).u16string()};
    EXPECT_EQ(Entries(path), expected);
}

TEST(SearchPathProgramDirectory, CutsAtTheLastSeparator)
{
    struct CASE
    {
        std::u16string programPath, expected;
    };
    // The separator is dropped except for the root, where nothing else would remain. A name
    // without one comes back whole.
    const CASE cases[] = {
        {u"/usr/local/bin/torv", u"/usr/local/bin"},
        {u"/torv", u"/"},
        {u"./torv", u"."},
        {u"torv", u"torv"},
        {u"build/", u"build"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRV_SEARCH_PATH::ProgramDirectory(c.programPath), c.expected);
}

TEST(SearchPathEntry, CopiesTheTextOrAPrefixOfIt)
{
    // The string is built while the temporary entry still exists; keeping the pointer from Text
    // beyond this statement would leave it dangling.
    EXPECT_EQ(std::u16string(TRV_SEARCH_PATH_ENTRY(u"/usr/bin").Text()), u"/usr/bin");
    EXPECT_EQ(std::u16string(TRV_SEARCH_PATH_ENTRY(u"/usr/bin", 4).Text()), u"/usr");
    EXPECT_EQ(std::u16string(TRV_SEARCH_PATH_ENTRY(nullptr).Text()), u"");
    EXPECT_EQ(TRV_SEARCH_PATH::global, nullptr) << "only the program object sets it";
}

} // namespace
