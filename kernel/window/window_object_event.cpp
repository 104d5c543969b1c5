// The event handling every window object inherits, and the user call-back step.
//
// Sections:
//   Helpers            rectangles, the press timing, posting
//   Life cycle         set-up, attach, the draw codes, repaint, region changes, new screen
//   Keys               help, arrow keys to the nearest sibling
//   Mouse              presses, drag and drop, the edit-mode protocol
//   HandleEvent        the dispatch
//   RunUserCallback
#include "kernel/window/window_object.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <iterator>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// Window flags of the parent that the base handling reads.
constexpr std::uint16_t WINDOW_NO_WRAP = 0x0001;
constexpr std::uint16_t WINDOW_MULTI_SELECT = 0x0002;
// A button flag: selecting the button leaves its selection alone.
constexpr std::uint16_t BUTTON_NO_LATCH = 0x0001;
// The raw code TWB_EVENT_PLACE_OBJECT carries for a left press.
constexpr std::uint16_t PLACE_LEFT_PRESS = 0x1100;

bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

bool Overlap(const UI_RECT &a, const UI_RECT &b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

UI_RECT Union(const UI_RECT &a, const UI_RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::uint16_t WindowFlags(UI_WINDOW_OBJECT *window)
{
    std::uint16_t windowFlags = 0;
    if (window) window->Query(QUERY_GET_FLAGS, &windowFlags, ID_WINDOW);
    return windowFlags;
}

UI_WINDOW_OBJECT *FirstChild(UI_WINDOW_OBJECT *window)
{
    return static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_GET_FIRST, nullptr, 0));
}

UI_WINDOW_OBJECT *Next(UI_WINDOW_OBJECT *object)
{
    return static_cast<UI_WINDOW_OBJECT *>(object->next);
}

// The time of the last press and a scratch "now", shared by every object. Made at the
// first event any object handles, after the locale they read, so that they also go
// before it at the program's end.
struct PRESS_TIMES
{
    TRV_TIMESTAMP lastPress;
    TRV_TIMESTAMP now;
    // The edit-mode object the press still held began on, null when none is held
    // (compared, never followed).
    const UI_WINDOW_OBJECT *pressed = nullptr;
};

PRESS_TIMES &PressTimes()
{
    static PRESS_TIMES times;
    return times;
}

// Whether this press follows the last recorded one within the double-click rate; when
// it does not, it becomes the last. A clock set back makes no double click: the press
// is recorded instead, so the next one is timed from it.
bool IsDoubleClick()
{
    PRESS_TIMES &times = PressTimes();
    times.now.SetToNow();
    const std::int32_t elapsed = times.now - times.lastPress;
    if (elapsed >= 0 && elapsed < UI_WINDOW_OBJECT::doubleClickRate) return true;
    times.lastPress = times.now;
    return false;
}

// Whether a release on object ends a press that began on it (or on nothing the press
// times know of); the press is over either way.
bool EndsOwnPress(const UI_WINDOW_OBJECT &object)
{
    PRESS_TIMES &times = PressTimes();
    const bool own = !times.pressed || times.pressed == &object;
    times.pressed = nullptr;
    return own;
}

void PostAtBack(const UI_EVENT &event)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->PostEvent(event, POST_AT_BACK);
}

void PostEditorEvent(EVENT_TYPE type, UI_WINDOW_OBJECT *object)
{
    UI_EVENT event(type, static_cast<std::uint16_t>(object->objectId));
    event.detail.payload = object;
    PostAtBack(event);
}

void SetMousePointer(EVENT_TYPE image)
{
    if (UI_WINDOW_OBJECT::inputManager) UI_WINDOW_OBJECT::inputManager->SendToDevice(DEV_MOUSE, image);
}

UI_WINDOW_OBJECT *DragObject()
{
    return UI_WINDOW_OBJECT::windowManager ? UI_WINDOW_OBJECT::windowManager->dragObject : nullptr;
}

