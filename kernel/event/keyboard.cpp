#include "kernel/event/keyboard.hpp"

#include "foundation/text/character_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/hardware.hpp"

EVENT_TYPE UI_KEYBOARD_DEVICE::breakEventType = ACT_QUIT;
std::int16_t UI_KEYBOARD_DEVICE::altState = UI_KEYBOARD_DEVICE::ALT_IDLE;

namespace
{

// BIOS shift-flag bits.
constexpr std::uint16_t SHIFT_KEYS = 0x03; // right and left Shift
constexpr std::uint16_t CTRL_KEY = 0x04;
constexpr std::uint16_t ALT_KEY = 0x08;

// The character byte of the keys of the separate cursor block.
constexpr std::uint8_t GREY_KEY_BYTE = 0xE0;

// The character of a key: the code page map's character for the BIOS byte (or the lead
// and trail bytes of a double-byte character), whatever key gave it.
TRV_ICHAR KeyCharacter(std::uint16_t hardwareCode, std::uint16_t raw)
{
    // Lead byte then trail byte; a single byte on its own.
    char bytes[2];
    int count = 0;
    if (hardwareCode == UI_KEYBOARD_DEVICE::DOUBLE_BYTE_CODE) bytes[count++] = static_cast<char>(raw >> 8);
    bytes[count++] = static_cast<char>(raw & 0xFF);
    return TRV_CHARACTER_MAP::Global()->ToUnicodeChar(bytes, count);
}

} // namespace

bool KeyTypesCharacter(const UI_EVENT &event)
{
    if (event.hardwareCode == UI_KEYBOARD_DEVICE::DOUBLE_BYTE_CODE) return true;
    const auto byte = static_cast<std::uint8_t>(event.hardwareCode & 0xFF);
    const auto scan = static_cast<std::uint8_t>(event.hardwareCode >> 8);
    return scan == 0 || (byte >= 0x20 && byte != 0x7F && byte != GREY_KEY_BYTE);
}

UI_KEYBOARD_DEVICE::UI_KEYBOARD_DEVICE(EVENT_TYPE stateValue) : UI_INPUT_DEVICE(DEV_KEYBOARD, stateValue)
{
    ready = 1;
    breakEventTypeSource = &breakEventType;
    InstallKeyboard();
}

UI_KEYBOARD_DEVICE::~UI_KEYBOARD_DEVICE()
{
    if (ready)
    {
        RestoreBreakVectors();
        ready = 0;
    }
}

EVENT_TYPE UI_KEYBOARD_DEVICE::Control(const UI_EVENT &message)
{
    if (message.eventType == DEV_ON || message.eventType == DEV_OFF) state = message.eventType;
    return state;
}

void UI_KEYBOARD_DEVICE::CheckInput()
{
    if (!ready) return;
    std::uint16_t shiftState = 0;
    if (!KeyWaiting(shiftState))
    {
        if (shiftState & ALT_KEY)
        {
            if (altState == ALT_IDLE) altState = ALT_ALONE;
            return;
        }
        if (altState == ALT_ALONE && state != DEV_OFF && globalInputManager)
            globalInputManager->PostEvent(UI_EVENT(SYS_MENU_KEY, 0, UI_KEY_INFO{0, 0}), POST_AT_BACK);
        altState = ALT_IDLE;
        return;
    }

    if (altState == ALT_ALONE) altState = ALT_WITH_KEY;
    std::uint16_t hardwareCode = 0, raw = 0;
    ReadKey(hardwareCode, shiftState, raw);
    UI_EVENT event(DEV_KEYBOARD, hardwareCode);
    if (shiftState & SHIFT_KEYS) event.modifierFlags |= MODIFIER_SHIFT;
    if (shiftState & CTRL_KEY) event.modifierFlags |= MODIFIER_CTRL;

    event.detail.keyInfo = UI_KEY_INFO{shiftState, KeyCharacter(hardwareCode, raw)};

    if (state == DEV_OFF || !globalInputManager) return;
    if (hardwareCode == CTRL_C_CODE || hardwareCode == CTRL_BREAK_CODE)
    {
        event.eventType = breakEventType;
        globalInputManager->PostEvent(event, POST_AT_FRONT);
    }
    else
        globalInputManager->PostEvent(event, POST_AT_BACK);
}
