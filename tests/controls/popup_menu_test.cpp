// The pop-up menu and its items: separators, the menu-item flags and their settings, the
// layout with its accelerator column and its place on the screen, the window commands,
// the choice (running an item, opening a cascade, closing menus), letters, drawing on the
// text screen and the stored record with a cascade.
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "foundation/i18n/decoration.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "platform/dos/code_page.hpp"
#include "tests/controls/menu_fixture.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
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

class PopUpMenu : public MENU_TEST
{
protected:
    PopUpMenu() { chosen.clear(); }

    // Sets the menu up and lays it out where its parent puts it.
    static void LayOut(UIW_POP_UP_MENU &menu)
    {
        menu.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        menu.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    static UIW_POP_UP_ITEM *Add(UIW_POP_UP_MENU &menu, const TRV_ICHAR *text, std::uint16_t menuItemFlags = 0,
                                UI_USER_CALLBACK function = nullptr, std::int16_t value = 0)
    {
        auto *item = new UIW_POP_UP_ITEM(text, menuItemFlags, BTF_FLAT, 0, function, value);
        menu.AddObject(item);
        return item;
    }
    static int Width(const UI_RECT &r) { return r.right - r.left; }
    static int Height(const UI_RECT &r) { return r.bottom - r.top; }

    // The object table that makes pop-up items from their records.
    UI_ITEM itemTable[2] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
};

// ---------------------------------------------------------------------------------------
// Items and their flags
// ---------------------------------------------------------------------------------------

TEST_F(PopUpMenu, AnItemWithoutTextIsANonSelectableSeparatorWhateverItsFlags)
{
    const TRV_ICHAR *texts[] = {nullptr, u""};
    for (const TRV_ICHAR *text : texts)
    {
        UIW_POP_UP_ITEM item(text, MITF_CHECK_MARK | MITF_CLOSE | MITF_SEND_MESSAGE, BTF_FLAT, 0, nullptr, 7);
        EXPECT_EQ(item.menuItemFlags & 0x01FF, MITF_SEPARATOR);
        EXPECT_TRUE(item.flags & OBJF_NON_SELECTABLE);
        EXPECT_TRUE(item.menuItemFlags & MITF_NON_SELECTABLE);
    }
    UIW_POP_UP_ITEM separator;
    EXPECT_TRUE(separator.menuItemFlags & MITF_SEPARATOR);
    EXPECT_TRUE(separator.flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(separator.objectId, ID_POP_UP_ITEM);
    EXPECT_TRUE(separator.buttonFlags & BTF_FLAT);
}

TEST_F(PopUpMenu, TheWindowCommandsGiveTheirNumberIdsAndPostTheirValuesInAChildWindowItsVariant)
{
    struct CASE
    {
        std::uint16_t flags;
        std::uint16_t numberId;
        EVENT_TYPE value, childValue;
    } cases[] = {
        {MITF_RESTORE, 0xFFEF, SYS_RESTORE, SYS_CHILD_RESTORE},
        {MITF_MOVE, 0xFFEE, ACT_MOVE, ACT_CHILD_MOVE},
        {MITF_SIZE, 0xFFED, ACT_SIZE, ACT_CHILD_SIZE},
        {MITF_MINIMIZE, 0xFFEC, SYS_MINIMIZE, SYS_CHILD_MINIMIZE},
        {MITF_MAXIMIZE, 0xFFEB, SYS_MAXIMIZE, SYS_CHILD_MAXIMIZE},
        {MITF_CLOSE, 0xFFEA, SYS_CLOSE, SYS_CHILD_CLOSE},
        // Several: the first of the order restore, move, size, minimize, maximize, close.
        {MITF_CLOSE | MITF_MOVE, 0xFFEE, ACT_MOVE, ACT_CHILD_MOVE},
        {MITF_MAXIMIZE | MITF_MINIMIZE, 0xFFEC, SYS_MINIMIZE, SYS_CHILD_MINIMIZE},
    };
    STAND_IN desk(0, 0, 80, 25);
    STAND_IN child(2, 2, 30, 10, 0, OBJA_CHILD_WINDOW);
    child.parent = &desk;
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.flags);
        for (bool inChild : {false, true})
        {
            UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
            UIW_POP_UP_ITEM item(u"&Close", c.flags, BTF_FLAT, 0);
            EXPECT_EQ(item.numberId, c.numberId);
            EXPECT_TRUE(item.buttonFlags & BTF_POST_VALUE);
            EXPECT_TRUE(item.menuItemFlags & MITF_SEND_MESSAGE);
            EXPECT_EQ(item.userCallback, &UIW_BUTTON::DefaultUserFunction);
            menu.parent = inChild ? &child : nullptr;
            item.parent = &menu;
            item.HandleEvent(UI_EVENT(SYS_SETUP, 0));
            EXPECT_EQ(item.value, inChild ? c.childValue : c.value);
            // Set up again, the value is not moved twice.
            item.HandleEvent(UI_EVENT(SYS_SETUP, 0));
            EXPECT_EQ(item.value, inChild ? c.childValue : c.value);
            item.parent = nullptr;
        }
    }
    UIW_POP_UP_ITEM reserved(u"x", MITF_SYSTEM_RESERVED, BTF_FLAT, 0);
    EXPECT_EQ(reserved.numberId, 0xFFE9);
}

