// UIW_DATE: a string field that edits a calendar date. The date (the field's own, or the
// caller's under OBJF_USER_BUFFER) is shown as text in the form dateFlags ask for, in the
// user's locale; the text is parsed into the date whenever the field is activated or
// left, tested against the field's range list (controls/range_list.hpp), stepped by spin
// controls in days, and written again from the date afterwards. The stored record keeps
// the date and its ranges in the neutral locale "twb" (1994-12-5), so that a stored field
// reads the same in every country.
//
// Sources: date.cpp (construction, the value, CheckValue, the steps, Query, the stored
// record), date_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/string.hpp"
#include "foundation/i18n/calendar_date.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;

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

class UIW_DATE : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more

    // [SECTION] Construction
    // date: the initial date (null: today), or under OBJF_USER_BUFFER the caller's date,
    // used in place and never deleted. range: copied; null or empty is no limit. With
    // OBJF_NO_VALUE the field starts with the empty date.
    UIW_DATE(std::int16_t left, std::int16_t top, std::int16_t width, TRV_CALENDAR_DATE *date,
             const TRV_ICHAR *range = nullptr, std::uint16_t dateFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_DATE(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the class language; frees the range and the field's own date.
    ~UIW_DATE() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_DATE. 3 to 5 with ID_DATE: dateFlags; 12 parses the text into
    // the date first; 24 and 25 the date (data a TRV_CALENDAR_DATE); 26 and 27 step it
    // by the i32 count of days that data points at.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the date, unless the check
    // refuses it and the user confirms that: then the previous date comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // 0 when the text may stand, -1 when the user confirmed the error, otherwise the
    // state (DATE_STATE_...).
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the date in the neutral form), then dateFlags (u16) and
    // the range list. Files before format 400 held both in the user's locale.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the date and answers it (null only without memory).
    TRV_CALENDAR_DATE *GetValue();
    // The field's own date, or any pointer under OBJF_USER_BUFFER, becomes the value;
    // otherwise the pointed date (null: today) is assigned to it. OBJS_NO_VALUE follows
    // the date's emptiness; the text shows it.
    void SetValue(TRV_CALENDAR_DATE *date);
    // Steps the date by count days within the ranges (range_list.hpp).
    void Increment(std::int32_t count);
    void Decrement(std::int32_t count);
    // The date of a range bound: the neutral form, 1994-12-5 (flags 0 in "twb").
    static TRV_CALENDAR_DATE ParseBound(const TRV_ICHAR *bound);
    // The text of a date in this field's form.
    std::u16string FormatValue(TRV_CALENDAR_DATE date) const;
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    std::uint16_t dateFlags = 0;
    TRV_CALENDAR_DATE *date = nullptr; // the value; see ownsDate
    TRV_ICHAR *range = nullptr;        // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr;  // "UIW_DATE" messages, obtained from the manager

    static const TRV_ICHAR _className[];

private:
    bool ownsDate = false;

    // Makes the field's own date (today) when it has none.
    void OwnDate();
    // Writes the date into the text buffer; ShowValue also gives it to SetText.
    void ExportIntoText();
    void ShowValue();
    void Step(std::int32_t count, bool upward);
    void InitializeClass(std::int16_t classId);
};
