// The text engine of the multi-line text field, driven as the field drives it: the flat
// text rebuilt into cells, edits at positions, wrapping, walking, places on the screen,
// offsets and marking. Widths are one unit a character (the text display), or
// proportional, or eight units (graphics cells).
#include "controls/text_engine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// ---------------------------------------------------------------------------------------
// The engine under test and what it is checked with
// ---------------------------------------------------------------------------------------

enum class WIDTHS
{
    UNIT,         // every character 1
    PROPORTIONAL, // blank and i 1, m 3, every other character 2
    EIGHT,        // every character 8
};

struct SETUP
{
    bool wrap = true;
    int maxLength = -1; // -1: the text's length
    WIDTHS widths = WIDTHS::UNIT;
    std::int16_t lineHeight = 1;
};

// Positions move with the gap, so a draw is recorded with its flat-text offsets, taken
// when it is asked for.
struct DRAW
{
    int from;
    int to; // -1 and 0 as given
    bool clearRest;
    bool markMode;
};

// The field's side of the engine: the flat text in a buffer of maxLength + 1, the hooks
// recorded.
class ENGINE : public UI_TEXT_ENGINE
{
public:
    ENGINE(const std::u16string &flat, int areaWidth, SETUP setup = {})
        : wraps(setup.wrap), widths(setup.widths)
    {
        textArea = {0, 0, static_cast<std::int16_t>(areaWidth - 1), 24};
        lineHeight = setup.lineHeight;
        maxLength = static_cast<std::int16_t>(setup.maxLength < 0 ? flat.size() : setup.maxLength);
        store.assign(std::max<std::size_t>(maxLength, flat.size()) + 1, 0);
        std::copy(flat.begin(), flat.end(), store.begin());
        text = store.data();
        rebuilt = Rebuild();
    }

    static int Width(TRV_ICHAR c, WIDTHS widths)
    {
        switch (widths)
        {
        case WIDTHS::UNIT:
            return 1;
        case WIDTHS::EIGHT:
            return 8;
        case WIDTHS::PROPORTIONAL:
            return c == u' ' || c == u'i' ? 1 : c == u'm' ? 3 : 2;
        }
        return 1;
    }

    std::int16_t MeasureText(const TRV_ICHAR *t) override
    {
        int width = 0;
        for (; *t; ++t)
            width += Width(*t, widths);
        return static_cast<std::int16_t>(width);
    }
    void DrawLines(std::int16_t from, std::int16_t to, bool clearRest, bool markMode) override
    {
        draws.push_back({CharOffset(from), to > 0 ? CharOffset(to) : to, clearRest, markMode});
    }
    void UpdateScrollBars(bool sendRepaint, bool scrollToCursor) override
    {
        scrollUpdates.push_back({sendRepaint, scrollToCursor});
    }
    std::int16_t HorizontalScrollOffset() const override { return offset; }
    void ResetScrollState() override
    {
        offset = 0;
        ++resets;
    }
    bool WrapsWords() const override { return wraps; }
    void NoteTextChanged() override { ++changes; }
    void SoundAlert() override { ++alerts; }

    std::vector<TRV_ICHAR> store;
    std::int16_t rebuilt = 0;
    bool wraps;
    WIDTHS widths;
    std::int16_t offset = 0;
    std::vector<DRAW> draws;
    std::vector<std::pair<bool, bool>> scrollUpdates;
    int resets = 0;
    int changes = 0;
    int alerts = 0;
};

std::string Narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The buffer as it reads: characters, '\n' for a hard break, '|' for a soft break, '^'
// for a mark marker; the gap is left out.
std::string Layout(const UI_TEXT_ENGINE &e)
{
    std::string out;
    for (int p = 2; p < e.cellCount - 2;)
    {
        if (p == e.gapStart)
        {
            p += e.gapLength;
            continue;
        }
        if (e.cells[p] != 0)
        {
            out += e.cells[p] > 0 && e.cells[p] < 128 ? static_cast<char>(e.cells[p]) : '?';
            ++p;
            continue;
        }
        const std::int16_t code = e.cells[p + 1];
        out += code == TXM_HARD_BREAK ? "\n" : code == TXM_SOFT_BREAK ? "|" : code == TXM_MARK ? "^" : "<?>";
        p += 2;
    }
    return out;
}

std::u16string Flat(const UI_TEXT_ENGINE &e, std::int16_t from = 0, std::int16_t limit = 0)
{
    std::vector<TRV_ICHAR> buffer(static_cast<std::size_t>(e.charCount) + 1, u'#');
    const std::int16_t count =
        e.Flatten(buffer.data(), from, limit, static_cast<std::int16_t>(buffer.size()));
    EXPECT_EQ(buffer[count], 0);
    return std::u16string(buffer.data(), count);
}

// The buffer is whole: its end markers and gap markers in place, its counts true, its
// mark markers where the mark ends say, the cursor and the first shown line on places.
void ExpectSound(const UI_TEXT_ENGINE &e)
{
    ASSERT_NE(e.cells, nullptr);
    const int n = e.cellCount;
    const int gapEnd = e.gapStart + e.gapLength;
    ASSERT_GE(e.gapLength, 4);
    ASSERT_GE(e.gapStart, 2);
    ASSERT_LE(gapEnd, n - 2);
    EXPECT_EQ(e.cells[0], 0);
    EXPECT_EQ(e.cells[1], TXM_START);
    EXPECT_EQ(e.cells[n - 2], 0);
    EXPECT_EQ(e.cells[n - 1], TXM_END);
    EXPECT_EQ(e.cells[e.gapStart], 0);
    EXPECT_EQ(e.cells[e.gapStart + 1], TXM_GAP_START);
    EXPECT_EQ(e.cells[gapEnd - 2], 0);
    EXPECT_EQ(e.cells[gapEnd - 1], TXM_GAP_END);

    std::vector<int> places{e.gapStart};
    std::vector<int> marks;
    int chars = 0;
    int breaks = 0;
    int p = 2;
    while (p < n - 2)
    {
        if (p == e.gapStart)
        {
            p = gapEnd;
            continue;
        }
        places.push_back(p);
        if (e.cells[p] != 0)
        {
            ++chars;
            ++p;
            continue;
        }
        const std::int16_t code = e.cells[p + 1];
        if (code == TXM_HARD_BREAK)
            chars += 2, ++breaks;
        else if (code == TXM_SOFT_BREAK)
            ++breaks;
        else if (code == TXM_MARK)
            marks.push_back(p);
        else
            ADD_FAILURE() << "marker " << code << " inside the text at " << p;
        p += 2;
    }
    EXPECT_EQ(p, n - 2);
    places.push_back(n - 2);
    EXPECT_EQ(chars, e.charCount);
    EXPECT_EQ(breaks + 1, e.lineCount);

    auto isPlace = [&](int q) { return std::find(places.begin(), places.end(), q) != places.end(); };
    auto isMark = [&](int q) { return std::find(marks.begin(), marks.end(), q) != marks.end(); };
    EXPECT_TRUE(isPlace(e.cursor)) << "cursor " << e.cursor;
    EXPECT_TRUE(isPlace(e.topLine)) << "topLine " << e.topLine;
    if (e.markAnchor == 0)
    {
        EXPECT_EQ(e.markFocus, 0);
        EXPECT_TRUE(marks.empty());
    }
    else
    {
        EXPECT_EQ(marks.size(), 2u);
        EXPECT_TRUE(isMark(e.markAnchor)) << "markAnchor " << e.markAnchor;
        EXPECT_TRUE(isMark(e.markFocus)) << "markFocus " << e.markFocus;
        EXPECT_NE(e.markAnchor, e.markFocus);
    }
}

