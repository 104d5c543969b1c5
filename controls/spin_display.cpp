// The spin control's display half: the height and layout of the field and the two
// buttons, the keys, and the repeat loop of a held button.
//
// Sections:
//   Layout
//   HandleEvent
//   Mouse and the repeat loop
#include "controls/spin.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"
#include "platform/clock.hpp"

using window_members::Contains;

namespace
{

bool TextDisplay()
{
    return !UI_WINDOW_OBJECT::display || UI_WINDOW_OBJECT::display->textMode != 0;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// Hundredths of a second on the monotonic clock: a button held across midnight, or while
// the time of day is set, goes on repeating.
std::int64_t Now()
{
    return static_cast<std::int64_t>(platform::Clock().MonotonicMilliseconds() / 10);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

// Pre: the window has placed the control and its children. On the text display the line
// reads the field, then the down button one column left of the right edge, then the up
// button at the edge; on the graphics display the two buttons stand one above the other
// at the right end.
void UIW_SPIN_CONTROL::Layout()
{
    const UI_RECT r = region;
    const bool textMode = TextDisplay();
    const int half = textMode ? 0 : display->cellHeight / 2;
    if (upButton)
    {
        UI_RECT &up = upButton->region;
        up = r;
        up.left = textMode ? r.right : Word(r.right - half);
        if (!textMode) up.bottom = Word(up.bottom - (up.bottom - up.top + 1) / 2);
    }
    if (downButton)
    {
        UI_RECT &down = downButton->region;
        down = r;
        if (textMode)
            down.left = down.right = Word(r.right - 1);
        else
        {
            down.left = Word(r.right - half);
            down.top = Word(down.top + (down.bottom - down.top + 1) / 2);
        }
    }
    if (fieldObject)
    {
        fieldObject->region = r;
        fieldObject->region.right =
            textMode ? Word(r.right - 2) : (upButton ? upButton->region.left : r.right);
    }
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_SPIN_CONTROL::Activate(const UI_EVENT &event)
{
    if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
    const EVENT_TYPE result = RunUserCallback(event, ACT_ACTIVATE);
    if (!fieldObject) return result;
    // A blank typed into the control is the field's to type.
    if (!(flags & OBJF_VIEW_ONLY) && event.eventType == DEV_KEYBOARD &&
        event.detail.keyInfo.character == u' ')
        return fieldObject->HandleEvent(event);
    fieldObject->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    return result;
}

EVENT_TYPE UIW_SPIN_CONTROL::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_SPIN_CONTROL, true);
    switch (ccode)
    {
    case SYS_SETUP:
        UIW_WINDOW::HandleEvent(event);
        // One line high.
        if (TextDisplay())
            relativeRegion.bottom = relativeRegion.top;
        else
            relativeRegion.bottom =
                Word(relativeRegion.top + display->cellHeight - display->spaceAbove - display->spaceBelow);
        return ccode;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        UIW_WINDOW::HandleEvent(event);
        Layout();
        return ccode;
    case SYS_ADD_OBJECT:
    {
        UI_WINDOW_OBJECT *replacement = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        if (!replacement || replacement == fieldObject) return ccode;
        if (fieldObject)
        {
            RemoveObject(fieldObject);
            delete fieldObject;
        }
        fieldObject = replacement;
        AddObject(fieldObject);
        return ccode;
    }
    case SYS_NEW_SCREEN:
        return UIW_WINDOW::HandleEvent(event);
    case SYS_SHOW_ACTIVE:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_CURRENT:
    case SYS_LOSE_CURRENT:
        if (fieldObject) current = fieldObject;
        UIW_WINDOW::HandleEvent(event);
        return ccode;
    case ACT_ACTIVATE:
        return Activate(event);
    case ACT_TOP:
    case ACT_BOTTOM:
        // A view-only control keeps its value: the field is not asked.
        if (flags & OBJF_VIEW_ONLY) return ccode;
        return fieldObject ? fieldObject->HandleEvent(event) : ccode;
    case ACT_UP:
        if (fieldObject) fieldObject->Query(QUERY_INCREMENT_VALUE, &delta, 0);
        return ccode;
    case ACT_DOWN:
        if (fieldObject) fieldObject->Query(QUERY_DECREMENT_VALUE, &delta, 0);
        return ccode;
    case ACT_PREVIOUS:
    case ACT_NEXT:
        // The enclosing window moves the focus.
        return SYS_NONE;
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        return ccode;
    case ACT_POINTER_MOVE:
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
        return Mouse(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Mouse and the repeat loop
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_SPIN_CONTROL::Mouse(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & OBJS_EDIT_MODE) return UI_WINDOW_OBJECT::HandleEvent(event);
    const UI_POINT point = event.detail.point;
    UIW_SPIN_BUTTON *hit = nullptr;
    if (upButton && Contains(upButton->region, point))
        hit = upButton;
    else if (downButton && Contains(downButton->region, point))
        hit = downButton;
    // A press on the field reaches the field.
    if (!hit || ccode == ACT_POINTER_MOVE) return UIW_WINDOW::HandleEvent(event);
    if (ccode != ACT_PRESS_BEGIN) return ccode;
    hit->HandleEvent(event); // one step at once, pressed look
    return Repeat(event, hit);
}

EVENT_TYPE UIW_SPIN_CONTROL::Repeat(const UI_EVENT &press, UIW_SPIN_BUTTON *hit)
{
    EVENT_TYPE code = ACT_PRESS_BEGIN;
    UI_EVENT last = press;
    std::int64_t now = Now();
    // The first repeat waits repeatDelay hundredths, each further one repeatRate.
    std::int64_t next = now + repeatDelay;
    UI_DISPLAY_FOLLOWER follower;
    while (inputManager && code != ACT_PRESS_END)
    {
        now = Now();
        const std::int64_t late = now - next;
        const bool fetched = inputManager->FetchEvent(last, FETCH_NO_WAIT) == 0;
        follower.Follow();
        if (fetched)
        {
            code = TranslateEvent(last, ID_SPIN_CONTROL, true);
            if (last.eventType > 9999 && windowManager) windowManager->HandleEvent(last);
            continue;
        }
        if (HostEnded()) break;
        if (last.eventType == DEV_MOUSE)
        {
            const UI_POINT point = last.detail.point;
            if (hit && !Contains(hit->region, point))
            {
                // Shown raised while the pointer is off it.
                hit->UIW_BUTTON::HandleEvent(last);
                hit = nullptr;
            }
            UIW_SPIN_BUTTON *under = nullptr;
            if (upButton && Contains(upButton->region, point))
                under = upButton;
            else if (downButton && Contains(downButton->region, point))
                under = downButton;
            if (late > repeatRate && under)
            {
                UIW_SPIN_BUTTON *other = under == upButton ? downButton : upButton;
                if (hit == other)
                {
                    UI_EVENT moved = last;
                    moved.detail.point.line =
                        under == upButton ? upButton->region.top : downButton->region.bottom;
                    other->UIW_BUTTON::HandleEvent(moved);
                }
                hit = under;
                hit->HandleEvent(last); // one step, pressed look
                next = now;
            }
        }
        // Nothing came: sleep until input may come or the next step is due.
        inputManager->IdleWait(UI_INPUT_MANAGER::UntilDue(repeatRate - late + 1));
    }
    for (UIW_SPIN_BUTTON *button : {upButton, downButton})
        if (button && (button->buttonStatus & BTS_PRESSED))
        {
            button->buttonStatus &= ~BTS_PRESSED;
            button->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
    return code;
}
