// The string field's display half: drawing, the event handling every string-derived
// field shares, cursor placement and redisplay.
//
// HandleEvent works on an EDIT record: the new cursor and the characters inserted and
// deleted. The common tail (Tail) turns it into the mark's new end, the cursor's place
// and one redisplay from the first changed character.
//
// Sections:
//   Helpers          the parent's kind, the press times, the display's metrics
//   Display steps    PlatformGetText, PlatformSetText, PlatformApplySettings
//   Measuring        ShownText, TextWidth, PositionAt
//   Drawing          Draw, PlaceCursor, UpdateText
//   Editing          typing, moving, deleting, pasting, the clipboard
//   Pointer marking
//   Showing          the four drawing states
//   HandleEvent      the dispatch and the common tail
#include "controls/string.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The combo box's window flag that shows its list items read-only, as selectable rows.
constexpr std::uint16_t WINDOW_ITEMS_READ_ONLY = 0x0004;
// The graphics display keeps the text this far from the field's left and right edges.
constexpr std::int16_t GRAPHICS_MARGIN = 4;

// False without a parent, so after a true answer the caller may use parent without another test,
// as Draw does.
bool ParentIs(const UI_WINDOW_OBJECT &object, std::int16_t kind)
{
    return object.parent && object.parent->IsKindOf(kind);
}

// The answer starts at 0, so no window, or one that leaves the data untouched, counts as having no
// flags set.
std::uint16_t WindowFlags(UI_WINDOW_OBJECT *window)
{
    std::uint16_t windowFlags = 0;
    if (window) window->Query(QUERY_GET_FLAGS, &windowFlags, ID_WINDOW);
    return windowFlags;
}

// A true answer also means that display is not null. Show and the SYS_SETUP case use display after
// it without a test of their own.
bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->textMode == 0;
}

// All four edges belong to the area. An area whose right lies below its left, such as the initial
// textRegion of 0, 0, -1, -1, contains no point.
bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

bool IsBlank(TRV_ICHAR character)
{
    return character == u' ';
}

void SetCursorDevice(EVENT_TYPE state)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, state);
}

} // namespace

TRV_TIMESTAMP &UIW_STRING::LastPress()
{
    // A new timestamp is now: the first press must not look like the second of a pair.
    static TRV_TIMESTAMP lastPress;
    // This initializer runs once, just after lastPress is built, and sets it back to day 0. Being
    // a static itself, it does not wipe the press times that PointerMark stores later.
    static const bool longAgo = (lastPress.julianDay = 0, lastPress.milliseconds = 0, true);
    (void)longAgo;
    return lastPress;
}

TRV_TIMESTAMP &UIW_STRING::ThisPress()
{
    static TRV_TIMESTAMP thisPress;
    return thisPress;
}

// Besides answering, this sets ThisPress to now. PointerMark copies ThisPress into LastPress
// afterwards, so it must call this first in every press it records.
bool UIW_STRING::WithinDoubleClick()
{
    ThisPress().SetToNow();
    const std::int32_t elapsed = ThisPress() - LastPress();
    // A clock set back makes no double click.
    return elapsed >= 0 && elapsed < doubleClickRate;
}

// ---------------------------------------------------------------------------------------
// Display steps
// ---------------------------------------------------------------------------------------

void UIW_STRING::PlatformGetText() {}

