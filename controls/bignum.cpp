// The big-number field: construction and what it does its own way (the decimal's text,
// order and steps). The rest is the value fields' (value_field.cpp).
#include "controls/bignum.hpp"

#include "foundation/text/string.hpp"

#include <algorithm>

const TRV_ICHAR UIW_BIGNUM::_className[] = u"UIW_BIGNUM";

namespace
{

// The stored form: all 8 decimals, no digit groups.
constexpr std::uint16_t STORED_FLAGS = NMF_DECIMALS(TRV_DECIMAL::DECIMALS);

// Room for 32 digits, their groups, 8 decimals, a sign and a currency symbol.
constexpr int NUMBER_TEXT_SIZE = 128;

// The text of a number in the form numberFlags ask for, for a text of capacity characters
// (the terminator included). A form too long for them is written with no more than the 8
// decimals the number holds (the further ones are always 0), for the caller to cut.
std::u16string Exported(TRV_DECIMAL &number, std::uint16_t numberFlags, int capacity)
{
    std::u16string buffer(static_cast<std::size_t>(std::max(capacity, NUMBER_TEXT_SIZE)), u'\0');
    if (number.Export(buffer.data(), capacity, numberFlags) == 0 && !number.IsEmpty())
    {
        const std::uint16_t fewer =
            (numberFlags >> 8) > (STORED_FLAGS >> 8) ? (numberFlags & 0x00FF) | STORED_FLAGS : numberFlags;
        number.Export(buffer.data(), static_cast<int>(buffer.size()), fewer);
    }
    return buffer.c_str();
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
    CopyTextWithin(buffer, Exported(number, numberFlags, capacity).c_str(), capacity);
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
    return Exported(shown, numberFlags, TEXT_LENGTH + 1);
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
    CopyTextWithin(buffer, Exported(number, STORED_FLAGS, capacity).c_str(), capacity);
}
