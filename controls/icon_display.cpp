// The display half of UIW_ICON: its size from the picture and the title, its drawing
// (alone, in a list or a status item, or as a minimized window's icon) and its events,
// among them the minimized window's protocol: a press moves the window, a quick second
// press restores it, a click opens its system menu.
//
// Sections: helpers; UpdateTitle and MakeIconHandle; HandleEvent; Draw.
#include "controls/icon.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The press times of every icon, made at the first event an icon handles. Until the
// first press no release is the second half of a double click.
struct ICON_TIMES
{
    bool pressed = false; // lastPressTime holds a press
    TRV_TIMESTAMP lastPressTime;
    // The time of the event being handled. SetToNow must run on it before SinceLastPress, which
    // compares this value and does not read the clock.
    TRV_TIMESTAMP scratchTime;
    // Written only by MinimizeIconPress. It tells which icon was pressed and, at the release,
    // whether that icon has moved since.
    UI_RECT lastPressRegion = {-1, -1, -1, -1};
};

ICON_TIMES &Times()
{
    // A function-local static is built on the first call and then shared by all icons.
    static ICON_TIMES times;
    return times;
}

// Hundredths of a second since the last press; a clock set back counts as long ago.
std::int32_t SinceLastPress()
{
    // INT32_MAX fails the "less than the double-click rate" tests, so a first press or a clock set
    // back starts a new click. A press at 10000 and an event at 10030 give 30.
    if (!Times().pressed) return INT32_MAX;
    const std::int32_t elapsed = Times().scratchTime - Times().lastPressTime;
    return elapsed < 0 ? INT32_MAX : elapsed;
}

bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    // All four edges belong to the area: columns 10 to 41 are 32 columns wide.
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

bool SameRect(const UI_RECT &a, const UI_RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool GraphicsDisplay()
{
    // False also when there is no display, so callers may use display directly after a true
    // answer.
    return UI_WINDOW_OBJECT::display && !UI_WINDOW_OBJECT::display->textMode;
}

void Send(UI_WINDOW_OBJECT *window, EVENT_TYPE type, std::uint16_t code, const UI_POINT &point)
{
    if (!window) return;
    UI_EVENT event(type, code, point);
    window->HandleEvent(event);
}

} // namespace

// ---------------------------------------------------------------------------------------
// UpdateTitle and MakeIconHandle
// ---------------------------------------------------------------------------------------

