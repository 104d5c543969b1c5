// UIW_SCROLL_BAR, display half: set-up, layout, the scroll events, presses with the thumb
// drag and the repeat, the slider's keys, and Draw.
//
// Lengths along the bar are end - start of a region (bottom - top for a vertical bar,
// right - left for a horizontal one). The track is the first free rectangle once the
// arrows have taken their ends.
//
// Sections:
//   Helpers
//   Set-up and layout   SYS_SETUP, SYS_ATTACH, SYS_RELAYOUT
//   Scrolling           the scroll and set events, the thumb's place, the user function
//   Presses             hit test, track clicks, the drag, the repeat
//   Keys                the slider's arrow, page and Home/End keys
//   Draw
//   HandleEvent         the dispatch
#include "controls/scroll_bar.hpp"

#include "controls/scroll_button.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>
#include <cstdint>

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// A missing display counts as text, so code that runs only when this is false may use display
// without a null test.
bool TextDisplay()
{
    return !UI_WINDOW_OBJECT::display || UI_WINDOW_OBJECT::display->textMode != 0;
}

// Cuts to 16 bits with no range check: 40000 would become -25536. OwnChange therefore clamps its
// delta before it gets here.
std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

// Edges are inclusive, so a bar one cell thick measures 0 across and a thumb covering 17 pixels
// measures 16.
int Along(const UI_RECT &r, bool vertical)
{
    return vertical ? r.bottom - r.top : r.right - r.left;
}

} // namespace

// The list is empty before the first layout; the region then stands in, and callers need no null
// test.
UI_RECT UIW_SCROLL_BAR::Track() const
{
    return clientRects.first ? static_cast<const UI_RECT_NODE *>(clientRects.first)->region : region;
}

UI_EVENT UIW_SCROLL_BAR::ScrollEvent(std::uint16_t cause, int delta) const
{
    // The delta is replaced in a copy, so the bar's own delta, the step of its arrows and keys,
    // stays as it was.
    UI_SCROLL_STATE state = scrollState;
    state.delta = Word(delta);
    return UI_EVENT(ScrollCode(), cause, state);
}

UI_EVENT UIW_SCROLL_BAR::OwnChange(std::uint16_t cause, int change)
{
    // std::clamp needs its lower bound not above its upper one, so a maximum below the minimum is
    // raised to the minimum.
    const int target = std::clamp(scrollState.current + change, int{scrollState.minimum},
                                  std::max<int>(scrollState.minimum, scrollState.maximum));
    const int delta = std::clamp(target - scrollState.current, int{INT16_MIN}, int{INT16_MAX});
    // Usually this writes back the same value. With a range of -30000 to 30000, current -30000 and
    // a change of 60000, the delta is held to 32767, current becomes -2767, and the event carries
    // it on to 30000.
    scrollState.current = Word(target - delta);
    return ScrollEvent(cause, delta);
}

void UIW_SCROLL_BAR::Send(const UI_EVENT &event)
{
    // A support bar that has no parent handles the event itself, so that it is not lost.
    if (Support() && parent)
        parent->HandleEvent(event);
    else
        HandleEvent(event);
}

void UIW_SCROLL_BAR::Send(std::uint16_t cause, int change)
{
    // The window gets the change unclamped, and the bar's own value waits for the state the window
    // sends back. Only the bar's own path goes through OwnChange, which may already move the
    // value.
    if (Support() && parent)
        parent->HandleEvent(ScrollEvent(cause, change));
    else
        HandleEvent(OwnChange(cause, change));
}

// ---------------------------------------------------------------------------------------
// Set-up and layout
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_SCROLL_BAR::SetUp(const UI_EVENT &event)
{
    // This flag is what Live() reads: Drag then scrolls on every step of the pointer instead of
    // waiting for the release.
    if (!Support()) windowFlags |= WINF_TRACK_POINTER;
    if (Support() && parent)
    {
        // The bar makes itself known to the window before its own set-up goes on. A corner has
        // neither direction bit and registers nothing.
        if (scrollFlags & SCRF_VERTICAL)
            parent->Query(QUERY_SET_VT_SCROLL_BAR, this, 0);
        else if (scrollFlags & SCRF_HORIZONTAL)
            parent->Query(QUERY_SET_HZ_SCROLL_BAR, this, 0);
    }
    // Lists and text fields follow the thumb as it is dragged.
    if (parent && (parent->IsKindOf(ID_LIST) || parent->IsKindOf(ID_TEXT))) windowFlags |= WINF_TRACK_POINTER;
    return UIW_WINDOW::HandleEvent(event);
}

