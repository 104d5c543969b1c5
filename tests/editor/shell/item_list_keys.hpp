// The keys of the item lists as the keyboard gives them, for the tests of the windows
// that show a list with them: each with what it does to a list of three entries whose
// second is chosen.
#pragma once

#include "kernel/event/event.hpp"

#include <cstdint>
#include <vector>

struct ITEM_LIST_KEY
{
    static constexpr std::uint16_t CTRL = 0x0004, ALT = 0x0008; // shift states

    const char *name;
    std::uint16_t code, shiftState;
    std::vector<int> order; // of the entries after the key, by their places before
    bool deletes;

    bool Alt() const { return shiftState == ALT; }
    // As the keyboard gives it: with Alt held it has no character.
    UI_EVENT Event() const
    {
        UI_EVENT event(DEV_KEYBOARD, code, UI_KEY_INFO{shiftState, 0});
        if (shiftState == CTRL) event.modifierFlags = MODIFIER_CTRL;
        return event;
    }
};

inline const std::vector<ITEM_LIST_KEY> &ItemListKeys()
{
    using K = ITEM_LIST_KEY;
    static const std::vector<ITEM_LIST_KEY> keys = {
        {"Alt+A", 0x1E00, K::ALT, {1, 0, 2}, false},     {"Alt+Z", 0x2C00, K::ALT, {0, 2, 1}, false},
        {"Alt+D", 0x2000, K::ALT, {0, 2}, true},         {"Ctrl+Up", 0x8D00, K::CTRL, {1, 0, 2}, false},
        {"Ctrl+Down", 0x9100, K::CTRL, {0, 2, 1}, false}, {"Ctrl+Delete", 0x9300, K::CTRL, {0, 2}, true},
    };
    return keys;
}
