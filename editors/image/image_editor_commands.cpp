// TWB_IMAGE_EDITOR: the command table and its operations.
//
// Sections:
//   Command table
//   File commands      the resource file: new, open, save, save as, close, delete
//   Resource commands  images: new, load, store, store as, delete, close, close all
//   Edit commands      handed to the front image window
#include "editors/image/image_editor.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/image/image_window.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstdarg>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

// [SECTION] Command table

const TWB_COMMAND_ENTRY TWB_IMAGE_EDITOR::_commandTable[] = {
    {TWB_CMD_FILE_CLOSE, TWB_Command(&TWB_IMAGE_EDITOR::CloseFile), 0, 0},
    {TWB_CMD_FILE_DELETE, TWB_Command(&TWB_IMAGE_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_NEW, TWB_Command(&TWB_IMAGE_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_OPEN, TWB_Command(&TWB_IMAGE_EDITOR::FileRequest), 0, 0},
    {TWB_CMD_FILE_SAVE, TWB_Command(&TWB_IMAGE_EDITOR::SaveFile), 0, 0},
    {TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_IMAGE_EDITOR::SaveFileAs), 0, 0},
    {-TWB_CMD_FILE_SAVE_AS, TWB_Command(&TWB_IMAGE_EDITOR::SaveFileAs), 0, 0},
    {-TWB_CMD_FILE_DELETE, TWB_Command(&TWB_IMAGE_EDITOR::DeleteFile), 0, 0},
    {-TWB_CMD_FILE_NEW, TWB_Command(&TWB_IMAGE_EDITOR::NewFile), 0, 0},
    {-TWB_CMD_FILE_OPEN, TWB_Command(&TWB_IMAGE_EDITOR::OpenNamedFile), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE, TWB_Command(&TWB_IMAGE_EDITOR::CloseImage), 0, 0},
    {TWB_CMD_RESOURCE_CLOSE_ALL, TWB_Command(&TWB_IMAGE_EDITOR::CloseAllImages), 0, 0},
    {TWB_CMD_NEW_BITMAP, TWB_Command(&TWB_IMAGE_EDITOR::NewImage), 0, 0},
    {TWB_CMD_NEW_ICON, TWB_Command(&TWB_IMAGE_EDITOR::NewImage), 0, 0},
    {TWB_CMD_NEW_MOUSE, TWB_Command(&TWB_IMAGE_EDITOR::NewImage), 0, 0},
    {TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_IMAGE_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_IMAGE_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_IMAGE_EDITOR::ResourceRequest), 0, 0},
    {TWB_CMD_RESOURCE_STORE, TWB_Command(&TWB_IMAGE_EDITOR::StoreImage), 0, 0},
    {-TWB_CMD_RESOURCE_DELETE, TWB_Command(&TWB_IMAGE_EDITOR::DeleteImage), 0, 0},
    {-TWB_CMD_RESOURCE_LOAD, TWB_Command(&TWB_IMAGE_EDITOR::LoadImage), 0, 0},
    {-TWB_CMD_RESOURCE_STORE_AS, TWB_Command(&TWB_IMAGE_EDITOR::StoreImageAs), 0, 0},
    {TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_IMAGE_EDITOR::ExportImages), 0, 0},
    {-TWB_CMD_FILE_EXPORT, TWB_Command(&TWB_IMAGE_EDITOR::ExportImages), 0, 0},
    {TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_IMAGE_EDITOR::ExportImages), 0, 0},
    {-TWB_CMD_RESOURCE_EXPORT, TWB_Command(&TWB_IMAGE_EDITOR::ExportImages), 0, 0},
    {TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_IMAGE_EDITOR::ImportImages), 0, 0},
    {-TWB_CMD_FILE_IMPORT, TWB_Command(&TWB_IMAGE_EDITOR::ImportImages), 0, 0},
    {TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_IMAGE_EDITOR::ImportImages), 0, 0},
    {-TWB_CMD_RESOURCE_IMPORT, TWB_Command(&TWB_IMAGE_EDITOR::ImportImages), 0, 0},
    {TWB_CMD_EDIT_COPY, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_CUT, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_DELETE, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_GROUP, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_UNGROUP, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_MOVE, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {TWB_CMD_EDIT_PASTE, TWB_Command(&TWB_IMAGE_EDITOR::EditCommand), 0, 0},
    {0, nullptr, 0, 0},
};

