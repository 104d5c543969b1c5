/*
 * Drives a cursor device through an input manager and checks what comes out: on a text screen the
 * hardware cursor the test host reports, on a graphics screen the calls a recording screen
 * collects. Tests act through state changes, moves and polls, and time passes when they advance
 * the host's clock. On the text screen a poll changes nothing, while on the graphics screen polls
 * make the bar blink, so those tests first bring the blink to a known moment and empty the call
 * list before counting.
 */
#include "tests/kernel/event/input_fixture.hpp"

#include "kernel/screen/text_screen.hpp"

#include <memory>
#include <vector>

namespace
{

// [SECTION] On the text display: the BIOS cursor

class TEXT_CURSOR_TEST : public INPUT_TEST
{
protected:
    // The screen must exist before the manager, which is given its address. The cursor is handed
    // to the manager by AddDevice; the fixture keeps a plain pointer for direct calls and does not
    // delete it.
    void Start(std::int16_t mode)
    {
        screen = std::make_unique<UI_TEXT_SCREEN>(mode);
        manager = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 10);
        cursor = new UI_CURSOR_DEVICE(DEV_OFF, CURSOR_INSERT);
        manager->AddDevice(cursor);
    }
    platform::CURSOR_VIEW Shown() const { return machine.host.Cursor(); }

    // Members are destroyed in reverse order, so the manager, declared after the screen, goes
    // while the screen it points to is still there.
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> manager;
    UI_CURSOR_DEVICE *cursor = nullptr;
};

class TextCursor : public TEXT_CURSOR_TEST
{
protected:
    TextCursor() { Start(-1); }
};

// The screen built by the fixture's constructor is thrown away, and each row starts a screen,
// manager and cursor of its own for its mode.
TEST_F(TextCursor, TheShapesAreTheBlockAndTheUnderline)
{
    struct CASE
    {
        std::int16_t mode;
        EVENT_TYPE shape;
        int start, end;
    };
    // In both modes overstrike gives the thin shape at the bottom, 6 to 7 or 11 to 12, and insert
    // gives the block, which starts at 0 and ends at the same last row.
    const CASE cases[] = {
        {3, CURSOR_OVERSTRIKE, 6, 7},
        {3, CURSOR_INSERT, 0, 7},
        {7, CURSOR_OVERSTRIKE, 0x0B, 0x0C},
        {7, CURSOR_INSERT, 0, 0x0C},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shape " << c.shape);
        // The manager goes first because it holds the screen's address.
        manager.reset();
        screen.reset(); // puts the start-up mode back before the next screen sets its own
        Start(c.mode);
        EXPECT_FALSE(Shown().visible); // created off
        EXPECT_EQ(manager->ChangeDeviceState(DEV_CURSOR, c.shape), c.shape);
        const platform::CURSOR_VIEW shown = Shown();
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.start, c.start);
        EXPECT_EQ(shown.end, c.end);
    }
}

TEST_F(TextCursor, ACursorOffTheScreenIsHiddenUntilItComesBack)
{
    manager->ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    struct CASE
    {
        std::int16_t column, line;
        bool visible;
    };
    const CASE cases[] = {{10, 5, true},  {80, 5, false}, {79, 24, true},
                          {-1, 0, false}, {0, 25, false}, {3, 4, true}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.line);
        EXPECT_EQ(manager->MoveDevice(DEV_CURSOR, c.column, c.line), DEV_MOVE_TO);
        const platform::CURSOR_VIEW shown = Shown();
        EXPECT_EQ(shown.visible, c.visible);
        if (c.visible)
        {
            EXPECT_EQ(shown.column, c.column);
            EXPECT_EQ(shown.line, c.line);
        }
    }
}

