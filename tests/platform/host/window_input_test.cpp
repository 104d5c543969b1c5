/*
 * Feeds hand-made SDL events to a WINDOW_INPUT and compares the HOST_INPUT records it appends with
 * an expected line of text. The builders at the top make the events, Check passes them to
 * Translate in order, and Describe turns the collected records into one string, so that order,
 * flags and missing output are all compared together. Shift flags, toggles and the mouse position
 * carry over from event to event within a case, but not between cases. The last mouse test drives
 * its own translator because it also needs a pointer source.
 */
#include "platform/host/window_input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using platform::HOST_INPUT;
using platform::WINDOW_INPUT;

namespace
{

// [SECTION] Events as SDL gives them
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}
SDL_Event Down(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0)
{
    return KeyEvent(SDL_KEYDOWN, scancode, sym, mod);
}
SDL_Event Up(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0)
{
    return KeyEvent(SDL_KEYUP, scancode, sym, mod);
}
SDL_Event Text(const char *text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte is held back, so the text ends in a zero even when it
    // fills the array.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}
SDL_Event Motion(int x, int y)
{
    // The relative fields stay zero, so the movements expected below have to come from the
    // absolute position.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
SDL_Event Button(bool down, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// [SECTION] What comes out, as text
std::string Describe(const std::vector<HOST_INPUT> &inputs)
{
    // Every item starts with a space, which is why the expected strings do too.
    std::string text;
    for (const HOST_INPUT &i : inputs)
    {
        char item[64];
        switch (i.kind)
        {
        case HOST_INPUT::KEYSTROKE:
            // The high byte of the code is the scan code and the low byte the character: 1E61 is
            // the A key (1E) with 'a' (61). The flags after the slash are those the keystroke
            // itself carries.
            std::snprintf(item, sizeof item, " key %04X/%04X", i.code, i.shift);
            break;
        case HOST_INPUT::SHIFT_STATE:
            std::snprintf(item, sizeof item, " shift %04X", i.shift);
            break;
        case HOST_INPUT::MOUSE:
            // The sign is printed for zero as well, so a step of one cell to the right reads
            // "+8,+0".
            std::snprintf(item, sizeof item, " mouse %u %+d,%+d/%04X", i.buttons, i.dx, i.dy, i.shift);
            break;
        case HOST_INPUT::BREAK:
            std::snprintf(item, sizeof item, " break");
            break;
        case HOST_INPUT::RESIZE:
            std::snprintf(item, sizeof item, " resize");
            break;
        }
        text += item;
    }
    // Gives events that must produce no input a visible expectation.
    return text.empty() ? " nothing" : text;
}

struct CASE
{
    const char *name;
    std::vector<SDL_Event> events;
    std::string expected;
};

platform::DISPLAY_VIEW TextScreen(int columns = 80)
{
    platform::DISPLAY_VIEW view;
    view.columns = columns;
    return view;
}
platform::DISPLAY_VIEW GraphicsScreen()
{
    // Mode 12h: 30 lines of 16 pixels make the 480, and the centre the mouse starts from is (320,
    // 240).
    platform::DISPLAY_VIEW view;
    view.mode = 0x12;
    view.textMode = false;
    view.lines = 30;
    view.width = 640;
    view.height = 480;
    return view;
}

// Each case on a fresh translator, code page 437.
void Check(const std::vector<CASE> &cases, const platform::DISPLAY_VIEW &screen = TextScreen())
{
    for (const CASE &c : cases)
    {
        WINDOW_INPUT input;
        // The screen comes before the events, since mouse positions are turned into movement by
        // its size and mode.
        input.SetScreen(screen);
        std::vector<HOST_INPUT> out;
        for (const SDL_Event &event : c.events)
            input.Translate(event, out);
        EXPECT_EQ(Describe(out), c.expected) << c.name;
    }
}

// [SECTION] Keys

TEST(WindowInput, CharactersComeFromTextEvents)
{
    // A key-down followed by its text must give one keystroke, not two. Text without a key-down
    // still gets a scan code where the character has a key: "ok" gives 18 for 'o' and 25 for 'k',
    // while C3 A9 becomes character 82 of the code page with scan code 0. For AltGr+Q the '@'
    // takes the scan code of the 2 key (03), not that of Q, and its keystroke carries no Alt flag,
    // so it is not mistaken for an Alt combination.
    Check({
        {"a", {Down(SDL_SCANCODE_A, 'a'), Text("a")}, " key 1E61/0000"},
        {"Shift a",
         {Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Down(SDL_SCANCODE_A, 'a', KMOD_LSHIFT), Text("A")},
         " shift 0002 key 1E41/0002"},
        {"Shift 1", {Down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT), Down(SDL_SCANCODE_1, '1', KMOD_RSHIFT), Text("!")},
         " shift 0001 key 0221/0001"},
        {"space", {Down(SDL_SCANCODE_SPACE, ' '), Text(" ")}, " key 3920/0000"},
        {"a character of the code page", {Text("\xC3\xA9")}, " key 0082/0000"},
        {"a character the code page lacks", {Text("\xE2\x82\xAC")}, " nothing"},
        {"two characters at once", {Text("ok")}, " key 186F/0000 key 256B/0000"},
        {"AltGr types", {Down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Down(SDL_SCANCODE_Q, 'q', KMOD_RALT), Text("@")},
         " shift 0808 key 0340/0000"},
    });
}

TEST(WindowInput, CtrlAndAltTakeTheKeysCharacter)
{
    // With Ctrl or Alt down the keystroke comes from the key-down, and a text event that follows
    // adds nothing. Ctrl+C is 'c' (63) cut to its low five bits, 03, under scan code 2E; Alt+X has
    // character 0. The flags name both the modifier and its side: 0004 is Ctrl, with 0100 for the
    // left key or 0400 for the right.
    Check({
        {"Ctrl C", {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Down(SDL_SCANCODE_C, 'c', KMOD_LCTRL), Text("c")},
         " shift 0104 key 2E03/0104"},
        {"right Ctrl A", {Down(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL), Down(SDL_SCANCODE_A, 'a', KMOD_RCTRL)},
         " shift 0404 key 1E01/0404"},
        {"Alt X", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Down(SDL_SCANCODE_X, 'x', KMOD_LALT), Text("x")},
         " shift 0208 key 2D00/0208"},
        {"Alt 1", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Down(SDL_SCANCODE_1, '1', KMOD_LALT)},
         " shift 0208 key 7800/0208"},
        {"Alt alone", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Up(SDL_SCANCODE_LALT, SDLK_LALT)},
         " shift 0208 shift 0000"},
        {"Ctrl Break",
         {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL)},
         " shift 0104 break"},
        {"Pause alone", {Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, " nothing"},
    });
}

