#include "tests/kernel/event/input_fixture.hpp"

#include "foundation/i18n/international.hpp"
#include "foundation/text/character_map.hpp"
#include "kernel/screen/text_screen.hpp"
#include "platform/dos/dos.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <memory>
#include <vector>

namespace
{

UI_EVENT Numbered(EVENT_TYPE type)
{
    return UI_EVENT(type, static_cast<std::uint16_t>(type * 3));
}

std::vector<EVENT_TYPE> Types(const std::vector<UI_EVENT> &events)
{
    std::vector<EVENT_TYPE> types;
    for (const UI_EVENT &event : events)
        types.push_back(event.eventType);
    return types;
}

class InputManager : public INPUT_TEST
{
protected:
    UI_SCREEN screen{1, u"DOS", u"TEXT"};
};

// [SECTION] The queue

TEST_F(InputManager, PostsAtTheFrontComeOutLastInFirstOutAndAtTheBackInOrder)
{
    struct CASE
    {
        std::vector<std::int16_t> placements; // for events 1, 2, 3 ...
        std::vector<EVENT_TYPE> fetched;
    };
    const CASE cases[] = {
        {{POST_AT_FRONT, POST_AT_FRONT}, {2, 1}},
        {{POST_AT_BACK, POST_AT_BACK}, {1, 2}},
        {{POST_AT_BACK, POST_AT_FRONT, POST_AT_BACK, POST_AT_FRONT}, {4, 2, 1, 3}},
        {{7, -1, POST_AT_BACK}, {2, 1, 3}}, // any placement but POST_AT_BACK is the front
    };
    UI_INPUT_MANAGER manager(&screen, 10);
    for (const CASE &c : cases)
    {
        EVENT_TYPE type = 1;
        for (std::int16_t placement : c.placements)
        {
            const UI_EVENT *queued = manager.PostEvent(Numbered(type), placement);
            ASSERT_NE(queued, nullptr);
            EXPECT_EQ(queued->eventType, type);
            ++type;
        }
        EXPECT_EQ(Types(DrainQueue(manager)), c.fetched);
    }
}

TEST_F(InputManager, AFullQueueDropsTheNewEventAndKeepsTheOthers)
{
    UI_INPUT_MANAGER manager(&screen, DEFAULT_QUEUE_SIZE);
    for (EVENT_TYPE type = 1; type <= DEFAULT_QUEUE_SIZE; ++type)
        ASSERT_NE(manager.PostEvent(Numbered(type), POST_AT_BACK), nullptr) << type;
    EXPECT_EQ(manager.PostEvent(Numbered(101), POST_AT_BACK), nullptr);
    EXPECT_EQ(manager.PostEvent(Numbered(102), POST_AT_FRONT), nullptr);

    const std::vector<UI_EVENT> events = DrainQueue(manager);
    ASSERT_EQ(events.size(), 100u);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(events[i].eventType, i + 1);
        EXPECT_EQ(events[i].hardwareCode, (i + 1) * 3);
    }
    // Every node is spare again.
    EXPECT_NE(manager.PostEvent(Numbered(1), POST_AT_BACK), nullptr);
}

TEST_F(InputManager, AQueueWithoutNodesRefusesEveryPost)
{
    UI_INPUT_MANAGER manager(&screen, 0);
    EXPECT_EQ(manager.PostEvent(Numbered(1), POST_AT_BACK), nullptr);
    UI_EVENT event;
    EXPECT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT), SYS_NONE);
}

TEST_F(InputManager, FetchFlagsKeepTakeFromTheBackAndPeek)
{
    UI_INPUT_MANAGER manager(&screen, 10);
    for (EVENT_TYPE type = 1; type <= 3; ++type)
        manager.PostEvent(Numbered(type), POST_AT_BACK);
    UI_EVENT event;

    // Keep: the same event again.
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP), 0);
    EXPECT_EQ(event.eventType, 1);
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP), 0);
    EXPECT_EQ(event.eventType, 1);
    // From the back: the newest.
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_FROM_BACK), 0);
    EXPECT_EQ(event.eventType, 3);
    // Peek (13), then take (9).
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_KEEP | FETCH_NO_POLL), 0);
    EXPECT_EQ(event.eventType, 1);
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL), 0);
    EXPECT_EQ(event.eventType, 1);
    EXPECT_EQ(Types(DrainQueue(manager)), std::vector<EVENT_TYPE>{2});
}

