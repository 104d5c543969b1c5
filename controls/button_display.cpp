// The display half of UIW_BUTTON: its event handling (set-up and height, the default
// button, presses with tracking, double clicks and auto-repeat) and its drawing on the
// text display (cells, the check and radio marks as text) and the graphics display (3-D
// frames, the quick redraw of a press, images).
//
// Sections:
//   Helpers
//   HandleEvent      the dispatch
//   Life cycle       set-up, the draw states, the default button
//   Presses          press, release, tracking, repeat, activation
//   Draw             text display, graphics quick redraw, graphics full drawing
#include "controls/button.hpp"

#include "foundation/i18n/decoration.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The press times of every button: made at the first event a button handles, after the
// locale they read, so that they also go before it at the program's end.
struct BUTTON_TIMES
{
    UIW_BUTTON *lastPressed = nullptr; // the button that took the last press; not owned
    bool released = false;             // lastReleaseTime holds a release
    TRV_TIMESTAMP lastReleaseTime;
    TRV_TIMESTAMP currentTime;
};

BUTTON_TIMES &Times()
{
    static BUTTON_TIMES times;
    return times;
}

// Hundredths of a second from the last release to the current time; no release yet, or
// a clock set back, counts as long ago.
std::int32_t SinceLastRelease()
{
    if (!Times().released) return INT32_MAX;
    const std::int32_t elapsed = Times().currentTime - Times().lastReleaseTime;
    return elapsed < 0 ? INT32_MAX : elapsed;
}

bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

void Inset(UI_RECT &area, int by)
{
    area.left = static_cast<std::int16_t>(area.left + by);
    area.top = static_cast<std::int16_t>(area.top + by);
    area.right = static_cast<std::int16_t>(area.right - by);
    area.bottom = static_cast<std::int16_t>(area.bottom - by);
}

bool IsPressCode(EVENT_TYPE ccode)
{
    return (ccode >= ACT_PRESS_BEGIN && ccode <= ACT_PRESS_END) || ccode == ACT_DRAG_COPY ||
           ccode == ACT_DROP_COPY;
}

// Whether the event carries a screen position.
bool HasPosition(const UI_EVENT &event)
{
    return event.eventType == DEV_MOUSE || IsPressCode(event.eventType);
}

// Events of these types belong to the application: they pass through every loop.
constexpr EVENT_TYPE APPLICATION_EVENT_FIRST = 10000;

void ToWindowManager(const UI_EVENT &event)
{
    if (UI_WINDOW_OBJECT::windowManager) UI_WINDOW_OBJECT::windowManager->HandleEvent(event);
}

// A line of text on the display, as a region's bottom - top: the cell less the space
// above and below its text.
int LineHeight(const UI_SCREEN &screen)
{
    return screen.cellHeight - screen.spaceAbove - screen.spaceBelow - 1;
}

// The top of the cell of the display that line y of a client area (in display units, from
// the area's top) lies in.
int CellTop(int y, const UI_SCREEN &screen)
{
    const int cellHeight = std::max<int>(1, screen.cellHeight);
    const int row = y >= 0 ? y / cellHeight : -((-y - 1) / cellHeight) - 1;
    return row * cellHeight;
}

UI_RECT ClientRegionOf(UI_WINDOW_OBJECT *window)
{
    UI_RECT client = window->region;
    window->Query(QUERY_GET_CLIENT_REGION, &client, 0);
    return client;
}

} // namespace

bool UIW_BUTTON::MayBeCurrent() const
{
    return !(advancedFlags & OBJA_NEVER_CURRENT) && !(flags & (OBJF_SUPPORT | OBJF_NON_SELECTABLE)) &&
           !(parent && parent->IsKindOf(ID_SCROLL_BAR));
}

std::int16_t UIW_BUTTON::MarkNumber() const
{
    const bool on = (status & OBJS_SELECTED) != 0;
    if (buttonFlags & BTF_CHECK_BOX) return on ? BUTTON_MARK_CHECK_ON : BUTTON_MARK_CHECK_OFF;
    return on ? BUTTON_MARK_RADIO_ON : BUTTON_MARK_RADIO_OFF;
}