TEST(WindowInput, KeysThatAreNotCharacters)
{
    // Flags are taken from the event's modifiers even when no Shift or Ctrl key-down came before,
    // and the change is reported ahead of the key. The low byte E0 tells a grey key from its
    // keypad twin: 48E0 against 4800. Num Lock and Shift cancel each other on the keypad, so
    // either one alone gives the digit (4838) and both give the arrow (4800). Closing the window
    // carries the Shift flag in the keystroke, without a separate shift record.
    Check({
        {"Escape", {Down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, " key 011B/0000"},
        {"Enter", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN)}, " key 1C0D/0000"},
        {"Backspace", {Down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, " key 0E08/0000"},
        {"Shift Tab", {Down(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT)}, " shift 0002 key 0F00/0002"},
        {"F1", {Down(SDL_SCANCODE_F1, SDLK_F1)}, " key 3B00/0000"},
        {"Ctrl F12", {Down(SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL)}, " shift 0104 key 8A00/0104"},
        {"grey Up", {Down(SDL_SCANCODE_UP, SDLK_UP)}, " key 48E0/0000"},
        {"grey Delete", {Down(SDL_SCANCODE_DELETE, SDLK_DELETE)}, " key 53E0/0000"},
        {"Ctrl grey Right", {Down(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL)}, " shift 0104 key 74E0/0104"},
        {"keypad 8", {Down(SDL_SCANCODE_KP_8, SDLK_KP_8)}, " key 4800/0000"},
        {"keypad 8 with Num Lock", {Down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8")}, " shift 0020 key 4838/0020"},
        {"keypad 8 with Num Lock and Shift", {Down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT)},
         " shift 0022 key 4800/0022"},
        {"keypad 8 with Shift: the digit, once (the text it brings is the same key)",
         {Down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT), Text("8")}, " shift 0002 key 4838/0002"},
        {"keypad 4 said to be without Num Lock, though the text came: the one key",
         {Down(SDL_SCANCODE_KP_4, SDLK_KP_4), Text("4")}, " key 4B00/0000"},
        {"keypad plus", {Down(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), Text("+")}, " key 4E2B/0000"},
        {"keypad Enter", {Down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, " key E00D/0000"},
        {"closing the window", {Quit()}, " key 5600/0002"},
    });
}

TEST(WindowInput, TheShiftFlagsFollowTheModifiersAndTheLocks)
{
    // Insert flips flag 0080 on the press, and its release reports nothing. Caps Lock has two
    // flags, 4000 while the key is held and 0040 while the lock is on, so the release takes 4040
    // to 0040.
    Check({
        {"Insert toggles",
         {Down(SDL_SCANCODE_INSERT, SDLK_INSERT), Up(SDL_SCANCODE_INSERT, SDLK_INSERT), Down(SDL_SCANCODE_INSERT, SDLK_INSERT)},
         " shift 0080 key 52E0/0080 shift 0000 key 52E0/0000"},
        {"Caps Lock held and on",
         {Down(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS), Up(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS),
          Down(SDL_SCANCODE_A, 'a', KMOD_CAPS), Text("A")},
         " shift 4040 shift 0040 key 1E41/0040"},
        {"both Shifts, then one", {Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
                                   Down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_LSHIFT | KMOD_RSHIFT),
                                   Up(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_RSHIFT)},
         " shift 0002 shift 0003 shift 0001"},
    });
}

