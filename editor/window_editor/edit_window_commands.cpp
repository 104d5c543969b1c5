// The Edit commands of the edit window, placing a palette object, pasting and the
// acceptance of new objects, and the rubber band.
//
// Sections:
//   Helpers        constraints, the pull-down menu, taking the current object out
//   Simple         edit, cut, copy, delete, move, size
//   Placing and pasting
//   Acceptance     SYS_ADD_OBJECT
//   Selection      the rubber band, group, ungroup
#include "editor/window_editor/edit_window.hpp"

#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <new>

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

UI_WINDOW_OBJECT *CurrentOf(UI_WINDOW_OBJECT *window)
{
    return window ? static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_GET_CURRENT, nullptr)) : nullptr;
}

bool Contains(const UI_RECT &area, const UI_POINT &point)
{
    return point.column >= area.left && point.column <= area.right && point.line >= area.top &&
           point.line <= area.bottom;
}

// The name of the scratch storage and object of a copy; the storage is never committed.
constexpr TRV_ICHAR PASTE_NAME[] = u"paste";

} // namespace

void TWB_MoveToCell(UI_WINDOW_OBJECT &object, const UI_POINT &point)
{
    // Placed at the click, the menu bar's own bottom came above its new top, and the
    // status line showed a negative height.
    if (object.flags & OBJF_FULL_REGION) return;
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    const int cellWidth = screen && screen->cellWidth > 0 ? screen->cellWidth : 1;
    const int cellHeight = screen && screen->cellHeight > 0 ? screen->cellHeight : 1;
    UI_RECT &r = object.relativeRegion;
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    r.left = static_cast<std::int16_t>(point.column / cellWidth);
    r.top = static_cast<std::int16_t>(point.line / cellHeight);
    r.right = static_cast<std::int16_t>(r.left + width - 1);
    r.bottom = static_cast<std::int16_t>(r.top + height - 1);
}

namespace
{

// How far [low, high] moves, in whole steps, to lie inside [first, last]; its low end
// stays inside when it is the longer.
int ShiftInside(int low, int high, int first, int last, int step)
{
    int shift = 0;
    if (high > last) shift = -((high - last + step - 1) / step) * step;
    if (low + shift < first) shift += (first - (low + shift) + step - 1) / step * step;
    return shift;
}

// The edited window or the group whose objects stand where they are put, with object
// among its children; null for an object that fills or edges its window, or one in a
// container that lays out its objects itself.
UIW_WINDOW *FreePlaceOwner(const UI_WINDOW_OBJECT &object)
{
    auto *owner = dynamic_cast<UIW_WINDOW *>(object.parent);
    if (!owner || (object.flags & OBJF_FULL_REGION) || !TWB_InList(*owner, &object)) return nullptr;
    return dynamic_cast<TWB_EDIT_MODE_WINDOW *>(owner) || owner->IsKindOf(ID_GROUP) ? owner : nullptr;
}

} // namespace

UI_RECT TWB_FittedPlace(const UI_WINDOW_OBJECT &object, const UI_RECT &place)
{
    UIW_WINDOW *owner = FreePlaceOwner(object);
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!owner || !screen || (object.flags & OBJF_SUPPORT)) return place;
    const bool pixels = (object.flags & OBJF_PIXEL) != 0;
    const int across = pixels ? 1 : std::max<int>(1, screen->cellWidth);
    const int down = pixels ? 1 : std::max<int>(1, screen->cellHeight);
    const UI_RECT client = owner->ClientRegion();
    // Where the object would show at place.
    const UI_RECT &now = object.region;
    const int left = now.left + place.left - object.relativeRegion.left;
    const int top = now.top + place.top - object.relativeRegion.top;
    const int dx = ShiftInside(left, left + now.right - now.left, client.left, client.right, across);
    const int dy = ShiftInside(top, top + now.bottom - now.top, client.top, client.bottom, down);
    return {static_cast<std::int16_t>(place.left + dx), static_cast<std::int16_t>(place.top + dy),
            static_cast<std::int16_t>(place.right + dx), static_cast<std::int16_t>(place.bottom + dy)};
}

