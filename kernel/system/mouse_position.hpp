// The mouse driver's own pointer position (int 33h function 0004h), in the driver's
// virtual pixels: 8 per text cell, 16 per column on a 40-column mode, one per
// pixel on the graphics display.
//
// The mouse device keeps its own position from the driver's motion; it tells the driver
// whenever it places the pointer itself, so that a host whose pointer is absolute (a
// terminal, a window) can send the motion that takes the device to where the user points.
// A routine of the hardware layer (hardware.hpp), kept in its own pair.
#pragma once

#include <cstdint>

// Moves the driver's pointer there (the driver keeps it within its ranges).
void SetMouseDriverPosition(std::int16_t x, std::int16_t y);
