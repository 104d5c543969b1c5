// The window editor over a headless PC with a text screen, loaded from the built
// "p_window", in a scratch directory that is the current one: construction and the
// title, the palette (only on the graphics display) and the Object menu (only on the
// text display), new objects' names and numbers, the paste copy, the palette choice and
// its toggle, the status fields and the menu items, the TOOLS menu, and the contents of
// "p_window" that the editor relies on.
#include "editor/window_editor/window_editor.hpp"

#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/tool_bar.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A service with a TOOLS menu, for the TOOLS menus.
class TOOLS_SERVICE : public UIW_WINDOW
{
public:
    // The bar and its one item carry the string id TOOLS, the same id under which the tests find
    // the editor's own Tools item. The pointer kept in tools lets a test read the menu after the
    // manager has filled it.
    TOOLS_SERVICE() : UIW_WINDOW(0, 0, 40, 10, 0, 0)
    {
        objectId = ID_MESSAGE_EDITOR;
        auto *bar = new UIW_PULL_DOWN_MENU(0, 0, 0);
        tools = new UIW_PULL_DOWN_ITEM(u"&Tools", 0);
        tools->SetStringId(u"TOOLS");
        bar->AddObject(tools);
        AddObject(bar);
    }
    // Answers the title request in both ways a caller may use, through data when it is given and
    // as the return value, so a null data is allowed. Every other request goes to the base class,
    // so finding by id works as in a plain window.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (request != TWB_QUERY_GET_TITLE) return UIW_WINDOW::Query(request, data, classId);
        if (data) *static_cast<const TRV_ICHAR **>(data) = u"Messages";
        return const_cast<TRV_ICHAR *>(u"Messages");
    }
    UIW_PULL_DOWN_ITEM *tools;
};

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorTest, ItLoadsItsWindowTakesItsIdAndTitleAndStandsOnTheTopRow)
{
    // The first call of Editor() constructs and registers the editor, and later calls return the
    // same one. Whatever construction reads, such as the open file, the display mode or the flags,
    // therefore has to be set before that first call.
    TWB_WINDOW_EDITOR *we = Editor();
    EXPECT_EQ(we->objectId, ID_WINDOW_EDITOR);
    EXPECT_EQ(we->ownTitle, u"Window Editor");
    EXPECT_EQ(TextOf(we), u"Torv - Window Editor - (no file)");
    EXPECT_EQ(we->relativeRegion.top, 0);
    EXPECT_EQ(we->directoryService, files);
    EXPECT_EQ(we->storageService, storage);
    // The manager must also find the editor by its class name, not just by its number.
    EXPECT_EQ(
        _serviceManager->Query(TWB_QUERY_SERVICE_BY_NAME, const_cast<TRV_ICHAR *>(u"TWB_WINDOW_EDITOR")), we);

    // The first comparison is of addresses: the query must return the buffer of ownTitle itself.
    // The second compares the characters that the out-parameter points to.
    const TRV_ICHAR *title = nullptr;
    EXPECT_EQ(we->Query(TWB_QUERY_GET_TITLE, &title), we->ownTitle.c_str());
    EXPECT_EQ(std::u16string(title), u"Window Editor");

    // These are the five status fields, 500 to 504. The assertion on the pointer ends the test
    // early, because the next line reads through it.
    for (std::uint16_t numberId = 500; numberId <= 504; ++numberId)
    {
        ASSERT_NE(Find(numberId), nullptr) << numberId;
        EXPECT_EQ(Find(numberId)->font, 0) << numberId;
    }
    EXPECT_TRUE(Selectable(FindName(u"FILE")));
    ASSERT_NE(FindName(u"TOOLS"), nullptr);
}

// The flag is passed in the first call of Editor() in this test. Once the editor exists the
// argument is ignored, as the fixture hands back the one it already made.
TEST_F(WindowEditorTest, AsASecondaryServiceItsFileMenuCannotBeChosen)
{
    Editor(OBJA_SECONDARY_SERVICE);
    EXPECT_FALSE(Selectable(FindName(u"FILE")));
}

TEST_F(WindowEditorTest, TheTitleNamesTheOpenFileAndTheDeltaFile)
{
    storage->file = new TRV_STORAGE(u"Forms.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Forms.dat");
    _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    // Setting a null text makes the editor compose its title anew. It is needed here because
    // assigning the global delta file tells the editor nothing. The mark (D) then follows the file
    // name.
    Editor()->Query(QUERY_SET_TEXT, nullptr);
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - Forms.dat (D)");
    // The delta file is a global that outlives this test, so it is closed and reset here. The open
    // file is reset to null as well, because the fixture's destructor deletes whatever
    // storage->file still points to.
    delete _deltaFile;
    _deltaFile = nullptr;
    delete storage->file;
    storage->file = nullptr;
    // A restore event also recomposes the title, this time from a storage service without a file.
    Editor()->HandleEvent(UI_EVENT(SYS_RESTORE, 0));
    EXPECT_EQ(TextOf(Editor()), u"Torv - Window Editor - (no file)");
}

