// UIW_DATE: a value field (controls/value_field.hpp) that edits a calendar date. The date
// is shown as text in the form dateFlags ask for, in the user's locale, and stepped by
// spin controls in days. The stored record keeps the date and its ranges in the neutral
// locale "twb" (1994-12-5), so that a stored field reads the same in every country.
//
// Virtual operations (value_field.hpp): destructor, TypeName, Query, Draw (the string
// field's), HandleEvent, PlaceChild, CheckValue, Factory, ReadObject, WriteObject.
//
// Sources: date.cpp (construction and what the date does its own way), value_field.cpp
// and value_field_display.cpp (the rest).
#pragma once

#include "controls/value_field.hpp"
#include "foundation/i18n/calendar_date.hpp"

#include <cstdint>
#include <string>

// The states of the date field's check; each but the first is the number of its message
// in the class language "UIW_DATE".
inline constexpr std::int16_t DATE_STATE_VALID = 0;
inline constexpr std::int16_t DATE_STATE_INVALID = 1;         // "The date %s is invalid."
inline constexpr std::int16_t DATE_STATE_AMBIGUOUS_MONTH = 2; // "... has an ambiguous month name."
inline constexpr std::int16_t DATE_STATE_INVALID_MONTH = 3;   // "... has an invalid month name."
inline constexpr std::int16_t DATE_STATE_NO_VALUE = 4;        // "A date value must be entered."
inline constexpr std::int16_t DATE_STATE_OUT_OF_RANGE = 5;    // "... is not in the range %s."
inline constexpr std::int16_t DATE_STATE_BEFORE = 6;          // "... is before %s."
inline constexpr std::int16_t DATE_STATE_AFTER = 7;           // "... is after %s."

class UIW_DATE : public UIW_VALUE_FIELD<UIW_DATE, TRV_CALENDAR_DATE, std::int32_t>
{
public:
    // [SECTION] Construction
    // date: the initial date (null: today), or under OBJF_USER_BUFFER the caller's date,
    // used in place and never deleted. range: copied; null or empty is no limit. With
    // OBJF_NO_VALUE the field starts with the empty date.
    UIW_DATE(std::int16_t left, std::int16_t top, std::int16_t width, TRV_CALENDAR_DATE *date,
             const TRV_ICHAR *range = nullptr, std::uint16_t dateFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_DATE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] The value
    // The date of a range bound: the neutral form, 1994-12-5 (flags 0 in "twb").
    static TRV_CALENDAR_DATE ParseBound(const TRV_ICHAR *bound);
    // The text of a date in this field's form.
    std::u16string FormatValue(TRV_CALENDAR_DATE date) const;

    // [SECTION] Fields, in declaration order
    std::uint16_t dateFlags = 0;
    TRV_CALENDAR_DATE *date = nullptr; // the value

    static const TRV_ICHAR _className[];

private:
    friend class UIW_VALUE_FIELD<UIW_DATE, TRV_CALENDAR_DATE, std::int32_t>;
    static constexpr std::int16_t CLASS_ID = ID_DATE;
    static constexpr bool IS_NUMBER = false;
    static constexpr UI_NO_VALUE_ON_SET NO_VALUE_ON_SET = UI_NO_VALUE_ON_SET::FOLLOW;
    static constexpr UI_RANGE_STATES RANGE_STATES = {DATE_STATE_OUT_OF_RANGE, DATE_STATE_BEFORE,
                                                     DATE_STATE_AFTER};
    static const TRV_BUILTIN_MESSAGE *Messages();
    TRV_CALENDAR_DATE *&Cell() { return date; }
    std::uint16_t &Flags() { return dateFlags; }
    std::int16_t Parse(TRV_CALENDAR_DATE &value, const TRV_ICHAR *text) const
    {
        return value.Parse(text, dateFlags);
    }
    void Format(TRV_ICHAR *buffer, int capacity, TRV_CALENDAR_DATE &value) const
    {
        value.Export(buffer, capacity, dateFlags);
    }
    // Another date is assigned; none gives today at midnight.
    static void Assign(TRV_CALENDAR_DATE &cell, const TRV_CALENDAR_DATE *from);
    static void MakeEmpty(TRV_CALENDAR_DATE &value) { value.AssignPacked(0xFFFF); }
    static void CopyOut(TRV_CALENDAR_DATE &out, const TRV_CALENDAR_DATE &value);
    std::u16string FormatBound(const TRV_CALENDAR_DATE &bound) const { return FormatValue(bound); }
    static bool Less(const TRV_CALENDAR_DATE &a, const TRV_CALENDAR_DATE &b) { return a < b; }
    static TRV_CALENDAR_DATE Moved(const TRV_CALENDAR_DATE &old, std::int32_t count, bool upward);
    // A two-digit year reads back in the current century, whatever century it shows. The
    // military form writes one with a short month name too.
    bool ShortensItsValue() const
    {
        return (dateFlags & DATEF_SHORT_YEAR) != 0 ||
               ((dateFlags & DATEF_MILITARY) != 0 && (dateFlags & DATEF_SHORT_MONTH) != 0);
    }
    // Only an ambiguous month name keeps the field from standing as the user left it.
    static std::int16_t Concluded(std::int16_t state)
    {
        return state == DATE_STATE_AMBIGUOUS_MONTH ? state : 0;
    }
    // Files before the neutral form wrote bounds month, day, two-digit year.
    static void ParseOld(TRV_CALENDAR_DATE &value, const TRV_ICHAR *bound);
    static void ParseStored(TRV_CALENDAR_DATE &value, const TRV_ICHAR *text) { value.Parse(text, 0); }
    static void ExportStored(TRV_CALENDAR_DATE &value, TRV_ICHAR *buffer, int capacity)
    {
        value.Export(buffer, capacity, 0);
    }
    // A field that always shows today keeps the day it is loaded.
    bool KeepsStoredValue() const { return !(dateFlags & DATEF_EMPTY_TODAY); }
};

extern template class UIW_VALUE_FIELD<UIW_DATE, TRV_CALENDAR_DATE, std::int32_t>;
