// Sections:
//   [Locale uses]       obtaining, sharing and releasing the locale of a value
//   [Word arithmetic]   magnitudes as ten base-10000 words, most significant first
//   [Ring]              the shared temporaries of an expression
//   [Construction]      constructors, assignment, the long conversions
//   [Operations]        + - * / ++ -- Compare and the rounding functions
//   [Parse]             text to value
//   [Export]            value to text
#include "foundation/i18n/decimal.hpp"

#include "foundation/errors.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

// [Locale uses] -------------------------------------------------------------------------

namespace
{

TRV_LOCALE *ObtainDefaultLocale()
{
    return TRV_LOCALE_MANAGER::ObtainLocale(nullptr);
}

TRV_LOCALE *AcquireLocale(TRV_LOCALE *locale)
{
    return static_cast<TRV_LOCALE *>(TRV_LOCALE_MANAGER::Instance().Acquire(locale));
}

void ReleaseLocale(TRV_LOCALE *locale)
{
    if (locale) TRV_LOCALE_MANAGER::Instance().Release(locale);
}

} // namespace

// [Word arithmetic] ---------------------------------------------------------------------

namespace
{

constexpr int WORDS = TRV_DECIMAL::WORDS;
constexpr unsigned BASE = 10000;
const unsigned POWERS_OF_TEN[5] = {1, 10, 100, 1000, 10000};

// A value apart from its locale, so that results can be computed before a temporary is
// taken (the operands may themselves be temporaries).
struct VALUE
{
    std::int16_t sign = 0;
    std::uint16_t words[WORDS] = {};
};

VALUE Load(const TRV_DECIMAL &decimal)
{
    VALUE value;
    value.sign = decimal.sign;
    std::memcpy(value.words, decimal.digits, sizeof value.words);
    return value;
}

VALUE EmptyValue()
{
    VALUE value;
    value.sign = -1;
    return value;
}

bool IsZeroWords(const std::uint16_t *words)
{
    for (int i = 0; i < WORDS; ++i)
        if (words[i] != 0) return false;
    return true;
}

void FixNegativeZero(VALUE &value)
{
    if (value.sign == 1 && IsZeroWords(value.words)) value.sign = 0;
}

// From the last word to the first: word + carry (+ the other's word); returns the carry
// out of the first word.
unsigned AddDigits(std::uint16_t *words, const std::uint16_t *other, unsigned carry)
{
    for (int i = WORDS - 1; i >= 0; --i)
    {
        unsigned sum = words[i] + carry + (other ? other[i] : 0u);
        carry = sum >= BASE ? 1 : 0;
        words[i] = static_cast<std::uint16_t>(sum - carry * BASE);
    }
    return carry;
}

// Adds unit at word `at` and carries upwards; returns the carry out of the first word.
unsigned AddUnitAt(std::uint16_t *words, int at, unsigned unit)
{
    unsigned carry = unit;
    for (int i = at; i >= 0 && carry != 0; --i)
    {
        unsigned sum = words[i] + carry;
        carry = sum / BASE;
        words[i] = static_cast<std::uint16_t>(sum % BASE);
    }
    return carry;
}

void ComplementDigits(std::uint16_t *words)
{
    for (int i = 0; i < WORDS; ++i)
        words[i] = static_cast<std::uint16_t>(BASE - 1 - words[i]);
}

// |a| + |b| with a's sign; an overflow keeps the lowest 40 digits.
VALUE AddMagnitudes(const VALUE &a, const VALUE &b)
{
    VALUE result = a;
    if (AddDigits(result.words, b.words, 0)) errno = TRV_ERANGE;
    return result;
}

// |a| - |b| by ten's complement, with a's sign, flipped when |b| > |a|.
VALUE SubtractMagnitudes(const VALUE &a, const VALUE &b)
{
    VALUE result;
    if (std::memcmp(a.words, b.words, sizeof a.words) == 0) return result;
    result = b;
    result.sign = a.sign;
    ComplementDigits(result.words);
    if (!AddDigits(result.words, a.words, 1))
    {
        ComplementDigits(result.words);
        AddDigits(result.words, nullptr, 1);
        result.sign = static_cast<std::int16_t>(1 - result.sign);
    }
    return result;
}

VALUE AddValues(const VALUE &a, const VALUE &b, bool subtract)
{
    if (a.sign < 0 || b.sign < 0) return EmptyValue();
    const bool addMagnitudes = (a.sign == b.sign) != subtract;
    VALUE result = addMagnitudes ? AddMagnitudes(a, b) : SubtractMagnitudes(a, b);
    FixNegativeZero(result);
    return result;
}

// The exact 80-digit product is formed in 20 words, of which the lowest four hold the 16
// decimals; 8 decimals are kept, rounded half up on the ninth.
VALUE MultiplyValues(const VALUE &a, const VALUE &b)
{
    if (a.sign < 0 || b.sign < 0) return EmptyValue();
    constexpr int PRODUCT_WORDS = 2 * WORDS;
    std::uint64_t columns[PRODUCT_WORDS] = {};
    for (int i = 0; i < WORDS; ++i)
        for (int j = 0; j < WORDS; ++j)
            columns[i + j + 1] += static_cast<std::uint64_t>(a.words[i]) * b.words[j];
    std::uint64_t carry = 0;
    for (int k = PRODUCT_WORDS - 1; k >= 0; --k)
    {
        columns[k] += carry;
        carry = columns[k] / BASE;
        columns[k] %= BASE;
    }
    // Word k of the product weighs 10000^(19 - k); words 8 to 17 are the kept digits.
    VALUE result;
    bool overflow = false;
    for (int k = 0; k < 8; ++k)
        overflow = overflow || columns[k] != 0;
    for (int i = 0; i < WORDS; ++i)
        result.words[i] = static_cast<std::uint16_t>(columns[i + 8]);
    if (columns[18] / 1000 >= 5 && AddUnitAt(result.words, WORDS - 1, 1)) overflow = true;
    if (overflow) errno = TRV_ERANGE;
    result.sign = static_cast<std::int16_t>(a.sign != b.sign ? 1 : 0);
    FixNegativeZero(result);
    return result;
}

// Long division digit by digit: quotient = |a| * 10^9 / |b|, whose last digit (the
// ninth decimal) rounds the eighth half up, as the product does.
VALUE DivideValues(const VALUE &a, const VALUE &b)
{
    if (a.sign < 0 || b.sign < 0) return EmptyValue();
    if (IsZeroWords(b.words))
    {
        errno = TRV_ERANGE;
        return EmptyValue();
    }
    // Little-endian base-10000 numbers: the divisor, and a remainder below ten divisors.
    constexpr int LONG_WORDS = WORDS + 2;
    unsigned divisor[LONG_WORDS] = {};
    for (int i = 0; i < WORDS; ++i)
        divisor[i] = b.words[WORDS - 1 - i];
    unsigned remainder[LONG_WORDS] = {};

    constexpr int DIVIDEND_DIGITS = 4 * WORDS + 9;
    int quotient[DIVIDEND_DIGITS];
    for (int n = 0; n < DIVIDEND_DIGITS; ++n)
    {
        unsigned digit = 0;
        if (n < 4 * WORDS) digit = a.words[n / 4] / POWERS_OF_TEN[3 - n % 4] % 10;
        for (int i = 0; i < LONG_WORDS; ++i)
        {
            unsigned scaled = remainder[i] * 10 + digit;
            remainder[i] = scaled % BASE;
            digit = scaled / BASE;
        }
        int q = 0;
        for (;;)
        {
            int i = LONG_WORDS - 1;
            while (i > 0 && remainder[i] == divisor[i])
                --i;
            if (remainder[i] < divisor[i]) break;
            unsigned borrow = 0;
            for (int k = 0; k < LONG_WORDS; ++k)
            {
                unsigned subtrahend = divisor[k] + borrow;
                borrow = remainder[k] < subtrahend ? 1 : 0;
                remainder[k] = remainder[k] + borrow * BASE - subtrahend;
            }
            ++q;
        }
        quotient[n] = q;
    }
    // quotient[0..47] is the value scaled by 10^8, quotient[48] the ninth decimal.
    VALUE result;
    bool overflow = false;
    constexpr int SCALED_DIGITS = DIVIDEND_DIGITS - 1;
    constexpr int SURPLUS = SCALED_DIGITS - 4 * WORDS;
    for (int n = 0; n < SURPLUS; ++n)
        overflow = overflow || quotient[n] != 0;
    for (int n = SURPLUS; n < SCALED_DIGITS; ++n)
    {
        const int position = n - SURPLUS;
        result.words[position / 4] =
            static_cast<std::uint16_t>(result.words[position / 4] * 10 + quotient[n]);
    }
    if (quotient[SCALED_DIGITS] >= 5 && AddUnitAt(result.words, WORDS - 1, 1)) overflow = true;
    if (overflow) errno = TRV_ERANGE;
    result.sign = static_cast<std::int16_t>(a.sign != b.sign ? 1 : 0);
    FixNegativeZero(result);
    return result;
}

// Cuts 8 - decimals digits from the right (a negative count cuts integer digits too);
// with round, the cut part decides whether the last kept digit goes up by one.
VALUE CutDigits(VALUE value, int decimals, bool round)
{
    if (value.sign < 0) return value;
    const long long cut = 8LL - decimals;
    if (cut <= 0) return value;
    if (cut >= 4 * WORDS)
    {
        // Everything is cut; half of the next power is only reached when exactly the 40
        // digits are cut, and that carry cannot be kept.
        if (round && cut == 4 * WORDS && value.words[0] >= BASE / 2) errno = TRV_ERANGE;
        std::memset(value.words, 0, sizeof value.words);
        FixNegativeZero(value);
        return value;
    }
    const int d = static_cast<int>(cut);
    const int w = WORDS - (d + 4) / 4; // the word holding the cut
    const int r = d % 4;
    const unsigned power = POWERS_OF_TEN[r];
    bool up = false;
    if (round) up = r > 0 ? value.words[w] % power >= power / 2 : value.words[w + 1] >= BASE / 2;
    for (int i = w + 1; i < WORDS; ++i)
        value.words[i] = 0;
    value.words[w] = static_cast<std::uint16_t>(value.words[w] - value.words[w] % power);
    if (up && AddUnitAt(value.words, w, r > 0 ? power : 1))
        errno = TRV_ERANGE; // the carry out of the top digit is lost
    FixNegativeZero(value);
    return value;
}

// The integer part; one more when the value had a fraction and its sign is roundSign
// (0 for ceil, 1 for floor).
VALUE FloorOrCeil(VALUE value, int roundSign)
{
    if (value.sign < 0) return value;
    const bool fraction = value.words[8] != 0 || value.words[9] != 0;
    value.words[8] = 0;
    value.words[9] = 0;
    if (value.sign == roundSign && fraction && AddUnitAt(value.words, TRV_DECIMAL::INTEGER_WORDS - 1, 1))
        errno = TRV_ERANGE;
    FixNegativeZero(value);
    return value;
}

} // namespace

