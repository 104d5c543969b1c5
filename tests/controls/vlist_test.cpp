// The vertical list: rows from item arrays, the layout and the scroll range, the keys and
// paging, the typed-letter search, the pointer, a list scrolled back after it shrank,
// the word to a combo box, drag and drop between lists, the empty list's focus mark,
// the requests passed to the current row, and the stored record.
#include "controls/vlist.hpp"

#include "controls/icon.hpp"

#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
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

// Returns a copy, which stays valid when the row is changed or deleted. A row without text gives
// an empty string, the same as a row whose text is empty.
std::u16string TextOf(UI_LIST_NODE *row)
{
    const auto *text = static_cast<const TRV_ICHAR *>(row->Query(QUERY_GET_TEXT, nullptr, 0));
    return text ? std::u16string(text) : std::u16string();
}

// Follows the links from first, so comparing the result checks the order of the rows as well as
// their texts.
std::vector<std::u16string> Texts(const UIW_WINDOW &list)
{
    std::vector<std::u16string> texts;
    for (UI_LIST_NODE *node = list.first; node; node = node->next)
        texts.push_back(TextOf(node));
    return texts;
}

// Positions count from 0. The cast is unchecked and relies on the lists here holding window
// objects.
UI_WINDOW_OBJECT *Row(const UIW_WINDOW &list, int position)
{
    return static_cast<UI_WINDOW_OBJECT *>(list.NodeAt(static_cast<std::int16_t>(position)));
}

// A combo box as its list sees it: a parent of that kind that keeps what it is told and
// the events it is handed.
class COMBO_STAND_IN : public STAND_IN
{
public:
    // The id handed to the base is what makes the list take this parent for a combo box.
    COMBO_STAND_IN() : STAND_IN(0, 0, 20, 1, 0, 0, {ID_COMBO_BOX}) {}
    void *Query(std::int16_t request, void *data, std::int16_t classId) override
    {
        // Only the word about the selection is kept back and recorded, null included; other
        // requests go on to STAND_IN.
        if (request == QUERY_SELECTION_CHANGED)
        {
            told.push_back(static_cast<UI_WINDOW_OBJECT *>(data));
            return data;
        }
        return STAND_IN::Query(request, data, classId);
    }
    // In the order told. A null entry is a word without a row, as Enter gives it.
    std::vector<UI_WINDOW_OBJECT *> told;
};

// A graphics display that keeps the rectangles it is asked to draw.
struct RECTANGLE_SCREEN : METRICS_SCREEN
{
    RECTANGLE_SCREEN() : METRICS_SCREEN(false) {}
    // Nothing is drawn. The clip pointer is reduced to whether one was given, since the rectangle
    // behind it need not outlive the call.
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *, std::int16_t width, bool fill, bool,
                               const UI_RECT *clip) override
    {
        drawn.push_back({{left, top, right, bottom}, width, fill, clip != nullptr});
        return 0;
    }
    struct RECTANGLE
    {
        UI_RECT area;
        std::int16_t width;
        bool fill;
        bool clipped;
    };
    // In drawing order, so back() is the latest. A test clears it before the event it wants to
    // look at.
    std::vector<RECTANGLE> drawn;
};

