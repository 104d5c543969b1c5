// The window editor's object and user tables.
//
// Sections:
//   The edit-mode table
//   The library table
//   Lookups
#include "editor/window_editor/edit_mode/object_tables.hpp"

#include "editor/shell/service_protocol.hpp"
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
#define DERIVED_ROW(n) TWB_ClassRow<TWB_DERIVED_OBJECT>(ID_FIRST_DERIVED + (n))
// Expands to ten consecutive rows starting at offset n. The uses below with 0, 10 and 20 give
// offsets 0 to 29, thirty rows without a gap or an overlap; the last one is 20 + 9 = 29.
// DERIVED_ROW puts its argument in parentheses, so a sum such as 10 + 1 is passed on whole.
#define DERIVED_ROWS_10(n)                                                                                   \
    DERIVED_ROW(n), DERIVED_ROW(n + 1), DERIVED_ROW(n + 2), DERIVED_ROW(n + 3), DERIVED_ROW(n + 4),          \
        DERIVED_ROW(n + 5), DERIVED_ROW(n + 6), DERIVED_ROW(n + 7), DERIVED_ROW(n + 8), DERIVED_ROW(n + 9)

// Declared with its size: a row too many or too few does not compile.
UI_ITEM _editObjectTable[] = {
    TWB_ClassRow<UIW_BIGNUM, TWB_EDIT_MODE_BIGNUM>(ID_BIGNUM),
    TWB_ClassRow<UIW_BORDER, TWB_EDIT_MODE_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON, TWB_EDIT_MODE_BUTTON>(ID_BUTTON),
    {ID_CHECK_BOX, TRV_VOIDF(TWB_EDIT_MODE_BUTTON::NewCheckBox), u"UIW_CHECK_BOX", 0},
    TWB_ClassRow<UIW_COMBO_BOX, TWB_EDIT_MODE_COMBO_BOX>(ID_COMBO_BOX),
    TWB_ClassRow<UIW_DATE, TWB_EDIT_MODE_DATE>(ID_DATE),
    TWB_ClassRow<UIW_FORMATTED_STRING, TWB_EDIT_MODE_FORMATTED_STRING>(ID_FORMATTED_STRING),
    TWB_ClassRow<UIW_GROUP, TWB_EDIT_MODE_GROUP>(ID_GROUP),
    TWB_ClassRow<UIW_HZ_LIST, TWB_EDIT_MODE_HZ_LIST>(ID_HZ_LIST),
    {ID_HZ_SCROLL_BAR, TRV_VOIDF(TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal), u"UIW_HZ_SCROLL_BAR", 0},
    TWB_ClassRow<UIW_ICON, TWB_EDIT_MODE_ICON>(ID_ICON),
    TWB_ClassRow<UIW_INTEGER, TWB_EDIT_MODE_INTEGER>(ID_INTEGER),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON, TWB_EDIT_MODE_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON, TWB_EDIT_MODE_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_NOTEBOOK, TWB_EDIT_MODE_NOTEBOOK>(ID_NOTEBOOK),
    TWB_ClassRow<UIW_POP_UP_ITEM, TWB_EDIT_MODE_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU, TWB_EDIT_MODE_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PROMPT, TWB_EDIT_MODE_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM, TWB_EDIT_MODE_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU, TWB_EDIT_MODE_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    {ID_RADIO_BUTTON, TRV_VOIDF(TWB_EDIT_MODE_BUTTON::NewRadioButton), u"UIW_RADIO_BUTTON", 0},
    TWB_ClassRow<UIW_REAL, TWB_EDIT_MODE_REAL>(ID_REAL),
    TWB_ClassRow<UIW_SCROLL_BAR, TWB_EDIT_MODE_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_SPIN_CONTROL, TWB_EDIT_MODE_SPIN_CONTROL>(ID_SPIN_CONTROL),
    TWB_ClassRow<UIW_STATUS_BAR, TWB_EDIT_MODE_STATUS_BAR>(ID_STATUS_BAR),
    TWB_ClassRow<UIW_STRING, TWB_EDIT_MODE_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON, TWB_EDIT_MODE_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TABLE, TWB_EDIT_MODE_TABLE>(ID_TABLE),
    TWB_ClassRow<UIW_TABLE_HEADER, TWB_EDIT_MODE_TABLE_HEADER>(ID_TABLE_HEADER),
    TWB_ClassRow<UIW_TABLE_RECORD, TWB_EDIT_MODE_TABLE_RECORD>(ID_TABLE_RECORD),
    TWB_ClassRow<UIW_TEXT, TWB_EDIT_MODE_TEXT>(ID_TEXT),
    TWB_ClassRow<UIW_TIME, TWB_EDIT_MODE_TIME>(ID_TIME),
    TWB_ClassRow<UIW_TITLE, TWB_EDIT_MODE_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_TOOL_BAR, TWB_EDIT_MODE_TOOL_BAR>(ID_TOOL_BAR),
    TWB_ClassRow<UIW_VT_LIST, TWB_EDIT_MODE_VT_LIST>(ID_VT_LIST),
    {ID_VT_SCROLL_BAR, TRV_VOIDF(TWB_EDIT_MODE_SCROLL_BAR::NewVertical), u"UIW_VT_SCROLL_BAR", 0},
    TWB_ClassRow<UIW_WINDOW, TWB_EDIT_MODE_WINDOW>(ID_WINDOW),
    // The geometry manager and the constraints have no edit-mode class: the library's
    // own, in edit mode and in test mode alike.
    TWB_ClassRow<UI_GEOMETRY_MANAGER>(ID_GEOMETRY_MANAGER),
    TWB_ClassRow<UI_ATTACHMENT>(ID_ATTACHMENT),
    TWB_ClassRow<UI_DIMENSION_CONSTRAINT>(ID_DIMENSION_CONSTRAINT),
    TWB_ClassRow<UI_RELATIVE_CONSTRAINT>(ID_RELATIVE_CONSTRAINT),
    {ID_EDIT_GROUP, TRV_VOIDF(TWB_EDIT_GROUP::New), u"TWB_EDIT_GROUP", 0},
    TWB_ClassRow<TWB_DERIVED_OBJECT>(ID_DERIVED_OBJECT),
    DERIVED_ROWS_10(0),
    DERIVED_ROWS_10(10),
    DERIVED_ROWS_10(20),
    {ID_END, nullptr, nullptr, 0},
};

