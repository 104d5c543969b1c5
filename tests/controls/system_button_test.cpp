// The system button on the headless text screen: its place and look, the standard menu
// enabled by the window's state, the own menu, the quick second press that closes the
// window, and its stored record.
#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/system_button.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

std::string Plain(const TRV_ICHAR *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// The system buttons start their press timing at the first event any of them handles;
// the clock then moves on, so that no test's presses are timed from another test's.
class SystemButtonTest : public WINDOW_EVENT_TEST
{
protected:
    SystemButtonTest()
    {
        UIW_SYSTEM_BUTTON(std::uint16_t{0}).HandleEvent(UI_EVENT(SYS_NONE, 0));
        machine.host.Clock().Advance(10'000);
    }
    void Show(UI_WINDOW_OBJECT &shown)
    {
        shown.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        shown.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    // The items of menu by text: whether each can be chosen.
    static std::map<std::string, bool> Enabled(UIW_POP_UP_MENU &menu)
    {
        std::map<std::string, bool> enabled;
        for (UI_LIST_NODE *node = menu.first; node; node = node->next)
        {
            auto *item = static_cast<UIW_POP_UP_ITEM *>(node);
            if (item->text && *item->text) enabled[Plain(item->text)] = !(item->flags & OBJF_NON_SELECTABLE);
        }
        return enabled;
    }
    // Two presses in quick succession, each released where it was pressed.
    void DoubleClick(UIW_SYSTEM_BUTTON &button)
    {
        const UI_POINT at = {button.region.left, button.region.top};
        button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, at.column, at.line));
        Post(Mouse(MOUSE_LEFT_RELEASE, at.column, at.line));
        button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, at.column, at.line));
    }
    std::vector<EVENT_TYPE> QueuedTypes()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : Queued())
            types.push_back(event.eventType);
        return types;
    }
    bool DesktopReceived(EVENT_TYPE type) const
    {
        for (const UI_EVENT &event : desktop.received)
            if (event.eventType == type) return true;
        return false;
    }
};

} // namespace

TEST_F(SystemButtonTest, SitsAtTheLeftOfTheTitleLineShowingItsDecoration)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    Show(window);
    EXPECT_EQ(Plain(button->text), "[-]");
    EXPECT_EQ(button->region.left, window.region.left);
    EXPECT_EQ(button->region.top, window.region.top);
    EXPECT_EQ(button->region.right - button->region.left + 1, 3);
    EXPECT_EQ(button->region.top, button->region.bottom);
    EXPECT_EQ(button->numberId, NUMID_SYSTEM);
    EXPECT_EQ(button->hotKey, HOT_KEY_SYSTEM);
    EXPECT_TRUE(button->advancedFlags & OBJA_NEVER_CURRENT);
    EXPECT_EQ(button->flags, 0x0225);
}

TEST_F(SystemButtonTest, StandardMenuIsEnabledByTheWindowsState)
{
    struct CASE
    {
        const char *name;
        bool frameButtons;
        std::uint16_t state;
        std::map<std::string, bool> enabled;
    } cases[] = {
        {"no frame buttons",
         false,
         0,
         {{"&Restore", false},
          {"&Move", true},
          {"&Size", true},
          {"Mi&nimize", false},
          {"Ma&ximize", false},
          {"&Close", true}}},
        {"maximized",
         true,
         OBJS_MAXIMIZED,
         {{"&Restore", true},
          {"&Move", false},
          {"&Size", false},
          {"Mi&nimize", true},
          {"Ma&ximize", false},
          {"&Close", true}}},
        {"minimized",
         true,
         OBJS_MINIMIZED,
         {{"&Restore", true},
          {"&Move", true},
          {"&Size", false},
          {"Mi&nimize", false},
          {"Ma&ximize", true},
          {"&Close", true}}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        desktop.windows.first = desktop.windows.last = nullptr;
        UIW_WINDOW window(5, 3, 40, 10, 0, 0);
        UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
        window.AddObject(button);
        if (c.frameButtons)
        {
            window.AddObject(new UIW_MINIMIZE_BUTTON);
            window.AddObject(new UIW_MAXIMIZE_BUTTON);
        }
        Show(window);
        window.status |= c.state;
        ASSERT_NE(button->standardMenu, nullptr);

        EXPECT_EQ(button->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0)), ACT_ACTIVATE);
        ASSERT_EQ(desktop.windows.first, button->standardMenu) << "the menu opens on the desktop";
        EXPECT_EQ(Enabled(*button->standardMenu), c.enabled);
        EXPECT_EQ(button->standardMenu->parent, button);
        EXPECT_EQ(button->standardMenu->relativeRegion.left, window.region.left);
        // Below the button, or below a minimized window's icon; a line lower on the text display.
        const UI_RECT &anchor = (c.state & OBJS_MINIMIZED) ? window.region : button->region;
        EXPECT_EQ(button->standardMenu->relativeRegion.top, anchor.bottom + 1);
        // The first item that can be chosen is current.
        auto *current = static_cast<UI_WINDOW_OBJECT *>(button->standardMenu->current);
        ASSERT_NE(current, nullptr);
        EXPECT_FALSE(current->flags & OBJF_NON_SELECTABLE);
        EXPECT_TRUE(current->status & OBJS_CURRENT);
        desktop.windows.first = desktop.windows.last = nullptr;
    }
}

