// The edit window: its construction, what it answers, what it accepts, the Edit
// commands (cut, copy, paste, delete, move, size, edit), placing a palette object, and
// storing and reading it with and without the delta file.
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"

#include <typeinfo>

namespace
{

// Helpers for tests that drive a window the way the editor does. A test builds a window, sets its
// currentObject, because the Edit commands act on that object, and sends an event through
// HandleEvent. The effects are then read from several places: the answer (-1 for a refusal), the
// window's children, its currentObject, the editor's clipboard and reports, and _fileModified.
// Constrain and ConstraintCount reach the same geometry manager by its number id, so one can check
// what a command did to the other's work.
class EditWindow : public WINDOW_EDITOR_TEST
{
protected:
    // A shown window with a string at each of the relative cells given.
    TWB_EDIT_MODE_WINDOW *WindowWithStrings(std::initializer_list<UI_POINT> cells)
    {
        // The strings are added one by one in the order of the cells, and the tests address them
        // by that position through Child.
        TWB_EDIT_MODE_WINDOW *window = ShownWindow();
        for (const UI_POINT &cell : cells)
            Place(window, NewOf(ID_STRING), cell.column, cell.line);
        return window;
    }
    static UI_WINDOW_OBJECT *Child(UIW_WINDOW *window, std::size_t index)
    {
        // Children gives the list as it is now, so an index shifts once an earlier child is cut or
        // deleted. An index past the end makes at() throw, which fails the test instead of reading
        // beyond the list.
        return Children(*window).at(index);
    }
    // The event carries no object; the window takes its target from currentObject, which a test
    // therefore sets first.
    static UI_EVENT Command(EVENT_TYPE code) { return UI_EVENT(code, 0); }
    // A geometry manager in window with an attachment on object.
    static UI_CONSTRAINT *Constrain(UIW_WINDOW *window, UI_WINDOW_OBJECT *object)
    {
        // Query takes the id by address, so it needs a variable of exactly this width.
        std::uint16_t id = NUMID_GEOMETRY;
        // Query returns an untyped pointer. It is first turned back into the window object it was,
        // since dynamic_cast cannot start from void and a direct cast to the derived class would
        // skip any base offset.
        auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(
            static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
        // A manager already in the window is used again. Two calls for the same window thus give
        // one manager with two constraints, which is what ConstraintCount counts.
        if (!manager)
        {
            manager = new UI_GEOMETRY_MANAGER();
            window->AddObject(manager);
        }
        return manager->AddConstraint(new UI_ATTACHMENT(object, ATCH_RIGHT, 2));
    }
    static int ConstraintCount(UIW_WINDOW *window)
    {
        std::uint16_t id = NUMID_GEOMETRY;
        auto *manager = static_cast<UI_GEOMETRY_MANAGER *>(
            static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
        // -1 means there is no manager at all, 0 a manager whose constraints are gone. A test that
        // expects 0 also shows that the manager itself stayed in the window.
        return manager ? manager->Length() : -1;
    }
    // Needs at least one report, as back() on an empty vector is undefined. After clearing the
    // reports, check that one has arrived before calling this.
    const STAND_IN_WINDOW_EDITOR::REPORT &LastReport() const { return editor->reports.back(); }
};

// ---------------------------------------------------------------------------------------
// Construction and Query
// ---------------------------------------------------------------------------------------

TEST_F(EditWindow, ANewWindowHasAnEditModeFrameADefaultNameAndTheEditState)
{
    TWB_EDIT_MODE_WINDOW window(0, 0, 40, 12, OBJF_BORDER, OBJA_NO_SIZE);
    // The frame parts are kept in supportList, apart from the children that the other tests count.
    const std::vector<UI_WINDOW_OBJECT *> frame = Children(window.supportList);
    std::vector<std::string> kinds;
    // typeid on the dereferenced part gives its actual class, so a part of a plain base class in
    // place of the edit mode one would be noticed.
    for (UI_WINDOW_OBJECT *part : frame)
        kinds.push_back(typeid(*part).name());
    const std::vector<std::string> expected = {
        typeid(TWB_EDIT_MODE_BORDER).name(), typeid(TWB_EDIT_MODE_MAXIMIZE_BUTTON).name(),
        typeid(TWB_EDIT_MODE_MINIMIZE_BUTTON).name(), typeid(TWB_EDIT_MODE_SYSTEM_BUTTON).name(),
        typeid(TWB_EDIT_MODE_TITLE).name()};
    // Compared as multisets: the order of the parts does not matter, but a missing, extra or
    // doubled part does.
    EXPECT_EQ(std::multiset<std::string>(kinds.begin(), kinds.end()),
              std::multiset<std::string>(expected.begin(), expected.end()));
    std::uint16_t title = NUMID_TITLE;
    auto *titleObject = static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_FIND_NUMBER_ID, &title));
    // Stops here on a null title, which the next line would dereference.
    ASSERT_NE(titleObject, nullptr);
    EXPECT_EQ(Narrow(static_cast<const TRV_ICHAR *>(titleObject->Query(QUERY_GET_TEXT, nullptr))), "Title");
    // Of the default name, only the length and the first letter are fixed by this test; its other
    // characters are left open.
    EXPECT_EQ(Narrow(window.stringId).size(), 11u);
    EXPECT_EQ(window.stringId[0], u'W');
    EXPECT_EQ(window.numberId, 1);
    EXPECT_TRUE(window.status & OBJS_EDIT_MODE);
    // The OBJA_NO_SIZE given to the constructor is set aside here instead of taking effect. The
    // live advancedFlags, compared for equality below, hold just the two flags of the edit state.
    EXPECT_EQ(window.parkedAdvancedFlags, OBJA_NO_SIZE);
    EXPECT_EQ(window.advancedFlags, OBJA_DROP_TARGET | OBJA_NO_CLOSE);
    // With nothing selected the window is its own current object, so a command always finds a
    // target in a new window.
    EXPECT_EQ(window.currentObject, &window);
    EXPECT_EQ(window.windowEditor, editor);
    EXPECT_EQ(window.storageService, storage);
    EXPECT_EQ(std::u16string(window.TypeName()), u"UIW_WINDOW");