// [SECTION] The mouse

TEST(WindowInput, MouseReportsInTextCells)
{
    // Movement counts from the centre cell (40, 12), and a cell is 8 units both ways although it
    // is 16 pixels high. Motion that stays in the cell is not reported. A position outside is held
    // to the last cell, (79, 24): 39 * 8 = 312 and 12 * 8 = 96. The buttons add up as left 1,
    // right 2 and middle 4, so right and middle together give 6.
    Check({
        {"a cell to the right of the centre", {Motion(41 * 8, 12 * 16)}, " mouse 0 +8,+0/0000"},
        {"motion within a cell", {Motion(41 * 8, 12 * 16), Motion(41 * 8 + 7, 12 * 16 + 15)}, " mouse 0 +8,+0/0000"},
        {"a press a line down: the motion first, then the press there",
         {Button(true, SDL_BUTTON_LEFT, 40 * 8, 13 * 16), Button(false, SDL_BUTTON_LEFT, 40 * 8, 13 * 16)},
         " mouse 0 +0,+8/0000 mouse 1 +0,+0/0000 mouse 0 +0,+0/0000"},
        {"right and middle", {Button(true, SDL_BUTTON_RIGHT, 40 * 8, 12 * 16), Button(true, SDL_BUTTON_MIDDLE, 40 * 8, 12 * 16)},
         " mouse 2 +0,+0/0000 mouse 6 +0,+0/0000"},
        {"beyond the screen", {Motion(1000, 1000)}, " mouse 0 +312,+96/0000"},
        {"with Shift held", {Down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Motion(0, 0)},
         " shift 0002 mouse 0 -320,-96/0002"},
    });
    // With forty columns a cell is 16 units wide, so cell 21 is +16 from the centre cell 20.
    Check({{"forty columns", {Motion(21 * 8, 12 * 16)}, " mouse 0 +16,+0/0000"}}, TextScreen(40));
}

TEST(WindowInput, MouseReportsInGraphicsPixelsFromTheDriversPointer)
{
    // In graphics the unit is the pixel: 330 - 320 = +10 and 235 - 240 = -5. Motion to the centre
    // itself changes nothing and gives no record.
    Check({
        {"from the centre", {Motion(330, 235)}, " mouse 0 +10,-5/0000"},
        {"one pixel", {Motion(320, 240), Motion(321, 240)}, " mouse 0 +1,+0/0000"},
    },
          GraphicsScreen());

    // The program placed the driver's pointer: motion counts from there.
    WINDOW_INPUT input;
    input.SetScreen(GraphicsScreen());
    int driverX = 100, driverY = 50;
    // The variables are captured by reference, so a later change of driverX is seen by the next
    // Translate.
    input.SetPointerSource([&](int &x, int &y) {
        x = driverX;
        y = driverY;
        return true;
    });
    std::vector<HOST_INPUT> out;
    input.Translate(Motion(110, 50), out);
    // Stands for the program moving the pointer between two events. The next movement is 110 - 400
    // = -290, where counting from the previous event would give 0.
    driverX = 400;
    input.Translate(Motion(110, 60), out);
    EXPECT_EQ(Describe(out), " mouse 0 +10,+0/0000 mouse 0 -290,+10/0000");
}

} // namespace
