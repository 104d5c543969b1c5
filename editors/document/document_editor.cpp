// Sections:
//   Construction and the end
//   Query and HandleEvent
//   Helpers
//   The file commands
//   The resource commands
//   Menus and title
#include "editors/document/document_editor.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <new>
#include <utility>

namespace
{

const TRV_ICHAR *NameOf(const UI_EVENT &event)
{
    return static_cast<const TRV_ICHAR *>(event.detail.payload);
}

UI_EVENT NamedEvent(EVENT_TYPE type, const TRV_ICHAR *name)
{
    UI_EVENT event(type, 0);
    event.detail.payload = const_cast<TRV_ICHAR *>(name);
    return event;
}

void Post(EVENT_TYPE type, const UI_EVENT *copy = nullptr)
{
    if (!UI_WINDOW_OBJECT::inputManager) return;
    UI_WINDOW_OBJECT::inputManager->PostEvent(copy ? *copy : UI_EVENT(type, 0), POST_AT_BACK);
}

// Whether event is one of the editor's own steps, posted for itself (PostOwnStep).
bool IsOwnStep(const UI_WINDOW_OBJECT *editor, const UI_EVENT &event)
{
    return event.detail.payload == editor;
}

const TRV_ICHAR *StringIdOf(UIW_WINDOW *window)
{
    return window->stringId;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TWB_DOCUMENT_EDITOR::TWB_DOCUMENT_EDITOR(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
                                         UI_ITEM *userTable, std::int16_t searchId, std::int16_t documents,
                                         const TRV_ICHAR *directoryName, std::uint16_t advanced,
                                         std::uint16_t statusBits, TWB_BUILD build)
    : TWB_SERVICE_WINDOW(name, file, objectTable, userTable, build), serviceFile(file),
      documentObjectTable(objectTable), documentUserTable(userTable), documentId(documents),
      resourceDirectory(directoryName ? directoryName : u"")
{
    objectId = searchId;
    status |= statusBits;
    advancedFlags |= advanced;
    directory = TWB_FindService(ID_DIRECTORY_SERVICE);
    storage = TWB_FindService(ID_STORAGE_SERVICE);
    if (const auto *text = static_cast<const TRV_ICHAR *>(UIW_WINDOW::Query(QUERY_GET_TEXT, nullptr)))
        title = text;
    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        desktop->Center(this);
        const std::int16_t height = static_cast<std::int16_t>(relativeRegion.bottom - relativeRegion.top);
        relativeRegion.top = 0;
        relativeRegion.bottom = height;
    }
}

void TWB_DOCUMENT_EDITOR::Complete()
{
    if (serviceFile) messages.ReadMessageTable(u"MSG_TABLE", serviceFile);
    if (advancedFlags & SECONDARY_FLAG)
    {
        const TRV_ICHAR *menuName = _serviceManager ? _serviceManager->FileMenuName() : u"FILE";
        if (auto *fileMenu = static_cast<UI_WINDOW_OBJECT *>(
                UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(menuName))))
            fileMenu->flags |= OBJF_NON_SELECTABLE;
    }
    UpdateMenus(nullptr, false);
}

TWB_DOCUMENT_EDITOR::~TWB_DOCUMENT_EDITOR()
{
    delete pendingDocument;
    pendingDocument = nullptr;
}

// ---------------------------------------------------------------------------------------
// Query and HandleEvent
// ---------------------------------------------------------------------------------------

