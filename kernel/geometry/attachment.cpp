// UI_ATTACHMENT: edges attached to a reference object or to the parent's client area.
#include "foundation/storage/stored_object.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/window/window_object.hpp"

#include <new>

const TRV_ICHAR UI_ATTACHMENT::_className[] = u"UI_ATTACHMENT";

UI_ATTACHMENT::UI_ATTACHMENT(UI_WINDOW_OBJECT *constrained, std::uint16_t flags, std::int16_t cells)
    : UI_CONSTRAINT(constrained), attachFlags(flags), offset(cells)
{
    InitializeClass();
}

UI_ATTACHMENT::UI_ATTACHMENT(UI_WINDOW_OBJECT *constrained, UI_WINDOW_OBJECT *referenceObject,
                             std::uint16_t flags, std::int16_t cells)
    : UI_CONSTRAINT(constrained), reference(referenceObject), attachFlags(flags), offset(cells)
{
    InitializeClass();
}

UI_ATTACHMENT::UI_ATTACHMENT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *stored,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_CONSTRAINT(nullptr)
{
    InitializeClass();
    UI_ATTACHMENT::ReadObject(name, file, stored, objectTable, userTable);
}

UI_CONSTRAINT *UI_ATTACHMENT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UI_ATTACHMENT(name, file, stored, objectTable, userTable);
}

UI_CONSTRAINT_CREATOR UI_ATTACHMENT::Factory() const
{
    return &UI_ATTACHMENT::New;
}

void *UI_ATTACHMENT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_GET_FLAGS:
    case QUERY_SET_FLAGS:
    case QUERY_CLEAR_FLAGS:
        return FlagRequest(request, attachFlags, data);
    case QUERY_INIT_CLASS:
        UI_CONSTRAINT::Query(request, data, classId);
        InitializeClass();
        return data;
    case QUERY_GET_REFERENCE:
    {
        UI_WINDOW_OBJECT *known = Live(reference, referenceNumberId);
        if (!data) return known;
        *static_cast<UI_WINDOW_OBJECT **>(data) = known;
        return data;
    }
    case QUERY_SET_REFERENCE:
        // The number id follows, so that a reference taken away (the parent from now on)
        // is not found again when the window is loaded.
        reference = static_cast<UI_WINDOW_OBJECT *>(data);
        referenceNumberId = reference ? reference->numberId : 0;
        return data;
    case QUERY_GET_OFFSET:
        return Answer(offset, data);
    case QUERY_SET_OFFSET:
        if (data) offset = *static_cast<const std::int16_t *>(data);
        return data;
    default:
        return UI_CONSTRAINT::Query(request, data, classId);
    }
}

void UI_ATTACHMENT::InitializeClass()
{
    objectId = ID_ATTACHMENT;
    Live(reference, referenceNumberId);
    if (referenceNumberId != 0 && manager && !reference) reference = Find(referenceNumberId);
}

// F is the reference's rectangle, or the parent's client area with s = -1: an opposite
// edge is then measured inwards from the parent's far side. The steps run in order on
// one rectangle, so with left and right both set and no stretch the right edge wins.
void UI_ATTACHMENT::Apply()
{
    UI_WINDOW_OBJECT *target = Live(object, objectNumberId);
    if (!target) return;
    const UI_WINDOW_OBJECT *to = Live(reference, referenceNumberId);
    const UI_RECT frame = to ? to->relativeRegion : ParentFrame(*target);
    const int s = to ? 1 : -1;
    const int xo = HorizontalUnits(*target, offset);
    const int yo = VerticalUnits(*target, offset);
    const bool opposite = (attachFlags & ATCH_OPPOSITE) != 0;
    const bool stretch = (attachFlags & ATCH_STRETCH) != 0;

    UI_RECT &r = target->relativeRegion;
    const int w = r.Width();
    const int h = r.Height();
    auto set = [](std::int16_t &edge, int value) { edge = static_cast<std::int16_t>(value); };
    if (attachFlags & ATCH_LEFT)
    {
        set(r.left, opposite ? frame.right + s * xo : frame.left + xo);
        if (!stretch) set(r.right, r.left + w - 1);
    }
    if (attachFlags & ATCH_TOP)
    {
        set(r.top, opposite ? frame.bottom + s * yo : frame.top + yo);
        if (!stretch) set(r.bottom, r.top + h - 1);
    }
    if (attachFlags & ATCH_RIGHT)
    {
        set(r.right, opposite ? frame.left - s * xo : frame.right - xo);
        if (!stretch) set(r.left, r.right - w + 1);
    }
    if (attachFlags & ATCH_BOTTOM)
    {
        set(r.bottom, opposite ? frame.top - s * yo : frame.bottom - yo);
        if (!stretch) set(r.top, r.bottom - h + 1);
    }
    target->status |= OBJS_REDRAW;
}

void UI_ATTACHMENT::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *stored,
                               UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_CONSTRAINT::ReadObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    stored->ReadUInt16(referenceNumberId);
    stored->ReadUInt16(attachFlags);
    stored->ReadInt16(offset);
}

// A reference that was never found (the window not set up since it was loaded) keeps
// the number id it was stored with.
void UI_ATTACHMENT::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *stored,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_CONSTRAINT::WriteObject(name, file, stored, objectTable, userTable);
    if (!stored) return;
    Live(reference, referenceNumberId);
    stored->WriteUInt16(referenceNumberId);
    stored->WriteUInt16(attachFlags);
    stored->WriteInt16(offset);
}
