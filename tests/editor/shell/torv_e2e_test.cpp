// The built editor, end to end. In a tmux session of its own it starts on the terminal
// (the terminal's modes go on); the service manager loads "p_servic" from beside the
// program and the storage service "p_store"; the file named on the command line is not
// there, which the storage service reports; once that is answered the editor shows its
// desktop and waits; Shift+F3 ends it with status 0, and the terminal's modes go off
// again, its settings as before. Started where its files are not, it ends with status 255
// and says which file it looked for where. Without a terminal it ends at once, with a
// message and status 1. A hang-up, SIGTERM or the terminal closed, even while it asks to
// save a change, ends it through its shut-down: no working file is left, and the shell
// sees the signal's status.
//
// The terminal test is skipped only when tmux is not installed. Every wait is bounded.
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "tests/platform/host/tmux_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace tmux_fixture;

// A step of the editor's, under the sanitizers too, is given twenty seconds.
const int STEP_SECONDS = 20;

fs::path Editor()
{
    return fs::path(TORV_TEST_DATA) / "torv";
}

// The storages' working files ("trv*.tmp") in folder.
int WorkingFiles(const fs::path &folder)
{
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("trv", 0) == 0 && entry.path().extension() == ".tmp") ++count;
    }
    return count;
}

class EditorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(Editor())) << Editor() << " is built with the tests";
        ASSERT_FALSE(server.directory.empty());
        directory = server.directory;
        go = Path("go");
        log = Path("log");
        raw = Path("output.raw");
        before = Path("stty.before");
        after = Path("stty.after");
        errors = Path("stderr.txt");
    }

    std::string Tmux(const std::string &arguments) const
    {
        std::string output;
        server.Tmux(arguments, &output);
        return output;
    }
    // The environment the editor runs with.
    static std::string Environment() { return tmux_fixture::Environment(TORV_TEST_DATA); }

    // Runs editor in a tmux session of its own: the session waits until its output is
    // recorded, then runs the editor between two readings of the terminal's settings.
    void StartInTmux(const fs::path &editor, const std::string &environment,
                     const std::string &arguments = "/t file.dat")
    {
        const std::string script =
            "cd " + Quoted(directory.string()) + "; while [ ! -e " + Quoted(go.string()) +
            " ]; do sleep 0.05; done; stty -g >" + Quoted(before.string()) + "; " + environment +
            " TERM=xterm-256color timeout --foreground 60 " + Quoted(editor.string()) + " " + arguments +
            " 2>" + Quoted(errors.string()) + "; echo \"EXIT $?\" >" + Quoted(log.string() + ".part") +
            "; stty -g >" + Quoted(after.string()) + "; mv " + Quoted(log.string() + ".part") + " " +
            Quoted(log.string()) + "; sleep 30";
        ASSERT_TRUE(server.NewSession("e2e", script));
        Tmux("pipe-pane -t e2e -o " + Quoted("cat >>" + Quoted(raw.string())));
        std::ofstream(go).put('\n');
    }
    fs::path Path(const char *name) const { return directory / name; }

    TMUX_SESSION server;
    fs::path directory, go, log, raw, before, after, errors;
};

