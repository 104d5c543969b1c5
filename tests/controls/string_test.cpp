// The string field: its texts and buffer, Query, typing, moving, marking, the clipboard,
// deletion, pointer marking, scrolling and drawing on the text screen.
#include "controls/string.hpp"

#include "string_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>

namespace
{

using STRING_TEST = FIELD_TEST;

std::unique_ptr<UIW_STRING> Field(const TRV_ICHAR *text, std::int16_t maxLength = 20, std::uint16_t stringFlags = 0,
                                  std::uint16_t flags = 0, std::int16_t width = 20)
{
    return std::make_unique<UIW_STRING>(2, 3, width, text, maxLength, stringFlags, flags);
}

// ---------------------------------------------------------------------------------------
// Texts and Query
// ---------------------------------------------------------------------------------------

TEST_F(STRING_TEST, MaximumLengthDefaultsToTheTextOrTheWidth)
{
    // Without a text the width of 12 becomes the maximum; with one, its length does, so "abc"
    // gives 3 in spite of the same width.
    EXPECT_EQ(UIW_STRING(0, 0, 12, nullptr).maxLength, 12);
    EXPECT_EQ(UIW_STRING(0, 0, 12, u"abc").maxLength, 3);
    // A width counted from the screen's edge is no length.
    UIW_STRING fromEdge(0, 0, -5, nullptr);
    EXPECT_EQ(fromEdge.maxLength, 0);
    EXPECT_EQ(Narrow(fromEdge.text), "");
}

TEST_F(STRING_TEST, SetTextCutsConvertsBlanksAndEmptiesWithoutValue)
{
    auto field = Field(u"", 5, STF_UNDERSCORE_BLANKS);
    // Cut to the maximum and converted: of "a b cdefg" the first five characters stay, and their
    // two blanks become underscores.
    field->SetText(u"a b cdefg");
    EXPECT_EQ(Narrow(field->text), "a_b_c");
    EXPECT_EQ(field->textLength, 5);

    field->status |= OBJS_NO_VALUE;
    field->SetText(u"xyz");
    EXPECT_EQ(Narrow(field->text), "");
}

TEST_F(STRING_TEST, AGrowingMaximumKeepsTheTextAndItsOwnBufferArgument)
{
    auto field = Field(u"hello", 5);
    // Growing from 5 to 12 needs a larger buffer, so the text has to be copied before the old one
    // is freed; here both are the same memory.
    field->SetText(field->text, 12); // the old buffer stands for the new one
    EXPECT_EQ(field->maxLength, 12);
    EXPECT_EQ(Narrow(field->text), "hello");
    field->SetText(u"hello, world!!");
    EXPECT_EQ(Narrow(field->text), "hello, world");
    // A smaller maximum cuts the text in the buffer it has.
    field->SetText(nullptr, 3);
    // The null text stands for the one in the field, so "hello, world" is cut to its first three
    // characters.
    EXPECT_EQ(Narrow(field->text), "hel");
}

TEST_F(STRING_TEST, UserBufferIsEditedInPlace)
{
    // Ten characters and the terminating zero; the maximum passed below must stay one under the
    // array's size.
    TRV_ICHAR buffer[11] = u"abc";
    {
        UIW_STRING field(0, 0, 10, buffer, 10, 0, OBJF_USER_BUFFER);
        EXPECT_EQ(field.text, buffer);
        field.cursor = 3;
        Type(field, "de");
        EXPECT_EQ(Narrow(buffer), "abcde");
    }
    EXPECT_EQ(Narrow(buffer), "abcde"); // not freed
}

TEST_F(STRING_TEST, ATextChangedFromOutsideIsMeasuredAgain)
{
    TRV_ICHAR buffer[11] = u"abcdefgh";
    UIW_STRING field(0, 0, 10, buffer, 10, 0, OBJF_USER_BUFFER);
    Show(field);
    Send(field, ACT_LINE_END);
    EXPECT_EQ(field.cursor, 8);
    buffer[2] = 0; // the application shortens its text
    // The field measures the buffer again before it moves: the cursor is cut from 8 to the new
    // length 2 and then goes left to 1.
    EXPECT_EQ(Send(field, ACT_LEFT), ACT_LEFT);
    EXPECT_EQ(field.cursor, 1);
    EXPECT_EQ(field.textLength, 2);
    Send(field, ACT_DELETE_WORD);
    EXPECT_EQ(Narrow(buffer), "a");
}

TEST_F(STRING_TEST, QueryAnswersTheStringFlagsTextAndMaximum)
{
    auto field = Field(u"abc", 10, STF_TO_UPPER);
    EXPECT_EQ(*static_cast<std::uint16_t *>(field->Query(QUERY_GET_FLAGS, nullptr, ID_STRING)), STF_TO_UPPER);
    // QUERY_SET_FLAGS adds bits and QUERY_CLEAR_FLAGS takes bits away; neither replaces the whole
    // word. STF_TO_UPPER plus STF_MASKED minus STF_TO_UPPER leaves STF_MASKED. An id of 0 reaches
    // the string flags just as ID_STRING does.
    std::uint16_t bits = STF_MASKED;
    field->Query(QUERY_SET_FLAGS, &bits, 0);
    bits = STF_TO_UPPER;
    field->Query(QUERY_CLEAR_FLAGS, &bits, ID_STRING);
    EXPECT_EQ(field->stringFlags, STF_MASKED);
    // The object flags are the window object's.
    std::uint16_t objectFlags = 0xFFFF;
    // Starting from 0xFFFF shows that the 0 was written by Query and not left over;
    // ID_WINDOW_OBJECT picks the other set of flags.
    field->Query(QUERY_GET_FLAGS, &objectFlags, ID_WINDOW_OBJECT);
    EXPECT_EQ(objectFlags, 0);

    EXPECT_EQ(field->Query(QUERY_GET_TEXT, nullptr, 0), field->text);
    field->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"xy"), 0);
    EXPECT_EQ(Narrow(field->text), "xy");
    std::int16_t length = 0;
    field->Query(QUERY_GET_MAX_LENGTH, &length, 0);
    EXPECT_EQ(length, 10);
    length = 30;
    field->Query(QUERY_SET_MAX_LENGTH, &length, 0);
    EXPECT_EQ(field->maxLength, 30);
    TRV_ICHAR copy[31] = {};
    field->Query(QUERY_COPY_TEXT, copy, 0);
    EXPECT_EQ(Narrow(copy), "xy");
    EXPECT_EQ(field->objectIds[0], ID_STRING);
    EXPECT_TRUE(field->font & FONT_HOT_KEYS_AS_TEXT);
}

