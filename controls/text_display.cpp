// The multi-line text field's display half: drawing the lines, the scroll state and the
// text cursor, and the event handling.
//
// Every edit happens at a position of the cell buffer; after it the lines from there are
// wrapped again (or, without word wrap, drawn again) and the scroll state follows the
// cursor. Moves end in FinishMove.
//
// Sections:
//   Helpers          the display's kind, rectangles, the text cursor device
//   Display steps    PlatformSetText, PlatformApplySettings, the engine hooks, the
//                    lines of a message
//   Drawing          Draw, DrawLines
//   Scroll state     UpdateScrollBars, PlaceTextCursor, scrolling by a delta
//   Editing          typing, cut and copy, paste, deletion
//   Moving           character, word, line, page and end moves; pointer marking
//   Life cycle       set-up, attach and relayout
//   HandleEvent      the dispatch
#include "controls/text.hpp"

#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

constexpr TRV_ICHAR CR = u'\r';
constexpr TRV_ICHAR LF = u'\n';
// Enter and keypad Enter: the raw keys that break a line.
constexpr std::uint16_t KEY_ENTER = 0x1C0D;
constexpr std::uint16_t KEY_PAD_ENTER = 0xE00D;
// The graphics display keeps the text this far from the client area's left edge, makes
// a line this much taller than the font, and draws the text cursor this high.
constexpr std::int16_t GRAPHICS_MARGIN = 2;
constexpr std::int16_t GRAPHICS_LINE_SPACING = 2;
constexpr std::int16_t GRAPHICS_CURSOR_HEIGHT = 14;
// Characters drawn with one call: the displays take at most 255.
constexpr std::int16_t RUN_PIECE = 128;

bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->textMode == 0;
}

bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

void SetCursorDevice(EVENT_TYPE state)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, state);
}

bool IsMarkKey(EVENT_TYPE ccode)
{
    return ccode >= ACT_MARK_LEFT && ccode <= ACT_MARK_WORD_LEFT;
}

bool IsPlainMove(EVENT_TYPE ccode)
{
    return ccode >= ACT_UP && ccode <= ACT_PAGE_DOWN;
}

} // namespace

bool UIW_TEXT::ToNextCharacter(std::int16_t &position) const
{
    if (MoveOver(position, MOVE_TO_CHAR)) return true;
    std::int16_t after = position;
    if (ReadRun(after, nullptr, 0) != TXM_SOFT_BREAK) return false;
    position = after;
    return MoveOver(position, MOVE_TO_CHAR) != 0;
}

std::int16_t UIW_TEXT::MarkLow() const
{
    return ComparePositions(markAnchor, markFocus) <= 0 ? markAnchor : markFocus;
}

std::int16_t UIW_TEXT::MarkHigh() const
{
    return ComparePositions(markAnchor, markFocus) <= 0 ? markFocus : markAnchor;
}

// ---------------------------------------------------------------------------------------
// Display steps
// ---------------------------------------------------------------------------------------

