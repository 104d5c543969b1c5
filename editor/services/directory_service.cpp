// Sections:
//   The class tables
//   Construction and the end
//   Query and HandleEvent
//   OK, Cancel and the full path
//   Fields and messages
#include "editor/services/directory_service.hpp"

#include "controls/border.hpp"
#include "controls/combo_box.hpp"
#include "controls/icon.hpp"
#include "controls/prompt.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/exchange/text_exchange.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "platform/pc/extender.hpp"

#include <cerrno>
#include <string>

const TRV_ICHAR TWB_DIRECTORY_SERVICE::_className[] = u"TWB_DIRECTORY_SERVICE";
TRV_STORAGE_VIEW *TWB_DIRECTORY_SERVICE::serviceFileCache = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables
// ---------------------------------------------------------------------------------------

UI_ITEM TWB_DIRECTORY_SERVICE::directoryClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_COMBO_BOX>(ID_COMBO_BOX),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TEXT>(ID_TEXT),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_VT_LIST>(ID_VT_LIST),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM TWB_DIRECTORY_SERVICE::directoryUserTable[] = {
    {0, TRV_VOIDF(TWB_DIRECTORY_SERVICE::FilenameCallback), u"FilenameCallback", 0},
    {0, TRV_VOIDF(TWB_DIRECTORY_SERVICE::FilterCallback), u"FilterCallback", 0},
    {0, TRV_VOIDF(TWB_DIRECTORY_SERVICE::DirectoryCompare), u"DirectoryCompare", 0},
    {ID_END, nullptr, nullptr, 0},
};

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

namespace
{

bool IsWriteRequest(std::int16_t code)
{
    return code == TWB_CMD_FILE_NEW || code == TWB_CMD_FILE_SAVE_AS || code == TWB_CMD_FILE_EXPORT;
}

// The requests whose file the editor opens or makes as a resource file, whose name ends
// at a '~': what follows it names a resource inside the file.
bool NamesAResourceFile(std::int16_t code)
{
    return code == TWB_CMD_FILE_NEW || code == TWB_CMD_FILE_OPEN || code == TWB_CMD_FILE_SAVE_AS;
}

} // namespace

TWB_DIRECTORY_SERVICE::TWB_DIRECTORY_SERVICE(TWB_BUILD build)
    : TWB_SERVICE_WINDOW(_className, TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_direct"),
                         directoryClassTable, directoryUserTable, build)
{
    objectId = ID_DIRECTORY_SERVICE;
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->Center(this);

    startDrive = currentDrive = CurrentDrive();
    if (!OsCurrentDirectory(startDirectory)) startDirectory.clear();
    // While the dialog is in front the desktop's next-window command leaves it there.
    advancedFlags |= OBJA_MODAL;
    currentDirectory = startDirectory;
    platform::EFI_INSTCRITERR(CriticalError, nullptr);
    BuildNowOrLater(build);
}

void TWB_DIRECTORY_SERVICE::Complete()
{
    messageTable.ReadMessageTable(u"MSG_TABLE", serviceFileCache);
    if (UI_WINDOW_OBJECT *path = Field(PATH_FIELD))
    {
        // A directory's '&' or '~' is part of its name, no hot-key mark.
        path->font |= FONT_HOT_KEYS_AS_TEXT;
        path->Query(QUERY_SET_TEXT, currentDirectory.data());
    }

    const TRV_ICHAR *pattern = _serviceManager ? _serviceManager->ResourceFilePattern() : u"*.dat";
    SetFieldText(NAME_FIELD, pattern);
    SetFieldText(FILTER_FIELD, pattern);

    FillDrives();
    FillDirectories();
    FillFiles();
    platform::EFI_INSTCRITERR(CriticalError, nullptr);
}

TWB_DIRECTORY_SERVICE::~TWB_DIRECTORY_SERVICE()
{
    SelectDrive(startDrive);
    if (!startDirectory.empty()) OsChangeDirectory(startDirectory.c_str());

    // The items borrow the shared images: they go before the images do.
    for (std::uint16_t list : {FILE_LIST, DIRECTORY_LIST, DRIVE_LIST})
        if (UI_WINDOW_OBJECT *object = Field(list)) object->Query(QUERY_DELETE_CHILDREN, nullptr);
    ReleaseIcons();
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
}

UIW_WINDOW *TWB_DIRECTORY_SERVICE::Make()
{
    return new TWB_DIRECTORY_SERVICE(TWB_BUILD::ON_FIRST_NEED);
}

const TRV_ICHAR *TWB_DIRECTORY_SERVICE::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// Query and HandleEvent
// ---------------------------------------------------------------------------------------

