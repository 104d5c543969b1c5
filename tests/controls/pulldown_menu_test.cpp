// The menu bar and its items: the rows of the layout on both displays, the indentation
// item, the keys of a bar with the focus, opening drop-downs, the tracking loop of a
// press (sliding, releasing, lost keys), the drop-downs' Left and Right, and the stored
// records.
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "controls/border.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/desktop.hpp"
#include "tests/controls/menu_fixture.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::u16string> chosen;

EVENT_TYPE Chooser(UI_WINDOW_OBJECT *object, UI_EVENT &, EVENT_TYPE ccode)
{
    if (ccode == ACT_ACTIVATE) chosen.push_back(static_cast<UIW_BUTTON *>(object)->text);
    return ccode;
}

UI_ITEM FILE_ROWS[] = {
    {6101, nullptr, u"&Open", MITF_SEND_MESSAGE},
    {6102, nullptr, u"&Save", MITF_SEND_MESSAGE},
    {0, nullptr, nullptr, 0},
};
UI_ITEM EDIT_ROWS[] = {
    {6201, nullptr, u"Cu&t", MITF_SEND_MESSAGE},
    {6202, nullptr, u"&Copy", MITF_SEND_MESSAGE | MITF_NON_SELECTABLE},
    {0, nullptr, nullptr, 0},
};

class PullDownMenu : public MENU_TEST
{
protected:
    PullDownMenu()
    {
        chosen.clear();
        bar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
        file = new UIW_PULL_DOWN_ITEM(u"&File", 0, FILE_ROWS);
        edit = new UIW_PULL_DOWN_ITEM(u"&Edit", 0, EDIT_ROWS);
        quit = new UIW_PULL_DOWN_ITEM(u"&Quit", 0, Chooser, 0);
        bar->AddObject(file);
        bar->AddObject(edit);
        bar->AddObject(quit);
        window.AddObject(bar);
    }

    // The window on the desktop, current, with its bar laid out and drawn.
    void Show()
    {
        menuDesktop.Show({&window});
        window.status |= OBJS_CURRENT;
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    // The bar takes the focus, as the menu key gives it.
    void Focus(UIW_PULL_DOWN_ITEM *item)
    {
        window.AddObject(bar);
        bar->AddObject(item);
    }
    static UI_POINT At(const UI_WINDOW_OBJECT *object)
    {
        return {static_cast<std::int16_t>(object->region.left + 1), object->region.top};
    }
    UI_EVENT MouseAt(std::uint16_t code, const UI_WINDOW_OBJECT *object) const
    {
        const UI_POINT p = At(object);
        return Mouse(code, p.column, p.line);
    }
    static UIW_POP_UP_ITEM *DropDownItem(UIW_PULL_DOWN_ITEM *item, int index)
    {
        return static_cast<UIW_POP_UP_ITEM *>(item->menu.NodeAt(index));
    }

    UIW_WINDOW window{0, 0, 40, 10, 0, 0};
    UIW_PULL_DOWN_MENU *bar = nullptr; // owned by the window
    UIW_PULL_DOWN_ITEM *file = nullptr, *edit = nullptr, *quit = nullptr;
};

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

TEST_F(PullDownMenu, TheItemsStandInOneRowAtTheTopOfTheWindow)
{
    Show();
    EXPECT_EQ(bar->region.top, 0);
    EXPECT_EQ(bar->region.bottom, 0);
    EXPECT_EQ(bar->region.right, 39);
    EXPECT_FALSE(bar->flags & OBJF_BORDER);
    // Each item is its text and a cell on either side.
    EXPECT_EQ(file->region.left, 0);
    EXPECT_EQ(file->region.right, 5);
    EXPECT_EQ(edit->region.left, 6);
    EXPECT_EQ(quit->region.left, 12);
    EXPECT_EQ(Text(0, 0, 17), " File  Edit  Quit ");
    EXPECT_TRUE(file->IsKindOf(ID_MENU_ITEM));
    EXPECT_EQ(bar->hotKey, HOT_KEY_ALL);
    // The window's children start below the bar.
    EXPECT_EQ(window.ClientRegion().top, 1);
}

TEST_F(PullDownMenu, AnItemWiderThanTheBarStartsANewRowAndTheBarGrows)
{
    UIW_WINDOW narrow(0, 0, 12, 6, 0, 0);
    auto *narrowBar = new UIW_PULL_DOWN_MENU(0, OBJF_FULL_REGION, 0);
    auto *wide = new UIW_PULL_DOWN_ITEM(u"Much too wide", 0, nullptr, 0);
    narrowBar->AddObject(wide);
    narrow.AddObject(narrowBar);
    narrow.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    narrow.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    // Even as the first of its row: that row stays empty.
    EXPECT_EQ(wide->relativeRegion.top, 1);
    EXPECT_EQ(wide->relativeRegion.left, 0);
    EXPECT_EQ(narrowBar->region.bottom - narrowBar->region.top, 1);
}

TEST_F(PullDownMenu, ABarWithoutItemsKeepsALineAndOnTheGraphicsDisplayItsFrame)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics);
        METRICS_SCREEN metrics(!graphics);
        UI_WINDOW_OBJECT::display = &metrics;
        UIW_WINDOW empty(0, 0, 300, 200, 0, 0);
        empty.status |= OBJS_CONVERTED;
        auto *emptyBar = new UIW_PULL_DOWN_MENU(0, OBJF_FULL_REGION, 0);
        empty.AddObject(emptyBar);
        empty.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        empty.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        EXPECT_EQ(emptyBar->region.bottom - emptyBar->region.top, graphics ? 12 + 1 : 0);
        EXPECT_EQ((emptyBar->flags & OBJF_BORDER) != 0, graphics);
        UI_WINDOW_OBJECT::display = screen.get();
    }
}

