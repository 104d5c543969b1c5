// The string field's portable half: construction, its texts, Query and the stored record.
//
// The record, after the window-object record, little-endian:
//   stringFlags   u16
//   maxLength     i16
//   text          stored string, at most maxLength characters
//
// Sections:
//   Statics
//   Construction   the constructors, the destructor, New
//   Texts          GetText, SetText, FilterChar, the clipboard
//   Query
//   Storing        ReadObject, WriteObject
#include "controls/string.hpp"
#include "controls/field_buffer.hpp"

#include "foundation/storage/stored_object.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_STRING::_className[] = u"UIW_STRING";
// One pointer shared by all string fields, which is why a field must withdraw itself from it when
// destroyed.
UIW_STRING *UIW_STRING::markingObject = nullptr;

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_STRING::UIW_STRING(std::int16_t left, std::int16_t top, std::int16_t width, const TRV_ICHAR *initialText,
                       std::int16_t length, std::uint16_t fieldFlags, std::uint16_t objectFlags,
                       UI_USER_CALLBACK userFunction)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags, 0), stringFlags(fieldFlags)
{
    // A negative length asks for a derived one: the length of the initial text, or the width when
    // there is no text. With -1, "abc" gives 3, and no text in a field 15 wide gives 15.
    if (length < 0) length = ClampedFieldLength(initialText ? TextLength(initialText) : width);
    maxLength = ClampedFieldLength(length);
    // With OBJF_USER_BUFFER no memory is allocated here. ownsText records whether the buffer came
    // from this class, and the destructor goes by it.
    if (!(flags & OBJF_USER_BUFFER))
    {
        text = NewFieldBuffer(maxLength);
        ownsText = text != nullptr;
    }
    userCallback = userFunction;
    // The initialisation comes before the text, because SetText looks at status and hands over to
    // the platform half.
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    SetText(initialText, -1);
}

UIW_STRING::UIW_STRING(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 15, 1, 0, 0)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    // The initialisation starts the status afresh: a failed read must still show.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // Base class first, then the string, so that the string's id and font setting are applied
    // last.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    status |= failed;
    // Sends the text just read through the same steps as one set later, such as the replacement of
    // blanks. The source is the field's own buffer here, so ReplaceFieldText has to cope with
    // source and destination being the same.
    SetText(text, -1);
}

UIW_STRING::~UIW_STRING()
{
    // Without this the shared pointer would go on pointing at a destroyed field.
    if (markingObject == this) markingObject = nullptr;
    // A buffer supplied by the user is left to its owner.
    if (ownsText) delete[] text;
}

