// Decimal text of a real number, in 16-bit characters, to the nearest double.
#pragma once

#include "foundation/text/string.hpp"

// Reads optional white space (tab, line feed, vertical tab, form feed, carriage return,
// blank), an optional sign, decimal digits with at most one '.', and an optional exponent
// ('e' or 'E', an optional sign, digits). Only ASCII characters count; the point is always
// '.', there are no words for infinity or not-a-number, and an exponent letter belongs to
// the number only after a digit and before exponent digits. Exponents longer than eight
// digits (leading zeros aside) or above 19999 count as 19999.
//
// The result is the correctly rounded double (ties to even), negated for '-'. Overflow
// gives an infinity and a value that rounds to zero gives zero, both with the sign and
// errno = TRV_ERANGE; subnormal results are not errors. Without any digit the result is 0.
// When end is given it receives the position after the number, or text when there is none.
double TextToDouble(const TRV_ICHAR *text, const TRV_ICHAR **end);

inline double TextToDouble(TRV_ICHAR *text, TRV_ICHAR **end)
{
    return TextToDouble(static_cast<const TRV_ICHAR *>(text), const_cast<const TRV_ICHAR **>(end));
}
