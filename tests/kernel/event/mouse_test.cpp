#include "tests/kernel/event/input_fixture.hpp"

#include "foundation/i18n/decoration.hpp"
#include "kernel/screen/text_screen.hpp"
#include "platform/bios/keys.hpp"
#include "platform/mouse/mouse.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::SHIFT_LEFT;
using platform::SHIFT_RIGHT;

std::int16_t NextSlot(std::int16_t index)
{
    return static_cast<std::int16_t>((index + 1) % UI_MOUSE_DEVICE::RING_SIZE);
}

// The mouse as the program sets it up, on the display of the derived fixture.
class MOUSE_TEST : public INPUT_TEST
{
protected:
    void Start(UI_SCREEN *display)
    {
        manager = std::make_unique<UI_INPUT_MANAGER>(display, DEFAULT_QUEUE_SIZE);
        mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
        manager->AddDevice(new UI_KEYBOARD_DEVICE(DEV_ON));
        manager->AddDevice(mouse);
    }
    // One poll of every device, then everything it queued.
    std::vector<UI_EVENT> Poll()
    {
        UI_EVENT event;
        manager->FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP);
        return DrainQueue(*manager);
    }
    // The driver's reports reach the call-back, and nothing is drained.
    static void DeliverReports()
    {
        std::uint16_t shift = 0;
        KeyWaiting(shift);
    }

    std::unique_ptr<UI_INPUT_MANAGER> manager;
    UI_MOUSE_DEVICE *mouse = nullptr;
};

// [SECTION] On the text display

class Mouse : public MOUSE_TEST
{
protected:
    Mouse() { Start(&screen); }

    // Whether the cell shows the pointer (its attribute inverted).
    bool PointerAt(int column, int line) const
    {
        return machine.host.Attribute(column, line) == static_cast<std::uint8_t>(~background);
    }

    UI_TEXT_SCREEN screen{-1};
    std::uint8_t background = machine.host.Attribute(0, 0);
};

TEST_F(Mouse, StartsAtTheCentreAsAnInvertedCell)
{
    EXPECT_EQ(mouse->ready, 1);
    EXPECT_EQ(mouse->column, 40);
    EXPECT_EQ(mouse->line, 12);
    EXPECT_EQ(UI_MOUSE_DEVICE::mickeysPerColumn, 8);
    EXPECT_EQ(UI_MOUSE_DEVICE::mickeysPerLine, 8);
    EXPECT_TRUE(PointerAt(40, 12));
    EXPECT_FALSE(PointerAt(41, 12));
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, DEV_QUERY), POINTER_WAIT);
}

TEST_F(Mouse, WholeCellsMoveThePointerAndTheRemaindersWait)
{
    struct STEP
    {
        std::int16_t dx, dy; // mickeys of one report
        int column, line;    // the event's cell; -1: no event
    };
    const STEP steps[] = {
        {7, 0, -1, -1},                     // less than a cell
        {1, 0, 41, 12},                     // the total reaches 8
        {15, 0, 42, 12},                    // one cell, 7 wait
        {1, 0, 43, 12},   {-7, -7, -1, -1}, // toward zero: nothing yet
        {-1, -9, 42, 10},
    };
    for (const STEP &step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.dx << "," << step.dy);
        machine.host.Mouse(0, step.dx, step.dy);
        const std::vector<UI_EVENT> events = Poll();
        if (step.column < 0)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].eventType, DEV_MOUSE);
        EXPECT_EQ(events[0].hardwareCode, 0);
        EXPECT_EQ(events[0].modifierFlags, 0);
        EXPECT_EQ(events[0].detail.point.column, step.column);
        EXPECT_EQ(events[0].detail.point.line, step.line);
        EXPECT_TRUE(PointerAt(step.column, step.line));
    }
}

