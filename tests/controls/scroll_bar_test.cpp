// The scroll bar and the slider: the buttons of each kind, the layout on both displays,
// the thumb's place, presses on the arrows and the track with their repeat, the thumb
// drag, the slider's keys, the user function of a free-standing bar, drawing on the
// text screen, and the stored record.
#include "controls/scroll_bar.hpp"

#include "controls/scroll_button.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A window that keeps the scroll events its bars send it, then scrolls as any window.
class SCROLLED_WINDOW : public UIW_WINDOW
{
public:
    using UIW_WINDOW::UIW_WINDOW;
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_SCROLL_VERTICAL || event.eventType == SYS_SCROLL_HORIZONTAL)
            scrolls.push_back(event);
        return UIW_WINDOW::HandleEvent(event);
    }
    std::vector<UI_EVENT> scrolls;
};

// What a free-standing bar's user function was given.
struct REPORT
{
    EVENT_TYPE type;
    std::int16_t current;
    EVENT_TYPE ccode;
};
std::vector<REPORT> reports;

EVENT_TYPE Reporter(UI_WINDOW_OBJECT *, UI_EVENT &event, EVENT_TYPE ccode)
{
    reports.push_back({event.eventType, event.detail.scrollState.current, ccode});
    return 0;
}

UI_SCROLL_STATE State(std::int16_t current, std::int16_t minimum, std::int16_t maximum,
                      std::int16_t showing = 1, std::int16_t delta = 1)
{
    return {current, minimum, maximum, showing, delta};
}

class ScrollBar : public WINDOW_EVENT_TEST
{
protected:
    ScrollBar() { reports.clear(); }

    // Puts a window on the screen: set up, attached, given its area and drawn.
    static void Show(UI_WINDOW_OBJECT &window)
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        Draw(window);
    }
    static void Draw(UI_WINDOW_OBJECT &window)
    {
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
    }
    void UseGraphics() { UI_WINDOW_OBJECT::display = &graphics; }
    // A vertical bar of flags added to window, which is then shown.
    static UIW_SCROLL_BAR *ShowVerticalBar(UIW_WINDOW &window, std::int16_t width, std::int16_t height,
                                           std::uint16_t flags)
    {
        auto *bar = new UIW_SCROLL_BAR(0, 0, width, height, SCRF_VERTICAL, flags);
        window.AddObject(bar);
        Show(window);
        return bar;
    }

    static UI_RECT Track(const UIW_SCROLL_BAR &bar)
    {
        return static_cast<const UI_RECT_NODE *>(bar.clientRects.first)->region;
    }
    static UI_POINT Middle(const UI_RECT &r)
    {
        return {static_cast<std::int16_t>((r.left + r.right) / 2),
                static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    }

    METRICS_SCREEN graphics{false};
};

// ---------------------------------------------------------------------------------------
// The buttons and the ids of each kind
// ---------------------------------------------------------------------------------------

