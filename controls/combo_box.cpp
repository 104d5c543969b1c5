// UIW_COMBO_BOX, portable half: construction, Query, the settings hook, the text, the
// items and the stored record. The edit string and the button are made here too.
//
// Sections:
//   Construction
//   Query          and the settings hook
//   The text       GetText, SetText
//   Items          AddObject, DeleteAll, RemoveObject, Sort
//   Record         ReadObject, WriteObject
#include "controls/combo_box.hpp"

#include "controls/list_rows.hpp"
#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>
#include <string>

const TRV_ICHAR UIW_COMBO_BOX::_className[] = u"UIW_COMBO_BOX";

namespace
{

constexpr std::uint16_t LIST_ADVANCED_FLAGS = OBJA_TEMPORARY | OBJA_NO_DELETE;
constexpr std::uint16_t ITEM_LIST_FLAGS = WINF_NO_WRAP | WINF_AUTO_SELECT;
// While this status bit is set the edit string's text is kept across a change of flags.
constexpr std::uint16_t OBJS_KEEP_TEXT = 0x0400;

bool TextDisplay()
{
    return !UI_WINDOW_OBJECT::display || UI_WINDOW_OBJECT::display->textMode != 0;
}

std::int16_t Word(int value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UIW_COMBO_STRING::UIW_COMBO_STRING()
    : UIW_STRING(0, 0, 0, u"", 128, STF_NO_FLAGS, OBJF_MARK_ON_ENTRY | OBJF_BORDER, nullptr)
{
}

UIW_COMBO_BOX::UIW_COMBO_BOX(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                             UI_COMPARE_FUNCTION compare, std::uint16_t listFlags, std::uint16_t newFlags,
                             std::uint16_t newAdvancedFlags)
    : UIW_WINDOW(left, top, width, 1, newFlags, newAdvancedFlags, 0, nullptr),
      list(0, 0, width, Word(height + (TextDisplay() ? 2 : 0)), compare, listFlags | WINF_AUTO_SELECT,
           newFlags | OBJF_BORDER, LIST_ADVANCED_FLAGS)
{
    windowFlags = listFlags | WINF_AUTO_SELECT;
    UIW_COMBO_BOX::Query(QUERY_INIT_CLASS, nullptr, ID_COMBO_BOX);
}

UIW_COMBO_BOX::UIW_COMBO_BOX(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                             UI_COMPARE_FUNCTION compare, std::uint16_t selectMask, const UI_ITEM *items)
    : UIW_WINDOW(left, top, width, 1, 0, 0, 0, nullptr),
      list(0, 0, width, Word(height + (TextDisplay() ? 2 : 0)), compare, ITEM_LIST_FLAGS, OBJF_BORDER,
           LIST_ADVANCED_FLAGS)
{
    windowFlags |= ITEM_LIST_FLAGS;
    UIW_COMBO_BOX::Query(QUERY_INIT_CLASS, nullptr, ID_COMBO_BOX);
    list_rows::AddItemRows(list, width, selectMask, items);
}

UIW_COMBO_BOX::UIW_COMBO_BOX(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                             UI_ITEM *objectTable, UI_ITEM *userTable)
    : UIW_WINDOW(0, 0, 20, 1, 0, 0, 0, nullptr),
      list(0, 0, 20, Word(TextDisplay() ? 7 : 5), nullptr, ITEM_LIST_FLAGS, OBJF_BORDER, LIST_ADVANCED_FLAGS)
{
    UIW_COMBO_BOX::ReadObject(name, file, object, objectTable, userTable);
    const std::uint16_t failed = status & OBJS_READ_ERROR;
    UI_WINDOW_OBJECT::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW_OBJECT);
    UIW_WINDOW::Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    UIW_COMBO_BOX::Query(QUERY_INIT_CLASS, nullptr, ID_COMBO_BOX);
    // The initialisation starts the status afresh: a failed read must still show.
    status |= failed;
}

UIW_COMBO_BOX::~UIW_COMBO_BOX()
{
    delete[] textBuffer;
    textBuffer = nullptr;
    // A list still dropped down would be left on the desktop after the combo box is gone.
    if (auto *desktop = dynamic_cast<UIW_WINDOW *>(windowManager); desktop && desktop->PositionOf(&list) >= 0)
        desktop->RemoveObject(&list);
}

UI_WINDOW_OBJECT *UIW_COMBO_BOX::New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                     TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
{
    return new (std::nothrow) UIW_COMBO_BOX(name, file, object, objectTable, userTable);
}

const TRV_ICHAR *UIW_COMBO_BOX::TypeName() const
{
    return _className;
}

UI_OBJECT_CREATOR UIW_COMBO_BOX::Factory() const
{
    return &UIW_COMBO_BOX::New;
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

void *UIW_COMBO_BOX::Query(std::int16_t request, void *data, std::int16_t classId)
{
    const std::int16_t asked = classId;
    if (classId == 0) classId = ID_COMBO_BOX;
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
        if (void *found = UI_WINDOW_OBJECT::Query(request, data, classId)) return found;
        return list.Query(request, data, 0);
    case QUERY_FLAGS_CHANGED:
        return ForwardFlagsChanged(data);
    case QUERY_GET_TEXT:
    {
        TRV_ICHAR *text = GetText();
        if (data) *static_cast<TRV_ICHAR **>(data) = text;
        return text;
    }
    case QUERY_SET_TEXT:
        SetText(static_cast<const TRV_ICHAR *>(data));
        return data;
    case QUERY_COPY_TEXT:
        if (data)
        {
            const TRV_ICHAR *text = GetText();
            CopyText(static_cast<TRV_ICHAR *>(data), text ? text : u"");
        }
        return data;
    case QUERY_GET_FIRST:
    case QUERY_GET_LAST:
    case QUERY_GET_CURRENT:
    case QUERY_GET_FIRST_SUPPORT:
    case QUERY_GET_LAST_SUPPORT:
    case QUERY_GET_CURRENT_SUPPORT:
    case QUERY_GET_BITMAP_ARRAY:
    case QUERY_SET_BITMAP_ARRAY:
        if (asked == ID_WINDOW) return UIW_WINDOW::Query(request, data, asked);
        return list.Query(request, data, asked);
    case QUERY_GET_EMBEDDED_OBJECT:
        if (data) *static_cast<UI_WINDOW_OBJECT **>(data) = &list;
        return &list;
    case QUERY_INIT_CLASS:
        InitializeClass(classId);
        return data;
    case QUERY_WRITE_NUMBER_IDS:
    case QUERY_WRITE_USER_CALLBACKS:
        UI_WINDOW_OBJECT::Query(request, data, classId);
        list.Query(request, data, 0);
        return data;
    case QUERY_DELETE_CHILDREN:
        DeleteAll();
        return data;
    case QUERY_SELECTION_CHANGED:
        SelectionChanged();
        return data;
    case QUERY_MATCH_TYPED_TEXT:
        MatchTypedText();
        return data;
    default:
        return UIW_WINDOW::Query(request, data, classId);
    }
}

void *UIW_COMBO_BOX::ForwardFlagsChanged(void *data)
{
    TRV_ICHAR *saved = nullptr;
    if (status & OBJS_KEEP_TEXT)
    {
        const TRV_ICHAR *text = GetText();
        saved = DuplicateText(text ? text : u"");
    }
    UIW_WINDOW::Query(QUERY_FLAGS_CHANGED, data, ID_COMBO_BOX);
    list.Query(QUERY_FLAGS_CHANGED, data, ID_COMBO_BOX);
    ApplySettings(ID_COMBO_BOX);
    if (saved)
    {
        SetText(saved);
        delete[] saved;
    }
    return data;
}

void UIW_COMBO_BOX::InitializeClass(std::int16_t classId)
{
    PushObjectId(ID_LIST);
    PushObjectId(ID_COMBO_BOX);
    objectId = ID_COMBO_BOX;
    // The combo box's event and palette bindings apply to its list too.
    list.PushObjectId(ID_COMBO_BOX);
    font = 1;
    list.parent = this;
    list.windowFlags |= WINF_AUTO_SELECT;
    // Made once: the edit string and the button are never stored.
    if (!dropButton && (dropButton = new (std::nothrow) UIW_COMBO_BUTTON) != nullptr)
        UIW_WINDOW::AddObject(dropButton);
    if (!editString && (editString = new (std::nothrow) UIW_COMBO_STRING) != nullptr)
        UIW_WINDOW::AddObject(editString);
    if (editString && !Editable()) editString->flags |= OBJF_VIEW_ONLY;
    ApplySettings(classId);
}

bool UIW_COMBO_BOX::Editable() const
{
    return !(windowFlags & WINF_ITEM_OBJECTS) && !(flags & OBJF_VIEW_ONLY);
}

void UIW_COMBO_BOX::ApplySettings(std::int16_t classId)
{
    if (list.windowFlags & WINF_ITEM_OBJECTS)
        windowFlags |= WINF_ITEM_OBJECTS;
    else
        windowFlags &= ~WINF_ITEM_OBJECTS;
    // The items are the list's: so is their order.
    if (compareFunction)
    {
        list.compareFunction = compareFunction;
        compareFunction = nullptr;
    }
    if (windowFlags & WINF_ITEM_OBJECTS)
    {
        status |= OBJS_DISPLAY_ONLY;
        list.status |= OBJS_DISPLAY_ONLY;
    }
    else
    {
        status &= ~OBJS_DISPLAY_ONLY;
        list.status &= ~OBJS_DISPLAY_ONLY;
    }
    // The border belongs to the list.
    flags &= ~OBJF_BORDER;
    if (classId == ID_COMBO_BOX && (status & OBJS_REDRAW))
    {
        HandleEvent(UI_EVENT(SYS_SETUP, 0));
        HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
}

// ---------------------------------------------------------------------------------------
// The text
// ---------------------------------------------------------------------------------------

void UIW_COMBO_BOX::EnsureBuffer()
{
    if (!textBuffer && (textBuffer = new (std::nothrow) TRV_ICHAR[TEXT_BUFFER_SIZE]) != nullptr)
        textBuffer[0] = 0;
}

TRV_ICHAR *UIW_COMBO_BOX::GetText()
{
    EnsureBuffer();
    if (!textBuffer) return nullptr;
    // Read and cut to the buffer: an item's text may be longer than the buffer holds.
    const TRV_ICHAR *text = nullptr;
    if (screenId == 0 || (windowFlags & WINF_ITEM_OBJECTS) || !editString)
        text = static_cast<const TRV_ICHAR *>(list.Query(QUERY_GET_TEXT, nullptr, 0));
    else
        text = editString->GetText();
    CopyTextWithin(textBuffer, text ? text : u"", TEXT_BUFFER_SIZE);
    return textBuffer;
}

void UIW_COMBO_BOX::SetText(const TRV_ICHAR *text)
{
    EnsureBuffer();
    if (!textBuffer) return;
    if (text != textBuffer) CopyTextWithin(textBuffer, text ? text : u"", TEXT_BUFFER_SIZE);
    // A copy of its own: making the item current lays the combo box out again, and that
    // may hand the buffer over to the edit string and free it.
    const std::u16string wanted(textBuffer);
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
    {
        auto *item = static_cast<UI_WINDOW_OBJECT *>(node);
        const auto *itemText = static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr, 0));
        if (itemText && CompareNoCase(itemText, wanted.c_str()) == 0)
        {
            AddObject(item);
            HandleEvent(UI_EVENT(SYS_REPAINT, 0));
            break;
        }
    }
    if (editString) editString->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(wanted.c_str()), 0);
}

