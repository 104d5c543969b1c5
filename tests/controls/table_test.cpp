// The table: the data it holds and changes (SetData, InsertRecord, DeleteRecord), the
// moves between records by key and by pointer, the record window it registers and
// loads, its requests, and the stored record.
#include "controls/table.hpp"

#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/controls/table_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

using Table = TABLE_TEST;

// ---------------------------------------------------------------------------------------
// Data
// ---------------------------------------------------------------------------------------

TEST_F(Table, ConstructionCopiesTheRecordsIntoABufferOfItsOwn)
{
    Make(1, 3, 5);
    ASSERT_NE(table->buffer, nullptr);
    EXPECT_NE(static_cast<void *>(table->buffer), static_cast<void *>(values.data()));
    EXPECT_EQ(ValueAt(2), 20);
    EXPECT_EQ(ValueAt(3), 0) << "the space beyond the records is zero";
    std::int16_t count = -1;
    EXPECT_EQ(table->GetData(&count), table->buffer);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(table->IsKindOf(ID_TABLE));
    EXPECT_TRUE(table->status & OBJS_DISPLAY_ONLY);
}

TEST_F(Table, SetDataGrowsAnOwnedBufferAndOnlyRecordsTheCapacityOfACallersOne)
{
    Make(1, 2, 2);
    table->SetData(nullptr, -1, 4);
    EXPECT_EQ(table->maxRecords, 4);
    EXPECT_EQ(ValueAt(0), 0);
    EXPECT_EQ(ValueAt(1), 10);
    EXPECT_EQ(ValueAt(2), 0);
    EXPECT_EQ(ValueAt(3), 0);

    ROW caller[3] = {{7}, {8}, {9}};
    UIW_TABLE borrowed(0, 0, 20, 10, 1, sizeof(ROW), 3, caller, 3, 0, OBJF_NO_COPY);
    EXPECT_EQ(static_cast<void *>(borrowed.buffer), static_cast<void *>(caller));
    borrowed.SetData(nullptr, -1, 10);
    EXPECT_EQ(borrowed.maxRecords, 10);
    EXPECT_EQ(static_cast<void *>(borrowed.buffer), static_cast<void *>(caller));
}

TEST_F(Table, TheRecordWindowFollowsItsRecordIntoANewBufferWhileTheTableIsOffTheScreen)
{
    // A table taken off the screen keeps its record window, which still stores into its
    // record when it next leaves it (an insert sends the leave at once): the bytes it
    // points at must be the record's in the buffer the table has then.
    Make(1, 3, 3);
    Show();
    table->SetCurrent(1);
    window->HandleEvent(UI_EVENT(SYS_DETACH, 0));
    ASSERT_EQ(table->screenId, 0);
    table->SetData(nullptr, -1, 10);
    EXPECT_EQ(record->index, 1);
    EXPECT_EQ(record->data, table->buffer + sizeof(ROW));

    ROW caller[4] = {{7}, {8}, {9}, {6}};
    UIW_TABLE borrowed(0, 0, 20, 10, 1, sizeof(ROW), 3, caller, 3, 0, OBJF_NO_COPY);
    auto *borrowedRecord = new UIW_TABLE_RECORD(5, 1, LogProtocol, 0);
    borrowed.AddObject(borrowedRecord);
    borrowed.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    borrowed.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    borrowed.SetCurrent(2);
    borrowed.HandleEvent(UI_EVENT(SYS_DETACH, 0));
    // The caller's own records handed again keep the record window on its record; other
    // records in their place leave it on none, so that the fields of the old record are
    // not stored over a new one.
    borrowed.SetData(caller, 4, 4);
    EXPECT_EQ(borrowedRecord->data, &caller[2]);
    ROW replacement[4] = {{1}, {2}, {3}, {4}};
    borrowed.SetData(replacement, 4, 4);
    EXPECT_EQ(borrowedRecord->data, nullptr);
}

