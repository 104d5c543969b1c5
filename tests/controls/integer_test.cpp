// The integer field: the value cell and its text, the check on leaving and activation
// with its report, steps within the ranges, the caller's cell, and the queries.
#include "controls/integer.hpp"

#include "controls/range_list.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/string.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using INTEGER_TEST = VALUE_TEST;

std::unique_ptr<UIW_INTEGER> Field(std::int16_t initial, const TRV_ICHAR *range = nullptr,
                                   std::uint16_t flags = 0)
{
    return std::make_unique<UIW_INTEGER>(2, 3, 10, &initial, range, 0, flags);
}

TEST_F(INTEGER_TEST, TheTextShowsTheValue)
{
    auto field = Field(42);
    EXPECT_EQ(Narrow(field->text), "42");
    EXPECT_EQ(*field->value, 42);
    EXPECT_EQ(field->maxLength, UIW_INTEGER::TEXT_LENGTH);

    // A null value is no error here: the field falls back to 0 and shows it.
    field->SetValue(nullptr);
    EXPECT_EQ(Narrow(field->text), "0");
    const std::int16_t negative = -123;
    field->Query(QUERY_SET_VALUE, const_cast<std::int16_t *>(&negative));
    EXPECT_EQ(Narrow(field->text), "-123");

    // The value comes from the text, as typed.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"  77abc"));
    std::int16_t read = 0;
    // The text is read past its leading blanks up to the first character that is no digit, so "
    // 77abc" gives 77. The query answers the pointer it was handed and also brings the field's own
    // cell up to date, which a plain read of the cell would not do.
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, &read), &read);
    EXPECT_EQ(read, 77);
    EXPECT_EQ(*field->value, 77);
}

TEST_F(INTEGER_TEST, AQueryForTheValueWithoutDataChangesNothing)
{
    auto field = Field(5);
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"9"));
    // Without a place to put the number the text is not read at all: the cell stays 5 although the
    // text already says 9.
    EXPECT_EQ(field->Query(QUERY_GET_VALUE, nullptr), nullptr);
    EXPECT_EQ(*field->value, 5);
}

TEST_F(INTEGER_TEST, TheCellTakesTheNearestNumberItHolds)
{
    auto field = Field(0);
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"40000"));
    // The text is read as a wide number and then held at the nearest end of the cell. Cutting
    // 40000 to 16 bits would give -25536, and -65541 below would turn into -5, a number that looks
    // valid.
    EXPECT_EQ(field->GetValue(), 32767);
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"-65541"));
    EXPECT_EQ(field->GetValue(), -32768);
}

TEST_F(INTEGER_TEST, TheClassChainAndNumberFlags)
{
    auto field = Field(0);
    EXPECT_EQ(field->objectId, ID_INTEGER);
    // The ids run from the class itself down to its base, so a request addressed to a base class
    // can be matched along this chain.
    EXPECT_EQ(field->objectIds[0], ID_INTEGER);
    EXPECT_EQ(field->objectIds[1], ID_NUMBER);
    EXPECT_EQ(field->objectIds[2], ID_STRING);
    EXPECT_EQ(field->objectIds[3], ID_WINDOW_OBJECT);
    EXPECT_EQ(std::u16string(field->TypeName()), u"UIW_INTEGER");
    EXPECT_EQ(field->Factory(), &UIW_INTEGER::New);

    std::uint16_t bits = 0x0300;
    // Sent without a class id the flags go to the field's own class, just as with ID_INTEGER
    // below. Setting 0x0300 and then clearing 0x0100 must leave 0x0200, which shows that clearing
    // takes away the named bits and not the whole word.
    field->Query(QUERY_SET_FLAGS, &bits);
    EXPECT_EQ(field->numberFlags, 0x0300);
    bits = 0x0100;
    field->Query(QUERY_CLEAR_FLAGS, &bits, ID_INTEGER);
    EXPECT_EQ(*static_cast<std::uint16_t *>(field->Query(QUERY_GET_FLAGS, nullptr)), 0x0200);
    // Another class's flags are not numberFlags.
    bits = STF_TO_UPPER;
    field->Query(QUERY_SET_FLAGS, &bits, ID_STRING);
    EXPECT_EQ(field->numberFlags, 0x0200);
    EXPECT_EQ(field->stringFlags, STF_TO_UPPER);
}

