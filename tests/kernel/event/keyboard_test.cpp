/*
 * Checks how the keyboard device turns BIOS keystrokes and shift states into queued events. Each
 * test scripts keys on the headless host, then has the device checked either through the manager's
 * fetch or by calling CheckInput directly, and compares the events that come out. The global
 * character map decides the character of a key, while the static breakEventType and altState steer
 * the break and menu events. Because those statics outlive a device, every test starts by
 * resetting them, through the fixture or by hand. Keys must be scripted before the poll that is to
 * read them.
 */
#include "tests/kernel/event/input_fixture.hpp"

#include "foundation/text/character_map.hpp"
#include "kernel/screen/text_screen.hpp"
#include "platform/bios/keys.hpp"

#include <optional>
#include <vector>

namespace
{

using platform::BiosKeystroke;
using platform::BiosKeystrokeForCharacter;
using platform::SHIFT_ALT;
using platform::SHIFT_CTRL;
using platform::SHIFT_LEFT;
using platform::SHIFT_RIGHT;

class Keyboard : public INPUT_TEST
{
protected:
    // The manager owns the keyboard from here on and deletes it in its destructor, so the fixture
    // must not delete it as well.
    Keyboard() { manager.AddDevice(keyboard); }

    // One poll and the event it gave, if any.
    std::optional<UI_EVENT> Poll()
    {
        // Success is the return value 0, not the event's type: an event whose type is itself 0
        // still counts as one.
        UI_EVENT event;
        if (manager.FetchEvent(event, FETCH_NO_WAIT) != 0) return std::nullopt;
        return event;
    }
    // Makes a fixed number of polls instead of stopping at the first empty one, because a step
    // such as pressing Alt gives no event although more of the script follows.
    std::vector<UI_EVENT> PollAll(int polls)
    {
        std::vector<UI_EVENT> events;
        for (int i = 0; i < polls; ++i)
            if (std::optional<UI_EVENT> event = Poll()) events.push_back(*event);
        return events;
    }

    // The order of these members matters: the manager takes the screen's address, so the screen
    // must be built before it and destroyed after it.
    UI_TEXT_SCREEN screen{-1};
    UI_INPUT_MANAGER manager{&screen, DEFAULT_QUEUE_SIZE};
    UI_KEYBOARD_DEVICE *keyboard = new UI_KEYBOARD_DEVICE(DEV_ON);
};

TEST_F(Keyboard, EachPollReadsOneKey)
{
    machine.host.Type("ab");
    std::optional<UI_EVENT> first = Poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->eventType, DEV_KEYBOARD);
    // The high byte is the BIOS scan code and the low byte the character: 1Eh is the A key and 61h
    // is 'a'.
    EXPECT_EQ(first->hardwareCode, 0x1E61);
    EXPECT_EQ(first->detail.keyInfo.character, u'a');
    // The second key is still in the BIOS buffer, not in the queue.
    EXPECT_TRUE(DrainQueue(manager).empty());
    std::optional<UI_EVENT> second = Poll();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->hardwareCode, 0x3062);
    EXPECT_EQ(second->detail.keyInfo.character, u'b');
}

