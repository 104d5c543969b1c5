// Sections:
//   Helpers
//   Derived classes   the import's table copy, BuildDerivedIdMap, RemapDerivedIds
//   Export            windows, help contexts and message tables into the other file
//   Import            windows, help contexts, message tables, languages and locales
//   The entry point
#include "editors/exchange/resource_copy.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/help/help_window.hpp"
#include "editors/i18n/language_window.hpp"
#include "editors/i18n/locale_window.hpp"
#include "foundation/i18n/international.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/error_words.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/window.hpp"

#include <memory>
#include <new>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

constexpr TRV_ICHAR WINDOW_DIRECTORY[] = u"~UIW_WINDOW";
constexpr TRV_ICHAR HELP_DIRECTORY[] = u"~UI_HELP";
constexpr TRV_ICHAR MESSAGE_DIRECTORY[] = u"~UI_MESSAGE";
// The other file of an export: read-write, opened or created.
constexpr std::uint16_t TARGET_FLAGS = TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE;
// A copied help context: read-write, created afresh, so that nothing of an older and
// longer context of the name stays behind its bytes.
constexpr std::uint16_t CONTEXT_FLAGS = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

struct EXPORT_COPY
{
    std::unique_ptr<TRV_STORAGE> target;
};

struct IMPORT_COPY
{
    std::unique_ptr<TRV_STORAGE> other;
    // The edit-mode object table with the other file's derived classes, and for its
    // class id 3500 + i the open file's (-1: none to be had).
    std::vector<UI_ITEM> objectTableCopy;
    std::vector<std::int16_t> derivedIdMap;
};

EXPORT_COPY exportCopies[TWB_EXCHANGE_KINDS];
IMPORT_COPY importCopies[TWB_EXCHANGE_KINDS];
// The highest help-context number seen in export targets during the run.
std::uint16_t helpExportCounter = 0;


// The directory an import writes into, made when missing.
bool EnterDestination(const TWB_EXCHANGE_EDITOR &editor, TRV_STORAGE *file)
{
    switch (editor.kind)
    {
    case TWB_EXCHANGE_WINDOWS:
        return TWB_EnterDirectory(file, WINDOW_DIRECTORY, true);
    case TWB_EXCHANGE_HELP:
        return TWB_EnterDirectory(file, HELP_DIRECTORY, true);
    case TWB_EXCHANGE_MESSAGES:
        return TWB_EnterDirectory(file, MESSAGE_DIRECTORY, true);
    default:
        if (editor.i18nType && TRV_INTERNATIONAL::MakeTypeDirectory(file, editor.i18nType, 1) == 0) return true;
        file->error = 0;
        return false;
    }
}

// Whether name may be written into the current directory of file: a new name may, an
// existing one when the storage service's question about the answer is answered Yes.
bool Confirmed(const TWB_COPY_REQUEST &request, TRV_STORAGE *file, const TRV_ICHAR *name)
{
    const bool exists = file->FindFirstName(name) != nullptr;
    file->error = 0;
    if (!exists) return true;
    if (!request.answer || !request.editor->storage) return false;
    return request.editor->storage->HandleEvent(*request.answer) == request.answer->eventType;
}

// The highest context number of file's current directory.
std::uint16_t HighestContext(TRV_STORAGE *file)
{
    std::uint16_t highest = 0;
    if (TRV_DIRECTORY_LISTING *listing = file->OpenDirectory(u"."))
    {
        while (TRV_DIRECTORY_RECORD *record = listing->NextEntry())
            if (record->name[0] != u'.' && record->objectId > highest) highest = record->objectId;
        delete listing;
    }
    file->error = 0;
    return highest;
}