// Takes over a text that is already in the buffer: measures it, puts the cursor at its start or
// end, drops the mark and shows it from the first character. The length comes first because the
// cursor may be set to it.
void UIW_STRING::PlatformSetText()
{
    if (text)
    {
        textLength = static_cast<std::int16_t>(std::min<int>(TextLength(text), maxLength));
        cursor = (flags & OBJF_AUTO_MARK) && !(flags & OBJF_READ_ONLY) ? textLength : 0;
        markStart = markEnd = -1;
        leftmostChar = 0;
    }
    if (screenId != 0) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// A derived field passes its own class id at its own level. Only the call for ID_STRING gets
// through here, so the field is not set up several times for one change.
void UIW_STRING::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_STRING || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

// HandleEvent asks this once per event and hands the answer on. In item mode the text cursor stays
// hidden, ACT_MARK_TOGGLE does nothing and a pointer release activates the row instead of marking
// text.
bool UIW_STRING::IsItemMode()
{
    if (IsKindOf(ID_LIST_ITEM) && (flags & OBJF_READ_ONLY)) return true;
    if (parent && (WindowFlags(parent) & WINDOW_ITEMS_READ_ONLY)) return true;
    if ((advancedFlags & OBJA_NEVER_CURRENT) || (status & OBJS_BASE_DRAW) || (flags & OBJF_NON_SELECTABLE))
        return true;
    return parent && (parent->flags & OBJF_NON_SELECTABLE);
}

// Runs at the start of each HandleEvent, and again in TypeCharacter after the nested cut, so that
// the editing code may index text by cursor, leftmostChar and the mark without checks of its own.
void UIW_STRING::KeepInvariants()
{
    if (!text)
    {
        textLength = cursor = leftmostChar = 0;
        markStart = markEnd = -1;
        return;
    }
    textLength = static_cast<std::int16_t>(std::min<int>(TextLength(text), maxLength));
    // The buffer has maxLength + 1 characters, so a text of the full maxLength still has room for
    // this terminator.
    text[textLength] = 0;
    cursor = std::clamp<std::int16_t>(cursor, 0, textLength);
    leftmostChar = std::clamp<std::int16_t>(leftmostChar, 0, textLength);
    // A mark with only one end set counts as no mark. Other code tests markStart alone and relies
    // on both ends being set together.
    if (markStart < 0 || markEnd < 0)
        markStart = markEnd = -1;
    else
    {
        markStart = std::min(markStart, textLength);
        markEnd = std::min(markEnd, textLength);
        if (markStart > markEnd) std::swap(markStart, markEnd);
    }
}

// ---------------------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------------------

std::u16string UIW_STRING::ShownText(std::int16_t from, std::int16_t to) const
{
    // An empty or reversed range gives an empty text, so callers need not order or check their
    // bounds.
    if (!text || from >= to) return std::u16string();
    if (stringFlags & STF_MASKED) return std::u16string(static_cast<std::size_t>(to - from), u'*');
    return std::u16string(text + from, text + to);
}

// Measures the shown form, so in a password field the columns are those of the '*' characters and
// the cursor lands between them. A reversed range is 0 wide.
std::int16_t UIW_STRING::TextWidth(std::int16_t from, std::int16_t to) const
{
    if (!display || from >= to) return 0;
    return display->MeasureTextWidth(ShownText(from, to).c_str(), screenId, font);
}

// Searches from the given index towards the pointer and returns the first character boundary at or
// right of the column. With boundaries at 4, 12, 20 and 28, column 15 gives index 2 from either
// side: from 3 the search goes back to 1 and steps up once, from 0 it goes forward to 2.
std::int16_t UIW_STRING::PositionAt(std::int16_t column, std::int16_t from)
{
    std::int16_t position = from;
    auto x = [&](std::int16_t at) { return textRegion.left + TextWidth(leftmostChar, at); };
    if (x(position) > column)
    {
        // The search stops at leftmostChar, so a pointer left of the field yields the first shown
        // character and does not scroll the view.
        while (position > 0 && position > leftmostChar && x(position) >= column)
            --position;
        if (column > textRegion.left && position < textLength) ++position;
        status |= OBJS_REDRAW;
    }
    else
    {
        while (position < textLength && x(position) + 1 <= column)
            ++position;
    }
    return position;
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_STRING::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display) return ccode;
    // DrawBorder gets a copy, so region itself keeps the field's full extent for the focus
    // rectangle below.
    UI_RECT area = region;
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    if (IsKindOf(ID_STATUS_ITEM)) palette = ChoosePalette(ccode, ID_STATUS_ITEM);
    // Show normally has chosen the palette already. This covers a Draw that comes before any Show.
    if (!palette) palette = ChoosePalette(ccode, ID_STRING);
    display->DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                           &clipRegion);
    // The text is taken from character 0 and aligned in textRegion by the base class. leftmostChar
    // plays no part here, so a scrolled view is not kept by this way of drawing.
    const std::u16string shown = ShownText(0, textLength);
    UI_RECT textArea = textRegion;
    UI_WINDOW_OBJECT::DrawText(screenId, textArea, shown.c_str(), palette, false, ccode);

    if (GraphicsDisplay() && IsKindOf(ID_LIST_ITEM) && (flags & OBJF_READ_ONLY) && (status & OBJS_CURRENT))
    {
        UI_RECT focus = region;
        // In a combo box without a border the rectangle moves in by one on each side: columns 10
        // to 50 become 11 to 49.
        if (ParentIs(*this, ID_COMBO_BOX) && !(parent->flags & OBJF_BORDER))
            focus = {static_cast<std::int16_t>(focus.left + 1), static_cast<std::int16_t>(focus.top + 1),
                     static_cast<std::int16_t>(focus.right - 1), static_cast<std::int16_t>(focus.bottom - 1)};
        DrawFocusRect(screenId, focus);
    }
    status &= ~OBJS_REDRAW;
    return ccode;
}

