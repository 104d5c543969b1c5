// Sections:
//   The service files     OpenServiceFile, the manager's windows
//   The exit confirmation ConfirmExit and its dialog
//   The status window     StatusMessage
#include "editor/shell/service_manager.hpp"

#include "editor/shell/shell_seams.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace
{

// The exit confirmation's answer when the program goes on.
constexpr EVENT_TYPE EXIT_REFUSED = -7;

// Opens name read-only along the search path; null when it did not open.
TRV_STORAGE_VIEW *OpenView(const std::u16string &name)
{
    auto *file = new (std::nothrow) TRV_STORAGE_VIEW(name.c_str());
    if (file && file->error != 0)
    {
        delete file;
        file = nullptr;
    }
    return file;
}

UI_WINDOW_OBJECT *FindField(UIW_WINDOW *window, std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &numberId));
}

void SetText(UI_WINDOW_OBJECT *object, const TRV_ICHAR *text)
{
    if (object) object->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The service files
// ---------------------------------------------------------------------------------------

TRV_STORAGE_VIEW *TWB_SERVICE_MANAGER::OpenServiceFile(TRV_STORAGE_VIEW *&cache, const char *name)
{
    if (cache) return cache;
    std::u16string base;
    for (const char *c = name; c && *c; ++c)
        base += static_cast<TRV_ICHAR>(static_cast<unsigned char>(*c));
    const bool textMode = display && display->textMode;
    if (textMode && (cache = OpenView(base + u".t_t"))) return cache;
    const std::u16string lastTried = base + u".trv";
    if ((cache = OpenView(lastTried))) return cache;
    const std::u16string tried = textMode ? base + u".t_t\" or \"" + lastTried : lastTried;

    // Held while the terminal shows the program, the words come out once it is restored.
    std::string directories;
    if (TRV_SEARCH_PATH::global)
        for (const TRV_SEARCH_PATH_ENTRY *entry = TRV_SEARCH_PATH::global->First(); entry; entry = entry->Next())
            directories += (directories.empty() ? "" : ", ") + NarrowPath(entry->View());
    std::fprintf(stderr, "torv: the file \"%s\" was not found in the search path: %s.\n",
                 NarrowPath(tried).c_str(), directories.empty() ? "(none)" : directories.c_str());

    // No service works without its file.
    if (errorSystem)
        errorSystem->ReportFormatted(windowManager, 0, u"Critical Error!  The file \"%s\" cannot be located.",
                                     lastTried.c_str());
    else
        SpeakerTone();
    delete display; // puts the start-up video mode back
    display = nullptr;
    std::exit(-1);
}

void TWB_SERVICE_MANAGER::CloseServiceFile(TRV_STORAGE_VIEW *&cache)
{
    if (helpSystem && helpSystem->storage == cache) helpSystem->SetHelpFile(nullptr, 0);
    delete cache;
    cache = nullptr;
}

UIW_WINDOW *TWB_SERVICE_MANAGER::LoadWindow(const TRV_ICHAR *name)
{
    if (!serviceFileCache) return nullptr;
    auto *window =
        new (std::nothrow) UIW_WINDOW(name, serviceFileCache, nullptr, managerClassTable, managerUserTable);
    if (window && (window->status & OBJS_READ_ERROR))
    {
        delete window;
        window = nullptr;
    }
    return window;
}

// ---------------------------------------------------------------------------------------
// The exit confirmation
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_SERVICE_MANAGER::AskToSave(UI_DESKTOP *desktop, const TRV_ICHAR *fileName)
{
    // Without the dialog nothing can be asked: the program goes on rather than dropping
    // the changes unasked.
    if (!desktop || !serviceFileCache || !twbShellSeams.loadModalDialog || !twbShellSeams.runModal)
        return MSGWIN_REPLY_CANCEL;
    UIW_WINDOW *dialog = twbShellSeams.loadModalDialog(u"SAVE_APPLICATION", serviceFileCache,
                                                       managerClassTable, managerUserTable);
    if (!dialog) return MSGWIN_REPLY_CANCEL;
    if (UI_WINDOW_OBJECT *field = FindField(dialog, SAVE_TEXT_FIELD))
    {
        // The dialog's text is read from a file: it decides the look, not how the name is
        // read.
        const auto *format = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
        TRV_ICHAR text[512];
        FormatTranslatedText(text, 512, format, u"%s", fileName);
        SetText(field, text);
    }
    // F1 in the question shows the manager's own topic of it: the help file in force is
    // that of the service last in front, whose topic of the question's number is another.
    TRV_STORAGE_VIEW *serviceHelp = helpSystem && !helpSystem->ownsStorage ? helpSystem->storage : nullptr;
    if (serviceHelp) helpSystem->SetHelpFile(serviceFileCache, 0);
    desktop->Center(dialog);
    desktop->AddObject(dialog);
    const EVENT_TYPE answer = twbShellSeams.runModal(dialog);
    desktop->RemoveObject(dialog);
    delete dialog;
    if (serviceHelp) helpSystem->SetHelpFile(serviceHelp, 0);
    return answer;
}

EVENT_TYPE TWB_SERVICE_MANAGER::ConfirmExit(UI_SCREEN *, UI_INPUT_MANAGER *, UI_DESKTOP *desktop)
{
    // Text typed into a document since it was written is a change of the file as well,
    // though no command marked it: the exit asks about it rather than drop it.
    if (!_fileModified && TWB_AnyUnwrittenEdits()) _fileModified = 1;
    TRV_STORAGE *file = nullptr;
    if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE); storage && _fileModified)
        storage->Query(TWB_QUERY_GET_FILE, &file);
    // An exit confirmed before ends at once only while nothing is left unsaved: one whose
    // end did not come (a loop of its own passed over it, a Save As still open) asks
    // again about the changes since.
    if (_exitState == ACT_QUIT && !file) return ACT_QUIT;
    if (file && _serviceManager)
    {
        // The name as the host has it: file names keep their case here.
        std::u16string name =
            TRV_STORAGE_VIEW::SplitName(TRV_STORAGE_VIEW::JoinPath(file->Directory(), file->FileName()))
                .fileName;
        SpeakerTone();
        const EVENT_TYPE answer = AskToSave(desktop, name.c_str());
        if (answer == MSGWIN_REPLY_CANCEL)
        {
            // The program goes on, and no exit waits for a save to end it.
            _exitState = 0;
            return EXIT_REFUSED;
        }
        if (answer == MSGWIN_REPLY_YES) return SaveBeforeExit(name.c_str());
    }
    _exitState = ACT_QUIT;
    return ACT_QUIT;
}