TEST_F(ScrollBar, EachKindHasItsButtonsAndASupportBarTheIdsOfItsKind)
{
    struct CASE
    {
        std::uint16_t kind;
        std::uint16_t decrease, increase; // 0: none
        bool thumb;
        std::uint16_t numberId;
        std::u16string stringId;
        bool right; // OBJF_RIGHT: goes to the bottom of its window
    } cases[] = {
        {SCRF_VERTICAL, SCROLL_UP_ARROW, SCROLL_DOWN_ARROW, true, NUMID_VT_SCROLL, u"NUMID_VT_SCROLL", false},
        {SCRF_HORIZONTAL, SCROLL_LEFT_ARROW, SCROLL_RIGHT_ARROW, true, NUMID_HZ_SCROLL, u"NUMID_HZ_SCROLL",
         true},
        {SCRF_VERTICAL | SCRF_SLIDER, 0, 0, true, NUMID_VT_SCROLL, u"NUMID_VT_SCROLL", false},
        {SCRF_HORIZONTAL | SCRF_SLIDER, 0, 0, true, NUMID_HZ_SCROLL, u"NUMID_HZ_SCROLL", true},
        {SCRF_CORNER, 0, 0, false, NUMID_C_SCROLL, u"NUMID_C_SCROLL", true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.kind);
        UIW_SCROLL_BAR bar(0, 0, 1, 10, c.kind, OBJF_SUPPORT | OBJF_FULL_REGION);
        EXPECT_EQ(bar.decreaseButton ? bar.decreaseButton->kind : 0, c.decrease);
        EXPECT_EQ(bar.increaseButton ? bar.increaseButton->kind : 0, c.increase);
        ASSERT_EQ(bar.thumbButton != nullptr, c.thumb);
        // The arrows are support objects, the thumb the one child.
        EXPECT_EQ(bar.supportList.Length(), (c.decrease ? 1 : 0) + (c.increase ? 1 : 0));
        EXPECT_EQ(bar.Length(), c.thumb ? 1 : 0);
        if (c.thumb)
        {
            EXPECT_EQ(bar.first, bar.thumbButton);
        }
        EXPECT_EQ(bar.numberId, c.numberId);
        EXPECT_EQ(std::u16string(bar.stringId), c.stringId);
        EXPECT_TRUE(bar.advancedFlags & OBJA_NEVER_CURRENT);
        EXPECT_EQ((bar.flags & OBJF_RIGHT) != 0, c.right);
        EXPECT_EQ(bar.scrollState.showing, 1);
        EXPECT_EQ(bar.scrollState.delta, 1);
    }
}

TEST_F(ScrollBar, AFlagsChangeRebuildsTheButtonsOnceAndAFreeBarKeepsItsIds)
{
    UIW_SCROLL_BAR bar(0, 0, 10, 1, SCRF_HORIZONTAL, 0);
    EXPECT_EQ(bar.numberId, 0);
    const std::uint16_t slider = SCRF_SLIDER;
    bar.Query(QUERY_SET_FLAGS, const_cast<std::uint16_t *>(&slider), ID_SCROLL_BAR);
    bar.Query(QUERY_FLAGS_CHANGED, nullptr, ID_SCROLL_BAR);
    EXPECT_EQ(bar.scrollFlags, SCRF_HORIZONTAL | SCRF_SLIDER);
    EXPECT_EQ(bar.decreaseButton, nullptr);
    EXPECT_EQ(bar.increaseButton, nullptr);
    EXPECT_EQ(bar.supportList.Length(), 0);
    EXPECT_EQ(bar.Length(), 1);
}

// A window numbers the objects it is given from its own number id on; the bar's buttons,
// made afresh at each rebuild, take none of those numbers.
TEST_F(ScrollBar, TheButtonsTakeNoNumberOfTheWindowsCounterEvenWhenRebuilt)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.numberId = 1;
    auto *bar = new UIW_SCROLL_BAR(1, 1, 10, 1, SCRF_HORIZONTAL, 0);
    window.AddObject(bar);
    Show(window);
    EXPECT_EQ(bar->numberId, 1);
    EXPECT_EQ(window.numberId, 2);
    const std::uint16_t slider = SCRF_SLIDER;
    bar->Query(QUERY_SET_FLAGS, const_cast<std::uint16_t *>(&slider), ID_SCROLL_BAR);
    bar->Query(QUERY_FLAGS_CHANGED, nullptr, ID_SCROLL_BAR);
    EXPECT_EQ(window.numberId, 2);
    for (UIW_SCROLL_BUTTON *button : {bar->decreaseButton, bar->thumbButton, bar->increaseButton})
        if (button)
        {
            EXPECT_GE(button->numberId, NUMID_FIRST_RESERVED);
            EXPECT_EQ(std::u16string(button->stringId), u"");
        }
}

// ---------------------------------------------------------------------------------------
// Layout and the thumb's place
// ---------------------------------------------------------------------------------------