// Works in three steps: scroll leftmostChar until position is in view, place or hide the text
// cursor, then report how far the text moved. It only changes the state; the caller must pass the
// result to UpdateText to have the text drawn.
std::int16_t UIW_STRING::PlaceCursor(std::int16_t position, std::int16_t shift, bool showCursor)
{
    position = std::clamp<std::int16_t>(position, 0, textLength);
    // Before the first showing textRegion has no width and nothing can be measured. The view
    // simply starts at the cursor.
    if (textRegion.right <= textRegion.left)
    {
        cursor = leftmostChar = position;
        return shift;
    }

    const std::int16_t oldLeftmost = leftmostChar;
    // Jumps back by scrollStep until position is in view. From leftmostChar 12 with a step of 5,
    // position 3 gives 7, then 2, which leaves a character of context before the cursor.
    while (leftmostChar > 0 && leftmostChar > position)
        leftmostChar = leftmostChar > scrollStep ? static_cast<std::int16_t>(leftmostChar - scrollStep) : 0;
    // Forward by a quarter of the distance at once, so that long texts do not scroll one
    // character at a time.
    std::int16_t width = TextWidth(leftmostChar, position);
    // Position 40 seen from 0 advances by 10, then by 7, and so on until it fits. The second
    // condition ends the loop when not even one character fits the field.
    while (textRegion.left + width > textRegion.right && leftmostChar < position)
    {
        const std::int16_t distance = static_cast<std::int16_t>(position - leftmostChar);
        // A step of at least 1 is needed here: distance / 4 is 0 for distances below 4, and the
        // loop would never end.
        leftmostChar = static_cast<std::int16_t>(leftmostChar + (distance < 8 ? 1 : distance / 4));
        width = TextWidth(leftmostChar, position);
    }

    if (showCursor && ActiveStateCode() == SYS_SHOW_CURRENT)
    {
        const UI_POINT at = {static_cast<std::int16_t>(textRegion.left + width), textRegion.top};
        // The cursor is shown only where the field itself is visible. In a field partly cut off by
        // its window it would otherwise appear outside the window's area.
        if (Contains(clipRegion, at) && textRegion.bottom <= clipRegion.bottom)
        {
            SetCursorDevice(insertMode ? CURSOR_INSERT : CURSOR_OVERSTRIKE);
            if (inputManager) inputManager->MoveDevice(DEV_CURSOR, at.column, at.line);
        }
        else
            SetCursorDevice(DEV_OFF);
    }

    cursor = position;
    // A view that moved forward shifts the text left: with characters 8 wide, going from
    // leftmostChar 0 to 10 returns -80. Any value but 0 makes UpdateText redraw from leftmostChar.
    if (leftmostChar > oldLeftmost) return static_cast<std::int16_t>(-TextWidth(oldLeftmost, leftmostChar));
    if (leftmostChar < oldLeftmost) return TextWidth(leftmostChar, oldLeftmost);
    return shift;
}

void UIW_STRING::UpdateText(std::int16_t inserted, std::int16_t deleted, std::int16_t shift)
{
    // Set before the display is checked, so an edit counts as a change even when nothing can be
    // drawn.
    if (inserted || deleted) status |= OBJS_CHANGED;
    if (!display || textRegion.right <= textRegion.left) return;

    UI_RECT clip = clipRegion;
    clip.right = std::min(clip.right, textRegion.right);
    clip.bottom = std::min(clip.bottom, textRegion.bottom);
    const UI_COLOR_SET *colours = palette ? palette : ChoosePalette(ActiveStateCode(), ID_STRING);

    int x = textRegion.left;
    std::int16_t start = leftmostChar;
    // The cursor must already be at its new place. After one typed character it stands at 6, say,
    // so drawing starts at 5; after a deletion inserted is 0 and drawing starts at the cursor.
    // What lies to the left is unchanged and stays on the screen.
    if (shift == 0 && (inserted || deleted))
    {
        start = std::clamp<std::int16_t>(static_cast<std::int16_t>(cursor - inserted), leftmostChar, textLength);
        x += TextWidth(leftmostChar, start);
    }

    const bool marked = markStart >= 0;
    struct RUN
    {
        std::int16_t from, to;
        const UI_COLOR_SET *colours;
    };
    // Before, inside and after the mark. With a mark from 3 to 6 in ten characters the runs are 0
    // to 3, 3 to 6 and 6 to 10. Without a mark all the bounds fall on textLength, so the first run
    // is the whole text and the others are empty.
    const RUN runs[3] = {{0, marked ? markStart : textLength, colours},
                         {marked ? markStart : textLength, marked ? markEnd : textLength, markedPalette},
                         {marked ? markEnd : textLength, textLength, colours}};
    for (const RUN &run : runs)
    {
        // Skips empty runs, runs that end before the redrawn part and runs that would begin right
        // of the field. x does not advance for them, since it already stands at start.
        if (run.from >= run.to || run.to <= start || x >= clip.right + 1) continue;
        const std::int16_t from = std::max(run.from, start);
        const std::u16string shown = ShownText(from, run.to);
        display->DrawText(screenId, static_cast<std::int16_t>(x), textRegion.top, shown.c_str(), run.colours,
                          static_cast<std::int16_t>(shown.size()), true, false, &clip, font);
        x += TextWidth(from, run.to);
    }
    // Clears what is left of the longer text that stood here before a deletion or a scroll.
    if (x <= clip.right)
        display->DrawRectangle(screenId, static_cast<std::int16_t>(x), textRegion.top, textRegion.right,
                               textRegion.bottom, colours, 0, true, false, &clipRegion);
    drawnWidth = static_cast<std::int16_t>(x - shift - textRegion.left + 1);
    status &= ~OBJS_REDRAW;
}

// ---------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------

bool UIW_STRING::RemoveMark()
{
    // OBJS_MARK_FIXED is left alone; callers that need it cleared do so themselves.
    // ACT_MARK_TOGGLE uses the answer to choose between ending a mark and beginning one.
    const bool hadMark = markStart >= 0;
    markStart = markEnd = -1;
    return hadMark;
}