EVENT_TYPE TWB_SERVICE_MANAGER::SaveBeforeExit(const TRV_ICHAR *fileName)
{
    // The save goes to the service that owns the file, whatever window is in front: an
    // edited or document window has no File Save of its own.
    UIW_WINDOW *owner = TWB_FindService(ID_WINDOW_EDITOR);
    // Without the window editor, an editor of the other resources saves the same file.
    for (std::int16_t id : {ID_MESSAGE_EDITOR, ID_HELP_EDITOR, ID_DEFAULTS_EDITOR, ID_IMAGE_EDITOR})
        if (!owner) owner = TWB_FindService(id);
    const bool untitled = CompareNoCase(fileName, _serviceManager->UntitledFileName()) == 0;
    // An untitled file is saved as: the file dialog's answer saves it and then posts
    // ACT_QUIT, or clears _exitState when it is cancelled.
    if (untitled) _exitState = ACT_QUIT;
    const EVENT_TYPE result = owner ? owner->HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE, 0)) : -1;
    if (!_fileModified)
    {
        _exitState = ACT_QUIT;
        return ACT_QUIT;
    }
    // The program ends only once nothing is left unsaved: a save that failed, or a Save
    // As that could not even ask, leaves the program running; one still asking for a
    // name (the file's, or a document's) ends it once it has saved.
    _exitState = result >= 0 ? ACT_QUIT : 0;
    return EXIT_REFUSED;
}

// ---------------------------------------------------------------------------------------
// The status window
// ---------------------------------------------------------------------------------------

void TWB_SERVICE_MANAGER::StatusMessage(const TRV_ICHAR *title, const TRV_ICHAR *format, ...)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!title && !format)
    {
        if (!_statusWindow) return;
        if (desktop) desktop->RemoveObject(_statusWindow);
        delete _statusWindow;
        _statusWindow = nullptr;
        _statusField = nullptr;
        return;
    }
    TRV_ICHAR text[512];
    if (format)
    {
        std::va_list arguments;
        va_start(arguments, format);
        FormatTextV(text, 512, format, arguments);
        va_end(arguments);
    }
    const bool opening = !_statusWindow;
    if (opening)
    {
        _statusWindow = LoadWindow(u"STATUS_WINDOW");
        if (!_statusWindow) return;
        if (desktop) desktop->Center(_statusWindow);
        _statusField = FindField(_statusWindow, STATUS_TEXT_FIELD);
    }
    if (title) SetText(_statusWindow, title);
    if (format) SetText(_statusField, text);
    if (opening && desktop) desktop->AddObject(_statusWindow);
}
