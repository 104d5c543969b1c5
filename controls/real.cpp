// The real field: construction and what it does its own way (the number's format). The
// rest is the value fields' (value_field.cpp).
#include "controls/real.hpp"

#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "foundation/text/text_to_double.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

const TRV_ICHAR UIW_REAL::_className[] = u"UIW_REAL";

namespace
{

// What the cell can hold, as a range list: an infinity's text ("Inf") reads back as 0.
constexpr TRV_ICHAR CELL_RANGE[] = u"-1.7976931348623157e308..1.7976931348623157e308";

} // namespace

UIW_REAL::UIW_REAL(std::int16_t left, std::int16_t top, std::int16_t width, double *initialValue,
                   const TRV_ICHAR *rangeList, std::uint16_t initialNumberFlags, std::uint16_t objectFlags,
                   UI_USER_CALLBACK userFunction)
    : UIW_VALUE_FIELD(left, top, width, objectFlags, userFunction), numberFlags(initialNumberFlags)
{
    // Called here and not from the base constructor: the initialisers of numberFlags and value run
    // after the base and would undo anything stored in them earlier. The same holds for Load in
    // the other constructor.
    Start(initialValue, rangeList);
}

UIW_REAL::UIW_REAL(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_VALUE_FIELD(10)
{
    Load(name, file, object, objectTable, userTable);
}

const TRV_BUILTIN_MESSAGE *UIW_REAL::Messages()
{
    return NUMBER_FIELD_MESSAGES;
}

void UIW_REAL::FormatValue(TRV_ICHAR *buffer, int capacity, double number, std::uint16_t flagsOfNumber)
{
    if (!buffer || capacity < 1) return;
    TRV_ICHAR format[16] = u"%g";
    const int digits = flagsOfNumber >> 8;
    // The exponent flag wins over the digits: 0x0600 gives "%.6g" and shows 1234567 as
    // 1.23457e+06, while 0x0620 gives "%e".
    if (flagsOfNumber & NMF_EXPONENT)
        CopyText(format, u"%e");
    else if (digits != 0)
        FormatText(format, 16, u"%%.%dg", digits);
    FormatText(buffer, capacity, format, number);
}

std::u16string UIW_REAL::FormatValue(double number) const
{
    TRV_ICHAR buffer[TEXT_LENGTH + 1];
    FormatValue(buffer, TEXT_LENGTH + 1, number, numberFlags);
    return buffer;
}

double UIW_REAL::ParseValue(const TRV_ICHAR *source)
{
    return source ? TextToDouble(source, nullptr) : 0.0;
}

double UIW_REAL::ValueOf(const TRV_ICHAR *source)
{
    constexpr double LARGEST = std::numeric_limits<double>::max();
    // An infinity stored as it is would be written as "Inf" and read back as 0; clamped, it stays
    // a number the text can carry.
    return std::clamp(ParseValue(source), -LARGEST, LARGEST);
}

// With "0..10" a positive infinity fails the field's own ranges, so the report names those limits.
// With "0.." or no ranges it would pass, so CELL_RANGE is answered instead, which refuses it.
const TRV_ICHAR *UIW_REAL::Ranges()
{
    const double number = ParseValue(UIW_STRING::GetText());
    if (std::isfinite(number)) return range;
    // Only the state is needed, so the ranges are not described and the format function is not
    // called.
    const bool refused =
        CheckRanges(range, number, false, &ParseValue, [this](double bound) { return FormatValue(bound); })
            .state != NUMBER_VALID;
    return refused ? range : CELL_RANGE;
}

void UIW_REAL::Format(TRV_ICHAR *buffer, int capacity, double number) const
{
    FormatValue(buffer, capacity, number, numberFlags);
}
