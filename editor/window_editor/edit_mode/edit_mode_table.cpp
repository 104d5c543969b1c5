// The edit-mode table, its record window and its headers.
//
// Sections:
//   Lists      what each accepts
//   The table  its recipe, and the set-up that makes its draw copy in edit mode
//   Headers and records
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"

#include "editor/window_editor/window_editor_statics.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------

const std::int16_t TWB_EDIT_MODE_TABLE::_allowedChildren[] = {ID_TABLE_HEADER, ID_TABLE_RECORD, ID_END};
// Holds only its terminator, so a scan of the list up to ID_END finds no class at all. The record
// inside a header is put there by NewHeader, not chosen from this list.
const std::int16_t TWB_EDIT_MODE_TABLE_HEADER::_allowedChildren[] = {ID_END};
// Field classes only: no table, header or further record is listed, so records do not nest by way
// of this list. ID_END has to stay last, since the array carries no count.
const std::int16_t TWB_EDIT_MODE_TABLE_RECORD::_allowedChildren[] = {ID_STRING,        ID_FORMATTED_STRING,
                                                                     ID_TEXT,          ID_DATE,
                                                                     ID_TIME,          ID_BIGNUM,
                                                                     ID_INTEGER,       ID_REAL,
                                                                     ID_BUTTON,        ID_RADIO_BUTTON,
                                                                     ID_CHECK_BOX,     ID_HZ_SCROLL_BAR,
                                                                     ID_VT_SCROLL_BAR, ID_COMBO_BOX,
                                                                     ID_SPIN_CONTROL,  ID_PROMPT,
                                                                     ID_ICON,          ID_END};

// ---------------------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------------------

namespace
{

// Runs the library's handling of event for the table or a header while the edit-mode
// tables are the library's, so that what it makes from storage is edit-mode too.
template <typename HANDLE> EVENT_TYPE WithEditTables(HANDLE handle)
{
    // The two pointers are static members shared by every object, so both are saved before the
    // swap. Calls may nest: an inner one, say for a header set up during its table's own set-up,
    // saves the edit-mode pointers and puts those back, and the outer one then restores the
    // original pair.
    UI_ITEM *const objects = UI_WINDOW_OBJECT::objectTable;
    UI_ITEM *const users = UI_WINDOW_OBJECT::userTable;
    UI_WINDOW_OBJECT::objectTable = _editObjectTable;
    UI_WINDOW_OBJECT::userTable = _editUserTable;
    // The answer is kept in a local so that both tables are back in place before the caller sees
    // it.
    const EVENT_TYPE answer = handle();
    UI_WINDOW_OBJECT::objectTable = objects;
    UI_WINDOW_OBJECT::userTable = users;
    return answer;
}

// A null on either side makes this a no-op, so a part whose allocation failed is simply left out.
// The template keeps the window's own type, so AddObject is looked up in that class.
template <typename WINDOW> void Add(WINDOW *window, UI_WINDOW_OBJECT *object)
{
    if (window && object) window->AddObject(object);
}

// A header of headerFlags holding a record of width x height, which holds a prompt "xxx"
// when withPrompt.
TWB_EDIT_MODE_TABLE_HEADER *NewHeader(std::uint16_t headerFlags, std::int16_t width, std::int16_t height,
                                      bool withPrompt)
{
    auto *header = new (std::nothrow) TWB_EDIT_MODE_TABLE_HEADER(headerFlags, 0, -1, nullptr, OBJF_BORDER);
    auto *record = new (std::nothrow) TWB_EDIT_MODE_TABLE_RECORD(width, height, nullptr, 0);
    if (withPrompt) Add(record, new (std::nothrow) TWB_EDIT_MODE_PROMPT(0, 0, u"xxx", 0));
    // Once added, the record goes with its header. Without a header there is nothing to add it to,
    // so it is deleted here; delete accepts a null record.
    if (header)
        Add(header, record);
    else
        delete record;
    return header;
}

// The bars differ only in scrollFlags; position and size are passed as zero for all of them. The
// result is null when memory runs out, which Add tolerates.
TWB_EDIT_MODE_SCROLL_BAR *NewBar(std::uint16_t scrollFlags)
{
    return new (std::nothrow)
        TWB_EDIT_MODE_SCROLL_BAR(0, 0, 0, 0, scrollFlags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);
}

} // namespace

