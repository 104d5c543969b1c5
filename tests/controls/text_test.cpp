// The multi-line text field on the text screen: construction and Query, drawing the
// wrapped lines, typing, moving, marking with keys and the pointer, the clipboard,
// deletion, the read-only field, scrolling with and without word wrap, the scroll bars,
// a change of width, and the stored record.
#include "controls/text.hpp"

#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "string_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

constexpr std::uint16_t KEY_PAD_ENTER = 0xE00D;

class TEXT_TEST : public FIELD_TEST
{
protected:
    // A field of width x height cells at column 2, line 3. On its own on the screen it
    // is at least 12 x 3, as every top-level window.
    static std::unique_ptr<UIW_TEXT> Field(const TRV_ICHAR *text, std::int16_t maxLength = 100,
                                           std::int16_t width = 12, std::int16_t height = 4,
                                           std::uint16_t windowFlags = 0, std::uint16_t flags = 0)
    {
        return std::make_unique<UIW_TEXT>(2, 3, width, height, text, maxLength, windowFlags, flags);
    }
    // A field on the screen, current.
    std::unique_ptr<UIW_TEXT> Shown(const TRV_ICHAR *text, std::int16_t maxLength = 100,
                                    std::int16_t width = 12, std::int16_t height = 4,
                                    std::uint16_t windowFlags = 0, std::uint16_t flags = 0)
    {
        auto field = Field(text, maxLength, width, height, windowFlags, flags);
        Show(*field);
        return field;
    }
    // The flat text, CR and LF as they are.
    static std::string Flat(UIW_TEXT &field) { return Narrow(field.GetText()); }
    // The field's lines on the screen, trailing blanks dropped, joined with '|'.
    std::string Screen(const UIW_TEXT &field) const
    {
        std::string out;
        for (int line = field.textArea.top; line <= field.textArea.bottom; ++line)
        {
            std::string row = Text(line, field.textArea.left, field.textArea.right);
            row.erase(row.find_last_not_of(' ') + 1);
            if (line != field.textArea.top) out += '|';
            out += row;
        }
        return out;
    }
    static std::int16_t Offset(UIW_TEXT &field) { return field.CursorOffset(-1); }
    static void Enter(UIW_TEXT &field) { field.HandleEvent(Key(KEY_ENTER)); }
    static std::int16_t LineOf(UIW_TEXT &field)
    {
        std::int16_t column = 0, line = 0;
        field.CursorLineColumn(column, line);
        return line;
    }
    static std::int16_t ColumnOf(UIW_TEXT &field)
    {
        std::int16_t column = 0, line = 0;
        field.CursorLineColumn(column, line);
        return column;
    }
    // Marks count characters from the cursor with Shift+Right.
    static void MarkRight(UIW_TEXT &field, int count)
    {
        for (int i = 0; i < count; ++i)
            Send(field, ACT_MARK_RIGHT);
    }
};

// ---------------------------------------------------------------------------------------
// Construction and Query
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, ConstructionSetsTheClassAndTheMaximumLength)
{
    UIW_TEXT sized(0, 0, 12, 3, nullptr);
    EXPECT_EQ(sized.maxLength, 36); // width * height without a text
    UIW_TEXT fitted(0, 0, 12, 3, u"abc");
    EXPECT_EQ(fitted.maxLength, 3);

    EXPECT_EQ(fitted.objectIds[0], ID_TEXT);
    EXPECT_EQ(fitted.objectIds[1], ID_STRING);
    EXPECT_EQ(fitted.objectIds[2], ID_WINDOW);
    EXPECT_EQ(fitted.objectId, ID_TEXT);
    EXPECT_EQ(fitted.insertMode, 1);
    EXPECT_EQ(fitted.font, 0x1001);
    EXPECT_TRUE(fitted.windowFlags & WINF_DRAG_SELECT);
    EXPECT_TRUE(fitted.windowFlags & WINF_NO_AUTO_SCROLL);
    EXPECT_EQ(Narrow(fitted.TypeName()), "UIW_TEXT");
    // No cells before the first attach: the text is the one given.
    EXPECT_EQ(fitted.cells, nullptr);
    EXPECT_EQ(Flat(fitted), "abc");
}

TEST_F(TEXT_TEST, QueryAnswersTheTextAndTheMaximum)
{
    auto field = Shown(u"one", 20);
    Send(*field, ACT_LINE_END);
    Type(*field, "two");
    EXPECT_EQ(Narrow(static_cast<TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr, 0))), "onetwo");
    TRV_ICHAR copy[21] = {};
    field->Query(QUERY_COPY_TEXT, copy, 0);
    EXPECT_EQ(Narrow(copy), "onetwo");
    std::int16_t length = 0;
    field->Query(QUERY_GET_MAX_LENGTH, &length, 0);
    EXPECT_EQ(length, 20);

    // A new maximum keeps the edits made in the cells.
    length = 40;
    field->Query(QUERY_SET_MAX_LENGTH, &length, 0);
    EXPECT_EQ(field->maxLength, 40);
    EXPECT_EQ(Flat(*field), "onetwo");

    field->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"a\r\nb"), 0);
    EXPECT_EQ(field->lineCount, 2);
    EXPECT_EQ(field->charCount, 4);
    EXPECT_EQ(Screen(*field), "a|b||");
}

TEST_F(TEXT_TEST, UserBufferIsTheFlatText)
{
    TRV_ICHAR buffer[21] = u"abc";
    {
        UIW_TEXT field(0, 0, 10, 3, buffer, 20, 0, OBJF_USER_BUFFER);
        Show(field);
        Send(field, ACT_BOTTOM);
        Type(field, "de");
        EXPECT_EQ(field.GetText(), buffer);
        EXPECT_EQ(Narrow(buffer), "abcde");
    }
    EXPECT_EQ(Narrow(buffer), "abcde"); // not freed
}

