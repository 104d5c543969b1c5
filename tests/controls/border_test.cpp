// The border: the shared width, its place in a window on both displays, the sizing
// pointer and the press that sizes the window, its drawing and its empty record.
#include "controls/border.hpp"
#include "frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

constexpr std::uint8_t FULL_BLOCK = 0xDB; // code page 437

// Puts a border in a window of 40 by 10 cells on the text screen and lays it out, so that a test
// can send pointer events at once and read what the mouse and the window were told.
class BorderTest : public WINDOW_EVENT_TEST
{
protected:
    BorderTest()
    {
        window.AddObject(border);
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    // The pointer images the mouse is given while the pointer moves to each point.
    EVENT_TYPE PointerAt(std::int16_t column, std::int16_t line)
    {
        // Old images are dropped first, so that the last one in the list belongs to this move. The
        // result is 0 when the move set no image.
        mouse->messages.clear();
        border->HandleEvent(Mouse(0x0000, column, line));
        const std::vector<EVENT_TYPE> images = MouseMessages();
        return images.empty() ? 0 : images.back();
    }

    // The border width is shared by all borders and changed by their constructor. This member
    // stands before the window and the border, so it is built before them and destroyed after the
    // window.
    BORDER_WIDTH_RESET widthReset;
    REQUEST_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_BORDER *border = new UIW_BORDER;
};

} // namespace