TEST_F(InputManager, AFetchThatMustNotWaitPollsOnceAndTakesWhatThePollQueued)
{
    UI_INPUT_MANAGER manager(&screen, 10);
    auto *device = new RECORDING_DEVICE(DEV_KEYBOARD, 1);
    manager.AddDevice(device);
    UI_EVENT event;

    EXPECT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT), SYS_NONE);
    EXPECT_EQ(device->polls, 1);

    device->onPoll = [&] { manager.PostEvent(Numbered(42), POST_AT_BACK); };
    EXPECT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT), 0);
    EXPECT_EQ(event.eventType, 42);
    EXPECT_EQ(device->polls, 2);

    EXPECT_EQ(manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL), SYS_NONE);
    EXPECT_EQ(device->polls, 2);
}

TEST_F(InputManager, TheFlagsOfTheOutermostFetchHoldWhileFetchesNest)
{
    UI_INPUT_MANAGER manager(&screen, 10);
    auto *device = new RECORDING_DEVICE(DEV_KEYBOARD, 1);
    manager.AddDevice(device);
    std::vector<std::int16_t> seen;
    device->onPoll = [&]
    {
        seen.push_back(manager.fetchDepth);
        seen.push_back(manager.fetchFlags);
        if (manager.fetchDepth == 1)
        {
            UI_EVENT inner;
            manager.FetchEvent(inner, FETCH_NO_WAIT | FETCH_KEEP);
        }
    };
    UI_EVENT event;
    manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_FROM_BACK);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{1, 3, 2, 3}));
    EXPECT_EQ(manager.fetchDepth, 0);
    EXPECT_EQ(manager.fetchFlags, 0);
}

// Idle is asleep: the wait lasts until input comes, or until a device's next timed step
// (the graphics cursor's blink) is due, and no shorter.
TEST_F(InputManager, AWaitingFetchSleepsInTheHostUntilAnEventComes)
{
    struct CASE
    {
        const char *what;
        std::int32_t nextCheck; // what the device asks for
        int polls;              // the poll before the first wait and one after each
    } cases[] = {
        {"nothing timed: one wait", -1, 2},
        {"a step every 400 ms: a wait to each, then to the input", 400, 4},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_INPUT_MANAGER manager(&screen, 10);
        auto *device = new RECORDING_DEVICE(DEV_KEYBOARD, 1);
        device->nextCheck = c.nextCheck;
        manager.AddDevice(device);
        platform::CLOCK &clock = platform::Clock();
        const std::uint64_t start = clock.MonotonicMilliseconds();
        // The device has something only once a second has passed; time passes only while
        // the program waits in the host, a bounded number of times.
        device->onPoll = [&]
        {
            if (clock.MonotonicMilliseconds() - start >= 1000 || device->polls > 1000)
                manager.PostEvent(Numbered(7), POST_AT_BACK);
        };
        machine.host.Advance(1000);

        UI_EVENT event;
        ASSERT_EQ(manager.FetchEvent(event, 0), 0);
        EXPECT_EQ(event.eventType, 7);
        EXPECT_EQ(clock.MonotonicMilliseconds() - start, 1000u);
        EXPECT_EQ(device->polls, c.polls);
    }
}