// The tests drive a list through events and then look at its rows, its scroll state and the cells
// on the screen. Most put it into window and call Show; the combo box and record tests use lists
// of their own on the stack.
class VtList : public WINDOW_EVENT_TEST
{
protected:
    // A list of string rows at (left, 0) of the window, lines high, 20 columns wide.
    UIW_VT_LIST *AddList(std::initializer_list<const char16_t *> texts, int lines, std::int16_t left = 0,
                         std::uint16_t windowFlags = 0, std::uint16_t advancedFlags = 0)
    {
        // With no compare function the rows stay in the order they are added.
        auto *list = new UIW_VT_LIST(left, 0, 20, static_cast<std::int16_t>(lines), nullptr, windowFlags, 0,
                                     advancedFlags);
        for (const char16_t *text : texts)
            list->AddObject(new UIW_STRING(0, 0, 20, text));
        // The window takes the list over, as the list took its rows. A test deletes a row itself
        // only after RemoveObject has given it back.
        window.AddObject(list);
        return list;
    }
    // One capital letter per row, so "row A" is position 0 and "row J" position 9; a count up to
    // 26 stays within the alphabet.
    static std::vector<std::u16string> Numbered(int count)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back(u"row " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        return texts;
    }
    UIW_VT_LIST *AddNumbered(int count, int lines)
    {
        texts = Numbered(count);
        // The list goes into the window empty and is filled afterwards, which works because
        // nothing is laid out until Show.
        auto *list = AddList({}, lines);
        for (const std::u16string &text : texts)
            list->AddObject(new UIW_STRING(0, 0, 20, text.c_str()));
        return list;
    }
    // Flags and sizes that the first layout should respect are set before this call; later changes
    // need SYS_RELAYOUT or QUERY_FLAGS_CHANGED. The order matters: window.region is read for the
    // last event only after the earlier ones have settled it.
    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_ACTIVE, 0, window.region));
    }
    // A position rather than a pointer, so it shifts when rows before the current one are removed.
    static int Current(const UIW_VT_LIST &list) { return list.PositionOf(list.current); }
    static UI_EVENT Typed(char letter, std::uint8_t scan)
    {
        // The scan code goes into the high byte and the letter into the low one: 'b' with 0x30
        // gives 0x3062. The inner cast keeps a negative char from spreading its sign over the scan
        // code.
        return Key(static_cast<std::uint16_t>(scan << 8 | static_cast<std::uint8_t>(letter)));
    }

    // 60 columns wide, so that a second list or a field at column 30 stands clear of a list 20
    // wide at column 0.
    UIW_WINDOW window{0, 0, 60, 12, 0, 0};
    std::vector<std::u16string> texts;
};

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TEST_F(VtList, ItemsUpToTheFirstWithoutTextBecomeStringRowsSelectedByTheMask)
{
    // An item is selected when its first value shares a bit with the mask 0x04: 0x01 does not,
    // 0x06 does. The null text ends the array, so "never" must not turn up although a full item
    // stands behind the end.
    UI_ITEM items[] = {
        {0x01, nullptr, u"one", 0},
        {0x06, nullptr, u"two", STF_TO_UPPER},
        {0x02, nullptr, nullptr, 0},
        {0x00, nullptr, u"never", 0},
    };
    UIW_VT_LIST list(0, 0, 20, 5, nullptr, 0x04, items);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_FALSE(Row(list, 0)->status & OBJS_SELECTED);
    EXPECT_TRUE(Row(list, 1)->status & OBJS_SELECTED);
    EXPECT_EQ(static_cast<UIW_STRING *>(Row(list, 1))->stringFlags, STF_TO_UPPER);
    // These are the flags the list gives rows it builds from items. The border is taken off again
    // when the list is laid out as plain rows.
    EXPECT_EQ(Row(list, 0)->flags, OBJF_MARK_ON_ENTRY | OBJF_BORDER);
    EXPECT_TRUE(Row(list, 0)->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(list.flags, OBJF_BORDER);
    EXPECT_TRUE(list.windowFlags & WINF_NO_WRAP);
    EXPECT_EQ(list.objectId, ID_VT_LIST);
    EXPECT_TRUE(list.IsKindOf(ID_LIST));
    EXPECT_EQ(std::u16string(list.TypeName()), u"UIW_VT_LIST");
}

TEST_F(VtList, ACompareFunctionOrdersTheRowsAndSortTakesItUpAgain)
{
    UI_ITEM items[] = {{0, nullptr, u"pear", 0}, {0, nullptr, u"apple", 0}, {0, nullptr, nullptr, 0}};
    // Given at construction, the function orders the rows as they come in.
    UIW_VT_LIST list(0, 0, 20, 5, &UIW_WINDOW::CompareText, 0, items);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"apple", u"pear"}));

    UIW_VT_LIST plain(0, 0, 20, 5, nullptr, 0, items);
    EXPECT_EQ(Texts(plain), (std::vector<std::u16string>{u"pear", u"apple"}));
    // The rows are already in the list when the function is set, so it is Sort that has to put
    // them in order.
    plain.compareFunction = &UIW_WINDOW::CompareText;
    plain.Sort();
    EXPECT_EQ(Texts(plain), (std::vector<std::u16string>{u"apple", u"pear"}));
}

// ---------------------------------------------------------------------------------------
// Layout, keys and scrolling
// ---------------------------------------------------------------------------------------

TEST_F(VtList, RowsStackOneLineHighAndTheRangeCountsRows)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    Show();
    EXPECT_EQ(list->rowHeight, 1);
    EXPECT_EQ(list->verticalScroll.showing, 4);
    // Ten rows less the four that show: the range is the furthest number of rows the list can be
    // scrolled by.
    EXPECT_EQ(list->verticalScroll.maximum, 6);
    EXPECT_EQ(list->verticalScroll.delta, 1);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // The right and bottom edges belong to the region, so 20 columns end at 19 and a row one
        // line high has the same top and bottom.
        EXPECT_EQ(Describe(Row(*list, i)->region), Describe({0, static_cast<std::int16_t>(i), 19,
                                                              static_cast<std::int16_t>(i)}));
        EXPECT_TRUE(Row(*list, i)->flags & OBJF_VIEW_ONLY);
    }
    EXPECT_EQ(Text(0, 0, 4), "row A");
    EXPECT_EQ(Text(3, 0, 4), "row D");

    // Fewer rows than fit: no range.
    UIW_WINDOW other(0, 0, 60, 12, 0, 0);
    auto *small = new UIW_VT_LIST(0, 0, 20, 6, nullptr, 0, 0, 0);
    small->AddObject(new UIW_STRING(0, 0, 20, u"alone"));
    other.AddObject(small);
    other.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    other.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // One row in six lines would give 1 - 6 = -5; the range stops at 0, while showing still counts
    // the lines that are there.
    EXPECT_EQ(small->verticalScroll.maximum, 0);
    EXPECT_EQ(small->verticalScroll.showing, 6);
}

