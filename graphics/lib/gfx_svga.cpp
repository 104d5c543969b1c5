/*
 * Finds the SVGA chip behind a VGA adapter, works out which of eight extended modes it offers, and
 * sets those modes with a routine that switches 64 KiB banks of video memory. GfxDetectSvga runs
 * once, asks the VESA BIOS first, then runs the chip tests, and leaves its findings in gfxSvga.
 * GfxSetSvgaMode triggers that detection if needed, calls the BIOS, updates gfxState and then runs
 * the installer the chip test chose, or the VESA one. The probes write to hardware registers and
 * mostly restore them, so their order and their locking steps matter.
 */
#include "graphics/lib/gfx_svga.hpp"

#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_services.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

// Sections: tables; state; register and ROM probes; bank routines; chip tests;
// detection; modes; VESA.

// [SECTION] Tables

const GFX_SVGA_MODE gfxSvgaModes[GFX_SVGA_MODES] = {
    {640, 400, 256, 4},  {640, 480, 256, 8},  {800, 600, 16, 4},    {800, 600, 256, 8},
    {1024, 768, 16, 8},  {1024, 768, 256, 16}, {1280, 1024, 16, 8}, {1280, 1024, 256, 20},
};

// Components run from 0 to 63, the six-bit range of the VGA DAC. GfxSetSvgaMode passes all 48
// bytes in one call, so the rows must stay contiguous and in colour order.
const std::uint8_t gfxStandardPalette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

namespace
{

// The chips' BIOS mode numbers by family (the row is family >> 8) and index.
const std::int16_t familyModes[12][GFX_SVGA_MODES] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}, // VESA numbering
    {0x61, 0x62, 0x54, 0x63, 0x55, 0x64, 0, 0},               // ATI
    {0x5E, 0x5F, 0x58, 0x5C, 0x5D, 0, 0, 0},                  // Paradise
    {0x2F, 0x2E, 0x29, 0x30, 0x37, 0x38, 0, 0},               // Tseng Labs
    {0x66, 0x67, 0x62, 0x69, 0x65, 0x6A, 0, 0},               // Video Seven
    {0x5C, 0x5D, 0x5B, 0x5E, 0x5F, 0x62, 0, 0},               // Trident
    {0x60, 0x61, 0x25, 0x62, 0x74, 0x63, 0, 0},               // Ahead
    {0, 0x53, 0x52, 0x54, 0x56, 0, 0, 0},                     // Oak
    {0x7E, 0x5C, 0x79, 0x5E, 0x5F, 0, 0, 0},                  // Genoa
    {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0, 0x107},     // S3
    {0, 0x5F, 0x58, 0x5C, 0x5D, 0x60, 0, 0},                  // Cirrus Logic
};
// Older Cirrus chips (BIOS chip numbers 4-8, 16, 17).
const std::int16_t oldCirrusModes[GFX_SVGA_MODES] = {0x2D, 0x2E, 0x6A, 0x30, 0x37, 0x38, 0, 0};
// Ties the table to the family constants: the Cirrus family is the highest row, so a new family
// needs both a row here and a constant, or the build stops.
static_assert(std::size(familyModes) == (GFX_FAMILY_CIRRUS >> 8) + 1);

// Answers null for family 0, which a chip test leaves when the ROM did not confirm whose BIOS it
// is, and for a row past the table. Callers must handle null. A zero inside a row means the BIOS
// has no number for that mode.
const std::int16_t *ModesOfFamily(std::uint16_t family)
{
    const unsigned row = family >> 8;
    if (row == 0 || row >= std::size(familyModes)) return nullptr;
    if (family == GFX_FAMILY_CIRRUS && gfxSvga.oldCirrus) return oldCirrusModes;
    return familyModes[row];
}

// Answers the largest memory need among the modes with a non-zero number, in units of 64 KiB: 1280
// x 1024 in 256 colours takes 1310720 bytes, which is 20 units. With only modes 0 and 3 present
// the answer is 8; with none it is 0.
std::int16_t LargestNeed(const std::int16_t *numbers)
{
    std::int16_t largest = 0;
    for (int i = 0; i < GFX_SVGA_MODES; ++i)
        if (numbers[i]) largest = std::max(largest, gfxSvgaModes[i].memory);
    return largest;
}

} // namespace

// [SECTION] State

GFX_SVGA_STATE gfxSvga;

// Puts back the value gfxSvga has at program start, so the chip, the mode numbers and the VESA
// findings are all forgotten together.
void GfxResetSvga()
{
    gfxSvga = GFX_SVGA_STATE{};
}

// [SECTION] Register and ROM probes