// The host's wait returns at once while a key waits in the BIOS buffer. Keys that no
// device reads (there is no keyboard) or that a keyboard that is off throws away must not
// make the wait spin: the fetch still sleeps out its time.
TEST_F(InputManager, AWaitingFetchDoesNotSpinOnKeysNoDeviceTakes)
{
    for (const bool keyboardOff : {false, true})
    {
        SCOPED_TRACE(keyboardOff ? "keyboard off" : "no keyboard");
        UI_INPUT_MANAGER manager(&screen, 10);
        auto *device = new RECORDING_DEVICE(DEV_MOUSE, 1);
        manager.AddDevice(device);
        if (keyboardOff) manager.AddDevice(new UI_KEYBOARD_DEVICE(DEV_OFF));
        platform::CLOCK &clock = platform::Clock();
        const std::uint64_t start = clock.MonotonicMilliseconds();
        device->onPoll = [&]
        {
            if (clock.MonotonicMilliseconds() - start >= 1000 || device->polls > 1000)
                manager.PostEvent(Numbered(7), POST_AT_BACK);
        };
        // Unread keys leave the host's wait nothing to wait for: the time passes in the
        // run-time delay. Once a keyboard that is off has thrown them away, it passes in
        // the host's wait.
        machine.host.Type("abc");
        if (keyboardOff) machine.host.Advance(1000);

        UI_EVENT event;
        ASSERT_EQ(manager.FetchEvent(event, 0), 0);
        EXPECT_EQ(event.eventType, 7);
        EXPECT_EQ(clock.MonotonicMilliseconds() - start, 1000u);
        EXPECT_LE(device->polls, 3 + 1000 / UI_INPUT_MANAGER::IDLE_WAIT_MILLISECONDS);
        EXPECT_EQ(machine.host.StepsLeft(), 0u);
        std::uint16_t shift = 0;
        EXPECT_EQ(KeyWaiting(shift) != 0, !keyboardOff) << "a keyboard that is off reads the keys";
        while (KeyWaiting(shift))
        {
            std::uint16_t code = 0, character = 0;
            ReadKey(code, shift, character);
        }
    }
}

TEST_F(InputManager, AWaitingFetchThatMustNotPollStillPollsAfterItsWait)
{
    UI_INPUT_MANAGER manager(&screen, 10);
    auto *device = new RECORDING_DEVICE(DEV_KEYBOARD, 1);
    manager.AddDevice(device);
    device->onPoll = [&] { manager.PostEvent(Numbered(5), POST_AT_BACK); };
    machine.host.Pause();
    UI_EVENT event;
    ASSERT_EQ(manager.FetchEvent(event, FETCH_NO_POLL), 0);
    EXPECT_EQ(event.eventType, 5);
    EXPECT_EQ(device->polls, 1);
}

// [SECTION] Construction

TEST_F(InputManager, TheManagerIsTheGlobalOneAndRunsTheInternationalStartUpWhileItLives)
{
    {
        UI_INPUT_MANAGER manager(&screen, 10);
        EXPECT_EQ(globalInputManager, &manager);
        EXPECT_EQ(globalScreen, &screen);
        EXPECT_NE(TRV_INTERNATIONAL::i18nStorage, nullptr);
        EXPECT_EQ(manager.fetchDepth, 0);
        EXPECT_EQ(manager.fetchFlags, 0);
    }
    EXPECT_EQ(globalInputManager, nullptr);
    EXPECT_EQ(globalScreen, nullptr);
    EXPECT_EQ(TRV_INTERNATIONAL::i18nStorage, nullptr);
}