EVENT_TYPE UIW_SCROLL_BAR::LayOut(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = event.eventType;
    // Track() reads the first of these rectangles, and they describe the old region, so they go
    // before the region changes.
    clientRects.DeleteAll();
    // The plain object's handler is called, not the window's, because the bar narrows its region
    // and places its members itself below.
    UI_WINDOW_OBJECT::HandleEvent(event);

    const bool corner = (scrollFlags & SCRF_CORNER) != 0;
    const bool full = (flags & OBJF_FULL_REGION) != 0;
    UI_RECT &r = region;
    if (TextDisplay())
    {
        if (corner || Vertical())
        {
            // On a text display the bar shrinks to one column or row. With OBJF_FULL_REGION it
            // keeps the right or bottom edge, otherwise the left or top.
            if (full)
                r.left = r.right;
            else
                r.right = r.left;
        }
        if (corner || (scrollFlags & SCRF_HORIZONTAL))
        {
            if (full)
                r.top = r.bottom;
            else
                r.bottom = r.top;
        }
    }
    else
    {
        // The region grows before the thickness is measured, so the thickness counts from the
        // grown edge: a right edge of 100 becomes 101, and a vertical bar's left edge is then 85.
        if (full && (flags & OBJF_BORDER))
            r = {Word(r.left - 1), Word(r.top - 1), Word(r.right + 1), Word(r.bottom + 1)};
        // The corner passes this test and the horizontal one below, so it is cut in both
        // directions and ends 17 pixels square.
        if (corner || Vertical())
        {
            if (full)
                r.left = Word(r.right - 16);
            else
                r.right = Word(r.left + 16);
        }
        if (corner || (scrollFlags & SCRF_HORIZONTAL))
        {
            if (full)
                r.top = Word(r.bottom - 16);
            else
                r.bottom = Word(r.top + 16);
        }
    }

    UI_RECT track = region;
    if (!TextDisplay())
    {
        if (flags & OBJF_BORDER)
            track = {Word(track.left + 1), Word(track.top + 1), Word(track.right - 1),
                     Word(track.bottom - 1)};
        // Draw surrounds the groove with a band of 4 pixels and an edge of 1. The ends move in by
        // the same 5, which keeps the thumb's travel within the groove.
        if (Slider() && Vertical())
        {
            track.top = Word(track.top + 5);
            track.bottom = Word(track.bottom - 5);
        }
        else if (Slider())
        {
            track.left = Word(track.left + 5);
            track.right = Word(track.right - 5);
        }
    }
    clientRects.InsertBefore(nullptr,
                             new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(screenId), track));

    // The arrows come before the thumb: each full-region one cuts its place out of the track, so
    // the first free rectangle is the space between them by the time the child is laid out.
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *support = Object(node);
        support->HandleEvent(event);
        if (support->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), support->region, false);
    }
    // The widening below runs once per child, so it relies on the thumb being the only one; a
    // second child would push the track's ends out by another pixel.
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        Object(node)->HandleEvent(event);
        // The track's ends lie under the arrows' frames.
        if (!TextDisplay() && !Slider() && clientRects.first)
        {
            UI_RECT &rest = static_cast<UI_RECT_NODE *>(clientRects.first)->region;
            if (Vertical())
            {
                rest.top = Word(rest.top - 1);
                rest.bottom = Word(rest.bottom + 1);
            }
            else
            {
                rest.left = Word(rest.left - 1);
                rest.right = Word(rest.right + 1);
            }
        }
    }

    // The bar sends itself its own state as a set event, which places the thumb without calling
    // the user function. A support bar's thumb waits for the window's set event.
    if (!Support())
        HandleEvent(
            UI_EVENT(Vertical() ? SYS_SET_VERTICAL_SCROLL : SYS_SET_HORIZONTAL_SCROLL, 0, scrollState));
    // A slider's thumb reaches outside the bar, so it is clipped as the bar is.
    if (Slider() && thumbButton) thumbButton->clipRegion = clipRegion;
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------