namespace
{

const TRV_ICHAR *Name(const UI_EVENT &event)
{
    return static_cast<const TRV_ICHAR *>(event.detail.payload);
}

// The kinds of image: the class name an item names, the directory of the resource file
// the kind is stored in, the command that makes a new one and the canvas type. The last
// row is the kind taken when nothing names one.
struct IMAGE_KIND
{
    const TRV_ICHAR *className;
    const TRV_ICHAR *directory;
    EVENT_TYPE newCommand;
    std::uint16_t type;
};

const IMAGE_KIND imageKinds[] = {
    {u"UI_ICON", u"~UI_ICON", TWB_CMD_NEW_ICON, IMF_ICON},
    {u"UI_BITMAP", u"~UI_BITMAP", TWB_CMD_NEW_BITMAP, IMF_BITMAP},
    {u"UI_MOUSE", u"~UI_MOUSE", TWB_CMD_NEW_MOUSE, IMF_MOUSE},
};

template <typename MATCH> const IMAGE_KIND &KindWhere(MATCH match)
{
    for (const IMAGE_KIND &kind : imageKinds)
        if (match(kind)) return kind;
    return imageKinds[std::size(imageKinds) - 1];
}

// The image windows of the desktop, front first.
std::vector<TWB_IMAGE_WINDOW *> ImageWindows()
{
    std::vector<TWB_IMAGE_WINDOW *> windows;
    if (UI_DESKTOP *desktop = TWB_Desktop())
        for (auto *window = static_cast<UI_WINDOW_OBJECT *>(desktop->first); window;
             window = static_cast<UI_WINDOW_OBJECT *>(window->next))
            if (window->objectId == ID_IMAGE_WINDOW)
                if (auto *image = dynamic_cast<TWB_IMAGE_WINDOW *>(window)) windows.push_back(image);
    return windows;
}

// The image window on the desktop, other than besides, of the image of type (IMF_BITMAP,
// IMF_ICON or IMF_MOUSE) and name, or null.
TWB_IMAGE_WINDOW *ImageWindowNamed(const TRV_ICHAR *name, std::uint16_t type, const TWB_IMAGE_WINDOW *besides = nullptr)
{
    for (TWB_IMAGE_WINDOW *window : ImageWindows())
        if (window != besides && (window->imageFlags & IMF_TYPE_FLAGS) == type &&
            ::CompareText(window->stringId, name) == 0)
            return window;
    return nullptr;
}

void RemoveImageWindow(TWB_IMAGE_WINDOW *window)
{
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->RemoveObject(window);
    delete window;
}

// Asks the storage service whether the images that command closes are stored first,
// naming the front one; without the service nothing is stored.
EVENT_TYPE StoreBeforeClosing(UIW_WINDOW *storageService, EVENT_TYPE command, TWB_IMAGE_WINDOW *front)
{
    UI_EVENT ask(command, 0);
    ask.detail.payload = const_cast<TRV_ICHAR *>(front->stringId);
    return storageService ? storageService->HandleEvent(ask) : MSGWIN_REPLY_NO;
}

// The directory dialog shows the resource files.
void FilterResourceFiles(UIW_WINDOW *directoryService)
{
    const TRV_ICHAR *pattern = _serviceManager ? _serviceManager->ResourceFilePattern() : u"*.dat";
    directoryService->Query(TWB_QUERY_SET_FILTER, const_cast<TRV_ICHAR *>(pattern));
}

// The open file has been written: nothing is left unsaved, and an exit waiting on the
// save goes on.
void FileSaved()
{
    // The window editor's deletions are on disk now, and so go their variants.
    TWB_DeleteDroppedVariants();
    _fileModified = 0;
    if (_exitState && UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(_exitState, 0), POST_AT_BACK);
    TWB_SaveWritten();
}

std::int16_t Revisions(UIW_WINDOW *storageService)
{
    std::int16_t revisions = 0;
    if (storageService) storageService->Query(TWB_QUERY_GET_REVISIONS, &revisions);
    return revisions;
}

// Into directory of file, made when it is missing.
bool EnterDirectory(TRV_STORAGE_VIEW *file, const TRV_ICHAR *directory)
{
    if (file->ChangeDirectory(u"~") != 0) return false;
    if (file->ChangeDirectory(directory) == 0) return true;
    auto *writable = dynamic_cast<TRV_STORAGE *>(file);
    return writable && writable->MakeDirectory(directory) == 0 && file->ChangeDirectory(directory) == 0;
}

} // namespace

