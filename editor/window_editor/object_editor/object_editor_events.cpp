// The object editor's events: the command table and HandleEvent, OK, the sub-object page
// (its two lists and the add, delete and move commands), and the entries of the
// sub-object list.
//
// Sections:
//   Helpers
//   HandleEvent
//   OK
//   The sub-object page   ShowSubObjects
//   Sub-object commands   add, delete, move up and down
//   TWB_PARENT_BUTTON
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/pages/geometry_page.hpp"

#include "controls/notebook.hpp"
#include "editor/shell/tools_menus.hpp"
#include "controls/string.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/error_system.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <new>
#include <vector>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

UI_WINDOW_OBJECT *FirstOf(UI_WINDOW_OBJECT *object, std::int16_t request)
{
    return object ? static_cast<UI_WINDOW_OBJECT *>(object->Query(request, nullptr)) : nullptr;
}

void PostClose()
{
    if (UI_WINDOW_OBJECT::inputManager)
        UI_WINDOW_OBJECT::inputManager->PostEvent(UI_EVENT(SYS_CLOSE, 0), POST_AT_BACK);
}

// The class name an editor on object is opened under.
const TRV_ICHAR *EditorClassName(const UI_WINDOW_OBJECT *object)
{
    if (const TRV_ICHAR *name = TWB_OBJECT_EDITOR::ClassNameOf(object)) return name;
    return object->IsKindOf(ID_WINDOW) ? UIW_WINDOW::_className : UI_WINDOW_OBJECT::_className;
}

bool Ancestor(const UI_WINDOW_OBJECT *candidate, const UI_WINDOW_OBJECT *of)
{
    for (const UI_WINDOW_OBJECT *object = of; object; object = object->parent)
        if (object == candidate) return true;
    return false;
}

// The list of object's parent that holds it (support or child list), or null.
UI_LINKED_LIST *ListHolding(UI_WINDOW_OBJECT *object)
{
    auto *parent = object ? dynamic_cast<UIW_WINDOW *>(object->parent) : nullptr;
    if (!parent) return nullptr;
    if (TWB_InList(parent->supportList, object)) return &parent->supportList;
    if (TWB_InList(*parent, object)) return parent;
    return nullptr;
}

void Redraw(UI_WINDOW_OBJECT *object)
{
    if (object && object->screenId) object->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
}

// The entry becomes the list's current one and the list the current field of its page,
// so that the entry shows as chosen (a list that is not current shows none) where the
// list scrolls to it. (Set as the list's current node alone it was not drawn, and the
// next redraw of the list made its first row current in its place.)
void Choose(UIW_WINDOW *list, UI_WINDOW_OBJECT *entry)
{
    list->AddObject(entry);
    if (auto *page = dynamic_cast<UIW_WINDOW *>(list->parent)) page->AddObject(list);
    UI_EVENT show(SYS_SHOW_CURRENT_ROW, 0);
    list->HandleScroll(show);
}

} // namespace

UI_WINDOW_OBJECT *TWB_OBJECT_EDITOR::KeyedListShown() const
{
    auto *page = notebook ? dynamic_cast<UIW_WINDOW *>(notebook->Page(notebook->currentPage)) : nullptr;
    for (UI_LIST_NODE *node = page ? page->first : nullptr; node; node = node->next)
        if (dynamic_cast<TWB_ITEM_LIST *>(Object(node)) || dynamic_cast<TWB_CONSTRAINT_LIST *>(Object(node)))
            return Object(node);
    return nullptr;
}

template <typename EACH> void TWB_OBJECT_EDITOR::EachEditorBehind(EACH each)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!desktop) return;
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        if (auto *editor = dynamic_cast<TWB_OBJECT_EDITOR *>(Object(node)))
            if (editor != this) each(editor);
}

// ---------------------------------------------------------------------------------------
// HandleEvent
// ---------------------------------------------------------------------------------------

const TWB_COMMAND_ENTRY TWB_OBJECT_EDITOR::commandTable[] = {
    {TWB_CMD_LIST_ADD, TWB_Command(&TWB_OBJECT_EDITOR::AddSubObject), 0, 0},
    {TWB_CMD_LIST_DELETE, TWB_Command(&TWB_OBJECT_EDITOR::DeleteSubObject), 0, 0},
    {TWB_CMD_LIST_MOVE_UP, TWB_Command(&TWB_OBJECT_EDITOR::MoveSubObjectUp), 0, 0},
    {TWB_CMD_LIST_MOVE_DOWN, TWB_Command(&TWB_OBJECT_EDITOR::MoveSubObjectDown), 0, 0},
    {0, nullptr, 0, 0},
};

