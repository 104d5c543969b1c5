// Sections: tables; shift flags; keys; text; the mouse.

#include "platform/host/window_input.hpp"

#include "platform/bios/keys.hpp"
#include "platform/host/typed_keys.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <string_view>

namespace platform
{

namespace
{

// [SECTION] Tables
struct SCANCODE_KEY
{
    SDL_Scancode scancode;
    KEY key;
    bool numberKey; // a keypad key that types its digit with Num Lock
    bool typesText; // SDL may send a text event for it as well (a number key when it gives its digit)
};

// clang-format off
const SCANCODE_KEY scancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE, false, false},     {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE, false, false},
    {SDL_SCANCODE_TAB, KEY_TAB, false, false},           {SDL_SCANCODE_RETURN, KEY_ENTER, false, false},
    {SDL_SCANCODE_F1, KEY_F1, false, false},             {SDL_SCANCODE_F2, KEY_F2, false, false},
    {SDL_SCANCODE_F3, KEY_F3, false, false},             {SDL_SCANCODE_F4, KEY_F4, false, false},
    {SDL_SCANCODE_F5, KEY_F5, false, false},             {SDL_SCANCODE_F6, KEY_F6, false, false},
    {SDL_SCANCODE_F7, KEY_F7, false, false},             {SDL_SCANCODE_F8, KEY_F8, false, false},
    {SDL_SCANCODE_F9, KEY_F9, false, false},             {SDL_SCANCODE_F10, KEY_F10, false, false},
    {SDL_SCANCODE_F11, KEY_F11, false, false},           {SDL_SCANCODE_F12, KEY_F12, false, false},
    {SDL_SCANCODE_UP, KEY_UP, false, false},             {SDL_SCANCODE_DOWN, KEY_DOWN, false, false},
    {SDL_SCANCODE_LEFT, KEY_LEFT, false, false},         {SDL_SCANCODE_RIGHT, KEY_RIGHT, false, false},
    {SDL_SCANCODE_HOME, KEY_HOME, false, false},         {SDL_SCANCODE_END, KEY_END, false, false},
    {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP, false, false},    {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN, false, false},
    {SDL_SCANCODE_INSERT, KEY_INSERT, false, false},     {SDL_SCANCODE_DELETE, KEY_DELETE, false, false},
    {SDL_SCANCODE_KP_8, KEYPAD_UP, true, true},          {SDL_SCANCODE_KP_2, KEYPAD_DOWN, true, true},
    {SDL_SCANCODE_KP_4, KEYPAD_LEFT, true, true},        {SDL_SCANCODE_KP_6, KEYPAD_RIGHT, true, true},
    {SDL_SCANCODE_KP_7, KEYPAD_HOME, true, true},        {SDL_SCANCODE_KP_1, KEYPAD_END, true, true},
    {SDL_SCANCODE_KP_9, KEYPAD_PAGE_UP, true, true},     {SDL_SCANCODE_KP_3, KEYPAD_PAGE_DOWN, true, true},
    {SDL_SCANCODE_KP_0, KEYPAD_INSERT, true, true},      {SDL_SCANCODE_KP_PERIOD, KEYPAD_DELETE, true, true},
    {SDL_SCANCODE_KP_5, KEYPAD_CENTRE, true, true},      {SDL_SCANCODE_KP_ENTER, KEYPAD_ENTER, false, false},
    {SDL_SCANCODE_KP_DIVIDE, KEYPAD_SLASH, false, true}, {SDL_SCANCODE_KP_MULTIPLY, KEYPAD_STAR, false, true},
    {SDL_SCANCODE_KP_MINUS, KEYPAD_MINUS, false, true},  {SDL_SCANCODE_KP_PLUS, KEYPAD_PLUS, false, true},
};
// clang-format on

// The lock keys' "held" flags.
struct LOCK_KEY
{
    SDL_Scancode scancode;
    std::uint16_t held;
};
const LOCK_KEY lockKeys[] = {
    {SDL_SCANCODE_NUMLOCKCLEAR, SHIFT_NUM_DOWN},
    {SDL_SCANCODE_CAPSLOCK, SHIFT_CAPS_DOWN},
    {SDL_SCANCODE_SCROLLLOCK, SHIFT_SCROLL_DOWN},
};

