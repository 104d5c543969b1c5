// The geometry page: an object's constraints shown from its parent's geometry manager,
// created, changed and removed by the page, and honoured by the manager; and the value
// a relative constraint shows.
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include "controls/string.hpp"
#include "editor/window_editor/pages/geometry_page.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/editor/shell/item_list_keys.hpp"

#include <string>
#include <vector>

namespace
{

// Each test changes numbered fields as a user would, calls Apply, and then inspects the
// constraints held by the window's geometry manager. The fixture turns the object editor to its
// geometry page and keeps a pointer to it. The page works on a snapshot: FillPage reads the
// object's constraints into its rows, so it has to run again after a test adds constraints or
// siblings by hand. A side must be chosen before its type, value or reference is set, because
// those fields serve whichever side is showing. The later tests open the editor on the manager
// itself and check the list that orders its constraints.
class GeometryPage : public PageTest
{
protected:
    // The base class has already opened the object editor. The cast gives null if the tab holds
    // another class, so a test can assert page and stop instead of crashing.
    GeometryPage()
    {
        page = dynamic_cast<TWB_GEOMETRY_MANAGER *>(objectEditor->geometryPage);
        EditPage(objectEditor->geometryPage);
    }
    // The manager is looked up by its number id on each call, not cached, because Apply may have
    // just created it. The answer is null while the window has none. Query takes the id by
    // address, hence the local variable.
    UI_GEOMETRY_MANAGER *Manager()
    {
        std::uint16_t id = NUMID_GEOMETRY;
        return dynamic_cast<UI_GEOMETRY_MANAGER *>(
            static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
    }
    // Gives the constraints in the manager's own order. The result is empty both without a manager
    // and with a manager that holds nothing, so tests that care about the difference also check
    // Manager(). The pointers are borrowed and go stale once Apply removes a constraint.
    std::vector<UI_CONSTRAINT *> Constraints()
    {
        std::vector<UI_CONSTRAINT *> all;
        if (UI_GEOMETRY_MANAGER *manager = Manager())
            for (UI_LIST_NODE *node = manager->first; node; node = node->next)
                all.push_back(static_cast<UI_CONSTRAINT *>(node));
        return all;
    }
    // The user picks a side, as a click on its button does.
    void Side(std::uint16_t numberId)
    {
        // The callback is called directly with the activation code, so the test needs neither a
        // mouse position nor the focus.
        UI_EVENT event(ACT_ACTIVATE, 0);
        TWB_GEOMETRY_MANAGER::SideCallback(Field(numberId), event, ACT_ACTIVATE);
    }
    // The user picks a type: 10 none, 11 attached, 12 relative.
    void Choose(std::uint16_t type)
    {
        // All three choices are set, so the earlier one is cleared here and not left to the page.
        // Choose(11) unticks 10, ticks 11 and unticks 12.
        for (std::uint16_t choice : {10, 11, 12})
            Select(choice, choice == type);
    }
    // Answers 1 when the page changed something and 0 when the constraints already matched it.
    std::int16_t Apply() { return page->ApplyPage(object); }
    // The manager lays the window out as when it is shown.
    void Layout()
    {
        // Without a manager there is nothing to lay out and the object stays where it is.
        if (UI_GEOMETRY_MANAGER *manager = Manager())
        {
            manager->HandleEvent(UI_EVENT(SYS_SETUP, 0));
            manager->ApplyConstraints();
        }
    }

    TWB_GEOMETRY_MANAGER *page = nullptr;
};

TEST_F(GeometryPage, AnObjectWithoutConstraintsShowsEmptyRowsAndItsSize)
{
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Manager(), nullptr);
    for (const TWB_CONSTRAINT_ROW &row : page->rows)
    {
        EXPECT_EQ(row.type, TWB_GEOMETRY_MANAGER::CONSTRAINT_NONE);
        EXPECT_EQ(row.constraint, nullptr);
    }
    // Side 5, the left one, is showing at first, with no constraint type chosen for it.
    EXPECT_TRUE(Selected(5));
    EXPECT_TRUE(Selected(10));
    EXPECT_FALSE(Selected(11));
    EXPECT_FALSE(Selected(54));
    // The two width limits start at the object's present width, so they are positive and equal
    // even though no limit is in force.
    EXPECT_GT(Value(29), 0);
    EXPECT_EQ(Value(29), Value(34));
    // Nothing chosen, nothing made.
    EXPECT_EQ(Apply(), 0);
    // An Apply without a choice must not leave an empty manager behind in the window.
    EXPECT_EQ(Manager(), nullptr);
}

// One attachment goes through its whole life here: the first Apply makes it along with the
// manager, the second edits it in place, and the third deletes it.
TEST_F(GeometryPage, AnAttachmentIsCreatedChangedAndRemovedAndTheManagerHonoursIt)
{
    ASSERT_NE(page, nullptr);
    Side(5);
    Choose(11);
    Type(20, std::int16_t{3});
    EXPECT_EQ(Apply(), 1);
    ASSERT_NE(Manager(), nullptr);
    std::vector<UI_CONSTRAINT *> constraints = Constraints();
    ASSERT_EQ(constraints.size(), 1u);
    auto *attachment = dynamic_cast<UI_ATTACHMENT *>(constraints[0]);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->object, object);
    EXPECT_EQ(attachment->attachFlags, ATCH_LEFT);
    EXPECT_EQ(attachment->offset, 3);
    // No reference was typed, and a null answer stands for the parent.
    EXPECT_EQ(attachment->Query(QUERY_GET_REFERENCE, nullptr), nullptr);
    // Both edges move by 7, so the width is kept but the object is off its place. Layout then has
    // something to correct, and the check below cannot pass by accident.
    object->relativeRegion.left += 7;
    object->relativeRegion.right += 7;
    Layout();
    // The offset is in cells while the region is in screen units: a cell width of 8 would put the
    // left edge at 24. With no display or no cell width the factor is 1 and the edge is expected
    // at 3.
    const UI_RECT before = object->relativeRegion;
    // A left attachment at 3 cells puts the left edge 3 cells from the parent's.
    EXPECT_EQ(before.left, 3 * (UI_WINDOW_OBJECT::display && UI_WINDOW_OBJECT::display->cellWidth > 0 ? UI_WINDOW_OBJECT::display->cellWidth : 1));

