// The base event handling of window objects, by event: the draw codes, repaints and
// region changes, the new-screen conversion, help, the arrow keys, the user call-back,
// drag and drop, and the edit-mode protocol with the editor events it posts.
#include "event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using WindowEvents = WINDOW_EVENT_TEST;

// Reduces events to their codes, so that one comparison checks which events came, how many and in
// what order.
std::vector<EVENT_TYPE> Types(const std::vector<UI_EVENT> &events)
{
    std::vector<EVENT_TYPE> types;
    for (const UI_EVENT &event : events)
        types.push_back(event.eventType);
    return types;
}

// The event only carries the pointer; the object behind it stays the caller's and has to outlive
// the event.
UI_EVENT WithPayload(EVENT_TYPE type, void *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}

// ---------------------------------------------------------------------------------------
// Draw codes
// ---------------------------------------------------------------------------------------

TEST_F(WindowEvents, DrawCodesFollowTheFocusAndDrawWhatChanged)
{
    const UI_RECT elsewhere = {60, 20, 70, 22}, over = {0, 0, 12, 3};
    struct CASE
    {
        const char *what;
        EVENT_TYPE code;
        UI_RECT area;
        std::uint16_t statusBefore;
        // When false, the field's palette differs from the one its draw state calls for. That
        // difference alone makes it draw: the "inactive, new palette" row has no status bit set
        // and an area that misses the field.
        bool paletteChosen; // the palette of this draw state was chosen before
        std::uint16_t statusAfter;
        bool drawn;
    } cases[] = {
        {"becoming current", SYS_SHOW_CURRENT, elsewhere, 0, true, OBJS_CURRENT, true},
        {"staying current, unchanged", SYS_SHOW_CURRENT, elsewhere, OBJS_CURRENT, true, OBJS_CURRENT, false},
        {"staying current, area over it", SYS_SHOW_CURRENT, over, OBJS_CURRENT, true, OBJS_CURRENT, true},
        {"losing current", SYS_LOSE_CURRENT, elsewhere, OBJS_CURRENT, true, 0, true},
        {"lost already, area over it", SYS_LOSE_CURRENT, over, 0, true, 0, false},
        {"inactive, new palette", SYS_SHOW_INACTIVE, elsewhere, 0, false, 0, true},
        {"inactive, marked for redraw", SYS_SHOW_INACTIVE, elsewhere, OBJS_REDRAW, true, 0, true},
        {"active, area over it", SYS_SHOW_ACTIVE, over, 0, true, 0, true},
    };
    STAND_IN window(0, 0, 40, 10, 0, 0, {ID_WINDOW});
    window.status = OBJS_CURRENT;
    for (const CASE &c : cases)
    {
        STAND_IN field(2, 1, 10, 1, 0, 0, {ID_STRING});
        window.Add(field);
        // Right and bottom edges are inclusive: 10 columns from column 2 end at 11. The region is
        // set by hand because no setup or attach event runs here.
        field.region = {2, 1, 11, 1};
        // Without OBJS_BASE_DRAW the handler would not call Draw and each row would record no
        // draws.
        field.status = static_cast<std::uint16_t>(OBJS_BASE_DRAW | c.statusBefore);
        if (c.paletteChosen) field.palette = field.ChoosePalette(c.code, 0);
        // Losing the focus checks the value: 0 for a valid one.
        EXPECT_EQ(field.HandleEvent(UI_EVENT(c.code, 0, c.area)), c.code == SYS_LOSE_CURRENT ? 0 : c.code)
            << c.what;
        // Both bits are compared together: a draw has to take the redraw mark off as well as leave
        // the right focus bit. In the "marked for redraw" row OBJS_REDRAW goes in and 0 comes out.
        EXPECT_EQ(field.status & (OBJS_CURRENT | OBJS_REDRAW), c.statusAfter) << c.what;
        // The whole list is compared, so drawing twice fails just as not drawing does.
        EXPECT_EQ(field.draws, c.drawn ? std::vector<EVENT_TYPE>{c.code} : std::vector<EVENT_TYPE>{})
            << c.what;
        // The palette has to fit the new state even in the rows where nothing is drawn.
        EXPECT_EQ(field.palette, field.ChoosePalette(c.code, 0)) << c.what;
        // The field ends with this pass while the window lives on, so it leaves the child list
        // before it is destroyed.
        window.children.Unlink(&field);
    }
}

TEST_F(WindowEvents, DrawingIsLeftToClassesThatDrawThemselves)
{
    STAND_IN field(2, 1, 10, 1); // no OBJS_BASE_DRAW
    // The area is the field's own region, so a missed overlap cannot be the reason that nothing is
    // drawn.
    field.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, field.region));
    EXPECT_TRUE(field.draws.empty());
    EXPECT_NE(field.status & OBJS_REDRAW, 0); // still to be drawn

    // A Draw that draws nothing leaves the object marked.
    STAND_IN lazy(2, 1, 10, 1);
    lazy.status = OBJS_BASE_DRAW;
    lazy.drawAnswer = 0;
    lazy.HandleEvent(UI_EVENT(SYS_SHOW_INACTIVE, 0, lazy.region));
    // Draw was called once, so it is its answer of 0, not a skipped call, that keeps the redraw
    // mark.
    EXPECT_EQ(lazy.draws.size(), 1u);
    EXPECT_NE(lazy.status & OBJS_REDRAW, 0);
}

TEST_F(WindowEvents, ListsTakeTheListItemColours)
{
    STAND_IN list(0, 0, 20, 5, 0, 0, {ID_WINDOW, ID_LIST});
    list.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, list.region));
    // Addresses are compared, not colours: the palette has to point into the map itself. The index
    // is a position in that table, so reordering the table means changing it here too.
    EXPECT_EQ(list.palette, &DEFAULT_PALETTE_MAP[24].colours); // ID_LIST_ITEM, any state
}

// Gives an answer that differs from the draw code, so a test can tell the call-back's answer from
// a code that was passed through.
EVENT_TYPE AnswerZero(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE)
{
    return 0;
}

TEST_F(WindowEvents, TheCallbackAnswersTheDrawCodeButDrawGetsTheCodeItself)
{
    STAND_IN field(2, 1, 10, 1);
    field.status = OBJS_BASE_DRAW;
    field.userCallback = AnswerZero;
    // The answer comes from the call-back, yet the next check finds SYS_SHOW_CURRENT in Draw. The
    // handler therefore has to keep the code for Draw apart from the answer it returns.
    EXPECT_EQ(field.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, field.region)), 0);
    EXPECT_EQ(field.draws, std::vector<EVENT_TYPE>{SYS_SHOW_CURRENT});

    // Inside a call-back the draw code passes unchanged.
    STAND_IN busy(2, 1, 10, 1);
    // With the guard bit already set the call-back is skipped; had it run, the answer would be 0
    // instead of the code.
    busy.status = OBJS_BASE_DRAW | OBJS_IN_CALLBACK;
    busy.userCallback = AnswerZero;
    EXPECT_EQ(busy.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, busy.region)), SYS_SHOW_CURRENT);
}

