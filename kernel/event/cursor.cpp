#include "kernel/event/cursor.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"

#include <algorithm>

std::int16_t UI_CURSOR_DEVICE::blinkRate = 40;
std::int16_t UI_CURSOR_DEVICE::cursorShown = 1;

namespace
{

// Both bars are solid black (palette 0); the wider holds enough pixels for either.
const std::uint8_t BAR_PIXELS[2 * UI_CURSOR_DEVICE::MAXIMUM_BAR_HEIGHT] = {};

// The time of the last blink toggle and the time now. Made at the first poll, after the
// locale they read, so that they also go before the locale at the program's end.
struct BLINK_TIMES
{
    TRV_TIMESTAMP lastToggle;
    TRV_TIMESTAMP now;
};

BLINK_TIMES &BlinkTimes()
{
    static BLINK_TIMES times;
    return times;
}

} // namespace

bool UI_CURSOR_DEVICE::BarLeftOnScreen(const UI_SCREEN &screen)
{
    // Switched off while the screen was drawing, the bar could not come off, and the
    // screen put it back when it had drawn.
    const UI_RECT &bar = screen.pointerImages[POINTER_IMAGE_CURSOR].area;
    return !cursorShown && bar.left >= 0 && bar.top >= 0 && bar.left < screen.columns && bar.top < screen.lines;
}

UI_CURSOR_DEVICE::UI_CURSOR_DEVICE(EVENT_TYPE stateValue, EVENT_TYPE shapeValue)
    : UI_INPUT_DEVICE(DEV_CURSOR, stateValue), shape(shapeValue)
{
    ready = 1;
}

void UI_CURSOR_DEVICE::Draw()
{
    UI_SCREEN *screen = globalScreen;
    if (!screen) return;
    drawingGuard = 1;
    if (screen->textMode)
    {
        if (state == DEV_ON && column >= 0 && column < screen->columns && line >= 0 && line < screen->lines)
            ShowBiosCursor(line, column, shape);
        else
            HideBiosCursor();
    }
    else if (state == DEV_ON)
    {
        offsetX = offsetY = 0;
        const auto height = static_cast<std::int16_t>(
            std::min<int>(screen->MeasureTextHeight(nullptr, 1, 1) + 1, MAXIMUM_BAR_HEIGHT));
        cursorShown =
            screen->SetPointerImage(POINTER_IMAGE_CURSOR, column, line, BarWidth(shape), height, BAR_PIXELS);
    }
    else
        cursorShown = screen->MovePointerImage(POINTER_IMAGE_CURSOR, screen->columns, screen->lines);
    drawingGuard = 0;
}

EVENT_TYPE UI_CURSOR_DEVICE::Control(const UI_EVENT &message)
{
    const EVENT_TYPE oldShape = shape;
    EVENT_TYPE oldState = state;
    const std::int16_t oldColumn = column, oldLine = line;
    const EVENT_TYPE type = message.eventType;
    switch (type)
    {
    case CURSOR_INSERT:
    case CURSOR_OVERSTRIKE:
        shape = type;
        state = DEV_ON;
        break;
    case DEV_QUERY:
        return state == DEV_OFF ? DEV_OFF : shape;
    case DEV_ON:
    case DEV_OFF:
        state = type;
        break;
    case DEV_MOVE_TO:
        column = message.detail.point.column;
        line = message.detail.point.line;
        if (state == DEV_HIDDEN) state = DEV_ON;
        break;
    case SYS_DETACH:
        state = DEV_HIDDEN;
        break;
    case SYS_SETUP:
        oldState = DEV_OFF; // so that the cursor is drawn again
        break;
    default:
        break;
    }
    if (shape != oldShape || state != oldState || column != oldColumn || line != oldLine) Draw();
    return type;
}

std::int32_t UI_CURSOR_DEVICE::MillisecondsToNextCheck()
{
    UI_SCREEN *screen = globalScreen;
    if (!ready || !screen || screen->textMode) return -1;
    if (state == DEV_OFF) return BarLeftOnScreen(*screen) ? 0 : -1;
    TRV_TIMESTAMP now;
    now.SetToNow();
    const std::int32_t elapsed = now - BlinkTimes().lastToggle;
    if (elapsed < 0 || elapsed > blinkRate) return 0;
    return (blinkRate - elapsed + 1) * 10; // hundredths: the step comes once it is exceeded
}

void UI_CURSOR_DEVICE::CheckInput()
{
    BLINK_TIMES &times = BlinkTimes();
    UI_SCREEN *screen = globalScreen;
    if (!ready || !screen || screen->textMode) return;
    if (state == DEV_OFF)
    {
        if (BarLeftOnScreen(*screen))
        {
            drawingGuard = 1;
            cursorShown = screen->MovePointerImage(POINTER_IMAGE_CURSOR, screen->columns, screen->lines);
            drawingGuard = 0;
        }
        return;
    }
    times.now.SetToNow();
    const std::int32_t elapsed = times.now - times.lastToggle;
    // A clock set back would otherwise stop the blink until it caught up again.
    if (elapsed > blinkRate || elapsed < 0)
    {
        drawingGuard = 1;
        times.lastToggle = times.now;
        if (state == DEV_ON)
        {
            cursorShown = screen->MovePointerImage(POINTER_IMAGE_CURSOR, screen->columns, screen->lines);
            state = DEV_HIDDEN;
        }
        else
        {
            cursorShown =
                screen->MovePointerImage(POINTER_IMAGE_CURSOR, static_cast<std::int16_t>(column + offsetX),
                                         static_cast<std::int16_t>(line + offsetY));
            state = DEV_ON;
        }
        drawingGuard = 0;
    }
    else if (!cursorShown)
    {
        // The screen lost the bar (it drew under it): draw it again.
        const EVENT_TYPE remembered = shape;
        shape = 0;
        Control(UI_EVENT(remembered, 0));
        cursorShown = 1;
    }
}
