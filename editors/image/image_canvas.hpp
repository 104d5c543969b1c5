// TWB_IMAGE_CANVAS: the window object that shows an image as a grid of coloured cells.
// An image window holds two over one pixel array: the zoomed canvas, which owns the
// array, and the actual-size canvas, which shares it (IMF_SHARED_PIXELS) and only shows
// it. The canvas is also what the image file readers and writers work on: they fill or
// write its size, hot spot, pixels and image type, through the import and export slots.
//
// Sections:
//   Canvas flags      IMF_ layout, sharing, grid and image-type bits
//   Format ids        IMAGE_FORMAT_ ids and the last-error codes of the readers and writers
//   Codes             the canvas's events and commands, its requests to the image editor
//   TWB_IMAGE_CANVAS  construction, the image, the file formats, fields
//
// Sources: image_canvas.cpp (construction, GetImage, SetImage), image_canvas_display.cpp
// (layout, Draw, HandleEvent, the edit commands), image_canvas_formats.cpp (the format
// tables, the readers and writers).
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>

class TRV_DISK_FILE;

// ---------------------------------------------------------------------------------------
// Canvas flags
// ---------------------------------------------------------------------------------------

inline constexpr std::uint16_t IMF_FULL_REGION = 0x0001;   // keeps its whole region; cells are the zoom
inline constexpr std::uint16_t IMF_FIT = 0x0002;           // cell width and height fitted separately
inline constexpr std::uint16_t IMF_SHARED_PIXELS = 0x0100; // another canvas owns the pixel array
inline constexpr std::uint16_t IMF_FIT_SQUARE = 0x0200;    // square cells of the smaller fit
inline constexpr std::uint16_t IMF_GRID = 0x0400;          // grid lines wanted
// The image type; a reader that sets it replaces only these three bits.
inline constexpr std::uint16_t IMF_BITMAP = 0x1000;
inline constexpr std::uint16_t IMF_ICON = 0x2000;
inline constexpr std::uint16_t IMF_MOUSE = 0x4000;
inline constexpr std::uint16_t IMF_TYPE_FLAGS = IMF_BITMAP | IMF_ICON | IMF_MOUSE;

// The solid colour set that a cell of palette colour 0-15 is filled with.
const UI_COLOR_SET *ImageSolidColour(int colour);

// Class id of the canvas.
inline constexpr std::int16_t ID_IMAGE_CANVAS = 20;

// ---------------------------------------------------------------------------------------
// Format ids and last-error codes
// ---------------------------------------------------------------------------------------

inline constexpr std::int16_t IMAGE_FORMAT_OS2 = 1;    // OS/2 bitmap, icon or pointer
inline constexpr std::int16_t IMAGE_FORMAT_BMP = 2;    // Windows bitmap
inline constexpr std::int16_t IMAGE_FORMAT_ICO = 4;    // Windows icon or cursor
inline constexpr std::int16_t IMAGE_FORMAT_XPM = 5;    // XPM text
inline constexpr std::int16_t IMAGE_FORMAT_NATIVE = 6; // the stored image record as a file

inline constexpr std::int16_t IMAGE_ERROR_NONE = 0;
inline constexpr std::int16_t IMAGE_ERROR_FILE = 1;         // the file failed while reading or writing
inline constexpr std::int16_t IMAGE_ERROR_FILE_HEADER = 12; // bad or unsupported file header
inline constexpr std::int16_t IMAGE_ERROR_INFO_HEADER = 13; // the information header could not be read
// Readers: width x height above 32767. Writers: a side the format cannot hold.
inline constexpr std::int16_t IMAGE_ERROR_TOO_LARGE = 14;
// A 256-colour bitmap whose pixels use more colours than the palette's 16.
inline constexpr std::int16_t IMAGE_ERROR_TOO_MANY_COLOURS = 15;

