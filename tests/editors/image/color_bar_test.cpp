// The colour bar: its first colours, its cells, and the clicks that hand a colour to the
// image editor.
#include "editors/image/color_bar.hpp"
// The image editor holds both: their codes come from one header.
#include "editors/image/image_canvas.hpp"

#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

// The image editor's stand-in: the root window that notes the colour requests.
class EDITOR : public UI_WINDOW_OBJECT
{
public:
    EDITOR() : UI_WINDOW_OBJECT(0, 0, 80, 25, 0, 0) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        // The range test relies on the three set-colour codes lying in one run from left to
        // screen. The value is read before the base class gets the request, so a note holds what
        // the bar sent.
        if (request >= TWB_QUERY_SET_LEFT_COLOR && request <= TWB_QUERY_SET_SCREEN_COLOR)
            requests.push_back({request, *static_cast<std::int16_t *>(data)});
        return UI_WINDOW_OBJECT::Query(request, data, objectId);
    }
    std::vector<std::pair<std::int16_t, std::int16_t>> requests;
};

// Members are built in the order declared and destroyed in reverse, so statics outlives screen and
// editor. The bars are locals of each test body and are gone before the editor that their parent
// points to.
class ColorBar : public ::testing::Test
{
protected:
    void SetUp() override { UI_WINDOW_OBJECT::display = &screen; }
    // A bar of 16 cells of 10 pixels at the editor's top-left, without a border.
    void Place(TWB_COLOR_BAR &bar)
    {
        bar.parent = &editor;
        // Setup works out cellWidth from the bar's width, so the fixed region and cell width must
        // be put in after it. The cells then cover columns 0 to 159, which leaves 160 and 161
        // inside the bar but past the last cell.
        bar.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        bar.region = bar.relativeRegion = {0, 0, 161, 9};
        bar.cellWidth = 10;
    }
    // The column is in pixels, so with cells of 10 it falls in cell column / 10; row 4 is inside
    // the bar's rows 0 to 9.
    EVENT_TYPE Click(TWB_COLOR_BAR &bar, EVENT_TYPE action, int column)
    {
        return bar.HandleEvent(UI_EVENT(action, 0, UI_POINT{static_cast<std::int16_t>(column), 4}));
    }
    WINDOW_STATICS statics;
    METRICS_SCREEN screen{false};
    EDITOR editor;
};

using REQUESTS = std::vector<std::pair<std::int16_t, std::int16_t>>;

TEST_F(ColorBar, EachKindStartsAtItsColourAndAnswersIt)
{
    const std::pair<std::int16_t, std::int16_t> cases[] = {
        {COLOR_BAR_LEFT, 0}, {COLOR_BAR_RIGHT, 15}, {COLOR_BAR_SCREEN, 7}};
    for (auto [kind, colour] : cases)
    {
        TWB_COLOR_BAR bar(8, 0, 40, 1, kind, OBJF_BORDER);
        EXPECT_TRUE(bar.status & OBJS_DISPLAY_ONLY);
        EXPECT_EQ(bar.cellWidth, 1);
        EXPECT_EQ(bar.count, 16);
        // No colour is -1, so a query that left the value alone would show.
        std::int16_t answer = -1;
        EXPECT_EQ(bar.Query(TWB_QUERY_GET_COLOR, &answer), &answer);
        EXPECT_EQ(answer, colour) << kind;
    }
}

TEST_F(ColorBar, SetUpFitsSixteenCellsInsideTheBorder)
{
    TWB_COLOR_BAR plain(8, 0, 40, 1, COLOR_BAR_LEFT, 0), framed(8, 0, 40, 1, COLOR_BAR_LEFT, OBJF_BORDER);
    plain.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    framed.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    const int width = plain.relativeRegion.Width();
    ASSERT_EQ(framed.relativeRegion.Width(), width);
    EXPECT_EQ(plain.cellWidth, width / 16);
    // One pixel off each side, then two more for the border's cells.
    EXPECT_EQ(framed.cellWidth, (width - 2 - 2) / 16);
}