TEST_F(SystemButtonTest, PressingWhileTheMenuIsOpenDoesNothing)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    Show(window);
    button->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    button->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(desktop.added.size(), 1u);
    desktop.windows.first = desktop.windows.last = nullptr;
}

TEST_F(SystemButtonTest, OwnMenuWithoutItemsIsAPlainButtonAndWithItemsOpens)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    auto *plain = new UIW_SYSTEM_BUTTON(std::uint16_t{0});
    window.AddObject(plain);
    Show(window);
    plain->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_TRUE(desktop.added.empty());

    UI_ITEM items[] = {{-30, nullptr, u"&Hello", 0}, {ID_END, nullptr, nullptr, 0}};
    UIW_WINDOW other(5, 3, 40, 10, 0, 0);
    auto *own = new UIW_SYSTEM_BUTTON(items);
    other.AddObject(own);
    Show(other);
    EXPECT_NE(own->Query(QUERY_GET_FIRST, nullptr, 0), nullptr) << "the items are the menu's";
    own->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_EQ(desktop.added.size(), 1u);
    EXPECT_EQ(desktop.added[0], &own->menu);
    desktop.windows.first = desktop.windows.last = nullptr;
}

TEST_F(SystemButtonTest, QuickSecondPressClosesTheWindowOrTheChildWindow)
{
    {
        SCOPED_TRACE("top-level window");
        UIW_WINDOW window(5, 3, 40, 10, 0, 0);
        UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
        window.AddObject(button);
        Show(window);
        DoubleClick(*button);
        EXPECT_TRUE(DesktopReceived(SYS_CLOSE_TEMPORARY));
        EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{SYS_CLOSE});
        desktop.windows.first = desktop.windows.last = nullptr;
    }
    machine.host.Clock().Advance(10'000);
    {
        SCOPED_TRACE("child window");
        UIW_WINDOW container(0, 0, 80, 25, 0, OBJA_CHILD_WINDOW);
        auto *child = new UIW_WINDOW(5, 3, 40, 10, 0, OBJA_CHILD_WINDOW);
        UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
        child->AddObject(button);
        container.AddObject(child);
        Show(container);
        DoubleClick(*button);
        EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{SYS_CHILD_CLOSE});
        desktop.windows.first = desktop.windows.last = nullptr;
    }
    machine.host.Clock().Advance(10'000);
    {
        SCOPED_TRACE("own menu without a close item");
        UI_ITEM items[] = {{-30, nullptr, u"&Hello", 0}, {ID_END, nullptr, nullptr, 0}};
        UIW_WINDOW window(5, 3, 40, 10, 0, 0);
        auto *button = new UIW_SYSTEM_BUTTON(items);
        window.AddObject(button);
        Show(window);
        desktop.received.clear();
        DoubleClick(*button);
        EXPECT_FALSE(DesktopReceived(SYS_CLOSE_TEMPORARY));
        EXPECT_TRUE(QueuedTypes().empty()) << "the release is used up and nothing is posted";
        desktop.windows.first = desktop.windows.last = nullptr;
    }
}

