/*
 * Binds the shell's table of makers to the concrete library classes, services and menu builder, so
 * that callers going through twbShellSeams need none of these headers. LibraryParts fills a table
 * and the global starts as its result; local functions adapt constructors, which have no address
 * to store.
 */
#include "editor/shell/shell_seams.hpp"

#include "editor/services/directory_service.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editors/charmap/string_editor.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/help_system.hpp"
#include "kernel/system/modal_dialog.hpp"

namespace
{

UI_ERROR_REPORTER *MakeErrorSystem()
{
    return new UI_ERROR_SYSTEM();
}

// The manager gives it its own file as the help file.
UI_HELP_PROVIDER *MakeHelpSystem()
{
    return new UI_HELP_SYSTEM(nullptr);
}

UIW_WINDOW *LoadModalDialog(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    auto *dialog = new UIW_MODAL_DIALOG(name, file, nullptr, objectTable, userTable);
    if (dialog->status & OBJS_READ_ERROR)
    {
        // A constructor cannot return null, so a failed read shows only in the status flag. The
        // caller gets null and could not free the object, hence the delete here.
        delete dialog;
        return nullptr;
    }
    return dialog;
}

EVENT_TYPE RunModal(UIW_WINDOW *dialog)
{
    return RunModalWindow(dialog);
}

TWB_SHELL_SEAMS LibraryParts()
{
    // Members start null, so a maker not assigned below reads as an absent part.
    TWB_SHELL_SEAMS seams;
    seams.createErrorSystem = MakeErrorSystem;
    seams.createHelpSystem = MakeHelpSystem;
    seams.loadModalDialog = LoadModalDialog;
    seams.runModal = RunModal;
    seams.createStorageService = TWB_CreateStorageService;
    seams.createStringEditor = TWB_STRING_EDITOR::Make;
    seams.createImageEditor = TWB_IMAGE_EDITOR::Make;
    seams.createDirectoryService = TWB_DIRECTORY_SERVICE::Make;
    seams.createWindowEditor = TWB_WINDOW_EDITOR::Make;
    seams.createDefaultsEditor = TWB_CreateDefaultsEditor;
    seams.createMessageEditor = TWB_CreateMessageEditor;
    seams.createHelpEditor = TWB_CreateHelpEditor;
    seams.buildToolsMenus = TWB_BuildToolsMenus;
    return seams;
}

} // namespace

// Initialization order across source files is not fixed: another global's initializer must not
// count on these makers.
TWB_SHELL_SEAMS twbShellSeams = LibraryParts();
