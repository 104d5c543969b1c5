// The input manager: construction, the queue, fetching and posting, and the device
// messages.
//
// Sections: globals; the queue; construction; fetch and post; devices.

#include "kernel/event/input_manager.hpp"

#include "foundation/i18n/startup.hpp"
#include "foundation/storage/startup_hooks.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/bios/bios.hpp"
#include "platform/pc/extender.hpp"

#include <algorithm>
#include <new>

// [SECTION] Globals

UI_SCREEN *globalScreen = nullptr;
UI_INPUT_MANAGER *globalInputManager = nullptr;

// [SECTION] The queue

UI_EVENT_QUEUE::UI_EVENT_QUEUE(std::int16_t size) : UI_POOLED_LIST(size)
{
    UI_QUEUED_EVENT *nodes = size > 0 ? new (std::nothrow) UI_QUEUED_EVENT[size] : nullptr;
    nodeBlock = nodes;
    if (!nodes)
    {
        poolSize = 0;
        return;
    }
    for (int i = 0; i < size; ++i)
        spare.InsertBefore(nullptr, &nodes[i]);
}

UI_EVENT_QUEUE::~UI_EVENT_QUEUE()
{
    // The lists forget the nodes before the block goes (UI_POOLED_LIST never destroys
    // one), so nothing is left pointing into it.
    first = last = current = nullptr;
    spare.first = spare.last = spare.current = nullptr;
    delete[] static_cast<UI_QUEUED_EVENT *>(nodeBlock);
    nodeBlock = nullptr;
}

// [SECTION] Construction

UI_INPUT_MANAGER::UI_INPUT_MANAGER(UI_SCREEN *screenValue, std::int16_t queueSize)
    : UI_LINKED_LIST(CompareDeviceTypes), screen(screenValue), queue(queueSize)
{
    InputInitHook();
    globalScreen = screen;
    globalInputManager = this;
    displaySizeChanges = DisplaySizeChanges();
    StartInternational();
}

UI_INPUT_MANAGER::~UI_INPUT_MANAGER()
{
    CloseInternationalData();
    if (globalInputManager == this) globalInputManager = nullptr;
    if (globalScreen == screen) globalScreen = nullptr;
    // The queue goes with the members and the devices with the list, in that order.
}

// [SECTION] Fetch and post


void UI_INPUT_MANAGER::PollDevices()
{
    for (UI_LIST_NODE *node = first; node;)
    {
        // A device may take itself out while it polls.
        UI_LIST_NODE *following = node->next;
        static_cast<UI_INPUT_DEVICE *>(node)->CheckInput();
        node = following;
    }
}

std::int16_t UI_INPUT_MANAGER::FetchEvent(UI_EVENT &event, std::int16_t flags)
{
    if (++fetchDepth == 1) fetchFlags = flags;
    bool poll = !(flags & FETCH_NO_POLL);
    int unreadKeyAt = -1; // where the BIOS buffer's next key was at the last wait; -1 none
    std::int16_t result;
    for (;;)
    {
        // Nobody is left to give input or answer a question: each loop that fetches ends
        // on this (a press loop at the failed fetch, the main loop at ACT_QUIT).
        if (HostEnded())
        {
            if (!(flags & FETCH_NO_WAIT)) event = UI_EVENT(ACT_QUIT, 0);
            result = ACT_QUIT;
            break;
        }
        if (poll) PollDevices();
        if (DisplaySizeChanges() != displaySizeChanges)
        {
            displaySizeChanges = DisplaySizeChanges();
            PostEvent(UI_EVENT(SYS_NONE, 0), POST_AT_BACK);
        }
        auto *node = static_cast<UI_QUEUED_EVENT *>((flags & FETCH_FROM_BACK) ? queue.last : queue.first);
        if (node)
        {
            event = node->event;
            if (!(flags & FETCH_KEEP)) queue.ReturnToPool(node);
            result = 0;
            break;
        }
        if (flags & FETCH_NO_WAIT)
        {
            result = SYS_NONE;
            break;
        }
        // Nothing queued: sleep in the host until input may have come. Whatever came
        // reaches the queue only through the devices, so they are polled after a wait
        // even when the caller asked not to poll (otherwise the wait would never end).
        // The host's wait returns at once while a key waits in the BIOS buffer, for the
        // keyboard to read at the next poll. A key still in the same place after a poll
        // that queued nothing is one no device reads (there is no keyboard): waiting for
        // it would return at once for ever, so the time passes in the run-time delay.
        const int nextKey = NextBufferedKey();
        if (nextKey < 0)
            WaitForInput(NextCheck());
        else if (nextKey == unreadKeyAt)
            platform::Delay(IDLE_WAIT_MILLISECONDS);
        unreadKeyAt = nextKey;
        poll = true;
    }
    if (--fetchDepth == 0) fetchFlags = 0;
    return result;
}

