// The object editor's construction and end, the shared pages, Query, the class names of
// objects, the regions in the units the pages show, and the free functions: opening an
// editor, closing the editors of an object that goes, checking names for the sources.
//
// Sections:
//   Helpers
//   The shared pages
//   Construction
//   Query
//   Class names and regions
//   Free functions
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/notebook.hpp"
#include "controls/title.hpp"
#include "editor/services/source_generator.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/pages/geometry_page.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/text/format.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

// A window of the window editor's resource file; null when the file lacks it.
UIW_WINDOW *LoadWindow(const TRV_ICHAR *name)
{
    auto *window = new (std::nothrow)
        UIW_WINDOW(name, TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable, _windowEditorUserTable);
    if (window && (window->status & OBJS_READ_ERROR))
    {
        delete window;
        return nullptr;
    }
    return window;
}

// Moves the centred editor down below the window editor's window, whose status lines name
// the edited object and its place, when the screen has room for it there, else as far
// down as the screen lets it; each editor already open (count) moves it a line further,
// as far as the screen's last line.
void PlaceBelowWindowEditor(UIW_WINDOW &editor, int count)
{
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return;
    int top = editor.region.top;
    const UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR);
    // On the text display the window's last line is its shadow, which the editor may cover.
    if (windowEditor && windowEditor->screenId != 0 && !(windowEditor->status & OBJS_MINIMIZED))
        top = std::max(top, windowEditor->region.bottom + (screen->textMode ? 0 : 1));
    top = std::max(0, std::min(top + count * screen->cellHeight, screen->lines - editor.region.Height()));
    const int shift = top - editor.region.top;
    for (UI_RECT *rect : {&editor.relativeRegion, &editor.region})
    {
        rect->top = static_cast<std::int16_t>(rect->top + shift);
        rect->bottom = static_cast<std::int16_t>(rect->bottom + shift);
    }
}

// A page is in use while it sits in an editor's notebook.
bool InUse(const UIW_WINDOW *page)
{
    return page && page->parent;
}

