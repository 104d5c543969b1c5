// Window states on the headless text screen: minimizing to an icon, maximizing,
// restoring, the places of the icons, move and size requests, and the commands a
// container carries out for its child windows.
#include "controls/icon.hpp"
#include "controls/button.hpp"
#include "controls/maxbutton.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/title.hpp"
#include "kernel/window/window.hpp"
#include "tests/controls/frame_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The payload names the window the request is for. A window that finds itself there acts on the
// request; one that finds another object hands it to its current child, so most tests here pass
// the receiving window itself.
UI_EVENT For(EVENT_TYPE type, UI_WINDOW_OBJECT *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}

// A window that tells when it is deleted.
class NOTED_WINDOW : public UIW_WINDOW
{
public:
    // No object flags are set, only the advanced ones the caller passes, so a test can make the
    // window a child window or forbid its closing or deletion.
    NOTED_WINDOW(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                 std::uint16_t advanced, bool *deletedFlag)
        : UIW_WINDOW(left, top, width, height, 0, advanced), deleted(deletedFlag)
    {
    }
    // The flag is written through the pointer during deletion, so a test can learn that the window
    // is gone without touching freed memory.
    ~NOTED_WINDOW() override
    {
        if (deleted) *deleted = true;
    }
    // Null when nobody is to be told. A test that deletes the window itself sets it to null first.
    bool *deleted;
};

class WindowStateTest : public WINDOW_EVENT_TEST
{
protected:
    // A window with a title and, as asked, minimize and maximize buttons.
    std::unique_ptr<UIW_WINDOW> Framed(std::int16_t left, std::int16_t top, const char16_t *title,
                                       bool minimize = true, bool maximize = true)
    {
        // The region is inclusive: 30 columns by 8 lines placed at (5, 3) cover (5, 3, 34, 10),
        // the numbers the restore tests expect.
        auto window = std::make_unique<UIW_WINDOW>(left, top, 30, 8, 0, 0);
        window->AddObject(new UIW_TITLE(title));
        // This button decides whether SYS_MINIMIZE has any effect; without it the window makes no
        // icon and keeps its region.
        if (minimize) window->AddObject(new UIW_MINIMIZE_BUTTON);
        if (maximize) window->AddObject(new UIW_MAXIMIZE_BUTTON);
        return window;
    }
    // Unlike the desktop's own Show, this sends the window its events: set-up first, where a
    // stored state is applied, then attach. Each test calls desktop.Show with the window
    // beforehand. The display is not set here, so a test that wants another one must switch it
    // first.
    static void Show(UI_WINDOW_OBJECT &window)
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    }
    // Query answers with an untyped pointer, which is cast back to the common object class. The
    // result is null while the window has no icon, so tests check it before following it.
    static UI_WINDOW_OBJECT *Icon(UIW_WINDOW &window)
    {
        return static_cast<UI_WINDOW_OBJECT *>(window.Query(QUERY_GET_MINIMIZE_ICON, nullptr, 0));
    }
};

} // namespace

TEST_F(WindowStateTest, MinimizeWithoutAMinimizeButtonDoesNothing)
{
    auto window = Framed(5, 3, u"Plain", false, true);
    desktop.Show({window.get()});
    Show(*window);
    // A copy, not a reference: the comparison at the end needs the region as it was before the
    // request.
    const UI_RECT before = window->relativeRegion;
    window->HandleEvent(For(SYS_MINIMIZE, window.get()));
    EXPECT_FALSE(window->status & OBJS_MINIMIZED);
    EXPECT_EQ(Icon(*window), nullptr);
    EXPECT_EQ(Describe(window->relativeRegion), Describe(before));
}

