// The editor's entry: the virtual PC on the user's terminal, the program object on it,
// and the editor's start-up.
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "platform/host/start.hpp"

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // What goes to standard error while the terminal shows the program's screen would be
    // lost with that screen: it is held until the terminal is restored (or the program
    // exits).
    static char heldMessages[8192];
    std::setvbuf(stderr, heldMessages, _IOFBF, sizeof heldMessages);

    std::unique_ptr<platform::HOST> host = platform::CreateHost(platform::HOST_TERMINAL);
    if (!host)
    {
        std::fputs("torv: there is no terminal to run on.\n", stderr);
        return 1;
    }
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