// The selected children of a list, and the last of them.
int SelectedChildren(UI_WINDOW_OBJECT *list, UI_WINDOW_OBJECT **selected)
{
    int count = 0;
    for (UI_WINDOW_OBJECT *child = FirstChild(list); child; child = Next(child))
        if (child->status & OBJS_SELECTED)
        {
            ++count;
            if (selected) *selected = child;
        }
    return count;
}

const TRV_ICHAR *TextOf(UI_WINDOW_OBJECT *object)
{
    return static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr, 0));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------

namespace
{

// An object without a number takes the next one of its root, whose own number id counts
// them; without a string id it becomes "FIELD_" and that number.
void NumberObject(UI_WINDOW_OBJECT &object)
{
    if (object.numberId != 0 || !object.parent) return;
    UI_WINDOW_OBJECT *root = object.parent->RootObject();
    const std::uint16_t number = root->numberId != 0 ? root->numberId : 1;
    root->numberId = static_cast<std::uint16_t>(number + 1);
    object.numberId = number;
    if (object.stringId[0] == 0)
    {
        TRV_ICHAR text[UI_WINDOW_OBJECT::STRING_ID_SIZE] = u"FIELD_";
        FormatInteger(number, text + TextLength(text), 10, 1);
        object.SetStringId(text);
    }
}

void PlaceObject(UI_WINDOW_OBJECT &object)
{
    object.status |= OBJS_REDRAW;
    const bool ownArea = !object.parent || (object.advancedFlags & (OBJA_TEMPORARY | OBJA_CHILD_WINDOW));
    if (object.screenId == 0)
        object.screenId = ownArea ? ++UI_WINDOW_OBJECT::nextScreenId : object.parent->screenId;
    if (!object.parent || (object.advancedFlags & OBJA_TEMPORARY))
    {
        object.PlaceChild(&object);
        return;
    }
    object.parent->PlaceChild(&object);
    // A group's caption sits in its top line: its children move up a little.
    if (object.parent->IsKindOf(ID_GROUP) && UI_WINDOW_OBJECT::display)
    {
        const int shift = UI_WINDOW_OBJECT::display->cellHeight / 4;
        object.region.top = static_cast<std::int16_t>(object.region.top - shift);
        object.region.bottom = static_cast<std::int16_t>(object.region.bottom - shift);
    }
}

// The draw codes: the object follows the focus, takes the palette of its new state and,
// when something changed or the event's area reaches it, is drawn (for classes that the
// base draws). The answer is the user call-back's for SYS_SHOW_CURRENT and
// SYS_LOSE_CURRENT.
EVENT_TYPE ShowState(UI_WINDOW_OBJECT &object, const UI_EVENT &event, EVENT_TYPE ccode)
{
    std::uint16_t &status = object.status;
    if (ccode == SYS_SHOW_CURRENT)
    {
        if (object.parent && (object.parent->status & OBJS_REDRAW)) status |= OBJS_REDRAW;
        if (!(status & OBJS_CURRENT)) status |= OBJS_REDRAW;
        status |= OBJS_CURRENT;
    }
    else if (ccode == SYS_LOSE_CURRENT)
    {
        if (status & OBJS_CURRENT) status |= OBJS_REDRAW;
        status &= ~OBJS_CURRENT;
    }

    const UI_COLOR_SET *chosen = object.ChoosePalette(ccode, 0);
    if ((status & OBJS_REDRAW) || chosen != object.palette ||
        (ccode != SYS_LOSE_CURRENT && Overlap(event.detail.area, object.region)))
    {
        status |= OBJS_REDRAW;
        object.palette = chosen;
    }
    if (object.IsKindOf(ID_LIST))
        object.palette = PaletteMapLookup(object.paletteMap, 0, ID_LIST_ITEM, ID_WINDOW_OBJECT,
                                          ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);

    EVENT_TYPE answer = ccode;
    if (!(status & OBJS_IN_CALLBACK) && (ccode == SYS_SHOW_CURRENT || ccode == SYS_LOSE_CURRENT))
        answer = object.RunUserCallback(event, ccode);

    if ((status & OBJS_REDRAW) && (status & OBJS_BASE_DRAW) && UI_WINDOW_OBJECT::display)
    {
        UI_WINDOW_OBJECT::display->BeginUpdate(object.screenId, object.region);
        // Draw takes the draw code itself: the call-back's answer says nothing about the
        // state the object is in.
        if (object.Draw(event, ccode) != 0) status &= ~OBJS_REDRAW;
        UI_WINDOW_OBJECT::display->EndUpdate(object.screenId);
    }
    return answer;
}

void Repaint(UI_WINDOW_OBJECT &object)
{
    if (object.screenId != 0)
    {
        const bool wasInCallback = (object.status & OBJS_IN_CALLBACK) != 0;
        object.status |= OBJS_REDRAW | OBJS_IN_CALLBACK;
        object.HandleEvent(UI_EVENT(object.ActiveStateCode(), 0, object.region));
        if (!wasInCallback) object.status &= ~OBJS_IN_CALLBACK;
    }
    else if (object.parent && object.parent->screenId != 0)
        object.parent->HandleEvent(UI_EVENT(object.parent->ActiveStateCode(), 0, object.region));
}

// v / d rounded to the nearest, truncating as the stored units are computed.
std::int32_t Nearest(std::int32_t v, std::int32_t d)
{
    return d == 0 ? v : (v + d / 2) / d;
}

// SYS_NEW_SCREEN: the display is about to change. A region converted for a graphics
// display goes back to the units it was stored in, so that the next SYS_SETUP converts
// it for the new display. Pixel objects keep their pixels: their region was never
// scaled. Mini-cells come back as a record stores them: by size and near edge, rounded,
// so that the far edges, which end inside their last mini-cell, do not lose one.
void ReturnToStoredUnits(UI_WINDOW_OBJECT &object)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    UI_RECT area = object.relativeRegion;
    if (screen && !screen->textMode && (object.status & OBJS_CONVERTED) && !(object.flags & OBJF_PIXEL))
    {
        const std::int32_t cellWidth = std::max<std::int32_t>(1, screen->cellWidth);
        const std::int32_t cellHeight = std::max<std::int32_t>(1, screen->cellHeight);
        if (object.flags & OBJF_MINICELL)
        {
            const std::int32_t nx = screen->miniNumeratorX, dx = screen->miniDenominatorX;
            const std::int32_t ny = screen->miniNumeratorY, dy = screen->miniDenominatorY;
            const std::int32_t w = Nearest((area.right - area.left + 1) * dx / cellWidth, nx);
            const std::int32_t h = Nearest((area.bottom - area.top + 1) * dy / cellHeight, ny);
            const std::int32_t left = Nearest(area.left * dx / cellWidth, nx);
            const std::int32_t bottom = Nearest(area.bottom * dy / cellHeight, ny);
            area = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(bottom - h + 1),
                    static_cast<std::int16_t>(left + w - 1), static_cast<std::int16_t>(bottom)};
        }
        else
        {
            const std::int32_t w = (area.right - area.left) / cellWidth;
            const std::int32_t h = (area.bottom - area.top) / cellHeight;
            const std::int32_t left = area.left / cellWidth;
            const std::int32_t bottom = area.bottom / cellHeight;
            area = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(bottom - h),
                    static_cast<std::int16_t>(left + w), static_cast<std::int16_t>(bottom)};
        }
        object.status = static_cast<std::uint16_t>((object.status & ~OBJS_CONVERTED) | OBJS_REDRAW);
    }
    object.relativeRegion = area;
    object.region = area;
    object.screenId = 0;
}

} // namespace

