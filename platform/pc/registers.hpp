// The register record of an interrupt call and the forms of real-mode addresses.
//
// A call into the virtual PC passes the registers the way a real-mode interrupt takes
// them: AX..DX with their 8-bit halves, SI, DI, BP, the segment registers DS and ES and
// the flags. Functions that take a buffer read it from the segment registers (an address
// in the PC's memory image) unless `pointer` is set: that is the protected-mode pointer
// of the call (DS:DX, DS:SI or ES:DI, whichever the function names), a native pointer
// that the extender would have translated. Functions that take a routine (the mouse
// driver's event handler) take it from `routine`.
#pragma once

#include <cstdint>

namespace platform
{

struct REGISTERS;

// A protected-mode routine: an interrupt handler, or a call-back given to a driver.
using PROTECTED_ROUTINE = void (*)(REGISTERS &registers);

constexpr std::uint16_t FLAG_CARRY = 0x0001;
constexpr std::uint16_t FLAG_ZERO = 0x0040;

struct REGISTERS
{
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t si = 0;
    std::uint16_t di = 0;
    std::uint16_t bp = 0;
    std::uint16_t ds = 0;
    std::uint16_t es = 0;
    std::uint16_t flags = 0;
    void *pointer = nullptr;
    PROTECTED_ROUTINE routine = nullptr;

    std::uint8_t AL() const { return Low(ax); }
    std::uint8_t AH() const { return High(ax); }
    std::uint8_t BL() const { return Low(bx); }
    std::uint8_t BH() const { return High(bx); }
    std::uint8_t CL() const { return Low(cx); }
    std::uint8_t CH() const { return High(cx); }
    std::uint8_t DL() const { return Low(dx); }
    std::uint8_t DH() const { return High(dx); }
    void SetAL(std::uint8_t value) { SetLow(ax, value); }
    void SetAH(std::uint8_t value) { SetHigh(ax, value); }
    void SetBL(std::uint8_t value) { SetLow(bx, value); }
    void SetBH(std::uint8_t value) { SetHigh(bx, value); }
    void SetCL(std::uint8_t value) { SetLow(cx, value); }
    void SetCH(std::uint8_t value) { SetHigh(cx, value); }
    void SetDL(std::uint8_t value) { SetLow(dx, value); }
    void SetDH(std::uint8_t value) { SetHigh(dx, value); }

    bool Carry() const { return (flags & FLAG_CARRY) != 0; }
    bool Zero() const { return (flags & FLAG_ZERO) != 0; }
    void SetCarry(bool on) { SetFlag(FLAG_CARRY, on); }
    void SetZero(bool on) { SetFlag(FLAG_ZERO, on); }

private:
    static std::uint8_t Low(std::uint16_t r) { return static_cast<std::uint8_t>(r & 0xFF); }
    static std::uint8_t High(std::uint16_t r) { return static_cast<std::uint8_t>(r >> 8); }
    static void SetLow(std::uint16_t &r, std::uint8_t v) { r = static_cast<std::uint16_t>((r & 0xFF00) | v); }
    static void SetHigh(std::uint16_t &r, std::uint8_t v)
    {
        r = static_cast<std::uint16_t>((r & 0x00FF) | (v << 8));
    }
    void SetFlag(std::uint16_t flag, bool on)
    {
        flags = static_cast<std::uint16_t>(on ? (flags | flag) : (flags & ~flag));
    }
};

// A real-mode far address: segment in the high word, offset in the low word.
using REAL_POINTER = std::uint32_t;

constexpr REAL_POINTER MakeRealPointer(std::uint16_t segment, std::uint16_t offset)
{
    return (static_cast<REAL_POINTER>(segment) << 16) | offset;
}
constexpr std::uint16_t RealSegment(REAL_POINTER p)
{
    return static_cast<std::uint16_t>(p >> 16);
}
constexpr std::uint16_t RealOffset(REAL_POINTER p)
{
    return static_cast<std::uint16_t>(p & 0xFFFF);
}
constexpr std::uint32_t LinearAddress(std::uint16_t segment, std::uint16_t offset)
{
    return (static_cast<std::uint32_t>(segment) << 4) + offset;
}

} // namespace platform