// What a file that no reader took is, for the message that says so.
enum IMAGE_FILE_KIND : std::int16_t
{
    IMAGE_FILE_PNG = 1,
    IMAGE_FILE_GIF = 2,
    IMAGE_FILE_JPEG = 3,
    IMAGE_FILE_BMP_DEPTH = 4,          // a Windows bitmap of a depth the reader does not take
    IMAGE_FILE_BMP_COLOURS = 5,        // a 256-colour one that uses more than 16 colours
    IMAGE_FILE_OS2_DEPTH = 6,          // an OS/2 bitmap of a depth the reader does not take
    IMAGE_FILE_OTHER = 7,              // none of these, or one of the kinds taken but damaged
    IMAGE_FILE_ICO_DEPTH = 8,          // a Windows icon of a depth the reader does not take
    IMAGE_FILE_CUR_DEPTH = 9,          // a Windows cursor of such a depth
    IMAGE_FILE_ICO_PNG = 10,           // a Windows icon or cursor whose image is a PNG one
    IMAGE_FILE_OS2_ICON_DEPTH = 11,    // an OS/2 icon of a depth the reader does not take
    IMAGE_FILE_OS2_POINTER_DEPTH = 12, // an OS/2 pointer of such a depth
};

// The largest image the readers take, in pixels.
inline constexpr std::int32_t IMAGE_MAX_PIXELS = 32767;
// The largest side of an icon or cursor file: its directory gives each side one byte,
// 0 standing for 256.
inline constexpr std::int16_t IMAGE_ICO_MAX_SIDE = 256;

// ---------------------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------------------

// The canvas's event-map codes, edit commands, requests to the image editor and tools
// are the service protocol's (editor/shell/service_protocol.hpp); no tool (0) selects the
// selection gestures.

// ---------------------------------------------------------------------------------------
// TWB_IMAGE_CANVAS
// ---------------------------------------------------------------------------------------

class TWB_IMAGE_CANVAS : public UI_WINDOW_OBJECT
{
public:
    // A reader or writer: 0, or a last-error code.
    using FORMAT_OPERATION = std::int16_t (TWB_IMAGE_CANVAS::*)(TRV_DISK_FILE &file);
    struct FORMAT_ENTRY
    {
        std::int16_t id; // 0 ends a table
        FORMAT_OPERATION operation;
    };

    // [SECTION] Construction
    // Zoom 1, cells 1 x 1, no image, hot spot 0, 0; display-only, class id 20.
    TWB_IMAGE_CANVAS(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::uint16_t canvasFlags, std::uint16_t flags);
    // Stops being the clipboard's owner; frees the pixels unless they are shared.
    ~TWB_IMAGE_CANVAS() override;

    // [SECTION] The image
    // Each out-argument may be null.
    void GetImage(std::uint8_t **pixels, std::int16_t *width, std::int16_t *height, std::int16_t *hotColumn,
                  std::int16_t *hotRow) const;
    // -1 keeps a value. Without pixels (and not sharing) a new array of the new size is
    // made: filled with 15, the part the old and new size have in common copied centred.
    // Given pixels (new[]) become the canvas's; the previous array is freed unless shared.
    // A canvas on the screen lays itself out again when the size changed, then redraws.
    void SetImage(std::uint8_t *pixels, std::int16_t width = -1, std::int16_t height = -1,
                  std::int16_t hotColumn = -1, std::int16_t hotRow = -1);
    // A new array of the new size filled with 15, holding the part that the old and the
    // new size have in common, centred; the canvas is unchanged. Null without memory.
    std::uint8_t *ResizedPixels(std::int16_t newWidth, std::int16_t newHeight) const;
    // The image type among the canvas flags (IMF_BITMAP, IMF_ICON, IMF_MOUSE or 0).
    std::uint16_t ImageType() const { return canvasFlags & IMF_TYPE_FLAGS; }
    void SetImageType(std::uint16_t type)
    {
        canvasFlags = static_cast<std::uint16_t>((canvasFlags & ~IMF_TYPE_FLAGS) | (type & IMF_TYPE_FLAGS));
    }

