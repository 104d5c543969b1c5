// The editor's entry: the virtual PC on the user's display, the program object on it, and
// the editor's start-up.
//
// The program takes the graphics display unless its first argument asks for the text
// display ("/t", "-t", "/text", "-text"); the graphics display needs a window, so it runs
// in one when the machine has a display (DISPLAY or WAYLAND_DISPLAY) and otherwise on the
// terminal, where the program falls back to the text display.
#include "graphics/lib/gfx_state.hpp"
#include "graphics/screen/graphic_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "platform/host/start.hpp"

#include <cstdio>
#include <memory>
#include <strings.h>

namespace
{

UI_SCREEN *MakeGraphicScreen(std::int16_t mode)
{
    return new UI_GRAPHIC_SCREEN(mode);
}

bool AsksForTheTextDisplay(int argc, char **argv)
{
    if (argc < 2 || !argv[1]) return false;
    for (const char *option : {"/t", "-t", "/text", "-text"})
        if (strcasecmp(argv[1], option) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // What goes to standard error while the terminal shows the program's screen would be
    // lost with that screen: it is held until the terminal is restored (or the program
    // exits).
    static char heldMessages[8192];
    std::setvbuf(stderr, heldMessages, _IOFBF, sizeof heldMessages);

    std::unique_ptr<platform::HOST> host;
    if (!AsksForTheTextDisplay(argc, argv)) host = platform::CreateHost(platform::HOST_WINDOW);
    if (!host) host = platform::CreateHost(platform::HOST_TERMINAL);
    if (!host)
    {
        std::fputs("torv: there is no display or terminal to run on.\n", stderr);
        return 1;
    }
    UI_PROGRAM::graphicScreenMaker = MakeGraphicScreen;
    UI_PROGRAM::displayExitCode = GfxExitCode;
    platform::StartMachine(*host);
    auto *program = new UI_PROGRAM(argc, argv);
    int status = UI_PROGRAM::RunEditor(program);
    delete program;
    platform::StopMachine();
    host.reset();
    std::fflush(stderr);
    // A break key that ends the program (the keyboard's break event type 0) gives 1.
    return BreakRequested() ? 1 : status;
}
