// Resource storage speed, side by side with SQLite doing the same work: one table of
// names and 200-byte blobs, each workload in one transaction, committed with the same
// durability as a storage's commit (synchronous=FULL: the file is synced).
//
//   ./build.sh bench Storage
//
// Workloads, each on the library and on SQLite:
//   - 10,000 objects in 100 directories: created and committed; reopened and read whole
//     by name; a tenth rewritten and committed with 3 backups. Once one directory after
//     another, and once round robin (object i in directory i % 100), over 100 directories
//     of 100 objects and over 500 of 20: more directories than any cache of a storage
//     holds by count.
//   - 1,000, 10,000 and 17,000 objects in one directory: created and committed; reopened
//     and read whole by name. 17,000 is near the most a file holds (17,696 inodes).
//   - The commit alone of a tenth rewritten (200 kB of a 3.4 MB file), against copying the
//     file with the syncs a commit needs, the two side by side in each iteration.
//   - Files of 100, 1,000 and 2,000 windows of 20 objects (the library alone): opened for
//     change, every window loaded by name and stored again.
// At the end each library time is printed over its SQLite time, with the time per object
// in one directory, the commit over the copy, and the time per window; the round robin's
// three steps together too.
//
// Sections:
//   [1] Scratch files and contents
//   [2] The library's work
//   [3] SQLite's work
//   [4] The workloads on either side
//   [5] The commit against copying the file
//   [6] Windows
//   [7] The ratios
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "window_file.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// [1] Scratch files and contents ----------------------------------------------------------

constexpr int DIRECTORIES = 100;
constexpr int OBJECTS_PER_DIRECTORY = 100;
constexpr int OBJECT_SIZE = 200;
constexpr int SPREAD_OBJECTS = DIRECTORIES * OBJECTS_PER_DIRECTORY;
constexpr int ROUND_ROBIN_DIRECTORIES[] = {100, 500};
constexpr int ONE_DIRECTORY_SIZES[] = {1000, 10000, 17000};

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

    std::string File(const std::string &name) const { return directory + "/" + name; }
    std::u16string File16(const std::string &name) const { return WidenPath(File(name)); }

private:
    std::string directory;
};

SCRATCH &Scratch()
{
    static SCRATCH scratch;
    return scratch;
}

// The objects of a workload: their '~' paths and contents, the same for both sides, made
// before the timing starts.
struct LAYOUT
{
    int directories; // 0: every object in the root
    int objects;
    // Object i in directory i % directories, not in directory i / (objects / directories):
    // each lookup in another directory than the one before.
    bool roundRobin = false;

    std::string Directory(int d) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "~D%02d", d);
        return name;
    }
    std::string Path(int i) const
    {
        char name[32];
        if (directories == 0)
            std::snprintf(name, sizeof name, "~O%05d", i);
        else if (roundRobin)
            std::snprintf(name, sizeof name, "~D%02d~O%03d", i % directories, i / directories);
        else
            std::snprintf(name, sizeof name, "~D%02d~O%03d", i / (objects / directories),
                          i % (objects / directories));
        return name;
    }
    std::string Content(int i, char generation) const
    {
        std::string bytes(OBJECT_SIZE, generation);
        std::snprintf(bytes.data(), bytes.size(), "%d", i);
        return bytes;
    }
};

struct NAMES
{
    explicit NAMES(const LAYOUT &layout)
    {
        for (int d = 0; d < layout.directories; ++d)
            directories.push_back(WidenPath(layout.Directory(d)));
        for (int i = 0; i < layout.objects; ++i)
        {
            paths.push_back(layout.Path(i));
            widePaths.push_back(WidenPath(paths.back()));
            contents.push_back(layout.Content(i, 'a'));
        }
    }
    // The contents of a rewrite: every tenth object's, of a new generation.
    void Rewrite(char generation)
    {
        for (std::size_t i = 0; i < contents.size(); i += 10)
            std::fill(contents[i].begin() + 8, contents[i].end(), generation);
    }

    std::vector<std::u16string> directories;
    std::vector<std::string> paths;
    std::vector<std::u16string> widePaths;
    std::vector<std::string> contents;
};

