// The canvas on the screen: cells fitted to the region, the cells, grid and selection
// frame drawn, and the edit commands on the shared clipboard.
#include "editors/image/image_canvas.hpp"

#include "tests/editors/image/image_files.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using PIXELS = std::vector<std::uint8_t>;

// A graphics display that records the cells, lines and images drawn.
struct CANVAS_SCREEN : METRICS_SCREEN
{
    // One record serves rectangles, lines and images alike, and the corners of its area are
    // inclusive. For a rectangle or a line the colour is the foreground of the colour set, for an
    // image it is the first pixel; filled tells a cell from a frame.
    struct SHAPE
    {
        UI_RECT area;
        std::uint16_t colour;
        bool filled;
    };
    explicit CANVAS_SCREEN(bool textDisplay = false) : METRICS_SCREEN(textDisplay) {}
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *colours, std::int16_t, bool fill,
                               bool, const UI_RECT *) override
    {
        // The clip rectangle is dropped, so the record holds the area the canvas asked for, even
        // where that reaches past its region.
        rectangles.push_back({{left, top, right, bottom}, colours->foreground, fill});
        return 1;
    }
    std::int16_t DrawLine(std::int32_t, std::int16_t column1, std::int16_t line1, std::int16_t column2,
                          std::int16_t line2, const UI_COLOR_SET *colours, std::int16_t, bool,
                          const UI_RECT *) override
    {
        lines.push_back({{column1, line1, column2, line2}, colours->foreground, false});
        return 1;
    }
    std::int16_t DrawImage(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t width,
                           std::int16_t height, const std::uint8_t *pixels, const UI_COLOR_SET *,
                           const UI_RECT *, void **, void **) override
    {
        // Width and height become inclusive edges: an image drawn at 300 with a width of 100 is
        // kept as 300 to 399.
        images.push_back({{left, top, static_cast<std::int16_t>(left + width - 1),
                           static_cast<std::int16_t>(top + height - 1)},
                          pixels[0],
                          false});
        return 1;
    }
    std::vector<SHAPE> rectangles, lines, images;
};

class ImageCanvasDisplay : public ::testing::Test
{
protected:
    // The display pointer is static and shared by the window objects, so a test that shows its
    // canvas on a screen of its own sets the pointer back to this one before it ends.
    void SetUp() override { UI_WINDOW_OBJECT::display = &screen; }
    void TearDown() override
    {
        // The clipboard is static as well and outlives the test, while the canvas that owner may
        // point to was a local of the test body and is gone by now. The pixels a copy or cut left
        // there are freed before the reset drops the pointer to them.
        TWB_IMAGE_CANVAS::_imageClipboard.owner = nullptr;
        delete[] TWB_IMAGE_CANVAS::_imageClipboard.pixels;
        TWB_IMAGE_CANVAS::_imageClipboard = {};
    }
    // Setup comes before attach; the tests read the cell size and the region after both, with no
    // drawing needed in between.
    void Show(TWB_IMAGE_CANVAS &canvas)
    {
        canvas.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        canvas.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    WINDOW_STATICS statics;
    CANVAS_SCREEN screen;
};

// The image editor's stand-in: it answers the screen colour and counts the selection news.
class EDITOR : public UI_WINDOW_OBJECT
{
public:
    EDITOR() : UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        // The answer goes out through data as a 16-bit value, and the request still reaches the
        // base class, whose result is returned.
        if (request == TWB_QUERY_SCREEN_COLOR) *static_cast<std::int16_t *>(data) = screenColour;
        if (request == TWB_QUERY_SELECT_OBJECT) ++selectionNews;
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    }
    // The cell test uses the pixels 1, 255, 3 and 4, so a cell filled with 2 can come from nothing
    // but this answer.
    std::int16_t screenColour = 2;
    int selectionNews = 0;
};

