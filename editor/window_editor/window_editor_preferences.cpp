// Sections:
//   The configuration file
//   The preferences window
#include "editor/window_editor/window_editor_preferences.hpp"

#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/errors.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace
{

// Carries the window editor's options between three places: a record in the configuration file,
// the storage service with the display, and the fields of a dialog. ReadPreferences puts the
// record into the service and the display, and WritePreferences takes the values back from there,
// so the file never sees the dialog directly. The dialog follows the same path: Fill copies
// service and display into the fields, Apply checks the fields and copies them back, and only then
// does OK have the editor write the file. The delta file stands apart: opening or closing it takes
// effect at once and is not recorded.
constexpr TRV_ICHAR RECORD_NAME[] = u"TWB_WINDOW_EDITOR";
constexpr std::int16_t MAX_REVISIONS = 9;

const TRV_ICHAR *ConfigFile()
{
    return _serviceManager ? _serviceManager->ConfigFileName() : u"torv.cfg";
}
const TRV_ICHAR *ConfigDirectory()
{
    return _serviceManager ? _serviceManager->ConfigDirectoryName() : u"~CONFIG";
}
// Never null, so ShowDeltaFile can hand the result straight to a field.
const TRV_ICHAR *NoFile()
{
    const TRV_ICHAR *text = _serviceManager ? _serviceManager->NoFileText() : nullptr;
    return text ? text : u"";
}

// The value starts at 0, so without a storage service each option reads as 0: no backups, and the
// write flags off.
std::int16_t Ask(UIW_WINDOW *storage, std::int16_t request)
{
    std::int16_t value = 0;
    if (storage) storage->Query(request, &value);
    return value;
}

// Query takes the value by address; the by-value parameter gives it a variable to point at, so
// callers can pass plain expressions.
void Tell(UIW_WINDOW *storage, std::int16_t request, std::int16_t value)
{
    if (storage) storage->Query(request, &value);
}

std::u16string PathOf(const TRV_STORAGE &file)
{
    return TRV_STORAGE_VIEW::JoinPath(file.Directory(), file.FileName());
}

} // namespace

// ---------------------------------------------------------------------------------------
// The configuration file
// ---------------------------------------------------------------------------------------

void TWB_WINDOW_EDITOR::ReadPreferences()
{
    // A missing file, directory or record is no error here: the function returns and the values
    // already in use stay.
    TRV_STORAGE_VIEW file(ConfigFile());
    if (file.error != 0 || file.ChangeDirectory(ConfigDirectory()) != 0) return;
    TRV_STORED_OBJECT_VIEW record(&file, RECORD_NAME);
    if (record.error != 0) return;
    std::int16_t revisions = 0;
    std::int16_t writeHpp = 0;
    std::int16_t writeCpp = 0;
    TRV_ICHAR *extension = nullptr;
    std::int16_t ratios[4] = {};
    // The fields must be read in the order WritePreferences writes them: revisions, the two write
    // flags, the extension, then the ratios. Nothing is applied until these first four have been
    // read, so a record cut short within them changes no option.
    if (record.ReadInt16(revisions) != 2 || record.ReadInt16(writeHpp) != 2 || record.ReadInt16(writeCpp) != 2 ||
        record.ReadNewText(extension) < 0)
    {
        delete[] extension;
        return;
    }
    // A commit keeps one digit's worth of backups, ".bk1" to ".bk9".
    if (revisions >= 0 && revisions <= MAX_REVISIONS) Tell(storageService, TWB_QUERY_SET_REVISIONS, revisions);
    Tell(storageService, TWB_QUERY_SET_WRITE_HPP, writeHpp);
    Tell(storageService, TWB_QUERY_SET_WRITE_CPP, writeCpp);
    // The storage service refuses an extension that is no extension.
    if (storageService) storageService->Query(TWB_QUERY_SET_EXTENSION, extension);
    delete[] extension;
    // The options above are already in force here. All four ratios are read before the first is
    // used, so a record that ends early, as one written without a display does, leaves the
    // display's ratios untouched.
    for (std::int16_t &ratio : ratios)
        if (record.ReadInt16(ratio) != 2) return;
    // A ratio below 1 would divide by zero or turn the mini-cells round: the display's
    // own value stays.
    if (!display) return;
    std::int32_t *targets[4] = {&display->miniNumeratorX, &display->miniDenominatorX, &display->miniNumeratorY,
                                &display->miniDenominatorY};
    for (int i = 0; i < 4; ++i)
        if (ratios[i] >= 1) *targets[i] = ratios[i];
}