void UIW_SCROLL_BAR::PlaceThumb(bool setEvent)
{
    if (!thumbButton) return;
    UI_RECT &thumb = thumbButton->region;
    const UI_RECT track = Track();
    const bool vertical = Vertical();

    int size = TextDisplay() ? 0 : Along(thumb, vertical);
    // Only a set event gives a support bar's thumb its full shape: the track's width plus a pixel
    // on each side, and a length of 16. A scroll event keeps the size and just moves it.
    if (!TextDisplay() && Support() && !Slider() && setEvent)
    {
        thumb = track;
        if (vertical)
        {
            thumb.left = Word(thumb.left - 1);
            thumb.right = Word(thumb.right + 1);
        }
        else
        {
            thumb.top = Word(thumb.top - 1);
            thumb.bottom = Word(thumb.bottom + 1);
        }
        size = 16;
    }

    // A track shorter than the thumb leaves it no room: it stays at the track's start.
    std::int32_t offset =
        std::int32_t{std::max(0, Along(track, vertical) - size)} * (scrollState.current - scrollState.minimum);
    // Multiplying first keeps the precision: a track of 116 less a thumb of 16 leaves 100, and
    // value 5 of 0 to 10 gives 500 / 10 = 50. An empty range skips the division, which would be by
    // zero.
    if (scrollState.maximum > scrollState.minimum)
        offset /= std::int32_t{scrollState.maximum} - scrollState.minimum;

    // A vertical slider counts upwards, so its offset is taken from the bottom: with the track's
    // bottom at 200, an offset of 50 and a size of 16, the thumb runs from 134 to 150.
    if (vertical && Slider())
    {
        thumb.bottom = Word(track.bottom - offset);
        thumb.top = Word(thumb.bottom - size);
    }
    else if (vertical)
    {
        thumb.top = Word(track.top + offset);
        thumb.bottom = Word(thumb.top + size);
    }
    else
    {
        thumb.left = Word(track.left + offset);
        thumb.right = Word(thumb.left + size);
    }
}

