// A table on the text screen with an application's record protocol: the visible records
// painted with their values through the draw copy, and an edit in the live record stored
// back into the table's bytes when the current record moves on.
#include "controls/string.hpp"
#include "controls/table.hpp"
#include "controls/table_record.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct NUMBER
{
    std::int16_t value;
};

// The application's side: one string field shows the record's number.
EVENT_TYPE BindNumber(UI_WINDOW_OBJECT *object, UI_EVENT &event, EVENT_TYPE ccode)
{
    auto *record = static_cast<UIW_TABLE_RECORD *>(object);
    auto *number = static_cast<NUMBER *>(event.detail.payload);
    auto *field = static_cast<UIW_STRING *>(static_cast<UI_WINDOW_OBJECT *>(record->first));
    if (!number || !field) return ccode;
    if (ccode == SYS_RECORD_DATA)
    {
        const std::string digits = std::to_string(number->value);
        const std::u16string text(digits.begin(), digits.end());
        field->SetText(text.c_str(), -1);
    }
    else if (ccode == SYS_LOSE_CURRENT)
    {
        int value = 0;
        for (const TRV_ICHAR *c = field->GetText(); c && *c >= u'0' && *c <= u'9'; ++c)
            value = value * 10 + (*c - u'0');
        number->value = static_cast<std::int16_t>(value);
    }
    return ccode;
}

class TableDisplay : public WINDOW_EVENT_TEST
{
protected:
    TableDisplay()
    {
        UI_WINDOW_OBJECT::objectTable = objects;
        for (int i = 0; i < 7; ++i)
            numbers[i].value = static_cast<std::int16_t>(11 * i);
        table = new UIW_TABLE(0, 0, 15, 5, 3, sizeof(NUMBER), 7, numbers, 7, 0, 0);
        record = new UIW_TABLE_RECORD(5, 1, BindNumber, 0);
        record->AddObject(new UIW_STRING(0, 0, 4, u"", 4));
        table->AddObject(record);
        window.AddObject(table);
    }

    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        screen->AssignScreenArea(window.screenId, 0, 0, 79, 24);
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }

    const NUMBER &Stored(int index) const { return reinterpret_cast<const NUMBER *>(table->buffer)[index]; }
    // The record window's one field.
    UIW_STRING *Field() const
    {
        return static_cast<UIW_STRING *>(static_cast<UI_WINDOW_OBJECT *>(record->first));
    }
    // The values of every record the table holds.
    std::vector<std::int16_t> StoredValues() const
    {
        std::vector<std::int16_t> stored;
        for (int i = 0; i < table->records; ++i)
            stored.push_back(Stored(i).value);
        return stored;
    }
    // The three lines of cells of the table on the screen.
    std::vector<std::string> Lines() { return {Text(0, 0, 14), Text(1, 0, 14), Text(2, 0, 14)}; }

    UI_ITEM objects[2] = {
        {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    NUMBER numbers[7] = {};
    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_TABLE *table = nullptr;
    UIW_TABLE_RECORD *record = nullptr;
};

TEST_F(TableDisplay, EveryVisibleRecordShowsItsValueInItsCell)
{
    Show();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0    11   22   ", "33   44   55   ", "66             "}));
}

TEST_F(TableDisplay, AnEditOfTheLiveRecordIsStoredWhenTheTableMovesOn)
{
    Show();
    table->SetCurrent(4);
    UIW_STRING *field = Field();
    field->SetText(u"9", -1);
    table->HandleEvent(UI_EVENT(ACT_RIGHT, 0));
    EXPECT_EQ(table->current, 5);
    EXPECT_EQ(Stored(4).value, 9);
    EXPECT_EQ(Stored(5).value, 55);
    EXPECT_EQ(numbers[4].value, 44) << "the table keeps a copy of its own";
    table->HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, table->region));
    EXPECT_EQ(Text(1, 0, 14), "33   9    55   ");
}

TEST_F(TableDisplay, AnEditOfTheLiveRecordOutlivesTheWindowBeingAttachedAgain)
{
    // The desktop attaches its windows again when it arranges them; the table on the
    // screen keeps its current record, and what is typed into it stays typed.
    Show();
    table->SetCurrent(4);
    UIW_STRING *field = Field();
    field->SetText(u"9", -1);
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(table->current, 4);
    EXPECT_EQ(std::u16string(field->GetText()), u"9");
    table->SetCurrent(0);
    EXPECT_EQ(Stored(4).value, 9);
}

TEST_F(TableDisplay, RecordsInsertedOrDeletedBeforeTheCurrentOneLeaveEveryRecordWhereItBelongs)
{
    // The live record is edited, then the application inserts or deletes a record before
    // it: the edit goes with the record to its new place and no other record changes.
    struct CASE
    {
        bool insert;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {false, {0, 22, 33, 9, 55, 66}},
        {true, {0, 77, 11, 22, 33, 9, 55, 66}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.insert ? "insert" : "delete");
        for (int i = 0; i < 7; ++i)
            numbers[i].value = static_cast<std::int16_t>(11 * i);
        table->SetData(numbers, 7, 8);
        Show();
        table->SetCurrent(4);
        UIW_STRING *field = Field();
        field->SetText(u"9", -1);
        if (c.insert)
        {
            const NUMBER inserted = {77};
            table->InsertRecord(1, &inserted);
        }
        else
            table->DeleteRecord(1);
        // Moving on stores what the live record holds.
        table->SetCurrent(0);
        EXPECT_EQ(StoredValues(), c.expected);
    }
}