void UI_WINDOW_OBJECT::RedrawDesktop(UI_RECT area, bool growForShadows)
{
    if (!display) return;
    UI_SCREEN &screen = *display;
    const UI_RECT wholeScreen = {0, 0, static_cast<std::int16_t>(screen.columns - 1),
                                 static_cast<std::int16_t>(screen.lines - 1)};
    UI_WINDOW_OBJECT *back = windowManager ? windowManager->FrontWindow() : nullptr;
    while (back && back->next)
        back = Next(back);
    auto toFront = [](UI_WINDOW_OBJECT *window) { return static_cast<UI_WINDOW_OBJECT *>(window->previous); };

    screen.BeginUpdate(SCREEN_ID_DESKTOP, wholeScreen);
    screen.AssignScreenArea(SCREEN_ID_DESKTOP, wholeScreen.left, wholeScreen.top, wholeScreen.right,
                            wholeScreen.bottom);
    for (UI_WINDOW_OBJECT *window = back; window; window = toFront(window))
        window->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
    screen.DrawRectangle(SCREEN_ID_DESKTOP, area.left, area.top, area.right, area.bottom, backgroundPalette,
                         0, true, false, nullptr);
    for (UI_WINDOW_OBJECT *window = back; window; window = toFront(window))
    {
        if (window == this)
            window->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window->region));
        else if (Overlap(window->region, area))
        {
            window->HandleEvent(UI_EVENT(SYS_SHOW_INACTIVE, 0, area));
            // The window's shadow lies one column right and one line below it.
            if (growForShadows && screen.textMode)
                area = Union(area, {window->region.left, window->region.top,
                                    static_cast<std::int16_t>(window->region.right + 1),
                                    static_cast<std::int16_t>(window->region.bottom + 1)});
        }
    }
    screen.EndUpdate(SCREEN_ID_DESKTOP);
}

