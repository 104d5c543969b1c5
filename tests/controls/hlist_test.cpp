// The horizontal list: cells from item arrays, the column layout and its scroll range,
// the keys between rows and columns, paging, the typed-letter search, a list scrolled
// back after it shrank, a drop from a vertical list, the requests passed to the current
// item, and the stored record.
#include "controls/hlist.hpp"

#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/vlist.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The library's own object table, before the fixtures put in the empty one.
UI_ITEM *const LIBRARY_TABLE = UI_WINDOW_OBJECT::objectTable;

// Returns a copy, so the result stays valid after the item is changed or deleted. An item that
// answers null counts as an empty text.
std::u16string TextOf(UI_LIST_NODE *item)
{
    const auto *text = static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr, 0));
    return text ? std::u16string(text) : std::u16string();
}

std::vector<std::u16string> Texts(const UIW_WINDOW &list)
{
    std::vector<std::u16string> texts;
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        texts.push_back(TextOf(node));
    return texts;
}

// Positions count from zero. The cast is unchecked: the lists here hold window objects only.
UI_WINDOW_OBJECT *Item(const UIW_WINDOW &list, int position)
{
    return static_cast<UI_WINDOW_OBJECT *>(list.NodeAt(static_cast<std::int16_t>(position)));
}

class HzList : public WINDOW_EVENT_TEST
{
protected:
    // A list of count items "i0", "i1" ... at (left, 0) of the window, with cells five
    // columns wide.
    UIW_HZ_LIST *AddList(int count, std::int16_t width, std::int16_t lines, std::int16_t left = 0,
                         std::uint16_t advancedFlags = 0)
    {
        // The list is filled and added to the window but not laid out yet. A test can still add a
        // scroll bar or change the cell width before it calls Show.
        auto *list = new UIW_HZ_LIST(left, 0, width, lines, 5, 1, nullptr, 0, 0, advancedFlags);
        for (int i = 0; i < count; ++i)
        {
            // The number is a single character, a digit for the first ten items. The tests with
            // twelve items compare positions, not texts.
            const std::u16string text = u"i" + std::u16string(1, static_cast<char16_t>(u'0' + i));
            list->AddObject(new UIW_STRING(0, 0, 5, text.c_str()));
        }
        window.AddObject(list);
        return list;
    }
    // Runs the events that lay out and draw whatever the window holds by then. The column counts
    // and scroll ranges are read after this, so the lists have to be added first.
    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
    }
    static int Current(const UIW_WINDOW &list) { return list.PositionOf(list.current); }

    UIW_WINDOW window{0, 0, 60, 12, 0, 0};
};

TEST_F(HzList, ItemsGiveCellsOneWiderThanTheLongestText)
{
    // A value of 1 in the first field selects the item. The entry with a null text ends the array,
    // so "never" is not added.
    UI_ITEM items[] = {{0, nullptr, u"a", 0},
                       {1, nullptr, u"bb", 0},
                       {0, nullptr, u"cccc", 0},
                       {0, nullptr, nullptr, 0},
                       {1, nullptr, u"never", 0}};
    UIW_HZ_LIST list(0, 0, 30, 4, nullptr, 1, items);
    // The longest text, "cccc", has four letters, and one more column makes five.
    EXPECT_EQ(list.cellWidth, 5);
    EXPECT_EQ(list.cellHeight, 1);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"bb", u"cccc"}));
    EXPECT_TRUE(Item(list, 1)->status & OBJS_SELECTED);
    EXPECT_FALSE(Item(list, 2)->status & OBJS_SELECTED);
    EXPECT_TRUE(Item(list, 0)->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(list.flags, OBJF_BORDER);
    EXPECT_TRUE(list.windowFlags & WINF_NO_WRAP);
    EXPECT_EQ(list.objectId, ID_HZ_LIST);
    EXPECT_TRUE(list.IsKindOf(ID_LIST));
    EXPECT_EQ(std::u16string(list.TypeName()), u"UIW_HZ_LIST");
}

