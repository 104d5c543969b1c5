// TRV_DECIMAL: the library's exact decimal number, 32 integer digits and 8 decimals held
// as base-10000 words, with arithmetic, rounding, comparison and conversion to and from
// text by the conventions of a locale.
//
// Arithmetic results are references into a small ring of temporaries shared by all
// decimals, so that a = b + c * d needs no allocation; an assignment (or a copy) ends the
// expression and frees the ring. Copy a result before starting another expression.
// Errors are never reported to the user: an operation sets errno (TRV_ENOMEM: no
// temporary left; TRV_ERANGE: a result that does not fit; TRV_EINVAL: a bad sign place)
// and carries on.
#pragma once

#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>

class TRV_LOCALE;

// Export flags (numberFlags). The high byte is 0x0100 * (decimals + 1); 0 there asks for
// the default (the locale's money decimals with NMF_CURRENCY, else 8).
constexpr std::uint16_t NMF_CURRENCY = 0x0002;
constexpr std::uint16_t NMF_PARENTHESES = 0x0004;
constexpr std::uint16_t NMF_GROUPING = 0x0008;
constexpr std::uint16_t NMF_PERCENT = 0x0010;
constexpr std::uint16_t NMF_DECIMALS(int decimals)
{
    return static_cast<std::uint16_t>((decimals + 1) << 8);
}

class TRV_DECIMAL : public TRV_ROOT
{
public:
    static constexpr int WORDS = 10;        // digits[0..7] the integer part, [8..9] the decimals
    static constexpr int INTEGER_WORDS = 8; // 32 integer digits
    static constexpr int DECIMALS = 8;
    static constexpr int TEMPORARY_COUNT = 10;

    TRV_DECIMAL();
    TRV_DECIMAL(std::int32_t value);
    // Parse of the text (see Parse).
    explicit TRV_DECIMAL(const TRV_ICHAR *text, const TRV_ICHAR *point = nullptr,
                         const TRV_ICHAR *minusSign = nullptr);
    TRV_DECIMAL(const TRV_DECIMAL &other);
    ~TRV_DECIMAL() override;

    // Copies the value (the locale stays) and ends the expression.
    TRV_DECIMAL &operator=(const TRV_DECIMAL &other);

    // Each gives the next temporary, holding the result. An operand that is the empty
    // value gives the empty value.
    TRV_DECIMAL &operator+(const TRV_DECIMAL &other) const;
    TRV_DECIMAL &operator-(const TRV_DECIMAL &other) const;
    TRV_DECIMAL &operator*(const TRV_DECIMAL &other) const;
    // The quotient rounded half up at the eighth decimal; a zero divisor gives the empty
    // value and TRV_ERANGE.
    TRV_DECIMAL &operator/(const TRV_DECIMAL &other) const;
    TRV_DECIMAL &operator++();
    TRV_DECIMAL &operator--();

    // ifGreater when this value is the greater, ifLess when the smaller, ifEqual when they
    // are equal. The empty value equals itself and is less than every number.
    int Compare(const TRV_DECIMAL &other, int ifGreater, int ifLess, int ifEqual) const;

    // The value-returning functions are found through their TRV_DECIMAL argument only,
    // so they never stand in for the C library's abs, ceil, floor, round or trunc.
    friend TRV_DECIMAL &abs(const TRV_DECIMAL &value) { return value.Unary(UNARY_ABS, 0); }
    friend TRV_DECIMAL &ceil(const TRV_DECIMAL &value) { return value.Unary(UNARY_CEIL, 0); }
    friend TRV_DECIMAL &floor(const TRV_DECIMAL &value) { return value.Unary(UNARY_FLOOR, 0); }
    // Half up on the magnitude (negative values round away from zero); a negative count
    // rounds integer digits (-2: to hundreds). A carry out of the top digit sets
    // TRV_ERANGE.
    friend TRV_DECIMAL &round(const TRV_DECIMAL &value, int decimals)
    {
        return value.Unary(UNARY_ROUND, decimals);
    }
    friend TRV_DECIMAL &truncate(const TRV_DECIMAL &value, int decimals)
    {
        return value.Unary(UNARY_TRUNCATE, decimals);
    }

    int AssignLong(std::int32_t value);
    void SetLong(std::int32_t value);
    // The lowest 8 integer digits, negated for a negative value.
    void ExportLong(std::int32_t *out) const;

    // Reads the value from text: 0 ok, 1 no locale, 2 more than 30 integer digits (the
    // value is then 0). A null text gives the empty value. A given point serves as both
    // separators, else the locale's money and number points; the minus text is the given
    // one or the locale's. The value is negative when the text begins with '(' or holds
    // the minus text; only '0'-'9' are digits, everything else is skipped, and decimals
    // past the eighth are ignored. An empty separator or minus text matches nowhere.
    std::int16_t Parse(const TRV_ICHAR *text, const TRV_ICHAR *point = nullptr,
                       const TRV_ICHAR *minusSign = nullptr);
    // Writes the value by numberFlags in the locale's conventions (a given point and sign
    // text replace the locale's) into text, which holds maxLength characters with the
    // terminator. The number of characters written. A text that would not fit leaves an
    // empty text and sets errno to TRV_ERANGE; the empty value, or no locale, gives an
    // empty text. A sign place above 4 sets TRV_EINVAL and writes no sign.
    int Export(TRV_ICHAR *text, int maxLength, std::uint16_t numberFlags, const TRV_ICHAR *point = nullptr,
               const TRV_ICHAR *signText = nullptr);

    void Clear();
    static void CopyValue(TRV_DECIMAL &destination, const TRV_DECIMAL &source);
    bool IsEmpty() const { return sign < 0; }
    bool IsZero() const;

    // The locale of Parse and Export: the default locale, or shared with a copied value.
    // Callers may point it at another locale for a while (the fields store values in the
    // neutral locale) as long as they put the original back.
    TRV_LOCALE *locale = nullptr;
    std::int16_t sign = 0; // 0 non-negative, 1 negative, -1 the empty value (no number)
    std::uint16_t digits[WORDS] = {};

private:
    enum UNARY
    {
        UNARY_ABS,
        UNARY_CEIL,
        UNARY_FLOOR,
        UNARY_ROUND,
        UNARY_TRUNCATE
    };

    TRV_DECIMAL &Unary(UNARY operation, int decimals) const;

    // Advances the ring and fills the slot; once the ring is used up, the result is a
    // spare slot holding the empty value, and errno is TRV_ENOMEM.
    static TRV_DECIMAL &StoreTemporary(std::int16_t sign, const std::uint16_t *words);
    static void AddInstance();
    static void RemoveInstance();

    // The ring: TEMPORARY_COUNT slots and the spare, built in static storage with the
    // first live decimal and destroyed with the last.
    static TRV_DECIMAL *temporaries[TEMPORARY_COUNT + 1];
    static int temporaryIndex; // the last slot handed out; -1 after an assignment
    static int liveCount;      // live decimals outside the ring
    static bool ringGuard;     // set while the ring itself is built or destroyed
};
