// The object editor over the window editor and the built "p_window": its pages in order
// for objects of several classes, the shift and the two page sets, the sub-object
// commands and their refusals, OK and Cancel, the editors closed before their objects are
// freed, and the names the pages refuse.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/button.hpp"
#include "controls/notebook.hpp"
#include "controls/string.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/help_provider.hpp"
#include "tests/editor/window_editor/object_editor/object_editor_user_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// A string that counts the QUERY_FLAGS_CHANGED it is sent.
class COUNTING_STRING : public UIW_STRING
{
public:
    COUNTING_STRING() : UIW_STRING(1, 1, 10, u"", 20) {}
    void *Query(std::int16_t request, void *data, std::int16_t objectId = 0) override
    {
        // The request is counted and still passed on, so the string behaves like any other
        // UIW_STRING towards the editor.
        if (request == QUERY_FLAGS_CHANGED) ++flagsChanged;
        return UIW_STRING::Query(request, data, objectId);
    }
    // Tests set this back to 0 after opening an editor, so that only what OK sends later is
    // counted.
    int flagsChanged = 0;
};

// The fixture gives each test the window editor and one edited window named MAIN. The helpers send
// commands straight to an editor and set the current entries of its lists directly, without keys
// or clicks, so a test can check the value each command returns.
class ObjectEditorTest : public ObjectEditorUserTest
{
protected:
    ObjectEditorTest()
    {
        // The result is dropped: the call is made for its effect, ahead of the edited window.
        Editor();
        window = EditWindow(100);
        window->SetStringId(u"MAIN");
    }
    // This body runs before the base fixture is torn down, so the desktop is still there. Tests
    // may therefore end with editors open; those that need a clean start within one test close
    // theirs by hand.
    ~ObjectEditorTest() override
    {
        // Editors still open go before the window editor and its pages.
        while (TWB_OBJECT_EDITOR *editor = Front())
        {
            // Removal has to come before the delete: the desktop must not keep a freed node, and
            // the loop ends only because the next Front() no longer finds this editor.
            desktop->RemoveObject(editor);
            delete editor;
        }
    }

    // Puts the object in with AddObject directly, so a parent has no chance to refuse it as it
    // could an offered object. The casts are unchecked: parent must be a UIW_WINDOW and object
    // must not be null. The object is returned so that calls can be nested.
    UI_WINDOW_OBJECT *Add(UI_WINDOW_OBJECT *parent, UI_WINDOW_OBJECT *object, const TRV_ICHAR *name)
    {
        object->SetStringId(name);
        static_cast<UIW_WINDOW *>(parent)->AddObject(object);
        return object;
    }
    // Makes an object through the editor's own class query, by class name. Query takes its data as
    // a plain void pointer, hence the const_cast. The new object still has to be put into a parent
    // by the caller.
    UI_WINDOW_OBJECT *NewObject(const TRV_ICHAR *className)
    {
        return static_cast<UI_WINDOW_OBJECT *>(Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(className)));
    }
    // The editor is taken from the front of the desktop after the open call, not from the call
    // itself. Where another editor is already open, a test has to compare the two pointers to know
    // that a new one came up.
    TWB_OBJECT_EDITOR *Open(UI_WINDOW_OBJECT *object)
    {
        TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(object), object);
        return Front();
    }
    // Counts the editors that are really on the desktop, independently of the static
    // _objectEditorCount. The dynamic_cast passes over edited windows and everything else there.
    int Editors()
    {
        int count = 0;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (dynamic_cast<TWB_OBJECT_EDITOR *>(static_cast<UI_WINDOW_OBJECT *>(node))) ++count;
        return count;
    }
    // The result is a snapshot of pointers in list order. A command that removes or moves entries
    // makes it stale, so tests call this again after each such command.
    static std::vector<UI_WINDOW_OBJECT *> Entries(UI_WINDOW_OBJECT *list)
    {
        std::vector<UI_WINDOW_OBJECT *> entries;
        for (UI_LIST_NODE *node = static_cast<UIW_WINDOW *>(list)->first; node; node = node->next)
            entries.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
        return entries;
    }
    // The entry of the sub-object list that stands for object becomes current.
    static void Choose(TWB_OBJECT_EDITOR *editor, UI_WINDOW_OBJECT *object)
    {
        // Entries are matched by the object they stand for, not by their text. When none matches,
        // the current entry stays as it was, and a command that follows would act on that one.
        for (UI_WINDOW_OBJECT *entry : Entries(editor->subObjectList))
            if (entry->appObject == object) static_cast<UIW_WINDOW *>(editor->subObjectList)->current = entry;
    }
    // Returns the editor's own answer: the command's code when it was carried out, -1 when it was
    // refused. The event queue is not run, so after OK or Cancel the editor is still on the
    // desktop with its SYS_CLOSE waiting, and a test can go on using it.
    static EVENT_TYPE Command(TWB_OBJECT_EDITOR *editor, EVENT_TYPE code)
    {
        return editor->HandleEvent(UI_EVENT(code, 0));
    }
    // Whether a SYS_CLOSE waits in the queue (taken out).
    bool CloseQueued()
    {
        UI_EVENT event;
        bool found = false;
        // The loop does not stop at the first SYS_CLOSE but empties the queue, so a second call
        // cannot find the close left by an earlier command. The limit of 64 ends the loop even if
        // events keep coming.
        for (int i = 0; i < 64; ++i)
        {
            input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL);
            if (event.eventType == SYS_NONE) break;
            if (event.eventType == SYS_CLOSE) found = true;
        }
        return found;
    }

    // The test that deletes this window itself sets the pointer to null afterwards.
    TWB_EDIT_MODE_WINDOW *window = nullptr;
};

