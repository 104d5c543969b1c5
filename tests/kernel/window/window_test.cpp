// The window's structure: construction and destruction, adding and removing children
// and support objects, which object is current, deleting the children, the free client
// rectangles and the placement of children in them, and the helpers (sorting by text,
// selection, settings, status propagation).
#include "kernel/window/window.hpp"

#include "foundation/i18n/language.hpp"
#include "window_stand_ins.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Window = WINDOW_TEST;

// ---------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------

TEST_F(Window, ConstructionGivesAnEmptyWindowOfItsClass)
{
    // Raw new is right here: a window owns the objects handed to it and deletes them in its own
    // destructor, so the test must neither delete the border nor put it on the stack.
    auto *border = new RECORDER(u"border", ID_BORDER);
    UIW_WINDOW window(2, 3, 30, 8, OBJF_BORDER, OBJA_NO_SIZE, 17, border);

    // The constructor takes left, top, width and height, but a region stores inclusive edges:
    // right is 2 + 30 - 1 = 31 and bottom is 3 + 8 - 1 = 10.
    EXPECT_EQ(window.relativeRegion, (UI_RECT{2, 3, 31, 10}));
    EXPECT_EQ(window.helpContext, 17);
    EXPECT_EQ(window.windowFlags, 0);
    EXPECT_EQ(window.objectId, ID_WINDOW);
    // The kinds are listed from the most derived class to its base, so entry 0 repeats objectId.
    EXPECT_EQ(window.objectIds[0], ID_WINDOW);
    EXPECT_EQ(window.objectIds[1], ID_WINDOW_OBJECT);
    EXPECT_EQ(window.font, 2);
    EXPECT_EQ(window.first, nullptr);
    EXPECT_EQ(window.current, nullptr);
    EXPECT_EQ(window.compareFunction, nullptr);
    EXPECT_EQ(window.clientRects.first, nullptr);
    EXPECT_EQ(window.defaultButton, nullptr);
    EXPECT_EQ(std::u16string(window.TypeName()), u"UIW_WINDOW");
    EXPECT_EQ(window.Factory(), &UIW_WINDOW::New);
    EXPECT_EQ(window.CheckValue(true), 0);

    // The support object given is flagged as one and lands in the support list.
    EXPECT_TRUE(border->flags & OBJF_SUPPORT);
    EXPECT_EQ(Children(window.supportList), std::vector<UI_WINDOW_OBJECT *>{border});
    EXPECT_EQ(border->parent, &window);
    EXPECT_EQ(window.current, nullptr);

    // The window's texts are those of its class.
    ASSERT_NE(window.language, nullptr);
    EXPECT_EQ(std::u16string(window.language->FindText(2)), u"Object %s was not found.");
}

TEST_F(Window, DestructionDeletesSupportObjectsThenChildrenWithoutHidingThem)
{
    {
        // The inner scope ends the window's life before the log is read, since the destructor is
        // what fills it.
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        for (const char16_t *name : {u"child 1", u"support 1", u"child 2", u"support 2"})
        {
            // The name decides the flag. Support objects and children are added alternately, so a
            // log grouped by kind can't simply be the order of adding.
            const bool support = std::u16string(name).starts_with(u"support");
            window.AddObject(new RECORDER(name, 0, support ? OBJF_SUPPORT : 0));
        }
        Show(window, textScreen);
    }
    // Entries here are bare names. A child that was detached first is logged with " (detached)"
    // after its name, as DeleteAll's children are, so the missing suffix is what shows that
    // destruction skipped the detaching.
    EXPECT_EQ(deletionLog, (std::vector<std::u16string>{u"support 1", u"support 2", u"child 1", u"child 2"}));
}

TEST_F(Window, NewByNameOfAMissingWindowIsEmptyAndMarked)
{
    EXPECT_EQ(UI_WINDOW_OBJECT::windowByName, &UIW_WINDOW::New);

    // There is no "MAIN.dat": the window comes back empty and marked, so a load by name
    // gives nothing.
    std::unique_ptr<UI_WINDOW_OBJECT> made(UIW_WINDOW::New(u"MAIN", nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(made, nullptr);
    // New answers an object even when the load fails, so a caller has to test OBJS_READ_ERROR; a
    // null check alone would take the empty window for a loaded one.
    EXPECT_TRUE(made->status & OBJS_READ_ERROR);
    EXPECT_TRUE(made->IsKindOf(ID_WINDOW));
    // An unloaded window still has a usable size: 40 by 10 cells at the origin, which gives the
    // inclusive edges 39 and 9.
    EXPECT_EQ(made->relativeRegion, (UI_RECT{0, 0, 39, 9}));
}

// ---------------------------------------------------------------------------------------
// Adding objects
// ---------------------------------------------------------------------------------------

TEST_F(Window, AddingPutsChildrenAndSupportObjectsInTheirListsOnce)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    EXPECT_EQ(window.AddObject(nullptr), nullptr);

    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b");
    auto *title = new RECORDER(u"title", ID_TITLE, OBJF_SUPPORT);
    auto *border = new RECORDER(u"border", ID_BORDER, OBJF_SUPPORT);
    // The two kinds are mixed on purpose: OBJF_SUPPORT picks the list, and inside each list the
    // order of adding is kept.
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{a, title, b, border})
        EXPECT_EQ(window.AddObject(object), object);

    EXPECT_EQ(Children(window), (std::vector<UI_WINDOW_OBJECT *>{a, b}));
    EXPECT_EQ(Children(window.supportList), (std::vector<UI_WINDOW_OBJECT *>{title, border}));
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{a, b, title, border})
        EXPECT_EQ(object->parent, &window);
    // Not shown: nothing is current until the window is set up.
    EXPECT_EQ(window.current, nullptr);

    // Adding a member again makes it current and does not link it twice.
    EXPECT_EQ(window.AddObject(b), b);
    // Adding a member a second time is how the focus is moved, and many tests below rely on it. It
    // works for support objects as well as for children, so current may point into either list.
    EXPECT_EQ(window.AddObject(border), border);
    EXPECT_EQ(Children(window), (std::vector<UI_WINDOW_OBJECT *>{a, b}));
    EXPECT_EQ(Children(window.supportList), (std::vector<UI_WINDOW_OBJECT *>{title, border}));
    EXPECT_EQ(window.current, border);

    // A child that has since been flagged as a support object stays a child.
    a->flags |= OBJF_SUPPORT;
    // Membership is settled by the list that already holds the object, not by its present flags.
    // Going by the flag alone would link a into the support list while it is still linked as a
    // child.
    EXPECT_EQ(window.AddObject(a), a);
    EXPECT_EQ(Children(window), (std::vector<UI_WINDOW_OBJECT *>{a, b}));
    EXPECT_EQ(Children(window.supportList), (std::vector<UI_WINDOW_OBJECT *>{title, border}));
}

