// The big-number field's portable half: construction, the value, the check and the
// steps, Query and the stored record.
//
// The record, after the window-object record:
//   stringFlags   u16
//   maxLength     i16
//   text          stored string: the number with all 8 decimals, no digit groups, in the
//                 neutral form (-1234.50000000)
//   numberFlags   u16
//   range         stored string, bounds in the same form; empty for no limit
//
// Sections:
//   Statics
//   Construction
//   The value      GetValue, SetValue, formatting and bounds
//   Check and steps
//   Query
//   Storing
#include "controls/bignum.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_BIGNUM::_className[] = u"UIW_BIGNUM";

namespace
{

constexpr UI_RANGE_STATES BIGNUM_RANGE_STATES = {NUMBER_OUT_OF_RANGE, NUMBER_LESS_THAN, NUMBER_GREATER_THAN};

// Files before format 400 held the number and the bounds in the user's locale.
constexpr std::int16_t NEUTRAL_FORMAT_VERSION = 400;
// The stored form: all 8 decimals, no digit groups.
constexpr std::uint16_t STORED_FLAGS = NMF_DECIMALS(TRV_DECIMAL::DECIMALS);

// Room for 32 digits, their groups, 8 decimals, a sign and a currency symbol.
constexpr int NUMBER_TEXT_SIZE = 128;

// A decimal ordered by Compare, for the range helpers.
struct DECIMAL_VALUE
{
    TRV_DECIMAL number;

    bool operator<(const DECIMAL_VALUE &other) const { return number.Compare(other.number, 0, 1, 0) == 1; }
};

TRV_ICHAR *NewTextBuffer()
{
    return new (std::nothrow) TRV_ICHAR[UIW_BIGNUM::TEXT_LENGTH + 1]();
}

std::u16string Exported(TRV_DECIMAL &number, std::uint16_t numberFlags)
{
    TRV_ICHAR buffer[NUMBER_TEXT_SIZE];
    number.Export(buffer, NUMBER_TEXT_SIZE, numberFlags);
    return buffer;
}

// The number of a range bound, read in the neutral form; it keeps its own locale for
// showing.
DECIMAL_VALUE ParseBound(const TRV_ICHAR *bound)
{
    DECIMAL_VALUE value;
    UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(value.number);
    value.number.Parse(bound);
    return value;
}

// A range list of an old file in the neutral form: each bound read in the user's locale
// and written again with all 8 decimals.
std::u16string ConvertOldRanges(const TRV_ICHAR *list)
{
    std::u16string converted;
    TRV_ICHAR low[RANGE_BOUND_SIZE];
    TRV_ICHAR high[RANGE_BOUND_SIZE];
    auto neutral = [](const TRV_ICHAR *bound) -> std::u16string
    {
        if (!*bound) return u"";
        TRV_DECIMAL number;
        number.Parse(bound);
        UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(number);
        return Exported(number, STORED_FLAGS);
    };
    for (const TRV_ICHAR *position = list; position && *position;)
    {
        position = UIW_STRING::ParseRange(position, low, high);
        if (!converted.empty()) converted += u'/';
        converted += neutral(low) + u".." + neutral(high);
    }
    return converted;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_BIGNUM::UIW_BIGNUM(std::int16_t left, std::int16_t top, std::int16_t width, TRV_DECIMAL *initialValue,
                       const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags,
                       std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, objectFlags, userFunction),
      numberFlags(initialNumberFlags)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The caller's buffer is the number: the text needs a buffer of its own.
        text = NewTextBuffer();
        ownsText = text != nullptr;
    }
    else
        OwnValue();
    range = DuplicateText(rangeList);
    UIW_BIGNUM::Query(QUERY_INIT_CLASS, nullptr, ID_BIGNUM);
    SetValue(initialValue);
    if ((flags & OBJF_NO_VALUE) && value)
    {
        value->Parse(nullptr);
        status |= OBJS_NO_VALUE;
        ExportIntoText();
    }
}

UIW_BIGNUM::UIW_BIGNUM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_STRING(0, 0, 10, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    UIW_BIGNUM::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_BIGNUM::Query(QUERY_INIT_CLASS, nullptr, ID_BIGNUM);
    status |= failed;
}

UIW_BIGNUM::~UIW_BIGNUM()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (ownsValue) delete value;
    delete[] range;
}

