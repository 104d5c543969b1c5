// The terminal host on a pseudo-terminal: what it sends, what it reads, and the
// terminal's settings on the ways out.
#include "platform/host/terminal.hpp"

#include "platform/bios/keys.hpp"
#include "platform/clock.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/host/start.hpp"
#include "platform/host/term_modes.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using platform::HOST_INPUT;
using platform::TERMINAL_HOST;

namespace
{

struct RECORDER : platform::INPUT_SINK
{
    std::vector<HOST_INPUT> inputs;
    void Post(const HOST_INPUT &input) override { inputs.push_back(input); }
};

// A pseudo-terminal of 100 x 30: the test holds the master side, the host the other.
class PseudoTerminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        winsize size = {};
        size.ws_col = 100;
        size.ws_row = 30;
        ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
        ASSERT_EQ(::tcgetattr(terminal, &original), 0);
    }
    void TearDown() override
    {
        if (terminal >= 0) ::close(terminal);
        if (master >= 0) ::close(master);
    }

    // What the host sent, waiting up to a second for the first bytes.
    std::string Sent()
    {
        std::string bytes;
        pollfd watched = {master, POLLIN, 0};
        int timeout = 1000;
        while (::poll(&watched, 1, timeout) > 0)
        {
            char buffer[4096];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(count));
            timeout = 50; // the rest follows at once
        }
        return bytes;
    }
    void Type(const std::string &bytes)
    {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    bool Raw()
    {
        termios now = {};
        ::tcgetattr(terminal, &now);
        return !(now.c_lflag & (ICANON | ECHO | ISIG));
    }
    bool Restored()
    {
        termios now = {};
        ::tcgetattr(terminal, &now);
        return now.c_lflag == original.c_lflag && now.c_iflag == original.c_iflag &&
               now.c_oflag == original.c_oflag;
    }
    // Polls until something arrives (the host waits in between), at most a few seconds.
    std::vector<HOST_INPUT> Received(TERMINAL_HOST &host)
    {
        RECORDER recorder;
        for (int round = 0; round < 200 && recorder.inputs.empty(); ++round)
        {
            host.WaitForInput(20);
            host.Poll(recorder);
        }
        return recorder.inputs;
    }

    // waitpid with a bound of a few seconds, so that a child that never stops or ends
    // fails the test instead of hanging it.
    static bool Await(pid_t child, int options, int &status, int rounds = 500)
    {
        for (int round = 0; round < rounds; ++round)
        {
            const pid_t done = ::waitpid(child, &status, options | WNOHANG);
            if (done == child) return true;
            if (done < 0) return false;
            ::usleep(10000);
        }
        return false;
    }

    int master = -1;
    int terminal = -1;
    termios original = {};
};

TEST_F(PseudoTerminal, EntersTheModesAndRestoresThemAtTheEnd)
{
    {
        TERMINAL_HOST host(terminal, false);
        ASSERT_TRUE(host.ready());
        EXPECT_EQ(host.TextSize().columns, 100);
        EXPECT_EQ(host.TextSize().lines, 30);
        EXPECT_TRUE(Raw());
        const std::string on = Sent();
        EXPECT_EQ(on, platform::TerminalModesOn());
        for (const char *mode : {"\x1B[?1049h", "\x1B[?1003h", "\x1B[?1006h", "\x1B[?2004h", "\x1B[?7l"})
            EXPECT_NE(on.find(mode), std::string::npos) << mode + 1;
    }
    EXPECT_TRUE(Restored());
    const std::string off = Sent();
    EXPECT_EQ(off, platform::TerminalModesOff());
    // Undone in the reverse order: the alternate screen goes last, bracketed paste first.
    EXPECT_EQ(off.find("\x1B[?2004l"), 0u);
    EXPECT_EQ(off.rfind("\x1B[?1049l"), off.size() - 8);
}