namespace
{

constexpr std::uint16_t SEQUENCER = 0x3C4;
constexpr std::uint16_t GRAPHICS = 0x3CE;

// Null outside GfxDetectSvga, and then RomTextAt finds nothing and RomWord answers 0. A chip test
// is therefore meaningful only while the ROM is mapped.
const std::uint8_t *rom = nullptr; // the video BIOS ROM while the tests run
constexpr std::uint32_t ROM_SIZE = 0x8000;

// The CRT controller answers at 0x3D4 or 0x3B4 depending on the mode, so the port is looked up in
// gfxSvga, where detection stores it before the first chip test.
std::uint16_t Crtc()
{
    return gfxSvga.crtcPort;
}

std::uint8_t Read(std::uint16_t port, std::uint8_t index)
{
    return GfxReadIndexed(port, index);
}

void Write(std::uint16_t port, std::uint8_t index, std::uint8_t value)
{
    GfxWriteIndexed(port, index, value);
}

// Whether the bits of `mask` in the indexed register keep what is written to them; the
// register is left as it was.
bool Writable(std::uint16_t port, std::uint8_t index, std::uint8_t mask)
{
    // The masked bits are inverted, read back and restored before the comparison. With mask 0x0F
    // and an old value of 0x35, 0x3A is written; if 0x3A comes back, the difference is 0x0F and
    // the bits count as writable. One stuck bit is enough for a false answer.
    const std::uint8_t old = Read(port, index);
    Write(port, index, static_cast<std::uint8_t>(old ^ mask));
    const std::uint8_t changed = Read(port, index);
    Write(port, index, old);
    return ((changed ^ old) & mask) == mask;
}

// Leaves the value in the port, so the caller has to save and restore it. TestTseng calls it with
// 0x55 and 0xAA, which together put each bit through both 0 and 1.
bool PortHolds(std::uint16_t port, std::uint8_t value)
{
    GfxPortOut(port, value);
    return GfxPortIn(port) == value;
}

// A text that would run past the 32 KiB mapped is treated as absent, so the comparison stays
// inside the mapping.
bool RomTextAt(std::uint32_t offset, const char *text)
{
    const std::size_t length = std::strlen(text);
    return rom && offset + length <= ROM_SIZE && std::memcmp(rom + offset, text, length) == 0;
}

// The range limits where the text may start, not where it ends: a match at offset 499 still counts
// for a range of 500.
bool RomTextWithin(std::uint32_t range, const char *text)
{
    for (std::uint32_t offset = 0; offset < range; ++offset)
        if (RomTextAt(offset, text)) return true;
    return false;
}

// Low byte first, as the x86 stores words; 0 when the ROM is not mapped or the word would cross
// its end.
std::uint16_t RomWord(std::uint32_t offset)
{
    if (!rom || offset + 2 > ROM_SIZE) return 0;
    return static_cast<std::uint16_t>(rom[offset] | rom[offset + 1] << 8);
}

// Calls the video BIOS and hands back the registers as it left them, so callers read the answer
// straight from the result, as in Video(0x6F07).AH().
platform::REGISTERS Video(std::uint16_t ax, std::uint16_t bx = 0)
{
    platform::REGISTERS r;
    r.ax = ax;
    r.bx = bx;
    GfxRealCall(0x10, r);
    return r;
}

// [SECTION] Bank routines

void AtiBank(std::uint8_t bank)
{
    // The bank goes into bits 1 to 4 of the indexed register and the other bits keep their value:
    // bank 5 is stored as 0x0A. The port comes from the ROM, read by TestAti.
    const std::uint16_t port = gfxSvga.atiPort;
    const std::uint8_t old = Read(port, 0xB2);
    Write(port, 0xB2, static_cast<std::uint8_t>((old & 0xE1) | (bank & 0x0F) << 1));
}

// The register counts in sixteenths of a bank, hence the shift: bank 3 becomes 0x30. Bank numbers
// above 15 lose their high bits in the byte.
void ParadiseBank(std::uint8_t bank)
{
    Write(GRAPHICS, 0x09, static_cast<std::uint8_t>(bank << 4));
}

// TestParadise puts the lock register back as it found it, so the extensions must be unlocked here
// again before the bank register can be written. The two read-modify-write steps each clear a
// single bit and keep the rest.
void ParadiseInstall()
{
    Write(GRAPHICS, 0x0F, 0x05);
    Write(SEQUENCER, 0x11, Read(SEQUENCER, 0x11) & 0x7F);
    Write(GRAPHICS, 0x0B, Read(GRAPHICS, 0x0B) & 0xF7);
    GfxSetBankRoutine(ParadiseBank);
}

// Reading and writing have separate bank fields in this port, and both get the same bank so that a
// read-modify-write of a pixel stays in one place: bank 3 gives 0x33.
void Et4000Bank(std::uint8_t bank)
{
    GfxPortOut(0x3CD, static_cast<std::uint8_t>((bank & 0x0F) | (bank & 0x0F) << 4));
}

// The fields are three bits wide here, against four in Et4000Bank, and bit 6 is set on each write:
// bank 3 gives 0x03 | 0x18 | 0x40 = 0x5B.
void Et3000Bank(std::uint8_t bank)
{
    GfxPortOut(0x3CD, static_cast<std::uint8_t>((bank & 7) | (bank & 7) << 3 | 0x40));
}

void Et4000Install()
{
    GfxSetBankRoutine(Et4000Bank);
}

void Et3000Install()
{
    GfxSetBankRoutine(Et3000Bank);
}

// In 256 colours the bank number is scattered over three registers: bit 0 in F9, bit 1 in bit 5 of
// the miscellaneous output register, and bits 2 and 3 twice in F6. Bank 13 sets bit 0, clears bit
// 1 and puts 3 in both halves, 0x0F. In sixteen colours the low two bits go to F6 alone. The
// choice reads gfxState.colors, so the mode must be set up before the first switch.
void VideoSevenBank(std::uint8_t bank)
{
    const std::uint8_t f6 = Read(SEQUENCER, 0xF6);
    if (gfxState.colors == 256)
    {
        const std::uint8_t misc = GfxPortIn(0x3CC);
        GfxPortOut(0x3C2, static_cast<std::uint8_t>((misc & ~0x20) | ((bank & 2) ? 0x20 : 0)));
        Write(SEQUENCER, 0xF9, static_cast<std::uint8_t>((Read(SEQUENCER, 0xF9) & 0xFE) | (bank & 1)));
        const std::uint8_t high = (bank >> 2) & 3;
        Write(SEQUENCER, 0xF6, static_cast<std::uint8_t>((f6 & 0xF0) | high | high << 2));
    }
    else
        Write(SEQUENCER, 0xF6, static_cast<std::uint8_t>((f6 & 0xF0) | (bank & 3) | (bank & 3) << 2));
}

void VideoSevenInstall()
{
    GfxSetBankRoutine(VideoSevenBank);
}

// The chip inverts bit 1 of what is written to this register, the trait TestTrident looks for, so
// the value is inverted beforehand: bank 5 is written as 7.
void TridentBank(std::uint8_t bank)
{
    Write(SEQUENCER, 0x0E, static_cast<std::uint8_t>(((Read(SEQUENCER, 0x0E) & 0xF0) | (bank & 0x0F)) ^ 0x02));
}

void TridentInstall()
{
    Read(SEQUENCER, 0x0B); // reading the version selects the new register set
    Write(GRAPHICS, 0x06, 0x05);
    GfxSetBankRoutine(TridentBank);
}

// Two three-bit fields take the same bank, and bits 3 and 7 are kept: bank 3 gives 0x33 in the
// fields.
void OakBank(std::uint8_t bank)
{
    const std::uint8_t old = Read(0x3DE, 0x11);
    Write(0x3DE, 0x11, static_cast<std::uint8_t>((old & 0x88) | (bank & 7) | (bank & 7) << 4));
}

void OakInstall()
{
    Write(GRAPHICS, 0x06, static_cast<std::uint8_t>((Read(GRAPHICS, 0x06) & 0xF3) | 0x04));
    GfxSetBankRoutine(OakBank);
}

// Register 38h is the lock: 0x48 opens the extended registers and 0x00 closes them again, so the
// write to register 35h has to stay between the two.
void S3Bank(std::uint8_t bank)
{
    Write(Crtc(), 0x38, 0x48);
    Write(Crtc(), 0x35, static_cast<std::uint8_t>((Read(Crtc(), 0x35) & 0xF0) | (bank & 0x0F)));
    Write(Crtc(), 0x38, 0x00);
}

void S3Install()
{
    GfxSetBankRoutine(S3Bank);
}

void CirrusFirstBank(std::uint8_t bank)
{
    Write(GRAPHICS, 0x0E, static_cast<std::uint8_t>(bank << 4));
}

void CirrusBank(std::uint8_t bank)
{
    Write(GRAPHICS, 0x09, static_cast<std::uint8_t>(bank << 4));
}

// The two chip generations keep the bank in different registers, 0Eh for code 0xB01 and 09h for
// the others. The chip code must be stored before this runs, which GfxDetectSvga does.
void CirrusInstall()
{
    if (gfxSvga.chipCode == 0xB01)
    {
        Write(GRAPHICS, 0x0D, static_cast<std::uint8_t>((Read(GRAPHICS, 0x0D) & 0xF8) | 3));
        GfxSetBankRoutine(CirrusFirstBank);
    }
    else
    {
        Write(GRAPHICS, 0x0B, Read(GRAPHICS, 0x0B) & 0xFE);
        GfxSetBankRoutine(CirrusBank);
    }
}

// The BIOS counts window positions in its own granularity, so the bank is converted: bank 3 with a
// granularity of 4 KiB is position 48. GfxVesaModeInfo stores a granularity that divides 64 before
// it installs this routine, so the division is never by zero.
void VesaBank(std::uint8_t bank)
{
    platform::REGISTERS r;
    r.bx = 0; // window A
    const std::uint16_t granularity = gfxSvga.vesaGranularity;
    r.dx = static_cast<std::uint16_t>(bank * 64u / granularity);
    if (gfxSvga.vesaWindow)
        platform::DosRealFarCall(gfxSvga.vesaWindow, r);
    else
    {
        // A BIOS without a window function moves the window through the interrupt.
        r.ax = 0x4F05;
        GfxRealCall(0x10, r);
    }
}

// [SECTION] Chip tests

struct CHIP
{
    // A test that succeeds fills in what it learned and leaves the rest at these defaults: family
    // 0 gives no mode numbers, memory 0 makes GfxSvgaModes assume 4 units, and a null installer
    // leaves bank switching to VESA.
    std::uint16_t code = 0;
    std::uint16_t family = 0;
    std::int16_t memory = 0;
    void (*installer)() = nullptr;
};

bool TestAti(CHIP &chip)
{
    if (!RomTextAt(49, "761295520") || !RomTextAt(64, "31")) return false;
    chip.code = rom[67] == '1' ? 0x201 : 0x202;
    chip.family = GFX_FAMILY_ATI;
    gfxSvga.atiPort = RomWord(0x10);
    std::fill(std::begin(gfxSvga.available), std::end(gfxSvga.available), 0);
    // The BIOS is asked about each mode in turn. BP goes in as 0xFFFF, and a BIOS that knows the
    // mode changes it; an untouched BP leaves the entry 0. GfxSvgaModes keeps this list when there
    // is no VESA BIOS.
    for (int i = 0; i < GFX_SVGA_MODES; ++i)
    {
        const std::int16_t number = familyModes[GFX_FAMILY_ATI >> 8][i];
        if (!number) continue;
        platform::REGISTERS r;
        r.ax = static_cast<std::uint16_t>(0x1200 | (number & 0xFF));
        r.bx = 0x5506;
        r.bp = 0xFFFF;
        GfxRealCall(0x10, r);
        if (r.bp != 0xFFFF) gfxSvga.available[i] = number;
    }
    chip.memory = LargestNeed(gfxSvga.available);
    chip.installer = [] { GfxSetBankRoutine(AtiBank); };
    return true;
}

bool TestParadise(CHIP &chip)
{
    // Two traits must hold together: the extended registers accept writes after 0x05 goes into the
    // lock register and refuse them after 0x01. A plain VGA fails one of the two. The old lock
    // value goes back before either answer.
    const std::uint8_t old0F = Read(GRAPHICS, 0x0F);
    Write(GRAPHICS, 0x0F, 0x05);
    const bool unlocked = Writable(GRAPHICS, 0x0A, 0x0F);
    Write(GRAPHICS, 0x0F, 0x01);
    const bool locked = !Writable(GRAPHICS, 0x09, 0x7F);
    Write(GRAPHICS, 0x0F, old0F);
    if (!unlocked || !locked) return false;
    Write(GRAPHICS, 0x0F, 0x05);
    chip.code = Writable(Crtc(), 0x2D, 0x0F) ? 0x302 : 0x301;
    // The register tests identify the chip, but the mode numbers belong to the BIOS, so the family
    // is set only when the ROM text agrees.
    if (RomTextAt(125, "VGA=")) chip.family = GFX_FAMILY_PARADISE;
    // The top two bits give the size as a power of two: a register value of 0x80 holds 2, and 2 <<
    // 2 is 8 units, or 512 KiB.
    chip.memory = static_cast<std::int16_t>(2 << ((Read(GRAPHICS, 0x0B) >> 6) & 3));
    Write(GRAPHICS, 0x0F, old0F);
    chip.installer = ParadiseInstall;
    return true;
}

bool TestTseng(CHIP &chip)
{
    const std::uint8_t old = GfxPortIn(0x3CD);
    const bool found = PortHolds(0x3CD, 0x55) && PortHolds(0x3CD, 0xAA);
    GfxPortOut(0x3CD, old);
    if (!found) return false;
    const bool et4000 = Writable(Crtc(), 0x33, 0x0F);
    chip.code = et4000 ? 0x402 : 0x401;
    if (RomTextAt(118, "Tseng Lab")) chip.family = GFX_FAMILY_TSENG;
    if (et4000)
    {
        // Bit 3 picks a base of 4 units or 1, and the low two bits less one give the shift: 0x0B
        // yields 4 << 2 = 16 units, 1 MiB. Without this register the memory stays 0.
        const std::uint8_t r37 = Read(Crtc(), 0x37);
        chip.memory = static_cast<std::int16_t>(((r37 & 0x08) ? 4 : 1) << ((r37 - 1) & 3));
    }
    chip.installer = et4000 ? Et4000Install : Et3000Install;
    return true;
}

bool TestVideoSeven(CHIP &chip)
{
    // Once unlocked with 0xEA, register 1Fh reads as register 0Ch xor 0xEA, so writing 0xCC must
    // give 0x26. Register 0Ch is part of the display start address and is put back at once. On
    // success the extensions stay unlocked, as the bank routine needs them.
    const std::uint8_t old0C = Read(Crtc(), 0x0C);
    Write(SEQUENCER, 0x06, 0xEA);
    Write(Crtc(), 0x0C, 0xCC);
    const bool found = Read(Crtc(), 0x1F) == 0x26;
    Write(Crtc(), 0x0C, old0C);
    if (!found)
    {
        Write(SEQUENCER, 0x06, 0xAE); // locks the extensions again
        return false;
    }
    const std::uint8_t id = Read(SEQUENCER, 0x8E);
    chip.code = id >= 0x80 ? 0x501 : id >= 0x70 ? 0x502 : id < 0x50 ? 0x504 : 0x503;
    if (Video(0x6F00).bx == 0x5637) chip.family = GFX_FAMILY_VIDEO_SEVEN; // 'V7'
    chip.memory = static_cast<std::int16_t>((Video(0x6F07).AH() & 0x7F) * 4);
    chip.installer = VideoSevenInstall;
    return true;
}

bool TestTrident(CHIP &chip)
{
    Write(SEQUENCER, 0x0B, 0x00);
    const std::uint8_t version = Read(SEQUENCER, 0x0B);
    if (version == 0) return false;
    // The bank register is written with 0 and must read back with bit 1 set. Restoring it takes
    // the same inversion, so the value read earlier is written with bit 1 flipped.
    const std::uint8_t old = Read(SEQUENCER, 0x0E);
    Write(SEQUENCER, 0x0E, 0x00);
    const bool inverts = (Read(SEQUENCER, 0x0E) & 0x02) != 0;
    Write(SEQUENCER, 0x0E, static_cast<std::uint8_t>(old ^ 0x02));
    if (!inverts) return false;
    if (version > 2)
        chip.code = version != 3 ? 0x604 : 0x603;
    else
        chip.code = version != 1 ? 0x602 : 0x601;
    if (RomTextWithin(500, "TRIDENT MICRO")) chip.family = GFX_FAMILY_TRIDENT;
    if (version > 2) chip.memory = static_cast<std::int16_t>(((Read(Crtc(), 0x1F) & 3) + 1) * 4);
    chip.installer = TridentInstall;
    return true;
}

bool TestAhead(CHIP &chip)
{
    const std::uint8_t old = Read(GRAPHICS, 0x0F);
    Write(GRAPHICS, 0x0F, 0x20);
    const std::uint8_t answer = GfxPortIn(GRAPHICS + 1);
    if (answer != ' ' && answer != '!')
    {
        Write(GRAPHICS, 0x0F, old);
        return false;
    }
    chip.code = answer == ' ' ? 0x701 : 0x702;
    if (RomTextAt(37, "AHEAD")) chip.family = GFX_FAMILY_AHEAD;
    return true;
}

bool TestOak(CHIP &chip)
{
    // The pattern is what identifies the chip: the masked bits of registers 0Eh and 11h must hold
    // a written value, and those of 10h and 12h must not.
    if (!Writable(0x3DE, 0x0E, 0x1E) || Writable(0x3DE, 0x10, 0x3F) || !Writable(0x3DE, 0x11, 0x77) ||
        Writable(0x3DE, 0x12, 0x0F))
        return false;
    chip.code = 0x801;
    if (RomTextWithin(500, "OAK TECH")) chip.family = GFX_FAMILY_OAK;
    chip.memory = (Read(0x3DE, 0x0D) & 0x80) ? 8 : 15;
    chip.installer = OakInstall;
    return true;
}

bool TestGenoa(CHIP &chip)
{
    // The ROM must hold the bytes 77, 11, 99, 66 (hexadecimal) from offset 55 on.
    if (RomWord(55) != 0x1177 || RomWord(57) != 0x6699) return false;
    // Genoa's own chips have the extended sequencer register 10h; boards built on a Tseng
    // chip do not.
    chip.code = Writable(SEQUENCER, 0x10, 0x0F) ? 0x901 : 0x401;
    chip.family = GFX_FAMILY_GENOA;
    return true;
}

bool TestS3(CHIP &chip)
{
    const std::uint8_t old38 = Read(Crtc(), 0x38);
    Write(Crtc(), 0x38, 0x48);
    const bool found = Read(Crtc(), 0x30) == 0x81;
    if (!found)
    {
        Write(Crtc(), 0x38, old38);
        return false;
    }
    chip.code = 0xA01;
    // With a VESA BIOS the usable modes come from its own list, so the memory is read from the
    // chip only when there is none. This relies on GfxVesaInfo having run before the tests.
    if (!gfxSvga.vesaPresent) chip.memory = (Read(Crtc(), 0x36) & 0x20) ? 8 : 16;
    Write(Crtc(), 0x38, 0x00);
    chip.installer = S3Install;
    return true;
}

bool TestCirrus(CHIP &chip)
{
    const std::uint8_t old06 = Read(SEQUENCER, 0x06);
    const std::uint8_t old0A = Read(GRAPHICS, 0x0A);
    bool found = false;
    // The lock register reads 0x0F while locked and 0x12 while open. Both answers are provoked
    // here before the chip is accepted, and it is left open for CirrusInstall.
    if (old06 == 0x0F || old06 == 0x12)
    {
        Write(SEQUENCER, 0x06, 0x00);
        const bool locks = Read(SEQUENCER, 0x06) == 0x0F;
        Write(SEQUENCER, 0x06, 0x12);
        if (locks && Read(SEQUENCER, 0x06) == 0x12)
        {
            chip.code = 0xB02;
            chip.memory = static_cast<std::int16_t>(4 << ((Read(SEQUENCER, 0x0F) >> 3) & 3));
            found = true;
        }
    }
    if (!found)
    {
        // The other generation is unlocked through a graphics register, which reads 1 after 0xEC
        // is written. If this fails too, both registers are restored below.
        Write(GRAPHICS, 0x0A, 0xEC);
        if (Read(GRAPHICS, 0x0A) == 1)
        {
            const std::uint8_t r9F = Read(GRAPHICS, 0x9F);
            // Two three-bit exponents multiply: 0x12 gives (4 << 1) << 1 = 16 units. The largest
            // product is 65536, which would not fit the 16-bit field, hence the cap of 256.
            const int units = (4 << ((r9F >> 1) & 7)) << ((r9F >> 4) & 7);
            chip.code = 0xB01;
            chip.memory = static_cast<std::int16_t>(std::min(units, 256));
            found = true;
        }
    }
    if (!found)
    {
        Write(SEQUENCER, 0x06, old06);
        Write(GRAPHICS, 0x0A, old0A);
        return false;
    }
    // A BIOS that answers with a chip number overrides the register findings: it refines the code,
    // gives the memory size, and is asked about each mode. A zero answer leaves the family unset.
    const std::uint8_t number = Video(0x1200, 0x0080).AL();
    if (number != 0)
    {
        chip.family = GFX_FAMILY_CIRRUS;
        if ((number >= 4 && number <= 8) || number == 16 || number == 17)
            chip.code = 0xB01;
        else if ((number >= 18 && number <= 24) || number == 32)
            chip.code = 0xB02;
        else if (number == 48 || number == 49)
            chip.code = 0xB03;
        gfxSvga.oldCirrus = chip.code == 0xB01 && ((number >= 4 && number <= 8) || number == 16 || number == 17);
        chip.memory = static_cast<std::int16_t>(Video(0x1200, 0x0085).AL());
        const std::int16_t *numbers = gfxSvga.oldCirrus ? oldCirrusModes : familyModes[GFX_FAMILY_CIRRUS >> 8];
        for (int i = 0; i < GFX_SVGA_MODES; ++i)
        {
            gfxSvga.available[i] = 0;
            if (numbers[i] && (Video(static_cast<std::uint16_t>(0x1200 | numbers[i]), 0x00A0).ax & 0x0100))
                gfxSvga.available[i] = numbers[i];
        }
    }
    chip.installer = CirrusInstall;
    return true;
}

using CHIP_TEST = bool (*)(CHIP &);
// GfxDetectSvga runs all of these in this order without stopping at a match, so when several
// succeed the last one decides the chip record.
const CHIP_TEST chipTests[] = {TestAti,  TestParadise, TestTseng, TestVideoSeven, TestTrident,
                               TestAhead, TestOak,     TestGenoa, TestS3,         TestCirrus};

} // namespace

