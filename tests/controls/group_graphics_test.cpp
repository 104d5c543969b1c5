// The group box on the graphics display: its members inside its frame.
#include "controls/group.hpp"

#include "controls/button.hpp"
#include "kernel/window/window.hpp"
#include "tests/graphics/screen/screen_fixture.hpp"

namespace
{

class GroupDisplay : public WindowObjectDisplayTest
{
protected:
    // The frame's lines below its top line: the left and right sides and the bottom.
    std::vector<int> FrameSides(const UI_RECT &frame) const
    {
        const int below = frame.top + screen->cellHeight / 2 + 1;
        std::vector<int> pixels = Pixels(frame.left, below, frame.left, frame.bottom);
        const std::vector<int> right = Pixels(frame.right, below, frame.right, frame.bottom);
        const std::vector<int> bottom = Pixels(frame.left, frame.bottom, frame.right, frame.bottom);
        pixels.insert(pixels.end(), right.begin(), right.end());
        pixels.insert(pixels.end(), bottom.begin(), bottom.end());
        return pixels;
    }
};

} // namespace

// Radio buttons laid out from the group's first column and as wide as the group stand on
// its frame. Chosen one after the other, each is drawn again on its own: the frame stays
// whole, as the group drew it.
TEST_F(GroupDisplay, MembersDrawnAgainLeaveTheFrameWhole)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *group = new UIW_GROUP(1, 1, 20, 5, u"Kind");
    auto *one = new UIW_BUTTON(0, 1, 20, u"One", BTF_RADIO_BUTTON, 0);
    auto *two = new UIW_BUTTON(0, 3, 20, u"Two", BTF_RADIO_BUTTON, 0);
    group->AddObject(one);
    group->AddObject(two);
    window.AddObject(group);
    Show(window);
    const std::vector<int> drawn = FrameSides(group->region);

    for (UIW_BUTTON *chosen : {two, one, two})
    {
        chosen->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        ASSERT_TRUE(chosen->status & OBJS_SELECTED);
        EXPECT_EQ(FrameSides(group->region), drawn) << (chosen == one ? "One" : "Two");
    }
}