TEST_F(PseudoTerminal, ShowsTheMachinesScreenAndTakesItsInput)
{
    TERMINAL_HOST host(terminal, false);
    ASSERT_TRUE(host.ready());
    Sent();
    platform::StartMachine(host);
    platform::Pc().PollInput(); // presents the screen
    const std::string screen = Sent();
    EXPECT_NE(screen.find("\x1B[2J"), std::string::npos);
    EXPECT_NE(screen.find("\x1B[30;1H"), std::string::npos) << "the BIOS screen is the terminal's size";
    EXPECT_EQ(screen.find("\x1B[31;"), std::string::npos);

    Type("\x1B[1;5D");
    auto inputs = Received(host);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].code, 0x73E0);

    // A lone ESC waits for the rest of a sequence, then is the Escape key.
    Type("\x1B");
    inputs = Received(host);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].code, 0x011B);

    // A mouse report moves the driver's pointer to the reported cell from wherever the
    // program put it.
    platform::REGISTERS registers;
    registers.ax = 0x0004;
    registers.cx = 10 * 8;
    registers.dx = 5 * 8;
    platform::Interrupt(0x33, registers);
    Type("\x1B[<0;31;16M");
    inputs = Received(host);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, HOST_INPUT::MOUSE);
    EXPECT_EQ(inputs[0].dx, (30 - 10) * 8);
    EXPECT_EQ(inputs[0].dy, (15 - 5) * 8);

    // SIGINT is the break key.
    std::raise(SIGINT);
    RECORDER recorder;
    host.Poll(recorder);
    ASSERT_EQ(recorder.inputs.size(), 1u);
    EXPECT_EQ(recorder.inputs[0].kind, HOST_INPUT::BREAK);
    platform::StopMachine();
}

// What one read brings is handed on at once, up to a sequence cut at its end; the cut
// one waits for its rest, and longer than a lone ESC does: its rest, later than the
// escape wait, still makes the one report, not keys.
TEST_F(PseudoTerminal, AReadsInputComesAtOnceAndACutReportWaitsForItsRest)
{
    TERMINAL_HOST host(terminal, false);
    ASSERT_TRUE(host.ready());
    platform::StartMachine(host);
    platform::Pc().PollInput();
    Sent();
    platform::TEST_CLOCK clock;
    platform::SetClock(&clock);
    // Polls once the typed bytes are there to read, without waiting in the host.
    auto pollTyped = [&](const std::string &bytes)
    {
        Type(bytes);
        pollfd watched = {terminal, POLLIN, 0};
        EXPECT_EQ(::poll(&watched, 1, 2000), 1);
        RECORDER recorder;
        host.Poll(recorder);
        return recorder.inputs;
    };
    auto pollLater = [&](std::uint64_t milliseconds)
    {
        clock.Advance(milliseconds);
        RECORDER recorder;
        host.Poll(recorder);
        return recorder.inputs;
    };
    const std::string press = "\x1B[<0;22;14M", release = "\x1B[<0;22;14m";

    std::vector<HOST_INPUT> inputs = pollTyped(press + release + press + release + "\x1B[<0;2");
    ASSERT_EQ(inputs.size(), 4u);
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        EXPECT_EQ(inputs[i].kind, HOST_INPUT::MOUSE);
        EXPECT_EQ(inputs[i].buttons, i % 2 == 0 ? 1 : 0) << i;
    }
    EXPECT_TRUE(pollLater(4 * TERMINAL_HOST::ESCAPE_TIMEOUT).empty()) << "the cut report is no keys";
    inputs = pollTyped("2;14M");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, HOST_INPUT::MOUSE);
    EXPECT_EQ(inputs[0].buttons, 1);

    // A lone ESC, and ESC with a bracket, are keys after the short wait.
    EXPECT_TRUE(pollTyped("\x1B").empty());
    inputs = pollLater(TERMINAL_HOST::ESCAPE_TIMEOUT);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].code, 0x011B);
    EXPECT_TRUE(pollTyped("\x1B[").empty());
    inputs = pollLater(TERMINAL_HOST::ESCAPE_TIMEOUT);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].code, 0x1A00);

    // A rest that never comes does not hold the input for ever.
    EXPECT_TRUE(pollTyped("\x1B[<0;2").empty());
    pollLater(TERMINAL_HOST::SEQUENCE_TIMEOUT);
    inputs = pollTyped("a");
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back().code, 0x1E61);

    platform::SetClock(nullptr);
    platform::StopMachine();
}