// ---------------------------------------------------------------------------------------
// Repaint, region changes and the new screen
// ---------------------------------------------------------------------------------------

TEST_F(WindowEvents, RepaintDrawsInTheActiveStateOrAsksTheParent)
{
    STAND_IN window(0, 0, 40, 10, 0, 0, {ID_WINDOW});
    window.status = OBJS_CURRENT;
    // A screenId other than 0 means that the object is on the screen. Only "shown" gets one as
    // well; "hidden" keeps none although its window is visible.
    window.screenId = 2;
    STAND_IN shown(2, 1, 10, 1), hidden(2, 3, 10, 1);
    window.Add(shown);
    window.Add(hidden);
    shown.screenId = 2;
    shown.status = OBJS_BASE_DRAW | OBJS_CURRENT;
    // With the matching palette already in place, the draw below comes from the repaint and not
    // from a change of palette.
    shown.palette = shown.ChoosePalette(SYS_SHOW_CURRENT, 0);

    // A repaint names no state, so the handler has to find the draw code from the status: a
    // current field in a current window gives SYS_SHOW_CURRENT.
    EXPECT_EQ(shown.HandleEvent(UI_EVENT(SYS_REPAINT, 0)), SYS_REPAINT);
    EXPECT_EQ(shown.draws, std::vector<EVENT_TYPE>{SYS_SHOW_CURRENT});
    // The guard bit has to be off again afterwards, since a bit left on would keep later
    // call-backs from running.
    EXPECT_EQ(shown.status & OBJS_IN_CALLBACK, 0);

    hidden.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    // An object that is not on the screen cannot draw itself, so its window gets the draw code,
    // limited to the object's region. The assertion stops the test before a null pointer is read
    // on the next line.
    ASSERT_NE(window.Last(SYS_SHOW_CURRENT), nullptr);
    EXPECT_EQ(window.Last(SYS_SHOW_CURRENT)->detail.area, hidden.region);

    // Neither on the screen nor in a shown window: nothing.
    STAND_IN alone(2, 3, 10, 1);
    alone.status = OBJS_BASE_DRAW;
    alone.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    EXPECT_EQ(alone.Types(), std::vector<EVENT_TYPE>{SYS_REPAINT});
    EXPECT_TRUE(alone.draws.empty());
}

TEST_F(WindowEvents, SetRegionOfAChildRedrawsTheOldAndTheNewPlaceInTheParent)
{
    STAND_IN root(0, 0, 60, 20, 0, 0, {ID_WINDOW});
    STAND_IN child(0, 0, 20, 6, 0, OBJA_CHILD_WINDOW, {ID_WINDOW});
    root.Add(child);
    root.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // Attaching sends events of its own; the logs are emptied so that the exact sequence below
    // holds just what the region change causes.
    root.received.clear();
    child.received.clear();
    // Copied beforehand, because the event overwrites child.region and the old place is needed for
    // the expected redraw area.
    const UI_RECT old = child.region;

    child.HandleEvent(UI_EVENT(SYS_SET_REGION, 0, UI_RECT{30, 5, 49, 10}));
    // The root starts at 0,0, so the relative and the absolute region come out the same.
    EXPECT_EQ(child.relativeRegion, (UI_RECT{30, 5, 49, 10}));
    EXPECT_EQ(child.region, (UI_RECT{30, 5, 49, 10}));
    // The order counts: the layout and the screen areas have to be settled before the draw code,
    // or the drawing would work with the old places.
    EXPECT_EQ(root.Types(), (std::vector<EVENT_TYPE>{SYS_RELAYOUT, SYS_DEFINE_AREA, SYS_SHOW_CURRENT}));
    // One rectangle spans both places: left and top come from the old region, which starts at the
    // root's corner, right and bottom from the new one.
    EXPECT_EQ(root.Last(SYS_SHOW_CURRENT)->detail.area, (UI_RECT{old.left, old.top, 49, 10}));
    EXPECT_EQ(child.status & OBJS_IN_CALLBACK, 0);
}

TEST_F(WindowEvents, SetRegionOfATopLevelWindowRedrawsTheDesktopFromTheBack)
{
    // The places are chosen by overlap. "moved" leaves 0,0 to 19,7; "over" (10,2 to 29,6) lies
    // partly on that, "apart" touches neither place, and "front" (40,10 to 59,14) overlaps just
    // the new place, 30,12 to 49,19.
    STAND_IN front(40, 10, 20, 5, 0, 0, {ID_WINDOW}), moved(0, 0, 20, 8, 0, 0, {ID_WINDOW}),
        over(10, 2, 20, 5, 0, 0, {ID_WINDOW}), apart(60, 20, 10, 3, 0, 0, {ID_WINDOW});
    desktop.Show({&front, &moved, &over, &apart});
    moved.screenId = 3;
    // An X pattern is painted straight onto the corner that the moved window gives up. If the old
    // place were not cleared, the cell check at the end would still find the X instead of a blank
    // in the background colour.
    const UI_COLOR_SET marked = {'X', 0x1E, 0x0F, 1, 14, 1, 1, 0, 1, 0};
    screen->DrawRectangle(SCREEN_ID_DIRECT, 0, 0, 5, 5, &marked, 0, true, false, nullptr);
    moved.HandleEvent(UI_EVENT(SYS_SET_REGION, 0, UI_RECT{30, 12, 49, 19}));

    EXPECT_EQ(moved.region, (UI_RECT{30, 12, 49, 19}));
    // Every window defines its area, back to front; then what the old place showed is
    // drawn again: the moved window current, the others over the old place inactive.
    for (STAND_IN *window : {&front, &over, &apart})
        EXPECT_NE(window->Last(SYS_DEFINE_AREA), nullptr);
    ASSERT_NE(over.Last(SYS_SHOW_INACTIVE), nullptr);
    // The area is the whole old place, not just the part that "over" shares with it: the overlap
    // alone would be 10,2 to 19,6.
    EXPECT_EQ(over.Last(SYS_SHOW_INACTIVE)->detail.area, (UI_RECT{0, 0, 19, 7}));
    EXPECT_EQ(moved.Last(SYS_SHOW_CURRENT)->detail.area, moved.region);
    EXPECT_EQ(apart.Last(SYS_SHOW_INACTIVE), nullptr);
    // The front window overlaps the new place, but it was not on the old one, so it gets no
    // inactive redraw.
    EXPECT_EQ(front.Last(SYS_SHOW_INACTIVE), nullptr);
    // The old place is screen background until the windows draw on it.
    EXPECT_EQ(Cell(0, 0), 0x0020 | backgroundPalette->colourAttribute << 8);
}

