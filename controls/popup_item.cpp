// UIW_POP_UP_ITEM, portable half: the decoration of the check mark and the cascade
// arrow, construction, Query, the settings that follow the menu-item flags, and the
// stored record with the cascade.
//
// Sections:
//   Decoration
//   Construction
//   Query
//   Settings        ApplySettings
//   Record          ReadObject, WriteObject
#include "controls/popup_item.hpp"

#include "foundation/i18n/decoration.hpp"
#include "foundation/storage/stored_object.hpp"

#include <array>
#include <new>

const TRV_ICHAR UIW_POP_UP_ITEM::_className[] = u"UIW_POP_UP_ITEM";

// ---------------------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------------------

namespace
{

constexpr std::uint8_t D = 0;                    // drawn, recoloured to the text colour
constexpr std::uint8_t T = TRV_BACKGROUND_COLOR; // transparent

// clang-format off
constexpr std::array<std::uint8_t, 2 + 9 * 10> CHECK_MARK_BITMAP = {
    9, 10,                     //
    T, T, T, T, T, T, T, T, D, //
    T, T, T, T, T, T, T, T, D, //
    T, T, T, T, T, T, T, D, D, //
    T, T, T, T, T, T, T, D, T, //
    T, T, T, T, T, T, D, D, T, //
    T, D, T, T, T, T, D, T, T, //
    D, D, D, T, T, D, D, T, T, //
    T, T, D, D, T, D, T, T, T, //
    T, T, T, D, D, D, T, T, T, //
    T, T, T, T, D, T, T, T, T, //
};

constexpr std::array<std::uint8_t, 2 + 5 * 9> CASCADE_ARROW_BITMAP = {
    5, 9,          //
    D, T, T, T, T, //
    D, D, T, T, T, //
    D, D, D, T, T, //
    D, D, D, D, T, //
    D, D, D, D, D, //
    D, D, D, D, T, //
    D, D, D, T, T, //
    D, D, T, T, T, //
    D, T, T, T, T, //
};

// clang-format on

const TRV_LANGUAGE_ENTRY POP_UP_TEXTS[] = {
    {u"*", POP_UP_CHECK_MARK, u"CHECK_MARK"},
    {u"\u25BA", POP_UP_CASCADE_ARROW, u"CASCADE_ARROW"},
    {nullptr, 0, u""},
};

const TRV_BITMAP_ENTRY POP_UP_BITMAPS[] = {
    {CHECK_MARK_BITMAP.data(), POP_UP_CHECK_MARK, u"CHECK_MARK"},
    {CASCADE_ARROW_BITMAP.data(), POP_UP_CASCADE_ARROW, u"CASCADE_ARROW"},
    {nullptr, 0, u""},
};

bool decorationRegistered = false;

// The number id each window command gives its item, first match in this order.
struct NUMBER_ID_ROW
{
    std::uint16_t flag;
    std::uint16_t numberId;
};
constexpr NUMBER_ID_ROW COMMAND_NUMBER_IDS[] = {
    {MITF_RESTORE, 0xFFEF},         {MITF_MOVE, 0xFFEE},     {MITF_SIZE, 0xFFED},
    {MITF_MINIMIZE, 0xFFEC},        {MITF_MAXIMIZE, 0xFFEB}, {MITF_CLOSE, 0xFFEA},
    {MITF_SYSTEM_RESERVED, 0xFFE9},
};

constexpr std::uint16_t LOW_BYTE = 0x00FF;

void *GetWord(std::uint16_t &word, void *data)
{
    if (!data) return &word;
    *static_cast<std::uint16_t *>(data) = word;
    return data;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM()
    : UIW_BUTTON(0, 0, 1, nullptr, BTF_FLAT, 0, nullptr, 0), menuItemFlags(MITF_SEPARATOR),
      menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY | OBJA_NO_DELETE)
{
    InitializeClass();
}

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM(const TRV_ICHAR *newText, std::uint16_t newMenuItemFlags,
                                 std::uint16_t newButtonFlags, std::uint16_t newFlags,
                                 UI_USER_CALLBACK userFunction, std::int16_t newValue)
    : UIW_POP_UP_ITEM(0, 0, 0, newText, newMenuItemFlags, newButtonFlags, newFlags, userFunction, newValue)
{
}

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM(std::int16_t left, std::int16_t top, std::int16_t width,
                                 const TRV_ICHAR *newText, std::uint16_t newMenuItemFlags,
                                 std::uint16_t newButtonFlags, std::uint16_t newFlags,
                                 UI_USER_CALLBACK userFunction, std::int16_t newValue)
    : UIW_BUTTON(left, top, width, newText, newButtonFlags, newFlags, userFunction, newValue),
      menuItemFlags(newMenuItemFlags), menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY | OBJA_NO_DELETE)
{
    InitializeClass();
}

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_BUTTON(BEFORE_READ{}), menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY | OBJA_NO_DELETE)
{
    UIW_POP_UP_ITEM::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_BUTTON);
    InitializeClass();
    // The initialisation starts the status afresh: a failed read must still show. The
    // button's level has taken the hot key from the text read; the item, in no window
    // yet, has nothing to repaint.
    status |= failed;
}

UIW_POP_UP_ITEM::~UIW_POP_UP_ITEM()
{
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    decoration = nullptr;
}

