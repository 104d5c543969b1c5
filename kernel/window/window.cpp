// Sections:
//   Statics and list helpers
//   Construction and destruction
//   Adding objects        AddObject and making a member current
//   Removing objects      RemoveObject, DeleteAll, HideChildren
//   Placement             PlaceChild, the free client rectangles
//   Helpers               CompareText, ClearSelection, ApplySettings, PropagateStatus
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_places.hpp"

#include <algorithm>
#include <new>

// ---------------------------------------------------------------------------------------
// Statics and list helpers
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UIW_WINDOW::_className[] = u"UIW_WINDOW";

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

// Whether node is an element of list. A node without links is one only as the list's
// single element, so most objects are answered without a walk.
bool InList(const UI_LINKED_LIST &list, const UI_LIST_NODE *node)
{
    if (!node || !list.first) return false;
    const UI_LIST_NODE *head = node;
    while (head->previous)
        head = head->previous;
    return head == list.first;
}

// Can become current: neither non-selectable nor never current.
bool Selectable(const UI_WINDOW_OBJECT *object)
{
    return !(object->flags & OBJF_NON_SELECTABLE) && !(object->advancedFlags & OBJA_NEVER_CURRENT);
}

bool IsChildWindow(const UI_WINDOW_OBJECT *object)
{
    return (object->advancedFlags & OBJA_CHILD_WINDOW) != 0;
}

bool GraphicsDisplay()
{
    return UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->textMode == 0;
}

UI_RECT Inset(const UI_RECT &r, int by)
{
    return {static_cast<std::int16_t>(r.left + by), static_cast<std::int16_t>(r.top + by),
            static_cast<std::int16_t>(r.right - by), static_cast<std::int16_t>(r.bottom - by)};
}

UI_RECT Intersection(const UI_RECT &a, const UI_RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void AppendRect(UI_RECT_LIST &list, std::int32_t owner, const UI_RECT &area)
{
    // A rectangle that cannot be allocated is client area lost, never a broken list.
    list.InsertBefore(nullptr, new (std::nothrow) UI_RECT_NODE(static_cast<std::uint32_t>(owner), area));
}

void SwitchCursorOff()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->ChangeDeviceState(DEV_CURSOR, DEV_OFF);
}

} // namespace

UI_WINDOW_OBJECT *UIW_WINDOW::CurrentObject() const
{
    return Object(current);
}

// ---------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------

UIW_WINDOW::UIW_WINDOW(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                       std::uint16_t objectFlags, std::uint16_t objectAdvancedFlags, std::int16_t help,
                       UI_WINDOW_OBJECT *supportObject)
    : UI_WINDOW_OBJECT(left, top, width, height, objectFlags, objectAdvancedFlags)
{
    helpContext = help;
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    if (supportObject)
    {
        supportObject->flags |= OBJF_SUPPORT;
        UIW_WINDOW::AddObject(supportObject);
    }
}

UIW_WINDOW::~UIW_WINDOW()
{
    TRV_LANGUAGE_MANAGER::Instance().Release(language);
    language = nullptr;
    delete[] compareFunctionName;
    compareFunctionName = nullptr;
    delete restOfRecord;
    restOfRecord = nullptr;
    clientRects.DeleteAll();
    // The members go while their parent is still a whole window.
    supportList.DeleteAll();
    UI_LINKED_LIST::DeleteAll();
}

UI_WINDOW_OBJECT *UIW_WINDOW::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                  TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_WINDOW(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_WINDOW::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_WINDOW::Factory() const
{
    return &UIW_WINDOW::New;
}

// ---------------------------------------------------------------------------------------
// Adding objects
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_WINDOW::AddObject(UI_WINDOW_OBJECT *object)
{
    if (!object) return nullptr;
    const bool member = InList(supportList, object) || InList(*this, object);
    bool added = false;

    if (!member && (object->flags & OBJF_SUPPORT))
    {
        supportList.InsertSorted(object);
        object->parent = this;
        added = true;
    }
    else if (member)
    {
        // Also an object flagged as support that is already a child: linking it into
        // the support list as well would break both lists.
        MakeCurrent(object);
    }
    else
    {
        InsertSorted(object);
        object->parent = this;
        added = true;
        if (IsChildWindow(object))
        {
            if (UI_WINDOW_OBJECT *old = CurrentObject()) old->status &= ~OBJS_CURRENT;
            if (ActiveStateCode() == SYS_SHOW_CURRENT) object->status |= OBJS_CURRENT;
            current = object;
        }
    }
    if (!added || screenId == 0) return object;

    if (object->screenId == 0)
    {
        object->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        object->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        if (IsChildWindow(object))
        {
            object->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
            UI_WINDOW_OBJECT *behind = Object(object->previous);
            if (behind && IsChildWindow(behind))
                behind->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, object->region));
        }
        if (object->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), object->region,
                                !parent || IsChildWindow(this));
        if (!current && Selectable(object) && !(object->flags & OBJF_SUPPORT)) current = object;
    }
    else if (parent && parent->IsKindOf(ID_COMBO_BOX))
    {
        // The list of a shown combo box lays out an item that was already shown again.
        object->HandleEvent(UI_EVENT(SYS_SETUP, 0));
        object->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    return object;
}

