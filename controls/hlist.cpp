// UIW_HZ_LIST, portable half: construction, Query, the settings hook, AddObject,
// DeleteAll, Sort and the stored record.
#include "controls/hlist.hpp"

#include "controls/list_rows.hpp"
#include "foundation/storage/stored_object.hpp"

#include <new>

// Builds a list whose items fill columns from left to right, and hands nearly all its work on to
// list_rows. The methods pass the list itself, and where direction matters HORIZONTAL_AXIS, so the
// shared routines work directly on its fields. What remains here is the order of the set-up steps
// in the constructors and the two cell sizes in the stored record. The layout, which runs on later
// events, turns those sizes and the items into columns.
const TRV_ICHAR UIW_HZ_LIST::_className[] = u"UIW_HZ_LIST";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_HZ_LIST::UIW_HZ_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         std::int16_t newCellWidth, std::int16_t newCellHeight, UI_COMPARE_FUNCTION compare,
                         std::uint16_t newWindowFlags, std::uint16_t newFlags, std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(left, top, width, height, newFlags, newAdvancedFlags, 0, nullptr), cellWidth(newCellWidth),
      cellHeight(newCellHeight)
{
    // Assigned, not added: flags the window's constructor may have set are dropped, unlike in the
    // constructor from items below.
    windowFlags = newWindowFlags;
    // Again with the list's window flags, so that WINF_SORTED takes effect.
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    // A null compare leaves in place whatever function the window's initialisation ended with.
    if (compare) compareFunction = compare;
    UIW_HZ_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_HZ_LIST);
}

UIW_HZ_LIST::UIW_HZ_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         UI_COMPARE_FUNCTION compare, std::uint16_t selectMask, const UI_ITEM *items)
    : UIW_WINDOW(left, top, width, height, OBJF_BORDER, 0, 0, nullptr)
{
    windowFlags |= WINF_NO_WRAP;
    if (compare) compareFunction = compare;
    // Comes before the items are added, so that AddItemRows works on a list that already has its
    // class settings and compare function.
    UIW_HZ_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_HZ_LIST);
    // Holds only until the rows are in, as the final width depends on their texts: a longest text
    // of 12 characters gives cells 13 wide.
    cellWidth = 0;
    cellHeight = 1;
    // The longest text and one column of space.
    cellWidth = static_cast<std::int16_t>(list_rows::AddItemRows(*this, width, selectMask, items) + 1);
}

UIW_HZ_LIST::UIW_HZ_LIST(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    UIW_HZ_LIST::ReadObject(name, file, object, objectTable, userTable);
    // Only this one bit is saved; the rest of the status is left as the three initialisation steps
    // make it. They run from the base class down, after the read, so that they see the stored
    // values.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_HZ_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_HZ_LIST);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_HZ_LIST::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // Null means that the allocation failed. A record that could not be read still gives an
    // object, with OBJS_READ_ERROR in its status, so a caller has both to check.
    return new (std::nothrow) UIW_HZ_LIST(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_HZ_LIST::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_HZ_LIST::Factory() const
{
    // A derived class that does not override this hands out a creator that builds a plain
    // UIW_HZ_LIST.
    return &UIW_HZ_LIST::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_HZ_LIST::Query(std::int16_t request, void *data, std::int16_t classId)
{
    return list_rows::Query(*this, list_rows::HORIZONTAL_AXIS, request, data, classId);
}

void UIW_HZ_LIST::ApplySettings(std::int16_t classId)
{
    list_rows::ApplySettings(*this, list_rows::HORIZONTAL_AXIS, classId);
}

// ---------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_HZ_LIST::AddObject(UI_WINDOW_OBJECT *object)
{
    // MoveByKey and Typed also come here with an item the list already holds, to make it the
    // current one, so the object is not necessarily new.
    return list_rows::AddRow(*this, object);
}

UI_WINDOW_OBJECT *UIW_HZ_LIST::RemoveObject(UI_WINDOW_OBJECT *object)
{
    // An item taken out by another route can leave current pointing at it; HandleEvent then falls
    // back to the first item at the next event.
    return list_rows::RemoveRow(*this, object);
}

void UIW_HZ_LIST::DeleteAll()
{
    // Runs while the items still exist, so a display step placed there can still reach them.
    PlatformDeleteAll();
    list_rows::DeleteRows(*this, list_rows::HORIZONTAL_AXIS);
}

void UIW_HZ_LIST::Resort()
{
    // Sort is virtual, so a derived class that overrides it changes this path too. An override
    // must not call Resort, or the two would call each other without end.
    Sort();
}

void UIW_HZ_LIST::Sort()
{
    list_rows::Sort(*this);
}

// ---------------------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------------------

void UIW_HZ_LIST::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    ReadWindowRecord(name, file, object, objectTable, userTable,
                     [this](TRV_STORED_OBJECT_VIEW &stored)
                     {
                         // Each read must yield 2 bytes. If the width falls short, the height is
                         // not read at all and keeps its earlier value; the error bit set here is
                         // the one the persistent constructor carries over.
                         if (stored.ReadInt16(cellWidth) != 2 || stored.ReadInt16(cellHeight) != 2)
                             PropagateStatus(this, OBJS_READ_ERROR);
                     });
}

void UIW_HZ_LIST::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable)
{
    WriteWindowRecord(name, file, object, objectTable, userTable,
                      [this](TRV_STORED_OBJECT &stored)
                      {
                          // The order must match ReadObject: width, then height, 4 bytes in all.
                          // rowsPerColumn and columns are not written here, since LayOut works
                          // them out again.
                          stored.WriteInt16(cellWidth);
                          stored.WriteInt16(cellHeight);
                      });
}