UI_WINDOW_OBJECT *UIW_POP_UP_ITEM::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                       TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                       UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_POP_UP_ITEM(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_POP_UP_ITEM::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_POP_UP_ITEM::Factory() const
{
    return &UIW_POP_UP_ITEM::New;
}

UI_WINDOW_OBJECT *UIW_POP_UP_ITEM::AddObject(UI_WINDOW_OBJECT *object)
{
    return menu.AddObject(object);
}

UI_WINDOW_OBJECT *UIW_POP_UP_ITEM::RemoveObject(UI_WINDOW_OBJECT *object)
{
    return menu.RemoveObject(object);
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_POP_UP_ITEM::Query(std::int16_t request, void *data, std::int16_t classId)
{
    if (classId == 0) classId = ID_POP_UP_ITEM;
    const bool own = classId == ID_POP_UP_ITEM;
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        if (void *found = UI_WINDOW_OBJECT::Query(request, data, classId)) return found;
        // Most items have no cascade: an empty menu can only be the object itself, and the
        // editor's searches of its menu bars pass every item.
        if (!menu.first && !menu.supportList.first) return menu.UI_WINDOW_OBJECT::Query(request, data, 0);
        return menu.Query(request, data, 0);
    case QUERY_GET_FLAGS:
        if (own) return GetWord(menuItemFlags, data);
        break;
    case QUERY_SET_FLAGS:
        if (!own) break;
        if (data) menuItemFlags |= *static_cast<const std::uint16_t *>(data);
        return data;
    case QUERY_CLEAR_FLAGS:
        if (!own) break;
        if (data) menuItemFlags &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        ApplySettings(classId);
        return data;
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
    case QUERY_GET_FIRST_SUPPORT:
    case QUERY_GET_LAST_SUPPORT:
    case QUERY_GET_CURRENT_SUPPORT:
        return menu.Query(request, data, 0);
    case QUERY_GET_EMBEDDED_OBJECT:
        if (!data) return &menu;
        *static_cast<UI_WINDOW_OBJECT **>(data) = &menu;
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        menu.Query(request, data, 0);
        return data;
    default:
        break;
    }
    return UIW_BUTTON::Query(request, data, classId);
}

void UIW_POP_UP_ITEM::InitializeClass()
{
    TRV_DECORATION_MANAGER &manager = TRV_DECORATION_MANAGER::Instance();
    if (!decorationRegistered)
    {
        decorationRegistered = true;
        manager.AddBuiltin(_className, POP_UP_TEXTS, POP_UP_BITMAPS);
    }
    // Asked again, the item gives back what it held.
    TRV_DECORATION *obtained = TRV_DECORATION_MANAGER::ObtainDecoration(_className, nullptr);
    if (decoration) manager.Release(decoration);
    decoration = obtained;

    PushObjectId(ID_POP_UP_ITEM);
    objectId = ID_POP_UP_ITEM;
    font = 2;
    flags &= ~OBJF_BORDER;
    // Flat, as the button's own class initialisation makes a flat button: depth 0, which
    // is also what a load of the item's record gives.
    buttonFlags |= BTF_FLAT;
    depth = 0;
    if (!text || !text[0])
    {
        menuItemFlags = MITF_SEPARATOR;
        flags |= OBJF_NON_SELECTABLE;
    }
    menu.parent = this;
    menu.flags |= OBJF_BORDER;
    menu.advancedFlags |= OBJA_TEMPORARY | OBJA_NO_DELETE;
    ApplySettings(ID_POP_UP_ITEM);
}

// ---------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------

void UIW_POP_UP_ITEM::ApplySettings(std::int16_t)
{
    if (flags & OBJF_NON_SELECTABLE) menuItemFlags |= MITF_NON_SELECTABLE;
    const std::uint16_t command = menuItemFlags & LOW_BYTE;
    for (const NUMBER_ID_ROW &row : COMMAND_NUMBER_IDS)
        if (command & row.flag)
        {
            numberId = row.numberId;
            break;
        }
    if (command != 0 && menuItemFlags != MITF_SEPARATOR) buttonFlags |= BTF_POST_VALUE;
    if (((buttonFlags & BTF_POST_VALUE) || (menuItemFlags & MITF_SEND_MESSAGE)) && !userCallback)
    {
        buttonFlags |= BTF_POST_VALUE;
        menuItemFlags |= MITF_SEND_MESSAGE;
        userCallback = &UIW_BUTTON::DefaultUserFunction;
    }
    if (flags & OBJF_NON_SELECTABLE)
        menuItemFlags |= MITF_NON_SELECTABLE;
    else
        menuItemFlags &= ~MITF_NON_SELECTABLE;

    // A current item that can no longer be chosen hands the focus on.
    if ((flags & OBJF_NON_SELECTABLE) && parent && parent->screenId != 0 &&
        parent->Query(QUERY_GET_CURRENT, nullptr, 0) == this)
        parent->HandleEvent(UI_EVENT(ACT_DOWN, 0));
}

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

void UIW_POP_UP_ITEM::ReadObject(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    if (!object) return;
    // Past a record that ends early there is no telling where the cascade starts.
    std::uint16_t readFlags = 0;
    if (object->ReadUInt16(readFlags) != 2)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    menuItemFlags = readFlags;
    menu.ReadObject(name, file, object, objectTable, userTable);
    // The cascade's record is the rest of the item's: the menu reading the item goes on
    // past it only when it was whole.
    if (menu.status & OBJS_READ_ERROR) status |= OBJS_READ_ERROR;
}

void UIW_POP_UP_ITEM::WriteObject(const TRV_ICHAR *name, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                  UI_ITEM *objectTable, UI_ITEM *userTable)
{
    UIW_BUTTON::WriteObject(name, file, object, objectTable, userTable);
    if (!object) return;
    object->WriteUInt16(menuItemFlags);
    menu.WriteObject(name, file, object, objectTable, userTable);
}
