// The life-cycle part of the window's event handling: which child is current after the
// set-up, the states a loaded window applies again, the smallest size of a window of its
// own, maximized placement, the placement of nested windows and their members, screen
// areas, repaints, a new display, hiding, adding and removing through events,
// forwarding, and the scroll state handed to a registered scroll bar.
#include "kernel/window/window.hpp"

#include "window_members_fixture.hpp"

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

// ---------------------------------------------------------------------------------------
// Set-up, placement and screen areas
// ---------------------------------------------------------------------------------------

// A recorder standing for a frame button whose status shows the window's state.
RECORDER *FrameButton(std::uint16_t numberId, std::uint16_t shown)
{
    auto *button = new RECORDER(u"button", 0, OBJF_SUPPORT);
    button->numberId = numberId;
    button->status |= shown;
    return button;
}

// A window that notes its status and the payload when it is asked to minimize or
// maximize itself.
class STATE_WINDOW : public KIND_WINDOW
{
public:
    using KIND_WINDOW::KIND_WINDOW;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_MINIMIZE || event.eventType == SYS_MAXIMIZE)
        {
            statusWhenAsked = status;
            payload = event.detail.payload;
        }
        return KIND_WINDOW::HandleEvent(event);
    }
    std::uint16_t statusWhenAsked = 0;
    void *payload = nullptr;
};

TEST_F(WindowEvent, ALoadedWindowAppliesItsStateAgainWithoutDrawing)
{
    struct CASE
    {
        const char *what;
        std::uint16_t state;      // as loaded
        std::uint16_t buttonShow; // what the frame button already shows
        bool nested;
        EVENT_TYPE sent; // to itself; 0 none
    } cases[] = {
        {"minimized", OBJS_MINIMIZED, 0, false, SYS_MINIMIZE},
        {"maximized", OBJS_MAXIMIZED, 0, false, SYS_MAXIMIZE},
        {"minimized, and the button shows it", OBJS_MINIMIZED, OBJS_MINIMIZED, false, 0},
        {"maximized, and the button shows it", OBJS_MAXIMIZED, OBJS_MAXIMIZED, false, 0},
        {"a nested window", OBJS_MINIMIZED, 0, true, 0},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW outer(0, 0, 60, 20, 0, 0);
        auto *window = new STATE_WINDOW(u"window", 0, {0, 0, 39, 11});
        auto *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT);
        window->AddObject(
            FrameButton(c.state == OBJS_MINIMIZED ? NUMID_MINIMIZE : NUMID_MAXIMIZE, c.buttonShow));
        window->AddObject(icon);
        window->status |= c.state;
        if (c.nested) outer.AddObject(window);

        window->received.clear();
        UI_WINDOW_OBJECT::display = &textScreen;
        window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        const bool sent = c.sent && window->Count(c.sent) == 1;
        EXPECT_EQ(sent, c.sent != 0) << c.what;
        if (c.sent)
        {
            // The state is sent to be applied from scratch, inside the guard that keeps
            // it from being drawn.
            EXPECT_EQ(window->statusWhenAsked & c.state, 0) << c.what;
            EXPECT_TRUE(window->statusWhenAsked & OBJS_IN_CALLBACK) << c.what;
            EXPECT_EQ(window->payload, window) << c.what;
            EXPECT_EQ(window->status & OBJS_IN_CALLBACK, 0) << c.what;
        }
        EXPECT_EQ(window->minimizeIcon, c.sent == SYS_MINIMIZE ? icon : nullptr) << c.what;
        if (!c.nested) delete window;
    }
}

