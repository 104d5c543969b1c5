// What the two lists share about their rows; see list_rows.hpp.
//
// Sections:
//   Helpers
//   Typed letters   FindByLetter
//   Pointer         Pointer, Activate
//   Drag and drop   Drop
//   Focus           AskForRelayout, TakeMarkedCurrent, DrawEmptyMark
#include "controls/list_rows.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_members.hpp"

using namespace window_members;

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *CurrentRow(const UIW_WINDOW &list)
{
    return Object(list.current);
}

UI_WINDOW_MANAGER *Desktop()
{
    return UI_WINDOW_OBJECT::windowManager;
}

// The first free rectangle of the client area; false when there is none.
bool FirstFree(const UIW_WINDOW &list, UI_RECT &free)
{
    if (!list.clientRects.first) return false;
    free = static_cast<const UI_RECT_NODE *>(list.clientRects.first)->region;
    return true;
}

bool OnSupportObject(const UIW_WINDOW &list, const UI_POINT &p)
{
    for (UI_LIST_NODE *node = list.supportList.first; node; node = node->next)
        if (Contains(Object(node)->region, p)) return true;
    return false;
}

bool AnySelected(const UIW_WINDOW &list)
{
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        if (Object(node)->status & OBJS_SELECTED) return true;
    return false;
}

// A row leaving one list for another comes in at the left edge, neither current nor
// selected.
void ClearForNewList(UI_WINDOW_OBJECT &row)
{
    row.status &= static_cast<std::uint16_t>(~(OBJS_CURRENT | OBJS_SELECTED));
    row.relativeRegion.left = 0;
}

} // namespace

