#include "platform/host/break_signal.hpp"

#include <cerrno>
#include <csignal>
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

void OnInterrupt(int)
{
    const int saved = errno;
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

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
    signalled = 0;
    installed = true;
    return true;
}

void RemoveBreakSignal()
{
    if (!installed) return;
    sigaction(SIGINT, &previousAction, nullptr);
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
    char drain[64];
    while (read(pipeEnds[0], drain, sizeof(drain)) > 0)
    {
    }
    return true;
}

} // namespace platform
