// The real field's portable half: construction, the value, the check and the steps,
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
#include "controls/real.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "foundation/text/text_to_double.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_REAL::_className[] = u"UIW_REAL";

namespace
{

TRV_ICHAR *NewTextBuffer()
{
    return new (std::nothrow) TRV_ICHAR[UIW_REAL::TEXT_LENGTH + 1]();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_REAL::UIW_REAL(std::int16_t left, std::int16_t top, std::int16_t width, double *initialValue,
                   const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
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
    UIW_REAL::Query(QUERY_INIT_CLASS, nullptr, ID_REAL);
    SetValue(initialValue);
}

UIW_REAL::UIW_REAL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_STRING(0, 0, 10, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    UIW_REAL::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_REAL::Query(QUERY_INIT_CLASS, nullptr, ID_REAL);
    status |= failed;
}

UIW_REAL::~UIW_REAL()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (ownsValue) delete value;
    delete[] range;
}

UI_WINDOW_OBJECT *UIW_REAL::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_REAL(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_REAL::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_REAL::Factory() const
{
    return &UIW_REAL::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

void UIW_REAL::FormatValue(TRV_ICHAR *buffer, int capacity, double number, std::uint16_t flagsOfNumber)
{
    if (!buffer || capacity < 1) return;
    TRV_ICHAR format[16] = u"%g";
    const int digits = flagsOfNumber >> 8;
    if (flagsOfNumber & NMF_EXPONENT)
        CopyText(format, u"%e");
    else if (digits != 0)
        FormatText(format, 16, u"%%.%dg", digits);
    FormatText(buffer, capacity, format, number);
}

std::u16string UIW_REAL::FormatValue(double number) const
{
    TRV_ICHAR buffer[TEXT_LENGTH + 1];
    FormatValue(buffer, TEXT_LENGTH + 1, number, numberFlags);
    return buffer;
}

double UIW_REAL::ParseValue(const TRV_ICHAR *source)
{
    return source ? TextToDouble(source, nullptr) : 0.0;
}

void UIW_REAL::OwnCell()
{
    if (ownsValue && value) return;
    double *cell = new (std::nothrow) double(0.0);
    if (!cell) return;
    if (ownsValue) delete value;
    value = cell;
    ownsValue = true;
}

void UIW_REAL::FormatIntoText()
{
    if (text) FormatValue(text, maxLength + 1, value ? *value : 0.0, numberFlags);
}

void UIW_REAL::ShowValue()
{
    FormatIntoText();
    SetText(text, -1);
}

double UIW_REAL::GetValue()
{
    const double number = ParseValue(UIW_STRING::GetText());
    if (value) *value = number;
    return number;
}

void UIW_REAL::SetValue(const double *newValue)
{
    if (newValue && (newValue == value || (flags & OBJF_USER_BUFFER)))
    {
        if (newValue != value)
        {
            if (ownsValue) delete value;
            value = const_cast<double *>(newValue);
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

std::int16_t UIW_REAL::CheckValue(bool reportError)
{
    return CheckNumberValue(*this, range, language, value, reportError, &ParseValue,
                            [this](double number) { return FormatValue(number); });
}

void UIW_REAL::Increment(double delta)
{
    StepNumberValue(*this, range, value, delta, true, &ParseValue,
                    [this](double number) { return FormatValue(number); });
}

void UIW_REAL::Decrement(double delta)
{
    StepNumberValue(*this, range, value, delta, false, &ParseValue,
                    [this](double number) { return FormatValue(number); });
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_REAL::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_REAL::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(_className, NUMBER_FIELD_MESSAGES, language);
    PushObjectId(ID_NUMBER);
    objectId = PushObjectId(ID_REAL);
    ApplySettings(classId);
}

void *UIW_REAL::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_REAL;
    if (void *answer; QueryNumberField(*this, numberFlags, request, data, classId, ID_REAL, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_GET_VALUE:
        if (!data) return nullptr;
        *static_cast<double *>(data) = GetValue();
        return data;
    case QUERY_SET_VALUE:
        SetValue(static_cast<const double *>(data));
        return data;
    case QUERY_INCREMENT_VALUE:
        // The step is a 32-bit integer.
        if (data) Increment(static_cast<double>(*static_cast<const std::int32_t *>(data)));
        return data;
    case QUERY_DECREMENT_VALUE:
        if (data) Decrement(static_cast<double>(*static_cast<const std::int32_t *>(data)));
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

void UIW_REAL::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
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
    if (value) *value = ParseValue(text);
}

void UIW_REAL::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteUInt16(numberFlags);
    object->WriteText(range);
}
