// The window's display connection, watched for its end.
//
// When the X server goes away (killed, or the session ends), Xlib's answer is to end the
// process at once from inside whatever SDL call found the connection broken: the
// program's shut-down never runs, and the destructors that exit runs call SDL on the dead
// connection, where its waits for the server's reply turn for ever. Watched, the loss is
// handed to `lost` instead and the SDL call returns; from then on the host must not call
// SDL on the window again.
#pragma once

#include <SDL.h>

namespace platform
{

struct SDL_LIBRARY;

// False when the window is on no X display (another video driver), or the X library
// cannot hand the loss over (it is older than the exit handler it needs): the loss then
// ends the process as before.
bool WatchDisplayConnection(const SDL_LIBRARY &sdl, SDL_Window *window, void (*lost)(void *data), void *data);
// After the window is put away: a loss is handed to no one from now on.
void ForgetDisplayConnection();

} // namespace platform
