// The life-cycle part of the window's event handling: which child is current after the
// set-up, the placement of nested windows and their members, hiding, adding and removing
// through events, forwarding, and the scroll state handed to a registered scroll bar.
#include "kernel/window/window.hpp"

#include "window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using WindowEvent = WINDOW_TEST;

TEST_F(WindowEvent, SetUpChoosesTheCurrentChild)
{
    struct CASE
    {
        const char *what;
        std::uint16_t windowFlags;
        std::vector<std::uint16_t> flags;  // of the children
        std::vector<std::uint16_t> status; // of the children before
        int current;                       // index of the current child afterwards
        std::vector<bool> marked;          // OBJS_CURRENT afterwards
        std::vector<bool> selected;        // OBJS_SELECTED afterwards
    } cases[] = {
        {"first selectable child",
         0,
         {OBJF_NON_SELECTABLE, 0, 0},
         {0, 0, 0},
         1,
         {false, false, false},
         {false, false, false}},
        {"the child marked current",
         0,
         {0, 0, 0},
         {OBJS_CURRENT, 0, OBJS_CURRENT},
         2,
         {false, false, true},
         {false, false, false}},
        // The first child is current for a moment, then the marked one takes over.
        {"auto-select moves the selection along",
         WINF_AUTO_SELECT,
         {0, 0},
         {OBJS_SELECTED, OBJS_CURRENT},
         1,
         {false, true},
         {false, true}},
        {"no child can be current", 0, {OBJF_NON_SELECTABLE}, {0}, -1, {false}, {false}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        window.windowFlags = c.windowFlags;
        std::vector<RECORDER *> children;
        for (std::size_t i = 0; i < c.flags.size(); ++i)
        {
            children.push_back(new RECORDER(u"child", 0, c.flags[i]));
            window.AddObject(children.back());
            children.back()->status |= c.status[i];
        }
        Show(window, textScreen);
        EXPECT_EQ(window.current, c.current < 0 ? nullptr : children[static_cast<std::size_t>(c.current)])
            << c.what;
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_EQ((children[i]->status & OBJS_CURRENT) != 0, c.marked[i]) << c.what << " " << i;
            EXPECT_EQ((children[i]->status & OBJS_SELECTED) != 0, c.selected[i]) << c.what << " " << i;
            EXPECT_EQ(children[i]->Count(SYS_SETUP), 1) << c.what;
        }
    }
}

TEST_F(WindowEvent, WithoutASelectableChildTheToolBarOrMenuTakesTheFocus)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
    auto *tools = new RECORDER(u"tools", ID_TOOL_BAR, OBJF_SUPPORT);
    auto *title = new RECORDER(u"title", ID_TITLE, OBJF_SUPPORT);
    window.AddObject(menu);
    window.AddObject(tools);
    window.AddObject(title);
    window.AddObject(new RECORDER(u"prompt", 0, OBJF_NON_SELECTABLE));
    Show(window, graphicsScreen);
    // The last one of them.
    EXPECT_EQ(window.current, tools);
    EXPECT_EQ(window.verticalScroll.delta, 16);
    EXPECT_EQ(window.horizontalScroll.delta, 16);

    // A window that cannot be selected itself leaves the focus alone.
    UIW_WINDOW plain(0, 0, 40, 10, OBJF_NON_SELECTABLE, 0);
    plain.AddObject(new RECORDER(u"tools", ID_TOOL_BAR, OBJF_SUPPORT));
    Show(plain, textScreen);
    EXPECT_EQ(plain.current, nullptr);
}

TEST_F(WindowEvent, AttachingPlacesNestedWindowsAndTheirMembers)
{
    UIW_WINDOW window(10, 5, 40, 12, 0, 0);
    auto *nested = new UIW_WINDOW(2, 1, 20, 6, OBJF_BORDER, 0);
    auto *border = new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT | OBJF_FULL_REGION, OBJA_FRAME);
    auto *field = new RECORDER(u"field", 0, 0, 0, {1, 1, 8, 1});
    nested->AddObject(border);
    nested->AddObject(field);
    window.AddObject(nested);
    Show(window, textScreen);

    EXPECT_EQ(window.screenId, 2);
    EXPECT_EQ(nested->screenId, 2);
    EXPECT_EQ(field->screenId, 2);
    EXPECT_EQ(nested->region, (UI_RECT{12, 6, 31, 11}));
    // The frame covers the whole nested window, which is all of its client area on the
    // text display; the field is placed inside, clipped to the free area it was given.
    EXPECT_EQ(border->region, (UI_RECT{12, 6, 31, 11}));
    EXPECT_EQ(FreeRects(*nested), (std::vector<UI_RECT>{{12, 6, 31, 11}}));
    EXPECT_EQ(field->region, (UI_RECT{13, 7, 20, 7}));
    EXPECT_EQ(field->clipRegion, (UI_RECT{12, 6, 31, 11}));

    // Hiding reaches every member.
    window.HandleEvent(UI_EVENT(SYS_DETACH, 0));
    for (const UI_WINDOW_OBJECT *object :
         std::vector<const UI_WINDOW_OBJECT *>{&window, nested, border, field})
        EXPECT_EQ(object->screenId, 0);
}