void UIW_WINDOW::MakeCurrent(UI_WINDOW_OBJECT *object)
{
    UI_WINDOW_OBJECT *old = CurrentObject();
    UI_RECT area = old ? old->region : object->region;

    if (IsChildWindow(object) && InList(*this, object))
    {
        // The child window comes to the front: the end of the list without a compare
        // function.
        Unlink(object);
        InsertSorted(object);
        object->HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        area = object->region;
    }
    if (old && old != object)
    {
        if (status & OBJS_IN_CALLBACK) old->status &= ~OBJS_CURRENT;
        // A pull-down menu taking the focus leaves the child it came from drawn current.
        if (!object->IsKindOf(ID_PULL_DOWN_MENU))
            old->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, object->region));
        if (old->IsKindOf(ID_PULL_DOWN_MENU))
        {
            for (UI_LIST_NODE *node = first; node; node = node->next)
            {
                UI_WINDOW_OBJECT *child = Object(node);
                if (child != object && (child->status & OBJS_CURRENT))
                    child->HandleEvent(UI_EVENT(SYS_LOSE_CURRENT, 0, object->region));
            }
        }
    }
    // A list makes any member current, even one that cannot be selected.
    if (IsKindOf(ID_LIST) || Selectable(object)) current = object;
    if (old == object) return;

    object->status |= OBJS_REDRAW;
    const bool shown = object->screenId != 0;
    if (shown && !(status & OBJS_IN_CALLBACK))
    {
        SwitchCursorOff();
        object->HandleEvent(UI_EVENT(ActiveStateCode(), 0, area));
    }
    if (windowFlags & WINF_AUTO_SELECT)
    {
        if (shown)
            object->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        else
            object->status |= OBJS_SELECTED;
    }
}

// ---------------------------------------------------------------------------------------
// Removing objects
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_WINDOW::RemoveObject(UI_WINDOW_OBJECT *object)
{
    if (!object) return nullptr;

    if (InList(*this, object))
    {
        if (IsKindOf(ID_COMBO_BOX) && current == object)
            current = object->next ? object->next : object->previous;
        UI_WINDOW_OBJECT *following = Object(Unlink(object));
        if (object->screenId != 0) object->HandleEvent(UI_EVENT(SYS_DETACH, 0));

        // A pull-down menu keeps in its appObject the child that was current before it.
        UI_WINDOW_OBJECT *focus = CurrentObject();
        if (focus && focus->appObject == static_cast<void *>(object))
        {
            focus->appObject = nullptr;
            const bool backwards = IsChildWindow(this) && !parent;
            for (UI_LIST_NODE *node = backwards ? last : first; node;
                 node = backwards ? node->previous : node->next)
            {
                UI_WINDOW_OBJECT *child = Object(node);
                if (!Selectable(child)) continue;
                child->status |= OBJS_CURRENT;
                focus->appObject = child;
                break;
            }
        }
        if (IsChildWindow(this) && IsChildWindow(object)) current = last;

        // The window keeps no pointer to an object it no longer holds.
        if (defaultButton == object) defaultButton = nullptr;
        if (verticalScrollBar == object) verticalScrollBar = nullptr;
        if (horizontalScrollBar == object) horizontalScrollBar = nullptr;
        if (minimizeIcon == object) minimizeIcon = nullptr;
        return following;
    }

    if (InList(supportList, object))
    {
        UI_WINDOW_OBJECT *following = Object(supportList.Unlink(object));
        object->screenId = 0;
        if (current == object) current = first;
        if (verticalScrollBar == object) verticalScrollBar = nullptr;
        if (horizontalScrollBar == object) horizontalScrollBar = nullptr;
        if (minimizeIcon == object) minimizeIcon = nullptr;
        return following;
    }
    return Object(object->next);
}

void UIW_WINDOW::DeleteAll()
{
    HideChildren();
    // A support object that has the focus (a pull-down menu) must not come back to a
    // child that is about to go.
    if (UI_WINDOW_OBJECT *focus = CurrentObject(); focus && InList(supportList, focus) && focus->appObject)
    {
        for (UI_LIST_NODE *node = first; node; node = node->next)
            if (focus->appObject == static_cast<void *>(Object(node))) focus->appObject = nullptr;
    }
    UI_LINKED_LIST::DeleteAll();
    defaultButton = nullptr;
}