TEST_F(Window, AddingToAShownWindowSetsTheObjectUpAndMayMakeItCurrent)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    // The window is shown while still empty, so each object below is set up by AddObject itself
    // and not by the window's own set-up.
    Show(window, textScreen);

    // The cases share one window, so their order matters: the fourth supplies the current child
    // that the fifth needs in order to be refused.
    struct CASE
    {
        const char *what;
        std::uint16_t flags, advancedFlags;
        bool becomesCurrent;
    } cases[] = {
        {"support object", OBJF_SUPPORT, 0, false},
        {"non-selectable child", OBJF_NON_SELECTABLE, 0, false},
        {"never-current child", 0, OBJA_NEVER_CURRENT, false},
        {"first selectable child", 0, 0, true},
        {"second selectable child", 0, 0, false}, // there is a current child by now
    };
    for (const CASE &c : cases)
    {
        auto *object = new RECORDER(u"object", 0, c.flags, c.advancedFlags, {2, 1, 11, 1});
        // Taken before the object is added, so a row with false means "unchanged": null for the
        // first three rows, the fourth row's child for the fifth.
        UI_LIST_NODE *before = window.current;
        window.AddObject(object);
        // Set-up has to come before attaching, and both are sent whether or not the object may
        // become current.
        EXPECT_EQ(object->Types(), (std::vector<EVENT_TYPE>{SYS_SETUP, SYS_ATTACH})) << c.what;
        EXPECT_EQ(object->screenId, window.screenId) << c.what;
        EXPECT_EQ(window.current, c.becomesCurrent ? object : before) << c.what;
    }
    // A child already shown is not set up again.
    auto *shown = new RECORDER(u"shown");
    // Carrying the window's own screenId is what marks an object as already shown.
    shown->screenId = window.screenId;
    window.AddObject(shown);
    EXPECT_TRUE(shown->received.empty());
}

TEST_F(Window, AFullRegionObjectAddedToAShownWindowTakesItsPartOfTheClientArea)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    Show(window, textScreen);
    // 40 by 10 cells give one free rectangle with inclusive edges 39 and 9; the numbers below
    // start from it.
    ASSERT_EQ(FreeRects(window), (std::vector<UI_RECT>{{0, 0, 39, 9}}));

    // A full-region object fills the highest free rectangle; when nothing is left the
    // window keeps a reserve below it, so that children can still be placed.
    auto *bar = new RECORDER(u"bar", ID_TOOL_BAR, OBJF_SUPPORT | OBJF_FULL_REGION, 0, {0, 0, 39, 0});
    window.AddObject(bar);
    EXPECT_EQ(bar->region, (UI_RECT{0, 0, 39, 9}));
    EXPECT_EQ(FreeRects(window), (std::vector<UI_RECT>{{0, 19, 39, 29}})) << Describe(FreeRects(window));
}

TEST_F(Window, MakingAMemberCurrentMovesTheFocusAndRedrawsIt)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a", 0, 0, 0, {1, 1, 10, 1});
    auto *b = new RECORDER(u"b", 0, 0, 0, {1, 3, 10, 3});
    window.AddObject(a);
    window.AddObject(b);
    Show(window, textScreen);
    // A new current child is drawn in the state of its window, so the window has to be current
    // itself for SYS_SHOW_CURRENT to be the event that b receives.
    window.status |= OBJS_CURRENT;
    // Setting the window up picks the first selectable child, although b was added last. What
    // follows needs a as the old current child, hence the ASSERT.
    ASSERT_EQ(window.current, a);
    a->received.clear();
    b->received.clear();

    window.AddObject(b);
    EXPECT_EQ(window.current, b);
    // The old one loses the focus over the new one's area; the new one is drawn in the
    // window's state over the old one's area.
    EXPECT_EQ(a->Types(), std::vector<EVENT_TYPE>{SYS_LOSE_CURRENT});
    EXPECT_EQ(a->AreaOf(SYS_LOSE_CURRENT), b->region);
    EXPECT_EQ(b->Types(), std::vector<EVENT_TYPE>{SYS_SHOW_CURRENT});
    EXPECT_EQ(b->AreaOf(SYS_SHOW_CURRENT), a->region);
    EXPECT_TRUE(b->status & OBJS_REDRAW);

    // Again: nothing more happens.
    a->received.clear();
    b->received.clear();
    // The object is already current, so the call ends without any event; otherwise repeated calls
    // would make the child flicker.
    window.AddObject(b);
    EXPECT_TRUE(a->received.empty());
    EXPECT_TRUE(b->received.empty());
}

TEST_F(Window, WhichMembersCanBeMadeCurrent)
{
    struct CASE
    {
        const char *what;
        std::int16_t windowKind;
        std::uint16_t flags, advancedFlags;
        bool becomesCurrent;
    } cases[] = {
        {"selectable child", 0, 0, 0, true},
        {"non-selectable child", 0, OBJF_NON_SELECTABLE, 0, false},
        {"never-current child", 0, 0, OBJA_NEVER_CURRENT, false},
        {"non-selectable item of a list", ID_LIST, OBJF_NON_SELECTABLE, 0, true},
        {"never-current item of a list", ID_LIST, 0, OBJA_NEVER_CURRENT, true},
    };
    for (const CASE &c : cases)
    {
        // The window's kind decides whether the two flags count: inside a list even a
        // non-selectable or never-current item can be made current.
        KIND_WINDOW window(u"window", c.windowKind);
        auto *other = new RECORDER(u"other");
        auto *object = new RECORDER(u"object", 0, c.flags, c.advancedFlags);
        window.AddObject(other);
        window.AddObject(object);
        // The window is not shown, so the first two calls only link the objects and current stays
        // null. This call gives other the focus, and the next one asks for object, so a refusal
        // leaves other as the current child.
        window.AddObject(other);
        window.AddObject(object);
        EXPECT_EQ(window.current, c.becomesCurrent ? object : other) << c.what;
        // The old current child is told in any case.
        EXPECT_EQ(other->Count(SYS_LOSE_CURRENT), 1) << c.what;
    }
}

