// The stored record that begins every window object's record, and creation from records.
//
// The record, little-endian, texts as stored strings (u16 length, bit 15 for 16-bit
// characters, then the characters; a null text is the empty one):
//    1 number id        u16        8 bottom                  i16
//    2 string id        text       9 help context            i16
//    3 flags            u16       10 application flags       u16
//    4 advanced flags   u16       11 application status      u16
//    5 left             i16       12 application object name text
//    6 top              i16       13 user call-back name     text
//    7 right            i16
// The region is in the units the flags name (cells, mini-cells, pixels). While the object
// is edited the advanced flags stored are the parked ones.
//
// Sections:
//   Tables     searching object and user tables
//   Reading    ReadObject
//   Writing    WriteObject
//   Creating   New
#include "kernel/window/window_object.hpp"

#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>
#include <string>

// ---------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------

namespace
{

// The first row before ID_END whose text is name, case ignored; null when none.
const UI_ITEM *RowByName(const UI_ITEM *table, const TRV_ICHAR *name)
{
    if (!table || !name || name[0] == 0) return nullptr;
    for (const UI_ITEM *row = table; row->value != ID_END; ++row)
        if (row->text && CompareNoCase(row->text, name) == 0) return row;
    return nullptr;
}

// The first row before ID_END whose data is data; null when none.
const UI_ITEM *RowByData(const UI_ITEM *table, const void *data)
{
    if (!table || !data) return nullptr;
    for (const UI_ITEM *row = table; row->value != ID_END; ++row)
        if (row->data == data) return row;
    return nullptr;
}

// The first row before ID_END with that value; null when none.
UI_ITEM *RowByValue(UI_ITEM *table, std::int16_t value)
{
    if (!table) return nullptr;
    for (UI_ITEM *row = table; row->value != ID_END; ++row)
        if (row->value == value) return row;
    return nullptr;
}

// The name the record holds for a pointer of the user table: the name already kept, else
// a copy of the text of the pointer's row (kept from now on).
const TRV_ICHAR *NameOf(TRV_ICHAR *&name, const void *pointer, const UI_ITEM *table)
{
    if (!name && pointer)
    {
        if (const UI_ITEM *row = RowByData(table, pointer)) name = DuplicateText(row->text);
    }
    return name;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

void UI_WINDOW_OBJECT::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *object,
                                  UI_ITEM *, UI_ITEM *table)
{
    if (!object) return;
    if (!table) table = userTable;

    object->ReadUInt16(numberId);
    if (object->ReadText(stringId, STRING_ID_SIZE - 1) < 0)
    {
        // Longer than the field: the text is read whole so that the fields after it are
        // read from their own place, and kept as far as it fits.
        TRV_ICHAR *longText = nullptr;
        if (object->ReadNewText(longText) >= 0 && longText) SetStringId(longText);
        delete[] longText;
    }
    // The nine numbers after the string id: in one take when the reader has them at hand,
    // as every object of a window read does, else one by one.
    if (const std::uint8_t *numbers = object->TakeNumbers(9 * 2))
    {
        const auto next = [&numbers] {
            const std::uint16_t value = GetU16(numbers);
            numbers += 2;
            return value;
        };
        flags = next();
        advancedFlags = next();
        relativeRegion.left = static_cast<std::int16_t>(next());
        relativeRegion.top = static_cast<std::int16_t>(next());
        relativeRegion.right = static_cast<std::int16_t>(next());
        relativeRegion.bottom = static_cast<std::int16_t>(next());
        helpContext = static_cast<std::int16_t>(next());
        appFlags = next();
        appStatus = next();
    }
    else
    {
        object->ReadUInt16(flags);
        object->ReadUInt16(advancedFlags);
        object->ReadInt16(relativeRegion.left);
        object->ReadInt16(relativeRegion.top);
        object->ReadInt16(relativeRegion.right);
        object->ReadInt16(relativeRegion.bottom);
        object->ReadInt16(helpContext);
        object->ReadUInt16(appFlags);
        object->ReadUInt16(appStatus);
    }
    region = relativeRegion; // converted at SYS_SETUP

    delete[] appObjectName;
    appObjectName = nullptr;
    object->ReadNewText(appObjectName);
    const UI_ITEM *row = RowByName(table, appObjectName);
    appObject = row ? row->data : nullptr;

    delete[] userCallbackName;
    userCallbackName = nullptr;
    object->ReadNewText(userCallbackName);
    row = RowByName(table, userCallbackName);
    userCallback = row ? reinterpret_cast<UI_USER_CALLBACK>(row->data) : nullptr;
}

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

void UI_WINDOW_OBJECT::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *object,
                                   UI_ITEM *classTable, UI_ITEM *table)
{
    if (!object) return;
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;

    // The use mark: the generated source lists the classes whose rows carry it.
    if (UI_ITEM *row = RowByValue(classTable, objectId)) row->flags = static_cast<std::uint16_t>(objectId);

    object->WriteUInt16(numberId);
    object->WriteText(stringId);
    object->WriteUInt16(flags);
    object->WriteUInt16((status & OBJS_EDIT_MODE) ? parkedAdvancedFlags : advancedFlags);
    const UI_RECT stored = StoredRegion();
    object->WriteInt16(stored.left);
    object->WriteInt16(stored.top);
    object->WriteInt16(stored.right);
    object->WriteInt16(stored.bottom);
    object->WriteInt16(helpContext);
    object->WriteUInt16(appFlags);
    object->WriteUInt16(appStatus);
    object->WriteText(NameOf(appObjectName, appObject, table));
    object->WriteText(NameOf(userCallbackName, reinterpret_cast<const void *>(userCallback), table));
}

