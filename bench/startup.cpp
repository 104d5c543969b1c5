// Start-up of an application on the terminal: the README's minimal application (a window
// with a field and a button) launched in a tmux pane, timed from the moment it is
// started to the moment its first frame (the window) has reached the terminal, and its
// resident memory once it rests. Then the editor the same way, with an empty resource
// file and with one of 2,000 windows: its resident memory at rest with the large file
// over its memory with the empty one is printed at the end. Last the editor with the empty
// file and the minimal application in turn, launch by launch: the editor's time to its
// first frame over the application's is printed at the end too.
//
// The pane runs this program again with --stamp: it notes the monotonic clock and then
// becomes the application (exec), so that the time counts the application alone, not
// tmux's or a shell's start. The frame's arrival is read from the pane's output
// (pipe-pane into a FIFO). Counters: "rss_kb", the resident set at rest; the time is the
// manual time of each repetition, with the median among the aggregates.
//
//   ./build.sh bench Startup
#include "tests/platform/host/tmux_fixture.hpp"
#include "window_file.hpp"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using namespace tmux_fixture;

const char STAMP_FLAG[] = "--stamp";

double Now()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The resident set of a process in KiB, from /proc; 0 when it is gone.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

fs::path Self()
{
    return fs::read_symlink("/proc/self/exe");
}

// The minimal application, or the program TORV_STARTUP_PROGRAM names (one that shows the
// same window, built otherwise, for a comparison).
fs::path Application()
{
    if (const char *other = std::getenv("TORV_STARTUP_PROGRAM")) return other;
    return Self().parent_path().parent_path() / "examples" / "hello";
}

fs::path Editor()
{
    return Self().parent_path().parent_path() / "torv";
}

// What one launch runs and waits for: the program and its arguments, a text of its first
// frame, and how long it is left to rest before its memory is read.
struct LAUNCH
{
    std::vector<std::string> command;
    std::string frameText;
    int restMilliseconds;
};

