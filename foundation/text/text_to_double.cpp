// Decimal text to double. The digits are normalised into a short ASCII form and handed to
// std::from_chars, which rounds correctly for any number of digits; this file keeps only
// the syntax and the range rules of the system.
#include "foundation/text/text_to_double.hpp"

#include "foundation/errors.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace
{

// Significant digits kept. Deciding between two neighbouring doubles never needs more than
// 768 digits (the longest exact halfway point); the digits after these only matter as
// "something non-zero follows", which one extra '1' keeps.
constexpr int KEPT_DIGITS = 800;

// The written exponent's limit: beyond it every value is out of range anyway.
constexpr long EXPONENT_LIMIT = 19999;

bool IsDecimal(TRV_ICHAR c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(TRV_ICHAR c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// The exponent after its letter, or false when no exponent digit follows (then the letter
// is not part of the number).
bool ReadExponent(const TRV_ICHAR *&position, long &exponent)
{
    const TRV_ICHAR *p = position;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    if (!IsDecimal(*p)) return false;
    while (*p == '0')
        ++p;
    long value = 0;
    int length = 0;
    for (; IsDecimal(*p); ++p)
    {
        if (++length <= 8) value = value * 10 + (*p - '0');
    }
    if (length > 8 || value > EXPONENT_LIMIT) value = EXPONENT_LIMIT;
    exponent = negative ? -value : value;
    position = p;
    return true;
}

} // namespace

double TextToDouble(const TRV_ICHAR *text, const TRV_ICHAR **end)
{
    const TRV_ICHAR *p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    // "0." digits "e" exponent: the value is 0.d1d2... times 10 to the power of
    // pointExponent + the written exponent.
    char form[KEPT_DIGITS + 40] = {'0', '.'};
    int kept = 0;
    bool sticky = false;
    bool anyDigit = false;
    long long pointExponent = 0;
    auto take = [&](TRV_ICHAR c)
    {
        if (kept < KEPT_DIGITS)
            form[2 + kept++] = static_cast<char>(c);
        else if (c != '0')
            sticky = true;
    };
    for (; IsDecimal(*p); ++p)
    {
        anyDigit = true;
        if (kept == 0 && *p == '0') continue;
        take(*p);
        ++pointExponent;
    }
    if (*p == '.')
    {
        const TRV_ICHAR *q = p + 1;
        bool fractionDigit = false;
        for (; IsDecimal(*q); ++q)
        {
            fractionDigit = true;
            if (kept == 0 && *q == '0')
            {
                --pointExponent;
                continue;
            }
            take(*q);
        }
        // A lone '.' without digits on either side is no number.
        if (anyDigit || fractionDigit) p = q;
        anyDigit = anyDigit || fractionDigit;
    }
    if (!anyDigit)
    {
        if (end) *end = text;
        return 0.0;
    }
    long exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        const TRV_ICHAR *q = p + 1;
        if (ReadExponent(q, exponent)) p = q;
    }
    if (end) *end = p;

    if (kept == 0) return negative ? -0.0 : 0.0;
    if (sticky) form[2 + kept++] = '1';
    long long total = pointExponent + exponent;
    // Far outside the range of doubles the answer is known; keep the form short.
    if (total > 100000) total = 100000;
    if (total < -100000) total = -100000;
    int length = 2 + kept;
    length += std::snprintf(form + length, sizeof form - length, "e%lld", total);

    double value = 0.0;
    std::from_chars_result result = std::from_chars(form, form + length, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // The form is 0.d... with d non-zero, so only a positive exponent can overflow.
        value = total > 0 ? HUGE_VAL : 0.0;
        errno = TRV_ERANGE;
    }
    return negative ? -value : value;
}
