// A virtual PC powered on with a headless host, for the platform's tests.
#pragma once

#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <cstdint>

struct HEADLESS_MACHINE
{
    platform::HEADLESS_HOST host;

    // `graphics`: the host has a graphics adapter, so the machine carries the VGA.
    explicit HEADLESS_MACHINE(int columns = 80, int lines = 25, bool graphics = false) : host(columns, lines)
    {
        host.SetGraphicsAdapter(graphics);
        platform::StartMachine(host);
        host.ClearChanges();
    }
    ~HEADLESS_MACHINE() { platform::StopMachine(); }
};

// One protected-mode interrupt call with AX..DX set.
inline platform::REGISTERS Call(std::uint8_t number, std::uint16_t ax, std::uint16_t bx = 0,
                                std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    platform::REGISTERS registers;
    registers.ax = ax;
    registers.bx = bx;
    registers.cx = cx;
    registers.dx = dx;
    platform::Interrupt(number, registers);
    return registers;
}