// Copies every byte of source's object name into a new object target of destination's
// current directory numbered number.
bool CopyObject(TRV_STORAGE_VIEW *source, TRV_STORAGE *destination, const TRV_ICHAR *name,
                const TRV_ICHAR *target, std::uint16_t number)
{
    TRV_STORED_OBJECT_VIEW from(source, name);
    if (from.error != 0)
    {
        source->error = 0;
        return false;
    }
    TRV_STORED_OBJECT to(destination, target, number, CONTEXT_FLAGS);
    if (to.error != 0)
    {
        destination->error = 0;
        return false;
    }
    std::uint8_t chunk[1024];
    for (int count; (count = from.ReadBytes(chunk, 1, sizeof chunk)) > 0;)
        if (to.WriteBytes(chunk, 1, count) != count) return false;
    return true;
}

// Whether a help context may be written under held, the name a help window holds: the
// question before a replace names that name.
bool ConfirmedContext(const TWB_COPY_REQUEST &request, TRV_STORAGE *file, const std::u16string &held)
{
    TWB_COPY_REQUEST asked = request;
    UI_EVENT answer(0, 0);
    if (request.answer)
    {
        answer = *request.answer;
        answer.detail.payload = const_cast<TRV_ICHAR *>(held.c_str());
        asked.answer = &answer;
    }
    return Confirmed(asked, file, held.c_str());
}

// A window read from file to be written into another one: its buttons and icons write
// their images there too as the window is written, so that the copy shows them as the
// window did here. Null without memory.
//
// The delta file's variants belong to the open file's windows: a window of the other file
// (ofOpenFile false) takes none, though the storage service, which holds the other file
// while an import runs, would have it read as the open file's.
std::unique_ptr<TWB_EDIT_MODE_WINDOW> LoadCopiedWindow(const TRV_ICHAR *name, TRV_STORAGE *file, UI_ITEM *objectTable,
                                                       bool ofOpenFile)
{
    const std::uint16_t status = UI_WINDOW_OBJECT::defaultStatus;
    TRV_STORAGE *const delta = _deltaFile;
    UI_WINDOW_OBJECT::defaultStatus |= OBJS_IN_CALLBACK;
    if (!ofOpenFile) _deltaFile = nullptr;
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> window(
        new (std::nothrow) TWB_EDIT_MODE_WINDOW(name, file, nullptr, objectTable, _editUserTable));
    _deltaFile = delta;
    UI_WINDOW_OBJECT::defaultStatus = status;
    file->error = 0;
    return window;
}

bool IsPlaceholder(const UI_ITEM &row)
{
    return row.text && CompareText(row.text, TWB_DERIVED_OBJECT::_className) == 0;
}

// ---------------------------------------------------------------------------------------
// Derived classes
// ---------------------------------------------------------------------------------------

void FreeTable(IMPORT_COPY &copy)
{
    for (UI_ITEM &row : copy.objectTableCopy)
        if (row.value >= ID_FIRST_DERIVED && row.text != TWB_DERIVED_OBJECT::_className) delete[] row.text;
    copy.objectTableCopy.clear();
    copy.derivedIdMap.clear();
}

// The open file's class id for each of the other file's derived rows from first to the
// end row. A class the open file has (by name, any letter case) keeps its id there; one
// it lacks takes the open file's next free derived row; -1 when none is left.
std::vector<std::int16_t> BuildDerivedIdMap(const UI_ITEM *first)
{
    std::vector<std::int16_t> map;
    UI_ITEM *nextFree = TWB_EditObjectRow(ID_FIRST_DERIVED);
    for (const UI_ITEM *row = first;; ++row)
    {
        if (row->value < ID_FIRST_DERIVED || IsPlaceholder(*row))
        {
            map.push_back(row->value);
            if (row->value == ID_END) break;
            continue;
        }
        std::int16_t classId = -1;
        for (const UI_ITEM *own = _editObjectTable; own->value != ID_END; ++own)
            if (own->text && CompareNoCase(own->text, row->text) == 0)
            {
                classId = own->value;
                break;
            }
        // The search for a free row ends with the table: 30 derived classes at most.
        while (classId < 0 && nextFree && nextFree->value != ID_END)
        {
            UI_ITEM *candidate = nextFree++;
            if (candidate->value < ID_FIRST_DERIVED || !IsPlaceholder(*candidate)) continue;
            candidate->text = DuplicateText(row->text);
            candidate->data = row->data;
            candidate->flags = row->flags;
            classId = candidate->value;
        }
        map.push_back(classId);
    }
    return map;
}