    // With null for every argument, New makes a fresh object instead of reading one. The caller
    // owns it, hence the unique_ptr.
    std::unique_ptr<UI_WINDOW_OBJECT> made(
        TWB_EDIT_MODE_WINDOW::New(nullptr, nullptr, nullptr, nullptr, nullptr));
    auto &fromPalette = static_cast<TWB_EDIT_MODE_WINDOW &>(*made);
    // Regions include their right and bottom cells: 0..19 by 0..4 is 20 columns by 5 lines.
    EXPECT_EQ(fromPalette.relativeRegion, (UI_RECT{0, 0, 19, 4}));
    EXPECT_TRUE(fromPalette.windowFlags & WINF_MULTI_SELECT);
}

TEST_F(EditWindow, AWindowAndANotebookPageAnswerTheirListsAndReportTheirCurrentObject)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}});
    const std::int16_t *allowed = nullptr;
    // The answer is written through the pointer passed in. Comparing addresses is enough, because
    // it shows which of the two static lists the window handed out.
    window->Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
    EXPECT_EQ(allowed, TWB_EDIT_MODE_WINDOW::_editWindowChildren);
    auto *book = static_cast<UIW_NOTEBOOK *>(NewOf(ID_NOTEBOOK));
    window->AddObject(book);
    // A new notebook already has its first page. That page is of the same class as the window, so
    // the list it answers depends on where it stands and not on its type.
    auto *page = static_cast<TWB_EDIT_MODE_WINDOW *>(book->Page(0));
    page->Query(TWB_QUERY_ALLOWED_CHILDREN, &allowed);
    EXPECT_EQ(allowed, TWB_EDIT_MODE_WINDOW::_editPageChildren);
    // These classes separate the two lists: each is allowed in a window and refused in a page.
    for (std::int16_t id : {ID_TOOL_BAR, ID_STATUS_BAR, ID_PULL_DOWN_MENU, ID_PULL_DOWN_ITEM, ID_EDIT_GROUP})
    {
        EXPECT_TRUE(TWB_ClassAllowed(TWB_EDIT_MODE_WINDOW::_editWindowChildren, id)) << id;
        EXPECT_FALSE(TWB_ClassAllowed(TWB_EDIT_MODE_WINDOW::_editPageChildren, id)) << id;
    }

    UI_WINDOW_OBJECT *field = Child(window, 0);
    window->HandleEvent(Payload(TWB_EVENT_SELECT_OBJECT, field));
    EXPECT_EQ(window->currentObject, field);
    EXPECT_EQ(LastReport().request, TWB_QUERY_SELECT_OBJECT);
    EXPECT_EQ(LastReport().object, field);
    // Sent without an object on purpose. The report must still name the field, which the selection
    // above made current.
    window->Query(TWB_QUERY_CLEAR_OBJECT, nullptr);
    EXPECT_EQ(LastReport().request, TWB_QUERY_CLEAR_OBJECT);
    EXPECT_EQ(LastReport().object, field) << "without an object: the current one";
}

// ---------------------------------------------------------------------------------------
// Acceptance
// ---------------------------------------------------------------------------------------

