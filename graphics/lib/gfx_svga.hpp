// SVGA detection and modes: whether the VGA is an SVGA that shows more than 640 x 480
// pixels or 256 colours, which chip it carries, how much video memory it has, which of
// the eight standard SVGA modes (VESA numbering 100h-107h) it can show; setting such a
// mode, and the bank switching that reaches video memory beyond the first 64 KiB.
//
// Sections: tables; state; detection; modes; VESA.
#pragma once

#include "platform/pc/registers.hpp"

#include <cstdint>

// [SECTION] Tables
constexpr int GFX_SVGA_MODES = 8;
constexpr std::int16_t GFX_FIRST_SVGA_MODE = 0x100;

struct GFX_SVGA_MODE
{
    std::int16_t width, height, colors;
    std::int16_t memory; // video memory needed, in 64 KiB units
};
extern const GFX_SVGA_MODE gfxSvgaModes[GFX_SVGA_MODES];

// Chip families (the high byte of the chip code).
constexpr std::uint16_t GFX_FAMILY_VESA = 0x100;
constexpr std::uint16_t GFX_FAMILY_ATI = 0x200;
constexpr std::uint16_t GFX_FAMILY_PARADISE = 0x300;
constexpr std::uint16_t GFX_FAMILY_TSENG = 0x400;
constexpr std::uint16_t GFX_FAMILY_VIDEO_SEVEN = 0x500;
constexpr std::uint16_t GFX_FAMILY_TRIDENT = 0x600;
constexpr std::uint16_t GFX_FAMILY_AHEAD = 0x700;
constexpr std::uint16_t GFX_FAMILY_OAK = 0x800;
constexpr std::uint16_t GFX_FAMILY_GENOA = 0x900;
constexpr std::uint16_t GFX_FAMILY_S3 = 0xA00;
constexpr std::uint16_t GFX_FAMILY_CIRRUS = 0xB00;

constexpr std::uint16_t GFX_ERROR_SVGA_MODE = 0x9D01;  // the mode is not available
constexpr std::uint16_t GFX_ERROR_NO_SVGA = 0x9D02;    // no SVGA, or the BIOS refused
// The standard 16-colour palette written to DAC entries 0-15 after an SVGA mode is set.
extern const std::uint8_t gfxStandardPalette[16][3];

// [SECTION] State
struct GFX_SVGA_STATE
{
    std::uint16_t crtcPort = 0x3D4;
    std::uint16_t chipCode = 0;   // family << 8 | revision, as the register tests found it
    std::uint16_t chipFamily = 0; // set when the chip's BIOS is recognised
    std::int16_t memory = 0;      // video memory in 64 KiB units
    bool vesaPresent = false;
    bool vesaModeSetting = false;
    std::int16_t available[GFX_SVGA_MODES] = {}; // BIOS mode number per index, 0: none
    bool found = false;
    bool tested = false;
    void (*bankInstaller)() = nullptr; // the chip's, run after its mode is set
    platform::REAL_POINTER vesaWindow = 0;
    std::uint16_t vesaGranularity = 64; // KiB per window position
    std::uint16_t atiPort = 0;
    std::int16_t vesaModes[GFX_SVGA_MODES] = {};
    bool oldCirrus = false;
    std::int16_t currentMode = 0; // the SVGA mode set now (as asked for), 0: none
};
extern GFX_SVGA_STATE gfxSvga;
void GfxResetSvga();

// [SECTION] Detection
// 1 when an SVGA chip or a VESA BIOS was found; tests the hardware once.
std::int16_t GfxDetectSvga();

// [SECTION] Modes
// Fills the availability table (the BIOS mode number per index, 0 where the mode cannot
// be shown) and hands it out when `table` is given; `memory` (64 KiB units, 0: as
// detected) overrides the detected amount. Answers the video memory in 64 KiB units.
std::int16_t GfxSvgaModes(std::int16_t *table, std::int16_t memory);
// Sets mode 100h-107h (with 4000h: the VESA window function switches the banks); -mode
// sets the library up for it without calling the BIOS. 1, or 0 with an error.
std::int16_t GfxSetSvgaMode(std::int16_t mode);

// [SECTION] VESA
// Reads the VESA BIOS's mode list into `modes` (index = mode & 7, 0 where none) and sets
// vesaPresent; answers the largest memory need among the modes listed.
std::int16_t GfxVesaInfo(std::int16_t *modes);
// Takes the window function and the bytes per line from the mode's information and
// installs the window function as the bank routine. 1, or 0 when the BIOS has no such
// mode.
std::int16_t GfxVesaModeInfo(std::int16_t mode);
