// The display half of the maximize and minimize buttons: where they sit, which
// decoration they show, and how they hold the mouse until it is released.
#include "controls/maxbutton.hpp"

#include "foundation/i18n/decoration.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

namespace
{

// Events of these types belong to the application: they pass through every loop.
constexpr EVENT_TYPE APPLICATION_EVENT_FIRST = 10000;

// SYS_RELAYOUT and SYS_ATTACH: the value for the window's state, the top-right corner of
// the window's free area, and the decoration entry of that state.
void Place(UIW_BUTTON &button, TRV_DECORATION *decoration, const UI_FRAME_BUTTON_KIND &kind, const UI_EVENT &event)
{
    const bool inState = button.parent && (button.parent->status & kind.secondImageState);
    button.value = inState ? kind.valueInState : kind.value;
    button.UI_WINDOW_OBJECT::HandleEvent(event);
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return;
    const std::int16_t entry = inState ? 2 : 1;
    UI_RECT &region = button.region;
    if (screen->textMode)
    {
        button.bitmapArray = nullptr;
        button.text = decoration ? const_cast<TRV_ICHAR *>(decoration->FindText(entry)) : nullptr;
        region.bottom = region.top;
        if (button.text)
            region.left = static_cast<std::int16_t>(
                region.right - screen->MeasureTextWidth(button.text, button.screenId, button.font) + 1);
        return;
    }
    button.text = nullptr;
    const std::uint8_t *bitmap = decoration ? decoration->FindBitmap(entry) : nullptr;
    button.bitmapWidth = bitmap ? bitmap[0] : 0;
    button.bitmapHeight = bitmap ? bitmap[1] : 0;
    button.bitmapArray = bitmap ? const_cast<std::uint8_t *>(bitmap + 2) : nullptr;
    const int side = screen->cellHeight - screen->spaceAbove - screen->spaceBelow;
    region.top = static_cast<std::int16_t>(region.top - 1);
    region.bottom = static_cast<std::int16_t>(region.top + side);
    region.right = static_cast<std::int16_t>(region.right + 1);
    region.left = static_cast<std::int16_t>(region.right - side);
    button.ReleaseImageHandles();
}

// Every event goes to the button until the release.
EVENT_TYPE HoldMouse(UIW_BUTTON &button, const UI_FRAME_BUTTON_KIND &kind, const UI_EVENT &event)
{
    button.UIW_BUTTON::HandleEvent(event);
    UI_INPUT_MANAGER *input = UI_WINDOW_OBJECT::inputManager;
    UI_DISPLAY_FOLLOWER follower;
    for (EVENT_TYPE code = ACT_PRESS_BEGIN; input && code != ACT_PRESS_END;)
    {
        UI_EVENT next;
        if (input->FetchEvent(next, 0) != 0) break;
        follower.Follow();
        code = button.TranslateEvent(next, kind.classId, true);
        if (next.eventType >= APPLICATION_EVENT_FIRST)
        {
            if (UI_WINDOW_OBJECT::windowManager) UI_WINDOW_OBJECT::windowManager->HandleEvent(next);
        }
        else
            button.UIW_BUTTON::HandleEvent(next);
    }
    return ACT_PRESS_END;
}

} // namespace

EVENT_TYPE HandleFrameButtonEvent(UIW_BUTTON &button, TRV_DECORATION *decoration, const UI_FRAME_BUTTON_KIND &kind,
                                  const UI_EVENT &event)
{
    const EVENT_TYPE code = button.TranslateEvent(event, kind.classId, true);
    switch (code)
    {
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        Place(button, decoration, kind, event);
        return code;
    case ACT_PRESS_BEGIN:
        return HoldMouse(button, kind, event);
    case ACT_PRESS_CONTINUE:
        return code;
    default:
        return button.UIW_BUTTON::HandleEvent(event);
    }
}
