// The real field: its three text formats, the check with bounds in the field's format,
// steps by a 32-bit delta, and the caller's cell.
#include "controls/real.hpp"

#include "controls/range_list.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{

using REAL_TEST = VALUE_TEST;

// Tests a field of doubles by setting its text or value, sending it events and queries, and
// comparing text, value and reported messages. Field builds most of the objects; the shared
// fixture supplies the screen and the reporter whose answer decides whether a refused number
// stands or the previous one returns. Since initial is a parameter that ends with the call,
// OBJF_USER_BUFFER must not be passed through Field: such a field would go on pointing at it. The
// last test therefore builds its field directly on a living cell.
std::unique_ptr<UIW_REAL> Field(double initial, const TRV_ICHAR *range = nullptr,
                                std::uint16_t numberFlags = 0, std::uint16_t flags = 0)
{
    return std::make_unique<UIW_REAL>(2, 3, 20, &initial, range, numberFlags, flags);
}

TEST_F(REAL_TEST, NumberFlagsChooseTheFormat)
{
    struct CASE
    {
        std::uint16_t numberFlags;
        double value;
        const char *shown;
    };
    // The 0x0F00 digit here counts significant digits, not decimals: 0x0300 gives 3.14, and 0x0100
    // leaves 25 one digit, the tie rounding up to 3e+01. Zero gives up to six digits.
    const CASE cases[] = {
        {0x0000, 3.14159, "3.14159"},
        {0x0300, 3.14159, "3.14"},
        {NMF_EXPONENT, 3.14159, "3.141590e+00"},
        {NMF_EXPONENT | 0x0300, 3.14159, "3.141590e+00"}, // the exponent form wins
        {0x0000, 1e20, "1e+20"},
        {0x0000, -0.5, "-0.5"},
        {0x0100, 25.0, "3e+01"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.shown);
        auto field = Field(c.value, nullptr, c.numberFlags);
        EXPECT_EQ(Narrow(field->text), c.shown);
    }
}

TEST_F(REAL_TEST, TheValueAndItsQueries)
{
    auto field = Field(2.5);
    EXPECT_EQ(field->objectId, ID_REAL);
    EXPECT_EQ(field->objectIds[1], ID_NUMBER);
    EXPECT_EQ(field->objectIds[2], ID_STRING);
    EXPECT_EQ(std::u16string(field->TypeName()), u"UIW_REAL");

    // A null value sets the field to zero; it does not leave the old 2.5 standing.
    field->SetValue(nullptr);
    EXPECT_EQ(Narrow(field->text), "0");
    const double given = 0.125;
    field->Query(QUERY_SET_VALUE, const_cast<double *>(&given));
    EXPECT_EQ(Narrow(field->text), "0.125");
    // The number can be read straight after the text is set, without the field being left first.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"1.5e3"));
    double read = 0;
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, &read), &read);
    EXPECT_EQ(read, 1500.0);
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, nullptr), nullptr);
}

TEST_F(REAL_TEST, NewNumberFlagsShowTheValueAgainOnTheScreen)
{
    auto field = Field(2.5);
    Show(*field);
    std::uint16_t bits = NMF_EXPONENT;
    field->Query(QUERY_SET_FLAGS, &bits);
    // Setting the flags alone leaves the text as it was; only QUERY_FLAGS_CHANGED formats the
    // value again.
    EXPECT_EQ(Narrow(field->text), "2.5");
    field->Query(QUERY_FLAGS_CHANGED, nullptr);
    EXPECT_EQ(Narrow(field->text), "2.500000e+00");
    EXPECT_EQ(Text(3, 2, 13), "2.500000e+00");
}

class REAL_CHECK_TEST : public REAL_TEST
{
protected:
    // The typed text is set last, so initial remains the previous value that an OK can bring back.
    // The reporter is pointed at the new field each time because the assignment destroys the one
    // it watched before.
    void Make(double initial, const TRV_ICHAR *range, const TRV_ICHAR *typed, std::uint16_t numberFlags = 0)
    {
        field = Field(initial, range, numberFlags);
        Show(*field);
        reporter.watched = field.get();
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(typed));
    }
    std::unique_ptr<UIW_REAL> field;
};

TEST_F(REAL_CHECK_TEST, RefusalsShowTheBoundsInTheFieldsFormat)
{
    struct CASE
    {
        const char16_t *range, *typed;
        std::uint16_t numberFlags;
        const char *message;
    };
    // Only the bounds go through the field's format; the refused number is quoted as typed. With
    // NMF_EXPONENT the bound 1e3 becomes 1.000000e+03 while 2000 stays 2000.
    const CASE cases[] = {
        {u"1.5..2.25", u"2.5", 0, "The number 2.5 is not in the range 1.5..2.25."},
        {u"1.234..5.678", u"9", 0x0200, "The number 9 is not in the range 1.2..5.7."},
        {u"0.5..", u"0.25", 0, "The number 0.25 is less than 0.5."},
        {u"..1e3", u"2000", 0, "The number 2000 is greater than 1000."},
        {u"..1e3", u"2000", NMF_EXPONENT, "The number 2000 is greater than 1.000000e+03."},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.message);
        Make(1.0, c.range, c.typed, c.numberFlags);
        reporter.reports.clear();
        // The result is 0 although the number is refused, because the reporter's default answer
        // lets it stand.
        EXPECT_EQ(field->CheckValue(true), 0);
        EXPECT_EQ(LastReport(), c.message);
    }
}

