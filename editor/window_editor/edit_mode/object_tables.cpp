// The window editor's object and user tables.
//
// Sections:
//   The edit-mode table
//   The library table
//   Lookups
#include "editor/window_editor/edit_mode/object_tables.hpp"

#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"

// ---------------------------------------------------------------------------------------
// The edit-mode table
// ---------------------------------------------------------------------------------------

// A free row of the derived classes: the placeholder's creator and its very class-name
// text, by which the window editor tells a free row from a taken one.
#define DERIVED_ROW(n)                                                                                       \
    {                                                                                                        \
        ID_FIRST_DERIVED + (n), TRV_VOIDF(TWB_DERIVED_OBJECT::New), TWB_DERIVED_OBJECT::_className, 0        \
    }
#define DERIVED_ROWS_10(n)                                                                                   \
    DERIVED_ROW(n), DERIVED_ROW(n + 1), DERIVED_ROW(n + 2), DERIVED_ROW(n + 3), DERIVED_ROW(n + 4),          \
        DERIVED_ROW(n + 5), DERIVED_ROW(n + 6), DERIVED_ROW(n + 7), DERIVED_ROW(n + 8), DERIVED_ROW(n + 9)

// Declared with its size: a row too many or too few does not compile.
UI_ITEM _editObjectTable[] = {
    {ID_BIGNUM, TRV_VOIDF(TWB_EDIT_MODE_BIGNUM::New), UIW_BIGNUM::_className, 0},
    {ID_BORDER, TRV_VOIDF(TWB_EDIT_MODE_BORDER::New), UIW_BORDER::_className, 0},
    {ID_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_BUTTON::New), UIW_BUTTON::_className, 0},
    {ID_CHECK_BOX, TRV_VOIDF(TWB_EDIT_MODE_BUTTON::NewCheckBox), u"UIW_CHECK_BOX", 0},
    {ID_COMBO_BOX, TRV_VOIDF(TWB_EDIT_MODE_COMBO_BOX::New), UIW_COMBO_BOX::_className, 0},
    {ID_DATE, TRV_VOIDF(TWB_EDIT_MODE_DATE::New), UIW_DATE::_className, 0},
    {ID_FORMATTED_STRING, TRV_VOIDF(TWB_EDIT_MODE_FORMATTED_STRING::New), UIW_FORMATTED_STRING::_className,
     0},
    {ID_GROUP, TRV_VOIDF(TWB_EDIT_MODE_GROUP::New), UIW_GROUP::_className, 0},
    {ID_HZ_LIST, TRV_VOIDF(TWB_EDIT_MODE_HZ_LIST::New), UIW_HZ_LIST::_className, 0},
    {ID_HZ_SCROLL_BAR, TRV_VOIDF(TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal), u"UIW_HZ_SCROLL_BAR", 0},
    {ID_ICON, TRV_VOIDF(TWB_EDIT_MODE_ICON::New), UIW_ICON::_className, 0},
    {ID_INTEGER, TRV_VOIDF(TWB_EDIT_MODE_INTEGER::New), UIW_INTEGER::_className, 0},
    {ID_MAXIMIZE_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_MAXIMIZE_BUTTON::New), UIW_MAXIMIZE_BUTTON::_className, 0},
    {ID_MINIMIZE_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_MINIMIZE_BUTTON::New), UIW_MINIMIZE_BUTTON::_className, 0},
    {ID_NOTEBOOK, TRV_VOIDF(TWB_EDIT_MODE_NOTEBOOK::New), UIW_NOTEBOOK::_className, 0},
    {ID_POP_UP_ITEM, TRV_VOIDF(TWB_EDIT_MODE_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
    {ID_POP_UP_MENU, TRV_VOIDF(TWB_EDIT_MODE_POP_UP_MENU::New), UIW_POP_UP_MENU::_className, 0},
    {ID_PROMPT, TRV_VOIDF(TWB_EDIT_MODE_PROMPT::New), UIW_PROMPT::_className, 0},
    {ID_PULL_DOWN_ITEM, TRV_VOIDF(TWB_EDIT_MODE_PULL_DOWN_ITEM::New), UIW_PULL_DOWN_ITEM::_className, 0},
    {ID_PULL_DOWN_MENU, TRV_VOIDF(TWB_EDIT_MODE_PULL_DOWN_MENU::New), UIW_PULL_DOWN_MENU::_className, 0},
    {ID_RADIO_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_BUTTON::NewRadioButton), u"UIW_RADIO_BUTTON", 0},
    {ID_REAL, TRV_VOIDF(TWB_EDIT_MODE_REAL::New), UIW_REAL::_className, 0},
    {ID_SCROLL_BAR, TRV_VOIDF(TWB_EDIT_MODE_SCROLL_BAR::New), UIW_SCROLL_BAR::_className, 0},
    {ID_SPIN_CONTROL, TRV_VOIDF(TWB_EDIT_MODE_SPIN_CONTROL::New), UIW_SPIN_CONTROL::_className, 0},
    {ID_STATUS_BAR, TRV_VOIDF(TWB_EDIT_MODE_STATUS_BAR::New), UIW_STATUS_BAR::_className, 0},
    {ID_STRING, TRV_VOIDF(TWB_EDIT_MODE_STRING::New), UIW_STRING::_className, 0},
    {ID_SYSTEM_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_SYSTEM_BUTTON::New), UIW_SYSTEM_BUTTON::_className, 0},
    {ID_TABLE, TRV_VOIDF(TWB_EDIT_MODE_TABLE::New), UIW_TABLE::_className, 0},
    {ID_TABLE_HEADER, TRV_VOIDF(TWB_EDIT_MODE_TABLE_HEADER::New), UIW_TABLE_HEADER::_className, 0},
    {ID_TABLE_RECORD, TRV_VOIDF(TWB_EDIT_MODE_TABLE_RECORD::New), UIW_TABLE_RECORD::_className, 0},
    {ID_TEXT, TRV_VOIDF(TWB_EDIT_MODE_TEXT::New), UIW_TEXT::_className, 0},
    {ID_TIME, TRV_VOIDF(TWB_EDIT_MODE_TIME::New), UIW_TIME::_className, 0},
    {ID_TITLE, TRV_VOIDF(TWB_EDIT_MODE_TITLE::New), UIW_TITLE::_className, 0},
    {ID_TOOL_BAR, TRV_VOIDF(TWB_EDIT_MODE_TOOL_BAR::New), UIW_TOOL_BAR::_className, 0},
    {ID_VT_LIST, TRV_VOIDF(TWB_EDIT_MODE_VT_LIST::New), UIW_VT_LIST::_className, 0},
    {ID_VT_SCROLL_BAR, TRV_VOIDF(TWB_EDIT_MODE_SCROLL_BAR::NewVertical), u"UIW_VT_SCROLL_BAR", 0},
    {ID_WINDOW, TRV_VOIDF(TWB_EDIT_MODE_WINDOW::New), UIW_WINDOW::_className, 0},
    // The geometry manager and the constraints have no edit-mode class: the library's
    // own, in edit mode and in test mode alike.
    {ID_GEOMETRY_MANAGER, TRV_VOIDF(UI_GEOMETRY_MANAGER::New), UI_GEOMETRY_MANAGER::_className, 0},
    {ID_ATTACHMENT, TRV_VOIDF(UI_ATTACHMENT::New), UI_ATTACHMENT::_className, 0},
    {ID_DIMENSION_CONSTRAINT, TRV_VOIDF(UI_DIMENSION_CONSTRAINT::New), UI_DIMENSION_CONSTRAINT::_className,
     0},
    {ID_RELATIVE_CONSTRAINT, TRV_VOIDF(UI_RELATIVE_CONSTRAINT::New), UI_RELATIVE_CONSTRAINT::_className, 0},
    {ID_EDIT_GROUP, TRV_VOIDF(TWB_EDIT_GROUP::New), u"TWB_EDIT_GROUP", 0},
    {ID_DERIVED_OBJECT, TRV_VOIDF(TWB_DERIVED_OBJECT::New), TWB_DERIVED_OBJECT::_className, 0},
    DERIVED_ROWS_10(0),
    DERIVED_ROWS_10(10),
    DERIVED_ROWS_10(20),
    {ID_END, nullptr, nullptr, 0},
};

