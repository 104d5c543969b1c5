// The class pages of the lists, menus, bars and the notebook: each page shown from an
// object and applied back, and the record stored after an edit against the record of
// the library class given the same settings.
#include "controls/combo_box.hpp"
#include "controls/hlist.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/status_bar.hpp"
#include "controls/tool_bar.hpp"
#include "controls/vlist.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Each test opens an object editor on a new object in an edit window, changes fields of the class
// page by number, applies, and checks the object. The central test makes the same change twice,
// once through the page and once directly on a copy loaded from the object's record, and expects
// equal records. After a direct change to the object, Fill or a new Edit is needed before the page
// shows it. The fixture keeps one current object, and Open replaces it after closing the editor on
// the one before.
class ClassPage : public ObjectEditorTest
{
public:
    ClassPage() { window = EditWindow(100); }

    // A new object of className, as the palette makes it, in the edit window, and an
    // object editor on it showing its class page.
    UI_WINDOW_OBJECT *Open(const TRV_ICHAR *className)
    {
        // The editor on the former object is closed before the object pointer is replaced.
        Close();
        // Query takes a pointer it could write through, so the const of the name has to be cast
        // away.
        object = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(className)));
        // An unknown class leaves object null and opens no editor. The caller sees the null and
        // can stop.
        if (!object) return nullptr;
        window->AddObject(object);
        Edit(className);
        return object;
    }
    // This one hides the base class's two-argument Edit, so the call has to name the base. It also
    // serves to open the page afresh after a test has changed the object directly.
    void Edit(const TRV_ICHAR *className) { ObjectEditorTest::Edit(className, object); }
    // Answers 1 for a change of the settings and 0 for none. A new item text alone counts as none.
    std::int16_t Apply() { return ApplyPage(object); }
    void Fill() { FillPage(object); }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *object = nullptr;
};

// One edit of a page: what the user does on it, what the library object is given for the
// same setting, and what the apply answers.
struct EDIT_CASE
{
    const TRV_ICHAR *className;
    const char *what;
    // Works through the fixture's public helpers, which is why they are not protected.
    std::function<void(ClassPage &)> edit;
    // Makes the same change directly on the library object, without any page.
    std::function<void(UI_WINDOW_OBJECT &)> library;
    std::int16_t answer;
};

// Lets a table row take a setter for its own class although the table stores one for the common
// base. The cast is to a reference, so a row naming the wrong class throws and fails the test.
// CLASS has to be spelled out, as it cannot be deduced from a lambda.
template <typename CLASS> std::function<void(UI_WINDOW_OBJECT &)> As(std::function<void(CLASS &)> set)
{
    return [set](UI_WINDOW_OBJECT &object) { set(dynamic_cast<CLASS &>(object)); };
}


