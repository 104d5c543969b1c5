// The display half of the system button: its place in the top-left corner of the
// window's free area, the standard menu's life, opening the menu with its items enabled
// by the window's state, and the quick second press that closes the window.
#include "controls/system_button.hpp"

#include "controls/popup_item.hpp"
#include "foundation/i18n/decoration.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>

namespace
{

// Events of these types belong to the application: they pass through every loop.
constexpr EVENT_TYPE APPLICATION_EVENT_FIRST = 10000;

// The number ids the system menu's items take from their menu-item flags.
constexpr std::int16_t ITEM_RESTORE = -17;
constexpr std::int16_t ITEM_MOVE = -18;
constexpr std::int16_t ITEM_SIZE = -19;
constexpr std::int16_t ITEM_MINIMIZE = -20;
constexpr std::int16_t ITEM_MAXIMIZE = -21;
constexpr std::int16_t ITEM_CLOSE = -22;

// The time of the last press on a system button, the button it was on, and a scratch
// "now", made at the first event a system button handles. A double click is two presses
// on the same button: a press on another window's button, or the first press after
// start-up, opens the menu.
struct PRESS_TIMES
{
    // Renewed only by a press that opens the menu, so a quick second press leaves the first one's
    // time in place.
    TRV_TIMESTAMP lastPressTime;
    TRV_TIMESTAMP scratchTime;
    const UIW_SYSTEM_BUTTON *lastPressed = nullptr; // not owned; cleared when it is deleted
};

// One record shared by all system buttons, built on the first call. The pointer in it may outlive
// a press but must not outlive the button, which is why the destructor calls ForgetPress.
PRESS_TIMES &Times()
{
    static PRESS_TIMES times;
    return times;
}

UI_WINDOW_OBJECT *Item(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Gives the first match, or null for a null or empty menu, so callers may pass MenuInUse()
// unchecked. The ids are negative here and are cast to the type of the field before comparing.
UI_WINDOW_OBJECT *FindItem(UIW_POP_UP_MENU *menu, std::int16_t numberId)
{
    for (UI_LIST_NODE *node = menu ? menu->first : nullptr; node; node = node->next)
        if (Item(node)->numberId == static_cast<TRV_NUMBERID>(numberId)) return Item(node);
    return nullptr;
}

// Whether the window manager holds menu among its windows: it is open.
bool Open(const UI_WINDOW_OBJECT *menu)
{
    if (!UI_WINDOW_OBJECT::windowManager) return false;
    for (UI_LIST_NODE *node = UI_WINDOW_OBJECT::windowManager->FrontWindow(); node; node = node->next)
        if (node == menu) return true;
    return false;
}

bool HasSupport(UI_WINDOW_OBJECT &window, TRV_NUMBERID numberId)
{
    // Query takes a pointer to writable data, so the id is handed over in a local copy.
    TRV_NUMBERID id = numberId;
    return window.Query(QUERY_FIND_NUMBER_ID, &id, 0) != nullptr;
}

// Whether the item with that number id may be chosen for window, or unchanged (-1).
int Enabled(std::int16_t numberId, UI_WINDOW_OBJECT &window)
{
    // Example: a maximized window without restricting flags gives 1 for Restore and 0 for Move,
    // Size and Maximize. A minimized one can still be moved, but not sized.
    const bool minimized = (window.status & OBJS_MINIMIZED) != 0;
    const bool maximized = (window.status & OBJS_MAXIMIZED) != 0;
    switch (numberId)
    {
    case ITEM_RESTORE:
        return minimized || maximized;
    case ITEM_MOVE:
        return !((window.advancedFlags & OBJA_NO_MOVE) || maximized);
    case ITEM_SIZE:
        return !((window.advancedFlags & OBJA_NO_SIZE) || maximized || minimized);
    case ITEM_MINIMIZE:
        // Needs an object with that number id in the window: without a minimize button there, the
        // menu does not offer the choice either.
        return !minimized && HasSupport(window, NUMID_MINIMIZE);
    case ITEM_MAXIMIZE:
        return !maximized && HasSupport(window, NUMID_MAXIMIZE);
    case ITEM_CLOSE:
        return !(window.advancedFlags & OBJA_NO_CLOSE);
    default:
        return -1;
    }
}

} // namespace

void UIW_SYSTEM_BUTTON::ForgetPress() const
{
    // Press compares addresses only. A stale pointer could match a new button created at the same
    // address and turn its first press into a second one.
    if (Times().lastPressed == this) Times().lastPressed = nullptr;
}

EVENT_TYPE UIW_SYSTEM_BUTTON::HandleEvent(const UI_EVENT &event)
{
    Times();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_SYSTEM_BUTTON, true);
    switch (ccode)
    {
    case SYS_SETUP:
        // A repeated setup keeps the menu already built; after SYS_DETACH the pointer is null
        // again and the next setup builds a new one.
        if ((systemFlags & SYF_STANDARD_MENU) && !standardMenu)
        {
            standardMenu = new (std::nothrow) UIW_POP_UP_MENU(0, 0, 0, OBJF_BORDER, 0);
            for (int i = 0; standardMenu && language && i < language->count; ++i)
            {
                const TRV_LANGUAGE_ENTRY &entry = language->entries[i];
                // The entry's number id serves as the item's menu-item flags, which in turn give
                // the item the number id that Enabled and FindItem look for.
                standardMenu->AddObject(new (std::nothrow) UIW_POP_UP_ITEM(
                    entry.text, static_cast<std::uint16_t>(entry.numberId), BTF_FLAT, 0, nullptr, 0));
            }
            // The menu is lent to the window manager while open; this button deletes it, at
            // SYS_DETACH or in the destructor.
            if (standardMenu) standardMenu->advancedFlags |= OBJA_TEMPORARY | OBJA_NO_DELETE;
        }
        return UIW_BUTTON::HandleEvent(event);
    case SYS_DETACH:
        if (systemFlags & SYF_STANDARD_MENU)
        {
            delete standardMenu;
            standardMenu = nullptr;
        }
        return UIW_BUTTON::HandleEvent(event);
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        Place(event);
        return ccode;
    case SYS_NEW_SCREEN:
    {
        const EVENT_TYPE answer = UIW_BUTTON::HandleEvent(event);
        // The embedded menu gets the event after the button has handled it; the button's answer is
        // the one returned.
        menu.HandleEvent(event);
        return answer;
    }
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        return menu.HandleEvent(event);
    case ACT_PRESS_BEGIN:
        return Press(event, ccode);
    case ACT_ACTIVATE:
        return OpenMenu(event, ccode);
    case ACT_PRESS_CONTINUE:
        return ccode;
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

// Lets the window-object base handle the event first, bypassing UIW_BUTTON, then shrinks the
// resulting region to the button. Text and bitmap exclude each other, and both point into the
// decoration's memory.
void UIW_SYSTEM_BUTTON::Place(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display) return;
    UI_SCREEN &screen = *display;
    if (screen.textMode)
    {
        bitmapArray = nullptr;
        text = decoration ? const_cast<TRV_ICHAR *>(decoration->FindText(1)) : nullptr;
        // Edges are inclusive: equal top and bottom make one row, and a text 3 wide starting at
        // left 5 ends at right 7.
        region.bottom = region.top;
        if (text)
            region.right =
                static_cast<std::int16_t>(region.left + screen.MeasureTextWidth(text, screenId, font) - 1);
        return;
    }
    text = nullptr;
    const std::uint8_t *bitmap = decoration ? decoration->FindBitmap(1) : nullptr;
    // The first two bytes are width and height, 7 and 3 for the built-in bar; the pixels start at
    // the third.
    bitmapWidth = bitmap ? bitmap[0] : 0;
    bitmapHeight = bitmap ? bitmap[1] : 0;
    bitmapArray = bitmap ? const_cast<std::uint8_t *>(bitmap + 2) : nullptr;
    const int side = screen.cellHeight - screen.spaceAbove - screen.spaceBelow;
    region.top = static_cast<std::int16_t>(region.top - 1);
    // Measured from the top already moved up by one. With side 16 and top 10, top becomes 9 and
    // bottom 25; left and right follow the same pattern.
    region.bottom = static_cast<std::int16_t>(region.top + side);
    region.left = static_cast<std::int16_t>(region.left - 1);
    region.right = static_cast<std::int16_t>(region.left + side);
    ReleaseImageHandles();
}

EVENT_TYPE UIW_SYSTEM_BUTTON::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    PRESS_TIMES &times = Times();
    times.scratchTime.SetToNow();
    const std::int32_t elapsed = times.scratchTime - times.lastPressTime;
    // With a doubleClickRate of 50, differences from 0 to 74 count as a second press and 75 does
    // not. A negative difference, as after the clock is set back, starts afresh.
    if (times.lastPressed != this || elapsed < 0 || elapsed >= doubleClickRate + 25)
    {
        times.lastPressTime = times.scratchTime;
        times.lastPressed = this;
        return OpenMenu(event, ACT_ACTIVATE);
    }

