// UIW_TIME: a string field that edits a time of day, built like the date field
// (controls/date.hpp). The time (the field's own, or the caller's under OBJF_USER_BUFFER)
// is shown as text in the form timeFlags ask for, in the user's locale; the text is parsed
// into the time whenever the field is activated or left, tested against the field's range
// list (controls/range_list.hpp), stepped by spin controls in the smallest part shown, and
// written again from the time afterwards. The stored record keeps the time (hours and
// minutes) and its ranges in the neutral locale "twb" (9:05, 24-hour).
//
// Sources: time.cpp (construction, the value, CheckValue, the steps, Query, the stored
// record), time_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/string.hpp"
#include "foundation/i18n/time_of_day.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;

// The states of the time field's check; each but the first is the number of its message
// in the class language "UIW_TIME".
inline constexpr std::int16_t TIME_STATE_VALID = 0;
inline constexpr std::int16_t TIME_STATE_INVALID = 1;      // "The time %s is invalid."
inline constexpr std::int16_t TIME_STATE_NO_VALUE = 2;     // "A time value must be entered."
inline constexpr std::int16_t TIME_STATE_OUT_OF_RANGE = 3; // "... is not in the range %s."
inline constexpr std::int16_t TIME_STATE_BEFORE = 4;       // "... is before %s."
inline constexpr std::int16_t TIME_STATE_AFTER = 5;        // "... is after %s."

class UIW_TIME : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more

    // [SECTION] Construction
    // time: the initial time (null: now), or under OBJF_USER_BUFFER the caller's time,
    // used in place and never deleted. range: copied; null or empty is no limit. With
    // OBJF_NO_VALUE the field starts with the empty time.
    UIW_TIME(std::int16_t left, std::int16_t top, std::int16_t width, TRV_TIME *time,
             const TRV_ICHAR *range = nullptr, std::uint16_t timeFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_TIME(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the class language; frees the range and the field's own time.
    ~UIW_TIME() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_TIME. 3 to 5 with ID_TIME: timeFlags; 12 parses the text into
    // the time first; 24 and 25 the time (data a TRV_TIME); 26 and 27 step it
    // by the i32 count that data points at, in the smallest part shown.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the time, unless the check
    // refuses it and the user confirms that: then the previous time comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // 0 when the text may stand, -1 when the user confirmed the error, otherwise the
    // state (TIME_STATE_...).
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the time in the neutral form), then timeFlags (u16) and
    // the range list. Files before format 400 held both in the user's locale.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the time and answers it (null only without memory).
    TRV_TIME *GetValue();
    // The field's own time, or any pointer under OBJF_USER_BUFFER, becomes the value;
    // otherwise the pointed time (null: now) is assigned to it. OBJS_NO_VALUE follows
    // the time's emptiness; the text shows it.
    void SetValue(TRV_TIME *time);
    // Steps the time by count units of the smallest part shown (hundredths, seconds,
    // hours or else minutes) within the ranges (range_list.hpp); the time wraps at
    // midnight and stays on day 1.
    void Increment(std::int32_t count);
    void Decrement(std::int32_t count);
    // The time of a range bound: the neutral form, 9:05 (flags 0 in "twb").
    static TRV_TIME ParseBound(const TRV_ICHAR *bound);
    // The text of a time in this field's form.
    std::u16string FormatValue(TRV_TIME time) const;
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    std::uint16_t timeFlags = 0;
    TRV_TIME *time = nullptr;         // the value; see ownsTime
    TRV_ICHAR *range = nullptr;       // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr; // "UIW_TIME" messages, obtained from the manager

    static const TRV_ICHAR _className[];

private:
    bool ownsTime = false;

    // Makes the field's own time (now) when it has none.
    void OwnTime();
    // Writes the time into the text buffer; ShowValue also gives it to SetText.
    void ExportIntoText();
    void ShowValue();
    void Step(std::int32_t count, bool upward);
    void InitializeClass(std::int16_t classId);
};