TEST_F(Window, PullDownMenusTakeTheFocusWithoutTheChildLosingIt)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *field = new RECORDER(u"field");
    auto *other = new RECORDER(u"other");
    auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
    window.AddObject(field);
    window.AddObject(other);
    window.AddObject(menu);
    window.AddObject(field);
    // Both children are marked as drawn current while window.current is field alone. Returning
    // from the menu has to clear up exactly this mismatch.
    field->status |= OBJS_CURRENT;
    other->status |= OBJS_CURRENT; // drawn current a moment ago

    // The menu becomes current; the field keeps its look.
    field->received.clear();
    // A pull-down menu borrows the focus: window.current moves to it, but field is sent no
    // SYS_LOSE_CURRENT and so goes on looking current behind the open menu.
    window.AddObject(menu);
    EXPECT_EQ(window.current, menu);
    EXPECT_EQ(field->Count(SYS_LOSE_CURRENT), 0);

    // Leaving the menu for a child: the menu loses the focus, and so does every other
    // child still drawn current.
    other->received.clear();
    // Being drawn current is judged by each child's status, not by window.current: other still
    // carries OBJS_CURRENT and is told to drop it. The field carries it too, but is left out
    // because it is the one receiving the focus.
    window.AddObject(field);
    EXPECT_EQ(window.current, field);
    EXPECT_EQ(menu->Count(SYS_LOSE_CURRENT), 1);
    EXPECT_EQ(other->Count(SYS_LOSE_CURRENT), 1);
    EXPECT_EQ(field->Count(SYS_LOSE_CURRENT), 0);
}

TEST_F(Window, AutoSelectSelectsTheNewCurrentChild)
{
    for (const bool shown : {false, true})
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        window.windowFlags = WINF_AUTO_SELECT;
        auto *a = new RECORDER(u"a");
        auto *b = new RECORDER(u"b");
        window.AddObject(a);
        window.AddObject(b);
        if (shown) Show(window, textScreen);
        // Both passes now start from a as the current child: Show has already chosen it in the
        // second pass, and this call chooses it in the first. Adding b is then a real change of
        // the current child.
        window.AddObject(a);
        window.AddObject(b);
        // A shown child is activated (which selects it); one not shown is only marked.
        EXPECT_EQ(b->Count(ACT_ACTIVATE), shown ? 1 : 0);
        if (!shown)
        {
            EXPECT_TRUE(b->status & OBJS_SELECTED);
        }
    }
}

TEST_F(Window, InsideACallbackTheFocusMovesWithoutDrawing)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b");
    window.AddObject(a);
    window.AddObject(b);
    Show(window, textScreen);
    // Set by hand so that the callback path has a mark to remove from the old child.
    a->status |= OBJS_CURRENT;
    b->received.clear();

    // While this bit is set the focus still moves and a is still told, but b gets no event at all.
    // Its OBJS_REDRAW mark records that the drawing is still owed.
    window.status |= OBJS_IN_CALLBACK;
    window.AddObject(b);
    EXPECT_EQ(window.current, b);
    EXPECT_FALSE(a->status & OBJS_CURRENT);
    EXPECT_EQ(a->Count(SYS_LOSE_CURRENT), 1);
    EXPECT_TRUE(b->received.empty());
    EXPECT_TRUE(b->status & OBJS_REDRAW);
}

TEST_F(Window, ChildWindowsComeToTheFrontWhenAddedOrMadeCurrent)
{
    UIW_WINDOW container(0, 0, 60, 20, 0, OBJA_CHILD_WINDOW);
    Show(container, textScreen);
    // A child window takes over the container's state when it comes to the front, so the container
    // must be current for first and second to be marked OBJS_CURRENT.
    container.status |= OBJS_CURRENT;

    auto *first = new KIND_WINDOW(u"first", 0, {1, 1, 20, 8}, 0, OBJA_CHILD_WINDOW);
    auto *second = new KIND_WINDOW(u"second", 0, {5, 3, 30, 12}, 0, OBJA_CHILD_WINDOW);
    container.AddObject(first);
    EXPECT_EQ(container.current, first);
    EXPECT_TRUE(first->status & OBJS_CURRENT);
    // KIND_WINDOW keeps plain event types in received, so they compare directly, while a RECORDER
    // needs Types(). SYS_DEFINE_AREA comes last, after the window has been set up and attached.
    EXPECT_EQ(first->received, (std::vector<EVENT_TYPE>{SYS_SETUP, SYS_ATTACH, SYS_DEFINE_AREA}));

    // The new child window takes the focus; the one behind it loses it.
    container.AddObject(second);
    EXPECT_EQ(container.current, second);
    EXPECT_TRUE(second->status & OBJS_CURRENT);
    EXPECT_FALSE(first->status & OBJS_CURRENT);
    EXPECT_EQ(first->Count(SYS_LOSE_CURRENT), 1);
    EXPECT_EQ(second->received, (std::vector<EVENT_TYPE>{SYS_SETUP, SYS_ATTACH, SYS_DEFINE_AREA}));

    // Made current again, the first one moves to the end of the list (the front).
    first->received.clear();
    // The list order is the front-to-back order, so making a child window current has to relink
    // it: first, second becomes second, first. The one SYS_DEFINE_AREA below belongs to this move,
    // as the events of its adding were cleared.
    container.AddObject(first);
    EXPECT_EQ(Children(container), (std::vector<UI_WINDOW_OBJECT *>{second, first}));
    EXPECT_EQ(container.current, first);
    EXPECT_EQ(first->Count(SYS_DEFINE_AREA), 1);
    EXPECT_EQ(second->Count(SYS_LOSE_CURRENT), 1);
}

