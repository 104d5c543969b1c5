// Interactive move and size, driven by scripted keys and mouse events on the input
// manager's queue: which objects may be moved or sized and by which edges, the limits
// of the outline, snapping in edit mode, what the object and its surroundings are told
// afterwards, and what the loop leaves on the queue and the screen.
#include "event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr std::uint16_t ALL = UI_WINDOW_OBJECT::TRACK_ALL_EDGES;

class Tracking : public WINDOW_EVENT_TEST
{
protected:
    Tracking() { window.HandleEvent(UI_EVENT(SYS_ATTACH, 0)); }

    // A child of the window, placed.
    void Place(STAND_IN &child)
    {
        window.Add(child);
        child.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.received.clear();
        child.received.clear();
    }
    void Keys(std::initializer_list<std::uint16_t> codes)
    {
        for (std::uint16_t code : codes)
            Post(Key(code));
    }
    // A drag with the left button from start to end, then its release.
    static UI_EVENT Start(EVENT_TYPE code, std::uint16_t edges, std::int16_t column, std::int16_t line)
    {
        return UI_EVENT(code, edges, UI_POINT{column, line});
    }
    void DragTo(std::int16_t column, std::int16_t line)
    {
        Post(Mouse(MOUSE_LEFT_HELD, column, line));
        Post(Mouse(MOUSE_LEFT_RELEASE, column, line));
    }

    STAND_IN window{0, 0, 60, 20, 0, 0, {ID_WINDOW}};
};

std::vector<EVENT_TYPE> Types(const std::vector<UI_EVENT> &events)
{
    std::vector<EVENT_TYPE> types;
    for (const UI_EVENT &event : events)
        types.push_back(event.eventType);
    return types;
}

// ---------------------------------------------------------------------------------------
// The keyboard and the mouse
// ---------------------------------------------------------------------------------------

TEST_F(Tracking, SizingAStringFieldFromTheKeyboardMovesItsRightEdgeOnly)
{
    STAND_IN field(10, 5, 10, 1, 0, 0, {ID_STRING});
    Place(field);
    const std::vector<std::uint16_t> before = Cells();
    Keys({KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_ENTER});

    EXPECT_EQ(field.TrackMoveSize(Start(ACT_SIZE, 0, 19, 5)), ACT_ACTIVATE);
    EXPECT_EQ(field.relativeRegion, (UI_RECT{10, 5, 21, 5})) << Describe(field.relativeRegion);
    EXPECT_EQ(field.region, (UI_RECT{10, 5, 21, 5}));
    // The window's root lays it out and draws the old and the new place.
    EXPECT_EQ(Types(window.received), (std::vector<EVENT_TYPE>{SYS_RELAYOUT, SYS_SHOW_CURRENT}));
    EXPECT_EQ(window.Last(SYS_SHOW_CURRENT)->detail.area, (UI_RECT{10, 5, 21, 5}));
    EXPECT_EQ(field.status & OBJS_IN_CALLBACK, 0);
    // The mouse was hidden for the loop; nothing is left on the queue; the rubber band is
    // gone from the screen.
    EXPECT_EQ(MouseMessages(), (std::vector<EVENT_TYPE>{DEV_HIDDEN, DEV_ON}));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Cells(), before);
}

TEST_F(Tracking, EscLeavesTheObjectWhereItWasAndRedrawsNothing)
{
    STAND_IN field(10, 5, 10, 1, 0, 0, {ID_STRING});
    Place(field);
    const std::vector<std::uint16_t> before = Cells();
    const UI_COLOR_SET *xorColours = xorPalette;
    Keys({KEY_RIGHT, KEY_RIGHT, KEY_ESC});

    EXPECT_EQ(field.TrackMoveSize(Start(ACT_SIZE, 0, 19, 5)), ACT_CANCEL);
    EXPECT_EQ(field.region, (UI_RECT{10, 5, 19, 5}));
    EXPECT_EQ(field.relativeRegion, (UI_RECT{10, 5, 19, 5}));
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(xorPalette, xorColours);
}