TEST_F(WindowEvent, ObjectsAreAddedAndRemovedThroughEvents)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *child = new RECORDER(u"child");
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    add.detail.payload = child;
    EXPECT_EQ(window.HandleEvent(add), SYS_ADD_OBJECT);
    EXPECT_EQ(window.first, child);

    UI_EVENT remove(SYS_REMOVE_OBJECT, 0);
    remove.detail.payload = child;
    EXPECT_EQ(window.HandleEvent(remove), SYS_REMOVE_OBJECT);
    EXPECT_EQ(window.first, nullptr);
    delete child;
}

TEST_F(WindowEvent, OtherCodesGoToTheCurrentChild)
{
    // A code the window has no use for itself.
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    EXPECT_EQ(window.HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0)), SYS_NONE);
    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b");
    window.AddObject(a);
    window.AddObject(b);
    window.AddObject(b);
    window.HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0));
    EXPECT_EQ(b->Count(ACT_PAGE_DOWN), 1);
    EXPECT_EQ(a->Count(ACT_PAGE_DOWN), 0);

    // A minimized window passes nothing on.
    window.status |= OBJS_MINIMIZED;
    EXPECT_EQ(window.HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0)), SYS_NONE);
    EXPECT_EQ(b->Count(ACT_PAGE_DOWN), 1);

    // Commands of 10000 and above go to the front child window of a container.
    UIW_WINDOW container(0, 0, 60, 20, 0, OBJA_CHILD_WINDOW);
    auto *back = new KIND_WINDOW(u"back", 0, {0, 0, 9, 4}, 0, OBJA_CHILD_WINDOW);
    auto *front = new KIND_WINDOW(u"front", 0, {0, 0, 9, 4}, 0, OBJA_CHILD_WINDOW);
    container.AddObject(back);
    container.AddObject(front);
    container.AddObject(back);  // current, but not last: back, front -> front, back
    container.AddObject(front); // front is current and last again
    container.current = back;   // a focus that is not the front one
    container.HandleEvent(UI_EVENT(10001, 0));
    EXPECT_EQ(front->Count(10001), 1);
    EXPECT_EQ(back->Count(10001), 0);
}

TEST_F(WindowEvent, TheScrollStateGivenReachesTheRegisteredScrollBar)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *bar = new RECORDER(u"bar", ID_SCROLL_BAR, OBJF_SUPPORT);
    bar->registerAs = QUERY_SET_VT_SCROLL_BAR;
    window.AddObject(bar);
    Show(window, textScreen);
    ASSERT_EQ(window.verticalScrollBar, bar);
    // The attach gave it the ranges once already.
    const int before = bar->Count(SYS_SET_VERTICAL_SCROLL);

    UI_EVENT vertical(SYS_SET_VERTICAL_SCROLL, 0, UI_SCROLL_STATE{2, 0, 7, 10, 1});
    EXPECT_EQ(window.HandleScroll(vertical), SYS_SET_VERTICAL_SCROLL);
    EXPECT_EQ(window.verticalScroll.maximum, 7);
    EXPECT_EQ(bar->Count(SYS_SET_VERTICAL_SCROLL), before + 1);
    EXPECT_EQ(bar->scroll.current, 2);

    // No horizontal bar is registered: the state is kept all the same.
    UI_EVENT horizontal(SYS_SET_HORIZONTAL_SCROLL, 0, UI_SCROLL_STATE{1, -1, 3, 40, 1});
    EXPECT_EQ(window.HandleScroll(horizontal), SYS_SET_HORIZONTAL_SCROLL);
    EXPECT_EQ(window.horizontalScroll.minimum, -1);
    EXPECT_EQ(bar->Count(SYS_SET_HORIZONTAL_SCROLL), 0);

    // A window has no rows or columns to show.
    for (const EVENT_TYPE type : {SYS_SHOW_CURRENT_ROW, SYS_SHOW_CURRENT_COLUMN})
    {
        UI_EVENT show(type, 0);
        EXPECT_EQ(window.HandleScroll(show), SYS_NONE);
    }
}

} // namespace
