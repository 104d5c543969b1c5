// The table's view: the scroll ranges in record and cell mode, scrolling by records and
// by cells, keeping the current record in view, painting the visible records through the
// draw copy, and the placement of children on both displays.
#include "controls/table.hpp"

#include "controls/scroll_bar.hpp"

#include "tests/controls/table_fixture.hpp"

#include <gtest/gtest.h>

namespace
{

using TableScroll = TABLE_TEST;

UI_EVENT Scroll(EVENT_TYPE type, std::int16_t delta)
{
    UI_SCROLL_STATE state = {0, 0, 0, 0, delta};
    return UI_EVENT(type, 0, state);
}

// ---------------------------------------------------------------------------------------
// Ranges
// ---------------------------------------------------------------------------------------

TEST_F(TableScroll, RecordModeRangesCountRowsAndColumnsOfRecords)
{
    struct CASE
    {
        std::int16_t columns, records, height;
        std::int16_t showing, maximum;
    } cases[] = {
        {1, 25, 10, 10, 16}, // 25 - 10 + 1
        {3, 7, 2, 2, 1},     // the partly filled third row is reached by the + 1
        {1, 3, 10, 10, 0},   // never below 0
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.records);
        Make(c.columns, c.records, c.records, 20, c.height);
        Show();
        EXPECT_EQ(table->verticalScroll.showing, c.showing);
        EXPECT_EQ(table->verticalScroll.maximum, c.maximum);
        EXPECT_EQ(table->verticalScroll.delta, 1);
        EXPECT_EQ(table->verticalScroll.current, 0);
        // Four columns of five fit the twenty cells.
        EXPECT_EQ(table->horizontalScroll.showing, 4);
        EXPECT_EQ(table->horizontalScroll.maximum, std::max(0, c.columns - 4 + 1));
    }
}

TEST_F(TableScroll, ScrollingByRecordsMovesTheFirstShownRecordAndTheRecordWindow)
{
    Make(1, 25, 25);
    Show();
    UI_EVENT down = Scroll(SYS_SCROLL_VERTICAL, 3);
    table->HandleScroll(down);
    EXPECT_EQ(table->firstShown, 3);
    EXPECT_EQ(table->verticalScroll.current, 3);
    EXPECT_EQ(record->relativeRegion.top, -3);
    EXPECT_EQ(table->scrollRegion.top, 0);

    // Clamped at both ends.
    UI_EVENT far = Scroll(SYS_SCROLL_VERTICAL, 100);
    table->HandleScroll(far);
    EXPECT_EQ(table->firstShown, 16);
    UI_EVENT back = Scroll(SYS_SCROLL_VERTICAL, -100);
    table->HandleScroll(back);
    EXPECT_EQ(table->firstShown, 0);
    EXPECT_EQ(record->relativeRegion.top, 0);
}

TEST_F(TableScroll, ARecordTallerThanTheClientAreaScrollsByCells)
{
    // Two records of 5 lines in a client area of 3 lines.
    Make(1, 2, 2, 20, 3, 5, 5);
    Show();
    EXPECT_EQ(table->verticalScroll.showing, 3);
    EXPECT_EQ(table->verticalScroll.maximum, 2 * 5 - 3);
    EXPECT_EQ(table->verticalScroll.delta, 1);
    UI_EVENT down = Scroll(SYS_SCROLL_VERTICAL, 2);
    table->HandleScroll(down);
    EXPECT_EQ(table->firstShown, 0);
    EXPECT_EQ(table->scrollRegion.top, -2);
    EXPECT_EQ(record->region.top, -2);
    UI_EVENT far = Scroll(SYS_SCROLL_VERTICAL, 50);
    table->HandleScroll(far);
    EXPECT_EQ(table->scrollRegion.top, -7) << "never beyond the maximum";
}

TEST_F(TableScroll, FewerRecordsScrollBackIntoTheNewRange)
{
    Make(1, 25, 25);
    Show();
    table->SetCurrent(20);
    ASSERT_EQ(table->firstShown, 11);
    table->SetData(nullptr, 12, -1);
    EXPECT_EQ(table->current, 11);
    EXPECT_EQ(table->verticalScroll.maximum, 3);
    EXPECT_EQ(table->verticalScroll.current, 3);
    EXPECT_EQ(table->firstShown, 3);
}

