// The text cursor of the field being edited.
//
// It posts no events: the program switches it (ChangeDeviceState(DEV_CURSOR, ...)) and
// moves it (MoveDevice(DEV_CURSOR, column, line)), and the input manager polls it for the
// blink. On the text display it is the BIOS hardware cursor, which blinks by itself; on
// the graphics display it is a thin bar in the screen's second pointer image, which it
// blinks every blinkRate hundredths of a second.
#pragma once

#include "foundation/root.hpp"
#include "kernel/event/input_device.hpp"

#include <cstdint>

class UI_SCREEN;

class UI_CURSOR_DEVICE : public UI_INPUT_DEVICE, public TRV_ROOT
{
public:
    // Ready at once (there is no hardware to find). The program makes it DEV_OFF with
    // CURSOR_INSERT.
    explicit UI_CURSOR_DEVICE(EVENT_TYPE state = DEV_OFF, EVENT_TYPE shape = CURSOR_INSERT);

    // CURSOR_INSERT, CURSOR_OVERSTRIKE, DEV_QUERY, DEV_ON, DEV_OFF, DEV_MOVE_TO, SYS_SETUP
    // and SYS_DETACH; anything else changes nothing. Answers the message (DEV_QUERY: the
    // shape, or DEV_OFF).
    EVENT_TYPE Control(const UI_EVENT &message) override;
    // The blink of the graphics display's bar; a bar left on the screen by a cursor
    // switched off while the screen was drawing comes off.
    void CheckInput() override;
    // The next blink, or at once for a bar left on the screen; none on the text display,
    // whose cursor is the hardware's.
    std::int32_t MillisecondsToNextCheck() override;

    EVENT_TYPE shape;        // CURSOR_INSERT (block, or a 2-pixel bar) or CURSOR_OVERSTRIKE
    std::int16_t column = 0; // cells or pixels
    std::int16_t line = 0;
    std::int16_t offsetX = 0; // added to the position when the blink shows the bar again
    std::int16_t offsetY = 0;

    // Blink interval in hundredths of a second (graphics display only).
    static std::int16_t blinkRate;
    // Last answer of the screen's pointer operations for the bar (0: the screen lost it).
    static std::int16_t cursorShown;

    // The bar: as tall as a text line plus one, at most this.
    static constexpr std::int16_t MAXIMUM_BAR_HEIGHT = 15;
    static std::int16_t BarWidth(EVENT_TYPE shape) { return shape == CURSOR_INSERT ? 2 : 1; }

private:
    void Draw();
    // Whether the bar of an off cursor is still on the screen (the screen refused to take
    // it off).
    static bool BarLeftOnScreen(const UI_SCREEN &screen);
};