UI_WINDOW_OBJECT *UIW_BUTTON::DefaultButtonOwner()
{
    return RootObject(true);
}

void UIW_BUTTON::RepaintIfChanged(std::uint16_t before)
{
    if (status != before) HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BUTTON::HandleEvent(const UI_EVENT &event)
{
    Times();
    const EVENT_TYPE ccode = TranslateEvent(event, 0, true);
    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event);
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        UI_WINDOW_OBJECT::HandleEvent(event);
        if (IsKindOf(ID_LIST_ITEM)) buttonFlags &= ~BTF_NO_LATCH;
        if (display && !display->textMode) MakeImageHandles();
        return ccode;
    case SYS_DETACH:
        // Only this button's own registration goes: another default button stays.
        if ((buttonFlags & BTF_DEFAULT_BUTTON) && parent)
        {
            UI_WINDOW_OBJECT *owner = DefaultButtonOwner();
            if (owner->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0) == this)
                owner->Query(QUERY_SET_DEFAULT_BUTTON, nullptr, 0);
        }
        UI_WINDOW_OBJECT::HandleEvent(event);
        return ccode;
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
    case SYS_LOSE_CURRENT:
        return ShowState(event, ccode);
    case SYS_MARK_DEFAULT:
    case SYS_UNMARK_DEFAULT:
        return MarkDefault(event, ccode);
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        return Press(event, ccode);
    case ACT_ACTIVATE:
        return Activate(event);
    default:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BUTTON::SetUp(const UI_EVENT &event)
{
    if ((buttonFlags & BTF_DEFAULT_BUTTON) && parent)
    {
        UI_WINDOW_OBJECT *owner = DefaultButtonOwner();
        UI_WINDOW_OBJECT *existing = static_cast<UI_WINDOW_OBJECT *>(owner->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0));
        // Set up again, the default button stays the default.
        if (!existing || existing == this)
        {
            owner->Query(QUERY_SET_DEFAULT_BUTTON, this, 0);
            buttonStatus |= BTS_DEFAULT;
        }
        else
            buttonStatus &= ~BTS_DEFAULT;
    }
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display) return SYS_SETUP;

    const UI_SCREEN &screen = *display;
    const bool listItem = IsKindOf(ID_LIST_ITEM) != 0;
    const int lineHeight = LineHeight(screen);
    int h = (listItem || (buttonFlags & BTF_FIT_HEIGHT)) ? 0 : relativeRegion.bottom - relativeRegion.top;
    if (screen.cellHeight > h) h = lineHeight;
    if (!screen.textMode)
    {
        h = ContentHeight(h);
        const bool growsDown = GrowsDown();
        if (!bitmapArray && !colorImage && !listItem)
        {
            int taller = std::max(h, screen.cellHeight * 10 / 9);
            // Growing upwards, no higher than the top of the cell its bottom line is in: a
            // button taller than its cell rose into the line above, where the window's
            // title or the field there covered its top edge.
            if (!growsDown)
                taller = std::min(taller, relativeRegion.bottom - CellTop(relativeRegion.bottom, screen));
            h = std::max(h, taller);
        }
        if (growsDown)
            relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.top + h);
        else
            relativeRegion.top = static_cast<std::int16_t>(relativeRegion.bottom - h);
    }
    else if ((buttonFlags & BTF_FIT_HEIGHT) && depth == 2)
        relativeRegion.top = static_cast<std::int16_t>(relativeRegion.bottom - 1);
    else
        relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.top + h);
    return SYS_SETUP;
}

int UIW_BUTTON::ContentHeight(int h) const
{
    if (!(buttonFlags & BTF_FIT_HEIGHT) || !(bitmapArray || colorImage) || !display) return h;
    int m = 2;
    if (flags & OBJF_BORDER) m += 2;
    if (!(buttonFlags & BTF_FLAT)) m += 6;
    h = bitmapHeight + m;
    if (text && text[0] && (flags & OBJF_CENTER)) h += LineHeight(*display);
    return h;
}

