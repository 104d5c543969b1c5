// Formatted output.
//
// Sections: gathered arguments - the pre-pass - digits - the engine - formats from
// translations - reals.
#include "foundation/text/format.hpp"

#include "foundation/i18n/locale.hpp"
#include "foundation/text/directive.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

// Ten entries and a terminator, with no multiplier characters, so FormatLocaleDigits writes plain
// positional decimals when it falls back to this string. Octal conversion takes its digits from
// here too, whatever the locale.
const TRV_ICHAR PLAIN_DIGITS[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
const TRV_ICHAR LOWER_HEX[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8',
                               '9', 'a', 'b', 'c', 'd', 'e', 'f', 0};
const TRV_ICHAR UPPER_HEX[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8',
                               '9', 'A', 'B', 'C', 'D', 'E', 'F', 0};
const TRV_ICHAR NULL_TEXT[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
// ConvertReal copies exactly three characters of this word or of NAN_TEXT and returns 3, so a word
// of another length needs a change there as well.
const TRV_ICHAR INFINITE_TEXT[] = {'I', 'n', 'f', 0};
const TRV_ICHAR NAN_TEXT[] = {'N', 'a', 'N', 0};
// Stands in for a null format, so that the loops over a format can read the first character
// without a null test.
const TRV_ICHAR EMPTY_TEXT[] = {0};

// The limit is tested before the character is read, so no character at or past the limit is
// touched; with limit 0 the text is not read at all. Both %s with a precision and UsableDigits
// depend on this.
int Length(const TRV_ICHAR *text, int limit = 0x7FFFFFFF)
{
    int length = 0;
    while (length < limit && text[length])
        ++length;
    return length;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Gathered arguments

long TRV_FORMAT_ARGUMENTS::TakeInteger(TRV_ARGUMENT_KIND kind)
{
    if (next >= count) return 0;
    // The entry is used up even when its kind does not match. The following directives then still
    // meet the entries that the plan laid out for them.
    const TRV_FORMAT_ARGUMENT &argument = values[next++];
    return argument.kind == kind ? argument.integer : 0;
}

double TRV_FORMAT_ARGUMENTS::TakeReal()
{
    if (next >= count) return 0.0;
    const TRV_FORMAT_ARGUMENT &argument = values[next++];
    return argument.kind == ARGUMENT_REAL ? argument.real : 0.0;
}

void *TRV_FORMAT_ARGUMENTS::TakePointer()
{
    if (next >= count) return nullptr;
    const TRV_FORMAT_ARGUMENT &argument = values[next++];
    return argument.kind == ARGUMENT_POINTER ? argument.pointer : nullptr;
}

// ---------------------------------------------------------------------------------------
// The pre-pass

namespace
{

// Keeps one item for each part that takes an argument, in the order in which the engine will ask
// for them. The block filled later has one entry per item, so a dropped or reordered item would
// shift the arguments of the directives after it.
void AddItem(TRV_FORMAT_PLAN &plan, int index, TRV_ARGUMENT_KIND kind, TRV_ICHAR conversion)
{
    if (index >= FORMAT_MAX_ARGUMENTS)
    {
        plan.complete = false;
        // The item stays in the plan with index -1 instead of being left out.
        // GatherFormatArguments gives it an empty entry, so this directive reads 0 or null and the
        // next ones stay in step.
        index = -1;
    }
    if (plan.count >= FORMAT_MAX_ARGUMENTS)
    {
        plan.complete = false;
        return;
    }
    plan.items[plan.count++] = {static_cast<std::int16_t>(index), kind, conversion};
    // An index of -1 cannot raise highest, which therefore counts arguments that really have to be
    // fetched.
    if (index > plan.highest) plan.highest = static_cast<std::int16_t>(index);
}

// Must agree with what FormatEngine takes for the same directive: the engine asks for an entry by
// kind, and a difference would make it read 0 or null. ARGUMENT_MISSING means that the conversion
// itself takes no argument.
TRV_ARGUMENT_KIND FormatConversionKind(const TRV_FORMAT_DIRECTIVE &d)
{
    switch (d.conversion)
    {
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        return ARGUMENT_REAL;
    case 'c':
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return d.wide ? ARGUMENT_INT32 : ARGUMENT_INT16;
    case 'n':
    case 'p':
    case 's':
        return ARGUMENT_POINTER;
    default:
        return ARGUMENT_MISSING;
    }
}

// The items of one directive, from its argument index on; returns how many it took and
// (extras) how many of them were a width, precision or capacity.
int AddDirectiveItems(TRV_FORMAT_PLAN &plan, bool forScanning, const TRV_ICHAR *start, int index, int &extras)
{
    extras = 0;
    if (forScanning)
    {
        TRV_SCAN_DIRECTIVE d;
        ParseScanDirective(start, d);
        // Returning 0 with no item added lets the sequential index stand still, so the next
        // directive gets the argument that this one did not use.
        if (d.suppress || !ScanConversionStores(d.conversion)) return 0;
        AddItem(plan, index, ARGUMENT_POINTER, d.conversion);
        if (!ScanConversionTakesCapacity(d.conversion)) return 1;
        // The capacity is the argument right after the pointer: a store at index 3 has its
        // capacity at index 4.
        AddItem(plan, index + 1, ARGUMENT_INT16, '#');
        extras = 1;
        return 2;
    }
    TRV_FORMAT_DIRECTIVE d;
    ParseFormatDirective(start, d);
    // Width, then precision, then the value is the order in which FormatEngine takes them. For
    // "%*.*d" at index 0 the items get the indexes 0, 1 and 2, extras ends at 2 and the result is
    // 3.
    if (d.widthArgument) AddItem(plan, index + extras++, ARGUMENT_INT16, '*');
    if (d.precisionArgument) AddItem(plan, index + extras++, ARGUMENT_INT16, '*');
    TRV_ARGUMENT_KIND kind = FormatConversionKind(d);
    // An unknown conversion still uses up its '*' arguments, because the engine takes them before
    // it looks at the conversion.
    if (kind == ARGUMENT_MISSING) return extras;
    AddItem(plan, index + extras, kind, d.conversion);
    return extras + 1;
}

} // namespace

// Copies the format without position markers and records, item by item, which argument each
// directive reads. "%2%s %1%d" becomes "%s %d" with the item indexes 1 and 0 and highest 1. Text
// and plan are cut at the same point when space runs out, so they can still be used together.
void AnalyseFormat(bool forScanning, const TRV_ICHAR *format, TRV_ICHAR *rewritten, int capacity,
                   TRV_FORMAT_PLAN &plan)
{
    plan.count = 0;
    plan.highest = -1;
    plan.complete = true;
    // The plan is already a valid empty one here, but rewritten is left untouched, without even a
    // terminator.
    if (capacity < 1) return;
    TRV_ICHAR *out = rewritten;
    TRV_ICHAR *const last = rewritten + capacity - 1; // room for the terminator
    int sequential = 0;
    const TRV_ICHAR *p = format ? format : EMPTY_TEXT;
    while (*p)
    {
        // A doubled '%' is copied as a pair. Reduced to one character, it would start a directive
        // with whatever follows it in the rewritten text.
        if (*p != '%' || p[1] == '%')
        {
            int length = *p == '%' ? 2 : 1;
            if (last - out < length)
            {
                plan.complete = false;
                break;
            }
            for (int i = 0; i < length; ++i)
                *out++ = *p++;
            continue;
        }
        // A position: digits and a second '%'. Digits beyond the ASCII ones give large
        // values, which are no position; the number stops growing past the largest one.
        const TRV_ICHAR *q = p + 1;
        long number = 0;
        while (IsDigitChar(*q))
        {
            number = number * 10 + (static_cast<long>(*q) - '0');
            // Holding the number at 513 keeps it out of range however many digits follow, and
            // keeps the multiplication from overflowing.
            if (number > FORMAT_MAX_ARGUMENTS) number = FORMAT_MAX_ARGUMENTS + 1;
            ++q;
        }
        // The second '%' tells a position from a width. In "%2%s" the digits end at '%', so the
        // index is 1 and the directive starts at 's'; in "%5d" they end at 'd', so the directive
        // starts at the 5 and takes the next sequential argument.
        const bool numbered = q > p + 1 && *q == '%' && number >= 1 && number <= FORMAT_MAX_ARGUMENTS;
        const int index = numbered ? static_cast<int>(number) - 1 : sequential;
        const TRV_ICHAR *start = numbered ? q + 1 : p + 1;
        const TRV_ICHAR *end;
        if (forScanning)
        {
            TRV_SCAN_DIRECTIVE d;
            end = ParseScanDirective(start, d);
        }
        else
        {
            TRV_FORMAT_DIRECTIVE d;
            end = ParseFormatDirective(start, d);
        }
        // The 1 is for the '%' itself. The check comes before both the copy and AddDirectiveItems,
        // so a directive that does not fit leaves neither characters nor items behind.
        if (last - out < 1 + (end - start))
        {
            plan.complete = false;
            break;
        }
        *out++ = '%';
        for (const TRV_ICHAR *c = start; c < end; ++c)
            *out++ = *c;
        // The sequential counter moves past what a directive takes, so that one taking
        // nothing ("%*d" when scanning, an unknown conversion) leaves no argument out. A
        // numbered directive moves it only past its width, precision or capacity.
        int extras;
        // Parses the directive again from the same start, so that the items follow the grammar
        // that set its end above.
        int taken = AddDirectiveItems(plan, forScanning, start, index, extras);
        sequential += numbered ? extras : taken;
        p = end;
    }
    *out = 0;
}

// Works in three passes because a va_list can only be read forwards, while directives may name
// arguments in any order or repeatedly. It settles a kind for each argument, fetches them in the
// caller's order, then deals them out in the plan's order. The caller's list is left advanced past
// the highest named argument.
void GatherFormatArguments(const TRV_FORMAT_PLAN &plan, std::va_list *arguments, TRV_FORMAT_ARGUMENTS &block)
{
    // The kind each argument is fetched as: that of the first item naming it.
    TRV_ARGUMENT_KIND kinds[FORMAT_MAX_ARGUMENTS];
    for (int i = 0; i <= plan.highest; ++i)
        kinds[i] = ARGUMENT_MISSING;
    for (int i = 0; i < plan.count; ++i)
    {
        const TRV_FORMAT_ITEM &item = plan.items[i];
        // With "%1%d %1%s" the first argument is fetched as an int, since its first item says so.
        // The second item then finds another kind and gets an empty entry, which %s prints as
        // "(null)".
        if (item.index >= 0 && kinds[item.index] == ARGUMENT_MISSING) kinds[item.index] = item.kind;
    }
    TRV_FORMAT_ARGUMENT fetched[FORMAT_MAX_ARGUMENTS];
    // Arguments after the highest named one are not fetched, so a format may leave out trailing
    // arguments of any type.
    for (int i = 0; i <= plan.highest; ++i)
    {
        TRV_FORMAT_ARGUMENT &argument = fetched[i];
        argument = NO_FORMAT_ARGUMENT;
        argument.kind = kinds[i];
        switch (kinds[i])
        {
        case ARGUMENT_INT16:
            // An int16_t or a TRV_ICHAR arrives promoted to int, so int is the type to fetch.
            // Narrowing to 16 bits is left to the conversion.
            argument.integer = va_arg(*arguments, int);
            break;
        case ARGUMENT_INT32:
            argument.integer = va_arg(*arguments, long);
            break;
        case ARGUMENT_REAL:
            argument.real = va_arg(*arguments, double);
            break;
        case ARGUMENT_POINTER:
            argument.pointer = va_arg(*arguments, void *);
            break;
        case ARGUMENT_MISSING:
            // Named by no directive: an int, a long and a pointer all take one
            // general-purpose register or stack slot on this host, so skip one.
            (void)va_arg(*arguments, void *);
            break;
        }
    }
    // One entry per item, including those that stay empty: the engine pairs directives with
    // entries by position alone.
    block.count = plan.count;
    block.next = 0;
    for (int i = 0; i < plan.count; ++i)
    {
        const TRV_FORMAT_ITEM &item = plan.items[i];
        if (item.index >= 0 && fetched[item.index].kind == item.kind)
            block.values[i] = fetched[item.index];
        else
            block.values[i] = NO_FORMAT_ARGUMENT;
    }
}

// The block is filled even when the result is false. It then matches the part of the format that
// was kept, and the caller decides whether that is good enough.
bool PrepareFormatArguments(bool forScanning, TRV_FORMAT_ARGUMENTS &block, const TRV_ICHAR *format,
                            std::va_list *arguments, TRV_ICHAR *rewritten, int capacity)
{
    TRV_FORMAT_PLAN plan;
    AnalyseFormat(forScanning, format, rewritten, capacity, plan);
    GatherFormatArguments(plan, arguments, block);
    return plan.complete;
}

// ---------------------------------------------------------------------------------------
// Digits

namespace
{

const TRV_ICHAR *UsableDigits(const TRV_ICHAR *digits)
{
    // Looking at ten characters at most is enough to tell a full set of digits from a short one;
    // multiplier characters after them do not matter here.
    return digits && Length(digits, 10) == 10 ? digits : PLAIN_DIGITS;
}

} // namespace

// Writes value either positionally (one character for each decimal place) or, when the string has
// multiplier characters, as digits joined with characters for 10, 100 and so on. Values too large
// for the multipliers present fall back to the positional form.
int FormatLocaleDigits(std::uint32_t value, const TRV_ICHAR *digitChars, TRV_ICHAR *out)
{
    const TRV_ICHAR *d = UsableDigits(digitChars);
    if (value == 0)
    {
        out[0] = d[0];
        return 1;
    }
    int multipliers = 0; // characters for 10, 100, ... after the ten digits
    while (multipliers < 9 && d[10 + multipliers])
        ++multipliers;
    // Units first: 205 gives 5, 0, 2. A 32-bit value has at most ten decimal digits, so the array
    // cannot overflow.
    int places[10];
    int count = 0;
    for (std::uint32_t v = value; v; v /= 10)
        places[count++] = static_cast<int>(v % 10);
    // The first value with more places than there are multipliers. Three multipliers reach up to
    // 9999, so this becomes 10000; with none it is 10. Nine multipliers give 10^10, which needs
    // the 64-bit type.
    std::uint64_t positionalFrom = 1;
    for (int i = 0; i <= multipliers; ++i)
        positionalFrom *= 10;
    // Nine multipliers cover every 32-bit value. With no multipliers a single digit still takes
    // the path below and comes out as that digit.
    if (multipliers < 9 && value >= positionalFrom)
    {
        for (int k = count - 1; k >= 0; --k)
            *out++ = d[places[k]];
        return count;
    }
    // Built from the units up, each part put in front of what is there: the digit of a
    // place (none for 0, and none for a leading 1 of the hundreds), and in front of it
    // the multiplier of the next place when that place's digit is not 0.
    TRV_ICHAR built[20];
    // Ten digits and nine multipliers make 19 characters at most, so filling from the back of 20
    // cannot run below the start.
    int start = 20;
    for (int k = 0; k < count; ++k)
    {
        // Traced for 205: the 5, nothing for the empty tens, the character for 100 in front of it,
        // then the 2, which reads 2, 100, 5. For 120 the result is 100, 2, 10, as the leading 1 of
        // the hundreds is left out. For 12 it is 1, 10, 2, as a leading 1 of the tens is kept.
        int digit = places[k];
        if (digit != 0 && !(digit == 1 && k == 2 && k == count - 1)) built[--start] = d[digit];
        if (k + 1 < count && places[k + 1] != 0) built[--start] = d[10 + k];
    }
    std::memcpy(out, built + start, (20 - start) * sizeof(TRV_ICHAR));
    return 20 - start;
}

TRV_FORMAT_DIGITS DefaultFormatDigits()
{
    const TRV_LOCALE *locale = TRV_LOCALE_MANAGER::defaultLocale;
    // Null strings are enough here, since FormatLocaleDigits replaces them with the plain digits.
    if (!locale) return TRV_FORMAT_DIGITS{};
    return TRV_FORMAT_DIGITS{locale->data.digitChars, locale->data.altDigitChars};
}

// ---------------------------------------------------------------------------------------
// The engine

namespace
{

// Collects the output and silently drops what does not fit. Every writer keeps count at or below
// limit, which leaves buffer[count] free for the terminator that the engine adds at the end.
struct OUTPUT
{
    TRV_ICHAR *buffer;
    int limit; // characters that may be written before the terminator
    int count = 0;

    void Put(TRV_ICHAR c)
    {
        if (count < limit) buffer[count++] = c;
    }
    void Repeat(TRV_ICHAR c, int times)
    {
        // Stopping at the limit also bounds the work for a very large width.
        for (; times > 0 && count < limit; --times)
            buffer[count++] = c;
    }
    void Write(const TRV_ICHAR *text, int length)
    {
        for (int i = 0; i < length && count < limit; ++i)
            buffer[count++] = text[i];
    }
};

// The converted parts of one directive, put together with its width.
struct FIELD
{
    const TRV_ICHAR *text = nullptr;
    int length = 0;
    TRV_ICHAR sign = 0;                // '-', '+', ' ' or 0
    const TRV_ICHAR *prefix = nullptr; // "0x" or "0X"
    int precisionZeros = 0;            // integers: zeros up to the precision
    int extraZeros = 0;                // reals: zeros past the 24 converted decimals,
    int exponentLength = 0;            // written before this many last characters of text
    bool zeroPad = false;
};

// Puts the parts down in a fixed order, with the padding in one of three places: spaces before the
// sign, zeros between prefix and digits, or spaces at the end. Left alignment overrides zero
// padding.
void WriteField(OUTPUT &out, int width, bool leftAlign, const FIELD &field)
{
    // Everything but the padding counts towards the width. For "%#08x" with 42 the text "2a" and
    // the prefix make 4, so four zeros go after the prefix: 0x00002a.
    int size = field.length + field.precisionZeros + field.extraZeros + (field.sign ? 1 : 0) +
               (field.prefix ? 2 : 0);
    int pad = width > size ? width - size : 0;
    bool zeros = field.zeroPad && !leftAlign;
    if (!leftAlign && !zeros) out.Repeat(' ', pad);
    if (field.sign) out.Put(field.sign);
    if (field.prefix) out.Write(field.prefix, 2);
    if (zeros) out.Repeat('0', pad);
    out.Repeat('0', field.precisionZeros);
    // The extra zeros belong to the decimals and so must come before the exponent. With %.26e the
    // text holds 24 decimals and "e+00": the part before those last four characters is written,
    // then two zeros, then the exponent.
    out.Write(field.text, field.length - field.exponentLength);
    out.Repeat('0', field.extraZeros);
    out.Write(field.text + field.length - field.exponentLength, field.exponentLength);
    if (leftAlign) out.Repeat(' ', pad);
}

int UnsignedDigits(std::uint64_t value, const TRV_ICHAR *digits, unsigned base, TRV_ICHAR *out)
{
    // Enough for 64 bits in base 8, which take 22 digits.
    TRV_ICHAR reversed[24];
    int count = 0;
    // The body runs once even for 0, so zero gives one digit instead of an empty text.
    do
    {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value);
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

TRV_ICHAR PositiveSign(const TRV_FORMAT_DIRECTIVE &d)
{
    // '+' wins when both flags are given.
    return d.plusSign ? '+' : d.blankSign ? ' ' : 0;
}

// d, i, u, o, x, X.
void ConvertInteger(const TRV_FORMAT_DIRECTIVE &d, int precision, TRV_FORMAT_ARGUMENTS &arguments,
                    const TRV_FORMAT_DIGITS &digits, TRV_ICHAR *text, FIELD &field)
{
    long raw = arguments.TakeInteger(d.wide ? ARGUMENT_INT32 : ARGUMENT_INT16);
    std::uint32_t magnitude;
    if (d.conversion == 'd' || d.conversion == 'i')
    {
        // The casts keep the low 32 or 16 bits and take the top one of them as the sign: 40000
        // passed to %d prints as -25536, and -1 passed to %u below as 65535.
        std::int32_t value = d.wide ? static_cast<std::int32_t>(static_cast<std::uint32_t>(raw))
                                    : static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
        // Unsigned negation: the most negative value has no positive counterpart.
        magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        field.sign = value < 0 ? '-' : PositiveSign(d);
    }
    else
        magnitude = d.wide ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);

    int length = 0;
    // Zero with an explicit precision of 0 has no digits at all. A precision that is not given is
    // -1 here, so a plain zero prints as "0".
    if (magnitude != 0 || precision != 0)
    {
        if (d.conversion == 'o')
            length = UnsignedDigits(magnitude, PLAIN_DIGITS, 8, text + 1);
        else if (d.conversion == 'x' || d.conversion == 'X')
            length = UnsignedDigits(magnitude, d.conversion == 'x' ? LOWER_HEX : UPPER_HEX, 16, text + 1);
        else
            length = FormatLocaleDigits(
                magnitude, d.alternateDigits ? digits.altDigitChars : digits.digitChars, text + 1);
    }
    field.text = text + 1;
    if (d.alternate && d.conversion == 'o' && (length == 0 || text[1] != '0'))
    {
        // 8 in octal is "10" and becomes "010". Zero already starts with a 0 and gets no second
        // one, while a zero without digits (precision 0) becomes "0". Adding it to length before
        // the precision is applied lets it count as one of the precision's digits.
        text[0] = '0';
        field.text = text;
        ++length;
    }
    // Zero is written without the prefix.
    if (d.alternate && magnitude != 0 && (d.conversion == 'x' || d.conversion == 'X'))
    {
        static const TRV_ICHAR lower[] = {'0', 'x'}, upper[] = {'0', 'X'};
        field.prefix = d.conversion == 'x' ? lower : upper;
    }
    field.length = length;
    if (precision > length) field.precisionZeros = precision - length;
    // A given precision already says how many zeros there are, so the width is then filled with
    // spaces.
    field.zeroPad = d.zeroPad && precision < 0;
}

} // namespace

// Walks the rewritten format and takes entries from the block in the order the pre-pass listed
// them: width, precision, value. It does not understand position markers, so those have to be
// removed by AnalyseFormat first.
std::int16_t FormatEngine(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format,
                          TRV_FORMAT_ARGUMENTS &arguments, const TRV_FORMAT_DIGITS &digits, unsigned options)
{
    if (!buffer || capacity < 1) return 0;
    // The cap leaves 32767 characters before the terminator, the largest count that the 16-bit
    // result can hold.
    OUTPUT out{buffer, (capacity > 32768 ? 32768 : capacity) - 1};
    const TRV_ICHAR *p = format ? format : EMPTY_TEXT;
    while (*p)
    {
        if (*p != '%')
        {
            out.Put(*p++);
            continue;
        }
        TRV_FORMAT_DIRECTIVE d;
        p = ParseFormatDirective(p + 1, d);
        // A directive with no conversion ends the output; what was written so far is terminated
        // and counted as usual.
        if (!d.conversion) break;
        int width = d.width;
        bool leftAlign = d.leftAlign;
        if (d.widthArgument)
        {
            width =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(arguments.TakeInteger(ARGUMENT_INT16)));
            if (width < 0)
            {
                // A width argument of -10 means left-aligned in 10 characters. The most negative
                // value, -32768, can be negated because width is an int.
                leftAlign = true;
                width = -width;
            }
        }
        int precision = d.precision;
        if (d.precisionArgument)
        {
            precision =
                static_cast<std::int16_t>(static_cast<std::uint16_t>(arguments.TakeInteger(ARGUMENT_INT16)));
            // A negative precision argument counts as no precision at all, the same as leaving it
            // out.
            if (precision < 0) precision = -1;
        }

        // Sized for reals, the longest texts converted here. %s does not go through it, so the
        // length of a string is not bounded by this array.
        TRV_ICHAR text[FORMAT_REAL_SIZE];
        FIELD field;
        // Applies to text conversions as well: "%05s" with "ab" gives "000ab". ConvertInteger
        // replaces this value, and infinities and NaN clear it.
        field.zeroPad = d.zeroPad;
        switch (d.conversion)
        {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            ConvertInteger(d, precision, arguments, digits, text, field);
            break;
        case 'c':
            text[0] = static_cast<TRV_ICHAR>(arguments.TakeInteger(d.wide ? ARGUMENT_INT32 : ARGUMENT_INT16));
            field.text = text;
            field.length = 1;
            break;
        case 's':
        {
            const TRV_ICHAR *s = static_cast<const TRV_ICHAR *>(arguments.TakePointer());
            field.text = s ? s : NULL_TEXT;
            // A precision bounds the reading too: the text need not be terminated within it.
            field.length = Length(field.text, precision < 0 ? 0x7FFFFFFF : precision);
            break;
        }
        case 'p':
        {
            static const TRV_ICHAR prefix[] = {'0', 'x'};
            auto address = reinterpret_cast<std::uintptr_t>(arguments.TakePointer());
            // A null pointer prints as "0x0", since UnsignedDigits gives one digit for zero.
            field.length = UnsignedDigits(address, LOWER_HEX, 16, text);
            field.text = text;
            field.prefix = prefix;
            break;
        }
        case 'n':
        {
            // Taken before the option is looked at, so that a %n that stores nothing still uses up
            // its entry and later directives stay in step.
            void *target = arguments.TakePointer();
            if (target && !(options & FORMAT_IGNORE_COUNT))
            {
                // The stored count is that of characters really in the buffer: once the output is
                // cut, it stays at the limit.
                if (d.wide)
                    *static_cast<std::int32_t *>(target) = out.count;
                else
                    *static_cast<std::int16_t *>(target) = static_cast<std::int16_t>(out.count);
            }
            // Goes on with the next directive without WriteField, so a width on %n writes no
            // padding.
            continue;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
        {
            TRV_ICHAR sign = 0;
            const double value = arguments.TakeReal();
            field.length = ConvertReal(value, precision, d.alternate, d.conversion, sign, text, field.extraZeros,
                                       field.exponentLength);
            field.text = text;
            // ConvertReal reports no sign for a value whose written digits are all zero, so -0.01
            // with "%+.1f" prints as "+0.0".
            field.sign = sign ? sign : PositiveSign(d);
            // "Inf" and "NaN" are words, not digits: zeros in front would read as a number.
            if (IsNaNReal(value) || IsInfiniteReal(value)) field.zeroPad = false;
            break;
        }
        default:
            // An unknown conversion is written as its own character, with its width applied. No
            // value is taken for it, in line with FormatConversionKind.
            text[0] = d.conversion;
            field.text = text;
            field.length = 1;
            break;
        }
        WriteField(out, width, leftAlign, field);
    }
    buffer[out.count] = 0;
    return static_cast<std::int16_t>(out.count);
}

namespace
{

// The pre-pass and the engine with the given digits.
std::int16_t FormatWith(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, std::va_list arguments,
                        unsigned options, const TRV_FORMAT_DIGITS &digits)
{
    TRV_ICHAR rewritten[FORMAT_REWRITTEN_SIZE];
    TRV_FORMAT_ARGUMENTS block;
    // The copy leaves the caller's list where it was. It is also needed for its address: where
    // va_list is an array type, a parameter of that type is really a pointer, and its address
    // would not be a std::va_list *.
    std::va_list copy;
    va_copy(copy, arguments);
    // The result can be ignored here: a cut format comes with a block that matches it, so the
    // output just ends early.
    PrepareFormatArguments(false, block, format, &copy, rewritten, FORMAT_REWRITTEN_SIZE);
    va_end(copy);
    return FormatEngine(buffer, capacity, rewritten, block, digits, options);
}

} // namespace

std::int16_t FormatTextV(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, std::va_list arguments)
{
    return FormatWith(buffer, capacity, format, arguments, 0, DefaultFormatDigits());
}

std::int16_t FormatText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::int16_t count = FormatTextV(buffer, capacity, format, arguments);
    va_end(arguments);
    return count;
}

std::int16_t FormatPlainText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    // Empty digit strings make FormatLocaleDigits use the plain digits, for directives with the
    // 'a' flag too.
    const std::int16_t count = FormatWith(buffer, capacity, format, arguments, 0, TRV_FORMAT_DIGITS{});
    va_end(arguments);
    return count;
}

// ---------------------------------------------------------------------------------------
// Formats from translations

namespace
{

// What a directive reads, finer than the fetch kind: a text, an address and a count
// pointer are all pointers, but a translation must not turn one into another.
struct ARGUMENT_USE
{
    // Stays ARGUMENT_MISSING for an argument that builtin skips. No item has that kind, so SameUse
    // refuses a translation that names such an argument.
    TRV_ARGUMENT_KIND kind = ARGUMENT_MISSING;
    TRV_ICHAR conversion = 0; // for pointers
};

bool SameUse(const ARGUMENT_USE &a, const TRV_FORMAT_ITEM &item)
{
    // Numbers need the same kind only, so a translation may use %x where builtin has %d, but not
    // %ld. For pointers the conversion counts too: %s does not stand in for %p.
    return a.kind == item.kind && (a.kind != ARGUMENT_POINTER || a.conversion == item.conversion);
}

} // namespace

// Compares the plans of the two formats, not their texts, so a translation may reorder arguments
// or leave some out. The checks mirror how GatherFormatArguments will read the list, and a change
// to the fetching rules has to be made here as well.
const TRV_ICHAR *CheckTranslatedFormat(const TRV_ICHAR *translated, const TRV_ICHAR *builtin)
{
    if (!translated || translated == builtin || !builtin) return builtin;
    TRV_ICHAR rewritten[FORMAT_REWRITTEN_SIZE];
    TRV_FORMAT_PLAN reference;
    TRV_FORMAT_PLAN plan;
    // Both passes write to the same buffer, because only the plans are compared and the rewritten
    // texts are not read.
    AnalyseFormat(false, builtin, rewritten, FORMAT_REWRITTEN_SIZE, reference);
    AnalyseFormat(false, translated, rewritten, FORMAT_REWRITTEN_SIZE, plan);
    const int arguments = reference.highest + 1;
    // This also refuses repeated use beyond the number of arguments: "%1%s %1%s" has two items and
    // does not fit a builtin "%s" with one argument.
    if (!plan.complete || plan.count > arguments) return builtin;

    ARGUMENT_USE uses[FORMAT_MAX_ARGUMENTS];
    for (int i = 0; i < reference.count; ++i)
    {
        const TRV_FORMAT_ITEM &item = reference.items[i];
        // The first item naming an argument decides its use, the same rule by which it is fetched.
        if (item.index >= 0 && uses[item.index].kind == ARGUMENT_MISSING)
            uses[item.index] = {item.kind, item.conversion};
    }
    bool named[FORMAT_MAX_ARGUMENTS] = {};
    for (int i = 0; i < plan.count; ++i)
    {
        const TRV_FORMAT_ITEM &item = plan.items[i];
        // The range test has to come before SameUse, as the index is used to look into uses.
        if (item.index < 0 || item.index >= arguments || !SameUse(uses[item.index], item)) return builtin;
        named[item.index] = true;
    }
    // A skipped argument is read as one pointer-sized value, which a real is not.
    for (int i = 0; i < plan.highest; ++i)
    {
        // With builtin "%f %s" the translation "%2%s" is refused: the real before the string would
        // have to be skipped. Arguments after the highest named one are not fetched, so a real
        // left out there does no harm.
        if (!named[i] && uses[i].kind == ARGUMENT_REAL) return builtin;
    }
    return translated;
}

std::int16_t FormatTranslatedTextV(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *translated,
                                   const TRV_ICHAR *builtin, std::va_list arguments)
{
    const TRV_ICHAR *format = CheckTranslatedFormat(translated, builtin);
    // The returned pointer tells which format was chosen. When translated and builtin are the same
    // pointer this counts as builtin, and %n stores its count.
    const unsigned options = format != builtin ? unsigned{FORMAT_IGNORE_COUNT} : 0u;
    return FormatWith(buffer, capacity, format, arguments, options, DefaultFormatDigits());
}

std::int16_t FormatTranslatedText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *translated,
                                  const TRV_ICHAR *builtin, ...)
{
    std::va_list arguments;
    va_start(arguments, builtin);
    std::int16_t count = FormatTranslatedTextV(buffer, capacity, translated, builtin, arguments);
    va_end(arguments);
    return count;
}