TEST_F(TEXT_TEST, LoneLineEndsBecomeCrLfWithoutLosingTheEnd)
{
    auto field = Shown(u"one\ntwo\rthree", -1, 20);
    EXPECT_EQ(field->lineCount, 3);
    EXPECT_EQ(Flat(*field), "one\r\ntwo\r\nthree");
    EXPECT_EQ(field->maxLength, 15);

    // A caller's buffer is never written past its end.
    TRV_ICHAR buffer[8] = u"ab\ncd";
    buffer[7] = u'#';
    UIW_TEXT user(0, 10, 20, 3, buffer, 6, 0, OBJF_USER_BUFFER);
    Show(user);
    EXPECT_EQ(Narrow(user.GetText()), "ab\r\ncd");
    EXPECT_EQ(buffer[7], u'#');
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, TheLinesAreWrappedToTheFieldAndDrawn)
{
    auto field = Shown(u"the quick brown fox\r\njumps", 100, 12, 4);
    EXPECT_EQ(field->textArea, (UI_RECT{2, 3, 13, 6}));
    EXPECT_EQ(field->lineCount, 3);
    EXPECT_EQ(Screen(*field), "the quick|brown fox|jumps|");
    // Wrapping adds nothing to the text.
    EXPECT_EQ(Flat(*field), "the quick brown fox\r\njumps");
}

TEST_F(TEXT_TEST, TheMarkedTextIsDrawnInTheMarkedColours)
{
    auto field = Shown(u"abcdef");
    const std::uint8_t plain = Attribute(2, 3);
    Send(*field, ACT_RIGHT);
    MarkRight(*field, 3);
    EXPECT_EQ(Attribute(2, 3), plain);
    for (int column = 3; column <= 5; ++column)
        EXPECT_NE(Attribute(column, 3), plain) << column;
    EXPECT_EQ(Attribute(6, 3), plain);
    // A plain move ends the mark and draws the text plain again.
    Send(*field, ACT_LEFT);
    EXPECT_FALSE(field->IsMarked());
    for (int column = 2; column <= 7; ++column)
        EXPECT_EQ(Attribute(column, 3), plain) << column;
    EXPECT_EQ(Flat(*field), "abcdef");
}

// ---------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, TypingInsertsOverstrikesAndDropsWhatDoesNotFit)
{
    struct CASE
    {
        const char16_t *text;
        std::int16_t maxLength, offset, insertMode;
        const char *keys, *expected;
        std::int16_t offsetAfter;
    };
    const CASE cases[] = {
        {u"ac", 10, 1, 1, "b", "abc", 2},
        {u"abcd", 4, 2, 1, "xy", "abcd", 2},             // full: dropped silently
        {u"abcd", 10, 1, 0, "xy", "axyd", 3},            // overstrike
        {u"ab\r\ncd", 10, 1, 0, "xyz", "axyz\r\ncd", 4}, // overstrike never takes the break
        {u"", 3, 0, 1, "abcd", "abc", 3},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.keys);
        auto field = Shown(c.text, c.maxLength);
        field->CursorOffset(c.offset);
        field->insertMode = c.insertMode;
        Type(*field, c.keys);
        EXPECT_EQ(Flat(*field), c.expected);
        EXPECT_EQ(Offset(*field), c.offsetAfter);
    }
}

TEST_F(TEXT_TEST, EnterBreaksTheLineWhenTwoCharactersFit)
{
    auto field = Shown(u"abcdefghi", 10);
    field->CursorOffset(4);
    Enter(*field); // 9 characters and a break of 2 is 11
    EXPECT_EQ(Flat(*field), "abcdefghi");
    EXPECT_EQ(field->lineCount, 1);

    auto roomy = Shown(u"abcdefgh", 10);
    roomy->CursorOffset(4);
    EXPECT_EQ(roomy->HandleEvent(Key(KEY_PAD_ENTER)), SYS_NONE);
    EXPECT_EQ(Flat(*roomy), "abcd\r\nefgh");
    EXPECT_EQ(roomy->lineCount, 2);
    EXPECT_EQ(LineOf(*roomy), 1);
    EXPECT_EQ(ColumnOf(*roomy), 0);
    EXPECT_TRUE(roomy->status & OBJS_CHANGED);
    EXPECT_EQ(Screen(*roomy), "abcd|efgh||");
}

TEST_F(TEXT_TEST, TypingOverAMarkReplacesItAndLeavesTheClipboard)
{
    SetClipboard(u"keep");
    auto field = Shown(u"hello world");
    MarkRight(*field, 5);
    Type(*field, "J");
    EXPECT_EQ(Flat(*field), "J world");
    EXPECT_FALSE(field->IsMarked());
    EXPECT_EQ(Clipboard(), "keep");
}

TEST_F(TEXT_TEST, AKeyThatTypesNothingLeavesTheMarkedText)
{
    auto field = Shown(u"hello world");
    MarkRight(*field, 5);
    field->HandleEvent(Key(0x3C00)); // F2: no character
    EXPECT_EQ(Flat(*field), "hello world");
    EXPECT_TRUE(field->IsMarked());
}

TEST_F(TEXT_TEST, TypingPastTheWidthWrapsTheWordDown)
{
    auto field = Shown(u"", 100, 12, 4);
    Type(*field, "the quick brown");
    EXPECT_EQ(Screen(*field), "the quick|brown||");
    EXPECT_EQ(LineOf(*field), 1);
    EXPECT_EQ(ColumnOf(*field), 5);
    // The text cursor follows the cursor.
    EXPECT_EQ(LastCursorMove().column, 2 + 5);
    EXPECT_EQ(LastCursorMove().line, 3 + 1);
}