TEST(BorderWidth, SetWidthStoresOneForNothingAndEveryConstructorResetsIt)
{
    WINDOW_STATICS statics;
    BORDER_WIDTH_RESET reset;
    const struct
    {
        // Zero and negative widths are stored as 1, and SetWidth returns the width it stored, not
        // the one asked for.
        std::int16_t asked, stored;
    } cases[] = {{3, 3}, {0, 1}, {-5, 1}, {1, 1}};
    for (const auto &c : cases)
    {
        EXPECT_EQ(UIW_BORDER::SetWidth(c.asked), c.stored) << c.asked;
        EXPECT_EQ(UIW_BORDER::GetWidth(), c.stored) << c.asked;
    }

    // The static display points at these two locals for the rest of the test; statics and reset
    // were declared earlier and so are destroyed after them.
    METRICS_SCREEN graphics{false}, text{true};
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_BORDER::SetWidth(7);
    // Built only for what its constructor does: the 7 set above is replaced by 4, the width for a
    // graphics display.
    UIW_BORDER onGraphics;
    EXPECT_EQ(UIW_BORDER::GetWidth(), 4);
    EXPECT_EQ(BorderWidth(graphics), 4) << "the window reads the same width";
    UIW_BORDER::SetWidth(2);
    EXPECT_EQ(BorderWidth(graphics), 2);

    // The constructor picks the width by the display in use at that moment, so the switch has to
    // come before onText is built, which then sets 1.
    UI_WINDOW_OBJECT::display = &text;
    UIW_BORDER onText;
    EXPECT_EQ(UIW_BORDER::GetWidth(), 1);

    // A loaded border leaves the width alone.
    UIW_BORDER::SetWidth(5);
    // With null for every argument New still makes a border with its usual ids and flags. The 5
    // set just before survives, where the ordinary constructor would have put 1 on this text
    // display.
    std::unique_ptr<UI_WINDOW_OBJECT> loaded(UIW_BORDER::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(UIW_BORDER::GetWidth(), 5);
    EXPECT_EQ(loaded->objectId, ID_BORDER);
    EXPECT_EQ(loaded->numberId, NUMID_BORDER);
    EXPECT_EQ(Narrow(loaded->stringId), "NUMID_BORDER");
    EXPECT_EQ(loaded->flags, OBJF_SUPPORT | OBJF_FULL_REGION);
    EXPECT_EQ(loaded->advancedFlags, OBJA_FRAME | OBJA_NEVER_CURRENT);
}

TEST_F(BorderTest, OnTheTextDisplayItLeavesTheShadowColumnAndLineAndDrawsTheShadow)
{
    EXPECT_EQ(border->region, (UI_RECT{0, 0, 38, 8})) << Describe(border->region);
    EXPECT_EQ(window.ClientRegion(), (UI_RECT{0, 0, 38, 8})) << "the frame makes the client area";

    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    EXPECT_EQ(static_cast<std::uint8_t>(Character(39, 4)), FULL_BLOCK);
    EXPECT_EQ(static_cast<std::uint8_t>(Character(20, 9)), 0xDF) << "upper half block";
    EXPECT_NE(static_cast<std::uint8_t>(Character(38, 4)), FULL_BLOCK) << "the client area is not shaded";
}

TEST_F(BorderTest, PointerShowsTheEdgesOfASizableWindowAndTheArrowOtherwise)
{
    // The border's region is (0, 0, 38, 8): its edges are its outermost cells.
    const struct
    {
        const char *where;
        std::int16_t column, line;
        // Opposite corners share a diagonal, so four corners need only two images.
        EVENT_TYPE image;
    } cases[] = {
        {"top-left corner", 0, 0, POINTER_SIZE_DIAGONAL_DOWN},
        {"bottom-right corner", 38, 8, POINTER_SIZE_DIAGONAL_DOWN},
        {"bottom-left corner", 0, 8, POINTER_SIZE_DIAGONAL_UP},
        {"top-right corner", 38, 0, POINTER_SIZE_DIAGONAL_UP},
        {"left side", 0, 4, POINTER_SIZE_HORIZONTAL},
        {"right side", 38, 4, POINTER_SIZE_HORIZONTAL},
        {"top side", 20, 0, POINTER_SIZE_VERTICAL},
        {"bottom side", 20, 8, POINTER_SIZE_VERTICAL},
        {"inside", 20, 4, POINTER_ARROW},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointerAt(c.column, c.line), c.image) << c.where;

    const struct
    {
        const char *window;
        std::uint16_t advanced, status;
    } fixed[] = {
        {"not sizable", OBJA_NO_SIZE, 0}, {"maximized", 0, OBJS_MAXIMIZED}, {"minimized", 0, OBJS_MINIMIZED}};
    for (const auto &f : fixed)
    {
        // The flags are assigned, not added, and both status bits are cleared before the case sets
        // its own. Each pass therefore has one reason alone why the corner (0, 0), which showed a
        // diagonal above, now shows the arrow.
        window.advancedFlags = f.advanced;
        window.status =
            static_cast<std::uint16_t>((window.status & ~(OBJS_MAXIMIZED | OBJS_MINIMIZED)) | f.status);
        EXPECT_EQ(PointerAt(0, 0), POINTER_ARROW) << f.window;
    }
}

TEST_F(BorderTest, PressAsksTheWindowToSizeByTheEdgesPressed)
{
    const struct
    {
        std::int16_t column, line;
        std::uint16_t edges;
    } cases[] = {
        {38, 8, UI_WINDOW_OBJECT::TRACK_RIGHT | UI_WINDOW_OBJECT::TRACK_BOTTOM},
        {0, 4, UI_WINDOW_OBJECT::TRACK_LEFT},
        {20, 4, 0}, // no edge: still a size request
    };
    for (const auto &c : cases)
    {
        window.requests.clear();
        // The border answers with the logical code its mouse event was turned into, while the size
        // request goes to the window as an event of its own.
        EXPECT_EQ(border->HandleEvent(Mouse(MOUSE_LEFT_PRESS, c.column, c.line)), ACT_PRESS_BEGIN);
        ASSERT_EQ(window.requests.size(), 1u) << c.column << "," << c.line;
        EXPECT_EQ(window.requests[0].eventType, ACT_SIZE);
        // The edges travel in hardwareCode and the place of the press in detail.point, so the
        // window can start sizing from the request alone.
        EXPECT_EQ(window.requests[0].hardwareCode, c.edges) << c.column << "," << c.line;
        EXPECT_EQ(window.requests[0].detail.point.column, c.column);
        EXPECT_EQ(window.requests[0].detail.point.line, c.line);
    }

    window.requests.clear();
    window.advancedFlags |= OBJA_NO_SIZE;
    // Cleared so that the comparison below sees this press only: it still sets the pointer, to the
    // arrow, although no request follows.
    mouse->messages.clear();
    border->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 0, 0));
    EXPECT_TRUE(window.requests.empty()) << "a window that cannot be sized is not asked";
    EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{POINTER_ARROW});
}