// ---------------------------------------------------------------------------------------
// Reals

int IsInfiniteReal(double value)
{
    return std::isinf(value) ? (value < 0 ? -1 : 1) : 0;
}

bool IsNaNReal(double value)
{
    return std::isnan(value);
}

namespace
{

constexpr int REAL_DIGITS = 24; // converted decimals at most; zeros stand for the rest

// The exact decimal expansion of a finite, non-negative double: digits[0] is the digit of
// 10^exponent. No double has more than 767 significant digits, so none is rounded here.
struct EXACT_DIGITS
{
    // Holds the expansion without trailing zeros: 1250 is "125" with exponent 3, and 0.5 is "5"
    // with exponent -1.
    char digits[800];
    int count = 0;
    int exponent = 0;

    explicit EXACT_DIGITS(double magnitude)
    {
        // Leaves count at 0, which is how the functions below recognise a zero.
        if (magnitude == 0) return;
        char text[800];
        // One digit and 766 decimals make the 767 digits needed. With the point and an exponent
        // such as "e-324" the text has at most 773 characters and fits.
        std::to_chars_result r =
            std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 766);
        const char *p = text;
        digits[count++] = *p++;
        if (*p == '.') ++p;
        while (p < r.ptr && *p != 'e')
            digits[count++] = *p++;
        // std::from_chars accepts a minus but no plus sign, so a '+' after the 'e' is stepped
        // over.
        std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }

    int At(int place) const
    {
        // Turns a power of ten into a position in digits; places outside the stored digits are
        // zeros. For 1250, place 2 is position 1, the 2, and place 0 lies past the end and gives
        // 0.
        int i = exponent - place;
        return i >= 0 && i < count ? digits[i] - '0' : 0;
    }
};

// The digits of the places high down to low, rounded up when the digit of place low - 1 is
// above 4 (carrying through nines). A carry out of the first digit gives a new leading 1,
// so the result has one more digit; returns the count.
int RoundDigits(const EXACT_DIGITS &exact, int high, int low, int *out)
{
    // The digits go in from out[1] so that a carry can use out[0]; out therefore needs one element
    // more than the places asked for.
    int count = high - low + 1;
    for (int i = 0; i < count; ++i)
        out[i + 1] = exact.At(high - i);
    // One digit decides because the expansion is exact, and a tie goes away from zero: 0.125 to
    // two decimals looks at the 5 and gives 0.13.
    if (exact.At(low - 1) <= 4)
    {
        for (int i = 0; i < count; ++i)
            out[i] = out[i + 1];
        return count;
    }
    // Turns trailing nines into zeros and stops at the first digit that can take the carry. For
    // 9.99 to one decimal both nines become 0 and i reaches 0, so the digits are 1, 0, 0.
    int i = count;
    while (i >= 1 && out[i] == 9)
        out[i--] = 0;
    if (i >= 1)
    {
        ++out[i];
        for (int k = 0; k < count; ++k)
            out[k] = out[k + 1];
        return count;
    }
    out[0] = 1;
    return count + 1;
}