// ---------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------

TEST_F(ObjectEditorTest, PagesFollowTheClassPageInOrderAndTheGeometryPageNeedsAParent)
{
    UI_WINDOW_OBJECT *string = Add(window, NewObject(u"UIW_STRING"), u"NAME");
    UI_WINDOW_OBJECT *combo = Add(window, NewObject(u"UIW_COMBO_BOX"), u"CHOICE");
    struct CASE
    {
        // The two flags say which optional pages the object gets: the string has no sub-object
        // page, the edited window no geometry page, and the combo box has both.
        UI_WINDOW_OBJECT *object;
        bool subObjects;
        bool geometry;
    } cases[] = {
        {string, false, true},
        {combo, true, true},
        {window, true, false},
    };
    for (const CASE &c : cases)
    {
        TWB_OBJECT_EDITOR *editor = Open(c.object);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->editedObject, c.object);
        EXPECT_EQ(editor->browsedObject, c.object);
        // The expected order is class, sub-objects, position, geometry, advanced, with the missing
        // ones left out. The string thus gets four pages (class, position, geometry, advanced),
        // the combo box five, and the window four (class, sub-objects, position, advanced).
        std::vector<UI_WINDOW_OBJECT *> expected = {editor->classPage};
        if (c.subObjects) expected.push_back(editor->subObjectPage);
        expected.push_back(editor->positionPage);
        if (c.geometry) expected.push_back(editor->geometryPage);
        expected.push_back(editor->advancedPage);
        std::vector<UI_WINDOW_OBJECT *> pages;
        for (int index = 0; index < editor->notebook->pageCount; ++index)
            pages.push_back(editor->notebook->Page(index));
        EXPECT_EQ(pages, expected) << TextOf(editor).size();
        for (UI_WINDOW_OBJECT *page : pages)
            EXPECT_NE(page, nullptr);
        // A page that the class does not get is a null pointer in the editor, not a page that is
        // merely hidden.
        EXPECT_EQ(editor->geometryPage != nullptr, c.geometry);
        EXPECT_EQ(editor->subObjectPage != nullptr, c.subObjects);
        // Each editor goes before the next case opens its own, so the cases do not share page
        // sets; the count of 0 after the loop confirms that each one signed off.
        desktop->RemoveObject(editor);
        delete editor;
    }
    EXPECT_EQ(TWB_OBJECT_EDITOR::_objectEditorCount, 0);
}

