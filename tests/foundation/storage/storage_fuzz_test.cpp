// Mutated and truncated storage files, from a fixed seed: opening, walking, reading,
// changing and committing them, and loading character maps from them, must fail with an
// error or work, never crash or read outside what they were given. Run under the
// sanitizers by `./build.sh test --sanitize`.
//
// Every input that once crashed is kept in regressions/ beside this file and replayed by
// the first test. Set TORV_FUZZ_SAVE to a file name to have each input written there
// before it is tried, so that the one that crashed can be kept; TORV_FUZZ_SEED adds to
// the fixed seeds and TORV_FUZZ_ROUNDS multiplies the number of inputs, for longer runs
// by hand.
//
// Sections:
//   [1] Inputs: the seed files and the mutations
//   [2] Exercising one input
//   [3] Tests
#include "foundation/errors.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using BYTES = std::vector<std::uint8_t>;
using std::u16string;

// [1] Inputs ------------------------------------------------------------------------------

// The same numbers on every standard library: the raw engine, no distributions.
class MUTATOR
{
public:
    explicit MUTATOR(std::uint32_t seed) : engine(seed) {}

    std::uint32_t Below(std::uint32_t bound)
    {
        return bound ? static_cast<std::uint32_t>(engine() % bound) : 0;
    }

    BYTES Mutate(const BYTES &seed)
    {
        BYTES bytes = seed;
        const std::uint32_t edits = 1 + Below(8);
        for (std::uint32_t i = 0; i < edits && !bytes.empty(); ++i)
        {
            // Most damage goes where the structure is: the header, the first inode
            // block, the root directory and the first index blocks.
            const std::uint32_t span =
                Below(4) == 0
                    ? static_cast<std::uint32_t>(bytes.size())
                    : std::min<std::uint32_t>(static_cast<std::uint32_t>(bytes.size()), 24 * TRV_BLOCK_SIZE);
            const std::uint32_t at = Below(span);
            static const std::uint8_t SPECIAL[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE, 0x10};
            switch (Below(4))
            {
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:
                bytes[at] = SPECIAL[Below(sizeof SPECIAL)];
                break;
            case 2: // a 16-bit number: block numbers, counts, name lengths
                bytes[at] = static_cast<std::uint8_t>(engine());
                if (at + 1 < bytes.size()) bytes[at + 1] = SPECIAL[Below(sizeof SPECIAL)];
                break;
            default:
                bytes[at] = static_cast<std::uint8_t>(engine());
                break;
            }
        }
        if (Below(8) == 0) bytes.resize(Below(static_cast<std::uint32_t>(bytes.size())));
        return bytes;
    }

private:
    std::mt19937 engine;
};

