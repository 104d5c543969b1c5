// The seam between the virtual PC and the machine it runs on.
//
// A HOST is the virtual PC's monitor, keyboard, mouse and speaker. The PC tells it what
// changed on the screen, in plain records (a view of the text cells as the video
// memory holds them: character byte of the active code page, attribute byte), and asks
// it for input: a host turns whatever its machine gives (terminal bytes, window events,
// a test script) into BIOS keystrokes, shift states, mouse reports and the break key,
// and hands them over in Poll. Nothing above platform/ sees a host, a file descriptor or
// an escape sequence; the hosts see nothing of the library.
//
// Calls come from the program's one thread:
// - Poll(sink) whenever the program asks the keyboard whether a key is waiting or reads
//   one: the host posts what has arrived, without waiting. The PC takes what fits (the
//   BIOS key buffer holds 15 keys) and keeps the rest for later polls, so a host never
//   needs to hold input back itself.
// - WaitForInput(timeout) when the program has nothing to do: the host blocks until input
//   may have arrived or the timeout (milliseconds, negative: none) has passed, and must
//   not spin. Signals (SIGINT) are the host's business: its handler only sets a flag or
//   writes a pipe that this wait sees, and the next Poll posts the break key.
// - Present() before each poll and wait: the host shows what changed since the last one.
// - The screen notifications as the BIOS and the program change the screen; the host
//   may draw at once or collect the changes until Present.
// - Delay(ms) for the run-time delay (the warning beep); SpeakerTone(hz) switches the
//   speaker (0: off).
// - Setting(name) when the machine reads a setting of the machine it runs on: the locale
//   variables of the country information and TORV_CODEPAGE.
//
// What a host needs besides this header:
// - Text cells: the character byte is in the active DOS code page (DosActiveCodePage,
//   platform/dos/dos.hpp; FromCodePage in platform/dos/code_page.hpp gives its UTF-8);
//   the attribute's low nibble is the foreground colour, bits 4-6 the background, bit 7
//   a bright background (blink false) or blinking (blink true); monochrome modes use the
//   MDA attributes.
// - Keys: platform/bios/keys.hpp makes BIOS keystrokes from named keys and typed
//   characters with the shift flags; characters beyond ASCII go through ToCodePage.
// - SIGINT: platform/host/break_signal.hpp.
// - The machine is assembled and the host attached by StartMachine
//   (platform/host/start.hpp), which is also the one place that creates hosts.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace platform
{

// The text size a host offers for the BIOS text modes 2, 3 and 7.
struct TEXT_SIZE
{
    int columns = 80;
    int lines = 25;
};

// What the screen shows. In a text mode `cells` holds lines x columns cells of two bytes
// (character, attribute), row by row; with `blink` the attribute's top bit blinks the
// character, without it the top bit selects a bright background. In a graphics mode
// `cells` is null, `width` and `height` are the mode's pixels (0 in text modes) and the
// picture itself is the VGA's frame (FRAME_VIEW, platform/vga/vga.hpp: CurrentFrame).
struct DISPLAY_VIEW
{
    int mode = 3;
    bool textMode = true;
    bool monochrome = false;
    bool blink = true;
    int columns = 80;
    int lines = 25;
    const std::uint8_t *cells = nullptr;
    int width = 0;
    int height = 0;
};

// The picture of a graphics mode: width x height pixels, row by row, each 0x00RRGGBB as
// the DAC shows it. `generation` changes whenever the picture may have changed, so a host
// can skip a frame it has shown already. Empty (no pixels) in text modes.
struct FRAME_VIEW
{
    int width = 0;
    int height = 0;
    const std::uint32_t *pixels = nullptr;
    std::uint64_t generation = 0;
};

// The hardware text cursor. `start` and `end` are the scan lines of its shape (the BIOS
// shape word start << 8 | end); it is not shown when `visible` is false.
struct CURSOR_VIEW
{
    int column = 0;
    int line = 0;
    int start = 6;
    int end = 7;
    bool visible = true;
};

// The mouse driver's own pointer (int 33h show and hide), in the driver's virtual
// pixels (8 per text cell).
struct POINTER_VIEW
{
    bool shown = false;
    int x = 0;
    int y = 0;
};

// BIOS shift-flag bits as int 16h AH=12h reports them: the low byte is the shift-flag byte
// at 0040:0017, the high byte the extended flags.
enum SHIFT_FLAG : std::uint16_t
{
    SHIFT_RIGHT = 0x0001,
    SHIFT_LEFT = 0x0002,
    SHIFT_CTRL = 0x0004,
    SHIFT_ALT = 0x0008,
    SHIFT_SCROLL_LOCK = 0x0010,
    SHIFT_NUM_LOCK = 0x0020,
    SHIFT_CAPS_LOCK = 0x0040,
    SHIFT_INSERT = 0x0080,
    SHIFT_LEFT_CTRL_DOWN = 0x0100,
    SHIFT_LEFT_ALT_DOWN = 0x0200,
    SHIFT_RIGHT_CTRL_DOWN = 0x0400,
    SHIFT_RIGHT_ALT_DOWN = 0x0800, // AltGr
    SHIFT_SCROLL_DOWN = 0x1000,
    SHIFT_NUM_DOWN = 0x2000,
    SHIFT_CAPS_DOWN = 0x4000,
    SHIFT_SYSREQ_DOWN = 0x8000
};

// One piece of input.
struct HOST_INPUT
{
    enum KIND : std::uint8_t
    {
        // A BIOS keystroke: `code` = scan code << 8 | character byte of the active code
        // page, as the enhanced BIOS stores it (platform/bios/keys.hpp builds them);
        // `shift` the shift flags at the time of the key. A double-byte character comes
        // as two keystrokes, lead byte then trail byte, with scan code 0.
        KEYSTROKE,
        // The shift keys changed with no key (an Alt key pressed or released alone).
        SHIFT_STATE,
        // A mouse report: the buttons now down (1 left, 2 right, 4 middle) and the motion
        // since the last report in mickeys (8 per text cell, 16 per column on a
        // 40-column mode), with the shift flags at that moment.
        MOUSE,
        // Ctrl-Break (and SIGINT): the BIOS stores the key 0x0000 and raises int 1Bh.
        BREAK,
        // The host's text size changed (the terminal was resized): TextSize answers the
        // new one, which the text modes set from now on take. The screen shown keeps its
        // size until the program sets its mode again (platform/bios/video.hpp:
        // TextSizeChanges).
        RESIZE
    };
    KIND kind = KEYSTROKE;
    std::uint16_t code = 0;
    std::uint16_t shift = 0;
    std::uint16_t buttons = 0;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

class INPUT_SINK
{
public:
    virtual void Post(const HOST_INPUT &input) = 0;

    virtual ~INPUT_SINK() = default;
};

class HOST
{
public:
    virtual ~HOST() = default;

    // The monitor. A host that can show graphics modes (a window) has a graphics adapter:
    // the machine then carries the VGA; without one it answers as a PC whose adapter has
    // text modes only, so that the program stays on the text display. The adapter is
    // asked once, when the machine starts; the text size whenever a text mode is set.
    virtual TEXT_SIZE TextSize() = 0;
    virtual bool GraphicsAdapter() { return false; }
    virtual void ModeChanged(const DISPLAY_VIEW &) {}
    virtual void CellsChanged(const DISPLAY_VIEW &, int /*firstCell*/, int /*count*/) {}
    virtual void CursorChanged(const CURSOR_VIEW &) {}
    virtual void PointerChanged(const POINTER_VIEW &) {}
    virtual void Present() {}

    // The speaker and the run-time delay.
    virtual void SpeakerTone(unsigned /*frequency*/) {}
    virtual void Delay(unsigned milliseconds) = 0;

    // Input.
    virtual void Poll(INPUT_SINK &sink) = 0;
    virtual void WaitForInput(int timeoutMilliseconds) = 0;

    // The machine's settings: LC_ALL, LC_TIME, LC_NUMERIC, LC_MONETARY and LANG (the host
    // locale behind DOS's country information) and TORV_CODEPAGE. Null when not set. A
    // host on the user's machine reads the program's environment; a host for tests keeps
    // its own, so that what a test sees does not depend on where it runs.
    virtual const char *Setting(const char *name) { return std::getenv(name); }
};

} // namespace platform