EVENT_TYPE TWB_OBJECT_EDITOR::ShowHelp(const UI_EVENT &event)
{
    // The Help button has no topic of its own: it tells of the page shown, else of the
    // editor. An object with a topic tells of its own.
    UI_EVENT help = event;
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(event.detail.payload);
    if (!object || object->helpContext == 0)
    {
        UI_WINDOW_OBJECT *page = notebook ? notebook->Page(notebook->currentPage) : nullptr;
        help.detail.payload = page && page->helpContext ? page : this;
    }
    bool handled = false;
    return TWB_HandleServiceEvent(this, TWB_WindowEditorFile(), help, nullptr, handled);
}

EVENT_TYPE TWB_OBJECT_EDITOR::HandleEvent(const UI_EVENT &event)
{
    if (TWB_IsCancelKey(this, event)) return HandleEvent(UI_EVENT(TWB_CMD_CANCEL, 0));
    // The Alt keys of the page's list are the whole page's (the page's own hot keys took
    // them: Alt+A made an object): from any field they move or delete its chosen entry.
    bool handled = false;
    if (const EVENT_TYPE answer = TWB_ITEM_LIST::OfferAltKey(KeyedListShown(), event, handled); handled)
        return answer;
    const EVENT_TYPE answer = TWB_DispatchCommand(this, commandTable, event, handled);
    if (handled) return answer;

    switch (event.eventType)
    {
    case TWB_CMD_OK:
        return Ok(event);
    case TWB_CMD_CANCEL:
        PostClose();
        return event.eventType;
    case TWB_CMD_HELP:
        return ShowHelp(event);
    case SYS_SHOW_CURRENT:
        return TWB_HandleServiceEvent(this, TWB_WindowEditorFile(), event, nullptr, handled);
    case TWB_CMD_EDIT_SUBOBJECT:
        if (UI_WINDOW_OBJECT *entry = subObjectList ? Object(static_cast<UIW_WINDOW *>(subObjectList)->current)
                                                    : nullptr)
            entry->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
        return event.eventType;
    case TWB_EVENT_BROWSE_PARENT:
    case TWB_EVENT_BROWSE_CHILD:
    {
        auto *button = static_cast<UI_WINDOW_OBJECT *>(event.detail.payload);
        auto *object = button ? static_cast<UI_WINDOW_OBJECT *>(button->appObject) : nullptr;
        if (!object || !subObjectPage) return event.eventType;
        SetEditPage(1);
        browsedObject = object;
        ShowSubObjects();
        const TWB_CLASS_RECORD *row = TWB_ClassRecordById(object->objectId);
        if (row && row->subObjectID) ShowClassName(row->subObjectID);
        return event.eventType;
    }
    case TWB_EVENT_EDIT_FIRST_CHILD:
    {
        if (!editedObject) return event.eventType;
        SetEditPage(0);
        if (applyPage && (this->*applyPage)(editedObject))
        {
            editedObject->Query(QUERY_FLAGS_CHANGED, nullptr);
            status |= OBJS_CHANGED;
            if (subObjectPage) ShowSubObjects();
        }
        UI_WINDOW_OBJECT *child = FirstOf(editedObject, QUERY_GET_FIRST);
        if (child)
        {
            TWB_WaitPointer(true);
            TWB_OpenObjectEditor(EditorClassName(child), child);
            TWB_WaitPointer(false);
        }
        return event.eventType;
    }
    case SYS_DROP_MOVE:
    case SYS_DROP_COPY:
    case SYS_DROP_EITHER:
        return AddSubObject(event);
    default:
        return UIW_WINDOW::HandleEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// OK
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_OBJECT_EDITOR::Ok(const UI_EVENT &event)
{
    UI_WINDOW_OBJECT *object = editedObject;
    if (!object)
    {
        PostClose();
        return event.eventType;
    }
    const std::uint16_t oldFlags = object->flags;
    std::int16_t changed = 0;
    // The sub-object commands act at once: the sub-object page applies nothing.
    if (PageIndex(positionPage) >= 0)
    {
        SetEditPage(PageIndex(positionPage));
        changed |= ApplyPositionPage(object);
    }
    if (PageIndex(geometryPage) >= 0)
    {
        SetEditPage(PageIndex(geometryPage));
        if (auto *geometry = dynamic_cast<TWB_GEOMETRY_MANAGER *>(geometryPage)) changed |= geometry->ApplyPage(object);
    }
    if (PageIndex(advancedPage) >= 0)
    {
        SetEditPage(PageIndex(advancedPage));
        changed |= ApplyAdvancedPage(object);
    }
    SetEditPage(0);
    if (applyPage) changed |= (this->*applyPage)(object);
    if (changed) status |= OBJS_CHANGED;

    if (status & OBJS_CHANGED)
    {
        UI_WINDOW_OBJECT *parent = object->parent;
        UI_WINDOW_OBJECT *refresh = object;
        if (!parent || parent->IsKindOf(ID_NOTEBOOK) || parent->IsKindOf(ID_TOOL_BAR) ||
            parent->IsKindOf(ID_TABLE_RECORD))
        {
            while (refresh->parent)
                refresh = refresh->parent;
        }
        else if (((oldFlags | object->flags) & (OBJF_SUPPORT | OBJF_FULL_REGION)) ||
                 (geometryPage && (geometryPage->status & OBJS_CHANGED)) || parent->IsKindOf(ID_SPIN_CONTROL))
            refresh = parent;
        refresh->Query(QUERY_FLAGS_CHANGED, nullptr);
        _fileModified = 1;
        // The status line shows the current object as it is now (a new name, a new place).
        if (UIW_WINDOW *window = TWB_WINDOW_EDITOR::CurrentEditWindow())
            window->Query(TWB_QUERY_SELECT_OBJECT, nullptr);
        EachEditorBehind([object](TWB_OBJECT_EDITOR *editor)
                         { editor->Query(TWB_QUERY_OBJECT_RETITLED, object); });
    }
    PostClose();
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// The sub-object page
// ---------------------------------------------------------------------------------------

namespace
{

UIW_BUTTON *ChainButton(UI_WINDOW_OBJECT *object, int column, std::uint16_t buttonFlags, std::int16_t value)
{
    auto *button = new UIW_BUTTON(static_cast<std::int16_t>(column), 0, 50, object->stringId, buttonFlags, 0,
                                  nullptr, value, TWB_OBJECT_EDITOR::ClassNameOf(object));
    button->appObject = object;
    return button;
}

UIW_STRING *Header(const TRV_ICHAR *text)
{
    auto *header = new UIW_STRING(0, 0, 50, text ? text : u"", -1, STF_NO_FLAGS, OBJF_VIEW_ONLY);
    header->advancedFlags |= OBJA_NEVER_CURRENT;
    return header;
}

// The entry the list starts with chosen, so that its keys act at once: the first whose
// object moves (a window's frame does not), else the first entry; never a heading.
UI_WINDOW_OBJECT *FirstEntry(UIW_WINDOW *list)
{
    UI_WINDOW_OBJECT *first = nullptr;
    for (UI_LIST_NODE *node = list->first; node; node = node->next)
        if (auto *object = static_cast<UI_WINDOW_OBJECT *>(Object(node)->appObject))
        {
            if (object->numberId < 0xFFF0) return Object(node);
            if (!first) first = Object(node);
        }
    return first;
}

} // namespace

void TWB_OBJECT_EDITOR::ShowSubObjects()
{
    auto *chain = dynamic_cast<UIW_WINDOW *>(chainList);
    auto *list = dynamic_cast<UIW_WINDOW *>(subObjectList);
    if (!chain || !list || !browsedObject) return;
    TRV_STORAGE_VIEW *previous = UI_WINDOW_OBJECT::defaultStorage;
    UI_WINDOW_OBJECT::defaultStorage = TWB_WindowEditorFile();
    chain->DeleteAll();
    list->DeleteAll();

    // The ancestors, outermost first, each a column further in; then the browsed object.
    UI_WINDOW_OBJECT *ancestors[64];
    int count = 0;
    for (UI_WINDOW_OBJECT *object = browsedObject->parent; object && count < 64; object = object->parent)
        ancestors[count++] = object;
    int column = 0;
    for (int index = count - 1; index >= 0; --index)
        chain->AddObject(ChainButton(ancestors[index], column++, BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK | BTF_POST_VALUE,
                                     TWB_EVENT_BROWSE_PARENT));
    UIW_BUTTON *browsed = ChainButton(browsedObject, column, BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK, 7002);
    chain->AddObject(browsed);

    const auto addEntries = [&](UI_WINDOW_OBJECT *first)
    {
        for (UI_WINDOW_OBJECT *object = first; object; object = Object(object->next))
        {
            list->AddObject(new TWB_PARENT_BUTTON(object, ClassNameOf(object)));
            const TWB_CLASS_RECORD *row = TWB_ClassRecordById(object->objectId);
            if (row && row->subObjectID)
                chain->AddObject(ChainButton(object, column + 1,
                                             BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK | BTF_POST_VALUE,
                                             TWB_EVENT_BROWSE_CHILD));
        }
    };
    list->AddObject(Header(messageTable.FindText(MSG_SUPPORT_OBJECTS)));
    addEntries(FirstOf(browsedObject, QUERY_GET_FIRST_SUPPORT));
    list->AddObject(Header(messageTable.FindText(MSG_CHILDREN)));
    addEntries(FirstOf(browsedObject, QUERY_GET_FIRST));

    chain->current = browsed;
    UI_WINDOW_OBJECT *entry = FirstEntry(list);
    if (entry) list->AddObject(entry);
    UI_WINDOW_OBJECT::defaultStorage = previous;
    if (screenId)
    {
        chain->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        UI_EVENT show(SYS_SHOW_CURRENT_ROW, 0);
        if (entry) list->HandleScroll(show);
    }
}

// ---------------------------------------------------------------------------------------
// Sub-object commands
// ---------------------------------------------------------------------------------------

EVENT_TYPE TWB_OBJECT_EDITOR::AddSubObject(const UI_EVENT &event)
{
    if (!classCombo || !browsedObject) return -1;
    // The class is the combo's current entry (the combo box's own children are its field
    // and its button).
    UI_WINDOW_OBJECT *entry = FirstOf(classCombo, QUERY_GET_CURRENT);
    const TWB_CLASS_RECORD *row = entry ? TWB_ClassRecordByName(entry->stringId) : nullptr;
    UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR);
    if (!row || !row->New || !windowEditor)
    {
        SpeakerTone();
        return -1;
    }
    // A class the browsed object does not take is refused before an object (and its
    // number) is made.
    const std::int16_t *allowed = nullptr;
    browsedObject->Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
    if (allowed && !TWB_ClassAllowed(allowed, row->classID)) return RefuseSubObject(row->classID);

    auto *object = static_cast<UI_WINDOW_OBJECT *>(
        windowEditor->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(row->className)));
    if (!object)
    {
        SpeakerTone();
        return -1;
    }
    status |= OBJS_CHANGED;
    _fileModified = 1;
    if (browsedObject->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, object)) == -1 || !object->parent)
    {
        // The number it took goes back when it was the last one given.
        UI_WINDOW_OBJECT *root = browsedObject->RootObject();
        if (object->numberId != 0 && root->numberId == object->numberId + 1)
            root->numberId = object->numberId;
        delete object;
        return RefuseSubObject(row->classID);
    }
    ShowSubObjects();
    // The new object's entry is the chosen one, as a moved entry is.
    auto *list = dynamic_cast<UIW_WINDOW *>(subObjectList);
    for (UI_LIST_NODE *node = list ? list->last : nullptr; node; node = node->previous)
        if (Object(node)->appObject == object)
        {
            Choose(list, Object(node));
            break;
        }
    return event.eventType;
}