bool UIW_BUTTON::GrowsDown() const
{
    return IsKindOf(ID_LIST_ITEM) || (parent && (parent->IsKindOf(ID_TOOL_BAR) || parent->IsKindOf(ID_GROUP)));
}

int UIW_BUTTON::ItemRowHeight() const
{
    if (!display || display->textMode || depth == 0 || (buttonFlags & BTF_FLAT)) return 0;
    return ContentHeight(LineHeight(*display)) + 1;
}

EVENT_TYPE UIW_BUTTON::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT::HandleEvent(event);
    palette = ChoosePalette(ccode, 0);
    if (parent && parent->IsKindOf(ID_COMBO_BOX))
    {
        if (ccode == SYS_SHOW_CURRENT)
            status |= OBJS_SELECTED;
        else
            status &= ~OBJS_SELECTED;
    }
    if (!IsKindOf(ID_MENU_ITEM) && parent)
    {
        UI_WINDOW_OBJECT *owner = DefaultButtonOwner();
        if (buttonFlags & BTF_DEFAULT_BUTTON) owner->Query(QUERY_SET_DEFAULT_BUTTON, this, 0);
        // The current button acts as the default while it is current.
        if (auto *defaultButton = static_cast<UI_WINDOW_OBJECT *>(owner->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0)))
        {
            if (ccode == SYS_SHOW_CURRENT && !IsKindOf(ID_LIST_ITEM))
                defaultButton->HandleEvent(UI_EVENT(SYS_UNMARK_DEFAULT, 0));
            else if (ccode == SYS_LOSE_CURRENT)
                defaultButton->HandleEvent(UI_EVENT(SYS_MARK_DEFAULT, 0));
        }
    }
    if (status & OBJS_REDRAW)
    {
        Draw(event, ccode);
        status &= ~OBJS_REDRAW;
    }
    return ccode;
}

