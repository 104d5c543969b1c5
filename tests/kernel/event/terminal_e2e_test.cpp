// The system on the real terminal host, end to end: the program of terminal_e2e/program.hpp
// runs in a tmux session of its own; the test types keys and clicks into it with
// send-keys and reads the screen back with capture-pane.
//
// This test program is also the program under test: started with
// --terminal-e2e-program <log file> it runs that instead of the tests.
//
// Skipped only when tmux is not installed. Every wait is bounded.
#include "tests/kernel/event/terminal_e2e/program.hpp"
#include "tests/platform/host/tmux_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace tmux_fixture;

const char PROGRAM_FLAG[] = "--terminal-e2e-program";

class TerminalEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
        ASSERT_FALSE(session.directory.empty());
        log = session.File("events.log");
        errors = session.File("stderr.txt");
        StartProgram(session.directory);
    }

    // Starts the program in folder, where it looks for its data files ("unicode.dat").
    void StartProgram(const fs::path &folder)
    {
        fs::remove(log);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        // The program ends on its own after two minutes, should the test not end it.
        const std::string program = "cd " + Quoted(folder.string()) + " && " + Environment(TORV_TEST_DATA) +
                                    " timeout --foreground 120 " + Quoted(self) + " " + PROGRAM_FLAG + " " +
                                    Quoted(log.string()) + " 2>" + Quoted(errors.string()) +
                                    "; echo \"EXIT $?\" >>" + Quoted(log.string()) + "; sleep 30";
        ASSERT_TRUE(session.Start(program));
        ASSERT_TRUE(WaitFor([&] { return Logged("READY"); })) << Diagnosis();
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
               session.Capture(false);
    }
    // Keys in tmux's names (send-keys), one event each.
    void Send(const std::string &keys) { ASSERT_TRUE(session.Send(keys)); }
    // Bytes as the terminal would send them.
    void SendBytes(const std::string &bytes) { ASSERT_TRUE(session.SendBytes(bytes)); }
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

    TMUX_SESSION session;
    fs::path log, errors;
};

TEST_F(TerminalEndToEnd, TheFrameAndItsColoursComeOut)
{
    const std::vector<std::string> screen = Lines(session.Capture(false));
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
    const std::vector<std::vector<CELL>> cells = Cells(session.Capture(true));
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

// The same with the code page's map from "unicode.dat" (found in the program's folder)
// and with the machine's own table (the map taken without the file).
TEST_F(TerminalEndToEnd, KeysArriveAsKeyboardEvents)
{
    struct CASE
    {
        const char *keys; // tmux key names
        const char *event;
    };
    // A key's character is the code page map's for its BIOS byte: a control byte's glyph
    // (Escape an arrow, Ctrl-A a face), the cursor block's byte E0h's letter (437's
    // alpha); keys whose byte is 0 (function keys, Alt and a letter) have the map's
    // character for 0.
    const CASE cases[] = {
        {"a", "KEY 1E61 0 00 0061"},        {"B", "KEY 3042 3 02 0042"},
        {"Tab", "KEY 0F09 0 00 0009"},      {"BTab", "KEY 0F00 3 02 0000"},
        {"Enter", "KEY 1C0D 0 00 000D"},    {"Escape", "KEY 011B 0 00 2190"},
        {"F1", "KEY 3B00 0 00 0000"},       {"F12", "KEY 8600 0 00 0000"},
        {"Up", "KEY 48E0 0 00 03B1"},       {"Home", "KEY 47E0 0 00 03B1"},
        {"PageDown", "KEY 51E0 0 00 03B1"}, {"DC", "KEY 53E0 0 00 03B1"},
        {"M-x", "KEY 2D00 0 08 0000"},      {"C-a", "KEY 1E01 4 04 263A"},
        {"C-Right", "KEY 74E0 4 04 03B1"},  {"S-Left", "KEY 4BE0 3 02 03B1"},
        {"BSpace", "KEY 0E08 0 00 25D8"},
    };
    const fs::path withFile = session.File("with unicode.dat");
    fs::create_directory(withFile);
    fs::create_symlink(fs::path(TORV_TEST_DATA) / "unicode.dat", withFile / "unicode.dat");
    for (const fs::path &folder : {session.directory, withFile})
    {
        SCOPED_TRACE(folder.filename().string());
        if (folder != session.directory)
        {
            ASSERT_EQ(session.Tmux("kill-session -t e2e"), 0);
            StartProgram(folder);
        }
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(c.keys);
            const std::vector<std::string> events = Expect(1, [&] { Send(c.keys); });
            ASSERT_EQ(events.size(), 1u) << Diagnosis();
            EXPECT_EQ(events[0], c.event);
        }
        // The window shows them too, the newest last.
        EXPECT_TRUE(
            WaitFor([&] { return session.Capture(false).find("│ KEY 0E08 0 00") != std::string::npos; }))
            << Diagnosis();
    }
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

// What one read brings comes whole and in order: Escape and a double click sent at once
// are the key and the four reports, without more input after them.
TEST_F(TerminalEndToEnd, EscapeAndADoubleClickInOneReadAreAllThere)
{
    const std::string press = "\x1b[<0;10;5M", release = "\x1b[<0;10;5m";
    const std::vector<std::string> events =
        Expect(5, [&] { SendBytes("\x1b" + press + release + press + release); });
    ASSERT_EQ(events.size(), 5u) << Diagnosis();
    EXPECT_EQ(events[0].substr(0, 8), "KEY 011B");
    EXPECT_EQ(events[1], "MOUSE 1100 9 4");
    EXPECT_EQ(events[2], "MOUSE 1000 9 4");
    EXPECT_EQ(events[3], "MOUSE 1100 9 4");
    EXPECT_EQ(events[4], "MOUSE 1000 9 4");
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
    EXPECT_TRUE(WaitFor([&] { return session.Capture(false).find("Input events") == std::string::npos; }))
        << session.Capture(false);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], PROGRAM_FLAG) == 0) return terminal_e2e::Run(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