    // Shown again, the row holds it; a stretched attachment at 1 replaces the flags.
    page->FillPage(object);
    EXPECT_TRUE(Selected(11));
    EXPECT_EQ(Value(20), 3);
    Select(22, true);
    Type(20, std::int16_t{1});
    EXPECT_EQ(Apply(), 1);
    // Still one constraint: the edit must not add a second one for the same side. The old pointer
    // is read below because the existing object is changed, not replaced.
    EXPECT_EQ(Constraints().size(), 1u);
    EXPECT_EQ(attachment->attachFlags, ATCH_LEFT | ATCH_STRETCH);
    EXPECT_EQ(attachment->offset, 1);

    // None removes and deletes it; the manager stays, empty.
    page->FillPage(object);
    Choose(10);
    // From here on attachment points to a deleted object and must not be read.
    EXPECT_EQ(Apply(), 1);
    EXPECT_NE(Manager(), nullptr);
    EXPECT_TRUE(Constraints().empty());
}

TEST_F(GeometryPage, TheReferenceIsASiblingByNameOrElseTheParent)
{
    ASSERT_NE(page, nullptr);
    auto *sibling = new UIW_STRING(1, 6, 10, u"b", 10);
    // The id is given in mixed case and typed below in capitals, so finding the sibling must not
    // depend on case.
    sibling->SetStringId(u"Other");
    window->AddObject(sibling);
    page->FillPage(object);
    Side(6);
    Choose(11);
    Type(14, u"OTHER");
    EXPECT_EQ(Apply(), 1);
    ASSERT_EQ(Constraints().size(), 1u);
    auto *attachment = dynamic_cast<UI_ATTACHMENT *>(Constraints()[0]);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->attachFlags, ATCH_TOP);
    EXPECT_EQ(attachment->Query(QUERY_GET_REFERENCE, nullptr), sibling);
    page->FillPage(object);
    // The side is chosen again after the refill, so that the name typed next goes to the top row.
    Side(6);
    Type(14, u"NOBODY");
    // An unknown name is accepted and counts as a change: the reference falls back from the
    // sibling to the parent, which Query reports as null.
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(attachment->Query(QUERY_GET_REFERENCE, nullptr), nullptr);
}