TEST_F(EditorEndToEnd, StartsOnTheTerminalRestoresItAndEndsWithItsStatus)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartInTmux(Editor(), Environment());

    // The file of the command line is reported by its name; Enter answers.
    ASSERT_TRUE(WaitFor([&] { return Tmux("capture-pane -p -t e2e").find("file.dat") != std::string::npos; },
                        STEP_SECONDS))
        << Tmux("capture-pane -p -t e2e");
    Tmux("send-keys -t e2e Enter");
    ASSERT_TRUE(WaitFor([&] { return Tmux("capture-pane -p -t e2e").find("file.dat") == std::string::npos; },
                        STEP_SECONDS))
        << Tmux("capture-pane -p -t e2e");

    // It shows its desktop and waits; Shift+F3 ends it (nothing is changed, so nothing is
    // asked).
    ASSERT_TRUE(WaitFor([&] { return ReadFile(raw).find("\x1b[?1049h") != std::string::npos; }, STEP_SECONDS))
        << ReadFile(raw);
    EXPECT_FALSE(WaitFor([&] { return fs::exists(log); }, std::chrono::milliseconds(500)))
        << "the editor waits for its user";
    Tmux("send-keys -t e2e S-F3");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Tmux("capture-pane -p -t e2e");
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
    EXPECT_EQ(ReadFile(before), ReadFile(after)) << "the terminal's settings are back";
    EXPECT_EQ(Tmux("display -p -t e2e '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'"), "0 0 1\n");

    // The editor started (the alternate screen came) and, ending, put the terminal back
    // (it went).
    ASSERT_TRUE(WaitFor([&] { return ReadFile(raw).find("\x1b[?1049l") != std::string::npos; }, STEP_SECONDS))
        << ReadFile(raw);
    const std::string output = ReadFile(raw);
    const std::size_t entered = output.find("\x1b[?1049h"), left = output.find("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos) << output;
    EXPECT_LT(entered, left);
}

// A file named on the command line in the host's UTF-8 opens: the title shows its name,
// and one the code page cannot show opens all the same.
TEST_F(EditorEndToEnd, AFileNamedInUtf8OnTheCommandLineOpens)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    const struct
    {
        const char *name;  // UTF-8
        const char *shown; // in the title
    } cases[] = {{"my file \xC3\xBC.dat", "my file \xC3\xBC.dat"}, {"snow \xE2\x98\x83.dat", "snow "}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            TRV_STORAGE file(WidenPath((directory / c.name).string()).c_str(),
                             TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            ASSERT_EQ(file.Commit(0), 0);
        }
        for (const fs::path &done : {go, log, raw})
            fs::remove(done);
        StartInTmux(Editor(), Environment(), "/t " + Quoted(c.name));
        const std::string title = std::string("Torv - Window Editor - ") + c.shown;
        ASSERT_TRUE(WaitFor([&] { return Tmux("capture-pane -p -t e2e").find(title) != std::string::npos; },
                            STEP_SECONDS))
            << Tmux("capture-pane -p -t e2e");
        EXPECT_EQ(Tmux("capture-pane -p -t e2e").find("cannot be opened"), std::string::npos)
            << Tmux("capture-pane -p -t e2e");
        Tmux("send-keys -t e2e S-F3");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Tmux("capture-pane -p -t e2e");
        EXPECT_EQ(ReadFile(log), "EXIT 0\n");
        Tmux("kill-session -t e2e");
    }
}

// A copy of the program in a folder of its own, with no data files beside it or on its
// search path: it cannot load its own windows, so it ends with -1 (status 255), and once
// the terminal is back it says which file it looked for where.
TEST_F(EditorEndToEnd, WithoutItsFilesItSaysWhichAndWhere)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    const fs::path copy = Path("torv"), empty = Path("empty");
    fs::copy_file(Editor(), copy);
    fs::create_directory(empty);
    std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TORV_PATH=" + Quoted(empty.string());
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = std::getenv(name))
            environment += std::string(" ") + name + "=" + Quoted(value);
    StartInTmux(copy, environment);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Tmux("capture-pane -p -t e2e");
    EXPECT_EQ(ReadFile(log), "EXIT 255\n");
    const std::string said = ReadFile(errors);
    EXPECT_EQ(
        said.rfind("torv: the file \"p_servic.t_t\" or \"p_servic.trv\" was not found in the search path: ",
                   0),
        0u)
        << said;
    EXPECT_NE(said.find(empty.string()), std::string::npos) << said;
    EXPECT_EQ(ReadFile(before), ReadFile(after)) << "the terminal's settings are back";
}

