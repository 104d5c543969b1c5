// Sections:
//   The class tables and the command table
//   Construction and the end
//   Export and import
//   The hooks
//   The preferences
//   The maker
#include "editors/message/message_editor.hpp"
#include "editor/services/source_generator.hpp"

#include "controls/border.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_manager.hpp"
#include "editors/exchange/exchange_flow.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/message/message_window.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"

#include <new>
#include <string_view>

// Runs the editing of message tables as one service: it opens the service file, joins the command
// table, makes the document windows and supplies the hooks of the shared document editor. A table
// is read by CreateDocument through the window's ReadObject. A write goes through the base's
// WriteDocument, and the lists the window has filled by then are shown as reports. NameRefusal
// keeps a table from taking a name whose constants belong to something else. The service file is a
// static because the base constructor already needs it, and the destructor closes it after its
// other work.
const TRV_ICHAR TWB_MESSAGE_EDITOR::_className[] = u"TWB_MESSAGE_EDITOR";
// Null until the file is first opened. The message windows and dialogs take their layouts and help
// from this same file through ServiceFile, so they depend on it too.
TRV_STORAGE_VIEW *TWB_MESSAGE_EDITOR::serviceFileCache = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables and the command table
// ---------------------------------------------------------------------------------------

UI_ITEM TWB_MESSAGE_EDITOR::messageClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_INTEGER>(ID_INTEGER),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_VT_LIST>(ID_VT_LIST),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

// Holds the end row alone. A row added here must stand before it, since ID_END marks where the
// table stops.
UI_ITEM TWB_MESSAGE_EDITOR::messageUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

namespace
{

using E = TWB_MESSAGE_EDITOR;

// Its own rows first: Resource Import asks the storage dialog for the names itself.
const TWB_COMMAND_ENTRY MESSAGE_COMMANDS[] = {
    {TWB_CMD_RESOURCE_IMPORT, TWB_Command(&E::ResourceRequest), 0, 0},
    // The preferences have no row of their own in the shared family: File Preferences
    // opens them, as in the window editor.
    {TWB_CMD_FILE_PREFERENCES, TWB_Command(&E::ShowPreferences), 0, 0},
};

} // namespace

const TWB_COMMAND_ENTRY *TWB_MESSAGE_EDITOR::CommandTable() const
{
    // Joined at the first call and kept for the rest of the program, so the pointer handed out
    // below stays valid. The order of the arguments puts this editor's own rows ahead of the
    // shared ones.
    static const auto table =
        TWB_JoinCommands(MESSAGE_COMMANDS, TWB_DOCUMENT_FILE_COMMANDS, TWB_DOCUMENT_RESOURCE_COMMANDS,
                         TWB_DOCUMENT_EXPORT_COMMANDS, TWB_DOCUMENT_IMPORT_COMMANDS);
    return table.data();
}

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_MESSAGE_EDITOR::ServiceFile()
{
    return TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_messag");
}

// ServiceFile is static, so it can be called among the base's arguments, before there is an
// object. The title and the build wait for the body, where the base is complete and this class's
// overrides are in force.
TWB_MESSAGE_EDITOR::TWB_MESSAGE_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build)
    : TWB_DOCUMENT_EDITOR(_className, ServiceFile(), messageClassTable, messageUserTable, ID_MESSAGE_EDITOR,
                          TWB_ID_MESSAGE_WINDOW, TRV_LANGUAGE::MESSAGE_DIRECTORY, advancedFlags, status,
                          build)
{
    UpdateTitle();
    BuildNowOrLater(build);
}

TWB_MESSAGE_EDITOR::~TWB_MESSAGE_EDITOR()
{
    // The pending table is a window whose layout came from the service file, so it goes before the
    // file is closed. The pointer is cleared because the base destructor still runs after this
    // one.
    delete pendingDocument;
    pendingDocument = nullptr;
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
}

const TRV_ICHAR *TWB_MESSAGE_EDITOR::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// Export and import
// ---------------------------------------------------------------------------------------

TWB_EXCHANGE_EDITOR TWB_MESSAGE_EDITOR::Exchange()
{
    return ExchangeOf(TWB_EXCHANGE_MESSAGES);
}