void UIW_ICON::UpdateTitle()
{
    // Without a screen id there is nothing to measure against or repaint; Size places the title
    // later.
    if (screenId == 0) return;
    if (GraphicsDisplay() && title)
    {
        titleRegion.bottom = region.bottom;
        titleRegion.top = static_cast<std::int16_t>(region.bottom - display->MeasureTextHeight(title, screenId, font));
        // The title is centred on the region, which then grows to hold it but never shrinks. With
        // a region from 100 to 140 and a title 61 wide, c is 120 and h is 30, so title and region
        // both run from 90 to 150.
        const int c = (region.left + region.right) / 2;
        const int h = display->MeasureTextWidth(title, screenId, font) / 2;
        titleRegion.left = static_cast<std::int16_t>(c - h);
        titleRegion.right = static_cast<std::int16_t>(c + h);
        region.left = std::min(region.left, titleRegion.left);
        region.right = std::max(region.right, titleRegion.right);
    }
    // Sent on the text display and for a null title too, so that a removed title disappears from
    // the screen.
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void UIW_ICON::MakeIconHandle()
{
    // A caller's array stays as bytes, because the DropArray below would make the icon forget it.
    // A handle that exists already is kept, so whoever changes the pixels must release it first,
    // as QUERY_SET_BITMAP_ARRAY does.
    if (!display || !iconArray || iconImage[0] || (iconFlags & ICF_CALLER_ARRAY)) return;
    display->IconToHandle(screenId, iconWidth, iconHeight, iconArray, nullptr, iconImage);
    // If the display gave no handle, the bytes stay and Draw uses them.
    if (iconImage[0]) DropArray();
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

int UIW_ICON::ItemRowHeight() const
{
    if (!GraphicsDisplay()) return 0;
    // A picture 32 high gives 35. With a centred title, a cell height of 16 and a text height of
    // 14, the row is 35 + 4 + 14 = 53. Any other title stands beside the picture and adds no
    // height.
    int height = iconHeight + 3;
    if (title && (flags & OBJF_CENTER))
        height += display->cellHeight / 4 + display->MeasureTextHeight(title, screenId, font);
    return height;
}

bool UIW_ICON::Hit(const UI_POINT &point) const
{
    if (!GraphicsDisplay()) return Contains(region, point);
    // The gap between picture and title and the space beside a narrow picture do not count as the
    // icon.
    return Contains(iconRegion, point) || (title && Contains(titleRegion, point));
}

void UIW_ICON::Size(const UI_EVENT &event)
{
    UI_SCREEN &screen = *display;
    UI_RECT &r = relativeRegion;
    const bool listItem = IsKindOf(ID_LIST_ITEM) != 0;
    if (screen.textMode)
    {
        // One line high. The right edge is inclusive: a title 5 wide at column 10 ends at 14. A
        // list item's right edge is left alone here.
        r.bottom = r.top;
        if (!listItem)
            r.right = title ? static_cast<std::int16_t>(r.left + screen.MeasureTextWidth(title, screenId, font) - 1)
                            : r.left;
    }
    else if (listItem)
        r.bottom = static_cast<std::int16_t>(r.top + ItemRowHeight() - 1);
    else
    {
        // Edges are inclusive, so + 2 makes the box 35 wide for a picture of 32: from 100 it runs
        // to 134, and the centring below puts the picture at 101 to 132.
        r.right = static_cast<std::int16_t>(r.left + iconWidth + 2);
        r.bottom = static_cast<std::int16_t>(r.top + iconHeight + 2);
        if (title)
        {
            r.bottom = static_cast<std::int16_t>(r.bottom + screen.cellHeight / 4 +
                                                 screen.MeasureTextHeight(title, screenId, font));
            const int w = screen.MeasureTextWidth(title, screenId, font);
            // A title wider than the picture sets the width, with one cell to spare: 60 wide and a
            // cell of 8 give left + 68 instead of left + 34.
            if (iconWidth < w) r.right = static_cast<std::int16_t>(r.left + w + screen.cellWidth);
        }
    }

    // A minimized window's icon does not go through the base class here. It takes the window's
    // screen, converts its own rectangle and shifts it by the corner of clipRegion, then asks for
    // a redraw itself. Other icons let the base handle the event, with the size set above.
    if (IsMinimizeIcon() && Window())
    {
        screenId = Window()->screenId;
        ConvertToDisplay(relativeRegion, true);
        region = {static_cast<std::int16_t>(relativeRegion.left + clipRegion.left),
                  static_cast<std::int16_t>(relativeRegion.top + clipRegion.top),
                  static_cast<std::int16_t>(relativeRegion.right + clipRegion.left),
                  static_cast<std::int16_t>(relativeRegion.bottom + clipRegion.top)};
        status |= OBJS_REDRAW;
    }
    else
        UI_WINDOW_OBJECT::HandleEvent(event);

    if (!screen.textMode)
    {
        // The picture is centred across the region and set at its top. A region from 100 to 168
        // gives (268 - 32) / 2 = 118, so the picture covers 118 to 149.
        const int left = region.right - region.left > iconWidth ? (region.left + region.right - iconWidth) / 2
                                                                : region.left;
        iconRegion = {static_cast<std::int16_t>(left), region.top, static_cast<std::int16_t>(left + iconWidth - 1),
                      static_cast<std::int16_t>(region.top + iconHeight - 1)};
        if (title)
        {
            // The title gets the full width of the region and only its own text height at the
            // bottom, where UpdateTitle narrows it to the text.
            titleRegion = region;
            titleRegion.top =
                static_cast<std::int16_t>(region.bottom - screen.MeasureTextHeight(title, screenId, font));
        }
    }
    // Comes last, when screenId is settled, and also picks up an array set since the last layout.
    MakeIconHandle();
}

EVENT_TYPE UIW_ICON::MinimizeIconPress(const UI_EVENT &event)
{
    const UI_POINT &point = event.detail.point;
    // A press beside the picture and title is not taken, and leaves the stored press time as it
    // was.
    if (!Hit(point)) return SYS_NONE;
    UI_WINDOW_OBJECT *window = Window();
    // Open temporary windows are closed first, unless the icon's own window is one of them.
    if (window && !(window->advancedFlags & OBJA_TEMPORARY) && windowManager)
        windowManager->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));

    ICON_TIMES &times = Times();
    times.scratchTime.SetToNow();
    // The limit is a quarter of a second longer than doubleClickRate: with a rate of 50, a second
    // press after 74 hundredths still counts and one after 75 does not. The region must match as
    // well, so a quick press on another icon, or on this one after a drag, starts a new click.
    if (SinceLastPress() < doubleClickRate + 25 && SameRect(region, times.lastPressRegion))
    {
        Send(window, SYS_RESTORE, 1, point);
        return ACT_PRESS_BEGIN;
    }
    // Time and region are stored before ACT_MOVE is sent, because the move can change region.
    // Release compares against the place where the press began.
    times.lastPressTime = times.scratchTime;
    times.pressed = true;
    times.lastPressRegion = region;
    if (window && !(window->advancedFlags & OBJA_NO_MOVE)) Send(window, ACT_MOVE, 1, point);
    return ACT_PRESS_BEGIN;
}