TEST_F(VtList, OnTheGraphicsDisplayRowsAreALineOfTheFontHighInsideTheFrame)
{
    METRICS_SCREEN graphics(false);
    // The display is a pointer shared by all window objects, and this one lives only as long as
    // the test body.
    UI_WINDOW_OBJECT::display = &graphics;
    UI_ITEM items[] = {{0, nullptr, u"one", 0}, {0, nullptr, u"two", 0}, {0, nullptr, nullptr, 0}};
    auto *list = new UIW_VT_LIST(0, 0, 20, 4, nullptr, 0, items);
    window.AddObject(list);
    Show();
    // The text height of this display is 1, with 2 and 2 pixels around it.
    EXPECT_EQ(list->rowHeight, 5);
    const UI_RECT &r = list->region;
    // Gives the region of a row from its offsets to the list's top, one pixel in from the frame on
    // either side.
    const auto at = [&r](int top, int bottom)
    {
        return Describe({static_cast<std::int16_t>(r.left + 1), static_cast<std::int16_t>(r.top + top),
                         static_cast<std::int16_t>(r.right - 1), static_cast<std::int16_t>(r.top + bottom)});
    };
    // Offset 0 is the frame line. The first row takes offsets 1 to 5 and the second 6 to 10, with
    // no gap between them.
    EXPECT_EQ(Describe(Row(*list, 0)->region), at(1, 5));
    EXPECT_EQ(Describe(Row(*list, 1)->region), at(6, 10));
    EXPECT_FALSE(Row(*list, 0)->flags & OBJF_BORDER);
    // The two frame lines are taken off first, and the division drops a row that would show only
    // in part.
    EXPECT_EQ(list->verticalScroll.showing, (r.Height() - 2) / 5);

    // Rows shown as objects keep their frames, and the tallest sets the height.
    list->windowFlags |= WINF_ITEM_OBJECTS;
    Row(*list, 0)->flags |= OBJF_BORDER;
    // The bottom edge counts, so top + 19 makes a row 20 lines high. The other row is lower and is
    // stretched to match.
    Row(*list, 1)->relativeRegion.bottom = static_cast<std::int16_t>(Row(*list, 1)->relativeRegion.top + 19);
    list->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(list->rowHeight, 20);
    EXPECT_TRUE(Row(*list, 0)->flags & OBJF_BORDER);
    // One frame line and then the 20 lines of the first row: 1 + 20 = 21.
    EXPECT_EQ(Row(*list, 1)->region.top, r.top + 21);
    // The fixture's window outlives the local display, so the shared pointer has to go back to the
    // fixture's screen before the test ends.
    UI_WINDOW_OBJECT::display = screen.get();
}

// An icon among the rows (as the object editor lists a file's icons to choose from) draws
// its picture at its row's top: the rows are as high as the picture and the line around
// it, so that the picture covers no text of the next row.
TEST_F(VtList, OnTheGraphicsDisplayRowsAreAsHighAsAnIconAmongThem)
{
    METRICS_SCREEN graphics(false);
    UI_WINDOW_OBJECT::display = &graphics;
    auto *list = new UIW_VT_LIST(0, 0, 20, 8, nullptr, 0, 0, OBJF_BORDER);
    list->AddObject(new UIW_STRING(0, 0, 20, u"(none)"));
    list->AddObject(new UIW_ICON(0, 0, nullptr, u"DOTS", ICF_DOUBLE_CLICK, 0));
    list->AddObject(new UIW_STRING(0, 0, 20, u"after"));
    window.AddObject(list);
    Show();
    const auto *icon = static_cast<const UIW_ICON *>(Row(*list, 1));
    // The picture's 32 lines, with one line over and two under it.
    EXPECT_EQ(list->rowHeight, icon->iconHeight + 3);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The height is one for the whole list, so the text rows grow with the icon.
        EXPECT_EQ(Row(*list, i)->region.Height(), list->rowHeight);
    }
    // Strictly greater, as the bottom line of the picture still belongs to it.
    EXPECT_GT(Row(*list, 2)->region.top, icon->iconRegion.bottom);
    UI_WINDOW_OBJECT::display = screen.get();
}

TEST_F(VtList, AFlagsChangeOnAShownListLaysItOutAgain)
{
    UIW_VT_LIST *list = AddList({u"one", u"two"}, 4);
    Show();
    // The border serves as a probe: layout takes it off plain rows, so its absence afterwards
    // shows that a layout has run.
    Row(*list, 0)->flags |= OBJF_BORDER;
    list->Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_FALSE(Row(*list, 0)->flags & OBJF_BORDER);
    // Off the screen nothing is laid out.
    UIW_VT_LIST loose(0, 0, 20, 4, nullptr, 0, 0, 0);
    // This list has had no set-up or show event, so the border that the row is given has to
    // survive the request.
    auto *row = new UIW_STRING(0, 0, 20, u"x", -1, 0, OBJF_BORDER);
    loose.AddObject(row);
    loose.Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_TRUE(row->flags & OBJF_BORDER);
}

TEST_F(VtList, KeysMoveTheCurrentRowWithoutWrappingAndPagesStopAtTheEnds)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    Show();
    ASSERT_EQ(Current(*list), 0);

    // The cases share one list, so each starts from the scroll position the last one left. A page
    // down goes first to the last row in view, 0 to 3 without scrolling, and from there moves on
    // by showing less one, 3 to 6, which scrolls to 3. Near the end it stops: from 8 it would
    // reach 11 and gets 9. Left and right act as up and down.
    struct CASE
    {
        int from;
        EVENT_TYPE key;
        int to;
        int scrolled; // verticalScroll.current afterwards
    } cases[] = {
        {0, ACT_UP, 0, 0},        {9, ACT_DOWN, 9, 6},       {0, ACT_PAGE_DOWN, 3, 0},
        {3, ACT_PAGE_DOWN, 6, 3}, {8, ACT_PAGE_DOWN, 9, 6},  {9, ACT_PAGE_UP, 6, 6},
        {2, ACT_PAGE_UP, 0, 0},   {4, ACT_BOTTOM, 9, 6},     {9, ACT_TOP, 0, 0},
        {5, ACT_DOWN, 6, 3},      {5, ACT_LEFT, 4, 3},       {5, ACT_RIGHT, 6, 3},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        // Adding a row that is already in the list makes it the current one and adds nothing. The
        // tests below use this throughout.
        list->AddObject(Row(*list, c.from));
        // Scrolls the chosen row into view first, and only as far as needed, so that the key
        // starts from a list that shows its current row.
        list->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT_ROW, 0));
        // The answer is the key's own code even where the row cannot move, as with up on row 0.
        EXPECT_EQ(list->HandleEvent(UI_EVENT(c.key, 0)), c.key);
        EXPECT_EQ(Current(*list), c.to);
        EXPECT_EQ(list->verticalScroll.current, c.scrolled);
        // The current row is in view.
        const UI_RECT &row = static_cast<UI_WINDOW_OBJECT *>(list->current)->region;
        EXPECT_GE(row.top, list->region.top);
        EXPECT_LE(row.bottom, list->region.bottom);
    }
    // Previous and next are not keys of the list; the answer differs from that of the keys above.
    EXPECT_EQ(list->HandleEvent(UI_EVENT(ACT_PREVIOUS, 0)), SYS_NONE);
    EXPECT_EQ(list->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
}