TEST_F(EditWindow, AcceptsTheClassesOfItsListOneMenuBarAndItemsOnlyIntoIt)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    // Offers a new object and settles who owns it. An accepted object belongs to whoever took it
    // and is returned; a refused one (-1) still belongs to the test, so it is deleted and null is
    // returned.
    const auto offer = [&](std::int16_t classId, UI_WINDOW_OBJECT *target)
    {
        UI_WINDOW_OBJECT *object = NewOf(classId);
        UI_EVENT add = Payload(SYS_ADD_OBJECT, object);
        const EVENT_TYPE answer = target->HandleEvent(add);
        if (answer == -1) delete object;
        return answer == -1 ? nullptr : object;
    };
    EXPECT_NE(offer(ID_STRING, window), nullptr);
    // Offered before there is a menu bar. The same offer succeeds further down once the bar is in
    // place, so the order of these steps matters.
    EXPECT_EQ(offer(ID_PULL_DOWN_ITEM, window), nullptr) << "no menu bar to take it";
    UI_WINDOW_OBJECT *menu = offer(ID_PULL_DOWN_MENU, window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent, window);
    EXPECT_EQ(offer(ID_PULL_DOWN_MENU, window), nullptr) << "a second menu bar";
    UI_WINDOW_OBJECT *item = offer(ID_PULL_DOWN_ITEM, window);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent, menu) << "an item goes into the menu bar";
    {
        // A table record or header is never a window's child.
        std::unique_ptr<UI_WINDOW_OBJECT> table(NewOf(ID_TABLE));
        UI_WINDOW_OBJECT *record = Children(static_cast<UIW_WINDOW &>(*table))[0];
        // The record has to leave its table first, so that it is offered without a parent.
        // RemoveObject does not delete it; it is still in use below and is deleted by hand after
        // the refusal.
        static_cast<UIW_WINDOW &>(*table).RemoveObject(record);
        EXPECT_EQ(window->HandleEvent(Payload(SYS_ADD_OBJECT, record)), -1);
        delete record;
    }

    // A notebook page: no bars and no selection group; a window becomes a page.
    auto *book = static_cast<UIW_NOTEBOOK *>(NewOf(ID_NOTEBOOK));
    window->AddObject(book);
    auto *page = static_cast<TWB_EDIT_MODE_WINDOW *>(book->Page(0));
    EXPECT_EQ(offer(ID_TOOL_BAR, page), nullptr);
    // Made directly and not through offer, so the refusal and the delete are written out here.
    auto *group = new TWB_EDIT_GROUP;
    EXPECT_EQ(page->HandleEvent(Payload(SYS_ADD_OBJECT, group)), -1);
    delete group;
    EXPECT_NE(offer(ID_STRING, page), nullptr);
    // The page does not take the window as its child: it lands beside the page in the notebook,
    // whose page count goes from 1 to 2.
    UI_WINDOW_OBJECT *second = offer(ID_WINDOW, page);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent, book);
    EXPECT_EQ(book->pageCount, 2);

    // Was added to no window, so its removal must be refused, and the unique_ptr remains its
    // owner.
    std::unique_ptr<UI_WINDOW_OBJECT> stranger(NewOf(ID_STRING));
    EXPECT_EQ(window->HandleEvent(Payload(SYS_REMOVE_OBJECT, stranger.get())), -1);
}

// ---------------------------------------------------------------------------------------
// Cut, delete, copy, paste
// ---------------------------------------------------------------------------------------

TEST_F(EditWindow, CutTakesTheObjectIntoTheClipboardWithItsConstraints)
{
    // Each string gets one constraint below. The count of 1 after the cut tells the right result
    // from both a cut that leaves constraints behind (2) and one that clears them all (0).
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}, {2, 4}});
    UI_WINDOW_OBJECT *cut = Child(window, 0);
    Constrain(window, cut);
    Constrain(window, Child(window, 1));
    window->currentObject = cut;
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_CUT)), TWB_CMD_EDIT_CUT);
    // The clipboard holds the very object that was cut, not a copy of it.
    EXPECT_EQ(editor->clipboard, cut);
    // The geometry manager that Constrain put into the window is not among Children, so what is
    // left is the second string.
    EXPECT_EQ(Children(*window).size(), 1u);
    EXPECT_EQ(ConstraintCount(window), 1) << "only the cut object's constraint goes";
    // The cut object is no longer in the window, so keeping it current would aim the next command
    // at something outside.
    EXPECT_NE(window->currentObject, cut);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(LastReport().request, TWB_QUERY_SELECT_OBJECT);
}

// Two targets by two commands give four refusals. Each one must answer -1 and beep once, and
// together they must leave the clipboard empty and the file unmodified.
TEST_F(EditWindow, TheWindowTableRecordsAndHeadersAreNeverCutOrDeleted)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *table = static_cast<UIW_WINDOW *>(NewOf(ID_TABLE));
    window->AddObject(table);
    // The cast gives both elements of the braced list the same type; without it the list's type
    // could not be deduced.
    for (UI_WINDOW_OBJECT *target : {static_cast<UI_WINDOW_OBJECT *>(window), Child(table, 0)})
        for (EVENT_TYPE command : {TWB_CMD_EDIT_CUT, TWB_CMD_EDIT_DELETE})
        {
            // Set again for every command, so that no round depends on what the one before left
            // current.
            window->currentObject = target;
            // The count taken beforehand makes this a check for exactly one more beep, whatever
            // was counted earlier.
            const std::size_t beeps = Beeps();
            EXPECT_EQ(window->HandleEvent(Command(command)), -1);
            EXPECT_EQ(Beeps(), beeps + 1);
        }
    EXPECT_EQ(editor->clipboard, nullptr);
    // Also shows that AddObject, called directly as above, does not mark the file as modified.
    EXPECT_EQ(_fileModified, 0);
}

// The parent decides before the constraints go: a removal it refuses leaves them.
TEST_F(EditWindow, ACutOrDeleteTheParentRefusesKeepsTheObjectsConstraints)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *spin = static_cast<UIW_SPIN_CONTROL *>(NewOf(ID_SPIN_CONTROL));
    window->AddObject(spin);
    // The field's parent is the spin control, not the window, so it is the spin control that
    // refuses the removal. The constraint is therefore placed in a manager of the spin control,
    // too.
    UI_WINDOW_OBJECT *field = spin->fieldObject;
    Constrain(spin, field);
    for (EVENT_TYPE command : {TWB_CMD_EDIT_CUT, TWB_CMD_EDIT_DELETE})
    {
        window->currentObject = field;
        const std::size_t beeps = Beeps();
        EXPECT_EQ(window->HandleEvent(Command(command)), -1);
        EXPECT_EQ(Beeps(), beeps + 1);
        // Checked after each command: if the first one dropped the constraint before asking the
        // parent, the count would be 0 here.
        EXPECT_EQ(ConstraintCount(spin), 1) << command;
        EXPECT_EQ(spin->fieldObject, field);
    }
}

