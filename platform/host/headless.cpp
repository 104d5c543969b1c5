/*
 * Stands in for a screen, keyboard and mouse: it plays a script of input steps and keeps a copy
 * and a log of what was displayed. The script methods append steps; Poll hands the input steps to
 * the sink and stops at pauses and clock steps, which WaitForInput works off. The display
 * callbacks update the cell copy and the change lists that the reading methods look at. Time comes
 * from the object's own clock, moved on by Delay and by clock steps, so a run does not depend on
 * real time.
 */
#include "platform/host/headless.hpp"

#include "platform/bios/keys.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/vga/vga.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform
{

HEADLESS_HOST::HEADLESS_HOST(int columns, int lines) : clock(1'700'000'000), size{columns, lines}
{
    SetClock(&clock);
    // Called by WaitForInput when no step is left; ending the process makes a script that is too
    // short visible instead of letting the program wait for ever.
    exhausted = []
    {
        std::fprintf(stderr, "headless host: the program waits for input and the script is exhausted\n");
        std::abort();
    };
}

HEADLESS_HOST::~HEADLESS_HOST()
{
    // The registered clock is a member of this object, so it must be withdrawn before the member
    // goes.
    SetClock(nullptr);
}

// [SECTION] The script

HEADLESS_HOST &HEADLESS_HOST::Add(const HOST_INPUT &input)
{
    script.push_back(STEP{STEP::INPUT, input, 0});
    return *this;
}

HEADLESS_HOST &HEADLESS_HOST::Key(std::uint16_t code, std::uint16_t shift)
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::KEYSTROKE;
    input.code = code;
    input.shift = shift;
    return Add(input);
}

HEADLESS_HOST &HEADLESS_HOST::Type(std::string_view text)
{
    for (char c : text)
    {
        // The cast keeps bytes from 80h up from turning negative where char is signed.
        const auto byte = static_cast<std::uint8_t>(c);
        const std::uint16_t shift = IsShiftedOnUsLayout(byte) ? SHIFT_LEFT : 0;
        // Each of the two characters is an Enter of its own, so "\r\n" types two.
        if (c == '\n' || c == '\r')
            Key(BiosKeystroke(KEY_ENTER, 0), 0);
        else if (c == '\t')
            Key(BiosKeystroke(KEY_TAB, 0), 0);
        else
            Key(BiosKeystrokeForCharacter(byte, shift), shift);
    }
    return *this;
}

HEADLESS_HOST &HEADLESS_HOST::Shift(std::uint16_t shift)
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::SHIFT_STATE;
    input.shift = shift;
    return Add(input);
}

HEADLESS_HOST &HEADLESS_HOST::Mouse(std::uint16_t buttons, std::int16_t dx, std::int16_t dy,
                                    std::uint16_t shift)
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::MOUSE;
    input.buttons = buttons;
    input.dx = dx;
    input.dy = dy;
    input.shift = shift;
    return Add(input);
}

HEADLESS_HOST &HEADLESS_HOST::MouseToCell(int column, int line, std::uint16_t buttons, std::uint16_t shift)
{
    if (lastCellColumn < 0)
    {
        lastCellColumn = display.columns / 2;
        lastCellLine = display.lines / 2;
    }
    const int perColumn = display.columns == 40 ? 16 : 8;
    Mouse(buttons, static_cast<std::int16_t>((column - lastCellColumn) * perColumn),
          static_cast<std::int16_t>((line - lastCellLine) * 8), shift);
    lastCellColumn = column;
    lastCellLine = line;
    return *this;
}

HEADLESS_HOST &HEADLESS_HOST::Break()
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::BREAK;
    return Add(input);
}

HEADLESS_HOST &HEADLESS_HOST::Resize(int columns, int lines)
{
    HOST_INPUT input;
    input.kind = HOST_INPUT::RESIZE;
    Add(input);
    // The new size is kept in the step and not in the HOST_INPUT, so it is filled in after Add has
    // appended the step.
    script.back().size = TEXT_SIZE{columns, lines};
    return *this;
}

HEADLESS_HOST &HEADLESS_HOST::Pause()
{
    script.push_back(STEP{STEP::PAUSE, {}, 0});
    return *this;
}

HEADLESS_HOST &HEADLESS_HOST::Advance(std::uint64_t milliseconds)
{
    script.push_back(STEP{STEP::ADVANCE, {}, milliseconds});
    return *this;
}

void HEADLESS_HOST::SetSetting(const std::string &name, const char *value)
{
    if (value)
        settings[name] = value;
    else
        settings.erase(name);
}

// [SECTION] What was shown

std::uint8_t HEADLESS_HOST::Character(int column, int line) const
{
    // Gives 0 for a cell outside the screen and while no cells have been shown.
    if (column < 0 || line < 0 || column >= display.columns || line >= display.lines || shown.empty())
        return 0;
    return shown[2 * static_cast<std::size_t>(line * display.columns + column)];
}

std::uint8_t HEADLESS_HOST::Attribute(int column, int line) const
{
    if (column < 0 || line < 0 || column >= display.columns || line >= display.lines || shown.empty())
        return 0;
    return shown[2 * static_cast<std::size_t>(line * display.columns + column) + 1];
}