// The region to restore has to survive a direct change from one state to the other. Minimized, the
// window's region is that of its icon; if maximizing saved that one, a later restore would give a
// window one line high instead of (5, 3, 34, 10).
TEST_F(WindowStateTest, MinimizeAndMaximizeKeepTheRegionToRestore)
{
    // The steps are sent in order to one fresh window per case. The status holds the state bits
    // expected at the end, 0 standing for a restored window.
    struct CASE
    {
        const char *name;
        std::vector<EVENT_TYPE> steps;
        std::uint16_t status; // after the steps
    } cases[] = {
        {"minimize, restore", {SYS_MINIMIZE, SYS_RESTORE}, 0},
        {"maximize, restore", {SYS_MAXIMIZE, SYS_RESTORE}, 0},
        {"minimize, maximize", {SYS_MINIMIZE, SYS_MAXIMIZE}, OBJS_MAXIMIZED},
        {"maximize, minimize", {SYS_MAXIMIZE, SYS_MINIMIZE}, OBJS_MINIMIZED},
        {"minimize, maximize, restore", {SYS_MINIMIZE, SYS_MAXIMIZE, SYS_RESTORE}, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        auto window = Framed(5, 3, u"Notes");
        // The windows themselves are the nodes of this list, and each dies at the end of its pass.
        // Cutting both ends empties the list without deleting anything, so no pass leaves the
        // desktop pointing at a destroyed window.
        desktop.windows.first = desktop.windows.last = nullptr;
        desktop.Show({window.get()});
        Show(*window);
        const UI_RECT original = window->relativeRegion;
        for (EVENT_TYPE step : c.steps)
            window->HandleEvent(For(step, window.get()));
        // Masking leaves other status bits out of the comparison. It also proves that the two
        // states exclude each other: after minimize and maximize, OBJS_MINIMIZED must be cleared
        // again.
        EXPECT_EQ(window->status & (OBJS_MINIMIZED | OBJS_MAXIMIZED), c.status);
        EXPECT_EQ(Describe(window->restoreRegion), Describe(original));
        // In the other cases the window still has its icon's region or the whole screen, so only a
        // restored one can be compared with the original.
        if (c.status == 0)
        {
            EXPECT_EQ(Describe(window->relativeRegion), Describe(original));
        }
        desktop.windows.first = desktop.windows.last = nullptr;
    }
}

TEST_F(WindowStateTest, MaximizedWindowFillsTheScreenAndItsButtonFollows)
{
    auto window = Framed(5, 3, u"Wide");
    desktop.Show({window.get()});
    Show(*window);
    window->HandleEvent(For(SYS_MAXIMIZE, window.get()));
    // The text screen has 80 columns and 25 lines, and the last column and line belong to the
    // rectangle.
    EXPECT_EQ(Describe(window->relativeRegion), "(0, 0, 79, 24)");
    EXPECT_EQ(Describe(window->region), "(0, 0, 79, 24)");
    UI_WINDOW_OBJECT *button = nullptr;
    // Frame buttons are kept in the support list, apart from the window's ordinary children, so
    // the search by number goes there.
    for (UI_LIST_NODE *node = window->supportList.first; node; node = node->next)
        if (static_cast<UI_WINDOW_OBJECT *>(node)->numberId == NUMID_MAXIMIZE)
            button = static_cast<UI_WINDOW_OBJECT *>(node);
    ASSERT_NE(button, nullptr);
    // The button carries the window's state in its own status, and must lose it again on restore.
    EXPECT_TRUE(button->status & OBJS_MAXIMIZED);
    window->HandleEvent(For(SYS_RESTORE, window.get()));
    EXPECT_FALSE(button->status & OBJS_MAXIMIZED);
    EXPECT_EQ(Describe(window->region), "(5, 3, 34, 10)");
}

TEST_F(WindowStateTest, IconsLineUpAlongTheBottomAndStartANewRowWhenFull)
{
    // Titles of 30 characters: two icons fit on a line of 80 columns, the third does not.
    const char16_t *titles[] = {u"First window, thirty character", u"Second window, thirty charact",
                                u"Third window, thirty character"};
    // All three windows start at the same place, so the icons' places can come only from the order
    // of minimizing and the length of the titles.
    std::vector<std::unique_ptr<UIW_WINDOW>> windows;
    for (const char16_t *title : titles)
        windows.push_back(Framed(2, 2, title));
    desktop.Show({windows[0].get(), windows[1].get(), windows[2].get()});
    for (auto &window : windows)
        Show(*window);

    for (auto &window : windows)
        window->HandleEvent(For(SYS_MINIMIZE, window.get()));

    // An icon is as wide as its title; the second title is one character shorter than the others.
    const int width[] = {30, 29, 30};
    EXPECT_EQ(Describe(windows[0]->relativeRegion), "(1, 24, 30, 24)");
    EXPECT_EQ(Describe(windows[1]->relativeRegion), "(32, 24, 60, 24)");
    EXPECT_EQ(Describe(windows[2]->relativeRegion), "(1, 23, 30, 23)");
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        UI_WINDOW_OBJECT *icon = Icon(*windows[i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->IsKindOf(ID_ICON));
        EXPECT_EQ(windows[i]->relativeRegion.Width(), width[i]);
        // A minimized window takes over its icon's rectangle, both in its relative region and in
        // its place on the screen.
        EXPECT_EQ(Describe(icon->region), Describe(windows[i]->relativeRegion));
        EXPECT_EQ(Describe(windows[i]->region), Describe(icon->region));
    }
    // The icon shows the title on the bottom line.
    EXPECT_EQ(Text(24, 1, 5), "First");
}

// An icon goes back to the place it had when its window is minimized again, unless
// another window's icon has taken that place meanwhile: then it lines up anew, and the
// two icons do not lie on each other.
TEST_F(WindowStateTest, AnIconWhosePlaceWasTakenLinesUpAnew)
{
    auto first = Framed(2, 2, u"First");
    auto second = Framed(4, 4, u"Second");
    desktop.Show({first.get(), second.get()});
    Show(*first);
    Show(*second);

    first->HandleEvent(For(SYS_MINIMIZE, first.get()));
    ASSERT_EQ(Describe(first->relativeRegion), "(1, 24, 5, 24)");
    first->HandleEvent(For(SYS_RESTORE, first.get()));
    // Moved by hand, an icon keeps its place.
    Icon(*first)->relativeRegion = {40, 20, 44, 20};
    first->HandleEvent(For(SYS_MINIMIZE, first.get()));
    EXPECT_EQ(Describe(first->relativeRegion), "(40, 20, 44, 20)");
    // Restoring keeps the icon object and its region, which is why the test can set the remembered
    // place by hand on the next line.
    first->HandleEvent(For(SYS_RESTORE, first.get()));
    // Puts the remembered place back on the first slot while the window is open. An icon whose
    // window is open does not reserve its place, so the second window can take it.
    Icon(*first)->relativeRegion = {1, 24, 5, 24};

    second->HandleEvent(For(SYS_MINIMIZE, second.get()));
    ASSERT_EQ(Describe(second->relativeRegion), "(1, 24, 6, 24)") << "the first icon's old place is free";
    first->HandleEvent(For(SYS_MINIMIZE, first.get()));
    // The remembered columns 1 to 5 now lie under the second icon's 1 to 6. Column 7 stays free as
    // the gap, and five letters from column 8 end at 12.
    EXPECT_EQ(Describe(first->relativeRegion), "(8, 24, 12, 24)");
    EXPECT_EQ(Describe(Icon(*first)->relativeRegion), "(8, 24, 12, 24)");
    desktop.windows.first = desktop.windows.last = nullptr;
}

// On the graphics display an icon is as tall as its picture and the title under it: the
// icon a window was given without a title (as the window editor gives a chosen icon) is
// placed with the title it takes when the window is minimized, its title on the screen.
TEST_F(WindowStateTest, OnTheGraphicsDisplayAnIconLiesWithItsTitleAboveTheBottom)
{
    RECORDING_GRAPHICS screen;
    // The display is a static shared by all window objects. It is kept here and put back at the
    // end, because the graphics screen is a local that dies with the test.
    UI_SCREEN *const text = UI_WINDOW_OBJECT::display;
    UI_WINDOW_OBJECT::display = &screen;
    for (const bool given : {false, true})
    {
        SCOPED_TRACE(given ? "an icon given" : "an icon made");
        auto window = std::make_unique<UIW_WINDOW>(40, 40, 200, 100, 0, 0);
        window->AddObject(new UIW_TITLE(u"Untitled"));
        window->AddObject(new UIW_MINIMIZE_BUTTON);
        if (given) window->AddObject(new UIW_ICON(0, 0, nullptr, nullptr, ICF_MINIMIZE_ICON, OBJF_CENTER | OBJF_SUPPORT));
        desktop.windows.first = desktop.windows.last = nullptr;
        desktop.Show({window.get()});
        Show(*window);
        window->HandleEvent(For(SYS_MINIMIZE, window.get()));
        ASSERT_TRUE(window->status & OBJS_MINIMIZED);
        auto *icon = static_cast<UIW_ICON *>(Icon(*window));
        ASSERT_NE(icon, nullptr);
        // The picture's 32 lines and 2 more, a quarter of a cell, then the title's 12.
        EXPECT_EQ(icon->region.Height(), 32 + 2 + 16 / 4 + 12 + 1);
        // The icon's last line is not the screen's last: cellWidth - 1 pixel lines stay free below
        // it.
        EXPECT_EQ(icon->region.bottom, screen.lines - screen.cellWidth);
        // The title is part of the icon's region and ends on the same line, so it cannot run off
        // the bottom.
        EXPECT_EQ(icon->titleRegion.bottom, icon->region.bottom);
        desktop.windows.first = desktop.windows.last = nullptr;
    }
    UI_WINDOW_OBJECT::display = text;
}

TEST_F(WindowStateTest, MinimizingPassesTheFocusToTheNextWindow)
{
    auto front = Framed(2, 2, u"Front");
    auto minimized = Framed(4, 4, u"Gone");
    auto back = Framed(6, 6, u"Back");
    // The list runs from front to back, so the already minimized window is the direct successor of
    // the front one.
    desktop.Show({front.get(), minimized.get(), back.get()});
    for (UIW_WINDOW *window : {front.get(), minimized.get(), back.get()})
        Show(*window);
    minimized->HandleEvent(For(SYS_MINIMIZE, minimized.get()));
    // Forgets what the first minimizing caused, so that the events counted below come from the
    // front window alone.
    desktop.received.clear();

    front->HandleEvent(For(SYS_MINIMIZE, front.get()));
    std::vector<UI_WINDOW_OBJECT *> focus;
    // The window that is to get the focus is handed to the desktop as the payload of
    // SYS_ADD_OBJECT; exactly one such event is expected.
    for (const UI_EVENT &event : desktop.received)
        if (event.eventType == SYS_ADD_OBJECT)
            focus.push_back(static_cast<UI_WINDOW_OBJECT *>(event.detail.payload));
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0], back.get()) << "the minimized window between is passed over";
}