TEST_F(Table, SetDataNeverCopiesMoreRecordsThanTheBufferHolds)
{
    Make(1, 0, 2);
    ROW more[5] = {{1}, {2}, {3}, {4}, {5}};
    EXPECT_EQ(table->SetData(more, 5, -1), 2);
    EXPECT_EQ(ValueAt(1), 2);

    // Without any capacity nothing is allocated: the records are only counted.
    UIW_TABLE empty(0, 0, 20, 10, 1, sizeof(ROW), 0, nullptr, 0, 0, 0);
    EXPECT_EQ(empty.SetData(more, 5, -1), 5);
    EXPECT_EQ(empty.buffer, nullptr);
}

TEST_F(Table, SetDataBringsTheCurrentRecordBackAndReloadsItWhenShown)
{
    Make(1, 8, 8);
    Show();
    table->SetCurrent(5);
    protocolCalls.clear();
    table->SetData(nullptr, 2, -1);
    EXPECT_EQ(table->current, 1);
    ASSERT_FALSE(Loaded(false).empty());
    EXPECT_EQ(Loaded(false).front(), 1);
    EXPECT_EQ(record->index, 1);
    EXPECT_EQ(record->data, table->buffer + sizeof(ROW));
}

TEST_F(Table, InsertRecordMovesTheLaterRecordsUpAndAFullBufferTakesNothing)
{
    Make(1, 3, 4);
    Show();
    const ROW inserted = {99};
    table->InsertRecord(1, &inserted);
    EXPECT_EQ(table->records, 4);
    EXPECT_EQ(ValueAt(0), 0);
    EXPECT_EQ(ValueAt(1), 99);
    EXPECT_EQ(ValueAt(2), 10);
    EXPECT_EQ(ValueAt(3), 20);

    protocolCalls.clear();
    table->InsertRecord(0, &inserted);
    EXPECT_EQ(table->records, 4);
    EXPECT_EQ(ValueAt(0), 0);
    ASSERT_EQ(protocolCalls.size(), 1u) << "only the record window's leave";
    EXPECT_EQ(protocolCalls[0].ccode, SYS_LOSE_CURRENT);
}

TEST_F(Table, InsertAndDeleteOutsideTheRecordsChangeNothing)
{
    Make(1, 3, 5);
    const ROW inserted = {99};
    for (std::int16_t index : {-1, 4})
    {
        table->InsertRecord(index, &inserted);
        EXPECT_EQ(table->records, 3) << index;
        table->DeleteRecord(index);
        EXPECT_EQ(table->records, 3) << index;
    }
    table->DeleteRecord(3);
    EXPECT_EQ(table->records, 3);
    EXPECT_EQ(ValueAt(2), 20);

    // A record inserted without bytes is all zero.
    reinterpret_cast<ROW *>(table->buffer)[3].value = 77;
    table->InsertRecord(3, nullptr);
    EXPECT_EQ(table->records, 4);
    EXPECT_EQ(ValueAt(3), 0);
}

TEST_F(Table, WithoutABufferRecordsAreStillCountedAndTheRecordGetsNoBytes)
{
    Make(1, 0, 0);
    Show();
    table->InsertRecord(0, nullptr);
    table->InsertRecord(1, nullptr);
    EXPECT_EQ(table->records, 2);
    EXPECT_EQ(table->buffer, nullptr);
    EXPECT_EQ(record->data, nullptr);
}

TEST_F(Table, DeleteRecordKeepsTheCurrentRecordOrItsPlace)
{
    struct CASE
    {
        std::int16_t current, deleted;
        std::int16_t expectedCurrent;
        std::int16_t expectedShown; // the value the record window then shows
    } cases[] = {
        {1, 3, 1, 10}, // after the current one: nothing changes
        {3, 1, 2, 30}, // before it: the current record moves down with it
        {2, 2, 2, 30}, // the current one: the next takes its place
        {4, 4, 3, 30}, // the last and current one: back by one
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.deleted);
        Make(1, 5, 5);
        Show();
        table->SetCurrent(c.current);
        table->DeleteRecord(c.deleted);
        EXPECT_EQ(table->records, 4);
        EXPECT_EQ(table->current, c.expectedCurrent);
        ASSERT_NE(record->data, nullptr);
        EXPECT_EQ(static_cast<const ROW *>(record->data)->value, c.expectedShown);
    }
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

