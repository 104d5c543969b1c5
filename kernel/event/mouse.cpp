// The mouse device: construction, the driver's call-back and its ring, polling, and the
// device messages. The built-in images are in mouse_images.cpp.
//
// Sections: statics; construction; the call-back; polling; messages; images.

#include "kernel/event/mouse.hpp"

#include "foundation/i18n/decoration.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"

#include <algorithm>

// [SECTION] Statics

std::int16_t UI_MOUSE_DEVICE::mickeysPerColumn = 1;
std::int16_t UI_MOUSE_DEVICE::mickeysPerLine = 1;
std::int16_t UI_MOUSE_DEVICE::imageShown = 1;
UI_MOUSE_DEVICE::MOTION UI_MOUSE_DEVICE::ring[RING_SIZE] = {};
volatile std::int16_t UI_MOUSE_DEVICE::ringHead = 0;
volatile std::int16_t UI_MOUSE_DEVICE::ringTail = 0;
std::uint16_t UI_MOUSE_DEVICE::lastRaw = 0;
UI_MOUSE_DEVICE *UI_MOUSE_DEVICE::mouseDevice = nullptr;
std::int16_t UI_MOUSE_DEVICE::imagesRegistered = 0;

namespace
{

const TRV_ICHAR MOUSE_CLASS_NAME[] = u"UI_MOUSE";

std::int16_t NextSlot(std::int16_t index)
{
    return static_cast<std::int16_t>(index + 1 == UI_MOUSE_DEVICE::RING_SIZE ? 0 : index + 1);
}

bool IsPointerImage(EVENT_TYPE message)
{
    return message <= POINTER_ARROW && message >= POINTER_DRAG_COPY_MANY;
}

std::int16_t ClampTo(int value, int limit)
{
    return static_cast<std::int16_t>(std::clamp(value, 0, std::max(limit - 1, 0)));
}

} // namespace

// [SECTION] Construction

UI_MOUSE_DEVICE::UI_MOUSE_DEVICE(EVENT_TYPE stateValue, EVENT_TYPE imageValue)
    : UI_INPUT_DEVICE(DEV_MOUSE, stateValue), image(imageValue)
{
    if (!InstallMouseDriver()) return;
    if (!imagesRegistered)
    {
        TRV_DECORATION_MANAGER::Instance().AddBuiltin(MOUSE_CLASS_NAME, nullptr, builtinImages);
        imagesRegistered = 1;
    }
    decoration = TRV_DECORATION_MANAGER::ObtainDecoration(MOUSE_CLASS_NAME, nullptr);
    // The driver starts with nothing reported: neither does the ring.
    ringHead = 0;
    ringTail = 0;
    lastRaw = 0;
    mouseDevice = this;
    mouseFeeder = MouseMotionFeeder;
    ready = 1;
}

UI_MOUSE_DEVICE::~UI_MOUSE_DEVICE()
{
    if (ready)
    {
        mouseFeeder = nullptr;
        ResetMouseDriver();
        ready = 0;
    }
    if (mouseDevice == this) mouseDevice = nullptr;
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
}

// [SECTION] The call-back

