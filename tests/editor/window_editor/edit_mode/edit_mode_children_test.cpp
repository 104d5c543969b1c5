// What the edit-mode objects take: leaves and frame parts nothing, containers and item
// holders the classes of their lists (with the steps some take before and after), and
// the removals each allows; the notebook's pages; the table's set-up in edit mode.
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace
{

// Tests which objects the edit-mode classes take in and which they let go, by sending them the add
// and remove events the editor uses. An answer of -1 is a refusal, and the object then still
// belongs to the sender. Most tests go through Offer, which makes an object, moves it into place
// and sends it, while removals are sent directly and the removed object is deleted by the test.
// The notebook and table tests also look at what an accepted change brings with it: page numbers,
// the page shown, notices to open editors and the object table in force.
class EditModeChildren : public WINDOW_EDITOR_TEST
{
protected:
    // The answer of container to SYS_ADD_OBJECT of a new object of classId at (left, top);
    // a refused object is deleted.
    EVENT_TYPE Offer(UI_WINDOW_OBJECT &container, std::int16_t classId, std::int16_t left = 0,
                     std::int16_t top = 0, UI_WINDOW_OBJECT **offered = nullptr)
    {
        UI_WINDOW_OBJECT *object = NewOf(classId);
        EXPECT_NE(object, nullptr) << classId;
        // A class that cannot be made is reported as a failure and then reads like a refusal, so
        // the caller gets no object.
        if (!object) return -1;
        UI_RECT &r = object->relativeRegion;
        // Moves the object without changing its size. The whole list is worked out from the old
        // edges before it is assigned, so an object at 0..19 offered at left 3 becomes 3..22.
        r = {left, top, static_cast<std::int16_t>(left + r.right - r.left),
             static_cast<std::int16_t>(top + r.bottom - r.top)};
        // Kept in a variable because the container may put another object in the payload, as a
        // notebook does when it is offered a notebook. What the caller gets back is read from the
        // event afterwards, not from the object sent.
        UI_EVENT add = Payload(SYS_ADD_OBJECT, object);
        const EVENT_TYPE answer = container.HandleEvent(add);
        if (answer == -1)
            delete object;
        else if (offered)
            *offered = static_cast<UI_WINDOW_OBJECT *>(add.detail.payload);
        return answer;
    }
};

// An open object editor on the desktop that notes what it is told went away.
class OPEN_EDITOR : public UIW_WINDOW
{
public:
    OPEN_EDITOR() : UIW_WINDOW(0, 0, 20, 5, 0, 0) { objectId = ID_OBJECT_EDITOR; }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        // Only notes the object and then lets the base class answer, so the reply to the sender
        // stays that of a plain window.
        if (request == TWB_QUERY_OBJECT_REMOVED) removed.push_back(static_cast<UI_WINDOW_OBJECT *>(data));
        return UIW_WINDOW::Query(request, data, classId);
    }
    // Kept for comparing addresses only; the objects may be gone by the time a test looks, so they
    // must not be followed.
    std::vector<UI_WINDOW_OBJECT *> removed;
};

// A notebook that tells when it is deleted.
class OFFERED_NOTEBOOK : public UIW_NOTEBOOK
{
public:
    // The flag is held by reference and set in the destructor, so it has to outlive the notebook.
    explicit OFFERED_NOTEBOOK(bool &deleted) : deleted(deleted) { objectId = ID_NOTEBOOK; }
    ~OFFERED_NOTEBOOK() override { deleted = true; }
    bool &deleted;
};

TEST_F(EditModeChildren, LeavesAndFramePartsTakeNothingAndGiveNothingUp)
{
    for (std::int16_t id : {ID_STRING, ID_BUTTON, ID_TEXT, ID_HZ_SCROLL_BAR, ID_PROMPT, ID_ICON, ID_DATE})
    {
        std::unique_ptr<UI_WINDOW_OBJECT> leaf(NewOf(id));
        EXPECT_EQ(Offer(*leaf, ID_STRING), -1) << id;
        // The leaf itself is sent as the object to remove; it is no member of itself, so the
        // answer has to be -1.
        EXPECT_EQ(leaf->HandleEvent(Payload(SYS_REMOVE_OBJECT, leaf.get())), -1) << id;
    }
    for (UI_ITEM *row :
         {TWB_EditObjectRow(ID_BORDER), TWB_EditObjectRow(ID_TITLE), TWB_EditObjectRow(ID_MAXIMIZE_BUTTON)})
    {
        // Frame parts are made through their table row, whose data field holds the creating
        // function and is cast back to that type before the call.
        std::unique_ptr<UI_WINDOW_OBJECT> part(
            reinterpret_cast<UI_OBJECT_CREATOR>(row->data)(nullptr, nullptr, nullptr, nullptr, nullptr));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Offer(*part, ID_STRING), -1) << row->value;
    }
}