// The click puts the object's top left corner into its cell, and the object's own rules
// then size it: a button two lines high on the text display rises above the click, so
// that on the first line its text went above the window; near the last line or column
// an object ran over the window's edge.
void TWB_MoveInside(UI_WINDOW_OBJECT &object)
{
    const UI_RECT place = TWB_FittedPlace(object, object.relativeRegion);
    if (place.left != object.relativeRegion.left || place.top != object.relativeRegion.top)
        object.HandleEvent(UI_EVENT(SYS_SET_REGION, 0, place));
}

// Placed, dropped or pasted into a window, the object is that window's current child, as
// a click on it makes it: the child that was current no longer shows as current (a field
// its marked text) and takes no keys meant for the new one.
void TWB_MakeCurrentChild(UI_WINDOW_OBJECT &object)
{
    if (auto *owner = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(object.parent);
        owner && !(object.flags & OBJF_SUPPORT) && TWB_InList(*owner, &object))
        owner->AddObject(&object);
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

std::vector<UI_CONSTRAINT *> TWB_EDIT_MODE_WINDOW::ConstraintsOn(UI_WINDOW_OBJECT *window,
                                                                 UI_WINDOW_OBJECT *object)
{
    std::vector<UI_CONSTRAINT *> found;
    if (!window) return found;
    std::uint16_t id = NUMID_GEOMETRY;
    auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(
        static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
    if (!manager) return found;
    // Asked while the object is still in the window: a constraint tells its object only then.
    for (UI_LIST_NODE *node = manager->first; node; node = node->next)
    {
        auto *constraint = static_cast<UI_CONSTRAINT *>(node);
        UI_WINDOW_OBJECT *constrained = nullptr;
        constraint->Query(QUERY_GET_CONSTRAINT_OBJECT, &constrained);
        if (constrained == object) found.push_back(constraint);
    }
    return found;
}

void TWB_EDIT_MODE_WINDOW::DeleteConstraints(const std::vector<UI_CONSTRAINT *> &constraints)
{
    for (UI_CONSTRAINT *constraint : constraints)
    {
        if (constraint->manager) constraint->manager->RemoveConstraint(constraint);
        delete constraint;
    }
}

UI_WINDOW_OBJECT *TWB_EDIT_MODE_WINDOW::PullDownMenu() const
{
    for (UI_LIST_NODE *node = supportList.first; node; node = node->next)
        if (Object(node)->IsKindOf(ID_PULL_DOWN_MENU)) return Object(node);
    return nullptr;
}

// The window itself, a table's record and its headers are never taken out. The parent
// decides first; only an object it let go loses its constraints.
UI_WINDOW_OBJECT *TWB_EDIT_MODE_WINDOW::TakeOutCurrent()
{
    UI_WINDOW_OBJECT *object = currentObject;
    if (!object || object == this || !object->parent || object->objectId == ID_TABLE_RECORD ||
        object->objectId == ID_TABLE_HEADER)
    {
        SpeakerTone();
        return nullptr;
    }
    UI_WINDOW_OBJECT *from = object->parent;
    const std::vector<UI_CONSTRAINT *> constraints = ConstraintsOn(from, object);
    if (from->HandleEvent(TWB_PayloadEvent(SYS_REMOVE_OBJECT, object)) == -1)
    {
        SpeakerTone();
        return nullptr;
    }
    DeleteConstraints(constraints);
    if (object == editGroup) editGroup = new (std::nothrow) TWB_EDIT_GROUP;
    return object;
}

// ---------------------------------------------------------------------------------------
// Simple commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_EDIT_MODE_WINDOW::EditObject(const UI_EVENT &event)
{
    UI_EVENT edit(TWB_EVENT_EDIT_OBJECT,
                  currentObject ? static_cast<std::uint16_t>(currentObject->objectId) : 0);
    edit.detail.payload = currentObject;
    HandleEvent(edit);
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::CutObject(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT *object = TakeOutCurrent();
    if (!object) return -1;
    // The window editor owns the clipboard object.
    if (windowEditor)
        windowEditor->Query(TWB_QUERY_SET_CLIPBOARD, object);
    else
    {
        TWB_ObjectGoing(object);
        delete object;
    }
    UI_WINDOW_OBJECT *next = CurrentOf(this);
    currentObject = next ? next : this;
    Notify(SYS_REPAINT);
    _fileModified = 1;
    Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::DeleteObject(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT *from = currentObject ? currentObject->parent : nullptr;
    UI_WINDOW_OBJECT *object = TakeOutCurrent();
    if (!object) return -1;
    // No object editor may keep pointing at it.
    TWB_ObjectGoing(object);
    delete object;
    UI_WINDOW_OBJECT *next = CurrentOf(from);
    if (!next) next = CurrentOf(this);
    currentObject = next ? next : this;
    Query(QUERY_FLAGS_CHANGED, nullptr);
    _fileModified = 1;
    Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::CopyObject(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT *source = currentObject;
    const UI_OBJECT_CREATOR creator = source ? source->Factory() : nullptr;
    if (!creator) return event.eventType;
    UI_WINDOW_OBJECT *copy = nullptr;
    {
        // A copy is the object written into a scratch storage and read back through its
        // class's creator, so that every class copies as itself.
        TRV_STORAGE storage(PASTE_NAME,
                            TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        if (storage.error != 0) return event.eventType;
        TRV_STORED_OBJECT stored(&storage, PASTE_NAME, ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        if (stored.error != 0) return event.eventType;
        source->WriteObject(PASTE_NAME, &storage, &stored, nullptr, nullptr);
        stored.position = 0;
        copy = creator(PASTE_NAME, &storage, &stored, _editObjectTable, _editUserTable);
    }
    if (copy && (copy->status & OBJS_READ_ERROR))
    {
        delete copy;
        copy = nullptr;
    }
    if (copy)
    {
        // A derived class stays derived.
        copy->objectId = source->objectId;
        if (windowEditor)
            windowEditor->Query(TWB_QUERY_SET_CLIPBOARD, copy);
        else
            delete copy;
    }
    // A paste that follows lands beside the copied object.
    if (source->parent) currentObject = source->parent;
    Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::MoveObject(const UI_EVENT &event)
{
    if (currentObject && currentObject->parent)
    {
        const UI_RECT &r = currentObject->region;
        currentObject->TrackMoveSize(UI_EVENT(ACT_MOVE, TRACK_ALL_EDGES, UI_POINT{r.right, r.bottom}));
        // The status line shows where the object went.
        Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    }
    return event.eventType;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::SizeObject(const UI_EVENT &event)
{
    if (currentObject && currentObject->parent)
    {
        const UI_RECT &r = currentObject->region;
        currentObject->TrackMoveSize(
            UI_EVENT(ACT_SIZE, TRACK_RIGHT | TRACK_BOTTOM, UI_POINT{r.right, r.bottom}));
        Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    }
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// Placing and pasting
// ---------------------------------------------------------------------------------------

// A click in the window: with the left button a new object of the palette class goes
// where the click was, any other click toggles the palette choice.
EVENT_TYPE TWB_EDIT_MODE_WINDOW::PlaceObject(const UI_EVENT &event)
{
    if (!windowEditor) return event.eventType;
    UI_WINDOW_OBJECT *made = nullptr;
    if (event.hardwareCode & 0x0100)
        windowEditor->Query(TWB_QUERY_CREATE_OBJECT, &made);
    else
        windowEditor->Query(TWB_QUERY_TOGGLE_PALETTE, nullptr);
    if (!made) return event.eventType;
    // A click on an object that takes no children (a field; a text field keeps a list of
    // its own, where the new object would lie unseen) places it in the window, group or
    // selection that object is in, at the click.
    UI_WINDOW_OBJECT *target = currentObject ? currentObject : this;
    while (target != this && target != editGroup && target->parent && !TakesChildren(target))
        target = target->parent;
    currentObject = target;
    // The selection takes its members in the window's coordinates: a position in its own
    // put the new object up and left of the click by as much as the selection stands in.
    UI_WINDOW_OBJECT *origin = target == editGroup ? this : target;
    UI_POINT position = {0, 0};
    origin->ToClientPosition(event.detail.point, position);
    TWB_MoveToCell(*made, position);
    UI_EVENT paste = event;
    paste.detail.payload = made;
    return PasteObject(paste);
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::PasteObject(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT *object = nullptr;
    const bool pasted = event.eventType == TWB_CMD_EDIT_PASTE;
    if (pasted)
    {
        if (windowEditor) windowEditor->Query(TWB_QUERY_PASTE_COPY, &object);
        // A selection and a menu item belong to the window itself.
        if (object && (object->IsKindOf(ID_EDIT_GROUP) || object->IsKindOf(ID_PULL_DOWN_ITEM)))
            currentObject = this;
        // An object that takes no children (the copy pasted just before, a field) passes
        // the paste on to the window it is in, so that Paste again adds another copy.
        while (object && currentObject && currentObject != this && currentObject->parent &&
               !TakesChildren(currentObject))
            currentObject = currentObject->parent;
    }
    else
        object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!object)
    {
        SpeakerTone();
        return -1;
    }

    // Offered under its own class, so that the lists of the containers see the real
    // class of a derived one.
    const std::int16_t ownId = object->objectId;
    object->objectId = object->objectIds[0];
    UI_EVENT add = TWB_PayloadEvent(SYS_ADD_OBJECT, object);
    UI_WINDOW_OBJECT *placed = nullptr;
    if (object->IsKindOf(ID_EDIT_GROUP))
        placed = PasteGroup(object) ? editGroup : nullptr;
    else
    {
        UI_WINDOW_OBJECT *target = object->IsKindOf(ID_PULL_DOWN_ITEM) ? PullDownMenu() : currentObject;
        if (target && !(object->flags & OBJF_SUPPORT)) target = RoomFor(target);
        if (target && target->HandleEvent(add) != -1)
            placed = static_cast<UI_WINDOW_OBJECT *>(add.detail.payload);
    }
    if (!placed)
    {
        SpeakerTone();
        delete object;
        return -1;
    }
    // A notebook offered to a notebook has become a new page.
    if (placed == object) object->objectId = ownId;
    if (pasted && placed == object) ShowAside(placed);
    if (!pasted) TWB_MoveInside(*placed);
    if (placed == editGroup) FitSelectionInside();
    // The selection has grown around its new member: it is laid out and drawn again.
    if (placed->parent == editGroup) Query(QUERY_FLAGS_CHANGED, nullptr);
    TWB_MakeCurrentChild(*placed);
    currentObject = placed;
    _fileModified = 1;
    Query(TWB_QUERY_SELECT_OBJECT, placed);
    return event.eventType;
}

// A window with a child that fills its client area (a notebook) has no room left for
// another object: the window lays one out below that child, out of sight. What it is
// given goes to that child instead, which takes it or refuses it.
UI_WINDOW_OBJECT *TWB_EDIT_MODE_WINDOW::RoomFor(UI_WINDOW_OBJECT *target)
{
    auto *window = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(target);
    if (!window) return target;
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
        if ((Object(node)->flags & (OBJF_FULL_REGION | OBJF_SUPPORT)) == OBJF_FULL_REGION) return Object(node);
    return target;
}

bool TWB_EDIT_MODE_WINDOW::TakesChildren(UI_WINDOW_OBJECT *object)
{
    const std::int16_t *allowed = nullptr;
    object->Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
    return allowed != nullptr;
}

// A copy pasted where another object of its window begins would cover it, or be covered
// by it (the copies of a second and a third Paste all come at the same place): it goes a
// cell right and a line down from there, as often as it takes, each place moved in as far
// as the copy would stick out of the client area (the copies of further Pastes went below
// the window's last line, out of sight). Only in a window or a group, whose objects stand
// where they are put.
void TWB_EDIT_MODE_WINDOW::ShowAside(UI_WINDOW_OBJECT *copy)
{
    UIW_WINDOW *owner = FreePlaceOwner(*copy);
    if (!owner || !display) return;
    const auto taken = [owner, copy](const UI_RECT &place)
    {
        for (UI_LIST_NODE *node = owner->first; node; node = node->next)
        {
            const UI_WINDOW_OBJECT *other = Object(node);
            if (other != copy && !(other->flags & OBJF_FULL_REGION) && other->relativeRegion.left == place.left &&
                other->relativeRegion.top == place.top)
                return true;
        }
        return false;
    };
    UI_RECT step = copy->relativeRegion;
    UI_RECT place = TWB_FittedPlace(*copy, step);
    const auto dx = static_cast<std::int16_t>(std::max<int>(1, display->cellWidth));
    const auto dy = static_cast<std::int16_t>(std::max<int>(1, display->cellHeight));
    for (int steps = owner->Length(); steps > 0 && taken(place); --steps)
    {
        step = {static_cast<std::int16_t>(step.left + dx), static_cast<std::int16_t>(step.top + dy),
                static_cast<std::int16_t>(step.right + dx), static_cast<std::int16_t>(step.bottom + dy)};
        place = TWB_FittedPlace(*copy, step);
    }
    if (place.left != copy->relativeRegion.left || place.top != copy->relativeRegion.top)
        copy->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, place));
}

// A pasted selection comes at the window's top left corner and its members a margin in
// from there, so that one that reached the window's right edge or last line when it was
// copied stuck out of the window: the selection moves as a whole, by whole cells, until
// its members lie inside the client area (their top left corner first when they cannot).
void TWB_EDIT_MODE_WINDOW::FitSelectionInside()
{
    if (!display || !editGroup || !editGroup->first) return;
    UI_RECT members = Object(editGroup->first)->region;
    for (UI_LIST_NODE *node = editGroup->first->next; node; node = node->next)
    {
        const UI_RECT &r = Object(node)->region;
        members = {std::min(members.left, r.left), std::min(members.top, r.top),
                   std::max(members.right, r.right), std::max(members.bottom, r.bottom)};
    }
    const UI_RECT client = ClientRegion();
    const int dx = ShiftInside(members.left, members.right, client.left, client.right,
                               std::max<int>(1, display->cellWidth));
    const int dy = ShiftInside(members.top, members.bottom, client.top, client.bottom,
                               std::max<int>(1, display->cellHeight));
    if (dx == 0 && dy == 0) return;
    const UI_RECT &r = editGroup->relativeRegion;
    editGroup->HandleEvent(
        UI_EVENT(SYS_SET_REGION, 0,
                 UI_RECT{static_cast<std::int16_t>(r.left + dx), static_cast<std::int16_t>(r.top + dy),
                         static_cast<std::int16_t>(r.right + dx), static_cast<std::int16_t>(r.bottom + dy)}));
}

// The pasted group's members become the selection: the present selection goes back into
// the window first. Only a window without parent has a selection; there the pasted group
// is deleted once its members have moved. False, with nothing changed, when it cannot be
// pasted here.
bool TWB_EDIT_MODE_WINDOW::PasteGroup(UI_WINDOW_OBJECT *pasted)
{
    // The selection is the window's own: one with a child that fills it has no room for
    // it, and that child (a notebook) takes no selection. Refused before the window's own
    // selection is undone.
    if (!editGroup || parent || RoomFor(this) != this) return false;
    if (!pasted->Query(QUERY_GET_FIRST, nullptr)) return false;
    if (TWB_InList(*this, editGroup))
    {
        const UI_RECT noted = editGroup->region;
        UngroupObjects(UI_EVENT(TWB_CMD_EDIT_PASTE, 0));
        HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, noted));
    }
    while (auto *member = static_cast<UI_WINDOW_OBJECT *>(pasted->Query(QUERY_GET_FIRST, nullptr)))
    {
        pasted->HandleEvent(TWB_PayloadEvent(SYS_REMOVE_OBJECT, member));
        if (pasted->Query(QUERY_GET_FIRST, nullptr) == member) break;
        editGroup->AddObject(member);
    }
    delete pasted;
    UI_WINDOW_OBJECT *target = currentObject ? currentObject : this;
    editGroup->status &= ~OBJS_EDIT_MODE;
    target->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, editGroup));
    editGroup->status |= OBJS_EDIT_MODE;
    return true;
}

// ---------------------------------------------------------------------------------------
// Acceptance
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_EDIT_MODE_WINDOW::AcceptObject(const UI_EVENT &event)
{
    auto *object = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!object) return -1;
    // In a notebook page a window or a notebook becomes a page of the notebook.
    if (parent && parent->IsKindOf(ID_NOTEBOOK) &&
        (object->objectId == ID_WINDOW || object->objectId == ID_NOTEBOOK))
        return parent->HandleEvent(event);
    if (TWB_InList(supportList, object) || TWB_InList(*this, object)) return UIW_WINDOW::HandleEvent(event);

    const std::int16_t *allowed = nullptr;
    Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
    if (!TWB_ClassAllowed(allowed, object->objectId) || (object->objectId == ID_EDIT_GROUP && parent))
        return -1;
    // One menu bar, and its items go into it.
    if (object->objectId == ID_PULL_DOWN_MENU && PullDownMenu()) return -1;
    if (object->objectId == ID_PULL_DOWN_ITEM)
    {
        UI_WINDOW_OBJECT *menu = PullDownMenu();
        return menu ? menu->HandleEvent(event) : -1;
    }

    const EVENT_TYPE answer = UIW_WINDOW::HandleEvent(event);
    const std::uint16_t layoutFlags = OBJF_SUPPORT | OBJF_FULL_REGION;
    // What takes a part of the client area changes the whole layout.
    if (!object->parent || ((object->flags | object->parent->flags) & layoutFlags))
        RootObject()->Query(QUERY_FLAGS_CHANGED, nullptr);
    else
        Notify(SYS_REPAINT);
    return answer;
}

// ---------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------

// The band follows the mouse from the press to the release; events that are not the
// mouse's go to the desktop meanwhile, except Esc while no menu is open, which ends the
// band with nothing chosen. The release, and a press outside the window, go back to the
// front of the queue for the main loop. The status line says meanwhile what is awaited.
// A terminal resized meanwhile is followed at once, here or in a loop that the desktop's
// handling runs: the band goes where the window has gone.
TWB_EDIT_MODE_WINDOW::BAND TWB_EDIT_MODE_WINDOW::TrackBand(const UI_EVENT &start)
{
    const auto translate = [](const UI_EVENT &event)
    {
        return EventMapLookup(_editEventMap, event, ID_WINDOW, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                              ID_WINDOW_OBJECT, ID_WINDOW_OBJECT);
    };
    UI_EVENT event = start;
    EVENT_TYPE code = translate(start);
    BAND result;
    UI_RECT &band = result.area;
    UI_POINT anchor = {0, 0};
    const auto xorBand = [&band]()
    {
        if (display)
            display->DrawRectangle(SCREEN_ID_DIRECT, band.left, band.top, band.right, band.bottom, xorPalette,
                                   1, false, true, nullptr);
    };
    const auto showCross = []()
    {
        if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_CROSS);
    };
    showCross();
    TWB_WINDOW_EDITOR::ShowBandAwaited(true);

    // A new screen has laid the windows out again, and shows the arrow.
    UI_DISPLAY_FOLLOWER follower;
    UI_RECT placed = region;
    const auto followScreen = [&]()
    {
        if (!follower.Follow()) return false;
        const int dx = region.left - placed.left, dy = region.top - placed.top;
        placed = region;
        anchor = {static_cast<std::int16_t>(anchor.column + dx), static_cast<std::int16_t>(anchor.line + dy)};
        band = {static_cast<std::int16_t>(band.left + dx), static_cast<std::int16_t>(band.top + dy),
                static_cast<std::int16_t>(band.right + dx), static_cast<std::int16_t>(band.bottom + dy)};
        showCross();
        return true;
    };
    // The window may be closed and deleted by what the desktop does meanwhile (Resource
    // Close); then nothing of it is touched again.
    bool gone = false;
    goneFlag = &gone;

    bool fetched = false;
    while (code != TWB_EVENT_BAND_END)
    {
        if (code != TWB_EVENT_BAND_BEGIN)
        {
            if (!inputManager || inputManager->FetchEvent(event, 0) != 0) break;
            fetched = true;
            if (followScreen() && result.drawn) xorBand();
            code = translate(event);
        }
        const bool mouse = event.eventType == DEV_MOUSE;
        UI_POINT point = event.detail.point;
        if (mouse && fetched) PlatformMapPosition(this, event, point);
        const bool inside = mouse && Contains(region, point);
        if (code == TWB_EVENT_BAND_END || (code == TWB_EVENT_BAND_BEGIN && !inside))
        {
            // The start is the caller's and is never handed back.
            if (fetched && inputManager) inputManager->PostEvent(event, POST_AT_FRONT);
            break;
        }
        if (!mouse)
        {
            if (CancelsBand(event))
            {
                result.cancelled = true;
                break;
            }
            // What the desktop draws does not go under the band.
            if (result.drawn) xorBand();
            if (windowManager) windowManager->HandleEvent(event);
            if (gone)
            {
                result.windowGone = true;
                TWB_WINDOW_EDITOR::ShowBandAwaited(false);
                if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
                return result;
            }
            followScreen();
            if (result.drawn) xorBand();
            continue;
        }
        if (!inside) continue;
        if (code == TWB_EVENT_BAND_BEGIN)
        {
            anchor = point;
            band = {point.column, point.line, point.column, point.line};
            xorBand();
            result.drawn = true;
            code = TWB_EVENT_BAND_DRAG;
        }
        else if (code == TWB_EVENT_BAND_DRAG && result.drawn)
        {
            const UI_RECT next = {std::min(anchor.column, point.column), std::min(anchor.line, point.line),
                                  std::max(anchor.column, point.column), std::max(anchor.line, point.line)};
            if (display && (next.left != band.left || next.top != band.top || next.right != band.right ||
                            next.bottom != band.bottom))
                display->XorOutlineChange(band, next, SCREEN_ID_DIRECT, nullptr);
            band = next;
        }
    }

    goneFlag = nullptr;
    TWB_WINDOW_EDITOR::ShowBandAwaited(false);
    if (inputManager) inputManager->ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);
    if (result.drawn) xorBand();
    return result;
}

// Esc, unless a menu or another temporary window in front takes it to close itself.
bool TWB_EDIT_MODE_WINDOW::CancelsBand(const UI_EVENT &event) const
{
    if (event.eventType != DEV_KEYBOARD || !windowManager) return false;
    const UI_WINDOW_OBJECT *front = windowManager->FrontWindow();
    if (front && (front->advancedFlags & OBJA_TEMPORARY)) return false;
    return EventMapLookup(eventMap, event, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT, ID_WINDOW_OBJECT,
                          ID_WINDOW_OBJECT, ID_WINDOW_OBJECT) == ACT_CANCEL;
}

// Every child that the band touches and that does not fill the window, in list order,
// goes into the selection group; its constraints go with it.
void TWB_EDIT_MODE_WINDOW::GroupChildrenIn(const UI_RECT &band)
{
    for (UI_LIST_NODE *node = first, *next = nullptr; node; node = next)
    {
        next = node->next;
        UI_WINDOW_OBJECT *child = Object(node);
        if (child == editGroup || (child->flags & OBJF_FULL_REGION)) continue;
        const UI_RECT &r = child->region;
        if (std::max(r.left, band.left) > std::min(r.right, band.right) ||
            std::max(r.top, band.top) > std::min(r.bottom, band.bottom))
            continue;
        const std::vector<UI_CONSTRAINT *> constraints = ConstraintsOn(this, child);
        RemoveObject(child);
        DeleteConstraints(constraints);
        editGroup->AddObject(child);
    }
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::GroupObjects(const UI_EVENT &event)
{
    if (!editGroup) return 0;
    const bool command = event.eventType == TWB_CMD_EDIT_GROUP;
    if (!parent && windowManager && windowManager->FrontWindow() != this) windowManager->AddObject(this);
    const BAND band = TrackBand(event);
    if (band.windowGone) return GROUP_WINDOW_GONE;
    // Cancelled, the command leaves the selection as it was.
    if (band.cancelled && command) return 0;
    if (command) UngroupObjects(event);
    if (band.drawn) GroupChildrenIn(band.area);
    if (!editGroup->first)
    {
        Query(TWB_QUERY_SELECT_OBJECT, nullptr);
        return 0;
    }
    AddObject(editGroup);
    currentObject = editGroup;
    Query(TWB_QUERY_SELECT_OBJECT, editGroup);
    if (command) Notify(SYS_REPAINT);
    return 1;
}

EVENT_TYPE TWB_EDIT_MODE_WINDOW::UngroupObjects(const UI_EVENT &event)
{
    if (!editGroup || !editGroup->first) return 0;
    while (UI_WINDOW_OBJECT *member = Object(editGroup->first))
    {
        editGroup->RemoveObject(member);
        AddObject(member);
    }
    RemoveObject(editGroup);
    // The empty group is no object of the window any more.
    if (currentObject == editGroup) currentObject = this;
    if (event.eventType == TWB_CMD_EDIT_UNGROUP) Notify(SYS_REPAINT);
    Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    return 1;
}
