// UIW_POP_UP_ITEM, display half: the set-up of the window commands, the item's size, the
// event handling with the choice (running the item, opening its cascade, closing menus
// and moving the menu bar on) and the drawing of separators, check marks, the two text
// columns and the cascade arrow.
//
// Sections:
//   Helpers
//   HandleEvent
//   Set-up and size
//   Presses
//   Choice
//   Draw
#include "controls/popup_item.hpp"

#include "foundation/i18n/decoration.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <vector>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The event each window command posts, first match in this order.
struct COMMAND_ROW
{
    std::uint16_t flag;
    EVENT_TYPE value;
};
// First match wins, so flags 0x0048 (restore and move) give SYS_RESTORE. MITF_SYSTEM_RESERVED has
// no row here: such an item keeps the value it was constructed or loaded with.
constexpr COMMAND_ROW COMMAND_VALUES[] = {
    {MITF_RESTORE, SYS_RESTORE},   {MITF_MOVE, ACT_MOVE},         {MITF_SIZE, ACT_SIZE},
    {MITF_MINIMIZE, SYS_MINIMIZE}, {MITF_MAXIMIZE, SYS_MAXIMIZE}, {MITF_CLOSE, SYS_CLOSE},
};

// Inside a child window the commands are the child-window variants, 500 further from 0.
constexpr int CHILD_COMMAND_OFFSET = 500;

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// The copy keeps the pointer position and the rest of the event; the caller's event stays as it
// was, since Press still hands it to the menu bar afterwards.
UI_EVENT Retyped(const UI_EVENT &event, EVENT_TYPE type)
{
    UI_EVENT copy = event;
    copy.eventType = type;
    return copy;
}

// Whether window is in the desktop's list of windows.
bool IsOpen(const UI_WINDOW_OBJECT *window)
{
    // True therefore also tells the caller that window is not null and that there is a window
    // manager; Choose relies on both.
    if (!window || !UI_WINDOW_OBJECT::windowManager) return false;
    for (UI_LIST_NODE *node = UI_WINDOW_OBJECT::windowManager->FrontWindow(); node; node = node->next)
        if (node == window) return true;
    return false;
}

UI_WINDOW_OBJECT *FrontWindow()
{
    return UI_WINDOW_OBJECT::windowManager ? UI_WINDOW_OBJECT::windowManager->FrontWindow() : nullptr;
}

bool Temporary(const UI_WINDOW_OBJECT *window)
{
    // Null counts as not temporary, which ends the closing loops once no window is left.
    return window && (window->advancedFlags & OBJA_TEMPORARY);
}

// Closes the front window while it is temporary and goes.
void CloseTemporaries()
{
    for (UI_WINDOW_OBJECT *front = FrontWindow(); Temporary(front); front = FrontWindow())
    {
        UI_WINDOW_OBJECT::windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        // A window that stays in front after the close request would keep the loop running
        // forever. The old pointer is only compared, not followed, as its window may be gone by
        // now.
        if (FrontWindow() == front) break;
    }
}

void Post(const UI_EVENT &event, std::int16_t placement)
{
    // Without an input manager the event is dropped.
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->PostEvent(event, placement);
}

