// UI_TEXT_ENGINE: the editing core of the multi-line text field UIW_TEXT. The field does
// not edit its flat text directly: it keeps a working copy in a gap buffer of 16-bit
// cells, in which line breaks, word-wrap breaks, the two ends of the marked text and the
// gap itself are in-band markers. The engine builds that buffer from the flat text,
// inserts and deletes at a position, moves the gap, walks by characters, words and
// lines, measures, wraps words, finds places on the screen and flattens the buffer back
// into text.
//
// The field derives from its window and from this class, so that the engine's fields
// and operations are the field's own. What the engine cannot know it asks the field
// through the hooks at the end: the width of a text, drawing lines, the scroll state,
// the horizontal scroll offset, the wrap flag, the changed status and the warning beep.
//
// Cells: a cell that is not 0 is one character; a 0 cell starts a two-cell marker whose
// second cell holds the marker's code (TXM_). Because markers start with 0, every run of
// characters between two markers is a terminated text.
//
// Positions are cell indices. The text lies between TXM_START (cells 0 and 1) and
// TXM_END (the last two cells). The gap is the run of gapLength cells at gapStart; its
// first two cells are the gap-start marker and its last two the gap-end marker. A
// position equal to gapStart denotes the same place as the position just after the gap.
// A position inside the gap, or on the code cell of a marker, is no position: the
// operations snap such a value to the nearest valid place before they use it.
//
// Sections:
//   Markers          TXM_ codes
//   UI_TEXT_ENGINE   construction, the buffer, walking, measuring and wrapping, places
//                    on the screen, offsets, marking, cursor helpers, hooks, fields
#pragma once

#include "foundation/containers/rect.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------------------

inline constexpr std::int16_t TXM_END = -1;        // end of the text: always the last two cells
inline constexpr std::int16_t TXM_MARK = -2;       // one end of the marked text
inline constexpr std::int16_t TXM_HARD_BREAK = -3; // a line break of the text: CR LF, 2 characters
inline constexpr std::int16_t TXM_GAP_END = -4;    // last two cells of the gap
inline constexpr std::int16_t TXM_GAP_START = -5;  // first two cells of the gap
inline constexpr std::int16_t TXM_START = -6;      // start of the text: always cells 0 and 1
inline constexpr std::int16_t TXM_SOFT_BREAK = -7; // made by word wrapping; not part of the flat text

// ---------------------------------------------------------------------------------------
// UI_TEXT_ENGINE
// ---------------------------------------------------------------------------------------

class UI_TEXT_ENGINE
{
public:
    // The most cells a buffer can have: positions are 16-bit.
    static constexpr std::int16_t MAX_CELLS = 32767;

    // MoveOver modes. Forward modes skip gap and mark markers; backward modes skip them
    // in reverse.
    // To the first character, line break, TXM_START or TXM_END; 1 at a character.
    static constexpr std::int16_t MOVE_TO_CHAR = 0;
    // Back over one character, or to the line start; 1 when a character was passed.
    static constexpr std::int16_t MOVE_CHAR_BACK = 1;
    // Over one character and the markers after it, or to just before a line break or
    // TXM_END; 1 when a character was passed.
    static constexpr std::int16_t MOVE_CHAR_FORWARD = 2;
    // To just after the next line break, or to TXM_END; 1 when a break was passed.
    static constexpr std::int16_t MOVE_NEXT_LINE = 3;
    // To the start of the previous line, or to the first line's start; 1 when a break
    // was crossed.
    static constexpr std::int16_t MOVE_PREVIOUS_LINE = 4;

    // [SECTION] Construction
    // No buffer yet: Rebuild makes it.
    UI_TEXT_ENGINE() = default;
    // Frees the cell buffer (not the flat text, which is the field's).
    virtual ~UI_TEXT_ENGINE();
    UI_TEXT_ENGINE(const UI_TEXT_ENGINE &) = delete;
    UI_TEXT_ENGINE &operator=(const UI_TEXT_ENGINE &) = delete;

