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

enum HOST_KIND
{
    HOST_TERMINAL, // text modes in the controlling terminal
    HOST_WINDOW,   // graphics modes in a window
    HOST_HEADLESS  // for tests
};

// The host of that kind, or null when it cannot be had here: no controlling terminal for
// HOST_TERMINAL, no display for HOST_WINDOW (its machine would have the graphics
// adapter; another host's has none, so the program stays on the text display). Nothing
// else creates a host.
std::unique_ptr<HOST> CreateHost(HOST_KIND kind);

} // namespace platform