// Gives object and its members the open file's class ids: false when one of them names
// a derived class the map has no id for.
bool RemapDerivedIds(UI_WINDOW_OBJECT *object, const std::vector<std::int16_t> &map)
{
    if (object->objectId >= ID_FIRST_DERIVED)
    {
        const std::size_t index = static_cast<std::size_t>(object->objectId - ID_FIRST_DERIVED);
        if (index >= map.size() || map[index] < ID_FIRST_DERIVED) return false;
        object->objectId = map[index];
    }
    if (object->numberId == NUMID_GEOMETRY) return true;
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                if (!RemapDerivedIds(static_cast<UI_WINDOW_OBJECT *>(node), map)) return false;
    return true;
}

void PrepareWindowImport(IMPORT_COPY &copy)
{
    FreeTable(copy);
    for (const UI_ITEM *row = _editObjectTable;; ++row)
    {
        UI_ITEM item = *row;
        if (item.value >= ID_FIRST_DERIVED && item.value != ID_END)
        {
            item.data = TRV_VOIDF(TWB_DERIVED_OBJECT::New);
            item.text = TWB_DERIVED_OBJECT::_className;
            item.flags = 0;
        }
        copy.objectTableCopy.push_back(item);
        if (row->value == ID_END) break;
    }
    UI_ITEM *first = TWB_WINDOW_EDITOR::LoadDeriveTable(copy.other.get(), copy.objectTableCopy.data());
    if (first) copy.derivedIdMap = BuildDerivedIdMap(first);
}

// ---------------------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------------------