void UIW_TEXT::PlatformSetText()
{
    // Off the screen the cells of the text before are built anew too: the next attach
    // takes the text from the cells, and would give the old one back over the new.
    if (screenId == 0)
    {
        if (cells) Rebuild();
        return;
    }
    SetMark(0, false);
    Rebuild();
    UpdateScrollBars(false, true);
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void UIW_TEXT::PlatformApplySettings(std::int16_t classId)
{
    if (classId != ID_TEXT || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

std::int16_t UIW_TEXT::MeasureText(const TRV_ICHAR *run)
{
    if (!run) return 0;
    if (!display) return static_cast<std::int16_t>(TextLength(run));
    return display->MeasureTextWidth(run, screenId, font);
}

void UIW_TEXT::ResetScrollState()
{
    scrollRegion.left = scrollRegion.top = 0;
    for (UI_SCROLL_STATE *state : {&verticalScroll, &horizontalScroll})
        *state = {0, 0, 0, 0, 1};
}

void UIW_TEXT::SoundAlert()
{
    SpeakerTone();
}

namespace
{

// The field's wrapping without a field: the engine over the text alone, measuring as the
// field measures.
class WRAP_MEASURE final : public UI_TEXT_ENGINE
{
public:
    WRAP_MEASURE(UI_SCREEN &screen, const TRV_ICHAR *source, int width) : screen(screen), copy(source)
    {
        maxLength = static_cast<std::int16_t>(std::min<std::size_t>(copy.size(), MAX_CELLS / 2));
        text = copy.data();
        textArea = {0, 0, Word(width - 1), 0};
    }

    std::int16_t MeasureText(const TRV_ICHAR *run) override
    {
        return screen.MeasureTextWidth(run, SCREEN_ID_DIRECT, UIW_TEXT::FIELD_FONT);
    }
    void DrawLines(std::int16_t, std::int16_t, bool, bool) override {}
    void UpdateScrollBars(bool, bool) override {}
    std::int16_t HorizontalScrollOffset() const override { return 0; }
    void ResetScrollState() override {}
    bool WrapsWords() const override { return true; }
    void NoteTextChanged() override {}
    void SoundAlert() override {}

private:
    UI_SCREEN &screen;
    std::u16string copy;
};

} // namespace

int UIW_TEXT::WrappedLines(UI_SCREEN &screen, const TRV_ICHAR *text, int width)
{
    const int margin = screen.textMode ? 0 : GRAPHICS_MARGIN;
    WRAP_MEASURE measure(screen, text ? text : u"", std::max(width - margin, 1));
    measure.Rebuild();
    return std::max<int>(measure.lineCount, 1);
}

int UIW_TEXT::LineHeight(UI_SCREEN &screen)
{
    const int height = screen.MeasureTextHeight(u"M", SCREEN_ID_DIRECT, FIELD_FONT);
    return std::max(height + (screen.textMode ? 0 : GRAPHICS_LINE_SPACING), 1);
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TEXT::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return ccode;
    display->BeginUpdate(screenId, region);
    // A read-only text that never takes the focus (a message) looks like its window.
    if ((flags & OBJF_READ_ONLY) && (advancedFlags & OBJA_NEVER_CURRENT))
        palette = ChoosePalette(ccode, ID_WINDOW);
    UIW_WINDOW::Draw(event, ccode);
    DrawLines(topLine, -1, false, false);
    display->EndUpdate(screenId);
    return ccode;
}

// Walks the runs from from: characters are drawn run by run, a mark marker switches the
// marked colours on or off, a break or the end finishes the line. Places are relative to
// textArea.
void UIW_TEXT::DrawLines(std::int16_t from, std::int16_t to, bool clearRest, bool markMode)
{
    if (!display || screenId == 0 || !cells || textArea.IsEmpty()) return;
    UI_SCREEN &screen = *display;
    const UI_RECT clip = Intersection(clipRegion, textArea);
    if (clip.IsEmpty()) return;
    const UI_COLOR_SET *plain = palette ? palette : ChoosePalette(ActiveStateCode(), 0);
    const int width = textArea.Width();
    const int height = textArea.Height();
    const int lineStartX = -HorizontalScrollOffset();

    const bool marked = IsMarked();
    const std::int16_t low = marked ? MarkLow() : 0;
    const std::int16_t high = marked ? MarkHigh() : 0;
    bool inside = marked && ComparePositions(from, low) > 0 && ComparePositions(from, high) < 0;

    UI_POINT start;
    Locate(from, start);
    int x = start.column;
    int y = start.line;
    const auto fillLine = [&]()
    {
        if (clearRest && !markMode && x < width)
            screen.DrawRectangle(screenId, Word(textArea.left + std::max(x, 0)), Word(textArea.top + y),
                                 textArea.right, Word(textArea.top + y + lineHeight - 1), plain, 0, true,
                                 false, &clip);
    };

    // Only whole lines are shown, as the scroll state counts them: a line the area cuts
    // would hide that more text follows. An area lower than a line shows the first one.
    const int lastTop = std::max(height - lineHeight, 0);
    screen.BeginUpdate(screenId, region);
    TRV_ICHAR run[RUN_PIECE + 1];
    std::int16_t p = from;
    while (y <= lastTop)
    {
        if (to > 0 && ComparePositions(p, to) >= 0) break;
        const std::int16_t at = p;
        const std::int16_t unit = ReadRun(p, run, RUN_PIECE + 1);
        if (unit == TXT_CHARACTERS)
        {
            int length = TextLength(run);
            // A run is contiguous cells: a stop inside it cuts it there.
            if (to > 0 && ComparePositions(to, at) < length)
            {
                length = ComparePositions(to, at);
                run[length] = 0;
            }
            if (length <= 0) break;
            const UI_COLOR_SET *colours =
                markMode ? (clearRest ? plain : markedPalette) : (inside ? markedPalette : plain);
            const int runWidth = MeasureText(run);
            if (x < width && x + runWidth > 0)
                screen.DrawText(screenId, Word(textArea.left + x), Word(textArea.top + y), run, colours,
                                static_cast<std::int16_t>(length), true, false, &clip, font);
            x += runWidth;
            continue;
        }
        if (unit == TXM_MARK)
        {
            if (marked && ComparePositions(at, low) == 0) inside = true;
            if (marked && ComparePositions(at, high) == 0) inside = false;
            continue;
        }
        // A break or the end of the text.
        fillLine();
        y += lineHeight;
        x = lineStartX;
        if (unit == TXM_END || to == 0) break;
    }
    if (to == -1 && clearRest && !markMode && y < height)
        screen.DrawRectangle(screenId, textArea.left, Word(textArea.top + y), textArea.right, textArea.bottom,
                             plain, 0, true, false, &clip);
    screen.EndUpdate(screenId);
}

// ---------------------------------------------------------------------------------------
// Scroll state
// ---------------------------------------------------------------------------------------

void UIW_TEXT::UpdateScrollBars(bool sendRepaint, bool scrollToCursor)
{
    const int width = textArea.Width();
    const int height = textArea.Height();
    const int line = std::max<int>(lineHeight, 1);

    verticalScroll.showing = Word(std::max(height / line, 0));
    verticalScroll.maximum = Word(std::max(lineCount - verticalScroll.showing, 0));
    if (verticalScrollBar)
        verticalScrollBar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, verticalScroll));
    horizontalScroll.maximum = Word(std::max(widestLine - 5, 0));
    horizontalScroll.showing = 5;
    if (horizontalScrollBar)
        horizontalScrollBar->HandleEvent(UI_EVENT(SYS_SET_HORIZONTAL_SCROLL, 0, horizontalScroll));

    if (scrollToCursor && cells)
    {
        const int step = std::max(width / 5, 1);
        const auto scroll = [this](EVENT_TYPE type, const UI_SCROLL_STATE &state, int delta)
        {
            UI_SCROLL_STATE request = state;
            request.delta = Word(delta);
            HandleEvent(UI_EVENT(type, 0, request));
        };
        if (cursorX < 0)
            scroll(SYS_SCROLL_HORIZONTAL, horizontalScroll, cursorX / step - 1);
        else if (cursorX >= width)
            scroll(SYS_SCROLL_HORIZONTAL, horizontalScroll, (cursorX - width) / step + 1);
        if (cursorY < 0)
            scroll(SYS_SCROLL_VERTICAL, verticalScroll, cursorY / line);
        else if (cursorY + line - 1 >= height)
            scroll(SYS_SCROLL_VERTICAL, verticalScroll,
                   (cursorY + line - 1) / line - verticalScroll.showing + 1);
    }

    if (sendRepaint)
        for (UI_WINDOW_OBJECT *bar : {verticalScrollBar, horizontalScrollBar})
            if (bar) bar->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    PlaceTextCursor();
}

void UIW_TEXT::PlaceTextCursor()
{
    if (!(status & OBJS_CURRENT)) return;
    const bool graphics = GraphicsDisplay();
    const int column = textArea.left + cursorX;
    const int line = textArea.top + cursorY;
    const bool shown = cursorX >= 0 && cursorX <= textArea.Width() && cursorY >= 0 &&
                       cursorY + lineHeight <= textArea.Height() && column >= clipRegion.left &&
                       column <= clipRegion.right && line >= clipRegion.top &&
                       line + (graphics ? GRAPHICS_CURSOR_HEIGHT : 0) <= clipRegion.bottom;
    if (!shown)
    {
        SetCursorDevice(DEV_OFF);
        return;
    }
    SetCursorDevice(insertMode ? CURSOR_INSERT : CURSOR_OVERSTRIKE);
    if (inputManager) inputManager->MoveDevice(DEV_CURSOR, Word(column - (graphics ? 1 : 0)), Word(line));
}

EVENT_TYPE UIW_TEXT::ScrollHorizontally(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const int current = horizontalScroll.current;
    const int delta =
        std::clamp(current + event.detail.scrollState.delta, 0, std::max<int>(horizontalScroll.maximum, 0)) -
        current;
    if (delta == 0) return ccode;
    const int step = std::max(textArea.Width() / 5, 1);
    scrollRegion.left = Word(scrollRegion.left + delta * step);
    cursorX = Word(cursorX - delta * step);
    DrawLines(topLine, -1, true, false);
    if (horizontalScrollBar)
    {
        UI_EVENT passed = event;
        passed.eventType = SYS_SCROLL_HORIZONTAL;
        passed.detail.scrollState.delta = Word(delta);
        horizontalScrollBar->HandleEvent(passed);
    }
    horizontalScroll.current = Word(current + delta);
    PlaceTextCursor();
    return ccode;
}

EVENT_TYPE UIW_TEXT::ScrollVertically(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const int current = verticalScroll.current;
    const int delta =
        std::clamp(current + event.detail.scrollState.delta, 0, std::max<int>(verticalScroll.maximum, 0)) -
        current;
    if (delta == 0 || !cells) return ccode;
    std::int16_t top = topLine;
    for (int i = 0; i < std::abs(delta); ++i)
        MoveOver(top, delta > 0 ? MOVE_NEXT_LINE : MOVE_PREVIOUS_LINE);
    topLine = top;
    scrollRegion.top = Word(scrollRegion.top + delta * lineHeight);
    cursorY = Word(cursorY - delta * lineHeight);
    DrawLines(topLine, -1, true, false);
    if (verticalScrollBar)
    {
        UI_EVENT passed = event;
        passed.eventType = SYS_SCROLL_VERTICAL;
        passed.detail.scrollState.delta = Word(delta);
        verticalScrollBar->HandleEvent(passed);
    }
    verticalScroll.current = Word(current + delta);
    PlaceTextCursor();
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------

void UIW_TEXT::Rewrap(std::int16_t position, bool typedBlank, bool linesChanged)
{
    if (WrapsWords())
        WrapLine(position, typedBlank, true, linesChanged);
    else
    {
        DrawLines(position, linesChanged ? -1 : 0, true, false);
        RaiseWidestLine(position);
    }
    KeepTopLine();
}

EVENT_TYPE UIW_TEXT::TypeKey(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !cells) return ccode;
    const bool enter = event.hardwareCode == KEY_ENTER || event.hardwareCode == KEY_PAD_ENTER;
    const TRV_ICHAR typed = event.detail.keyInfo.character;
    // Only a key that types replaces the marked text: any other leaves it alone.
    if (!enter && (!IsPrintableChar(typed) || !KeyTypesCharacter(event))) return ccode;
    if (IsMarked()) HandleEvent(UI_EVENT(ACT_DELETE, 0));

    if (enter)
    {
        // A break is CR LF: two characters of the text.
        if (charCount + 2 > maxLength) return SYS_NONE;
        std::int16_t at = cursor;
        if (!InsertCell(at, 0, TXM_HARD_BREAK)) return SYS_NONE;
        NoteTextChanged();
        SetCursor(static_cast<std::int16_t>(at + 2));
        Rewrap(at, true, true);
        FinishMove(cursor);
        return SYS_NONE;
    }

    if (charCount >= maxLength) return ccode;
    std::int16_t at = cursor;
    if (!insertMode)
    {
        // Overstrike replaces the character at the cursor, never a line break; at a
        // wrapped line's end that is the next line's first, and the new one takes its
        // place there.
        if (std::int16_t over = cursor; ToNextCharacter(over))
        {
            DeleteCell(over);
            at = over;
        }
    }
    if (!InsertCell(at, typed, 0)) return ccode;
    NoteTextChanged();
    SetCursor(static_cast<std::int16_t>(at + 1));
    Rewrap(at, typed == u' ', false);
    FinishMove(cursor);
    return ccode;
}

EVENT_TYPE UIW_TEXT::CutOrCopy(EVENT_TYPE ccode)
{
    if (!IsMarked()) return ccode;
    const std::int16_t low = MarkLow();
    const std::int16_t high = MarkHigh();
    delete[] pasteBuffer;
    pasteBuffer = nullptr;
    pasteLength = 0;
    const std::int16_t length = Flatten(nullptr, low, high);
    if (length > 0)
    {
        pasteBuffer = new (std::nothrow) TRV_ICHAR[length + 1];
        if (pasteBuffer) pasteLength = Flatten(pasteBuffer, low, high, static_cast<std::int16_t>(length + 1));
    }
    // A read-only field refuses the delete: its cut only copies, and the mark stays.
    if (ccode == ACT_CUT)
        HandleEvent(UI_EVENT(ACT_DELETE, 0));
    else
        SetMark(0, true);
    UpdateScrollBars(true, true);
    return ccode;
}

EVENT_TYPE UIW_TEXT::Paste(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !cells || !pasteBuffer || pasteLength <= 0) return ccode;
    const std::int16_t linesBefore = lineCount;
    std::int16_t at = cursor;
    bool pasted = false;
    for (int i = 0; i < pasteLength;)
    {
        const TRV_ICHAR character = pasteBuffer[i];
        if (character == CR || character == LF)
        {
            if (charCount + 2 > maxLength || !InsertCell(at, 0, TXM_HARD_BREAK)) break;
            at = static_cast<std::int16_t>(at + 2);
            i += character == CR && i + 1 < pasteLength && pasteBuffer[i + 1] == LF ? 2 : 1;
        }
        else
        {
            if (charCount >= maxLength || !InsertCell(at, character, 0)) break;
            at = static_cast<std::int16_t>(at + 1);
            ++i;
        }
        pasted = true;
    }
    if (!pasted) return ccode;
    NoteTextChanged();
    // The cursor stayed on the first pasted cell, the paste point.
    const std::int16_t pastePoint = cursor;
    SetCursor(at);
    const bool linesChanged = lineCount != linesBefore;
    Rewrap(pastePoint, true, linesChanged);
    if (!WrapsWords())
    {
        // Every pasted line may be the widest.
        for (std::int16_t line = pastePoint; ComparePositions(LineEnd(line), at) < 0;)
        {
            if (!MoveOver(line, MOVE_NEXT_LINE)) break;
            RaiseWidestLine(line);
        }
    }
    FinishMove(cursor);
    return ccode;
}