// [Ring] --------------------------------------------------------------------------------

TRV_DECIMAL *TRV_DECIMAL::temporaries[TRV_DECIMAL::TEMPORARY_COUNT + 1] = {};
int TRV_DECIMAL::temporaryIndex = -1;
int TRV_DECIMAL::liveCount = 0;
bool TRV_DECIMAL::ringGuard = false;

namespace
{

// The ring lives in static storage so that building it cannot fail.
alignas(TRV_DECIMAL) unsigned char ringStorage[(TRV_DECIMAL::TEMPORARY_COUNT + 1) * sizeof(TRV_DECIMAL)];

} // namespace

void TRV_DECIMAL::AddInstance()
{
    if (ringGuard) return;
    ringGuard = true;
    if (liveCount == 0)
    {
        for (int i = 0; i <= TEMPORARY_COUNT; ++i)
            temporaries[i] = new (ringStorage + i * sizeof(TRV_DECIMAL)) TRV_DECIMAL;
        temporaryIndex = -1;
    }
    ++liveCount;
    ringGuard = false;
}

void TRV_DECIMAL::RemoveInstance()
{
    if (ringGuard) return;
    ringGuard = true;
    if (--liveCount == 0)
    {
        for (int i = 0; i <= TEMPORARY_COUNT; ++i)
        {
            temporaries[i]->~TRV_DECIMAL();
            temporaries[i] = nullptr;
        }
        temporaryIndex = -1;
    }
    ringGuard = false;
}

