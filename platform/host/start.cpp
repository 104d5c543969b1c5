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
        platform::MouseReport(buttons, dx, dy, shift);
    }
    bool Break() override { return KeyboardBreak(); }
    bool KeyWaiting() override { return KeyboardHasKey(); }
};

HOST_INPUT_HARDWARE inputHardware;

} // namespace

void StartMachine(HOST &host)
{
    VIRTUAL_PC &pc = Pc();
    pc.Reset();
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

std::unique_ptr<HOST> CreateHost(HOST_KIND kind)
{
    switch (kind)
    {
    case HOST_HEADLESS:
        return std::make_unique<HEADLESS_HOST>();
    case HOST_TERMINAL:
        return TERMINAL_HOST::Open();
    case HOST_WINDOW:
        return WINDOW_HOST::Open();
    }
    return nullptr;
}

} // namespace platform