const LAYOUT SPREAD{DIRECTORIES, SPREAD_OBJECTS};

LAYOUT OneDirectory(int objects)
{
    return LAYOUT{0, objects};
}

LAYOUT RoundRobin(int directories)
{
    return LAYOUT{directories, SPREAD_OBJECTS, true};
}

// [2] The library's work ----------------------------------------------------------------

bool WriteObject(TRV_STORAGE &storage, const std::u16string &path, const std::string &bytes,
                 std::uint16_t flags)
{
    TRV_STORED_OBJECT object(&storage, path.c_str(), 0, flags);
    return object.error == 0 && object.WriteBytes(bytes.data(), 1, OBJECT_SIZE) == OBJECT_SIZE;
}

// Each step of the library is a function of its own, never inlined, so that a profile can
// collect it alone (valgrind's --toggle-collect='*LibraryRead*').
[[gnu::noinline]] bool LibraryCreate(const std::u16string &file, const NAMES &names)
{
    TRV_STORAGE storage(file.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    if (storage.error) return false;
    for (const std::u16string &directory : names.directories)
        if (storage.MakeDirectory(directory.c_str()) != 0) return false;
    for (std::size_t i = 0; i < names.widePaths.size(); ++i)
        if (!WriteObject(storage, names.widePaths[i], names.contents[i], TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE))
            return false;
    return storage.Commit(0) == 0;
}

[[gnu::noinline]] bool LibraryRead(const std::u16string &file, const NAMES &names)
{
    TRV_STORAGE_VIEW storage(file.c_str());
    char buffer[OBJECT_SIZE];
    long bytes = 0;
    for (const std::u16string &path : names.widePaths)
    {
        TRV_STORED_OBJECT_VIEW object(&storage, path.c_str());
        bytes += object.ReadBytes(buffer, 1, OBJECT_SIZE);
        benchmark::DoNotOptimize(buffer);
    }
    return storage.error == 0 && bytes == static_cast<long>(names.widePaths.size()) * OBJECT_SIZE;
}

// Rewrites every tenth object; the commit with 3 backups is the caller's.
bool LibraryRewrite(TRV_STORAGE &storage, const NAMES &names)
{
    if (storage.error) return false;
    for (std::size_t i = 0; i < names.widePaths.size(); i += 10)
        if (!WriteObject(storage, names.widePaths[i], names.contents[i], TRV_OPEN_READ_WRITE)) return false;
    return true;
}

char NextGeneration(char generation)
{
    return generation == 'z' ? 'b' : static_cast<char>(generation + 1);
}

// Every tenth object rewritten and committed with 3 backups, the storage opened anew.
[[gnu::noinline]] bool LibraryRewriteAndCommit(const std::u16string &file, const NAMES &names)
{
    TRV_STORAGE storage(file.c_str(), TRV_OPEN_READ_WRITE);
    return LibraryRewrite(storage, names) && storage.Commit(3) == 0;
}

// [3] SQLite's work ---------------------------------------------------------------------

// One connection; every call is checked, a failure ends the workload.
class SQLITE
{
public:
    SQLITE(const std::string &file, bool readOnly)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        ok = sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK;
        Run("PRAGMA synchronous=FULL");
    }
    ~SQLITE()
    {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    SQLITE(const SQLITE &) = delete;
    SQLITE &operator=(const SQLITE &) = delete;

    bool Run(const char *sql)
    {
        ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        return ok;
    }
    bool Prepare(const char *sql)
    {
        sqlite3_finalize(statement);
        statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
        return ok;
    }
    // Binds the name and the blob (when given) at their places and runs the statement: the
    // blob bytes of the row it gives, 0 for none, -1 on failure.
    long Step(const std::string &name, int nameAt, const std::string *blob = nullptr, int blobAt = 0)
    {
        if (!ok) return -1;
        sqlite3_bind_text(statement, nameAt, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        if (blob) sqlite3_bind_blob(statement, blobAt, blob->data(), static_cast<int>(blob->size()), SQLITE_STATIC);
        const int result = sqlite3_step(statement);
        long bytes = 0;
        if (result == SQLITE_ROW)
        {
            const void *data = sqlite3_column_blob(statement, 0);
            bytes = sqlite3_column_bytes(statement, 0);
            benchmark::DoNotOptimize(data);
        }
        else if (result != SQLITE_DONE)
            ok = false;
        sqlite3_reset(statement);
        return ok ? bytes : -1;
    }

    bool ok = false;

private:
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
};

bool SqliteCreate(const std::string &file, const NAMES &names)
{
    std::filesystem::remove(file);
    SQLITE db(file, false);
    db.Run("CREATE TABLE objects (name TEXT PRIMARY KEY, data BLOB)");
    db.Run("BEGIN");
    db.Prepare("INSERT INTO objects (name, data) VALUES (?, ?)");
    for (std::size_t i = 0; i < names.paths.size() && db.ok; ++i)
        db.Step(names.paths[i], 1, &names.contents[i], 2);
    return db.Run("COMMIT");
}

bool SqliteRead(const std::string &file, const NAMES &names)
{
    SQLITE db(file, true);
    db.Run("BEGIN");
    db.Prepare("SELECT data FROM objects WHERE name = ?");
    long bytes = 0;
    for (std::size_t i = 0; i < names.paths.size() && db.ok; ++i)
        bytes += db.Step(names.paths[i], 1);
    return db.Run("COMMIT") && bytes == static_cast<long>(names.paths.size()) * OBJECT_SIZE;
}

bool SqliteRewrite(SQLITE &db, const NAMES &names)
{
    db.Run("BEGIN");
    db.Prepare("UPDATE objects SET data = ? WHERE name = ?");
    for (std::size_t i = 0; i < names.paths.size() && db.ok; i += 10)
        db.Step(names.paths[i], 2, &names.contents[i], 1);
    return db.ok;
}

// Every tenth object rewritten and committed, the database opened anew.
bool SqliteRewriteAndCommit(const std::string &file, const NAMES &names)
{
    SQLITE db(file, false);
    return SqliteRewrite(db, names) && db.Run("COMMIT");
}

// [4] The workloads on either side --------------------------------------------------------

// A side of the comparison: where its files are, its work, and what it says when the
// work fails.
template <typename FILE> struct SIDE
{
    FILE (*file)(const std::string &name);
    const char *ending;
    bool (*create)(const FILE &file, const NAMES &names);
    bool (*read)(const FILE &file, const NAMES &names);
    bool (*rewriteAndCommit)(const FILE &file, const NAMES &names);
    const char *unwritten, *unread, *unrewritten;
};

std::u16string LibraryFile(const std::string &name)
{
    return Scratch().File16(name);
}

std::string SqliteFile(const std::string &name)
{
    return Scratch().File(name);
}

constexpr SIDE<std::u16string> ON_LIBRARY{LibraryFile,
                                          ".dat",
                                          LibraryCreate,
                                          LibraryRead,
                                          LibraryRewriteAndCommit,
                                          "the storage could not be written",
                                          "the storage could not be read",
                                          "the storage could not be rewritten"};
constexpr SIDE<std::string> ON_SQLITE{SqliteFile,
                                      ".db",
                                      SqliteCreate,
                                      SqliteRead,
                                      SqliteRewriteAndCommit,
                                      "the database could not be written",
                                      "the database could not be read",
                                      "the database could not be rewritten"};

template <const auto &side> void CreateAndCommit(benchmark::State &state, LAYOUT layout)
{
    const NAMES names(layout);
    const auto file = side.file(std::string("create") + side.ending);
    for (auto _ : state)
        if (!side.create(file, names))
        {
            state.SkipWithError(side.unwritten);
            break;
        }
    state.SetItemsProcessed(state.iterations() * layout.objects);
}

template <const auto &side> void ReopenAndRead(benchmark::State &state, LAYOUT layout)
{
    const NAMES names(layout);
    const auto file = side.file(std::string("read") + side.ending);
    if (!side.create(file, names))
    {
        state.SkipWithError(side.unwritten);
        return;
    }
    for (auto _ : state)
        if (!side.read(file, names))
        {
            state.SkipWithError(side.unread);
            break;
        }
    state.SetItemsProcessed(state.iterations() * layout.objects);
}

template <const auto &side> void RewriteAndCommit(benchmark::State &state, LAYOUT layout)
{
    NAMES names(layout);
    const auto file = side.file(std::string("rewrite") + side.ending);
    if (!side.create(file, names))
    {
        state.SkipWithError(side.unwritten);
        return;
    }
    char generation = 'b';
    for (auto _ : state)
    {
        state.PauseTiming();
        names.Rewrite(generation);
        generation = NextGeneration(generation);
        state.ResumeTiming();
        if (!side.rewriteAndCommit(file, names))
        {
            state.SkipWithError(side.unrewritten);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * layout.objects / 10);
}

// [5] The commit against copying the file ------------------------------------------------

// Syncs the directory path is in: its names, and every change the file system has noted
// so far, are on the disk then.
bool SyncDirectoryOf(const std::string &path)
{
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int parent = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = parent >= 0 && ::fsync(parent) == 0;
    if (parent >= 0) ::close(parent);
    return ok;
}

// The least a commit that keeps the old file until the new one is complete can cost: the
// file read once and written once into a new file, which is synced and renamed over the
// old name, and the directory synced so that the rename lasts.
bool CopyWithSync(const std::string &from, const std::string &to)
{
    const std::string fresh = to + ".new";
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    std::vector<char> piece(1 << 20);
    while (ok)
    {
        const ssize_t got = ::read(in, piece.data(), piece.size());
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        ok = ::write(out, piece.data(), static_cast<std::size_t>(got)) == got;
    }
    ok = ok && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    ok = ok && ::rename(fresh.c_str(), to.c_str()) == 0 && SyncDirectoryOf(to);
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

// What this process has read and written through the host so far, in bytes (the kernel's
// copies between files count as both): false where the host does not tell.
bool HostTransfers(double &read, double &written)
{
    std::FILE *io = std::fopen("/proc/self/io", "r");
    if (!io) return false;
    char key[32];
    unsigned long long value = 0;
    int found = 0;
    while (std::fscanf(io, "%31s %llu", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0)
            read = static_cast<double>(value), found++;
        else if (std::strcmp(key, "wchar:") == 0)
            written = static_cast<double>(value), found++;
    std::fclose(io);
    return found == 2;
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The commit alone of a tenth rewritten with 3 backups (opening and rewriting are not
// timed), and beside each commit, in the same iteration, the copy of the file with its
// syncs: so the two meet the same load of the machine. What the work before each of them
// left to the file system (the files the opening made, the working copy it deletes) is on
// the disk before it starts, so that neither pays for it. Counters: "copy_ms", the copy's
// time, and "read_MB" and "written_MB", what the commit moved.
void CommitBesideACopy(benchmark::State &state, LAYOUT layout)
{
    NAMES names(layout);
    const std::u16string file = Scratch().File16("commit.dat");
    if (!LibraryCreate(file, names))
    {
        state.SkipWithError("the storage could not be written");
        return;
    }
    char generation = 'b';
    double copySeconds = 0, read = 0, written = 0;
    for (auto _ : state)
    {
        names.Rewrite(generation);
        generation = NextGeneration(generation);
        auto storage = std::make_unique<TRV_STORAGE>(file.c_str(), TRV_OPEN_READ_WRITE);
        const bool rewritten = LibraryRewrite(*storage, names);
        double readBefore = 0, writtenBefore = 0, readAfter = 0, writtenAfter = 0;
        SyncDirectoryOf(Scratch().File("commit.dat"));
        HostTransfers(readBefore, writtenBefore);
        const auto start = std::chrono::steady_clock::now();
        if (!rewritten || storage->Commit(3) != 0)
        {
            state.SkipWithError("the storage could not be committed");
            break;
        }
        const auto committed = std::chrono::steady_clock::now();
        HostTransfers(readAfter, writtenAfter);
        read += readAfter - readBefore;
        written += writtenAfter - writtenBefore;
        storage.reset();
        SyncDirectoryOf(Scratch().File("commit.dat"));
        const auto copyStart = std::chrono::steady_clock::now();
        if (!CopyWithSync(Scratch().File("commit.dat"), Scratch().File("copy.dat")))
        {
            state.SkipWithError("the file could not be copied");
            break;
        }
        copySeconds += Seconds(copyStart, std::chrono::steady_clock::now());
        state.SetIterationTime(Seconds(start, committed));
    }
    state.counters["copy_ms"] = benchmark::Counter(copySeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["read_MB"] = benchmark::Counter(read / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["written_MB"] = benchmark::Counter(written / 1e6, benchmark::Counter::kAvgIterations);
}

// [6] Windows -----------------------------------------------------------------------------

constexpr int WINDOW_COUNTS[] = {100, 1000, 2000};

// The editor's round over a file: opened for change (its working copy made), every window
// loaded by name and stored again, the changes dropped with the working copy.
void LoadAndRewriteEveryWindow(benchmark::State &state, int windows)
{
    const std::u16string file = Scratch().File16("windows" + std::to_string(windows) + ".dat");
    if (!window_file::WriteWindowFile(file, windows))
    {
        state.SkipWithError("the windows could not be stored");
        return;
    }
    for (auto _ : state)
    {
        TRV_STORAGE storage(file.c_str(), TRV_OPEN_READ_WRITE);
        for (int index = 0; index < windows && storage.error == 0; index++)
        {
            storage.ChangeDirectory(u"~");
            UIW_WINDOW window(window_file::WindowName(index).c_str(), &storage, nullptr, nullptr, nullptr);
            if ((window.status & OBJS_READ_ERROR) || !window_file::StoreWindow(storage, window, index))
            {
                state.SkipWithError("a window could not be loaded and stored");
                return;
            }
        }
        if (storage.error != 0)
        {
            state.SkipWithError("the storage could not be opened");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * windows);
}

std::string WindowsName(int windows)
{
    return "Storage/Windows/LoadAndRewriteEveryWindow/" + std::to_string(windows);
}

// [7] The ratios --------------------------------------------------------------------------

// The names of the benchmarks: "Storage/<side>/<workload>".
const char *const LIBRARY = "Storage/Library/";
const char *const SQLITE_SIDE = "Storage/SQLite/";

std::string Spread(const char *what)
{
    return std::string(what) + "/10000in100";
}

std::string OneDirectoryName(const char *what, int objects)
{
    return std::string(what) + "/" + std::to_string(objects) + "inOne";
}

std::string RoundRobinName(const char *what, int directories)
{
    return std::string(what) + "/10000in" + std::to_string(directories) + "RoundRobin";
}

// The three steps of a workload over directories, in the order they run.
const char *const SPREAD_STEPS[] = {"CreateAndCommit", "ReopenAndRead", "RewriteATenthAndCommitWith3Backups"};

// Wall-clock time, as the user waits for it, of five runs, whose median counts.
template <typename WORKLOAD>
void Register(const std::string &name, void (*workload)(benchmark::State &, WORKLOAD), WORKLOAD layout)
{
    benchmark::RegisterBenchmark(name.c_str(), workload, layout)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
}

void RegisterBoth(const std::string &workload, void (*library)(benchmark::State &, LAYOUT),
                  void (*sqlite)(benchmark::State &, LAYOUT), LAYOUT layout)
{
    Register(LIBRARY + workload, library, layout);
    Register(SQLITE_SIDE + workload, sqlite, layout);
}

// The three steps of the workload round robin over directories, each on both sides.
void RegisterRoundRobin(int directories)
{
    const LAYOUT layout = RoundRobin(directories);
    RegisterBoth(RoundRobinName(SPREAD_STEPS[0], directories), CreateAndCommit<ON_LIBRARY>,
                 CreateAndCommit<ON_SQLITE>, layout);
    RegisterBoth(RoundRobinName(SPREAD_STEPS[1], directories), ReopenAndRead<ON_LIBRARY>,
                 ReopenAndRead<ON_SQLITE>, layout);
    RegisterBoth(RoundRobinName(SPREAD_STEPS[2], directories), RewriteAndCommit<ON_LIBRARY>,
                 RewriteAndCommit<ON_SQLITE>, layout);
}

void RegisterAll()
{
    RegisterBoth(Spread("CreateAndCommit"), CreateAndCommit<ON_LIBRARY>, CreateAndCommit<ON_SQLITE>, SPREAD);
    RegisterBoth(Spread("ReopenAndRead"), ReopenAndRead<ON_LIBRARY>, ReopenAndRead<ON_SQLITE>, SPREAD);
    RegisterBoth(Spread("RewriteATenthAndCommitWith3Backups"), RewriteAndCommit<ON_LIBRARY>,
                 RewriteAndCommit<ON_SQLITE>, SPREAD);
    for (int directories : ROUND_ROBIN_DIRECTORIES)
        RegisterRoundRobin(directories);
    for (int objects : ONE_DIRECTORY_SIZES)
    {
        RegisterBoth(OneDirectoryName("CreateAndCommit", objects), CreateAndCommit<ON_LIBRARY>,
                     CreateAndCommit<ON_SQLITE>, OneDirectory(objects));
        RegisterBoth(OneDirectoryName("ReopenAndRead", objects), ReopenAndRead<ON_LIBRARY>,
                     ReopenAndRead<ON_SQLITE>, OneDirectory(objects));
    }
    benchmark::RegisterBenchmark((LIBRARY + Spread("CommitAlone")).c_str(), CommitBesideACopy, SPREAD)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5)
        ->DisplayAggregatesOnly(true);
    for (int windows : WINDOW_COUNTS)
        Register(WindowsName(windows), LoadAndRewriteEveryWindow, windows);
}

std::string Thousands(int n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); i++)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Prints every run as the console does and keeps its wall-clock time per iteration.
class RATIO_REPORTER : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Of repeated runs the median counts: the machine may be busy with other work.
        for (const Run &run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || run.iterations <= 0 || (run.run_type != Run::RT_Iteration && !median))
                continue;
            std::string name = run.run_name.function_name;
            (median ? medians : seconds)[name] = run.GetAdjustedRealTime() * TimeUnitSeconds(run.time_unit);
            for (const auto &[counter, value] : run.counters)
                (median ? counterMedians : counters)[name + "#" + counter] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nLibrary time over SQLite's time for the same work (goal: at most 1.0)\n");
        auto ratio = [&](const std::string &workload, const char *label)
        {
            const double *library = Find(LIBRARY + workload), *sqlite = Find(SQLITE_SIDE + workload);
            if (library && sqlite)
                std::printf("  %-62s %6.2f  (%.2f ms / %.2f ms)\n", label, *library / *sqlite, *library * 1e3,
                            *sqlite * 1e3);
        };
        ratio(Spread("CreateAndCommit"), "10,000 objects in 100 directories: create and commit");
        ratio(Spread("ReopenAndRead"), "10,000 objects in 100 directories: reopen and read by name");
        ratio(Spread("RewriteATenthAndCommitWith3Backups"),
              "10,000 objects in 100 directories: rewrite a tenth, commit (3 backups)");
        for (int directories : ROUND_ROBIN_DIRECTORIES)
        {
            const std::string in = std::to_string(directories) + " directories round robin: ";
            ratio(RoundRobinName(SPREAD_STEPS[0], directories), (in + "create and commit").c_str());
            ratio(RoundRobinName(SPREAD_STEPS[1], directories), (in + "reopen and read by name").c_str());
            ratio(RoundRobinName(SPREAD_STEPS[2], directories), (in + "rewrite a tenth, commit").c_str());
        }
        for (int objects : ONE_DIRECTORY_SIZES)
        {
            const std::string count = Thousands(objects);
            ratio(OneDirectoryName("CreateAndCommit", objects), (count + " objects in one directory: create and commit").c_str());
            ratio(OneDirectoryName("ReopenAndRead", objects), (count + " objects in one directory: reopen and read").c_str());
        }

        std::printf("\nThe three steps together round robin, library over SQLite (goal: at most 0.5)\n");
        for (int directories : ROUND_ROBIN_DIRECTORIES)
            PrintStepsTogether(directories);

        std::printf("\nTime per object in one directory, library (goal: the largest within 1.5 times 1,000's)\n");
        for (const char *what : {"CreateAndCommit", "ReopenAndRead"})
            PrintTimePerItem(what, ONE_DIRECTORY_SIZES,
                             [what](int objects) { return LIBRARY + OneDirectoryName(what, objects); });

        const std::string commitName = LIBRARY + Spread("CommitAlone");
        const double *commit = Find(commitName), *copyMilliseconds = FindCounter(commitName, "copy_ms");
        if (commit && copyMilliseconds)
        {
            std::printf("\nCommit over copying the file with a sync: one read and one write of the file, its sync and the\n"
                        "directory's, beside each commit (goal: at most 1.2)\n  %-62s %6.2f  (%.2f ms / %.2f ms)\n",
                        "10,000 objects in 100 directories (3.4 MB), 200 kB rewritten, 3 backups",
                        *commit * 1e3 / *copyMilliseconds, *commit * 1e3, *copyMilliseconds);
            const double *read = FindCounter(commitName, "read_MB"), *written = FindCounter(commitName, "written_MB");
            if (read && written) std::printf("  %-62s %.2f MB read, %.2f MB written\n", "the commit moved", *read, *written);
        }

        std::printf("\nTime per window loaded and stored again (goal: 2,000's within 1.2 times 100's)\n");
        PrintTimePerItem("LoadAndStore", WINDOW_COUNTS, WindowsName);
    }

private:
    // The round robin over directories: its three steps' times added up on either side.
    void PrintStepsTogether(int directories) const
    {
        double library = 0, sqlite = 0;
        for (const char *step : SPREAD_STEPS)
        {
            const double *mine = Find(LIBRARY + RoundRobinName(step, directories));
            const double *theirs = Find(SQLITE_SIDE + RoundRobinName(step, directories));
            if (!mine || !theirs) return;
            library += *mine;
            sqlite += *theirs;
        }
        const std::string label = "10,000 objects round robin in " + std::to_string(directories) + " directories";
        std::printf("  %-62s %6.2f  (%.2f ms / %.2f ms)\n", label.c_str(), library / sqlite, library * 1e3,
                    sqlite * 1e3);
    }

    // A line of the time per item of the runs of the given numbers of items, named by
    // name(count), and the last one's over the first one's.
    template <std::size_t N, typename NAME>
    void PrintTimePerItem(const char *label, const int (&counts)[N], NAME name) const
    {
        std::printf("  %-16s", label);
        const double *first = nullptr;
        for (int count : counts)
            if (const double *time = Find(name(count)))
            {
                std::printf("  %6s: %6.2f us", Thousands(count).c_str(), *time / count * 1e6);
                if (!first)
                    first = time;
                else if (count == counts[N - 1])
                    std::printf("  (%.2f times %s's)", (*time / count) / (*first / counts[0]), Thousands(counts[0]).c_str());
            }
        std::printf("\n");
    }

    static double TimeUnitSeconds(benchmark::TimeUnit unit)
    {
        switch (unit)
        {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        case benchmark::kSecond: return 1;
        }
        return 1;
    }

    const double *Find(const std::string &name) const
    {
        if (const auto median = medians.find(name); median != medians.end()) return &median->second;
        const auto found = seconds.find(name);
        return found == seconds.end() ? nullptr : &found->second;
    }

    const double *FindCounter(const std::string &name, const std::string &counter) const
    {
        const std::string key = name + "#" + counter;
        if (const auto median = counterMedians.find(key); median != counterMedians.end()) return &median->second;
        const auto found = counters.find(key);
        return found == counters.end() ? nullptr : &found->second;
    }

    std::map<std::string, double> seconds;
    std::map<std::string, double> medians;
    std::map<std::string, double> counters;
    std::map<std::string, double> counterMedians;
};

} // namespace

int main(int argc, char **argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RATIO_REPORTER reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