TEST_F(WindowStateTest, RequestsForAnotherObjectGoToTheCurrentChild)
{
    UIW_WINDOW container(0, 0, 80, 25, 0, OBJA_CHILD_WINDOW);
    auto child = Framed(2, 2, u"Child");
    // Framed builds windows without advanced flags, so the child flag is added here, before the
    // container receives the window.
    child->advancedFlags |= OBJA_CHILD_WINDOW;
    // The container takes the window over; the unique_ptr must let go or it would be deleted
    // twice.
    UIW_WINDOW *inner = child.release();
    container.AddObject(inner);
    desktop.Show({&container});
    Show(container);

    // The payload is the child, not the container, so the container passes the request on and
    // returns the child's answer while its own state stays as it is.
    EXPECT_EQ(container.HandleEvent(For(SYS_MAXIMIZE, inner)), SYS_MAXIMIZE);
    EXPECT_TRUE(inner->status & OBJS_MAXIMIZED);
    EXPECT_FALSE(container.status & OBJS_MAXIMIZED);

    // The SYS_CHILD_ commands carry no payload: the container applies them to its current child.
    container.HandleEvent(UI_EVENT(SYS_CHILD_RESTORE, 0));
    EXPECT_FALSE(inner->status & OBJS_MAXIMIZED);

    // Without a current child nobody answers.
    UIW_WINDOW lone(0, 0, 20, 5, 0, 0);
    EXPECT_EQ(lone.HandleEvent(For(SYS_MINIMIZE, inner)), SYS_NONE);
}