// ---------------------------------------------------------------------------------------
// The palette and the Object menu
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorTest, OnTheTextDisplayThereIsNoPaletteButAnObjectMenu)
{
    // The fixture's screen is in text mode unless a test changes it, so the editor built by this
    // call comes from the text layout.
    EXPECT_EQ(Palette(), nullptr);
    UI_WINDOW_OBJECT *item = FindName(u"UIW_STRING");
    ASSERT_NE(item, nullptr);
    std::int16_t value = 0;
    item->Query(QUERY_GET_VALUE, &value);
    EXPECT_EQ(value, TWB_WINDOW_EDITOR::OBJECT_MENU_CHOICE);

    // The item posts itself as the choice, and the choice names the class.
    UI_EVENT activate(ACT_ACTIVATE, 0);
    // The callback is called directly, and Drain collects what it posted without dispatching it.
    // The event has to be handed to the editor by hand further down before the choice takes
    // effect.
    ASSERT_NE(item->userCallback, nullptr);
    item->userCallback(item, activate, ACT_ACTIVATE);
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, TWB_WINDOW_EDITOR::OBJECT_MENU_CHOICE);
    EXPECT_EQ(posted[0].detail.payload, item);
    // The payload is the menu item itself, and the editor keeps that pointer in paletteChoice, the
    // same member a palette button would fill. The status field then shows the display name of the
    // class rather than its identifier.
    Editor()->HandleEvent(posted[0]);
    EXPECT_EQ(Editor()->paletteChoice, item);
    EXPECT_EQ(TextOf(Find(TWB_WINDOW_EDITOR::FIELD_PALETTE)), u"String");

    // Every class of the menu is one the editor can make.
    EditWindow(1);
    for (const TRV_ICHAR *name :
         {u"UIW_STRING", u"UIW_BUTTON", u"UIW_TABLE", u"UIW_WINDOW", u"TWB_DERIVED_OBJECT"})
    {
        // The string id of a menu item is the class name that CreateObject expects. The new object
        // is not added to a window, so the test deletes it. The failure text shows just the first
        // three characters of the name.
        UI_WINDOW_OBJECT *object = Editor()->CreateObject(FindName(name)->stringId);
        EXPECT_NE(object, nullptr) << std::string(name, name + 3);
        delete object;
    }
}

// With an edited window in front, the Alt key of one of the editor's menus brings the
// editor to the front with that menu open (the Object menu is reached by keyboard); any
// other Alt key stays with the edited window. The class chosen from the menu reaches the
// editor, and the edited window has the front again.
TEST_F(WindowEditorTest, TheAltKeysOfTheMenusReachTheEditorFromAnEditedWindow)
{
    Editor();
    TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
    // Read afresh at each call, because the front of the desktop, its first child, changes as
    // menus open and close.
    const auto front = [&] { return static_cast<UI_WINDOW_OBJECT *>(desktop->first); };
    ASSERT_EQ(front(), window);
    // The key goes straight to the desktop and not through the input queue, so its effect on the
    // order of the windows can be checked as soon as the call returns.
    const auto altKey = [&](std::uint16_t code) {
        UI_EVENT key(DEV_KEYBOARD, code);
        key.detail.keyInfo = UI_KEY_INFO{0x0008, 0};
        desktop->HandleEvent(key);
    };
    altKey(0x2C00); // Alt+Z: no menu's key
    EXPECT_EQ(front(), window);
    altKey(0x1800); // Alt+O
    ASSERT_NE(front(), window);
    EXPECT_TRUE(front()->IsKindOf(ID_POP_UP_MENU)) << "the Object menu is open";
    // The editor right behind its menu shows that it was raised too, ahead of the edited window.
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), Editor());
    // Enter on the current item, through the cascade of its group to a class.
    UI_WINDOW_OBJECT *chosen = nullptr;
    // Each round presses Enter on the current item of the front menu. An item with a cascade opens
    // another menu and the loop goes on; a class closes the menus and ends it. The limit of three
    // rounds keeps a menu that stays open from looping forever.
    for (int depth = 0; depth < 3 && front()->IsKindOf(ID_POP_UP_MENU); ++depth)
    {
        // Remembered before Enter is sent, since the menu may be gone afterwards. After the last
        // round it is the class item that must have become the palette choice.
        chosen = static_cast<UI_WINDOW_OBJECT *>(static_cast<UIW_WINDOW *>(front())->current);
        ASSERT_NE(chosen, nullptr);
        Post({UI_EVENT(DEV_KEYBOARD, 0x1C0D)});
        UI_EVENT event;
        // Handling Enter can post further events, such as the choice itself, so the queue is
        // emptied completely. With these flags the fetch returns at once when nothing is left,
        // which ends the loop.
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
            desktop->HandleEvent(event);
    }
    EXPECT_EQ(Editor()->paletteChoice, chosen);
    EXPECT_EQ(front(), window);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(front()->next), Editor());
}