TEST_F(Keyboard, ShiftAndCtrlAreModifiersAndAltStaysInTheShiftState)
{
    struct CASE
    {
        const char *name;
        std::uint16_t code;
        std::uint16_t shift;
        // Either Shift key sets the same MODIFIER_SHIFT; only shiftState tells left from right.
        // Alt+F expects no flags at all, so code that looks for Alt has to read shiftState too.
        std::uint16_t modifiers;
        int character; // -1: not looked at
    };
    const CASE cases[] = {
        {"Tab", BiosKeystroke(platform::KEY_TAB, 0), 0, 0, u'\t'},
        {"Shift+Tab (left)", BiosKeystroke(platform::KEY_TAB, SHIFT_LEFT), SHIFT_LEFT, MODIFIER_SHIFT, 0},
        {"Shift+Tab (right)", BiosKeystroke(platform::KEY_TAB, SHIFT_RIGHT), SHIFT_RIGHT, MODIFIER_SHIFT, 0},
        {"Ctrl+Shift+Tab", BiosKeystroke(platform::KEY_TAB, SHIFT_CTRL | SHIFT_LEFT), SHIFT_CTRL | SHIFT_LEFT,
         MODIFIER_SHIFT | MODIFIER_CTRL, 0},
        {"Ctrl+Right", BiosKeystroke(platform::KEY_RIGHT, SHIFT_CTRL), SHIFT_CTRL, MODIFIER_CTRL, -1},
        {"A", BiosKeystrokeForCharacter('A', SHIFT_LEFT), SHIFT_LEFT, MODIFIER_SHIFT, u'A'},
        {"Alt+F", BiosKeystrokeForCharacter('f', SHIFT_ALT), SHIFT_ALT, 0, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        machine.host.Key(c.code, c.shift);
        std::optional<UI_EVENT> event = Poll();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->eventType, DEV_KEYBOARD);
        EXPECT_EQ(event->hardwareCode, c.code);
        EXPECT_EQ(event->modifierFlags, c.modifiers);
        // The low four bits of the BIOS shift byte are the two Shift keys, Ctrl and Alt; the mask
        // leaves out the lock states above them.
        EXPECT_EQ(event->detail.keyInfo.shiftState & 0x0F, c.shift);
        // Zero is a real expectation, a key without a character, so only a negative value skips
        // the check.
        if (c.character >= 0)
        {
            EXPECT_EQ(event->detail.keyInfo.character, c.character);
        }
    }
}

// The character of a key is the map's character for its BIOS byte, whichever key gave
// it: the start-up map shows the control bytes as glyphs (01h a face, 1Bh an arrow) and a
// loaded code set, like this stand-in, keeps them as control characters; the cursor
// block's byte E0h is the map's character for E0h under both.
TEST_F(Keyboard, TheCharacterOfAKeyIsTheMapsCharacterForItsByte)
{
    // Static storage keeps the table valid for as long as any map built on it may live.
    static std::uint16_t plainTable[256];
    for (int byte = 0; byte < 256; ++byte)
        plainTable[byte] = static_cast<std::uint16_t>(byte);
    // These two bytes leave the identity, so a raw byte passed through would be noticed: grey Up
    // carries E0h and must give 03B1h, not 00E0h.
    plainTable[0x82] = 0x00E9;
    plainTable[0xE0] = 0x03B1;

    struct CASE
    {
        const char *name;
        std::uint16_t code;
        std::uint16_t shift;
        TRV_ICHAR startUp;  // under the start-up map
        TRV_ICHAR codeSet;  // under the stand-in code set
        // One value serves both maps, since the answer cannot rest on the character alone: grey Up
        // and Alt+224 both give 03B1h under the code set, yet only Alt+224, which has no scan
        // code, types it.
        bool types;         // KeyTypesCharacter
    };
    const CASE cases[] = {
        {"Ctrl-A", BiosKeystrokeForCharacter('a', SHIFT_CTRL), SHIFT_CTRL, 0x263A, 0x0001, false},
        {"Ctrl-Z", BiosKeystrokeForCharacter('z', SHIFT_CTRL), SHIFT_CTRL, 0x2192, 0x001A, false},
        {"Escape", BiosKeystroke(platform::KEY_ESCAPE, 0), 0, 0x2190, 0x001B, false},
        {"Backspace", BiosKeystroke(platform::KEY_BACKSPACE, 0), 0, 0x25D8, 0x0008, false},
        {"Ctrl+Backspace", BiosKeystroke(platform::KEY_BACKSPACE, SHIFT_CTRL), SHIFT_CTRL, 0x2302, 0x007F, false},
        {"Enter", BiosKeystroke(platform::KEY_ENTER, 0), 0, 0x000D, 0x000D, false},
        {"keypad Enter", BiosKeystroke(platform::KEYPAD_ENTER, 0), 0, 0x000D, 0x000D, false},
        {"Tab", BiosKeystroke(platform::KEY_TAB, 0), 0, 0x0009, 0x0009, false},
        {"grey Up", BiosKeystroke(platform::KEY_UP, 0), 0, 0x00D3, 0x03B1, false},
        {"Ctrl+grey Up", BiosKeystroke(platform::KEY_UP, SHIFT_CTRL), SHIFT_CTRL, 0x00D3, 0x03B1, false},
        {"keypad Up", BiosKeystroke(platform::KEYPAD_UP, 0), 0, 0, 0, false},
        {"F1", BiosKeystroke(platform::KEY_F1, 0), 0, 0, 0, false},
        {"Alt+X", BiosKeystrokeForCharacter('x', SHIFT_ALT), SHIFT_ALT, 0, 0, false},
        {"e acute", 0x0082, 0, 0x00E9, 0x00E9, true},
        {"keypad slash", BiosKeystroke(platform::KEYPAD_SLASH, 0), 0, u'/', u'/', true},
        {"space", BiosKeystrokeForCharacter(' ', 0), 0, u' ', u' ', true},
        {"a", BiosKeystrokeForCharacter('a', 0), 0, u'a', u'a', true},
        // Alt and the keypad digits give a byte without a scan code: the character typed.
        {"Alt+224 on the keypad", 0x00E0, 0, 0x00D3, 0x03B1, true},
        {"Alt+1 on the keypad", 0x0001, 0, 0x263A, 0x0001, true},
    };
    for (const bool startUpMap : {true, false})
    {
        // SetGlobal gives back the map it replaces, which is then the caller's to delete; the new
        // one stays installed for the whole pass.
        if (startUpMap)
            InstallStartupCharacterMap();
        else
            delete TRV_CHARACTER_MAP::SetGlobal(new TRV_CHARACTER_MAP(u"IBM_437", plainTable, 0));
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (startUpMap ? " (start-up map)" : " (code set)"));
            machine.host.Key(c.code, c.shift);
            std::optional<UI_EVENT> event = Poll();
            ASSERT_TRUE(event);
            EXPECT_EQ(event->hardwareCode, c.code);
            EXPECT_EQ(event->detail.keyInfo.character, startUpMap ? c.startUp : c.codeSet);
            EXPECT_EQ(KeyTypesCharacter(*event), c.types);
        }
    }
    // The code set of the second pass is still the global map and no fixture member owns it, so it
    // is removed here.
    TRV_CHARACTER_MAP::DeleteGlobal();
}

