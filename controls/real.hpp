// UIW_REAL: a value field (controls/value_field.hpp) that edits a double, as UIW_INTEGER
// edits a 16-bit integer. The text is written with "%g", "%e" or a number of significant
// digits, as numberFlags say; bounds in messages are shown so too. Its messages are those
// of the class language "UIW_REAL".
//
// Virtual operations (value_field.hpp): destructor, TypeName, Query, Draw (the string
// field's), HandleEvent, PlaceChild, CheckValue, Factory, ReadObject, WriteObject. The
// step of Query 26 and 27 is a 32-bit integer.
//
// Sources: real.cpp (construction and what the real does its own way), value_field.cpp
// and value_field_display.cpp (the rest).
#pragma once

#include "controls/value_field.hpp"

#include <cstdint>
#include <string>

// The value is written with "%e".
inline constexpr std::uint16_t NMF_EXPONENT = 0x0020;
// Without NMF_EXPONENT a high byte n other than 0 writes n significant digits ("%.<n>g");
// with neither the format is "%g".
inline constexpr std::uint16_t NMF_SIGNIFICANT_DIGITS = 0xFF00;

class UIW_REAL : public UIW_VALUE_FIELD<UIW_REAL, double, std::int32_t>
{
public:
    // [SECTION] Construction
    // value: the initial value (null: 0), or under OBJF_USER_BUFFER the caller's cell,
    // used in place and never freed. range: copied; null or empty is no limit.
    UIW_REAL(std::int16_t left, std::int16_t top, std::int16_t width, double *value,
             const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
             UI_USER_CALLBACK userFunction = nullptr);
    UIW_REAL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
             UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] The value
    // Writes value into buffer (capacity characters, the terminator included) in the
    // format numberFlags choose; the text is cut at the buffer's end.
    static void FormatValue(TRV_ICHAR *buffer, int capacity, double value, std::uint16_t numberFlags);
    // The text of a value in this field's format.
    std::u16string FormatValue(double value) const;
    // The value of a text (TextToDouble): 0 without a number.
    static double ParseValue(const TRV_ICHAR *text);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0; // NMF_EXPONENT, NMF_SIGNIFICANT_DIGITS
    double *value = nullptr;       // the cell

    static const TRV_ICHAR _className[];

private:
    friend class UIW_VALUE_FIELD<UIW_REAL, double, std::int32_t>;
    static constexpr std::int16_t CLASS_ID = ID_REAL;
    static constexpr bool IS_NUMBER = true;
    static const TRV_BUILTIN_MESSAGE *Messages();
    double *&Cell() { return value; }
    std::uint16_t &Flags() { return numberFlags; }
    // The cell holds finite numbers: an infinity is kept as the largest double.
    static double ValueOf(const TRV_ICHAR *text);
    static void Assign(double &cell, const double *from) { cell = from ? *from : 0.0; }
    void Format(TRV_ICHAR *buffer, int capacity, double number) const;
    std::u16string FormatNumber(double number) const { return FormatValue(number); }
    // The ranges the text is checked against: the field's, or the finite doubles when the
    // text's number is infinite and the field's own ranges would take it.
    const TRV_ICHAR *Ranges();
};

extern template class UIW_VALUE_FIELD<UIW_REAL, double, std::int32_t>;
