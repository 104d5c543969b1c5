// Directories and lookup: paths, the current directory, searches by name and id,
// listings, and the directory operations with their link counts.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A storage in memory with ~A~B, ~A~obj and ~C.
class StorageDirectories : public STORAGE_TEST
{
protected:
    // A new fixture, and so a new storage, is made for each test, which starts with this tree. The
    // order of the calls matters: the root lists ".", "..", "A", "C" and ~A lists ".", "..", "B",
    // "obj", and tests below compare listings in that order. "C" has no leading "~" and lands in
    // the root because the root is the current directory here.
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        ASSERT_EQ(storage.error, 0);
        ASSERT_EQ(storage.MakeDirectory(u"~A"), 0);
        ASSERT_EQ(storage.MakeDirectory(u"~A~B"), 0);
        ASSERT_EQ(storage.MakeDirectory(u"C"), 0);
        ASSERT_TRUE(WriteObject(storage, u"~A~obj", "o"));
    }

    // A failure comes back as "<failed>", which no path can equal as each begins with "~", so a
    // comparison in a test fails instead of reading an unset buffer.
    std::u16string Current()
    {
        TRV_ICHAR buffer[200];
        if (storage.CurrentDirectory(buffer, 200) != 0) return u"<failed>";
        return buffer;
    }

    // The view is closed again on return, so asking for a count does not leave the object open and
    // make a later DeleteEntry or RenameEntry refuse it. An object that does not open counts 0.
    std::uint16_t LinkCount(const std::u16string &path)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
        return object.error ? 0 : object.ObjectStats()->count;
    }

    OPEN_STORAGE storage{u"dirs", TRV_OPEN_MEMORY};
};

TEST_F(StorageDirectories, ChangeDirectoryFollowsEveryFormOfPath)
{
    struct CASE
    {
        const TRV_ICHAR *start;
        const TRV_ICHAR *path;
        int result;
        const TRV_ICHAR *current;
    };
    // A leading "~" starts at the root and doubling it changes nothing; a path without it starts
    // at the current directory, and a "~" at the end is ignored. "~A~B~..~.." goes down to B, back
    // to ~A and back to the root. The rows with -1 name an object, a missing entry or nothing at
    // all, and leave ~A current.
    const CASE cases[] = {
        {u"~A~B", u"~", 0, u"~"},       {u"~", u"A", 0, u"~A"},
        {u"~", u"A~B", 0, u"~A~B"},     {u"~A~B", u"~~A", 0, u"~A"},
        {u"~", u"A~", 0, u"~A"},        {u"~A", u"B~", 0, u"~A~B"},
        {u"~A~B", u"..", 0, u"~A"},     {u"~A~B", u"~A~B~..~..", 0, u"~"},
        {u"~A", u".", 0, u"~A"},        {u"~A", u"obj", -1, u"~A"},
        {u"~A", u"~A~obj", -1, u"~A"},  {u"~A", u"NOPE", -1, u"~A"},
        {u"~A", u"~NOPE~B", -1, u"~A"}, {u"~A", u"", -1, u"~A"},
    };
    for (const CASE &c : cases)
    {
        // Each start is an absolute path, so no row depends on where the one before it ended. The
        // message gives only the length because a standard stream does not print char16_t text.
        ASSERT_EQ(storage.ChangeDirectory(c.start), 0) << std::u16string(c.start).size();
        EXPECT_EQ(storage.ChangeDirectory(c.path), c.result);
        EXPECT_EQ(Current(), c.current);
        // A refused change is told by its result alone. An error left here would also stop the
        // calls of the rows that follow.
        EXPECT_EQ(storage.error, 0);
    }
}

TEST_F(StorageDirectories, CurrentDirectoryNeedsRoomForTheWholePath)
{
    ASSERT_EQ(storage.ChangeDirectory(u"~A~B"), 0);
    EXPECT_EQ(Current(), u"~A~B");
    // "~A~B" is four characters and needs a fifth for the terminator, so this array is one too
    // short and the next one fits exactly.
    TRV_ICHAR small[4];
    EXPECT_EQ(storage.CurrentDirectory(small, 4), -1);
    EXPECT_EQ(storage.error, TRV_ERANGE);
    storage.error = 0;
    TRV_ICHAR exact[5];
    EXPECT_EQ(storage.CurrentDirectory(exact, 5), 0);
    EXPECT_EQ(std::u16string(exact), u"~A~B");
    EXPECT_EQ(Current(), u"~A~B") << "the current directory stays";
    ASSERT_EQ(storage.ChangeDirectory(u"~"), 0);
    // The root is written as "~" and not as an empty path, so even it needs two characters.
    TRV_ICHAR one[1];
    EXPECT_EQ(storage.CurrentDirectory(one, 1), -1);
    storage.error = 0;
    TRV_ICHAR two[2];
    EXPECT_EQ(storage.CurrentDirectory(two, 2), 0);
    EXPECT_EQ(std::u16string(two), u"~");
}