// A resize is posted for the program, and the text modes set after it take the new size.
TEST_F(PseudoTerminal, AResizeGivesTheTextModesTheNewSize)
{
    TERMINAL_HOST host(terminal, false);
    ASSERT_TRUE(host.ready());
    winsize size = {};
    size.ws_col = 120;
    size.ws_row = 40;
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
    std::raise(SIGWINCH); // the terminal is not the test's own: it signals nobody
    RECORDER recorder;
    host.Poll(recorder);
    ASSERT_EQ(recorder.inputs.size(), 1u);
    EXPECT_EQ(recorder.inputs[0].kind, HOST_INPUT::RESIZE);
    EXPECT_EQ(host.TextSize().columns, 120);
    EXPECT_EQ(host.TextSize().lines, 40);
    // The same size again is no change.
    std::raise(SIGWINCH);
    recorder.inputs.clear();
    host.Poll(recorder);
    EXPECT_TRUE(recorder.inputs.empty());
}

// After a resize the program sets its text mode again and puts its pointer at the centre:
// the next poll takes the pointer back to the cell the terminal last reported, limited to
// the new size, as the terminal's next report would. A mode set with no resize before it
// leaves the pointer where the program put it.
TEST_F(PseudoTerminal, AfterAResizeThePointerGoesBackToTheTerminalsCell)
{
    TERMINAL_HOST host(terminal, false);
    ASSERT_TRUE(host.ready());
    platform::StartMachine(host);
    platform::Pc().PollInput();
    const auto setMode = []
    {
        platform::REGISTERS registers;
        registers.ax = 0x0003;
        platform::Interrupt(0x10, registers);
    };
    const auto placePointer = [](int column, int line)
    {
        platform::REGISTERS registers;
        registers.ax = 0x0004;
        registers.cx = static_cast<std::uint16_t>(column * 8);
        registers.dx = static_cast<std::uint16_t>(line * 8);
        platform::Interrupt(0x33, registers);
    };
    Type("\x1B[<35;81;26M");
    std::vector<HOST_INPUT> inputs = Received(host);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, HOST_INPUT::MOUSE);

    winsize size = {};
    size.ws_col = 90;
    size.ws_row = 20;
    ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
    std::raise(SIGWINCH);
    RECORDER recorder;
    host.Poll(recorder);
    ASSERT_EQ(recorder.inputs.size(), 1u);
    EXPECT_EQ(recorder.inputs[0].kind, HOST_INPUT::RESIZE);

    setMode();
    placePointer(45, 10);
    recorder.inputs.clear();
    host.Poll(recorder);
    ASSERT_EQ(recorder.inputs.size(), 1u);
    EXPECT_EQ(recorder.inputs[0].kind, HOST_INPUT::MOUSE);
    EXPECT_EQ(recorder.inputs[0].buttons, 0);
    EXPECT_EQ(recorder.inputs[0].dx, (80 - 45) * 8);
    EXPECT_EQ(recorder.inputs[0].dy, (19 - 10) * 8) << "the last line of the smaller screen";

    recorder.inputs.clear();
    host.Poll(recorder);
    EXPECT_TRUE(recorder.inputs.empty()) << "once";
    setMode();
    placePointer(45, 10);
    host.Poll(recorder);
    EXPECT_TRUE(recorder.inputs.empty()) << "no resize";
    platform::StopMachine();
}

// A fatal signal restores the terminal before the process ends.
TEST_F(PseudoTerminal, AFatalSignalRestoresTheTerminal)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        TERMINAL_HOST host(terminal, false);
        std::raise(SIGQUIT);
        ::_exit(3); // not reached
    }
    int status = 0;
    if (!Await(child, 0, status)) ::kill(child, SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) << status;
    EXPECT_TRUE(Restored());
    const std::string sent = Sent();
    const std::string expected = std::string(platform::TerminalModesOn()) + platform::TerminalModesOff();
    EXPECT_EQ(sent, expected);
}

