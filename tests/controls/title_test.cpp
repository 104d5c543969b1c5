// The title: its place over the window's top line, its text drawn with the hot-key marks,
// the press that moves the window, the double click that maximizes and restores it, and
// its record of the text alone.
#include "controls/title.hpp"

#include "controls/border.hpp"
#include "controls/maxbutton.hpp"
#include "frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

class TitleTest : public WINDOW_EVENT_TEST
{
protected:
    TitleTest()
    {
        window.AddObject(new UIW_BORDER);
        window.AddObject(title);
    }
    void Show()
    {
        // The order matters: the area is defined before the window is shown, and window.region is
        // read only for the last message, after the layout. A test that adds an object later calls
        // Show again.
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    void AddMaximizeButton() { window.AddObject(new UIW_MAXIMIZE_BUTTON); }
    // A press on the title, after milliseconds.
    void PressAfter(std::uint64_t milliseconds)
    {
        // The time counts from the last press as long as nothing else moves the clock. The tests
        // use 100 or 200 for a quick second press and 1000 for one that starts afresh.
        // ACT_PRESS_BEGIN is expected even where the press moves nothing.
        machine.host.Clock().Advance(milliseconds);
        EXPECT_EQ(title->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 5, 0)), ACT_PRESS_BEGIN);
    }
    // Reading takes the events off the queue: in the double-click test the second call sees
    // SYS_RESTORE alone, without the earlier SYS_MAXIMIZE. Each event must also carry the
    // fixture's window as its payload.
    std::vector<EVENT_TYPE> Posted()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : Queued())
        {
            types.push_back(event.eventType);
            EXPECT_EQ(event.detail.payload, &window);
        }
        return types;
    }

    // Declared before the window, so it is destroyed after it.
    BORDER_WIDTH_RESET widthReset;
    REQUEST_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_TITLE *title = new UIW_TITLE(u"Files & more");
};

} // namespace

TEST_F(TitleTest, ItTakesTheTopLineAndShowsItsTextWithTheMark)
{
    EXPECT_EQ(title->numberId, NUMID_TITLE);
    EXPECT_EQ(title->flags & 0x0224, 0x0224);
    EXPECT_EQ(title->buttonFlags & 0x0043, 0x0043);
    EXPECT_EQ(title->depth, 0);
    EXPECT_TRUE(title->advancedFlags & OBJA_NEVER_CURRENT);
    EXPECT_EQ(title->value, 0) << "no message before the first layout";
    Show();
    EXPECT_EQ(title->region, (UI_RECT{0, 0, 38, 0})) << Describe(title->region);
    EXPECT_EQ(window.ClientRegion().top, 1) << "the client area starts under the title";
    // The last argument is the last column, counted in: columns 0 to 11 hold the twelve
    // characters, with the & drawn as a plain character.
    EXPECT_EQ(Text(0, 0, 11), "Files & more");
    EXPECT_EQ(title->value, SYS_MAXIMIZE);

    // The title picks its message during layout, so changing the status alone is not enough; the
    // relayout makes it take up SYS_RESTORE.
    window.status |= OBJS_MAXIMIZED;
    window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(title->value, SYS_RESTORE);
}

TEST_F(TitleTest, SetTextDrawsOnlyWhenTheWindowIsShown)
{
    title->SetText(u"Hidden");
    const std::vector<std::uint16_t> before = Cells();
    EXPECT_EQ(Narrow(title->GetText()), "Hidden");
    EXPECT_EQ(Cells(), before);

    Show();
    title->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"Shown"), 0);
    // The sixth cell held the n of Hidden, so the blank shows that a shorter text wipes the rest
    // of the old one.
    EXPECT_EQ(Text(0, 0, 5), "Shown ");
    TRV_ICHAR copy[16];
    title->Query(QUERY_COPY_TEXT, copy, 0);
    EXPECT_EQ(Narrow(copy), "Shown");
}

TEST_F(TitleTest, APressMovesAWindowThatMayMoveAndIsNotMaximized)
{
    Show();
    PressAfter(0);
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_EQ(window.requests[0].eventType, ACT_MOVE);
    EXPECT_EQ(window.requests[0].hardwareCode, 1);
    EXPECT_EQ(window.requests[0].detail.point.column, 5);

    const struct
    {
        const char *window;
        std::uint16_t advanced, status;
    } fixed[] = {{"not movable", OBJA_NO_MOVE, 0}, {"maximized", 0, OBJS_MAXIMIZED}};
    for (const auto &f : fixed)
    {
        window.requests.clear();
        // The flags are replaced as a whole, so the second case may move again and being maximized
        // is its only obstacle. The status keeps its other bits, since Show has set the window up
        // by then.
        window.advancedFlags = f.advanced;
        window.status = static_cast<std::uint16_t>((window.status & ~OBJS_MAXIMIZED) | f.status);
        PressAfter(1000);
        EXPECT_TRUE(window.requests.empty()) << f.window;
    }
    EXPECT_TRUE(Posted().empty());
}

TEST_F(TitleTest, ADoubleClickMaximizesAndRestoresOnlyAWindowWithAMaximizeButton)
{
    Show();
    PressAfter(0);
    PressAfter(200);
    EXPECT_TRUE(Posted().empty()) << "no maximize button";

    AddMaximizeButton();
    Show();
    PressAfter(1000);
    // The first press of the pair asks for a move as usual. Its request is dropped here so that
    // the check below sees the second press alone.
    window.requests.clear();
    PressAfter(200);
    EXPECT_EQ(Posted(), std::vector<EVENT_TYPE>{SYS_MAXIMIZE});
    EXPECT_TRUE(window.requests.empty()) << "the second press does not move the window";

    // SYS_MAXIMIZE was only queued and not carried out, so the maximized state is set by hand
    // before the way back is tried.
    window.status |= OBJS_MAXIMIZED;
    window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    PressAfter(1000);
    PressAfter(100);
    EXPECT_EQ(Posted(), std::vector<EVENT_TYPE>{SYS_RESTORE});
}