struct LC
{
    int line;
    int column;
    bool operator==(const LC &) const = default;
};

std::ostream &operator<<(std::ostream &out, const LC &lc)
{
    return out << "(" << lc.line << ", " << lc.column << ")";
}

// The position at a line and column (the end of the line when it is shorter).
std::int16_t At(const UI_TEXT_ENGINE &e, LC lc)
{
    std::int16_t p = 2;
    for (int i = 0; i < lc.line; ++i)
        e.MoveOver(p, UI_TEXT_ENGINE::MOVE_NEXT_LINE);
    for (int i = 0; i < lc.column; ++i)
        e.MoveOver(p, UI_TEXT_ENGINE::MOVE_CHAR_FORWARD);
    return p;
}

LC LineColumnOf(UI_TEXT_ENGINE &e, std::int16_t position)
{
    const std::int16_t saved = e.cursor;
    e.cursor = position;
    std::int16_t column, line;
    e.CursorLineColumn(column, line);
    e.cursor = saved;
    return {line, column};
}

// Typing and deleting as the field does: at the cursor, then wrapping from the edit with
// redraw; a typed character leaves the cursor after it.
void Type(ENGINE &e, int offset, TRV_ICHAR c)
{
    std::int16_t p = e.SetCursor(e.PositionOfOffset(static_cast<std::int16_t>(offset)));
    ASSERT_EQ(e.InsertCell(p, c, 0), 1);
    e.WrapLine(p, c == u' ', true, false);
    std::int16_t after = e.cursor;
    e.MoveOver(after, UI_TEXT_ENGINE::MOVE_CHAR_FORWARD);
    e.SetCursor(after);
}

void Delete(ENGINE &e, int offset)
{
    std::int16_t p = e.SetCursor(e.PositionOfOffset(static_cast<std::int16_t>(offset)));
    e.DeleteCell(p);
    e.WrapLine(e.cursor, false, true, false);
}

// ---------------------------------------------------------------------------------------
// Building the buffer
// ---------------------------------------------------------------------------------------

TEST(TextEngineBuffer, AnEmptyTextIsStartGapAndEnd)
{
    ENGINE e(u"", 40, {.maxLength = 20});

    EXPECT_EQ(e.rebuilt, 1);
    ASSERT_EQ(e.cellCount, 20 + 4 + 10);
    EXPECT_EQ(e.cells[0], 0);
    EXPECT_EQ(e.cells[1], TXM_START);
    EXPECT_EQ(e.gapStart, 2);
    EXPECT_EQ(e.gapLength, e.cellCount - 4);
    EXPECT_EQ(e.cells[2], 0);
    EXPECT_EQ(e.cells[3], TXM_GAP_START);
    EXPECT_EQ(e.cells[e.cellCount - 4], 0);
    EXPECT_EQ(e.cells[e.cellCount - 3], TXM_GAP_END);
    EXPECT_EQ(e.cells[e.cellCount - 1], TXM_END);
    EXPECT_EQ(e.charCount, 0);
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.widestLine, 1);
    EXPECT_EQ(e.cursor, 2);
    EXPECT_EQ(e.topLine, 2);
    EXPECT_FALSE(e.IsMarked());
    EXPECT_EQ(e.resets, 1);
    EXPECT_EQ(Flat(e), u"");
    ExpectSound(e);

    // Nothing to walk over, delete or measure in an empty text.
    std::int16_t p = e.cursor;
    EXPECT_FALSE(e.StepLeft(p));
    EXPECT_FALSE(e.StepRight(p));
    EXPECT_FALSE(e.WordLeft(p));
    EXPECT_FALSE(e.WordRight(p));
    EXPECT_EQ(e.DeleteCell(p), 0);
    EXPECT_EQ(e.LineWidth(p, false), 0);
    EXPECT_EQ(LineColumnOf(e, p), (LC{0, 0}));
    ExpectSound(e);
}

TEST(TextEngineBuffer, RebuildKeepsABufferThatIsLongEnough)
{
    ENGINE e(u"abc", 40, {.maxLength = 50});
    const std::int16_t cells = e.cellCount;
    const std::int16_t *buffer = e.cells;
    e.maxLength = 10;
    EXPECT_EQ(e.Rebuild(), 1);
    EXPECT_EQ(e.cellCount, cells);
    EXPECT_EQ(e.cells, buffer);
    EXPECT_EQ(Layout(e), "abc");
    ExpectSound(e);
}

TEST(TextEngineBuffer, RebuildTurnsEachKindOfLineEndIntoOneHardBreak)
{
    struct CASE
    {
        std::u16string flat;
        std::string layout;
        int charCount;
        int lineCount;
        std::u16string flattened;
    };
    const CASE cases[] = {
        {u"", "", 0, 1, u""},
        {u"abc", "abc", 3, 1, u"abc"},
        {u"a\r\nb", "a\nb", 4, 2, u"a\r\nb"},
        {u"a\rb", "a\nb", 4, 2, u"a\r\nb"},
        {u"a\nb", "a\nb", 4, 2, u"a\r\nb"},
        {u"a\n\rb", "a\n\nb", 6, 3, u"a\r\n\r\nb"},
        {u"\r\n", "\n", 2, 2, u"\r\n"},
        {u"ab\r\n\r\n", "ab\n\n", 6, 3, u"ab\r\n\r\n"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.flat));
        ENGINE e(c.flat, 40);
        EXPECT_EQ(Layout(e), c.layout);
        EXPECT_EQ(e.charCount, c.charCount);
        EXPECT_EQ(e.lineCount, c.lineCount);
        EXPECT_EQ(Flat(e), c.flattened);
        ExpectSound(e);
    }
}

// ---------------------------------------------------------------------------------------
// Inserting and deleting across the gap
// ---------------------------------------------------------------------------------------

