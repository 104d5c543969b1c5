// Sections: what is shown; composing; text; the cursor and the pointer.

#include "platform/host/window_screen.hpp"

#include "platform/bios/rom_fonts.hpp"
#include "platform/vga/vga.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform
{

namespace
{

constexpr std::uint32_t MDA_GREY = 0xAAAAAA;
constexpr std::uint32_t MDA_BRIGHT = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;

// The driver's pointer in graphics modes: 'X' black, '.' white, ' ' see-through.
const char *const arrow[] = {
    "X       ", "XX      ", "X.X     ", "X..X    ", "X...X   ", "X....X  ", "X.....X ",
    "X......X", "X...XXXX", "X..X    ", "X.X     ", "XX      ", "X       ",
};

} // namespace

// [SECTION] What is shown

void WINDOW_SCREEN::SetMode(const DISPLAY_VIEW &view)
{
    display = view;
    // A cell takes two bytes, the character and then its attribute, so 80 x 25 cells are 4000
    // bytes. A view without cells leaves the vector empty; DrawText then gives a black picture,
    // and the next SetCells that brings cells takes the whole view.
    cells.assign(view.cells ? view.cells : nullptr,
                 view.cells ? view.cells + 2 * static_cast<std::size_t>(view.columns * view.lines) : nullptr);
    dirty = true;
}

void WINDOW_SCREEN::SetCells(const DISPLAY_VIEW &view, int firstCell, int count)
{
    if (!view.cells) return;
    // Cell numbers only mean the same place while the columns agree, and the copy below needs a
    // vector of the view's size. When the shape differs or nothing is held yet, the whole view is
    // taken instead of the range.
    if (view.columns != display.columns || view.lines != display.lines || !view.textMode || cells.empty())
    {
        SetMode(view);
        return;
    }
    const int total = view.columns * view.lines;
    // The range is cut to the screen at both ends: firstCell -3 with count 5 copies cells 0 and 1.
    for (int i = std::max(0, firstCell); i < firstCell + count && i < total; ++i)
    {
        cells[2 * static_cast<std::size_t>(i)] = view.cells[2 * i];
        cells[2 * static_cast<std::size_t>(i) + 1] = view.cells[2 * i + 1];
    }
    display.blink = view.blink;
    dirty = true;
}

void WINDOW_SCREEN::SetCursor(const CURSOR_VIEW &newCursor)
{
    cursor = newCursor;
    dirty = true;
}

void WINDOW_SCREEN::SetPointer(const POINTER_VIEW &newPointer)
{
    pointer = newPointer;
    dirty = true;
}

std::uint32_t WINDOW_SCREEN::Pixel(int x, int y) const
{
    // Before the first Compose the size is 0 x 0, so every point reads as black.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * width + x];
}

// [SECTION] Composing

bool WINDOW_SCREEN::Compose()
{
    if (!display.textMode)
    {
        const FRAME_VIEW frame = CurrentFrame();
        if (!frame.pixels)
        {
            // Losing the frame is reported once: the next call finds width 0 and dirty false, and
            // returns false until a frame comes or something else changes.
            const bool changed = width != 0 || dirty;
            width = height = 0;
            pixels.clear();
            dirty = false;
            return changed;
        }
        // The arrow is drawn into the copied pixels, so a pointer that moved needs the whole frame
        // copied again to wipe the old one. That is why dirty forces a copy even when the frame's
        // generation is the same.
        if (!dirty && frame.generation == frameGeneration && frame.width == width && frame.height == height)
            return false;
        frameGeneration = frame.generation;
        width = frame.width;
        height = frame.height;
        pixels.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(width) * height);
        if (pointer.shown) DrawArrow();
        dirty = false;
        return true;
    }
    std::uint32_t colours[16];
    TextColours(colours);
    // No setter tells this class of a palette change, so the sixteen colours are fetched and
    // compared at each text Compose.
    if (std::memcmp(colours, textColours, sizeof colours) != 0)
    {
        std::copy(std::begin(colours), std::end(colours), textColours);
        dirty = true;
    }
    if (!dirty) return false;
    DrawText();
    dirty = false;
    return true;
}

// [SECTION] Text