// A field on the screen, current, with a range; the text as the user left it.
class INTEGER_CHECK_TEST : public INTEGER_TEST
{
protected:
    // Builds the field, shows it, and enters the text last. The order matters: attaching writes
    // the cell into the text, so a text set before Show would be lost. Each call replaces the
    // field of the call before, which is how the tests run a table of cases through one member.
    void Make(std::int16_t initial, const TRV_ICHAR *range, const TRV_ICHAR *typed, std::uint16_t flags = 0)
    {
        field = Field(initial, range, flags);
        Show(*field);
        // The reporter looks at this field while a report is made, so it must be pointed at the
        // new field whenever one replaces the old.
        reporter.watched = field.get();
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(typed));
    }
    std::unique_ptr<UIW_INTEGER> field;
};

// Goes through the choice of message. A single range open at one end names the bound that was
// missed; everything else lists the ranges.
TEST_F(INTEGER_CHECK_TEST, ARefusedValueIsReportedWithTheRanges)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *message;
    };
    // The ranges as written are tested first and the cell's ends second. So 65541 against 0..10 is
    // reported with 0..10, though its low 16 bits are 5 and would pass, while 40000 lies within
    // 0..50000 and is refused with the ends of the cell. A lone 7 counts as 7..7, and the third
    // dot of 1...5 is passed over.
    const CASE cases[] = {
        {u"1..10/20..30", u"15", "The number 15 is not in the range 1..10, 20..30."},
        {u"5..", u"3", "The number 3 is less than 5."},
        {u"..5", u"7", "The number 7 is greater than 5."},
        {u"7", u"8", "The number 8 is not in the range 7..7."},
        {u"1...5", u"6", "The number 6 is not in the range 1..5."},
        // Two ranges with one bound each are a list, not a single bound.
        {u"10../..0", u"5", "The number 5 is not in the range 10.., ..0."},
        // The text as typed, the bounds as the field writes them.
        {u"01..05", u"0009", "The number 0009 is not in the range 1..5."},
        // The whole number is tested, never the 16 bits the cell would keep of it.
        {u"0..10", u"65541", "The number 65541 is not in the range 0..10."},
        {u"", u"40000", "The number 40000 is not in the range -32768..32767."},
        {u"0..50000", u"40000", "The number 40000 is not in the range -32768..32767."},
        {u"..0", u"-99999", "The number -99999 is not in the range -32768..32767."},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.typed));
        Make(1, c.range, c.typed);
        // The reporter outlives the cases, so it is emptied here for the count of exactly one
        // report to hold in each round.
        reporter.reports.clear();
        // Cancelled: the typed value stands.
        EXPECT_EQ(field->CheckValue(true), 0);
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(LastReport(), c.message);
        EXPECT_EQ(reporter.reports[0].flags, ERROR_OK_CANCEL);
        EXPECT_EQ(reporter.reports[0].desktop, &desktop);
        EXPECT_FALSE(reporter.reports[0].titled);
        EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
        // A check called directly leaves the characters alone: 0009 stays 0009. It is the leaving
        // event that writes a kept value again, as the cancel test below shows.
        EXPECT_EQ(Narrow(field->text), Narrow(c.typed));
    }
}

