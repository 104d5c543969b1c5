// Start-up of an application on the terminal: the README's minimal application (a window
// with a field and a button) launched in a tmux pane, timed from the moment it is
// started to the moment its first frame (the window) has reached the terminal, and its
// resident memory once it rests.
//
// The pane runs this program again with --stamp: it notes the monotonic clock and then
// becomes the application (exec), so that the time counts the application alone, not
// tmux's or a shell's start. The frame's arrival is read from the pane's output
// (pipe-pane into a FIFO). Counters: "rss_kb", the resident set at rest; the time is the
// manual time of each repetition, with the median among the aggregates.
//
//   ./build.sh bench Startup
#include "tests/platform/host/tmux_fixture.hpp"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// One launch: the application in a fresh pane, until its window is on the terminal.
// False when it did not come.
bool Launch(TMUX_SESSION &tmux, int round, double &seconds, long &residentKilobytes)
{
    const fs::path fifo = tmux.directory / ("output" + std::to_string(round));
    const fs::path stamp = tmux.directory / ("stamp" + std::to_string(round));
    if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
    // The pane waits for the FIFO's reader before the application starts.
    const std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color TORV_PATH=" +
        Quoted((Self().parent_path().parent_path() / "data").string());
    const std::string command = "sleep 0.2; exec " + environment + " " + Quoted(Self().string()) + " " +
                                STAMP_FLAG + " " + Quoted(stamp.string()) + " " +
                                Quoted(Application().string());
    if (tmux.Tmux("new-window -d -t bench -n run" + std::to_string(round) + " " + Quoted(command)) != 0)
        return false;
    tmux.Tmux("pipe-pane -t bench:run" + std::to_string(round) + " -o " +
              Quoted("cat >" + Quoted(fifo.string())));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return false;
    std::string output;
    double arrived = 0;
    // The window's field label is drawn with it; the frame goes out in one write.
    const double deadline = Now() + 10;
    while (Now() < deadline && output.find("Name:") == std::string::npos)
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
    if (output.find("Name:") == std::string::npos) return false;
    // At rest: the window shown, nothing to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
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

void BM_Startup_MinimalApplication(benchmark::State &state)
{
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
    {
        state.SkipWithError("tmux is not installed");
        return;
    }
    TMUX_SESSION tmux;
    tmux.Tmux("-f /dev/null new-session -d -s bench -x 80 -y 25");
    int round = 0;
    long resident = 0;
    for (auto _ : state)
    {
        double seconds = 0;
        if (!Launch(tmux, round++, seconds, resident))
        {
            state.SkipWithError("the application's window did not come");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rss_kb"] = static_cast<double>(resident);
}
BENCHMARK(BM_Startup_MinimalApplication)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

} // namespace

// With --stamp FILE PROGRAM: notes the clock and the process id in FILE, then becomes
// PROGRAM. Otherwise the benchmarks.
int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], STAMP_FLAG) == 0)
    {
        if (std::FILE *file = std::fopen(argv[2], "w"))
        {
            std::fprintf(file, "%.9f %ld\n", Now(), static_cast<long>(::getpid()));
            std::fclose(file);
        }
        char *arguments[] = {argv[3], nullptr};
        ::execv(argv[3], arguments);
        return 127;
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
