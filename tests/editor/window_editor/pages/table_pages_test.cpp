// The class pages of the table, its headers and its record: the headers and scroll bars
// the table page keeps, makes and deletes, and the records stored after an edit.
#include "controls/prompt.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Fixture that puts a new table in an edit window and opens an object editor on it. A test ticks
// boxes or types into fields, calls Apply, then reads the result from the table's support list.
// Edit can move the editor on to a record or header while table still points at the table, so
// Supports and Header keep working.
class TablePage : public ObjectEditorTest
{
protected:
    TablePage()
    {
        window = EditWindow(100);
        // Query returns an untyped pointer, so it is cast to the base class before dynamic_cast
        // can check that the object really is a table.
        table = dynamic_cast<UIW_TABLE *>(static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_TABLE"))));
        window->AddObject(table);
        Edit(u"UIW_TABLE", table);
    }

    // Hides the base version to remember the edited object as well, because Apply must hand the
    // page the same object the editor was opened on. The base call closes the editor that was open
    // before.
    void Edit(const TRV_ICHAR *className, UI_WINDOW_OBJECT *edited)
    {
        object = edited;
        ObjectEditorTest::Edit(className, object);
    }
    // Calls the apply function through the editor's member pointer, so the same helper serves the
    // table, record and header pages. The tests expect 1 when settings were applied and 0 when
    // nothing changed or the input was refused.
    std::int16_t Apply()
    {
        objectEditor->SetEditPage(0);
        return (objectEditor->*(objectEditor->applyPage))(object);
    }
    // The support objects in order: 'v', 'h', 'c' scroll bars, 'C', 'R', 'K' column, row
    // and corner headers.
    std::string Supports()
    {
        std::string kinds;
        for (UI_LIST_NODE *node = table->supportList.first; node; node = node->next)
        {
            auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
            // The vertical flag is tested first, then the horizontal one; a bar with neither
            // counts as the corner.
            if (auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(member))
                kinds += bar->scrollFlags & SCRF_VERTICAL     ? 'v'
                         : bar->scrollFlags & SCRF_HORIZONTAL ? 'h'
                                                              : 'c';
            else if (auto *header = dynamic_cast<UIW_TABLE_HEADER *>(member))
                kinds += header->headerFlags & HDRF_COLUMN ? 'C' : header->headerFlags & HDRF_ROW ? 'R' : 'K';
        }
        return kinds;
    }
    // Returns the first header in the support list with a bit of kind set, or null if there is
    // none.
    UIW_TABLE_HEADER *Header(std::uint16_t kind)
    {
        for (UI_LIST_NODE *node = table->supportList.first; node; node = node->next)
            if (auto *header = dynamic_cast<UIW_TABLE_HEADER *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                if (header->headerFlags & kind) return header;
        return nullptr;
    }
    // Sets all four boxes and marks them changed, so each call describes the complete wanted
    // state, whatever was ticked before.
    void Choose(bool vertical, bool horizontal, bool column, bool row)
    {
        Select(20, vertical);
        Select(21, horizontal);
        Select(144, column);
        Select(143, row);
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UIW_TABLE *table = nullptr;
    UI_WINDOW_OBJECT *object = nullptr;
};

TEST_F(TablePage, TheNewTableIsShownWithItsHeadersAndScrollBars)
{
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x165C);
    EXPECT_TRUE(Selected(20));
    EXPECT_TRUE(Selected(21));
    EXPECT_TRUE(Selected(144));
    EXPECT_TRUE(Selected(143));
    // Unchanged, every support object is still taken out and put back in the fixed
    // order, and the table's settings are applied again.
    EXPECT_EQ(Apply(), 1);
    // The three headers come first, corner before column and row, then the corner scroll bar, the
    // vertical and the horizontal one.
    EXPECT_EQ(Supports(), "KCRcvh");
    EXPECT_EQ(table->columnHeader, Header(HDRF_COLUMN));
    EXPECT_EQ(table->rowHeader, Header(HDRF_ROW));
}

TEST_F(TablePage, ScrollBarsComeWithACornerOnlyInPairs)
{
    Choose(false, false, false, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(Supports(), "");
    // The table's own header pointers must be cleared along with the list entries, or they would
    // point at headers it no longer has.
    EXPECT_EQ(table->columnHeader, nullptr);
    EXPECT_EQ(table->rowHeader, nullptr);
    Choose(true, true, false, false);
    Apply();
    EXPECT_EQ(Supports(), "cvh");
    // Dropping one bar of the pair takes the corner with it: "cvh" becomes "v".
    Choose(true, false, false, false);
    Apply();
    EXPECT_EQ(Supports(), "v");
}

TEST_F(TablePage, HeadersAreBuiltWithAPromptAndACornerOnlyInPairs)
{
    // Starts without headers, so the column header below is one the page has just built and not
    // the one the new table came with.
    Choose(false, false, false, false);
    Apply();
    Choose(false, false, true, false);
    Apply();
    EXPECT_EQ(Supports(), "C");
    UIW_TABLE_HEADER *column = Header(HDRF_COLUMN);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(table->columnHeader, column);
    EXPECT_TRUE(column->status & OBJS_EDIT_MODE);
    auto *record = dynamic_cast<UIW_TABLE_RECORD *>(static_cast<UI_WINDOW_OBJECT *>(column->first));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->next, nullptr);
    auto *prompt = dynamic_cast<UIW_PROMPT *>(static_cast<UI_WINDOW_OBJECT *>(record->first));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(prompt->Query(QUERY_GET_TEXT, nullptr))), u"xxx");
    Choose(false, false, true, true);
    Apply();
    EXPECT_EQ(Supports(), "KCR");
    EXPECT_EQ(Header(HDRF_COLUMN), column) << "a header that stays is kept";
}