void UIW_WINDOW::HideChildren()
{
    for (UI_LIST_NODE *node = first; node; node = node->next)
        Object(node)->HandleEvent(UI_EVENT(SYS_DETACH, 0));
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

UI_RECT UIW_WINDOW::ClientRegion() const
{
    return clientRects.first ? static_cast<const UI_RECT_NODE *>(clientRects.first)->region : region;
}

void UIW_WINDOW::PlaceChild(UI_WINDOW_OBJECT *object)
{
    if (!object) return;
    if (object == this && (!parent || (advancedFlags & OBJA_TEMPORARY)))
    {
        region = relativeRegion;
        clipRegion = region;
        clientRects.DeleteAll();
        return;
    }

    UI_RECT candidate = region;
    if (!clientRects.first)
    {
        if ((flags & OBJF_BORDER) && (GraphicsDisplay() || (advancedFlags & OBJA_TEMPORARY)))
            candidate = Inset(candidate, 1);
        AppendRect(clientRects, screenId, candidate);
    }
    else
    {
        // A bar attached to the bottom takes the lowest free rectangle, anything else the
        // highest; the first of equals wins.
        const bool bottomBar =
            (object->flags & (OBJF_RIGHT | OBJF_FULL_REGION)) == (OBJF_RIGHT | OBJF_FULL_REGION);
        const UI_RECT_NODE *chosen = nullptr;
        for (UI_LIST_NODE *node = clientRects.first; node; node = node->next)
        {
            const auto *free = static_cast<const UI_RECT_NODE *>(node);
            if (!chosen || (bottomBar ? free->region.bottom > chosen->region.bottom
                                      : free->region.top < chosen->region.top))
                chosen = free;
        }
        candidate = chosen->region;
    }

    const UI_WINDOW_OBJECT *owner = object->parent ? object->parent : this;
    object->region = candidate;
    object->clipRegion = Intersection(candidate, owner->clipRegion);
    if (object->flags & OBJF_FULL_REGION) return;

    const UI_RECT &relative = object->relativeRegion;
    const int left = scrollRegion.left + candidate.left;
    const int top = scrollRegion.top + candidate.top;
    object->region = {
        static_cast<std::int16_t>(left + relative.left), static_cast<std::int16_t>(top + relative.top),
        static_cast<std::int16_t>(left + relative.right), static_cast<std::int16_t>(top + relative.bottom)};
}

void UIW_WINDOW::LayOutObjects(const UI_EVENT &event)
{
    clientRects.DeleteAll();
    UI_RECT client = region;
    if (status & OBJS_MINIMIZED)
    {
        // The members of a minimized window are placed out of sight, at their full size.
        client = {2000, 2000, static_cast<std::int16_t>(2000 + restoreRegion.Width() - 1),
                  static_cast<std::int16_t>(2000 + restoreRegion.Height() - 1)};
    }
    else if ((flags & OBJF_BORDER) && GraphicsDisplay() &&
             (IsKindOf(ID_TABLE_RECORD) || IsKindOf(ID_TABLE_HEADER)))
    {
        // Table records share their border lines with their neighbours.
        --client.right;
        --client.bottom;
        if (IsKindOf(ID_TABLE_HEADER))
        {
            ++client.left;
            ++client.top;
        }
    }
    else if ((flags & OBJF_BORDER) &&
             (GraphicsDisplay() || IsKindOf(ID_POP_UP_MENU) || (advancedFlags & OBJA_TEMPORARY)))
    {
        // On the text display a window's border is a support object outside the client
        // area; a pop-up menu draws its own inside it.
        client = Inset(client, 1);
    }
    AppendRect(clientRects, screenId, client);

    const bool reserveBelow = !parent || IsChildWindow(this);
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *support = Object(node);
        support->HandleEvent(event);
        if (support->advancedFlags & OBJA_FRAME)
        {
            clientRects.DeleteAll();
            AppendRect(clientRects, screenId,
                       GraphicsDisplay() ? Inset(support->region, 1) : support->region);
        }
        else if (support->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), support->region, reserveBelow);
    }
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        child->HandleEvent(event);
        if (child->flags & OBJF_FULL_REGION)
            clientRects.Exclude(static_cast<std::uint32_t>(screenId), child->region, reserveBelow);
    }
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

std::int16_t UIW_WINDOW::CompareText(UI_LIST_NODE *existing, UI_LIST_NODE *node)
{
    const auto *a =
        static_cast<const TRV_ICHAR *>(existing ? existing->Query(QUERY_GET_TEXT, nullptr, 0) : nullptr);
    const auto *b = static_cast<const TRV_ICHAR *>(node ? node->Query(QUERY_GET_TEXT, nullptr, 0) : nullptr);
    if (!a) return -1;
    if (!b) return 1;
    return CompareCollated(a, b);
}

void UIW_WINDOW::ClearSelection(UI_WINDOW_OBJECT *keep)
{
    if (!keep) keep = CurrentObject();
    if (!keep || !(keep->status & OBJS_SELECTED) || (windowFlags & WINF_MULTI_SELECT)) return;
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_WINDOW_OBJECT *child = Object(node);
        if (child == keep || !(child->status & OBJS_SELECTED)) continue;
        child->status &= ~OBJS_SELECTED;
        child->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
}

void UIW_WINDOW::ApplySettings(std::int16_t classId)
{
    if (classId != ID_WINDOW || !(status & OBJS_REDRAW)) return;
    ShowNewSettings();
}

void UIW_WINDOW::PropagateStatus(UI_WINDOW_OBJECT *object, std::uint16_t bits)
{
    for (; object; object = object->parent)
        object->status |= bits;
}