TEST_F(WindowEditorTest, OnTheGraphicsDisplayThePaletteHasAButtonForEachPaletteClass)
{
    // Palette() makes the editor, so graphics mode has to be on during that call and for no
    // longer. The mode is put back before the first assertion, so a failing one can't leave the
    // screen switched.
    screen->textMode = 0; // the window comes from the graphics layout
    UIW_TOOL_BAR *bar = Palette();
    screen->textMode = 1;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->flags, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION);
    // A palette button has its class name as string id, so looking up UIW_STRING may well find
    // one. Finding nothing or finding a palette button both pass; a menu item would fail.
    EXPECT_EQ(FindName(u"UIW_STRING") == nullptr ||
                  dynamic_cast<TWB_PALETTE_BUTTON *>(FindName(u"UIW_STRING")),
              true)
        << "no Object menu on the graphics display";

    // The bar and the class table are walked side by side. Rows outside the palette are skipped
    // without moving node, so the buttons must stand in table order, one for each palette row.
    UI_LIST_NODE *node = bar->first;
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        if (!row->inPalette) continue;
        // When the bar runs out of buttons too early, node is null and both casts keep it null, so
        // the assertion reports the class and the test stops there.
        auto *button = dynamic_cast<TWB_PALETTE_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
        ASSERT_NE(button, nullptr) << row->classID;
        std::int16_t value = 0;
        button->Query(QUERY_GET_VALUE, &value);
        EXPECT_EQ(value, row->classID);
        EXPECT_EQ(std::u16string(button->stringId), row->className);
        // The button reports the type name of its base class, although its C++ type is a class of
        // its own.
        EXPECT_EQ(std::u16string(button->TypeName()), u"UIW_BUTTON");
        EXPECT_TRUE(button->advancedFlags & OBJA_DRAG_COPY);
        EXPECT_TRUE(button->advancedFlags & OBJA_DRAG_MOVE);
        EXPECT_GT(button->bitmapWidth, 0) << "its picture is in p_window";
        node = node->next;
    }
    // The bar must end together with the table; a button left over would show here.
    EXPECT_EQ(node, nullptr);

    // Activated, a button posts itself as the palette choice.
    auto *first = static_cast<UI_WINDOW_OBJECT *>(bar->first);
    UI_EVENT activate(ACT_ACTIVATE, 0);
    first->userCallback(first, activate, ACT_ACTIVATE);
    std::vector<UI_EVENT> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, TWB_EVENT_PALETTE_CHOICE);
    EXPECT_EQ(posted[0].detail.payload, first);
}

// The fixture resets the shared maxima to 10 by 10 before each test, so sizes left by an earlier
// test don't count. The image of 14 by 12 exceeds both maxima.
TEST_F(WindowEditorTest, PaletteButtonsTakeTheSizeOfTheLargestImage)
{
    UIW_TOOL_BAR bar(0, 0, 0, 0, 0, 0, 0);
    auto *small = new TWB_PALETTE_BUTTON(ID_STRING, u"UIW_STRING");
    auto *large = new TWB_PALETTE_BUTTON(ID_TEXT, u"UIW_TEXT");
    small->bitmapWidth = 8;
    small->bitmapHeight = 6;
    large->bitmapWidth = 14;
    large->bitmapHeight = 12;
    bar.AddObject(small);
    bar.AddObject(large);
    // Both buttons are in the bar before either is set up, and the small one goes first. It must
    // still come out as large as the other: 14 + 7 = 21 across and 12 + 5 = 17 down, although its
    // own image is 8 by 6.
    small->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    large->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    for (UI_WINDOW_OBJECT *button :
         {static_cast<UI_WINDOW_OBJECT *>(small), static_cast<UI_WINDOW_OBJECT *>(large)})
    {
        EXPECT_EQ(button->relativeRegion.right - button->relativeRegion.left, 14 + 7);
        EXPECT_EQ(button->relativeRegion.bottom - button->relativeRegion.top, 12 + 5);
    }
}

