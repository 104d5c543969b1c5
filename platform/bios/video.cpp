/*
 * Answers int 10h for the text modes and passes what it does not know to an optional extension.
 * Most of the state sits in the BIOS data area, where the program can read or change it, so the
 * small readers at the top fetch it afresh on each call; only the blink setting, the extension's
 * state and the size-change count are kept here. A call enters at VideoInterrupt, changes the data
 * area or video memory, and ends by telling the host, if there is one, what to redraw. ResetVideo
 * has to run first, since it installs the interrupt and sets the first mode.
 */
#include "platform/bios/video.hpp"

#include "platform/bios/bios.hpp"
#include "platform/bios/rom_fonts.hpp"
#include "platform/pc/pc.hpp"

#include <algorithm>
#include <iterator>

namespace platform
{

namespace
{

// Sections: state; mode set; cursor; scrolling; the interrupt; the mode-control ports.

// [SECTION] State
VIDEO_EXTENSION *extension = nullptr;
bool extensionMode = false; // the extension's mode is set
bool blinkEnabled = true;
std::uint32_t textSizeChanges = 0; // HostTextSizeChanged since the reset

std::uint8_t Mode()
{
    return Pc().Byte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE);
}
bool IsTextMode(std::uint8_t mode)
{
    return mode <= 3 || mode == 7;
}
bool IsMonochromeMode(std::uint8_t mode)
{
    return mode == 7;
}
int Columns()
{
    return Pc().Word(BIOS_DATA_SEGMENT, BDA_COLUMNS);
}
int Lines()
{
    return Pc().Byte(BIOS_DATA_SEGMENT, BDA_ROWS_MINUS_ONE) + 1;
}
std::uint16_t TextSegment()
{
    return IsMonochromeMode(Mode()) ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
}
std::uint16_t PageStart()
{
    return Pc().Word(BIOS_DATA_SEGMENT, BDA_PAGE_START);
}
std::uint8_t ActivePage()
{
    return Pc().Byte(BIOS_DATA_SEGMENT, BDA_ACTIVE_PAGE);
}

// `first` counts cells from the start of the active page, not bytes. Without a host the report is
// dropped.
void TellCells(int first, int count)
{
    if (count <= 0) return;
    if (HOST *host = Pc().Host()) host->CellsChanged(CurrentDisplay(), first, count);
}

// The host gets views built from the state at this moment, so callers finish their changes first.
void TellMode()
{
    if (HOST *host = Pc().Host())
    {
        host->ModeChanged(CurrentDisplay());
        host->CursorChanged(CurrentCursor());
    }
}

void TellCursor()
{
    if (HOST *host = Pc().Host()) host->CursorChanged(CurrentCursor());
}

// [SECTION] Mode set
struct TEXT_MODE
{
    std::uint8_t mode;
    int columns;          // 0: the host's
    std::uint8_t control; // the mode-control register value of the mode
};

// ResetVideo picks its entry by index, so mode 3 has to stay at index 3.
const TEXT_MODE textModes[] = {
    {0, 40, 0x2C}, {1, 40, 0x28}, {2, 0, 0x2D}, {3, 0, 0x29}, {7, 0, 0x29},
};

void SetTextMode(const TEXT_MODE &entry, bool clear)
{
    VIRTUAL_PC &pc = Pc();
    int columns = 40;
    int lines = 25;
    if (entry.columns == 0)
    {
        // Without a host the default TEXT_SIZE is used, clamped in the same way.
        TEXT_SIZE size;
        if (HOST *host = pc.Host()) size = host->TextSize();
        columns = std::clamp(size.columns, 1, 255);
        lines = std::clamp(size.lines, 1, 255);
    }
    // A cell takes two bytes, so the 32 KiB hold 16384 cells: 80 columns allow up to 204 lines,
    // 255 columns up to 64. The page size below therefore never exceeds 32768 and fits its word.
    lines = std::min<int>(lines, static_cast<int>(TEXT_MEMORY_SIZE / 2 / static_cast<unsigned>(columns)));
    const bool mono = IsMonochromeMode(entry.mode);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE, entry.mode);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_COLUMNS, static_cast<std::uint16_t>(columns));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_PAGE_SIZE, static_cast<std::uint16_t>(columns * lines * 2));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_PAGE_START, 0);
    for (std::uint16_t page = 0; page < 8; ++page)
        pc.SetWord(BIOS_DATA_SEGMENT, static_cast<std::uint16_t>(BDA_CURSOR_POSITIONS + 2 * page), 0);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_CURSOR_SHAPE, mono ? CURSOR_SHAPE_MONO : CURSOR_SHAPE_COLOUR);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_ACTIVE_PAGE, 0);
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_CRTC_PORT, mono ? 0x3B4 : 0x3D4);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_MODE_CONTROL, entry.control);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_CGA_PALETTE, 0x30);
    pc.SetByte(BIOS_DATA_SEGMENT, BDA_ROWS_MINUS_ONE, static_cast<std::uint8_t>(lines - 1));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_CHARACTER_HEIGHT, 16);
    std::uint16_t equipment = pc.Word(BIOS_DATA_SEGMENT, BDA_EQUIPMENT);
    // Bits 4 and 5 of the equipment word give the display: 30h mono, 10h 40 columns, 20h 80
    // columns. A host-sized colour mode reports 80 whatever its real width; the other bits are
    // kept.
    equipment = static_cast<std::uint16_t>((equipment & ~0x0030) | (mono                  ? 0x0030
                                                                    : entry.columns == 40 ? 0x0010
                                                                                          : 0x0020));
    pc.SetWord(BIOS_DATA_SEGMENT, BDA_EQUIPMENT, equipment);
    blinkEnabled = true;
    if (clear)
    {
        // TextSegment reads the mode byte, so the new mode must already be stored or the wrong
        // segment would be cleared. The whole text memory is blanked, not just the visible page.
        std::uint8_t *memory = pc.Address(TextSegment(), 0, TEXT_MEMORY_SIZE);
        for (std::uint32_t i = 0; i < TEXT_MEMORY_SIZE; i += 2)
        {
            memory[i] = ' ';
            memory[i + 1] = 0x07;
        }
    }
    // The extension is told before the host is. The flag must be cleared before TellMode, because
    // CurrentDisplay would otherwise still describe the extension's screen.
    if (extension) extension->TextModeSet();
    extensionMode = false;
    TellMode();
}