// One launch: the application in a fresh pane, until its window is on the terminal.
// False when it did not come.
bool Launch(TMUX_SESSION &tmux, int round, const LAUNCH &launch, double &seconds, long &residentKilobytes)
{
    const fs::path fifo = tmux.directory / ("output" + std::to_string(round));
    const fs::path stamp = tmux.directory / ("stamp" + std::to_string(round));
    if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
    // The pane waits for the FIFO's reader before the application starts. The data files
    // are found in the build directory, as the README runs the programs.
    const std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color TORV_PATH=" +
        Quoted(Self().parent_path().parent_path().string());
    std::string command = "sleep 0.2; exec " + environment + " " + Quoted(Self().string()) + " " + STAMP_FLAG +
                          " " + Quoted(stamp.string());
    for (const std::string &word : launch.command)
        command += " " + Quoted(word);
    if (tmux.Tmux("new-window -d -t bench -n run" + std::to_string(round) + " " + Quoted(command)) != 0)
        return false;
    tmux.Tmux("pipe-pane -t bench:run" + std::to_string(round) + " -o " +
              Quoted("cat >" + Quoted(fifo.string())));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return false;
    std::string output;
    double arrived = 0;
    // The text is drawn with the frame, which goes out in one write.
    const double deadline = Now() + 10;
    while (Now() < deadline && output.find(launch.frameText) == std::string::npos)
    {
        pollfd watched = {reader, POLLIN, 0};
        if (::poll(&watched, 1, 100) <= 0) continue;
        char buffer[65536];
        const ssize_t count = ::read(reader, buffer, sizeof buffer);
        if (count <= 0) break;
        arrived = Now();
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(reader);
    if (output.find(launch.frameText) == std::string::npos) return false;
    // At rest: the window shown, nothing to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(launch.restMilliseconds));
    std::istringstream noted(ReadFile(stamp));
    double started = 0;
    long pid = 0;
    noted >> started >> pid;
    residentKilobytes = ResidentKilobytes(static_cast<pid_t>(pid));
    tmux.Tmux("kill-window -t bench:run" + std::to_string(round));
    if (started <= 0) return false;
    seconds = arrived - started;
    return true;
}

// Launches the program of launch once per iteration; the resident memory of every launch
// goes to residents, and its time to times when given. The counter "rss_kb" is the last
// one's.
void LaunchEach(benchmark::State &state, TMUX_SESSION &tmux, const LAUNCH &launch, std::vector<long> &residents,
                std::vector<double> *times = nullptr)
{
    tmux.Tmux("-f /dev/null new-session -d -s bench -x 80 -y 25");
    int round = 0;
    long resident = 0;
    for (auto _ : state)
    {
        double seconds = 0;
        if (!Launch(tmux, round++, launch, seconds, resident))
        {
            state.SkipWithError("the application's window did not come");
            return;
        }
        residents.push_back(resident);
        if (times) times->push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["rss_kb"] = static_cast<double>(resident);
}

bool HasTmux(benchmark::State &state)
{
    if (std::system("command -v tmux >/dev/null 2>&1") == 0) return true;
    state.SkipWithError("tmux is not installed");
    return false;
}

void BM_Startup_MinimalApplication(benchmark::State &state)
{
    if (!HasTmux(state)) return;
    TMUX_SESSION tmux;
    std::vector<long> residents;
    // The window's field label is drawn with it.
    LaunchEach(state, tmux, LAUNCH{{Application().string()}, "Name:", 300}, residents);
}
BENCHMARK(BM_Startup_MinimalApplication)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

// Where value is among values.
template <std::size_t N> std::size_t IndexOf(const int (&values)[N], int value)
{
    return static_cast<std::size_t>(std::find(std::begin(values), std::end(values), value) - std::begin(values));
}

// The editor on the terminal with a resource file of state.range(0) windows (0: an empty
// file), named after stem, until its main window with the file's name is up; it then rests
// for restMilliseconds. Its memory goes to residents, its times to times when given.
void LaunchTheEditor(benchmark::State &state, const std::string &stem, int restMilliseconds, std::vector<long> &residents,
                     std::vector<double> *times = nullptr)
{
    if (!HasTmux(state)) return;
    TMUX_SESSION tmux;
    const int windows = static_cast<int>(state.range(0));
    const fs::path file = tmux.directory / (stem + std::to_string(windows) + ".dat");
    if (!window_file::WriteWindowFile(WidenPath(file.string()), windows))
    {
        state.SkipWithError("the resource file could not be written");
        return;
    }
    LaunchEach(state, tmux, LAUNCH{{Editor().string(), "-t", file.string()}, file.filename().string(), restMilliseconds},
               residents, times);
}

// The editor's resident memory at rest, by the number of windows in the file it opened.
constexpr int EDITOR_FILES[] = {0, 2000};
std::vector<long> editorResidents[std::size(EDITOR_FILES)];

// The editor with a resource file of state.range(0) windows, resting for a second.
void BM_Startup_Editor(benchmark::State &state)
{
    LaunchTheEditor(state, "windows", 1000, editorResidents[IndexOf(EDITOR_FILES, static_cast<int>(state.range(0)))]);
}
BENCHMARK(BM_Startup_Editor)
    ->Arg(EDITOR_FILES[0])
    ->Arg(EDITOR_FILES[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The editor opening a file for change, from its start to its first frame: an empty file
// and one of 11 MB (2,750 windows). The large file's working copy must not cost the time
// of its bytes before the frame is up.
constexpr int FIRST_FRAME_WINDOWS[] = {0, 2750};
std::vector<double> firstFrameSeconds[std::size(FIRST_FRAME_WINDOWS)];

void BM_Startup_EditorFirstFrame(benchmark::State &state)
{
    std::vector<long> residents;
    LaunchTheEditor(state, "opened", 0, residents,
                    &firstFrameSeconds[IndexOf(FIRST_FRAME_WINDOWS, static_cast<int>(state.range(0)))]);
}
BENCHMARK(BM_Startup_EditorFirstFrame)
    ->Arg(FIRST_FRAME_WINDOWS[0])
    ->Arg(FIRST_FRAME_WINDOWS[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

template <typename VALUE> VALUE Median(std::vector<VALUE> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The editor beside the minimal application: one launch of each per iteration, the two
// in turn (which goes first alternates), so that both meet the same load of the machine.
// The times of each to its first frame go here; the ratio of their medians is printed at
// the end. The iteration's time is the editor's.
std::vector<double> besideEditor, besideMinimal;

void BM_Startup_EditorBesideMinimalApplication(benchmark::State &state)
{
    if (!HasTmux(state)) return;
    TMUX_SESSION tmux;
    const fs::path file = tmux.directory / "windows0.dat";
    if (!window_file::WriteWindowFile(WidenPath(file.string()), 0))
    {
        state.SkipWithError("the resource file could not be written");
        return;
    }
    const LAUNCH editor{{Editor().string(), "-t", file.string()}, file.filename().string(), 0};
    const LAUNCH minimal{{Application().string()}, "Name:", 0};
    tmux.Tmux("-f /dev/null new-session -d -s bench -x 80 -y 25");
    int round = 0;
    for (auto _ : state)
    {
        double seconds[2] = {};
        long resident = 0;
        const bool editorFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn)
        {
            const bool isEditor = (turn == 0) == editorFirst;
            if (!Launch(tmux, round * 2 + turn, isEditor ? editor : minimal, seconds[isEditor], resident))
            {
                state.SkipWithError("a window did not come");
                return;
            }
        }
        ++round;
        besideMinimal.push_back(seconds[0]);
        besideEditor.push_back(seconds[1]);
        state.SetIterationTime(seconds[1]);
    }
}
BENCHMARK(BM_Startup_EditorBesideMinimalApplication)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

void PrintEditorBesideMinimal()
{
    const double editor = Median(besideEditor), minimal = Median(besideMinimal);
    if (editor <= 0 || minimal <= 0) return;
    std::printf("\nThe editor's time to its first frame over the minimal application's, medians of %zu "
                "alternating runs\n"
                "(goal: at most 1.3)\n  %.2f  (%.2f ms / %.2f ms)\n",
                besideEditor.size(), editor / minimal, editor * 1e3, minimal * 1e3);
}

void PrintEditorMemory()
{
    const long empty = Median(editorResidents[0]), full = Median(editorResidents[1]);
    if (empty <= 0 || full <= 0) return;
    std::printf("\nThe editor's resident memory at rest, median (goal: 2,000 windows within 1.2 times the empty file)\n"
                "  empty file: %ld KiB  2,000 windows: %ld KiB  (%.2f times the empty file's)\n",
                empty, full, static_cast<double>(full) / static_cast<double>(empty));
}

void PrintFirstFrame()
{
    const double empty = Median(firstFrameSeconds[0]), large = Median(firstFrameSeconds[1]);
    if (empty <= 0 || large <= 0) return;
    std::printf("\nThe editor's time to its first frame with a file opened for change, median (goal: 11 MB within 1.2 "
                "times the empty file)\n"
                "  empty file: %.2f ms  11 MB: %.2f ms  (%.2f times the empty file's)\n",
                empty * 1e3, large * 1e3, large / empty);
}

} // namespace

// With --stamp FILE PROGRAM [ARGUMENT...]: notes the clock and the process id in FILE, then
// becomes PROGRAM with its arguments. Otherwise the benchmarks.
int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], STAMP_FLAG) == 0)
    {
        if (std::FILE *file = std::fopen(argv[2], "w"))
        {
            std::fprintf(file, "%.9f %ld\n", Now(), static_cast<long>(::getpid()));
            std::fclose(file);
        }
        ::execv(argv[3], argv + 3);
        return 127;
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    PrintEditorBesideMinimal();
    PrintEditorMemory();
    PrintFirstFrame();
    ::benchmark::Shutdown();
    return 0;
}
