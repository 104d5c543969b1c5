// The graphics display: construction, colours, fonts, image handles, areas and blocks.
//
// Sections: tables; construction; colours; fonts; handles; areas; blocks.

#include "graphics/screen/graphic_screen.hpp"

#include "foundation/storage/path_names.hpp"
#include "foundation/storage/search_path.hpp"
#include "graphics/font/unicode_font.hpp"
#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_image.hpp"
#include "graphics/lib/gfx_modes.hpp"
#include "graphics/lib/gfx_real.hpp"
#include "graphics/lib/gfx_svga.hpp"
#include "graphics/lib/gfx_text.hpp"
#include "kernel/system/hardware.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace
{

// [SECTION] Tables

// Rows 0, 1 and 2 take the loaded Unicode font at construction.
const UI_GRAPHIC_FONT initialFontTable[GRAPHIC_FONT_ROWS] = {
    {2, 8, 14}, {2, 8, 14}, {2, 8, 14}, {2, 8, 14}, {2, 8, 14},
    {1, 8, 11}, {1, 8, 11}, {1, 8, 11}, {1, 8, 11}, {1, 8, 11},
};

// The fill patterns a palette's pattern number chooses: one byte wide, eight rows.
// Pattern 1 is drawn solid and never reaches the library as a pattern.
const std::uint8_t PATTERN_CLEAR[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::uint8_t PATTERN_FULL[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const std::uint8_t PATTERN_HALF[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

const GFX_FILL_PATTERN_DATA fillPatterns[GRAPHIC_FILL_PATTERNS] = {
    {1, 8, PATTERN_CLEAR}, {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL},
    {1, 8, PATTERN_FULL},  {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL},
    {1, 8, PATTERN_FULL},  {1, 8, PATTERN_HALF}, {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL},
    {1, 8, PATTERN_HALF},  {1, 8, PATTERN_FULL}, {1, 8, PATTERN_FULL},
};
static_assert(sizeof(fillPatterns) / sizeof(fillPatterns[0]) == GRAPHIC_FILL_PATTERNS);

constexpr std::int16_t PATTERN_SOLID = 1;

// A pattern number that names no row of the table (a palette read from a file may hold
// anything) fills with every bit set, as most rows do.
const GFX_FILL_PATTERN_DATA &FillPattern(std::int16_t number)
{
    if (number < 0 || number >= GRAPHIC_FILL_PATTERNS) return fillPatterns[2];
    return fillPatterns[number];
}

// The double-byte code pages, whose DOS keeps the bottom 16 pixel rows for itself.
bool KeepsBottomRows(int codePage)
{
    return (codePage >= 932 && codePage <= 950) || codePage == 1381;
}
constexpr std::int16_t KEPT_ROWS = 16;

// Colours brightened in the DAC: 14, 7 and 8, behind which the standard palette puts
// DAC registers 62, 7 and 56.
struct DAC_CHANGE
{
    std::int16_t colour;
    std::uint8_t rgb[3];
};
const DAC_CHANGE dacChanges[] = {
    {14, {63, 63, 50}},
    {7, {50, 50, 50}},
    {8, {35, 35, 35}},
};

// The DAC register that shows a colour: in sixteen colours the one its palette register
// chooses (62 behind 14 in the standard palette; an SVGA mode's registers choose 0-15),
// in 256 colours the colour itself. So every mode brightens the same colours, and none
// changes registers that show other colours or none.
std::int16_t DacRegisterOf(std::int16_t colour, std::int16_t colours)
{
    if (colours >= 256) return colour;
    GFX_REGISTERS r;
    r.ax = 0x1007;
    r.bx = static_cast<std::uint16_t>(colour);
    GfxRealInterrupt(0x10, r, 0, 0);
    return static_cast<std::int16_t>(r.bx >> 8);
}

constexpr std::int16_t HIGHEST_SVGA_MODE = 0x107;

// Sets the mode the constructor was asked for; false when none can be set.
bool SetScreenMode(std::int16_t mode)
{
    if (mode < 0x100) return GfxSetMode(static_cast<std::uint16_t>(mode)) != 0;
    if (GfxDetectSvga())
    {
        std::int16_t available[GFX_SVGA_MODES] = {};
        GfxSvgaModes(available, 0);
        for (std::int16_t candidate = HIGHEST_SVGA_MODE; candidate >= GFX_FIRST_SVGA_MODE; --candidate)
        {
            if (!available[candidate - GFX_FIRST_SVGA_MODE] || candidate > mode) continue;
            if (GfxSetSvgaMode(candidate)) return true;
            break;
        }
    }
    return GfxSetMode(GFX_CLASS_VGA) != 0;
}

// Loads "unicode.fnt" from the current directory, else from the first directory of a
// search list of the screen's own that has one; the slot, or 0. The list is the current
// directory, the program's directory, TORV_PATH and PATH: the font is installed beside
// the program with the other data files, and a program started from another folder
// must still find it (the program's own search path is not asked).
std::int16_t LoadUnicodeFont()
{
    const std::u16string name(UFONT_FILE_NAME,
                              UFONT_FILE_NAME + std::char_traits<char>::length(UFONT_FILE_NAME));
    if (const std::int16_t slot = UFontLoad(name.c_str())) return slot;
    // Any program path will do: the directory comes from the executable's real location.
    const TRV_SEARCH_PATH own(u"", 1);
    for (const TRV_SEARCH_PATH_ENTRY *entry = own.First(); entry; entry = entry->Next())
    {
        const std::u16string candidate = TRV_PATH_NAMES::JoinPath(entry->View(), name);
        if (const std::int16_t slot = UFontLoad(candidate.c_str())) return slot;
    }
    return 0;
}

} // namespace

// [SECTION] Construction

UI_GRAPHIC_SCREEN::UI_GRAPHIC_SCREEN(std::int16_t mode) : UI_SCREEN(0, u"DOS", u"GFX")
{
    std::copy(std::begin(initialFontTable), std::end(initialFontTable), fontTable);
    const std::int16_t codePage = DosCodePage();
    SetCodeSetNameOfCodePage(codePage);

    if (!SetScreenMode(mode)) return;
    loadedFontSlot = LoadUnicodeFont();
    if (!loadedFontSlot)
    {
        GfxSetMode(GFX_CLASS_TEXT);
        GfxFreeWorkMemory();
        return;
    }
    UFontSelect(loadedFontSlot);
    std::int16_t glyphWidth = 0, glyphHeight = 0;
    UFontCellSize(glyphWidth, glyphHeight);
    for (int row : {1, 0, 2})
        fontTable[row] = UI_GRAPHIC_FONT{loadedFontSlot, glyphWidth, glyphHeight};

    SelectFont(0xFFFF);
    cellWidth = MeasureTextWidth(u"M", SCREEN_ID_DESKTOP, 1);
    cellHeight = static_cast<std::int16_t>(MeasureTextHeight(nullptr, SCREEN_ID_DESKTOP, 1) + spaceAbove +
                                           spaceBelow + 8);

    if (KeepsBottomRows(codePage))
    {
        gfxState.clip.bottom = static_cast<std::int16_t>(gfxState.clip.bottom - KEPT_ROWS);
        gfxState.height = static_cast<std::int16_t>(gfxState.height - KEPT_ROWS);
        gfxState.maxY = static_cast<std::int16_t>(gfxState.maxY - KEPT_ROWS);
    }
    colors = gfxState.colors;
    monochrome = colors == 2 ? 1 : 0;
    columns = gfxState.width;
    lines = gfxState.height;

    if (colors >= 15 && columns >= 639 && lines >= 479)
        for (const DAC_CHANGE &change : dacChanges)
            GfxSetDacRange(DacRegisterOf(change.colour, colors), 1, change.rgb);

    SetColors(backgroundPalette, false);
    GfxDrawBox(-1, -1, columns, lines, static_cast<std::uint16_t>(fillWord | GRAPHIC_WORD_NO_OUTLINE));

    areaList.InsertBefore(nullptr,
                          new UI_RECT_NODE(SCREEN_ID_DESKTOP, 0, 0, static_cast<std::int16_t>(columns - 1),
                                           static_cast<std::int16_t>(lines - 1)));
    ready = 1;
}

UI_GRAPHIC_SCREEN::~UI_GRAPHIC_SCREEN()
{
    if (!ready) return;
    UFontSelect(0);
    UFontUnload(loadedFontSlot);
    GfxFreeWorkMemory();
    GfxSetMode(GFX_CLASS_TEXT);
    GfxClearViewport();
}

// [SECTION] Colours

std::int16_t UI_GRAPHIC_SCREEN::ColorOf(const UI_COLOR_SET *palette, bool isForeground)
{
    if (!palette) return 0;
    std::uint16_t value;
    if (colors == 2)
        value = isForeground ? palette->monoForeground : palette->monoBackground;
    else if (colors >= 16)
        value = isForeground ? palette->foreground : palette->background;
    else
        value = isForeground ? palette->cgaForeground : palette->cgaBackground;
    return static_cast<std::int16_t>(value);
}

void UI_GRAPHIC_SCREEN::SetColors(const UI_COLOR_SET *palette, bool xorDraw)
{
    if (!palette) return;
    const auto pattern = static_cast<std::int16_t>(palette->pattern);
    const std::int16_t back = ColorOf(palette, false);
    const std::int16_t fore = ColorOf(palette, true);
    const bool newFill = pattern != fillPattern || back != backColor;
    if (newFill)
    {
        fillPattern = pattern;
        backColor = back;
        if (pattern == PATTERN_SOLID)
        {
            fillWord = static_cast<std::uint16_t>(fore + GRAPHIC_WORD_SOLID_FILL);
            GfxSetFillColor(back);
        }
        else
        {
            fillWord = static_cast<std::uint16_t>(fore + GRAPHIC_WORD_PATTERN_FILL);
            GfxSetFillPattern(&FillPattern(pattern), fore, back);
        }
    }
    if (fore != foreColor)
    {
        foreColor = fore;
        lineWord =
            static_cast<std::uint16_t>((lineWord & ~GRAPHIC_WORD_COLOUR) | (fore & GRAPHIC_WORD_COLOUR));
        fillWord =
            static_cast<std::uint16_t>((fillWord & ~GRAPHIC_WORD_COLOUR) | (fore & GRAPHIC_WORD_COLOUR));
        // The library keeps the pattern's foreground apart from the word's colour: a
        // pattern fill would go on in the old colour.
        if (!newFill && fillPattern != PATTERN_SOLID)
            GfxSetFillPattern(&FillPattern(fillPattern), fore, backColor);
    }
    if (xorDraw)
    {
        fillWord |= GRAPHIC_WORD_XOR;
        lineWord |= GRAPHIC_WORD_XOR;
    }
    else
    {
        fillWord = static_cast<std::uint16_t>(fillWord & ~GRAPHIC_WORD_XOR);
        lineWord = static_cast<std::uint16_t>(lineWord & ~GRAPHIC_WORD_XOR);
    }
}

// [SECTION] Fonts

void UI_GRAPHIC_SCREEN::SelectFont(std::uint16_t fontWord)
{
    if (currentFontRow < 0 || fontWord == 0xFFFF)
    {
        UFontSelect(fontTable[1].slot);
        UFontSetMode(GFX_ALIGN_TOP);
        GfxSetTextJustify(GFX_JUSTIFY_START);
        GfxSetTextDirection(GFX_LEFT_TO_RIGHT);
        currentFontRow = 1;
    }
    else
    {
        int row = fontWord & 0x0FFF;
        // A font word from a file may name a row the table does not have.
        if (row >= GRAPHIC_FONT_ROWS) row = 1;
        if (row == currentFontRow) return;
        const std::int16_t slot = fontTable[row].slot;
        if (slot != currentFontSlot)
        {
            UFontSelect(slot);
            UFontSetMode(GFX_ALIGN_TOP);
            if (slot != 0) GfxSelectFont(slot);
        }
        currentFontRow = static_cast<std::int16_t>(row);
    }
    const UI_GRAPHIC_FONT &current = fontTable[currentFontRow];
    currentFontSlot = current.slot;
    currentFontWidth = current.width;
    currentFontHeight = current.height;
}

// [SECTION] Handles

std::int16_t UI_GRAPHIC_SCREEN::ImageToHandles(std::int32_t, std::int16_t, std::int16_t, const std::uint8_t *,
                                               const UI_COLOR_SET *, void **colourHandle, void **monoHandle)
{
    if (colourHandle) *colourHandle = nullptr;
    if (monoHandle) *monoHandle = nullptr;
    return 0;
}

std::int16_t UI_GRAPHIC_SCREEN::HandlesToImage(std::int32_t, void *, void *, std::int16_t *, std::int16_t *,
                                               std::uint8_t **pixels)
{
    if (pixels) *pixels = nullptr;
    return 0;
}

std::int16_t UI_GRAPHIC_SCREEN::ReleaseImageHandles(std::int32_t, void **colourHandle, void **monoHandle)
{
    for (void **handle : {colourHandle, monoHandle})
        if (handle && *handle)
        {
            GfxFreeImage(static_cast<GFX_IMAGE *>(*handle));
            *handle = nullptr;
        }
    return 0;
}

std::int16_t UI_GRAPHIC_SCREEN::IconToHandle(std::int32_t screenId, std::int16_t width, std::int16_t height,
                                             const std::uint8_t *pixels, const UI_COLOR_SET *palette,
                                             void **handle)
{
    if (!handle) return 0;
    return ImageToHandles(screenId, width, height, pixels, palette, &handle[0], &handle[1]);
}

std::int16_t UI_GRAPHIC_SCREEN::HandleToIcon(std::int32_t screenId, void **handle, std::int16_t *width,
                                             std::int16_t *height, std::uint8_t **pixels)
{
    return HandlesToImage(screenId, handle ? handle[0] : nullptr, handle ? handle[1] : nullptr, width, height,
                          pixels);
}

std::int16_t UI_GRAPHIC_SCREEN::ReleaseIconHandle(std::int32_t screenId, void **handle)
{
    if (!handle) return 0;
    return ReleaseImageHandles(screenId, &handle[0], &handle[1]);
}

// [SECTION] Areas

std::int16_t UI_GRAPHIC_SCREEN::AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                                 std::int16_t right, std::int16_t bottom)
{
    const auto owner = static_cast<std::uint32_t>(screenId);
    if (left <= 0 && top <= 0 && right >= columns - 1 && bottom >= lines - 1)
    {
        areaList.DeleteAll();
        areaList.InsertBefore(nullptr, new UI_RECT_NODE(owner, 0, 0, static_cast<std::int16_t>(columns - 1),
                                                        static_cast<std::int16_t>(lines - 1)));
        return 1;
    }
    UI_RECT area;
    if (right < left || bottom < top || !ClipToScreen(area, nullptr, left, top, right, bottom)) return 0;
    areaList.Exclude(owner, area, false);
    areaList.InsertBefore(nullptr, new UI_RECT_NODE(owner, area));
    return 1;
}

// [SECTION] Blocks

std::int16_t UI_GRAPHIC_SCREEN::MoveBlock(const UI_RECT &area, std::int16_t newLeft, std::int16_t newTop,
                                          std::int32_t screenId)
{
    const int dx = newLeft - area.left;
    const int dy = newTop - area.top;
    const UI_RECT covered = {static_cast<std::int16_t>(std::min<int>(area.left, newLeft)),
                             static_cast<std::int16_t>(std::min<int>(area.top, newTop)),
                             static_cast<std::int16_t>(std::max<int>(area.right, area.right + dx)),
                             static_cast<std::int16_t>(std::max<int>(area.bottom, area.bottom + dy))};
    BeginUpdate(screenId, covered);
    GfxClipToScreen();
    // Only what is on the screen has contents: the part of the block that is, moved to
    // its own place in the copy.
    UI_RECT source;
    if (!area.IsEmpty() && ClipToScreen(source, nullptr, area.left, area.top, area.right, area.bottom))
    {
        const auto toLeft = static_cast<std::int16_t>(source.left + dx);
        if (GFX_IMAGE *image = GfxGetImage(source.left, source.top, source.right, source.bottom))
        {
            GfxPutImage(toLeft, static_cast<std::int16_t>(source.top + dy), image, 'P');
            GfxFreeImage(image);
        }
        else
        {
            // No memory for the block: a row at a time, in the order that copies every
            // row before it is overwritten.
            const bool down = dy > 0;
            for (int y = down ? source.bottom : source.top; down ? y >= source.top : y <= source.bottom;
                 y += down ? -1 : 1)
            {
                const auto row = static_cast<std::int16_t>(y);
                if (GFX_IMAGE *line = GfxGetImage(source.left, row, source.right, row))
                {
                    GfxPutImage(toLeft, static_cast<std::int16_t>(y + dy), line, 'P');
                    GfxFreeImage(line);
                }
            }
        }
    }
    return EndUpdate(screenId);
}
