// Number fields inside a window: Tab and Enter reach the check through the window's
// routing, and what the user answers decides the value that stays.
#include "controls/integer.hpp"

#include "kernel/window/window.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

constexpr std::uint16_t KEY_TAB = 0x0F09;
constexpr std::uint16_t KEY_ENTER = 0x1C0D;

// Holds a shown window with two fields of the same range, so that Tab has somewhere to go. The
// tests type into the first field directly but send Tab and Enter to the window, and read the
// outcome from the reporter and the field.
class NUMBER_WINDOW_TEST : public VALUE_TEST
{
protected:
    NUMBER_WINDOW_TEST()
    {
        // The member initializers have run by now, so five is 5 and the window exists.
        first = new UIW_INTEGER(1, 1, 8, &five, u"1..10");
        second = new UIW_INTEGER(1, 2, 8, &five, u"1..10");
        window.AddObject(first);
        window.AddObject(second);
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        screen->AssignScreenArea(window.screenId, 0, 0, 79, 24);
        // This event carries window.region, so it follows the set-up and attach events.
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
        reporter.watched = first;
    }
    // Runs before the members are destroyed, so the window goes with no window manager set, and
    // the next test does not inherit this one's.
    ~NUMBER_WINDOW_TEST() override { UI_WINDOW_OBJECT::windowManager = nullptr; }

    UI_WINDOW_OBJECT *Current()
    {
        return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_GET_CURRENT, nullptr));
    }

    std::int16_t five = 5;
    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_INTEGER *first = nullptr; // owned by the window
    UIW_INTEGER *second = nullptr;
};

TEST_F(NUMBER_WINDOW_TEST, TabFromARefusedValueReportsItAndOkBringsThePreviousBack)
{
    ASSERT_EQ(Current(), first);
    // With the cursor at the end, the 0 lands behind the 5 and makes 50, outside 1..10.
    Send(*first, ACT_LINE_END);
    Type(*first, "0"); // 50
    EXPECT_EQ(Narrow(first->text), "50");
    // The answer must be in place before the key, since the report is made while the window
    // handles it.
    reporter.answer = ERROR_OK_CANCEL;
    window.HandleEvent(Key(KEY_TAB));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(LastReport(), "The number 50 is not in the range 1..10.");
    EXPECT_EQ(*first->value, 5);
    EXPECT_EQ(Narrow(first->text), "5");
}

TEST_F(NUMBER_WINDOW_TEST, EnterChecksTheCurrentFieldAndCancelKeepsTheText)
{
    Send(*first, ACT_LINE_END);
    Type(*first, "0");
    reporter.answer = 0;
    window.HandleEvent(Key(KEY_ENTER));
    ASSERT_EQ(reporter.reports.size(), 1u);
    // Unlike after OK, the refused 50 stays as the value too, and the status flag marks the check
    // as cancelled.
    EXPECT_EQ(*first->value, 50);
    EXPECT_EQ(Narrow(first->text), "50");
    EXPECT_TRUE(first->status & OBJS_CHECK_CANCELLED);
    EXPECT_EQ(Current(), first);
}

} // namespace