// Refused or carried out, a request returns its own type, so the result cannot tell the two apart.
// The Esc can: a tracking loop takes it from the queue, a refusal leaves it there.
TEST_F(WindowStateTest, MaximizedWindowRefusesMoveButAcceptsSize)
{
    auto window = Framed(5, 3, u"Big");
    desktop.Show({window.get()});
    Show(*window);
    window->HandleEvent(For(SYS_MAXIMIZE, window.get()));

    // A tracking loop would take the Esc from the queue.
    Post(Key(KEY_ESC));
    EXPECT_EQ(window->HandleEvent(For(ACT_MOVE, window.get())), ACT_MOVE);
    EXPECT_EQ(Queued().size(), 1u) << "a maximized window is not moved";

    Post(Key(KEY_ESC));
    EXPECT_EQ(window->HandleEvent(For(ACT_SIZE, window.get())), ACT_SIZE);
    EXPECT_TRUE(Queued().empty()) << "a maximized window is sized";

    // The window is still maximized and was sized a moment ago, so the flag alone causes the
    // refusal.
    window->advancedFlags |= OBJA_NO_SIZE;
    Post(Key(KEY_ESC));
    window->HandleEvent(For(ACT_SIZE, window.get()));
    EXPECT_EQ(Queued().size(), 1u) << "OBJA_NO_SIZE refuses sizing";
}