TEST_F(Tracking, AMoveThatWouldLeaveTheParentIsRefusedStepByStep)
{
    STAND_IN child(2, 5, 20, 3, 0, OBJA_CHILD_WINDOW, {ID_WINDOW});
    Place(child);
    for (int i = 0; i < 25; ++i)
        Post(Key(KEY_LEFT));
    Keys({KEY_UP, KEY_UP, KEY_ENTER});
    child.TrackMoveSize(Start(ACT_MOVE, 0, 21, 7));
    // The last column stays on the window's left column.
    EXPECT_EQ(child.region, (UI_RECT{-19, 3, 0, 5})) << Describe(child.region);
    // A child window defines its area before the window draws.
    EXPECT_EQ(Types(window.received),
              (std::vector<EVENT_TYPE>{SYS_RELAYOUT, SYS_DEFINE_AREA, SYS_SHOW_CURRENT}));
}

TEST_F(Tracking, TheMouseDragsTheOutlineWithinTheLimits)
{
    struct CASE
    {
        std::int16_t column, line; // where the left button is held and released
        UI_RECT after;
    } cases[] = {
        {20, 9, {15, 8, 34, 10}},
        {200, 100, {54, 18, 73, 20}}, // the pointer stops at the window's last cell
        {15, 6, {10, 5, 29, 7}},      // back where it started: nothing changes
    };
    for (const CASE &c : cases)
    {
        STAND_IN child(10, 5, 20, 3, 0, 0, {ID_WINDOW});
        Place(child);
        DragTo(c.column, c.line);
        EXPECT_EQ(child.TrackMoveSize(Start(ACT_MOVE, ALL, 15, 6)), ACT_PRESS_END);
        EXPECT_EQ(child.region, c.after) << c.column << "," << c.line << " gave " << Describe(child.region);
        // The release goes back on the queue for whoever started the drag; after a change
        // the last pointer position comes first, as a plain move.
        const std::vector<UI_EVENT> queued = Queued();
        const bool changed = !(c.after == UI_RECT{10, 5, 29, 7});
        ASSERT_EQ(Types(queued), changed ? (std::vector<EVENT_TYPE>{ACT_POINTER_MOVE, ACT_PRESS_END})
                                         : std::vector<EVENT_TYPE>{ACT_PRESS_END});
        EXPECT_EQ(queued[0].detail.point.column, c.column);
        window.children.Unlink(&child);
    }
    // On the text display the pointer image is hidden while the outline moves.
    EXPECT_EQ(MouseMessages().front(), DEV_HIDDEN);
}

TEST_F(Tracking, APressEndsTheLoopOutsideTheOutlineAndRestartsTheDragInsideIt)
{
    STAND_IN child(10, 5, 20, 3, 0, 0, {ID_WINDOW});
    Place(child);
    Post(Key(KEY_RIGHT));
    Post(Mouse(MOUSE_LEFT_PRESS, 12, 6));  // inside: the drag starts here
    Post(Mouse(MOUSE_LEFT_HELD, 14, 6));   // two columns on from there
    Post(Mouse(MOUSE_LEFT_PRESS, 50, 15)); // outside: done
    EXPECT_EQ(child.TrackMoveSize(Start(ACT_MOVE, 0, 29, 7)), ACT_PRESS_END);
    EXPECT_EQ(child.region, (UI_RECT{12, 5, 31, 7})) << Describe(child.region);
    EXPECT_EQ(Types(Queued()), (std::vector<EVENT_TYPE>{ACT_POINTER_MOVE, ACT_PRESS_END}));
}