// ---------------------------------------------------------------------------------------
// New objects and the paste copy
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorTest, NewObjectsAreNamedAndNumberedFromTheFrontEditWindow)
{
    // The number of the front edit window is the counter for new objects. Each creation takes the
    // present value for the number and the name and then raises it, so 7 gives FIELD_7 and FIELD_8
    // and leaves 9.
    TWB_EDIT_MODE_WINDOW *window = EditWindow(7);
    // Written in lower case on purpose: class names are matched without regard to case.
    UI_WINDOW_OBJECT *first = static_cast<UI_WINDOW_OBJECT *>(
        Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"uiw_string")));
    UI_WINDOW_OBJECT *second = static_cast<UI_WINDOW_OBJECT *>(
        Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_STRING")));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::u16string(first->stringId), u"FIELD_7");
    EXPECT_EQ(first->numberId, 7);
    EXPECT_EQ(std::u16string(second->stringId), u"FIELD_8");
    EXPECT_EQ(second->numberId, 8);
    EXPECT_EQ(window->numberId, 9);
    EXPECT_EQ(first->relativeRegion.left, 0);
    EXPECT_EQ(first->relativeRegion.top, 0);
    EXPECT_TRUE(first->status & OBJS_EDIT_MODE);
    // Both an unknown class and a class that can't stand alone are refused with null, so callers
    // have to check the result.
    EXPECT_EQ(Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_NO_SUCH_CLASS")),
              nullptr);
    EXPECT_EQ(Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_BORDER")), nullptr)
        << "a class made only with its owner";
    // Neither object was added to the window, so the test still owns them.
    delete first;
    delete second;
}

TEST_F(WindowEditorTest, CreatingFromThePaletteSetsTheChoiceAsideUntilItIsToggledBack)
{
    EditWindow(1);
    TWB_PALETTE_BUTTON button(ID_BUTTON, u"UIW_BUTTON");
    // The pointer starts out non-null so that the check for null proves the query wrote to it.
    // Without a palette choice the query still returns its data pointer, and just the stored
    // object is null.
    UI_WINDOW_OBJECT *object = &button;
    EXPECT_EQ(Editor()->Query(TWB_QUERY_CREATE_OBJECT, &object), &object);
    EXPECT_EQ(object, nullptr) << "no palette choice";

    Choose(&button);
    // Making an object uses up the choice: it moves from paletteChoice to previousPaletteChoice,
    // from where the toggle can bring it back.
    Editor()->Query(TWB_QUERY_CREATE_OBJECT, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectId, ID_BUTTON);
    delete object;
    EXPECT_EQ(Editor()->paletteChoice, nullptr);
    EXPECT_EQ(Editor()->previousPaletteChoice, &button);

    Editor()->Query(TWB_QUERY_TOGGLE_PALETTE, nullptr);
    EXPECT_EQ(Editor()->paletteChoice, &button);
    EXPECT_EQ(Editor()->previousPaletteChoice, nullptr);
    // Here the request number arrives as an event. Unlike the toggle, it clears both members, so
    // there is nothing left to bring back.
    Editor()->HandleEvent(UI_EVENT(TWB_QUERY_OBJECT_RETITLED, 0)); // 7013 gives it up
    EXPECT_EQ(Editor()->paletteChoice, nullptr);
    EXPECT_EQ(Editor()->previousPaletteChoice, nullptr);
}

// Toggling moves a choice between paletteChoice and previousPaletteChoice, leaving the other one
// null. The status field follows paletteChoice and is empty while the choice is set aside.
TEST_F(WindowEditorTest, TogglingTwiceReturnsToTheChoiceAndChoosingItAgainChangesNothing)
{
    TWB_PALETTE_BUTTON a(ID_STRING, u"UIW_STRING"), b(ID_TEXT, u"UIW_TEXT");
    Choose(&a);
    Editor()->Query(TWB_QUERY_TOGGLE_PALETTE, nullptr);
    EXPECT_EQ(Editor()->paletteChoice, nullptr);
    EXPECT_EQ(TextOf(Find(TWB_WINDOW_EDITOR::FIELD_PALETTE)), u"");
    Editor()->Query(TWB_QUERY_TOGGLE_PALETTE, nullptr);
    EXPECT_EQ(Editor()->paletteChoice, &a);
    EXPECT_EQ(TextOf(Find(TWB_WINDOW_EDITOR::FIELD_PALETTE)), u"String");

    Choose(&b);
    Editor()->Query(TWB_QUERY_TOGGLE_PALETTE, nullptr); // b aside
    Choose(&a);                                         // a new choice forgets the one set aside
    Choose(&a);                                         // the same again changes nothing
    // If choosing the same button again acted as a toggle, paletteChoice would be null here and
    // the button would be set aside.
    EXPECT_EQ(Editor()->paletteChoice, &a);
    EXPECT_EQ(Editor()->previousPaletteChoice, nullptr);
    Editor()->HandleEvent(UI_EVENT(TWB_QUERY_OBJECT_REMOVED, 0)); // 7014 toggles
    EXPECT_EQ(Editor()->paletteChoice, nullptr);
    EXPECT_EQ(Editor()->previousPaletteChoice, &a);
}

TEST_F(WindowEditorTest, APastedCopyLosesGeneratedNamesAndNumbersButKeepsGivenNames)
{
    EXPECT_EQ(Editor()->PasteCopy(), nullptr) << "no clipboard";

    // The objects are made through the class table and not through the editor, so they get no
    // generated names or numbers and the test can set every combination itself.
    const TWB_CLASS_RECORD *groupRow = TWB_ClassRecordById(ID_GROUP);
    const TWB_CLASS_RECORD *stringRow = TWB_ClassRecordById(ID_STRING);
    auto *group = static_cast<UIW_WINDOW *>(groupRow->New(nullptr, nullptr, nullptr, nullptr, nullptr));
    group->relativeRegion = {5, 4, 34, 9};
    group->numberId = 3;
    group->SetStringId(u"FIELD_3");
    // A name counts as generated when it is FIELD_ followed by the object's own number, in upper
    // or lower case. With number 4, field_4 is such a name.
    UI_WINDOW_OBJECT *generated = stringRow->New(nullptr, nullptr, nullptr, nullptr, nullptr);
    generated->numberId = 4;
    generated->SetStringId(u"field_4");
    UI_WINDOW_OBJECT *named = stringRow->New(nullptr, nullptr, nullptr, nullptr, nullptr);
    named->numberId = 5;
    named->SetStringId(u"CUSTOMER_NAME");
    // FIELD_9 looks generated but the number is 6, so the two don't match and the copy must keep
    // the name.
    UI_WINDOW_OBJECT *otherNumber = stringRow->New(nullptr, nullptr, nullptr, nullptr, nullptr);
    otherNumber->numberId = 6;
    otherNumber->SetStringId(u"FIELD_9");
    group->AddObject(generated);
    group->AddObject(named);
    group->AddObject(otherNumber);
    Editor()->Query(TWB_QUERY_SET_CLIPBOARD, group);

    UI_WINDOW_OBJECT *copy = nullptr;
    Editor()->Query(TWB_QUERY_PASTE_COPY, &copy);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, group);
    EXPECT_EQ(copy->objectId, ID_GROUP);
    EXPECT_TRUE(copy->status & OBJS_EDIT_MODE) << "an edit-mode copy";
    EXPECT_EQ(copy->relativeRegion.left, 0);
    EXPECT_EQ(copy->relativeRegion.top, 0);
    // The copy is moved to the origin, so its right and bottom edges equal the width and height
    // differences. A region of 5, 4, 34, 9 would become 0, 0, 29, 5.
    const UI_RECT stored = group->StoredRegion();
    EXPECT_EQ(copy->relativeRegion.right, stored.right - stored.left) << "the size kept";
    EXPECT_EQ(copy->relativeRegion.bottom, stored.bottom - stored.top);
    EXPECT_EQ(copy->numberId, 0);
    EXPECT_EQ(std::u16string(copy->stringId), u"");
    std::vector<std::pair<std::u16string, std::uint16_t>> members;
    for (UI_LIST_NODE *node = static_cast<UIW_WINDOW *>(copy)->first; node; node = node->next)
        members.emplace_back(static_cast<UI_WINDOW_OBJECT *>(node)->stringId,
                             static_cast<UI_WINDOW_OBJECT *>(node)->numberId);
    // The members keep their order. All numbers are cleared, and just the first name goes, because
    // it alone matched its number.
    const std::vector<std::pair<std::u16string, std::uint16_t>> expected = {
        {u"", 0}, {u"CUSTOMER_NAME", 0}, {u"FIELD_9", 0}};
    EXPECT_EQ(members, expected);
    delete copy;

    // A second copy is as fresh; the clipboard itself is untouched.
    Editor()->Query(TWB_QUERY_PASTE_COPY, &copy);
    ASSERT_NE(copy, nullptr);
    // The ids are cleared in the copy, not in the source, so the member on the clipboard still has
    // its number after two copies.
    EXPECT_EQ(named->numberId, 5);
    delete copy;
}

