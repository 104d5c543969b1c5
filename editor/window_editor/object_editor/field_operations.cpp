// The field operations of the object editor's pages, the user functions of their check
// boxes, and the drag and drop of palette buttons onto edit-mode containers.
//
// Every operation finds its field by number id on the page being filled or applied (the
// notebook searches its edit page alone); without the field it does nothing. A field is
// selected with OBJS_SELECTED and changed with OBJS_CHANGED, which it sets itself when
// the user edits it.
//
// Sections:
//   Fields         finding, selecting
//   Show           ShowFlag ... ShowImages
//   Apply          ApplyFlag ... ApplySupportObject
//   User functions CheckFlagSelection, CheckCoordinates
//   Drag and drop  DragOver, Drop
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/notebook.hpp"
#include "controls/stored_image.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/window_manager.hpp"

#include <new>
#include <string_view>

// ---------------------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

void Select(UI_WINDOW_OBJECT &box, bool selected)
{
    if (selected)
        box.status |= OBJS_SELECTED;
    else
        box.status &= ~OBJS_SELECTED;
}

bool Selected(const UI_WINDOW_OBJECT &box)
{
    return (box.status & OBJS_SELECTED) != 0;
}

// The open resource file, through the window editor; null without either.
TRV_STORAGE *OpenFile()
{
    UIW_WINDOW *editor = TWB_FindService(ID_WINDOW_EDITOR);
    TRV_STORAGE *file = nullptr;
    if (editor) editor->Query(TWB_QUERY_GET_FILE, &file);
    return file;
}

const TRV_ICHAR *NoneText()
{
    return _serviceManager ? _serviceManager->NoneText() : u"";
}

const TRV_ICHAR *TextOf(UI_WINDOW_OBJECT *field)
{
    return static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
}

// The first scroll-bar support object of window whose scroll flags share a bit with
// scrollFlags, or null.
UI_WINDOW_OBJECT *ScrollBarOf(UI_WINDOW_OBJECT *window, std::uint16_t scrollFlags)
{
    if (!window) return nullptr;
    for (auto *support = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_GET_FIRST_SUPPORT, nullptr));
         support; support = Object(support->next))
    {
        if (!support->IsKindOf(ID_SCROLL_BAR)) continue;
        std::uint16_t flags = 0;
        support->Query(QUERY_GET_FLAGS, &flags, ID_SCROLL_BAR);
        if (flags & scrollFlags) return support;
    }
    return nullptr;
}

// Empties a combo box and gives it its entries, each offered with SYS_ADD_OBJECT.
void ClearEntries(UI_WINDOW_OBJECT *combo)
{
    if (auto *window = dynamic_cast<UIW_WINDOW *>(combo)) window->DeleteAll();
}

void AddEntry(UI_WINDOW_OBJECT *combo, UI_WINDOW_OBJECT *entry)
{
    if (entry) combo->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, entry));
}

// The "none" entry, and the storage's current directory made directory; false when there
// is no file or no such directory.
bool StartEntries(UI_WINDOW_OBJECT *combo, TRV_STORAGE *file, const TRV_ICHAR *directory)
{
    ClearEntries(combo);
    AddEntry(combo,
             new (std::nothrow) UIW_BUTTON(0, 0, 50, NoneText(), BTF_ACT_ON_DOUBLE_CLICK | BTF_FLAT, 0));
    return file && file->ChangeDirectory(directory) == 0;
}

// Names of a directory's objects, not those that begin with '.'.
template <typename EACH> void EachName(TRV_STORAGE *file, EACH each)
{
    for (const TRV_ICHAR *name = file->FindFirstName(u"*"); name; name = file->FindNextName())
        if (name[0] != u'.') each(name);
}

} // namespace

UI_WINDOW_OBJECT *TWB_OBJECT_EDITOR::Field(std::uint16_t numberId)
{
    return notebook ? static_cast<UI_WINDOW_OBJECT *>(notebook->Query(QUERY_FIND_NUMBER_ID, &numberId))
                    : nullptr;
}

UI_WINDOW_OBJECT *TWB_OBJECT_EDITOR::Changed(std::uint16_t numberId)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    if (!field || !(field->status & OBJS_CHANGED)) return nullptr;
    field->status &= ~OBJS_CHANGED;
    return field;
}

