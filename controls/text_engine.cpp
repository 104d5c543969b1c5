// The text engine of the multi-line text field.
//
// Sections:
//   Cells          snapping positions, units, the gap markers
//   Buffer         Rebuild, MoveGap, growth, InsertCell, DeleteCell, Flatten
//   Reading        runs for drawing, the order of positions
//   Walking        MoveOver and the cursor helpers built on it
//   Measuring      runs, characters, lines
//   Wrapping       WrapLine and its line scan
//   Places         Locate, SetCursor, PointToPosition
//   Offsets        flat-text offsets, lines and columns
//   Marking        SetMark
#include "controls/text_engine.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace
{

// UnitAt and UnitBefore answer this for a character; markers answer their (negative) code.
constexpr std::int16_t UNIT_CHAR = UI_TEXT_ENGINE::TXT_CHARACTERS;
constexpr TRV_ICHAR BLANK = u' ';
constexpr TRV_ICHAR CR = u'\r';
constexpr TRV_ICHAR LF = u'\n';
// Runs are measured in pieces of this many characters: a screen answers 16-bit widths.
constexpr int MEASURE_PIECE = 64;

std::int16_t Saturate(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, INT16_MIN, INT16_MAX));
}

bool IsBreak(std::int16_t unit)
{
    return unit == TXM_HARD_BREAK || unit == TXM_SOFT_BREAK;
}

// The buffer a text of maxLength characters is built in.
std::int16_t CellsFor(std::int16_t maxLength)
{
    const int length = std::max<int>(maxLength, 0);
    return static_cast<std::int16_t>(std::min<int>(length + length / 5 + 10, UI_TEXT_ENGINE::MAX_CELLS));
}

} // namespace