// A long run of inserts and deletes at scattered places, each one moving the gap, must
// leave the same text as the same edits on a plain string; the cursor and the first
// shown line keep their places in the text. The small buffer grows many times.
TEST(TextEngineEdit, EditsAnywhereMatchAPlainString)
{
    ENGINE e(u"one\r\ntwo", 40, {.wrap = false, .maxLength = 8});
    std::u16string model = u"one\r\ntwo";
    std::uint32_t state = 2024;
    auto next = [&](std::uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    // Offsets at which a unit starts (never between the CR and LF of a break).
    auto boundaries = [&]
    {
        std::vector<int> out;
        for (int i = 0; i <= static_cast<int>(model.size()); ++i)
            if (i == 0 || model[i - 1] != u'\r') out.push_back(i);
        return out;
    };
    int cursorOffset = 0;
    int topOffset = 0;
    for (int step = 0; step < 600; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        std::vector<int> places = boundaries();
        if (step % 7 == 0)
        {
            cursorOffset = places[next(places.size())];
            e.SetCursor(e.PositionOfOffset(static_cast<std::int16_t>(cursorOffset)));
            topOffset = places[next(places.size())];
            e.topLine = e.PositionOfOffset(static_cast<std::int16_t>(topOffset));
        }
        const int offset = places[next(places.size())];
        std::int16_t p = e.PositionOfOffset(static_cast<std::int16_t>(offset));
        const std::uint32_t kind = next(10);
        if (kind < 6 || model.empty())
        {
            const bool isBreak = kind == 5;
            const TRV_ICHAR c = static_cast<TRV_ICHAR>(u'a' + next(26));
            ASSERT_EQ(e.InsertCell(p, isBreak ? 0 : c, TXM_HARD_BREAK), 1);
            model.insert(offset, isBreak ? u"\r\n" : std::u16string(1, c));
            const int length = isBreak ? 2 : 1;
            if (cursorOffset > offset) cursorOffset += length;
            if (topOffset > offset) topOffset += length;
        }
        else if (offset < static_cast<int>(model.size()))
        {
            const int length = model[offset] == u'\r' ? 2 : 1;
            const int removed = e.DeleteCell(p);
            EXPECT_EQ(removed, length == 2 ? TXM_HARD_BREAK : model[offset]);
            model.erase(offset, length);
            if (cursorOffset > offset) cursorOffset -= length;
            if (topOffset > offset) topOffset -= length;
        }
        ASSERT_EQ(Flat(e), model);
        EXPECT_EQ(e.CharOffset(e.cursor), cursorOffset);
        EXPECT_EQ(e.CharOffset(e.topLine), topOffset);
        ExpectSound(e);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(e.cellCount, 8 + 1 + 10);
}

TEST(TextEngineEdit, MoveGapKeepsTheMarkAndSavedCursorOnTheirCells)
{
    ENGINE e(u"abcdef\r\nghij", 40, {.wrap = false});
    e.SetMark(e.PositionOfOffset(2), false);
    e.SetCursor(e.PositionOfOffset(9));
    e.SetMark(e.cursor, false);
    e.savedCursor = e.PositionOfOffset(4);
    ASSERT_EQ(Layout(e), "ab^cdef\ng^hij");

    for (int offset : {0, 12, 2, 9, 5, 3, 10, 0})
    {
        SCOPED_TRACE(offset);
        std::int16_t p = e.PositionOfOffset(static_cast<std::int16_t>(offset));
        e.MoveGap(p);
        EXPECT_EQ(p, e.gapStart);
        EXPECT_EQ(Layout(e), "ab^cdef\ng^hij");
        EXPECT_EQ(Flat(e, std::min(e.markAnchor, e.markFocus), std::max(e.markAnchor, e.markFocus)),
                  u"cdef\r\ng");
        EXPECT_EQ(e.CharOffset(e.savedCursor), 4);
        EXPECT_EQ(e.CharOffset(e.cursor), 9);
        ExpectSound(e);
    }
}

TEST(TextEngineEdit, DeleteAnswersWhatItRemoved)
{
    ENGINE e(u"a\r\n\x00e9", 40);
    std::int16_t p = e.PositionOfOffset(0);
    EXPECT_EQ(e.DeleteCell(p), u'a');
    EXPECT_EQ(e.DeleteCell(p), TXM_HARD_BREAK);
    EXPECT_EQ(e.lineCount, 1);
    EXPECT_EQ(e.DeleteCell(p), 0xe9);
    // At the end of the text nothing is removed, and TXM_END stays.
    EXPECT_EQ(e.DeleteCell(p), 0);
    EXPECT_EQ(e.charCount, 0);
    ExpectSound(e);

    // A character above 0x7FFF is a character, not a marker code.
    std::int16_t q = e.cursor;
    ASSERT_EQ(e.InsertCell(q, u'\xFFFD', 0), 1);
    EXPECT_EQ(e.DeleteCell(q), 0xFFFD);
    ExpectSound(e);
}

// A position that named a deleted cell would point into the gap; it takes the deleted
// cell's place instead.
TEST(TextEngineEdit, APositionOnADeletedCellTakesItsPlace)
{
    ENGINE e(u"ab\r\ncd", 40);
    std::int16_t end = static_cast<std::int16_t>(e.cellCount - 2);
    e.MoveGap(end);
    std::int16_t p = e.PositionOfOffset(2);
    e.savedCursor = p;
    EXPECT_EQ(e.DeleteCell(p), TXM_HARD_BREAK);
    EXPECT_EQ(e.savedCursor, e.gapStart);
    EXPECT_EQ(e.CharOffset(e.savedCursor), 2);
    EXPECT_EQ(Layout(e), "abcd");
    e.SetCursor(e.savedCursor);
    ExpectSound(e);
}

// Values that name no place (inside the gap, on a marker's code cell, outside the text)
// are taken as the nearest place rather than moving cells that are not there.
TEST(TextEngineEdit, ValuesThatAreNoPlacesAreSnapped)
{
    enum class WHERE
    {
        INSIDE_GAP,
        BREAK_CODE_CELL,
        NEGATIVE,
        START_MARKER,
        PAST_BUFFER,
        END_CODE_CELL,
    };
    struct CASE
    {
        WHERE where;
        std::u16string after; // "x" inserted there
    };
    const CASE cases[] = {
        {WHERE::INSIDE_GAP, u"axb\r\ncd"},  {WHERE::BREAK_CODE_CELL, u"abx\r\ncd"},
        {WHERE::NEGATIVE, u"xab\r\ncd"},    {WHERE::START_MARKER, u"xab\r\ncd"},
        {WHERE::PAST_BUFFER, u"ab\r\ncdx"}, {WHERE::END_CODE_CELL, u"ab\r\ncdx"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.where));
        ENGINE e(u"ab\r\ncd", 40, {.maxLength = 20});
        std::int16_t gap = e.PositionOfOffset(1);
        e.MoveGap(gap);
        std::int16_t p = 0;
        switch (c.where)
        {
        case WHERE::INSIDE_GAP:
            p = static_cast<std::int16_t>(e.gapStart + 3);
            break;
        case WHERE::BREAK_CODE_CELL:
            p = static_cast<std::int16_t>(e.PositionOfOffset(2) + 1);
            break;
        case WHERE::NEGATIVE:
            p = -7;
            break;
        case WHERE::START_MARKER:
            p = 1;
            break;
        case WHERE::PAST_BUFFER:
            p = static_cast<std::int16_t>(e.cellCount + 50);
            break;
        case WHERE::END_CODE_CELL:
            p = static_cast<std::int16_t>(e.cellCount - 1);
            break;
        }
        ASSERT_EQ(e.InsertCell(p, u'x', 0), 1);
        EXPECT_EQ(Flat(e), c.after);
        ExpectSound(e);
    }
}

TEST(TextEngineEdit, InsertCellTakesOnlyBreaksAndMarks)
{
    ENGINE e(u"ab", 40);
    for (std::int16_t marker : {TXM_START, TXM_END, TXM_GAP_START, TXM_GAP_END, std::int16_t{0}})
    {
        std::int16_t p = e.PositionOfOffset(1);
        EXPECT_EQ(e.InsertCell(p, 0, marker), 0) << marker;
    }
    EXPECT_EQ(Layout(e), "ab");
    ExpectSound(e);
}

// ---------------------------------------------------------------------------------------
// The buffer's limits
// ---------------------------------------------------------------------------------------

// When fewer than 6 gap cells are left the buffer grows first, by a fifth plus 10, and
// everything keeps its place in the text.
TEST(TextEngineLimits, InsertingWithFiveGapCellsLeftGrowsTheBufferFirst)
{
    ENGINE e(u"ab\r\ncd", 40, {.wrap = false, .maxLength = 10});
    ASSERT_EQ(e.cellCount, 22);
    e.SetMark(e.PositionOfOffset(4), false);
    e.SetCursor(e.PositionOfOffset(6));
    e.SetMark(e.cursor, false);
    e.topLine = e.PositionOfOffset(4);
    while (e.gapLength > 5)
    {
        std::int16_t end = static_cast<std::int16_t>(e.cellCount - 2);
        ASSERT_EQ(e.InsertCell(end, u'x', 0), 1);
    }
    ASSERT_EQ(e.gapLength, 5);
    ASSERT_EQ(Layout(e), "ab\n^cd^xxx");

    std::int16_t p = e.PositionOfOffset(1);
    ASSERT_EQ(e.InsertCell(p, u'y', 0), 1);

    EXPECT_EQ(e.cellCount, 22 + 22 / 5 + 10);
    EXPECT_EQ(e.CharOffset(p), 1);
    EXPECT_EQ(Layout(e), "ayb\n^cd^xxx");
    EXPECT_EQ(Flat(e), u"ayb\r\ncdxxx");
    EXPECT_EQ(Flat(e, std::min(e.markAnchor, e.markFocus), std::max(e.markAnchor, e.markFocus)), u"cd");
    EXPECT_EQ(e.CharOffset(e.cursor), 7);
    EXPECT_EQ(e.CharOffset(e.topLine), 5);
    EXPECT_EQ(LineColumnOf(e, e.topLine), (LC{1, 0}));
    ExpectSound(e);
}

// Soft breaks take cells the maximum length did not count; a narrow field outgrows its
// buffer while it is built, and still holds the whole text afterwards.
TEST(TextEngineLimits, GrowingWhileRebuildingKeepsTheWholeText)
{
    std::u16string flat;
    for (int i = 0; i < 60; ++i)
        flat += u"ab ";
    ENGINE e(flat, 4);
    EXPECT_EQ(e.rebuilt, 1);
    EXPECT_GT(e.cellCount, flat.size() + flat.size() / 5 + 10);
    EXPECT_EQ(e.lineCount, 60);
    EXPECT_EQ(Flat(e), flat);
    EXPECT_EQ(std::u16string(e.text), flat);
    EXPECT_EQ(e.CharOffset(e.cursor), 0);
    ExpectSound(e);
}

// Positions are 16-bit: the buffer stops at 32767 cells, and an insertion that finds no
// room there is refused rather than written past the end.
TEST(TextEngineLimits, TheBufferStopsAtItsSixteenBitLimit)
{
    const std::u16string flat(32767, u'a');
    ENGINE e(flat, 80, {.wrap = false, .maxLength = 32767});
    EXPECT_EQ(e.cellCount, UI_TEXT_ENGINE::MAX_CELLS);
    EXPECT_EQ(e.rebuilt, 0);
    EXPECT_EQ(e.charCount, 32767 - 8);
    EXPECT_EQ(e.gapLength, 4);
    ExpectSound(e);

    std::int16_t p = e.PositionOfOffset(100);
    EXPECT_EQ(e.InsertCell(p, u'b', 0), 0);
    EXPECT_EQ(e.InsertCell(p, 0, TXM_HARD_BREAK), 0);
    e.SetMark(p, false);
    EXPECT_FALSE(e.IsMarked());
    EXPECT_EQ(e.charCount, 32767 - 8);
    ExpectSound(e);

    // Room made is room to use again.
    EXPECT_EQ(e.DeleteCell(p), u'a');
    EXPECT_EQ(e.InsertCell(p, u'b', 0), 1);
    EXPECT_EQ(e.InsertCell(p, u'c', 0), 0);
    EXPECT_EQ(Flat(e, e.PositionOfOffset(99), e.PositionOfOffset(102)), u"aba");
    EXPECT_EQ(Flat(e).size(), 32767u - 8);
    ExpectSound(e);
}

// Near the limit the text comes first: lines whose soft break finds no room stay wide.
TEST(TextEngineLimits, AtTheLimitWrappingGivesWayToText)
{
    std::u16string flat;
    while (flat.size() < 32755)
        flat += u"abcd ";
    flat.resize(32755);
    ENGINE e(flat, 80, {.maxLength = 32767});
    EXPECT_EQ(e.rebuilt, 1);
    EXPECT_EQ(e.lineCount, 3);
    EXPECT_EQ(Flat(e), flat);
    ExpectSound(e);
}

TEST(TextEngineLimits, FlattenNeverWritesPastItsBuffer)
{
    ENGINE e(u"ab\r\ncd", 40);
    struct CASE
    {
        std::int16_t capacity;
        std::u16string expected;
    };
    const CASE cases[] = {{0, u""},       {1, u""},        {3, u"ab"},      {4, u"ab"},
                          {5, u"ab\r\n"}, {6, u"ab\r\nc"}, {9, u"ab\r\ncd"}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.capacity);
        std::vector<TRV_ICHAR> buffer(10, u'#');
        const std::int16_t count = e.Flatten(buffer.data(), 0, 0, c.capacity);
        EXPECT_EQ(std::u16string(buffer.data(), count), c.expected);
        if (c.capacity > 0)
        {
            EXPECT_EQ(buffer[count], 0);
        }
        EXPECT_EQ(buffer[std::max<int>(c.capacity, 0)], u'#');
    }
    EXPECT_EQ(e.Flatten(nullptr, 0, 0), 6);
    EXPECT_EQ(e.Flatten(nullptr, e.PositionOfOffset(1), e.PositionOfOffset(5)), 4);
}

