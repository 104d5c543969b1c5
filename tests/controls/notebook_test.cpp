// The notebook: pages coming and going with their tabs and titles, the layout of tabs and
// pages on both displays, the page change, the text and search requests, the tabs'
// colours on the text display, and the record.
#include "controls/notebook.hpp"

#include "controls/border.hpp"
#include "controls/string.hpp"
#include "controls/title.hpp"
#include "frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A page with a title and a border, and a string field on it.
UIW_WINDOW *NewPage(const TRV_ICHAR *title, std::uint16_t numberId = 0)
{
    // The page owns the three objects added here and is itself handed to the caller, who either
    // gives it to a notebook or deletes it. Border and title go to the page's support list, the
    // field among its children, and the tests count the two separately.
    auto *page = new UIW_WINDOW(0, 0, 30, 8, 0, 0);
    page->AddObject(new UIW_BORDER());
    page->AddObject(new UIW_TITLE(title));
    auto *field = new UIW_STRING(1, 1, 10, u"text");
    // Zero means that no number was asked for: the field is then left to the numbering at setup.
    if (numberId) field->SetNumberId(numberId);
    page->AddObject(field);
    return page;
}

int SupportCount(const UIW_WINDOW &window)
{
    // Frame objects such as a border and a title are kept in this list, apart from the fields.
    return window.supportList.Length();
}

// The notebook is made on the heap because the window deletes it once it has been added, which
// Show does. A test that does not add it to the window has to delete it itself.
class NotebookTest : public WINDOW_EVENT_TEST
{
protected:
    // A 60 x 15 window filled by a notebook with the given pages, on the screen.
    void Show(std::initializer_list<const TRV_ICHAR *> titles)
    {
        // The pages go in before the notebook joins the window, so the first layout already knows
        // them. Tests that need pages of their own add them beforehand and call this with an empty
        // list, which then just puts the notebook on the screen. The four events follow the order
        // in which a window comes up: setup, attach, area, drawing.
        for (const TRV_ICHAR *title : titles)
            pages.push_back(static_cast<UIW_WINDOW *>(notebook->AddObject(NewPage(title))));
        window.AddObject(notebook);
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    // The text with its hot key mark, as the tab keeps it.
    std::string TabText(int index) { return Narrow(notebook->Tab(index)->text); }
    std::int16_t TabValue(int index) { return notebook->Tab(index)->value; }

    UIW_WINDOW window{0, 0, 60, 15, 0, 0};
    UIW_NOTEBOOK *notebook = new UIW_NOTEBOOK();
    std::vector<UIW_WINDOW *> pages;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Pages and tabs
// ---------------------------------------------------------------------------------------

TEST_F(NotebookTest, APageGivesUpItsFrameObjectsAndItsTitleBecomesItsTab)
{
    UIW_WINDOW *page = NewPage(u"&General");
    auto *kept = new UIW_TITLE(u"kept");
    // The page would delete a removed title along with its border. This flag leaves the second
    // title to the test, which deletes it further down.
    kept->advancedFlags |= OBJA_NO_DELETE;
    page->AddObject(kept);
    ASSERT_EQ(notebook->AddObject(page), page);
    EXPECT_EQ(SupportCount(*page), 0) << "border and titles are gone";
    delete kept;
    EXPECT_EQ(notebook->pageCount, 1);
    EXPECT_EQ(page->hotKey, HOT_KEY_ALL);
    EXPECT_TRUE(page->status & OBJS_DISPLAY_ONLY);
    EXPECT_EQ(page->paletteMap, NOTEBOOK_PAGE_PALETTE_MAP);
    ASSERT_NE(notebook->Tab(0), nullptr);
    // The first title gives the tab its text; "kept" is dropped without a trace.
    EXPECT_EQ(TabText(0), "&General");
    // The letter after the & becomes the hot key in lower case, whatever its case in the title.
    EXPECT_EQ(notebook->Tab(0)->hotKey, u'g');
    // A tab's value is -600 less the index of its page. It is also the event code that shows the
    // page, so it must follow the index whenever pages move.
    EXPECT_EQ(TabValue(0), -600);
    EXPECT_TRUE(notebook->Tab(0)->flags & OBJF_SUPPORT);
    EXPECT_TRUE(notebook->Tab(0)->advancedFlags & OBJA_NEVER_CURRENT);

    EXPECT_EQ(notebook->AddObject(page), page) << "a page already here is only made current";
    EXPECT_EQ(notebook->pageCount, 1);
    EXPECT_EQ(notebook->Tab(1), nullptr);

    UIW_BUTTON button(0, 0, 5, u"no", 0, 0);
    // A refused object is not taken over: its parent stays null, and the button can live on the
    // stack.
    EXPECT_EQ(notebook->AddObject(&button), nullptr) << "only windows become pages";
    EXPECT_EQ(button.parent, nullptr);
    delete notebook;
}

// A title longer than the tab's buffer is cut, not copied past its end.
TEST_F(NotebookTest, ATitleLongerThan255CharactersIsCutForItsTab)
{
    // 300 characters against a buffer for 255 and the terminator: the first 255 remain.
    const std::u16string longTitle(300, u'x');
    ASSERT_NE(notebook->AddObject(NewPage(longTitle.c_str())), nullptr);
    EXPECT_EQ(TabText(0), std::string(255, 'x'));
    delete notebook;
}

TEST_F(NotebookTest, RemovingAPageGivesItsTitleBackAndNumbersTheOtherTabsAgain)
{
    Show({u"One", u"Two", u"Three"});
    UIW_WINDOW *two = pages[1];
    // The answer is the page that follows the removed one, here Three. From now on the removed
    // page belongs to the caller, hence the delete below.
    EXPECT_EQ(notebook->RemoveObject(two), pages[2]);
    EXPECT_EQ(notebook->pageCount, 2);
    EXPECT_EQ(notebook->PositionOf(two), -1);
    // The title given up on entering is made again from the tab, so the page can be used as a
    // window of its own. The border does not come back.
    EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(two->Query(QUERY_GET_TEXT, nullptr, 0))), "Two");
    EXPECT_EQ(SupportCount(*two), 1) << "a title and nothing else";
    EXPECT_EQ(TabText(0), "One");
    EXPECT_EQ(TabText(1), "Three");
    EXPECT_EQ(TabValue(0), -600);
    // Three had -602 as the third page. Had it kept that value, its tab would ask for a page that
    // no longer exists.
    EXPECT_EQ(TabValue(1), -601);
    EXPECT_EQ(notebook->Tab(2), nullptr);
    delete two;