TEST_F(ColorBar, EitherButtonOnTheLeftOrRightBarSetsThatBarsColour)
{
    TWB_COLOR_BAR left(0, 0, 10, 1, COLOR_BAR_LEFT, 0), right(0, 0, 10, 1, COLOR_BAR_RIGHT, 0);
    Place(left);
    Place(right);
    // The buttons are crossed with the bars, so the request must follow the bar and not the
    // button: 35 / 10 is cell 3 and 129 / 10 is cell 12.
    Click(right, ACT_PRESS_BEGIN, 35);
    Click(left, ACT_ALT_PRESS_BEGIN, 129);
    EXPECT_EQ(editor.requests, (REQUESTS{{TWB_QUERY_SET_RIGHT_COLOR, 3}, {TWB_QUERY_SET_LEFT_COLOR, 12}}));
    EXPECT_EQ(right.selected, 3);
    EXPECT_EQ(left.selected, 12);
}

TEST_F(ColorBar, TheScreenBarMakesTheClickingPenTransparent)
{
    TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_SCREEN, 0);
    Place(bar);
    // Each click sends two requests in a fixed order, first 255 for the pen of the button used,
    // then the cell as the screen colour: 45 gives 4 and 5 gives 0.
    Click(bar, ACT_ALT_PRESS_BEGIN, 45);
    Click(bar, ACT_PRESS_BEGIN, 5);
    EXPECT_EQ(editor.requests, (REQUESTS{{TWB_QUERY_SET_RIGHT_COLOR, 255},
                                         {TWB_QUERY_SET_SCREEN_COLOR, 4},
                                         {TWB_QUERY_SET_LEFT_COLOR, 255},
                                         {TWB_QUERY_SET_SCREEN_COLOR, 0}}));
    EXPECT_EQ(bar.selected, 0);
}

TEST_F(ColorBar, DraggingSelectsEachCellPassedAndNothingMoreOnOneCellOrPastTheLast)
{
    TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_LEFT, 0);
    Place(bar);
    // Columns 15 and 18 share cell 1, and 25 and 28 share cell 2, so the drag sends two requests
    // and the release none. Column 161 would be cell 16, one past the last.
    Click(bar, ACT_PRESS_BEGIN, 15);
    Click(bar, ACT_PRESS_CONTINUE, 18);
    Click(bar, ACT_PRESS_CONTINUE, 25);
    Click(bar, ACT_PRESS_CONTINUE, 28);
    Click(bar, ACT_PRESS_END, 28);
    Click(bar, ACT_PRESS_BEGIN, 161); // right of the 16th cell
    EXPECT_EQ(editor.requests, (REQUESTS{{TWB_QUERY_SET_LEFT_COLOR, 1}, {TWB_QUERY_SET_LEFT_COLOR, 2}}));
    Click(bar, ACT_PRESS_BEGIN, 25); // a new press on the marked cell is sent again
    EXPECT_EQ(editor.requests.size(), 3u);
}

TEST_F(ColorBar, ABarTooNarrowForItsCellsIgnoresClicks)
{
    TWB_COLOR_BAR bar(0, 0, 10, 1, COLOR_BAR_LEFT, 0);
    bar.parent = &editor;
    bar.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    bar.region = bar.relativeRegion = {0, 0, 9, 9};
    // This second setup sees a bar 10 pixels wide, and 10 / 16 rounds down to a cell width of 0.
    // The click must then send nothing and leave the left bar's starting colour 0 selected.
    bar.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    bar.region = bar.relativeRegion = {0, 0, 9, 9};
    ASSERT_EQ(bar.cellWidth, 0);
    Click(bar, ACT_PRESS_BEGIN, 5);
    EXPECT_TRUE(editor.requests.empty());
    EXPECT_EQ(bar.selected, 0);
}

} // namespace
