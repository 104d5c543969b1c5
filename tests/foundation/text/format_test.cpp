#include "foundation/text/format.hpp"

#include "foundation/i18n/locale.hpp"
#include "tests/foundation/text/text_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <limits>
#include <string>

namespace
{

using text_fixture::Narrow;

// FormatText into a roomy buffer, as a string.
std::u16string Format(const char16_t *format, ...)
{
    TRV_ICHAR buffer[1200];
    std::va_list arguments;
    va_start(arguments, format);
    std::int16_t count = FormatTextV(buffer, 1200, format, arguments);
    va_end(arguments);
    EXPECT_EQ(count, static_cast<std::int16_t>(std::u16string(buffer).size()));
    return buffer;
}

// The engine with given digit strings.
std::u16string FormatWithDigits(const TRV_FORMAT_DIGITS &digits, const char16_t *format, ...)
{
    TRV_ICHAR rewritten[FORMAT_REWRITTEN_SIZE];
    TRV_FORMAT_ARGUMENTS block;
    std::va_list arguments;
    va_start(arguments, format);
    PrepareFormatArguments(false, block, format, &arguments, rewritten, FORMAT_REWRITTEN_SIZE);
    va_end(arguments);
    TRV_ICHAR buffer[200];
    FormatEngine(buffer, 200, rewritten, block, digits);
    return buffer;
}

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(Narrow(actual), Narrow(expected))

struct INT_CASE
{
    const char16_t *format;
    int value;
    const char16_t *expected;
};

TEST(FormatText, IntegersAndTheirFlags)
{
    const INT_CASE cases[] = {
        {u"%04d", -5, u"-005"},
        {u"%.3d", -5, u"-005"},
        {u"%+d", 5, u"+5"},
        {u"% d", 5, u" 5"},
        {u"%+ d", 5, u"+5"}, // '+' overrides ' '
        {u"%-4d|", 5, u"5   |"},
        {u"%-04d|", 5, u"5   |"},
        {u"%0-4d|", 5, u"5   |"}, // flags in any order, and the argument is still taken
        {u"%5.3d", 7, u"  007"},
        {u"%05.3d", 7, u"  007"}, // a precision turns the '0' flag off
        {u"%.0d", 0, u""},
        {u"%d", 0x18000, u"-32768"}, // 16 bits, sign-extended
        {u"%u", -1, u"65535"},
        {u"%x", 0xFFFF, u"ffff"},
        {u"%X", 0xBEEF, u"BEEF"},
        {u"%#x", 0, u"0"},
        {u"%#x", 255, u"0xff"},
        {u"%#06X", 255, u"0X00FF"},
        {u"%o", 8, u"10"},
        {u"%#o", 8, u"010"},
        {u"%#o", 0, u"0"},
        {u"%c", 'A', u"A"},
        {u"%3c|", 0x263A, u"  \u263A|"},
        {u"%1%d%%", 7, u"7%"},
        {u"%5y|", 0, u"    y|"}, // an unknown conversion is written as itself, with the width
        {u"%y %d", 5, u"y 5"},   // and leaves no argument out for the directives after it
        {u"%hd", 12, u"12"},
        {u"ab%", 0, u"ab"},
        {u"ab%-", 0, u"ab"}, // the format ends inside a directive
    };
    for (const INT_CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.format));
        EXPECT_TEXT(Format(c.format, c.value), c.expected);
    }
}

struct LONG_CASE
{
    const char16_t *format;
    long value;
    const char16_t *expected;
};

TEST(FormatText, LongIntegersAreFetchedAsLong)
{
    const LONG_CASE cases[] = {
        {u"%ld", -2147483647L - 1, u"-2147483648"}, // the most negative value
        {u"%ld", 2147483647L, u"2147483647"},       {u"%lu", 4294967295L, u"4294967295"},
        {u"%lx", 0xDEADBEEFL, u"deadbeef"},         {u"%ld", 0x100000005L, u"5"}, // the low 32 bits
        {u"%+.12ld", 42L, u"+000000000042"},
    };
    for (const LONG_CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.format));
        EXPECT_TEXT(Format(c.format, c.value), c.expected);
    }
}