TEST_F(Table, KeysMoveWithinTheGridAndNeverToACellWithoutARecord)
{
    struct CASE
    {
        std::int16_t columns, records, from;
        EVENT_TYPE key;
        std::int16_t to;
    } cases[] = {
        {3, 7, 3, ACT_DOWN, 6},     {3, 7, 4, ACT_DOWN, 4},       {3, 7, 5, ACT_DOWN, 5},
        {3, 7, 6, ACT_RIGHT, 6},    {3, 7, 2, ACT_NEXT, 0},       {3, 7, 3, ACT_PREVIOUS, 5},
        {3, 7, 6, ACT_PREVIOUS, 6}, {3, 7, 0, ACT_LEFT, 0},       {3, 7, 4, ACT_UP, 1},
        {3, 7, 1, ACT_RIGHT, 2},    {1, 5, 2, ACT_NEXT, 2},       {1, 5, 2, ACT_PREVIOUS, 2},
        {1, 5, 2, ACT_DOWN, 3},     {3, 10, 1, ACT_PAGE_DOWN, 8}, {3, 2, 0, ACT_PAGE_DOWN, 0},
        {3, 10, 7, ACT_PAGE_UP, 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.records << " records, from "
                                        << c.from << " key " << c.key);
        Make(c.columns, c.records, c.records);
        Show();
        table->SetCurrent(c.from);
        EXPECT_EQ(table->HandleEvent(UI_EVENT(c.key, 0)), c.key);
        EXPECT_EQ(table->current, c.to);
        EXPECT_EQ(record->index, c.to);
    }
}

TEST_F(Table, SetCurrentLeavesTheOldRecordMovesTheWindowToTheCellAndLoadsIt)
{
    Make(3, 7, 7);
    Show();
    protocolCalls.clear();
    table->SetCurrent(4);
    // Column 1, row 1 of cells five wide and one high.
    EXPECT_EQ(Describe(record->relativeRegion), Describe({5, 1, 9, 1}));
    EXPECT_EQ(Describe(record->region), Describe({5, 1, 9, 1}));
    ASSERT_GE(protocolCalls.size(), 2u);
    EXPECT_EQ(protocolCalls[0].ccode, SYS_LOSE_CURRENT);
    EXPECT_EQ(protocolCalls[0].index, 0);
    EXPECT_EQ(protocolCalls[1].ccode, SYS_RECORD_DATA);
    EXPECT_EQ(protocolCalls[1].index, 4);
    EXPECT_EQ(static_cast<const ROW *>(protocolCalls[1].data)->value, 40);
}

// ---------------------------------------------------------------------------------------
// Pointer
// ---------------------------------------------------------------------------------------

TEST_F(Table, APressSelectsTheRecordOfItsCellAndNothingWhereNoRecordIs)
{
    struct CASE
    {
        UI_POINT point;
        std::int16_t expected;
    } cases[] = {
        {{6, 1}, 4},  // column 1, row 1
        {{11, 2}, 0}, // the cell of record 8: no record
        {{6, 2}, 0},  // the cell of record 7 of seven: no record
        {{17, 0}, 0}, // right of the last column: no cell at all
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Describe(UI_RECT{c.point.column, c.point.line, 0, 0}));
        Make(3, 7, 7);
        Show();
        EXPECT_EQ(table->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, c.point)), ACT_PRESS_BEGIN);
        EXPECT_EQ(table->current, c.expected);
        EXPECT_EQ(record->index, c.expected);
    }
}