TEST_F(EditWindow, DeleteRemovesTheObjectAndTheLastChildLeavesTheWindowCurrent)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}, {2, 4}});
    UI_WINDOW_OBJECT *first = Child(window, 0);
    UI_WINDOW_OBJECT *second = Child(window, 1);
    // One constraint in all, on the object to be deleted, so the count must fall from 1 to 0 while
    // the manager stays.
    Constrain(window, first);
    // The window's current child follows the deleted one.
    window->AddObject(second);
    window->currentObject = first;
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_DELETE)), TWB_CMD_EDIT_DELETE);
    // A single entry also shows that adding the second string again made it the current child
    // without listing it twice.
    EXPECT_EQ(Children(*window), std::vector<UI_WINDOW_OBJECT *>{second});
    EXPECT_EQ(ConstraintCount(window), 0);
    EXPECT_EQ(window->currentObject, second);
    EXPECT_EQ(editor->clipboard, nullptr) << "deleted, not cut";
    // No object is set here: the first delete made the second string current, and this one removes
    // it.
    window->HandleEvent(Command(TWB_CMD_EDIT_DELETE));
    EXPECT_TRUE(Children(*window).empty());
    EXPECT_EQ(window->currentObject, window);
    // Still 1 after two deletions: _fileModified is a flag, not a count of changes.
    EXPECT_EQ(_fileModified, 1);
}

TEST_F(EditWindow, CopyThenPastePutsTheCopyBesideTheCopiedObject)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}});
    UI_WINDOW_OBJECT *original = Child(window, 0);
    // A name of its own lets the test see that the clipboard object was filled from this one and
    // is not just a new string.
    original->SetStringId(u"NAME");
    window->currentObject = original;
    window->HandleEvent(Command(TWB_CMD_EDIT_COPY));
    ASSERT_NE(editor->clipboard, nullptr);
    EXPECT_EQ(typeid(*editor->clipboard), typeid(TWB_EDIT_MODE_STRING));
    EXPECT_EQ(Narrow(editor->clipboard->stringId), "NAME");
    // Making the parent current is what sends the following paste beside the original and not into
    // it.
    EXPECT_EQ(window->currentObject, window) << "the copied object's parent";
    // A copy leaves the window as it was; the paste below is what sets the flag.
    EXPECT_EQ(_fileModified, 0);

    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), TWB_CMD_EDIT_PASTE);
    ASSERT_EQ(Children(*window).size(), 2u);
    // The new child comes at the end of the list, after the original at index 0.
    UI_WINDOW_OBJECT *pasted = Child(window, 1);
    EXPECT_EQ(typeid(*pasted), typeid(TWB_EDIT_MODE_STRING));
    EXPECT_EQ(window->currentObject, pasted);
    EXPECT_EQ(LastReport().object, pasted);
    EXPECT_EQ(_fileModified, 1);
}

// The copy pasted is current and takes no children: Paste again adds another copy to the
// window it is in, and each copy comes where the user sees it, off the place of the one
// pasted before and whole inside the window, also when the copies are more than the
// window has lines (they went on below its last line, out of sight).
TEST_F(EditWindow, PasteAgainAddsAnotherCopyEachInSight)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{5, 6}});
    window->currentObject = Child(window, 0);
    window->HandleEvent(Command(TWB_CMD_EDIT_COPY));
    const UI_RECT client = window->ClientRegion();
    std::vector<UI_WINDOW_OBJECT *> copies;
    for (int paste = 0; paste < client.bottom - client.top + 5; ++paste)
    {
        SCOPED_TRACE(paste);
        EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), TWB_CMD_EDIT_PASTE);
        // The original, the copies so far and the new one: 0 + 2 = 2 after the first paste, 1 + 2
        // = 3 after the second. The newest is at index size + 1.
        ASSERT_EQ(Children(*window).size(), copies.size() + 2);
        UI_WINDOW_OBJECT *copy = Child(window, copies.size() + 1);
        EXPECT_EQ(copy->parent, window);
        EXPECT_EQ(window->currentObject, copy);
        EXPECT_EQ(LastReport().object, copy) << "the status line shows the new copy";
        // Only the top left corners are compared. Copies may overlap, since each is just one cell
        // off the one before, but no two may start at the same cell.
        for (UI_WINDOW_OBJECT *earlier : copies)
            EXPECT_FALSE(earlier->relativeRegion.left == copy->relativeRegion.left &&
                         earlier->relativeRegion.top == copy->relativeRegion.top)
                << "a copy lies on an earlier one";
        // The absolute region is compared here, because the client region is in the same
        // coordinates; relativeRegion is counted from the window.
        const UI_RECT &r = copy->region;
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << r.left << "," << r.top << " .. " << r.right << "," << r.bottom;
        // Added after the checks, which count on copies holding just the earlier pastes.
        copies.push_back(copy);
    }
    // Each a cell right and a line down from the one before.
    EXPECT_EQ(copies[1]->relativeRegion.left, copies[0]->relativeRegion.left + 1);
    EXPECT_EQ(copies[2]->relativeRegion.top, copies[1]->relativeRegion.top + 1);
}