// ---------------------------------------------------------------------------------------
// Word wrap
// ---------------------------------------------------------------------------------------

TEST(TextEngineWrap, WrapsWordsToTheAreaWidth)
{
    struct CASE
    {
        std::u16string flat;
        int width;
        WIDTHS widths;
        std::string layout;
    };
    const CASE cases[] = {
        // A line exactly as wide as the area fits.
        {u"aaa bbb", 7, WIDTHS::UNIT, "aaa bbb"},
        // The break goes after the last blank that leaves the text before it narrower.
        {u"aaa bbb", 6, WIDTHS::UNIT, "aaa |bbb"},
        {u"aaa bbb ccc", 8, WIDTHS::UNIT, "aaa |bbb ccc"},
        {u"aaa bbb ccc", 9, WIDTHS::UNIT, "aaa bbb |ccc"},
        // "aaa " is not narrower than 4: the blank starts the next line.
        {u"aaa bbb", 4, WIDTHS::UNIT, "aaa| bbb"},
        {u"aa   bb", 5, WIDTHS::UNIT, "aa  | bb"},
        // Trailing blanks never make a line too wide.
        {u"aaa     ", 3, WIDTHS::UNIT, "aaa     "},
        // Without a blank: the rightmost place where the text before it is narrower.
        {u"abcdefgh", 4, WIDTHS::UNIT, "abc|def|gh"},
        {u"a bcdefgh", 4, WIDTHS::UNIT, "a |bcd|efgh"},
        // Hard breaks end a wrapped paragraph.
        {u"aaa bbb\r\ncc dd", 6, WIDTHS::UNIT, "aaa |bbb\ncc dd"},
        {u"aaa bbb\r\n\r\naaa bbb", 6, WIDTHS::UNIT, "aaa |bbb\n\naaa |bbb"},
        // Proportional widths: blank and i 1, m 3, others 2.
        {u"mm ii mm", 7, WIDTHS::PROPORTIONAL, "mm| ii |mm"},
        {u"ab mm", 6, WIDTHS::PROPORTIONAL, "ab |mm"},
        // Not even one character fits: a character per line, blanks kept with it.
        {u"ab c", 1, WIDTHS::UNIT, "a|b |c"},
        {u"mm m", 2, WIDTHS::PROPORTIONAL, "m|m |m"},
        {u"m   ", 2, WIDTHS::PROPORTIONAL, "m   "},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.flat) + " at width " + std::to_string(c.width));
        ENGINE e(c.flat, c.width, {.widths = c.widths});
        EXPECT_EQ(Layout(e), c.layout);
        EXPECT_EQ(Flat(e), c.flat);
        EXPECT_EQ(e.CharOffset(e.cursor), 0);
        ExpectSound(e);
    }
}