TEST_F(PullDownMenu, OnTheGraphicsDisplayTheBarOverlapsItsPlaceByAPixelAndItsItemsTakeALine)
{
    METRICS_SCREEN metrics(false); // 8 x 16 cells, 2 above and below: lines of 12 pixels
    UI_WINDOW_OBJECT::display = &metrics;
    UIW_WINDOW pixels(0, 0, 300, 200, 0, 0);
    pixels.status |= OBJS_CONVERTED;
    auto *graphicsBar = new UIW_PULL_DOWN_MENU(0, OBJF_FULL_REGION, 0);
    auto *one = new UIW_PULL_DOWN_ITEM(u"One", 0, nullptr, 0);
    auto *two = new UIW_PULL_DOWN_ITEM(u"Two", 0, nullptr, 0);
    graphicsBar->AddObject(one);
    graphicsBar->AddObject(two);
    pixels.AddObject(graphicsBar);
    pixels.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    pixels.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_TRUE(graphicsBar->flags & OBJF_BORDER);
    EXPECT_EQ(graphicsBar->region.left, -1);
    EXPECT_EQ(graphicsBar->region.top, -1);
    EXPECT_EQ(graphicsBar->region.right, 300);
    EXPECT_EQ(graphicsBar->region.bottom, 12);
    // The usable width and the row height stay in the relative region.
    EXPECT_EQ(graphicsBar->relativeRegion.right, 300);
    EXPECT_EQ(graphicsBar->relativeRegion.bottom, 12);
    // The text (1 wide on this display) and a cell on either side; inside the frame.
    EXPECT_EQ(one->region.left, 0);
    EXPECT_EQ(one->region.top, 0);
    EXPECT_EQ(one->region.right, 16);
    EXPECT_EQ(one->region.bottom, 11);
    EXPECT_EQ(two->region.left, 17);
    UI_WINDOW_OBJECT::display = screen.get();
}

// ---------------------------------------------------------------------------------------
// The indentation
// ---------------------------------------------------------------------------------------

