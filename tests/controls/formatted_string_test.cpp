// The formatted string field: expanding and parsing through the mask, typing, moving over
// literals, deleting and the clipboard in place.
#include "controls/formatted_string.hpp"

#include "string_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using FORMATTED_STRING_TEST = FIELD_TEST;

// A telephone number: three digits, a hyphen, four digits.
std::unique_ptr<UIW_FORMATTED_STRING> Phone(const TRV_ICHAR *compressed, std::uint16_t flags = 0)
{
    return std::make_unique<UIW_FORMATTED_STRING>(2, 3, 10, compressed, u"NNNLNNNN", u"   -    ", flags);
}

TEST_F(FORMATTED_STRING_TEST, TheCompressedTextShowsThroughTheMaskAndParsesBack)
{
    auto field = Phone(u"1234567");
    Show(*field);
    EXPECT_EQ(Narrow(field->text), "123-4567");
    EXPECT_EQ(Text(3, 2, 9), "123-4567");

    field->SetText(u"123-4567");
    EXPECT_EQ(Narrow(field->GetText(true)), "1234567");
    EXPECT_EQ(Narrow(field->GetText(false)), "123-4567");
}

// The value is there from construction: read before the field is first shown, it is not
// lost by parsing a shown text that was never built.
TEST_F(FORMATTED_STRING_TEST, TheValueIsReadableBeforeTheFieldIsShown)
{
    auto field = Phone(u"1234567");
    EXPECT_EQ(Narrow(field->text), "123-4567");
    EXPECT_EQ(Narrow(field->GetText(true)), "1234567");
    EXPECT_EQ(Narrow(field->GetText(false)), "123-4567");
    TRV_ICHAR copy[UIW_FORMATTED_STRING::MASK_LENGTH + 1] = {};
    field->CopyText(copy, false);
    EXPECT_EQ(Narrow(copy), "1234567");
}

TEST_F(FORMATTED_STRING_TEST, ParsingKeepsWhatFitsEachPosition)
{
    struct CASE
    {
        const char16_t *mask, *placeholders, *input;
        const char *compressed, *shown;
    };
    const CASE cases[] = {
        // The early hyphen is dropped; read back, the placeholders fill the rest.
        {u"NNNLNNNN", u"   -    ", u"12-34", "1234   ", "123-4   "},
        {u"NNNLNNNN", u"   -    ", u"1a2b3c", "123    ", "123-    "},
        {u"AAaa", u"    ", u"xYzW", "XYzW", "XYzW"},
        {u"XXLX", u"__/_", u"ab/c", "ABC", "AB/C"},
        {u"CCC", u"   ", u"a1 ", "A1 ", "A1 "},
        {u"", u"", u"123", "", ""},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.input));
        UIW_FORMATTED_STRING field(0, 0, 10, nullptr, c.mask, c.placeholders);
        field.SetText(c.input);
        EXPECT_EQ(Narrow(field.GetText(true)), c.compressed);
        EXPECT_EQ(Narrow(field.text), c.shown);
    }
}

TEST_F(FORMATTED_STRING_TEST, ADeleteTextIsPaddedToTheMask)
{
    UIW_FORMATTED_STRING field(0, 0, 10, u"ab", u"XXXX", u"-");
    EXPECT_EQ(Narrow(field.deleteText), "-   ");
    Show(field);
    // The upper-case mask letters take the given value to upper case, as they do typing.
    EXPECT_EQ(Narrow(field.text), "AB  ");
}

TEST_F(FORMATTED_STRING_TEST, TypingTestsEachPositionAndSkipsLiterals)
{
    auto field = Phone(u"");
    Show(*field);
    EXPECT_EQ(field->insertMode, 0);
    Type(*field, "1x2");
    EXPECT_EQ(Narrow(field->text), "12 -    ");
    Type(*field, "3");
    EXPECT_EQ(field->cursor, 4); // past the hyphen
    Type(*field, "4567");
    EXPECT_EQ(Narrow(field->text), "123-4567");
    Type(*field, "8"); // at the end of the mask
    EXPECT_EQ(Narrow(field->text), "123-4567");
    EXPECT_EQ(Narrow(field->GetText(true)), "1234567");

    UIW_FORMATTED_STRING code(0, 0, 10, nullptr, u"AAN", u"   ");
    Show(code);
    Type(code, "b");
    EXPECT_EQ(Narrow(code.text), "B  ");
}

TEST_F(FORMATTED_STRING_TEST, ArrowsStepOverLiteralsInOneMove)
{
    auto field = Phone(u"1234567");
    Show(*field);
    field->cursor = 2;
    Send(*field, ACT_RIGHT);
    EXPECT_EQ(field->cursor, 4);
    Send(*field, ACT_LEFT);
    EXPECT_EQ(field->cursor, 2);
    field->cursor = 0;
    Send(*field, ACT_LEFT);
    EXPECT_EQ(field->cursor, 0);
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(field->cursor, 8);
    Send(*field, ACT_RIGHT);
    EXPECT_EQ(field->cursor, 8);
}

TEST_F(FORMATTED_STRING_TEST, BackspaceAndDeletePutPlaceholdersBack)
{
    auto field = Phone(u"1234567");
    Show(*field);
    field->cursor = 0;
    Send(*field, ACT_BACKSPACE); // at the first position: that position
    EXPECT_EQ(Narrow(field->text), " 23-4567");
    field->cursor = 4;
    Send(*field, ACT_BACKSPACE); // over the hyphen
    EXPECT_EQ(Narrow(field->text), " 2 -4567");
    EXPECT_EQ(field->cursor, 2);
    Send(*field, ACT_DELETE); // the first filled position from the cursor
    EXPECT_EQ(Narrow(field->text), " 2 - 567");
    EXPECT_EQ(field->cursor, 2);
    EXPECT_EQ(field->textLength, 8);
    EXPECT_TRUE(field->status & OBJS_CHANGED);
}

