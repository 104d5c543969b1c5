// The window's drawing: the cells a window with children leaves on the text screen, the
// part of it an event's area redraws, the drawing state each member is given, the frame
// the window draws itself, the classes that draw themselves, the group box's colours,
// and the focus coming back from an open menu.
#include "kernel/window/window.hpp"

#include "window_members_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

constexpr std::uint8_t BACKGROUND = 0x90;      // the text screen's first cells
constexpr std::uint8_t WINDOW_COLOURS = 0xF0;  // a window in any state
constexpr std::uint8_t CURRENT_COLOURS = 0x3F; // a plain object drawn current
constexpr std::uint8_t OTHER_COLOURS = 0x70;   // a plain object in any other state
constexpr std::uint8_t OUTLINE_COLOURS = 0x7F; // frames
constexpr char TOP_LEFT = '\xDA', HORIZONTAL = '\xC4';

class WindowDrawing : public WINDOW_EVENT_TEST
{
protected:
    WindowDrawing() { deletionLog.clear(); }

    void Show(UIW_WINDOW &window) { ShowOn(window, *screen, true); }
    void ExpectAttribute(const UI_RECT &area, std::uint8_t attribute, const char *what) const
    {
        for (int line = area.top; line <= area.bottom; ++line)
            for (int column = area.left; column <= area.right; ++column)
                ASSERT_EQ(Attribute(column, line), attribute) << what << " at " << column << "," << line;
    }
};

TEST_F(WindowDrawing, AWindowFillsItsClientAreaAndItsChildrenDrawThemselves)
{
    UIW_WINDOW window(10, 4, 20, 6, 0, 0); // (10, 4, 29, 9)
    auto *name = new LABEL(u"Name", {1, 1, 8, 1});
    auto *city = new LABEL(u"City", {1, 3, 8, 3});
    window.AddObject(name);
    window.AddObject(city);
    Show(window);
    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));

    // The current child draws current, the other one active; around them the window's
    // background, and nothing outside the window.
    EXPECT_EQ(Text(5, 11, 18), "Name    ");
    EXPECT_EQ(Text(7, 11, 18), "City    ");
    ExpectAttribute({11, 5, 18, 5}, CURRENT_COLOURS, "current child");
    ExpectAttribute({11, 7, 18, 7}, OTHER_COLOURS, "other child");
    ExpectAttribute({10, 4, 29, 4}, WINDOW_COLOURS, "top line");
    ExpectAttribute({19, 5, 29, 5}, WINDOW_COLOURS, "beside the child");
    ExpectAttribute({10, 6, 29, 6}, WINDOW_COLOURS, "between the children");
    ExpectAttribute({10, 8, 29, 9}, WINDOW_COLOURS, "below");
    EXPECT_EQ(Text(6, 10, 29), std::string(20, ' '));
    ExpectAttribute({9, 3, 30, 3}, BACKGROUND, "above the window");
    ExpectAttribute({9, 10, 30, 10}, BACKGROUND, "below the window");
    ExpectAttribute({9, 4, 9, 9}, BACKGROUND, "left of the window");
    ExpectAttribute({30, 4, 30, 9}, BACKGROUND, "right of the window");
    EXPECT_EQ(window.status & OBJS_REDRAW, 0);
}

TEST_F(WindowDrawing, OnlyTheEventsAreaIsDrawnAndOnlyTheChildrenInIt)
{
    UIW_WINDOW window(10, 4, 20, 6, 0, 0);
    auto *name = new LABEL(u"Name", {1, 1, 8, 1});
    auto *city = new LABEL(u"City", {1, 3, 8, 3});
    window.AddObject(name);
    window.AddObject(city);
    Show(window);

    window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, UI_RECT{0, 7, 79, 7}));
    EXPECT_EQ(Text(7, 11, 14), "City");
    ExpectAttribute({10, 7, 10, 7}, WINDOW_COLOURS, "the area's line");
    ExpectAttribute({19, 7, 29, 7}, WINDOW_COLOURS, "the area's line");
    // The current child lies outside the area: not even it is drawn on a redraw.
    EXPECT_EQ(name->draws, 0);
    EXPECT_EQ(city->draws, 1);
    ExpectAttribute({10, 4, 29, 6}, BACKGROUND, "above the area");
    ExpectAttribute({10, 8, 29, 9}, BACKGROUND, "below the area");

    // A window that is not on the screen draws nothing at all.
    UIW_WINDOW hidden(40, 4, 20, 6, 0, 0);
    auto *label = new LABEL(u"Hidden", {1, 1, 8, 1});
    hidden.AddObject(label);
    EXPECT_EQ(hidden.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, UI_RECT{0, 0, 79, 24})), SYS_SHOW_CURRENT);
    EXPECT_EQ(label->draws, 0);
    ExpectAttribute({40, 4, 59, 9}, BACKGROUND, "hidden window");
}