TEST_F(INTEGER_CHECK_TEST, AValueInTheRangesPassesAndIsWrittenAgain)
{
    struct CASE
    {
        const char16_t *range, *typed;
        const char *shown;
    };
    const CASE cases[] = {
        {u"1..10/20..30", u"25", "25"}, {u"7", u"7", "7"},          {u"1...5", u"5", "5"}, {u"", u"007", "7"},
        {u"-3..-1", u"-2", "-2"},       {u"..5/10..", u"12", "12"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " " + Narrow(c.typed));
        Make(1, c.range, c.typed);
        // The mark of an earlier cancelled check is set by hand, to show that a passing check
        // takes it away.
        field->status |= OBJS_CHECK_CANCELLED;
        EXPECT_EQ(field->CheckValue(true), 0);
        EXPECT_TRUE(reporter.reports.empty());
        EXPECT_EQ(Narrow(field->text), c.shown);
        EXPECT_FALSE(field->status & OBJS_CHECK_CANCELLED);
    }
}

TEST_F(INTEGER_CHECK_TEST, LeavingNormalisesTheText)
{
    Make(3, u"1..10", u"007");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(Narrow(field->text), "7");
    EXPECT_EQ(*field->value, 7);
    // Columns 2 to 4 of the screen line: the 7 moves to the front and the two places that held the
    // rest of "007" are blanked.
    EXPECT_EQ(Text(3, 2, 4), "7  ");
}

TEST_F(INTEGER_CHECK_TEST, OkAfterARefusalBringsThePreviousValueBack)
{
    // Leaving the field and activating it run the same check, so both must refuse in the same way.
    for (EVENT_TYPE code : {SYS_LOSE_CURRENT, ACT_ACTIVATE})
    {
        SCOPED_TRACE(code);
        Make(5, u"1..10", u"15");
        reporter.answer = ERROR_OK_CANCEL;
        // The answer -1 tells the sender that the event was refused. The cell still holds 5 at
        // that point, and the text is written again from it.
        EXPECT_EQ(Send(*field, code), -1);
        ASSERT_EQ(reporter.reports.size(), 1u);
        // The report is made with OBJS_IN_CALLBACK set on the field. Should the report itself take
        // the field's focus away, the second check this would start is held back; the mark has to
        // be gone again afterwards, or later checks would not run.
        EXPECT_TRUE(reporter.reports[0].watchedInCallback);
        EXPECT_FALSE(field->status & OBJS_IN_CALLBACK);
        EXPECT_EQ(*field->value, 5);
        EXPECT_EQ(Narrow(field->text), "5");
        EXPECT_FALSE(field->status & OBJS_CHECK_CANCELLED);
        reporter.reports.clear();
    }
}

TEST_F(INTEGER_CHECK_TEST, CancelAfterARefusalKeepsTheTypedValue)
{
    Make(5, u"1..10", u"015");
    reporter.answer = 0;
    // Cancel lets the user go on with the refused number: the event succeeds, the cell takes 15
    // although the range ends at 10, and the text is written again without its leading zero.
    // OBJS_CHECK_CANCELLED is what remains to tell that the value did not pass.
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(*field->value, 15);
    EXPECT_EQ(Narrow(field->text), "15");
    EXPECT_TRUE(field->status & OBJS_CHECK_CANCELLED);
    // The next check starts afresh.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"4"));
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_FALSE(field->status & OBJS_CHECK_CANCELLED);
}

