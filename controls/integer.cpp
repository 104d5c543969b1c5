// The integer field's portable half: construction, the value, the check and the steps,
// Query and the stored record.
//
// The record, after the string record (whose text is the value as text):
//   numberFlags   u16
//   range         stored string; empty for no limit
//
// Sections:
//   Statics
//   Construction
//   The value      GetValue, SetValue, formatting and parsing
//   Check and steps
//   Query
//   Storing
#include "controls/integer.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <algorithm>
#include <climits>
#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_INTEGER::_className[] = u"UIW_INTEGER";

namespace
{

TRV_ICHAR *NewTextBuffer()
{
    return new (std::nothrow) TRV_ICHAR[UIW_INTEGER::TEXT_LENGTH + 1]();
}

// What the cell can hold, as a range list.
constexpr TRV_ICHAR CELL_RANGE[] = u"-32768..32767";

bool FitsCell(std::int32_t number)
{
    return number >= INT16_MIN && number <= INT16_MAX;
}

// The nearest number the cell holds.
std::int16_t InCell(std::int32_t number)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(number, INT16_MIN, INT16_MAX));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_INTEGER::UIW_INTEGER(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t *initialValue,
                         const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags,
                         std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, objectFlags, userFunction),
      numberFlags(initialNumberFlags)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The caller's buffer is the value cell: the text needs a buffer of its own.
        text = NewTextBuffer();
        ownsText = text != nullptr;
    }
    else
        OwnCell();
    range = DuplicateText(rangeList);
    UIW_INTEGER::Query(QUERY_INIT_CLASS, nullptr, ID_INTEGER);
    SetValue(initialValue);
}

UIW_INTEGER::UIW_INTEGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_STRING(0, 0, 10, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    UIW_INTEGER::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_INTEGER::Query(QUERY_INIT_CLASS, nullptr, ID_INTEGER);
    status |= failed;
}

UIW_INTEGER::~UIW_INTEGER()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (ownsValue) delete value;
    delete[] range;
}

UI_WINDOW_OBJECT *UIW_INTEGER::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                   TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_INTEGER(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_INTEGER::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_INTEGER::Factory() const
{
    return &UIW_INTEGER::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

std::u16string UIW_INTEGER::FormatValue(std::int32_t number)
{
    TRV_ICHAR buffer[FORMAT_INTEGER_SIZE];
    return FormatInteger(number, buffer, 10, 0);
}

std::int32_t UIW_INTEGER::ParseValue(const TRV_ICHAR *source)
{
    return source ? TextToLong(source, nullptr, 10) : 0;
}

void UIW_INTEGER::OwnCell()
{
    if (ownsValue && value) return;
    std::int16_t *cell = new (std::nothrow) std::int16_t(0);
    if (!cell) return;
    if (ownsValue) delete value;
    value = cell;
    ownsValue = true;
}

void UIW_INTEGER::FormatIntoText()
{
    if (text) CopyTextWithin(text, FormatValue(value ? *value : 0).c_str(), maxLength + 1);
}

void UIW_INTEGER::ShowValue()
{
    FormatIntoText();
    SetText(text, -1);
}

std::int16_t UIW_INTEGER::GetValue()
{
    const std::int16_t number = InCell(ParseValue(UIW_STRING::GetText()));
    if (value) *value = number;
    return number;
}

void UIW_INTEGER::SetValue(const std::int16_t *newValue)
{
    if (newValue && (newValue == value || (flags & OBJF_USER_BUFFER)))
    {
        if (newValue != value)
        {
            if (ownsValue) delete value;
            value = const_cast<std::int16_t *>(newValue);
            ownsValue = false;
        }
    }
    else
    {
        // Without a caller's cell (even under OBJF_USER_BUFFER) the field keeps its own.
        OwnCell();
        if (value) *value = newValue ? *newValue : 0;
    }
    ShowValue();
}

// ---------------------------------------------------------------------------------------
// Check and steps
// ---------------------------------------------------------------------------------------

std::int16_t UIW_INTEGER::CheckValue(bool reportError)
{
    // The whole number is tested, not what 16 bits of it would be: one the cell cannot
    // hold is out of range, against the field's ranges when they refuse it too and
    // otherwise against the cell's.
    const std::int32_t number = ParseValue(UIW_STRING::GetText());
    const bool refused = CheckRanges(range, number, false, &ParseValue, &FormatValue).state != NUMBER_VALID;
    const TRV_ICHAR *list = FitsCell(number) || refused ? range : CELL_RANGE;
    return CheckNumberValue(*this, list, language, value, reportError, &ParseValue, &FormatValue);
}

void UIW_INTEGER::Increment(std::int16_t delta)
{
    StepNumberValue(*this, range, value, delta, true, &ParseValue, &FormatValue);
}

void UIW_INTEGER::Decrement(std::int16_t delta)
{
    StepNumberValue(*this, range, value, delta, false, &ParseValue, &FormatValue);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_INTEGER::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_INTEGER::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(_className, NUMBER_FIELD_MESSAGES, language);
    PushObjectId(ID_NUMBER);
    objectId = PushObjectId(ID_INTEGER);
    ApplySettings(classId);
}

void *UIW_INTEGER::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_INTEGER;
    if (void *answer; QueryNumberField(*this, numberFlags, request, data, classId, ID_INTEGER, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_GET_VALUE:
        if (!data) return nullptr;
        *static_cast<std::int16_t *>(data) = GetValue();
        return data;
    case QUERY_SET_VALUE:
        SetValue(static_cast<const std::int16_t *>(data));
        return data;
    case QUERY_INCREMENT_VALUE:
        if (data) Increment(*static_cast<const std::int16_t *>(data));
        return data;
    case QUERY_DECREMENT_VALUE:
        if (data) Decrement(*static_cast<const std::int16_t *>(data));
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    default:
        break;
    }
    return UIW_STRING::Query(request, data, classId);
}

// ---------------------------------------------------------------------------------------
// Storing
// ---------------------------------------------------------------------------------------

void UIW_INTEGER::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    if (object && !(status & OBJS_READ_ERROR))
    {
        TRV_ICHAR *storedRange = nullptr;
        if (object->ReadUInt16(numberFlags) != 2 || object->ReadNewText(storedRange) < 0)
            status |= OBJS_READ_ERROR;
        delete[] range;
        range = storedRange;
    }
    // The value is not stored on its own: a new cell takes the stored text's number.
    if (ownsValue) delete value;
    value = nullptr;
    ownsValue = false;
    OwnCell();
    if (value) *value = InCell(ParseValue(text));
}

void UIW_INTEGER::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                              UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteUInt16(numberFlags);
    object->WriteText(range);
}
