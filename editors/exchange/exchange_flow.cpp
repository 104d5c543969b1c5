// Sections:
//   The state of each kind
//   Export
//   Import
#include "editors/exchange/exchange_flow.hpp"

#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editors/document/document_editor.hpp"
#include "editors/exchange/resource_copy.hpp"
#include "editors/exchange/text_exchange.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/window.hpp"

#include <memory>
#include <new>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// The state of each kind
// ---------------------------------------------------------------------------------------

namespace
{

struct EXPORT_STATE
{
    TRV_STORAGE *source = nullptr;       // the open file at File Export (not owned)
    std::unique_ptr<TRV_DISK_FILE> text; // the text target
    bool resourceTarget = false;         // the copy keeps a resource target
};

struct IMPORT_STATE
{
    TRV_STORAGE *destination = nullptr; // the open file at File Import (not owned)
    bool resourceSource = false;        // the copy keeps the other resource file
    std::vector<std::u16string> copied; // the windows copied in so far
};

EXPORT_STATE exports[TWB_EXCHANGE_KINDS];
IMPORT_STATE imports[TWB_EXCHANGE_KINDS];

// While the storage dialog offers the objects of an export or an import, the flow holds
// pointers to the open file, and during an import the storage service holds the other
// file in its place, which every other editor would take for the open file (a save would
// commit it, File New delete it). So from the moment the flow waits for the dialog until
// its final answer, the dialog stays in front: modal, and kept by the desktop, whose close
// would end the dialog with no final answer and leave the other file there for good. The
// flags it had before come back with the final answer (or when the dialog cannot open).
struct HELD_DIALOG
{
    UIW_WINDOW *dialog = nullptr;
    std::uint16_t flags = 0; // of OBJA_MODAL and OBJA_NO_CLOSE, as they were
};

constexpr std::uint16_t HOLDING_FLAGS = OBJA_MODAL | OBJA_NO_CLOSE;
HELD_DIALOG held;

void ReleaseDialog()
{
    if (!held.dialog) return;
    held.dialog->advancedFlags =
        static_cast<std::uint16_t>((held.dialog->advancedFlags & ~HOLDING_FLAGS) | held.flags);
    held = HELD_DIALOG();
}

void HoldDialog(const TWB_EXCHANGE_EDITOR &editor)
{
    ReleaseDialog();
    if (!editor.storage) return;
    held.dialog = editor.storage;
    held.flags = editor.storage->advancedFlags & HOLDING_FLAGS;
    editor.storage->advancedFlags |= HOLDING_FLAGS;
}

const TRV_ICHAR *NameOf(const UI_EVENT &event)
{
    return static_cast<const TRV_ICHAR *>(event.detail.payload);
}

TRV_STORAGE *OpenFileOf(const TWB_EXCHANGE_EDITOR &editor)
{
    TRV_STORAGE *file = nullptr;
    if (editor.storage) editor.storage->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

void Post(EVENT_TYPE code)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(code, 0), POST_AT_BACK);
}

EVENT_TYPE Copy(const TWB_EXCHANGE_EDITOR &editor, TWB_COPY_STEP step, bool exporting, TRV_STORAGE *openFile,
                const TRV_ICHAR *name, const UI_EVENT *answer)
{
    return TWB_CopyResources(TWB_COPY_REQUEST{step, exporting, &editor, openFile, name, answer});
}

bool WriteText(const TWB_EXCHANGE_EDITOR &editor, TRV_DISK_FILE &target, TRV_STORAGE *source,
               const TRV_ICHAR *name, std::vector<TWB_LEFT_OUT> &leftOut)
{
    switch (editor.kind)
    {
    case TWB_EXCHANGE_WINDOWS:
        return TWB_TEXT_EXCHANGE::WriteWindowText(target, source, name, &leftOut);
    case TWB_EXCHANGE_HELP:
        return TWB_TEXT_EXCHANGE::WriteHelpText(target, source, name, &leftOut);
    case TWB_EXCHANGE_I18N:
        return true;
    default:
        return TWB_TEXT_EXCHANGE::WriteMessageText(target, source, name, &leftOut);
    }
}

// What an export left out, in the words of the storage service's table, whose message of
// the refused export it follows. A table without those words still names the texts.
std::u16string LeftOutText(const TWB_EXCHANGE_EDITOR &editor, const std::vector<TWB_LEFT_OUT> &leftOut)
{
    if (const auto *storage = dynamic_cast<const TWB_STORAGE_SERVICE *>(editor.storage))
        return TWB_TEXT_EXCHANGE::LeftOutText(leftOut, storage->messageTable);
    return TWB_TEXT_EXCHANGE::LeftOutText(leftOut, TRV_LANGUAGE());
}

