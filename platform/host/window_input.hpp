// The window's input turned into what the virtual PC's keyboard BIOS and mouse driver
// take: SDL events in, HOST_INPUTs out.
//
// - Keys that are not characters (Esc, Backspace, Tab, Enter, F1-F12, the grey cursor
//   block, the keypad) come from their key-down events by the key's place on the keyboard
//   (scan code), as BIOS keystrokes with the shift flags; with Num Lock on (and Shift not
//   held) the keypad's number keys type their digits. The text event such a key also
//   brings is dropped.
// - Characters come from the text events (the keyboard layout and the input method have
//   done their work): the US layout's keystrokes for ASCII, the active code page's byte
//   otherwise (platform/host/typed_keys.hpp). With Ctrl or the left Alt held the
//   character keys come from their key-down events instead (Ctrl-C is 2E03h, Alt-X 2D00h),
//   and text events are dropped; the right Alt alone is AltGr and types.
// - The shift keys: every change of Shift, Ctrl, Alt and the lock keys is posted as a
//   shift state, and each keystroke carries the flags; Insert toggles the insert flag.
//   Ctrl with Pause (Break) is the break key.
// - The mouse: the buttons now down and the motion in mickeys that takes the driver's
//   pointer to the place under the window's pointer: in a graphics mode a mickey per
//   pixel, in a text mode 8 per cell (16 per column on a 40-column mode) with motion
//   within a cell dropped. The motion counts from where the driver has its pointer,
//   asked at each report (the program may have placed it), else (no answer, as while
//   reports are still on their way to it) from the last report. A press or release away
//   from there comes as the motion first and then the press, so that it is where the
//   pointer went.
//   Positions are in the picture's pixels (the window scales its events to them), 8 x 16
//   per text cell.
// - Closing the window is Shift-F3, the program's own key for leaving it.
//
// Pure: no SDL call, no clock, so tests feed it events they make.
#pragma once

#include "platform/host/host.hpp"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform
{

class WINDOW_INPUT
{
public:
    static constexpr int CELL_WIDTH = 8;
    static constexpr int CELL_HEIGHT = 16;

    // The mode the picture shows (text cells or graphics pixels) and the code page that
    // characters are typed in.
    void SetScreen(const DISPLAY_VIEW &view);
    void SetCodePage(int codePage) { activeCodePage = codePage; }

    // Where the mouse driver has its pointer, in its virtual pixels; false when it cannot
    // say.
    using POINTER_SOURCE = std::function<bool(int &x, int &y)>;
    void SetPointerSource(POINTER_SOURCE source) { pointerSource = std::move(source); }

    void Translate(const SDL_Event &event, std::vector<HOST_INPUT> &out);

private:
    void Key(const SDL_KeyboardEvent &key, std::vector<HOST_INPUT> &out);
    void Text(const char *text, std::vector<HOST_INPUT> &out);
    void Mouse(int x, int y, std::uint16_t buttons, std::vector<HOST_INPUT> &out);
    std::uint16_t Shift(std::uint16_t modifiers) const;
    void ShiftChanged(std::uint16_t modifiers, std::vector<HOST_INPUT> &out);
    int MickeysPerColumn() const { return columns == 40 ? 16 : 8; }

    bool textMode = true;
    int columns = 80, lines = 25;
    int width = 0, height = 0;
    int activeCodePage = 437;
    std::uint16_t modifiers = 0;     // SDL's modifier state of the last key event
    std::uint16_t locksHeld = 0;     // SHIFT_NUM_DOWN, SHIFT_CAPS_DOWN, SHIFT_SCROLL_DOWN
    bool insert = false;             // the insert flag's toggle
    std::uint16_t postedShift = 0;   // the shift state last posted
    bool dropText = false;           // the next text event belongs to a key already posted
    std::uint16_t buttons = 0;
    int pointerX = -1, pointerY = -1; // text: the cell; graphics: the pixel
    POINTER_SOURCE pointerSource;
};

} // namespace platform
