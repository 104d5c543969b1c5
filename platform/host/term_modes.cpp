// Sections: the mode table; the state; writing from a handler; the handlers; entering
// and leaving.

#include "platform/host/term_modes.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace platform
{

namespace
{

// [SECTION] The mode table: each mode with its own restore, undone in reverse order.
struct MODE
{
    const char *on;
    const char *off;
};
const MODE modes[] = {
    {"\x1B[?1049h", "\x1B[?1049l"}, // the alternate screen
    {"\x1B[?7l", "\x1B[?7h"},       // autowrap off: the last column never scrolls
    {"\x1B[?1000h", "\x1B[?1000l"}, // mouse presses and releases
    {"\x1B[?1003h", "\x1B[?1003l"}, // and every motion
    {"\x1B[?1006h", "\x1B[?1006l"}, // in the SGR form
    {"\x1B[?2004h", "\x1B[?2004l"}, // bracketed paste
};
// After the modes and before the alternate screen goes: plain colours, the terminal's own
// cursor shape, a visible cursor, and the alternate screen emptied with the cursor at its
// top. A terminal resized while the alternate screen was on may give the screen's lines
// back to the restored one when it leaves (tmux: the lines a shrink pushed up come down
// again), so none of the program's picture may be left on it.
constexpr const char *RESET_LOOK = "\x1B[0m\x1B[0 q\x1B[?25h\x1B[H\x1B[2J";

// Built once; a handler only writes them.
char modesOn[256];
char modesOff[256];

void BuildModeStrings()
{
    if (modesOn[0]) return;
    for (const MODE &mode : modes)
        std::strcat(modesOn, mode.on);
    constexpr int count = sizeof(modes) / sizeof(modes[0]);
    for (int i = count - 1; i >= 1; --i)
        std::strcat(modesOff, modes[i].off);
    std::strcat(modesOff, RESET_LOOK);
    std::strcat(modesOff, modes[0].off);
}

// [SECTION] The state
volatile sig_atomic_t active = 0;
int terminalFd = -1;
int pipeFd = -1;
termios saved;

const int fatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
const int notedSignals[] = {SIGCONT, SIGWINCH};
constexpr int FATAL_COUNT = sizeof(fatalSignals) / sizeof(fatalSignals[0]);
constexpr int NOTED_COUNT = sizeof(notedSignals) / sizeof(notedSignals[0]);
struct sigaction savedFatal[FATAL_COUNT];
struct sigaction savedNoted[NOTED_COUNT];
struct sigaction savedStop;
bool atExitRegistered = false;

// [SECTION] Writing from a handler: write(2) and tcsetattr(3) only.
void WriteAll(const char *text)
{
    std::size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t done = ::write(terminalFd, text, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        text += done;
        left -= static_cast<std::size_t>(done);
    }
}

void RawSettings(termios &t)
{
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // Reads never wait: the host waits in poll().
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

void EnterNow()
{
    termios raw = saved;
    RawSettings(raw);
    tcsetattr(terminalFd, TCSANOW, &raw);
    WriteAll(modesOn);
}

void LeaveNow()
{
    WriteAll(modesOff);
    tcsetattr(terminalFd, TCSANOW, &saved);
}

// [SECTION] The handlers
void Note(char code)
{
    const int savedErrno = errno;
    if (pipeFd >= 0)
    {
        [[maybe_unused]] const ssize_t ignored = ::write(pipeFd, &code, 1);
    }
    errno = savedErrno;
}

void OnFatal(int signal)
{
    if (active)
    {
        active = 0;
        LeaveNow();
    }
    // The handler found at entry (or the default) takes the signal: it is blocked until
    // this returns, and a fault simply happens again.
    for (int i = 0; i < FATAL_COUNT; ++i)
        if (fatalSignals[i] == signal) sigaction(signal, &savedFatal[i], nullptr);
    std::raise(signal);
}

void InstallStopHandler();

void OnStop(int)
{
    const int savedErrno = errno;
    if (active) LeaveNow();
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, nullptr);
    // Stop right here: the process comes back from raise when it is continued, or at once
    // when the stop is discarded (an orphaned process group does not stop). Either way
    // the modes are to be entered again.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);
    InstallStopHandler();
    Note(TERMINAL_SIGNAL_CONTINUE);
    errno = savedErrno;
}

void OnNoted(int signal)
{
    if (signal == SIGCONT)
        Note(TERMINAL_SIGNAL_CONTINUE); // also after a stop that was not ours
    else if (signal == SIGWINCH)
        Note(TERMINAL_SIGNAL_RESIZE);
}

void InstallStopHandler()
{
    struct sigaction action = {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

void LeaveAtExit()
{
    if (active) LeaveTerminalModes();
}

} // namespace

// [SECTION] Entering and leaving

const char *TerminalModesOn()
{
    BuildModeStrings();
    return modesOn;
}

const char *TerminalModesOff()
{
    BuildModeStrings();
    return modesOff;
}

bool EnterTerminalModes(int fd, int signalFd)
{
    if (active || !isatty(fd) || tcgetattr(fd, &saved) != 0) return false;
    BuildModeStrings();
    terminalFd = fd;
    pipeFd = signalFd;

    for (int i = 0; i < FATAL_COUNT; ++i)
    {
        struct sigaction action = {};
        action.sa_handler = OnFatal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(fatalSignals[i], &action, &savedFatal[i]);
    }
    for (int i = 0; i < NOTED_COUNT; ++i)
    {
        struct sigaction action = {};
        action.sa_handler = OnNoted;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(notedSignals[i], &action, &savedNoted[i]);
    }
    sigaction(SIGTSTP, nullptr, &savedStop);
    InstallStopHandler();
    if (!atExitRegistered)
    {
        std::atexit(LeaveAtExit);
        atExitRegistered = true;
    }
    active = 1;
    EnterNow();
    return true;
}

void ReenterTerminalModes()
{
    if (active) EnterNow();
}

void LeaveTerminalModes()
{
    if (!active) return;
    active = 0;
    LeaveNow();
    for (int i = 0; i < FATAL_COUNT; ++i)
        sigaction(fatalSignals[i], &savedFatal[i], nullptr);
    for (int i = 0; i < NOTED_COUNT; ++i)
        sigaction(notedSignals[i], &savedNoted[i], nullptr);
    sigaction(SIGTSTP, &savedStop, nullptr);
    terminalFd = -1;
    pipeFd = -1;
}

} // namespace platform