// Each case runs the setup and attach events on a new canvas and compares the cell size and the
// region that result; the pixel values play no part.
TEST_F(ImageCanvasDisplay, LayoutFitsTheCellsAndTheRegionToTheImage)
{
    // The region is 40 x 10 cells: 320 x 160 pixels.
    struct CASE
    {
        const char *name;
        std::uint16_t canvasFlags, flags;
        std::int16_t imageWidth, imageHeight;
        std::int16_t cellWidth, cellHeight;
        UI_RECT region;
    };
    // For 16 x 16 pixels the fits are 320 / 16 = 20 and 160 / 16 = 10, and square cells take the
    // smaller one. A border costs two units each way: 318 / 16 gives 19 and 158 / 16 gives 9, so
    // the region is 19 * 16 + 2 = 306 wide and 9 * 16 + 2 = 146 high, centred vertically from 7 to
    // 152. Where the division gives 0, as in 320 / 400, the cell stays at 1.
    const CASE cases[] = {
        {"square cells of the smaller fit", IMF_FIT_SQUARE, 0, 16, 16, 10, 10, {0, 0, 159, 159}},
        {"centred", IMF_FIT_SQUARE, OBJF_CENTER, 16, 16, 10, 10, {80, 0, 239, 159}},
        {"fitted apart", IMF_FIT, 0, 16, 16, 20, 10, {0, 0, 319, 159}},
        {"fitted inside a border", IMF_FIT, OBJF_BORDER, 16, 16, 19, 9, {0, 7, 305, 152}},
        {"the whole region", IMF_FULL_REGION, 0, 16, 16, 1, 1, {0, 0, 319, 159}},
        {"zoomed", 0, 0, 16, 16, 1, 1, {0, 72, 15, 87}},
        {"zoomed to the right", 0, OBJF_RIGHT, 16, 16, 1, 1, {304, 72, 319, 87}},
        {"wider than the region: cells stay one pixel, cut at the region",
         IMF_FIT,
         0,
         400,
         10,
         1,
         16,
         {0, 0, 319, 159}},
        {"taller than the region, with a border: cut at the region",
         IMF_FIT_SQUARE,
         OBJF_BORDER,
         16,
         200,
         1,
         1,
         {0, 0, 17, 159}},
    };
    for (const CASE &c : cases)
    {
        TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, c.canvasFlags, c.flags);
        GiveImage(canvas, PIXELS(static_cast<std::size_t>(c.imageWidth * c.imageHeight), 1), c.imageWidth,
                  c.imageHeight, IMF_BITMAP);
        Show(canvas);
        EXPECT_EQ(canvas.cellWidth, c.cellWidth) << c.name;
        EXPECT_EQ(canvas.cellHeight, c.cellHeight) << c.name;
        EXPECT_EQ(Describe(canvas.region), Describe(c.region)) << c.name;
    }
}

// Two rows in 160 pixels give cells of 80. With the grid on, a cell fills 79 of them, 0 to 78, and
// the line runs at 79, so neither paints over the other.
TEST_F(ImageCanvasDisplay, CellsGridAndSelectionFrameAreDrawnWithTransparentInTheScreenColour)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE | IMF_GRID, 0);
    EDITOR editor;
    canvas.imageEditor = &editor;
    GiveImage(canvas, {1, 255, 3, 4}, 2, 2, IMF_BITMAP);
    Show(canvas);
    ASSERT_EQ(canvas.cellWidth, 80);
    // The four numbers are the left, top, right and bottom pixel of the selection, inclusive, so
    // zeros select the single pixel (0, 0). An owner with null pixels is a selection that has not
    // been copied yet.
    TWB_IMAGE_CANVAS::_imageClipboard = {&canvas, nullptr, 0, 0, 0, 0};
    canvas.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, canvas.region), SYS_SHOW_ACTIVE);

    std::vector<std::string> drawn;
    for (const auto &r : screen.rectangles)
        drawn.push_back(Describe(r.area) + (r.filled ? " fill " : " frame ") + std::to_string(r.colour));
    // The order matters too: the cells come row by row and the frame last, or the cells would
    // cover it. The frame ends at 80, one cell width past its start.
    const std::vector<std::string> expected = {
        Describe({0, 0, 78, 78}) + " fill 1",   Describe({80, 0, 158, 78}) + " fill 2",
        Describe({0, 80, 78, 158}) + " fill 3", Describe({80, 80, 158, 158}) + " fill 4",
        Describe({0, 0, 80, 80}) + " frame 10",
    };
    EXPECT_EQ(drawn, expected);
    // The count is asserted first because the checks below index into the list.
    ASSERT_EQ(screen.lines.size(), 6u);
    EXPECT_EQ(Describe(screen.lines[1].area), Describe({-1, 79, 159, 79}));
    EXPECT_EQ(Describe(screen.lines[4].area), Describe({79, -1, 79, 159}));
    EXPECT_EQ(screen.lines[0].colour, 0);
}

