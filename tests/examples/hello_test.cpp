// The README's minimal application, built as the user builds it, run as the user runs it:
// in a terminal of its own (tmux), where it takes the terminal by itself, shows its
// window, takes what is typed and ends with the button; it follows the terminal's size;
// it ends when the terminal goes away; and it refuses to start where it cannot run.
#include "tests/examples/example_session.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace
{

using namespace example_session;

fs::path Hello()
{
    return Example("hello");
}

fs::path SourceTop()
{
    return fs::path(TORV_TEST_SOURCE).parent_path();
}

// Builds examples/hello.cpp, and the sources after it, with the README's command (this
// build's directory for "build") into program; the compiler's status, its messages in
// output.
int BuildHello(const fs::path &program, const std::string &moreSources, std::string &output)
{
#if defined(__SANITIZE_ADDRESS__)
    const std::string sanitizers = " -fsanitize=address,undefined";
#else
    const std::string sanitizers;
#endif
    const fs::path built = fs::path(TORV_TEST_DATA);
    return tmux_fixture::Run("cd " + Quoted(SourceTop().string()) +
                                 " && c++ -std=c++20 -I. examples/hello.cpp " + moreSources + " " +
                                 Quoted((built / "libui_win.a").string()) + sanitizers + " -o " +
                                 Quoted(program.string()) + " 2>&1",
                             &output);
}

class HelloEndToEnd : public EXAMPLE_TEST
{
protected:
    HelloEndToEnd() : EXAMPLE_TEST("hello") {}

    void Start(const std::string &before = "") { EXAMPLE_TEST::Start("Name:", before); }
};

TEST_F(HelloEndToEnd, ShowsItsWindowTakesTheNameAndEndsWithTheButton)
{
    Start();
    ASSERT_TRUE(session.Send("A d a"));
    ASSERT_TRUE(WaitFor([&] { return Screen().find("Name:  Ada") != std::string::npos; })) << Diagnosis();
    // Tab to the button, Enter chooses it.
    ASSERT_TRUE(session.Send("Tab"));
    ASSERT_TRUE(session.Send("Enter"));
    ASSERT_TRUE(Ended()) << Diagnosis();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
    EXPECT_EQ(ReadFile(session.File("stty.before")), ReadFile(session.File("stty.after")));
    EXPECT_EQ(ReadFile(session.File("stderr")), "");
    // The greeting is written on the restored terminal.
    EXPECT_TRUE(WaitFor([&] { return Screen().find("Hello, Ada!") != std::string::npos; })) << Diagnosis();
    std::string modes;
    session.Tmux("display -p -t e2e '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'", &modes);
    EXPECT_EQ(modes, "0 0 1\n");
}

// Resized, the terminal shows the desktop to its new last cell, and the window on it.
TEST_F(HelloEndToEnd, TakesTheTerminalsNewSize)
{
    Start();
    const auto desktopAt = [&](std::size_t column, std::size_t line)
    {
        const std::vector<std::vector<CELL>> cells = Cells(session.Capture(true));
        return line < cells.size() && column < cells[line].size() && cells[line][column].background == 12;
    };
    ASSERT_TRUE(WaitFor([&] { return desktopAt(79, 24); })) << Diagnosis();
    ASSERT_EQ(session.Tmux("resize-window -t e2e -x 100 -y 30"), 0);
    EXPECT_TRUE(WaitFor([&] { return desktopAt(99, 29) && desktopAt(85, 3); })) << session.Capture(true);
    EXPECT_NE(Screen().find("Name:"), std::string::npos) << Diagnosis();
}

// Whatever sizes the terminal went through while the window showed, the terminal shows
// after the end what it showed before, and the greeting: nothing of the window is left.
TEST_F(HelloEndToEnd, LeavesNothingOfItsPictureAfterAResize)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<int, int>> sizes; // columns, lines
    } cases[] = {
        {"grown", {{100, 35}}},
        {"shrunk", {{60, 20}}},
        {"shrunk and grown", {{60, 20}, {100, 35}}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        session.Tmux("kill-session -t e2e");
        fs::remove(log);
        Start("echo 'The line before.'; ");
        for (const auto &[columns, lines] : c.sizes)
        {
            ASSERT_EQ(session.Tmux("resize-window -t e2e -x " + std::to_string(columns) + " -y " +
                                   std::to_string(lines)),
                      0);
            const auto desktopAt = [&, columns = columns, lines = lines]
            {
                const std::vector<std::vector<CELL>> cells = Cells(session.Capture(true));
                const auto line = static_cast<std::size_t>(lines - 1),
                           column = static_cast<std::size_t>(columns - 1);
                return line < cells.size() && column < cells[line].size() &&
                       cells[line][column].background == 12;
            };
            ASSERT_TRUE(WaitFor(desktopAt)) << session.Capture(true);
        }
        ASSERT_TRUE(session.Send("A d a"));
        ASSERT_TRUE(session.Send("Tab"));
        ASSERT_TRUE(session.Send("Enter"));
        ASSERT_TRUE(Ended()) << Diagnosis();
        ASSERT_TRUE(WaitFor([&] { return Screen().find("Hello, Ada!") != std::string::npos; }))
            << Diagnosis();
        std::vector<std::string> shown;
        for (const std::string &line : Lines(Screen()))
            if (line.find_first_not_of(' ') != std::string::npos) shown.push_back(line);
        EXPECT_EQ(shown, (std::vector<std::string>{"The line before.", "Hello, Ada!"})) << Screen();
    }
}