BYTES ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return BYTES(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t EnvironmentNumber(const char *name, std::uint32_t otherwise)
{
    const char *value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

std::uint32_t Seed(std::uint32_t fixed)
{
    return fixed + EnvironmentNumber("TORV_FUZZ_SEED", 0);
}

int Rounds(int count)
{
    return count * static_cast<int>(EnvironmentNumber("TORV_FUZZ_ROUNDS", 1));
}

void SaveInput(const BYTES &bytes)
{
    if (const char *name = std::getenv("TORV_FUZZ_SAVE"))
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// [2] Exercising one input ----------------------------------------------------------------

// Bounds of the walk: a damaged file can make a directory its own descendant.
constexpr int MAX_DEPTH = 6;
constexpr int MAX_OBJECTS = 400;
constexpr std::uint32_t MAX_READ = 64 * 1024;

bool KnownError(int error)
{
    return error == TRV_ENOENT || error == TRV_EACCES || error == TRV_EBADF || error == TRV_ENOMEM ||
           error == TRV_EINVAL || error == TRV_ERANGE;
}

class WALKER
{
public:
    explicit WALKER(TRV_STORAGE_VIEW &storage) : storage(storage) {}

    // Reads every object it can reach: path -> content, or nothing for a failed read.
    std::map<u16string, std::string> contents;

    void Walk(const u16string &directory, int depth)
    {
        if (depth > MAX_DEPTH || storage.error) return;
        TRV_DIRECTORY_LISTING *listing = storage.OpenDirectory(directory.c_str());
        if (!listing) return;
        std::vector<TRV_DIRECTORY_RECORD> records;
        for (TRV_DIRECTORY_RECORD *record = listing->NextEntry(); record && records.size() < 200;
             record = listing->NextEntry())
            records.push_back(*record);
        delete listing;
        for (const TRV_DIRECTORY_RECORD &record : records)
        {
            const u16string name = record.name;
            if (name == u"." || name == u".." || name.empty() || ++visited > MAX_OBJECTS) continue;
            const u16string path = directory == u"~" ? u"~" + name : directory + u"~" + name;
            Visit(path, depth);
        }
    }

    void Searches()
    {
        int found = 0;
        for (const TRV_ICHAR *name = storage.FindFirstName(u"*"); name && found < 500;
             name = storage.FindNextName())
            ++found;
        found = 0;
        for (const TRV_ICHAR *name = storage.FindFirstById(1007); name && found < 500;
             name = storage.FindNextById())
            ++found;
        TRV_ICHAR current[64];
        storage.CurrentDirectory(current, 64);
        storage.StorageStats();
    }

private:
    void Visit(const u16string &path, int depth)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
        if (object.error)
        {
            EXPECT_TRUE(KnownError(object.error)) << object.error;
            return;
        }
        const TRV_STORAGE_STATS *stats = object.ObjectStats();
        if (!stats) return;
        if (stats->count & TRV_LINK_DIRECTORY)
        {
            if (storage.ChangeDirectory(path.c_str()) == 0)
            {
                TRV_ICHAR current[256];
                storage.CurrentDirectory(current, 256);
                Searches();
                storage.ChangeDirectory(u"~");
            }
            Walk(path, depth + 1);
            return;
        }
        const std::uint32_t size = std::min(stats->size, MAX_READ);
        std::string content(size, '\0');
        const int moved = object.ReadBytes(content.data(), 1, static_cast<int>(size));
        if (moved == static_cast<int>(size) && stats->size <= MAX_READ) contents[path] = content;
        // The same bytes taken as typed fields and texts.
        object.position = 0;
        TRV_ICHAR text[40];
        TRV_ICHAR *newText = nullptr;
        std::int32_t number = 0;
        for (int i = 0; i < 8; ++i)
        {
            object.ReadText(text, 39);
            object.ReadNewText(newText);
            delete[] newText;
            newText = nullptr;
            object.ReadInt32(number);
            TRV_DIRECTORY_RECORD record;
            object.ReadDirEntry(record);
        }
    }

    TRV_STORAGE_VIEW &storage;
    int visited = 0;
};

// Opens bytes as a view and reads everything reachable; the storage's error, or 0.
int ExerciseView(const BYTES &bytes, std::map<u16string, std::string> *contents = nullptr)
{
    TRV_STORAGE_VIEW storage(bytes.data(), bytes.size());
    if (storage.error)
    {
        EXPECT_TRUE(KnownError(storage.error)) << storage.error;
        return storage.error;
    }
    WALKER walker(storage);
    walker.Searches();
    walker.Walk(u"~", 0);
    if (contents) *contents = walker.contents;
    return storage.error;
}

// Loads every code set a damaged "unicode.dat" may still have, and looks characters up.
void ExerciseCodeSets(const BYTES &bytes)
{
    static const TRV_ICHAR *const NAMES[] = {u"IBM_437", u"IBM_850", u"IBM_932", u"IBM_949", u"IBM_950"};
    TRV_STORAGE_VIEW storage(bytes.data(), bytes.size());
    if (storage.error) return;
    for (const TRV_ICHAR *name : NAMES)
    {
        TRV_CODE_SET_TABLES tables;
        const int error = ReadCodeSetTables(storage, name, u"AT", tables);
        if (error)
        {
            EXPECT_TRUE(KnownError(error)) << error;
            storage.error = 0; // go on with the next code set
            continue;
        }
        TRV_CHARACTER_MAP map(name, std::move(tables));
        for (std::uint32_t code = 0; code < 0x10000; code += 0x0FF1)
        {
            map.ToHardwareChar(static_cast<TRV_ICHAR>(code));
            const char two[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
            map.ToUnicodeChar(two);
        }
        storage.error = 0;
    }
}

// [3] Tests -------------------------------------------------------------------------------

class StorageFuzz : public STORAGE_TEST
{
protected:
    // A storage with a little of everything: nested directories, objects through direct,
    // single and double blocks, a second inode block, freed inodes and blocks, typed
    // records and links.
    BYTES SeedStorage()
    {
        {
            TRV_STORAGE storage(Path16("seed.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            EXPECT_EQ(storage.error, 0);
            EXPECT_EQ(storage.MakeDirectory(u"~UIW_WINDOW"), 0);
            EXPECT_EQ(storage.MakeDirectory(u"~UIW_WINDOW~SUB"), 0);
            EXPECT_EQ(storage.MakeDirectory(u"~TRV_DELTA"), 0);
            for (int i = 0; i < 24; ++i)
            {
                const std::string content(static_cast<std::size_t>(i * 37), static_cast<char>('a' + i));
                const u16string name = u"~UIW_WINDOW~W" + u16string(1, static_cast<char16_t>(u'A' + i));
                EXPECT_TRUE(WriteObject(storage, name, content, 1007));
            }
            EXPECT_TRUE(WriteObject(storage, u"~UIW_WINDOW~SUB~MIDDLE", std::string(6000, 'm')));
            EXPECT_TRUE(WriteObject(storage, u"~BIG", std::string(40000, 'b')));
            {
                TRV_STORED_OBJECT record(&storage, u"~TRV_DELTA~REC", 0,
                                         TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
                record.WriteInt16(-2);
                record.WriteText(u"text");
                record.WriteUInt32(7);
            }
            EXPECT_EQ(storage.LinkEntry(u"~BIG", u"~UIW_WINDOW~SUB~LINK"), 0);
            EXPECT_EQ(storage.DeleteEntry(u"~UIW_WINDOW~WC"), 0);
            EXPECT_EQ(storage.DeleteEntry(u"~UIW_WINDOW~WD"), 0);
            EXPECT_EQ(storage.Commit(0), 0);
        }
        return FileBytes("seed.dat");
    }

    static BYTES UnicodeData() { return ReadFile(std::filesystem::path(TORV_TEST_DATA) / "unicode.dat"); }
};

TEST_F(StorageFuzz, InputsThatOnceCrashedFailCleanly)
{
    const std::filesystem::path directory =
        std::filesystem::path(TORV_TEST_SOURCE) / "foundation/storage/regressions";
    if (!std::filesystem::is_directory(directory)) GTEST_SKIP() << "no regression inputs";
    for (const auto &entry : std::filesystem::directory_iterator(directory))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const BYTES bytes = ReadFile(entry.path());
        ExerciseView(bytes);
        ExerciseCodeSets(bytes);
    }
}

TEST_F(StorageFuzz, MutatedFilesFailOrReadButNeverCrash)
{
    const BYTES seed = SeedStorage();
    std::map<u16string, std::string> original;
    ASSERT_EQ(ExerciseView(seed, &original), 0);
    ASSERT_EQ(original.size(), 26u); // 22 windows, MIDDLE, BIG, its link and the record

    MUTATOR mutator(Seed(20240611));
    int failed = 0;
    for (int i = 0; i < Rounds(3000); ++i)
    {
        const BYTES bytes = mutator.Mutate(seed);
        SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        if (ExerciseView(bytes) != 0) ++failed;
    }
    EXPECT_GT(failed, 0); // the mutations do reach the structure
}

// A file cut anywhere either gives an object's bytes exactly as they were or an error:
// never zeros or other bytes in place of what is gone.
TEST_F(StorageFuzz, TruncatedFilesGiveTheRightBytesOrAnError)
{
    const BYTES seed = SeedStorage();
    std::map<u16string, std::string> original;
    ASSERT_EQ(ExerciseView(seed, &original), 0);

    MUTATOR mutator(Seed(7));
    std::vector<std::size_t> lengths = {0, 1, 255, 256, 257, 1280, 1536};
    for (int i = 0; i < Rounds(120); ++i)
        lengths.push_back(mutator.Below(static_cast<std::uint32_t>(seed.size())));
    for (std::size_t length : lengths)
    {
        SCOPED_TRACE("length " + std::to_string(length));
        const BYTES bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length));
        std::map<u16string, std::string> got;
        const int error = ExerciseView(bytes, &got);
        if (length < TRV_BLOCK_SIZE)
        {
            EXPECT_EQ(error, TRV_EINVAL);
        }
        for (const auto &[path, content] : got)
        {
            const auto it = original.find(path);
            ASSERT_NE(it, original.end());
            EXPECT_EQ(content, it->second) << std::string(path.begin(), path.end());
        }
    }
}

TEST_F(StorageFuzz, MutatedUnicodeDataLoadsOrFails)
{
    const BYTES seed = UnicodeData();
    ASSERT_GT(seed.size(), 100000u) << "the build writes unicode.dat into " << TORV_TEST_DATA;
    MUTATOR mutator(Seed(1117));
    for (int i = 0; i < Rounds(400); ++i)
    {
        BYTES bytes = mutator.Mutate(seed);
        // Damage inside the tables too, not only in the structure.
        for (int k = 0; k < 4 && !bytes.empty(); ++k)
            bytes[mutator.Below(static_cast<std::uint32_t>(bytes.size()))] =
                static_cast<std::uint8_t>(mutator.Below(256));
        SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        ExerciseCodeSets(bytes);
    }
}

// The largest object the format can hold is 4,232,448 bytes; a directory whose inode
// claims more is damaged. Listing one once allocated and filled the claimed size (4 GiB
// here), which ran the machine out of memory, and the name search returned the zero
// bytes past the real records as empty names.
TEST_F(StorageFuzz, AListingOfADirectoryLargerThanAnyObjectFails)
{
    BYTES bytes = SeedStorage();
    for (int i = 0; i < 4; ++i)
        bytes[TRV_BLOCK_SIZE + i] = 0xFF; // the size of inode 0, the root
    TRV_STORAGE_VIEW storage(bytes.data(), bytes.size());
    if (storage.error)
    {
        EXPECT_EQ(storage.error, TRV_EINVAL);
        return;
    }
    TRV_DIRECTORY_LISTING *listing = storage.OpenDirectory(u"~");
    EXPECT_EQ(listing, nullptr);
    delete listing;
    int names = 0;
    for (const TRV_ICHAR *name = storage.FindFirstName(u"*"); name && names < 100;
         name = storage.FindNextName())
        ++names;
    EXPECT_LE(names, 6);
}

// Damaged files opened for change: the working copy is changed and committed, or the
// storage reports an error; the file is then read back like any other.
TEST_F(StorageFuzz, MutatedFilesOpenedForChangeFailOrCommit)
{
    const BYTES seed = SeedStorage();
    MUTATOR mutator(Seed(1112));
    int opened = 0;
    int committed = 0;
    for (int i = 0; i < Rounds(150); ++i)
    {
        const BYTES bytes = mutator.Mutate(seed);
        SaveInput(bytes);
        SCOPED_TRACE("input " + std::to_string(i));
        PlantBytes("damaged.dat", bytes);
        {
            TRV_STORAGE storage(Path16("damaged.dat").c_str(), TRV_OPEN_READ_WRITE);
            if (storage.error)
            {
                EXPECT_TRUE(KnownError(storage.error)) << storage.error;
                continue;
            }
            WriteObject(storage, u"~UIW_WINDOW~NEW", std::string(700, 'n'), 1007);
            storage.MakeDirectory(u"~UIW_WINDOW~MORE");
            storage.DeleteEntry(u"~UIW_WINDOW~WE");
            storage.RenameEntry(u"~BIG", u"~HUGE");
            storage.error = 0;
            WriteObject(storage, u"~UIW_WINDOW~SUB~MIDDLE", std::string(300, 'x'));
            ++opened;
            if (storage.Commit(1) == 0) ++committed;
        }
        ExerciseView(FileBytes("damaged.dat"));
    }
    // Both ways are taken: damaged files that still open, and changes that commit.
    EXPECT_GT(opened, 0);
    EXPECT_GT(committed, 0);
}

} // namespace
