// The input manager: owner of the input devices and of the event queue.
//
// The main loop and every modal loop take their events from it (FetchEvent); devices,
// window objects and the editor put events on it (PostEvent). It is polled: each fetch
// first lets every device look at its hardware and queue what it found, and when nothing
// has come the fetch sleeps in the host until input may have arrived. Its constructor is
// also where the international data are started.
//
// Sections:
//   Flags             FETCH_ and POST_ values
//   UI_QUEUED_EVENT   a queue node holding one event
//   UI_EVENT_QUEUE    the queue over a fixed pool of nodes
//   UI_INPUT_MANAGER  the devices, the queue, the device messages
//   Globals           the screen the devices draw on and the input manager they post to
#pragma once

#include "foundation/containers/list.hpp"
#include "kernel/event/event.hpp"
#include "kernel/event/input_device.hpp"

#include <cstdint>

class UI_SCREEN;

// [SECTION] Flags
// FetchEvent flags, in any combination. FETCH_NO_WAIT | FETCH_KEEP | FETCH_NO_POLL peeks
// at the next event without taking it; FETCH_NO_WAIT | FETCH_NO_POLL then takes it.
inline constexpr std::int16_t FETCH_NO_WAIT = 1;   // answer SYS_NONE instead of waiting
inline constexpr std::int16_t FETCH_FROM_BACK = 2; // take the newest event
inline constexpr std::int16_t FETCH_KEEP = 4;      // leave the event in the queue
inline constexpr std::int16_t FETCH_NO_POLL = 8;   // do not poll the devices first

// PostEvent placements: POST_AT_BACK, or anything else for the front.
inline constexpr std::int16_t POST_AT_FRONT = 0;
inline constexpr std::int16_t POST_AT_BACK = 2;

// The default size of the program's queue.
inline constexpr std::int16_t DEFAULT_QUEUE_SIZE = 100;

// [SECTION] UI_QUEUED_EVENT
class UI_QUEUED_EVENT : public UI_LIST_NODE
{
public:
    UI_EVENT event;
};

// [SECTION] UI_EVENT_QUEUE
// All nodes are made at construction; queuing moves a spare node into the queue and
// fetching moves it back, so the queue never allocates while the program runs.
class UI_EVENT_QUEUE : public UI_POOLED_LIST
{
public:
    // size nodes, all spare. When the block cannot be had the queue has no nodes and
    // every post is refused.
    explicit UI_EVENT_QUEUE(std::int16_t size);
    // Frees the block of nodes.
    ~UI_EVENT_QUEUE() override;
};

// [SECTION] UI_INPUT_MANAGER
// The list holds the devices (owned) in the order of CompareDeviceTypes.
class UI_INPUT_MANAGER : public UI_LINKED_LIST
{
public:
    // Makes itself the global input manager and screen the global screen, then runs the
    // international start-up (the screen must exist: it names the code set).
    UI_INPUT_MANAGER(UI_SCREEN *screen, std::int16_t queueSize = DEFAULT_QUEUE_SIZE);
    // Closes the international data file, destroys the queue, then deletes every device
    // (each releases its hardware).
    ~UI_INPUT_MANAGER() override;

    // SYS_NEW_SCREEN with a null payload: every device is detached (the last answer).
    // SYS_NEW_SCREEN with a screen: the screen becomes the devices' screen and every
    // device is added again, so each is set up for it (answers SYS_NEW_SCREEN). Any other
    // event goes to every device of deviceType (DEV_ALL: every device); the last answer,
    // SYS_NONE when none got it.
    virtual EVENT_TYPE ControlDevices(const UI_EVENT &event, EVENT_TYPE deviceType);
    // 0 when an event was copied into event; SYS_NONE with FETCH_NO_WAIT and nothing
    // queued. Without FETCH_NO_WAIT it waits until an event comes. A change of the
    // machine's text size (DisplaySizeChanges) comes as an event SYS_NONE, once, so that
    // a loop that waits wakes up to it (the program object then makes a new screen).
    // Once the host has ended (HostEnded) nothing more is taken: ACT_QUIT at once, with
    // the event ACT_QUIT when the fetch would have waited, so that every loop ends.
    virtual std::int16_t FetchEvent(UI_EVENT &event, std::int16_t flags = 0);
    // The queued copy, or null when every node is in use (the event is dropped).
    virtual UI_EVENT *PostEvent(const UI_EVENT &event, std::int16_t placement);

    // The idle turn of a loop that fetches with FETCH_NO_WAIT while it times something
    // (the repeat of a held button): sleeps in the host until input may have come or
    // that many milliseconds (at least 1, at most IDLE_WAIT_MILLISECONDS) have passed.
    // Returns at once while a key waits in the BIOS buffer, for the next poll to read.
    void IdleWait(std::int32_t milliseconds);
    // The wait for IdleWait when the next step is due in that many hundredths of a
    // second: none left (or already overdue) waits only for input.
    static std::int32_t UntilDue(std::int64_t hundredths)
    {
        return hundredths > 0 && hundredths * 10 < IDLE_WAIT_MILLISECONDS ? static_cast<std::int32_t>(hundredths * 10)
                                                                          : IDLE_WAIT_MILLISECONDS;
    }

    // Null: 0. A device already listed: its zero-based position, nothing else. Otherwise
    // it is listed in type order (owned from now on) and answers SYS_SETUP.
    EVENT_TYPE AddDevice(UI_INPUT_DEVICE *device);
    // A listed device is detached and unlisted; the caller owns it again.
    void RemoveDevice(UI_INPUT_DEVICE *device);
    // DEV_MOVE_TO (column, line) to the first device of the type: its answer, DEV_MOVE_TO
    // when none has the type.
    EVENT_TYPE MoveDevice(EVENT_TYPE deviceType, std::int16_t column, std::int16_t line);
    // The message and then DEV_QUERY to every device of the type: the answer to the last
    // query (the new state, image or shape), DEV_OFF when none has the type.
    EVENT_TYPE ChangeDeviceState(EVENT_TYPE deviceType, EVENT_TYPE message);
    // The message to the first device of the type: its answer, or the message itself
    // when none has the type.
    EVENT_TYPE SendToDevice(EVENT_TYPE deviceType, EVENT_TYPE message);

    // The first listed device of the type; null when none.
    UI_INPUT_DEVICE *FirstDevice(EVENT_TYPE deviceType) const;

    std::int16_t fetchDepth = 0; // FetchEvent calls in progress
    std::int16_t fetchFlags = 0; // flags of the outermost FetchEvent in progress; 0 when none
    std::uint32_t displaySizeChanges = 0; // DisplaySizeChanges when last announced
    UI_SCREEN *screen;           // the display the devices draw on (not owned)
    UI_EVENT_QUEUE queue;

    // The longest idle turn of a loop that times something (IdleWait), and of the wait
    // for a key that no device reads. FetchEvent itself sleeps until input comes or a
    // device's next timed step is due (the graphics cursor blinks every 0.4 s), however
    // long that is.
    static constexpr std::int32_t IDLE_WAIT_MILLISECONDS = 50;

private:
    // Every device's CheckInput, in list order.
    void PollDevices();
    // The milliseconds until the soonest device's next timed step; -1 when none has one.
    std::int32_t NextCheck() const;
};

// [SECTION] Globals
// Set by the input manager's constructor (the screen again on SYS_NEW_SCREEN) and
// cleared by its destructor; the devices draw and post through them.
extern UI_SCREEN *globalScreen;
extern UI_INPUT_MANAGER *globalInputManager;