// Gathers the text of one real. Digit notes whether any digit written was not zero, which later
// decides about the minus sign. Exponent characters go through Put, so that an exponent does not
// count as a digit of the value.
struct REAL_TEXT
{
    TRV_ICHAR *out;
    int length = 0;
    bool nonZero = false;
    int *exponentLength = nullptr;

    void Digit(int d)
    {
        out[length++] = static_cast<TRV_ICHAR>('0' + d);
        nonZero = nonZero || d != 0;
    }
    void Put(TRV_ICHAR c) { out[length++] = c; }
    // Without '#', g drops the fraction's trailing zeros and then a trailing point.
    void StripFraction(int pointAt)
    {
        // Without a point there is no fraction, and the zeros of a number such as 100 must stay.
        if (pointAt < 0) return;
        // "2.500" becomes "2.5"; "3.000" loses its zeros here and its point in the next step.
        while (length > pointAt + 1 && out[length - 1] == '0')
            --length;
        if (length == pointAt + 1) --length;
    }
};

void FixedDigits(const EXACT_DIGITS &exact, int decimals, bool point, bool strip, REAL_TEXT &text)
{
    // The largest double has 309 integer digits; with 24 decimals and the place for a carry that
    // makes 334.
    int digits[FORMAT_REAL_SIZE];
    // A value below 1 starts at the units place, which gives the 0 before the point.
    int high = exact.exponent > 0 ? exact.exponent : 0;
    int count = RoundDigits(exact, high, -decimals, digits);
    // A carry shows up here as one more integer digit: 9.99 to one decimal has three digits, two
    // of them before the point, and reads 10.0.
    int integerDigits = count - decimals;
    for (int i = 0; i < integerDigits; ++i)
        text.Digit(digits[i]);
    int pointAt = -1;
    if (decimals > 0 || point)
    {
        pointAt = text.length;
        text.Put('.');
    }
    for (int i = integerDigits; i < count; ++i)
        text.Digit(digits[i]);
    if (strip) text.StripFraction(pointAt);
}

