// SDL2 for the window host, loaded when a window is first asked for: a program on the
// terminal never maps SDL and the many libraries behind it.
//
// The window host calls SDL through this table alone (and its tests push events and read
// errors through it); the library is compiled with SDL's headers only. The table's
// members carry SDL's own names and types.
#pragma once

#include <SDL.h>

// The window's system information, declared as SDL_syswm.h declares it, without the X
// library's headers it brings along (window_display.cpp alone includes them).
struct SDL_SysWMinfo;
extern "C" SDL_bool SDL_GetWindowWMInfo(SDL_Window *window, SDL_SysWMinfo *info);

namespace platform
{

// Every SDL function the window host calls, as X(name).
#define TORV_SDL_FUNCTIONS(X)                                                                                        \
    X(SDL_CreateRenderer)                                                                                            \
    X(SDL_CreateTexture)                                                                                             \
    X(SDL_CreateWindow)                                                                                              \
    X(SDL_Delay)                                                                                                     \
    X(SDL_DestroyRenderer)                                                                                           \
    X(SDL_DestroyTexture)                                                                                            \
    X(SDL_DestroyWindow)                                                                                             \
    X(SDL_GetDisplayUsableBounds)                                                                                    \
    X(SDL_GetError)                                                                                                  \
    X(SDL_GetHint)                                                                                                   \
    X(SDL_GetRendererOutputSize)                                                                                     \
    X(SDL_GetWindowBordersSize)                                                                                      \
    X(SDL_GetWindowDisplayIndex)                                                                                     \
    X(SDL_GetWindowWMInfo)                                                                                           \
    X(SDL_GetWindowPosition)                                                                                         \
    X(SDL_GetWindowSize)                                                                                             \
    X(SDL_GetWindowTitle)                                                                                            \
    X(SDL_InitSubSystem)                                                                                             \
    X(SDL_PollEvent)                                                                                                 \
    X(SDL_PushEvent)                                                                                                 \
    X(SDL_QuitSubSystem)                                                                                             \
    X(SDL_RenderClear)                                                                                               \
    X(SDL_RenderCopy)                                                                                                \
    X(SDL_RenderPresent)                                                                                             \
    X(SDL_RenderReadPixels)                                                                                          \
    X(SDL_SetHint)                                                                                                   \
    X(SDL_SetRenderDrawColor)                                                                                        \
    X(SDL_SetWindowPosition)                                                                                         \
    X(SDL_SetWindowSize)                                                                                             \
    X(SDL_ShowCursor)                                                                                                \
    X(SDL_StartTextInput)                                                                                            \
    X(SDL_UpdateTexture)                                                                                             \
    X(SDL_WaitEventTimeout)

struct SDL_LIBRARY
{
#define TORV_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    TORV_SDL_FUNCTIONS(TORV_SDL_MEMBER)
#undef TORV_SDL_MEMBER
};

// SDL's functions, loaded at the first call (libSDL2-2.0.so.0, the shared library of
// every SDL 2 release); null when it cannot be loaded or lacks one of them. The library
// stays loaded until the program ends.
const SDL_LIBRARY *Sdl();

} // namespace platform