TEST_F(WindowStateTest, WindowLoadedMinimizedIsMinimizedAtSetUpWithoutDrawing)
{
    auto window = Framed(5, 3, u"Stored");
    window->status |= OBJS_MINIMIZED;
    // A stored window arrives with its state bit already set, so the region to go back to has to
    // be supplied with it; set-up must not replace it with the icon's.
    window->restoreRegion = window->relativeRegion;
    desktop.Show({window.get()});
    // Taken after the desktop is shown and before the window is set up, so any cell drawn by
    // either event would show as a difference.
    const std::vector<std::uint16_t> before = Cells();
    Show(*window);
    EXPECT_TRUE(window->status & OBJS_MINIMIZED);
    ASSERT_NE(Icon(*window), nullptr);
    EXPECT_EQ(Describe(window->relativeRegion), "(1, 24, 6, 24)");
    EXPECT_EQ(Cells(), before) << "nothing is drawn while the state is applied";
    // Still the width of the open window, not the 6 columns of the icon.
    EXPECT_EQ(window->restoreRegion.Width(), 30);
}

TEST_F(WindowStateTest, ChildCloseRemovesTheFrontChildAndDeletesItUnlessNoDelete)
{
    for (bool noDelete : {false, true})
    {
        SCOPED_TRACE(noDelete ? "no delete" : "delete");
        UIW_WINDOW container(0, 0, 80, 25, 0, OBJA_CHILD_WINDOW);
        bool deletedBack = false, deletedFront = false;
        auto *back = new NOTED_WINDOW(1, 1, 20, 6, OBJA_CHILD_WINDOW, &deletedBack);
        // Added last, this child is at the end of the container's list, which is the front.
        auto *front = new NOTED_WINDOW(10, 5, 20, 6, OBJA_CHILD_WINDOW | (noDelete ? OBJA_NO_DELETE : 0),
                                       &deletedFront);
        container.AddObject(back);
        container.AddObject(front);
        desktop.windows.first = desktop.windows.last = nullptr;
        desktop.Show({&container});
        Show(container);

        EXPECT_EQ(container.HandleEvent(UI_EVENT(SYS_CHILD_CLOSE, 0)), SYS_CHILD_CLOSE);
        EXPECT_EQ(container.last, back);
        // The child leaves the container in both passes; OBJA_NO_DELETE only decides whether it is
        // deleted as well.
        EXPECT_EQ(deletedFront, !noDelete);
        EXPECT_FALSE(deletedBack);
        if (noDelete)
        {
            // A child closed without deletion belongs to nobody, so the test deletes it. Clearing
            // the pointer first keeps this deletion from being noted as the container's.
            front->deleted = nullptr;
            delete front;
        }
        desktop.windows.first = desktop.windows.last = nullptr;
    }
}

