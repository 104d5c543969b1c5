// TWB_IMAGE_CANVAS, drawing tools: the pixel operations that the tools change the image
// with.
//
// Sections:
//   Set pixel   one pixel, and its cell on the screen while a tool draws
//   Shapes      line, rectangle, ellipse
//   Fill        4-connected flood fill
//   Tracking    the loop that follows the mouse, and the tools over it
#include "editors/image/image_canvas.hpp"

#include "editor/shell/service_protocol.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

constexpr std::int16_t TRANSPARENT = 255;
constexpr std::int16_t DEFAULT_SCREEN_COLOUR = 7; // without an editor to ask
// On the root window while a tool tracks: the desktop keeps it (OBJA_NO_CLOSE).
constexpr std::uint16_t TRACKING_FLAG = 0x0200;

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
    // The image differs from the one the file holds until it is written again.
    _fileModified = 1;
    if (busy && display)
    {
        const UI_RECT cell = CellRect(column, row);
        // Never over the border: an image larger than its region is cut at the cells' area.
        const UI_RECT clip = window_members::Intersection(clipRegion, CellArea());
        std::int16_t colour = penColor;
        if (colour == TRANSPARENT)
        {
            colour = DEFAULT_SCREEN_COLOUR;
            if (imageEditor) imageEditor->Query(TWB_QUERY_SCREEN_COLOR, &colour);
        }
        display->DrawRectangle(screenId, cell.left, cell.top, cell.right, cell.bottom, ImageSolidColour(colour), 0,
                               true, false, &clip);
    }
    return 1;
}

// [SECTION] Shapes

template <typename VISIT> void TWB_IMAGE_CANVAS::ForLinePixels(int x0, int y0, int x1, int y1, VISIT visit)
{
    if (x0 == x1 && y0 == y1)
    {
        visit(x0, y0);
        return;
    }
    const int minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const int minY = std::min(y0, y1), maxY = std::max(y0, y1);
    const int dx = maxX - minX, dy = maxY - minY;
    // Both coordinates grow together from one end to the other.
    const bool rising = (x1 > x0 && y1 > y0) || (x1 <= x0 && y0 > y1);
    if (dx >= dy)
    {
        const int e = dy ? (dx / dy) / 2 : 0;
        for (int i = 0; i <= dx; ++i)
        {
            const int f = ((i + e) * dy) / dx;
            visit(minX + i, rising ? minY + f : maxY - f);
        }
    }
    else
    {
        const int e = dx ? (dy / dx) / 2 : 0;
        for (int i = 0; i <= dy; ++i)
        {
            const int f = ((i + e) * dx) / dy;
            visit(rising ? minX + f : maxX - f, minY + i);
        }
    }
}

