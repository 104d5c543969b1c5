// The window's scrolling: the ranges computed from the children's positions and handed
// to the scroll bars, scrolling by a delta with its clamping, the offset that moves the
// children (or, in a container, the child windows themselves), and what the shift
// leaves on the text screen.
#include "kernel/window/window.hpp"

#include "window_members_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using WindowScroll = WINDOW_TEST;

// A scroll bar that registers with its window and keeps every scroll event it is sent.
class BAR : public RECORDER
{
public:
    explicit BAR(std::int16_t registration) : RECORDER(u"bar", ID_SCROLL_BAR, OBJF_SUPPORT)
    {
        registerAs = registration;
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_SCROLL_VERTICAL || event.eventType == SYS_SCROLL_HORIZONTAL)
            scrolls.push_back(event.detail.scrollState);
        return RECORDER::HandleEvent(event);
    }
    std::vector<UI_SCROLL_STATE> scrolls;
};

struct RANGE
{
    std::int16_t minimum, maximum, showing;
    bool operator==(const RANGE &) const = default;
};

std::string Describe(const UI_SCROLL_STATE &s)
{
    return "current " + std::to_string(s.current) + " minimum " + std::to_string(s.minimum) + " maximum " +
           std::to_string(s.maximum) + " showing " + std::to_string(s.showing);
}

UI_EVENT ScrollEvent(EVENT_TYPE type, std::int16_t delta)
{
    return UI_EVENT(type, 0, UI_SCROLL_STATE{0, 0, 0, 0, delta});
}

// ---------------------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------------------

TEST_F(WindowScroll, TheRangesFollowTheChildrenAndReachTheScrollBars)
{
    struct CHILD
    {
        UI_RECT relative;
        std::uint16_t flags;
    };
    struct CASE
    {
        const char *what;
        bool graphics;
        bool container;
        std::vector<CHILD> children;
        RANGE vertical, horizontal;
    } cases[] = {
        // The window's client area is 20 x 10 cells on the text display, 160 x 160 pixels
        // on the graphics display.
        {"children inside the client area",
         false,
         false,
         {{{0, 0, 9, 0}, 0}, {{2, 3, 15, 4}, 0}},
         {0, 0, 10},
         {0, 0, 20}},
        {"a child on the last line and column", false, false, {{{0, 9, 19, 9}, 0}}, {0, 1, 10}, {0, 1, 20}},
        {"a child below", false, false, {{{0, 0, 9, 0}, 0}, {{0, 14, 9, 14}, 0}}, {0, 6, 10}, {0, 0, 20}},
        {"a child at a negative position", false, false, {{{-4, -3, 5, 4}, 0}}, {-3, 0, 10}, {-4, 0, 20}},
        {"no children", false, false, {}, {0, 0, 10}, {0, 0, 20}},
        // One cell width past the last line, not one cell height.
        {"graphics: a child on the last line",
         true,
         false,
         {{{0, 100, 50, 159}, OBJF_PIXEL}},
         {0, 8, 160},
         {0, 0, 160}},
        // A container keeps a cell around its child windows and scrolls to their edges.
        {"a container", false, true, {{{-2, -1, 25, 12}, 0}}, {-2, 4, 10}, {-3, 7, 20}},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 20, 10, 0, c.container ? OBJA_CHILD_WINDOW : 0);
        auto *vertical = new BAR(QUERY_SET_VT_SCROLL_BAR);
        auto *horizontal = new BAR(QUERY_SET_HZ_SCROLL_BAR);
        window.AddObject(vertical);
        window.AddObject(horizontal);
        for (const CHILD &child : c.children)
        {
            UI_WINDOW_OBJECT *object = c.container ? static_cast<UI_WINDOW_OBJECT *>(new KIND_WINDOW(
                                                         u"child", 0, {0, 0, 9, 9}, 0, OBJA_CHILD_WINDOW))
                                                   : new RECORDER(u"child", 0, child.flags);
            object->relativeRegion = child.relative;
            window.AddObject(object);
        }
        Show(window, c.graphics ? static_cast<UI_SCREEN &>(graphicsScreen) : textScreen);

        const UI_SCROLL_STATE &v = window.verticalScroll;
        const UI_SCROLL_STATE &h = window.horizontalScroll;
        EXPECT_EQ((RANGE{v.minimum, v.maximum, v.showing}), c.vertical) << c.what << ": " << Describe(v);
        EXPECT_EQ((RANGE{h.minimum, h.maximum, h.showing}), c.horizontal) << c.what << ": " << Describe(h);
        EXPECT_EQ(v.current, 0) << c.what;
        EXPECT_EQ(h.current, 0) << c.what;
        // The bars were told, each once, what the window keeps.
        EXPECT_EQ(vertical->Count(SYS_SET_VERTICAL_SCROLL), 1) << c.what;
        EXPECT_EQ(Describe(vertical->scroll), Describe(v)) << c.what;
        EXPECT_EQ(horizontal->Count(SYS_SET_HORIZONTAL_SCROLL), 1) << c.what;
        EXPECT_EQ(Describe(horizontal->scroll), Describe(h)) << c.what;
    }
}

