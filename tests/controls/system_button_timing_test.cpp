// The press timing of the system buttons starts at the first event any of them handles.
// Alone in its program, so that this test makes that first event: a press soon after it
// is the first press, never the second half of a double click.
#include "controls/system_button.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

class SystemButtonTiming : public WINDOW_EVENT_TEST
{
};

} // namespace

TEST_F(SystemButtonTiming, FirstPressSoonAfterTheFirstEventOpensTheMenu)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));

    machine.host.Clock().Advance(100);
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    EXPECT_TRUE(Queued().empty()) << "the window is not closed";
    EXPECT_EQ(desktop.added.size(), 1u) << "the menu opens";
    desktop.windows.first = desktop.windows.last = nullptr;
    desktop.added.clear();

    // The second press, soon after, is a double click.
    machine.host.Clock().Advance(300);
    Post(Mouse(MOUSE_LEFT_RELEASE, button->region.left, button->region.top));
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    std::vector<UI_EVENT> posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, SYS_CLOSE);
    EXPECT_TRUE(desktop.added.empty()) << "no menu opens";
}