EVENT_TYPE TWB_OBJECT_EDITOR::RefuseSubObject(std::int16_t classId)
{
    if (!UI_WINDOW_OBJECT::errorSystem)
    {
        SpeakerTone();
        return -1;
    }
    const TRV_ICHAR *className = classNames.FindText(classId);
    TRV_ICHAR message[512] = u"";
    messageTable.Format(message, 512, MSG_SUB_OBJECT_REFUSED, u"%s%s", browsedObject->stringId,
                        className && className[0] ? className : u"?");
    UI_WINDOW_OBJECT::errorSystem->ReportFormatted(UI_WINDOW_OBJECT::windowManager, 0, u"%s", message);
    return -1;
}

EVENT_TYPE TWB_OBJECT_EDITOR::DeleteSubObject(const UI_EVENT &event)
{
    auto *list = dynamic_cast<UIW_WINDOW *>(subObjectList);
    auto *entry = list ? dynamic_cast<UIW_BUTTON *>(Object(list->current)) : nullptr;
    auto *object = entry ? static_cast<UI_WINDOW_OBJECT *>(entry->appObject) : nullptr;
    const auto refuse = []
    {
        SpeakerTone();
        return EVENT_TYPE(-1);
    };
    if (!object || !object->parent) return refuse();

    const bool nestedGeometry =
        object->numberId == NUMID_GEOMETRY && object->parent && object->parent->parent;
    if (!nestedGeometry &&
        (object->numberId >= 0xFFF0 || object->IsKindOf(ID_TABLE_RECORD) || object->IsKindOf(ID_TABLE_HEADER)))
        return refuse();
    bool edited = Ancestor(object, editedObject);
    EachEditorBehind([&](TWB_OBJECT_EDITOR *editor)
                     {
                         UI_WINDOW_OBJECT *other = nullptr;
                         editor->Query(TWB_QUERY_EDITED_OBJECT, &other);
                         if (Ancestor(object, other)) edited = true;
                     });
    if (edited) return refuse();

    UI_WINDOW_OBJECT *parent = object->parent;
    // The constraints that hold the object go with it; a constraint tells its object
    // only while the object is still in the window.
    std::uint16_t geometryId = NUMID_GEOMETRY;
    if (auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(
            static_cast<UI_WINDOW_OBJECT *>(parent->Query(QUERY_FIND_NUMBER_ID, &geometryId))))
    {
        std::vector<UI_CONSTRAINT *> constraints;
        for (UI_LIST_NODE *node = manager->first; node; node = node->next)
        {
            auto *constraint = static_cast<UI_CONSTRAINT *>(node);
            UI_WINDOW_OBJECT *constrained = nullptr;
            constraint->Query(QUERY_GET_CONSTRAINT_OBJECT, &constrained);
            if (constrained == object) constraints.push_back(constraint);
        }
        for (UI_CONSTRAINT *constraint : constraints)
        {
            manager->RemoveConstraint(constraint);
            delete constraint;
        }
    }
    if (parent->HandleEvent(TWB_PayloadEvent(SYS_REMOVE_OBJECT, object)) == -1 || ListHolding(object))
        return refuse();
    parent->Query(QUERY_FLAGS_CHANGED, nullptr);

    UI_LIST_NODE *following = entry->next ? entry->next : entry->previous;
    // Every editor forgets the object (this one drops its entry), and editors inside it close.
    TWB_ObjectGoing(object, this);
    delete object;
    if (following && TWB_InList(*list, following)) Choose(list, Object(following));
    status |= OBJS_CHANGED;
    _fileModified = 1;
    return event.eventType;
}