// The host's end (SIGHUP, SIGTERM, or the terminal going away, also when the hang-up
// signal does not reach the program: ignored here, as after nohup or a shell's trap)
// wakes the program's wait and is noted; the program then shuts down in order (the
// terminal is restored) and ends as the signal ends a program. A program that went on
// after the terminal's end would find input ready for ever and never any byte of it.
TEST_F(PseudoTerminal, TheHostsEndLetsTheProgramShutDownAndEndsItByTheSignal)
{
    struct CASE
    {
        const char *what;
        int sent; // 0: the terminal goes away
        int ending;
    } cases[] = {
        {"SIGHUP", SIGHUP, SIGHUP},
        {"SIGTERM", SIGTERM, SIGTERM},
        {"the terminal gone", 0, SIGHUP},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (master < 0)
        {
            TearDown();
            SetUp();
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (!c.sent) ::close(master); // the parent's copy alone keeps the terminal
            std::signal(SIGHUP, SIG_IGN);
            const bool ended = [&]
            {
                TERMINAL_HOST host(terminal, false);
                platform::StartMachine(host);
                [[maybe_unused]] const ssize_t told = ::write(ready[1], "1", 1);
                // No timeout: only the end wakes the wait.
                for (int round = 0; round < 50 && !platform::HostEndNoted(); ++round)
                {
                    platform::Pc().PollInput();
                    host.WaitForInput(-1);
                }
                platform::StopMachine();
                return platform::HostEndNoted();
            }();
            if (ended) platform::FinishHostEnd();
            ::_exit(4);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the host started";
        ::close(ready[0]);
        if (c.sent)
            ::kill(child, c.sent);
        else
        {
            ::close(master);
            master = -1;
        }
        int status = 0;
        if (!Await(child, 0, status)) ::kill(child, SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ending) << status;
        if (c.sent)
        {
            EXPECT_TRUE(Restored());
            EXPECT_NE(Sent().find(platform::TerminalModesOff()), std::string::npos);
        }
    }
}

// A program that does not end at the first request ends at the second, by the signal's
// own course, with the terminal restored on the way.
TEST_F(PseudoTerminal, ASecondSignalEndsAProgramThatDidNotEnd)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        TERMINAL_HOST host(terminal, false);
        platform::StartMachine(host);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "1", 1);
        // Once the end is noted the waits return at once: the time passes in the sleep.
        for (int round = 0; round < 500; ++round)
        {
            platform::Pc().PollInput();
            host.WaitForInput(10);
            ::usleep(10000);
        }
        ::_exit(4);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the host started";
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    EXPECT_FALSE(Await(child, 0, status, 20)) << "the first only asks";
    EXPECT_TRUE(Raw());
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    if (!Await(child, 0, status)) ::kill(child, SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(Restored());
}

// The host's own handler of a signal, run by a relay that then writes a byte to a pipe:
// the test learns that the handler has run, and returned, before it goes on.
struct sigaction hostHandler;
int handledEnd = -1;

void RelayToTheHostsHandler(int signal)
{
    const int saved = errno;
    hostHandler.sa_handler(signal);
    [[maybe_unused]] const ssize_t told = ::write(handledEnd, "h", 1);
    errno = saved;
}

void RelaySignal(int signal, int pipeEnd)
{
    handledEnd = pipeEnd;
    ::sigaction(signal, nullptr, &hostHandler);
    struct sigaction relay = hostHandler;
    relay.sa_handler = RelayToTheHostsHandler;
    ::sigaction(signal, &relay, nullptr);
}

