// The press timing of the system buttons starts at the first event any of them handles,
// which counts as a press. Alone in its program, so that this test makes that first
// event.
#include "controls/system_button.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

class SystemButtonTiming : public WINDOW_EVENT_TEST
{
};

} // namespace

TEST_F(SystemButtonTiming, FirstPressSoonAfterTheFirstEventIsASecondPress)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));

    machine.host.Clock().Advance(740);
    Post(Mouse(MOUSE_LEFT_RELEASE, button->region.left, button->region.top));
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    std::vector<UI_EVENT> posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, SYS_CLOSE);
    EXPECT_TRUE(desktop.added.empty()) << "no menu opens";

    // The second press kept the time of the first: 0.76 seconds after it, a press opens
    // the menu.
    machine.host.Clock().Advance(20);
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    EXPECT_EQ(desktop.added.size(), 1u);
    desktop.windows.first = desktop.windows.last = nullptr;
}