TEST_F(HzList, ItemsFlowDownColumnsAndTheRangeCountsColumns)
{
    // Seven items in three lines fill columns of 3, 3 and 1. A width of 10 shows 10 / 5 = 2
    // columns, which leaves 3 - 2 = 1 step of scrolling.
    UIW_HZ_LIST *list = AddList(7, 10, 3);
    Show();
    EXPECT_EQ(list->columns, 3);
    EXPECT_EQ(list->rowsPerColumn, 3);
    EXPECT_EQ(list->horizontalScroll.showing, 2);
    EXPECT_EQ(list->horizontalScroll.maximum, 1);
    // Item 2 is the last row of the first column. Item 4 is the second row of the second column,
    // which starts five cells further right.
    EXPECT_EQ(Describe(Item(*list, 2)->region), Describe({0, 2, 4, 2}));
    EXPECT_EQ(Describe(Item(*list, 4)->region), Describe({5, 1, 9, 1}));
    // Item 6 heads the third column and lies outside the view.
    EXPECT_EQ(Text(0, 0, 9), "i0   i3   ");
    EXPECT_EQ(Text(2, 0, 9), "i2   i5   ");

    // Everything in one column: no second column starts.
    UIW_WINDOW other(0, 0, 60, 12, 0, 0);
    // One item in ten lines never reaches the bottom, so no second column starts. rowsPerColumn
    // then stays 0 while columns is 1, and code that divides by the rows has to allow for that 0.
    auto *tall = new UIW_HZ_LIST(0, 0, 20, 10, 5, 1, nullptr, 0, 0, 0);
    tall->AddObject(new UIW_STRING(0, 0, 5, u"x"));
    other.AddObject(tall);
    other.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    other.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(tall->rowsPerColumn, 0);
    EXPECT_EQ(tall->columns, 1);
    EXPECT_EQ(tall->horizontalScroll.maximum, 0);
}

TEST_F(HzList, AHorizontalScrollBarTakesTheBottomLineAndShowsTheColumns)
{
    UIW_HZ_LIST *list = AddList(8, 10, 4);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_HORIZONTAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    list->AddObject(bar);
    Show();
    ASSERT_EQ(list->horizontalScrollBar, bar);
    // The bar was made one cell in size at the top left; the layout stretches it along the bottom
    // line.
    EXPECT_EQ(Describe(bar->region), Describe({0, 3, 9, 3}));
    // The bar takes one of the four lines. Eight items in rows of three make three columns, and
    // with two in view the bar's maximum is 1.
    EXPECT_EQ(list->rowsPerColumn, 3);
    EXPECT_EQ(bar->scrollState.maximum, 1);

    // The right arrow shows the next column.
    Post(Mouse(MOUSE_LEFT_RELEASE, 9, 3));
    // The release is already waiting in the queue when the bar handles the press.
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 9, 3));
    EXPECT_EQ(list->horizontalScroll.current, 1);
    // Item 3 heads the second column, at cell 5. Scrolled by one column of five it stands at the
    // left edge.
    EXPECT_EQ(Item(*list, 3)->region.left, 0);
    EXPECT_EQ(Text(0, 0, 9), "i3   i6   ");
}

TEST_F(HzList, CellsOfNoWidthAreLaidOutWithoutDividingByThem)
{
    // A cell width of 0 would be the divisor for the number of columns in view. The list instead
    // reports its own width, 10, as showing. Two columns less ten would be negative, so the
    // maximum is held at 0.
    auto *list = new UIW_HZ_LIST(0, 0, 10, 3, 0, 1, nullptr, 0, 0, 0);
    for (const char16_t *text : {u"a", u"b", u"c", u"d"})
        list->AddObject(new UIW_STRING(0, 0, 5, text));
    window.AddObject(list);
    Show();
    EXPECT_EQ(list->columns, 2);
    EXPECT_EQ(list->horizontalScroll.showing, 10);
    EXPECT_EQ(list->horizontalScroll.maximum, 0);
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    EXPECT_EQ(Current(*list), 3);
}

TEST_F(HzList, LeftAndRightKeepTheRowAndMovingPastTheViewScrollsByAColumn)
{
    UIW_HZ_LIST *list = AddList(8, 10, 3); // columns 0-2, 3-5, 6-7
    Show();
    struct CASE
    {
        int from;
        EVENT_TYPE key;
        int to;
    } cases[] = {
        {1, ACT_RIGHT, 4}, {4, ACT_RIGHT, 7}, {7, ACT_RIGHT, 7}, {4, ACT_LEFT, 1}, {1, ACT_LEFT, 1},
        {2, ACT_DOWN, 3},  {0, ACT_UP, 0},    {7, ACT_DOWN, 7},  {5, ACT_TOP, 0},  {0, ACT_BOTTOM, 7},
    };
    // Right adds the three rows of a column, so 1 goes to 4 and then to 7, and stays where there
    // is no further column. Down runs on from the foot of a column to the head of the next, as
    // from 2 to 3.
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        // Adding an item that is already in the list makes it the current one; it is not inserted
        // twice. This sets the starting position of the case.
        list->AddObject(Item(*list, c.from));
        // Brings the starting item into view, so that a case does not depend on how far the one
        // before it scrolled.
        list->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT_COLUMN, 0));
        // The key is reported as handled even where the current item stays, as with Right on 7.
        EXPECT_EQ(list->HandleEvent(UI_EVENT(c.key, 0)), c.key);
        EXPECT_EQ(Current(*list), c.to);
        const UI_RECT &item = static_cast<UI_WINDOW_OBJECT *>(list->current)->region;
        EXPECT_GE(item.left, list->region.left);
        EXPECT_LE(item.right, list->region.right);
    }
    // At the last item the list shows its last two columns.
    EXPECT_EQ(list->horizontalScroll.current, 1);
    // The scroll region starts one column of five cells to the left, which matches a current
    // column of 1.
    EXPECT_EQ(list->scrollRegion.left, -5);
    EXPECT_EQ(Text(1, 0, 9), "i4   i7   ");
    // A request to go to the next object is not used by the list, unlike the keys above.
    EXPECT_EQ(list->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
}