// [SECTION] Detection

std::int16_t GfxDetectSvga()
{
    GfxSetWorkMemory(0, nullptr);
    // Without a VGA the answer is 0 and nothing is marked as tested, so a later call looks again.
    // After a full run, further calls only repeat the stored result.
    if (!(GfxGetAdapter() & GFX_VGA)) return 0;
    if (gfxSvga.tested) return gfxSvga.found ? 1 : 0;
    gfxSvga.tested = true;
    rom = GfxMapRealSegment(0xC000, ROM_SIZE, 0);
    // Bit 0 of the miscellaneous output register tells which address the CRT controller uses. This
    // and the VESA query come before the loop because the tests depend on both.
    gfxSvga.crtcPort = (GfxPortIn(0x3CC) & 0x01) ? 0x3D4 : 0x3B4;
    GfxVesaInfo(gfxSvga.vesaModes);
    bool chipFound = false;
    for (CHIP_TEST test : chipTests)
    {
        CHIP chip;
        if (!test(chip)) continue;
        chipFound = true;
        gfxSvga.chipCode = chip.code;
        gfxSvga.chipFamily = chip.family;
        gfxSvga.memory = chip.memory;
        gfxSvga.bankInstaller = chip.installer;
        GfxSvgaModes(nullptr, 0);
    }
    gfxSvga.found = chipFound || gfxSvga.vesaPresent;
    if (!chipFound) GfxSvgaModes(nullptr, 0);
    GfxUnmapRealSegment(rom);
    rom = nullptr;
    return gfxSvga.found ? 1 : 0;
}

