// What a host posts for the keys it reads, shared by the terminal and the window hosts:
// BIOS keystrokes of named keys and of typed characters, with the shift flags of the key.
#pragma once

#include "platform/bios/keys.hpp"
#include "platform/host/host.hpp"

#include <cstdint>
#include <vector>

namespace platform
{

// Shift flags as a host's key sets them: the BIOS bit and the left key that is down.
constexpr std::uint16_t WITH_SHIFT = SHIFT_LEFT;
constexpr std::uint16_t WITH_CTRL = SHIFT_CTRL | SHIFT_LEFT_CTRL_DOWN;
constexpr std::uint16_t WITH_ALT = SHIFT_ALT | SHIFT_LEFT_ALT_DOWN;

void PostKeystroke(std::uint16_t code, std::uint16_t shift, std::vector<HOST_INPUT> &out);
// A named key; nothing when the BIOS has no keystroke for it with these shift keys.
void PostKey(KEY key, std::uint16_t shift, std::vector<HOST_INPUT> &out);
// A typed character (Unicode): ASCII as the US layout's keystroke, anything else as the
// byte or the two bytes (lead, trail) of the code page with scan code 0; nothing for a
// character the code page lacks or for Ctrl or Alt with one beyond ASCII. A host that
// cannot see the shift keys (a terminal) gives `shiftKnown` false: the shifted symbols
// and capitals then carry Shift unless Ctrl is held.
void PostTypedCharacter(char32_t character, std::uint16_t shift, int codePage, std::vector<HOST_INPUT> &out,
                        bool shiftKnown = false);

} // namespace platform