// Whether the first object from object upward with OBJA_CHILD_WINDOW has a parent.
bool InsideChildWindow(UI_WINDOW_OBJECT *object)
{
    // The search starts at object itself and the nearest flagged object decides, even when one
    // further up would answer otherwise.
    for (UI_WINDOW_OBJECT *o = object; o; o = o->parent)
        if (o->advancedFlags & OBJA_CHILD_WINDOW) return o->parent != nullptr;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_ITEM::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_POP_UP_ITEM, true);
    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event);
    case SYS_ATTACH:
        return Size(event);
    case SYS_NEW_SCREEN:
        // The cascade is a member of the item and may not be open, so the item passes the new
        // screen on to it.
        UIW_BUTTON::HandleEvent(event);
        menu.HandleEvent(event);
        return ccode;
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        // As in AddObject and RemoveObject, the children belong to the cascade and not to the
        // item.
        return menu.HandleEvent(event);
    case ACT_PRESS_CONTINUE:
        return Slide(event);
    case ACT_PRESS_BEGIN:
        return Press(event);
    case ACT_PRESS_END:
        if (Contains(region, event.detail.point) && (buttonStatus & BTS_PRESSED))
        {
            // The release becomes an activation here and the button never sees the release itself,
            // so the pressed state has to be cleared by hand.
            buttonStatus &= ~BTS_PRESSED;
            return Choose(event, ACT_ACTIVATE);
        }
        return UIW_BUTTON::HandleEvent(event);
    case ACT_ACTIVATE:
    case ACT_LEFT:
    case ACT_RIGHT:
        return Choose(event, ccode);
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Set-up and size
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_ITEM::SetUp(const UI_EVENT &event)
{
    const std::uint16_t command = menuItemFlags & 0x00FF;
    for (const COMMAND_ROW &row : COMMAND_VALUES)
    {
        if (!(command & row.flag)) continue;
        int newValue = row.value;
        // The offset moves the value away from zero on either side: 40 would become 540, and -40
        // would become -540.
        if (InsideChildWindow(this)) newValue += newValue < 0 ? -CHILD_COMMAND_OFFSET : CHILD_COMMAND_OFFSET;
        value = Word(newValue);
        break;
    }
    status |= OBJS_DISPLAY_ONLY;
    return UIW_BUTTON::HandleEvent(event);
}