TEST_F(Window, TheListOfAShownComboBoxLaysOutAddedItemsAgain)
{
    KIND_WINDOW combo(u"combo", ID_COMBO_BOX);
    auto *list = new KIND_WINDOW(u"list", ID_VT_LIST, {0, 1, 39, 9});
    list->PushObjectId(ID_LIST);
    combo.AddObject(list);
    Show(combo, textScreen);
    // If the list had no screenId, the item below would carry 0 as well and would not count as
    // already shown, and the test would prove nothing.
    ASSERT_NE(list->screenId, 0);

    auto *item = new RECORDER(u"item");
    item->screenId = list->screenId; // already shown, as an item moved between lists is
    list->AddObject(item);
    // The matching screenId alone would leave the item untouched, as with plain below. In the list
    // of a combo box it is set up and attached again all the same, since it has to find its place
    // among the new neighbours.
    EXPECT_EQ(item->Types(), (std::vector<EVENT_TYPE>{SYS_SETUP, SYS_ATTACH}));

    // Outside a combo box a shown object is left as it is.
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    Show(window, textScreen);
    auto *plain = new RECORDER(u"plain");
    plain->screenId = window.screenId;
    window.AddObject(plain);
    EXPECT_TRUE(plain->received.empty());
}

// ---------------------------------------------------------------------------------------
// Removing objects
// ---------------------------------------------------------------------------------------

TEST_F(Window, RemovingAnswersTheFollowingElementAndLeavesStrangersAlone)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a");
    auto *b = new RECORDER(u"b");
    auto *s1 = new RECORDER(u"s1", 0, OBJF_SUPPORT);
    auto *s2 = new RECORDER(u"s2", 0, OBJF_SUPPORT);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{a, b, s1, s2})
        window.AddObject(object);

    // An object of another window is in neither list: its next link comes back.
    UIW_WINDOW other(0, 0, 10, 5, 0, 0);
    auto *x = new RECORDER(u"x");
    auto *y = new RECORDER(u"y");
    other.AddObject(x);
    other.AddObject(y);
    // The answer is simply the object's next link, here y, even though nothing was removed. A
    // caller can't tell from the result whether the object was a member.
    EXPECT_EQ(window.RemoveObject(x), y);
    EXPECT_EQ(Children(other), (std::vector<UI_WINDOW_OBJECT *>{x, y}));
    EXPECT_EQ(window.RemoveObject(nullptr), nullptr);

    EXPECT_EQ(window.RemoveObject(a), b);
    EXPECT_EQ(window.RemoveObject(s1), s2);
    // Being the last of its list, s2 has no follower, so null here means the end of the list and
    // not a failure.
    EXPECT_EQ(window.RemoveObject(s2), nullptr);
    EXPECT_EQ(Children(window), std::vector<UI_WINDOW_OBJECT *>{b});
    EXPECT_EQ(window.supportList.first, nullptr);
    // A removed object is not deleted.
    EXPECT_TRUE(deletionLog.empty());
    for (RECORDER *removed : {a, s1, s2})
    {
        // Both links are cleared, so a removed object can be added to another window without
        // dragging its old neighbours along.
        EXPECT_EQ(removed->previous, nullptr);
        EXPECT_EQ(removed->next, nullptr);
        // Removal hands ownership back to the caller: the window won't delete these any more.
        delete removed;
    }
}

TEST_F(Window, RemovingAShownChildDetachesIt)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *child = new RECORDER(u"child");
    auto *support = new RECORDER(u"support", 0, OBJF_SUPPORT);
    window.AddObject(child);
    window.AddObject(support);
    Show(window, textScreen);
    window.AddObject(support); // the support object has the focus
    child->received.clear();
    support->received.clear();

    // Ownership is taken just before the removal. The pointer stays valid for the checks below,
    // and the object is deleted once, at the end of the test.
    std::unique_ptr<RECORDER> removedChild(child);
    window.RemoveObject(child);
    EXPECT_EQ(child->Types(), std::vector<EVENT_TYPE>{SYS_DETACH});
    // A screenId of 0 means "not on a screen"; a later AddObject to a shown window would therefore
    // set the child up afresh.
    EXPECT_EQ(child->screenId, 0);

    // A support object is only taken off the screen; the focus goes to the first child.
    auto *next = new RECORDER(u"next");
    // The support object holds the focus, so next does not take it on being added. It becomes
    // current only through the removal below, as the first child left now that child is gone.
    window.AddObject(next);
    std::unique_ptr<RECORDER> removedSupport(support);
    window.RemoveObject(support);
    EXPECT_TRUE(support->received.empty());
    EXPECT_EQ(support->screenId, 0);
    EXPECT_EQ(window.current, next);
}

TEST_F(Window, RemovingForgetsTheObjectEverywhereTheWindowPointsToIt)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *vertical = new RECORDER(u"vertical", ID_SCROLL_BAR, OBJF_SUPPORT);
    auto *horizontal = new RECORDER(u"horizontal", ID_SCROLL_BAR, OBJF_SUPPORT);
    auto *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT);
    auto *button = new RECORDER(u"button", ID_BUTTON);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{vertical, horizontal, icon, button})
        window.AddObject(object);
    // Scroll bars, the minimize icon and the default button are extra pointers beside the two
    // lists, registered through Query. Each one has to be dropped separately when its object
    // leaves.
    window.Query(QUERY_SET_VT_SCROLL_BAR, vertical);
    window.Query(QUERY_SET_HZ_SCROLL_BAR, horizontal);
    window.Query(QUERY_SET_MINIMIZE_ICON, icon);
    window.Query(QUERY_SET_DEFAULT_BUTTON, button);

    for (RECORDER *object : {vertical, horizontal, icon, button})
    {
        window.RemoveObject(object);
        // The objects are deleted before the pointers are checked, so a pointer that was kept
        // would now refer to freed memory.
        delete object;
    }
    EXPECT_EQ(window.verticalScrollBar, nullptr);
    EXPECT_EQ(window.horizontalScrollBar, nullptr);
    EXPECT_EQ(window.minimizeIcon, nullptr);
    // The default button was a child: Enter must not reach a deleted button.
    EXPECT_EQ(window.Query(QUERY_GET_DEFAULT_BUTTON, nullptr), nullptr);
}

