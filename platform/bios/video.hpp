// The video BIOS (int 10h) of the text modes, and the seam for the graphics modes.
//
// Text modes: 0 and 1 (40 x 25), 2 and 3 (colour, and colour with the burst off), 7
// (monochrome, at B000:0000). Modes 2, 3 and 7 take the host's text size (at most 255
// columns and as many lines as fit the 32 KiB of text memory). The BIOS keeps its state
// in the BIOS data area as a PC BIOS does, so the program may read it there.
//
// Functions: 00h set mode, 01h cursor shape, 02h and 03h cursor position, 06h and 07h
// scroll, 0Fh get mode, 1003h blink or bright backgrounds, 1130h font information (the
// ROM fonts of platform/bios/rom_fonts.hpp: BH 2 and 5 8x14, 3 and 4 the halves of 8x8,
// 6 and 7 8x16),
// FEh shadow-buffer query (there is no multitasker: ES:DI come back as given) and FFh
// update (ES:DI, CX cells): the host is told which cells changed. The program reports
// its own writes to video memory with FFh; what the BIOS itself changes it reports.
//
// Everything else, and every mode that is not a text mode, goes to the video extension
// when one is installed (the VGA with its graphics modes and VESA functions); without
// one a graphics mode is refused (the mode stays) and other functions are counted as
// unexpected.
#pragma once

#include "platform/host/host.hpp"
#include "platform/pc/registers.hpp"

#include <cstdint>

namespace platform
{

class VIDEO_EXTENSION
{
public:
    // Sets a mode the text BIOS does not have (`clear` false: bit 7 of the mode asked to
    // keep video memory); false when the extension has no such mode either.
    virtual bool SetMode(std::uint8_t mode, bool clear) = 0;
    // A function the text BIOS does not answer, or any function while the extension's
    // mode is set; false when the extension does not know it either.
    virtual bool Interrupt(REGISTERS &registers) = 0;
    // The text BIOS set a text mode (the extension's mode, if any, has ended).
    virtual void TextModeSet() = 0;
    // What the extension's mode shows (its pixels), into the BIOS's view of the screen.
    virtual void Describe(DISPLAY_VIEW &) {}

    virtual ~VIDEO_EXTENSION() = default;
};

// The cursor shapes the BIOS uses for its text modes.
constexpr std::uint16_t CURSOR_SHAPE_COLOUR = 0x0607;
constexpr std::uint16_t CURSOR_SHAPE_MONO = 0x0B0C;
constexpr std::uint16_t CURSOR_HIDDEN_BIT = 0x2000;

// Installs int 10h and the CGA and MDA mode-control ports, fills the ROM font area (and
// the 8 x 8 font of the first 128 codes at F000:FA6E, where the system ROM keeps it) and
// sets mode 3.
void ResetVideo();
void SetVideoExtension(VIDEO_EXTENSION *extension);
// The extension set a mode through a function of its own (the VESA mode set): from now
// on the BIOS treats the mode as the extension's, and the host is told.
void ExtensionModeSet();

// The host's text size changed: the next text mode takes it. TextSizeChanges counts the
// changes since the reset, so that a program can see that its screen no longer has the
// host's size and set its mode again.
void HostTextSizeChanged();
std::uint32_t TextSizeChanges();

// What the screen shows now, and the cursor.
DISPLAY_VIEW CurrentDisplay();
CURSOR_VIEW CurrentCursor();

} // namespace platform
