// The table's record window and headers: the draw copy made by Duplicate, the record
// protocol, editing with Enter, presses and Tab, the sizes they answer, the shapes the
// headers take from their table, and the headers' stored record.
#include "controls/table_record.hpp"

#include "controls/string.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/controls/table_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

// A record class of the application's (or the editor's edit mode): it duplicates as
// itself.
class DERIVED_RECORD : public UIW_TABLE_RECORD
{
public:
    using UIW_TABLE_RECORD::UIW_TABLE_RECORD;
    // Forwards the five storage arguments to the inherited reading constructor, so an object made
    // through this function is a DERIVED_RECORD and not the base class.
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file,
                                 TRV_STORED_OBJECT_VIEW *object, UI_ITEM *objectTable, UI_ITEM *userTable)
    {
        return new DERIVED_RECORD(name, file, object, objectTable, userTable);
    }
    // Names New above as the creator for this class. A derived class that left this out would
    // inherit the base's creator, which knows nothing of the derived type.
    UI_OBJECT_CREATOR Factory() const override { return &DERIVED_RECORD::New; }
};

// Adds to the table fixture a record with two string fields. Tests that need other fields call
// Make directly, and then first and second stay null.
class TableRecord : public TABLE_TEST
{
protected:
    // The constructor body runs after the members are initialised, so the static pointer is set to
    // an array that is already filled. Each test has its own fixture object and therefore points
    // it at its own array.
    TableRecord() { UI_WINDOW_OBJECT::objectTable = objects; }

    // Two string fields side by side in a record 10 wide.
    void MakeWithFields(std::int16_t columns, std::int16_t records, std::uint16_t recordWindowFlags = 0)
    {
        // The record count is also passed as the maximum, so the table starts full. The two fields
        // of width 5 fill the record's 10 cells: the first covers columns 0 to 4, the second 5 to
        // 9.
        Make(columns, records, records, 40, 10, 10, 1);
        first = new UIW_STRING(0, 0, 5, u"a");
        second = new UIW_STRING(5, 0, 5, u"b");
        record->AddObject(first);
        record->AddObject(second);
        // The flags are added before Show sends SYS_SETUP, so the record is set up with them
        // already in place.
        record->windowFlags |= recordWindowFlags;
    }