EVENT_TYPE UIW_TEXT::Delete(EVENT_TYPE ccode)
{
    if ((flags & OBJF_READ_ONLY) || !cells) return ccode;
    const std::int16_t linesBefore = lineCount;
    if (IsMarked())
    {
        // From the first mark marker up to and including the second.
        SetCursor(MarkLow());
        UpdateScrollBars(false, true);
        std::int16_t at = cursor;
        for (int marks = 0; marks < 2;)
        {
            const int removed = DeleteCell(at);
            if (removed == 0) break;
            if (removed == TXM_MARK) ++marks;
        }
        markAnchor = markFocus = 0;
        NoteTextChanged();
        // What went may let the line above take words back.
        Rewrap(cursor, true, lineCount != linesBefore);
    }
    else
    {
        std::int16_t at = cursor;
        // At the end of a wrapped line the next character of the text starts the next
        // line: the break there is only the wrapping's, and would come back at once.
        const bool character = ToNextCharacter(at);
        // At a line end the break goes and the lines are joined; at the end, nothing.
        if (DeleteCell(at) != 0)
        {
            NoteTextChanged();
            // From where the text went (the next line's start when the wrapping's break
            // was passed); a shorter first word may fit on the line above.
            Rewrap(at, true, !character);
        }
    }
    UpdateScrollBars(true, true);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Moving
// ---------------------------------------------------------------------------------------

void UIW_TEXT::FinishMove(std::int16_t position)
{
    SetCursor(position);
    UpdateScrollBars(false, true);
    desiredX = Word(cursorX + HorizontalScrollOffset());
}

EVENT_TYPE UIW_TEXT::Move(EVENT_TYPE ccode)
{
    std::int16_t position = cursor;
    const std::int16_t column = Word(desiredX - HorizontalScrollOffset());
    switch (ccode)
    {
    case ACT_UP:
    case ACT_MARK_UP:
        PointToPosition({column, Word(cursorY - lineHeight)});
        UpdateScrollBars(false, true);
        return ccode;
    case ACT_DOWN:
    case ACT_MARK_DOWN:
    {
        std::int16_t next = cursor;
        if (!MoveOver(next, MOVE_NEXT_LINE)) return ccode;
        // The top of the next line: a point lower would skip a line of one unit's height.
        PointToPosition({column, Word(cursorY + lineHeight)});
        UpdateScrollBars(false, true);
        return ccode;
    }
    case ACT_LEFT:
    case ACT_MARK_LEFT:
        if (!StepLeft(position)) return SYS_NONE;
        break;
    case ACT_RIGHT:
    case ACT_MARK_RIGHT:
        if (!StepRight(position)) return ccode;
        break;
    case ACT_WORD_LEFT:
    case ACT_MARK_WORD_LEFT:
        WordLeft(position);
        break;
    case ACT_WORD_RIGHT:
    case ACT_MARK_WORD_RIGHT:
        WordRight(position);
        break;
    case ACT_LINE_START:
    case ACT_MARK_LINE_START:
        position = LineStart(position);
        break;
    case ACT_LINE_END:
    case ACT_MARK_LINE_END:
        position = LineEnd(position);
        break;
    case ACT_TOP:
        position = 2;
        break;
    default: // ACT_BOTTOM
        position = static_cast<std::int16_t>(cellCount - 2);
        break;
    }
    FinishMove(position);
    return ccode;
}

EVENT_TYPE UIW_TEXT::Page(EVENT_TYPE ccode)
{
    const bool up = ccode == ACT_PAGE_UP || ccode == ACT_MARK_PAGE_UP;
    const int lines = verticalScroll.showing - 1;
    const int room = up ? verticalScroll.current : verticalScroll.maximum - verticalScroll.current;
    const int n = std::max(std::min(lines, room), 0);
    if (n > 0)
    {
        UI_SCROLL_STATE request = verticalScroll;
        request.delta = Word(up ? -n : n);
        HandleEvent(UI_EVENT(SYS_SCROLL_VERTICAL, 0, request));
    }
    const int distance = std::max(lines, 0) * lineHeight;
    PointToPosition({Word(desiredX - HorizontalScrollOffset()), Word(cursorY + (up ? -distance : distance))});
    PlaceTextCursor();
    return ccode;
}

EVENT_TYPE UIW_TEXT::PointerMark(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_EDIT_MODE) return UIW_WINDOW::HandleEvent(event);
    if (windowManager && windowManager->dragObject) return UIW_WINDOW::HandleEvent(event);
    if (advancedFlags & OBJA_NEVER_CURRENT) return ccode;
    const UI_POINT &point = event.detail.point;
    if (!Contains(ClientRegion(), point)) return UIW_WINDOW::HandleEvent(event);

    if (ccode == ACT_POINTER_MOVE)
    {
        if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_TEXT);
        return ccode;
    }
    if (!cells) return ccode;
    if (ccode == ACT_MARK_END)
    {
        // A click marks nothing: its empty mark goes, so that a delete or a copy after it
        // works on the text and the clipboard as without one.
        if (IsMarked() && Flatten(nullptr, MarkLow(), MarkHigh()) == 0) SetMark(0, false);
        return ccode;
    }
    if (ccode == ACT_MARK_BEGIN) SetMark(0, true);
    PointToPosition({Word(point.column - textArea.left), Word(point.line - textArea.top)});
    SetMark(cursor, true);
    PlaceTextCursor();
    desiredX = Word(cursorX + HorizontalScrollOffset());
    if (ccode == ACT_MARK_BEGIN && (advancedFlags & (OBJA_DRAG_MOVE | OBJA_DRAG_COPY)) && windowManager)
        windowManager->dragObject = this;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TEXT::SetUp(const UI_EVENT &event, EVENT_TYPE)
{
    windowFlags |= WINF_NO_AUTO_SCROLL;
    const EVENT_TYPE ccode = UIW_WINDOW::HandleEvent(event);
    const bool graphics = GraphicsDisplay();
    lineHeight = display ? Word(LineHeight(*display)) : 1;
    leftMargin = graphics ? GRAPHICS_MARGIN : 0;
    SetMark(0, false);
    topLine = cursor = 2;
    return ccode;
}