void *TWB_DOCUMENT_EDITOR::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (request == TWB_QUERY_STORE_DOCUMENTS) return StoreDocuments(static_cast<std::int16_t *>(data));
    BuildFor(request);
    switch (request)
    {
    case TWB_QUERY_SELECT_OBJECT:
    case TWB_QUERY_CLEAR_OBJECT:
        UpdateMenus(static_cast<UIW_WINDOW *>(data), request == TWB_QUERY_CLEAR_OBJECT);
        return data;
    case TWB_QUERY_NAMING_FIRST:
        return FirstUnnamed(Documents()) ? this : nullptr;
    case TWB_QUERY_SAVE_WAITING:
        // Only a registered service's save goes on once a name is given.
        waitingSaver = TWB_RegisteredService(data);
        return waitingSaver;
    case TWB_QUERY_UNWRITTEN_EDITS:
        if (TellsTypedEdits())
            for (UIW_WINDOW *document : Documents())
                if (EditedFields(document, false)) return this;
        return nullptr;
    default:
        break;
    }
    bool handled = false;
    void *answer = TWB_ServiceQuery(this, title.c_str(), true, request, data, handled);
    return handled ? answer : UIW_WINDOW::Query(request, data, classId);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::HandleEvent(const UI_EVENT &event)
{
    BuildFor(event);
    bool handled = false;
    EVENT_TYPE answer = TWB_DispatchCommand(this, CommandTable(), event, handled);
    if (handled) return answer;
    answer = TWB_HandleServiceEvent(
        this, serviceFile, event, [](UIW_WINDOW *service) { static_cast<TWB_DOCUMENT_EDITOR *>(service)->UpdateTitle(); },
        handled);
    return handled ? answer : UIW_WINDOW::HandleEvent(event);
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

TRV_STORAGE *TWB_DOCUMENT_EDITOR::File() const
{
    TRV_STORAGE *file = nullptr;
    if (storage) storage->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

TRV_STORAGE *TWB_DOCUMENT_EDITOR::FileOrReport() const
{
    TRV_STORAGE *file = File();
    if (!file) ReportToDirectory(0);
    return file;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::RequestFromStorage(const UI_EVENT &event)
{
    std::int16_t lock = 1;
    if (storage) storage->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    TWB_RequestFromDialog(storage, this, static_cast<std::int16_t>(event.eventType));
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::ShowNewDocument(UIW_WINDOW *document, const UI_EVENT &event)
{
    if (!document) return -1;
    // The default name tells the second: two windows made within one would be written
    // under the one name, the second over the first.
    const std::u16string name = StringIdOf(document);
    for (int n = 2; DocumentNamed(StringIdOf(document), DocumentKind(document), document); ++n)
        TWB_NameDocument(document, TWB_NumberedName(name, n).c_str());
    if (windowManager) windowManager->AddObject(document);
    _fileModified = 1;
    return event.eventType;
}

std::vector<UIW_WINDOW *> TWB_DOCUMENT_EDITOR::Documents() const
{
    std::vector<UIW_WINDOW *> found;
    UI_DESKTOP *desktop = TWB_Desktop();
    for (UI_LIST_NODE *node = desktop ? desktop->first : nullptr; node; node = node->next)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (window && window->objectId == documentId) found.push_back(window);
    }
    return found;
}

UIW_WINDOW *TWB_DOCUMENT_EDITOR::FrontDocument() const
{
    const std::vector<UIW_WINDOW *> documents = Documents();
    return documents.empty() ? nullptr : documents.front();
}

UIW_WINDOW *TWB_DOCUMENT_EDITOR::DocumentNamed(const TRV_ICHAR *name, std::uint16_t kind,
                                               const UIW_WINDOW *besides) const
{
    if (!name) return nullptr;
    for (UIW_WINDOW *document : Documents())
        if (document != besides && DocumentKind(document) == kind && ::CompareText(StringIdOf(document), name) == 0)
            return document;
    return nullptr;
}

std::u16string TWB_DOCUMENT_EDITOR::FileNamePart(const TRV_STORAGE *file)
{
    if (!file) return u"";
    return TRV_STORAGE_VIEW::SplitName(TRV_STORAGE_VIEW::JoinPath(file->Directory(), file->FileName())).fileName;
}

bool TWB_DOCUMENT_EDITOR::EnterResourceDirectory(TRV_STORAGE *file, int *failure) const
{
    const std::u16string path = u"~" + resourceDirectory.substr(resourceDirectory.starts_with(u"~") ? 1 : 0);
    return TWB_EnterDirectory(file, path.c_str(), true, failure);
}

void TWB_DOCUMENT_EDITOR::ReportToDirectory(std::int16_t request, const std::u16string &cause) const
{
    // The dialog shows the error of its pending request: a command that did not come
    // through it names its own and the open file, so that the message fits.
    TWB_ReportFileError(directory, request, FileNamePart(File()), cause);
}

void TWB_DOCUMENT_EDITOR::ReportToStorage(const std::u16string &cause) const
{
    TWB_ReportTo(storage, cause);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::DeltaFileRefused(const TRV_ICHAR *path) const
{
    TRV_ICHAR text[TWB_MESSAGE_WINDOW::MESSAGE_SIZE];
    messages.Format(text, TWB_MESSAGE_WINDOW::MESSAGE_SIZE, MSG_DELTA_FILE, u"%s",
                    TRV_STORAGE_VIEW::SplitName(path).fileName.c_str());
    return TWB_RefuseFile(directory, text);
}

const TRV_ICHAR *TWB_DOCUMENT_EDITOR::Message(std::int16_t number) const
{
    const TRV_ICHAR *text = messages.FindText(number);
    return text ? text : u"";
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::AskToSave() const
{
    const std::u16string name = FileNamePart(File());
    TRV_ICHAR text[TWB_MESSAGE_WINDOW::MESSAGE_SIZE];
    // The table's text decides the look, never how the name is read.
    messages.Format(text, TWB_MESSAGE_WINDOW::MESSAGE_SIZE, MSG_SAVE_QUESTION, u"%s", name.c_str());
    SpeakerTone();
    TRV_STORAGE_VIEW *previous = defaultStorage;
    defaultStorage = serviceFile;
    auto *question = new (std::nothrow) TWB_MESSAGE_WINDOW(Message(MSG_SAVE_TITLE), u"QUESTION",
                                                           MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES,
                                                           u"%s", text);
    defaultStorage = previous;
    if (!question) return MSGWIN_REPLY_CANCEL;
    EVENT_TYPE answer = twbShellSeams.runModal ? twbShellSeams.runModal(question) : question->RunModal();
    delete question;
    if (answer != MSGWIN_REPLY_YES && answer != MSGWIN_REPLY_NO) answer = MSGWIN_REPLY_CANCEL;
    return answer;
}

bool TWB_DOCUMENT_EDITOR::MayReplaceFile(EVENT_TYPE command)
{
    if (!_fileModified || !File()) return true;
    const EVENT_TYPE answer = AskToSave();
    if (answer == MSGWIN_REPLY_NO) return true;
    if (answer != MSGWIN_REPLY_YES) return false;
    const EVENT_TYPE saved = SaveFile(UI_EVENT(TWB_CMD_FILE_SAVE, 0));
    if (!_fileModified) return true;
    // A dialog is asking for a name: the command goes on once the save is done.
    if (saved >= 0) TWB_AwaitSave(this, command);
    return false;
}

int TWB_DOCUMENT_EDITOR::WriteDocument(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file)
{
    document->WriteObject(name, file, nullptr, documentObjectTable, documentUserTable);
    return file->error == 0 ? 0 : -1;
}

int TWB_DOCUMENT_EDITOR::DeleteDocument(const TRV_ICHAR *name, TRV_STORAGE *file)
{
    if (file->DeleteEntry(name) != 0)
    {
        file->error = 0;
        return -1;
    }
    DeleteCompanions(name, file);
    file->error = 0;
    EnterResourceDirectory(file);
    return 0;
}

bool TWB_DOCUMENT_EDITOR::EditedFields(UIW_WINDOW *document, bool clear) const
{
    return TWB_EditedFields(document, clear);
}

int TWB_DOCUMENT_EDITOR::WriteAndNote(UIW_WINDOW *document, const TRV_ICHAR *name, TRV_STORAGE *file)
{
    const int result = WriteDocument(document, name, file);
    if (result == 0) EditedFields(document, true);
    return result;
}

int TWB_DOCUMENT_EDITOR::WriteDocuments(TRV_STORAGE *file, const std::vector<UIW_WINDOW *> &documents)
{
    int failed = 0;
    for (UIW_WINDOW *document : documents)
        if (WriteAndNote(document, nullptr, file) != 0)
        {
            // The save fails; the file stays usable for the next try.
            if (!failed) failed = file->error ? file->error : int(TRV_EIO);
            file->error = 0;
        }
    return failed;
}

void *TWB_DOCUMENT_EDITOR::StoreDocuments(std::int16_t *cause)
{
    if (cause) *cause = 0;
    std::vector<UIW_WINDOW *> documents = Documents();
    TRV_STORAGE *file = File();
    // An editor never opened has no documents, and is not built for none.
    if (documents.empty() || !file) return this;
    BuildFor(TWB_QUERY_STORE_DOCUMENTS);
    // A document that needs a name first waits for its own Store.
    std::erase_if(documents, [this](UIW_WINDOW *document) { return !NameRefusal(StringIdOf(document)).empty(); });
    const int failed = WriteDocuments(file, documents);
    if (cause) *cause = static_cast<std::int16_t>(failed);
    return failed ? nullptr : this;
}

void TWB_DOCUMENT_EDITOR::Saved()
{
    // The window editor's deletions are on disk now, and so go their variants.
    TWB_DeleteDroppedVariants();
    _fileModified = 0;
    if (_exitState) Post(_exitState);
    TWB_SaveWritten();
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::SaveFailed(std::int16_t request, TRV_STORAGE *file, int error)
{
    // The changes are still only here: they stay marked, and a confirmed exit, or a
    // command that waited for the save, stops rather than go on without them.
    _exitState = 0;
    TWB_SaveStopped();
    if (error != TWB_CAUSE_TOLD) ReportToDirectory(request, error ? TRV_ErrorWords(error, file) : std::u16string());
    // Told: the file stays usable for the next save, whichever editor's documents it writes.
    if (file) file->error = 0;
    return -1;
}

void TWB_DOCUMENT_EDITOR::ReplaceFile(TRV_STORAGE *file)
{
    delete File();
    // The window editor's deletions went with the file.
    TWB_ForgetDroppedVariants();
    if (storage) storage->Query(TWB_QUERY_SET_FILE, file);
    FileReplaced();
    UpdateTitle();
}

void TWB_DOCUMENT_EDITOR::RemoveDocument(UIW_WINDOW *document)
{
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->RemoveObject(document);
    delete document;
}

void TWB_DOCUMENT_EDITOR::PostOwnStep(EVENT_TYPE type)
{
    TWB_PostStep(this, type);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::RequestName(UIW_WINDOW *)
{
    return ResourceRequest(UI_EVENT(TWB_CMD_RESOURCE_STORE_AS, 0));
}

UIW_WINDOW *TWB_DOCUMENT_EDITOR::FirstUnnamed(const std::vector<UIW_WINDOW *> &documents) const
{
    for (UIW_WINDOW *document : documents)
        if (!NameRefusal(StringIdOf(document)).empty()) return document;
    return nullptr;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::NameFirst(UIW_WINDOW *document, AFTER_NAMING after)
{
    namingDocument = document;
    afterNaming = after;
    nameGiven = false;
    const EVENT_TYPE asked = RequestName(document);
    if (asked < 0) namingDocument = nullptr;
    return asked;
}

bool TWB_DOCUMENT_EDITOR::NamingAnswer(const TRV_ICHAR *name, TRV_STORAGE *file, EVENT_TYPE &answer)
{
    if (!namingDocument) return false;
    answer = -TWB_CMD_RESOURCE_STORE_AS;
    if (!name)
    {
        // The dialog is going: what waited for the name goes on once it has gone.
        const AFTER_NAMING after = afterNaming;
        const bool given = nameGiven;
        namingDocument = nullptr;
        afterNaming = AFTER_NAMING::STORE;
        nameGiven = false;
        if (!given)
        {
            // Nothing was stored: a save that waited for it did not happen.
            if (after == AFTER_NAMING::SAVE || after == AFTER_NAMING::SAVE_AS)
            {
                _exitState = 0;
                TWB_SaveStopped();
            }
            handedBy = nullptr;
            return true;
        }
        const EVENT_TYPE step = after == AFTER_NAMING::CLOSE_ALL ? TWB_CMD_RESOURCE_CLOSE_ALL
                                : after == AFTER_NAMING::SAVE    ? TWB_CMD_FILE_SAVE
                                : after == AFTER_NAMING::SAVE_AS ? -TWB_CMD_FILE_SAVE_AS
                                                                 : 0;
        if (step) PostOwnStep(step);
        return true;
    }
    const std::vector<UIW_WINDOW *> documents = Documents();
    if (std::find(documents.begin(), documents.end(), namingDocument) == documents.end())
    {
        // The document went meanwhile: the name is a plain Store As's.
        namingDocument = nullptr;
        afterNaming = AFTER_NAMING::STORE;
        return false;
    }
    // The dialog that gave the name holds the request its message is about.
    if (!StoreDocument(namingDocument, name, file, 0))
    {
        answer = -1;
        return true;
    }
    nameGiven = true;
    if (afterNaming == AFTER_NAMING::CLOSE)
    {
        RemoveDocument(namingDocument);
        UpdateMenus(nullptr, true);
        afterNaming = AFTER_NAMING::STORE;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The file commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_DOCUMENT_EDITOR::FileRequest(const UI_EVENT &event)
{
    if (!directory) return -2;
    if ((event.eventType == TWB_CMD_FILE_NEW || event.eventType == TWB_CMD_FILE_OPEN) &&
        !MayReplaceFile(event.eventType))
        return -1;
    const TRV_ICHAR *pattern = _serviceManager ? _serviceManager->ResourceFilePattern() : u"*.dat";
    directory->Query(TWB_QUERY_SET_FILTER, const_cast<TRV_ICHAR *>(pattern));
    TWB_RequestFromDialog(directory, this, static_cast<std::int16_t>(event.eventType));
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::NewFile(const UI_EVENT &event)
{
    const TRV_ICHAR *name = NameOf(event);
    if (!name) return event.eventType;
    if (TWB_IsDeltaFile(name)) return DeltaFileRefused(name);
    const bool create = event.eventType == -TWB_CMD_FILE_NEW;
    auto *file = new (std::nothrow)
        TRV_STORAGE(name, create ? TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE : TRV_OPEN_READ_WRITE);
    if (!file || file->error != 0)
    {
        delete file;
        ReportToDirectory(0);
        return -1;
    }
    ReplaceFile(file);
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::OpenFile(const UI_EVENT &event)
{
    return NewFile(event);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::DeleteFile(const UI_EVENT &event)
{
    const TRV_ICHAR *name = NameOf(event);
    if (!name) return event.eventType;
    if (OsDelete(name) != 0)
    {
        ReportToDirectory(0);
        return -1;
    }
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::CloseFile(const UI_EVENT &event)
{
    if (!File())
    {
        ReportToDirectory(TWB_CMD_FILE_CLOSE);
        return -1;
    }
    if (!MayReplaceFile(event.eventType)) return -1;
    ReplaceFile(nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::SaveFile(const UI_EVENT &event)
{
    TRV_STORAGE *file = File();
    if (!file)
    {
        ReportToDirectory(TWB_CMD_FILE_SAVE);
        return -1;
    }
    // A save handed over by another service was told of right before (TWB_HandSaveTo).
    if (!IsOwnStep(this, event)) handedBy = std::exchange(waitingSaver, nullptr);
    // An untitled or read-only file is saved under a name asked for.
    const TRV_ICHAR *untitled = _serviceManager ? _serviceManager->UntitledFileName() : u"";
    if (file->IsReadOnly() || CompareNoCase(FileNamePart(file).c_str(), untitled) == 0)
        return HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE_AS, 0));
    // A window that needs a name gets one first; the save goes on after.
    if (UIW_WINDOW *unnamed = FirstUnnamed(Documents()))
    {
        if (NameFirst(unnamed, AFTER_NAMING::SAVE) >= 0) return event.eventType;
        handedBy = nullptr;
        _exitState = 0;
        TWB_SaveStopped();
        return -1;
    }
    // The save another editor handed over while a window here was named goes on there,
    // with everything that editor's save writes besides.
    if (handedBy) return std::exchange(handedBy, nullptr)->HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE, 0));
    // So does another editor's window: that editor asks for the name, and the save goes
    // on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this)) return TWB_HandSaveTo(naming, this);

    TWB_WAIT_POINTER wait;
    // Every editor's documents go into the file, not this editor's alone.
    if (const int failed = TWB_WriteEveryDocument(file)) return SaveFailed(TWB_CMD_FILE_SAVE, file, failed);
    std::int16_t revisions = 0;
    if (storage) storage->Query(TWB_QUERY_GET_REVISIONS, &revisions);
    if (file->Commit(revisions) != 0) return SaveFailed(TWB_CMD_FILE_SAVE, file, file->error);
    // The sources describe the file on disk: they are written once the file is.
    TWB_WriteSources(storage);
    Saved();
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::SaveFileAs(const UI_EVENT &event)
{
    if (event.eventType == -TWB_CMD_FILE_SAVE_AS && !NameOf(event)) return event.eventType;
    // Going on after a window was named, the file's name is the one the dialog gave; a
    // Save As handed over by another service was told of right before (TWB_HandSaveTo).
    const bool goingOn = IsOwnStep(this, event);
    if (!goingOn) handedBy = std::exchange(waitingSaver, nullptr);
    TRV_STORAGE *file = File();
    if (!file)
    {
        ReportToDirectory(TWB_CMD_FILE_SAVE_AS);
        return -1;
    }
    if (event.eventType == TWB_CMD_FILE_SAVE_AS) return FileRequest(event);

    if (!goingOn)
    {
        savePath = NameOf(event);
        if (TWB_IsDeltaFile(savePath.c_str())) return DeltaFileRefused(savePath.c_str());
    }
    if (UIW_WINDOW *unnamed = FirstUnnamed(Documents()))
    {
        // The file dialog is still closing: the name is asked for once it has gone, and
        // an exit that waited for the save stops rather than end before it.
        _exitState = 0;
        if (!goingOn)
        {
            PostOwnStep(-TWB_CMD_FILE_SAVE_AS);
            return event.eventType;
        }
        return NameFirst(unnamed, AFTER_NAMING::SAVE_AS) >= 0 ? event.eventType : -1;
    }
    // The Save As another editor handed over while a window here was named goes on there,
    // under the name its file dialog gave.
    if (handedBy)
        return std::exchange(handedBy, nullptr)->HandleEvent(NamedEvent(-TWB_CMD_FILE_SAVE_AS, savePath.c_str()));
    // Another editor's window that needs a name: that editor asks for it, and the Save As
    // goes on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this)) return TWB_HandSaveTo(naming, this, savePath.c_str());

    TWB_WAIT_POINTER wait;
    const int failed = TWB_WriteEveryDocument(file);
    std::int16_t revisions = 0;
    if (storage) storage->Query(TWB_QUERY_GET_REVISIONS, &revisions);
    if (failed || file->CommitAs(savePath.c_str(), revisions) != 0)
    {
        // Returning -1 keeps the file dialog open on the name it could not take.
        _exitState = 0;
        if (failed != TWB_CAUSE_TOLD) TWB_ReportTo(directory, TRV_ErrorWords(failed ? failed : file->error, file));
        file->error = 0;
        return -1;
    }
    // The file has its new name already: a second commit that fails leaves changes only
    // here, and they stay marked.
    if (CommitsTwice() && file->Commit(0) != 0)
    {
        UpdateTitle();
        return SaveFailed(TWB_CMD_FILE_SAVE, file, file->error);
    }
    // The sources describe the file on disk: they are written once the file is.
    TWB_WriteSources(storage);
    UpdateTitle();
    Saved();
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// The resource commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_DOCUMENT_EDITOR::NewResource(const UI_EVENT &event)
{
    return ShowNewDocument(CreateDocument(nullptr, nullptr), event);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::ResourceRequest(const UI_EVENT &event)
{
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    EnterResourceDirectory(file);
    return RequestFromStorage(event);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::LoadResource(const UI_EVENT &event)
{
    // The dialog's closing answer carries no name: the window waits for its second pass.
    const TRV_ICHAR *name = NameOf(event);
    if (!name) return event.eventType;
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    if (raisedDocument)
    {
        // The resource was open already: its window comes to the front as it is.
        TWB_BringToFront(std::exchange(raisedDocument, nullptr));
        return event.eventType;
    }
    if (!pendingDocument)
    {
        // The storage dialog is still on the desktop: the window comes up once it went.
        TWB_WAIT_POINTER wait;
        // Read a second time, a resource would be edited in two windows, and a save would
        // write the one over the changes of the other: the window it is open in comes to
        // the front instead.
        raisedDocument = DocumentNamed(name, LoadKind());
        if (!raisedDocument)
        {
            EnterResourceDirectory(file);
            pendingDocument = CreateDocument(name, file);
            if (!pendingDocument) return event.eventType;
        }
        // The name lives in the dialog's answer only: the event posted again keeps a copy.
        pendingName = name;
        const UI_EVENT again = NamedEvent(event.eventType, pendingName.c_str());
        Post(event.eventType, &again);
        return event.eventType;
    }
    if (windowManager) windowManager->AddObject(pendingDocument);
    pendingDocument = nullptr;
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::StoreResource(const UI_EVENT &event)
{
    UIW_WINDOW *document = FrontDocument();
    if (!document)
    {
        ReportToStorage();
        return -1;
    }
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    // A name it cannot be stored under is asked for: Store As.
    if (!NameRefusal(StringIdOf(document)).empty()) return NameFirst(document, AFTER_NAMING::STORE);
    // The name is copied: writing renames the window.
    const std::u16string name = StringIdOf(document);
    return StoreDocument(document, name, file, TWB_CMD_RESOURCE_STORE) ? event.eventType : -1;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::StoreResourceAs(const UI_EVENT &event)
{
    const TRV_ICHAR *name = NameOf(event);
    TRV_STORAGE *file = name ? FileOrReport() : File();
    if (name && !file) return -1;
    if (EVENT_TYPE answer = 0; NamingAnswer(name, file, answer)) return answer;
    if (!name) return event.eventType;
    UIW_WINDOW *document = FrontDocument();
    if (!document)
    {
        ReportToStorage();
        return -1;
    }
    // The dialog that gave the name holds the request its message is about.
    return StoreDocument(document, name, file, 0) ? event.eventType : -1;
}

bool TWB_DOCUMENT_EDITOR::StoreDocument(UIW_WINDOW *document, const std::u16string &name, TRV_STORAGE *file,
                                        std::int16_t request)
{
    std::u16string refusal = NameRefusal(name.c_str());
    // Two windows of one name would both be written by the next save, the one over the
    // other's changes.
    if (refusal.empty() && DocumentNamed(name.c_str(), DocumentKind(document), document))
        refusal = Message(MSG_NAME_OPEN);
    if (!refusal.empty())
    {
        TWB_ReportRequestError(storage, request, name, refusal);
        return false;
    }
    TWB_WAIT_POINTER wait;
    const int result = WriteAndNote(document, name.c_str(), file);
    // What was written is in the open file only: it is saved with it.
    _fileModified = 1;
    if (result == 0) return true;
    const int failed = file->error;
    file->error = 0;
    TWB_ReportRequestError(storage, request, name, failed ? TRV_ErrorWords(failed, file) : std::u16string());
    return false;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::DeleteResource(const UI_EVENT &event)
{
    const TRV_ICHAR *name = NameOf(event);
    if (!name) return event.eventType;
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    EnterResourceDirectory(file);
    if (DeleteDocument(name, file) != 0)
    {
        ReportToStorage();
        return -1;
    }
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::CloseResource(const UI_EVENT &event)
{
    std::vector<UIW_WINDOW *> documents = Documents();
    if (documents.empty())
    {
        ReportToStorage();
        return -1;
    }
    const bool all = event.eventType == TWB_CMD_RESOURCE_CLOSE_ALL;
    if (!all) documents.resize(1);
    const std::u16string name = StringIdOf(documents.front());
    EVENT_TYPE answer = MSGWIN_REPLY_NO;
    // Close All going on after a name was given was answered already.
    if (IsOwnStep(this, event))
        answer = MSGWIN_REPLY_YES;
    else if (storage)
        answer = storage->HandleEvent(
            NamedEvent(all ? TWB_CMD_RESOURCE_CLOSE_ALL : TWB_CMD_RESOURCE_CLOSE, name.c_str()));
    if (answer == MSGWIN_REPLY_CANCEL) return -1;
    if (answer == MSGWIN_REPLY_YES) return StoreAndClose(documents, event);
    for (UIW_WINDOW *document : documents)
        RemoveDocument(document);
    UpdateMenus(nullptr, true);
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::StoreAndClose(std::vector<UIW_WINDOW *> documents, const UI_EVENT &event)
{
    TRV_STORAGE *file = FileOrReport();
    if (!file) return -1;
    // Nothing is stored or closed before every window has a name it can be stored under.
    if (UIW_WINDOW *unnamed = FirstUnnamed(documents))
        return NameFirst(unnamed, event.eventType == TWB_CMD_RESOURCE_CLOSE_ALL ? AFTER_NAMING::CLOSE_ALL
                                                                                 : AFTER_NAMING::CLOSE);
    // A window that could not be written stays open with its changes; the message names
    // it.
    for (UIW_WINDOW *document : documents)
        if (!StoreDocument(document, StringIdOf(document), file, TWB_CMD_RESOURCE_STORE)) return -1;
    for (UIW_WINDOW *document : documents)
        RemoveDocument(document);
    UpdateMenus(nullptr, true);
    return event.eventType;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::CloseAllResources(const UI_EVENT &event)
{
    return CloseResource(event);
}

// ---------------------------------------------------------------------------------------
// Menus and title
// ---------------------------------------------------------------------------------------

void TWB_DOCUMENT_EDITOR::UpdateMenus(UIW_WINDOW *window, bool clear)
{
    if (clear)
        window = nullptr;
    else if (!window)
        window = FrontDocument();
    SetItemsSelectable(MenuItems(), window != nullptr);
}

void TWB_DOCUMENT_EDITOR::SetItemsSelectable(std::span<const std::uint16_t> items, bool selectable)
{
    if (items.empty()) return;
    auto find = [this](std::uint16_t numberId) {
        return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
    };
    UI_WINDOW_OBJECT *first = find(items.front());
    if (first && ((first->flags & OBJF_NON_SELECTABLE) == 0) == selectable) return;
    std::uint16_t bit = OBJF_NON_SELECTABLE;
    for (std::uint16_t numberId : items)
    {
        UI_WINDOW_OBJECT *item = find(numberId);
        if (!item) continue;
        item->Query(selectable ? QUERY_CLEAR_FLAGS : QUERY_SET_FLAGS, &bit, ID_WINDOW_OBJECT);
        item->Query(QUERY_FLAGS_CHANGED, nullptr, ID_PULL_DOWN_ITEM);
    }
}

void TWB_DOCUMENT_EDITOR::UpdateTitle()
{
    TWB_SetServiceTitle(this, title.c_str(), (advancedFlags & SECONDARY_FLAG) != 0);
}

// ---------------------------------------------------------------------------------------
// Export and import
// ---------------------------------------------------------------------------------------

TWB_EXCHANGE_EDITOR TWB_DOCUMENT_EDITOR::ExchangeOf(TWB_EXCHANGE_KIND kind)
{
    TWB_EXCHANGE_EDITOR exchange{kind, this, directory, storage, {}, {}, {}, &messages};
    exchange.fileRequest = [this](const UI_EVENT &event) { return FileRequest(event); };
    exchange.resourceRequest = [this](const UI_EVENT &event) { return ResourceRequest(event); };
    return exchange;
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::ExportResources(const UI_EVENT &event)
{
    return TWB_ExportResources(Exchange(), event);
}

EVENT_TYPE TWB_DOCUMENT_EDITOR::ImportResources(const UI_EVENT &event)
{
    return TWB_ImportResources(Exchange(), event);
}