// Scrolled right by records, the grid starts at the first shown column: right of its
// last column lies a cleared strip, where a press once selected a record of the next row.
TEST_F(Table, APressRightOfAGridScrolledByRecordsSelectsNothing)
{
    struct CASE
    {
        std::int16_t column;
        std::int16_t expected;
    } cases[] = {
        {1, 4},  // the cell of record 4, the first column shown
        {6, 5},  // record 5, the last column
        {10, 0}, // the strip right of it: no record
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.column);
        // Six columns of five cells in a table twelve wide: three columns fit.
        Make(6, 12, 12, 12, 10, 5, 1);
        Show();
        UI_SCROLL_STATE right = {0, 0, 0, 0, 4};
        UI_EVENT scroll(SYS_SCROLL_HORIZONTAL, 0, right);
        table->HandleScroll(scroll);
        ASSERT_EQ(table->firstShown, 4);
        table->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{c.column, 0}));
        EXPECT_EQ(table->current, c.expected);
        EXPECT_EQ(record->index, c.expected);
    }
}

TEST_F(Table, ANonSelectableTableIgnoresPresses)
{
    Make(3, 7, 7, 20, 10, 5, 1, OBJF_NON_SELECTABLE);
    Show();
    table->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{6, 1}));
    EXPECT_EQ(table->current, 0);
}

// ---------------------------------------------------------------------------------------
// The record window and the requests
// ---------------------------------------------------------------------------------------

TEST_F(Table, AtSetUpTheRecordRegistersWithADrawCopyAndAttachLoadsRecordZero)
{
    Make(1, 3, 3);
    Show();
    EXPECT_EQ(table->recordWindow, record);
    ASSERT_NE(table->drawCopy, nullptr);
    EXPECT_EQ(table->drawCopy->isCopy, 1);
    EXPECT_EQ(table->drawCopy->parent, table);
    EXPECT_EQ(record->index, 0);
    EXPECT_EQ(record->data, table->buffer);

    // A later set-up hands over a fresh copy; the old one is deleted (the sanitizer
    // build would see a leak or a double delete).
    UIW_TABLE_RECORD *first = table->drawCopy;
    table->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_NE(table->drawCopy, nullptr);
    EXPECT_NE(table->drawCopy, first);

    // The same copy handed over again is kept.
    UIW_TABLE_RECORD *same = table->drawCopy;
    table->Query(QUERY_SET_DRAW_RECORD, same, 0);
    EXPECT_EQ(table->drawCopy, same);
    EXPECT_EQ(same->isCopy, 1);
}

// A shown table attached again (a flags change sets it up and attaches it anew) keeps its
// current record in the record window's cell: once it went back to record 0 and loaded
// record 0's fields into the cell of the record that had been current.
TEST_F(Table, AttachedAgainTheTableKeepsItsCurrentRecordInItsCell)
{
    Make(3, 7, 7);
    Show();
    table->SetCurrent(4);
    protocolCalls.clear();
    table->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    table->HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(table->current, 4);
    EXPECT_EQ(table->firstShown, 0);
    EXPECT_EQ(record->index, 4);
    EXPECT_EQ(Loaded(false), std::vector<std::int16_t>{4});
    EXPECT_EQ(Describe(record->region), Describe({5, 1, 9, 1}));

    // Taken off the screen and shown again, it starts at record 0.
    window->HandleEvent(UI_EVENT(SYS_DETACH, 0));
    table->HandleEvent(UI_EVENT(SYS_DETACH, 0));
    Show();
    EXPECT_EQ(table->current, 0);
    EXPECT_EQ(record->index, 0);
}

TEST_F(Table, RequestsAnswerTheTablesFlagsCountsAndSizes)
{
    Make(3, 7, 7, 20, 10, 5, 2);
    std::int16_t value = -1;
    table->Query(QUERY_GET_COLUMNS, &value, 0);
    EXPECT_EQ(value, 3);
    table->Query(QUERY_GET_RECORD_COUNT, &value, 0);
    EXPECT_EQ(value, 7);
    table->Query(QUERY_GET_ROW_HEADER_WIDTH, &value, 0);
    EXPECT_EQ(value, 0) << "no row header";
    table->Query(QUERY_GET_COLUMN_HEADER_HEIGHT, &value, 0);
    EXPECT_EQ(value, 0);
    table->Query(QUERY_GET_RECORD_WIDTH, &value, 0);
    EXPECT_EQ(value, 0) << "the record has not registered yet";
    Show();
    table->Query(QUERY_GET_RECORD_WIDTH, &value, 0);
    EXPECT_EQ(value, 5);
    table->Query(QUERY_GET_RECORD_HEIGHT, &value, 0);
    EXPECT_EQ(value, 2);

    std::uint16_t bits = TBLF_RECORD_BORDERS;
    table->Query(QUERY_SET_FLAGS, &bits, ID_TABLE);
    EXPECT_EQ(table->tableFlags, TBLF_RECORD_BORDERS);
    EXPECT_EQ(table->Query(QUERY_GET_FLAGS, nullptr, 0), &table->tableFlags);
    table->Query(QUERY_CLEAR_FLAGS, &bits, 0);
    EXPECT_EQ(table->tableFlags, 0);
}

