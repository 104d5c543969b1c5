// The window host: the virtual PC's display, keyboard and mouse in an SDL2 window.
//
// The machine gets a graphics adapter (the VGA). The picture is made at Present, when the
// program polls, and only when it changed (window_screen.hpp): a graphics mode's frame, or
// a text mode's cells in the ROM font, placed in the window by window_fit.hpp (a whole
// multiple of its size, centred between bars; a mode of 320 pixels or 200 lines opens at
// twice its size, and a mode the screen has no room for smaller, shrunk, where it is seen
// whole); the mouse's positions are mapped back through the same place. Input is taken without waiting at Poll and turned
// into BIOS keystrokes, shift states and mouse-driver reports (window_input.hpp); the
// window's own pointer is hidden over it, since the program draws its own. WaitForInput
// sleeps in SDL's wait for events. SIGINT from the terminal that started the program is
// the break key at the next poll, SIGTERM and SIGHUP the host's end (break_signal.hpp);
// each ends the wait. SDL installs no signal handlers.
//
// A display that goes away (its X server ended) is the host's end, as a terminal that
// hung up is: the program ends through its own shut-down, as at SIGHUP. The window is
// left alone from then on: nothing is drawn, read or waited for in SDL, nor put away in
// it (window_display.hpp).
//
// Open answers null when no window can be had: no display (neither DISPLAY nor
// WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen, such as the "dummy" or "offscreen"
// drivers that tests use), or SDL cannot be loaded (sdl_library.hpp: it is loaded only
// here, once a display is there) or it or the window cannot start. The program then uses
// another host, and the machine has no graphics adapter.
#pragma once

#include "platform/host/host.hpp"
#include "platform/host/window_input.hpp"
#include "platform/host/window_screen.hpp"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform
{

struct SDL_LIBRARY;

class WINDOW_HOST : public HOST
{
public:
    // The window is titled `title` (null: the name the program was started by).
    static std::unique_ptr<WINDOW_HOST> Open(const char *title = nullptr);
    ~WINDOW_HOST() override;
    WINDOW_HOST(const WINDOW_HOST &) = delete;
    WINDOW_HOST &operator=(const WINDOW_HOST &) = delete;

    // What the window shows now, read back from it (0x00RRGGBB, the window's pixels).
    bool ReadShown(std::vector<std::uint32_t> &pixels, int &width, int &height);
    const WINDOW_SCREEN &Screen() const { return screen; }
    const char *Title() const;
    SDL_Window *Window() const { return window; }
    // The display connection has ended (what the connection's watch calls).
    void DisplayLost();

    // [SECTION] HOST
    TEXT_SIZE TextSize() override { return TEXT_SIZE{80, 25}; }
    bool GraphicsAdapter() override { return true; }
    void ModeChanged(const DISPLAY_VIEW &view) override;
    void CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count) override;
    void CursorChanged(const CURSOR_VIEW &cursor) override;
    void PointerChanged(const POINTER_VIEW &pointer) override;
    void Present() override;
    void Delay(unsigned milliseconds) override;
    void Poll(INPUT_SINK &sink) override;
    void WaitForInput(int timeoutMilliseconds) override;

private:
    WINDOW_HOST(const SDL_LIBRARY &sdl, SDL_Window *window, SDL_Renderer *renderer);
    void Handle(SDL_Event event, std::vector<HOST_INPUT> &out);
    void FitWindow();

    const SDL_LIBRARY *sdl;
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool textureSmooth = false; // made to be filtered (the picture is shrunk)
    bool fitPending = true; // the mode changed: the window takes the picture's size
    bool exposed = true;    // the window must be drawn again
    bool frameAwaited = false; // fitted before the window manager framed it
    bool ownsBreakSignal = false;
    bool lost = false; // the display is gone
    WINDOW_SCREEN screen;
    WINDOW_INPUT input;
    std::deque<SDL_Event> waiting; // events the wait took
};

} // namespace platform
