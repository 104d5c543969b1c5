// UIW_PULL_DOWN_ITEM, portable half: construction, Query, the settings and the stored
// record with the drop-down.
//
// Sections:
//   Construction
//   Query
//   Settings
//   Record
#include "controls/pulldown_item.hpp"

#include "controls/popup_item.hpp"
#include "foundation/text/string.hpp"

#include <new>

// Builds a menu bar item as a button with an embedded pop-up menu, and shares out children,
// queries and stored data between the two. Objects added or removed go to the menu, as do requests
// for the first, last or current object, while searches and the write requests involve both
// halves. Every constructor runs InitializeClass, which makes the item the menu's parent. Reading
// and writing keep one order, button first and drop-down second, and a failed read of either half
// shows in the item's status.
const TRV_ICHAR UIW_PULL_DOWN_ITEM::_className[] = u"UIW_PULL_DOWN_ITEM";

namespace
{

// The menu is a member of the item, not a heap object, so a delete on it would be undefined
// behaviour. OBJA_TEMPORARY is also what the bar's tracking code tests to recognise an open
// drop-down.
constexpr std::uint16_t DROP_DOWN_ADVANCED_FLAGS = OBJA_TEMPORARY | OBJA_NO_DELETE;

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_PULL_DOWN_ITEM::UIW_PULL_DOWN_ITEM(const TRV_ICHAR *newText, std::uint16_t menuFlags,
                                       UI_USER_CALLBACK userFunction, std::int16_t newValue)
    : UIW_BUTTON(0, 0, static_cast<std::int16_t>(TextLength(newText)), newText, ITEM_BUTTON_FLAGS,
                 OBJF_CENTER, userFunction, newValue),
      menu(0, 0, menuFlags, OBJF_BORDER, DROP_DOWN_ADVANCED_FLAGS)
{
    InitializeClass();
}

// Delegates first, so the menu already has its parent when the rows are added. The item gets no
// user function, because Activate would call that instead of opening the menu. A null items
// pointer leaves the drop-down empty.
UIW_PULL_DOWN_ITEM::UIW_PULL_DOWN_ITEM(const TRV_ICHAR *newText, std::uint16_t menuFlags,
                                       const UI_ITEM *items)
    : UIW_PULL_DOWN_ITEM(newText, menuFlags, nullptr, 0)
{
    for (const UI_ITEM *row = items; row && row->text; ++row)
    {
        // The row's non-selectable bit is a menu-item flag; the pop-up item also needs it as an
        // object flag, which is a separate argument.
        const std::uint16_t objectFlags = (row->flags & MITF_NON_SELECTABLE) ? OBJF_NON_SELECTABLE : 0;
        AddObject(new (std::nothrow)
                      UIW_POP_UP_ITEM(row->text, row->flags, BTF_FLAT, objectFlags,
                                      reinterpret_cast<UI_USER_CALLBACK>(row->data), row->value));
    }
}

// The base and the menu start with placeholder values that the record then replaces. The class
// initialisation has to follow the read, and it runs from the base class up to this one.
UIW_PULL_DOWN_ITEM::UIW_PULL_DOWN_ITEM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                       TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                       UI_ITEM *userTable)
    : UIW_BUTTON(0, 0, 10, nullptr, ITEM_BUTTON_FLAGS, OBJF_CENTER),
      menu(0, 0, 0, OBJF_BORDER, DROP_DOWN_ADVANCED_FLAGS)
{
    UIW_PULL_DOWN_ITEM::ReadObject(name, file, object, objectTable, userTable);
    // Only the error bit is carried across the initialisation; the rest of the status is left to
    // it.
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_BUTTON);
    InitializeClass();
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
    SetText(text);
}

