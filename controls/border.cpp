// The portable half of UIW_BORDER: construction, the shared width, Query and the empty
// record.
#include "controls/border.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/border_width.hpp"

#include <new>

// Creates frame objects and keeps the one width that all of them share. Both constructors end in
// the QUERY_INIT_CLASS request, which gives the object its ids, but only the one taking flags
// resets the shared width, so building a border that way undoes an earlier SetWidth. Reading takes
// nothing from the record, and writing only marks the class in the object table.
const TRV_ICHAR UIW_BORDER::_className[] = u"UIW_BORDER";

namespace
{

// OBJF_SUPPORT | OBJF_FULL_REGION, and OBJA_FRAME | OBJA_NEVER_CURRENT: the frame takes
// the whole free area and makes the window's client area the rectangle inside it.
constexpr std::uint16_t BORDER_FLAGS = 0x0220;
constexpr std::uint16_t BORDER_ADVANCED_FLAGS = 0x0003;

} // namespace

UIW_BORDER::UIW_BORDER(std::uint16_t newBorderFlags)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, BORDER_FLAGS, BORDER_ADVANCED_FLAGS), borderFlags(newBorderFlags)
{
    UIW_BORDER::Query(QUERY_INIT_CLASS, nullptr, ID_BORDER);
    sharedBorderWidth = static_cast<std::int16_t>(display && !display->textMode ? 4 : 1);
}

UIW_BORDER::UIW_BORDER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, BORDER_FLAGS, BORDER_ADVANCED_FLAGS)
{
    UIW_BORDER::ReadObject(name, file, object, objectTable, userTable);
    // The base class's initialisation is asked for here because the QUERY_INIT_CLASS branch of
    // this class's Query returns without passing it on. The border's own request comes last so
    // that its objectId and numberId are the ones that stay.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_BORDER::Query(QUERY_INIT_CLASS, nullptr, ID_BORDER);
}

UI_WINDOW_OBJECT *UIW_BORDER::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_BORDER(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_BORDER::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_BORDER::Factory() const
{
    return &UIW_BORDER::New;
}

std::int16_t UIW_BORDER::GetWidth()
{
    // A shared width of 0 or less counts as unset. The display's default is then worked out on
    // each call and not stored.
    if (sharedBorderWidth > 0) return sharedBorderWidth;
    return static_cast<std::int16_t>(display ? DefaultBorderWidth(*display) : 1);
}

std::int16_t UIW_BORDER::SetWidth(std::int16_t width)
{
    sharedBorderWidth = width > 0 ? width : static_cast<std::int16_t>(1);
    return sharedBorderWidth;
}

void *UIW_BORDER::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_BORDER;
    if (request == QUERY_INIT_CLASS)
    {
        PushObjectId(ID_BORDER);
        objectId = ID_BORDER;
        numberId = NUMID_BORDER;
        SetStringId(u"NUMID_BORDER");
        advancedFlags |= OBJA_NEVER_CURRENT;
        return data;
    }
    if (request == QUERY_FLAGS_CHANGED) return data;
    return UI_WINDOW_OBJECT::Query(request, data, classId);
}

void UIW_BORDER::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *, TRV_STORED_OBJECT_VIEW *, UI_ITEM *,
                            UI_ITEM *)
{
}

void UIW_BORDER::WriteObject(const TRV_ICHAR *, TRV_STORAGE *, TRV_STORED_OBJECT *, UI_ITEM *table, UI_ITEM *)
{
    MarkObjectTableRow(table, objectId);
}

void MarkObjectTableRow(UI_ITEM *table, std::int16_t classId)
{
    if (!table) table = UI_WINDOW_OBJECT::objectTable;
    // The table must end in a row whose value is ID_END, since nothing else stops the loop. With
    // neither a given nor a library table nothing is marked.
    for (UI_ITEM *row = table; row && row->value != ID_END; ++row)
        if (row->value == classId)
        {
            row->flags = 1;
            return;
        }
}