TEST_F(ScrollBar, TextModeBarsAreOneCellThickWithTheArrowsAtTheEndsAndOneCellOfThumb)
{
    SCROLLED_WINDOW window(0, 0, 30, 12, 0, 0);
    auto *vertical = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    auto *horizontal = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_HORIZONTAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(vertical);
    window.AddObject(horizontal);
    Show(window);
    ASSERT_EQ(window.verticalScrollBar, vertical);
    ASSERT_EQ(window.horizontalScrollBar, horizontal);

    // The vertical bar takes the last column, the horizontal one the bottom line.
    EXPECT_EQ(Describe(vertical->region), Describe({29, 0, 29, 11}));
    EXPECT_EQ(Describe(horizontal->region), Describe({0, 11, 28, 11}));
    EXPECT_EQ(Describe(vertical->decreaseButton->region), Describe({29, 0, 29, 0}));
    EXPECT_EQ(Describe(vertical->increaseButton->region), Describe({29, 11, 29, 11}));
    EXPECT_EQ(Describe(Track(*vertical)), Describe({29, 1, 29, 10}));
    EXPECT_EQ(Describe(horizontal->decreaseButton->region), Describe({0, 11, 0, 11}));
    EXPECT_EQ(Describe(horizontal->increaseButton->region), Describe({28, 11, 28, 11}));

    // A = track length x (current - minimum) / (maximum - minimum): 9 x 50 / 100.
    UI_EVENT set(SYS_SET_VERTICAL_SCROLL, 0, State(50, 0, 100, 10));
    vertical->HandleEvent(set);
    EXPECT_EQ(Describe(vertical->thumbButton->region), Describe({29, 5, 29, 5}));
    // With no range the thumb sits at the track's start, without a division.
    vertical->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(0, 0, 0)));
    EXPECT_EQ(Describe(vertical->thumbButton->region), Describe({29, 1, 29, 1}));
}

TEST_F(ScrollBar, TheTextScreenShowsTheArrowsTheTrackAndTheThumb)
{
    SCROLLED_WINDOW window(0, 0, 20, 6, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(bar);
    Show(window);
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(0, 0, 3)));
    Draw(window);
    // Code page 437: the triangles 0x1E and 0x1F, the square 0xFE, the light shade 0xB0.
    const std::string column = {Character(19, 0), Character(19, 1), Character(19, 2),
                                Character(19, 3), Character(19, 4), Character(19, 5)};
    EXPECT_EQ(column, "\x1E\xFE\xB0\xB0\xB0\x1F");

    // A step down moves the thumb and draws the track where it was.
    bar->HandleEvent(UI_EVENT(SYS_SCROLL_VERTICAL, 0, State(0, 0, 3, 1, 1)));
    EXPECT_EQ(Character(19, 1), '\xB0');
    EXPECT_EQ(Character(19, 2), '\xFE');
}

TEST_F(ScrollBar, GraphicsThumbOfASupportBarIsSixteenPixelsPlacedAlongTheTrack)
{
    UseGraphics();
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(bar);
    Show(window);
    EXPECT_EQ(bar->region.right - bar->region.left, 16);
    EXPECT_FALSE(bar->windowFlags & WINF_TRACK_POINTER) << "a plain window's bar drags an outline";

    // Track top 20 and bottom 120: A = (100 - 16) x 50 / 100 = 42.
    static_cast<UI_RECT_NODE *>(bar->clientRects.first)->region = {bar->region.left, 20, bar->region.right,
                                                                   120};
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(50, 0, 100)));
    EXPECT_EQ(bar->thumbButton->region.top, 62);
    EXPECT_EQ(bar->thumbButton->region.bottom, 78);
    EXPECT_EQ(bar->thumbButton->region.left, bar->region.left - 1);
    EXPECT_EQ(bar->thumbButton->region.right, bar->region.right + 1);
}