TEST_F(PopUpMenu, TheMenuItemFlagsAreQueriedUnderTheItemsIdAndTheMirrorFollowsTheObjectFlag)
{
    UIW_POP_UP_ITEM item(u"Item", MITF_CHECK_MARK, BTF_FLAT, 0);
    std::uint16_t word = 0;
    item.Query(QUERY_GET_FLAGS, &word, ID_POP_UP_ITEM);
    EXPECT_EQ(word, MITF_CHECK_MARK);
    item.Query(QUERY_GET_FLAGS, &word, ID_BUTTON);
    EXPECT_EQ(word, item.buttonFlags);
    std::uint16_t nonSelectable = OBJF_NON_SELECTABLE;
    item.Query(QUERY_SET_FLAGS, &nonSelectable, ID_WINDOW_OBJECT);
    item.Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_TRUE(item.menuItemFlags & MITF_NON_SELECTABLE);
    item.Query(QUERY_CLEAR_FLAGS, &nonSelectable, ID_WINDOW_OBJECT);
    item.Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_FALSE(item.menuItemFlags & MITF_NON_SELECTABLE);
    // The cascade is the embedded object, and the item's children are the cascade's.
    EXPECT_EQ(item.Query(QUERY_GET_EMBEDDED_OBJECT, nullptr, 0), &item.menu);
    EXPECT_EQ(item.menu.parent, &item);
    EXPECT_EQ(item.menu.advancedFlags & (OBJA_TEMPORARY | OBJA_NO_DELETE), OBJA_TEMPORARY | OBJA_NO_DELETE);
    // Without a cascade, a search still finds the empty menu by its own ids, and nothing else.
    item.menu.numberId = 76;
    item.menu.SetStringId(u"CASCADE");
    std::uint16_t menuNumber = 76, otherNumber = 78;
    EXPECT_EQ(item.Query(QUERY_FIND_NUMBER_ID, &menuNumber, 0), &item.menu);
    EXPECT_EQ(item.Query(QUERY_FIND_STRING_ID, const_cast<char16_t *>(u"cascade"), 0), &item.menu);
    EXPECT_EQ(item.Query(QUERY_FIND_NUMBER_ID, &otherNumber, 0), nullptr);
    auto *leaf = new UIW_POP_UP_ITEM(u"Leaf", 0, BTF_FLAT, 0);
    leaf->numberId = 77;
    item.AddObject(leaf);
    EXPECT_TRUE(item.HasCascade());
    EXPECT_EQ(item.Query(QUERY_GET_FIRST, nullptr, 0), leaf);
    EXPECT_TRUE(leaf->IsKindOf(ID_MENU_ITEM));
    std::uint16_t number = 77;
    EXPECT_EQ(item.Query(QUERY_FIND_NUMBER_ID, &number, 0), leaf);
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

TEST_F(PopUpMenu, WithoutTabsTheTabColumnIsTheWidestLabelWithTabsTheWidthIsLabelPlusAccelerator)
{
    // Below an opener: a menu without parent is a window of its own, as wide as one.
    STAND_IN opener(0, 0, 1, 1, 0, 0, {ID_BUTTON});
    opener.region = {10, 4, 15, 4};
    UIW_POP_UP_MENU plain(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
    plain.parent = &opener;
    Add(plain, u"&Open");
    Add(plain, u"Close");
    LayOut(plain);
    // Text display: an item and a label are their text and 3 wide.
    EXPECT_EQ(plain.tabColumn, 5 + 3);
    EXPECT_EQ(Width(plain.relativeRegion), 8 + 2);
    EXPECT_EQ(Height(plain.relativeRegion), 2 + 1);
    EXPECT_EQ(plain.relativeRegion.left, 10);
    EXPECT_EQ(plain.relativeRegion.top, 5);
    EXPECT_EQ(Item(plain, 1)->relativeRegion.top, 1);
    // Every item takes the menu's width, the frame's columns included (its clip keeps
    // it inside).
    EXPECT_EQ(Item(plain, 0)->relativeRegion.right, 9);
    EXPECT_EQ(Item(plain, 1)->relativeRegion.right, 9);
    // Laid out again, the menu keeps its size.
    plain.HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(Width(plain.relativeRegion), 8 + 2);

    UIW_POP_UP_MENU tabbed(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
    tabbed.parent = &opener;
    Add(tabbed, u"New\tCtrl+N"); // the widest item, 12
    Add(tabbed, u"Quit");
    LayOut(tabbed);
    EXPECT_EQ(tabbed.tabColumn, 4 + 3);
    // Label 7 and accelerator 6 + 4, not the widest item.
    EXPECT_EQ(Width(tabbed.relativeRegion), 7 + 10 + 2);
    std::int16_t column = 0;
    tabbed.Query(QUERY_GET_TAB_COLUMN, &column, 0);
    EXPECT_EQ(column, 7);
    // Asked without a place to put it, the menu gives nothing.
    EXPECT_EQ(tabbed.Query(QUERY_GET_TAB_COLUMN, nullptr, 0), nullptr);
    plain.parent = tabbed.parent = nullptr;
}

TEST_F(PopUpMenu, AMenuWithoutTextItemsKeepsItsTabColumn)
{
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
    menu.tabColumn = 42;
    LayOut(menu);
    EXPECT_EQ(menu.tabColumn, 42);
    menu.AddObject(new UIW_POP_UP_ITEM());
    LayOut(menu);
    EXPECT_EQ(menu.tabColumn, 42);
}

TEST_F(PopUpMenu, ATabTextLongerThanTheWorkBufferIsCutNotOverrun)
{
    // The label is measured from the first 256 characters: a tab beyond them is no tab.
    std::u16string farTab(300, u'a');
    farTab[290] = u'\t';
    std::u16string nearTab(300, u'b');
    nearTab[10] = u'\t';
    UIW_POP_UP_MENU menu(0, 0, 0, 0, OBJA_TEMPORARY);
    Add(menu, farTab.c_str());
    LayOut(menu);
    EXPECT_EQ(menu.tabColumn, 256 + 3);
    UIW_POP_UP_MENU second(0, 0, 0, 0, OBJA_TEMPORARY);
    Add(second, nearTab.c_str());
    LayOut(second);
    EXPECT_EQ(second.tabColumn, 10 + 3);
    // The accelerator is what follows the tab within the cut: 245 characters.
    EXPECT_EQ(Width(second.relativeRegion), 13 + 245 + 4);
}

TEST_F(PopUpMenu, TheMenuKeepsOnTheScreenBesideItsAnchor)
{
    struct CASE
    {
        const char *what;
        UI_RECT anchor;
        bool cascade;
        int items;
        int left, top;
    } cases[] = {
        {"below the anchor", {10, 3, 15, 3}, false, 3, 10, 4},
        {"above when it would pass the bottom", {10, 20, 15, 20}, false, 3, 10, 15},
        {"pushed up to the last line without room above", {10, 2, 15, 2}, false, 22, 15, 1},
        {"left of the right edge", {75, 3, 79, 3}, false, 3, 69, 4},
        // Clear of its item: it ends on the column before the item's.
        {"a cascade left of its item when it does not fit on the right", {70, 5, 78, 5}, true, 2, 59, 4},
        {"a cascade right of its item, clear of it", {40, 5, 48, 5}, true, 2, 49, 4},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        STAND_IN anchor(0, 0, 1, 1, 0, 0, {c.cascade ? ID_POP_UP_ITEM : ID_BUTTON});
        anchor.region = c.anchor;
        UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
        for (int i = 0; i < c.items; ++i)
            Add(menu, i == 0 ? u"Close" : u"Open");
        menu.parent = &anchor;
        LayOut(menu);
        EXPECT_EQ(menu.relativeRegion.left, c.left);
        EXPECT_EQ(menu.relativeRegion.top, c.top);
        EXPECT_EQ(Width(menu.relativeRegion), 10);
        EXPECT_EQ(Height(menu.relativeRegion), c.items + 1);
        EXPECT_EQ(menu.region.top, c.top);
        menu.parent = nullptr;
    }
}

TEST_F(PopUpMenu, TheSystemMenuOfAMinimizedWindowOpensBesideTheWindow)
{
    STAND_IN window(0, 0, 1, 1, 0, 0, {ID_WINDOW});
    window.region = {5, 20, 12, 22}; // the icon
    window.status |= OBJS_MINIMIZED;
    STAND_IN systemButton(0, 0, 1, 1, 0, 0, {ID_SYSTEM_BUTTON});
    systemButton.region = {40, 2, 42, 2};
    systemButton.parent = &window;
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
    Add(menu, u"Open");
    Add(menu, u"Close");
    Add(menu, u"Move");
    menu.parent = &systemButton;
    LayOut(menu);
    // Above the icon, which has no room below it; the button stays the parent.
    EXPECT_EQ(menu.relativeRegion.left, 5);
    EXPECT_EQ(menu.relativeRegion.top, 20 - 4 - 1);
    EXPECT_EQ(menu.parent, &systemButton);
    window.status &= ~OBJS_MINIMIZED;
    LayOut(menu);
    EXPECT_EQ(menu.relativeRegion.left, 40);
    EXPECT_EQ(menu.relativeRegion.top, 3);
    menu.parent = nullptr;
}

// ---------------------------------------------------------------------------------------
// Choice
// ---------------------------------------------------------------------------------------

TEST_F(PopUpMenu, AnItemOfAMenuThatIsNotOpenChoosesNothing)
{
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, OBJA_TEMPORARY);
    UIW_POP_UP_ITEM *item = Add(menu, u"Open", 0, Chooser);
    for (EVENT_TYPE code : {ACT_ACTIVATE, ACT_LEFT, ACT_RIGHT})
        EXPECT_EQ(item->HandleEvent(UI_EVENT(code, 0)), SYS_NONE);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(QueuedTypes().empty());
}

TEST_F(PopUpMenu, ChoosingInAFreeMenuRunsTheItemAndClosesTheMenu)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    Add(menu, u"Open", 0, Chooser);
    Add(menu, u"Send", MITF_SEND_MESSAGE, nullptr, 6101);
    Open(menu);
    Item(menu, 0)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(chosen, std::vector<std::u16string>{u"Open"});
    EXPECT_EQ(QueuedTypes(), std::vector<EVENT_TYPE>{SYS_CLOSE_TEMPORARY});
    Item(menu, 1)->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    // The close goes in front of the value posted at the back.
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{SYS_CLOSE_TEMPORARY, 6101}));
}