TEST_F(EditModeChildren, ContainersAcceptTheClassesOfTheirListsOnly)
{
    struct CASE
    {
        std::int16_t container, offered;
        bool accepted;
    } cases[] = {
        {ID_COMBO_BOX, ID_STRING, true},
        {ID_COMBO_BOX, ID_TEXT, false},
        {ID_GROUP, ID_STRING, true},
        {ID_GROUP, ID_TABLE, false},
        {ID_HZ_LIST, ID_BUTTON, true},
        {ID_HZ_LIST, ID_TEXT, false},
        {ID_VT_LIST, ID_PROMPT, true},
        {ID_VT_LIST, ID_COMBO_BOX, false},
        {ID_STATUS_BAR, ID_STRING, true},
        {ID_STATUS_BAR, ID_COMBO_BOX, false},
        {ID_TOOL_BAR, ID_COMBO_BOX, true},
        {ID_TOOL_BAR, ID_TEXT, false},
        {ID_SPIN_CONTROL, ID_STRING, false},
        {ID_TABLE, ID_STRING, false},
        {ID_PULL_DOWN_MENU, ID_PULL_DOWN_ITEM, true},
        {ID_PULL_DOWN_MENU, ID_POP_UP_ITEM, false},
        {ID_PULL_DOWN_ITEM, ID_POP_UP_ITEM, true},
        {ID_PULL_DOWN_ITEM, ID_STRING, false},
        {ID_POP_UP_MENU, ID_POP_UP_ITEM, true},
        {ID_POP_UP_MENU, ID_BUTTON, false},
        {ID_POP_UP_ITEM, ID_POP_UP_ITEM, true},
        {ID_NOTEBOOK, ID_WINDOW, true},
        {ID_NOTEBOOK, ID_TOOL_BAR, false},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.container) + " offered " + std::to_string(c.offered));
        std::unique_ptr<UI_WINDOW_OBJECT> container(NewOf(c.container));
        ASSERT_NE(container, nullptr);
        // The answer comes back twice: the query writes the list through the pointer and returns
        // the address it was given.
        const std::int16_t *allowed = nullptr;
        EXPECT_EQ(container->Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed), &allowed);
        ASSERT_NE(allowed, nullptr);
        // The list and the event have to agree: what the list allows must be accepted when
        // offered, and what it leaves out must be refused.
        EXPECT_EQ(TWB_ClassAllowed(allowed, c.offered), c.accepted);
        UI_WINDOW_OBJECT *placed = nullptr;
        const EVENT_TYPE answer = Offer(*container, c.offered, 0, 0, &placed);
        EXPECT_EQ(answer != -1, c.accepted);
        // placed stays null after a refusal, since Offer has deleted the object by then.
        if (c.accepted && placed)
        {
            EXPECT_NE(placed->parent, nullptr);
        }
    }

    // A table header takes nothing; a table record takes fields but no table.
    std::unique_ptr<UI_WINDOW_OBJECT> table(NewOf(ID_TABLE));
    // The header is not among the table's children but in its support list, so it is looked for
    // there by type.
    for (UI_WINDOW_OBJECT *support : Children(static_cast<UIW_WINDOW &>(*table).supportList))
    {
        if (auto *header = dynamic_cast<TWB_EDIT_MODE_TABLE_HEADER *>(support))
        {
            EXPECT_EQ(Offer(*header, ID_PROMPT), -1);
        }
    }
    // The record is the table's first child, already there in a new table.
    UI_WINDOW_OBJECT *record = Children(static_cast<UIW_WINDOW &>(*table))[0];
    EXPECT_NE(Offer(*record, ID_STRING), -1);
    EXPECT_EQ(Offer(*record, ID_TABLE), -1);
}