#undef DERIVED_ROWS_10
#undef DERIVED_ROW

// Only the terminator: while WithEditTables has this table installed as the user table, a scan of
// it finds no user function. The functions the editor's own windows name are in
// _windowEditorUserTable instead.
UI_ITEM _editUserTable[] = {
    {ID_END, nullptr, nullptr, 0},
};

// Counted back from the end of the table, so a class row added above the derived ones does not
// upset it as long as the row total follows. The derived rows must stay together at the end,
// followed only by ID_END. There are 43 rows before them and 74 in all with the terminator, so the
// first derived row is index 43, which is 74 - 31: if the total counts the ID_END row,
// DERIVED_CLASS_ROWS has to count it too.
UI_ITEM *_firstDerivedEntry = &_editObjectTable[EDIT_OBJECT_TABLE_ROWS - DERIVED_CLASS_ROWS];

// ---------------------------------------------------------------------------------------
// The library table
// ---------------------------------------------------------------------------------------

UI_ITEM _windowEditorObjectTable[] = {
    TWB_ClassRow<UIW_BIGNUM>(ID_BIGNUM),
    TWB_ClassRow<UIW_BORDER>(ID_BORDER),
    TWB_ClassRow<UIW_BUTTON>(ID_BUTTON),
    {ID_CHECK_BOX, TRV_VOIDF(UIW_BUTTON::New), u"UIW_CHECK_BOX", 0},
    TWB_ClassRow<UIW_COMBO_BOX>(ID_COMBO_BOX),
    TWB_ClassRow<UIW_DATE>(ID_DATE),
    TWB_ClassRow<UIW_GROUP>(ID_GROUP),
    TWB_ClassRow<UIW_ICON>(ID_ICON),
    TWB_ClassRow<UIW_INTEGER>(ID_INTEGER),
    TWB_ClassRow<UIW_MAXIMIZE_BUTTON>(ID_MAXIMIZE_BUTTON),
    TWB_ClassRow<UIW_MINIMIZE_BUTTON>(ID_MINIMIZE_BUTTON),
    TWB_ClassRow<UIW_POP_UP_ITEM>(ID_POP_UP_ITEM),
    TWB_ClassRow<UIW_POP_UP_MENU>(ID_POP_UP_MENU),
    TWB_ClassRow<UIW_PROMPT>(ID_PROMPT),
    TWB_ClassRow<UIW_PULL_DOWN_ITEM>(ID_PULL_DOWN_ITEM),
    TWB_ClassRow<UIW_PULL_DOWN_MENU>(ID_PULL_DOWN_MENU),
    {ID_RADIO_BUTTON, TRV_VOIDF(UIW_BUTTON::New), u"UIW_RADIO_BUTTON", 0},
    TWB_ClassRow<UIW_REAL>(ID_REAL),
    TWB_ClassRow<UIW_SCROLL_BAR>(ID_SCROLL_BAR),
    TWB_ClassRow<UIW_STATUS_BAR>(ID_STATUS_BAR),
    TWB_ClassRow<UIW_STRING>(ID_STRING),
    TWB_ClassRow<UIW_SYSTEM_BUTTON>(ID_SYSTEM_BUTTON),
    TWB_ClassRow<UIW_TEXT>(ID_TEXT),
    TWB_ClassRow<UIW_TIME>(ID_TIME),
    TWB_ClassRow<UIW_TITLE>(ID_TITLE),
    TWB_ClassRow<UIW_VT_LIST>(ID_VT_LIST),
    TWB_ClassRow<UIW_WINDOW>(ID_WINDOW),
    {ID_END, nullptr, nullptr, 0},
};

