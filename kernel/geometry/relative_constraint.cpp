// UI_RELATIVE_CONSTRAINT: edges at a fraction of the parent's client area.
#include "foundation/storage/stored_object.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_object.hpp"

#include <new>

const TRV_ICHAR UI_RELATIVE_CONSTRAINT::_className[] = u"UI_RELATIVE_CONSTRAINT";

UI_RELATIVE_CONSTRAINT::UI_RELATIVE_CONSTRAINT(UI_WINDOW_OBJECT *constrained, std::uint16_t flags,
                                               std::int16_t fractionNumerator,
                                               std::int16_t fractionDenominator, std::int16_t cells)
    : UI_CONSTRAINT(constrained), numerator(fractionNumerator), denominator(fractionDenominator),
      relativeFlags(flags), offset(cells)
{
    objectId = ID_RELATIVE_CONSTRAINT;
}

// Builds the constraint from storage. The base starts without a constrained object, and ReadObject
// then fills in the fraction, flags and offset.
UI_RELATIVE_CONSTRAINT::UI_RELATIVE_CONSTRAINT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                               TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                               UI_ITEM *userTable)
    : UI_CONSTRAINT(nullptr)
{
    objectId = ID_RELATIVE_CONSTRAINT;
    // The class is named outright because a call made during construction cannot reach an override
    // in a further derived class anyway.
    UI_RELATIVE_CONSTRAINT::ReadObject(name, file, stored, objectTable, userTable);
}

// Allocation uses the non-throwing form, so a caller gets null when memory runs out and has to
// test for it. Factory hands out the address of this function, so its signature must stay that of
// UI_CONSTRAINT_CREATOR.
UI_CONSTRAINT *UI_RELATIVE_CONSTRAINT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                           UI_ITEM *userTable)
{
    return new (std::nothrow) UI_RELATIVE_CONSTRAINT(name, file, stored, objectTable, userTable);
}

UI_CONSTRAINT_CREATOR UI_RELATIVE_CONSTRAINT::Factory() const
{
    return &UI_RELATIVE_CONSTRAINT::New;
}

// The set requests only store the new value. The object's edges do not move until Apply runs
// again.
void *UI_RELATIVE_CONSTRAINT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        return FlagRequest(request, relativeFlags, data);
    case QUERY_INIT_CLASS:
        UI_CONSTRAINT::Query(request, data, classId);
        // Set after the base has handled the request, so that this class's id stands whatever the
        // base leaves there.
        objectId = ID_RELATIVE_CONSTRAINT;
        return data;
    case QUERY_GET_NUMERATOR:
        return Answer(numerator, data);
    case QUERY_SET_NUMERATOR:
        if (data) numerator = *static_cast<const std::int16_t *>(data);
        return data;
    case QUERY_GET_DENOMINATOR:
        return Answer(denominator, data);
    case QUERY_SET_DENOMINATOR:
        // Zero is accepted here; Apply then leaves the object where it is.
        if (data) denominator = *static_cast<const std::int16_t *>(data);
        return data;
    default:
        return UI_CONSTRAINT::Query(request, data, classId);
    }
}

// Offsets are plain cells here, whatever units the object's own region was stored in.
// The fractions are 32-bit and truncate; an object of height 0 counts as one line.
void UI_RELATIVE_CONSTRAINT::Apply()
{
    UI_WINDOW_OBJECT *target = Live(object, objectNumberId);
    // This test also guards the two divisions below.
    if (!target || denominator == 0) return;
    const UI_RECT frame = ParentFrame(*target);
    const std::int32_t W = frame.Width();
    const std::int32_t H = frame.Height();
    UI_RECT &r = target->relativeRegion;
    // Both sizes are taken before any edge changes, because the steps below rebuild the far edge
    // from them.
    const int w = r.Width();
    int h = r.Height();
    if (h == 0) h = UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->cellHeight : 1;
    // The product comes before the division to keep precision: 1/3 of a width of 80 gives 80 / 3 =
    // 26, while dividing first would give 0.
    const int qx = static_cast<std::int32_t>(numerator * W / denominator);
    const int qy = static_cast<std::int32_t>(numerator * H / denominator);
    const int xo = HorizontalUnits(*target, offset, false);
    const int yo = VerticalUnits(*target, offset, false);
    // Opposite measures the fraction from the right or bottom side: 1/4 of 80 is 20, so the edge
    // lands at 60. The offset is still added, so a positive one moves right or down in both cases.
    const bool opposite = (relativeFlags & ATCH_OPPOSITE) != 0;
    const bool stretch = (relativeFlags & ATCH_STRETCH) != 0;

    auto set = [](std::int16_t &edge, int value) { edge = static_cast<std::int16_t>(value); };
    // The steps run in a fixed order and later ones win. With left and right both set and no
    // stretch, the right edge decides the place and left is recomputed to keep the width. With
    // stretch, each edge is set alone and the size follows.
    if (relativeFlags & ATCH_LEFT)
    {
        set(r.left, (opposite ? W - qx : qx) + xo);
        if (!stretch) set(r.right, r.left + w - 1);
    }
    if (relativeFlags & ATCH_TOP)
    {
        set(r.top, (opposite ? H - qy : qy) + yo);
        if (!stretch) set(r.bottom, r.top + h - 1);
    }
    if (relativeFlags & ATCH_RIGHT)
    {
        set(r.right, (opposite ? W - qx : qx) + xo);
        if (!stretch) set(r.left, r.right - w + 1);
    }
    if (relativeFlags & ATCH_BOTTOM)
    {
        set(r.bottom, (opposite ? H - qy : qy) + yo);
        if (!stretch) set(r.top, r.bottom - h + 1);
    }
    // Centring comes last and overrides the edges set above; it ignores opposite and stretch. With
    // qx 40, width 10 and no offset, left is 40 - 5 = 35 and right is 44. An odd width of 5 gives
    // -2, since the division truncates towards zero.
    if (relativeFlags & RELC_CENTER_H)
    {
        set(r.left, qx + (-w) / 2 + xo);
        set(r.right, r.left + w - 1);
    }
    if (relativeFlags & RELC_CENTER_V)
    {
        set(r.top, qy + (-h) / 2 + yo);
        set(r.bottom, r.top + h - 1);
    }
    target->status |= OBJS_REDRAW;
}

// The four fields are read in the order in which WriteObject writes them, after the base part.
// Changing one side alone would make stored constraints load wrong values.
void UI_RELATIVE_CONSTRAINT::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                        TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                        UI_ITEM *userTable)
{
    UI_CONSTRAINT::ReadObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    stored->ReadUInt16(relativeFlags);
    stored->ReadInt16(numerator);
    stored->ReadInt16(denominator);
    stored->ReadInt16(offset);
}

void UI_RELATIVE_CONSTRAINT::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *stored,
                                         UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_CONSTRAINT::WriteObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    stored->WriteUInt16(relativeFlags);
    stored->WriteInt16(numerator);
    stored->WriteInt16(denominator);
    stored->WriteInt16(offset);
}