// A notebook fills its window's client area and leaves none to the window's other
// objects: one pasted into the window came below the notebook, out of sight. What the
// notebook takes goes into it (a copied notebook becomes a page); anything else is
// refused with the warning beep.
TEST_F(EditWindow, APasteIntoAWindowThatANotebookFillsGoesIntoTheNotebookOrIsRefused)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    UI_WINDOW_OBJECT *notebook = NewOf(ID_NOTEBOOK);
    // Offered by event, so the window itself has to accept the notebook before the rest of the
    // test means anything.
    ASSERT_EQ(window->HandleEvent(Payload(SYS_ADD_OBJECT, notebook)), SYS_ADD_OBJECT);
    // This flag is the premise of the test: the notebook fills the client area and leaves no room
    // beside it.
    ASSERT_TRUE(notebook->flags & OBJF_FULL_REGION);
    auto *pages = static_cast<UIW_WINDOW *>(notebook);
    ASSERT_EQ(pages->Length(), 1);

    // Copying the notebook makes its parent, the window, current. The paste is thus aimed at the
    // window, yet has to end up in the notebook as page 2.
    window->currentObject = notebook;
    window->HandleEvent(Command(TWB_CMD_EDIT_COPY));
    ASSERT_EQ(window->currentObject, window);
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), TWB_CMD_EDIT_PASTE);
    EXPECT_EQ(Children(*window).size(), 1u) << "no second notebook below the first";
    EXPECT_EQ(pages->Length(), 2) << "the copy is a new page";

    // A string, unlike a notebook, is not taken as a page, so this paste has nowhere to go.
    editor->Query(TWB_QUERY_SET_CLIPBOARD, NewOf(ID_STRING));
    window->currentObject = window;
    const std::size_t beeps = Beeps();
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), -1);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Children(*window).size(), 1u);
}

// A paste whose current object takes no children goes to the window that object is in;
// into a container it goes.
TEST_F(EditWindow, CutThenPasteGoesIntoTheCurrentChildOrTheWindowItIsIn)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}, {2, 4}});
    UI_WINDOW_OBJECT *field = Child(window, 1);
    // Adding the field again makes it the window's current child, which is what the cut below
    // falls back on for currentObject.
    window->AddObject(field);
    window->currentObject = Child(window, 0);
    window->HandleEvent(Command(TWB_CMD_EDIT_CUT));
    ASSERT_EQ(window->currentObject, field) << "the window's current child";
    // The field is current but takes no children, so the paste goes to its parent. The cut left
    // one child and the paste makes it two.
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), TWB_CMD_EDIT_PASTE);
    ASSERT_EQ(Children(*window).size(), 2u);
    EXPECT_EQ(window->currentObject->parent, window);
    // The pasted object must have become current in place of the field.
    EXPECT_NE(window->currentObject, field);

    // Into a group it goes.
    auto *group = static_cast<UIW_WINDOW *>(NewOf(ID_GROUP));
    Place(window, group, 2, 6);
    window->currentObject = group;
    // The clipboard still serves after the paste above: the same content can be pasted a second
    // time, here into the group.
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), TWB_CMD_EDIT_PASTE);
    EXPECT_EQ(Children(*group).size(), 1u);

    // Nothing in the clipboard: a beep.
    delete editor->clipboard;
    // Cleared at once, because the paste that follows looks at this pointer and would otherwise
    // find a deleted object.
    editor->clipboard = nullptr;
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_PASTE)), -1);
}

TEST_F(EditWindow, ADerivedObjectIsOfferedUnderItsOwnClassAndKeepsItsDerivedId)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *combo = static_cast<UIW_WINDOW *>(NewOf(ID_COMBO_BOX));
    Place(window, combo, 2, 2);
    UI_WINDOW_OBJECT *derived = NewOf(ID_STRING);
    derived->objectId = ID_FIRST_DERIVED + 1; // a class derived from UIW_STRING
    window->currentObject = combo;
    UI_EVENT paste(TWB_CMD_EDIT_PASTE, 0);
    // Placed in the clipboard directly, so the object keeps the changed id without passing through
    // a cut or copy first.
    editor->clipboard = derived;
    EXPECT_EQ(window->HandleEvent(paste), TWB_CMD_EDIT_PASTE);
    UI_WINDOW_OBJECT *pasted = window->currentObject;
    ASSERT_NE(pasted->parent, nullptr);
    // The list inside the combo box may be the direct parent, so both levels are accepted.
    EXPECT_TRUE(pasted->parent == combo || pasted->parent->parent == combo) << "in the combo box's list";
    // The object is accepted as the string it derives from, but its own id must not be replaced by
    // that of the base class.
    EXPECT_EQ(pasted->objectId, ID_FIRST_DERIVED + 1);
}