// Which drawing state each member gets: the focus path (the current child, and members
// marked current) the window's own, the others the state of a bystander, and only the
// members inside the event's area unless the focus itself changes.
TEST_F(WindowDrawing, EachMemberGetsTheStateOfItsPlaceOnTheFocusPath)
{
    constexpr EVENT_TYPE NOTHING = 0;
    struct CASE
    {
        const char *what;
        EVENT_TYPE code;
        bool nested; // inside a parent whose current child is another window
        bool shown;
        // marked support, plain support, current child (outside the area), child marked
        // current, plain child, child outside the area
        EVENT_TYPE expected[6];
    } cases[] = {
        {"current",
         SYS_SHOW_CURRENT,
         false,
         true,
         {SYS_SHOW_CURRENT, SYS_SHOW_ACTIVE, SYS_SHOW_CURRENT, SYS_SHOW_CURRENT, SYS_SHOW_ACTIVE, NOTHING}},
        {"losing the focus",
         SYS_LOSE_CURRENT,
         false,
         true,
         {SYS_LOSE_CURRENT, SYS_SHOW_INACTIVE, SYS_LOSE_CURRENT, SYS_LOSE_CURRENT, SYS_SHOW_INACTIVE,
          NOTHING}},
        {"active",
         SYS_SHOW_ACTIVE,
         false,
         true,
         {SYS_SHOW_ACTIVE, SYS_SHOW_ACTIVE, NOTHING, SYS_SHOW_ACTIVE, SYS_SHOW_ACTIVE, NOTHING}},
        {"active beside the focus",
         SYS_SHOW_ACTIVE,
         true,
         true,
         {SYS_SHOW_ACTIVE, SYS_SHOW_INACTIVE, NOTHING, SYS_SHOW_ACTIVE, SYS_SHOW_INACTIVE, NOTHING}},
        {"inactive",
         SYS_SHOW_INACTIVE,
         false,
         true,
         {SYS_SHOW_INACTIVE, SYS_SHOW_INACTIVE, NOTHING, SYS_SHOW_INACTIVE, SYS_SHOW_INACTIVE, NOTHING}},
        {"not shown", SYS_SHOW_CURRENT, false, false, {NOTHING, NOTHING, NOTHING, NOTHING, NOTHING, NOTHING}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW outer(0, 0, 80, 25, 0, 0);
        auto *window = new UIW_WINDOW(0, 0, 60, 20, 0, 0);
        RECORDER *members[] = {
            new RECORDER(u"marked support", 0, OBJF_SUPPORT),
            new RECORDER(u"plain support", 0, OBJF_SUPPORT),
            new RECORDER(u"current", 0, 0, 0, {0, 0, 9, 0}),
            new RECORDER(u"marked", 0, 0, 0, {0, 5, 9, 5}),
            new RECORDER(u"plain", 0, 0, 0, {0, 6, 9, 6}),
            new RECORDER(u"outside", 0, 0, 0, {0, 15, 9, 15}),
        };
        for (RECORDER *member : members)
            window->AddObject(member);
        if (c.nested)
        {
            outer.AddObject(new RECORDER(u"the focus"));
            outer.AddObject(window);
            Show(outer);
        }
        else if (c.shown)
            Show(*window);
        else
            window->current = members[2];
        ASSERT_EQ(window->current, members[2]) << c.what;
        members[0]->status |= OBJS_CURRENT;
        members[3]->status |= OBJS_CURRENT;
        for (RECORDER *member : members)
            member->received.clear();

        // The area covers the two middle children only.
        window->HandleEvent(UI_EVENT(c.code, 0, UI_RECT{0, 5, 79, 6}));
        for (int i = 0; i < 6; ++i)
        {
            const std::vector<EVENT_TYPE> types = members[i]->Types();
            const EVENT_TYPE got = types.empty() ? NOTHING : types.front();
            EXPECT_EQ(got, c.expected[i])
                << c.what << ": " << std::string(members[i]->name.begin(), members[i]->name.end());
            EXPECT_LE(types.size(), 1u) << c.what;
        }
        if (!c.nested) delete window;
    }
}

TEST_F(WindowDrawing, OnTheTextDisplayOnlyPopUpMenusAndTemporaryWindowsDrawTheirFrame)
{
    struct CASE
    {
        const char *what;
        std::int16_t kind;
        std::uint16_t advancedFlags;
        bool frame;
    } cases[] = {
        {"plain window", 0, 0, false},
        {"temporary window", 0, OBJA_TEMPORARY, true},
        {"pop-up menu", ID_POP_UP_MENU, 0, true},
    };
    for (const CASE &c : cases)
    {
        screen->AssignScreenArea(SCREEN_ID_DESKTOP, 0, 0, 79, 24);
        screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 79, 24, backgroundPalette, 0, true, false, nullptr);
        KIND_WINDOW window(u"window", c.kind, {10, 4, 29, 9}, OBJF_BORDER, c.advancedFlags);
        Show(window);
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));

        if (c.frame)
        {
            EXPECT_EQ(Character(10, 4), TOP_LEFT) << c.what;
            EXPECT_EQ(Text(4, 11, 28), std::string(18, HORIZONTAL)) << c.what;
            EXPECT_EQ(Attribute(10, 4), OUTLINE_COLOURS) << c.what;
            // The client area inside the frame takes the window's colours.
            ExpectAttribute({11, 5, 28, 8}, WINDOW_COLOURS, c.what);
        }
        else
        {
            EXPECT_EQ(Character(10, 4), ' ') << c.what;
            ExpectAttribute({10, 4, 29, 9}, WINDOW_COLOURS, c.what);
        }
    }
}

