// The window in resource files: the persistent constructor, its stored record, and the
// objects a top-level window leaves for the source generator.
//
// The record, little-endian, texts as stored strings:
//   (stored by name only) i32 x 4   the display's mini-cell ratios: horizontal numerator
//                                   and denominator, vertical numerator and denominator
//   the window-object record
//   i16 n                           support objects plus children
//   n x (i16 class id, record)      support objects in list order, then the children
//   u16 windowFlags
//   text compareFunctionName        empty when none
// A nested window is stored inside its parent's record the same way, without ratios.
// Classes derived from the window append their own fields after it, on both paths
// (ReadWindowRecord, WriteWindowRecord).
//
// Sections:
//   Construction    the persistent constructor
//   Reading         ReadObject
//   Writing         WriteObject
//   Source objects  "~UI_HPP" and "~UI_CPP" of a named top-level window
#include "kernel/window/window.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/window_places.hpp"
#include "kernel/window/minicell_ratios.hpp"

#include <memory>
#include <new>
#include <string>

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_WINDOW::UIW_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 40, 10, 0, 0)
{
    ReadPersistent(name, file, object, objectTable, userTable, nullptr);
}

UIW_WINDOW::UIW_WINDOW(UI_CLASS_TEST firstPart, const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 40, 10, 0, 0)
{
    ReadPersistent(name, file, nullptr, objectTable, userTable, firstPart);
}

void UIW_WINDOW::ReadPersistent(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable, UI_CLASS_TEST firstPart)
{
    LoadLanguage();
    const bool byName = name && !object;
    // The objects of a window read by name see the ratios it was designed with; the
    // display keeps its own afterwards, whether the load worked or not.
    const UI_MINICELL_RATIOS saved = UI_MINICELL_RATIOS::OfDisplay();
    if (firstPart)
        ReadWindowRecord(name, file, object, objectTable, userTable, nullptr, firstPart);
    else
        UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    if (byName || !failed)
    {
        UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
        UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
        // The initialisation starts the status afresh: a failed load must still show.
        status |= failed;
    }
    if (byName) saved.ApplyToDisplay();
}

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------

void UIW_WINDOW::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *classTable, UI_ITEM *table)
{
    ReadWindowRecord(name, file, object, classTable, table, nullptr);
}

void UIW_WINDOW::ReadWindowRecord(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *classTable, UI_ITEM *table,
                                  const UI_FIELDS_READER &readFields, UI_CLASS_TEST firstPart)
{
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    std::unique_ptr<UI_STORED_WINDOW> stored;
    UI_MINICELL_RATIOS ratios;
    if (name && !object)
    {
        stored = std::make_unique<UI_STORED_WINDOW>(name, file);
        if (!stored->object || !ratios.Read(stored->object))
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return;
        }
        ratios.ApplyToDisplay();
        object = stored->object;
    }
    if (!object) return;
    // Only a record read by name can be opened again for its rest.
    if (!stored) firstPart = nullptr;
    ReadRecord(stored ? stored->file : file, object, classTable, table, firstPart);
    if (restOfRecord)
    {
        restOfRecord->name = name;
        restOfRecord->file = file;
        restOfRecord->objectTable = classTable;
        restOfRecord->userTable = table;
        restOfRecord->ratios = ratios;
        return;
    }
    // Past a damaged window record there is no telling where the fields are.
    if (readFields && !(status & OBJS_READ_ERROR)) readFields(*object);
}

// A record that ends before its last field, a negative count or a member whose own
// record failed is damage: the load stops there, keeps what it has made, and says so.
// Past such a member there is no telling where the next one starts.
void UIW_WINDOW::ReadRecord(TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *classTable,
                            UI_ITEM *table, UI_CLASS_TEST firstPart)
{
    UI_WINDOW_OBJECT::ReadObject(nullptr, file, object, classTable, table);
    std::int16_t count = 0;
    if (object->ReadInt16(count) != 2 || count < 0)
    {
        PropagateStatus(this, OBJS_READ_ERROR);
        return;
    }
    std::int16_t index = 0;
    if (ReadMembers(file, object, classTable, table, index, count, firstPart)) return;
    delete restOfRecord;
    restOfRecord = new UI_RECORD_REST;
    restOfRecord->position = object->position;
    restOfRecord->index = index;
    restOfRecord->count = count;
}

