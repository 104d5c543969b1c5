// Interactive move and size: a modal loop in which an xor outline follows the mouse or
// the arrow keys, then the object takes the new rectangle and what it uncovered and
// covers is redrawn.
//
// Sections: what may move; limits; the loop; taking the new rectangle.
#include "kernel/window/window_object.hpp"

#include "kernel/window/border_width.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace
{

// Flags of other classes that decide how they may be sized.
constexpr std::uint16_t BUTTON_FIXED_HEIGHT = 0x0020 | 0x0080 | 0x0100; // fitted, check box, radio button
constexpr std::uint16_t SCROLL_VERTICAL = 0x0002;
constexpr std::uint16_t SCROLL_HORIZONTAL = 0x0004;
constexpr std::uint16_t HEADER_COLUMNS = 0x0004;
constexpr std::uint16_t HEADER_ROWS = 0x0008;
constexpr std::uint16_t TOOL_BAR_FIXED = 0x0001; // the tool bar keeps its children where they are

constexpr std::uint16_t LEFT = UI_WINDOW_OBJECT::TRACK_LEFT;
constexpr std::uint16_t RIGHT = UI_WINDOW_OBJECT::TRACK_RIGHT;
constexpr std::uint16_t TOP = UI_WINDOW_OBJECT::TRACK_TOP;
constexpr std::uint16_t BOTTOM = UI_WINDOW_OBJECT::TRACK_BOTTOM;
constexpr std::uint16_t HORIZONTAL_EDGES = LEFT | RIGHT;
constexpr std::uint16_t VERTICAL_EDGES = TOP | BOTTOM;

std::uint16_t FlagsOf(UI_WINDOW_OBJECT *object, std::int16_t classId)
{
    std::uint16_t word = 0;
    if (object) object->Query(QUERY_GET_FLAGS, &word, classId);
    return word;
}

bool IsAnyKindOf(const UI_WINDOW_OBJECT &object, std::initializer_list<std::int16_t> ids)
{
    return std::any_of(ids.begin(), ids.end(), [&](std::int16_t id) { return object.IsKindOf(id) != 0; });
}

// [SECTION] What may move

// Objects that fill their parent's free area stay where the parent put them, except the
// bars that keep a size of their own.
bool MayTrack(UI_WINDOW_OBJECT &object, bool sizing)
{
    if (sizing && object.IsKindOf(ID_ICON)) return false;
    if ((object.flags & OBJF_FULL_REGION) && object.parent)
    {
        const bool ownSize = object.IsKindOf(ID_TABLE_HEADER) || object.IsKindOf(ID_STATUS_BAR) ||
                             (object.IsKindOf(ID_TOOL_BAR) && (FlagsOf(&object, ID_WINDOW) & TOOL_BAR_FIXED));
        if (!ownSize) return false;
    }
    return true;
}

// The edges a size may move, out of the edges asked for. -1: the object cannot be sized.
int SizableEdges(UI_WINDOW_OBJECT &object, std::uint16_t asked)
{
    if (object.IsKindOf(ID_BUTTON))
        return (FlagsOf(&object, ID_BUTTON) & BUTTON_FIXED_HEIGHT) ? asked & HORIZONTAL_EDGES : asked;
    if (object.IsKindOf(ID_SCROLL_BAR))
    {
        const std::uint16_t kind = FlagsOf(&object, ID_SCROLL_BAR);
        if (kind & SCROLL_VERTICAL) return asked & VERTICAL_EDGES;
        if (kind & SCROLL_HORIZONTAL) return asked & HORIZONTAL_EDGES;
        return -1;
    }
    if (object.IsKindOf(ID_TOOL_BAR)) return asked & BOTTOM;
    if (object.IsKindOf(ID_STATUS_BAR)) return asked & TOP;
    if (object.IsKindOf(ID_TABLE_RECORD))
    {
        if (object.parent && object.parent->IsKindOf(ID_TABLE_HEADER))
        {
            const std::uint16_t header = FlagsOf(object.parent, ID_TABLE_HEADER);
            return header & HEADER_COLUMNS ? asked & RIGHT : header & HEADER_ROWS ? asked & BOTTOM : 0;
        }
        return asked & (RIGHT | BOTTOM);
    }
    if (object.IsKindOf(ID_TABLE_HEADER))
    {
        const std::uint16_t header = FlagsOf(&object, ID_TABLE_HEADER);
        return header & HEADER_COLUMNS ? asked & BOTTOM : header & HEADER_ROWS ? asked & RIGHT : 0;
    }
    if ((object.IsKindOf(ID_WINDOW) || object.objectId >= 3000) &&
        !IsAnyKindOf(object, {ID_COMBO_BOX, ID_SPIN_CONTROL}))
        return asked;
    return asked & HORIZONTAL_EDGES;
}

// [SECTION] Limits

struct LIMITS
{
    UI_RECT pointer; // C: the pointer and the object stay in it
    UI_RECT outline; // K: the outline is clipped to it
    int minimumWidth;
    int minimumHeight;
};

LIMITS Limits(UI_WINDOW_OBJECT &object, const UI_SCREEN &screen)
{
    LIMITS limits;
    if (!object.parent)
        limits.pointer = limits.outline = {0, 0, static_cast<std::int16_t>(screen.columns - 1),
                                           static_cast<std::int16_t>(screen.lines - 1)};
    else if (object.flags & OBJF_SUPPORT)
        limits.pointer = limits.outline = object.parent->region;
    else
    {
        limits.pointer = object.clipRegion;
        limits.outline = object.parent->region;
        object.parent->Query(QUERY_GET_CLIENT_REGION, &limits.outline, 0);
    }

    const bool window = object.IsKindOf(ID_WINDOW) != 0;
    const bool barOrList =
        IsAnyKindOf(object, {ID_LIST, ID_TABLE_RECORD, ID_TABLE_HEADER, ID_TOOL_BAR, ID_STATUS_BAR});
    limits.minimumHeight = screen.cellHeight;
    if (object.parent && (!window || barOrList))
        limits.minimumHeight -= screen.spaceAbove + screen.spaceBelow;
    else if (!screen.textMode)
        limits.minimumHeight += 2 * BorderWidth(screen);

    limits.minimumWidth = 2 * screen.cellWidth;
    if (window && !barOrList && !IsAnyKindOf(object, {ID_SCROLL_BAR, ID_GROUP})) limits.minimumWidth *= 6;
    return limits;
}

// [SECTION] The loop

std::int16_t Clamp(int value, int low, int high)
{
    return static_cast<std::int16_t>(std::clamp(value, low, std::max(low, high)));
}

bool Inside(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

bool Outside(const UI_RECT &area, const UI_RECT &limit)
{
    return area.bottom < limit.top || area.top > limit.bottom || area.right < limit.left ||
           area.left > limit.right;
}

// v to the nearest multiple of unit, halves away from zero.
int NearestMultiple(int v, int unit)
{
    if (unit <= 1) return v;
    const int whole = (std::abs(v) + unit / 2) / unit * unit;
    return v < 0 ? -whole : whole;
}

// Whole mini-cells: the movement in mini-cells (truncated), back in pixels rounded away
// from zero.
int WholeMiniCells(int v, std::int32_t numerator, std::int32_t denominator, int cell)
{
    const std::int32_t per = numerator * cell;
    if (per == 0 || denominator == 0) return v;
    const std::int32_t count = static_cast<std::int32_t>(v) * denominator / per;
    return static_cast<int>((count * per + (v < 0 ? 1 - denominator : denominator - 1)) / denominator);
}

UI_RECT Moved(const UI_RECT &area, std::uint16_t edges, int mx, int my)
{
    UI_RECT moved = area;
    if (edges & LEFT) moved.left = static_cast<std::int16_t>(moved.left + mx);
    if (edges & RIGHT) moved.right = static_cast<std::int16_t>(moved.right + mx);
    if (edges & TOP) moved.top = static_cast<std::int16_t>(moved.top + my);
    if (edges & BOTTOM) moved.bottom = static_cast<std::int16_t>(moved.bottom + my);
    return moved;
}

UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

EVENT_TYPE UI_WINDOW_OBJECT::TrackMoveSize(const UI_EVENT &event)
{
    if (!display || !inputManager) return SYS_NONE;
    UI_SCREEN &screen = *display;
    const bool isIcon = IsKindOf(ID_ICON) != 0;
    const bool sizing = event.eventType != ACT_MOVE && !isIcon;
    if (!MayTrack(*this, event.eventType != ACT_MOVE)) return SYS_NONE;
    if (!sizing && (IsKindOf(ID_TABLE_RECORD) || IsKindOf(ID_TABLE_HEADER))) return SYS_NONE;

    std::uint16_t edges = TRACK_ALL_EDGES;
    if (sizing)
    {
        const int allowed = SizableEdges(*this, event.hardwareCode ? event.hardwareCode : RIGHT | BOTTOM);
        if (allowed < 0) return SYS_NONE;
        edges = static_cast<std::uint16_t>(allowed);
    }
    LIMITS limits = Limits(*this, screen);
    const bool editMode = (status & OBJS_EDIT_MODE) != 0;

    // [SECTION] The loop
    // The outline is drawn in its own colour while it is tracked.
    const UI_COLOR_SET *savedXor = xorPalette;
    UI_COLOR_SET trackColours = *savedXor;
    trackColours.foreground = 11;
    xorPalette = &trackColours;
    const bool keyboardStart = event.hardwareCode == 0;
    const bool moveImage = !screen.textMode && keyboardStart;
    const UI_RECT &clip = limits.outline;
    UI_RECT outline;
    // The pointer as the tracking shows it, and the outline drawn where the object is.
    const auto startOutline = [&]()
    {
        if (screen.textMode)
            inputManager->ChangeDeviceState(DEV_MOUSE, DEV_HIDDEN);
        else if (moveImage)
            inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_MOVE);
        outline = region;
        screen.DrawRectangle(SCREEN_ID_DIRECT, outline.left, outline.top, outline.right, outline.bottom,
                             xorPalette, 1, false, true, &clip);
    };
    startOutline();

    UI_POINT start = event.detail.point;
    UI_RECT placed = region; // where the object was when the outline started
    int mx = 0, my = 0;
    bool keepPointer = false;
    UI_EVENT pointer;
    UI_EVENT input;
    EVENT_TYPE code = 0;
    bool pressEnded = false;
    UI_DISPLAY_FOLLOWER follower;
    while (code != ACT_PRESS_END && code != ACT_ACTIVATE && code != ACT_CANCEL)
    {
        if (inputManager->FetchEvent(input, 0) != 0 && HostEnded())
        {
            code = ACT_CANCEL;
            break;
        }
        const bool renewed = follower.Follow();
        if (renewed)
        {
            // The windows were laid out again on a screen of another size: the outline
            // starts again where the object is now, with the movement so far when the new
            // limits leave room for it.
            start.column = static_cast<std::int16_t>(start.column + region.left - placed.left);
            start.line = static_cast<std::int16_t>(start.line + region.top - placed.top);
            placed = region;
            limits = Limits(*this, screen);
            if (Outside(Moved(region, edges, mx, my), limits.pointer)) mx = my = 0;
            startOutline();
            if (trackWatcher) trackWatcher(this, outline);
        }
        code = EventMapLookup(eventMap, input, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                              ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
        const int oldMx = mx, oldMy = my;
        if (code == ACT_PRESS_BEGIN)
        {
            if (!Inside(outline, input.detail.point))
                code = ACT_PRESS_END;
            else
                start = input.detail.point;
        }
        else if (code == ACT_PRESS_CONTINUE)
        {
            pointer = input;
            keepPointer = true;
            const UI_POINT p = {Clamp(input.detail.point.column, limits.pointer.left, limits.pointer.right),
                                Clamp(input.detail.point.line, limits.pointer.top, limits.pointer.bottom)};
            mx = p.column - start.column;
            my = p.line - start.line;
        }
        else if (code >= ACT_UP && code <= ACT_RIGHT)
        {
            if (code == ACT_UP) my -= screen.cellHeight;
            if (code == ACT_DOWN) my += screen.cellHeight;
            if (code == ACT_LEFT) mx -= screen.cellWidth;
            if (code == ACT_RIGHT) mx += screen.cellWidth;
            // A step that would take the object wholly out of its limits is not taken.
            if (Outside(Moved(region, edges, mx, my), limits.pointer))
            {
                mx = oldMx;
                my = oldMy;
            }
        }
        else if (input.eventType >= 10000 && windowManager)
            windowManager->HandleEvent(input);
        if (code == ACT_PRESS_END) pressEnded = true;
        if (mx == oldMx && my == oldMy && !renewed) continue;

        int dx = mx, dy = my;
        if (editMode)
        {
            // A moving left or top edge is not taken past the limits; one already past them
            // (a selection group's margin round members at the window's edge) stays there
            // rather than being pushed back in by a step the other way.
            if (edges & LEFT) dx = std::max(dx, std::min(0, limits.pointer.left - region.left));
            if (edges & TOP) dy = std::max(dy, std::min(0, limits.pointer.top - region.top));
            if (flags & OBJF_MINICELL)
            {
                dx = WholeMiniCells(dx, screen.miniNumeratorX, screen.miniDenominatorX, screen.cellWidth);
                dy = WholeMiniCells(dy, screen.miniNumeratorY, screen.miniDenominatorY, screen.cellHeight);
            }
            else if (!(flags & OBJF_PIXEL))
            {
                dx = NearestMultiple(dx, screen.cellWidth);
                dy = NearestMultiple(dy, screen.cellHeight);
            }
        }
        UI_RECT next = Moved(region, edges, dx, dy);
        if (sizing && !(status & OBJS_MINIMIZED))
        {
            if (next.Width() < limits.minimumWidth)
            {
                next.left = outline.left;
                next.right = outline.right;
            }
            if (next.Height() < limits.minimumHeight)
            {
                next.top = outline.top;
                next.bottom = outline.bottom;
            }
        }
        if (next == outline) continue;
        screen.XorOutlineChange(outline, next, SCREEN_ID_DIRECT, &clip);
        outline = next;
        if (trackWatcher) trackWatcher(this, outline);
    }

    screen.DrawRectangle(SCREEN_ID_DIRECT, outline.left, outline.top, outline.right, outline.bottom,
                         xorPalette, 1, false, true, &clip);
    xorPalette = savedXor;
    if (screen.textMode)
        inputManager->ChangeDeviceState(DEV_MOUSE, DEV_ON);
    else if (moveImage)
        inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    if (pressEnded && !isIcon)
    {
        UI_EVENT release = input;
        release.eventType = ACT_PRESS_END;
        inputManager->PostEvent(release, POST_AT_BACK);
    }

    // [SECTION] Taking the new rectangle
    if (code == ACT_CANCEL || outline == region)
    {
        if (trackWatcher) trackWatcher(this, region);
        return code;
    }
    const UI_RECT old = region;
    relativeRegion.left = static_cast<std::int16_t>(relativeRegion.left + outline.left - old.left);
    relativeRegion.top = static_cast<std::int16_t>(relativeRegion.top + outline.top - old.top);
    relativeRegion.right = static_cast<std::int16_t>(relativeRegion.right + outline.right - old.right);
    relativeRegion.bottom = static_cast<std::int16_t>(relativeRegion.bottom + outline.bottom - old.bottom);

    if (IsKindOf(ID_TABLE_HEADER) && !IsKindOf(ID_TABLE_RECORD))
    {
        // The header's record follows its far edges.
        if (auto *record = static_cast<UI_WINDOW_OBJECT *>(Query(QUERY_GET_FIRST, nullptr, 0)))
        {
            record->relativeRegion.right =
                static_cast<std::int16_t>(record->relativeRegion.right + outline.right - old.right);
            record->relativeRegion.bottom =
                static_cast<std::int16_t>(record->relativeRegion.bottom + outline.bottom - old.bottom);
        }
        if (parent) parent->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }

    UI_WINDOW_OBJECT *root = RootObject(false);
    if (status & OBJS_MINIMIZED)
    {
        if (auto *icon = static_cast<UI_WINDOW_OBJECT *>(Query(QUERY_GET_MINIMIZE_ICON, nullptr, 0)))
            icon->relativeRegion = outline;
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    else
    {
        if (IsKindOf(ID_STATUS_BAR)) HandleEvent(UI_EVENT(SYS_SET_REGION, 0, outline));
        root->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
        if (parent && parent->IsKindOf(ID_TOOL_BAR)) root->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }

    const bool wasInCallback = (status & OBJS_IN_CALLBACK) != 0;
    status |= OBJS_IN_CALLBACK;
    if (parent)
    {
        if (advancedFlags & OBJA_CHILD_WINDOW) parent->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        status |= OBJS_REDRAW;
        if ((!parent->IsKindOf(ID_GROUP) && !editMode) || (flags & OBJF_SUPPORT))
            parent->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, Union(old, outline)));
        else
            parent->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    else
    {
        if (windowManager && windowManager->FrontWindow() != this) windowManager->AddObject(this);
        RedrawDesktop(Union(old, outline), true);
    }
    if (!wasInCallback) status &= ~OBJS_IN_CALLBACK;
    if (trackWatcher) trackWatcher(this, region);

    if (keepPointer)
    {
        pointer.eventType = ACT_POINTER_MOVE;
        inputManager->PostEvent(pointer, POST_AT_FRONT);
    }
    return code;
}