// The editor's Help button has no topic of its own: it tells of the page shown. A field
// with a topic tells of its own.
TEST_F(ObjectEditorTest, HelpTellsOfThePageShown)
{
    TWB_OBJECT_EDITOR *editor = Open(window);
    ASSERT_NE(editor, nullptr);
    // Takes the place of the help system and notes the topics asked for, in order, without showing
    // anything.
    struct RECORDING_HELP : UI_HELP_PROVIDER
    {
        EVENT_TYPE ShowHelp(UI_WINDOW_MANAGER *, std::int16_t helpContext) override
        {
            shown.push_back(helpContext);
            return 0;
        }
        std::vector<std::int16_t> shown;
    } recorder, *help = &recorder;
    // helpSystem is one pointer shared by all window objects, while the recorder lives on this
    // function's stack. The previous provider is kept here and put back at the end, or later tests
    // would call into a dead object.
    UI_HELP_PROVIDER *previous = UI_WINDOW_OBJECT::helpSystem;
    UI_WINDOW_OBJECT::helpSystem = help;
    UIW_BUTTON *button = nullptr;
    // A breadth-first search: the vector is both the result and the queue, growing while it is
    // walked. It is walked by index because push_back may move the elements.
    std::vector<UI_WINDOW_OBJECT *> objects = {editor};
    for (std::size_t i = 0; i < objects.size() && !button; ++i)
        if (auto *composite = dynamic_cast<UIW_WINDOW *>(objects[i]))
            for (UI_LIST_NODE *node = composite->first; node; node = node->next)
            {
                auto *object = static_cast<UI_WINDOW_OBJECT *>(node);
                if (auto *found = dynamic_cast<UIW_BUTTON *>(object); found && found->value == TWB_CMD_HELP)
                    button = found;
                objects.push_back(object);
            }
    ASSERT_NE(button, nullptr) << "the editor's Help button";
    UI_EVENT pressed(TWB_CMD_HELP, 0);
    // The event names the button as its sender, as a real press would. Since the button has no
    // topic, the answer has to come from the page.
    pressed.detail.payload = button;
    for (UI_WINDOW_OBJECT *page : {editor->classPage, editor->positionPage, editor->advancedPage})
    {
        // The page is looked up by pointer because its index depends on the class: for a window
        // the sub-object page comes second, which puts the position page at 2 and the advanced
        // page at 3. Setting currentPage directly shows the page without any notebook event.
        for (int index = 0; index < editor->notebook->pageCount; ++index)
            if (editor->notebook->Page(index) == page) editor->notebook->currentPage = static_cast<std::int16_t>(index);
        help->shown.clear();
        EXPECT_EQ(editor->HandleEvent(pressed), TWB_CMD_HELP);
        // Without this check a page with no topic would pass the next comparison as 0 against 0.
        ASSERT_NE(page->helpContext, 0);
        EXPECT_EQ(help->shown, std::vector<std::int16_t>{page->helpContext});
    }
    // This object is in no window at all, so the 77 can only have been read from the event's
    // payload, not from the page shown.
    UI_WINDOW_OBJECT field(0, 0, 1, 1, 0, 0);
    field.helpContext = 77;
    UI_EVENT fromField(TWB_CMD_HELP, 0);
    fromField.detail.payload = &field;
    help->shown.clear();
    editor->HandleEvent(fromField);
    EXPECT_EQ(help->shown, std::vector<std::int16_t>{77});
    UI_WINDOW_OBJECT::helpSystem = previous;
}

// The title is the class name, " - " and the object's string id. The flags are read right after
// opening, before any command, so the class page must have made the geometry page selectable
// during the opening itself.
TEST_F(ObjectEditorTest, TheTitleNamesTheClassAndTheObjectAndTheClassPageEnablesTheGeometryPage)
{
    UI_WINDOW_OBJECT *string = Add(window, NewObject(u"UIW_STRING"), u"NAME");
    TWB_OBJECT_EDITOR *editor = Open(string);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(TextOf(editor), u"UIW_STRING - NAME");
    // The string's page sets the capability of the geometry page.
    EXPECT_FALSE(editor->geometryPage->flags & OBJF_NON_SELECTABLE);
    EXPECT_FALSE(editor->positionPage->flags & OBJF_NON_SELECTABLE);
    EXPECT_EQ(editor->notebook->currentPage, 0);
}

TEST_F(ObjectEditorTest, EachEditorOpensALineLowerAndTheThirdTakesFreshCopiesOfItsSet)
{
    UI_WINDOW_OBJECT *first = Add(window, NewObject(u"UIW_STRING"), u"A");
    UI_WINDOW_OBJECT *second = Add(window, NewObject(u"UIW_STRING"), u"B");
    UI_WINDOW_OBJECT *third = Add(window, NewObject(u"UIW_STRING"), u"C");
    TWB_OBJECT_EDITOR *one = Open(first);
    TWB_OBJECT_EDITOR *two = Open(second);
    TWB_OBJECT_EDITOR *three = Open(third);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(TWB_OBJECT_EDITOR::_objectEditorCount, 3);
    // The shift is one text line for each editor already open: with a cell height of 16 and the
    // first top at 40, the next two open at 56 and 72.
    const int line = UI_WINDOW_OBJECT::display->cellHeight;
    EXPECT_EQ(two->region.top, one->region.top + line);
    EXPECT_EQ(three->region.top, one->region.top + 2 * line);

    // Two sets: the second editor shows the other one; the third needs its own copies.
    EXPECT_NE(two->positionPage, one->positionPage);
    EXPECT_NE(three->positionPage, one->positionPage);
    EXPECT_NE(three->advancedPage, one->advancedPage);
    // The third editor's turn falls on slot 0, whose pages the first editor still shows. The slot
    // now holds the copies made for the third, and the first editor's pages are no longer
    // reachable through it.
    EXPECT_EQ(TWB_OBJECT_EDITOR::_objectEditorPages[0].positionPage, three->positionPage);

    // Closing any leaves the others' pages whole.
    UIW_WINDOW *kept = one->positionPage;
    desktop->RemoveObject(three);
    delete three;
    // A page belongs to the notebook it sits in; this parent would have changed if closing the
    // third editor had taken the wrong set.
    EXPECT_EQ(kept->parent, one->notebook);
    EXPECT_EQ(TWB_OBJECT_EDITOR::_objectEditorPages[0].positionPage->parent, nullptr) << "back in its slot";
    desktop->RemoveObject(one);
    delete one;
    EXPECT_EQ(two->positionPage->parent, two->notebook);
    // The second editor never gave up its slot, so slot 1 must still name the very page it shows,
    // although both other editors have been closed.
    UIW_WINDOW *shown = TWB_OBJECT_EDITOR::_objectEditorPages[1].positionPage;
    EXPECT_EQ(shown, two->positionPage);
}