EVENT_TYPE UIW_STRING::TypeCharacter(const UI_EVENT &event, EDIT &edit, EVENT_TYPE ccode)
{
    const TRV_ICHAR typed = event.detail.keyInfo.character;
    // Tested before the read-only check below, so that the space bar also activates rows whose
    // text cannot be edited.
    if (IsKindOf(ID_LIST_ITEM) && !ParentIs(*this, ID_COMBO_BOX) && typed == u' ')
        return HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    // Returning with edit untouched means that nothing was typed: the common tail then finds no
    // insertion, deletion or movement to act on.
    if ((flags & (OBJF_READ_ONLY | OBJF_NON_SELECTABLE)) || (advancedFlags & OBJA_NEVER_CURRENT) ||
        (status & OBJS_BASE_DRAW) || !IsPrintableChar(typed) || !KeyTypesCharacter(event) || !text)
        return ccode;

    if (markStart >= 0)
    {
        // Typing over a mark: the marked text goes to the clipboard first.
        HandleEvent(UI_EVENT(ACT_CUT, 0));
        // The nested cut has run its own tail: the text is shorter, the mark is gone and cursor
        // stands where the mark began.
        KeepInvariants();
    }
    // The cursor must be read again, as edit.cursor dates from before the cut. With characters 1
    // to 4 of "abcdef" cut and the cursor at 4, the text is "aef" and typing has to go on at 1,
    // not at 4.
    edit.cursor = std::min(cursor, textLength);
    const TRV_ICHAR character = FilterChar(typed);
    const bool lineBreak = character == u'\r' || character == u'\n';
    // At the end of the text overstrike has nothing to replace, so it inserts as well. In insert
    // mode a character typed into a full field is dropped.
    if (textLength < maxLength && (insertMode || edit.cursor == textLength || lineBreak))
    {
        // The + 1 in the count takes the terminator along: in "abcd" with the cursor at 1, four
        // characters move.
        std::memmove(text + edit.cursor + 1, text + edit.cursor,
                     static_cast<std::size_t>(textLength - edit.cursor + 1) * sizeof(TRV_ICHAR));
        text[edit.cursor] = character;
        ++textLength;
        ++edit.cursor;
        edit.inserted = 1;
    }
    else if (!insertMode && edit.cursor < textLength)
    {
        // Replacing keeps the length, so this works in a full field too. One inserted and one
        // deleted makes the redraw begin at the replaced character.
        text[edit.cursor] = character;
        ++edit.cursor;
        edit.inserted = edit.deleted = 1;
    }
    return ccode;
}

EVENT_TYPE UIW_STRING::MoveInText(EVENT_TYPE ccode, EDIT &edit)
{
    const bool markKey = ccode == ACT_MARK_LEFT || ccode == ACT_MARK_RIGHT || ccode == ACT_MARK_LINE_START ||
                         ccode == ACT_MARK_LINE_END;
    // Only the plain left and right moves drop the mark here. Word and line moves leave it, and
    // the common tail then stretches it, or removes it when OBJS_MARK_FIXED is set.
    if (ccode == ACT_LEFT || ccode == ACT_RIGHT)
    {
        RemoveMark();
        status &= ~OBJS_MARK_FIXED;
    }
    else if (markKey && markStart < 0)
    {
        // A mark made from the keyboard stays until it is removed.
        markStart = markEnd = edit.cursor;
        // With OBJS_MARK_FIXED still set from an earlier pointer marking, the tail would remove
        // the new mark at its first movement.
        status &= ~OBJS_MARK_FIXED;
    }

    std::int16_t &c = edit.cursor;
    switch (ccode)
    {
    case ACT_LEFT:
    case ACT_MARK_LEFT:
        // SYS_NONE tells the caller that the cursor could not move. ACT_BACKSPACE relies on it to
        // delete nothing at the start of the text.
        if (c == 0) return SYS_NONE;
        --c;
        break;
    case ACT_RIGHT:
    case ACT_MARK_RIGHT:
        if (c >= textLength) return SYS_NONE;
        ++c;
        break;
    case ACT_WORD_LEFT:
        if (c == 0) return SYS_NONE;
        // Stepping back first lets a cursor at the start of a word reach the word before it, and
        // makes text[c] a character of the text. In "ab cd" index 3 goes to the blank at 2, over
        // it to 1, and then to the word's start at 0.
        --c;
        while (c > 0 && IsBlank(text[c]))
            --c;
        while (c > 0 && !IsBlank(text[c - 1]))
            --c;
        break;
    case ACT_WORD_RIGHT:
    {
        // Works on a copy, so that the cursor is unchanged when no further word follows. In "ab
        // cd" index 1 goes to the blank at 2 and on to 3.
        std::int16_t p = c;
        while (p < textLength && !IsBlank(text[p]))
            ++p;
        while (p < textLength && IsBlank(text[p]))
            ++p;
        if (p >= textLength || p == c) return SYS_NONE; // in the last word the cursor stays
        c = p;
        break;
    }
    case ACT_LINE_START:
    case ACT_MARK_LINE_START:
        c = 0;
        break;
    default: // ACT_LINE_END, ACT_MARK_LINE_END
        c = textLength;
        break;
    }
    return ccode;
}

// May move position back to where the deletion has to begin; the caller must use the changed
// value. The text itself is not touched here.
std::int16_t UIW_STRING::DeletionCount(EVENT_TYPE ccode, std::int16_t &position) const
{
    switch (ccode)
    {
    case ACT_DELETE:
        return position < textLength ? 1 : 0;
    case ACT_DELETE_CURRENT_WORD:
    {
        // From the start of the word the cursor is in, the word and the blanks after it.
        while (position > 0 && !IsBlank(text[position - 1]))
            --position;
        // In "one two six" with the cursor at 5, position goes back to 4 and end runs over the
        // word and its blank to 8. Four characters go and "one six" is left.
        std::int16_t end = position;
        while (end < textLength && !IsBlank(text[end]))
            ++end;
        while (end < textLength && IsBlank(text[end]))
            ++end;
        return static_cast<std::int16_t>(end - position);
    }
    // Removes everything from the cursor to the end of the text, not a single word.
    case ACT_DELETE_WORD:
        return static_cast<std::int16_t>(textLength - position);
    default: // ACT_CUT without a mark
        return 0;
    }
}