// ---------------------------------------------------------------------------------------
// Show
// ---------------------------------------------------------------------------------------

std::uint16_t TWB_OBJECT_EDITOR::ShowFlag(std::uint16_t numberId, std::uint16_t mask, std::uint16_t flags)
{
    // Mask and flags 0: the choice that stands for none of the flags.
    if (UI_WINDOW_OBJECT *box = Field(numberId))
        Select(*box, (flags & mask) != 0 || (mask == 0 && flags == 0));
    return flags;
}

void TWB_OBJECT_EDITOR::ShowText(std::uint16_t numberId, const TRV_ICHAR *text)
{
    if (UI_WINDOW_OBJECT *field = Field(numberId))
        field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text ? text : u""));
}

void TWB_OBJECT_EDITOR::ShowScrollBar(std::uint16_t numberId, UI_WINDOW_OBJECT *window,
                                      std::uint16_t scrollFlags)
{
    UI_WINDOW_OBJECT *box = Field(numberId);
    if (!box) return;
    Select(*box, ScrollBarOf(window, scrollFlags) != nullptr);
}

void TWB_OBJECT_EDITOR::ShowSupportObject(std::uint16_t numberId, UI_WINDOW_OBJECT *window,
                                          std::uint16_t supportNumberId)
{
    UI_WINDOW_OBJECT *box = Field(numberId);
    if (!box) return;
    Select(*box, window && window->Query(QUERY_FIND_NUMBER_ID, &supportNumberId) != nullptr);
    // A window without parent keeps its title.
    if (window && supportNumberId == NUMID_TITLE && !window->parent) box->flags |= OBJF_NON_SELECTABLE;
}

void TWB_OBJECT_EDITOR::ShowHelpContexts(std::uint16_t numberId, std::int16_t helpContext)
{
    UI_WINDOW_OBJECT *combo = Field(numberId);
    if (!combo || !TWB_FindService(ID_WINDOW_EDITOR)) return;
    TRV_STORAGE *file = OpenFile();
    if (!StartEntries(combo, file, u"~UI_HELP")) return;
    EachName(file,
             [combo](const TRV_ICHAR *name) {
                 AddEntry(combo, new (std::nothrow)
                                     UIW_BUTTON(0, 0, 50, name, BTF_ACT_ON_DOUBLE_CLICK | BTF_FLAT, 0));
             });
    if (helpContext == 0) return;
    if (const TRV_ICHAR *name = file->FindFirstById(static_cast<std::uint16_t>(helpContext)))
        combo->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name));
}

void TWB_OBJECT_EDITOR::ShowImages(std::uint16_t numberId, const TRV_ICHAR *imageName,
                                   std::uint16_t imageType)
{
    UI_WINDOW_OBJECT *combo = Field(numberId);
    if (!combo || !TWB_FindService(ID_WINDOW_EDITOR)) return;
    TRV_STORAGE *file = OpenFile();
    const bool icons = imageType == ID_STORED_ICON;
    if (!StartEntries(combo, file, icons ? UI_ICON_DIRECTORY : UI_BITMAP_DIRECTORY)) return;
    // The entries load their images from the open file.
    TRV_STORAGE_VIEW *const savedStorage = defaultStorage;
    defaultStorage = file;
    // The entries' own loading moves the file's current directory: the names come first.
    std::vector<std::u16string> names;
    EachName(file, [&names](const TRV_ICHAR *name) { names.emplace_back(name); });
    for (const std::u16string &name : names)
    {
        if (icons)
            AddEntry(combo,
                     new (std::nothrow) UIW_ICON(0, 0, name.c_str(), name.c_str(), ICF_DOUBLE_CLICK, 0));
        else
            AddEntry(combo, new (std::nothrow) UIW_BUTTON(0, 0, 50, name.c_str(),
                                                          BTF_ACT_ON_DOUBLE_CLICK | BTF_FIT_HEIGHT | BTF_FLAT,
                                                          0, nullptr, 0, name.c_str()));
    }
    defaultStorage = savedStorage;
    if (imageName) combo->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(imageName));
}

// ---------------------------------------------------------------------------------------
// Apply
// ---------------------------------------------------------------------------------------

