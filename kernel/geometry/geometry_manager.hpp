// UI_GEOMETRY_MANAGER: an invisible support object of a window that holds the window's
// geometry constraints and applies them, in list order, every time the window lays out
// its objects. Constraints find their objects again by number id when the window is set
// up, so constrained objects need number ids unique in their window.
//
// Stored record, little-endian: the window-object record; i16 count; then per constraint
// its i16 class id and its record (constraint.hpp).
#pragma once

#include "foundation/containers/list.hpp"
#include "kernel/event/event.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>

// Applies the constraints like SYS_RELAYOUT. Nothing in the library sends it.
inline constexpr EVENT_TYPE SYS_APPLY_CONSTRAINTS = -14;

// Number id NUMID_GEOMETRY and string id "NUMID_GEOMETRY"; OBJF_SUPPORT,
// OBJF_NON_SELECTABLE and OBJA_NEVER_CURRENT: it never draws and is never current. The
// list base owns the constraints.
class UI_GEOMETRY_MANAGER : public UI_WINDOW_OBJECT, public UI_LINKED_LIST
{
public:
    UI_GEOMETRY_MANAGER();
    // The persistent constructor: the record read from object when one is given. A
    // record that cannot be read whole leaves the constraints read before the fault and
    // OBJS_READ_ERROR in the status.
    UI_GEOMETRY_MANAGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                        UI_ITEM *objectTable, UI_ITEM *userTable);
    // Deletes the constraints with the list.
    ~UI_GEOMETRY_MANAGER() override = default;

    // The class's creator for object tables: the persistent constructor.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable);

    // [SECTION] Virtual operations of the window object
    const TRV_ICHAR *TypeName() const override;
    // QUERY_FIND_NUMBER_ID searches the manager's window; 16 to 18 answer the first, last
    // and current constraint; every other request is the window object's for
    // ID_GEOMETRY_MANAGER unless objectId names another class.
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override;
    // SYS_ADD_OBJECT and SYS_REMOVE_OBJECT add and remove the constraint in the payload;
    // SYS_SETUP finds the constrained objects; SYS_ATTACH, SYS_RELAYOUT and
    // SYS_APPLY_CONSTRAINTS apply every constraint. SYS_NONE for anything else.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override;
    UI_OBJECT_CREATOR Factory() const override;
    // The window-object record, then the constraints.
    void ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                    UI_ITEM *objectTable, UI_ITEM *userTable) override;
    void WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                     UI_ITEM *objectTable, UI_ITEM *userTable) override;

    // [SECTION] Constraints
    // Appends the constraint and becomes its manager; one that is already here stays
    // where it is, one of another manager is taken from it first. The constraint.
    UI_CONSTRAINT *AddConstraint(UI_CONSTRAINT *constraint);
    // Takes the constraint out without deleting it; it has no manager afterwards. The
    // constraint.
    UI_CONSTRAINT *RemoveConstraint(UI_CONSTRAINT *constraint);
    // Every constraint's Apply, in list order: later ones see what earlier ones did.
    void ApplyConstraints();
    // Whether object is the manager's window or one of the objects in its tree (support
    // objects and children, nested windows included). Compares pointers only, so it may
    // be asked about an object that has been deleted since. True for any object while
    // the manager is in no window.
    bool InWindow(const UI_WINDOW_OBJECT *object) const;

    static const TRV_ICHAR _className[];

private:
    void InitializeClass();
};