    // [SECTION] The buffer
    // Builds the cells from the flat text: hard breaks for CR, LF and CR LF, lines wrapped
    // to the text area (or, without word wrap, widestLine measured), the cursor and the
    // first shown line at the start, nothing marked, the scroll state reset. The buffer
    // is maxLength + maxLength / 5 + 10 cells (at most MAX_CELLS) unless it is already at
    // least that long. 1 when the whole text was taken; 0 when the cells ran out at
    // MAX_CELLS or memory ran out, and the text was taken only up to there.
    std::int16_t Rebuild();
    // Moves the gap so that it starts at position; position comes back as gapStart. The
    // cursor, topLine, both mark ends and savedCursor keep their places.
    void MoveGap(std::int16_t &position);
    // Inserts character or, when character is 0, the marker (TXM_HARD_BREAK,
    // TXM_SOFT_BREAK or TXM_MARK) at position, growing the buffer by a fifth plus 10
    // cells first when fewer than 6 gap cells are left. position comes back as the cell
    // the character or marker now starts at. 1 when inserted; 0 when there was no room
    // (the buffer is at MAX_CELLS or memory ran out) or the marker is none of those.
    std::int16_t InsertCell(std::int16_t &position, TRV_ICHAR character, std::int16_t marker);
    // Deletes the character or marker at position; position comes back as gapStart. The
    // character (1 to 0xFFFF) or the marker's code (negative) removed; 0 at the end of
    // the text, where nothing is removed.
    int DeleteCell(std::int16_t &position);
    // Copies the text from from (0: the start) up to limit (0 or less: the end) as flat
    // text: hard breaks become CR LF, soft breaks and marks are left out. With a buffer,
    // at most capacity - 1 characters go in (a CR LF only whole) and the text is
    // terminated; with a null buffer only the count is computed. The characters copied
    // (or that a null buffer would take).
    std::int16_t Flatten(TRV_ICHAR *buffer, std::int16_t from, std::int16_t limit,
                         std::int16_t capacity = 0) const;

    // [SECTION] Reading, for drawing
    // ReadRun's answer for characters.
    static constexpr std::int16_t TXT_CHARACTERS = 1;
    // Reads what lies at position, the gap skipped: a run of characters up to the next
    // marker or the gap (at most capacity - 1 of them, copied into run and terminated),
    // answering TXT_CHARACTERS; or one marker, answering its code (TXM_HARD_BREAK,
    // TXM_SOFT_BREAK, TXM_MARK or TXM_END). position comes back after what was read; at
    // TXM_END it stays.
    std::int16_t ReadRun(std::int16_t &position, TRV_ICHAR *run, std::int16_t capacity) const;
    // Orders two positions as the text does: negative when a comes first, 0 for the same
    // cell (gapStart and the cell after the gap are one), positive when b does.
    int ComparePositions(std::int16_t a, std::int16_t b) const;

    // [SECTION] Walking (positions only; the cursor does not move)
    // Walks from position by mode (MOVE_ above); position comes back where the walk
    // stopped. The mode's result.
    std::int16_t MoveOver(std::int16_t &position, std::int16_t mode) const;
    // The start of position's line (just after its break or TXM_START).
    std::int16_t LineStart(std::int16_t position) const;
    // The end of position's line: the position of its break or of TXM_END.
    std::int16_t LineEnd(std::int16_t position) const;
    // One character left; at a line start to the end of the previous line. false at the
    // start of the text.
    bool StepLeft(std::int16_t &position) const;
    // One character right; at a line end to the start of the next line. false at the
    // end of the text.
    bool StepRight(std::int16_t &position) const;
    // StepLeft, then left while the character before is not a blank, stopping at the
    // line start. false at the start of the text.
    bool WordLeft(std::int16_t &position) const;
    // Right up to the next blank or the line end, then one StepRight. false when
    // position did not move.
    bool WordRight(std::int16_t &position) const;

