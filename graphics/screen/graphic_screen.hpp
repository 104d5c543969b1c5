// The display of graphics mode: the 23 screen operations over the graphics library, all
// text in the Unicode bitmap font, coordinates and sizes in pixels.
//
// Every drawing operation clips its figure's bounding box to the screen and the caller's
// clip, opens an update on the clipped box, sets the palette's colours and calls the
// library once for each screen area of the drawing window that meets the box, with the
// library clip set to that piece (SCREEN_ID_DIRECT: once, clipped to the box alone); the
// update's end is its result.
//
// The mouse pointer and the text cursor are drawn by this display, as small images over
// the screen contents whose background it keeps: an update takes them off the area it
// draws in and puts them back at its end, so that drawing never overwrites a pointer and
// never leaves a stale one.
//
// Sources: graphic_screen.cpp (construction, colours, fonts, handles, areas, blocks),
// graphic_screen_draw.cpp (images, lines, rectangles, ellipses, polygons, outlines, text
// and measuring), graphic_screen_pointer.cpp (updates and the pointer images).
#pragma once

#include "foundation/containers/rect.hpp"
#include "foundation/text/ichar.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <cstdint>

// Library colour-word bits the display builds its words from.
constexpr std::uint16_t GRAPHIC_WORD_PATTERNED_LINE = 0x0400;
constexpr std::uint16_t GRAPHIC_WORD_PATTERN_FILL = 0x1000;
constexpr std::uint16_t GRAPHIC_WORD_XOR = 0x2000;
constexpr std::uint16_t GRAPHIC_WORD_SOLID_FILL = 0x4000;
constexpr std::uint16_t GRAPHIC_WORD_NO_OUTLINE = 0x8000;
constexpr std::uint16_t GRAPHIC_WORD_COLOUR = 0x03FF;

// One row of the font table, chosen by the low 12 bits of a font word.
struct UI_GRAPHIC_FONT
{
    std::int16_t slot;   // the Unicode font and the 8-bit font of that slot
    std::int16_t width;  // kept as the current width only
    std::int16_t height; // what MeasureTextHeight answers; 0: the 8-bit font's height
};

constexpr int GRAPHIC_FONT_ROWS = 10;
constexpr int GRAPHIC_FILL_PATTERNS = 15;
// DrawText shows at most this many characters of a text.
constexpr int GRAPHIC_TEXT_MAXIMUM = 255;

class UI_GRAPHIC_SCREEN : public UI_SCREEN
{
public:
    // mode below 256: a mode class of the graphics library (4: VGA 640 x 480 in 16
    // colours); 256 or more: the best SVGA mode 100h-107h not above it, else class 4.
    // ready stays 0 when no mode can be set or no "unicode.fnt" loads (looked for in the
    // current directory, then along the global search path, or a search path of its own
    // when the program has none); the mode is then back to text.
    explicit UI_GRAPHIC_SCREEN(std::int16_t mode);
    // When ready: the font deselected and unloaded, the work memory freed, text mode set.
    ~UI_GRAPHIC_SCREEN() override;

    // [SECTION] Images and handles (graphic_screen_draw.cpp, graphic_screen.cpp)
    // The pixel bytes are hardware colours; 255 leaves the screen as it is.
    std::int16_t DrawImage(std::int32_t screenId, std::int16_t left, std::int16_t top, std::int16_t width,
                           std::int16_t height, const std::uint8_t *pixels, const UI_COLOR_SET *palette,
                           const UI_RECT *clip, void **colourHandle, void **monoHandle) override;
    // This display makes no handles: the handles (the pixel pointer) become null.
    std::int16_t ImageToHandles(std::int32_t screenId, std::int16_t width, std::int16_t height,
                                const std::uint8_t *pixels, const UI_COLOR_SET *palette, void **colourHandle,
                                void **monoHandle) override;
    std::int16_t HandlesToImage(std::int32_t screenId, void *colourHandle, void *monoHandle,
                                std::int16_t *width, std::int16_t *height, std::uint8_t **pixels) override;
    std::int16_t ReleaseImageHandles(std::int32_t screenId, void **colourHandle, void **monoHandle) override;
    // Angles in degrees, counter-clockwise from the right; 0 to 360 is the whole ellipse.
    std::int16_t DrawEllipse(std::int32_t screenId, std::int16_t x, std::int16_t y, std::int16_t startAngle,
                             std::int16_t endAngle, std::int16_t xRadius, std::int16_t yRadius,
                             const UI_COLOR_SET *palette, bool fill, bool xorDraw,
                             const UI_RECT *clip) override;
    std::int16_t IconToHandle(std::int32_t screenId, std::int16_t width, std::int16_t height,
                              const std::uint8_t *pixels, const UI_COLOR_SET *palette,
                              void **handle) override;
    std::int16_t HandleToIcon(std::int32_t screenId, void **handle, std::int16_t *width, std::int16_t *height,
                              std::uint8_t **pixels) override;
    std::int16_t ReleaseIconHandle(std::int32_t screenId, void **handle) override;

