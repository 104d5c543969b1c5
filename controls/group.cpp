// The portable half of UIW_GROUP: construction, the caption, Query and the stored record.
#include "controls/group.hpp"

#include "controls/own_text.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// Gives a framed group of fields its caption and keeps the hot key in step with it. Both
// constructors end in the class initialisation request of Query, which takes the hot key from
// whatever caption is then in place. The caption is shared state: text is the one in use and
// readText marks an own copy, so the calls that replace or free it take both pointers.
const TRV_ICHAR UIW_GROUP::_className[] = u"UIW_GROUP";

UIW_GROUP::UIW_GROUP(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     const TRV_ICHAR *newText, std::uint16_t newWindowFlags, std::uint16_t objectFlags)
    : UIW_WINDOW(left, top, width, height, objectFlags, 0, 0, nullptr)
{
    windowFlags |= newWindowFlags;
    SetText(newText);
    UIW_GROUP::Query(QUERY_INIT_CLASS, nullptr, ID_GROUP);
}

UIW_GROUP::UIW_GROUP(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 7, 1, 0, 0, 0, nullptr)
{
    UIW_GROUP::ReadObject(name, file, object, objectTable, userTable);
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    // Has to follow ReadObject, which takes in the caption but does not call CaptionHotKey; this
    // request does. Running last, it also leaves objectId as ID_GROUP.
    UIW_GROUP::Query(QUERY_INIT_CLASS, nullptr, ID_GROUP);
}

UIW_GROUP::~UIW_GROUP()
{
    DropText(text, readText);
}

UI_WINDOW_OBJECT *UIW_GROUP::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // A failed allocation gives null instead of an exception, so the caller has to test the
    // result.
    return new (std::nothrow) UIW_GROUP(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_GROUP::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_GROUP::Factory() const
{
    return &UIW_GROUP::New;
}

void UIW_GROUP::CaptionHotKey()
{
    if (HotKeyFromText(text) == 0) hotKey = HOT_KEY_ALL;
}

void UIW_GROUP::SetText(const TRV_ICHAR *newText)
{
    // The same pointer stays: a copy of it would lose the old caption.
    TakeText(text, readText, flags, newText);
    // Reads the new text, so it has to follow TakeText; the repaint comes last and draws the new
    // caption.
    CaptionHotKey();
    EraseCaption();
}

void UIW_GROUP::SetOwnText(const TRV_ICHAR *newText)
{
    TakeOwnCopy(text, readText, newText);
    // The caption is handed back to itself, so TakeText leaves the copy in place and only the hot
    // key and the screen are brought up to date.
    SetText(text);
}

void UIW_GROUP::ApplyGroupSettings(std::int16_t classId)
{
    if (classId != ID_GROUP || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

void *UIW_GROUP::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_GROUP;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(QUERY_FLAGS_CHANGED, data, ID_GROUP);
        ApplyGroupSettings(classId);
        return data;
    case QUERY_GET_TEXT:
        // Without data the caption itself is the answer; with data the pointer is stored there.
        // Either way it is the live caption, not a copy, and may be null.
        if (!data) return text;
        *static_cast<TRV_ICHAR **>(data) = text;
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        // No size is passed, so the buffer must have room for the caption and its terminator.
        if (data) CopyText(static_cast<TRV_ICHAR *>(data), text ? text : u"");
        return data;
    case QUERY_INIT_CLASS:
        PushObjectId(ID_GROUP);
        objectId = ID_GROUP;
        CaptionHotKey();
        ApplyGroupSettings(classId);
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_GROUP::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    ReadWindowRecord(name, file, object, objectTable, userTable,
                     [this](TRV_STORED_OBJECT_VIEW &stored)
                     {
                         ReadOwnText(text, readText, [&stored](TRV_ICHAR *&read) { stored.ReadNewText(read); });
                     });
}

void UIW_GROUP::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    // Own and borrowed captions are stored alike, and either comes back from ReadObject as the
    // group's own.
    WriteWindowRecord(name, file, object, objectTable, userTable,
                      [this](TRV_STORED_OBJECT &stored) { stored.WriteText(text); });
}