std::int16_t TWB_IMAGE_CANVAS::DrawPixelLine(int x0, int y0, int x1, int y1)
{
    std::int16_t changed = 0;
    ForLinePixels(x0, y0, x1, y1, [&](int x, int y) { changed |= SetPixel(x, y); });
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

// [SECTION] Tracking

UI_POINT TWB_IMAGE_CANVAS::CellCentre(int column, int row) const
{
    const UI_RECT cells = CellArea();
    return {Word(cells.left + column * cellWidth + cellWidth / 2),
            Word(cells.top + row * cellHeight + cellHeight / 2)};
}

template <typename STEP, typename RENEWED>
EVENT_TYPE TWB_IMAGE_CANVAS::Track(const UI_EVENT &start, STEP step, RENEWED renewed)
{
    UI_WINDOW_OBJECT *root = RootObject();
    if (windowManager && root && windowManager->FrontWindow() != root) windowManager->AddObject(root);
    if (parent && !(status & OBJS_CURRENT))
    {
        UI_EVENT add(SYS_ADD_OBJECT, 0);
        add.detail.payload = this;
        parent->HandleEvent(add);
    }
    const auto showCross = []() {
        if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_CROSS);
    };
    showCross();
    const std::uint16_t savedAdvanced = root ? root->advancedFlags : 0;
    if (root) root->advancedFlags |= TRACKING_FLAG;
    tracking = 1;

    UI_EVENT event = start;
    EVENT_TYPE ccode = 0;
    bool pressed = false;
    bool stayed = false; // the last position of the stroke lay on the cells
    // A terminal resized meanwhile, here or in a loop that the desktop's handling runs: the
    // windows are laid out again and drawn whole on the new screen, which shows the arrow.
    // What the pointer lay over before says nothing of the canvas's new place, so the
    // stroke goes on from where the pointer is next, not joined to the last position.
    UI_DISPLAY_FOLLOWER follower;
    const auto followScreen = [&]() {
        if (!follower.Follow()) return;
        showCross();
        stayed = false;
        renewed();
    };
    for (bool first = true;; first = false)
    {
        if (!first)
        {
            if (!inputManager || inputManager->FetchEvent(event, 0) != 0) break;
            followScreen();
        }
        if (event.eventType != DEV_MOUSE)
        {
            // A command that started the gesture is not handed on again.
            if (!first && windowManager)
            {
                windowManager->HandleEvent(event);
                followScreen();
            }
            continue;
        }
        ccode = EventMapLookup(_eventMap, event, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                               ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
        UI_POINT position = event.detail.point;
        PlatformMapPosition(this, event, position);
        const bool inside = position.column >= region.left && position.column <= region.right &&
                            position.line >= region.top && position.line <= region.bottom;
        if (ccode == TWB_EVENT_IMAGE_RELEASE || (ccode == TWB_EVENT_IMAGE_PRESS && !inside))
        {
            // Whatever lies under the pointer handles it next.
            if (inputManager && !first) inputManager->PostEvent(event, POST_AT_FRONT);
            break;
        }
        // Only a button held down draws or selects: moves before the press (a gesture
        // started from the menu, or a hover) are not part of it.
        if (ccode == TWB_EVENT_IMAGE_PRESS) pressed = true;
        if (!pressed || (ccode != TWB_EVENT_IMAGE_PRESS && ccode != TWB_EVENT_IMAGE_DRAG)) continue;
        // The border is no cell: a position on it paints nothing.
        const UI_RECT cells = CellArea();
        const int x = position.column, y = position.line;
        if (!inside || cellWidth <= 0 || cellHeight <= 0 || x < cells.left || x > cells.right || y < cells.top ||
            y > cells.bottom)
        {
            stayed = false;
            continue;
        }
        TRACK_POINT point;
        point.joined = stayed;
        stayed = true;
        point.column = (x - cells.left) / cellWidth;
        point.row = (y - cells.top) / cellHeight;
        point.centre = CellCentre(point.column, point.row);
        step(point);
    }

    if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    tracking = 0;
    // A window kept by the desktop before (a document, which closes through its service)
    // stays so.
    if (root) root->advancedFlags = savedAdvanced;
    return ccode;
}

EVENT_TYPE TWB_IMAGE_CANVAS::RunTool(const UI_EVENT &press, std::int16_t tool)
{
    switch (tool)
    {
    case IMAGE_TOOL_FILL: return FillTool(press);
    case IMAGE_TOOL_LINE: return Line(press);
    case IMAGE_TOOL_PENCIL:
    case IMAGE_TOOL_BRUSH: return Freehand(press, tool);
    default: return RubberBand(press, tool);
    }
}

EVENT_TYPE TWB_IMAGE_CANVAS::Freehand(const UI_EVENT &press, std::int16_t tool)
{
    std::int16_t brush = 1;
    if (tool == IMAGE_TOOL_BRUSH && imageEditor) imageEditor->Query(TWB_QUERY_BRUSH_SIZE, &brush);
    bool moved = false;
    int lastColumn = 0, lastRow = 0;
    // The brush's row of pixels at a pixel: from brush / 2 left of it, clipped to the image.
    const auto paint = [&](int column, int row) {
        const int c0 = std::max(column - brush / 2, 0), r = std::max(row, 0);
        const int c1 = std::min(column - brush / 2 + brush - 1, width - 1);
        for (int c = c0; c <= c1; ++c)
            SetPixel(c, r);
    };
    const auto step = [&](const TRACK_POINT &p) {
        if (moved && p.column == lastColumn && p.row == lastRow) return;
        const bool join = moved && p.joined;
        const int fromColumn = lastColumn, fromRow = lastRow;
        moved = true;
        lastColumn = p.column;
        lastRow = p.row;
        if (tool)
        {
            busy = 1;
            if (display) display->BeginUpdate(screenId, region);
            // The mouse moves more than a pixel between two events at a hand's speed: the
            // stroke goes through every pixel from the last one, as a line would.
            if (join)
                ForLinePixels(fromColumn, fromRow, p.column, p.row, paint);
            else
                paint(p.column, p.row);
            if (display) display->EndUpdate(screenId);
            busy = 0;
            return;
        }
        const int c0 = std::max(p.column - brush / 2, 0), r = std::max(p.row, 0);
        CLIPBOARD &clip = _imageClipboard;
        clip.owner = this;
        clip.right = Word(clip.right + c0 - clip.left);
        clip.bottom = Word(clip.bottom + r - clip.top);
        clip.left = Word(c0);
        clip.top = Word(r);
    };
    // What the stroke painted, and the block placed so far, the canvas draws itself.
    return Track(press, step, [] {});
}

EVENT_TYPE TWB_IMAGE_CANVAS::Line(const UI_EVENT &press)
{
    bool started = false, shown = false;
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    const auto xorLine = [&]() {
        if (!display) return;
        if (!display->textMode)
        {
            const UI_POINT from = CellCentre(fromColumn, fromRow), to = CellCentre(toColumn, toRow);
            display->DrawLine(screenId, from.column, from.line, to.column, to.line, xorPalette, 1, true,
                              &clipRegion);
            return;
        }
        // The text display draws only level and upright lines: any other would be the
        // box between its ends. The cells of the pixels the line will set are inverted
        // instead.
        const UI_RECT clip = window_members::Intersection(clipRegion, CellArea());
        display->BeginUpdate(screenId, clip);
        ForLinePixels(fromColumn, fromRow, toColumn, toRow, [&](int column, int row) {
            const UI_RECT cell = CellRect(column, row);
            display->DrawRectangle(screenId, cell.left, cell.top, cell.right, cell.bottom, xorPalette, 0, true,
                                   true, &clip);
        });
        display->EndUpdate(screenId);
    };
    const auto step = [&](const TRACK_POINT &p) {
        if (!started)
        {
            started = true;
            fromColumn = toColumn = p.column;
            fromRow = toRow = p.row;
            return;
        }
        if (p.column == toColumn && p.row == toRow) return;
        if (shown) xorLine();
        toColumn = p.column;
        toRow = p.row;
        xorLine();
        shown = true;
    };
    // The line's ends are its pixels, whose cells a new screen has moved.
    const auto renewed = [&]() {
        if (shown) xorLine();
    };
    const EVENT_TYPE ccode = Track(press, step, renewed);
    if (shown) xorLine();
    if (!started) return ccode;
    busy = 1;
    if (display) display->BeginUpdate(screenId, region);
    DrawPixelLine(fromColumn, fromRow, toColumn, toRow);
    if (display) display->EndUpdate(screenId);
    busy = 0;
    return ccode;
}

EVENT_TYPE TWB_IMAGE_CANVAS::RubberBand(const UI_EVENT &start, std::int16_t tool)
{
    filled = tool == IMAGE_TOOL_FILLED_RECTANGLE || tool == IMAGE_TOOL_FILLED_ELLIPSE || tool == IMAGE_TOOL_FILL
                 ? 1
                 : 0;
    bool started = false;
    UI_RECT band = {0, 0, 0, 0};
    int cornerColumn = 0, cornerRow = 0, endColumn = 0, endRow = 0; // the pixels at the band's ends
    const auto ordered = [&](UI_POINT other) {
        const UI_POINT corner = CellCentre(cornerColumn, cornerRow);
        return UI_RECT{std::min(corner.column, other.column), std::min(corner.line, other.line),
                       std::max(corner.column, other.column), std::max(corner.line, other.line)};
    };
    const auto xorBand = [&]() {
        if (display)
            display->DrawRectangle(SCREEN_ID_DIRECT, band.left, band.top, band.right, band.bottom, xorPalette, 1,
                                   false, true, nullptr);
    };
    const auto step = [&](const TRACK_POINT &p) {
        endColumn = p.column;
        endRow = p.row;
        if (!started)
        {
            started = true;
            cornerColumn = p.column;
            cornerRow = p.row;
            band = ordered(p.centre);
            xorBand();
            return;
        }
        const UI_RECT next = ordered(p.centre);
        if (next.left == band.left && next.top == band.top && next.right == band.right &&
            next.bottom == band.bottom)
            return;
        if (display) display->XorOutlineChange(band, next, SCREEN_ID_DIRECT, nullptr);
        band = next;
    };
    const auto renewed = [&]() {
        if (!started) return;
        band = ordered(CellCentre(endColumn, endRow));
        xorBand();
    };
    const EVENT_TYPE ccode = Track(start, step, renewed);
    if (!started) return ccode;
    xorBand();
    const int left = std::min(cornerColumn, endColumn), top = std::min(cornerRow, endRow);
    const int right = std::max(cornerColumn, endColumn), bottom = std::max(cornerRow, endRow);
    busy = 1;
    if (display) display->BeginUpdate(screenId, region);
    if (!tool)
    {
        _imageClipboard.owner = this;
        _imageClipboard.left = Word(left);
        _imageClipboard.top = Word(top);
        _imageClipboard.right = Word(right);
        _imageClipboard.bottom = Word(bottom);
        HandleEvent(UI_EVENT(TWB_CMD_SHOW_SELECTION, 0));
    }
    else if (tool == IMAGE_TOOL_RECTANGLE || tool == IMAGE_TOOL_FILLED_RECTANGLE)
        DrawPixelRectangle(left, top, right, bottom);
    else if (tool == IMAGE_TOOL_ELLIPSE || tool == IMAGE_TOOL_FILLED_ELLIPSE)
        DrawPixelEllipse(left, top, right, bottom);
    if (display) display->EndUpdate(screenId);
    busy = 0;
    return ccode;
}

EVENT_TYPE TWB_IMAGE_CANVAS::FillTool(const UI_EVENT &press)
{
    UI_POINT position = press.detail.point;
    PlatformMapPosition(this, press, position);
    const UI_RECT cells = CellArea();
    // A press on the border fills nothing: a truncated division would take it for pixel 0,
    // and beside an image cut at its region for a pixel that is not shown.
    if (cellWidth <= 0 || cellHeight <= 0 || position.column < cells.left || position.line < cells.top ||
        position.column > cells.right || position.line > cells.bottom)
        return TWB_EVENT_IMAGE_PRESS;
    busy = 1;
    if (display) display->BeginUpdate(screenId, region);
    FloodFill((position.column - cells.left) / cellWidth, (position.line - cells.top) / cellHeight);
    if (display) display->EndUpdate(screenId);
    busy = 0;
    return TWB_EVENT_IMAGE_PRESS;
}