namespace
{

void SetRegion(UI_WINDOW_OBJECT &object, const UI_EVENT &event)
{
    const bool wasInCallback = (object.status & OBJS_IN_CALLBACK) != 0;
    object.status |= OBJS_IN_CALLBACK;
    const UI_RECT old = object.region;
    object.relativeRegion = event.detail.area;
    object.RootObject(false)->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // A window behind drawn again draws its objects whole, also over the shadow of one
    // in front of it, which is drawn again then.
    if (!object.parent)
        object.RedrawDesktop(old, true);
    else
    {
        if (object.advancedFlags & OBJA_CHILD_WINDOW)
            object.parent->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        object.status |= OBJS_REDRAW;
        object.parent->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, Union(old, object.region)));
    }
    if (!wasInCallback) object.status &= ~OBJS_IN_CALLBACK;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

namespace
{

EVENT_TYPE ShowHelp(UI_WINDOW_OBJECT &object)
{
    // An object that has no topic of its own leaves the question to its parent.
    if (object.parent && object.helpContext == 0) return SYS_NONE;
    if (UI_WINDOW_OBJECT::helpSystem)
        UI_WINDOW_OBJECT::helpSystem->ShowHelp(UI_WINDOW_OBJECT::windowManager, object.helpContext);
    return ACT_HELP;
}

// How one arrow key sorts the siblings (O this object, B the sibling) and which of each
// class is the nearest. The wrap class W holds what lies past the window's far end in
// reading order, the in-line class N what shares the object's line (or column), the
// fallback class F the rest. A sibling whose edge meets the object's shares its line:
// one-line fields side by side on the text display have top == bottom, and a strict
// test would put them in F, so that a window without wrapping could never move between
// them.
struct ARROW_RULE
{
    EVENT_TYPE key;
    bool (*isWrap)(const UI_RECT &o, const UI_RECT &b);
    bool (*isInLine)(const UI_RECT &o, const UI_RECT &b);
    // Whether b is strictly nearer than best, for W and F, and for N.
    bool (*beatsWrapOrFallback)(const UI_RECT &b, const UI_RECT &best);
    bool (*beatsInLine)(const UI_RECT &b, const UI_RECT &best);
};

const ARROW_RULE ARROW_RULES[] = {
    {ACT_LEFT,
     [](const UI_RECT &o, const UI_RECT &b)
     { return b.top > o.bottom || (b.bottom >= o.top && b.left > o.left); },
     [](const UI_RECT &o, const UI_RECT &b) { return o.top <= b.bottom; },
     [](const UI_RECT &b, const UI_RECT &best)
     { return b.bottom > best.bottom || (b.bottom == best.bottom && b.right > best.right); },
     [](const UI_RECT &b, const UI_RECT &best) { return b.right > best.right; }},
    {ACT_RIGHT,
     [](const UI_RECT &o, const UI_RECT &b)
     { return b.bottom < o.top || (b.top <= o.bottom && b.right < o.right); },
     [](const UI_RECT &o, const UI_RECT &b) { return b.top <= o.bottom; },
     [](const UI_RECT &b, const UI_RECT &best)
     { return b.top < best.top || (b.top == best.top && b.left < best.left); },
     [](const UI_RECT &b, const UI_RECT &best) { return b.left < best.left; }},
    {ACT_UP,
     [](const UI_RECT &o, const UI_RECT &b)
     { return b.left > o.right || (b.right >= o.left && b.top > o.top); },
     [](const UI_RECT &o, const UI_RECT &b) { return o.left <= b.right; },
     [](const UI_RECT &b, const UI_RECT &best)
     { return b.right > best.right || (b.right == best.right && b.bottom > best.bottom); },
     [](const UI_RECT &b, const UI_RECT &best) { return b.bottom > best.bottom; }},
    {ACT_DOWN,
     [](const UI_RECT &o, const UI_RECT &b)
     { return b.right < o.left || (b.left <= o.right && b.bottom < o.bottom); },
     [](const UI_RECT &o, const UI_RECT &b) { return b.left <= o.right; },
     [](const UI_RECT &b, const UI_RECT &best)
     { return b.left < best.left || (b.left == best.left && b.top < best.top); },
     [](const UI_RECT &b, const UI_RECT &best) { return b.top < best.top; }},
};
static_assert(std::size(ARROW_RULES) == ACT_RIGHT - ACT_UP + 1, "one rule per arrow key");

EVENT_TYPE MoveToSibling(UI_WINDOW_OBJECT &object, EVENT_TYPE key)
{
    UI_WINDOW_OBJECT *parent = object.parent;
    if (!parent || parent->IsKindOf(ID_TABLE_RECORD)) return SYS_NONE;
    const ARROW_RULE *rule = std::find_if(std::begin(ARROW_RULES), std::end(ARROW_RULES),
                                          [key](const ARROW_RULE &r) { return r.key == key; });

    UI_WINDOW_OBJECT *wrap = nullptr, *inLine = nullptr, *fallback = nullptr;
    const UI_RECT &o = object.region;
    for (UI_WINDOW_OBJECT *sibling = FirstChild(parent); sibling; sibling = Next(sibling))
    {
        if (sibling == &object || (sibling->flags & OBJF_NON_SELECTABLE) ||
            (sibling->advancedFlags & OBJA_NEVER_CURRENT))
            continue;
        const UI_RECT &b = sibling->region;
        if (rule->isWrap(o, b))
        {
            if (!wrap || rule->beatsWrapOrFallback(b, wrap->region)) wrap = sibling;
        }
        else if (rule->isInLine(o, b))
        {
            if (!inLine || rule->beatsInLine(b, inLine->region)) inLine = sibling;
        }
        else if (!inLine && (!fallback || rule->beatsWrapOrFallback(b, fallback->region)))
            fallback = sibling;
    }

    // WINF_NO_WRAP keeps the focus on the object's own line (or column): without a
    // sibling in line it stays where it is.
    if (!inLine && ((WindowFlags(parent) & WINDOW_NO_WRAP) || (!fallback && !wrap))) return -1;
    UI_WINDOW_OBJECT *target = inLine ? inLine : fallback ? fallback : wrap;
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    add.detail.payload = target;
    parent->HandleEvent(add);
    return key;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------

namespace
{

bool Draggable(const UI_WINDOW_OBJECT &object)
{
    return (object.advancedFlags & (OBJA_DRAG_MOVE | OBJA_DRAG_COPY)) != 0;
}

// The drop code of a release over a target, by what the dragged object allows.
EVENT_TYPE DropCode(const UI_WINDOW_OBJECT &dragged, EVENT_TYPE ccode)
{
    const bool moves = (dragged.advancedFlags & OBJA_DRAG_MOVE) != 0;
    const bool copies = (dragged.advancedFlags & OBJA_DRAG_COPY) != 0;
    if (ccode == ACT_PRESS_END && moves) return copies ? SYS_DROP_EITHER : SYS_DROP_MOVE;
    return SYS_DROP_COPY;
}

EVENT_TYPE DragOverCode(const UI_WINDOW_OBJECT &dragged, EVENT_TYPE ccode)
{
    const std::uint16_t kinds = dragged.advancedFlags & (OBJA_DRAG_MOVE | OBJA_DRAG_COPY);
    if (ccode == ACT_PRESS_CONTINUE) return kinds == OBJA_DRAG_COPY ? SYS_DRAG_COPY : SYS_DRAG_MOVE;
    return kinds == OBJA_DRAG_MOVE ? SYS_DRAG_MOVE : SYS_DRAG_COPY;
}

// A button held or released while the desktop drags something: a drag-over or a drop
// for the object under the pointer, the no-drop pointer anywhere else.
void PressWhileDragging(UI_WINDOW_OBJECT &object, const UI_EVENT &event, EVENT_TYPE ccode,
                        UI_WINDOW_OBJECT &dragged)
{
    const bool target = (object.advancedFlags & OBJA_DROP_TARGET) != 0;
    EVENT_TYPE code = SYS_NONE;
    if ((ccode == ACT_PRESS_END || ccode == ACT_DROP_COPY) && target && &object != &dragged)
        code = DropCode(dragged, ccode);
    else if ((ccode == ACT_PRESS_CONTINUE || ccode == ACT_DRAG_COPY) && (target || &object == &dragged))
        code = DragOverCode(dragged, ccode);
    if (code == SYS_NONE)
    {
        SetMousePointer(POINTER_NO_DROP);
        return;
    }
    if (object.userCallback && &object != &dragged && object.RunUserCallback(event, code) != SYS_NONE) return;
    object.HandleEvent(UI_EVENT(code, 0, event.detail.point));
}

// The edit-mode press: a press near an edge sizes the object by that edge, anywhere else
// it moves it. The editor is told what was pressed and where.
void EditModePress(UI_WINDOW_OBJECT &object, const UI_EVENT &event)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    const UI_RECT &r = object.region;
    int mx, my;
    if (!screen || screen->textMode)
    {
        mx = r.left == r.right ? 0 : 1;
        my = 0;
    }
    else
        mx = my = r.Width() > 10 ? 5 : 1;

    const UI_POINT p = event.detail.point;
    UI_EVENT track(ACT_MOVE, UI_WINDOW_OBJECT::TRACK_ALL_EDGES, p);
    const bool inside = p.column >= r.left + mx && p.column <= r.right - mx && p.line >= r.top + my &&
                        p.line <= r.bottom - my;
    if (!inside)
    {
        std::uint16_t edges = 0;
        if (p.column <= r.left + mx)
            edges |= UI_WINDOW_OBJECT::TRACK_LEFT;
        else if (p.column >= r.right - mx)
            edges |= UI_WINDOW_OBJECT::TRACK_RIGHT;
        if (p.line <= r.top + my)
            edges |= UI_WINDOW_OBJECT::TRACK_TOP;
        else if (p.line >= r.bottom - my)
            edges |= UI_WINDOW_OBJECT::TRACK_BOTTOM;
        track = UI_EVENT(ACT_SIZE, edges, p);
    }
    if (object.parent) object.TrackMoveSize(track);

    PostEditorEvent(TWB_EVENT_SELECT_OBJECT, &object);
    PostAtBack(UI_EVENT(TWB_EVENT_PLACE_OBJECT, PLACE_LEFT_PRESS, p));
    if (object.parent && IsDoubleClick()) PostEditorEvent(TWB_EVENT_EDIT_OBJECT, &object);
}

EVENT_TYPE Press(UI_WINDOW_OBJECT &object, const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (UI_WINDOW_OBJECT *dragged = DragObject())
    {
        PressWhileDragging(object, event, ccode, *dragged);
        return ccode;
    }
    if (ccode == ACT_PRESS_BEGIN && Draggable(object) && UI_WINDOW_OBJECT::windowManager)
        UI_WINDOW_OBJECT::windowManager->dragObject = &object;
    const UI_POINT &p = event.detail.point;
    if (!Contains(object.region, p) || !Contains(object.clipRegion, p)) return SYS_NONE;

    if (object.status & OBJS_EDIT_MODE)
    {
        // The release that ends the drag of one of the window's objects comes to the
        // window when the object (kept in its group, or sized down) is no longer under the
        // pointer, right after the drag's press was timed: it is no click on the window,
        // which would have made a double click of it.
        if (ccode == ACT_PRESS_END && !object.parent && EndsOwnPress(object) && IsDoubleClick())
            PostEditorEvent(TWB_EVENT_EDIT_OBJECT, &object);
        else if (ccode == ACT_PRESS_BEGIN)
        {
            PressTimes().pressed = &object;
            EditModePress(object, event);
        }
    }
    return ccode;
}

void DragOver(UI_WINDOW_OBJECT &object, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *dragged = DragObject();
    EVENT_TYPE image = POINTER_NO_DROP;
    if ((object.advancedFlags & OBJA_DROP_TARGET) || (dragged && &object == dragged))
    {
        image = ccode == SYS_DRAG_COPY ? POINTER_DRAG_COPY : POINTER_DRAG_MOVE;
        // A list gives one item at a time.
        if (dragged && dragged->IsKindOf(ID_LIST) && SelectedChildren(dragged, nullptr) != 1)
            image = POINTER_NO_DROP;
    }
    SetMousePointer(image);
}

// Takes a dragged object out of its list and deletes it, after its text went to target.
void MoveOutOfList(UI_WINDOW_OBJECT &target, UI_WINDOW_OBJECT *list, UI_WINDOW_OBJECT *item)
{
    UI_EVENT remove(SYS_REMOVE_OBJECT, 0);
    remove.detail.payload = item;
    list->HandleEvent(remove);
    list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    if (const TRV_ICHAR *text = TextOf(item)) target.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text), 0);
    // The desktop must not keep a deleted object as its drag object.
    if (UI_WINDOW_OBJECT::windowManager && UI_WINDOW_OBJECT::windowManager->dragObject == item)
        UI_WINDOW_OBJECT::windowManager->dragObject = nullptr;
    delete item;
}