// ---------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *UIW_COMBO_BOX::AddObject(UI_WINDOW_OBJECT *object)
{
    if (!object) return nullptr;
    // The edit string and the button are the combo box's own parts, never items: the
    // window makes them current where they are (the pointer routing adds the part it
    // hits). Linked into the list as well, a part would be in two lists at once.
    if (PositionOf(object) >= 0 || supportList.PositionOf(object) >= 0) return UIW_WINDOW::AddObject(object);
    object->PushObjectId(ID_LIST_ITEM);
    return list.AddObject(object);
}

void UIW_COMBO_BOX::DeleteAll()
{
    list.DeleteAll();
}

UI_WINDOW_OBJECT *UIW_COMBO_BOX::RemoveObject(UI_WINDOW_OBJECT *object)
{
    return list.RemoveObject(object);
}

void UIW_COMBO_BOX::Resort()
{
    Sort();
}

void UIW_COMBO_BOX::Sort()
{
    list.UI_LINKED_LIST::Resort();
    HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// ---------------------------------------------------------------------------------------
// Record
// ---------------------------------------------------------------------------------------

void UIW_COMBO_BOX::ReadObject(const TRV_ICHAR *, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                               UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!object) return;
    UI_WINDOW_OBJECT::ReadObject(nullptr, file, object, objectTable, userTable);
    list.UIW_WINDOW::ReadObject(nullptr, file, object, objectTable, userTable);
    if (list.status & OBJS_READ_ERROR) status |= OBJS_READ_ERROR;
    windowFlags |= list.windowFlags;
}

void UIW_COMBO_BOX::WriteObject(const TRV_ICHAR *, TRV_STORAGE *file, TRV_STORED_OBJECT *object,
                                UI_ITEM *objectTable, UI_ITEM *userTable)
{
    if (!object) return;
    UI_WINDOW_OBJECT::WriteObject(nullptr, file, object, objectTable, userTable);
    list.UIW_WINDOW::WriteObject(nullptr, file, object, objectTable, userTable);
}