    UIW_WINDOW stranger(0, 0, 10, 3, 0, 0);
    EXPECT_EQ(notebook->RemoveObject(&stranger), nullptr) << "no page of this notebook";
    EXPECT_EQ(notebook->RemoveObject(nullptr), nullptr);
    // During a call-back the pages must stay as they are, since the code that is running may still
    // use them. Even a genuine page is therefore refused until the mark is gone.
    notebook->status |= OBJS_IN_CALLBACK;
    EXPECT_EQ(notebook->RemoveObject(pages[0]), nullptr) << "nothing inside a call-back";
    notebook->status &= ~OBJS_IN_CALLBACK;
    EXPECT_EQ(notebook->pageCount, 2);
}

TEST_F(NotebookTest, RemovingTheCurrentPageShowsTheNextCurrentChild)
{
    Show({u"One", u"Two", u"Three"});
    // The code of the second tab, sent directly in place of a click on it.
    notebook->HandleEvent(UI_EVENT(-601, 0));
    ASSERT_EQ(notebook->currentPage, 1);
    UIW_WINDOW *two = pages[1];
    // The window chooses the next current child, and the notebook has to follow that choice with
    // the page it shows.
    notebook->RemoveObject(two);
    delete two;
    // The window's choice of the next current child; none leaves the first page.
    const std::int16_t index = notebook->current ? notebook->PositionOf(notebook->current) : 0;
    EXPECT_EQ(notebook->currentPage, index);
    // The edit page goes along with the shown page, so that later text and search requests do not
    // point at the index of the removed page.
    EXPECT_EQ(notebook->editPage, index);
}