UI_TEXT_ENGINE::~UI_TEXT_ENGINE()
{
    delete[] cells;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Cells
// ---------------------------------------------------------------------------------------

std::int16_t UI_TEXT_ENGINE::Snap(std::int16_t position) const
{
    const std::int16_t last = static_cast<std::int16_t>(cellCount - 2);
    if (position < 2) return 2;
    if (position > last) return last;
    if (position > gapStart && position < GapEnd()) return gapStart;
    // The code cell of a marker: the marker's place. A 0 cell starts a marker wherever it
    // stands outside the gap, and the cell before the gap's end is the gap-end code.
    if (cells[position - 1] == 0) return static_cast<std::int16_t>(position - 1);
    return position;
}

std::int16_t UI_TEXT_ENGINE::UnitAt(std::int16_t position) const
{
    return cells[position] != 0 ? UNIT_CHAR : cells[position + 1];
}

std::int16_t UI_TEXT_ENGINE::UnitBefore(std::int16_t position, std::int16_t &start) const
{
    if (position == GapEnd()) position = gapStart;
    // A character is never 0 and a marker code never either, so a 0 two cells back can
    // only be the first cell of a marker that ends here.
    if (cells[position - 2] == 0)
    {
        start = static_cast<std::int16_t>(position - 2);
        return cells[position - 1];
    }
    start = static_cast<std::int16_t>(position - 1);
    return UNIT_CHAR;
}

std::int16_t UI_TEXT_ENGINE::SkipMarks(std::int16_t position) const
{
    position = Forward(position);
    while (UnitAt(position) == TXM_MARK)
        position = Forward(static_cast<std::int16_t>(position + 2));
    return position;
}

std::int16_t UI_TEXT_ENGINE::SkipMarksBack(std::int16_t position) const
{
    std::int16_t start;
    while (UnitBefore(position, start) == TXM_MARK)
        position = start;
    return position;
}

bool UI_TEXT_ENGINE::BlankBefore(std::int16_t position) const
{
    std::int16_t start;
    return UnitBefore(SkipMarksBack(position), start) == UNIT_CHAR && cells[start] == BLANK;
}

// No character or break lies between the two positions.
bool UI_TEXT_ENGINE::SamePlace(std::int16_t a, std::int16_t b) const
{
    std::int16_t from = std::min(Forward(a), Forward(b));
    const std::int16_t to = std::max(Forward(a), Forward(b));
    while (from < to)
    {
        from = Forward(from);
        if (from >= to) break;
        if (UnitAt(from) != TXM_MARK) return false;
        from = static_cast<std::int16_t>(from + 2);
    }
    return true;
}

void UI_TEXT_ENGINE::WriteGapStart()
{
    cells[gapStart] = 0;
    cells[gapStart + 1] = TXM_GAP_START;
}

void UI_TEXT_ENGINE::WriteGapEnd()
{
    cells[GapEnd() - 2] = 0;
    cells[GapEnd() - 1] = TXM_GAP_END;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Buffer
// ---------------------------------------------------------------------------------------

std::int16_t UI_TEXT_ENGINE::Rebuild()
{
    const std::int16_t wanted = CellsFor(maxLength);
    if (!cells || cellCount < wanted)
    {
        auto *bigger = new (std::nothrow) std::int16_t[wanted];
        if (bigger)
        {
            delete[] cells;
            cells = bigger;
            cellCount = wanted;
        }
        else if (!cells)
        {
            cellCount = 0;
            return 0;
        }
    }

    // The empty layout: TXM_START, the gap, TXM_END.
    cells[0] = 0;
    cells[1] = TXM_START;
    gapStart = 2;
    gapLength = static_cast<std::int16_t>(cellCount - 4);
    WriteGapStart();
    WriteGapEnd();
    cells[cellCount - 2] = 0;
    cells[cellCount - 1] = TXM_END;
    cursor = topLine = 2;
    markAnchor = markFocus = savedCursor = 0;
    cursorX = cursorY = desiredX = 0;
    charCount = 0;
    lineCount = 1;
    widestLine = 1;

    std::int16_t complete = 1;
    rebuilding = true;
    const TRV_ICHAR *at = text;
    while (at && complete)
    {
        const std::int16_t lineStart = gapStart;
        for (; *at && *at != CR && *at != LF; ++at)
        {
            std::int16_t place = gapStart;
            if (!InsertCell(place, *at, 0))
            {
                complete = 0;
                break;
            }
        }
        bool more = false;
        if (complete && *at)
        {
            at += (at[0] == CR && at[1] == LF) ? 2 : 1;
            std::int16_t place = gapStart;
            if (InsertCell(place, 0, TXM_HARD_BREAK))
                more = true;
            else
                complete = 0;
        }
        if (WrapsWords())
        {
            WrapLine(lineStart, false, false, false);
            std::int16_t end = static_cast<std::int16_t>(cellCount - 2);
            MoveGap(end);
        }
        else
            RaiseWidestLine(lineStart);
        if (!more) break;
    }
    rebuilding = false;

    cursorX = cursorY = desiredX = 0;
    ResetScrollState();
    return complete;
}

void UI_TEXT_ENGINE::MoveGap(std::int16_t &position)
{
    if (!cells) return;
    position = Snap(position);
    if (position == gapStart) return;

    const std::int16_t length = gapLength;
    const std::int16_t oldStart = gapStart;
    // The cursor and the first shown line are places: one at the run's edge stays with
    // the gap. Mark ends and savedCursor name cells: they go with the cells they name.
    std::int16_t *places[] = {&cursor, &topLine};
    std::int16_t *named[] = {&markAnchor, &markFocus, &savedCursor};
    if (position < oldStart)
    {
        std::memmove(cells + position + length, cells + position,
                     static_cast<std::size_t>(oldStart - position) * sizeof(std::int16_t));
        for (std::int16_t *p : places)
            if (*p > position && *p <= oldStart) *p = static_cast<std::int16_t>(*p + length);
        for (std::int16_t *p : named)
            if (*p >= position && *p <= oldStart) *p = static_cast<std::int16_t>(*p + length);
    }
    else
    {
        std::memmove(cells + oldStart, cells + oldStart + length,
                     static_cast<std::size_t>(position - oldStart - length) * sizeof(std::int16_t));
        for (std::int16_t *p : places)
            if (*p > oldStart && *p <= position) *p = static_cast<std::int16_t>(*p - length);
        for (std::int16_t *p : named)
            if (*p > oldStart && *p < position) *p = static_cast<std::int16_t>(*p - length);
        position = static_cast<std::int16_t>(position - length);
    }
    gapStart = position;
    WriteGapStart();
    WriteGapEnd();
}

void UI_TEXT_ENGINE::ShiftTracked(std::int16_t from, std::int16_t delta)
{
    for (std::int16_t *p : {&cursor, &topLine, &markAnchor, &markFocus, &savedCursor})
        if (*p >= from) *p = static_cast<std::int16_t>(*p + delta);
}

// The buffer grows around the gap: the cells before it stay, the cells after it move to
// the new end, and every position after the gap moves with them. Nothing is flattened,
// so the soft breaks, the marks and every place on the screen stay as they are.
bool UI_TEXT_ENGINE::Grow(std::int16_t &position)
{
    const int wanted = std::min<int>(cellCount + cellCount / 5 + 10, MAX_CELLS);
    if (wanted <= cellCount) return false;
    auto *bigger = new (std::nothrow) std::int16_t[wanted];
    if (!bigger) return false;

    const std::int16_t delta = static_cast<std::int16_t>(wanted - cellCount);
    const std::int16_t end = GapEnd();
    std::memcpy(bigger, cells, static_cast<std::size_t>(gapStart) * sizeof(std::int16_t));
    std::memcpy(bigger + end + delta, cells + end,
                static_cast<std::size_t>(cellCount - end) * sizeof(std::int16_t));
    delete[] cells;
    cells = bigger;
    cellCount = static_cast<std::int16_t>(wanted);
    ShiftTracked(end, delta);
    if (position >= end) position = static_cast<std::int16_t>(position + delta);
    gapLength = static_cast<std::int16_t>(gapLength + delta);
    WriteGapStart();
    WriteGapEnd();
    return true;
}

std::int16_t UI_TEXT_ENGINE::InsertCell(std::int16_t &position, TRV_ICHAR character, std::int16_t marker)
{
    if (!cells) return 0;
    if (!character && marker != TXM_HARD_BREAK && marker != TXM_SOFT_BREAK && marker != TXM_MARK) return 0;
    position = Snap(position);
    const std::int16_t size = character ? 1 : 2;
    if (gapLength < 6) Grow(position);
    // The gap keeps its two markers whatever happens.
    if (gapLength - size < 4) return 0;

    MoveGap(position);
    if (character)
    {
        cells[gapStart] = static_cast<std::int16_t>(character);
        ++charCount;
    }
    else
    {
        cells[gapStart] = 0;
        cells[gapStart + 1] = marker;
        if (marker == TXM_HARD_BREAK) charCount = static_cast<std::int16_t>(charCount + 2);
        if (IsBreak(marker)) ++lineCount;
    }
    gapStart = static_cast<std::int16_t>(gapStart + size);
    gapLength = static_cast<std::int16_t>(gapLength - size);
    WriteGapStart();
    return 1;
}

int UI_TEXT_ENGINE::DeleteCell(std::int16_t &position)
{
    if (!cells) return 0;
    MoveGap(position);
    const std::int16_t at = GapEnd();
    int removed;
    if (cells[at] != 0)
    {
        removed = static_cast<std::uint16_t>(cells[at]);
        --charCount;
        ++gapLength;
    }
    else
    {
        removed = cells[at + 1];
        if (removed == TXM_END) return 0;
        if (removed == TXM_HARD_BREAK) charCount = static_cast<std::int16_t>(charCount - 2);
        if (IsBreak(static_cast<std::int16_t>(removed))) --lineCount;
        gapLength = static_cast<std::int16_t>(gapLength + 2);
    }
    WriteGapEnd();
    // A position that named the removed cell would now lie inside the gap: it gets the
    // removed cell's place.
    for (std::int16_t *p : {&cursor, &topLine, &markAnchor, &markFocus, &savedCursor})
        if (*p > gapStart && *p < GapEnd()) *p = gapStart;
    return removed;
}

std::int16_t UI_TEXT_ENGINE::Flatten(TRV_ICHAR *buffer, std::int16_t from, std::int16_t limit,
                                     std::int16_t capacity) const
{
    if (buffer && capacity > 0) buffer[0] = 0;
    if (!cells) return 0;
    const int room = buffer ? capacity - 1 : INT_MAX;
    const std::int16_t stop = limit > 0 ? Forward(Snap(limit)) : static_cast<std::int16_t>(cellCount - 2);
    std::int16_t p = from > 0 ? Snap(from) : 2;
    int count = 0;
    for (;;)
    {
        p = Forward(p);
        if (p >= stop) break;
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
        {
            if (count + 1 > room) break;
            if (buffer) buffer[count] = static_cast<TRV_ICHAR>(cells[p]);
            ++count;
            ++p;
            continue;
        }
        if (unit == TXM_END) break;
        if (unit == TXM_HARD_BREAK)
        {
            if (count + 2 > room) break;
            if (buffer)
            {
                buffer[count] = CR;
                buffer[count + 1] = LF;
            }
            count += 2;
        }
        p = static_cast<std::int16_t>(p + 2);
    }
    if (buffer && capacity > 0) buffer[count] = 0;
    return static_cast<std::int16_t>(count);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Reading
// ---------------------------------------------------------------------------------------

std::int16_t UI_TEXT_ENGINE::ReadRun(std::int16_t &position, TRV_ICHAR *run, std::int16_t capacity) const
{
    const int room = run ? capacity : 0;
    if (room > 0) run[0] = 0;
    if (!cells) return TXM_END;
    std::int16_t p = Forward(Snap(position));
    const std::int16_t unit = UnitAt(p);
    if (unit != UNIT_CHAR)
    {
        if (unit != TXM_END) p = static_cast<std::int16_t>(p + 2);
        position = p;
        return unit;
    }
    int length = 0;
    while (cells[p] != 0 && length + 1 < room)
        run[length++] = static_cast<TRV_ICHAR>(cells[p++]);
    if (room > 0) run[length] = 0;
    // No room for even one character: nothing read, position stays.
    position = p;
    return TXT_CHARACTERS;
}

int UI_TEXT_ENGINE::ComparePositions(std::int16_t a, std::int16_t b) const
{
    return Forward(a) - Forward(b);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Walking
// ---------------------------------------------------------------------------------------

std::int16_t UI_TEXT_ENGINE::MoveOver(std::int16_t &position, std::int16_t mode) const
{
    if (!cells) return 0;
    std::int16_t p = Snap(position);
    std::int16_t start;
    switch (mode)
    {
    case MOVE_TO_CHAR:
        p = SkipMarks(p);
        position = p;
        return UnitAt(p) == UNIT_CHAR;
    case MOVE_CHAR_BACK:
        p = SkipMarksBack(p);
        if (UnitBefore(p, start) != UNIT_CHAR)
        {
            position = p;
            return 0;
        }
        position = start;
        return 1;
    case MOVE_CHAR_FORWARD:
        p = SkipMarks(p);
        if (UnitAt(p) != UNIT_CHAR)
        {
            position = p;
            return 0;
        }
        position = SkipMarks(static_cast<std::int16_t>(p + 1));
        return 1;
    case MOVE_NEXT_LINE:
        for (;;)
        {
            p = Forward(p);
            const std::int16_t unit = UnitAt(p);
            if (unit == UNIT_CHAR)
                ++p;
            else if (IsBreak(unit))
            {
                position = static_cast<std::int16_t>(p + 2);
                return 1;
            }
            else if (unit == TXM_END)
            {
                position = p;
                return 0;
            }
            else
                p = static_cast<std::int16_t>(p + 2);
        }
    case MOVE_PREVIOUS_LINE:
    {
        bool crossed = false;
        for (;;)
        {
            const std::int16_t unit = UnitBefore(p, start);
            if (unit == UNIT_CHAR || unit == TXM_MARK)
                p = start;
            else if (IsBreak(unit) && !crossed)
            {
                crossed = true;
                p = start;
            }
            else
            {
                position = p;
                return crossed;
            }
        }
    }
    default:
        return 0;
    }
}

std::int16_t UI_TEXT_ENGINE::LineStart(std::int16_t position) const
{
    while (MoveOver(position, MOVE_CHAR_BACK))
    {
    }
    return position;
}

std::int16_t UI_TEXT_ENGINE::LineEnd(std::int16_t position) const
{
    while (MoveOver(position, MOVE_CHAR_FORWARD))
    {
    }
    return position;
}

bool UI_TEXT_ENGINE::StepLeft(std::int16_t &position) const
{
    if (!cells) return false;
    if (MoveOver(position, MOVE_CHAR_BACK)) return true;
    std::int16_t start;
    if (!IsBreak(UnitBefore(position, start))) return false;
    position = start;
    return true;
}

bool UI_TEXT_ENGINE::StepRight(std::int16_t &position) const
{
    if (!cells) return false;
    if (MoveOver(position, MOVE_CHAR_FORWARD)) return true;
    if (!IsBreak(UnitAt(position))) return false;
    position = static_cast<std::int16_t>(position + 2);
    return true;
}

bool UI_TEXT_ENGINE::WordLeft(std::int16_t &position) const
{
    if (!StepLeft(position)) return false;
    std::int16_t start;
    while (UnitBefore(SkipMarksBack(position), start) == UNIT_CHAR && cells[start] != BLANK)
        MoveOver(position, MOVE_CHAR_BACK);
    return true;
}

bool UI_TEXT_ENGINE::WordRight(std::int16_t &position) const
{
    if (!cells) return false;
    bool moved = false;
    for (;;)
    {
        const std::int16_t p = SkipMarks(Snap(position));
        if (UnitAt(p) != UNIT_CHAR || cells[p] == BLANK) break;
        MoveOver(position, MOVE_CHAR_FORWARD);
        moved = true;
    }
    return StepRight(position) || moved;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Measuring
// ---------------------------------------------------------------------------------------

int UI_TEXT_ENGINE::WidthOf(TRV_ICHAR character)
{
    const TRV_ICHAR single[2] = {character, 0};
    return MeasureText(single);
}

// Pre: position is forward (not gapStart). The run ends at the next 0 cell, which a
// marker always provides.
int UI_TEXT_ENGINE::RunWidth(std::int16_t position, std::int16_t *runEnd)
{
    int total = 0;
    TRV_ICHAR piece[MEASURE_PIECE + 1];
    while (cells[position] != 0)
    {
        int length = 0;
        while (length < MEASURE_PIECE && cells[position] != 0)
            piece[length++] = static_cast<TRV_ICHAR>(cells[position++]);
        piece[length] = 0;
        total += MeasureText(piece);
    }
    if (runEnd) *runEnd = position;
    return total;
}

std::int16_t UI_TEXT_ENGINE::MeasureRun(std::int16_t position)
{
    if (!cells) return 0;
    return Saturate(RunWidth(Forward(Snap(position)), nullptr));
}

std::int16_t UI_TEXT_ENGINE::CharWidth(std::int16_t position)
{
    if (!cells) return 0;
    const std::int16_t p = SkipMarks(Snap(position));
    return UnitAt(p) == UNIT_CHAR ? Saturate(WidthOf(static_cast<TRV_ICHAR>(cells[p]))) : 0;
}

int UI_TEXT_ENGINE::WideLineWidth(std::int16_t position, bool trim)
{
    const std::int16_t start = Forward(Snap(position));
    std::int16_t p = start;
    int width = 0;
    for (;;)
    {
        p = Forward(p);
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
            width += RunWidth(p, &p);
        else if (unit == TXM_MARK)
            p = static_cast<std::int16_t>(p + 2);
        else
            break;
    }
    if (trim)
    {
        std::int16_t at;
        for (;;)
        {
            p = SkipMarksBack(p);
            if (UnitBefore(p, at) != UNIT_CHAR || cells[at] != BLANK || Forward(at) < start) break;
            width -= WidthOf(BLANK);
            p = at;
        }
    }
    return width;
}

std::int16_t UI_TEXT_ENGINE::LineWidth(std::int16_t position, bool trim)
{
    if (!cells) return 0;
    return Saturate(WideLineWidth(position, trim));
}

void UI_TEXT_ENGINE::RaiseWidestLine(std::int16_t position)
{
    if (!cells) return;
    // An area narrower than five units still scrolls by one unit.
    const int step = std::max(textArea.Width() / 5, 1);
    const int fifths = WideLineWidth(LineStart(position), false) / step + 1;
    widestLine = std::max(widestLine, Saturate(fifths));
}

// ---------------------------------------------------------------------------------------
// [SECTION] Wrapping
// ---------------------------------------------------------------------------------------

// Walks the line forward from its start, measuring character by character, and stops as
// soon as the line is known to be too wide: only the places that leave the text before
// them narrower than the area can take a break, and they all lie before that point.
UI_TEXT_ENGINE::LINE_SCAN UI_TEXT_ENGINE::ScanLine(std::int16_t start, int limit)
{
    LINE_SCAN scan;
    int width = 0;
    bool first = true;
    bool afterBlank = false;
    std::int16_t p = start;
    for (;;)
    {
        p = SkipMarks(p);
        if (UnitAt(p) != UNIT_CHAR)
        {
            scan.end = p;
            return scan;
        }
        if (!first && width < limit)
        {
            scan.fallback = p;
            if (afterBlank) scan.breakAt = p;
        }
        const TRV_ICHAR character = static_cast<TRV_ICHAR>(cells[p]);
        width += WidthOf(character);
        if (character != BLANK) scan.width = width;
        if (scan.width > limit)
        {
            scan.tooWide = true;
            return scan;
        }
        afterBlank = character == BLANK;
        first = false;
        p = static_cast<std::int16_t>(p + 1);
    }
}

// Whether the line that ends in the soft break at end, width wide without its trailing
// blanks, takes the next line's first word back: a line that ends in a blank does when
// the word and the character after it fit too; any other line always does, so that the
// joined line is wrapped again.
bool UI_TEXT_ENGINE::TakesBackWord(std::int16_t end, int width, int limit)
{
    std::int16_t p = SkipMarks(static_cast<std::int16_t>(end + 2));
    if (BlankBefore(end) && UnitAt(p) == UNIT_CHAR && cells[p] != BLANK)
    {
        while (UnitAt(p) == UNIT_CHAR && cells[p] != BLANK)
        {
            width += WidthOf(static_cast<TRV_ICHAR>(cells[p]));
            p = SkipMarks(static_cast<std::int16_t>(p + 1));
        }
        if (UnitAt(p) == UNIT_CHAR) width += WidthOf(static_cast<TRV_ICHAR>(cells[p]));
    }
    return width <= limit;
}

void UI_TEXT_ENGINE::WrapLine(std::int16_t position, bool typedBlank, bool redraw, bool forceRedraw)
{
    if (!cells || !WrapsWords()) return;
    const int limit = textArea.Width();
    const std::int16_t linesBefore = lineCount;
    savedCursor = cursor;
    // From here on the cursor walks with the lines examined, so that a redraw knows where
    // the changed text starts; savedCursor keeps the real one.
    SetCursor(position);
    position = LineStart(cursor);
    std::int16_t start;
    if (typedBlank && UnitBefore(position, start) == TXM_SOFT_BREAK) MoveOver(position, MOVE_PREVIOUS_LINE);

    bool reachedEnd = false;
    // The walk has gone on below the cursor's line.
    bool beyond = false;
    for (;;)
    {
        const LINE_SCAN scan = ScanLine(position, limit);
        if (scan.tooWide)
        {
            std::int16_t at = scan.breakAt >= 0 ? scan.breakAt : scan.fallback;
            // Not even the first character fits: each character gets a line of its own,
            // with the blanks after it, as a break at a blank would leave them.
            if (at < 0)
            {
                at = position;
                MoveOver(at, MOVE_CHAR_FORWARD);
                while (UnitAt(at) == UNIT_CHAR && cells[at] == BLANK)
                    MoveOver(at, MOVE_CHAR_FORWARD);
                if (UnitAt(at) != UNIT_CHAR) at = -1;
            }
            if (at >= 0)
            {
                if (Forward(cursor) >= Forward(at)) SetCursor(at);
                if (InsertCell(at, 0, TXM_SOFT_BREAK))
                {
                    if (beyond)
                        position = static_cast<std::int16_t>(at + 2);
                    else
                    {
                        if (redraw) DrawLines(cursor, 0, true, false);
                        position = SetCursor(static_cast<std::int16_t>(at + 2));
                    }
                    continue;
                }
            }
            // A line that cannot be broken (or no room for the break) stays as it is.
        }

        const std::int16_t end = scan.tooWide ? LineEnd(position) : scan.end;
        const std::int16_t unit = UnitAt(end);
        if (unit == TXM_SOFT_BREAK && !scan.tooWide && TakesBackWord(end, scan.width, limit))
        {
            std::int16_t join = end;
            if (Forward(cursor) > Forward(join)) SetCursor(join);
            DeleteCell(join);
            NoteTextChanged();
            position = LineStart(join);
            continue;
        }
        if (unit == TXM_END)
        {
            reachedEnd = true;
            break;
        }
        // The lines down to the real cursor's are examined: an edit above it (a break
        // typed before it, a word taken back) may leave its line able to take words back.
        const std::int16_t next = static_cast<std::int16_t>(end + 2);
        if (Forward(savedCursor) >= Forward(next))
        {
            // Past the cursor's line everything below it is drawn at the end.
            if (Forward(cursor) < Forward(next)) beyond = true;
            position = next;
            continue;
        }
        reachedEnd = UnitAt(SkipMarks(next)) == TXM_END;
        break;
    }

    if (redraw)
    {
        const bool toBottom = lineCount != linesBefore || forceRedraw || reachedEnd || beyond;
        DrawLines(cursor, toBottom ? -1 : 0, true, false);
    }
    SetCursor(savedCursor);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Places
// ---------------------------------------------------------------------------------------

void UI_TEXT_ENGINE::Locate(std::int16_t position, UI_POINT &point)
{
    point = {cursorX, cursorY};
    if (!cells) return;
    const std::int16_t target = Forward(Snap(position));
    const int lineStartX = -HorizontalScrollOffset();
    std::int16_t p = Snap(cursor);
    int x = cursorX;
    int y = cursorY;
    std::int16_t start;

    if (target < Forward(p))
    {
        const std::int16_t lineStart = LineStart(p);
        if (target >= Forward(lineStart))
        {
            // Back along the cursor's own line.
            while (Forward(p) > target)
            {
                if (UnitBefore(p, start) == UNIT_CHAR) x -= WidthOf(static_cast<TRV_ICHAR>(cells[start]));
                p = start;
            }
            point = {Saturate(x), Saturate(y)};
            return;
        }
        p = lineStart;
        while (Forward(p) > target && MoveOver(p, MOVE_PREVIOUS_LINE))
            y -= lineHeight;
        x = lineStartX;
    }
    else
    {
        for (std::int16_t next = p; MoveOver(next, MOVE_NEXT_LINE) && Forward(next) <= target; next = p)
        {
            p = next;
            y += lineHeight;
            x = lineStartX;
        }
    }
    // Forward along target's line.
    for (p = Forward(p); p < target; p = Forward(p))
    {
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
        {
            x += WidthOf(static_cast<TRV_ICHAR>(cells[p]));
            ++p;
        }
        else if (unit == TXM_MARK)
            p = static_cast<std::int16_t>(p + 2);
        else
            break;
    }
    point = {Saturate(x), Saturate(y)};
}

std::int16_t UI_TEXT_ENGINE::SetCursor(std::int16_t position)
{
    if (!cells) return position;
    position = Snap(position);
    if (!rebuilding)
    {
        UI_POINT place;
        Locate(position, place);
        cursorX = place.column;
        cursorY = place.line;
    }
    cursor = position;
    return position;
}

void UI_TEXT_ENGINE::PointToPosition(const UI_POINT &point)
{
    if (!cells) return;
    std::int16_t p = Snap(cursor);
    int x = cursorX;
    int y = cursorY;
    const int lineStartX = -HorizontalScrollOffset();

    if (y + lineHeight - 1 < point.line)
    {
        for (std::int16_t next = p; y + lineHeight - 1 < point.line && MoveOver(next, MOVE_NEXT_LINE);
             p = next)
        {
            y += lineHeight;
            x = lineStartX;
        }
    }
    else if (point.line < y)
    {
        std::int16_t line = LineStart(p);
        bool moved = false;
        for (std::int16_t previous = line; point.line < y && MoveOver(previous, MOVE_PREVIOUS_LINE);
             line = previous)
        {
            y -= lineHeight;
            moved = true;
        }
        if (moved)
        {
            p = line;
            x = lineStartX;
        }
    }

    std::int16_t start;
    if (point.column > x)
    {
        for (;;)
        {
            const std::int16_t at = SkipMarks(p);
            if (UnitAt(at) != UNIT_CHAR) break;
            const int width = WidthOf(static_cast<TRV_ICHAR>(cells[at]));
            if (!(x + width / 2 < point.column)) break;
            x += width;
            MoveOver(p, MOVE_CHAR_FORWARD);
        }
    }
    else
    {
        for (;;)
        {
            if (UnitBefore(SkipMarksBack(p), start) != UNIT_CHAR) break;
            const int width = WidthOf(static_cast<TRV_ICHAR>(cells[start]));
            if (!(x - width + width / 2 >= point.column)) break;
            x -= width;
            p = start;
        }
    }
    cursor = p;
    cursorX = Saturate(x);
    cursorY = Saturate(y);
}

void UI_TEXT_ENGINE::KeepTopLine()
{
    if (!cells || lineHeight <= 0) return;
    std::int16_t line = LineStart(cursor);
    int y = cursorY;
    while (y > 0 && MoveOver(line, MOVE_PREVIOUS_LINE))
        y -= lineHeight;
    while (y < 0 && MoveOver(line, MOVE_NEXT_LINE))
        y += lineHeight;
    if (y == 0) topLine = line;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Offsets
// ---------------------------------------------------------------------------------------

std::int16_t UI_TEXT_ENGINE::CharOffset(std::int16_t position) const
{
    if (!cells) return 0;
    const std::int16_t target = Forward(Snap(position));
    int offset = 0;
    for (std::int16_t p = Forward(2); p < target; p = Forward(p))
    {
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
        {
            ++offset;
            ++p;
            continue;
        }
        if (unit == TXM_END) break;
        if (unit == TXM_HARD_BREAK) offset += 2;
        p = static_cast<std::int16_t>(p + 2);
    }
    return static_cast<std::int16_t>(offset);
}

std::int16_t UI_TEXT_ENGINE::PositionOfOffset(std::int16_t offset) const
{
    if (!cells) return 0;
    int reached = 0;
    for (std::int16_t p = 2;;)
    {
        p = Forward(p);
        if (reached >= offset) return p;
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
        {
            ++reached;
            ++p;
            continue;
        }
        if (unit == TXM_END) return p;
        if (unit == TXM_HARD_BREAK)
        {
            if (reached + 2 > offset) return p;
            reached += 2;
        }
        p = static_cast<std::int16_t>(p + 2);
    }
}

void UI_TEXT_ENGINE::CursorLineColumn(std::int16_t &column, std::int16_t &line) const
{
    column = line = 0;
    if (!cells) return;
    const std::int16_t target = Forward(Snap(cursor));
    for (std::int16_t p = Forward(2); p < target; p = Forward(p))
    {
        const std::int16_t unit = UnitAt(p);
        if (unit == UNIT_CHAR)
        {
            ++column;
            ++p;
            continue;
        }
        if (unit == TXM_END) break;
        if (IsBreak(unit))
        {
            ++line;
            column = 0;
        }
        p = static_cast<std::int16_t>(p + 2);
    }
}

void UI_TEXT_ENGINE::SetCursorLineColumn(std::int16_t column, std::int16_t line)
{
    if (!cells) return;
    std::int16_t p = 2;
    for (std::int16_t i = 0, next = p; i < line && MoveOver(next, MOVE_NEXT_LINE); ++i)
        p = next;
    for (std::int16_t i = 0; i < column && MoveOver(p, MOVE_CHAR_FORWARD); ++i)
    {
    }
    SetCursor(p);
    UpdateScrollBars(false, true);
    desiredX = Saturate(cursorX + HorizontalScrollOffset());
}

std::int16_t UI_TEXT_ENGINE::CursorOffset(std::int16_t offset)
{
    if (!cells) return 0;
    if (offset != -1)
    {
        SetCursor(PositionOfOffset(offset));
        UpdateScrollBars(false, true);
        desiredX = Saturate(cursorX + HorizontalScrollOffset());
    }
    return CharOffset(cursor);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Marking
// ---------------------------------------------------------------------------------------

void UI_TEXT_ENGINE::SetMark(std::int16_t position, bool redraw)
{
    if (!cells) return;
    if (position == 0)
    {
        if (!markAnchor) return;
        if (redraw) DrawLines(std::min(markAnchor, markFocus), std::max(markAnchor, markFocus), true, true);
        std::int16_t at = markFocus;
        DeleteCell(at);
        at = markAnchor;
        DeleteCell(at);
        markAnchor = markFocus = 0;
        return;
    }

    if (!markAnchor)
    {
        std::int16_t at = position;
        if (!InsertCell(at, 0, TXM_MARK)) return;
        markAnchor = at;
        // The moving end goes just after the anchor.
        at = static_cast<std::int16_t>(markAnchor + 2);
        if (InsertCell(at, 0, TXM_MARK))
        {
            markFocus = at;
            return;
        }
        at = markAnchor;
        markAnchor = 0;
        DeleteCell(at);
        return;
    }

    // The pivot is the end of the old highlight that stays: the anchor, unless the
    // moving end crossed it.
    const std::int16_t low = std::min(Forward(Snap(position)), Forward(markFocus));
    const std::int16_t high = std::max(Forward(Snap(position)), Forward(markFocus));
    savedCursor = std::clamp(Forward(markAnchor), low, high);
    std::int16_t at = position;
    if (!InsertCell(at, 0, TXM_MARK)) return;
    if (SamePlace(at, markAnchor)) SoundAlert();
    if (redraw)
    {
        if (!SamePlace(markFocus, savedCursor))
            DrawLines(std::min(markFocus, savedCursor), std::max(markFocus, savedCursor), true, true);
        if (!SamePlace(at, savedCursor))
            DrawLines(std::min(at, savedCursor), std::max(at, savedCursor), false, true);
    }
    // savedCursor has served as the pivot; now it keeps the new end through the delete.
    savedCursor = at;
    std::int16_t old = markFocus;
    DeleteCell(old);
    markFocus = savedCursor;
}
