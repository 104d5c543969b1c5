// The images of the lines in the storage and directory dialogs' lists: one row per kind
// of item, its image read from "~UI_BITMAP" of the dialog's own file by the row's type
// name when the first item is made, shared by every item of the kind and released with
// the dialog.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

class TRV_STORAGE_VIEW;

struct TWB_ITEM_ICON
{
    const TRV_ICHAR *typeName;
    std::int16_t width;
    std::int16_t height;
    std::uint8_t *pixels; // new[]; released once the display made a colour handle
    void *colorHandle;    // the display's handles of the image, or null
    void *monoHandle;
    UI_USER_CALLBACK userFunction;
};

// Reads icon's image from file's "~UI_BITMAP" and has the display make its handles. An
// image the reader refuses (not a positive size, shorter than it says, damaged) is left
// out and the items of its kind show text alone. Pre: the icon holds no image.
void TWB_ReadItemIcon(TRV_STORAGE_VIEW *file, TWB_ITEM_ICON &icon);

// Gives icon's handles back to the display and drops its pixels: it holds no image again.
void TWB_ReleaseItemIcon(TWB_ITEM_ICON &icon);