TEST_F(HzList, AnItemLeftOfAShortLastColumnIsScrolledIntoViewFromARowThatColumnLacks)
{
    UIW_HZ_LIST *list = AddList(7, 5, 3); // columns 0-2, 3-5, 6; one in view
    Show();
    ASSERT_EQ(list->horizontalScroll.showing, 1);
    struct CASE
    {
        EVENT_TYPE key;
        int to;
        int column;
    } cases[] = {{ACT_BOTTOM, 6, 2}, {ACT_UP, 5, 1}, {ACT_BOTTOM, 6, 2}, {ACT_PAGE_UP, 4, 1}};
    // Item 6 is alone in its column. Up leads to item 5, in the third row of the column before, so
    // the scrolling has to go by the column and not by the row. Page Up goes back by the three
    // items in view less one, from 6 to 4.
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.key);
        list->HandleEvent(UI_EVENT(c.key, 0));
        EXPECT_EQ(Current(*list), c.to);
        EXPECT_EQ(list->horizontalScroll.current, c.column);
        const UI_RECT &item = static_cast<UI_WINDOW_OBJECT *>(list->current)->region;
        EXPECT_GE(item.left, list->region.left);
        EXPECT_LE(item.right, list->region.right);
    }
}

TEST_F(HzList, ColumnsWiderThanTheListAreScrolledIntoViewOneByOne)
{
    UIW_HZ_LIST *list = AddList(12, 10, 3); // columns 0-2, 3-5, 6-8, 9-11
    // Set before the layout runs. 10 / 13 is 0, but one column still counts as showing, so the
    // maximum is 4 - 1 = 3.
    list->cellWidth = 13;
    Show();
    ASSERT_EQ(list->horizontalScroll.showing, 1);
    ASSERT_EQ(list->horizontalScroll.maximum, 3);
    struct CASE
    {
        EVENT_TYPE key;
        int to;
        int column;
    } cases[] = {{ACT_RIGHT, 3, 1}, {ACT_RIGHT, 6, 2}, {ACT_LEFT, 3, 1}, {ACT_UP, 2, 0},
                 {ACT_DOWN, 3, 1},  {ACT_DOWN, 4, 1},  {ACT_DOWN, 5, 1}, {ACT_DOWN, 6, 2}, {ACT_BOTTOM, 11, 3}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.key);
        list->HandleEvent(UI_EVENT(c.key, 0));
        EXPECT_EQ(Current(*list), c.to);
        EXPECT_EQ(list->horizontalScroll.current, c.column);
        // A cell of 13 never fits into 10, so its right edge cannot be in view. The column is in
        // its place when its left edge meets that of the list.
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->current)->region.left, list->region.left);
    }
}

TEST_F(HzList, TheCurrentItemTakenOutLeavesItsNeighbourCurrentForTheKeys)
{
    UIW_HZ_LIST *list = AddList(4, 20, 4);
    Show();
    list->AddObject(Item(*list, 3));
    // RemoveObject takes the item out without deleting it, so the test has to own it from here on.
    std::unique_ptr<UI_WINDOW_OBJECT> removed(Item(*list, 3));
    list->RemoveObject(removed.get());
    // The last item has no neighbour below, so the one above becomes current, and Up then moves on
    // from there.
    EXPECT_EQ(Current(*list), 2);
    list->HandleEvent(UI_EVENT(ACT_UP, 0));
    EXPECT_EQ(Current(*list), 1);
}