TEST_F(EditWindow, PlacingAPaletteObjectPutsItAtTheCellOfTheClick)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    editor->paletteClass = u"UIW_STRING";
    const UI_RECT client = window->ClientRegion();
    // The click is in absolute coordinates: seven cells right of and three lines below the client
    // area's corner, which must give the relative cell 7, 3.
    const UI_POINT click = {static_cast<std::int16_t>(client.left + 7),
                            static_cast<std::int16_t>(client.top + 3)};
    // The second argument decides what the click does: with 0x1100 the object is placed, with
    // 0x2200 further down the palette choice is toggled.
    window->HandleEvent(UI_EVENT(TWB_EVENT_PLACE_OBJECT, 0x1100, click));
    ASSERT_EQ(Children(*window).size(), 1u);
    UI_WINDOW_OBJECT *placed = Child(window, 0);
    EXPECT_EQ(placed->relativeRegion.left, 7);
    EXPECT_EQ(placed->relativeRegion.top, 3);
    // With both ends included, a string starting at column 7 ends at column 26: 26 - 7 + 1 = 20.
    EXPECT_EQ(placed->relativeRegion.right - placed->relativeRegion.left + 1, 20);
    EXPECT_EQ(window->currentObject, placed);

    // Any other click toggles the palette choice.
    window->currentObject = window;
    window->HandleEvent(UI_EVENT(TWB_EVENT_PLACE_OBJECT, 0x2200, click));
    EXPECT_EQ(editor->toggles, 1);
    EXPECT_EQ(Children(*window).size(), 1u);
}

TEST_F(EditWindow, TheObjectEditorIsOpenedUnderTheBaseClassOfADerivedObjectAndAPageThroughItsNotebook)
{
    // A row of a table shared by the whole program. It is changed in place for one check and must
    // be put back from the saved copy, or later tests would see the change.
    UI_ITEM &row = _firstDerivedEntry[3];
    const UI_ITEM saved = row;
    // The row's function shows which class the derived one is based on; with the string's New
    // there, the editor opens as for UIW_STRING.
    row.data = TRV_VOIDF(TWB_EDIT_MODE_STRING::New);
    std::unique_ptr<UI_WINDOW_OBJECT> derived(NewOf(ID_STRING));
    // Ties the object to the row: EditorClassName can now find it by this id.
    derived->objectId = row.value;
    EXPECT_EQ(Narrow(TWB_EDIT_MODE_WINDOW::EditorClassName(derived.get())), "UIW_STRING");
    // The object is unchanged, but its row no longer leads to a string, so the answer falls back
    // to the general name for derived objects.
    row = saved;
    EXPECT_EQ(Narrow(TWB_EDIT_MODE_WINDOW::EditorClassName(derived.get())), "TWB_DERIVED_OBJECT");
    UIW_WINDOW plainWindow(0, 0, 10, 5, 0, 0);
    // An id without a usable row: a window is then edited as a UIW_WINDOW, and anything else, like
    // the string below, as a UI_WINDOW_OBJECT.
    plainWindow.objectId = 3700;
    EXPECT_EQ(Narrow(TWB_EDIT_MODE_WINDOW::EditorClassName(&plainWindow)), "UIW_WINDOW");
    derived->objectId = 3700;
    EXPECT_EQ(Narrow(TWB_EDIT_MODE_WINDOW::EditorClassName(derived.get())), "UI_WINDOW_OBJECT");

    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *book = static_cast<UIW_NOTEBOOK *>(NewOf(ID_NOTEBOOK));
    window->AddObject(book);
    window->currentObject = book->Page(0);
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_OBJECT)), TWB_CMD_EDIT_OBJECT);
    // The page gives way to its notebook as the current object, since a page is edited through the
    // notebook that holds it.
    EXPECT_EQ(window->currentObject, book);
}

TEST_F(EditWindow, MoveAndSizeNeedAnObjectWithAParent)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}});
    const UI_RECT before = window->relativeRegion;
    // The window is its own current object here. The command is answered as handled, although
    // nothing moves.
    EXPECT_EQ(window->HandleEvent(Command(TWB_CMD_EDIT_MOVE)), TWB_CMD_EDIT_MOVE);
    EXPECT_EQ(window->relativeRegion, before) << "nothing happens to the window itself";

    UI_WINDOW_OBJECT *field = Child(window, 0);
    const UI_RECT place = field->relativeRegion;
    window->currentObject = field;
    for (EVENT_TYPE command : {TWB_CMD_EDIT_MOVE, TWB_CMD_EDIT_SIZE})
    {
        // The interactive loop ends with Esc, and nothing moves.
        Post({UI_EVENT(DEV_KEYBOARD, 0x011B, UI_KEY_INFO{0, 0x1B})});
        // Runs the interactive loop to its end before returning, so the key has to be in the queue
        // already; without it the loop would have no input to end on.
        EXPECT_EQ(window->HandleEvent(Command(command)), command);
        EXPECT_EQ(field->relativeRegion, place);
        // An empty queue shows that the loop really ran and took the key, and that the unchanged
        // place is not due to a command that did nothing.
        EXPECT_TRUE(DrainQueue(*input).empty());
    }
}

TEST_F(EditWindow, HelpShowsTheObjectsContextAndTheHelpFileIsTheWindowEditors)
{
    TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}});
    auto *help = static_cast<RECORDING_HELP_SYSTEM *>(UI_WINDOW_OBJECT::helpSystem);
    ASSERT_NE(help, nullptr);
    UI_WINDOW_OBJECT *field = Child(window, 0);
    field->helpContext = 17;
    // Unlike the Edit commands, this event brings its object along, so currentObject need not be
    // set.
    window->HandleEvent(Payload(TWB_CMD_HELP, field));
    EXPECT_EQ(help->shown, std::vector<std::int16_t>{17});
    window->HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window->region));
    EXPECT_EQ(help->storage, _windowEditorFileCache);
    // Needed beside the comparison above, which two null pointers would also pass.
    EXPECT_NE(_windowEditorFileCache, nullptr);

    // Whatever is found afterwards must come from the detach event. Its clear report names no
    // object, while a clear query without one, sent through the window, names the current object.
    editor->reports.clear();
    window->HandleEvent(UI_EVENT(SYS_DETACH, 0));
    ASSERT_FALSE(editor->reports.empty());
    EXPECT_EQ(LastReport().request, TWB_QUERY_CLEAR_OBJECT);
    EXPECT_EQ(LastReport().object, nullptr);
}