// ---------------------------------------------------------------------------------------
// Creating
// ---------------------------------------------------------------------------------------

namespace
{

// A window by name: from file, or from the resource file the name gives (its extension
// made ".dat"), opened here for the load alone.
UI_WINDOW_OBJECT *NewWindowByName(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, UI_ITEM *objectTable,
                                  UI_ITEM *userTable)
{
    if (!UI_WINDOW_OBJECT::windowByName) return nullptr;
    TRV_STORAGE_VIEW *opened = nullptr;
    if (!file)
    {
        const TRV_NAME_PARTS parts = TRV_PATH_NAMES::SplitName(name);
        std::u16string path = TRV_PATH_NAMES::JoinPath(parts.directory, parts.fileName);
        TRV_PATH_NAMES::SetExtension(path, TRV_EXT_DEFAULT);
        opened = new (std::nothrow) TRV_STORAGE_VIEW(path.c_str());
        if (!opened || opened->error != 0)
        {
            delete opened;
            return nullptr;
        }
        file = opened;
    }
    UI_WINDOW_OBJECT *window = UI_WINDOW_OBJECT::windowByName(name, file, nullptr, objectTable, userTable);
    if (window && (file->error != 0 || (window->status & OBJS_READ_ERROR)))
    {
        delete window;
        window = nullptr;
    }
    delete opened;
    return window;
}

} // namespace

namespace
{

// Records nest: a window holds a window that holds ... and every level read takes stack.
// Deeper than any window is built, a record is damaged (or made to overflow the stack),
// and reading it is a read error.
constexpr int MAX_RECORD_NESTING = 64;
int recordNesting = 0;

struct RECORD_LEVEL
{
    RECORD_LEVEL() { ++recordNesting; }
    ~RECORD_LEVEL() { --recordNesting; }
    RECORD_LEVEL(const RECORD_LEVEL &) = delete;
    RECORD_LEVEL &operator=(const RECORD_LEVEL &) = delete;
};

} // namespace

UI_WINDOW_OBJECT *UI_WINDOW_OBJECT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                        TRV_STORED_OBJECT_VIEW *object, UI_ITEM *classTable, UI_ITEM *table)
{
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    if (!object) return name ? NewWindowByName(name, file, classTable, table) : nullptr;
    if (recordNesting >= MAX_RECORD_NESTING) return nullptr;
    const RECORD_LEVEL level;

    std::int16_t classId = ID_END;
    if (object->ReadInt16(classId) != 2) return nullptr;
    // Constraint rows hold creators of another kind: a damaged record naming one must not
    // have its result taken for a window object.
    if (classId >= ID_CONSTRAINT && classId <= ID_RELATIVE_CONSTRAINT) return nullptr;
    const UI_ITEM *row = RowByValue(classTable, classId);
    if (!row || !row->data) return nullptr;
    UI_WINDOW_OBJECT *created =
        reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, file, object, classTable, table);
    // A class the application derived keeps its own id even when its row borrows the
    // creator of a library class.
    if (created) created->objectId = row->value;
    return created;
}
