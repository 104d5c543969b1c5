// The graphics adapter of the virtual PC: a VGA with 2 MiB of video memory, its BIOS's
// graphics modes and palette functions, and a VESA BIOS. A machine whose host has no
// graphics adapter (HOST::GraphicsAdapter) gets none of it: the display combination
// reports no display, the graphics modes are refused, and the program stays on text.
//
// Registers (I/O ports):
// - 3C0h/3C1h the attribute controller (palette 00h-0Fh, mode 10h, overscan 11h, colour
//   plane enable 12h, panning 13h, colour select 14h); 3C0h alternates between index and
//   data, and reading the input status register sets it back to index.
// - 3C2h the miscellaneous output register (read at 3CCh; reading 3C2h gives input status
//   0); its bit 0 puts the CRT controller and input status 1 at 3D4h/3D5h and 3DAh, or,
//   when clear, at 3B4h/3B5h and 3BAh.
// - 3C4h/3C5h the sequencer (00h-04h: reset, clocking, map mask, character map, memory
//   mode); 3CEh/3CFh the graphics controller (00h-08h: set/reset, enable set/reset,
//   colour compare, data rotate and function, read map select, mode, miscellaneous,
//   colour don't care, bit mask); 3D4h/3D5h the CRT controller (00h-18h).
// - 3C6h the pixel mask, 3C7h the DAC read index (reading it gives the DAC state), 3C8h
//   the write index, 3C9h the data: three 6-bit components per entry, red first.
// - 3DAh input status 1: the display-enable and vertical-retrace bits change with every
//   read, so that a wait for the retrace ends at once.
// Indices a VGA does not have read 0 and keep nothing written to them, and the ports of
// other adapters (3CDh, 3DEh/3DFh, 3BFh, reading 3B8h, 3BAh while the CRT controller is at
// 3D4h) answer 0xFFh and keep nothing: the chip makers' probes find no chip, and none of
// them counts as unexpected.
//
// Memory: four planes of VGA_PLANE_SIZE bytes behind the 64 KiB window at A0000h (the
// window decodes while the graphics controller maps it there: in the graphics modes at
// A000h). Each byte the processor reads loads the four latches; read mode 0 answers the
// plane of the read map select, read mode 1 the colour compare. Writes go through write
// modes 0-3 (rotate, set/reset, the function with the latches, the bit mask) into the
// planes the map mask enables. In the 256-colour modes (chain 4) address a of the window
// is byte a >> 2 of plane a & 3, so that the planes hold one linear frame of a byte per
// pixel. The VESA window position (64 KiB units) is added to every window address, for
// the planar and the 256-colour VESA modes alike. The CGA modes (4, 5, 6 and the 640 x 400
// mode 40h) keep their pixels in the image at B8000h, as a CGA does.
//
// The BIOS (int 10h): mode set (00h) of the graphics modes 04h-06h, 0Dh-13h and 40h;
// palette functions 1000h-1002h, 1007h-1010h, 1012h, 1013h, 1015h, 1017h-101Bh; 1A00h and
// 1A01h display combination (an analog colour VGA); 12h BL=10h EGA information; the VESA
// BIOS 4F00h-4F03h and 4F05h with the modes 100h-107h (the window function is a far
// routine at C000:7840h for DosRealFarCall: BH=0 sets window A, BL=0, to DX, in units of
// its 64 KiB granularity; BH=1 reads it). The information buffers of 4F00h and 4F01h are
// 256 bytes; in a real-mode block smaller than that (from DOSALLOCREALSEG) the BIOS writes
// only what fits. The chip makers' BIOS extensions (AH=12h with BL 06h, 80h, 85h or A0h;
// AH=6Fh) answer as absent: nothing changes, and they are not counted as unexpected.
//
// The picture: CurrentFrame renders the mode's pixels through the attribute controller's
// palette (16-colour modes), the pixel mask and the DAC. The mode's geometry comes from
// its table; the CRT controller's timing registers are kept but do not shape the picture.
#pragma once

#include "platform/host/host.hpp"

#include <cstdint>

namespace platform
{

constexpr std::uint32_t VGA_PLANE_SIZE = 0x80000;
constexpr int VGA_PLANES = 4;
constexpr std::uint16_t VESA_WINDOW_FUNCTION_OFFSET = 0x7840; // in the video ROM

// Installs the adapter into the PC: its ports, its window at A0000h and its BIOS as the
// video extension, in text mode 3's state (or, with `present` false, only the answers of a
// PC without a graphics adapter). Called by StartMachine after the text BIOS.
void ResetVga(bool present);
bool VgaPresent();

// [SECTION] The picture and what lies behind it
// The current graphics mode's picture; empty in text modes.
FRAME_VIEW CurrentFrame();
// The 16 colours of the text attributes as the attribute controller and the DAC give
// them now (0x00RRGGBB); the standard ones without an adapter.
void TextColours(std::uint32_t colours[16]);
// The pixel's value in video memory (before the palette); -1 outside the mode or in text.
int VgaPixelValue(int x, int y);
std::uint8_t VgaPlaneByte(int plane, std::uint32_t offset);
// Byte `address` of the 256-colour modes' linear frame.
std::uint8_t VgaLinearByte(std::uint32_t address);
struct DAC_COLOUR
{
    std::uint8_t red, green, blue; // 0-63
};
DAC_COLOUR VgaDacEntry(int index);
// The VESA window position in 64 KiB units.
std::uint32_t VgaBank();
// The mode set now: a BIOS mode number or a VESA mode (100h-107h); -1 in text modes.
int VgaMode();

} // namespace platform
