// Event and hot-key maps: the lookup's tie-breaks along the class chain, and the keys of
// the built-in maps for the classes that rely on them.
#include "kernel/event/event_map.hpp"

#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_object.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using CHAIN = std::array<std::int16_t, 5>;

constexpr CHAIN PLAIN = {18, 18, 18, 18, 18};
constexpr CHAIN BUTTON = {ID_BUTTON, 18, 18, 18, 18};
constexpr CHAIN STRING = {ID_STRING, 18, 18, 18, 18};
constexpr CHAIN TEXT = {ID_TEXT, ID_STRING, ID_WINDOW, 18, 18};
constexpr CHAIN DESKTOP = {ID_WINDOW_MANAGER, ID_WINDOW, 18, 18, 18};
constexpr CHAIN COMBO = {ID_COMBO_BOX, ID_WINDOW, 18, 18, 18};

UI_EVENT Raw(EVENT_TYPE type, std::uint16_t code, std::uint16_t modifiers = 0)
{
    UI_EVENT event(type, code);
    event.modifierFlags = modifiers;
    return event;
}

UI_EVENT Key(std::uint16_t code, std::uint16_t modifiers = 0)
{
    return Raw(DEV_KEYBOARD, code, modifiers);
}

UI_EVENT Mouse(std::uint16_t code)
{
    return Raw(DEV_MOUSE, code);
}

EVENT_TYPE Lookup(const UI_EVENT_BINDING *map, const UI_EVENT &event, const CHAIN &chain)
{
    return EventMapLookup(map, event, chain[0], chain[1], chain[2], chain[3], chain[4]);
}

constexpr std::uint16_t CTRL = MODIFIER_CTRL;
constexpr std::uint16_t SHIFT = MODIFIER_SHIFT;

TEST(DefaultEventMap, KeysOfEachClass)
{
    struct CASE
    {
        const char *what;
        UI_EVENT event;
        CHAIN chain;
        EVENT_TYPE expected;
    } cases[] = {
        {"Enter in a button", Key(0x1C0D), BUTTON, ACT_ACTIVATE},
        {"Space in a button", Key(0x3920), BUTTON, ACT_ACTIVATE},
        {"Space in a plain object stays raw", Key(0x3920), PLAIN, DEV_KEYBOARD},
        {"Ctrl+Left in a string", Key(0x7300, CTRL), STRING, ACT_WORD_LEFT},
        {"Shift+Ctrl+Left in a string", Key(0x7300, SHIFT | CTRL), STRING, ACT_MARK_WORD_LEFT},
        {"Left in a string comes from the base", Key(0x4B00), STRING, ACT_LEFT},
        {"Shift+grey End in a string", Key(0x4FE0, SHIFT), STRING, ACT_MARK_LINE_END},
        {"left press in a string marks", Mouse(0x1100), STRING, ACT_MARK_BEGIN},
        {"left press elsewhere presses", Mouse(0x1100), PLAIN, ACT_PRESS_BEGIN},
        {"both buttons pressed", Mouse(0x3300), PLAIN, SYS_NONE},
        {"Enter in a text field stays a key", Key(0x1C0D), TEXT, DEV_KEYBOARD},
        {"Home in a text field is the string's", Key(0x4700), TEXT, ACT_LINE_START},
        {"Ctrl+PgDn in a text field", Key(0x7600, CTRL), TEXT, ACT_BOTTOM},
        {"Alt+Down in a combo box", Key(0xA000), COMBO, ACT_ACTIVATE},
        {"Home in a combo box is the window's", Key(0x4700), COMBO, ACT_TOP},
        {"F3 in the desktop", Key(0x3D00), DESKTOP, SYS_CLOSE},
        {"Esc in the desktop", Key(0x011B), DESKTOP, SYS_CLOSE_TEMPORARY},
        {"Esc elsewhere", Key(0x011B), PLAIN, ACT_CANCEL},
        {"Ctrl+C as a keyboard event", Key(0x2E03, CTRL), DESKTOP, ACT_QUIT_REQUEST},
        {"left held in the desktop drags", Mouse(0x0100), DESKTOP, ACT_DRAG_MOVE},
        {"F10 in the desktop is the window's", Key(0x4400), DESKTOP, SYS_MENU_KEY},
        // The rows bound without their Ctrl modifier never apply: the keys go on to the
        // window's rows, or stay raw.
        {"Ctrl+Tab in the desktop", Key(0x9400, CTRL), DESKTOP, ACT_NEXT_CHILD},
        {"Ctrl+F6 in a string", Key(0x6300, CTRL), STRING, DEV_KEYBOARD},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Lookup(DEFAULT_EVENT_MAP, c.event, c.chain), c.expected) << c.what;
}

