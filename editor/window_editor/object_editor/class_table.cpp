// The object class table and its lookups.
#include "editor/window_editor/object_editor/class_table.hpp"

#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/geometry_manager.hpp"

// Page operations stand in the rows of the classes whose class pages are filled here
// (the placeholder and the selection group); the other rows carry none.
const TWB_CLASS_RECORD _classTable[] = {
    {ID_STRING, UIW_STRING::_className, 1, 0, &TWB_EDIT_MODE_STRING::New, nullptr, nullptr},
    {ID_FORMATTED_STRING, UIW_FORMATTED_STRING::_className, 1, 0, &TWB_EDIT_MODE_FORMATTED_STRING::New,
     nullptr, nullptr},
    {ID_TEXT, UIW_TEXT::_className, 1, 0, &TWB_EDIT_MODE_TEXT::New, nullptr, nullptr},
    {ID_DATE, UIW_DATE::_className, 1, 0, &TWB_EDIT_MODE_DATE::New, nullptr, nullptr},
    {ID_TIME, UIW_TIME::_className, 1, 0, &TWB_EDIT_MODE_TIME::New, nullptr, nullptr},
    {ID_BIGNUM, UIW_BIGNUM::_className, 1, 0, &TWB_EDIT_MODE_BIGNUM::New, nullptr, nullptr},
    {ID_INTEGER, UIW_INTEGER::_className, 1, 0, &TWB_EDIT_MODE_INTEGER::New, nullptr, nullptr},
    {ID_REAL, UIW_REAL::_className, 1, 0, &TWB_EDIT_MODE_REAL::New, nullptr, nullptr},
    {ID_BUTTON, UIW_BUTTON::_className, 1, 0, &TWB_EDIT_MODE_BUTTON::New, nullptr, nullptr},
    {ID_RADIO_BUTTON, u"UIW_RADIO_BUTTON", 1, 0, &TWB_EDIT_MODE_BUTTON::NewRadioButton, nullptr, nullptr},
    {ID_CHECK_BOX, u"UIW_CHECK_BOX", 1, 0, &TWB_EDIT_MODE_BUTTON::NewCheckBox, nullptr, nullptr},
    {ID_SCROLL_BAR, UIW_SCROLL_BAR::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_HZ_SCROLL_BAR, u"UIW_HZ_SCROLL_BAR", 1, 0, &TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal, nullptr,
     nullptr},
    {ID_VT_SCROLL_BAR, u"UIW_VT_SCROLL_BAR", 1, 0, &TWB_EDIT_MODE_SCROLL_BAR::NewVertical, nullptr, nullptr},
    {ID_COMBO_BOX, UIW_COMBO_BOX::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_COMBO_BOX::New, nullptr, nullptr},
    {ID_SPIN_CONTROL, UIW_SPIN_CONTROL::_className, 1, ID_INTEGER, &TWB_EDIT_MODE_SPIN_CONTROL::New, nullptr,
     nullptr},
    {ID_HZ_LIST, UIW_HZ_LIST::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_HZ_LIST::New, nullptr, nullptr},
    {ID_VT_LIST, UIW_VT_LIST::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_VT_LIST::New, nullptr, nullptr},
    {ID_TOOL_BAR, UIW_TOOL_BAR::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_TOOL_BAR::New, nullptr, nullptr},
    {ID_PULL_DOWN_MENU, UIW_PULL_DOWN_MENU::_className, 1, ID_PULL_DOWN_ITEM,
     &TWB_EDIT_MODE_PULL_DOWN_MENU::New, nullptr, nullptr},
    {ID_PULL_DOWN_ITEM, UIW_PULL_DOWN_ITEM::_className, 1, ID_POP_UP_ITEM, &TWB_EDIT_MODE_PULL_DOWN_ITEM::New,
     nullptr, nullptr},
    {ID_POP_UP_MENU, UIW_POP_UP_MENU::_className, 0, ID_POP_UP_ITEM, &TWB_EDIT_MODE_POP_UP_MENU::New, nullptr,
     nullptr},
    {ID_POP_UP_ITEM, UIW_POP_UP_ITEM::_className, 0, ID_POP_UP_ITEM, &TWB_EDIT_MODE_POP_UP_ITEM::New, nullptr,
     nullptr},
    {ID_PROMPT, UIW_PROMPT::_className, 1, 0, &TWB_EDIT_MODE_PROMPT::New, nullptr, nullptr},
    {ID_GROUP, UIW_GROUP::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_GROUP::New, nullptr, nullptr},
    {ID_ICON, UIW_ICON::_className, 1, 0, &TWB_EDIT_MODE_ICON::New, nullptr, nullptr},
    {ID_STATUS_BAR, UIW_STATUS_BAR::_className, 1, ID_STRING, &TWB_EDIT_MODE_STATUS_BAR::New, nullptr,
     nullptr},
    {ID_NOTEBOOK, UIW_NOTEBOOK::_className, 1, ID_WINDOW, &TWB_EDIT_MODE_NOTEBOOK::New, nullptr, nullptr},
    {ID_TABLE, UIW_TABLE::_className, 1, ID_STRING, &TWB_EDIT_MODE_TABLE::New, nullptr, nullptr},
    {ID_TABLE_HEADER, UIW_TABLE_HEADER::_className, 0, ID_PROMPT, nullptr, nullptr, nullptr},
    {ID_TABLE_RECORD, UIW_TABLE_RECORD::_className, 0, ID_STRING, nullptr, nullptr, nullptr},
    {ID_WINDOW, UIW_WINDOW::_className, 1, ID_STRING, &TWB_EDIT_MODE_WINDOW::New, nullptr, nullptr},
    {ID_BORDER, UIW_BORDER::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_MAXIMIZE_BUTTON, UIW_MAXIMIZE_BUTTON::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_MINIMIZE_BUTTON, UIW_MINIMIZE_BUTTON::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_SYSTEM_BUTTON, UIW_SYSTEM_BUTTON::_className, 0, ID_POP_UP_ITEM, nullptr, nullptr, nullptr},
    {ID_TITLE, UIW_TITLE::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_GEOMETRY_MANAGER, UI_GEOMETRY_MANAGER::_className, 0, 0, nullptr, nullptr, nullptr},
    {ID_DERIVED_OBJECT, TWB_DERIVED_OBJECT::_className, 1, 0, &TWB_DERIVED_OBJECT::New,
     &TWB_OBJECT_EDITOR::FillDerivedObjectPage, &TWB_OBJECT_EDITOR::ApplyDerivedObjectPage},
    {ID_EDIT_GROUP, u"TWB_EDIT_GROUP", 0, 0, nullptr, &TWB_OBJECT_EDITOR::FillEditGroupPage,
     &TWB_OBJECT_EDITOR::ApplyEditGroupPage},
    {ID_END, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

const TWB_CLASS_RECORD *TWB_ClassRecordById(std::int16_t classId)
{
    classId = TWB_EditBaseClassId(classId);
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
        if (row->classID == classId) return row;
    return nullptr;
}

const TWB_CLASS_RECORD *TWB_ClassRecordByName(const TRV_ICHAR *name)
{
    if (!name) return nullptr;
    const TWB_CLASS_RECORD *found = nullptr;
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
        if (CompareNoCase(row->className, name) == 0) found = row;
    return found;
}