TRV_DECIMAL &TRV_DECIMAL::StoreTemporary(std::int16_t sign, const std::uint16_t *words)
{
    if (temporaryIndex + 1 >= TEMPORARY_COUNT)
    {
        temporaryIndex = TEMPORARY_COUNT;
        errno = TRV_ENOMEM;
        TRV_DECIMAL &spare = *temporaries[TEMPORARY_COUNT];
        spare.Clear();
        spare.sign = -1;
        return spare;
    }
    TRV_DECIMAL &slot = *temporaries[++temporaryIndex];
    slot.sign = sign;
    std::memcpy(slot.digits, words, sizeof slot.digits);
    return slot;
}

// [Construction] ------------------------------------------------------------------------

TRV_DECIMAL::TRV_DECIMAL()
{
    AddInstance();
    locale = ObtainDefaultLocale();
}

TRV_DECIMAL::TRV_DECIMAL(std::int32_t value)
{
    AddInstance();
    locale = ObtainDefaultLocale();
    SetLong(value);
}

TRV_DECIMAL::TRV_DECIMAL(const TRV_ICHAR *text, const TRV_ICHAR *point, const TRV_ICHAR *minusSign)
{
    AddInstance();
    locale = ObtainDefaultLocale();
    Parse(text, point, minusSign);
}

