// The drawing tools' pixel operations: set pixel, line, rectangle, ellipse and flood fill,
// and the cells drawn at once while a tool is busy.
#include "editors/image/image_canvas.hpp"

#include "tests/editors/image/image_files.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

using PIXELS = std::vector<std::uint8_t>;

// A w x h canvas of colour 15 painting in colour 0.
struct BLANK_CANVAS
{
    BLANK_CANVAS(std::int16_t w, std::int16_t h) : canvas(0, 0, 10, 10, 0, 0)
    {
        GiveImage(canvas, PIXELS(static_cast<std::size_t>(w * h), 15), w, h, IMF_BITMAP);
        canvas.penColor = 0;
    }
    // The image as rows of '#' (pen colour) and '.' (anything else).
    std::string Picture() const
    {
        std::string picture;
        for (int y = 0; y < canvas.height; ++y)
        {
            for (int x = 0; x < canvas.width; ++x)
                picture += canvas.pixels[y * canvas.width + x] == canvas.penColor ? '#' : '.';
            picture += '\n';
        }
        return picture;
    }
    TWB_IMAGE_CANVAS canvas;
};

TEST(DrawingTools, SetPixelChangesOnlyPixelsInsideTheImageThatDiffer)
{
    BLANK_CANVAS b(3, 2);
    EXPECT_EQ(b.canvas.SetPixel(1, 1), 1);
    EXPECT_EQ(b.canvas.SetPixel(1, 1), 0) << "already the pen colour";
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
        EXPECT_EQ(b.canvas.SetPixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(b.Picture(), "...\n.#.\n");
    TWB_IMAGE_CANVAS empty(0, 0, 10, 10, 0, 0);
    EXPECT_EQ(empty.SetPixel(0, 0), 0);
}

TEST(DrawingTools, LinesCoverTheirPixels)
{
    struct CASE
    {
        int x0, y0, x1, y1;
        const char *picture;
    };
    const CASE cases[] = {
        {1, 2, 1, 2, ".....\n.....\n.#...\n.....\n"},          // a single point
        {0, 1, 4, 1, ".....\n#####\n.....\n.....\n"},          // horizontal
        {5, 2, 1, 2, ".....\n.....\n.####\n.....\n"},          // backwards, clipped at the edge
        {3, 0, 3, 3, "...#.\n...#.\n...#.\n...#.\n"},          // vertical
        {0, 0, 3, 3, "#....\n.#...\n..#..\n...#.\n"},          // 45 degrees, falling
        {0, 3, 3, 0, "...#.\n..#..\n.#...\n#....\n"},          // 45 degrees, rising
        {3, 3, 0, 0, "#....\n.#...\n..#..\n...#.\n"},          // the same, reversed
        {0, 0, 4, 1, "##...\n..###\n.....\n.....\n"},          // shallow
        {0, 0, 1, 3, "#....\n#....\n.#...\n.#...\n"},          // steep
    };
    for (const CASE &c : cases)
    {
        BLANK_CANVAS b(5, 4);
        b.canvas.DrawPixelLine(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(b.Picture(), c.picture) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(DrawingTools, RectanglesAndEllipsesOutlinedOrFilled)
{
    struct CASE
    {
        bool ellipse;
        std::int16_t filled;
        int left, top, right, bottom;
        const char *picture;
    };
    const CASE cases[] = {
        {false, 0, 1, 1, 4, 3, "......\n.####.\n.#..#.\n.####.\n"},
        {false, 1, 1, 1, 4, 3, "......\n.####.\n.####.\n.####.\n"},
        {false, 0, 2, 2, 2, 2, "......\n......\n..#...\n......\n"},
        {false, 1, 2, 2, 2, 2, "......\n......\n..#...\n......\n"},
        {true, 0, 2, 2, 2, 2, "......\n......\n......\n......\n"}, // 1 x 1: at most one pixel
        {true, 1, 2, 2, 2, 2, "......\n......\n......\n......\n"},
        {true, 0, 0, 0, 5, 3, ".####.\n#....#\n#....#\n.####.\n"},
        {true, 1, 0, 0, 5, 3, ".####.\n######\n######\n.####.\n"},
    };
    for (const CASE &c : cases)
    {
        BLANK_CANVAS b(6, 4);
        b.canvas.filled = c.filled;
        if (c.ellipse)
            b.canvas.DrawPixelEllipse(c.left, c.top, c.right, c.bottom);
        else
            b.canvas.DrawPixelRectangle(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(b.Picture(), c.picture) << (c.ellipse ? "ellipse " : "rectangle ") << c.filled << " "
                                          << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST(DrawingTools, TheEllipseOfALargeImageKeepsItsArithmeticExact)
{
    // W = H = 181: W^2 H^2 x 4 passes 32 bits.
    BLANK_CANVAS b(181, 181);
    b.canvas.filled = 1;
    EXPECT_EQ(b.canvas.DrawPixelEllipse(0, 0, 180, 180), 1);
    EXPECT_EQ(b.canvas.pixels[90 * 181 + 90], 0) << "the centre is inside";
    EXPECT_EQ(b.canvas.pixels[0], 15) << "the corner is outside";
}

TEST(DrawingTools, FloodFillIsFourConnectedAndLeavesItsOwnColour)
{
    BLANK_CANVAS b(4, 3);
    // A diagonal of colour 0 splits the white into two 4-connected parts.
    for (int i = 0; i < 3; ++i)
        b.canvas.pixels[i * 4 + i] = 0;
    b.canvas.penColor = 0;
    EXPECT_EQ(b.canvas.FloodFill(0, 0), 0) << "the pen colour is the pixel's own";
    b.canvas.penColor = 4;
    EXPECT_EQ(b.canvas.FloodFill(3, 0), 1);
    EXPECT_EQ(PixelsOf(b.canvas), (PIXELS{0, 4, 4, 4, 15, 0, 4, 4, 15, 15, 0, 4}));
    EXPECT_EQ(b.canvas.FloodFill(9, 9), 0);
}

// A graphics display that records the cells filled.
struct CELL_SCREEN : METRICS_SCREEN
{
    CELL_SCREEN() : METRICS_SCREEN(false) {}
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *colours, std::int16_t, bool, bool,
                               const UI_RECT *) override
    {
        cells.push_back(Describe({left, top, right, bottom}) + " " + std::to_string(colours->foreground));
        return 1;
    }
    std::vector<std::string> cells;
};

// The image editor's stand-in: the screen colour 6, pens 2 (left) and 9 (right), the
// tool and brush size a test sets.
class EDITOR : public UI_WINDOW_OBJECT
{
public:
    EDITOR() : UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        auto *value = static_cast<std::int16_t *>(data);
        switch (request)
        {
        case TWB_QUERY_SCREEN_COLOR: *value = 6; break;
        case TWB_QUERY_LEFT_COLOR: *value = 2; break;
        case TWB_QUERY_RIGHT_COLOR: *value = 9; break;
        case TWB_QUERY_TOOL: *value = tool; break;
        case TWB_QUERY_BRUSH_SIZE: *value = brush; break;
        default: break;
        }
        return UI_WINDOW_OBJECT::Query(request, data, objectId);
    }
    std::int16_t tool = 0, brush = 1;
};

TEST(DrawingTools, WhileBusyEachChangedCellIsDrawnAndTheTransparentPenShowsTheScreenColour)
{
    WINDOW_STATICS statics;
    CELL_SCREEN screen;
    UI_WINDOW_OBJECT::display = &screen;
    EDITOR editor;
    struct CASE
    {
        std::int16_t gridShown;
        std::uint16_t flags;
        std::int16_t pen;
        const char *cell;
    };
    const CASE cases[] = {
        {0, 0, 3, " 3"},           // the whole cell, none of the next one
        {1, 0, 3, " 3"},           // short of the grid lines on its right and bottom
        {0, OBJF_BORDER, 255, " 6"}, // the cells start inside the border; transparent
    };
    // The cell that drawing the image gives the pixel: a stroke shows where it will stay.
    const UI_RECT expected[] = {{30, 20, 39, 29}, {30, 20, 38, 28}, {31, 21, 40, 30}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const CASE &c = cases[i];
        TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, c.flags);
        GiveImage(canvas, PIXELS(4 * 4, 15), 4, 4, IMF_BITMAP);
        canvas.imageEditor = &editor;
        canvas.region = {10, 10, 49, 49};
        canvas.cellWidth = canvas.cellHeight = 10;
        canvas.gridShown = c.gridShown;
        canvas.penColor = c.pen;
        screen.cells.clear();
        canvas.busy = 1;
        EXPECT_EQ(canvas.SetPixel(2, 1), 1);
        canvas.busy = 0;
        EXPECT_EQ(canvas.pixels[1 * 4 + 2], c.pen);
        EXPECT_EQ(screen.cells, std::vector<std::string>{Describe(expected[i]) + c.cell}) << i;
        // Not busy: the pixel changes, the screen does not.
        canvas.penColor = 1;
        screen.cells.clear();
        EXPECT_EQ(canvas.SetPixel(0, 0), 1);
        EXPECT_TRUE(screen.cells.empty());
    }
}

// A press at pixel (column, row) of a 6 x 3 canvas of 10-pixel cells at (0, 0); without an
// input manager the tool ends after the press. The image as digits.
std::string PressWith(std::int16_t tool, std::int16_t brush, std::uint16_t raw, int column, int row)
{
    WINDOW_STATICS statics;
    EDITOR editor;
    editor.tool = tool;
    editor.brush = brush;
    TWB_IMAGE_CANVAS canvas(0, 0, 10, 10, 0, 0);
    GiveImage(canvas, PIXELS(6 * 3, 1), 6, 3, IMF_BITMAP);
    canvas.imageEditor = &editor;
    canvas.region = {0, 0, 59, 29};
    canvas.cellWidth = canvas.cellHeight = 10;
    canvas.HandleEvent(
        UI_EVENT(DEV_MOUSE, raw, UI_POINT{static_cast<std::int16_t>(column * 10 + 7), static_cast<std::int16_t>(row * 10 + 2)}));
    std::string picture;
    for (int i = 0; i < 18; ++i)
        picture += static_cast<char>('0' + canvas.pixels[i]);
    return picture;
}

TEST(DrawingTools, APressRunsTheEditorsToolWithThePenOfItsButton)
{
    struct CASE
    {
        const char *name;
        std::int16_t tool, brush;
        std::uint16_t raw;
        const char *picture;
    };
    const CASE cases[] = {
        {"pencil, left button", IMAGE_TOOL_PENCIL, 5, 0x1100, "111111" "112111" "111111"},
        {"pencil, right button", IMAGE_TOOL_PENCIL, 5, 0x2200, "111111" "119111" "111111"},
        {"brush of 3: centred", IMAGE_TOOL_BRUSH, 3, 0x1100, "111111" "122211" "111111"},
        {"brush of 4: two to the left", IMAGE_TOOL_BRUSH, 4, 0x1100, "111111" "222211" "111111"},
        {"brush of 0: nothing", IMAGE_TOOL_BRUSH, 0, 0x1100, "111111" "111111" "111111"},
        {"a one-pixel filled rectangle", IMAGE_TOOL_FILLED_RECTANGLE, 1, 0x1100, "111111" "112111" "111111"},
        {"a one-pixel line", IMAGE_TOOL_LINE, 1, 0x1100, "111111" "112111" "111111"},
        {"fill", IMAGE_TOOL_FILL, 1, 0x2200, "999999" "999999" "999999"},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(PressWith(c.tool, c.brush, c.raw, 2, 1), c.picture) << c.name;
}

class SELECTION : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GiveImage(canvas, PIXELS(6 * 3, 1), 6, 3, IMF_BITMAP);
        canvas.imageEditor = &editor;
        canvas.region = {0, 0, 59, 29};
        canvas.cellWidth = canvas.cellHeight = 10;
    }
    void TearDown() override
    {
        delete[] TWB_IMAGE_CANVAS::_imageClipboard.pixels;
        TWB_IMAGE_CANVAS::_imageClipboard = {};
    }
    WINDOW_STATICS statics;
    EDITOR editor;
    TWB_IMAGE_CANVAS canvas{0, 0, 10, 10, 0, 0};
};

TEST_F(SELECTION, CtrlPressStartsANewSelectionAndAPastedBlockIsClippedToTheImage)
{
    canvas.HandleEvent(UI_EVENT(DEV_MOUSE, 0x1104, UI_POINT{43, 15}));
    const auto &c = TWB_IMAGE_CANVAS::_imageClipboard;
    EXPECT_EQ(c.owner, &canvas);
    EXPECT_EQ(Describe({c.left, c.top, c.right, c.bottom}), Describe({4, 1, 4, 1}));

    // A 2 x 2 block placed with its top-left at pixel (5, 2): only its first pixel lands.
    TWB_IMAGE_CANVAS::_imageClipboard = {nullptr, new std::uint8_t[4]{7, 8, 9, 0}, 0, 0, 1, 1};
    UI_EVENT press(DEV_MOUSE, 0x1100, UI_POINT{55, 25});
    press.eventType = DEV_MOUSE;
    EXPECT_EQ(canvas.PasteSelection(press), TWB_CMD_EDIT_PASTE);
    EXPECT_EQ(c.owner, &canvas);
    EXPECT_EQ(Describe({c.left, c.top, c.right, c.bottom}), Describe({5, 2, 6, 3}));
    EXPECT_EQ(PixelsOf(canvas), (PIXELS{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7}));
    // Without a block there is nothing to paste.
    TearDown();
    EXPECT_EQ(canvas.HandleEvent(UI_EVENT(TWB_CMD_EDIT_PASTE, 0)), TWB_CMD_EDIT_PASTE);
}

} // namespace
