// TWB_IMAGE_CANVAS, display half: layout, Draw, HandleEvent and the edit commands on the
// shared clipboard.
//
// Sections:
//   Tables         the solid colours, the canvas event map, the command table
//   Layout         cells fitted to the region, the region fitted to the cells
//   Draw           cells, grid and selection frame
//   HandleEvent    translation, commands, the system codes
//   Edit commands  copy, cut, delete and drop the selection
#include "editors/image/image_canvas.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using namespace window_members;

namespace
{

// [SECTION] Tables

constexpr UI_COLOR_SET Solid(std::uint16_t colour)
{
    // Colour 0 alone gets 0 in the fields that choose by `colour ? … : 0`; the other fifteen share
    // the nonzero value there. The doubled nibble repeats the index, so colour 10 gives 0xAA, and
    // its last two fields are 10 & 3 = 2.
    return {u' ',
            static_cast<std::uint16_t>(colour << 4 | colour),
            static_cast<std::uint16_t>(colour ? 0x77 : 0x00),
            1,
            colour,
            colour,
            static_cast<std::uint16_t>(colour ? 1 : 0),
            static_cast<std::uint16_t>(colour ? 1 : 0),
            static_cast<std::uint16_t>(colour & 3),
            static_cast<std::uint16_t>(colour & 3)};
}

// One solid colour set per palette colour: what a cell of that colour is filled with.
constexpr UI_COLOR_SET solidColours[] = {
    Solid(0), Solid(1), Solid(2),  Solid(3),  Solid(4),  Solid(5),  Solid(6),  Solid(7),
    Solid(8), Solid(9), Solid(10), Solid(11), Solid(12), Solid(13), Solid(14), Solid(15),
};
// ImageSolidColour masks its index with 0x0F and does no other check, so the table must hold an
// entry for each of the 16 results.
static_assert(std::size(solidColours) == 16);

const UI_COLOR_SET *SolidColour(int colour)
{
    return ImageSolidColour(colour);
}

// Palette index 15 is white. It fills an empty canvas, the pixels a cut leaves behind and the
// parts of a copied block that lie outside the image.
constexpr std::uint8_t BLANK_PIXEL = 15;
// A pixel value outside the 16 palette colours. It has to be replaced before it reaches
// SolidColour, whose mask would turn 255 into 15 and paint white.
constexpr std::uint8_t TRANSPARENT = 255;
constexpr std::int16_t GRID_COLOUR = 0;
constexpr std::int16_t FRAME_COLOUR = 10;
constexpr std::int16_t DEFAULT_SCREEN_COLOUR = 7; // without an editor to ask
constexpr int GRID_LIMIT = 32;                    // images larger than this show no grid

// Narrows a computed coordinate to the 16 bits of UI_RECT without a range check: 40000 would come
// out as -25536.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// Takes any int, since only the low four bits count: 16 gives entry 0 and -1 gives entry 15. The
// pointer is to a static table and must not be freed.
const UI_COLOR_SET *ImageSolidColour(int colour)
{
    return &solidColours[colour & 0x0F];
}

// Raw code: ((buttons | changed buttons << 4) << 8) | shift flags; 0x04 is Ctrl.
const UI_EVENT_BINDING TWB_IMAGE_CANVAS::_eventMap[] = {
    {ID_WINDOW, TWB_EVENT_BAND_BEGIN, DEV_MOUSE, 0x1104, 0},
    {ID_WINDOW, TWB_EVENT_BAND_DRAG, DEV_MOUSE, 0x0104, 0},
    {ID_WINDOW, TWB_EVENT_BAND_END, DEV_MOUSE, 0x1004, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_PRESS, DEV_MOUSE, 0x1100, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_PRESS, DEV_MOUSE, 0x2200, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_PRESS, DEV_MOUSE, 0x3300, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_PRESS, DEV_MOUSE, 0x1104, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_DRAG, DEV_MOUSE, 0x0100, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_DRAG, DEV_MOUSE, 0x0200, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_DRAG, DEV_MOUSE, 0x0300, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_DRAG, DEV_MOUSE, 0x0104, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_RELEASE, DEV_MOUSE, 0x1000, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_RELEASE, DEV_MOUSE, 0x2000, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_RELEASE, DEV_MOUSE, 0x1200, 0},
    {ID_WINDOW_OBJECT, TWB_EVENT_IMAGE_RELEASE, DEV_MOUSE, 0x1004, 0},
    {ID_END, 0, 0, 0, 0},
};

// HandleEvent offers every event to this table before it looks at the mouse map, and a handled
// command's answer is returned at once. The entry with the null function ends the table.
const TWB_COMMAND_ENTRY TWB_IMAGE_CANVAS::_commandTable[] = {
    {TWB_CMD_EDIT_COPY, TWB_Command(&TWB_IMAGE_CANVAS::CopySelection), 0, 0},
    {TWB_CMD_EDIT_CUT, TWB_Command(&TWB_IMAGE_CANVAS::CutSelection), 0, 0},
    {TWB_CMD_EDIT_DELETE, TWB_Command(&TWB_IMAGE_CANVAS::DeleteSelection), 0, 0},
    {TWB_CMD_EDIT_GROUP, TWB_Command(&TWB_IMAGE_CANVAS::NewSelection), 0, 0},
    {TWB_CMD_EDIT_UNGROUP, TWB_Command(&TWB_IMAGE_CANVAS::DropSelection), 0, 0},
    {TWB_CMD_EDIT_MOVE, TWB_Command(&TWB_IMAGE_CANVAS::IgnoreCommand), 0, 0},
    {TWB_CMD_EDIT_PASTE, TWB_Command(&TWB_IMAGE_CANVAS::PasteSelection), 0, 0},
    {0, nullptr, 0, 0},
};

// [SECTION] Layout

void TWB_IMAGE_CANVAS::LayOut()
{
    // Both sides have to be within the limit: a 32 x 32 image can show its grid, a 33 x 16 one
    // can't.
    gridShown = (canvasFlags & IMF_GRID) && width <= GRID_LIMIT && height <= GRID_LIMIT ? 1 : 0;
    // The fits below divide by width and height, so an empty image keeps its cell sizes and its
    // region as they are.
    if (width <= 0 || height <= 0) return;
    const int border = (flags & OBJF_BORDER) ? 2 : 0;
    const int relativeWidth = relativeRegion.Width(), relativeHeight = relativeRegion.Height();
    const int availableWidth = relativeWidth - border, availableHeight = relativeHeight - border;
    // A fit below one screen unit per pixel would give cells of no size: they stay one.
    const auto fit = [](int available, int pixels) { return std::max(available / pixels, 1); };
    // The zoom is the cell size unless one of the two fit flags replaces it. The flags are tested
    // in order, so IMF_FIT wins when several are set.
    cellWidth = cellHeight = zoom;
    int totalWidth = 0, totalHeight = 0;
    if (canvasFlags & IMF_FIT)
    {
        // The division drops the remainder: 100 units for 32 pixels give cells of 3 and a total of
        // 96 before the border. The two directions are fitted apart, so cells need not be square.
        cellWidth = Word(fit(availableWidth, width));
        cellHeight = Word(fit(availableHeight, height));
        totalWidth = width * cellWidth + border;
        totalHeight = height * cellHeight + border;
    }
    else if (canvasFlags & IMF_FULL_REGION)
    {
        totalWidth = availableWidth;
        totalHeight = availableHeight;
    }
    else if (canvasFlags & IMF_FIT_SQUARE)
    {
        // The tighter direction decides for both: 16 x 16 pixels in 100 x 60 units fit at 6 and at
        // 3, so the cells are 3 x 3 and the image takes 48 x 48.
        cellWidth = cellHeight = Word(std::min(fit(availableWidth, width), fit(availableHeight, height)));
        totalWidth = width * cellWidth + border;
        totalHeight = height * cellHeight + border;
    }
    else
    {
        totalWidth = std::min(width * zoom + border, region.Width());
        totalHeight = std::min(height * zoom + border, region.Height());
    }
    // An image of more pixels than its region has screen units (a 16 x 16 bitmap in the
    // ten lines of the text display) is cut at the region: it would cover the fields
    // under it.
    totalWidth = std::min(totalWidth, relativeWidth);
    totalHeight = std::min(totalHeight, relativeHeight);
    // These steps move region from where it stands. With 100 units for a total of 80, centring
    // adds 10 to the left edge, and a second run on the result would add 10 more. LayOut therefore
    // needs a region that has just been placed.
    if (flags & OBJF_CENTER)
        region.left = Word(region.left + (relativeWidth - totalWidth) / 2);
    else if (flags & OBJF_RIGHT)
        region.left = Word(region.right - totalWidth + 1);
    region.top = Word(region.top + (relativeHeight - totalHeight) / 2);
    // Edges are inclusive, hence the -1. Right and bottom come last because they are measured from
    // the left and top just moved.
    region.right = Word(region.left + totalWidth - 1);
    region.bottom = Word(region.top + totalHeight - 1);
}

// [SECTION] Draw

EVENT_TYPE TWB_IMAGE_CANVAS::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // Losing the current state changes nothing in the picture, so it is answered with 0 and no
    // drawing.
    if (ccode == SYS_LOSE_CURRENT || !display) return 0;
    UI_SCREEN &screen = *display;
    // Only the part of the region that the event asks for is painted; whatever is drawn after the
    // border is clipped to this rectangle or to a part of it.
    const UI_RECT clip = Intersection(region, event.detail.area);
    // Worked out again as in LayOut, so that a flag or an image size changed since the last layout
    // counts in this drawing.
    gridShown = (canvasFlags & IMF_GRID) && width <= GRID_LIMIT && height <= GRID_LIMIT ? 1 : 0;
    // Besides a missing array, this keeps out sizes of 0, by which the row and column counters
    // below would be divided.
    if (!pixels || width <= 0 || height <= 0)
    {
        if (!clip.IsEmpty())
            screen.DrawRectangle(screenId, clip.left, clip.top, clip.right, clip.bottom,
                                 SolidColour(BLANK_PIXEL), 0, true, false, &clip);
        return ccode;
    }