TEST_F(WindowEvents, NewScreenTurnsAGraphicsRegionBackIntoItsStoredUnits)
{
    METRICS_SCREEN graphics(false); // 8 x 16 cells, 2 + 2 spacing
    // The display is shared by all window objects and decides how regions are scaled, so it is set
    // before the objects are set up.
    UI_WINDOW_OBJECT::display = &graphics;
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        UI_RECT stored;
        // Expected after the round trip: setup scales the stored units to pixels, the new-screen
        // event has to scale them back to exactly the same numbers, with no rounding left over.
        UI_RECT back;
    } cases[] = {
        {"cells", 0, {2, 1, 11, 1}, {2, 1, 11, 1}},
        {"cells of a full-region object", OBJF_FULL_REGION, {0, 0, 9, 2}, {0, 0, 9, 2}},
        {"mini-cells", OBJF_MINICELL, {20, 10, 119, 19}, {20, 10, 119, 19}},
        // A pixel region was never scaled, so nothing comes back out of it.
        {"pixels", OBJF_PIXEL, {16, 20, 95, 35}, {16, 20, 95, 35}},
    };
    STAND_IN window(0, 0, 40, 10);
    for (const CASE &c : cases)
    {
        // The constructor takes a width and a height, while the table holds inclusive edges: 2 to
        // 11 gives 11 - 2 + 1 = 10 columns.
        UI_WINDOW_OBJECT object(c.stored.left, c.stored.top, c.stored.right - c.stored.left + 1,
                                c.stored.bottom - c.stored.top + 1, c.flags, 0);
        object.parent = &window;
        object.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        object.screenId = 2;
        // Without this check the round trip would prove nothing: a region that was never converted
        // would come back equal by itself.
        ASSERT_NE(object.status & OBJS_CONVERTED, 0) << c.what;

        EXPECT_EQ(object.HandleEvent(UI_EVENT(SYS_NEW_SCREEN, 0)), SYS_NEW_SCREEN);
        EXPECT_EQ(object.relativeRegion, c.back) << c.what << ": " << Describe(object.relativeRegion);
        EXPECT_EQ(object.region, c.back) << c.what;
        EXPECT_EQ(object.screenId, 0) << c.what;
        // For pixels just the numbers and the screenId are checked; what becomes of the converted
        // mark is left open.
        if (!(c.flags & OBJF_PIXEL))
        {
            EXPECT_EQ(object.status & OBJS_CONVERTED, 0) << c.what;
        }
    }
}

TEST_F(WindowEvents, NewScreenOnTheTextDisplayOnlyTakesTheObjectOffTheScreen)
{
    UI_WINDOW_OBJECT object(2, 1, 10, 1, 0, 0);
    object.screenId = 2;
    // Differs on purpose from the stored 2,1 to 11,1, so the later equality shows that the region
    // was reset and not merely left alone.
    object.region = {5, 5, 14, 5};
    object.HandleEvent(UI_EVENT(SYS_NEW_SCREEN, 0));
    EXPECT_EQ(object.relativeRegion, (UI_RECT{2, 1, 11, 1}));
    EXPECT_EQ(object.region, object.relativeRegion);
    EXPECT_EQ(object.screenId, 0);
}

TEST_F(WindowEvents, AddAndRemoveGoToTheParent)
{
    STAND_IN window(0, 0, 40, 10);
    UI_WINDOW_OBJECT field(0, 0, 5, 1, 0, 0);
    // Just the upward link is set, which is all that passing an event to the parent takes; the
    // field is not in the window's child list.
    field.parent = &window;
    for (EVENT_TYPE code : {SYS_ADD_OBJECT, SYS_REMOVE_OBJECT})
    {
        EXPECT_EQ(field.HandleEvent(WithPayload(code, &field)), code);
        ASSERT_NE(window.Last(code), nullptr);
        // The parent has to receive the payload unchanged, since it names the object to add or
        // remove.
        EXPECT_EQ(window.Last(code)->detail.payload, &field);
    }
    UI_WINDOW_OBJECT alone(0, 0, 5, 1, 0, 0);
    // Without a parent there is nobody to pass the event to: the code is still the answer and the
    // missing parent must not be followed.
    EXPECT_EQ(alone.HandleEvent(WithPayload(SYS_ADD_OBJECT, &field)), SYS_ADD_OBJECT);
}

TEST_F(WindowEvents, PointerMoveOverTheObjectShowsTheArrow)
{
    UI_WINDOW_OBJECT field(10, 5, 10, 1, 0, 0);
    // The field spans columns 10 to 19, so column 30 misses it and the pointer image has to stay
    // as it is.
    field.HandleEvent(Mouse(0x0000, 30, 5)); // a move outside
    EXPECT_TRUE(MouseMessages().empty());
    // The answer is the logical code found for the raw mouse event, not the device's own.
    EXPECT_EQ(field.HandleEvent(Mouse(0x0000, 12, 5)), ACT_POINTER_MOVE);
    EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{POINTER_ARROW});
}

// ---------------------------------------------------------------------------------------
// Help
// ---------------------------------------------------------------------------------------

TEST_F(WindowEvents, HelpShowsTheObjectsTopicOrLeavesItToTheParent)
{
    TEST_HELP help;
    UI_WINDOW_OBJECT::helpSystem = &help;
    STAND_IN window(0, 0, 40, 10);
    struct CASE
    {
        bool child;
        // A topic of 0 means none. A child then answers SYS_NONE, which leaves the key to its
        // parent; an object without a parent has nobody above it and asks for topic 0 itself.
        std::int16_t context;
        EVENT_TYPE answer;
        bool shown;
    } cases[] = {
        {true, 0, SYS_NONE, false}, // the parent answers
        {true, 12, ACT_HELP, true},
        {false, 0, ACT_HELP, true}, // a window without a topic shows the index
        {false, 7, ACT_HELP, true},
    };
    for (const CASE &c : cases)
    {
        help.shown.clear();
        UI_WINDOW_OBJECT object(0, 0, 5, 1, 0, 0);
        if (c.child) object.parent = &window;
        object.helpContext = c.context;
        EXPECT_EQ(object.HandleEvent(Key(KEY_F1)), c.answer) << c.child << "/" << c.context;
        // The size is asserted because the checks below read the first entry.
        ASSERT_EQ(help.shown.size(), c.shown ? 1u : 0u) << c.child << "/" << c.context;
        if (c.shown)
        {
            EXPECT_EQ(help.shown[0].desktop, &desktop);
            EXPECT_EQ(help.shown[0].helpContext, c.context);
        }
    }
    // The provider is a local object behind a static pointer, so the pointer is cleared before the
    // test ends. That also sets up the last case.
    UI_WINDOW_OBJECT::helpSystem = nullptr;
    UI_WINDOW_OBJECT window2(0, 0, 5, 1, 0, 0);
    EXPECT_EQ(window2.HandleEvent(UI_EVENT(ACT_HELP, 0)), ACT_HELP); // no provider: nothing shown
}

// ---------------------------------------------------------------------------------------
// Arrow keys
// ---------------------------------------------------------------------------------------