EVENT_TYPE TWB_IMAGE_EDITOR::ShowError(UIW_WINDOW *service, const std::u16string &cause)
{
    if (service) TWB_ReportTo(service, cause);
    return -1;
}

EVENT_TYPE TWB_IMAGE_EDITOR::Report(std::int16_t number, const TRV_ICHAR *expected, ...)
{
    TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
    std::va_list arguments;
    va_start(arguments, expected);
    messageTable.FormatV(text, UI_ERROR_REPORTER::FORMATTED_SIZE, number, expected, arguments);
    va_end(arguments);
    return TWB_ShowReport(text);
}

int TWB_IMAGE_EDITOR::WriteImageWindows(const std::vector<TWB_IMAGE_WINDOW *> &windows, TRV_STORAGE *file,
                                        std::u16string *failedName)
{
    int failed = 0;
    for (TWB_IMAGE_WINDOW *window : windows)
    {
        file->error = 0;
        if (window->WriteObject(nullptr, file) != 0 && !failed)
        {
            failed = file->error ? file->error : int(TRV_EIO);
            if (failedName) *failedName = window->stringId;
        }
    }
    file->error = 0;
    return failed;
}

int TWB_IMAGE_EDITOR::WriteOpenImages(TRV_STORAGE *file)
{
    return WriteImageWindows(ImageWindows(), file);
}

bool TWB_IMAGE_EDITOR::StoreWindow(TWB_IMAGE_WINDOW *window, const std::u16string &name, TRV_STORAGE *file,
                                   std::int16_t request)
{
    // Two windows of one image would both be written by the next save, the one over the
    // other's changes.
    if (ImageWindowNamed(name.c_str(), static_cast<std::uint16_t>(window->imageFlags & IMF_TYPE_FLAGS), window))
    {
        TWB_ReportRequestError(storageService, request, name, Message(IMAGE_MSG_NAME_OPEN));
        return false;
    }
    TWB_WAIT_POINTER wait;
    file->error = 0;
    const bool written = window->WriteObject(name.c_str(), file) == 0;
    const int failed = file->error;
    file->error = 0;
    if (!written)
    {
        TWB_ReportRequestError(storageService, request, name, TRV_ErrorWords(failed ? failed : TRV_EIO, file));
        return false;
    }
    _fileModified = 1;
    return true;
}

EVENT_TYPE TWB_IMAGE_EDITOR::SaveFailed(TRV_STORAGE *file, int error, std::int16_t request)
{
    _exitState = 0;
    // A Save As (request 0) keeps its dialog open for another name, and what waited for
    // the save with it; a save that failed stops it.
    if (request != 0) TWB_SaveStopped();
    EVENT_TYPE result = -1;
    if (error != TWB_CAUSE_TOLD)
        result = TWB_ReportFileError(directoryService, request, file->FileName(), TRV_ErrorWords(error, file));
    // Told: the file stays usable for the next save, whichever editor's documents it writes.
    file->error = 0;
    return result;
}

void TWB_IMAGE_EDITOR::RetitleAfterFileChange(TRV_STORAGE *)
{
    SetTitle();
}