    UI_ITEM objects[2] = {
        {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    UIW_STRING *first = nullptr;
    UIW_STRING *second = nullptr;
};

// ---------------------------------------------------------------------------------------
// The draw copy
// ---------------------------------------------------------------------------------------

TEST_F(TableRecord, DuplicateMakesADisplayOnlyCopyWithTheSameFieldsAndUserFunction)
{
    MakeWithFields(1, 3);
    // The test calls Duplicate itself, so no table holds this copy and the unique_ptr has to free
    // it. Show has not run yet: copying is expected to work on a record that was never set up.
    std::unique_ptr<UIW_TABLE_RECORD> copy(record->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->isCopy, 1);
    EXPECT_EQ(record->isCopy, 0);
    EXPECT_EQ(copy->userCallback, &LogProtocol);
    // Checked with ASSERT so that the loop below cannot pass by walking an empty or shortened
    // list.
    ASSERT_EQ(copy->Length(), 2);
    for (UI_LIST_NODE *node = copy->first; node; node = node->next)
    {
        auto *field = static_cast<UI_WINDOW_OBJECT *>(node);
        EXPECT_TRUE(field->IsKindOf(ID_STRING));
        EXPECT_TRUE(field->status & OBJS_DISPLAY_ONLY);
    }
    EXPECT_EQ(Describe(copy->relativeRegion), Describe(record->relativeRegion));
}

// A record set up in a window that is no table (a damaged record can put one anywhere)
// makes no draw copy: nobody would own it (found by fuzzing window records; the
// sanitizer build sees the leak).
TEST_F(TableRecord, ARecordOutsideATableMakesNoDrawCopy)
{
    // This local window hides the fixture's member of the same name, which is null here because
    // Make is not called. Show works on that member, so the display, SYS_SETUP and SYS_ATTACH are
    // done by hand in the same order.
    UIW_WINDOW window(0, 0, 30, 10, 0, 0);
    auto *loose = new UIW_TABLE_RECORD(8, 1, LogProtocol, 0);
    loose->AddObject(new UIW_STRING(0, 0, 6, u"cell", 10));
    window.AddObject(loose);
    UI_WINDOW_OBJECT::display = &textScreen;
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(loose->parent, &window);
}

TEST_F(TableRecord, ADerivedRecordDuplicatesAsItself)
{
    DERIVED_RECORD derived(10, 1, LogProtocol, 0);
    std::unique_ptr<UIW_TABLE_RECORD> copy(derived.Duplicate());
    // The cast gives null if the copy is only a plain UIW_TABLE_RECORD, which is what the factory
    // override is there to prevent.
    EXPECT_NE(dynamic_cast<DERIVED_RECORD *>(copy.get()), nullptr);
}

TEST_F(TableRecord, TheDrawCopysUserFunctionOnlyLoadsRecords)
{
    MakeWithFields(2, 4);
    Show();
    table->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, table->region), SYS_SHOW_ACTIVE);
    // Without this check the loop below would also pass if the draw copy had made no calls at all.
    EXPECT_FALSE(Loaded(true).empty());
    for (const PROTOCOL_CALL &call : protocolCalls)
    {
        if (call.fromCopy)
        {
            EXPECT_EQ(call.ccode, SYS_RECORD_DATA);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The record protocol and editing
// ---------------------------------------------------------------------------------------

TEST_F(TableRecord, TheUserFunctionHearsOfLeavingAndEnteringWithTheRecordsBytes)
{
    MakeWithFields(1, 3);
    Show();
    table->SetCurrent(2);
    // The live record and the draw copy log into the same vector. The copy's loads are left out
    // here because one of them could fall between the leave and the load whose order is checked
    // below.
    std::vector<EVENT_TYPE> codes;
    for (const PROTOCOL_CALL &call : protocolCalls)
        if (!call.fromCopy) codes.push_back(call.ccode);
    ASSERT_GE(codes.size(), 3u);
    // Leaves record 0, loads record 2, which then becomes current.
    const auto leave = std::find(codes.begin(), codes.end(), SYS_LOSE_CURRENT);
    ASSERT_NE(leave, codes.end());
    EXPECT_EQ(*(leave + 1), SYS_RECORD_DATA);
    // This looks at the unfiltered log, so SYS_SHOW_CURRENT must be the very last call, after
    // those of the draw copy too.
    EXPECT_EQ(protocolCalls.back().ccode, SYS_SHOW_CURRENT);
    EXPECT_EQ(protocolCalls.back().index, 2);
    // The user function gets an address inside the table's buffer. A ROW is one 16-bit value, so
    // record 2 starts at byte 4.
    EXPECT_EQ(protocolCalls.back().data, table->buffer + 2 * sizeof(ROW));
    void *value = nullptr;
    // The query writes a pointer into value, and it must be the same address in the table's buffer
    // that the user function was given, not that of a copy.
    record->Query(QUERY_GET_VALUE, &value, 0);
    EXPECT_EQ(value, table->buffer + 2 * sizeof(ROW));
}

TEST_F(TableRecord, EnterTogglesEditingAndArrowsGoToTheFieldOnlyWhileEditing)
{
    Make(1, 3, 3, 20, 10, 10, 1);
    auto *field = new RECORDER(u"field", 0, 0, 0, {0, 0, 9, 0});
    record->AddObject(field);
    Show();
    // Setting the list's pointer directly chooses the field without sending it any event, so the
    // counts below are not disturbed by this step.
    record->UI_LINKED_LIST::current = field;
    EXPECT_EQ(record->HandleEvent(UI_EVENT(ACT_DOWN, 0)), SYS_NONE) << "not editing: the table moves";
    EXPECT_EQ(field->Count(ACT_DOWN), 0);
    record->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(record->editing, 1);
    EXPECT_EQ(field->Count(SYS_SHOW_CURRENT), 1);
    record->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    EXPECT_EQ(field->Count(ACT_DOWN), 1);
    record->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(record->editing, 0);
    // The second Enter ended editing, so this arrow must not reach the field: its count goes 0, 1
    // and then stays at 1.
    record->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    EXPECT_EQ(field->Count(ACT_DOWN), 1);
}

TEST_F(TableRecord, EnterWhileEditingATextFieldGoesToItAndCtrlEnterEndsEditing)
{
    Make(1, 3, 3, 20, 10, 10, 1);
    // The ID_TEXT id is what differs from the field in the test before, where a plain Enter ended
    // editing.
    auto *text = new RECORDER(u"text", ID_TEXT, 0, 0, {0, 0, 9, 0});
    record->AddObject(text);
    record->UI_LINKED_LIST::current = text;
    // Editing is switched on directly instead of with Enter, so the only ACT_ACTIVATE the field
    // can count is the one sent on the next line.
    record->editing = 1;
    record->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(text->Count(ACT_ACTIVATE), 1);
    EXPECT_EQ(record->editing, 1);

    UI_EVENT ctrlEnter(ACT_ACTIVATE, 0);
    ctrlEnter.modifierFlags = MODIFIER_CTRL;
    record->HandleEvent(ctrlEnter);
    // The count is still 1: the record keeps Ctrl+Enter for itself and does not hand it to the
    // text field.
    EXPECT_EQ(text->Count(ACT_ACTIVATE), 1);
    EXPECT_EQ(record->editing, 0);
    EXPECT_EQ(text->Count(SYS_LOSE_CURRENT), 1);
}

TEST_F(TableRecord, APressOnAFieldOfAnotherRecordMovesThereAndStartsEditing)
{
    MakeWithFields(1, 3);
    Show();
    // The second field of record 1.
    table->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{6, 1}));
    EXPECT_EQ(table->current, 1);
    EXPECT_EQ(record->editing, 1);
    EXPECT_TRUE(second->status & OBJS_CURRENT);
}

TEST_F(TableRecord, TabPastTheLastFieldMovesToTheNextRecordExceptFromTheLast)
{
    // WINF_NO_WRAP is added for the Tab past the last field. With two columns and three records,
    // records 0 and 1 share the first row and record 2 stands alone in the second.
    MakeWithFields(2, 3, WINF_NO_WRAP);
    Show();
    record->UI_LINKED_LIST::current = second;
    // Record 0 of two columns: on to record 1 at its first field.
    EXPECT_EQ(record->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
    EXPECT_EQ(record->UI_LINKED_LIST::current, first);
    // The call above already moved the record to its first field, so the second is chosen again
    // before the same key goes through the table, which then does the move to record 1.
    record->UI_LINKED_LIST::current = second;
    table->HandleEvent(UI_EVENT(ACT_NEXT, 0));
    EXPECT_EQ(table->current, 1);
    EXPECT_EQ(record->editing, 1);

    // The last record: the field stays and the table decides.
    table->SetCurrent(2);
    record->UI_LINKED_LIST::current = second;
    EXPECT_EQ(record->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
    EXPECT_EQ(record->UI_LINKED_LIST::current, second);
    // Back from record 0 is refused the same way.
    table->SetCurrent(0);
    record->UI_LINKED_LIST::current = first;
    EXPECT_EQ(record->HandleEvent(UI_EVENT(ACT_PREVIOUS, 0)), SYS_NONE);
    EXPECT_EQ(record->UI_LINKED_LIST::current, first);
}

// A graphics display that records the lines drawn.
struct LINE_SCREEN : METRICS_SCREEN
{
    LINE_SCREEN() : METRICS_SCREEN(false) {}
    std::int16_t DrawLine(std::int32_t, std::int16_t column1, std::int16_t line1, std::int16_t column2,
                          std::int16_t line2, const UI_COLOR_SET *, std::int16_t, bool,
                          const UI_RECT *) override
    {
        // The rectangle holds the two end points of the line, start in left and top, end in right
        // and bottom. A vertical line therefore has left equal to right.
        lines.push_back({column1, line1, column2, line2});
        return 0;
    }
    std::vector<UI_RECT> lines;
};

TEST_F(TableRecord, WithBordersOnTheGraphicsDisplayARecordDrawsItsRightAndBottomGridLines)
{
    LINE_SCREEN screen;
    Make(2, 4, 4, 40, 10, 10, 1);
    // Set between Make and Show because the record takes its OBJF_BORDER from the table during set
    // up, as the ASSERT below confirms.
    table->tableFlags = TBLF_RECORD_BORDERS;
    Show(screen);
    ASSERT_TRUE(record->flags & OBJF_BORDER);
    // Drops whatever was drawn while showing the window. The record is then drawn directly and not
    // through the table, so the two lines counted are its own.
    screen.lines.clear();
    record->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, record->region), SYS_SHOW_ACTIVE);
    const UI_RECT r = record->region;
    ASSERT_EQ(screen.lines.size(), 2u);
    // The right edge comes first, from top to bottom, then the bottom edge from left to right.
    // Exactly two lines means that none is drawn at the left or top.
    EXPECT_EQ(Describe(screen.lines[0]), Describe({r.right, r.top, r.right, r.bottom}));
    EXPECT_EQ(Describe(screen.lines[1]), Describe({r.left, r.bottom, r.right, r.bottom}));
}

// ---------------------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------------------

TEST_F(TableRecord, RecordsAnswerTheirRelativeSizeAndHeadersOneMoreInGraphics)
{
    UIW_TABLE_RECORD plain(7, 3, nullptr, 0);
    std::int16_t size = 0;
    plain.Query(QUERY_GET_WIDTH, &size, 0);
    EXPECT_EQ(size, 7);
    plain.Query(QUERY_GET_HEIGHT, &size, 0);
    EXPECT_EQ(size, 3);

    UIW_TABLE_HEADER header(HDRF_COLUMN, sizeof(ROW), 3, nullptr, 0);
    // Starting from -1 shows that the query really writes 0 and does not just leave the variable
    // alone.
    size = -1;
    header.Query(QUERY_GET_WIDTH, &size, 0);
    EXPECT_EQ(size, 0) << "no record window";
    auto *headerRecord = new UIW_TABLE_RECORD(7, 3, nullptr, 0);
    header.AddObject(headerRecord);
    // This header never gets SYS_SETUP, so it has to be told its record window by a query before
    // it can answer sizes from it.
    header.Query(QUERY_SET_RECORD, headerRecord, 0);
    UI_WINDOW_OBJECT::display = &textScreen;
    header.Query(QUERY_GET_WIDTH, &size, 0);
    EXPECT_EQ(size, 7);
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    // Only the display pointer changed, with no new set up, so the extra unit is decided at the
    // time of the query: height 3 becomes 4, while the text display gave the plain width 7.
    header.Query(QUERY_GET_HEIGHT, &size, 0);
    EXPECT_EQ(size, 4);
}

// ---------------------------------------------------------------------------------------
// Headers
// ---------------------------------------------------------------------------------------

class TableHeader : public TABLE_TEST
{
protected:
    // Must be called between Make and Show: the header needs its record inside it and its place in
    // the table before SYS_SETUP arrives. The header has room for 10 records and is given no data.
    UIW_TABLE_HEADER *AddHeader(std::uint16_t kind, std::int16_t width = 5, std::int16_t height = 1)
    {
        auto *header = new UIW_TABLE_HEADER(kind, sizeof(ROW), 10, nullptr, 0);
        header->AddObject(new UIW_TABLE_RECORD(width, height, nullptr, 0));
        table->AddObject(header);
        return header;
    }
};

TEST_F(TableHeader, TheShapeIsTakenFromTheTableAtSetUp)
{
    // A column header has one record per table column but no more than there are records: 3
    // columns give 3 with 10 records and 2 with 2. With no records it keeps one column and shows
    // nothing. A row header has one record per row, rounded up: 10 records in 3 columns give 4,
    // and 9 give 3. A corner is a single record.
    struct CASE
    {
        std::uint16_t kind;
        std::int16_t columns, records;
        std::int16_t headerColumns, headerRecords;
    } cases[] = {
        {HDRF_COLUMN, 3, 10, 3, 3}, {HDRF_COLUMN, 3, 2, 2, 2}, {HDRF_COLUMN, 3, 0, 1, 0},
        {HDRF_ROW, 3, 10, 1, 4},    {HDRF_ROW, 3, 9, 1, 3},    {HDRF_CORNER, 3, 10, 1, 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << ": " << c.columns << " x " << c.records);
        // Each round replaces the window, so the table and header pointers of the round before are
        // no longer valid.
        Make(c.columns, c.records, 10);
        UIW_TABLE_HEADER *header = AddHeader(c.kind);
        Show();
        EXPECT_EQ(header->columns, c.headerColumns);
        EXPECT_EQ(header->records, c.headerRecords);
        EXPECT_EQ(header->recordWindow != nullptr, true);
        // A corner header is entered in neither pointer, so both are null in its case.
        EXPECT_EQ(table->columnHeader, c.kind == HDRF_COLUMN ? header : nullptr);
        EXPECT_EQ(table->rowHeader, c.kind == HDRF_ROW ? header : nullptr);
    }
}

// A header takes no record of the data it is given into a buffer of its own: the data may
// hold fewer records than the buffer (a copy of the buffer's size read past its end).
TEST_F(TableHeader, AHeaderWithItsOwnBufferCopiesNoneOfTheCallersRecords)
{
    ROW title[1] = {{7}};
    UIW_TABLE_HEADER header(HDRF_COLUMN, sizeof(ROW), 10, title, 0);
    ASSERT_NE(header.buffer, nullptr);
    EXPECT_NE(static_cast<void *>(header.buffer), static_cast<void *>(title));
    EXPECT_EQ(header.records, 0);
    // The buffer has room for the 10 records asked for and starts zeroed, so the 7 from the title
    // must not show up at index 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(reinterpret_cast<const ROW *>(header.buffer)[i].value, 0) << i;
}

TEST_F(TableHeader, AHeaderUsesTheCallersRecordsInPlaceAndThoseBeyondThemGetNoBytes)
{
    // Three header records over the caller's two.
    Make(3, 10, 10);
    ROW titles[2] = {{1}, {2}};
    // OBJF_NO_COPY makes the header read the titles array directly. Its maximum is 2, but set up
    // still gives it 3 records, one for each table column.
    auto *header = new UIW_TABLE_HEADER(HDRF_COLUMN, sizeof(ROW), 2, titles, OBJF_NO_COPY);
    header->AddObject(new UIW_TABLE_RECORD(5, 1, LogProtocol, 0));
    table->AddObject(header);
    Show();
    ASSERT_EQ(header->records, 3);
    ASSERT_NE(header->drawCopy, nullptr);
    ASSERT_NE(header->recordWindow, nullptr);
    EXPECT_EQ(header->drawCopy->userCallback, &LogProtocol);
    // Clears the calls made while showing the table, so the two left are those of the DrawRecord
    // calls below.
    protocolCalls.clear();
    header->DrawRecord(1);
    header->DrawRecord(2);
    ASSERT_EQ(protocolCalls.size(), 2u);
    ASSERT_NE(protocolCalls[0].data, nullptr);
    EXPECT_EQ(static_cast<const ROW *>(protocolCalls[0].data)->value, 2);
    EXPECT_EQ(protocolCalls[1].index, 2);
    // The user function is still called for a record beyond the data, with the right index but a
    // null pointer, so it must check the pointer before reading.
    EXPECT_EQ(protocolCalls[1].data, nullptr);
}

TEST_F(TableHeader, KindsTakeTheirNumberAndStringIds)
{
    // The first case sets two kinds at once and expects the corner ids, so the corner flag takes
    // precedence over the column flag.
    struct CASE
    {
        std::uint16_t kind;
        std::uint16_t numberId;
        std::u16string stringId;
    } cases[] = {
        {HDRF_CORNER | HDRF_COLUMN, NUMID_CNR_HEADER, u"NUMID_CNR_HEADER"},
        {HDRF_COLUMN, NUMID_COL_HEADER, u"NUMID_COL_HEADER"},
        {HDRF_ROW, NUMID_ROW_HEADER, u"NUMID_ROW_HEADER"},
    };
    for (const CASE &c : cases)
    {
        UIW_TABLE_HEADER header(c.kind, sizeof(ROW), 3, nullptr, 0);
        EXPECT_EQ(header.numberId, c.numberId);
        EXPECT_EQ(std::u16string(header.stringId), c.stringId);
        EXPECT_TRUE(header.flags & OBJF_SUPPORT);
        EXPECT_TRUE(header.flags & OBJF_FULL_REGION);
        EXPECT_TRUE(header.advancedFlags & OBJA_NEVER_CURRENT);
        EXPECT_TRUE(header.IsKindOf(ID_TABLE));
    }
    UIW_TABLE_HEADER bordered(HDRF_ROW | HDRF_BORDER, sizeof(ROW), 3, nullptr, 0);
    // The header's own border flag is turned into the table flag for record borders. The equality
    // also shows that no other table flag gets set.
    EXPECT_EQ(bordered.tableFlags, TBLF_RECORD_BORDERS);
}

TEST_F(TableHeader, AColumnHeaderLiesAboveTheRecordsAndARowHeaderLeftOfThem)
{
    Make(3, 10, 10);
    UIW_TABLE_HEADER *columns = AddHeader(HDRF_COLUMN, 5, 1);
    Show();
    EXPECT_EQ(Describe(columns->region), Describe({0, 0, 19, 0}));
    EXPECT_EQ(Client(*table).top, 1);
    EXPECT_EQ(record->region.top, 1);

    // This destroys the first window with its children, so the columns pointer must not be used
    // from here on.
    Make(3, 10, 10);
    UIW_TABLE_HEADER *rows = AddHeader(HDRF_ROW, 4, 1);
    Show();
    // The record in the header is 4 wide, so the header covers columns 0 to 3 over all ten lines
    // and the records start at column 4.
    EXPECT_EQ(Describe(rows->region), Describe({0, 0, 3, 9}));
    EXPECT_EQ(Client(*table).left, 4);
    EXPECT_EQ(record->region.left, 4);
}

TEST_F(TableHeader, ARecordInAHeaderIsNeverCurrentAndAKindOfHeader)
{
    Make(3, 10, 10);
    UIW_TABLE_HEADER *header = AddHeader(HDRF_COLUMN);
    Show();
    ASSERT_NE(header->recordWindow, nullptr);
    EXPECT_TRUE(header->recordWindow->advancedFlags & OBJA_NEVER_CURRENT);
    EXPECT_TRUE(header->recordWindow->IsKindOf(ID_TABLE_HEADER));
    EXPECT_FALSE(header->recordWindow->status & OBJS_CURRENT);
}

TEST_F(TableHeader, ACornerIsAsWideAsTheRowHeaderAndAsHighAsTheColumnHeader)
{
    struct CASE
    {
        bool graphics;
        std::int16_t extra; // over the header record's relative size
    } cases[] = {{false, 0}, {true, 3}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.graphics);
        Make(3, 10, 10, 50, 18, 10, 2);
        // The corner's own record is only 1 by 1, which differs from both other headers, so a
        // corner sized from its own record would fail the checks below.
        UIW_TABLE_HEADER *corner = AddHeader(HDRF_CORNER, 1, 1);
        UIW_TABLE_HEADER *columns = AddHeader(HDRF_COLUMN, 10, 2);
        UIW_TABLE_HEADER *rows = AddHeader(HDRF_ROW, 6, 2);
        Show(c.graphics ? static_cast<UI_SCREEN &>(graphicsScreen) : textScreen);
        // The records' sizes in display units.
        EXPECT_EQ(corner->region.Width(), rows->recordWindow->relativeRegion.Width() + c.extra);
        EXPECT_EQ(corner->region.Height(), columns->recordWindow->relativeRegion.Height() + c.extra);
        if (!c.graphics)
        {
            EXPECT_EQ(Describe(corner->region), Describe({0, 0, 5, 1}));
        }
    }
}