// ---------------------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, LeftAtTheStartIsNothingSoBackspaceDeletesNothing)
{
    auto field = Shown(u"abc");
    EXPECT_EQ(Send(*field, ACT_LEFT), SYS_NONE);
    EXPECT_EQ(Send(*field, ACT_BACKSPACE), SYS_NONE);
    EXPECT_EQ(Flat(*field), "abc");
    Send(*field, ACT_LINE_END);
    Send(*field, ACT_BACKSPACE);
    EXPECT_EQ(Flat(*field), "ab");
}

TEST_F(TEXT_TEST, MovesByCharacterWordLineAndEnd)
{
    struct CASE
    {
        std::int16_t from;
        EVENT_TYPE code;
        std::int16_t to;
    };
    // "ab cd" CR LF "ef gh": offsets 0-4, the break at 5-6, 7-11.
    const CASE cases[] = {
        {5, ACT_RIGHT, 7},      // at a line end: the next line's start
        {7, ACT_LEFT, 5},       // at a line start: the previous line's end
        {12, ACT_RIGHT, 12},    // nothing at the end
        {1, ACT_WORD_RIGHT, 3}, // to the blank, then over it
        {3, ACT_WORD_RIGHT, 7}, // in the last word: to the next line's start
        {4, ACT_WORD_LEFT, 3},  // to the start of the word
        {7, ACT_WORD_LEFT, 3},  // over the break, then to the word's start
        {9, ACT_LINE_START, 7}, {8, ACT_LINE_END, 12}, {9, ACT_TOP, 0},
        {2, ACT_BOTTOM, 12},    {1, ACT_DOWN, 8}, // the same column of the next line
        {10, ACT_UP, 3},        {9, ACT_DOWN, 9}, // no next line
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.code);
        auto field = Shown(u"ab cd\r\nef gh", 100, 20);
        field->CursorOffset(c.from);
        Send(*field, c.code);
        EXPECT_EQ(Offset(*field), c.to);
    }
}

TEST_F(TEXT_TEST, DownAndUpGoOneLineAndKeepTheColumnAimedAt)
{
    auto field = Shown(u"abcdef\r\nab\r\nabcdef\r\nabcdef", 100, 20, 6);
    field->CursorOffset(4);
    Send(*field, ACT_DOWN);
    EXPECT_EQ(LineOf(*field), 1);
    EXPECT_EQ(ColumnOf(*field), 2); // the short line's end
    Send(*field, ACT_DOWN);
    EXPECT_EQ(LineOf(*field), 2);
    EXPECT_EQ(ColumnOf(*field), 4); // back in the column it came from
    Send(*field, ACT_UP);
    Send(*field, ACT_UP);
    EXPECT_EQ(LineOf(*field), 0);
    EXPECT_EQ(ColumnOf(*field), 4);
}

TEST_F(TEXT_TEST, MarkKeysMarkFromTheCursorAndCopyTakesTheMarkedText)
{
    auto field = Shown(u"ab\r\ncd", 100, 20);
    Send(*field, ACT_RIGHT);
    Send(*field, ACT_MARK_DOWN);
    ASSERT_TRUE(field->IsMarked());
    EXPECT_EQ(Send(*field, ACT_COPY), ACT_COPY);
    EXPECT_EQ(Clipboard(), "b\r\nc");
    EXPECT_EQ(UI_WINDOW_OBJECT::pasteLength, 4);
    EXPECT_FALSE(field->IsMarked());
    EXPECT_EQ(Flat(*field), "ab\r\ncd");
}

TEST_F(TEXT_TEST, CopiedLinesPasteIntoAStringFieldWithTheirBreaks)
{
    auto field = Shown(u"ab\r\ncd", 100, 20);
    MarkRight(*field, 5);
    Send(*field, ACT_COPY);
    ASSERT_EQ(Clipboard(), "ab\r\ncd");

    UIW_STRING string(0, 10, 20, u"xy", 20);
    Show(string);
    Send(string, ACT_RIGHT);
    Send(string, ACT_PASTE);
    EXPECT_EQ(Narrow(string.text), "xab\r\ncdy");
}

// ---------------------------------------------------------------------------------------
// The clipboard and deletion
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, PasteMakesBreaksOfLineEndsAndStopsAtWhatDoesNotFit)
{
    struct CASE
    {
        const char16_t *text;
        std::int16_t maxLength, offset;
        const char16_t *clipboard;
        const char *expected;
        std::int16_t offsetAfter;
    };
    const CASE cases[] = {
        {u"<>", 100, 1, u"a\r\nb\nc\rd", "<a\r\nb\r\nc\r\nd>", 11},
        {u"ab", 5, 2, u"xy\r\nz", "abxy", 4}, // the break needs two
        {u"ab", 4, 1, u"xyz", "axyb", 3},
        {u"ab", 10, 1, u"", "ab", 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.expected);
        SetClipboard(c.clipboard);
        auto field = Shown(c.text, c.maxLength, 20);
        field->CursorOffset(c.offset);
        Send(*field, ACT_PASTE);
        EXPECT_EQ(Flat(*field), c.expected);
        EXPECT_EQ(Offset(*field), c.offsetAfter);
    }
}

TEST_F(TEXT_TEST, DeleteTakesACharacterOrJoinsTheLines)
{
    struct CASE
    {
        std::int16_t offset;
        const char *expected;
        std::int16_t lines;
    };
    const CASE cases[] = {
        {0, "b\r\ncd", 2},
        {2, "abcd", 1},     // at a line end: joined with the next
        {6, "ab\r\ncd", 2}, // at the end: nothing
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.expected);
        auto field = Shown(u"ab\r\ncd", 100, 20);
        field->CursorOffset(c.offset);
        Send(*field, ACT_DELETE);
        EXPECT_EQ(Flat(*field), c.expected);
        EXPECT_EQ(field->lineCount, c.lines);
        EXPECT_EQ(Offset(*field), c.offset);
    }
    auto joined = Shown(u"ab\r\ncd", 100, 20);
    joined->CursorOffset(2);
    Send(*joined, ACT_DELETE);
    EXPECT_EQ(Screen(*joined), "abcd|||");
}

