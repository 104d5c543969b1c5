// The big-number field: construction and what it does its own way (the decimal's text,
// order and steps). The rest is the value fields' (value_field.cpp).
#include "controls/bignum.hpp"

#include "foundation/text/string.hpp"

const TRV_ICHAR UIW_BIGNUM::_className[] = u"UIW_BIGNUM";

namespace
{

// The stored form: all 8 decimals, no digit groups.
constexpr std::uint16_t STORED_FLAGS = NMF_DECIMALS(TRV_DECIMAL::DECIMALS);

// Room for 32 digits, their groups, 8 decimals, a sign and a currency symbol.
constexpr int NUMBER_TEXT_SIZE = 128;

std::u16string Exported(TRV_DECIMAL &number, std::uint16_t numberFlags)
{
    TRV_ICHAR buffer[NUMBER_TEXT_SIZE];
    number.Export(buffer, NUMBER_TEXT_SIZE, numberFlags);
    return buffer;
}

} // namespace

UIW_BIGNUM::UIW_BIGNUM(std::int16_t left, std::int16_t top, std::int16_t width, TRV_DECIMAL *initialValue,
                       const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags,
                       std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_VALUE_FIELD(left, top, width, objectFlags, userFunction), numberFlags(initialNumberFlags)
{
    Start(initialValue, rangeList);
}

UIW_BIGNUM::UIW_BIGNUM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                       UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_VALUE_FIELD(10)
{
    Load(name, file, object, objectTable, userTable);
}

const TRV_BUILTIN_MESSAGE *UIW_BIGNUM::Messages()
{
    return NUMBER_FIELD_MESSAGES;
}

std::int16_t UIW_BIGNUM::Parse(TRV_DECIMAL &number, const TRV_ICHAR *text)
{
    return number.Parse(text) == 0 ? NUMBER_VALID : NUMBER_INVALID;
}

void UIW_BIGNUM::Format(TRV_ICHAR *buffer, int capacity, TRV_DECIMAL &number) const
{
    CopyTextWithin(buffer, Exported(number, numberFlags).c_str(), capacity);
}

void UIW_BIGNUM::Assign(TRV_DECIMAL &cell, const TRV_DECIMAL *from)
{
    if (from)
        TRV_DECIMAL::CopyValue(cell, *from);
    else
        cell.SetLong(0);
}

TRV_DECIMAL UIW_BIGNUM::ParseBound(const TRV_ICHAR *bound)
{
    TRV_DECIMAL number;
    UI_NEUTRAL_TEXT<TRV_DECIMAL> inNeutral(number);
    number.Parse(bound);
    return number;
}

std::u16string UIW_BIGNUM::FormatBound(const TRV_DECIMAL &bound) const
{
    TRV_DECIMAL shown = bound;
    return Exported(shown, numberFlags);
}

TRV_DECIMAL UIW_BIGNUM::Moved(const TRV_DECIMAL &old, std::int32_t count, bool upward)
{
    const TRV_DECIMAL delta(count);
    TRV_DECIMAL moved;
    moved = upward ? old + delta : old - delta;
    return moved;
}

void UIW_BIGNUM::ExportStored(TRV_DECIMAL &number, TRV_ICHAR *buffer, int capacity)
{
    CopyTextWithin(buffer, Exported(number, STORED_FLAGS).c_str(), capacity);
}