TEST(MouseColumns, AFortyColumnScreenTakesSixteenMickeysPerColumn)
{
    ResetHardwareLayer();
    ResetInputStatics();
    HEADLESS_MACHINE machine;
    UI_TEXT_SCREEN screen(1);
    UI_INPUT_MANAGER manager(&screen, 10);
    manager.AddDevice(new UI_KEYBOARD_DEVICE(DEV_ON));
    auto *mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
    manager.AddDevice(mouse);
    EXPECT_EQ(UI_MOUSE_DEVICE::mickeysPerColumn, 16);
    EXPECT_EQ(mouse->column, 20);
    machine.host.Mouse(0, 8, 8);
    UI_EVENT event;
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT), 0); // a line, half a column
    EXPECT_EQ(event.detail.point.column, 20);
    EXPECT_EQ(event.detail.point.line, 13);
    machine.host.Mouse(0, 8, 0);
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT), 0);
    EXPECT_EQ(event.detail.point.column, 21);
}

TEST_F(Mouse, TheRingHoldsNineteenEntriesAndKeepsTheMotionItRefuses)
{
    // Twenty reports whose raw codes differ from the one before: each wants its own entry.
    for (int i = 0; i < 20; ++i)
        machine.host.Mouse(0, 8, 0, i % 2 ? SHIFT_RIGHT : SHIFT_LEFT);
    DeliverReports();
    EXPECT_EQ(UI_MOUSE_DEVICE::ringHead, 19);
    EXPECT_EQ(UI_MOUSE_DEVICE::ringTail, 0);

    std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 19u);
    for (int i = 0; i < 19; ++i)
    {
        EXPECT_EQ(events[i].hardwareCode, i % 2 ? SHIFT_RIGHT : SHIFT_LEFT) << i;
        EXPECT_EQ(events[i].detail.point.column, 41 + i) << i;
    }
    // The refused report's cell comes with the next one.
    machine.host.Mouse(0, 8, 0, SHIFT_LEFT);
    events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail.point.column, 61);
}

TEST_F(Mouse, MotionWithAButtonHeldIsAddedToTheUnreadEntry)
{
    machine.host.Mouse(1, 0, 0).Mouse(1, 8, 0).Mouse(1, 8, 8);
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].hardwareCode, 0x1100); // left pressed
    EXPECT_EQ(events[0].detail.point.column, 40);
    EXPECT_EQ(events[1].hardwareCode, 0x0100); // left held, both motions
    EXPECT_EQ(events[1].detail.point.column, 42);
    EXPECT_EQ(events[1].detail.point.line, 13);
}

TEST_F(Mouse, PlainMotionMovesThePointerAtOnce)
{
    machine.host.Mouse(0, 8, 0).Mouse(0, 8, 0);
    DeliverReports();
    // The second report moved the pointer from the call-back.
    EXPECT_EQ(mouse->column, 41);
    EXPECT_TRUE(PointerAt(41, 12));
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail.point.column, 42);
    EXPECT_TRUE(PointerAt(42, 12));
    EXPECT_FALSE(PointerAt(41, 12));
}

// A click not yet read keeps its place: motion after it waits in the ring with it instead
// of moving the pointer from the call-back, which would move the click along.
TEST_F(Mouse, AnUnreadClickIsPostedWhereItWasWhenThePointerMovesOn)
{
    machine.host.Mouse(1, 0, 0).Mouse(0, 0, 0).Mouse(0, 8, 0).Mouse(0, 8, 0);
    DeliverReports();
    EXPECT_EQ(mouse->column, 40);
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 3u);
    const std::uint16_t codes[] = {0x1100, 0x1000, 0x0000};
    const std::int16_t columns[] = {40, 40, 42};
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].hardwareCode, codes[i]);
        EXPECT_EQ(events[i].detail.point.column, columns[i]);
    }
    EXPECT_TRUE(PointerAt(42, 12));
}

TEST_F(Mouse, MotionTheCallBackCannotDrawIsKeptForThePoll)
{
    struct CASE
    {
        const char *why;
        bool guard;
        EVENT_TYPE state;
    };
    const CASE cases[] = {{"the cursor is being drawn", true, DEV_ON},
                          {"the pointer is hidden", false, DEV_HIDDEN}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.why);
        manager->MoveDevice(DEV_MOUSE, 40, 12);
        manager->ControlDevices(UI_EVENT(c.state, 0), DEV_MOUSE);
        machine.host.Mouse(0, 8, 0).Mouse(0, 16, 0);
        UI_INPUT_DEVICE::drawingGuard = c.guard;
        DeliverReports();
        UI_INPUT_DEVICE::drawingGuard = 0;
        EXPECT_EQ(mouse->column, 40); // not moved by the call-back
        const std::vector<UI_EVENT> events = Poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].detail.point.column, 43); // nothing lost
        manager->ChangeDeviceState(DEV_MOUSE, POINTER_WAIT);
    }
}