TEST_F(TextCursor, OffDetachedAndMovedAgain)
{
    manager->MoveDevice(DEV_CURSOR, 7, 2);
    EXPECT_FALSE(Shown().visible); // moving does not turn it on
    EXPECT_EQ(manager->ChangeDeviceState(DEV_CURSOR, DEV_QUERY), DEV_OFF);
    // DEV_ON is answered with the shape given at construction, not with DEV_ON itself. A query
    // gives the same answer once the cursor is on, as checked after the detach below.
    EXPECT_EQ(manager->ChangeDeviceState(DEV_CURSOR, DEV_ON), CURSOR_INSERT);
    EXPECT_TRUE(Shown().visible);
    EXPECT_EQ(Shown().column, 7);

    // Detached: hidden, and on again where it is next moved.
    EXPECT_EQ(manager->SendToDevice(DEV_CURSOR, SYS_DETACH), SYS_DETACH);
    EXPECT_FALSE(Shown().visible);
    // Detaching hides the cursor but leaves it switched on, which is why the following move alone
    // is enough to show it again.
    EXPECT_EQ(manager->ChangeDeviceState(DEV_CURSOR, DEV_QUERY), CURSOR_INSERT);
    manager->MoveDevice(DEV_CURSOR, 8, 2);
    EXPECT_TRUE(Shown().visible);
    EXPECT_EQ(Shown().column, 8);

    EXPECT_EQ(manager->ChangeDeviceState(DEV_CURSOR, DEV_OFF), DEV_OFF);
    EXPECT_FALSE(Shown().visible);
    // Messages that are not the cursor's change nothing and are answered with themselves.
    const std::size_t changes = machine.host.CursorChanges().size();
    EXPECT_EQ(cursor->Control(UI_EVENT(POINTER_ARROW, 0)), POINTER_ARROW);
    EXPECT_EQ(machine.host.CursorChanges().size(), changes);
}

TEST_F(TextCursor, TheBiosCursorBlinksByItself)
{
    manager->ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    const std::size_t changes = machine.host.CursorChanges().size();
    // Four polls over 2000 ms are well past the 400 ms after which the graphics bar would have
    // toggled.
    for (int i = 0; i < 4; ++i)
    {
        machine.host.Clock().Advance(500);
        cursor->CheckInput();
    }
    EXPECT_EQ(machine.host.CursorChanges().size(), changes);
    EXPECT_EQ(cursor->state, DEV_ON);
}

// [SECTION] On the graphics display: the bar

class GraphicCursor : public INPUT_TEST
{
protected:
    GraphicCursor()
    {
        manager.AddDevice(cursor);
        // The move is made while the cursor is off; the position is kept and is where the bar
        // later appears, hence the 100 and 50 in the checks.
        manager.MoveDevice(DEV_CURSOR, 100, 50);
    }
    // One poll after the clock moved on.
    void After(std::uint64_t milliseconds)
    {
        machine.host.Clock().Advance(milliseconds);
        cursor->CheckInput();
    }
    // Puts the blink's last toggle at the clock's present moment.
    void SynchroniseBlink()
    {
        // A wait of 1000 ms is longer than the blink interval, so the second poll toggles a bar
        // that is on, whatever the first did. Whether it ends up shown or hidden is not fixed, so
        // callers read the state afterwards. The recorded calls are dropped so that counts start
        // from zero.
        cursor->CheckInput();
        After(1000);
        screen.calls.clear();
    }

    RECORDING_GRAPHIC_SCREEN screen;
    UI_INPUT_MANAGER manager{&screen, 10};
    UI_CURSOR_DEVICE *cursor = new UI_CURSOR_DEVICE(DEV_OFF, CURSOR_INSERT);
};