// ---------------------------------------------------------------------------------------
// The sub-object page
// ---------------------------------------------------------------------------------------

TEST_F(ObjectEditorTest, TheListShowsSupportObjectsThenChildrenUnderTheirHeaders)
{
    // How many support objects the window has is not assumed, so the children are counted from the
    // end. With n entries B is at n-1, A at n-2 and the "Children" header at n-3. Four is the
    // least possible: two headers and the two children.
    UI_WINDOW_OBJECT *a = Add(window, NewObject(u"UIW_STRING"), u"A");
    UI_WINDOW_OBJECT *b = Add(window, NewObject(u"UIW_BUTTON"), u"B");
    TWB_OBJECT_EDITOR *editor = Open(window);
    ASSERT_NE(editor->subObjectList, nullptr);
    const std::vector<UI_WINDOW_OBJECT *> entries = Entries(editor->subObjectList);
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(TextOf(entries.front()), u"Support objects");
    EXPECT_EQ(entries[entries.size() - 2]->appObject, a);
    EXPECT_EQ(entries.back()->appObject, b);
    EXPECT_EQ(TextOf(entries[entries.size() - 3]), u"Children");
    for (UI_WINDOW_OBJECT *entry : entries)
    {
        // Headers stand for no object and have a null appObject; only entries with an object have
        // to be parent buttons.
        if (entry->appObject)
        {
            EXPECT_NE(dynamic_cast<TWB_PARENT_BUTTON *>(entry), nullptr);
        }
    }
    // The chain: the window alone, current.
    const std::vector<UI_WINDOW_OBJECT *> chain = Entries(editor->chainList);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front()->appObject, window);
    EXPECT_EQ(static_cast<UIW_WINDOW *>(editor->chainList)->current, chain.front());
}

TEST_F(ObjectEditorTest, DeleteRemovesTheObjectAndRefusesFramesHeadersAndEditedObjects)
{
    UI_WINDOW_OBJECT *a = Add(window, NewObject(u"UIW_STRING"), u"A");
    UI_WINDOW_OBJECT *b = Add(window, NewObject(u"UIW_STRING"), u"B");
    // Opened first, so that B is already under edit when the window's editor is asked to delete
    // it.
    TWB_OBJECT_EDITOR *onB = Open(b);
    TWB_OBJECT_EDITOR *editor = Open(window);
    ASSERT_TRUE(onB && editor && editor != onB);

    // A header, a frame object and the object another editor edits are refused.
    auto *list = static_cast<UIW_WINDOW *>(editor->subObjectList);
    // The first entry is the "Support objects" header, which has no object to delete.
    list->current = list->first;
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_DELETE), -1);
    UI_WINDOW_OBJECT *title = nullptr;
    // Frame objects are told by their numbers, from 0xFFF0 up. The last such entry is taken,
    // whichever frame part it is.
    for (UI_WINDOW_OBJECT *entry : Entries(list))
        if (entry->appObject && static_cast<UI_WINDOW_OBJECT *>(entry->appObject)->numberId >= 0xFFF0)
            title = static_cast<UI_WINDOW_OBJECT *>(entry->appObject);
    ASSERT_NE(title, nullptr);
    Choose(editor, title);
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_DELETE), -1);
    Choose(editor, b);
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_DELETE), -1);
    EXPECT_EQ(b->parent, window);

    // Cleared after the refusals, so that the 1 checked below can only come from the delete that
    // succeeds.
    _fileModified = 0;
    Choose(editor, a);
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_DELETE), TWB_CMD_LIST_DELETE);
    // From here on a is only an address to compare with; the object has been deleted and must not
    // be read.
    EXPECT_FALSE(TWB_InList(*window, a));
    for (UI_WINDOW_OBJECT *entry : Entries(list))
        EXPECT_NE(entry->appObject, a);
    // The change is marked on the editor itself, since no field of a page was edited.
    EXPECT_TRUE(editor->status & OBJS_CHANGED);
    EXPECT_EQ(_fileModified, 1);
}