// Field numbers belong to one page and mean nothing on another: 2 is the string id of a vertical
// list but the cell width of a horizontal one. Numbers are written as std::int16_t so that Type
// enters a number and not a text.
const EDIT_CASE editCases[] = {
    {u"UIW_VT_LIST", "string id, multi-select, item objects",
     [](ClassPage &p)
     {
         p.Type(2, u"NAMES");
         p.Select(18, true);
         p.Select(14, true);
     },
     As<UIW_VT_LIST>(
         [](UIW_VT_LIST &l)
         {
             l.SetStringId(u"NAMES");
             l.windowFlags |= WINF_MULTI_SELECT | WINF_ITEM_OBJECTS;
         }),
     1},
    {u"UIW_VT_LIST", "sorted with a compare function",
     [](ClassPage &p)
     {
         p.Type(126, u"CompareNames");
         p.Select(13, true);
     },
     As<UIW_VT_LIST>(
         [](UIW_VT_LIST &l)
         {
             // The list is handed its own copy of the name, not the literal.
             l.compareFunctionName = DuplicateText(u"CompareNames");
             l.windowFlags |= WINF_SORTED;
         }),
     1},
    {u"UIW_HZ_LIST", "cells and track pointer",
     [](ClassPage &p)
     {
         p.Type(2, std::int16_t{12});
         p.Type(4, std::int16_t{3});
         p.Select(21, true);
     },
     As<UIW_HZ_LIST>(
         [](UIW_HZ_LIST &l)
         {
             l.cellWidth = 12;
             l.cellHeight = 3;
             l.windowFlags |= WINF_TRACK_POINTER;
         }),
     1},
    {u"UIW_COMBO_BOX", "no wrap and the list's names",
     [](ClassPage &p)
     {
         p.Select(19, true);
         // Fields 7 and 237 name and number the list inside the combo box, while field 9 names the
         // combo box itself.
         p.Type(7, u"LIST");
         p.Type(237, std::int16_t{77});
         p.Type(9, u"CHOICE");
     },
     As<UIW_COMBO_BOX>(
         [](UIW_COMBO_BOX &c)
         {
             c.windowFlags |= WINF_NO_WRAP;
             c.list.SetStringId(u"LIST");
             c.list.numberId = 77;
             c.SetStringId(u"CHOICE");
         }),
     1},
    {u"UIW_PULL_DOWN_ITEM", "value, send value, drop-down no wrap",
     [](ClassPage &p)
     {
         p.Type(4, std::int16_t{6102});
         p.Select(188, true);
         p.Select(17, true);
     },
     As<UIW_PULL_DOWN_ITEM>(
         [](UIW_PULL_DOWN_ITEM &i)
         {
             i.value = 6102;
             i.buttonFlags |= 0x0200;
             // The no-wrap setting belongs to the drop-down menu inside the item, not to the
             // item's own flags.
             i.menu.windowFlags |= WINF_NO_WRAP;
         }),
     1},
    {u"UIW_PULL_DOWN_ITEM", "a new text alone is no change of the settings",
     [](ClassPage &p) { p.Type(2, u"&File"); },
     As<UIW_PULL_DOWN_ITEM>([](UIW_PULL_DOWN_ITEM &i) { i.SetText(u"&File"); }), 0},
    {u"UIW_POP_UP_ITEM", "send message, check mark, the cascade's names",
     [](ClassPage &p)
     {
         p.Select(20, true);
         p.Select(19, true);
         // Fields 196 and 206 go to the cascade menu held in the item, not to the item itself.
         p.Type(196, u"CASCADE");
         p.Type(206, std::int16_t{9});
         p.Type(4, std::int16_t{1234});
     },
     As<UIW_POP_UP_ITEM>(
         [](UIW_POP_UP_ITEM &i)
         {
             i.menuItemFlags |= MITF_SEND_MESSAGE | MITF_CHECK_MARK;
             // The ticks on this page also turn on this button flag. The library object needs it
             // beside the menu item flags, or the records would differ.
             i.buttonFlags |= 0x0200;
             i.menu.SetStringId(u"CASCADE");
             i.menu.numberId = 9;
             i.value = 1234;
         }),
     1},
    {u"UIW_POP_UP_ITEM", "a separator",
     [](ClassPage &p) { p.Select(121, true); },
     As<UIW_POP_UP_ITEM>([](UIW_POP_UP_ITEM &i) { i.menuItemFlags |= MITF_SEPARATOR; }), 1},
    {u"UIW_NOTEBOOK", "string id",
     [](ClassPage &p) { p.Type(2, u"PAGES"); },
     [](UI_WINDOW_OBJECT &n) { n.SetStringId(u"PAGES"); }, 1},
    {u"UIW_PULL_DOWN_MENU", "sorted",
     [](ClassPage &p) { p.Select(10, true); },
     As<UIW_PULL_DOWN_MENU>([](UIW_PULL_DOWN_MENU &m) { m.windowFlags |= WINF_SORTED; }), 1},
    {u"UIW_STATUS_BAR", "height",
     [](ClassPage &p) { p.Type(2, std::int16_t{2}); },
     As<UIW_STATUS_BAR>([](UIW_STATUS_BAR &b) { b.height = 2; }), 1},
    {u"UIW_TOOL_BAR", "multi-select",
     [](ClassPage &p) { p.Select(8, true); },
     As<UIW_TOOL_BAR>([](UIW_TOOL_BAR &b) { b.windowFlags |= WINF_MULTI_SELECT; }), 1},
    {u"UIW_VT_SCROLL_BAR", "range and current",
     [](ClassPage &p)
     {
         // A negative minimum shows that the sign survives both the field and the record.
         p.Type(60, std::int16_t{-5});
         p.Type(61, std::int16_t{50});
         p.Type(62, std::int16_t{7});
     },
     As<UIW_SCROLL_BAR>(
         [](UIW_SCROLL_BAR &b)
         {
             b.scrollState.minimum = -5;
             b.scrollState.maximum = 50;
             b.scrollState.current = 7;
         }),
     1},
    {u"UIW_SPIN_CONTROL", "a delta of -1 and no wrap",
     [](ClassPage &p)
     {
         p.Type(5, std::int16_t{-1});
         p.Select(171, true);
     },
     As<UIW_SPIN_CONTROL>(
         [](UIW_SPIN_CONTROL &s)
         {
             s.delta = -1;
             s.windowFlags |= WINF_NO_WRAP;
         }),
     1},
};