UI_WINDOW_OBJECT *UIW_STRING::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                  UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_STRING(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_STRING::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_STRING::Factory() const
{
    return &UIW_STRING::New;
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

TRV_ICHAR *UIW_STRING::GetText()
{
    // The platform half gets its turn before text is read. The result is the field's own buffer
    // and not a copy, and it can be null when no buffer exists.
    PlatformGetText();
    return text;
}

void UIW_STRING::SetText(const TRV_ICHAR *newText, std::int16_t newMaxLength)
{
    ReplaceFieldText({text, ownsText, maxLength, (flags & OBJF_USER_BUFFER) != 0}, newText, newMaxLength,
                     (status & OBJS_NO_VALUE) != 0);
    // Runs after the replacement, on the field's buffer, so the caller's text is left alone: "a b"
    // is kept as "a_b". text is tested as well because the field may have no buffer. The platform
    // half is told last and sees the final text.
    if (newText && text && (stringFlags & STF_UNDERSCORE_BLANKS)) ReplaceChar(text, u' ', u'_');
    PlatformSetText();
}

TRV_ICHAR UIW_STRING::FilterChar(TRV_ICHAR character) const
{
    // The tests run in sequence, each on the result of the one before. With both case flags set,
    // upper case wins: 'a' stays 'a' and then becomes 'A'.
    if (stringFlags & STF_TO_LOWER) character = ToLowerChar(character);
    if (stringFlags & STF_TO_UPPER) character = ToUpperChar(character);
    if ((stringFlags & STF_UNDERSCORE_BLANKS) && character == u' ') character = u'_';
    return character;
}

void UIW_STRING::CopyMarkToClipboard() const
{
    // A masked field never gives its text away. This return, also taken when nothing is marked,
    // leaves the earlier clipboard contents in place, whereas an empty mark passes on and clears
    // them below.
    if ((stringFlags & STF_MASKED) || markStart < 0) return;
    const TRV_ICHAR *start = text ? text + markStart : nullptr;
    // markEnd is one past the last marked character: a mark from 2 to 5 copies the 3 characters at
    // 2, 3 and 4.
    const std::int16_t count = static_cast<std::int16_t>(markEnd - markStart);
    delete[] pasteBuffer;
    pasteBuffer = nullptr;
    // Buffer and length are reset together, so an empty mark or a failed allocation below leaves a
    // consistent empty clipboard.
    pasteLength = 0;
    if (!start || count <= 0) return;
    // The buffer must have room for count characters and the terminator written at index count.
    pasteBuffer = NewFieldBuffer(count);
    if (!pasteBuffer) return;
    std::memcpy(pasteBuffer, start, static_cast<std::size_t>(count) * sizeof(TRV_ICHAR));
    pasteBuffer[count] = 0;
    pasteLength = count;
}

void UIW_STRING::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_STRING::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_STRING;
    // The flag requests are answered by a helper that takes stringFlags. Its return value says
    // whether the request was handled, so that answer itself may be null.
    if (void *answer; QueryFieldFlags(stringFlags, request, data, classId, ID_STRING, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_GET_TEXT:
        // Without data the text pointer itself is the result; with data it is stored there and
        // data comes back.
        if (!data) return GetText();
        *static_cast<TRV_ICHAR **>(data) = GetText();
        return data;
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data), -1);
        return data;
    case QUERY_GET_MAX_LENGTH:
        // Without data the result is the address of the member, not the number, so the caller
        // reads the live value through it.
        if (!data) return &maxLength;
        *static_cast<std::int16_t *>(data) = maxLength;
        return data;
    case QUERY_SET_MAX_LENGTH:
        // The present text is set again along with the new maximum, so that buffer, text and limit
        // are dealt with in one place.
        SetText(text, data ? *static_cast<const std::int16_t *>(data) : -1);
        return data;
    case QUERY_COPY_TEXT:
        if (data)
        {
            const TRV_ICHAR *current = GetText();
            // The copy is given no size: the caller's buffer must hold the whole text and its
            // terminator. A field without a text yields an empty string.
            CopyText(static_cast<TRV_ICHAR *>(data), current ? current : u"");
        }
        return data;
    case QUERY_INIT_CLASS:
        objectId = PushObjectId(ID_STRING);
        insertMode = 1;
        font |= FONT_HOT_KEYS_AS_TEXT; // hot-key marks are ordinary text here
        ApplySettings(classId);
        return data;
    default:
        break;
    }
    // The base class receives the id after 0 has been replaced, so it sees ID_STRING for a default
    // call.
    return UI_WINDOW_OBJECT::Query(request, data, classId);
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

void UIW_STRING::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::ReadObject(name, file, object, objectTable, userTable);
    // The base class has had its turn by now, but the field's own part can only come from an
    // object.
    if (!object) return;

    std::int16_t storedMaxLength = 0;
    // Each read must deliver 2 bytes, and a negative maximum marks a damaged record. The return
    // comes before text and maxLength are touched, so those two still match each other.
    if (object->ReadUInt16(stringFlags) != 2 || object->ReadInt16(storedMaxLength) != 2 || storedMaxLength < 0)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    // The new buffer is obtained before the old one is released, so a failed allocation leaves the
    // field with what it had. The same clamped length sizes the buffer and sets maxLength below,
    // which keeps later writes within it.
    TRV_ICHAR *buffer = NewFieldBuffer(ClampedFieldLength(storedMaxLength));
    if (!buffer)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    if (ownsText) delete[] text;
    text = buffer;
    // From here the field owns its buffer, even if the stored flags include OBJF_USER_BUFFER.
    ownsText = true;
    maxLength = ClampedFieldLength(storedMaxLength);

    if (object->ReadText(text, maxLength) < 0)
    {
        // Longer than the field (or damaged): read whole so that what follows is read
        // from its own place, and kept as far as it fits.
        TRV_ICHAR *longText = nullptr;
        if (object->ReadNewText(longText) < 0)
            status |= OBJS_READ_ERROR;
        else if (longText)
            CopyTextWithin(text, longText, maxLength + 1);
        // Reached after failure and success alike; deleting a null pointer does nothing.
        delete[] longText;
    }
}

void UIW_STRING::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UI_WINDOW_OBJECT::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // The order must match ReadObject, which takes the values one after another without any marks
    // between them.
    object->WriteUInt16(stringFlags);
    object->WriteInt16(maxLength);
    // GetText is used in place of text so that the platform half is consulted before the text is
    // saved.
    object->WriteText(GetText());
}
