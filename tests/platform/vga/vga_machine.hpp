// A machine with the VGA, for the adapter's tests: the window at A000h and register
// access by index.
#pragma once

#include "platform/vga/vga.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <cstdint>

inline void Sequencer(std::uint8_t index, std::uint8_t value)
{
    // A word written to an index port puts its low byte there and its high byte in the data port
    // after it: index 2 with value 0Fh goes out as 0F02h.
    platform::PortOutWord(0x3C4, static_cast<std::uint16_t>(value << 8 | index));
}
inline void Graphics(std::uint8_t index, std::uint8_t value)
{
    platform::PortOutWord(0x3CE, static_cast<std::uint16_t>(value << 8 | index));
}
inline std::uint8_t ReadIndexed(std::uint16_t port, std::uint8_t index)
{
    platform::PortOut(port, index);
    return platform::PortIn(static_cast<std::uint16_t>(port + 1));
}
inline void SetMode(std::uint16_t mode)
{
    Call(0x10, mode);
}
inline void SetVesaMode(std::uint16_t mode)
{
    Call(0x10, 0x4F02, mode);
}

class VgaTest : public ::testing::Test
{
protected:
    VgaTest() : machine(80, 25, true) { platform::DOSMAPREALSEG(0xA000, 0x10000, window); }

    HEADLESS_MACHINE machine;
    // Set in the constructor's body, which runs once machine is built: the 64 KiB at A000h can be
    // mapped only then.
    std::uint8_t *window = nullptr;
};