void *TWB_DIRECTORY_SERVICE::Query(std::int16_t request, void *data, std::int16_t classId)
{
    BuildForFieldText(request);
    switch (request)
    {
    case QUERY_GET_TEXT:
    case QUERY_SET_TEXT:
        if (UI_WINDOW_OBJECT *name = Field(NAME_FIELD)) return name->Query(request, data);
        return nullptr;
    case TWB_QUERY_SET_REQUESTOR:
        requestor = static_cast<UI_WINDOW_OBJECT *>(data);
        return data;
    case TWB_QUERY_SET_REQUEST:
    {
        requestCode = data ? *static_cast<std::int16_t *>(data) : static_cast<std::int16_t>(0);
        fullPath.clear();
        const std::u16string title = RequestTitle();
        UIW_WINDOW::Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(title.c_str()));
        if (UI_WINDOW_OBJECT *name = Field(NAME_FIELD))
        {
            name->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""));
            if (auto *owner = dynamic_cast<UIW_WINDOW *>(name->parent)) owner->AddObject(name);
        }
        return data;
    }
    case TWB_QUERY_SHOW:
        // What the directory holds now: it may have changed since the dialog was last shown.
        FillDirectories();
        FillFiles();
        if (windowManager) windowManager->AddObject(this);
        return this;
    case TWB_QUERY_SET_FILTER:
    {
        // The pattern may be a text of the name or the filter field.
        const std::u16string pattern = data ? static_cast<const TRV_ICHAR *>(data) : u"";
        SetFieldText(NAME_FIELD, pattern.c_str());
        SetFieldText(FILTER_FIELD, pattern.c_str());
        FillFiles();
        return data;
    }
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    const auto *text = static_cast<const TRV_ICHAR *>(event.detail.payload);
    switch (event.eventType)
    {
    case TWB_CMD_OK:
        return Ok();
    case TWB_CMD_CANCEL:
        EndRequest(false);
        return event.eventType;
    case TWB_CMD_HELP:
    case SYS_SHOW_CURRENT:
    {
        bool handled = false;
        return TWB_HandleServiceEvent(this, serviceFileCache, event, nullptr, handled);
    }
    case SYS_NEW_SCREEN:
    case SYS_SETUP:
    {
        // The dialog takes its place on the screen it is shown on.
        bool handled = false;
        TWB_HandleServiceEvent(this, serviceFileCache, event, nullptr, handled);
        return UIW_WINDOW::HandleEvent(event);
    }
    case TWB_CMD_FILE_DELETE:
        return AskYesNo(Message(MSG_DELETE_TITLE), MSG_DELETE_QUESTION, text) ? event.eventType : -1;
    case TWB_CMD_DRIVE_CHOSEN:
        return DriveChosen(text);
    case TWB_CMD_DIRECTORY_CHOSEN:
        return DirectoryChosen(text);
    case TWB_CMD_FILE_CHOSEN:
        SetFieldText(NAME_FIELD, text ? text : u"");
        return event.eventType;
    case TWB_CMD_FILTER_CHANGED:
    {
        const std::u16string pattern = text ? text : u"";
        if (SetFieldText(FILTER_FIELD, pattern.c_str())) SetFieldText(NAME_FIELD, pattern.c_str());
        FillFiles();
        return event.eventType;
    }
    case TWB_EVENT_SHOW_ERROR:
        // An editor's refusal in its own words says all: no message of the request
        // before it, which would say the file cannot be opened.
        if (event.hardwareCode == TWB_ERROR_SAYS_ALL && text)
            ReportText(text);
        else
            ShowError(text);
        return event.eventType;
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// OK, Cancel and the full path
// ---------------------------------------------------------------------------------------

bool TWB_DIRECTORY_SERVICE::BuildPath()
{
    fullPath.clear();
    std::u16string name = NameText();
    const TRV_ICHAR separator = TRV_CHARACTER_MAP::Global()->separator;

    const TRV_ICHAR *extension = TRV_EXT_DEFAULT;
    if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE))
    {
        const TRV_ICHAR *answer = nullptr;
        void *returned = storage->Query(TWB_QUERY_GET_EXTENSION, &answer);
        if (!answer) answer = static_cast<const TRV_ICHAR *>(returned);
        extension = answer ? answer : u"";
    }
    // Only the name itself tells: a '.' in a directory of the path is no extension.
    const std::size_t lastComponent = name.rfind(separator);
    const std::size_t nameStart = lastComponent == std::u16string::npos ? 0 : lastComponent + 1;
    if (name.find(u'.', nameStart) == std::u16string::npos && *extension)
    {
        name += extension;
        if (!SetFieldText(NAME_FIELD, name.c_str())) return false;
    }

    // A name that does not start at the root is one of the current directory, directory
    // parts included.
    if (!name.empty() && name[0] == separator)
        fullPath = name;
    else
        fullPath = TRV_PATH_NAMES::JoinPath(currentDirectory, name);
    return true;
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::Ok()
{
    const std::u16string name = NameText();
    if (name.empty())
    {
        Report(MSG_NO_NAME, nullptr);
        return TWB_CMD_OK;
    }
    if (name.find_first_of(u"*?") != std::u16string::npos)
    {
        SetFieldText(FILTER_FIELD, name.c_str());
        FillFiles();
        return TWB_CMD_OK;
    }
    // What ends with the separator is a directory's name: the default extension alone
    // would become the file's name.
    if (name.back() == TRV_CHARACTER_MAP::Global()->separator)
    {
        ShowErrorBecause(Message(MSG_DIRECTORY_NAME).c_str());
        return TWB_CMD_OK;
    }
    if (!BuildPath()) return TWB_CMD_OK;
    // Taken as it stands, the name would open another file or save under another name.
    const std::size_t lastComponent = fullPath.rfind(TRV_CHARACTER_MAP::Global()->separator);
    if (NamesAResourceFile(requestCode) &&
        fullPath.find(u'~', lastComponent == std::u16string::npos ? 0 : lastComponent) != std::u16string::npos)
    {
        ShowErrorBecause(Message(MSG_TILDE_IN_NAME).c_str());
        return TWB_CMD_OK;
    }

    const bool writing = IsWriteRequest(requestCode);
    if (writing && TRV_PATH_NAMES::IsUsableName(fullPath.c_str(), 0) &&
        !AskYesNo(RequestTitle(), MSG_OVERWRITE_QUESTION, NameText().c_str()))
        return TWB_CMD_OK;
    if (!TRV_PATH_NAMES::IsUsableName(fullPath.c_str(), writing ? 1 : 0))
    {
        ShowError();
        return TWB_CMD_OK;
    }
    if (requestor)
    {
        if (requestCode == TWB_CMD_FILE_DELETE &&
            !AskYesNo(Message(MSG_DELETE_TITLE), MSG_DELETE_QUESTION, NameText().c_str()))
            return TWB_CMD_OK;
        TWB_WaitPointer(true);
        const EVENT_TYPE answer = Reply(fullPath.c_str());
        TWB_WaitPointer(false);
        if (answer == -1) return TWB_CMD_OK;
    }
    EndRequest(true);
    return TWB_CMD_OK;
}

