// The date field's portable half: construction, the value, the check and the steps,
// Query and the stored record.
//
// The record, after the window-object record:
//   stringFlags   u16
//   maxLength     i16
//   text          stored string: the date in the neutral form (1994-12-5); empty for none
//   dateFlags     u16
//   range         stored string, bounds in the neutral form; empty for no limit
//
// Sections:
//   Statics
//   Construction
//   The value      GetValue, SetValue, formatting and bounds
//   Check and steps
//   Query
//   Storing
#include "controls/date.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_DATE::_className[] = u"UIW_DATE";

namespace
{

const TRV_BUILTIN_MESSAGE DATE_MESSAGES[] = {
    {"", -1, ""},
    {"The date %s is invalid.", DATE_STATE_INVALID, ""},
    {"The date %s has an ambiguous month name.", DATE_STATE_AMBIGUOUS_MONTH, ""},
    {"The date %s has an invalid month name.", DATE_STATE_INVALID_MONTH, ""},
    {"A date value must be entered.", DATE_STATE_NO_VALUE, ""},
    {"The date %s is not in the range %s.", DATE_STATE_OUT_OF_RANGE, ""},
    {"The date %s is before %s.", DATE_STATE_BEFORE, ""},
    {"The date %s is after %s.", DATE_STATE_AFTER, ""},
    {nullptr, 0, ""},
};

constexpr UI_RANGE_STATES DATE_RANGE_STATES = {DATE_STATE_OUT_OF_RANGE, DATE_STATE_BEFORE, DATE_STATE_AFTER};

// The format of files before 400 wrote range bounds month, day, two-digit year in the
// user's locale.
constexpr std::int16_t NEUTRAL_FORMAT_VERSION = 400;
constexpr std::uint16_t OLD_BOUND_FLAGS = DATEF_MDY | DATEF_SHORT_YEAR;

TRV_ICHAR *NewTextBuffer()
{
    return new (std::nothrow) TRV_ICHAR[UIW_DATE::TEXT_LENGTH + 1]();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_DATE::UIW_DATE(std::int16_t left, std::int16_t top, std::int16_t width, TRV_CALENDAR_DATE *initialDate,
                   const TRV_ICHAR *rangeList, std::uint16_t initialDateFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, objectFlags, userFunction),
      dateFlags(initialDateFlags)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The caller's buffer is the date: the text needs a buffer of its own.
        text = NewTextBuffer();
        ownsText = text != nullptr;
    }
    else
        OwnDate();
    range = DuplicateText(rangeList);
    UIW_DATE::Query(QUERY_INIT_CLASS, nullptr, ID_DATE);
    SetValue(initialDate);
    if ((flags & OBJF_NO_VALUE) && date)
    {
        date->AssignPacked(0xFFFF);
        status |= OBJS_NO_VALUE;
        ExportIntoText();
    }
}

UIW_DATE::UIW_DATE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_STRING(0, 0, 15, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    UIW_DATE::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_DATE::Query(QUERY_INIT_CLASS, nullptr, ID_DATE);
    status |= failed;
}

UIW_DATE::~UIW_DATE()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (ownsDate) delete date;
    delete[] range;
}