EVENT_TYPE UIW_BUTTON::MarkDefault(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const std::uint16_t before = buttonStatus;
    if (ccode == SYS_MARK_DEFAULT)
        buttonStatus |= BTS_DEFAULT;
    else
        buttonStatus &= ~BTS_DEFAULT;
    if (screenId != 0 && buttonStatus != before)
    {
        UI_EVENT copy = event;
        copy.detail.area = region;
        Draw(copy, ccode);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BUTTON::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    BUTTON_TIMES &times = Times();
    UI_WINDOW_OBJECT *dragged = windowManager ? windowManager->dragObject : nullptr;
    if ((status & OBJS_EDIT_MODE) || (dragged && dragged != this)) return UI_WINDOW_OBJECT::HandleEvent(event);

    const bool listItem = IsKindOf(ID_LIST_ITEM) != 0;
    const bool menuItem = IsKindOf(ID_MENU_ITEM) != 0;
    if (listItem && ccode == ACT_PRESS_END && Contains(region, event.detail.point)) return ListItemRelease(event);
    if (!listItem && !menuItem)
    {
        if (ccode == ACT_PRESS_BEGIN) times.lastPressed = this;
        if (ccode == ACT_PRESS_END && times.lastPressed != this) return ccode;
    }
    else if (ccode == ACT_PRESS_END && !(buttonStatus & BTS_PRESSED))
        return ccode;

    const EVENT_TYPE answer = UI_WINDOW_OBJECT::HandleEvent(event);
    times.currentTime.SetToNow();
    const std::uint16_t pressedBefore = buttonStatus;
    EVENT_TYPE result = ccode;

    if ((buttonFlags & BTF_ACT_ON_DOUBLE_CLICK) && ccode == ACT_PRESS_END && answer != SYS_NONE &&
        SinceLastRelease() < doubleClickRate)
    {
        UI_EVENT doubleClick = event;
        doubleClick.eventType = ACT_DOUBLE_CLICK;
        HandleEvent(doubleClick);
    }
    if (answer == SYS_NONE || ccode == ACT_PRESS_END)
    {
        buttonStatus &= ~BTS_PRESSED;
        // A release outside the button does not select it.
        if (ccode == ACT_PRESS_END && answer != SYS_NONE)
        {
            UI_EVENT release = event;
            release.eventType = ACT_PRESS_END;
            const std::uint16_t before = status;
            // A button that acts on the press took its selection there: the release runs
            // the user function again, but a check box does not toggle back.
            const std::uint16_t latch = buttonFlags & BTF_NO_LATCH;
            if (buttonFlags & BTF_SELECT_ON_PRESS) buttonFlags |= BTF_NO_LATCH;
            result = RunUserCallback(release, ACT_ACTIVATE);
            buttonFlags = static_cast<std::uint16_t>((buttonFlags & ~BTF_NO_LATCH) | latch);
            RepaintIfChanged(before);
            times.lastReleaseTime = times.currentTime;
            times.released = true;
        }
    }
    else
        buttonStatus |= BTS_PRESSED;

    const bool threeD = depth != 0 && !(buttonFlags & BTF_FLAT);
    if (buttonStatus != pressedBefore && threeD) Draw(event, ActiveStateCode());

    if ((buttonFlags & BTF_REPEAT_WHILE_HELD) && ccode == ACT_PRESS_BEGIN) return Repeat(event);
    if ((buttonFlags & BTF_SELECT_ON_PRESS) && ccode == ACT_PRESS_BEGIN) return Activate(event);
    if (ccode == ACT_PRESS_BEGIN && answer != SYS_NONE && threeD && !(flags & OBJF_SUPPORT) &&
        !(parent && parent->IsKindOf(ID_SPIN_CONTROL)))
        return TrackPress(event);
    return result;
}

EVENT_TYPE UIW_BUTTON::ListItemRelease(const UI_EVENT &event)
{
    BUTTON_TIMES &times = Times();
    times.currentTime.SetToNow();
    buttonStatus &= ~BTS_PRESSED;
    if (SinceLastRelease() < doubleClickRate && times.lastPressed == this)
    {
        UI_EVENT doubleClick = event;
        doubleClick.eventType = ACT_DOUBLE_CLICK;
        return HandleEvent(doubleClick);
    }
    times.lastReleaseTime = times.currentTime;
    times.released = true;
    times.lastPressed = this;
    const std::uint16_t before = status;
    const EVENT_TYPE answer = RunUserCallback(event, ACT_ACTIVATE);
    RepaintIfChanged(before);
    return answer;
}

EVENT_TYPE UIW_BUTTON::Repeat(const UI_EVENT &event)
{
    BUTTON_TIMES &times = Times();
    UI_EVENT last = event;
    UI_DISPLAY_FOLLOWER follower;
    // The commands posted meanwhile (the ones the repeats post above all) wait for the
    // release; they are no input to the held button, which goes on repeating.
    std::vector<UI_EVENT> posted;
    while (inputManager)
    {
        times.currentTime.SetToNow();
        UI_EVENT fetched;
        const bool fresh = inputManager->FetchEvent(fetched, FETCH_NO_WAIT) == 0;
        if (!fresh && HostEnded()) break;
        follower.Follow();
        if (fresh && fetched.eventType < APPLICATION_EVENT_FIRST && fetched.eventType != DEV_KEYBOARD &&
            !HasPosition(fetched))
        {
            posted.push_back(fetched);
            continue;
        }
        if (fresh) last = fetched;
        if (TranslateEvent(last, ID_BUTTON, true) == ACT_PRESS_END) break;
        if (last.eventType >= APPLICATION_EVENT_FIRST)
        {
            // An application's event is delivered once, not again on every empty turn.
            if (fresh) ToWindowManager(last);
        }
        else if (HasPosition(last) && Contains(region, last.detail.point) && SinceLastRelease() > repeatRate &&
                 userCallback)
        {
            UI_EVENT copy = last;
            userCallback(this, copy, ACT_ACTIVATE);
            times.lastReleaseTime = times.currentTime;
            times.released = true;
        }
        // Nothing came: sleep until input may come or the next repeat is due.
        if (!fresh) inputManager->IdleWait(UI_INPUT_MANAGER::UntilDue(std::int64_t{repeatRate} - SinceLastRelease() + 1));
    }
    for (auto kept = posted.rbegin(); inputManager && kept != posted.rend(); ++kept)
        inputManager->PostEvent(*kept, POST_AT_FRONT);
    UI_EVENT end = last;
    end.eventType = ACT_PRESS_END;
    if (!HasPosition(last)) end.detail.point = event.detail.point;
    return HandleEvent(end);
}

EVENT_TYPE UIW_BUTTON::TrackPress(const UI_EVENT &event)
{
    Times().lastPressed = this;
    const bool fromMouse = event.eventType == DEV_MOUSE;
    EVENT_TYPE code = ACT_PRESS_CONTINUE;
    UI_DISPLAY_FOLLOWER follower;
    while (inputManager && code == ACT_PRESS_CONTINUE)
    {
        UI_EVENT next;
        if (inputManager->FetchEvent(next, 0) != 0) break;
        follower.Follow();
        code = TranslateEvent(next, 0, true);
        if (next.eventType >= APPLICATION_EVENT_FIRST)
        {
            ToWindowManager(next);
            continue;
        }
        if (!fromMouse) continue;
        if (next.eventType == DEV_MOUSE)
        {
            const bool inside = Contains(region, next.detail.point);
            if (inside != ((buttonStatus & BTS_PRESSED) != 0))
            {
                buttonStatus ^= BTS_PRESSED;
                Draw(next, ActiveStateCode());
            }
        }
        if (code == ACT_PRESS_BEGIN && (buttonStatus & BTS_PRESSED)) continue;
        ToWindowManager(next);
    }
    return IsKindOf(ID_LIST_ITEM) ? code : -1;
}

EVENT_TYPE UIW_BUTTON::Activate(const UI_EVENT &event)
{
    const std::uint16_t before = status;
    const EVENT_TYPE answer = RunUserCallback(event, ACT_ACTIVATE);
    RepaintIfChanged(before);
    return IsKindOf(ID_LIST_ITEM) ? answer : -1;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_BUTTON::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    const bool listItem = IsKindOf(ID_LIST_ITEM) != 0;
    const int margin = listItem ? 4 : ((depth != 0 && !(buttonFlags & BTF_FLAT)) || (flags & OBJF_BORDER)) ? 2 : 0;
    display->BeginUpdate(screenId, region);
    if (display->textMode)
        DrawTextMode(event, ccode, region, margin);
    else if (depth > 1 && event.eventType == DEV_MOUSE)
        DrawQuick(ccode, region);
    else
        DrawFull(event, ccode, region, margin);
    display->EndUpdate(screenId);
    return ccode;
}

void UIW_BUTTON::DrawTextMode(const UI_EVENT &, EVENT_TYPE ccode, UI_RECT area, int)
{
    const bool mark = (buttonFlags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON)) != 0;
    const bool selectable = !(flags & OBJF_NON_SELECTABLE);
    auto lookup = [this](std::int16_t id, std::uint16_t state) {
        return PaletteMapLookup(paletteMap, state, id, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                                ID_WINDOW_OBJECT);
    };
    const bool selectionUnshown =
        (status & OBJS_SELECTED) && (buttonFlags & (BTF_NO_LATCH | BTF_CHECK_BOX | BTF_RADIO_BUTTON));
    if (parent && parent->IsKindOf(ID_SCROLL_BAR) && (parent->flags & OBJF_SUPPORT))
        palette = lookup(ID_BUTTON, 0);
    else if (IsKindOf(ID_LIST_ITEM) && mark && selectable)
        palette = lookup(ID_LIST_ITEM, ccode == SYS_SHOW_CURRENT ? PALS_CURRENT : 0);
    else if (selectionUnshown)
        palette = lookup(ID_BUTTON, (status & OBJS_CURRENT) && !(flags & OBJF_SUPPORT) ? PALS_CURRENT : 0);
    else
        palette = ChoosePalette(ccode, 0);

    if ((flags & OBJF_BORDER) && !(buttonFlags & BTF_FIT_HEIGHT)) DrawBorder(screenId, area, false, ccode);
    DrawShadow(screenId, area, static_cast<std::int16_t>((buttonStatus & BTS_PRESSED) ? -depth : depth), true,
               ccode);

    if (mark && decoration)
    {
        if (const TRV_ICHAR *markText = decoration->FindText(MarkNumber()))
        {
            // The mark's four columns end at the right edge with OBJF_RIGHT.
            const bool right = (flags & OBJF_RIGHT) != 0;
            const auto column = static_cast<std::int16_t>(right ? area.right - 3 : area.left);
            display->DrawText(screenId, column, area.top, markText, palette, -1, true, false, &clipRegion, font);
            if (right)
                area.right = static_cast<std::int16_t>(area.right - 4);
            else
                area.left = static_cast<std::int16_t>(area.left + 4);
        }
    }

    // The hot key takes its colours in the state the body was drawn in: a button that
    // shows its selection by its mark, or not at all, would otherwise draw that letter
    // alone in the selected colours, off the button's background.
    const std::uint16_t selected = status & OBJS_SELECTED;
    if (selectionUnshown) status &= ~OBJS_SELECTED;
    if (parent && parent->IsKindOf(ID_VT_LIST) && relativeRegion.left != 0)
    {
        const UI_RECT client = ClientRegionOf(parent);
        display->DrawRectangle(screenId, client.left, area.top, region.right, area.bottom, palette, 0, true, false,
                               &clipRegion);
        DrawText(screenId, area, text, palette, false, ccode);
    }
    else
        DrawText(screenId, area, text, palette, true, ccode);
    status |= selected;
}