TEST_F(INTEGER_CHECK_TEST, WithoutAnErrorSystemThePreviousValueComesBackSilently)
{
    Make(5, u"1..10", u"15");
    // With nobody to ask, a refused value is treated as if the user had answered OK: the event
    // gives -1 and the old value returns.
    UI_WINDOW_OBJECT::errorSystem = nullptr;
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(*field->value, 5);
    EXPECT_EQ(Narrow(field->text), "5");
    EXPECT_EQ(Text(3, 2, 4), "5  ");
    // A check alone answers the state and shows the cell again.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"99"));
    // Reported and cancelled, the same call answers 0. Here the state itself comes back, because
    // no report could settle the matter.
    EXPECT_EQ(field->CheckValue(true), NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(Narrow(field->text), "5");
}

TEST_F(INTEGER_CHECK_TEST, ACheckWithoutReportingAnswersTheStateAlone)
{
    Make(5, u"5..", u"3");
    // The answer is NUMBER_OUT_OF_RANGE even though a report of 3 against "5.." would use the
    // less-than message: the finer distinction serves the wording alone. The text is left as
    // typed, since this form of the check changes nothing.
    EXPECT_EQ(field->CheckValue(false), NUMBER_OUT_OF_RANGE);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(Narrow(field->text), "3");
}

TEST_F(INTEGER_CHECK_TEST, NoCheckRunsInsideACallback)
{
    Make(5, u"1..10", u"15");
    // Stands for an event that arrives while a call-back of the field is running. Leaving then
    // neither checks nor takes the text over, so text and cell differ until the next proper
    // leaving.
    field->status |= OBJS_IN_CALLBACK;
    Send(*field, SYS_LOSE_CURRENT);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(*field->value, 5);
    EXPECT_EQ(Narrow(field->text), "15");
}

TEST_F(INTEGER_CHECK_TEST, AUserCallbackTakesThePlaceOfTheCheck)
{
    // The call-back answers 0, which accepts the value. The range is not consulted any more, yet
    // the field still moves the text into the cell, so 15 arrives there despite 1..10.
    field = std::make_unique<UIW_INTEGER>(2, 3, 10, nullptr, u"1..10", 0, 0,
                                          [](UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE) -> EVENT_TYPE
                                          { return 0; });
    Show(*field);
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"15"));
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_EQ(*field->value, 15);
}

TEST_F(INTEGER_CHECK_TEST, AMissingMessageSkipsTheReport)
{
    Make(5, u"1..10", u"15");
    TRV_LANGUAGE *held = field->language;
    TRV_LANGUAGE empty;
    field->language = &empty;
    // An empty language has no text for the refusal. The check then passes over the report and
    // answers 0, and the field is not marked as cancelled, because nobody was asked.
    EXPECT_EQ(field->CheckValue(true), 0);
    EXPECT_TRUE(reporter.reports.empty());
    EXPECT_FALSE(field->status & OBJS_CHECK_CANCELLED);
    // The field is a member and outlives the local language, so it must get its own language back
    // before the local one goes.
    field->language = held;
}

TEST_F(INTEGER_CHECK_TEST, ATranslationThatDoesNotFitTheArgumentsIsNotUsed)
{
    Make(5, u"1..10", u"15");
    TRV_LANGUAGE *held = field->language;
    TRV_LANGUAGE translated;
    translated.className = UIW_INTEGER::_className;
    CopyText(translated.name, u"xx");
    // The refusal hands over two texts, the number and the ranges, and the first entry takes
    // exactly two. The second entry asks for three integers and a text, which would read arguments
    // that are not there; the built-in English message is used in its place.
    TRV_LANGUAGE_ENTRY entries[2] = {{u"Die Zahl %s liegt nicht in %s.", NUMBER_OUT_OF_RANGE, {}},
                                     {u"%d %d %d %s", NUMBER_LESS_THAN, {}}};
    translated.entries = entries;
    translated.count = 2;
    field->language = &translated;

    field->CheckValue(true);
    EXPECT_EQ(LastReport(), "Die Zahl 15 liegt nicht in 1..10.");
    // The field owns its range text as an array, so the old one is released with delete[] and the
    // new one must be a copy of its own. With "20.." and 15 the next check picks the less-than
    // message, the one whose translation does not fit.
    delete[] field->range;
    field->range = DuplicateText(u"20..");
    field->CheckValue(true);
    EXPECT_EQ(LastReport(), "The number 15 is less than 20.");

    // The entries lie in an array of this test, so the language is emptied of them before it is
    // destroyed.
    translated.entries = nullptr;
    translated.count = 0;
    field->language = held;
}

TEST_F(INTEGER_CHECK_TEST, ANoValueFieldShowsNothingUntilItIsLeft)
{
    Make(5, u"", u"", OBJF_NO_VALUE);
    EXPECT_TRUE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(Narrow(field->text), "");
    // The cell has its number from the start; what is missing is the text. Typing 12 and leaving
    // ends the state without value.
    EXPECT_EQ(*field->value, 5);
    Type(*field, "12");
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), 0);
    EXPECT_FALSE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(Narrow(field->text), "12");
    EXPECT_EQ(*field->value, 12);
}

