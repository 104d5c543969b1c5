// The window editor's object tables and the object class table: their rows, the derived
// rows, and the lookups by class id and class name.
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/geometry_manager.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

// Checks the static tables through which the editor turns a class id or class name into a creator
// and a class record. The tests walk the tables up to their ID_END row, compare creators by
// address and try the lookup functions, also with ids and names that have no row. The tables are
// global and shared between the tests, so a test that changes a row has to put it back. Names are
// compared through Narrow, which cuts characters down to char, so it suits ASCII text only, and
// turns null into an empty string.
std::string Narrow(const TRV_ICHAR *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Does not count the ID_END row, so a table holding only that row gives 0, as expected of
// _editUserTable. Without an ID_END row the loop would run past the table.
int Rows(const UI_ITEM *table)
{
    int rows = 0;
    while (table[rows].value != ID_END)
        ++rows;
    return rows;
}

TEST(EditObjectTable, HoldsEveryClassOnceThenThirtyFreeDerivedRows)
{
    EXPECT_EQ(Rows(_editObjectTable), EDIT_OBJECT_TABLE_ROWS);
    std::set<std::int16_t> ids;
    for (int i = 0; i < EDIT_OBJECT_TABLE_ROWS; ++i)
    {
        // The second member of insert's result is false for an id already in the set, so a
        // duplicate fails and is printed.
        EXPECT_TRUE(ids.insert(_editObjectTable[i].value).second) << _editObjectTable[i].value;
        EXPECT_NE(_editObjectTable[i].data, nullptr) << _editObjectTable[i].value;
    }
    // Stops the test if the pointer is wrong, since the loop below indexes from it and would look
    // at unrelated rows.
    ASSERT_EQ(_firstDerivedEntry->value, ID_FIRST_DERIVED);
    for (int i = 0; i < DERIVED_CLASS_ROWS; ++i)
    {
        const UI_ITEM &row = _firstDerivedEntry[i];
        EXPECT_EQ(row.value, ID_FIRST_DERIVED + i);
        // Free: the placeholder's creator and its very class-name text.
        EXPECT_EQ(row.data, TRV_VOIDF(TWB_DERIVED_OBJECT::New));
        // Compares addresses, not characters: an equal text stored elsewhere would fail.
        EXPECT_EQ(row.text, TWB_DERIVED_OBJECT::_className);
    }
    // The derived rows must be the last ones, directly followed by the end row.
    EXPECT_EQ(_firstDerivedEntry[DERIVED_CLASS_ROWS].value, ID_END);
    EXPECT_EQ(Rows(_editUserTable), 0);
}

TEST(EditObjectTable, NamesTheLibraryClassesAndTheEditorsOwn)
{
    struct CASE
    {
        std::int16_t id;
        const char *name;
        UI_OBJECT_CREATOR creator;
    } cases[] = {
        {ID_STRING, "UIW_STRING", &TWB_EDIT_MODE_STRING::New},
        {ID_CHECK_BOX, "UIW_CHECK_BOX", &TWB_EDIT_MODE_BUTTON::NewCheckBox},
        {ID_RADIO_BUTTON, "UIW_RADIO_BUTTON", &TWB_EDIT_MODE_BUTTON::NewRadioButton},
        {ID_HZ_SCROLL_BAR, "UIW_HZ_SCROLL_BAR", &TWB_EDIT_MODE_SCROLL_BAR::NewHorizontal},
        {ID_VT_SCROLL_BAR, "UIW_VT_SCROLL_BAR", &TWB_EDIT_MODE_SCROLL_BAR::NewVertical},
        {ID_WINDOW, "UIW_WINDOW", &TWB_EDIT_MODE_WINDOW::New},
        {ID_GEOMETRY_MANAGER, "UI_GEOMETRY_MANAGER", &UI_GEOMETRY_MANAGER::New},
        {ID_EDIT_GROUP, "TWB_EDIT_GROUP", &TWB_EDIT_GROUP::New},
        {ID_DERIVED_OBJECT, "TWB_DERIVED_OBJECT", &TWB_DERIVED_OBJECT::New},
    };
    for (const CASE &c : cases)
    {
        const UI_ITEM *row = TWB_EditObjectRow(c.id);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(Narrow(row->text), c.name);
        EXPECT_EQ(row->data, TRV_VOIDF(c.creator)) << c.name;
    }
    for (std::int16_t id : {ID_ATTACHMENT, ID_DIMENSION_CONSTRAINT, ID_RELATIVE_CONSTRAINT})
        EXPECT_NE(TWB_EditObjectRow(id), nullptr) << id;
    // An id without a row gives null, so callers have to test the result.
    EXPECT_EQ(TWB_EditObjectRow(ID_MESSAGE_WINDOW), nullptr);
}

TEST(EditObjectTable, ADerivedClassMapsToTheFirstRowWithItsCreator)
{
    // A reference into the global table, so the assignment to row.data below changes what the
    // lookups see.
    UI_ITEM &row = _firstDerivedEntry[4];
    // A copy by value, which keeps the old row while the table is changed.
    const UI_ITEM saved = row;
    EXPECT_EQ(TWB_EditBaseClassId(row.value), ID_DERIVED_OBJECT) << "no base recorded";
    // Borrowing this creator makes the first row that holds it, the check box's, the answer. A
    // check box has a creator of its own, so the result is not ID_BUTTON although both make a
    // TWB_EDIT_MODE_BUTTON.
    row.data = TRV_VOIDF(TWB_EDIT_MODE_BUTTON::NewCheckBox);
    EXPECT_EQ(TWB_EditBaseClassId(row.value), ID_CHECK_BOX);
    // Put back before anything else, as the test that expects free derived rows reads the same
    // table. The expectations above do not leave the test on failure, so this line is still
    // reached.
    row = saved;
    EXPECT_EQ(TWB_EditBaseClassId(ID_STRING), ID_STRING);
    EXPECT_EQ(TWB_EditBaseClassId(3600), 3600) << "a derived id without a row stays";
}

TEST(WindowEditorObjectTable, HoldsTheLibrarysOwnCreatorsAndThePagesUserFunctions)
{
    EXPECT_EQ(Rows(_windowEditorObjectTable), WINDOW_EDITOR_OBJECT_TABLE_ROWS);
    EXPECT_EQ(_windowEditorObjectTable[0].data, TRV_VOIDF(UIW_BIGNUM::New));
    // First and last row are checked by creator; together with the row count this pins both ends
    // of the table.
    EXPECT_EQ(_windowEditorObjectTable[WINDOW_EDITOR_OBJECT_TABLE_ROWS - 1].data, TRV_VOIDF(UIW_WINDOW::New));
    EXPECT_EQ(Narrow(_windowEditorUserTable[0].text), "CheckCoordinates");
    EXPECT_EQ(_windowEditorUserTable[0].data, TRV_VOIDF(TWB_OBJECT_EDITOR::CheckCoordinates));
    EXPECT_EQ(Narrow(_windowEditorUserTable[1].text), "CheckFlagSelection");
    EXPECT_EQ(_windowEditorUserTable[1].data, TRV_VOIDF(TWB_OBJECT_EDITOR::CheckFlagSelection));
    EXPECT_EQ(_windowEditorUserTable[2].value, ID_END);
}

TEST(ClassTable, ListsFortyClassesAndTheirPaletteSubObjectsAndCreators)
{
    int rows = 0, inPalette = 0;
    // Adds the field itself as a number, so the total is a count of palette classes only while
    // each row holds 0 or 1.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row, ++rows)
        inPalette += row->inPalette;
    EXPECT_EQ(rows, CLASS_TABLE_ROWS);
    EXPECT_EQ(inPalette, 28);

    struct CASE
    {
        std::int16_t id;
        std::int16_t palette, subObject;
        bool creator, pages; // every row has its class page
    } cases[] = {
        {ID_STRING, 1, 0, true, true},
        {ID_SCROLL_BAR, 0, 0, false, true},
        {ID_COMBO_BOX, 1, ID_BUTTON, true, true},
        {ID_SPIN_CONTROL, 1, ID_INTEGER, true, true},
        {ID_PULL_DOWN_MENU, 1, ID_PULL_DOWN_ITEM, true, true},
        {ID_NOTEBOOK, 1, ID_WINDOW, true, true},
        {ID_TABLE_HEADER, 0, ID_PROMPT, false, true},
        {ID_SYSTEM_BUTTON, 0, ID_POP_UP_ITEM, false, true},
        {ID_DERIVED_OBJECT, 1, 0, true, true},
        {ID_EDIT_GROUP, 0, 0, false, true},
    };
    for (const CASE &c : cases)
    {
        const TWB_CLASS_RECORD *row = TWB_ClassRecordById(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->inPalette, c.palette) << c.id;
        EXPECT_EQ(row->subObjectID, c.subObject) << c.id;
        EXPECT_EQ(row->New != nullptr, c.creator) << c.id;
        // Both functions must be present; a row with just one of them counts as having no page.
        EXPECT_EQ(row->fillPage != nullptr && row->applyPage != nullptr, c.pages) << c.id;
    }
}

TEST(ClassTable, IsFoundByNameWithoutRegardToCaseAndADerivedIdByItsBase)
{
    const TWB_CLASS_RECORD *row = TWB_ClassRecordByName(u"uiw_hz_scroll_bar");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->classID, ID_HZ_SCROLL_BAR);
    EXPECT_EQ(TWB_ClassRecordByName(u"UIW_NOTHING"), nullptr);
    EXPECT_EQ(TWB_ClassRecordByName(nullptr), nullptr);
    // A free derived row carries the placeholder's creator, so its id leads to the placeholder's
    // class record and not to null.
    row = TWB_ClassRecordById(ID_FIRST_DERIVED + 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->classID, ID_DERIVED_OBJECT);
    EXPECT_EQ(TWB_ClassRecordById(ID_MESSAGE_WINDOW), nullptr);
}

} // namespace