TEST_F(WindowEvent, AConvertedMinimizedWindowKeepsItsRestoreRegionInCellsUntilSetUp)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.AddObject(FrameButton(NUMID_MAXIMIZE, OBJS_MAXIMIZED));
    window.status |= OBJS_MAXIMIZED;
    window.restoreRegion = {1, 2, 10, 5};
    Show(window, graphicsScreen);
    EXPECT_EQ(window.restoreRegion, (UI_RECT{8, 32, 80, 80}));

    // A new display takes it back to cells, and every member hears of the change.
    auto *field = new RECORDER(u"field");
    window.AddObject(field);
    window.HandleEvent(UI_EVENT(SYS_NEW_SCREEN, 0));
    EXPECT_EQ(window.restoreRegion, (UI_RECT{1, 2, 10, 5}));
    EXPECT_EQ(field->Count(SYS_NEW_SCREEN), 1);
    EXPECT_EQ(window.screenId, 0);
}

TEST_F(WindowEvent, AMinimizedWindowsIconHearsOfANewDisplayOnce)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT);
    auto *title = new RECORDER(u"title", ID_TITLE, OBJF_SUPPORT);
    window.AddObject(icon);
    window.AddObject(title);
    Show(window, textScreen);
    window.status |= OBJS_MINIMIZED;
    window.minimizeIcon = icon;
    window.HandleEvent(UI_EVENT(SYS_NEW_SCREEN, 0));
    EXPECT_EQ(icon->Count(SYS_NEW_SCREEN), 1);
    EXPECT_EQ(title->Count(SYS_NEW_SCREEN), 1);
}

TEST_F(WindowEvent, AWindowOfItsOwnKeepsItsSmallestSize)
{
    struct CASE
    {
        const char *what;
        bool graphics;
        int where; // 0 top level, 1 nested window, 2 child window in a container
        UI_RECT region;
    } cases[] = {
        {"text display", false, 0, {2, 3, 13, 5}},
        // 12 cells of 8 pixels wide, one cell of 16 pixels and two borders of 4 high.
        {"graphics display", true, 0, {16, 48, 111, 71}},
        {"a nested window keeps its size", false, 1, {2, 3, 6, 3}},
        {"a child window keeps a size of its own", false, 2, {2, 3, 13, 5}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW outer(0, 0, 60, 20, 0, c.where == 2 ? OBJA_CHILD_WINDOW : 0);
        auto *window = new UIW_WINDOW(2, 3, 5, 1, 0, c.where == 2 ? OBJA_CHILD_WINDOW : 0);
        if (c.where) outer.AddObject(window);
        Show(c.where ? outer : *window, c.graphics ? static_cast<UI_SCREEN &>(graphicsScreen) : textScreen);
        EXPECT_EQ(window->region, c.region) << c.what << ": " << Describe(window->region);
        if (!c.where) delete window;
    }

    // A larger window is left alone.
    UIW_WINDOW large(2, 3, 30, 8, 0, 0);
    Show(large, textScreen);
    EXPECT_EQ(large.region, (UI_RECT{2, 3, 31, 10}));
}

TEST_F(WindowEvent, AMaximizedWindowTakesTheWholeScreen)
{
    struct CASE
    {
        const char *what;
        bool graphics;
        bool border;
        UI_RECT region;
    } cases[] = {
        {"text display", false, false, {0, 0, 79, 24}},
        // The shadow of the border falls off the screen.
        {"text display with a border", false, true, {0, 0, 80, 25}},
        {"graphics display with a border", true, true, {0, 0, 639, 479}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(5, 5, 20, 5, 0, 0);
        window.AddObject(FrameButton(NUMID_MAXIMIZE, OBJS_MAXIMIZED));
        if (c.border)
            window.AddObject(new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT | OBJF_FULL_REGION,
                                          OBJA_FRAME | OBJA_NEVER_CURRENT));
        window.status |= OBJS_MAXIMIZED;
        Show(window, c.graphics ? static_cast<UI_SCREEN &>(graphicsScreen) : textScreen);
        EXPECT_EQ(window.region, c.region) << c.what << ": " << Describe(window.region);
    }
}

TEST_F(WindowEvent, TheScreenAreaLeavesOutTheShadowAndWhatTheParentHides)
{
    struct CASE
    {
        const char *what;
        bool border;
        bool maximized;
        bool nested;
        UI_RECT area;
    } cases[] = {
        {"a plain window", false, false, false, {10, 4, 29, 9}},
        {"a window with a border", true, false, false, {10, 4, 28, 8}},
        {"a maximized window with a border", true, true, false, {0, 0, 80, 25}},
        // The parent's client area (0, 0, 19, 9), one column wider for the shadow.
        {"a nested window", false, false, true, {10, 4, 20, 9}},
    };
    for (const CASE &c : cases)
    {
        FILL_SCREEN screen(true);
        screen.columns = 80;
        screen.lines = 25;
        UIW_WINDOW outer(0, 0, 20, 10, 0, 0);
        auto *window = new UIW_WINDOW(10, 4, 20, 6, 0, c.nested ? OBJA_CHILD_WINDOW : 0);
        if (c.border)
            window->AddObject(new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT | OBJF_FULL_REGION,
                                           OBJA_FRAME | OBJA_NEVER_CURRENT));
        if (c.maximized)
        {
            window->AddObject(FrameButton(NUMID_MAXIMIZE, OBJS_MAXIMIZED));
            window->status |= OBJS_MAXIMIZED;
        }
        if (c.nested) outer.AddObject(window);
        ShowOn(c.nested ? outer : *window, screen);
        screen.areas.clear();

        window->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        ASSERT_EQ(screen.areas.size(), 1u) << c.what;
        EXPECT_EQ(screen.areas[0].screenId, window->screenId) << c.what;
        EXPECT_EQ(screen.areas[0].area, c.area) << c.what << ": " << Describe(screen.areas[0].area);
        if (!c.nested) delete window;
        UI_WINDOW_OBJECT::display = nullptr;
    }
}