TEST_F(PopUpMenu, ACascadeOpensBesideItsItemAndRightWithoutACascadeClosesAllAndMovesTheBarOn)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    UIW_POP_UP_ITEM *file = Add(menu, u"File");
    auto *leaf = new UIW_POP_UP_ITEM(u"Leaf", 0, BTF_FLAT, 0, Chooser);
    file->AddObject(leaf);
    Open(menu);
    file->menu.current = leaf;
    leaf->status |= OBJS_CURRENT;
    file->HandleEvent(UI_EVENT(ACT_RIGHT, 0));
    ASSERT_TRUE(menuDesktop.IsOpen(&file->menu));
    EXPECT_EQ(menuDesktop.FrontWindow(), &file->menu);
    EXPECT_FALSE(leaf->status & OBJS_CURRENT);
    EXPECT_EQ(file->menu.region.top, file->region.top - 1);
    // Activated again while open, it is not added a second time.
    file->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(menuDesktop.added.size(), 2u);

    leaf->HandleEvent(Key(KEY_RIGHT));
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
    EXPECT_FALSE(menuDesktop.IsOpen(&menu));
    const std::vector<UI_EVENT> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].hardwareCode, KEY_RIGHT);
    EXPECT_EQ(queued[1].eventType, ACT_DOWN);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopUpMenu, LeftInACascadeClosesOnlyTheCascade)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    UIW_POP_UP_ITEM *file = Add(menu, u"File");
    auto *leaf = new UIW_POP_UP_ITEM(u"Leaf", 0, BTF_FLAT, 0);
    file->AddObject(leaf);
    Open(menu);
    file->HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    ASSERT_TRUE(menuDesktop.IsOpen(&file->menu));
    leaf->HandleEvent(UI_EVENT(ACT_LEFT, 0));
    EXPECT_FALSE(menuDesktop.IsOpen(&file->menu));
    EXPECT_TRUE(menuDesktop.IsOpen(&menu));
    EXPECT_TRUE(QueuedTypes().empty());
}

