/*
 * Hands a pointer position to the mouse driver through registers and one interrupt.
 */
#include "kernel/system/mouse_position.hpp"

#include "platform/pc/extender.hpp"

void SetMouseDriverPosition(std::int16_t x, std::int16_t y)
{
    platform::REGISTERS registers;
    registers.ax = 0x0004;
    // The cast keeps the bits of a negative coordinate: -1 goes as 0xFFFF.
    registers.cx = static_cast<std::uint16_t>(x);
    registers.dx = static_cast<std::uint16_t>(y);
    platform::Interrupt(0x33, registers);
}