TEST_F(Window, RemovingTheCurrentItemOfAComboBoxMovesToANeighbour)
{
    // The follower takes over, and only the last item falls back to its predecessor: of 0, 1, 2,
    // taking out 0 gives 1, taking out 1 gives 2, and taking out 2 gives 1.
    struct CASE
    {
        int removed;  // index of the current item taken out
        int expected; // index of the item current afterwards
    } cases[] = {{0, 1}, {1, 2}, {2, 1}};
    for (const CASE &c : cases)
    {
        KIND_WINDOW combo(u"combo", ID_COMBO_BOX);
        std::vector<RECORDER *> items;
        for (const char16_t *name : {u"0", u"1", u"2"})
        {
            items.push_back(new RECORDER(name));
            combo.AddObject(items.back());
        }
        // The combo box is not shown, so nothing is current yet; this second adding gives the
        // focus to the item about to go.
        combo.AddObject(items[c.removed]);
        std::unique_ptr<RECORDER> removed(items[c.removed]);
        combo.RemoveObject(removed.get());
        EXPECT_EQ(combo.current, items[c.expected]) << c.removed;
    }

    // Any other window has no current child afterwards.
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *a = new RECORDER(u"a");
    window.AddObject(a);
    window.AddObject(new RECORDER(u"b"));
    // With a current and b still in the list, the null below shows that a plain window does not
    // look for a successor by itself.
    window.AddObject(a);
    window.RemoveObject(a);
    delete a;
    EXPECT_EQ(window.current, nullptr);
}

TEST_F(Window, AMenuThatRemembersTheRemovedChildRemembersAnotherInstead)
{
    // The expected values are indexes into children, where 0 is non-selectable, 3 is never current
    // and 4 is the one removed. Searching from the front skips 0 and finds 1; searching from the
    // back skips 3 and finds 2.
    struct CASE
    {
        const char *what;
        std::uint16_t advancedFlags;
        int expected; // index of the child remembered afterwards
    } cases[] = {
        {"plain window: the first selectable child", 0, 1},
        {"container: the last selectable child", OBJA_CHILD_WINDOW, 2},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, c.advancedFlags);
        std::vector<RECORDER *> children = {
            new RECORDER(u"non-selectable", 0, OBJF_NON_SELECTABLE), new RECORDER(u"1"), new RECORDER(u"2"),
            new RECORDER(u"never", 0, 0, OBJA_NEVER_CURRENT), new RECORDER(u"gone")};
        for (RECORDER *child : children)
            window.AddObject(child);
        auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
        window.AddObject(menu);
        // The first call links the menu and the second makes it current, so the removed child is
        // not window.current but only the one the menu remembers.
        window.AddObject(menu);
        // While a menu has the focus, its appObject holds the child to go back to. Left alone, it
        // would point to a deleted object after the removal.
        menu->appObject = children[4];

        std::unique_ptr<RECORDER> gone(children[4]);
        window.RemoveObject(gone.get());
        EXPECT_EQ(menu->appObject, children[c.expected]) << c.what;
        // The replacement is also marked current, so the child that looks current and the child
        // the menu returns to stay the same one.
        EXPECT_TRUE(children[c.expected]->status & OBJS_CURRENT) << c.what;
    }
}

TEST_F(Window, RemovingAChildWindowFromAChildWindowMakesTheFrontOneCurrent)
{
    UIW_WINDOW container(0, 0, 60, 20, 0, OBJA_CHILD_WINDOW);
    auto *a = new KIND_WINDOW(u"a", 0, {0, 0, 9, 4}, 0, OBJA_CHILD_WINDOW);
    auto *b = new KIND_WINDOW(u"b", 0, {0, 0, 9, 4}, 0, OBJA_CHILD_WINDOW);
    auto *c = new KIND_WINDOW(u"c", 0, {0, 0, 9, 4}, 0, OBJA_CHILD_WINDOW);
    container.AddObject(a);
    container.AddObject(b);
    container.AddObject(c);
    // The reordering separates the two possible rules: b's neighbour in the order of adding was a,
    // but in the list a, c, b the front one after the removal is c.
    container.AddObject(b); // b to the front: a, c, b
    std::unique_ptr<KIND_WINDOW> removed(b);
    container.RemoveObject(b);
    EXPECT_EQ(container.current, c);
}

// ---------------------------------------------------------------------------------------
// Deleting the children
// ---------------------------------------------------------------------------------------

TEST_F(Window, DeleteAllDetachesAndDeletesTheChildrenOnly)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
    auto *a = new RECORDER(u"a", ID_BUTTON);
    window.AddObject(menu);
    window.AddObject(a);
    window.AddObject(new RECORDER(u"b"));
    window.Query(QUERY_SET_DEFAULT_BUTTON, a);
    // The menu has the focus and remembers the child it came from.
    window.AddObject(menu);
    // The menu and the default button both point to a, so DeleteAll has to clear two references
    // besides emptying the list.
    menu->appObject = a;

    window.DeleteAll();
    // The suffix shows that each child was detached before it was deleted, unlike in the window's
    // destructor. The menu is missing from the log because support objects survive DeleteAll.
    EXPECT_EQ(deletionLog, (std::vector<std::u16string>{u"a (detached)", u"b (detached)"}));
    EXPECT_EQ(window.first, nullptr);
    EXPECT_EQ(window.defaultButton, nullptr);
    EXPECT_EQ(Children(window.supportList), std::vector<UI_WINDOW_OBJECT *>{menu});
    // The menu no longer points to a deleted child.
    EXPECT_EQ(menu->appObject, nullptr);

    // The child list's own DeleteAll is the window's.
    deletionLog.clear();
    window.AddObject(new RECORDER(u"c"));
    // Called through the base class, the window's own version must still run. The plain list
    // version would know nothing of detaching, and the suffix in the log would be missing.
    static_cast<UI_LINKED_LIST &>(window).DeleteAll();
    EXPECT_EQ(deletionLog, std::vector<std::u16string>{u"c (detached)"});
    EXPECT_EQ(window.first, nullptr);
}

