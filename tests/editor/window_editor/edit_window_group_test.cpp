// The edit window's selection: the rubber band driven by mouse events (Ctrl + press, and
// the Group command), Ungroup, storing while a group is selected, and pasting a group.
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"

#include <algorithm>

namespace
{

class EditWindowGroup : public WINDOW_EDITOR_TEST
{
protected:
    EditWindowGroup()
    {
        // The mouse: each poll of the input manager brings the next scripted event, as a
        // user's hand would, after what the window itself has posted.
        auto *mouse = new RECORDING_DEVICE(DEV_MOUSE, 1);
        mouse->onPoll = [this]
        {
            if (next < script.size()) input->PostEvent(script[next++], POST_AT_BACK);
        };
        input->AddDevice(mouse);
        window = ShownWindow();
        for (std::int16_t line : {1, 3, 8})
            Place(window, NewOf(ID_STRING), 2, line);
        for (UI_WINDOW_OBJECT *child : Children(*window))
            before.push_back(child->relativeRegion);
    }
    void Script(std::vector<UI_EVENT> events)
    {
        script = std::move(events);
        next = 0;
    }
    UI_WINDOW_OBJECT *Child(std::size_t index) { return Children(*window).at(index); }
    bool Grouped() { return TWB_InList(*window, window->editGroup); }
    std::vector<UI_WINDOW_OBJECT *> Members() { return Children(*window->editGroup); }
    UI_GEOMETRY_MANAGER *Manager()
    {
        std::uint16_t id = NUMID_GEOMETRY;
        auto *manager = static_cast<UI_GEOMETRY_MANAGER *>(
            static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id)));
        if (!manager)
        {
            manager = new UI_GEOMETRY_MANAGER();
            window->AddObject(manager);
        }
        return manager;
    }
    // A free cell of the window, right of every string.
    UI_POINT Free(std::int16_t line) const
    {
        return {static_cast<std::int16_t>(window->ClientRegion().left + 30), line};
    }
    // A Ctrl + band from a free cell at the first string's line to the cell corner.
    void CtrlBandTo(UI_POINT corner)
    {
        const UI_POINT start = Free(Children(*window)[0]->region.top);
        Script({Mouse(0x0104, corner.column, corner.line), Mouse(0x1004, corner.column, corner.line)});
        answer = window->HandleEvent(Mouse(0x1104, start.column, start.line));
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    std::vector<UI_RECT> before; // the strings' relative regions
    std::vector<UI_EVENT> script;
    std::size_t next = 0;
    EVENT_TYPE answer = 0;
};

TEST_F(EditWindowGroup, ACtrlBandGroupsTheChildrenItTouchesAndTheirConstraintsGo)
{
    Manager()->AddConstraint(new UI_ATTACHMENT(Child(0), ATCH_RIGHT, 2));
    UI_WINDOW_OBJECT *first = Child(0), *second = Child(1), *third = Child(2);
    // The band ends on the second string's left edge: touching it is enough.
    CtrlBandTo({second->region.left, second->region.top});
    ASSERT_TRUE(Grouped());
    EXPECT_EQ(Members(), (std::vector<UI_WINDOW_OBJECT *>{first, second}));
    EXPECT_EQ(window->currentObject, window->editGroup);
    EXPECT_EQ(Children(*window), (std::vector<UI_WINDOW_OBJECT *>{third, window->editGroup}));
    EXPECT_EQ(Manager()->Length(), 0) << "the grouped object's constraint is gone";
    EXPECT_EQ(editor->reports.back().object, window->editGroup);
    // The group lies 2 cells around its members, and they where they were on the screen
    // (on the text display its region stays in cells when it is set up).
    const UI_RECT expected = {
        static_cast<std::int16_t>(before[0].left - 2), static_cast<std::int16_t>(before[0].top - 2),
        static_cast<std::int16_t>(before[1].right + 2), static_cast<std::int16_t>(before[1].bottom + 2)};
    EXPECT_EQ(window->editGroup->relativeRegion, expected);
    EXPECT_EQ(first->region.left - window->editGroup->region.left, 2);
    EXPECT_EQ(second->region.bottom, window->editGroup->region.bottom - 2);

    // The release goes back to the front of the queue.
    const std::vector<UI_EVENT> left = DrainQueue(*input);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left[0].eventType, DEV_MOUSE);
    EXPECT_EQ(left[0].hardwareCode, 0x1004);

    // Ungrouping puts each member back exactly where it was; the constraint stays gone.
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_UNGROUP, 0)), 1);
    EXPECT_FALSE(Grouped());
    EXPECT_EQ(Children(*window).size(), 3u);
    EXPECT_EQ(first->relativeRegion, before[0]);
    EXPECT_EQ(second->relativeRegion, before[1]);
    EXPECT_EQ(Manager()->Length(), 0);
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_UNGROUP, 0)), 0) << "nothing left to ungroup";
}