// ---------------------------------------------------------------------------------------
// The graphics display
// ---------------------------------------------------------------------------------------

namespace
{

// Runs the border against a screen that keeps the area, palette and fill of each call, so that a
// test can compare a drawing step by step, in order.
class GraphicBorderTest : public ::testing::Test
{
protected:
    GraphicBorderTest() { UI_WINDOW_OBJECT::display = &screen; }

    WINDOW_STATICS statics;
    BORDER_WIDTH_RESET widthReset;
    RECORDING_GRAPHICS screen;
};

} // namespace

TEST_F(GraphicBorderTest, ItIsTheInnerEdgeOfAFrameOfTheSharedWidth)
{
    UIW_WINDOW window(0, 0, 40, 10, OBJF_BORDER, 0);
    auto *border = new UIW_BORDER;
    window.AddObject(border);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // The window's outline takes one pixel, the border's width four more.
    const UI_RECT &w = window.region;
    // One pixel of outline and four of border width make the 5 on each side. The sums are int, and
    // the braces accept no narrowing, hence the casts.
    EXPECT_EQ(border->region,
              (UI_RECT{static_cast<std::int16_t>(w.left + 5), static_cast<std::int16_t>(w.top + 5),
                       static_cast<std::int16_t>(w.right - 5), static_cast<std::int16_t>(w.bottom - 5)}))
        << Describe(border->region) << " in " << Describe(w);
}

TEST_F(GraphicBorderTest, DrawFillsTheBandAndMarksTheCornerZonesOfASizableWindow)
{
    STAND_IN window(0, 0, 0, 0, 0, 0, {ID_WINDOW});
    // The regions here are set by hand instead of by a layout, so that the expected pixels can be
    // worked out: the border's region lies 5 pixels inside the window's.
    window.region = window.clipRegion = {100, 100, 299, 199};
    UIW_BORDER border;
    window.Add(border);
    border.screenId = 1;
    border.region = {105, 105, 294, 194};
    const UI_COLOR_SET *outline = border.ChoosePalette(SYS_SHOW_INACTIVE, PALID_OUTLINE);
    const UI_COLOR_SET *band = border.ChoosePalette(SYS_SHOW_INACTIVE, 0);
    // The bands are filled with the palette the border holds, so it has to be set before Draw is
    // called directly.
    border.palette = band;
    border.Draw(UI_EVENT(SYS_SHOW_INACTIVE, 0, window.region), SYS_SHOW_INACTIVE);

    // The bands fill the four pixels between the outlines: 101 to 104 at the top and left, 195 to
    // 198 at the bottom, 295 to 298 at the right. The corner marks stand 16 pixels in from the
    // corners of the inner edge: 105 + 16 = 121, 294 - 16 = 278 and 194 - 16 = 178.
    const struct
    {
        UI_RECT area;
        const UI_COLOR_SET *palette;
        bool fill;
    } expected[] = {
        {{100, 100, 299, 199}, outline, false}, // the window
        {{105, 105, 294, 194}, outline, false}, // the inner edge
        {{101, 101, 298, 104}, band, true},     // top
        {{101, 195, 298, 198}, band, true},     // bottom
        {{101, 105, 104, 194}, band, true},     // left
        {{295, 105, 298, 194}, band, true},     // right
        {{121, 100, 278, 105}, outline, false}, // corner zones: one cell height from each corner
        {{121, 194, 278, 199}, outline, false}, {{100, 121, 105, 178}, outline, false},
        {{294, 121, 299, 178}, outline, false},
    };
    // The order of the calls counts too, and a wrong number of them must stop the test before the
    // loop indexes the list.
    ASSERT_EQ(screen.calls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(screen.calls[i].area, expected[i].area) << i << ": " << Describe(screen.calls[i].area);
        EXPECT_EQ(screen.calls[i].palette, expected[i].palette) << i;
        EXPECT_EQ(screen.calls[i].fill, expected[i].fill) << i;
    }

    // A window that cannot be sized has no corner zones; a highlighted active one takes
    // the frame colours of the border itself.
    screen.calls.clear();
    window.advancedFlags = OBJA_NO_SIZE | OBJA_HIGHLIGHT_BORDER;
    border.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region), SYS_SHOW_ACTIVE);
    // Ten calls less the four corner marks leave six. The third, index 2, is the top band, the
    // first one drawn in the frame colours.
    ASSERT_EQ(screen.calls.size(), 6u);
    const UI_COLOR_SET *frame = PaletteMapLookup(nullptr, PALS_BORDER_FRAME, ID_BORDER, ID_WINDOW_OBJECT,
                                                 ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    EXPECT_EQ(screen.calls[2].palette, frame);
    EXPECT_EQ(border.palette, frame);
}