TEST_F(HzList, PagesInOneColumnMoveByShowingLessOne)
{
    UIW_HZ_LIST *list = AddList(8, 20, 10); // one column; four columns would fit
    Show();
    ASSERT_EQ(list->rowsPerColumn, 0);
    // The number showing comes from the width, 20 / 5 = 4, though there is just one column.
    ASSERT_EQ(list->horizontalScroll.showing, 4);
    // Each page moves by 4 - 1 = 3 items: 0, 3, 6. From 6 the next would be 9, so it stops at the
    // last item, 7. Going up, 7 leads to 4, and 2 stops at 0.
    for (const auto &[from, key, to] : {std::tuple{0, ACT_PAGE_DOWN, 3}, std::tuple{3, ACT_PAGE_DOWN, 6},
                                        std::tuple{6, ACT_PAGE_DOWN, 7}, std::tuple{7, ACT_PAGE_UP, 4},
                                        std::tuple{2, ACT_PAGE_UP, 0}})
    {
        SCOPED_TRACE(from);
        list->AddObject(Item(*list, from));
        list->HandleEvent(UI_EVENT(key, 0));
        EXPECT_EQ(Current(*list), to);
    }
}

TEST_F(HzList, PagesAcrossColumnsMoveByAWholeView)
{
    UIW_HZ_LIST *list = AddList(12, 10, 3); // three per column, two columns in view
    Show();
    // Two columns of three make six items in view, and a page is one less: 0, 5, 10. Item 10 is in
    // the fourth column, which comes into view at scroll position 2.
    list->HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0));
    EXPECT_EQ(Current(*list), 5);
    list->HandleEvent(UI_EVENT(ACT_PAGE_DOWN, 0));
    EXPECT_EQ(Current(*list), 10);
    EXPECT_EQ(list->horizontalScroll.current, 2);
    list->HandleEvent(UI_EVENT(ACT_PAGE_UP, 0));
    EXPECT_EQ(Current(*list), 5);
}

TEST_F(HzList, ATypedLetterMakesTheMatchCurrentAndScrollsItsColumnIntoView)
{
    UIW_HZ_LIST *list = AddList(7, 10, 3);
    list->AddObject(new UIW_STRING(0, 0, 5, u"zeta"));
    Show();
    list->HandleEvent(Key(0x2C7A)); // z
    EXPECT_EQ(Current(*list), 7);
    // "zeta" is item 7, in the third column; with two columns in view one step shows it.
    EXPECT_EQ(list->horizontalScroll.current, 1);
    // The same letter again finds no other match, so the current item stays.
    list->HandleEvent(Key(0x2C7A));
    EXPECT_EQ(Current(*list), 7);
}

TEST_F(HzList, AListThatShrankIsScrolledBackAndDeleteAllStartsAgain)
{
    UIW_HZ_LIST *list = AddList(9, 10, 3);
    Show();
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    ASSERT_EQ(list->scrollRegion.left, -5);
    for (int i = 0; i < 4; ++i)
    {
        // Items go from the end, 8 down to 5, so the positions of those still to be removed do not
        // shift. Each is deleted here because removing it does not do so.
        UI_WINDOW_OBJECT *item = Item(*list, 8 - i);
        list->RemoveObject(item);
        delete item;
    }
    // Five items are left, in columns of 3 and 2, and both fit. The layout has to take the scroll
    // back from -5 to 0, or the first column would stay hidden.
    list->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(list->columns, 2);
    EXPECT_EQ(list->scrollRegion.left, 0);
    EXPECT_EQ(Item(*list, 0)->region.left, list->region.left);

    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    // Deleting the children resets the scroll position along with the list, so items added later
    // start at the left edge.
    list->Query(QUERY_DELETE_CHILDREN, nullptr, 0);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->scrollRegion.left, 0);
    EXPECT_EQ(list->horizontalScroll.current, 0);
}

TEST_F(HzList, AMoveDropFromAVerticalListAddsTheRowsAsItems)
{
    auto *source = new UIW_VT_LIST(30, 0, 10, 4, nullptr, 0, 0, OBJA_DRAG_MOVE);
    for (const char16_t *text : {u"one", u"two"})
        source->AddObject(new UIW_STRING(0, 0, 10, text));
    window.AddObject(source);
    UIW_HZ_LIST *target = AddList(1, 20, 3, 0, OBJA_DROP_TARGET);
    Show();
    UI_WINDOW_OBJECT *two = static_cast<UI_WINDOW_OBJECT *>(source->last);
    // The selection decides what is moved: "one" is not selected and stays in the source.
    two->status |= OBJS_SELECTED;
    // The drop event carries no source. The target finds it through the desktop's dragObject,
    // which has to be set first.
    desktop.dragObject = source;
    target->HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0));
    EXPECT_EQ(Texts(*source), (std::vector<std::u16string>{u"one"}));
    EXPECT_EQ(Texts(*target), (std::vector<std::u16string>{u"i0", u"two"}));
    // The same object changes lists, so the pointer is still good. It becomes a list item and
    // takes the target's cell width, five columns instead of its own ten.
    EXPECT_TRUE(two->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(Describe(two->region), Describe({0, 1, 4, 1}));
    EXPECT_EQ(Text(1, 0, 2), "two");
    desktop.dragObject = nullptr;
}