// ---------------------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------------------

TEST_F(STRING_TEST, TypingInsertsOverstrikesAndDropsWhatDoesNotFit)
{
    struct CASE
    {
        const char16_t *text;
        std::int16_t maxLength, cursor, insertMode;
        std::uint16_t stringFlags, flags;
        const char *keys, *expected;
        std::int16_t cursorAfter;
    };
    // In the overstrike case x and y replace c and d, and z has no place left, so the cursor ends
    // at 4. Where two flags are given, both work on the typed keys: "aB c" is stored as "ab_c".
    const CASE cases[] = {
        {u"ac", 10, 1, 1, 0, 0, "b", "abc", 2},
        {u"abcd", 4, 2, 1, 0, 0, "xy", "abcd", 2},                      // full: dropped silently
        {u"abcd", 4, 2, 0, 0, 0, "xyz", "abxy", 4},                     // overstrike up to the end
        {u"ab", 10, 9, 1, 0, 0, "c", "abc", 3},                         // a cursor past the end is cut back
        {u"", 10, 0, 1, STF_TO_UPPER, 0, "aB c", "AB C", 4},
        {u"", 10, 0, 1, STF_TO_LOWER | STF_UNDERSCORE_BLANKS, 0, "aB c", "ab_c", 4},
        {u"ab", 10, 0, 1, 0, OBJF_READ_ONLY, "x", "ab", 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.keys);
        auto field = Field(c.text, c.maxLength, c.stringFlags, c.flags);
        // Cursor and mode are set straight in the members, so a case can start from a position no
        // key would reach, such as 9 in a text of two characters.
        field->cursor = c.cursor;
        field->insertMode = c.insertMode;
        Type(*field, c.keys);
        EXPECT_EQ(Narrow(field->text), c.expected);
        EXPECT_EQ(field->cursor, c.cursorAfter);
    }
}