TEST_F(GraphicBorderTest, CornerZonesOfTheFrameAreOneCellHighOrHalvesOfALowFrame)
{
    UI_WINDOW_OBJECT::inputManager = nullptr;
    REQUEST_WINDOW window(0, 0, 0, 0, 0, 0);
    window.region = {100, 100, 299, 199};
    auto *border = new UIW_BORDER;
    window.AddObject(border);
    border->region = {105, 105, 294, 194};
    const struct
    {
        std::int16_t column, line;
        std::uint16_t edges;
    } cases[] = {
        {110, 110, UI_WINDOW_OBJECT::TRACK_LEFT | UI_WINDOW_OBJECT::TRACK_TOP}, // within a cell of the corner
        {110, 150, UI_WINDOW_OBJECT::TRACK_LEFT},
        {150, 121, UI_WINDOW_OBJECT::TRACK_TOP},
        {150, 122, 0},
    };
    for (const auto &c : cases)
    {
        window.requests.clear();
        border->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{c.column, c.line}));
        ASSERT_EQ(window.requests.size(), 1u);
        EXPECT_EQ(window.requests[0].hardwareCode, c.edges) << c.column << "," << c.line;
    }

    // Twenty pixels high: the upper half is the top edge, the lower half the bottom edge.
    border->region = {105, 105, 294, 124};
    window.requests.clear();
    // Zones of 16 pixels would overlap in a region from 105 to 124, so each edge gets half of the
    // 20 pixels: 105 + 10 = 115 is the last line of the top, and 116 belongs to the bottom.
    border->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{150, 115}));
    border->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{150, 116}));
    ASSERT_EQ(window.requests.size(), 2u);
    EXPECT_EQ(window.requests[0].hardwareCode, UI_WINDOW_OBJECT::TRACK_TOP);
    EXPECT_EQ(window.requests[1].hardwareCode, UI_WINDOW_OBJECT::TRACK_BOTTOM);
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

namespace
{
class BorderRecord : public RECORD_TEST
{
};
} // namespace

TEST_F(BorderRecord, AStoredBorderIsItsClassIdAloneAndMarksItsRow)
{
    UIW_BORDER border;
    // The border's row stands second, behind a button's, so that the flags show that storing marks
    // the row with the matching id and not just the first.
    UI_ITEM table[] = {{ID_BUTTON, nullptr, u"UIW_BUTTON", 0},
                       {ID_BORDER, TRV_VOIDF(&UIW_BORDER::New), UIW_BORDER::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    EXPECT_EQ(Store(border, table), 0u);
    EXPECT_EQ(table[1].flags, 1);
    EXPECT_EQ(table[0].flags, 0);

    // Loading goes through the table as well: the row with the stored id gives the function that
    // builds the object. The number id checked below is the one the class sets itself.
    auto loaded = Load(table);
    ASSERT_NE(dynamic_cast<UIW_BORDER *>(loaded.get()), nullptr);
    EXPECT_EQ(loaded->numberId, NUMID_BORDER);
}
