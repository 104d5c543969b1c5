// Sections: opening and closing; the monitor; input.

#include "platform/host/window.hpp"

#include "platform/dos/dos.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/host/sdl_library.hpp"
#include "platform/host/window_display.hpp"
#include "platform/host/window_fit.hpp"
#include "platform/mouse/mouse.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>

namespace platform
{

namespace
{

// How long SDL's wait may go on before the signals' pipe, and whether the display is
// still there, are looked at again.
constexpr int WAIT_SLICE_MILLISECONDS = 50;

bool Set(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

// [SECTION] Opening and closing

std::unique_ptr<WINDOW_HOST> WINDOW_HOST::Open(const char *title)
{
    if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return nullptr;
    const SDL_LIBRARY *sdl = Sdl();
    if (!sdl) return nullptr;
    sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window forward acts where it lands (SDL drops it otherwise).
    sdl->SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_Window *window = sdl->SDL_CreateWindow(
        title ? title : program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        80 * WINDOW_SCREEN::CELL_WIDTH, 25 * WINDOW_SCREEN::CELL_HEIGHT, SDL_WINDOW_RESIZABLE);
    if (!window)
    {
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer *renderer = sdl->SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = sdl->SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
    {
        sdl->SDL_DestroyWindow(window);
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<WINDOW_HOST>(new WINDOW_HOST(*sdl, window, renderer));
}

WINDOW_HOST::WINDOW_HOST(const SDL_LIBRARY &library, SDL_Window *newWindow, SDL_Renderer *newRenderer)
    : sdl(&library), window(newWindow), renderer(newRenderer)
{
    sdl->SDL_ShowCursor(SDL_DISABLE);
    sdl->SDL_StartTextInput();
    input.SetPointerSource(AskDriverPointer);
    if (BreakSignalDescriptor() < 0) ownsBreakSignal = InstallBreakSignal();
    WatchDisplayConnection(
        *sdl, window, [](void *host) { static_cast<WINDOW_HOST *>(host)->DisplayLost(); }, this);
}

WINDOW_HOST::~WINDOW_HOST()
{
    if (ownsBreakSignal) RemoveBreakSignal();
    // On a display that is gone, SDL would wait for ever for the server to answer.
    if (!lost)
    {
        if (texture) sdl->SDL_DestroyTexture(texture);
        sdl->SDL_DestroyRenderer(renderer);
        sdl->SDL_DestroyWindow(window);
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ForgetDisplayConnection();
}

void WINDOW_HOST::DisplayLost()
{
    if (lost) return;
    lost = true;
    waiting.clear();
    NoteHostEnd(SIGHUP);
}

// [SECTION] The monitor

void WINDOW_HOST::ModeChanged(const DISPLAY_VIEW &view)
{
    screen.SetMode(view);
    input.SetScreen(view);
    fitPending = true;
}

void WINDOW_HOST::CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count)
{
    screen.SetCells(view, firstCell, count);
}

void WINDOW_HOST::CursorChanged(const CURSOR_VIEW &cursor)
{
    screen.SetCursor(cursor);
}

void WINDOW_HOST::PointerChanged(const POINTER_VIEW &pointer)
{
    screen.SetPointer(pointer);
}

// Small modes open at twice their size, so that their pixels are not specks. A window
// that would reach past the screen (a 640 x 480 mode on a screen of 640 x 480, whose
// window manager's title bar takes some of it) is made smaller and put where it is seen
// whole: its picture is shrunk into it.
void WINDOW_HOST::FitWindow()
{
    const int width = screen.Width(), height = screen.Height();
    if (width <= 0 || height <= 0) return;
    SDL_Rect usable{};
    const int display = sdl->SDL_GetWindowDisplayIndex(window);
    if (display < 0 || sdl->SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (sdl->SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // The frame is known once the window manager has put it on: fitted before, the
    // window is fitted again then.
    frameAwaited = top == 0 && left == 0 && bottom == 0 && right == 0;
    const int roomWidth = usable.w - left - right, roomHeight = usable.h - top - bottom;
    const WINDOW_SIZE size = WindowSizeFor(width, height, roomWidth, roomHeight);
    sdl->SDL_SetWindowSize(window, size.width, size.height);
    if (roomWidth <= 0 || roomHeight <= 0) return;
    int x = 0, y = 0;
    sdl->SDL_GetWindowPosition(window, &x, &y);
    const int firstX = usable.x + left, firstY = usable.y + top;
    if (x >= firstX && y >= firstY && x + size.width <= firstX + roomWidth && y + size.height <= firstY + roomHeight)
        return;
    sdl->SDL_SetWindowPosition(window, firstX + (roomWidth - size.width) / 2, firstY + (roomHeight - size.height) / 2);
}

void WINDOW_HOST::Present()
{
    if (lost) return;
    const bool changed = screen.Compose();
    if (!changed && !exposed && !fitPending) return;
    const int width = screen.Width(), height = screen.Height();
    if (width <= 0 || height <= 0) return;
    if (fitPending)
    {
        FitWindow();
        fitPending = false;
    }
    int shownWidth = 0, shownHeight = 0;
    if (sdl->SDL_GetRendererOutputSize(renderer, &shownWidth, &shownHeight) != 0)
    {
        shownWidth = width;
        shownHeight = height;
    }
    const PICTURE_FIT fit = FitPicture(shownWidth, shownHeight, width, height);
    // A texture's filtering is chosen when it is made.
    if (!texture || width != textureWidth || height != textureHeight || fit.smooth != textureSmooth)
    {
        if (texture) sdl->SDL_DestroyTexture(texture);
        sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, fit.smooth ? "linear" : "nearest");
        texture = sdl->SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width,
                                         height);
        if (!texture) return;
        textureWidth = width;
        textureHeight = height;
        textureSmooth = fit.smooth;
    }
    sdl->SDL_UpdateTexture(texture, nullptr, screen.Pixels(),
                           width * static_cast<int>(sizeof(std::uint32_t)));
    const SDL_Rect place = {fit.left, fit.top, fit.width, fit.height};
    sdl->SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    sdl->SDL_RenderClear(renderer);
    sdl->SDL_RenderCopy(renderer, texture, nullptr, &place);
    sdl->SDL_RenderPresent(renderer);
    exposed = false;
}

const char *WINDOW_HOST::Title() const
{
    return sdl->SDL_GetWindowTitle(window);
}

bool WINDOW_HOST::ReadShown(std::vector<std::uint32_t> &pixels, int &width, int &height)
{
    if (lost) return false;
    if (sdl->SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    if (sdl->SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                  width * static_cast<int>(sizeof(std::uint32_t))) != 0)
        return false;
    for (std::uint32_t &pixel : pixels)
        pixel &= 0x00FFFFFF;
    return true;
}

void WINDOW_HOST::Delay(unsigned milliseconds)
{
    sdl->SDL_Delay(milliseconds);
}

// [SECTION] Input

// Window positions become the pixels of the picture they show, wherever the window has
// placed it.
void WINDOW_HOST::Handle(SDL_Event event, std::vector<HOST_INPUT> &out)
{
    if (event.type == SDL_WINDOWEVENT)
    {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed = true;
        if (frameAwaited)
        {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (sdl->SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                (top || left || bottom || right))
            {
                frameAwaited = false;
                fitPending = true;
            }
        }
        return;
    }
    int windowWidth = 0, windowHeight = 0;
    sdl->SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const PICTURE_FIT fit = FitPicture(windowWidth, windowHeight, screen.Width(), screen.Height());
    if (event.type == SDL_MOUSEMOTION)
        WindowToPicture(fit, screen.Width(), screen.Height(), event.motion.x, event.motion.y);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        WindowToPicture(fit, screen.Width(), screen.Height(), event.button.x, event.button.y);
    input.Translate(event, out);
}

// Each event's input is posted before the next event is translated: while input is
// pending the mouse driver's pointer is not where the input takes it, so the next motion
// counts from the last report instead of asking the driver (window_input.hpp).
void WINDOW_HOST::Poll(INPUT_SINK &sink)
{
    std::vector<HOST_INPUT> out;
    if (TakeBreakSignal())
    {
        HOST_INPUT breakKey;
        breakKey.kind = HOST_INPUT::BREAK;
        sink.Post(breakKey);
    }
    if (lost) return;
    input.SetCodePage(DosActiveCodePage());
    const auto post = [&]
    {
        for (const HOST_INPUT &item : out)
            sink.Post(item);
        out.clear();
    };
    while (!waiting.empty())
    {
        Handle(waiting.front(), out);
        waiting.pop_front();
        post();
    }
    SDL_Event event;
    while (sdl->SDL_PollEvent(&event))
    {
        if (lost) break; // the loss was found in this poll
        Handle(event, out);
        post();
    }
}

void WINDOW_HOST::WaitForInput(int timeoutMilliseconds)
{
    if (!waiting.empty()) return;
    // SDL's wait does not see the signals' pipe: it waits in slices, and the pipe is
    // looked at between them, so that SIGINT, SIGTERM or SIGHUP ends the wait within a
    // slice. A display lost in a slice ends the wait with it (SDL's own wait on the dead
    // connection would never end: nothing comes from it, and it is never told).
    const int signals = BreakSignalDescriptor();
    if (lost)
    {
        // Nothing comes from the display any more; the signals still end the wait (the
        // host's end, noted, ends every one at once).
        pollfd signalled = {signals, POLLIN, 0};
        if (signals >= 0)
            ::poll(&signalled, 1, timeoutMilliseconds);
        else if (timeoutMilliseconds > 0)
            ::poll(nullptr, 0, timeoutMilliseconds);
        return;
    }
    int left = timeoutMilliseconds;
    for (;;)
    {
        if (signals >= 0)
        {
            pollfd signalled = {signals, POLLIN, 0};
            if (::poll(&signalled, 1, 0) > 0) return;
        }
        int slice = left;
        if (slice < 0 || slice > WAIT_SLICE_MILLISECONDS) slice = WAIT_SLICE_MILLISECONDS;
        SDL_Event event;
        const int got = sdl->SDL_WaitEventTimeout(&event, slice);
        if (lost) return;
        if (got)
        {
            waiting.push_back(event);
            return;
        }
        if (left >= 0 && (left -= slice) <= 0) return;
    }
}

} // namespace platform
