// The keyboard: one BIOS key per poll, turned into a DEV_KEYBOARD event.
//
// The key's character is the global character map's character for the BIOS byte, for
// every key: Ctrl-A gives what the code page shows for 01h (the face U+263A), a key of the
// cursor block what it shows for E0h. KeyTypesCharacter tells a text which keys type;
// Shift and Ctrl become the event's modifier flags (Alt stays in the shift state, 8).
// Alt pressed and released with no key between posts SYS_MENU_KEY (the menu bar's key).
// Ctrl-C and Ctrl-Break come first: they are posted at the front of the queue with the
// event type breakEventType.
#pragma once

#include "foundation/root.hpp"
#include "kernel/event/input_device.hpp"

#include <cstdint>

class UI_KEYBOARD_DEVICE : public UI_INPUT_DEVICE, public TRV_ROOT
{
public:
    // Chooses the BIOS keyboard functions and installs the break handlers.
    explicit UI_KEYBOARD_DEVICE(EVENT_TYPE state = DEV_ON);
    // Puts the break vectors back.
    ~UI_KEYBOARD_DEVICE() override;

    // DEV_ON and DEV_OFF become the state; every message is answered with the state.
    EVENT_TYPE Control(const UI_EVENT &message) override;
    // Reads at most one key; keys typed ahead wait in the BIOS buffer.
    void CheckInput() override;

    // The event type of Ctrl-C and Ctrl-Break (ACT_QUIT); 0 makes the break keys end the
    // program instead.
    static EVENT_TYPE breakEventType;
    // Lone-Alt tracking.
    enum ALT_STATE : std::int16_t
    {
        ALT_IDLE = 0,
        ALT_ALONE = 1,    // Alt is down and no key came yet
        ALT_WITH_KEY = 2, // a key came while Alt was down
    };
    static std::int16_t altState;

    // The BIOS codes of the break keys.
    static constexpr std::uint16_t CTRL_C_CODE = 0x2E03;
    static constexpr std::uint16_t CTRL_BREAK_CODE = 0x0000;
    // hardwareCode of a double-byte character.
    static constexpr std::uint16_t DOUBLE_BYTE_CODE = 0xFFFF;
};

// Whether a keyboard event's key types its character into a text. A control byte (Ctrl
// and a letter, Tab, Enter, Escape, Backspace) and the cursor block's byte E0h that came
// with a scan code belong to a key with a meaning of its own: its character is what the
// code page shows for the byte, and typing it would put a face or a Greek letter where
// the user pressed Ctrl-A or Ctrl-Up. Without a scan code (Alt and the keypad digits) the
// byte was typed as the character it shows.
bool KeyTypesCharacter(const UI_EVENT &event);