// A key's character is the code page's for its byte, so a key with a meaning of its own
// has a printable one too; only the keys that type put theirs in the text.
TEST_F(STRING_TEST, OnlyKeysThatTypePutTheirCharacterInTheText)
{
    struct CASE
    {
        const char *name;
        std::uint16_t hardwareCode, modifiers;
        TRV_ICHAR character;
        const char *expected;
    };
    // U+263A stands in two cases with opposite results: Ctrl-A leaves the text alone, and the
    // keypad entry types it. So the key decides, and not the character.
    const CASE cases[] = {
        {"Ctrl-A", 0x1E01, MODIFIER_CTRL, 0x263A, "ab"},
        {"Ctrl+grey Up", 0x8DE0, MODIFIER_CTRL, 0x03B1, "ab"},
        {"Shift+Enter", 0x1C0D, MODIFIER_SHIFT, 0x266A, "ab"},
        {"x", 0x2D78, 0, u'x', "abx"},
        {"Alt+1 on the keypad", 0x0001, 0, 0x263A, "ab\\u263A"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto field = Field(u"ab");
        field->cursor = 2;
        UI_EVENT key(DEV_KEYBOARD, c.hardwareCode, UI_KEY_INFO{0, c.character});
        key.modifierFlags = c.modifiers;
        field->HandleEvent(key);
        std::string shown;
        for (const TRV_ICHAR *t = field->text; *t; ++t)
        {
            if (*t < 0x80)
                shown += static_cast<char>(*t);
            else
            {
                // A backslash, the u, four digits of a 16-bit character and the terminating zero
                // take seven of the eight bytes.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(*t));
                shown += escaped;
            }
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(STRING_TEST, TypingOverAMarkCutsItToTheClipboardFirst)
{
    auto field = Field(u"abcdef");
    field->cursor = 1;
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    // The mark runs from markStart up to but not including markEnd: 1 and 4 cover b, c and d. A
    // value of -1 stands for no mark.
    EXPECT_EQ(field->markStart, 1);
    EXPECT_EQ(field->markEnd, 4);
    Type(*field, "X");
    EXPECT_EQ(Narrow(field->text), "aXef");
    EXPECT_EQ(Clipboard(), "bcd");
    EXPECT_EQ(field->markStart, -1);
    EXPECT_EQ(field->cursor, 2);
}

TEST_F(STRING_TEST, InsertToggleSwitchesModeAndCursorShape)
{
    auto field = Field(u"abc");
    Send(*field, ACT_INSERT_TOGGLE);
    EXPECT_EQ(field->insertMode, 0);
    ASSERT_FALSE(textCursor->messages.empty());
    EXPECT_EQ(textCursor->messages.front().eventType, CURSOR_OVERSTRIKE);
    field->flags |= OBJF_READ_ONLY;
    Send(*field, ACT_INSERT_TOGGLE);
    EXPECT_EQ(field->insertMode, 0);
}

// ---------------------------------------------------------------------------------------
// Moving and marking from the keyboard
// ---------------------------------------------------------------------------------------

TEST_F(STRING_TEST, WordMovesStopAtWordStartsAndNotInTheLastWord)
{
    // The words begin at 0, 4 and 7, and the text is nine characters long.
    auto field = Field(u"ab  cd ef");
    field->cursor = 0;
    EXPECT_EQ(Send(*field, ACT_WORD_RIGHT), ACT_WORD_RIGHT);
    EXPECT_EQ(field->cursor, 4);
    Send(*field, ACT_WORD_RIGHT);
    EXPECT_EQ(field->cursor, 7);
    // A move that cannot be made answers SYS_NONE instead of its own code and leaves the cursor
    // where it is.
    EXPECT_EQ(Send(*field, ACT_WORD_RIGHT), SYS_NONE); // in the last word
    EXPECT_EQ(field->cursor, 7);
    Send(*field, ACT_WORD_LEFT);
    EXPECT_EQ(field->cursor, 4);
    Send(*field, ACT_WORD_LEFT);
    EXPECT_EQ(field->cursor, 0);
    EXPECT_EQ(Send(*field, ACT_WORD_LEFT), SYS_NONE);
    EXPECT_EQ(Send(*field, ACT_LEFT), SYS_NONE);
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(Send(*field, ACT_RIGHT), SYS_NONE);
}

TEST_F(STRING_TEST, MarkKeysExtendTheMarkAndPlainArrowsRemoveIt)
{
    auto field = Field(u"abcdef");
    field->cursor = 3;
    // The cursor carries one end of the mark while the other stays at 3, so two steps left give 1
    // to 3, and the jump to the line end gives 3 to 6.
    Send(*field, ACT_MARK_LEFT);
    Send(*field, ACT_MARK_LEFT);
    EXPECT_EQ(field->markStart, 1);
    EXPECT_EQ(field->markEnd, 3);
    Send(*field, ACT_MARK_LINE_END);
    EXPECT_EQ(field->markStart, 3); // the end at the cursor went past the other
    EXPECT_EQ(field->markEnd, 6);
    Send(*field, ACT_LEFT);
    EXPECT_EQ(field->markStart, -1);
    EXPECT_EQ(field->markEnd, -1);
    // The last ACT_LEFT took the cursor from 6 to 5 and removed the mark. After the toggle, unlike
    // after a mark key, plain movements extend the mark until a second toggle ends it.
    Send(*field, ACT_MARK_TOGGLE);
    EXPECT_EQ(field->markStart, 5);
    Send(*field, ACT_LINE_START);
    EXPECT_EQ(field->markStart, 0);
    EXPECT_EQ(field->markEnd, 5);
    Send(*field, ACT_MARK_TOGGLE);
    EXPECT_EQ(field->markStart, -1);
}

// ---------------------------------------------------------------------------------------
// Clipboard and deletion
// ---------------------------------------------------------------------------------------

TEST_F(STRING_TEST, CopyCutAndPasteGoThroughTheSharedClipboard)
{
    auto source = Field(u"hello world");
    source->cursor = 0;
    Send(*source, ACT_MARK_TOGGLE);
    Send(*source, ACT_WORD_RIGHT);
    EXPECT_EQ(Send(*source, ACT_COPY), ACT_COPY);
    EXPECT_EQ(Clipboard(), "hello ");
    EXPECT_EQ(UI_WINDOW_OBJECT::pasteLength, 6);
    EXPECT_EQ(source->markStart, -1);

    auto target = Field(u"ab", 20, STF_TO_UPPER);
    target->cursor = 1;
    // Only what is pasted is put in capitals; the a and b already in the field stay small. The
    // cursor moves past the six new characters, from 1 to 7.
    Send(*target, ACT_PASTE);
    EXPECT_EQ(Narrow(target->text), "aHELLO b");
    EXPECT_EQ(target->cursor, 7);

    // Cut-or-paste cuts with a mark.
    Send(*target, ACT_MARK_LINE_START);
    Send(*target, ACT_CUT_OR_PASTE);
    EXPECT_EQ(Narrow(target->text), "b");
    EXPECT_EQ(Clipboard(), "aHELLO ");
}

// A password goes to no other field: copying, cutting or typing over it leaves the
// clipboard as it was, while the edits themselves are made.
TEST_F(STRING_TEST, APasswordFieldGivesNothingToTheClipboard)
{
    const EVENT_TYPE codes[] = {ACT_COPY, ACT_CUT, DEV_KEYBOARD};
    for (EVENT_TYPE code : codes)
    {
        SCOPED_TRACE(code);
        SetClipboard(u"kept");
        auto field = Field(u"secret", 20, STF_MASKED);
        field->cursor = 0;
        Send(*field, ACT_MARK_TOGGLE);
        Send(*field, ACT_LINE_END);
        // A typed character needs a key event with the character in it, so DEV_KEYBOARD is only a
        // sign here and the key goes through Type.
        if (code == DEV_KEYBOARD)
            Type(*field, "x");
        else
            Send(*field, code);
        EXPECT_EQ(Clipboard(), "kept");
        EXPECT_EQ(UI_WINDOW_OBJECT::pasteLength, 4);
        EXPECT_EQ(field->markStart, -1);
        EXPECT_EQ(Narrow(field->text), code == ACT_COPY ? "secret" : code == ACT_CUT ? "" : "x");
    }
}

TEST_F(STRING_TEST, APasteThatDoesNotFitIsDroppedWhole)
{
    auto field = Field(u"abcdef", 10);
    SetClipboard(u"12345");
    field->cursor = 2;
    // 6 characters and 5 more make 11, over the maximum of 10; nothing is inserted, not even the
    // part that would fit, and the cursor stays at 2. The next paste, of four, fills the field to
    // exactly 10.
    Send(*field, ACT_PASTE);
    EXPECT_EQ(Narrow(field->text), "abcdef");
    SetClipboard(u"1234");
    Send(*field, ACT_PASTE);
    EXPECT_EQ(Narrow(field->text), "ab1234cdef");
}

TEST_F(STRING_TEST, DeletionCodesRemoveCharacterWordAndRest)
{
    struct CASE
    {
        EVENT_TYPE code;
        std::int16_t cursor;
        const char *expected;
        std::int16_t cursorAfter;
    };
    // The words of "ab cd  ef" start at 0, 3 and 7. ACT_DELETE_CURRENT_WORD at 4 removes
    // characters 3 to 6, while ACT_DELETE_WORD at 2 removes everything from the cursor on, not a
    // single word.
    const CASE cases[] = {
        {ACT_DELETE, 1, "a cd  ef", 1},
        {ACT_DELETE, 9, "ab cd  ef", 9}, // nothing at the end
        {ACT_DELETE_CURRENT_WORD, 4, "ab ef", 3}, // the word and its blanks; the cursor on the e
        {ACT_DELETE_WORD, 2, "ab", 2},
        {ACT_CUT, 2, "ab cd  ef", 2}, // nothing without a mark
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.code);
        auto field = Field(u"ab cd  ef");
        field->cursor = c.cursor;
        Send(*field, c.code);
        EXPECT_EQ(Narrow(field->text), c.expected);
        EXPECT_EQ(field->cursor, c.cursorAfter);
    }
}

TEST_F(STRING_TEST, BackspaceAtTheStartIsNotUsed)
{
    auto field = Field(u"abc");
    field->cursor = 0;
    EXPECT_EQ(Send(*field, ACT_BACKSPACE), SYS_NONE);
    EXPECT_EQ(Narrow(field->text), "abc");
    field->cursor = 2;
    // A backspace that has something to delete answers ACT_DELETE and not its own code. It moves
    // from 2 to 1 and takes the b.
    EXPECT_EQ(Send(*field, ACT_BACKSPACE), ACT_DELETE);
    EXPECT_EQ(Narrow(field->text), "ac");
    EXPECT_EQ(field->cursor, 1);
    EXPECT_TRUE(field->status & OBJS_CHANGED);
}

TEST_F(STRING_TEST, QueuedDeleteKeysAreHandledInOnePass)
{
    auto field = Field(u"abcdef");
    Show(*field);
    field->cursor = 1;
    const UI_EVENT del = Key(0x5300);
    Post(del);
    Post(del);
    Post(del);
    Post(del);
    Post(del);   // more than there are characters after the cursor
    Post(Key(0x1E61)); // a different key stays queued
    // The key in hand and the five queued ones ask for six deletions where only b to f are left.
    // The surplus key is taken from the queue without effect, and the pass stops at the first
    // other key.
    field->HandleEvent(del);
    EXPECT_EQ(Narrow(field->text), "a");
    const std::vector<UI_EVENT> left = Queued();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hardwareCode, 0x1E61);
}

// ---------------------------------------------------------------------------------------
// Drawing, scrolling and the pointer
// ---------------------------------------------------------------------------------------

TEST_F(STRING_TEST, AFieldShowsItsTextAndTheCursorAfterIt)
{
    auto field = Field(u"abc", 20, 0, 0, 10);
    Show(*field);
    // Text takes the line first and then the first and last column, while Attribute, Character and
    // Mouse take the column before the line.
    EXPECT_EQ(Text(3, 2, 11), "abc       ");
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(LastCursorMove().column, 5);
    EXPECT_EQ(LastCursorMove().line, 3);
    Type(*field, "d");
    EXPECT_EQ(Text(3, 2, 11), "abcd      ");
    EXPECT_EQ(LastCursorMove().column, 6);
}

TEST_F(STRING_TEST, APasswordFieldDrawsAndMeasuresStars)
{
    auto field = Field(u"secret", 20, STF_MASKED, 0, 10);
    Show(*field);
    EXPECT_EQ(Text(3, 2, 11), "******    ");
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(LastCursorMove().column, 8);
    EXPECT_EQ(Narrow(field->text), "secret");
}

TEST_F(STRING_TEST, TheMarkedTextIsDrawnInTheMarkedColours)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    const std::uint8_t plain = Attribute(2, 3);
    field->cursor = 1;
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    // The mark covers characters 1 and 2, that is columns 3 and 4; columns 2 and 5 are the
    // neighbours that must keep their colours.
    EXPECT_EQ(Attribute(2, 3), plain);
    EXPECT_NE(Attribute(3, 3), plain);
    EXPECT_NE(Attribute(4, 3), plain);
    EXPECT_EQ(Attribute(5, 3), plain);
}

TEST_F(STRING_TEST, ALongTextScrollsSoThatTheCursorShows)
{
    auto field = Field(u"", 40, 0, 0, 10);
    Show(*field);
    Type(*field, "abcdefghijklmn");
    // How far the view scrolls is left open; the test asks that the cursor lies in the field's
    // columns 2 to 11, with the last character typed just before it.
    EXPECT_GT(field->leftmostChar, 0);
    EXPECT_EQ(field->cursor, 14);
    const int column = LastCursorMove().column;
    EXPECT_GE(column, 2);
    EXPECT_LE(column, 11);
    // The characters shown end where the text ends, before the cursor.
    EXPECT_EQ(Character(column - 1, 3), 'n');
    Send(*field, ACT_LINE_START);
    EXPECT_EQ(field->leftmostChar, 0);
    EXPECT_EQ(Text(3, 2, 11), "abcdefghij");
}

TEST_F(STRING_TEST, AHorizontalScrollStaysInsideTheText)
{
    auto field = Field(u"abcdefghijklmn", 40, 0, 0, 10);
    Show(*field);
    // The last value is the distance: 100 to the right is far beyond the 14 characters, and the
    // -200 below is far before the first, so the limits at both ends are met.
    UI_SCROLL_STATE scroll = {0, 0, 0, 0, 100};
    field->HandleEvent(UI_EVENT(SYS_SCROLL_HORIZONTAL, 0, scroll));
    EXPECT_LE(field->leftmostChar, field->textLength);
    EXPECT_EQ(field->cursor, field->textLength);
    scroll.delta = -200;
    field->HandleEvent(UI_EVENT(SYS_SCROLL_HORIZONTAL, 0, scroll));
    EXPECT_EQ(field->leftmostChar, 0);
    EXPECT_EQ(field->cursor, 0);
}

// The text cursor goes with the view even where the cursor's character stays the same: the
// view starting at the cursor's character puts it at the field's left edge.
TEST_F(STRING_TEST, AHorizontalScrollPutsTheTextCursorAtTheFirstCharacterShown)
{
    auto field = Field(u"abcdefghijklmn", 40, 0, 0, 10);
    Show(*field);
    for (int i = 0; i < 3; ++i)
        Send(*field, ACT_RIGHT);
    EXPECT_EQ(LastCursorMove().column, 5);
    UI_SCROLL_STATE scroll = {0, 0, 0, 0, 3};
    // The field's cursor is at 3 before and after; only its column changes, from 5 to 2, so a
    // check for a changed cursor is not enough to move the text cursor.
    field->HandleEvent(UI_EVENT(SYS_SCROLL_HORIZONTAL, 0, scroll));
    EXPECT_EQ(field->leftmostChar, 3);
    EXPECT_EQ(field->cursor, 3);
    EXPECT_EQ(Text(3, 2, 11), "defghijklm");
    EXPECT_EQ(LastCursorMove().column, 2);
}

TEST_F(STRING_TEST, APressPutsTheCursorOnTheCharacterAndADragMarks)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 4, 3)); // on the c
    EXPECT_EQ(field->cursor, 2);
    EXPECT_EQ(UIW_STRING::markingObject, field.get());
    // Column 6 is character 4, and the end is exclusive: the drag marks c and d but not the e
    // under the pointer.
    field->HandleEvent(Mouse(MOUSE_LEFT_HELD, 6, 3));
    EXPECT_EQ(field->markStart, 2);
    EXPECT_EQ(field->markEnd, 4);
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 6, 3));
    EXPECT_EQ(UIW_STRING::markingObject, nullptr);
    EXPECT_TRUE(field->status & OBJS_MARK_FIXED);
    // A fixed mark goes at the next movement.
    Send(*field, ACT_LINE_END);
    EXPECT_EQ(field->markStart, -1);
}