// The default drop copies the dragged object's text into the target; a move takes it
// away from where it came from.
void Drop(UI_WINDOW_OBJECT &target, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *dragged = DragObject();
    if (!dragged || dragged == &target) return;
    const bool move = ccode != SYS_DROP_COPY;
    if (move && dragged->IsKindOf(ID_LIST))
    {
        UI_WINDOW_OBJECT *selected = nullptr;
        if (SelectedChildren(dragged, &selected) == 1) MoveOutOfList(target, dragged, selected);
        return;
    }
    if (move && dragged->parent && dragged->parent->IsKindOf(ID_LIST))
    {
        MoveOutOfList(target, dragged->parent, dragged);
        return;
    }
    const TRV_ICHAR *text = TextOf(dragged);
    if (!text) return;
    target.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text), 0);
    if (move) dragged->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""), 0);
}

} // namespace

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_WINDOW_OBJECT::HandleEvent(const UI_EVENT &event)
{
    PressTimes();
    EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW_OBJECT, true);
    switch (ccode)
    {
    case SYS_SETUP:
        NumberObject(*this);
        ConvertToDisplay(relativeRegion, !parent || (flags & OBJF_FULL_REGION));
        break;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        PlaceObject(*this);
        break;
    case SYS_DETACH:
        screenId = 0;
        break;
    case SYS_DEFINE_AREA:
        if (display)
            display->AssignScreenArea(screenId, region.left, region.top, region.right, region.bottom);
        break;
    case SYS_SHOW_CURRENT:
    case SYS_SHOW_INACTIVE:
    case SYS_SHOW_ACTIVE:
    case SYS_LOSE_CURRENT:
        ccode = ShowState(*this, event, ccode);
        break;
    case SYS_REPAINT:
        Repaint(*this);
        break;
    case SYS_SET_REGION:
        SetRegion(*this, event);
        break;
    case SYS_NEW_SCREEN:
        ReturnToStoredUnits(*this);
        break;
    case SYS_ADD_OBJECT:
    case SYS_REMOVE_OBJECT:
        if (parent) parent->HandleEvent(event);
        break;
    case ACT_POINTER_MOVE:
        if (inputManager && Contains(region, event.detail.point))
            inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
        break;
    case ACT_ACTIVATE:
        ccode = RunUserCallback(event, ACT_ACTIVATE);
        break;
    case ACT_HELP:
        ccode = ShowHelp(*this);
        break;
    case ACT_DOUBLE_CLICK:
        // Under the same guard as every call-back: one that double-clicks its own object
        // does not run again inside itself.
        if (userCallback && !(status & OBJS_IN_CALLBACK))
        {
            UI_EVENT copy = event;
            status |= OBJS_IN_CALLBACK;
            ccode = userCallback(this, copy, ACT_DOUBLE_CLICK);
            status &= ~OBJS_IN_CALLBACK;
        }
        break;
    case ACT_UP:
    case ACT_DOWN:
    case ACT_LEFT:
    case ACT_RIGHT:
        ccode = MoveToSibling(*this, ccode);
        break;
    case ACT_PRESS_BEGIN:
    case ACT_PRESS_CONTINUE:
    case ACT_PRESS_END:
    case ACT_DRAG_COPY:
    case ACT_DROP_COPY:
        ccode = Press(*this, event, ccode);
        break;
    case ACT_ALT_PRESS_BEGIN:
        if (!(status & OBJS_EDIT_MODE)) return SYS_NONE;
        PostAtBack(UI_EVENT(TWB_EVENT_PLACE_OBJECT, event.hardwareCode, event.detail.point));
        break;
    case SYS_DRAG_MOVE:
    case SYS_DRAG_COPY:
    case SYS_DRAG_EITHER:
        DragOver(*this, ccode == SYS_DRAG_COPY ? SYS_DRAG_COPY : SYS_DRAG_MOVE);
        break;
    case SYS_DROP_MOVE:
    case SYS_DROP_COPY:
    case SYS_DROP_EITHER:
        Drop(*this, ccode);
        break;
    default:
        return SYS_NONE;
    }
    return ccode;
}