TEST_F(Tracking, EventsForTheDesktopAreHandedToItDuringTheLoop)
{
    STAND_IN field(10, 5, 10, 1, 0, 0, {ID_STRING});
    Place(field);
    Post(UI_EVENT(10001, 0));
    Post(UI_EVENT(SYS_REPAINT, 0)); // anything else is ignored
    Post(Key(KEY_ESC));
    field.TrackMoveSize(Start(ACT_SIZE, 0, 19, 5));
    EXPECT_EQ(Types(desktop.received), std::vector<EVENT_TYPE>{10001});
    EXPECT_TRUE(field.received.empty());
}

// ---------------------------------------------------------------------------------------
// What may be moved or sized, and by which edges
// ---------------------------------------------------------------------------------------

TEST_F(Tracking, SomeObjectsAreNeitherMovedNorSized)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE code;
        std::initializer_list<std::int16_t> kinds;
        std::uint16_t flags;
    } cases[] = {
        {"sizing an icon", ACT_SIZE, {ID_ICON}, 0},
        {"moving a full-region field", ACT_MOVE, {}, OBJF_FULL_REGION},
        {"sizing a full-region window", ACT_SIZE, {ID_WINDOW}, OBJF_FULL_REGION},
        {"sizing a full-region tool bar that lays its buttons out",
         ACT_SIZE,
         {ID_WINDOW, ID_TOOL_BAR},
         OBJF_FULL_REGION},
        {"moving a table record", ACT_MOVE, {ID_WINDOW, ID_TABLE_RECORD}, 0},
        {"moving a table header", ACT_MOVE, {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER}, 0},
        {"sizing a scroll bar of no direction", ACT_SIZE, {ID_WINDOW, ID_SCROLL_BAR}, 0},
    };
    const std::vector<std::uint16_t> before = Cells();
    for (const CASE &c : cases)
    {
        STAND_IN object(10, 5, 20, 3, c.flags, 0, c.kinds);
        Place(object);
        // Nothing is queued: a loop would wait for ever, and the test fails.
        EXPECT_EQ(object.TrackMoveSize(Start(c.code, ALL, 15, 6)), SYS_NONE) << c.what;
        EXPECT_EQ(object.region, (UI_RECT{10, 5, 29, 7})) << c.what;
        window.children.Unlink(&object);
    }
    EXPECT_TRUE(MouseMessages().empty());
    EXPECT_EQ(Cells(), before);
}

TEST_F(Tracking, ASizeMovesOnlyTheEdgesTheKindOfObjectAllows)
{
    constexpr UI_RECT ALL_MOVED = {12, 6, 31, 9}, HORIZONTAL = {12, 5, 31, 8}, VERTICAL = {10, 6, 29, 9};
    constexpr UI_RECT RIGHT = {10, 5, 31, 8}, BOTTOM = {10, 5, 29, 9}, TOP = {10, 6, 29, 8};
    constexpr UI_RECT RIGHT_AND_BOTTOM = {10, 5, 31, 9};
    struct CASE
    {
        const char *what;
        std::initializer_list<std::int16_t> kinds;
        std::int16_t flagsClass; // the class whose flag word is flagWord
        std::uint16_t flagWord;
        UI_RECT after; // after all four edges were dragged two columns right and one line down
    } cases[] = {
        {"button", {ID_BUTTON}, ID_BUTTON, 0, ALL_MOVED},
        {"button of fitted height", {ID_BUTTON}, ID_BUTTON, 0x0020, HORIZONTAL},
        {"check box", {ID_BUTTON}, ID_BUTTON, 0x0080, HORIZONTAL},
        {"vertical scroll bar", {ID_WINDOW, ID_SCROLL_BAR}, ID_SCROLL_BAR, 0x0002, VERTICAL},
        {"horizontal scroll bar", {ID_WINDOW, ID_SCROLL_BAR}, ID_SCROLL_BAR, 0x0004, HORIZONTAL},
        {"tool bar", {ID_WINDOW, ID_TOOL_BAR}, 0, 0, BOTTOM},
        {"status bar", {ID_WINDOW, ID_STATUS_BAR}, 0, 0, TOP},
        {"table record", {ID_WINDOW, ID_TABLE_RECORD}, 0, 0, RIGHT_AND_BOTTOM},
        {"column header", {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER}, ID_TABLE_HEADER, 0x0004, BOTTOM},
        {"row header", {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER}, ID_TABLE_HEADER, 0x0008, RIGHT},
        {"header of neither kind", {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER}, 0, 0, {10, 5, 29, 8}},
        {"window", {ID_WINDOW}, 0, 0, ALL_MOVED},
        {"combo box", {ID_WINDOW, ID_COMBO_BOX}, 0, 0, HORIZONTAL},
        {"spin control", {ID_WINDOW, ID_SPIN_CONTROL}, 0, 0, HORIZONTAL},
        {"object of an application's class", {3600}, 0, 0, ALL_MOVED},
        {"string field", {ID_STRING}, 0, 0, HORIZONTAL},
    };
    for (const CASE &c : cases)
    {
        STAND_IN object(10, 5, 20, 4, 0, 0, c.kinds);
        if (c.flagsClass) object.classFlags[c.flagsClass] = c.flagWord;
        Place(object);
        DragTo(17, 7);
        object.TrackMoveSize(Start(ACT_SIZE, ALL, 15, 6));
        EXPECT_EQ(object.region, c.after) << c.what << " gave " << Describe(object.region);
        Queued();
        window.children.Unlink(&object);
    }
}

