// UIW_PULL_DOWN_ITEM, display half: the width from the text, the event handling (a press
// or Enter runs a command item or opens the drop-down below the item) and the flat
// drawing.
//
// Sections:
//   Helpers
//   HandleEvent
//   Draw
#include "controls/pulldown_item.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// Whether window is in the desktop's list of windows.
bool IsOpen(const UI_WINDOW_OBJECT *window)
{
    if (!UI_WINDOW_OBJECT::windowManager) return false;
    for (UI_LIST_NODE *node = UI_WINDOW_OBJECT::windowManager->FrontWindow(); node; node = node->next)
        if (node == window) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_ITEM::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_PULL_DOWN_ITEM, true);
    switch (ccode)
    {
    case ACT_PRESS_BEGIN:
        // Outside the item or its clip region a press opens nothing.
        if (UI_WINDOW_OBJECT::HandleEvent(event) == SYS_NONE) return SYS_NONE;
        return Activate(event, ACT_ACTIVATE);
    case ACT_ACTIVATE:
        return Activate(event, ccode);
    case ACT_UP:
    case ACT_DOWN:
        return OpenMenu(ccode);
    case SYS_NEW_SCREEN:
        UIW_BUTTON::HandleEvent(event);
        menu.HandleEvent(event);
        return ccode;
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        return menu.HandleEvent(event);
    case SYS_SETUP:
        return SetUp(event);
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

EVENT_TYPE UIW_PULL_DOWN_ITEM::SetUp(const UI_EVENT &event)
{
    status |= OBJS_DISPLAY_ONLY;
    const EVENT_TYPE ccode = UIW_BUTTON::HandleEvent(event);
    if (!display) return ccode;
    UI_SCREEN &screen = *display;
    relativeRegion.right =
        Word(relativeRegion.left + screen.MeasureTextWidth(text, screenId, font) + 2 * screen.cellWidth - 1);
    relativeRegion.bottom =
        Word(relativeRegion.top + screen.cellHeight - screen.spaceAbove - screen.spaceBelow);
    return ccode;
}

EVENT_TYPE UIW_PULL_DOWN_ITEM::Activate(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (userCallback)
    {
        UI_EVENT copy = event;
        return userCallback(this, copy, ACT_ACTIVATE);
    }
    if (!HasItems() && (buttonFlags & BTF_POST_VALUE))
    {
        UI_EVENT command(value, 0);
        command.detail.payload = this;
        if (inputManager) inputManager->PostEvent(command, POST_AT_FRONT);
        return ccode;
    }
    return OpenMenu(ccode);
}

EVENT_TYPE UIW_PULL_DOWN_ITEM::OpenMenu(EVENT_TYPE ccode)
{
    // An open drop-down is never added twice.
    if (!HasItems() || IsOpen(&menu) || !windowManager) return ccode;
    menu.ConvertToDisplay(menu.relativeRegion, true);
    menu.relativeRegion.left = region.left;
    menu.relativeRegion.top = Word(region.bottom + 1);
    // It opens without a highlighted item until the pointer or a key picks one.
    if (auto *previous = static_cast<UI_WINDOW_OBJECT *>(menu.current)) previous->status &= ~OBJS_CURRENT;
    windowManager->AddObject(&menu);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_PULL_DOWN_ITEM::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    UI_SCREEN &screen = *display;
    UI_RECT area = region;
    screen.BeginUpdate(screenId, area);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    palette = ChoosePalette(ccode, 0);
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                         &clipRegion);
    if (!screen.textMode) area.left = Word(area.left + 4);
    DrawText(screenId, area, text, palette, false, ccode);
    screen.EndUpdate(screenId);
    return ccode;
}