TEST_F(Keyboard, AltAloneIsTheMenuKeyAndAltWithAKeyIsNot)
{
    // Pressed and released alone: one menu key.
    machine.host.Shift(SHIFT_ALT).Shift(0);
    // There are more polls than script steps, so a second menu key or a late one would show up in
    // the count.
    std::vector<UI_EVENT> events = PollAll(4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventType, SYS_MENU_KEY);
    EXPECT_EQ(events[0].detail.keyInfo.character, 0);
    EXPECT_EQ(UI_KEYBOARD_DEVICE::altState, UI_KEYBOARD_DEVICE::ALT_IDLE);

    // Alt+F: the key only.
    const std::uint16_t altF = BiosKeystrokeForCharacter('f', SHIFT_ALT);
    // Alt is already down when F arrives, and its release afterwards must not add a SYS_MENU_KEY.
    machine.host.Shift(SHIFT_ALT).Key(altF, SHIFT_ALT).Shift(0);
    events = PollAll(4);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventType, DEV_KEYBOARD);
    EXPECT_EQ(events[0].hardwareCode, altF);

    // Held down: nothing yet.
    machine.host.Shift(SHIFT_ALT);
    EXPECT_TRUE(PollAll(3).empty());
    // The press is remembered as ALT_ALONE and the decision waits for the release. The state is
    // static, so the next fixture has to put it back to ALT_IDLE.
    EXPECT_EQ(UI_KEYBOARD_DEVICE::altState, UI_KEYBOARD_DEVICE::ALT_ALONE);
}