TEST_F(VtList, TheCurrentRowTakenOutLeavesItsNeighbourCurrentForTheKeys)
{
    // Of a, b, c, d, taking out d at 3 leaves c current at 2. Taking out b at 1 moves c up into
    // its place, so the position stays 1 though the row is another.
    struct CASE
    {
        int removed;     // the current row, taken out
        int current;     // the row current afterwards
        EVENT_TYPE key;  // then moves it
        int afterKey;
    } cases[] = {
        {3, 2, ACT_UP, 1},   // the last: the one before it
        {1, 1, ACT_DOWN, 2}, // another: the one after it
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.removed);
        UIW_WINDOW owner(0, 0, 60, 12, 0, 0);
        auto *list = new UIW_VT_LIST(0, 0, 20, 4, nullptr, 0, 0, 0);
        for (const char16_t *text : {u"a", u"b", u"c", u"d"})
            list->AddObject(new UIW_STRING(0, 0, 20, text));
        owner.AddObject(list);
        owner.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        owner.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        list->AddObject(Row(*list, c.removed));
        // The row has to be fetched before it is removed, since its position then names its
        // neighbour. From RemoveObject on, the pointer here is its only owner.
        std::unique_ptr<UI_WINDOW_OBJECT> removed(Row(*list, c.removed));
        list->RemoveObject(removed.get());
        ASSERT_EQ(list->Length(), 3);
        EXPECT_EQ(Current(*list), c.current);
        list->HandleEvent(UI_EVENT(c.key, 0));
        EXPECT_EQ(Current(*list), c.afterKey);
    }
}

TEST_F(VtList, AScrollBarTakesTheLastColumnShowsTheRangeAndScrollsByRows)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    auto *bar = new UIW_SCROLL_BAR(0, 0, 1, 1, SCRF_VERTICAL, OBJF_SUPPORT | OBJF_FULL_REGION);
    list->AddObject(bar);
    Show();
    ASSERT_EQ(list->verticalScrollBar, bar);
    // The bar is a child of the list but not a row, so it must not count in the range: that stays
    // 10 - 4 = 6 below.
    EXPECT_FALSE(bar->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(Describe(bar->region), Describe({19, 0, 19, 3}));
    // The bar takes column 19, so the rows end one column earlier than in a list without one.
    EXPECT_EQ(Row(*list, 0)->region.right, 18);
    EXPECT_EQ(bar->scrollState.maximum, 6);
    EXPECT_EQ(bar->scrollState.showing, 4);

    // The down arrow moves the rows up by one.
    Post(Mouse(MOUSE_LEFT_RELEASE, 19, 3));
    bar->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 19, 3));
    EXPECT_EQ(list->verticalScroll.current, 1);
    EXPECT_EQ(list->scrollRegion.top, -1);
    EXPECT_EQ(Row(*list, 1)->region.top, 0);
    EXPECT_EQ(Text(0, 0, 4), "row B");
    EXPECT_EQ(bar->scrollState.current, 1);
}

TEST_F(VtList, ScrollingRedrawsTheRowsThatComeIntoView)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    Show();
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    // The last four of ten rows show, so six rows, A to F, lie above the view and G is on the
    // first line.
    EXPECT_EQ(list->scrollRegion.top, -6);
    EXPECT_EQ(Text(0, 0, 4), "row G");
    EXPECT_EQ(Text(3, 0, 4), "row J");
}

TEST_F(VtList, AListThatShrankIsScrolledBackToItsLastRows)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    Show();
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    ASSERT_EQ(list->scrollRegion.top, -6);
    for (int i = 0; i < 5; ++i)
    {
        // Position 0 is fetched anew each time, as the next row moves up into it. Five passes take
        // out A to E.
        UI_WINDOW_OBJECT *row = Row(*list, 0);
        list->RemoveObject(row);
        delete row;
    }
    list->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    // Five rows are left for four lines, so the range shrinks to 1 and the old offset of -6 would
    // show nothing but empty lines. The layout pulls it in to -1, which puts the last row on the
    // last line.
    EXPECT_EQ(list->verticalScroll.maximum, 1);
    EXPECT_EQ(list->scrollRegion.top, -1);
    EXPECT_EQ(Row(*list, 4)->region.bottom, list->region.bottom);
}

TEST_F(VtList, DeleteAllEmptiesTheListAndScrollsBackToTheTop)
{
    UIW_VT_LIST *list = AddNumbered(10, 4);
    Show();
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    // The list is scrolled down first so that the return to 0 can be seen; no layout event is
    // needed after the request.
    list->Query(QUERY_DELETE_CHILDREN, nullptr, 0);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->current, nullptr);
    EXPECT_EQ(list->scrollRegion.top, 0);
    EXPECT_EQ(list->verticalScroll.current, 0);
}

// ---------------------------------------------------------------------------------------
// Typing and the pointer
// ---------------------------------------------------------------------------------------