// Makes a table in one of three ways, tested in this order: the library's own class in test mode,
// an edit-mode table read from storage when there is a file, and otherwise a new edit-mode table
// with a default set of parts. The result may be null.
UI_WINDOW_OBJECT *TWB_EDIT_MODE_TABLE::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                           UI_ITEM *userTable)
{
    if (_testMode)
    {
        // Tried out, the table shows ten empty records.
        auto *table = new (std::nothrow) UIW_TABLE(name, file, object, objectTable, userTable);
        if (table) table->SetData(nullptr, 10, -1);
        return table;
    }
    // A stored table returns here, before the default parts are built, so it does not receive a
    // second set of them.
    if (file) return new (std::nothrow) TWB_EDIT_MODE_TABLE(name, file, object, objectTable, userTable);

    auto *table = new (std::nothrow) TWB_EDIT_MODE_TABLE(0, 0, 30, 5, 1, 0, 1, nullptr, 0, 0, OBJF_BORDER);
    // Checked before any part is allocated, so there is nothing to release on this path.
    if (!table) return nullptr;
    auto *record = new (std::nothrow) TWB_EDIT_MODE_TABLE_RECORD(20, 1, nullptr, 0);
    TWB_EDIT_MODE_SCROLL_BAR *horizontal = NewBar(SCRF_HORIZONTAL);
    TWB_EDIT_MODE_SCROLL_BAR *vertical = NewBar(SCRF_VERTICAL);
    TWB_EDIT_MODE_SCROLL_BAR *corner = NewBar(SCRF_CORNER);
    // The header records are sized to match the 20 x 1 record above: the column header repeats its
    // width of 20, the row header its height of 1 with a width of 4, and the corner is 0 x 0 and
    // has no prompt.
    TWB_EDIT_MODE_TABLE_HEADER *rowHeader = NewHeader(HDRF_ROW, 4, 1, true);
    TWB_EDIT_MODE_TABLE_HEADER *columnHeader = NewHeader(HDRF_COLUMN, 20, 1, true);
    TWB_EDIT_MODE_TABLE_HEADER *cornerHeader = NewHeader(HDRF_CORNER, 0, 0, false);
    // The parts are added in the listed order: headers first, then bars, the record last. The
    // casts give the braced list a single element type, without which the loop would not compile.
    // A part that is null is skipped, so the table can come back with fewer parts.
    for (UI_WINDOW_OBJECT *member :
         {static_cast<UI_WINDOW_OBJECT *>(cornerHeader), static_cast<UI_WINDOW_OBJECT *>(columnHeader),
          static_cast<UI_WINDOW_OBJECT *>(rowHeader), static_cast<UI_WINDOW_OBJECT *>(corner),
          static_cast<UI_WINDOW_OBJECT *>(vertical), static_cast<UI_WINDOW_OBJECT *>(horizontal),
          static_cast<UI_WINDOW_OBJECT *>(record)})
        Add(table, member);
    return table;
}

void TWB_EDIT_MODE_TABLE::AfterAdd()
{
    Query(QUERY_FLAGS_CHANGED, nullptr);
}

// Only SYS_SETUP needs the swapped tables; other events go straight to the library. The
// class-qualified call bypasses virtual dispatch, so it cannot come back into an override in this
// class.
EVENT_TYPE TWB_EDIT_MODE_TABLE::LibraryEvent(const UI_EVENT &event)
{
    if (event.eventType != SYS_SETUP) return UIW_TABLE::HandleEvent(event);
    // The lambda captures by reference, which holds because WithEditTables runs it before
    // returning.
    return WithEditTables([&] { return UIW_TABLE::HandleEvent(event); });
}

// ---------------------------------------------------------------------------------------
// Headers and records
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TABLE_HEADER::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                                  UI_ITEM *userTable)
{
    // Test mode is tested before file, as in the table's New, so a window being tried out gets
    // plain library headers.
    if (_testMode) return new (std::nothrow) UIW_TABLE_HEADER(name, file, object, objectTable, userTable);
    if (file)
        return new (std::nothrow) TWB_EDIT_MODE_TABLE_HEADER(name, file, object, objectTable, userTable);
    // Headers are made only with their table.
    return nullptr;
}

// Same arrangement as the table's LibraryEvent: during set-up the header's own handling also runs
// with the edit-mode tables installed.
EVENT_TYPE TWB_EDIT_MODE_TABLE_HEADER::LibraryEvent(const UI_EVENT &event)
{
    if (event.eventType != SYS_SETUP) return UIW_TABLE_HEADER::HandleEvent(event);
    return WithEditTables([&] { return UIW_TABLE_HEADER::HandleEvent(event); });
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_TABLE_RECORD::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                                  UI_ITEM *userTable)
{
    if (_testMode) return new (std::nothrow) UIW_TABLE_RECORD(name, file, object, objectTable, userTable);
    if (file)
        return new (std::nothrow) TWB_EDIT_MODE_TABLE_RECORD(name, file, object, objectTable, userTable);
    // With no file there is no record to read, and the result is null. The default records come
    // from direct constructor calls in TWB_EDIT_MODE_TABLE::New and NewHeader, not from here.
    return nullptr;
}

void TWB_EDIT_MODE_TABLE_RECORD::AfterAdd()
{
    Notify(SYS_REPAINT);
}