// A change waits to be saved and the editor asks whether to save it, when its end comes
// from outside: nobody may be there to answer, so it asks nothing more, ends through its
// shut-down (the working file of the change is deleted, the terminal restored where it
// is still there) and ends as the signal ends a program. The shell ignores the hang-up,
// so that it is left to report the editor's status.
TEST_F(EditorEndToEnd, AHangUpOrSigtermEndsItWithoutLeavingWorkingFiles)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    struct CASE
    {
        const char *what;
        const char *signal; // sent to the editor; null: the terminal is closed
        const char *status;
    } cases[] = {
        {"SIGHUP", "HUP", "EXIT 129\n"},
        {"SIGTERM", "TERM", "EXIT 143\n"},
        {"the terminal closed", nullptr, "EXIT 129\n"},
    };
    int round = 0;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string session = "end" + std::to_string(++round);
        const fs::path folder = Path(session.c_str()), pid = folder / "pid", status = folder / "status";
        fs::create_directory(folder);
        const std::string script = "cd " + Quoted(folder.string()) + "; trap '' HUP; " + Environment() + " " +
                                   Quoted(Editor().string()) +
                                   " /t file.dat 2>errors & echo $! >pid; wait $!; echo \"EXIT $?\" "
                                   ">status.part; mv status.part status; sleep 30";
        ASSERT_TRUE(server.NewSession(session, script));
        const auto screen = [&] { return Tmux("capture-pane -p -t " + session); };
        const auto shows = [&](const char *text)
        { return WaitFor([&] { return screen().find(text) != std::string::npos; }, STEP_SECONDS); };
        ASSERT_TRUE(shows("file.dat")) << screen();
        Tmux("send-keys -t " + session + " Enter");
        ASSERT_TRUE(shows("untitled.dat")) << screen();
        // A new window resource is the change; the exit asks to save it.
        Tmux("send-keys -t " + session + " M-r");
        ASSERT_TRUE(shows("Load...")) << screen();
        Tmux("send-keys -t " + session + " n");
        ASSERT_TRUE(shows("Untitled")) << screen();
        Tmux("send-keys -t " + session + " S-F3");
        ASSERT_TRUE(shows("Save them before leaving?")) << screen();
        ASSERT_GT(WorkingFiles(folder), 0) << "the change is in a working file";

        if (c.signal)
            Output("kill -" + std::string(c.signal) + " " + ReadFile(pid));
        else
            Tmux("kill-pane -t " + session);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(status); }, STEP_SECONDS)) << screen();
        EXPECT_EQ(ReadFile(status), c.status);
        EXPECT_EQ(WorkingFiles(folder), 0);
        EXPECT_EQ(ReadFile(folder / "errors"), "");
        if (c.signal)
        {
            EXPECT_EQ(
                Tmux("display -p -t " + session + " '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'"),
                "0 0 1\n");
        }
    }
}