TEST(DefaultEventMap, LogicalAndBreakEventsPassUnchanged)
{
    // A row with eventType 1013 does not turn an event of that type into anything.
    const UI_EVENT_BINDING map[] = {{18, ACT_HELP, ACT_MOVE, 0, 0}, {ID_END, 0, 0, 0, 0}};
    EXPECT_EQ(Lookup(map, Raw(ACT_MOVE, 0), PLAIN), ACT_MOVE);
    // Ctrl-C and Ctrl-Break arrive with the break type, already logical.
    EXPECT_EQ(Lookup(DEFAULT_EVENT_MAP, Raw(ACT_QUIT, 0x2E03, CTRL), DESKTOP), ACT_QUIT);
    EXPECT_EQ(Lookup(DEFAULT_EVENT_MAP, Raw(ACT_QUIT, 0x0000, CTRL), DESKTOP), ACT_QUIT);
    // System messages are not in any map.
    EXPECT_EQ(Lookup(DEFAULT_EVENT_MAP, Raw(SYS_SETUP, 0), DESKTOP), SYS_SETUP);
    EXPECT_EQ(RawEventType(Key(0x3D00)), DEV_KEYBOARD);
}

TEST(EventMapLookup, AskingClassFirstThenShallowestLevelThenTableOrder)
{
    constexpr EVENT_TYPE BASE = 1901, MIDDLE_A = 1902, MIDDLE_B = 1903, OWN = 1904;
    const UI_EVENT_BINDING map[] = {
        {18, BASE, DEV_KEYBOARD, 0x1E61, 0},
        {ID_STRING, MIDDLE_A, DEV_KEYBOARD, 0x1E61, 0},
        {ID_STRING, MIDDLE_B, DEV_KEYBOARD, 0x1E61, 0},
        {ID_TEXT, OWN, DEV_KEYBOARD, 0x1E61, 0},
        {ID_TEXT, BASE, DEV_KEYBOARD, 0x1E61, 0},
        {ID_END, 0, 0, 0, 0},
    };
    const UI_EVENT a = Key(0x1E61);
    EXPECT_EQ(Lookup(map, a, TEXT), OWN);                                                 // id0 wins at once
    EXPECT_EQ(Lookup(map, a, CHAIN{ID_INTEGER, ID_NUMBER, ID_STRING, 18, 18}), MIDDLE_A); // level 1 before 2
    EXPECT_EQ(Lookup(map, a, CHAIN{ID_INTEGER, 18, ID_STRING, 18, 18}), BASE); // level 0 beats level 1
    EXPECT_EQ(Lookup(map, a, CHAIN{ID_DATE, ID_TIME, 18, 18, 18}), BASE);
    EXPECT_EQ(Lookup(map, Key(0x1E41), TEXT), DEV_KEYBOARD);        // the code must match
    EXPECT_EQ(Lookup(map, Key(0x1E61, SHIFT), TEXT), DEV_KEYBOARD); // and the modifiers exactly
}

TEST(EventMapLookup, NullMapIsTheDefaultOne)
{
    EXPECT_EQ(Lookup(nullptr, Key(0x3920), BUTTON), ACT_ACTIVATE);
}

// The built-in maps are searched through indexes of their own: a copy of the same rows,
// which is searched row by row, answers every key of theirs alike, for every chain.
TEST(EventMapLookup, BuiltInMapsAnswerAsTheirRowsInOrder)
{
    const CHAIN chains[] = {
        PLAIN,
        BUTTON,
        STRING,
        TEXT,
        DESKTOP,
        COMBO,
        {ID_INTEGER, ID_NUMBER, ID_STRING, 18, 18},
        {ID_LIST, ID_WINDOW, 18, 18, 18},
        {ID_GROUP, ID_WINDOW, 18, 18, 18},
        {ID_WINDOW, 18, 18, 18, 18},
        {ID_PULL_DOWN_ITEM, ID_BUTTON, 18, 18, 18},
        {18, ID_STRING, ID_WINDOW, ID_BUTTON, ID_TEXT},
        {ID_BORDER, ID_TITLE, ID_ICON, ID_PROMPT, ID_SCROLL_BAR},
    };
    struct MAP
    {
        const char *name;
        const UI_EVENT_BINDING *rows;
        int count;
    } maps[] = {
        {"default event map", DEFAULT_EVENT_MAP, DEFAULT_EVENT_MAP_ROWS},
        {"hot-key map", DEFAULT_HOT_KEY_MAP, DEFAULT_HOT_KEY_MAP_ROWS},
    };
    for (const MAP &map : maps)
    {
        const std::vector<UI_EVENT_BINDING> copy(map.rows, map.rows + map.count + 1);
        std::vector<UI_EVENT> events;
        for (int row = 0; row < map.count; ++row)
        {
            const UI_EVENT_BINDING &binding = map.rows[row];
            events.push_back(Raw(binding.eventType, binding.hardwareCode, binding.modifierFlags));
            // Beside each key: the same key with other modifiers, and a neighbouring code.
            events.push_back(Raw(binding.eventType, binding.hardwareCode, binding.modifierFlags ^ SHIFT));
            events.push_back(Raw(binding.eventType, static_cast<std::uint16_t>(binding.hardwareCode + 1),
                                 binding.modifierFlags));
        }
        events.push_back(Raw(SYS_SETUP, 0));
        events.push_back(Raw(DEV_CURSOR, 0));
        for (const UI_EVENT &event : events)
            for (const CHAIN &chain : chains)
                ASSERT_EQ(Lookup(map.rows, event, chain), Lookup(copy.data(), event, chain))
                    << map.name << ": type " << event.eventType << ", code " << std::hex << event.hardwareCode
                    << ", modifiers " << event.modifierFlags << ", asked by " << std::dec << chain[0];
    }
}