int ReadText(const TWB_EXCHANGE_EDITOR &editor, const TRV_ICHAR *path, TRV_STORAGE *destination,
             std::vector<std::u16string> &written, std::u16string &refused)
{
    switch (editor.kind)
    {
    case TWB_EXCHANGE_WINDOWS:
        return TWB_TEXT_EXCHANGE::ReadWindowText(path, destination, &written);
    case TWB_EXCHANGE_HELP:
        return TWB_TEXT_EXCHANGE::ReadHelpText(path, destination, editor.nextHelpContext, editor.messages,
                                               &written);
    case TWB_EXCHANGE_I18N:
        return TWB_TEXT_DECLINED; // no text format: every name is a resource file
    default:
        return TWB_TEXT_EXCHANGE::ReadMessageText(path, destination, &written, TWB_MessageNameRefusal(editor),
                                                  &refused);
    }
}

// A help, message, language or locale window open on a resource that an import has just
// replaced would show the old one and, stored or saved, write it back over the import
// without a word: it reads what the import wrote instead. The file tells names apart by
// their letter case, and a language from a locale of its name: the window of another
// resource stays as it is.
void ShowImported(const TWB_EXCHANGE_EDITOR &editor, TRV_STORAGE *file, const std::u16string &name)
{
    if (editor.kind == TWB_EXCHANGE_WINDOWS) return;
    auto *documents = dynamic_cast<TWB_DOCUMENT_EDITOR *>(editor.editor);
    if (!documents || !file) return;
    for (UIW_WINDOW *document : documents->Documents())
    {
        if (CompareText(document->stringId, name.c_str()) != 0 ||
            documents->DocumentKind(document) != documents->LoadKind() || !documents->EnterResourceDirectory(file))
            continue;
        document->ReadObject(name.c_str(), file, nullptr, nullptr, nullptr);
        file->error = 0;
    }
    // The copy of the next object expects the resource directory current.
    documents->EnterResourceDirectory(file);
    file->error = 0;
}

// An edit window open on a window that an import has replaced would store the old one
// back over it at the next save, which stores every open edit window: the window editor
// opens it again as the file now has it. Pre: the storage service holds file again.
void ReopenImportedWindows(const TWB_EXCHANGE_EDITOR &editor, TRV_STORAGE *file,
                           const std::vector<std::u16string> &names)
{
    if (editor.kind != TWB_EXCHANGE_WINDOWS || !file) return;
    if (auto *windows = dynamic_cast<TWB_WINDOW_EDITOR *>(editor.editor)) windows->ReopenEditWindows(file, names);
}

} // namespace

TWB_NAME_REFUSAL TWB_MessageNameRefusal(const TWB_EXCHANGE_EDITOR &editor)
{
    auto *messages = editor.kind == TWB_EXCHANGE_MESSAGES ? dynamic_cast<TWB_MESSAGE_EDITOR *>(editor.editor) : nullptr;
    if (!messages) return nullptr;
    return [messages](const TRV_ICHAR *name, TRV_STORAGE_VIEW *file) { return messages->NameRefusal(name, file); };
}