// True when inner is outer or lies inside it.
bool Inside(const UI_WINDOW_OBJECT *inner, const UI_WINDOW_OBJECT *outer)
{
    for (; inner; inner = inner->parent)
        if (inner == outer) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The shared pages
// ---------------------------------------------------------------------------------------

TWB_OBJECT_EDITOR::PAGE_SET TWB_OBJECT_EDITOR::_objectEditorPages[2] = {};

void TWB_OBJECT_EDITOR::LoadPages()
{
    PAGE_SET &set = _objectEditorPages[_objectEditorCount % 2];
    // A copy in use stays with the editor that shows it: its slot takes a fresh one.
    if (!set.subObjectPage || InUse(set.subObjectPage))
    {
        set = {set.subObjectPage, nullptr, nullptr, nullptr, set.positionPage, set.geometryPage,
               set.advancedPage};
        set.subObjectPage = LoadWindow(u"OBJ_SUBOBJECT");
        if (UIW_WINDOW *page = set.subObjectPage)
        {
            std::uint16_t id = FIELD_CHAIN_LIST;
            set.chainList = static_cast<UI_WINDOW_OBJECT *>(page->Query(QUERY_FIND_NUMBER_ID, &id));
            set.subObjectList = TWB_SERVICE_MANAGER::ReplaceWithItemList(page, FIELD_SUBOBJECT_LIST);
            id = FIELD_CLASS_COMBO;
            set.classCombo = static_cast<UI_WINDOW_OBJECT *>(page->Query(QUERY_FIND_NUMBER_ID, &id));
        }
    }
    if (!set.positionPage || InUse(set.positionPage)) set.positionPage = LoadWindow(u"OBJ_POSITION");
    if (!set.geometryPage || InUse(set.geometryPage)) set.geometryPage = TWB_GEOMETRY_MANAGER::Load();
    if (!set.advancedPage || InUse(set.advancedPage)) set.advancedPage = LoadWindow(u"OBJ_ADVANCED");
}

void TWB_OBJECT_EDITOR::DeletePages()
{
    for (PAGE_SET &set : _objectEditorPages)
    {
        // A page an open editor shows goes with that editor's notebook.
        for (UIW_WINDOW *page : {set.subObjectPage, set.positionPage, set.geometryPage, set.advancedPage})
            if (page && !page->parent) delete page;
        set = {};
    }
}

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

const TRV_ICHAR TWB_OBJECT_EDITOR::_className[] = u"TWB_OBJECT_EDITOR";
std::int16_t TWB_OBJECT_EDITOR::_objectEditorCount = 0;

TWB_OBJECT_EDITOR::TWB_OBJECT_EDITOR(const TRV_ICHAR *className, UI_WINDOW_OBJECT *object)
    : UIW_WINDOW(_className, TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable,
                 _windowEditorUserTable)
{
    if (status & OBJS_READ_ERROR)
    {
        // Without its window the editor still works, as a plain frame.
        status &= ~OBJS_READ_ERROR;
        relativeRegion = region = {0, 0, 63, 19};
    }
    messageTable.ReadMessageTable(u"MSG_TABLE", TWB_WindowEditorFile());
    classNames.ReadMessageTable(u"OBJ_TABLE", TWB_WindowEditorFile());
    browsedObject = editedObject = object;
    objectId = ID_OBJECT_EDITOR;

    if (UI_DESKTOP *desktop = TWB_Desktop())
    {
        desktop->Center(this);
        PlaceBelowWindowEditor(*this, _objectEditorCount);
    }

    LoadPages();
    const PAGE_SET &set = _objectEditorPages[_objectEditorCount % 2];
    ++_objectEditorCount;

    // A derived class is edited as its base.
    std::int16_t classId = object ? object->objectId : 0;
    if (object && classId >= 3500)
    {
        classId = TWB_EditBaseClassId(classId);
        if (const UI_ITEM *row = TWB_EditObjectRow(classId)) className = row->text;
    }
    if (!className) className = UI_WINDOW_OBJECT::_className;
    std::u16string title = className;
    title += u" - ";
    if (object) title += object->stringId;
    Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(title.c_str()));

    if (const TWB_CLASS_RECORD *row = object ? TWB_ClassRecordById(classId) : nullptr)
    {
        fillPage = row->fillPage;
        applyPage = row->applyPage;
        subObjectClass = row->subObjectID;
    }

    notebook = new (std::nothrow) UIW_NOTEBOOK;
    if (!notebook) return;
    AddObject(notebook);

    // The class page; a class without one gets an empty page under its display name.
    classPage = LoadWindow(className);
    if (!classPage)
    {
        classPage = new UIW_WINDOW(0, 0, 10, 3, 0, 0);
        const TRV_ICHAR *name = classNames.FindText(classId);
        classPage->AddObject(new UIW_TITLE(name && name[0] ? name : className));
    }
    AddPage(classPage);
    if (fillPage && object) (this->*fillPage)(object);

    if (subObjectClass && set.subObjectPage)
    {
        subObjectPage = set.subObjectPage;
        chainList = set.chainList;
        subObjectList = set.subObjectList;
        classCombo = set.classCombo;
        AddPage(subObjectPage);
        ShowSubObjects();
        FillClassCombo();
        ShowClassName(subObjectClass);
    }

    if ((positionPage = set.positionPage))
    {
        const bool fixed = object && (object->IsKindOf(ID_GEOMETRY_MANAGER) || object->IsKindOf(ID_MENU_ITEM));
        SetPageSelectable(positionPage, !fixed);
        AddPage(positionPage);
        if (object) FillPositionPage(object);
    }

    if (object && object->parent && (geometryPage = set.geometryPage))
    {
        const bool offered = (capabilityMasks[0] & 0x0002) && !(object->flags & OBJF_FULL_REGION) &&
                             !object->IsKindOf(ID_GEOMETRY_MANAGER) && !object->IsKindOf(ID_MENU) &&
                             !object->IsKindOf(ID_MENU_ITEM) && !object->IsKindOf(ID_LIST_ITEM);
        SetPageSelectable(geometryPage, offered);
        AddPage(geometryPage);
        if (auto *geometry = dynamic_cast<TWB_GEOMETRY_MANAGER *>(geometryPage)) geometry->FillPage(object);
    }

    if ((advancedPage = set.advancedPage))
    {
        AddPage(advancedPage);
        if (object) FillAdvancedPage(object);
    }
    SetEditPage(0);
    notebook->currentPage = 0;
}