void TWB_DIRECTORY_SERVICE::EndRequest(bool afterOk)
{
    if (requestor) Reply(nullptr);
    if (afterOk && _exitState)
    {
        // The save the exit waited for is done: the program ends.
        if (inputManager) inputManager->PostEvent(UI_EVENT(_exitState, 0), POST_AT_BACK);
    }
    else
    {
        // A Cancel stops the save the exit, or a command, waited for.
        if (!afterOk) TWB_SaveStopped();
        _exitState = 0;
        if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_FRONT);
    }
    requestor = nullptr;
    requestCode = 0;
    fullPath.clear();
}

EVENT_TYPE TWB_DIRECTORY_SERVICE::Reply(const TRV_ICHAR *path)
{
    UI_EVENT reply(static_cast<EVENT_TYPE>(-requestCode), 0);
    reply.detail.payload = const_cast<TRV_ICHAR *>(path);
    return requestor->HandleEvent(reply);
}

void TWB_DIRECTORY_SERVICE::ShowError(const TRV_ICHAR *cause)
{
    // A reason told from the file itself says all; otherwise the request's message is
    // followed by the cause the requestor gave.
    if (const std::int16_t reason = ReadFailure(cause != nullptr))
    {
        Report(reason, NameText().c_str());
        return;
    }
    const std::u16string written = cause ? std::u16string() : WriteFailure();
    ShowErrorBecause(cause ? cause : written.empty() ? nullptr : written.c_str());
}

void TWB_DIRECTORY_SERVICE::ShowErrorBecause(const TRV_ICHAR *cause)
{
    const std::int16_t number =
        requestCode ? static_cast<std::int16_t>(requestCode - 6000) : MSG_NO_REQUEST_ERROR;
    Report(number, NameText().c_str(), cause);
}