TEST_F(PullDownMenu, TheIndentationIsANonSelectableBlankItemStoredAsAChild)
{
    UIW_PULL_DOWN_MENU indented(3, FILE_ROWS);
    ASSERT_EQ(indented.Length(), 3);
    auto *blank = static_cast<UIW_PULL_DOWN_ITEM *>(indented.first);
    EXPECT_EQ(std::u16string(blank->text), u"   ");
    EXPECT_TRUE(blank->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(indented.flags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);

    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_PULL_DOWN_ITEM, TRV_VOIDF(UIW_PULL_DOWN_ITEM::New), UIW_PULL_DOWN_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT out(&memory, u"bar", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        indented.WriteObject(nullptr, &memory, &out, table, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"bar");
    UIW_PULL_DOWN_MENU read(nullptr, &memory, &in, table, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    EXPECT_EQ(read.indentation, 0);
    ASSERT_EQ(read.Length(), 3); // the blank is not added twice
    EXPECT_EQ(std::u16string(static_cast<UIW_BUTTON *>(read.first)->text), u"   ");
    EXPECT_EQ(read.Factory(), &UIW_PULL_DOWN_MENU::New);
}

TEST_F(PullDownMenu, AnIndentationBeyondTheMostIsCut)
{
    UIW_PULL_DOWN_MENU indented(200, OBJF_FULL_REGION, 0);
    ASSERT_EQ(indented.Length(), 1);
    EXPECT_EQ(std::u16string(static_cast<UIW_BUTTON *>(indented.first)->text),
              std::u16string(UIW_PULL_DOWN_MENU::MAX_INDENTATION, u' '));
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

TEST_F(PullDownMenu, LeftAndRightMoveAlongTheSelectableItemsAndDownOpensTheDropDown)
{
    bar->AddObject(new UIW_PULL_DOWN_ITEM(u"Off", 0, nullptr, 0));
    static_cast<UI_WINDOW_OBJECT *>(bar->last)->flags |= OBJF_NON_SELECTABLE;
    Show();
    Focus(file);
    bar->HandleEvent(Key(KEY_RIGHT));
    EXPECT_EQ(bar->current, edit);
    bar->HandleEvent(Key(KEY_RIGHT));
    bar->HandleEvent(Key(KEY_RIGHT)); // past the non-selectable item, round to the first
    EXPECT_EQ(bar->current, file);
    bar->HandleEvent(Key(KEY_LEFT));
    EXPECT_EQ(bar->current, quit);
    EXPECT_EQ(bar->HandleEvent(UI_EVENT(ACT_NEXT, 0)), SYS_NONE);
    bar->HandleEvent(Key(KEY_LEFT));
    bar->HandleEvent(Key(KEY_DOWN));
    ASSERT_TRUE(menuDesktop.IsOpen(&edit->menu));
    EXPECT_EQ(edit->menu.region.top, edit->region.bottom + 1);
    EXPECT_EQ(edit->menu.region.left, edit->region.left);
    // Open, it is not added again.
    bar->HandleEvent(Key(KEY_DOWN));
    EXPECT_EQ(menuDesktop.added.size(), 1u);
}

TEST_F(PullDownMenu, ALetterOpensItsItemWithoutAMatchTheRawTypeComesBack)
{
    Show();
    Focus(file);
    bar->HandleEvent(Letter('E'));
    EXPECT_EQ(bar->current, edit);
    EXPECT_TRUE(menuDesktop.IsOpen(&edit->menu));
    EXPECT_EQ(bar->HandleEvent(Letter('z')), DEV_KEYBOARD);
    bar->HandleEvent(Letter('q'));
    EXPECT_EQ(chosen, std::vector<std::u16string>{u"&Quit"});
}

TEST_F(PullDownMenu, AnAltLetterReachesTheItemThroughTheWindowsHotKeys)
{
    Show();
    window.HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x2100, UI_KEY_INFO{0x0008, 0})); // Alt+F
    EXPECT_TRUE(menuDesktop.IsOpen(&file->menu));
    EXPECT_EQ(window.current, bar);
}

TEST_F(PullDownMenu, ADropDownsLeftAndRightCloseItAndOpenTheNeighbours)
{
    Show();
    Focus(file);
    bar->HandleEvent(Key(KEY_DOWN));
    ASSERT_TRUE(menuDesktop.IsOpen(&file->menu));
    file->menu.HandleEvent(Key(KEY_RIGHT));
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
    EXPECT_TRUE(menuDesktop.IsOpen(&edit->menu));
    EXPECT_EQ(bar->current, edit);
    edit->menu.HandleEvent(Key(KEY_LEFT));
    EXPECT_TRUE(menuDesktop.IsOpen(&file->menu));
    EXPECT_FALSE(menuDesktop.IsOpen(&edit->menu));
}

TEST_F(PullDownMenu, ChoosingInADropDownPostsTheValueAndLeavesTheBar)
{
    Show();
    Focus(file);
    bar->HandleEvent(Key(KEY_DOWN));
    DropDownItem(file, 1)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
    const std::vector<EVENT_TYPE> types = menuDesktop.Types();
    EXPECT_NE(std::find(types.begin(), types.end(), SYS_MENU_KEY), types.end());
    EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{6102});
    EXPECT_NE(window.current, bar);
}

// A window deleted with its drop-down and a cascade open takes both off the desktop: they
// are the items' own, and the desktop kept them after they had gone.
TEST_F(PullDownMenu, AWindowDeletedWithItsMenusOpenTakesThemOffTheDesktop)
{
    UI_DESKTOP realDesktop(screen.get(), input.get(), nullptr);
    auto *frame = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
    auto *menuBar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
    auto *item = new UIW_PULL_DOWN_ITEM(u"&File", 0, nullptr, 0);
    auto *more = new UIW_POP_UP_ITEM(u"&More", 0, 0, 0, nullptr, 0);
    more->AddObject(new UIW_POP_UP_ITEM(u"&Deep", MITF_SEND_MESSAGE, 0, 0, nullptr, 7));
    item->AddObject(more);
    menuBar->AddObject(item);
    frame->AddObject(menuBar);
    realDesktop.AddObject(frame);
    item->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_EQ(realDesktop.FrontWindow(), &item->menu);
    more->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_EQ(realDesktop.FrontWindow(), &more->menu);

    realDesktop.RemoveObject(frame);
    delete frame;
    EXPECT_EQ(realDesktop.Length(), 0);
    EXPECT_EQ(realDesktop.FrontWindow(), nullptr);
}

TEST_F(PullDownMenu, ACurrentItemThatBecomesNonSelectableHandsTheBarOn)
{
    Show();
    Focus(edit);
    edit->flags |= OBJF_NON_SELECTABLE;
    edit->Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_EQ(bar->current, quit);
}

// ---------------------------------------------------------------------------------------
// Tracking
// ---------------------------------------------------------------------------------------

TEST_F(PullDownMenu, SlidingClosesTheOpenDropDownBeforeTheNextOpensAndTheReleaseLeavesItOpen)
{
    Show();
    Post(MouseAt(MOUSE_LEFT_HELD, edit));
    Post(Key('x'));
    Post(MouseAt(MOUSE_LEFT_RELEASE, edit));
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, file));
    ASSERT_EQ(menuDesktop.added.size(), 2u);
    EXPECT_EQ(menuDesktop.added[0], &file->menu);
    EXPECT_EQ(menuDesktop.added[1], &edit->menu);
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
    EXPECT_TRUE(menuDesktop.IsOpen(&edit->menu));
    EXPECT_EQ(bar->current, edit);
    // The key pressed while the button was held is lost.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(PullDownMenu, AReleaseOverACommandRunsItOnlyWhenReachedBySliding)
{
    Show();
    Post(MouseAt(MOUSE_LEFT_RELEASE, quit));
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, quit));
    EXPECT_EQ(chosen.size(), 1u); // by the press, not again by the release

    Post(MouseAt(MOUSE_LEFT_HELD, quit));
    Post(MouseAt(MOUSE_LEFT_RELEASE, quit));
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, file));
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
}