// A selection is no object of the window: it takes no number, so the objects made after
// it are numbered on from the last one.
TEST_F(EditWindowGroup, TheSelectionTakesNoNumberOfTheWindow)
{
    const std::uint16_t counter = window->numberId;
    CtrlBandTo({Child(1)->region.left, Child(1)->region.top});
    ASSERT_TRUE(Grouped());
    EXPECT_EQ(window->numberId, counter);
    EXPECT_GE(window->editGroup->numberId, NUMID_FIRST_RESERVED);
    EXPECT_EQ(std::u16string(window->editGroup->stringId).rfind(u"FIELD_", 0), std::u16string::npos);
    UI_WINDOW_OBJECT *next = Place(window, NewOf(ID_STRING), 2, 10);
    EXPECT_EQ(next->numberId, counter);
}

TEST_F(EditWindowGroup, ANewBandReplacesTheSelection)
{
    CtrlBandTo({Child(1)->region.left, Child(1)->region.top});
    ASSERT_EQ(Members().size(), 2u);
    DrainQueue(*input);
    UI_WINDOW_OBJECT *third = Child(0);
    // From the third string's line up to the first's: only the last two are touched.
    const UI_POINT start = Free(third->region.top);
    std::vector<UI_WINDOW_OBJECT *> strings;
    for (UI_WINDOW_OBJECT *child : Children(*window))
        if (child != window->editGroup) strings.push_back(child);
    Script({Mouse(0x0104, third->region.left + 1, third->region.top - 5),
            Mouse(0x1004, third->region.left + 1, third->region.top - 5)});
    window->HandleEvent(Mouse(0x1104, start.column, start.line));
    ASSERT_TRUE(Grouped());
    EXPECT_EQ(Members().size(), 2u);
    EXPECT_EQ(Children(*window).size(), 2u) << "one string back in the window, and the group";
}

TEST_F(EditWindowGroup, TheGroupCommandBandStartsAtTheNextPressAndAPressOutsideEndsIt)
{
    // A press outside the window: no selection, and the press is handled afterwards.
    Script({Mouse(0x1100, 70, 5)});
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_GROUP, 0)), 0);
    EXPECT_FALSE(Grouped());
    std::vector<UI_EVENT> left = DrainQueue(*input);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hardwareCode, 0x1100);
    EXPECT_EQ(left[0].detail.point.column, 70);

    // Inside, a plain press, drag and release.
    UI_WINDOW_OBJECT *third = Child(2);
    const UI_POINT start = Free(third->region.top);
    Script({Mouse(0x1100, start.column, start.line), Mouse(0x0100, third->region.right, start.line),
            Mouse(0x1000, 0, 0)});
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_GROUP, 0)), 1);
    EXPECT_EQ(Members(), std::vector<UI_WINDOW_OBJECT *>{third});
    EXPECT_EQ(window->currentObject, window->editGroup);
}

TEST_F(EditWindowGroup, ACtrlPressInANotebookPageStartsNoBand)
{
    auto *book = static_cast<UIW_NOTEBOOK *>(NewOf(ID_NOTEBOOK));
    Place(window, book, 2, 10);
    auto *page = static_cast<TWB_EDIT_MODE_WINDOW *>(book->Page(0));
    Script({});
    EXPECT_EQ(page->HandleEvent(Mouse(0x1104, page->region.left + 1, page->region.top + 1)),
              TWB_EVENT_BAND_BEGIN);
    EXPECT_FALSE(TWB_InList(*page, page->editGroup));
    EXPECT_EQ(next, 0u) << "no event was taken";
}

