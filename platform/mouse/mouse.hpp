// The mouse driver (int 33h).
//
// Functions: 0000h reset (AX = FFFFh with BX = 3 buttons when a mouse is there, 0
// without), 0001h and 0002h show and hide the driver's pointer, 0003h buttons and
// position, 0004h set the position, 0007h and 0008h the ranges, 000Bh the motion since
// the last call, 000Ch the event handler (CX the event mask, the routine in
// REGISTERS::routine), 000Fh the mickeys per 8 pixels, 0021h software reset.
//
// Positions are in the driver's virtual pixels: 8 per text cell (16 per column on a
// 40-column mode), and a graphics mode's own pixels; reset (0000h) takes the ranges of
// the mode set then, and keeps the buttons held (they are the hand's, not the driver's).
// The host's reports (mickeys) reach the driver while the program polls; the driver then
// calls the installed handler at once, as it would at interrupt time, with AX the events
// of the mask that happened (bit 0 motion, 1 and 2 left pressed and released, 3 and 4
// right, 5 and 6 middle), BX the buttons, CX and DX the position and SI and DI its
// running mickey counters (16-bit, wrapping). During that call the shift flags at
// 0040:0017 carry the shift keys of the report.
#pragma once

#include <cstdint>

namespace platform
{

// Installs int 33h; `present` false makes reset report no mouse.
void ResetMouse(bool present = true);
void SetMousePresent(bool present);

// A report from the host (through the PC).
void MouseReport(std::uint16_t buttons, std::int16_t dx, std::int16_t dy, std::uint16_t shift);

// Where the driver has its pointer, asked as the program asks (int 33h function 0003h),
// for a host that turns absolute positions into motion: the program keeps the driver's
// pointer where its own is. False without a driver, and while reports handed on earlier
// still wait in the PC (they have not reached the driver: the host goes on from its own
// last position).
bool AskDriverPointer(int &x, int &y);

} // namespace platform