// Returns null only when memory runs out. A failed read still gives an object, with
// OBJS_READ_ERROR set in its status.
UI_WINDOW_OBJECT *UIW_PULL_DOWN_ITEM::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                          TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                          UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_PULL_DOWN_ITEM(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_PULL_DOWN_ITEM::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_PULL_DOWN_ITEM::Factory() const
{
    return &UIW_PULL_DOWN_ITEM::New;
}

UI_WINDOW_OBJECT *UIW_PULL_DOWN_ITEM::AddObject(UI_WINDOW_OBJECT *object)
{
    return menu.AddObject(object);
}

UI_WINDOW_OBJECT *UIW_PULL_DOWN_ITEM::RemoveObject(UI_WINDOW_OBJECT *object)
{
    return menu.RemoveObject(object);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_PULL_DOWN_ITEM::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_PULL_DOWN_ITEM;
    switch (request)
    {
    // The item itself is tried first, and the drop-down is searched only if that finds nothing.
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        if (void *found = UI_WINDOW_OBJECT::Query(request, data, classId)) return found;
        return menu.Query(request, data, 0);
    case QUERY_FLAGS_CHANGED:
        ApplySettings(classId);
        return data;
    // Answered by the drop-down, so a null first object means a command item. The bar's Track
    // relies on this to decide whether a release should run the item.
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
    case QUERY_GET_FIRST_SUPPORT:
    case QUERY_GET_LAST_SUPPORT:
    case QUERY_GET_CURRENT_SUPPORT:
        return menu.Query(request, data, 0);
    // The address is returned directly when data is null; otherwise it is stored through data,
    // which must then point to a UI_WINDOW_OBJECT pointer.
    case QUERY_GET_EMBEDDED_OBJECT:
        if (!data) return &menu;
        *static_cast<UI_WINDOW_OBJECT **>(data) = &menu;
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    // Both halves must see these requests, or the entries of the drop-down would be left out.
    // Their results are dropped.
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        menu.Query(request, data, 0);
        return data;
    default:
        return UIW_BUTTON::Query(request, data, classId);
    }
}

// Also reached through QUERY_INIT_CLASS, so it can run again on a finished item. The closing
// ApplySettings does nothing while the item has no screen.
void UIW_PULL_DOWN_ITEM::InitializeClass()
{
    PushObjectId(ID_PULL_DOWN_ITEM);
    objectId = ID_PULL_DOWN_ITEM;
    font = 2;
    menu.parent = this;
    ApplySettings(ID_PULL_DOWN_ITEM);
}

// ---------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------

void UIW_PULL_DOWN_ITEM::ApplySettings(std::int16_t)
{
    if (screenId == 0) return;
    // The item is compared with the parent's current object, so a non-selectable item that is not
    // current just gets the plain repaint below.
    if ((flags & OBJF_NON_SELECTABLE) && parent && parent->Query(QUERY_GET_CURRENT, nullptr, 0) == this)
    {
        // The bar turns ACT_RIGHT into ACT_NEXT for its window base; ACT_NEXT sent directly would
        // be answered with SYS_NONE. The repaint that follows goes to the whole bar, so the item
        // needs none of its own.
        parent->HandleEvent(UI_EVENT(ACT_RIGHT, 0));
        parent->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return;
    }
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

void UIW_PULL_DOWN_ITEM::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                    TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    // Without an object there is no record to go on reading, so the menu keeps the state it was
    // constructed with.
    if (!object) return;
    menu.ReadObject(name, file, object, objectTable, userTable);
    // The drop-down's record is the rest of the item's: the window reading the item goes
    // on past it only when it was whole.
    if (menu.status & OBJS_READ_ERROR) status |= OBJS_READ_ERROR;
    // The drop-down is part of the item and goes with it: whatever the record says, the
    // desktop takes it as a temporary window that it must not delete.
    menu.advancedFlags |= DROP_DOWN_ADVANCED_FLAGS;
}

// Must keep the order of ReadObject, since the menu reads on from where the button stopped in the
// same object.
void UIW_PULL_DOWN_ITEM::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                     UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_BUTTON::WriteObject(name, file, object, objectTable, userTable);
    if (object) menu.WriteObject(name, file, object, objectTable, userTable);
}
