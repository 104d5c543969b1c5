// Sections:
//   The class tables and the command table
//   Construction and the end
//   Query and HandleEvent
//   Export and import
//   The hooks
//   Numbers and constants
//   Constants
//   The maker
#include "editors/help/help_editor.hpp"

#include "controls/border.hpp"
#include "controls/icon.hpp"
#include "controls/bignum.hpp"
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "editor/services/source_generator.hpp"
#include "editor/shell/service_manager.hpp"
#include "editors/exchange/exchange_flow.hpp"
#include "editors/help/help_window.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/window/object_ids.hpp"

#include <new>

const TRV_ICHAR TWB_HELP_EDITOR::_className[] = u"TWB_HELP_EDITOR";
TRV_STORAGE_VIEW *TWB_HELP_EDITOR::serviceFileCache = nullptr;

namespace
{

constexpr TRV_ICHAR HELP_DIRECTORY[] = u"~UI_HELP";
constexpr TRV_ICHAR HPP_DIRECTORY[] = u"~UI_HPP";
// The line a constant takes, for its arguments: name, number, title.
constexpr TRV_ICHAR CONSTANT_FORMAT[] = u"const TRV_NUMBERID %-32s = 0x%04X; /* %s */";

bool IsOwnEntry(const TRV_ICHAR *name)
{
    return CompareText(name, u".") == 0 || CompareText(name, u"..") == 0;
}

// The names of the current directory's entries, its own two left out. Taken first, so
// that opening them does not disturb the search.
std::vector<std::u16string> EntryNames(TRV_STORAGE *file)
{
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *name = file->FindFirstName(u"*"); name; name = file->FindNextName())
        if (!IsOwnEntry(name)) names.emplace_back(name);
    return names;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The class tables and the command table
// ---------------------------------------------------------------------------------------

UI_ITEM TWB_HELP_EDITOR::helpClassTable[] = {
    TWB_ClassRow<UIW_BIGNUM>(ID_BIGNUM),
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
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
    TWB_ClassRow<UIW_TEXT>(ID_TEXT),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM TWB_HELP_EDITOR::helpUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

namespace
{

using E = TWB_HELP_EDITOR;

// Its own rows first: its File Close keeps the highest help context over the close.
const TWB_COMMAND_ENTRY HELP_COMMANDS[] = {
    {TWB_CMD_FILE_CLOSE, TWB_Command(&E::CloseHelpFile), 0, 0},
};

} // namespace

const TWB_COMMAND_ENTRY *TWB_HELP_EDITOR::CommandTable() const
{
    static const auto table =
        TWB_JoinCommands(HELP_COMMANDS, TWB_DOCUMENT_FILE_COMMANDS, TWB_DOCUMENT_RESOURCE_COMMANDS,
                         TWB_DOCUMENT_EXPORT_COMMANDS, TWB_DOCUMENT_IMPORT_COMMANDS);
    return table.data();
}

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_HELP_EDITOR::ServiceFile()
{
    return TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_help");
}

TWB_HELP_EDITOR::TWB_HELP_EDITOR(std::uint16_t advancedFlags, std::uint16_t status, TWB_BUILD build)
    : TWB_DOCUMENT_EDITOR(_className, ServiceFile(), helpClassTable, helpUserTable, ID_HELP_EDITOR,
                          ID_HELP_WINDOW, HELP_DIRECTORY, advancedFlags, status, build)
{
    UpdateTitle();
    BuildNowOrLater(build);
}

TWB_HELP_EDITOR::~TWB_HELP_EDITOR()
{
    delete pendingDocument;
    pendingDocument = nullptr;
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
}

const TRV_ICHAR *TWB_HELP_EDITOR::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// Query and HandleEvent
// ---------------------------------------------------------------------------------------

void *TWB_HELP_EDITOR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    BuildFor(request);
    switch (request)
    {
    case TWB_QUERY_HELP_CONTEXT:
    {
        const std::uint16_t number = NextHelpContext();
        if (data) *static_cast<std::uint16_t *>(data) = number;
        return data;
    }
    case TWB_QUERY_WRITE_HPP:
        return WriteHelpConstants(static_cast<std::int16_t *>(data)) ? this : nullptr;
    default:
        return TWB_DOCUMENT_EDITOR::Query(request, data, classId);
    }
}

EVENT_TYPE TWB_HELP_EDITOR::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    if (event.eventType == SYS_SHOW_CURRENT) UpdateMenus(nullptr, false);
    return TWB_DOCUMENT_EDITOR::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Export and import
// ---------------------------------------------------------------------------------------

// A new help context is numbered anew in the receiving file; one that replaces a context
// of its name keeps that one's number.
TWB_EXCHANGE_EDITOR TWB_HELP_EDITOR::Exchange()
{
    TWB_EXCHANGE_EDITOR exchange = ExchangeOf(TWB_EXCHANGE_HELP);
    exchange.nextHelpContext = [this]() { return NextHelpContext(); };
    return exchange;
}

// ---------------------------------------------------------------------------------------
// The hooks
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_HELP_EDITOR::CreateDocument(const TRV_ICHAR *name, TRV_STORAGE *file)
{
    auto *window = new (std::nothrow) UIW_HELP_WINDOW(name);
    if (window && name && file) window->ReadObject(name, file, nullptr, helpClassTable, helpUserTable);
    return window;
}

bool TWB_HELP_EDITOR::WriteReportedConstants(TRV_STORAGE *file)
{
    std::vector<std::u16string> refused;
    int failed = 0;
    const bool written = TWB_WriteHelpConstants(messages, _serviceManager ? _serviceManager->DefaultTitleText() : u"",
                                                file, refused, failed);
    // The save that fails says why.
    if (!written) file->error = static_cast<std::int16_t>(failed);
    if (!refused.empty())
    {
        std::u16string names;
        for (const std::u16string &name : refused)
            names += (names.empty() ? u"" : u", ") + name;
        TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
        messages.Format(text, UI_ERROR_REPORTER::FORMATTED_SIZE, MSG_NOT_IDENTIFIERS, u"%s", names.c_str());
        Report(text);
    }
    return written;
}

void TWB_HELP_EDITOR::FileReplaced()
{
    highestContext = 0;
}

EVENT_TYPE TWB_HELP_EDITOR::CloseHelpFile(const UI_EVENT &event)
{
    const std::uint16_t kept = highestContext;
    const EVENT_TYPE answer = CloseFile(event);
    if (answer != -1) highestContext = kept;
    return answer;
}

void TWB_HELP_EDITOR::Report(const TRV_ICHAR *text) const
{
    TWB_ShowReport(text);
}

// ---------------------------------------------------------------------------------------
// Numbers and constants
// ---------------------------------------------------------------------------------------

std::uint16_t TWB_HELP_EDITOR::NextHelpContext()
{
    TRV_STORAGE *file = File();
    // Counted from the file each time, and never below the count: the window editor's
    // File New and Open hand the storage service another file without telling this
    // editor, and a number counted on from the last file could be one of this file's.
    if (file)
    {
        // The directory the caller made current: "~UI_HELP" when a context is written.
        for (const std::u16string &name : EntryNames(file))
        {
            TRV_STORED_OBJECT_VIEW context(file, name.c_str());
            if (context.error == 0 && context.objectId > highestContext) highestContext = context.objectId;
        }
        file->error = 0;
    }
    // Past the last number there is none: 0 is the help system's index.
    if (highestContext == 0xFFFF) return 0;
    return ++highestContext;
}

std::u16string TWB_HELP_EDITOR::ConstantsName()
{
    Build();
    const TRV_ICHAR *name = messages.FindText(MSG_CONSTANTS_NAME);
    return name ? name : u"";
}

bool TWB_HELP_EDITOR::WriteHelpConstants(std::int16_t *cause)
{
    if (cause) *cause = 0;
    TRV_STORAGE *file = File();
    if (!file) return true;
    if (WriteReportedConstants(file)) return true;
    const std::int16_t failed = file->error;
    file->error = 0;
    if (cause)
        *cause = failed;
    else
        Report(
            TWB_WithCause(Message(MSG_NOT_WRITTEN), failed ? TRV_ErrorWords(failed, file).c_str() : nullptr)
                .c_str());
    return false;
}

// ---------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------

bool TWB_WriteHelpConstants(const TRV_LANGUAGE &messages, const TRV_ICHAR *defaultTitle, TRV_STORAGE *file,
                            std::vector<std::u16string> &refused, int &failed)
{
    if (!file) return true;
    const TRV_ICHAR *objectName = messages.FindText(TWB_HELP_EDITOR::MSG_CONSTANTS_NAME);
    if (!objectName || !objectName[0]) return false;
    if (!TWB_EnterDirectory(file, HPP_DIRECTORY, true, &failed)) return false;
    // The first failure is the cause; what follows it is its consequence.
    auto failure = [&](int error)
    {
        if (!failed) failed = error ? error : int(TRV_EIO);
    };
    {
        TRV_STORED_OBJECT constants(file, objectName, TWB_HELP_EDITOR::CONSTANTS_OBJECT_ID,
                                    TWB_HELP_EDITOR::CONSTANTS_FLAGS);
        if (constants.error != 0) failure(constants.error);
        if (!failed && file->ChangeDirectory(HELP_DIRECTORY) == 0)
        {
            for (const std::u16string &name : EntryNames(file))
            {
                TRV_STORED_OBJECT_VIEW context(file, name.c_str());
                if (context.error != 0) continue;
                const std::u16string title = TWB_ReadHelpBody(context, TWB_HELP_EDITOR::CONSTANT_TITLE_LIMIT);
                const std::u16string line =
                    TWB_HelpConstant(messages, name, context.objectId, title, refused, defaultTitle);
                if (!failed && !line.empty() && constants.WriteText(line.c_str()) < 0)
                    failure(constants.error ? constants.error : file->error);
            }
        }
        // A context that cannot be read is left out; the directory, missing, has none.
        file->error = 0;
        if (!failed && constants.WriteText(u"") < 0) failure(constants.error ? constants.error : file->error);
        if (constants.error != 0) failure(constants.error);
    }
    if (file->error != 0) failure(file->error);
    file->error = 0;
    if (file->ChangeDirectory(HELP_DIRECTORY) != 0) file->error = 0;
    return !failed;
}

std::u16string TWB_CommentSafe(std::u16string title)
{
    std::u16string safe;
    for (std::size_t i = 0; i < title.size(); ++i)
    {
        if (title[i] == u'\r' || title[i] == u'\n') continue;
        if (title[i] == u'*' && i + 1 < title.size() && title[i + 1] == u'/')
        {
            ++i;
            continue;
        }
        safe += title[i];
    }
    // Taking one "*/" out may bring "*" and "/" together.
    return safe.find(u"*/") == std::u16string::npos ? safe : TWB_CommentSafe(safe);
}

std::u16string TWB_HelpConstant(const TRV_LANGUAGE &messages, const std::u16string &name,
                                std::uint16_t number, const std::u16string &title,
                                std::vector<std::u16string> &refused, const TRV_ICHAR *defaultTitle)
{
    // A name that is no identifier would put whatever it holds into the header.
    if (!TWB_IsIdentifier(name))
    {
        refused.push_back(name);
        return u"";
    }
    std::u16string shown = TWB_CommentSafe(title);
    if (shown.empty() && defaultTitle) shown = TWB_CommentSafe(defaultTitle);
    TRV_ICHAR line[96 + TWB_HELP_EDITOR::CONSTANT_TITLE_LIMIT];
    messages.Format(line, static_cast<int>(std::size(line)), TWB_HELP_EDITOR::MSG_CONSTANT_LINE,
                    CONSTANT_FORMAT, name.c_str(), static_cast<unsigned>(number), shown.c_str());
    return line;
}

// ---------------------------------------------------------------------------------------
// The maker
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_CreateHelpEditor(std::uint16_t advancedFlags, std::uint16_t status)
{
    return new TWB_HELP_EDITOR(advancedFlags, status, TWB_BUILD::ON_FIRST_NEED);
}