    // [SECTION] Measuring and wrapping (display units)
    // The width of the characters from position to the next marker.
    std::int16_t MeasureRun(std::int16_t position);
    // The width of the first character at or after position on its line; 0 at a break
    // or the end.
    std::int16_t CharWidth(std::int16_t position);
    // The width from position to the end of its line; with trim the blanks before the
    // break are not counted. At most INT16_MAX.
    std::int16_t LineWidth(std::int16_t position, bool trim);
    // In no-wrap mode: raises widestLine to the width of position's line in fifths of
    // the text area's width, plus 1.
    void RaiseWidestLine(std::int16_t position);
    // Wraps the lines from position's line to the text area's width: too wide lines get
    // a soft break at their last blank that leaves the text before it narrower than the
    // area (else at the last place that does), lines that end in a soft break take back
    // words from the next line, and the walk goes on down to the cursor's line. With
    // typedBlank, a line after a soft break starts the walk one line up. With redraw the
    // changed lines are drawn, to the bottom when the line count changed, forceRedraw is
    // set or the walk reached the end of the text. The cursor keeps its place. Nothing
    // without word wrap.
    void WrapLine(std::int16_t position, bool typedBlank, bool redraw, bool forceRedraw);

    // [SECTION] Places on the screen (relative to the text area)
    // The place of position, found by walking from the cursor's place.
    void Locate(std::int16_t position, UI_POINT &point);
    // The cursor goes to position, cursorX and cursorY to its place. The position.
    std::int16_t SetCursor(std::int16_t position);
    // Puts the cursor on the character boundary nearest to point: first to the line
    // under it (or the first or last line), then to the nearest boundary on that line.
    void PointToPosition(const UI_POINT &point);
    // Makes topLine the start of the line at the top of the text area, counted from the
    // cursor's place: an edit may have joined the first shown line to the one above it,
    // moved its start or put a break at its place.
    void KeepTopLine();

    // [SECTION] Offsets in the flat text (a hard break counts 2, soft breaks nothing)
    std::int16_t CharOffset(std::int16_t position) const;
    // The first position at offset; an offset inside a CR LF gives the place before the
    // break, one past the end the end.
    std::int16_t PositionOfOffset(std::int16_t offset) const;
    // The cursor's column (characters from its line start) and line (lines before it,
    // soft ones included).
    void CursorLineColumn(std::int16_t &column, std::int16_t &line) const;
    // The cursor to that line and column (stopping at the last line and at the line's
    // end), then the scroll state follows it.
    void SetCursorLineColumn(std::int16_t column, std::int16_t line);
    // -1: the cursor's offset. Otherwise the cursor moves to offset, the scroll state
    // follows it, and the cursor's new offset is answered.
    std::int16_t CursorOffset(std::int16_t offset);

    // [SECTION] Marking
    // position 0 ends marking (with redraw the marked text is drawn plain first). Else,
    // with nothing marked, marking starts at position; with text marked, the moving end
    // goes to position (normally the cursor), the change is drawn with redraw, and the
    // warning beep sounds when the mark has shrunk to nothing.
    void SetMark(std::int16_t position, bool redraw);
    bool IsMarked() const { return markAnchor != 0; }

    // [SECTION] Hooks: what the field supplies
    // The width of a terminated text in the field's font. The engine measures runs in
    // pieces of at most 64 characters, so widths must add up.
    virtual std::int16_t MeasureText(const TRV_ICHAR *text) = 0;
    // Draws from position from: to -1 to the bottom of the text area (and below the last
    // line), 0 to the end of from's line, else up to position to. clearRest fills the
    // rest of each line; markMode draws without regard to the mark markers (marked
    // colours without clearRest, plain with it).
    virtual void DrawLines(std::int16_t from, std::int16_t to, bool clearRest, bool markMode) = 0;
    // Brings the scroll bars' state up to date, scrolling the cursor into view with
    // scrollToCursor and repainting the bars with sendRepaint.
    virtual void UpdateScrollBars(bool sendRepaint, bool scrollToCursor) = 0;
    // How far the text is shifted left, in display units (0 or positive).
    virtual std::int16_t HorizontalScrollOffset() const = 0;
    // Both scroll offsets 0, both scroll states empty with delta 1.
    virtual void ResetScrollState() = 0;
    // Lines are wrapped to the text area (no WINF_NO_WRAP).
    virtual bool WrapsWords() const = 0;
    // The text changed (OBJS_CHANGED).
    virtual void NoteTextChanged() = 0;
    // The warning beep.
    virtual void SoundAlert() = 0;