EVENT_TYPE UIW_SCROLL_BAR::Scroll(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool setEvent = ccode == SYS_SET_VERTICAL_SCROLL || ccode == SYS_SET_HORIZONTAL_SCROLL;
    // A set event replaces the whole state, showing and delta included. A scroll event gives only
    // its delta, and the rest of the state it carries is ignored.
    if (setEvent) scrollState = event.detail.scrollState;
    const int delta = setEvent ? 0 : event.detail.scrollState.delta;

    const std::int16_t before = scrollState.current;
    // The sum is made as an int and clamped before it is narrowed, so 32000 plus 1000 stops at the
    // maximum instead of wrapping to a negative value.
    int value = before + delta;
    if (value < scrollState.minimum)
        value = scrollState.minimum;
    else if (value > scrollState.maximum)
        value = scrollState.maximum;
    scrollState.current = Word(value);
    const bool changed = scrollState.current != before;

    const UI_RECT oldThumb = thumbButton ? thumbButton->region : UI_RECT{0, 0, -1, -1};
    PlaceThumb(setEvent);

    if (!setEvent && screenId != 0 && thumbButton)
    {
        // What the thumb left, up to its new edge (which the window then draws again too).
        UI_RECT left = oldThumb;
        const UI_RECT &thumb = thumbButton->region;
        if (Vertical())
        {
            // A positive delta moves a bar's thumb down but a vertical slider's thumb up, hence
            // the two cases. A thumb going from 40..56 to 50..66 leaves 40..50 to be drawn again.
            if ((delta > 0 && !Slider()) || (delta < 0 && Slider()))
                left.bottom = thumb.top;
            else
                left.top = thumb.bottom;
        }
        else if (delta > 0)
            left.right = thumb.left;
        else
            left.left = thumb.right;
        // The bar draws itself only within its region: the edge of a slider's thumb out
        // of it is the window's to show again.
        if (Slider()) EraseOutside(left);
        HandleEvent(UI_EVENT(ActiveStateCode(), 0, left));
    }

    // The end of a drag is reported even when the value stayed the same, so the user function
    // learns that the drag is over. Set events and support bars report nothing here.
    if (!setEvent && !Support() && userCallback && (changed || event.hardwareCode == ACT_PRESS_END))
    {
        // The cause travels in hardwareCode and becomes the report's event type:
        // ACT_PRESS_CONTINUE during a drag, ACT_PRESS_END at its release, 0 for a slider's keys
        // and track clicks.
        UI_EVENT report(static_cast<EVENT_TYPE>(event.hardwareCode), 0, scrollState);
        userCallback(this, report, ACT_ACTIVATE);
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------------------

int UIW_SCROLL_BAR::DeltaForOffset(int offset) const
{
    const bool vertical = Vertical();
    const std::int32_t room =
        Along(Track(), vertical) - (thumbButton ? Along(thumbButton->region, vertical) : 0);
    // A thumb that fills the track cannot move, and the division below needs a positive room.
    if (room <= 0) return 0;
    const std::int32_t range = std::int32_t{scrollState.maximum} - scrollState.minimum;
    // The offset rounded up to whole steps.
    const std::int32_t steps = (std::int32_t{offset} * range + room - 1) / room;
    // Rounding up undoes the rounding down in PlaceThumb. With room 100 and range 3, value 1 sits
    // at offset 33, and (99 + 99) / 100 gives 1 again, where rounding down would give 0. The
    // result is a change from current and is not clamped here.
    return steps - (scrollState.current - scrollState.minimum);
}

EVENT_TYPE UIW_SCROLL_BAR::Press(const UI_EVENT &event, EVENT_TYPE ccode)
{
    const bool editMode = (status & OBJS_EDIT_MODE) != 0;
    // In edit mode a press on a support bar concerns its window, which handles it as a plain
    // object; the qualified call passes over the window's own handler.
    if (editMode && Support() && parent) return parent->UI_WINDOW_OBJECT::HandleEvent(event);
    const UI_POINT point = event.detail.point;
    if (editMode || (scrollFlags & SCRF_CORNER) || !Contains(region, point))
        return UI_WINDOW_OBJECT::HandleEvent(event);

    // The thumb is tested first because the track's ends lie under the arrows' frames: a point
    // shared by the thumb and an arrow starts a drag.
    if (thumbButton && Contains(thumbButton->region, point))
    {
        Drag(event);
        return ccode;
    }
    UIW_SCROLL_BUTTON *arrow = nullptr;
    if (decreaseButton && Contains(decreaseButton->region, point))
        arrow = decreaseButton;
    else if (increaseButton && Contains(increaseButton->region, point))
        arrow = increaseButton;

    const UI_RECT track = Track();
    if (Slider())
    {
        // A click on a slider's track jumps to the point instead of paging. With a track of 0 to
        // 116, a thumb of 16 and a range of 0 to 10, a click at offset 41 gives value 5.
        const int offset = Vertical() ? track.bottom - point.line : point.column - track.left;
        HandleEvent(OwnChange(0, DeltaForOffset(offset)));
        return ccode;
    }

    UI_EVENT scroll;
    // A press on the track leaves arrow null, and decreaseButton may be null too; the second test
    // keeps that match out of this branch.
    if (arrow == decreaseButton && arrow)
        scroll = ScrollEvent(ACT_UP, -scrollState.delta);
    else if (arrow)
        scroll = ScrollEvent(ACT_DOWN, scrollState.delta);
    else
    {
        // Without a thumb, or with the point not before it, the press pages down.
        const bool before = thumbButton && (Vertical() ? point.line < thumbButton->region.top
                                                       : point.column < thumbButton->region.left);
        scroll = before ? ScrollEvent(ACT_PAGE_UP, -scrollState.showing)
                        : ScrollEvent(ACT_PAGE_DOWN, scrollState.showing);
    }
    if (arrow) arrow->HandleEvent(event);
    // The first step is sent at once. Repeat then keeps control until the release and sends the
    // same event again for each further step.
    Send(scroll);
    Repeat(event, scroll, arrow);
    return ccode;
}

void UIW_SCROLL_BAR::Drag(const UI_EVENT &press)
{
    if (!inputManager || !thumbButton) return;
    const bool vertical = Vertical();
    const bool live = Live();
    // A drag that is neither live nor on a text display moves only an outline, and the value
    // changes once, at the release.
    const bool outline = !live && !TextDisplay();
    // This rectangle follows the pointer smoothly, while the thumb itself stands only at places
    // that belong to a value, so the two may differ during the drag.
    UI_RECT work = thumbButton->region;
    UI_POINT anchor = press.detail.point;
    const auto offset = [&]()
    {
        // The offset is measured from the same end as in PlaceThumb, so that DeltaForOffset can
        // turn it back into a value. The track is read afresh because a new layout may move it.
        const UI_RECT track = Track();
        if (vertical && Slider()) return track.bottom - work.bottom;
        return vertical ? work.top - track.top : work.left - track.left;
    };

    if (live && Support())
    {
        thumbButton->buttonStatus |= BTS_PRESSED;
        thumbButton->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    else if (outline)
        display->DrawRectangle(screenId, work.left, work.top, work.right, work.bottom, xorPalette, 1, false,
                               true, &clipRegion);

    UI_EVENT event;
    EVENT_TYPE code = 0;
    UI_DISPLAY_FOLLOWER follower;
    while (code != ACT_PRESS_END)
    {
        // Leaving here means that no release was seen: the final change below is skipped, and
        // changes already sent stand.
        if (inputManager->FetchEvent(event, 0) != 0) break;
        if (follower.Follow())
        {
            // Laid out again on a screen of another size (the text display, which draws
            // no outline): the pointer keeps its distance from where the thumb is now.
            const UI_RECT &thumb = thumbButton->region;
            anchor = {Word(anchor.column + thumb.left - work.left), Word(anchor.line + thumb.top - work.top)};
            work = thumb;
        }
        code = TranslateEvent(event, ID_SCROLL_BAR, true);
        // These events go on to the window manager, so the rest of the program is served while the
        // drag holds the loop. They do not move the thumb.
        if (event.eventType > 9999)
        {
            if (windowManager) windowManager->HandleEvent(event);
            continue;
        }
        // Only the mouse carries a point; a key's detail is no position.
        if (event.eventType != DEV_MOUSE) continue;

        const UI_RECT track = Track();
        const UI_POINT point = event.detail.point;
        // The move is held within the track: with the thumb at 90..106 and the track ending at
        // 116, a pointer move of 30 becomes 10.
        int dx = point.column - anchor.column;
        int dy = point.line - anchor.line;
        if (vertical)
            dx = 0;
        else if (work.left + dx < track.left)
            dx = track.left - work.left;
        else if (work.right + dx > track.right)
            dx = track.right - work.right;
        if (!vertical)
            dy = 0;
        else if (work.top + dy < track.top)
            dy = track.top - work.top;
        else if (work.bottom + dy > track.bottom)
            dy = track.bottom - work.bottom;
        if (dx == 0 && dy == 0) continue;

        const UI_RECT old = work;
        work = {Word(work.left + dx), Word(work.top + dy), Word(work.right + dx), Word(work.bottom + dy)};
        // The anchor moves by the clamped amount, not by the pointer's. After overshooting the end
        // by 20, the pointer must come back those 20 before the thumb moves again, so it keeps its
        // grip on the same spot.
        anchor = {Word(anchor.column + dx), Word(anchor.line + dy)};
        if (outline) display->XorOutlineChange(old, work, screenId, &clipRegion);

        const int delta = DeltaForOffset(offset());
        // A delta of 0 means the rectangle moved within one step of the value, so nothing is sent.
        if (delta != 0 && (TextDisplay() || live)) Send(ACT_PRESS_CONTINUE, delta);
    }

    // Undoes what the start of the drag showed: a live support thumb is released, and an outline
    // drawn a second time in XOR at its last place disappears.
    if (live && Support())
    {
        thumbButton->buttonStatus &= ~BTS_PRESSED;
        thumbButton->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    else if (outline)
        display->DrawRectangle(SCREEN_ID_DIRECT, work.left, work.top, work.right, work.bottom, xorPalette, 1,
                               false, true, &clipRegion);

    // A release off the bar applies no further change.
    if (code == ACT_PRESS_END && Contains(region, event.detail.point))
    {
        const int delta = DeltaForOffset(offset());
        // With no change left, a support bar does not trouble its window and settles its thumb
        // through its own Scroll. A free-standing bar also takes the else path, which reports the
        // end of the drag.
        if (Support() && parent && delta != 0)
            parent->HandleEvent(ScrollEvent(ACT_PRESS_END, delta));
        else
            HandleEvent(OwnChange(ACT_PRESS_END, delta));
    }
}

void UIW_SCROLL_BAR::Repeat(const UI_EVENT &press, const UI_EVENT &scroll, UIW_SCROLL_BUTTON *arrow)
{
    if (!inputManager) return;
    TRV_TIMESTAMP lastStep;
    TRV_TIMESTAMP now;
    // The latest mouse event is kept because most passes of the loop bring none; it starts as the
    // press, so repeating works before the pointer moves.
    UI_EVENT last = press;
    const UI_POINT pressPoint = press.detail.point;

    // Paging goes on until the thumb reaches the point pressed.
    const auto thumbShort = [&]()
    {
        // The thumb is read on each call, since every step may have moved it. Without a thumb,
        // paging stops after the first step.
        if (!thumbButton) return false;
        const UI_RECT &thumb = thumbButton->region;
        if (scroll.hardwareCode == ACT_PAGE_UP)
            return Vertical() ? pressPoint.line < thumb.top : pressPoint.column < thumb.left;
        return Vertical() ? pressPoint.line > thumb.bottom : pressPoint.column > thumb.right;
    };

    EVENT_TYPE code = 0;
    UI_DISPLAY_FOLLOWER follower;
    UI_EVENT input;
    while (code != ACT_PRESS_END)
    {
        now.SetToNow();
        const bool fetched = inputManager->FetchEvent(input, FETCH_NO_WAIT) == 0;
        follower.Follow();
        // Waiting input is used up before a step is considered, so a release already queued ends
        // the loop without one step too many.
        if (fetched)
        {
            code = TranslateEvent(input, ID_SCROLL_BAR, true);
            if (input.eventType > 9999 && windowManager) windowManager->HandleEvent(input);
            // Only the mouse says where the pointer is: a key's detail is no position.
            if (input.eventType == DEV_MOUSE) last = input;
            continue;
        }
        // Without this exit the loop would go on waiting for a release.
        if (HostEnded()) break;
        const UI_POINT point = last.detail.point;
        const bool onArrow = arrow && Contains(arrow->region, point);
        if ((now - lastStep) > repeatRate && Contains(region, point) && (onArrow || (!arrow && thumbShort())))
        {
            if (arrow) arrow->HandleEvent(last);
            Send(scroll);
            lastStep = now;
        }
        else if (arrow && !onArrow)
            // The arrow shows raised while the pointer is off it.
            arrow->HandleEvent(last);
        // Nothing came: sleep until input may come or the next step is due.
        inputManager->IdleWait(UI_INPUT_MANAGER::UntilDue(std::int64_t{repeatRate} - (now - lastStep) + 1));
    }
    // The arrow is given the last mouse event, normally the release, so that it can follow the end
    // of the press.
    if (arrow) arrow->HandleEvent(last);
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

// The change of a vertical slider, which counts upwards; a horizontal one takes the
// opposite.
EVENT_TYPE UIW_SCROLL_BAR::SliderKey(EVENT_TYPE ccode)
{
    // An int is needed: the distance between two 16-bit limits can reach 65535.
    const int range = scrollState.maximum - scrollState.minimum;
    int change = 0;
    switch (ccode)
    {
    case ACT_UP:
    case ACT_LEFT:
        change = scrollState.delta;
        break;
    case ACT_DOWN:
    case ACT_RIGHT:
        change = -scrollState.delta;
        break;
    case ACT_TOP:
        // The whole range is enough to reach the end from any value, because OwnChange clamps the
        // target.
        change = range;
        break;
    case ACT_BOTTOM:
        change = -range;
        break;
    case ACT_PAGE_UP:
        change = scrollState.showing;
        break;
    case ACT_PAGE_DOWN:
        change = -scrollState.showing;
        break;
    default:
        break;
    }
    // For a horizontal slider the sign turns: with delta 5, ACT_LEFT gives 5 above and sends -5,
    // so the value falls.
    HandleEvent(OwnChange(0, Vertical() ? change : -change));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

UI_COLOR_SET UIW_SCROLL_BAR::BandColors(EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *owner = parent ? parent : this;
    // The palette is copied, so the changes below do not touch the one ChoosePalette points to.
    UI_COLOR_SET band = *owner->ChoosePalette(ccode, ID_WINDOW);
    band.foreground = band.background;
    band.monoForeground = band.monoBackground;
    band.cgaForeground = band.cgaBackground;
    return band;
}

void UIW_SCROLL_BAR::EraseOutside(const UI_RECT &area)
{
    if (!display || display->textMode || screenId == 0) return;
    const UI_COLOR_SET band = BandColors(ActiveStateCode());
    const auto paint = [&](int left, int top, int right, int bottom)
    {
        // A side on which the area does not reach past the bar gives an empty strip, which is
        // skipped here.
        if (left > right || top > bottom) return;
        display->DrawRectangle(screenId, Word(left), Word(top), Word(right), Word(bottom), &band, 0, true, false,
                               &clipRegion);
    };
    const UI_RECT &r = region;
    // Above and below the bar, then beside it.
    paint(area.left, area.top, area.right, std::min<int>(area.bottom, r.top - 1));
    paint(area.left, std::max<int>(area.top, r.bottom + 1), area.right, area.bottom);
    const int top = std::max(area.top, r.top), bottom = std::min(area.bottom, r.bottom);
    paint(area.left, top, std::min<int>(area.right, r.left - 1), bottom);
    paint(std::max<int>(area.left, r.right + 1), top, area.right, bottom);
}

EVENT_TYPE UIW_SCROLL_BAR::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display || !Overlap(event.detail.area, region)) return 0;
    UI_SCREEN &screen = *display;
    const UI_COLOR_SET *own = palette ? palette : ChoosePalette(ccode, 0);
    // Both ways out after this call go through EndUpdate; a new early return has to do the same.
    screen.BeginUpdate(screenId, region);
    UI_RECT r = region;

    if (!screen.textMode && Slider())
    {
        // A band in the window's background, the frame, a sunken edge, the groove.
        const UI_COLOR_SET band = BandColors(ccode);
        screen.DrawRectangle(screenId, r.left, r.top, r.right, r.bottom, &band, 4, false, false, &clipRegion);
        r = {Word(r.left + 4), Word(r.top + 4), Word(r.right - 4), Word(r.bottom - 4)};
        DrawBorder(screenId, r, false, ccode);
        const UI_COLOR_SET *dark = ChoosePalette(ccode, PALID_DARK_GREY);
        const UI_COLOR_SET *light = ChoosePalette(ccode, PALID_WHITE);
        screen.DrawLine(screenId, r.left, r.top, r.right, r.top, dark, 1, false, &clipRegion);
        screen.DrawLine(screenId, r.left, r.top, r.left, r.bottom, dark, 1, false, &clipRegion);
        // The light lines start one pixel in, which leaves the ends of the dark lines at the top
        // right and bottom left corners partly in place and gives the sunken look.
        screen.DrawLine(screenId, Word(r.left + 1), r.bottom, r.right, r.bottom, light, 1, false,
                        &clipRegion);
        screen.DrawLine(screenId, r.right, Word(r.top + 1), r.right, r.bottom, light, 1, false, &clipRegion);
        r = {Word(r.left + 1), Word(r.top + 1), Word(r.right - 1), Word(r.bottom - 1)};
        screen.DrawRectangle(screenId, r.left, r.top, r.right, r.bottom, own, 0, true, false, &clipRegion);
        screen.EndUpdate(screenId);
        // The groove was painted whole, over the thumb too, so the thumb has to be drawn again
        // after it.
        if (thumbButton) thumbButton->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return 0;
    }

    if (!screen.textMode && (flags & OBJF_BORDER)) DrawBorder(screenId, r, false, ccode);
    // Only the free rectangles are painted, cut to the damaged area, so the places cut out for the
    // arrows are left alone.
    for (UI_LIST_NODE *node = clientRects.first; node; node = node->next)
    {
        const UI_RECT piece = Intersection(static_cast<UI_RECT_NODE *>(node)->region, event.detail.area);
        if (!piece.IsEmpty())
            screen.DrawRectangle(screenId, piece.left, piece.top, piece.right, piece.bottom, own, 0, true,
                                 false, &clipRegion);
    }
    screen.EndUpdate(screenId);
    return 0;
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_SCROLL_BAR::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_SCROLL_BAR, true);
    switch (ccode)
    {
    case SYS_SETUP:
        return SetUp(event);
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        return LayOut(event);
    case SYS_SCROLL_VERTICAL:
    case SYS_SCROLL_HORIZONTAL:
    case SYS_SET_VERTICAL_SCROLL:
    case SYS_SET_HORIZONTAL_SCROLL:
        return Scroll(event, ccode);
    case ACT_PRESS_BEGIN:
        return Press(event, ccode);
    case ACT_PRESS_CONTINUE:
    // Nothing is done here: Drag and Repeat take the moves and the release straight from the input
    // manager.
    case ACT_PRESS_END:
        return ccode;
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
    case ACT_TOP:
    case ACT_BOTTOM:
    case ACT_PAGE_UP:
    case ACT_PAGE_DOWN:
        // These keys change the value of a slider only. Any other bar passes them to the window
        // but still answers with the translated code.
        if (Slider()) return SliderKey(ccode);
        UIW_WINDOW::HandleEvent(event);
        return ccode;
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}
