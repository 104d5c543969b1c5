// UIW_VT_LIST, portable half: construction, Query, the settings hook, AddObject,
// DeleteAll and Sort.
#include "controls/vlist.hpp"

#include "controls/list_rows.hpp"

#include <new>

// Turns a window into a vertical list mostly by forwarding: queries, settings and row changes go
// to the list_rows functions, which receive the list itself and, where direction matters,
// VERTICAL_AXIS. What is settled here is the order of construction: flags and compare function are
// set, or the record is read, before the list's own QUERY_INIT_CLASS request runs. Factory hands
// out New, which leads to the persistent constructor.
const TRV_ICHAR UIW_VT_LIST::_className[] = u"UIW_VT_LIST";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_VT_LIST::UIW_VT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         UI_COMPARE_FUNCTION compare, std::uint16_t newWindowFlags, std::uint16_t newFlags,
                         std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(left, top, width, height, newFlags, newAdvancedFlags, 0, nullptr)
{
    windowFlags |= newWindowFlags;
    // Again with the list's window flags, so that WINF_SORTED takes effect.
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    // A null compare leaves whatever function the window already holds.
    if (compare) compareFunction = compare;
    // The window's constructor cannot reach this override, because the object is not yet a list
    // while it runs; the list's own initialisation therefore has to be requested here.
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
}

UIW_VT_LIST::UIW_VT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         UI_COMPARE_FUNCTION compare, std::uint16_t selectMask, const UI_ITEM *items)
    : UIW_WINDOW(left, top, width, height, OBJF_BORDER, 0, 0, nullptr)
{
    windowFlags |= WINF_NO_WRAP;
    if (compare) compareFunction = compare;
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
    // The rows come last, so that the compare function and the class settings are in place when
    // they are added.
    list_rows::AddItemRows(*this, width, selectMask, items);
}

UIW_VT_LIST::UIW_VT_LIST(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    // Only the error bit is kept; after a good read it is 0 and the OR below changes nothing.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // The initialisations run from base to derived, and after the read, so that they work on the
    // fields the record filled.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_VT_LIST::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // Null means there was no memory for the object; a failed read still returns a list, with
    // OBJS_READ_ERROR in its status.
    return new (std::nothrow) UIW_VT_LIST(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_VT_LIST::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_VT_LIST::Factory() const
{
    return &UIW_VT_LIST::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_VT_LIST::Query(std::int16_t request, void *data, std::int16_t classId)
{
    return list_rows::Query(*this, list_rows::VERTICAL_AXIS, request, data, classId);
}

void UIW_VT_LIST::ApplySettings(std::int16_t classId)
{
    list_rows::ApplySettings(*this, list_rows::VERTICAL_AXIS, classId);
}

// ---------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_VT_LIST::AddObject(UI_WINDOW_OBJECT *object)
{
    return list_rows::AddRow(*this, object);
}

UI_WINDOW_OBJECT *UIW_VT_LIST::RemoveObject(UI_WINDOW_OBJECT *object)
{
    return list_rows::RemoveRow(*this, object);
}

void UIW_VT_LIST::DeleteAll()
{
    // Runs while the rows still exist.
    PlatformDeleteAll();
    list_rows::DeleteRows(*this, list_rows::VERTICAL_AXIS);
}

void UIW_VT_LIST::Resort()
{
    // Goes through the virtual Sort, so a derived list's override also serves the child list's
    // re-sort.
    Sort();
}

void UIW_VT_LIST::Sort()
{
    list_rows::Sort(*this);
}
