// The display on a BIOS text mode.
//
// All drawing goes into a shadow buffer of character cells held by the program; video
// memory is written only when the outermost update ends, row by row, and only for the
// area that changed. Characters become bytes of the DOS code page (one or two per
// character, one cell per byte), colours become text attributes with 16 background
// colours, lines and frames use the code page's box-drawing characters, and the mouse
// pointer is shown as a cell with inverted attribute.
//
// The second base is the list of screen areas: one UI_RECT_NODE per area, owned by the
// screen identifier of the window it belongs to. Drawing for a screen identifier reaches
// only its areas (SCREEN_ID_DIRECT reaches everything).
//
// The operations live in two sources: text_screen.cpp (construction, updates, areas,
// block moves, the pointer) and text_screen_draw.cpp (lines, rectangles, outlines, text
// and measuring).
#pragma once

#include "foundation/containers/rect.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class UI_TEXT_SCREEN : public UI_SCREEN, public UI_RECT_LIST
{
public:
    // mode -1 keeps the video mode in use. Sets the global code-set name to "IBM_" and
    // the DOS code page, sets up the text mode, clears the screen to the background
    // palette and gives the whole screen to the desktop (screen identifier 1). ready
    // stays 0 when the cells cannot be allocated.
    explicit UI_TEXT_SCREEN(std::int16_t mode);
    // When ready: frees the cells and restores the start-up video mode.
    ~UI_TEXT_SCREEN() override;

    // [SECTION] Drawing (text_screen_draw.cpp)
    std::int16_t DrawLine(std::int32_t screenId, std::int16_t column1, std::int16_t line1,
                          std::int16_t column2, std::int16_t line2, const UI_COLOR_SET *palette,
                          std::int16_t width, bool xorDraw, const UI_RECT *clip) override;
    std::int16_t ColorOf(const UI_COLOR_SET *palette, bool isForeground) override;
    std::int16_t DrawRectangle(std::int32_t screenId, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t width,
                               bool fill, bool xorDraw, const UI_RECT *clip) override;
    std::int16_t XorOutlineChange(const UI_RECT &oldArea, const UI_RECT &newArea, std::int32_t screenId,
                                  const UI_RECT *clip) override;
    std::int16_t DrawText(std::int32_t screenId, std::int16_t column, std::int16_t line,
                          const TRV_ICHAR *text, const UI_COLOR_SET *palette, std::int16_t length, bool fill,
                          bool xorDraw, const UI_RECT *clip, std::uint16_t font) override;
    std::int16_t MeasureTextHeight(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font) override;
    // Code-page bytes, less one per hot-key mark unless the font keeps them as text.
    std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font) override;

    // [SECTION] Areas, blocks, updates and the pointer (text_screen.cpp)
    std::int16_t AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                  std::int16_t right, std::int16_t bottom) override;
    // Only what lies on the screen moves; cells that would land off the screen are lost.
    std::int16_t MoveBlock(const UI_RECT &area, std::int16_t newLeft, std::int16_t newTop,
                           std::int32_t screenId) override;
    std::int16_t BeginUpdate(std::int32_t screenId, const UI_RECT &area) override;
    std::int16_t EndUpdate(std::int32_t screenId) override;
    std::int16_t OpenUpdates() const override;
    // Only the mouse (image 0) is drawn, as its character with inverted attributes; 0
    // while an update is open (the pointer is drawn again when the mouse is next polled).
    std::int16_t MovePointerImage(std::int16_t image, std::int16_t column, std::int16_t line) override;
    // Moves the mouse's cell; the images themselves are not drawn on this display.
    std::int16_t SetPointerImage(std::int16_t image, std::int16_t column, std::int16_t line,
                                 std::int16_t width, std::int16_t height,
                                 const std::uint8_t *pixels) override;

    std::int16_t mode; // video mode in use
    // columns x lines, row by row: byte | attribute << 8; owned. On the double-byte code
    // pages that keep the last line for DOS, lines is one less than the rows held.
    std::uint16_t *cells = nullptr;
    std::int16_t updateDepth = 0;        // 0 when no update is open; each BeginUpdate subtracts 1
    UI_RECT updateArea = {0, 0, -1, -1}; // cells changed since the outermost BeginUpdate
    std::uint8_t busy = 0;               // 1 while an update is open or the pointer is redrawn