TEST_F(WindowScroll, FullRegionChildrenAreLeftOutOfTheRanges)
{
    UIW_WINDOW window(0, 0, 20, 10, 0, 0);
    auto *list = new RECORDER(u"list", 0, OBJF_FULL_REGION);
    list->relativeRegion = {0, 0, 60, 60};
    window.AddObject(list);
    window.AddObject(new RECORDER(u"field"));
    Show(window, textScreen);
    const UI_RECT client = window.ClientRegion();
    EXPECT_EQ(window.verticalScroll.maximum, 0);
    EXPECT_EQ(window.horizontalScroll.maximum, 0);
    EXPECT_EQ(window.verticalScroll.showing, client.Height());
    EXPECT_EQ(window.horizontalScroll.showing, client.Width());
}

TEST_F(WindowScroll, UpdatingTheRangesThroughTheEventRepaintsTheBars)
{
    UIW_WINDOW window(0, 0, 20, 10, 0, 0);
    auto *vertical = new BAR(QUERY_SET_VT_SCROLL_BAR);
    auto *horizontal = new BAR(QUERY_SET_HZ_SCROLL_BAR);
    window.AddObject(vertical);
    window.AddObject(horizontal);
    Show(window, textScreen);
    window.AddObject(new RECORDER(u"child", 0, 0, 0, {0, 20, 9, 20}));

    EXPECT_EQ(window.HandleEvent(UI_EVENT(SYS_UPDATE_SCROLL_RANGES, 0)), SYS_UPDATE_SCROLL_RANGES);
    EXPECT_EQ(window.verticalScroll.maximum, 12);
    EXPECT_EQ(vertical->scroll.maximum, 12);
    EXPECT_EQ(vertical->Count(SYS_REPAINT), 1);
    EXPECT_EQ(horizontal->Count(SYS_REPAINT), 1);
}

// ---------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------

TEST_F(WindowScroll, ScrollingClampsToTheRangeAndMovesTheChildrenByWhatItTook)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE type;
        std::int16_t start; // scrolled there first
        std::int16_t delta;
        std::uint16_t windowFlags; // set after the window is shown
        std::int16_t current;      // afterwards
        std::int16_t taken;        // the delta the bar is told; 0: the bar hears nothing
    } cases[] = {
        {"down", SYS_SCROLL_VERTICAL, 0, 3, 0, 3, 3},
        {"down by 3 one short of the end", SYS_SCROLL_VERTICAL, 5, 3, 0, 6, 1},
        {"past the end", SYS_SCROLL_VERTICAL, 6, 2, 0, 6, 0},
        {"by nothing", SYS_SCROLL_VERTICAL, 2, 0, 0, 2, 0},
        {"up past the start", SYS_SCROLL_VERTICAL, 2, -5, 0, 0, -2},
        {"up at the start", SYS_SCROLL_VERTICAL, 0, -1, 0, 0, 0},
        {"a window that scrolls itself", SYS_SCROLL_VERTICAL, 0, 2, WINF_NO_AUTO_SCROLL, 0, 0},
        {"right", SYS_SCROLL_HORIZONTAL, 0, 4, 0, 4, 4},
        {"right past the end", SYS_SCROLL_HORIZONTAL, 9, 4, 0, 11, 2},
    };
    for (const CASE &c : cases)
    {
        // Vertical range 0 to 6, horizontal 0 to 11.
        UIW_WINDOW window(0, 0, 20, 10, 0, 0);
        const bool vertical = c.type == SYS_SCROLL_VERTICAL;
        auto *bar = new BAR(vertical ? QUERY_SET_VT_SCROLL_BAR : QUERY_SET_HZ_SCROLL_BAR);
        auto *top = new RECORDER(u"top", 0, 0, 0, {0, 0, 9, 0});
        window.AddObject(bar);
        window.AddObject(top);
        window.AddObject(new RECORDER(u"bottom", 0, 0, 0, {0, 14, 29, 14}));
        Show(window, textScreen);
        if (c.start) window.HandleEvent(ScrollEvent(c.type, c.start));
        window.windowFlags |= c.windowFlags;
        bar->scrolls.clear();
        top->received.clear();

        window.HandleEvent(ScrollEvent(c.type, c.delta));
        const UI_SCROLL_STATE &state = vertical ? window.verticalScroll : window.horizontalScroll;
        EXPECT_EQ(state.current, c.current) << c.what;
        // The offset is minus the position, and the children sit at it.
        EXPECT_EQ(vertical ? window.scrollRegion.top : window.scrollRegion.left, -c.current) << c.what;
        EXPECT_EQ(vertical ? top->region.top : top->region.left, -c.current) << c.what;
        if (c.taken)
        {
            ASSERT_EQ(bar->scrolls.size(), 1u) << c.what;
            EXPECT_EQ(bar->scrolls[0].delta, c.taken) << c.what;
            EXPECT_EQ(bar->scrolls[0].current, c.current) << c.what;
            EXPECT_EQ(top->Count(SYS_RELAYOUT), 1) << c.what;
        }
        else
        {
            // Nothing changed: nothing is told, placed or drawn again.
            EXPECT_TRUE(bar->scrolls.empty()) << c.what;
            EXPECT_TRUE(top->received.empty()) << c.what;
        }
    }
}