// The list runs from back to front: first is the rearmost child and last the front one. Each step
// moves the first to the end, so a, b becomes b, a and then a, b again.
TEST_F(WindowStateTest, NextChildBringsTheBackChildToTheFront)
{
    UIW_WINDOW container(0, 0, 80, 25, 0, OBJA_CHILD_WINDOW);
    auto *a = new UIW_WINDOW(1, 1, 20, 6, 0, OBJA_CHILD_WINDOW);
    auto *b = new UIW_WINDOW(5, 3, 20, 6, 0, OBJA_CHILD_WINDOW);
    container.AddObject(a);
    container.AddObject(b);
    desktop.Show({&container});
    Show(container);
    ASSERT_EQ(container.last, b);

    container.HandleEvent(UI_EVENT(ACT_NEXT_CHILD, 0));
    EXPECT_EQ(container.last, a);
    EXPECT_EQ(container.first, b);
    container.HandleEvent(UI_EVENT(ACT_NEXT_CHILD, 0));
    EXPECT_EQ(container.last, b);
}

// The window is neither given to the desktop nor attached, so its screenId stays 0. State and
// region must still change, without a cell being drawn.
TEST_F(WindowStateTest, WindowNotOnTheScreenChangesStateWithoutDrawing)
{
    auto window = Framed(5, 3, u"Hidden");
    const std::vector<std::uint16_t> before = Cells();
    window->HandleEvent(For(SYS_MAXIMIZE, window.get()));
    EXPECT_TRUE(window->status & OBJS_MAXIMIZED);
    EXPECT_EQ(window->screenId, 0);
    window->HandleEvent(For(SYS_RESTORE, window.get()));
    EXPECT_FALSE(window->status & OBJS_MAXIMIZED);
    EXPECT_EQ(Describe(window->relativeRegion), "(5, 3, 34, 10)");
    EXPECT_EQ(Cells(), before) << "a window that is not shown is not drawn";
}