TEST_F(VtList, ATypedLetterFindsTheNextRowBeginningWithItAndWrapsRound)
{
    UIW_VT_LIST *list = AddList({u"apple", u"Banana", u"berry"}, 4);
    Show();
    list->AddObject(Row(*list, 1));
    // The search begins behind the current row and ignores case. From Banana at 1, 'b' finds berry
    // at 2; 'a' then passes the end and finds apple at 0; 'z' finds nothing and leaves 0; 'B' goes
    // to Banana at 1. Each case starts where the last one ended.
    struct CASE
    {
        char letter;
        std::uint8_t scan;
        int current;
    } cases[] = {{'b', 0x30, 2}, {'a', 0x1E, 0}, {'z', 0x2C, 0}, {'B', 0x30, 1}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.letter);
        list->HandleEvent(Typed(c.letter, c.scan));
        EXPECT_EQ(Current(*list), c.current);
    }
}

TEST_F(VtList, APressMakesTheRowUnderThePointerCurrentAndTheReleaseSelectsIt)
{
    UIW_VT_LIST *list = AddList({u"one", u"two", u"three"}, 4);
    Show();
    window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 3, 2));
    EXPECT_EQ(Current(*list), 2);
    window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 3, 2));
    EXPECT_TRUE(Row(*list, 2)->status & OBJS_SELECTED);
    EXPECT_FALSE(Row(*list, 0)->status & OBJS_SELECTED);
}

// The frame of a list on the graphics display is no part of a row: the rows scrolled out
// of view above and below reach up to it.
TEST_F(VtList, OnTheGraphicsDisplayAPressOnTheFrameTakesNoRow)
{
    METRICS_SCREEN graphics(false);
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_VT_LIST *list = AddNumbered(12, 4);
    // Set before Show, so that the layout leaves room for the frame.
    list->flags |= OBJF_BORDER;
    Show();
    const UI_RECT r = list->region;
    const std::int16_t column = static_cast<std::int16_t>(r.left + 3);
    // Scrolled to the end, the row above the view ends on the top frame line; at the
    // start, the last row reaches over the bottom one.
    for (const auto &[key, line] : {std::pair{ACT_BOTTOM, r.top}, std::pair{ACT_TOP, r.bottom}})
    {
        SCOPED_TRACE(line);
        list->HandleEvent(UI_EVENT(key, 0));
        // Read after the key, which itself moves the current row to an end; only a change made by
        // the press would count.
        const int before = Current(*list);
        // Makes sure that a row outside the view really touches the frame line that is pressed.
        // Without that the press would find no row in any case and the test would show nothing.
        ASSERT_TRUE(list->verticalScroll.current == 0 ? Row(*list, 11)->region.bottom >= r.bottom
                                                      : Row(*list, 0)->region.bottom == r.top);
        window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, column, line));
        window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, column, line));
        EXPECT_EQ(Current(*list), before);
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
            EXPECT_FALSE(static_cast<UI_WINDOW_OBJECT *>(node)->status & OBJS_SELECTED);
    }
    // Inside the frame the row under the pointer is taken.
    list->HandleEvent(UI_EVENT(ACT_BOTTOM, 0));
    window.HandleEvent(Mouse(MOUSE_LEFT_PRESS, column, static_cast<std::int16_t>(r.top + 1)));
    // Scrolled to the end, row 0 lies just above the view, so the first line inside the frame
    // belongs to row 1.
    EXPECT_EQ(Current(*list), 1);
    UI_WINDOW_OBJECT::display = screen.get();
}

// Rows taller than the list: none shows whole, and each in turn is brought to the top.
TEST_F(VtList, RowsTallerThanTheListAreScrolledIntoViewOneByOne)
{
    METRICS_SCREEN graphics(false);
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_VT_LIST *list = AddNumbered(4, 1);
    list->flags |= OBJF_BORDER;
    // With this flag the rows' own heights count; without it each would be one line of text high
    // and would fit.
    list->windowFlags |= WINF_ITEM_OBJECTS;
    for (UI_LIST_NODE *node = list->first; node; node = node->next)
        static_cast<UI_WINDOW_OBJECT *>(node)->relativeRegion.bottom = 39;
    Show();
    ASSERT_GT(list->rowHeight, list->region.bottom - list->region.top);
    // At least one row counts as showing even when none fits, so the range still reaches the last
    // row and a step of one is possible.
    ASSERT_EQ(list->verticalScroll.showing, 1);
    // The cases run on from one another: 0, 1, 2, back to 1, then 3 and 0. As just one row counts
    // as showing, the scroll position equals the current row each time.
    for (const auto &[key, to] : {std::pair{ACT_DOWN, 1}, std::pair{ACT_DOWN, 2}, std::pair{ACT_UP, 1},
                                  std::pair{ACT_BOTTOM, 3}, std::pair{ACT_TOP, 0}})
    {
        SCOPED_TRACE(key);
        list->HandleEvent(UI_EVENT(key, 0));
        EXPECT_EQ(Current(*list), to);
        EXPECT_EQ(list->verticalScroll.current, to);
        // The top of the row, not its bottom, is brought to the first line inside the frame.
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->current)->region.top, list->region.top + 1);
    }
    UI_WINDOW_OBJECT::display = screen.get();
}

// ---------------------------------------------------------------------------------------
// The combo box
// ---------------------------------------------------------------------------------------

