// The portable half of the system button: its texts and decoration, construction, Query
// and the stored record.
//
// Sections:
//   Texts and decoration   the standard menu's items, "[-]" and the bar
//   Construction           the constructors, CreateStandard, New, the destructor
//   Query                  the requests and the initialisation
//   The record             ReadObject, WriteObject
#include "controls/system_button.hpp"

#include "controls/border.hpp"
#include "controls/popup_item.hpp"
#include "foundation/i18n/decoration.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/stored_object.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Texts and decoration
// ---------------------------------------------------------------------------------------

namespace
{

// The standard menu, in order: each entry's number id is the menu-item flag of its item.
const TRV_BUILTIN_MESSAGE SYSTEM_MENU_TEXTS[] = {
    {"&Restore", MITF_RESTORE, ""},   {"&Move", MITF_MOVE, ""},
    {"&Size", MITF_SIZE, ""},         {"Mi&nimize", MITF_MINIMIZE, ""},
    {"Ma&ximize", MITF_MAXIMIZE, ""}, {"", MITF_SEPARATOR, ""},
    {"&Close", MITF_CLOSE, ""},       {nullptr, 0, ""},
};

// A bar of 7 x 3 pixels of colour 0, behind its width and height.
const std::uint8_t BAR_BITMAP[2 + 7 * 3] = {7, 3};

const TRV_LANGUAGE_ENTRY SYSTEM_BUTTON_DECORATION_TEXTS[] = {
    {u"[-]", 1, u""},
    {nullptr, 0, u""},
};
const TRV_BITMAP_ENTRY SYSTEM_BUTTON_BITMAPS[] = {
    {BAR_BITMAP, 1, u""},
    {nullptr, 0, u""},
};

bool textsRegistered = false;
bool decorationRegistered = false;

// OBJF_CENTER | OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION.
constexpr std::uint16_t SYSTEM_BUTTON_FLAGS = 0x0225;

void *GetWord(std::uint16_t &word, void *data)
{
    if (!data) return &word;
    *static_cast<std::uint16_t *>(data) = word;
    return data;
}

} // namespace

const TRV_ICHAR UIW_SYSTEM_BUTTON::_className[] = u"UIW_SYSTEM_BUTTON";

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_SYSTEM_BUTTON::UIW_SYSTEM_BUTTON(const UI_ITEM *items)
    : UIW_BUTTON(0, 0, 0, nullptr, BTF_CALLER_BITMAP, SYSTEM_BUTTON_FLAGS, nullptr, 0, nullptr)
{
    UIW_SYSTEM_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_SYSTEM_BUTTON);
    for (const UI_ITEM *row = items; row && row->text; ++row)
        AddObject(new (std::nothrow) UIW_POP_UP_ITEM(
            row->text, row->flags, BTF_FLAT, 0, reinterpret_cast<UI_USER_CALLBACK>(row->data), row->value));
}

UIW_SYSTEM_BUTTON::UIW_SYSTEM_BUTTON(std::uint16_t flags)
    : UIW_BUTTON(0, 0, 0, nullptr, 0, SYSTEM_BUTTON_FLAGS, nullptr, 0, nullptr), systemFlags(flags)
{
    UIW_SYSTEM_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_SYSTEM_BUTTON);
}

