// The system on the real terminal host, end to end: the program of terminal_e2e/program.hpp
// runs in a tmux session of its own; the test types keys and clicks into it with
// send-keys and reads the screen back with capture-pane.
//
// This test program is also the program under test: started with
// --terminal-e2e-program <log file> it runs that instead of the tests.
//
// Skipped only when tmux is not installed. Every wait is bounded.
#include "tests/kernel/event/terminal_e2e/program.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const char PROGRAM_FLAG[] = "--terminal-e2e-program";

bool TmuxInstalled()
{
    const char *path = std::getenv("PATH");
    std::stringstream directories(path ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':'))
        if (!directory.empty() && ::access((fs::path(directory) / "tmux").c_str(), X_OK) == 0) return true;
    return false;
}

// A shell word.
std::string Quoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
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
std::vector<std::vector<CELL>> Cells(const std::string &captured)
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

// A tmux server of the test's own, with one 80 x 25 session running the program.
class TMUX_SESSION
{
public:
    explicit TMUX_SESSION(const fs::path &directory) : socket(directory / "tmux.socket") {}
    ~TMUX_SESSION() { Tmux("kill-server"); }

    int Tmux(const std::string &arguments, std::string *output = nullptr) const
    {
        const std::string command = "tmux -S " + Quoted(socket.string()) + " " + arguments + " 2>/dev/null";
        std::FILE *pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            if (output) output->append(buffer, count);
        return ::pclose(pipe);
    }

    // The screen's text (with the colours as escape sequences when asked).
    std::string Capture(bool colours) const
    {
        std::string screen;
        Tmux(std::string("capture-pane -p -N ") + (colours ? "-e " : "") + "-t e2e", &screen);
        return screen;
    }

    fs::path socket;
};

// Calls done() every 50 ms until it answers true or ten seconds have passed.
template <typename DONE> bool WaitFor(DONE done)
{
    for (int tries = 0; tries < 200; ++tries)
    {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class TerminalEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/torv-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
        log = directory / "events.log";
        errors = directory / "stderr.txt";
        session = std::make_unique<TMUX_SESSION>(directory);

        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string environment = "env TERM=xterm-256color";
        for (const char *name : {"TORV_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char *value = std::getenv(name))
                environment += std::string(" ") + name + "=" + Quoted(value);
#ifdef TORV_TEST_DATA
        if (!std::getenv("TORV_PATH")) environment += std::string(" TORV_PATH=") + Quoted(TORV_TEST_DATA);
#endif
        // The program ends on its own after two minutes, should the test not end it.
        const std::string program = environment + " timeout --foreground 120 " + Quoted(self) + " " +
                                    PROGRAM_FLAG + " " + Quoted(log.string()) + " 2>" +
                                    Quoted(errors.string()) + "; echo \"EXIT $?\" >>" + Quoted(log.string()) +
                                    "; sleep 30";
        ASSERT_EQ(session->Tmux("-f /dev/null new-session -d -s e2e -x 80 -y 25 " + Quoted(program)), 0);
        ASSERT_TRUE(WaitFor([&] { return Logged("READY"); })) << Diagnosis();
    }
    void TearDown() override
    {
        session.reset();
        if (!directory.empty()) fs::remove_all(directory);
    }

    bool Logged(const std::string &line) const
    {
        for (const std::string &logged : Lines(ReadFile(log)))
            if (logged == line) return true;
        return false;
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string &line : Lines(ReadFile(log)))
            if (line != "READY") events.push_back(line);
        return events;
    }
    std::string Diagnosis() const
    {
        return "log:\n" + ReadFile(log) + "stderr:\n" + ReadFile(errors) + "screen:\n" +
               session->Capture(false);
    }
    // Keys in tmux's names (send-keys), one event each.
    void Send(const std::string &keys)
    {
        ASSERT_EQ(session->Tmux("send-keys -t e2e " + keys), 0);
    }
    // Bytes as the terminal would send them.
    void SendBytes(const std::string &bytes)
    {
        std::string hex;
        char byte[4];
        for (unsigned char c : bytes)
        {
            std::snprintf(byte, sizeof byte, "%02x ", c);
            hex += byte;
        }
        ASSERT_EQ(session->Tmux("send-keys -t e2e -H " + hex), 0);
    }
    // Sends and waits until the program has logged that many more events.
    std::vector<std::string> Expect(std::size_t count, const std::function<void()> &send)
    {
        const std::size_t before = Events().size();
        send();
        WaitFor([&] { return Events().size() >= before + count; });
        const std::vector<std::string> all = Events();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())),
                                        all.end());
    }

    fs::path directory, log, errors;
    std::unique_ptr<TMUX_SESSION> session;
};

