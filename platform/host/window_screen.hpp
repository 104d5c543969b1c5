// The picture the window shows: a graphics mode's frame as the VGA makes it, or the text
// cells drawn with the video ROM's 8 x 16 font (code page 437) in the 16 colours the
// adapter gives the attributes; the cursor (its shape's scan lines, scaled from the
// 8-line shapes the BIOS uses to the 16-line cell) and the mouse driver's own pointer
// (the cell under it inverted in text modes, a small arrow in graphics modes) on top.
// Monochrome text uses the MDA attributes: grey, bright, reverse, underlined, hidden.
// The top attribute bit is a bright background, never blinking.
//
// Compose makes the picture again only when something changed since the last one, and
// says whether it did. Pure: no SDL.
#pragma once

#include "platform/host/host.hpp"

#include <cstdint>
#include <vector>

namespace platform
{

class WINDOW_SCREEN
{
public:
    static constexpr int CELL_WIDTH = 8;
    static constexpr int CELL_HEIGHT = 16;

    void SetMode(const DISPLAY_VIEW &view);
    void SetCells(const DISPLAY_VIEW &view, int firstCell, int count);
    void SetCursor(const CURSOR_VIEW &cursor);
    void SetPointer(const POINTER_VIEW &pointer);
    // Makes the picture anew on the next Compose (the window was uncovered).
    void Invalidate() { dirty = true; }

    bool Compose();
    int Width() const { return width; }
    int Height() const { return height; }
    const std::uint32_t *Pixels() const { return pixels.data(); }
    std::uint32_t Pixel(int x, int y) const;

private:
    void DrawText();
    void DrawCell(int column, int line, std::uint8_t character, std::uint8_t attribute, bool inverted,
                  const std::uint32_t colours[16]);
    void DrawCursor(const std::uint32_t colours[16]);
    void DrawArrow();

    DISPLAY_VIEW display;
    std::vector<std::uint8_t> cells;
    CURSOR_VIEW cursor;
    POINTER_VIEW pointer;
    bool dirty = true;
    std::uint64_t frameGeneration = 0;
    std::uint32_t textColours[16] = {};
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace platform
