// UIW_BIGNUM: a string field that edits an exact decimal number of up to 32 integer
// digits and 8 decimals, built like the date field (controls/date.hpp). The number (the
// field's own, or the caller's under OBJF_USER_BUFFER) is shown as text in the form
// numberFlags ask for (digit groups, currency, decimals), in the user's locale; the text
// is parsed into the number whenever the field is activated or left, tested against the
// field's range list (controls/range_list.hpp), stepped by spin controls in units, and
// written again from the number afterwards. The stored record keeps the number and its
// ranges in the neutral locale "twb" with all 8 decimals (-1234.50000000).
//
// Sources: bignum.cpp (construction, the value, CheckValue, the steps, Query, the stored
// record), bignum_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/string.hpp"
#include "foundation/i18n/decimal.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;

class UIW_BIGNUM : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more

    // [SECTION] Construction
    // value: the initial number (null: 0), or under OBJF_USER_BUFFER the caller's
    // decimal, used in place and never deleted. range: copied; null or empty is no
    // limit. With OBJF_NO_VALUE the field starts with the empty value.
    UIW_BIGNUM(std::int16_t left, std::int16_t top, std::int16_t width, TRV_DECIMAL *value,
               const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
               UI_USER_CALLBACK userFunction = nullptr);
    UIW_BIGNUM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the class language; frees the range and the field's own decimal.
    ~UIW_BIGNUM() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_BIGNUM. 3 to 5 with ID_BIGNUM: numberFlags; 12 parses the text
    // into the number first; 24 and 25 the number (data a TRV_DECIMAL); 26 and 27 step
    // it by the i32 count that data points at.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the number, unless the check
    // refuses it and the user confirms that: then the previous number comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // 0 when the text may stand, -1 when the user confirmed the error, otherwise the
    // state (NUMBER_INVALID ... of range_list.hpp).
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the number in the neutral form), then numberFlags
    // (u16) and the range list. Files before format 400 held both in the user's locale.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the number and answers it (null only without memory).
    TRV_DECIMAL *GetValue();
    // The field's own decimal, or any pointer under OBJF_USER_BUFFER, becomes the value;
    // otherwise the pointed number (null: 0) is copied into it. OBJS_NO_VALUE is set when
    // the value is empty; the text shows it.
    void SetValue(TRV_DECIMAL *value);
    // Steps the number by count units within the ranges (range_list.hpp).
    void Increment(std::int32_t count);
    void Decrement(std::int32_t count);
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0;    // export flags; the high byte is the decimals plus 1
    TRV_DECIMAL *value = nullptr;     // the number; see ownsValue
    TRV_ICHAR *range = nullptr;       // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr; // "UIW_BIGNUM" messages, obtained from the manager

    static const TRV_ICHAR _className[];

private:
    bool ownsValue = false;

    // Makes the field's own decimal (0) when it has none.
    void OwnValue();
    // Writes the number into the text buffer; ShowValue also gives it to SetText.
    void ExportIntoText();
    void ShowValue();
    void Step(std::int32_t count, bool upward);
    void InitializeClass(std::int16_t classId);
};
