// Sections:
//   The command table
//   Export and import
//   Derived classes and preferences
//   File commands
//   Saving
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/exchange/exchange_flow.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/desktop.hpp"

#include <new>
#include <string>
#include <utility>

namespace
{

// The file-name part of the file's joined directory and name, as the host has it.
std::u16string NameOf(TRV_STORAGE *file)
{
    return TRV_STORAGE_VIEW::SplitName(TRV_STORAGE_VIEW::JoinPath(file->Directory(), file->FileName()))
        .fileName;
}

std::int16_t Revisions(UIW_WINDOW *storage)
{
    std::int16_t revisions = 0;
    if (storage) storage->Query(TWB_QUERY_GET_REVISIONS, &revisions);
    return revisions;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The command table
// ---------------------------------------------------------------------------------------

const TWB_COMMAND_ENTRY TWB_WINDOW_EDITOR::commandTable[] = {
    {TWB_CMD_FILE_CLOSE, TWB_Command(&TWB_WINDOW_EDITOR::FileClose), 0, 0},
    {TWB_CMD_FILE_DELETE, TWB_Command(&TWB_WINDOW_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_NEW, TWB_Command(&TWB_WINDOW_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_OPEN, TWB_Command(&TWB_WINDOW_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_PREFERENCES, TWB_Command(&TWB_WINDOW_EDITOR::FilePreferences), 0, 0},
    {TWB_CMD_FILE_SAVE, TWB_Command(&TWB_WINDOW_EDITOR::FileSave), 0, 0},
    {TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_WINDOW_EDITOR::FileSaveAs), 0, 0},
    {-TWB_CMD_FILE_DELETE, TWB_Command(&TWB_WINDOW_EDITOR::FileDeleteAnswer), 0, 0},
    {-TWB_CMD_FILE_NEW, TWB_Command(&TWB_WINDOW_EDITOR::FileNewAnswer), 0, 0},
    {-TWB_CMD_FILE_OPEN, TWB_Command(&TWB_WINDOW_EDITOR::FileOpenAnswer), 0, 0},
    {-TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_WINDOW_EDITOR::FileSaveAs), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE, TWB_Command(&TWB_WINDOW_EDITOR::ResourceClose), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE_ALL, TWB_Command(&TWB_WINDOW_EDITOR::ResourceCloseAll), 0, 0},
    {TWB_CMD_RESOURCE_NEW, TWB_Command(&TWB_WINDOW_EDITOR::ResourceNew), 0, 0},
    {TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_WINDOW_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_WINDOW_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE, TWB_Command(&TWB_WINDOW_EDITOR::ResourceStore), 0, 0},
    {TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_WINDOW_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_TEST, TWB_Command(&TWB_WINDOW_EDITOR::ResourceTest), 0, 0},
    {-TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_WINDOW_EDITOR::ResourceDeleteAnswer), 0, 0},
    {-TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_WINDOW_EDITOR::ImportResources), 0, 0},
    {-TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_WINDOW_EDITOR::ResourceLoadAnswer), 0, 0},
    {-TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_WINDOW_EDITOR::ResourceStoreAsAnswer), 0, 0},
    {TWB_CMD_EDIT_COPY, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_CUT, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_DELETE, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_GROUP, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_UNGROUP, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_MOVE, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_OBJECT, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_PASTE, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_EDIT_SIZE, TWB_Command(&TWB_WINDOW_EDITOR::EditForward), 0, 0},
    {TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_WINDOW_EDITOR::ExportResources), 0, 0},
    {-TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_WINDOW_EDITOR::ExportResources), 0, 0},
    {TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_WINDOW_EDITOR::ExportResources), 0, 0},
    {-TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_WINDOW_EDITOR::ExportResources), 0, 0},
    {TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_WINDOW_EDITOR::ImportResources), 0, 0},
    {-TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_WINDOW_EDITOR::ImportResources), 0, 0},
    {TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_WINDOW_EDITOR::ImportResources), 0, 0},
    {0, nullptr, 0, 0},
};

