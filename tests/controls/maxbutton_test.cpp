// The maximize and minimize buttons as support objects of a window on the headless text
// screen: the decoration of the window's state, the value they post, and presses.
#include "controls/maxbutton.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

class FrameButtonTest : public WINDOW_EVENT_TEST
{
protected:
    template <typename BUTTON> BUTTON &Add()
    {
        auto *button = new BUTTON;
        window.AddObject(button);
        return *button;
    }
    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    // Presses the button at its top-left corner and releases it at release.
    void Click(UIW_BUTTON &button, UI_POINT release)
    {
        Post(Mouse(MOUSE_LEFT_HELD, release.column, release.line));
        Post(Mouse(MOUSE_LEFT_RELEASE, release.column, release.line));
        EXPECT_EQ(button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, button.region.left, button.region.top)), ACT_PRESS_END);
    }

    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
};

} // namespace

TEST_F(FrameButtonTest, MaximizeButtonShowsAndPostsTheWindowsState)
{
    UIW_MAXIMIZE_BUTTON &button = Add<UIW_MAXIMIZE_BUTTON>();
    Show();
    EXPECT_EQ(std::u16string(button.text), u"[\u2191]");
    EXPECT_EQ(button.region.right - button.region.left + 1, 3);
    EXPECT_EQ(button.region.top, button.region.bottom);
    EXPECT_EQ(button.numberId, NUMID_MAXIMIZE);
    EXPECT_EQ(button.hotKey, HOT_KEY_MAXIMIZE);
    EXPECT_TRUE(button.advancedFlags & OBJA_NEVER_CURRENT);

    Click(button, {button.region.left, button.region.top});
    std::vector<UI_EVENT> posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, SYS_MAXIMIZE);
    EXPECT_EQ(posted[0].detail.payload, &window);

    window.status |= OBJS_MAXIMIZED;
    window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(std::u16string(button.text), u"[\u2195]");
    Click(button, {button.region.left, button.region.top});
    posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, SYS_RESTORE);
}

TEST_F(FrameButtonTest, MinimizeButtonAlwaysPostsMinimizeAndNothingWhenReleasedOutside)
{
    UIW_MINIMIZE_BUTTON &button = Add<UIW_MINIMIZE_BUTTON>();
    window.status |= OBJS_MAXIMIZED;
    Show();
    EXPECT_EQ(std::u16string(button.text), u"[\u2193]");
    Click(button, {button.region.left, button.region.top});
    std::vector<UI_EVENT> posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, SYS_MINIMIZE);

    Click(button, {2, 8});
    EXPECT_TRUE(Queued().empty()) << "released outside, it posts nothing";
    EXPECT_FALSE(button.buttonStatus & BTS_PRESSED);
}

// Every frame button shows the decoration's image in place, so every one, made or loaded,
// marks it as the caller's.
TEST_F(FrameButtonTest, MadeAndLoadedButtonsBorrowTheDecorationsImage)
{
    auto *constructed = new UIW_MAXIMIZE_BUTTON;
    auto *loaded = static_cast<UIW_BUTTON *>(UIW_MINIMIZE_BUTTON::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(constructed->buttonFlags & BTF_CALLER_BITMAP);
    EXPECT_TRUE(loaded->buttonFlags & BTF_CALLER_BITMAP);
    EXPECT_TRUE(loaded->buttonFlags & BTF_POST_VALUE);
    EXPECT_TRUE(loaded->buttonFlags & BTF_NO_LATCH);
    EXPECT_EQ(loaded->depth, 1);
    window.AddObject(constructed);
    window.AddObject(loaded);
    Show();
    ASSERT_NE(loaded->text, nullptr);
    // Deleting the window deletes both: the decoration's texts must survive (the
    // sanitizer build catches a free of them).
}

// On the graphics display the image shown is the decoration's static bitmap: setting
// another image on a loaded button once freed it ("free(): invalid pointer").
TEST(GraphicFrameButton, SettingAnImageLeavesTheDecorationsBitmap)
{
    WINDOW_STATICS statics;
    RECORDING_GRAPHICS screen;
    UI_WINDOW_OBJECT::display = &screen;
    UI_WINDOW_OBJECT::inputManager = nullptr;
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *maximize =
        static_cast<UIW_BUTTON *>(UIW_MAXIMIZE_BUTTON::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    auto *minimize =
        static_cast<UIW_BUTTON *>(UIW_MINIMIZE_BUTTON::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    window.AddObject(maximize);
    window.AddObject(minimize);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    for (UIW_BUTTON *button : {maximize, minimize})
    {
        ASSERT_NE(button->bitmapArray, nullptr);
        const std::uint8_t *shown = button->bitmapArray;
        std::uint8_t mine[7 * 5] = {};
        button->Query(QUERY_SET_BITMAP_ARRAY, mine, 0);
        EXPECT_EQ(button->bitmapArray, mine) << "the caller's array, used in place";
        // The decoration's bitmap is still there for the next relayout.
        window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        EXPECT_EQ(button->bitmapArray, shown);
    }
}