TEST_F(TableDisplay, ARecordInsertedIntoATableEmptiedOfItsRecordsKeepsItsBytes)
{
    // The live record showed a record that has gone: inserting one in its place must not
    // store the fields it still holds over the new record.
    for (const bool byDelete : {true, false})
    {
        SCOPED_TRACE(byDelete ? "emptied by deletes" : "emptied by SetData");
        for (int i = 0; i < 7; ++i)
            numbers[i].value = static_cast<std::int16_t>(11 * i);
        table->SetData(numbers, 2, 7);
        Show();
        table->SetCurrent(0);
        if (byDelete)
        {
            table->DeleteRecord(1);
            table->DeleteRecord(0);
        }
        else
            table->SetData(nullptr, 0, -1);
        ASSERT_EQ(table->records, 0);
        const NUMBER inserted = {77};
        table->InsertRecord(0, &inserted);
        EXPECT_EQ(Stored(0).value, 77);
        UIW_STRING *field = Field();
        EXPECT_EQ(std::u16string(field->GetText()), u"77");
        table->InsertRecord(1, &inserted);
        EXPECT_EQ(Stored(0).value, 77);
        EXPECT_EQ(Stored(1).value, 77);
    }
}

TEST_F(TableDisplay, RecordsHandedToAnEmptiedTableStartAtTheFirstCell)
{
    Show();
    table->SetData(nullptr, 0, -1);
    table->SetData(numbers, 3, -1);
    EXPECT_EQ(table->current, 0);
    EXPECT_EQ(record->index, 0);
    EXPECT_EQ(Describe(record->region), Describe({0, 0, 4, 0})) << "the cell of record 0, inside the table";
    EXPECT_EQ(Text(0, 0, 14), "0    11   22   ");
}

TEST_F(TableDisplay, TheCellsOfTheLastRowLeftWithoutARecordAreCleared)
{
    Show();
    table->SetData(nullptr, 5, -1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0    11   22   ", "33   44        ", "               "}));
}

TEST_F(TableDisplay, TheCellTheRecordWindowLeavesShowsWhatTheTableHoldsThere)
{
    // What the live record showed stays behind in the cell it left unless the table
    // paints that cell again: a deleted record, or typing the record does not store (a
    // record without a user function, as a table tried out in the editor has).
    struct CASE
    {
        const char *name;
        void (*act)(UIW_TABLE *, UIW_TABLE_RECORD *);
        std::vector<std::string> expected;
    } cases[] = {
        {"the current last record deleted", [](UIW_TABLE *table, UIW_TABLE_RECORD *) { table->DeleteRecord(6); },
         {"0    11   22   ", "33   44   55   ", "               "}},
        {"a key moves on from an unstored edit",
         [](UIW_TABLE *table, UIW_TABLE_RECORD *record)
         {
             record->userCallback = nullptr;
             static_cast<UIW_STRING *>(static_cast<UI_WINDOW_OBJECT *>(record->first))->SetText(u"9", -1);
             table->HandleEvent(UI_EVENT(ACT_UP, 0));
         },
         {"0    11   22   ", "9    44   55   ", "66             "}},
        {"a press moves on from an unstored edit",
         [](UIW_TABLE *table, UIW_TABLE_RECORD *record)
         {
             record->userCallback = nullptr;
             static_cast<UIW_STRING *>(static_cast<UI_WINDOW_OBJECT *>(record->first))->SetText(u"9", -1);
             table->HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{6, 0}));
         },
         {"0    9    22   ", "33   44   55   ", "66             "}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 7; ++i)
            numbers[i].value = static_cast<std::int16_t>(11 * i);
        record->userCallback = BindNumber;
        table->SetData(numbers, 7, -1);
        Show();
        table->SetCurrent(6);
        c.act(table, record);
        EXPECT_EQ(Lines(), c.expected);
    }
}

TEST_F(TableDisplay, RecordsHandedToATableOffTheScreenAreNotOverwrittenByTheFieldsShownBefore)
{
    // The table was shown with record 4 in its record window, then taken off the screen;
    // the application hands it new records and inserts one before record 4.
    Show();
    table->SetCurrent(4);
    window.HandleEvent(UI_EVENT(SYS_DETACH, 0));
    NUMBER fresh[7];
    for (int i = 0; i < 7; ++i)
        fresh[i].value = static_cast<std::int16_t>(100 + i);
    table->SetData(fresh, 6, -1);
    const NUMBER inserted = {77};
    table->InsertRecord(0, &inserted);
    EXPECT_EQ(StoredValues(), (std::vector<std::int16_t>{77, 100, 101, 102, 103, 104, 105}));
}

} // namespace
