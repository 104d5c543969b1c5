#include "kernel/system/modal_dialog.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/window/window_manager.hpp"

EVENT_TYPE RunModalWindow(UIW_WINDOW *window)
{
    UI_WINDOW_MANAGER *manager = UI_WINDOW_OBJECT::windowManager;
    UI_INPUT_MANAGER *input = UI_WINDOW_OBJECT::inputManager;
    if (!window || !manager || !input) return 0;
    manager->AddObject(window);

    EVENT_TYPE result = 0;
    while (window->screenId != 0)
    {
        UI_EVENT event;
        input->FetchEvent(event, 0);
        if (IsModalResult(event.eventType))
        {
            result = event.eventType;
            break;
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