// ---------------------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------------------

TEST_F(Window, AWindowWithoutParentOrATemporaryOnePlacesItself)
{
    // The two passes are the two ways to qualify: the first window has no parent, the second has
    // one but is temporary.
    for (const std::uint16_t advanced : {std::uint16_t{0}, OBJA_TEMPORARY})
    {
        UIW_WINDOW parent(0, 0, 80, 25, 0, 0);
        UIW_WINDOW window(3, 2, 20, 6, 0, advanced);
        // The parent is set without linking the window into it, because the window lives on the
        // stack and must not be deleted by its parent.
        if (advanced) window.parent = &parent;
        // The region is wiped so that the result can only come from the relative region: 3 + 20 -
        // 1 = 22 and 2 + 6 - 1 = 7.
        window.region = {0, 0, 0, 0};
        // A leftover free rectangle from an earlier layout; placing the window has to throw it
        // away, as it described the old area.
        window.clientRects.InsertBefore(nullptr, new UI_RECT_NODE(7, 0, 0, 5, 5));
        window.PlaceChild(&window);
        EXPECT_EQ(window.region, (UI_RECT{3, 2, 22, 7}));
        EXPECT_EQ(window.clipRegion, window.region);
        EXPECT_EQ(window.clientRects.first, nullptr);
    }
}

TEST_F(Window, ChildrenArePlacedInTheFreeRectangles)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    // The clip ends at column 30 while the free rectangles reach 39, so a child's region and its
    // clip region must come out different.
    window.clipRegion = {0, 0, 30, 11};
    window.scrollRegion = {-2, -1, 0, 0};
    // The order is deliberately not by position: the highest rectangle (top 1) is inserted last
    // and the lowest (top 10) in the middle, so taking the first or last node would fail.
    for (const UI_RECT &free : {UI_RECT{0, 5, 39, 9}, UI_RECT{0, 10, 39, 11}, UI_RECT{5, 1, 39, 4}})
        window.clientRects.InsertBefore(nullptr, new UI_RECT_NODE(2, free));

    // The plain child starts from the highest rectangle's corner (5, 1) and the scroll offset (-2,
    // -1): left 5 + 1 - 2 = 4, top 1 + 1 - 1 = 1, right 5 + 8 - 2 = 11. The full-region rows take
    // their rectangle whole, without the offset. Each clip is the chosen rectangle cut to the
    // window's clip, so 39 becomes 30. OBJF_RIGHT picks the lowest rectangle only together with
    // OBJF_FULL_REGION.
    struct CASE
    {
        const char *what;
        std::uint16_t flags;
        UI_RECT relative, region, clip;
    } cases[] = {
        // Relative to the highest free rectangle, plus the scroll offset.
        {"plain child", 0, {1, 1, 8, 1}, {4, 1, 11, 1}, {5, 1, 30, 4}},
        {"right-aligned child", OBJF_RIGHT, {0, 0, 3, 0}, {3, 0, 6, 0}, {5, 1, 30, 4}},
        // A full-region object fills the highest, a bar at the bottom the lowest one.
        {"full-region child", OBJF_FULL_REGION, {0, 0, 0, 0}, {5, 1, 39, 4}, {5, 1, 30, 4}},
        {"status bar", OBJF_RIGHT | OBJF_FULL_REGION, {0, 0, 0, 0}, {0, 10, 39, 11}, {0, 10, 30, 11}},
    };
    for (const CASE &c : cases)
    {
        RECORDER object(u"object", 0, c.flags);
        object.relativeRegion = c.relative;
        // The object is on the stack and never linked into the window, so its parent is lent for
        // the call and taken back before it is destroyed.
        object.parent = &window;
        window.PlaceChild(&object);
        EXPECT_EQ(object.region, c.region) << c.what << ": " << Describe(object.region);
        EXPECT_EQ(object.clipRegion, c.clip) << c.what << ": " << Describe(object.clipRegion);
        object.parent = nullptr;
    }
}

TEST_F(Window, WithoutFreeRectanglesTheWindowsRegionIsTheFirst)
{
    struct CASE
    {
        const char *what;
        bool textDisplay;
        std::uint16_t flags, advancedFlags;
        UI_RECT free;
    } cases[] = {
        {"text display", true, OBJF_BORDER, 0, {10, 5, 49, 14}},
        {"graphics display, border", false, OBJF_BORDER, 0, {11, 6, 48, 13}},
        {"graphics display, no border", false, 0, 0, {10, 5, 49, 14}},
        {"temporary window on the text display", true, OBJF_BORDER, OBJA_TEMPORARY, {11, 6, 48, 13}},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT::display = c.textDisplay ? &textScreen : &graphicsScreen;
        // The window is built with a size of 1 by 1 and its region is set afterwards, so the free
        // rectangle can be seen to come from region and not from the size given here.
        UIW_WINDOW window(0, 0, 1, 1, c.flags, c.advancedFlags);
        window.region = {10, 5, 49, 14};
        window.clipRegion = window.region;
        window.screenId = 6;
        RECORDER child(u"child");
        child.relativeRegion = {0, 0, 4, 0};
        child.parent = &window;
        window.PlaceChild(&child);
        // With no free rectangles PlaceChild makes the first one itself. A border costs one unit
        // on every side, {10, 5, 49, 14} to {11, 6, 48, 13}, except on the text display, where
        // only the temporary window loses it.
        EXPECT_EQ(FreeRects(window), std::vector<UI_RECT>{c.free})
            << c.what << ": " << Describe(FreeRects(window));
        // The new rectangle is tagged with the window's own screenId, here 6.
        EXPECT_EQ(static_cast<const UI_RECT_NODE *>(window.clientRects.first)->ownerId, 6u);
        EXPECT_EQ(child.region,
                  (UI_RECT{c.free.left, c.free.top, static_cast<std::int16_t>(c.free.left + 4), c.free.top}))
            << c.what;
        child.parent = nullptr;
    }
}