TRV_DECIMAL::TRV_DECIMAL(const TRV_DECIMAL &other) : TRV_ROOT(), sign(other.sign)
{
    AddInstance();
    std::memcpy(digits, other.digits, sizeof digits);
    locale = AcquireLocale(other.locale);
    temporaryIndex = -1;
}

TRV_DECIMAL::~TRV_DECIMAL()
{
    ReleaseLocale(locale);
    RemoveInstance();
}

TRV_DECIMAL &TRV_DECIMAL::operator=(const TRV_DECIMAL &other)
{
    CopyValue(*this, other);
    temporaryIndex = -1;
    return *this;
}

int TRV_DECIMAL::AssignLong(std::int32_t value)
{
    SetLong(value);
    return 0;
}

void TRV_DECIMAL::SetLong(std::int32_t value)
{
    Clear();
    // The magnitude is taken in 64 bits: the most negative value has no 32-bit negation.
    std::int64_t magnitude = value;
    if (magnitude < 0)
    {
        sign = 1;
        magnitude = -magnitude;
    }
    digits[7] = static_cast<std::uint16_t>(magnitude % BASE);
    digits[6] = static_cast<std::uint16_t>(magnitude / BASE % BASE);
    digits[5] = static_cast<std::uint16_t>(magnitude / (static_cast<std::int64_t>(BASE) * BASE));
}

void TRV_DECIMAL::ExportLong(std::int32_t *out) const
{
    const std::int32_t low = digits[7] + static_cast<std::int32_t>(BASE) * digits[6];
    *out = sign != 0 ? -low : low;
}

void TRV_DECIMAL::Clear()
{
    sign = 0;
    std::memset(digits, 0, sizeof digits);
}

void TRV_DECIMAL::CopyValue(TRV_DECIMAL &destination, const TRV_DECIMAL &source)
{
    destination.sign = source.sign;
    std::memmove(destination.digits, source.digits, sizeof destination.digits);
}

bool TRV_DECIMAL::IsZero() const
{
    return sign >= 0 && IsZeroWords(digits);
}

// [Operations] --------------------------------------------------------------------------

TRV_DECIMAL &TRV_DECIMAL::operator+(const TRV_DECIMAL &other) const
{
    const VALUE result = AddValues(Load(*this), Load(other), false);
    return StoreTemporary(result.sign, result.words);
}

TRV_DECIMAL &TRV_DECIMAL::operator-(const TRV_DECIMAL &other) const
{
    const VALUE result = AddValues(Load(*this), Load(other), true);
    return StoreTemporary(result.sign, result.words);
}

TRV_DECIMAL &TRV_DECIMAL::operator*(const TRV_DECIMAL &other) const
{
    const VALUE result = MultiplyValues(Load(*this), Load(other));
    return StoreTemporary(result.sign, result.words);
}

TRV_DECIMAL &TRV_DECIMAL::operator/(const TRV_DECIMAL &other) const
{
    const VALUE result = DivideValues(Load(*this), Load(other));
    return StoreTemporary(result.sign, result.words);
}

TRV_DECIMAL &TRV_DECIMAL::operator++()
{
    const TRV_DECIMAL one(1);
    return *this = *this + one;
}

TRV_DECIMAL &TRV_DECIMAL::operator--()
{
    const TRV_DECIMAL one(1);
    return *this = *this - one;
}

