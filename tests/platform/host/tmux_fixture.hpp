// What the end-to-end tests in a real terminal share: a tmux server of the test's own
// with one session, the keys and bytes sent into it, the screen read back with its
// colours, and bounded waits. A test that needs tmux skips when it is not installed.
// Free of the test framework, so that the benchmarks drive tmux with it too.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tmux_fixture
{

namespace fs = std::filesystem;

inline bool Installed(const char *program)
{
    const char *path = std::getenv("PATH");
    std::stringstream directories(path ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':'))
        if (!directory.empty() && ::access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// A shell word.
inline std::string Quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The output and exit status of a shell command.
inline int Run(const std::string &command, std::string *output = nullptr)
{
    std::FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        if (output) output->append(buffer, count);
    return ::pclose(pipe);
}

// The output of a shell command.
inline std::string Output(const std::string &command)
{
    std::string output;
    Run(command, &output);
    return output;
}

// Calls done() every 20 ms until it answers true or the limit has passed.
inline bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

inline bool WaitFor(const std::function<bool()> &done, int seconds = 10)
{
    return WaitFor(done, std::chrono::seconds(seconds));
}

// The environment the programs under test run with: no display (so that they take the
// terminal), the build's data files, the sanitizers' options.
inline std::string Environment(const char *testData)
{
    std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color";
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = std::getenv(name)) environment += std::string(" ") + name + "=" + Quoted(value);
    const char *path = std::getenv("TORV_PATH");
    environment += std::string(" TORV_PATH=") + Quoted(path ? path : testData);
    return environment;
}

// One cell of a captured screen: its character (UTF-8) and ANSI colour numbers (-1 for
// the terminal's default).
struct CELL
{
    std::string character;
    int foreground = -1;
    int background = -1;
};

// The cells of capture-pane -e output, through its SGR colour sequences.
inline std::vector<std::vector<CELL>> Cells(const std::string &captured)
{
    std::vector<std::vector<CELL>> rows(1);
    int foreground = -1, background = -1;
    for (std::size_t i = 0; i < captured.size();)
    {
        const unsigned char c = static_cast<unsigned char>(captured[i]);
        if (c == '\n')
        {
            rows.emplace_back();
            ++i;
            continue;
        }
        if (c == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[')
        {
            const std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) break;
            if (captured[end] == 'm')
            {
                std::vector<int> codes;
                std::stringstream parameters(captured.substr(i + 2, end - i - 2));
                std::string code;
                while (std::getline(parameters, code, ';'))
                    codes.push_back(code.empty() ? 0 : std::atoi(code.c_str()));
                if (codes.empty()) codes.push_back(0);
                for (std::size_t k = 0; k < codes.size(); ++k)
                {
                    const int n = codes[k];
                    if (n == 0)
                        foreground = background = -1;
                    else if (n >= 30 && n <= 37)
                        foreground = n - 30;
                    else if (n >= 90 && n <= 97)
                        foreground = n - 90 + 8;
                    else if (n >= 40 && n <= 47)
                        background = n - 40;
                    else if (n >= 100 && n <= 107)
                        background = n - 100 + 8;
                    else if (n == 39)
                        foreground = -1;
                    else if (n == 49)
                        background = -1;
                    else if ((n == 38 || n == 48) && k + 2 < codes.size() && codes[k + 1] == 5)
                    {
                        (n == 38 ? foreground : background) = codes[k + 2];
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        rows.back().push_back(CELL{captured.substr(i, length), foreground, background});
        i += length;
    }
    return rows;
}

// A tmux server of the test's own in a temporary directory, killed with the object.
class TMUX_SESSION
{
public:
    TMUX_SESSION()
    {
        char pattern[] = "/tmp/torv-tmux-XXXXXX";
        if (::mkdtemp(pattern)) directory = pattern;
    }
    ~TMUX_SESSION()
    {
        Tmux("kill-server");
        if (directory.empty()) return;
        // The hang-up lets the program shut down on its own, deleting its working files
        // while the directory is being emptied: try again until nothing is left.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;)
        {
            std::error_code error;
            fs::remove_all(directory, error);
            if ((!error && !fs::exists(directory, error)) || std::chrono::steady_clock::now() > deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    TMUX_SESSION(const TMUX_SESSION &) = delete;
    TMUX_SESSION &operator=(const TMUX_SESSION &) = delete;

    // The session "e2e" of columns x lines running the shell command; false when tmux
    // did not start it.
    bool Start(const std::string &command, int columns = 80, int lines = 25)
    {
        return NewSession("e2e", command, columns, lines);
    }
    // A session of that name running the shell command. When the last session has just
    // been killed, its server is still on its way out and may refuse or drop the new one:
    // that is tried again, for up to ten seconds.
    bool NewSession(const std::string &name, const std::string &command, int columns = 80, int lines = 25) const
    {
        const std::string arguments = "-f /dev/null new-session -d -s " + name + " -x " + std::to_string(columns) +
                                      " -y " + std::to_string(lines) + " " + Quoted(command);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Tmux(arguments) != 0)
        {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    int Tmux(const std::string &arguments, std::string *output = nullptr) const
    {
        return Run("tmux -S " + Quoted((directory / "tmux.socket").string()) + " " + arguments + " 2>/dev/null",
                   output);
    }
    std::string Capture(bool colours = false) const
    {
        std::string screen;
        Tmux(std::string("capture-pane -p -N ") + (colours ? "-e " : "") + "-t e2e", &screen);
        return screen;
    }
    // Keys in tmux's names (send-keys).
    bool Send(const std::string &keys) const { return Tmux("send-keys -t e2e " + keys) == 0; }
    // Bytes as the terminal would send them.
    bool SendBytes(const std::string &bytes) const
    {
        std::string hex;
        char byte[4];
        for (unsigned char c : bytes)
        {
            std::snprintf(byte, sizeof byte, "%02x ", c);
            hex += byte;
        }
        return Tmux("send-keys -t e2e -H " + hex) == 0;
    }
    // A file in the session's directory.
    fs::path File(const std::string &name) const { return directory / name; }

    fs::path directory;
};

} // namespace tmux_fixture