EVENT_TYPE UIW_ICON::Release(const UI_EVENT &event)
{
    if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
    ICON_TIMES &times = Times();
    // An unchanged region means the press did not turn into a drag, so it was a click. After a
    // drag the rectangles differ and no menu opens.
    if (IsMinimizeIcon() && Window() && SameRect(region, times.lastPressRegion))
    {
        // Alt+Space, the system button's hot key: a click opens the window's system menu.
        UI_EVENT altSpace(DEV_KEYBOARD, 0x3920, UI_KEY_INFO{8, u' '});
        Window()->HandleEvent(altSpace);
    }
    // Letting go outside the icon ends the press without running the user function.
    if (!Hit(event.detail.point)) return ACT_PRESS_END;

    times.scratchTime.SetToNow();
    // The first release has already run the user function with ACT_ACTIVATE, so a double click
    // reaches the program as an activation followed by ACT_DOUBLE_CLICK. Without the flag, each
    // release on the icon is an activation.
    if ((iconFlags & ICF_DOUBLE_CLICK) && SinceLastPress() < doubleClickRate)
    {
        UI_EVENT doubleClick = event;
        doubleClick.eventType = ACT_DOUBLE_CLICK;
        return HandleEvent(doubleClick);
    }
    UI_EVENT release = event;
    release.eventType = ACT_PRESS_END;
    const EVENT_TYPE answer = RunUserCallback(release, ACT_ACTIVATE);
    // For an ordinary icon the interval is measured from release to release. A minimized window's
    // icon keeps the time set by MinimizeIconPress, which a release must not overwrite.
    if (!IsMinimizeIcon())
    {
        times.lastPressTime = times.scratchTime;
        times.pressed = true;
    }
    return answer;
}

