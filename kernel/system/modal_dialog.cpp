#include "kernel/system/modal_dialog.hpp"

#include "controls/button.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/message_window.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

#include <cwctype>

namespace
{

constexpr std::uint16_t KEY_ESCAPE = 0x011B;
constexpr std::uint16_t SHIFT_CTRL_ALT = 0x0C; // the BIOS shift-flag bits of Ctrl and Alt

// Calls visit for every object of window and of the windows nested in it.
template <typename VISIT> void VisitObjects(UIW_WINDOW *window, VISIT &visit)
{
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(node);
        visit(object);
        if (auto *nested = dynamic_cast<UIW_WINDOW *>(object)) VisitObjects(nested, visit);
    }
}

// What Esc answers in window: the result of its Cancel button, else of its No button,
// else of its only result button (a message with OK alone); 0 when it has none of these
// (Esc then goes on to the desktop as any key).
EVENT_TYPE CancelResult(UIW_WINDOW *window)
{
    EVENT_TYPE cancel = 0, no = 0, only = 0;
    int results = 0;
    auto visit = [&](UI_WINDOW_OBJECT *object) {
        auto *button = dynamic_cast<UIW_BUTTON *>(object);
        if (!button || !(button->buttonFlags & BTF_POST_VALUE) || !IsModalResult(button->value)) return;
        if (button->flags & OBJF_NON_SELECTABLE) return;
        if (button->value == MSGWIN_REPLY_CANCEL) cancel = button->value;
        if (button->value == MSGWIN_REPLY_NO) no = button->value;
        only = button->value;
        ++results;
    };
    VisitObjects(window, visit);
    if (cancel) return cancel;
    if (no) return no;
    return results == 1 ? only : 0;
}

// In a dialog without a field to type into, a plain letter is the hot key of a button:
// the button that has it, or null.
UIW_BUTTON *PlainHotKeyButton(UIW_WINDOW *window, const UI_EVENT &event)
{
    if (event.eventType != DEV_KEYBOARD || (event.detail.keyInfo.shiftState & SHIFT_CTRL_ALT)) return nullptr;
    const std::uint16_t character = event.detail.keyInfo.character;
    if (character <= u' ' || character == 0x7F) return nullptr;
    const auto hotKey = static_cast<std::uint16_t>(std::towlower(character));
    bool typing = false;
    UIW_BUTTON *chosen = nullptr;
    auto visit = [&](UI_WINDOW_OBJECT *object) {
        if ((object->IsKindOf(ID_STRING) || object->IsKindOf(ID_TEXT)) && !(object->flags & OBJF_READ_ONLY))
            typing = true;
        auto *button = dynamic_cast<UIW_BUTTON *>(object);
        if (button && !chosen && button->hotKey == hotKey && !(button->flags & OBJF_NON_SELECTABLE))
            chosen = button;
    };
    VisitObjects(window, visit);
    return typing ? nullptr : chosen;
}

} // namespace

EVENT_TYPE RunModalWindow(UIW_WINDOW *window)
{
    UI_WINDOW_MANAGER *manager = UI_WINDOW_OBJECT::windowManager;
    UI_INPUT_MANAGER *input = UI_WINDOW_OBJECT::inputManager;
    if (!window || !manager || !input) return 0;
    manager->AddObject(window);

    EVENT_TYPE result = 0;
    UI_DISPLAY_FOLLOWER follower;
    while (window->screenId != 0)
    {
        UI_EVENT event;
        // The host's end answers nothing: the caller goes on as without an answer.
        if (input->FetchEvent(event, 0) != 0 && HostEnded()) break;
        follower.Follow();
        if (IsModalResult(event.eventType))
        {
            result = event.eventType;
            break;
        }
        // Keys meant for the dialog itself, while nothing (a drop-down list, a menu) is in
        // front of it: Esc answers as Cancel would, a plain hot key presses its button.
        if (event.eventType == DEV_KEYBOARD && manager->FrontWindow() == window)
        {
            if (event.hardwareCode == KEY_ESCAPE && !(event.detail.keyInfo.shiftState & SHIFT_CTRL_ALT))
                if (const EVENT_TYPE cancel = CancelResult(window))
                {
                    result = cancel;
                    break;
                }
            if (UIW_BUTTON *button = PlainHotKeyButton(window, event))
            {
                window->AddObject(button);
                button->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
                continue;
            }
        }
        manager->HandleEvent(event);
    }

    if (auto *desktop = dynamic_cast<UIW_WINDOW *>(manager)) desktop->RemoveObject(window);
    return result;
}

UIW_MODAL_DIALOG::UIW_MODAL_DIALOG(std::int16_t left, std::int16_t top, std::int16_t width,
                                   std::int16_t height, std::uint16_t flags, std::uint16_t advancedFlags,
                                   std::int16_t helpContext)
    : UIW_WINDOW(left, top, width, height, flags, static_cast<std::uint16_t>(advancedFlags | MODAL_DIALOG_ADVANCED_FLAGS),
                 helpContext)
{
    MakeModal();
}

UIW_MODAL_DIALOG::UIW_MODAL_DIALOG(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                   UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(name, file, object, objectTable, userTable)
{
    MakeModal();
}

void UIW_MODAL_DIALOG::MakeModal()
{
    PushObjectId(ID_MODAL_DIALOG);
    objectId = ID_MODAL_DIALOG;
    advancedFlags |= MODAL_DIALOG_ADVANCED_FLAGS;
}
