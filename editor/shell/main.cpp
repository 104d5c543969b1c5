// The editor's entry: the program object (which starts the display the command line asks
// for, in a window or on the terminal) and the editor's start-up on it.
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"

int main(int argc, char **argv)
{
    auto *program = new UI_PROGRAM(argc, argv);
    int status = UI_PROGRAM::RunEditor(program);
    delete program;
    // A break key that ends the program (the keyboard's break event type 0) gives 1.
    return BreakRequested() ? 1 : status;
}
