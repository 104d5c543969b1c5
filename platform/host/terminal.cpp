// Sections: opening and closing; the monitor; the speaker and delays; input.

#include "platform/host/terminal.hpp"

#include "platform/clock.hpp"
#include "platform/dos/dos.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/host/term_modes.hpp"
#include "platform/mouse/mouse.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace platform
{

// [SECTION] Opening and closing

std::unique_ptr<TERMINAL_HOST> TERMINAL_HOST::Open()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto host = std::make_unique<TERMINAL_HOST>(fd, true);
    if (!host->ready()) return nullptr;
    return host;
}

TERMINAL_HOST::TERMINAL_HOST(int terminal, bool owns) : fd(terminal), ownsFd(owns)
{
    if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    int columns, lines;
    if (TerminalSize(columns, lines)) size = TEXT_SIZE{columns, lines};
    screen.SetTerminalSize(size.columns, size.lines);
    decoder.SetPointerSource(AskDriverPointer);
    entered = EnterTerminalModes(fd, signalPipe[1]);
    // Raw mode makes Ctrl-C a key; a SIGINT from outside is the break key as well.
    if (entered && BreakSignalDescriptor() < 0) ownsBreakSignal = InstallBreakSignal();
}

TERMINAL_HOST::~TERMINAL_HOST()
{
    // In the reverse order of the start: the break's handlers were put over the modes'.
    if (ownsBreakSignal) RemoveBreakSignal();
    if (entered) LeaveTerminalModes();
    for (int end : signalPipe)
        if (end >= 0) ::close(end);
    if (ownsFd && fd >= 0) ::close(fd);
}

bool TERMINAL_HOST::TerminalSize(int &columns, int &lines) const
{
    winsize size = {};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    columns = size.ws_col;
    lines = size.ws_row;
    return true;
}

// [SECTION] The monitor

void TERMINAL_HOST::ModeChanged(const DISPLAY_VIEW &view)
{
    screen.SetMode(view);
    if (!view.textMode) return;
    decoder.SetScreen(view.columns, view.lines);
    // The program follows a resize by setting its mode again, and puts its pointer at
    // the centre as it sets up its mouse for the new screen: the next poll brings it back
    // to where the terminal last said the user's is.
    if (resizeFollowed) return;
    resizeFollowed = true;
    pointerToReturn = true;
}

void TERMINAL_HOST::CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count)
{
    if (view.textMode && (view.columns != screen.Columns() || view.lines != screen.Lines()))
        decoder.SetScreen(view.columns, view.lines);
    screen.SetCells(view, firstCell, count);
}

void TERMINAL_HOST::CursorChanged(const CURSOR_VIEW &cursor)
{
    screen.SetCursor(cursor);
}

void TERMINAL_HOST::PointerChanged(const POINTER_VIEW &pointer)
{
    screen.SetPointer(pointer);
}

void TERMINAL_HOST::Present()
{
    if (!entered) return;
    screen.SetCodePage(DosActiveCodePage());
    output.clear();
    screen.Flush(output);
    if (!output.empty()) Write(output);
}

void TERMINAL_HOST::Write(const std::string &bytes)
{
    const char *data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return; // the terminal has gone; nothing to show it on
        data += done;
        left -= static_cast<std::size_t>(done);
    }
}

// [SECTION] The speaker and delays

void TERMINAL_HOST::SpeakerTone(unsigned frequency)
{
    if (frequency != 0 && entered) Write("\a");
}

