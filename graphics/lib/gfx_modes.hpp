// Adapter detection and video modes of the graphics library: the mode classes, the
// BIOS modes they set, and the set-up of every mode-dependent field of the state.
//
// Sections: mode classes; tables; detection; mode set.
//
// A mode set succeeds only when the BIOS took the mode: a BIOS without graphics ignores
// the request and leaves its mode as it was, and the library then reports
// GFX_ERROR_NO_ADAPTER and keeps its state, so that the program goes on in text.
#pragma once

#include <cstdint>

// [SECTION] Mode classes (the argument of GfxSetMode)
constexpr std::int16_t GFX_CLASS_TEXT = 0;
constexpr std::int16_t GFX_CLASS_CGA = 1; // 1 and 2: two colours
constexpr std::int16_t GFX_CLASS_CGA_2 = 2;
constexpr std::int16_t GFX_CLASS_EGA = 3;    // 640 x 350, sixteen colours
constexpr std::int16_t GFX_CLASS_VGA = 4;    // 640 x 480, sixteen colours
constexpr std::int16_t GFX_CLASS_256 = 5;    // 256 colours
constexpr std::int16_t GFX_CLASS_MODE_8 = 6; // BIOS mode 8 (set as 40h)
// GfxSetMode(GFX_START_MODE): back to the start-up mode. GFX_BIOS_MODE + n: BIOS mode n.
constexpr std::uint16_t GFX_START_MODE = 0xFFFF;
constexpr std::uint16_t GFX_BIOS_MODE = 0x8000;
// biosMode of an SVGA mode already set up: GfxSetMode then calls no BIOS.
constexpr std::int16_t GFX_SVGA_MARKER = 0x7300;
// The BIOS mode of class 5: the standard 320 x 200 mode in 256 colours.
constexpr std::int16_t GFX_CLASS_256_BIOS_MODE = 0x13;
// The set-up value of a sixteen-colour SVGA mode; 256-colour SVGA modes are set up with
// their number | GFX_SVGA_256.
constexpr std::int16_t GFX_SVGA_16 = 41;
constexpr std::int16_t GFX_SVGA_256 = 0x4000;

// The console message with which a program that asks for graphics on a monochrome
// display adapter ends.
extern const char GFX_MONOCHROME_MESSAGE[];

// [SECTION] Tables
// The class of a BIOS mode.
std::int16_t GfxClassOfBiosMode(std::int16_t mode);
// The size of the SVGA mode being set (size slots 10 and 11).
void GfxSetSvgaSize(std::int16_t width, std::int16_t height);

// [SECTION] Detection
// Fills the adapter word. A BIOS whose display combination answers "no display" gives 0.
void GfxDetectAdapter();
// The adapter word, detecting first while it is 0.
std::uint16_t GfxGetAdapter();

// [SECTION] Mode set
// Mode: a class 0-6; GFX_START_MODE; GFX_KEEP (the current class); GFX_BIOS_MODE + a
// BIOS mode; a value above 17 whose high byte is an EGA/VGA BIOS mode. 1 on success,
// 0 on failure (error set). On a monochrome display adapter a graphics request prints
// GFX_MONOCHROME_MESSAGE, sets the library's exit code to 1 (GfxExitCode) and fails:
// the program is to end with that code through its own shut-down.
std::int16_t GfxSetMode(std::uint16_t mode);
// Reads the BIOS mode in use as the start-up mode, once (the first GfxSetMode or
// GfxSetSvgaMode does it).
void GfxRecordStartMode();
// Sets every mode-dependent field for the BIOS mode (or SVGA set-up value); answers the
// work-memory size in KiB.
std::int16_t GfxSetupMode(std::int16_t mode);