TEST_F(STRING_TEST, KeyboardMarkingWorksAfterAPlainClick)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 3, 3));
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 3, 3));
    EXPECT_EQ(field->markStart, -1);
    Send(*field, ACT_MARK_RIGHT);
    Send(*field, ACT_MARK_RIGHT);
    EXPECT_EQ(field->markStart, 1);
    EXPECT_EQ(field->markEnd, 3);
}

TEST_F(STRING_TEST, ADoubleClickMarksTheWholeText)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 4, 3));
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 4, 3));
    // The clock is not advanced between the presses, so the second counts as a double click. The
    // cursor goes to the end of the text and not to the c that was clicked.
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 4, 3));
    EXPECT_EQ(field->markStart, 0);
    EXPECT_EQ(field->markEnd, 6);
    EXPECT_EQ(field->cursor, 6);
    EXPECT_TRUE(field->status & OBJS_MARK_FIXED);
}

TEST_F(STRING_TEST, PressesFarApartMakeNoDoubleClick)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 4, 3));
    field->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 4, 3));
    // Here time passes between the presses, and the second is a plain press: it puts the cursor at
    // 3 and opens an empty mark with both ends there.
    machine.host.Clock().Advance(2000);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 5, 3));
    EXPECT_EQ(field->cursor, 3);
    EXPECT_EQ(field->markStart, 3);
    EXPECT_EQ(field->markEnd, 3);
}