EVENT_TYPE UIW_POP_UP_ITEM::Size(const UI_EVENT &event)
{
    // The button's level is passed over: the base class places the item, then right and bottom are
    // worked out again from its left and top.
    const EVENT_TYPE ccode = UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display) return ccode;
    const UI_SCREEN &screen = *display;
    UI_RECT &r = relativeRegion;
    if (menuItemFlags & MITF_SEPARATOR)
    {
        // A separator asks for no width of its own, so it never widens the menu; Draw stretches
        // the line to the menu's right edge. Its height is half a cell: with cellHeight 16, bottom
        // is top + 8.
        r.right = r.left;
        flags |= OBJF_NON_SELECTABLE;
        r.bottom = Word(r.top + screen.cellHeight / 2);
        return ccode;
    }
    const int textWidth = display->MeasureTextWidth(text, screenId, font);
    if (screen.textMode)
    {
        // One row high, with 2 columns beside the text and 4 more for a cascade: a text 10 wide
        // gives left + 12, or left + 16.
        r.right = Word(r.left + textWidth + 2 + (HasCascade() ? 4 : 0));
        r.bottom = r.top;
    }
    else
    {
        // The margin beside the text is one cell height, and a cascade adds another: text width 60
        // and cellHeight 20 give left + 80, or left + 100.
        r.right = Word(r.left + textWidth + screen.cellHeight + (HasCascade() ? screen.cellHeight : 0));
        r.bottom = Word(r.top + screen.cellHeight - screen.spaceAbove - screen.spaceBelow);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_ITEM::Slide(const UI_EVENT &event)
{
    // The button handles the move first, and its answer is returned whatever the menus do after
    // it.
    const EVENT_TYPE answer = UIW_BUTTON::HandleEvent(event);
    if (!IsOpen(parent) || !Contains(region, event.detail.point)) return answer;
    // The menus opened from other items of this menu close; this item's own stays.
    for (UI_WINDOW_OBJECT *front = FrontWindow(); Temporary(front) && front != parent && front != &menu;
         front = FrontWindow())
    {
        windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        if (FrontWindow() == front) break;
    }
    // The test for an open cascade is needed here: Choose returns early for an open one only on
    // ACT_ACTIVATE, so ACT_RIGHT would add the same menu to the window manager again.
    if (HasCascade() && !IsOpen(&menu)) HandleEvent(UI_EVENT(ACT_RIGHT, 0));
    return answer;
}

EVENT_TYPE UIW_POP_UP_ITEM::Press(const UI_EVENT &event)
{
    // An item with a cascade opens it on the press; a plain one goes to the button and is chosen
    // on the release, if it is still pressed then.
    const EVENT_TYPE answer =
        HasCascade() ? HandleEvent(Retyped(event, ACT_ACTIVATE)) : UIW_BUTTON::HandleEvent(event);
    // The menu bar above tracks the pointer until the release.
    for (UI_WINDOW_OBJECT *ancestor = parent; ancestor; ancestor = ancestor->parent)
        if (ancestor->IsKindOf(ID_PULL_DOWN_MENU))
        {
            ancestor->HandleEvent(event);
            break;
        }
    return answer;
}

// ---------------------------------------------------------------------------------------
// Choice
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_POP_UP_ITEM::Choose(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // Past this line parent and windowManager are not null, so the code below uses them without
    // asking again.
    if (!IsOpen(parent)) return SYS_NONE;
    const bool cascade = HasCascade();
    if (ccode == ACT_ACTIVATE && cascade && IsOpen(&menu)) return ccode;

    if (cascade && (ccode == ACT_RIGHT || ccode == ACT_ACTIVATE))
    {
        // The cascade's layout then puts it just right of the item.
        menu.ConvertToDisplay(menu.relativeRegion, true);
        const int overlap = display && !display->textMode ? 8 : 1;
        // With region.right at 120 the cascade starts at 112 on a graphics screen and at 119 in
        // text mode, overlapping the item's right end.
        menu.relativeRegion.left = Word(region.right - overlap);
        menu.relativeRegion.top = Word(region.top - 1);
        // The cascade may have been open before: the item current then loses its mark, so the menu
        // does not reopen with it still flagged.
        if (auto *previous = static_cast<UI_WINDOW_OBJECT *>(menu.current)) previous->status &= ~OBJS_CURRENT;
        // The window manager gets a pointer to a member of this item, which it must not delete;
        // InitializeClass sets OBJA_NO_DELETE on the menu for that.
        if (windowManager) windowManager->AddObject(&menu);
        return ccode;
    }

    if (ccode == ACT_ACTIVATE)
    {
        // The event may be a pointer release, so it is retyped for the button to take it as an
        // activation.
        const EVENT_TYPE answer = UIW_BUTTON::HandleEvent(Retyped(event, ACT_ACTIVATE));
        // When the activation closed this menu or brought another window to the front, the menus
        // are left as they are.
        if (FrontWindow() != parent) return answer;
        constexpr std::uint16_t BAR_MENU = OBJA_TEMPORARY | OBJA_NO_DELETE;
        if ((parent->advancedFlags & BAR_MENU) == BAR_MENU)
            windowManager->HandleEvent(UI_EVENT(SYS_MENU_KEY, 0)); // the menus close, the bar is left
        else if (Temporary(parent))
        {
            for (UI_WINDOW_OBJECT *o = parent; o; o = o->parent)
                if (Temporary(o))
                {
                    // Posted and not handled at once, because this item is still running inside
                    // the menu that is to close. The payload names the window meant, one event for
                    // each temporary menu up the parent chain.
                    UI_EVENT close(SYS_CLOSE_TEMPORARY, 0);
                    close.detail.payload = o;
                    Post(close, POST_AT_FRONT);
                }
        }
        return answer;
    }

    // Inside a cascade, Left goes back one level only; the parent of a cascade is the item that
    // opened it.
    if (ccode == ACT_LEFT && parent->parent && parent->parent->IsKindOf(ID_POP_UP_ITEM))
    {
        windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0)); // the cascade closes
        return ccode;
    }

    // Left in a first-level menu, Right without a cascade: every menu closes and the
    // window's menu bar moves to its neighbour and opens it.
    CloseTemporaries();
    // The order matters: the key itself moves the menu bar, then ACT_DOWN opens the menu it has
    // reached. Both wait in the queue until the menus are closed.
    Post(event, POST_AT_BACK);
    Post(UI_EVENT(ACT_DOWN, 0), POST_AT_BACK);
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

