// The integer field: construction and what it does its own way (the number's text, the
// cell's 16 bits). The rest is the value fields' (value_field.cpp).
#include "controls/integer.hpp"

#include "foundation/text/string.hpp"

#include <algorithm>
#include <climits>

// Supplies the integer-specific steps that the shared field template calls. Both constructors hand
// over to the inherited Start or Load, and FormatValue and ParseValue carry the number to text and
// back. Parsing works in 32 bits, so Ranges can judge the whole number typed while ValueOf narrows
// it for the cell.
const TRV_ICHAR UIW_INTEGER::_className[] = u"UIW_INTEGER";

namespace
{

// What the cell can hold, as a range list.
constexpr TRV_ICHAR CELL_RANGE[] = u"-32768..32767";

bool FitsCell(std::int32_t number)
{
    return number >= INT16_MIN && number <= INT16_MAX;
}

} // namespace

UIW_INTEGER::UIW_INTEGER(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t *initialValue,
                         const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags,
                         std::uint16_t objectFlags, UI_USER_CALLBACK userFunction)
    : UIW_VALUE_FIELD(left, top, width, objectFlags, userFunction), numberFlags(initialNumberFlags)
{
    Start(initialValue, rangeList);
}

UIW_INTEGER::UIW_INTEGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                         UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_VALUE_FIELD(10)
{
    Load(name, file, object, objectTable, userTable);
}

const TRV_BUILTIN_MESSAGE *UIW_INTEGER::Messages()
{
    return NUMBER_FIELD_MESSAGES;
}

std::u16string UIW_INTEGER::FormatValue(std::int32_t number)
{
    TRV_ICHAR buffer[FORMAT_INTEGER_SIZE];
    return FormatInteger(number, buffer, 10, 0);
}

std::int32_t UIW_INTEGER::ParseValue(const TRV_ICHAR *source)
{
    return source ? TextToLong(source, nullptr, 10) : 0;
}

std::int16_t UIW_INTEGER::ValueOf(const TRV_ICHAR *source)
{
    // Clamped before the cast: the text "40000" gives 32767, where a bare cast would wrap to
    // -25536.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(ParseValue(source), INT16_MIN, INT16_MAX));
}

void UIW_INTEGER::Format(TRV_ICHAR *buffer, int capacity, std::int16_t number)
{
    CopyTextWithin(buffer, FormatValue(number).c_str(), capacity);
}

const TRV_ICHAR *UIW_INTEGER::Ranges()
{
    const std::int32_t number = ParseValue(UIW_STRING::GetText());
    const bool refused = CheckRanges(range, number, false, &ParseValue, &FormatValue).state != NUMBER_VALID;
    // With no limit set, 40000 passes the field's ranges but does not fit, so the cell's range is
    // returned and the number is refused. A number the field's own ranges refuse keeps those
    // ranges.
    return FitsCell(number) || refused ? range : CELL_RANGE;
}