TEST_F(PopUpMenu, AReleaseOverTheOpenerLeavesTheMenuOpenAndElsewhereGoesToTheWindow)
{
    STAND_IN opener(0, 0, 1, 1, 0, 0, {ID_BUTTON});
    opener.region = {10, 3, 15, 3};
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
    UIW_POP_UP_ITEM *item = Add(menu, u"Open", 0, Chooser);
    menu.parent = &opener;
    Open(menu);
    ASSERT_EQ(menu.region.top, 4);
    ASSERT_EQ(menu.current, item);
    item->buttonStatus |= BTS_PRESSED;
    EXPECT_EQ(menu.HandleEvent(Point(ACT_PRESS_END, 12, 3)), ACT_PRESS_END);
    EXPECT_TRUE(menuDesktop.IsOpen(&menu));
    EXPECT_TRUE(item->buttonStatus & BTS_PRESSED);
    // Elsewhere the window hands the release to its current item, which lets go.
    menu.HandleEvent(Point(ACT_PRESS_END, 50, 20));
    EXPECT_FALSE(item->buttonStatus & BTS_PRESSED);
    EXPECT_TRUE(chosen.empty());
    menu.parent = nullptr;
}

TEST_F(PopUpMenu, APressAndReleaseOnAnItemChoosesItOnce)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    Add(menu, u"Open", 0, Chooser);
    Open(menu);
    const UI_RECT r = Item(menu, 0)->region;
    menu.HandleEvent(Mouse(MOUSE_LEFT_PRESS, r.left, r.top));
    EXPECT_TRUE(chosen.empty());
    menu.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, r.left, r.top));
    EXPECT_EQ(chosen, std::vector<std::u16string>{u"Open"});
    // A second release without a press chooses nothing.
    menu.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, r.left, r.top));
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(PopUpMenu, ALetterChoosesTheFirstSelectableItemWithThatHotKey)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    UIW_POP_UP_ITEM *disabled = Add(menu, u"&Save", 0, Chooser);
    disabled->flags |= OBJF_NON_SELECTABLE;
    Add(menu, u"&Send", 0, Chooser);
    Add(menu, u"Open", 0, Chooser); // no hot key
    Open(menu);
    menu.HandleEvent(Letter('S'));
    EXPECT_EQ(chosen, std::vector<std::u16string>{u"&Send"});
    EXPECT_EQ(menu.current, Item(menu, 1));
    // No match, and a key without a character, give the raw type and choose nothing.
    EXPECT_EQ(menu.HandleEvent(Letter('x')), DEV_KEYBOARD);
    EXPECT_EQ(menu.HandleEvent(Key(0x3C00)), DEV_KEYBOARD); // F2
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(PopUpMenu, UpAndDownMoveAmongTheSelectableItems)
{
    UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
    Add(menu, u"One");
    menu.AddObject(new UIW_POP_UP_ITEM());
    Add(menu, u"Two");
    Open(menu);
    ASSERT_EQ(menu.current, Item(menu, 0));
    menu.HandleEvent(Key(KEY_DOWN));
    EXPECT_EQ(menu.current, Item(menu, 2));
    menu.HandleEvent(Key(KEY_UP));
    EXPECT_EQ(menu.current, Item(menu, 0));
}