void SetMode(REGISTERS &registers)
{
    // Bit 7 is a request to keep video memory, not part of the mode: AL=83h sets mode 3 without
    // clearing.
    const std::uint8_t mode = registers.AL() & 0x7F;
    const bool clear = (registers.AL() & 0x80) == 0;
    for (const TEXT_MODE &entry : textModes)
        if (entry.mode == mode)
        {
            SetTextMode(entry, clear);
            return;
        }
    if (extension && extension->SetMode(mode, clear))
    {
        extensionMode = true;
        TellMode();
    }
}

// [SECTION] Cursor
void SetCursorPosition(std::uint8_t page, std::uint16_t position)
{
    // Only eight positions exist: page 8 would land on 50h + 16 = 60h, the cursor shape.
    if (page > 7) return;
    Pc().SetWord(BIOS_DATA_SEGMENT, static_cast<std::uint16_t>(BDA_CURSOR_POSITIONS + 2 * page), position);
    if (page == ActivePage()) TellCursor();
}

// [SECTION] Scrolling
// Scrolls the window (top, left)-(bottom, right) of the active page up (or down) by
// `count` lines, filling with blanks of `attribute`; 0 lines clears the window.
void Scroll(bool up, int count, std::uint8_t attribute, int top, int left, int bottom, int right)
{
    // The window is cut to the screen, so a program may pass 255 for the right or bottom edge. An
    // empty window does nothing.
    const int columns = Columns();
    const int lines = Lines();
    right = std::min(right, columns - 1);
    bottom = std::min(bottom, lines - 1);
    if (left > right || top > bottom) return;
    const int height = bottom - top + 1;
    if (count <= 0 || count > height) count = height;
    std::uint8_t *page =
        Pc().Address(TextSegment(), PageStart(), static_cast<std::uint32_t>(columns * lines * 2));
    auto cell = [&](int line, int column) { return page + 2 * (line * columns + column); };
    const int width = right - left + 1;
    for (int k = 0; k < height; ++k)
    {
        const int line = up ? top + k : bottom - k;
        const int source = up ? line + count : line - count;
        if (k < height - count)
            std::copy(cell(source, left), cell(source, left) + 2 * width, cell(line, left));
        else
            for (int c = 0; c < width; ++c)
            {
                cell(line, left + c)[0] = ' ';
                cell(line, left + c)[1] = attribute;
            }
    }
    // Reported line by line, as a window narrower than the screen is not one run of cells.
    for (int line = top; line <= bottom; ++line)
        TellCells(line * columns + left, width);
}