namespace
{

// Moves the current entry of list and its object one place: up (-1) or down (1).
EVENT_TYPE MoveSubObject(UI_WINDOW_OBJECT *subObjectList, int direction)
{
    auto *list = dynamic_cast<UIW_WINDOW *>(subObjectList);
    UI_LIST_NODE *entryNode = list ? list->current : nullptr;
    if (!entryNode) return -1;
    if (direction < 0 ? !entryNode->previous : !entryNode->next) return -1;
    auto *entry = dynamic_cast<UIW_BUTTON *>(Object(entryNode));
    auto *object = entry ? static_cast<UI_WINDOW_OBJECT *>(entry->appObject) : nullptr;
    if (!object) return -1;
    UI_WINDOW_OBJECT *sibling = Object(direction < 0 ? object->previous : object->next);
    if (!sibling || object->numberId >= 0xFFF0 || sibling->numberId >= 0xFFF0) return -1;

    if (UI_LINKED_LIST *owner = ListHolding(object))
    {
        owner->Unlink(object);
        owner->InsertBefore(direction < 0 ? sibling : sibling->next, object);
    }
    UI_LIST_NODE *neighbour = direction < 0 ? entryNode->previous : entryNode->next;
    list->UI_LINKED_LIST::Unlink(entryNode);
    list->UI_LINKED_LIST::InsertBefore(direction < 0 ? neighbour : neighbour->next, entryNode);
    list->current = entryNode;
    if (object->parent) object->parent->Query(QUERY_FLAGS_CHANGED, nullptr);
    Redraw(list);
    UI_EVENT show(SYS_SHOW_CURRENT_ROW, 0);
    list->HandleScroll(show);
    return 0;
}

} // namespace