TEST_F(TEXT_TEST, CutTakesTheMarkedTextToTheClipboard)
{
    auto field = Shown(u"one\r\ntwo three", 100, 20);
    Send(*field, ACT_RIGHT);
    MarkRight(*field, 5); // "ne", the break, "tw"
    Send(*field, ACT_CUT);
    EXPECT_EQ(Clipboard(), "ne\r\ntw");
    EXPECT_EQ(Flat(*field), "oo three");
    EXPECT_EQ(field->lineCount, 1);
    EXPECT_FALSE(field->IsMarked());
    EXPECT_EQ(Offset(*field), 1);
    EXPECT_EQ(Screen(*field), "oo three|||");
}

TEST_F(TEXT_TEST, AReadOnlyFieldRefusesEditsButCopiesAndMoves)
{
    SetClipboard(u"zz");
    auto field = Shown(u"ab\r\ncd", 100, 20, 4, 0, OBJF_READ_ONLY);
    field->CursorOffset(1);
    Type(*field, "x");
    Enter(*field);
    Send(*field, ACT_PASTE);
    Send(*field, ACT_DELETE);
    Send(*field, ACT_BACKSPACE);
    Send(*field, ACT_INSERT_TOGGLE);
    EXPECT_EQ(Flat(*field), "ab\r\ncd");
    EXPECT_EQ(field->insertMode, 1);
    EXPECT_FALSE(field->status & OBJS_CHANGED);

    MarkRight(*field, 1);
    Send(*field, ACT_CUT);
    EXPECT_EQ(Clipboard(), "b");
    EXPECT_TRUE(field->IsMarked()); // the cut only copied
    EXPECT_EQ(Flat(*field), "ab\r\ncd");
    Send(*field, ACT_COPY);
    EXPECT_FALSE(field->IsMarked());
    Send(*field, ACT_BOTTOM);
    EXPECT_EQ(Offset(*field), 6);
}

// ---------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, TheViewFollowsTheCursorAndPagesMoveByAViewLessOneLine)
{
    auto field = Shown(u"l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9", 100, 12, 4);
    EXPECT_EQ(field->verticalScroll.showing, 4);
    EXPECT_EQ(field->verticalScroll.maximum, 6);

    Send(*field, ACT_BOTTOM);
    EXPECT_EQ(field->verticalScroll.current, 6);
    EXPECT_EQ(field->scrollRegion.top, 6);
    EXPECT_EQ(Screen(*field), "l6|l7|l8|l9");

    Send(*field, ACT_PAGE_UP);
    EXPECT_EQ(field->verticalScroll.current, 3);
    EXPECT_EQ(LineOf(*field), 6);
    EXPECT_EQ(ColumnOf(*field), 2); // the column it aimed at
    EXPECT_EQ(Screen(*field), "l3|l4|l5|l6");

    Send(*field, ACT_TOP);
    EXPECT_EQ(field->verticalScroll.current, 0);
    Send(*field, ACT_PAGE_DOWN);
    EXPECT_EQ(field->verticalScroll.current, 3);
    EXPECT_EQ(LineOf(*field), 3);
    EXPECT_EQ(Screen(*field), "l3|l4|l5|l6");
    // The text cursor is at the cursor's place in the view.
    EXPECT_EQ(LastCursorMove().line, 3 + 0);
}

TEST_F(TEXT_TEST, ANoWrapFieldScrollsSidewaysAndKeepsTheColumnGoingDown)
{
    auto field = Shown(u"0123456789abcdefghij\r\nABCDEFGHIJKLMNOPQRST", 100, 12, 4, WINF_NO_WRAP);
    EXPECT_EQ(field->lineCount, 2);
    EXPECT_EQ(field->widestLine, 11); // 20 units in steps of 12 / 5, plus 1
    EXPECT_EQ(field->horizontalScroll.maximum, 6);

    UI_SCROLL_STATE request = field->horizontalScroll;
    request.delta = 2;
    field->HandleEvent(UI_EVENT(SYS_SCROLL_HORIZONTAL, 0, request));
    EXPECT_EQ(field->scrollRegion.left, 4);
    EXPECT_EQ(field->horizontalScroll.current, 2);
    EXPECT_EQ(Screen(*field), "456789abcdef|EFGHIJKLMNOP||");

    field->CursorOffset(7);
    EXPECT_EQ(field->cursorX, 3);
    Send(*field, ACT_DOWN);
    EXPECT_EQ(LineOf(*field), 1);
    EXPECT_EQ(ColumnOf(*field), 7);
    EXPECT_EQ(field->scrollRegion.left, 4);
}

TEST_F(TEXT_TEST, TypingPastTheRightEdgeOfANoWrapFieldScrollsIt)
{
    auto field = Shown(u"", 100, 12, 4, WINF_NO_WRAP);
    Type(*field, "abcdefghijklmn");
    EXPECT_EQ(field->scrollRegion.left, 4); // two steps of 12 / 5
    EXPECT_EQ(field->horizontalScroll.current, 2);
    EXPECT_EQ(Screen(*field), "efghijklmn|||");
    Send(*field, ACT_LINE_START);
    EXPECT_EQ(field->scrollRegion.left, 0);
    EXPECT_EQ(Screen(*field), "abcdefghijkl|||");
}

