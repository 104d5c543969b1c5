// UIW_INTEGER: a value field (controls/value_field.hpp) that edits a 16-bit integer. The
// number lives in a value cell and is shown as text, written in base 10 and parsed as
// the leading decimal number (0 for none). A refused value is reported with the messages
// of the class language "UIW_INTEGER". The whole number typed is checked, never the 16
// bits the cell keeps of it: one the cell cannot hold (outside -32768..32767) is out of
// range.
//
// Virtual operations (value_field.hpp): destructor, TypeName, Query, Draw (the string
// field's), HandleEvent, PlaceChild, CheckValue, Factory, ReadObject, WriteObject.
//
// Sources: integer.cpp (construction and what the integer does its own way),
// value_field.cpp and value_field_display.cpp (the rest).
#pragma once

#include "controls/value_field.hpp"

#include <cstdint>
#include <string>

class UIW_INTEGER : public UIW_VALUE_FIELD<UIW_INTEGER, std::int16_t, std::int16_t>
{
public:
    // [SECTION] Construction
    // value: the initial value (null: 0), or under OBJF_USER_BUFFER the caller's cell,
    // used in place and never freed. range: copied; null or empty is no limit.
    UIW_INTEGER(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t *value,
                const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
                UI_USER_CALLBACK userFunction = nullptr);
    UIW_INTEGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] The value
    // The text of a value as the field shows it.
    static std::u16string FormatValue(std::int32_t value);
    // The value of a text: the leading decimal number, 0 for none (32 bits; the cell
    // takes the nearest it holds).
    static std::int32_t ParseValue(const TRV_ICHAR *text);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0; // stored, not used by this class
    std::int16_t *value = nullptr; // the cell

    static const TRV_ICHAR _className[];

private:
    friend class UIW_VALUE_FIELD<UIW_INTEGER, std::int16_t, std::int16_t>;
    static constexpr std::int16_t CLASS_ID = ID_INTEGER;
    static constexpr bool IS_NUMBER = true;
    static const TRV_BUILTIN_MESSAGE *Messages();
    std::int16_t *&Cell() { return value; }
    std::uint16_t &Flags() { return numberFlags; }
    // The nearest number the cell holds to the text's.
    static std::int16_t ValueOf(const TRV_ICHAR *text);
    static void Assign(std::int16_t &cell, const std::int16_t *from) { cell = from ? *from : 0; }
    static void Format(TRV_ICHAR *buffer, int capacity, std::int16_t number);
    static std::u16string FormatNumber(std::int32_t number) { return FormatValue(number); }
    // The ranges the typed number is checked against: the field's, or the cell's when
    // the number passes the field's ranges but the cell cannot hold it.
    const TRV_ICHAR *Ranges();
};

extern template class UIW_VALUE_FIELD<UIW_INTEGER, std::int16_t, std::int16_t>;