TEST_F(REAL_CHECK_TEST, LeavingNormalisesAndOkRestores)
{
    Make(1.0, u"..10", u"2.50");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Narrow(field->text), "2.5");
    EXPECT_EQ(*field->value, 2.5);

    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"12"));
    reporter.answer = ERROR_OK_CANCEL;
    EXPECT_EQ(Send(*field, ACT_ACTIVATE), -1);
    // The value restored is 2.5, accepted when the field was last left, and not the 1.0 it was
    // built with.
    EXPECT_EQ(*field->value, 2.5);
    EXPECT_EQ(Narrow(field->text), "2.5");
    EXPECT_TRUE(reporter.reports.at(0).watchedInCallback);
}


// A number beyond the doubles reads as an infinity, whose text ("Inf") would read back
// as 0 the next time the field is left.
TEST_F(REAL_CHECK_TEST, ANumberBeyondTheDoublesIsRefusedAndKeptFinite)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *message, *shown;
    };
    // Without a range, null or empty, the limits of a double are shown. An open range such as 0..
    // would admit an infinity, so it gets the same message, whereas 0..10 excludes the number by
    // itself and shows its own bounds.
    const CASE cases[] = {
        {nullptr, u"1e400", "The number 1e400 is not in the range -1.79769e+308..1.79769e+308.", "1.79769e+308"},
        {u"", u"-1e400", "The number -1e400 is not in the range -1.79769e+308..1.79769e+308.", "-1.79769e+308"},
        {u"0..", u"1e400", "The number 1e400 is not in the range -1.79769e+308..1.79769e+308.", "1.79769e+308"},
        {u"0..10", u"1e400", "The number 1e400 is not in the range 0..10.", "1.79769e+308"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.message);
        Make(1.0, c.range, c.typed);
        reporter.reports.clear();
        // Cancel: the typed number stands, as near as the field can hold it.
        EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
        EXPECT_EQ(LastReport(), c.message);
        EXPECT_EQ(Narrow(field->text), c.shown);
        // The value is the exact largest double, though its text is rounded to six digits.
        EXPECT_EQ(std::fabs(*field->value), std::numeric_limits<double>::max());
        EXPECT_EQ(*field->value < 0, c.typed[0] == u'-');
    }

    // OK brings the previous value back.
    Make(2.5, nullptr, u"1e999");
    // The rows above rely on the default answer, so this is set only after them.
    reporter.answer = ERROR_OK_CANCEL;
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_EQ(*field->value, 2.5);
    EXPECT_EQ(Narrow(field->text), "2.5");

    // The largest double itself stands, and so does its text as the field shows it.
    Make(1.0, nullptr, u"1.7976931348623157e308");
    reporter.reports.clear();
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(*field->value, std::numeric_limits<double>::max());
    // This second leave starts from the shortened text 1.79769e+308. It lies just below the
    // largest double, so it reads as finite and brings no message.
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(Narrow(field->text), "1.79769e+308");
}
TEST_F(REAL_TEST, StepsTakeAThirtyTwoBitDelta)
{
    struct CASE
    {
        const char16_t *range;
        bool spin;
        double start;
        std::int32_t delta;
        bool up;
        double result;
    };
    // 9.5 + 1 leaves 0..10, so a lone field stays at 9.5 and one in a spin control wraps to 0. 5 +
    // 1 falls in the gap before 10..15 and jumps to 10. The last delta, 100000, does not fit in 16
    // bits, so a narrowed delta would fail that row.
    const CASE cases[] = {
        {u"0..10", false, 9.5, 1, true, 9.5},
        {u"0..10", true, 9.5, 1, true, 0.0},
        {u"0..10", true, 0.5, 1, false, 10.0},
        {u"1..5/10..15", false, 5.0, 1, true, 10.0},
        {u"1.5..2.5/3.5..4.5", false, 3.5, 1, false, 2.5},
        {u"", false, 0.25, 100000, true, 100000.25},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " from " + std::to_string(c.start));
        double start = c.start;
        UIW_REAL field(0, 0, 20, &start, c.range);
        STAND_IN spin(0, 0, 20, 1);
        if (c.spin) PutInSpinControl(spin, field, false);
        std::int32_t delta = c.delta;
        field.Query(c.up ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &delta);
        EXPECT_EQ(*field.value, c.result);
        // The spin control is declared after the field and so destroyed first; the field must not
        // still name it as parent by then.
        field.parent = nullptr;
    }
}

TEST_F(REAL_TEST, TheCallersCellFollowsTheField)
{
    double cell = 1.25;
    {
        // With this flag the field works on the caller's cell itself. The inner block ends the
        // field before the last check, which shows that the cell outlives it with its value.
        UIW_REAL field(2, 3, 20, &cell, nullptr, 0, OBJF_USER_BUFFER);
        EXPECT_EQ(field.value, &cell);
        Show(field);
        // The cursor goes to the end first, so the 5 is appended to 1.25 and makes 1.255.
        Send(field, ACT_LINE_END);
        Type(field, "5");
        Send(field, SYS_LOSE_CURRENT);
        EXPECT_EQ(cell, 1.255);
    }
    EXPECT_EQ(cell, 1.255);
}

} // namespace