TEST_F(EditModeChildren, AGroupMovesAnObjectOffItsCaptionAndTheListsAndComboBoxToTheLeft)
{
    std::unique_ptr<UI_WINDOW_OBJECT> group(NewOf(ID_GROUP));
    UI_WINDOW_OBJECT *atTop = nullptr, *lower = nullptr;
    Offer(*group, ID_STRING, 3, 0, &atTop);
    Offer(*group, ID_STRING, 3, 2, &lower);
    ASSERT_NE(atTop, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(atTop->relativeRegion.top, 1);
    EXPECT_EQ(atTop->relativeRegion.bottom, 1);
    EXPECT_EQ(lower->relativeRegion.top, 2);

    for (std::int16_t id : {ID_COMBO_BOX, ID_VT_LIST})
    {
        std::unique_ptr<UI_WINDOW_OBJECT> list(NewOf(id));
        UI_WINDOW_OBJECT *item = nullptr;
        Offer(*list, ID_STRING, 6, 0, &item);
        ASSERT_NE(item, nullptr) << id;
        // Offered at column 6, the item is expected at column 0.
        EXPECT_EQ(item->relativeRegion.left, 0) << id;
    }
}

TEST_F(EditModeChildren, RemovalsOfNonMembersTheSpinControlsFieldAndAMenusOnlyItemAreRefused)
{
    std::unique_ptr<UI_WINDOW_OBJECT> group(NewOf(ID_GROUP));
    // The group never owns this one, and the refused removal leaves it with the unique_ptr.
    std::unique_ptr<UI_WINDOW_OBJECT> stranger(NewOf(ID_STRING));
    EXPECT_EQ(group->HandleEvent(Payload(SYS_REMOVE_OBJECT, stranger.get())), -1);
    UI_WINDOW_OBJECT *member = nullptr;
    Offer(*group, ID_STRING, 0, 2, &member);
    EXPECT_NE(group->HandleEvent(Payload(SYS_REMOVE_OBJECT, member)), -1);
    EXPECT_TRUE(Children(static_cast<UIW_WINDOW &>(*group)).empty());
    // Once removed, the member is no longer deleted by the group, so the test does it.
    delete member;

    std::unique_ptr<UI_WINDOW_OBJECT> spin(NewOf(ID_SPIN_CONTROL));
    // The field is a fixed part of the control; the check after the refusal makes sure the pointer
    // to it was not cleared either.
    UI_WINDOW_OBJECT *field = static_cast<UIW_SPIN_CONTROL &>(*spin).fieldObject;
    EXPECT_EQ(spin->HandleEvent(Payload(SYS_REMOVE_OBJECT, field)), -1);
    EXPECT_EQ(static_cast<UIW_SPIN_CONTROL &>(*spin).fieldObject, field);

    std::unique_ptr<UI_WINDOW_OBJECT> menu(NewOf(ID_PULL_DOWN_MENU));
    auto &bar = static_cast<UIW_WINDOW &>(*menu);
    // A new menu already holds one item. Its removal is refused while it is alone and accepted
    // once a second has been added, so the same request is sent twice.
    UI_WINDOW_OBJECT *only = static_cast<UI_WINDOW_OBJECT *>(bar.first);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(menu->HandleEvent(Payload(SYS_REMOVE_OBJECT, only)), -1);
    EXPECT_NE(Offer(*menu, ID_PULL_DOWN_ITEM), -1);
    EXPECT_NE(menu->HandleEvent(Payload(SYS_REMOVE_OBJECT, only)), -1)
        << "with a second item the first can go";
    delete only;
}

TEST_F(EditModeChildren, ANotebookKeepsItsLastPageAndTellsTheOpenEditorsWhichTabWent)
{
    std::unique_ptr<UI_WINDOW_OBJECT> book(NewOf(ID_NOTEBOOK));
    auto &notebook = static_cast<UIW_NOTEBOOK &>(*book);
    UI_WINDOW_OBJECT *first = notebook.Page(0);
    EXPECT_EQ(notebook.HandleEvent(Payload(SYS_REMOVE_OBJECT, first)), -1) << "the single page stays";

    // Put on the desktop before the page goes, since it has to be open at that moment to be told.
    auto *openEditor = new OPEN_EDITOR;
    desktop->AddObject(openEditor);
    ASSERT_NE(Offer(notebook, ID_WINDOW), -1);
    ASSERT_EQ(notebook.pageCount, 2);
    // Tab and page are both fetched before the removal, because afterwards the notebook has one
    // page and index 1 no longer finds them.
    UI_WINDOW_OBJECT *secondTab = notebook.Tab(1);
    UI_WINDOW_OBJECT *second = notebook.Page(1);
    EXPECT_NE(notebook.HandleEvent(Payload(SYS_REMOVE_OBJECT, second)), -1);
    EXPECT_EQ(notebook.pageCount, 1);
    // The page is what was removed, yet the editors are told about its tab, exactly once.
    EXPECT_EQ(openEditor->removed, std::vector<UI_WINDOW_OBJECT *>{secondTab});
    delete second;
}

TEST_F(EditModeChildren, ANotebookOfferedToANotebookBecomesANewPageAndIsDeleted)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    UI_WINDOW_OBJECT *book = NewOf(ID_NOTEBOOK);
    window->AddObject(book);
    // The window's numberId is the number its next object will get; it is saved because adding the
    // page moves it on.
    const std::uint16_t counter = window->numberId;

    bool deleted = false;
    auto *offered = new OFFERED_NOTEBOOK(deleted);
    // The notebook deletes the object offered and puts the new page in the event. The pointer sent
    // must not be used after this call; the event is the only way to the page.
    UI_EVENT add = Payload(SYS_ADD_OBJECT, offered);
    EXPECT_EQ(book->HandleEvent(add), SYS_ADD_OBJECT);
    EXPECT_TRUE(deleted) << "the offered notebook does not leak";
    auto *page = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(add.detail.payload));
    ASSERT_NE(page, nullptr) << "the sender finds the page in the event";
    auto &notebook = static_cast<UIW_NOTEBOOK &>(*book);
    EXPECT_EQ(notebook.pageCount, 2);
    EXPECT_EQ(notebook.Page(1), page);
    // The page takes the root window's next number id (its tab, set up, takes another).
    EXPECT_EQ(page->numberId, counter);
    EXPECT_GT(window->numberId, counter);
    // The page added is the page shown, where the first was: what is placed or pasted into
    // it next is seen, and the status line gives its place in the notebook, not the place
    // far off the screen where a page not shown is kept.
    EXPECT_EQ(notebook.currentPage, 1);
    EXPECT_EQ(notebook.Query(QUERY_GET_CURRENT, nullptr), page);
    // Both are screen regions, so the page can be compared with the notebook edge by edge.
    const UI_RECT &inside = book->region, &shown = page->region;
    EXPECT_TRUE(shown.left >= inside.left && shown.top >= inside.top && shown.right <= inside.right &&
                shown.bottom <= inside.bottom)
        << shown.left << "," << shown.top << " " << shown.right << "," << shown.bottom;
    EXPECT_EQ(notebook.Page(0)->relativeRegion.left, 10000) << "the first page is put away";
}

