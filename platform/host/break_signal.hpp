// SIGINT as the break key, for the hosts.
//
// The handler does nothing but note the signal and write one byte to a pipe, so that a
// host's wait (poll() on WaitDescriptor) wakes up; the host's next Poll then takes the
// signal (TakeBreakSignal) and posts HOST_INPUT::BREAK. Nothing is drawn or freed in the
// handler. Install and remove are paired; removing puts back the previous handler.
#pragma once

namespace platform
{

// False when the pipe or the handler could not be set up.
bool InstallBreakSignal();
void RemoveBreakSignal();
// The pipe's reading end while installed (readable after a SIGINT), else -1.
int BreakSignalDescriptor();
// Whether SIGINT came since the last call; empties the pipe.
bool TakeBreakSignal();

} // namespace platform
