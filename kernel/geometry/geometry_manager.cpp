// Sections:
//   Construction and the plain virtual operations
//   Requests        Query and the initialisation
//   Events          HandleEvent
//   Constraints     adding, removing, applying, the window's objects
//   Records         ReadObject, WriteObject
#include "kernel/geometry/geometry_manager.hpp"

#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/window.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Construction and the plain virtual operations
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UI_GEOMETRY_MANAGER::_className[] = u"UI_GEOMETRY_MANAGER";

namespace
{

constexpr std::uint16_t MANAGER_FLAGS = OBJF_SUPPORT | OBJF_NON_SELECTABLE;

UI_CONSTRAINT *Constraint(UI_LIST_NODE *node)
{
    return static_cast<UI_CONSTRAINT *>(node);
}

} // namespace

UI_GEOMETRY_MANAGER::UI_GEOMETRY_MANAGER() : UI_WINDOW_OBJECT(0, 0, 0, 0, MANAGER_FLAGS, OBJA_NEVER_CURRENT)
{
    InitializeClass();
}

UI_GEOMETRY_MANAGER::UI_GEOMETRY_MANAGER(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                         TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                         UI_ITEM *userTable)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, MANAGER_FLAGS, OBJA_NEVER_CURRENT)
{
    InitializeClass();
    std::uint16_t readError = 0;
    if (stored)
    {
        UI_GEOMETRY_MANAGER::ReadObject(name, file, stored, objectTable, userTable);
        readError = status & OBJS_READ_ERROR;
    }
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    InitializeClass();
    // The initialisation starts the status afresh; a failed read must still show.
    status |= readError;
}

UI_WINDOW_OBJECT *UI_GEOMETRY_MANAGER::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                           TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable,
                                           UI_ITEM *userTable)
{
    return new (std::nothrow) UI_GEOMETRY_MANAGER(name, file, stored, objectTable, userTable);
}

const TRV_ICHAR *UI_GEOMETRY_MANAGER::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UI_GEOMETRY_MANAGER::Factory() const
{
    return &UI_GEOMETRY_MANAGER::New;
}

// ---------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------

void *UI_GEOMETRY_MANAGER::Query(std::int16_t request, void *data, std::int16_t classId)
{
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
        // The constraints' objects are the window's: the search is the window's, which
        // asks this manager again on its way through the support objects; marked, the
        // manager then answers for itself alone.
        if (parent && !(status & OBJS_IN_CALLBACK))
        {
            status |= OBJS_IN_CALLBACK;
            void *found = parent->Query(request, data, classId ? classId : ID_GEOMETRY_MANAGER);
            status &= static_cast<std::uint16_t>(~OBJS_IN_CALLBACK);
            return found;
        }
        return UI_WINDOW_OBJECT::Query(request, data, classId);
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
    {
        UI_CONSTRAINT *constraint = Constraint(request == QUERY_GET_FIRST  ? first
                                               : request == QUERY_GET_LAST ? last
                                                                           : current);
        if (!data) return constraint;
        *static_cast<UI_CONSTRAINT **>(data) = constraint;
        return data;
    }
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    default:
        // The window object's flag and status words answer only to ID_WINDOW_OBJECT.
        return UI_WINDOW_OBJECT::Query(request, data, classId ? classId : ID_GEOMETRY_MANAGER);
    }
}

void UI_GEOMETRY_MANAGER::InitializeClass()
{
    objectIds[0] = ID_GEOMETRY_MANAGER;
    objectId = ID_GEOMETRY_MANAGER;
    numberId = NUMID_GEOMETRY;
    SetStringId(u"NUMID_GEOMETRY");
}

// ---------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------

EVENT_TYPE UI_GEOMETRY_MANAGER::HandleEvent(const UI_EVENT &event)
{
    const EVENT_TYPE ccode = TranslateEvent(event, ID_GEOMETRY_MANAGER, true);
    switch (ccode)
    {
    case SYS_ADD_OBJECT:
        AddConstraint(static_cast<UI_CONSTRAINT *>(event.detail.payload));
        return ccode;
    case SYS_REMOVE_OBJECT:
        RemoveConstraint(static_cast<UI_CONSTRAINT *>(event.detail.payload));
        return ccode;
    case SYS_ATTACH:
    case SYS_RELAYOUT:
    case SYS_APPLY_CONSTRAINTS:
        ApplyConstraints();
        return ccode;
    case SYS_SETUP:
    {
        const EVENT_TYPE result = UI_WINDOW_OBJECT::HandleEvent(event);
        for (UI_LIST_NODE *node = first; node; node = node->next)
            Constraint(node)->Query(QUERY_INIT_CLASS, nullptr, 0);
        return result;
    }
    default:
        return SYS_NONE;
    }
}