// [SECTION] Modes

std::int16_t GfxSvgaModes(std::int16_t *table, std::int16_t memory)
{
    // A positive memory argument replaces the detected size. With VESA the BIOS list is taken
    // whole; otherwise the family's numbers are filtered by memory: with 8 units 1024 x 768 in 256
    // colours drops out, as it needs 16. An unknown size counts as 4 units.
    std::int16_t units = memory > 0 ? memory : gfxSvga.memory;
    if (gfxSvga.vesaPresent)
    {
        std::copy(std::begin(gfxSvga.vesaModes), std::end(gfxSvga.vesaModes), gfxSvga.available);
        if (memory <= 0) units = LargestNeed(gfxSvga.available);
    }
    else if (gfxSvga.chipFamily != GFX_FAMILY_ATI && gfxSvga.chipFamily != GFX_FAMILY_CIRRUS)
    {
        const std::int16_t *numbers = ModesOfFamily(gfxSvga.chipFamily);
        if (units <= 0) units = 4;
        for (int i = 0; i < GFX_SVGA_MODES; ++i)
            gfxSvga.available[i] = numbers && units >= gfxSvgaModes[i].memory ? numbers[i] : 0;
    }
    if (table) std::copy(std::begin(gfxSvga.available), std::end(gfxSvga.available), table);
    return units;
}