TEST_F(VtList, AComboBoxListTellsItsParentOfEachNewCurrentRowButNotOfKeysItHandsOver)
{
    COMBO_STAND_IN combo;
    UIW_VT_LIST list(0, 0, 20, 4, nullptr, 0, 0, OBJA_TEMPORARY);
    for (const char16_t *text : {u"one", u"two", u"three"})
        list.AddObject(new UIW_STRING(0, 0, 20, text));
    // The parent is set by hand; the combo box does not have the list among its children.
    list.parent = &combo;
    list.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_TRUE(combo.told.empty()) << "no word at set-up";

    list.HandleEvent(UI_EVENT(ACT_DOWN, 0));
    ASSERT_EQ(combo.told.size(), 1u);
    // The word carries the row itself, not its position.
    EXPECT_EQ(combo.told[0], Row(list, 1));
    list.HandleEvent(UI_EVENT(ACT_UP, 0));
    list.HandleEvent(UI_EVENT(ACT_UP, 0)); // already at the top: no change, no word
    // Down and the first up make two words; the second up changes nothing and adds none.
    EXPECT_EQ(combo.told.size(), 2u);

    // Left and right are the combo box's.
    list.HandleEvent(UI_EVENT(ACT_RIGHT, 0));
    // In a list without a combo box, right moves to the next row. Here the row stays and the event
    // turns up at the parent instead.
    EXPECT_EQ(Current(list), 0);
    EXPECT_EQ(combo.told.size(), 2u);
    ASSERT_NE(combo.Last(ACT_RIGHT), nullptr);
    // The tie was made by hand and is undone the same way, before the list is destroyed with a
    // parent that never held it.
    list.parent = nullptr;
}

TEST_F(VtList, ADropDownOpensWithItsCurrentRowAtTheTopAndClosesOnAChoice)
{
    COMBO_STAND_IN combo;
    UIW_VT_LIST list(0, 0, 20, 4, nullptr, 0, 0, OBJA_TEMPORARY);
    for (const std::u16string &text : Numbered(10))
        list.AddObject(new UIW_STRING(0, 0, 20, text.c_str()));
    list.parent = &combo;
    // Chosen before set-up, as a combo box would open with its present choice.
    list.AddObject(Row(list, 5));
    list.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    list.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // Scrolling row 5 just into view would give 2. The drop-down puts it on the first line
    // instead, which the range of 6 allows.
    EXPECT_EQ(list.verticalScroll.current, 5);
    EXPECT_EQ(Row(list, 5)->region.top, list.region.top);

    // A release on a row takes the drop-down away.
    list.HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2, 1));
    EXPECT_EQ(Current(list), 6);
    list.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 2, 1));
    bool closed = false;
    for (const UI_EVENT &event : desktop.received)
        closed = closed || event.eventType == SYS_CLOSE_TEMPORARY;
    EXPECT_TRUE(closed);

    // What is typed goes to the combo box's field.
    const std::size_t told = combo.told.size();
    // Each row begins with "r", so a search by the list would have moved on to row 7. That row 6
    // stays current shows that the letter was not used here.
    list.HandleEvent(Typed('r', 0x13));
    EXPECT_NE(combo.Last(DEV_KEYBOARD), nullptr);
    EXPECT_EQ(Current(list), 6);
    EXPECT_EQ(combo.told.size(), told);

    // Enter: the combo box takes the choice and the drop-down closes first thing.
    Queued();
    list.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    // Stops the test before the index below could run past the end of the words.
    ASSERT_GT(combo.told.size(), told);
    // The first word after Enter carries no row, which sets it apart from the word about a new
    // current row.
    EXPECT_EQ(combo.told[told], nullptr);
    const std::vector<UI_EVENT> queued = Queued();
    ASSERT_FALSE(queued.empty());
    // The queue was read out before Enter, so its front is the first thing Enter put there.
    EXPECT_EQ(queued.front().eventType, SYS_CLOSE_TEMPORARY);
    list.parent = nullptr;
}

// ---------------------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------------------

TEST_F(VtList, DroppingAListsSelectionOntoItselfDoesNothingAndClearsTheDrag)
{
    UIW_VT_LIST *list = AddList({u"one", u"two"}, 4, 0, 0, OBJA_DRAG_MOVE | OBJA_DROP_TARGET);
    Show();
    Row(*list, 1)->status |= OBJS_SELECTED;
    // The drag is set up by hand, without a press, so that only the drop is tested.
    desktop.dragObject = list;
    list->HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0));
    EXPECT_EQ(Texts(*list), (std::vector<std::u16string>{u"one", u"two"}));

    list->HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 2, 1));
    // The release on the dragged list itself ends the drag, and the rows stay as they were.
    EXPECT_EQ(desktop.dragObject, nullptr);
    EXPECT_EQ(Texts(*list), (std::vector<std::u16string>{u"one", u"two"}));
}

TEST_F(VtList, APressOnADraggableListStartsADragOnlyWithASelection)
{
    UIW_VT_LIST *list = AddList({u"one", u"two"}, 4, 0, 0, OBJA_DRAG_COPY);
    Show();
    desktop.dragObject = list;
    window.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, 2, 0)); // the release on itself ends it
    ASSERT_EQ(desktop.dragObject, nullptr);
    // A press makes a row current but does not select it; that waits for the release. With nothing
    // selected there is nothing to drag.
    list->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2, 0));
    EXPECT_EQ(desktop.dragObject, nullptr);
    Row(*list, 1)->status |= OBJS_SELECTED;
    // The selected row is 1 and the press is on row 0: a selection anywhere in the list is enough.
    list->HandleEvent(Mouse(MOUSE_LEFT_PRESS, 2, 0));
    EXPECT_EQ(desktop.dragObject, list);
    // The desktop belongs to the base fixture and outlives the window with its lists, so it must
    // not keep a pointer to one of them.
    desktop.dragObject = nullptr;
}