// Edits wrap from the edited line as the field makes them; the cursor keeps its place in
// the text.
TEST(TextEngineWrap, EditsRewrapTheLinesTheyChange)
{
    struct CASE
    {
        const char *what;
        std::u16string flat;
        int width;
        std::string before;
        int offset;
        std::u16string typed; // typed at offset on; empty: a deletion at offset
        std::string after;
        int cursorOffset;
    };
    const CASE cases[] = {
        {"a blank typed in the first word of a line after a soft break moves its start up", u"aaaa bbbbbbbb",
         10, "aaaa |bbbbbbbb", 7, u" ", "aaaa bb |bbbbbb", 8},
        {"the start stays down when the upper line would not be narrower than the area", u"aaaa bbbbbbbb", 8,
         "aaaa |bbbbbbbb", 7, u" ", "aaaa |bb |bbbbbb", 8},
        {"a line typed too wide pushes its last word down", u"aaa bbbb", 8, "aaa bbbb", 8, u"b", "aaa |bbbbb",
         9},
        {"typing in front pushes words down through the paragraph", u"aaa bbb ccc ddd", 9, "aaa bbb |ccc ddd",
         0, u"xxx", "xxxaaa |bbb ccc |ddd", 3},
        {"a deletion lets the line take words back", u"aaaa bbb ccc", 9, "aaaa |bbb ccc", 0, u"",
         "aaa bbb |ccc", 0},
        {"deleting a blank joins two words", u"aaa bbb ccc", 8, "aaa |bbb ccc", 3, u"", "aaabbb |ccc", 3},
        {"a word without blanks flows on", u"abcdefgh", 4, "abc|def|gh", 0, u"x", "xab|cde|fgh", 1},
        // Rebuilt lines stay narrower than the area; an edited one as wide as the area fits.
        {"deleting from a long word pulls the rest up", u"abcdefgh", 4, "abc|def|gh", 1, u"", "acd|efgh", 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        ENGINE e(c.flat, c.width);
        ASSERT_EQ(Layout(e), c.before);
        for (std::size_t i = 0; i < c.typed.size(); ++i)
            Type(e, c.offset + static_cast<int>(i), c.typed[i]);
        if (c.typed.empty()) Delete(e, c.offset);
        EXPECT_EQ(Layout(e), c.after);
        EXPECT_EQ(e.CharOffset(e.cursor), c.cursorOffset);
        // One unit a character, one a line: the cursor's place is its column and line.
        EXPECT_EQ((LC{e.cursorY, e.cursorX}), LineColumnOf(e, e.cursor));
        ExpectSound(e);
    }
}

TEST(TextEngineWrap, RedrawsTheEditedLineOrDownToTheBottom)
{
    struct CASE
    {
        const char *what;
        std::u16string flat;
        int offset;
        std::int16_t to;
    };
    const CASE cases[] = {
        {"the line count stays: the line alone", u"aaa bbb\r\nccc", 0, 0},
        {"a line more: down to the bottom", u"xaaa bbb\r\nccc", 0, -1},
        {"the last line: down to the bottom", u"aaa bbb\r\nccc", 12, -1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        ENGINE e(c.flat, 8);
        Type(e, c.offset, u'x');
        ASSERT_FALSE(e.draws.empty());
        const DRAW &last = e.draws.back();
        EXPECT_EQ(last.to, c.to);
        EXPECT_TRUE(last.clearRest);
        EXPECT_FALSE(last.markMode);
        ExpectSound(e);
    }

    // The walk draws from where the change starts, and forceRedraw draws to the bottom.
    ENGINE e(u"aaa bbb\r\nccc", 8);
    std::int16_t p = e.PositionOfOffset(2);
    e.SetCursor(p);
    e.WrapLine(p, false, true, true);
    ASSERT_EQ(e.draws.size(), 1u);
    EXPECT_EQ(e.draws[0].from, 2);
    EXPECT_EQ(e.draws[0].to, -1);

    // Without redraw nothing is drawn at all.
    e.draws.clear();
    e.WrapLine(p, false, false, true);
    EXPECT_TRUE(e.draws.empty());
}

TEST(TextEngineWrap, NoWrapModeMeasuresTheWidestLineInFifthsOfTheArea)
{
    struct CASE
    {
        std::u16string flat;
        int width;
        WIDTHS widths;
        int widestLine;
    };
    const CASE cases[] = {
        {u"", 10, WIDTHS::UNIT, 1},
        {u"abc\r\nabcdefghij\r\nab", 10, WIDTHS::UNIT, 10 / 2 + 1},
        {u"abcdefghij", 50, WIDTHS::UNIT, 10 / 10 + 1},
        // An area narrower than five units scrolls by one unit.
        {u"abcdefghij", 3, WIDTHS::UNIT, 10 + 1},
        {u"abcdefghij", 1, WIDTHS::UNIT, 10 + 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.flat) + " at width " + std::to_string(c.width));
        ENGINE e(c.flat, c.width, {.wrap = false, .widths = c.widths});
        EXPECT_EQ(e.widestLine, c.widestLine);
        EXPECT_EQ(e.lineCount, static_cast<int>(std::count(c.flat.begin(), c.flat.end(), u'\n')) + 1);
        EXPECT_EQ(Layout(e).find('|'), std::string::npos);
    }
}

// A line longer than anything the 16-bit widths of a screen can hold: its width is
// summed wide, the wrap still breaks it evenly, and no-wrap measures it in fifths.
TEST(TextEngineWrap, VeryLongLines)
{
    const std::u16string flat(5000, u'x');
    struct CASE
    {
        WIDTHS widths;
        int areaWidth;
        int widestLine;
    };
    const CASE cases[] = {{WIDTHS::UNIT, 60, 5000 / 12 + 1}, {WIDTHS::EIGHT, 480, 40000 / 96 + 1}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.areaWidth);
        ENGINE wrapped(flat, c.areaWidth, {.widths = c.widths});
        // 59 characters are narrower than the area, 60 are not.
        EXPECT_EQ(wrapped.lineCount, (5000 + 58) / 59);
        const std::string layout = Layout(wrapped);
        EXPECT_EQ(layout.find('|'), 59u);
        EXPECT_EQ(layout.rfind('|'), layout.size() - 1 - 5000 % 59);
        EXPECT_EQ(Flat(wrapped), flat);
        ExpectSound(wrapped);

        ENGINE plain(flat, c.areaWidth, {.wrap = false, .widths = c.widths});
        EXPECT_EQ(plain.widestLine, c.widestLine);
        EXPECT_EQ(plain.LineWidth(2, false), std::min(5000 * ENGINE::Width(u'x', c.widths), 32767));
        EXPECT_EQ(plain.lineCount, 1);
    }
}