void WINDOW_SCREEN::DrawText()
{
    width = display.columns * CELL_WIDTH;
    height = display.lines * CELL_HEIGHT;
    pixels.assign(static_cast<std::size_t>(width) * height, BLACK);
    if (cells.empty()) return;
    const int mickeysPerColumn = display.columns == 40 ? 16 : 8;
    const int pointerColumn = pointer.x / mickeysPerColumn, pointerLine = pointer.y / 8;
    for (int line = 0; line < display.lines; ++line)
        for (int column = 0; column < display.columns; ++column)
        {
            const std::size_t at = 2 * static_cast<std::size_t>(line * display.columns + column);
            const bool underPointer = pointer.shown && column == pointerColumn && line == pointerLine;
            DrawCell(column, line, cells[at], cells[at + 1], underPointer, textColours);
        }
    // Drawn after the cells, which would paint over it. It reads the attribute from cells, so the
    // return above for an empty vector protects it too.
    DrawCursor(textColours);
}

void WINDOW_SCREEN::DrawCell(int column, int line, std::uint8_t character, std::uint8_t attribute, bool inverted,
                             const std::uint32_t colours[16])
{
    std::uint32_t fore, back;
    bool underline = false;
    if (display.mode == 7)
    {
        // The mask 77h leaves out the bright bit (08h) and the top bit (80h), so 70h and F8h are
        // both reverse.
        const bool reverse = (attribute & 0x77) == 0x70;
        const bool hidden = (attribute & 0x77) == 0x00 || (attribute & 0x77) == 0x77;
        fore = reverse || hidden ? BLACK : (attribute & 0x08) ? MDA_BRIGHT : MDA_GREY;
        back = reverse ? MDA_GREY : BLACK;
        // Only the low three bits count here: 01h and its bright form 09h are both underlined.
        underline = (attribute & 0x07) == 0x01;
    }
    else
    {
        fore = colours[attribute & 0x0F];
        // With blink set the top bit is kept out of the background: attribute 9Eh gives colour 14
        // on 1, without blink 14 on 9.
        back = colours[(attribute >> 4) & (display.blink ? 0x07 : 0x0F)];
    }
    if (inverted) std::swap(fore, back);
    // The font has 16 bytes per character, one for each row from the top: 41h starts at byte 1040.
    // The highest bit of a byte is the leftmost pixel.
    const std::uint8_t *glyph = ROM_FONT_8X16 + character * CELL_HEIGHT;
    for (int row = 0; row < CELL_HEIGHT; ++row)
    {
        std::uint8_t bits = glyph[row];
        if (underline && row == CELL_HEIGHT - 1) bits = 0xFF;
        std::uint32_t *out = &pixels[static_cast<std::size_t>(line * CELL_HEIGHT + row) * width + column * CELL_WIDTH];
        for (int x = 0; x < CELL_WIDTH; ++x)
            out[x] = (bits & (0x80 >> x)) ? fore : back;
    }
}

// [SECTION] The cursor and the pointer

void WINDOW_SCREEN::DrawCursor(const std::uint32_t colours[16])
{
    // A start below the end line hides the cursor, and the place is checked because it indexes
    // both cells and pixels.
    if (!cursor.visible || cursor.column < 0 || cursor.line < 0 || cursor.column >= display.columns ||
        cursor.line >= display.lines || cursor.start > cursor.end)
        return;
    // The BIOS's shapes count the scan lines of an 8-line cell (6-7 the underline).
    const int scale = cursor.end < 8 ? 2 : 1;
    // A shape of 6-7 is doubled to rows 12-15, the last line covering both of its rows. A shape
    // ending at 8 or more is taken as rows of the 16-line cell: 13-14 stays 13-14. The limits keep
    // it from running into the next line's cells.
    const int first = std::min(cursor.start * scale, CELL_HEIGHT - 1);
    const int last = std::min(cursor.end * scale + scale - 1, CELL_HEIGHT - 1);
    const std::uint8_t attribute = cells[2 * static_cast<std::size_t>(cursor.line * display.columns + cursor.column) + 1];
    const std::uint32_t colour = display.mode == 7 ? MDA_GREY : colours[attribute & 0x0F];
    for (int row = first; row <= last; ++row)
    {
        std::uint32_t *out =
            &pixels[static_cast<std::size_t>(cursor.line * CELL_HEIGHT + row) * width + cursor.column * CELL_WIDTH];
        std::fill(out, out + CELL_WIDTH, colour);
    }
}

void WINDOW_SCREEN::DrawArrow()
{
    for (int row = 0; row < static_cast<int>(std::size(arrow)); ++row)
        for (int x = 0; arrow[row][x]; ++x)
        {
            // The arrow's tip, its top left pixel, lies on the pointer's place; what reaches over
            // the picture's edge is cut off.
            const int px = pointer.x + x, py = pointer.y + row;
            if (px < 0 || py < 0 || px >= width || py >= height || arrow[row][x] == ' ') continue;
            pixels[static_cast<std::size_t>(py) * width + px] = arrow[row][x] == '.' ? 0xFFFFFF : BLACK;
        }
}

} // namespace platform
