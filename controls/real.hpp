// UIW_REAL: a string field that edits a double, as UIW_INTEGER edits a 16-bit integer:
// a value cell shown as text, parsed on activation and leaving, checked against the
// range list and stepped by spin controls. The text is written with "%g", "%e" or a
// number of significant digits, as numberFlags say; bounds in messages are shown so too.
// Its messages are those of the class language "UIW_REAL".
//
// Sources: real.cpp (construction, the value, CheckValue, the steps, Query, the stored
// record), real_display.cpp (HandleEvent and the display steps).
#pragma once

#include "controls/string.hpp"

#include <cstdint>
#include <string>

class TRV_LANGUAGE;

// The value is written with "%e".
inline constexpr std::uint16_t NMF_EXPONENT = 0x0020;
// Without NMF_EXPONENT a high byte n other than 0 writes n significant digits ("%.<n>g");
// with neither the format is "%g".
inline constexpr std::uint16_t NMF_SIGNIFICANT_DIGITS = 0xFF00;

class UIW_REAL : public UIW_STRING
{
public:
    static constexpr std::int16_t TEXT_LENGTH = 64; // the text buffer holds one more

    // [SECTION] Construction
    // value: the initial value (null: 0), or under OBJF_USER_BUFFER the caller's cell,
    // used in place and never freed. range: copied; null or empty is no limit.
    UIW_REAL(std::int16_t left, std::int16_t top, std::int16_t width, double *value,
             const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_REAL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);
    // Releases the class language; frees the range and the field's own cell.
    ~UIW_REAL() override;

    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // objectId 0 means ID_REAL. 3 to 5 with ID_REAL: numberFlags; 24 and 25 the value
    // (data a double); 26 and 27 step it by the i32 that data points at.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // Activating or leaving the field takes its text as the value, unless the check
    // refuses it and the user confirms that: then the previous value comes back.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // The check of range_list.hpp; 0 when the text may stand, -1 when the user confirmed
    // the error, otherwise the state.
    std::int16_t CheckValue(bool reportError) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The string record (its text the value), then numberFlags (u16) and the range list.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] The value
    // Parses the text into the cell and answers it.
    double GetValue();
    // The field's own cell, or any pointer under OBJF_USER_BUFFER, becomes the cell;
    // otherwise the pointed value (null: 0) is copied into it. The text shows it.
    void SetValue(const double *value);
    // Steps the value by delta within the ranges (range_list.hpp).
    void Increment(double delta);
    void Decrement(double delta);
    // Writes value into buffer (capacity characters, the terminator included) in the
    // format numberFlags choose; the text is cut at the buffer's end.
    static void FormatValue(TRV_ICHAR *buffer, int capacity, double value, std::uint16_t numberFlags);
    // The text of a value in this field's format.
    std::u16string FormatValue(double value) const;
    // The value of a text (TextToDouble): 0 without a number.
    static double ParseValue(const TRV_ICHAR *text);
    void ApplySettings(std::int16_t objectId);

    // [SECTION] Display steps
    // Nothing on these displays: false, the event is the field's.
    bool PlatformEvent(const UI_EVENT &event, EVENT_TYPE &ccode);
    void PlatformApplySettings(std::int16_t objectId);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0;    // NMF_EXPONENT, NMF_SIGNIFICANT_DIGITS
    double *value = nullptr;          // the cell; see ownsValue
    TRV_ICHAR *range = nullptr;       // own copy; null: no limit
    TRV_LANGUAGE *language = nullptr; // "UIW_REAL" messages, obtained from the manager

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