TWB_OBJECT_EDITOR::~TWB_OBJECT_EDITOR()
{
    --_objectEditorCount;
    // The shared pages survive their editor; copies loaded for it alone go with it.
    if (notebook)
        for (const PAGE_SET &set : _objectEditorPages)
            for (UIW_WINDOW *page : {set.subObjectPage, set.positionPage, set.geometryPage, set.advancedPage})
                if (page && page->parent == notebook)
                {
                    notebook->RemoveObject(page);
                    page->parent = nullptr;
                }
}

const TRV_ICHAR *TWB_OBJECT_EDITOR::TypeName() const
{
    return _className;
}

std::int16_t TWB_OBJECT_EDITOR::AddPage(UIW_WINDOW *page)
{
    page->status &= ~OBJS_CHANGED;
    notebook->AddObject(page);
    const std::int16_t index = PageIndex(page);
    SetEditPage(index);
    return index;
}

std::int16_t TWB_OBJECT_EDITOR::PageIndex(const UIW_WINDOW *page) const
{
    if (!notebook || !page) return -1;
    for (int index = 0; index < notebook->pageCount; ++index)
        if (notebook->Page(index) == page) return static_cast<std::int16_t>(index);
    return -1;
}

void TWB_OBJECT_EDITOR::SetEditPage(std::int16_t index)
{
    if (notebook) notebook->Query(QUERY_SET_EDIT_PAGE, &index);
}

void TWB_OBJECT_EDITOR::SetPageSelectable(UIW_WINDOW *page, bool selectable)
{
    if (selectable)
        page->flags &= ~OBJF_NON_SELECTABLE;
    else
        page->flags |= OBJF_NON_SELECTABLE;
}

void TWB_OBJECT_EDITOR::FillClassCombo()
{
    if (!classCombo || classCombo->Query(QUERY_GET_FIRST, nullptr)) return;
    TRV_STORAGE_VIEW *previous = UI_WINDOW_OBJECT::defaultStorage;
    UI_WINDOW_OBJECT::defaultStorage = TWB_WindowEditorFile();
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        if (!row->New) continue;
        const TRV_ICHAR *name = classNames.FindText(row->classID);
        auto *entry = new UIW_BUTTON(0, 0, 20, name && name[0] ? name : row->className, BTF_FLAT, 0, nullptr, 0,
                                     row->className);
        entry->SetStringId(row->className);
        classCombo->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, entry));
    }
    UI_WINDOW_OBJECT::defaultStorage = previous;
}

void TWB_OBJECT_EDITOR::ShowClassName(std::int16_t classId)
{
    if (!classCombo) return;
    const TRV_ICHAR *name = classNames.FindText(classId);
    if (name && name[0]) classCombo->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name));
}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

namespace
{

UI_WINDOW_OBJECT *EntryOf(UI_WINDOW_OBJECT *list, const UI_WINDOW_OBJECT *object)
{
    if (!list) return nullptr;
    for (auto *entry = static_cast<UI_WINDOW_OBJECT *>(list->Query(QUERY_GET_FIRST, nullptr)); entry;
         entry = static_cast<UI_WINDOW_OBJECT *>(entry->next))
        if (entry->appObject == object) return entry;
    return nullptr;
}

void DropEntry(UI_WINDOW_OBJECT *list, UI_WINDOW_OBJECT *entry)
{
    if (!list || !entry) return;
    list->HandleEvent(TWB_PayloadEvent(SYS_REMOVE_OBJECT, entry));
    if (list->screenId) list->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    delete entry;
}

} // namespace