std::u16string TWB_DIRECTORY_SERVICE::WriteFailure() const
{
    if (!IsWriteRequest(requestCode) || fullPath.empty()) return {};
    int handle = OsOpen(fullPath.c_str(), TRV_O_RDWR | TRV_O_BINARY, 0);
    // Nothing there: making it tells why (a missing or locked directory). Only a file
    // made here is deleted again.
    bool made = false;
    if (handle < 0 && errno == TRV_ENOENT)
    {
        handle = OsOpen(fullPath.c_str(), TRV_O_RDWR | TRV_O_CREAT | TRV_O_EXCL | TRV_O_BINARY,
                        TRV_S_IREAD | TRV_S_IWRITE);
        made = handle >= 0;
    }
    if (handle < 0) return TRV_ErrorWords(errno);
    OsClose(handle);
    if (made) OsDelete(fullPath.c_str());
    return {};
}

std::int16_t TWB_DIRECTORY_SERVICE::ReadFailure(bool causeGiven) const
{
    const bool reading = requestCode == TWB_CMD_FILE_OPEN || requestCode == TWB_CMD_FILE_DELETE ||
                         requestCode == TWB_CMD_FILE_IMPORT;
    if (!reading || fullPath.empty()) return 0;
    TRV_FILE_STATUS found;
    // A file in a directory that may not be searched is there, only not to be read.
    if (OsFindFirst(fullPath.c_str(), &found) != 0)
        return errno == TRV_EACCES ? MSG_NOT_READABLE : MSG_NOT_FOUND;
    if (found.attributes & TRV_FA_DIRECTORY) return MSG_IS_DIRECTORY;
    const int handle = OsOpen(fullPath.c_str(), TRV_O_RDONLY | TRV_O_BINARY, 0);
    if (handle < 0) return MSG_NOT_READABLE;
    OsClose(handle);
    // A file to open is a resource file or nothing; an import reads a text file's name
    // as text, any other as a resource file, unless the asker says why it failed (an
    // image it read but could not store).
    if (requestCode == TWB_CMD_FILE_DELETE ||
        (requestCode == TWB_CMD_FILE_IMPORT && (causeGiven || TWB_IsTextFileName(fullPath.c_str()))))
        return 0;
    TRV_STORAGE_VIEW view(fullPath.c_str());
    return view.error == TRV_EINVAL ? MSG_NOT_RESOURCE_FILE : 0;
}

// ---------------------------------------------------------------------------------------
// Fields and messages
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_DIRECTORY_SERVICE::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

std::u16string TWB_DIRECTORY_SERVICE::NameText()
{
    return TWB_TextOf(Field(NAME_FIELD));
}

bool TWB_DIRECTORY_SERVICE::SetFieldText(std::uint16_t numberId, const TRV_ICHAR *text)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    if (!field) return true;
    std::int16_t maxLength = -1;
    if (field->Query(QUERY_GET_MAX_LENGTH, &maxLength) && maxLength >= 0 && TextLength(text) > maxLength)
    {
        Report(MSG_NAME_TOO_LONG, text);
        return false;
    }
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
    return true;
}

std::u16string TWB_DIRECTORY_SERVICE::Message(std::int16_t number, const TRV_ICHAR *argument) const
{
    const TRV_ICHAR *text = messageTable.FindText(number);
    if (!text) return argument ? argument : u"";
    if (!argument) return text;
    // A text from the file never decides how the argument is read.
    const int capacity = TextLength(text) + TextLength(argument) + 256;
    std::u16string formatted(static_cast<std::size_t>(capacity), u'\0');
    const std::int16_t length = messageTable.Format(formatted.data(), capacity, number, u"%s", argument);
    formatted.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return formatted;
}

std::u16string TWB_DIRECTORY_SERVICE::RequestTitle() const
{
    return Message(requestCode ? static_cast<std::int16_t>(requestCode - 6100) : MSG_NO_REQUEST_TITLE);
}

bool TWB_DIRECTORY_SERVICE::AskYesNo(const std::u16string &title, std::int16_t number,
                                     const TRV_ICHAR *argument)
{
    TWB_MESSAGE_WINDOW question(title.c_str(), nullptr, MSGWIN_YES | MSGWIN_NO, MSGWIN_NO, u"%s",
                                Message(number, argument ? argument : u"").c_str());
    return question.RunModal() == MSGWIN_REPLY_YES;
}

void TWB_DIRECTORY_SERVICE::Report(std::int16_t number, const TRV_ICHAR *argument, const TRV_ICHAR *cause)
{
    ReportText(TWB_WithCause(Message(number, argument), cause));
}

void TWB_DIRECTORY_SERVICE::ReportText(const std::u16string &text)
{
    if (errorSystem)
        errorSystem->ReportFormatted(windowManager, 0, u"%s", text.c_str());
    else
        SpeakerTone();
    if (UI_WINDOW_OBJECT *name = Field(NAME_FIELD))
        if (auto *owner = dynamic_cast<UIW_WINDOW *>(name->parent)) owner->AddObject(name);
}