TEST_F(Mouse, ThePointerStaysOnTheScreen)
{
    struct CASE
    {
        std::int16_t dx, dy;
        int column, line;
    };
    const CASE cases[] = {{-8000, -8000, 0, 0},
                          {8000, 8000, 79, 24},
                          {-8000, 8000, 0, 24},
                          {800, -800, 79, 0},
                          {0, 96, 40, 24}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        manager->MoveDevice(DEV_MOUSE, 40, 12);
        machine.host.Mouse(1, c.dx, c.dy).Mouse(0, c.dx, c.dy);
        const std::vector<UI_EVENT> events = Poll();
        ASSERT_EQ(events.size(), 2u);
        for (const UI_EVENT &event : events)
        {
            EXPECT_EQ(event.detail.point.column, c.column);
            EXPECT_EQ(event.detail.point.line, c.line);
        }
        EXPECT_TRUE(PointerAt(c.column, c.line));
    }
}

TEST_F(Mouse, MotionReportedWhileOffIsDroppedWhenTurnedOn)
{
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, DEV_OFF), DEV_OFF);
    machine.host.Mouse(1, 8, 0).Mouse(0, 8, 0);
    EXPECT_TRUE(Poll().empty());
    EXPECT_NE(UI_MOUSE_DEVICE::ringHead, UI_MOUSE_DEVICE::ringTail); // waiting in the ring
    // An image while off is refused.
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW), DEV_OFF);

    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, DEV_ON), POINTER_WAIT);
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(mouse->column, 40);
    machine.host.Mouse(0, 8, 0);
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail.point.column, 41);
}

// Off, the pointer stays where it is, and nothing of what the driver reported comes back
// when the mouse is switched on: neither the entries waiting in the ring, nor the motion
// the full ring refused.
TEST_F(Mouse, WhileOffThePointerStaysAndNoMotionOfThatTimeComesBack)
{
    manager->ChangeDeviceState(DEV_MOUSE, DEV_OFF);
    machine.host.Mouse(0, 8, 0).Mouse(0, 16, 0); // an entry, then plain motion added to it
    DeliverReports();
    EXPECT_EQ(mouse->column, 40);
    EXPECT_TRUE(PointerAt(40, 12));
    for (int i = 0; i < 25; ++i) // more entries than the ring holds, with motion
        machine.host.Mouse(i % 2, 8, 0);
    DeliverReports();
    EXPECT_EQ(NextSlot(UI_MOUSE_DEVICE::ringHead), UI_MOUSE_DEVICE::ringTail) << "the ring is full";

    manager->ChangeDeviceState(DEV_MOUSE, DEV_ON);
    machine.host.Mouse(0, 8, 0);
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail.point.column, 41);
    EXPECT_TRUE(PointerAt(41, 12));
}