// The tree is a window with number 2, in it a child with the reserved number 0xFF10, and in that a
// child with number 7.
TEST_F(WindowEditorTest, ClearingCopiedIdsLeavesTheReservedIdsAlone)
{
    UIW_WINDOW window(0, 0, 20, 5, 0, 0);
    window.numberId = 2;
    auto *reserved = new UIW_WINDOW(0, 0, 10, 3, 0, 0);
    reserved->numberId = 0xFF10;
    // 0xFF10 is 65296, so this name matches its number and would be cleared as a generated one if
    // the number weren't reserved.
    reserved->SetStringId(u"FIELD_65296");
    auto *inner = new UIW_WINDOW(0, 0, 5, 1, 0, 0);
    inner->numberId = 7;
    reserved->AddObject(inner);
    window.AddObject(reserved);
    TWB_WINDOW_EDITOR::ClearCopiedIds(&window);
    EXPECT_EQ(window.numberId, 0);
    EXPECT_EQ(reserved->numberId, 0xFF10);
    EXPECT_EQ(std::u16string(reserved->stringId), u"FIELD_65296");
    // A reserved object shields its children as well: the clearing doesn't go down into it, so 7
    // stays.
    EXPECT_EQ(inner->numberId, 7);
}

// ---------------------------------------------------------------------------------------
// Status and menus
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorTest, TheStatusFieldsDescribeTheReportedObject)
{
    TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
    UI_WINDOW_OBJECT *object = Editor()->CreateObject(u"UIW_STRING");
    ASSERT_NE(object, nullptr);
    // Edges are inclusive. The position shown is 2, 3, and the size is 11 - 2 + 1 = 10 cells by 3
    // - 3 + 1 = 1.
    object->relativeRegion = {2, 3, 11, 3};
    window->AddObject(object);
    object->SetStringId(u"CUSTOMER");
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, object);
    EXPECT_EQ(TextOf(Find(500)), u"String");
    EXPECT_EQ(TextOf(Find(501)), u"CUSTOMER");
    EXPECT_EQ(TextOf(Find(502)), u"cells 2, 3");
    EXPECT_EQ(TextOf(Find(503)), u"cells 10, 1");

    // The same object again: no field is set anew (nor drawn again).
    std::vector<const void *> texts;
    // The addresses of the texts are kept, not the texts. A field set again with equal text could
    // get a new buffer, which a comparison of characters would miss.
    for (std::uint16_t id = 500; id <= 503; ++id)
        texts.push_back(Find(id)->Query(QUERY_GET_TEXT, nullptr));
    // The redraw marks left by the first report are cleared, so any mark found after the second
    // report was made by it.
    for (std::uint16_t id = 500; id <= 503; ++id)
        Find(id)->status &= ~OBJS_REDRAW;
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, object);
    for (std::uint16_t id = 500; id <= 503; ++id)
    {
        EXPECT_EQ(Find(id)->Query(QUERY_GET_TEXT, nullptr), texts[id - 500]) << id;
        EXPECT_FALSE(Find(id)->status & OBJS_REDRAW) << id;
    }

    // With this flag the same region is reported in pixels. Just the unit is compared, and the
    // trailing space makes sure the word ends there.
    object->flags |= OBJF_PIXEL;
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, object);
    EXPECT_EQ(TextOf(Find(502)).substr(0, 7), u"pixels ");

    Editor()->Query(TWB_QUERY_CLEAR_OBJECT, nullptr);
    for (std::uint16_t id = 500; id <= 503; ++id)
        EXPECT_EQ(TextOf(Find(id)), u"") << id;
}

