// Sections:
//   [Copying]    length, duplicate, copy, append, widen
//   [Searching]  characters, texts, sets, spans, tokens, in-place edits
//   [Comparing]  exact, without case, collated, wildcards
//   [Hot keys]   StripHotKeyMarks
//   [Numbers]    FormatInteger, TextToLong, TextToULong

#include "foundation/text/string.hpp"

#include "foundation/errors.hpp"
#include "foundation/text/character_map.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace
{

// Counts characters up to the terminator and needs a non-null text; TextLength is the variant that
// accepts null.
std::size_t Length(const TRV_ICHAR *text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// The difference of two characters as a 16-bit result that keeps its sign.
std::int16_t Difference(int a, int b)
{
    const int d = a - b;
    // Clamping keeps the sign, which a plain cast can lose: 65 - 65535 is -65470, and its low 16
    // bits would read as +66. Both limits are 32767 in size, so a caller can negate the result.
    if (d > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (d < -std::numeric_limits<std::int16_t>::max())
        return static_cast<std::int16_t>(-std::numeric_limits<std::int16_t>::max());
    return static_cast<std::int16_t>(d);
}

bool InSet(TRV_ICHAR ch, const TRV_ICHAR *set)
{
    for (; *set; ++set)
        if (*set == ch) return true;
    return false;
}

TRV_ICHAR FoldCase(TRV_ICHAR ch)
{
    // Both case-blind comparisons fold to lower case, and this decides where the characters
    // between 'Z' and 'a' sort: '_' (95) comes before 'B', which is compared as 98.
    return IsUpperChar(ch) ? ToLowerChar(ch) : ch;
}

// The code-page bytes of text through the global map, in a buffer of 2 x length + 1.
char *HardwareCopy(const TRV_ICHAR *text)
{
    // The caller owns the buffer and releases it with delete[]. Both callers are prepared for
    // null.
    return TRV_CHARACTER_MAP::Global()->ToHardwareText(text, nullptr, true);
}

} // namespace

// [Copying] ------------------------------------------------------------------------------

int TextLength(const TRV_ICHAR *text)
{
    return text ? static_cast<int>(Length(text)) : 0;
}

TRV_ICHAR *DuplicateText(const TRV_ICHAR *text)
{
    // Null comes back both for a null text and when memory runs out. Otherwise the caller owns the
    // copy and releases it with delete[].
    if (!text) return nullptr;
    const std::size_t n = Length(text) + 1;
    auto *copy = new (std::nothrow) TRV_ICHAR[n];
    if (copy) std::memcpy(copy, text, n * sizeof(TRV_ICHAR));
    return copy;
}

TRV_ICHAR *CopyText(TRV_ICHAR *destination, const TRV_ICHAR *source)
{
    // memmove: a caller may copy a text onto itself or onto a later part of itself.
    std::memmove(destination, source, (Length(source) + 1) * sizeof(TRV_ICHAR));
    return destination;
}

TRV_ICHAR *CopyTextN(TRV_ICHAR *destination, const TRV_ICHAR *source, int count)
{
    // Exactly count characters are written. With count 5, "ab" is followed by three zeros; with
    // count 2 it fills the destination and gets no terminator.
    int i = 0;
    for (; i < count && source[i]; ++i)
        destination[i] = source[i];
    for (; i < count; ++i)
        destination[i] = 0;
    return destination;
}

TRV_ICHAR *CopyTextWithin(TRV_ICHAR *destination, const TRV_ICHAR *source, int capacity)
{
    // capacity includes the terminator: with 4, "hello" becomes "hel". With 0 or less nothing is
    // written, not even a terminator.
    if (capacity <= 0) return destination;
    int i = 0;
    for (; i < capacity - 1 && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

TRV_ICHAR *AppendText(TRV_ICHAR *destination, const TRV_ICHAR *source)
{
    // CopyText measures the source before it moves anything, so a text can be appended to itself:
    // "abc" becomes "abcabc", given the room.
    CopyText(destination + Length(destination), source);
    return destination;
}

TRV_ICHAR *AppendTextN(TRV_ICHAR *destination, const TRV_ICHAR *source, int count)
{
    // count limits the characters added, not the size of the destination, which needs room for its
    // old text, up to count more and a terminator.
    TRV_ICHAR *out = destination + Length(destination);
    int i = 0;
    for (; i < count && source[i]; ++i)
        out[i] = source[i];
    out[i] = 0;
    return destination;
}

TRV_ICHAR *AppendTextWithin(TRV_ICHAR *destination, const TRV_ICHAR *source, int capacity)
{
    if (capacity <= 0) return destination;
    int length = 0;
    // The search for the end stays within capacity. If no terminator is found there, length stops
    // at capacity - 1 and the copy below, with room for one, writes a terminator into the last
    // place. With capacity 8, "hello" and " world" give "hello w".
    while (length < capacity - 1 && destination[length])
        ++length;
    CopyTextWithin(destination + length, source, capacity - length);
    return destination;
}

TRV_ICHAR *WidenText(const char *text, TRV_ICHAR *buffer)
{
    if (!text) return nullptr;
    const std::size_t n = std::strlen(text) + 1;
    // Without a buffer the result is allocated and belongs to the caller, who releases it with
    // delete[]. A given buffer must hold the text and its terminator.
    if (!buffer)
    {
        buffer = new (std::nothrow) TRV_ICHAR[n];
        if (!buffer) return nullptr;
    }
    // Each byte becomes the character of the same number, with no character map involved. Going
    // through unsigned char keeps byte 0xE9 at 0x00E9 where plain char is signed; sign extension
    // would make it 0xFFE9.
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<unsigned char>(text[i]);
    return buffer;
}

// [Searching] ----------------------------------------------------------------------------

const TRV_ICHAR *FindChar(const TRV_ICHAR *text, TRV_ICHAR ch)
{
    for (;; ++text)
    {
        // Comparing before the end test means that a search for 0 finds the terminator.
        if (*text == ch) return text;
        if (!*text) return nullptr;
    }
}

const TRV_ICHAR *FindLastChar(const TRV_ICHAR *text, TRV_ICHAR ch)
{
    // Starts on the terminator, so 0 can be found here too. The start is tested after the
    // comparison, which keeps p from moving in front of the text.
    for (const TRV_ICHAR *p = text + Length(text);; --p)
    {
        if (*p == ch) return p;
        if (p == text) return nullptr;
    }
}

const TRV_ICHAR *FindText(const TRV_ICHAR *text, const TRV_ICHAR *pattern)
{
    // An empty pattern matches at the start, even in an empty text, which the loop below would
    // report as not found.
    if (!*pattern) return text;
    for (; *text; ++text)
    {
        std::size_t i = 0;
        while (pattern[i] && text[i] == pattern[i])
            ++i;
        if (!pattern[i]) return text;
    }
    return nullptr;
}

const TRV_ICHAR *FindAnyChar(const TRV_ICHAR *text, const TRV_ICHAR *set)
{
    for (; *text; ++text)
        if (InSet(*text, set)) return text;
    return nullptr;
}

int SpanExcluding(const TRV_ICHAR *text, const TRV_ICHAR *set)
{
    int n = 0;
    while (text[n] && !InSet(text[n], set))
        ++n;
    return n;
}

int SpanExcludingLast(const TRV_ICHAR *text, const TRV_ICHAR *set)
{
    const int length = static_cast<int>(Length(text));
    // Takes the last position of each character of the set and returns the smallest of them. For
    // "a.b/c.d" and the set "./" the last '.' is at 5 and the last '/' at 3, so the result is 3.
    // Characters that do not occur leave the length standing.
    int smallest = length;
    for (; *set; ++set)
    {
        for (int i = length - 1; i >= 0; --i)
        {
            if (text[i] == *set)
            {
                if (i < smallest) smallest = i;
                break;
            }
        }
    }
    return smallest;
}

TRV_ICHAR *TokenizeText(TRV_ICHAR *text, const TRV_ICHAR *delimiters)
{
    // The position is kept between calls and shared by all callers: pass the text once, then null
    // for each further token, and finish one text before starting another. The text itself is cut
    // up and must stay in place meanwhile.
    static TRV_ICHAR *cursor = nullptr;
    if (text) cursor = text;
    if (!cursor || !*cursor) return nullptr;
    TRV_ICHAR *token = cursor;
    TRV_ICHAR *stop = cursor + SpanExcluding(cursor, delimiters);
    // One delimiter is consumed per token, so neighbouring ones give empty tokens: "a,,b" yields
    // "a", "" and "b". After "a," the cursor rests on the terminator and the next call returns
    // null.
    if (*stop)
    {
        *stop = 0;
        cursor = stop + 1;
    }
    else
        cursor = stop;
    return token;
}

void ReplaceChar(TRV_ICHAR *text, TRV_ICHAR from, TRV_ICHAR to)
{
    if (!text) return;
    // With 0 as the new character each occurrence becomes a terminator, since the loop steps past
    // the changed character before it tests again.
    for (; *text; ++text)
        if (*text == from) *text = to;
}

void RemoveChar(TRV_ICHAR *text, TRV_ICHAR ch)
{
    // Works in place: out never gets ahead of text, so no character is overwritten before it has
    // been read.
    TRV_ICHAR *out = text;
    for (; *text; ++text)
        if (*text != ch) *out++ = *text;
    *out = 0;
}

TRV_ICHAR *UpperCaseText(TRV_ICHAR *text)
{
    for (TRV_ICHAR *p = text; *p; ++p)
        if (IsLowerChar(*p)) *p = ToUpperChar(*p);
    return text;
}

TRV_ICHAR *LowerCaseText(TRV_ICHAR *text)
{
    for (TRV_ICHAR *p = text; *p; ++p)
        if (IsUpperChar(*p)) *p = ToLowerChar(*p);
    return text;
}

// [Comparing] ----------------------------------------------------------------------------

std::int16_t CompareText(const TRV_ICHAR *a, const TRV_ICHAR *b)
{
    // A text that is the beginning of the other sorts first: "ab" against "abc" compares 0 with
    // 'c' and gives -99.
    while (*a && *a == *b)
        ++a, ++b;
    return Difference(*a, *b);
}

std::int16_t CompareTextN(const TRV_ICHAR *a, const TRV_ICHAR *b, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Equal characters end the comparison only at the terminator, so nothing beyond the end of
        // either text is read. A count of 0 or less compares as equal.
        if (a[i] != b[i] || !a[i]) return Difference(a[i], b[i]);
    }
    return 0;
}

std::int16_t CompareNoCase(const TRV_ICHAR *a, const TRV_ICHAR *b)
{
    for (;; ++a, ++b)
    {
        const TRV_ICHAR x = FoldCase(*a);
        const TRV_ICHAR y = FoldCase(*b);
        if (x != y || !x) return Difference(x, y);
    }
}

std::int16_t CompareNoCaseN(const TRV_ICHAR *a, const TRV_ICHAR *b, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const TRV_ICHAR x = FoldCase(a[i]);
        const TRV_ICHAR y = FoldCase(b[i]);
        if (x != y || !x) return Difference(x, y);
    }
    return 0;
}

// Collation compares code-page bytes as unsigned values rather than through the host's
// locale collation: resource files sort the same on every machine, and no host locale
// can make the transform longer than the bytes it came from.
std::int16_t CompareCollated(const TRV_ICHAR *a, const TRV_ICHAR *b)
{
    char *x = HardwareCopy(a);
    char *y = HardwareCopy(b);
    std::int16_t result = 0;
    if (x && y)
    {
        // As unsigned bytes, 0xE9 (233) sorts after 'z' (122); as signed ones it would sort before
        // every ASCII character.
        const auto *p = reinterpret_cast<const unsigned char *>(x);
        const auto *q = reinterpret_cast<const unsigned char *>(y);
        while (*p && *p == *q)
            ++p, ++q;
        result = Difference(*p, *q);
    }
    else
        result = CompareText(a, b); // no memory for the copies: still a consistent order
    // One copy may exist while the other failed; delete[] accepts the null one.
    delete[] x;
    delete[] y;
    return result;
}

std::int16_t TransformForCollation(TRV_ICHAR *destination, const TRV_ICHAR *source, int size)
{
    char *bytes = HardwareCopy(source);
    if (!bytes)
    {
        if (size > 0) destination[0] = 0;
        return 0;
    }
    const std::size_t length = std::strlen(bytes);
    if (size > 0)
    {
        // The result is cut to size - 1 characters, but the return value is the full length up to
        // 32767. With size 4 and 6 bytes, 3 are stored and 6 is returned, which shows the caller
        // that it was cut. A size of 0 only measures.
        const std::size_t room = static_cast<std::size_t>(size) - 1;
        const std::size_t n = length < room ? length : room;
        for (std::size_t i = 0; i < n; ++i)
            destination[i] = static_cast<unsigned char>(bytes[i]);
        destination[n] = 0;
    }
    delete[] bytes;
    return static_cast<std::int16_t>(length > 32767 ? 32767 : length);
}

std::int16_t WildcardCompare(const TRV_ICHAR *text, const TRV_ICHAR *pattern)
{
    // The last '*' seen and the text position it was tried at. Backtracking only to the
    // last star is enough: a match found through an earlier star can always be found
    // through the later one, so this answers as the recursive try of every position, in
    // time proportional to text x pattern instead of exponential.
    const TRV_ICHAR *starPattern = nullptr;
    const TRV_ICHAR *starText = nullptr;
    while (*text)
    {
        // The star is tested before the literal comparison, so a '*' in the text cannot use up the
        // pattern's star as an ordinary character.
        if (*pattern == u'*')
        {
            while (*pattern == u'*')
                ++pattern;
            if (!*pattern) return 0;
            starPattern = pattern;
            starText = text;
            continue;
        }
        if (*pattern == *text || *pattern == u'?')
        {
            ++pattern;
            ++text;
            continue;
        }
        // Without an earlier star the first mismatch decides, and the result has the sign of that
        // difference.
        if (!starPattern) return Difference(*text, *pattern);
        // Lets the star take one more character and retries the rest. For "abcbd" and "a*bd", "bd"
        // is tried at positions 1, 2 and 3 and matches at 3.
        text = ++starText;
        pattern = starPattern;
    }
    while (*pattern == u'*')
        ++pattern;
    // Pattern left over means no match, and the result is then negative: "axc" against "a*b" gives
    // -98. After a star, therefore, the sign tells nothing about order.
    return *pattern ? Difference(0, *pattern) : 0;
}

// [Hot keys] -----------------------------------------------------------------------------

TRV_ICHAR *StripHotKeyMarks(TRV_ICHAR *text)
{
    TRV_ICHAR *out = text;
    for (const TRV_ICHAR *in = text; *in;)
    {
        if (*in == u'&' || *in == u'~')
        {
            // Only the same mark twice counts as doubled. In "&~x" the '&' is dropped and the '~'
            // is copied as the character after it, giving "~x".
            if (in[1] == *in)
            {
                *out++ = *in; // a doubled mark: one literal mark
                in += 2;
                continue;
            }
            ++in; // a single mark: the hot key after it stays
            // A lone mark at the very end is dropped; without this test the copy below would take
            // the terminator and step past it.
            if (!*in) break;
        }
        *out++ = *in++;
    }
    *out = 0;
    return text;
}

// [Numbers] ------------------------------------------------------------------------------

namespace
{

const TRV_ICHAR FORMAT_DIGITS[] = u"0123456789abcdef";
constexpr int MAX_FORMAT_DIGITS = 64;

struct NUMBER
{
    std::uint32_t value; // the magnitude read, or the limit on overflow
    bool negative;
    bool overflow;
};

// The shared reader of TextToLong and TextToULong; sets errno on overflow.
NUMBER ReadNumber(const TRV_ICHAR *text, const TRV_ICHAR **end, int base, bool isSigned)
{
    const TRV_ICHAR *p = text;
    while (IsSpaceChar(*p))
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X'))
    {
        p += 2;
        base = 16;
    }
    // The 0 is not skipped here, so that "0" by itself still counts as having a digit.
    if (base == 0) base = *p == u'0' ? 8 : 10;

    // A negative signed number may be one larger in magnitude, which lets -2147483648 through
    // without overflow.
    const std::uint32_t limit = !isSigned ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint32_t value = 0;
    bool overflow = false;
    bool anyDigit = false;
    if (base >= 2 && base <= 36)
    {
        const auto ubase = static_cast<std::uint32_t>(base);
        // The overflow test is made before multiplying. For positive signed decimals cutoff is
        // 214748364 and cutDigit 7, so after 214748364 a 7 is accepted and an 8 overflows.
        const std::uint32_t cutoff = limit / ubase;
        const std::uint32_t cutDigit = limit % ubase;
        for (;; ++p)
        {
            int digit;
            if (IsDigitChar(*p))
            {
                digit = DigitValue(*p);
                if (digit >= 10)
                {
                    // An ideographic multiplier: "three hundred" is 3 x 10, then a 0 digit.
                    const std::uint64_t product = static_cast<std::uint64_t>(value) * (digit / 10);
                    if (product > limit)
                        overflow = true;
                    else if (!overflow)
                        value = static_cast<std::uint32_t>(product);
                    digit = 0;
                }
            }
            else if (IsLatinLetter(*p))
                digit = IsUpperChar(*p) ? *p - 55 : *p - 87;
            else
                break;
            // Ends the number at the first digit too large for the base, such as the 9 in "129"
            // read as octal.
            if (digit >= base) break;
            anyDigit = true;
            const auto d = static_cast<std::uint32_t>(digit);
            // Digits are still consumed after an overflow, so that end points behind the whole
            // number.
            if (overflow || value > cutoff || (value == cutoff && d > cutDigit))
                overflow = true;
            else
                value = value * ubase + d;
        }
    }
    // Without a digit, end returns to the very start, before any blanks and sign, which tells the
    // caller that nothing was read. A base outside 2 to 36 ends this way too.
    if (end) *end = anyDigit ? p : text;
    if (overflow)
    {
        // errno is written only on overflow and not cleared otherwise; a caller who tests it must
        // set it to 0 first.
        errno = TRV_ERANGE;
        value = limit;
    }
    return {value, negative, overflow};
}

} // namespace

TRV_ICHAR *FormatInteger(std::int32_t value, TRV_ICHAR *buffer, int base, int minDigits)
{
    if (base < 2 || base > 16) base = 10;
    // The largest result is a '-', 64 digits and the terminator, so a buffer of 66 characters is
    // enough for any arguments.
    if (minDigits > MAX_FORMAT_DIGITS) minDigits = MAX_FORMAT_DIGITS;
    TRV_ICHAR *out = buffer;
    // Through unsigned arithmetic: the magnitude of -2^31 does not fit in 32 signed bits.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    // Only base 10 shows a sign; in other bases a negative value appears as its 32-bit pattern, so
    // -1 in base 16 is "ffffffff".
    if (value < 0 && base == 10)
    {
        *out++ = u'-';
        magnitude = 0u - magnitude;
    }
    TRV_ICHAR digits[MAX_FORMAT_DIGITS];
    int n = 0;
    // Digits come out lowest first and are reversed below. The body runs at least once, which
    // gives "0" for zero.
    do
    {
        digits[n++] = FORMAT_DIGITS[magnitude % static_cast<std::uint32_t>(base)];
        magnitude /= static_cast<std::uint32_t>(base);
    } while (magnitude);
    // The sign is not counted in minDigits: -5 with 3 digits becomes "-005".
    while (n < minDigits)
        digits[n++] = u'0';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}

std::int32_t TextToLong(const TRV_ICHAR *text, const TRV_ICHAR **end, int base)
{
    const NUMBER number = ReadNumber(text, end, base, true);
    // Two's complement in unsigned arithmetic, so that -2^31 needs no signed overflow.
    const std::uint32_t bits = number.negative ? 0u - number.value : number.value;
    return static_cast<std::int32_t>(bits);
}

std::uint32_t TextToULong(const TRV_ICHAR *text, const TRV_ICHAR **end, int base)
{
    const NUMBER number = ReadNumber(text, end, base, false);
    // "-1" wraps to 0xFFFFFFFF. An overflowed number keeps the limit even with a minus, because
    // negating 0xFFFFFFFF would turn it into 1.
    return number.negative && !number.overflow ? 0u - number.value : number.value;
}