bool TWB_IMAGE_EDITOR::ChangesHandled(EVENT_TYPE command)
{
    TRV_STORAGE *file = OpenFile();
    if (!_fileModified || !file) return true;
    const std::u16string question = [&] {
        TRV_ICHAR text[512];
        FormatTranslatedText(text, 512, Message(IMAGE_MSG_SAVE_QUESTION), u"%s", file->FileName().c_str());
        return std::u16string(text);
    }();
    TRV_STORAGE_VIEW *storage = defaultStorage;
    defaultStorage = serviceFileCache;
    auto *window = new (std::nothrow) TWB_MESSAGE_WINDOW(Message(IMAGE_MSG_SAVE_TITLE), u"QUESTION",
                                                         MSGWIN_YES | MSGWIN_NO | MSGWIN_CANCEL, MSGWIN_YES,
                                                         u"%s", question.c_str());
    defaultStorage = storage;
    // Without a question nothing is dropped unasked.
    if (!window) return false;
    const EVENT_TYPE answer = twbShellSeams.runModal ? twbShellSeams.runModal(window) : window->RunModal();
    delete window;
    if (answer == MSGWIN_REPLY_NO) return true;
    if (answer != MSGWIN_REPLY_YES) return false;
    const EVENT_TYPE saved = SaveFile(UI_EVENT(TWB_CMD_FILE_SAVE, 0));
    if (!_fileModified) return true;
    // A Save As, or another editor, asking for a name: the command goes on once the save
    // is done. A save that failed stops it.
    if (saved >= 0) TWB_AwaitSave(this, command);
    return false;
}

// [SECTION] File commands

EVENT_TYPE TWB_IMAGE_EDITOR::FileRequest(const UI_EVENT &event)
{
    if (!directoryService) return -2;
    // Starting another file drops the open one: its changes are asked about first.
    if ((event.eventType == TWB_CMD_FILE_NEW || event.eventType == TWB_CMD_FILE_OPEN) &&
        !ChangesHandled(event.eventType))
        return -1;
    FilterResourceFiles(directoryService);
    return TWB_RequestFromDialog(directoryService, this, static_cast<std::int16_t>(event.eventType));
}

EVENT_TYPE TWB_IMAGE_EDITOR::NewFile(const UI_EVENT &event)
{
    return OpenNamedFile(event);
}

EVENT_TYPE TWB_IMAGE_EDITOR::DeltaFileRefused(const TRV_ICHAR *path) const
{
    TRV_ICHAR text[UI_ERROR_REPORTER::FORMATTED_SIZE];
    messageTable.Format(text, UI_ERROR_REPORTER::FORMATTED_SIZE, IMAGE_MSG_DELTA_FILE, u"%s",
                        TRV_STORAGE_VIEW::SplitName(path).fileName.c_str());
    return TWB_RefuseFile(directoryService, text);
}