// A track shorter than the thumb leaves the thumb no room to move: it stays at the
// track's start, where it moved the other way, out of the bar, as the value grew.
TEST_F(ScrollBar, OnATrackShorterThanTheThumbTheThumbStaysAtItsStart)
{
    UseGraphics();
    SCROLLED_WINDOW window(0, 0, 40, 10, 0, 0);
    UIW_SCROLL_BAR *bar = ShowVerticalBar(window, 17, 30, OBJF_PIXEL | OBJF_SUPPORT);
    const UI_RECT track = Track(*bar);
    ASSERT_LT(track.bottom - track.top, 16);
    for (const std::int16_t current : {0, 50, 100})
    {
        SCOPED_TRACE(current);
        bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(current, 0, 100)));
        EXPECT_EQ(bar->thumbButton->region.top, track.top);
        EXPECT_GE(bar->thumbButton->region.top, bar->region.top);
    }
    // Nor does a drag of the thumb find any value to go to.
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(50, 0, 100)));
    const UI_POINT grip = Middle({bar->region.left, track.top, bar->region.right, track.top});
    Post(Mouse(MOUSE_LEFT_HELD, grip.column, static_cast<std::int16_t>(grip.line + 3)));
    Post(Mouse(MOUSE_LEFT_RELEASE, grip.column, static_cast<std::int16_t>(grip.line + 3)));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, grip.column, grip.line));
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_EQ(bar->scrollState.current, 50);
}

TEST_F(ScrollBar, OnAShortGraphicsBarTheUpArrowTakesAThirdAndTheDownArrowAHalf)
{
    UseGraphics();
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 17, 30, SCRF_VERTICAL, OBJF_PIXEL);
    window.AddObject(bar);
    Show(window);
    ASSERT_EQ(bar->region.bottom - bar->region.top, 29);
    // (30 - 1) / 3 = 9 and (30 - 1) / 2 = 14, after growing by one pixel.
    EXPECT_EQ(bar->decreaseButton->region.bottom - bar->decreaseButton->region.top, 9);
    EXPECT_EQ(bar->decreaseButton->region.top, bar->region.top - 1);
    EXPECT_EQ(bar->increaseButton->region.bottom - bar->increaseButton->region.top, 14);
    EXPECT_EQ(bar->increaseButton->region.bottom, bar->region.bottom + 1);
    // The arrows show the decoration's bitmaps, the thumb none.
    EXPECT_EQ(bar->decreaseButton->bitmapWidth, 7);
    EXPECT_EQ(bar->decreaseButton->bitmapArray[3], 0) << "the tip of the up arrow";
    EXPECT_EQ(bar->decreaseButton->bitmapArray[0], 255);
    EXPECT_EQ(bar->thumbButton->bitmapArray, nullptr);
    EXPECT_EQ(bar->thumbButton->text, nullptr);
}

TEST_F(ScrollBar, AVerticalSliderShowsItsMinimumAtTheBottom)
{
    UseGraphics();
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *slider =
        new UIW_SCROLL_BAR(0, 0, 17, 100, State(0, 0, 10), SCRF_VERTICAL | SCRF_SLIDER, OBJF_PIXEL);
    window.AddObject(slider);
    Show(window);
    const UI_RECT track = Track(*slider);
    EXPECT_EQ(track.bottom, slider->region.bottom - 5);
    EXPECT_EQ(slider->thumbButton->region.bottom, track.bottom);
    slider->HandleEvent(UI_EVENT(ACT_TOP, 0));
    EXPECT_EQ(slider->scrollState.current, 10);
    EXPECT_EQ(slider->thumbButton->region.top, track.top);
}

// ---------------------------------------------------------------------------------------
// The slider's keys and the free-standing bar's user function
// ---------------------------------------------------------------------------------------

