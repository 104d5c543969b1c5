// A virtual PC with a headless host for the graphics library's tests: with a VGA (and its
// VESA BIOS) unless told otherwise, and the library's state as a program that has not
// used it yet.
#pragma once

#include "graphics/lib/gfx_files.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/lib/gfx_svga.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <cstdint>
#include <vector>

struct GRAPHICS_MACHINE
{
    platform::HEADLESS_HOST host;

    explicit GRAPHICS_MACHINE(bool adapter = true)
    {
        host.SetGraphicsAdapter(adapter);
        platform::StartMachine(host);
        GfxResetState();
        GfxResetSvga();
        GfxResetAllocator();
    }
    ~GRAPHICS_MACHINE()
    {
        GfxResetState();
        GfxResetSvga();
        GfxResetAllocator();
        platform::StopMachine();
    }
    GRAPHICS_MACHINE(const GRAPHICS_MACHINE &) = delete;
    GRAPHICS_MACHINE &operator=(const GRAPHICS_MACHINE &) = delete;
};

// Routes the real-mode int 10h of the machine through a test's handler, which answers
// what it wants to and passes the rest on (Pass) to the BIOS.
class VIDEO_HOOK
{
public:
    using HANDLER = bool (*)(platform::REGISTERS &registers); // true: answered

    explicit VIDEO_HOOK(HANDLER handler)
    {
        current = handler;
        Calls().clear();
        platform::VIRTUAL_PC &pc = platform::Pc();
        saved = pc.RealVector(0x10);
        pc.SetRealVector(PASS, saved);
        pc.SetBuiltIn(HOOK, Dispatch);
        pc.SetRealVector(0x10, platform::VIRTUAL_PC::BuiltInAddress(HOOK));
    }
    ~VIDEO_HOOK()
    {
        platform::Pc().SetRealVector(0x10, saved);
        current = nullptr;
    }
    VIDEO_HOOK(const VIDEO_HOOK &) = delete;
    VIDEO_HOOK &operator=(const VIDEO_HOOK &) = delete;

    static void Pass(platform::REGISTERS &registers) { platform::Pc().RealInterrupt(PASS, registers); }
    // The AX of every call that came through.
    static std::vector<std::uint16_t> &Calls()
    {
        static std::vector<std::uint16_t> calls;
        return calls;
    }

private:
    static constexpr std::uint8_t HOOK = 0xF0;
    static constexpr std::uint8_t PASS = 0xF1;
    static inline HANDLER current = nullptr;
    platform::REAL_POINTER saved = 0;

    static void Dispatch(platform::REGISTERS &registers)
    {
        Calls().push_back(registers.ax);
        if (!current || !current(registers)) Pass(registers);
    }
};