TEST_F(Window, TheFreeRectanglesStartFromTheRegionLessTheBorderWhereTheWindowDrawsIt)
{
    // Three amounts are possible: nothing, one unit on every side, or, for a table record on the
    // graphics display, one unit at the right and bottom only, {0, 0, 38, 8}. The kind of window
    // and the display decide together, so a change to one rule should be checked against all rows.
    struct CASE
    {
        const char *what;
        bool textDisplay;
        std::int16_t kind;
        std::uint16_t flags, advancedFlags;
        UI_RECT free;
    } cases[] = {
        {"text display: the border is a support object", true, 0, OBJF_BORDER, 0, {0, 0, 39, 9}},
        {"text display: a pop-up menu draws its own", true, ID_POP_UP_MENU, OBJF_BORDER, 0, {1, 1, 38, 8}},
        {"text display: a temporary window too", true, 0, OBJF_BORDER, OBJA_TEMPORARY, {1, 1, 38, 8}},
        {"graphics display: inset", false, 0, OBJF_BORDER, 0, {1, 1, 38, 8}},
        {"graphics display without border", false, 0, 0, 0, {0, 0, 39, 9}},
        {"graphics display: a table record", false, ID_TABLE_RECORD, OBJF_BORDER, 0, {0, 0, 38, 8}},
        {"graphics display: a table header", false, ID_TABLE_HEADER, OBJF_BORDER, 0, {1, 1, 38, 8}},
        {"text display: a table record", true, ID_TABLE_RECORD, OBJF_BORDER, 0, {0, 0, 39, 9}},
    };
    for (const CASE &c : cases)
    {
        UI_WINDOW_OBJECT::display = c.textDisplay ? &textScreen : &graphicsScreen;
        KIND_WINDOW window(u"window", c.kind, {0, 0, 39, 9}, c.flags, c.advancedFlags);
        // The window has no members, so nothing is cut off and the free list shows the starting
        // area itself.
        window.LayOutObjects(UI_EVENT(SYS_RELAYOUT, 0));
        EXPECT_EQ(FreeRects(window), std::vector<UI_RECT>{c.free})
            << c.what << ": " << Describe(FreeRects(window));
    }
}

// A border: places itself one cell inside the window's edge.
struct FRAME_STAND_IN : RECORDER
{
    using RECORDER::RECORDER;
    // The base class goes first, so that the event is recorded and the region set here is not
    // overwritten afterwards.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        const EVENT_TYPE result = RECORDER::HandleEvent(event);
        // This reads the parent's region, so the window must have its own region before its
        // members are attached.
        if (event.eventType == SYS_ATTACH) region = Inset(parent->region);
        return result;
    }
    // For the window below, {0, 0, 39, 11} becomes {1, 1, 38, 10}.
    static UI_RECT Inset(const UI_RECT &r)
    {
        return {static_cast<std::int16_t>(r.left + 1), static_cast<std::int16_t>(r.top + 1),
                static_cast<std::int16_t>(r.right - 1), static_cast<std::int16_t>(r.bottom - 1)};
    }
};

// A bar: given the free rectangle, keeps its top line (or its bottom line) of it.
struct BAR_STAND_IN : RECORDER
{
    BAR_STAND_IN(std::u16string name, std::int16_t kind, std::uint16_t objectFlags, bool atBottom)
        : RECORDER(std::move(name), kind, objectFlags), bottom(atBottom)
    {
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        const EVENT_TYPE result = RECORDER::HandleEvent(event);
        if (event.eventType == SYS_ATTACH) region.top = region.bottom = bottom ? region.bottom : region.top;
        return result;
    }
    bool bottom;
};