    // [SECTION] Fields, in declaration order
    // The flat text and its limit belong to the field, which sizes, fills and frees the
    // text (maxLength + 1 characters, terminated); the engine reads it to rebuild.
    std::int16_t maxLength = 0; // most characters of the flat text, a hard break counting 2
    TRV_ICHAR *text = nullptr;
    std::int16_t *cells = nullptr; // the cell buffer, owned (new[])
    std::int16_t cellCount = 0;
    std::int16_t cursor = 0;      // position of the text cursor
    std::int16_t markAnchor = 0;  // the mark marker where marking began; 0 when nothing is marked
    std::int16_t markFocus = 0;   // the mark marker that follows the cursor; 0 when nothing is marked
    std::int16_t savedCursor = 0; // kept across an operation (the cursor in WrapLine, the pivot in SetMark)
    std::int16_t gapStart = 0;
    std::int16_t topLine = 0;   // start of the first line shown
    std::int16_t gapLength = 0; // cells in the gap, its two markers included
    std::int16_t charCount = 0; // characters of the flat text, a hard break counting 2
    std::int16_t cursorX = 0;   // the cursor's place relative to the text area
    std::int16_t cursorY = 0;
    std::int16_t desiredX = 0; // the column vertical moves aim at: cursorX plus the scroll offset
    UI_RECT textArea = {0, 0, 0, 0};
    std::int16_t lineHeight = 1;
    std::int16_t lineCount = 0; // lines of the buffer, soft ones included; 1 for an empty text
    std::int16_t leftMargin = 0;
    std::int16_t widestLine = 0; // no-wrap mode: the widest line seen, in fifths of the area, plus 1

private:
    // What a forward scan of one line found (ScanLine).
    struct LINE_SCAN
    {
        int width = 0;              // without trailing blanks; past the area's width only partly measured
        bool tooWide = false;       // wider than the area without its trailing blanks
        std::int16_t end = 0;       // the line's end, when the line fits
        std::int16_t breakAt = -1;  // the last place after a blank that leaves the text before it narrower
        std::int16_t fallback = -1; // the last place that leaves the text before it narrower
    };

    std::int16_t GapEnd() const { return static_cast<std::int16_t>(gapStart + gapLength); }
    // The same place, as the cell its unit starts at (gapStart becomes the gap's end).
    std::int16_t Forward(std::int16_t position) const { return position == gapStart ? GapEnd() : position; }
    std::int16_t Snap(std::int16_t position) const;
    // The unit at a forward position: UNIT_CHAR or a marker code.
    std::int16_t UnitAt(std::int16_t position) const;
    // The unit before position; start is where it starts.
    std::int16_t UnitBefore(std::int16_t position, std::int16_t &start) const;
    std::int16_t SkipMarks(std::int16_t position) const;
    std::int16_t SkipMarksBack(std::int16_t position) const;
    bool BlankBefore(std::int16_t position) const;
    bool SamePlace(std::int16_t a, std::int16_t b) const;
    void WriteGapStart();
    void WriteGapEnd();
    bool Grow(std::int16_t &position);
    // Adds delta to every tracked position from from on (growth).
    void ShiftTracked(std::int16_t from, std::int16_t delta);
    int WidthOf(TRV_ICHAR character);
    int RunWidth(std::int16_t position, std::int16_t *runEnd);
    int WideLineWidth(std::int16_t position, bool trim);
    LINE_SCAN ScanLine(std::int16_t start, int limit);
    bool TakesBackWord(std::int16_t end, int width, int limit);

    // Set while Rebuild wraps: nothing is drawn then, so the cursor's place is not kept.
    bool rebuilding = false;
};
