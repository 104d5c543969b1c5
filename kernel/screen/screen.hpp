// The display as the rest of the program sees it: its size and metrics, and the 23
// virtual operations through which every window object draws, measures text, batches its
// changes and shows the two pointer images (the mouse pointer and the text cursor). The
// text display (kernel/screen/text_screen.hpp) and the graphics display implement it.
//
// Conventions of every drawing operation:
// - screenId names the window that draws: the drawing is limited to the areas that
//   window owns on the screen (AssignScreenArea). SCREEN_ID_DIRECT draws over everything.
// - Coordinates are columns and lines in cells (text display) or pixels (graphics
//   display); rectangles are inclusive.
// - palette chooses the look (kernel/event/palette.hpp); a null palette on DrawRectangle
//   asks for the display's shadow of a window.
// - fill fills the inside of rectangles or the background of text; xorDraw inverts
//   instead of painting.
// - clip limits the drawing further; null means the whole screen. Every operation clips
//   first (ClipToScreen) and does nothing when nothing is left.
// - font is a 16-bit font word; FONT_HOT_KEYS_AS_TEXT keeps the hot-key marks '&' and '~'
//   as ordinary characters, otherwise a single mark is not shown and a doubled one shows
//   once.
// - Groups of drawing calls are bracketed by BeginUpdate / EndUpdate; the text display
//   shows the changes only when the outermost EndUpdate comes.
// Drawing operations answer 1 when they drew something and 0 otherwise.
#pragma once

#include "foundation/containers/rect.hpp"
#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/palette.hpp"

#include <cstdint>

// The screen identifier that ignores the areas.
constexpr std::int32_t SCREEN_ID_DIRECT = 0x0000FFFF;
// The desktop's identifier: the owner of what no window covers.
constexpr std::int32_t SCREEN_ID_DESKTOP = 1;

// Font-word bit: the hot-key marks are plain characters.
constexpr std::uint16_t FONT_HOT_KEYS_AS_TEXT = 0x1000;

// The two pointer images.
constexpr std::int16_t POINTER_IMAGE_MOUSE = 0;
constexpr std::int16_t POINTER_IMAGE_CURSOR = 1;

// What the screen keeps for one pointer image. Every buffer belongs to the screen, which
// copies the image it is given: the caller's pixels (a decoration's bitmap) may go before
// the screen does.
struct UI_POINTER_IMAGE
{
    UI_RECT area = {-1, -1, -1, -1}; // the screen area the image covers; all -1 when none
    std::uint8_t *image = nullptr;   // the display's copy of the image (new[])
    std::uint8_t *saved = nullptr;   // the screen contents under it (new[])
    std::uint8_t *scratch = nullptr; // room the display uses while it moves the image (new[])
};

// Sets the global code-set name to "IBM_" and the DOS code page in decimal (437 for a
// negative one), as every display does before the international start-up loads the
// character map of that name.
void SetCodeSetNameOfCodePage(int codePage);

class UI_SCREEN : public TRV_ROOT
{
public:
    // The names are copied. Runs the screen start-up hooks first; gives the secondary
    // code-set name its default when it is still empty.
    UI_SCREEN(std::int16_t textMode, const TRV_ICHAR *systemName, const TRV_ICHAR *displayKind);
    // Frees the names and every buffer of both pointer images.
    ~UI_SCREEN() override;
    UI_SCREEN(const UI_SCREEN &) = delete;
    UI_SCREEN &operator=(const UI_SCREEN &) = delete;

    // [SECTION] Images and handles (nothing in the base; the DOS displays make no handles)
    // pixels: width x height palette bytes, 255 transparent. The handles may be null.
    virtual std::int16_t DrawImage(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                   std::int16_t width, std::int16_t height, const std::uint8_t *pixels,
                                   const UI_COLOR_SET *palette, const UI_RECT *clip, void **colourHandle,
                                   void **monoHandle);
    virtual std::int16_t ImageToHandles(std::int32_t screenId, std::int16_t width, std::int16_t height,
                                        const std::uint8_t *pixels, const UI_COLOR_SET *palette,
                                        void **colourHandle, void **monoHandle);
    virtual std::int16_t HandlesToImage(std::int32_t screenId, void *colourHandle, void *monoHandle,
                                        std::int16_t *width, std::int16_t *height, std::uint8_t **pixels);
    virtual std::int16_t ReleaseImageHandles(std::int32_t screenId, void **colourHandle, void **monoHandle);
    virtual std::int16_t DrawEllipse(std::int32_t screenId, std::int16_t column, std::int16_t line,
                                     std::int16_t startAngle, std::int16_t endAngle, std::int16_t xRadius,
                                     std::int16_t yRadius, const UI_COLOR_SET *palette, bool fill,
                                     bool xorDraw, const UI_RECT *clip);
    // An icon's handle is two words (handle[0] and handle[1]): its colour and mono handles.
    virtual std::int16_t IconToHandle(std::int32_t screenId, std::int16_t width, std::int16_t height,
                                      const std::uint8_t *pixels, const UI_COLOR_SET *palette, void **handle);
    virtual std::int16_t HandleToIcon(std::int32_t screenId, void **handle, std::int16_t *width,
                                      std::int16_t *height, std::uint8_t **pixels);
    virtual std::int16_t ReleaseIconHandle(std::int32_t screenId, void **handle);