// [SECTION] The interrupt
// The fonts live in the ROM font area of the video ROM: 8x14, 8x8 and 8x16, in that order.
constexpr std::uint16_t FONT_8X14_OFFSET = ROM_FONT_OFFSET;
constexpr std::uint16_t FONT_8X8_OFFSET = FONT_8X14_OFFSET + sizeof ROM_FONT_8X14;
constexpr std::uint16_t FONT_8X16_OFFSET = FONT_8X8_OFFSET + sizeof ROM_FONT_8X8;
static_assert(FONT_8X16_OFFSET + sizeof ROM_FONT_8X16 <= ROM_FONT_OFFSET + ROM_FONT_SIZE);
// The system ROM's copy of the 8x8 font's first 128 codes.
constexpr std::uint16_t SYSTEM_FONT_SEGMENT = 0xF000;
constexpr std::uint16_t SYSTEM_FONT_OFFSET = 0xFA6E;

void FillRomFonts()
{
    VIRTUAL_PC &pc = Pc();
    std::copy(std::begin(ROM_FONT_8X14), std::end(ROM_FONT_8X14),
              pc.Address(VIDEO_ROM_SEGMENT, FONT_8X14_OFFSET, sizeof ROM_FONT_8X14));
    std::copy(std::begin(ROM_FONT_8X8), std::end(ROM_FONT_8X8),
              pc.Address(VIDEO_ROM_SEGMENT, FONT_8X8_OFFSET, sizeof ROM_FONT_8X8));
    std::copy(std::begin(ROM_FONT_8X16), std::end(ROM_FONT_8X16),
              pc.Address(VIDEO_ROM_SEGMENT, FONT_8X16_OFFSET, sizeof ROM_FONT_8X16));
    std::copy(ROM_FONT_8X8, ROM_FONT_8X8 + 128 * 8, pc.Address(SYSTEM_FONT_SEGMENT, SYSTEM_FONT_OFFSET, 128 * 8));
}

void FontInformation(REGISTERS &registers)
{
    // BH 4 points 1024 bytes into the 8x8 font, at the glyph of code 80h.
    static const struct
    {
        std::uint8_t which;
        std::uint16_t offset;
    } fonts[] = {{2, FONT_8X14_OFFSET}, {3, FONT_8X8_OFFSET},  {4, FONT_8X8_OFFSET + 128 * 8},
                 {5, FONT_8X14_OFFSET}, {6, FONT_8X16_OFFSET}, {7, FONT_8X16_OFFSET}};
    for (const auto &font : fonts)
        if (font.which == registers.BH())
        {
            registers.es = VIDEO_ROM_SEGMENT;
            registers.bp = font.offset;
            // CX is the character height of the current mode, not that of the font asked for.
            registers.cx = Pc().Word(BIOS_DATA_SEGMENT, BDA_CHARACTER_HEIGHT);
            registers.SetDL(static_cast<std::uint8_t>(Lines() - 1));
            return;
        }
    Pc().Unsupported(0x10, registers);
}

// The update call: ES:DI is the stretch of video memory the program wrote, CX its cells.
void Update(REGISTERS &registers)
{
    const std::uint32_t at = LinearAddress(registers.es, registers.di);
    const std::uint32_t page = LinearAddress(TextSegment(), PageStart());
    const int cells = Columns() * Lines();
    if (at < page || (at - page) % 2 != 0) return;
    const int first = static_cast<int>((at - page) / 2);
    if (first >= cells) return;
    TellCells(first, std::min<int>(registers.cx, cells - first));
}

void SetBlink(bool on)
{
    // Writing the same setting again does not make the host redraw.
    if (on == blinkEnabled) return;
    blinkEnabled = on;
    if (HOST *host = Pc().Host()) host->ModeChanged(CurrentDisplay());
}

// False means the call was not answered and the registers are untouched, so VideoInterrupt can
// offer it to the extension.
bool TextFunction(REGISTERS &registers)
{
    VIRTUAL_PC &pc = Pc();
    switch (registers.AH())
    {
    case 0x00:
        SetMode(registers);
        return true;
    case 0x01:
        pc.SetWord(BIOS_DATA_SEGMENT, BDA_CURSOR_SHAPE, registers.cx);
        TellCursor();
        return true;
    case 0x02:
        SetCursorPosition(registers.BH(), registers.dx);
        return true;
    case 0x03:
        registers.dx = pc.Word(BIOS_DATA_SEGMENT,
                               static_cast<std::uint16_t>(BDA_CURSOR_POSITIONS + 2 * (registers.BH() & 7)));
        registers.cx = pc.Word(BIOS_DATA_SEGMENT, BDA_CURSOR_SHAPE);
        return true;
    case 0x06:
    case 0x07:
        Scroll(registers.AH() == 0x06, registers.AL(), registers.BH(), registers.CH(), registers.CL(),
               registers.DH(), registers.DL());
        return true;
    case 0x0F:
        registers.SetAL(Mode());
        // AH is replaced only now, after the switch has used it; SetTextMode's limit of 255
        // columns lets the width fit the byte.
        registers.SetAH(static_cast<std::uint8_t>(Columns()));
        registers.SetBH(ActivePage());
        return true;
    case 0x10:
        if (registers.AL() != 0x03) return false;
        SetBlink(registers.BL() != 0);
        return true;
    case 0x11:
        if (registers.AL() != 0x30) return false;
        FontInformation(registers);
        return true;
    case 0xFE:
        return true;
    case 0xFF:
        Update(registers);
        return true;
    default:
        return false;
    }
}