TEST_F(INTEGER_CHECK_TEST, AConfirmedErrorKeepsTheFieldWithoutValue)
{
    Make(5, u"1..10", u"", OBJF_NO_VALUE);
    Type(*field, "99");
    reporter.answer = ERROR_OK_CANCEL;
    // After OK the field returns to what it was before, and that is the empty text with its mark,
    // not the 5 in the cell.
    EXPECT_EQ(Send(*field, SYS_LOSE_CURRENT), -1);
    EXPECT_TRUE(field->status & OBJS_NO_VALUE);
    EXPECT_EQ(*field->value, 5);
    EXPECT_EQ(Narrow(field->text), "");
}

// Steps through Query 26 and 27, with the field in a spin control or alone.
class INTEGER_STEP_TEST : public INTEGER_TEST
{
};

TEST_F(INTEGER_STEP_TEST, StepsStayInTheRangesAndWrapOnlyInASpinControl)
{
    enum PARENT
    {
        NONE,
        WRAPPING,
        NO_WRAP
    };
    struct CASE
    {
        const char16_t *range;
        PARENT parent;
        std::int16_t start, delta;
        bool up;
        std::int16_t result;
    };
    // With 5 up by 1 in 1..5/10..15 the sum 6 falls into the gap, so the step lands on 10, the
    // start of the next range; downwards 9 becomes 5. Past the last range a wrapping spin control
    // goes on at the lowest bound, but "..5/10..15" has none and the field stays at 15. A step
    // that would leave the cell is dropped whole: 32760 plus 10 stays 32760 and is not moved to
    // 32767.
    const CASE cases[] = {
        {u"0..10", WRAPPING, 10, 1, true, 0},
        {u"0..10", WRAPPING, 0, 1, false, 10},
        {u"0..10", NO_WRAP, 10, 1, true, 10},
        {u"0..10", NO_WRAP, 0, 1, false, 0},
        {u"0..10", NONE, 10, 1, true, 10},
        {u"0..10", WRAPPING, 4, 5, true, 9},
        {u"1..5/10..15", NONE, 5, 1, true, 10},
        {u"1..5/10..15", NONE, 10, 1, false, 5},
        {u"1..5/10..15", WRAPPING, 15, 1, true, 1},
        {u"..5/10..15", WRAPPING, 15, 1, true, 15},
        {u"", WRAPPING, 7, 3, true, 10},
        {u"", WRAPPING, -7, 3, false, -10},
        // The cell's ends hold: a step never runs round past them.
        {u"", NONE, 32767, 1, true, 32767},
        {u"", WRAPPING, -32768, 1, false, -32768},
        {u"0..40000", NONE, 32760, 10, true, 32760},
        {u"1..5/40000..50000", NONE, 5, 1, true, 5},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.range) + " parent " + std::to_string(c.parent) + " from " +
                     std::to_string(c.start) + (c.up ? " up " : " down ") + std::to_string(c.delta));
        std::int16_t start = c.start;
        UIW_INTEGER field(0, 0, 10, &start, c.range);
        STAND_IN spin(0, 0, 20, 1);
        if (c.parent != NONE) PutInSpinControl(spin, field, c.parent == NO_WRAP);
        std::int16_t delta = c.delta;
        field.Query(c.up ? QUERY_INCREMENT_VALUE : QUERY_DECREMENT_VALUE, &delta);
        EXPECT_EQ(*field.value, c.result);
        EXPECT_EQ(Narrow(field.text), std::to_string(c.result));
        // The spin control is destroyed before the field, being declared after it, so the link to
        // it is cut first.
        field.parent = nullptr;
    }
    // Steps that cannot be made are dropped quietly; they do not pass through the reporting check.
    EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(INTEGER_STEP_TEST, AStepStartsFromTheTextAndWithoutDataDoesNothing)
{
    auto field = Field(3, u"0..100");
    // The cell still says 3 while the text says 50. The step takes the text in first, hence 55 and
    // not 8.
    field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"50"));
    std::int16_t delta = 5;
    field->Query(QUERY_INCREMENT_VALUE, &delta);
    EXPECT_EQ(*field->value, 55);
    EXPECT_EQ(field->Query(QUERY_DECREMENT_VALUE, nullptr), nullptr);
    EXPECT_EQ(*field->value, 55);
}