TEST_F(NotebookTest, PagesComingAndGoingOnTheScreenKeepTheTabsAndTheShownPageInStep)
{
    // The shown page removed: another is shown in its place under its selected tab, and
    // the tabs share the row anew.
    Show({u"One", u"Two", u"Three"});
    notebook->HandleEvent(UI_EVENT(-601, 0));
    // The place of the shown page is noted before the page goes, because the page shown next has
    // to fill exactly this area.
    const UI_RECT shown = pages[1]->region;
    UIW_WINDOW *two = pages[1];
    notebook->RemoveObject(two);
    delete two;
    UI_WINDOW_OBJECT *page = notebook->Page(notebook->currentPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(notebook->current, page);
    EXPECT_EQ(Describe(page->region), Describe(shown));
    EXPECT_TRUE(notebook->Tab(notebook->currentPage)->status & OBJS_SELECTED);
    // Two tabs are left, so the second starts one new tab width from the left edge.
    EXPECT_EQ(notebook->Tab(1)->region.left, notebook->tabWidth);

    // A page added: it waits outside under a tab of its own in the row, and the shown
    // page stays.
    UIW_WINDOW *four = NewPage(u"Four");
    notebook->AddObject(four);
    // Pages that are not shown are moved to 10000, far outside any screen. They keep their place
    // in the list and their objects, and a page change merely moves the areas.
    EXPECT_EQ(four->region.left, 10000);
    EXPECT_EQ(notebook->Tab(2)->region.left, 2 * notebook->tabWidth);
    EXPECT_GT(notebook->Tab(2)->region.right, notebook->Tab(2)->region.left);
    EXPECT_EQ(notebook->current, page);
    EXPECT_EQ(Describe(page->region), Describe(shown));

    // Its tab shows it.
    notebook->HandleEvent(UI_EVENT(-602, 0));
    EXPECT_EQ(Describe(four->region), Describe(shown));
}

// Adding and removing through events, with the object in the payload. The answer is -1 when
// nothing was done and the event's own code otherwise.
TEST_F(NotebookTest, TheEventsAddAndRemoveOnlyWindows)
{
    Show({u"One"});
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    UIW_STRING field(0, 0, 5, u"x");
    add.detail.payload = &field;
    // The field lives on the stack, so the notebook must not take it over when it refuses it.
    EXPECT_EQ(notebook->HandleEvent(add), -1);
    add.detail.payload = NewPage(u"Two");
    EXPECT_EQ(notebook->HandleEvent(add), SYS_ADD_OBJECT);
    EXPECT_EQ(notebook->pageCount, 2);

    UI_EVENT remove(SYS_REMOVE_OBJECT, 0);
    remove.detail.payload = &field;
    EXPECT_EQ(notebook->HandleEvent(remove), -1);
    // The page that was just added is taken out again. It goes back to the test with that, which
    // deletes it at the end.
    remove.detail.payload = add.detail.payload;
    EXPECT_EQ(notebook->HandleEvent(remove), SYS_REMOVE_OBJECT);
    EXPECT_EQ(notebook->pageCount, 1);
    delete static_cast<UI_WINDOW_OBJECT *>(add.detail.payload);
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

TEST_F(NotebookTest, OnePageTabSpansTheWidthAndThePageFillsTheRest)
{
    Show({u"Only"});
    EXPECT_EQ(notebook->region.right - notebook->region.left + 1, 60);
    EXPECT_EQ(notebook->tabWidth, 59);
    EXPECT_EQ(Describe(notebook->Tab(0)->region), "(0, 0, 58, 0)");
    EXPECT_EQ(Describe(pages[0]->region), "(0, 1, 59, 14)");
    EXPECT_EQ(notebook->current, pages[0]);
    EXPECT_TRUE(notebook->Tab(0)->status & OBJS_SELECTED);
    EXPECT_GT(static_cast<UI_WINDOW_OBJECT *>(pages[0]->first)->numberId, 0x1000)
        << "the pages' objects are numbered from 4096 up";
}

TEST_F(NotebookTest, WithoutPagesThereAreNoTabs)
{
    Show({});
    // The width comes from sharing the row among the pages. With none there is nothing to share,
    // and the result has to be 0.
    EXPECT_EQ(notebook->tabWidth, 0);
    EXPECT_EQ(notebook->Tab(0), nullptr);
}

TEST_F(NotebookTest, ThreePagesShareTheRowAndOnlyTheCurrentOneIsInside)
{
    Show({u"A", u"B", u"C"});
    // 59 columns for three tabs give 19 each with the remainder dropped. Tab i starts at 19 times
    // i, the last ends at column 56, and the columns after it stay free.
    EXPECT_EQ(notebook->tabWidth, 19);
    const char *expected[] = {"(0, 0, 18, 0)", "(19, 0, 37, 0)", "(38, 0, 56, 0)"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Describe(notebook->Tab(i)->region), expected[i]) << "tab " << i;
    // Both edges of a waiting page are checked on different pages: left on the second, top on the
    // third.
    EXPECT_EQ(pages[1]->region.left, 10000);
    EXPECT_EQ(pages[2]->region.top, 10000);
    EXPECT_FALSE(pages[1]->status & OBJS_CURRENT);
}

TEST(NotebookGraphics, TheGraphicsLayoutLeavesRoomForMarginsAndFrame)
{
    WINDOW_STATICS statics;
    METRICS_SCREEN screen(false);
    UI_WINDOW_OBJECT::display = &screen;
    // The window is measured in pixels, so the numbers below can be worked out from 320 by 200
    // without the size of a character cell.
    UIW_WINDOW window(0, 0, 320, 200, OBJF_PIXEL, 0);
    auto *notebook = new UIW_NOTEBOOK();
    EXPECT_EQ(notebook->tabHeight, 11) << "a text line less one pixel";
    notebook->AddObject(new UIW_WINDOW(0, 0, 10, 4, 0, 0));
    notebook->AddObject(new UIW_WINDOW(0, 0, 10, 4, 0, 0));
    window.AddObject(notebook);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(UIW_NOTEBOOK::margin, 2);
    EXPECT_EQ(UIW_NOTEBOOK::frameLines, 3);
    // A margin of 2 at either side and one pixel are taken off before the row is shared, which
    // gives 157 for each tab.
    EXPECT_EQ(notebook->tabWidth, (320 - 4 - 1) / 2);
    EXPECT_EQ(Describe(notebook->Tab(1)->region), "(159, 2, 315, 15)");
    // Margin and frame take 2 + 3 = 5 pixels at the left, the right and the bottom, so the page
    // runs from 5 to 319 - 5 = 314 and down to 199 - 5 = 194. Its top, 16, lies directly under the
    // tabs.
    EXPECT_EQ(Describe(notebook->Page(0)->region), "(5, 16, 314, 194)");
}

namespace
{

// The recording display, which also keeps its lines as two-point polygons.
class LINE_RECORDING_GRAPHICS : public RECORDING_GRAPHICS
{
public:
    std::int16_t DrawLine(std::int32_t, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                          const UI_COLOR_SET *palette, std::int16_t width, bool, const UI_RECT *) override
    {
        // The two ends of the line are stored as an area: left and top are the first point, right
        // and bottom the second. The test reads the lines back in this form.
        calls.push_back({'l', {x1, y1, x2, y2}, palette, width, false, {}, {}});
        return 1;
    }
};

} // namespace

TEST(NotebookGraphics, TheShownTabOpensIntoThePageAndTheOthersCarryTheFrameLines)
{
    WINDOW_STATICS statics;
    LINE_RECORDING_GRAPHICS screen;
    UI_WINDOW_OBJECT::display = &screen;
    UIW_WINDOW window(0, 0, 320, 200, OBJF_PIXEL, 0);
    auto *notebook = new UIW_NOTEBOOK();
    notebook->AddObject(new UIW_WINDOW(0, 0, 10, 4, 0, 0));
    notebook->AddObject(new UIW_WINDOW(0, 0, 10, 4, 0, 0));
    window.AddObject(notebook);
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    UIW_NOTEBOOK_TAB *shown = notebook->Tab(0);
    UIW_NOTEBOOK_TAB *other = notebook->Tab(1);

    // Attaching may have drawn already. The record is emptied before each tab is drawn, so that
    // the calls found belong to that tab.
    screen.calls.clear();
    shown->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, shown->region), SYS_SHOW_ACTIVE);
    const UI_RECT &s = shown->region; // (2, 2, 158, 15); h = 4
    ASSERT_FALSE(screen.Of('r').empty());
    EXPECT_EQ(Describe(screen.Of('r')[0].area), "(5, 5, 155, 15)") << "the face reaches the page";
    const std::vector<std::int16_t> outline = {s.left, 12,    s.left,  6, 6,       s.top,
                                               154,    s.top, s.right, 6, s.right, 12};
    EXPECT_EQ(screen.Of('p').back().points, outline);
    EXPECT_EQ(screen.Of('p').back().palette, shown->ChoosePalette(SYS_SHOW_ACTIVE, PALID_OUTLINE));
    // The frame line of the page must be interrupted under the shown tab, so this tab draws none
    // of it.
    EXPECT_TRUE(screen.Of('l').empty());

    screen.calls.clear();
    other->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0, other->region), SYS_SHOW_ACTIVE);
    const UI_RECT &o = other->region; // (159, 2, 315, 15), the last tab
    EXPECT_EQ(Describe(screen.Of('r')[0].area), "(159, 2, 315, 12)");
    const std::vector<RECORDING_GRAPHICS::CALL> lines = screen.Of('l');
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(lines[i].area.top, o.bottom - 2 + i);
        EXPECT_EQ(lines[i].area.left, o.left) << "a tab before it: the line starts at its edge";
        EXPECT_EQ(lines[i].area.right, o.right - i) << "the last tab: each line ends a pixel further left";
    }
    EXPECT_EQ(lines[0].palette, other->ChoosePalette(SYS_SHOW_ACTIVE, PALID_OUTLINE));
    EXPECT_EQ(lines[1].palette, other->ChoosePalette(SYS_SHOW_ACTIVE, PALID_WHITE));
    // The last polygon is the one drawn on top, so its palette is what remains visible.
    EXPECT_EQ(screen.Of('p').back().palette, other->ChoosePalette(SYS_SHOW_ACTIVE, PALID_DARK_GREY));
}