// A double click is two presses on the same button: a press on one window's button, then
// soon after on another's, opens the second window's menu and closes nothing.
TEST_F(SystemButtonTest, QuickPressesOnTwoWindowsButtonsOpenTheSecondMenu)
{
    UIW_WINDOW first(5, 3, 40, 10, 0, 0);
    UIW_WINDOW second(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *firstButton = UIW_SYSTEM_BUTTON::CreateStandard();
    UIW_SYSTEM_BUTTON *secondButton = UIW_SYSTEM_BUTTON::CreateStandard();
    first.AddObject(firstButton);
    second.AddObject(secondButton);
    Show(first);
    Show(second);
    firstButton->HandleEvent(Mouse(MOUSE_LEFT_PRESS, firstButton->region.left, firstButton->region.top));
    desktop.windows.first = desktop.windows.last = nullptr;
    machine.host.Clock().Advance(200);
    secondButton->HandleEvent(Mouse(MOUSE_LEFT_PRESS, secondButton->region.left, secondButton->region.top));
    EXPECT_TRUE(QueuedTypes().empty()) << "the second window is not closed";
    ASSERT_EQ(desktop.added.size(), 2u);
    EXPECT_EQ(desktop.added[1], secondButton->standardMenu);
    desktop.windows.first = desktop.windows.last = nullptr;
}

// The last press is forgotten with its button: a new button, even one made where the
// old one was, starts afresh.
TEST_F(SystemButtonTest, APressOnADeletedButtonIsNotTheFirstHalfOfADoubleClick)
{
    UIW_WINDOW window(5, 3, 40, 10, 0, 0);
    UIW_SYSTEM_BUTTON *button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    Show(window);
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    desktop.windows.first = desktop.windows.last = nullptr;
    window.RemoveObject(button);
    delete button;
    button = UIW_SYSTEM_BUTTON::CreateStandard();
    window.AddObject(button);
    Show(window);
    machine.host.Clock().Advance(100);
    button->HandleEvent(Mouse(MOUSE_LEFT_PRESS, button->region.left, button->region.top));
    EXPECT_TRUE(QueuedTypes().empty());
    EXPECT_EQ(desktop.added.size(), 2u);
    desktop.windows.first = desktop.windows.last = nullptr;
}

// The standard button (the message window's) and a loaded one show the decoration's bar
// in place on the graphics display: setting another image must not free it.
TEST(GraphicSystemButton, SettingAnImageLeavesTheDecorationsBar)
{
    WINDOW_STATICS statics;
    RECORDING_GRAPHICS screen;
    UI_WINDOW_OBJECT::display = &screen;
    UI_WINDOW_OBJECT::inputManager = nullptr;
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    UIW_BUTTON *standard = UIW_SYSTEM_BUTTON::CreateStandard();
    auto *loaded =
        static_cast<UIW_BUTTON *>(UIW_SYSTEM_BUTTON::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    window.AddObject(standard);
    window.AddObject(loaded);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    for (UIW_BUTTON *button : {standard, loaded})
    {
        EXPECT_TRUE(button->buttonFlags & BTF_CALLER_BITMAP);
        ASSERT_NE(button->bitmapArray, nullptr);
        std::uint8_t mine[7 * 3] = {};
        button->Query(QUERY_SET_BITMAP_ARRAY, mine, 0);
        EXPECT_EQ(button->bitmapArray, mine);
        window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        EXPECT_NE(button->bitmapArray, mine);
    }
}

namespace
{

class SystemButtonRecord : public RECORD_TEST
{
protected:
    UI_ITEM table[3] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(&UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_SYSTEM_BUTTON, TRV_VOIDF(&UIW_SYSTEM_BUTTON::New), UIW_SYSTEM_BUTTON::_className, 0},
        {ID_END, nullptr, nullptr, 0}};
};

} // namespace

TEST_F(SystemButtonRecord, StandardButtonStoresItsFlagsAloneAndOwnMenuFollowsThem)
{
    std::unique_ptr<UIW_SYSTEM_BUTTON> standard(UIW_SYSTEM_BUTTON::CreateStandard());
    EXPECT_EQ(Store(*standard, table), 2u);
    EXPECT_EQ(table[1].flags, 1);
    auto loaded = Load(table);
    auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(loaded.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->systemFlags, SYF_STANDARD_MENU);
    EXPECT_EQ(button->numberId, NUMID_SYSTEM);

    UI_ITEM items[] = {
        {-30, nullptr, u"&Hello", 0}, {-31, nullptr, u"&World", 0}, {ID_END, nullptr, nullptr, 0}};
    UIW_SYSTEM_BUTTON own(items);
    EXPECT_GT(Store(own, table), 2u);
    loaded = Load(table);
    button = dynamic_cast<UIW_SYSTEM_BUTTON *>(loaded.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->systemFlags, 0);
    int count = 0;
    for (UI_LIST_NODE *node = button->menu.first; node; node = node->next)
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(button->menu.parent, button);
}

// The own menu belongs to the button whatever its record says: the desktop must never
// delete it when it closes.
TEST_F(SystemButtonRecord, AnOwnMenuReadWithoutItsBuiltInFlagsGetsThemBack)
{
    UI_ITEM items[] = {{-30, nullptr, u"&Hello", 0}, {ID_END, nullptr, nullptr, 0}};
    UIW_SYSTEM_BUTTON own(items);
    own.menu.advancedFlags = 0;
    Store(own, table);
    auto loaded = Load(table);
    auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(loaded.get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->menu.advancedFlags & OBJA_TEMPORARY);
    EXPECT_TRUE(button->menu.advancedFlags & OBJA_NO_DELETE);
}

// The flags word and the own menu are the rest of the button's record: when either cannot
// be read, neither can the button, and the window holding it stops there and says so.
// Once a short flags word was taken as it came, the menu's failure stayed with the menu
// and the initialisation cleared the button's status, so that a damaged button loaded as
// a success with its menu's items missing.
TEST_F(SystemButtonRecord, AButtonWhoseFlagsOrMenuCannotBeReadIsAReadError)
{
    UI_ITEM items[] = {
        {-30, nullptr, u"&Hello", 0}, {-31, nullptr, u"&World", 0}, {ID_END, nullptr, nullptr, 0}};
    UIW_SYSTEM_BUTTON own(items);
    Store(own, table);
    const std::string stored = ReadObject(*storage, u"~OBJECT");
    {
        TRV_STORED_OBJECT base(storage.get(), u"~BASE", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        own.menu.UI_WINDOW_OBJECT::WriteObject(nullptr, storage.get(), &base, table, nullptr);
    }
    // The class id, the flags word, the menu's window-object record, then its count.
    const std::size_t count = 2 + 2 + ReadObject(*storage, u"~BASE").size();
    ASSERT_EQ(stored.substr(count, 2), std::string("\x02\x00", 2));
    std::string negative = stored;
    negative.replace(count, 2, "\xFF\xFF");
    const struct
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"cut before the flags", stored.substr(0, 2)},
        {"cut inside the flags", stored.substr(0, 3)},
        {"cut inside the menu's count", stored.substr(0, count + 1)},
        {"cut inside the menu's first item", stored.substr(0, count + 20)},
        {"a negative count", negative},
    };
    for (const auto &c : cases)
    {
        ASSERT_TRUE(WriteObject(*storage, u"~OBJECT", c.bytes, ID_SYSTEM_BUTTON)) << c.what;
        auto loaded = Load(table);
        ASSERT_NE(loaded, nullptr) << c.what;
        EXPECT_TRUE(loaded->status & OBJS_READ_ERROR) << c.what;
        // Initialised all the same.
        auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(loaded.get());
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_TRUE(button->IsKindOf(ID_SYSTEM_BUTTON)) << c.what;
        EXPECT_EQ(button->menu.parent, button) << c.what;
    }
    ASSERT_TRUE(WriteObject(*storage, u"~OBJECT", stored, ID_SYSTEM_BUTTON));
    auto loaded = Load(table);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
}