// ---------------------------------------------------------------------------------------
// RunUserCallback
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_WINDOW_OBJECT::RunUserCallback(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (status & (OBJS_EDIT_MODE | OBJS_IN_CALLBACK)) return 0;
    status |= OBJS_IN_CALLBACK;
    const bool selectable = !(flags & OBJF_NON_SELECTABLE);

    if (ccode == ACT_ACTIVATE && selectable)
    {
        std::uint16_t buttonFlags = 0;
        Query(QUERY_GET_FLAGS, &buttonFlags, ID_BUTTON);
        if (!(buttonFlags & BUTTON_NO_LATCH) && parent)
        {
            if (WindowFlags(parent) & WINDOW_MULTI_SELECT)
                status ^= OBJS_SELECTED;
            else
                status |= OBJS_SELECTED;
        }
        if (parent) parent->Query(QUERY_CHILD_SELECTED, this, 0);
    }

    EVENT_TYPE result = ccode;
    if (userCallback && selectable)
    {
        UI_EVENT copy = event;
        result = userCallback(this, copy, ccode);
    }
    else if (ccode == SYS_LOSE_CURRENT || ccode == ACT_ACTIVATE)
        result = CheckValue(true) == 0 ? 0 : -1;

    status &= ~OBJS_IN_CALLBACK;
    return result;
}

void UI_WINDOW_OBJECT::ShowNewSettings()
{
    HandleEvent(UI_EVENT(SYS_SETUP, 0));
    HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}