// ---------------------------------------------------------------------------------------
// Page change
// ---------------------------------------------------------------------------------------

TEST_F(NotebookTest, ATabsCodeShowsItsPageInThePlaceOfTheOldOne)
{
    Show({u"A", u"B", u"C"});
    const UI_RECT shown = pages[0]->region;
    // The code itself is the answer. The new page takes over the area of the old one, which is
    // moved outside in exchange.
    EXPECT_EQ(notebook->HandleEvent(UI_EVENT(-602, 0)), -602);
    EXPECT_EQ(notebook->currentPage, 2);
    EXPECT_EQ(Describe(pages[2]->region), Describe(shown));
    EXPECT_EQ(pages[0]->region.left, 10000);
    EXPECT_EQ(notebook->current, pages[2]);
    EXPECT_TRUE(notebook->Tab(2)->status & OBJS_SELECTED);
    EXPECT_FALSE(notebook->Tab(0)->status & OBJS_SELECTED);

    // The code would mean the tenth tab of three. It has to be ignored, because an index taken
    // from it unchecked would reach past the pages.
    notebook->HandleEvent(UI_EVENT(-609, 0));
    EXPECT_EQ(notebook->currentPage, 2) << "no tab, no change";
}

TEST_F(NotebookTest, PagesThatAreChildWindowsKeepTheOrderOfTheirTabs)
{
    // A child window made current goes to the end of its parent's list; a page stays in
    // the place of its tab, so that each tab goes on showing its own page.
    for (const TRV_ICHAR *title : {u"A", u"B", u"C"})
    {
        // The pages are made by hand because the flag must be set before the notebook gets them.
        UIW_WINDOW *page = NewPage(title);
        page->advancedFlags |= OBJA_CHILD_WINDOW;
        pages.push_back(static_cast<UIW_WINDOW *>(notebook->AddObject(page)));
    }
    Show({});
    const UI_RECT shown = pages[0]->region;
    // The order goes forward, back to the start, to the end and to the middle. A list that was
    // reordered at any step would put another page under one of the next codes.
    for (const int index : {1, 0, 2, 1})
    {
        SCOPED_TRACE(index);
        notebook->HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(-600 - index), 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(notebook->PositionOf(pages[i]), i);
        EXPECT_EQ(notebook->current, pages[index]);
        EXPECT_EQ(Describe(pages[index]->region), Describe(shown));
    }
    // Adding a page again takes the other way to make it current, and this one must not move it
    // either.
    notebook->AddObject(pages[0]);
    EXPECT_EQ(notebook->PositionOf(pages[0]), 0) << "a page added again only becomes current";
    EXPECT_EQ(notebook->current, pages[0]);
}

