/*
 * Keeps the mouse driver's state in one record, answers interrupt 33h from it and feeds it with
 * the host's reports. ResetMouse comes first: it fills the record and installs the interrupt's
 * routine. A report then updates buttons, counters and position, and calls the program's handler
 * if an event in its mask occurred. Changes that a visible pointer shows are passed on to the
 * host.
 */
#include "platform/mouse/mouse.hpp"

#include "platform/bios/bios.hpp"
#include "platform/bios/video.hpp"
#include "platform/host/host.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"

#include <algorithm>

namespace platform
{

namespace
{

// Sections: state; position and pointer; reports; the interrupt.

// [SECTION] State
struct MOUSE_STATE
{
    bool present = true;
    std::uint16_t buttons = 0;
    int x = 0, y = 0;
    int minX = 0, maxX = 639, minY = 0, maxY = 199;
    int shownLevel = -1;                    // the pointer shows at 0
    std::uint16_t mickeyX = 0, mickeyY = 0; // running counters
    std::int16_t motionX = 0, motionY = 0;  // since the last 000Bh
    int ratioX = 8, ratioY = 8;             // mickeys per 8 pixels
    int remainderX = 0, remainderY = 0;     // mickeys not yet a pixel
    std::uint16_t handlerMask = 0;
    PROTECTED_ROUTINE handler = nullptr;
};

MOUSE_STATE mouse;

// [SECTION] Position and pointer
int PixelsPerColumn()
{
    const int columns = Pc().Word(BIOS_DATA_SEGMENT, BDA_COLUMNS);
    return columns == 40 ? 16 : 8;
}

// The text modes' virtual screen is 8 pixels per cell; a graphics mode's is its pixels.
void ScreenRanges()
{
    const DISPLAY_VIEW view = CurrentDisplay();
    if (!view.textMode && view.width > 0)
    {
        mouse.minX = mouse.minY = 0;
        mouse.maxX = view.width - 1;
        mouse.maxY = view.height - 1;
        return;
    }
    // 80 columns by 25 lines give 0-639 and 0-199. With 40 columns the width is still 0-639, as
    // each column then counts 16 pixels.
    const int columns = Pc().Word(BIOS_DATA_SEGMENT, BDA_COLUMNS);
    const int lines = Pc().Byte(BIOS_DATA_SEGMENT, BDA_ROWS_MINUS_ONE) + 1;
    mouse.minX = 0;
    mouse.maxX = std::max(1, columns) * PixelsPerColumn() - 1;
    mouse.minY = 0;
    mouse.maxY = lines * 8 - 1;
}

void TellPointer()
{
    if (HOST *host = Pc().Host()) host->PointerChanged(POINTER_VIEW{mouse.shownLevel >= 0, mouse.x, mouse.y});
}

void MoveTo(int x, int y)
{
    const int oldX = mouse.x, oldY = mouse.y;
    mouse.x = std::clamp(x, mouse.minX, mouse.maxX);
    mouse.y = std::clamp(y, mouse.minY, mouse.maxY);
    // A hidden pointer moves without word to the host; the call that shows it again sends the
    // place it has by then.
    if (mouse.shownLevel >= 0 && (mouse.x != oldX || mouse.y != oldY)) TellPointer();
}

void Reset()
{
    // Whether there is a mouse outlives the reset; the rest, the program's handler and ratios
    // included, goes back to the defaults. The ranges are set before the position because the
    // centre comes from them: 0-639 by 0-199 gives 320, 100.
    const bool present = mouse.present;
    mouse = MOUSE_STATE{};
    mouse.present = present;
    ScreenRanges();
    mouse.x = (mouse.maxX + 1) / 2;
    mouse.y = (mouse.maxY + 1) / 2;
}

// [SECTION] Reports
std::uint16_t Events(std::uint16_t before, std::uint16_t after, bool moved)
{
    // Several events can share one report: going from button 1 to button 2 while moving gives 01h,
    // 04h and 08h, together 0Dh.
    std::uint16_t events = moved ? 0x01 : 0;
    static const struct
    {
        std::uint16_t button, pressed, released;
    } buttons[] = {{1, 0x02, 0x04}, {2, 0x08, 0x10}, {4, 0x20, 0x40}};
    for (const auto &b : buttons)
    {
        if (!(before & b.button) && (after & b.button)) events |= b.pressed;
        if ((before & b.button) && !(after & b.button)) events |= b.released;
    }
    return events;
}

int Pixels(int mickeys, int &remainder, int ratio)
{
    // The ratio is mickeys per 8 pixels, hence the factor 8. At ratio 16, 3 mickeys make 24: one
    // pixel, with 8 left over, and one more mickey completes the next. Division rounds toward
    // zero, so the remainder keeps its sign and slow motion adds up alike in both directions.
    const int total = remainder + mickeys * 8;
    const int pixels = total / ratio;
    remainder = total - pixels * ratio;
    return pixels;
}

// [SECTION] The interrupt
void MouseInterrupt(REGISTERS &registers)
{
    if (!mouse.present)
    {
        if (registers.ax == 0x0000) return; // AX stays 0: no driver
        Pc().Unsupported(0x33, registers);
        return;
    }
    switch (registers.ax)
    {
    case 0x0000:
    case 0x0021:
    {
        // The buttons are the hand's: one held through the reset is still held, and its
        // release is reported as one.
        const std::uint16_t held = mouse.buttons;
        Reset();
        mouse.buttons = held;
        // Sent even if the pointer was hidden already, since the reset moves it to the centre as
        // well as hiding it.
        TellPointer();
        registers.ax = 0xFFFF;
        registers.bx = 3;
        break;
    }
    case 0x0001:
        // The level stops at 0, so surplus shows are not saved up, while each hide counts: after
        // two hides from 0 it takes two shows to bring the pointer back.
        if (mouse.shownLevel < 0 && ++mouse.shownLevel == 0) TellPointer();
        break;
    case 0x0002:
        // The level before the decrement is tested, so only the hide that takes it from 0 to -1 is
        // told.
        if (mouse.shownLevel-- == 0) TellPointer();
        break;
    case 0x0003:
        registers.bx = mouse.buttons;
        registers.cx = static_cast<std::uint16_t>(mouse.x);
        registers.dx = static_cast<std::uint16_t>(mouse.y);
        break;
    case 0x0004:
        // Taken as signed, so that FFFFh is -1 and is held at the range's lower end, not its upper
        // one.
        MoveTo(static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx));
        break;
    case 0x0007:
    case 0x0008:
    {
        // The two bounds may come in either order; sorting them keeps the minimum at or below the
        // maximum, as std::clamp requires.
        const int low =
            std::min<int>(static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx));
        const int high =
            std::max<int>(static_cast<std::int16_t>(registers.cx), static_cast<std::int16_t>(registers.dx));
        (registers.ax == 0x0007 ? mouse.minX : mouse.minY) = low;
        (registers.ax == 0x0007 ? mouse.maxX : mouse.maxY) = high;
        // Pulls the pointer inside the new range if it now lies outside.
        MoveTo(mouse.x, mouse.y);
        break;
    }
    case 0x000B:
        registers.cx = static_cast<std::uint16_t>(mouse.motionX);
        registers.dx = static_cast<std::uint16_t>(mouse.motionY);
        // Reading clears this motion; the running counters that the handler gets go on.
        mouse.motionX = mouse.motionY = 0;
        break;
    case 0x000C:
        mouse.handlerMask = registers.cx;
        mouse.handler = registers.routine;
        break;
    case 0x000F:
        // Pixels divides by the ratio, so 0 is raised to 1.
        mouse.ratioX = std::max<int>(1, registers.cx);
        mouse.ratioY = std::max<int>(1, registers.dx);
        break;
    default:
        Pc().Unsupported(0x33, registers);
        break;
    }
}

} // namespace