// The driver is told where the pointer is whenever the device's position may differ from
// the driver's: where the device places it, and after each batch of motion, which the
// ring sums up and the screen's edges stop in other steps than the driver's own.
TEST_F(Mouse, TheDriverIsToldWhereThePointerIs)
{
    auto driver = [] { return Call(0x33, 0x0003); };
    EXPECT_EQ(driver().cx, 40 * 8) << "set up at the centre";
    EXPECT_EQ(driver().dx, 12 * 8);

    struct STEP
    {
        const char *what;
        std::function<void()> act;
        int column, line; // of the device and, in cells, of the driver
    };
    const STEP steps[] = {
        {"placed by the program", [&] { manager->MoveDevice(DEV_MOUSE, 2, 5); }, 2, 5},
        {"motion that passes the edge and comes back in one entry",
         [&]
         {
             machine.host.Mouse(1, 0, 0).Mouse(1, -40, 0).Mouse(1, 24, 0);
             Poll();
         },
         0, 5},
        {"switched on after motion while off",
         [&]
         {
             manager->ChangeDeviceState(DEV_MOUSE, DEV_OFF);
             machine.host.Mouse(0, 80, 16);
             Poll();
             manager->ChangeDeviceState(DEV_MOUSE, DEV_ON);
         },
         0, 5},
        {"plain motion moved by the call-back",
         [&]
         {
             machine.host.Mouse(0, 8, 0).Mouse(0, 8, 0);
             DeliverReports();
             machine.host.Mouse(0, 0, 0, SHIFT_LEFT); // nothing moves; the entry is read
             Poll();
             Poll();
         },
         2, 5},
        {"set up again", [&] { manager->ControlDevices(UI_EVENT(SYS_SETUP, 0), DEV_MOUSE); }, 40, 12},
    };
    for (const STEP &step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(mouse->column, step.column);
        EXPECT_EQ(mouse->line, step.line);
        EXPECT_EQ(driver().cx, step.column * 8);
        EXPECT_EQ(driver().dx, step.line * 8);
    }
}

// A pointer the screen could not show (an update was open) is drawn at the next poll.
TEST_F(Mouse, APointerSetUpDuringAnUpdateIsDrawnAtTheNextPoll)
{
    manager->MoveDevice(DEV_MOUSE, 5, 5);
    screen.BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{0, 0, 79, 24});
    manager->ControlDevices(UI_EVENT(SYS_SETUP, 0), DEV_MOUSE);
    screen.EndUpdate(SCREEN_ID_DESKTOP);
    EXPECT_EQ(UI_MOUSE_DEVICE::imageShown, 0);
    Poll();
    EXPECT_TRUE(PointerAt(40, 12));
    EXPECT_FALSE(PointerAt(5, 5));
}

TEST_F(Mouse, AHiddenPointerPostsButIsNotDrawnUntilAnImageComes)
{
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, DEV_HIDDEN), POINTER_WAIT);
    EXPECT_FALSE(PointerAt(40, 12));
    machine.host.Mouse(1, 8, 0);
    ASSERT_EQ(Poll().size(), 1u);
    EXPECT_FALSE(PointerAt(41, 12));
    // DEV_ON shows the pointer but keeps the state; an image message ends the hiding.
    manager->SendToDevice(DEV_MOUSE, DEV_ON);
    EXPECT_EQ(mouse->state, DEV_HIDDEN);
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW), POINTER_ARROW);
    EXPECT_EQ(mouse->state, DEV_ON);
    EXPECT_TRUE(PointerAt(41, 12));
}

// Keys and mouse reports that reach the PC together (one read of the terminal, one batch
// of window events) come out in the order they were given, whichever device polls first.
TEST_F(Mouse, KeysAndClicksGivenTogetherKeepTheirOrder)
{
    struct CASE
    {
        const char *given; // K a key, P a left press, R its release, M motion
        const char *fetched;
    };
    const CASE cases[] = {
        {"PRK", "PRK"}, {"KPR", "KPR"}, {"KKPR", "KKPR"}, {"PKR", "PKR"}, {"MKMK", "MKMK"}, {"KPKR", "KPKR"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.given);
        for (const char *step = c.given; *step; ++step)
        {
            if (*step == 'K') machine.host.Key(platform::BiosKeystrokeForCharacter('z', 0));
            if (*step == 'P') machine.host.Mouse(1, 8, 0);
            if (*step == 'R') machine.host.Mouse(0, 0, 0);
            if (*step == 'M') machine.host.Mouse(0, 0, 8);
        }
        std::string fetched;
        UI_EVENT event;
        for (int fetch = 0; fetch < 20; ++fetch)
        {
            if (manager->FetchEvent(event, FETCH_NO_WAIT) != 0) continue;
            if (event.eventType == DEV_KEYBOARD) fetched += 'K';
            if (event.eventType == DEV_MOUSE)
                fetched += event.hardwareCode == 0x1100 ? 'P' : event.hardwareCode == 0x1000 ? 'R' : 'M';
        }
        EXPECT_EQ(fetched, c.fetched);
    }
}

