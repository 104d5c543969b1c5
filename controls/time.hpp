// UIW_TIME: a value field (controls/value_field.hpp) that edits a time of day, built like
// the date field. The time is shown as text in the form timeFlags ask for, in the user's
// locale, and stepped by spin controls in the smallest part shown. The stored record keeps
// the time (hours and minutes) and its ranges in the neutral locale "twb" (9:05, 24-hour).
//
// Virtual operations (value_field.hpp): destructor, TypeName, Query, Draw (the string
// field's), HandleEvent, PlaceChild, CheckValue, Factory, ReadObject, WriteObject.
//
// Sources: time.cpp (construction and what the time does its own way), value_field.cpp
// and value_field_display.cpp (the rest).
#pragma once

#include "controls/value_field.hpp"
#include "foundation/i18n/time_of_day.hpp"

#include <cstdint>
#include <string>

// The states of the time field's check; each but the first is the number of its message
// in the class language "UIW_TIME".
inline constexpr std::int16_t TIME_STATE_VALID = 0;
inline constexpr std::int16_t TIME_STATE_INVALID = 1;      // "The time %s is invalid."
inline constexpr std::int16_t TIME_STATE_NO_VALUE = 2;     // "A time value must be entered."
inline constexpr std::int16_t TIME_STATE_OUT_OF_RANGE = 3; // "... is not in the range %s."
inline constexpr std::int16_t TIME_STATE_BEFORE = 4;       // "... is before %s."
inline constexpr std::int16_t TIME_STATE_AFTER = 5;        // "... is after %s."

class UIW_TIME : public UIW_VALUE_FIELD<UIW_TIME, TRV_TIME, std::int32_t>
{
public:
    // [SECTION] Construction
    // time: the initial time (null: now), or under OBJF_USER_BUFFER the caller's time,
    // used in place and never deleted. range: copied; null or empty is no limit. With
    // OBJF_NO_VALUE the field starts with the empty time.
    UIW_TIME(std::int16_t left, std::int16_t top, std::int16_t width, TRV_TIME *time,
             const TRV_ICHAR *range = nullptr, std::uint16_t timeFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_TIME(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] The value
    // The time of a range bound: the neutral form, 9:05 (flags 0 in "twb").
    static TRV_TIME ParseBound(const TRV_ICHAR *bound);
    // The text of a time in this field's form.
    std::u16string FormatValue(TRV_TIME time) const;

    // [SECTION] Fields, in declaration order
    std::uint16_t timeFlags = 0;
    TRV_TIME *time = nullptr; // the value

    static const TRV_ICHAR _className[];

private:
    friend class UIW_VALUE_FIELD<UIW_TIME, TRV_TIME, std::int32_t>;
    static constexpr std::int16_t CLASS_ID = ID_TIME;
    static constexpr bool IS_NUMBER = false;
    static constexpr UI_NO_VALUE_ON_SET NO_VALUE_ON_SET = UI_NO_VALUE_ON_SET::FOLLOW;
    static constexpr UI_RANGE_STATES RANGE_STATES = {TIME_STATE_OUT_OF_RANGE, TIME_STATE_BEFORE,
                                                     TIME_STATE_AFTER};
    static const TRV_BUILTIN_MESSAGE *Messages();
    TRV_TIME *&Cell() { return time; }
    std::uint16_t &Flags() { return timeFlags; }
    std::int16_t Parse(TRV_TIME &value, const TRV_ICHAR *text) const { return value.Parse(text, timeFlags); }
    void Format(TRV_ICHAR *buffer, int capacity, TRV_TIME &value) const
    {
        value.Export(buffer, capacity, timeFlags);
    }
    // Another time is assigned; none gives the current time of day.
    static void Assign(TRV_TIME &cell, const TRV_TIME *from) { cell.Assign(from ? *from : TRV_TIME()); }
    static void MakeEmpty(TRV_TIME &value) { value.AssignPacked(0xFFFF); }
    static void CopyOut(TRV_TIME &out, const TRV_TIME &value);
    std::u16string FormatBound(const TRV_TIME &bound) const { return FormatValue(bound); }
    static bool Less(const TRV_TIME &a, const TRV_TIME &b) { return a < b; }
    // count units of the smallest part shown (hundredths, seconds, hours or else
    // minutes), added to the milliseconds and normalised: past midnight the day number
    // moves on.
    TRV_TIME Moved(const TRV_TIME &old, std::int32_t count, bool upward) const;
    static std::int16_t Concluded(std::int16_t) { return 0; }
    // The parts a time shows read back as they are; those it leaves out are dropped.
    static bool ShortensItsValue() { return false; }
    // Files before the neutral form wrote bounds with seconds and hundredths.
    static void ParseOld(TRV_TIME &value, const TRV_ICHAR *bound)
    {
        value.Parse(bound, TIMEF_SECONDS | TIMEF_HUNDREDTHS);
    }
    static void ParseStored(TRV_TIME &value, const TRV_ICHAR *text) { value.Parse(text, 0); }
    static void ExportStored(TRV_TIME &value, TRV_ICHAR *buffer, int capacity)
    {
        value.Export(buffer, capacity, 0);
    }
    // A field that always shows the time of loading keeps it.
    bool KeepsStoredValue() const { return !(timeFlags & TIMEF_EMPTY_NOW); }
};

extern template class UIW_VALUE_FIELD<UIW_TIME, TRV_TIME, std::int32_t>;