// ---------------------------------------------------------------------------------------
// Storing and reading
// ---------------------------------------------------------------------------------------

class EditWindowStore : public EditWindow
{
protected:
    EditWindowStore()
    {
        // Opened for reading and writing and created if absent, so each test can store into it
        // straight away.
        openFile = std::make_unique<TRV_STORAGE>(u"open.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        // Windows are stored by name in this directory, which a test below lists to see what was
        // written.
        openFile->MakeDirectory(u"~UIW_WINDOW");
        // Makes this storage the open file for the editor. Storing into it gives the window its
        // name and, with a delta file open, produces a variant.
        storage->file = openFile.get();
    }
    // openFile is destroyed after this body but before the base fixture, so the storage service
    // would otherwise be left with a dangling pointer.
    ~EditWindowStore() override { storage->file = nullptr; }

    // A window named MAIN with one string "base" stored into the open file.
    TWB_EDIT_MODE_WINDOW *StoredWindow()
    {
        TWB_EDIT_MODE_WINDOW *window = WindowWithStrings({{2, 2}});
        // Query takes its data as a plain pointer, so the constness of the literal has to be cast
        // away.
        static_cast<UIW_STRING *>(Child(window, 0))->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"base"));
        // Written without a delta file in these tests, so "base" goes into the open file itself.
        // The window also takes the name MAIN.
        window->WriteObject(u"MAIN", openFile.get(), nullptr, nullptr, nullptr);
        return window;
    }
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> LoadMain()
    {
        // This constructor reads the window from the file. A failed read shows in the
        // OBJS_READ_ERROR status bit, not as a null pointer.
        return std::make_unique<TWB_EDIT_MODE_WINDOW>(u"MAIN", openFile.get(), nullptr, nullptr, nullptr);
    }
    static std::string TextOf(UI_WINDOW_OBJECT *field)
    {
        return Narrow(static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr)));
    }
    // ChangeDirectory answers 0 on success, so this is true once the directory exists. With no
    // delta file open the answer is false.
    bool DeltaHasVariants() const { return _deltaFile && _deltaFile->ChangeDirectory(u"~TRV_DELTA") == 0; }

    std::unique_ptr<TRV_STORAGE> openFile;
};

TEST_F(EditWindowStore, CopyingAWindowKeepsItsNameAndTheCopyHoldsItsObjects)
{
    TWB_EDIT_MODE_WINDOW *window = StoredWindow();
    // Different from the stored name MAIN, so the copy must come from the window as it is now and
    // not from the one in the file.
    window->SetStringId(u"FORM");
    window->currentObject = window;
    window->HandleEvent(Command(TWB_CMD_EDIT_COPY));
    EXPECT_EQ(Narrow(window->stringId), "FORM") << "the original is not renamed after the scratch copy";
    auto *copy = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(editor->clipboard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Narrow(copy->stringId), "FORM");
    ASSERT_EQ(Children(*copy).size(), 1u);
    EXPECT_EQ(TextOf(Child(copy, 0)), "base");
}

TEST_F(EditWindowStore, StoredByNameIntoTheOpenFileTheWindowTakesTheName)
{
    TWB_EDIT_MODE_WINDOW *window = StoredWindow();
    EXPECT_EQ(Narrow(window->stringId), "MAIN");
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> loaded = LoadMain();
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
    ASSERT_EQ(Children(*loaded).size(), 1u);
    EXPECT_EQ(TextOf(Child(loaded.get(), 0)), "base");
    // Objects read back must again be of the edit mode class, not the plain string class, to be
    // editable.
    EXPECT_EQ(typeid(*Child(loaded.get(), 0)), typeid(TWB_EDIT_MODE_STRING));
}