TEST_F(WindowScroll, ScrollingUpToAChildAboveTheOriginMakesTheOffsetPositive)
{
    UIW_WINDOW window(0, 0, 20, 10, 0, 0);
    auto *above = new RECORDER(u"above", 0, 0, 0, {0, 0, 9, 0});
    above->relativeRegion = {0, -3, 9, -3};
    window.AddObject(above);
    window.AddObject(new RECORDER(u"field"));
    Show(window, textScreen);
    EXPECT_EQ(window.verticalScroll.minimum, -3);
    EXPECT_EQ(above->region.top, -3);

    window.HandleEvent(ScrollEvent(SYS_SCROLL_VERTICAL, -3));
    EXPECT_EQ(window.verticalScroll.current, -3);
    EXPECT_EQ(window.scrollRegion.top, 3);
    EXPECT_EQ(above->region.top, 0);
    // Back at the start the range was worked out again and still reaches the child.
    EXPECT_EQ(window.verticalScroll.minimum, -3);
}

TEST_F(WindowScroll, AContainerMovesItsChildWindowsInstead)
{
    UIW_WINDOW container(0, 0, 20, 10, 0, OBJA_CHILD_WINDOW);
    auto *child = new KIND_WINDOW(u"child", 0, {0, 0, 14, 14}, 0, OBJA_CHILD_WINDOW);
    container.AddObject(child);
    Show(container, textScreen);
    ASSERT_GT(container.verticalScroll.maximum, 2);

    container.HandleEvent(ScrollEvent(SYS_SCROLL_VERTICAL, 2));
    EXPECT_EQ(container.verticalScroll.current, 2);
    EXPECT_EQ(child->relativeRegion.top, -2);
    EXPECT_EQ(child->relativeRegion.bottom, 12);
    EXPECT_EQ(child->region.top, -2);
    EXPECT_EQ(container.scrollRegion.top, 0);
}

// A full-region child fills what the others leave free; placed again on its own while
// the others scroll, it would take the free rectangle left once its own area is cut out.
TEST_F(WindowScroll, AFullRegionChildStaysWhereItIsWhileTheOthersScroll)
{
    UIW_WINDOW window(0, 0, 20, 10, 0, 0);
    auto *list = new RECORDER(u"list", 0, OBJF_FULL_REGION);
    auto *field = new RECORDER(u"field", 0, 0, 0, {0, 0, 9, 0});
    window.AddObject(list);
    window.AddObject(field);
    window.AddObject(new RECORDER(u"bottom", 0, 0, 0, {0, 14, 9, 14}));
    Show(window, textScreen);
    const UI_RECT listRegion = list->region;
    const UI_RECT fieldRegion = field->region;
    ASSERT_GT(window.verticalScroll.maximum, 2);

    window.HandleEvent(ScrollEvent(SYS_SCROLL_VERTICAL, 2));
    EXPECT_EQ(field->region.top, fieldRegion.top - 2);
    EXPECT_EQ(list->region, listRegion) << Describe(list->region);
    EXPECT_EQ(list->Count(SYS_RELAYOUT), 0);
}

// ---------------------------------------------------------------------------------------
// On the screen
// ---------------------------------------------------------------------------------------

using WindowScrollDrawing = WINDOW_EVENT_TEST;

TEST_F(WindowScrollDrawing, ShiftingDrawsTheClientAreaAgainWithTheChildrenMoved)
{
    UIW_WINDOW window(10, 4, 20, 5, 0, 0); // (10, 4, 29, 8)
    std::vector<LABEL *> lines;
    for (std::int16_t i = 0; i < 8; ++i)
    {
        std::u16string text = u"Line ";
        text += static_cast<char16_t>(u'0' + i);
        lines.push_back(new LABEL(text, {0, i, 9, i}));
        window.AddObject(lines.back());
    }
    ShowOn(window, *screen, true);
    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    EXPECT_EQ(Text(4, 10, 15), "Line 0");
    EXPECT_EQ(Text(8, 10, 15), "Line 4");
    EXPECT_EQ(window.verticalScroll.maximum, 4);

    window.HandleEvent(ScrollEvent(SYS_SCROLL_VERTICAL, 2));
    for (int line = 4; line <= 8; ++line)
        EXPECT_EQ(Text(line, 10, 15), "Line " + std::to_string(line - 2)) << line;
    // What scrolled below the window's area is not drawn there.
    EXPECT_EQ(Attribute(10, 9), 0x90);
    EXPECT_EQ(Text(9, 10, 15), std::string(6, ' '));
}

} // namespace