// Tries an existing file first, opened without the create flag. If that fails, it opens or creates
// one in the directory of the second search path entry, and as a last resort under the plain name.
// With fewer than two usable entries the path stays the plain name. A failure is reported here and
// not returned, so callers go on either way.
void TWB_WINDOW_EDITOR::WritePreferences()
{
    auto file = std::make_unique<TRV_STORAGE>(ConfigFile(), TRV_OPEN_READ_WRITE);
    if (file->error != 0)
    {
        std::u16string path = ConfigFile();
        TRV_SEARCH_PATH_ENTRY *first = TRV_SEARCH_PATH::global ? TRV_SEARCH_PATH::global->First() : nullptr;
        TRV_SEARCH_PATH_ENTRY *second = first ? first->Next() : nullptr;
        if (first && !first->View().empty() && second && !second->View().empty())
            path = TRV_STORAGE_VIEW::JoinPath(std::u16string(second->View()), path);
        file = std::make_unique<TRV_STORAGE>(path.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        if (file->error != 0)
            file = std::make_unique<TRV_STORAGE>(ConfigFile(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    }
    if (const int failed = WritePreferences(*file)) ReportPreferencesNotSaved(*file, failed);
}

// Returns 0 when the record has been written and committed, otherwise an error number for the
// report.
int TWB_WINDOW_EDITOR::WritePreferences(TRV_STORAGE &file)
{
    if (file.error != 0) return file.error;
    if (file.ChangeDirectory(ConfigDirectory()) != 0)
    {
        // The failed change of directory may simply mean that the directory is not there yet. Its
        // error is cleared so that what is returned below belongs to the attempt to make it.
        file.error = 0;
        if (file.MakeDirectory(ConfigDirectory()) != 0 || file.ChangeDirectory(ConfigDirectory()) != 0)
            return file.error ? file.error : int(TRV_EACCES);
    }
    {
        // The inner block ends the record's life before the commit below, so the object is closed
        // by the time the file is committed.
        TRV_STORED_OBJECT record(&file, RECORD_NAME, 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        if (record.error != 0) return record.error;
        record.WriteInt16(Ask(storageService, TWB_QUERY_GET_REVISIONS));
        record.WriteInt16(Ask(storageService, TWB_QUERY_GET_WRITE_HPP));
        record.WriteInt16(Ask(storageService, TWB_QUERY_GET_WRITE_CPP));
        const TRV_ICHAR *extension = nullptr;
        if (storageService) storageService->Query(TWB_QUERY_GET_EXTENSION, &extension);
        record.WriteText(extension ? extension : u"");
        // Without a display the record ends after the extension, which ReadPreferences accepts.
        // Ratios that came from the dialog or from this record were 16-bit to begin with, so the
        // cast keeps them whole.
        if (display)
            for (std::int32_t ratio : {display->miniNumeratorX, display->miniDenominatorX, display->miniNumeratorY,
                                       display->miniDenominatorY})
                record.WriteInt16(static_cast<std::int16_t>(ratio));
        // The writes are not checked one by one; the error word is looked at once, after the last
        // of them, and a failure returns before the commit.
        if (record.error != 0) return record.error;
    }
    return file.Commit(0) == 0 ? 0 : file.error;
}

void TWB_WINDOW_EDITOR::ReportPreferencesNotSaved(const TRV_STORAGE &file, int error)
{
    ReportWithCause(MSG_PREFERENCES_NOT_SAVED, file.FileName().c_str(), error, &file);
}

EVENT_TYPE TWB_WINDOW_EDITOR::FilePreferences(const UI_EVENT &event)
{
    auto *preferences = new (std::nothrow) TWB_WINDOW_PREFERENCES(this);
    if (!preferences) return -1;
    if (windowManager) windowManager->AddObject(preferences);
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// The preferences window
// ---------------------------------------------------------------------------------------

TWB_WINDOW_PREFERENCES::TWB_WINDOW_PREFERENCES(TWB_WINDOW_EDITOR *windowEditor)
    : UIW_WINDOW(u"TWB_WINDOW_PREFERENCES", TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable,
                 _windowEditorUserTable),
      editor(windowEditor)
{
    // The base constructor has loaded the window by now, so Field can find the fields to fill.
    Fill();
    if (auto *desktop = TWB_Desktop()) desktop->Center(this);
}

// The editor pointer is borrowed, and the delta file is left alone: it stays in use after the
// dialog has gone.
TWB_WINDOW_PREFERENCES::~TWB_WINDOW_PREFERENCES() = default;

// Null when the dialog has no such field, which the helpers below check for. The qualified call
// goes to the base class's Query, whatever a derived class overrides.
UI_WINDOW_OBJECT *TWB_WINDOW_PREFERENCES::Field(std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

// The dialog's number fields are integer fields: their values are 16-bit.
void TWB_WINDOW_PREFERENCES::SetValue(std::uint16_t numberId, std::int16_t value)
{
    if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_SET_VALUE, &value);
}

// A missing field reads as 0. For a ratio that is below 1, so Apply refuses it.
std::int16_t TWB_WINDOW_PREFERENCES::Value(std::uint16_t numberId)
{
    std::int16_t value = 0;
    if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_GET_VALUE, &value);
    return value;
}

void TWB_WINDOW_PREFERENCES::SetText(std::uint16_t numberId, const TRV_ICHAR *text)
{
    if (UI_WINDOW_OBJECT *field = Field(numberId)) field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
}

std::u16string TWB_WINDOW_PREFERENCES::Text(std::uint16_t numberId)
{
    return TWB_TextOf(Field(numberId));
}

// Changes the status bit and nothing else; the field is not asked to redraw.
void TWB_WINDOW_PREFERENCES::Select(std::uint16_t numberId, bool selected)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    if (!field) return;
    if (selected)
        field->status |= OBJS_SELECTED;
    else
        field->status &= static_cast<std::uint16_t>(~OBJS_SELECTED);
}

bool TWB_WINDOW_PREFERENCES::Selected(std::uint16_t numberId)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    return field && (field->status & OBJS_SELECTED);
}

void TWB_WINDOW_PREFERENCES::ShowDeltaFile()
{
    // The temporary path lives until SetText returns, so the field has to take the text during the
    // call.
    SetText(FIELD_DELTA_PATH, _deltaFile ? PathOf(*_deltaFile).c_str() : NoFile());
}

void TWB_WINDOW_PREFERENCES::Fill()
{
    UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE);
    SetValue(FIELD_REVISIONS, Ask(storage, TWB_QUERY_GET_REVISIONS));
    // The service lends this text: unlike the one from ReadNewText, it is not deleted here.
    const TRV_ICHAR *extension = nullptr;
    if (storage) storage->Query(TWB_QUERY_GET_EXTENSION, &extension);
    SetText(FIELD_EXTENSION, extension ? extension : u"");
    Select(FIELD_WRITE_HPP, Ask(storage, TWB_QUERY_GET_WRITE_HPP) != 0);
    Select(FIELD_WRITE_CPP, Ask(storage, TWB_QUERY_GET_WRITE_CPP) != 0);
    if (display)
    {
        const auto shown = [](std::int32_t ratio) { return static_cast<std::int16_t>(ratio); };
        SetValue(FIELD_NUMERATOR_X, shown(display->miniNumeratorX));
        // A denominator of 0 is shown as 1, so that OK does not refuse a value the user never
        // typed. The numerators are shown as they are.
        SetValue(FIELD_DENOMINATOR_X, shown(display->miniDenominatorX ? display->miniDenominatorX : 1));
        SetValue(FIELD_NUMERATOR_Y, shown(display->miniNumeratorY));
        SetValue(FIELD_DENOMINATOR_Y, shown(display->miniDenominatorY ? display->miniDenominatorY : 1));
    }
    ShowDeltaFile();
}

// Both checks come before the first change, so a refusal leaves the service and the display as
// they were. Without an error system or an editor the refusal is silent, and only the false result
// tells of it.
bool TWB_WINDOW_PREFERENCES::Apply()
{
    const std::int32_t ratios[4] = {Value(FIELD_NUMERATOR_X), Value(FIELD_DENOMINATOR_X), Value(FIELD_NUMERATOR_Y),
                                    Value(FIELD_DENOMINATOR_Y)};
    // A ratio below 1 would make every mini-cell position divide by zero.
    for (std::int32_t ratio : ratios)
        if (ratio < 1)
        {
            if (errorSystem && editor)
                errorSystem->ReportFormatted(windowManager, 0, u"%s",
                                             editor->messageTable.FindText(TWB_WINDOW_EDITOR::MSG_BAD_RATIO));
            return false;
        }
    // The storage service takes no extension that is none: said here, not dropped unseen.
    const std::u16string extension = Text(FIELD_EXTENSION);
    if (!TWB_STORAGE_SERVICE::IsExtension(extension))
    {
        if (errorSystem && editor)
        {
            TRV_ICHAR message[512] = u"";
            editor->messageTable.Format(message, 512, TWB_WINDOW_EDITOR::MSG_BAD_EXTENSION, u"%s", extension.c_str());
            // The finished message goes through "%s", so a percent sign typed into the extension
            // is printed and not taken as a format directive.
            errorSystem->ReportFormatted(windowManager, 0, u"%s", message);
        }
        return false;
    }
    UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE);
    // A count the field's own check was told to let through is taken as a save takes it,
    // one digit's worth: the file then keeps the count the run uses, which the next start
    // takes back.
    Tell(storage, TWB_QUERY_SET_REVISIONS, std::clamp<std::int16_t>(Value(FIELD_REVISIONS), 0, MAX_REVISIONS));
    if (storage) storage->Query(TWB_QUERY_SET_EXTENSION, const_cast<TRV_ICHAR *>(extension.c_str()));
    Tell(storage, TWB_QUERY_SET_WRITE_HPP, Selected(FIELD_WRITE_HPP) ? 1 : 0);
    Tell(storage, TWB_QUERY_SET_WRITE_CPP, Selected(FIELD_WRITE_CPP) ? 1 : 0);
    if (display)
    {
        display->miniNumeratorX = ratios[0];
        display->miniDenominatorX = ratios[1];
        display->miniNumeratorY = ratios[2];
        display->miniDenominatorY = ratios[3];
    }
    return true;
}

