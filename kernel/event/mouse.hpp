// The mouse: the driver's reports as DEV_MOUSE events, and the pointer image on the
// screen.
//
// The driver's call-back (MouseMotionFeeder, run as the driver would at interrupt time)
// only turns the motion into cells or pixels and stores it in a ring of 20 entries; the
// device drains the ring when the input manager polls it, posts one event per entry and
// moves the pointer image through the screen. Plain motion (no button, no shift key)
// while an entry of the same kind waits moves the pointer at once.
//
// The device tells the driver where its pointer is whenever that may differ from the
// driver's own idea: after each batch of motion (summed up in the ring, stopped by the
// screen's edges), and when it places the pointer itself (at set-up, on DEV_MOVE_TO, when
// it is switched on again and what came while it was off is dropped). A host whose
// pointer is absolute then sends the motion that brings it to the user's cell.
//
// The images are the "UI_MOUSE" decoration's bitmaps, with 14 built in (mouse_images.cpp).
// A built-in record is: hot-spot column, hot-spot line, width, height (one byte each),
// then width x height palette bytes (0 black, 15 white, 255 transparent).
//
// Sections: the device; the ring and the call-back; the images.
#pragma once

#include "kernel/event/input_device.hpp"

#include <cstdint>

class TRV_DECORATION;
struct TRV_BITMAP_ENTRY;

class UI_MOUSE_DEVICE : public UI_INPUT_DEVICE
{
public:
    // [SECTION] The device
    // Installs the driver; without one the device stays not ready, posts nothing and
    // answers DEV_OFF to everything. The program makes it DEV_ON with POINTER_WAIT.
    UI_MOUSE_DEVICE(EVENT_TYPE state = DEV_ON, EVENT_TYPE image = POINTER_WAIT);
    // Removes the call-back and resets the driver.
    ~UI_MOUSE_DEVICE() override;

    // Pointer images, DEV_QUERY, DEV_ON, DEV_OFF, DEV_HIDDEN, DEV_MOVE_TO, SYS_SETUP and
    // SYS_DETACH; anything else is answered with itself.
    EVENT_TYPE Control(const UI_EVENT &message) override;
    // Posts the unread ring entries (not while DEV_OFF: they wait), or draws the image
    // again when the screen lost it.
    void CheckInput() override;

    EVENT_TYPE image;        // the current POINTER_ image
    std::int16_t column = 0; // pointer position (cells or pixels)
    std::int16_t line = 0;
    std::int16_t hotX = 0; // hot spot of the image shown: it is drawn at column - hotX, line - hotY
    std::int16_t hotY = 0;
    TRV_DECORATION *decoration = nullptr; // "UI_MOUSE", obtained from the decoration manager

    // [SECTION] The ring and the call-back
    struct MOTION
    {
        std::uint16_t raw; // buttons down and changed, shift keys (the event's hardwareCode)
        std::int16_t dx;   // cells or pixels
        std::int16_t dy;
    };
    static constexpr int RING_SIZE = 20;

    // The driver's call-back, given the handler's running motion totals (mickeys): takes
    // the whole cells or pixels and leaves the remainders.
    static void MouseMotionFeeder(std::uint16_t raw, std::int16_t &dxMickeys, std::int16_t &dyMickeys);
    // The call-back's own pointer move; false when it was skipped: the drawing guard is
    // set, the pointer is hidden, or there is no device or screen.
    static bool MovePointerNow(std::int16_t dx, std::int16_t dy);

    static std::int16_t mickeysPerColumn; // driver units per cell or pixel, set at SYS_SETUP
    static std::int16_t mickeysPerLine;
    static std::int16_t imageShown; // last answer of the screen's pointer operations (0: lost)
    static MOTION ring[RING_SIZE];
    static volatile std::int16_t ringHead; // newest entry written by the call-back
    static volatile std::int16_t ringTail; // newest entry consumed; empty when equal to ringHead
    static std::uint16_t lastRaw;          // raw code of the newest entry written
    static UI_MOUSE_DEVICE *mouseDevice;   // the device the call-back moves

    // [SECTION] The images
    // The 14 built-in images, ended by a null entry.
    static const TRV_BITMAP_ENTRY builtinImages[];
    static std::int16_t imagesRegistered;

    // The pointer image held in a decoration record: its hot spot, size and pixels.
    // False when the record cannot hold the image its header claims: records read from
    // "i18n.dat" have the decoration layout (width and height, no hot spot), so their
    // true size is known and nothing beyond it is read.
    struct POINTER_BITMAP
    {
        std::int16_t hotX, hotY, width, height;
        const std::uint8_t *pixels;
    };
    static bool PointerBitmap(const std::uint8_t *record, POINTER_BITMAP &out);

private:
    // Adds the motion to the position, within the screen.
    void Move(std::int16_t dx, std::int16_t dy);
    // Tells the driver where the pointer is (SetMouseDriverPosition).
    void TellDriver();
    std::int16_t MoveImage();

    // The call-back moved the pointer: the driver is told where it is at the next poll.
    volatile bool driverOutOfStep = false;
};