std::string HEADLESS_HOST::Row(int line) const
{
    std::string row;
    for (int column = 0; column < display.columns; ++column)
        row += static_cast<char>(Character(column, line));
    return row;
}

int HEADLESS_HOST::FrameWidth() const
{
    return CurrentFrame().width;
}

int HEADLESS_HOST::FrameHeight() const
{
    return CurrentFrame().height;
}

std::uint32_t HEADLESS_HOST::FramePixel(int x, int y) const
{
    const FRAME_VIEW frame = CurrentFrame();
    if (!frame.pixels || x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
    return frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
}

int HEADLESS_HOST::PixelValue(int x, int y) const
{
    return VgaPixelValue(x, y);
}

// Empties the logs but keeps the screen copy and the sounding tone. A tone that goes on across
// this call has no entry left, which is why SpeakerTone checks for an empty list.
void HEADLESS_HOST::ClearChanges()
{
    cellChanges.clear();
    cursorChanges.clear();
    pointerChanges.clear();
    beeps.clear();
    modeChanges = 0;
}

// [SECTION] HOST

void HEADLESS_HOST::ModeChanged(const DISPLAY_VIEW &view)
{
    display = view;
    ++modeChanges;
    shown.assign(view.cells ? view.cells : nullptr,
                 view.cells ? view.cells + 2 * view.columns * view.lines : nullptr);
}

void HEADLESS_HOST::CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count)
{
    // A view of another size goes through ModeChanged first, so that the copy has the right length
    // before cells are written; this counts as a mode change too.
    if (view.columns != display.columns || view.lines != display.lines || !view.cells) ModeChanged(view);
    cellChanges.emplace_back(firstCell, count);
    const int cells = view.columns * view.lines;
    for (int i = firstCell; i < firstCell + count && i < cells; ++i)
    {
        shown[2 * static_cast<std::size_t>(i)] = view.cells[2 * i];
        shown[2 * static_cast<std::size_t>(i) + 1] = view.cells[2 * i + 1];
    }
}

void HEADLESS_HOST::CursorChanged(const CURSOR_VIEW &cursor)
{
    cursorChanges.push_back(cursor);
}

void HEADLESS_HOST::PointerChanged(const POINTER_VIEW &pointer)
{
    pointerChanges.push_back(pointer);
}

void HEADLESS_HOST::SpeakerTone(unsigned frequency)
{
    const std::uint64_t now = clock.MonotonicMilliseconds();
    // A tone's length is known only when the next call comes: 440 at time 1000 and 0 at 1200 give
    // a duration of 200. Until then it stays 0.
    if (sounding && !beeps.empty()) beeps.back().duration = now - beeps.back().start;
    sounding = frequency;
    if (frequency) beeps.push_back(BEEP{frequency, now, 0});
}

void HEADLESS_HOST::Delay(unsigned milliseconds)
{
    clock.Advance(milliseconds);
}

void HEADLESS_HOST::Poll(INPUT_SINK &sink)
{
    if (TakeBreakSignal())
    {
        HOST_INPUT input;
        input.kind = HOST_INPUT::BREAK;
        sink.Post(input);
    }
    bool delivered = false;
    while (!script.empty())
    {
        STEP &step = script.front();
        // Clock steps stay in the script for WaitForInput, so time passes only when the program
        // waits.
        if (step.kind == STEP::ADVANCE) return;
        if (step.kind == STEP::PAUSE)
        {
            // A pause met after input stays in place; the next poll removes it and delivers
            // nothing.
            if (!delivered) script.pop_front(); // this is the poll that finds nothing new
            return;
        }
        delivered = true;
        // `step` refers to the front of the script, so the input is copied before that element is
        // removed.
        const HOST_INPUT input = step.input;
        // Set before the input is posted, so that the new size is already in place when the sink
        // learns of the change.
        if (input.kind == HOST_INPUT::RESIZE) size = step.size;
        script.pop_front();
        sink.Post(input);
        // Ending the poll here lets the program see this shift state before a later step replaces
        // it.
        if (input.kind == HOST_INPUT::SHIFT_STATE) return;
    }
}

const char *HEADLESS_HOST::Setting(const char *name)
{
    const auto found = settings.find(name);
    return found == settings.end() ? nullptr : found->second.c_str();
}

// Posts nothing itself: it returns at once when input is next, and the following Poll delivers it.
// A negative timeout sets no limit.
void HEADLESS_HOST::WaitForInput(int timeoutMilliseconds)
{
    if (script.empty())
    {
        exhausted();
        return;
    }
    STEP &step = script.front();
    if (step.kind == STEP::PAUSE)
    {
        script.pop_front();
        return;
    }
    if (step.kind != STEP::ADVANCE) return; // input is there
    // A wait takes no more than its timeout from the step: 500 ms with a timeout of 200 needs
    // three waits, of 200, 200 and 100.
    std::uint64_t passed = step.milliseconds;
    if (timeoutMilliseconds >= 0 && passed > static_cast<std::uint64_t>(timeoutMilliseconds))
        passed = static_cast<std::uint64_t>(timeoutMilliseconds);
    clock.Advance(passed);
    step.milliseconds -= passed;
    if (step.milliseconds == 0) script.pop_front();
}

} // namespace platform
