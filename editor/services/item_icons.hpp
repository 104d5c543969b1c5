// The images of the lines in the storage and directory dialogs' lists: one row per kind
// of item, its image read from "~UI_BITMAP" of the dialog's own file by the row's type
// name when the first item is made, shared by every item of the kind and released with
// the dialog; and the drawing of a line whose name is wider than its list.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>
#include <string>

class TRV_STORAGE_VIEW;
class UIW_BUTTON;
class UI_SCREEN;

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

// What a name shows in room display units of screen in font: the whole name when it fits,
// else its start and its end around "...", so that a long file or object name keeps its
// beginning and its ending (the extension) and shows that it is cut.
std::u16string TWB_FittedName(UI_SCREEN &screen, std::uint16_t font, const std::u16string &name, int room);

// Draws a line of the dialogs' lists (a flat button, its image before its text on the
// graphics display) as a button, with the text fitted to what the line leaves it inside
// its list: shown, when given, in place of its own text.
EVENT_TYPE TWB_DrawListLine(UIW_BUTTON &line, const UI_EVENT &event, EVENT_TYPE ccode,
                            const TRV_ICHAR *shown = nullptr);