// The image message that ends the hiding shows the pointer where it is now, also when it
// is the image the pointer had: the hiding took it off the screen.
TEST_F(Mouse, TheImageThatEndsTheHidingShowsThePointerWhereItIs)
{
    struct CASE
    {
        const char *name;
        bool shownOnAgain; // DEV_ON before the image message
    };
    const CASE cases[] = {{"hidden, then the image", false}, {"hidden, on, then the image", true}};
    int column = 40;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        manager->ChangeDeviceState(DEV_MOUSE, DEV_HIDDEN);
        if (c.shownOnAgain) manager->SendToDevice(DEV_MOUSE, DEV_ON);
        machine.host.Mouse(0, 8, 0);
        ASSERT_EQ(Poll().size(), 1u);
        ++column;
        EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_WAIT), POINTER_WAIT);
        EXPECT_EQ(mouse->state, DEV_ON);
        EXPECT_TRUE(PointerAt(column, 12));
        EXPECT_FALSE(PointerAt(column - 1, 12));
    }
    // Switched off while hidden, it stays off the screen.
    manager->ChangeDeviceState(DEV_MOUSE, DEV_HIDDEN);
    manager->SendToDevice(DEV_MOUSE, DEV_OFF);
    EXPECT_FALSE(PointerAt(column, 12));
}

TEST_F(Mouse, TheMessagesNotForTheMouseAreAnsweredWithThemselves)
{
    EXPECT_EQ(mouse->Control(UI_EVENT(CURSOR_INSERT, 0)), CURSOR_INSERT);
    EXPECT_EQ(mouse->Control(UI_EVENT(ACT_QUIT, 0)), ACT_QUIT);
    EXPECT_EQ(mouse->Control(UI_EVENT(POINTER_ARROW, 0)), POINTER_ARROW);
    EXPECT_EQ(mouse->Control(UI_EVENT(DEV_MOVE_TO, 0, UI_POINT{3, 4})), DEV_MOVE_TO);
    EXPECT_TRUE(PointerAt(3, 4));
}

TEST(MouseAbsent, WithoutADriverTheMouseIsOffToEveryone)
{
    ResetHardwareLayer();
    ResetInputStatics();
    HEADLESS_MACHINE machine;
    platform::SetMousePresent(false);
    UI_TEXT_SCREEN screen(-1);
    UI_INPUT_MANAGER manager(&screen, 10);
    EXPECT_EQ(manager.ChangeDeviceState(DEV_MOUSE, POINTER_WAIT), DEV_OFF); // no mouse device
    auto *mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
    EXPECT_EQ(mouse->ready, 0);
    EXPECT_EQ(manager.AddDevice(mouse), DEV_OFF);
    EXPECT_EQ(manager.ChangeDeviceState(DEV_MOUSE, POINTER_WAIT), DEV_OFF);
    EXPECT_EQ(manager.ChangeDeviceState(DEV_MOUSE, DEV_ON), DEV_OFF);
    EXPECT_EQ(mouseFeeder, nullptr);
    platform::SetMousePresent(true);
}

// [SECTION] On the graphics display

class GraphicMouse : public MOUSE_TEST
{
protected:
    GraphicMouse() { Start(&screen); }

    RECORDING_GRAPHIC_SCREEN screen;
};