TEST_F(TitleTest, ASecondPressExactlyAtTheRateNeitherMovesNorMaximizes)
{
    AddMaximizeButton();
    Show();
    PressAfter(1000);
    window.requests.clear();
    // The rate is in hundredths of a second and the clock in milliseconds, hence the factor of
    // ten. The limit itself belongs to neither side: the press is too late to maximize and too
    // early to move.
    PressAfter(10 * static_cast<std::uint64_t>(UI_WINDOW_OBJECT::doubleClickRate));
    EXPECT_TRUE(window.requests.empty());
    EXPECT_TRUE(Posted().empty());
}

// The press times are made at the first event a title handles: a press at that moment is
// no double click.
TEST_F(TitleTest, TheFirstPressOnATitleIsNoDoubleClick)
{
    AddMaximizeButton();
    // Show is left out on purpose: its messages would reach the title first, and the press would
    // no longer be the first event.
    PressAfter(0);
    EXPECT_TRUE(Posted().empty());
    ASSERT_EQ(window.requests.size(), 1u);
    EXPECT_EQ(window.requests[0].eventType, ACT_MOVE);
}

// A double click is two presses on the same title: quick presses on two windows' titles
// move each window and maximize neither.
TEST_F(TitleTest, QuickPressesOnTwoTitlesMoveBothAndMaximizeNeither)
{
    AddMaximizeButton();
    Show();
    REQUEST_WINDOW other(0, 0, 40, 10, 0, 0);
    auto *otherTitle = new UIW_TITLE(u"Other");
    other.AddObject(otherTitle);
    other.AddObject(new UIW_MAXIMIZE_BUTTON);
    other.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    other.HandleEvent(UI_EVENT(SYS_ATTACH, 0));

    PressAfter(1000);
    machine.host.Clock().Advance(100);
    otherTitle->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 5, 0));
    // Queued is read directly because Posted accepts only events for the fixture's window, and
    // here either window could have sent one.
    EXPECT_TRUE(Queued().empty()) << "nothing is maximized";
    EXPECT_EQ(window.requests.size(), 1u);
    ASSERT_EQ(other.requests.size(), 1u);
    EXPECT_EQ(other.requests[0].eventType, ACT_MOVE);

    // A quick press back on the first title is no double click either: the last press
    // was on the other.
    window.requests.clear();
    PressAfter(100);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(window.requests.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The graphics display and the record
// ---------------------------------------------------------------------------------------

TEST(GraphicTitle, ItCoversTheFrameOutlineAndIsOneTextLineHigh)
{
    WINDOW_STATICS statics;
    BORDER_WIDTH_RESET reset;
    RECORDING_GRAPHICS screen;
    UI_WINDOW_OBJECT::display = &screen;
    UI_WINDOW_OBJECT::inputManager = nullptr;
    // Declared after the screen, so the window is destroyed while the static display pointer still
    // leads to a live object.
    UIW_WINDOW window(0, 0, 40, 10, OBJF_BORDER, 0);
    auto *border = new UIW_BORDER;
    auto *title = new UIW_TITLE(u"Files");
    window.AddObject(border);
    window.AddObject(title);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // The free area inside the frame starts one pixel inside the border's inner edge.
    const UI_RECT &b = border->region;
    // Both ends of a region count, so top + 12 makes the title 13 pixels high. The sum is an int,
    // and the braces would refuse to narrow it without the cast.
    EXPECT_EQ(title->region, (UI_RECT{b.left, b.top, b.right, static_cast<std::int16_t>(b.top + 12)}))
        << Describe(title->region) << " in " << Describe(b);
}

namespace
{
class TitleRecord : public RECORD_TEST
{
};
} // namespace

TEST_F(TitleRecord, AStoredTitleIsItsTextAloneAndMarksItsRow)
{
    UIW_TITLE title(u"Files");
    // This id is set to show that it gets lost: the loaded title answers with NUMID_TITLE instead.
    title.SetStringId(u"NOT_STORED");
    UI_ITEM table[] = {{ID_TITLE, TRV_VOIDF(&UIW_TITLE::New), UIW_TITLE::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    const std::uint32_t bytes = Store(title, table);
    EXPECT_EQ(table[0].flags, 1);
    {
        // The same text is written alone to a second object, whose position afterwards is the size
        // to compare with. The block closes that object before the title is loaded.
        TRV_STORED_OBJECT text(storage.get(), u"~TEXT", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        text.WriteText(u"Files");
        EXPECT_EQ(bytes, text.position) << "nothing but the text";
    }

    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_TITLE *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Narrow(read->GetText()), "Files");
    // The record holds nothing but the text, so the flags, number, id and font checked from here
    // on cannot come from storage.
    EXPECT_EQ(read->flags, 0x0225);
    EXPECT_EQ(read->numberId, NUMID_TITLE);
    EXPECT_EQ(Narrow(read->stringId), "NUMID_TITLE");
    EXPECT_EQ(read->font, FONT_HOT_KEYS_AS_TEXT | 2);
}