TEST_F(ClassPage, EachEditStoresTheRecordTheLibraryWritesForTheSameSettings)
{
    for (const EDIT_CASE &c : editCases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(c.className), nullptr);
        // The copy is loaded before the edit, so both objects start equal and the edit is their
        // only difference.
        std::unique_ptr<UI_WINDOW_OBJECT> library = Library(Record(*object));
        ASSERT_NE(library, nullptr);
        c.edit(*this);
        EXPECT_EQ(Apply(), c.answer);
        c.library(*library);
        // Whole records are compared, so a setting the page changed by mistake fails the test as
        // much as one it missed.
        EXPECT_EQ(Record(*object), Record(*library));
        // Shown again, the page holds what was applied: applying it unchanged changes
        // nothing.
        Fill();
        EXPECT_EQ(Apply(), 0);
        // The second Apply must leave the record alone too, not merely answer 0.
        EXPECT_EQ(Record(*object), Record(*library));
    }
}

// A menu item whose record says its text is a caller's buffer: the text the page gives
// it, typed or kept, is the item's own copy, and the flags stay.
TEST_F(ClassPage, AnItemOfACallersBufferKeepsTheTextThePageGivesIt)
{
    struct CASE
    {
        const char *what;
        const TRV_ICHAR *className;
        const TRV_ICHAR *typed; // null: OK without an edit
        const char16_t *text;
    };
    // In the second row the user types a backslash and a t, and the item must hold a real tab. The
    // third row types nothing, so the kept text goes through the page and back.
    const CASE cases[] = {
        {"pull-down item, typed", u"UIW_PULL_DOWN_ITEM", u"&Edit", u"&Edit"},
        {"pop-up item, typed", u"UIW_POP_UP_ITEM", u"&Save\\tF2", u"&Save\tF2"},
        {"pop-up item, kept", u"UIW_POP_UP_ITEM", nullptr, u"&Old"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Open(c.className), nullptr);
        // A separate copy is prepared and then stored, so the object under test gets its flag and
        // its text from a record, as when a file is loaded.
        std::unique_ptr<UIW_BUTTON> lent = Library<UIW_BUTTON>(Record(*object));
        ASSERT_NE(lent, nullptr);
        lent->flags |= OBJF_NO_COPY;
        lent->SetOwnText(u"&Old");
        // The editor still works on the object made by Open, so it is closed before object is
        // pointed at the loaded one.
        Close();
        // The fixture holds a plain pointer and the object goes into the window, so the smart
        // pointer has to give it up.
        object = Load(Record(*lent)).release();
        ASSERT_NE(object, nullptr);
        window->AddObject(object);
        Edit(c.className);
        if (c.typed) Type(2, c.typed);
        Apply();
        const auto *item = dynamic_cast<UIW_BUTTON *>(object);
        ASSERT_NE(item, nullptr);
        // A null text is taken as empty, because a string cannot be built from a null pointer. The
        // case then fails with a message instead of crashing.
        EXPECT_EQ(std::u16string(item->text ? item->text : u""), c.text);
        EXPECT_TRUE(object->flags & OBJF_NO_COPY);
    }
}