// ---------------------------------------------------------------------------------------
// Export and import
// ---------------------------------------------------------------------------------------

namespace
{

TWB_EXCHANGE_EDITOR Exchange(TWB_WINDOW_EDITOR *editor)
{
    TWB_EXCHANGE_EDITOR exchange{TWB_EXCHANGE_WINDOWS, editor, editor->directoryService, editor->storageService,
                                 {}, {}, {}, nullptr};
    exchange.fileRequest = [editor](const UI_EVENT &event) { return editor->FileRequest(event); };
    exchange.resourceRequest = [editor](const UI_EVENT &event) { return editor->ResourceRequest(event); };
    return exchange;
}

} // namespace

EVENT_TYPE TWB_WINDOW_EDITOR::ExportResources(const UI_EVENT &event)
{
    return TWB_ExportResources(Exchange(this), event);
}

EVENT_TYPE TWB_WINDOW_EDITOR::ImportResources(const UI_EVENT &event)
{
    return TWB_ImportResources(Exchange(this), event);
}

// ---------------------------------------------------------------------------------------
// Derived classes and preferences
// ---------------------------------------------------------------------------------------


// ---------------------------------------------------------------------------------------
// File commands
// ---------------------------------------------------------------------------------------

TRV_STORAGE *TWB_WINDOW_EDITOR::OpenFile() const
{
    TRV_STORAGE *file = nullptr;
    if (storageService) storageService->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

EVENT_TYPE TWB_WINDOW_EDITOR::ErrorTo(UIW_WINDOW *service, const std::u16string &cause)
{
    return TWB_ReportTo(service, cause);
}

void TWB_WINDOW_EDITOR::AwaitSave(EVENT_TYPE code, const std::u16string &path)
{
    awaitedOpenPath = path;
    TWB_AwaitSave(this, code);
}

void TWB_WINDOW_EDITOR::Defer(const UI_EVENT &event, const TRV_ICHAR *path)
{
    deferring = true;
    deferredSaved = false;
    deferredCode = event.eventType;
    deferredPath = path ? path : u"";
}

EVENT_TYPE TWB_WINDOW_EDITOR::AskSave()
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return 0;
    const std::u16string name = NameOf(file);
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, MSG_SAVE_TEXT, u"%s", name.c_str());

    // The question's icon comes from the editor's own file.
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = TWB_WindowEditorFile();
    // Cancel, as at the exit, leaves the open file as it is: the command stops.
    auto *question =
        new (std::nothrow) TWB_MESSAGE_WINDOW(messageTable.FindText(MSG_SAVE_TITLE), u"QUESTION",
                                              MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES, u"%s", text);
    defaultStorage = storage;
    if (!question) return -1;
    // F1 there tells what the answers do, from the window editor's help.
    question->helpContext = HELP_SAVE_CHANGES;
    SpeakerTone();
    const EVENT_TYPE answer =
        twbShellSeams.runModal ? twbShellSeams.runModal(question) : question->RunModal();
    delete question;
    if (answer == MSGWIN_REPLY_NO) return 0;
    if (answer != MSGWIN_REPLY_YES) return -1;

    const EVENT_TYPE saved = FileSave(UI_EVENT(TWB_CMD_FILE_SAVE, 0));
    // An untitled file is saved as: its dialog is asking for the name now. A document
    // that another editor is asking a name for is saved once it has one, handed back
    // here at the end of that editor's dialog: the command then waits for the save.
    if (saved >= 0 && _fileModified) return TWB_ServiceNamingFirst(this) ? ANSWER_AWAITED : ANSWER_PENDING;
    return saved;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileRequest(const UI_EVENT &event)
{
    const EVENT_TYPE code = event.eventType;
    // An open by path that waited for the save comes back as File Open's step.
    if (code == TWB_CMD_FILE_OPEN && event.detail.payload == this && !awaitedOpenPath.empty())
    {
        const std::u16string path = std::exchange(awaitedOpenPath, std::u16string());
        OpenAs(path.c_str(), TRV_OPEN_READ_WRITE);
        return code;
    }
    if (!directoryService) return -2;
    if ((code == TWB_CMD_FILE_NEW || code == TWB_CMD_FILE_OPEN) && _fileModified)
    {
        const EVENT_TYPE saved = AskSave();
        // The name of the new or opened file is asked only once the changes are safe:
        // the same dialog is asking for the Save As name now, or the save failed.
        if (saved == ANSWER_PENDING)
        {
            Defer(event, nullptr);
            return code;
        }
        if (saved == ANSWER_AWAITED)
        {
            AwaitSave(code);
            return code;
        }
        if (saved < 0) return saved;
    }
    directoryService->Query(
        TWB_QUERY_SET_FILTER,
        const_cast<TRV_ICHAR *>(_serviceManager ? _serviceManager->ResourceFilePattern() : u"*.dat"));
    return TWB_RequestFromDialog(directoryService, this, static_cast<std::int16_t>(code)) == -2 ? -2 : code;
}