// A command item pressed and held a moment: the command its press posts comes while the
// button is still down, and runs after the release; a key typed meanwhile is still lost.
TEST_F(PullDownMenu, ACommandPostedByThePressOutlastsTheButtonHeld)
{
    constexpr EVENT_TYPE HELP_COMMAND = 6002;
    auto *help = new UIW_PULL_DOWN_ITEM(u"&Help", 0, nullptr, HELP_COMMAND);
    help->buttonFlags |= BTF_POST_VALUE;
    help->Query(QUERY_FLAGS_CHANGED, nullptr);
    bar->AddObject(help);
    Show();
    // The release comes from the mouse only once the command is queued.
    int polls = 0;
    mouse->onPoll = [&]
    {
        if (++polls == 1)
        {
            Post(Key('x'));
            Post(MouseAt(MOUSE_LEFT_RELEASE, help));
        }
    };
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, help));
    mouse->onPoll = nullptr;
    const std::vector<EVENT_TYPE> queued = QueuedTypes();
    EXPECT_EQ(queued, std::vector<EVENT_TYPE>{HELP_COMMAND});
}

TEST_F(PullDownMenu, TheButtonHeldIntoADropDownChoosesItsItemOnTheRelease)
{
    Show();
    Post(MouseAt(MOUSE_LEFT_RELEASE, file));
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, file));
    ASSERT_TRUE(menuDesktop.IsOpen(&file->menu));
    UIW_POP_UP_ITEM *save = DropDownItem(file, 1);
    Post(Mouse(MOUSE_LEFT_HELD, save->region.left + 1, save->region.top));
    Post(Mouse(MOUSE_LEFT_RELEASE, save->region.left + 1, save->region.top));
    window.HandleEvent(MouseAt(MOUSE_LEFT_PRESS, file));
    EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{6102});
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
}

