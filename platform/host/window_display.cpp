#include "platform/host/window_display.hpp"

#include "platform/host/sdl_library.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform
{

namespace
{

// The X library's hooks for the end of a connection: the error handler, for every
// connection, whose default ends the process, and the exit handler after it (libX11 1.7
// and later), which may return, so that the X call that found the end returns an error
// instead. SDL has the library loaded already; it is only looked up here.
using ERROR_HANDLER = int (*)(Display *display);
using SET_ERROR_HANDLER = ERROR_HANDLER (*)(ERROR_HANDLER handler);
using EXIT_HANDLER = void (*)(Display *display, void *data);
using SET_EXIT_HANDLER = void (*)(Display *display, EXIT_HANDLER handler, void *data);

constexpr char X_SHARED_LIBRARY[] = "libX11.so.6";

struct WATCH
{
    void (*lost)(void *data) = nullptr;
    void *data = nullptr;
};

// One display connection for the program's one window; the watch outlives the window, as
// the connection may end while the window is put away.
WATCH watch;

// The end is the exit handler's to take.
int OnConnectionError(Display *)
{
    return 0;
}

void OnConnectionEnd(Display *, void *data)
{
    const WATCH *watched = static_cast<const WATCH *>(data);
    if (watched->lost) watched->lost(watched->data);
}

} // namespace

bool WatchDisplayConnection(const SDL_LIBRARY &sdl, SDL_Window *window, void (*lost)(void *data), void *data)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    void *library = ::dlopen(X_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library) return false;
    const auto setErrorHandler = reinterpret_cast<SET_ERROR_HANDLER>(::dlsym(library, "XSetIOErrorHandler"));
    const auto setExitHandler =
        reinterpret_cast<SET_EXIT_HANDLER>(::dlsym(library, "XSetIOErrorExitHandler"));
    const bool watching = setErrorHandler && setExitHandler;
    if (watching)
    {
        watch = WATCH{lost, data};
        setExitHandler(info.info.x11.display, OnConnectionEnd, &watch);
        setErrorHandler(OnConnectionError);
    }
    ::dlclose(library); // SDL keeps it loaded while the window is there
    return watching;
}

void ForgetDisplayConnection()
{
    watch = WATCH{};
}

} // namespace platform