void *TWB_OBJECT_EDITOR::Query(std::int16_t request, void *data, std::int16_t objectId)
{
    switch (request)
    {
    case QUERY_FIND_NUMBER_ID:
    case QUERY_FIND_STRING_ID:
    case QUERY_SET_EDIT_PAGE:
        // The notebook searches its edit page alone: every page finds its own fields.
        return notebook ? notebook->Query(request, data) : nullptr;
    case TWB_QUERY_GEOMETRY_PAGE:
        if (data) *static_cast<UIW_WINDOW **>(data) = geometryPage;
        return data;
    case TWB_QUERY_EDITED_OBJECT:
        if (data) *static_cast<UI_WINDOW_OBJECT **>(data) = editedObject;
        return data;
    case TWB_QUERY_OBJECT_RETITLED:
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(data);
        if (!object || !subObjectPage || subObjectPage->parent != notebook) return data;
        if (chainList)
            for (auto *entry = static_cast<UI_WINDOW_OBJECT *>(chainList->Query(QUERY_GET_FIRST, nullptr)); entry;
                 entry = static_cast<UI_WINDOW_OBJECT *>(entry->next))
                if (entry->appObject == object) entry->Query(QUERY_SET_TEXT, object->stringId);
        if (UI_WINDOW_OBJECT *entry = EntryOf(subObjectList, object))
            if (entry->screenId) entry->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return data;
    }
    case TWB_QUERY_OBJECT_REMOVED:
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(data);
        if (!object || !subObjectPage || subObjectPage->parent != notebook) return data;
        DropEntry(chainList, EntryOf(chainList, object));
        DropEntry(subObjectList, EntryOf(subObjectList, object));
        return data;
    }
    default:
        return UIW_WINDOW::Query(request, data, objectId);
    }
}

// ---------------------------------------------------------------------------------------
// Class names and regions
// ---------------------------------------------------------------------------------------

const TRV_ICHAR *TWB_OBJECT_EDITOR::ClassNameOf(const UI_WINDOW_OBJECT *object)
{
    if (!object) return nullptr;
    const UI_ITEM *row = TWB_EditObjectRow(TWB_EditBaseClassId(object->objectId));
    return row ? row->text : nullptr;
}

