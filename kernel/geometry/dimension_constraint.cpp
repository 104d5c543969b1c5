// UI_DIMENSION_CONSTRAINT: a minimum and a maximum for the width or the height.
#include "foundation/storage/stored_object.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/window/window_object.hpp"

#include <new>

// Keeps an object's width, height or both between limits given in cells. The manager calls Apply
// on each layout pass; it converts the limits to display units and moves only the right and bottom
// edges of relativeRegion, so the left and top stay where earlier constraints put them. The limits
// come from the constructor, from a stored record or from Query, and stay in cells until applied.
const TRV_ICHAR UI_DIMENSION_CONSTRAINT::_className[] = u"UI_DIMENSION_CONSTRAINT";

UI_DIMENSION_CONSTRAINT::UI_DIMENSION_CONSTRAINT(UI_WINDOW_OBJECT *constrained, std::uint16_t flags,
                                                 std::int16_t minimumCells, std::int16_t maximumCells)
    : UI_CONSTRAINT(constrained), dimensionFlags(flags), maximum(maximumCells), minimum(minimumCells)
{
    // Set after the base constructor has run: the manager writes this id in front of the record,
    // and loading picks the creator by it.
    objectId = ID_DIMENSION_CONSTRAINT;
}

UI_DIMENSION_CONSTRAINT::UI_DIMENSION_CONSTRAINT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                                 TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                                 UI_ITEM *userTable)
    : UI_CONSTRAINT(nullptr)
{
    objectId = ID_DIMENSION_CONSTRAINT;
    // Without a stored object the flags and limits keep their 0 defaults, so neither dimension is
    // limited.
    UI_DIMENSION_CONSTRAINT::ReadObject(name, file, stored, objectTable, userTable);
}

UI_CONSTRAINT *UI_DIMENSION_CONSTRAINT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                            TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                            UI_ITEM *userTable)
{
    return new (std::nothrow) UI_DIMENSION_CONSTRAINT(name, file, stored, objectTable, userTable);
}

UI_CONSTRAINT_CREATOR UI_DIMENSION_CONSTRAINT::Factory() const
{
    return &UI_DIMENSION_CONSTRAINT::New;
}

void *UI_DIMENSION_CONSTRAINT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        return FlagRequest(request, dimensionFlags, data);
    case QUERY_INIT_CLASS:
        UI_CONSTRAINT::Query(request, data, classId);
        // Set again after the base has handled the request, so the id stays this kind's.
        objectId = ID_DIMENSION_CONSTRAINT;
        return data;
    case QUERY_GET_MAXIMUM:
        return Answer(maximum, data);
    case QUERY_SET_MAXIMUM:
        // Null data leaves the limit unchanged.
        if (data) maximum = *static_cast<const std::int16_t *>(data);
        return data;
    case QUERY_GET_MINIMUM:
        return Answer(minimum, data);
    case QUERY_SET_MINIMUM:
        if (data) minimum = *static_cast<const std::int16_t *>(data);
        return data;
    default:
        return UI_CONSTRAINT::Query(request, data, classId);
    }
}

namespace
{

// Grows the span from near to far up to the minimum, then shrinks it down to the maximum.
// Only positive limits count: 0 is none, and a negative one would turn the object's
// rectangle inside out.
void Limit(std::int16_t nearEdge, std::int16_t &farEdge, int minimum, int maximum)
{
    // Edges are inclusive, hence the + 1 and - 1. With edges 10 and 29 the size is 20; a minimum
    // of 30 moves the far edge to 39, then a maximum of 25 pulls it back to 34. The maximum is
    // tested last, so it wins over a larger minimum.
    if (minimum > 0 && minimum > farEdge - nearEdge + 1)
        farEdge = static_cast<std::int16_t>(nearEdge + minimum - 1);
    if (maximum > 0 && maximum < farEdge - nearEdge + 1)
        farEdge = static_cast<std::int16_t>(nearEdge + maximum - 1);
}

} // namespace

void UI_DIMENSION_CONSTRAINT::Apply()
{
    // Null once the object has left the window; its number id is kept.
    UI_WINDOW_OBJECT *target = Live(object, objectNumberId);
    if (!target) return;
    UI_RECT &r = target->relativeRegion;
    if (dimensionFlags & DIMC_WIDTH)
        Limit(r.left, r.right, HorizontalUnits(*target, minimum), HorizontalUnits(*target, maximum));
    if (dimensionFlags & DIMC_HEIGHT)
        Limit(r.top, r.bottom, VerticalUnits(*target, minimum), VerticalUnits(*target, maximum));
    // Set even when both edges stayed where they were.
    target->status |= OBJS_REDRAW;
}

void UI_DIMENSION_CONSTRAINT::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                         TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                         UI_ITEM *userTable)
{
    UI_CONSTRAINT::ReadObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    // The maximum precedes the minimum, unlike in the constructor. Records carry no length, so
    // order and widths must match WriteObject, or the next constraint is read from the wrong
    // place.
    stored->ReadUInt16(dimensionFlags);
    stored->ReadInt16(maximum);
    stored->ReadInt16(minimum);
}

void UI_DIMENSION_CONSTRAINT::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *stored,
                                          UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_CONSTRAINT::WriteObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    stored->WriteUInt16(dimensionFlags);
    stored->WriteInt16(maximum);
    stored->WriteInt16(minimum);
}
