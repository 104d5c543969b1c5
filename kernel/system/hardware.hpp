// The only place where the kernel talks to the PC: the BIOS (video, keyboard, printer,
// speaker), DOS (code page, lead bytes, versions) and the mouse driver, through the
// virtual PC's interrupts and the extender's calls (platform/pc/extender.hpp).
//
// Sections: statics; text screen; code page and lead bytes; speaker; mouse driver;
// keyboard, break keys and the idle wait; printer.
//
// The break keys never end the program from the interrupt: with a break event type of 0
// the handlers only note the break (BreakRequested), and the main loop ends the program
// in order, so that the screen, the mouse driver and the vectors are restored by the
// destructors that own them.
#pragma once

#include "kernel/event/event.hpp"
#include "platform/pc/registers.hpp"

#include <cstdint>

// [SECTION] Statics
// 0 for the standard BIOS keyboard functions, 16 for the enhanced ones.
extern std::int16_t keyboardFunctionBase;
// The video mode found at the first SetupTextScreen; -1 until then.
extern std::int16_t startVideoMode;
extern std::int16_t videoMode;
extern std::int16_t textLines;
extern std::int16_t textColumns;
// 1 when the true DOS version is 20 or more.
extern std::int16_t underOS2;

// The mouse device's call-back, given the driver handler's running motion totals in
// mickeys; it takes what it uses and leaves the remainders.
using MOUSE_FEEDER = void (*)(std::uint16_t raw, std::int16_t &dxMickeys, std::int16_t &dyMickeys);
extern MOUSE_FEEDER mouseFeeder;

// Where the break handlers read the keyboard's break event type
// (UI_KEYBOARD_DEVICE::breakEventType): the keyboard device points this at its static.
// Null reads as ACT_QUIT, the keyboard's initial value.
extern const EVENT_TYPE *breakEventTypeSource;

// The default secondary code-set name "AT"; DosCodePage sets its third character for
// code page 932, and the international start-up copies it when it sets the default.
extern char defaultSecondaryCodeSet[4];

// Puts every static back to its initial value (a new machine; used by tests).
void ResetHardwareLayer();

// [SECTION] Text screen
void SetupTextScreen(std::int16_t &mode, std::int16_t &lines, std::int16_t &columns);
void RestoreTextScreen();
// Pre: `cells` points at the first cell of the stretch (left, top) in a buffer of
// textColumns cells per row; each cell is the character byte | attribute << 8. Rows and
// columns outside the screen are not written.
void RefreshTextRows(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                     const std::uint16_t *cells);
void HideBiosCursor();
// `shape` CURSOR_INSERT gives the block, anything else the underline.
void ShowBiosCursor(std::int16_t line, std::int16_t column, std::int16_t shape);
// How often the machine's text size changed (its terminal was resized): a text screen
// made before the last change is smaller or larger than the text modes set now.
std::uint32_t DisplaySizeChanges();

// [SECTION] Code page and lead bytes
std::int16_t DosCodePage();
// DOS's lead-byte ranges {first, last} ended by a pair whose second byte is 0; fetched
// once. Null when DOS has no table.
const std::uint8_t *DosLeadByteTable();

// [SECTION] Speaker
// The warning beep: 200 Hz for 100 ms.
void SpeakerTone();

// [SECTION] Mouse driver
// 1 with a driver (the handler is installed), 0 without (nothing else is touched).
std::int16_t InstallMouseDriver();
// Resets the driver, which also removes the handler.
void ResetMouseDriver();
// Called by the driver with BX the buttons and SI, DI its mickey counters.
void MouseDriverHandler(platform::REGISTERS &registers);
// Moves the driver's own pointer there (int 33h function 0004h), in its virtual pixels: 8
// per text cell, 16 per column on a 40-column mode, one per pixel on the graphics
// display. The mouse device keeps its own position from the driver's motion and tells
// the driver whenever it places the pointer itself, so that a host whose pointer is
// absolute (a terminal, a window) can send the motion that takes the device to where the
// user points.
void SetMouseDriverPosition(std::int16_t x, std::int16_t y);

// [SECTION] Keyboard and break keys
// Chooses the standard or enhanced keyboard functions, installs the break handlers and
// answers DosLeadByteTable().
const std::uint8_t *InstallKeyboard();
void RestoreBreakVectors();
void CtrlBreakHandler(platform::REGISTERS &registers);
void CtrlCHandler(platform::REGISTERS &registers);
// Whether a break key arrived while the break event type was 0: the program should end
// (exit code 1) through its normal shut-down.
bool BreakRequested();
void ClearBreakRequest();
// Whether the host has ended (SIGHUP, SIGTERM, a terminal that hung up): the program
// ends at once through its normal shut-down, asking nothing, since there may be nobody
// left to answer. From then on no input comes: every fetch gives ACT_QUIT at once.
bool HostEnded();
// 1 when a key is waiting; otherwise 0, with the shift-flag byte in shiftState.
std::int16_t KeyWaiting(std::uint16_t &shiftState);
// Reads one key: the BIOS code, the shift flags right after it and the character (a
// double-byte character as lead << 8 | trail, with hardwareCode 0xFFFF).
void ReadKey(std::uint16_t &hardwareCode, std::uint16_t &shiftState, std::uint16_t &character);

// The offset of the next key in the BIOS key buffer, -1 when it is empty; read from the
// BIOS data area, so that looking asks the host for nothing.
int NextBufferedKey();
// Waits until input may have arrived or that many milliseconds have passed (negative:
// no limit): the idle wait of a poll loop that found nothing, so that nothing spins.
void WaitForInput(std::int32_t milliseconds);

// [SECTION] Printer
// Writes one byte to the first printer once it is not busy; gives up when it reports
// a time-out or an I/O error.
void PrinterWrite(std::uint8_t byte);
