// The object class table and its lookups.
#include "editor/window_editor/object_editor/class_table.hpp"

#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/geometry_manager.hpp"

// Each row's page operations are its class page's fill and apply (pages/, the selection
// group's and the placeholder's with their classes).
const TWB_CLASS_RECORD _classTable[] = {
    {ID_STRING, UIW_STRING::_className, 1, 0, &TWB_EDIT_MODE_STRING::New, &TWB_OBJECT_EDITOR::FillStringPage,
     &TWB_OBJECT_EDITOR::ApplyStringPage},
    {ID_FORMATTED_STRING, UIW_FORMATTED_STRING::_className, 1, 0, &TWB_EDIT_MODE_FORMATTED_STRING::New,
     &TWB_OBJECT_EDITOR::FillFormattedStringPage, &TWB_OBJECT_EDITOR::ApplyFormattedStringPage},
    {ID_TEXT, UIW_TEXT::_className, 1, 0, &TWB_EDIT_MODE_TEXT::New, &TWB_OBJECT_EDITOR::FillTextPage,
     &TWB_OBJECT_EDITOR::ApplyTextPage},
    {ID_DATE, UIW_DATE::_className, 1, 0, &TWB_EDIT_MODE_DATE::New, &TWB_OBJECT_EDITOR::FillDatePage,
     &TWB_OBJECT_EDITOR::ApplyDatePage},
    {ID_TIME, UIW_TIME::_className, 1, 0, &TWB_EDIT_MODE_TIME::New, &TWB_OBJECT_EDITOR::FillTimePage,
     &TWB_OBJECT_EDITOR::ApplyTimePage},
    {ID_BIGNUM, UIW_BIGNUM::_className, 1, 0, &TWB_EDIT_MODE_BIGNUM::New, &TWB_OBJECT_EDITOR::FillBignumPage,
     &TWB_OBJECT_EDITOR::ApplyBignumPage},
    {ID_INTEGER, UIW_INTEGER::_className, 1, 0, &TWB_EDIT_MODE_INTEGER::New,
     &TWB_OBJECT_EDITOR::FillIntegerPage, &TWB_OBJECT_EDITOR::ApplyIntegerPage},
    {ID_REAL, UIW_REAL::_className, 1, 0, &TWB_EDIT_MODE_REAL::New, &TWB_OBJECT_EDITOR::FillRealPage,
     &TWB_OBJECT_EDITOR::ApplyRealPage},
    {ID_BUTTON, UIW_BUTTON::_className, 1, 0, &TWB_EDIT_MODE_BUTTON::New, &TWB_OBJECT_EDITOR::FillButtonPage,
     &TWB_OBJECT_EDITOR::ApplyButtonPage},
    {ID_RADIO_BUTTON, u"UIW_RADIO_BUTTON", 1, 0, &TWB_EDIT_MODE_BUTTON::NewRadioButton,
     &TWB_OBJECT_EDITOR::FillButtonPage, &TWB_OBJECT_EDITOR::ApplyButtonPage},
    {ID_CHECK_BOX, u"UIW_CHECK_BOX", 1, 0, &TWB_EDIT_MODE_BUTTON::NewCheckBox,
     &TWB_OBJECT_EDITOR::FillButtonPage, &TWB_OBJECT_EDITOR::ApplyButtonPage},
    {ID_SCROLL_BAR, UIW_SCROLL_BAR::_className, 0, 0, nullptr, &TWB_OBJECT_EDITOR::FillScrollBarPage,
     &TWB_OBJECT_EDITOR::ApplyScrollBarPage},
    {ID_HZ_SCROLL_BAR, u"UIW_HZ_SCROLL_BAR", 1, 0, &TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal,
     &TWB_OBJECT_EDITOR::FillScrollBarPage, &TWB_OBJECT_EDITOR::ApplyScrollBarPage},
    {ID_VT_SCROLL_BAR, u"UIW_VT_SCROLL_BAR", 1, 0, &TWB_EDIT_MODE_SCROLL_BAR::NewVertical,
     &TWB_OBJECT_EDITOR::FillScrollBarPage, &TWB_OBJECT_EDITOR::ApplyScrollBarPage},
    {ID_COMBO_BOX, UIW_COMBO_BOX::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_COMBO_BOX::New,
     &TWB_OBJECT_EDITOR::FillComboBoxPage, &TWB_OBJECT_EDITOR::ApplyComboBoxPage},
    {ID_SPIN_CONTROL, UIW_SPIN_CONTROL::_className, 1, ID_INTEGER, &TWB_EDIT_MODE_SPIN_CONTROL::New,
     &TWB_OBJECT_EDITOR::FillSpinControlPage, &TWB_OBJECT_EDITOR::ApplySpinControlPage},
    {ID_HZ_LIST, UIW_HZ_LIST::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_HZ_LIST::New,
     &TWB_OBJECT_EDITOR::FillHzListPage, &TWB_OBJECT_EDITOR::ApplyHzListPage},
    {ID_VT_LIST, UIW_VT_LIST::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_VT_LIST::New,
     &TWB_OBJECT_EDITOR::FillVtListPage, &TWB_OBJECT_EDITOR::ApplyVtListPage},
    {ID_TOOL_BAR, UIW_TOOL_BAR::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_TOOL_BAR::New,
     &TWB_OBJECT_EDITOR::FillToolBarPage, &TWB_OBJECT_EDITOR::ApplyToolBarPage},
    {ID_PULL_DOWN_MENU, UIW_PULL_DOWN_MENU::_className, 1, ID_PULL_DOWN_ITEM,
     &TWB_EDIT_MODE_PULL_DOWN_MENU::New, &TWB_OBJECT_EDITOR::FillPullDownMenuPage,
     &TWB_OBJECT_EDITOR::ApplyPullDownMenuPage},
    {ID_PULL_DOWN_ITEM, UIW_PULL_DOWN_ITEM::_className, 1, ID_POP_UP_ITEM, &TWB_EDIT_MODE_PULL_DOWN_ITEM::New,
     &TWB_OBJECT_EDITOR::FillPullDownItemPage, &TWB_OBJECT_EDITOR::ApplyPullDownItemPage},
    {ID_POP_UP_MENU, UIW_POP_UP_MENU::_className, 0, ID_POP_UP_ITEM, &TWB_EDIT_MODE_POP_UP_MENU::New,
     &TWB_OBJECT_EDITOR::FillPopUpMenuPage, &TWB_OBJECT_EDITOR::ApplyPopUpMenuPage},
    {ID_POP_UP_ITEM, UIW_POP_UP_ITEM::_className, 0, ID_POP_UP_ITEM, &TWB_EDIT_MODE_POP_UP_ITEM::New,
     &TWB_OBJECT_EDITOR::FillPopUpItemPage, &TWB_OBJECT_EDITOR::ApplyPopUpItemPage},
    {ID_PROMPT, UIW_PROMPT::_className, 1, 0, &TWB_EDIT_MODE_PROMPT::New, &TWB_OBJECT_EDITOR::FillPromptPage,
     &TWB_OBJECT_EDITOR::ApplyPromptPage},
    {ID_GROUP, UIW_GROUP::_className, 1, ID_BUTTON, &TWB_EDIT_MODE_GROUP::New,
     &TWB_OBJECT_EDITOR::FillGroupPage, &TWB_OBJECT_EDITOR::ApplyGroupPage},
    {ID_ICON, UIW_ICON::_className, 1, 0, &TWB_EDIT_MODE_ICON::New, &TWB_OBJECT_EDITOR::FillIconPage,
     &TWB_OBJECT_EDITOR::ApplyIconPage},
    {ID_STATUS_BAR, UIW_STATUS_BAR::_className, 1, ID_STRING, &TWB_EDIT_MODE_STATUS_BAR::New,
     &TWB_OBJECT_EDITOR::FillStatusBarPage, &TWB_OBJECT_EDITOR::ApplyStatusBarPage},
    {ID_NOTEBOOK, UIW_NOTEBOOK::_className, 1, ID_WINDOW, &TWB_EDIT_MODE_NOTEBOOK::New,
     &TWB_OBJECT_EDITOR::FillNotebookPage, &TWB_OBJECT_EDITOR::ApplyNotebookPage},
    {ID_TABLE, UIW_TABLE::_className, 1, ID_STRING, &TWB_EDIT_MODE_TABLE::New,
     &TWB_OBJECT_EDITOR::FillTablePage, &TWB_OBJECT_EDITOR::ApplyTablePage},
    {ID_TABLE_HEADER, UIW_TABLE_HEADER::_className, 0, ID_PROMPT, nullptr,
     &TWB_OBJECT_EDITOR::FillTableHeaderPage, &TWB_OBJECT_EDITOR::ApplyTableHeaderPage},
    {ID_TABLE_RECORD, UIW_TABLE_RECORD::_className, 0, ID_STRING, nullptr,
     &TWB_OBJECT_EDITOR::FillTableRecordPage, &TWB_OBJECT_EDITOR::ApplyTableRecordPage},
    {ID_WINDOW, UIW_WINDOW::_className, 1, ID_STRING, &TWB_EDIT_MODE_WINDOW::New,
     &TWB_OBJECT_EDITOR::FillWindowPage, &TWB_OBJECT_EDITOR::ApplyWindowPage},
    {ID_BORDER, UIW_BORDER::_className, 0, 0, nullptr, &TWB_OBJECT_EDITOR::FillBorderPage,
     &TWB_OBJECT_EDITOR::ApplyBorderPage},
    {ID_MAXIMIZE_BUTTON, UIW_MAXIMIZE_BUTTON::_className, 0, 0, nullptr,
     &TWB_OBJECT_EDITOR::FillMaximizeButtonPage, &TWB_OBJECT_EDITOR::ApplyMaximizeButtonPage},
    {ID_MINIMIZE_BUTTON, UIW_MINIMIZE_BUTTON::_className, 0, 0, nullptr,
     &TWB_OBJECT_EDITOR::FillMinimizeButtonPage, &TWB_OBJECT_EDITOR::ApplyMinimizeButtonPage},
    {ID_SYSTEM_BUTTON, UIW_SYSTEM_BUTTON::_className, 0, ID_POP_UP_ITEM, nullptr,
     &TWB_OBJECT_EDITOR::FillSystemButtonPage, &TWB_OBJECT_EDITOR::ApplySystemButtonPage},
    {ID_TITLE, UIW_TITLE::_className, 0, 0, nullptr, &TWB_OBJECT_EDITOR::FillTitlePage,
     &TWB_OBJECT_EDITOR::ApplyTitlePage},
    {ID_GEOMETRY_MANAGER, UI_GEOMETRY_MANAGER::_className, 0, 0, nullptr,
     &TWB_OBJECT_EDITOR::FillGeometryManagerPage, &TWB_OBJECT_EDITOR::ApplyGeometryManagerPage},
    {ID_DERIVED_OBJECT, TWB_DERIVED_OBJECT::_className, 1, 0, &TWB_DERIVED_OBJECT::New,
     &TWB_OBJECT_EDITOR::FillDerivedObjectPage, &TWB_OBJECT_EDITOR::ApplyDerivedObjectPage},
    {ID_EDIT_GROUP, u"TWB_EDIT_GROUP", 0, 0, nullptr, &TWB_OBJECT_EDITOR::FillEditGroupPage,
     &TWB_OBJECT_EDITOR::ApplyEditGroupPage},
    {ID_END, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// Finds a row by a linear scan from the top of _classTable after the id is mapped to its base. The
// result points into the constant table itself, so a caller neither frees nor changes it, and must
// test it for null before reading a field. The id decides alone: a row without a creator or a
// palette button, such as ID_BORDER's, is returned like the others, so callers check New and
// inPalette themselves.
const TWB_CLASS_RECORD *TWB_ClassRecordById(std::int16_t classId)
{
    // The mapping has to come before the scan, since the rows are compared with the base id and a
    // derived id without a row of its own would run through to null. The parameter is overwritten
    // because the id as passed in is not needed again.
    classId = TWB_EditBaseClassId(classId);
    // The end row is recognised by its classID before the body runs, so it is never returned, even
    // for an id that maps to ID_END. A new row therefore belongs above it, with CLASS_TABLE_ROWS
    // raised to match. The first match ends the scan: with ID_BUTTON as the mapped id, eight rows
    // are passed over and the ninth is returned. A second row with the same id further down would
    // never be reached here.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
        if (row->classID == classId) return row;
    // Reached when the mapped id has no row; there is no default class to fall back on.
    return nullptr;
}

// Scans by class name and, unlike the lookup by id, maps nothing to a base: a name finds a row
// only if it equals that row's className apart from case. DroppableClass uses it to get from a
// dragged object's stringId to a class, then tests the classID of the row against the classes a
// container allows. The row belongs to the table, as with the lookup by id.
const TWB_CLASS_RECORD *TWB_ClassRecordByName(const TRV_ICHAR *name)
{
    // DroppableClass passes the stringId on without testing it, so a null name is answered here,
    // before the comparison, and counts as no class.
    if (!name) return nullptr;
    // Stays null until a row matches, so an unknown name gives null without a separate case.
    const TWB_CLASS_RECORD *found = nullptr;
    // There is no early return, so a later match replaces an earlier one: if rows 3 and 9 bore the
    // same name, row 9 would be the result, where the lookup by id would stop at the first.
    // Returning at once would turn that order round. The loop condition also keeps the end row's
    // null className away from CompareNoCase.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
        if (CompareNoCase(row->className, name) == 0) found = row;
    // The last match, or null after a whole pass without one.
    return found;
}