std::int16_t TWB_OBJECT_EDITOR::ApplyFlag(std::uint16_t numberId, std::uint16_t &flags, std::uint16_t mask)
{
    const UI_WINDOW_OBJECT *box = Field(numberId);
    if (!box || mask == 0) return 0;
    if (Selected(*box) && !(flags & mask))
    {
        flags |= mask;
        return 1;
    }
    if (!Selected(*box) && (flags & mask))
    {
        flags &= static_cast<std::uint16_t>(~mask);
        return 1;
    }
    return 0;
}

std::int16_t TWB_OBJECT_EDITOR::ApplyText(std::uint16_t numberId, TRV_ICHAR *buffer, int capacity)
{
    UI_WINDOW_OBJECT *field = Changed(numberId);
    if (!field || !buffer) return 0;
    const TRV_ICHAR *text = TextOf(field);
    CopyTextWithin(buffer, text ? text : u"", capacity);
    return 1;
}

std::int16_t TWB_OBJECT_EDITOR::ApplyTextCopy(std::uint16_t numberId, TRV_ICHAR *&text)
{
    UI_WINDOW_OBJECT *field = Changed(numberId);
    if (!field) return 0;
    delete[] text;
    const TRV_ICHAR *now = TextOf(field);
    text = now && now[0] ? DuplicateText(now) : nullptr;
    return 1;
}

std::int16_t TWB_OBJECT_EDITOR::ApplyHelpContext(std::uint16_t numberId, std::int16_t &helpContext)
{
    UI_WINDOW_OBJECT *field = Field(numberId);
    TRV_STORAGE *file = OpenFile();
    if (!field || !file || !(field->status & OBJS_CHANGED)) return 0;
    field->status &= ~OBJS_CHANGED;
    helpContext = 0;
    // Only an object of the help directory itself: a typed name never reaches another.
    const TRV_ICHAR *name = TextOf(field);
    if (!name || !IsStorableName(std::u16string_view(name)) || file->ChangeDirectory(u"~UI_HELP") != 0)
        return 1;
    TRV_STORED_OBJECT_VIEW help(file, name);
    if (help.error == 0) helpContext = static_cast<std::int16_t>(help.objectId);
    return 1;
}

// The stored image's size and pixels reach the object only when the record is whole and
// of a real size (TRV_STORED_IMAGE::Read); otherwise only the name changes.
std::int16_t TWB_OBJECT_EDITOR::ApplyImage(std::uint16_t numberId, TRV_ICHAR *&imageName,
                                           std::uint16_t imageType)
{
    UI_WINDOW_OBJECT *field = Changed(numberId);
    if (!field) return 0;
    delete[] imageName;
    imageName = nullptr;
    const TRV_ICHAR *text = TextOf(field);
    if (!text || !text[0] || CompareNoCase(text, NoneText()) == 0)
    {
        std::int16_t zero = 0;
        if (editedObject)
        {
            editedObject->Query(QUERY_SET_BITMAP_ARRAY, nullptr);
            editedObject->Query(QUERY_SET_BITMAP_WIDTH, &zero);
            editedObject->Query(QUERY_SET_BITMAP_HEIGHT, &zero);
        }
        return 1;
    }
    imageName = DuplicateText(text);
    TRV_STORAGE *file = OpenFile();
    const bool icon = imageType == ID_STORED_ICON;
    TRV_STORED_IMAGE image;
    if (!file || !editedObject || !image.Read(file, icon ? UI_ICON_DIRECTORY : UI_BITMAP_DIRECTORY, text))
        return 1;
    if (!icon)
    {
        editedObject->Query(QUERY_SET_BITMAP_WIDTH, &image.width);
        editedObject->Query(QUERY_SET_BITMAP_HEIGHT, &image.height);
    }
    else
    {
        // An icon keeps its own size and copies that many pixels: a picture of another
        // size changes the name alone.
        std::int16_t width = 0, height = 0;
        editedObject->Query(QUERY_GET_BITMAP_WIDTH, &width);
        editedObject->Query(QUERY_GET_BITMAP_HEIGHT, &height);
        if (width != image.width || height != image.height) return 1;
    }
    // The object copies the pixels; the image frees its own.
    editedObject->Query(QUERY_SET_BITMAP_ARRAY, image.pixels);
    return 1;
}