std::int32_t UI_INPUT_MANAGER::NextCheck() const
{
    std::int32_t soonest = -1;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        const std::int32_t due = static_cast<UI_INPUT_DEVICE *>(node)->MillisecondsToNextCheck();
        if (due >= 0 && (soonest < 0 || due < soonest)) soonest = due;
    }
    return soonest;
}

void UI_INPUT_MANAGER::IdleWait(std::int32_t milliseconds)
{
    if (NextBufferedKey() >= 0) return;
    WaitForInput(std::clamp(milliseconds, std::int32_t{1}, IDLE_WAIT_MILLISECONDS));
}

UI_EVENT *UI_INPUT_MANAGER::PostEvent(const UI_EVENT &event, std::int16_t placement)
{
    auto *node = static_cast<UI_QUEUED_EVENT *>(
        queue.TakeSpareBefore(placement == POST_AT_BACK ? nullptr : queue.first));
    if (!node) return nullptr;
    node->event = event;
    return &node->event;
}

// [SECTION] Devices

UI_INPUT_DEVICE *UI_INPUT_MANAGER::FirstDevice(EVENT_TYPE deviceType) const
{
    for (UI_LIST_NODE *node = first; node; node = node->next)
        if (static_cast<UI_INPUT_DEVICE *>(node)->deviceKind == deviceType)
            return static_cast<UI_INPUT_DEVICE *>(node);
    return nullptr;
}

EVENT_TYPE UI_INPUT_MANAGER::AddDevice(UI_INPUT_DEVICE *device)
{
    if (!device) return 0;
    const std::int16_t position = PositionOf(device);
    if (position >= 0) return position;
    InsertSorted(device);
    return device->Control(UI_EVENT(SYS_SETUP, 0));
}

void UI_INPUT_MANAGER::RemoveDevice(UI_INPUT_DEVICE *device)
{
    if (!device || PositionOf(device) < 0) return;
    device->Control(UI_EVENT(SYS_DETACH, 0));
    Unlink(device);
}

EVENT_TYPE UI_INPUT_MANAGER::MoveDevice(EVENT_TYPE deviceType, std::int16_t column, std::int16_t line)
{
    UI_INPUT_DEVICE *device = FirstDevice(deviceType);
    if (!device) return DEV_MOVE_TO;
    return device->Control(UI_EVENT(DEV_MOVE_TO, 0, UI_POINT{column, line}));
}

EVENT_TYPE UI_INPUT_MANAGER::ChangeDeviceState(EVENT_TYPE deviceType, EVENT_TYPE message)
{
    EVENT_TYPE answer = DEV_OFF;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        auto *device = static_cast<UI_INPUT_DEVICE *>(node);
        if (device->deviceKind != deviceType) continue;
        device->Control(UI_EVENT(message, 0));
        answer = device->Control(UI_EVENT(DEV_QUERY, 0));
    }
    return answer;
}

EVENT_TYPE UI_INPUT_MANAGER::SendToDevice(EVENT_TYPE deviceType, EVENT_TYPE message)
{
    UI_INPUT_DEVICE *device = FirstDevice(deviceType);
    return device ? device->Control(UI_EVENT(message, 0)) : message;
}

EVENT_TYPE UI_INPUT_MANAGER::ControlDevices(const UI_EVENT &event, EVENT_TYPE deviceType)
{
    EVENT_TYPE result = SYS_NONE;
    if (event.eventType == SYS_NEW_SCREEN && !event.detail.payload)
    {
        for (UI_LIST_NODE *node = first; node; node = node->next)
            result = static_cast<UI_INPUT_DEVICE *>(node)->Control(UI_EVENT(SYS_DETACH, 0));
        return result;
    }
    if (event.eventType == SYS_NEW_SCREEN)
    {
        screen = static_cast<UI_SCREEN *>(event.detail.payload);
        globalScreen = screen;
        // Each device is listed again, so that it is set up for the new screen in type
        // order; nothing is deleted.
        UI_LIST_NODE *node = first;
        first = last = current = nullptr;
        while (node)
        {
            UI_LIST_NODE *following = node->next;
            node->previous = node->next = nullptr;
            AddDevice(static_cast<UI_INPUT_DEVICE *>(node));
            node = following;
        }
        return SYS_NEW_SCREEN;
    }
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        auto *device = static_cast<UI_INPUT_DEVICE *>(node);
        if (deviceType == DEV_ALL || device->deviceKind == deviceType) result = device->Control(event);
    }
    return result;
}