TEST_F(GraphicCursor, TheBarIsAsTallAsATextLineAndAtMostFifteen)
{
    struct CASE
    {
        EVENT_TYPE shape;
        std::int16_t textHeight;
        std::int16_t width, height;
    };
    // The height is the text height plus one, held to 15: 8 gives 9, 14 gives 15, and 15 and 20
    // would give 16 and 21 but are cut to 15. The insert bar is two wide and the overstrike bar
    // one.
    const CASE cases[] = {{CURSOR_INSERT, 20, 2, 15},
                          {CURSOR_OVERSTRIKE, 8, 1, 9},
                          {CURSOR_INSERT, 14, 2, 15},
                          {CURSOR_OVERSTRIKE, 15, 1, 15}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.textHeight);
        // Switching off first makes each row draw its bar afresh; the list is cleared after this,
        // so the call that removes the old bar is not counted.
        manager.ChangeDeviceState(DEV_CURSOR, DEV_OFF);
        screen.textHeight = c.textHeight;
        screen.calls.clear();
        EXPECT_EQ(manager.ChangeDeviceState(DEV_CURSOR, c.shape), c.shape);
        ASSERT_EQ(screen.calls.size(), 1u);
        const RECORDING_GRAPHIC_SCREEN::CALL &bar = screen.calls[0];
        EXPECT_TRUE(bar.set);
        EXPECT_EQ(bar.image, POINTER_IMAGE_CURSOR);
        EXPECT_EQ(bar.column, 100);
        EXPECT_EQ(bar.line, 50);
        EXPECT_EQ(bar.width, c.width);
        EXPECT_EQ(bar.height, c.height);
        EXPECT_EQ(bar.pixels, std::vector<std::uint8_t>(c.width * c.height, 0)); // black
        EXPECT_TRUE(bar.guarded);
    }
    // The guard is raised during the drawing call, as the guarded flag shows, and must be back at
    // zero afterwards.
    EXPECT_EQ(UI_INPUT_DEVICE::drawingGuard, 0);

    // Off: the bar leaves the screen.
    screen.calls.clear();
    manager.ChangeDeviceState(DEV_CURSOR, DEV_OFF);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_FALSE(screen.calls[0].set);
    EXPECT_EQ(screen.calls[0].column, 640);
    EXPECT_EQ(screen.calls[0].line, 480);
}

TEST_F(GraphicCursor, TheBarBlinksEveryBlinkInterval)
{
    manager.ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    SynchroniseBlink();
    const EVENT_TYPE first = cursor->state;
    // The comparison is strict: at exactly 400 ms nothing happens yet.
    After(400); // not more than the interval yet
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(cursor->state, first);

    // Off and on every 0.4 s while nothing else happens.
    bool shown = first == DEV_ON;
    for (int blink = 0; blink < 4; ++blink)
    {
        screen.calls.clear();
        // The first step adds 10 to the 400 ms already waited, making 410. Later steps count from
        // the toggle before them and need the full 410.
        After(blink == 0 ? 10 : 410);
        shown = !shown;
        EXPECT_EQ(cursor->state, shown ? DEV_ON : DEV_HIDDEN) << blink;
        ASSERT_EQ(screen.calls.size(), 1u) << blink;
        const RECORDING_GRAPHIC_SCREEN::CALL &move = screen.calls[0];
        // A blink moves the existing image away to 640,480 or back to 100,50; it does not set the
        // image again.
        EXPECT_FALSE(move.set);
        EXPECT_EQ(move.image, POINTER_IMAGE_CURSOR);
        EXPECT_EQ(move.column, shown ? 100 : 640);
        EXPECT_EQ(move.line, shown ? 50 : 480);
        EXPECT_TRUE(move.guarded);
    }
}

// The wait for input lasts until the next blink, so that the bar blinks on time while
// nothing else happens; with no bar (off, or the text display's hardware cursor) nothing
// is due.
TEST_F(GraphicCursor, TheWaitForInputEndsForTheNextBlink)
{
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), -1) << "off";
    manager.ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    SynchroniseBlink();
    // Just after a toggle the wait is 410 ms, 10 beyond the interval, so that the poll at its end
    // finds more than 400 ms gone. After another 100 ms, 310 are left.
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), 410);
    After(100);
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), 310);

    manager.AddDevice(new UI_KEYBOARD_DEVICE(DEV_ON));
    machine.host.Advance(1000).Key(0x1E61);
    const EVENT_TYPE before = cursor->state;
    UI_EVENT event;
    ASSERT_EQ(manager.FetchEvent(event, 0), 0);
    EXPECT_EQ(event.eventType, DEV_KEYBOARD);
    // The key comes 1100 ms after the synchronised toggle, before a third blink would be due at
    // 1230. Two toggles cancel out, so the state is the one read before the fetch.
    EXPECT_EQ(screen.calls.size(), 2u) << "the blinks at 410 ms and 820 ms";
    EXPECT_EQ(cursor->state, before);
}