std::int16_t TWB_OBJECT_EDITOR::ApplyScrollBar(std::uint16_t numberId, UI_WINDOW_OBJECT *window,
                                               std::uint16_t scrollFlags)
{
    const UI_WINDOW_OBJECT *box = Field(numberId);
    auto *target = dynamic_cast<UIW_WINDOW *>(window);
    if (!box || !target) return 0;
    UI_WINDOW_OBJECT *bar = ScrollBarOf(target, scrollFlags);
    if (!Selected(*box) && bar)
    {
        // The other editors drop their entries of it first.
        TWB_ObjectGoing(bar, this);
        target->RemoveObject(bar);
        delete bar;
        return 1;
    }
    if (Selected(*box) && !bar)
    {
        // An object of an edited window is an edit-mode object; its record is the bar's.
        auto *made = new (std::nothrow)
            TWB_EDIT_MODE_SCROLL_BAR(0, 0, 0, 0, scrollFlags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);
        if (!made) return 0;
        target->AddObject(made);
        return 1;
    }
    return 0;
}

namespace
{

// The support object of supportNumberId as the object editor adds it, or null for a
// number id that names none.
UI_WINDOW_OBJECT *NewSupportObject(std::uint16_t supportNumberId)
{
    constexpr std::uint16_t BAR_FLAGS = OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION;
    switch (supportNumberId)
    {
    case NUMID_BORDER:
        return new (std::nothrow) TWB_EDIT_MODE_BORDER(std::uint16_t{0});
    case NUMID_MAXIMIZE:
        return new (std::nothrow) TWB_EDIT_MODE_MAXIMIZE_BUTTON();
    case NUMID_MINIMIZE:
        return new (std::nothrow) TWB_EDIT_MODE_MINIMIZE_BUTTON();
    case NUMID_SYSTEM:
        return new (std::nothrow) TWB_EDIT_MODE_SYSTEM_BUTTON(SYF_STANDARD_MENU);
    case NUMID_TITLE:
        return new (std::nothrow) TWB_EDIT_MODE_TITLE(u"", OBJF_CENTER | OBJF_BORDER);
    case NUMID_HZ_SCROLL:
        return new (std::nothrow) TWB_EDIT_MODE_SCROLL_BAR(0, 0, 15, 0, SCRF_HORIZONTAL, BAR_FLAGS);
    case NUMID_VT_SCROLL:
        return new (std::nothrow) TWB_EDIT_MODE_SCROLL_BAR(0, 0, 0, 5, SCRF_VERTICAL, BAR_FLAGS);
    case NUMID_C_SCROLL:
        return new (std::nothrow) TWB_EDIT_MODE_SCROLL_BAR(0, 0, 0, 0, SCRF_CORNER, BAR_FLAGS);
    case NUMID_GEOMETRY:
        return new (std::nothrow) UI_GEOMETRY_MANAGER();
    default:
        return nullptr;
    }
}

} // namespace