TEST_F(ClassPage, TheVerticalListIsShownFromTheObject)
{
    auto *list = dynamic_cast<UIW_VT_LIST *>(Open(u"UIW_VT_LIST"));
    ASSERT_NE(list, nullptr);
    // The settings are made directly on the object, and the Edit below opens a new editor that has
    // to read them.
    list->windowFlags |= WINF_AUTO_SELECT | WINF_NO_WRAP;
    list->SetStringId(u"ROWS");
    list->compareFunctionName = DuplicateText(u"ByName");
    Edit(u"UIW_VT_LIST");
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x1644);
    EXPECT_EQ(Text(2), u"ROWS");
    EXPECT_EQ(Text(126), u"ByName");
    // 15 and 16 follow the two flags set above. Sorted, 13, and multi-select, 18, were not set and
    // must stay unticked.
    EXPECT_TRUE(Selected(15));
    EXPECT_TRUE(Selected(16));
    EXPECT_FALSE(Selected(13));
    EXPECT_FALSE(Selected(18));
    // Unticking the scroll bar takes it away; ticking adds a vertical one again.
    ASSERT_TRUE(Selected(11)) << "a new list has its scroll bar";
    Select(11, false);
    EXPECT_EQ(Apply(), 1);
    // The tick stands for a real child object: without the scroll bar the support list is empty.
    EXPECT_EQ(list->supportList.first, nullptr);
    Fill();
    EXPECT_FALSE(Selected(11));
    Select(11, true);
    EXPECT_EQ(Apply(), 1);
    ASSERT_NE(list->supportList.first, nullptr);
    // The support list could hold something else, so the class of the new child is checked as
    // well.
    EXPECT_TRUE(static_cast<UI_WINDOW_OBJECT *>(list->supportList.first)->IsKindOf(ID_SCROLL_BAR));
    Fill();
    EXPECT_TRUE(Selected(11));
}

TEST_F(ClassPage, NamesTheSourcesCannotTakeAreRefused)
{
    auto *list = dynamic_cast<UIW_VT_LIST *>(Open(u"UIW_VT_LIST"));
    ASSERT_NE(list, nullptr);
    // A copy, not the list's own buffer, which would follow any change and make the comparison
    // pass every time.
    const std::u16string before = list->stringId;
    // The names fail for different reasons: a leading digit, a space, a punctuation mark and a C++
    // keyword.
    for (const char16_t *refused : {u"1st", u"two words", u"a;b", u"new"})
    {
        Type(2, refused);
        Type(126, refused);
        // Both fields hold a bad name, so nothing is left to change and the answer is 0. The
        // message takes the first three characters, which every name here has.
        EXPECT_EQ(Apply(), 0) << std::string(refused, refused + 3);
        EXPECT_EQ(std::u16string(list->stringId), before);
        EXPECT_EQ(list->compareFunctionName, nullptr);
    }
    // Exactly 31 characters fit a string id.
    Type(2, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(std::u16string(list->stringId), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");

    // The same holds for the names of the drop-down list and the cascade menu.
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Open(u"UIW_COMBO_BOX"));
    ASSERT_NE(combo, nullptr);
    // The list's string id gets a space and its compare function a leading digit. Both are
    // refused, so the answer is 0.
    Type(7, u"no good");
    Type(194, u"9lives");
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(combo->list.compareFunctionName, nullptr);
    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(Open(u"UIW_POP_UP_ITEM"));
    ASSERT_NE(item, nullptr);
    // The name is copied before the edit, since a new item may already have one for its menu.
    const std::u16string cascade = item->menu.stringId;
    Type(196, u"x-y");
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(std::u16string(item->menu.stringId), cascade);
}

TEST_F(ClassPage, UntickingSortedOnAComboBoxLeavesNothingSortedAfterReloading)
{
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Open(u"UIW_COMBO_BOX"));
    ASSERT_NE(combo, nullptr);
    // The texts are added out of order, so apple can come first only if the list is really sorted.
    for (const char16_t *text : {u"pear", u"apple", u"fig"})
        combo->AddObject(new UIW_STRING(0, 0, 10, text, 20));
    Select(17, true);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(combo->windowFlags & WINF_SORTED);
    // The flag has to reach the inner list as well, since that is where the entries are.
    EXPECT_TRUE(combo->list.windowFlags & WINF_SORTED);
    auto *first = static_cast<UI_WINDOW_OBJECT *>(combo->list.first);
    // Applying the tick sorts the entries already there, not just those added later.
    EXPECT_EQ(std::u16string(static_cast<const TRV_ICHAR *>(first->Query(QUERY_GET_TEXT, nullptr))), u"apple");

    Fill();
    EXPECT_TRUE(Selected(17));
    Select(17, false);
    EXPECT_EQ(Apply(), 1);
    // Clearing the flag is not enough: the compare function has to go from both the combo box and
    // its list.
    EXPECT_EQ(combo->compareFunction, nullptr);
    EXPECT_EQ(combo->list.compareFunction, nullptr);
    EXPECT_FALSE(combo->list.windowFlags & WINF_SORTED);
    // The record is read back into a new object, so the checks below see what was stored and not
    // what the live object still remembers.
    std::unique_ptr<UI_WINDOW_OBJECT> reloaded = Library(Record(*combo));
    auto *again = dynamic_cast<UIW_COMBO_BOX *>(reloaded.get());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->windowFlags & WINF_SORTED);
    EXPECT_FALSE(again->list.windowFlags & WINF_SORTED);
    EXPECT_EQ(again->list.compareFunction, nullptr);
}