// SDL's modifier bits as BIOS shift flags.
struct MODIFIER
{
    std::uint16_t sdl;
    std::uint16_t shift;
};
const MODIFIER modifierFlags[] = {
    {KMOD_LSHIFT, SHIFT_LEFT},
    {KMOD_RSHIFT, SHIFT_RIGHT},
    {KMOD_LCTRL, SHIFT_CTRL | SHIFT_LEFT_CTRL_DOWN},
    {KMOD_RCTRL, SHIFT_CTRL | SHIFT_RIGHT_CTRL_DOWN},
    {KMOD_LALT, SHIFT_ALT | SHIFT_LEFT_ALT_DOWN},
    {KMOD_RALT, SHIFT_ALT | SHIFT_RIGHT_ALT_DOWN},
    {KMOD_NUM, SHIFT_NUM_LOCK},
    {KMOD_CAPS, SHIFT_CAPS_LOCK},
    {KMOD_SCROLL, SHIFT_SCROLL_LOCK},
};

bool IsModifierKey(SDL_Scancode scancode)
{
    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

const std::uint16_t mouseButtonBits[] = {0, 1, 4, 2}; // SDL's left, middle, right

} // namespace

// [SECTION] Shift flags

std::uint16_t WINDOW_INPUT::Shift(std::uint16_t state) const
{
    std::uint16_t shift = locksHeld;
    for (const MODIFIER &m : modifierFlags)
        if (state & m.sdl) shift |= m.shift;
    if (insert) shift |= SHIFT_INSERT;
    return shift;
}

void WINDOW_INPUT::ShiftChanged(std::uint16_t state, std::vector<HOST_INPUT> &out)
{
    modifiers = state;
    const std::uint16_t shift = Shift(state);
    if (shift == postedShift) return;
    postedShift = shift;
    HOST_INPUT input;
    input.kind = HOST_INPUT::SHIFT_STATE;
    input.shift = shift;
    out.push_back(input);
}

// [SECTION] Keys

void WINDOW_INPUT::Translate(const SDL_Event &event, std::vector<HOST_INPUT> &out)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(event.key, out);
        break;
    case SDL_TEXTINPUT:
        Text(event.text.text, out);
        break;
    case SDL_MOUSEMOTION:
        Mouse(event.motion.x, event.motion.y, buttons, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (event.button.button < 1 || event.button.button > 3) break;
        const std::uint16_t bit = mouseButtonBits[event.button.button];
        const std::uint16_t now =
            static_cast<std::uint16_t>(event.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit);
        Mouse(event.button.x, event.button.y, now, out);
        break;
    }
    case SDL_QUIT:
        // The window is the program's: closing it leaves the program, whatever window
        // is in front of it (Alt-F4 would close only that window).
        PostKey(KEY_F3, WITH_SHIFT, out);
        break;
    default:
        break;
    }
}

void WINDOW_INPUT::Key(const SDL_KeyboardEvent &key, std::vector<HOST_INPUT> &out)
{
    const SDL_Scancode scancode = key.keysym.scancode;
    const bool down = key.type == SDL_KEYDOWN;
    for (const LOCK_KEY &lock : lockKeys)
        if (lock.scancode == scancode)
            locksHeld = static_cast<std::uint16_t>(down ? locksHeld | lock.held : locksHeld & ~lock.held);
    if (down && scancode == SDL_SCANCODE_INSERT && !(key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)))
        insert = !insert;
    if (down && scancode == SDL_SCANCODE_KP_0 && !(key.keysym.mod & KMOD_NUM)) insert = !insert;
    ShiftChanged(key.keysym.mod, out);
    if (!down || IsModifierKey(scancode)) return;
    dropText = false;
    const std::uint16_t shift = postedShift;
    if (scancode == SDL_SCANCODE_PAUSE)
    {
        if (shift & SHIFT_CTRL)
        {
            HOST_INPUT input;
            input.kind = HOST_INPUT::BREAK;
            out.push_back(input);
        }
        return;
    }
    for (const SCANCODE_KEY &k : scancodeKeys)
        if (k.scancode == scancode)
        {
            // Num Lock turns the number keys' Shift around: the digits without it. The
            // keystroke still carries the shift keys really held.
            std::uint16_t keyShift = shift;
            const bool numLock = (key.keysym.mod & KMOD_NUM) != 0;
            constexpr std::uint16_t ANY_SHIFT = SHIFT_LEFT | SHIFT_RIGHT;
            if (k.numberKey && numLock && !(shift & (SHIFT_CTRL | SHIFT_ALT)))
                keyShift = static_cast<std::uint16_t>((shift & ANY_SHIFT) ? shift & ~ANY_SHIFT : shift | SHIFT_LEFT);
            const std::uint16_t code = BiosKeystroke(k.key, keyShift);
            if (code != 0) PostKeystroke(code, shift, out);
            // The text such a key brings is the key just posted, whether the layout made
            // it a digit (Shift without Num Lock) or the lock state it came with differs.
            dropText = k.typesText;
            return;
        }
    // Character keys with Ctrl or the left Alt: the layout's character of the key.
    const bool command = (shift & SHIFT_CTRL) || (key.keysym.mod & KMOD_LALT);
    const SDL_Keycode sym = key.keysym.sym;
    if (command && sym >= 0x20 && sym < 0x7F)
    {
        std::uint16_t code = BiosKeystrokeForCharacter(static_cast<std::uint8_t>(sym), shift);
        if (code != 0) PostKeystroke(code, shift, out);
        dropText = true;
    }
}