    // [SECTION] Display (image_canvas_display.cpp)
    // The cells, the grid and the selection frame; nothing for SYS_LOSE_CURRENT.
    EVENT_TYPE Draw(const UI_EVENT &event, EVENT_TYPE ccode) override;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    // Fits the cells and the canvas's region to its image (after SYS_ATTACH and
    // SYS_RELAYOUT).
    void LayOut();
    // The screen area the cells lie in: the region inside its border. Drawing, the tools
    // and the selection all place pixel (0, 0) at its top-left corner, so a cell is
    // painted where the pointer pressed it.
    UI_RECT CellArea() const;
    // The screen rectangle a pixel's cell fills, as Draw fills it: short of the grid line
    // on its right and bottom when the lines show.
    UI_RECT CellRect(int column, int row) const;
    // Grid lines need cells of more than one unit each way: with 1 x 1 cells they would
    // cover every cell.
    bool GridLinesShown() const { return gridShown && cellWidth > 1 && cellHeight > 1; }

    // [SECTION] Edit commands on the shared clipboard (image_canvas_display.cpp)
    EVENT_TYPE CopySelection(const UI_EVENT &event);
    EVENT_TYPE CutSelection(const UI_EVENT &event);
    EVENT_TYPE DeleteSelection(const UI_EVENT &event);
    EVENT_TYPE DropSelection(const UI_EVENT &event);
    EVENT_TYPE IgnoreCommand(const UI_EVENT &event);
    // Drops the selection, then draws a new one with the rubber band.
    EVENT_TYPE NewSelection(const UI_EVENT &event);
    // Places the clipboard's block with the pointer, then copies it into the image.
    EVENT_TYPE PasteSelection(const UI_EVENT &event);

    static const TWB_COMMAND_ENTRY _commandTable[];
    static const UI_EVENT_BINDING _eventMap[];

    // [SECTION] File formats (image_canvas_formats.cpp)
    // The row of the table with that id goes into the import or export slot; an id the
    // table lacks empties the slot.
    void SelectImport(std::int16_t formatId);
    void SelectExport(std::int16_t formatId);
    // Runs the slot's operation on an open file: 0, or the error code, which also becomes
    // the last error. An empty slot answers IMAGE_ERROR_FILE_HEADER.
    std::int16_t Import(TRV_DISK_FILE &file);
    std::int16_t Export(TRV_DISK_FILE &file);
    // Whether the export slot's format holds an image of this size: a writer refuses
    // what it cannot hold before it writes anything (IMAGE_ERROR_TOO_LARGE).
    bool ExportFits() const;
    // What the file is, from its first bytes, when no reader took it (readerError the
    // first reader's answer); *bits gets its bits per pixel where the kind has them.
    static IMAGE_FILE_KIND DescribeFile(TRV_DISK_FILE &file, std::int16_t readerError, std::int16_t *bits);

    // The readers and writers.
    std::int16_t ReadOS2(TRV_DISK_FILE &file);
    std::int16_t WriteOS2(TRV_DISK_FILE &file);
    std::int16_t ReadBMP(TRV_DISK_FILE &file);
    std::int16_t WriteBMP(TRV_DISK_FILE &file);
    std::int16_t ReadICO(TRV_DISK_FILE &file);
    std::int16_t WriteICO(TRV_DISK_FILE &file);
    std::int16_t ReadXPM(TRV_DISK_FILE &file);
    std::int16_t WriteXPM(TRV_DISK_FILE &file);
    std::int16_t ReadNative(TRV_DISK_FILE &file);
    std::int16_t WriteNative(TRV_DISK_FILE &file);

    static const FORMAT_ENTRY _importTable[];
    static const FORMAT_ENTRY _exportTable[];

    // [SECTION] Pixel operations of the drawing tools (drawing_tools.cpp)
    // Pixel coordinates; positions outside the image are skipped one by one. While busy,
    // every changed pixel's cell is drawn at once. Each answers 1 when a pixel changed.
    std::int16_t SetPixel(int column, int row);
    std::int16_t DrawPixelLine(int x0, int y0, int x1, int y1);
    std::int16_t DrawPixelRectangle(int left, int top, int right, int bottom); // filled when filled
    std::int16_t DrawPixelEllipse(int left, int top, int right, int bottom);   // filled when filled
    // 4-connected flood fill of the pixel's colour with the pen colour.
    std::int16_t FloodFill(int x, int y);

