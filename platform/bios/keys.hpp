// The keystrokes of the enhanced BIOS keyboard (scan code << 8 | character), as the
// BIOS makes them from the keys and the shift keys. Hosts use these to turn their own
// key events into BIOS keystrokes.
#pragma once

#include <cstdint>

namespace platform
{

// The keys that are not characters. The grey block between the typewriter keys and the
// keypad gives 0E0h as character byte; the keypad's keys (Num Lock off) give 0.
enum KEY : std::uint8_t
{
    KEY_ESCAPE,
    KEY_BACKSPACE,
    KEY_TAB,
    KEY_ENTER,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12,
    KEY_UP,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_HOME,
    KEY_END,
    KEY_PAGE_UP,
    KEY_PAGE_DOWN,
    KEY_INSERT,
    KEY_DELETE,
    KEYPAD_UP,
    KEYPAD_DOWN,
    KEYPAD_LEFT,
    KEYPAD_RIGHT,
    KEYPAD_HOME,
    KEYPAD_END,
    KEYPAD_PAGE_UP,
    KEYPAD_PAGE_DOWN,
    KEYPAD_INSERT,
    KEYPAD_DELETE,
    KEYPAD_CENTRE,
    KEYPAD_ENTER,
    KEYPAD_SLASH,
    KEYPAD_STAR,
    KEYPAD_MINUS,
    KEYPAD_PLUS,
    KEY_COUNT
};

// The keystroke of a key with the shift flags (SHIFT_ flags of platform/host/host.hpp:
// either Shift, Ctrl, Alt; Alt wins over Ctrl, Ctrl over Shift); 0 when the BIOS gives
// that combination no keystroke.
std::uint16_t BiosKeystroke(KEY key, std::uint16_t shift);

// The keystroke of a character typed on the US layout: `character` is what the key
// typed (already shifted: 'A', '!'), a byte of the code page. With Ctrl the control
// keystroke (Ctrl+C gives 2E03h), with Alt the scan code and character 0; 0 when the
// BIOS has no keystroke for that. Bytes above 7Fh come with scan code 0.
std::uint16_t BiosKeystrokeForCharacter(std::uint8_t character, std::uint16_t shift);
// Whether typing the character on the US layout holds Shift (capitals and the shifted
// symbols).
bool IsShiftedOnUsLayout(std::uint8_t character);

// The two keys the program treats as break keys.
constexpr std::uint16_t KEYSTROKE_CTRL_BREAK = 0x0000;
constexpr std::uint16_t KEYSTROKE_CTRL_C = 0x2E03;

} // namespace platform