TEST_F(STRING_TEST, AutoMarkMarksTheTextWhenTheFieldBecomesCurrent)
{
    auto field = Field(u"abc", 20, 0, OBJF_AUTO_MARK, 10);
    Show(*field);
    EXPECT_EQ(field->markStart, 0);
    EXPECT_EQ(field->markEnd, 3);
    EXPECT_EQ(field->cursor, 3);
    field->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, field->region));
    EXPECT_EQ(field->markStart, -1);
    EXPECT_FALSE(field->status & OBJS_MARK_FIXED);
}

// A paste at the end of a fixed mark moves the cursor, which takes the mark away: the
// text it covered is drawn plain again, not only what was pasted.
TEST_F(STRING_TEST, APasteAfterAnAutoMarkDrawsTheWholeTextUnmarked)
{
    auto field = Field(u"abc", 20, 0, OBJF_AUTO_MARK, 10);
    Show(*field);
    // Column 11 is past the three characters of the text, so it has the unmarked colours even
    // while the text is marked.
    const std::uint8_t plain = Attribute(11, 3);
    // If the mark were not drawn in the first place, the loop at the end would pass without
    // showing anything.
    ASSERT_NE(Attribute(2, 3), plain);
    SetClipboard(u"XY");
    Send(*field, ACT_PASTE);
    EXPECT_EQ(Narrow(field->text), "abcXY");
    EXPECT_EQ(field->markStart, -1);
    EXPECT_EQ(Text(3, 2, 6), "abcXY");
    for (int column = 2; column <= 11; ++column)
        EXPECT_EQ(Attribute(column, 3), plain) << "column " << column;
}

TEST_F(STRING_TEST, ADeletedFieldIsNoLongerTheMarkingField)
{
    auto field = Field(u"abcdef", 20, 0, 0, 10);
    Show(*field);
    field->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 4, 3));
    ASSERT_EQ(UIW_STRING::markingObject, field.get());
    field.reset();
    // The pointer is static and outlives the field, so it has to be cleared when the field is
    // deleted; otherwise it would point to freed memory.
    EXPECT_EQ(UIW_STRING::markingObject, nullptr);
}

} // namespace