void UIW_BUTTON::DrawQuick(EVENT_TYPE ccode, UI_RECT area)
{
    UI_SCREEN &screen = *display;
    Inset(area, (flags & OBJF_BORDER) ? 2 : 1);
    const UI_COLOR_SET *outline = ChoosePalette(ccode, PALID_OUTLINE);
    if ((buttonStatus & BTS_DEFAULT) || (ccode == SYS_SHOW_CURRENT && MayBeCurrent()))
    {
        screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, outline, 1, false, false,
                             &clipRegion);
        Inset(area, 1);
    }
    const bool pressed = (buttonStatus & BTS_PRESSED) != 0;
    if (!pressed && !(buttonFlags & BTF_NO_LATCH) && (status & OBJS_SELECTED) && !(flags & OBJF_SUPPORT))
        DrawShadow(screenId, area, -2, false, ccode);
    else if (pressed)
    {
        // One ring: the far edges in the face colour, the near ones dark grey, then an
        // outline in the face colour one pixel inside.
        const UI_COLOR_SET *face = palette ? palette : ChoosePalette(ccode, 0);
        UI_COLOR_SET faceLine = *face;
        faceLine.foreground = faceLine.background;
        faceLine.monoForeground = faceLine.monoBackground;
        faceLine.cgaForeground = faceLine.cgaBackground;
        const UI_COLOR_SET *dark = ChoosePalette(ccode, PALID_DARK_GREY);
        screen.DrawLine(screenId, area.left, area.bottom, area.right, area.bottom, &faceLine, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.right, area.top, area.right, area.bottom, &faceLine, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.left, area.top, area.right, area.top, dark, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.left, area.top, area.left, area.bottom, dark, 1, false, &clipRegion);
        Inset(area, 1);
        screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, &faceLine, 1, false, false,
                             &clipRegion);
    }
    else
        DrawShadow(screenId, area, depth, false, ccode);
}

