#include "foundation/text/text_to_double.hpp"

#include "foundation/errors.hpp"
#include "tests/foundation/text/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

namespace
{

using text_fixture::Narrow;

struct CASE
{
    std::u16string text;
    double expected;
    int end;       // characters consumed; -1: the whole text
    int error = 0; // errno after the call
};

void Check(const CASE &c)
{
    SCOPED_TRACE(Narrow(c.text));
    errno = 0;
    const TRV_ICHAR *end = nullptr;
    double value = TextToDouble(c.text.c_str(), &end);
    if (std::isinf(c.expected))
        EXPECT_EQ(value, c.expected);
    else
    {
        EXPECT_EQ(value, c.expected) << std::hexfloat << value << " against " << c.expected;
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected));
    }
    EXPECT_EQ(end - c.text.c_str(), c.end < 0 ? static_cast<long>(c.text.size()) : c.end);
    EXPECT_EQ(errno, c.error);
}

const double INF = std::numeric_limits<double>::infinity();

TEST(TextToDouble, RoundsCorrectlyAtTheHardCases)
{
    const CASE cases[] = {
        {u"0.1", 0x1.999999999999ap-4, -1},
        {u"1e23", 0x1.52d02c7e14af6p+76, -1}, // the double just below 10^23
        // 2^53 + 1 and 2^53 + 3 lie halfway: the tie goes to the even neighbour.
        {u"9007199254740993", 9007199254740992.0, -1},
        {u"9007199254740995", 9007199254740996.0, -1},
        // Just above halfway, decided by a digit far behind the point.
        {u"9007199254740993.00000000000000000000000000001", 9007199254740994.0, -1},
        {u"2.2250738585072011e-308", 0x0.fffffffffffffp-1022, -1},
        {u"2.2250738585072012e-308", 0x1p-1022, -1},
        {u"1.7976931348623157e308", 0x1.fffffffffffffp+1023, -1},
        // Subnormals: the smallest, and the halfway point between it and zero.
        {u"4.9406564584124654e-324", 0x1p-1074, -1},
        {u"2.4703282292062328e-324", 0x1p-1074, -1},
        {u"1e-310", 1e-310, -1},
    };
    for (const CASE &c : cases)
        Check(c);
}

TEST(TextToDouble, OutOfRangeSetsErrnoAndClamps)
{
    const CASE cases[] = {
        {u"1e400", INF, -1, TRV_ERANGE},
        {u"-1e400", -INF, -1, TRV_ERANGE},
        {u"1.7976931348623159e308", INF, -1, TRV_ERANGE},
        {u"1e-400", 0.0, -1, TRV_ERANGE},
        {u"-1e-400", -0.0, -1, TRV_ERANGE},
        {u"2.4703282292062327e-324", 0.0, -1, TRV_ERANGE}, // just below half the smallest
        // Exponents beyond eight digits or 19999 count as 19999.
        {u"1e99999999999999999999", INF, -1, TRV_ERANGE},
        {u"1e-99999999999999999999", 0.0, -1, TRV_ERANGE},
        {u"0e999999", 0.0, -1},
    };
    for (const CASE &c : cases)
        Check(c);
}

TEST(TextToDouble, SyntaxAndEndPosition)
{
    const CASE cases[] = {
        {u"12e", 12.0, 2},
        {u"12e+", 12.0, 2},
        {u"1.5E-2x", 0.015, 6},
        {u"-", 0.0, 0},
        {u"+", 0.0, 0},
        {u"inf", 0.0, 0},
        {u"nan", 0.0, 0},
        {u".", 0.0, 0},
        {u"-.e5", 0.0, 0},
        {u"e5", 0.0, 0},
        {u" \t\n1.5", 1.5, -1},
        {u"  x", 0.0, 0}, // no number: the end is the start, not after the blanks
        {u".5", 0.5, -1},
        {u"5.", 5.0, -1},
        {u"+1.5", 1.5, -1},
        {u"-0", -0.0, -1},
        {u"1,5", 1.0, 1},     // the point is always '.'
        {u"1\u0661", 1.0, 1}, // an Arabic-Indic digit ends the number
        {u"\u0661", 0.0, 0},
        {u"1e0000000000000005", 1e5, -1}, // leading zeros of the exponent do not count
        {u"1e-00019", 1e-19, -1},
    };
    for (const CASE &c : cases)
        Check(c);
}

TEST(TextToDouble, LongDigitStrings)
{
    // Leading zeros on both sides of the point move the exponent, not the digits.
    std::u16string small = u"0." + std::u16string(400, u'0') + u"1e400";
    Check({small, 0.1, -1});
    std::u16string large = u"1" + std::u16string(999, u'0') + u"e-999";
    Check({large, 1.0, -1});
    // 2^53 + 1 with a non-zero digit after a thousand zeros: above halfway, so it rounds up.
    std::u16string tail = u"9007199254740993." + std::u16string(1000, u'0') + u"1";
    Check({tail, 9007199254740994.0, -1});
    std::u16string tie = u"9007199254740993." + std::u16string(1000, u'0');
    Check({tie, 9007199254740992.0, -1});
}

TEST(TextToDouble, NullEndIsAllowed)
{
    EXPECT_EQ(TextToDouble(u"2.5", nullptr), 2.5);
}

} // namespace
