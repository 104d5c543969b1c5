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

// The image editor's stand-in: it answers the screen colour.
class EDITOR : public UI_WINDOW_OBJECT
{
public:
    EDITOR() : UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        if (request == TWB_QUERY_SCREEN_COLOR) *static_cast<std::int16_t *>(data) = 6;
        return UI_WINDOW_OBJECT::Query(request, data, objectId);
    }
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
        {0, 0, 3, " 3"},           // the whole cell
        {1, 0, 3, " 3"},           // inside the grid lines
        {0, OBJF_BORDER, 255, " 6"}, // inside the border's left and top; transparent
    };
    const UI_RECT expected[] = {{30, 20, 40, 30}, {31, 21, 39, 29}, {31, 21, 40, 30}};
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

} // namespace
