/*
 * Reads and releases the images of list items and draws list lines with text cut to fit. An image
 * is held as pixels until the display makes a colour handle from it, then by its handles alone;
 * releasing covers both states. Drawing works out the width left for the text, has the name
 * shortened to it and lends the result to the button for one draw.
 */
#include "editor/services/item_icons.hpp"

#include "controls/button.hpp"
#include "controls/stored_image.hpp"
#include "kernel/screen/screen.hpp"

#include <algorithm>

void TWB_ReadItemIcon(TRV_STORAGE_VIEW *file, TWB_ITEM_ICON &icon)
{
    TRV_STORED_IMAGE image;
    if (!image.Read(file, UI_BITMAP_DIRECTORY, icon.typeName)) return;
    icon.width = image.width;
    icon.height = image.height;
    icon.pixels = image.Take();
    if (UI_WINDOW_OBJECT::display)
        UI_WINDOW_OBJECT::display->ImageToHandles(0, icon.width, icon.height, icon.pixels, nullptr,
                                                  &icon.colorHandle, &icon.monoHandle);
    // Without a display or a colour handle the pixels stay, owned by the icon until its release.
    if (icon.colorHandle)
    {
        delete[] icon.pixels;
        icon.pixels = nullptr;
    }
}

void TWB_ReleaseItemIcon(TWB_ITEM_ICON &icon)
{
    if (UI_WINDOW_OBJECT::display && (icon.colorHandle || icon.monoHandle))
        UI_WINDOW_OBJECT::display->ReleaseImageHandles(0, &icon.colorHandle, &icon.monoHandle);
    // Cleared even with no display, so a second release finds nothing to free.
    icon.colorHandle = icon.monoHandle = nullptr;
    delete[] icon.pixels;
    icon.pixels = nullptr;
    icon.width = icon.height = 0;
}

namespace
{

// A list's line keeps its text this far from its left edge, and from its image, on the
// graphics display (the button's margin of a list item).
constexpr int GRAPHICS_LINE_MARGIN = 4;

constexpr char16_t CUT_MARK[] = u"...";

} // namespace

std::u16string TWB_FittedName(UI_SCREEN &screen, std::uint16_t font, const std::u16string &name, int room)
{
    const auto width = [&](const std::u16string &piece)
    { return piece.empty() ? 0 : screen.MeasureTextWidth(piece.c_str(), SCREEN_ID_DIRECT, font); };
    if (width(name) <= room) return name;
    const int left = room - width(CUT_MARK);
    // No room beside the mark: the name comes back whole, wider than room.
    if (left <= 0) return name;
    // The end takes up to half of what is left, the start the rest.
    std::size_t tail = 0;
    // With 8-unit characters and room 100, left is 76: the tail stops at 4 characters (32 of 38),
    // the head gets 44 and takes 5.
    while (tail < name.size() && width(name.substr(name.size() - tail - 1)) <= left / 2)
        ++tail;
    const int headRoom = left - width(name.substr(name.size() - tail));
    std::size_t head = 0;
    while (head + tail < name.size() && width(name.substr(0, head + 1)) <= headRoom)
        ++head;
    return name.substr(0, head) + CUT_MARK + name.substr(name.size() - tail);
}

EVENT_TYPE TWB_DrawListLine(UIW_BUTTON &line, const UI_EVENT &event, EVENT_TYPE ccode, const TRV_ICHAR *shown)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    const TRV_ICHAR *own = shown ? shown : line.text;
    if (!screen || !own) return line.UIW_BUTTON::Draw(event, ccode);
    int left = line.region.left;
    if (!screen->textMode)
        left += GRAPHICS_LINE_MARGIN +
                ((line.bitmapArray || line.colorImage) ? line.bitmapWidth + GRAPHICS_LINE_MARGIN : 0);
    // Both edges are inclusive, hence the + 1 below.
    const int right = std::min(line.region.right, line.clipRegion.right);
    std::u16string fitted = TWB_FittedName(*screen, line.font, own, right - left + 1);
    TRV_ICHAR *kept = line.text;
    line.text = fitted.data();
    const EVENT_TYPE answer = line.UIW_BUTTON::Draw(event, ccode);
    // Put back before fitted, which owns the lent buffer, is destroyed.
    line.text = kept;
    return answer;
}