void FormatExponent(int exponent, TRV_ICHAR letter, REAL_TEXT &text)
{
    // The length counts the letter and the sign too: "e+05" gives 4. WriteField uses it to put
    // extra zeros in front of the exponent.
    const int start = text.length;
    text.Put(letter);
    text.Put(exponent < 0 ? '-' : '+');
    int magnitude = exponent < 0 ? -exponent : exponent;
    TRV_ICHAR digits[8];
    int count = 0;
    do
    {
        digits[count++] = static_cast<TRV_ICHAR>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    // The exponent has at least two digits, so 5 is written as "05" and 307 keeps its three.
    if (count < 2) digits[count++] = '0';
    while (count)
        text.Put(digits[--count]);
    *text.exponentLength = text.length - start;
}

void ExponentDigits(const EXACT_DIGITS &exact, int decimals, bool point, bool strip, TRV_ICHAR letter,
                    REAL_TEXT &text)
{
    // Up to 24 decimals need 25 digits, plus the place that RoundDigits uses for a carry.
    int digits[REAL_DIGITS + 3];
    int exponent = 0;
    if (exact.count == 0)
    {
        for (int i = 0; i <= decimals; ++i)
            digits[i] = 0;
    }
    else
    {
        exponent = exact.exponent;
        // A carry out (9.99 to 10.0) moves the point: one place up, one digit less.
        if (RoundDigits(exact, exponent, exponent - decimals, digits) > decimals + 1) ++exponent;
    }
    text.Digit(digits[0]);
    int pointAt = -1;
    if (decimals > 0 || point)
    {
        pointAt = text.length;
        text.Put('.');
    }
    // After a carry there is one digit more than needed, and this loop leaves it out: 9.99 to one
    // decimal gives 1, 0, 0 and is written as 1.0e+01.
    for (int i = 1; i <= decimals; ++i)
        text.Digit(digits[i]);
    // Has to run before the exponent is appended, since it removes zeros from the end of the text.
    if (strip) text.StripFraction(pointAt);
    FormatExponent(exponent, letter, text);
}

} // namespace