EVENT_TYPE UIW_ICON::HandleEvent(const UI_EVENT &event)
{
    Times();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_ICON, true);
    UI_WINDOW_OBJECT *window = Window();
    switch (ccode)
    {
    case SYS_SETUP:
        status &= ~OBJS_BASE_DRAW;
        // Must run before the size is reset below, since it needs the true row length to copy the
        // old pixels.
        FitArray();
        // Also covers an icon with no bytes, which FitArray leaves untouched.
        iconWidth = iconHeight = ICON_SIZE;
        if (flags & OBJF_SUPPORT) iconFlags |= ICF_MINIMIZE_ICON;
        if (!IsMinimizeIcon()) return UI_WINDOW_OBJECT::HandleEvent(event);
        flags |= OBJF_CENTER;
        // The position arrives in cells and becomes pixels once. OBJS_CONVERTED stops a second
        // set-up from scaling again: with a cell 8 wide, 3 becomes 24 and would next become 192.
        if (GraphicsDisplay() && !(status & OBJS_CONVERTED))
        {
            relativeRegion.left = static_cast<std::int16_t>(relativeRegion.left * display->cellWidth);
            relativeRegion.top = static_cast<std::int16_t>(relativeRegion.top * display->cellHeight);
            status |= OBJS_CONVERTED;
        }
        if (window) window->Query(QUERY_SET_MINIMIZE_ICON, this, 0);
        return ccode;
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        if (display) Size(event);
        return ccode;
    case SYS_DEFINE_AREA:
        if (IsMinimizeIcon() && display)
        {
            auto assign = [this](const UI_RECT &area) {
                display->AssignScreenArea(screenId, std::max(area.left, clipRegion.left),
                                          std::max(area.top, clipRegion.top), std::min(area.right, clipRegion.right),
                                          std::min(area.bottom, clipRegion.bottom));
            };
            // On the graphics display picture and title are claimed as two areas, so the space
            // beside them is not taken. Each is cut to clipRegion.
            assign(GraphicsDisplay() ? iconRegion : region);
            if (GraphicsDisplay() && title) assign(titleRegion);
        }
        return ccode;
    case SYS_NEW_SCREEN:
        if (IsMinimizeIcon() && GraphicsDisplay() && (status & OBJS_CONVERTED))
        {
            // Undoes the scaling of SYS_SETUP, so 24 with a cell 8 wide is 3 again. The division
            // drops any remainder: 29 also gives 3. Clearing OBJS_CONVERTED lets the next set-up
            // scale for the new display, and max guards against a cell size of 0.
            relativeRegion.left = static_cast<std::int16_t>(relativeRegion.left / std::max<int>(1, display->cellWidth));
            relativeRegion.top = static_cast<std::int16_t>(relativeRegion.top / std::max<int>(1, display->cellHeight));
            relativeRegion.right = static_cast<std::int16_t>(relativeRegion.left + TextLength(title));
            relativeRegion.bottom = relativeRegion.top;
            status = static_cast<std::uint16_t>((status & ~OBJS_CONVERTED) | OBJS_REDRAW);
            return ccode;
        }
        return UI_WINDOW_OBJECT::HandleEvent(event);
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
    case SYS_LOSE_CURRENT:
    {
        const bool windowMinimized = window && (window->status & OBJS_MINIMIZED);
        if (IsMinimizeIcon())
        {
            // The icon can be selected only while its window is minimized. The flag is set before
            // the base class handles the event, so the base sees the current state.
            if (windowMinimized)
                flags &= ~OBJF_NON_SELECTABLE;
            else
                flags |= OBJF_NON_SELECTABLE;
        }
        const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
        // While the window is open its icon is not drawn, but the redraw request is still cleared
        // below.
        if ((status & OBJS_REDRAW) && (!IsMinimizeIcon() || windowMinimized)) Draw(event, ccode);
        status &= ~OBJS_REDRAW;
        return answer;
    }
    case ACT_ACTIVATE:
        if (!IsMinimizeIcon()) return UI_WINDOW_OBJECT::HandleEvent(event);
        if (window)
        {
            UI_EVENT restore(SYS_RESTORE, 0);
            // The event names the window to restore, since no mouse point goes with it.
            restore.detail.payload = window;
            window->HandleEvent(restore);
        }
        return ccode;
    case ACT_PRESS_BEGIN:
        if (!IsMinimizeIcon() || (status & OBJS_EDIT_MODE)) return UI_WINDOW_OBJECT::HandleEvent(event);
        return MinimizeIconPress(event);
    case ACT_PRESS_END:
        return Release(event);
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
        // Reported as handled without passing to the base class.
        if (IsMinimizeIcon()) return ccode;
        return UI_WINDOW_OBJECT::HandleEvent(event);
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_ICON::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    UI_SCREEN &screen = *display;
    UI_WINDOW_OBJECT *window = IsMinimizeIcon() ? Window() : parent;
    UI_WINDOW_OBJECT *windowParent = window ? window->parent : nullptr;
    if (IsMinimizeIcon() && windowParent)
    {
        // The window's parent is asked which of its children is in front, with a different request
        // for child windows. If it is this icon's window, the icon gets the palette for the event;
        // otherwise it gets the general window palette.
        const std::int16_t request = (window->advancedFlags & OBJA_CHILD_WINDOW) ? QUERY_GET_LAST : QUERY_GET_CURRENT;
        if (windowParent->Query(request, nullptr, 0) == window)
            palette = ChoosePalette(ccode, 0);
        else
            palette = PaletteMapLookup(paletteMap, 0, ID_WINDOW, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                                       ID_WINDOW_OBJECT);
    }
    // An ordinary icon keeps a palette it already has and chooses one only when there is none.
    if (!palette) palette = ChoosePalette(ccode, 0);

    // Tested before the list case, so on the text display a titled list item is drawn here and
    // DrawInList sees only items without a title.
    if (screen.textMode && title)
    {
        UI_RECT area = region;
        DrawText(screenId, area, title, palette, true, ccode);
        return ccode;
    }
    const bool inList = parent && parent->IsKindOf(ID_LIST);
    if (inList || IsKindOf(ID_STATUS_ITEM))
    {
        DrawInList(ccode);
        return ccode;
    }
    if (screen.textMode) return ccode; // no title, and no pictures on the text display

    UI_RECT area = iconRegion;
    // Paired with EndUpdate at the end; a return added in between would have to call it too.
    screen.BeginUpdate(screenId, region);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    // Usually just one form is present, as MakeIconHandle drops the bytes once it has a handle.
    // DrawImage is given both.
    const bool hasImage = iconArray || iconImage[0];
    if (hasImage)
    {
        // The background goes down first, because transparent pixels of the picture let it show.
        if (IsMinimizeIcon())
            screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom,
                                 windowParent ? palette : backgroundPalette, 0, true, false, &clipRegion);
        screen.DrawImage(screenId, area.left, area.top, iconWidth, iconHeight, iconArray, nullptr, &clipRegion,
                         &iconImage[0], &iconImage[1]);
    }
    else // filled, or what was under a minimized window's icon would show through it
        screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, palette,
                             IsMinimizeIcon() ? 1 : 0, true, false, &clipRegion);
    if (title)
    {
        UI_RECT titleArea = titleRegion;
        DrawText(screenId, titleArea, title, palette, true, ccode);
    }
    screen.EndUpdate(screenId);
    return ccode;
}