TEST_F(NotebookTest, ChoosingTheShownPageDrawsNothing)
{
    Show({u"A", u"B"});
    screen->cells[0] = 0x1E41; // any drawing of the tab row would paint over it
    // Page 0 is shown already, so the notebook has to stop before it draws. The top left cell lies
    // in the tab row and would give any drawing away.
    notebook->HandleEvent(UI_EVENT(-600, 0));
    EXPECT_EQ(screen->cells[0], 0x1E41);
}

TEST_F(NotebookTest, ActivatingATabPostsItsPageCode)
{
    Show({u"A", u"&B"});
    // Reading the queue also empties it, which discards what showing the window left there.
    Queued();
    notebook->Tab(1)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    bool posted = false;
    // It is enough that the code is among the events, since activation may queue others beside it.
    // The page does not change until the code comes back to the notebook.
    for (const UI_EVENT &event : Queued())
        posted = posted || event.eventType == -601;
    EXPECT_TRUE(posted);
}

TEST_F(NotebookTest, AnAltKeyReachesTheTabWithThatHotKey)
{
    Show({u"&Alpha", u"&Beta"});
    Queued();
    // An Alt key brings no character, as the 0 in the key information below shows. The hot key has
    // to be recognised from the key code together with the shift state.
    constexpr std::uint16_t KEY_ALT_B = 0x3000, SHIFT_STATE_ALT = 0x0008;
    window.HandleEvent(UI_EVENT(DEV_KEYBOARD, KEY_ALT_B, UI_KEY_INFO{SHIFT_STATE_ALT, 0}));
    std::vector<EVENT_TYPE> types;
    for (const UI_EVENT &event : Queued())
        types.push_back(event.eventType);
    // Exactly one event this time: the key must not also reach a field of the page or the other
    // tab.
    EXPECT_EQ(types, std::vector<EVENT_TYPE>{-601});
}

TEST_F(NotebookTest, TabMovesAmongTheFieldsOfTheShownPage)
{
    Show({u"A", u"B"});
    notebook->HandleEvent(UI_EVENT(-601, 0));
    UIW_WINDOW *page = pages[1];
    auto *second = new UIW_STRING(1, 3, 10, u"second");
    page->AddObject(second);
    // Read after the new field was added, because adding an object can change which one is
    // current.
    UI_LIST_NODE *before = page->current;
    ASSERT_NE(before, nullptr);
    constexpr std::uint16_t KEY_TAB = 0x0F09;
    // The key goes to the notebook, which has to pass it on to the shown page and not take it as a
    // move among its own children, the pages.
    notebook->HandleEvent(Key(KEY_TAB));
    EXPECT_NE(page->current, before);
    EXPECT_EQ(pages[0]->current, pages[0]->first) << "the parked page keeps its current field";
}

TEST_F(NotebookTest, TabLeavesAPageThatDoesNotWrapAndComesBackToItsFirstField)
{
    constexpr std::uint16_t KEY_TAB = 0x0F09, KEY_SHIFT_TAB = 0x0F00;
    Show({u"A"});
    UIW_WINDOW *page = pages[0];
    // Without this flag Tab would go round inside the page and the key would not get back to the
    // window.
    page->windowFlags |= WINF_NO_WRAP;
    UI_LIST_NODE *firstField = page->current;
    auto *lastField = new UIW_STRING(1, 3, 10, u"last");
    page->AddObject(lastField);
    // The window now has two places to go, the notebook and this field, so leaving the one in
    // either direction leads to the other.
    auto *after = new UIW_STRING(1, 13, 10, u"after");
    window.AddObject(after);

    struct CASE
    {
        const char *what;
        std::uint16_t key, modifiers;
        UI_LIST_NODE *from, *back;
    } cases[] = {
        {"Tab", KEY_TAB, 0, lastField, firstField},
        {"Shift-Tab", KEY_SHIFT_TAB, MODIFIER_SHIFT, firstField, lastField},
    };
    for (const CASE &c : cases)
    {
        // An object added again becomes current without being moved. These two lines thus set up
        // the start of each case: the notebook in the window, and in the page the field from which
        // the key leads outside.
        window.AddObject(notebook);
        page->AddObject(static_cast<UI_WINDOW_OBJECT *>(c.from));
        window.HandleEvent(Key(c.key, c.modifiers));
        EXPECT_EQ(window.current, after) << c.what << " goes on from the page's end to the window's next field";
        // The same key once more leads back to the notebook. The page has to be entered at the end
        // that fits the direction, the first field for Tab and the last for Shift-Tab, and not at
        // the field where it was left.
        window.HandleEvent(Key(c.key, c.modifiers));
        EXPECT_EQ(window.current, notebook) << c.what;
        EXPECT_EQ(page->current, c.back) << c.what << " comes back to the page's other end";
    }
}

TEST_F(NotebookTest, TheDefaultButtonOfTheLeftPageLosesItsHighlight)
{
    // A default button on a page that has gone outside could no longer be seen, so the window must
    // not hold on to it.
    Show({u"A", u"B"});
    auto *button = new UIW_BUTTON(1, 3, 8, u"OK", 0, 0);
    pages[0]->AddObject(button);
    button->buttonStatus |= BTS_DEFAULT;
    // The highlight and the window's pointer are set by hand and belong together: both have to go
    // when the page is left.
    window.defaultButton = button;
    notebook->HandleEvent(UI_EVENT(-601, 0));
    EXPECT_EQ(window.defaultButton, nullptr);
    EXPECT_FALSE(button->buttonStatus & BTS_DEFAULT);

    auto *outside = new UIW_BUTTON(1, 1, 8, u"Out", 0, 0);
    window.AddObject(outside);
    window.defaultButton = outside;
    // A page change may only take away a default button that lies on the page being left. This one
    // belongs to the window itself.
    notebook->HandleEvent(UI_EVENT(-600, 0));
    EXPECT_EQ(window.defaultButton, outside) << "a button outside the notebook stays";
}

