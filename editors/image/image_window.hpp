// TWB_IMAGE_WINDOW: the document window in which one bitmap, icon or mouse pointer is
// edited. It shows the image twice over one pixel array: the zoomed canvas, which the
// tools draw on and which owns the array, and the actual-size canvas beside it. It reads
// and writes the image as a stored image record of the open resource file: in
// "~UI_BITMAP", "~UI_ICON" or "~UI_MOUSE" under its name, int16 width and height, for a
// pointer int16 hot-spot column and row, then width x height pixel bytes.
//
// Sources: image_window.cpp.
#pragma once

#include "editors/image/image_canvas.hpp"
#include "kernel/window/window.hpp"

#include <cstdint>
#include <memory>

class TWB_IMAGE_EDITOR;
class TRV_STORAGE_VIEW;

// Number ids of the layouts' fields.
inline constexpr std::uint16_t IMAGE_WIDTH_FIELD = 101;
inline constexpr std::uint16_t IMAGE_HEIGHT_FIELD = 102;
inline constexpr std::uint16_t IMAGE_HOT_COLUMN_FIELD = 38; // pointers only; shown, never read
inline constexpr std::uint16_t IMAGE_HOT_ROW_FIELD = 40;

// The largest side an image is given by the size fields.
inline constexpr std::int16_t IMAGE_MAX_SIDE = 128;
// The most pixels a stored image record holds: width times height stays below 65536.
inline constexpr std::int32_t IMAGE_MAX_STORED_PIXELS = 65535;

// A stored image record read whole from the storage's current directory: s16 width, s16
// height, for a pointer s16 hot-spot column and row, then the pixels.
struct TWB_IMAGE_RECORD
{
    std::int16_t width = 0, height = 0;
    std::int16_t hotColumn = -1, hotRow = -1; // -1 without a hot spot
    std::unique_ptr<std::uint8_t[]> pixels;

    // False, with nothing kept, when the record is missing, shorter than its size says,
    // or of a size no record has (a negative side, more pixels than it holds).
    bool Read(TRV_STORAGE_VIEW *storage, const TRV_ICHAR *name, bool mouse);
};

class TWB_IMAGE_WINDOW : public UIW_WINDOW
{
public:
    // Loads the layout of the type (IMF_BITMAP, IMF_ICON, else a pointer) from the image
    // editor's file, takes name (or the default object name) as string id and title,
    // opens below the editor's tools (TWB_PlaceDocument), makes the two canvases over a
    // blank image (32 x 32 icons, 16 x 16 otherwise) in the lines above the size fields
    // and, with a name, reads the image from the open resource file.
    TWB_IMAGE_WINDOW(const TRV_ICHAR *name, std::uint16_t imageFlags);

    // Requests 3, 4 and 5 get, set and clear the image flags; the rest is the window's.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    using UIW_WINDOW::ReadObject;
    using UIW_WINDOW::WriteObject;
    // Reads the record name (null: the window's title) from storage: 1, or 0 with the
    // image unchanged when it is missing, short or of a size out of range.
    std::int16_t ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage);
    // Whether the window holds the image of its name: the constructor's read succeeded.
    bool Loaded() const { return loaded; }
    // Writes the record under name (which becomes the window's name and title; null: its
    // name) into the type's directory, made when missing. 0, or -1 when it failed.
    std::int16_t WriteObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *storage);

    // The type's directory: "~UI_BITMAP", "~UI_ICON" or "~UI_MOUSE".
    const TRV_ICHAR *Directory() const;
    bool IsMouse() const { return !(imageFlags & IMF_BITMAP) && !(imageFlags & IMF_ICON); }
    // Reads the size fields and gives the image that size (clamped to 0..128).
    void ApplySize();

    // [SECTION] Fields, after the window's
    TWB_IMAGE_CANVAS *zoomed = nullptr; // owns the pixels
    TWB_IMAGE_CANVAS *actual = nullptr; // shares them
    std::uint16_t imageFlags = 0;       // one type flag and IMF_GRID

private:
    bool loaded = false;
    UI_WINDOW_OBJECT *Field(std::uint16_t numberId);
    // Gives both canvases pixels: the new array reaches both before the old one goes.
    void GiveImage(std::uint8_t *pixels, std::int16_t width, std::int16_t height, std::int16_t hotColumn,
                   std::int16_t hotRow);
    void ShowSize();
    static UIW_WINDOW *Editor();
};
