// UIW_MODAL_DIALOG: a window, usually loaded from a resource file, that runs its own
// event loop on the desktop until one of its buttons posts a result event (a type from
// DIALOG_RESULT_FIRST to DIALOG_RESULT_LAST). The other events go to the desktop as the
// main loop would hand them; the window is modal there while it runs. Its stored form is
// that of a window.
#pragma once

#include "kernel/window/window.hpp"

#include <cstdint>

// The advanced flags every modal dialog has: OBJA_NO_DELETE, OBJA_MODAL and 0x8000.
inline constexpr std::uint16_t MODAL_DIALOG_ADVANCED_FLAGS = 0x8110;

// The loop of the modal windows: window is added to the window manager, the input
// manager's events are fetched (waiting) and handed to the window manager until one is a
// result or the window has been taken off the screen, and the window is removed again
// (not deleted). The result's type, 0 when the window went without one.
EVENT_TYPE RunModalWindow(UIW_WINDOW *window);

class UIW_MODAL_DIALOG : public UIW_WINDOW
{
public:
    // A window of that size; advancedFlags gets MODAL_DIALOG_ADVANCED_FLAGS.
    UIW_MODAL_DIALOG(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::uint16_t flags, std::uint16_t advancedFlags, std::int16_t helpContext = 0);
    // The window read from the resource file as a UIW_WINDOW (OBJS_READ_ERROR when that
    // failed), then made a modal dialog.
    UIW_MODAL_DIALOG(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable);

    // The result event's type, 0 when the window was closed without one. The caller
    // deletes the dialog.
    EVENT_TYPE RunModal() { return RunModalWindow(this); }

private:
    void MakeModal();
};
