// The keyboard BIOS (int 16h) and its key buffer in the BIOS data area.
//
// Functions: 00h and 10h read a key (waiting for one: the host is asked to wait, the PC
// never spins), 01h and 11h tell whether one is waiting (zero flag clear, AX the key,
// left in the buffer), 02h and 12h the shift flags, 05h stores a key. The 0xh functions
// give the keys of the standard keyboard: keys it lacks are dropped, the grey keys give
// character 0. Asking whether a key is waiting, or reading one, first takes the host's
// input (VIRTUAL_PC::PollInput).
//
// The buffer holds 15 keys (the BIOS ring at 0040:001E). Each key keeps the shift flags
// it was typed with: reading it puts them in 0040:0017 and 0040:0018, so the flags read
// right after a key belong to that key even when it waited in the buffer. When the
// buffer is empty, asking for a key puts back the shift keys as the host last reported
// them.
//
// Ctrl-C (2E03h) raises int 23h after it is stored, as DOS's break check would; the
// break key (Ctrl-Break) stores 0000h, sets bit 7 of 0040:0071 and raises int 1Bh.
#pragma once

#include <cstdint>

namespace platform
{

// Installs int 16h and an empty buffer. Called by StartMachine.
void ResetKeyboard();

// Input from the host (through the PC). False when the buffer is full.
bool KeyboardKeystroke(std::uint16_t code, std::uint16_t shift);
bool KeyboardBreak();
void KeyboardShiftState(std::uint16_t shift);
// Whether a key waits in the buffer.
bool KeyboardHasKey();

} // namespace platform