int TRV_DECIMAL::Compare(const TRV_DECIMAL &other, int ifGreater, int ifLess, int ifEqual) const
{
    if (sign < 0 || other.sign < 0)
    {
        if (sign == other.sign) return ifEqual;
        return sign < 0 ? ifLess : ifGreater;
    }
    if (sign != other.sign) return sign < other.sign ? ifGreater : ifLess;
    for (int i = 0; i < WORDS; ++i)
    {
        if (digits[i] != other.digits[i])
        {
            const bool larger = digits[i] > other.digits[i];
            return larger == (sign == 0) ? ifGreater : ifLess;
        }
    }
    return ifEqual;
}

TRV_DECIMAL &TRV_DECIMAL::Unary(UNARY operation, int decimals) const
{
    VALUE value = Load(*this);
    switch (operation)
    {
    case UNARY_ABS:
        if (value.sign > 0) value.sign = 0;
        break;
    case UNARY_CEIL:
        value = FloorOrCeil(value, 0);
        break;
    case UNARY_FLOOR:
        value = FloorOrCeil(value, 1);
        break;
    case UNARY_ROUND:
        value = CutDigits(value, decimals, true);
        break;
    case UNARY_TRUNCATE:
        value = CutDigits(value, decimals, false);
        break;
    }
    return StoreTemporary(value.sign, value.words);
}

// [Parse] -------------------------------------------------------------------------------

namespace
{

bool IsAsciiDigit(TRV_ICHAR c)
{
    return c >= '0' && c <= '9';
}

// Whether text begins with mark. An empty (or missing) mark begins nowhere: an empty
// minus sign would make every value negative, an empty point would end the integer part
// at its first character.
bool BeginsWith(const TRV_ICHAR *text, const TRV_ICHAR *mark)
{
    const int length = mark ? TextLength(mark) : 0;
    return length > 0 && CompareTextN(text, mark, length) == 0;
}

bool Contains(const TRV_ICHAR *text, const TRV_ICHAR *mark)
{
    for (; *text; ++text)
        if (BeginsWith(text, mark)) return true;
    return false;
}

} // namespace

std::int16_t TRV_DECIMAL::Parse(const TRV_ICHAR *text, const TRV_ICHAR *point, const TRV_ICHAR *minusSign)
{
    Clear();
    if (!text)
    {
        sign = -1;
        return 0;
    }
    if (!locale) locale = ObtainDefaultLocale();
    if (!locale) return 1;
    const TRV_LOCALE_DATA &data = locale->data;
    const TRV_ICHAR *moneyPoint = point;
    const TRV_ICHAR *numberPoint = point;
    if (!point)
    {
        moneyPoint = data.moneyPoint[0] ? data.moneyPoint : data.numberPoint;
        numberPoint = data.numberPoint;
    }
    const TRV_ICHAR *minus = minusSign ? minusSign : data.minusSign;

    if (text[0] == '(' || Contains(text, minus)) sign = 1;

    int integerDigits = 0;
    for (const TRV_ICHAR *at = text; *at && !BeginsWith(at, moneyPoint) && !BeginsWith(at, numberPoint); ++at)
        if (IsAsciiDigit(*at)) ++integerDigits;
    if (integerDigits > 30)
    {
        sign = 0;
        return 2;
    }

    // The first digit's place: counted in digits from the top of the 40, word by word.
    int position = 4 * INTEGER_WORDS - integerDigits;
    for (const TRV_ICHAR *at = text; *at && position < 4 * WORDS; ++at)
    {
        if (!IsAsciiDigit(*at)) continue;
        digits[position / 4] =
            static_cast<std::uint16_t>(digits[position / 4] + (*at - '0') * POWERS_OF_TEN[3 - position % 4]);
        ++position;
    }
    if (sign == 1 && IsZeroWords(digits)) sign = 0;
    return 0;
}

// [Export] ------------------------------------------------------------------------------