// The caller's cell under OBJF_USER_BUFFER.
TEST_F(INTEGER_TEST, TheCallersCellFollowsTheFieldAndOutlivesIt)
{
    std::int16_t cell = 8;
    {
        // With the flag the field works directly on the caller's variable, which must therefore
        // live at least as long as the field.
        UIW_INTEGER field(2, 3, 10, &cell, u"1..100", 0, OBJF_USER_BUFFER);
        EXPECT_EQ(field.value, &cell);
        EXPECT_EQ(Narrow(field.text), "8");
        Show(field);
        Send(field, ACT_LINE_END);
        Type(field, "1");
        // Typing turns the text into 81 but does not touch the cell; leaving does that, while a
        // step writes it at once.
        EXPECT_EQ(cell, 8);
        Send(field, SYS_LOSE_CURRENT);
        EXPECT_EQ(cell, 81);
        std::int16_t delta = 1;
        field.Query(QUERY_INCREMENT_VALUE, &delta);
        EXPECT_EQ(cell, 82);
        std::int16_t other = 3;
        // Under this flag SetValue exchanges the pointer and does not copy the number, so the
        // first cell keeps its 82. It is handed back below, so that the destructor meets the cell
        // checked at the end.
        field.SetValue(&other);
        EXPECT_EQ(field.value, &other);
        field.SetValue(&cell);
    }
    EXPECT_EQ(cell, 82); // the destructor left it alone (the sanitizer build sees a free)
}

TEST_F(INTEGER_TEST, AUserBufferFieldWithoutACellKeepsItsOwn)
{
    // With no cell given the field makes one, so its value pointer can be used without a test for
    // null.
    UIW_INTEGER field(2, 3, 10, nullptr, nullptr, 0, OBJF_USER_BUFFER);
    ASSERT_NE(field.value, nullptr);
    EXPECT_EQ(Narrow(field.text), "0");
    Show(field);
    // The cursor is at the start of the text, so the 4 goes before the 0 and makes 40.
    Type(field, "4");
    Send(field, SYS_LOSE_CURRENT);
    EXPECT_EQ(field.GetValue(), 40);
}

TEST_F(INTEGER_TEST, ANewTextUnderAUserBufferIsCopiedIntoTheFieldsOwn)
{
    std::int16_t cell = 1;
    UIW_INTEGER field(2, 3, 10, &cell, nullptr, 0, OBJF_USER_BUFFER);
    // The flag concerns the number alone: the text buffer belongs to the field, and its address
    // must not change when a text is set.
    TRV_ICHAR *own = field.text;
    Show(field);
    const TRV_ICHAR given[] = u"25";
    field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(given));
    EXPECT_EQ(field.text, own);
    EXPECT_EQ(Narrow(field.text), "25");
    Send(field, ACT_LINE_END);
    Type(field, "0"); // typing writes into the field's buffer, not the caller's text
    EXPECT_EQ(Narrow(given), "25");
    // Reading the value takes the text in as well, so the caller's cell gets 250 without the field
    // being left.
    EXPECT_EQ(field.GetValue(), 250);
    EXPECT_EQ(cell, 250);
}

TEST_F(INTEGER_TEST, AttachingShowsTheCell)
{
    auto field = Field(12);
    *field->value = 34;
    // Writing the cell directly does not change the text, which still says 12. Attaching is what
    // brings the two together again.
    Show(*field);
    EXPECT_EQ(Narrow(field->text), "34");
    EXPECT_EQ(Text(3, 2, 4), "34 ");
}

} // namespace