TEST_F(VtList, ACopyDropAddsCopiesOfTheSelectedRowsAndLeavesTheSourceAlone)
{
    UIW_VT_LIST *source = AddList({u"one", u"two", u"three", u"four"}, 6, 0, 0, OBJA_DRAG_COPY);
    UIW_VT_LIST *target = AddList({u"zero"}, 6, 30, 0, OBJA_DROP_TARGET);
    Show();
    // Row 1 is left out on purpose, to show that the copies follow the selection and close the gap
    // while keeping the order.
    for (int i : {0, 2, 3})
        Row(*source, i)->status |= OBJS_SELECTED;
    desktop.dragObject = source;
    target->HandleEvent(UI_EVENT(SYS_DROP_COPY, 0));

    EXPECT_EQ(Texts(*source), (std::vector<std::u16string>{u"one", u"two", u"three", u"four"}));
    EXPECT_TRUE(Row(*source, 0)->status & OBJS_SELECTED);
    EXPECT_EQ(Texts(*target), (std::vector<std::u16string>{u"zero", u"one", u"three", u"four"}));
    for (int i = 1; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        UI_WINDOW_OBJECT *copy = Row(*target, i);
        EXPECT_NE(copy, Row(*source, i));
        EXPECT_TRUE(copy->IsKindOf(ID_LIST_ITEM));
        // The originals were selected when they were copied, so these bits have to be cleared in
        // the copies.
        EXPECT_FALSE(copy->status & (OBJS_SELECTED | OBJS_CURRENT));
        // The copies are laid out for the target at column 30, not left at the place of their
        // originals.
        EXPECT_EQ(copy->region.left, target->region.left);
        EXPECT_EQ(copy->region.right, target->region.right);
    }
    // The target shows its new rows.
    EXPECT_EQ(Text(3, 30, 33), "four");
    desktop.dragObject = nullptr;
}

TEST_F(VtList, AMoveDropTakesTheSelectedRowsOverToTheTarget)
{
    UIW_VT_LIST *source = AddList({u"one", u"two", u"three"}, 6, 0, 0, OBJA_DRAG_MOVE);
    UIW_VT_LIST *target = AddList({}, 6, 30, 0, OBJA_DROP_TARGET);
    Show();
    // Kept as pointers, since the positions in the source change once the rows leave it.
    UI_WINDOW_OBJECT *two = Row(*source, 1);
    UI_WINDOW_OBJECT *three = Row(*source, 2);
    two->status |= OBJS_SELECTED;
    three->status |= OBJS_SELECTED;
    desktop.dragObject = source;
    // This drop leaves the choice open. The source allows only moving, so the rows are moved.
    target->HandleEvent(UI_EVENT(SYS_DROP_EITHER, 0));

    EXPECT_EQ(Texts(*source), (std::vector<std::u16string>{u"one"}));
    EXPECT_EQ(Texts(*target), (std::vector<std::u16string>{u"two", u"three"}));
    // The same object changes lists; no copy is made, and its parent and selection follow.
    EXPECT_EQ(Row(*target, 0), two);
    EXPECT_EQ(two->parent, target);
    EXPECT_FALSE(two->status & OBJS_SELECTED);
    EXPECT_EQ(Text(1, 30, 34), "three");
    // The source has redrawn too: its second line, which held "two", is blank again.
    EXPECT_EQ(Text(1, 0, 4), "     ");
    desktop.dragObject = nullptr;
}

TEST_F(VtList, AFieldDroppedOnAListIsCopiedButOnlyMovedOutOfAnotherList)
{
    UIW_VT_LIST *list = AddList({u"one"}, 4, 0, 0, OBJA_DROP_TARGET);
    auto *field = new UIW_STRING(30, 0, 10, u"field", -1, 0, 0);
    // Both ways are allowed by the field, so the refused move below comes from its not being in a
    // list.
    field->advancedFlags |= OBJA_DRAG_COPY | OBJA_DRAG_MOVE;
    window.AddObject(field);
    Show();
    desktop.dragObject = field;

    // Not in a list: a move leaves it where it is.
    list->HandleEvent(UI_EVENT(SYS_DROP_MOVE, 0));
    EXPECT_EQ(field->parent, &window);
    EXPECT_EQ(Texts(*list), (std::vector<std::u16string>{u"one"}));

    list->HandleEvent(UI_EVENT(SYS_DROP_COPY, 0));
    EXPECT_EQ(field->parent, &window);
    EXPECT_EQ(Texts(*list), (std::vector<std::u16string>{u"one", u"field"}));
    EXPECT_EQ(Row(*list, 1)->region.left, list->region.left);
    // The copy is drawn on the list's second line at once, without a layout event from the test.
    EXPECT_EQ(Text(1, 0, 4), "field");
    desktop.dragObject = nullptr;
}

// ---------------------------------------------------------------------------------------
// Focus and requests
// ---------------------------------------------------------------------------------------

TEST_F(VtList, AnEmptyListThatBecomesCurrentDrawsOneEmptyHighlightedRow)
{
    UIW_VT_LIST *list = AddList({}, 4);
    Show();
    // Taken from a line that stays unmarked, as the measure for the cells below.
    const std::uint8_t background = Attribute(0, 1);
    list->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, list->region));
    EXPECT_NE(Attribute(0, 0), background);
    // The mark covers the full 20 columns, 0 to 19, although there is no row to give it a width.
    EXPECT_EQ(Attribute(19, 0), Attribute(0, 0));
    EXPECT_EQ(Attribute(0, 1), background);
    EXPECT_EQ(Attribute(20, 0), Attribute(20, 1)) << "no wider than the list";
}