TEST_F(GeometryPage, ARelativeConstraintIsAPercentage)
{
    ASSERT_NE(page, nullptr);
    // The manager is made by hand here, so the page has to find an existing one and read a
    // fraction it did not write itself.
    auto *manager = new UI_GEOMETRY_MANAGER;
    window->AddObject(manager);
    auto *third = new UI_RELATIVE_CONSTRAINT(object, ATCH_RIGHT, 1, 3, 0);
    manager->AddConstraint(third);
    page->FillPage(object);
    // Row 2 is the right side and row 0 the left.
    EXPECT_EQ(page->rows[2].type, TWB_GEOMETRY_MANAGER::CONSTRAINT_RELATIVE);
    // 100 * 1 / 3 is 33.33, and the fraction is dropped.
    EXPECT_EQ(page->rows[2].value, 33);
    // Applied unchanged, it becomes 33/100.
    EXPECT_EQ(Apply(), 1);
    // 33/100 is not exactly 1/3, so applying the untouched page still rewrites the constraint and
    // answers 1.
    EXPECT_EQ(third->numerator, 33);
    EXPECT_EQ(third->denominator, 100);
    EXPECT_EQ(third->relativeFlags, ATCH_RIGHT);
    page->FillPage(object);
    // 33/100 shows as 33 and is stored as 33/100 again, so the second round changes nothing.
    EXPECT_EQ(Apply(), 0);
}

TEST_F(GeometryPage, TheShownPercentageNeverDividesByZeroOrOverflows)
{
    // 400/500 is the overflow case: 400 * 100 is 40000, more than a 16-bit signed value holds, yet
    // 80 must come out. A denominator of 0 gives 0, whatever the numerator, and -1/2 keeps its
    // sign as -50.
    struct CASE
    {
        std::int16_t numerator, denominator, shown;
    } cases[] = {{1, 3, 33}, {50, 100, 50}, {1, 0, 0}, {0, 0, 0}, {400, 500, 80}, {-1, 2, -50}};
    for (const CASE &c : cases)
        EXPECT_EQ(TWB_RelativePercentage(c.numerator, c.denominator), c.shown) << c.numerator << "/" << c.denominator;

    // A stored denominator of 0 shows 0 on the page.
    auto *manager = new UI_GEOMETRY_MANAGER;
    window->AddObject(manager);
    manager->AddConstraint(new UI_RELATIVE_CONSTRAINT(object, ATCH_LEFT, 1, 0, 0));
    page->FillPage(object);
    EXPECT_EQ(page->rows[0].value, 0);
}

// Going from side to side shows each side's choices at once: the screen is what a full
// redraw shows (the type choices kept the marks of the side shown before).
TEST_F(GeometryPage, ChoosingASideRedisplaysItsChoices)
{
    ASSERT_NE(page, nullptr);
    auto *manager = new UI_GEOMETRY_MANAGER;
    window->AddObject(manager);
    // Left and bottom are relative, right is attached and top has nothing, so going between sides
    // has to change the marks on the type choices.
    manager->AddConstraint(new UI_RELATIVE_CONSTRAINT(object, ATCH_LEFT | RELC_CENTER_H, 1, 2, 0));
    manager->AddConstraint(new UI_ATTACHMENT(object, ATCH_RIGHT | ATCH_OPPOSITE, 2));
    manager->AddConstraint(new UI_RELATIVE_CONSTRAINT(object, ATCH_BOTTOM | RELC_CENTER_V, 1, 4, 0));
    const UI_RECT &area = objectEditor->region;
    const auto cells = [&]
    {
        std::vector<std::uint16_t> shown;
        for (int line = area.top; line <= area.bottom; ++line)
            for (int column = area.left; column <= area.right; ++column)
                shown.push_back(screen->cells[line * screen->columns + column]);
        return shown;
    };
    // Region edges are inclusive, hence the last column and line and not their counts.
    const UI_RECT screenArea = {0, 0, static_cast<std::int16_t>(screen->columns - 1),
                                static_cast<std::int16_t>(screen->lines - 1)};
    // Filled behind the class page, it draws nothing over it.
    page->FillPage(object);
    // The cells are copied before the full redraw, which would paint over anything drawn wrongly.
    const std::vector<std::uint16_t> behind = cells();
    objectEditor->RedrawDesktop(screenArea, false);
    EXPECT_EQ(behind, cells());
    // Shown, as a click on its tab shows it.
    for (std::int16_t index = 0; index < objectEditor->notebook->pageCount; ++index)
        if (objectEditor->notebook->Page(index) == page)
            objectEditor->notebook->HandleEvent(
                UI_EVENT(static_cast<EVENT_TYPE>(NOTEBOOK_PAGE_CODE - index), 0));
    // A screen id of 0 would mean the page is not on the screen. The comparisons below would then
    // hold without testing anything.
    ASSERT_NE(Field(11)->screenId, 0);
    // The order passes from attached to relative, between two relative sides both ways, and at
    // last to the top side, which has no constraint and must show none.
    for (std::uint16_t side : {7, 8, 5, 8, 6})
    {
        Side(side);
        const std::vector<std::uint16_t> chosen = cells();
        objectEditor->RedrawDesktop(screenArea, false);
        EXPECT_EQ(chosen, cells()) << "side " << side;
    }
}