// A step is a fifth of the width: scrolled sideways and then made wider or narrower, the
// field scrolls back to the lines' start, and its range follows the new steps.
TEST_F(TEXT_TEST, ANoWrapFieldGivenANewWidthScrollsBackToTheLineStart)
{
    for (const std::int16_t newWidth : {17, 8})
    {
        SCOPED_TRACE(newWidth);
        auto field = Shown(u"0123456789abcdefghijklmn\r\nABCDEFGHIJKLMNOPQRSTUVWX", 100, 12, 4, WINF_NO_WRAP);
        Send(*field, ACT_LINE_END);
        ASSERT_GT(field->horizontalScroll.current, 0);
        field->relativeRegion.right = static_cast<std::int16_t>(field->relativeRegion.left + newWidth - 1);
        field->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        field->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, field->region));
        const int step = field->textArea.Width() / 5;
        EXPECT_EQ(field->scrollRegion.left, field->horizontalScroll.current * step);
        // 24 units in the new steps, plus 1.
        EXPECT_EQ(field->widestLine, 24 / step + 1);
        EXPECT_EQ(Offset(*field), 24);
        EXPECT_GE(field->cursorX, 0);
        EXPECT_LE(field->cursorX, field->textArea.Width());

        Send(*field, ACT_LINE_START);
        EXPECT_EQ(field->scrollRegion.left, 0);
        EXPECT_EQ(field->horizontalScroll.current, 0);
        EXPECT_EQ(field->cursorX, 0);
        const std::string start = std::string("0123456789abcdefghijklmn").substr(0, field->textArea.Width());
        EXPECT_EQ(Screen(*field).substr(0, start.size()), start);
    }
}

TEST_F(TEXT_TEST, APasteIntoANoWrapFieldWidensItsRangeAndShowsTheCursor)
{
    SetClipboard(u"x\r\n0123456789abcdefghijklmn");
    auto field = Shown(u"", 100, 12, 4, WINF_NO_WRAP);
    Send(*field, ACT_PASTE);
    EXPECT_EQ(field->widestLine, 13); // 24 units in steps of 2, plus 1
    EXPECT_EQ(field->horizontalScroll.maximum, 8);
    EXPECT_GT(field->scrollRegion.left, 0);
    EXPECT_GE(field->cursorX, 0);
    EXPECT_LT(field->cursorX, field->textArea.Width());
}

TEST_F(TEXT_TEST, TheScrollBarsAreGivenTheStateAndScrollTheText)
{
    auto field = Field(u"l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5", 100, 10, 4, 0, OBJF_BORDER);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    field->AddObject(bar);
    Show(*field);
    ASSERT_EQ(field->verticalScrollBar, bar);
    EXPECT_EQ(field->textArea.right, bar->region.left - 1);
    EXPECT_EQ(bar->scrollState.maximum, field->lineCount - field->verticalScroll.showing);
    EXPECT_EQ(bar->scrollState.current, 0);

    // The bar asks the field to scroll, and the field tells the bar what it took.
    UI_SCROLL_STATE request = bar->scrollState;
    request.delta = 5;
    field->HandleEvent(UI_EVENT(SYS_SCROLL_VERTICAL, 0, request));
    EXPECT_EQ(field->verticalScroll.current, field->verticalScroll.maximum);
    EXPECT_EQ(bar->scrollState.current, field->verticalScroll.maximum);
    EXPECT_EQ(LineOf(*field), 0); // the cursor stays where it was in the text
    EXPECT_LT(field->cursorY, 0);
}

// ---------------------------------------------------------------------------------------
// Pointer marking, the focus, the width
// ---------------------------------------------------------------------------------------

TEST_F(TEXT_TEST, ThePointerPutsTheCursorAndMarksWhatItIsDraggedOver)
{
    auto field = Shown(u"hello\r\nworld", 100, 12, 4);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2 + 1, 3));
    EXPECT_EQ(Offset(*field), 1);
    field->HandleEvent(Mouse(MOUSE_LEFT_HELD, 2 + 3, 3 + 1));
    EXPECT_EQ(LineOf(*field), 1);
    EXPECT_EQ(ColumnOf(*field), 3);
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 2 + 3, 3 + 1));
    ASSERT_TRUE(field->IsMarked());
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "ello\r\nwor");

    // A new press starts afresh.
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2 + 4, 3));
    field->HandleEvent(Mouse(MOUSE_LEFT_HELD, 2 + 2, 3));
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "ll");
}

TEST_F(TEXT_TEST, AClickLeavesNoMarkSoDeleteAndCopyWorkAsWithoutOne)
{
    SetClipboard(u"keep");
    auto field = Shown(u"hello");
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2 + 1, 3));
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 2 + 1, 3));
    EXPECT_FALSE(field->IsMarked());
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "keep");
    Send(*field, ACT_DELETE);
    EXPECT_EQ(Flat(*field), "hllo");
}

TEST_F(TEXT_TEST, AnAutoMarkFieldMarksItsWholeTextWhenItBecomesCurrent)
{
    auto field = Shown(u"ab\r\ncd", 100, 12, 4, 0, OBJF_AUTO_MARK);
    ASSERT_TRUE(field->IsMarked());
    EXPECT_EQ(Offset(*field), 6);
    Type(*field, "x");
    EXPECT_EQ(Flat(*field), "x");
    // Losing the focus ends the mark.
    auto other = Shown(u"ab", 100, 12, 4, 0, OBJF_AUTO_MARK);
    other->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, other->region));
    EXPECT_FALSE(other->IsMarked());
}

TEST_F(TEXT_TEST, AttachedAgainTheFieldKeepsItsEdits)
{
    auto field = Shown(u"abc");
    Send(*field, ACT_BOTTOM);
    Type(*field, "de");
    std::uint16_t readOnly = OBJF_READ_ONLY;
    field->Query(QUERY_SET_FLAGS, &readOnly, ID_WINDOW_OBJECT);
    field->Query(QUERY_FLAGS_CHANGED, nullptr, 0); // set up, attached and drawn again
    EXPECT_EQ(Flat(*field), "abcde");
    EXPECT_EQ(Screen(*field), "abcde|||");
    Type(*field, "x");
    EXPECT_EQ(Flat(*field), "abcde");
}

