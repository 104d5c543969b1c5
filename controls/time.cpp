// The time field's portable half: construction, the value, the check and the steps,
// Query and the stored record.
//
// The record, after the window-object record:
//   stringFlags   u16
//   maxLength     i16
//   text          stored string: the time in the neutral form (13:05, no seconds); empty for none
//   timeFlags     u16
//   range         stored string, bounds in the neutral form; empty for no limit
//
// Sections:
//   Statics
//   Construction
//   The value      GetValue, SetValue, formatting and bounds
//   Check and steps
//   Query
//   Storing
#include "controls/time.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Statics
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_TIME::_className[] = u"UIW_TIME";

namespace
{

const TRV_BUILTIN_MESSAGE TIME_MESSAGES[] = {
    {"", -1, ""},
    {"The time %s is invalid.", TIME_STATE_INVALID, ""},
    {"A time value must be entered.", TIME_STATE_NO_VALUE, ""},
    {"The time %s is not in the range %s.", TIME_STATE_OUT_OF_RANGE, ""},
    {"The time %s is before %s.", TIME_STATE_BEFORE, ""},
    {"The time %s is after %s.", TIME_STATE_AFTER, ""},
    {nullptr, 0, ""},
};

constexpr UI_RANGE_STATES TIME_RANGE_STATES = {TIME_STATE_OUT_OF_RANGE, TIME_STATE_BEFORE, TIME_STATE_AFTER};

// The format of files before 400 wrote range bounds in the user's locale, with seconds
// and hundredths.
constexpr std::int16_t NEUTRAL_FORMAT_VERSION = 400;
constexpr std::uint16_t OLD_BOUND_FLAGS = TIMEF_SECONDS | TIMEF_HUNDREDTHS;


TRV_ICHAR *NewTextBuffer()
{
    return new (std::nothrow) TRV_ICHAR[UIW_TIME::TEXT_LENGTH + 1]();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_TIME::UIW_TIME(std::int16_t left, std::int16_t top, std::int16_t width, TRV_TIME *initialTime,
                   const TRV_ICHAR *rangeList, std::uint16_t initialTimeFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
    : UIW_STRING(left, top, width, nullptr, TEXT_LENGTH, STF_NO_FLAGS, objectFlags, userFunction),
      timeFlags(initialTimeFlags)
{
    if (flags & OBJF_USER_BUFFER)
    {
        // The caller's buffer is the time: the text needs a buffer of its own.
        text = NewTextBuffer();
        ownsText = text != nullptr;
    }
    else
        OwnTime();
    range = DuplicateText(rangeList);
    UIW_TIME::Query(QUERY_INIT_CLASS, nullptr, ID_TIME);
    SetValue(initialTime);
    if ((flags & OBJF_NO_VALUE) && time)
    {
        time->AssignPacked(0xFFFF);
        status |= OBJS_NO_VALUE;
        ExportIntoText();
    }
}

UIW_TIME::UIW_TIME(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_STRING(0, 0, 10, nullptr, TEXT_LENGTH, STF_NO_FLAGS, 0, nullptr)
{
    UIW_TIME::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_STRING::Query(QUERY_INIT_CLASS, nullptr, ID_STRING);
    UIW_TIME::Query(QUERY_INIT_CLASS, nullptr, ID_TIME);
    status |= failed;
}

UIW_TIME::~UIW_TIME()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (ownsTime) delete time;
    delete[] range;
}

UI_WINDOW_OBJECT *UIW_TIME::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_TIME(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_TIME::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_TIME::Factory() const
{
    return &UIW_TIME::New;
}

// ---------------------------------------------------------------------------------------
// The value
// ---------------------------------------------------------------------------------------

void UIW_TIME::OwnTime()
{
    if (ownsTime && time) return;
    TRV_TIME *own = new (std::nothrow) TRV_TIME();
    if (!own) return;
    if (ownsTime) delete time;
    time = own;
    ownsTime = true;
}

std::u16string UIW_TIME::FormatValue(TRV_TIME value) const
{
    return ExportedValue(value, timeFlags);
}

TRV_TIME UIW_TIME::ParseBound(const TRV_ICHAR *bound)
{
    TRV_TIME value;
    {
        UI_NEUTRAL_TEXT<TRV_TIME> inNeutral(value);
        value.Parse(bound, 0);
    }
    return value;
}

void UIW_TIME::ExportIntoText()
{
    if (!text) return;
    if (time)
        time->Export(text, maxLength + 1, timeFlags);
    else
        text[0] = 0;
}

void UIW_TIME::ShowValue()
{
    ExportIntoText();
    SetText(text, -1);
}

TRV_TIME *UIW_TIME::GetValue()
{
    if (time) time->Parse(UIW_STRING::GetText(), timeFlags);
    return time;
}

void UIW_TIME::SetValue(TRV_TIME *newTime)
{
    if (newTime && (newTime == time || (flags & OBJF_USER_BUFFER)))
    {
        if (newTime != time)
        {
            if (ownsTime) delete time;
            time = newTime;
            ownsTime = false;
        }
    }
    else
    {
        // Without a caller's time (even under OBJF_USER_BUFFER) the field keeps its own.
        OwnTime();
        if (time && newTime)
            time->Assign(*newTime);
        else if (time)
            time->Assign(TRV_TIME());
    }
    if (time && time->IsEmpty())
        status |= OBJS_NO_VALUE;
    else
        status &= ~OBJS_NO_VALUE;
    ShowValue();
}

// ---------------------------------------------------------------------------------------
// Check and steps
// ---------------------------------------------------------------------------------------

std::int16_t UIW_TIME::CheckValue(bool reportError)
{
    const TRV_ICHAR *current = UIW_STRING::GetText();
    const std::u16string typed = current ? current : u"";
    TRV_TIME parsed;
    std::int16_t state = parsed.Parse(typed.c_str(), timeFlags);
    UI_RANGE_CHECK check;
    if (state == TIME_STATE_VALID && range && *range)
    {
        check = CheckRanges(range, parsed, reportError, &ParseBound,
                            [this](const TRV_TIME &bound) { return FormatValue(bound); });
        if (check.state != NUMBER_VALID) state = TIME_STATE_OUT_OF_RANGE;
    }
    status &= ~OBJS_CHECK_CANCELLED;
    if (state == TIME_STATE_VALID)
    {
        // Written again in the field's own form: the text is normalised.
        if (text)
        {
            parsed.Export(text, maxLength + 1, timeFlags);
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
    state = ReportValueError(*this, language, typed.c_str(), state, check, TIME_RANGE_STATES);
    if (state == -1) return -1;
    return 0;
}

void UIW_TIME::Step(std::int32_t count, bool upward)
{
    TRV_TIME old;
    old.Parse(UIW_STRING::GetText(), timeFlags);
    // An empty time has no time to count from.
    if (old.IsEmpty()) return;
    TRV_TIME moved = old;
    // The count in hundredths, added to the milliseconds and normalised: past midnight
    // the day number moves on and the text shows the time of the next day. Counted in
    // 64 bits, so that a large count cannot overflow the milliseconds.
    std::int64_t hundredths = count;
    if (!(timeFlags & TIMEF_HUNDREDTHS))
    {
        hundredths *= 100;
        if (!(timeFlags & TIMEF_SECONDS)) hundredths *= (timeFlags & TIMEF_NO_MINUTES) ? 3600 : 60;
    }
    if (!upward) hundredths = -hundredths;
    const std::int64_t total = moved.milliseconds + hundredths * 10;
    std::int64_t days = total / TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    std::int64_t within = total % TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    if (within < 0)
    {
        within += TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
        --days;
    }
    moved.julianDay = static_cast<std::int32_t>(moved.julianDay + days);
    moved.milliseconds = static_cast<std::int32_t>(within);
    if (text)
    {
        moved.Export(text, maxLength + 1, timeFlags);
        SetText(text, -1);
    }
    if (CheckValue(false) == 0)
    {
        if (time) time->Assign(moved);
        return;
    }
    const TRV_TIME target = StepTarget(range, old, upward, StepsWrap(*this), &ParseBound);
    if (time) time->Assign(target);
    ShowValue();
}

void UIW_TIME::Increment(std::int32_t count)
{
    Step(count, true);
}

void UIW_TIME::Decrement(std::int32_t count)
{
    Step(count, false);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void UIW_TIME::ApplySettings(std::int16_t classId)
{
    PlatformApplySettings(classId);
}

void UIW_TIME::InitializeClass(std::int16_t classId)
{
    language = ObtainClassLanguage(_className, TIME_MESSAGES, language);
    objectId = PushObjectId(ID_TIME);
    ApplySettings(classId);
}

void *UIW_TIME::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_TIME;
    if (void *answer; QueryFieldFlags(timeFlags, request, data, classId, ID_TIME, answer)) return answer;
    switch (request)
    {
    case QUERY_FLAGS_CHANGED:
        UIW_STRING::Query(request, data, classId);
        ApplySettings(classId);
        return data;
    case QUERY_SET_TEXT:
        // The text is taken as a time and shown in the field's own form, in the field's
        // own buffer (under OBJF_USER_BUFFER the caller's buffer is the time).
        if (time) time->Parse(static_cast<const TRV_ICHAR *>(data), timeFlags);
        ShowValue();
        return data;
    case QUERY_GET_VALUE:
        if (!data) return GetValue();
        if (TRV_TIME *value = GetValue())
        {
            TRV_TIME *out = static_cast<TRV_TIME *>(data);
            out->julianDay = value->julianDay;
            out->milliseconds = value->milliseconds;
        }
        return data;
    case QUERY_SET_VALUE:
        SetValue(static_cast<TRV_TIME *>(data));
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

void UIW_TIME::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                          UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_STRING::ReadObject(name, file, object, objectTable, userTable);
    const bool neutralFile = !file || file->FormatVersion() >= NEUTRAL_FORMAT_VERSION;
    if (object && !(status & OBJS_READ_ERROR))
    {
        TRV_ICHAR *storedRange = nullptr;
        if (object->ReadUInt16(timeFlags) != 2 || object->ReadNewText(storedRange) < 0)
            status |= OBJS_READ_ERROR;
        if (storedRange && !neutralFile)
        {
            const std::u16string converted = NeutralRangeList<TRV_TIME>(storedRange, OLD_BOUND_FLAGS);
            delete[] storedRange;
            storedRange = DuplicateText(converted.c_str());
        }
        delete[] range;
        range = storedRange;
    }
    // A new time, now, takes the stored text unless the field always shows the time of
    // loading.
    if (ownsTime) delete time;
    time = nullptr;
    ownsTime = false;
    OwnTime();
    if (time && !(timeFlags & TIMEF_EMPTY_NOW))
    {
        if (neutralFile)
        {
            UI_NEUTRAL_TEXT<TRV_TIME> inNeutral(*time);
            time->Parse(text, 0);
        }
        else
            time->Parse(text, 0);
    }
    ExportIntoText();
}

void UIW_TIME::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                           UI_ITEM *objectTable, UI_ITEM *userTable)
{
    GetValue();
    if (time && text)
    {
        UI_NEUTRAL_TEXT<TRV_TIME> inNeutral(*time);
        time->Export(text, maxLength + 1, 0);
    }
    UIW_STRING::WriteObject(name, file, object, objectTable, userTable);
    ExportIntoText();
    if (!object) return;
    object->WriteUInt16(timeFlags);
    object->WriteText(range);
}