EVENT_TYPE TWB_IMAGE_EDITOR::OpenNamedFile(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    if (TWB_IsDeltaFile(name)) return DeltaFileRefused(name);
    const bool fresh = event.eventType == -TWB_CMD_FILE_NEW;
    auto *file = new (std::nothrow)
        TRV_STORAGE(name, fresh ? TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE : TRV_OPEN_READ_WRITE);
    if (!file || file->error != 0)
    {
        delete file;
        return ShowError(directoryService);
    }
    if (!storageService)
    {
        delete file;
        return -1;
    }
    delete OpenFile();
    // The window editor's deletions went with the file.
    TWB_ForgetDroppedVariants();
    storageService->Query(TWB_QUERY_SET_FILE, file);
    _fileModified = 0;
    RetitleAfterFileChange(file);
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::DeleteFile(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    if (OsDelete(name) != 0) return ShowError(directoryService);
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::CloseFile(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file || !storageService) return ShowError(directoryService);
    if (!ChangesHandled(event.eventType)) return -1;
    delete file;
    TWB_ForgetDroppedVariants();
    storageService->Query(TWB_QUERY_SET_FILE, nullptr);
    _fileModified = 0;
    SetTitle();
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::SaveFile(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    // An untitled or read-only file is saved under a name asked for.
    const TRV_ICHAR *untitled = _serviceManager ? _serviceManager->UntitledFileName() : u"";
    if (file->IsReadOnly() || CompareNoCase(file->FileName().c_str(), untitled) == 0)
        return SaveFileAs(UI_EVENT(TWB_CMD_FILE_SAVE_AS, 0));
    // A document of another editor that needs a name first: that editor asks for it, and
    // the save goes on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this)) return TWB_HandSaveTo(naming, this);
    TWB_WAIT_POINTER wait;
    // A file without every image, or without another editor's open document, is not
    // saved: what it has on disk stays.
    if (const int failed = TWB_WriteEveryDocument(file))
        return SaveFailed(file, failed, TWB_CMD_FILE_SAVE);
    if (file->Commit(Revisions(storageService)) != 0) return SaveFailed(file, file->error, TWB_CMD_FILE_SAVE);
    // The sources describe the file on disk: they are written once the file is.
    TWB_WriteSources(storageService);
    FileSaved();
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::SaveFileAs(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    if (event.eventType == TWB_CMD_FILE_SAVE_AS)
    {
        if (!directoryService) return -2;
        FilterResourceFiles(directoryService);
        TWB_RequestFromDialog(directoryService, this, TWB_CMD_FILE_SAVE_AS);
        return TWB_CMD_FILE_SAVE_AS;
    }
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    if (TWB_IsDeltaFile(name)) return DeltaFileRefused(name);
    // A document of another editor that needs a name first: that editor asks for it, and
    // the Save As goes on here once it is given.
    if (UIW_WINDOW *naming = TWB_ServiceNamingFirst(this)) return TWB_HandSaveTo(naming, this, name);
    TWB_WAIT_POINTER wait;
    if (const int failed = TWB_WriteEveryDocument(file)) return SaveFailed(file, failed, 0);
    if (file->CommitAs(name, Revisions(storageService)) != 0) return SaveFailed(file, file->error, 0);
    SetTitle();
    TWB_WriteSources(storageService);
    FileSaved();
    return event.eventType;
}

// [SECTION] Resource commands

EVENT_TYPE TWB_IMAGE_EDITOR::NewImage(const UI_EVENT &event)
{
    const std::uint16_t type =
        KindWhere([&](const IMAGE_KIND &kind) { return kind.newCommand == event.eventType; }).type;
    auto *window = new TWB_IMAGE_WINDOW(nullptr, static_cast<std::uint16_t>(type | (GridWanted() ? IMF_GRID : 0)));
    // The default name tells the second: two images made within one would be written
    // under the one name, the second over the first.
    const std::u16string name = window->stringId;
    for (int n = 2; ImageWindowNamed(window->stringId, type, window); ++n)
        TWB_NameDocument(window, TWB_NumberedName(name, n).c_str());
    if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->AddObject(window);
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::ResourceRequest(const UI_EVENT &event)
{
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    // The item that sent the command names the kind; without one the last kind chosen.
    std::u16string kind;
    if (const auto *item = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload))
        kind = item->stringId;
    else if (!_currentImageDirectory.empty())
        kind = _currentImageDirectory.substr(1);
    const auto named = [&](const IMAGE_KIND &row) { return CompareNoCase(kind.c_str(), row.className) == 0; };
    _currentImageDirectory = KindWhere(named).directory;
    EnterDirectory(file, _currentImageDirectory.c_str());
    if (!storageService) return -2;
    std::int16_t lock = 1;
    storageService->Query(TWB_QUERY_SET_BROWSE_LOCK, &lock);
    return TWB_RequestFromDialog(storageService, this, static_cast<std::int16_t>(event.eventType));
}

EVENT_TYPE TWB_IMAGE_EDITOR::LoadImage(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    if (!OpenFile()) return ShowError(directoryService);
    if (pendingWindow)
    {
        if (UI_DESKTOP *desktop = TWB_Desktop()) desktop->AddObject(pendingWindow);
        _fileModified = 1;
        pendingWindow = nullptr;
        return event.eventType;
    }
    if (raisedWindow)
    {
        // The image was open already: its window comes to the front as it is.
        TWB_BringToFront(std::exchange(raisedWindow, nullptr));
        return event.eventType;
    }
    const std::uint16_t type =
        KindWhere([&](const IMAGE_KIND &kind) { return _currentImageDirectory == kind.directory; }).type;
    // Read a second time, an image would be drawn in two windows, and a save would write
    // the one over the other: the window that has it comes to the front instead, once the
    // dialog has gone.
    if ((raisedWindow = ImageWindowNamed(name, type)))
    {
        UI_EVENT again = event;
        again.detail.payload = const_cast<TRV_ICHAR *>(raisedWindow->stringId);
        if (inputManager) inputManager->PostEvent(again, POST_AT_BACK);
        return event.eventType;
    }
    {
        TWB_WAIT_POINTER wait;
        pendingWindow = new TWB_IMAGE_WINDOW(name, static_cast<std::uint16_t>(type | (GridWanted() ? IMF_GRID : 0)));
    }
    // A window under the image's name without its pixels would store a blank over it.
    if (!pendingWindow->Loaded())
    {
        delete pendingWindow;
        pendingWindow = nullptr;
        return Report(IMAGE_MSG_UNREADABLE, u"%s", name);
    }
    // The second pass puts the window up once the dialog has gone; the name is copied
    // for it, the dialog's goes with its answer.
    UI_EVENT again = event;
    again.detail.payload = const_cast<TRV_ICHAR *>(pendingWindow->stringId);
    if (inputManager) inputManager->PostEvent(again, POST_AT_BACK);
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::StoreImage(const UI_EVENT &event)
{
    TWB_IMAGE_WINDOW *window = CurrentImageWindow();
    if (!window) return ShowError(storageService);
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    // Under its own name, which writing may rename: a copy.
    const std::u16string name = window->stringId;
    return StoreWindow(window, name, file, TWB_CMD_RESOURCE_STORE) ? event.eventType : -1;
}

EVENT_TYPE TWB_IMAGE_EDITOR::StoreImageAs(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    TWB_IMAGE_WINDOW *window = CurrentImageWindow();
    if (!window) return ShowError(storageService);
    // The dialog that gave the name holds the request its message is about.
    return StoreWindow(window, name, file, 0) ? event.eventType : -1;
}

EVENT_TYPE TWB_IMAGE_EDITOR::DeleteImage(const UI_EVENT &event)
{
    const TRV_ICHAR *name = Name(event);
    if (!name) return event.eventType;
    TRV_STORAGE *file = OpenFile();
    if (!file) return ShowError(directoryService);
    if (!EnterDirectory(file, _currentImageDirectory.empty() ? u"~UI_MOUSE" : _currentImageDirectory.c_str()) ||
        file->DeleteEntry(name) != 0)
    {
        return ShowError(storageService);
    }
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::CloseImage(const UI_EVENT &event)
{
    TWB_IMAGE_WINDOW *window = CurrentImageWindow();
    if (!window) return ShowError(storageService);
    const EVENT_TYPE answer = StoreBeforeClosing(storageService, TWB_CMD_RESOURCE_CLOSE, window);
    if (answer == MSGWIN_REPLY_CANCEL) return -1;
    if (answer == MSGWIN_REPLY_YES)
        if (TRV_STORAGE *file = OpenFile())
        {
            // An image that could not be stored stays open with its changes.
            const std::u16string name = window->stringId;
            if (!StoreWindow(window, name, file, TWB_CMD_RESOURCE_STORE)) return -1;
        }
    RemoveImageWindow(window);
    UpdateAvailability(nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_EDITOR::CloseAllImages(const UI_EVENT &event)
{
    std::vector<TWB_IMAGE_WINDOW *> windows = ImageWindows();
    if (windows.empty()) return ShowError(storageService);
    const EVENT_TYPE answer = StoreBeforeClosing(storageService, TWB_CMD_RESOURCE_CLOSE_ALL, windows.front());
    if (answer == MSGWIN_REPLY_CANCEL) return -1;
    if (answer == MSGWIN_REPLY_YES)
        if (TRV_STORAGE *file = OpenFile())
        {
            TWB_WAIT_POINTER wait;
            std::u16string failedName;
            const int failed = WriteImageWindows(windows, file, &failedName);
            // What was written is in the open file only: it is saved with it.
            _fileModified = 1;
            // None is closed unless all were stored.
            if (failed)
                return TWB_ReportRequestError(storageService, TWB_CMD_RESOURCE_STORE, failedName,
                                              TRV_ErrorWords(failed, file));
        }
    for (TWB_IMAGE_WINDOW *window : windows)
        RemoveImageWindow(window);
    UpdateAvailability(nullptr);
    return event.eventType;
}

// [SECTION] Edit commands

EVENT_TYPE TWB_IMAGE_EDITOR::EditCommand(const UI_EVENT &event)
{
    TWB_IMAGE_WINDOW *window = CurrentImageWindow();
    if (!window) return ShowError(storageService);
    return window->HandleEvent(event);
}