TEST_F(TEXT_TEST, ANewWidthWrapsTheLinesAgainAndKeepsTheCursorAndTheMark)
{
    // A break goes where the text before it, its blank included, is narrower than the area.
    auto field = Shown(u"aaa bbb ccc ddd", 100, 12, 4);
    EXPECT_EQ(Screen(*field), "aaa bbb|ccc ddd||");
    field->CursorOffset(9);
    MarkRight(*field, 2);
    field->relativeRegion.right = static_cast<std::int16_t>(field->relativeRegion.left + 15);
    field->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(field->textArea.Width(), 16);
    EXPECT_EQ(field->lineCount, 1);
    EXPECT_EQ(Offset(*field), 11);
    ASSERT_TRUE(field->IsMarked());
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "cc");
    EXPECT_EQ(Flat(*field), "aaa bbb ccc ddd");
}

// Moves by word or to a line end leave the mark where it was: a new width keeps that
// mark, not one reaching to the cursor.
TEST_F(TEXT_TEST, ANewWidthKeepsAMarkTheCursorHasMovedAwayFrom)
{
    auto field = Shown(u"aaa bbb ccc ddd", 100, 12, 4);
    field->CursorOffset(9);
    MarkRight(*field, 2);
    Send(*field, ACT_LINE_START);
    ASSERT_TRUE(field->IsMarked());
    const std::int16_t cursor = Offset(*field);
    field->relativeRegion.right = static_cast<std::int16_t>(field->relativeRegion.left + 15);
    field->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(field->lineCount, 1);
    EXPECT_EQ(Offset(*field), cursor);
    ASSERT_TRUE(field->IsMarked());
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "cc");
    EXPECT_EQ(Flat(*field), "aaa bbb ccc ddd");
}

TEST_F(TEXT_TEST, ANewWidthKeepsTheFirstShownLine)
{
    auto field = Shown(u"l0\r\nl1\r\nl2 aaaa bbbb cccc\r\nl3\r\nl4\r\nl5\r\nl6", 100, 12, 3);
    Send(*field, ACT_BOTTOM);
    ASSERT_EQ(Screen(*field), "l4|l5|l6");
    const std::int16_t scrolled = field->verticalScroll.current;
    field->relativeRegion.right = static_cast<std::int16_t>(field->relativeRegion.left + 25);
    field->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // One line fewer above the view: the third line no longer wraps.
    EXPECT_EQ(field->verticalScroll.current, scrolled - 1);
    EXPECT_EQ(field->scrollRegion.top, scrolled - 1);
    field->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, field->region));
    EXPECT_EQ(Screen(*field), "l4|l5|l6");
    EXPECT_EQ(Offset(*field), 41);
}

TEST_F(TEXT_TEST, InAWindowTheFieldTakesTheKeysAndEnterBreaksItsLine)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *field = new UIW_TEXT(2, 1, 20, 4, u"", 100);
    window.AddObject(field);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    ASSERT_EQ(window.Query(QUERY_GET_CURRENT, nullptr, 0), field);
    EXPECT_EQ(field->textArea, (UI_RECT{2, 1, 21, 4}));

    for (std::uint16_t key : {std::uint16_t{'a'}, KEY_ENTER, std::uint16_t{'b'}})
        window.HandleEvent(Key(key));
    EXPECT_EQ(Flat(*field), "a\r\nb");
    EXPECT_EQ(Text(1, 2, 3), "a ");
    EXPECT_EQ(Text(2, 2, 3), "b ");
    // Ctrl+End is the end of the text, Home the start of the line.
    window.HandleEvent(Key(0x7500, MODIFIER_CTRL));
    window.HandleEvent(Key(0x4700));
    EXPECT_EQ(Offset(*field), 3);
}

// A text given while the field is out of its window is the one it shows when it is put
// back: its cells, built from the text before, give it nothing of theirs.
TEST_F(TEXT_TEST, ATextGivenOffTheScreenIsTheTextWhenTheFieldIsBack)
{
    static TRV_ICHAR longer[] = u"the first text, longer";
    static TRV_ICHAR shorter[] = u"second";
    for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{OBJF_USER_BUFFER}})
    {
        SCOPED_TRACE(flags);
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        auto *field = new UIW_TEXT(2, 1, 20, 4, longer, flags ? -1 : 100, 0, flags);
        window.AddObject(field);
        for (EVENT_TYPE step : {SYS_SETUP, SYS_ATTACH, SYS_DEFINE_AREA})
            window.HandleEvent(UI_EVENT(step, 0));
        ASSERT_NE(field->screenId, 0);
        window.RemoveObject(field);
        ASSERT_EQ(field->screenId, 0);

        field->SetText(shorter, flags ? static_cast<std::int16_t>(TextLength(shorter)) : -1);
        window.AddObject(field);
        field->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        EXPECT_EQ(Flat(*field), "second");
        EXPECT_EQ(Narrow(shorter), "second");
        EXPECT_EQ(Narrow(longer), "the first text, longer");
    }
}

TEST_F(TEXT_TEST, AMarkThatShrinksToNothingBeeps)
{
    auto field = Shown(u"abc");
    MarkRight(*field, 1);
    EXPECT_TRUE(machine.host.Beeps().empty());
    Send(*field, ACT_MARK_LEFT);
    EXPECT_EQ(machine.host.Beeps().size(), 1u);
    Send(*field, ACT_COPY);
    EXPECT_EQ(Clipboard(), "");
    EXPECT_EQ(Flat(*field), "abc");
}

// A graphics display that measures 8 pixels a character and 14 a line of text.
struct MEASURING_SCREEN : METRICS_SCREEN
{
    MEASURING_SCREEN() : METRICS_SCREEN(false) {}
    std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t, std::uint16_t) override
    {
        return static_cast<std::int16_t>(8 * TextLength(text));
    }
    std::int16_t MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t) override { return 14; }
};