TEST_F(StorageDirectories, NameSearchReturnsEntriesInAppendOrder)
{
    ASSERT_TRUE(WriteObject(storage, u"file.dat", ""));
    ASSERT_TRUE(WriteObject(storage, u"file.trv", ""));
    struct CASE
    {
        const TRV_ICHAR *pattern;
        std::vector<std::u16string> names;
    };
    // "?" matches exactly one character, which takes in "." but not "..". "a" finds nothing
    // although there is an "A": the search minds case.
    const CASE cases[] = {
        {u"*", {u".", u"..", u"A", u"C", u"file.dat", u"file.trv"}},
        {u"*.dat", {u"file.dat"}},
        {u"f?le.*", {u"file.dat", u"file.trv"}},
        {u"?", {u".", u"A", u"C"}},
        {u"a", {}},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Names(storage, c.pattern), c.names) << std::u16string(c.pattern).size();
    // A pattern without wildcards finds the one entry of that name. The comparison with a
    // std::u16string is by content; two bare pointers would be compared by address.
    EXPECT_EQ(storage.FindFirstName(u"A"), std::u16string(u"A"));
    EXPECT_EQ(storage.FindNextName(), nullptr);
    EXPECT_EQ(storage.FindNextName(), nullptr) << "and stays at the end";
}

TEST_F(StorageDirectories, EachStorageKeepsItsOwnSearch)
{
    OPEN_STORAGE other(u"other", TRV_OPEN_MEMORY);
    ASSERT_TRUE(WriteObject(other, u"only-here", ""));
    // The two searches are interleaved on purpose. With one position for both, the search begun in
    // the other storage would end this one or lead it to "only-here".
    EXPECT_EQ(storage.FindFirstName(u"*"), std::u16string(u"."));
    EXPECT_EQ(other.FindFirstName(u"only*"), std::u16string(u"only-here"));
    EXPECT_EQ(storage.FindNextName(), std::u16string(u".."));
    EXPECT_EQ(storage.FindNextName(), std::u16string(u"A"));
    EXPECT_EQ(other.FindNextName(), nullptr);
}

TEST_F(StorageDirectories, IdSearchFindsObjectsByTheirStoredId)
{
    ASSERT_EQ(storage.ChangeDirectory(u"~C"), 0);
    // The last argument is the id stored with the object. "icon" has 4001, next to the id searched
    // for, so a search that took near ids would return it before "first".
    ASSERT_TRUE(WriteObject(storage, u"text", "", 0));
    ASSERT_TRUE(WriteObject(storage, u"icon", "", 4001));
    ASSERT_TRUE(WriteObject(storage, u"first", "", 4000));
    ASSERT_TRUE(WriteObject(storage, u"second", "", 4000));
    EXPECT_EQ(storage.FindFirstById(4000), std::u16string(u"first"));
    EXPECT_EQ(storage.FindNextById(), std::u16string(u"second"));
    EXPECT_EQ(storage.FindNextById(), nullptr);
    EXPECT_EQ(storage.FindFirstById(0), std::u16string(u".")) << "directories and dots have id 0";
    // Objects with id 4000 are still there, so the null results below come only from the error
    // that is set.
    storage.error = TRV_EINVAL;
    EXPECT_EQ(storage.FindFirstById(4000), nullptr);
    EXPECT_EQ(storage.FindFirstName(u"*"), nullptr);
}

TEST_F(StorageDirectories, ListingsGiveEveryRecordOfADirectoryOnly)
{
    // Neither an object nor a missing name gives a listing. The first of these must also close
    // ~A~obj again, or its deletion at the end of the test would be refused.
    EXPECT_EQ(storage.OpenDirectory(u"~A~obj"), nullptr);
    EXPECT_EQ(storage.OpenDirectory(u"~NOPE"), nullptr);
    TRV_DIRECTORY_LISTING *empty = storage.OpenDirectory(u"~A~B");
    ASSERT_NE(empty, nullptr);
    // The second pass has to give the same two records, which shows that Rewind goes back to the
    // start even after the end was reached.
    for (int pass = 0; pass < 2; pass++)
    {
        TRV_DIRECTORY_RECORD *record = empty->NextEntry();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::u16string(record->name), u".");
        record = empty->NextEntry();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::u16string(record->name), u"..");
        EXPECT_EQ(empty->NextEntry(), nullptr);
        empty->Rewind();
    }
    // The caller owns the listing and ends it with delete.
    delete empty;
    EXPECT_EQ(storage.DeleteEntry(u"~A~obj"), 0) << "the listing is gone with its object";
}