TEST_F(NotebookTest, OnTheTextDisplayTheShownTabIsWhiteAndTheOthersGrey)
{
    Show({u"A", u"B"});
    const UIW_NOTEBOOK_TAB *a = notebook->Tab(0);
    const UIW_NOTEBOOK_TAB *b = notebook->Tab(1);
    // With two tabs of 29 columns the middles are 14 and 43, where the single letters of the
    // centred titles stand. The left edges show the bare face.
    const int middleA = (a->region.left + a->region.right) / 2;
    const int middleB = (b->region.left + b->region.right) / 2;
    // The upper half of an attribute is the background and the lower half the text colour. Equal
    // halves, 0xFF and 0x77, make a solid area, while 0xF0 and 0x70 are black on white and black
    // on grey.
    EXPECT_EQ(Character(middleB, 0), 'B') << "centred";
    // The face in solid colours, the text in black on it.
    EXPECT_EQ(Attribute(a->region.left, 0), 0xFF);
    EXPECT_EQ(Attribute(b->region.left, 0), 0x77);
    EXPECT_EQ(Attribute(middleB, 0), 0x70);
    // The change must repaint both tabs: the one that loses the page turns grey and the other
    // white.
    notebook->HandleEvent(UI_EVENT(-601, 0));
    EXPECT_EQ(Attribute(a->region.left, 0), 0x77);
    EXPECT_EQ(Attribute(middleA, 0), 0x70);
    EXPECT_EQ(Attribute(b->region.left, 0), 0xFF);
    EXPECT_EQ(Attribute(middleB, 0), 0xF0);
}

// ---------------------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------------------

TEST_F(NotebookTest, TheTextIsTheTabOfTheEditPageOrOfTheShownPage)
{
    Show({u"A", u"B"});
    EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(notebook->Query(QUERY_GET_TEXT, nullptr, 0))), "A");
    std::int16_t page = 1;
    // From here on the requests for the text go to the second tab, although the first page is
    // still the one on the screen.
    notebook->Query(QUERY_SET_EDIT_PAGE, &page, 0);
    EXPECT_EQ(notebook->editPage, 1);
    EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(notebook->Query(QUERY_GET_TEXT, nullptr, 0))), "B");
    // Setting the text changes the tab in the same way, the hot key mark included.
    notebook->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u"&Bee"), 0);
    EXPECT_EQ(TabText(1), "&Bee");
    // The number is accepted unchecked. What protects the requests is that they look for the tab
    // and answer null when there is none.
    page = 5;
    notebook->Query(QUERY_SET_EDIT_PAGE, &page, 0);
    EXPECT_EQ(notebook->Query(QUERY_GET_TEXT, nullptr, 0), nullptr) << "no such tab";
}

TEST_F(NotebookTest, SearchesGoToEveryPageOrOnlyToTheEditPage)
{
    notebook->AddObject(NewPage(u"A", 101));
    notebook->AddObject(NewPage(u"B", 202));
    Show({});
    // 202 is on the second page, which is not shown. While no edit page has been set, the search
    // still finds it.
    std::uint16_t id = 202;
    EXPECT_NE(notebook->Query(QUERY_FIND_NUMBER_ID, &id, 0), nullptr);
    std::int16_t page = 0;
    notebook->Query(QUERY_SET_EDIT_PAGE, &page, 0);
    // Once page 0 is the edit page the search ends there: 202 is no longer found, while 101 is.
    EXPECT_EQ(notebook->Query(QUERY_FIND_NUMBER_ID, &id, 0), nullptr);
    id = 101;
    EXPECT_NE(notebook->Query(QUERY_FIND_NUMBER_ID, &id, 0), nullptr);
}

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

namespace
{
class NotebookRecord : public RECORD_TEST
{
};

// The object table the library starts with, taken before the fixtures empty the static.
UI_ITEM *const libraryObjectTable = UI_WINDOW_OBJECT::objectTable;
} // namespace