// ---------------------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_ExportResources(const TWB_EXCHANGE_EDITOR &editor, const UI_EVENT &event)
{
    EXPORT_STATE &state = exports[editor.kind];
    switch (event.eventType)
    {
    case TWB_CMD_FILE_EXPORT:
    {
        TRV_STORAGE *file = OpenFileOf(editor);
        if (!file) return TWB_ReportTo(editor.directory);
        ReleaseDialog();
        state.text.reset();
        state.resourceTarget = false;
        state.source = file;
        return editor.fileRequest ? editor.fileRequest(event) : -2;
    }
    case -TWB_CMD_FILE_EXPORT:
    {
        const TRV_ICHAR *path = NameOf(event);
        if (!path) return event.eventType;
        state.text.reset();
        state.resourceTarget = false;
        if (!state.source || state.source != OpenFileOf(editor)) return TWB_ReportTo(editor.directory);
        if (TWB_IsTextFileName(path))
        {
            state.text.reset(new (std::nothrow) TRV_DISK_FILE(path, TRV_DISK_WRITE));
            if (!state.text || state.text->Handle() == -1)
            {
                state.text.reset();
                return TWB_ReportTo(editor.directory);
            }
        }
        else
        {
            const EVENT_TYPE begun = Copy(editor, TWB_COPY_BEGIN, true, state.source, path, &event);
            if (begun == -1) return -1;
            state.resourceTarget = true;
        }
        HoldDialog(editor);
        Post(TWB_CMD_RESOURCE_EXPORT);
        return event.eventType;
    }
    case TWB_CMD_RESOURCE_EXPORT:
    {
        if (!state.text && !state.resourceTarget) return -1;
        const EVENT_TYPE asked = editor.resourceRequest ? editor.resourceRequest(event) : -2;
        if (asked == -1) ReleaseDialog();
        return asked;
    }
    case -TWB_CMD_RESOURCE_EXPORT:
    {
        const TRV_ICHAR *name = NameOf(event);
        if (!name)
        {
            ReleaseDialog();
            if (state.resourceTarget) Copy(editor, TWB_COPY_END, true, state.source, nullptr, &event);
            state.text.reset();
            state.resourceTarget = false;
            return event.eventType;
        }
        if (state.text)
        {
            // What the file cannot bring back is told, naming the resource; the rest of
            // it and the other resources are written all the same.
            std::vector<TWB_LEFT_OUT> leftOut;
            if (!WriteText(editor, *state.text, state.source, name, leftOut))
                return TWB_ReportTo(editor.storage);
            if (!leftOut.empty()) return TWB_ReportTo(editor.storage, LeftOutText(editor, leftOut));
            return event.eventType;
        }
        if (state.resourceTarget) return Copy(editor, TWB_COPY_OBJECT, true, state.source, name, &event);
        return -1;
    }
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_ImportResources(const TWB_EXCHANGE_EDITOR &editor, const UI_EVENT &event)
{
    IMPORT_STATE &state = imports[editor.kind];
    switch (event.eventType)
    {
    case TWB_CMD_FILE_IMPORT:
    {
        TRV_STORAGE *file = OpenFileOf(editor);
        if (!file) return TWB_ReportTo(editor.directory);
        ReleaseDialog();
        state.destination = file;
        return editor.fileRequest ? editor.fileRequest(event) : -2;
    }
    case -TWB_CMD_FILE_IMPORT:
    {
        const TRV_ICHAR *path = NameOf(event);
        if (!path) return event.eventType;
        // Only the file that File Import found open may receive: any other was closed
        // since, or never asked for.
        if (!state.destination || state.destination != OpenFileOf(editor)) return TWB_ReportTo(editor.directory);
        std::vector<std::u16string> written;
        std::u16string refused;
        const int read = ReadText(editor, path, state.destination, written, refused);
        // What was written before a failure is in the open file all the same.
        if (read == TWB_TEXT_CHANGED || !written.empty()) _fileModified = 1;
        for (const std::u16string &name : written)
            ShowImported(editor, state.destination, name);
        ReopenImportedWindows(editor, state.destination, written);
        if (read == TWB_TEXT_FAILED) return TWB_ReportTo(editor.directory);
        // The tables the editor would not store under their names stayed out: it says why.
        if (!refused.empty()) return TWB_ReportTo(editor.directory, refused);
        if (read != TWB_TEXT_DECLINED) return event.eventType;
        const EVENT_TYPE begun = Copy(editor, TWB_COPY_BEGIN, false, state.destination, path, &event);
        if (begun == -1) return -1;
        state.resourceSource = true;
        state.copied.clear();
        HoldDialog(editor);
        Post(TWB_CMD_RESOURCE_IMPORT);
        return event.eventType;
    }
    case TWB_CMD_RESOURCE_IMPORT:
    {
        if (!state.resourceSource) return -1;
        const EVENT_TYPE asked = editor.resourceRequest ? editor.resourceRequest(event) : -2;
        // No dialog, no final answer: the open file goes back to the storage service now.
        if (asked == -1)
        {
            ReleaseDialog();
            Copy(editor, TWB_COPY_END, false, state.destination, nullptr, &event);
            state.resourceSource = false;
            state.copied.clear();
        }
        return asked;
    }
    case -TWB_CMD_RESOURCE_IMPORT:
    {
        const TRV_ICHAR *name = NameOf(event);
        if (!state.resourceSource) return -1;
        if (name)
        {
            const std::u16string copied = name;
            const EVENT_TYPE answer = Copy(editor, TWB_COPY_OBJECT, false, state.destination, copied.c_str(), &event);
            if (answer == event.eventType)
            {
                ShowImported(editor, state.destination, copied);
                state.copied.push_back(copied);
            }
            return answer;
        }
        ReleaseDialog();
        Copy(editor, TWB_COPY_END, false, state.destination, nullptr, &event);
        state.resourceSource = false;
        ReopenImportedWindows(editor, state.destination, state.copied);
        state.copied.clear();
        return event.eventType;
    }
    default:
        return -1;
    }
}
