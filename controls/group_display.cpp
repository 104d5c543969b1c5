// The display half of UIW_GROUP: how Tab and Shift-Tab leave the group, the caption and
// the frame drawn over the window's drawing states, the layout and the repaint.
//
// Sections: HandleEvent; placement; Tab; drawing; EraseCaption.
#include "controls/group.hpp"

#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

#include <algorithm>

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_GROUP::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_GROUP, true);
    switch (ccode)
    {
    case ACT_NEXT:
    case ACT_PREVIOUS:
        return MoveFocus(event, ccode);
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
    case SYS_LOSE_CURRENT:
        return ShowState(event, ccode);
    case SYS_RELAYOUT:
    case SYS_ATTACH:
        clientRects.DeleteAll();
        return UIW_WINDOW::HandleEvent(event);
    case SYS_REPAINT:
        return Repaint(event, ccode);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

void UIW_GROUP::PlaceChild(UI_WINDOW_OBJECT *object)
{
    UIW_WINDOW::PlaceChild(object);
    if (!object || object == this || (object->flags & OBJF_SUPPORT) || !display || display->textMode) return;
    // The frame runs along the region's edges, where members laid out from the first column
    // or as wide as the group stand; the group draws it over them, and they stay off it.
    UI_RECT &clip = object->clipRegion;
    clip.left = std::max<std::int16_t>(clip.left, static_cast<std::int16_t>(region.left + 1));
    clip.right = std::min<std::int16_t>(clip.right, static_cast<std::int16_t>(region.right - 1));
    clip.bottom = std::min<std::int16_t>(clip.bottom, static_cast<std::int16_t>(region.bottom - 1));
}

// ---------------------------------------------------------------------------------------
// Tab
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_GROUP::MoveFocus(const UI_EVENT &event, EVENT_TYPE ccode)
{
    // Without WINF_NO_WRAP the group is one stop: the arrow keys move inside it.
    if (!(windowFlags & WINF_NO_WRAP)) return SYS_NONE;
    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    if (answer == ccode) return answer;

    // The end was reached: the next entry starts at the first (or last) selectable child.
    window_members::StartOver(*this, ccode == ACT_NEXT);
    return SYS_NONE;
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

EVENT_TYPE UIW_GROUP::ShowState(const UI_EVENT &event, EVENT_TYPE)
{
    if (!display) return UIW_WINDOW::HandleEvent(event);
    UI_SCREEN &screen = *display;
    const bool caption = text && text[0];
    const int cellWidth = screen.cellWidth, cellHeight = screen.cellHeight;
    const int w = caption ? screen.MeasureTextWidth(text, screenId, font) + 2 * cellWidth : 0;
    const UI_RECT &r = region;

    if (screen.textMode)
    {
        UI_WINDOW_OBJECT::HandleEvent(event);
        screen.BeginUpdate(screenId, r);
        const UI_RECT &area = event.detail.area;
        const UI_RECT piece = {std::max(r.left, area.left), std::max(r.top, area.top),
                               std::min(r.right, area.right), std::min(r.bottom, area.bottom)};
        if (piece.left <= piece.right && piece.top <= piece.bottom)
            screen.DrawRectangle(screenId, piece.left, piece.top, piece.right, piece.bottom, palette, 0, true,
                                 false, &clipRegion);
        const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
        if (caption)
            screen.DrawText(screenId, static_cast<std::int16_t>(r.left + 1), r.top, text, palette, -1, false,
                            false, &clipRegion, 1);
        screen.EndUpdate(screenId);
        return answer;
    }

    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    // The caption and the frame have the colours of a prompt, unless the group itself
    // cannot be selected.
    palette = ChoosePalette(answer, (flags & OBJF_NON_SELECTABLE) ? ID_GROUP : ID_PROMPT);
    const int x0 = r.left + 2 * cellWidth;
    const int y = r.top + cellHeight / 2;
    if (caption)
        screen.DrawText(screenId, static_cast<std::int16_t>(x0 + cellWidth),
                        static_cast<std::int16_t>(r.top + cellHeight / 4), text, palette, -1, false, false,
                        &clipRegion, 1);
    // An open outline: its last point stops short of its first, which leaves the gap for
    // the caption in the top line.
    const auto line = static_cast<std::int16_t>(y);
    const auto gapLeft = static_cast<std::int16_t>(x0), gapRight = static_cast<std::int16_t>(x0 + w);
    // clang-format off
    const std::int16_t points[] = {gapRight, line, r.right, line, r.right, r.bottom,
                                   r.left, r.bottom, r.left, line, gapLeft, line};
    // clang-format on
    screen.DrawPolygon(screenId, 6, points, palette, false, false, &clipRegion);
    return answer;
}

EVENT_TYPE UIW_GROUP::Repaint(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (screenId == 0) return ccode;
    UI_EVENT whole = event;
    whole.detail.area = region;
    UIW_WINDOW::Draw(whole, ccode);
    HandleEvent(UI_EVENT(ActiveStateCode(), 0, region));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// EraseCaption
// ---------------------------------------------------------------------------------------

void UIW_GROUP::EraseCaption()
{
    if (screenId == 0 || !display) return;
    UI_SCREEN &screen = *display;
    // A missing palette would ask the text display for a shadow.
    const UI_COLOR_SET *band = palette ? palette : ChoosePalette(ActiveStateCode(), 0);
    screen.BeginUpdate(screenId, region);
    screen.DrawRectangle(screenId, region.left, region.top, region.right,
                         static_cast<std::int16_t>(region.top + screen.cellHeight), band, 0, true, false,
                         &clipRegion);
    screen.EndUpdate(screenId);
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}