TEST_F(ScrollBar, SliderKeysCountUpwardsOnAVerticalSliderAndTheOtherWayOnAHorizontalOne)
{
    struct CASE
    {
        std::uint16_t kind;
        EVENT_TYPE key;
        std::int16_t current;
    } cases[] = {
        // From 50 in 0 to 100, delta 2, showing 10.
        {SCRF_VERTICAL, ACT_UP, 52},        {SCRF_VERTICAL, ACT_DOWN, 48},
        {SCRF_VERTICAL, ACT_LEFT, 52},      {SCRF_VERTICAL, ACT_RIGHT, 48},
        {SCRF_VERTICAL, ACT_PAGE_UP, 60},   {SCRF_VERTICAL, ACT_PAGE_DOWN, 40},
        {SCRF_VERTICAL, ACT_TOP, 100},      {SCRF_VERTICAL, ACT_BOTTOM, 0},
        {SCRF_HORIZONTAL, ACT_UP, 48},      {SCRF_HORIZONTAL, ACT_RIGHT, 52},
        {SCRF_HORIZONTAL, ACT_PAGE_UP, 40}, {SCRF_HORIZONTAL, ACT_TOP, 0},
        {SCRF_HORIZONTAL, ACT_BOTTOM, 100},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " key " + std::to_string(c.key));
        reports.clear();
        UIW_SCROLL_BAR slider(0, 0, 10, 1, State(50, 0, 100, 10, 2), c.kind | SCRF_SLIDER, 0, 0, Reporter);
        EXPECT_EQ(slider.HandleEvent(UI_EVENT(c.key, 0)), c.key);
        EXPECT_EQ(slider.scrollState.current, c.current);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, 0);
        EXPECT_EQ(reports[0].ccode, ACT_ACTIVATE);
    }
}

TEST_F(ScrollBar, SetValueIsClampedAndReportedOnce)
{
    UIW_SCROLL_BAR bar(0, 0, 1, 10, State(40, 0, 100), SCRF_VERTICAL, 0, 0, Reporter);
    std::int16_t value = 150;
    bar.Query(QUERY_SET_VALUE, &value, 0);
    std::int16_t read = 0;
    bar.Query(QUERY_GET_VALUE, &read, 0);
    EXPECT_EQ(read, 100);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, 0);
    EXPECT_EQ(reports[0].current, 100);
    // No change, no report.
    bar.Query(QUERY_SET_VALUE, &value, 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollBar, ABarWhoseRangeIsWiderThanAWordReachesEveryValueItIsSent)
{
    // -30000 to 30000: from one end to the other is more than a 16-bit change.
    struct CASE
    {
        std::uint16_t kind;
        std::int16_t from;
        EVENT_TYPE key; // 0: QUERY_SET_VALUE with the value expected
        std::int16_t current;
    } cases[] = {
        {SCRF_VERTICAL | SCRF_SLIDER, -30000, ACT_TOP, 30000},
        {SCRF_VERTICAL | SCRF_SLIDER, 30000, ACT_BOTTOM, -30000},
        {SCRF_HORIZONTAL | SCRF_SLIDER, -30000, ACT_BOTTOM, 30000},
        {SCRF_HORIZONTAL | SCRF_SLIDER, 30000, ACT_TOP, -30000},
        {SCRF_VERTICAL, -30000, 0, 29999},
        {SCRF_HORIZONTAL, 30000, 0, -29999},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        reports.clear();
        UIW_SCROLL_BAR bar(0, 0, 10, 1, State(c.from, -30000, 30000, 10, 2), c.kind, 0, 0, Reporter);
        if (c.key != 0)
            bar.HandleEvent(UI_EVENT(c.key, 0));
        else
        {
            std::int16_t value = c.current;
            bar.Query(QUERY_SET_VALUE, &value, 0);
        }
        EXPECT_EQ(bar.scrollState.current, c.current);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].current, c.current);
    }

    // The thumb dragged from the top of the track to its bottom, and a slider's track
    // clicked at its far end.
    reports.clear();
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 12, State(-30000, -30000, 30000), SCRF_VERTICAL, 0, 0, Reporter);
    window.AddObject(bar);
    auto *slider = new UIW_SCROLL_BAR(2, 0, 10, 1, State(-30000, -30000, 30000), SCRF_HORIZONTAL | SCRF_SLIDER,
                                      0, 0, Reporter);
    window.AddObject(slider);
    Show(window);
    Post(Mouse(MOUSE_LEFT_HELD, 0, 10));
    Post(Mouse(MOUSE_LEFT_RELEASE, 0, 10));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 0, 1));
    EXPECT_EQ(bar->scrollState.current, 30000);
    slider->HandleEvent(Mouse(MOUSE_LEFT_PRESS, Track(*slider).right, 0));
    EXPECT_EQ(slider->scrollState.current, 30000);
}