TEST_F(TEXT_TEST, OnTheGraphicsDisplayLinesAreTallerAndTheTextKeepsAMargin)
{
    MEASURING_SCREEN graphics;
    UI_WINDOW_OBJECT::display = &graphics;
    auto field = Field(u"", 100, 20, 4);
    Show(*field);
    EXPECT_EQ(field->lineHeight, 16);
    EXPECT_EQ(field->leftMargin, 2);
    EXPECT_EQ(field->textArea.left, field->ClientRegion().left + 2);
    EXPECT_EQ(field->verticalScroll.showing, field->textArea.Height() / 16);

    Type(*field, "ab");
    Enter(*field);
    Type(*field, "c");
    EXPECT_EQ(field->cursorX, 8);
    EXPECT_EQ(field->cursorY, 16);
    // The text cursor stands one pixel left of the place.
    EXPECT_EQ(LastCursorMove().column, field->textArea.left + 8 - 1);
    EXPECT_EQ(LastCursorMove().line, field->textArea.top + 16);
    UI_WINDOW_OBJECT::display = screen.get();
}

// ---------------------------------------------------------------------------------------
// Wrapping after edits
// ---------------------------------------------------------------------------------------

// What an edit drew is what drawing the whole field again shows.
TEST_F(TEXT_TEST, AnEditDrawsWhatTheWholeFieldShows)
{
    struct CASE
    {
        const char *name;
        const char16_t *text;
        std::int16_t offset;
        // Typed at the offset; '\n' is Enter, '\b' Backspace, '<' and '>' the text's ends.
        const char *keys;
        const char *expected;
    };
    const CASE cases[] = {
        // The break typed leaves its new line short enough to take a word back.
        {"enter", u"aaaa bbbb cccc dddd", 5, "\n", "aaaa|bbbb cccc|dddd|"},
        // Back at the top after a scroll, a break typed at the start of the text makes an
        // empty first line.
        {"enter at start", u"a\r\nb\r\nc\r\nd\r\ne\r\nf", 0, "x\b><\n", "|a|b|c"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto field = Shown(c.text, 100, 12, 4);
        field->CursorOffset(c.offset);
        for (const char *key = c.keys; *key; ++key)
        {
            if (*key == '\n')
                Enter(*field);
            else if (*key == '\b')
                Send(*field, ACT_BACKSPACE);
            else if (*key == '<' || *key == '>')
                Send(*field, *key == '<' ? ACT_TOP : ACT_BOTTOM);
            else
                Type(*field, std::string(1, *key));
        }
        const std::string edited = Screen(*field);
        EXPECT_EQ(edited, c.expected);
        field->Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT);
        EXPECT_EQ(Screen(*field), edited);
        // The first shown line is where the scrolling counts from.
        EXPECT_EQ(field->CharOffset(field->topLine), 0);
    }
}

// Every line a paste brings is wrapped, not only the first.
TEST_F(TEXT_TEST, APasteOfSeveralLinesWrapsEachOfThem)
{
    SetClipboard(u"aaaa\r\nbbbb bbbb bbbb bbbb");
    auto field = Shown(u"", 100, 12, 4);
    Send(*field, ACT_PASTE);
    EXPECT_EQ(Flat(*field), "aaaa\r\nbbbb bbbb bbbb bbbb");
    EXPECT_EQ(field->lineCount, 3);
    EXPECT_EQ(Screen(*field), "aaaa|bbbb bbbb|bbbb bbbb|");
}