// ---------------------------------------------------------------------------------------
// The hooks
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_MESSAGE_EDITOR::CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file)
{
    auto *window = new (std::nothrow) UIW_MESSAGE_WINDOW(name);
    // A table is read only when both a name and a file are given; otherwise the window starts with
    // an empty table. The null object sends ReadTable down its path for exact names. The window is
    // returned whether or not the read succeeded.
    if (window && name && file) window->ReadObject(name, file, nullptr, messageClassTable, messageUserTable);
    return window;
}

// Writes through the base first, because the window's WriteObject fills the three lists reported
// here. The reports do not alter the result: a table with repeated names is stored all the same,
// and the user is told.
int TWB_MESSAGE_EDITOR::WriteDocument(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file)
{
    const int result = TWB_DOCUMENT_EDITOR::WriteDocument(document, name, file);
    auto *window = dynamic_cast<UIW_MESSAGE_WINDOW *>(document);
    if (!window) return result;
    const struct
    {
        // A reference, so the names are not copied; the rows serve only while the window lives.
        const std::vector<std::u16string> &found;
        std::int16_t message;
    } reports[] = {{window->refusedNames, MSG_NOT_IDENTIFIERS},
                   {window->repeatedNumbers, MSG_REPEATED_NUMBERS},
                   {window->repeatedNames, MSG_REPEATED_NAMES}};
    for (const auto &report : reports)
    {
        // One report for each list that holds something, in the order of the rows above. The items
        // are joined with commas: "2nd" and "a-b" become "2nd, a-b" in the place of the message's
        // "%s".
        if (report.found.empty()) continue;
        std::u16string list;
        for (const std::u16string &item : report.found)
            list += (list.empty() ? u"" : u", ") + item;
        TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
        messages.Format(text, UI_ERROR_REPORTER::FORMATTED_SIZE, report.message, u"%s", list.c_str());
        TWB_ShowReport(text);
    }
    return result;
}

void TWB_MESSAGE_EDITOR::DeleteCompanions(const TRV_ICHAR *name, TRV_STORAGE *file)
{
    // The constants are stored under the table's own name, so that name finds them. The file is
    // not led back to the directory it was in before.
    if (file->ChangeDirectory(u"~UI_HPP") == 0) file->DeleteEntry(name);
    // Cleared in every case, so that a file without the directory, or without constants for this
    // table, does not make the delete look failed.
    file->error = 0;
}

std::u16string TWB_MESSAGE_EDITOR::NameRefusal(const TRV_ICHAR *name) const
{
    return NameRefusal(name, File());
}

// An empty answer means the name may be used; otherwise the answer is the text to show. The tests
// run in order and the first that applies gives the reason. A null name is not refused here.
std::u16string TWB_MESSAGE_EDITOR::NameRefusal(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file) const
{
    if (!name) return {};
    // A program reads a table by a name whose path separator ends a folder's name: it
    // would read another table, as the exchange with other files would.
    if (std::u16string_view(name).find(TRV_PATH_NAMES::PathSeparator()) != std::u16string_view::npos)
        return Message(MSG_NAME_WITH_FOLDER);
    if (TWB_IsGeneratedHeaderName(name)) return Message(MSG_GENERATED_NAME);
    // Asked of the file passed in, not of the open one, because an import or export must respect
    // the windows of its own destination.
    if (TWB_HoldsResourceNamed(file, u"~UIW_WINDOW", name)) return Message(MSG_NAME_OF_WINDOW);
    // Every save writes the help contexts' constants over those of a table of their name.
    if (auto *help = dynamic_cast<TWB_HELP_EDITOR *>(TWB_FindService(ID_HELP_EDITOR));
        help && help->ConstantsName() == name)
        return Message(MSG_NAME_OF_HELP_CONSTANTS);
    return {};
}

// ---------------------------------------------------------------------------------------
// The preferences
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_MESSAGE_EDITOR::ShowPreferences(const UI_EVENT &event)
{
    auto *dialog = new (std::nothrow) TWB_MESSAGE_PREFERENCES();
    if (!dialog) return -1;
    if (auto *desktop = TWB_Desktop())
    {
        // Centred before it is added, so it first appears in its final place.
        desktop->Center(dialog);
        desktop->AddObject(dialog);
    }
    else
    {
        // Without a desktop nothing takes the dialog over, so it is deleted here.
        delete dialog;
        return -1;
    }
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// The maker
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_CreateMessageEditor(std::uint16_t advancedFlags, std::uint16_t status)
{
    return new TWB_MESSAGE_EDITOR(advancedFlags, status, TWB_BUILD::ON_FIRST_NEED);
}