EVENT_TYPE UIW_STRING::Delete(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit)
{
    if ((flags & OBJF_READ_ONLY) || !text) return ccode;
    std::int16_t position = edit.cursor;
    std::int16_t count = 0;
    // A mark takes precedence: each deletion code removes just the marked characters, and only
    // ACT_CUT puts them on the clipboard. The copy has to come before RemoveMark and before the
    // text moves.
    if (markStart >= 0)
    {
        if (ccode == ACT_CUT) CopyMarkToClipboard();
        position = markStart;
        count = static_cast<std::int16_t>(markEnd - markStart);
        RemoveMark();
    }
    else
    {
        count = DeletionCount(ccode, position);
        // Queued repetitions of the key go in the same pass, with one redraw.
        UI_EVENT next;
        // FETCH_KEEP only looks at the next event. It is taken from the queue by the second fetch,
        // once it has proved to be the same key, so any other event stays queued.
        while (count > 0 && inputManager && inputManager->FetchEvent(next, FETCH_NO_WAIT | FETCH_KEEP) == 0 &&
               next.eventType == event.eventType && next.hardwareCode == event.hardwareCode)
        {
            inputManager->FetchEvent(next, FETCH_NO_WAIT | FETCH_NO_POLL);
            // Each repetition adds one character, up to the end of the text: with the cursor at 4
            // of 6 characters the count stops at 2.
            if (ccode == ACT_DELETE)
                count = std::min<std::int16_t>(static_cast<std::int16_t>(count + 1),
                                               static_cast<std::int16_t>(textLength - position));
            else
                count = DeletionCount(ccode, position);
        }
    }
    if (count > 0)
    {
        // The count includes the terminator. Removing 3 characters at 1 from "abcdef" moves "ef"
        // and the terminator, which gives "aef".
        std::memmove(text + position, text + position + count,
                     static_cast<std::size_t>(textLength - position - count + 1) * sizeof(TRV_ICHAR));
        textLength = static_cast<std::int16_t>(textLength - count);
        edit.deleted = count;
    }
    // The cursor goes to where the removed text began, which may lie before its old place when a
    // mark or a whole word went.
    edit.cursor = position;
    return ccode;
}