    // Transparent pixels show the editor's screen colour. The default stays when there is no
    // editor to put another value here.
    std::int16_t screenColour = DEFAULT_SCREEN_COLOUR;
    if (imageEditor) imageEditor->Query(TWB_QUERY_SCREEN_COLOR, &screenColour);
    // The replacement is made in a copy, so that the image keeps its 255s and a later save or copy
    // still finds them transparent.
    std::vector<std::uint8_t> shown(pixels, pixels + width * height);
    for (std::uint8_t &pixel : shown)
        if (pixel == TRANSPARENT) pixel = static_cast<std::uint8_t>(screenColour);

    // Both ways out below, the actual-size view and the cell view, end this update before they
    // return.
    screen.BeginUpdate(screenId, region);
    if (flags & OBJF_BORDER)
    {
        UI_RECT frame = region;
        DrawBorder(screenId, frame, false, ccode);
    }
    const UI_RECT area = CellArea();
    // Cells are clipped to the area inside the border; the grid and the selection frame use the
    // wider clip, because their first lines lie one unit before that area.
    const UI_RECT inner = Intersection(area, clip);
    if (cellWidth <= 1 && cellHeight <= 1 && !screen.textMode)
    {
        // The actual-size view repeats the image over its region. The text display draws
        // no images: there it takes the cell path below, one character cell per pixel.
        for (int top = area.top; top <= area.bottom; top += height)
            for (int left = area.left; left <= area.right; left += width)
                screen.DrawImage(screenId, Word(left), Word(top), width, height, shown.data(), palette, &inner,
                                 nullptr, nullptr);
        screen.EndUpdate(screenId);
        return ccode;
    }