std::int16_t TWB_OBJECT_EDITOR::ApplySupportObject(std::uint16_t numberId, UI_WINDOW_OBJECT *window,
                                                   std::uint16_t supportNumberId)
{
    const UI_WINDOW_OBJECT *box = Field(numberId);
    auto *target = dynamic_cast<UIW_WINDOW *>(window);
    if (!box || !target) return 0;
    auto *present = static_cast<UI_WINDOW_OBJECT *>(target->Query(QUERY_FIND_NUMBER_ID, &supportNumberId));
    if (!Selected(*box) && present)
    {
        TWB_ObjectGoing(present, this);
        target->RemoveObject(present);
        delete present;
        return 1;
    }
    if (Selected(*box) && !present)
    {
        UI_WINDOW_OBJECT *made = NewSupportObject(supportNumberId);
        if (!made) return 0;
        target->AddObject(made);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// User functions
// ---------------------------------------------------------------------------------------

namespace
{

void Deselect(UI_WINDOW_OBJECT &box)
{
    if (!Selected(box)) return;
    box.status &= ~OBJS_SELECTED;
    box.Query(QUERY_REDISPLAY, nullptr);
    box.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

void SetSelectable(UI_WINDOW_OBJECT &field, bool selectable)
{
    const bool now = !(field.flags & OBJF_NON_SELECTABLE);
    if (now == selectable) return;
    if (selectable)
        field.flags &= ~OBJF_NON_SELECTABLE;
    else
        field.flags |= OBJF_NON_SELECTABLE;
    field.Query(QUERY_FLAGS_CHANGED, nullptr);
    field.HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// The integer fields outside the chosen unit's four are locked; the check boxes of the
// other units deselected.
void LockOrDeselect(UI_WINDOW_OBJECT &sibling)
{
    if (sibling.IsKindOf(ID_INTEGER))
        SetSelectable(sibling, false);
    else
        Deselect(sibling);
}

} // namespace

EVENT_TYPE TWB_OBJECT_EDITOR::CheckFlagSelection(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || !object) return 0;
    object->status |= OBJS_SELECTED;
    // The adjacent boxes of the same class act as radio buttons; those that lose their
    // selection report a change.
    const auto release = [object](UI_WINDOW_OBJECT &sibling)
    {
        if (!Selected(sibling)) return;
        Deselect(sibling);
        sibling.status |= OBJS_CHANGED;
    };
    for (UI_LIST_NODE *node = object->previous; node && Object(node)->objectId == object->objectId;
         node = node->previous)
        release(*Object(node));
    for (UI_LIST_NODE *node = object->next; node && Object(node)->objectId == object->objectId;
         node = node->next)
        release(*Object(node));
    return 0;
}

EVENT_TYPE TWB_OBJECT_EDITOR::CheckCoordinates(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE || !object) return 0;
    object->status |= OBJS_SELECTED;
    for (UI_LIST_NODE *node = object->previous; node; node = node->previous)
        LockOrDeselect(*Object(node));
    UI_LIST_NODE *node = object->next;
    for (; node && Object(node)->IsKindOf(ID_INTEGER); node = node->next)
        SetSelectable(*Object(node), true);
    for (; node; node = node->next)
        LockOrDeselect(*Object(node));
    return 0;
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

namespace
{

// The class row of the palette button the desktop drags, when allowed takes its class.
const TWB_CLASS_RECORD *DroppableClass(const std::int16_t *allowed)
{
    UI_WINDOW_OBJECT *dragged =
        UI_WINDOW_OBJECT::windowManager ? UI_WINDOW_OBJECT::windowManager->dragObject : nullptr;
    const TWB_CLASS_RECORD *row = dragged ? TWB_ClassRecordByName(dragged->stringId) : nullptr;
    return row && TWB_ClassAllowed(allowed, row->classID) ? row : nullptr;
}

} // namespace

EVENT_TYPE TWB_OBJECT_EDITOR::DragOver(UI_WINDOW_OBJECT *, const std::int16_t *allowedClasses)
{
    const bool droppable = DroppableClass(allowedClasses) != nullptr;
    if (inputManager) inputManager->SendToDevice(DEV_MOUSE, droppable ? POINTER_DRAG_MOVE : POINTER_NO_DROP);
    return droppable ? 0 : -1;
}

EVENT_TYPE TWB_OBJECT_EDITOR::Drop(UI_WINDOW_OBJECT *target, const std::int16_t *allowedClasses,
                                   const UI_EVENT &event)
{
    UIW_WINDOW *editor = TWB_FindService(ID_WINDOW_EDITOR);
    if (!target || !editor || !DroppableClass(allowedClasses)) return -1;
    // The dropped button becomes the palette choice, and the editor makes its object.
    editor->HandleEvent(TWB_PayloadEvent(TWB_EVENT_PALETTE_CHOICE, windowManager->dragObject));
    UI_WINDOW_OBJECT *made = nullptr;
    editor->Query(TWB_QUERY_CREATE_OBJECT, &made);
    if (!made) return -1;
    UI_POINT position = {0, 0};
    target->ToClientPosition(event.detail.point, position);
    TWB_MoveToCell(*made, position);
    UI_EVENT add = TWB_PayloadEvent(SYS_ADD_OBJECT, made);
    if (target->HandleEvent(add) == -1)
    {
        delete made;
        return -1;
    }
    // A new object, as one placed with a click or pasted: a change to be saved.
    _fileModified = 1;
    // What was taken may stand in for the object (a notebook becomes a page).
    auto *placed = static_cast<UI_WINDOW_OBJECT *>(add.detail.payload);
    TWB_MoveInside(*placed);
    TWB_MakeCurrentChild(*placed);
    UI_EVENT select(TWB_EVENT_SELECT_OBJECT, static_cast<std::uint16_t>(placed->objectId));
    select.detail.payload = placed;
    placed->RootObject()->HandleEvent(select);
    return event.eventType;
}