bool UIW_WINDOW::ReadMembers(TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object, UI_ITEM *classTable,
                             UI_ITEM *table, std::int16_t &index, std::int16_t count, UI_CLASS_TEST firstPart)
{
    for (; index < count; ++index)
    {
        if (firstPart)
        {
            // The member's class id, read again by its creator.
            const std::uint32_t start = object->position;
            std::int16_t classId = 0;
            if (object->ReadInt16(classId) != 2)
            {
                PropagateStatus(this, OBJS_READ_ERROR);
                return true;
            }
            object->position = start;
            if (!firstPart(classId)) return false;
        }
        UI_WINDOW_OBJECT *member = UI_WINDOW_OBJECT::New(nullptr, file, object, classTable, table);
        if (!member)
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return true;
        }
        // The compare function is not known yet: children come in their stored order.
        AddObject(member);
        if (member->status & OBJS_READ_ERROR)
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return true;
        }
    }
    std::uint16_t readFlags = 0;
    if (object->ReadUInt16(readFlags) != 2)
    {
        PropagateStatus(this, OBJS_READ_ERROR);
        return true;
    }
    windowFlags = readFlags;
    TRV_ICHAR *readName = nullptr;
    if (object->ReadNewText(readName) < 2)
    {
        delete[] readName;
        PropagateStatus(this, OBJS_READ_ERROR);
        return true;
    }
    delete[] compareFunctionName;
    compareFunctionName = readName;
    // The user table's rows of functions end at the first row without one.
    if (!compareFunctionName || !table) return true;
    for (const UI_ITEM *row = table; row->value != ID_END && row->data; ++row)
    {
        if (row->text && CompareNoCase(row->text, compareFunctionName) == 0)
        {
            compareFunction = reinterpret_cast<UI_COMPARE_FUNCTION>(row->data);
            return true;
        }
    }
    return true;
}

void UIW_WINDOW::ReadRest()
{
    if (!restOfRecord) return;
    const std::unique_ptr<UI_RECORD_REST> rest(restOfRecord);
    restOfRecord = nullptr;
    const UI_MINICELL_RATIOS saved = UI_MINICELL_RATIOS::OfDisplay();
    {
        UI_STORED_WINDOW stored(rest->name.c_str(), rest->file);
        if (!stored.object)
        {
            PropagateStatus(this, OBJS_READ_ERROR);
            return;
        }
        rest->ratios.ApplyToDisplay();
        stored.object->position = rest->position;
        std::int16_t index = rest->index;
        ReadMembers(stored.file, stored.object, rest->objectTable, rest->userTable, index, rest->count,
                    nullptr);
    }
    // What the initialisation gives a sorted window; the end of the record tells it.
    if (windowFlags & WINF_SORTED) compareFunction = &UIW_WINDOW::CompareText;
    saved.ApplyToDisplay();
}

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------

void UIW_WINDOW::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *classTable, UI_ITEM *table)
{
    WriteWindowRecord(name, file, object, classTable, table, nullptr);
}

void UIW_WINDOW::WriteWindowRecord(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                   UI_ITEM *classTable, UI_ITEM *table, const UI_FIELDS_WRITER &writeFields)
{
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    std::unique_ptr<TRV_STORAGE> openedFile;
    std::unique_ptr<TRV_STORED_OBJECT> openedObject;
    if (name && !object)
    {
        const TRV_NAME_PARTS parts = TRV_PATH_NAMES::SplitName(name);
        if (!file)
        {
            openedFile.reset(new (std::nothrow) TRV_STORAGE(WindowFilePath(parts).c_str(),
                                                            TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE));
            if (!openedFile || openedFile->error != 0) return;
            file = openedFile.get();
        }
        const std::u16string objectName = WindowObjectName(parts);
        if (!IsStorableName(objectName)) return;
        if (!EnterLevels(file, parts.objectPath.empty() ? UI_WINDOW_DIRECTORY : parts.objectPath, true))
            return;
        SetStringId(objectName.c_str());
        openedObject.reset(new (std::nothrow) TRV_STORED_OBJECT(file, objectName.c_str(), ID_WINDOW,
                                                                TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE));
        if (!openedObject)
        {
            if (file->error == 0) file->error = TRV_ENOMEM;
            return;
        }
        if (!TRV_KeepObjectError(file, *openedObject)) return;
        object = openedObject.get();
        UI_MINICELL_RATIOS::OfDisplay().Write(object);
        for (UI_ITEM *row = classTable; row && row->value != ID_END; ++row)
            row->flags = 0;
    }
    if (!object) return;

    WriteRecord(file, object, classTable, table);
    if (writeFields) writeFields(*object);
    if (!parent && stringId[0] != 0)
        WriteSourceObjects(file ? file : dynamic_cast<TRV_STORAGE *>(object->storage), classTable);

    // The window's own object tells its caller through the file when it failed.
    const bool written = openedObject ? TRV_KeepObjectError(file, *object) : object->error == 0;
    openedObject.reset();
    // The resource file changes only with the whole window in it: a store that failed
    // part way leaves the window that was there before.
    if (openedFile && written && openedFile->error == 0) openedFile->Commit(0);
}