TEST_F(Window, SupportObjectsAndFullRegionChildrenTakeTheirPartOfTheClientArea)
{
    UI_WINDOW_OBJECT::display = &textScreen;
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    // The window is given a screenId and a clip region by hand instead of being shown, so that the
    // layout is run once, by the explicit call below.
    window.screenId = 2;
    window.clipRegion = window.region;
    // The frame's inside becomes the whole client area; the menu bar takes its top line,
    // the status bar its bottom line, and a full-region list what is left.
    auto *border = new FRAME_STAND_IN(u"border", ID_BORDER, OBJF_SUPPORT, OBJA_FRAME);
    auto *menu = new BAR_STAND_IN(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT | OBJF_FULL_REGION, false);
    // OBJF_RIGHT together with OBJF_FULL_REGION makes the status bar take the lowest free
    // rectangle instead of the highest.
    auto *status =
        new BAR_STAND_IN(u"status", ID_STATUS_BAR, OBJF_SUPPORT | OBJF_FULL_REGION | OBJF_RIGHT, true);
    auto *list = new KIND_WINDOW(u"list", ID_VT_LIST, {0, 0, 0, 0}, OBJF_FULL_REGION);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{border, menu, status, list})
        window.AddObject(object);

    window.LayOutObjects(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(menu->region, (UI_RECT{1, 1, 38, 1}));
    EXPECT_EQ(status->region, (UI_RECT{1, 10, 38, 10}));
    EXPECT_EQ(list->region, (UI_RECT{1, 2, 38, 9}));
    // Nothing is left: the window keeps a reserve below the last cut.
    EXPECT_EQ(FreeRects(window), (std::vector<UI_RECT>{{1, 19, 38, 29}})) << Describe(FreeRects(window));

    // On a graphics display the inside of the frame loses one more unit on every side.
    UI_WINDOW_OBJECT::display = &graphicsScreen;
    // Without OBJF_FULL_REGION these members cut nothing off, so the free list shows the frame's
    // inside alone: {1, 1, 38, 10} less one unit on every side is {2, 2, 37, 9}.
    menu->flags &= ~OBJF_FULL_REGION;
    status->flags &= ~OBJF_FULL_REGION;
    list->flags &= ~OBJF_FULL_REGION;
    window.LayOutObjects(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(FreeRects(window), (std::vector<UI_RECT>{{2, 2, 37, 9}})) << Describe(FreeRects(window));

    // Minimized, the members are placed far off the screen at the window's restored size.
    window.status |= OBJS_MINIMIZED;
    // The restored size is 23 - 4 + 1 = 20 by 9 - 4 + 1 = 6, so the area at 2000 runs to 2019 and
    // 2005. The position (4, 4) plays no part.
    window.restoreRegion = {4, 4, 23, 9};
    // The border no longer counts as a frame, so its region does not replace the starting area and
    // the numbers below are the restored size unchanged.
    border->advancedFlags &= ~OBJA_FRAME;
    window.LayOutObjects(UI_EVENT(SYS_RELAYOUT, 0));
    EXPECT_EQ(FreeRects(window), (std::vector<UI_RECT>{{2000, 2000, 2019, 2005}}));
    EXPECT_EQ(list->region.left, 2000);
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

TEST_F(Window, SortedWindowsOrderTheirChildrenByText)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.windowFlags = WINF_SORTED;
    // The flag was set after construction, when the compare function had already been left null,
    // so the class set-up has to run again to install it. It must also run before the first child
    // is added, because sorting happens on insertion.
    window.Query(QUERY_INIT_CLASS, nullptr, ID_WINDOW);
    ASSERT_EQ(window.compareFunction, &UIW_WINDOW::CompareText);

    // The vector type is spelled out because a bare braced list mixing string literals with
    // nullptr has no common type to deduce.
    for (const char16_t *text :
         std::vector<const char16_t *>{u"pear", u"", u"apple", u"zucchini", nullptr, u"fig"})
    {
        auto *item = new RECORDER(text ? text : u"<none>");
        if (text) item->WithText(text);
        window.AddObject(item);
    }
    std::vector<std::u16string> order;
    for (UI_WINDOW_OBJECT *child : Children(window))
        order.push_back(static_cast<RECORDER *>(child)->name);
    // A child without text sorts first; an empty text is a text.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"<none>", u"", u"apple", u"fig", u"pear", u"zucchini"}));

    RECORDER none(u"none"), some(u"some");
    some.WithText(u"a");
    // A missing text on the left gives -1 whatever stands on the right, even another missing text.
    // The result 0 is reserved for two texts that are equal.
    EXPECT_EQ(UIW_WINDOW::CompareText(&none, &none), -1);
    EXPECT_EQ(UIW_WINDOW::CompareText(&none, &some), -1);
    EXPECT_EQ(UIW_WINDOW::CompareText(&some, &none), 1);
    EXPECT_EQ(UIW_WINDOW::CompareText(&some, &some), 0);
}

TEST_F(Window, ClearSelectionKeepsOnlyTheGivenChildSelected)
{
    // The third row shows that ClearSelection never selects: a given child that was unselected
    // stays so while the others are cleared. With WINF_MULTI_SELECT the call leaves every
    // selection alone.
    struct CASE
    {
        const char *what;
        std::uint16_t windowFlags;
        int keep;           // index given, -1 for null (the current child)
        bool keepSelected;  // whether the one kept is selected
        bool othersCleared; // whether the other selected children lose the selection
    } cases[] = {
        {"given child", 0, 1, true, true},
        {"null: the current child", 0, -1, true, true},
        {"child not selected", 0, 1, false, false},
        {"multiple selection", WINF_MULTI_SELECT, 1, true, false},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        window.windowFlags = c.windowFlags;
        std::vector<RECORDER *> children;
        for (const char16_t *name : {u"0", u"1", u"2"})
        {
            children.push_back(new RECORDER(name));
            window.AddObject(children.back());
            children.back()->status |= OBJS_SELECTED;
        }
        // Child 1 is made current so that passing null and passing index 1 mean the same child,
        // and one set of checks serves all rows.
        window.AddObject(children[1]);
        if (!c.keepSelected) children[1]->status &= ~OBJS_SELECTED;
        window.ClearSelection(c.keep < 0 ? nullptr : children[c.keep]);
        for (int i : {0, 2})
        {
            EXPECT_EQ((children[i]->status & OBJS_SELECTED) == 0, c.othersCleared) << c.what;
            // A repaint goes only to children whose look has changed, so the count follows the
            // cleared selection: 1 when it was cleared, 0 otherwise.
            EXPECT_EQ(children[i]->Count(SYS_REPAINT), c.othersCleared ? 1 : 0) << c.what;
        }
        EXPECT_EQ((children[1]->status & OBJS_SELECTED) != 0, c.keepSelected) << c.what;
        EXPECT_EQ(children[1]->Count(SYS_REPAINT), 0) << c.what;
    }
}

TEST_F(Window, ChangedFlagsTakeEffectAtOnceOnAShownWindow)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    auto *child = new RECORDER(u"child");
    window.AddObject(child);

    // Not on the screen: nothing to redo.
    window.Query(QUERY_FLAGS_CHANGED, nullptr, ID_WINDOW);
    EXPECT_TRUE(child->received.empty());

    Show(window, textScreen);
    child->received.clear();
    window.Query(QUERY_FLAGS_CHANGED, nullptr, ID_WINDOW);
    const std::vector<EVENT_TYPE> types = child->Types();
    // More events may follow, depending on the layout, so only the first two are fixed. The ASSERT
    // also guards the two index accesses below.
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], SYS_SETUP);
    EXPECT_EQ(types[1], SYS_ATTACH);
}

TEST_F(Window, PropagateStatusMarksTheObjectAndEveryAncestor)
{
    UIW_WINDOW outer(0, 0, 40, 10, 0, 0);
    // The inner window is on the heap because adding it passes it to outer, which deletes it
    // together with the field inside.
    auto *inner = new UIW_WINDOW(0, 0, 20, 5, 0, 0);
    auto *field = new RECORDER(u"field");
    outer.AddObject(inner);
    inner->AddObject(field);
    // The function is static and climbs the parent links from the object given, so a read error
    // deep inside can be seen on the outermost window.
    UIW_WINDOW::PropagateStatus(field, OBJS_READ_ERROR);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{field, inner, &outer})
        EXPECT_TRUE(object->status & OBJS_READ_ERROR);
    // Null is accepted and ends the climb at once; getting past this call is the whole check.
    UIW_WINDOW::PropagateStatus(nullptr, OBJS_READ_ERROR);
}

} // namespace