// Any program that makes its own text screen and input manager, without the program
// object: without "unicode.dat" the code page's map is the machine's own table, so that a
// character typed (437's byte for ¢, which the start-up map reads as ø) is stored as
// itself.
TEST_F(InputManager, WithoutUnicodeDatTheCodePagesOwnTableIsTheMap)
{
    const char *path = std::getenv("TORV_PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("TORV_PATH", "/nonexistent", 1);
    // Nowhere near the built data files either.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    ASSERT_TRUE(platform::SetDosCodePage(437));
    {
        UI_TEXT_SCREEN text(-1);
        UI_INPUT_MANAGER manager(&text, 10);
        const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
        EXPECT_EQ(std::u16string(map->name), u"IBM_437");
        EXPECT_EQ(map->ToUnicodeChar("\x9B"), u'\u00A2');
        EXPECT_EQ(std::string(map->ToHardwareChar(u'\u00A2')), "\x9B");
    }
    TRV_CHARACTER_MAP::DeleteGlobal();
    std::filesystem::current_path(previous);
    if (path)
        ::setenv("TORV_PATH", savedPath.c_str(), 1);
    else
        ::unsetenv("TORV_PATH");
}

TEST_F(InputManager, TheManagerDeletesItsDevices)
{
    std::vector<int> deleted;
    {
        UI_INPUT_MANAGER manager(&screen, 10);
        manager.AddDevice(new RECORDING_DEVICE(DEV_MOUSE, 1, &deleted));
        manager.AddDevice(new RECORDING_DEVICE(DEV_KEYBOARD, 2, &deleted));
    }
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
}

// [SECTION] Devices

class InputManagerDevices : public InputManager
{
protected:
    InputManagerDevices()
    {
        // Added out of order; listed keyboard, mouse, cursor.
        cursor = Add(DEV_CURSOR, 3);
        keyboard = Add(DEV_KEYBOARD, 1);
        mouse = Add(DEV_MOUSE, 2);
    }

    RECORDING_DEVICE *Add(EVENT_TYPE kind, int id)
    {
        auto *device = new RECORDING_DEVICE(kind, id);
        manager.AddDevice(device);
        return device;
    }
    std::vector<int> Order() const
    {
        std::vector<int> ids;
        for (UI_LIST_NODE *node = manager.first; node; node = node->next)
            ids.push_back(static_cast<RECORDING_DEVICE *>(node)->id);
        return ids;
    }
    static std::vector<EVENT_TYPE> Received(const RECORDING_DEVICE *device)
    {
        return Types(device->messages);
    }
    void Forget()
    {
        for (RECORDING_DEVICE *device : {keyboard, mouse, cursor})
            device->messages.clear();
    }

    UI_INPUT_MANAGER manager{&screen, 10};
    RECORDING_DEVICE *cursor, *keyboard, *mouse;
};

TEST_F(InputManagerDevices, DevicesAreListedInTypeOrderAndSetUpOnce)
{
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    for (const RECORDING_DEVICE *device : {keyboard, mouse, cursor})
        EXPECT_EQ(Received(device), std::vector<EVENT_TYPE>{SYS_SETUP}) << device->id;

    // Added again: its position, and no second set-up.
    EXPECT_EQ(manager.AddDevice(cursor), 2);
    EXPECT_EQ(manager.AddDevice(keyboard), 0);
    EXPECT_EQ(Received(cursor), std::vector<EVENT_TYPE>{SYS_SETUP});
    EXPECT_EQ(manager.AddDevice(nullptr), 0);

    // A new device answers its set-up.
    auto *second = new RECORDING_DEVICE(DEV_MOUSE, 4);
    second->answer = 77;
    EXPECT_EQ(manager.AddDevice(second), 77);
}

TEST_F(InputManagerDevices, ARemovedDeviceIsDetachedAndGivenBack)
{
    manager.RemoveDevice(mouse);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Received(mouse), (std::vector<EVENT_TYPE>{SYS_SETUP, SYS_DETACH}));
    manager.RemoveDevice(mouse); // no longer listed: ignored
    EXPECT_EQ(Received(mouse).size(), 2u);
    std::unique_ptr<RECORDING_DEVICE> owned(mouse); // the caller's again
}