TEST_F(TableScroll, TheBarShowsTheRangeAndTheRowHeaderScrollsWithTheTable)
{
    Make(1, 25, 25);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 10, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    table->AddObject(bar);
    auto *rows = new UIW_TABLE_HEADER(HDRF_ROW, sizeof(ROW), 25, nullptr, 0);
    rows->AddObject(new UIW_TABLE_RECORD(3, 1, nullptr, 0));
    table->AddObject(rows);
    Show();
    EXPECT_EQ(table->verticalScrollBar, bar);
    EXPECT_EQ(bar->scrollState.maximum, table->verticalScroll.maximum);
    EXPECT_EQ(bar->scrollState.showing, table->verticalScroll.showing);
    ASSERT_EQ(rows->records, 25);

    UI_EVENT down = Scroll(SYS_SCROLL_VERTICAL, 3);
    table->HandleScroll(down);
    EXPECT_EQ(table->firstShown, 3);
    EXPECT_EQ(bar->scrollState.current, 3);
    EXPECT_EQ(rows->firstShown, 3);
}

// ---------------------------------------------------------------------------------------
// The current record in view
// ---------------------------------------------------------------------------------------

TEST_F(TableScroll, SetCurrentScrollsTheRecordIntoViewAndBack)
{
    Make(1, 25, 25);
    Show();
    table->SetCurrent(14);
    EXPECT_EQ(table->firstShown, 5) << "the record shows on the last line";
    EXPECT_EQ(record->region.top, 9);
    table->SetCurrent(2);
    EXPECT_EQ(table->firstShown, 2);
    EXPECT_EQ(record->region.top, 0);
}

TEST_F(TableScroll, ARecordAsLargeAsTheClientAreaIsScrolledRightButNotDown)
{
    // Vertically: a record exactly as high as the client area is in cell mode and is not
    // scrolled down.
    Make(1, 3, 3, 20, 4, 5, 4);
    Show();
    table->SetCurrent(1);
    EXPECT_EQ(table->scrollRegion.top, 0);
    EXPECT_EQ(table->verticalScroll.current, 0);

    // Horizontally: as wide as the client area, and scrolled right.
    Make(3, 3, 3, 5, 10, 5, 1);
    Show();
    table->SetCurrent(1);
    EXPECT_EQ(table->horizontalScroll.current, 5);
    EXPECT_EQ(table->scrollRegion.left, -5);
    EXPECT_EQ(record->region.left, 0);
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

TEST_F(TableScroll, TheVisibleRecordsArePaintedThroughTheDrawCopy)
{
    FILL_SCREEN screen{true};
    Make(3, 7, 7);
    Show(screen);
    protocolCalls.clear();
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, table->region), SYS_SHOW_ACTIVE);
    EXPECT_EQ(Loaded(true), (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(Loaded(false).empty());
    // Each record fills its own background; the table then clears the two cells of the
    // last row without a record, below the three rows and right of the three columns.
    ASSERT_EQ(screen.fills.size(), 10u);
    EXPECT_EQ(Describe(screen.fills[7]), Describe({5, 2, 14, 2}));
    EXPECT_EQ(Describe(screen.fills[8]), Describe({0, 3, 19, 9}));
    EXPECT_EQ(Describe(screen.fills[9]), Describe({15, 0, 19, 3}));

    // Only the columns that meet the area, down to its last row.
    protocolCalls.clear();
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, UI_RECT{6, 1, 7, 1}), SYS_SHOW_ACTIVE);
    EXPECT_EQ(Loaded(true), (std::vector<std::int16_t>{1, 4}));
}

TEST_F(TableScroll, AnAreaRightOfTheLastColumnIsOnlyCleared)
{
    FILL_SCREEN screen{true};
    Make(3, 7, 7);
    Show(screen);
    protocolCalls.clear();
    screen.fills.clear();
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, UI_RECT{16, 0, 19, 9}), SYS_SHOW_ACTIVE);
    EXPECT_TRUE(Loaded(true).empty());
    ASSERT_FALSE(screen.fills.empty());
    EXPECT_EQ(screen.fills.back().left, 16);
    EXPECT_EQ(screen.fills.back().right, 19);
}