TEST_F(TextCursor, NothingIsDueForTheHardwaresCursor)
{
    manager->ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), -1);
}

TEST_F(GraphicCursor, TheBlinkGoesOnWhenTheClockIsSetBack)
{
    manager.ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    SynchroniseBlink();
    const EVENT_TYPE before = cursor->state;
    // The last toggle now lies an hour in the future. The next poll toggles at once and counts
    // from the new time, so 410 ms later the bar toggles again as usual.
    machine.host.Clock().Set(machine.host.Clock().UnixSeconds() - 3600);
    cursor->CheckInput();
    EXPECT_NE(cursor->state, before);
    After(410);
    EXPECT_EQ(cursor->state, before);
}

TEST_F(GraphicCursor, ABarTheScreenLostIsDrawnAgain)
{
    manager.ChangeDeviceState(DEV_CURSOR, CURSOR_OVERSTRIKE);
    SynchroniseBlink();
    // The synchronised blink may have left the bar hidden; one more interval brings it back, since
    // the redraw is checked on a bar that is on.
    if (cursor->state == DEV_HIDDEN)
    {
        After(410);
        screen.calls.clear();
    }
    ASSERT_EQ(cursor->state, DEV_ON);
    // Clearing the shared count stands for the screen having lost the bar. The 10 ms that follow
    // are too short for a blink, so the one call recorded must be the redraw, with the image set
    // anew.
    UI_CURSOR_DEVICE::cursorShown = 0;
    After(10);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_TRUE(screen.calls[0].set);
    EXPECT_EQ(screen.calls[0].width, 1);
    EXPECT_EQ(cursor->shape, CURSOR_OVERSTRIKE);
    EXPECT_EQ(UI_CURSOR_DEVICE::cursorShown, 1);
}

TEST_F(GraphicCursor, AnOffCursorDoesNotBlink)
{
    SynchroniseBlink();
    After(1000);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(cursor->state, DEV_OFF);
}

// Switched off while the screen draws (it refuses to move a pointer during an update and
// puts the bar back at the update's end), the bar comes off at the next poll, which is
// due at once; then nothing more is drawn.
TEST_F(GraphicCursor, ABarSwitchedOffWhileTheScreenDrawsComesOffAtTheNextPoll)
{
    manager.ChangeDeviceState(DEV_CURSOR, CURSOR_INSERT);
    screen.pointerImages[POINTER_IMAGE_CURSOR].area = {100, 50, 101, 64};
    screen.refusals = 1;
    manager.ChangeDeviceState(DEV_CURSOR, DEV_OFF);
    // The count is already zero although the screen refused the call, so the pending removal shows
    // in the wait of 0 ms instead. Once the poll has removed the bar, the wait is -1 again.
    EXPECT_EQ(UI_CURSOR_DEVICE::cursorShown, 0);
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), 0);

    screen.calls.clear();
    cursor->CheckInput();
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_FALSE(screen.calls[0].set);
    EXPECT_EQ(screen.calls[0].image, POINTER_IMAGE_CURSOR);
    EXPECT_EQ(screen.calls[0].column, 640);
    EXPECT_EQ(screen.calls[0].line, 480);
    EXPECT_TRUE(screen.calls[0].guarded);
    EXPECT_EQ(cursor->state, DEV_OFF);
    EXPECT_EQ(cursor->MillisecondsToNextCheck(), -1);

    screen.calls.clear();
    After(1000);
    EXPECT_TRUE(screen.calls.empty());
}

} // namespace