// A name of 31 characters and a position or size in mini-cells fit their fields whole,
// and a cell keeps each field's text apart from the next.
TEST_F(WindowEditorTest, TheStatusFieldsHoldTheLongestTextsTheyShowApart)
{
    struct CASE
    {
        // The size constant counts the terminating null, hence the 1 taken off. The sample
        // position text has 21 characters, so those fields need at least 21 cells.
        std::uint16_t field;
        int width; // the longest text shown
    } cases[] = {
        {501, UI_WINDOW_OBJECT::STRING_ID_SIZE - 1},
        {502, static_cast<int>(std::u16string(u"mini-cells 1000, 1000").size())},
        {503, static_cast<int>(std::u16string(u"mini-cells 1000, 1000").size())},
    };
    for (const CASE &c : cases)
    {
        const UI_RECT &area = Find(c.field)->relativeRegion;
        EXPECT_GE(area.right - area.left + 1, c.width) << c.field;
    }
    // Each pair is looked at once, as other starts after one. Fields on different lines may
    // overlap sideways.
    for (std::uint16_t one = 500; one <= 504; ++one)
        for (std::uint16_t other = one + 1; other <= 504; ++other)
        {
            const UI_RECT &a = Find(one)->relativeRegion;
            const UI_RECT &b = Find(other)->relativeRegion;
            const bool sameLine = a.top <= b.bottom && b.top <= a.bottom;
            // The extra 1 demands an empty cell between neighbours. With a field ending at column
            // 10, the next may start at 12 but not at 11.
            EXPECT_TRUE(!sameLine || a.right + 1 < b.left || b.right + 1 < a.left) << one << " and " << other;
        }
}

// Tab in the edited window takes the object the commands act on to the next child, and
// the status line names it.
TEST_F(WindowEditorTest, TheStatusLineFollowsTabInTheEditedWindow)
{
    Editor();
    TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
    for (std::int16_t line : {1, 3, 5})
    {
        UI_WINDOW_OBJECT *object = Editor()->CreateObject(u"UIW_STRING");
        object->relativeRegion = {2, line, 11, line};
        window->AddObject(object);
    }
    window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    window->currentObject = static_cast<UI_WINDOW_OBJECT *>(window->first);
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, window->currentObject);
    // Four presses over three children, so Tab also has to wrap round at the end.
    for (int press = 0; press < 4; ++press)
    {
        SCOPED_TRACE(press);
        const UI_WINDOW_OBJECT *before = window->currentObject;
        window->HandleEvent(UI_EVENT(DEV_KEYBOARD, 0x0F09, UI_KEY_INFO{0, 0x09}));
        ASSERT_NE(window->current, nullptr);
        EXPECT_EQ(window->currentObject, window->current) << "the commands act on the child Tab went to";
        // The first press may do no more than give the window its current child, which can be the
        // object already chosen. From the second press on, the object has to change.
        if (press > 0)
        {
            EXPECT_NE(window->currentObject, before);
        }
        EXPECT_EQ(TextOf(Find(501)), std::u16string(window->currentObject->stringId));
    }
}

// An Alt key chooses a child by its letter (a check box's own, a field's from the prompt
// before it) and takes the object the commands act on to it, also when that child is
// the window's current child already: the first field is when the window comes in while
// the window itself is the object, and so is the copied object after Copy.
TEST_F(WindowEditorTest, AnAltKeyTakesTheCommandsToTheChildItChoosesThoughItIsCurrent)
{
    Editor();
    TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
    const auto add = [&](const TRV_ICHAR *className, const TRV_ICHAR *text, std::int16_t left, std::int16_t line)
    {
        UI_WINDOW_OBJECT *object = Editor()->CreateObject(className);
        object->relativeRegion = {left, line, static_cast<std::int16_t>(left + 11), line};
        if (text) object->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(text));
        window->AddObject(object);
        return object;
    };
    // The prompt is added before the string and stands on the same line, since its letter goes to
    // the field after it.
    add(u"UIW_PROMPT", u"&Name:", 2, 1);
    UI_WINDOW_OBJECT *name = add(u"UIW_STRING", nullptr, 16, 1);
    UI_WINDOW_OBJECT *newsletter = add(u"UIW_CHECK_BOX", u"Ne&wsletter", 16, 3);
    // The prompt gives its letter to the field after it when the window is shown.
    window->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    const struct
    {
        const char *key;
        std::uint16_t code;
        UI_WINDOW_OBJECT *child;
    } cases[] = {{"Alt+N", 0x3100, name}, {"Alt+W", 0x1100, newsletter}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.key);
        // The child is already current while the commands still act on the window. A handler that
        // reacted just to a change of the current child would leave currentObject on the window,
        // and the checks below would fail.
        window->current = c.child;
        window->currentObject = window;
        Editor()->Query(TWB_QUERY_SELECT_OBJECT, window);
        window->HandleEvent(UI_EVENT(DEV_KEYBOARD, c.code, UI_KEY_INFO{SHIFT_STATE_ALT, 0}));
        EXPECT_EQ(window->current, c.child);
        EXPECT_EQ(window->currentObject, c.child) << "the commands act on the child the key chose";
        EXPECT_EQ(TextOf(Find(501)), std::u16string(c.child->stringId));
    }
}

// The keys of a move or size from the keyboard.
const UI_EVENT left(DEV_KEYBOARD, 0x4B00, UI_KEY_INFO{0, 0});
const UI_EVENT right(DEV_KEYBOARD, 0x4D00, UI_KEY_INFO{0, 0});
const UI_EVENT enter(DEV_KEYBOARD, 0x1C0D, UI_KEY_INFO{0, 0x0D});
const UI_EVENT escape(DEV_KEYBOARD, 0x011B, UI_KEY_INFO{0, 0x1B});