TEST_F(Keyboard, TheBreakKeysComeBeforeEverythingQueued)
{
    machine.host.Type("abc");
    // CheckInput is called directly because Poll would also take each event out; here a, b and c
    // must stay queued.
    for (int i = 0; i < 3; ++i)
        keyboard->CheckInput();
    machine.host.Key(platform::KEYSTROKE_CTRL_C, SHIFT_CTRL);
    keyboard->CheckInput();
    machine.host.Break();
    keyboard->CheckInput();

    // Each break goes ahead of all that is queued, so the later one comes out first: a b c becomes
    // Ctrl+C a b c, then Ctrl+Break Ctrl+C a b c.
    const std::vector<UI_EVENT> events = DrainQueue(manager);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].eventType, ACT_QUIT);
    EXPECT_EQ(events[0].hardwareCode, platform::KEYSTROKE_CTRL_BREAK);
    EXPECT_EQ(events[1].eventType, ACT_QUIT);
    EXPECT_EQ(events[1].hardwareCode, platform::KEYSTROKE_CTRL_C);
    EXPECT_EQ(events[1].modifierFlags, MODIFIER_CTRL);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(events[2 + i].eventType, DEV_KEYBOARD);
        EXPECT_EQ(events[2 + i].detail.keyInfo.character, u'a' + i);
    }
}

TEST_F(Keyboard, TheBreakEventTypeIsTheKeyboards)
{
    UI_KEYBOARD_DEVICE::breakEventType = 0;
    machine.host.Key(platform::KEYSTROKE_CTRL_C, SHIFT_CTRL);
    std::optional<UI_EVENT> event = Poll();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->eventType, 0);
    EXPECT_EQ(event->hardwareCode, platform::KEYSTROKE_CTRL_C);
    // The handlers saw the same type: the program is to end in order.
    EXPECT_TRUE(BreakRequested());
}

TEST_F(Keyboard, AKeyboardThatIsOffConsumesKeysAndQueuesNothing)
{
    // The manager sends the new state and then queries the device, so this answer is the state the
    // keyboard really took.
    EXPECT_EQ(manager.ChangeDeviceState(DEV_KEYBOARD, DEV_OFF), DEV_OFF);
    machine.host.Type("x")
        .Key(platform::KEYSTROKE_CTRL_C, SHIFT_CTRL)
        .Pause()
        .Break()
        .Pause()
        .Shift(SHIFT_ALT)
        .Shift(0);
    EXPECT_TRUE(PollAll(8).empty());
    // An empty result alone could mean that the script was never reached; no steps left shows that
    // the polls went through it.
    EXPECT_EQ(machine.host.StepsLeft(), 0u);

    EXPECT_EQ(manager.ChangeDeviceState(DEV_KEYBOARD, DEV_ON), DEV_ON);
    machine.host.Type("y");
    // The first event after switching on is y, so neither the earlier x nor the break or Alt was
    // held back for later.
    std::optional<UI_EVENT> event = Poll();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->detail.keyInfo.character, u'y');
}

TEST_F(Keyboard, EveryMessageIsAnsweredWithTheState)
{
    const EVENT_TYPE messages[] = {SYS_SETUP, SYS_DETACH, DEV_QUERY, CURSOR_INSERT};
    for (EVENT_TYPE message : messages)
        EXPECT_EQ(keyboard->Control(UI_EVENT(message, 0)), DEV_ON) << message;
    // Only DEV_ON and DEV_OFF are states; the second loop shows that even SYS_SETUP leaves a
    // keyboard that is off as it is.
    EXPECT_EQ(keyboard->Control(UI_EVENT(DEV_OFF, 0)), DEV_OFF);
    for (EVENT_TYPE message : messages)
        EXPECT_EQ(keyboard->Control(UI_EVENT(message, 0)), DEV_OFF) << message;
}

// A plain TEST, since the Keyboard fixture would create a manager. The resets are therefore made
// by hand before the machine is built, and the device lives on the stack because no manager will
// delete it.
TEST(KeyboardWithoutManager, KeysAreDroppedWhenThereIsNoInputManager)
{
    ResetHardwareLayer();
    ResetInputStatics();
    HEADLESS_MACHINE machine;
    UI_KEYBOARD_DEVICE keyboard(DEV_ON);
    machine.host.Type("a");
    keyboard.CheckInput();
    std::uint16_t shift = 0;
    EXPECT_EQ(KeyWaiting(shift), 0); // read and dropped
}

} // namespace
