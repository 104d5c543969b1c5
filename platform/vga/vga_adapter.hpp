// The VGA's state and the pieces of its implementation (internal to platform/vga):
// registers and ports (vga_adapter.cpp), video memory (vga_memory.cpp), the modes
// (vga_modes.cpp), the BIOS functions (vga_bios.cpp) and the picture (vga_frame.cpp).
#pragma once

#include "platform/bios/video.hpp"
#include "platform/pc/pc.hpp"
#include "platform/vga/vga.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace platform
{

// [SECTION] Modes
enum VGA_LAYOUT : std::uint8_t
{
    LAYOUT_PLANAR,  // four planes, a bit per pixel in each (2 and 16 colours)
    LAYOUT_CHAIN4,  // a byte per pixel (256 colours)
    LAYOUT_CGA2,    // B8000h, a bit per pixel, even and odd rows in two halves
    LAYOUT_CGA4,    // B8000h, two bits per pixel, even and odd rows in two halves
    LAYOUT_QUARTERS // B8000h, a bit per pixel, rows in four quarters
};

enum VGA_PALETTE : std::uint8_t
{
    PALETTE_TEXT,     // the 16 colours of the text modes and the EGA and VGA 16-colour modes
    PALETTE_MONO,     // two colours: black and white
    PALETTE_CGA4,     // black, light cyan, light magenta, white
    PALETTE_IDENTITY, // the SVGA 16-colour modes: register i selects DAC entry i
    PALETTE_NONE      // 256 colours: the byte is the DAC entry
};

struct VGA_MODE
{
    std::uint16_t number;  // BIOS mode, or VESA mode 100h-107h
    std::uint8_t biosByte; // the mode byte of the BIOS data area
    std::uint16_t width, height;
    VGA_LAYOUT layout;
    std::uint8_t bitsPerPixel; // 1, 2, 4 or 8
    std::uint16_t bytesPerLine;
    std::uint8_t characterHeight;
    VGA_PALETTE palette;
    std::uint8_t misc; // miscellaneous output register
};

const VGA_MODE *FindBiosMode(std::uint8_t number);
const VGA_MODE *FindVesaMode(std::uint16_t number);
const VGA_MODE *VesaModes(int &count);

// [SECTION] The adapter
class VGA_ADAPTER : public PORT_DEVICE, public MEMORY_DEVICE, public VIDEO_EXTENSION
{
public:
    static constexpr std::uint32_t WINDOW_BASE = 0xA0000;
    static constexpr std::uint32_t WINDOW_SIZE = 0x10000;

    void Reset(bool present);
    bool Present() const { return present; }

    // PORT_DEVICE (vga_adapter.cpp)
    bool In(std::uint16_t port, std::uint8_t &value) override;
    bool Out(std::uint16_t port, std::uint8_t value) override;

    // MEMORY_DEVICE: the window at A0000h (vga_memory.cpp)
    std::uint8_t Read(std::uint32_t linear) override;
    void Write(std::uint32_t linear, std::uint8_t value) override;

    // VIDEO_EXTENSION (vga_modes.cpp, vga_bios.cpp)
    bool SetMode(std::uint8_t mode, bool clear) override;
    bool Interrupt(REGISTERS &registers) override;
    void TextModeSet() override;
    void Describe(DISPLAY_VIEW &view) override;

    // Modes (vga_modes.cpp)
    void SetUp(const VGA_MODE &mode, bool clear);
    const VGA_MODE *Mode() const { return mode; }
    void SetBank(std::uint32_t position);
    std::uint32_t Bank() const { return bank; }

    // The picture (vga_frame.cpp)
    FRAME_VIEW Frame();
    int PixelValue(int x, int y) const;
    std::uint32_t Colour(int dacIndex) const;
    std::uint8_t AttributePaletteIndex(int value) const; // value through the palette to a DAC entry
    void Changed() { ++generation; }

    // State the BIOS functions read and write directly.
    std::uint8_t misc = 0x67;
    std::uint8_t sequencer[5] = {};
    std::uint8_t graphics[9] = {};
    std::uint8_t crtc[25] = {};
    std::uint8_t attribute[21] = {};
    std::uint8_t dac[256][3] = {};
    std::uint8_t pixelMask = 0xFF;
    std::vector<std::uint8_t> planes[VGA_PLANES];

private:
    void ClearPlanes();
    std::uint16_t CrtcPort() const { return (misc & 1) ? 0x3D4 : 0x3B4; }
    std::uint16_t StatusPort() const { return (misc & 1) ? 0x3DA : 0x3BA; }
    std::uint8_t DacRead();
    void DacWrite(std::uint8_t value);
    // The plane offset of a window address; false beyond video memory.
    bool PlaneOffset(std::uint32_t linear, std::uint32_t &offset, int &chainPlane) const;

    bool present = false;
    const VGA_MODE *mode = nullptr; // null in text modes
    std::uint32_t bank = 0;
    std::uint8_t latch[VGA_PLANES] = {};
    std::uint8_t sequencerIndex = 0, graphicsIndex = 0, crtcIndex = 0, attributeIndex = 0;
    bool attributeData = false; // the next write to 3C0h is data
    std::uint8_t featureControl = 0, subsystemEnable = 1;
    std::uint8_t dacWriteIndex = 0, dacReadIndex = 0, dacWriteComponent = 0, dacReadComponent = 0;
    std::uint8_t dacState = 0; // 0: written last, 3: read last
    std::uint8_t dacLatch[3] = {};
    std::uint8_t status = 0;

    std::uint64_t generation = 1;
    std::uint64_t renderedGeneration = 0;
    std::vector<std::uint32_t> frame;
    std::vector<std::uint8_t> cgaShown; // the CGA memory the last frame was made of
};

VGA_ADAPTER &Vga();

// The BIOS's data in the video ROM and the VESA window function (vga_bios.cpp).
void InstallVgaBios(bool present);

// [SECTION] Palettes (vga_modes.cpp)
void LoadModePalette(VGA_ADAPTER &vga, VGA_PALETTE palette);
void LoadDefaultDac(VGA_ADAPTER &vga, bool colours256);

} // namespace platform