TEST_F(Tracking, ARecordInAHeaderIsSizedAlongTheHeader)
{
    struct CASE
    {
        std::uint16_t headerFlags;
        UI_RECT after;
    } cases[] = {{0x0004, {10, 5, 31, 8}}, {0x0008, {10, 5, 29, 9}}, {0, {10, 5, 29, 8}}};
    for (const CASE &c : cases)
    {
        STAND_IN header(0, 0, 60, 20, 0, 0, {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER});
        header.classFlags[ID_TABLE_HEADER] = c.headerFlags;
        header.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        STAND_IN record(10, 5, 20, 4, 0, 0, {ID_WINDOW, ID_TABLE_RECORD});
        header.Add(record);
        record.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        DragTo(17, 7);
        record.TrackMoveSize(Start(ACT_SIZE, ALL, 15, 6));
        EXPECT_EQ(record.region, c.after) << c.headerFlags << " gave " << Describe(record.region);
        Queued();
    }
}

TEST_F(Tracking, ASizeBelowTheMinimumKeepsThePreviousOutline)
{
    // Windows keep twelve columns; other objects two.
    struct CASE
    {
        std::initializer_list<std::int16_t> kinds;
        int lefts; // Left keys while the right edge is sized
        std::int16_t right;
    } cases[] = {{{ID_WINDOW}, 5, 21}, {{ID_STRING}, 15, 11}, {{ID_WINDOW, ID_GROUP}, 15, 11}};
    for (const CASE &c : cases)
    {
        STAND_IN object(10, 5, 14, 3, 0, 0, c.kinds);
        Place(object);
        for (int i = 0; i < c.lefts; ++i)
            Post(Key(KEY_LEFT));
        Post(Key(KEY_ENTER));
        object.TrackMoveSize(Start(ACT_SIZE, 0, 23, 7));
        EXPECT_EQ(object.region.right, c.right) << c.lefts;
        EXPECT_EQ(object.region.left, 10);
        window.children.Unlink(&object);
    }
}

// ---------------------------------------------------------------------------------------
// Edit mode on a graphics display
// ---------------------------------------------------------------------------------------

