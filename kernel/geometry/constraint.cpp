// The constraint base: construction, its requests and record, creation from records
// through the object table, and the units the kinds measure in.
//
// Sections:
//   Construction and requests
//   Records and creation
//   Shared by the kinds   live pointers, frames, units
#include "kernel/geometry/constraint.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_object.hpp"
#include "kernel/window/window_places.hpp"

// ---------------------------------------------------------------------------------------
// Construction and requests
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UI_CONSTRAINT::_className[] = u"UI_CONSTRAINT";

UI_CONSTRAINT::UI_CONSTRAINT(UI_WINDOW_OBJECT *constrained) : object(constrained), objectId(ID_CONSTRAINT)
{
    UI_CONSTRAINT::Query(QUERY_INIT_CLASS, nullptr, ID_CONSTRAINT);
}

void *UI_CONSTRAINT::Query(std::int16_t request, void *data, std::int16_t)
{
    switch (request)
    {
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    case QUERY_GET_CONSTRAINT_OBJECT:
    {
        UI_WINDOW_OBJECT *known = Live(object, objectNumberId);
        if (!data) return known;
        *static_cast<UI_WINDOW_OBJECT **>(data) = known;
        return data;
    }
    case QUERY_SET_CONSTRAINT_OBJECT:
        object = static_cast<UI_WINDOW_OBJECT *>(data);
        objectNumberId = object ? object->numberId : 0;
        return data;
    case QUERY_GET_CONSTRAINT_NUMBER_ID:
        Live(object, objectNumberId);
        return Answer(objectNumberId, data);
    case QUERY_SET_CONSTRAINT_NUMBER_ID:
        if (data) objectNumberId = *static_cast<const std::uint16_t *>(data);
        return data;
    default:
        return nullptr;
    }
}

void UI_CONSTRAINT::InitializeClass()
{
    // A pointer left over from an object that has gone gives way to the number id.
    Live(object, objectNumberId);
    if (objectNumberId != 0 && manager && !object) object = Find(objectNumberId);
    objectId = ID_CONSTRAINT;
}

void UI_CONSTRAINT::Apply() {}

UI_CONSTRAINT_CREATOR UI_CONSTRAINT::Factory() const
{
    return nullptr;
}

UI_GEOMETRY_MANAGER *UI_CONSTRAINT::SetManager(UI_GEOMETRY_MANAGER *newManager)
{
    if (newManager) manager = newManager;
    return manager;
}

// ---------------------------------------------------------------------------------------
// Records and creation
// ---------------------------------------------------------------------------------------

void UI_CONSTRAINT::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *stored,
                               UI_ITEM *, UI_ITEM *)
{
    if (stored) stored->ReadUInt16(objectNumberId);
}

void UI_CONSTRAINT::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *stored, UI_ITEM *,
                                UI_ITEM *)
{
    if (!stored) return;
    Live(object, objectNumberId);
    stored->WriteUInt16(objectNumberId);
}

namespace
{

// The kinds a constraint record can be. Any other row's creator makes a window object,
// not a constraint, and must not be called for one.
bool ConstraintKind(std::int16_t classId)
{
    return classId == ID_ATTACHMENT || classId == ID_DIMENSION_CONSTRAINT ||
           classId == ID_RELATIVE_CONSTRAINT;
}

} // namespace

UI_CONSTRAINT *UI_CONSTRAINT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *stored,
                                  UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!stored)
    {
        // By name there is no constraint to load, for constraints live inside a manager's
        // record: the name's resource file is opened and closed again, and nothing made.
        if (name && !file)
        {
            const TRV_STORAGE_VIEW opened(WindowFilePath(TRV_PATH_NAMES::SplitName(name)).c_str());
        }
        return nullptr;
    }
    if (!objectTable) objectTable = UI_WINDOW_OBJECT::objectTable;
    if (!userTable) userTable = UI_WINDOW_OBJECT::userTable;

    std::int16_t classId = ID_END;
    if (stored->ReadInt16(classId) != 2 || !ConstraintKind(classId) || !objectTable) return nullptr;
    UI_ITEM *row = objectTable;
    while (row->value != ID_END && row->value != classId)
        ++row;
    if (row->value == ID_END || !row->data) return nullptr;

    // The use mark, as every stored class's row carries it.
    row->flags = static_cast<std::uint16_t>(row->value);
    UI_CONSTRAINT *created =
        reinterpret_cast<UI_CONSTRAINT_CREATOR>(row->data)(nullptr, file, stored, objectTable, userTable);
    if (created) created->objectId = row->value;
    return created;
}