// A new notebook comes with a page: the page takes a number of the window's own like any
// object placed there, not the first number, which the window's first object has.
TEST_F(EditModeChildren, ANewNotebooksPageTakesANumberNoOtherObjectOfTheWindowHas)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    // Added first so that the window's first number is taken before the notebook and its page
    // come.
    window->AddObject(NewOf(ID_STRING));
    auto *book = static_cast<UIW_NOTEBOOK *>(NewOf(ID_NOTEBOOK));
    window->AddObject(book);
    UI_WINDOW_OBJECT *page = book->Page(0);
    ASSERT_NE(page, nullptr);

    // Every stored object of the window: its frame parts keep their reserved numbers.
    std::vector<std::uint16_t> numbers;
    // A std::function, because the walk calls itself by name for inner windows, which a lambda
    // held in an auto variable cannot do. It is captured by reference and used only while this
    // test runs.
    std::function<void(UIW_WINDOW &)> collect = [&](UIW_WINDOW &container)
    {
        // A window is itself the list of its children, so the cast gives both entries the same
        // type for the loop.
        for (UI_LINKED_LIST *list : {&container.supportList, static_cast<UI_LINKED_LIST *>(&container)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
            {
                auto *object = static_cast<UI_WINDOW_OBJECT *>(node);
                if (dynamic_cast<UIW_NOTEBOOK_TAB *>(object)) continue; // not stored
                // Numbers from 0xFF00 up are left out of the comparison, but the next line still
                // goes into such an object if it is a window.
                if (object->numberId < 0xFF00) numbers.push_back(object->numberId);
                if (auto *inner = dynamic_cast<UIW_WINDOW *>(object)) collect(*inner);
            }
    };
    collect(*window);
    // An ASSERT, since the message further down reads the first three entries.
    ASSERT_EQ(numbers.size(), 3u) << "the string, the notebook and its page";
    std::sort(numbers.begin(), numbers.end());
    // Equal numbers stand next to each other after the sort, so reaching the end means that none
    // occurs twice.
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
        << numbers[0] << " " << numbers[1] << " " << numbers[2];
    EXPECT_NE(page->numberId, 0);
    EXPECT_LT(page->numberId, window->numberId) << "the window's counter is past it";
}

TEST_F(EditModeChildren, ATableSetsUpItsDrawCopyAsAnEditModeObject)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *table = static_cast<UIW_TABLE *>(NewOf(ID_TABLE));
    UI_WINDOW_OBJECT *record = Children(*table)[0];
    // The record gets its field before the table joins the window, because the draw copy is made
    // when the table is set up there and the test needs a field in it.
    Offer(*record, ID_STRING);
    // Remembered to show that adding the table leaves the shared object table as it was; the
    // copy's classes are the edit-mode ones all the same.
    UI_ITEM *const libraryTable = UI_WINDOW_OBJECT::objectTable;
    window->AddObject(table);
    EXPECT_EQ(UI_WINDOW_OBJECT::objectTable, libraryTable) << "the library's table is back";
    ASSERT_NE(table->drawCopy, nullptr);
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_TABLE_RECORD *>(table->drawCopy), nullptr);
    ASSERT_NE(table->drawCopy->first, nullptr);
    EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_STRING *>(static_cast<UI_WINDOW_OBJECT *>(table->drawCopy->first)),
              nullptr);
}

} // namespace
