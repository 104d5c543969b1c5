// The common base of the input devices: a node of the input manager's device list that
// is polled before every fetch (CheckInput) and steered by device messages (Control).
// The keyboard, the mouse and the text cursor derive from it (keyboard.hpp, mouse.hpp,
// cursor.hpp).
#pragma once

#include "foundation/containers/list.hpp"
#include "kernel/event/event.hpp"

#include <cstdint>

class UI_INPUT_DEVICE : public UI_LIST_NODE
{
public:
    UI_INPUT_DEVICE(EVENT_TYPE deviceKind, EVENT_TYPE state);

    // Answers the message; what it does and answers is the device's own.
    virtual EVENT_TYPE Control(const UI_EVENT &message) = 0;
    // One look at the hardware: queues what the device found, without waiting.
    virtual void CheckInput() = 0;
    // How soon the device must look again when no input comes: the milliseconds to its
    // next timed step (0: now), or -1 when it has none. The input manager's wait for
    // input sleeps no longer than the soonest device asks.
    virtual std::int32_t MillisecondsToNextCheck() { return -1; }

    // 1 when the hardware was found and set up; a device that is not ready answers and
    // does nothing.
    std::int16_t ready = 0;
    // DEV_KEYBOARD, DEV_MOUSE or DEV_CURSOR: the sort key of the device list.
    EVENT_TYPE deviceKind;
    // DEV_OFF, DEV_ON or DEV_HIDDEN.
    EVENT_TYPE state;

    // Set while the text cursor or the mouse driver's call-back draws a pointer image, so
    // that the call-back never moves the mouse pointer while the cursor is being drawn.
    static volatile std::int16_t drawingGuard;
};

// The input manager's order of devices: keyboard (10), mouse (30), cursor (50).
std::int16_t CompareDeviceTypes(UI_LIST_NODE *existing, UI_LIST_NODE *node);