namespace
{

using TEXT = std::basic_string<TRV_ICHAR>;

void AddText(TEXT &out, const TRV_ICHAR *piece)
{
    if (piece) out += piece;
}

// The integer digits, with the group mark between groups counted from the units.
TEXT IntegerDigits(const std::uint16_t *words, bool grouping, const TRV_ICHAR *mark,
                   const std::uint8_t *sizes)
{
    TEXT plain;
    for (int i = 0; i < TRV_DECIMAL::INTEGER_WORDS; ++i)
        for (int d = 3; d >= 0; --d)
            plain += static_cast<TRV_ICHAR>('0' + words[i] / POWERS_OF_TEN[d] % 10);
    const std::size_t first = plain.find_first_not_of(u'0');
    plain = first == TEXT::npos ? TEXT(1, u'0') : plain.substr(first);
    if (!grouping || sizes[0] == 0 || !mark || !mark[0]) return plain;

    TEXT grouped;
    int size = sizes[0], next = 1, inGroup = 0;
    for (std::size_t i = plain.size(); i-- > 0;)
    {
        if (inGroup == size)
        {
            grouped.insert(0, mark);
            inGroup = 0;
            // A 0 byte repeats the previous size for the rest of the number.
            if (next < TRV_LOCALE_GROUP_SIZES && sizes[next] != 0)
                size = sizes[next++];
            else
                next = TRV_LOCALE_GROUP_SIZES;
        }
        grouped.insert(grouped.begin(), plain[i]);
        ++inGroup;
    }
    return grouped;
}

} // namespace

int TRV_DECIMAL::Export(TRV_ICHAR *text, int maxLength, std::uint16_t numberFlags, const TRV_ICHAR *point,
                        const TRV_ICHAR *signText)
{
    if (!text || maxLength < 1)
    {
        errno = TRV_ERANGE;
        return 0;
    }
    text[0] = 0;
    if (sign < 0) return 0;
    if (!locale) locale = ObtainDefaultLocale();
    if (!locale) return 0;
    const TRV_LOCALE_DATA &data = locale->data;
    const bool negative = sign == 1;
    int decimals = (numberFlags >> 8) - 1;

    const TRV_ICHAR *symbol = nullptr;
    bool symbolFirst = false, blank = false;
    const TRV_ICHAR *groupMark = data.numberGroupMark;
    const std::uint8_t *groupSizes = data.numberGroupSizes;
    if (numberFlags & NMF_CURRENCY)
    {
        point = point ? point : data.moneyPoint;
        groupMark = data.moneyGroupMark;
        groupSizes = data.moneyGroupSizes;
        symbol = data.moneySymbol[0] ? data.moneySymbol : nullptr;
        symbolFirst = (negative ? data.moneyFirstIfMinus : data.moneyFirstIfPlus) == 1;
        blank = symbol && (negative ? data.minusSpacing : data.plusSpacing) == 1;
        if (decimals < 0) decimals = data.moneyDecimals < 0 ? 0 : data.moneyDecimals;
    }
    else
    {
        point = point ? point : data.numberPoint;
        if (decimals < 0) decimals = DECIMALS;
    }

    const TRV_ICHAR *signPiece = negative ? (signText ? signText : data.minusSign) : data.plusSign;
    int place = negative ? data.minusSignPlace : data.plusSignPlace;
    if (negative && (numberFlags & NMF_PARENTHESES)) place = 0;
    if (place < 0 || place > 4)
    {
        errno = TRV_EINVAL;
        place = -1;
    }
    auto signAt = [&](int where, TEXT &out)
    {
        if (place == where && where != 0) AddText(out, signPiece);
    };

    TEXT out;
    if (place == 0 && negative) AddText(out, data.openParen);
    signAt(1, out);
    if (symbol && symbolFirst)
    {
        AddText(out, symbol);
        if (blank) out += u' ';
    }
    signAt(3, out);
    out += IntegerDigits(digits, (numberFlags & NMF_GROUPING) != 0, groupMark, groupSizes);
    if (decimals > 0)
    {
        AddText(out, point);
        for (int i = 0; i < decimals; ++i)
            out += static_cast<TRV_ICHAR>(
                i < DECIMALS ? '0' + digits[INTEGER_WORDS + i / 4] / POWERS_OF_TEN[3 - i % 4] % 10 : '0');
    }
    signAt(4, out);
    if (symbol && !symbolFirst)
    {
        if (blank) out += u' ';
        AddText(out, symbol);
    }
    if (numberFlags & NMF_PERCENT) out += u'%';
    signAt(2, out);
    if (place == 0 && negative) AddText(out, data.closeParen);

    if (out.size() + 1 > static_cast<std::size_t>(maxLength))
    {
        errno = TRV_ERANGE;
        return 0;
    }
    std::memcpy(text, out.c_str(), (out.size() + 1) * sizeof(TRV_ICHAR));
    return static_cast<int>(out.size());
}