void UIW_BUTTON::DrawFull(const UI_EVENT &, EVENT_TYPE ccode, UI_RECT area, int margin)
{
    UI_SCREEN &screen = *display;
    // The default frame moves the shadow and the face in by a pixel: when it comes or goes,
    // the button is drawn whole in its own state, as a fresh drawing shows it (drawing the
    // frame alone left it standing when it went).
    const bool defaultMark = ccode == SYS_MARK_DEFAULT || ccode == SYS_UNMARK_DEFAULT;
    const bool mark = (buttonFlags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON)) != 0;
    const bool listItem = IsKindOf(ID_LIST_ITEM) != 0;
    const bool vtListRow = parent && parent->IsKindOf(ID_VT_LIST);
    const EVENT_TYPE stateCode = defaultMark ? ActiveStateCode() : ccode;

    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, stateCode);
    bool frameDrawn = false;
    if (depth > 1)
    {
        const UI_COLOR_SET *outline = ChoosePalette(stateCode, PALID_OUTLINE);
        screen.DrawLine(screenId, area.left + 1, area.top, area.right - 1, area.top, outline, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.left + 1, area.bottom, area.right - 1, area.bottom, outline, 1, false,
                        &clipRegion);
        screen.DrawLine(screenId, area.left, area.top + 1, area.left, area.bottom - 1, outline, 1, false, &clipRegion);
        screen.DrawLine(screenId, area.right, area.top + 1, area.right, area.bottom - 1, outline, 1, false,
                        &clipRegion);
        Inset(area, 1);
        if ((buttonStatus & BTS_DEFAULT) || (stateCode == SYS_SHOW_CURRENT && MayBeCurrent()))
        {
            screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, outline, 1, false, false,
                                 &clipRegion);
            Inset(area, 1);
            frameDrawn = true;
        }
    }

    // The face palette.
    const UI_COLOR_SET *face = nullptr;
    if (buttonFlags & BTF_FLAT)
    {
        if (IsKindOf(ID_STATUS_ITEM))
            face = ChoosePalette(stateCode, ID_STATUS_ITEM);
        else if (listItem && mark && !(flags & OBJF_NON_SELECTABLE))
            face = PaletteMapLookup(paletteMap, 0, ID_LIST_ITEM, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                                    ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
        else
        {
            // A flat button takes the look of the first ancestor with an opaque face.
            for (UI_WINDOW_OBJECT *ancestor = parent; ancestor && !face; ancestor = ancestor->parent)
            {
                if (screen.ColorOf(ancestor->ChoosePalette(SYS_SHOW_ACTIVE, 0), false) == 255) continue;
                const std::uint16_t ancestorFlags = ancestor->flags;
                ancestor->flags = flags;
                face = ancestor->ChoosePalette(stateCode, 0);
                ancestor->flags = ancestorFlags;
            }
            if (!face) face = ChoosePalette(stateCode, 0);
        }
    }
    else
        face = ChoosePalette(stateCode, 0);
    palette = face;

    if ((buttonFlags & BTF_FLAT) || mark)
    {
        const std::int16_t left = vtListRow ? ClientRegionOf(parent).left : area.left;
        screen.DrawRectangle(screenId, left, area.top, area.right, area.bottom, face, 0, true, false, &clipRegion);
    }
    else
    {
        const bool pressed = (buttonStatus & BTS_PRESSED) != 0;
        if (!pressed && !(buttonFlags & BTF_NO_LATCH) && (status & OBJS_SELECTED) && !(flags & OBJF_SUPPORT))
            DrawShadow(screenId, area, -2, false, stateCode);
        else
            DrawShadow(screenId, area, static_cast<std::int16_t>(pressed ? -1 : depth), false, stateCode);
        screen.DrawRectangle(screenId, area.left, area.top, area.right, area.bottom, face, 0, true, false,
                             &clipRegion);
    }

    if (frameDrawn) Inset(area, -1);
    if (!(flags & OBJF_CENTER))
    {
        area.left = static_cast<std::int16_t>(area.left + margin);
        if (flags & OBJF_RIGHT) area.right = static_cast<std::int16_t>(area.right - margin);
    }

    const bool hasImage = bitmapArray || colorImage;
    const bool hasText = text && text[0];
    // Where the text was drawn (its left and top), which the focus frame goes around.
    UI_RECT textPlace = area;
    if (!hasImage && !mark && text)
    {
        DrawText(screenId, area, text, face, false, stateCode);
        textPlace = area;
    }

    if (hasImage || mark)
    {
        const std::uint8_t *pixels = bitmapArray;
        std::int16_t width = bitmapWidth, height = bitmapHeight;
        if (mark && decoration)
            if (const std::uint8_t *bitmap = decoration->FindBitmap(MarkNumber()))
            {
                width = bitmapWidth = bitmap[0];
                height = bitmapHeight = bitmap[1];
                pixels = bitmap + 2;
            }
        const int regionWidth = area.right - area.left + 1, regionHeight = area.bottom - area.top + 1;
        int x = area.left;
        if (flags & OBJF_RIGHT)
            x = area.right - width + 1;
        else if (flags & OBJF_CENTER)
            x = area.left + (regionWidth - width) / 2;
        const int y = (flags & OBJF_CENTER) && hasText ? area.top + 2 : area.top + (regionHeight - height) / 2;
        if (pixels || colorImage)
            screen.DrawImage(screenId, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), width, height,
                             pixels, nullptr, &clipRegion, mark ? nullptr : &colorImage, mark ? nullptr : &monoImage);
        if (hasText)
        {
            UI_RECT textArea = area;
            const int gap = margin + (mark && !listItem ? 4 : 0);
            const std::uint16_t savedFlags = flags;
            if (flags & OBJF_CENTER)
                textArea.top = static_cast<std::int16_t>(textArea.bottom - screen.cellHeight + 4);
            else if (flags & OBJF_RIGHT)
            {
                textArea.right = static_cast<std::int16_t>(textArea.right - width - gap);
                flags &= ~OBJF_RIGHT;
            }
            else
                textArea.left = static_cast<std::int16_t>(textArea.left + width + gap);
            DrawText(screenId, textArea, text, face, false, stateCode);
            textPlace = textArea;
            flags = savedFlags;
        }
    }

    if (stateCode == SYS_SHOW_CURRENT)
    {
        const bool insideScrollBar = parent && parent->IsKindOf(ID_SCROLL_BAR) && (parent->flags & OBJF_SUPPORT);
        if (listItem || (parent && parent->IsKindOf(ID_COMBO_BOX)))
        {
            UI_RECT focus = region;
            if (vtListRow) focus.left = ClientRegionOf(parent).left;
            if (parent && parent->IsKindOf(ID_COMBO_BOX) && !(parent->advancedFlags & OBJA_TEMPORARY)) Inset(focus, 1);
            DrawFocusRect(screenId, focus);
        }
        else if (MayBeCurrent() && !insideScrollBar)
        {
            UI_RECT focus = region;
            if (hasText)
            {
                const int textWidth = screen.MeasureTextWidth(text, screenId, font);
                const int textHeight = screen.MeasureTextHeight(text, screenId, font);
                const int extra = depth <= 1 ? 1 : 0;
                const UI_RECT &at = textPlace;
                // Inside the region, which the button fills when it is drawn again without
                // the focus: a frame reaching past it would leave dots behind there.
                focus = {static_cast<std::int16_t>(std::max<int>(at.left - 2, region.left)),
                         static_cast<std::int16_t>(std::max<int>(at.top - extra, region.top)),
                         static_cast<std::int16_t>(std::min<int>(at.left + textWidth + 1, region.right)),
                         static_cast<std::int16_t>(std::min<int>(at.top + textHeight + 1 + extra, region.bottom))};
            }
            else if (hasImage)
                Inset(focus, 1);
            if (hasText || hasImage) DrawFocusRect(screenId, focus);
        }
    }
}