TEST_F(TerminalEndToEnd, TheFrameAndItsColoursComeOut)
{
    const std::vector<std::string> screen = Lines(session->Capture(false));
    ASSERT_GE(screen.size(), 17u) << Diagnosis();
    // Rows are those of the window: its top edge with the title, the text, the bottom edge.
    EXPECT_EQ(screen[1].rfind("  ┌─ Input events ─", 0), 0u) << Diagnosis();
    EXPECT_NE(screen[1].find(" Input events ─"), std::string::npos);
    EXPECT_NE(screen[1].find("┐"), std::string::npos);
    EXPECT_NE(screen[2].find("│ Type, click; Ctrl-C ends."), std::string::npos);
    EXPECT_NE(screen[4].find("READY"), std::string::npos);
    EXPECT_NE(screen[16].find("└──"), std::string::npos);
    EXPECT_NE(screen[16].find("┘"), std::string::npos);

    // Bright white on blue in the window, black on cyan in the title, black on bright
    // blue (the desktop) beside the window.
    const std::vector<std::vector<CELL>> cells = Cells(session->Capture(true));
    ASSERT_GE(cells.size(), 17u);
    struct CASE
    {
        int column, line;
        const char *character;
        int foreground, background; // ANSI colour numbers
    };
    const CASE cases[] = {
        {2, 1, "┌", 15, 4},  {5, 1, "I", 0, 6},   {4, 2, "T", 15, 4}, {61, 16, "┘", 15, 4},
        {10, 8, " ", 15, 4}, {70, 5, " ", 0, 12}, {1, 1, " ", 0, 12},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.line);
        ASSERT_LT(static_cast<std::size_t>(c.column), cells[c.line].size());
        const CELL &cell = cells[c.line][c.column];
        EXPECT_EQ(cell.character, c.character);
        EXPECT_EQ(cell.foreground, c.foreground);
        EXPECT_EQ(cell.background, c.background);
    }
}

TEST_F(TerminalEndToEnd, KeysArriveAsKeyboardEvents)
{
    struct CASE
    {
        const char *keys; // tmux key names
        const char *event;
    };
    // A key's character is the code page map's for its BIOS byte: a control byte's glyph
    // (Escape an arrow, Ctrl-A a face), the cursor block's byte E0h's letter; keys whose
    // byte is 0 (function keys, Alt and a letter) have the map's character for 0.
    const CASE cases[] = {
        {"a", "KEY 1E61 0 00 0061"},        {"B", "KEY 3042 3 02 0042"},
        {"Tab", "KEY 0F09 0 00 0009"},      {"BTab", "KEY 0F00 3 02 0000"},
        {"Enter", "KEY 1C0D 0 00 000D"},    {"Escape", "KEY 011B 0 00 2190"},
        {"F1", "KEY 3B00 0 00 0000"},       {"F12", "KEY 8600 0 00 0000"},
        {"Up", "KEY 48E0 0 00 00D3"},       {"Home", "KEY 47E0 0 00 00D3"},
        {"PageDown", "KEY 51E0 0 00 00D3"}, {"DC", "KEY 53E0 0 00 00D3"},
        {"M-x", "KEY 2D00 0 08 0000"},      {"C-a", "KEY 1E01 4 04 263A"},
        {"C-Right", "KEY 74E0 4 04 00D3"},  {"S-Left", "KEY 4BE0 3 02 00D3"},
        {"BSpace", "KEY 0E08 0 00 25D8"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.keys);
        const std::vector<std::string> events = Expect(1, [&] { Send(c.keys); });
        ASSERT_EQ(events.size(), 1u) << Diagnosis();
        EXPECT_EQ(events[0], c.event);
    }
    // The window shows them too, the newest last.
    EXPECT_TRUE(WaitFor([&] { return session->Capture(false).find("│ KEY 0E08 0 00") != std::string::npos; }))
        << Diagnosis();
}

