// What the input tests share: a virtual PC on a headless host with the hardware layer,
// the international start-up and the devices' statics put back to their first state; a
// device that records its messages; and a graphics display that records what the devices
// ask of it.
#pragma once

#include "foundation/i18n/startup.hpp"
#include "kernel/event/cursor.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "tests/platform/headless_machine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// Every static of the devices as a new run has it.
inline void ResetInputStatics()
{
    UI_KEYBOARD_DEVICE::breakEventType = ACT_QUIT;
    UI_KEYBOARD_DEVICE::altState = UI_KEYBOARD_DEVICE::ALT_IDLE;
    UI_MOUSE_DEVICE::mickeysPerColumn = 1;
    UI_MOUSE_DEVICE::mickeysPerLine = 1;
    UI_MOUSE_DEVICE::imageShown = 1;
    UI_MOUSE_DEVICE::ringHead = 0;
    UI_MOUSE_DEVICE::ringTail = 0;
    UI_MOUSE_DEVICE::lastRaw = 0;
    UI_CURSOR_DEVICE::blinkRate = 40;
    UI_CURSOR_DEVICE::cursorShown = 1;
    UI_INPUT_DEVICE::drawingGuard = 0;
}

// A powered-on PC. A wait on an exhausted script throws, so that a test that would block
// for ever fails instead.
class INPUT_TEST : public ::testing::Test
{
protected:
    INPUT_TEST()
    {
        ResetHardwareLayer();
        ResetInternationalStartup();
        ResetInputStatics();
        machine.host.OnExhausted(
            [] { throw std::runtime_error("the program waits for input the script lacks"); });
    }

    HEADLESS_MACHINE machine;
};

// A device that answers what it is told to and records every message.
class RECORDING_DEVICE : public UI_INPUT_DEVICE
{
public:
    RECORDING_DEVICE(EVENT_TYPE kind, int id, std::vector<int> *deleted = nullptr)
        : UI_INPUT_DEVICE(kind, DEV_ON), id(id), deleted(deleted)
    {
        ready = 1;
    }
    ~RECORDING_DEVICE() override
    {
        if (deleted) deleted->push_back(id);
    }

    EVENT_TYPE Control(const UI_EVENT &message) override
    {
        messages.push_back(message);
        if (message.eventType == DEV_QUERY) return queryAnswer;
        return answer ? answer : message.eventType;
    }
    void CheckInput() override
    {
        ++polls;
        if (onPoll) onPoll();
    }
    std::int32_t MillisecondsToNextCheck() override { return nextCheck; }

    int id;
    std::vector<int> *deleted;
    std::vector<UI_EVENT> messages;
    EVENT_TYPE answer = 0; // 0: the message itself
    EVENT_TYPE queryAnswer = DEV_ON;
    int polls = 0;
    std::int32_t nextCheck = -1; // MillisecondsToNextCheck's answer
    std::function<void()> onPoll;
};

// A graphics display (pixels) that draws nothing and records the pointer operations.
class RECORDING_GRAPHIC_SCREEN : public UI_SCREEN
{
public:
    struct CALL
    {
        bool set; // SetPointerImage; MovePointerImage otherwise
        std::int16_t image, column, line, width, height;
        std::vector<std::uint8_t> pixels;
        bool guarded; // the drawing guard was set during the call
    };

    RECORDING_GRAPHIC_SCREEN(std::int16_t width = 640, std::int16_t height = 480)
        : UI_SCREEN(0, u"DOS", u"GFX")
    {
        columns = width;
        lines = height;
        ready = 1;
    }

    std::int16_t MovePointerImage(std::int16_t image, std::int16_t column, std::int16_t line) override
    {
        calls.push_back(CALL{false, image, column, line, 0, 0, {}, UI_INPUT_DEVICE::drawingGuard != 0});
        return Answer();
    }
    std::int16_t SetPointerImage(std::int16_t image, std::int16_t column, std::int16_t line,
                                 std::int16_t width, std::int16_t height, const std::uint8_t *pixels) override
    {
        // Every pixel is read, as a display copies the image.
        std::vector<std::uint8_t> copy;
        if (pixels && width > 0 && height > 0) copy.assign(pixels, pixels + width * height);
        calls.push_back(
            CALL{true, image, column, line, width, height, copy, UI_INPUT_DEVICE::drawingGuard != 0});
        return Answer();
    }
    std::int16_t MeasureTextHeight(const TRV_ICHAR *, std::int32_t, std::uint16_t) override
    {
        return textHeight;
    }

    std::vector<CALL> Calls(std::int16_t image) const
    {
        std::vector<CALL> of;
        for (const CALL &call : calls)
            if (call.image == image) of.push_back(call);
        return of;
    }

    std::vector<CALL> calls;
    std::int16_t textHeight = 16;
    int refusals = 0; // the next pointer operations answer 0 (the display lost the image)

private:
    std::int16_t Answer()
    {
        if (refusals > 0)
        {
            --refusals;
            return 0;
        }
        return 1;
    }
};

// Fetches everything queued without polling.
inline std::vector<UI_EVENT> DrainQueue(UI_INPUT_MANAGER &manager)
{
    std::vector<UI_EVENT> events;
    UI_EVENT event;
    while (manager.FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
        events.push_back(event);
    return events;
}