// A name longer than the 31 characters a string id holds (Store As): the window is
// stored under the name it takes, so that its next store (Save, Store) writes the same
// window again and not a second one beside a stale copy under the whole name.
TEST_F(EditWindowStore, StoredByALongNameTheWindowIsStoredUnderTheNameItTakes)
{
    TWB_EDIT_MODE_WINDOW *window = StoredWindow();
    // 26 letters and 6 digits make 32 characters, one more than fits, so the name taken ends in 4
    // and loses the 5.
    const std::u16string longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    window->WriteObject(longName.c_str(), openFile.get(), nullptr, nullptr, nullptr);
    const std::u16string taken = window->stringId;
    EXPECT_EQ(taken, longName.substr(0, 31));
    // The second store, under the shortened name, must overwrite the first. Had the first used the
    // whole name, the listing below would show three windows.
    window->WriteObject(window->stringId, openFile.get(), nullptr, nullptr, nullptr);

    ASSERT_EQ(openFile->ChangeDirectory(u"~UIW_WINDOW"), 0);
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *name = openFile->FindFirstName(u"*"); name; name = openFile->FindNextName())
        if (name[0] != u'.') names.emplace_back(name);
    // The order counts as well: MAIN was stored first, by StoredWindow, and the long-named window
    // after it.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"MAIN", taken}));
    // Listing moved the file into the window directory; this goes back to the root before the
    // load.
    openFile->ChangeDirectory(u"~");
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> loaded =
        std::make_unique<TWB_EDIT_MODE_WINDOW>(taken.c_str(), openFile.get(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
    EXPECT_EQ(std::u16string(loaded->stringId), taken);
}

// With the delta file open only stores into and loads from the open file are variants:
// copies, pastes and test runs read back what they wrote, and the delta file stays as it
// was.
TEST_F(EditWindowStore, WhileTheDeltaFileIsOpenOnlyTheOpenFilesWindowsAreVariants)
{
    // Stored before the delta file is opened, so "base" becomes the base version that the variant
    // is later compared with.
    TWB_EDIT_MODE_WINDOW *window = StoredWindow();
    _deltaFile = new TRV_STORAGE(u"delta.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(_deltaFile->error, 0);

    // Copy and paste.
    window->currentObject = window;
    window->HandleEvent(Command(TWB_CMD_EDIT_COPY));
    auto *copy = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(editor->clipboard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Children(*copy).size(), 1u);
    // PasteCopy hands its result to the caller, who must delete it, as it is in no window yet.
    std::unique_ptr<UI_WINDOW_OBJECT> pasted(editor->PasteCopy());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Children(static_cast<UIW_WINDOW &>(*pasted)).size(), 1u);
    // A test run's store and load.
    {
        // A storage in memory that is not the open file, so storing into it must not touch the
        // delta file even though that is open.
        TRV_STORAGE test(u"test",
                         TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
        window->WriteObject(window->stringId, &test, nullptr, nullptr, nullptr);
        _testMode = 1;
        std::unique_ptr<UI_WINDOW_OBJECT> tried(
            UI_WINDOW_OBJECT::New(u"MAIN", &test, nullptr, _editObjectTable, _editUserTable));
        // Reset before the assertion, which leaves the test on failure and would otherwise leave
        // test mode on for the tests that follow.
        _testMode = 0;
        ASSERT_NE(tried, nullptr);
        EXPECT_EQ(Children(static_cast<UIW_WINDOW &>(*tried)).size(), 1u);
    }
    // Checked before the store below, which creates the variants; afterwards it could no longer
    // tell them from changes made by the copy, paste or test run.
    EXPECT_FALSE(DeltaHasVariants()) << "the delta file did not change";

    // A store into the open file is a variant in the delta file, committed; the base stays.
    static_cast<UIW_STRING *>(Child(window, 0))->Query(QUERY_SET_TEXT, const_cast<char16_t *>(u"variant"));
    // The same call that stored "base", but now with the delta file open, so the text "variant"
    // goes there.
    window->WriteObject(u"MAIN", openFile.get(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(DeltaHasVariants());
    EXPECT_TRUE(std::filesystem::exists(directory / "delta.dat"));
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> loaded = LoadMain();
    EXPECT_EQ(TextOf(Child(loaded.get(), 0)), "variant");
    delete _deltaFile;
    // The pointer is global and is tested for null to see whether a delta file is open, so it must
    // not keep the deleted one.
    _deltaFile = nullptr;
    // Without the delta file the same load gives "base", which proves that the variant did not
    // overwrite the open file.
    loaded = LoadMain();
    EXPECT_EQ(TextOf(Child(loaded.get(), 0)), "base");
}

} // namespace

TEST_F(EditWindow, APaletteObjectPlacedOnAFieldGoesIntoTheWindowAtTheClick)
{
    // A text field keeps a list of its own; a string field hands the object on to its
    // window, but at a place counted from its own corner.
    for (const std::int16_t fieldClass : {ID_TEXT, ID_STRING})
    {
        // Names the field class in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(fieldClass);
        TWB_EDIT_MODE_WINDOW *window = ShownWindow();
        UI_WINDOW_OBJECT *field = NewOf(fieldClass);
        Place(window, field, 2, 1);
        // The field, not the window, is the target when the click comes, which is the case under
        // test.
        window->currentObject = field;
        editor->paletteClass = u"UIW_INTEGER";
        const UI_RECT client = window->ClientRegion();
        // The field starts at cell 2, 1, so this click at cell 5, 1 falls on it. Counted from the
        // field's corner the place would be 3, 0; the checks below require 5, 1, counted from the
        // window.
        const UI_POINT click = {static_cast<std::int16_t>(client.left + 5), static_cast<std::int16_t>(client.top + 1)};
        window->HandleEvent(UI_EVENT(TWB_EVENT_PLACE_OBJECT, 0x1100, click));
        // The field and the new object are both children of the window, so the field did not take
        // the object into a list of its own.
        ASSERT_EQ(Children(*window).size(), 2u);
        UI_WINDOW_OBJECT *placed = Child(window, 1);
        EXPECT_TRUE(placed->IsKindOf(ID_INTEGER));
        EXPECT_EQ(placed->relativeRegion.left, 5);
        EXPECT_EQ(placed->relativeRegion.top, 1);
        EXPECT_EQ(window->currentObject, placed);
    }
}