// The edited window's commands acted on an object the sub-object page then deleted (or
// on an object inside it): Edit > Object opened an editor on the freed object. They act
// on the window again, and the status line says so. A selection deleted there leaves the
// window an empty one of its own, which it does not free twice.
TEST_F(ObjectEditorTest, DeleteLeavesNoEditedWindowActingOnTheDeletedObject)
{
    // Says what the window's currentObject is when the command comes: the deleted group, a radio
    // button inside it, or the window's own selection group.
    enum class WHAT
    {
        OBJECT,
        INSIDE,
        SELECTION
    };
    const struct
    {
        const char *name;
        WHAT what;
    } cases[] = {{"the deleted object", WHAT::OBJECT},
                 {"an object inside it", WHAT::INSIDE},
                 {"the window's selection", WHAT::SELECTION}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        UI_WINDOW_OBJECT *deleted = nullptr;
        if (c.what == WHAT::SELECTION)
        {
            // Builds a selection by hand: the member leaves the window before it joins editGroup,
            // since a list node can be linked into one list only, and then the group itself
            // becomes a child of the window.
            UI_WINDOW_OBJECT *member = Add(window, NewObject(u"UIW_STRING"), u"MEMBER");
            window->RemoveObject(member);
            window->editGroup->AddObject(member);
            window->AddObject(window->editGroup);
            deleted = window->currentObject = window->editGroup;
        }
        else
        {
            deleted = Add(window, NewObject(u"UIW_GROUP"), u"KIND");
            UI_WINDOW_OBJECT *radio = Add(deleted, NewObject(u"UIW_RADIO_BUTTON"), u"RETAIL");
            // With INSIDE the current object is not the one deleted but its child, so comparing
            // currentObject with the deleted object alone would miss it.
            window->currentObject = c.what == WHAT::INSIDE ? radio : deleted;
        }
        // Puts the current object into the status line first; otherwise MAIN could be there
        // already and the check below would show nothing.
        Editor()->Query(TWB_QUERY_SELECT_OBJECT, window->currentObject);
        TWB_OBJECT_EDITOR *editor = Open(window);
        ASSERT_NE(editor, nullptr);
        Choose(editor, deleted);
        EXPECT_EQ(Command(editor, TWB_CMD_LIST_DELETE), TWB_CMD_LIST_DELETE);
        EXPECT_EQ(window->currentObject, window);
        EXPECT_EQ(TextOf(Find(501)), u"MAIN") << "the status line names the window";
        // The window must hold a group again, a different one from the deleted one and with no
        // members. In the first two cases editGroup was never deleted and the address check holds
        // by itself.
        ASSERT_NE(window->editGroup, nullptr);
        EXPECT_NE(static_cast<UI_WINDOW_OBJECT *>(window->editGroup), deleted);
        EXPECT_EQ(window->editGroup->first, nullptr);
        desktop->RemoveObject(editor);
        delete editor;
    }
}

// Starting from A, B with B chosen: down is refused, up gives B, A, a second up is refused, and
// down gives A, B again. After the first move the object list and the entry list are both checked,
// as they must change together, and B's entry stays current.
TEST_F(ObjectEditorTest, MovesTakeObjectAndEntryOnePlaceAndStopAtTheEnds)
{
    UI_WINDOW_OBJECT *a = Add(window, NewObject(u"UIW_STRING"), u"A");
    UI_WINDOW_OBJECT *b = Add(window, NewObject(u"UIW_STRING"), u"B");
    TWB_OBJECT_EDITOR *editor = Open(window);
    Choose(editor, b);
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_MOVE_DOWN), -1) << "the last entry";
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_MOVE_UP), TWB_CMD_LIST_MOVE_UP);
    EXPECT_EQ(window->first, b);
    EXPECT_EQ(b->next, a);
    auto *list = static_cast<UIW_WINDOW *>(editor->subObjectList);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->last)->appObject, a);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->current)->appObject, b);
    // An entry does stand above this one, but it is the "Children" header; the limit is the first
    // child, not the first entry.
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_MOVE_UP), -1) << "no sibling before it";
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_MOVE_DOWN), TWB_CMD_LIST_MOVE_DOWN);
    EXPECT_EQ(window->first, a);
    list->current = list->first;
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_MOVE_UP), -1) << "the header";
}