// ---------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------

// Drawn alike under the code page's map from the generated "unicode.dat" and under the
// machine's own table (the map taken when the file is not found): the cascade arrow is
// the display's symbol of 10h under both.
TEST_F(PopUpMenu, ItemsDrawTheirMarkLabelAcceleratorArrowAndSeparators)
{
    TRV_STORAGE_VIEW unicodeFile(WidenPath(std::string(TORV_TEST_DATA) + "/unicode.dat").c_str());
    ASSERT_EQ(unicodeFile.error, 0);
    int error = 0;
    std::unique_ptr<TRV_CHARACTER_MAP> fromFile = LoadCharacterMap(u"IBM_437", nullptr, &unicodeFile, error);
    ASSERT_NE(fromFile, nullptr) << error;
    char16_t characters[256];
    ASSERT_TRUE(platform::CodePageCharacters(437, characters));
    auto machine =
        std::make_unique<TRV_CHARACTER_MAP>(u"IBM_437", TRV_CHARACTER_MAP::CodePageTable(characters), 1);
    const struct
    {
        const char *what;
        TRV_CHARACTER_MAP *map;
    } maps[] = {{"unicode.dat", fromFile.get()}, {"the machine's table", machine.get()}};
    for (const auto &m : maps)
    {
        SCOPED_TRACE(m.what);
        TRV_CHARACTER_MAP *previous = TRV_CHARACTER_MAP::SetGlobal(m.map);
        UIW_POP_UP_MENU menu(10, 5, 0, OBJF_BORDER, 0);
        UIW_POP_UP_ITEM *check = Add(menu, u"Wrap\tCtrl+W", MITF_CHECK_MARK);
        check->status |= OBJS_SELECTED;
        menu.AddObject(new UIW_POP_UP_ITEM());
        UIW_POP_UP_ITEM *more = Add(menu, u"More");
        more->AddObject(new UIW_POP_UP_ITEM(u"Leaf", 0, BTF_FLAT, 0));
        Open(menu);
        const UI_RECT c = check->region;
        // Mark, two cells on, the label, the accelerator at the tab column.
        EXPECT_EQ(Character(c.left, c.top), '*');
        EXPECT_EQ(Text(c.top, c.left + 2, c.left + 5), "Wrap");
        EXPECT_EQ(Text(c.top, c.left + 2 + menu.tabColumn, c.left + 2 + menu.tabColumn + 5), "Ctrl+W");
        // The separator is a line over the item's width.
        const UI_RECT s = Item(menu, 1)->region;
        EXPECT_EQ(static_cast<std::uint8_t>(Character(s.left, s.top)), 0xC4);
        // The cascade arrow sits in the last column inside the menu.
        const UI_RECT r = more->region;
        EXPECT_EQ(Text(r.top, r.left + 2, r.left + 5), "More");
        EXPECT_EQ(static_cast<std::uint8_t>(Character(menu.region.right - 1, r.top)), 0x10);
        menuDesktop.CloseTemporaries();
        TRV_CHARACTER_MAP::SetGlobal(previous);
    }
}

