// The headless host: the virtual PC's monitor, keyboard, mouse and speaker for tests.
//
// Input is a script of steps, played in order as the program polls:
// - Key, Type, Shift, Mouse, MouseToCell and Break steps are input. One poll hands over
//   every input step up to the next barrier; a Shift step is a barrier after itself, so
//   that the program sees each change of the shift keys on its own.
// - Pause() is one poll that finds nothing new: a poll stops before it, and the poll
//   after that (or a wait) passes it.
// - Advance(ms) is time: it is passed only while the program waits for input, moving the
//   host's TEST_CLOCK forward (by at most the wait's timeout; the rest stays for the next
//   wait). A poll never passes it.
// - While InstallBreakSignal (platform/host/break_signal.hpp) is in force, a SIGINT is
//   posted as the break key at the next poll, as the terminal host does.
// - A wait that finds the script empty is a failure of the test: the program would
//   block for ever. The host calls its exhausted handler (the default prints a message
//   and aborts; a test may install one that throws to end the program's loop).
//
// Output is recorded: the text cells as the host was told of them (ModeChanged and
// CellsChanged, which read video memory), every cursor change, every change of the mouse
// driver's pointer, and the beeps with their start and length in clock time.
//
// Graphics: the host has no graphics adapter unless SetGraphicsAdapter(true) comes before
// the machine starts; with one, the machine carries the VGA, and the picture can be read
// as it would be shown now (FramePixel: the colours through the DAC) and as video memory
// holds it (PixelValue: the value before the palette).
//
// The host owns a TEST_CLOCK and installs it as the program clock while it lives. Its
// settings (the locale variables and TORV_CODEPAGE, HOST::Setting) are its own and none
// is set at first: the machine has the C locale and code page 437 whatever the test's
// environment holds, until the test sets one.
#pragma once

#include "platform/clock.hpp"
#include "platform/host/host.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class HEADLESS_HOST : public HOST
{
public:
    struct BEEP
    {
        unsigned frequency;
        std::uint64_t start;    // monotonic milliseconds
        std::uint64_t duration; // milliseconds
    };

    explicit HEADLESS_HOST(int columns = 80, int lines = 25);
    ~HEADLESS_HOST() override;
    HEADLESS_HOST(const HEADLESS_HOST &) = delete;
    HEADLESS_HOST &operator=(const HEADLESS_HOST &) = delete;

    TEST_CLOCK &Clock() { return clock; }
    // The size the next text mode 2, 3 or 7 gets.
    void SetTextSize(int columns, int lines) { size = TEXT_SIZE{columns, lines}; }
    // Whether the machine started next gets a graphics adapter.
    void SetGraphicsAdapter(bool present) { graphics = present; }
    // A setting the machine reads from now on (null: not set). The code page is read when
    // DOS starts (platform::ResetDos), the locale at each country call.
    void SetSetting(const std::string &name, const char *value);

    // [SECTION] The script
    HEADLESS_HOST &Key(std::uint16_t code, std::uint16_t shift = 0);
    // The keystrokes of ASCII text on the US layout (upper case and shifted symbols with
    // left Shift).
    HEADLESS_HOST &Type(std::string_view text);
    HEADLESS_HOST &Shift(std::uint16_t shift);
    HEADLESS_HOST &Mouse(std::uint16_t buttons, std::int16_t dx, std::int16_t dy, std::uint16_t shift = 0);
    // A report that moves the pointer to a text cell: the mickeys from the last cell
    // reported this way (at first the centre of the screen), 8 per cell, 16 per column
    // on a 40-column mode.
    HEADLESS_HOST &MouseToCell(int column, int line, std::uint16_t buttons, std::uint16_t shift = 0);
    HEADLESS_HOST &Break();
    // The terminal was resized: from this step on the text modes get that size
    // (HOST_INPUT::RESIZE).
    HEADLESS_HOST &Resize(int columns, int lines);
    HEADLESS_HOST &Pause();
    HEADLESS_HOST &Advance(std::uint64_t milliseconds);
    std::size_t StepsLeft() const { return script.size(); }
    void OnExhausted(std::function<void()> handler) { exhausted = std::move(handler); }

    // [SECTION] What was shown
    int Mode() const { return display.mode; }
    int Columns() const { return display.columns; }
    int Lines() const { return display.lines; }
    bool Blink() const { return display.blink; }
    std::uint8_t Character(int column, int line) const;
    std::uint8_t Attribute(int column, int line) const;
    // The character bytes of a row.
    std::string Row(int line) const;
    const std::vector<CURSOR_VIEW> &CursorChanges() const { return cursorChanges; }
    CURSOR_VIEW Cursor() const { return cursorChanges.empty() ? CURSOR_VIEW{} : cursorChanges.back(); }
    const std::vector<POINTER_VIEW> &PointerChanges() const { return pointerChanges; }
    const std::vector<BEEP> &Beeps() const { return beeps; }
    // The graphics mode's picture now: its size (0 in text modes), a pixel's colour
    // (0x00RRGGBB; 0 outside) and its value in video memory (-1 outside).
    int FrameWidth() const;
    int FrameHeight() const;
    std::uint32_t FramePixel(int x, int y) const;
    int PixelValue(int x, int y) const;
    // The cell ranges reported since the last ClearChanges: {first cell, count}.
    const std::vector<std::pair<int, int>> &CellChanges() const { return cellChanges; }
    int ModeChanges() const { return modeChanges; }
    void ClearChanges();

    // [SECTION] HOST
    TEXT_SIZE TextSize() override { return size; }
    bool GraphicsAdapter() override { return graphics; }
    void ModeChanged(const DISPLAY_VIEW &view) override;
    void CellsChanged(const DISPLAY_VIEW &view, int firstCell, int count) override;
    void CursorChanged(const CURSOR_VIEW &cursor) override;
    void PointerChanged(const POINTER_VIEW &pointer) override;
    void SpeakerTone(unsigned frequency) override;
    void Delay(unsigned milliseconds) override;
    void Poll(INPUT_SINK &sink) override;
    void WaitForInput(int timeoutMilliseconds) override;
    const char *Setting(const char *name) override;

private:
    struct STEP
    {
        enum KIND : std::uint8_t
        {
            INPUT,
            PAUSE,
            ADVANCE
        } kind;
        HOST_INPUT input;
        std::uint64_t milliseconds;
        TEXT_SIZE size = {}; // of a RESIZE
    };

    HEADLESS_HOST &Add(const HOST_INPUT &input);

    TEST_CLOCK clock;
    TEXT_SIZE size;
    bool graphics = false;
    std::map<std::string, std::string> settings;
    std::deque<STEP> script;
    std::function<void()> exhausted;
    DISPLAY_VIEW display;
    std::vector<std::uint8_t> shown;
    std::vector<CURSOR_VIEW> cursorChanges;
    std::vector<POINTER_VIEW> pointerChanges;
    std::vector<BEEP> beeps;
    std::vector<std::pair<int, int>> cellChanges;
    int modeChanges = 0;
    int lastCellColumn = -1, lastCellLine = -1;
    unsigned sounding = 0;
};

} // namespace platform