// The old delta file is closed first, whatever follows: an empty name or one that cannot be opened
// leaves no delta file at all, not the previous one.
void TWB_WINDOW_PREFERENCES::OpenDeltaFile(bool open)
{
    delete _deltaFile;
    _deltaFile = nullptr;
    if (open)
    {
        const std::u16string name = Text(FIELD_DELTA_NAME);
        auto *file = name.empty() ? nullptr : new (std::nothrow) TRV_STORAGE(name.c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        // The open resource file is no delta file of its own: the deltas committed into it
        // would be written over by its next save, made from its own working copy.
        TRV_STORAGE *openFile = nullptr;
        if (UIW_WINDOW *storage = TWB_FindService(ID_STORAGE_SERVICE)) storage->Query(TWB_QUERY_GET_FILE, &openFile);
        if (file && (file->error != 0 || (openFile && PathOf(*file) == PathOf(*openFile))))
        {
            delete file;
            file = nullptr;
        }
        _deltaFile = file;
    }
    ShowDeltaFile();
    // Comes last because the editor's title tells whether a delta file is open, so _deltaFile must
    // have its final value by now.
    if (UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR)) windowEditor->Query(QUERY_SET_TEXT, nullptr);
}

EVENT_TYPE TWB_WINDOW_PREFERENCES::HandleEvent(const UI_EVENT &event)
{
    // The cancel key is turned into the Cancel command and handled by the same function, so both
    // close the dialog in one place.
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    switch (event.eventType)
    {
    case TWB_CMD_OK:
        // Refused ratios keep the dialog open for mending.
        if (!Apply()) return -1;
        // The options are already in force for this run. If the file cannot be written, the user
        // gets a report and the dialog still closes.
        if (editor) editor->WritePreferences();
        [[fallthrough]];
    case TWB_CMD_CANCEL:
        // The close is posted, not carried out here, so the dialog is not taken down inside its
        // own handler. At the front of the queue it comes before events already waiting. Cancel
        // does not undo an opened or closed delta file.
        if (inputManager) inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_FRONT);
        return event.eventType;
    case TWB_CMD_FILE_OPEN:
        OpenDeltaFile(true);
        return event.eventType;
    case TWB_CMD_FILE_CLOSE:
        OpenDeltaFile(false);
        return event.eventType;
    case TWB_CMD_HELP:
    case SYS_SHOW_CURRENT:
    {
        // Stays false when the service handler has no use for the event, which then goes on to the
        // base window.
        bool handled = false;
        const EVENT_TYPE answer = TWB_HandleServiceEvent(this, TWB_WindowEditorFile(), event, nullptr, handled);
        return handled ? answer : UIW_WINDOW::HandleEvent(event);
    }
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}