TEST_F(TableHeader, TheStoredRecordEndsWithTheHeaderFlags)
{
    OPEN_STORAGE storage{u"headers", TRV_OPEN_MEMORY};
    UIW_TABLE_HEADER header(HDRF_ROW | HDRF_BORDER, sizeof(ROW), 3, nullptr, 0);
    // No table sets up this header, so its column count is given by hand before it is written.
    header.columns = 1;
    {
        // The inner scope closes the object being written before the same name is opened for
        // reading.
        TRV_STORED_OBJECT object(&storage, u"header", ID_TABLE_HEADER, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        header.WriteObject(nullptr, &storage, &object, nullptr, nullptr);
        ASSERT_EQ(object.error, 0);
    }
    TRV_STORED_OBJECT_VIEW object(&storage, u"header");
    UIW_TABLE_HEADER read(nullptr, &storage, &object, nullptr, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    EXPECT_EQ(read.headerFlags, HDRF_ROW | HDRF_BORDER);
    EXPECT_EQ(read.tableFlags, TBLF_RECORD_BORDERS);
    EXPECT_EQ(read.recordSize, static_cast<std::int16_t>(sizeof(ROW)));
    EXPECT_EQ(read.numberId, NUMID_ROW_HEADER);
    // The record size comes back but no record buffer does, so a header just read has no records
    // to look at.
    EXPECT_EQ(read.buffer, nullptr);
}

} // namespace