// ---------------------------------------------------------------------------------------
// Presses, the drag and the repeat
// ---------------------------------------------------------------------------------------

TEST_F(ScrollBar, AnOutlineDragOfOnePixelRoundsUpToTwoSteps)
{
    UseGraphics();
    SCROLLED_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(bar);
    Show(window);
    static_cast<UI_RECT_NODE *>(bar->clientRects.first)->region = {bar->region.left, 20, bar->region.right,
                                                                   120};
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(0, 0, 100)));
    const UI_POINT grip = Middle(bar->thumbButton->region);
    const auto below = [&](int pixels) { return static_cast<std::int16_t>(grip.line + pixels); };

    // S = 84: P = (1 x 100 + 83) / 84 = 2. Nothing is sent while an outline moves.
    Post(Mouse(MOUSE_LEFT_HELD, grip.column, below(1)));
    Post(Mouse(MOUSE_LEFT_RELEASE, grip.column, below(1)));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, grip.column, grip.line));
    ASSERT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.scrolls[0].hardwareCode, ACT_PRESS_END);
    EXPECT_EQ(window.scrolls[0].detail.scrollState.delta, 2);

    // Back at the track's top the offset is 0: the bar snaps its own thumb, the window
    // hears nothing.
    window.scrolls.clear();
    Post(Mouse(MOUSE_LEFT_HELD, grip.column, below(-30)));
    Post(Mouse(MOUSE_LEFT_RELEASE, grip.column, below(-30)));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, grip.column, grip.line));
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_EQ(bar->thumbButton->region.top, 20);
}

TEST_F(ScrollBar, AReleaseOutsideTheBarEndsTheDragWithoutAValue)
{
    UseGraphics();
    SCROLLED_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(bar);
    Show(window);
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(0, 0, 100)));
    const UI_POINT grip = Middle(bar->thumbButton->region);
    Post(Mouse(MOUSE_LEFT_HELD, grip.column, static_cast<std::int16_t>(grip.line + 40)));
    Post(Mouse(MOUSE_LEFT_RELEASE, 5, static_cast<std::int16_t>(grip.line + 40)));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, grip.column, grip.line));
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_EQ(bar->scrollState.current, 0);
}

TEST_F(ScrollBar, AKeyDuringADragDoesNotMoveTheThumb)
{
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 12, State(0, 0, 100), SCRF_VERTICAL, 0, 0, Reporter);
    window.AddObject(bar);
    Show(window);
    const UI_POINT grip = {bar->thumbButton->region.left, bar->thumbButton->region.top};
    // A key's detail read as a point would lie far down the track.
    Post(Key(0x5000 | 'x'));
    Post(Mouse(MOUSE_LEFT_RELEASE, grip.column, grip.line));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, grip.column, grip.line));
    EXPECT_EQ(bar->scrollState.current, 0);
    // The release inside the bar still reports, with no change.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, ACT_PRESS_END);
}

