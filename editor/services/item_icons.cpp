#include "editor/services/item_icons.hpp"

#include "controls/stored_image.hpp"
#include "kernel/screen/screen.hpp"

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
    icon.colorHandle = icon.monoHandle = nullptr;
    delete[] icon.pixels;
    icon.pixels = nullptr;
    icon.width = icon.height = 0;
}