    // The second press: its events up to the release are used up here.
    UI_DISPLAY_FOLLOWER follower;
    for (EVENT_TYPE code = ccode; inputManager && code != ACT_PRESS_END;)
    {
        UI_EVENT next;
        if (inputManager->FetchEvent(next, 0) != 0) break;
        follower.Follow();
        code = TranslateEvent(next, ID_SYSTEM_BUTTON, true);
        // Application events fetched while waiting for the release are passed on, as they would
        // otherwise be lost.
        if (next.eventType >= APPLICATION_EVENT_FIRST && windowManager) windowManager->HandleEvent(next);
    }
    // The double press closes only if the menu in use has a Close item.
    if (!FindItem(MenuInUse(), ITEM_CLOSE) || !parent) return ccode;
    UI_EVENT close(parent->parent ? SYS_CHILD_CLOSE : SYS_CLOSE, 0);
    if (!parent->parent && (parent->advancedFlags & OBJA_NO_CLOSE)) return ccode;
    if (windowManager) windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
    // Temporary windows, such as the menu from the first press, are closed at once, but the close
    // itself is queued, so the window is not closed while its button is still running this method.
    if (inputManager) inputManager->PostEvent(close, POST_AT_BACK);
    return ccode;
}

EVENT_TYPE UIW_SYSTEM_BUTTON::OpenMenu(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // An empty own menu leaves the button to act as an ordinary one.
    if (!(systemFlags & SYF_STANDARD_MENU) && !menu.first) return UIW_BUTTON::HandleEvent(event);
    UIW_POP_UP_MENU *open = MenuInUse();
    // The standard menu is null outside setup and detach, and a menu already open must not be
    // added twice.
    if (!open || Open(open)) return ccode;

    open->parent = this;
    open->ConvertToDisplay(open->relativeRegion, true);
    UI_WINDOW_OBJECT *window = parent;
    const UI_RECT &anchor = window && (window->status & OBJS_MINIMIZED) ? window->region : region;
    // Right and bottom are moved before left and top, because the old left and top are needed to
    // keep the size. Left 5, right 45 and anchor 100 give right 140, then left 100.
    open->relativeRegion.right =
        static_cast<std::int16_t>(open->relativeRegion.right - open->relativeRegion.left + anchor.left);
    open->relativeRegion.left = anchor.left;
    // In text mode the menu starts on the row below the anchor; otherwise its top shares the
    // anchor's bottom line.
    const int top = anchor.bottom + (display && display->textMode ? 1 : 0);
    open->relativeRegion.bottom =
        static_cast<std::int16_t>(open->relativeRegion.bottom - open->relativeRegion.top + top);
    open->relativeRegion.top = static_cast<std::int16_t>(top);
    if (UI_WINDOW_OBJECT *current = Item(open->current)) current->status &= ~OBJS_CURRENT;
    open->current = nullptr;
    open->region = open->relativeRegion;

    UI_WINDOW_OBJECT *firstSelectable = nullptr;
    for (UI_LIST_NODE *node = open->first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *item = Item(node);
        // Items with other number ids, or a button without a parent, give -1 and keep the flag
        // they had.
        const int enabled = window ? Enabled(static_cast<std::int16_t>(item->numberId), *window) : -1;
        if (enabled == 1)
            item->flags &= ~OBJF_NON_SELECTABLE;
        else if (enabled == 0)
            item->flags |= OBJF_NON_SELECTABLE;
        // Tested after the flag is updated, so the item highlighted on opening is one that can be
        // chosen now.
        if (!firstSelectable && !(item->flags & OBJF_NON_SELECTABLE) &&
            !(item->advancedFlags & OBJA_NEVER_CURRENT))
            firstSelectable = item;
    }
    if (firstSelectable)
    {
        firstSelectable->status |= OBJS_CURRENT;
        open->current = firstSelectable;
    }
    // Added last, once region, item flags and current item are settled; from here on Open finds
    // the menu.
    if (windowManager) windowManager->AddObject(open);
    return ccode;
}