// A wrapped line's end and the next line's start are one place in the text: Delete
// there takes the next character, Backspace the one before.
TEST_F(TEXT_TEST, DeleteAndBackspaceWorkAcrossTheWrapping)
{
    struct CASE
    {
        EVENT_TYPE code;
        const char *flat;
        std::int16_t offset;
        const char *screen;
    };
    const CASE cases[] = {
        // At the end of the first line.
        {ACT_DELETE, "the quick rown fox", 10, "the quick|rown fox||"},
        // At the start of the second.
        {ACT_BACKSPACE, "the quickbrown fox", 9, "the|quickbrown|fox|"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        auto field = Shown(u"the quick brown fox", 100, 12, 4);
        if (c.code == ACT_DELETE)
            Send(*field, ACT_LINE_END);
        else
        {
            Send(*field, ACT_DOWN);
            Send(*field, ACT_LINE_START);
        }
        EXPECT_EQ(Offset(*field), 10);
        Send(*field, c.code);
        EXPECT_EQ(Flat(*field), c.flat);
        EXPECT_EQ(Offset(*field), c.offset);
        EXPECT_EQ(Screen(*field), c.screen);
        EXPECT_TRUE(field->status & OBJS_CHANGED);
    }
}

// So does overstrike: a key typed at a wrapped line's end replaces the next line's first
// character, as anywhere else in the text.
TEST_F(TEXT_TEST, OverstrikeAtAWrappedLineEndReplacesTheNextCharacter)
{
    auto field = Shown(u"the quick brown fox", 100, 12, 4);
    field->insertMode = 0;
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(Offset(*field), 10);
    Type(*field, "X");
    EXPECT_EQ(Flat(*field), "the quick Xrown fox");
    EXPECT_EQ(Offset(*field), 11);
    EXPECT_EQ(Screen(*field), "the quick|Xrown fox||");
}

// A first word made shorter may fit on the line above again.
TEST_F(TEXT_TEST, ADeletionLetsTheLineAboveTakeTheWordBack)
{
    auto field = Shown(u"aa bbb cccccccc dd", 100, 12, 4);
    EXPECT_EQ(Screen(*field), "aa bbb|cccccccc dd||");
    field->CursorOffset(8);
    for (int i = 0; i < 6; ++i)
        Send(*field, ACT_DELETE);
    EXPECT_EQ(Flat(*field), "aa bbb cc dd");
    EXPECT_EQ(field->lineCount, 1);
    EXPECT_EQ(Screen(*field), "aa bbb cc dd|||");
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

class TEXT_STORE_TEST : public STORAGE_TEST
{
protected:
    void SetUp() override
    {
        STORAGE_TEST::SetUp();
        storage =
            std::make_unique<TRV_STORAGE>(Path16("texts.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(storage->error, 0);
        UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    }
    void TearDown() override
    {
        storage.reset();
        STORAGE_TEST::TearDown();
    }
    void Store(UI_WINDOW_OBJECT &field)
    {
        TRV_STORED_OBJECT object(storage.get(), u"~FIELD", ID_TEXT, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        object.WriteInt16(ID_TEXT);
        field.WriteObject(nullptr, storage.get(), &object, nullptr, nullptr);
    }
    std::unique_ptr<UI_WINDOW_OBJECT> Load()
    {
        TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
        EXPECT_EQ(object.error, 0);
        return std::unique_ptr<UI_WINDOW_OBJECT>(
            UI_WINDOW_OBJECT::New(nullptr, storage.get(), &object, nullptr, nullptr));
    }
    static std::string Narrow(const TRV_ICHAR *text)
    {
        std::string out;
        for (; text && *text; ++text)
            out += static_cast<char>(*text);
        return out;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<TRV_STORAGE> storage;
};

TEST_F(TEXT_STORE_TEST, TheTypedTextTheFlagsAndTheScrollBarComeBack)
{
    METRICS_SCREEN screen(true);
    UI_WINDOW_OBJECT::display = &screen;
    {
        UIW_TEXT field(1, 2, 12, 5, u"first", 40, WINF_NO_WRAP, OBJF_BORDER);
        field.SetStringId(u"NOTES");
        field.AddObject(new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION));
        field.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        field.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        field.HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
        field.HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x1C0D, UI_KEY_INFO{0, 0x0D}));
        for (char16_t c : std::u16string(u"next"))
            field.HandleEvent(UI_EVENT(DEV_KEYBOARD, c, UI_KEY_INFO{0, c}));
        Store(field);
    }

    auto loaded = Load();
    auto *text = dynamic_cast<UIW_TEXT *>(loaded.get());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->status & OBJS_READ_ERROR);
    EXPECT_EQ(Narrow(text->GetText()), "first\r\nnext");
    EXPECT_EQ(text->maxLength, 40);
    EXPECT_EQ(text->flags & OBJF_BORDER, OBJF_BORDER);
    EXPECT_TRUE(text->windowFlags & WINF_NO_WRAP);
    EXPECT_EQ(Narrow(text->stringId), "NOTES");
    EXPECT_EQ(text->relativeRegion.left, 1);
    EXPECT_EQ(text->objectIds[0], ID_TEXT);
    ASSERT_EQ(text->supportList.Length(), 1);
    EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(text->supportList.first)->IsKindOf(ID_SCROLL_BAR));
    EXPECT_EQ(text->Length(), 0);
}

TEST_F(TEXT_STORE_TEST, TheRecordFollowsTheWindowObjectsWithLengthTextMembersAndFlags)
{
    {
        UIW_TEXT field(0, 0, 20, 4, u"a\r\nb", 30, WINF_NO_WRAP);
        field.AddObject(new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_HORIZONTAL, OBJF_SUPPORT | OBJF_FULL_REGION));
        Store(field);
    }
    TRV_STORED_OBJECT_VIEW object(storage.get(), u"~FIELD");
    std::int16_t classId = 0;
    ASSERT_EQ(object.ReadInt16(classId), 2);
    EXPECT_EQ(classId, ID_TEXT);
    UI_WINDOW_OBJECT base(0, 0, 1, 1, 0, 0);
    base.ReadObject(nullptr, storage.get(), &object, nullptr, nullptr); // the window-object record
    std::int16_t maxLength = 0, count = 0, memberId = 0;
    ASSERT_EQ(object.ReadInt16(maxLength), 2);
    EXPECT_EQ(maxLength, 30);
    TRV_ICHAR text[31] = {};
    ASSERT_GE(object.ReadText(text, 30), 0);
    EXPECT_EQ(Narrow(text), "a\r\nb");
    ASSERT_EQ(object.ReadInt16(count), 2);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(object.ReadInt16(memberId), 2);
    EXPECT_EQ(memberId, ID_SCROLL_BAR);
    UIW_SCROLL_BAR bar(0, 0, 1, 1, 0, 0);
    bar.ReadObject(nullptr, storage.get(), &object, nullptr, nullptr);
    EXPECT_EQ(bar.scrollFlags, SCRF_HORIZONTAL);
    std::uint16_t windowFlags = 0;
    ASSERT_EQ(object.ReadUInt16(windowFlags), 2);
    EXPECT_EQ(windowFlags, WINF_NO_WRAP | WINF_DRAG_SELECT | WINF_NO_AUTO_SCROLL);
    EXPECT_NE(object.ReadUInt16(windowFlags), 2); // nothing after it
}

TEST_F(TEXT_STORE_TEST, ARecordThatEndsEarlyIsAReadError)
{
    UI_WINDOW_OBJECT plain(0, 0, 10, 1, 0, 0);
    Store(plain); // nothing after the window-object record
    auto loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->status & OBJS_READ_ERROR);
    auto *text = dynamic_cast<UIW_TEXT *>(loaded.get());
    ASSERT_NE(text, nullptr);
    // Nothing to edit before an attach, and nothing breaks.
    text->HandleEvent(UI_EVENT(ACT_DELETE, 0));
    text->HandleEvent(UI_EVENT(ACT_PASTE, 0));
    text->HandleEvent(UI_EVENT(ACT_DOWN, 0));
}

} // namespace