// ---------------------------------------------------------------------------------------
// Reading for drawing
// ---------------------------------------------------------------------------------------

// A walk as the field's drawing makes it: runs in pieces the size of its buffer, mark
// markers and breaks one by one, the gap never seen.
TEST(TextEngineRead, ReadsRunsAndMarkersInTextOrder)
{
    ENGINE e(u"abcde fgh\r\nij", 7, {.maxLength = 40});
    e.SetMark(e.PositionOfOffset(1), false);
    e.SetCursor(e.PositionOfOffset(4));
    e.SetMark(e.cursor, false);
    std::int16_t gap = e.PositionOfOffset(3);
    e.MoveGap(gap);
    ASSERT_EQ(Layout(e), "a^bcd^e |fgh\nij");

    for (std::int16_t capacity : {2, 3, 64})
    {
        SCOPED_TRACE(capacity);
        std::string read;
        std::int16_t p = 2;
        for (int guard = 0; guard < 100; ++guard)
        {
            TRV_ICHAR run[64];
            const std::int16_t before = p;
            const std::int16_t unit = e.ReadRun(p, run, capacity);
            if (unit == TXM_END)
            {
                EXPECT_EQ(p, before);
                break;
            }
            EXPECT_GT(e.ComparePositions(p, before), 0);
            if (unit == UI_TEXT_ENGINE::TXT_CHARACTERS)
            {
                const std::u16string piece(run);
                EXPECT_LE(piece.size(), static_cast<std::size_t>(capacity - 1));
                read += Narrow(piece);
                read += '.';
            }
            else
                read += unit == TXM_HARD_BREAK ? "\n" : unit == TXM_SOFT_BREAK ? "|" : "^";
        }
        // The gap, after "bc", ends a run as a marker does.
        std::string expected = "a.^bc.d.^e .|fgh.\nij.";
        if (capacity == 2) expected = "a.^b.c.d.^e. .|f.g.h.\ni.j.";
        if (capacity == 3) expected = "a.^bc.d.^e .|fg.h.\nij.";
        EXPECT_EQ(read, expected);
    }

    // The gap's two ends are one place.
    EXPECT_EQ(e.ComparePositions(e.gapStart, static_cast<std::int16_t>(e.gapStart + e.gapLength)), 0);
    EXPECT_LT(e.ComparePositions(e.markAnchor, e.markFocus), 0);
}

// ---------------------------------------------------------------------------------------
// Walking: characters, words, lines
// ---------------------------------------------------------------------------------------

enum class STEP
{
    LEFT,
    RIGHT,
    WORD_LEFT,
    WORD_RIGHT,
    LINE_START,
    LINE_END,
    NEXT_LINE,
    PREVIOUS_LINE,
    TO_CHAR,
};

bool Walk(const UI_TEXT_ENGINE &e, std::int16_t &p, STEP step)
{
    switch (step)
    {
    case STEP::LEFT:
        return e.StepLeft(p);
    case STEP::RIGHT:
        return e.StepRight(p);
    case STEP::WORD_LEFT:
        return e.WordLeft(p);
    case STEP::WORD_RIGHT:
        return e.WordRight(p);
    case STEP::LINE_START:
        p = e.LineStart(p);
        return true;
    case STEP::LINE_END:
        p = e.LineEnd(p);
        return true;
    case STEP::NEXT_LINE:
        return e.MoveOver(p, UI_TEXT_ENGINE::MOVE_NEXT_LINE);
    case STEP::PREVIOUS_LINE:
        return e.MoveOver(p, UI_TEXT_ENGINE::MOVE_PREVIOUS_LINE);
    case STEP::TO_CHAR:
        return e.MoveOver(p, UI_TEXT_ENGINE::MOVE_TO_CHAR);
    }
    return false;
}