// ---------------------------------------------------------------------------------------
// Shared by the kinds
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UI_CONSTRAINT::Live(UI_WINDOW_OBJECT *&pointer, std::uint16_t &numberId)
{
    if (!pointer) return nullptr;
    if (manager && !manager->InWindow(pointer))
    {
        // Deleted or moved out of the window: the number id may still find it, or its
        // successor, when the window is set up again.
        pointer = nullptr;
        return nullptr;
    }
    numberId = pointer->numberId;
    return pointer;
}

UI_WINDOW_OBJECT *UI_CONSTRAINT::Find(std::uint16_t numberId)
{
    if (!manager || numberId == 0) return nullptr;
    std::uint16_t wanted = numberId;
    return static_cast<UI_WINDOW_OBJECT *>(manager->Query(QUERY_FIND_NUMBER_ID, &wanted, 0));
}

UI_RECT UI_CONSTRAINT::ParentFrame(const UI_WINDOW_OBJECT &target)
{
    if (target.parent)
    {
        UI_RECT client = target.parent->region; // what a parent without client area answers
        target.parent->Query(QUERY_GET_CLIENT_REGION, &client, 0);
        return {0, 0, static_cast<std::int16_t>(client.Width() - 1),
                static_cast<std::int16_t>(client.Height() - 1)};
    }
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return {0, 0, -1, -1};
    return {0, 0, static_cast<std::int16_t>(screen->columns - 1),
            static_cast<std::int16_t>(screen->lines - 1)};
}

namespace
{

// value cells of cellSize units, scaled by numerator / denominator for a mini-cell object
// (32-bit, truncating), or value pixels for a pixel object.
std::int16_t Units(const UI_WINDOW_OBJECT &target, std::int16_t value, bool scaled, int cellSize,
                   std::int32_t numerator, std::int32_t denominator)
{
    if (scaled && (target.flags & OBJF_PIXEL)) return value;
    std::int64_t units = static_cast<std::int64_t>(value) * cellSize;
    // A display whose ratio has no denominator (a damaged stored header) measures in plain
    // cells rather than dividing by zero.
    if (scaled && (target.flags & OBJF_MINICELL) && denominator != 0)
    {
        const std::int64_t product = static_cast<std::int32_t>(numerator * units);
        units = static_cast<std::int32_t>(product / denominator);
    }
    return static_cast<std::int16_t>(units);
}

} // namespace

std::int16_t UI_CONSTRAINT::HorizontalUnits(const UI_WINDOW_OBJECT &target, std::int16_t value, bool scaled)
{
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return Units(target, value, scaled, 1, 1, 1);
    return Units(target, value, scaled, screen->cellWidth, screen->miniNumeratorX, screen->miniDenominatorX);
}

std::int16_t UI_CONSTRAINT::VerticalUnits(const UI_WINDOW_OBJECT &target, std::int16_t value, bool scaled)
{
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return Units(target, value, scaled, 1, 1, 1);
    return Units(target, value, scaled, screen->cellHeight, screen->miniNumeratorY, screen->miniDenominatorY);
}

void *UI_CONSTRAINT::FlagRequest(std::int16_t request, std::uint16_t &word, void *data)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
        return Answer(word, data);
    case QUERY_SET_FLAGS:
        if (data) word |= *static_cast<const std::uint16_t *>(data);
        return data;
    default:
        if (data) word &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return data;
    }
}