// The class is chosen in the combo box as the user chooses it (its list's current entry);
// each added object takes one number of the window, and the page shows it at once and
// again when the editor is opened afresh.
TEST_F(ObjectEditorTest, AddOffersAnObjectOfTheComboClassToTheBrowsedObject)
{
    struct CASE
    {
        const char16_t *browsedClass; // null: the window itself
        const char16_t *addedClass;
        const char16_t *shownClass;
    } cases[] = {
        {nullptr, u"UIW_STRING", u"String"},        {u"UIW_VT_LIST", u"UIW_BUTTON", u"Button"},
        {u"UIW_VT_LIST", u"UIW_STRING", u"String"}, {u"UIW_HZ_LIST", u"UIW_BUTTON", u"Button"},
        {u"UIW_HZ_LIST", u"UIW_STRING", u"String"},
    };
    for (const CASE &c : cases)
    {
        // The 10 is the length of both class names used here, UIW_STRING and UIW_BUTTON. A case
        // with a name of another length needs this changed.
        SCOPED_TRACE(std::string(c.addedClass, c.addedClass + 10));
        UIW_WINDOW *browsed = window;
        if (c.browsedClass)
        {
            browsed = dynamic_cast<UIW_WINDOW *>(NewObject(c.browsedClass));
            ASSERT_NE(browsed, nullptr);
            window->AddObject(browsed);
            window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        }
        TWB_OBJECT_EDITOR *editor = Open(browsed);
        ASSERT_NE(editor->classCombo, nullptr);
        // The combo box lists classes by their shown names, so the text set is "String", not
        // "UIW_STRING".
        editor->classCombo->Query(QUERY_SET_TEXT, const_cast<char16_t *>(c.shownClass));
        const int before = browsed->Length();
        // The edited window's numberId is the next number to hand out, even when the object goes
        // into a list inside the window. If it stands at 105, the new object gets 105 and the
        // window moves on to 106.
        const std::uint16_t counter = window->numberId;
        EXPECT_EQ(Command(editor, TWB_CMD_LIST_ADD), TWB_CMD_LIST_ADD);
        ASSERT_EQ(browsed->Length(), before + 1);
        auto *added = static_cast<UI_WINDOW_OBJECT *>(browsed->last);
        EXPECT_EQ(added->numberId, counter);
        EXPECT_EQ(window->numberId, counter + 1) << "one number for the one object";
        EXPECT_EQ(Entries(editor->subObjectList).back()->appObject, added);
        EXPECT_TRUE(reportedErrors.empty());

        // OK only queues the close, so the editor is removed by hand. The one opened next builds
        // its list anew from the object, which shows that the entry was not just added to the old
        // list.
        Command(editor, TWB_CMD_OK);
        desktop->RemoveObject(editor);
        delete editor;
        TWB_OBJECT_EDITOR *again = Open(browsed);
        EXPECT_EQ(Entries(again->subObjectList).back()->appObject, added);
        desktop->RemoveObject(again);
        delete again;
    }
}

// A class the browsed object does not take is refused in words (the beep alone goes
// unheard on many hosts), and neither an object nor a number is left behind.
TEST_F(ObjectEditorTest, AClassTheObjectDoesNotTakeIsRefusedWithAMessage)
{
    UI_WINDOW_OBJECT *list = Add(window, NewObject(u"UIW_VT_LIST"), u"CUSTOMERS");
    window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    TWB_OBJECT_EDITOR *editor = Open(list);
    editor->classCombo->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"Window"));
    // Number and entry count are taken before the command, so that a refused add can be shown to
    // leave both as they were.
    const std::uint16_t counter = window->numberId;
    const std::size_t entries = Entries(editor->subObjectList).size();
    EXPECT_EQ(Command(editor, TWB_CMD_LIST_ADD), -1);
    EXPECT_EQ(static_cast<UIW_WINDOW *>(list)->Length(), 0);
    EXPECT_EQ(Entries(editor->subObjectList).size(), entries);
    EXPECT_EQ(window->numberId, counter);
    // One refusal gives exactly one message; the assertion also guards the indexing below. Only
    // the two names are looked for, so the wording may change.
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_NE(reportedErrors[0].find(u"CUSTOMERS"), std::u16string::npos) << "names the object";
    EXPECT_NE(reportedErrors[0].find(u"Window"), std::u16string::npos) << "names the class";
}

// ---------------------------------------------------------------------------------------
// OK and Cancel
// ---------------------------------------------------------------------------------------

