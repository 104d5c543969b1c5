// The terminal's modes while the program runs, and their restore on every way out.
//
// Entering switches the terminal to raw input (no echo, no line editing, no signals from
// keys: Ctrl-C and Ctrl-Z arrive as keys), then turns on, in this order, the alternate
// screen, autowrap off, mouse reports with any-motion tracking in the SGR form, and
// bracketed paste. Leaving undoes them in the reverse order, resets the colours and the
// cursor, empties the alternate screen before it goes, and puts the saved terminal
// settings back.
//
// The signals: a fatal one (SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) leaves the modes and then takes its default course; SIGTSTP leaves them before
// the process stops. The handlers draw nothing: the others only write one byte to a pipe
// that the host's wait sees (TERMINAL_SIGNAL_ codes): SIGCONT (the host enters the modes
// again and redraws) and SIGWINCH. SIGINT is the break key's (break_signal.hpp). Leaving
// is also registered to run at exit.
//
// One terminal at a time: the state is static, so that the handlers can reach it.
#pragma once

namespace platform
{

// The bytes the signal pipe carries.
constexpr char TERMINAL_SIGNAL_CONTINUE = 'C';
constexpr char TERMINAL_SIGNAL_RESIZE = 'W';

// Saves the settings of the terminal at fd, enters the modes and installs the handlers,
// which write to signalFd. False (nothing changed) when fd is no terminal.
bool EnterTerminalModes(int fd, int signalFd);
// Enters the modes again with the settings saved first (after a stop).
void ReenterTerminalModes();
// Leaves the modes and restores the handlers found at entry. Safe to call twice.
void LeaveTerminalModes();
// The bytes that turn the modes on and off, in the order they are written.
const char *TerminalModesOn();
const char *TerminalModesOff();

} // namespace platform
