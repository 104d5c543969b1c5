// The graphics display: updates and the two pointer images (the mouse pointer and the
// text cursor).
//
// Sections: helpers; updates; pointer images.
//
// A pointer image is drawn over the screen and keeps in its save buffer what lies under
// each of its pixels (255: nothing saved there). From the outermost BeginUpdate to its
// EndUpdate the pointers that meet the update's area are off the screen, and busy keeps
// the mouse driver's call-back from moving either of them meanwhile: busy and
// updateLevel are its only guard, tested and set without locking, since it runs only
// when both are clear.

#include "graphics/screen/graphic_screen.hpp"

#include "graphics/lib/gfx_draw.hpp"
#include "graphics/lib/gfx_raster.hpp"
#include "graphics/lib/gfx_state.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// [SECTION] Helpers

constexpr std::uint8_t NOTHING = 255; // transparent image pixel, or nothing saved

bool Meet(const UI_RECT &a, const UI_RECT &b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return UI_RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// The library state an update or a move starts from: the whole screen, no xor.
void PlainLibrary()
{
    GfxClipToScreen();
    gfxState.drawWord = static_cast<std::uint16_t>(gfxState.drawWord & ~GRAPHIC_WORD_XOR);
}

bool ValidImage(std::int16_t image)
{
    return image == POINTER_IMAGE_MOUSE || image == POINTER_IMAGE_CURSOR;
}

} // namespace

bool UI_GRAPHIC_SCREEN::PointerMeets(const UI_POINTER_IMAGE &pointer, const UI_RECT &area) const
{
    return pointer.image && pointer.saved && Meet(pointer.area, area);
}

void UI_GRAPHIC_SCREEN::RestoreUnder(UI_POINTER_IMAGE &pointer)
{
    const UI_RECT &area = pointer.area;
    const int width = area.Width();
    GfxPlanarBegin();
    for (int j = 0; j < area.Height(); ++j)
        for (int i = 0; i < width; ++i)
        {
            const std::uint8_t saved = pointer.saved[j * width + i];
            if (saved != NOTHING)
                GfxPutPixel(static_cast<std::int16_t>(area.left + i), static_cast<std::int16_t>(area.top + j),
                            saved);
        }
    GfxPlanarEnd();
}

void UI_GRAPHIC_SCREEN::DrawOver(UI_POINTER_IMAGE &pointer)
{
    const UI_RECT &area = pointer.area;
    const int width = area.Width();
    GfxPlanarBegin();
    for (int j = 0; j < area.Height(); ++j)
        for (int i = 0; i < width; ++i)
        {
            const int k = j * width + i;
            if (pointer.image[k] == NOTHING) continue;
            const auto x = static_cast<std::int16_t>(area.left + i);
            const auto y = static_cast<std::int16_t>(area.top + j);
            // Off the screen the read answers -1, which is kept as "nothing saved".
            pointer.saved[k] = static_cast<std::uint8_t>(GfxGetPixel(x, y));
            GfxPutPixel(x, y, pointer.image[k]);
        }
    GfxPlanarEnd();
}

// [SECTION] Updates

std::int16_t UI_GRAPHIC_SCREEN::BeginUpdate(std::int32_t, const UI_RECT &area)
{
    if (--updateLevel != -1) return 1;
    PlainLibrary();
    busy = 1;
    updateArea = UI_RECT{std::max<std::int16_t>(area.left, 0), std::max<std::int16_t>(area.top, 0),
                         std::min<std::int16_t>(area.right, static_cast<std::int16_t>(columns - 1)),
                         std::min<std::int16_t>(area.bottom, static_cast<std::int16_t>(lines - 1))};
    // The cursor was drawn after the mouse pointer, so it comes off first.
    for (std::int16_t image : {POINTER_IMAGE_CURSOR, POINTER_IMAGE_MOUSE})
        if (PointerMeets(pointerImages[image], updateArea)) RestoreUnder(pointerImages[image]);
    return 1;
}

std::int16_t UI_GRAPHIC_SCREEN::OpenUpdates() const
{
    return static_cast<std::int16_t>(updateLevel < 0 ? -updateLevel : 0);
}

std::int16_t UI_GRAPHIC_SCREEN::EndUpdate(std::int32_t)
{
    const int level = updateLevel + 1;
    if (level > 0)
    {
        updateLevel = 0; // an EndUpdate without BeginUpdate
        return 1;
    }
    updateLevel = static_cast<std::int8_t>(level);
    if (level != 0) return 1;
    PlainLibrary();
    for (std::int16_t image : {POINTER_IMAGE_MOUSE, POINTER_IMAGE_CURSOR})
        if (PointerMeets(pointerImages[image], updateArea)) DrawOver(pointerImages[image]);
    busy = 0;
    return 1;
}

// [SECTION] Pointer images