private:
    std::uint16_t &Cell(int column, int line) { return cells[line * columns + column]; }
    bool OnScreen(int column, int line) const
    {
        return column >= 0 && line >= 0 && column < columns && line < lines;
    }
    // The first code-page byte of a character.
    static std::uint8_t HardwareByte(TRV_ICHAR ch);
    std::uint8_t Attribute(const UI_COLOR_SET *palette)
    {
        return static_cast<std::uint8_t>(ColorOf(palette, true));
    }

    // Calls part(rectangle) for every piece of the clipped rectangle that screenId may
    // draw in, inside one update opened on the first piece. 1 when a piece was drawn.
    // Unless xorDraw, the shadows of windows in front that lie on a piece are cast again.
    template <typename PART>
    std::int16_t ForEachAreaPart(std::int32_t screenId, const UI_RECT &clipped, PART part,
                                 bool xorDraw = false);

    // Every cell of the piece becomes value, or with xorDraw keeps its character and has
    // its attribute inverted.
    void Paint(const UI_RECT &piece, std::uint16_t value, bool xorDraw);
    // Writes the character covering the cell to the screen, from the cells or inverted.
    void ShowCharacterAt(int column, int line, bool inverted);
    bool PointerInside(const UI_RECT &area) const;

    // A window's shadow lies outside its areas, on what is behind it, and takes its colours
    // from there: what a window behind draws on it would hide it until the window in front
    // is drawn again. The screen keeps the shadows it has cast and casts them again over
    // such drawing, as a full redraw from the back would show them.
    struct CAST_SHADOW
    {
        std::uint32_t ownerId;
        UI_RECT window;  // the rectangle that cast it: the shadow is its last column and line
        UI_RECT clipped; // what of it was cast
    };
    std::vector<CAST_SHADOW> castShadows;
    // The owners in the order they were last given an area, since the whole screen was
    // last given: one given its area later lies in front of one given it earlier.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> areaOrder;
    std::uint32_t lastAreaOrder = 0;
    void OrderArea(std::uint32_t ownerId, const UI_RECT &area);
    std::uint32_t AreaOrderOf(std::uint32_t ownerId) const;
    void KeepShadow(std::uint32_t ownerId, const UI_RECT &window, const UI_RECT &clipped);
    // Casts again, over the piece screenId has drawn, the shadows of the windows in front.
    void CastShadowsAgain(std::int32_t screenId, const UI_RECT &piece);
    // Shades the cells of the window's shadow that lie in c, except those in kept.
    void Shade(const UI_RECT &window, UI_RECT c, const std::vector<UI_RECT> *kept = nullptr);

    // Pieces of DrawRectangle.
    std::int16_t DrawShadow(std::int32_t screenId, std::int16_t left, std::int16_t top, std::int16_t right,
                            std::int16_t bottom, const UI_RECT &clipped);
    std::int16_t DrawFrame(std::int32_t screenId, std::int16_t left, std::int16_t top, std::int16_t right,
                           std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t width, bool xorDraw,
                           const UI_RECT *clip, const UI_RECT &clipped);
};

template <typename PART>
std::int16_t UI_TEXT_SCREEN::ForEachAreaPart(std::int32_t screenId, const UI_RECT &clipped, PART part,
                                             bool xorDraw)
{
    bool drew = false;
    auto draw = [&](const UI_RECT &piece)
    {
        if (!drew) BeginUpdate(screenId, clipped);
        drew = true;
        part(piece);
        if (!xorDraw && screenId != SCREEN_ID_DIRECT) CastShadowsAgain(screenId, piece);
    };
    if (screenId == SCREEN_ID_DIRECT)
        draw(clipped);
    else
    {
        for (UI_LIST_NODE *element = first; element; element = element->next)
        {
            const auto *node = static_cast<const UI_RECT_NODE *>(element);
            if (node->ownerId != static_cast<std::uint32_t>(screenId)) continue;
            UI_RECT piece = {
                std::max(clipped.left, node->region.left), std::max(clipped.top, node->region.top),
                std::min(clipped.right, node->region.right), std::min(clipped.bottom, node->region.bottom)};
            if (!piece.IsEmpty()) draw(piece);
        }
    }
    return drew ? EndUpdate(screenId) : 0;
}
