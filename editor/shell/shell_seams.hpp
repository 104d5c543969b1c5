// The parts of the editor that the shell builds but does not define: the library's error
// system, help system and modal dialog, the services and the TOOLS menus. Each is a
// maker the part installs here; null means the part is not in the program, and the shell
// goes on without it (no error system, no help, no service).
//
// Sections:
//   Library parts   error system, help system, modal dialog
//   Services        the makers the start-up calls, in its order
#pragma once

#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;
class TWB_SERVICE_MANAGER;
class UI_ERROR_REPORTER;
class UI_HELP_PROVIDER;
class UI_WINDOW_OBJECT;
class UIW_WINDOW;
struct UI_ITEM;

struct TWB_SHELL_SEAMS
{
    // [SECTION] Library parts
    // The error system and the help system, made while the default storage is the
    // manager's resource file; owned by the manager.
    UI_ERROR_REPORTER *(*createErrorSystem)() = nullptr;
    UI_HELP_PROVIDER *(*createHelpSystem)() = nullptr;
    // Loads the modal dialog name from file; null when it cannot be read.
    UIW_WINDOW *(*loadModalDialog)(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
                                   UI_ITEM *userTable) = nullptr;
    // Runs a dialog that is on the desktop until it ends: its modal result.
    EVENT_TYPE (*runModal)(UIW_WINDOW *dialog) = nullptr;

    // [SECTION] Services (null: not built; each takes (advanced flags, status) unless said)
    UIW_WINDOW *(*createStringEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    UIW_WINDOW *(*createStorageService)(std::int16_t argc, TRV_ICHAR **argv) = nullptr;
    UIW_WINDOW *(*createDirectoryService)() = nullptr;
    UIW_WINDOW *(*createWindowEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    UIW_WINDOW *(*createDefaultsEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    UIW_WINDOW *(*createMessageEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    UIW_WINDOW *(*createHelpEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    UIW_WINDOW *(*createImageEditor)(std::uint16_t advancedFlags, std::uint16_t status) = nullptr;
    // Builds each service's TOOLS menu from the titles of the others.
    void (*buildToolsMenus)(TWB_SERVICE_MANAGER *manager) = nullptr;
};

// The makers in force.
extern TWB_SHELL_SEAMS twbShellSeams;
