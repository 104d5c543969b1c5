// Sections:
//   The class tables
//   Construction and the end
//   Texts, fields and questions
//   Query
//   HandleEvent
//   The open file
//   The dialog's answers
//   Names
//   The maker
#include "editor/services/storage_service.hpp"

#include "controls/border.hpp"
#include "controls/prompt.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/shell_seams.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <memory>
#include <new>

const TRV_ICHAR TWB_STORAGE_SERVICE::_className[] = u"TWB_STORAGE_SERVICE";
TRV_STORAGE_VIEW *TWB_STORAGE_SERVICE::serviceFileCache = nullptr;

// ---------------------------------------------------------------------------------------
// The class tables
// ---------------------------------------------------------------------------------------

// The classes of the window "TWB_STORAGE_SERVICE".
UI_ITEM TWB_STORAGE_SERVICE::storageClassTable[] = {
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_VT_LIST>(ID_VT_LIST),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM TWB_STORAGE_SERVICE::storageUserTable[] = {
    {0, TRV_VOIDF(TWB_STORAGE_SERVICE::ObjectNameCallback), u"ObjectNameCallback", 0},
    {0, TRV_VOIDF(TWB_STORAGE_SERVICE::DirectoryCompare), u"DirectoryCompare", 0},
    {ID_END, nullptr, nullptr, 0},
};

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

namespace
{

// The requestors that take names as typed: the image and internationalisation editors
// and their document windows.
bool KeepsCase(const UI_WINDOW_OBJECT *requestor)
{
    if (!requestor) return false;
    const std::int16_t id = requestor->objectId;
    return id == ID_IMAGE_EDITOR || id == ID_IMAGE_WINDOW || id == ID_DEFAULTS_EDITOR ||
           id == ID_DEFAULTS_WINDOW;
}

bool IsMultipleRequest(std::int16_t code)
{
    return code == TWB_CMD_RESOURCE_DELETE || code == TWB_CMD_RESOURCE_IMPORT ||
           code == TWB_CMD_RESOURCE_EXPORT;
}

UI_EVENT PayloadEvent(EVENT_TYPE type, void *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}

} // namespace

TWB_STORAGE_SERVICE::TWB_STORAGE_SERVICE(std::int16_t argc, TRV_ICHAR **argv, TWB_BUILD build)
    : TWB_SERVICE_WINDOW(_className, TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_store"),
                         storageClassTable, storageUserTable, build),
      messageTable(u"MSG_TABLE", [] { return TWB_SERVICE_MANAGER::OpenServiceFile(serviceFileCache, "p_store"); })
{
    objectId = ID_STORAGE_SERVICE;
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->Center(this);
    currentPath = u"~";

    // The path and the browser show once the lists are there (Complete).
    if (argc > 1 && argv && argv[1] && OpenNamedFile(argv[1]) == 0) BrowseCurrentDirectory();
    if (!openFile) Query(TWB_QUERY_SET_FILE, nullptr);
    BuildNowOrLater(build);
}

void TWB_STORAGE_SERVICE::Complete()
{
    directoryList = dynamic_cast<UIW_WINDOW *>(Field(DIRECTORY_LIST));
    objectList = dynamic_cast<UIW_WINDOW *>(Field(OBJECT_LIST));
    ShowPath();
    FillBrowser();
}

TWB_STORAGE_SERVICE::~TWB_STORAGE_SERVICE()
{
    // The lists' items hold the shared images: they go before the images do.
    if (directoryList) directoryList->DeleteAll();
    if (objectList) objectList->DeleteAll();
    delete openFile;
    openFile = nullptr;
    TWB_SERVICE_MANAGER::CloseServiceFile(serviceFileCache);
    for (TWB_STORAGE_ICON &icon : storageIconTable)
        TWB_ReleaseItemIcon(icon);
}

const TRV_ICHAR *TWB_STORAGE_SERVICE::TypeName() const
{
    return _className;
}

// ---------------------------------------------------------------------------------------
// Texts, fields and questions
// ---------------------------------------------------------------------------------------

const TRV_ICHAR *TWB_STORAGE_SERVICE::Message(std::int16_t number) const
{
    const TRV_ICHAR *text = messageTable.FindText(number);
    return text ? text : u"";
}

std::u16string TWB_STORAGE_SERVICE::MessageWith(std::int16_t number, const TRV_ICHAR *name) const
{
    // The table's text decides the look, never how the name is read.
    TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
    messageTable.Format(text, UI_ERROR_REPORTER::FORMATTED_SIZE, number, u"%s", name ? name : u"");
    std::u16string message = text;
    // No name: the blanks on both sides of where it would stand become one.
    if (!name || !*name)
        if (const std::size_t gap = message.find(u"  "); gap != std::u16string::npos) message.erase(gap, 1);
    return message;
}

std::int16_t TWB_STORAGE_SERVICE::TitleNumber() const
{
    return requestCode == 0 ? MSG_NO_REQUEST_TITLE : static_cast<std::int16_t>(requestCode - 6300);
}

UI_WINDOW_OBJECT *TWB_STORAGE_SERVICE::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

std::u16string TWB_STORAGE_SERVICE::NameFieldText()
{
    return TWB_TextOf(Field(NAME_FIELD));
}

bool TWB_STORAGE_SERVICE::SetNameField(const TRV_ICHAR *text, bool quiet)
{
    UI_WINDOW_OBJECT *field = Field(NAME_FIELD);
    if (!field) return false;
    if (!text) text = u"";
    std::int16_t maxLength = -1;
    field->Query(QUERY_GET_MAX_LENGTH, &maxLength);
    // A name cut to the field would name another resource.
    if (maxLength >= 0 && TextLength(text) > maxLength)
    {
        if (!quiet) ReportRequestError(text);
        return false;
    }
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
    return true;
}

void TWB_STORAGE_SERVICE::ShowPath()
{
    UI_WINDOW_OBJECT *field = Field(PATH_FIELD);
    if (!field) return;
    // The field grows to the path: a path cut short shows another directory.
    std::int16_t maxLength = -1;
    field->Query(QUERY_GET_MAX_LENGTH, &maxLength);
    const auto length = static_cast<std::int16_t>(std::min<std::size_t>(currentPath.size(), 0x7FFF));
    if (maxLength >= 0 && maxLength < length)
        field->Query(QUERY_SET_MAX_LENGTH, const_cast<std::int16_t *>(&length));
    field->Query(QUERY_SET_TEXT, currentPath.data());
}

void TWB_STORAGE_SERVICE::BrowseCurrentDirectory()
{
    currentPath = u"~";
    if (openFile && openFile->error == 0)
    {
        // The buffer grows until the whole path fits: a cut path names another directory.
        for (int size = 128; size <= 65536; size *= 2)
        {
            std::u16string buffer(static_cast<std::size_t>(size), u'\0');
            if (openFile->CurrentDirectory(buffer.data(), size) == 0)
            {
                currentPath = buffer.c_str();
                break;
            }
            if (openFile->error != TRV_ERANGE) break;
            openFile->error = 0;
        }
    }
    ShowPath();
    FillBrowser();
}

void TWB_STORAGE_SERVICE::Report(const std::u16string &text) const
{
    if (errorSystem)
        errorSystem->ReportFormatted(windowManager, 0, u"%s", text.c_str());
    else
        SpeakerTone();
}

void TWB_STORAGE_SERVICE::ReportRequestError(const TRV_ICHAR *name, const TRV_ICHAR *cause) const
{
    const std::int16_t number =
        requestCode == 0 ? MSG_NO_REQUEST_ERROR : static_cast<std::int16_t>(requestCode - 6200);
    Report(TWB_WithCause(MessageWith(number, name), cause));
}

void TWB_STORAGE_SERVICE::ReportRefusal(const TRV_ICHAR *cause)
{
    const std::u16string name = NameFieldText();
    const std::int16_t refused = static_cast<std::int16_t>(MSG_REFUSED_BASE + requestCode - 6300);
    if (requestCode != 0 && !name.empty() && messageTable.FindText(refused) && Exists(name))
        Report(TWB_WithCause(MessageWith(refused, name.c_str()), cause));
    else
        ReportRequestError(name.c_str(), cause);
}

EVENT_TYPE TWB_STORAGE_SERVICE::Ask(const TRV_ICHAR *title, const std::u16string &text, bool withCancel) const
{
    // The question's icon comes from the service's own file.
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;
    const std::uint16_t buttons =
        static_cast<std::uint16_t>(MSGWIN_YES | MSGWIN_NO | (withCancel ? MSGWIN_CANCEL : 0));
    auto *question =
        new (std::nothrow) TWB_MESSAGE_WINDOW(title, u"QUESTION", buttons, MSGWIN_YES, u"%s", text.c_str());
    defaultStorage = storage;
    if (!question) return withCancel ? MSGWIN_REPLY_CANCEL : MSGWIN_REPLY_NO;
    EVENT_TYPE answer = twbShellSeams.runModal ? twbShellSeams.runModal(question) : question->RunModal();
    delete question;
    // A question closed without an answer changes nothing.
    if (answer != MSGWIN_REPLY_YES && answer != MSGWIN_REPLY_NO && answer != MSGWIN_REPLY_CANCEL)
        answer = withCancel ? MSGWIN_REPLY_CANCEL : MSGWIN_REPLY_NO;
    return answer;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

namespace
{

std::int16_t &Word(void *data)
{
    return *static_cast<std::int16_t *>(data);
}

} // namespace

void *TWB_STORAGE_SERVICE::Query(std::int16_t request, void *data, std::int16_t classId)
{
    // The open file and its options are no part of the window.
    if (request < TWB_QUERY_GET_FILE || request > TWB_QUERY_SET_EXTENSION) BuildForFieldText(request);
    switch (request)
    {
    case QUERY_GET_TEXT:
    case QUERY_SET_TEXT:
        if (UI_WINDOW_OBJECT *field = Field(NAME_FIELD))
        {
            if (request == QUERY_GET_TEXT) return field->Query(QUERY_GET_TEXT, data);
            SetNameField(static_cast<const TRV_ICHAR *>(data));
        }
        return data;
    case TWB_QUERY_SET_REQUESTOR:
        requestor = static_cast<UI_WINDOW_OBJECT *>(data);
        if (openFile) BrowseCurrentDirectory();
        return data;
    case TWB_QUERY_SET_REQUEST:
        SetRequest(data ? Word(data) : 0);
        return data;
    case TWB_QUERY_SHOW:
        if (windowManager) windowManager->AddObject(this);
        return this;
    case TWB_QUERY_GET_FILE:
        if (data && openFile) *static_cast<TRV_STORAGE **>(data) = openFile;
        return openFile;
    case TWB_QUERY_SET_FILE:
        SetOpenFile(static_cast<TRV_STORAGE *>(data));
        return openFile;
    case TWB_QUERY_GET_REVISIONS:
        if (data) Word(data) = revisions;
        return data;
    case TWB_QUERY_SET_REVISIONS:
        if (data) revisions = Word(data);
        return data;
    case TWB_QUERY_GET_WRITE_HPP:
        if (data) Word(data) = writeHpp;
        return data;
    case TWB_QUERY_SET_WRITE_HPP:
        if (data) writeHpp = Word(data);
        return data;
    case TWB_QUERY_GET_WRITE_CPP:
        if (data) Word(data) = writeCpp;
        return data;
    case TWB_QUERY_SET_WRITE_CPP:
        if (data) writeCpp = Word(data);
        return data;
    case TWB_QUERY_WRITE_HPP:
    case TWB_QUERY_WRITE_CPP:
    {
        // The answer says whether the file was written: the save keeps its changes
        // marked when it was not.
        const int written = request == TWB_QUERY_WRITE_CPP ? WriteSource() : WriteHeader();
        if (data) Word(data) = static_cast<std::int16_t>(written);
        return written ? this : nullptr;
    }
    case TWB_QUERY_SET_BROWSE_LOCK:
        if (data) browseLock = Word(data);
        return data;
    case TWB_QUERY_GET_EXTENSION:
        if (data) *static_cast<const TRV_ICHAR **>(data) = defaultExtension.c_str();
        return defaultExtension.data();
    case TWB_QUERY_SET_EXTENSION:
    {
        // The extension comes from the configuration file: one that would make a file
        // name a pattern, a path or nothing is refused and the old one stays.
        const auto *extension = static_cast<const TRV_ICHAR *>(data);
        if (!extension)
            defaultExtension.clear();
        else if (IsExtension(extension))
            defaultExtension = extension;
        else
            return nullptr;
        return defaultExtension.data();
    }
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void TWB_STORAGE_SERVICE::SetRequest(std::int16_t code)
{
    requestCode = code;
    // The window's own text is its title: the name field answers the service's text
    // requests.
    UIW_WINDOW::Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(Message(TitleNumber())));
    if (objectList)
    {
        if (IsMultipleRequest(code))
            objectList->windowFlags |= WINF_MULTI_SELECT;
        else
            objectList->windowFlags &= static_cast<std::uint16_t>(~WINF_MULTI_SELECT);
    }
    if (UI_WINDOW_OBJECT *field = Field(NAME_FIELD))
    {
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""));
        if (auto *owner = dynamic_cast<UIW_WINDOW *>(field->parent)) owner->AddObject(field);
    }
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_STORAGE_SERVICE::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    switch (event.eventType)
    {
    case TWB_CMD_OK:
        return Ok();
    case TWB_CMD_CANCEL:
        CloseDialog();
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
    case TWB_CMD_RESOURCE_CLOSE:
    case TWB_CMD_RESOURCE_CLOSE_ALL:
        return CloseQuestion(event);
    case TWB_CMD_BROWSE_PATH:
    case TWB_CMD_BROWSE_DIRECTORY:
        Navigate(event.eventType, static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload));
        return event.eventType;
    case TWB_CMD_BROWSE_OBJECT:
        SetNameField(static_cast<const TRV_ICHAR *>(event.detail.payload));
        return event.eventType;
    case -TWB_CMD_RESOURCE_IMPORT:
    case -TWB_CMD_RESOURCE_EXPORT:
        return OverwriteQuestion(event);
    case -TWB_CMD_FILE_OPEN:
        return OpenNamedFile(static_cast<const TRV_ICHAR *>(event.detail.payload));
    case TWB_EVENT_SHOW_ERROR:
        ReportRefusal(static_cast<const TRV_ICHAR *>(event.detail.payload));
        return event.eventType;
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

EVENT_TYPE TWB_STORAGE_SERVICE::CloseQuestion(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    const std::u16string text = MessageWith(static_cast<std::int16_t>(event.eventType - 6100), name);
    SpeakerTone();
    return Ask(requestCode == 0 ? nullptr : Message(TitleNumber()), text, true);
}

EVENT_TYPE TWB_STORAGE_SERVICE::OverwriteQuestion(const UI_EVENT &event)
{
    const auto *name = static_cast<const TRV_ICHAR *>(event.detail.payload);
    const std::u16string text = MessageWith(MSG_OVERWRITE, name);
    SpeakerTone();
    const EVENT_TYPE answer = Ask(Message(static_cast<std::int16_t>(-event.eventType - 6300)), text, false);
    return answer == MSGWIN_REPLY_YES ? event.eventType : 0;
}

// ---------------------------------------------------------------------------------------
// The open file
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_STORAGE_SERVICE::OpenNamedFile(const TRV_ICHAR *name)
{
    std::u16string path = name ? name : u"";
    if (TRV_PATH_NAMES::ExtensionPosition(path) == std::u16string::npos) path += defaultExtension;
    auto *file = new (std::nothrow) TRV_STORAGE(path.c_str(), TRV_OPEN_READ_WRITE);
    if (!file || file->error != 0)
    {
        const std::u16string cause = TRV_ErrorWords(file ? file->error : int(TRV_ENOMEM), file);
        delete file;
        Report(TWB_WithCause(MessageWith(MSG_CANNOT_OPEN, path.c_str()), cause.c_str()));
        return -1;
    }
    delete openFile;
    openFile = file;
    return 0;
}

void TWB_STORAGE_SERVICE::SetOpenFile(TRV_STORAGE *file)
{
    openFile = file;
    if (!openFile)
    {
        const TRV_ICHAR *untitled = _serviceManager ? _serviceManager->UntitledFileName() : u"";
        auto *made = new (std::nothrow) TRV_STORAGE(untitled, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        if (made && made->error != 0)
        {
            delete made;
            made = nullptr;
        }
        openFile = made;
    }
    if (openFile) SeedOpenFile();
    BrowseCurrentDirectory();
}

namespace
{

bool HasDirectory(TRV_STORAGE_VIEW *file, const TRV_ICHAR *path)
{
    std::unique_ptr<TRV_DIRECTORY_LISTING> listing(file->OpenDirectory(path));
    return listing != nullptr;
}

} // namespace

void TWB_STORAGE_SERVICE::SeedOpenFile()
{
    static const TRV_ICHAR *const STANDARD_ICONS[] = {u"APPLICATION", u"ASTERISK", u"EXCLAMATION", u"HAND",
                                                      u"QUESTION"};
    openFile->ChangeDirectory(u"~");
    if (!HasDirectory(openFile, u"~UI_ICON") && openFile->MakeDirectory(u"~UI_ICON") == 0 && serviceFileCache)
        for (const TRV_ICHAR *icon : STANDARD_ICONS)
            TRV_CopyObject(serviceFileCache, openFile, std::u16string(u"~UI_ICON~") + icon);
    openFile->ChangeDirectory(u"~");
    if (!HasDirectory(openFile, u"~UI_BITMAP")) openFile->MakeDirectory(u"~UI_BITMAP");
    openFile->ChangeDirectory(u"~");
}

// ---------------------------------------------------------------------------------------
// The dialog's answers
// ---------------------------------------------------------------------------------------

bool TWB_STORAGE_SERVICE::Exists(const std::u16string &name) const
{
    if (!openFile) return false;
    // Only the whole name counts: a name is never a pattern here.
    for (const TRV_ICHAR *entry = openFile->FindFirstName(u"*"); entry; entry = openFile->FindNextName())
        if (name == entry && !IsDotName(entry)) return true;
    return false;
}

EVENT_TYPE TWB_STORAGE_SERVICE::Reply(const TRV_ICHAR *name)
{
    if (!requestor) return 0;
    return requestor->HandleEvent(PayloadEvent(-requestCode, const_cast<TRV_ICHAR *>(name)));
}

void TWB_STORAGE_SERVICE::CloseDialog()
{
    if (requestor) Reply(nullptr);
    if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_FRONT);
    Done();
}

void TWB_STORAGE_SERVICE::Done()
{
    requestor = nullptr;
    requestCode = 0;
    // The name belonged to the request: an error reported later, with no dialog open,
    // is about no resource of that name.
    SetNameField(nullptr, true);
}

EVENT_TYPE TWB_STORAGE_SERVICE::Ok()
{
    // Enter on a highlighted object answers with it: the list leaves Enter to the default
    // button, so the name is taken here, as Space or a click would have taken it.
    if (objectList && current == objectList && objectList->current)
    {
        auto *row = static_cast<UI_WINDOW_OBJECT *>(objectList->current);
        const auto *text = static_cast<const TRV_ICHAR *>(row->Query(QUERY_GET_TEXT, nullptr));
        if (text && !(row->flags & OBJF_NON_SELECTABLE) && !SetNameField(text)) return TWB_CMD_OK;
    }
    std::u16string name = NameFieldText();
    if (name.empty())
    {
        Report(Message(MSG_NO_NAME));
        return TWB_CMD_OK;
    }
    if (!KeepsCase(requestor))
    {
        UpperCaseText(name.data());
        SetNameField(name.c_str());
    }
    if (!IsResourceName(name))
    {
        ReportRequestError(name.c_str());
        return TWB_CMD_OK;
    }
    const bool exists = Exists(name);
    if (requestor && IsMultipleRequest(requestCode)) return AnswerSelected(name, exists);
    return AnswerOne(name, exists);
}

EVENT_TYPE TWB_STORAGE_SERVICE::AnswerSelected(std::u16string &typed, bool exists)
{
    TWB_WAIT_POINTER wait;
    const bool deleting = requestCode == TWB_CMD_RESOURCE_DELETE;
    bool anySelected = false;
    // The replies may change the list (a deleted object's item goes): the names are taken
    // first.
    std::vector<std::u16string> selected;
    for (UI_LIST_NODE *node = objectList ? objectList->first : nullptr; node; node = node->next)
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(node);
        const auto *text = static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr));
        if ((item->status & OBJS_SELECTED) && text) selected.emplace_back(text);
    }
    for (std::u16string &name : selected)
    {
        anySelected = true;
        SetNameField(name.c_str(), true);
        if (deleting && Ask(Message(MSG_DELETE_TITLE), MessageWith(MSG_DELETE_SELECTED, name.c_str()),
                            false) != MSGWIN_REPLY_YES)
            continue;
        Reply(name.data());
    }
    EVENT_TYPE typedAnswer = 0;
    if (!anySelected)
    {
        if (!exists)
        {
            ReportRequestError(typed.c_str());
            return TWB_CMD_OK;
        }
        if (!deleting || Ask(Message(MSG_DELETE_TITLE), MessageWith(MSG_DELETE_TYPED, typed.c_str()),
                             false) == MSGWIN_REPLY_YES)
            typedAnswer = Reply(typed.data());
    }
    Reply(nullptr);
    if (typedAnswer != -1)
    {
        if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_FRONT);
        Done();
    }
    return TWB_CMD_OK;
}

