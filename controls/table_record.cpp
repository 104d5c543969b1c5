// UIW_TABLE_RECORD, portable half: construction, Query and Duplicate, which makes the
// draw copy by storing the record and reading it back.
//
// Sections:
//   Construction
//   Query       the requests, the settings hook
//   Duplicate
#include "controls/table_record.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"

#include <memory>
#include <new>

// Builds a table's record window, answers requests for its size and data pointer, and makes copies
// of it. Both constructors finish through InitializeClass, which puts the window into its starting
// state and applies the settings. A QUERY_FLAGS_CHANGED request climbs to the nearest table and is
// dealt with here only when there is none. The class adds nothing to the window's stored record,
// so data and index do not survive storing and reading back, which is also how Duplicate works.
const TRV_ICHAR UIW_TABLE_RECORD::_className[] = u"UIW_TABLE_RECORD";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_TABLE_RECORD::UIW_TABLE_RECORD(std::int16_t width, std::int16_t height, UI_USER_CALLBACK userFunction,
                                   std::uint16_t newFlags)
    : UIW_WINDOW(0, 0, width, height, newFlags, 0, 0, nullptr)
{
    userCallback = userFunction;
    UIW_TABLE_RECORD::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE_RECORD);
}

// Starts from an empty window and fills it from the stored record. The class passes run after the
// read, base class first, with OBJS_READ_ERROR saved before them and put back afterwards.
UIW_TABLE_RECORD::UIW_TABLE_RECORD(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 0, 0, 0, 0, 0, nullptr)
{
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_TABLE_RECORD::Query(QUERY_INIT_CLASS, nullptr, ID_TABLE_RECORD);
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_TABLE_RECORD::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                        TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                        UI_ITEM *userTable)
{
    // Null means that memory ran out; a failed read has to be looked for in status.
    return new (std::nothrow) UIW_TABLE_RECORD(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TABLE_RECORD::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TABLE_RECORD::Factory() const
{
    // Duplicate builds through this creator, so a derived record needs its own override. With this
    // one its copy would be a plain UIW_TABLE_RECORD.
    return &UIW_TABLE_RECORD::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_TABLE_RECORD::Table() const
{
    // The search starts at the parent and stops at the first table, so among nested tables the
    // innermost one is found.
    for (UI_WINDOW_OBJECT *object = parent; object; object = object->parent)
        if (object->IsKindOf(ID_TABLE)) return object;
    return nullptr;
}

void *UIW_TABLE_RECORD::Query(std::int16_t request, void *newData, std::int16_t classId)
{
    if (classId == 0) classId = ID_TABLE_RECORD;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        // The whole table applies its settings again.
        if (UI_WINDOW_OBJECT *table = Table()) return table->Query(QUERY_FLAGS_CHANGED, newData, ID_TABLE);
        // Reached only by a record with no table above it, which then applies the settings itself.
        UIW_WINDOW::Query(request, newData, ID_TABLE_RECORD);
        ApplySettings(classId);
        return newData;
    case QUERY_GET_VALUE:
        // Hands out the pointer to the record's bytes, not the bytes themselves. newData must
        // point to a void pointer, which becomes null while no record is set.
        if (newData) *static_cast<void **>(newData) = data;
        return newData;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return newData;
    case QUERY_GET_WIDTH:
        // The size comes from relativeRegion. A column or row header asks for it at each layout,
        // so it follows a changed record then.
        if (newData)
            *static_cast<std::int16_t *>(newData) = static_cast<std::int16_t>(relativeRegion.Width());
        return newData;
    case QUERY_GET_HEIGHT:
        if (newData)
            *static_cast<std::int16_t *>(newData) = static_cast<std::int16_t>(relativeRegion.Height());
        return newData;
    default:
        return UIW_WINDOW::Query(request, newData, classId);
    }
}

void UIW_TABLE_RECORD::InitializeClass(std::int16_t classId)
{
    PushObjectId(ID_TABLE_RECORD);
    objectId = ID_TABLE_RECORD;
    editing = 0;
    isCopy = 0;
    // Goes together with editing being 0: a new record window does not start out editing its
    // fields.
    status |= OBJS_DISPLAY_ONLY;
    ApplySettings(classId);
}

void UIW_TABLE_RECORD::ApplySettings(std::int16_t classId)
{
    UI_WINDOW_OBJECT::ApplySettings(classId);
    // Only the class named in the request redraws, and only when a redraw is pending.
    if (classId != ID_TABLE_RECORD || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

// ---------------------------------------------------------------------------------------
// Duplicate
// ---------------------------------------------------------------------------------------

UIW_TABLE_RECORD *UIW_TABLE_RECORD::Duplicate()
{
    // The class's own creator, so that a derived record duplicates as itself.
    const UI_OBJECT_CREATOR creator = Factory();
    // The storage is declared before the object opened on it and so is destroyed after it. The
    // order matters, as the object is built with a pointer to the storage.
    auto storage = std::make_unique<TRV_STORAGE>(u"copy", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY |
                                                              TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (storage->error != 0) return nullptr;
    auto object = std::make_unique<TRV_STORED_OBJECT>(storage.get(), u"copy", ID_WINDOW,
                                                      TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (object->error != 0) return nullptr;
    // WriteObject is virtual, so a derived record can store its own fields as well, for its
    // creator to read back.
    WriteObject(u"copy", storage.get(), object.get(), nullptr, nullptr);
    // Writing has moved the position on, and the creator must read from the start.
    object->position = 0;
    UI_WINDOW_OBJECT *made = creator(u"copy", storage.get(), object.get(), nullptr, nullptr);
    auto *copy = dynamic_cast<UIW_TABLE_RECORD *>(made);
    // The cast gives null both when the creator made nothing and when it made another class. The
    // delete suits both cases, as deleting null does nothing.
    if (!copy)
    {
        delete made;
        return nullptr;
    }
    // The copy must call the same user function as the original to get its fields filled.
    copy->userCallback = userCallback;
    // Has to follow the creator, because InitializeClass sets isCopy to 0 during construction.
    copy->isCopy = 1;
    // The copy's fields take no typing and are drawn by the base handling.
    for (UI_LIST_NODE *node = copy->first; node; node = node->next)
        static_cast<UI_WINDOW_OBJECT *>(node)->status |= OBJS_DISPLAY_ONLY;
    return copy;
}
