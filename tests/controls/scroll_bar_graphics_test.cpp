// The scroll bar drawn on the graphics display: what the thumb leaves behind as it moves.
#include "controls/scroll_bar.hpp"

#include "controls/scroll_button.hpp"
#include "kernel/window/window.hpp"
#include "tests/graphics/screen/screen_fixture.hpp"

namespace
{

using ScrollBarDisplay = WindowObjectDisplayTest;

// A slider's thumb stands one pixel out of the bar across it (above a horizontal slider,
// left of a vertical one). Stepped along, the thumb takes that edge with it: what it
// leaves is the window's background again, not a trail of thumb tops.
TEST_F(ScrollBarDisplay, ASliderThumbLeavesNoTrailOutsideTheBar)
{
    struct CASE
    {
        const char *what;
        std::uint16_t kind;
        std::int16_t width, height;
        EVENT_TYPE step;
    } cases[] = {
        {"horizontal", SCRF_HORIZONTAL | SCRF_SLIDER, 20, 1, ACT_RIGHT},
        {"vertical", SCRF_VERTICAL | SCRF_SLIDER, 2, 8, ACT_UP},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        auto *slider = new UIW_SCROLL_BAR(2, 1, c.width, c.height, UI_SCROLL_STATE{0, 0, 10, 1, 1}, c.kind, 0);
        window.AddObject(slider);
        Show(window);
        const UI_RECT bar = slider->region;
        const int background = Pixel(bar.left - 3, bar.top - 3);
        const bool horizontal = (c.kind & SCRF_HORIZONTAL) != 0;
        // The edge out of the bar: the line above a horizontal slider, the column left of a
        // vertical one.
        const UI_RECT edge = horizontal ? UI_RECT{bar.left, static_cast<std::int16_t>(bar.top - 1), bar.right,
                                                  static_cast<std::int16_t>(bar.top - 1)}
                                        : UI_RECT{static_cast<std::int16_t>(bar.left - 1), bar.top,
                                                  static_cast<std::int16_t>(bar.left - 1), bar.bottom};
        for (int i = 0; i < 6; ++i)
            slider->HandleEvent(UI_EVENT(c.step, 0));
        ASSERT_EQ(slider->scrollState.current, 6);
        const UI_RECT thumb = slider->thumbButton->region;
        int trail = 0, edgeShown = 0;
        for (int y = edge.top; y <= edge.bottom; ++y)
            for (int x = edge.left; x <= edge.right; ++x)
            {
                const bool underThumb = horizontal ? x >= thumb.left && x <= thumb.right
                                                   : y >= thumb.top && y <= thumb.bottom;
                if (Pixel(x, y) != background) ++(underThumb ? edgeShown : trail);
            }
        EXPECT_EQ(trail, 0);
        EXPECT_GT(edgeShown, 0) << "the thumb where it is now keeps its edge";
    }
}

} // namespace
