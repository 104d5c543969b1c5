// Formatted input.
//
// Sections: scan sets - fields - the engine.
#include "foundation/text/scan.hpp"

#include "foundation/text/directive.hpp"
#include "foundation/text/text_to_double.hpp"

#include <cstring>

// ---------------------------------------------------------------------------------------
// Scan sets

namespace
{

// Both ends are included. The counter is wider than a character, so a range that ends at 65535
// still terminates; a 16-bit counter would wrap to 0.
void Mark(TRV_SCAN_SET &set, unsigned first, unsigned last, bool member)
{
    for (unsigned c = first; c <= last; ++c)
    {
        if (member)
            set.bits[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7));
        else
            set.bits[c >> 3] &= static_cast<std::uint8_t>(~(1u << (c & 7)));
    }
}

} // namespace

const TRV_ICHAR *CompileScanSet(TRV_SCAN_SET &set, const TRV_ICHAR *p)
{
    bool negated = *p == '^';
    if (negated) ++p;
    // A negated set starts full and has its listed characters cleared; a plain one starts empty
    // and has them set. Mark does either, depending on member.
    std::memset(set.bits, negated ? 0xFF : 0x00, sizeof set.bits);
    const bool member = !negated;
    int previous = -1;
    if (*p == ']')
    {
        Mark(set, ']', ']', member);
        previous = ']';
        ++p;
    }
    while (*p && *p != ']')
    {
        // In "z-a" the test against previous fails, so z, '-' and a each become single members.
        if (*p == '-' && previous >= 0 && p[1] && p[1] != ']' && p[1] >= previous)
        {
            Mark(set, static_cast<unsigned>(previous), p[1], member);
            previous = p[1];
            p += 2;
            continue;
        }
        Mark(set, *p, *p, member);
        previous = *p++;
    }
    return *p ? p + 1 : p;
}

// ---------------------------------------------------------------------------------------
// Fields

