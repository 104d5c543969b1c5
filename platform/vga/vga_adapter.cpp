// Sections: reset and installation; the ports; the DAC; the public queries.

#include "platform/vga/vga_adapter.hpp"

#include <algorithm>

namespace platform
{

namespace
{

// These counts bound each indexed access in In and Out and must match the sizes of the arrays in
// VGA_ADAPTER; a larger count would let a program's index run past its array.
constexpr std::uint8_t ATTRIBUTE_COUNT = 21;
constexpr std::uint8_t SEQUENCER_COUNT = 5;
constexpr std::uint8_t GRAPHICS_COUNT = 9;
constexpr std::uint8_t CRTC_COUNT = 25;

// Ports of other adapters and of the chip makers' extensions: nothing answers there on
// this adapter, but the probes that look are expected.
bool IsProbePort(std::uint16_t port)
{
    static const std::uint16_t ports[] = {0x3CD, 0x3DE, 0x3DF, 0x3BF};
    return std::find(std::begin(ports), std::end(ports), port) != std::end(ports);
}

// An indexed register of the file, or nothing for an index the VGA does not have.
std::uint8_t IndexedRead(const std::uint8_t *file, std::uint8_t count, std::uint8_t index)
{
    return index < count ? file[index] : 0;
}

} // namespace

// [SECTION] Reset and installation

VGA_ADAPTER &Vga()
{
    // Built on the first call and kept from then on; the port handlers, the BIOS and the queries
    // below share this one object.
    static VGA_ADAPTER vga;
    return vga;
}

// Clears the indices, latches, DAC sequencing and video memory. The register arrays, misc and the
// DAC entries are not touched here. TextModeSet comes last, so that nothing it sets is wiped by
// the clearing above it.
void VGA_ADAPTER::Reset(bool isPresent)
{
    present = isPresent;
    mode = nullptr;
    bank = 0;
    std::fill(std::begin(latch), std::end(latch), 0);
    sequencerIndex = graphicsIndex = crtcIndex = attributeIndex = 0;
    attributeData = false;
    featureControl = 0;
    subsystemEnable = 1;
    dacWriteIndex = dacReadIndex = dacWriteComponent = dacReadComponent = dacState = 0;
    status = 0;
    pixelMask = 0xFF;
    // Without an adapter the planes have no bytes, so VgaPlaneByte answers FFh for every offset.
    for (std::vector<std::uint8_t> &plane : planes)
        plane.assign(present ? VGA_PLANE_SIZE : 0, 0);
    frame.clear();
    cgaShown.clear();
    Changed();
    if (present) TextModeSet();
}

void VGA_ADAPTER::ClearPlanes()
{
    for (std::vector<std::uint8_t> &plane : planes)
        std::fill(plane.begin(), plane.end(), 0);
}

void ResetVga(bool present)
{
    // Reset runs first so that the presence flag is right before anything is hooked up. Ports and
    // the memory window are claimed only when the adapter is present, but the video extension and
    // the BIOS are installed either way, since an absent adapter still has answers to give.
    VGA_ADAPTER &vga = Vga();
    vga.Reset(present);
    VIRTUAL_PC &pc = Pc();
    if (present)
    {
        pc.AddPortDevice(&vga);
        pc.MapMemoryDevice(VGA_ADAPTER::WINDOW_BASE, VGA_ADAPTER::WINDOW_SIZE, &vga);
    }
    SetVideoExtension(&vga);
    InstallVgaBios(present);
}

bool VgaPresent()
{
    return Vga().Present();
}

// [SECTION] The ports

bool VGA_ADAPTER::In(std::uint16_t port, std::uint8_t &value)
{
    // The CRT controller and status ports move with bit 0 of misc, so they are compared before the
    // switch. With misc = 67h they are 3D4h, 3D5h and 3DAh; with 66h they are 3B4h, 3B5h and 3BAh.
    // The same numbers in the switch are therefore reached only for the pair not in use.
    if (port == CrtcPort())
    {
        value = crtcIndex;
        return true;
    }
    if (port == CrtcPort() + 1)
    {
        value = IndexedRead(crtc, CRTC_COUNT, crtcIndex);
        return true;
    }
    if (port == StatusPort())
    {
        // Display enable (bit 0) and vertical retrace (bit 3) go on and off.
        status ^= 0x09;
        value = status;
        // A program reads this port first to be sure that its next write to 3C0h is taken as an
        // index.
        attributeData = false;
        return true;
    }
    switch (port)
    {
    case 0x3C0:
        value = attributeIndex;
        return true;
    case 0x3C1:
        // Out keeps six bits of the index, but only the low five choose a register: index 31h
        // reads register 11h.
        value = IndexedRead(attribute, ATTRIBUTE_COUNT, attributeIndex & 0x1F);
        return true;
    case 0x3C2:
        value = 0x10; // input status 0: the switch sense line of a colour display
        return true;
    case 0x3C3:
        value = subsystemEnable;
        return true;
    case 0x3C4:
        value = sequencerIndex;
        return true;
    case 0x3C5:
        value = IndexedRead(sequencer, SEQUENCER_COUNT, sequencerIndex);
        return true;
    case 0x3C6:
        value = pixelMask;
        return true;
    case 0x3C7:
        value = dacState;
        return true;
    case 0x3C8:
        value = dacWriteIndex;
        return true;
    case 0x3C9:
        value = DacRead();
        return true;
    case 0x3CA:
        value = featureControl;
        return true;
    case 0x3CC:
        value = misc;
        return true;
    case 0x3CE:
        value = graphicsIndex;
        return true;
    case 0x3CF:
        value = IndexedRead(graphics, GRAPHICS_COUNT, graphicsIndex);
        return true;
    case 0x3B8: // the mono adapter's mode control: written, never read
    case 0x3BA:
    case 0x3DA:
    case 0x3B4:
    case 0x3B5:
    case 0x3D4:
    case 0x3D5:
        value = 0xFF;
        return true;
    default:
        // False leaves the port unclaimed by this adapter; true with FFh marks the probe as
        // answered.
        if (!IsProbePort(port)) return false;
        value = 0xFF;
        return true;
    }
}

bool VGA_ADAPTER::Out(std::uint16_t port, std::uint8_t value)
{
    if (port == CrtcPort())
    {
        crtcIndex = value;
        return true;
    }
    // Register 11h lies outside the locked range, so a program can always clear the lock through
    // it. With the lock on and register 7 holding 0Fh, writing F0h changes bit 4 alone and leaves
    // 1Fh. Indices from 25 up are dropped.
    if (port == CrtcPort() + 1)
    {
        // Registers 0-7 are locked while bit 7 of register 11h is set, except the line
        // compare's overflow bit.
        if (crtcIndex < CRTC_COUNT && !(crtcIndex < 7 && (crtc[0x11] & 0x80)))
            crtc[crtcIndex] = value;
        else if (crtcIndex == 7 && (crtc[0x11] & 0x80))
            crtc[7] = static_cast<std::uint8_t>((crtc[7] & ~0x10) | (value & 0x10));
        return true;
    }
    // Reading this port gives the status, while writing it sets the feature control, which is read
    // back at 3CAh.
    if (port == StatusPort())
    {
        featureControl = value;
        return true;
    }
    switch (port)
    {
    case 0x3C0:
        // Writes alternate: 11h and then 05h puts 5 into register 11h. Data for an index beyond
        // the last register is dropped, yet the toggle below still flips, so the next write is
        // again taken as an index.
        if (!attributeData)
            attributeIndex = static_cast<std::uint8_t>(value & 0x3F);
        else if ((attributeIndex & 0x1F) < ATTRIBUTE_COUNT)
        {
            attribute[attributeIndex & 0x1F] = value;
            Changed();
        }
        attributeData = !attributeData;
        return true;
    case 0x3C2:
        // Takes effect at once: the very next port access already uses the address pair this value
        // selects.
        misc = value;
        return true;
    case 0x3C3:
        subsystemEnable = value;
        return true;
    case 0x3C4:
        sequencerIndex = value;
        return true;
    case 0x3C5:
        if (sequencerIndex < SEQUENCER_COUNT) sequencer[sequencerIndex] = value;
        return true;
    case 0x3C6:
        pixelMask = value;
        Changed();
        return true;
    case 0x3C7:
        // Reading and writing keep separate indices and component counters, so starting a read
        // does not disturb an entry that is half written.
        dacReadIndex = value;
        dacReadComponent = 0;
        dacState = 3;
        return true;
    case 0x3C8:
        dacWriteIndex = value;
        dacWriteComponent = 0;
        dacState = 0;
        return true;
    case 0x3C9:
        DacWrite(value);
        return true;
    case 0x3CE:
        graphicsIndex = value;
        return true;
    case 0x3CF:
        if (graphicsIndex < GRAPHICS_COUNT)
        {
            graphics[graphicsIndex] = value;
            if (graphicsIndex == 6) Changed();
        }
        return true;
    case 0x3B4:
    case 0x3B5:
    case 0x3BA:
    case 0x3D4:
    case 0x3D5:
    case 0x3DA:
        return true; // the CRT controller is at the other address
    default:
        return IsProbePort(port);
    }
}

// [SECTION] The DAC
// Three components make an entry; the index moves on after the third.
std::uint8_t VGA_ADAPTER::DacRead()
{
    // After 10h is written to 3C7h, three reads give red, green and blue of entry 10h and the
    // fourth gives red of entry 11h. The 8-bit index wraps from 255 to 0.
    const std::uint8_t value = dac[dacReadIndex][dacReadComponent];
    if (++dacReadComponent == 3)
    {
        dacReadComponent = 0;
        ++dacReadIndex;
    }
    return value;
}

void VGA_ADAPTER::DacWrite(std::uint8_t value)
{
    // Components wait in dacLatch until the third arrives, so the picture never shows an entry
    // with only some of them replaced. Only six bits are kept: FFh is stored as 3Fh. Writing 3C8h
    // again drops an unfinished entry by restarting the count.
    dacLatch[dacWriteComponent] = static_cast<std::uint8_t>(value & 0x3F);
    if (++dacWriteComponent < 3) return;
    dacWriteComponent = 0;
    std::copy(std::begin(dacLatch), std::end(dacLatch), dac[dacWriteIndex]);
    ++dacWriteIndex;
    Changed();
}

// [SECTION] The public queries

FRAME_VIEW CurrentFrame()
{
    return Vga().Present() ? Vga().Frame() : FRAME_VIEW{};
}

int VgaPixelValue(int x, int y)
{
    return Vga().PixelValue(x, y);
}

std::uint8_t VgaPlaneByte(int plane, std::uint32_t offset)
{
    const VGA_ADAPTER &vga = Vga();
    // The plane number is tested before it is used as an index; anything out of range answers FFh.
    if (plane < 0 || plane >= VGA_PLANES || offset >= vga.planes[plane].size()) return 0xFF;
    return vga.planes[plane][offset];
}

std::uint8_t VgaLinearByte(std::uint32_t address)
{
    // Address 7, for instance, is byte 1 of plane 3.
    return VgaPlaneByte(static_cast<int>(address & 3), address >> 2);
}

DAC_COLOUR VgaDacEntry(int index)
{
    // The mask keeps any index inside the table: 256 gives entry 0.
    const std::uint8_t *entry = Vga().dac[index & 0xFF];
    return DAC_COLOUR{entry[0], entry[1], entry[2]};
}

std::uint32_t VgaBank()
{
    return Vga().Bank();
}

int VgaMode()
{
    const VGA_MODE *mode = Vga().Mode();
    return mode ? mode->number : -1;
}

} // namespace platform