// 33 is the first side past the limit. The grid flag is set and a selection is present, yet what
// is drawn is one filled cell for each of the 1089 pixels.
TEST_F(ImageCanvasDisplay, AnImageOverThirtyTwoPixelsShowsNoGridAndNoSelectionFrame)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE | IMF_GRID, 0);
    GiveImage(canvas, PIXELS(33 * 33, 5), 33, 33, IMF_BITMAP);
    Show(canvas);
    TWB_IMAGE_CANVAS::_imageClipboard = {&canvas, nullptr, 0, 0, 1, 1};
    canvas.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, canvas.region), SYS_SHOW_ACTIVE);
    EXPECT_EQ(canvas.gridShown, 0);
    EXPECT_TRUE(screen.lines.empty());
    EXPECT_EQ(screen.rectangles.size(), 33u * 33u);
    for (const auto &r : screen.rectangles)
        EXPECT_TRUE(r.filled);
}

// A region of 320 x 160 takes four columns of 100 and three rows of 60, which makes 12 images. The
// last one starts at (300, 120) and reaches past the region; cutting it is left to the clip
// rectangle, which this screen does not apply.
TEST_F(ImageCanvasDisplay, TheActualSizeViewRepeatsTheImageOverItsRegion)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FULL_REGION, 0);
    GiveImage(canvas, PIXELS(100 * 60, 255), 100, 60, IMF_BITMAP);
    Show(canvas);
    canvas.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, canvas.region), SYS_SHOW_ACTIVE);
    ASSERT_EQ(screen.images.size(), 12u);
    EXPECT_EQ(Describe(screen.images.back().area), Describe({300, 120, 399, 179}));
    EXPECT_EQ(screen.images[0].colour, 7); // transparent, shown in the screen colour
}

TEST_F(ImageCanvasDisplay, OnTheTextDisplayTheActualSizeViewShowsEveryPixelAsACellInsideItsBorder)
{
    // The text display draws no images: a view drawn through them would stay blank.
    CANVAS_SCREEN text(true);
    UI_WINDOW_OBJECT::display = &text;
    TWB_IMAGE_CANVAS view(10, 2, 6, 4, 0, OBJF_BORDER); // owns its pixels here: nothing else holds them
    GiveImage(view, {1, 2, 3, 4}, 2, 2, IMF_BITMAP);
    Show(view);
    ASSERT_EQ(view.cellWidth, 1);
    // Whatever the setup and attach events drew is dropped, so the list holds the result of the
    // one Draw call.
    text.rectangles.clear();
    view.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, view.region), SYS_SHOW_ACTIVE);
    EXPECT_TRUE(text.images.empty());
    const UI_RECT cells = view.CellArea();
    std::vector<std::string> drawn;
    // Frames are left out, which keeps the border from being counted as a cell.
    for (const auto &r : text.rectangles)
        if (r.filled) drawn.push_back(Describe(r.area) + " " + std::to_string(r.colour));
    // The region is larger than the image: the image repeats, starting inside the border.
    ASSERT_GE(drawn.size(), 4u);
    // Describes the cell of one unit at column x and row y, counted from the inside of the border,
    // in the same form as the entries of drawn.
    const auto at = [&](int x, int y, int colour) {
        return Describe({static_cast<std::int16_t>(cells.left + x), static_cast<std::int16_t>(cells.top + y),
                         static_cast<std::int16_t>(cells.left + x), static_cast<std::int16_t>(cells.top + y)}) +
               " " + std::to_string(colour);
    };
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 2), (std::vector<std::string>{at(0, 0, 1), at(1, 0, 2)}));
    // With the image repeated, the place of a second-row pixel in the list depends on how many
    // repeats come before it, so it is searched for instead of being expected at an index.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), at(1, 1, 4)), drawn.end());
    EXPECT_EQ(cells.left, view.region.left + 1);
    UI_WINDOW_OBJECT::display = &screen;
}

