/*
 * Fills a table of SDL2 functions at run time, all or nothing: one missing symbol makes the whole
 * table unavailable.
 */
#include "platform/host/sdl_library.hpp"

#include <dlfcn.h>

namespace platform
{

namespace
{

constexpr char SDL_SHARED_LIBRARY[] = "libSDL2-2.0.so.0";

bool Load(SDL_LIBRARY &library)
{
    void *handle = ::dlopen(SDL_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    bool complete = true;
// decltype only names the function's type, so the program needs no link to SDL.
#define TORV_SDL_LOAD(name)                                                                                          \
    library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                     \
    complete = complete && library.name;
    TORV_SDL_FUNCTIONS(TORV_SDL_LOAD)
#undef TORV_SDL_LOAD
    return complete;
}

} // namespace

const SDL_LIBRARY *Sdl()
{
    static SDL_LIBRARY library;
    // A failed load is remembered too: later calls return null without trying again.
    static const bool loaded = Load(library);
    return loaded ? &library : nullptr;
}

} // namespace platform