EVENT_TYPE TWB_STORAGE_SERVICE::AnswerOne(std::u16string &name, bool exists)
{
    const bool creates = requestCode == TWB_CMD_RESOURCE_NEW || requestCode == TWB_CMD_RESOURCE_STORE_AS;
    // The editor stores the resource under its string id, which keeps the name's first
    // STORED_NAME_LENGTH characters: a longer name would be written as another one, over
    // the entry of that name without the question.
    if (creates && name.size() > STORED_NAME_LENGTH)
    {
        ReportRequestError(name.c_str(), Message(MSG_NAME_TOO_LONG));
        return TWB_CMD_OK;
    }
    if (exists && (creates || requestCode == TWB_CMD_RESOURCE_EXPORT) &&
        Ask(Message(TitleNumber()), MessageWith(MSG_OVERWRITE, name.c_str()), false) != MSGWIN_REPLY_YES)
        return TWB_CMD_OK;
    if (!exists && !creates)
    {
        ReportRequestError(name.c_str());
        return TWB_CMD_OK;
    }
    if (requestor)
    {
        TWB_WAIT_POINTER wait;
        if (Reply(name.data()) == -1) return TWB_CMD_OK;
    }
    CloseDialog();
    return TWB_CMD_OK;
}

// ---------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------

bool TWB_STORAGE_SERVICE::IsResourceName(std::u16string_view name)
{
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && !IsDotName(name) &&
           name.find_first_of(u"~*?") == std::u16string_view::npos;
}

bool TWB_STORAGE_SERVICE::IsExtension(std::u16string_view extension)
{
    // A name given without one gets it as it stands: "demo" and "res" would be "demores".
    return extension.starts_with(u'.') && IsResourceName(extension) &&
           extension.find(u'/') == std::u16string_view::npos;
}

// ---------------------------------------------------------------------------------------
// The maker
// ---------------------------------------------------------------------------------------

UIW_WINDOW *TWB_CreateStorageService(std::int16_t argc, TRV_ICHAR **argv)
{
    return new TWB_STORAGE_SERVICE(argc, argv, TWB_BUILD::ON_FIRST_NEED);
}