// The pixel is drawn twice, once by a full redraw and once by SetPixel, and both areas are
// compared with each other and with CellRect. No coordinates are written down, so the test holds
// for whatever cell size a case yields.
TEST_F(ImageCanvasDisplay, ATouchedPixelIsPaintedInTheCellThatDrawingTheImageGivesIt)
{
    // The tools paint a pixel at once while they draw; that cell must be the one a redraw
    // shows for the pixel, or a stroke appears one cell off the pointer.
    struct CASE
    {
        const char *name;
        bool textDisplay;
        std::uint16_t canvasFlags, flags;
        std::int16_t side;
    };
    const CASE cases[] = {
        {"text display, bordered, one cell per pixel", true, IMF_FIT_SQUARE, OBJF_BORDER, 4},
        {"graphics, bordered, with grid lines", false, IMF_FIT_SQUARE | IMF_GRID, OBJF_BORDER, 4},
        {"graphics, no border, no grid", false, IMF_FIT_SQUARE, 0, 4},
    };
    for (const CASE &c : cases)
    {
        CANVAS_SCREEN shown(c.textDisplay);
        UI_WINDOW_OBJECT::display = &shown;
        TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, c.canvasFlags, c.flags);
        GiveImage(canvas, PIXELS(static_cast<std::size_t>(c.side * c.side), 15), c.side, c.side, IMF_BITMAP);
        Show(canvas);
        canvas.clipRegion = canvas.region;
        canvas.pixels[1 * c.side + 2] = 3; // pixel (2, 1)
        shown.rectangles.clear();
        canvas.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, canvas.region), SYS_SHOW_ACTIVE);
        std::string redrawn;
        // One pixel has the value 3, so at most one filled rectangle matches; if none does,
        // redrawn stays empty and the comparisons below fail.
        for (const auto &r : shown.rectangles)
            if (r.filled && r.colour == 3) redrawn = Describe(r.area);
        // The pixel goes back to 15 so that SetPixel has a change to make, and the list is emptied
        // so that its drawing stands alone.
        canvas.pixels[1 * c.side + 2] = 15;
        shown.rectangles.clear();
        canvas.penColor = 3;
        canvas.busy = 1;
        EXPECT_EQ(canvas.SetPixel(2, 1), 1) << c.name;
        canvas.busy = 0;
        // A single rectangle means that the neighbouring cells are not drawn again for one touched
        // pixel.
        ASSERT_EQ(shown.rectangles.size(), 1u) << c.name;
        EXPECT_EQ(Describe(shown.rectangles[0].area), redrawn) << c.name;
        EXPECT_EQ(Describe(canvas.CellRect(2, 1)), redrawn) << c.name;
    }
    UI_WINDOW_OBJECT::display = &screen;
}

// The white fill covers the area of the event, 10 to 20 here, and not the whole region. Losing the
// focus answers 0 and adds no drawing.
TEST_F(ImageCanvasDisplay, WithoutAnImageTheAreaIsWhite)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE, 0);
    Show(canvas);
    canvas.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, UI_RECT{10, 10, 20, 20}), SYS_SHOW_ACTIVE);
    ASSERT_EQ(screen.rectangles.size(), 1u);
    EXPECT_EQ(Describe(screen.rectangles[0].area), Describe({10, 10, 20, 20}));
    EXPECT_EQ(screen.rectangles[0].colour, 15);
    EXPECT_EQ(canvas.Draw(UI_EVENT(SYS_LOSE_CURRENT, 0, canvas.region), SYS_LOSE_CURRENT), 0);
    EXPECT_EQ(screen.rectangles.size(), 1u);
}