EVENT_TYPE UIW_STRING::Paste(EVENT_TYPE ccode, EDIT &edit)
{
    if ((flags & OBJF_READ_ONLY) || !text || !pasteBuffer || pasteLength <= 0) return ccode;
    // A paste that does not fit is dropped whole.
    if (maxLength - textLength < pasteLength) return ccode;
    const std::int16_t at = edit.cursor;
    // Opens the gap, terminator included, before it is filled. The test above guarantees the room:
    // a field of 10 holding 7 characters takes up to 3 more.
    std::memmove(text + at + pasteLength, text + at,
                 static_cast<std::size_t>(textLength - at + 1) * sizeof(TRV_ICHAR));
    // The filter gives one character for each character, so the gap has exactly the right size.
    for (std::int16_t i = 0; i < pasteLength; ++i)
        text[at + i] = FilterChar(pasteBuffer[i]);
    textLength = static_cast<std::int16_t>(textLength + pasteLength);
    edit.cursor = static_cast<std::int16_t>(at + pasteLength);
    edit.inserted = pasteLength;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Pointer marking
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_STRING::PointerMark(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit, bool itemMode)
{
    // While dragObject is set, HandleEvent sends the pointer events to the base class instead of
    // coming here.
    if (ccode == ACT_MARK_BEGIN && (advancedFlags & (OBJA_DRAG_MOVE | OBJA_DRAG_COPY)) && windowManager)
        windowManager->dragObject = this;
    if (advancedFlags & OBJA_NEVER_CURRENT) return ccode;
    // A pointer that enters with a marking begun in another field must not mark text here.
    if (ccode == ACT_MARK_CONTINUE && markingObject != this) return ccode;

    const UI_POINT &point = event.detail.point;
    if (itemMode)
    {
        // A row answers only to a release inside its own area; pressing and moving do nothing.
        if (ccode != ACT_MARK_END || !Contains(region, point) || !IsKindOf(ID_LIST_ITEM) ||
            (flags & OBJF_NON_SELECTABLE))
            return SYS_NONE;
        // WithinDoubleClick stands first so that it runs whatever the other tests say. It sets
        // ThisPress, which is stored as the last press below.
        if (WithinDoubleClick() && markingObject == this && userCallback)
            return HandleEvent(UI_EVENT(ACT_DOUBLE_CLICK, 0));
        const std::uint16_t oldStatus = status;
        const EVENT_TYPE result = RunUserCallback(event, ACT_ACTIVATE);
        // The callback may change the row's state, such as its selection, and only then is a
        // repaint needed.
        if (status != oldStatus) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        LastPress() = ThisPress();
        // Stays set after the release, so that the next release can tell whether it fell on the
        // same row.
        markingObject = this;
        return result;
    }
    if (ccode == ACT_MARK_END)
    {
        markingObject = nullptr;
        // A click without movement leaves a mark of no length, which is dropped. A real mark
        // becomes fixed: it stays as it is until the cursor moves or the next press comes.
        if (markStart >= 0 && markStart == markEnd) RemoveMark();
        status |= OBJS_MARK_FIXED;
        return ccode;
    }

    // Only the new cursor is worked out here. While the pointer moves, it is the common tail that
    // draws the mark's end along to it.
    edit.cursor = PositionAt(point.column, edit.cursor);
    if (status & OBJS_MARK_FIXED)
    {
        RemoveMark();
        status &= ~OBJS_MARK_FIXED;
    }
    if (ccode == ACT_MARK_BEGIN && Contains(region, point))
    {
        markStart = markEnd = edit.cursor;
        if (WithinDoubleClick())
        {
            // A double click marks the whole text. cursor is set directly because the event ends
            // here and no tail takes edit.cursor over.
            markStart = 0;
            markEnd = cursor = textLength;
            status |= OBJS_MARK_FIXED;
            return HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, region));
        }
        LastPress() = ThisPress();
        markingObject = this;
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_STRING::Show(const UI_EVENT &event, EVENT_TYPE ccode, EDIT &edit, bool itemMode)
{
    if (ccode == SYS_LOSE_CURRENT)
    {
        status &= ~OBJS_MARK_FIXED;
        RemoveMark();
    }
    // This must come before the base class sees the event, while OBJS_CURRENT still tells whether
    // the field was current already. Without that test each repaint of a current field would mark
    // its text again; in a combo box or spin control this is accepted.
    if (ccode == SYS_SHOW_CURRENT && (flags & OBJF_AUTO_MARK) && !(flags & OBJF_NON_SELECTABLE) &&
        !(advancedFlags & OBJA_NEVER_CURRENT) &&
        (!(status & OBJS_CURRENT) || ParentIs(*this, ID_COMBO_BOX) || ParentIs(*this, ID_SPIN_CONTROL)))
    {
        status |= OBJS_MARK_FIXED;
        markStart = 0;
        markEnd = textLength;
        edit.cursor = textLength;
        // A left-aligned text that fills the field shows its start.
        if (!(flags & (OBJF_CENTER | OBJF_RIGHT)) && display)
        {
            const int margins = GraphicsDisplay() ? 2 * GRAPHICS_MARGIN : 0;
            // On a graphics display a field 100 wide has 92 left for the text. A text of that
            // width or more puts the cursor at 0, so the view is not scrolled to the end.
            if (TextWidth(0, textLength) >= region.Width() - margins) edit.cursor = 0;
        }
    }
    // Nothing can be drawn, but the cursor is kept for the time the field appears.
    if (screenId == 0 || (parent && (parent->status & OBJS_MINIMIZED)))
    {
        cursor = edit.cursor;
        return ccode;
    }

    const EVENT_TYPE result = UI_WINDOW_OBJECT::HandleEvent(event);
    if (ParentIs(*this, ID_COMBO_BOX))
    {
        if (ccode == SYS_SHOW_CURRENT)
            status |= OBJS_SELECTED;
        else
            status &= ~OBJS_SELECTED;
    }
    std::int16_t paletteId = ID_STRING;
    if (ParentIs(*this, ID_STATUS_ITEM) || ParentIs(*this, ID_STATUS_BAR))
        paletteId = ID_STATUS_ITEM;
    else if (IsKindOf(ID_LIST_ITEM) && (flags & OBJF_READ_ONLY))
        paletteId = ID_LIST_ITEM;
    palette = ChoosePalette(ccode, paletteId);

    // Set anew at each showing, as SYS_RELAYOUT and SYS_ATTACH leave it equal to region.
    // PlaceCursor and UpdateText below depend on it.
    textRegion = region;
    if (GraphicsDisplay())
    {
        textRegion.left = static_cast<std::int16_t>(textRegion.left + GRAPHICS_MARGIN);
        textRegion.right = static_cast<std::int16_t>(textRegion.right - GRAPHICS_MARGIN);
        const std::u16string shown = ShownText(0, textLength);
        const int height = display->MeasureTextHeight(shown.c_str(), screenId, font);
        // Centres the line: in a region with top 10 and height 20, a text 14 high begins at 13.
        textRegion.top = static_cast<std::int16_t>(textRegion.top + (region.Height() - height) / 2);
        textRegion.bottom = static_cast<std::int16_t>(textRegion.top + height);
    }
    if (!display) return result;

    // These fields are drawn by Draw, which can align the text. UpdateText draws from the left
    // edge and knows the scrolling and the mark, so a centred or right-aligned field changes to it
    // when it is shown as current.
    if ((status & OBJS_BASE_DRAW) || (flags & OBJF_NON_SELECTABLE) ||
        (IsKindOf(ID_LIST_ITEM) && !ParentIs(*this, ID_COMBO_BOX)) ||
        ((flags & (OBJF_CENTER | OBJF_RIGHT)) && ccode != SYS_SHOW_CURRENT))
    {
        display->BeginUpdate(screenId, region);
        Draw(event, ccode);
        display->EndUpdate(screenId);
        return result;
    }

    display->BeginUpdate(screenId, region);
    UI_RECT area = region;
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    display->DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                           &clipRegion);
    // A field that is not current keeps its cursor and its scrolled view as they are.
    if (ccode == SYS_SHOW_CURRENT || (status & OBJS_CURRENT))
        edit.shift = PlaceCursor(edit.cursor, edit.shift, !itemMode);
    UpdateText(edit.inserted, edit.deleted, edit.shift);
    display->EndUpdate(screenId);
    return result;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_STRING::HandleEvent(const UI_EVENT &event)
{
    KeepInvariants();
    const bool itemMode = IsItemMode();
    EVENT_TYPE ccode = TranslateEvent(event, ID_STRING, true);
    // Resolved before the dispatch, so the cases below, Delete and Paste see just the two plain
    // codes.
    if (ccode == ACT_CUT_OR_PASTE) ccode = markStart >= 0 ? ACT_CUT : ACT_PASTE;

    EDIT edit;
    edit.cursor = cursor;
    // The mark as it was before the event. The tail compares against it, which also catches
    // changes made by nested HandleEvent calls.
    const std::int16_t oldMarkStart = markStart, oldMarkEnd = markEnd;

    // A case that breaks goes on to the common tail with what it left in edit. A case that returns
    // has either done its own display work or left the event to the base class or to nested
    // events.
    switch (ccode)
    {
    case DEV_KEYBOARD:
        // TypeCharacter reads the key from event.detail, so an event merely translated to this
        // code must not reach it.
        if (event.eventType != DEV_KEYBOARD) break;
        ccode = TypeCharacter(event, edit, ccode);
        break;
    case ACT_POINTER_MOVE:
        if (!(status & OBJS_EDIT_MODE) && !itemMode && Contains(region, event.detail.point))
        {
            if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_TEXT);
            return ccode;
        }
        return UI_WINDOW_OBJECT::HandleEvent(event);
    case ACT_ACTIVATE:
    {
        edit.cursor = std::min(cursor, textLength);
        const std::uint16_t oldStatus = status;
        ccode = RunUserCallback(UI_EVENT(ACT_ACTIVATE, 0), ACT_ACTIVATE);
        // A callback that left the status alone needs no repaint.
        if (status != oldStatus) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        break;
    }
    case ACT_LEFT:
    case ACT_MARK_LEFT:
    case ACT_RIGHT:
    case ACT_MARK_RIGHT:
    case ACT_WORD_LEFT:
    case ACT_WORD_RIGHT:
    case ACT_LINE_START:
    case ACT_MARK_LINE_START:
    case ACT_LINE_END:
    case ACT_MARK_LINE_END:
        if (!text) break;
        ccode = MoveInText(ccode, edit);
        break;
    case ACT_MARK_TOGGLE:
        if (itemMode) break;
        // Begins an empty mark at the cursor when there was none. Word and line moves then stretch
        // it in the tail.
        if (!RemoveMark())
        {
            markStart = markEnd = edit.cursor;
            status &= ~OBJS_MARK_FIXED;
        }
        break;
    case ACT_INSERT_TOGGLE:
        if (flags & OBJF_READ_ONLY) break;
        insertMode = insertMode ? 0 : 1;
        SetCursorDevice(insertMode ? CURSOR_INSERT : CURSOR_OVERSTRIKE);
        break;
    case ACT_COPY:
        if (markStart >= 0 && text)
        {
            CopyMarkToClipboard();
            // Copying ends the mark. The tail notices the difference from the old mark and redraws
            // the text without it.
            RemoveMark();
        }
        break;
    case ACT_CUT:
    case ACT_DELETE:
    case ACT_DELETE_CURRENT_WORD:
    case ACT_DELETE_WORD:
        ccode = Delete(event, ccode, edit);
        break;
    case ACT_PASTE:
        ccode = Paste(ccode, edit);
        break;
    case ACT_BACKSPACE:
        // Backspace is a step left and a deletion: "abc" with the cursor at 2 goes to 1 and loses
        // the b. The step left also drops a mark, so one character goes and not the marked text.
        // Both nested events run their own tail.
        if (HandleEvent(UI_EVENT(ACT_LEFT, 0)) == SYS_NONE) return SYS_NONE;
        return HandleEvent(UI_EVENT(ACT_DELETE, 0));
    case ACT_MARK_BEGIN:
    case ACT_MARK_CONTINUE:
    case ACT_MARK_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        // In edit mode the pointer events belong to the base class, so they mark no text.
        if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
        if (windowManager && windowManager->dragObject)
        {
            ccode = UI_WINDOW_OBJECT::HandleEvent(event);
            break;
        }
        ccode = PointerMark(event, ccode, edit, itemMode);
        // The end of a marking, the double click and the row's answer take no tail.
        if (ccode != ACT_MARK_BEGIN && ccode != ACT_MARK_CONTINUE && ccode != ACT_DRAG_COPY &&
            ccode != ACT_DROP_COPY)
            return ccode;
        break;
    case SYS_SCROLL_HORIZONTAL:
    {
        // The view never starts past the end of the text.
        const int leftmost = leftmostChar + event.detail.scrollState.delta;
        leftmostChar = static_cast<std::int16_t>(std::clamp(leftmost, 0, static_cast<int>(textLength)));
        // The cursor moves with the view. Left where it was, it would make PlaceCursor scroll
        // straight back to it.
        edit.cursor = leftmostChar;
        // leftmostChar has already changed when PlaceCursor runs, so that reports no shift, and
        // the redraw has to be asked for here.
        edit.redraw = true;
        edit.scrolled = true;
        break;
    }
    case SYS_SHOW_CURRENT:
    case SYS_LOSE_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
        return Show(event, ccode, edit, itemMode);
    case SYS_RELAYOUT:
    case SYS_ATTACH:
    {
        // The base class goes first, as the lines after it work with the region it leaves.
        ccode = UI_WINDOW_OBJECT::HandleEvent(event);
        textRegion = region;
        // At least 1, because the next line divides by it.
        const int cellWidth = display ? std::max<int>(1, display->cellWidth) : 1;
        // A quarter of the characters that fit: width 320 with cells of 8 gives 40 characters and
        // a step of 10. Fields narrower than 8 cells scroll back one character at a time.
        scrollStep = region.Width() < 8 * cellWidth ? 1 : static_cast<std::int16_t>(region.Width() / cellWidth / 4);
        if (IsKindOf(ID_LIST_ITEM)) edit.cursor = 0;
        if (event.eventType == SYS_ATTACH && (status & OBJS_NO_VALUE) && text)
        {
            text[0] = 0;
            textLength = 0;
            edit.cursor = 0;
            leftmostChar = 0;
            RemoveMark();
        }
        break;
    }
    case SYS_SETUP:
        ccode = UI_WINDOW_OBJECT::HandleEvent(event);
        // Makes the field one text line high without the spacing around it. A cell height of 24
        // with 2 above and 2 below puts bottom at top + 19, which is 20 lines with both edges
        // counted.
        if (GraphicsDisplay())
            relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.top + display->cellHeight -
                                                              display->spaceAbove - display->spaceBelow - 1);
        break;
    case SYS_DETACH:
        // The text cursor belongs to the current field and would otherwise stay on the screen
        // after the field has left it.
        if (status & OBJS_CURRENT)
        {
            status &= ~OBJS_CURRENT;
            SetCursorDevice(DEV_OFF);
        }
        return UI_WINDOW_OBJECT::HandleEvent(event);
    case SYS_REPAINT:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    default:
        ccode = UI_WINDOW_OBJECT::HandleEvent(event);
        break;
    }
    return Tail(ccode, edit, itemMode, oldMarkStart, oldMarkEnd);
}

