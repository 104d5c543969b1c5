// Resource storage speed: a file of 10,000 objects of 200 bytes in 100 directories is
// created and committed, reopened and read whole, and has a tenth of its objects
// rewritten and committed with 3 backups.
//
//   ./build.sh bench Storage
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

constexpr int DIRECTORIES = 100;
constexpr int OBJECTS_PER_DIRECTORY = 100;
constexpr int OBJECT_SIZE = 200;
constexpr int OBJECTS = DIRECTORIES * OBJECTS_PER_DIRECTORY;

// A directory of its own for the files of one run, removed at the end.
class SCRATCH
{
public:
    SCRATCH()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/torv-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) directory = pattern;
    }
    ~SCRATCH()
    {
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    SCRATCH(const SCRATCH &) = delete;
    SCRATCH &operator=(const SCRATCH &) = delete;

    std::u16string File(const char *name) const { return WidenPath(directory + "/" + name); }

private:
    std::string directory;
};

SCRATCH &Scratch()
{
    static SCRATCH scratch;
    return scratch;
}

std::u16string DirectoryPath(int d)
{
    char name[16];
    std::snprintf(name, sizeof name, "~D%02d", d);
    return WidenPath(name);
}

std::u16string ObjectPath(int d, int o)
{
    char name[16];
    std::snprintf(name, sizeof name, "~O%03d", o);
    return DirectoryPath(d) + WidenPath(name);
}

std::string Content(int d, int o, char generation)
{
    std::string bytes(OBJECT_SIZE, generation);
    std::snprintf(bytes.data(), bytes.size(), "%02d/%03d", d, o);
    return bytes;
}

bool WriteObject(TRV_STORAGE &storage, const std::u16string &path, const std::string &bytes,
                 std::uint16_t flags)
{
    TRV_STORED_OBJECT object(&storage, path.c_str(), 0, flags);
    return object.error == 0 && object.WriteBytes(bytes.data(), 1, OBJECT_SIZE) == OBJECT_SIZE;
}

// The file of 10,000 objects, committed; false when anything failed.
bool CreateFile(const std::u16string &path)
{
    TRV_STORAGE storage(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (storage.error) return false;
    for (int d = 0; d < DIRECTORIES; ++d)
    {
        if (storage.MakeDirectory(DirectoryPath(d).c_str()) != 0) return false;
        for (int o = 0; o < OBJECTS_PER_DIRECTORY; ++o)
            if (!WriteObject(storage, ObjectPath(d, o), Content(d, o, 'a'),
                             TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE))
                return false;
    }
    return storage.Commit(0) == 0;
}

void CreateAndCommit(benchmark::State &state)
{
    const std::u16string path = Scratch().File("create.dat");
    for (auto _ : state)
        if (!CreateFile(path))
        {
            state.SkipWithError("the storage could not be written");
            break;
        }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(CreateAndCommit)->Name("StorageCreateAndCommit")->Unit(benchmark::kMillisecond);

void ReopenAndReadEveryObject(benchmark::State &state)
{
    const std::u16string path = Scratch().File("read.dat");
    if (!CreateFile(path))
    {
        state.SkipWithError("the storage could not be written");
        return;
    }
    char buffer[OBJECT_SIZE];
    for (auto _ : state)
    {
        TRV_STORAGE_VIEW storage(path.c_str());
        long bytes = 0;
        for (int d = 0; d < DIRECTORIES; ++d)
            for (int o = 0; o < OBJECTS_PER_DIRECTORY; ++o)
            {
                TRV_STORED_OBJECT_VIEW object(&storage, ObjectPath(d, o).c_str());
                bytes += object.ReadBytes(buffer, 1, OBJECT_SIZE);
            }
        if (storage.error || bytes != static_cast<long>(OBJECTS) * OBJECT_SIZE)
        {
            state.SkipWithError("the storage could not be read");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(ReopenAndReadEveryObject)->Name("StorageReopenAndReadEveryObject")->Unit(benchmark::kMillisecond);

void RewriteATenthAndCommitWithThreeBackups(benchmark::State &state)
{
    const std::u16string path = Scratch().File("rewrite.dat");
    if (!CreateFile(path))
    {
        state.SkipWithError("the storage could not be written");
        return;
    }
    char generation = 'b';
    for (auto _ : state)
    {
        TRV_STORAGE storage(path.c_str(), TRV_OPEN_READ_WRITE);
        bool written = storage.error == 0;
        for (int d = 0; d < DIRECTORIES && written; ++d)
            for (int o = d % 10; o < OBJECTS_PER_DIRECTORY && written; o += 10)
                written =
                    WriteObject(storage, ObjectPath(d, o), Content(d, o, generation), TRV_OPEN_READ_WRITE);
        if (!written || storage.Commit(3) != 0)
        {
            state.SkipWithError("the storage could not be rewritten");
            break;
        }
        generation = generation == 'z' ? 'b' : static_cast<char>(generation + 1);
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS / 10);
}
BENCHMARK(RewriteATenthAndCommitWithThreeBackups)
    ->Name("StorageRewriteATenthAndCommitWithThreeBackups")
    ->Unit(benchmark::kMillisecond);

} // namespace