struct REAL_CASE
{
    const char16_t *format;
    double value;
    const char16_t *expected;
};

TEST(FormatText, Reals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const REAL_CASE cases[] = {
        {u"%e", 0.0, u"0.000000e+00"},
        {u"%f", 1.5, u"1.500000"},
        {u"%g", 123456789.0, u"1.23457e+08"},
        {u"%g", 100000.0, u"100000"},
        {u"%g", 1000000.0, u"1e+06"},
        {u"%g", 0.0001, u"0.0001"},
        {u"%g", 0.00001, u"1e-05"},
        {u"%g", 0.000123456789, u"0.000123457"},
        {u"%g", 0.0, u"0"},
        {u"%#g", 1.0, u"1.00000"},
        {u"%#.0f", 3.0, u"3."},
        {u"%.0e", 5.0, u"5e+00"},
        {u"%G", 1e-10, u"1E-10"},
        {u"%.3g", 2.5, u"2.5"},
        {u"%f", inf, u"Inf"},
        {u"%f", -inf, u"-Inf"},
        {u"%e", std::nan(""), u"NaN"},
        {u"%.1f", -0.04, u"0.0"}, // all digits zero: no minus sign
        {u"%.1f", -0.06, u"-0.1"},
        {u"%f", -0.0, u"0.000000"},
        {u"%.0f", 0.5, u"1"}, // the next digit above 4 rounds up
        {u"%.2f", 0.125, u"0.13"},
        {u"%.2f", 9.995, u"9.99"},     // 9.995 is stored as 9.99499999...
        {u"%.2e", 9.999, u"1.00e+01"}, // a carry out moves the point
        {u"%.1f", 99.96, u"100.0"},
        {u"%08.2f", -3.14159, u"-0003.14"},
        {u"%+.1e", 12345.0, u"+1.2e+04"},
        {u"%-8.1f|", 2.25, u"2.3     |"},
        {u"%e", 1e-310, u"1.000000e-310"},
        {u"%.17g", 0.1, u"0.10000000000000001"}, // exact digits, not an approximation
        {u"%f", 1e22, u"10000000000000000000000.000000"},
        {u"%.30f", 0.1, u"0.100000000000000005551115000000"}, // 24 decimals and 6 zeros
        {u"%.30e", 1.0, u"1.000000000000000000000000000000e+00"},
        {u"%.30g", 0.5, u"0.5"},
        {u"%#.30g", 0.5, u"0.500000000000000000000000000000"},
    };
    for (const REAL_CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.format));
        EXPECT_TEXT(Format(c.format, c.value), c.expected);
    }
}

TEST(FormatText, InfiniteAndNaNArePaddedWithBlanks)
{
    const double inf = std::numeric_limits<double>::infinity();
    const REAL_CASE cases[] = {
        {u"%010.3f", inf, u"       Inf"},
        {u"%010.3f", -inf, u"      -Inf"},
        {u"%+08e", inf, u"    +Inf"},
        {u"%06g", std::nan(""), u"   NaN"},
        {u"%-06f|", -inf, u"-Inf  |"},
        {u"%08.2f", 2.5, u"00002.50"}, // finite values keep their zeros
    };
    for (const REAL_CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.format));
        EXPECT_TEXT(Format(c.format, c.value), c.expected);
    }
}

TEST(FormatText, LargestRealFitsTheConversionBuffer)
{
    std::u16string text = Format(u"%.24f", std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309u + 1 + 24);
    EXPECT_EQ(text.substr(0, 6), u"179769");
}