std::int16_t GfxSetSvgaMode(std::int16_t mode)
{
    // A negative mode prepares the library for a mode without calling the BIOS to set it. The low
    // byte is the index into gfxSvgaModes, and 0x4000 asks for the VESA window: 0x4105 means index
    // 5 and VESA mode 0x105.
    const bool callBios = mode >= 0;
    const auto a = static_cast<std::uint16_t>(callBios ? mode : -mode);
    if (!gfxSvga.tested) GfxDetectSvga();
    GfxRecordStartMode();
    if (!gfxSvga.found) return GfxSetError(GFX_ERROR_NO_SVGA);
    const int index = a & 0xFF;
    if (index >= GFX_SVGA_MODES) return GfxSetError(GFX_ERROR_SVGA_MODE);
    const std::int16_t *numbers = ModesOfFamily(gfxSvga.vesaPresent ? GFX_FAMILY_VESA : gfxSvga.chipFamily);
    const std::int16_t number = numbers ? numbers[index] : 0;
    if (number == 0) return GfxSetError(GFX_ERROR_SVGA_MODE);
    const bool vesaWindow = (a & 0x4000) != 0;

    if (callBios)
    {
        if (gfxSvga.chipFamily == GFX_FAMILY_PARADISE) Video(0x1130, 0x0600); // its 8 x 16 ROM font
        if (gfxSvga.vesaModeSetting)
        {
            platform::REGISTERS r;
            r.ax = 0x4F02;
            r.bx = static_cast<std::uint16_t>(vesaWindow ? (a & 0x3FF) : number);
            GfxRealCall(0x10, r);
            // VESA reports success as AL = 0x4F with AH = 0. A refusal returns before the size and
            // mode fields are touched.
            if (r.AH() != 0 || r.AL() != 0x4F) return GfxSetError(GFX_ERROR_NO_SVGA);
        }
        else if (gfxSvga.chipFamily == GFX_FAMILY_VIDEO_SEVEN)
            Video(0x6F05, static_cast<std::uint16_t>(number & 0xFF));
        else
            Video(static_cast<std::uint16_t>(number & 0xFF));
    }

    const GFX_SVGA_MODE &size = gfxSvgaModes[index];
    GfxSetSvgaSize(size.width, size.height);
    // The set-up word carries the BIOS number only in 256 colours; all sixteen-colour modes share
    // one value.
    const auto setup = static_cast<std::int16_t>(size.colors == 256 ? number | GFX_SVGA_256 : GFX_SVGA_16);
    GfxSetupMode(setup);
    gfxState.biosMode = setup;
    gfxState.modeClass = size.colors == 256 ? GFX_CLASS_256 : GFX_CLASS_VGA;
    gfxSvga.currentMode = static_cast<std::int16_t>(a);

    // 800 x 600 in sixteen colours fits in one bank.
    if (index != 2)
    {
        // The chip's own routine is preferred, and VESA serves when the caller asked for it or the
        // chip has none. GfxVesaModeInfo also stores the line length, so the S3 value below has to
        // come after it.
        if (gfxSvga.vesaPresent && (vesaWindow || !gfxSvga.bankInstaller))
            GfxVesaModeInfo(number);
        else if (gfxSvga.bankInstaller)
            gfxSvga.bankInstaller();
        if ((gfxSvga.chipCode >> 8) == (GFX_FAMILY_S3 >> 8)) gfxState.bytesPerLine = 1024;
    }
    GfxDacWrite(0, 16, &gfxStandardPalette[0][0]);
    // The hardware's bank may be any; the library starts from bank 0.
    if (GFX_BANK_ROUTINE routine = GfxGetBankRoutine()) routine(0);
    // The raster routines combine by xor while 0x2000 is set in drawWord, so it is cleared for
    // this one pixel and then given back to any drawing in progress.
    const std::uint16_t drawWord = gfxState.drawWord;
    gfxState.drawWord = 0;
    GfxRasterPixel(0, 0, 0);
    GfxPlanarEnd();
    gfxState.drawWord = drawWord;
    return 1;
}