// Products and quotients in 32 bits, every division truncating.
void TWB_OBJECT_EDITOR::RegionInUnits(UI_WINDOW_OBJECT *object, UI_RECT &region, std::uint16_t units)
{
    if (!object) return;
    // A window without parent stands at its relative region: its region, where an edited
    // window takes in the frame drawn around it on the text display, is larger.
    std::int32_t left = object->relativeRegion.left;
    std::int32_t top = object->relativeRegion.top;
    std::int32_t right = object->relativeRegion.right;
    std::int32_t bottom = object->relativeRegion.bottom;
    const UI_SCREEN *screen = display;
    const bool converted = (object->status & OBJS_CONVERTED) != 0;
    // A text line of a child in cells is its whole cell.
    if (screen && units == UNITS_CELLS && object->parent && converted && !(object->flags & OBJF_FULL_REGION))
    {
        top -= screen->spaceAbove;
        bottom += screen->spaceBelow;
    }
    const std::int32_t cellWidth = screen && screen->cellWidth > 0 ? screen->cellWidth : 1;
    const std::int32_t cellHeight = screen && screen->cellHeight > 0 ? screen->cellHeight : 1;
    if (screen && !screen->textMode && converted && units == UNITS_MINICELLS)
    {
        // A ratio of 0 shows 0 rather than dividing by it.
        const std::int32_t nx = screen->miniNumeratorX;
        const std::int32_t dx = screen->miniDenominatorX;
        const std::int32_t ny = screen->miniNumeratorY;
        const std::int32_t dy = screen->miniDenominatorY;
        const auto scale = [](std::int32_t value, std::int32_t d, std::int32_t cell, std::int32_t n)
        { return n > 0 && d > 0 ? ((d * value / cell) + n / 2) / n : 0; };
        const std::int32_t width = scale(right - left + 1, dx, cellWidth, nx);
        const std::int32_t height = scale(bottom - top + 1, dy, cellHeight, ny);
        left = scale(left, dx, cellWidth, nx);
        right = left + width - 1;
        bottom = scale(bottom, dy, cellHeight, ny);
        top = bottom - height + 1;
    }
    else if (screen && !screen->textMode && converted && units == UNITS_CELLS)
    {
        const std::int32_t pixelsWide = right - left + 1, pixelsHigh = bottom - top + 1;
        std::int32_t width = pixelsWide / cellWidth;
        std::int32_t height = pixelsHigh / cellHeight;
        const std::int32_t topLine = top / cellHeight;
        left = left / cellWidth;
        bottom = (bottom + 1) / cellHeight - 1;
        // What the user sees is never no cells: an object less than a cell wide or high (a
        // menu bar, whose line is lower than a cell) takes one, on the line of its top.
        if (pixelsWide > 0) width = std::max<std::int32_t>(width, 1);
        if (pixelsHigh > 0 && height == 0)
        {
            height = 1;
            bottom = std::max(bottom, topLine);
        }
        right = left + width - 1;
        top = bottom - height + 1;
    }
    region = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
              static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

// ---------------------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------------------

void TWB_OpenObjectEditor(const TRV_ICHAR *className, UI_WINDOW_OBJECT *object)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!object || !desktop) return;
    auto *editor = new (std::nothrow) TWB_OBJECT_EDITOR(className, object);
    if (editor) desktop->AddObject(editor);
}

void TWB_ObjectGoing(UI_WINDOW_OBJECT *object, TWB_OBJECT_EDITOR *keep)
{
    UI_DESKTOP *desktop = TWB_Desktop();
    if (!object || !desktop) return;
    // Closing an editor changes the desktop's list: start again after each.
    for (bool closed = true; closed;)
    {
        closed = false;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        {
            auto *editor = dynamic_cast<TWB_OBJECT_EDITOR *>(static_cast<UI_WINDOW_OBJECT *>(node));
            if (!editor) continue;
            if (editor == keep)
            {
                if (Inside(editor->browsedObject, object) && !Inside(editor->editedObject, object))
                {
                    editor->browsedObject = editor->editedObject;
                    editor->ShowSubObjects();
                }
                continue;
            }
            if (Inside(editor->editedObject, object) || Inside(editor->browsedObject, object))
            {
                desktop->RemoveObject(editor);
                delete editor;
                closed = true;
                break;
            }
        }
    }
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        if (auto *editor = dynamic_cast<TWB_OBJECT_EDITOR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            editor->Query(TWB_QUERY_OBJECT_REMOVED, object);
    // An edited window whose commands act on the object, or on an object inside it, acts
    // on itself again, and a selection that goes is replaced by an empty one.
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
    {
        auto *window = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (!window || window == object) continue;
        if (window->editGroup == object) window->editGroup = new (std::nothrow) TWB_EDIT_GROUP;
        if (!Inside(window->currentObject, object)) continue;
        window->currentObject = window;
        window->Query(TWB_QUERY_SELECT_OBJECT, window);
    }
}

bool TWB_IsSourceName(const TRV_ICHAR *name, int maxLength, bool allowEmpty, bool keywordAllowed)
{
    if (!name || !name[0]) return allowEmpty;
    const std::u16string_view view(name);
    if (view.size() > static_cast<std::size_t>(maxLength)) return false;
    return keywordAllowed ? TWB_IsIdentifierShaped(view) : TWB_IsIdentifier(view);
}