TEST_F(ScrollBar, AFreeBarDragsLiveAndReportsTheReleaseEvenWithoutAChange)
{
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    // Track lines 1 to 10 (length 9); the thumb is one cell.
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 12, State(0, 0, 9), SCRF_VERTICAL, 0, 0, Reporter);
    window.AddObject(bar);
    Show(window);
    ASSERT_TRUE(bar->windowFlags & WINF_TRACK_POINTER);
    ASSERT_EQ(bar->thumbButton->region.top, 1);

    Post(Mouse(MOUSE_LEFT_HELD, 0, 4));
    Post(Mouse(MOUSE_LEFT_HELD, 0, 6));
    Post(Mouse(MOUSE_LEFT_RELEASE, 0, 6));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 0, 1));
    EXPECT_EQ(bar->scrollState.current, 5);
    EXPECT_EQ(bar->thumbButton->region.top, 6);
    const std::vector<EVENT_TYPE> expected = {ACT_PRESS_CONTINUE, ACT_PRESS_CONTINUE, ACT_PRESS_END};
    std::vector<EVENT_TYPE> types;
    for (const REPORT &r : reports)
        types.push_back(r.type);
    EXPECT_EQ(types, expected);
    EXPECT_EQ(reports.back().current, 5);
}

TEST_F(ScrollBar, ATrackClickWithNothingShowingSendsAChangeOfNothing)
{
    SCROLLED_WINDOW window(0, 0, 20, 12, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(bar);
    Show(window);
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(0, 0, 100, 0)));
    Post(Mouse(MOUSE_LEFT_RELEASE, 19, 8));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 19, 8));
    ASSERT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.scrolls[0].hardwareCode, ACT_PAGE_DOWN);
    EXPECT_EQ(window.scrolls[0].detail.scrollState.delta, 0);
    EXPECT_EQ(bar->scrollState.current, 0);
}

TEST_F(ScrollBar, ArrowsStepByDeltaAndTheCornerIgnoresPresses)
{
    SCROLLED_WINDOW window(0, 0, 20, 12, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    auto *corner = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_CORNER, OBJF_SUPPORT | OBJF_FULL_REGION);
    window.AddObject(corner);
    window.AddObject(bar);
    Show(window);
    bar->HandleEvent(UI_EVENT(SYS_SET_VERTICAL_SCROLL, 0, State(5, 0, 100, 10, 3)));

    for (const auto &[line, code, delta] : {std::tuple{0, ACT_UP, -3}, std::tuple{10, ACT_DOWN, 3}})
    {
        window.scrolls.clear();
        Post(Mouse(MOUSE_LEFT_RELEASE, 19, static_cast<std::int16_t>(line)));
        bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 19, static_cast<std::int16_t>(line)));
        ASSERT_EQ(window.scrolls.size(), 1u) << line;
        EXPECT_EQ(window.scrolls[0].hardwareCode, code);
        EXPECT_EQ(window.scrolls[0].detail.scrollState.delta, delta);
    }
    EXPECT_EQ(bar->decreaseButton->buttonStatus & BTS_PRESSED, 0) << "raised again after the release";

    window.scrolls.clear();
    corner->HandleEvent(Mouse(MOUSE_LEFT_PRESS, corner->region.left, corner->region.top));
    EXPECT_TRUE(window.scrolls.empty());
}

TEST_F(ScrollBar, HeldTrackPagingRepeatsUntilTheThumbReachesThePointPressed)
{
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    // Track lines 1 to 10; each page moves the one-cell thumb by about one line.
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 12, State(0, 0, 90, 10), SCRF_VERTICAL, 0, 0, Reporter);
    window.AddObject(bar);
    Show(window);
    // The pointer is held still: time passes only in the bar's waits for input, and the
    // release comes after three seconds.
    machine.host.Advance(5000);
    const std::uint64_t start = machine.host.Clock().MonotonicMilliseconds();
    bool released = false;
    mouse->onPoll = [&]
    {
        if (released || machine.host.Clock().MonotonicMilliseconds() - start < 3000) return;
        Post(Mouse(MOUSE_LEFT_RELEASE, 0, 6));
        released = true;
    };
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 0, 6));
    mouse->onPoll = nullptr;
    // Paging stops with the thumb on the line pressed: line 6 is 50 of 90.
    EXPECT_EQ(bar->thumbButton->region.top, 6);
    EXPECT_EQ(bar->scrollState.current, 50);
    for (const REPORT &r : reports)
        EXPECT_EQ(r.type, ACT_PAGE_DOWN);
    EXPECT_EQ(reports.size(), 5u);
}