EVENT_TYPE ExportWindow(const TWB_COPY_REQUEST &request, TRV_STORAGE *source, TRV_STORAGE *target)
{
    if (!TWB_EnterDirectory(source, WINDOW_DIRECTORY, false)) return -1;
    if (!TWB_EnterDirectory(target, WINDOW_DIRECTORY, true)) return TWB_ReportTo(request.editor->storage);
    if (!Confirmed(request, target, request.name)) return 0;
    const std::unique_ptr<TWB_EDIT_MODE_WINDOW> window = LoadCopiedWindow(request.name, source, _editObjectTable, true);
    if (!window || (window->status & OBJS_READ_ERROR)) return TWB_ReportTo(request.editor->storage);
    TWB_WINDOW_EDITOR::CopyHelpContexts(source, target, window.get());
    TWB_EnterDirectory(target, WINDOW_DIRECTORY, true);
    window->WriteObject(request.name, target, nullptr, _editObjectTable, _editUserTable);
    if (const int failed = target->error)
    {
        target->error = 0;
        return TWB_ReportTo(request.editor->storage, TRV_ErrorWords(failed, target));
    }
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE ExportHelp(const TWB_COPY_REQUEST &request, TRV_STORAGE *source, TRV_STORAGE *target)
{
    if (!TWB_EnterDirectory(source, HELP_DIRECTORY, false)) return 0;
    if (!TWB_EnterDirectory(target, HELP_DIRECTORY, true)) return TWB_ReportTo(request.editor->storage);
    const std::u16string held = TWB_HelpContextName(request.name);
    if (!ConfirmedContext(request, target, held)) return 0;
    // A context replaced keeps its number: the target's objects name it by it.
    std::uint16_t number = TWB_HelpContextNumber(target, held.c_str());
    if (number == 0)
    {
        const std::uint16_t highest = HighestContext(target);
        if (highest > helpExportCounter) helpExportCounter = highest;
        if (helpExportCounter == 0xFFFF) return TWB_ReportTo(request.editor->storage);
        number = ++helpExportCounter;
    }
    if (!CopyObject(source, target, request.name, held.c_str(), number)) return TWB_ReportTo(request.editor->storage);
    return request.answer ? request.answer->eventType : 0;
}

// Why the message editor would not store the table under its name in file: a copy does
// not either.
std::u16string MessageNameRefusal(const TWB_COPY_REQUEST &request, TRV_STORAGE *file)
{
    const TWB_NAME_REFUSAL refusal = TWB_MessageNameRefusal(*request.editor);
    return refusal ? refusal(request.name, file) : std::u16string();
}

// A table exported to another resource file is copied there whole: the user chose it, and
// a target left without it would pass for a finished export.
EVENT_TYPE ExportMessages(const TWB_COPY_REQUEST &request, TRV_STORAGE *source, TRV_STORAGE *target)
{
    UIW_WINDOW *storage = request.editor->storage;
    if (const std::u16string refusal = MessageNameRefusal(request, target); !refusal.empty())
        return TWB_ReportTo(storage, refusal);
    if (!TWB_EnterDirectory(source, MESSAGE_DIRECTORY, false)) return TWB_ReportTo(storage);
    if (!TWB_EnterDirectory(target, MESSAGE_DIRECTORY, true)) return TWB_ReportTo(storage);
    if (!Confirmed(request, target, request.name)) return 0;
    TRV_LANGUAGE table(request.name, source);
    source->error = 0;
    if (table.WriteMessageTable(request.name, target) != 0)
    {
        target->error = 0;
        return TWB_ReportTo(storage);
    }
    return request.answer ? request.answer->eventType : 0;
}

// ---------------------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------------------

EVENT_TYPE ImportWindow(const TWB_COPY_REQUEST &request, IMPORT_COPY &copy, TRV_STORAGE *destination)
{
    TRV_STORAGE *other = copy.other.get();
    UIW_WINDOW *storage = request.editor->storage;
    // A name the open file's generated parts give something else stays out: its
    // constants would be written over by that, or write over it.
    auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
    if (editor)
        if (const std::u16string refusal = editor->WindowNameRefusal(destination, request.name); !refusal.empty())
            return TWB_ReportTo(storage, refusal);
    if (!TWB_EnterDirectory(destination, WINDOW_DIRECTORY, true)) return TWB_ReportTo(storage);
    if (!Confirmed(request, destination, request.name)) return 0;
    if (!TWB_EnterDirectory(other, WINDOW_DIRECTORY, false) || copy.objectTableCopy.empty())
        return TWB_ReportTo(storage);
    const std::unique_ptr<TWB_EDIT_MODE_WINDOW> window =
        LoadCopiedWindow(request.name, other, copy.objectTableCopy.data(), false);
    if (!window || (window->status & OBJS_READ_ERROR)) return TWB_ReportTo(storage);
    // An object's name that the object editor would not take where it is typed keeps
    // the window out too: the generated sources could not name its constant.
    if (editor)
        if (const std::u16string refusal = editor->ObjectNameRefusal(window.get()); !refusal.empty())
            return TWB_ReportTo(storage, refusal);
    // A class id the open file cannot give (all its derived rows taken, or an id past
    // the derived rows) would name some other class: the window stays out, and so do
    // the help contexts it would have brought.
    if (!RemapDerivedIds(window.get(), copy.derivedIdMap)) return TWB_ReportTo(storage);
    TWB_WINDOW_EDITOR::CopyHelpContexts(other, destination, window.get());
    TWB_EnterDirectory(destination, WINDOW_DIRECTORY, true);
    // The ids are the open file's now: its table names their classes.
    window->WriteObject(request.name, destination, nullptr, _editObjectTable, _editUserTable);
    if (const int failed = destination->error)
    {
        destination->error = 0;
        return TWB_ReportTo(storage, TRV_ErrorWords(failed, destination));
    }
    _fileModified = 1;
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE ImportHelp(const TWB_COPY_REQUEST &request, TRV_STORAGE *other, TRV_STORAGE *destination)
{
    UIW_WINDOW *storage = request.editor->storage;
    if (!TWB_EnterDirectory(destination, HELP_DIRECTORY, true)) return TWB_ReportTo(storage);
    const std::u16string held = TWB_HelpContextName(request.name);
    if (!ConfirmedContext(request, destination, held)) return 0;
    if (!TWB_EnterDirectory(other, HELP_DIRECTORY, false)) return TWB_ReportTo(storage);
    {
        TRV_STORED_OBJECT_VIEW probe(other, request.name);
        other->error = 0;
        if (probe.error != 0) return TWB_ReportTo(storage);
    }
    // A context replaced keeps its number: the destination's objects name it by it. A
    // new one is numbered by the help editor, whose count goes past every number the
    // destination has, so that none is given twice.
    std::uint16_t number = TWB_HelpContextNumber(destination, held.c_str());
    if (number == 0)
    {
        const std::uint16_t highest = HighestContext(destination);
        if (request.editor->nextHelpContext)
        {
            do
                number = request.editor->nextHelpContext();
            while (number != 0 && number <= highest);
        }
        else if (highest != 0xFFFF)
            number = static_cast<std::uint16_t>(highest + 1);
    }
    if (number == 0) return TWB_ReportTo(storage);
    if (!CopyObject(other, destination, request.name, held.c_str(), number)) return TWB_ReportTo(storage);
    _fileModified = 1;
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE ImportMessages(const TWB_COPY_REQUEST &request, TRV_STORAGE *other, TRV_STORAGE *destination)
{
    UIW_WINDOW *storage = request.editor->storage;
    if (const std::u16string refusal = MessageNameRefusal(request, destination); !refusal.empty())
        return TWB_ReportTo(storage, refusal);
    if (!TWB_EnterDirectory(destination, MESSAGE_DIRECTORY, true)) return TWB_ReportTo(storage);
    if (!Confirmed(request, destination, request.name)) return 0;
    if (!TWB_EnterDirectory(other, MESSAGE_DIRECTORY, false)) return TWB_ReportTo(storage);
    TRV_LANGUAGE table(request.name, other);
    other->error = 0;
    if (table.WriteMessageTable(request.name, destination) != 0)
    {
        destination->error = 0;
        return TWB_ReportTo(storage);
    }
    _fileModified = 1;
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE ImportInternational(const TWB_COPY_REQUEST &request, TRV_STORAGE *destination)
{
    UIW_WINDOW *storage = request.editor->storage;
    const TRV_ICHAR *type = request.editor->i18nType;
    if (!type) return TWB_ReportTo(storage);
    if (TRV_INTERNATIONAL::MakeTypeDirectory(destination, type, 1) != 0)
    {
        destination->error = 0;
        return TWB_ReportTo(storage);
    }
    if (!Confirmed(request, destination, request.name)) return 0;
    // The window reads itself from the storage service's file: the other file now.
    std::unique_ptr<UIW_WINDOW> window;
    if (CompareText(type, TRV_LANGUAGE::TYPE_NAME) == 0)
        window.reset(new (std::nothrow) TWB_LANGUAGE_WINDOW(request.name));
    else
        window.reset(new (std::nothrow) TWB_LOCALE_WINDOW(request.name));
    if (!window) return TWB_ReportTo(storage);
    window->WriteObject(request.name, destination, nullptr, nullptr, nullptr);
    if (const int failed = destination->error)
    {
        destination->error = 0;
        return TWB_ReportTo(storage, TRV_ErrorWords(failed, destination));
    }
    _fileModified = 1;
    return request.answer ? request.answer->eventType : 0;
}

// ---------------------------------------------------------------------------------------
// The steps
// ---------------------------------------------------------------------------------------

EVENT_TYPE BeginExport(const TWB_COPY_REQUEST &request, EXPORT_COPY &copy)
{
    copy.target.reset(new (std::nothrow) TRV_STORAGE(request.name, TARGET_FLAGS));
    if (!copy.target || copy.target->error != 0)
    {
        copy.target.reset();
        return TWB_ReportTo(request.editor->storage);
    }
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE BeginImport(const TWB_COPY_REQUEST &request, IMPORT_COPY &copy)
{
    const TWB_EXCHANGE_EDITOR &editor = *request.editor;
    FreeTable(copy);
    copy.other.reset();
    if (editor.kind == TWB_EXCHANGE_I18N && !editor.i18nType) return TWB_ReportTo(editor.storage);
    copy.other.reset(new (std::nothrow) TRV_STORAGE(request.name, TRV_OPEN_READ_WRITE));
    if (!copy.other || copy.other->error != 0)
    {
        copy.other.reset();
        return TWB_ReportTo(editor.directory);
    }
    // Without its directory the objects would land wherever the destination stood.
    if (!EnterDestination(editor, request.openFile))
    {
        copy.other.reset();
        return TWB_ReportTo(editor.directory);
    }
    if (editor.kind == TWB_EXCHANGE_WINDOWS) PrepareWindowImport(copy);
    if (editor.storage) editor.storage->Query(TWB_QUERY_SET_FILE, copy.other.get());
    EnterDestination(editor, request.openFile);
    return request.answer ? request.answer->eventType : 0;
}

EVENT_TYPE Object(const TWB_COPY_REQUEST &request)
{
    const TWB_EXCHANGE_KIND kind = request.editor->kind;
    const EVENT_TYPE code = request.answer ? request.answer->eventType : 0;
    if (request.exporting)
    {
        TRV_STORAGE *target = exportCopies[kind].target.get();
        if (!target || !request.openFile) return -1;
        switch (kind)
        {
        case TWB_EXCHANGE_WINDOWS:
            return ExportWindow(request, request.openFile, target);
        case TWB_EXCHANGE_HELP:
            return ExportHelp(request, request.openFile, target);
        case TWB_EXCHANGE_MESSAGES:
            return ExportMessages(request, request.openFile, target);
        default:
            return code; // not offered
        }
    }
    IMPORT_COPY &copy = importCopies[kind];
    if (!copy.other || !request.openFile) return -1;
    switch (kind)
    {
    case TWB_EXCHANGE_WINDOWS:
        return ImportWindow(request, copy, request.openFile);
    case TWB_EXCHANGE_HELP:
        return ImportHelp(request, copy.other.get(), request.openFile);
    case TWB_EXCHANGE_MESSAGES:
        return ImportMessages(request, copy.other.get(), request.openFile);
    default:
        return ImportInternational(request, request.openFile);
    }
}

EVENT_TYPE End(const TWB_COPY_REQUEST &request)
{
    const TWB_EXCHANGE_KIND kind = request.editor->kind;
    const EVENT_TYPE code = request.answer ? request.answer->eventType : 0;
    if (request.exporting)
    {
        EXPORT_COPY &copy = exportCopies[kind];
        if (!copy.target) return -1;
        const bool committed = copy.target->Commit(0) == 0;
        copy.target.reset();
        return committed ? code : TWB_ReportTo(request.editor->storage);
    }
    IMPORT_COPY &copy = importCopies[kind];
    if (!copy.other) return -1;
    if (request.editor->storage) request.editor->storage->Query(TWB_QUERY_SET_FILE, request.openFile);
    copy.other.reset();
    FreeTable(copy);
    return code;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The entry point
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_CopyResources(const TWB_COPY_REQUEST &request)
{
    if (!request.editor || request.editor->kind < 0 || request.editor->kind >= TWB_EXCHANGE_KINDS) return -1;
    switch (request.step)
    {
    case TWB_COPY_BEGIN:
        if (!request.name || !request.openFile) return -1;
        return request.exporting ? BeginExport(request, exportCopies[request.editor->kind])
                                 : BeginImport(request, importCopies[request.editor->kind]);
    case TWB_COPY_OBJECT:
        if (!request.name) return -1;
        return Object(request);
    case TWB_COPY_END:
        return End(request);
    }
    return -1;
}