TEST_F(Table, RecordBordersReachTheRecordAndItsCopyAtSetUp)
{
    Make(1, 3, 3);
    table->tableFlags = TBLF_RECORD_BORDERS;
    Show();
    EXPECT_TRUE(record->flags & OBJF_BORDER);
    ASSERT_NE(table->drawCopy, nullptr);
    EXPECT_TRUE(table->drawCopy->flags & OBJF_BORDER);
}

TEST_F(Table, ObjectsAddedToATableLandInItsRecordAndHeadersInItsSupportList)
{
    Make(1, 3, 3);
    Show();
    auto *field = new RECORDER(u"field");
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    add.detail.payload = field;
    table->HandleEvent(add);
    EXPECT_EQ(field->parent, record);

    auto *header = new UIW_TABLE_HEADER(HDRF_COLUMN, sizeof(ROW), 3, nullptr, 0);
    add.detail.payload = header;
    table->HandleEvent(add);
    EXPECT_EQ(header->parent, table);
    EXPECT_EQ(table->supportList.PositionOf(header), 0);
}

// Without a record window nothing takes an object added or removed: the table says so.
TEST_F(Table, AddingOrRemovingWithoutARecordWindowFails)
{
    UIW_TABLE bare(0, 0, 20, 10, 1, static_cast<std::int16_t>(sizeof(ROW)), 0, nullptr, 0, 0, 0);
    RECORDER field(u"field");
    for (EVENT_TYPE type : {SYS_ADD_OBJECT, SYS_REMOVE_OBJECT})
    {
        UI_EVENT event(type, 0);
        event.detail.payload = &field;
        EXPECT_EQ(bare.HandleEvent(event), -1) << type;
    }
    EXPECT_EQ(field.parent, nullptr);
}

// ---------------------------------------------------------------------------------------
// Stored record
// ---------------------------------------------------------------------------------------

TEST_F(Table, TheStoredRecordKeepsFlagsColumnsAndSizeButNoData)
{
    OPEN_STORAGE storage{u"tables", TRV_OPEN_MEMORY};
    UI_ITEM objects[] = {
        {ID_TABLE_RECORD, TRV_VOIDF(UIW_TABLE_RECORD::New), UIW_TABLE_RECORD::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    UI_WINDOW_OBJECT::objectTable = objects;
    Make(4, 3, 3);
    table->tableFlags = TBLF_RECORD_BORDERS;
    {
        TRV_STORED_OBJECT object(&storage, u"table", ID_TABLE, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        table->WriteObject(nullptr, &storage, &object, nullptr, nullptr);
        ASSERT_EQ(object.error, 0);
    }
    TRV_STORED_OBJECT_VIEW object(&storage, u"table");
    UIW_TABLE read(nullptr, &storage, &object, nullptr, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    EXPECT_EQ(read.tableFlags, TBLF_RECORD_BORDERS);
    EXPECT_EQ(read.columns, 4);
    EXPECT_EQ(read.recordSize, static_cast<std::int16_t>(sizeof(ROW)));
    EXPECT_EQ(read.records, 0);
    EXPECT_EQ(read.maxRecords, 0);
    EXPECT_EQ(read.buffer, nullptr);
    ASSERT_EQ(read.Length(), 1);
    EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(read.first)->IsKindOf(ID_TABLE_RECORD));
}

} // namespace