void VideoInterrupt(REGISTERS &registers)
{
    // In its own mode the extension goes first, except for function 00h, which must reach SetMode
    // so that a text mode can end the extension's. TextFunction reads the registers after a
    // refusal, so a refusing extension must leave them as they came.
    if (extensionMode && extension && registers.AH() != 0x00 && extension->Interrupt(registers)) return;
    if (TextFunction(registers)) return;
    if (extension && extension->Interrupt(registers)) return;
    Pc().Unsupported(0x10, registers);
}

// [SECTION] The mode-control ports
// Port 3D8h (colour) and 3B8h (mono): bit 5 enables blinking. Port 3D9h: the CGA
// palette, kept and ignored.
class MODE_CONTROL_PORTS : public PORT_DEVICE
{
public:
    bool In(std::uint16_t, std::uint8_t &) override { return false; }
    bool Out(std::uint16_t port, std::uint8_t value) override
    {
        if (port == 0x3D8 || port == 0x3B8)
        {
            // Mode 3's usual value 29h has bit 5 set and blinks; 09h selects bright backgrounds.
            SetBlink((value & 0x20) != 0);
            return true;
        }
        return port == 0x3D9;
    }
};

MODE_CONTROL_PORTS modeControlPorts;

} // namespace

void HostTextSizeChanged()
{
    ++textSizeChanges;
}

std::uint32_t TextSizeChanges()
{
    return textSizeChanges;
}

void ResetVideo()
{
    textSizeChanges = 0;
    // Forgotten before the mode set below, so an earlier extension is not called; a new one has to
    // be installed after the reset.
    extension = nullptr;
    extensionMode = false;
    blinkEnabled = true;
    Pc().SetBuiltIn(0x10, VideoInterrupt);
    Pc().AddPortDevice(&modeControlPorts);
    FillRomFonts();
    SetTextMode(textModes[3], true);
}

void ExtensionModeSet()
{
    extensionMode = true;
    TellMode();
}

void SetVideoExtension(VIDEO_EXTENSION *newExtension)
{
    // The pointer is stored without taking ownership, so the extension must live as long as it is
    // installed.
    extension = newExtension;
}

DISPLAY_VIEW CurrentDisplay()
{
    DISPLAY_VIEW view;
    const std::uint8_t mode = Mode();
    view.mode = mode;
    view.textMode = IsTextMode(mode) && !extensionMode;
    // Modes 0 and 2 are shown without colour but still use the colour segment; only mode 7 uses
    // the mono one.
    view.monochrome = mode == 0 || mode == 2 || mode == 7;
    view.blink = blinkEnabled;
    view.columns = Columns();
    view.lines = Lines();
    // The cells point straight into the PC's memory rather than to a copy.
    view.cells = view.textMode ? Pc().Address(TextSegment(), PageStart(),
                                              static_cast<std::uint32_t>(view.columns * view.lines * 2))
                               : nullptr;
    // Comes last, so the extension can replace what was filled in above.
    if (extensionMode && extension) extension->Describe(view);
    return view;
}

CURSOR_VIEW CurrentCursor()
{
    VIRTUAL_PC &pc = Pc();
    const std::uint16_t position =
        pc.Word(BIOS_DATA_SEGMENT, static_cast<std::uint16_t>(BDA_CURSOR_POSITIONS + 2 * ActivePage()));
    const std::uint16_t shape = pc.Word(BIOS_DATA_SEGMENT, BDA_CURSOR_SHAPE);
    CURSOR_VIEW cursor;
    cursor.column = position & 0xFF;
    cursor.line = position >> 8;
    // The mask drops the hidden bit from the start line: 2607h gives start 6, end 7, not visible.
    cursor.start = (shape >> 8) & 0x1F;
    cursor.end = shape & 0x1F;
    cursor.visible = (shape & CURSOR_HIDDEN_BIT) == 0;
    return cursor;
}

} // namespace platform