// The combo box stores its window flags as its list's: every flag its page sets comes
// back after reloading as it was left, ticked or not.
TEST_F(ClassPage, AComboBoxFlagComesBackFromReloadingAsItWasLeft)
{
    const struct
    {
        std::uint16_t numberId;
        std::uint16_t flag;
        const char *what;
    } flagCases[] = {
        {19, WINF_NO_WRAP, "no wrap"},
        {18, WINF_ITEM_OBJECTS, "item objects"},
        {17, WINF_SORTED, "sorted"},
    };
    for (const auto &c : flagCases)
        for (const bool ticked : {false, true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (ticked ? " ticked" : " unticked"));
            auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Open(u"UIW_COMBO_BOX"));
            ASSERT_NE(combo, nullptr);
            // The opposite setting is applied first, so the second Apply has a real change to
            // make. For a ticked round this means untick, apply, refill, tick, apply.
            Select(c.numberId, !ticked);
            // The answer is ignored, because a new combo box may already have this setting.
            Apply();
            Fill();
            Select(c.numberId, ticked);
            Apply();
            // The live object is checked before the reloaded one, which tells a fault of the page
            // from one of the storing.
            EXPECT_EQ((combo->windowFlags & c.flag) != 0, ticked);
            std::unique_ptr<UI_WINDOW_OBJECT> reloaded = Library(Record(*combo));
            auto *again = dynamic_cast<UIW_COMBO_BOX *>(reloaded.get());
            ASSERT_NE(again, nullptr);
            EXPECT_EQ((again->windowFlags & c.flag) != 0, ticked);
        }
}

TEST_F(ClassPage, AComboBoxListOfFourLinesIsFourCellsHigh)
{
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Open(u"UIW_COMBO_BOX"));
    ASSERT_NE(combo, nullptr);
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    ASSERT_NE(screen, nullptr);
    // The display is shared with other tests, so its cell height is kept and put back at the end.
    // The checks in between do not leave the test when they fail, so the last line is reached.
    const std::int16_t cellHeight = screen->cellHeight;
    screen->cellHeight = 14;
    Type(5, std::int16_t{4});
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(combo->list.relativeRegion.top, 0);
    // Four lines of 14 are 56 units. Counted from 0 with the bottom included, they end at 55.
    EXPECT_EQ(combo->list.relativeRegion.bottom, 55);
    // The absolute region has to follow at once, not only the relative one.
    EXPECT_EQ(combo->list.region.bottom, 55);
    screen->cellHeight = cellHeight;
}

