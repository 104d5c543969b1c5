/*
 * Splits the text after a '%' into the fields of a directive in one pass from left to right,
 * without copying anything. Both parsers reset the result, take the optional parts in their fixed
 * order and return where the caller resumes. Neither steps past the terminator, and neither
 * rejects an unknown conversion character: it is stored for the caller to judge. A scan set stays
 * in the format text, so that text must outlive the directive.
 */
#include "foundation/text/directive.hpp"

namespace
{

bool IsDecimal(TRV_ICHAR c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits into a count that stops growing at 32767 instead of overflowing.
const TRV_ICHAR *ReadCount(const TRV_ICHAR *p, std::int16_t &count)
{
    int value = 0;
    for (; IsDecimal(*p); ++p)
    {
        value = value * 10 + (*p - '0');
        // Clamping after each digit keeps the next product small enough for an int: "99999"
        // reaches 99999, becomes 32767, and further digits leave it there.
        if (value > 32767) value = 32767;
    }
    count = static_cast<std::int16_t>(value);
    return p;
}

} // namespace

const TRV_ICHAR *ParseFormatDirective(const TRV_ICHAR *p, TRV_FORMAT_DIRECTIVE &d)
{
    d = TRV_FORMAT_DIRECTIVE{};
    for (;; ++p)
    {
        // Flags may repeat and come in any order. A leading '0' is taken here, so "08" means
        // zeroPad with width 8.
        if (*p == '-')
            d.leftAlign = true;
        else if (*p == '+')
            d.plusSign = true;
        else if (*p == ' ')
            d.blankSign = true;
        else if (*p == '#')
            d.alternate = true;
        else if (*p == '0')
            d.zeroPad = true;
        else
            break;
    }
    if (*p == '*')
    {
        d.widthArgument = true;
        ++p;
    }
    else if (IsDecimal(*p))
        p = ReadCount(p, d.width);
    if (*p == '.')
    {
        ++p;
        if (*p == '*')
        {
            d.precisionArgument = true;
            ++p;
        }
        else
            p = ReadCount(p, d.precision); // no digits: precision 0
    }
    for (;; ++p)
    {
        if (*p == 'l')
            d.wide = true;
        else if (*p == 'a')
            d.alternateDigits = true;
        else if (*p != 'h' && *p != 'L')
            break;
    }
    d.conversion = *p;
    return *p ? p + 1 : p;
}

const TRV_ICHAR *FindScanSetEnd(const TRV_ICHAR *p)
{
    if (*p == '^') ++p;
    if (*p == ']') ++p;
    while (*p && *p != ']')
        ++p;
    return p;
}

const TRV_ICHAR *ParseScanDirective(const TRV_ICHAR *p, TRV_SCAN_DIRECTIVE &d)
{
    d = TRV_SCAN_DIRECTIVE{};
    if (*p == '*')
    {
        d.suppress = true;
        ++p;
    }
    if (IsDecimal(*p)) p = ReadCount(p, d.width);
    for (;; ++p)
    {
        if (*p == 'h')
            d.half = true;
        else if (*p == 'l')
            d.wide = true;
        else if (*p != 'L')
            break;
    }
    d.conversion = *p;
    if (!*p) return p;
    ++p;
    if (d.conversion == '[')
    {
        d.set = p;
        p = FindScanSetEnd(p);
        // An unclosed set leaves p on the terminator, which must not be skipped.
        if (*p) ++p;
    }
    return p;
}

bool ScanConversionStores(TRV_ICHAR conversion)
{
    switch (conversion)
    {
    case 'c':
    case 's':
    case '[':
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'p':
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'n':
        return true;
    // This includes '%' and the 0 of a directive cut short, so neither uses up an argument.
    default:
        return false;
    }
}

bool ScanConversionTakesCapacity(TRV_ICHAR conversion)
{
    return conversion == 's' || conversion == '[';
}