#undef DERIVED_ROWS_10
#undef DERIVED_ROW

UI_ITEM _editUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM *_firstDerivedEntry = &_editObjectTable[EDIT_OBJECT_TABLE_ROWS - DERIVED_CLASS_ROWS];

// ---------------------------------------------------------------------------------------
// The library table
// ---------------------------------------------------------------------------------------

UI_ITEM _windowEditorObjectTable[] = {
    {ID_BIGNUM, TRV_VOIDF(UIW_BIGNUM::New), UIW_BIGNUM::_className, 0},
    {ID_BORDER, TRV_VOIDF(UIW_BORDER::New), UIW_BORDER::_className, 0},
    {ID_BUTTON, TRV_VOIDF(UIW_BUTTON::New), UIW_BUTTON::_className, 0},
    {ID_CHECK_BOX, TRV_VOIDF(UIW_BUTTON::New), u"UIW_CHECK_BOX", 0},
    {ID_COMBO_BOX, TRV_VOIDF(UIW_COMBO_BOX::New), UIW_COMBO_BOX::_className, 0},
    {ID_DATE, TRV_VOIDF(UIW_DATE::New), UIW_DATE::_className, 0},
    {ID_GROUP, TRV_VOIDF(UIW_GROUP::New), UIW_GROUP::_className, 0},
    {ID_ICON, TRV_VOIDF(UIW_ICON::New), UIW_ICON::_className, 0},
    {ID_INTEGER, TRV_VOIDF(UIW_INTEGER::New), UIW_INTEGER::_className, 0},
    {ID_MAXIMIZE_BUTTON, TRV_VOIDF(UIW_MAXIMIZE_BUTTON::New), UIW_MAXIMIZE_BUTTON::_className, 0},
    {ID_MINIMIZE_BUTTON, TRV_VOIDF(UIW_MINIMIZE_BUTTON::New), UIW_MINIMIZE_BUTTON::_className, 0},
    {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
    {ID_POP_UP_MENU, TRV_VOIDF(UIW_POP_UP_MENU::New), UIW_POP_UP_MENU::_className, 0},
    {ID_PROMPT, TRV_VOIDF(UIW_PROMPT::New), UIW_PROMPT::_className, 0},
    {ID_PULL_DOWN_ITEM, TRV_VOIDF(UIW_PULL_DOWN_ITEM::New), UIW_PULL_DOWN_ITEM::_className, 0},
    {ID_PULL_DOWN_MENU, TRV_VOIDF(UIW_PULL_DOWN_MENU::New), UIW_PULL_DOWN_MENU::_className, 0},
    {ID_RADIO_BUTTON, TRV_VOIDF(UIW_BUTTON::New), u"UIW_RADIO_BUTTON", 0},
    {ID_REAL, TRV_VOIDF(UIW_REAL::New), UIW_REAL::_className, 0},
    {ID_SCROLL_BAR, TRV_VOIDF(UIW_SCROLL_BAR::New), UIW_SCROLL_BAR::_className, 0},
    {ID_STATUS_BAR, TRV_VOIDF(UIW_STATUS_BAR::New), UIW_STATUS_BAR::_className, 0},
    {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
    {ID_SYSTEM_BUTTON, TRV_VOIDF(UIW_SYSTEM_BUTTON::New), UIW_SYSTEM_BUTTON::_className, 0},
    {ID_TEXT, TRV_VOIDF(UIW_TEXT::New), UIW_TEXT::_className, 0},
    {ID_TIME, TRV_VOIDF(UIW_TIME::New), UIW_TIME::_className, 0},
    {ID_TITLE, TRV_VOIDF(UIW_TITLE::New), UIW_TITLE::_className, 0},
    {ID_VT_LIST, TRV_VOIDF(UIW_VT_LIST::New), UIW_VT_LIST::_className, 0},
    {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
    {ID_END, nullptr, nullptr, 0},
};

UI_ITEM _windowEditorUserTable[] = {
    {0, TRV_VOIDF(TWB_OBJECT_EDITOR::CheckCoordinates), u"CheckCoordinates", 0},
    {0, TRV_VOIDF(TWB_OBJECT_EDITOR::CheckFlagSelection), u"CheckFlagSelection", 0},
    {ID_END, nullptr, nullptr, 0},
};

// ---------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------

UI_ITEM *TWB_EditObjectRow(std::int16_t classId)
{
    for (UI_ITEM *row = _editObjectTable; row->value != ID_END; ++row)
        if (row->value == classId) return row;
    return nullptr;
}

std::int16_t TWB_EditBaseClassId(std::int16_t classId)
{
    if (classId < ID_FIRST_DERIVED) return classId;
    const UI_ITEM *derived = TWB_EditObjectRow(classId);
    if (!derived) return classId;
    for (const UI_ITEM *row = _editObjectTable; row->value != ID_END; ++row)
        if (row->data == derived->data) return row->value;
    return classId;
}
