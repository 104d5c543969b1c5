/*
 * Works out where a picture lies in a window, which picture pixel a window position falls on, and
 * how large a window a picture gets. FitPicture is the base: WindowToPicture runs the placement it
 * returned backwards, and WindowSizeFor calls it with the room as the window. Nothing is kept
 * between calls.
 */
#include "platform/host/window_fit.hpp"

#include <algorithm>

namespace platform
{

PICTURE_FIT FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    PICTURE_FIT fit;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
    {
        fit.width = std::max(0, windowWidth);
        fit.height = std::max(0, windowHeight);
        return fit;
    }
    const int scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (scale >= 1)
    {
        fit.width = pictureWidth * scale;
        fit.height = pictureHeight * scale;
    }
    else
    {
        // The side that runs short decides; the other keeps the picture's shape.
        const long long across = static_cast<long long>(windowWidth) * pictureHeight;
        const long long down = static_cast<long long>(windowHeight) * pictureWidth;
        // A 640 x 480 picture in a 640 x 460 window gives across 307200 and down 294400, so the
        // height decides: 460 high, 294400 / 480 = 613 wide, 13 from the left.
        if (across <= down)
        {
            fit.width = windowWidth;
            fit.height = std::max(1, static_cast<int>(across / pictureWidth));
        }
        else
        {
            fit.height = windowHeight;
            fit.width = std::max(1, static_cast<int>(down / pictureHeight));
        }
        fit.smooth = true;
    }
    fit.left = (windowWidth - fit.width) / 2;
    fit.top = (windowHeight - fit.height) / 2;
    return fit;
}

void WindowToPicture(const PICTURE_FIT &fit, int pictureWidth, int pictureHeight, int &x, int &y)
{
    const auto along = [](int at, int start, int shown, int picture)
    {
        if (shown <= 0 || picture <= 0) return at;
        const long long pixel = static_cast<long long>(at - start) * picture / shown;
        // A position on a bar gives the nearest edge pixel, so the result stays within 0 to
        // picture - 1.
        return static_cast<int>(std::clamp<long long>(at < start ? 0 : pixel, 0, picture - 1));
    };
    x = along(x, fit.left, fit.width, pictureWidth);
    y = along(y, fit.top, fit.height, pictureHeight);
}

WINDOW_SIZE WindowSizeFor(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight)
{
    WINDOW_SIZE size;
    // Each side is doubled on its own: 640 x 200 becomes 640 x 400.
    size.width = pictureWidth <= 320 ? 2 * pictureWidth : pictureWidth;
    size.height = pictureHeight <= 200 ? 2 * pictureHeight : pictureHeight;
    if (roomWidth <= 0 || roomHeight <= 0 || size.width <= 0 || size.height <= 0) return size;
    if (size.width <= roomWidth && size.height <= roomHeight) return size;
    // One side is too long here, so FitPicture's whole scale is 0 and it shrinks.
    const PICTURE_FIT fit = FitPicture(roomWidth, roomHeight, size.width, size.height);
    size.width = fit.width;
    size.height = fit.height;
    return size;
}

} // namespace platform