TEST_F(VtList, OnTheGraphicsDisplayTheEmptyRowIsAnOutlineWhileCurrentAndFilledOtherwise)
{
    RECTANGLE_SCREEN graphics;
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_VT_LIST *list = AddList({}, 4);
    Show();
    // Taken after Show, when the list has its final region; the mark is measured from inside the
    // frame.
    const UI_RECT client = list->ClientRegion();
    for (const auto &[code, width, fill] : {std::tuple{SYS_SHOW_CURRENT, -1, false},
                                            std::tuple{SYS_LOSE_CURRENT, 0, true}})
    {
        SCOPED_TRACE(code);
        // Drops what Show and the earlier case drew, so that back() belongs to this event.
        graphics.drawn.clear();
        list->HandleEvent(UI_EVENT(code, 0, list->region));
        ASSERT_FALSE(graphics.drawn.empty());
        const RECTANGLE_SCREEN::RECTANGLE &mark = graphics.drawn.back();
        EXPECT_EQ(Describe(mark.area),
                  Describe({client.left, client.top, client.right, static_cast<std::int16_t>(client.top + 14)}));
        EXPECT_EQ(mark.width, width);
        EXPECT_EQ(mark.fill, fill);
        EXPECT_FALSE(mark.clipped) << "cut to the clip region beforehand";
    }
    UI_WINDOW_OBJECT::display = screen.get();
}

// The focus that leaves the list for another field and comes back finds the row it left,
// not the first.
TEST_F(VtList, TheFocusComingBackFindsTheRowItLeft)
{
    UIW_VT_LIST *list = AddNumbered(4, 4);
    auto *other = new UIW_STRING(30, 0, 10, u"other");
    window.AddObject(other);
    Show();
    // Makes the window current, so that adding a child again below moves the focus to it.
    window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    window.AddObject(list);
    list->AddObject(Row(*list, 2));
    ASSERT_EQ(Current(*list), 2);
    // The look of a marked row, taken while row 2 has the focus. The check after it makes sure
    // that it differs from an unmarked one.
    const std::uint8_t marked = Attribute(1, 2);
    ASSERT_NE(marked, Attribute(1, 0));

    window.AddObject(other);
    window.AddObject(list);
    EXPECT_EQ(Current(*list), 2);
    EXPECT_EQ(Attribute(1, 2), marked);
    // Row 0 looks like the unmarked row 1, so no second mark was left on the first row.
    EXPECT_EQ(Attribute(1, 0), Attribute(1, 1));
}

TEST_F(VtList, TextRequestsAreTheCurrentRowsAndNullWithoutOne)
{
    UIW_VT_LIST list(0, 0, 20, 4, nullptr, 0, 0, 0);
    // With no current row there is nothing to pass the request to, and setting a text is answered
    // with null in the same way as getting one.
    EXPECT_EQ(list.Query(QUERY_GET_TEXT, nullptr, 0), nullptr);
    EXPECT_EQ(list.Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"x"), 0), nullptr);
    list.AddObject(new UIW_STRING(0, 0, 20, u"first"));
    list.AddObject(new UIW_STRING(0, 0, 20, u"second"));
    // Set-up makes the first row current, although "second" was added last.
    list.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(list.Query(QUERY_GET_TEXT, nullptr, 0))), u"first");
    list.Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"third"), 0);
    // Read from the row directly, which shows that the list passed the new text on and did not
    // keep it.
    EXPECT_EQ(TextOf(list.first), u"third");
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(VtList, TheRecordIsTheWindowsAndComesBackThroughTheObjectTable)
{
    // New finds the class of the list by its id in this table, so the empty one of the fixtures
    // would not do.
    UI_WINDOW_OBJECT::objectTable = LIBRARY_TABLE;
    TRV_STORAGE memory(u"scratch", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    UI_ITEM items[] = {{0, nullptr, u"alpha", 0}, {0, nullptr, u"beta", 0}, {0, nullptr, nullptr, 0}};
    UIW_VT_LIST list(2, 1, 20, 5, nullptr, 0, items);
    // Set after construction, so the record has to hold the present flags. The copy shows it next
    // to WINF_NO_WRAP, which the constructor had set.
    list.windowFlags |= WINF_MULTI_SELECT;
    {
        // The block closes the record before it is opened for reading. As with other objects, the
        // class id goes in front, where New looks for it.
        TRV_STORED_OBJECT out(&memory, u"list", ID_VT_LIST, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        out.WriteInt16(ID_VT_LIST);
        list.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"list");
    std::unique_ptr<UI_WINDOW_OBJECT> read(UI_WINDOW_OBJECT::New(nullptr, &memory, &in, nullptr, nullptr));
    ASSERT_NE(read, nullptr);
    auto *copy = dynamic_cast<UIW_VT_LIST *>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->status & OBJS_READ_ERROR);
    EXPECT_EQ(Texts(*copy), (std::vector<std::u16string>{u"alpha", u"beta"}));
    // The rows are read back as list items too, not just as strings with the right text.
    EXPECT_TRUE(Row(*copy, 0)->IsKindOf(ID_LIST_ITEM));
    EXPECT_EQ(copy->windowFlags, WINF_NO_WRAP | WINF_MULTI_SELECT);
    EXPECT_EQ(copy->flags, OBJF_BORDER);
    EXPECT_EQ(Describe(copy->relativeRegion), Describe(list.relativeRegion));
    EXPECT_EQ(copy->Factory(), &UIW_VT_LIST::New);
}

} // namespace