// Each pixel holds its own index, so a value in the clipboard tells where it was taken from. The
// commands run one after another on the same clipboard, and each step builds on what the last one
// left.
TEST_F(ImageCanvasDisplay, CopyCutAndDeleteWorkOnTheSelectionClippedToTheImage)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE, 0);
    EDITOR editor;
    canvas.imageEditor = &editor;
    PIXELS image(16);
    for (int i = 0; i < 16; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    GiveImage(canvas, image, 4, 4, IMF_BITMAP);
    auto &clipboard = TWB_IMAGE_CANVAS::_imageClipboard;

    // Nothing selected: every command refuses and changes nothing.
    for (EVENT_TYPE command : {TWB_CMD_EDIT_COPY, TWB_CMD_EDIT_CUT, TWB_CMD_EDIT_DELETE})
        EXPECT_EQ(canvas.HandleEvent(UI_EVENT(command, 0)), -1) << command;
    EXPECT_EQ(PixelsOf(canvas), image);
    EXPECT_EQ(editor.selectionNews, 0);

    // A selection reaching past the right edge: the missing column is white.
    clipboard = {&canvas, nullptr, 2, 2, 4, 3};
    // Columns 2 to 4 of rows 2 and 3 are 10, 11, 14 and 15; column 4 lies outside the 4 x 4 image
    // and yields 15 in both rows. The copy clears the owner but keeps the coordinates, which the
    // cut below works on.
    EXPECT_EQ(canvas.HandleEvent(UI_EVENT(TWB_CMD_EDIT_COPY, 0)), TWB_CMD_EDIT_COPY);
    EXPECT_EQ(clipboard.owner, nullptr);
    ASSERT_NE(clipboard.pixels, nullptr);
    EXPECT_EQ(PIXELS(clipboard.pixels, clipboard.pixels + 6), (PIXELS{10, 11, 15, 14, 15, 15}));
    EXPECT_EQ(clipboard.right, 4);

    EXPECT_EQ(canvas.HandleEvent(UI_EVENT(TWB_CMD_EDIT_CUT, 0)), TWB_CMD_EDIT_CUT);
    EXPECT_EQ(PIXELS(clipboard.pixels, clipboard.pixels + 6), (PIXELS{10, 11, 15, 14, 15, 15}));
    PIXELS cut = image;
    cut[10] = cut[11] = cut[14] = cut[15] = 15;
    EXPECT_EQ(PixelsOf(canvas), cut);

    // The selection is moved by hand to the single pixel (0, 0), so the delete has to change
    // exactly one more pixel.
    clipboard.left = 0;
    clipboard.top = clipboard.right = clipboard.bottom = 0;
    EXPECT_EQ(canvas.HandleEvent(UI_EVENT(TWB_CMD_EDIT_DELETE, 0)), TWB_CMD_EDIT_DELETE);
    cut[0] = 15;
    EXPECT_EQ(PixelsOf(canvas), cut);
    EXPECT_EQ(clipboard.pixels, nullptr); // nothing is left to paste
    EXPECT_EQ(clipboard.left, -1);
    EXPECT_EQ(clipboard.bottom, -1);
    EXPECT_GT(editor.selectionNews, 0);
    // The delete has set the corners to -1, so nothing is selected, and still the move command
    // answers with itself where the copy answered -1.
    EXPECT_EQ(canvas.HandleEvent(UI_EVENT(TWB_CMD_EDIT_MOVE, 0)), TWB_CMD_EDIT_MOVE);
}