// Two rows of three one-line fields and a third row of one, as on the text display:
//   a b c
//   d e f
//   g
class ArrowKeys : public WINDOW_EVENT_TEST
{
protected:
    ArrowKeys()
    {
        const int left[] = {2, 20, 40};
        for (int i = 0; i < 7; ++i)
        {
            // The fields live on the heap, so the pointers the window keeps stay valid while the
            // vector grows.
            fields.push_back(std::make_unique<STAND_IN>(left[i % 3], 2 * (i / 3), 10, 1));
            window.Add(*fields.back());
        }
    }
    // There is no range check: the name has to be one of "a" to "g".
    STAND_IN &Field(char name) { return *fields[static_cast<std::size_t>(name - 'a')]; }
    // The name of the field the window was asked to make current; '-' for none.
    char MovedTo(char from, EVENT_TYPE key, EVENT_TYPE expectedAnswer)
    {
        // An add request left over from an earlier move would otherwise be read as this one's.
        window.received.clear();
        EXPECT_EQ(Field(from).HandleEvent(UI_EVENT(key, 0)), expectedAnswer) << from;
        const UI_EVENT *add = window.Last(SYS_ADD_OBJECT);
        if (!add) return '-';
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].get() == add->detail.payload) return static_cast<char>('a' + i);
        // The window was asked for something that is none of the fields. Keeping this apart from
        // "-" lets a failure show a wrong target as opposed to no request.
        return '?';
    }

    // Declared before the fields and therefore destroyed after them, so the window still exists
    // while its children go.
    STAND_IN window{0, 0, 60, 10};
    std::vector<std::unique_ptr<STAND_IN>> fields;
};

TEST_F(ArrowKeys, MoveToTheNearestSiblingAndWrapAtTheEnds)
{
    struct CASE
    {
        char from;
        EVENT_TYPE key;
        // Left and right follow the reading order a b c d e f g, so "d" goes left to "c" and "a"
        // wraps to "g". Up and down run through the columns in turn, a d g, then b e, then c f:
        // "g" goes down to "b", "e" down to "c", and "a" up wraps to "f".
        char to;
    } cases[] = {
        {'b', ACT_LEFT, 'a'},  {'a', ACT_LEFT, 'g'},  {'d', ACT_LEFT, 'c'}, {'e', ACT_RIGHT, 'f'},
        {'c', ACT_RIGHT, 'd'}, {'g', ACT_RIGHT, 'a'}, {'e', ACT_UP, 'b'},   {'a', ACT_UP, 'f'},
        {'e', ACT_DOWN, 'c'},  {'a', ACT_DOWN, 'd'},  {'g', ACT_DOWN, 'b'}, {'f', ACT_UP, 'c'},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(MovedTo(c.from, c.key, c.key), c.to) << c.from << " " << c.key;
}

TEST_F(ArrowKeys, WithoutWrappingTheFocusKeepsToItsLine)
{
    window.classFlags[ID_WINDOW] = 0x0001; // WINF_NO_WRAP
    struct CASE
    {
        char from;
        EVENT_TYPE key;
        char to;
    } cases[] = {
        {'b', ACT_LEFT, 'a'}, // the neighbour on the same line
        {'e', ACT_UP, 'b'},   // and in the same column
        {'d', ACT_LEFT, '-'}, // not the line above
        {'c', ACT_RIGHT, '-'}, // nor the line below
        {'a', ACT_LEFT, '-'},
        {'g', ACT_RIGHT, '-'},
    };
    // A move answers with its own key code. When there is nowhere to go the answer is -1 and the
    // window gets no request.
    for (const CASE &c : cases)
        EXPECT_EQ(MovedTo(c.from, c.key, c.to == '-' ? -1 : c.key), c.to) << c.from << " " << c.key;
}

TEST_F(ArrowKeys, SkipSiblingsThatCannotBeCurrent)
{
    Field('a').flags |= OBJF_NON_SELECTABLE;
    // Two separate flag words can rule a sibling out; the test uses one for "a" and the other for
    // "d", so both have to be looked at.
    Field('d').advancedFlags |= OBJA_NEVER_CURRENT;
    EXPECT_EQ(MovedTo('b', ACT_LEFT, ACT_LEFT), 'g'); // a cannot be current: b wraps
    EXPECT_EQ(MovedTo('e', ACT_LEFT, ACT_LEFT), 'c'); // nor d: e goes to the line above
}

TEST_F(WindowEvents, ArrowKeysNeedAParentThatIsNoTableRecord)
{
    UI_WINDOW_OBJECT alone(0, 0, 5, 1, 0, 0);
    EXPECT_EQ(alone.HandleEvent(Key(KEY_LEFT)), SYS_NONE);
    // "b" has a neighbour to its left, so it is the parent's class alone that keeps the key from
    // being handled.
    STAND_IN record(0, 0, 40, 1, 0, 0, {ID_WINDOW, ID_TABLE_RECORD});
    STAND_IN a(0, 0, 5, 1), b(10, 0, 5, 1);
    record.Add(a);
    record.Add(b);
    EXPECT_EQ(b.HandleEvent(Key(KEY_LEFT)), SYS_NONE);
    // A window without other children: nowhere to go.
    STAND_IN window(0, 0, 40, 1);
    STAND_IN only(0, 0, 5, 1);
    window.Add(only);
    // Here -1 and not SYS_NONE: the object did take the key but found no sibling, whereas above
    // the key was not its own.
    EXPECT_EQ(only.HandleEvent(Key(KEY_RIGHT)), -1);
}

// ---------------------------------------------------------------------------------------
// The user call-back
// ---------------------------------------------------------------------------------------

struct CALLBACK_LOG
{
    // A call-back is a plain function without a place for test data, so the log is static. It
    // outlasts a test, and so each user clears it first.
    static inline std::vector<EVENT_TYPE> codes;
    // Returned unchanged from Record, so a 77 coming out of the handler shows that the call-back's
    // own answer got through.
    static inline EVENT_TYPE answer = 77;
    static EVENT_TYPE Record(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
    {
        codes.push_back(ccode);
        // The object is guarded while its call-back runs.
        EXPECT_NE(object->status & OBJS_IN_CALLBACK, 0);
        return answer;
    }
};

TEST_F(WindowEvents, RunUserCallbackSelectsAndThenAsksTheCallbackOrTheValueCheck)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE code;
        std::uint16_t status, flags, windowFlags, buttonFlags;
        bool callback;
        std::int16_t check;
        EVENT_TYPE answer;
        // Selecting and calling are separate. The multi-select row starts selected and is toggled
        // off, the no-latch button is never selected, and yet both reach the call-back.
        bool selected, called;
    } cases[] = {
        {"edit mode", ACT_ACTIVATE, OBJS_EDIT_MODE, 0, 0, 0, true, 0, 0, false, false},
        {"inside a call-back", ACT_ACTIVATE, OBJS_IN_CALLBACK, 0, 0, 0, true, 0, 0, false, false},
        {"activate selects", ACT_ACTIVATE, 0, 0, 0, 0, true, 0, 77, true, true},
        {"multi-select toggles", ACT_ACTIVATE, OBJS_SELECTED, 0, 0x0002, 0, true, 0, 77, false, true},
        {"no-latch button", ACT_ACTIVATE, 0, 0, 0, 0x0001, true, 0, 77, false, true},
        {"valid value", ACT_ACTIVATE, 0, 0, 0, 0, false, 0, 0, true, false},
        {"invalid value", SYS_LOSE_CURRENT, 0, 0, 0, 0, false, 5, -1, false, false},
        {"other code", SYS_SHOW_CURRENT, 0, 0, 0, 0, false, 5, SYS_SHOW_CURRENT, false, false},
        {"non-selectable: no call-back", SYS_LOSE_CURRENT, 0, OBJF_NON_SELECTABLE, 0, 0, true, 0, 0, false,
         false},
    };
    for (const CASE &c : cases)
    {
        CALLBACK_LOG::codes.clear();
        STAND_IN window(0, 0, 40, 10);
        window.classFlags[ID_WINDOW] = c.windowFlags;
        STAND_IN object(0, 0, 5, 1, c.flags, 0);
        window.Add(object);
        object.status = c.status;
        object.classFlags[ID_BUTTON] = c.buttonFlags;
        object.checkAnswer = c.check;
        if (c.callback) object.userCallback = CALLBACK_LOG::Record;

        // Called directly, without HandleEvent, so the code is given as it is and no key or mouse
        // event has to be translated first.
        EXPECT_EQ(object.RunUserCallback(UI_EVENT(c.code, 0), c.code), c.answer) << c.what;
        EXPECT_EQ((object.status & OBJS_SELECTED) != 0, c.selected) << c.what;
        EXPECT_EQ(!CALLBACK_LOG::codes.empty(), c.called) << c.what;
        // The guard bit has to be left as it was found: cleared after a normal call, but still set
        // in the row that starts inside a call-back, where the outer call is still running.
        EXPECT_EQ(object.status & OBJS_IN_CALLBACK, c.status & OBJS_IN_CALLBACK) << c.what;
        // The window hears of an activation even if the selection did not change, as with the
        // no-latch button. It hears nothing in edit mode, inside a call-back or for other codes.
        const bool told = c.code == ACT_ACTIVATE && !(c.status & (OBJS_EDIT_MODE | OBJS_IN_CALLBACK));
        EXPECT_EQ(window.selectedReports.size(), told ? 1u : 0u) << c.what;
    }
}