TEST_F(TablePage, ColumnsBordersAndTheStoredRecord)
{
    // Taken before any edit, so the library table starts from the same settings and differs only
    // by what is set on it below.
    const BYTES before = Record(*table);
    auto library = Library<UIW_TABLE>(before);
    // The explicit type is needed: a plain 0 would also convert to a null text pointer, making the
    // call to Type ambiguous.
    Type(162, std::int16_t{0});
    Select(49, true);
    Type(5, u"ORDERS");
    EXPECT_EQ(Apply(), 1);
    // A column count of 0 is raised to 1.
    EXPECT_EQ(table->columns, 1);
    for (UIW_TABLE_HEADER *header : {Header(HDRF_COLUMN), Header(HDRF_ROW)})
    {
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->headerFlags & HDRF_BORDER);
        EXPECT_TRUE(header->tableFlags & TBLF_RECORD_BORDERS);
    }
    // The border box reaches the column and row headers but leaves the corner header alone.
    EXPECT_FALSE(Header(HDRF_CORNER)->headerFlags & HDRF_BORDER);
    // The record is the library's with the same settings.
    library->tableFlags |= TBLF_RECORD_BORDERS;
    library->SetStringId(u"ORDERS");
    for (UI_LIST_NODE *node = library->supportList.first; node; node = node->next)
    {
        auto *header = dynamic_cast<UIW_TABLE_HEADER *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (!header || !(header->headerFlags & (HDRF_COLUMN | HDRF_ROW))) continue;
        header->headerFlags |= HDRF_BORDER;
        header->tableFlags |= TBLF_RECORD_BORDERS;
    }
    // The table's own part of the record (its window-object record up to the support
    // objects) is the library's.
    const BYTES edited = Record(*table), expected = Record(*library);
    // Checked first because std::equal is given no end for the second record and relies on it
    // being as long.
    ASSERT_EQ(edited.size(), expected.size());
    EXPECT_TRUE(std::equal(edited.begin(), edited.begin() + 64, expected.begin()));
    EXPECT_EQ(table->tableFlags, library->tableFlags);

    Type(162, std::int16_t{3});
    Select(49, false);
    Apply();
    EXPECT_EQ(table->columns, 3);
    EXPECT_FALSE(Header(HDRF_ROW)->headerFlags & HDRF_BORDER);
}

TEST_F(TablePage, AHeaderThatGoesClosesTheEditorOpenOnIt)
{
    UIW_TABLE_HEADER *row = Header(HDRF_ROW);
    ASSERT_NE(row, nullptr);
    TWB_OpenObjectEditor(u"UIW_TABLE_HEADER", row);
    // True if an editor other than the fixture's own is open on the object. It compares addresses
    // only, so it can still be asked about a header that has left the table.
    auto editorOn = [this](UI_WINDOW_OBJECT *edited)
    {
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (auto *other = dynamic_cast<TWB_OBJECT_EDITOR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                if (other != objectEditor && other->editedObject == edited) return true;
        return false;
    };
    // Without this the final check would pass even if no second editor had ever opened.
    ASSERT_TRUE(editorOn(row));
    Choose(true, true, true, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(Header(HDRF_ROW), nullptr);
    EXPECT_FALSE(editorOn(row));
}

TEST_F(TablePage, TheRecordAndHeaderPagesRoundTrip)
{
    auto *record = dynamic_cast<UIW_TABLE_RECORD *>(static_cast<UI_WINDOW_OBJECT *>(table->first));
    ASSERT_NE(record, nullptr);
    auto library = Library<UIW_TABLE_RECORD>(Record(*record));
    Edit(u"UIW_TABLE_RECORD", record);
    EXPECT_FALSE(Selected(24));
    Select(24, true);
    Select(26, true);
    Type(2, u"ROW");
    EXPECT_EQ(Apply(), 1);
    library->windowFlags |= WINF_AUTO_SELECT | WINF_NO_WRAP;
    library->SetStringId(u"ROW");
    EXPECT_EQ(Record(*record), Record(*library));
    // A fresh editor has to read the boxes back from the record itself; box 25, never ticked, must
    // still be off.
    Edit(u"UIW_TABLE_RECORD", record);
    EXPECT_TRUE(Selected(24));
    EXPECT_FALSE(Selected(25));
    EXPECT_TRUE(Selected(26));
    EXPECT_EQ(Apply(), 0);

    UIW_TABLE_HEADER *column = Header(HDRF_COLUMN);
    Edit(u"UIW_TABLE_HEADER", column);
    // The space makes the name invalid, so nothing is applied; the same editor then takes a valid
    // name.
    Type(2, u"bad name");
    EXPECT_EQ(Apply(), 0);
    Type(2, u"HEADS");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(std::u16string(column->stringId), u"HEADS");
}

} // namespace