TEST_F(Tracking, InEditModeTheMovementSnapsToTheObjectsUnits)
{
    METRICS_SCREEN graphics(false); // 8 x 16 pixel cells
    graphics.miniNumeratorX = 4;    // a mini-cell is 3.2 pixels wide
    UI_WINDOW_OBJECT::display = &graphics;
    window.relativeRegion = {0, 0, 639, 479};
    window.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        std::int16_t startLeft; // the object's left edge
        std::int16_t to;        // where the pointer goes from column 100
        std::int16_t left;      // the left edge after the move
    } cases[] = {
        {"cells, 13 pixels", 0, 80, 113, 96},
        {"cells, 11 pixels", 0, 80, 111, 88},
        {"cells, half a cell", 0, 80, 104, 88},
        {"cells, half a cell back", 0, 80, 96, 72},
        {"mini-cells, 12 pixels: three whole ones", OBJF_MINICELL, 80, 112, 90},
        {"pixels", OBJF_PIXEL, 80, 113, 93},
        {"not past the window's left edge", 0, 8, 80, 0},
    };
    for (const CASE &c : cases)
    {
        STAND_IN child(0, 0, 0, 0, c.flags, 0, {ID_WINDOW});
        window.Add(child);
        child.relativeRegion = {c.startLeft, 96, static_cast<std::int16_t>(c.startLeft + 159), 159};
        child.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        child.status |= OBJS_EDIT_MODE | OBJS_CONVERTED;
        DragTo(c.to, 100);
        child.TrackMoveSize(Start(ACT_MOVE, ALL, 100, 100));
        EXPECT_EQ(child.region.left, c.left) << c.what;
        EXPECT_EQ(child.region.Width(), 160) << c.what;
        // An edited object's window is repainted whole.
        EXPECT_NE(window.Last(SYS_REPAINT), nullptr) << c.what;
        Queued();
        window.children.Unlink(&child);
        window.received.clear();
    }
}

// An edited object whose left and top edges lie past its window's client area (a selection
// group's margin round members at the first column and line) moves by the steps taken: a
// step one way does not push it back in the other, and a step further out is not taken.
TEST_F(Tracking, InEditModeAnEdgeAlreadyPastTheLimitsStaysWhereItIs)
{
    struct CASE
    {
        const char *what;
        std::uint16_t key;
        std::int16_t left, top; // after the step
    } cases[] = {
        {"a step right", KEY_RIGHT, -1, -2},
        {"a step down", KEY_DOWN, -2, -1},
        {"a step further up", KEY_UP, -2, -2},
        {"a step further left", KEY_LEFT, -2, -2},
    };
    for (const CASE &c : cases)
    {
        STAND_IN child(0, 0, 0, 0, 0, 0, {ID_WINDOW});
        window.Add(child);
        child.relativeRegion = {-2, -2, 20, 3};
        child.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        child.status |= OBJS_EDIT_MODE;
        Keys({c.key, KEY_ENTER});
        child.TrackMoveSize(Start(ACT_MOVE, 0, 20, 3));
        EXPECT_EQ(child.region.left, c.left) << c.what << ": " << Describe(child.region);
        EXPECT_EQ(child.region.top, c.top) << c.what << ": " << Describe(child.region);
        EXPECT_EQ(child.region.Width(), 23) << c.what;
        Queued();
        window.children.Unlink(&child);
        window.received.clear();
    }
}

// ---------------------------------------------------------------------------------------
// After the change
// ---------------------------------------------------------------------------------------