TEST_F(InputManagerDevices, MessagesReachTheDevicesOfTheirType)
{
    auto *secondMouse = Add(DEV_MOUSE, 4);
    secondMouse->queryAnswer = POINTER_WAIT;
    Forget();
    secondMouse->messages.clear();

    // MoveDevice: the first of the type, with the point.
    EXPECT_EQ(manager.MoveDevice(DEV_CURSOR, 12, 5), DEV_MOVE_TO);
    ASSERT_EQ(cursor->messages.size(), 1u);
    EXPECT_EQ(cursor->messages[0].eventType, DEV_MOVE_TO);
    EXPECT_EQ(cursor->messages[0].detail.point.column, 12);
    EXPECT_EQ(cursor->messages[0].detail.point.line, 5);
    EXPECT_EQ(manager.MoveDevice(77, 1, 1), DEV_MOVE_TO);

    // ChangeDeviceState: every device of the type, each queried; the last answer.
    EXPECT_EQ(manager.ChangeDeviceState(DEV_MOUSE, POINTER_ARROW), POINTER_WAIT);
    EXPECT_EQ(Received(mouse), (std::vector<EVENT_TYPE>{POINTER_ARROW, DEV_QUERY}));
    EXPECT_EQ(Received(secondMouse), (std::vector<EVENT_TYPE>{POINTER_ARROW, DEV_QUERY}));
    EXPECT_TRUE(keyboard->messages.empty());
    EXPECT_EQ(manager.ChangeDeviceState(77, DEV_ON), DEV_OFF);

    // SendToDevice: the first of the type, no query; the message itself without one.
    Forget();
    secondMouse->messages.clear();
    keyboard->answer = DEV_OFF;
    EXPECT_EQ(manager.SendToDevice(DEV_KEYBOARD, DEV_OFF), DEV_OFF);
    EXPECT_EQ(Received(keyboard), std::vector<EVENT_TYPE>{DEV_OFF});
    EXPECT_EQ(manager.SendToDevice(DEV_MOUSE, DEV_HIDDEN), DEV_HIDDEN);
    EXPECT_EQ(Received(mouse), std::vector<EVENT_TYPE>{DEV_HIDDEN});
    EXPECT_TRUE(secondMouse->messages.empty());
    EXPECT_EQ(manager.SendToDevice(77, CURSOR_INSERT), CURSOR_INSERT);
}

TEST_F(InputManagerDevices, ControlDevicesGoesToOneTypeOrToAll)
{
    Forget();
    mouse->answer = 31;
    EXPECT_EQ(manager.ControlDevices(UI_EVENT(DEV_HIDDEN, 0), DEV_MOUSE), 31);
    EXPECT_EQ(Received(mouse), std::vector<EVENT_TYPE>{DEV_HIDDEN});
    EXPECT_TRUE(keyboard->messages.empty());

    cursor->answer = 51;
    EXPECT_EQ(manager.ControlDevices(UI_EVENT(DEV_ON, 0), DEV_ALL), 51);
    for (const RECORDING_DEVICE *device : {keyboard, cursor})
        EXPECT_EQ(Received(device), std::vector<EVENT_TYPE>{DEV_ON});

    EXPECT_EQ(manager.ControlDevices(UI_EVENT(DEV_ON, 0), 77), SYS_NONE);
}

TEST_F(InputManagerDevices, ANewScreenDetachesTheDevicesAndSetsThemUpAgain)
{
    Forget();
    cursor->answer = 53;
    UI_EVENT going(SYS_NEW_SCREEN, 0);
    going.detail.payload = nullptr;
    EXPECT_EQ(manager.ControlDevices(going, DEV_ALL), 53);
    for (const RECORDING_DEVICE *device : {keyboard, mouse, cursor})
        EXPECT_EQ(Received(device), std::vector<EVENT_TYPE>{SYS_DETACH}) << device->id;

    Forget();
    UI_SCREEN other(0, u"DOS", u"GFX");
    UI_EVENT coming(SYS_NEW_SCREEN, 0);
    coming.detail.payload = &other;
    EXPECT_EQ(manager.ControlDevices(coming, DEV_ALL), SYS_NEW_SCREEN);
    EXPECT_EQ(manager.screen, &other);
    EXPECT_EQ(globalScreen, &other);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    for (const RECORDING_DEVICE *device : {keyboard, mouse, cursor})
        EXPECT_EQ(Received(device), std::vector<EVENT_TYPE>{SYS_SETUP}) << device->id;
    globalScreen = &screen; // so that the manager forgets the screen it was given
    manager.screen = &screen;
}

} // namespace