// [SECTION] VESA

namespace
{

constexpr std::uint32_t VESA_INFO_SIZE = 512;      // room for any BIOS version's block
constexpr std::uint32_t VESA_MODE_INFO_SIZE = 256; // what the BIOS writes for a mode
constexpr int VESA_MODE_LIST_LIMIT = 50;

} // namespace

std::int16_t GfxVesaInfo(std::int16_t *modes)
{
    std::uint16_t segment = 0;
    // The BIOS runs in real mode and needs a segment address, so the block comes from
    // GfxAllocReal. If that fails, the caller's table is left untouched and VESA counts as absent.
    std::uint8_t *buffer = GfxAllocReal(VESA_INFO_SIZE, segment);
    if (!buffer) return 0;
    std::fill(buffer, buffer + VESA_INFO_SIZE, 0);
    platform::REGISTERS r;
    r.ax = 0x4F00;
    r.es = segment;
    r.di = 0;
    GfxRealCall(0x10, r);
    std::int16_t largest = 0;
    if (r.AL() == 0x4F)
    {
        gfxSvga.vesaPresent = gfxSvga.vesaModeSetting = true;
        std::int16_t found[GFX_SVGA_MODES] = {};
        // The list may lie inside the block itself: copy it before the buffer is reused.
        std::uint16_t list[VESA_MODE_LIST_LIMIT] = {};
        int count = 0;
        // The block holds a far pointer to the mode list, offset at 14 and segment at 16. The list
        // ends with 0xFFFF, and reading stops after 50 entries if no end is found.
        const auto listSegment = static_cast<std::uint16_t>(buffer[16] | buffer[17] << 8);
        const auto listOffset = static_cast<std::uint16_t>(buffer[14] | buffer[15] << 8);
        for (; count < VESA_MODE_LIST_LIMIT; ++count)
        {
            const auto at = static_cast<std::uint16_t>(listOffset + 2 * count);
            const auto mode = static_cast<std::uint16_t>(
                GfxReadFar(platform::MakeRealPointer(listSegment, at)) |
                GfxReadFar(platform::MakeRealPointer(listSegment, static_cast<std::uint16_t>(at + 1))) << 8);
            if (mode == 0xFFFF) break;
            list[count] = mode;
        }
        for (int i = 0; i < count; ++i)
        {
            const std::uint16_t mode = list[i];
            // Only 0x100 to 0x107 pass, the eight modes of gfxSvgaModes, so the low three bits
            // serve as the index: 0x105 fills entry 5. A listed mode still counts only if the BIOS
            // describes it successfully.
            if (!(mode & 0x100) || mode > 0x107) continue;
            platform::REGISTERS q;
            q.ax = 0x4F01;
            q.cx = mode;
            q.es = segment;
            q.di = 0;
            GfxRealCall(0x10, q);
            if (q.ax == 0x004F) found[mode & 7] = static_cast<std::int16_t>(mode);
        }
        std::copy(std::begin(found), std::end(found), modes);
        largest = LargestNeed(found);
    }
    GfxFreeReal(buffer);
    return largest;
}

