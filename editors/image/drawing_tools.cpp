// TWB_IMAGE_CANVAS, drawing tools: the pixel operations that the tools change the image
// with.
//
// Sections:
//   Set pixel   one pixel, and its cell on the screen while a tool draws
//   Shapes      line, rectangle, ellipse
//   Fill        4-connected flood fill
#include "editors/image/image_canvas.hpp"

#include "kernel/screen/screen.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

constexpr std::int16_t TRANSPARENT = 255;
constexpr std::int16_t DEFAULT_SCREEN_COLOUR = 7; // without an editor to ask

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// [SECTION] Set pixel

std::int16_t TWB_IMAGE_CANVAS::SetPixel(int column, int row)
{
    if (!pixels || column < 0 || row < 0 || column >= width || row >= height) return 0;
    std::uint8_t &pixel = pixels[static_cast<std::size_t>(row) * width + column];
    if (pixel == static_cast<std::uint8_t>(penColor)) return 0;
    pixel = static_cast<std::uint8_t>(penColor);
    if (busy && display)
    {
        int left = region.left + column * cellWidth, top = region.top + row * cellHeight;
        int right = region.left + (column + 1) * cellWidth, bottom = region.top + (row + 1) * cellHeight;
        if (gridShown)
        {
            ++left, ++top, --right, --bottom;
        }
        else if (flags & OBJF_BORDER)
        {
            ++left, ++top;
        }
        std::int16_t colour = penColor;
        if (colour == TRANSPARENT)
        {
            colour = DEFAULT_SCREEN_COLOUR;
            if (imageEditor) imageEditor->Query(TWB_QUERY_SCREEN_COLOR, &colour);
        }
        display->DrawRectangle(screenId, Word(left), Word(top), Word(right), Word(bottom),
                               ImageSolidColour(colour), 0, true, false, &clipRegion);
    }
    return 1;
}

// [SECTION] Shapes

std::int16_t TWB_IMAGE_CANVAS::DrawPixelLine(int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1) return SetPixel(x0, y0);
    const int minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const int minY = std::min(y0, y1), maxY = std::max(y0, y1);
    const int dx = maxX - minX, dy = maxY - minY;
    // Both coordinates grow together from one end to the other.
    const bool rising = (x1 > x0 && y1 > y0) || (x1 <= x0 && y0 > y1);
    std::int16_t changed = 0;
    if (dx >= dy)
    {
        const int e = dy ? (dx / dy) / 2 : 0;
        for (int i = 0; i <= dx; ++i)
        {
            const int f = ((i + e) * dy) / dx;
            changed |= SetPixel(minX + i, rising ? minY + f : maxY - f);
        }
    }
    else
    {
        const int e = dx ? (dy / dx) / 2 : 0;
        for (int i = 0; i <= dy; ++i)
        {
            const int f = ((i + e) * dx) / dy;
            changed |= SetPixel(rising ? minX + f : maxX - f, minY + i);
        }
    }
    return changed;
}

std::int16_t TWB_IMAGE_CANVAS::DrawPixelRectangle(int left, int top, int right, int bottom)
{
    std::int16_t changed = 0;
    if (filled)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                changed |= SetPixel(x, y);
        return changed;
    }
    changed |= DrawPixelLine(left, top, right, top);
    changed |= DrawPixelLine(left, bottom, right, bottom);
    changed |= DrawPixelLine(left, top, left, bottom);
    changed |= DrawPixelLine(right, top, right, bottom);
    return changed;
}

std::int16_t TWB_IMAGE_CANVAS::DrawPixelEllipse(int left, int top, int right, int bottom)
{
    const std::int64_t w = right - left + 1, h = bottom - top + 1;
    // ((2x - W) / W)^2 + ((2y - H) / H)^2 > 1, multiplied out; the products pass 32 bits.
    const auto outside = [w, h](std::int64_t x, std::int64_t y) {
        return 4 * h * h * x * x + 4 * w * w * y * y > 4 * w * h * h * x + 4 * w * w * h * y - w * w * h * h;
    };
    std::int16_t changed = 0;
    for (int i = 1; i <= w / 2; ++i)
    {
        int j = 1;
        while (j < h && outside(i, j))
            ++j;
        changed |= SetPixel(left + i, top + j - 1);
        changed |= SetPixel(left + i, bottom - j + 1);
        changed |= SetPixel(right - i, top + j - 1);
        changed |= SetPixel(right - i, bottom - j + 1);
    }
    for (int j = 1; j <= h / 2; ++j)
    {
        int k = 1;
        while (k < w && outside(k, j))
            ++k;
        changed |= SetPixel(left + k - 1, top + j);
        changed |= SetPixel(right - k + 1, top + j);
        changed |= SetPixel(left + k - 1, bottom - j);
        changed |= SetPixel(right - k + 1, bottom - j);
    }
    if (filled)
        for (int k = 0; k <= h / 2; ++k)
            for (int l = 0; l <= w / 2; ++l)
                if (!outside(l, k))
                {
                    changed |= SetPixel(left + l, top + k);
                    changed |= SetPixel(left + l, bottom - k);
                    changed |= SetPixel(right - l, top + k);
                    changed |= SetPixel(right - l, bottom - k);
                }
    return changed;
}

// [SECTION] Fill

std::int16_t TWB_IMAGE_CANVAS::FloodFill(int x, int y)
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t c = pixels[static_cast<std::size_t>(y) * width + x];
    if (c == static_cast<std::uint8_t>(penColor)) return 0;
    // Every pixel is set before it is queued, so the queue never holds more than the image.
    struct POINT
    {
        int x, y;
    };
    std::vector<POINT> queue;
    queue.reserve(static_cast<std::size_t>(width) * height);
    SetPixel(x, y);
    queue.push_back({x, y});
    const auto visit = [&](int nx, int ny) {
        if (pixels[static_cast<std::size_t>(ny) * width + nx] != c) return;
        SetPixel(nx, ny);
        queue.push_back({nx, ny});
    };
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const POINT p = queue[head];
        if (p.x > 0) visit(p.x - 1, p.y);
        if (p.y > 0) visit(p.x, p.y - 1);
        if (p.x < width - 1) visit(p.x + 1, p.y);
        if (p.y < height - 1) visit(p.x, p.y + 1);
    }
    return 1;
}
