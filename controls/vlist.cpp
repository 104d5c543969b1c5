// UIW_VT_LIST, portable half: construction, Query, the settings hook, AddObject,
// DeleteAll and Sort.
#include "controls/vlist.hpp"

#include "controls/string.hpp"

#include <new>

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
    if (compare) compareFunction = compare;
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
}

UIW_VT_LIST::UIW_VT_LIST(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                         UI_COMPARE_FUNCTION compare, std::uint16_t selectMask, const UI_ITEM *items)
    : UIW_WINDOW(left, top, width, height, OBJF_BORDER, 0, 0, nullptr)
{
    windowFlags |= WINF_NO_WRAP;
    if (compare) compareFunction = compare;
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
    for (const UI_ITEM *item = items; item && item->text; ++item)
    {
        auto *row = new (std::nothrow)
            UIW_STRING(0, 0, width, item->text, -1, item->flags, OBJF_MARK_ON_ENTRY | OBJF_BORDER,
                       reinterpret_cast<UI_USER_CALLBACK>(item->data));
        if (!row) continue;
        if (item->value & selectMask) row->status |= OBJS_SELECTED;
        AddObject(row);
    }
}

UIW_VT_LIST::UIW_VT_LIST(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_VT_LIST::Query(QUERY_INIT_CLASS, nullptr, ID_VT_LIST);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UI_WINDOW_OBJECT *UIW_VT_LIST::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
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
    const std::int16_t asked = classId;
    if (classId == 0) classId = ID_VT_LIST;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(request, data, ID_VT_LIST);
        ApplySettings(classId);
        return data;
    case QUERY_GET_TEXT:
    case QUERY_SET_TEXT:
    case QUERY_COPY_TEXT:
    case QUERY_GET_BITMAP_ARRAY:
    case QUERY_SET_BITMAP_ARRAY:
        return CurrentRow() ? CurrentRow()->Query(request, data, asked) : nullptr;
    case QUERY_INIT_CLASS:
        PushObjectId(ID_LIST);
        PushObjectId(ID_VT_LIST);
        objectId = ID_VT_LIST;
        font = 1;
        ApplySettings(classId);
        return data;
    case QUERY_DELETE_CHILDREN:
        DeleteAll();
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_VT_LIST::ApplySettings(std::int16_t classId)
{
    if (classId != ID_VT_LIST || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

// ---------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_VT_LIST::AddObject(UI_WINDOW_OBJECT *object)
{
    if (object && !(object->flags & OBJF_SUPPORT)) object->PushObjectId(ID_LIST_ITEM);
    return UIW_WINDOW::AddObject(object);
}

void UIW_VT_LIST::DeleteAll()
{
    PlatformDeleteAll();
    scrollRegion.top = 0;
    verticalScroll.current = verticalScroll.minimum = 0;
    UIW_WINDOW::DeleteAll();
}

void UIW_VT_LIST::Resort()
{
    Sort();
}

void UIW_VT_LIST::Sort()
{
    UI_LINKED_LIST::Resort();
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}