TEST_F(StorageDirectories, ListingsOfMoreThan64KiBLoseNothing)
{
    ASSERT_EQ(storage.ChangeDirectory(u"~C"), 0);
    ASSERT_TRUE(WriteObject(storage, u"target", "t"));
    // Each link record takes 10 + 2 x 10 bytes: 2,300 of them fill some 69,000 bytes.
    const int links = 2300;
    for (int i = 0; i < links; i++)
    {
        std::u16string name = u"link";
        // The digits are appended from the lowest up, always six of them: 12 gives "link210000".
        // Every name is therefore different and ten characters long, which the record size above
        // counts on.
        for (int n = i, digits = 0; digits < 6; digits++, n /= 10)
            name += static_cast<char16_t>(u'0' + n % 10);
        ASSERT_EQ(storage.LinkEntry(u"target", name.c_str()), 0) << i;
    }
    TRV_DIRECTORY_LISTING *listing = storage.OpenDirectory(u"~C");
    ASSERT_NE(listing, nullptr);
    int count = 0;
    while (listing->NextEntry())
        count++;
    delete listing;
    // The three others are ".", ".." and "target".
    EXPECT_EQ(count, 3 + links);
    EXPECT_EQ(LinkCount(u"target"), 1 + links);
}

TEST_F(StorageDirectories, DamagedDirectorySizeListsNothing)
{
    std::uint32_t inode = 0;
    {
        // The view lives in a block of its own, so the directory is closed again before its inode
        // record is changed underneath it.
        TRV_STORED_OBJECT_VIEW c(&storage, u"~C");
        inode = c.ObjectStats()->inode;
    }
    TRV_INODE_RECORD record;
    // The last argument gives the direction: 0 reads the record from the storage, 1 writes it
    // back.
    ASSERT_EQ(storage.TransferInode(inode, record, 0), 0);
    record.size = 0xC0000000; // 3 GiB: no directory is that long
    ASSERT_EQ(storage.TransferInode(inode, record, 1), 0);
    EXPECT_EQ(storage.OpenDirectory(u"~C"), nullptr);
    EXPECT_EQ(storage.error, 0) << "the failure stays with the object";
    EXPECT_EQ(storage.ChangeDirectory(u"~C"), -1);
}

