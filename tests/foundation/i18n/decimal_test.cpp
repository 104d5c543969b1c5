// Arithmetic of TRV_DECIMAL at its limits: carries across words, ten's complement
// subtraction, the rounded product and quotient, the rounding functions, the shared
// ring of temporaries and the 32-bit conversions.
#include "foundation/i18n/decimal.hpp"

#include "foundation/errors.hpp"

#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <type_traits>

namespace
{

// Sets a decimal from plain "-123.45" text, independent of any locale.
void Set(TRV_DECIMAL &value, const std::string &text)
{
    value.Clear();
    std::size_t at = 0;
    if (text[0] == '-')
    {
        value.sign = 1;
        at = 1;
    }
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(at, point == std::string::npos ? std::string::npos : point - at);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::string all =
        std::string(32 - whole.size(), '0') + whole + fraction + std::string(8 - fraction.size(), '0');
    for (int i = 0; i < TRV_DECIMAL::WORDS; ++i)
        value.digits[i] = static_cast<std::uint16_t>(std::stoi(all.substr(4 * i, 4)));
}

// The shortest plain text of a value: "-2.25", "0", "<empty>".
std::string Text(const TRV_DECIMAL &value)
{
    if (value.sign < 0) return "<empty>";
    std::string all;
    for (std::uint16_t word : value.digits)
    {
        const std::string part = std::to_string(word);
        all += std::string(4 - part.size(), '0') + part;
    }
    std::string whole = all.substr(0, 32);
    std::string fraction = all.substr(32);
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.empty()) whole = "0";
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return (value.sign == 1 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

const std::string NINES = "99999999999999999999999999999999";
const std::string MAX = NINES + ".99999999";

struct BINARY_CASE
{
    std::string a;
    char operation;
    std::string b;
    std::string expected;
    int error; // errno after the operation, 0 for none
};

std::ostream &operator<<(std::ostream &out, const BINARY_CASE &c)
{
    return out << c.a << ' ' << c.operation << ' ' << c.b;
}

class DECIMAL_ARITHMETIC : public testing::TestWithParam<BINARY_CASE>
{
};

TEST_P(DECIMAL_ARITHMETIC, GivesTheExactResult)
{
    const BINARY_CASE &c = GetParam();
    TRV_DECIMAL a, b, result;
    Set(a, c.a);
    Set(b, c.b);
    errno = 0;
    switch (c.operation)
    {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    case '/':
        result = a / b;
        break;
    }
    EXPECT_EQ(errno, c.error) << c.a << ' ' << c.operation << ' ' << c.b;
    EXPECT_EQ(Text(result), c.expected) << c.a << ' ' << c.operation << ' ' << c.b;
    // A zero result is never negative.
    if (result.IsZero())
    {
        EXPECT_EQ(result.sign, 0);
    }
}

const BINARY_CASE ARITHMETIC_CASES[] = {
    // Carries and overflow: the result keeps its lowest 40 digits.
    {"0.00000001", '+', MAX, "0", TRV_ERANGE},
    {"-0.00000001", '-', MAX, "0", TRV_ERANGE},
    {"9999.9999", '+', "0.0001", "10000", 0},
    {"0.99999999", '+', "0.00000001", "1", 0},
    // Signs through the ten's complement.
    {"5", '-', "7", "-2", 0},
    {"-3", '-', "-5", "2", 0},
    {"4", '-', "4", "0", 0},
    {"-4", '+', "4", "0", 0},
    {"0.3", '-', "1", "-0.7", 0},
    {"-1.5", '+', "0.25", "-1.25", 0},
    {"-1.5", '-', "0.25", "-1.75", 0},
    {"100000000", '-', "0.00000001", "99999999.99999999", 0},
    // Products: exact to 8 decimals, the ninth rounding half up on the magnitude.
    {"1.5", '*', "1.5", "2.25", 0},
    {"0.00000001", '*', "0.5", "0.00000001", 0},
    {"-0.00000001", '*', "0.5", "-0.00000001", 0},
    {"0.00000001", '*', "0.49", "0", 0},
    {"-5", '*', "0", "0", 0},
    {"-2", '*', "-3", "6", 0},
    {"99999999.9999", '*', "99999999.9999", "9999999999980000.00000001", 0},
    {"1234567890123456.78901234", '*', "-8765.4321", "-10821521013717421101.37169233", 0},
    {"12345678901234567890.12345678", '*', "0.00000001", "123456789012.3456789", 0},
    {"10000000000000000", '*', "10000000000000000", "0", TRV_ERANGE},
    {MAX, '*', "1", MAX, 0},
    // Quotients rounded at the eighth decimal.
    {"1", '/', "3", "0.33333333", 0},
    {"2", '/', "3", "0.66666667", 0},
    {"-1", '/', "3", "-0.33333333", 0},
    {"10", '/', "-4", "-2.5", 0},
    {"0.00000001", '/', "3", "0", 0},
    {"-0.00000001", '/', "3", "0", 0},
    {"98765432109876543210.98765432", '/', "1234.56789", "80000000737000006.70760006", 0},
    {MAX, '/', MAX, "1", 0},
    {"0", '/', "5", "0", 0},
    {"1", '/', "0", "<empty>", TRV_ERANGE},
    {MAX, '/', "0.00000001", NINES, TRV_ERANGE},
};

INSTANTIATE_TEST_SUITE_P(Table, DECIMAL_ARITHMETIC, testing::ValuesIn(ARITHMETIC_CASES));

TEST(DecimalArithmetic, EmptyOperandsGiveTheEmptyValue)
{
    TRV_DECIMAL empty, one(1), result;
    empty.sign = -1;
    errno = 0;
    result = empty + one;
    EXPECT_TRUE(result.IsEmpty());
    result = one * empty;
    EXPECT_TRUE(result.IsEmpty());
    result = one / empty;
    EXPECT_TRUE(result.IsEmpty());
    result = round(empty, 2);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(errno, 0);
}

TEST(DecimalArithmetic, IncrementAndDecrementWorkInPlace)
{
    TRV_DECIMAL value(-1);
    ++value;
    EXPECT_EQ(Text(value), "0");
    EXPECT_EQ(value.sign, 0);
    --value;
    --value;
    EXPECT_EQ(Text(value), "-2");
}

struct COMPARE_CASE
{
    std::string a;
    std::string b;
    int expected; // 1 greater, -1 less, 0 equal
};

TEST(DecimalCompare, OrdersBySignThenMagnitude)
{
    const COMPARE_CASE cases[] = {
        {"1", "0", 1},
        {"-1", "0", -1},
        {"-1", "-2", 1},
        {"-2.5", "-2.49999999", -1},
        {"0.00000002", "0.00000001", 1},
        {"12345678", "12345678", 0},
        {MAX, "-0.00000001", 1},
        {"10000", "9999.99999999", 1},
    };
    for (const COMPARE_CASE &c : cases)
    {
        TRV_DECIMAL a, b;
        Set(a, c.a);
        Set(b, c.b);
        EXPECT_EQ(a.Compare(b, 1, -1, 0), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(b.Compare(a, 1, -1, 0), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(DecimalCompare, TheEmptyValueIsBelowEveryNumber)
{
    TRV_DECIMAL empty, other, negative;
    empty.sign = -1;
    other.sign = -1;
    Set(negative, "-" + MAX);
    EXPECT_EQ(empty.Compare(other, 1, -1, 0), 0);
    EXPECT_EQ(empty.Compare(negative, 1, -1, 0), -1);
    EXPECT_EQ(negative.Compare(empty, 1, -1, 0), 1);
}

struct ROUNDING_CASE
{
    std::string function;
    std::string value;
    int decimals;
    std::string expected;
    int error;
};

std::ostream &operator<<(std::ostream &out, const ROUNDING_CASE &c)
{
    return out << c.function << '(' << c.value << ", " << c.decimals << ')';
}

class DECIMAL_ROUNDING : public testing::TestWithParam<ROUNDING_CASE>
{
};

TEST_P(DECIMAL_ROUNDING, CutsAtTheAskedDigit)
{
    const ROUNDING_CASE &c = GetParam();
    TRV_DECIMAL value, result;
    Set(value, c.value);
    const std::string &function = c.function;
    errno = 0;
    if (function == "ceil")
        result = ceil(value);
    else if (function == "floor")
        result = floor(value);
    else if (function == "round")
        result = round(value, c.decimals);
    else if (function == "truncate")
        result = truncate(value, c.decimals);
    else
        result = abs(value);
    EXPECT_EQ(Text(result), c.expected) << function << '(' << c.value << ", " << c.decimals << ')';
    EXPECT_EQ(errno, c.error) << function << '(' << c.value << ", " << c.decimals << ')';
    if (result.IsZero())
    {
        EXPECT_EQ(result.sign, 0);
    }
}

const ROUNDING_CASE ROUNDING_CASES[] = {
    {"ceil", "5.00000001", 0, "6", 0},
    {"floor", "-5.00000001", 0, "-6", 0},
    {"floor", "5.99999999", 0, "5", 0},
    {"ceil", "-5.5", 0, "-5", 0},
    {"ceil", "-0.5", 0, "0", 0},
    {"ceil", "7", 0, "7", 0},
    {"round", "2.345", 2, "2.35", 0},
    {"round", "-2.345", 2, "-2.35", 0},
    {"round", "2.34499999", 2, "2.34", 0},
    {"round", "12345", -2, "12300", 0},
    {"round", "12350", -2, "12400", 0},
    {"round", "0.99999999", 0, "1", 0},
    {"round", "1.23455", 4, "1.2346", 0},    // the cut falls on a word boundary
    {"round", "1.23454999", 4, "1.2345", 0}, // likewise, the dropped word below half
    {"round", "9999.99995", 4, "10000", 0},  // the carry crosses words
    {"round", "-0.004", 2, "0", 0},
    {"round", "1.5", 8, "1.5", 0},
    {"round", "1.5", 12, "1.5", 0},
    {"truncate", "2.349", 2, "2.34", 0},
    {"truncate", "-0.001", 2, "0", 0},
    {"truncate", "123456789", -4, "123450000", 0},
    {"truncate", "123456789", -40, "0", 0},
    {"truncate", "123456789", INT_MIN, "0", 0},
    {"truncate", "-1.9", INT_MAX, "-1.9", 0},
    {"abs", "-2.5", 0, "2.5", 0},
    // Carries that would leave the 32 integer digits: lost, and reported.
    {"round", NINES + ".5", 0, "0", TRV_ERANGE},
    {"round", "-" + NINES + ".99999999", 4, "0", TRV_ERANGE},
    {"ceil", NINES + ".1", 0, "0", TRV_ERANGE},
    {"round", "50000000000000000000000000000000", -32, "0", TRV_ERANGE},
    {"round", "49999999999999999999999999999999", -32, "0", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DECIMAL_ROUNDING, testing::ValuesIn(ROUNDING_CASES));

TEST(DecimalRounding, TheLowerCaseFunctionsLeaveTheCLibraryNamesAlone)
{
    using namespace std;
    static_assert(std::is_same_v<decltype(round(2.5)), double>);
    static_assert(std::is_same_v<decltype(abs(-3)), int>);
    static_assert(std::is_same_v<decltype(floor(2)), double>);
    static_assert(std::is_same_v<decltype(round(std::declval<TRV_DECIMAL &>(), 2)), TRV_DECIMAL &>);
    EXPECT_EQ(round(2.5), 3.0);
    EXPECT_EQ(abs(-3), 3);
    EXPECT_EQ(ceil(2.25), 3.0);
}

TEST(DecimalLong, SetLongTakesEvery32BitValue)
{
    const struct
    {
        std::int32_t value;
        const char *text;
        std::int32_t exported; // the lowest 8 digits with the sign
    } cases[] = {
        {0, "0", 0},
        {-1, "-1", -1},
        {123456789, "123456789", 23456789},
        {INT32_MAX, "2147483647", 47483647},
        {INT32_MIN, "-2147483648", -47483648},
    };
    for (const auto &c : cases)
    {
        TRV_DECIMAL value(c.value);
        EXPECT_EQ(Text(value), c.text);
        std::int32_t out = 7;
        value.ExportLong(&out);
        EXPECT_EQ(out, c.exported) << c.text;
        EXPECT_EQ(value.AssignLong(c.value), 0);
    }
}

TEST(DecimalRing, ElevenResultsInOneExpressionRunOutOfTemporaries)
{
    TRV_DECIMAL one(1), result;
    errno = 0;
    // Ten results fit: ((1 + 1) + 1) ... nine additions and a tenth.
    TRV_DECIMAL *chain = &(one + one);
    for (int i = 0; i < 9; ++i)
        chain = &(*chain + one);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(Text(*chain), "11");
    TRV_DECIMAL &eleventh = *chain + one;
    EXPECT_EQ(errno, TRV_ENOMEM);
    EXPECT_TRUE(eleventh.IsEmpty());
    EXPECT_EQ(Text(*chain), "11"); // the ring's last slot was not touched
    // An assignment ends the expression and frees the ring.
    result = *chain;
    errno = 0;
    result = result + one + one;
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(Text(result), "13");
}

TEST(DecimalRing, ACopyEndsTheExpressionAndOutlivesTheRingSlot)
{
    TRV_DECIMAL a(2), b(3);
    TRV_DECIMAL product(a * b);
    TRV_DECIMAL sum = a + b; // reuses the first slot
    EXPECT_EQ(Text(product), "6");
    EXPECT_EQ(Text(sum), "5");
    TRV_DECIMAL mixed;
    mixed = a + b * a - TRV_DECIMAL(1);
    EXPECT_EQ(Text(mixed), "7");
}

} // namespace

// ---------------------------------------------------------------------------------------
// Text: parsing and exporting by locale
// ---------------------------------------------------------------------------------------

namespace
{

using value_fixture::Narrow;
using value_fixture::UseLocale;

class DecimalText : public value_fixture::VALUE_TEST
{
};

struct EXPORT_CASE
{
    const TRV_ICHAR *locale;
    std::string value;
    std::uint16_t flags;
    std::u16string expected;
};

TEST_F(DecimalText, ExportFollowsTheLocaleAndTheFlags)
{
    const std::uint16_t MONEY = NMF_CURRENCY | NMF_GROUPING;
    const EXPORT_CASE cases[] = {
        {u"US", "-1234.5", MONEY | NMF_DECIMALS(2), u"-$1,234.50"},
        {u"US", "-1234.5", MONEY | NMF_PARENTHESES | NMF_DECIMALS(2), u"($1,234.50)"},
        {u"US", "1234.5", NMF_CURRENCY, u"$1234.50"}, // the locale's money decimals
        {u"US", "12.5", 0x0900, u"12.50000000"},
        {u"US", "12.99", 0x0100, u"12"}, // decimals are cut, not rounded
        {u"US", "0", 0, u"0.00000000"},
        {u"US", "12.5", NMF_PERCENT | NMF_DECIMALS(1), u"12.5%"},
        {u"US", "1.5", NMF_DECIMALS(10), u"1.5000000000"},
        {u"US", "123", NMF_GROUPING | NMF_DECIMALS(0), u"123"},
        {u"US", "1234", NMF_GROUPING | NMF_DECIMALS(0), u"1,234"},
        {u"US", "12345678901234567890", NMF_GROUPING | NMF_DECIMALS(0), u"12,345,678,901,234,567,890"},
        {u"US", "0.5", NMF_GROUPING | NMF_DECIMALS(1), u"0.5"},
        {u"DE", "-1234.5", MONEY | NMF_DECIMALS(2), u"-1.234,50 DM"},
        {u"DE", "1234567.5", NMF_GROUPING | NMF_DECIMALS(2), u"1.234.567,50"},
        {u"IN", "-1234567.25", MONEY | NMF_DECIMALS(2), u"Rs 12,34,567.25-"},
        {u"IN", "123456789", NMF_GROUPING | NMF_DECIMALS(0), u"12,34,56,789"},
        {u"twb", "-1234.5", 0x0900, u"-1234.50000000"},
        {u"twb", "1234.5", MONEY | NMF_DECIMALS(2), u"1234.50"},
    };
    for (const EXPORT_CASE &c : cases)
    {
        TRV_DECIMAL value;
        UseLocale(value, c.locale);
        Set(value, c.value);
        TRV_ICHAR text[65];
        errno = 0;
        const int length = value.Export(text, 65, c.flags);
        EXPECT_EQ(std::u16string(text), c.expected) << Narrow(c.locale) << ' ' << c.value;
        EXPECT_EQ(length, static_cast<int>(c.expected.size()));
        EXPECT_EQ(errno, 0);
    }
}

TEST_F(DecimalText, EverySignPlaceOfTheLocale)
{
    const struct
    {
        int place;
        bool symbolFirst;
        std::u16string expected;
        int error;
    } cases[] = {
        {0, true, u"($ 1234.50)", 0},        {1, true, u"-$ 1234.50", 0},  {3, true, u"$ -1234.50", 0},
        {2, false, u"1234.50 $-", 0},        {4, false, u"1234.50- $", 0}, {1, false, u"-1234.50 $", 0},
        {7, true, u"$ 1234.50", TRV_EINVAL},
    };
    TRV_LOCALE custom;
    custom.data = TRV_US_LOCALE_DATA;
    custom.data.minusSpacing = 1;
    for (const auto &c : cases)
    {
        custom.data.minusSignPlace = static_cast<std::int16_t>(c.place);
        custom.data.moneyFirstIfMinus = c.symbolFirst ? 1 : 0;
        TRV_DECIMAL value;
        TRV_LOCALE *own = value.locale;
        value.locale = &custom;
        Set(value, "-1234.5");
        TRV_ICHAR text[65];
        errno = 0;
        value.Export(text, 65, NMF_CURRENCY | NMF_DECIMALS(2));
        EXPECT_EQ(std::u16string(text), c.expected) << "place " << c.place;
        EXPECT_EQ(errno, c.error) << "place " << c.place;
        value.locale = own;
    }
}

TEST_F(DecimalText, AGivenPointAndSignTextReplaceTheLocales)
{
    TRV_DECIMAL value;
    Set(value, "-1234.5");
    TRV_ICHAR text[65];
    value.Export(text, 65, NMF_DECIMALS(2), u"#", u"neg ");
    EXPECT_EQ(std::u16string(text), u"neg 1234#50");
    // Non-negative values keep the locale's plus sign (empty in "US").
    Set(value, "1234.5");
    value.Export(text, 65, NMF_DECIMALS(2), u"#", u"neg ");
    EXPECT_EQ(std::u16string(text), u"1234#50");
}

TEST_F(DecimalText, ExportWritesOnlyWithinItsCapacity)
{
    TRV_DECIMAL value;
    Set(value, "-1234.5");
    const std::uint16_t flags = NMF_CURRENCY | NMF_GROUPING | NMF_DECIMALS(2); // "-$1,234.50", 10
    TRV_ICHAR text[16];
    for (TRV_ICHAR &c : text)
        c = u'*';
    errno = 0;
    EXPECT_EQ(value.Export(text, 11, flags), 10);
    EXPECT_EQ(std::u16string(text), u"-$1,234.50");
    EXPECT_EQ(errno, 0);

    for (TRV_ICHAR &c : text)
        c = u'*';
    EXPECT_EQ(value.Export(text, 10, flags), 0);
    EXPECT_EQ(errno, TRV_ERANGE);
    EXPECT_EQ(text[0], 0);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(text[i], u'*') << i;

    // The largest value in its widest form fits the fields' 64 characters.
    Set(value, "-" + MAX);
    TRV_ICHAR field[65];
    errno = 0;
    EXPECT_GT(value.Export(field, 65, NMF_CURRENCY | NMF_GROUPING | NMF_PARENTHESES | NMF_PERCENT | 0x0900),
              0);
    EXPECT_EQ(errno, 0);
    // The empty value exports as an empty text.
    value.sign = -1;
    EXPECT_EQ(value.Export(field, 65, 0), 0);
    EXPECT_EQ(field[0], 0);
}

struct PARSE_CASE
{
    const TRV_ICHAR *locale;
    const TRV_ICHAR *text;
    const TRV_ICHAR *point;
    const TRV_ICHAR *minus;
    std::string expected;
    int result;
};

TEST_F(DecimalText, ParseReadsDigitsSignsAndSeparators)
{
    const PARSE_CASE cases[] = {
        {u"US", u"(1,234.5)", nullptr, nullptr, "-1234.5", 0},
        {u"US", u"12a34", nullptr, nullptr, "1234", 0},
        {u"US", u"-$1,234.50", nullptr, nullptr, "-1234.5", 0},
        {u"US", u"1,234.56789012345", nullptr, nullptr, "1234.56789012", 0},
        {u"US", u"123456789012345678901234567890.5", nullptr, nullptr, "123456789012345678901234567890.5", 0},
        {u"US", u"1234567890123456789012345678901", nullptr, nullptr, "0", 2},
        {u"US", u"-1234567890123456789012345678901", nullptr, nullptr, "0", 2},
        {u"US", u"-0", nullptr, nullptr, "0", 0},
        {u"US", u"(0.00)", nullptr, nullptr, "0", 0},
        {u"US", u"", nullptr, nullptr, "0", 0},
        {u"US", u".5", nullptr, nullptr, "0.5", 0},
        {u"US", u"12#5", u"#", nullptr, "12.5", 0},
        {u"US", u"neg 5", nullptr, u"neg", "-5", 0},
        {u"US", u"-5", nullptr, u"neg", "5", 0},
        {u"DE", u"-1.234,50 DM", nullptr, nullptr, "-1234.5", 0},
        {u"DE", u"1.234,5", nullptr, nullptr, "1234.5", 0},
        {u"twb", u"-1234.50000000", nullptr, nullptr, "-1234.5", 0},
        // An empty given point is no separator at all.
        {u"US", u"12.5", u"", nullptr, "125", 0},
        {u"US", u"-5", nullptr, u"", "5", 0},
    };
    for (const PARSE_CASE &c : cases)
    {
        TRV_DECIMAL value;
        UseLocale(value, c.locale);
        EXPECT_EQ(value.Parse(c.text, c.point, c.minus), c.result) << Narrow(c.text);
        EXPECT_EQ(Text(value), c.expected) << Narrow(c.text);
        if (value.IsZero())
        {
            EXPECT_EQ(value.sign, 0) << Narrow(c.text);
        }
    }
    TRV_DECIMAL value(u"12.5");
    EXPECT_EQ(Text(value), "12.5");
    EXPECT_EQ(value.Parse(nullptr), 0);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(DecimalText, EmptyLocaleMarksMatchNowhere)
{
    // A locale read from a file may hold empty marks: an empty minus sign must not make
    // every value negative, and empty points must not end the integer part at once.
    TRV_LOCALE custom;
    custom.data = TRV_US_LOCALE_DATA;
    custom.data.minusSign[0] = 0;
    custom.data.numberPoint[0] = 0;
    custom.data.moneyPoint[0] = 0;
    TRV_DECIMAL value;
    TRV_LOCALE *own = value.locale;
    value.locale = &custom;
    EXPECT_EQ(value.Parse(u"125"), 0);
    EXPECT_EQ(Text(value), "125");
    EXPECT_EQ(value.Parse(u"(7)"), 0);
    EXPECT_EQ(Text(value), "-7");
    value.locale = own;
}

TEST_F(DecimalText, ValuesRoundTripThroughEveryLocale)
{
    const std::string values[] = {"0",
                                  "-1234.5",
                                  "98765432109876543210.12345678",
                                  "-0.00000001",
                                  "999999999999999999999999999999.99999999",
                                  "1000000"};
    const std::uint16_t flags[] = {0x0900, NMF_GROUPING | 0x0900, NMF_CURRENCY | NMF_GROUPING | 0x0900,
                                   NMF_CURRENCY | NMF_PARENTHESES | 0x0900, NMF_PERCENT | 0x0900};
    const TRV_ICHAR *locales[] = {u"US", u"DE", u"IN", u"twb"};
    for (const TRV_ICHAR *locale : locales)
        for (std::uint16_t flag : flags)
        {
            // The neutral locale has no parentheses: it is never asked for them.
            if (std::u16string(locale) == u"twb" && (flag & NMF_PARENTHESES)) continue;
            for (const std::string &text : values)
            {
                TRV_DECIMAL value, back;
                UseLocale(value, locale);
                UseLocale(back, locale);
                Set(value, text);
                TRV_ICHAR exported[65];
                ASSERT_GT(value.Export(exported, 65, flag), 0);
                EXPECT_EQ(back.Parse(exported), 0) << Narrow(exported);
                EXPECT_EQ(Text(back), text) << Narrow(locale) << ' ' << Narrow(exported);
            }
        }
}

TEST_F(DecimalText, ACopySharesTheLocale)
{
    TRV_DECIMAL value;
    UseLocale(value, u"DE");
    const std::int16_t uses = value.locale->useCount;
    {
        TRV_DECIMAL copy(value);
        EXPECT_EQ(copy.locale, value.locale);
        EXPECT_EQ(value.locale->useCount, uses + 1);
        // Assignment copies the value and keeps the destination's locale.
        TRV_DECIMAL other;
        other = value;
        EXPECT_NE(other.locale, value.locale);
    }
    EXPECT_EQ(value.locale->useCount, uses);
}

} // namespace