// [SECTION] Text

void WINDOW_INPUT::Text(const char *text, std::vector<HOST_INPUT> &out)
{
    if (dropText || (modifiers & (KMOD_CTRL | KMOD_LALT)))
    {
        dropText = false;
        return;
    }
    // A typed character carries the shift keys except Alt (AltGr typed it).
    const std::uint16_t shift =
        static_cast<std::uint16_t>(postedShift & ~(SHIFT_ALT | SHIFT_LEFT_ALT_DOWN | SHIFT_RIGHT_ALT_DOWN));
    const std::string_view characters(text);
    std::size_t position = 0;
    char32_t c;
    while (NextUtf8(characters, position, c))
    {
        if (c < 0x20 || c == 0x7F) continue;
        PostTypedCharacter(c, shift, activeCodePage, out, true);
    }
}

// [SECTION] The mouse

void WINDOW_INPUT::SetScreen(const DISPLAY_VIEW &view)
{
    textMode = view.textMode;
    columns = std::max(1, view.columns);
    lines = std::max(1, view.lines);
    width = std::max(1, view.width);
    height = std::max(1, view.height);
    pointerX = pointerY = -1;
}

void WINDOW_INPUT::Mouse(int x, int y, std::uint16_t now, std::vector<HOST_INPUT> &out)
{
    int targetX, targetY, perX, perY;
    if (textMode)
    {
        targetX = std::clamp(x / CELL_WIDTH, 0, columns - 1);
        targetY = std::clamp(y / CELL_HEIGHT, 0, lines - 1);
        perX = MickeysPerColumn();
        perY = 8;
    }
    else
    {
        targetX = std::clamp(x, 0, width - 1);
        targetY = std::clamp(y, 0, height - 1);
        perX = perY = 1;
    }
    int driverX = 0, driverY = 0;
    if (pointerSource && pointerSource(driverX, driverY))
    {
        pointerX = driverX / perX;
        pointerY = driverY / perY;
    }
    else if (pointerX < 0)
    {
        pointerX = textMode ? columns / 2 : width / 2;
        pointerY = textMode ? lines / 2 : height / 2;
    }
    int dx = (targetX - pointerX) * perX;
    int dy = (targetY - pointerY) * perY;
    const bool pressed = now != buttons;
    if (dx == 0 && dy == 0 && !pressed) return; // motion within the cell, or none
    pointerX = targetX;
    pointerY = targetY;
    HOST_INPUT input;
    input.kind = HOST_INPUT::MOUSE;
    input.shift = postedShift;
    // A press or release away from where the last report left the pointer: the motion
    // goes first, on its own, so that the press is where the pointer went.
    if (pressed && (dx != 0 || dy != 0))
    {
        input.buttons = buttons;
        input.dx = static_cast<std::int16_t>(dx);
        input.dy = static_cast<std::int16_t>(dy);
        out.push_back(input);
        dx = dy = 0;
    }
    buttons = now;
    input.buttons = now;
    input.dx = static_cast<std::int16_t>(dx);
    input.dy = static_cast<std::int16_t>(dy);
    out.push_back(input);
}

} // namespace platform