void UIW_POP_UP_ITEM::DrawMark(std::int16_t numberId, int left, const UI_RECT &area, EVENT_TYPE)
{
    if (!decoration) return;
    // Draw has already made sure that display is not null; another caller would have to do the
    // same.
    UI_SCREEN &screen = *display;
    if (screen.textMode)
    {
        if (const TRV_ICHAR *mark = decoration->FindText(numberId))
            screen.DrawText(screenId, Word(left), area.top, mark, palette, 1, false, false, &clipRegion, 1);
        return;
    }
    const std::uint8_t *bitmap = decoration->FindBitmap(numberId);
    if (!bitmap) return;
    // The bitmap starts with its width and height, then one byte per pixel, row by row: the check
    // mark has 9, 10 and then 90 pixels.
    const int width = bitmap[0], height = bitmap[1];
    // Drawn in the text's colour: a recoloured copy of the shared bitmap.
    std::vector<std::uint8_t> pixels(bitmap + 2, bitmap + 2 + width * height);
    const auto foreground = static_cast<std::uint8_t>(screen.ColorOf(palette, true));
    for (std::uint8_t &pixel : pixels)
        if (pixel != TRV_BACKGROUND_COLOR) pixel = foreground;
    // Centred in the row: top 20, bottom 40 and height 10 give 20 + (20 - 10) / 2 = 25.
    const int top = area.top + (area.bottom - area.top - height) / 2;
    screen.DrawImage(screenId, Word(left), Word(top), Word(width), Word(height), pixels.data(), nullptr,
                     &clipRegion, nullptr, nullptr);
}

EVENT_TYPE UIW_POP_UP_ITEM::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    UI_SCREEN &screen = *display;
    const bool textDisplay = screen.textMode != 0;
    UI_RECT area = region;
    // The row is painted up to the menu's right edge, while region, which the pointer tests use,
    // keeps its own width.
    if (parent) area.right = parent->region.right;
    palette = ChoosePalette(ccode, 0);
    // Every return from here on must call EndUpdate first, as the separator's early one does.
    screen.BeginUpdate(screenId, area);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette, 0, true, false,
                         &clipRegion);

    if (menuItemFlags & MITF_SEPARATOR)
    {
        const auto middle = Word((area.top + area.bottom) / 2);
        screen.DrawLine(screenId, area.left, middle, area.right, middle,
                        ChoosePalette(SYS_SHOW_ACTIVE, PALID_OUTLINE), 1, false, &clipRegion);
        screen.EndUpdate(screenId);
        return ccode;
    }

    if (!textDisplay) area.left = Word(area.left + 4);
    if ((status & OBJS_SELECTED) && (menuItemFlags & MITF_CHECK_MARK))
        DrawMark(POP_UP_CHECK_MARK, area.left, area, ccode);
    // The mark's column is left free whether a mark is drawn or not, so that the texts of all
    // items line up.
    area.left = Word(area.left + 2 * screen.cellWidth);

    const TRV_ICHAR *tab = text ? FindChar(text, u'\t') : nullptr;
    // A tab too far along for the label buffer sends the whole text to the branch below, drawn as
    // one column.
    if (tab && tab - text < UIW_POP_UP_MENU::TAB_TEXT_LENGTH)
    {
        TRV_ICHAR label[UIW_POP_UP_MENU::TAB_TEXT_LENGTH + 1];
        CopyTextN(label, text, static_cast<int>(tab - text));
        // For "Save\tCtrl+S" the tab is at index 4: label becomes "Save", and the accelerator
        // starts at tab + 1.
        label[tab - text] = 0;
        UI_RECT labelArea = area;
        DrawText(screenId, labelArea, label, palette, false, ccode);
        std::int16_t column = 0;
        // The menu supplies the column, an offset from the start of the text, so that accelerators
        // line up across its items.
        if (parent) parent->Query(QUERY_GET_TAB_COLUMN, &column, 0);
        if (tab[1])
        {
            UI_RECT acceleratorArea = area;
            acceleratorArea.left = Word(area.left + column);
            DrawText(screenId, acceleratorArea, tab + 1, palette, false, ccode);
        }
    }
    else if (text)
    {
        UI_RECT textArea = area;
        DrawText(screenId, textArea, text, palette, false, ccode);
    }

    if (HasCascade())
        DrawMark(POP_UP_CASCADE_ARROW, textDisplay ? area.right - 1 : region.right - 8, area, ccode);
    screen.EndUpdate(screenId);
    return ccode;
}
