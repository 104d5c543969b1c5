// The selection group: its region around the members as they join and leave, a press on
// a member, its drawing, its stored form, and its class page (sort and align).
#include "tests/editor/window_editor/window_editor_fixture.hpp"

#include "controls/button.hpp"

namespace
{

// Checks the group that holds the editor's selection, whose members keep their window position
// while their stored regions are relative to the group. Members are made loose, in window
// coordinates, and handed to a group, which shifts them on entry and shifts them back on removal.
// Other tests press on a member through a shown window, record what the group draws, and pass it
// through an in-memory store. The page tests select check boxes by number and call apply, which
// rearranges the members of the same group the editor was built on.
class EditGroup : public WINDOW_EDITOR_TEST
{
protected:
    // A string at the window cells (left, top) .. (right, top), not in any window.
    static UI_WINDOW_OBJECT *Member(std::int16_t left, std::int16_t top, std::int16_t right)
    {
        // The top serves as the bottom too, so each member is one line high; Member(10, 5, 19) is
        // ten cells wide. The caller owns it until a group takes it.
        UI_WINDOW_OBJECT *member = NewOf(ID_STRING);
        member->relativeRegion = {left, top, right, top};
        return member;
    }
    // Where the member is in the window's coordinates.
    static UI_RECT InWindow(const TWB_EDIT_GROUP &group, const UI_WINDOW_OBJECT &member)
    {
        // A member's region counts from the group's corner and the group's from the window's, so
        // the two add up: group left 8 and member left 2 give column 10.
        const UI_RECT &g = group.relativeRegion, &m = member.relativeRegion;
        return {static_cast<std::int16_t>(g.left + m.left), static_cast<std::int16_t>(g.top + m.top),
                static_cast<std::int16_t>(g.left + m.right), static_cast<std::int16_t>(g.top + m.bottom)};
    }
};

TEST_F(EditGroup, TheGroupKeepsAMarginOfTwoAroundItsMembersWhoStayInPlace)
{
    TWB_EDIT_GROUP group;
    EXPECT_EQ(group.objectId, ID_EDIT_GROUP);
    EXPECT_EQ(group.objectIds[1], ID_WINDOW);
    EXPECT_TRUE(group.status & OBJS_EDIT_MODE);
    EXPECT_TRUE(group.status & OBJS_DISPLAY_ONLY);
    EXPECT_EQ(group.advancedFlags, OBJA_NO_SIZE);

    UI_WINDOW_OBJECT *a = Member(10, 5, 19);
    group.AddObject(a);
    // Two cells are added on each side: 10 - 2 = 8, 5 - 2 = 3, 19 + 2 = 21 and 5 + 2 = 7. The
    // member's own corner becomes (2, 2).
    EXPECT_EQ(group.relativeRegion, (UI_RECT{8, 3, 21, 7}));
    EXPECT_EQ(a->relativeRegion, (UI_RECT{2, 2, 11, 2}));

    // Overlapping the margin: the group is the union of both widened by 2.
    UI_WINDOW_OBJECT *b = Member(9, 4, 24);
    group.AddObject(b);
    // The new member widened is (7, 2, 26, 6). Joined with (8, 3, 21, 7), only the bottom edge 7
    // is left from the first member.
    EXPECT_EQ(group.relativeRegion, (UI_RECT{7, 2, 26, 7}));
    EXPECT_EQ(InWindow(group, *a), (UI_RECT{10, 5, 19, 5})) << "the first member did not move on the screen";
    EXPECT_EQ(InWindow(group, *b), (UI_RECT{9, 4, 24, 4}));

    // Left of and below the present ones: the origin moves, the offsets grow.
    UI_WINDOW_OBJECT *c = Member(1, 9, 4);
    group.AddObject(c);
    // The third member widened is (-1, 7, 6, 11). The left edge may go below 0 and is not held at
    // the window's border; the first member's offset then becomes 10 - (-1) = 11.
    EXPECT_EQ(group.relativeRegion, (UI_RECT{-1, 2, 26, 11}));
    EXPECT_EQ(a->relativeRegion, (UI_RECT{11, 3, 20, 3}));
    EXPECT_EQ(InWindow(group, *c), (UI_RECT{1, 9, 4, 9}));

    // Taken out, each is back in window coordinates exactly.
    group.RemoveObject(b);
    // A removed member belongs to the caller again, with its region counted from the window, hence
    // the delete after each removal.
    EXPECT_EQ(b->relativeRegion, (UI_RECT{9, 4, 24, 4}));
    delete b;
    // Removing and adding by event must give the same result as the direct calls above.
    EXPECT_EQ(group.HandleEvent(Payload(SYS_REMOVE_OBJECT, a)), SYS_REMOVE_OBJECT);
    EXPECT_EQ(a->relativeRegion, (UI_RECT{10, 5, 19, 5}));
    delete a;
    UI_WINDOW_OBJECT *d = Member(30, 1, 31);
    EXPECT_EQ(group.HandleEvent(Payload(SYS_ADD_OBJECT, d)), SYS_ADD_OBJECT);
    EXPECT_EQ(d->parent, &group);
}

TEST_F(EditGroup, APressOnAMemberIsTheGroupsOwn)
{
    TWB_EDIT_MODE_WINDOW *window = ShownWindow();
    auto *group = new TWB_EDIT_GROUP;
    UI_WINDOW_OBJECT *member = Member(2, 2, 12);
    group->AddObject(member);
    window->AddObject(group);
    // Empties the queue of what showing the window and adding the group posted, so that the events
    // collected later come from the press.
    DrainQueue(*input);
    // A point in screen coordinates, one cell inside the member on its only line, and so inside
    // the group as well.
    const UI_POINT on = {static_cast<std::int16_t>(member->region.left + 1), member->region.top};
    // The interactive move that the press starts ends with the release, in place.
    input->PostEvent(Mouse(0x1000, on.column, on.line), POST_AT_BACK);
    window->HandleEvent(Mouse(0x1100, on.column, on.line));
    bool selected = false;
    for (const UI_EVENT &event : DrainQueue(*input))
        if (event.eventType == TWB_EVENT_SELECT_OBJECT)
        {
            EXPECT_EQ(event.detail.payload, group) << "the group, never its member";
            selected = true;
        }
    EXPECT_TRUE(selected);
}

// A display that notes the rectangles drawn.
struct DRAWN_SCREEN : METRICS_SCREEN
{
    DRAWN_SCREEN() : METRICS_SCREEN(true) {}
    std::int16_t DrawRectangle(std::int32_t, std::int16_t left, std::int16_t top, std::int16_t right,
                               std::int16_t bottom, const UI_COLOR_SET *colours, std::int16_t width,
                               bool fill, bool xorDraw, const UI_RECT *clip) override
    {
        // Nothing is painted. The clip rectangle is copied, since the pointer need not stay valid
        // after the call, and a null clip is noted as an empty rectangle. The colours stay a
        // pointer so that the test can check which set was used.
        drawn.push_back(
            {{left, top, right, bottom}, colours, width, fill, xorDraw, clip ? *clip : UI_RECT{}});
        return 0;
    }
    struct CALL
    {
        UI_RECT area;
        const UI_COLOR_SET *colours;
        std::int16_t width;
        bool fill, xorDraw;
        UI_RECT clip;
    };
    std::vector<CALL> drawn;
};

TEST_F(EditGroup, TheGroupIsDrawnFilledAndFramedInItsColoursWithinTheArea)
{
    DRAWN_SCREEN drawing;
    // The display is shared by all window objects, so the old one is put back before the first
    // ASSERT. Otherwise a failure would leave it pointing at a local screen that no longer exists.
    UI_SCREEN *const saved = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &drawing;
    TWB_EDIT_GROUP group;
    group.region = {4, 4, 20, 9};
    group.clipRegion = {0, 0, 15, 15};
    EXPECT_EQ(group.Draw(UI_EVENT(SYS_REPAINT, 0, UI_RECT{2, 6, 30, 30}), SYS_SHOW_ACTIVE), 0);
    UI_WINDOW_OBJECT::display = saved;
    ASSERT_EQ(drawing.drawn.size(), 1u);
    const DRAWN_SCREEN::CALL &call = drawing.drawn[0];
    EXPECT_EQ(call.area, group.region);
    EXPECT_EQ(call.colours, &TWB_EDIT_GROUP::_groupColors);
    EXPECT_EQ(call.width, 1);
    EXPECT_TRUE(call.fill);
    EXPECT_FALSE(call.xorDraw);
    // The clip is the overlap of the repainted area (2, 6, 30, 30) and the clip region (0, 0, 15,
    // 15), while the area drawn is the group's whole region.
    EXPECT_EQ(call.clip, (UI_RECT{2, 6, 15, 15}));
}

TEST_F(EditGroup, AStoredGroupReadsBackWithItsMembers)
{
    // A group reaches storage only inside the clipboard copy of a window's selection.
    UIW_WINDOW holder(0, 0, 40, 12, 0, 0);
    auto *selection = new TWB_EDIT_GROUP;
    holder.AddObject(selection);
    TWB_EDIT_GROUP &group = *selection;
    group.AddObject(Member(3, 3, 9));
    group.AddObject(Member(3, 5, 9));
    TRV_STORAGE file(u"paste", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    TRV_STORED_OBJECT stored(&file, u"paste", ID_WINDOW, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    group.WriteObject(u"paste", &file, &stored, nullptr, nullptr);
    // Writing leaves the position behind the data; reading has to start again from the beginning.
    stored.position = 0;
    std::unique_ptr<UI_WINDOW_OBJECT> copy(
        group.Factory()(u"paste", &file, &stored, _editObjectTable, _editUserTable));
    auto *read = dynamic_cast<TWB_EDIT_GROUP *>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->objectId, ID_EDIT_GROUP);
    EXPECT_TRUE(read->status & OBJS_EDIT_MODE);
    // Reading the members back must not shift or widen the group a second time.
    EXPECT_EQ(read->relativeRegion, group.relativeRegion);
    ASSERT_EQ(Children(*read).size(), 2u);
    EXPECT_EQ(Children(*read)[1]->relativeRegion, Children(group)[1]->relativeRegion);
}

class EditGroupPage : public EditGroup
{
protected:
    EditGroupPage() : objectEditor(u"TWB_EDIT_GROUP", &group)
    {
        auto *page = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
        // The apply method looks its choices up by these numbers: 15, 16 and 17 align left,
        // centred and right, 20 sorts, and 111 is the one the fill selects when nothing is to
        // change.
        for (std::uint16_t id : {15, 16, 17, 20, 111})
        {
            auto *box = new UIW_BUTTON(0, 0, 10, u"x", BTF_CHECK_BOX, 0);
            box->SetNumberId(id);
            page->AddObject(box);
        }
        objectEditor.notebook->AddObject(page);
        // After the pages the editor made itself.
        std::int16_t index = static_cast<std::int16_t>(objectEditor.notebook->pageCount - 1);
        objectEditor.Query(QUERY_SET_EDIT_PAGE, &index);
    }
    void Choose(std::uint16_t id)
    {
        // Sets the selected flag directly, as no click is handled, so a box chosen earlier stays
        // selected. The ASSERT leaves only this helper, not the test that called it.
        auto *box = static_cast<UI_WINDOW_OBJECT *>(objectEditor.Query(QUERY_FIND_NUMBER_ID, &id));
        ASSERT_NE(box, nullptr);
        box->status |= OBJS_SELECTED;
    }
    std::vector<UI_RECT> Regions()
    {
        std::vector<UI_RECT> regions;
        for (UI_WINDOW_OBJECT *member : Children(group))
            regions.push_back(member->relativeRegion);
        return regions;
    }

    // Declared before the editor, which gets its address in the constructor: members are
    // constructed in this order and destroyed in reverse, so the group outlives the editor.
    TWB_EDIT_GROUP group;
    TWB_OBJECT_EDITOR objectEditor;
};

TEST_F(EditGroupPage, TheFillOffersNoChangeAndThePositionPagesChoices)
{
    objectEditor.FillEditGroupPage(&group);
    EXPECT_EQ(objectEditor.capabilityMasks[0], 0x0001);
    EXPECT_EQ(objectEditor.capabilityMasks[1], 0x1240);
    EXPECT_EQ(objectEditor.capabilityMasks[2], 0x0000);
    std::uint16_t id = 111;
    auto *none = static_cast<UI_WINDOW_OBJECT *>(objectEditor.Query(QUERY_FIND_NUMBER_ID, &id));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->status & OBJS_SELECTED);
    EXPECT_EQ(objectEditor.ApplyEditGroupPage(&group), 0) << "nothing chosen, nothing changed";
    EXPECT_EQ(objectEditor.fillPage, &TWB_OBJECT_EDITOR::FillEditGroupPage) << "the class row's operations";
}

TEST_F(EditGroupPage, SortingOrdersTheMembersByTopThenLeftAndFitsTheGroupAroundThem)
{
    group.AddObject(Member(20, 8, 25));
    group.AddObject(Member(12, 3, 15));
    group.AddObject(Member(4, 8, 9));
    Choose(20);
    EXPECT_EQ(objectEditor.ApplyEditGroupPage(&group), 1);
    // Compared in window coordinates, because the offsets inside the group depend on where its
    // corner lies.
    std::vector<UI_RECT> inWindow;
    for (UI_WINDOW_OBJECT *member : Children(group))
        inWindow.push_back(InWindow(group, *member));
    EXPECT_EQ(inWindow, (std::vector<UI_RECT>{{12, 3, 15, 3}, {4, 8, 9, 8}, {20, 8, 25, 8}}));
    EXPECT_EQ(group.relativeRegion, (UI_RECT{2, 1, 27, 10}));
    EXPECT_EQ(group.compareFunction, nullptr) << "the order is kept, not enforced";
}

TEST_F(EditGroupPage, MembersAreAlignedLeftCentredOrRightWithinTheGroup)
{
    group.AddObject(Member(10, 2, 13)); // 4 wide
    group.AddObject(Member(14, 4, 23)); // 10 wide: the group is 8 .. 25
    ASSERT_EQ(group.relativeRegion, (UI_RECT{8, 0, 25, 6}));
    // The group is 18 columns wide, 0 to 17 inside, and the margin leaves 2 to 15. Left starts at
    // 2. Centred, the narrow member starts at (18 - 4) / 2 = 7 and the wide one at (18 - 10) / 2 =
    // 4. Right ends at 15, so they start at 12 and 6. The lines stay as they were.
    struct CASE
    {
        std::uint16_t box;
        std::vector<UI_RECT> expected;
    } cases[] = {
        {15, {{2, 2, 5, 2}, {2, 4, 11, 4}}},
        {16, {{7, 2, 10, 2}, {4, 4, 13, 4}}},
        {17, {{12, 2, 15, 2}, {6, 4, 15, 4}}},
    };
    for (const CASE &c : cases)
    {
        // Choose only adds a selection, so the box of the previous round has to be cleared or two
        // alignments would be chosen together.
        for (std::uint16_t id : {15, 16, 17})
        {
            auto *box = static_cast<UI_WINDOW_OBJECT *>(objectEditor.Query(QUERY_FIND_NUMBER_ID, &id));
            box->status &= ~OBJS_SELECTED;
        }
        Choose(c.box);
        EXPECT_EQ(objectEditor.ApplyEditGroupPage(&group), 1) << c.box;
        // Each round starts from the positions the last one left, so the result must not depend on
        // where the members stood before.
        EXPECT_EQ(Regions(), c.expected) << c.box;
    }
}

} // namespace