void TERMINAL_HOST::Delay(unsigned milliseconds)
{
    timespec left = {static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}

// [SECTION] Input

void TERMINAL_HOST::TakeSignals(INPUT_SINK &sink)
{
    if (signalPipe[0] < 0) return;
    if (TakeBreakSignal())
    {
        HOST_INPUT input;
        input.kind = HOST_INPUT::BREAK;
        sink.Post(input);
    }
    // A resume may be noted twice (by the stop and by SIGCONT): each is acted on once.
    bool resumed = false, resized = false;
    char codes[64];
    ssize_t count;
    while ((count = ::read(signalPipe[0], codes, sizeof codes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
        {
            resumed |= codes[i] == TERMINAL_SIGNAL_CONTINUE;
            resized |= codes[i] == TERMINAL_SIGNAL_RESIZE;
        }
    if (resumed)
    {
        ReenterTerminalModes();
        screen.Invalidate();
    }
    int columns, lines;
    if (!resized || !TerminalSize(columns, lines)) return;
    screen.SetTerminalSize(columns, lines);
    if (columns == size.columns && lines == size.lines) return;
    // The text modes take the new size from now on; the program sets its mode again.
    size = TEXT_SIZE{columns, lines};
    resizeFollowed = false;
    HOST_INPUT input;
    input.kind = HOST_INPUT::RESIZE;
    sink.Post(input);
}

void TERMINAL_HOST::ReadAvailable()
{
    if (hungUp) return;
    char buffer[4096];
    bool checked = false; // the terminal's state was asked after a read that gave nothing
    for (;;)
    {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EIO)
        {
            HangUp();
            return;
        }
        if (count > 0)
        {
            pending.append(buffer, static_cast<std::size_t>(count));
            lastBytesAt = Clock().MonotonicMilliseconds();
            checked = false;
            continue;
        }
        // A read gives nothing both when no byte waits (the terminal never makes a read
        // wait) and at the terminal's end; only its state tells them apart. Without this
        // the wait for input would return at once for ever. Readable, yet giving nothing
        // twice in a row, is the end.
        if (checked)
        {
            HangUp();
            return;
        }
        pollfd state = {fd, POLLIN, 0};
        if (::poll(&state, 1, 0) <= 0) return;
        if (state.revents & (POLLHUP | POLLERR | POLLNVAL))
        {
            HangUp();
            return;
        }
        if (!(state.revents & POLLIN)) return;
        checked = true;
    }
}

void TERMINAL_HOST::HangUp()
{
    // With the terminal gone there is nothing to show or read: the program ends, through
    // its own shut-down, as at SIGHUP, and the terminal is left alone from now on.
    hungUp = true;
    NoteHostEnd(SIGHUP);
}

int TERMINAL_HOST::PendingTimeout() const
{
    return decoder.MayBeTypedAlone(pending) ? ESCAPE_TIMEOUT : SEQUENCE_TIMEOUT;
}

void TERMINAL_HOST::Poll(INPUT_SINK &sink)
{
    if (!entered) return;
    TakeSignals(sink);
    ReadAvailable();
    std::vector<HOST_INPUT> inputs;
    if (pointerToReturn) pointerToReturn = !decoder.ReturnPointer(inputs);
    for (const HOST_INPUT &input : inputs)
        sink.Post(input);
    if (pending.empty()) return;
    inputs.clear();
    decoder.SetCodePage(DosActiveCodePage());
    // A sequence cut short is taken for what it is once no more bytes have come for a
    // while.
    const bool final =
        Clock().MonotonicMilliseconds() - lastBytesAt >= static_cast<std::uint64_t>(PendingTimeout());
    pending.erase(0, decoder.Decode(pending, final, inputs));
    for (const HOST_INPUT &input : inputs)
        sink.Post(input);
}

void TERMINAL_HOST::WaitForInput(int timeoutMilliseconds)
{
    if (!entered)
    {
        if (timeoutMilliseconds > 0) Delay(static_cast<unsigned>(timeoutMilliseconds));
        return;
    }
    int timeout = timeoutMilliseconds;
    if (!pending.empty())
    {
        const std::uint64_t waited = Clock().MonotonicMilliseconds() - lastBytesAt;
        const int limit = PendingTimeout();
        const int remaining =
            waited >= static_cast<std::uint64_t>(limit) ? 0 : limit - static_cast<int>(waited);
        timeout = timeout < 0 ? remaining : std::min(timeout, remaining);
    }
    // A terminal that hung up would end every wait at once.
    pollfd watched[3] = {
        {hungUp ? -1 : fd, POLLIN, 0}, {signalPipe[0], POLLIN, 0}, {BreakSignalDescriptor(), POLLIN, 0}};
    // A signal ends the wait as well.
    if (::poll(watched, watched[2].fd >= 0 ? 3 : 2, timeout) > 0 &&
        (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
        HangUp();
}

} // namespace platform