// Both function rows have the value 0, so unlike class rows they cannot be told apart by value,
// only by their text and function. Each text repeats the name of its function, and the two should
// be changed together.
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
    // A linear scan in which the first row with the id wins. The terminator is tested before the
    // comparison, so asking for ID_END itself gives null. Derived rows are searched like the
    // others, whether free or taken. The pointer returned leads into the table itself, so a write
    // through it changes the row for everyone.
    for (UI_ITEM *row = _editObjectTable; row->value != ID_END; ++row)
        if (row->value == classId) return row;
    // An id with no row is an ordinary outcome, and callers have to test for it, as
    // TWB_EditBaseClassId does.
    return nullptr;
}

// Finds the class a derived class is based on by comparing creators: a derived row carries the
// creator of its base in data, so the first row of the table with the same data is the base. A
// derived row holding TWB_EDIT_MODE_BUTTON::NewCheckBox, for instance, gives ID_CHECK_BOX. This
// relies on the base classes having distinct creators here; in the library table the check box and
// radio button rows share UIW_BUTTON::New, and the same search could not separate them.
std::int16_t TWB_EditBaseClassId(std::int16_t classId)
{
    // Ids below ID_FIRST_DERIVED are their own base and are returned as they are, without checking
    // that the table has a row for them.
    if (classId < ID_FIRST_DERIVED) return classId;
    const UI_ITEM *derived = TWB_EditObjectRow(classId);
    // A derived id beyond the rows of the table also comes back unchanged, so the result alone
    // does not tell the caller that the class is known.
    if (!derived) return classId;
    // The order of the table matters: the base rows stand before the derived ones, so a base is
    // met before any derived row that shares its creator. A free row still has the placeholder's
    // creator and so gives ID_DERIVED_OBJECT, whose row comes just before the derived ones. At the
    // latest the scan meets the derived row itself, and the id is then its own answer.
    for (const UI_ITEM *row = _editObjectTable; row->value != ID_END; ++row)
        if (row->data == derived->data) return row->value;
    return classId;
}
