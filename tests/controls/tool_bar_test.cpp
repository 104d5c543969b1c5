// The tool bar: the top strip of its parent, the flow of its children in rows, growing
// and shrinking as children come, and the layout switched off by WINF_NO_WRAP.
#include "controls/tool_bar.hpp"

#include "tests/kernel/window/window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using ToolBar = WINDOW_OBJECT_TEST;

// A window that notes the areas it is asked to draw again.
class PARENT : public UIW_WINDOW
{
public:
    using UIW_WINDOW::UIW_WINDOW;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_SHOW_CURRENT) redrawn.push_back(event.detail.area);
        return UIW_WINDOW::HandleEvent(event);
    }
    std::vector<UI_RECT> redrawn;
};

UI_RECT Client(const UIW_WINDOW &window)
{
    return static_cast<const UI_RECT_NODE *>(window.clientRects.first)->region;
}

void Show(UIW_WINDOW &window)
{
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
}

UI_WINDOW_OBJECT *Tool(std::int16_t width)
{
    return new UI_WINDOW_OBJECT(0, 0, width, 1, 0, 0);
}

TEST_F(ToolBar, ChildrenFlowInRowsAndAWideFirstChildLeavesNoEmptyRow)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_TOOL_BAR(0, 0, 30, 1, 0, 0, 0);
    UI_WINDOW_OBJECT *wide = Tool(40);
    UI_WINDOW_OBJECT *next = Tool(5);
    UI_WINDOW_OBJECT *last = Tool(5);
    bar->AddObject(wide);
    bar->AddObject(next);
    bar->AddObject(last);
    window.AddObject(bar);
    Show(window);
    EXPECT_EQ(Describe(wide->relativeRegion), Describe({0, 0, 39, 0}));
    EXPECT_EQ(Describe(next->relativeRegion), Describe({0, 1, 4, 1}));
    EXPECT_EQ(Describe(last->relativeRegion), Describe({5, 1, 9, 1}));
    EXPECT_EQ(Describe(bar->region), Describe({0, 0, 29, 1}));
    EXPECT_EQ(next->region.top, 1);
    EXPECT_EQ(bar->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
}

TEST_F(ToolBar, AddingARowGrowsTheBarAndWhatMovedBelowItIsRedrawn)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    PARENT window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_TOOL_BAR(0, 0, 30, 1, 0, OBJF_FULL_REGION, 0);
    bar->AddObject(Tool(20));
    window.AddObject(bar);
    UI_WINDOW_OBJECT *field = new UI_WINDOW_OBJECT(0, 2, 10, 1, 0, 0);
    window.AddObject(field);
    Show(window);
    ASSERT_EQ(bar->region.bottom, 0);
    ASSERT_EQ(Client(window).top, 1);
    const UI_RECT before = field->region;

    // The field under the bar moves down a row: where it was and where it now is are both
    // drawn again.
    UI_WINDOW_OBJECT *more = Tool(20);
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    add.detail.payload = more;
    bar->HandleEvent(add);
    EXPECT_EQ(bar->region.bottom, 1);
    EXPECT_EQ(Client(window).top, 2) << "the parent laid out again below the bar";
    ASSERT_EQ(field->region.top, before.top + 1);
    ASSERT_EQ(window.redrawn.size(), 1u);
    EXPECT_EQ(Describe(window.redrawn[0]), Describe({0, 0, 29, 9}));

    // Taken out without a layout, the bar is still two rows high until the next child.
    // Shorter again, it leaves its strip and the field moves back up: both are drawn
    // again.
    window.redrawn.clear();
    bar->RemoveObject(more);
    delete more;
    add.detail.payload = Tool(5);
    bar->HandleEvent(add);
    EXPECT_EQ(bar->region.bottom, 0);
    EXPECT_EQ(field->region.top, before.top);
    ASSERT_EQ(window.redrawn.size(), 1u);
    EXPECT_EQ(Describe(window.redrawn[0]), Describe({0, 0, 29, 9}));
}

TEST_F(ToolBar, WithNoWrapTheChildrenStayAndTheBarKeepsItsHeight)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *bar = new UIW_TOOL_BAR(0, 0, 30, 3, WINF_NO_WRAP, 0, 0);
    UI_WINDOW_OBJECT *tool = new UI_WINDOW_OBJECT(12, 1, 5, 1, 0, 0);
    bar->AddObject(tool);
    window.AddObject(bar);
    Show(window);
    EXPECT_EQ(Describe(bar->region), Describe({0, 0, 29, 2}));
    EXPECT_EQ(Describe(tool->relativeRegion), Describe({12, 1, 16, 1}));
    EXPECT_EQ(Describe(tool->region), Describe({12, 1, 16, 1}));
}

} // namespace
