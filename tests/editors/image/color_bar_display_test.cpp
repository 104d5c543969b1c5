// The colour bar drawn on the graphics display: its cells inside its frame, and the chosen
// colour marked so that it is seen at a glance, whatever that colour is, while the pen
// paints it.
#include "editors/image/color_bar.hpp"

#include "kernel/window/window_object.hpp"
#include "tests/graphics/screen/screen_fixture.hpp"

namespace
{

using ColorBarDisplay = WindowObjectDisplayTest;

TEST_F(ColorBarDisplay, TheChosenCellHasAFrameTwoPixelsWideThatDiffersFromItsColour)
{
    // 16 cells of 10 x 20 pixels at the top-left corner, without a border.
    constexpr int CELL = 10, HEIGHT = 20;
    for (int chosen = 0; chosen < 16; ++chosen)
    {
        TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_LEFT, 0);
        bar.region = bar.clipRegion = {0, 0, 16 * CELL + 1, HEIGHT - 1};
        bar.screenId = SCREEN_ID_DIRECT;
        bar.cellWidth = CELL;
        bar.selected = static_cast<std::int16_t>(chosen);
        bar.Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT);
        for (int cell = 0; cell < 16; ++cell)
        {
            const int left = cell * CELL, right = left + CELL - 1;
            // The middle of every cell shows its colour.
            EXPECT_EQ(Count(left + 3, 4, right - 3, HEIGHT - 5, cell), (CELL - 6) * (HEIGHT - 8))
                << "cell " << cell << ", chosen " << chosen;
            // Two columns at each side, half way down: a frame on the chosen cell, the
            // cell's own colour on the others.
            for (int x : {left, left + 1, right - 1, right})
            {
                if (cell == chosen)
                    EXPECT_NE(Pixel(x, HEIGHT / 2), cell) << "column " << x << ", chosen " << chosen;
                else
                    EXPECT_EQ(Pixel(x, HEIGHT / 2), cell) << "column " << x << ", chosen " << chosen;
            }
        }
        // The frame runs along the top and the bottom of the chosen cell too.
        for (int y : {0, 1, HEIGHT - 2, HEIGHT - 1})
            EXPECT_NE(Pixel(chosen * CELL + CELL / 2, y), chosen) << "row " << y << ", chosen " << chosen;
    }
}

} // namespace

namespace
{

// A bar with a border, as the image editor makes them: the frame goes all round, and the
// cells lie inside it, the first one too.
TEST_F(ColorBarDisplay, TheCellsLieInsideTheBarsFrame)
{
    constexpr int CELL = 10, HEIGHT = 20, RIGHT = 16 * CELL + 3;
    for (int chosen : {0, 5, 15})
    {
        SCOPED_TRACE("chosen " + std::to_string(chosen));
        TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_LEFT, OBJF_BORDER);
        bar.region = bar.clipRegion = {0, 0, RIGHT, HEIGHT - 1};
        bar.screenId = SCREEN_ID_DIRECT;
        bar.cellWidth = CELL;
        bar.selected = static_cast<std::int16_t>(chosen);
        bar.Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT);
        // The frame's rows lie one under the bar's top and one over its bottom.
        const int frame = Pixel(RIGHT, HEIGHT / 2);
        for (int y = 1; y <= HEIGHT - 2; ++y)
        {
            EXPECT_EQ(Pixel(0, y), frame) << "left side, row " << y;
            EXPECT_EQ(Pixel(RIGHT, y), frame) << "right side, row " << y;
        }
        for (int cell = 0; cell < 16; ++cell)
        {
            const int left = 1 + cell * CELL, right = left + CELL - 1;
            EXPECT_EQ(Count(left + 3, 3, right - 3, HEIGHT - 4, cell), (CELL - 6) * (HEIGHT - 6)) << "cell " << cell;
            if (cell == chosen) continue;
            EXPECT_EQ(Count(left, 2, right, HEIGHT - 3, cell), CELL * (HEIGHT - 4)) << "cell " << cell;
            for (int x = left; x <= right; ++x)
            {
                EXPECT_EQ(Pixel(x, 1), frame) << "top side, column " << x;
                EXPECT_EQ(Pixel(x, HEIGHT - 2), frame) << "bottom side, column " << x;
            }
        }
    }
}

} // namespace

namespace
{

// The image editor's stand-in: the colour its left pen paints.
class PEN_OWNER : public UI_WINDOW_OBJECT
{
public:
    PEN_OWNER() : UI_WINDOW_OBJECT(0, 0, 80, 25, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        if (request != TWB_QUERY_LEFT_COLOR) return UI_WINDOW_OBJECT::Query(request, data, objectId);
        *static_cast<std::int16_t *>(data) = pen;
        return data;
    }
    std::int16_t pen = 0;
};

// A pen made transparent through the screen bar paints none of its own bar's colours:
// that bar marks no cell, until the pen has a colour of the bar again.
TEST_F(ColorBarDisplay, ABarMarksNoCellWhileItsPenIsTransparent)
{
    constexpr int CELL = 10, HEIGHT = 20;
    PEN_OWNER editor;
    for (const std::int16_t pen : {std::int16_t{255}, std::int16_t{5}})
    {
        SCOPED_TRACE("pen " + std::to_string(pen));
        editor.pen = pen;
        TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_LEFT, 0);
        bar.parent = &editor;
        bar.region = bar.clipRegion = {0, 0, 16 * CELL + 1, HEIGHT - 1};
        bar.screenId = SCREEN_ID_DIRECT;
        bar.cellWidth = CELL;
        bar.selected = 5;
        bar.Draw(UI_EVENT(SYS_REPAINT, 0), SYS_REPAINT);
        const int left = 5 * CELL;
        EXPECT_EQ(Pixel(left, HEIGHT / 2) == 5, pen == 255) << "the chosen cell's side";
        EXPECT_EQ(Count(left, 2, left + CELL - 1, HEIGHT - 3, 5), pen == 255 ? CELL * (HEIGHT - 4) : (CELL - 4) * (HEIGHT - 4));
        bar.parent = nullptr;
    }
}

} // namespace