// Run from an interactive shell and its session closed, the editor gets one hang-up from
// the shell, which hangs up its jobs, and one from the terminal's end: it shuts down all
// the same, with an error message on the screen or none, and the working file of the
// open file goes.
TEST_F(EditorEndToEnd, TheShellsHangUpEndsItWithoutLeavingWorkingFiles)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    if (!Installed("bash")) GTEST_SKIP() << "bash is not installed";
    struct CASE
    {
        const char *what;
        bool message; // Resource > Store with no window: "There is no resource here."
    } cases[] = {{"the desktop", false}, {"an error message", true}};
    int round = 0;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string session = "hup" + std::to_string(++round);
        const fs::path folder = Path(session.c_str()), pid = folder / "pid";
        fs::create_directory(folder);
        {
            TRV_STORAGE file(WidenPath((folder / "file.dat").string()).c_str(),
                             TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            ASSERT_EQ(file.Commit(0), 0);
        }
        ASSERT_TRUE(server.NewSession(session, "bash --norc --noprofile -i"));
        const auto screen = [&] { return Tmux("capture-pane -p -t " + session); };
        const auto shows = [&](const char *text)
        { return WaitFor([&] { return screen().find(text) != std::string::npos; }, STEP_SECONDS); };
        // The editor is the shell's foreground job.
        const std::string command =
            "cd " + Quoted(folder.string()) + " && " + Environment() + " sh -c " +
            Quoted("echo $$ >pid; exec " + Quoted(Editor().string()) + " /t file.dat") + " 2>errors";
        Tmux("send-keys -t " + session + " -l " + Quoted(command));
        Tmux("send-keys -t " + session + " Enter");
        ASSERT_TRUE(shows("Window Editor - file.dat")) << screen();
        EXPECT_EQ(WorkingFiles(folder), 0) << "the open file has no working file before its first change";
        // A new window resource, stored, is the change.
        Tmux("send-keys -t " + session + " M-r");
        ASSERT_TRUE(shows("Load...")) << screen();
        Tmux("send-keys -t " + session + " n");
        ASSERT_TRUE(shows("Untitled")) << screen();
        Tmux("send-keys -t " + session + " M-r");
        ASSERT_TRUE(shows("Load...")) << screen();
        Tmux("send-keys -t " + session + " s");
        ASSERT_TRUE(WaitFor([&] { return WorkingFiles(folder) > 0; }, STEP_SECONDS))
            << "the changed file has its working file";
        if (c.message)
        {
            // The window closed without storing it again: Resource > Store has nothing then.
            Tmux("send-keys -t " + session + " M-F4");
            ASSERT_TRUE(shows("into the file before it is closed?")) << screen();
            Tmux("send-keys -t " + session + " n");
            ASSERT_TRUE(WaitFor([&] { return screen().find("Untitled") == std::string::npos; }, STEP_SECONDS))
                << screen();
            Tmux("send-keys -t " + session + " M-r");
            ASSERT_TRUE(shows("Load...")) << screen();
            Tmux("send-keys -t " + session + " s");
            ASSERT_TRUE(shows("Error")) << screen();
        }

        const std::string proc = "/proc/" + Lines(ReadFile(pid)).front();
        Tmux("kill-session -t " + session);
        // Ended, perhaps not yet reaped by whoever inherited it.
        const auto ended = [&]
        {
            const std::string stat = ReadFile(proc + "/stat");
            const std::size_t close = stat.rfind(')');
            return stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0);
        };
        ASSERT_TRUE(WaitFor(ended, STEP_SECONDS)) << "the editor still runs";
        EXPECT_EQ(WorkingFiles(folder), 0);
        EXPECT_EQ(ReadFile(folder / "errors"), "");
    }
}

// Resized, the terminal shows the editor at its new size: the window editor centred at
// the top, the icons of the minimized services on the last line, nothing of the old
// picture left at the old edges; back at its first size it shows what it showed first.
TEST_F(EditorEndToEnd, FollowsTheTerminalsSize)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartInTmux(Editor(), Environment());
    const auto screen = [&] { return Tmux("capture-pane -p -t e2e"); };
    ASSERT_TRUE(WaitFor([&] { return screen().find("file.dat") != std::string::npos; }, STEP_SECONDS)) << screen();
    Tmux("send-keys -t e2e Enter");
    ASSERT_TRUE(WaitFor([&] { return screen().find("untitled.dat") != std::string::npos; }, STEP_SECONDS))
        << screen();
    const auto lines = [&] { return Lines(screen()); };
    const std::vector<std::string> first = lines();

    struct CASE
    {
        int columns, lines;
        int editorLeft; // where the window editor's title line starts
    } cases[] = {{100, 35, 10}, {60, 20, 0}, {80, 25, 0}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.lines));
        Tmux("resize-window -t e2e -x " + std::to_string(c.columns) + " -y " + std::to_string(c.lines));
        const auto placed = [&]
        {
            const std::vector<std::string> shown = lines();
            return static_cast<int>(shown.size()) == c.lines &&
                   shown.front().rfind(std::string(c.editorLeft, ' ') + "[-]", 0) == 0 &&
                   shown.back().find("Character Map") != std::string::npos;
        };
        EXPECT_TRUE(WaitFor(placed, STEP_SECONDS)) << screen();
        // Between the window editor (its title, menu and two status lines, then its
        // shadow) and the icons only the desktop shows.
        const std::vector<std::string> shown = lines();
        for (std::size_t line = 5; line + 2 < shown.size(); ++line)
            EXPECT_EQ(shown[line].find_first_not_of(' '), std::string::npos) << line << ": " << shown[line];
    }
    EXPECT_EQ(lines(), first);
    Tmux("send-keys -t e2e S-F3");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << screen();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
}

