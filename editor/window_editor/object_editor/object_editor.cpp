// The object editor's construction, Query, the class names of objects and the regions in
// the units the pages show.
//
// Sections:
//   Construction
//   Query
//   Class names and regions
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/notebook.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "kernel/screen/screen.hpp"

#include <new>

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

const TRV_ICHAR TWB_OBJECT_EDITOR::_className[] = u"TWB_OBJECT_EDITOR";
std::int16_t TWB_OBJECT_EDITOR::_objectEditorCount = 0;

TWB_OBJECT_EDITOR::TWB_OBJECT_EDITOR(const TRV_ICHAR *, UI_WINDOW_OBJECT *object)
    : UIW_WINDOW(0, 0, 60, 18, 0, 0)
{
    browsedObject = editedObject = object;
    objectId = ID_OBJECT_EDITOR;
    ++_objectEditorCount;
    if (object)
        if (const TWB_CLASS_RECORD *row = TWB_ClassRecordById(object->objectId))
        {
            fillPage = row->fillPage;
            applyPage = row->applyPage;
            subObjectClass = row->subObjectID;
        }
    notebook = new (std::nothrow) UIW_NOTEBOOK;
    if (notebook) AddObject(notebook);
}

TWB_OBJECT_EDITOR::~TWB_OBJECT_EDITOR()
{
    --_objectEditorCount;
}

const TRV_ICHAR *TWB_OBJECT_EDITOR::TypeName() const
{
    return _className;
}

void TWB_OBJECT_EDITOR::LoadPages() {}

void TWB_OBJECT_EDITOR::DeletePages() {}

void TWB_OpenObjectEditor(const TRV_ICHAR *, UI_WINDOW_OBJECT *) {}

// ---------------------------------------------------------------------------------------
// Query
// ---------------------------------------------------------------------------------------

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
    std::int32_t left = object->parent ? object->relativeRegion.left : object->region.left;
    std::int32_t top = object->parent ? object->relativeRegion.top : object->region.top;
    std::int32_t right = object->parent ? object->relativeRegion.right : object->region.right;
    std::int32_t bottom = object->parent ? object->relativeRegion.bottom : object->region.bottom;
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
        const std::int32_t nx = screen->miniNumeratorX > 0 ? screen->miniNumeratorX : 1;
        const std::int32_t dx = screen->miniDenominatorX;
        const std::int32_t ny = screen->miniNumeratorY > 0 ? screen->miniNumeratorY : 1;
        const std::int32_t dy = screen->miniDenominatorY;
        const std::int32_t width = ((dx * (right - left + 1) / cellWidth) + nx / 2) / nx;
        const std::int32_t height = ((dy * (bottom - top + 1) / cellHeight) + ny / 2) / ny;
        left = ((dx * left / cellWidth) + nx / 2) / nx;
        right = left + width - 1;
        bottom = ((dy * bottom / cellHeight) + ny / 2) / ny;
        top = bottom - height + 1;
    }
    else if (screen && !screen->textMode && converted && units == UNITS_CELLS)
    {
        const std::int32_t width = (right - left + 1) / cellWidth;
        const std::int32_t height = (bottom - top + 1) / cellHeight;
        left = left / cellWidth;
        bottom = (bottom + 1) / cellHeight - 1;
        right = left + width - 1;
        top = bottom - height + 1;
    }
    region = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
              static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}