// Runs inside the driver's handler. It writes only the ring, ringHead and lastRaw (and
// the pointer through MovePointerNow); CheckInput writes only ringTail, advancing it
// before it reads an entry. The feeder never writes the slot ringTail points at, nor
// merges into an entry that ringTail has reached, so neither side needs a lock.
void UI_MOUSE_DEVICE::MouseMotionFeeder(std::uint16_t raw, std::int16_t &dxMickeys, std::int16_t &dyMickeys)
{
    const auto dx = static_cast<std::int16_t>(dxMickeys / mickeysPerColumn);
    const auto dy = static_cast<std::int16_t>(dyMickeys / mickeysPerLine);
    const std::int16_t next = NextSlot(ringHead);
    // A full ring: the totals keep the motion for the next report. While the device is
    // off the motion goes, as the unread entries go when it is switched on: kept, it
    // would move the pointer later by what the user did while it was off.
    if (next == ringTail)
    {
        if (mouseDevice && mouseDevice->state == DEV_OFF)
        {
            dxMickeys = static_cast<std::int16_t>(dxMickeys % mickeysPerColumn);
            dyMickeys = static_cast<std::int16_t>(dyMickeys % mickeysPerLine);
        }
        return;
    }
    // Nothing new: the totals keep accumulating.
    if (raw == lastRaw && dx == 0 && dy == 0) return;
    dxMickeys = static_cast<std::int16_t>(dxMickeys % mickeysPerColumn);
    dyMickeys = static_cast<std::int16_t>(dyMickeys % mickeysPerLine);

    if (raw == lastRaw && ringHead != ringTail)
    {
        // Plain motion moves the pointer at once, when nothing else waits: the entries
        // before the newest are posted where the pointer was when they came, and moving
        // it now would move them along. When the move is not made (or skipped: the
        // cursor is being drawn) the motion, already taken from the totals, goes to the
        // newest entry instead, so the next poll picks it up.
        const bool onlyUnread = NextSlot(ringTail) == ringHead;
        if (!underOS2 && raw == 0 && (dx || dy) && onlyUnread && MovePointerNow(dx, dy)) return;
        MOTION &newest = ring[ringHead];
        newest.dx = static_cast<std::int16_t>(newest.dx + dx);
        newest.dy = static_cast<std::int16_t>(newest.dy + dy);
        return;
    }
    ring[next] = MOTION{raw, dx, dy};
    lastRaw = raw;
    ringHead = next;
}

bool UI_MOUSE_DEVICE::MovePointerNow(std::int16_t dx, std::int16_t dy)
{
    UI_MOUSE_DEVICE *device = mouseDevice;
    UI_SCREEN *screen = globalScreen;
    // Only a pointer that is on is drawn: the motion of a hidden one waits in the ring
    // like any other, and that of one that is off with the entries it is dropped with.
    if (drawingGuard || !device || !screen || device->state != DEV_ON) return false;
    drawingGuard = 1;
    device->Move(dx, dy);
    device->driverOutOfStep = true;
    screen->MovePointerImage(POINTER_IMAGE_CURSOR, screen->columns, screen->lines);
    screen->MovePointerImage(POINTER_IMAGE_MOUSE, static_cast<std::int16_t>(device->column - device->hotX),
                             static_cast<std::int16_t>(device->line - device->hotY));
    drawingGuard = 0;
    return true;
}

// [SECTION] Polling

void UI_MOUSE_DEVICE::Move(std::int16_t dx, std::int16_t dy)
{
    column = static_cast<std::int16_t>(column + dx);
    line = static_cast<std::int16_t>(line + dy);
    if (!globalScreen) return;
    column = ClampTo(column, globalScreen->columns);
    line = ClampTo(line, globalScreen->lines);
}

void UI_MOUSE_DEVICE::TellDriver()
{
    driverOutOfStep = false;
    SetMouseDriverPosition(static_cast<std::int16_t>(column * mickeysPerColumn),
                           static_cast<std::int16_t>(line * mickeysPerLine));
}

std::int16_t UI_MOUSE_DEVICE::MoveImage()
{
    if (!globalScreen) return 0;
    return globalScreen->MovePointerImage(POINTER_IMAGE_MOUSE, static_cast<std::int16_t>(column - hotX),
                                          static_cast<std::int16_t>(line - hotY));
}