// The word deletions put placeholders back too: the shown text keeps the mask's length,
// its literals, and places that take what is typed next.
TEST_F(FORMATTED_STRING_TEST, WordDeletionsPutPlaceholdersBack)
{
    struct CASE
    {
        EVENT_TYPE code;
        std::int16_t cursor;
        std::int16_t markStart; // -1: no mark
        const char *shown;
        std::int16_t newCursor;
        const char *typed; // shown after typing 9 there
    };
    const CASE cases[] = {
        {ACT_DELETE_WORD, 1, -1, "1  -    ", 1, "19 -    "},
        {ACT_DELETE_CURRENT_WORD, 5, -1, "   -    ", 0, "9  -    "},
        {ACT_DELETE_WORD, 5, 1, "1  -4567", 1, "19 -4567"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.shown);
        auto field = Phone(u"1234567");
        Show(*field);
        field->cursor = c.cursor;
        if (c.markStart >= 0)
        {
            field->markStart = c.markStart;
            field->markEnd = 3;
        }
        Send(*field, c.code);
        EXPECT_EQ(Narrow(field->text), c.shown);
        EXPECT_EQ(field->textLength, 8);
        EXPECT_EQ(field->cursor, c.newCursor);
        EXPECT_EQ(field->markStart, -1);
        Type(*field, "9");
        EXPECT_EQ(Narrow(field->text), c.typed);
        EXPECT_EQ(Text(3, 2, 9), c.typed);
    }
}

TEST_F(FORMATTED_STRING_TEST, TypingOverAMarkClearsExactlyTheMarkedPositions)
{
    auto field = Phone(u"1234567");
    Show(*field);
    field->cursor = 1;
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    ASSERT_EQ(field->markStart, 1);
    ASSERT_EQ(field->markEnd, 3);
    Type(*field, "9");
    EXPECT_EQ(Narrow(field->text), "19 -4567");
    EXPECT_EQ(field->markStart, -1);
}

TEST_F(FORMATTED_STRING_TEST, DeleteWithAMarkTakesOnlyTheMark)
{
    auto field = Phone(u"1234567");
    Show(*field);
    field->cursor = 4;
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_DELETE);
    EXPECT_EQ(Narrow(field->text), "123-  67");
    EXPECT_EQ(Clipboard(), "45");
    EXPECT_EQ(field->cursor, 4);
}

TEST_F(FORMATTED_STRING_TEST, AKeyThatTypesNothingLeavesTheMark)
{
    auto field = Phone(u"1234567");
    Show(*field);
    field->cursor = 0;
    Send(*field, ACT_MARK_RIGHT);
    field->HandleEvent(Key(0x8600)); // F12: no character
    EXPECT_EQ(Narrow(field->text), "123-4567");
    EXPECT_EQ(field->markStart, 0);
}

TEST_F(FORMATTED_STRING_TEST, CutAndPasteWorkOverTheMask)
{
    auto source = Phone(u"1234567");
    Show(*source);
    source->cursor = 0;
    Send(*source, ACT_MARK_LINE_END);
    Send(*source, ACT_CUT_OR_PASTE); // with a mark: a cut that keeps the places
    EXPECT_EQ(Clipboard(), "123-4567");
    EXPECT_EQ(Narrow(source->text), "   -    ");
    EXPECT_EQ(source->cursor, 0);

    auto target = Phone(u"");
    Show(*target);
    target->cursor = 0;
    Send(*target, ACT_CUT_OR_PASTE); // without a mark: a paste
    EXPECT_EQ(Narrow(target->text), "123-4567");
    EXPECT_EQ(target->cursor, 0); // the cursor does not move

    SetClipboard(u"9a8");
    target->cursor = 1;
    Send(*target, ACT_PASTE); // the letter is dropped
    EXPECT_EQ(Narrow(target->text), "198-4567");
}

TEST_F(FORMATTED_STRING_TEST, UserBufferHoldsTheCompressedText)
{
    TRV_ICHAR buffer[UIW_FORMATTED_STRING::MASK_LENGTH + 1] = u"555";
    {
        UIW_FORMATTED_STRING field(0, 0, 10, buffer, u"NNNLNNNN", u"   -    ", OBJF_USER_BUFFER);
        Show(field);
        EXPECT_EQ(Narrow(field.text), "555-    ");
        field.cursor = 4;
        Type(field, "12");
        EXPECT_EQ(field.GetText(true), buffer);
        // Placeholders fill the unfilled positions.
        EXPECT_EQ(Narrow(buffer), "55512  ");
    }
    EXPECT_EQ(Narrow(buffer), "55512  ");
}

TEST_F(FORMATTED_STRING_TEST, InsertToggleKeepsOverstrike)
{
    auto field = Phone(u"");
    Show(*field);
    Send(*field, ACT_INSERT_TOGGLE);
    EXPECT_EQ(field->insertMode, 0);
    EXPECT_EQ(field->objectIds[0], ID_FORMATTED_STRING);
    EXPECT_EQ(field->objectIds[1], ID_STRING);
}

} // namespace
