// The scripts of a user's keys and mouse events played to a program on the headless host
// with a VGA, as the picture of the editor (make_editor_picture) and the tests of the
// graphics display play them.
//
// The script has one step a line; '#' starts a comment, blank lines are skipped.
//   key K              a key: a name (enter, esc, tab, backspace, f1 .. f12, up, down,
//                      left, right, home, end, pgup, pgdn, ins, del, space) or one
//                      character, after any of "alt+", "ctrl+", "shift+"
//   type TEXT          the keystrokes of the rest of the line
//   move X Y           the pointer to that pixel
//   click X Y          a left click there
//   double X Y         a double click there
//   drag X Y X2 Y2     the left button pressed at X Y, moved to X2 Y2 and let go there
//   wait MS            that many milliseconds of idle time
// Each step is followed by a poll that finds nothing new, so that the editor handles it
// before the next comes, and each click by a second of time, so that two clicks in a
// row are never taken for a double click.
#pragma once

#include "platform/bios/keys.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/typed_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace editor_picture
{

// Longer than the double-click rate (half a second).
inline constexpr std::uint64_t AFTER_CLICK_MILLISECONDS = 1000;
inline constexpr std::uint16_t LEFT_BUTTON = 1;

struct KEY_NAME
{
    const char *name;
    platform::KEY key;
};

inline const KEY_NAME KEY_NAMES[] = {
    {"esc", platform::KEY_ESCAPE},   {"backspace", platform::KEY_BACKSPACE},
    {"tab", platform::KEY_TAB},      {"enter", platform::KEY_ENTER},
    {"f1", platform::KEY_F1},        {"f2", platform::KEY_F2},
    {"f3", platform::KEY_F3},        {"f4", platform::KEY_F4},
    {"f5", platform::KEY_F5},        {"f6", platform::KEY_F6},
    {"f7", platform::KEY_F7},        {"f8", platform::KEY_F8},
    {"f9", platform::KEY_F9},        {"f10", platform::KEY_F10},
    {"f11", platform::KEY_F11},      {"f12", platform::KEY_F12},
    {"up", platform::KEY_UP},        {"down", platform::KEY_DOWN},
    {"left", platform::KEY_LEFT},    {"right", platform::KEY_RIGHT},
    {"home", platform::KEY_HOME},    {"end", platform::KEY_END},
    {"pgup", platform::KEY_PAGE_UP}, {"pgdn", platform::KEY_PAGE_DOWN},
    {"ins", platform::KEY_INSERT},   {"del", platform::KEY_DELETE},
};

struct SHIFT_PREFIX
{
    const char *prefix;
    std::uint16_t shift;
};

inline const SHIFT_PREFIX SHIFT_PREFIXES[] = {
    {"alt+", platform::WITH_ALT},
    {"ctrl+", platform::WITH_CTRL},
    {"shift+", platform::WITH_SHIFT},
};

// Plays the script's steps to the host, keeping the pointer's pixel (the mouse driver
// moves it one pixel a mickey on the graphics display).
class SCRIPT_PLAYER
{
public:
    // program names the player in its messages.
    SCRIPT_PLAYER(platform::HEADLESS_HOST &host, const char *program) : host(host), program(program) {}

    // False, with a message naming the line, for a step it does not know.
    bool Add(const std::string &line, int number);

private:
    bool AddKey(std::string spec);
    void MoveTo(int x, int y, std::uint16_t buttons);

    platform::HEADLESS_HOST &host;
    const char *program;
    int x = -1, y = -1; // unknown until the first move
};

inline bool SCRIPT_PLAYER::AddKey(std::string spec)
{
    std::uint16_t shift = 0;
    for (bool found = true; found;)
    {
        found = false;
        for (const SHIFT_PREFIX &prefix : SHIFT_PREFIXES)
        {
            const std::string text = prefix.prefix;
            if (spec.size() > text.size() && spec.compare(0, text.size(), text) == 0)
            {
                shift |= prefix.shift;
                spec.erase(0, text.size());
                found = true;
            }
        }
    }
    if (spec == "space") spec.assign(1, ' ');
    std::uint16_t code = 0;
    if (spec.size() == 1)
    {
        const auto character = static_cast<std::uint8_t>(spec[0]);
        if (platform::IsShiftedOnUsLayout(character)) shift |= platform::WITH_SHIFT;
        code = platform::BiosKeystrokeForCharacter(character, shift);
    }
    else
    {
        const KEY_NAME *named = std::find_if(std::begin(KEY_NAMES), std::end(KEY_NAMES),
                                             [&](const KEY_NAME &row) { return spec == row.name; });
        if (named == std::end(KEY_NAMES)) return false;
        code = platform::BiosKeystroke(named->key, shift);
    }
    // Ctrl+Break is keystroke 0: a name that gives no keystroke is refused, not played.
    if (code == 0) return false;
    host.Key(code, shift);
    return true;
}

inline void SCRIPT_PLAYER::MoveTo(int toX, int toY, std::uint16_t buttons)
{
    if (x < 0)
    {
        // The pointer stays on the screen: a move beyond the top left corner, handled on
        // its own, puts it at a known place.
        host.Mouse(buttons, -700, -500).Pause();
        x = y = 0;
    }
    host.Mouse(buttons, static_cast<std::int16_t>(toX - x), static_cast<std::int16_t>(toY - y));
    x = toX;
    y = toY;
}

inline bool SCRIPT_PLAYER::Add(const std::string &line, int number)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb.empty() || verb[0] == '#') return true;

    bool known = true;
    std::vector<int> at;
    const auto numbers = [&](std::size_t count)
    {
        int value;
        while (at.size() < count && words >> value)
            at.push_back(value);
        std::string rest;
        return at.size() == count && !(words >> rest) &&
               std::all_of(at.begin(), at.end(), [](int n) { return n >= 0 && n < 4096; });
    };
    if (verb == "key")
    {
        std::string spec, rest;
        known = words >> spec && !(words >> rest) && AddKey(spec);
    }
    else if (verb == "type")
    {
        std::string text;
        std::getline(words >> std::ws, text);
        host.Type(text);
    }
    else if (verb == "move" && numbers(2))
        MoveTo(at[0], at[1], 0);
    else if ((verb == "click" || verb == "double") && numbers(2))
    {
        MoveTo(at[0], at[1], 0);
        for (int i = verb == "double" ? 2 : 1; i > 0; --i)
        {
            host.Mouse(LEFT_BUTTON, 0, 0).Pause();
            host.Mouse(0, 0, 0).Pause();
        }
        host.Advance(AFTER_CLICK_MILLISECONDS);
    }
    else if (verb == "drag" && numbers(4))
    {
        MoveTo(at[0], at[1], 0);
        host.Mouse(LEFT_BUTTON, 0, 0).Pause();
        // In a few steps, as a hand moves, so that what follows the pointer is drawn on
        // the way.
        const int fromX = at[0], fromY = at[1];
        for (int step = 1; step <= 4; ++step)
        {
            MoveTo(fromX + (at[2] - fromX) * step / 4, fromY + (at[3] - fromY) * step / 4, LEFT_BUTTON);
            host.Pause();
        }
        host.Mouse(0, 0, 0);
        host.Advance(AFTER_CLICK_MILLISECONDS);
    }
    else if (verb == "wait" && numbers(1))
        host.Advance(static_cast<std::uint64_t>(at[0]));
    else
        known = false;
    if (!known)
    {
        std::fprintf(stderr, "%s: line %d: no such step: %s\n", program, number, line.c_str());
        return false;
    }
    host.Pause();
    return true;
}

} // namespace editor_picture
