// UIW_POP_UP_MENU, portable half: construction, Query and New.
//
// Sections:
//   Construction
//   Query
#include "controls/popup_menu.hpp"

#include "controls/button.hpp"
#include "controls/popup_item.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>

// Builds a pop-up menu in one of three ways: empty, from a table of rows, or from a stored record.
// Each constructor ends its class set-up with a QUERY_INIT_CLASS query, which Query hands to
// InitializeClass to register the menu kinds and set the defaults. Items go in through AddObject,
// which marks them before the window inserts them. Requests Query does not handle go on to the
// window, and the destructor takes a menu that is still open off the desktop.
const TRV_ICHAR UIW_POP_UP_MENU::_className[] = u"UIW_POP_UP_MENU";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_POP_UP_MENU::UIW_POP_UP_MENU(std::int16_t left, std::int16_t top, std::uint16_t menuFlags,
                                 std::uint16_t newFlags, std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(left, top, 0, 0, newFlags, newAdvancedFlags, 0, nullptr)
{
    // Set before the queries: WINF_SORTED is tested next, and a later assignment would wipe the
    // WINF_TRACK_POINTER bit that InitializeClass adds.
    windowFlags = menuFlags;
    // The window's initialisation installs the compare function of a sorted menu.
    if (windowFlags & WINF_SORTED) UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_POP_UP_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_POP_UP_MENU);
}

UIW_POP_UP_MENU::UIW_POP_UP_MENU(std::int16_t left, std::int16_t top, std::uint16_t menuFlags,
                                 const UI_ITEM *items)
    : UIW_WINDOW(left, top, 0, 0, OBJF_BORDER, 0, 0, nullptr)
{
    windowFlags = menuFlags;
    if (windowFlags & WINF_SORTED) UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_POP_UP_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_POP_UP_MENU);
    // A null table gives an empty menu; otherwise the row with a null text must be there to end
    // the loop.
    for (const UI_ITEM *row = items; row && row->text; ++row)
    {
        // The row flag 0x0400 stays a menu-item flag here: the item remains selectable.
        auto *item = new (std::nothrow) UIW_POP_UP_ITEM(
            row->text, row->flags, BTF_FLAT, 0, reinterpret_cast<UI_USER_CALLBACK>(row->data), row->value);
        UIW_POP_UP_MENU::AddObject(item);
    }
}

UIW_POP_UP_MENU::UIW_POP_UP_MENU(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 6, 0, 0, 0, nullptr)
{
    UIW_WINDOW::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    // Base first, menu last, so that the objectId and font set by InitializeClass are the ones
    // that stay.
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_POP_UP_MENU::Query(QUERY_INIT_CLASS, nullptr, ID_POP_UP_MENU);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UIW_POP_UP_MENU::~UIW_POP_UP_MENU()
{
    // The cast gives null when there is no window manager, and a negative position means the menu
    // is not on the desktop; either way nothing is removed.
    if (auto *desktop = dynamic_cast<UIW_WINDOW *>(windowManager); desktop && desktop->PositionOf(this) >= 0)
        desktop->RemoveObject(this);
}

UI_WINDOW_OBJECT *UIW_POP_UP_MENU::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                       TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                       UI_ITEM *userTable)
{
    // Null when memory runs out. A failed read still returns a menu, with OBJS_READ_ERROR in its
    // status.
    return new (std::nothrow) UIW_POP_UP_MENU(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_POP_UP_MENU::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_POP_UP_MENU::Factory() const
{
    return &UIW_POP_UP_MENU::New;
}

UI_WINDOW_OBJECT *UIW_POP_UP_MENU::AddObject(UI_WINDOW_OBJECT *object)
{
    // Letter re-adds an item through UIW_WINDOW::AddObject directly, so the kind is not pushed
    // again there.
    if (object) object->PushObjectId(ID_MENU_ITEM);
    return UIW_WINDOW::AddObject(object);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_POP_UP_MENU::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_POP_UP_MENU;
    switch (request)
    {
    case QUERY_INIT_CLASS:
        // Not passed on to the window: the constructors run the base initialisations themselves,
        // under the base IDs.
        InitializeClass();
        return data;
    case QUERY_GET_TAB_COLUMN:
        // Holds 0 until LayOut has measured an item's text.
        if (data) *static_cast<std::int16_t *>(data) = tabColumn;
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void UIW_POP_UP_MENU::InitializeClass()
{
    PushObjectId(ID_MENU);
    PushObjectId(ID_POP_UP_MENU);
    objectId = ID_POP_UP_MENU;
    windowFlags |= WINF_TRACK_POINTER;
    font = 2;
}