TEST_F(NotebookRecord, ANotebookComesBackWithItsTabsBuiltFromTheStoredTitles)
{
    UIW_NOTEBOOK notebook;
    notebook.AddObject(NewPage(u"&First"));
    UIW_WINDOW *second = NewPage(u"Second");
    // Set before the page is added. The tab takes the flag over from its page, and after loading
    // this shows that the page's stored flags reach the tab made anew.
    second->flags |= OBJF_NON_SELECTABLE;
    notebook.AddObject(second);
    notebook.windowFlags = WINF_NO_WRAP;
    // Pairs each class id that occurs in the record with the function that makes the object. The
    // title must be listed although the pages have none at the moment, because each page is stored
    // with one that carries the text of its tab. ID_END closes the table.
    UI_ITEM table[] = {{ID_BORDER, TRV_VOIDF(&UIW_BORDER::New), UIW_BORDER::_className, 0},
                       {ID_STRING, TRV_VOIDF(&UIW_STRING::New), UIW_STRING::_className, 0},
                       {ID_TITLE, TRV_VOIDF(&UIW_TITLE::New), UIW_TITLE::_className, 0},
                       {ID_WINDOW, TRV_VOIDF(&UIW_WINDOW::New), UIW_WINDOW::_className, 0},
                       {ID_NOTEBOOK, TRV_VOIDF(&UIW_NOTEBOOK::New), UIW_NOTEBOOK::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    Store(notebook, table);
    // For writing, the page gets a title back for a moment. If it stayed, the notebook on the
    // screen would have changed just by being stored.
    EXPECT_EQ(SupportCount(*static_cast<UIW_WINDOW *>(notebook.first)), 0) << "the written title is gone";

    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_NOTEBOOK *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->status & OBJS_READ_ERROR);
    EXPECT_EQ(read->objectId, ID_NOTEBOOK);
    EXPECT_EQ(read->windowFlags, WINF_NO_WRAP);
    // No tab is read from the record. The tabs come from the pages' titles as these are added,
    // which also gives them their values from -600 on.
    ASSERT_EQ(read->pageCount, 2);
    EXPECT_EQ(Narrow(read->Tab(0)->text), "&First");
    EXPECT_EQ(Narrow(read->Tab(1)->text), "Second");
    EXPECT_TRUE(read->Tab(1)->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(read->Tab(1)->value, -601);
    for (int i = 0; i < 2; ++i)
    {
        auto *page = static_cast<UIW_WINDOW *>(read->Page(i));
        EXPECT_EQ(SupportCount(*page), 0) << "page " << i << " comes back without frame objects";
        // The string field is the one child left: neither the title nor the border may end up
        // among the page's fields.
        EXPECT_EQ(page->Length(), 1);
    }
}

// A record may hold something other than a window where a page should be: the notebook
// does not keep it and does not lose it either (the sanitizer build finds it lost).
TEST_F(NotebookRecord, AStoredObjectThatIsNoWindowIsNoPage)
{
    // The string's class is listed on purpose. The object can be made, so it is the notebook that
    // has to turn it away, not a failed lookup.
    UI_ITEM table[] = {{ID_STRING, TRV_VOIDF(&UIW_STRING::New), UIW_STRING::_className, 0},
                       {ID_NOTEBOOK, TRV_VOIDF(&UIW_NOTEBOOK::New), UIW_NOTEBOOK::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    {
        // The record is put together by hand, as a notebook would not write such a child. The
        // inner block closes the stored object before it is loaded.
        UIW_NOTEBOOK notebook;
        UIW_STRING field(0, 0, 10, u"field");
        TRV_STORED_OBJECT object(storage.get(), u"~OBJECT", ID_NOTEBOOK,
                                 TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(object.error, 0);
        object.WriteInt16(ID_NOTEBOOK);
        // Named with its class, the call writes the part of the base class alone. The rest of the
        // record follows from the test itself, up to the one child with its class id and its own
        // data.
        notebook.UI_WINDOW_OBJECT::WriteObject(nullptr, storage.get(), &object, table, nullptr);
        object.WriteUInt16(0);
        object.WriteText(nullptr);
        object.WriteInt16(1);
        object.WriteInt16(ID_STRING);
        field.WriteObject(nullptr, storage.get(), &object, table, nullptr);
    }
    auto loaded = Load(table);
    auto *read = dynamic_cast<UIW_NOTEBOOK *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pageCount, 0);
    // The page count alone would not show an object that was left hanging in the list, so the list
    // is checked as well.
    EXPECT_EQ(read->first, nullptr);
}

// The way an application lays out a window: a notebook inside it, stored with the window
// and loaded back through the object table the library starts with.
TEST_F(NotebookRecord, AWindowHoldingANotebookComesBackWithItsPagesAndTabs)
{
    UIW_WINDOW window(0, 0, 60, 15, 0, 0);
    window.AddObject(new UIW_TITLE(u"Outer"));
    auto *notebook = new UIW_NOTEBOOK();
    // The numbers 3, 31 and 32 are fixed here, because after loading the objects are new and can
    // be found again by nothing else.
    notebook->SetNumberId(3);
    notebook->AddObject(NewPage(u"&First", 31));
    notebook->AddObject(NewPage(u"Second", 32));
    window.AddObject(notebook);
    Store(window, libraryObjectTable);

    auto loaded = Load(libraryObjectTable);
    auto *read = dynamic_cast<UIW_WINDOW *>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->status & OBJS_READ_ERROR);
    std::uint16_t id = 3;
    // The search starts at the window and goes down to the notebook. The cast runs over the base
    // class because the query answers an untyped pointer to a window object.
    auto *book =
        dynamic_cast<UIW_NOTEBOOK *>(static_cast<UI_WINDOW_OBJECT *>(read->Query(QUERY_FIND_NUMBER_ID, &id)));
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->pageCount, 2);
    EXPECT_EQ(Narrow(book->Tab(0)->text), "&First");
    EXPECT_EQ(Narrow(book->Tab(1)->text), "Second");
    EXPECT_EQ(book->Tab(1)->value, -601);
    for (std::uint16_t i = 0; i < 2; ++i)
    {
        auto *page = static_cast<UIW_WINDOW *>(book->Page(i));
        // The page must come back as a plain window: its class id decides how it would be stored
        // the next time.
        EXPECT_EQ(page->objectId, ID_WINDOW);
        EXPECT_EQ(SupportCount(*page), 0) << "page " << i << " comes back without frame objects";
        // 31 for the first page and 32 for the second. Each is looked for on its own page, so
        // exchanged pages would be noticed.
        std::uint16_t fieldId = static_cast<std::uint16_t>(31 + i);
        EXPECT_NE(page->Query(QUERY_FIND_NUMBER_ID, &fieldId), nullptr) << "page " << i << " keeps its field";
    }
}

// A page the object table cannot make fails the notebook, and so the window holding it,
// rather than leaving a notebook without pages that looks whole.
TEST_F(NotebookRecord, APageThatCannotBeMadeFailsTheWindowHoldingTheNotebook)
{
    // The table lacks the window class, which is the class of the page. Title, string and notebook
    // can be made, so the page is the single thing that fails.
    UI_ITEM table[] = {{ID_TITLE, TRV_VOIDF(&UIW_TITLE::New), UIW_TITLE::_className, 0},
                       {ID_STRING, TRV_VOIDF(&UIW_STRING::New), UIW_STRING::_className, 0},
                       {ID_NOTEBOOK, TRV_VOIDF(&UIW_NOTEBOOK::New), UIW_NOTEBOOK::_className, 0},
                       {ID_END, nullptr, nullptr, 0}};
    UIW_WINDOW window(0, 0, 60, 15, 0, 0);
    auto *notebook = new UIW_NOTEBOOK();
    notebook->AddObject(NewPage(u"Page"));
    window.AddObject(notebook);
    // Stored with the full table, so the record itself is sound and the failure arises on reading.
    Store(window, libraryObjectTable);

    TRV_STORED_OBJECT_VIEW object(storage.get(), u"~OBJECT");
    std::int16_t classId = 0;
    // The class id comes before the record and has to be read away, because the constructor
    // expects the data behind it.
    object.ReadInt16(classId);
    // The window is built directly, since a lookup of its own class in this table would fail
    // before the notebook was reached. Built this way, the failed object also remains to be looked
    // at.
    UIW_WINDOW read(nullptr, storage.get(), &object, table, nullptr);
    EXPECT_TRUE(read.status & OBJS_READ_ERROR);
    auto *book = dynamic_cast<UIW_NOTEBOOK *>(static_cast<UI_WINDOW_OBJECT *>(read.first));
    ASSERT_NE(book, nullptr);
    // The error starts at the page, marks the notebook, and from there the window. Someone who
    // checks just the outermost object still learns of it.
    EXPECT_TRUE(book->status & OBJS_READ_ERROR);
    EXPECT_EQ(book->pageCount, 0);
}

// The tabs are made again from the titles at every load and numbered afresh then: the
// constants a stored window gives its program name the pages and their fields, never a
// tab, whatever number a tab had when the window was stored.
TEST_F(NotebookRecord, TheNumberConstantsNameThePagesButNoTab)
{
    UIW_WINDOW window(0, 0, 60, 15, 0, 0);
    window.SetNumberId(10);
    auto *notebook = new UIW_NOTEBOOK();
    notebook->SetNumberId(1);
    notebook->SetStringId(u"BOOK");
    for (const TRV_ICHAR *name : {u"PAGE_A", u"PAGE_B"})
    {
        UIW_WINDOW *page = NewPage(name);
        // The string id is the name that is looked for in the lines later. The title happens to be
        // the same text but plays no part in that.
        page->SetStringId(name);
        notebook->AddObject(page);
    }
    window.AddObject(notebook);
    // Set up, every object without a number takes one and a name: the tabs as well.
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    std::vector<std::string> tabs;
    for (int i = 0; i < notebook->pageCount; ++i)
    {
        // A tab without a number would not be written in any case, and the test would then prove
        // nothing. So it is made sure first that setup has numbered the tabs.
        ASSERT_NE(notebook->Tab(i)->numberId, 0);
        tabs.push_back(Narrow(notebook->Tab(i)->stringId));
    }

    std::vector<std::string> names;
    {
        TRV_STORED_OBJECT lines(storage.get(), u"~LINES", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        window.Query(QUERY_WRITE_NUMBER_IDS, &lines, 0);
        // Writing leaves the position at the end; the lines are read back from the start of the
        // same stored object.
        lines.position = 0;
        TRV_ICHAR line[128];
        // Reading stops when nothing comes any more or at an empty line. The limit of 127 keeps
        // one place of the 128 for the terminator.
        while (lines.ReadText(line, 127) > 0 && line[0])
        {
            // "const TRV_NUMBERID NAME ... = 0x....;": the name is the third word.
            const std::string text = Narrow(line);
            // The first space is at index 5, behind "const". The search from 6 finds the one
            // behind TRV_NUMBERID at 18, so the name starts at 19 and reaches to the next space.
            const std::size_t start = text.find(' ', 6) + 1;
            names.push_back(text.substr(start, text.find(' ', start) - start));
        }
    }
    // First that no tab's name occurs, then that the notebook and both pages occur exactly once.
    // The second half also shows that the lines were written and read at all.
    for (const std::string &tab : tabs)
        EXPECT_EQ(std::count(names.begin(), names.end(), tab), 0) << tab;
    for (const char *name : {"BOOK", "PAGE_A", "PAGE_B"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}