// A root whose records could not have been written (names that are empty, inodes the
// format has not, blocks that are not there) is a damaged file: its open fails with 19
// rather than listing names that lead nowhere. An object longer than the file fails its
// own open so.
class DamagedRoot : public STORAGE_TEST
{
protected:
    // The low byte comes first: 0x8000 is stored as 00 80. Nothing checks the range, so both bytes
    // must lie inside the vector.
    static void PutU16(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint16_t value)
    {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    // The low half comes first as well, so 300, which is 0x012C, is stored as 2C 01 00 00.
    static void PutU32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
    {
        PutU16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
        PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
    }
    // Opened as a view and for change: the error of each.
    std::pair<int, int> Open(const std::vector<std::uint8_t> &bytes)
    {
        // Each call plants the bytes under the same name. Both ways of opening are tried because
        // each has to refuse the damage itself.
        PlantBytes("damaged.dat", bytes);
        const TRV_STORAGE_VIEW view(Path16("damaged.dat").c_str());
        const TRV_STORAGE storage(Path16("damaged.dat").c_str(), TRV_OPEN_READ_WRITE);
        return {view.error, storage.error};
    }
};

TEST_F(DamagedRoot, TheFuzzedFileWhoseRootRunsPastItFailsToOpen)
{
    const std::filesystem::path input = std::filesystem::path(TORV_TEST_SOURCE) /
                                        "foundation/storage/regressions/root-directory-past-the-file.dat";
    std::ifstream in(input, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // That is six blocks of 256 bytes. A file that was not found reads as empty and stops the test
    // here, instead of passing as one more file that fails to open.
    ASSERT_EQ(bytes.size(), 1536u);
    EXPECT_EQ(Open(bytes), std::make_pair(int(TRV_EINVAL), int(TRV_EINVAL)));
    // The one entry counted is the planted damaged.dat itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()),
              1)
        << "no working copy is left";
}

TEST_F(DamagedRoot, RecordsThatLeadNowhereFailTheOpen)
{
    MakeFile("base.dat", {{u"x", "abc"}});
    const std::vector<std::uint8_t> sound = FileBytes("base.dat");
    // The root's records in block 5: ".", "..", then "x" at 26 (inode 1); the inode
    // records in the inode block from block 1.
    constexpr std::size_t RECORD_X = 5 * 256 + 26, ROOT_SIZE = 256 + 0, X_SIZE = 256 + 64;
    // The name of a record starts 10 bytes into it, so this holds the offsets above to the layout
    // really written. If that layout moved, the damage below would hit other bytes.
    ASSERT_EQ(sound[RECORD_X + 10], 'x');
    // The undamaged file opens both ways, so each failure below is due to its damage alone.
    ASSERT_EQ(Open(sound), std::make_pair(0, 0));
    // The undamaged root is 38 bytes long: 26 for the dots and 10 + 2 for "x". With size 36 a
    // record without a name ends exactly at the end of the root, so the empty name is what is
    // wrong with it; the same size with "x" left in place cuts off its one character. Size 300
    // runs past the first 256 bytes into a second block that the root does not have.
    const struct
    {
        const char *what;
        void (*damage)(std::vector<std::uint8_t> &);
    } cases[] = {
        {"an empty name",
         [](std::vector<std::uint8_t> &b) { PutU16(b, RECORD_X + 8, 0x8000), PutU32(b, ROOT_SIZE, 36); }},
        {"an inode the format has not", [](std::vector<std::uint8_t> &b) { PutU16(b, RECORD_X, 0xFFFE); }},
        {"a block of the root never written",
         [](std::vector<std::uint8_t> &b) { PutU32(b, ROOT_SIZE, 300); }},
        {"a record cut short", [](std::vector<std::uint8_t> &b) { PutU32(b, ROOT_SIZE, 36); }},
    };
    for (const auto &c : cases)
    {
        // Every case starts from a fresh copy, so damages do not add up.
        std::vector<std::uint8_t> bytes = sound;
        c.damage(bytes);
        EXPECT_EQ(Open(bytes), std::make_pair(int(TRV_EINVAL), int(TRV_EINVAL))) << c.what;
    }

    std::vector<std::uint8_t> bytes = sound;
    // This damages the inode record of x, not that of the root. The storage itself therefore
    // opens, and the failure shows only when x is read.
    PutU32(bytes, X_SIZE, 0x100000);
    TRV_STORAGE_VIEW view(bytes.data(), bytes.size());
    ASSERT_EQ(view.error, 0);
    EXPECT_EQ(ReadObject(view, u"x"), "<error 19>") << "an object longer than the file";
}

TEST_F(StorageDirectories, MissingDirectoryOnTheWayNeverMeansTheCurrentOne)
{
    // The current directory holds both "obj" and "B". A walk that fell back to it when ~NOPE was
    // not found would delete, open or remove one of these.
    ASSERT_EQ(storage.ChangeDirectory(u"~A"), 0);
    EXPECT_EQ(storage.DeleteEntry(u"~NOPE~obj"), -1);
    EXPECT_EQ(storage.error, TRV_ENOENT);
    // Calls fail while an error is set, so it is cleared between the steps; otherwise a -1 would
    // say nothing about the path.
    storage.error = 0;
    EXPECT_EQ(ReadObject(storage, u"obj"), "o") << "obj of the current directory is untouched";

    TRV_STORED_OBJECT_VIEW view(&storage, u"~NOPE~obj");
    EXPECT_EQ(view.error, TRV_ENOENT);
    TRV_STORED_OBJECT made(&storage, u"~NOPE~new", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    EXPECT_EQ(made.error, TRV_ENOENT);
    EXPECT_EQ(storage.MakeDirectory(u"~NOPE~D"), -1);
    storage.error = 0;
    EXPECT_EQ(storage.LinkEntry(u"obj", u"NOPE~x"), -1);
    storage.error = 0;
    EXPECT_EQ(storage.RemoveDirectory(u"~NOPE~B"), -1);
    storage.error = 0;
    // Nothing was lost, and no "new", "D" or "x" was made here in place of the missing directory.
    EXPECT_EQ(Names(storage), (std::vector<std::u16string>{u".", u"..", u"B", u"obj"}));
    EXPECT_EQ(storage.error, 0);
}

TEST_F(StorageDirectories, PathsWalkedInTurnEachFindTheirOwnDirectorysObject)
{
    ASSERT_TRUE(WriteObject(storage, u"~C~obj", "c"));
    ASSERT_TRUE(WriteObject(storage, u"~A~B~obj", "b"));
    struct CASE
    {
        const TRV_ICHAR *path;
        const char *content; // null: the open fails
    };
    // The same leaf in turn through different directories, and walks that fail on the
    // way or at the leaf between them.
    const CASE cases[] = {
        {u"~A~obj", "o"},   {u"~C~obj", "c"},      {u"~A~B~obj", "b"}, {u"~A~none", nullptr},
        {u"~C~obj", "c"},   {u"~X~obj", nullptr},  {u"~A~obj", "o"},   {u"~A~obj~obj", nullptr},
        {u"~A~B~obj", "b"}, {u"~A~obj", "o"},
    };
    // The second round starts after the walks and directory changes of the first, so its first
    // path meets whatever those left behind.
    for (int round = 0; round < 2; round++)
    {
        for (const CASE &c : cases)
        {
            // The path is narrowed one char16_t at a time, which is right only for ASCII paths
            // like these.
            SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
            TRV_STORED_OBJECT_VIEW object(&storage, c.path);
            if (!c.content)
            {
                EXPECT_NE(object.error, 0);
                continue;
            }
            ASSERT_EQ(object.error, 0);
            EXPECT_EQ(ReadObject(storage, c.path), c.content);
        }
        // A walk's directory made the current one stays so while the others come and go.
        ASSERT_EQ(storage.ChangeDirectory(u"~A"), 0);
        EXPECT_EQ(ReadObject(storage, u"B~obj"), "b");
        EXPECT_EQ(ReadObject(storage, u"obj"), "o");
        EXPECT_EQ(Current(), u"~A");
        ASSERT_EQ(storage.ChangeDirectory(u"~"), 0);
    }
}

// The count of a directory has 0x8000 set. Below that it is 2 for the directory itself and one
// more for each direct subdirectory: the root with A and C has 4, ~A with B has 3, and the empty
// ~A~B has 2. Objects such as ~A~obj do not add to it.
TEST_F(StorageDirectories, DirectoryLinkCountsFollowTheirSubdirectories)
{
    EXPECT_EQ(LinkCount(u"~"), 0x8004) << "A and C";
    EXPECT_EQ(LinkCount(u"~A"), 0x8003) << "B";
    EXPECT_EQ(LinkCount(u"~A~B"), 0x8002);
    EXPECT_EQ(storage.MakeDirectory(u"~A~B"), -1) << "exists";
    EXPECT_EQ(storage.MakeDirectory(u"~A~obj"), -1) << "exists";
    EXPECT_EQ(storage.error, 0);
    ASSERT_EQ(storage.MakeDirectory(u"~A~D"), 0);
    EXPECT_EQ(LinkCount(u"~A"), 0x8004);
    ASSERT_EQ(storage.RemoveDirectory(u"~A~B"), 0);
    EXPECT_EQ(LinkCount(u"~A"), 0x8003);
    ASSERT_EQ(storage.ChangeDirectory(u"~A"), 0);
    ASSERT_EQ(storage.RemoveDirectory(u"D"), 0) << "the parent is the open current directory";
    EXPECT_EQ(LinkCount(u"."), 0x8002);
    EXPECT_EQ(Names(storage), (std::vector<std::u16string>{u".", u"..", u"obj"}));
}

TEST_F(StorageDirectories, RemoveDirectoryRefusesWhatWouldLoseEntries)
{
    ASSERT_TRUE(WriteObject(storage, u"~A~B~inside", "i"));
    EXPECT_EQ(storage.RemoveDirectory(u"~A~B"), -1) << "not empty";
    EXPECT_EQ(storage.RemoveDirectory(u"~A"), -1) << "has a subdirectory";
    EXPECT_EQ(storage.RemoveDirectory(u"~A~obj"), -1) << "no directory";
    // The three refusals above return -1 without setting an error, whereas the refusals of a "."
    // record and of DeleteEntry on a directory below set TRV_EACCES.
    EXPECT_EQ(storage.error, 0);
    ASSERT_EQ(storage.ChangeDirectory(u"~C"), 0);
    EXPECT_EQ(storage.RemoveDirectory(u"~C"), -1) << "the current directory";
    EXPECT_EQ(storage.RemoveDirectory(u"~A~B~."), -1) << "a directory's own record";
    EXPECT_EQ(storage.error, TRV_EACCES);
    storage.error = 0;
    EXPECT_EQ(storage.DeleteEntry(u"~A~B"), -1) << "DeleteEntry takes no directory";
    EXPECT_EQ(storage.error, TRV_EACCES);
    storage.error = 0;
    EXPECT_EQ(ReadObject(storage, u"~A~B~inside"), "i");
    EXPECT_EQ(LinkCount(u"~A~B"), 0x8002);
}

TEST_F(StorageDirectories, LinksShareOneObjectUntilTheLastGoes)
{
    ASSERT_EQ(storage.LinkEntry(u"~A~obj", u"~C~alias"), 0);
    EXPECT_EQ(LinkCount(u"~A~obj"), 2);
    EXPECT_EQ(ReadObject(storage, u"~C~alias"), "o");
    {
        // The object is open for change while its links are counted up, so its open entry holds a
        // count of its own, which could overwrite the stored one when it closes at the end of this
        // block.
        TRV_STORED_OBJECT open(&storage, u"~A~obj", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.LinkEntry(u"~A~obj", u"third"), 0) << "linking an open object";
        EXPECT_EQ(open.ObjectStats()->count, 3) << "the open entry sees the new count";
        // What counts is the object and not the name: ~C~alias leads to the object that is open as
        // ~A~obj, so it cannot go either.
        EXPECT_EQ(storage.DeleteEntry(u"~C~alias"), -1) << "open under another name";
        EXPECT_EQ(storage.error, 0);
    }
    EXPECT_EQ(LinkCount(u"third"), 3) << "and does not write the old count back";
    EXPECT_EQ(storage.LinkEntry(u"~A", u"dirlink"), -1);
    EXPECT_EQ(storage.error, TRV_EACCES);
    storage.error = 0;
    EXPECT_EQ(storage.LinkEntry(u"third", u"~C~alias"), -1) << "exists";
    EXPECT_EQ(storage.error, TRV_EACCES);
    storage.error = 0;
    EXPECT_EQ(storage.LinkEntry(u"none", u"x"), -1);
    EXPECT_EQ(storage.error, TRV_ENOENT);
    storage.error = 0;
    // Two of the three names go, which takes the count from 3 to 1 and must leave the content to
    // the name that remains.
    ASSERT_EQ(storage.DeleteEntry(u"~C~alias"), 0);
    ASSERT_EQ(storage.DeleteEntry(u"third"), 0);
    EXPECT_EQ(LinkCount(u"~A~obj"), 1);
    EXPECT_EQ(ReadObject(storage, u"~A~obj"), "o");
}

TEST_F(StorageDirectories, RenameMovesTheEntryToTheEnd)
{
    ASSERT_EQ(storage.ChangeDirectory(u"~A"), 0);
    ASSERT_TRUE(WriteObject(storage, u"later", "l"));
    ASSERT_EQ(storage.RenameEntry(u"obj", u"renamed"), 0);
    EXPECT_EQ(Names(storage), (std::vector<std::u16string>{u".", u"..", u"B", u"later", u"renamed"}));
    EXPECT_EQ(ReadObject(storage, u"renamed"), "o");
    ASSERT_EQ(storage.RenameEntry(u"B", u"Bee"), 0) << "directories too";
    // Going into the renamed directory and back through ".." shows that it still leads to its
    // parent.
    ASSERT_EQ(storage.ChangeDirectory(u"Bee"), 0);
    ASSERT_EQ(storage.ChangeDirectory(u".."), 0);

    struct CASE
    {
        const TRV_ICHAR *from;
        const TRV_ICHAR *to;
        int error;
    };
    const CASE refused[] = {
        {u"later", u"renamed", TRV_EACCES}, {u"none", u"x", TRV_ENOENT},    {u"..", u"up", TRV_EACCES},
        {u".", u"self", TRV_EACCES},        {u"later", u"a~b", TRV_EINVAL}, {u"later", u"", TRV_EINVAL},
    };
    for (const CASE &c : refused)
    {
        EXPECT_EQ(storage.RenameEntry(c.from, c.to), -1);
        EXPECT_EQ(storage.error, c.error);
        storage.error = 0;
    }
    // The view stays open to the end of the test, and that alone makes the next rename fail, since
    // "other" is a free and valid name.
    TRV_STORED_OBJECT_VIEW open(&storage, u"later");
    EXPECT_EQ(storage.RenameEntry(u"later", u"other"), -1);
    EXPECT_EQ(storage.error, 0) << "an open object is refused without an error";
    // "Bee" is last because it was renamed after "renamed"; the refused renames moved nothing.
    EXPECT_EQ(Names(storage), (std::vector<std::u16string>{u".", u"..", u"later", u"renamed", u"Bee"}));
}

// A storage that can have no more blocks, as on a full disk, once refuse is set.
class BLOCKLESS_STORAGE : public TRV_STORAGE
{
public:
    using TRV_STORAGE::TRV_STORAGE;
    // While refuse is false the test short-circuits and granted is not used up. With refuse set
    // and granted at 1, the first call gets a block and the second fails with TRV_ENOSPC. A call
    // made while the base constructor runs goes to the base version, so it does not read the
    // members before they are set.
    std::uint16_t AllocateBlock() override
    {
        if (!refuse || granted-- > 0) return TRV_STORAGE::AllocateBlock();
        error = TRV_ENOSPC;
        return 0;
    }
    std::uint32_t CurrentSize() { return currentDirectory->ObjectStats()->size; }
    // Compared before and after a failed call, this shows whether the call kept an inode it had
    // taken.
    std::uint32_t FreeInode() const { return header.FreeInode(); }
    bool refuse = false;
    int granted = 0; // blocks still had once refuse is set
};

TEST_F(STORAGE_TEST, ARenameWhoseLongerNameFindsNoRoomKeepsTheEntryUnderItsOldName)
{
    // A directory of one block, and one large enough to be held in memory whole.
    for (const int fillers : {1, 39})
    {
        SCOPED_TRACE(std::to_string(fillers) + " entries before the one renamed");
        BLOCKLESS_STORAGE storage(u"full", TRV_OPEN_MEMORY);
        ASSERT_EQ(storage.error, 0);
        std::vector<std::u16string> names = {u".", u".."};
        for (int i = 0; i < fillers; i++)
        {
            names.push_back(std::u16string(60, u'a' + i % 26) + WidenPath(std::to_string(i)));
            ASSERT_TRUE(WriteObject(storage, names.back(), "f"));
        }
        // A record takes 10 bytes and two per character: the last one named here ends the
        // directory's last block.
        const std::uint32_t size = storage.CurrentSize();
        // The size is rounded up to whole blocks. With one filler it is 26 + 10 + 2 x 61 = 158, so
        // end is 256 and the last name gets (98 - 10) / 2 = 44 characters. A gap under 12 bytes
        // has no room for a record with even one character, so the name then fills the following
        // block too.
        std::uint32_t end = (size + 255) / 256 * 256;
        if (end - size < 12) end += 256;
        const std::u16string last(static_cast<std::size_t>(end - size - 10) / 2, u'z');
        // A name below the limit can still take one more "z", so the rename fails for want of room
        // and not because its name is too long.
        ASSERT_LT(last.size(), TRV_MAX_NAME_LENGTH);
        ASSERT_TRUE(WriteObject(storage, last, "s"));
        ASSERT_EQ(storage.CurrentSize(), end);
        names.push_back(last);

        storage.refuse = true;
        // The longer name needs two bytes more than the old record, and that record ended the
        // block, so the rename cannot do without a new one.
        EXPECT_EQ(storage.RenameEntry(last.c_str(), (last + u"z").c_str()), -1);
        EXPECT_EQ(storage.error, TRV_ENOSPC);
        storage.error = 0;
        storage.refuse = false;
        EXPECT_EQ(ReadObject(storage, last), "s");
        EXPECT_EQ(Names(storage), names);
        EXPECT_EQ(storage.RenameEntry(last.c_str(), (last + u"z").c_str()), 0) << "with room it goes";
        EXPECT_EQ(ReadObject(storage, last + u"z"), "s");
    }
}

TEST_F(STORAGE_TEST, ACreateWhoseRecordFindsNoRoomGivesItsInodeBack)
{
    BLOCKLESS_STORAGE storage(u"full", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    // The root's first block ends with the record of "a...": the next record needs a block.
    ASSERT_TRUE(WriteObject(storage, std::u16string(110, u'a'), "a"));
    // 26 bytes for the dots and 10 + 2 x 110 for the name make exactly 256. With any space left
    // over, the create below would need no new block and would succeed.
    ASSERT_EQ(storage.CurrentSize(), 256u);
    const std::uint32_t expected = storage.FreeInode();
    storage.refuse = true;
    {
        // The failed object goes out of scope before the next create, so what it took must be back
        // by then.
        TRV_STORED_OBJECT failed(&storage, u"failed", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(failed.error, TRV_ENOSPC);
    }
    EXPECT_EQ(storage.error, 0) << "the object carries the failure";
    storage.refuse = false;
    TRV_STORED_OBJECT made(&storage, u"made", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(made.error, 0);
    EXPECT_EQ(made.ObjectStats()->inode, expected) << "the inode the failed create took is free again";
}

TEST_F(STORAGE_TEST, AnEntryThatFindsNoRoomLeavesTheDirectoryAsItWas)
{
    struct CASE
    {
        const char *what;
        // The same call is made twice on one storage, first refused and then with room, so the
        // first must leave nothing under the name "made".
        int (*make)(BLOCKLESS_STORAGE &storage);
        int granted; // the new directory's own block comes first
    };
    const CASE cases[] = {
        {"a directory", [](BLOCKLESS_STORAGE &storage) { return storage.MakeDirectory(u"made"); }, 1},
        {"a second name", [](BLOCKLESS_STORAGE &storage) { return storage.LinkEntry(u"first", u"made"); }, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        BLOCKLESS_STORAGE storage(u"full", TRV_OPEN_MEMORY);
        ASSERT_EQ(storage.error, 0);
        // "." and ".." take 26 bytes, "first" 20 and a record 10 and two per character: the
        // root's first block is full.
        ASSERT_TRUE(WriteObject(storage, u"first", "f"));
        ASSERT_TRUE(WriteObject(storage, std::u16string(100, u'a'), "a"));
        ASSERT_EQ(storage.CurrentSize(), 256u);
        const std::uint32_t freeInode = storage.FreeInode();
        storage.refuse = true;
        // MakeDirectory gets the block for its own records and then fails on the root's second
        // block, so it has something to undo. LinkEntry needs only the root's block and gets none.
        storage.granted = c.granted;
        EXPECT_EQ(c.make(storage), -1);
        EXPECT_EQ(storage.error, TRV_ENOSPC);
        EXPECT_EQ(storage.FreeInode(), freeInode) << "no inode is lost";
        storage.error = 0;
        storage.refuse = false;
        std::vector<std::u16string> names = {u".", u"..", u"first", std::u16string(100, u'a')};
        EXPECT_EQ(Names(storage), names);
        EXPECT_EQ(ReadObject(storage, u"first"), "f");
        EXPECT_EQ(c.make(storage), 0) << "with room it goes";
        names.push_back(u"made");
        EXPECT_EQ(Names(storage), names);
    }
}

TEST_F(StorageDirectories, DeleteEntryRefusesOpenAndMissingEntries)
{
    {
        // The view keeps the object open only within these braces, so the last deletion of the
        // test is not held up by it.
        TRV_STORED_OBJECT_VIEW open(&storage, u"~A~obj");
        EXPECT_EQ(storage.DeleteEntry(u"~A~obj"), -1);
        EXPECT_EQ(storage.error, 0);
    }
    EXPECT_EQ(storage.DeleteEntry(u"~A~none"), -1);
    EXPECT_EQ(storage.error, TRV_ENOENT);
    // This entry exists and is closed, so the error left by the missing one is the only reason for
    // the refusal. Once that is cleared, the same call succeeds.
    EXPECT_EQ(storage.DeleteEntry(u"~A~obj"), -1) << "nothing works while error is set";
    storage.error = 0;
    EXPECT_EQ(storage.DeleteEntry(u"~A~obj"), 0);
    EXPECT_EQ(ReadObject(storage, u"~A~obj"), "<error 2>");
}

TEST_F(StorageDirectories, NamesBeyondTheFormatAreRefused)
{
    // 128 characters is the longest name accepted; the object and the directory tried below have
    // 129.
    const std::u16string longest(128, u'n');
    EXPECT_TRUE(WriteObject(storage, longest, "fits"));
    EXPECT_EQ(ReadObject(storage, longest), "fits");
    TRV_STORED_OBJECT tooLong(&storage, (longest + u"n").c_str(), 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    EXPECT_EQ(tooLong.error, TRV_EINVAL);
    EXPECT_EQ(storage.MakeDirectory((longest + u"n").c_str()), -1);
    // A search finds nothing while an error is set, so this also shows that the two refusals left
    // none on the storage.
    EXPECT_EQ(storage.FindFirstName((longest).c_str()), longest) << "the search returns the whole name";
    EXPECT_EQ(Names(storage).back(), longest) << "the directory stays readable";
}

} // namespace