    // [SECTION] The tools (drawing_tools.cpp)
    // Each follows the mouse from the press until the button is released (or a press
    // lands outside the canvas) and answers the logical code of the event that ended it.
    // A terminal resized meanwhile is followed at once: the tool goes on over the
    // canvas's new place and cells, with the pixels it has taken so far.
    EVENT_TYPE RunTool(const UI_EVENT &press, std::int16_t tool);
    EVENT_TYPE Freehand(const UI_EVENT &press, std::int16_t tool); // no tool: places the block
    EVENT_TYPE Line(const UI_EVENT &press);
    EVENT_TYPE RubberBand(const UI_EVENT &start, std::int16_t tool); // no tool: the selection
    EVENT_TYPE FillTool(const UI_EVENT &press);

    // [SECTION] Fields, in order
    std::int16_t lastError = 0;    // IMAGE_ERROR_ code of the last import or export
    std::uint16_t canvasFlags = 0; // IMF_
    std::int16_t gridShown = 0;    // 1 when grid lines are drawn
    std::int16_t zoom = 1;         // cell size when the cells are not fitted
    std::int16_t cellWidth = 1;    // screen units per image pixel
    std::int16_t cellHeight = 1;
    std::int16_t width = 0; // image size in pixels; 0 before an image is given
    std::int16_t height = 0;
    std::int16_t hotColumn = 0; // mouse-pointer hot spot
    std::int16_t hotRow = 0;
    // width x height bytes, rows from the top: 0-15 palette colours, 255 transparent.
    // new[]; owned unless IMF_SHARED_PIXELS.
    std::uint8_t *pixels = nullptr;
    std::int16_t filled = 0;                 // the current rubber-band shape is filled
    std::int16_t penColor = 0;               // colour the current stroke paints (0-15 or 255)
    std::int16_t busy = 0;                   // 1 while a tool draws
    std::int16_t tracking = 0;               // 1 while a tool follows the mouse: its window stays
    UI_WINDOW_OBJECT *imageEditor = nullptr; // the image editor service (found at construction)
    FORMAT_OPERATION importOperation = nullptr;
    FORMAT_OPERATION exportOperation = nullptr;

    // The edit commands' shared clipboard: one for every canvas of the program.
    struct CLIPBOARD
    {
        TWB_IMAGE_CANVAS *owner = nullptr; // the canvas showing the selection frame
        std::uint8_t *pixels = nullptr;    // new[]; (right - left + 1) x (bottom - top + 1)
        std::int16_t left = -1, top = -1, right = -1, bottom = -1; // inclusive; -1: none
    };
    static CLIPBOARD _imageClipboard;

private:
    // One step of a tracking loop: the centred screen position and its pixel.
    struct TRACK_POINT
    {
        UI_POINT centre;
        int column, row;
        bool joined; // the stroke's last position lay on the cells too: nothing left them between
    };
    // Hands every pixel of the line from (x0, y0) to (x1, y1) to visit, in the order and
    // with the rounding of the line tool.
    template <typename VISIT> static void ForLinePixels(int x0, int y0, int x1, int y1, VISIT visit);
    // The tracking loop shared by the tools; step runs for every mouse event inside, and
    // renewed after a new screen, on which the tool shows again what it shows by itself
    // (a preview) from its pixels.
    template <typename STEP, typename RENEWED>
    EVENT_TYPE Track(const UI_EVENT &start, STEP step, RENEWED renewed);
    // The screen position at the middle of a pixel's cell, where the tools centre the
    // pointer.
    UI_POINT CellCentre(int column, int row) const;
    // Replaces size and pixels after a reader succeeded with its headers: a new array of
    // width x height zero bytes. False when it cannot be had (the canvas is unchanged).
    bool TakeNewImage(std::int16_t newWidth, std::int16_t newHeight);
    std::int16_t RunFormat(FORMAT_OPERATION operation, TRV_DISK_FILE &file);
    // The parent is sent SYS_SHOW_ACTIVE over the selection's screen rectangle.
    void ShowSelection();
    // SYS_REPAINT to the next child of the window when it is a canvas too (the view).
    void RepaintFollowingCanvas();
    void TellEditor();
};