TEST_F(WindowEvent, AContainerGivesItsChildWindowsTheirAreasAfterItsOwn)
{
    FILL_SCREEN screen(true);
    UIW_WINDOW container(0, 0, 60, 20, 0, OBJA_CHILD_WINDOW);
    auto *child = new UIW_WINDOW(2, 2, 20, 6, 0, OBJA_CHILD_WINDOW);
    container.AddObject(new RECORDER(u"status line"));
    container.AddObject(child);
    ShowOn(container, screen);
    screen.areas.clear();
    container.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    ASSERT_EQ(screen.areas.size(), 2u);
    EXPECT_EQ(screen.areas[0].screenId, container.screenId);
    EXPECT_EQ(screen.areas[1].screenId, child->screenId);
    EXPECT_NE(child->screenId, container.screenId);
    UI_WINDOW_OBJECT::display = nullptr;
}

TEST_F(WindowEvent, ARepaintLaysTheWindowOutAgainFirst)
{
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        std::int16_t kind;
        bool shown;
        int parentRelayouts;
        int ownRelayouts;
    } cases[] = {
        {"a nested window", 0, 0, true, 0, 1},
        {"a full-region window asks its parent", OBJF_FULL_REGION, 0, true, 1, 1},
        {"a scroll bar is only drawn", 0, ID_SCROLL_BAR, true, 0, 0},
        {"a window off the screen", 0, 0, false, 0, 0},
    };
    for (const CASE &c : cases)
    {
        KIND_WINDOW outer(u"outer", 0, {0, 0, 59, 19});
        auto *window = new KIND_WINDOW(u"window", c.kind, {2, 2, 21, 7}, c.flags);
        outer.AddObject(window);
        if (c.shown) Show(outer, textScreen);
        outer.received.clear();
        window->received.clear();

        EXPECT_EQ(window->HandleEvent(UI_EVENT(SYS_REPAINT, 0)), SYS_REPAINT) << c.what;
        EXPECT_EQ(outer.Count(SYS_RELAYOUT), c.parentRelayouts) << c.what;
        // The parent's relayout reaches the window too.
        EXPECT_EQ(window->Count(SYS_RELAYOUT), c.ownRelayouts) << c.what;
        if (c.shown)
        {
            EXPECT_GE(window->Count(SYS_SHOW_INACTIVE), 1) << c.what;
        }
    }
}

} // namespace
