#include "platform/host/break_signal.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{

namespace
{

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;
struct sigaction previousAction;
bool installed = false;
volatile std::sig_atomic_t endNoted = 0; // the signal the host's end is taken as, 0 none
const int endSignals[] = {SIGHUP, SIGTERM};
struct sigaction previousEnd[2];

void OnInterrupt(int)
{
    const int saved = errno;
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void Wake()
{
    const int saved = errno;
    const char byte = 1;
    if (pipeEnds[1] >= 0)
    {
        [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
    }
    errno = saved;
}

// The first asks the program to end; a SIGTERM after it, should the program not have
// ended, takes the course the signal had before (the terminal's modes are left on the
// way). A hang-up comes more than once (from the shell that hangs up its jobs, from the
// terminal's end, after the host saw the terminal go): one after the end was noted is
// the same end, under way.
void OnEnd(int signal)
{
    if (!endNoted)
    {
        endNoted = signal;
        Wake();
        return;
    }
    if (signal == SIGHUP) return;
    for (int i = 0; i < 2; ++i)
        if (endSignals[i] == signal) sigaction(signal, &previousEnd[i], nullptr);
    std::raise(signal);
}

} // namespace

void NoteHostEnd(int signal)
{
    if (!endNoted) endNoted = signal;
    Wake();
}

bool HostEndNoted()
{
    return endNoted != 0;
}

void FinishHostEnd()
{
    const int signal = endNoted;
    if (!signal) return;
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal); // not reached
}

void ForgetHostEnd()
{
    endNoted = 0;
}

bool InstallBreakSignal()
{
    if (installed) return true;
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, &previousAction) != 0)
    {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        pipeEnds[0] = pipeEnds[1] = -1;
        return false;
    }
    for (int i = 0; i < 2; ++i)
    {
        struct sigaction end = {};
        end.sa_handler = OnEnd;
        sigemptyset(&end.sa_mask);
        end.sa_flags = SA_RESTART;
        sigaction(endSignals[i], &end, &previousEnd[i]);
    }
    // The program's end decides how the process ends: the noted signal ends it once
    // everything the program's main held is put away.
    static const bool finishing = std::atexit(FinishHostEnd) == 0;
    (void)finishing;
    signalled = 0;
    installed = true;
    return true;
}

void RemoveBreakSignal()
{
    if (!installed) return;
    sigaction(SIGINT, &previousAction, nullptr);
    for (int i = 0; i < 2; ++i)
        sigaction(endSignals[i], &previousEnd[i], nullptr);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    signalled = 0;
    installed = false;
}

int BreakSignalDescriptor()
{
    return installed ? pipeEnds[0] : -1;
}

bool TakeBreakSignal()
{
    if (!installed || !signalled) return false;
    signalled = 0;
    // After the host's end the pipe stays readable: a wait that begins after the end was
    // noted, and before the program looked, must not wait for ever.
    if (endNoted) return true;
    char drain[64];
    while (read(pipeEnds[0], drain, sizeof(drain)) > 0)
    {
    }
    return true;
}

} // namespace platform