EVENT_TYPE TWB_WINDOW_EDITOR::DeltaFileRefused(std::int16_t number, const TRV_ICHAR *path)
{
    TRV_ICHAR text[512] = u"";
    messageTable.Format(text, 512, number, u"%s", TRV_STORAGE_VIEW::SplitName(path).fileName.c_str());
    return TWB_RefuseFile(directoryService, text);
}

EVENT_TYPE TWB_WINDOW_EDITOR::OpenAs(const TRV_ICHAR *path, std::uint16_t flags)
{
    if (TWB_IsDeltaFile(path)) return DeltaFileRefused(MSG_DELTA_FILE_OPEN, path);
    auto *file = new (std::nothrow) TRV_STORAGE(path, flags);
    if (!file || file->error != 0)
    {
        delete file;
        return ErrorTo(directoryService);
    }
    delete OpenFile();
    TWB_ForgetDroppedVariants();
    if (storageService) storageService->Query(TWB_QUERY_SET_FILE, file);
    SetTitle();
    _firstDerivedEntry = LoadDeriveTable(file);
    return 0;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileNewAnswer(const UI_EVENT &event)
{
    const auto *path = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!path) return event.eventType;
    const EVENT_TYPE result = OpenAs(path, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    return result < 0 ? result : event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileOpenAnswer(const UI_EVENT &event)
{
    const auto *path = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!path) return event.eventType;
    const EVENT_TYPE result = OpenAs(path, TRV_OPEN_READ_WRITE);
    return result < 0 ? result : event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::OpenRequest(const UI_EVENT &event)
{
    auto *name = static_cast<TRV_ICHAR *>(event.detail.payload);
    if (!name) return event.eventType;
    std::u16string path = name;
    delete[] name;
    if (_fileModified)
    {
        const EVENT_TYPE saved = AskSave();
        if (saved == ANSWER_PENDING)
        {
            Defer(event, path.c_str());
            return event.eventType;
        }
        // Another editor names a document first: the file opens once the save is done.
        if (saved == ANSWER_AWAITED)
        {
            AwaitSave(TWB_CMD_FILE_OPEN, path);
            return event.eventType;
        }
        if (saved < 0) return event.eventType;
    }
    OpenAs(path.c_str(), TRV_OPEN_READ_WRITE);
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileClose(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    if (_fileModified)
    {
        const EVENT_TYPE saved = AskSave();
        // The file is closed only once it is saved: an untitled one is being named now.
        if (saved == ANSWER_PENDING)
        {
            Defer(event, nullptr);
            return event.eventType;
        }
        if (saved == ANSWER_AWAITED)
        {
            AwaitSave(event.eventType);
            return event.eventType;
        }
        if (saved < 0) return saved;
        file = OpenFile();
    }
    delete file;
    TWB_ForgetDroppedVariants();
    if (storageService) storageService->Query(TWB_QUERY_SET_FILE, nullptr);
    SetTitle();
    _firstDerivedEntry = LoadDeriveTable(nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileDeleteAnswer(const UI_EVENT &event)
{
    const auto *path = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (!path) return event.eventType;
    if (OsDelete(path) != 0) return ErrorTo(directoryService);
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------

int TWB_WINDOW_EDITOR::StoreEditWindows(TRV_STORAGE *file)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!file) return TRV_ENOENT;
    int failed = 0;
    for (UI_LIST_NODE *node = desktop ? desktop->first : nullptr; node; node = node->next)
    {
        auto *window = static_cast<UI_WINDOW_OBJECT *>(node);
        if (!(window->status & OBJS_EDIT_MODE)) continue;
        // A name from an older file or an import is checked here, where it is stored.
        std::u16string refusal = WindowNameRefusal(file, window->stringId);
        if (refusal.empty()) refusal = VariantBaseRefusal(file, window->stringId);
        if (!refusal.empty())
        {
            if (errorSystem) errorSystem->ReportFormatted(windowManager, 0, u"%s", refusal.c_str());
            if (!failed) failed = TWB_CAUSE_TOLD;
            continue;
        }
        file->error = 0;
        window->WriteObject(window->stringId, file, nullptr, nullptr, nullptr);
        if (file->error != 0 && (!failed || failed == TWB_CAUSE_TOLD)) failed = file->error;
    }
    file->error = 0;
    return failed;
}


bool TWB_WINDOW_EDITOR::Committed(TRV_STORAGE *file)
{
    // The deleted windows are gone from the file on disk now, and so go their variants
    // (a delta file that cannot be committed says so).
    TWB_DeleteDroppedVariants();
    return GenerateSources(file);
}

bool TWB_WINDOW_EDITOR::GenerateSources(TRV_STORAGE *file)
{
    if (!storageService) return true;
    // The generator finds the classes of the edited windows in the edit-mode table.
    UI_ITEM *table = objectTable;
    objectTable = _editObjectTable;
    bool written = true;
    std::int16_t wantedCpp = 0;
    storageService->Query(TWB_QUERY_GET_WRITE_CPP, &wantedCpp);
    if (!storageService->Query(TWB_QUERY_WRITE_CPP, nullptr) && wantedCpp) written = false;
    std::int16_t wanted = 0;
    storageService->Query(TWB_QUERY_GET_WRITE_HPP, &wanted);
    if (!storageService->Query(TWB_QUERY_WRITE_HPP, nullptr) && wanted) written = false;
    objectTable = table;
    // The ".cpp" comes with the derived classes' objects it wrote into the file: they
    // reach the file on disk too.
    if (wantedCpp && file->Commit(0) != 0)
    {
        ReportNotSaved(file, file->error);
        written = false;
    }
    // The save did not end: a command that waited for it goes no further.
    if (!written) TWB_SaveStopped();
    return written;
}

void TWB_WINDOW_EDITOR::ReportWithCause(std::int16_t number, const TRV_ICHAR *name, int error,
                                        const TRV_STORAGE *file)
{
    // What was refused has been told already, and why.
    if (!errorSystem || error == TWB_CAUSE_TOLD) return;
    TRV_ICHAR text[512] = u"";
    const std::u16string cause = TRV_ErrorWords(error, file);
    messageTable.Format(text, 512, number, u"%s%s", name, cause.c_str());
    errorSystem->ReportFormatted(windowManager, 0, u"%s", text);
}

void TWB_WINDOW_EDITOR::ReportNotSaved(TRV_STORAGE *file, int error)
{
    TWB_SaveStopped();
    ReportWithCause(MSG_NOT_SAVED, NameOf(file).c_str(), error, file);
    // Told: the file stays usable for the next save, whichever editor's documents it writes.
    file->error = 0;
}

void TWB_WINDOW_EDITOR::Saved()
{
    _fileModified = 0;
    if (_exitState && inputManager) inputManager->PostEvent(UI_EVENT(_exitState, 0), POST_AT_BACK);
    TWB_SaveWritten();
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileSave(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    if (file->IsReadOnly() ||
        (_serviceManager && CompareNoCase(NameOf(file).c_str(), _serviceManager->UntitledFileName()) == 0))
    {
        // An untitled or read-only file is saved under a name asked for. The exit question
        // looks for this code when the Save As is asking for a name.
        const EVENT_TYPE asked = HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE_AS, 0));
        return asked < 0 ? asked : event.eventType;
    }
    // A document of another editor that needs a name first: that editor asks for it, and
    // the save goes on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this))
    {
        const EVENT_TYPE asked = TWB_HandSaveTo(naming, this);
        return asked < 0 ? asked : event.eventType;
    }

    TWB_WAIT_POINTER wait;
    // The generated sources describe the file on disk: they are written only once every
    // window is in the file and the file is saved.
    bool saved = false;
    if (const int failed = TWB_WriteEveryDocument(file))
        ReportNotSaved(file, failed);
    else if (file->Commit(Revisions(storageService)) != 0)
        ReportNotSaved(file, file->error);
    else
        saved = Committed(file); // the generator has reported its own failures
    if (!saved)
    {
        // An exit that waited for this save (one handed here once another editor's
        // document was named) is over: the program goes on with the changes, and a later
        // save does not end it.
        _exitState = 0;
        return -1;
    }
    Saved();
    return event.eventType;
}

EVENT_TYPE TWB_WINDOW_EDITOR::FileSaveAs(const UI_EVENT &event)
{
    const auto *answer = static_cast<const TRV_ICHAR *>(event.detail.payload);
    if (event.eventType == -TWB_CMD_FILE_SAVE_AS && !answer)
    {
        // The end of the dialog's answer: a command put off for it goes on only when the
        // file was saved.
        if (deferring)
        {
            deferring = false;
            if (deferredSaved && inputManager)
            {
                UI_EVENT again(deferredCode, 0);
                if (deferredCode == SYS_OPEN_REQUEST)
                    again.detail.payload = DuplicateText(deferredPath.c_str());
                inputManager->PostEvent(again, POST_AT_BACK);
            }
            deferredSaved = false;
        }
        return event.eventType;
    }
    TRV_STORAGE *file = OpenFile();
    if (!file) return ErrorTo(directoryService);
    if (event.eventType == TWB_CMD_FILE_SAVE_AS) return FileRequest(event);

    std::u16string path = answer;
    // Only the file's own name tells: a '.' in a directory of the path is no extension.
    const std::size_t separator = path.rfind(TRV_PATH_NAMES::PathSeparator());
    if (path.find(u'.', separator == std::u16string::npos ? 0 : separator + 1) == std::u16string::npos)
        path += u".dat";
    if (TWB_IsDeltaFile(path.c_str())) return DeltaFileRefused(MSG_DELTA_FILE_SAVE_AS, path.c_str());
    // A document of another editor that needs a name first: that editor asks for it, and
    // the Save As goes on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this)) return TWB_HandSaveTo(naming, this, path.c_str());
    TWB_WAIT_POINTER wait;
    if (const int failed = TWB_WriteEveryDocument(file))
    {
        ReportNotSaved(file, failed);
        return -1;
    }
    if (file->CommitAs(path.c_str(), Revisions(storageService)) != 0)
    {
        const std::u16string cause = TRV_ErrorWords(file->error, file);
        file->error = 0;
        TWB_SaveStopped();
        return ErrorTo(directoryService, cause);
    }
    SetTitle();
    if (!Committed(file)) return -1;
    Saved();
    if (deferring) deferredSaved = true;
    return event.eventType;
}