// A minimized child window goes behind the open ones, as an icon on the desktop does:
// closing the front child then leaves an open one current, and Ctrl+F6 passes over the
// icons while another child window is open.
class ChildIconTest : public WindowStateTest
{
protected:
    // Child windows A, B and C (C in front); C minimized from its frame button.
    void SetUp() override
    {
        // The base class prepares the screen and the desktop, so it has to run before any window
        // is shown.
        WindowStateTest::SetUp();
        const char16_t *titles[3] = {u"A", u"B", u"C"};
        for (int i = 0; i < 3; ++i)
        {
            // Places the children at (2, 1), (8, 3) and (14, 5). Their order of adding, not their
            // place, puts C in front.
            children[i] = Framed(static_cast<std::int16_t>(2 + 6 * i), static_cast<std::int16_t>(1 + 2 * i),
                                 titles[i])
                              .release();
            children[i]->advancedFlags |= OBJA_CHILD_WINDOW;
            container.AddObject(children[i]);
        }
        desktop.Show({&container});
        Show(container);
        // Goes to the front child C. Afterwards the container's list is C, A, B from back to
        // front, the starting point of each test of this fixture.
        container.HandleEvent(UI_EVENT(SYS_CHILD_MINIMIZE, 0));
        ASSERT_TRUE(c->status & OBJS_MINIMIZED);
    }
    void TearDown() override
    {
        // The container is a member and outlives this call, so it is taken off the desktop's list
        // before the base class clears up.
        desktop.windows.first = desktop.windows.last = nullptr;
        WindowStateTest::TearDown();
    }

    UIW_WINDOW container{0, 0, 80, 25, 0, OBJA_CHILD_WINDOW};
    UIW_WINDOW *children[3] = {};
    // The names are bound to the array's slots, not to windows, so they follow what SetUp stores
    // there. The array must be declared before them.
    UIW_WINDOW *&a = children[0], *&b = children[1], *&c = children[2];
};

TEST_F(ChildIconTest, TheIconGoesBehindTheOpenChildWindows)
{
    EXPECT_EQ(container.last, b) << "the focus passed to the open child before the icon";
    EXPECT_EQ(container.first, c);
}

TEST_F(ChildIconTest, ClosingTheFrontChildLeavesAnOpenOneCurrent)
{
    // Removes B from C, A, B. A, the open child next to it, has to become current rather than the
    // icon.
    container.HandleEvent(UI_EVENT(SYS_CHILD_CLOSE, 0));
    EXPECT_EQ(container.last, a);
    EXPECT_EQ(container.current, a);
    EXPECT_FALSE(a->status & OBJS_MINIMIZED);
}

// An icon brought forward by a press, then left behind the child closed, does not take
// the focus from an open child window behind it.
TEST_F(ChildIconTest, ClosingAChildInFrontOfAnIconLeavesAnOpenOneCurrent)
{
    // Adding a child the container already holds moves it to the front. C, A, B becomes A, B, C
    // and then A, C, B, so the icon lies directly behind the child about to be closed.
    container.AddObject(c);
    container.AddObject(b);
    ASSERT_EQ(container.last, b);
    ASSERT_EQ(container.last->previous, c);
    container.HandleEvent(UI_EVENT(SYS_CHILD_CLOSE, 0));
    // Taking simply the next child in the list would give the icon C; the open A behind it has to
    // be preferred.
    EXPECT_EQ(container.last, a);
    EXPECT_EQ(container.current, a);
}

TEST_F(ChildIconTest, NextChildPassesOverIconsWhileAnotherChildIsOpen)
{
    // C is rearmost and would be next in turn, but it is an icon, so A comes forward; the second
    // step brings B back.
    container.HandleEvent(UI_EVENT(ACT_NEXT_CHILD, 0));
    EXPECT_EQ(container.last, a);
    EXPECT_EQ(container.current, a);
    container.HandleEvent(UI_EVENT(ACT_NEXT_CHILD, 0));
    EXPECT_EQ(container.last, b);

    // With every other child minimized, the icons come in turn.
    container.HandleEvent(UI_EVENT(SYS_CHILD_MINIMIZE, 0));
    // The first command minimized B and passed the focus to A, so this one reaches A and leaves no
    // child open.
    container.HandleEvent(UI_EVENT(SYS_CHILD_MINIMIZE, 0));
    ASSERT_TRUE((a->status & OBJS_MINIMIZED) && (b->status & OBJS_MINIMIZED));
    const UI_LIST_NODE *front = container.last;
    container.HandleEvent(UI_EVENT(ACT_NEXT_CHILD, 0));
    // Which icon comes forward is left open; it only has to be another one than before.
    EXPECT_NE(container.last, front);
}

