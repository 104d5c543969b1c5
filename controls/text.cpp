// The multi-line text field's portable half: construction, its texts, Query and the
// stored record.
//
// The record, after the window-object record (not the window's record), little-endian:
//   maxLength     i16
//   text          stored string, the flat text with CR LF line breaks
//   count         i16, the support objects
//   count x       i16 class id, then the object's own record
//   windowFlags   u16
//
// Sections:
//   Statics
//   Construction   the constructors, the destructor, New
//   Texts          GetText, SetText, ApplySettings
//   Query
//   Storing        ReadObject, WriteObject
#include "controls/text.hpp"
#include "controls/field_buffer.hpp"

#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_TEXT::_className[] = u"UIW_TEXT";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_TEXT::UIW_TEXT(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                   const TRV_ICHAR *initialText, std::int16_t length, std::uint16_t newWindowFlags,
                   std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_WINDOW(left, top, width, height, objectFlags, 0)
{
    if (length < 0)
        length = ClampedFieldLength(initialText ? TextLength(initialText)
                                     : std::max<int>(width, 0) * std::max<int>(height, 0));
    maxLength = ClampedFieldLength(length);
    if (!(flags & OBJF_USER_BUFFER))
    {
        text = NewFieldBuffer(maxLength);
        ownsText = text != nullptr;
    }
    windowFlags |= newWindowFlags;
    userCallback = userFunction;
    UIW_TEXT::Query(QUERY_INIT_CLASS, nullptr, ID_TEXT);
    SetText(initialText, -1);
}

UIW_TEXT::UIW_TEXT(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0)
{
    UIW_TEXT::ReadObject(name, file, object, objectTable, userTable);
    // The initialisation starts the status afresh: a failed read must still show.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_TEXT::Query(QUERY_INIT_CLASS, nullptr, ID_TEXT);
    status |= failed;
    SetText(text, -1);
}

UIW_TEXT::~UIW_TEXT()
{
    if (ownsText) delete[] text;
    text = nullptr;
}

UI_WINDOW_OBJECT *UIW_TEXT::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_TEXT(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TEXT::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TEXT::Factory() const
{
    return &UIW_TEXT::New;
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

TRV_ICHAR *UIW_TEXT::GetText()
{
    // Until the first attach the flat text is the text.
    if (!cells || !text) return text;
    // A lone CR or LF of the text given is one character there and a CR LF here: an
    // owned buffer grows so that no part of the text is lost (a caller's buffer keeps
    // what fits).
    if (charCount > maxLength && !(flags & OBJF_USER_BUFFER))
    {
        const std::int16_t length = ClampedFieldLength(charCount);
        if (TRV_ICHAR *grown = NewFieldBuffer(length))
        {
            if (ownsText) delete[] text;
            text = grown;
            ownsText = true;
            maxLength = length;
        }
    }
    Flatten(text, 0, 0, static_cast<std::int16_t>(maxLength + 1));
    return text;
}

void UIW_TEXT::SetText(const TRV_ICHAR *newText, std::int16_t newMaxLength)
{
    ReplaceFieldText({text, ownsText, maxLength, (flags & OBJF_USER_BUFFER) != 0}, newText, newMaxLength,
                     (status & OBJS_NO_VALUE) != 0);
    PlatformSetText();
}

void UIW_TEXT::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_TEXT::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TEXT;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_WINDOW::Query(request, data, ID_TEXT);
        ApplySettings(classId);
        return data;
    case QUERY_GET_TEXT:
        if (!data) return GetText();
        *static_cast<TRV_ICHAR **>(data) = GetText();
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data), -1);
        return data;
    case QUERY_GET_MAX_LENGTH:
        if (!data) return &maxLength;
        *static_cast<std::int16_t *>(data) = maxLength;
        return data;
    case QUERY_SET_MAX_LENGTH:
        // The cells hold the edits: the flat text is brought up to date before it is
        // given back as the new text.
        SetText(GetText(), data ? *static_cast<const std::int16_t *>(data) : -1);
        return data;
    case QUERY_COPY_TEXT:
        if (data)
        {
            const TRV_ICHAR *current = GetText();
            CopyText(static_cast<TRV_ICHAR *>(data), current ? current : u"");
        }
        return data;
    case QUERY_INIT_CLASS:
        PushObjectId(ID_STRING);
        objectId = PushObjectId(ID_TEXT);
        insertMode = 1;
        windowFlags |= WINF_DRAG_SELECT | WINF_NO_AUTO_SCROLL;
        font = FIELD_FONT;
        ApplySettings(classId);
        return data;
    default:
        break;
    }
    return UIW_WINDOW::Query(request, data, classId);
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

void UIW_TEXT::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                          UI_ITEM *classTable, UI_ITEM *table)
{
    if (!object) return;
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    UI_WINDOW_OBJECT::ReadObject(name, file, object, classTable, table);

    std::int16_t storedMaxLength = 0;
    if (object->ReadInt16(storedMaxLength) != 2 || storedMaxLength < 0)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    TRV_ICHAR *buffer = NewFieldBuffer(ClampedFieldLength(storedMaxLength));
    if (!buffer)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    if (ownsText) delete[] text;
    text = buffer;
    ownsText = true;
    maxLength = ClampedFieldLength(storedMaxLength);
    if (object->ReadText(text, maxLength) < 0)
    {
        // Longer than the field (or damaged): read whole so that what follows is read
        // from its own place, and kept as far as it fits.
        TRV_ICHAR *longText = nullptr;
        if (object->ReadNewText(longText) < 0)
        {
            delete[] longText;
            status |= OBJS_READ_ERROR;
            return;
        }
        if (longText) CopyTextWithin(text, longText, maxLength + 1);
        delete[] longText;
    }

    // A member whose record failed ends the load: past it there is no telling where the
    // next one starts.
    std::int16_t count = 0;
    if (object->ReadInt16(count) != 2 || count < 0)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    for (std::int16_t i = 0; i < count; ++i)
    {
        UI_WINDOW_OBJECT *member = UI_WINDOW_OBJECT::New(nullptr, file, object, classTable, table);
        if (!member)
        {
            status |= OBJS_READ_ERROR;
            return;
        }
        AddObject(member);
        if (member->status & OBJS_READ_ERROR)
        {
            status |= OBJS_READ_ERROR;
            return;
        }
    }
    std::uint16_t readFlags = 0;
    if (object->ReadUInt16(readFlags) != 2)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    windowFlags = readFlags;
}

void UIW_TEXT::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *classTable, UI_ITEM *table)
{
    if (!object) return;
    if (!classTable) classTable = objectTable;
    if (!table) table = userTable;
    UI_WINDOW_OBJECT::WriteObject(name, file, object, classTable, table);
    object->WriteInt16(maxLength);
    const TRV_ICHAR *current = GetText();
    object->WriteText(current ? current : u"");
    object->WriteInt16(supportList.Length());
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *member = static_cast<UI_WINDOW_OBJECT *>(node);
        object->WriteInt16(member->objectId);
        member->WriteObject(nullptr, file, object, classTable, table);
    }
    object->WriteUInt16(windowFlags);
}