// A key typed while an arrow is held is eaten by the repeat, and the pointer, still on the
// arrow, goes on stepping: a key has no point to say the pointer left the arrow.
TEST_F(ScrollBar, AKeyWhileAnArrowIsHeldDoesNotStopTheRepeat)
{
    UIW_WINDOW window(0, 0, 40, 20, 0, 0);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 12, State(0, 0, 1000), SCRF_VERTICAL, 0, 0, Reporter);
    window.AddObject(bar);
    Show(window);
    const UI_POINT arrow = {bar->increaseButton->region.left, bar->increaseButton->region.top};
    machine.host.Advance(5000);
    const std::uint64_t start = machine.host.Clock().MonotonicMilliseconds();
    bool typed = false, released = false;
    mouse->onPoll = [&]
    {
        const std::uint64_t held = machine.host.Clock().MonotonicMilliseconds() - start;
        if (!typed && held >= 300)
        {
            // A key's detail read as a point would lie far below the bar.
            Post(Key(0x5000 | 'x'));
            typed = true;
        }
        if (!released && held >= 2000)
        {
            Post(Mouse(MOUSE_LEFT_RELEASE, arrow.column, arrow.line));
            released = true;
        }
    };
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, arrow.column, arrow.line));
    mouse->onPoll = nullptr;
    ASSERT_TRUE(typed && released);
    // More than 7 hundredths apart, for two seconds: far more steps than the 300
    // milliseconds before the key gave.
    EXPECT_GT(bar->scrollState.current, 20);
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(ScrollBar, TheRecordKeepsKindAndRangeAndCurrentButNotShowingOrDelta)
{
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    UIW_SCROLL_BAR bar(2, 3, 1, 8, State(7, -5, 40, 12, 4), SCRF_VERTICAL | SCRF_SLIDER, OBJF_BORDER);
    {
        TRV_STORED_OBJECT out(&memory, u"bar", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        bar.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"bar");
    UIW_SCROLL_BAR read(nullptr, &memory, &in, nullptr, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    EXPECT_EQ(read.scrollFlags, SCRF_VERTICAL | SCRF_SLIDER);
    EXPECT_EQ(read.flags, OBJF_BORDER);
    EXPECT_EQ(Describe(read.relativeRegion), Describe(bar.relativeRegion));
    EXPECT_EQ(read.scrollState.minimum, -5);
    EXPECT_EQ(read.scrollState.maximum, 40);
    EXPECT_EQ(read.scrollState.current, 7);
    EXPECT_EQ(read.scrollState.showing, 1);
    EXPECT_EQ(read.scrollState.delta, 1);
    EXPECT_NE(read.thumbButton, nullptr);
    EXPECT_EQ(read.Factory(), &UIW_SCROLL_BAR::New);
    EXPECT_EQ(std::u16string(read.TypeName()), u"UIW_SCROLL_BAR");
}

TEST_F(ScrollBar, ARecordCutShortIsAReadError)
{
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    UIW_SCROLL_BAR bar(0, 0, 1, 8, SCRF_VERTICAL, 0);
    {
        TRV_STORED_OBJECT out(&memory, u"bar", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        bar.UI_WINDOW_OBJECT::WriteObject(nullptr, &memory, &out, nullptr, nullptr);
        out.WriteUInt16(SCRF_VERTICAL);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"bar");
    UIW_SCROLL_BAR read(nullptr, &memory, &in, nullptr, nullptr);
    EXPECT_TRUE(read.status & OBJS_READ_ERROR);
}

} // namespace