TEST_F(GraphicMouse, TheImagesAreDrawnAtTheirHotSpots)
{
    EXPECT_EQ(UI_MOUSE_DEVICE::mickeysPerColumn, 1);
    EXPECT_EQ(UI_MOUSE_DEVICE::mickeysPerLine, 1);
    EXPECT_EQ(mouse->column, 320);
    EXPECT_EQ(mouse->line, 240);

    struct CASE
    {
        EVENT_TYPE image;
        std::int16_t width, height, hotX, hotY;
    };
    const CASE cases[] = {
        {POINTER_ARROW, 10, 16, 0, 0},
        {POINTER_TEXT, 5, 15, 2, 6},
        {POINTER_WAIT, 15, 27, 7, 13},
        {POINTER_MOVE, 19, 19, 9, 9},
        {POINTER_SIZE_HORIZONTAL, 16, 12, 7, 5},
        {POINTER_SIZE_VERTICAL, 12, 16, 5, 7},
        {POINTER_SIZE_DIAGONAL_DOWN, 12, 12, 5, 5},
        {POINTER_SIZE_DIAGONAL_UP, 12, 12, 5, 5},
        {POINTER_CROSS, 11, 11, 5, 5},
        {POINTER_NO_DROP, 20, 20, 7, 7},
        {POINTER_DRAG_MOVE, 15, 26, 7, 7},
        {POINTER_DRAG_COPY, 15, 26, 7, 7},
        {POINTER_DRAG_MOVE_MANY, 19, 26, 7, 7},
        {POINTER_DRAG_COPY_MANY, 19, 26, 7, 7},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.image);
        manager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW == c.image ? POINTER_CROSS : POINTER_ARROW);
        screen.calls.clear();
        EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, c.image), c.image);
        ASSERT_EQ(screen.calls.size(), 1u);
        const RECORDING_GRAPHIC_SCREEN::CALL &call = screen.calls[0];
        EXPECT_TRUE(call.set);
        EXPECT_EQ(call.image, POINTER_IMAGE_MOUSE);
        EXPECT_EQ(call.column, 320 - c.hotX);
        EXPECT_EQ(call.line, 240 - c.hotY);
        EXPECT_EQ(call.width, c.width);
        EXPECT_EQ(call.height, c.height);
        // Every pixel is black, white or not drawn.
        for (std::uint8_t pixel : call.pixels)
            EXPECT_TRUE(pixel == 0 || pixel == 15 || pixel == TRV_BACKGROUND_COLOR) << int(pixel);
    }
    // The arrow points up and left from its hot spot.
    manager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    EXPECT_EQ(screen.calls.back().pixels[0], 0);
}

TEST_F(GraphicMouse, MotionMovesTheImageByItsHotSpot)
{
    manager->ChangeDeviceState(DEV_MOUSE, POINTER_WAIT);
    screen.calls.clear();
    machine.host.Mouse(1, 5, -3);
    const std::vector<UI_EVENT> events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail.point.column, 325);
    EXPECT_EQ(events[0].detail.point.line, 237);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_FALSE(screen.calls[0].set);
    EXPECT_EQ(screen.calls[0].column, 325 - 7);
    EXPECT_EQ(screen.calls[0].line, 237 - 13);

    // Plain motion from the call-back takes the cursor's bar off the screen and moves the
    // pointer.
    machine.host.Mouse(0, 1, 0); // released
    ASSERT_EQ(Poll().size(), 1u);
    screen.calls.clear();
    machine.host.Mouse(0, 2, 0).Mouse(0, 3, 0); // plain motion twice
    DeliverReports();
    const std::vector<RECORDING_GRAPHIC_SCREEN::CALL> cursor = screen.Calls(POINTER_IMAGE_CURSOR);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].column, 640);
    EXPECT_EQ(cursor[0].line, 480);
    EXPECT_EQ(screen.Calls(POINTER_IMAGE_MOUSE).back().column, 329 - 7);
}

TEST_F(GraphicMouse, AnImageTheScreenLostIsDrawnAgainAtThePoll)
{
    screen.refusals = 1;
    machine.host.Mouse(1, 4, 0);
    ASSERT_EQ(Poll().size(), 1u);
    EXPECT_EQ(UI_MOUSE_DEVICE::imageShown, 0);
    screen.calls.clear();
    EXPECT_TRUE(Poll().empty());
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_TRUE(screen.calls[0].set);
    EXPECT_EQ(screen.calls[0].column, 324 - 7);
    EXPECT_EQ(UI_MOUSE_DEVICE::imageShown, 1);
    EXPECT_EQ(mouse->image, POINTER_WAIT);
}

TEST_F(GraphicMouse, AnImageLostWhileTheMouseIsOffIsKept)
{
    manager->ChangeDeviceState(DEV_MOUSE, DEV_OFF);
    UI_MOUSE_DEVICE::imageShown = 0;
    Poll();
    EXPECT_EQ(mouse->image, POINTER_WAIT);
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, DEV_ON), POINTER_WAIT);
}