// A display that cannot run the program (the graphics display on a monochrome adapter)
// says why and asks the program to end with its code: the application ends with that
// code, before it greets anybody. The display here is a stand-in, built in with the
// application, that asks for 3.
TEST_F(HelloEndToEnd, EndsWithTheCodeOfADisplayThatCannotRunIt)
{
    if (!Installed("c++")) GTEST_SKIP() << "no C++ compiler";
    const fs::path display = session.File("refusing_display.cpp");
    std::ofstream(display) << "#include \"ui_win.hpp\"\n"
                              "namespace {\n"
                              "UI_SCREEN *NoGraphics(std::int16_t) { return nullptr; }\n"
                              "std::int16_t EndWith3() { return 3; }\n"
                              "const bool installed = (UI_PROGRAM::graphicScreenMaker = NoGraphics,\n"
                              "                        UI_PROGRAM::displayExitCode = EndWith3, true);\n"
                              "}\n";
    program = session.File("hello");
    std::string output;
    ASSERT_EQ(BuildHello(program, Quoted(display.string()), output), 0) << output;
    // Without "-t": the graphics display is asked for, on the terminal.
    EXAMPLE_TEST::Start("");
    ASSERT_TRUE(Ended()) << Diagnosis();
    EXPECT_EQ(ReadFile(log), "EXIT 3\n");
    EXPECT_EQ(Screen().find("Hello,"), std::string::npos) << Screen();
}

// The shell goes first, so that no SIGHUP comes when the terminal closes (and one that
// came would be ignored, as the shell's trap asks): the application must see the end of
// the terminal itself, and end.
TEST_F(HelloEndToEnd, EndsWhenItsTerminalGoesAway)
{
    const fs::path shellPid = session.File("shell.pid"), helloPid = session.File("hello.pid");
    Start("echo $$ >" + Quoted(shellPid.string()) + "; trap '' HUP; sh -c 'echo $$ >" +
          Quoted(helloPid.string()) + "; exec " + Quoted(Hello().string()) + "' 2>/dev/null; ");
    const pid_t shell = std::atoi(ReadFile(shellPid).c_str());
    const pid_t hello = std::atoi(ReadFile(helloPid).c_str());
    ASSERT_GT(shell, 1);
    ASSERT_GT(hello, 1);
    ASSERT_EQ(::kill(shell, SIGKILL), 0);
    // tmux closes the pane of a process that ended by itself; should it not have yet,
    // it is closed here.
    session.Tmux("kill-pane -t e2e");
    // Ended, perhaps not yet reaped by whoever inherited it.
    const auto ended = [hello]
    {
        const std::string stat = ReadFile("/proc/" + std::to_string(hello) + "/stat");
        const std::size_t close = stat.rfind(')');
        return stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0);
    };
    // Under the sanitizers on a busy machine the shut-down may take some seconds.
    const bool gone = WaitFor(ended, 20);
    if (!gone) ::kill(hello, SIGKILL);
    EXPECT_TRUE(gone) << "the application still runs without its terminal";
}

// Without a terminal or a display there is nothing to run on; a code page the machine
// lacks is refused before the terminal changes; a double-byte code page without its table
// in "unicode.dat" is refused rather than shown with another table.
TEST(HelloRefuses, WhatItCannotRunOn)
{
    if (!Installed("setsid")) GTEST_SKIP() << "setsid is not installed";
    char pattern[] = "/tmp/torv-hello-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path directory = pattern;
    const std::string errors = (directory / "stderr").string();
    struct CASE
    {
        const char *settings;
        const char *message; // the start of what the standard error holds
    } cases[] = {
        {"", "hello: there is no display or terminal to run on.\n"},
        {"TORV_CODEPAGE=12345", "hello: TORV_CODEPAGE=12345 is no code page of this system (it has 437, 737,"},
        // A display of SDL's own that needs no screen; no data files anywhere on the path.
        {"SDL_VIDEODRIVER=dummy TORV_CODEPAGE=932 TORV_PATH=" , "hello: there is no character table of IBM_932:"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.settings);
        std::string status;
        // setsid leaves the application without a controlling terminal; it runs in the
        // empty directory, so that no data file is found there either.
        tmux_fixture::Run("cd " + Quoted(directory.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                "TORV_PATH=" + Quoted(TORV_TEST_DATA) + " " + c.settings + " timeout 60 setsid -w " +
                Quoted(Hello().string()) + " </dev/null >/dev/null 2>" + Quoted(errors) + "; echo $?",
            &status);
        EXPECT_EQ(status, "1\n");
        const std::string message = ReadFile(errors);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    fs::remove_all(directory);
}

// The README shows the application as it stands in examples/hello.cpp (without its
// opening comment), and the command it gives builds it.
TEST(HelloSource, IsTheReadmesAndBuildsWithItsCommand)
{
    const fs::path top = SourceTop();
    const std::string readme = ReadFile(top / "README.md");
    const std::size_t start = readme.find("```cpp\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```\n", start + 7);
    ASSERT_NE(end, std::string::npos);
    std::string source = ReadFile(top / "examples" / "hello.cpp");
    while (source.rfind("//", 0) == 0)
        source.erase(0, source.find('\n') + 1);
    EXPECT_EQ(readme.substr(start + 7, end - start - 7), source);

    if (!Installed("c++")) GTEST_SKIP() << "no C++ compiler";
    char pattern[] = "/tmp/torv-hello-build-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path directory = pattern;
    std::string output;
    const int status = BuildHello(directory / "hello", "", output);
    EXPECT_EQ(status, 0) << output;
    // It runs: without a terminal it says so, under its own name.
    if (status == 0 && Installed("setsid"))
    {
        output.clear();
        tmux_fixture::Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER setsid -w " +
                              Quoted((directory / "hello").string()) + " </dev/null 2>&1",
                          &output);
        EXPECT_EQ(output, "hello: there is no display or terminal to run on.\n");
    }
    fs::remove_all(directory);
}

} // namespace