// Cells of 80 give the 2 x 2 image a region 160 wide, so x = 200 lies inside the space the canvas
// was given but outside the region it uses.
TEST_F(ImageCanvasDisplay, APressOutsideTheCanvasIsRefused)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE, 0);
    GiveImage(canvas, PIXELS(4, 1), 2, 2, IMF_BITMAP);
    Show(canvas);
    UI_EVENT outside(DEV_MOUSE, 0x1100, UI_POINT{200, 10});
    EXPECT_EQ(canvas.HandleEvent(outside), -1);
}

// A window object that notes the events it gets.
class LISTENER : public TWB_IMAGE_CANVAS
{
public:
    LISTENER() : TWB_IMAGE_CANVAS(0, 0, 1, 1, IMF_SHARED_PIXELS, 0) {}
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back({event.eventType, event.detail.area});
        // Every event is noted first. A repaint ends here, and the others go on to the canvas
        // code.
        return event.eventType == SYS_REPAINT ? event.eventType : TWB_IMAGE_CANVAS::HandleEvent(event);
    }
    struct NOTE
    {
        EVENT_TYPE type;
        UI_RECT area;
    };
    std::vector<NOTE> received;
};

// Two listeners catch the two ways the news travels: windowSide is made the parent and gets the
// area to show, while view is a sibling in the window and gets the repaint.
TEST_F(ImageCanvasDisplay, ACutShowsTheSelectionThroughTheWindowAndRepaintsTheView)
{
    UIW_WINDOW window(0, 0, 60, 12, 0, 0);
    LISTENER windowSide; // stands in for the window's drawing of the area
    auto *canvas = new TWB_IMAGE_CANVAS(0, 0, 40, 10, IMF_FIT_SQUARE, 0);
    auto *view = new LISTENER;
    window.AddObject(canvas);
    window.AddObject(view);
    GiveImage(*canvas, PIXELS(16, 3), 4, 4, IMF_BITMAP);
    // The layout is set by hand, without the setup events, so that the expected area follows from
    // round numbers.
    canvas->cellWidth = canvas->cellHeight = 10;
    canvas->region = {100, 50, 139, 89};
    canvas->parent = &windowSide;
    TWB_IMAGE_CANVAS::_imageClipboard = {canvas, nullptr, 1, 2, 2, 3};
    ASSERT_EQ(canvas->HandleEvent(UI_EVENT(TWB_CMD_EDIT_CUT, 0)), TWB_CMD_EDIT_CUT);
    ASSERT_FALSE(windowSide.received.empty());
    EXPECT_EQ(windowSide.received.back().type, SYS_SHOW_ACTIVE);
    // The left edge is 100 + 1 * 10 and the top 50 + 2 * 10. Right and bottom are 100 + 3 * 10 and
    // 50 + 4 * 10, one unit past the last selected cell, as far as the selection frame reaches.
    EXPECT_EQ(Describe(windowSide.received.back().area), Describe({110, 70, 130, 90}));
    ASSERT_FALSE(view->received.empty());
    EXPECT_EQ(view->received.back().type, SYS_REPAINT);
    // windowSide is destroyed before window because it was declared later, so the canvas must not
    // keep it as its parent until then.
    canvas->parent = &window;
}

// Both sizes fill 160 x 160 pixels, 16 cells of 10 and 8 cells of 20, so it is the cell size that
// proves the new layout. No setup event is sent again; SetImage brings it about.
TEST_F(ImageCanvasDisplay, ANewSizeOnTheScreenLaysTheCanvasOutAgain)
{
    TWB_IMAGE_CANVAS canvas(0, 0, 40, 10, IMF_FIT_SQUARE, 0);
    GiveImage(canvas, PIXELS(16 * 16, 1), 16, 16, IMF_BITMAP);
    Show(canvas);
    ASSERT_EQ(canvas.cellWidth, 10);
    canvas.SetImage(nullptr, 8, 8);
    EXPECT_EQ(canvas.cellWidth, 20);
    EXPECT_EQ(Describe(canvas.region), Describe({0, 0, 159, 159}));
}

} // namespace