// A message open while the terminal is resized takes the new size at once, as the
// editor behind it does: it is drawn whole on a smaller terminal (its shadow's corner at
// the end of its title line), not cut off until it is answered. So is a question asked
// inside a command (Resource Close of a new window), on a larger terminal, and the exit's
// question about the changed file.
TEST_F(EditorEndToEnd, AMessageOpenWhileTheTerminalIsResizedTakesItsNewSize)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartInTmux(Editor(), Environment());
    const auto screen = [&] { return Tmux("capture-pane -p -t e2e"); };
    const auto lines = [&] { return Lines(screen()); };
    // rows lines, the line with text ending in the shadow's corner, and with icons the
    // minimized services on the last line.
    const auto shows = [&](int rows, const std::string &text, bool icons)
    {
        const std::vector<std::string> shown = lines();
        if (static_cast<int>(shown.size()) != rows) return false;
        if (icons && shown.back().find("Character Map") == std::string::npos) return false;
        const std::string corner = "\u2584";
        return std::any_of(shown.begin(), shown.end(), [&](const std::string &line)
                           { return line.find(text) != std::string::npos && line.size() >= corner.size() &&
                                    line.compare(line.size() - corner.size(), corner.size(), corner) == 0; });
    };
    ASSERT_TRUE(WaitFor([&] { return screen().find("file.dat") != std::string::npos; }, STEP_SECONDS)) << screen();

    // The storage service's report of the missing file, at the start.
    Tmux("resize-window -t e2e -x 60 -y 20");
    EXPECT_TRUE(WaitFor([&] { return shows(20, "Error", false); }, STEP_SECONDS)) << screen();
    EXPECT_NE(screen().find("such file or directory."), std::string::npos) << screen();
    Tmux("send-keys -t e2e Enter");
    ASSERT_TRUE(WaitFor([&] { return shows(20, "untitled.dat", true); }, STEP_SECONDS)) << screen();

    // The question before a new window is closed, asked inside the Close command.
    Tmux("send-keys -t e2e M-r");
    Tmux("send-keys -t e2e n");
    ASSERT_TRUE(WaitFor([&] { return screen().find("RES_") != std::string::npos; }, STEP_SECONDS)) << screen();
    Tmux("send-keys -t e2e M-r");
    Tmux("send-keys -t e2e c");
    ASSERT_TRUE(WaitFor([&] { return screen().find("before it is closed?") != std::string::npos; }, STEP_SECONDS))
        << screen();
    Tmux("resize-window -t e2e -x 80 -y 25");
    EXPECT_TRUE(WaitFor([&] { return shows(25, "", true) && screen().find("before it is closed?") != std::string::npos; },
                        STEP_SECONDS))
        << screen();
    Tmux("send-keys -t e2e n");
    EXPECT_TRUE(WaitFor([&] { return screen().find("before it is closed?") == std::string::npos; }, STEP_SECONDS))
        << screen();

    // The exit's question about the changed file.
    Tmux("send-keys -t e2e S-F3");
    ASSERT_TRUE(WaitFor([&] { return screen().find("Exit Torv") != std::string::npos; }, STEP_SECONDS)) << screen();
    Tmux("resize-window -t e2e -x 60 -y 20");
    EXPECT_TRUE(WaitFor([&] { return shows(20, "Exit Torv", true); }, STEP_SECONDS)) << screen();
    Tmux("send-keys -t e2e n");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << screen();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
}

TEST_F(EditorEndToEnd, WithoutATerminalItEndsAtOnce)
{
    if (!Installed("setsid")) GTEST_SKIP() << "setsid is not installed";
    // setsid leaves the editor without a controlling terminal.
    const std::string status = Output(Environment() + " timeout 60 setsid -w " + Quoted(Editor().string()) +
                                      " </dev/null >/dev/null 2>" + Quoted(errors.string()) + "; echo $?");
    EXPECT_EQ(status, "1\n");
    EXPECT_EQ(ReadFile(errors), "torv: there is no display or terminal to run on.\n");
}

} // namespace