TEST_F(WindowEvents, ActivateAndDoubleClickReachTheCallback)
{
    CALLBACK_LOG::codes.clear();
    UI_WINDOW_OBJECT button(0, 0, 5, 1, 0, 0);
    button.userCallback = CALLBACK_LOG::Record;
    EXPECT_EQ(button.HandleEvent(Key(KEY_ENTER)), 77);
    EXPECT_EQ(button.HandleEvent(UI_EVENT(ACT_DOUBLE_CLICK, 0)), 77);
    // The call-back sees the translated code: the Enter key arrives as ACT_ACTIVATE.
    EXPECT_EQ(CALLBACK_LOG::codes, (std::vector<EVENT_TYPE>{ACT_ACTIVATE, ACT_DOUBLE_CLICK}));
    UI_WINDOW_OBJECT plain(0, 0, 5, 1, 0, 0);
    // Without a call-back a double click just answers with its own code.
    EXPECT_EQ(plain.HandleEvent(UI_EVENT(ACT_DOUBLE_CLICK, 0)), ACT_DOUBLE_CLICK);
    // Not again from inside its own call-back.
    button.status |= OBJS_IN_CALLBACK;
    EXPECT_EQ(button.HandleEvent(UI_EVENT(ACT_DOUBLE_CLICK, 0)), ACT_DOUBLE_CLICK);
    EXPECT_EQ(CALLBACK_LOG::codes.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

TEST_F(WindowEvents, APressOnADraggableObjectStartsADrag)
{
    UI_WINDOW_OBJECT plain(0, 0, 10, 1, 0, 0), draggable(0, 2, 10, 1, 0, OBJA_DRAG_COPY);
    // Presses count only inside the clip region as well, so both objects get the whole 80 x 25
    // screen.
    plain.clipRegion = draggable.clipRegion = {0, 0, 79, 24};
    EXPECT_EQ(plain.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 3, 0)), ACT_PRESS_BEGIN);
    // The press itself is accepted, but an object without a drag flag is not recorded at the
    // desktop.
    EXPECT_EQ(desktop.dragObject, nullptr);
    EXPECT_EQ(draggable.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 3, 2)), ACT_PRESS_BEGIN);
    EXPECT_EQ(desktop.dragObject, &draggable);
}

TEST_F(WindowEvents, PressesOutsideTheObjectOrItsClipAreNotItsOwn)
{
    UI_WINDOW_OBJECT field(10, 5, 10, 1, 0, 0);
    field.clipRegion = {0, 0, 14, 24};
    EXPECT_EQ(field.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 12, 5)), ACT_PRESS_BEGIN);
    EXPECT_EQ(field.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 16, 5)), SYS_NONE); // outside the clip
    EXPECT_EQ(field.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 12, 6)), SYS_NONE);
}