// An event no row can apply to is told at once, and the lookup gives its own type for it
// whatever the chain; a map of the caller's own is always searched.
TEST(EventMapLookup, EventsThatNoRowCanApplyToAreKnownWithoutTheChain)
{
    const UI_EVENT_BINDING own[] = {{18, ACT_HELP, SYS_REPAINT, 0, 0}, {ID_END, 0, 0, 0, 0}};
    const struct
    {
        const UI_EVENT_BINDING *map;
        UI_EVENT event;
        bool mayApply;
    } cases[] = {
        {DEFAULT_EVENT_MAP, Raw(SYS_SETUP, 0), false},
        {DEFAULT_EVENT_MAP, Raw(SYS_REPAINT, 0), false},
        {nullptr, Raw(SYS_REPAINT, 0), false},
        {DEFAULT_HOT_KEY_MAP, Raw(SYS_REPAINT, 0), false},
        {DEFAULT_EVENT_MAP, Raw(ACT_QUIT, 0x2E03, CTRL), false},
        {DEFAULT_EVENT_MAP, Raw(DEV_CURSOR, 0), false},
        {DEFAULT_EVENT_MAP, Key(0x3920), true},
        {nullptr, Mouse(0x1100), true},
        {DEFAULT_HOT_KEY_MAP, Key(0x1E00), true},
        {own, Raw(SYS_REPAINT, 0), true},
        {own, Raw(SYS_SETUP, 0), true},
        {own, Raw(ACT_MOVE, 0), false},
    };
    const CHAIN chains[] = {PLAIN, BUTTON, TEXT, DESKTOP, COMBO};
    for (const auto &c : cases)
    {
        EXPECT_EQ(EventMapMayApply(c.map, c.event), c.mayApply) << "type " << c.event.eventType;
        if (c.mayApply) continue;
        for (const CHAIN &chain : chains)
            EXPECT_EQ(Lookup(c.map, c.event, chain), c.event.eventType) << "type " << c.event.eventType;
    }
    EXPECT_EQ(Lookup(own, Raw(SYS_REPAINT, 0), PLAIN), ACT_HELP);
}

TEST(DefaultHotKeyMap, AltKeysGiveTheirCharacters)
{
    struct CASE
    {
        std::uint16_t code;
        EVENT_TYPE character;
    } cases[] = {
        {0x1000, 'q'},
        {0x1900, 'p'},
        {0x1E00, 'a'},
        {0x2100, 'f'},
        {0x2600, 'l'},
        {0x2C00, 'z'},
        {0x3200, 'm'},
        {0x7800, '1'},
        {0x8000, '9'},
        {0x8100, '0'},
        {0x3400, HOT_KEY_SYSTEM},
        {0x3920, HOT_KEY_SYSTEM},
        {0x8200, HOT_KEY_MINIMIZE},
        {0x4A00, HOT_KEY_MINIMIZE},
        {0x7000, HOT_KEY_MINIMIZE},
        {0x8300, HOT_KEY_MAXIMIZE},
        {0x4E00, HOT_KEY_MAXIMIZE},
        {0x7100, HOT_KEY_MAXIMIZE},
        {0x1E61, DEV_KEYBOARD}, // a plain 'a' is no hot key
    };
    for (const CASE &c : cases)
        EXPECT_EQ(Lookup(DEFAULT_HOT_KEY_MAP, Key(c.code), PLAIN), c.character) << std::hex << c.code;

    // Every letter and digit has its row: 26 + 10 besides the eight of the frame buttons.
    int letters = 0, digits = 0;
    for (const UI_EVENT_BINDING *row = DEFAULT_HOT_KEY_MAP; row->objectId != ID_END; ++row)
    {
        letters += row->logical >= 'a' && row->logical <= 'z';
        digits += row->logical >= '0' && row->logical <= '9';
    }
    EXPECT_EQ(letters, 26);
    EXPECT_EQ(digits, 10);
}

} // namespace
