// Opening storages: the bytes of a new file, versions, the search path, the open flags,
// memory and temporary storages, and damaged files.
#include "foundation/storage/storage.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/stored_object.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace
{

namespace fs = std::filesystem;

using Storage = STORAGE_TEST;

// The file a new storage commits: header, one inode block, the root's records. Every
// byte is placed by its offset here, not through the layout code under test.
std::vector<std::uint8_t> NewFileImage(std::uint32_t now)
{
    // Six blocks of 256 bytes: 0 the header, 1 the inodes, 5 the root's records. Blocks 2 to 4 get
    // nothing below and must come out as zeros.
    std::vector<std::uint8_t> image(6 * 256, 0);
    // Writes value low byte first whatever the machine's byte order: put(66, 0x05AF, 2) gives AF
    // at 66 and 05 at 67.
    auto put = [&](std::size_t at, std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; i++)
            image[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const char signature[] = "Torv Data File Version 4.5\x1A";
    std::memcpy(image.data(), signature, 27);
    put(64, 4, 1);      // majorVersion
    put(65, 5, 1);      // minorVersion
    put(66, 0x05AF, 2); // magic
    put(68, now, 4);    // createTime
    put(72, now, 4);    // modifyTime
    put(82, 1, 2);      // openCount: the creating open
    put(84, 1, 2);      // free-inode head, low word
    put(88, 1, 2);      // inode block 0 at block 1
    const std::size_t inodes = 256;
    // 26 is the 12 bytes of the record for "." plus the 14 of the one for "..", whose name has one
    // more 16-bit character.
    put(inodes + 0, 26, 4); // the root: size
    put(inodes + 4, now, 4);
    put(inodes + 8, now, 4);
    put(inodes + 12, 5, 2);      // direct[0]: its records in block 5
    // The top bit marks a directory; the count of 2 matches the two records below, which both name
    // inode 0.
    put(inodes + 60, 0x8002, 2); // linkCount
    // Inode 0 is the root, so the free chain starts at 1. Inode 15 points to 16, the first inode
    // of a second inode block, which the header does not list yet.
    for (std::uint32_t inode = 1; inode < 16; inode++)
        put(inodes + 64 * inode + 62, inode + 1, 2); // free, chained to the next
    const std::uint8_t records[] = {0, 0, 0, 0, 0, 0, 0, 0,    0x01, 0x80, '.', 0,   0,
                                    0, 0, 0, 0, 0, 0, 0, 0x02, 0x80, '.',  0,   '.', 0};
    std::memcpy(image.data() + 5 * 256, records, sizeof records);
    return image;
}

TEST_F(Storage, NewStorageCommitsTheEmptyFileByteForByte)
{
    {
        // The inner block ends the storage's life, so the checks after it see what it leaves on
        // disk.
        TRV_STORAGE storage(Path16("new.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage.error, 0);
        EXPECT_FALSE(fs::exists(Path("new.dat"))) << "nothing reaches the real file before a commit";
        ASSERT_EQ(storage.Commit(0), 0);
    }
    EXPECT_EQ(FileBytes("new.dat"), NewFileImage(NOW));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
        << "the working copy is gone with the storage";
}

TEST_F(Storage, ReopenedFileCountsItsOpensAndKeepsItsCreateTime)
{
    MakeFile("a.dat", {});
    clock.Set(NOW + 100);
    {
        // The creating open counted 1 and this one counts 2. The commit stores that, so the view
        // below arrives at 3.
        TRV_STORAGE storage(Path16("a.dat").c_str(), TRV_OPEN_READ_WRITE);
        ASSERT_EQ(storage.error, 0);
        EXPECT_EQ(storage.StorageStats()->wordA, 2);
        EXPECT_EQ(storage.Commit(0), 0);
    }
    TRV_STORAGE_VIEW view(Path16("a.dat").c_str());
    ASSERT_EQ(view.error, 0);
    const TRV_STORAGE_STATS *stats = view.StorageStats();
    EXPECT_EQ(stats->wordA, 3) << "a view counts in memory only";
    EXPECT_EQ(stats->createTime, NOW);
    EXPECT_EQ(stats->modifyTime, NOW) << "nothing was modified";
    EXPECT_EQ(stats->size, 1536u);
    EXPECT_EQ(stats->count, 1);
}

TEST_F(Storage, OlderVersionsOpenAndConvert)
{
    MakeFile("v.dat", {{u"x", "data"}});
    std::vector<std::uint8_t> original = FileBytes("v.dat");
    struct CASE
    {
        std::uint8_t major, minor;
        std::int16_t version;
    };
    for (const CASE c : {CASE{3, 0, 306}, CASE{3, 3, 306}, CASE{4, 0, 405}, CASE{4, 7, 405}})
    {
        std::vector<std::uint8_t> bytes = original;
        bytes[64] = c.major;
        bytes[65] = c.minor;
        bytes[25] = static_cast<std::uint8_t>('0' + c.minor);
        // Taken as the high word of the free inode, this would give 0x12340002, far past the
        // format's last inode, 17695, and writing y could not get inode 2.
        if (c.major == 3 && c.minor == 0) PutU16(bytes.data() + 80, 0x1234); // no inode high word in 3.0
        PlantBytes("old.dat", bytes);
        {
            TRV_STORAGE_VIEW view(Path16("old.dat").c_str());
            ASSERT_EQ(view.error, 0) << int(c.major) << "." << int(c.minor);
            EXPECT_EQ(view.FormatVersion(), c.version);
            EXPECT_EQ(ReadObject(view, u"x"), "data");
        }
        {
            TRV_STORAGE storage(Path16("old.dat").c_str(), TRV_OPEN_READ_WRITE);
            ASSERT_EQ(storage.error, 0);
            EXPECT_TRUE(WriteObject(storage, u"y", "more"));
            TRV_STORED_OBJECT_VIEW y(&storage, u"y");
            EXPECT_EQ(y.ObjectStats()->inode, 2u) << "the free inode head reads as 2";
            ASSERT_EQ(storage.Commit(0), 0);
        }
        // The commit writes the converted header: 4.x becomes 4.5 with the whole signature
        // renewed, while 3.x stays with major version 3 and becomes 3.6.
        const std::vector<std::uint8_t> written = FileBytes("old.dat");
        if (c.major == 4)
        {
            EXPECT_EQ(std::memcmp(written.data(), "Torv Data File Version 4.5\x1A", 27), 0);
            EXPECT_EQ(written[65], 5);
        }
        else
        {
            EXPECT_EQ(written[64], 3);
            EXPECT_EQ(written[65], 6);
            EXPECT_EQ(written[25], '6');
        }
    }
}

TEST_F(Storage, FilesThatAreNoStorageFailWithError19)
{
    MakeFile("good.dat", {{u"x", std::string(600, 'x')}});
    const std::vector<std::uint8_t> good = FileBytes("good.dat");
    struct CASE
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<CASE> cases;
    // Adds a copy of the good file with one byte changed, so that the error can come from that
    // byte only.
    auto patched = [&](const char *what, std::size_t at, std::uint8_t value)
    {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        cases.push_back({what, bytes});
    };
    cases.push_back({"empty file", {}});
    cases.push_back({"text file", std::vector<std::uint8_t>(300, 'a')});
    cases.push_back({"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 200)});
    cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 256)});
    cases.push_back({"inode block cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 300)});
    patched("wrong magic", 66, 0xAE);
    patched("major version 2", 64, 2);
    patched("root is no directory", 256 + 61, 0x00);
    // Block 0 is the header, so 0 in this list means no inode block. The word's high byte is
    // already 0, and clearing the low byte is enough.
    patched("no first inode block", 88, 0);
    // Changing the high byte turns block 1 into 0x7F01 = 32513, while the file ends after block 8.
    patched("inode block beyond the end", 89, 0x7F);
    for (const CASE &c : cases)
    {
        PlantBytes("bad.dat", c.bytes);
        TRV_STORAGE_VIEW view(Path16("bad.dat").c_str());
        EXPECT_EQ(view.error, TRV_EINVAL) << c.what;
        TRV_STORAGE storage(Path16("bad.dat").c_str(), TRV_OPEN_READ_WRITE);
        EXPECT_EQ(storage.error, TRV_EINVAL) << c.what;
        TRV_STORAGE_VIEW fromBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(fromBytes.error, TRV_EINVAL) << c.what;
    }
}

TEST_F(Storage, DamagedContentFailsTheReadsNotTheProgram)
{
    MakeFile("good.dat", {{u"x", std::string(600, 'x')}, {u"y", "why"}});
    const std::vector<std::uint8_t> good = FileBytes("good.dat");
    // Blocks: 5 the root's records, 6 to 8 the data of x, 9 the data of y. Records of
    // x and y start at 26 and 38 of block 5.
    struct PATCH
    {
        std::size_t at;
        std::vector<std::uint8_t> value;
    };
    struct CASE
    {
        const char *what;
        std::vector<PATCH> patches;
        std::string x;  // what reading x gives
        int opened = 0; // the open's error: a root whose records lead nowhere is damaged
    };
    const std::size_t inodeOfX = 256 + 64;
    const std::size_t recordOfX = 5 * 256 + 26;
    // Words are patched low byte first, so {0x00, 0x40} is block 16384. In the inode, offset 12 is
    // direct[0], 14 direct[1], 54 the single block and 60 the link count. Block number 0 is a
    // hole: bytes 256 to 511 of x read as zeros. Size 0x6000 = 24576 reaches into the single
    // block's range. Inode 20 belongs to inode block 1, which the header does not list; 65534 is
    // past the format's last inode and already fails the open.
    const CASE cases[] = {
        {"block of x beyond the end", {{inodeOfX + 12, {0x00, 0x40}}}, "<short read -1>"},
        {"block of x never written",
         {{inodeOfX + 14, {0, 0}}},
         std::string(600, 'x').replace(256, 256, 256, '\0')},
        {"single block beyond the end",
         {{inodeOfX, {0x00, 0x60, 0, 0}}, {inodeOfX + 54, {0x00, 0x40}}},
         "<error 19>"}, // a size past the file already fails the object's open
        {"name longer than 128", {{recordOfX + 8, {0xFF, 0x80}}}, "", TRV_EINVAL},
        {"inode beyond the format", {{recordOfX, {0xFE, 0xFF}}}, "", TRV_EINVAL},
        {"inode without inode block", {{recordOfX, {20, 0}}}, "<error 19>"},
        {"inode free", {{inodeOfX + 60, {0, 0}}}, "<error 2>"},
        {"size beyond the largest object", {{inodeOfX, {0xFF, 0xFF, 0xFF, 0x7F}}}, "<error 19>"},
    };
    for (const CASE &c : cases)
    {
        std::vector<std::uint8_t> bytes = good;
        for (const PATCH &patch : c.patches)
            std::copy(patch.value.begin(), patch.value.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(patch.at));
        TRV_STORAGE_VIEW view(bytes.data(), bytes.size());
        ASSERT_EQ(view.error, c.opened) << c.what;
        if (c.opened != 0) continue;
        EXPECT_EQ(ReadObject(view, u"x"), c.x) << c.what;
        // The read may have left its error in the view. It is cleared so that the search is judged
        // by itself: damage to x must not stop the root from being listed.
        view.error = 0;
        EXPECT_NE(view.FindFirstName(u"*"), nullptr) << c.what;
    }
}

TEST_F(Storage, MissingFilesFailWithError2)
{
    TRV_STORAGE_VIEW view(Path16("none.dat").c_str());
    EXPECT_EQ(view.error, TRV_ENOENT);
    TRV_STORAGE storage(Path16("none.dat").c_str(), TRV_OPEN_READ_WRITE);
    EXPECT_EQ(storage.error, TRV_ENOENT);
    TRV_STORAGE inMissingDirectory(Path16("no/dir.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    EXPECT_EQ(inMissingDirectory.error, TRV_ENOENT);
    // The cast gives the null pointer the type of the two literals, which the braced list needs.
    // "dir/" names a directory but no file, and counts as no name.
    for (const TRV_ICHAR *none : {static_cast<const TRV_ICHAR *>(nullptr), u"", u"dir/"})
    {
        TRV_STORAGE_VIEW noName(none);
        EXPECT_EQ(noName.error, TRV_EINVAL) << "no name given";
        TRV_STORAGE noNameToo(none, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        EXPECT_EQ(noNameToo.error, TRV_EINVAL);
    }
}

TEST_F(Storage, NameMayCarryAnObjectPathThatOpeningIgnores)
{
    MakeFile("a.dat", {{u"x", "1"}});
    // The file has no entry DIR, so an open that followed the path after the file name would fail.
    TRV_STORAGE_VIEW view((Path16("a.dat") + u"~DIR~x").c_str());
    EXPECT_EQ(view.error, 0);
    EXPECT_EQ(view.FileName(), u"a.dat");
}

// The search path for one test: the program object's part, played here.
class StorageSearch : public STORAGE_TEST
{
protected:
    // The order matters. The base class makes the scratch directory first, TORV_PATH is set before
    // the search path is built, and the current directory moves to work last, so that a file in
    // data is found only by searching.
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        fs::create_directories(Path("data"));
        fs::create_directories(Path("work"));
        saved = TRV_SEARCH_PATH::global;
        ::setenv("TORV_PATH", Path("data").c_str(), 1);
        search = new TRV_SEARCH_PATH(nullptr, 0);
        TRV_SEARCH_PATH::global = search;
        ASSERT_EQ(::chdir(Path("work").c_str()), 0);
    }
    void TearDown() override
    {
        // The old search path is put back before this one is deleted, so that the global pointer
        // does not refer to freed memory.
        TRV_SEARCH_PATH::global = saved;
        delete search;
        STORAGE_TEST::TearDown();
    }
    TRV_SEARCH_PATH *search = nullptr;
    TRV_SEARCH_PATH *saved = nullptr;
};

TEST_F(StorageSearch, ReadOnlyOpensFindTheFileAlongTheSearchPath)
{
    MakeFile("data/only.dat", {{u"x", "found"}});
    TRV_STORAGE_VIEW view(u"only.dat");
    ASSERT_EQ(view.error, 0);
    EXPECT_EQ(view.Directory(), Path16("data"));
    EXPECT_EQ(ReadObject(view, u"x"), "found");
    // The search depends on the open flags, not on the class: a TRV_STORAGE opened read-only
    // searches too.
    TRV_STORAGE readOnly(u"only.dat", TRV_OPEN_READ_ONLY);
    EXPECT_EQ(readOnly.error, 0);
}

TEST_F(StorageSearch, ANameWithADirectoryIsFoundUnderThatDirectoryOfTheSearchPath)
{
    fs::create_directories(Path("data/sub"));
    MakeFile("data/sub/only.dat", {{u"x", "below"}});
    TRV_STORAGE_VIEW view(u"sub/only.dat");
    ASSERT_EQ(view.error, 0);
    EXPECT_EQ(view.Directory(), Path16("data/sub"));
    EXPECT_EQ(ReadObject(view, u"x"), "below");

    // A directory of the search path that ends in the separator takes no second one.
    ::setenv("TORV_PATH", (Path("data").string() + "/").c_str(), 1);
    TRV_SEARCH_PATH trailing(nullptr, 0);
    TRV_SEARCH_PATH::global = &trailing;
    TRV_STORAGE_VIEW again(u"sub/only.dat");
    // Put back before the first check, because a failing ASSERT returns from the test and destroys
    // trailing.
    TRV_SEARCH_PATH::global = search;
    ASSERT_EQ(again.error, 0);
    EXPECT_EQ(again.Directory(), Path16("data/sub"));
    EXPECT_EQ(ReadObject(again, u"x"), "below");
}

TEST_F(StorageSearch, WritableOpensTakeTheFileOnlyWhereItIsNamed)
{
    MakeFile("data/only.dat", {{u"x", "found"}});
    const std::vector<std::uint8_t> before = FileBytes("data/only.dat");
    {
        // The file in data is no fallback here: a writable open that searched could change a file
        // the caller did not name.
        TRV_STORAGE storage(u"only.dat", TRV_OPEN_READ_WRITE);
        EXPECT_EQ(storage.error, TRV_ENOENT);
    }
    {
        TRV_STORAGE storage(u"only.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.error, 0);
        EXPECT_EQ(storage.Directory(), Path16("work") + u"/") << "the current directory, as named";
        EXPECT_EQ(ReadObject(storage, u"x"), "<error 2>") << "a new, empty storage";
        EXPECT_TRUE(WriteObject(storage, u"x", "mine"));
        ASSERT_EQ(storage.Commit(3), 0);
    }
    // Neither the write nor the commit may reach the file in data: its bytes stay the same and no
    // only.bk1 appears beside it.
    EXPECT_EQ(FileBytes("data/only.dat"), before);
    EXPECT_FALSE(fs::exists(Path("data/only.bk1")));
    EXPECT_TRUE(fs::exists(Path("work/only.dat")));
}

TEST_F(Storage, ViewOverBytesReadsLikeTheFile)
{
    MakeFile("a.dat", {{u"x", "bytes"}});
    const std::vector<std::uint8_t> bytes = FileBytes("a.dat");
    TRV_STORAGE_VIEW view(bytes.data(), bytes.size());
    ASSERT_EQ(view.error, 0);
    EXPECT_EQ(ReadObject(view, u"x"), "bytes");
    EXPECT_EQ(view.StorageStats()->size, bytes.size());
}

TEST_F(Storage, ReadOnlyStoragesRefuseEveryChange)
{
    MakeFile("a.dat", {{u"x", "keep"}});
    const std::vector<std::uint8_t> before = FileBytes("a.dat");
    TRV_STORAGE storage(Path16("a.dat").c_str(), TRV_OPEN_READ_ONLY);
    ASSERT_EQ(storage.error, 0);
    EXPECT_TRUE(storage.TempName().empty());
    EXPECT_EQ(storage.MakeDirectory(u"D"), -1);
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, 0);
        ASSERT_EQ(object.error, 0);
        EXPECT_EQ(object.WriteInt16(1), -1);
        // The refused write returns -1 but leaves the object's error at 0, so a caller has to look
        // at the result.
        EXPECT_EQ(object.error, 0);
        TRV_STORED_OBJECT create(&storage, u"new", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        EXPECT_EQ(create.error, TRV_ENOENT) << "objects of a read-only storage are never made";
    }
    // 0 is the failure value, since block 0 is the header and is not handed out.
    EXPECT_EQ(storage.AllocateBlock(), 0);
    EXPECT_EQ(storage.WriteBack(), -1);
    EXPECT_EQ(storage.error, TRV_EACCES);
    // Cleared so that the next check sees the error of Commit and not the one WriteBack left.
    storage.error = 0;
    EXPECT_EQ(storage.Commit(0), -1);
    EXPECT_EQ(storage.error, TRV_EACCES);
    storage.error = 0;
    EXPECT_EQ(storage.DeleteEntry(u"x"), -1);
    EXPECT_EQ(FileBytes("a.dat"), before);
}

TEST_F(Storage, TemporaryStoragesHaveAHeaderAndLeaveNothingBehind)
{
    std::u16string workingCopy;
    {
        OPEN_STORAGE storage(Path16("test").c_str(),
                             TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE | TRV_OPEN_TEMPORARY);
        ASSERT_EQ(storage.error, 0);
        workingCopy = storage.TempName();
        ASSERT_FALSE(workingCopy.empty());
        ASSERT_EQ(storage.MakeDirectory(u"~D"), 0);
        EXPECT_TRUE(WriteObject(storage, u"~D~x", std::string(1000, 'a')));
        EXPECT_EQ(ReadObject(storage, u"~D~x"), std::string(1000, 'a'));
        EXPECT_EQ(storage.header.InodeBlock(0), 1) << "the root's inode block is not the header";
        const std::string copy = Content(fs::path(workingCopy).filename().string());
        ASSERT_GE(copy.size(), 256u);
        EXPECT_EQ(copy.compare(0, 27, "Torv Data File Version 4.5\x1A"), 0);
        // Commit succeeds on a temporary storage but leaves no file, as the last check of the test
        // shows; WriteBack is refused.
        EXPECT_EQ(storage.Commit(3), 0);
        EXPECT_EQ(storage.WriteBack(), -1);
        EXPECT_EQ(storage.error, TRV_EACCES);
    }
    EXPECT_FALSE(fs::exists(fs::path(workingCopy)));
    // A default-constructed iterator is the end iterator, so equality means that the scratch
    // directory is empty.
    EXPECT_EQ(fs::directory_iterator(root), fs::directory_iterator());
}

TEST_F(Storage, MemoryStoragesHaveNoFixedLimits)
{
    // 2500 bytes take ten blocks, so 40 objects need 400. With the root there are 41 inodes, which
    // take three inode blocks.
    TRV_STORAGE storage(u"copy",
                        TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    ASSERT_EQ(storage.error, 0);
    // Forty inodes and some 400 blocks: far beyond 16 inodes and 64 cached blocks.
    for (int i = 0; i < 40; i++)
        ASSERT_TRUE(WriteObject(storage, u"o" + std::u16string(1, static_cast<char16_t>(u'A' + i)),
                                std::string(2500, static_cast<char>('a' + i % 26))))
            << i;
    // Each object was closed by its last user: all of them are still there.
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(ReadObject(storage, u"o" + std::u16string(1, static_cast<char16_t>(u'A' + i))),
                  std::string(2500, static_cast<char>('a' + i % 26)))
            << i;
    EXPECT_EQ(fs::directory_iterator(root), fs::directory_iterator()) << "no file at all";
}

TEST_F(Storage, MemoryStoragesShareObjectsOpenTwiceAndCountTheirOwnBlocks)
{
    const std::uint16_t memory = TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE;
    TRV_STORAGE first(u"drag", memory);
    TRV_STORED_OBJECT writer(&first, u"drag", 1007, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    // A text takes two bytes a character and two more: 2 + 6 * 2 = 14, and 12 for the five
    // characters of the other one.
    ASSERT_EQ(writer.WriteText(u"window"), 14);
    // The writer is still open, so the text must be visible without a commit, and the reader
    // starts at its own position 0.
    TRV_STORED_OBJECT_VIEW reader(&first, u"drag");
    ASSERT_EQ(reader.error, 0);
    TRV_ICHAR text[16];
    EXPECT_EQ(reader.ReadText(text, 15), 14);
    EXPECT_EQ(std::u16string(text), u"window");
    EXPECT_EQ(reader.objectId, 1007);

    TRV_STORAGE second(u"copy", memory);
    TRV_STORED_OBJECT other(&second, u"copy", 1007, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    ASSERT_EQ(other.WriteText(u"other"), 12);
    EXPECT_EQ(other.MapBlock(0), writer.MapBlock(0)) << "each numbers its blocks from its own start";
    // Writing left the position behind the text. Reading "window" again shows that the other
    // object, with the same block number, did not overwrite it.
    writer.position = 0;
    EXPECT_EQ(writer.ReadText(text, 15), 14);
    EXPECT_EQ(std::u16string(text), u"window");
}

TEST_F(Storage, CacheVictimIsTheMostRecentlyUsedUnlockedBlock)
{
    // Set before the storage is made, because the cache table is sized then. The fixture's
    // TearDown puts 64 back.
    TRV_STORAGE_VIEW::cacheSetting = 4;
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    std::uint16_t blocks[6];
    for (std::uint16_t &block : blocks)
        block = storage.AllocateBlock();
    ASSERT_EQ(storage.cacheTable.size(), 4u);
    // Lock three, then free the newest: the next miss takes the front unlocked entry.
    std::uint8_t *a = storage.LockBlock(blocks[0]);
    std::uint8_t *b = storage.LockBlock(blocks[1]);
    std::uint8_t *c = storage.LockBlock(blocks[2]);
    ASSERT_TRUE(a && b && c);
    std::uint8_t *d = storage.LockBlock(blocks[3]);
    ASSERT_TRUE(d);
    d[0] = 0x44;
    // Released as modified, this is now the only unlocked buffer, so locking blocks[4] has to
    // evict blocks[3].
    storage.ReleaseBlock(d, true);
    std::uint8_t *e = storage.LockBlock(blocks[4]);
    ASSERT_EQ(e, d) << "the released block's buffer is reused";
    EXPECT_FALSE(storage.IsBlockInMemory(blocks[3]));
    // With a, b, c and e locked the lock must fail rather than take a buffer still in use.
    EXPECT_EQ(storage.LockBlock(blocks[5]), nullptr) << "every buffer locked";
    EXPECT_EQ(storage.error, TRV_ERANGE);
    storage.error = 0;
    for (std::uint8_t *p : {a, b, c, e})
        storage.ReleaseBlock(p, false);
    std::uint8_t *again = storage.LockBlock(blocks[3]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again[0], 0x44) << "a dirty victim is written before its buffer is reused";
    storage.ReleaseBlock(again, false);
    EXPECT_EQ(storage.LockBlock(0), nullptr);
}

TEST_F(Storage, CacheBuffersAreMadeOnlyForTheSlotsInUse)
{
    OPEN_STORAGE storage(u"m", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    std::uint16_t blocks[40];
    for (std::uint16_t &block : blocks)
        block = storage.AllocateBlock();
    // One block at a time, then four held at once: four slots serve them all.
    for (std::uint16_t block : blocks)
    {
        std::uint8_t *buffer = storage.LockBlock(block);
        ASSERT_TRUE(buffer);
        buffer[0] = static_cast<std::uint8_t>(block);
        storage.ReleaseBlock(buffer, true);
    }
    std::uint8_t *held[4];
    // All four are locked before the first is checked, so two blocks sharing one buffer would show
    // as a wrong mark.
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE(held[i] = storage.LockBlock(blocks[i]));
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(held[i][0], static_cast<std::uint8_t>(blocks[i])) << i;
        storage.ReleaseBlock(held[i], false);
    }
    // A null group is one whose slots were not needed yet. The table has its 64 entries in any
    // case; only the buffers follow use.
    std::size_t made = 0;
    for (const auto &group : storage.cacheGroups)
        made += group != nullptr;
    EXPECT_EQ(storage.cacheTable.size(), 64u);
    EXPECT_EQ(made, 1u) << "buffers for slots 0 to 3 only";
}

TEST_F(Storage, NoBlockNumberWrapsOntoTheHeader)
{
    OPEN_STORAGE storage(u"big", TRV_OPEN_MEMORY);
    ASSERT_EQ(storage.error, 0);
    std::uint32_t last = 0;
    for (;;)
    {
        const std::uint16_t block = storage.AllocateBlock();
        if (!block) break;
        // Numbers must rise strictly. After 65535 a 16-bit counter would wrap to 0, the header,
        // and go on to blocks already in use; running out has to end in 0 and an error instead.
        ASSERT_GT(block, last);
        last = block;
    }
    EXPECT_EQ(last, 65535u);
    EXPECT_EQ(storage.error, TRV_EINVAL);
    storage.error = 0;
    const std::vector<std::uint8_t> before = storage.Image();
    {
        TRV_STORED_OBJECT object(&storage, u"x", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0) << "the new inode block fits below the last block";
        const std::string bytes(256, 'z');
        // 256 bytes need exactly one data block, and none is left. The write fails, and the
        // object's first block stays unmapped, which MapBlock reports as 0.
        EXPECT_EQ(object.WriteBytes(bytes.data(), 1, 256), -1) << "no block left for the data";
        EXPECT_EQ(object.error, TRV_EINVAL);
        EXPECT_EQ(object.MapBlock(0), 0);
    }
    const std::vector<std::uint8_t> after = storage.Image();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 256, after.begin()))
        << "the header block is untouched";
}

} // namespace

namespace
{

// What opening name as a view and for change gives, in a child process that is ended after
// a few seconds: an open that waits fails the test instead of holding it. -1 for an open
// that did not come back.
std::pair<int, int> OpenErrorsInAChild(const std::u16string &name)
{
    int pipe[2];
    // -2 tells a pipe that could not be made from an open that hung, which gives -1.
    if (::pipe(pipe) != 0) return {-2, -2};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::alarm(5);
        // The alarm's signal ends the child by default, even while it is blocked inside an open.
        TRV_STORAGE_VIEW view(name.c_str());
        TRV_STORAGE storage(name.c_str(), TRV_OPEN_READ_WRITE);
        const int errors[2] = {view.error, storage.error};
        // Two ints are small enough for a pipe to take in one piece, so the parent's single read
        // gets both. _exit ends the child without running the test program's exit handlers or
        // flushing output buffers it inherited.
        if (::write(pipe[1], errors, sizeof errors) != sizeof errors) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipe[1]);
    int errors[2] = {-1, -1};
    // The parent has closed its own write end, so if the child dies without writing, the read
    // returns 0 instead of waiting, and both errors become -1.
    if (::read(pipe[0], errors, sizeof errors) != sizeof errors) errors[0] = errors[1] = -1;
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {errors[0], errors[1]};
}

TEST_F(Storage, AResourceFileThatIsNoRegularFileIsRefusedAtOnce)
{
    // Nobody holds the other end of this FIFO, so an ordinary blocking open for reading would wait
    // for a writer until the alarm.
    ASSERT_EQ(::mkfifo(Path("pipe.dat").c_str(), 0600), 0);
    const auto [view, storage] = OpenErrorsInAChild(Path16("pipe.dat"));
    EXPECT_EQ(view, TRV_EACCES) << (view == -1 ? "the open waited" : "");
    EXPECT_EQ(storage, TRV_EACCES) << (storage == -1 ? "the open waited" : "");
}

} // namespace

namespace
{

TEST_F(Storage, ObjectsThroughEveryInodeTableReadBackInAView)
{
    constexpr int COUNT = 9600; // past inode 9,504, the first of the double-indirect table
    {
        TRV_STORAGE storage(Path16("inodes.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        for (int d = 0; d < 16; d++)
            ASSERT_EQ(storage.MakeDirectory((u"~D" + std::u16string(1, char16_t(u'a' + d))).c_str()), 0);
        for (int i = 0; i < COUNT; i++)
        {
            // The content is the object's own number, so an inode found through the wrong table
            // shows as another object's text.
            const std::string name = std::to_string(i);
            ASSERT_TRUE(WriteObject(storage, u"~D" + std::u16string(1, char16_t(u'a' + i % 16)) + u"~" +
                                                 std::u16string(name.begin(), name.end()),
                                    name));
        }
        ASSERT_EQ(storage.Commit(0), 0);
    }
    TRV_STORAGE_VIEW view(Path16("inodes.dat").c_str());
    ASSERT_EQ(view.error, 0);
    // The four objects have inodes 22, 2017, 9017 and 9616. The first is in the header's range,
    // below 1312, the next two in the single table's, and the last in the double table's, from
    // 9504 on. The second round reads each again after the others have used the cache.
    for (int round = 0; round < 2; round++)
        for (int i : {5, 2000, 9000, COUNT - 1})
        {
            const std::string name = std::to_string(i);
            const std::u16string path =
                u"~D" + std::u16string(1, char16_t(u'a' + i % 16)) + u"~" + std::u16string(name.begin(), name.end());
            EXPECT_EQ(ReadObject(view, path), name) << name;
            TRV_STORED_OBJECT_VIEW object(&view, path.c_str());
            ASSERT_EQ(object.error, 0);
            // Inode 0 is the root and 1 to 16 are the directories, so object 0 has inode 17.
            EXPECT_EQ(object.ObjectStats()->inode, static_cast<std::uint32_t>(i + 17)) << "16 directories first";
        }
    EXPECT_EQ(view.error, 0);
}

} // namespace