void UIW_WINDOW::WriteRecord(TRV_STORAGE *file, TRV_STORED_OBJECT *object, UI_ITEM *classTable,
                             UI_ITEM *table)
{
    // Marks this class's row of the object table as used.
    UI_WINDOW_OBJECT::WriteObject(nullptr, file, object, classTable, table);
    object->WriteInt16(static_cast<std::int16_t>(supportList.Length() + Length()));
    for (UI_LINKED_LIST *list : {&supportList, static_cast<UI_LINKED_LIST *>(this)})
    {
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *member = static_cast<UI_WINDOW_OBJECT *>(node);
            object->WriteInt16(member->objectId);
            member->WriteObject(nullptr, file, object, classTable, table);
        }
    }
    object->WriteUInt16(windowFlags);
    object->WriteText(compareFunctionName);
}

// ---------------------------------------------------------------------------------------
// Source objects
// ---------------------------------------------------------------------------------------

namespace
{

constexpr std::uint16_t REPLACE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

// Makes the directory at path unless it is there. Pre: its parent is a directory, so
// that a failure never leaves the storage in its error state.
bool HaveDirectory(TRV_STORAGE *file, const std::u16string &path)
{
    {
        TRV_STORED_OBJECT_VIEW there(file, path.c_str());
        if (there.error == 0)
        {
            const TRV_STORAGE_STATS *stats = there.ObjectStats();
            return stats && (stats->count & TRV_LINK_DIRECTORY) != 0;
        }
    }
    return file->MakeDirectory(path.c_str()) == 0;
}

// Writes the lines a request gives to a new object at path, then the empty text that
// ends them.
template <typename WRITE_LINES>
void WriteLines(TRV_STORAGE *file, const std::u16string &path, std::uint16_t objectId, WRITE_LINES writeLines)
{
    TRV_STORED_OBJECT lines(file, path.c_str(), objectId, REPLACE);
    if (!TRV_KeepObjectError(file, lines)) return;
    writeLines(lines);
    lines.WriteText(nullptr);
    TRV_KeepObjectError(file, lines);
}

} // namespace

// The string id names a directory and an object here, so one that is no single entry
// name ("..", "a~b") writes nothing rather than somewhere else in the file.
void UIW_WINDOW::WriteSourceObjects(TRV_STORAGE *file, const UI_ITEM *classTable)
{
    const std::u16string id(stringId);
    if (!file || file->error != 0 || !IsStorableName(id)) return;

    if (HaveDirectory(file, u"~UI_HPP"))
        WriteLines(file, u"~UI_HPP~" + id, ID_WINDOW,
                   [this](TRV_STORED_OBJECT &out) { QueryMembers(QUERY_WRITE_NUMBER_IDS, &out); });

    const std::u16string directory = u"~UI_CPP~" + id;
    if (!HaveDirectory(file, u"~UI_CPP") || !HaveDirectory(file, directory)) return;
    if (classTable)
    {
        TRV_STORED_OBJECT ids(file, (directory + u"~OBJECTID").c_str(), 0, REPLACE);
        if (ids.error == 0)
        {
            for (const UI_ITEM *row = classTable; row->value != ID_END; ++row)
                if (row->flags != 0) ids.WriteInt16(row->value);
            ids.WriteInt16(0);
        }
        if (!TRV_KeepObjectError(file, ids)) return;
    }
    WriteLines(file, directory + u"~USER_FUNCTION", 0,
               [this](TRV_STORED_OBJECT &out) { Query(QUERY_WRITE_USER_CALLBACKS, &out); });
    WriteLines(file, directory + u"~COMPARE_FUNCTION", 0,
               [this](TRV_STORED_OBJECT &out) { Query(QUERY_WRITE_COMPARE_FUNCTIONS, &out); });
}