void UIW_ICON::DrawInList(EVENT_TYPE ccode)
{
    UI_SCREEN &screen = *display;
    screen.BeginUpdate(screenId, region);
    const bool inList = parent && parent->IsKindOf(ID_LIST);
    const int indent = inList ? 4 : 0;
    // The selected state follows the current item and is set before ChoosePalette, so the palette
    // is chosen with the new state in place.
    if (parent && parent->IsKindOf(ID_COMBO_BOX))
    {
        if (ccode == SYS_SHOW_CURRENT)
            status |= OBJS_SELECTED;
        else if (ccode == SYS_LOSE_CURRENT)
            status &= ~OBJS_SELECTED;
    }
    const UI_COLOR_SET *chosen = ChoosePalette(ccode, 0);
    UI_RECT area = region;
    // A status item is filled and bordered one column further to the right than its region.
    if (IsKindOf(ID_STATUS_ITEM)) area.right = static_cast<std::int16_t>(area.right + 1);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, chosen, 0, true, false, &clipRegion);

    area.left = static_cast<std::int16_t>(area.left + indent);
    // In this kind of list the item's own left offset is added, so items with different offsets
    // are indented differently.
    if (parent && parent->IsKindOf(ID_VT_LIST)) area.left = static_cast<std::int16_t>(area.left + relativeRegion.left);
    if (flags & (OBJF_CENTER | OBJF_RIGHT)) area.right = static_cast<std::int16_t>(area.right - indent);
    // Inclusive edges again. A centred item in a list row from 0 to 199 has area 4 to 195, width
    // 192 and x = 4 + 80 = 84; aligned right, x = 195 - 32 + 1 = 164.
    const int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
    int x = area.left;
    if (flags & OBJF_RIGHT)
        x = area.right - iconWidth + 1;
    else if (flags & OBJF_CENTER)
        x = area.left + (width - iconWidth) / 2;
    // A centred title goes under the picture, so the picture moves up to two pixels below the top.
    // Otherwise it is centred in the height: a row of 35 puts it one pixel down.
    const int y = (flags & OBJF_CENTER) && title ? area.top + 2 : area.top + (height - iconHeight) / 2;
    if ((iconArray || iconImage[0]) && !screen.textMode)
        screen.DrawImage(screenId, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), iconWidth, iconHeight,
                         iconArray, nullptr, &clipRegion, &iconImage[0], &iconImage[1]);
    if (title)
    {
        UI_RECT titleArea = area;
        // flags is the icon's own field. OBJF_RIGHT is cleared only while the title is drawn and
        // must be restored before returning, or the next draw would place the picture on the left.
        const std::uint16_t savedFlags = flags;
        if (flags & OBJF_CENTER)
            titleArea.top =
                static_cast<std::int16_t>(titleArea.bottom - screen.cellHeight + screen.spaceAbove + screen.spaceBelow + 4);
        else if (flags & OBJF_RIGHT)
        {
            titleArea.right = static_cast<std::int16_t>(titleArea.right - (iconWidth - indent));
            flags &= ~OBJF_RIGHT;
        }
        else if (!screen.textMode)
            titleArea.left = static_cast<std::int16_t>(titleArea.left + iconWidth + indent);
        titleArea.bottom = static_cast<std::int16_t>(titleArea.bottom - 1);
        DrawText(screenId, titleArea, title, chosen, false, ccode);
        flags = savedFlags;
    }
    // Drawn last, so that neither the background nor the title covers it.
    if (inList && ccode == SYS_SHOW_CURRENT && !screen.textMode)
    {
        UI_RECT focus = region;
        // In a combo box that is not temporary the frame is drawn one pixel further in on each
        // side: 0 to 99 becomes 1 to 98.
        if (parent->IsKindOf(ID_COMBO_BOX) && !(parent->advancedFlags & OBJA_TEMPORARY))
        {
            focus.left = static_cast<std::int16_t>(focus.left + 1);
            focus.top = static_cast<std::int16_t>(focus.top + 1);
            focus.right = static_cast<std::int16_t>(focus.right - 1);
            focus.bottom = static_cast<std::int16_t>(focus.bottom - 1);
        }
        DrawFocusRect(screenId, focus);
    }
    palette = chosen;
    screen.EndUpdate(screenId);
}