std::int16_t UI_GRAPHIC_SCREEN::SetPointerImage(std::int16_t image, std::int16_t left, std::int16_t top,
                                                std::int16_t width, std::int16_t height,
                                                const std::uint8_t *pixels)
{
    if (!ValidImage(image) || busy) return 0;
    busy = 1;
    UI_POINTER_IMAGE &pointer = pointerImages[image];
    const UI_RECT newArea = {left, top, static_cast<std::int16_t>(left + width - 1),
                             static_cast<std::int16_t>(top + height - 1)};
    const bool oldShown = pointer.image && pointer.area.left < columns && pointer.area.top < lines;
    BeginUpdate(0, oldShown ? Union(pointer.area, newArea) : newArea);

    delete[] pointer.image;
    pointer.image = nullptr;
    pointer.area = newArea;
    if (pixels)
    {
        delete[] pointer.saved;
        delete[] pointer.scratch;
        pointer.saved = pointer.scratch = nullptr;
        const std::size_t size = static_cast<std::size_t>(std::max<int>(width, 0)) *
                                 static_cast<std::size_t>(std::max<int>(height, 0));
        // Without all three buffers the pointer is not drawn (a record without a save
        // buffer is passed over).
        pointer.image = new (std::nothrow) std::uint8_t[size];
        pointer.saved = new (std::nothrow) std::uint8_t[size];
        pointer.scratch = new (std::nothrow) std::uint8_t[size];
        if (pointer.image && pointer.saved && pointer.scratch)
        {
            std::memcpy(pointer.image, pixels, size);
            std::memset(pointer.saved, NOTHING, size);
        }
        else
        {
            delete[] pointer.image;
            delete[] pointer.saved;
            delete[] pointer.scratch;
            pointer.image = pointer.saved = pointer.scratch = nullptr;
        }
    }
    EndUpdate(0);
    busy = 0;
    return 1;
}

std::int16_t UI_GRAPHIC_SCREEN::MovePointerImage(std::int16_t image, std::int16_t left, std::int16_t top)
{
    if (!ValidImage(image)) return 0;
    UI_POINTER_IMAGE &pointer = pointerImages[image];
    if (!pointer.image || busy || updateLevel != 0) return 0;
    if (left == pointer.area.left && top == pointer.area.top) return 0;
    busy = 1;
    const int dx = left - pointer.area.left;
    const int dy = top - pointer.area.top;
    const UI_RECT oldArea = pointer.area;
    const UI_RECT newArea = {left, top, static_cast<std::int16_t>(oldArea.right + dx),
                             static_cast<std::int16_t>(oldArea.bottom + dy)};
    const UI_POINTER_IMAGE &other = pointerImages[1 - image];
    if (Meet(oldArea, other.area) || Meet(newArea, other.area))
    {
        // Over the other pointer: both come off and go back on in their order.
        BeginUpdate(0, Union(oldArea, newArea));
        pointer.area = newArea;
        EndUpdate(0);
    }
    else if (pointer.saved && pointer.scratch)
        MoveWithoutFlicker(pointer, dx, dy);
    else
        pointer.area = newArea;
    busy = 0;
    return 1;
}

// Pre: the pointer has an image and both buffers; its area is where it is drawn now.
void UI_GRAPHIC_SCREEN::MoveWithoutFlicker(UI_POINTER_IMAGE &pointer, int dx, int dy)
{
    // The pointer is never taken off: each pixel of the new place is saved (from the old
    // save buffer where the old image covered it, else from the screen) and drawn, and
    // then only the uncovered part of the old place gets its background back.
    PlainLibrary();
    const UI_RECT oldArea = pointer.area;
    const int width = oldArea.Width();
    const int height = oldArea.Height();
    const int newLeft = oldArea.left + dx;
    const int newTop = oldArea.top + dy;
    GfxPlanarBegin();
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const int k = j * width + i;
            const std::uint8_t value = pointer.image[k];
            if (value == NOTHING)
            {
                pointer.scratch[k] = NOTHING;
                continue;
            }
            const int oldI = i + dx;
            const int oldJ = j + dy;
            const auto x = static_cast<std::int16_t>(newLeft + i);
            const auto y = static_cast<std::int16_t>(newTop + j);
            std::uint8_t *under = oldI >= 0 && oldI < width && oldJ >= 0 && oldJ < height
                                      ? &pointer.saved[oldJ * width + oldI]
                                      : nullptr;
            if (under && *under != NOTHING)
            {
                pointer.scratch[k] = *under;
                *under = NOTHING;
            }
            else
                pointer.scratch[k] = static_cast<std::uint8_t>(GfxGetPixel(x, y));
            GfxPutPixel(x, y, value);
        }
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const std::uint8_t saved = pointer.saved[j * width + i];
            if (saved != NOTHING)
                GfxPutPixel(static_cast<std::int16_t>(oldArea.left + i),
                            static_cast<std::int16_t>(oldArea.top + j), saved);
        }
    GfxPlanarEnd();
    std::memcpy(pointer.saved, pointer.scratch,
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    pointer.area = UI_RECT{static_cast<std::int16_t>(newLeft), static_cast<std::int16_t>(newTop),
                           static_cast<std::int16_t>(oldArea.right + dx),
                           static_cast<std::int16_t>(oldArea.bottom + dy)};
}