    // [SECTION] Drawing (graphic_screen_draw.cpp)
    std::int16_t DrawLine(std::int32_t screenId, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                          std::int16_t y2, const UI_COLOR_SET *palette, std::int16_t width, bool xorDraw,
                          const UI_RECT *clip) override;
    std::int16_t ColorOf(const UI_COLOR_SET *palette, bool isForeground) override;
    // Without a fill the outline runs through the points in order and is not closed.
    std::int16_t DrawPolygon(std::int32_t screenId, std::int16_t pointCount, const std::int16_t *points,
                             const UI_COLOR_SET *palette, bool fill, bool xorDraw,
                             const UI_RECT *clip) override;
    // A negative width without fill draws the dotted focus frame.
    std::int16_t DrawRectangle(std::int32_t screenId, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *palette, std::int16_t width,
                               bool fill, bool xorDraw, const UI_RECT *clip) override;
    std::int16_t XorOutlineChange(const UI_RECT &oldArea, const UI_RECT &newArea, std::int32_t screenId,
                                  const UI_RECT *clip) override;
    std::int16_t AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                  std::int16_t right, std::int16_t bottom) override;
    std::int16_t MoveBlock(const UI_RECT &area, std::int16_t newLeft, std::int16_t newTop,
                           std::int32_t screenId) override;
    std::int16_t DrawText(std::int32_t screenId, std::int16_t x, std::int16_t y, const TRV_ICHAR *text,
                          const UI_COLOR_SET *palette, std::int16_t length, bool fill, bool xorDraw,
                          const UI_RECT *clip, std::uint16_t font) override;

    // [SECTION] Measuring (graphic_screen_draw.cpp)
    std::int16_t MeasureTextHeight(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font) override;
    std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font) override;

    // [SECTION] Updates and pointer images (graphic_screen_pointer.cpp)
    // Updates nest; only the outermost pair takes the pointers off and puts them back.
    std::int16_t BeginUpdate(std::int32_t screenId, const UI_RECT &area) override;
    std::int16_t EndUpdate(std::int32_t screenId) override;
    std::int16_t OpenUpdates() const override;
    // 0 (nothing touched) without an image, while busy, inside an update or when the
    // position is unchanged; the device tries again with its next motion. May be called
    // from the mouse driver's call-back in the middle of another operation.
    std::int16_t MovePointerImage(std::int16_t image, std::int16_t left, std::int16_t top) override;
    // pixels: width x height hardware colours, 255 transparent; copied. Null takes the
    // image away. 0 while busy.
    std::int16_t SetPointerImage(std::int16_t image, std::int16_t left, std::int16_t top, std::int16_t width,
                                 std::int16_t height, const std::uint8_t *pixels) override;

    // [SECTION] Colours and fonts (graphic_screen.cpp)
    // Makes fillWord and lineWord draw in the palette's pattern and colours, by xor when
    // asked; the library is reprogrammed only for what changed since the last palette.
    void SetColors(const UI_COLOR_SET *palette, bool xorDraw);
    // Selects the font table's row (fontWord & 0x0FFF); -1, or no row current yet,
    // selects row 1 afresh.
    void SelectFont(std::uint16_t fontWord);

    UI_RECT_LIST areaList; // UI_RECT_NODEs: each pixel belongs to the last area that took it
    std::int16_t colors = 0;
    std::int16_t fillPattern = -1; // of the last palette seen
    std::int16_t backColor = -1;
    std::int16_t foreColor = -1;
    std::uint16_t fillWord = 0xC000; // library colour word for fills
    std::uint16_t lineWord = 0;      // for lines, frames and text underlines
    std::int8_t updateLevel = 0;     // 0: no update open; each BeginUpdate subtracts 1
    UI_RECT updateArea = {0, 0, -1, -1};
    // Set while an update is open and while a pointer image is moved or replaced; the
    // mouse driver's call-back draws only while it is clear.
    volatile std::uint8_t busy = 0;

    UI_GRAPHIC_FONT fontTable[GRAPHIC_FONT_ROWS];
    std::int16_t currentFontRow = -1; // -1: none selected yet
    std::int16_t currentFontSlot = 0;
    std::int16_t currentFontWidth = 0;
    std::int16_t currentFontHeight = 0;
    std::int16_t loadedFontSlot = 0; // the Unicode font this display loaded

private:
    // Calls part(piece) once for each piece of the clipped box that screenId may draw in,
    // with the library clip set to the piece.
    template <typename PART> void ForEachArea(std::int32_t screenId, const UI_RECT &clipped, PART part);
    // The hot-key marks and the blanks done (see DrawText); answers the characters kept
    // and where the hot key's underline runs (hotStart > hotEnd: none).
    int PrepareText(const TRV_ICHAR *text, int length, std::uint16_t font, int &hotStart, int &hotEnd);
    void DrawFocusFrame(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                        const UI_RECT &limit);
    // Puts the saved background of a pointer back on the screen (the pointer is off).
    void RestoreUnder(UI_POINTER_IMAGE &pointer);
    // Saves the screen under a pointer and draws it (the pointer is on).
    void DrawOver(UI_POINTER_IMAGE &pointer);
    bool PointerMeets(const UI_POINTER_IMAGE &pointer, const UI_RECT &area) const;
    void MoveWithoutFlicker(UI_POINTER_IMAGE &pointer, int dx, int dy);

    TRV_ICHAR textBuffer[GRAPHIC_TEXT_MAXIMUM + 1] = {};
};

template <typename PART>
void UI_GRAPHIC_SCREEN::ForEachArea(std::int32_t screenId, const UI_RECT &clipped, PART part)
{
    if (screenId == SCREEN_ID_DIRECT)
    {
        GfxSetClip(clipped.left, clipped.top, clipped.right, clipped.bottom);
        part(clipped);
        return;
    }
    for (UI_LIST_NODE *element = areaList.first; element; element = element->next)
    {
        const auto *node = static_cast<const UI_RECT_NODE *>(element);
        if (node->ownerId != static_cast<std::uint32_t>(screenId)) continue;
        const UI_RECT piece = {
            std::max(clipped.left, node->region.left), std::max(clipped.top, node->region.top),
            std::min(clipped.right, node->region.right), std::min(clipped.bottom, node->region.bottom)};
        if (piece.IsEmpty()) continue;
        GfxSetClip(piece.left, piece.top, piece.right, piece.bottom);
        part(piece);
    }
}