// The object the moves and sizes act on: a string of 10 cells at 4,3 of window, its
// current object.
UI_WINDOW_OBJECT *TrackedString(TWB_WINDOW_EDITOR *editor, TWB_EDIT_MODE_WINDOW *window)
{
    // The right edge is inclusive, so 4 to 13 makes 10 cells. The window owns the string once it
    // is added, and callers delete the window alone.
    UI_WINDOW_OBJECT *object = editor->CreateObject(u"UIW_STRING");
    object->relativeRegion = {4, 3, 13, 3};
    window->AddObject(object);
    window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    window->currentObject = object;
    return object;
}

// During an interactive move or size from the keyboard the status line shows where the
// object is at each step, not where it was when the command began.
TEST_F(WindowEditorTest, TheStatusLineFollowsAKeyboardMoveOrSizeStepByStep)
{
    // Each list in shown has one more entry than keys: the text before every key and the text
    // after the command has ended. Two steps left from 4 read 4, 3, 2, and Enter leaves 2. Escape
    // instead brings back the text of the start.
    struct CASE
    {
        EVENT_TYPE command;
        std::vector<UI_EVENT> keys;
        std::uint16_t field;
        std::vector<std::u16string> shown; // before each key, then at the end
    } cases[] = {
        {TWB_CMD_EDIT_MOVE,
         {left, left, enter},
         502,
         {u"cells 4, 3", u"cells 3, 3", u"cells 2, 3", u"cells 2, 3"}},
        {TWB_CMD_EDIT_SIZE,
         {right, right, enter},
         503,
         {u"cells 10, 1", u"cells 11, 1", u"cells 12, 1", u"cells 12, 1"}},
        {TWB_CMD_EDIT_MOVE, {left, escape}, 502, {u"cells 4, 3", u"cells 3, 3", u"cells 4, 3"}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.command);
        TWB_WINDOW_EDITOR *windowEditor = Editor();
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        UI_WINDOW_OBJECT *object = TrackedString(windowEditor, window);
        // Reports the object first, so the field already holds the starting position or size when
        // the first key is asked for.
        Editor()->Query(TWB_QUERY_SELECT_OBJECT, object);

        // Each key comes when the editor asks for input, as a user's hand would bring it.
        std::vector<std::u16string> shown;
        std::size_t next = 0;
        auto *keyboard = new RECORDING_DEVICE(DEV_KEYBOARD, 9);
        // Runs whenever the input is polled. It records the field before posting the key, so each
        // entry shows the result of the keys before it. Once the keys are used up it does nothing.
        // It refers to local variables, so the device has to be removed before they go.
        keyboard->onPoll = [&]
        {
            if (next >= c.keys.size()) return;
            shown.push_back(TextOf(Find(c.field)));
            input->PostEvent(c.keys[next++], POST_AT_BACK);
        };
        input->AddDevice(keyboard);
        // The command tracks the object inside this call and reads its keys by polling, so the
        // call returns after Enter or Escape has ended the tracking.
        window->HandleEvent(UI_EVENT(c.command, 0));
        input->RemoveDevice(keyboard);
        delete keyboard;
        shown.push_back(TextOf(Find(c.field)));
        EXPECT_EQ(shown, c.shown);
        // The window is taken off the desktop before it is deleted, and the next case starts with
        // a new one while the editor stays the same.
        desktop->RemoveObject(window);
        delete window;
    }
}

// A move or a size that an edited window or one of its objects takes is a change to be
// saved, as a cut or a paste is: after a save, the exit then asks about it. One that
// comes back to the start or is cancelled changes nothing.
TEST_F(WindowEditorTest, AMoveOrSizeTakenMarksTheFileChanged)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE command; // 0: the window itself is moved
        std::vector<UI_EVENT> keys;
        std::int16_t modified;
    } cases[] = {
        {"a move", TWB_CMD_EDIT_MOVE, {left, enter}, 1},
        {"a size", TWB_CMD_EDIT_SIZE, {right, enter}, 1},
        {"a move back to the start", TWB_CMD_EDIT_MOVE, {left, right, enter}, 0},
        {"a cancelled move", TWB_CMD_EDIT_MOVE, {left, escape}, 0},
        {"a move of the window", 0, {right, enter}, 1},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        TWB_WINDOW_EDITOR *windowEditor = Editor();
        TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
        TrackedString(windowEditor, window);
        // Reset after the string has been made and added, so that the preparation can't count as
        // the change under test.
        _fileModified = 0;
        // The keys can all be queued beforehand here, since this test looks at the end state and
        // not at the single steps.
        for (const UI_EVENT &key : c.keys)
            input->PostEvent(key, POST_AT_BACK);
        // No command moves the window itself in this table, so its case starts the tracking
        // directly, with all edges and from the lower right corner.
        if (c.command)
            window->HandleEvent(UI_EVENT(c.command, 0));
        else
            window->TrackMoveSize(UI_EVENT(ACT_MOVE, UI_WINDOW_OBJECT::TRACK_ALL_EDGES,
                                           UI_POINT{window->region.right, window->region.bottom}));
        EXPECT_EQ(_fileModified, c.modified);
        desktop->RemoveObject(window);
        delete window;
    }
}

