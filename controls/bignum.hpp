// UIW_BIGNUM: a value field (controls/value_field.hpp) that edits an exact decimal number
// of up to 32 integer digits and 8 decimals, built like the date field. The number is
// shown as text in the form numberFlags ask for (digit groups, currency, decimals), in
// the user's locale, and stepped by spin controls in units. The stored record keeps the
// number and its ranges in the neutral locale "twb" with all 8 decimals (-1234.50000000).
//
// Virtual operations (value_field.hpp): destructor, TypeName, Query, Draw (the string
// field's), HandleEvent, PlaceChild, CheckValue, Factory, ReadObject, WriteObject.
//
// Sources: bignum.cpp (construction and what the big number does its own way),
// value_field.cpp and value_field_display.cpp (the rest).
#pragma once

#include "controls/value_field.hpp"
#include "foundation/i18n/decimal.hpp"

#include <cstdint>
#include <string>

class UIW_BIGNUM : public UIW_VALUE_FIELD<UIW_BIGNUM, TRV_DECIMAL, std::int32_t>
{
public:
    // [SECTION] Construction
    // value: the initial number (null: 0), or under OBJF_USER_BUFFER the caller's
    // decimal, used in place and never deleted. range: copied; null or empty is no
    // limit. With OBJF_NO_VALUE the field starts with the empty value.
    UIW_BIGNUM(std::int16_t left, std::int16_t top, std::int16_t width, TRV_DECIMAL *value,
               const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0, std::uint16_t flags = 0,
               UI_USER_CALLBACK userFunction = nullptr);
    UIW_BIGNUM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
               UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Fields, in declaration order
    std::uint16_t numberFlags = 0; // export flags; the high byte is the decimals plus 1
    TRV_DECIMAL *value = nullptr;  // the number

    static const TRV_ICHAR _className[];

private:
    friend class UIW_VALUE_FIELD<UIW_BIGNUM, TRV_DECIMAL, std::int32_t>;
    static constexpr std::int16_t CLASS_ID = ID_BIGNUM;
    static constexpr bool IS_NUMBER = true;
    static constexpr UI_NO_VALUE_ON_SET NO_VALUE_ON_SET = UI_NO_VALUE_ON_SET::SET_WHEN_EMPTY;
    static constexpr UI_RANGE_STATES RANGE_STATES = {NUMBER_OUT_OF_RANGE, NUMBER_LESS_THAN,
                                                     NUMBER_GREATER_THAN};
    static const TRV_BUILTIN_MESSAGE *Messages();
    TRV_DECIMAL *&Cell() { return value; }
    std::uint16_t &Flags() { return numberFlags; }
    // The text, in the user's locale: 0 when it is a number, else NUMBER_INVALID.
    static std::int16_t Parse(TRV_DECIMAL &number, const TRV_ICHAR *text);
    void Format(TRV_ICHAR *buffer, int capacity, TRV_DECIMAL &number) const;
    static void Assign(TRV_DECIMAL &cell, const TRV_DECIMAL *from);
    static void MakeEmpty(TRV_DECIMAL &number) { number.Parse(nullptr); }
    static void CopyOut(TRV_DECIMAL &out, const TRV_DECIMAL &number) { TRV_DECIMAL::CopyValue(out, number); }
    // A bound in the neutral form, keeping its own locale for showing.
    static TRV_DECIMAL ParseBound(const TRV_ICHAR *bound);
    std::u16string FormatBound(const TRV_DECIMAL &bound) const;
    static bool Less(const TRV_DECIMAL &a, const TRV_DECIMAL &b) { return a.Compare(b, 0, 1, 0) == 1; }
    static TRV_DECIMAL Moved(const TRV_DECIMAL &old, std::int32_t count, bool upward);
    // Text that is no number never stands; a number out of the ranges does.
    static std::int16_t Concluded(std::int16_t state) { return state == NUMBER_INVALID ? state : 0; }
    static bool ShortensItsValue() { return false; }
    // The stored text: all 8 decimals, no digit groups; older files in the user's locale.
    static void ParseOld(TRV_DECIMAL &number, const TRV_ICHAR *bound) { number.Parse(bound); }
    static void ParseStored(TRV_DECIMAL &number, const TRV_ICHAR *text) { number.Parse(text); }
    static void ExportStored(TRV_DECIMAL &number, TRV_ICHAR *buffer, int capacity);
    bool KeepsStoredValue() const { return true; }
};

extern template class UIW_VALUE_FIELD<UIW_BIGNUM, TRV_DECIMAL, std::int32_t>;
