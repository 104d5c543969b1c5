// TWB_IMAGE_CANVAS, portable half: construction, the clipboard's owner, GetImage and
// SetImage.
#include "editors/image/image_canvas.hpp"

#include "kernel/event/event.hpp"

#include <algorithm>
#include <cstring>
#include <new>

// Holds the image state of a canvas and replaces it as one step. The constructor sets up flags and
// the editor link but leaves the canvas without pixels; SetImage supplies them later, either
// taking the caller's array or having ResizedPixels build one from the current image.
// IMF_SHARED_PIXELS decides ownership throughout: a sharing canvas neither frees nor builds an
// array. Once the canvas has a screen id, SetImage also sends it the events that lay it out and
// redraw it.
TWB_IMAGE_CANVAS::CLIPBOARD TWB_IMAGE_CANVAS::_imageClipboard;

namespace
{

// The colour a new or grown image is filled with: white.
constexpr std::uint8_t BLANK_PIXEL = 15;

} // namespace

TWB_IMAGE_CANVAS::TWB_IMAGE_CANVAS(std::int16_t left, std::int16_t top, std::int16_t regionWidth,
                                   std::int16_t regionHeight, std::uint16_t newCanvasFlags,
                                   std::uint16_t newFlags)
    : UI_WINDOW_OBJECT(left, top, regionWidth, regionHeight, newFlags, 0), canvasFlags(newCanvasFlags)
{
    status |= OBJS_DISPLAY_ONLY;
    objectId = ID_IMAGE_CANVAS;
    PushObjectId(ID_IMAGE_CANVAS);
    gridShown = (canvasFlags & IMF_GRID) ? 1 : 0;
    imageEditor = TWB_FindService(ID_IMAGE_EDITOR);
}

TWB_IMAGE_CANVAS::~TWB_IMAGE_CANVAS()
{
    // The clipboard outlives each canvas, so it must not keep a pointer to a destroyed one; its
    // copied block stays.
    if (_imageClipboard.owner == this) _imageClipboard.owner = nullptr;
    if (!(canvasFlags & IMF_SHARED_PIXELS)) delete[] pixels;
}

void TWB_IMAGE_CANVAS::GetImage(std::uint8_t **outPixels, std::int16_t *outWidth, std::int16_t *outHeight,
                                std::int16_t *outHotColumn, std::int16_t *outHotRow) const
{
    // This is the canvas's own array, not a copy: it goes stale once SetImage replaces it or the
    // owning canvas is destroyed.
    if (outPixels) *outPixels = pixels;
    if (outWidth) *outWidth = width;
    if (outHeight) *outHeight = height;
    if (outHotColumn) *outHotColumn = hotColumn;
    if (outHotRow) *outHotRow = hotRow;
}

std::uint8_t *TWB_IMAGE_CANVAS::ResizedPixels(std::int16_t newWidth, std::int16_t newHeight) const
{
    const int targetWidth = std::max<int>(newWidth, 0), targetHeight = std::max<int>(newHeight, 0);
    const std::size_t count = static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight);
    // An empty image still gets one byte, so null means only that memory ran out.
    auto *made = new (std::nothrow) std::uint8_t[count ? count : 1];
    if (!made) return nullptr;
    std::memset(made, BLANK_PIXEL, count);
    if (pixels)
    {
        const int rows = std::min<int>(height, targetHeight);
        const int columns = std::min<int>(width, targetWidth);
        // Halves round down: growing from 5 to 8 columns gives toLeft 1, so one blank column on
        // the left and two on the right; shrinking from 8 to 5 gives fromLeft 1 and keeps columns
        // 1 to 5.
        const int fromLeft = (width - columns) / 2, fromTop = (height - rows) / 2;
        const int toLeft = (targetWidth - columns) / 2, toTop = (targetHeight - rows) / 2;
        for (int row = 0; row < rows; ++row)
            std::memcpy(made + (toTop + row) * targetWidth + toLeft, pixels + (fromTop + row) * width + fromLeft,
                        static_cast<std::size_t>(columns));
    }
    return made;
}

void TWB_IMAGE_CANVAS::SetImage(std::uint8_t *newPixels, std::int16_t newWidth, std::int16_t newHeight,
                                std::int16_t newHotColumn, std::int16_t newHotRow)
{
    const bool shared = (canvasFlags & IMF_SHARED_PIXELS) != 0;
    if (!newPixels && shared)
    {
        if (screenId) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return;
    }
    // A negative size other than -1 is no size: the array would have none.
    const std::int16_t targetWidth = newWidth == -1 ? width : std::max<std::int16_t>(newWidth, 0);
    const std::int16_t targetHeight = newHeight == -1 ? height : std::max<std::int16_t>(newHeight, 0);
    if (!newPixels)
    {
        // Runs while pixels, width and height still describe the old image, which stays intact if
        // this fails.
        newPixels = ResizedPixels(targetWidth, targetHeight);
        if (!newPixels) return;
    }
    // Passing the current array back in must not free it.
    if (newPixels != pixels && !shared) delete[] pixels;
    pixels = newPixels;
    if (newHotColumn != -1) hotColumn = newHotColumn;
    if (newHotRow != -1) hotRow = newHotRow;
    // Compared before the fields below take the new size.
    const bool resized = targetWidth != width || targetHeight != height;
    width = targetWidth;
    height = targetHeight;
    if (!screenId) return;
    if (resized)
    {
        // The old cells may reach beyond the new ones: clear them first.
        if (display && palette)
            display->DrawRectangle(screenId, region.left, region.top, region.right, region.bottom, palette, 0,
                                   true, false, &clipRegion);
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}