namespace list_rows
{

bool InComboBox(const UIW_WINDOW &list)
{
    return list.parent && list.parent->IsKindOf(ID_COMBO_BOX);
}

bool OnDesktop(const UIW_WINDOW &list)
{
    UI_WINDOW_MANAGER *desktop = Desktop();
    if (!desktop) return false;
    for (UI_WINDOW_OBJECT *window = desktop->FrontWindow(); window; window = Object(window->next))
        if (window == &list) return true;
    return false;
}

bool IsFrontWindow(const UIW_WINDOW &list)
{
    return Desktop() && Desktop()->FrontWindow() == &list;
}

// ---------------------------------------------------------------------------------------
// Typed letters
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *FindByLetter(UIW_WINDOW &list, TRV_ICHAR character)
{
    UI_WINDOW_OBJECT *focus = CurrentRow(list);
    if (!focus) return nullptr;
    const TRV_ICHAR key[2] = {character, 0};
    const auto begins = [&key](UI_LIST_NODE *node)
    {
        const auto *text = static_cast<const TRV_ICHAR *>(Object(node)->Query(QUERY_GET_TEXT, nullptr, 0));
        return text && CompareNoCaseN(text, key, 1) == 0;
    };
    for (UI_LIST_NODE *node = focus->next; node; node = node->next)
        if (begins(node)) return Object(node);
    for (UI_LIST_NODE *node = list.first; node && node != focus; node = node->next)
        if (begins(node)) return Object(node);
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Pointer
// ---------------------------------------------------------------------------------------

EVENT_TYPE Pointer(UIW_WINDOW &list, const UI_EVENT &event, EVENT_TYPE ccode, bool comboRules)
{
    if (list.status & OBJS_EDIT_MODE) return list.UI_WINDOW_OBJECT::HandleEvent(event);

    UI_WINDOW_MANAGER *desktop = Desktop();
    if (desktop && desktop->dragObject)
    {
        // Released back where it came from: no drop.
        UI_WINDOW_OBJECT *dragged = desktop->dragObject;
        if (ccode == ACT_PRESS_END && (dragged == &list || dragged->parent == &list))
        {
            desktop->dragObject = nullptr;
            return ccode;
        }
        return list.UI_WINDOW_OBJECT::HandleEvent(event);
    }

    const UI_POINT p = event.detail.point;
    UI_WINDOW_OBJECT *focus = CurrentRow(list);
    const bool releaseElsewhere = ccode == ACT_PRESS_END && (!focus || !Contains(focus->region, p));
    if (releaseElsewhere || !Contains(list.region, p) || OnSupportObject(list, p))
        return list.UIW_WINDOW::HandleEvent(event);

    const bool press = ccode == ACT_PRESS_BEGIN;
    if (press && UI_WINDOW_OBJECT::inputManager)
    {
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    }
    const bool drags = (list.advancedFlags & (OBJA_DRAG_COPY | OBJA_DRAG_MOVE)) != 0;
    const bool combo = comboRules && InComboBox(list);
    UI_RECT free = {0, 0, -1, -1};
    const bool hasFree = FirstFree(list, free);

    for (UI_LIST_NODE *node = list.first, *next = nullptr; node; node = next)
    {
        next = node->next;
        UI_WINDOW_OBJECT *row = Object(node);
        if (!Contains(row->region, p)) continue;
        if (press || (ccode == ACT_PRESS_CONTINUE && (list.status & OBJS_CURRENT)))
        {
            if (combo)
            {
                if (hasFree && !Contains(free, p)) break;
                // Made current by the pointer, the drop-down's row runs no call-back.
                const bool wasInCallback = (row->status & OBJS_IN_CALLBACK) != 0;
                row->status |= OBJS_IN_CALLBACK;
                list.UIW_WINDOW::AddObject(row);
                if (!wasInCallback) row->status &= ~OBJS_IN_CALLBACK;
            }
            else
                list.UIW_WINDOW::AddObject(row);
        }
        if (ccode == ACT_PRESS_END && combo && (list.advancedFlags & OBJA_TEMPORARY) &&
            (!hasFree || Contains(free, p)) && desktop)
            desktop->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
        if (!(row->flags & OBJF_NON_SELECTABLE) && !(ccode == ACT_PRESS_CONTINUE && drags))
            row->HandleEvent(event);
    }

    if (press && drags && desktop) desktop->dragObject = AnySelected(list) ? &list : nullptr;
    return ccode;
}

bool ParentHasDefaultButton(const UIW_WINDOW &list)
{
    return list.parent && list.parent->Query(QUERY_GET_DEFAULT_BUTTON, nullptr, 0);
}

EVENT_TYPE ActivateCurrent(UIW_WINDOW &list, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *row = CurrentRow(list);
    if (row && row->parent == &list && !(row->flags & OBJF_NON_SELECTABLE))
        return row->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    return ccode;
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

namespace
{

// The scratch storage of a copy drop and the object in it.
const TRV_ICHAR DRAG_NAME[] = u"drag";

// Writes object into a scratch storage in memory and reads it back through its class's
// creator. Null when the storage or the copy cannot be made.
UI_WINDOW_OBJECT *CopyOf(UI_WINDOW_OBJECT &object, const TRV_ICHAR *name)
{
    const UI_OBJECT_CREATOR creator = object.Factory();
    if (!creator) return nullptr;
    TRV_STORAGE storage(name, TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (storage.error != 0) return nullptr;
    TRV_STORED_OBJECT stored(&storage, name, ID_WINDOW, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    if (stored.error != 0) return nullptr;
    object.WriteObject(name, &storage, &stored, nullptr, nullptr);
    stored.position = 0;
    return creator(name, &storage, &stored, nullptr, nullptr);
}

void MoveRows(UIW_WINDOW &list, UI_WINDOW_OBJECT &source)
{
    for (auto *row = static_cast<UI_WINDOW_OBJECT *>(source.Query(QUERY_GET_FIRST, nullptr, 0)), *next = row;
         row; row = next)
    {
        next = Object(row->next);
        if (!(row->status & OBJS_SELECTED)) continue;
        source.HandleEvent(PayloadEvent(SYS_REMOVE_OBJECT, row));
        ClearForNewList(*row);
        list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, row));
    }
    source.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void MoveSingle(UIW_WINDOW &list, UI_WINDOW_OBJECT &source)
{
    UI_WINDOW_OBJECT *from = source.parent;
    // Only an object that lives in a list can be taken out of where it is.
    if (!from || !from->IsKindOf(ID_LIST)) return;
    from->HandleEvent(PayloadEvent(SYS_REMOVE_OBJECT, &source));
    ClearForNewList(source);
    from->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, &source));
}

void CopyIn(UIW_WINDOW &list, UI_WINDOW_OBJECT &original, const TRV_ICHAR *name)
{
    UI_WINDOW_OBJECT *copy = CopyOf(original, name);
    if (!copy) return;
    ClearForNewList(*copy);
    list.HandleEvent(PayloadEvent(SYS_ADD_OBJECT, copy));
}

} // namespace

void Drop(UIW_WINDOW &list, EVENT_TYPE ccode)
{
    UI_WINDOW_OBJECT *source = Desktop() ? Desktop()->dragObject : nullptr;
    if (!source || source == &list || source->parent == &list) return;
    const bool sourceList = source->IsKindOf(ID_LIST) != 0;

    if (ccode == SYS_DROP_COPY)
    {
        if (sourceList)
        {
            for (auto *row = static_cast<UI_WINDOW_OBJECT *>(source->Query(QUERY_GET_FIRST, nullptr, 0)); row;
                 row = Object(row->next))
                if (row->status & OBJS_SELECTED) CopyIn(list, *row, DRAG_NAME);
            source->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
        else
            CopyIn(list, *source, DRAG_NAME);
    }
    else if (sourceList)
        MoveRows(list, *source);
    else
        MoveSingle(list, *source);
    list.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------------------

void AskForRelayout(UIW_WINDOW &list)
{
    if ((list.flags & OBJF_FULL_REGION) && list.parent)
        list.parent->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    else
        list.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
}

void TakeMarkedCurrent(UIW_WINDOW &list)
{
    UI_WINDOW_OBJECT *marked = Object(list.first);
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        if (Object(node)->status & OBJS_CURRENT)
        {
            marked = Object(node);
            break;
        }
    UI_WINDOW_OBJECT *old = CurrentRow(list);
    if (old && old != marked) old->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, old->region));
    list.current = marked;
}

void DrawEmptyMark(UIW_WINDOW &list, EVENT_TYPE ccode, UI_RECT mark)
{
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen || list.screenId == 0) return;
    const UI_COLOR_SET *colors = list.ChoosePalette(ccode, ID_LIST_ITEM);
    screen->BeginUpdate(list.screenId, list.region);
    if (screen->textMode)
        screen->DrawRectangle(list.screenId, mark.left, mark.top, mark.right, mark.bottom, colors, 0, true, false,
                              &list.clipRegion);
    else
    {
        mark = Intersection(mark, list.clipRegion);
        if (!mark.IsEmpty())
        {
            const bool outline = ccode == SYS_SHOW_CURRENT;
            screen->DrawRectangle(list.screenId, mark.left, mark.top, mark.right, mark.bottom, colors,
                                  outline ? -1 : 0, !outline, false, nullptr);
        }
    }
    screen->EndUpdate(list.screenId);
}

} // namespace list_rows