void ResetMouse(bool present)
{
    // Set before Reset, which carries this flag over.
    mouse.present = present;
    Reset();
    Pc().SetBuiltIn(0x33, MouseInterrupt);
}

void SetMousePresent(bool present)
{
    mouse.present = present;
}

void MouseReport(std::uint16_t buttons, std::int16_t dx, std::int16_t dy, std::uint16_t shift)
{
    if (!mouse.present) return;
    const std::uint16_t before = mouse.buttons;
    mouse.buttons = buttons & 7;
    // The sums are cut back to 16 bits, so the counters wrap: FFFFh and one mickey more is 0.
    mouse.mickeyX = static_cast<std::uint16_t>(mouse.mickeyX + dx);
    mouse.mickeyY = static_cast<std::uint16_t>(mouse.mickeyY + dy);
    mouse.motionX = static_cast<std::int16_t>(mouse.motionX + dx);
    mouse.motionY = static_cast<std::int16_t>(mouse.motionY + dy);
    // The remainders advance even when the range stops the pointer; whole pixels beyond the edge
    // are dropped, so motion back takes effect at once.
    MoveTo(mouse.x + Pixels(dx, mouse.remainderX, mouse.ratioX),
           mouse.y + Pixels(dy, mouse.remainderY, mouse.ratioY));
    // Motion is judged by mickeys, not pixels: the handler hears of it even when the pointer
    // stands at an edge or has not gained a full pixel.
    const std::uint16_t events = Events(before, mouse.buttons, dx != 0 || dy != 0);
    if (!mouse.handler || !(events & mouse.handlerMask)) return;
    REGISTERS registers;
    registers.ax = events & mouse.handlerMask;
    registers.bx = mouse.buttons;
    registers.cx = static_cast<std::uint16_t>(mouse.x);
    registers.dx = static_cast<std::uint16_t>(mouse.y);
    registers.si = mouse.mickeyX;
    registers.di = mouse.mickeyY;
    VIRTUAL_PC &pc = Pc();
    const std::uint8_t flags = pc.Byte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS);
    // While the handler runs, the BIOS flags show the shift keys as they were at the report: the
    // low four bits are replaced, the lock and insert bits stay. Flags 20h with shift 02h read as
    // 22h; the old byte is put back afterwards.
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS,
               static_cast<std::uint8_t>((flags & 0xF0) | (shift & 0x0F)));
    mouse.handler(registers);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_SHIFT_FLAGS, flags);
}

bool AskDriverPointer(int &x, int &y)
{
    // With input still waiting, the position would lack motion already sent, and a caller counting
    // from it would send that motion twice.
    if (Pc().InputPending()) return false;
    REGISTERS registers;
    registers.ax = 0x0003;
    // Asked through the interrupt, as a program would, rather than read from the record.
    Interrupt(0x33, registers);
    if (registers.Carry()) return false; // no driver
    x = static_cast<std::int16_t>(registers.cx);
    y = static_cast<std::int16_t>(registers.dx);
    return true;
}

} // namespace platform
