// Sections:
//   [Locale uses]       obtaining, sharing and releasing the locale of a value
//   [Word arithmetic]   magnitudes as ten base-10000 words, most significant first
//   [Ring]              the shared temporaries of an expression
//   [Construction]      constructors, assignment, the long conversions
//   [Operations]        + - * / ++ -- Compare and the rounding functions
#include "foundation/i18n/decimal.hpp"

#include "foundation/errors.hpp"

#include <cerrno>
#include <cstring>
#include <new>

// [Locale uses] -------------------------------------------------------------------------

namespace
{

TRV_LOCALE *ObtainDefaultLocale() { return nullptr; }
TRV_LOCALE *AcquireLocale(TRV_LOCALE *locale) { return locale; }
void ReleaseLocale(TRV_LOCALE *) {}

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
        if (words[i] != 0)
            return false;
    return true;
}

void FixNegativeZero(VALUE &value)
{
    if (value.sign == 1 && IsZeroWords(value.words))
        value.sign = 0;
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
    if (AddDigits(result.words, b.words, 0))
        errno = TRV_ERANGE;
    return result;
}

// |a| - |b| by ten's complement, with a's sign, flipped when |b| > |a|.
VALUE SubtractMagnitudes(const VALUE &a, const VALUE &b)
{
    VALUE result;
    if (std::memcmp(a.words, b.words, sizeof a.words) == 0)
        return result;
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
    if (a.sign < 0 || b.sign < 0)
        return EmptyValue();
    const bool addMagnitudes = (a.sign == b.sign) != subtract;
    VALUE result = addMagnitudes ? AddMagnitudes(a, b) : SubtractMagnitudes(a, b);
    FixNegativeZero(result);
    return result;
}

// The exact 80-digit product is formed in 20 words, of which the lowest four hold the 16
// decimals; 8 decimals are kept, rounded half up on the ninth.
VALUE MultiplyValues(const VALUE &a, const VALUE &b)
{
    if (a.sign < 0 || b.sign < 0)
        return EmptyValue();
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
    if (columns[18] / 1000 >= 5 && AddUnitAt(result.words, WORDS - 1, 1))
        overflow = true;
    if (overflow)
        errno = TRV_ERANGE;
    result.sign = static_cast<std::int16_t>(a.sign != b.sign ? 1 : 0);
    FixNegativeZero(result);
    return result;
}

// Long division digit by digit: quotient = |a| * 10^9 / |b|, whose last digit (the
// ninth decimal) rounds the eighth half up, as the product does.
VALUE DivideValues(const VALUE &a, const VALUE &b)
{
    if (a.sign < 0 || b.sign < 0)
        return EmptyValue();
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
        if (n < 4 * WORDS)
            digit = a.words[n / 4] / POWERS_OF_TEN[3 - n % 4] % 10;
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
            if (remainder[i] < divisor[i])
                break;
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
    if (quotient[SCALED_DIGITS] >= 5 && AddUnitAt(result.words, WORDS - 1, 1))
        overflow = true;
    if (overflow)
        errno = TRV_ERANGE;
    result.sign = static_cast<std::int16_t>(a.sign != b.sign ? 1 : 0);
    FixNegativeZero(result);
    return result;
}

// Cuts 8 - decimals digits from the right (a negative count cuts integer digits too);
// with round, the cut part decides whether the last kept digit goes up by one.
VALUE CutDigits(VALUE value, int decimals, bool round)
{
    if (value.sign < 0)
        return value;
    const long long cut = 8LL - decimals;
    if (cut <= 0)
        return value;
    if (cut >= 4 * WORDS)
    {
        // Everything is cut; half of the next power is only reached when exactly the 40
        // digits are cut, and that carry cannot be kept.
        if (round && cut == 4 * WORDS && value.words[0] >= BASE / 2)
            errno = TRV_ERANGE;
        std::memset(value.words, 0, sizeof value.words);
        FixNegativeZero(value);
        return value;
    }
    const int d = static_cast<int>(cut);
    const int w = WORDS - (d + 4) / 4; // the word holding the cut
    const int r = d % 4;
    const unsigned power = POWERS_OF_TEN[r];
    bool up = false;
    if (round)
        up = r > 0 ? value.words[w] % power >= power / 2 : value.words[w + 1] >= BASE / 2;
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
    if (value.sign < 0)
        return value;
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
    if (ringGuard)
        return;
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
    if (ringGuard)
        return;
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

bool TRV_DECIMAL::IsZero() const { return sign >= 0 && IsZeroWords(digits); }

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
        if (sign == other.sign)
            return ifEqual;
        return sign < 0 ? ifLess : ifGreater;
    }
    if (sign != other.sign)
        return sign < other.sign ? ifGreater : ifLess;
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
        if (value.sign > 0)
            value.sign = 0;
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