TEST(FormatText, TextsAndPointers)
{
    const TRV_ICHAR unterminated[3] = {'a', 'b', 'c'};
    EXPECT_TEXT(Format(u"%s", static_cast<const TRV_ICHAR *>(nullptr)), u"(null)");
    EXPECT_TEXT(Format(u"%.2s", u"abc"), u"ab");
    EXPECT_TEXT(Format(u"%5s|%-5s|", u"ab", u"cd"), u"   ab|cd   |");
    // A precision bounds the reading: the text need not be terminated.
    EXPECT_TEXT(Format(u"%.3s", unterminated), u"abc");
    EXPECT_TEXT(Format(u"%p", reinterpret_cast<void *>(0x1234)), u"0x1234");
    EXPECT_TEXT(Format(u"%p", static_cast<void *>(nullptr)), u"0x0");
    EXPECT_TEXT(Format(u"%8p|", reinterpret_cast<void *>(0xABC)), u"   0xabc|");
}

TEST(FormatText, WidthAndPrecisionArguments)
{
    EXPECT_TEXT(Format(u"%*d|", 5, 42), u"   42|");
    EXPECT_TEXT(Format(u"%*d|", -4, 7), u"7   |"); // a negative width aligns left
    EXPECT_TEXT(Format(u"%.*f", 2, 3.14159), u"3.14");
    EXPECT_TEXT(Format(u"%.*f", -1, 3.14159), u"3.141590"); // a negative precision is none
    EXPECT_TEXT(Format(u"%*.*s|", 6, 2, u"abcdef"), u"    ab|");
    EXPECT_TEXT(Format(u"%1%*d|", 5, 42), u"   42|");
}

TEST(FormatText, NumberedArgumentsAreReordered)
{
    EXPECT_TEXT(Format(u"%2%s and %1%s", u"A", u"B"), u"B and A");
    EXPECT_TEXT(Format(u"%2%d %1%s", u"x", 5), u"5 x");
    EXPECT_TEXT(Format(u"%1%-4s|%2%04d", u"ab", 7), u"ab  |0007");
    // Integers, longs, reals and pointers travel in different registers: each is fetched
    // by its own kind, in the order of the argument numbers.
    EXPECT_TEXT(Format(u"%3%.1f %1%ld %2%s %4%c", 7L, u"t", 2.5, 'z'), u"2.5 7 t z");
    // An argument that no directive names is skipped.
    EXPECT_TEXT(Format(u"%1%d %3%d", 1, 2, 3), u"1 3");
    // Several directives may name one argument.
    EXPECT_TEXT(Format(u"%1%s-%1%s-%2%d", u"ab", 9), u"ab-ab-9");
}

TEST(FormatText, ManyArgumentsBeyondTheRegisters)
{
    // Twelve integers and twelve reals, numbered backwards: more than the host passes in
    // registers of either class.
    std::u16string format;
    for (int i = 24; i >= 1; --i)
        format += u"%" + std::u16string(1, u'0' + i / 10).substr(i < 10) + std::u16string(1, u'0' + i % 10) +
                  (i % 2 ? u"%d " : u"%.1f ");
    std::u16string text = Format(format.c_str(), 1, 2.5, 3, 4.5, 5, 6.5, 7, 8.5, 9, 10.5, 11, 12.5, 13, 14.5,
                                 15, 16.5, 17, 18.5, 19, 20.5, 21, 22.5, 23, 24.5);
    EXPECT_TEXT(text,
                u"24.5 23 22.5 21 20.5 19 18.5 17 16.5 15 14.5 13 12.5 11 10.5 9 8.5 7 6.5 5 4.5 3 2.5 1 ");
}

TEST(FormatText, CountDirective)
{
    std::int16_t shortCount = -1;
    std::int32_t longCount = -1;
    EXPECT_TEXT(Format(u"ab%ncde%ln!", &shortCount, &longCount), u"abcde!");
    EXPECT_EQ(shortCount, 2);
    EXPECT_EQ(longCount, 5);
}