// ---------------------------------------------------------------------------------------
// Constraints
// ---------------------------------------------------------------------------------------

UI_CONSTRAINT *UI_GEOMETRY_MANAGER::AddConstraint(UI_CONSTRAINT *constraint)
{
    if (!constraint) return nullptr;
    // Linking a node twice would break the list.
    if (Holds(constraint)) return constraint;
    if (constraint->manager) constraint->manager->RemoveConstraint(constraint);
    InsertSorted(constraint);
    constraint->SetManager(this);
    return constraint;
}

UI_CONSTRAINT *UI_GEOMETRY_MANAGER::RemoveConstraint(UI_CONSTRAINT *constraint)
{
    if (!constraint || !Holds(constraint)) return constraint;
    Unlink(constraint);
    constraint->manager = nullptr;
    return constraint;
}

void UI_GEOMETRY_MANAGER::ApplyConstraints()
{
    for (UI_LIST_NODE *node = first; node; node = node->next)
        Constraint(node)->Apply();
}

namespace
{

// Whether object is window or in its tree. Only pointers out of the lists are followed.
bool InTree(const UIW_WINDOW &window, const UI_WINDOW_OBJECT *object)
{
    if (&window == object) return true;
    for (const UI_LINKED_LIST *list : {&window.supportList, static_cast<const UI_LINKED_LIST *>(&window)})
    {
        for (const UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            const auto *member = static_cast<const UI_WINDOW_OBJECT *>(node);
            if (member == object) return true;
            const auto *nested = dynamic_cast<const UIW_WINDOW *>(member);
            if (nested && InTree(*nested, object)) return true;
        }
    }
    return false;
}

} // namespace

bool UI_GEOMETRY_MANAGER::InWindow(const UI_WINDOW_OBJECT *object) const
{
    if (!object) return false;
    const auto *window = dynamic_cast<const UIW_WINDOW *>(parent);
    return !window || InTree(*window, object);
}

// ---------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------

// Constraint records carry no length: behind one that cannot be made there is no telling
// where the next begins. The reading stops there, keeps what it has, and marks the
// manager so that the loader can tell the rest of the record was not read.
void UI_GEOMETRY_MANAGER::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                     TRV_STORED_OBJECT_VIEW *stored, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!stored) return;
    UI_WINDOW_OBJECT::ReadObject(name, file, stored, objectTable, userTable);
    std::int16_t count = 0;
    if (stored->ReadInt16(count) != 2)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    for (std::int16_t i = 0; i < count; ++i)
    {
        UI_CONSTRAINT *constraint = UI_CONSTRAINT::New(nullptr, file, stored, objectTable, userTable);
        if (!constraint)
        {
            status |= OBJS_READ_ERROR;
            return;
        }
        AddConstraint(constraint);
    }
}

void UI_GEOMETRY_MANAGER::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *stored,
                                      UI_ITEM *classTable, UI_ITEM *table)
{
    if (!stored) return;
    if (!classTable) classTable = objectTable;
    // Marks this class's row used, as it marks the row of every stored class.
    UI_WINDOW_OBJECT::WriteObject(name, file, stored, classTable, table);
    stored->WriteInt16(Length());
    for (UI_LIST_NODE *node = first; node; node = node->next)
    {
        UI_CONSTRAINT *constraint = Constraint(node);
        stored->WriteInt16(constraint->objectId);
        constraint->WriteObject(nullptr, file, stored, classTable, table);
        for (UI_ITEM *row = classTable; row && row->value != ID_END; ++row)
        {
            if (row->value != constraint->objectId) continue;
            row->flags = static_cast<std::uint16_t>(row->value);
            break;
        }
    }
}