// On failure it answers 0 and leaves the granularity, window function, line length and bank
// routine as they were.
std::int16_t GfxVesaModeInfo(std::int16_t mode)
{
    std::uint16_t segment = 0;
    std::uint8_t *buffer = GfxAllocReal(VESA_MODE_INFO_SIZE, segment);
    if (!buffer) return 0;
    std::fill(buffer, buffer + VESA_MODE_INFO_SIZE, 0);
    platform::REGISTERS r;
    r.ax = 0x4F01;
    r.cx = static_cast<std::uint16_t>(mode);
    r.es = segment;
    r.di = 0;
    GfxRealCall(0x10, r);
    const bool known = r.ax == 0x004F;
    if (known)
    {
        auto word = [&](int offset) { return static_cast<std::uint16_t>(buffer[offset] | buffer[offset + 1] << 8); };
        // A granularity of 4 or 16 is kept; 0, 48 or 128 becomes 64, and VesaBank then passes the
        // bank number through unchanged.
        const std::uint16_t granularity = word(4);
        // Window positions count in the window's granularity; one that does not divide
        // 64 KiB cannot place a 64 KiB bank, so the position is then taken in 64 KiB.
        gfxSvga.vesaGranularity = granularity > 0 && granularity <= 64 && 64 % granularity == 0 ? granularity : 64;
        gfxSvga.vesaWindow = platform::MakeRealPointer(word(14), word(12));
        gfxState.bytesPerLine = static_cast<std::int16_t>(word(16));
        GfxSetBankRoutine(VesaBank);
    }
    GfxFreeReal(buffer);
    return known ? 1 : 0;
}