TEST_F(EditWindowGroup, StoringWithAGroupWritesTheMembersAsChildrenInWindowCoordinates)
{
    CtrlBandTo({Child(1)->region.left, Child(1)->region.top});
    ASSERT_TRUE(Grouped());
    const std::vector<UI_WINDOW_OBJECT *> members = Members();
    std::vector<UI_RECT> inGroup;
    for (UI_WINDOW_OBJECT *member : members)
        inGroup.push_back(member->relativeRegion);
    const UI_RECT groupRegion = window->editGroup->relativeRegion;

    TRV_STORAGE file(u"store", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    window->WriteObject(u"FORM", &file, nullptr, nullptr, nullptr);
    _testMode = 1;
    std::unique_ptr<UI_WINDOW_OBJECT> stored(
        UI_WINDOW_OBJECT::New(u"FORM", &file, nullptr, _editObjectTable, _editUserTable));
    _testMode = 0;
    ASSERT_NE(stored, nullptr);
    std::vector<UI_RECT> regions;
    for (UI_WINDOW_OBJECT *child : Children(static_cast<UIW_WINDOW &>(*stored)))
    {
        EXPECT_EQ(child->objectId, ID_STRING) << "no selection group is stored";
        regions.push_back(child->relativeRegion);
    }
    std::sort(regions.begin(), regions.end(),
              [](const UI_RECT &a, const UI_RECT &b) { return a.top < b.top; });
    EXPECT_EQ(regions, before);

    // The group and its members are as they were.
    EXPECT_TRUE(Grouped());
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(window->editGroup->relativeRegion, groupRegion);
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        EXPECT_EQ(members[i]->relativeRegion, inGroup[i]);
        EXPECT_EQ(members[i]->parent, window->editGroup);
    }
}

TEST_F(EditWindowGroup, PastingAGroupUngroupsTheSelectionAndSelectsExactlyThePastedMembers)
{
    CtrlBandTo({Child(1)->region.left, Child(1)->region.top});
    DrainQueue(*input);
    window->currentObject = window->editGroup;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_COPY, 0));
    auto *clipboard = dynamic_cast<TWB_EDIT_GROUP *>(editor->clipboard);
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(Children(*clipboard).size(), 2u);

    std::vector<UI_WINDOW_OBJECT *> selectedBefore = Members();
    EXPECT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_PASTE, 0)), TWB_CMD_EDIT_PASTE);
    ASSERT_TRUE(Grouped());
    const std::vector<UI_WINDOW_OBJECT *> pasted = Members();
    ASSERT_EQ(pasted.size(), 2u);
    for (UI_WINDOW_OBJECT *member : pasted)
        EXPECT_EQ(std::count(selectedBefore.begin(), selectedBefore.end(), member), 0);
    for (UI_WINDOW_OBJECT *old : selectedBefore)
        EXPECT_EQ(old->parent, window) << "the earlier selection is back in the window";
    EXPECT_EQ(window->currentObject, window->editGroup);
    EXPECT_EQ(Children(*window).size(), 4u) << "three strings and the group";
}

// A notebook fills its window's client area: a selection pasted there came below the
// notebook, out of sight, and was stored with the window. The notebook takes no
// selection, as it takes no single object but a page: the paste is refused with the
// warning beep and changes nothing.
TEST_F(EditWindowGroup, ASelectionPastedIntoAWindowThatANotebookFillsIsRefused)
{
    CtrlBandTo({Child(1)->region.left, Child(1)->region.top});
    DrainQueue(*input);
    window->currentObject = window->editGroup;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_COPY, 0));
    ASSERT_NE(dynamic_cast<TWB_EDIT_GROUP *>(editor->clipboard), nullptr);

    TWB_EDIT_MODE_WINDOW *filled = ShownWindow();
    UI_WINDOW_OBJECT *notebook = NewOf(ID_NOTEBOOK);
    ASSERT_EQ(filled->HandleEvent(Payload(SYS_ADD_OBJECT, notebook)), SYS_ADD_OBJECT);
    ASSERT_TRUE(notebook->flags & OBJF_FULL_REGION);
    const auto pages = static_cast<UIW_WINDOW *>(notebook)->Length();
    _fileModified = 0;
    const std::size_t beeps = Beeps();
    EXPECT_EQ(filled->HandleEvent(UI_EVENT(TWB_CMD_EDIT_PASTE, 0)), -1);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(Children(*filled), std::vector<UI_WINDOW_OBJECT *>{notebook}) << "nothing below the notebook";
    EXPECT_EQ(static_cast<UIW_WINDOW *>(notebook)->Length(), pages);
    EXPECT_EQ(filled->editGroup->first, nullptr);
    EXPECT_EQ(_fileModified, 0);
    EXPECT_TRUE(Grouped()) << "the other window keeps its selection";
}

} // namespace

