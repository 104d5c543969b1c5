// The display half of UIW_TITLE: its place over the window's top line, its drawing, and
// the presses that move the window or, doubled, maximize and restore it.
//
// Sections: helpers; HandleEvent; placement and drawing; presses.
#include "controls/title.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// The time of the last press on a title, the title it was on, and a scratch "now", made
// at the first event a title handles. A double click is two presses on the same title:
// until the first press, or after a press on another title, no press is the second half
// of one.
struct TITLE_TIMES
{
    const UIW_TITLE *lastPressed = nullptr; // not owned; cleared when it is deleted
    TRV_TIMESTAMP lastPress;
    TRV_TIMESTAMP now;
};

TITLE_TIMES &Times()
{
    static TITLE_TIMES times;
    return times;
}

// Hundredths of a second from the last press on title to "now"; no press on it yet, or a
// clock set back, counts as long ago.
std::int32_t SinceLastPress(const UIW_TITLE *title)
{
    TITLE_TIMES &times = Times();
    if (times.lastPressed != title) return INT32_MAX;
    const std::int32_t elapsed = times.now - times.lastPress;
    return elapsed < 0 ? INT32_MAX : elapsed;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TITLE::HandleEvent(const UI_EVENT &event)
{
    Times();
    const EVENT_TYPE ccode = TranslateEvent(event, ID_TITLE, true);
    switch (ccode)
    {
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        return Place(event, ccode);
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
        // The text display takes the state's colours afresh.
        if (display && display->textMode) palette = nullptr;
        UI_WINDOW_OBJECT::HandleEvent(event);
        if (status & OBJS_REDRAW) DrawTitle();
        return ccode;
    case SYS_REPAINT:
        DrawTitle();
        return ccode;
    case ACT_PRESS_BEGIN:
        return Press(event, ccode);
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
        return ccode;
    default:
        return UIW_BUTTON::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Placement and drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TITLE::Place(const UI_EVENT &event, EVENT_TYPE ccode)
{
    value = parent && (parent->status & OBJS_MAXIMIZED) ? SYS_RESTORE : SYS_MAXIMIZE;
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (!display) return ccode;
    if (display->textMode)
        region.bottom = region.top;
    else
    {
        // One text line, over the frame's inner outline on three sides.
        --region.left;
        ++region.right;
        --region.top;
        region.bottom = static_cast<std::int16_t>(region.top + display->cellHeight - display->spaceAbove -
                                                  display->spaceBelow);
    }
    return ccode;
}

void UIW_TITLE::DrawTitle()
{
    status &= ~OBJS_REDRAW;
    if (!display || screenId == 0) return;
    const EVENT_TYPE ccode = ActiveStateCode();
    const UI_COLOR_SET *colours = palette ? palette : ChoosePalette(ccode, 0);
    UI_RECT area = region;
    display->BeginUpdate(screenId, region);
    if (flags & OBJF_BORDER) DrawBorder(screenId, area, false, ccode);
    DrawText(screenId, area, text, colours, true, ccode);
    display->EndUpdate(screenId);
}

// ---------------------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_TITLE::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    TITLE_TIMES &times = Times();
    times.now.SetToNow();
    const std::int32_t elapsed = SinceLastPress(this);
    UI_WINDOW_OBJECT *window = parent;
    if (window && elapsed > doubleClickRate)
    {
        if (!(window->advancedFlags & OBJA_NO_MOVE) && !(window->status & OBJS_MAXIMIZED))
            window->HandleEvent(UI_EVENT(ACT_MOVE, 1, event.detail.point));
    }
    else if (window && elapsed < doubleClickRate)
    {
        // Only a window with a maximize button is maximized or restored from its title.
        std::uint16_t maximizeButton = NUMID_MAXIMIZE;
        if (window->Query(QUERY_FIND_NUMBER_ID, &maximizeButton, 0) && inputManager)
        {
            UI_EVENT request(value, 0);
            request.detail.payload = window;
            inputManager->PostEvent(request, POST_AT_BACK);
        }
    }
    times.lastPress = times.now;
    times.lastPressed = this;
    return ccode;
}

void UIW_TITLE::ForgetPress() const
{
    if (Times().lastPressed == this) Times().lastPressed = nullptr;
}
