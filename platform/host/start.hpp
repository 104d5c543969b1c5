// Assembling the virtual PC with a host, and the one place that picks the program's host.
#pragma once

#include "platform/host/host.hpp"

#include <memory>

namespace platform
{

// Powers the PC on with that host: memory and vectors reset, then the BIOS (data area,
// video in mode 3, keyboard), DOS, the VGA (when the host has a graphics adapter) and the
// mouse driver installed, and the host attached.
// The host is not owned and must outlive the machine (StopMachine).
void StartMachine(HOST &host);
// Detaches the host; the PC keeps its memory but takes no more input.
void StopMachine();
// Whether a host is attached (from StartMachine to StopMachine).
bool MachineStarted();

enum HOST_KIND
{
    HOST_TERMINAL, // text modes in the controlling terminal
    HOST_WINDOW,   // graphics modes in a window
    HOST_HEADLESS  // for tests
};

// The host of that kind, or null when it cannot be had here: no controlling terminal for
// HOST_TERMINAL, no display for HOST_WINDOW (its machine would have the graphics
// adapter; another host's has none, so the program stays on the text display). Nothing
// else creates a host. `name` is the program's, the title of its window (null: the
// name the program was started by).
std::unique_ptr<HOST> CreateHost(HOST_KIND kind, const char *name = nullptr);

// A program's own machine, for a program that starts its display itself (the program
// object does, unless a machine is started already): the PC powered on with a window
// when `window` is asked and the machine has a display (DISPLAY or WAYLAND_DISPLAY),
// else with the controlling terminal. The host is kept here until StopProgramMachine.
// While the terminal shows the program, what goes to the standard error is held, since
// the program's screen would hide it, and comes out when the terminal is restored.
// False, with nothing started, when neither can be had.
bool StartProgramMachine(bool window, const char *name);
// Stops the machine and closes its host (the terminal is restored); nothing when
// StartProgramMachine did not start it.
void StopProgramMachine();

} // namespace platform