// "ab cd\r\nef" at width 4: "ab " | "cd" \n "ef". The same walks with the text marked
// give the same places: mark markers are stepped over.
TEST(TextEngineWalk, MovesByCharacterWordAndLine)
{
    struct CASE
    {
        LC from;
        STEP step;
        LC to;
        bool result;
    };
    const CASE cases[] = {
        {{0, 0}, STEP::LEFT, {0, 0}, false},         {{0, 2}, STEP::LEFT, {0, 1}, true},
        {{1, 0}, STEP::LEFT, {0, 3}, true},          {{2, 0}, STEP::LEFT, {1, 2}, true},
        {{0, 1}, STEP::RIGHT, {0, 2}, true},         {{0, 3}, STEP::RIGHT, {1, 0}, true},
        {{1, 2}, STEP::RIGHT, {2, 0}, true},         {{2, 2}, STEP::RIGHT, {2, 2}, false},
        {{0, 0}, STEP::WORD_RIGHT, {0, 3}, true},    {{0, 3}, STEP::WORD_RIGHT, {1, 0}, true},
        {{1, 0}, STEP::WORD_RIGHT, {2, 0}, true},    {{2, 1}, STEP::WORD_RIGHT, {2, 2}, true},
        {{2, 2}, STEP::WORD_RIGHT, {2, 2}, false},   {{0, 2}, STEP::WORD_LEFT, {0, 0}, true},
        {{0, 3}, STEP::WORD_LEFT, {0, 0}, true},     {{1, 0}, STEP::WORD_LEFT, {0, 3}, true},
        {{2, 0}, STEP::WORD_LEFT, {1, 0}, true},     {{0, 0}, STEP::WORD_LEFT, {0, 0}, false},
        {{1, 1}, STEP::LINE_START, {1, 0}, true},    {{2, 2}, STEP::LINE_START, {2, 0}, true},
        {{0, 0}, STEP::LINE_END, {0, 3}, true},      {{1, 0}, STEP::LINE_END, {1, 2}, true},
        {{0, 1}, STEP::NEXT_LINE, {1, 0}, true},     {{1, 2}, STEP::NEXT_LINE, {2, 0}, true},
        {{2, 0}, STEP::NEXT_LINE, {2, 2}, false},    {{1, 1}, STEP::PREVIOUS_LINE, {0, 0}, true},
        {{2, 1}, STEP::PREVIOUS_LINE, {1, 0}, true}, {{0, 2}, STEP::PREVIOUS_LINE, {0, 0}, false},
        {{0, 1}, STEP::TO_CHAR, {0, 1}, true},       {{1, 2}, STEP::TO_CHAR, {1, 2}, false},
    };
    for (bool marked : {false, true})
    {
        ENGINE e(u"ab cd\r\nef", 4);
        ASSERT_EQ(Layout(e), "ab |cd\nef");
        if (marked)
        {
            e.SetMark(At(e, {0, 1}), false);
            e.SetCursor(At(e, {1, 1}));
            e.SetMark(e.cursor, false);
            ASSERT_EQ(Layout(e), "a^b |c^d\nef");
        }
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(::testing::Message() << (marked ? "marked, " : "") << "from " << c.from << " step "
                                              << static_cast<int>(c.step));
            std::int16_t p = At(e, c.from);
            EXPECT_EQ(Walk(e, p, c.step), c.result);
            EXPECT_EQ(LineColumnOf(e, p), c.to);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Places on the screen
// ---------------------------------------------------------------------------------------

// "mim\r\nimm" with m 3 and i 1 units wide, lines 2 high: line 0 has its boundaries at
// 0, 3, 4, 7; line 1 at 0, 1, 4, 7.
TEST(TextEnginePlaces, LocateWalksFromTheCursorsPlace)
{
    struct CASE
    {
        LC cursor;
        std::int16_t offset;
        LC target;
        UI_POINT point;
    };
    const CASE cases[] = {
        {{1, 2}, 0, {0, 1}, {3, 0}}, {{1, 2}, 0, {0, 3}, {7, 0}},  {{1, 2}, 0, {1, 0}, {0, 2}},
        {{1, 2}, 0, {1, 3}, {7, 2}}, {{0, 0}, 0, {1, 1}, {1, 2}},  {{0, 2}, 0, {0, 0}, {0, 0}},
        {{1, 2}, 3, {0, 1}, {0, 0}}, {{1, 2}, 3, {1, 0}, {-3, 2}}, {{0, 0}, 3, {1, 3}, {4, 2}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "cursor " << c.cursor << " offset " << c.offset << " target " << c.target);
        ENGINE e(u"mim\r\nimm", 20, {.widths = WIDTHS::PROPORTIONAL, .lineHeight = 2});
        // Scrolled right as the field scrolls: the cursor's place moves with the text.
        e.offset = c.offset;
        e.cursorX = static_cast<std::int16_t>(-c.offset);
        e.SetCursor(At(e, c.cursor));
        UI_POINT point;
        e.Locate(At(e, c.target), point);
        EXPECT_EQ(point.column, c.point.column);
        EXPECT_EQ(point.line, c.point.line);
    }
}

TEST(TextEnginePlaces, PointToPositionTakesTheNearestBoundary)
{
    struct CASE
    {
        LC cursor;
        UI_POINT point;
        LC expected;
    };
    const CASE cases[] = {
        // On the cursor's line: right of a character's middle passes it.
        {{0, 0}, {1, 0}, {0, 0}},
        {{0, 0}, {2, 0}, {0, 1}},
        {{0, 0}, {4, 1}, {0, 2}},
        {{0, 0}, {6, 0}, {0, 3}},
        {{0, 0}, {99, 0}, {0, 3}},
        // Other lines start again at the left edge.
        {{0, 0}, {0, 2}, {1, 0}},
        {{0, 0}, {5, 3}, {1, 2}},
        // Below the last line: the last line; above the first: the first.
        {{0, 0}, {2, 50}, {1, 1}},
        {{0, 0}, {-5, -5}, {0, 0}},
        {{1, 3}, {3, 0}, {0, 1}},
        // Leftwards: back over a character while the point is at or left of its middle.
        {{1, 3}, {5, 2}, {1, 2}},
        {{1, 3}, {6, 2}, {1, 3}},
        {{1, 3}, {-1, 3}, {1, 0}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "cursor " << c.cursor << " point (" << c.point.column << ", " << c.point.line << ")");
        ENGINE e(u"mim\r\nimm", 20, {.widths = WIDTHS::PROPORTIONAL, .lineHeight = 2});
        e.SetCursor(At(e, c.cursor));
        e.PointToPosition(c.point);
        EXPECT_EQ(LineColumnOf(e, e.cursor), c.expected);
        // The cursor's place is that of its position.
        const std::int16_t x = e.cursorX, y = e.cursorY;
        e.SetCursor(e.cursor);
        EXPECT_EQ(e.cursorX, x);
        EXPECT_EQ(e.cursorY, y);
    }
}

// In a no-wrap field scrolled right by two steps, moving down keeps the cursor in the
// same column of the text: the field aims at desiredX less the scroll offset.
TEST(TextEnginePlaces, VerticalMovesKeepTheColumnWhenScrolled)
{
    ENGINE e(u"abcdefghij\r\nabcdefghij\r\nabc", 5, {.wrap = false});
    const std::int16_t step = e.textArea.Width() / 5;
    e.offset = static_cast<std::int16_t>(2 * step);
    e.cursorX = static_cast<std::int16_t>(-e.offset);
    e.SetCursor(At(e, {0, 6}));
    EXPECT_EQ(e.cursorX, 6 - e.offset);
    e.desiredX = static_cast<std::int16_t>(e.cursorX + e.offset);

    e.PointToPosition(
        {static_cast<std::int16_t>(e.desiredX - e.offset), static_cast<std::int16_t>(e.cursorY + 1)});
    EXPECT_EQ(LineColumnOf(e, e.cursor), (LC{1, 6}));
    EXPECT_EQ(e.cursorX, 6 - e.offset);

    // A shorter line takes its end; going back up finds the column again.
    e.PointToPosition(
        {static_cast<std::int16_t>(e.desiredX - e.offset), static_cast<std::int16_t>(e.cursorY + 1)});
    EXPECT_EQ(LineColumnOf(e, e.cursor), (LC{2, 3}));
    e.PointToPosition(
        {static_cast<std::int16_t>(e.desiredX - e.offset), static_cast<std::int16_t>(e.cursorY - 1)});
    EXPECT_EQ(LineColumnOf(e, e.cursor), (LC{1, 6}));
}

// ---------------------------------------------------------------------------------------
// Offsets, lines and columns
// ---------------------------------------------------------------------------------------

TEST(TextEngineOffsets, HardBreaksCountTwiceSoftBreaksNothing)
{
    ENGINE e(u"ab cd\r\nef", 4);
    ASSERT_EQ(Layout(e), "ab |cd\nef");

    struct CASE
    {
        LC place;
        int offset;
    };
    const CASE offsets[] = {{{0, 0}, 0}, {{0, 3}, 3}, {{1, 0}, 3}, {{1, 2}, 5}, {{2, 0}, 7}, {{2, 2}, 9}};
    for (const CASE &c : offsets)
    {
        SCOPED_TRACE(::testing::Message() << c.place);
        EXPECT_EQ(e.CharOffset(At(e, c.place)), c.offset);
    }

    // An offset gives the first place it names; inside a CR LF the place before it; past
    // the end the end.
    const CASE positions[] = {{{0, 0}, -5}, {{0, 0}, 0}, {{0, 3}, 3}, {{1, 1}, 4},
                              {{1, 2}, 6},  {{2, 0}, 7}, {{2, 2}, 9}, {{2, 2}, 100}};
    for (const CASE &c : positions)
    {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(LineColumnOf(e, e.PositionOfOffset(static_cast<std::int16_t>(c.offset))), c.place);
    }
}

TEST(TextEngineOffsets, TheCursorMovesByOffsetOrLineAndColumn)
{
    ENGINE e(u"ab cd\r\nef", 4, {.lineHeight = 2});
    EXPECT_EQ(e.CursorOffset(-1), 0);

    EXPECT_EQ(e.CursorOffset(7), 7);
    EXPECT_EQ(LineColumnOf(e, e.cursor), (LC{2, 0}));
    EXPECT_EQ(e.cursorY, 4);
    ASSERT_EQ(e.scrollUpdates.size(), 1u);
    EXPECT_EQ(e.scrollUpdates[0], std::make_pair(false, true));

    struct CASE
    {
        std::int16_t column;
        std::int16_t line;
        LC expected;
    };
    const CASE cases[] = {{1, 0, {0, 1}}, {5, 1, {1, 2}}, {0, 9, {2, 0}}, {9, 9, {2, 2}}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.line << ", " << c.column);
        e.SetCursorLineColumn(c.column, c.line);
        std::int16_t column, line;
        e.CursorLineColumn(column, line);
        EXPECT_EQ((LC{line, column}), c.expected);
        UI_POINT place;
        e.Locate(e.cursor, place);
        EXPECT_EQ(e.cursorX, place.column);
        EXPECT_EQ(e.cursorY, 2 * c.expected.line);
    }
}

// ---------------------------------------------------------------------------------------
// Marking
// ---------------------------------------------------------------------------------------

// The moving end follows the cursor; each move draws plain what left the mark and
// highlighted what joined it.
TEST(TextEngineMark, TheFocusFollowsTheCursorAndDrawsTheChange)
{
    struct MOVE
    {
        int cursor;
        std::u16string marked;
        std::vector<DRAW> draws; // positions as offsets
    };
    const MOVE moves[] = {
        {5, u"cde", {{2, 5, false, true}}}, {7, u"cdefg", {{5, 7, false, true}}},
        {3, u"c", {{3, 7, true, true}}},    {0, u"ab", {{2, 3, true, true}, {0, 2, false, true}}},
        {1, u"b", {{0, 1, true, true}}},
    };
    ENGINE e(u"abcdefgh", 40);
    e.SetMark(e.PositionOfOffset(2), true);
    EXPECT_TRUE(e.IsMarked());
    EXPECT_TRUE(e.draws.empty());
    for (const MOVE &m : moves)
    {
        SCOPED_TRACE(m.cursor);
        e.draws.clear();
        e.SetCursor(e.PositionOfOffset(static_cast<std::int16_t>(m.cursor)));
        e.SetMark(e.cursor, true);
        EXPECT_EQ(Flat(e, std::min(e.markAnchor, e.markFocus), std::max(e.markAnchor, e.markFocus)),
                  m.marked);
        EXPECT_EQ(e.CharOffset(e.markAnchor), 2);
        EXPECT_EQ(e.CharOffset(e.markFocus), m.cursor);
        ASSERT_EQ(e.draws.size(), m.draws.size());
        for (std::size_t i = 0; i < m.draws.size(); ++i)
        {
            EXPECT_EQ(e.draws[i].from, m.draws[i].from);
            EXPECT_EQ(e.draws[i].to, m.draws[i].to);
            EXPECT_EQ(e.draws[i].clearRest, m.draws[i].clearRest);
            EXPECT_EQ(e.draws[i].markMode, m.draws[i].markMode);
        }
        EXPECT_EQ(Flat(e), u"abcdefgh");
        ExpectSound(e);
    }
    EXPECT_EQ(e.alerts, 0);

    // Ending the mark draws the marked text plain and takes both markers out.
    e.draws.clear();
    e.SetMark(0, true);
    ASSERT_EQ(e.draws.size(), 1u);
    EXPECT_EQ(e.draws[0].from, 1);
    EXPECT_EQ(e.draws[0].to, 2);
    EXPECT_TRUE(e.draws[0].clearRest);
    EXPECT_TRUE(e.draws[0].markMode);
    EXPECT_FALSE(e.IsMarked());
    EXPECT_EQ(Layout(e), "abcdefgh");
    ExpectSound(e);
}

TEST(TextEngineMark, AnEmptyMarkEndsWithoutATrace)
{
    ENGINE e(u"ab\r\ncd", 40, {.maxLength = 40});
    const std::string layout = Layout(e);
    const std::int16_t cells = e.cellCount, gap = e.gapLength, chars = e.charCount;

    e.SetCursor(e.PositionOfOffset(4));
    e.SetMark(e.cursor, false);
    ASSERT_EQ(Layout(e), "ab\n^^cd");
    e.SetMark(0, true);
    EXPECT_TRUE(e.draws.size() <= 1u);
    EXPECT_EQ(Layout(e), layout);
    EXPECT_EQ(e.cellCount, cells);
    EXPECT_EQ(e.gapLength, gap);
    EXPECT_EQ(e.charCount, chars);
    EXPECT_EQ(e.CharOffset(e.cursor), 4);
    ExpectSound(e);

    // Coming back to where the mark started empties it: the warning beep.
    e.SetMark(e.cursor, false);
    e.SetCursor(e.PositionOfOffset(5));
    e.SetMark(e.cursor, false);
    EXPECT_EQ(e.alerts, 0);
    e.SetCursor(e.PositionOfOffset(4));
    e.SetMark(e.cursor, false);
    EXPECT_EQ(e.alerts, 1);
    ExpectSound(e);
}

TEST(TextEngineMark, TheMarkKeepsItsTextThroughEditsAndWrapping)
{
    ENGINE e(u"aaa bbb ccc ddd", 9);
    ASSERT_EQ(Layout(e), "aaa bbb |ccc ddd");
    e.SetMark(e.PositionOfOffset(4), false);
    e.SetCursor(e.PositionOfOffset(11));
    e.SetMark(e.cursor, false);
    auto marked = [&]
    { return Flat(e, std::min(e.markAnchor, e.markFocus), std::max(e.markAnchor, e.markFocus)); };
    ASSERT_EQ(marked(), u"bbb ccc");

    // The marked words are pushed down a line, and come back.
    for (int i = 0; i < 3; ++i)
        Type(e, i, u'x');
    EXPECT_EQ(Layout(e), "xxxaaa ^|bbb ccc^ |ddd");
    EXPECT_EQ(marked(), u"bbb ccc");
    for (int i = 0; i < 3; ++i)
        Delete(e, 0);
    EXPECT_EQ(Layout(e), "aaa ^bbb |ccc^ ddd");
    EXPECT_EQ(marked(), u"bbb ccc");
    Type(e, 15, u'z');
    EXPECT_EQ(marked(), u"bbb ccc");
    EXPECT_EQ((LC{e.cursorY, e.cursorX}), LineColumnOf(e, e.cursor));
    EXPECT_EQ(Flat(e), u"aaa bbb ccc dddz");
    ExpectSound(e);
}

} // namespace