// Changing objectId by hand is enough to test the lookup of the display name, as the object stays
// an ordinary string otherwise.
TEST_F(WindowEditorTest, ADerivedClassShowsItsOwnNameAndAnUnknownOneIsAWindow)
{
    EditWindow(1);
    UI_WINDOW_OBJECT *object = Editor()->CreateObject(u"UIW_STRING");
    ASSERT_NE(object, nullptr);
    object->objectId = 999; // no row
    Editor()->UpdateStatus(object, 0);
    EXPECT_EQ(TextOf(Find(500)), u"Window");
    // The expected name is read from the table row, so the test holds whatever text that row
    // carries.
    UI_ITEM *derived = TWB_EditObjectRow(ID_FIRST_DERIVED);
    ASSERT_NE(derived, nullptr);
    object->objectId = ID_FIRST_DERIVED;
    Editor()->UpdateStatus(object, 0);
    EXPECT_EQ(TextOf(Find(500)), std::u16string(derived->text));
    delete object;
}

// The items in the list need an edit window. Item 50, paste, needs a filled clipboard instead, and
// the steps below change one condition at a time to show that the two are independent.
TEST_F(WindowEditorTest, TheObjectItemsFollowTheEditWindowAndPasteTheClipboard)
{
    const std::vector<std::uint16_t> objectItems = {2, 111, 112, 154, 155, 173, 48, 51};
    Editor();
    for (std::uint16_t id : objectItems)
        EXPECT_FALSE(Selectable(Find(id))) << id;
    EXPECT_FALSE(Selectable(Find(50)));

    TWB_EDIT_MODE_WINDOW *window = EditWindow(1);
    // Adding or removing a window on the desktop is followed by a query to the editor, which
    // brings the items up to date. A null object is enough for that.
    Editor()->Query(TWB_QUERY_SELECT_OBJECT, nullptr);
    for (std::uint16_t id : objectItems)
        EXPECT_TRUE(Selectable(Find(id))) << id;
    EXPECT_FALSE(Selectable(Find(50))) << "the paste item follows the clipboard alone";

    Editor()->Query(TWB_QUERY_SET_CLIPBOARD, Editor()->CreateObject(u"UIW_STRING"));
    EXPECT_TRUE(Selectable(Find(50)));

    desktop->RemoveObject(window);
    delete window;
    Editor()->Query(TWB_QUERY_CLEAR_OBJECT, nullptr);
    for (std::uint16_t id : objectItems)
        EXPECT_FALSE(Selectable(Find(id))) << id;
    EXPECT_TRUE(Selectable(Find(50)));
}

TEST_F(WindowEditorTest, TheFileRequestsGoToTheStorageService)
{
    auto *file = new TRV_STORAGE(u"Forms.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    storage->file = file;
    TRV_STORAGE *answer = nullptr;
    Editor()->Query(TWB_QUERY_GET_FILE, &answer);
    EXPECT_EQ(answer, file);
    Editor()->Query(TWB_QUERY_SET_FILE, nullptr);
    EXPECT_EQ(storage->setFiles, 1);
    delete file;
}

TEST_F(WindowEditorTest, ItsToolsMenuOffersTheOtherServices)
{
    auto *other = new TOOLS_SERVICE;
    Editor();
    // Both services have to be registered before the menus are built, because each menu is filled
    // from the titles of the others.
    _serviceManager->AddObject(other);
    _serviceManager->BuildToolsMenus();
    auto *tools = dynamic_cast<UIW_PULL_DOWN_ITEM *>(FindName(u"TOOLS"));
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(tools->menu.first, nullptr);
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(tools->menu.first)), u"Messages");
    ASSERT_NE(other->tools->menu.first, nullptr);
    // The check runs in both directions: each service lists the other first and not itself.
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(other->tools->menu.first)), u"Window Editor");
}

// ---------------------------------------------------------------------------------------
// What "p_window" holds
// ---------------------------------------------------------------------------------------

TEST_F(WindowEditorTest, EveryClassHasADisplayNameAndEveryPaletteClassAPicture)
{
    Editor();
    // The table has no count; the row with ID_END closes it and is not a class.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        const TRV_ICHAR *shown = Editor()->classNames.FindText(row->classID);
        ASSERT_NE(shown, nullptr) << row->classID;
        EXPECT_EQ(std::u16string(shown).find(u'&'), std::u16string::npos) << "a name, not a menu text";
    }
    for (std::int16_t number : {0, 1, 2, 3, 4, 100, 101, 102})
        EXPECT_NE(Editor()->messageTable.FindText(number), nullptr) << number;

    // Both the text and the graphics build of the window file are checked. They open by bare name
    // because the fixture copied them into the scratch directory, which is the current one.
    for (const char *name : {"p_window.t_t", "p_window.trv"})
    {
        // The narrow name is widened character by character, which is enough for these plain ASCII
        // names.
        TRV_STORAGE file(std::u16string(name, name + std::char_traits<char>::length(name)).c_str(),
                         TRV_OPEN_READ_ONLY);
        ASSERT_EQ(file.error, 0) << name;
        for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
        {
            if (!row->inPalette) continue;
            // Pictures are stored under the class name, so a row named UIW_TEXT would be looked up
            // as ~UI_BITMAP~UIW_TEXT.
            std::u16string path = u"~UI_BITMAP~";
            path += row->className;
            TRV_STORED_OBJECT image(&file, path.c_str(), 0, TRV_OPEN_READ_ONLY);
            EXPECT_EQ(image.error, 0) << name << " " << row->classID;
        }
        TRV_STORED_OBJECT test(&file, u"~UIW_WINDOW~TEST_WINDOW", 0, TRV_OPEN_READ_ONLY);
        EXPECT_EQ(test.error, 0) << name;
    }
}

} // namespace