// A hang-up comes more than once: the shell hangs up its jobs and the terminal's end
// hangs up the foreground, or the host has seen the terminal go. One that comes while the
// program shuts down is the same end: the shut-down goes on to its end (working files
// deleted), and the program then ends by the hang-up.
TEST_F(PseudoTerminal, AHangUpThatComesAgainLetsTheShutDownFinish)
{
    struct CASE
    {
        const char *what;
        int first; // 0: the terminal goes away
    } cases[] = {{"two hang-ups", SIGHUP}, {"the terminal gone, then a hang-up", 0}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (master < 0)
        {
            TearDown();
            SetUp();
        }
        int noted[2], handled[2], go[2], done[2];
        ASSERT_EQ(::pipe(noted), 0);
        ASSERT_EQ(::pipe(handled), 0);
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (!c.first) ::close(master);
            {
                TERMINAL_HOST host(terminal, false);
                platform::StartMachine(host);
                [[maybe_unused]] ssize_t told = ::write(noted[1], "s", 1);
                for (int round = 0; round < 50 && !platform::HostEndNoted(); ++round)
                {
                    platform::Pc().PollInput();
                    host.WaitForInput(-1);
                }
                RelaySignal(SIGHUP, handled[1]);
                told = ::write(noted[1], "n", 1);
                // The shut-down, with the next hang-up on its way.
                char byte = 0;
                while (::read(go[0], &byte, 1) < 0 && errno == EINTR)
                {
                }
                platform::StopMachine();
                told = ::write(done[1], "d", 1);
            }
            platform::FinishHostEnd();
            ::_exit(4);
        }
        for (int end : {noted[1], handled[1], go[0], done[1]})
            ::close(end);
        char byte = 0;
        ASSERT_EQ(::read(noted[0], &byte, 1), 1) << "the host started";
        if (c.first)
            ::kill(child, c.first);
        else
        {
            ::close(master);
            master = -1;
        }
        ASSERT_EQ(::read(noted[0], &byte, 1), 1) << "the end was noted";
        ::kill(child, SIGHUP);
        EXPECT_EQ(::read(handled[0], &byte, 1), 1) << "the second hang-up was taken in the shut-down";
        // A child that is gone already takes no byte: no SIGPIPE for the test.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t sent = ::write(go[1], "g", 1);
        std::signal(SIGPIPE, previous);
        int status = 0;
        if (!Await(child, 0, status)) ::kill(child, SIGKILL);
        EXPECT_EQ(::read(done[0], &byte, 1), 1) << "the shut-down came to its end";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
        for (int end : {noted[0], handled[0], go[1], done[0]})
            ::close(end);
    }
}

// On a stop the terminal gets its settings back; on resume the host takes its modes again
// and draws the whole screen anew.
TEST_F(PseudoTerminal, SuspendAndResume)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A process group of its own, whose parent is outside it: a group without one
        // (orphaned) would not stop at all.
        ::setpgid(0, 0);
        // Runs until it is sent 'q', then ends normally.
        const int code = [this]
        {
            TERMINAL_HOST host(terminal, false);
            platform::StartMachine(host);
            platform::Pc().PollInput();
            for (int round = 0; round < 2000; ++round)
            {
                host.WaitForInput(20);
                RECORDER recorder;
                host.Poll(recorder);
                host.Present();
                for (const HOST_INPUT &input : recorder.inputs)
                    if (input.kind == HOST_INPUT::KEYSTROKE && (input.code & 0xFF) == 'q')
                    {
                        platform::StopMachine();
                        return 0;
                    }
            }
            return 4;
        }();
        ::_exit(code);
    }
    const std::string first = Sent();
    ASSERT_NE(first.find("\x1B[2J"), std::string::npos);
    EXPECT_TRUE(Raw());

    ASSERT_EQ(::kill(child, SIGTSTP), 0);
    int status = 0;
    const bool stopped = Await(child, WUNTRACED, status) && WIFSTOPPED(status);
    if (!stopped) ::kill(child, SIGKILL);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(Restored()) << "stopped with the terminal's own settings";
    EXPECT_NE(Sent().find(platform::TerminalModesOff()), std::string::npos);

    ASSERT_EQ(::kill(child, SIGCONT), 0);
    const std::string again = Sent();
    EXPECT_NE(again.find(platform::TerminalModesOn()), std::string::npos);
    EXPECT_NE(again.find("\x1B[2J"), std::string::npos) << "the screen is drawn anew";
    EXPECT_TRUE(Raw());

    Type("q");
    if (!Await(child, 0, status)) ::kill(child, SIGKILL);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Restored());
}

} // namespace
