// The window's drawing: its own frame and background, and the drawing states it passes
// down to its support objects and children, which draw themselves.
//
// Sections:
//   Draw         frame, the group box's colours, the free client rectangles
//   ShowState    SYS_SHOW_CURRENT, SYS_SHOW_ACTIVE, SYS_SHOW_INACTIVE, SYS_LOSE_CURRENT
#include "kernel/window/window.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_members.hpp"

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Draw
// ---------------------------------------------------------------------------------------

namespace
{

// The background colour a display reads from a palette that lets its parent show
// through (the group box's).
constexpr std::int16_t SEE_THROUGH = 255;

// A group box has no background of its own: it takes the colours of the nearest object
// up its parent chain, itself first, whose active palette has one. With none at all it
// stands on the screen's background.
const UI_COLOR_SET *GroupPalette(UI_WINDOW_OBJECT &group, UI_SCREEN &screen, EVENT_TYPE ccode)
{
    for (UI_WINDOW_OBJECT *object = &group; object; object = object->parent)
    {
        const UI_COLOR_SET *active = object->ChoosePalette(SYS_SHOW_ACTIVE, 0);
        if (screen.ColorOf(active, false) != SEE_THROUGH) return object->ChoosePalette(ccode, 0);
    }
    return backgroundPalette;
}

} // namespace

EVENT_TYPE UIW_WINDOW::Draw(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (!display) return 0;
    UI_SCREEN &screen = *display;
    const UI_RECT &area = event.detail.area;
    screen.BeginUpdate(screenId, region);

    // On the text display a window's frame is its border object's; pop-up menus and
    // temporary windows keep theirs inside their own area.
    UI_RECT inside = region;
    if ((flags & OBJF_BORDER) && Overlap(area, region) &&
        (!screen.textMode || IsKindOf(ID_POP_UP_MENU) || (advancedFlags & OBJA_TEMPORARY)))
        DrawBorder(screenId, inside, false, ccode);

    if (IsKindOf(ID_GROUP)) palette = GroupPalette(*this, screen, ccode);
    // Never the display's shadow, which a missing palette would ask for.
    const UI_COLOR_SET *fill = palette ? palette : ChoosePalette(ccode, 0);
    for (UI_LIST_NODE *node = clientRects.first; node; node = node->next)
    {
        const UI_RECT piece = Intersection(static_cast<UI_RECT_NODE *>(node)->region, area);
        if (!piece.IsEmpty())
            screen.DrawRectangle(screenId, piece.left, piece.top, piece.right, piece.bottom, fill, 0, true,
                                 false, &clipRegion);
    }
    screen.EndUpdate(screenId);
    return 0;
}

// ---------------------------------------------------------------------------------------
// ShowState
// ---------------------------------------------------------------------------------------

namespace
{

// The state a member that is not on the focus path is drawn in.
EVENT_TYPE BystanderState(UI_WINDOW_OBJECT &window, EVENT_TYPE ccode)
{
    switch (ccode)
    {
    case SYS_SHOW_CURRENT:
        return SYS_SHOW_ACTIVE;
    case SYS_LOSE_CURRENT:
        return SYS_SHOW_INACTIVE;
    case SYS_SHOW_ACTIVE:
        if (window.parent && window.parent->Query(QUERY_GET_CURRENT, nullptr, 0) != &window)
            return SYS_SHOW_INACTIVE;
        return ccode;
    default:
        return ccode;
    }
}

} // namespace

EVENT_TYPE UIW_WINDOW::ShowState(const UI_EVENT &event, EVENT_TYPE ccode)
{
    if (screenId == 0) return ccode;
    UI_WINDOW_OBJECT::HandleEvent(event);
    if (display) display->BeginUpdate(screenId, region);
    UI_EVENT own = event;
    own.eventType = ccode;
    if (ccode == SYS_SHOW_CURRENT && inputManager) inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);

    // The window loses the focus while its menu is open: the menu gives the focus back
    // to the child it came from.
    UI_WINDOW_OBJECT *focus = CurrentObject();
    if (!parent && ccode == SYS_LOSE_CURRENT && focus && focus->IsKindOf(ID_PULL_DOWN_MENU) &&
        focus->appObject)
    {
        auto *remembered = static_cast<UI_WINDOW_OBJECT *>(focus->appObject);
        if (!remembered->IsKindOf(ID_PULL_DOWN_ITEM))
        {
            focus->appObject = nullptr;
            if (advancedFlags & OBJA_CHILD_WINDOW)
            {
                current = remembered;
                remembered->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, remembered->region));
            }
            else
                AddObject(remembered);
        }
    }

    // A combo box draws itself; a group box too, except while it is edited or fills its
    // parent. A combo box's drop-down list carries the combo box's kind as well (for its
    // events and palettes), but is a window of its own: it draws its frame and background.
    const bool comboBox = IsKindOf(ID_COMBO_BOX) && !IsKindOf(ID_VT_LIST);
    const bool drawsItself =
        comboBox || (IsKindOf(ID_GROUP) && !(status & OBJS_EDIT_MODE) && !(flags & OBJF_FULL_REGION));
    if ((status & OBJS_REDRAW) && !drawsItself) Draw(own, ccode);

    UI_EVENT bystander = own;
    bystander.eventType = BystanderState(*this, ccode);

    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *support = Object(node);
        const bool focused = current == node || (support->status & OBJS_CURRENT);
        support->HandleEvent(focused ? own : bystander);
    }
    // A member may rearrange the list while it handles its state: the next one is taken
    // first.
    const bool focusChange = ccode == SYS_SHOW_CURRENT || ccode == SYS_LOSE_CURRENT;
    for (UI_LIST_NODE *node = first, *next = nullptr; node; node = next)
    {
        next = node->next;
        UI_WINDOW_OBJECT *child = Object(node);
        if (focusChange && node == current)
            child->HandleEvent(own);
        else if (Overlap(child->region, own.detail.area))
            child->HandleEvent((child->status & OBJS_CURRENT) ? own : bystander);
    }
    status &= ~OBJS_REDRAW;
    if (display) display->EndUpdate(screenId);
    return ccode;
}
