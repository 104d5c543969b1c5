// The date field: construction and what it does its own way (the date's text, its
// messages and steps in days). The rest is the value fields' (value_field.cpp).
#include "controls/date.hpp"

#include "foundation/i18n/language.hpp"

// Supplies the steps in which a date differs from the other value fields: its text, its messages,
// its default and its movement in days. The shared template calls them, and both constructors hand
// over to its Start or Load. Range bounds are read in the neutral form, while the shown text
// follows dateFlags.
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

// The form ParseOld reads: in 12-5-94 the 12 is the month.
constexpr std::uint16_t OLD_BOUND_FLAGS = DATEF_MDY | DATEF_SHORT_YEAR;

} // namespace

UIW_DATE::UIW_DATE(std::int16_t left, std::int16_t top, std::int16_t width, TRV_CALENDAR_DATE *initialDate,
                   const TRV_ICHAR *rangeList, std::uint16_t initialDateFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
    : UIW_VALUE_FIELD(left, top, width, objectFlags, userFunction), dateFlags(initialDateFlags)
{
    Start(initialDate, rangeList);
}

UIW_DATE::UIW_DATE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_VALUE_FIELD(15)
{
    Load(name, file, object, objectTable, userTable);
}

const TRV_BUILTIN_MESSAGE *UIW_DATE::Messages()
{
    return DATE_MESSAGES;
}

std::u16string UIW_DATE::FormatValue(TRV_CALENDAR_DATE value) const
{
    return ExportedValue(value, dateFlags);
}

TRV_CALENDAR_DATE UIW_DATE::ParseBound(const TRV_ICHAR *bound)
{
    TRV_CALENDAR_DATE value;
    {
        // Holds the value in the neutral locale for the parse only; the block ends its life before
        // the value is returned.
        UI_NEUTRAL_TEXT<TRV_CALENDAR_DATE> inNeutral(value);
        value.Parse(bound, 0);
    }
    return value;
}

void UIW_DATE::Assign(TRV_CALENDAR_DATE &cell, const TRV_CALENDAR_DATE *from)
{
    if (from)
        cell.Assign(*from);
    else
    {
        cell.SetToNow();
        // The current time comes with a time of day, which a plain date must not carry.
        cell.milliseconds = 0;
    }
}

void UIW_DATE::CopyOut(TRV_CALENDAR_DATE &out, const TRV_CALENDAR_DATE &value)
{
    // Only the day and the time are copied; whatever else out holds stays as it was.
    out.julianDay = value.julianDay;
    out.milliseconds = value.milliseconds;
}

TRV_CALENDAR_DATE UIW_DATE::Moved(const TRV_CALENDAR_DATE &old, std::int32_t count, bool upward)
{
    TRV_CALENDAR_DATE moved = old;
    // Counting in Julian days carries a step over month and year ends: one up from 1994-12-31 is
    // 1995-1-1.
    moved.julianDay += upward ? count : -count;
    return moved;
}

void UIW_DATE::ParseOld(TRV_CALENDAR_DATE &value, const TRV_ICHAR *bound)
{
    value.Parse(bound, OLD_BOUND_FLAGS);
}