TEST_F(WindowEvents, ButtonsWhileDraggingBecomeDragOversAndDrops)
{
    constexpr std::uint16_t MOVE = OBJA_DRAG_MOVE, COPY = OBJA_DRAG_COPY, BOTH = MOVE | COPY;
    constexpr std::uint16_t MOUSE_CTRL_HELD = 0x0104, MOUSE_CTRL_RELEASE = 0x1004;
    struct CASE
    {
        // The drag flags limit what the buttons can ask for. With both, a plain release leaves the
        // choice open (SYS_DROP_EITHER) and the Ctrl codes mean a copy; with MOVE alone a held
        // Ctrl still gives SYS_DRAG_MOVE.
        std::uint16_t dragged;   // how the dragged object may be dragged
        bool target;             // the object under the pointer is a drop target
        bool overDragged;        // the object under the pointer is the dragged one
        std::uint16_t mouseCode; // raw
        EVENT_TYPE sent;         // what the object sends itself; 0: the no-drop pointer
    } cases[] = {
        {BOTH, true, false, MOUSE_LEFT_RELEASE, SYS_DROP_EITHER},
        {MOVE, true, false, MOUSE_LEFT_RELEASE, SYS_DROP_MOVE},
        {COPY, true, false, MOUSE_LEFT_RELEASE, SYS_DROP_COPY},
        {BOTH, true, false, MOUSE_CTRL_RELEASE, SYS_DROP_COPY},
        {BOTH, false, false, MOUSE_LEFT_RELEASE, 0},
        {BOTH, true, true, MOUSE_LEFT_RELEASE, 0}, // dropped where it was taken
        {BOTH, true, false, MOUSE_LEFT_HELD, SYS_DRAG_MOVE},
        {COPY, true, false, MOUSE_LEFT_HELD, SYS_DRAG_COPY},
        {BOTH, false, true, MOUSE_LEFT_HELD, SYS_DRAG_MOVE},
        {BOTH, true, false, MOUSE_CTRL_HELD, SYS_DRAG_COPY},
        {MOVE, true, false, MOUSE_CTRL_HELD, SYS_DRAG_MOVE},
        {BOTH, false, false, MOUSE_LEFT_HELD, 0},
        {BOTH, true, false, MOUSE_LEFT_PRESS, 0},
    };
    for (const CASE &c : cases)
    {
        mouse->messages.clear();
        STAND_IN dragged(0, 0, 10, 1, 0, c.dragged);
        STAND_IN other(20, 0, 10, 1, 0, c.target ? OBJA_DROP_TARGET : 0);
        STAND_IN &under = c.overDragged ? dragged : other;
        // Needed for the rows where the pointer is over the dragged object itself. It is then a
        // valid target too, so the refused release comes from its being the source and not from a
        // missing flag.
        if (c.target) under.advancedFlags |= OBJA_DROP_TARGET;
        desktop.dragObject = &dragged;

        under.HandleEvent(Mouse(c.mouseCode, under.region.left, 0));
        const std::vector<EVENT_TYPE> types = under.Types();
        SCOPED_TRACE(::testing::Message()
                     << c.dragged << "/" << c.target << "/" << c.overDragged << "/" << c.mouseCode);
        if (c.sent)
        {
            // The first entry is the mouse event the test sent, the second the drag or drop code
            // that the object derived from it and sent to itself.
            ASSERT_EQ(types.size(), 2u);
            EXPECT_EQ(types[1], c.sent);
            // The pointer's position has to travel along with the new code.
            EXPECT_EQ(under.received[1].detail.point.column, under.region.left);
        }
        else
        {
            // A refused button sends no further event; the changed pointer image is the sole sign
            // of it.
            EXPECT_EQ(types.size(), 1u);
            EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{POINTER_NO_DROP});
        }
        // The dragged object ends with this pass, while the desktop lives as long as the test and
        // would keep its address.
        desktop.dragObject = nullptr;
    }
}

// SYS_NONE is how a call-back turns a drop down; the target then goes on to handle the drop
// itself.
EVENT_TYPE Declines(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE)
{
    return SYS_NONE;
}

TEST_F(WindowEvents, ATargetsCallbackMayTakeTheDropItself)
{
    STAND_IN dragged(0, 0, 10, 1, 0, OBJA_DRAG_MOVE);
    desktop.dragObject = &dragged;
    CALLBACK_LOG::codes.clear();
    STAND_IN taker(20, 0, 10, 1, 0, OBJA_DROP_TARGET);
    taker.userCallback = CALLBACK_LOG::Record;
    // The call-back answers 77, but that only settles the drop: the mouse event keeps its own
    // answer.
    EXPECT_EQ(taker.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 21, 0)), ACT_PRESS_END);
    EXPECT_EQ(CALLBACK_LOG::codes, std::vector<EVENT_TYPE>{SYS_DROP_MOVE});
    EXPECT_EQ(taker.Types().size(), 1u); // nothing sent on

    STAND_IN decliner(20, 0, 10, 1, 0, OBJA_DROP_TARGET);
    decliner.userCallback = Declines;
    decliner.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 21, 0));
    EXPECT_EQ(decliner.Types(), (std::vector<EVENT_TYPE>{DEV_MOUSE, SYS_DROP_MOVE}));
}

TEST_F(WindowEvents, DragOverShowsWhetherTheObjectTakesTheDrop)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE code;
        bool target, overDragged, list;
        // A dragged list stands for its selected item, so the count has to be exactly one. With
        // none or two selected there is no single item to drop, and even a willing target shows
        // the no-drop image.
        int selected;
        EVENT_TYPE image;
    } cases[] = {
        {"move over a target", SYS_DRAG_MOVE, true, false, false, 0, POINTER_DRAG_MOVE},
        {"copy over a target", SYS_DRAG_COPY, true, false, false, 0, POINTER_DRAG_COPY},
        {"either over a target", SYS_DRAG_EITHER, true, false, false, 0, POINTER_DRAG_MOVE},
        {"over itself", SYS_DRAG_COPY, false, true, false, 0, POINTER_DRAG_COPY},
        {"over anything else", SYS_DRAG_MOVE, false, false, false, 0, POINTER_NO_DROP},
        {"a list with one selected item", SYS_DRAG_MOVE, true, false, true, 1, POINTER_DRAG_MOVE},
        {"a list with two selected items", SYS_DRAG_MOVE, true, false, true, 2, POINTER_NO_DROP},
        {"a list with none selected", SYS_DRAG_COPY, true, false, true, 0, POINTER_NO_DROP},
    };
    for (const CASE &c : cases)
    {
        mouse->messages.clear();
        STAND_IN list(0, 0, 10, 5, 0, OBJA_DRAG_MOVE, {ID_WINDOW, ID_LIST});
        // Overwrites both class ids, so that in these rows the dragged object is no list and the
        // selection count plays no part.
        if (!c.list) list.objectIds[0] = list.objectIds[1] = ID_WINDOW_OBJECT;
        STAND_IN items[2] = {{0, 0, 10, 1}, {0, 1, 10, 1}};
        for (int i = 0; i < 2; ++i)
        {
            list.Add(items[i]);
            if (i < c.selected) items[i].status |= OBJS_SELECTED;
        }
        STAND_IN other(20, 0, 10, 1, 0, c.target ? OBJA_DROP_TARGET : 0);
        desktop.dragObject = &list;
        STAND_IN &under = c.overDragged ? list : other;
        EXPECT_EQ(under.HandleEvent(UI_EVENT(c.code, 0)), c.code) << c.what;
        EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{c.image}) << c.what;
        // The list is destroyed at the end of the pass, so the desktop must not go on pointing to
        // it.
        desktop.dragObject = nullptr;
    }
}

class Drops : public WINDOW_EVENT_TEST
{
protected:
    STAND_IN target{20, 0, 10, 1, 0, OBJA_DROP_TARGET};
};

