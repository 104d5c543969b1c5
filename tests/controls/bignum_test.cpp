// The big-number field: the number and its text, the check with its report, steps in
// units within the ranges.
#include "controls/bignum.hpp"

#include "controls/range_list.hpp"
#include "foundation/text/string.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The decimals are left out here so that a case can OR in its own count, as with NMF_DECIMALS(2)
// below and NMF_DECIMALS(40) in the last test.
constexpr std::uint16_t MONEY = NMF_CURRENCY | NMF_GROUPING;

class BIGNUM_TEST : public LOCALE_VALUE_TEST
{
protected:
    void Make(const TRV_ICHAR *initial, const TRV_ICHAR *range = nullptr, std::uint16_t numberFlags = 0,
              std::uint16_t flags = 0)
    {
        // The number ends with this call, while the tests go on reading field->value, so they rely
        // on the field not keeping this address. A null initial passes the field a null number.
        TRV_DECIMAL number(initial);
        field =
            std::make_unique<UIW_BIGNUM>(2, 3, 20, initial ? &number : nullptr, range, numberFlags, flags);
    }
    // A field on the screen with the text as the user left it.
    void Typed(const TRV_ICHAR *initial, const TRV_ICHAR *range, const TRV_ICHAR *typed)
    {
        Make(initial, range, NMF_DECIMALS(2));
        Show(*field);
        reporter.watched = field.get();
        // The text goes into the field's buffer first and is then handed to SetText. The size is
        // one more than maxLength, which counts characters without the terminator. The field's
        // value is not touched here: it stays at the initial number until a check reads the text.
        CopyTextWithin(field->text, typed, field->maxLength + 1);
        field->SetText(field->text);
    }
    static std::string Shown(TRV_DECIMAL &number, std::uint16_t flags = NMF_DECIMALS(2))
    {
        // Two decimals are the default, so a comparison through this helper cannot see a
        // difference in the third one; tests that care pass their own count.
        TRV_ICHAR text[80];
        number.Export(text, 80, flags);
        return Narrow(text);
    }
    std::unique_ptr<UIW_BIGNUM> field;
};

TEST_F(BIGNUM_TEST, TheTextShowsTheNumberInTheFieldsForm)
{
    // The machine's country settings are the default locale's: a known one is used here.
    Make(u"-1234.5", nullptr, MONEY | NMF_DECIMALS(2));
    value_fixture::UseLocale(*field->value, u"DE");
    // Setting the field's own value again writes the text anew, now with the German locale: point
    // for groups, comma for decimals, currency after the number.
    field->SetValue(field->value);
    EXPECT_EQ(Narrow(field->text), "-1.234,50 DM");
    // The German locale has to be released while the value still points to it; after the next line
    // nothing would lead back to it.
    TRV_LOCALE_MANAGER::Instance().Release(field->value->locale);
    field->value->locale = TRV_LOCALE_MANAGER::ObtainLocale(nullptr);
    EXPECT_EQ(field->objectIds[0], ID_BIGNUM);
    EXPECT_EQ(field->objectIds[1], ID_NUMBER);
    EXPECT_EQ(field->objectIds[2], ID_STRING);
    EXPECT_EQ(std::u16string(field->TypeName()), u"UIW_BIGNUM");
    EXPECT_EQ(field->Factory(), &UIW_BIGNUM::New);

    // Without a decimal count the text shows all 8 decimals a number holds, and a null value
    // counts as zero.
    field->numberFlags = 0;
    field->SetValue(nullptr);
    EXPECT_EQ(Narrow(field->text), "0.00000000");

    // These 23 digits are more than a double can hold, so the exact text shows that no digit is
    // lost between text and number.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"12345678901234567890.125"));
    EXPECT_EQ(Narrow(field->text), "12345678901234567890.12500000");
    TRV_DECIMAL read;
    // Given a number, the query fills it and returns it; given null, it returns the field's own
    // value instead.
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, &read), &read);
    EXPECT_EQ(Shown(read, NMF_DECIMALS(3)), "12345678901234567890.125");
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, nullptr), field->value);
}

TEST_F(BIGNUM_TEST, NoValueStartsEmpty)
{
    // OBJF_NO_VALUE wins over the 5 passed in: the value is empty, and so is the text.
    Make(u"5", nullptr, 0, OBJF_NO_VALUE);
    EXPECT_TRUE(field->value->IsEmpty());
    EXPECT_TRUE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(Narrow(field->text), "");
}