TEST_F(TableScroll, WithoutADrawCopyTheWholeClientAreaIsCleared)
{
    FILL_SCREEN screen{true};
    UI_WINDOW_OBJECT::display = &screen;
    UIW_TABLE bare(0, 0, 20, 10, 3, sizeof(ROW), 7, nullptr, 7, 0, 0);
    bare.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    bare.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    screen.fills.clear();
    bare.Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, bare.region), SYS_SHOW_ACTIVE);
    ASSERT_FALSE(screen.fills.empty());
    EXPECT_EQ(Describe(screen.fills[0]), Describe({0, 0, 19, 9}));
}

TEST_F(TableScroll, InAnEditedWindowOnlyTheLiveRecordIsShown)
{
    FILL_SCREEN screen{true};
    Make(3, 7, 7);
    window->status |= OBJS_EDIT_MODE;
    Show(screen);
    protocolCalls.clear();
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, table->region), SYS_SHOW_ACTIVE);
    EXPECT_TRUE(Loaded(true).empty());
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

TEST_F(TableScroll, ChildrenAreInsetOnlyOnTheGraphicsDisplay)
{
    Make(1, 3, 3, 20, 10, 5, 1);
    Show(textScreen);
    EXPECT_EQ(Describe(record->region), Describe({0, 0, 4, 0}));

    // Graphics: the window's placement, the space above taken back, and 2 more (4 with
    // a border) to the right and below.
    Make(1, 3, 3, 20, 10, 5, 1);
    Show(graphicsScreen);
    UI_RECT placed = record->region;
    table->PlaceChild(record);
    EXPECT_EQ(Describe(record->region), Describe(placed));
    const UI_RECT client = Client(*table);
    EXPECT_EQ(record->region.left, client.left + record->relativeRegion.left);
    EXPECT_EQ(record->region.top, client.top + record->relativeRegion.top - graphicsScreen.spaceAbove);
    EXPECT_EQ(record->region.Width(), record->relativeRegion.Width() + 2);
    EXPECT_EQ(record->region.Height(), record->relativeRegion.Height() + 2);
}

TEST_F(TableScroll, ATableWithoutColumnsOrWithAnEmptyRecordShowsNothing)
{
    FILL_SCREEN screen{true};
    Make(0, 5, 5);
    Show(screen);
    table->SetCurrent(3);
    table->HandleEvent(UI_EVENT(ACT_DOWN, 0));
    UI_EVENT down = Scroll(SYS_SCROLL_VERTICAL, 2);
    table->HandleScroll(down);
    EXPECT_EQ(table->firstShown, 0);
    protocolCalls.clear();
    table->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, table->region), SYS_SHOW_ACTIVE);
    EXPECT_TRUE(Loaded(true).empty());
}

TEST_F(TableScroll, RecordsAddedToAShownTableAreReachedByTheViewAndTheRowHeader)
{
    // Records appended to a shown table: the current one, the last, is scrolled into view
    // inside the table, and the row header counts the new rows and scrolls with it.
    Make(1, 10, 20);
    auto *rows = new UIW_TABLE_HEADER(HDRF_ROW, sizeof(ROW), 20, nullptr, 0);
    rows->AddObject(new UIW_TABLE_RECORD(3, 1, nullptr, 0));
    table->AddObject(rows);
    Show();
    for (int i = 0; i < 5; ++i)
    {
        const ROW added = {static_cast<std::int16_t>(100 + i)};
        table->InsertRecord(table->records, &added);
    }
    EXPECT_EQ(table->current, 14);
    EXPECT_EQ(table->verticalScroll.maximum, 15 - 10 + 1);
    EXPECT_EQ(table->firstShown, 5);
    EXPECT_GE(record->region.top, table->region.top);
    EXPECT_LE(record->region.bottom, table->region.bottom);
    EXPECT_EQ(rows->records, 15);
    EXPECT_EQ(rows->firstShown, 5);

    // Deleted again: the view comes back within the fewer records, the header with it.
    for (int i = 0; i < 5; ++i)
        table->DeleteRecord(static_cast<std::int16_t>(table->records - 1));
    EXPECT_EQ(table->current, 9);
    EXPECT_EQ(table->verticalScroll.maximum, 1);
    EXPECT_LE(table->firstShown, 1);
    EXPECT_EQ(rows->records, 10);
    EXPECT_EQ(rows->firstShown, table->firstShown);
    EXPECT_LE(record->region.bottom, table->region.bottom);
}

} // namespace