TEST_F(TerminalEndToEnd, MouseClicksArriveAsMouseEvents)
{
    // SGR reports: a left click at column 10, line 5 (cells 9, 4) and a right click at 21, 7.
    std::vector<std::string> events = Expect(2, [&] { SendBytes("\x1b[<0;10;5M\x1b[<0;10;5m"); });
    ASSERT_EQ(events.size(), 2u) << Diagnosis();
    EXPECT_EQ(events[0], "MOUSE 1100 9 4");
    EXPECT_EQ(events[1], "MOUSE 1000 9 4");
    events = Expect(2, [&] { SendBytes("\x1b[<2;21;7M\x1b[<2;21;7m"); });
    ASSERT_EQ(events.size(), 2u) << Diagnosis();
    EXPECT_EQ(events[0], "MOUSE 2200 20 6");
    EXPECT_EQ(events[1], "MOUSE 2000 20 6");
    // A drag with the left button held, then its release.
    events = Expect(3, [&] { SendBytes("\x1b[<0;30;10M\x1b[<32;33;11M\x1b[<0;33;11m"); });
    ASSERT_EQ(events.size(), 3u) << Diagnosis();
    EXPECT_EQ(events[0], "MOUSE 1100 29 9");
    EXPECT_EQ(events[1], "MOUSE 0100 32 10");
    EXPECT_EQ(events[2], "MOUSE 1000 32 10");
}

// The terminal says where the user points; the program's pointer follows it even after
// the program placed the pointer itself, or had the mouse off while it moved.
TEST_F(TerminalEndToEnd, ClicksArriveAtTheTerminalsCellWhateverTheProgramDidToThePointer)
{
    std::vector<std::string> events = Expect(1, [&] { Send("p"); });
    ASSERT_EQ(events.size(), 1u) << Diagnosis();
    events = Expect(2, [&] { SendBytes("\x1b[<0;10;5M\x1b[<0;10;5m"); });
    ASSERT_EQ(events.size(), 2u) << Diagnosis();
    EXPECT_EQ(events[0], "MOUSE 1100 9 4");
    EXPECT_EQ(events[1], "MOUSE 1000 9 4");

    events = Expect(1, [&] { Send("o"); });
    ASSERT_EQ(events.size(), 1u) << Diagnosis();
    SendBytes("\x1b[<35;40;15M\x1b[<0;50;20M\x1b[<0;50;20m\x1b[<35;60;3M");
    events = Expect(1, [&] { Send("n"); });
    ASSERT_EQ(events.size(), 1u) << Diagnosis();
    EXPECT_EQ(events[0], "KEY 316E 0 00 006E") << "nothing came while the mouse was off";
    events = Expect(1, [&] { SendBytes("\x1b[<2;21;7M"); });
    ASSERT_EQ(events.size(), 1u) << Diagnosis();
    EXPECT_EQ(events[0], "MOUSE 2200 20 6");
}

TEST_F(TerminalEndToEnd, CtrlCEndsTheProgramAndTheTerminalIsRestored)
{
    const std::vector<std::string> events = Expect(2, [&] { Send("C-c"); });
    ASSERT_GE(events.size(), 2u) << Diagnosis();
    EXPECT_EQ(events[0], "QUIT 2E03");
    EXPECT_EQ(events[1], "EXIT 0");
    EXPECT_EQ(ReadFile(errors), "");
    // The program left the alternate screen: the window is gone.
    EXPECT_TRUE(WaitFor([&] { return session->Capture(false).find("Input events") == std::string::npos; }))
        << session->Capture(false);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], PROGRAM_FLAG) == 0) return terminal_e2e::Run(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
