// The editor's start-up: the service manager (with the error and help systems), then the
// services in their order, registered so that the window editor ends in front and the
// secondary services minimized behind it; the main loop; the end. Services that are not
// part of the program (no maker in twbShellSeams) are left out.
#include "editor/shell/service_manager.hpp"
#include "editor/shell/shell_seams.hpp"
#include "kernel/system/program.hpp"

#include <initializer_list>

void StartupHook(UI_PROGRAM *) {}

namespace
{

using EDITOR_MAKER = UIW_WINDOW *(*)(std::uint16_t advancedFlags, std::uint16_t status);

UIW_WINDOW *Make(EDITOR_MAKER maker, std::uint16_t advancedFlags, std::uint16_t status)
{
    return maker ? maker(advancedFlags, status) : nullptr;
}

} // namespace

std::int16_t UI_PROGRAM::RunEditor(UI_PROGRAM *program)
{
    if (program && program->exitCode != 0) return program->exitCode;
    StartupHook(program);
    const TWB_SHELL_SEAMS &seams = twbShellSeams;
    _serviceManager = new TWB_SERVICE_MANAGER;

    constexpr std::uint16_t SECONDARY = OBJA_SECONDARY_SERVICE;
    constexpr std::uint16_t HIDDEN = OBJS_REDRAW | OBJS_MINIMIZED;
    UIW_WINDOW *stringEditor = Make(seams.createStringEditor, SECONDARY, HIDDEN);
    UIW_WINDOW *storage = seams.createStorageService && program
                              ? seams.createStorageService(program->argc, program->argv)
                              : nullptr;
    UIW_WINDOW *directory = seams.createDirectoryService ? seams.createDirectoryService() : nullptr;
    // The editors look these up when they are built.
    for (UIW_WINDOW *service : {directory, storage, stringEditor})
        _serviceManager->AddObject(service);

    UIW_WINDOW *windowEditor = Make(seams.createWindowEditor, 0, OBJS_REDRAW);
    UIW_WINDOW *defaultsEditor = Make(seams.createDefaultsEditor, SECONDARY, HIDDEN);
    UIW_WINDOW *messageEditor = Make(seams.createMessageEditor, SECONDARY, HIDDEN);
    UIW_WINDOW *helpEditor = Make(seams.createHelpEditor, SECONDARY, HIDDEN);
    UIW_WINDOW *imageEditor = Make(seams.createImageEditor, SECONDARY, HIDDEN);
    for (UIW_WINDOW *service : {imageEditor, helpEditor, messageEditor, defaultsEditor, windowEditor})
        _serviceManager->AddObject(service);
    if (seams.buildToolsMenus) seams.buildToolsMenus(_serviceManager);

    if (program) program->Run();

    delete _serviceManager;
    _serviceManager = nullptr;
    return 0;
}
