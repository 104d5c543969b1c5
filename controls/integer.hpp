// UIW_INTEGER: a string field that edits a 16-bit integer. The number lives in a value
// cell (the field's own, or the caller's under OBJF_USER_BUFFER) and is shown as text;
// the text is parsed into the cell whenever the field is activated or left, tested
// against the field's range list (controls/range_list.hpp), stepped by spin controls,
// and written again from the cell afterwards. A refused value is reported through the
// error system with the messages of the class language "UIW_INTEGER".
//
// Sources: integer.cpp (construction, the value, CheckValue, the steps, Query, the
// stored record), integer_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/string.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;

class UIW_INTEGER : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more

    // [SECTION] Construction
    // value: the initial value (null: 0), or under OBJF_USER_BUFFER the caller's cell,
    // used in place and never freed. range: copied; null or empty is no limit.
    UIW_INTEGER(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t *value,
                const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
                UI_USER_CALLBACK userFunction = nullptr);
    UIW_INTEGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the class language; frees the range and the field's own cell.
    ~UIW_INTEGER() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_INTEGER. 3 to 5 with ID_INTEGER: numberFlags; 24 and 25 the
    // value (data an i16); 26 and 27 step it by the i16 that data points at.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the value, unless the check
    // refuses it and the user confirms that: then the previous value comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The check of range_list.hpp on the whole number typed: one the cell cannot hold
    // (outside -32768..32767) is out of range. 0 when the text may stand, -1 when the user
    // confirmed the error, otherwise the state.
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the value), then numberFlags (u16) and the range list.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the cell and answers it: the nearest number the cell holds.
    std::int16_t GetValue();
    // The field's own cell, or any pointer under OBJF_USER_BUFFER, becomes the cell;
    // otherwise the pointed value (null: 0) is copied into it. The text shows it.
    void SetValue(const std::int16_t *value);
    // Steps the value by delta within the ranges (range_list.hpp) and the cell's ends.
    void Increment(std::int16_t delta);
    void Decrement(std::int16_t delta);
    // The text of a value as the field shows it.
    static std::u16string FormatValue(std::int32_t value);
    // The value of a text: the leading decimal number, 0 for none (32 bits; the field
    // keeps 16 of them).
    static std::int32_t ParseValue(const TRV_ICHAR *text);
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0;    // stored, not used by this class
    std::int16_t *value = nullptr;    // the cell; see ownsValue
    TRV_ICHAR *range = nullptr;       // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr; // "UIW_INTEGER" messages, obtained from the manager

    static const TRV_ICHAR _className[];

private:
    bool ownsValue = false;

    // Makes the field's own cell (holding 0) when it has none.
    void OwnCell();
    // Writes the cell into the text buffer; ShowValue also gives it to SetText.
    void FormatIntoText();
    void ShowValue();
    void InitializeClass(std::int16_t classId);
};