namespace
{

constexpr int FIELD_LIMIT = 30; // characters of a number field

bool IsScanBlank(TRV_ICHAR c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool IsHexLetter(TRV_ICHAR c)
{
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int FieldLimit(int width)
{
    // A width below 1 counts as none given. A number longer than 30 characters is taken in part,
    // and the rest stays in the input for the next directive.
    return width < 1 || width > FIELD_LIMIT ? FIELD_LIMIT : width;
}

// The reading position in the input. Moves go through Advance, so that consumed, which %n reports,
// stays in step with position.
struct INPUT
{
    const TRV_ICHAR *position;
    long consumed = 0;

    void Advance(int count)
    {
        position += count;
        consumed += count;
    }
    void SkipBlanks()
    {
        while (IsScanBlank(*position))
            Advance(1);
    }
};

// Collects an integer field into field (FIELD_LIMIT characters and a terminator); returns
// its length, 0 when it holds no digit. base receives the base to convert in.
int CollectInteger(const TRV_ICHAR *in, TRV_ICHAR conversion, int width, TRV_ICHAR *field, int &base)
{
    // %i starts with base 0, meaning undecided, and the first characters settle it: "17" is
    // decimal, "017" octal and "0x17" hexadecimal. x, X and p start at 16 and merely tolerate the
    // prefix.
    base = conversion == 'o' ? 8 : conversion == 'd' || conversion == 'u' ? 10 : conversion == 'i' ? 0 : 16;
    const bool prefixAllowed = conversion != 'o' && conversion != 'd' && conversion != 'u';
    const int limit = FieldLimit(width);
    int length = 0;
    int digits = 0;
    bool prefix = false;
    while (length < limit)
    {
        TRV_ICHAR c = in[length];
        if ((c == '+' || c == '-') && length == 0)
        {
        }
        else if (c == '0')
        {
            if (digits == 0 && base == 0) base = 8; // i: a leading 0 is octal, unless x follows
            ++digits;
        }
        else if (c >= '1' && c <= '7')
        {
            if (base == 0) base = 10;
            ++digits;
        }
        else if (c == '8' || c == '9')
        {
            if (base == 0) base = 10;
            // Under %i, "08" ends here after the 0, which is converted alone; the 8 stays in the
            // input.
            if (base == 8) break;
            ++digits;
        }
        else if (IsHexLetter(c) && base == 16)
            ++digits;
        else if ((c == 'x' || c == 'X') && prefixAllowed && !prefix && digits == 1 &&
                 field[length - 1] == '0')
        {
            // Reached only straight after a first 0: "0x" and "-0x" are prefixes, while "10x" ends
            // the field before the x.
            base = 16;
            prefix = true;
        }
        else
            break;
        field[length++] = c;
    }
    if (digits == 0) return 0;
    // A prefix without digits after it: the x is given back, the 0 converted.
    if (field[length - 1] == 'x' || field[length - 1] == 'X') --length;
    field[length] = 0;
    if (base == 0) base = 10;
    return length;
}

// Collects a real field; returns its length, 0 when it holds no digit. An exponent letter
// without exponent digits (and its sign) is left out.
int CollectReal(const TRV_ICHAR *in, int width, TRV_ICHAR *field)
{
    const int limit = FieldLimit(width);
    int length = 0;
    int digits = 0;
    int exponentAt = -1;
    int exponentDigits = 0;
    bool point = false;
    while (length < limit)
    {
        TRV_ICHAR c = in[length];
        if (c >= '0' && c <= '9')
            ++(exponentAt < 0 ? digits : exponentDigits);
        else if ((c == '+' || c == '-') && (length == 0 || length == exponentAt + 1))
        {
        }
        else if (c == '.' && !point && exponentAt < 0)
            point = true;
        else if ((c == 'e' || c == 'E') && exponentAt < 0 && digits > 0)
            exponentAt = length;
        else
            break;
        field[length++] = c;
    }
    if (digits == 0) return 0;
    // "1.5e+" is cut back to "1.5". The engine advances by the returned length, so "e+" remains in
    // the input.
    if (exponentAt >= 0 && exponentDigits == 0) length = exponentAt;
    field[length] = 0;
    return length;
}

// %p: the pointer's full width (TextToULong stops at 32 bits).
std::uintptr_t FieldToAddress(const TRV_ICHAR *field)
{
    bool negative = *field == '-';
    if (*field == '+' || *field == '-') ++field;
    if (field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) field += 2;
    std::uintptr_t value = 0;
    for (; *field; ++field)
    {
        // CollectInteger lets only digits and hexadecimal letters through, so whatever lies above
        // '9' is a letter. The 0x20 bit turns 'A' into 'a', which gives 10.
        unsigned digit = *field <= '9' ? *field - '0' : (*field | 0x20) - 'a' + 10;
        value = value * 16 + digit;
    }
    return negative ? 0 - value : value;
}

void StoreInteger(void *target, bool wide, std::uint32_t value)
{
    // The narrow store keeps the low 16 bits: 70000 becomes 4464.
    if (wide)
        *static_cast<std::int32_t *>(target) = static_cast<std::int32_t>(value);
    else
        *static_cast<std::int16_t *>(target) = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The engine

std::int16_t ScanEngine(const TRV_ICHAR *text, const TRV_ICHAR *format, TRV_FORMAT_ARGUMENTS &arguments)
{
    static const TRV_ICHAR empty[] = {0};
    INPUT in{text ? text : empty};
    const TRV_ICHAR *f = format ? format : empty;
    std::int16_t stored = 0;
    while (*f)
    {
        if (IsScanBlank(*f))
        {
            in.SkipBlanks();
            ++f;
            continue;
        }
        if (*f != '%' || f[1] == '%')
        {
            if (*f == '%') ++f;
            // At the end of the input the position holds 0, which differs from *f, so the scan
            // ends without stepping past the terminator.
            if (*in.position != *f) return stored;
            in.Advance(1);
            ++f;
            continue;
        }
        TRV_SCAN_DIRECTIVE d;
        f = ParseScanDirective(f + 1, d);
        const TRV_ICHAR conversion = d.conversion;
        if (!conversion) return -1;
        // Tested before a pointer is taken, so an unknown conversion uses up no argument.
        if (!ScanConversionStores(conversion)) return stored;
        // From here on a null target means that the field is read and passed over, but neither
        // stored nor counted.
        void *target = d.suppress ? nullptr : arguments.TakePointer();
        int capacity = 0;
        if (!d.suppress && ScanConversionTakesCapacity(conversion))
            capacity = static_cast<int>(arguments.TakeInteger(ARGUMENT_INT16));
        // To %c and %[ a blank is input like any other character; the other conversions start at
        // the next non-blank.
        if (conversion != 'c' && conversion != '[') in.SkipBlanks();

        TRV_ICHAR field[FIELD_LIMIT + 1];
        switch (conversion)
        {
        case 'n':
            if (target) StoreInteger(target, d.wide && !d.half, static_cast<std::uint32_t>(in.consumed));
            // Continues the outer loop, so the count of stored fields at its end is not reached.
            continue;
        case 'c':
        {
            int count = 0;
            // The field may be shorter than its width: %5c on "ab" stores two characters and still
            // counts as one field.
            int limit = d.width < 1 ? 1 : d.width;
            while (count < limit && in.position[count])
                ++count;
            if (count == 0) return stored;
            if (target) std::memcpy(target, in.position, count * sizeof(TRV_ICHAR));
            in.Advance(count);
            break;
        }
        case 's':
        case '[':
        {
            TRV_SCAN_SET set;
            if (conversion == '[') CompileScanSet(set, d.set);
            int count = 0;
            // The terminator needs its own test because a negated set contains character 0 too.
            while (in.position[count] && (d.width < 1 || count < d.width) &&
                   (conversion == 's' ? !IsScanBlank(in.position[count]) : set.Contains(in.position[count])))
                ++count;
            if (count == 0) return stored;
            if (target)
            {
                auto *destination = static_cast<TRV_ICHAR *>(target);
                // The terminator needs a place as well: a capacity of 4 takes at most 3
                // characters.
                if (count >= capacity)
                {
                    if (capacity > 0) destination[0] = 0;
                    return stored;
                }
                std::memcpy(destination, in.position, count * sizeof(TRV_ICHAR));
                destination[count] = 0;
            }
            in.Advance(count);
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        {
            int length = CollectReal(in.position, d.width, field);
            if (length == 0) return stored;
            in.Advance(length);
            // field is a terminated copy cut to the width, so the conversion cannot read on: %3f
            // on "12345" converts "123" and leaves "45".
            double value = TextToDouble(field, nullptr);
            if (target && (d.wide || conversion == 'E'))
                *static_cast<double *>(target) = value;
            else if (target)
                *static_cast<float *>(target) = static_cast<float>(value);
            break;
        }
        default: // d i o u x X p
        {
            int base;
            int length = CollectInteger(in.position, conversion, d.width, field, base);
            if (length == 0) return stored;
            in.Advance(length);
            // The input has already been passed, so a suppressed number is skipped although
            // nothing is converted.
            if (!target) break;
            // Pointers have their own conversion to keep their full width. The other conversions
            // go through 32-bit readers, with base as CollectInteger settled it.
            if (conversion == 'p')
                *static_cast<void **>(target) = reinterpret_cast<void *>(FieldToAddress(field));
            else if (conversion == 'd' || conversion == 'i')
                StoreInteger(target, d.wide && !d.half,
                             static_cast<std::uint32_t>(TextToLong(field, nullptr, base)));
            else
                StoreInteger(target, conversion == 'X' ? !d.half : d.wide && !d.half,
                             TextToULong(field, nullptr, base));
            break;
        }
        }
        if (target) ++stored;
    }
    return stored;
}

std::int16_t ScanTextV(const TRV_ICHAR *text, const TRV_ICHAR *format, std::va_list arguments)
{
    TRV_ICHAR rewritten[FORMAT_REWRITTEN_SIZE];
    TRV_FORMAT_ARGUMENTS block;
    std::va_list copy;
    // The pre-pass wants a pointer to a va_list. Where va_list is an array type, the parameter has
    // already decayed to a pointer and its address would have the wrong type; a local copy has the
    // right one and leaves the caller's list where it was.
    va_copy(copy, arguments);
    PrepareFormatArguments(true, block, format, &copy, rewritten, FORMAT_REWRITTEN_SIZE);
    va_end(copy);
    return ScanEngine(text, rewritten, block);
}

std::int16_t ScanText(const TRV_ICHAR *text, const TRV_ICHAR *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::int16_t count = ScanTextV(text, format, arguments);
    va_end(arguments);
    return count;
}
