/*
 * Powers the virtual PC on and off around a host, and keeps the one host a program starts for
 * itself. Input posted by the host reaches the BIOS keyboard, mouse and video functions through
 * inputHardware. StartProgramMachine picks a host, stores it and starts the machine on it;
 * StopProgramMachine undoes this in reverse order.
 */
#include "platform/host/start.hpp"

#include "platform/bios/bios.hpp"
#include "platform/bios/keyboard.hpp"
#include "platform/bios/video.hpp"
#include "platform/dos/dos.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/terminal.hpp"
#include "platform/host/window.hpp"
#include "platform/mouse/mouse.hpp"
#include "platform/pc/pc.hpp"
#include "platform/vga/vga.hpp"

#include <cerrno>
#include <cstdio>

namespace platform
{

namespace
{

class HOST_INPUT_HARDWARE : public INPUT_HARDWARE
{
public:
    bool Keystroke(std::uint16_t code, std::uint16_t shift) override
    {
        return KeyboardKeystroke(code, shift);
    }
    void ShiftState(std::uint16_t shift) override { KeyboardShiftState(shift); }
    void MouseReport(std::uint16_t buttons, std::int16_t dx, std::int16_t dy, std::uint16_t shift) override
    {
        // Qualified, since the plain name would find this method again and recurse without end.
        platform::MouseReport(buttons, dx, dy, shift);
    }
    bool Break() override { return KeyboardBreak(); }
    bool KeyWaiting() override { return KeyboardHasKey(); }
    void TextSizeChanged() override { HostTextSizeChanged(); }
};

HOST_INPUT_HARDWARE inputHardware;

// The host of StartProgramMachine.
std::unique_ptr<HOST> programHost;
// The standard error's buffer while the terminal shows the program: large enough for the
// messages of a run, which would otherwise be written over by the program's screen.
char heldMessages[8192];

const char *ProgramName(const char *name)
{
    return name && *name ? name : program_invocation_short_name;
}

} // namespace

void StartMachine(HOST &host)
{
    VIRTUAL_PC &pc = Pc();
    pc.Reset();
    // Attached before the resets, since ResetDos reads the code page from the host's settings.
    pc.Attach(&host, &inputHardware);
    ResetBios();
    ResetKeyboard();
    ResetDos();
    ResetVideo();
    ResetVga(host.GraphicsAdapter());
    ResetMouse();
}

void StopMachine()
{
    Pc().Attach(nullptr, nullptr);
}

bool MachineStarted()
{
    return Pc().Host() != nullptr;
}

std::unique_ptr<HOST> CreateHost(HOST_KIND kind, const char *name)
{
    switch (kind)
    {
    case HOST_HEADLESS:
        return std::make_unique<HEADLESS_HOST>();
    case HOST_TERMINAL:
        return TERMINAL_HOST::Open();
    case HOST_WINDOW:
        return WINDOW_HOST::Open(ProgramName(name));
    }
    return nullptr;
}

bool StartProgramMachine(bool window, const char *name)
{
    if (programHost) return true;
    std::unique_ptr<HOST> host;
    if (window) host = CreateHost(HOST_WINDOW, name);
    // Also reached when a window was asked for but could not be had.
    if (!host)
    {
        // Before the terminal changes: nothing may have been written to the stream yet.
        std::fflush(stderr);
        // Fully buffered, so a newline does not flush it; a run that writes more than 8192 bytes
        // still sees some come out early.
        std::setvbuf(stderr, heldMessages, _IOFBF, sizeof heldMessages);
        host = CreateHost(HOST_TERMINAL, name);
        if (!host) std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    if (!host) return false;
    // Stored first, because the machine keeps only a pointer and the host must outlive it.
    programHost = std::move(host);
    StartMachine(*programHost);
    return true;
}

void StopProgramMachine()
{
    if (!programHost) return;
    // Detach before destroying, or the PC would be left with a dangling host pointer.
    StopMachine();
    programHost.reset();
    // Only after the host is gone is the terminal restored, so the held messages come out where
    // they can be seen.
    std::fflush(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0); // as the stream began
}

} // namespace platform