// Turns the edit record into the field's new state. The order matters: the mark is adjusted while
// cursor still holds the old place, then PlaceCursor moves it, then UpdateText draws from the new
// one.
EVENT_TYPE UIW_STRING::Tail(EVENT_TYPE ccode, EDIT &edit, bool itemMode, std::int16_t oldMarkStart,
                            std::int16_t oldMarkEnd)
{
    if ((flags & OBJF_NON_SELECTABLE) || (advancedFlags & OBJA_NEVER_CURRENT) || (status & OBJS_BASE_DRAW))
        return ccode;

    edit.cursor = std::clamp<std::int16_t>(edit.cursor, 0, textLength);
    // The end of the mark that was at the cursor follows it.
    if (markStart >= 0)
    {
        // With the cursor at 3 and a new mark 3 to 3, a step right makes markStart 4, and the swap
        // below gives 3 to 4. The next step finds the cursor at markEnd and gives 3 to 5.
        if (cursor == markStart)
            markStart = edit.cursor;
        else
            markEnd = edit.cursor;
        if (markStart > markEnd) std::swap(markStart, markEnd);
    }
    const bool moved = edit.cursor != cursor;
    if (moved && markStart >= 0 && ccode != SYS_SHOW_CURRENT)
    {
        // A finished mark does not follow the cursor: the first movement removes it. One still
        // being made has grown or shrunk and needs a redraw.
        if (status & OBJS_MARK_FIXED)
        {
            RemoveMark();
            status &= ~OBJS_MARK_FIXED;
        }
        else
            edit.redraw = true;
    }

    if (screenId != 0)
    {
        if (moved || edit.scrolled) edit.shift = PlaceCursor(edit.cursor, edit.shift, !itemMode);
        const bool markChanged = markStart != oldMarkStart || markEnd != oldMarkEnd;
        if (edit.inserted || edit.deleted || edit.shift || markChanged || edit.redraw)
        {
            // An edit is drawn from where it began; a mark that went or moved with it
            // may lie before that, and the shown text is drawn whole.
            std::int16_t inserted = edit.inserted, deleted = edit.deleted;
            // Say a fixed mark from 1 to 4 disappears when two characters are pasted at 4. The
            // edit begins at 4, but characters 1 to 3 must lose the marked colours too.
            const std::int16_t editStart = static_cast<std::int16_t>(edit.cursor - inserted);
            const auto before = [editStart](std::int16_t start) { return start >= 0 && start < editStart; };
            if ((inserted || deleted) && markChanged && (before(oldMarkStart) || before(markStart)))
            {
                // UpdateText gets zeros from here and would not set this flag itself.
                status |= OBJS_CHANGED;
                inserted = deleted = 0;
            }
            if (display) display->BeginUpdate(screenId, region);
            UpdateText(inserted, deleted, edit.shift);
            if (display) display->EndUpdate(screenId);
        }
    }
    else
    {
        // UpdateText and PlaceCursor do not run off the screen, so the change and the new cursor
        // are recorded here.
        if (edit.inserted || edit.deleted) status |= OBJS_CHANGED;
        cursor = edit.cursor;
    }
    return ccode;
}