TEST_F(GeometryPage, LimitingTheWidthWithoutTypingFixesTheCurrentWidth)
{
    ASSERT_NE(page, nullptr);
    // The width is noted before the tick, as the value both limits should take.
    const std::int16_t width = Value(29);
    Select(54, true);
    EXPECT_EQ(Apply(), 1);
    ASSERT_EQ(Constraints().size(), 1u);
    auto *dimension = dynamic_cast<UI_DIMENSION_CONSTRAINT *>(Constraints()[0]);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->dimensionFlags, DIMC_WIDTH);
    EXPECT_EQ(dimension->minimum, width);
    EXPECT_EQ(dimension->maximum, width);
    const UI_RECT before = object->relativeRegion;
    // The object is made 20 wider so that the layout has to bring it back.
    object->relativeRegion.right += 20;
    Layout();
    // Widths are compared, not edges, because a dimension constraint says nothing of the position.
    EXPECT_EQ(object->relativeRegion.right - object->relativeRegion.left, before.right - before.left);
    // Unticked, it goes.
    page->FillPage(object);
    EXPECT_TRUE(Selected(54));
    Select(54, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(Constraints().empty());
}



TEST_F(GeometryPage, OkOnTheObjectEditorAppliesThePage)
{
    // Apply is not called here: the OK command itself has to carry the page's fields into the
    // object.
    ASSERT_NE(page, nullptr);
    Side(7);
    Choose(12);
    Type(20, std::int16_t{25});
    objectEditor->Ok(UI_EVENT(TWB_CMD_OK, 0));
    // The result is read through the window and not through the editor, which has just handled its
    // OK.
    ASSERT_EQ(Constraints().size(), 1u);
    auto *relative = dynamic_cast<UI_RELATIVE_CONSTRAINT *>(Constraints()[0]);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->relativeFlags, ATCH_RIGHT);
    EXPECT_EQ(relative->numerator, 25);
    EXPECT_EQ(relative->denominator, 100);
    EXPECT_EQ(_fileModified, 1);
}
TEST_F(GeometryPage, TheManagersPageReordersItsConstraints)
{
    auto *manager = new UI_GEOMETRY_MANAGER;
    manager->SetStringId(u"LAYOUT");
    window->AddObject(manager);
    auto *first = new UI_ATTACHMENT(object, ATCH_LEFT, 1);
    auto *second = new UI_DIMENSION_CONSTRAINT(object, DIMC_WIDTH, 2, 8);
    manager->AddConstraint(first);
    manager->AddConstraint(second);
    // The fixture's editor is on the object, not on the manager. It is taken off the desktop
    // before it is deleted, so the desktop keeps no pointer to it. The fixture's page came from
    // that editor and is not used in this test.
    desktop->RemoveObject(objectEditor);
    delete objectEditor;
    objectEditor = new TWB_OBJECT_EDITOR(u"UI_GEOMETRY_MANAGER", manager);
    desktop->AddObject(objectEditor);
    objectEditor->SetEditPage(0);
    EXPECT_EQ(objectEditor->capabilityMasks[1], 0x0020);

    auto *list = dynamic_cast<TWB_CONSTRAINT_LIST *>(objectEditor->Field(7));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(list->TypeName()), reinterpret_cast<const char *>(UIW_VT_LIST::_className));
    ASSERT_EQ(list->Length(), 2);
    // Each entry carries its constraint in appObject, which ties the order shown to the manager's
    // constraints.
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->first)->appObject, first);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(list->last)->appObject, second);
    const auto *text = static_cast<const TRV_ICHAR *>(objectEditor->Field(6)->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"LAYOUT");

    // Unchanged, the order stays.
    EXPECT_EQ(objectEditor->ApplyGeometryManagerPage(manager), 0);
    EXPECT_EQ(manager->first, first);

    // The first moved down: the file is modified at once; OK applies the new order.
    list->AddObject(static_cast<UI_WINDOW_OBJECT *>(list->first));
    // Cleared so that the 1 expected below can only come from the move.
    _fileModified = 0;
    // The first entry was made the current one by adding it again. It has nowhere to go upwards,
    // which -1 reports, and one move down answers 0. In a list of two it is then last, so the next
    // move down answers -1 as well.
    EXPECT_EQ(list->MoveUp(), -1);
    EXPECT_EQ(list->MoveDown(), 0);
    EXPECT_EQ(_fileModified, 1);
    EXPECT_EQ(list->MoveDown(), -1);
    // Until this call only the list on the page has the new order. Applying it relinks the
    // manager's constraints, which must still name their manager afterwards.
    EXPECT_EQ(objectEditor->ApplyGeometryManagerPage(manager), 1);
    EXPECT_EQ(manager->first, second);
    EXPECT_EQ(manager->last, first);
    EXPECT_EQ(first->manager, manager);
}