TEST_F(HzList, AnEmptyListThatBecomesCurrentMarksOneCell)
{
    UIW_HZ_LIST *list = AddList(0, 20, 3);
    Show();
    const std::uint8_t background = Attribute(10, 0);
    list->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, list->region));
    // From the left edge to left + cellWidth, one line high.
    EXPECT_NE(Attribute(0, 0), background);
    // The mark runs from column 0 to column 5 inclusive, which is six cells for a cell width of
    // five. Column 6 and the line below keep the background read beforehand.
    EXPECT_EQ(Attribute(5, 0), Attribute(0, 0));
    EXPECT_EQ(Attribute(6, 0), background);
    EXPECT_EQ(Attribute(0, 1), background);
}

TEST_F(HzList, OnlyReadingTheTextGoesToTheCurrentItem)
{
    UIW_HZ_LIST list(0, 0, 20, 4, 5, 1, nullptr, 0, 0, 0);
    // An empty list has no current item to ask and answers null.
    EXPECT_EQ(list.Query(QUERY_GET_TEXT, nullptr, 0), nullptr);
    list.AddObject(new UIW_STRING(0, 0, 5, u"item"));
    list.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(list.Query(QUERY_GET_TEXT, nullptr, 0))), u"item");
    // Setting a text is not passed on, so the item keeps its own.
    list.Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"new"), 0);
    EXPECT_EQ(TextOf(list.first), u"item");
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

class HzListRecord : public HzList
{
protected:
    // The base fixture has put in its empty table by the time this body runs. Loading needs the
    // library's table to find the classes of the list and its items.
    HzListRecord() { UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE; }
    TRV_STORAGE memory{u"scratch", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE};
};

TEST_F(HzListRecord, CellWidthAndHeightFollowTheWindowsRecord)
{
    UI_ITEM items[] = {{0, nullptr, u"north", 0}, {0, nullptr, u"south", 0}, {0, nullptr, nullptr, 0}};
    UIW_HZ_LIST list(1, 2, 30, 4, nullptr, 0, items);
    // Differs from what the constructor set, so a 3 in the copy can come only from the record. The
    // width of 6 is five letters and one more.
    list.cellHeight = 3;
    {
        // The inner block closes the record before it is opened again for reading.
        TRV_STORED_OBJECT out(&memory, u"list", ID_HZ_LIST, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        // New reads the id first to choose the class. The record in the next test has none,
        // because there the list's constructor reads it directly.
        out.WriteInt16(ID_HZ_LIST);
        list.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"list");
    std::unique_ptr<UI_WINDOW_OBJECT> read(UI_WINDOW_OBJECT::New(nullptr, &memory, &in, nullptr, nullptr));
    auto *copy = dynamic_cast<UIW_HZ_LIST *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->status & OBJS_READ_ERROR);
    EXPECT_EQ(copy->cellWidth, 6);
    EXPECT_EQ(copy->cellHeight, 3);
    EXPECT_EQ(Texts(*copy), (std::vector<std::u16string>{u"north", u"south"}));
    EXPECT_TRUE(Item(*copy, 1)->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(copy->windowFlags, WINF_NO_WRAP);
    EXPECT_EQ(copy->Factory(), &UIW_HZ_LIST::New);
}

TEST_F(HzListRecord, ARecordWithoutItsCellsIsAReadError)
{
    UIW_WINDOW plain(0, 0, 20, 4, 0, 0);
    {
        TRV_STORED_OBJECT out(&memory, u"list", ID_HZ_LIST, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        plain.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
        // The list expects a height after the width. The record ends before it, and the
        // constructor reports that through its status.
        out.WriteInt16(7); // the cell width alone
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"list");
    UIW_HZ_LIST read(nullptr, &memory, &in, nullptr, nullptr);
    EXPECT_TRUE(read.status & OBJS_READ_ERROR);
}

} // namespace
