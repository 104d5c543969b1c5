// SIGINT as the break key, for the hosts; SIGHUP and SIGTERM, and a terminal that hung
// up, as the host's end.
//
// The handlers do nothing but note the signal and write one byte to a pipe, so that a
// host's wait (poll() on WaitDescriptor) wakes up; the host's next Poll then takes the
// break (TakeBreakSignal) and posts HOST_INPUT::BREAK. Nothing is drawn or freed in a
// handler. Install and remove are paired; removing puts back the previous handlers.
#pragma once

namespace platform
{

// False when the pipe or the handler could not be set up.
bool InstallBreakSignal();
void RemoveBreakSignal();
// The pipe's reading end while installed (readable after a SIGINT), else -1.
int BreakSignalDescriptor();
// Whether SIGINT came since the last call; empties the pipe, unless the host's end was
// noted: from then on every wait returns at once.
bool TakeBreakSignal();

// The host's end: the program is to end now, without asking anything (its terminal may
// be gone), through its own shut-down, so that what it holds is put away (working files
// deleted), and then end as the signal ends a program (FinishHostEnd). The first SIGHUP
// or SIGTERM while installed notes it; a SIGTERM after it takes the course the signal had
// before, for a program that does not end, while a SIGHUP after it is the same hang-up
// (the shell and the terminal each send one). A host notes a terminal that hung up as
// SIGHUP.
// Noted for good: ForgetHostEnd is for tests that go on in the same process.
void NoteHostEnd(int signal);
bool HostEndNoted();
// After the shut-down: the noted signal's default course (the process ends by it, as the
// shell expects of a hang-up); nothing when no end was noted. Runs at exit once the
// signals were installed, so that the program's main ends in order first.
void FinishHostEnd();
void ForgetHostEnd();

} // namespace platform