// A close reaches only a child that is a window and may be closed: in a plain window the
// current object may be its pull-down menu or a field, which stay; a child window with
// OBJA_NO_CLOSE stays in a container and in a plain window alike.
TEST_F(WindowStateTest, ChildCloseReachesOnlyAChildWindowThatMayBeClosed)
{
    // Compares addresses without following the node sought, so the test can ask for an object that
    // may have been removed.
    const auto Holds = [](const UI_LINKED_LIST &list, const UI_LIST_NODE *node)
    {
        for (const UI_LIST_NODE *member = list.first; member; member = member->next)
            if (member == node) return true;
        return false;
    };
    enum class FOCUS
    {
        MENU,
        FIELD,
        CHILD_WINDOW
    };
    struct CASE
    {
        const char *name;
        // Without OBJA_CHILD_WINDOW the window is a plain one, whose current object may be
        // something other than a child window.
        std::uint16_t windowAdvanced; // OBJA_CHILD_WINDOW: a container
        FOCUS focus;
        std::uint16_t childAdvanced;
        bool closed;
    };
    const CASE cases[] = {
        {"plain window, menu current", 0, FOCUS::MENU, 0, false},
        {"plain window, field current", 0, FOCUS::FIELD, 0, false},
        {"plain window, child window current", 0, FOCUS::CHILD_WINDOW, 0, true},
        {"plain window, child window without close", 0, FOCUS::CHILD_WINDOW, OBJA_NO_CLOSE, false},
        {"container, front child", OBJA_CHILD_WINDOW, FOCUS::CHILD_WINDOW, 0, true},
        {"container, front child without close", OBJA_CHILD_WINDOW, FOCUS::CHILD_WINDOW, OBJA_NO_CLOSE, false},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.name);
        UIW_WINDOW window(0, 0, 80, 25, 0, c.windowAdvanced);
        // OBJF_SUPPORT puts the menu in the support list rather than among the children, and the
        // check below looks for it there.
        auto *menu = new UIW_PULL_DOWN_MENU(0, OBJF_SUPPORT | OBJF_FULL_REGION, 0);
        menu->AddObject(new UIW_PULL_DOWN_ITEM(u"&File", 0));
        window.AddObject(menu);
        auto *field = new UIW_BUTTON(1, 1, 10, u"&Go", 0, 0, nullptr, 0, nullptr);
        window.AddObject(field);
        bool deleted = false;
        // The flags are widened to int by the or, hence the cast back. The child flag is present
        // in all cases; only the extra flag varies.
        auto *child = new NOTED_WINDOW(10, 5, 20, 6, static_cast<std::uint16_t>(OBJA_CHILD_WINDOW | c.childAdvanced),
                                       &deleted);
        window.AddObject(child);
        desktop.windows.first = desktop.windows.last = nullptr;
        desktop.Show({&window});
        Show(window);
        // Set after showing, so the focus moves while the child window stays last in the list. A
        // close that took the last child instead of the current object would wrongly delete it.
        if (c.focus == FOCUS::MENU) window.current = menu;
        if (c.focus == FOCUS::FIELD) window.current = field;

        // The command is answered with its own type even when nothing was closed, so the deleted
        // flag carries the real result.
        EXPECT_EQ(window.HandleEvent(UI_EVENT(SYS_CHILD_CLOSE, 0)), SYS_CHILD_CLOSE);
        EXPECT_EQ(deleted, c.closed);
        EXPECT_TRUE(Holds(window.supportList, menu)) << "the pull-down menu stays in the frame";
        EXPECT_TRUE(Holds(window, field)) << "the field stays";
        // Compared only when the child must have stayed; after a close the pointer refers to a
        // deleted window.
        if (!c.closed) { EXPECT_EQ(window.last, child); }
        desktop.windows.first = desktop.windows.last = nullptr;
    }
}