TEST_F(BIGNUM_TEST, ARefusedNumberIsReported)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *message;
        std::int16_t afterCancel;
    };
    // Text that is not a number gives NUMBER_INVALID even without a range, while a number outside
    // the ranges gives 0 after its report. The message quotes the text as typed but writes the
    // limits in the field's form: 100.5 against 100.00. An open range names its one limit, a list
    // names each of its ranges.
    const CASE cases[] = {
        {u"", u"1234567890123456789012345678901", "The number 1234567890123456789012345678901 is invalid.",
         NUMBER_INVALID},
        {u"0..100", u"100.5", "The number 100.5 is not in the range 0.00..100.00.", 0},
        {u"10..", u"5", "The number 5 is less than 10.00.", 0},
        {u"..-0.5", u"0", "The number 0 is greater than -0.50.", 0},
        {u"0..1/2.5..3", u"2", "The number 2 is not in the range 0.00..1.00, 2.50..3.00.", 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.typed));
        Typed(u"1", c.range, c.typed);
        reporter.reports.clear();
        EXPECT_EQ(field->CheckValue(true), c.afterCancel);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(LastReport(), c.message);
        EXPECT_TRUE(reporter.reports[0].watchedInCallback);
        EXPECT_FALSE(field->status & OBJS_IN_CALLBACK);
        EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
        // Each check starts afresh: the invalid text keeps giving its state.
        EXPECT_EQ(field->CheckValue(true), c.afterCancel);
    }
}

TEST_F(BIGNUM_TEST, AReportMarksTheCheckCancelledWhateverTheAnswer)
{
    Typed(u"50", u"0..100", u"150");
    reporter.answer = ERROR_OK_CANCEL;
    // The refused loss of the current state answers -1, and the text goes from 150 back to the
    // 50.00 the value still holds.
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
    EXPECT_EQ(Narrow(field->text), "50.00");
    EXPECT_EQ(Shown(*field->value), "50.00");
}

TEST_F(BIGNUM_TEST, ANumberInTheRangesPassesAndIsWrittenAgain)
{
    // 1234.5 lies outside 0..100 and passes by the second range alone, which has no upper limit.
    Typed(u"1", u"0..100/1000..", u"1234.5");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(Narrow(field->text), "1234.50");
    EXPECT_EQ(Shown(*field->value), "1234.50");
}

TEST_F(BIGNUM_TEST, StepsMoveByUnitsWithinTheRanges)
{
    struct CASE
    {
        const char16_t *range, *start;
        bool upward, inSpin;
        const char *shown;
    };
    // From 99.5 a step up gives 100.5, beyond 100. In a spin control it wraps to the lower limit 0
    // if there is one, otherwise the number stays. In a list, 10 plus 1 falls in the gap, so the
    // step lands on 20, and 20 minus 1 lands on 10.
    const CASE cases[] = {
        {nullptr, u"99.5", true, false, "100.50"},       {nullptr, u"-0.25", false, false, "-1.25"},
        {u"..100", u"99.5", true, true, "99.50"},        {u"0..100", u"99.5", true, true, "0.00"},
        {u"0..100", u"99.5", true, false, "99.50"},      {u"0..10/20..30", u"10", true, false, "20.00"},
        {u"0..10/20..30", u"20", false, false, "10.00"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.start));
        Make(c.start, c.range, NMF_DECIMALS(2));
        STAND_IN spin(0, 0, 20, 1);
        if (c.inSpin) PutInSpinControl(spin, *field, false);
        std::int32_t count = 1;
        field->Query(c.upward ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &count);
        EXPECT_EQ(Narrow(field->text), c.shown);
        EXPECT_EQ(Shown(*field->value), c.shown);
        // The field lives on until the next Make, but spin ends with this pass, so the field must
        // not keep it as its parent.
        field->parent = nullptr;
    }
    EXPECT_TRUE(reporter.reports.empty());
}

} // namespace

// However many decimals the number flags ask for (the high byte takes up to 254), the
// text keeps the number: a form too long for the field's text shows the 8 decimals the
// number holds, and leaving the field reads back the value it was given.
TEST_F(BIGNUM_TEST, ManyDecimalsKeepTheNumber)
{
    struct CASE
    {
        const char16_t *initial;
        std::uint16_t numberFlags;
    };
    const CASE cases[] = {
        {u"-1234.5", NMF_DECIMALS(254)},
        {u"5", NMF_DECIMALS(120)},
        {u"-1234.5", NMF_DECIMALS(60) | NMF_PARENTHESES},
        {u"-99999999999999999999999999999.5", NMF_DECIMALS(40) | MONEY},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.initial) + " " + std::to_string(c.numberFlags));
        TRV_DECIMAL given(c.initial);
        // The expected text comes from the given number itself, before a field has handled it.
        const std::string expected = Shown(given, NMF_DECIMALS(8));
        Make(c.initial, nullptr, c.numberFlags);
        Show(*field);
        EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
        EXPECT_EQ(Shown(*field->value, NMF_DECIMALS(8)), expected);
        EXPECT_EQ(Shown(*field->GetValue(), NMF_DECIMALS(8)), expected);
    }
    Make(u"-1234.5", nullptr, NMF_DECIMALS(254));
    EXPECT_EQ(Narrow(field->text), "-1234.50000000");
    // A shorter text keeps the digits that lead: the decimals it cannot hold are cut.
    field->maxLength = 10;
    // The full form has 14 characters; the first ten of them are "-1234.5000", which still reads
    // back as the same number.
    field->SetValue(field->value);
    EXPECT_EQ(Narrow(field->text), "-1234.5000");
    EXPECT_EQ(Shown(*field->GetValue()), "-1234.50");
}