EVENT_TYPE TWB_OBJECT_EDITOR::MoveSubObjectUp(const UI_EVENT &event)
{
    if (MoveSubObject(subObjectList, -1) == -1) return -1;
    status |= OBJS_CHANGED;
    _fileModified = 1;
    return event.eventType;
}

EVENT_TYPE TWB_OBJECT_EDITOR::MoveSubObjectDown(const UI_EVENT &event)
{
    if (MoveSubObject(subObjectList, 1) == -1) return -1;
    status |= OBJS_CHANGED;
    _fileModified = 1;
    return event.eventType;
}

// ---------------------------------------------------------------------------------------
// TWB_PARENT_BUTTON
// ---------------------------------------------------------------------------------------

TWB_PARENT_BUTTON::TWB_PARENT_BUTTON(UI_WINDOW_OBJECT *object, const TRV_ICHAR *bitmapName)
    : UIW_BUTTON(0, 0, 50, nullptr, BTF_FLAT | BTF_ACT_ON_DOUBLE_CLICK, 0, EditObject, 0, bitmapName)
{
    appObject = object;
    status |= OBJS_DISPLAY_ONLY;
}

TWB_PARENT_BUTTON::~TWB_PARENT_BUTTON() = default;

EVENT_TYPE TWB_PARENT_BUTTON::Draw(const UI_EVENT &, EVENT_TYPE ccode)
{
    if (!display || screenId == 0) return ccode;
    display->BeginUpdate(screenId, region);
    const UI_COLOR_SET *colours = ChoosePalette(ccode, ID_LIST_ITEM);
    display->DrawRectangle(screenId, region.left, region.top, region.right, region.bottom, colours, 0, true, false,
                           &clipRegion);
    const std::int16_t cells = static_cast<std::int16_t>(6 * (display->textMode ? 1 : display->cellWidth));
    if (bitmapArray && !display->textMode)
    {
        const std::int16_t left = static_cast<std::int16_t>(region.left + (cells - bitmapWidth) / 2);
        const std::int16_t top =
            static_cast<std::int16_t>(region.top + (region.bottom - region.top + 1 - bitmapHeight) / 2);
        display->DrawImage(screenId, left, top, bitmapWidth, bitmapHeight, bitmapArray, nullptr, &clipRegion,
                           nullptr, nullptr);
    }
    const auto *object = static_cast<const UI_WINDOW_OBJECT *>(appObject);
    UI_RECT area = region;
    area.left = static_cast<std::int16_t>(area.left + cells);
    if (object && area.left <= area.right) DrawText(screenId, area, object->stringId, colours, false, ccode);
    if (ccode == SYS_SHOW_CURRENT) DrawFocusRect(screenId, region);
    display->EndUpdate(screenId);
    status &= ~OBJS_REDRAW;
    return ccode;
}

EVENT_TYPE TWB_PARENT_BUTTON::EditObject(UI_WINDOW_OBJECT *button, UI_EVENT &event, EVENT_TYPE ccode)
{
    // A click chooses the entry; a double click opens it, and so does an activation that
    // is no click (Enter on the entry, the Edit button).
    if (!button || (ccode != ACT_DOUBLE_CLICK &&
                    (ccode != ACT_ACTIVATE || button->TranslateEvent(event, 0, true) != ACT_ACTIVATE)))
        return event.eventType;
    auto *object = static_cast<UI_WINDOW_OBJECT *>(button->appObject);
    if (!object) return event.eventType;
    TWB_WaitPointer(true);
    TWB_OpenObjectEditor(EditorClassName(object), object);
    TWB_WaitPointer(false);
    // The entry takes the activation as a push button does: Enter on it is not also the
    // editor's default button, whose OK would land on the editor just opened.
    return ccode == ACT_ACTIVATE ? EVENT_TYPE(-1) : event.eventType;
}