void UI_MOUSE_DEVICE::CheckInput()
{
    if (!ready) return;
    if (state != DEV_OFF && ringHead != ringTail)
    {
        UI_EVENT event(DEV_MOUSE, 0);
        while (ringTail != ringHead)
        {
            const std::int16_t slot = NextSlot(ringTail);
            ringTail = slot;
            const MOTION entry = ring[slot];
            event.hardwareCode = entry.raw;
            Move(entry.dx, entry.dy);
            event.detail.point = UI_POINT{column, line};
            if (globalInputManager) globalInputManager->PostEvent(event, POST_AT_BACK);
        }
        if (state != DEV_HIDDEN) imageShown = MoveImage();
        // The driver went the same way, but summed up or stopped by the edges in its
        // own steps: it is told where the pointer ended.
        TellDriver();
        return;
    }
    if (driverOutOfStep) TellDriver();
    if (!imageShown)
    {
        // The screen lost the image: have it drawn again. A device that does not take
        // the image now (it is off) keeps it for later.
        const EVENT_TYPE remembered = image;
        image = 0;
        Control(UI_EVENT(remembered, 0));
        if (image == 0) image = remembered;
        imageShown = 1;
    }
}

// [SECTION] Messages

EVENT_TYPE UI_MOUSE_DEVICE::Control(const UI_EVENT &message)
{
    if (!ready) return DEV_OFF;
    UI_SCREEN *screen = globalScreen;
    EVENT_TYPE oldImage = image;
    EVENT_TYPE oldState = state;
    const std::int16_t oldColumn = column, oldLine = line;
    const EVENT_TYPE type = message.eventType;

    if (IsPointerImage(type))
    {
        if (state != DEV_OFF)
        {
            image = type;
            state = DEV_ON;
        }
    }
    else
        switch (type)
        {
        case DEV_QUERY:
            return state == DEV_OFF ? DEV_OFF : image;
        case DEV_HIDDEN:
        case SYS_DETACH:
            if (screen) screen->MovePointerImage(POINTER_IMAGE_MOUSE, screen->columns, screen->lines);
            state = DEV_HIDDEN;
            break;
        case DEV_ON:
            MoveImage();
            // A hidden pointer stays hidden until an image message.
            if (state == DEV_OFF)
            {
                ringTail = ringHead; // what was reported while off is dropped
                state = DEV_ON;
                TellDriver(); // which moved on meanwhile
            }
            break;
        case DEV_OFF:
            state = DEV_OFF;
            break;
        case DEV_MOVE_TO:
            column = message.detail.point.column;
            line = message.detail.point.line;
            TellDriver();
            break;
        case SYS_SETUP:
            if (screen)
            {
                if (screen->textMode)
                {
                    mickeysPerColumn = screen->columns == 40 ? 16 : 8;
                    mickeysPerLine = 8;
                }
                else
                    mickeysPerColumn = mickeysPerLine = 1;
                column = static_cast<std::int16_t>(screen->columns / 2);
                line = static_cast<std::int16_t>(screen->lines / 2);
                TellDriver();
            }
            // So that the image is drawn again below.
            oldImage = 0;
            oldState = DEV_OFF;
            break;
        default:
            return type;
        }

    if (image == oldImage && state == oldState && column == oldColumn && line == oldLine) return type;
    // A pointer that comes out of hiding is shown where it went meanwhile.
    const bool moved = column != oldColumn || line != oldLine;
    if ((moved && state != DEV_HIDDEN) || (oldState == DEV_HIDDEN && state == DEV_ON)) imageShown = MoveImage();
    if (image != oldImage && screen)
    {
        if (screen->textMode)
            // The text screen shows the pointer as an inverted cell.
            imageShown = screen->SetPointerImage(POINTER_IMAGE_MOUSE, column, line, 1, 1, nullptr);
        else
        {
            POINTER_BITMAP bitmap;
            const std::uint8_t *record = decoration ? decoration->FindBitmap(image, 0) : nullptr;
            if (record && PointerBitmap(record, bitmap))
            {
                hotX = bitmap.hotX;
                hotY = bitmap.hotY;
                imageShown = screen->SetPointerImage(
                    POINTER_IMAGE_MOUSE, static_cast<std::int16_t>(column - hotX),
                    static_cast<std::int16_t>(line - hotY), bitmap.width, bitmap.height, bitmap.pixels);
            }
        }
    }
    return type;
}