TEST_F(WindowDrawing, ComboAndGroupBoxesDrawThemselves)
{
    struct CASE
    {
        const char *what;
        std::int16_t kind;
        std::uint16_t flags;
        std::uint16_t status;
        bool filled;
    } cases[] = {
        {"combo box", ID_COMBO_BOX, 0, 0, false},
        {"group box", ID_GROUP, 0, 0, false},
        {"group box being edited", ID_GROUP, 0, OBJS_EDIT_MODE, true},
        {"group box filling its parent", ID_GROUP, OBJF_FULL_REGION, 0, true},
        {"plain window", 0, 0, 0, true},
    };
    for (const CASE &c : cases)
    {
        screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 79, 24, backgroundPalette, 0, true, false, nullptr);
        KIND_WINDOW window(u"window", c.kind, {10, 4, 29, 9}, c.flags);
        Show(window);
        window.status |= c.status;
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
        EXPECT_EQ(Attribute(12, 6) != BACKGROUND, c.filled) << c.what;
        EXPECT_EQ(window.status & OBJS_REDRAW, 0) << c.what;
    }
}

// On a graphics display a group box has no background of its own (colour 255).
class GroupColours : public ::testing::Test
{
protected:
    GroupColours() { UI_WINDOW_OBJECT::display = &screen; }
    WINDOW_STATICS statics;
    FILL_SCREEN screen;
};

TEST_F(GroupColours, AGroupBoxTakesTheColoursOfTheFirstAncestorWithABackground)
{
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    auto *outerGroup = new KIND_WINDOW(u"outer", ID_GROUP, {1, 1, 30, 15});
    auto *innerGroup = new KIND_WINDOW(u"inner", ID_GROUP, {1, 1, 20, 10});
    outerGroup->AddObject(innerGroup);
    window.AddObject(outerGroup);
    ShowOn(window, screen);
    screen.fills.clear();

    innerGroup->Draw(UI_EVENT(SYS_SHOW_INACTIVE, 0, innerGroup->region), SYS_SHOW_INACTIVE);
    const UI_COLOR_SET *windowColours = window.ChoosePalette(SYS_SHOW_INACTIVE, 0);
    EXPECT_EQ(innerGroup->palette, windowColours);
    ASSERT_EQ(screen.fills.size(), 1u);
    EXPECT_EQ(screen.fills[0].palette, windowColours);
    EXPECT_EQ(screen.fills[0].area, innerGroup->ClientRegion());
    EXPECT_TRUE(screen.fills[0].fill);

    // Alone, a group box stands on the screen's background.
    KIND_WINDOW lone(u"lone", ID_GROUP, {0, 0, 20, 10});
    ShowOn(lone, screen);
    lone.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, lone.region), SYS_SHOW_ACTIVE);
    EXPECT_EQ(lone.palette, backgroundPalette);
}

TEST_F(WindowDrawing, LosingTheFocusWithItsMenuOpenGivesTheFocusBackToTheChild)
{
    struct CASE
    {
        const char *what;
        std::int16_t rememberedKind;
        bool back; // the remembered child is current again
    } cases[] = {
        {"a field", 0, true},
        {"an item of the menu bar", ID_PULL_DOWN_ITEM, false},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
        auto *field = new RECORDER(u"field", c.rememberedKind);
        window.AddObject(menu);
        window.AddObject(field);
        Show(window);
        menu->appObject = field;
        window.AddObject(menu);
        ASSERT_EQ(window.current, menu);
        menu->received.clear();

        window.HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, window.region));
        EXPECT_EQ(window.current, c.back ? static_cast<UI_LIST_NODE *>(field) : menu) << c.what;
        EXPECT_EQ(menu->appObject, c.back ? nullptr : field) << c.what;
        EXPECT_EQ(menu->Count(SYS_LOSE_CURRENT), 1) << c.what;
    }
}

} // namespace