TEST_F(ObjectEditorTest, OkWithoutChangeTellsNobodyAndCancelAppliesNothing)
{
    auto *string = static_cast<COUNTING_STRING *>(Add(window, new COUNTING_STRING, u"NAME"));
    // A known number, different from the 40 entered later, so the checks tell an applied change
    // from a dropped one.
    string->numberId = 7;
    TWB_OBJECT_EDITOR *editor = Open(string);
    // Notifications sent while the editor was being opened must not count.
    string->flagsChanged = 0;
    _fileModified = 0;
    EXPECT_EQ(Command(editor, TWB_CMD_OK), TWB_CMD_OK);
    EXPECT_EQ(string->flagsChanged, 0);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(CloseQueued());

    // An edited field that Cancel drops.
    editor->Query(QUERY_SET_EDIT_PAGE, nullptr);
    // The advanced page is the last one for every class, so its index follows from the page count.
    // Query takes the index by address, which is why it needs a variable.
    std::int16_t advanced = static_cast<std::int16_t>(editor->notebook->pageCount - 1);
    editor->Query(QUERY_SET_EDIT_PAGE, &advanced);
    std::uint16_t id = 2;
    auto *numberField = static_cast<UI_WINDOW_OBJECT *>(editor->Query(QUERY_FIND_NUMBER_ID, &id));
    ASSERT_NE(numberField, nullptr);
    std::int16_t raised = 40;
    numberField->Query(QUERY_SET_VALUE, &raised);
    // Setting the value by a query is not typing, so the mark that a user's change would leave is
    // set by hand.
    numberField->status |= OBJS_CHANGED;
    // Cancel leaves the field's value and its mark in place; the OK further down applies that same
    // 40 without it being entered again.
    EXPECT_EQ(Command(editor, TWB_CMD_CANCEL), TWB_CMD_CANCEL);
    EXPECT_TRUE(CloseQueued());
    EXPECT_EQ(string->numberId, 7);

    // OK applies it and refreshes the object.
    EXPECT_EQ(Command(editor, TWB_CMD_OK), TWB_CMD_OK);
    EXPECT_EQ(string->numberId, 40);
    // One notification in all: the OK without changes and the Cancel sent none.
    EXPECT_EQ(string->flagsChanged, 1);
    EXPECT_EQ(_fileModified, 1);
}

// The status line describes the current object as OK leaves it: a new name shows at once.
TEST_F(ObjectEditorTest, OkShowsTheCurrentObjectsNewNameInTheStatusLine)
{
    UI_WINDOW_OBJECT *string = Add(window, NewObject(u"UIW_STRING"), u"FIELD_A");
    window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    // The object is made current in the window and announced to the editor, so that the status
    // line describes it before the name is changed.
    window->currentObject = string;
    window->Query(TWB_QUERY_SELECT_OBJECT, string);
    ASSERT_EQ(TextOf(Find(501)), u"FIELD_A");
    TWB_OBJECT_EDITOR *editor = Open(string);
    std::int16_t classPage = 0;
    editor->Query(QUERY_SET_EDIT_PAGE, &classPage);
    std::uint16_t id = 6;
    auto *name = static_cast<UI_WINDOW_OBJECT *>(editor->Query(QUERY_FIND_NUMBER_ID, &id));
    ASSERT_NE(name, nullptr);
    name->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"NAME_FIELD"));
    // As the text is set by a query, the field is marked as changed by hand.
    name->status |= OBJS_CHANGED;
    EXPECT_EQ(Command(editor, TWB_CMD_OK), TWB_CMD_OK);
    EXPECT_EQ(std::u16string(string->stringId), u"NAME_FIELD");
    EXPECT_EQ(TextOf(Find(501)), u"NAME_FIELD");
}

TEST_F(ObjectEditorTest, OkAfterASubObjectCommandRefreshesEvenWithoutPageChanges)
{
    Add(window, NewObject(u"UIW_STRING"), u"A");
    UI_WINDOW_OBJECT *b = Add(window, NewObject(u"UIW_STRING"), u"B");
    TWB_OBJECT_EDITOR *editor = Open(window);
    Choose(editor, b);
    ASSERT_EQ(Command(editor, TWB_CMD_LIST_MOVE_UP), TWB_CMD_LIST_MOVE_UP);
    // Cleared after the move, so the 1 below must come from OK, although no field on any page was
    // touched.
    _fileModified = 0;
    EXPECT_EQ(Command(editor, TWB_CMD_OK), TWB_CMD_OK);
    EXPECT_EQ(_fileModified, 1);
}

// ---------------------------------------------------------------------------------------
// Lifetime: an editor never outlives its object
// ---------------------------------------------------------------------------------------