int ConvertReal(double value, int precision, bool alternate, TRV_ICHAR conversion, TRV_ICHAR &sign,
                TRV_ICHAR *out, int &extraZeros, int &exponentLength)
{
    // The outputs are set before the first return, so the caller gets defined values for
    // infinities and NaN too.
    sign = 0;
    extraZeros = 0;
    exponentLength = 0;
    const TRV_ICHAR *word = IsNaNReal(value) ? NAN_TEXT : IsInfiniteReal(value) ? INFINITE_TEXT : nullptr;
    if (word)
    {
        if (IsInfiniteReal(value) < 0) sign = '-';
        std::memcpy(out, word, 3 * sizeof(TRV_ICHAR));
        return 3;
    }
    bool general = conversion == 'g' || conversion == 'G';
    if (precision < 0) precision = 6;
    if (precision > REAL_DIGITS)
    {
        // With 30 decimals, 24 are converted and 6 zeros follow. For g without '#' trailing zeros
        // are dropped anyway, so none are asked for.
        if (!general || alternate) extraZeros = precision - REAL_DIGITS;
        precision = REAL_DIGITS;
    }
    // The digits are those of the absolute value; the sign is settled at the end, when it is known
    // what was written.
    EXACT_DIGITS exact(std::fabs(value));
    REAL_TEXT text{out};
    text.exponentLength = &exponentLength;
    if (conversion == 'f')
        FixedDigits(exact, precision, alternate, false, text);
    else if (!general)
        ExponentDigits(exact, precision, alternate, false, conversion, text);
    else
    {
        // For g the precision counts significant digits, and 0 is taken as 1.
        int significant = precision == 0 ? 1 : precision;
        int integerDigits = exact.count > 0 && exact.exponent >= 0 ? exact.exponent + 1 : 0;
        TRV_ICHAR letter = conversion == 'G' ? 'E' : 'e';
        // 1234567 has seven integer digits, more than the six of the default precision, and
        // becomes 1.23457e+06. 0.0001 has exponent -4 and stays fixed, while 0.00001 is written as
        // 1e-05.
        if (integerDigits > significant || (integerDigits == 0 && exact.count > 0 && exact.exponent < -4))
            ExponentDigits(exact, significant - 1, alternate, !alternate, letter, text);
        else
        {
            // Significant digits: the leading zeros of a fraction do not count.
            int decimals = integerDigits > 0  ? significant - integerDigits
                           : exact.count == 0 ? significant - 1
                                              : significant - exact.exponent - 1;
            // For 12.5 and six significant digits this asks for four decimals, and "12.5000" is
            // stripped to "12.5". For 0.0001 it asks for nine. The choice above ensures that
            // decimals is not negative.
            FixedDigits(exact, decimals, alternate, !alternate, text);
        }
    }
    // Minus zero, and a negative value whose written digits are all zero, have no sign.
    if (value < 0 && text.nonZero) sign = '-';
    return text.length;
}