TEST(FormatText, WritesOnlyWithinTheCapacity)
{
    TRV_ICHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(FormatText(buffer, 4, u"%s", u"abcdef"), 3);
    EXPECT_TEXT(buffer, u"abc");
    EXPECT_EQ(buffer[4], u'#');

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(FormatText(buffer, 6, u"%30000d", 1), 5); // a wide field is cut too
    EXPECT_TEXT(buffer, u"     ");
    EXPECT_EQ(buffer[6], u'#');

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(FormatText(buffer, 1, u"abc"), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], u'#');
    EXPECT_EQ(FormatText(buffer, 0, u"abc"), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(FormatText(nullptr, 10, u"abc"), 0);
    EXPECT_EQ(FormatText(buffer, 8, nullptr), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(FormatText, OverlongFormatsAndNumbersStayInTheirBuffers)
{
    // The rewritten format holds 511 characters; a directive that does not fit whole is
    // left out with the rest, and its argument is not taken.
    std::u16string fits = std::u16string(509, u'a') + u"%s";
    EXPECT_EQ(Format(fits.c_str(), u"X").size(), 510u);
    std::u16string cut = std::u16string(510, u'a') + u"%s" + u"tail";
    EXPECT_TEXT(Format(cut.c_str(), u"X"), std::u16string(510, u'a'));
    // Position numbers, widths and precisions that overflow any integer saturate.
    TRV_ICHAR buffer[16];
    EXPECT_EQ(FormatText(buffer, 16, u"%99999999999999999999%d", 1), 15);
    EXPECT_TEXT(Format(u"%.99999999999999999999s|", u"ab"), u"ab|");
}

TEST(FormatText, LocaleDigits)
{
    // Chinese digits, then the multipliers ten, hundred, thousand and ten thousand.
    const char16_t chinese[] = u"\u3007\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D"
                               u"\u5341\u767E\u5343\u842C";
    const char16_t arabic[] = u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";
    const TRV_FORMAT_DIGITS digits{chinese, arabic};
    struct CASE
    {
        int value;
        const char16_t *expected;
    } const cases[] = {
        {0, u"\u3007"},
        {20, u"\u4E8C\u5341"},                                 // two ten
        {12, u"\u4E00\u5341\u4E8C"},                           // one ten two
        {100, u"\u767E"},                                      // hundred
        {105, u"\u767E\u4E94"},                                // hundred five
        {1234, u"\u4E00\u5343\u4E8C\u767E\u4E09\u5341\u56DB"}, // one thousand two hundred three ten four
        {-1001, u"-\u4E00\u5343\u4E00"},
        {12345, u"\u4E00\u842C\u4E8C\u5343\u4E09\u767E\u56DB\u5341\u4E94"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TEXT(FormatWithDigits(digits, u"%d", c.value), c.expected);
    }
    // Beyond the last multiplier the digits are positional.
    EXPECT_TEXT(FormatWithDigits(digits, u"%ld", 123456L), u"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D");
    EXPECT_TEXT(FormatWithDigits(digits, u"%u", 7), u"\u4E03");
    // 'a' takes the alternative digits; hexadecimal and octal stay ASCII.
    EXPECT_TEXT(FormatWithDigits(digits, u"%ad", 12), u"\u0661\u0662");
    EXPECT_TEXT(FormatWithDigits(digits, u"%x %o", 26, 8), u"1a 10");
}

TEST(FormatText, MissingOrShortDigitStringsFallBack)
{
    const char16_t shortDigits[] = u"\u0660\u0661\u0662";
    const TRV_FORMAT_DIGITS cases[] = {{nullptr, nullptr}, {shortDigits, shortDigits}, {u"", u""}};
    for (const TRV_FORMAT_DIGITS &digits : cases)
    {
        EXPECT_TEXT(FormatWithDigits(digits, u"%d", 1234), u"1234");
        EXPECT_TEXT(FormatWithDigits(digits, u"%ad", 56), u"56");
    }
    EXPECT_EQ(Format(u"%d", 1234), u"1234");
}

// Installs a default locale with the given digit strings for the life of the fixture.
class DEFAULT_LOCALE_DIGITS : public testing::Test
{
protected:
    void Use(const TRV_ICHAR *digits, const TRV_ICHAR *altDigits)
    {
        locale.data.digitChars = digits;
        locale.data.altDigitChars = altDigits;
        TRV_LOCALE_MANAGER::defaultLocale = &locale;
    }
    void TearDown() override { TRV_LOCALE_MANAGER::defaultLocale = saved; }

    TRV_LOCALE locale;
    TRV_LOCALE *saved = TRV_LOCALE_MANAGER::defaultLocale;
};

TEST_F(DEFAULT_LOCALE_DIGITS, FormatTextWritesDecimalsWithTheDefaultLocale)
{
    Use(u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", u"0123456789\u5341");
    EXPECT_TEXT(Format(u"%d|%u|%x|%ad", 2024, 7, 26, 12), u"\u0662\u0660\u0662\u0664|\u0667|1a|1\u53412");
    // A locale stored without digits (read back as null) or with too few keeps plain ones.
    Use(nullptr, u"01");
    EXPECT_TEXT(Format(u"%d %ad", 42, 42), u"42 42");
}

struct TRANSLATION_CASE
{
    const char16_t *builtin;
    const char16_t *translated;
    bool used;
};

TEST(CheckTranslatedFormat, UsesATranslationOnlyWhenItFitsTheArguments)
{
    const TRANSLATION_CASE cases[] = {
        {u"%s has %d items", u"%2%d Elemente in %1%s", true},
        {u"%s has %d items", u"%1%s: %2%d", true},
        {u"%s has %d items", u"%2%d", true}, // an argument may be left out
        {u"%s has %d items", u"no directives", true},
        {u"%s has %d items", u"%1%s %2%s", false},      // text where a number is passed
        {u"%s has %d items", u"%1%s %2%ld", false},     // 32 bits where 16 are passed
        {u"%s has %d items", u"%1%s %3%d", false},      // names a missing argument
        {u"%s has %d items", u"%s %d %d", false},       // more than there are
        {u"%s has %d items", u"%1%s %1%s %2%d", false}, // more directives than arguments
        {u"%s has %d items", u"%1%n %2%d", false},      // a count pointer where a text is passed
        {u"%s has %d items", u"%1%p %2%d", false},
        {u"%s has %d items", u"%1%*s", false}, // a width argument where a text is passed
        {u"%f and %s", u"%2%s", false},        // skips a real before a named argument
        {u"%s and %f", u"%1%s", true},         // leaving out a trailing real is fine
        {u"%d%%", u"%1%d %%", true},
        {u"%s", nullptr, false},
    };
    for (const TRANSLATION_CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.builtin) + " / " + (c.translated ? Narrow(c.translated) : "null"));
        const TRV_ICHAR *chosen = CheckTranslatedFormat(c.translated, c.builtin);
        EXPECT_EQ(chosen, c.used ? c.translated : c.builtin);
    }
    // A translation whose rewritten form does not fit whole is not used.
    std::u16string overlong = std::u16string(600, u'x') + u"%1%s";
    const TRV_ICHAR *builtin = u"%s";
    EXPECT_EQ(CheckTranslatedFormat(overlong.c_str(), builtin), builtin);
    EXPECT_EQ(CheckTranslatedFormat(u"%1%s", nullptr), nullptr);
}

std::u16string Translated(const char16_t *translated, const char16_t *builtin, ...)
{
    TRV_ICHAR buffer[200];
    std::va_list arguments;
    va_start(arguments, builtin);
    FormatTranslatedTextV(buffer, 200, translated, builtin, arguments);
    va_end(arguments);
    return buffer;
}

TEST(FormatTranslatedText, FallsBackAndIgnoresCounts)
{
    EXPECT_TEXT(Translated(u"%2%d Elemente in %1%s", u"%s has %d items", u"Kiste", 3),
                u"3 Elemente in Kiste");
    // A translation that would read a text pointer as a number is replaced by the en text.
    EXPECT_TEXT(Translated(u"%1%d %2%s", u"%s has %d items", u"box", 3), u"box has 3 items");
    std::int16_t count = -1;
    EXPECT_TEXT(Translated(u"xyz%1%n", u"ab%n", &count), u"xyz");
    EXPECT_EQ(count, -1); // %n stores nothing in a translated text
    EXPECT_TEXT(Translated(nullptr, u"ab%n", &count), u"ab");
    EXPECT_EQ(count, 2);
    EXPECT_TEXT(Translated(u"%1%s", nullptr, u"x"), u"");
}

} // namespace