TEST_F(Tracking, ATopLevelWindowComesToTheFrontAndTheScreenIsRedrawnBehindIt)
{
    STAND_IN front(40, 12, 20, 5, 0, 0, {ID_WINDOW}), moved(0, 0, 20, 5, 0, 0, {ID_WINDOW});
    STAND_IN shadowed(25, 6, 10, 3, 0, 0, {ID_WINDOW}), near(10, 3, 20, 5, 0, 0, {ID_WINDOW});
    STAND_IN far(60, 20, 10, 3, 0, 0, {ID_WINDOW});
    desktop.Show({&front, &moved, &shadowed, &near, &far});
    for (STAND_IN *w : {&front, &moved, &shadowed, &near, &far})
        w->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    Keys({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER});
    moved.TrackMoveSize(Start(ACT_MOVE, 0, 19, 4));

    EXPECT_EQ(moved.region, (UI_RECT{3, 0, 22, 4}));
    EXPECT_EQ(desktop.added, std::vector<UI_WINDOW_OBJECT *>{&moved});
    EXPECT_EQ(moved.Last(SYS_SHOW_CURRENT)->detail.area, moved.region);
    // The windows from the back over the old and new place are drawn inactive; on the
    // text display the area grows by each one's shadow, and so reaches further windows.
    ASSERT_NE(near.Last(SYS_SHOW_INACTIVE), nullptr);
    EXPECT_EQ(near.Last(SYS_SHOW_INACTIVE)->detail.area, (UI_RECT{0, 0, 22, 4}));
    ASSERT_NE(shadowed.Last(SYS_SHOW_INACTIVE), nullptr);
    EXPECT_EQ(shadowed.Last(SYS_SHOW_INACTIVE)->detail.area, (UI_RECT{0, 0, 30, 8}));
    EXPECT_EQ(far.Last(SYS_SHOW_INACTIVE), nullptr);
    EXPECT_EQ(front.Last(SYS_SHOW_INACTIVE), nullptr);

    // Already in front: it is not added again.
    desktop.added.clear();
    Keys({KEY_LEFT, KEY_ENTER});
    moved.TrackMoveSize(Start(ACT_MOVE, 0, 22, 4));
    EXPECT_TRUE(desktop.added.empty());
}

TEST_F(Tracking, AStatusBarIsGivenItsNewRegionAndAHeaderTakesItsRecordAlong)
{
    STAND_IN bar(0, 15, 60, 3, OBJF_FULL_REGION, 0, {ID_WINDOW, ID_STATUS_BAR});
    Place(bar);
    Post(Key(KEY_UP));
    Post(Key(KEY_ENTER));
    bar.TrackMoveSize(Start(ACT_SIZE, UI_WINDOW_OBJECT::TRACK_TOP, 10, 15));
    ASSERT_NE(bar.Last(SYS_SET_REGION), nullptr);
    EXPECT_EQ(bar.Last(SYS_SET_REGION)->detail.area, (UI_RECT{0, 14, 59, 17}));

    STAND_IN header(0, 0, 60, 2, 0, 0, {ID_WINDOW, ID_TABLE, ID_TABLE_HEADER});
    header.classFlags[ID_TABLE_HEADER] = 0x0004; // column header: sized at the bottom
    STAND_IN record(0, 0, 60, 1, 0, 0, {ID_WINDOW, ID_TABLE_RECORD});
    header.Add(record);
    Place(header);
    window.received.clear();
    Keys({KEY_DOWN, KEY_ENTER});
    header.TrackMoveSize(Start(ACT_SIZE, 0, 59, 1));
    EXPECT_EQ(header.relativeRegion.bottom, 2);
    EXPECT_EQ(record.relativeRegion.bottom, 1);
    EXPECT_NE(window.Last(SYS_REPAINT), nullptr);
}

TEST_F(Tracking, AMinimizedWindowMovesItsIcon)
{
    STAND_IN icon(0, 0, 6, 2, 0, 0, {ID_ICON});
    STAND_IN minimized(10, 5, 6, 2, 0, 0, {ID_WINDOW});
    minimized.minimizeIcon = &icon;
    minimized.status |= OBJS_MINIMIZED;
    minimized.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    minimized.received.clear();
    Keys({KEY_RIGHT, KEY_DOWN, KEY_ENTER});
    minimized.TrackMoveSize(Start(ACT_MOVE, 0, 15, 6));
    EXPECT_EQ(icon.relativeRegion, (UI_RECT{11, 6, 16, 7}));
    EXPECT_EQ(minimized.received.front().eventType, SYS_ATTACH);
}

} // namespace