TEST_F(PullDownMenu, APressInAnOpenDropDownTracksToTheReleaseThatChoosesTheItem)
{
    Show();
    Focus(file);
    bar->HandleEvent(Key(KEY_DOWN));
    UIW_POP_UP_ITEM *open = DropDownItem(file, 0);
    const UI_EVENT release = Mouse(MOUSE_LEFT_RELEASE, open->region.left + 1, open->region.top);
    Post(release);
    // The desktop hands the press to its front window, the drop-down.
    file->menu.HandleEvent(Mouse(MOUSE_LEFT_PRESS, open->region.left + 1, open->region.top));
    EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{6101});
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
}

TEST_F(PullDownMenu, APressOutsideAnItemOpensNothing)
{
    Show();
    EXPECT_EQ(file->HandleEvent(Point(ACT_PRESS_BEGIN, 30, 5)), SYS_NONE);
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(PullDownMenu, AnItemsRecordIsTheButtonThenAtOnceTheDropDown)
{
    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT out(&memory, u"item", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        edit->WriteObject(nullptr, &memory, &out, table, nullptr);
    }
    {
        TRV_STORED_OBJECT_VIEW in(&memory, u"item");
        UIW_BUTTON button(nullptr, &memory, &in, table, nullptr);
        UIW_WINDOW dropDown(nullptr, &memory, &in, table, nullptr);
        EXPECT_FALSE(dropDown.status & OBJS_READ_ERROR);
        EXPECT_EQ(dropDown.Length(), 2);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"item");
    UIW_PULL_DOWN_ITEM read(nullptr, &memory, &in, table, nullptr);
    EXPECT_EQ(std::u16string(read.text), u"&Edit");
    EXPECT_EQ(read.hotKey, u'e');
    EXPECT_EQ(read.buttonFlags, UIW_PULL_DOWN_ITEM::ITEM_BUTTON_FLAGS);
    ASSERT_EQ(read.menu.Length(), 2);
    EXPECT_EQ(read.menu.parent, &read);
    EXPECT_TRUE(DropDownItem(&read, 1)->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(read.Query(QUERY_GET_EMBEDDED_OBJECT, nullptr, 0), &read.menu);
    EXPECT_EQ(std::u16string(read.TypeName()), u"UIW_PULL_DOWN_ITEM");
}

// A record whose drop-down lacks the temporary and no-delete bits (a damaged or altered
// file) still gives a drop-down that belongs to its item: once the desktop deleted it
// when it closed, a member of the item.
TEST_F(PullDownMenu, ADropDownReadWithoutItsBuiltInFlagsGetsThemBack)
{
    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    edit->menu.advancedFlags &= static_cast<std::uint16_t>(~(OBJA_TEMPORARY | OBJA_NO_DELETE));
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT out(&memory, u"item", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        edit->WriteObject(nullptr, &memory, &out, table, nullptr);
    }
    edit->menu.advancedFlags |= OBJA_TEMPORARY | OBJA_NO_DELETE;
    TRV_STORED_OBJECT_VIEW in(&memory, u"item");
    UIW_PULL_DOWN_ITEM read(nullptr, &memory, &in, table, nullptr);
    EXPECT_TRUE(read.menu.advancedFlags & OBJA_TEMPORARY);
    EXPECT_TRUE(read.menu.advancedFlags & OBJA_NO_DELETE);
}

// The drop-down is the rest of its item's record: a drop-down that cannot be read is an
// item that cannot, and the bar and the window holding it stop there and say so. Once
// the item kept quiet, so that a window whose drop-down count was damaged read on,
// took the drop-down's items for the bar's, and loaded as a success with items missing.
TEST_F(PullDownMenu, AnItemWhoseDropDownCannotBeReadIsAReadErrorUpToTheWindow)
{
    UI_ITEM table[] = {
        {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
        {ID_PULL_DOWN_MENU, TRV_VOIDF(UIW_PULL_DOWN_MENU::New), UIW_PULL_DOWN_MENU::_className, 0},
        {ID_PULL_DOWN_ITEM, TRV_VOIDF(UIW_PULL_DOWN_ITEM::New), UIW_PULL_DOWN_ITEM::_className, 0},
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    const std::string item = Record(*file, table);
    // The drop-down's count follows the button's record and the drop-down's own
    // window-object record.
    const std::size_t count = Bytes(
                                  [&](TRV_STORAGE &storage, TRV_STORED_OBJECT &out)
                                  {
                                      file->UIW_BUTTON::WriteObject(nullptr, &storage, &out, table, nullptr);
                                      file->menu.UI_WINDOW_OBJECT::WriteObject(nullptr, &storage, &out, table,
                                                                               nullptr);
                                  })
                                  .size();
    ASSERT_EQ(item.substr(count, 2), std::string("\x02\x00", 2));
    const std::string negative("\xFF\xFF", 2), unknownClass("\x77\x77", 2);

    const std::unique_ptr<UIW_PULL_DOWN_ITEM> whole = Read<UIW_PULL_DOWN_ITEM>(item, table);
    EXPECT_FALSE(whole->status & OBJS_READ_ERROR);
    EXPECT_EQ(whole->menu.Length(), 2);
    ExpectReadErrors<UIW_PULL_DOWN_ITEM>(
        {
            {"cut inside the drop-down's window-object record", item.substr(0, count - 3)},
            {"cut inside the drop-down's count", item.substr(0, count + 1)},
            {"cut inside the drop-down's first item", item.substr(0, count + 20)},
            {"cut before the drop-down's flags", item.substr(0, item.size() - 4)},
            {"a negative count", With(item, count, negative)},
            {"an item of a class nobody knows", With(item, count + 2, unknownClass)},
        },
        table, ID_PULL_DOWN_ITEM);

    // In a window: the bar keeps the item read so far and reads nothing after it.
    const std::string stored = Record(window, table);
    const std::size_t at = stored.find(item);
    ASSERT_NE(at, std::string::npos);
    const DAMAGE windows[] = {
        {"a negative count", With(stored, at + count, negative)},
        {"an item of a class nobody knows", With(stored, at + count + 2, unknownClass)},
        {"cut inside the drop-down", stored.substr(0, at + count + 20)},
    };
    for (const DAMAGE &c : windows)
    {
        const std::unique_ptr<UIW_WINDOW> read = Read<UIW_WINDOW>(c.bytes, table);
        EXPECT_TRUE(read->status & OBJS_READ_ERROR) << c.what;
        auto *readBar = static_cast<UIW_WINDOW *>(read->supportList.first);
        ASSERT_NE(readBar, nullptr) << c.what;
        EXPECT_EQ(readBar->Length(), 1) << c.what;
    }
    const std::unique_ptr<UIW_WINDOW> read = Read<UIW_WINDOW>(stored, table);
    EXPECT_FALSE(read->status & OBJS_READ_ERROR);
    EXPECT_EQ(static_cast<UIW_WINDOW *>(read->supportList.first)->Length(), 3);
}

// ---------------------------------------------------------------------------------------
// After the mouse: the bar in a program's window
// ---------------------------------------------------------------------------------------

// A window with a title, the bar and a field in a program on the text display, and the
// bar used with the mouse: File pressed and released (its drop-down opens), then Esc. A
// press anywhere else afterwards is that object's own, to its release.
class MenuBarAfterTheMouse : public INPUT_TEST
{
protected:
    MenuBarAfterTheMouse()
    {
        window = new UIW_WINDOW(5, 3, 50, 12, 0, 0);
        window->AddObject(new UIW_BORDER());
        window->AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
        window->AddObject(new UIW_TITLE(u"Trial"));
        auto *bar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
        file = new UIW_PULL_DOWN_ITEM(u"&File", 0, FILE_ROWS);
        bar->AddObject(file);
        window->AddObject(bar);
        field = new UIW_STRING(9, 1, 30, text, 40, STF_NO_FLAGS, OBJF_USER_BUFFER);
        window->AddObject(field);
        program.desktop->AddObject(window);
        const UI_POINT at = {static_cast<std::int16_t>(file->region.left + 1), file->region.top};
        machine.host.MouseToCell(at.column, at.line, 0).Pause().MouseToCell(at.column, at.line, 1).Pause();
        machine.host.MouseToCell(at.column, at.line, 0).Pause().Key(KEY_ESCAPE).Pause();
    }
    // Ends the main loop (Shift+F3) once the script has played.
    std::int16_t Run()
    {
        machine.host.Key(KEY_SHIFT_F3, platform::SHIFT_LEFT);
        return program.Run();
    }

    static constexpr std::uint16_t KEY_ESCAPE = 0x011B, KEY_SHIFT_F3 = 0x5600;
    WINDOW_STATICS statics;
    char name[5] = "menu", option[3] = "/t";
    char *arguments[3] = {name, option, nullptr};
    UI_PROGRAM program{2, arguments};
    TRV_ICHAR text[41] = u"Some text";
    UIW_WINDOW *window = nullptr;
    UIW_PULL_DOWN_ITEM *file = nullptr;
    UIW_STRING *field = nullptr;
};

TEST_F(MenuBarAfterTheMouse, AClickOnTheTitleIsAMoveThatEndsWithItsRelease)
{
    const UI_RECT before = window->region;
    machine.host.MouseToCell(20, window->region.top, 1).Pause().MouseToCell(20, window->region.top, 0).Pause();
    // Keys after the click are the field's: no move takes them.
    machine.host.Type("x").Pause().Key(0x4D00).Pause();
    EXPECT_EQ(Run(), ACT_QUIT);
    EXPECT_EQ(std::u16string(text), u"xSome text");
    EXPECT_EQ(window->region, before);
}

TEST_F(MenuBarAfterTheMouse, TheFirstDragInAFieldMarksWhatItPasses)
{
    const int left = field->region.left, line = field->region.top;
    machine.host.MouseToCell(left, line, 1).Pause().MouseToCell(left + 2, line, 1).Pause();
    machine.host.MouseToCell(left + 4, line, 1).Pause().MouseToCell(left + 4, line, 0).Pause();
    // What is typed replaces the marked "Some".
    machine.host.Type("X").Pause();
    EXPECT_EQ(Run(), ACT_QUIT);
    EXPECT_EQ(std::u16string(text), u"X text");
}

} // namespace