TEST_F(ClassPage, APopUpItemTextTakesOneTabForTheFirstBackslashT)
{
    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(Open(u"UIW_POP_UP_ITEM"));
    ASSERT_NE(item, nullptr);
    // The user types a backslash and a t twice. The first pair becomes a tab and the second stays
    // two characters.
    Type(2, u"&Open\\tCtrl+O\\tx");
    EXPECT_EQ(Apply(), 0) << "the text is no change of the settings";
    EXPECT_EQ(std::u16string(item->text), u"&Open\tCtrl+O\\tx");
    // Unchanged, the text stays as it is.
    Fill();
    // A second round must not turn the remaining pair into a tab as well, so the page has to show
    // the text in a form that reads back the same.
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(std::u16string(item->text), u"&Open\tCtrl+O\\tx");
}

TEST_F(ClassPage, APopUpItemShowsItsKindAndFollowsItsFlags)
{
    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(Open(u"UIW_POP_UP_ITEM"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Selected(22)) << "an ordinary item";
    // The old kind is unticked by hand, because setting a field directly does not go through the
    // click that would do it.
    Select(22, false);
    Select(28, true);
    EXPECT_EQ(Apply(), 1);
    // The mask keeps the flags that tell the kinds apart, so this also checks that no second kind
    // is left on.
    EXPECT_EQ(item->menuItemFlags & 0x08FE, MITF_RESTORE);
    Fill();
    EXPECT_FALSE(Selected(22));
    EXPECT_TRUE(Selected(28));
    // The non-selectable object flag the position page sets is mirrored.
    item->flags |= OBJF_NON_SELECTABLE;
    // There is no Fill before this Apply: the flag is taken from the object itself, not from
    // anything on the page.
    Apply();
    EXPECT_TRUE(item->menuItemFlags & MITF_NON_SELECTABLE);
    item->flags &= ~OBJF_NON_SELECTABLE;
    Apply();
    // The mirror works both ways, so a flag cleared on the object is cleared in the menu item too.
    EXPECT_FALSE(item->menuItemFlags & MITF_NON_SELECTABLE);
}

TEST_F(ClassPage, AVerticalScrollBarOffersOnlyTheVerticalKinds)
{
    auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(Open(u"UIW_VT_SCROLL_BAR"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->scrollFlags & 0x0007, SCRF_VERTICAL);
    // The plain vertical kind is set so that the page has one known kind to show, whatever else a
    // new bar comes with.
    bar->scrollFlags = SCRF_VERTICAL;
    Fill();
    EXPECT_TRUE(Selected(11));
    EXPECT_TRUE(Selectable(140));
    EXPECT_TRUE(Selectable(11));
    // The page closes the kinds of the other direction instead of leaving them out, so the fields
    // can still be asked for.
    EXPECT_FALSE(Selectable(15));
    EXPECT_FALSE(Selectable(12));
    EXPECT_FALSE(Selectable(13));
    // The vertical slider, chosen as a click would.
    UI_EVENT click(ACT_ACTIVATE, 0);
    // Unlike setting the field directly, the callback also unticks the kind chosen before, which
    // the next line checks.
    TWB_OBJECT_EDITOR::CheckFlagSelection(Field(140), click, ACT_ACTIVATE);
    EXPECT_FALSE(Selected(11));
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(bar->scrollFlags, 0x000A);
    // The kind it already has changes nothing.
    EXPECT_EQ(Apply(), 0);

    auto *horizontal = dynamic_cast<UIW_SCROLL_BAR *>(Open(u"UIW_HZ_SCROLL_BAR"));
    ASSERT_NE(horizontal, nullptr);
    horizontal->scrollFlags = SCRF_HORIZONTAL;
    Fill();
    EXPECT_TRUE(Selected(12));
    // The same page serves both directions, so the choices open before are now closed and 15 is
    // open.
    EXPECT_FALSE(Selectable(140));
    EXPECT_FALSE(Selectable(11));
    EXPECT_TRUE(Selectable(15));
}

TEST_F(ClassPage, ASpinControlTakesANewFieldOfTheChosenClass)
{
    auto *spin = dynamic_cast<UIW_SPIN_CONTROL *>(Open(u"UIW_SPIN_CONTROL"));
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(spin->fieldObject, nullptr);
    ASSERT_TRUE(spin->fieldObject->IsKindOf(ID_INTEGER));
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Field(2));
    ASSERT_NE(combo, nullptr);
    // Finds the entry of the combo box whose string id is the given class name, or null if the
    // class is not offered.
    auto entry = [combo](const TRV_ICHAR *className) -> UI_WINDOW_OBJECT *
    {
        for (UI_LIST_NODE *node = combo->list.first; node; node = node->next)
        {
            auto *button = static_cast<UI_WINDOW_OBJECT *>(node);
            if (std::u16string(button->stringId) == className) return button;
        }
        return nullptr;
    };
    ASSERT_NE(entry(u"UIW_REAL"), nullptr);
    ASSERT_NE(entry(u"UIW_BIGNUM"), nullptr);

    // The class it has changes nothing.
    combo->list.current = entry(u"UIW_INTEGER");
    // The entry is made current directly, without a click, so the changed flag has to be set by
    // hand for the page to take it as the user's choice.
    combo->status |= OBJS_CHANGED;
    UI_WINDOW_OBJECT *oldField = spin->fieldObject;
    EXPECT_EQ(Apply(), 0);
    // Choosing the present class must keep the same object. A new field of that class would lose
    // the settings of the old one.
    EXPECT_EQ(spin->fieldObject, oldField);

    // An editor open on the old field is closed before it goes.
    TWB_OpenObjectEditor(u"UIW_INTEGER", oldField);
    combo->list.current = entry(u"UIW_REAL");
    combo->status |= OBJS_CHANGED;
    // This replaces the field, after which oldField may only be compared and not read.
    EXPECT_EQ(Apply(), 1);
    ASSERT_NE(spin->fieldObject, nullptr);
    EXPECT_TRUE(spin->fieldObject->IsKindOf(ID_REAL));
    // Goes through all the windows on the desktop. The fixture's own editor is among them and
    // passes, as it is on the spin control and not on the field.
    for (UI_WINDOW_OBJECT *open = static_cast<UI_WINDOW_OBJECT *>(desktop->first); open;
         open = static_cast<UI_WINDOW_OBJECT *>(open->next))
    {
        if (auto *other = dynamic_cast<TWB_OBJECT_EDITOR *>(open))
        {
            EXPECT_NE(other->editedObject, oldField);
        }
    }
    // A flag left on would make the next Apply take the same choice for a new one.
    EXPECT_FALSE(combo->status & OBJS_CHANGED);
}

TEST_F(ClassPage, AToolBarWithoutWrapMovesItsChildrenIntoTheirOwnPlaces)
{
    auto *bar = dynamic_cast<UIW_TOOL_BAR *>(Open(u"UIW_TOOL_BAR"));
    ASSERT_NE(bar, nullptr);
    auto *button = new UIW_BUTTON(0, 0, 8, u"Go", 0, 0);
    bar->AddObject(button);
    // The place is set after the button has been added, so the expected numbers start from 10 and
    // 20 and not from a place the bar gave it.
    button->relativeRegion = {0, 10, 7, 20};
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    Select(9, true);
    EXPECT_EQ(Apply(), 1);
    // The margins come from the display, so the check holds for different screens. With 2 above
    // and 2 below, 10 to 20 becomes 12 to 17.
    EXPECT_EQ(button->relativeRegion.top, 10 + screen->spaceAbove);
    EXPECT_EQ(button->relativeRegion.bottom, 20 - screen->spaceBelow - 1);
    Select(9, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(button->relativeRegion.top, 10);
    // Going back restores the top but not the bottom: each of the two changes takes one from it
    // besides the margin, so 20 ends as 18 whatever the margins are.
    EXPECT_EQ(button->relativeRegion.bottom, 20 - 2);
}

} // namespace