TEST_F(ObjectEditorTest, DeletingTheObjectClosesItsEditorsAndTheEditorsWithin)
{
    UI_WINDOW_OBJECT *group = Add(window, NewObject(u"UIW_GROUP"), u"GROUP");
    UI_WINDOW_OBJECT *inner = Add(group, NewObject(u"UIW_BUTTON"), u"INNER");
    UI_WINDOW_OBJECT *other = Add(window, NewObject(u"UIW_STRING"), u"OTHER");
    Open(inner);
    Open(group);
    TWB_OBJECT_EDITOR *onWindow = Open(window);
    Open(other);
    ASSERT_EQ(Editors(), 4);
    // The delete command acts on the window's current object. Of the four editors, those on INNER
    // and GROUP must go, leaving the ones on the window and on OTHER.
    window->currentObject = group;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_DELETE, 0));
    EXPECT_EQ(Editors(), 2) << "the editors on the group and inside it are gone";
    // The surviving editor's list must have dropped its entry too. The group is freed by now, so
    // only its address is compared.
    for (UI_WINDOW_OBJECT *entry : Entries(onWindow->subObjectList))
        EXPECT_NE(entry->appObject, group);
    // OK on the survivors touches only live objects (the sanitizers watch this).
    EXPECT_EQ(Command(onWindow, TWB_CMD_OK), TWB_CMD_OK);
}

// Cutting FIRST moves it to the clipboard alive, so its editor stays. Cutting SECOND replaces the
// clipboard's content, which ends FIRST and its editor. No editor was opened on SECOND, so the
// count falls to 0.
TEST_F(ObjectEditorTest, AClipboardReplacedAfterCutClosesTheEditorsOnTheCutObject)
{
    UI_WINDOW_OBJECT *first = Add(window, NewObject(u"UIW_STRING"), u"FIRST");
    UI_WINDOW_OBJECT *second = Add(window, NewObject(u"UIW_STRING"), u"SECOND");
    Open(first);
    window->currentObject = first;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_CUT, 0));
    ASSERT_EQ(Editor()->clipboard, first);
    EXPECT_EQ(Editors(), 1) << "the cut object lives on in the clipboard";
    window->currentObject = second;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_CUT, 0));
    EXPECT_EQ(Editor()->clipboard, second);
    EXPECT_EQ(Editors(), 0);
}

TEST_F(ObjectEditorTest, ClosingTheWindowClosesTheEditorsOnItAndItsObjects)
{
    UI_WINDOW_OBJECT *string = Add(window, NewObject(u"UIW_STRING"), u"NAME");
    Open(string);
    Open(window);
    // The editor in this other window is the control: closing the first window must take two of
    // the three editors and leave this one.
    auto *second = EditWindow(200);
    Open(Add(second, NewObject(u"UIW_STRING"), u"ELSEWHERE"));
    ASSERT_EQ(Editors(), 3);
    desktop->RemoveObject(window);
    delete window;
    window = nullptr;
    EXPECT_EQ(Editors(), 1);
}

// ---------------------------------------------------------------------------------------
// Names for the sources
// ---------------------------------------------------------------------------------------

TEST(SourceNames, OnlyCIdentifiersWithinTheLengthAreTaken)
{
    // The limit is inclusive: the alphabet and "012345" make 32 characters, taken at 32 and
    // refused at 31, and one digit more is refused at 32. allowEmpty lets through nothing but the
    // empty name: "class" is still refused with it.
    struct CASE
    {
        const char16_t *name;
        int maxLength;
        bool allowEmpty;
        bool taken;
        // Rows that leave this out test the strict rule. Allowing keywords lifts only that check:
        // "int" is then taken, while "1st" is still refused for its leading digit.
        bool keywordAllowed = false;
    } cases[] = {
        {u"Valid_name1", 32, false, true},
        {u"_x", 32, false, true},
        {u"1abc", 32, false, false},
        {u"with space", 32, false, false},
        {u"semi;colon", 32, false, false},
        {u"quote\"", 32, false, false},
        {u"\u00e9t\u00e9", 32, false, false},
        {u"", 32, false, false},
        {u"", 32, true, true},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32, false, true},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 31, false, false},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 32, false, false},
        // A keyword does not compile as a name of its own; as the tail of a longer one
        // ("USE_" and a window's name) it does. Keywords are told apart by case.
        {u"int", 32, false, false},
        {u"class", 32, true, false},
        {u"and_eq", 32, false, false},
        {u"co_await", 32, false, false},
        {u"INT", 32, false, true},
        {u"Class", 32, false, true},
        {u"int", 32, false, true, true},
        {u"1st", 32, false, false, true},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(TWB_IsSourceName(c.name, c.maxLength, c.allowEmpty, c.keywordAllowed), c.taken)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

} // namespace
