// The built editor, end to end. In a tmux session of its own it starts on the terminal
// (the terminal's modes go on); the service manager loads "p_servic" from beside the
// program and the storage service "p_store"; the file named on the command line is not
// there, which the storage service reports; once that is answered the editor shows its
// empty desktop and waits; Shift+F3 ends it with status 0, and the terminal's modes go
// off again, its settings as before. Without a terminal it
// ends at once, with a message and status 1.
//
// The terminal test is skipped only when tmux is not installed. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

bool Installed(const char *program)
{
    const char *path = std::getenv("PATH");
    std::stringstream directories(path ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':'))
        if (!directory.empty() && ::access((fs::path(directory) / program).c_str(), X_OK) == 0) return true;
    return false;
}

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

// The output of a shell command.
std::string Output(const std::string &command)
{
    std::string output;
    if (std::FILE *pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// Calls done() every 50 ms until it answers true or twenty seconds have passed.
template <typename DONE> bool WaitFor(DONE done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    for (int tries = 0; tries < limit / std::chrono::milliseconds(50); ++tries)
    {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

fs::path Editor()
{
    return fs::path(TORV_TEST_DATA) / "torv";
}

class EditorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(Editor())) << Editor() << " is built with the tests";
        char pattern[] = "/tmp/torv-editor-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override
    {
        if (!socket.empty()) Tmux("kill-server");
        if (!directory.empty()) fs::remove_all(directory);
    }

    std::string Tmux(const std::string &arguments) const
    {
        return Output("tmux -S " + Quoted(socket.string()) + " " + arguments + " 2>/dev/null");
    }
    // The environment the editor runs with.
    static std::string Environment()
    {
        std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
        for (const char *name : {"TORV_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char *value = std::getenv(name))
                environment += std::string(" ") + name + "=" + Quoted(value);
        if (!std::getenv("TORV_PATH")) environment += std::string(" TORV_PATH=") + Quoted(TORV_TEST_DATA);
        return environment;
    }

    fs::path directory, socket;
};

TEST_F(EditorEndToEnd, StartsOnTheTerminalRestoresItAndEndsWithItsStatus)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    socket = directory / "tmux.socket";
    const fs::path go = directory / "go", log = directory / "log", raw = directory / "output.raw";
    const std::string before = (directory / "stty.before").string(),
                      after = (directory / "stty.after").string();

    // The session waits until its output is recorded, then runs the editor between two
    // readings of the terminal's settings.
    const std::string script =
        "cd " + Quoted(directory.string()) + "; while [ ! -e " + Quoted(go.string()) +
        " ]; do sleep 0.05; done; stty -g >" + Quoted(before) + "; " +
        Environment() + " TERM=xterm-256color timeout --foreground 60 " + Quoted(Editor().string()) +
        " /t file.dat; echo \"EXIT $?\" >" + Quoted(log.string() + ".part") + "; stty -g >" + Quoted(after) +
        "; mv " + Quoted(log.string() + ".part") + " " + Quoted(log.string()) + "; sleep 30";
    Tmux("-f /dev/null new-session -d -s e2e -x 80 -y 25 " + Quoted(script));
    ASSERT_TRUE(WaitFor([&] { return Tmux("list-sessions").find("e2e") != std::string::npos; }));
    Tmux("pipe-pane -t e2e -o " + Quoted("cat >>" + Quoted(raw.string())));
    std::ofstream(go).put('\n');

    // The file of the command line is reported by its name; Enter answers.
    ASSERT_TRUE(WaitFor([&] { return Tmux("capture-pane -p -t e2e").find("file.dat") != std::string::npos; }))
        << Tmux("capture-pane -p -t e2e");
    Tmux("send-keys -t e2e Enter");
    ASSERT_TRUE(WaitFor([&] { return Tmux("capture-pane -p -t e2e").find("file.dat") == std::string::npos; }))
        << Tmux("capture-pane -p -t e2e");

    // It shows its desktop and waits; Shift+F3 ends it (nothing is changed, so nothing is
    // asked).
    ASSERT_TRUE(WaitFor([&] { return ReadFile(raw).find("\x1b[?1049h") != std::string::npos; })) << ReadFile(raw);
    EXPECT_FALSE(WaitFor([&] { return fs::exists(log); }, std::chrono::milliseconds(500)))
        << "the editor waits for its user";
    Tmux("send-keys -t e2e S-F3");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); })) << Tmux("capture-pane -p -t e2e");
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
    EXPECT_EQ(ReadFile(before), ReadFile(after)) << "the terminal's settings are back";
    EXPECT_EQ(Tmux("display -p -t e2e '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'"), "0 0 1\n");

    // The editor started (the alternate screen came) and, ending, put the terminal back
    // (it went).
    ASSERT_TRUE(WaitFor([&] { return ReadFile(raw).find("\x1b[?1049l") != std::string::npos; }))
        << ReadFile(raw);
    const std::string output = ReadFile(raw);
    const std::size_t entered = output.find("\x1b[?1049h"), left = output.find("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos) << output;
    EXPECT_LT(entered, left);
}

TEST_F(EditorEndToEnd, WithoutATerminalItEndsAtOnce)
{
    if (!Installed("setsid")) GTEST_SKIP() << "setsid is not installed";
    const fs::path errors = directory / "stderr.txt";
    // setsid leaves the editor without a controlling terminal.
    const std::string status = Output(Environment() + " timeout 60 setsid -w " + Quoted(Editor().string()) +
                                      " </dev/null >/dev/null 2>" + Quoted(errors.string()) + "; echo $?");
    EXPECT_EQ(status, "1\n");
    EXPECT_EQ(ReadFile(errors), "torv: there is no display or terminal to run on.\n");
}

} // namespace