UI_WINDOW_OBJECT *UIW_BIGNUM::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_BIGNUM(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_BIGNUM::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_BIGNUM::Factory() const
{
    return &UIW_BIGNUM::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

void UIW_BIGNUM::OwnValue()
{
    if (ownsValue && value) return;
    TRV_DECIMAL *own = new (std::nothrow) TRV_DECIMAL(0);
    if (!own) return;
    if (ownsValue) delete value;
    value = own;
    ownsValue = true;
}

void UIW_BIGNUM::ExportIntoText()
{
    if (!text) return;
    text[0] = 0;
    if (value) CopyTextWithin(text, Exported(*value, numberFlags).c_str(), maxLength + 1);
}

void UIW_BIGNUM::ShowValue()
{
    ExportIntoText();
    SetText(text, -1);
}

TRV_DECIMAL *UIW_BIGNUM::GetValue()
{
    if (value) value->Parse(UIW_STRING::GetText());
    return value;
}

void UIW_BIGNUM::SetValue(TRV_DECIMAL *newValue)
{
    if (newValue && (newValue == value || (flags & OBJF_USER_BUFFER)))
    {
        if (newValue != value)
        {
            if (ownsValue) delete value;
            value = newValue;
            ownsValue = false;
        }
    }
    else
    {
        // Without a caller's decimal (even under OBJF_USER_BUFFER) the field keeps its own.
        OwnValue();
        if (value && newValue)
            TRV_DECIMAL::CopyValue(*value, *newValue);
        else if (value)
            value->SetLong(0);
    }
    if (value && value->IsEmpty()) status |= OBJS_NO_VALUE;
    ShowValue();
}

// ---------------------------------------------------------------------------------------
// Check and steps
// ---------------------------------------------------------------------------------------

std::int16_t UIW_BIGNUM::CheckValue(bool reportError)
{
    const TRV_ICHAR *current = UIW_STRING::GetText();
    const std::u16string typed = current ? current : u"";
    DECIMAL_VALUE parsed;
    std::int16_t state = parsed.number.Parse(typed.c_str()) == 0 ? NUMBER_VALID : NUMBER_INVALID;
    UI_RANGE_CHECK check;
    if (state == NUMBER_VALID && range && *range)
    {
        check = CheckRanges(range, parsed, reportError, &ParseBound,
                            [this](const DECIMAL_VALUE &bound)
                            {
                                DECIMAL_VALUE shown = bound;
                                return Exported(shown.number, numberFlags);
                            });
        if (check.state != NUMBER_VALID) state = NUMBER_OUT_OF_RANGE;
    }
    status &= ~OBJS_CHECK_CANCELLED;
    if (state == NUMBER_VALID)
    {
        // Written again in the field's own form: the text is normalised.
        if (text)
        {
            CopyTextWithin(text, Exported(parsed.number, numberFlags).c_str(), maxLength + 1);
            SetText(text, -1);
        }
        return 0;
    }
    if (!errorSystem)
    {
        ShowValue();
        return state;
    }
    if (!reportError) return state;
    state = ReportValueError(*this, language, typed.c_str(), state, check, BIGNUM_RANGE_STATES);
    if (state == -1) return -1;
    // Text that is no number never stands; a number out of the ranges does.
    return state == NUMBER_INVALID ? state : 0;
}

void UIW_BIGNUM::Step(std::int32_t count, bool upward)
{
    DECIMAL_VALUE old;
    old.number.Parse(UIW_STRING::GetText());
    // An empty value has no number to count from.
    if (old.number.IsEmpty()) return;
    const TRV_DECIMAL delta(count);
    DECIMAL_VALUE moved;
    moved.number = upward ? old.number + delta : old.number - delta;
    if (text)
    {
        CopyTextWithin(text, Exported(moved.number, numberFlags).c_str(), maxLength + 1);
        SetText(text, -1);
    }
    if (CheckValue(false) == 0)
    {
        if (value) TRV_DECIMAL::CopyValue(*value, moved.number);
        return;
    }
    const DECIMAL_VALUE target = StepTarget(range, old, upward, StepsWrap(*this), &ParseBound);
    if (value) TRV_DECIMAL::CopyValue(*value, target.number);
    ShowValue();
}

void UIW_BIGNUM::Increment(std::int32_t count)
{
    Step(count, true);
}

void UIW_BIGNUM::Decrement(std::int32_t count)
{
    Step(count, false);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_BIGNUM::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_BIGNUM::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(_className, NUMBER_FIELD_MESSAGES, language);
    PushObjectId(ID_NUMBER);
    objectId = PushObjectId(ID_BIGNUM);
    ApplySettings(classId);
}

void *UIW_BIGNUM::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_BIGNUM;
    if (void *answer; QueryFieldFlags(numberFlags, request, data, classId, ID_BIGNUM, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_SET_TEXT:
        // The text is taken as a number and shown in the field's own form, in the field's
        // own buffer (under OBJF_USER_BUFFER the caller's buffer is the number).
        if (value) value->Parse(static_cast<const TRV_ICHAR *>(data));
        ShowValue();
        return data;
    case QUERY_GET_VALUE:
        if (!data) return GetValue();
        if (TRV_DECIMAL *number = GetValue())
            TRV_DECIMAL::CopyValue(*static_cast<TRV_DECIMAL *>(data), *number);
        return data;
    case QUERY_SET_VALUE:
        SetValue(static_cast<TRV_DECIMAL *>(data));
        return data;
    case QUERY_INCREMENT_VALUE:
        if (data) Increment(*static_cast<const std::int32_t *>(data));
        return data;
    case QUERY_DECREMENT_VALUE:
        if (data) Decrement(*static_cast<const std::int32_t *>(data));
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

void UIW_BIGNUM::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                            UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    const bool neutralFile = !file || file->FormatVersion() >= NEUTRAL_FORMAT_VERSION;
    if (object && !(status & OBJS_READ_ERROR))
    {
        TRV_ICHAR *storedRange = nullptr;
        if (object->ReadUInt16(numberFlags) != 2 || object->ReadNewText(storedRange) < 0)
            status |= OBJS_READ_ERROR;
        if (storedRange && !neutralFile)
        {
            const std::u16string converted = ConvertOldRanges(storedRange);
            delete[] storedRange;
            storedRange = DuplicateText(converted.c_str());
        }
        delete[] range;
        range = storedRange;
    }
    // A new decimal takes the stored text.
    if (ownsValue) delete value;
    value = nullptr;
    ownsValue = false;
    OwnValue();
    if (value && text)
    {
        if (neutralFile)
        {
            UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(*value);
            value->Parse(text);
        }
        else
            value->Parse(text);
    }
    ExportIntoText();
}

void UIW_BIGNUM::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
{
    GetValue();
    if (value && text)
    {
        UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(*value);
        CopyTextWithin(text, Exported(*value, STORED_FLAGS).c_str(), maxLength + 1);
    }
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    ExportIntoText();
    if (!object) return;
    object->WriteUInt16(numberFlags);
    object->WriteText(range);
}