EVENT_TYPE UIW_TEXT::Place(const UI_EVENT &event, EVENT_TYPE)
{
    const bool marked = IsMarked();
    const std::int16_t topOffset = CharOffset(topLine);
    const std::int16_t cursorOffset = CharOffset(cursor);
    const std::int16_t anchorOffset = marked ? CharOffset(markAnchor) : -1;
    const std::int16_t focusOffset = marked ? CharOffset(markFocus) : -1;
    const int oldWidth = region.Width();

    const EVENT_TYPE ccode = UIW_WINDOW::HandleEvent(event);
    for (UI_WINDOW_OBJECT *ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->status & OBJS_MINIMIZED) return ccode;
    textArea = ClientRegion();
    textArea.left = Word(textArea.left + leftMargin);

    if (event.eventType == SYS_ATTACH)
    {
        // Attached again (flags changed, the window laid out anew): the edits are in the
        // cells, and the flat text is brought up to date before it is built from.
        GetText();
        Rebuild();
        UpdateScrollBars(false, false);
        return ccode;
    }
    if (region.Width() == oldWidth || !cells)
    {
        UpdateScrollBars(false, false);
        return ccode;
    }

    // The width changed: the lines are wrapped afresh (without word wrap the sideways
    // steps, fifths of the width, are measured anew), and the first shown line, the
    // cursor and the mark go back to their places in the text.
    SetMark(0, false);
    GetText();
    Rebuild();
    std::int16_t top = 2;
    int passed = 0;
    for (std::int16_t next = top; MoveOver(next, MOVE_NEXT_LINE) && CharOffset(next) <= topOffset; top = next)
        ++passed;
    topLine = top;
    verticalScroll.current = Word(passed);
    scrollRegion.top = Word(passed * lineHeight);
    // The cursor's place is known at the first shown line's start.
    cursor = topLine;
    cursorX = cursorY = 0;
    UpdateScrollBars(false, false);
    CursorOffset(cursorOffset);
    if (anchorOffset >= 0)
    {
        // The mark is made again from its anchor to its focus, which a move by word or
        // to a line end may have left behind the cursor.
        SetMark(PositionOfOffset(anchorOffset), false);
        if (focusOffset != anchorOffset)
        {
            SetCursor(PositionOfOffset(focusOffset));
            SetMark(cursor, false);
            SetCursor(PositionOfOffset(cursorOffset));
        }
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TEXT::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = TranslateEvent(event, ID_TEXT, true);
    const bool markKey = IsMarkKey(ccode);
    if (cells && markKey && !IsMarked()) SetMark(cursor, true);
    if (cells && IsPlainMove(ccode)) SetMark(0, true);

    switch (ccode)
    {
    case DEV_KEYBOARD:
        if (event.eventType != DEV_KEYBOARD) return UIW_WINDOW::HandleEvent(event);
        return TypeKey(event, ccode);
    case ACT_POINTER_MOVE:
    case ACT_MARK_BEGIN:
    case ACT_MARK_CONTINUE:
    case ACT_MARK_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        return PointerMark(event, ccode);
    case ACT_UP:
    case ACT_MARK_UP:
    case ACT_DOWN:
    case ACT_MARK_DOWN:
    case ACT_LEFT:
    case ACT_MARK_LEFT:
    case ACT_RIGHT:
    case ACT_MARK_RIGHT:
    case ACT_TOP:
    case ACT_BOTTOM:
    case ACT_WORD_LEFT:
    case ACT_MARK_WORD_LEFT:
    case ACT_WORD_RIGHT:
    case ACT_MARK_WORD_RIGHT:
    case ACT_LINE_START:
    case ACT_MARK_LINE_START:
    case ACT_LINE_END:
    case ACT_MARK_LINE_END:
        if (!cells) return ccode;
        ccode = Move(ccode);
        break;
    case ACT_PAGE_UP:
    case ACT_MARK_PAGE_UP:
    case ACT_PAGE_DOWN:
    case ACT_MARK_PAGE_DOWN:
        if (!cells) return ccode;
        ccode = Page(ccode);
        break;
    case ACT_CUT:
    case ACT_COPY:
        return CutOrCopy(ccode);
    case ACT_PASTE:
        return Paste(ccode);
    case ACT_DELETE:
        return Delete(ccode);
    case ACT_BACKSPACE:
        if (flags & OBJF_READ_ONLY) return ccode;
        if (HandleEvent(UI_EVENT(ACT_LEFT, 0)) == SYS_NONE) return SYS_NONE;
        // From the start of a wrapped line the step left only crossed the wrapping's
        // break: the character before the cursor is the one before that.
        if (std::int16_t at = cursor; cells && !MoveOver(at, MOVE_TO_CHAR) &&
                                      ReadRun(at, nullptr, 0) == TXM_SOFT_BREAK)
            HandleEvent(UI_EVENT(ACT_LEFT, 0));
        return HandleEvent(UI_EVENT(ACT_DELETE, 0));
    case ACT_INSERT_TOGGLE:
        if (flags & OBJF_READ_ONLY) return ccode;
        insertMode = insertMode ? 0 : 1;
        SetCursorDevice(insertMode ? CURSOR_INSERT : CURSOR_OVERSTRIKE);
        return ccode;
    case SYS_SCROLL_HORIZONTAL:
        return ScrollHorizontally(event, ccode);
    case SYS_SCROLL_VERTICAL:
        return ScrollVertically(event, ccode);
    case SYS_SHOW_CURRENT:
    {
        const bool wasCurrent = (status & OBJS_CURRENT) != 0;
        ccode = UIW_WINDOW::HandleEvent(event);
        if ((flags & OBJF_AUTO_MARK) && !wasCurrent && cells)
        {
            SetMark(0, false);
            SetMark(2, false);
            SetCursor(static_cast<std::int16_t>(cellCount - 2));
            SetMark(cursor, true);
        }
        PlaceTextCursor();
        return ccode;
    }
    case SYS_LOSE_CURRENT:
        ccode = UIW_WINDOW::HandleEvent(event);
        SetMark(0, true);
        return ccode;
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return Place(event, ccode);
    case SYS_DETACH:
        if (status & OBJS_CURRENT)
        {
            status &= ~OBJS_CURRENT;
            SetCursorDevice(DEV_OFF);
        }
        return UIW_WINDOW::HandleEvent(event);
    case SYS_SETUP:
        return SetUp(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
    if (markKey && cells) SetMark(cursor, true);
    return ccode;
}