UI_WINDOW_OBJECT *UIW_DATE::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_DATE(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_DATE::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_DATE::Factory() const
{
    return &UIW_DATE::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

void UIW_DATE::OwnDate()
{
    if (ownsDate && date) return;
    TRV_CALENDAR_DATE *own = new (std::nothrow) TRV_CALENDAR_DATE();
    if (!own) return;
    if (ownsDate) delete date;
    date = own;
    ownsDate = true;
}

std::u16string UIW_DATE::FormatValue(TRV_CALENDAR_DATE value) const
{
    return ExportedValue(value, dateFlags);
}

TRV_CALENDAR_DATE UIW_DATE::ParseBound(const TRV_ICHAR *bound)
{
    TRV_CALENDAR_DATE value;
    {
        UI_NEUTRAL_TEXT<TRV_CALENDAR_DATE> inNeutral(value);
        value.Parse(bound, 0);
    }
    return value;
}

void UIW_DATE::ExportIntoText()
{
    if (!text) return;
    if (date)
        date->Export(text, maxLength + 1, dateFlags);
    else
        text[0] = 0;
}

void UIW_DATE::ShowValue()
{
    ExportIntoText();
    SetText(text, -1);
}

TRV_CALENDAR_DATE *UIW_DATE::GetValue()
{
    if (date) date->Parse(UIW_STRING::GetText(), dateFlags);
    return date;
}

void UIW_DATE::SetValue(TRV_CALENDAR_DATE *newDate)
{
    if (newDate && (newDate == date || (flags & OBJF_USER_BUFFER)))
    {
        if (newDate != date)
        {
            if (ownsDate) delete date;
            date = newDate;
            ownsDate = false;
        }
    }
    else
    {
        // Without a caller's date (even under OBJF_USER_BUFFER) the field keeps its own.
        OwnDate();
        if (date && newDate)
            date->Assign(*newDate);
        else if (date)
        {
            date->SetToNow();
            date->milliseconds = 0;
        }
    }
    if (date && date->IsEmpty())
        status |= OBJS_NO_VALUE;
    else
        status &= ~OBJS_NO_VALUE;
    ShowValue();
}

// ---------------------------------------------------------------------------------------
// Check and steps
// ---------------------------------------------------------------------------------------

std::int16_t UIW_DATE::CheckValue(bool reportError)
{
    const TRV_ICHAR *current = UIW_STRING::GetText();
    const std::u16string typed = current ? current : u"";
    TRV_CALENDAR_DATE parsed;
    std::int16_t state = parsed.Parse(typed.c_str(), dateFlags);
    UI_RANGE_CHECK check;
    if (state == DATE_STATE_VALID && range && *range)
    {
        check = CheckRanges(range, parsed, reportError, &ParseBound,
                            [this](const TRV_CALENDAR_DATE &bound) { return FormatValue(bound); });
        if (check.state != NUMBER_VALID) state = DATE_STATE_OUT_OF_RANGE;
    }
    status &= ~OBJS_CHECK_CANCELLED;
    if (state == DATE_STATE_VALID)
    {
        // Written again in the field's own form: the text is normalised.
        if (text)
        {
            parsed.Export(text, maxLength + 1, dateFlags);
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
    state = ReportValueError(*this, language, typed.c_str(), state, check, DATE_RANGE_STATES);
    if (state == -1) return -1;
    // Only an ambiguous month name keeps the field from standing as the user left it.
    return state == DATE_STATE_AMBIGUOUS_MONTH ? state : 0;
}

void UIW_DATE::Step(std::int32_t count, bool upward)
{
    TRV_CALENDAR_DATE old;
    old.Parse(UIW_STRING::GetText(), dateFlags);
    // An empty date has no day to count from.
    if (old.IsEmpty()) return;
    TRV_CALENDAR_DATE moved = old;
    moved.julianDay += upward ? count : -count;
    if (text)
    {
        moved.Export(text, maxLength + 1, dateFlags);
        SetText(text, -1);
    }
    if (CheckValue(false) == 0)
    {
        if (date) date->Assign(moved);
        return;
    }
    const TRV_CALENDAR_DATE target = StepTarget(range, old, upward, StepsWrap(*this), &ParseBound);
    if (date) date->Assign(target);
    ShowValue();
}

void UIW_DATE::Increment(std::int32_t count)
{
    Step(count, true);
}

void UIW_DATE::Decrement(std::int32_t count)
{
    Step(count, false);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_DATE::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_DATE::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(_className, DATE_MESSAGES, language);
    objectId = PushObjectId(ID_DATE);
    ApplySettings(classId);
}

void *UIW_DATE::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_DATE;
    if (void *answer; QueryFieldFlags(dateFlags, request, data, classId, ID_DATE, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_SET_TEXT:
        // The text is taken as a date and shown in the field's own form, in the field's
        // own buffer (under OBJF_USER_BUFFER the caller's buffer is the date).
        if (date) date->Parse(static_cast<const TRV_ICHAR *>(data), dateFlags);
        ShowValue();
        return data;
    case QUERY_GET_VALUE:
        if (!data) return GetValue();
        if (TRV_CALENDAR_DATE *value = GetValue())
        {
            TRV_CALENDAR_DATE *out = static_cast<TRV_CALENDAR_DATE *>(data);
            out->julianDay = value->julianDay;
            out->milliseconds = value->milliseconds;
        }
        return data;
    case QUERY_SET_VALUE:
        SetValue(static_cast<TRV_CALENDAR_DATE *>(data));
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

void UIW_DATE::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                          UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    const bool neutralFile = !file || file->FormatVersion() >= NEUTRAL_FORMAT_VERSION;
    if (object && !(status & OBJS_READ_ERROR))
    {
        TRV_ICHAR *storedRange = nullptr;
        if (object->ReadUInt16(dateFlags) != 2 || object->ReadNewText(storedRange) < 0)
            status |= OBJS_READ_ERROR;
        if (storedRange && !neutralFile)
        {
            const std::u16string converted = NeutralRangeList<TRV_CALENDAR_DATE>(storedRange, OLD_BOUND_FLAGS);
            delete[] storedRange;
            storedRange = DuplicateText(converted.c_str());
        }
        delete[] range;
        range = storedRange;
    }
    // A new date, today, takes the stored text unless the field always shows today.
    if (ownsDate) delete date;
    date = nullptr;
    ownsDate = false;
    OwnDate();
    if (date && !(dateFlags & DATEF_EMPTY_TODAY))
    {
        if (neutralFile)
        {
            UI_NEUTRAL_TEXT<TRV_CALENDAR_DATE> inNeutral(*date);
            date->Parse(text, 0);
        }
        else
            date->Parse(text, 0);
    }
    ExportIntoText();
}

void UIW_DATE::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    GetValue();
    if (date && text)
    {
        UI_NEUTRAL_TEXT<TRV_CALENDAR_DATE> inNeutral(*date);
        date->Export(text, maxLength + 1, 0);
    }
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    ExportIntoText();
    if (!object) return;
    object->WriteUInt16(dateFlags);
    object->WriteText(range);
}
