// The drawing tools follow the mouse: the events after the press come from the input
// manager until the button is released, and the ending event goes back to the queue.
#include "editors/image/image_canvas.hpp"

#include "tests/editors/image/image_files.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using PIXELS = std::vector<std::uint8_t>;

class EDITOR : public UI_WINDOW_OBJECT
{
public:
    EDITOR() : UI_WINDOW_OBJECT(0, 0, 1, 1, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        auto *value = static_cast<std::int16_t *>(data);
        if (request == TWB_QUERY_TOOL) *value = tool;
        if (request == TWB_QUERY_LEFT_COLOR) *value = 0;
        if (request == TWB_QUERY_BRUSH_SIZE) *value = brush;
        return UI_WINDOW_OBJECT::Query(request, data, objectId);
    }
    std::int16_t tool = IMAGE_TOOL_PENCIL;
    std::int16_t brush = 1;
};

class DrawingToolsTracking : public INPUT_TEST
{
protected:
    DrawingToolsTracking()
    {
        GiveImage(canvas, PIXELS(5 * 4, 15), 5, 4, IMF_BITMAP);
        canvas.imageEditor = &editor;
        canvas.region = {0, 0, 49, 39};
        canvas.cellWidth = canvas.cellHeight = 10;
    }
    // Pixel (column, row) at an offset inside its cell.
    static UI_EVENT Mouse(std::uint16_t raw, int x, int y)
    {
        return UI_EVENT(DEV_MOUSE, raw, UI_POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
    // Runs a left press at (x, y) followed by the events; the image as '#' and '.'.
    std::string Stroke(int x, int y, const std::vector<UI_EVENT> &events)
    {
        for (const UI_EVENT &event : events)
            manager.PostEvent(event, POST_AT_BACK);
        answer = canvas.HandleEvent(Mouse(0x1100, x, y));
        std::string picture;
        for (int row = 0; row < canvas.height; ++row, picture += '\n')
            for (int column = 0; column < canvas.width; ++column)
                picture += canvas.pixels[row * canvas.width + column] == 0 ? '#' : '.';
        return picture;
    }
    WINDOW_STATICS statics;
    UI_SCREEN screen{1, u"DOS", u"TEXT"};
    UI_INPUT_MANAGER manager{&screen, 10};
    EDITOR editor;
    TWB_IMAGE_CANVAS canvas{0, 0, 10, 10, 0, 0};
    EVENT_TYPE answer = 0;
};

TEST_F(DrawingToolsTracking, APencilStrokePaintsOneCellPerCellVisitedAndStopsOutside)
{
    UI_WINDOW_OBJECT::inputManager = &manager;
    const std::string picture = Stroke(2, 2, {Mouse(0x0100, 8, 3),    // the same cell: nothing more
                                              Mouse(0x0100, 15, 5),   // the next cell
                                              Mouse(0x0100, 70, 5),   // outside: ignored
                                              Mouse(0x0100, 25, 15),  // back inside
                                              Mouse(0x1000, 90, 90)}); // released outside
    UI_WINDOW_OBJECT::inputManager = nullptr;
    EXPECT_EQ(picture, "##...\n..#..\n.....\n.....\n");
    EXPECT_EQ(answer, TWB_EVENT_IMAGE_RELEASE);
    // The release is handled next by whatever lies under the pointer.
    UI_EVENT next;
    ASSERT_EQ(manager.FetchEvent(next, FETCH_NO_WAIT), 0);
    EXPECT_EQ(next.eventType, DEV_MOUSE);
    EXPECT_EQ(next.hardwareCode, 0x1000);
}

// The mouse reports a hand's drag in steps of several pixels: the stroke is solid all the
// same, and it leaves no trace where it was off the canvas.
TEST_F(DrawingToolsTracking, AFreehandStrokeJoinsPositionsSeveralPixelsApart)
{
    UI_WINDOW_OBJECT::inputManager = &manager;
    struct CASE
    {
        const char *name;
        std::int16_t tool, brush;
        int x, y; // the press
        std::vector<UI_EVENT> events;
        const char *picture;
    };
    const CASE cases[] = {
        {"pencil along a row", IMAGE_TOOL_PENCIL, 1, 5, 5, {Mouse(0x0100, 45, 5), Mouse(0x1000, 45, 5)},
         "#####\n.....\n.....\n.....\n"},
        {"pencil down a slope", IMAGE_TOOL_PENCIL, 1, 5, 5, {Mouse(0x0100, 45, 35), Mouse(0x1000, 45, 35)},
         "##...\n..#..\n...#.\n....#\n"},
        {"pencil back up a column", IMAGE_TOOL_PENCIL, 1, 25, 35,
         {Mouse(0x0100, 25, 5), Mouse(0x0100, 5, 5), Mouse(0x1000, 5, 5)}, "###..\n..#..\n..#..\n..#..\n"},
        {"brush of 2 down a column", IMAGE_TOOL_BRUSH, 2, 25, 5, {Mouse(0x0100, 25, 35), Mouse(0x1000, 25, 35)},
         ".##..\n.##..\n.##..\n.##..\n"},
        {"pencil out and back in", IMAGE_TOOL_PENCIL, 1, 5, 5,
         {Mouse(0x0100, 5, 60), Mouse(0x0100, 45, 35), Mouse(0x1000, 45, 35)}, "#....\n.....\n.....\n....#\n"},
    };
    for (const CASE &c : cases)
    {
        std::fill(canvas.pixels, canvas.pixels + 20, 15);
        editor.tool = c.tool;
        editor.brush = c.brush;
        EXPECT_EQ(Stroke(c.x, c.y, c.events), c.picture) << c.name;
        UI_EVENT reposted;
        while (manager.FetchEvent(reposted, FETCH_NO_WAIT) == 0)
        {
        }
    }
    UI_WINDOW_OBJECT::inputManager = nullptr;
}

TEST_F(DrawingToolsTracking, LineAndRectangleTakeTheirEndsFromPressAndRelease)
{
    UI_WINDOW_OBJECT::inputManager = &manager;
    editor.tool = IMAGE_TOOL_LINE;
    const std::string line = Stroke(1, 1, {Mouse(0x0100, 25, 25), Mouse(0x0100, 45, 5), Mouse(0x1000, 45, 5)});
    UI_EVENT reposted; // the line's release
    ASSERT_EQ(manager.FetchEvent(reposted, FETCH_NO_WAIT), 0);
    std::fill(canvas.pixels, canvas.pixels + 20, 15);
    editor.tool = IMAGE_TOOL_RECTANGLE;
    const std::string rectangle = Stroke(15, 5, {Mouse(0x0100, 45, 35), Mouse(0x1000, 45, 35)});
    UI_WINDOW_OBJECT::inputManager = nullptr;
    EXPECT_EQ(line, "#####\n.....\n.....\n.....\n");
    EXPECT_EQ(rectangle, ".####\n.#..#\n.#..#\n.####\n");
    EXPECT_EQ(canvas.filled, 0);
}

TEST_F(DrawingToolsTracking, OnABorderedCanvasThePressedCellIsThePixelPaintedAndTheBorderPaintsNothing)
{
    // With a border the cells start one unit in: pixel (0, 0) lies at 1..10, not 0..9.
    canvas.flags |= OBJF_BORDER;
    canvas.region = {0, 0, 51, 41};
    UI_WINDOW_OBJECT::inputManager = &manager;
    struct CASE
    {
        const char *name;
        std::int16_t tool;
        int x, y;
        const char *picture;
    };
    const CASE cases[] = {
        {"the last unit of the first cell", IMAGE_TOOL_PENCIL, 10, 10, "#....\n.....\n.....\n.....\n"},
        {"the first unit of the second cell", IMAGE_TOOL_PENCIL, 11, 11, ".....\n.#...\n.....\n.....\n"},
        {"the border", IMAGE_TOOL_PENCIL, 0, 5, ".....\n.....\n.....\n.....\n"},
        {"fill pressed on the border", IMAGE_TOOL_FILL, 0, 0, ".....\n.....\n.....\n.....\n"},
    };
    for (const CASE &c : cases)
    {
        std::fill(canvas.pixels, canvas.pixels + 20, 15);
        editor.tool = c.tool;
        std::vector<UI_EVENT> release;
        if (c.tool != IMAGE_TOOL_FILL) release.push_back(Mouse(0x1000, c.x, c.y));
        EXPECT_EQ(Stroke(c.x, c.y, release), c.picture) << c.name;
        UI_EVENT reposted;
        while (manager.FetchEvent(reposted, FETCH_NO_WAIT) == 0)
        {
        }
    }
    UI_WINDOW_OBJECT::inputManager = nullptr;
}

// An image larger than its region (a 16 x 16 bitmap in the ten lines of the text display)
// is cut at the cells' area: the border under or beside it is no cell either, though the
// pixels it would stand for lie inside the image.
TEST_F(DrawingToolsTracking, APressOnTheBorderOfAnImageCutAtItsRegionPaintsNothing)
{
    canvas.flags |= OBJF_BORDER;
    canvas.region = {0, 0, 41, 31}; // cells 1..40 by 1..30: four columns and three rows shown
    UI_WINDOW_OBJECT::inputManager = &manager;
    struct CASE
    {
        const char *name;
        std::int16_t tool;
        int x, y;
    };
    const CASE cases[] = {
        {"fill on the right border", IMAGE_TOOL_FILL, 41, 5},
        {"fill on the bottom border", IMAGE_TOOL_FILL, 5, 31},
        {"pencil on the right border", IMAGE_TOOL_PENCIL, 41, 5},
        {"pencil on the bottom border", IMAGE_TOOL_PENCIL, 5, 31},
    };
    for (const CASE &c : cases)
    {
        std::fill(canvas.pixels, canvas.pixels + 20, 15);
        editor.tool = c.tool;
        std::vector<UI_EVENT> release;
        if (c.tool != IMAGE_TOOL_FILL) release.push_back(Mouse(0x1000, c.x, c.y));
        EXPECT_EQ(Stroke(c.x, c.y, release), ".....\n.....\n.....\n.....\n") << c.name;
        UI_EVENT reposted;
        while (manager.FetchEvent(reposted, FETCH_NO_WAIT) == 0)
        {
        }
    }
    UI_WINDOW_OBJECT::inputManager = nullptr;
}

} // namespace