namespace
{

// A selection that reaches the window's edges, pasted: it comes at the window's top left
// corner, its members a margin in from there, and so would reach past the right and the
// last line; it is moved in so that every member shows, as it stood to the others.
TEST_F(EditWindowGroup, APastedSelectionKeepsItsMembersInsideTheWindow)
{
    const UI_RECT client = window->ClientRegion();
    Place(window, NewOf(ID_STRING), 0, 0);
    UI_WINDOW_OBJECT *corner = NewOf(ID_STRING);
    const int width = corner->relativeRegion.right - corner->relativeRegion.left + 1;
    Place(window, corner, static_cast<std::int16_t>(client.right - client.left + 1 - width),
          static_cast<std::int16_t>(client.bottom - client.top));
    Script({Mouse(0x0104, client.left, client.bottom), Mouse(0x1004, client.left, client.bottom)});
    window->HandleEvent(Mouse(0x1104, client.right, client.top));
    DrainQueue(*input);
    ASSERT_TRUE(Grouped());
    std::vector<UI_RECT> copied;
    for (UI_WINDOW_OBJECT *member : Members())
        copied.push_back(member->region);
    window->currentObject = window->editGroup;
    window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_COPY, 0));
    ASSERT_EQ(window->HandleEvent(UI_EVENT(TWB_CMD_EDIT_PASTE, 0)), TWB_CMD_EDIT_PASTE);

    const std::vector<UI_WINDOW_OBJECT *> pasted = Members();
    ASSERT_EQ(pasted.size(), copied.size());
    for (std::size_t i = 0; i < pasted.size(); ++i)
    {
        const UI_RECT &r = pasted[i]->region;
        EXPECT_GE(r.left, client.left) << i;
        EXPECT_GE(r.top, client.top) << i;
        EXPECT_LE(r.right, client.right) << i;
        EXPECT_LE(r.bottom, client.bottom) << i;
        EXPECT_EQ(r.left - pasted[0]->region.left, copied[i].left - copied[0].left) << i;
        EXPECT_EQ(r.top - pasted[0]->region.top, copied[i].top - copied[0].top) << i;
    }
}

} // namespace

namespace
{

// A palette object placed by a click on the selection: the click's cell is where it
// shows, whichever object it lands in.
TEST_F(EditWindowGroup, APaletteObjectPlacedOnTheSelectionShowsAtTheClick)
{
    // A band around the last string: the selection stands well inside the window.
    const UI_RECT client = window->ClientRegion();
    const UI_RECT &last = Child(2)->region;
    Script({Mouse(0x0104, last.left + 1, last.top), Mouse(0x1004, last.left + 1, last.top)});
    window->HandleEvent(Mouse(0x1104, client.left + 1, last.top - 1));
    DrainQueue(*input);
    ASSERT_TRUE(Grouped());
    ASSERT_EQ(Members().size(), 1u);
    ASSERT_GT(window->editGroup->relativeRegion.top, 0);
    window->currentObject = window->editGroup;
    editor->paletteClass = u"UIW_STRING";
    const UI_RECT &g = window->editGroup->region;
    const UI_POINT click = {static_cast<std::int16_t>(g.left + 4), static_cast<std::int16_t>(g.top + 3)};
    window->HandleEvent(UI_EVENT(TWB_EVENT_PLACE_OBJECT, 0x1100, click));
    UI_WINDOW_OBJECT *placed = window->currentObject;
    ASSERT_NE(placed, window->editGroup);
    ASSERT_NE(placed, window);
    EXPECT_EQ(placed->parent, window->editGroup) << "a member of the selection";
    EXPECT_EQ(placed->region.left, click.column);
    EXPECT_EQ(placed->region.top, click.line);
    // And it is drawn there, in the selection grown around it.
    EXPECT_EQ(machine.host.Row(click.line).substr(click.column, 6), "string");

    // A click on a member places beside it in the selection too, at the click.
    const UI_POINT onMember = {static_cast<std::int16_t>(placed->region.left + 2), placed->region.top};
    window->HandleEvent(UI_EVENT(TWB_EVENT_PLACE_OBJECT, 0x1100, onMember));
    UI_WINDOW_OBJECT *beside = window->currentObject;
    ASSERT_NE(beside, placed);
    EXPECT_EQ(beside->parent, window->editGroup);
    EXPECT_EQ(beside->region.left, onMember.column);
    EXPECT_EQ(beside->region.top, onMember.line);
}

} // namespace
