// UIW_POP_UP_MENU, display half: the layout that sizes the menu from its items and keeps
// it on the screen beside its opener, and the event handling (the pointer, the arrow
// keys, the letters of the items).
//
// Sections:
//   Helpers
//   HandleEvent
//   Layout
//   Keys        Left and Right, letters
#include "controls/popup_menu.hpp"

#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

UI_EVENT Retyped(const UI_EVENT &event, EVENT_TYPE type)
{
    UI_EVENT copy = event;
    copy.eventType = type;
    return copy;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// The widths of an item's text in the two columns: the label (all of a text without a
// tab) and the accelerator after the first tab (0 when there is none).
struct TEXT_WIDTHS
{
    int label = 0;
    int accelerator = 0;
    bool tab = false;
};

TEXT_WIDTHS MeasureItemText(const TRV_ICHAR *text, std::uint16_t font)
{
    UI_SCREEN &screen = *UI_WINDOW_OBJECT::display;
    const bool textDisplay = screen.textMode != 0;
    TEXT_WIDTHS widths;
    const TRV_ICHAR *label = text;
    TRV_ICHAR buffer[UIW_POP_UP_MENU::TAB_TEXT_LENGTH + 1];
    if (const TRV_ICHAR *tab = FindChar(text, u'\t'))
    {
        // A longer text is cut to the buffer; its tab may then lie beyond the cut.
        CopyTextN(buffer, text, UIW_POP_UP_MENU::TAB_TEXT_LENGTH);
        buffer[UIW_POP_UP_MENU::TAB_TEXT_LENGTH] = 0;
        const auto at = tab - text;
        if (at < UIW_POP_UP_MENU::TAB_TEXT_LENGTH)
        {
            buffer[at] = 0;
            widths.tab = true;
            const TRV_ICHAR *accelerator = buffer + at + 1;
            widths.accelerator =
                screen.MeasureTextWidth(accelerator, 1, font) + 5 * screen.cellWidth - (textDisplay ? 1 : 0);
        }
        label = buffer;
    }
    widths.label = screen.MeasureTextWidth(label, 1, font) + screen.cellWidth + 4 - (textDisplay ? 2 : 0);
    return widths;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_MENU::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_POP_UP_MENU, true);
    switch (ccode)
    {
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
        if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
        return UIW_WINDOW::HandleEvent(event);
    case ACT_PRESS_END:
        // A release over the opener (the bar item that opened a drop-down) leaves the
        // menu open.
        if (parent && !Contains(region, event.detail.point) && Contains(parent->region, event.detail.point))
            return ccode;
        return UIW_WINDOW::HandleEvent(event);
    case ACT_UP:
    case ACT_DOWN:
        return UIW_WINDOW::HandleEvent(Retyped(event, ccode == ACT_UP ? ACT_PREVIOUS : ACT_NEXT));
    case ACT_LEFT:
    case ACT_RIGHT:
        return SideKey(event, ccode);
    case ACT_PREVIOUS:
    case ACT_NEXT:
        return SYS_NONE;
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return LayOut(event, ccode);
    case DEV_KEYBOARD:
        if (!(event.detail.keyInfo.shiftState & SHIFT_STATE_ALT)) return Letter(event, ccode);
        return UIW_WINDOW::HandleEvent(event);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_MENU::LayOut(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return UIW_WINDOW::HandleEvent(event);
    const UI_SCREEN &screen = *display;

    // The system menu of a minimized window opens beside the window's icon.
    UI_WINDOW_OBJECT *const owner = parent;
    UI_WINDOW_OBJECT *anchor = parent;
    if (anchor && anchor->IsKindOf(ID_SYSTEM_BUTTON) && anchor->parent &&
        (anchor->parent->status & OBJS_MINIMIZED))
    {
        anchor = anchor->parent;
        parent = anchor;
    }

    int left = relativeRegion.left;
    int top = relativeRegion.top;
    const bool cascade = anchor && anchor->IsKindOf(ID_POP_UP_ITEM);
    // A cascade opens beside the menu that holds its item, clear of that menu's frame: its
    // item's edges lie inside the frame.
    UI_RECT beside = anchor ? anchor->region : UI_RECT{};
    if (cascade && anchor->parent)
    {
        beside.left = anchor->parent->region.left;
        beside.right = anchor->parent->region.right;
    }
    if (anchor)
    {
        if (cascade)
        {
            left = beside.right + 1;
            top = std::max(anchor->region.top - 1, 0);
        }
        else
        {
            left = std::max<int>(anchor->region.left, 0);
            top = anchor->region.bottom + 1;
        }
    }

    // Size: the items size themselves first (also when the menu only lays out again, so
    // that the widths they were given last time do not count).
    const UI_EVENT sizing = Retyped(event, SYS_ATTACH);
    int width = 0, height = 0, labels = 0, accelerators = 0;
    bool anyTab = false;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *item = Object(node);
        item->HandleEvent(sizing);
        const UI_RECT &r = item->relativeRegion;
        width = std::max(width, r.right - r.left + 1);
        height += r.bottom - r.top + 1;
        const auto *text = static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr, 0));
        if (!text) continue;
        const TEXT_WIDTHS widths = MeasureItemText(text, item->font);
        labels = std::max(labels, widths.label);
        if (widths.tab)
        {
            anyTab = true;
            accelerators = std::max(accelerators, widths.accelerator);
        }
        tabColumn = Word(labels);
    }
    if (anyTab) width = labels + accelerators;
    if (flags & OBJF_BORDER)
    {
        width += 2;
        height += 1;
    }

    // Kept on the screen beside the anchor.
    if (anchor)
    {
        const int screenRight = screen.columns - 1, screenBottom = screen.lines - 1;
        const UI_RECT &a = anchor->region;
        if (!cascade && a.left + width >= screenRight) left = std::max(screenRight - width, 0);
        if (a.bottom + height >= screenBottom)
        {
            if (cascade)
                top = std::max(screenBottom - height, 0);
            else if (a.top >= height)
                top = a.top - height - 1; // opens upwards, above the anchor
            else
                top = std::max(screenBottom - height, 0);
        }
        const bool coversTop = top < a.top && a.top < top + height;
        const bool coversBottom = top < a.bottom && a.bottom < top + height;
        if (cascade)
        {
            // Beside the menu it opens from, on its left when the right is too narrow.
            if (left + width > screenRight) left = std::max(beside.left - width - 1, 0);
        }
        else if (coversTop || coversBottom || left + width > screenRight)
            left = a.right + width > screenRight ? std::max(a.left - width, 0) : std::max<int>(a.right, 0);
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    relativeRegion = {Word(left), Word(top), Word(left + width), Word(top + height)};

    int y = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_RECT &r = Object(node)->relativeRegion;
        const int h = r.bottom - r.top + 1;
        r = {0, Word(y), Word(width - 1), Word(y + h - 1)};
        y += h;
    }

    parent = owner;
    // The items are placed where they now are, not sized again.
    UIW_WINDOW::HandleEvent(Retyped(event, SYS_RELAYOUT));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_MENU::SideKey(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!parent || !parent->IsKindOf(ID_PULL_DOWN_ITEM)) return UIW_WINDOW::HandleEvent(event);
    // A drop-down of a bar: it closes, the bar moves to the neighbour and opens it.
    if (windowManager) windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
    if (UI_WINDOW_OBJECT *bar = parent->parent)
    {
        bar->HandleEvent(Retyped(event, ccode));
        if (auto *next = static_cast<UI_WINDOW_OBJECT *>(bar->Query(QUERY_GET_CURRENT, nullptr, 0)))
            next->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    }
    return ccode;
}

EVENT_TYPE UIW_POP_UP_MENU::Letter(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const TRV_ICHAR key = ToLowerChar(event.detail.keyInfo.character);
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *item = Object(node);
        if (key == 0 || item->SetHotKey(0) != key || (item->flags & OBJF_NON_SELECTABLE)) continue;
        UIW_WINDOW::AddObject(item);
        return item->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    }
    return ccode;
}