TEST_F(Drops, MovingFromAListTakesItsOneSelectedItem)
{
    STAND_IN list(0, 0, 10, 5, 0, OBJA_DRAG_MOVE, {ID_WINDOW, ID_LIST});
    bool deleted = false;
    // On the heap, because the move deletes the item. After the drop the test looks at the flag
    // its destructor sets and no longer at the item.
    auto *item = new STAND_IN(0, 0, 10, 1);
    item->deleted = &deleted;
    item->text = u"apple";
    item->hasText = true;
    item->status |= OBJS_SELECTED;
    STAND_IN other(0, 1, 10, 1);
    list.Add(*item);
    list.Add(other);
    desktop.dragObject = &list;

    EXPECT_EQ(target.HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0)), SYS_DROP_MOVE);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(target.text, u"apple");
    // The item is removed before the repaint, or the list would be drawn with it still in place.
    EXPECT_EQ(list.Types(), (std::vector<EVENT_TYPE>{SYS_REMOVE_OBJECT, SYS_REPAINT}));
    EXPECT_EQ(list.children.first, &other);
    // The dragged object was the list, which still exists, so the desktop keeps it.
    EXPECT_EQ(desktop.dragObject, &list);

    // With two selected nothing moves.
    other.status |= OBJS_SELECTED;
    STAND_IN second(0, 2, 10, 1);
    second.status |= OBJS_SELECTED;
    // "other" and "second" are now both selected, so the drop has no single item to take and has
    // to leave the list and the target alone.
    list.Add(second);
    list.received.clear();
    target.text.clear();
    target.HandleEvent(UI_EVENT(SYS_DROP_EITHER, 0));
    EXPECT_TRUE(list.received.empty());
    EXPECT_TRUE(target.text.empty());
}

TEST_F(Drops, MovingAnItemOfAListTakesItOutOfTheList)
{
    STAND_IN list(0, 0, 10, 5, 0, 0, {ID_WINDOW, ID_LIST});
    bool deleted = false;
    // This time the item itself is dragged, not the list around it. It is on the heap again
    // because the drop deletes it.
    auto *item = new STAND_IN(0, 0, 10, 1, 0, OBJA_DRAG_MOVE);
    item->deleted = &deleted;
    item->text = u"pear";
    item->hasText = true;
    list.Add(*item);
    desktop.dragObject = item;

    target.HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0));
    EXPECT_TRUE(deleted);
    // The text has to be taken over before the item is deleted.
    EXPECT_EQ(target.text, u"pear");
    EXPECT_EQ(list.children.first, nullptr);
    EXPECT_EQ(desktop.dragObject, nullptr); // the desktop keeps no deleted object
}

TEST_F(Drops, OtherDropsCopyTheTextAndAMoveEmptiesTheSource)
{
    struct CASE
    {
        EVENT_TYPE code;
        bool sourceHasText;
        std::u16string targetText, sourceText;
    } cases[] = {
        {SYS_DROP_COPY, true, u"plum", u"plum"},
        {SYS_DROP_MOVE, true, u"plum", u""},
        {SYS_DROP_EITHER, true, u"plum", u""},
        {SYS_DROP_MOVE, false, u"old", u""}, // no text: nothing changes
    };
    for (const CASE &c : cases)
    {
        // The source is in no list, so a move does not delete it but empties its text.
        STAND_IN source(0, 0, 10, 1, 0, OBJA_DRAG_MOVE | OBJA_DRAG_COPY);
        source.text = c.sourceHasText ? u"plum" : u"";
        // Having no text is not the same as having an empty one: without text the target keeps
        // "old" instead of being emptied.
        source.hasText = c.sourceHasText;
        // The target belongs to the fixture and keeps its text from pass to pass, so it is set
        // afresh each time.
        target.text = u"old";
        desktop.dragObject = &source;
        target.HandleEvent(UI_EVENT(c.code, 0));
        EXPECT_EQ(target.text, c.targetText) << c.code;
        EXPECT_EQ(source.text, c.sourceText) << c.code;
        desktop.dragObject = nullptr;
    }
    target.text = u"old";
    target.HandleEvent(UI_EVENT(SYS_DROP_COPY, 0)); // nothing dragged
    EXPECT_EQ(target.text, u"old");
}

// ---------------------------------------------------------------------------------------
// Edit mode
// ---------------------------------------------------------------------------------------

TEST_F(WindowEvents, ReleasesOnAnEditedWindowCloseTogetherAskToEditIt)
{
    STAND_IN window(10, 5, 30, 10);
    window.status |= OBJS_EDIT_MODE;
    // The release is at 20,8, inside the window's 10,5 to 39,14; the clip has to cover it as well.
    window.clipRegion = window.region;
    auto release = [&] { return window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 20, 8)); };

    EXPECT_EQ(release(), ACT_PRESS_END);
    EXPECT_TRUE(Queued().empty());
    machine.host.Clock().Advance(300);
    release();
    // Queued also empties the queue, so the check at the end sees only what the later releases
    // post.
    const std::vector<UI_EVENT> posted = Queued();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, TWB_EVENT_EDIT_OBJECT);
    EXPECT_EQ(posted[0].hardwareCode, window.objectId);
    EXPECT_EQ(posted[0].detail.payload, &window);

    // Far apart: no double click; each release is timed from the one before it.
    machine.host.Clock().Advance(2000);
    release();
    // A gap of 600 is too long where 300 was short enough. The release before it came after a long
    // pause, so it started a new timing.
    machine.host.Clock().Advance(600);
    release();
    EXPECT_TRUE(Queued().empty());
}

TEST_F(WindowEvents, AClockSetBackMakesNoDoubleClick)
{
    STAND_IN window(10, 5, 30, 10);
    window.status |= OBJS_EDIT_MODE;
    window.clipRegion = window.region;
    window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 20, 8));
    // Taken back by an hour, the clock gives a negative time between the releases. That must not
    // count as a short one.
    machine.host.Clock().Set(machine.host.Clock().UnixSeconds() - 3600);
    window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 20, 8));
    EXPECT_TRUE(Queued().empty());
    // The release after the change is timed from it.
    machine.host.Clock().Advance(200);
    window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 20, 8));
    EXPECT_EQ(Types(Queued()), std::vector<EVENT_TYPE>{TWB_EVENT_EDIT_OBJECT});
}

