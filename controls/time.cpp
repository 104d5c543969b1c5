// The time field: construction and what it does its own way (the time's text, its
// messages and steps in the smallest part shown). The rest is the value fields'
// (value_field.cpp).
#include "controls/time.hpp"

#include "foundation/i18n/language.hpp"

const TRV_ICHAR UIW_TIME::_className[] = u"UIW_TIME";

namespace
{

// The entry with the null text closes the table, so new messages go above it.
const TRV_BUILTIN_MESSAGE TIME_MESSAGES[] = {
    {"", -1, ""},
    {"The time %s is invalid.", TIME_STATE_INVALID, ""},
    {"A time value must be entered.", TIME_STATE_NO_VALUE, ""},
    {"The time %s is not in the range %s.", TIME_STATE_OUT_OF_RANGE, ""},
    {"The time %s is before %s.", TIME_STATE_BEFORE, ""},
    {"The time %s is after %s.", TIME_STATE_AFTER, ""},
    {nullptr, 0, ""},
};

} // namespace

UIW_TIME::UIW_TIME(std::int16_t left, std::int16_t top, std::int16_t width, TRV_TIME *initialTime,
                   const TRV_ICHAR *rangeList, std::uint16_t initialTimeFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
    : UIW_VALUE_FIELD(left, top, width, objectFlags, userFunction), timeFlags(initialTimeFlags)
{
    // Called in this body, not in the base constructor, because only here is timeFlags set and do
    // virtual calls reach this class's overrides.
    Start(initialTime, rangeList);
}

UIW_TIME::UIW_TIME(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_VALUE_FIELD(10)
{
    Load(name, file, object, objectTable, userTable);
}

const TRV_BUILTIN_MESSAGE *UIW_TIME::Messages()
{
    return TIME_MESSAGES;
}

std::u16string UIW_TIME::FormatValue(TRV_TIME value) const
{
    return ExportedValue(value, timeFlags);
}

TRV_TIME UIW_TIME::ParseBound(const TRV_ICHAR *bound)
{
    TRV_TIME value;
    {
        // The inner block ends the neutral-text object's life right after the parse, before the
        // value is returned.
        UI_NEUTRAL_TEXT<TRV_TIME> inNeutral(value);
        value.Parse(bound, 0);
    }
    return value;
}

void UIW_TIME::CopyOut(TRV_TIME &out, const TRV_TIME &value)
{
    out.julianDay = value.julianDay;
    out.milliseconds = value.milliseconds;
}

TRV_TIME UIW_TIME::Moved(const TRV_TIME &old, std::int32_t count, bool upward) const
{
    TRV_TIME moved = old;
    // Counted in 64 bits, so that a large count cannot overflow the milliseconds.
    std::int64_t hundredths = count;
    // The finest flag wins: hundredths, then seconds, then hours if minutes are hidden, else
    // minutes. One hour is 1 * 100 * 3600 = 360000 hundredths, or 3600000 milliseconds.
    if (!(timeFlags & TIMEF_HUNDREDTHS))
    {
        hundredths *= 100;
        if (!(timeFlags & TIMEF_SECONDS)) hundredths *= (timeFlags & TIMEF_NO_MINUTES) ? 3600 : 60;
    }
    if (!upward) hundredths = -hundredths;
    // The day takes the carry: 23:30 plus one hour is 88200000 milliseconds, which gives one day
    // and 1800000, so 00:30 on the next julianDay.
    const std::int64_t total = moved.milliseconds + hundredths * 10;
    std::int64_t days = total / TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    std::int64_t within = total % TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    // Division truncates toward zero, so a negative total needs a borrowed day: 00:00 less one
    // minute is -60000, giving day 0 and remainder -60000, corrected to day -1 and 86340000, which
    // is 23:59.
    if (within < 0)
    {
        within += TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
        --days;
    }
    moved.julianDay = static_cast<std::int32_t>(moved.julianDay + days);
    moved.milliseconds = static_cast<std::int32_t>(within);
    return moved;
}
