// The BIOS of the virtual PC: the BIOS data area, the equipment word (int 11h), the
// printer (int 17h: none attached), the speaker on the timer's channel 2 with the
// run-time's sound, no-sound and delay, and the break interrupt 1Bh.
//
// Video (int 10h) is in platform/bios/video.hpp, the keyboard (int 16h) in
// platform/bios/keyboard.hpp.
#pragma once

#include <cstdint>

namespace platform
{

// Offsets in the BIOS data area (segment 0040h).
enum BIOS_DATA : std::uint16_t
{
    BDA_PRINTER_PORTS = 0x08,    // three words, 0: no printer
    BDA_EQUIPMENT = 0x10,        // word, int 11h
    BDA_SHIFT_FLAGS = 0x17,      // byte
    BDA_SHIFT_FLAGS_2 = 0x18,    // byte: keys held down
    BDA_KEY_HEAD = 0x1A,         // word: offset of the next key to read
    BDA_KEY_TAIL = 0x1C,         // word: offset where the next key goes
    BDA_KEY_BUFFER = 0x1E,       // 16 words
    BDA_VIDEO_MODE = 0x49,       // byte
    BDA_COLUMNS = 0x4A,          // word
    BDA_PAGE_SIZE = 0x4C,        // word, bytes
    BDA_PAGE_START = 0x4E,       // word, offset in video memory
    BDA_CURSOR_POSITIONS = 0x50, // 8 words: column low, line high
    BDA_CURSOR_SHAPE = 0x60,     // word: start line high, end line low
    BDA_ACTIVE_PAGE = 0x62,      // byte
    BDA_CRTC_PORT = 0x63,        // word: 3D4h colour, 3B4h mono
    BDA_MODE_CONTROL = 0x65,     // byte: copy of the CGA/MDA mode-control register
    BDA_CGA_PALETTE = 0x66,      // byte
    BDA_BREAK_FLAG = 0x71,       // byte: bit 7 set by Ctrl-Break
    BDA_KEY_BUFFER_START = 0x80, // word
    BDA_KEY_BUFFER_END = 0x82,   // word
    BDA_ROWS_MINUS_ONE = 0x84,   // byte
    BDA_CHARACTER_HEIGHT = 0x85, // word
    BDA_KEYBOARD_STATUS = 0x96   // byte: bit 4 enhanced keyboard, bits 2 and 3 right Ctrl and Alt
};

// Puts the BIOS into the PC: data area, int 11h, int 17h, int 1Bh and the timer and
// speaker ports (40h-43h, 61h). Called by StartMachine after the PC's reset.
void ResetBios();

// The run-time's speaker calls: the timer's channel 2 at that frequency and the speaker
// on; the speaker off; a pause of that many milliseconds (the host's, never a spin).
void Sound(unsigned frequency);
void NoSound();
void Delay(unsigned milliseconds);

// The timer's input clock.
constexpr unsigned TIMER_HZ = 1193182;

} // namespace platform
