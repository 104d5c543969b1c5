// The terminal host: the virtual PC's text display, keyboard and mouse in the user's
// terminal (/dev/tty, so that redirected standard streams do not interfere).
//
// The BIOS text size is the terminal's size: at start, and after a resize, which the
// host posts (HOST_INPUT::RESIZE) for the program to set its mode again. The screen's
// changes are collected and shown at Present, changed cells only, in one write
// (term_output.hpp); input is read without waiting at Poll and decoded into BIOS
// keystrokes and mouse-driver reports (term_input.hpp), the mouse's motion counted from
// where the mouse driver has its pointer; after a resize, once the program has set its
// text mode again, the pointer is taken back to the cell the terminal last reported, as
// the program puts its own at the centre. Bytes left at the end of what was read wait for
// their rest before they are taken alone: a lone ESC, or ESC and one byte,
// ESCAPE_TIMEOUT (then the Escape key, or Alt with the byte); a longer sequence or a
// character begun, which only the terminal sends, the longer SEQUENCE_TIMEOUT (its rest
// may come in a later write, as after a full input buffer). WaitForInput sleeps in poll()
// on the terminal and the signal pipe. The terminal's modes are restored on every way out
// (term_modes.hpp); SIGINT becomes the break key (break_signal.hpp), a resume or a
// resize redraws the screen. A hang-up or the end of the terminal, seen when the
// terminal is read, ends the program as SIGHUP and SIGTERM do (the host's end,
// break_signal.hpp: the program's own shut-down runs), also when the signal never
// reached it (the terminal's session had ended before); the terminal is no longer read.
#pragma once

#include "platform/host/host.hpp"
#include "platform/host/term_input.hpp"
#include "platform/host/term_output.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

class TERMINAL_HOST : public HOST
{
public:
    static constexpr int ESCAPE_TIMEOUT = 25;    // milliseconds
    static constexpr int SEQUENCE_TIMEOUT = 500; // milliseconds

    // The host on the controlling terminal; null when there is none.
    static std::unique_ptr<TERMINAL_HOST> Open();
    // The host on a terminal already open (a test's pseudo-terminal); owned when asked.
    // ready() is false when fd is no terminal.
    TERMINAL_HOST(int fd, bool ownsFd);
    ~TERMINAL_HOST() override;
    TERMINAL_HOST(const TERMINAL_HOST &) = delete;
    TERMINAL_HOST &operator=(const TERMINAL_HOST &) = delete;

    bool ready() const { return entered; }

    // [SECTION] HOST
    TEXT_SIZE TextSize() override { return size; }
    void ModeChanged(const DISPLAY_VIEW &view) override;
    void CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count) override;
    void CursorChanged(const CURSOR_VIEW &cursor) override;
    void PointerChanged(const POINTER_VIEW &pointer) override;
    void Present() override;
    void SpeakerTone(unsigned frequency) override;
    void Delay(unsigned milliseconds) override;
    void Poll(INPUT_SINK &sink) override;
    void WaitForInput(int timeoutMilliseconds) override;

private:
    void Write(const std::string &bytes);
    void ReadAvailable();
    void HangUp();
    void TakeSignals(INPUT_SINK &sink);
    bool TerminalSize(int &columns, int &lines) const;
    int PendingTimeout() const;

    int fd;
    bool ownsFd;
    int signalPipe[2] = {-1, -1};
    bool entered = false;
    bool ownsBreakSignal = false;
    bool hungUp = false; // the terminal is gone
    TEXT_SIZE size;      // the terminal's, as the text modes take it
    TERMINAL_SCREEN screen;
    TERMINAL_INPUT_DECODER decoder;
    std::string pending;           // input bytes not decoded yet
    std::uint64_t lastBytesAt = 0; // monotonic milliseconds of the last read that got bytes
    std::string output;
    bool resizeFollowed = true;   // a text mode was set since the last resize
    bool pointerToReturn = false; // the next poll takes the pointer back (ReturnPointer)
};

} // namespace platform