UIW_SYSTEM_BUTTON::UIW_SYSTEM_BUTTON(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                     TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_BUTTON(0, 0, 0, nullptr, 0, SYSTEM_BUTTON_FLAGS, nullptr, 0, nullptr)
{
    UIW_SYSTEM_BUTTON::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_BUTTON);
    UIW_SYSTEM_BUTTON::Query(QUERY_INIT_CLASS, nullptr, ID_SYSTEM_BUTTON);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UIW_SYSTEM_BUTTON::~UIW_SYSTEM_BUTTON()
{
    ForgetPress();
    if (language) TRV_LANGUAGE_MANAGER::Instance().Release(language);
    if (decoration) TRV_DECORATION_MANAGER::Instance().Release(decoration);
    language = nullptr;
    decoration = nullptr;
    delete standardMenu;
    standardMenu = nullptr;
    // The text and the image shown are the decoration's: the button must not free them.
    text = nullptr;
    bitmapArray = nullptr;
}

UIW_SYSTEM_BUTTON *UIW_SYSTEM_BUTTON::CreateStandard()
{
    return new (std::nothrow) UIW_SYSTEM_BUTTON(SYF_STANDARD_MENU);
}

UI_WINDOW_OBJECT *UIW_SYSTEM_BUTTON::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                         TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable,
                                         UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_SYSTEM_BUTTON(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_SYSTEM_BUTTON::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_SYSTEM_BUTTON::Factory() const
{
    return &UIW_SYSTEM_BUTTON::New;
}

UI_WINDOW_OBJECT *UIW_SYSTEM_BUTTON::AddObject(UI_WINDOW_OBJECT *item)
{
    return menu.AddObject(item);
}

UI_WINDOW_OBJECT *UIW_SYSTEM_BUTTON::RemoveObject(UI_WINDOW_OBJECT *item)
{
    return menu.RemoveObject(item);
}

UIW_POP_UP_MENU *UIW_SYSTEM_BUTTON::MenuInUse()
{
    return (systemFlags & SYF_STANDARD_MENU) ? standardMenu : &menu;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_SYSTEM_BUTTON::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    if (objectId == 0) objectId = ID_SYSTEM_BUTTON;
    const bool own = objectId == ID_SYSTEM_BUTTON;
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        if (void *found = UIW_BUTTON::Query(request, data, objectId)) return found;
        return menu.Query(request, data, 0);
    case QUERY_GET_FLAGS:
        if (own) return GetWord(systemFlags, data);
        break;
    case QUERY_SET_FLAGS:
        if (!own) break;
        if (data) systemFlags |= *static_cast<const std::uint16_t *>(data);
        return data;
    case QUERY_CLEAR_FLAGS:
        if (!own) break;
        if (data) systemFlags &= static_cast<std::uint16_t>(~*static_cast<const std::uint16_t *>(data));
        return data;
    case QUERY_FLAGS_CHANGED:
        return data;
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
    case QUERY_GET_FIRST_SUPPORT:
    case QUERY_GET_LAST_SUPPORT:
    case QUERY_GET_CURRENT_SUPPORT:
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        return menu.Query(request, data, 0);
    case QUERY_GET_EMBEDDED_OBJECT:
        if (!data) return &menu;
        *static_cast<UI_WINDOW_OBJECT **>(data) = &menu;
        return data;
    case QUERY_INIT_CLASS:
        InitializeClass();
        return data;
    default:
        break;
    }
    return UIW_BUTTON::Query(request, data, objectId);
}

void UIW_SYSTEM_BUTTON::InitializeClass()
{
    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    if (!textsRegistered)
    {
        textsRegistered = true;
        languages.AddBuiltin(_className, SYSTEM_MENU_TEXTS);
    }
    TRV_DECORATION_MANAGER &decorations = TRV_DECORATION_MANAGER::Instance();
    if (!decorationRegistered)
    {
        decorationRegistered = true;
        decorations.AddBuiltin(_className, SYSTEM_BUTTON_DECORATION_TEXTS, SYSTEM_BUTTON_BITMAPS);
    }
    // Asked again, the button gives back the objects it held.
    TRV_LANGUAGE *obtainedLanguage = TRV_LANGUAGE_MANAGER::ObtainLanguage(_className, nullptr);
    if (language) languages.Release(language);
    language = obtainedLanguage;
    TRV_DECORATION *obtainedDecoration = TRV_DECORATION_MANAGER::ObtainDecoration(_className, nullptr);
    if (decoration) decorations.Release(decoration);
    decoration = obtainedDecoration;

    PushObjectId(ID_SYSTEM_BUTTON);
    objectId = ID_SYSTEM_BUTTON;
    numberId = NUMID_SYSTEM;
    SetStringId(u"NUMID_SYSTEM");
    advancedFlags |= OBJA_NEVER_CURRENT;
    // The bar shown is the decoration's, whichever constructor made the button.
    buttonFlags |= BTF_CALLER_BITMAP;
    hotKey = HOT_KEY_SYSTEM;
    depth = 1;
    flags = SYSTEM_BUTTON_FLAGS;
    value = 0;
    menu.parent = this;
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

void UIW_SYSTEM_BUTTON::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                   UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!object) return;
    // Past a record that ends early there is no telling whether a menu follows.
    std::uint16_t readFlags = 0;
    if (object->ReadUInt16(readFlags) != 2)
    {
        status |= OBJS_READ_ERROR;
        return;
    }
    systemFlags = readFlags;
    if (systemFlags & SYF_STANDARD_MENU) return;
    menu.ReadObject(nullptr, file, object, objectTable, userTable);
    // The menu's record is the rest of the button's: the window reading the button goes
    // on past it only when it was whole.
    if (menu.status & OBJS_READ_ERROR) status |= OBJS_READ_ERROR;
    // The menu is part of the button and goes with it: whatever the record says, the
    // desktop takes it as a temporary window that it must not delete.
    menu.advancedFlags |= OBJA_TEMPORARY | OBJA_NO_DELETE;
    if (menu.status & OBJS_EDIT_MODE) menu.parkedAdvancedFlags = menu.advancedFlags;
}

void UIW_SYSTEM_BUTTON::WriteObject(const TRV_ICHAR *, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                    UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!object) return;
    object->WriteUInt16(systemFlags);
    if (!(systemFlags & SYF_STANDARD_MENU)) menu.WriteObject(nullptr, file, object, objectTable, userTable);
    MarkObjectTableRow(objectTable, ID_SYSTEM_BUTTON);
}