TEST_F(WindowEvents, AnEditedObjectSelectsAndPlacesItselfOnAPress)
{
    STAND_IN window(0, 0, 60, 20);
    window.status |= OBJS_EDIT_MODE;
    window.clipRegion = window.region;
    EXPECT_EQ(window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 20, 8)), ACT_PRESS_BEGIN);
    std::vector<UI_EVENT> posted = Queued();
    // Selecting comes before placing, and the order is checked. A single press posts no edit
    // request.
    ASSERT_EQ(Types(posted), (std::vector<EVENT_TYPE>{TWB_EVENT_SELECT_OBJECT, TWB_EVENT_PLACE_OBJECT}));
    EXPECT_EQ(posted[0].hardwareCode, window.objectId);
    EXPECT_EQ(posted[0].detail.payload, &window);
    // The place event carries the raw mouse code and the position, unlike the select event, which
    // carries the object and its id.
    EXPECT_EQ(posted[1].hardwareCode, 0x1100);
    EXPECT_EQ(posted[1].detail.point.column, 20);
    EXPECT_EQ(posted[1].detail.point.line, 8);

    // A right press places; outside edit mode it is not the base's.
    EXPECT_EQ(window.HandleEvent(Mouse(0x2200, 21, 9)), ACT_ALT_PRESS_BEGIN);
    posted = Queued();
    // No select event this time: a right press does not choose the window.
    ASSERT_EQ(Types(posted), std::vector<EVENT_TYPE>{TWB_EVENT_PLACE_OBJECT});
    EXPECT_EQ(posted[0].hardwareCode, 0x2200);
    EXPECT_EQ(posted[0].detail.point.column, 21);
    window.status &= ~OBJS_EDIT_MODE;
    EXPECT_EQ(window.HandleEvent(Mouse(0x2200, 21, 9)), SYS_NONE);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(WindowEvents, AnEditedChildIsTrackedByTheZoneOfThePress)
{
    // A 20 x 3 window-like child at (10, 5) in its window: on the text display one column
    // at each side sizes it, no line does.
    struct CASE
    {
        // The child covers 10,5 to 29,7. A press at 10,6 hits the left column, so one step right
        // and down turns the left edge from 10 to 11 and leaves the lines alone. At 29,7 the right
        // and bottom edges go to 30 and 8.
        std::int16_t column, line;
        UI_RECT after; // after the pointer went one column and one line right and down
    } cases[] = {
        {15, 6, {11, 6, 30, 8}}, // inside: a move
        {15, 5, {11, 6, 30, 8}}, // the top line too: no line is margin
        {11, 6, {11, 6, 30, 8}}, // one column in
        {10, 6, {11, 5, 29, 7}}, // the left column: the left edge
        {10, 5, {11, 6, 29, 7}}, // ... in the top line: and the top edge
        {29, 7, {10, 5, 30, 8}}, // the right column in the bottom line: right and bottom
    };
    for (const CASE &c : cases)
    {
        STAND_IN window(0, 0, 60, 20, 0, 0, {ID_WINDOW});
        STAND_IN child(10, 5, 20, 3, 0, 0, {ID_WINDOW});
        window.Add(child);
        // Attaching gives the child its absolute region, which the press is compared with; edit
        // mode is switched on after that.
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        child.status |= OBJS_EDIT_MODE;
        // The press does not return until the tracking is over, and the tracking reads the queue.
        // The movement and the release that ends it therefore have to be queued before the press
        // is handled.
        Post(Mouse(MOUSE_LEFT_HELD, static_cast<std::int16_t>(c.column + 1),
                   static_cast<std::int16_t>(c.line + 1)));
        Post(Mouse(MOUSE_LEFT_RELEASE, static_cast<std::int16_t>(c.column + 1),
                   static_cast<std::int16_t>(c.line + 1)));

        child.HandleEvent(Mouse(MOUSE_LEFT_PRESS, c.column, c.line));
        EXPECT_EQ(child.region, c.after) << c.column << "," << c.line << " gave " << Describe(child.region);
        // The tracking's release, then the editor's events.
        std::vector<EVENT_TYPE> posted;
        for (const UI_EVENT &event : Queued())
            if (event.eventType != ACT_POINTER_MOVE) posted.push_back(event.eventType);
        EXPECT_EQ(posted,
                  (std::vector<EVENT_TYPE>{ACT_PRESS_END, TWB_EVENT_SELECT_OBJECT, TWB_EVENT_PLACE_OBJECT}));
        // Puts enough time between the passes that the next press is not taken as the second half
        // of a double click, which would post an edit request too.
        machine.host.Clock().Advance(1000);
    }
}

TEST_F(WindowEvents, TwoQuickPressesOnAnEditedChildAskToEditIt)
{
    STAND_IN window(0, 0, 60, 20, 0, 0, {ID_WINDOW});
    STAND_IN child(10, 5, 20, 3, 0, 0, {ID_WINDOW});
    window.Add(child);
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    child.status |= OBJS_EDIT_MODE;
    std::vector<EVENT_TYPE> posted[2];
    for (auto &events : posted)
    {
        Post(Key(KEY_ESC)); // ends the tracking at once
        child.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 15, 6));
        // Each press gets its own list, so the edit request can be pinned to the second one, 100
        // after the first.
        events = Types(Queued()); // as the main loop takes them before the next press
        machine.host.Clock().Advance(100);
    }
    // Even the second press selects and places first; the edit request comes last.
    EXPECT_EQ(posted[0], (std::vector<EVENT_TYPE>{TWB_EVENT_SELECT_OBJECT, TWB_EVENT_PLACE_OBJECT}));
    EXPECT_EQ(posted[1], (std::vector<EVENT_TYPE>{TWB_EVENT_SELECT_OBJECT, TWB_EVENT_PLACE_OBJECT,
                                                  TWB_EVENT_EDIT_OBJECT}));
}

TEST_F(WindowEvents, OnAGraphicsDisplayTheSizingZoneIsFivePixelsWide)
{
    METRICS_SCREEN graphics(false);
    UI_WINDOW_OBJECT::display = &graphics;
    STAND_IN window(0, 0, 0, 0, 0, 0, {ID_WINDOW});
    // Given directly in pixels, so the window covers the whole 640 x 480 area and leaves the child
    // room to move.
    window.relativeRegion = {0, 0, 639, 479};
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // 20 pixels wide, pressed 3 pixels inside its left edge: the left edge alone.
    struct CASE
    {
        std::int16_t column, line; // the press
        std::int16_t dx, dy;       // where the pointer goes from there
        UI_RECT change;            // of the relative region
    } cases[] = {
        {103, 120, -8, -8, {-8, 0, 0, 0}}, {110, 120, -8, -8, {-8, -8, -8, -8}}, // inside: a move
        {116, 120, 8, 8, {0, 0, 8, 0}},                                          // the right zone
        {110, 104, -8, -8, {0, -8, 0, 0}},                                       // the top zone
        {118, 138, 8, 8, {0, 0, 8, 8}},                                          // the bottom-right corner
    };
    for (const CASE &c : cases)
    {
        STAND_IN child(0, 0, 0, 0, OBJF_PIXEL, 0, {ID_BUTTON});
        window.Add(child);
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        // Just the absolute region is set, after attaching. The relative one stays at zeros, so
        // what it holds after the press is the change itself.
        child.region = {100, 100, 119, 139};
        // The region is already in pixels, so the object is marked as converted.
        child.status |= OBJS_EDIT_MODE | OBJS_CONVERTED;
        Post(Mouse(MOUSE_LEFT_HELD, static_cast<std::int16_t>(c.column + c.dx),
                   static_cast<std::int16_t>(c.line + c.dy)));
        // The release is at 0,0, far from the last held position, yet the expected change is the
        // held event's 8 pixels: the release ends the tracking without moving anything.
        Post(Mouse(MOUSE_LEFT_RELEASE, 0, 0));
        child.HandleEvent(Mouse(MOUSE_LEFT_PRESS, c.column, c.line));
        EXPECT_EQ(child.relativeRegion, c.change)
            << c.column << "," << c.line << " gave " << Describe(child.relativeRegion);
        // Empties the queue, because the next pass's tracking would otherwise read events left
        // from this one.
        Queued();
        // The child ends with this pass and the window does not, so it is unlinked first.
        window.children.Unlink(&child);
        machine.host.Clock().Advance(1000);
    }
}

} // namespace