// A constraint whose object has left the window (moved away, or deleted with a group it
// was in) names no object in the manager's list: the object is not read.
TEST_F(GeometryPage, TheManagersListNamesOnlyObjectsStillInTheWindow)
{
    auto *manager = new UI_GEOMETRY_MANAGER;
    window->AddObject(manager);
    auto *gone = new UIW_STRING(1, 6, 10, u"b", 10);
    gone->SetStringId(u"GONE");
    window->AddObject(gone);
    manager->AddConstraint(new UI_ATTACHMENT(object, ATCH_LEFT, 1));
    manager->AddConstraint(new UI_ATTACHMENT(gone, ATCH_TOP, 2));
    // The object moves to another window while its constraint stays with the manager. It is still
    // alive, so an empty name below shows that the window was searched and not that the object had
    // gone.
    window->RemoveObject(gone);
    UIW_WINDOW elsewhere(0, 0, 40, 10, 0, 0);
    elsewhere.AddObject(gone);
    Edit(u"UI_GEOMETRY_MANAGER", manager);
    auto *list = dynamic_cast<TWB_CONSTRAINT_LIST *>(Field(7));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Length(), 2);
    // Both constraints keep an entry, and only the one whose object is still in the window gets a
    // name.
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(list->first)), u"NAME");
    EXPECT_EQ(TextOf(static_cast<UI_WINDOW_OBJECT *>(list->last)), u"");
    Close();
}

// The keys of the manager's list move its chosen constraint in the list; its Alt keys do
// from the page's other field too, where the Ctrl keys are the field's own. It deletes
// nothing.
TEST_F(GeometryPage, TheManagersListMovesAConstraintByItsKeysFromAnyFieldOfThePage)
{
    // Each key is tried with the focus in the list and again in the name's field, with a fresh
    // manager and editor every time.
    for (bool fromTheName : {false, true})
        for (const ITEM_LIST_KEY &key : ItemListKeys())
        {
            SCOPED_TRACE(std::string(key.name) + (fromTheName ? " in the name's field" : " in the list"));
            auto *manager = new UI_GEOMETRY_MANAGER;
            window->AddObject(manager);
            // The vector keeps the order of making, which the key's expected order refers to by
            // index.
            std::vector<UI_CONSTRAINT *> made = {new UI_ATTACHMENT(object, ATCH_LEFT, 1),
                                                 new UI_ATTACHMENT(object, ATCH_TOP, 2),
                                                 new UI_DIMENSION_CONSTRAINT(object, DIMC_WIDTH, 2, 8)};
            for (UI_CONSTRAINT *constraint : made)
                manager->AddConstraint(constraint);
            Edit(u"UI_GEOMETRY_MANAGER", manager);
            auto *list = dynamic_cast<TWB_CONSTRAINT_LIST *>(Field(7));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(objectEditor->notebook->currentPage, 0);
            auto *classPage = static_cast<UIW_WINDOW *>(objectEditor->notebook->Page(0));
            // The middle entry of three is chosen, so it can move either way.
            list->AddObject(static_cast<UI_WINDOW_OBJECT *>(list->first->next));
            UI_WINDOW_OBJECT *focus = fromTheName ? Field(6) : list;
            // Adding a field the page already has makes it the current one, which the next line
            // confirms before the key is sent.
            classPage->AddObject(focus);
            ASSERT_EQ(static_cast<UI_WINDOW_OBJECT *>(classPage->current), focus);

            // The key enters at the desktop, so the test covers its whole way down to the page and
            // not just the list's own handling.
            desktop->HandleEvent(key.Event());
            std::vector<UI_CONSTRAINT *> expected = made;
            // The order changes for a moving key in the list, or for an Alt key from the name's
            // field. Otherwise it stays as made. An order of 1, 0, 2 would put the second
            // constraint first.
            if ((!fromTheName || key.Alt()) && !key.deletes)
            {
                expected.clear();
                for (int index : key.order)
                    expected.push_back(made[index]);
            }
            std::vector<UI_CONSTRAINT *> shown;
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                shown.push_back(static_cast<UI_CONSTRAINT *>(static_cast<UI_WINDOW_OBJECT *>(node)->appObject));
            EXPECT_EQ(shown, expected);
            // The editor is closed first because it works on the manager, which is then taken out
            // of the window before it is deleted.
            Close();
            window->RemoveObject(manager);
            delete manager;
        }
}

} // namespace
