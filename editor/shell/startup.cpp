// The editor's start-up. The editor's services (the service manager with the error and
// help systems, the storage and directory services, the editors) are not part of the
// program yet: the start-up says so and ends the program.
#include "kernel/system/program.hpp"

#include <cstdio>

void StartupHook(UI_PROGRAM *) {}

std::int16_t UI_PROGRAM::RunEditor(UI_PROGRAM *program)
{
    StartupHook(program);
    // Shut down first, so that the message goes to the restored terminal.
    if (program) program->Shutdown();
    std::fputs("The editor's services are not built yet.\n", stderr);
    return 1;
}