// A graphics display that records the images drawn, each pixel as given.
class IMAGE_SCREEN : public METRICS_SCREEN
{
public:
    IMAGE_SCREEN() : METRICS_SCREEN(false) {}
    std::int16_t ColorOf(const UI_COLOR_SET *, bool isForeground) override { return isForeground ? 9 : 1; }
    std::int16_t DrawImage(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t width,
                           std::int16_t height, const std::uint8_t *pixels, const UI_COLOR_SET *, const UI_RECT *,
                           void **, void **) override
    {
        images.push_back({left, top, width, height, std::vector<std::uint8_t>(pixels, pixels + width * height)});
        return 1;
    }
    struct IMAGE
    {
        int left, top, width, height;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<IMAGE> images;
};

TEST_F(PopUpMenu, OnTheGraphicsDisplayTheMarksAreDrawnInTheTextColourAndTheSharedBitmapsStay)
{
    IMAGE_SCREEN graphics;
    UI_WINDOW_OBJECT::display = &graphics;
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
    UIW_POP_UP_ITEM *item = Add(menu, u"Wrap", MITF_CHECK_MARK);
    item->status |= OBJS_SELECTED;
    item->AddObject(new UIW_POP_UP_ITEM(u"Leaf", 0, BTF_FLAT, 0));
    Open(menu);
    graphics.images.clear();
    item->Draw(UI_EVENT(SYS_SHOW_ACTIVE, 0), SYS_SHOW_ACTIVE);
    ASSERT_EQ(graphics.images.size(), 2u);
    const IMAGE_SCREEN::IMAGE &mark = graphics.images[0];
    EXPECT_EQ(mark.width, 9);
    EXPECT_EQ(mark.height, 10);
    EXPECT_EQ(mark.left, item->region.left + 4);
    EXPECT_EQ(mark.top, item->region.top + (item->region.bottom - item->region.top - 10) / 2);
    EXPECT_EQ(mark.pixels[8], 9);   // drawn: the text colour
    EXPECT_EQ(mark.pixels[0], 255); // transparent stays so
    const IMAGE_SCREEN::IMAGE &arrow = graphics.images[1];
    EXPECT_EQ(arrow.width, 5);
    EXPECT_EQ(arrow.left, item->region.right - 8);
    EXPECT_EQ(arrow.pixels[0], 9);
    ASSERT_NE(item->decoration, nullptr);
    EXPECT_EQ(item->decoration->FindBitmap(POP_UP_CHECK_MARK)[2 + 8], 0);
    UI_WINDOW_OBJECT::display = screen.get();
}

TEST_F(PopUpMenu, HoldingTheButtonOverAnItemOpensItsCascadeAndClosesAnother)
{
    STAND_IN opener(0, 0, 1, 1, 0, 0, {ID_BUTTON});
    opener.region = {10, 3, 15, 3};
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
    menu.parent = &opener;
    UIW_POP_UP_ITEM *first = Add(menu, u"First");
    first->AddObject(new UIW_POP_UP_ITEM(u"One", 0, BTF_FLAT, 0));
    UIW_POP_UP_ITEM *second = Add(menu, u"Second");
    second->AddObject(new UIW_POP_UP_ITEM(u"Two", 0, BTF_FLAT, 0));
    Open(menu);
    menu.HandleEvent(Mouse(MOUSE_LEFT_HELD, first->region.left + 1, first->region.top));
    EXPECT_TRUE(menuDesktop.IsOpen(&first->menu));
    menu.HandleEvent(Mouse(MOUSE_LEFT_HELD, second->region.left + 1, second->region.top));
    EXPECT_FALSE(menuDesktop.IsOpen(&first->menu));
    EXPECT_TRUE(menuDesktop.IsOpen(&second->menu));
    EXPECT_TRUE(menuDesktop.IsOpen(&menu));
    menu.parent = nullptr;
}

// ---------------------------------------------------------------------------------------
// The stored record
// ---------------------------------------------------------------------------------------

TEST_F(PopUpMenu, TheRecordIsTheButtonThenTheFlagsThenTheCascadeWithItsItems)
{
    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    UIW_POP_UP_ITEM item(u"&Edit", MITF_CHECK_MARK, BTF_FLAT, 0, nullptr, 12);
    item.AddObject(new UIW_POP_UP_ITEM(u"Cu&t", MITF_SEND_MESSAGE, BTF_FLAT, 0, nullptr, 6201));
    item.AddObject(new UIW_POP_UP_ITEM());
    {
        TRV_STORED_OBJECT out(&memory, u"item", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        item.WriteObject(nullptr, &memory, &out, table, nullptr);
    }
    {
        // The button's record, then the flags word, with no class id before the cascade.
        TRV_STORED_OBJECT_VIEW in(&memory, u"item");
        UIW_BUTTON button(nullptr, &memory, &in, table, nullptr);
        std::uint16_t flags = 0;
        in.ReadUInt16(flags);
        EXPECT_EQ(flags, MITF_CHECK_MARK);
        UIW_WINDOW cascade(nullptr, &memory, &in, table, nullptr);
        EXPECT_FALSE(cascade.status & OBJS_READ_ERROR);
        EXPECT_EQ(cascade.Length(), 2);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"item");
    UIW_POP_UP_ITEM read(nullptr, &memory, &in, table, nullptr);
    EXPECT_EQ(std::u16string(read.text), u"&Edit");
    EXPECT_EQ(read.hotKey, u'e');
    EXPECT_EQ(read.menuItemFlags, MITF_CHECK_MARK);
    EXPECT_EQ(read.value, 12);
    ASSERT_EQ(read.menu.Length(), 2);
    EXPECT_EQ(read.menu.parent, &read);
    auto *cut = Item(read.menu, 0);
    EXPECT_EQ(std::u16string(cut->text), u"Cu&t");
    EXPECT_EQ(cut->value, 6201);
    EXPECT_TRUE(cut->IsKindOf(ID_MENU_ITEM));
    EXPECT_TRUE(Item(read.menu, 1)->menuItemFlags & MITF_SEPARATOR);
    EXPECT_EQ(read.Factory(), &UIW_POP_UP_ITEM::New);
    EXPECT_EQ(std::u16string(read.TypeName()), u"UIW_POP_UP_ITEM");
}

// An item is flat whatever button flags it was made with: its depth word is 0 from the
// start, so that a load and a store with no edit between give the bytes stored before.
TEST_F(PopUpMenu, AnItemLoadedAndStoredAgainGivesTheSameRecord)
{
    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    auto record = [&](UIW_POP_UP_ITEM &item, const TRV_ICHAR *name)
    {
        {
            TRV_STORED_OBJECT out(&memory, name, 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
            item.WriteObject(nullptr, &memory, &out, table, nullptr);
        }
        TRV_STORED_OBJECT_VIEW in(&memory, name);
        std::string bytes(in.ObjectStats()->size, '\0');
        in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    };
    for (const std::uint16_t buttonFlags :
         {std::uint16_t{0}, std::uint16_t{BTF_FLAT}, std::uint16_t{BTF_NO_LATCH}})
    {
        SCOPED_TRACE(buttonFlags);
        UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
        auto *item = new UIW_POP_UP_ITEM(u"&Open", 0, buttonFlags, 0, nullptr, 6101);
        item->AddObject(new UIW_POP_UP_ITEM(u"&Recent", 0, buttonFlags, 0, nullptr, 6102));
        menu.AddObject(item);
        LayOut(menu); // shown
        EXPECT_EQ(item->depth, 0);
        const std::string stored = record(*item, u"first");
        TRV_STORED_OBJECT_VIEW in(&memory, u"first");
        UIW_POP_UP_ITEM loaded(nullptr, &memory, &in, table, nullptr);
        EXPECT_TRUE(record(loaded, u"again") == stored) << "the bytes changed";
    }
}

// An item read from its record is the item that was stored: the same class chain, depth,
// hot key and number id, and the item and button decorations it holds are given back
// when it goes, so that reading menus leaves no decoration counted in use.
TEST_F(PopUpMenu, AnItemReadFromItsRecordIsTheStoredItemAndGivesBackItsDecorations)
{
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    UIW_POP_UP_ITEM stored(u"&Close", MITF_CLOSE, BTF_NO_LATCH, 0, nullptr, 0);
    {
        TRV_STORED_OBJECT out(&memory, u"item", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        stored.WriteObject(nullptr, &memory, &out, itemTable, nullptr);
    }
    ASSERT_NE(stored.decoration, nullptr);
    ASSERT_NE(stored.UIW_BUTTON::decoration, nullptr);
    const std::int16_t itemUses = stored.decoration->useCount;
    const std::int16_t buttonUses = stored.UIW_BUTTON::decoration->useCount;
    {
        TRV_STORED_OBJECT_VIEW in(&memory, u"item");
        UIW_POP_UP_ITEM read(nullptr, &memory, &in, itemTable, nullptr);
        EXPECT_FALSE(read.status & OBJS_READ_ERROR);
        EXPECT_TRUE(std::equal(std::begin(read.objectIds), std::end(read.objectIds), std::begin(stored.objectIds)));
        EXPECT_EQ(read.objectId, ID_POP_UP_ITEM);
        EXPECT_EQ(read.depth, 0);
        EXPECT_EQ(read.hotKey, u'c');
        EXPECT_EQ(read.numberId, stored.numberId);
        EXPECT_EQ(read.menuItemFlags, stored.menuItemFlags);
        EXPECT_EQ(read.buttonFlags, stored.buttonFlags);
        EXPECT_EQ(read.decoration, stored.decoration);
        EXPECT_EQ(read.UIW_BUTTON::decoration, stored.UIW_BUTTON::decoration);
    }
    EXPECT_EQ(stored.decoration->useCount, itemUses);
    EXPECT_EQ(stored.UIW_BUTTON::decoration->useCount, buttonUses);
}

// The menu-item flags and the cascade are the rest of the item's record: when either
// cannot be read, neither can the item, and the menu holding it stops there and says so.
// Once a short flags word was taken as it came and the cascade's failure stayed with the
// cascade, so that the menu read on past a damaged item.
TEST_F(PopUpMenu, AnItemWhoseFlagsOrCascadeCannotBeReadIsAReadErrorToItsMenu)
{
    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    auto *edit = new UIW_POP_UP_ITEM(u"&Edit", MITF_CHECK_MARK, BTF_FLAT, 0, nullptr, 12);
    edit->AddObject(new UIW_POP_UP_ITEM(u"Cu&t", MITF_SEND_MESSAGE, BTF_FLAT, 0, nullptr, 6201));
    edit->AddObject(new UIW_POP_UP_ITEM());
    UIW_POP_UP_MENU menu(0, 0, 0, OBJF_BORDER, 0);
    menu.AddObject(edit);
    Add(menu, u"&Quit", MITF_SEND_MESSAGE, nullptr, 6301);

    const std::string item = Record(*edit, table);
    const std::size_t flags =
        Bytes([&](TRV_STORAGE &storage, TRV_STORED_OBJECT &out)
              { edit->UIW_BUTTON::WriteObject(nullptr, &storage, &out, table, nullptr); })
            .size();
    // The cascade's count follows its window-object record.
    const std::size_t count =
        flags + 2 +
        Bytes([&](TRV_STORAGE &storage, TRV_STORED_OBJECT &out)
              { edit->menu.UI_WINDOW_OBJECT::WriteObject(nullptr, &storage, &out, table, nullptr); })
            .size();
    ASSERT_EQ(item.substr(flags, 2), std::string("\x00\x01", 2));
    ASSERT_EQ(item.substr(count, 2), std::string("\x02\x00", 2));
    const std::string negative("\xFF\xFF", 2);

    const std::unique_ptr<UIW_POP_UP_ITEM> whole = Read<UIW_POP_UP_ITEM>(item, table);
    EXPECT_FALSE(whole->status & OBJS_READ_ERROR);
    EXPECT_EQ(whole->menuItemFlags, MITF_CHECK_MARK);
    ExpectReadErrors<UIW_POP_UP_ITEM>(
        {
            {"cut before the flags", item.substr(0, flags)},
            {"cut inside the flags", item.substr(0, flags + 1)},
            {"cut inside the cascade's count", item.substr(0, count + 1)},
            {"cut inside the cascade's first item", item.substr(0, count + 20)},
            {"a negative count", With(item, count, negative)},
        },
        table, ID_POP_UP_ITEM);

    // In a menu: the item read so far stays, and nothing after it is read.
    const std::string stored = Record(menu, table);
    const std::size_t at = stored.find(item);
    ASSERT_NE(at, std::string::npos);
    const DAMAGE menus[] = {
        {"a negative count", With(stored, at + count, negative)},
        {"cut inside the flags", stored.substr(0, at + flags + 1)},
    };
    for (const DAMAGE &c : menus)
    {
        const std::unique_ptr<UIW_POP_UP_MENU> read = Read<UIW_POP_UP_MENU>(c.bytes, table);
        EXPECT_TRUE(read->status & OBJS_READ_ERROR) << c.what;
        EXPECT_EQ(read->Length(), 1) << c.what;
    }
    const std::unique_ptr<UIW_POP_UP_MENU> read = Read<UIW_POP_UP_MENU>(stored, table);
    EXPECT_FALSE(read->status & OBJS_READ_ERROR);
    EXPECT_EQ(read->Length(), 2);
}

TEST_F(PopUpMenu, TheMenuBuiltFromRowsAndReadBackIsAMenuOfItems)
{
    UI_ITEM rows[] = {
        {6101, nullptr, u"&Open", 0},
        {6102, nullptr, u"&Close", MITF_SEND_MESSAGE | MITF_NON_SELECTABLE},
        {0, nullptr, nullptr, 0},
    };
    UIW_POP_UP_MENU menu(3, 4, 0, rows);
    ASSERT_EQ(menu.Length(), 2);
    EXPECT_EQ(menu.flags, OBJF_BORDER);
    EXPECT_TRUE(menu.windowFlags & WINF_TRACK_POINTER);
    EXPECT_EQ(menu.objectIds[0], ID_POP_UP_MENU);
    EXPECT_TRUE(menu.IsKindOf(ID_MENU));
    // The row flag 0x0400 leaves the item selectable here.
    EXPECT_FALSE(Item(menu, 1)->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(Item(menu, 1)->value, 6102);

    UI_ITEM table[] = {
        {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
        {ID_END, nullptr, nullptr, 0},
    };
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        TRV_STORED_OBJECT out(&memory, u"menu", 0, TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        menu.WriteObject(nullptr, &memory, &out, table, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"menu");
    UIW_POP_UP_MENU read(nullptr, &memory, &in, table, nullptr);
    EXPECT_FALSE(read.status & OBJS_READ_ERROR);
    ASSERT_EQ(read.Length(), 2);
    EXPECT_EQ(std::u16string(Item(read, 0)->text), u"&Open");
    EXPECT_EQ(read.Factory(), &UIW_POP_UP_MENU::New);
}

} // namespace