// Records in the layout of decorations read from "i18n.dat": width, height, colours.
class GraphicMouseDecoration : public GraphicMouse
{
protected:
    GraphicMouseDecoration()
    {
        builtIn = mouse->decoration;
        decoration.bitmapCount = 2;
        decoration.bitmaps = entries;
        mouse->decoration = &decoration;
    }
    ~GraphicMouseDecoration() override { mouse->decoration = builtIn; }

    // Exactly as long as the decoration says: 1 x 2 colours. Read as a pointer header it
    // would claim a 9 x 9 image.
    std::unique_ptr<std::uint8_t[]> shortRecord{new std::uint8_t[4]{1, 2, 9, 9}};
    // 4 x 2 colours: long enough for a 2 x 2 image with its hot spot at 4, 2.
    std::unique_ptr<std::uint8_t[]> longRecord{new std::uint8_t[10]{4, 2, 2, 2, 15, 0, 0, 15, 255, 255}};
    TRV_BITMAP_ENTRY entries[3] = {
        {shortRecord.get(), POINTER_ARROW, u""}, {longRecord.get(), POINTER_CROSS, u""}, {nullptr, 0, u""}};
    TRV_DECORATION decoration;
    TRV_DECORATION *builtIn = nullptr;
};

TEST_F(GraphicMouseDecoration, ARecordShorterThanItsHeaderClaimsIsNotRead)
{
    screen.calls.clear();
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW), POINTER_ARROW);
    EXPECT_TRUE(screen.calls.empty()); // the previous image stays
    EXPECT_EQ(mouse->hotX, 7);

    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_CROSS), POINTER_CROSS);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].width, 2);
    EXPECT_EQ(screen.calls[0].height, 2);
    EXPECT_EQ(screen.calls[0].column, 320 - 4);
    EXPECT_EQ(screen.calls[0].pixels, (std::vector<std::uint8_t>{15, 0, 0, 15}));

    // An image the decoration lacks draws nothing either.
    screen.calls.clear();
    EXPECT_EQ(manager->ChangeDeviceState(DEV_MOUSE, POINTER_MOVE), POINTER_MOVE);
    EXPECT_TRUE(screen.calls.empty());
}

TEST(MousePointerBitmap, ReadsOnlyWhatTheRecordHolds)
{
    struct CASE
    {
        std::vector<std::uint8_t> record; // decoration layout
        bool ok;
        std::int16_t hotX, hotY, width, height;
    };
    const CASE cases[] = {
        {{1, 2, 9, 9}, false, 0, 0, 0, 0},
        {{0, 0}, false, 0, 0, 0, 0},
        {{1, 1, 0}, false, 0, 0, 0, 0},
        {{2, 1, 0, 0}, true, 2, 1, 0, 0},
        {{3, 2, 1, 2, 7, 8, 0, 0}, true, 3, 2, 1, 2},
        {{3, 2, 2, 2, 7, 8, 0, 0}, true, 3, 2, 2, 2},
        {{3, 2, 2, 3, 7, 8, 0, 0}, false, 0, 0, 0, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.record));
        UI_MOUSE_DEVICE::POINTER_BITMAP bitmap{};
        ASSERT_EQ(c.record.size(), 2u + c.record[0] * c.record[1]);
        EXPECT_EQ(UI_MOUSE_DEVICE::PointerBitmap(c.record.data(), bitmap), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(bitmap.hotX, c.hotX);
        EXPECT_EQ(bitmap.hotY, c.hotY);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.pixels, c.record.data() + 4);
    }
    // A built-in record is as long as its header says.
    UI_MOUSE_DEVICE::POINTER_BITMAP arrow{};
    ASSERT_TRUE(UI_MOUSE_DEVICE::PointerBitmap(UI_MOUSE_DEVICE::builtinImages[0].bitmap, arrow));
    EXPECT_EQ(arrow.width, 10);
    EXPECT_EQ(arrow.height, 16);
}

} // namespace
