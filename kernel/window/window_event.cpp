// The window's event handling, for now its life-cycle part: setting up, placing and
// hiding the window with its support objects and children, adding and removing objects,
// and forwarding every other code to the current child. The routing of the mouse, the
// keys and the drawing states, and the minimize and maximize states, come with the rest
// of the event handling.
#include "kernel/window/window.hpp"

#include "kernel/screen/screen.hpp"

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

bool Selectable(const UI_WINDOW_OBJECT *object)
{
    return !(object->flags & OBJF_NON_SELECTABLE) && !(object->advancedFlags & OBJA_NEVER_CURRENT);
}

} // namespace

EVENT_TYPE UIW_WINDOW::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_WINDOW, true);
    switch (ccode)
    {
    case SYS_SETUP:
    {
        UI_WINDOW_OBJECT::HandleEvent(event);
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            Object(node)->HandleEvent(event);
        // The child marked current stays so; without one the first selectable child
        // becomes current.
        for (UI_LIST_NODE *node = first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *child = Object(node);
            if ((child->status & OBJS_CURRENT) || (!current && Selectable(child)))
            {
                UI_WINDOW_OBJECT *old = Object(current);
                if (old && old != child) old->status &= ~OBJS_CURRENT;
                if ((windowFlags & (WINF_AUTO_SELECT | WINF_MULTI_SELECT)) == WINF_AUTO_SELECT)
                {
                    if (old && old != child) old->status &= ~OBJS_SELECTED;
                    child->status |= OBJS_SELECTED;
                }
                current = child;
            }
            else
                child->status &= ~OBJS_CURRENT;
            child->HandleEvent(event);
        }
        // A window without a selectable child gives the focus to its tool bar or menu.
        if (!current && Selectable(this))
        {
            for (UI_LIST_NODE *node = supportList.last; node; node = node->previous)
            {
                if (Object(node)->IsKindOf(ID_TOOL_BAR) || Object(node)->IsKindOf(ID_PULL_DOWN_MENU))
                {
                    current = node;
                    break;
                }
            }
        }
        if (display) verticalScroll.delta = horizontalScroll.delta = display->cellHeight;
        return ccode;
    }
    case SYS_ATTACH:
    case SYS_RELAYOUT:
        clientRects.DeleteAll();
        UI_WINDOW_OBJECT::HandleEvent(event);
        LayOutObjects(event);
        if (!(windowFlags & WINF_NO_AUTO_SCROLL))
        {
            UI_EVENT ranges(SYS_UPDATE_SCROLL_RANGES, 0);
            HandleScroll(ranges);
        }
        return ccode;
    case SYS_DETACH:
        UI_WINDOW_OBJECT::HandleEvent(event);
        for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
            Object(node)->HandleEvent(event);
        HideChildren();
        return ccode;
    case SYS_ADD_OBJECT:
        AddObject(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
        return ccode;
    case SYS_REMOVE_OBJECT:
        RemoveObject(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
        return ccode;
    case SYS_DEFINE_AREA:
        return UI_WINDOW_OBJECT::HandleEvent(event);
    default:
        break;
    }

    if (status & OBJS_MINIMIZED) return SYS_NONE;
    // Commands of 10000 and above belong to the front child window of a container.
    const bool container = (advancedFlags & OBJA_CHILD_WINDOW) && !parent;
    UI_WINDOW_OBJECT *target = container && ccode >= 10000 ? Object(last) : Object(current);
    return target ? target->HandleEvent(event) : SYS_NONE;
}