    // Grid lines lie on the last column and row of each cell, and one before the first.
    const int g = GridLinesShown() ? 1 : 0;
    // Row and column wrap at the image's size, so an area larger than the image shows it again
    // from its first pixel.
    int row = 0;
    for (int y = area.top - g; y <= area.bottom; y += cellHeight, row = (row + 1) % height)
    {
        int column = 0;
        for (int x = area.left - g; x <= area.right; x += cellWidth, column = (column + 1) % width)
        {
            // With a grid, area.left 10 and cells of 8, x starts at 9: the first cell fills 10 to
            // 16 and its line falls on 17, the next cell fills 18 to 24. Without a grid the cell
            // fills all 8 units, 10 to 17.
            const UI_RECT cell = {Word(x + g), Word(y + g), Word(x + cellWidth - 1), Word(y + cellHeight - 1)};
            if (Overlap(cell, inner))
                screen.DrawRectangle(screenId, cell.left, cell.top, cell.right, cell.bottom,
                                     SolidColour(shown[static_cast<std::size_t>(row * width + column)]), 0,
                                     true, false, &inner);
        }
    }
    // The lines are drawn after the cells and the selection frame after the lines, each over what
    // came before. The frame appears only where grid lines do.
    if (g)
    {
        for (int y = area.top - g; y <= area.bottom; y += cellHeight)
            screen.DrawLine(screenId, Word(area.left - g), Word(y), area.right, Word(y), SolidColour(GRID_COLOUR), 1,
                            false, &clip);
        for (int x = area.left - g; x <= area.right; x += cellWidth)
            screen.DrawLine(screenId, Word(x), Word(area.top - g), Word(x), area.bottom, SolidColour(GRID_COLOUR), 1,
                            false, &clip);
        // The clipboard is shared by all canvases, so the owner tells which one carries the frame.
        // The frame reaches to the start of the cell after c.right and c.bottom, which are
        // inclusive.
        if (_imageClipboard.owner == this)
        {
            const CLIPBOARD &c = _imageClipboard;
            screen.DrawRectangle(screenId, Word(area.left + cellWidth * c.left), Word(area.top + cellHeight * c.top),
                                 Word(area.left + cellWidth * (c.right + 1)),
                                 Word(area.top + cellHeight * (c.bottom + 1)), SolidColour(FRAME_COLOUR), 1, false,
                                 false, &clip);
        }
    }
    screen.EndUpdate(screenId);
    return ccode;
}