    // [SECTION] Drawing
    virtual std::int16_t DrawLine(std::int32_t screenId, std::int16_t column1, std::int16_t line1,
                                  std::int16_t column2, std::int16_t line2, const UI_COLOR_SET *palette,
                                  std::int16_t width, bool xorDraw, const UI_RECT *clip);
    // The hardware colour or text attribute of the palette; 0 in the base.
    virtual std::int16_t ColorOf(const UI_COLOR_SET *palette, bool isForeground);
    // points: pointCount pairs (column, line).
    virtual std::int16_t DrawPolygon(std::int32_t screenId, std::int16_t pointCount,
                                     const std::int16_t *points, const UI_COLOR_SET *palette, bool fill,
                                     bool xorDraw, const UI_RECT *clip);
    virtual std::int16_t DrawRectangle(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                       std::int16_t right, std::int16_t bottom, const UI_COLOR_SET *palette,
                                       std::int16_t width, bool fill, bool xorDraw, const UI_RECT *clip);
    // Inverts the outlines of both rectangles: the rubber band of an interactive move.
    virtual std::int16_t XorOutlineChange(const UI_RECT &oldArea, const UI_RECT &newArea,
                                          std::int32_t screenId, const UI_RECT *clip);
    // Gives that area to the window; an area that covers the whole screen resets the list
    // to that one area.
    virtual std::int16_t AssignScreenArea(std::int32_t screenId, std::int16_t left, std::int16_t top,
                                          std::int16_t right, std::int16_t bottom);
    // Moves the contents of area so that its top-left corner is at (newLeft, newTop).
    virtual std::int16_t MoveBlock(const UI_RECT &area, std::int16_t newLeft, std::int16_t newTop,
                                   std::int32_t screenId);
    // length -1: the whole text.
    virtual std::int16_t DrawText(std::int32_t screenId, std::int16_t column, std::int16_t line,
                                  const TRV_ICHAR *text, const UI_COLOR_SET *palette, std::int16_t length,
                                  bool fill, bool xorDraw, const UI_RECT *clip, std::uint16_t font);

    // [SECTION] Measuring (1 in the base)
    virtual std::int16_t MeasureTextHeight(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font);
    virtual std::int16_t MeasureTextWidth(const TRV_ICHAR *text, std::int32_t screenId, std::uint16_t font);

    // [SECTION] Updates (0 in the base)
    virtual std::int16_t BeginUpdate(std::int32_t screenId, const UI_RECT &area);
    virtual std::int16_t EndUpdate(std::int32_t screenId);
    // How many updates are open (BeginUpdate without its EndUpdate yet).
    virtual std::int16_t OpenUpdates() const;

    // [SECTION] Pointer images
    // Answer whether the image is shown (1 in the base); 0 when the display could not
    // show it now (during an update), so that the device draws it again later. A
    // position outside the screen (column = columns, line = lines) takes it off.
    virtual std::int16_t MovePointerImage(std::int16_t image, std::int16_t column, std::int16_t line);
    virtual std::int16_t SetPointerImage(std::int16_t image, std::int16_t column, std::int16_t line,
                                         std::int16_t width, std::int16_t height, const std::uint8_t *pixels);

    // out = the rectangle limited to the screen and to clip (when given); nonzero when it
    // is not empty.
    std::int16_t ClipToScreen(UI_RECT &out, const UI_RECT *clip, int left, int top, int right,
                              int bottom) const;
    // The screen's width in character cells (on the text display its columns).
    int ColumnsInCells() const { return columns / (cellWidth > 0 ? cellWidth : 1); }

    std::int16_t ready = 0; // 0 makes the program fall back to the text display
    std::int16_t textMode;  // 1: coordinates are cells; 0: pixels
    std::int16_t monochrome = 0;
    std::int16_t columns = 0;
    std::int16_t lines = 0;
    std::int16_t cellWidth = 1; // pixels per character cell
    std::int16_t cellHeight = 1;
    std::int16_t spaceAbove = 2; // kept above and below a text line inside a field
    std::int16_t spaceBelow = 2;
    // A mini-cell is numerator / denominator of a cell.
    std::int32_t miniNumeratorX = 1;
    std::int32_t miniDenominatorX = 10;
    std::int32_t miniNumeratorY = 1;
    std::int32_t miniDenominatorY = 10;
    TRV_ICHAR *systemName = nullptr;  // owned
    TRV_ICHAR *displayKind = nullptr; // owned
    UI_POINTER_IMAGE pointerImages[2];
};