// Takes one unit off each side for the border, matching the 2 that LayOut adds to the total size.
UI_RECT TWB_IMAGE_CANVAS::CellArea() const
{
    const int b = (flags & OBJF_BORDER) ? 1 : 0;
    return {Word(region.left + b), Word(region.top + b), Word(region.right - b), Word(region.bottom - b)};
}

// The part of a cell that holds colour, as Draw fills it: the grid line on the last column and row
// is left out. With area.left 10, cells of 8 and a grid, column 1 spans 18 to 24. Column and row
// are not checked against the image.
UI_RECT TWB_IMAGE_CANVAS::CellRect(int column, int row) const
{
    const UI_RECT area = CellArea();
    const int g = GridLinesShown() ? 1 : 0;
    return {Word(area.left + column * cellWidth), Word(area.top + row * cellHeight),
            Word(area.left + (column + 1) * cellWidth - 1 - g), Word(area.top + (row + 1) * cellHeight - 1 - g)};
}

// [SECTION] HandleEvent

EVENT_TYPE TWB_IMAGE_CANVAS::HandleEvent(const UI_EVENT &event)
{
    EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    bool handled = false;
    // Commands are matched on the event as it came, before any mouse translation; the rest of this
    // method sees only what the table did not take.
    const EVENT_TYPE answer = TWB_DispatchCommand(this, _commandTable, event, handled);
    if (handled) return answer;
    if (event.eventType == DEV_MOUSE)
    {
        const EVENT_TYPE mapped = EventMapLookup(_eventMap, event, ID_WINDOW, ID_WINDOW_OBJECT,
                                                 ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
        // A lookup that gives back the raw type found no binding, and the translation from above
        // then stays in force.
        if (mapped != RawEventType(event)) ccode = mapped;
    }

    switch (ccode)
    {
    case TWB_EVENT_BAND_BEGIN:
        UI_WINDOW_OBJECT::HandleEvent(event);
        return NewSelection(event);
    case TWB_EVENT_IMAGE_PRESS:
    {
        UI_WINDOW_OBJECT::HandleEvent(event);
        UI_POINT position = event.detail.point;
        // The position is mapped before the test because region is what it is compared with. A
        // press outside the region, border included, runs no tool and answers -1.
        PlatformMapPosition(this, event, position);
        if (position.column < region.left || position.column > region.right || position.line < region.top ||
            position.line > region.bottom)
            return -1;
        std::int16_t tool = 0;
        if (imageEditor) imageEditor->Query(TWB_QUERY_TOOL, &tool);
        // The high byte holds the buttons now down in its low half. 0x1100 and 0x3300 have bit 0
        // set and take the left colour; 0x2200 has not and takes the right one.
        const bool left = ((event.hardwareCode >> 8) & 0x01) != 0;
        // The colour must be in penColor before RunTool starts. Without an editor the tool is 0
        // and penColor keeps its last value.
        if (imageEditor) imageEditor->Query(left ? TWB_QUERY_LEFT_COLOR : TWB_QUERY_RIGHT_COLOR, &penColor);
        ccode = RunTool(event, tool);
        RepaintFollowingCanvas();
        return ccode;
    }
    case TWB_CMD_SHOW_SELECTION:
        ShowSelection();
        return ccode;
    case SYS_SHOW_CURRENT:
        status |= OBJS_CURRENT;
        return UI_WINDOW_OBJECT::HandleEvent(event);
    case SYS_LOSE_CURRENT:
        status &= ~OBJS_CURRENT;
        return UI_WINDOW_OBJECT::HandleEvent(event);
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        // The base class goes first, since LayOut works from region and relativeRegion as it finds
        // them and shifts region in place.
        ccode = UI_WINDOW_OBJECT::HandleEvent(event);
        LayOut();
        return ccode;
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

// Asks the parent to show the rectangle of the selection again. It covers the same units as the
// frame in Draw, including the line past the last cell, so that an old frame is covered too.
void TWB_IMAGE_CANVAS::ShowSelection()
{
    if (!parent) return;
    const CLIPBOARD &c = _imageClipboard;
    const UI_RECT cells = CellArea();
    const UI_RECT area = {Word(cells.left + cellWidth * c.left), Word(cells.top + cellHeight * c.top),
                          Word(cells.left + cellWidth * (c.right + 1)),
                          Word(cells.top + cellHeight * (c.bottom + 1))};
    parent->HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, area));
}

// Looks at the next object only and goes no further along the list; any object that is not an
// image canvas is left alone.
void TWB_IMAGE_CANVAS::RepaintFollowingCanvas()
{
    auto *following = static_cast<UI_WINDOW_OBJECT *>(next);
    if (parent && following && following->IsKindOf(ID_IMAGE_CANVAS))
        following->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// Sent with a null answer pointer: the query serves as a notice that the selection or clipboard
// changed.
void TWB_IMAGE_CANVAS::TellEditor()
{
    if (imageEditor) imageEditor->Query(TWB_QUERY_SELECT_OBJECT, nullptr);
}

// [SECTION] Edit commands

namespace
{

// Takes the frame away from the canvas that shows it.
void ReleaseOwner()
{
    // The owner is cleared before the old canvas repaints, or Draw would put the frame back. The
    // clipboard's rectangle must still hold the old cells at this point, because ShowSelection
    // works out the area from it.
    TWB_IMAGE_CANVAS *owner = TWB_IMAGE_CANVAS::_imageClipboard.owner;
    TWB_IMAGE_CANVAS::_imageClipboard.owner = nullptr;
    if (owner) owner->HandleEvent(UI_EVENT(TWB_CMD_SHOW_SELECTION, 0));
}

} // namespace

EVENT_TYPE TWB_IMAGE_CANVAS::DropSelection(const UI_EVENT &)
{
    CLIPBOARD &c = _imageClipboard;
    // Comes before the rectangle is set to -1, while the old frame's area is still known.
    ReleaseOwner();
    delete[] c.pixels;
    c.pixels = nullptr;
    // A left edge of -1 is the mark for "no selection" that copy, cut and delete test.
    c.left = c.top = c.right = c.bottom = -1;
    TellEditor();
    return TWB_CMD_EDIT_UNGROUP;
}

EVENT_TYPE TWB_IMAGE_CANVAS::CopySelection(const UI_EVENT &)
{
    CLIPBOARD &c = _imageClipboard;
    // The rectangle is shared, but the pixels copied are this canvas's own, even when another
    // canvas carried the frame.
    if (c.left == -1) return -1;
    ReleaseOwner();
    delete[] c.pixels;
    c.pixels = nullptr;
    // Both edges are inclusive: columns 3 to 5 make a block 3 wide. The old block is already freed
    // here, so a failure from this point leaves the clipboard without pixels.
    const int blockWidth = c.right - c.left + 1, blockHeight = c.bottom - c.top + 1;
    if (blockWidth <= 0 || blockHeight <= 0) return -1;
    c.pixels = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(blockWidth) * blockHeight];
    if (!c.pixels) return -1;
    std::memset(c.pixels, BLANK_PIXEL, static_cast<std::size_t>(blockWidth) * blockHeight);
    // Only the part inside the image: the rest of the block stays white.
    for (int y = std::max<int>(c.top, 0); y <= c.bottom && y < height && pixels; ++y)
        for (int x = std::max<int>(c.left, 0); x <= c.right && x < width; ++x)
            c.pixels[(y - c.top) * blockWidth + (x - c.left)] = pixels[y * width + x];
    TellEditor();
    return TWB_CMD_EDIT_COPY;
}

EVENT_TYPE TWB_IMAGE_CANVAS::CutSelection(const UI_EVENT &event)
{
    CLIPBOARD &c = _imageClipboard;
    if (c.left == -1) return -1;
    // Nothing is blanked unless the copy succeeded, so a failed allocation costs no image pixels.
    if (CopySelection(event) == -1) return -1;
    for (int y = std::max<int>(c.top, 0); y <= c.bottom && y < height && pixels; ++y)
        for (int x = std::max<int>(c.left, 0); x <= c.right && x < width; ++x)
            pixels[y * width + x] = BLANK_PIXEL;
    // The copy has already released the frame, so this repaints the blanked cells without one.
    HandleEvent(UI_EVENT(TWB_CMD_SHOW_SELECTION, 0));
    RepaintFollowingCanvas();
    TellEditor();
    return TWB_CMD_EDIT_CUT;
}

EVENT_TYPE TWB_IMAGE_CANVAS::DeleteSelection(const UI_EVENT &event)
{
    if (_imageClipboard.left == -1) return -1;
    if (CutSelection(event) == -1) return -1;
    // Dropping after the cut also frees the block the cut had just stored, so a deleted selection
    // can't be pasted, and what was on the clipboard before is gone as well.
    DropSelection(event);
    // The rectangle is now -1 and no longer names an area, so the whole canvas is repainted.
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    RepaintFollowingCanvas();
    return TWB_CMD_EDIT_DELETE;
}

EVENT_TYPE TWB_IMAGE_CANVAS::IgnoreCommand(const UI_EVENT &event)
{
    // Answers the command with its own code and changes nothing.
    return event.eventType;
}

EVENT_TYPE TWB_IMAGE_CANVAS::NewSelection(const UI_EVENT &event)
{
    // The old selection and its pixels go first, so starting a new selection also empties the
    // clipboard.
    DropSelection(event);
    RubberBand(event, 0);
    TellEditor();
    return TWB_CMD_EDIT_GROUP;
}

EVENT_TYPE TWB_IMAGE_CANVAS::PasteSelection(const UI_EVENT &event)
{
    CLIPBOARD &c = _imageClipboard;
    // An empty clipboard is no error: the command is answered as done, with the image untouched.
    if (!c.pixels) return TWB_CMD_EDIT_PASTE;
    ReleaseOwner();
    Freehand(event, 0);
    // Taken after Freehand, from the rectangle as it stands now. This width is the row length used
    // to read c.pixels, so the rectangle must still be as wide as the block that was copied.
    const int blockWidth = c.right - c.left + 1;
    // Only the part that lands inside the image.
    for (int y = std::max<int>(c.top, 0); y <= c.bottom && y < height && pixels; ++y)
        for (int x = std::max<int>(c.left, 0); x <= c.right && x < width; ++x)
            pixels[y * width + x] = c.pixels[(y - c.top) * blockWidth + (x - c.left)];
    // The owner was released above and is not set here, so the pasted cells are repainted from the
    // new rectangle.
    HandleEvent(UI_EVENT(TWB_CMD_SHOW_SELECTION, 0));
    RepaintFollowingCanvas();
    return TWB_CMD_EDIT_PASTE;
}
