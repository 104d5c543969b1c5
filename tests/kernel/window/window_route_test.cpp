// The routing of input inside a window: which object a mouse event reaches and which
// one it makes current, the focus order of Tab, Shift-Tab, Home and End, Enter and the
// default button, the menu key and Esc, help, hot keys, Ctrl-Space, the drag-over
// images of lists, and a minimized window's icon.
#include "kernel/window/window.hpp"

#include "window_members_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The high byte of each code is the key and the low byte its character, as the PC BIOS delivers
// keys. Tab and Shift-Tab are both key 0x0F, with character 9 and character 0. The Alt letters
// carry character 0 as well, so a window can tell the letter of KEY_ALT_S only from the 0x1F in
// the high byte.
constexpr std::uint16_t KEY_TAB = 0x0F09;
constexpr std::uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr std::uint16_t KEY_HOME = 0x4700;
constexpr std::uint16_t KEY_END = 0x4F00;
constexpr std::uint16_t KEY_F10 = 0x4400;
constexpr std::uint16_t KEY_SPACE = 0x3920;
constexpr std::uint16_t KEY_ALT_A = 0x1E00;
constexpr std::uint16_t KEY_ALT_N = 0x3100;
constexpr std::uint16_t KEY_ALT_Q = 0x1000;
constexpr std::uint16_t KEY_ALT_S = 0x1F00;
constexpr std::uint16_t KEY_ALT_DOWN = 0xA000;

// The tables hold expected objects as text, so a failed comparison prints names instead of
// addresses. The casts look at the dynamic type; a PROBE is caught by the first one because it is
// a RECORDER too. Each 16-bit unit of the name is converted to one char by itself, which keeps a
// name intact only while it is plain ASCII.
std::string Name(const UI_WINDOW_OBJECT *object)
{
    if (!object) return "none";
    if (const auto *recorder = dynamic_cast<const RECORDER *>(object))
        return std::string(recorder->name.begin(), recorder->name.end());
    if (const auto *window = dynamic_cast<const KIND_WINDOW *>(object))
        return std::string(window->name.begin(), window->name.end());
    return "?";
}

// The base class supplies the screen, the mouse, the desktop and the recording objects; this class
// adds shorthands for the events the tests send. A test builds a window, shows it, sets the state
// it needs and then calls HandleEvent directly, so the answer and the objects reached come from
// that one call.
class WindowRouting : public WINDOW_EVENT_TEST
{
protected:
    // Google Test constructs a new fixture for each test, so the log starts empty every time.
    WindowRouting() { deletionLog.clear(); }

    void Show(UIW_WINDOW &window) { ShowOn(window, *screen); }
    // Builds any pointer event, not just a press: the tests pass releases, drags and moves as the
    // type too. The code stays 0 unless a test is about a button being held, as in the tracking
    // test with 0x1100 and 0x0100.
    static UI_EVENT Press(EVENT_TYPE type, std::int16_t column, std::int16_t line, std::uint16_t code = 0)
    {
        return UI_EVENT(type, code, UI_POINT{column, line});
    }
    // The key information repeats the low byte of the code as the character. KEY_ALT_S, 0x1F00,
    // gives 0, while KEY_SPACE, 0x3920, gives 0x20, the space itself.
    static UI_EVENT AltKey(std::uint16_t code)
    {
        return UI_EVENT(DEV_KEYBOARD, code,
                        UI_KEY_INFO{SHIFT_STATE_ALT, static_cast<std::uint16_t>(code & 0xFF)});
    }
    // The result can be a child, a support object such as the scroll bar, or null when nothing is
    // current. The cast is unchecked and relies on the list holding window objects only.
    static UI_WINDOW_OBJECT *Current(const UIW_WINDOW &window)
    {
        return static_cast<UI_WINDOW_OBJECT *>(window.current);
    }
};

// ---------------------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------------------

// A window (0, 0, 39, 11) framed by a border whose inside is (1, 1, 38, 10), a scroll bar
// on its right, an icon over the first field, two overlapping fields, a prompt that
// cannot be selected and a plain field.
constexpr EVENT_TYPE FRAME_ANSWER = 66;

// The members are created by their initializers in the order declared, before the constructor body
// adds them, so All() is complete by then. They are handed to the window, and nothing here deletes
// them. Tests call Show first and Frame second.
struct MOUSE_WINDOW
{
    MOUSE_WINDOW()
    {
        // The order of adding is part of the set-up: first is the first selectable child and so is
        // current once the window is shown, and second comes after first, which settles who gets a
        // press where the two overlap.
        for (RECORDER *member : All())
            window.AddObject(member);
    }
    // The support objects, then the children, in the order added.
    std::vector<RECORDER *> All() const { return {frame, bar, icon, first, second, prompt, last}; }
    // The border makes its region the inside of the frame once it is placed.
    void Frame()
    {
        // This leaves a band one cell wide that belongs to the window but lies outside the region
        // of the frame. The point (0, 5) is in that band, since 0 is left of column 1.
        frame->region = {1, 1, 38, 10};
        // Set only now, so that the events sent while the window is being shown still get the
        // frame's ordinary answer. No other object here answers 66, which identifies the frame in
        // the result.
        frame->answerAll = FRAME_ANSWER;
    }

    UIW_WINDOW window{0, 0, 40, 12, 0, 0};
    PROBE *frame =
        new PROBE(u"frame", ID_BORDER, OBJF_SUPPORT | OBJF_FULL_REGION, OBJA_FRAME | OBJA_NEVER_CURRENT);
    RECORDER *bar = new RECORDER(u"bar", ID_SCROLL_BAR, OBJF_SUPPORT, 0, {37, 1, 38, 10});
    // It covers columns 2 to 5 of the first field's line. A press at (3, 2) is inside both, and
    // the table below expects the field to win although the icon is a support object.
    RECORDER *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT, 0, {2, 2, 5, 2});
    RECORDER *first = new RECORDER(u"first", 0, 0, 0, {1, 2, 10, 2});
    RECORDER *second = new RECORDER(u"second", 0, 0, 0, {5, 2, 15, 3});
    RECORDER *prompt = new RECORDER(u"prompt", 0, OBJF_NON_SELECTABLE, 0, {20, 5, 25, 5});
    RECORDER *last = new RECORDER(u"last", 0, 0, 0, {20, 7, 25, 7});
};

// A press is delivered to one object at most, and being reached and becoming current are separate
// results. The frame answers without taking the focus, and a prompt in edit mode receives the
// press while the first field stays current. At (7, 2) both fields match, columns 1 to 10 and 5 to
// 15, and the one added later gets it.
TEST_F(WindowRouting, APressReachesTheObjectUnderThePointerAndMakesItCurrent)
{
    struct CASE
    {
        const char *what;
        UI_POINT point;
        bool editMode;
        const char *receiver; // of the press
        const char *current;  // afterwards
        EVENT_TYPE answer;
    } cases[] = {
        // An object that is never current answers for itself.
        {"the frame band", {0, 5}, false, "frame", "first", FRAME_ANSWER},
        {"a field under the icon", {3, 2}, false, "first", "first", ACT_PRESS_BEGIN},
        {"where the fields overlap: the later one", {7, 2}, false, "second", "second", ACT_PRESS_BEGIN},
        {"the scroll bar before the children", {37, 7}, false, "bar", "bar", ACT_PRESS_BEGIN},
        {"a plain field", {21, 7}, false, "last", "last", ACT_PRESS_BEGIN},
        {"the prompt", {21, 5}, false, "none", "first", ACT_PRESS_BEGIN},
        {"the prompt while edited", {21, 5}, true, "prompt", "first", ACT_PRESS_BEGIN},
        {"beside every object", {30, 9}, false, "none", "first", ACT_PRESS_BEGIN},
    };
    for (const CASE &c : cases)
    {
        // A press changes the current child, so each case needs a window of its own that starts
        // with first current.
        MOUSE_WINDOW m;
        Show(m.window);
        m.Frame();
        if (c.editMode) m.window.status |= OBJS_EDIT_MODE;
        // Set by hand so that the check at the end of the loop can see whether the press cleared
        // it or left it alone.
        m.window.status |= 0x8000;
        // Showing the window has already sent events to the members; only what the press causes
        // may be counted.
        for (RECORDER *r : m.All())
            r->received.clear();

        const EVENT_TYPE answer = m.window.HandleEvent(Press(ACT_PRESS_BEGIN, c.point.column, c.point.line));
        EXPECT_EQ(answer, c.answer) << c.what;
        std::string receivers;
        // Every receiver is collected, so a press that reached two objects would give a text such
        // as "first, second" and fail the comparison instead of passing on the first match.
        for (RECORDER *r : m.All())
            if (r->Count(ACT_PRESS_BEGIN)) receivers += (receivers.empty() ? "" : ", ") + Name(r);
        EXPECT_EQ(receivers.empty() ? "none" : receivers, c.receiver) << c.what;
        EXPECT_EQ(Name(Current(m.window)), c.current) << c.what;
        // The window's own pointer bit goes when no object is hit.
        EXPECT_EQ((m.window.status & 0x8000) == 0, std::string(c.receiver) == "none") << c.what;
    }
}

// Moving to a field with OBJF_AUTO_MARK by pressing it must not mark its text. The window has to
// hide the flag from the field during the move and put it back afterwards, and the test looks at
// both moments.
TEST_F(WindowRouting, APressMakesAFieldCurrentWithoutMarkingItsText)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *name = new RECORDER(u"name", 0, 0, 0, {1, 1, 10, 1});
    auto *city = new PROBE(u"city", 0, OBJF_AUTO_MARK, 0, {1, 3, 10, 3});
    window.AddObject(name);
    window.AddObject(city);
    Show(window);
    // The rest depends on this start: only if name has the focus can the press take it away and
    // cause the one SYS_LOSE_CURRENT counted below.
    ASSERT_EQ(Current(window), name);

    window.HandleEvent(Press(ACT_PRESS_BEGIN, 2, 3));
    EXPECT_EQ(Current(window), city);
    EXPECT_EQ(name->Count(SYS_LOSE_CURRENT), 1);
    EXPECT_EQ(city->Count(ACT_PRESS_BEGIN), 1);
    // ownFlags holds the flags the probe noted of itself while handling events. Calling back() on
    // an empty vector is undefined, so the test stops here if nothing was noted.
    ASSERT_FALSE(city->ownFlags.empty());
    // The last note lacks the flag, yet the next line finds it set on the object again, so the
    // change lasts only for the duration of the press.
    EXPECT_EQ(city->ownFlags.back() & OBJF_AUTO_MARK, 0);
    EXPECT_TRUE(city->flags & OBJF_AUTO_MARK);
}

// A field that refuses its value keeps the press from going further: the field under the pointer
// never sees it, although the window still answers with the code of the event.
TEST_F(WindowRouting, APressEndsWhenTheFieldLeftRefusedItsValue)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *name = new RECORDER(u"name", 0, 0, 0, {1, 1, 10, 1});
    auto *city = new RECORDER(u"city", 0, 0, 0, {1, 3, 10, 3});
    window.AddObject(name);
    window.AddObject(city);
    Show(window);
    // Stands in for a check that failed. It is set after Show so that it is in place when the
    // press tries to leave name.
    name->status |= OBJS_CHECK_CANCELLED;

    EXPECT_EQ(window.HandleEvent(Press(ACT_PRESS_BEGIN, 2, 3)), ACT_PRESS_BEGIN);
    EXPECT_EQ(city->Count(ACT_PRESS_BEGIN), 0);
}

// The pointer is at (2, 3), over city, while name has the focus. Releases and drags follow the
// focus, moves follow the pointer. With WINF_DRAG_SELECT a drag does both: name gets the event
// once, city becomes current and gets it once as well.
TEST_F(WindowRouting, ReleasesAndDragsAcrossObjects)
{
    struct CASE
    {
        const char *what;
        std::uint16_t windowFlags;
        EVENT_TYPE code;
        int cityPresses; // of code, at city
        int namePresses; // of code, at name (the current child, not under the pointer)
        const char *current;
    } cases[] = {
        {"a release over another field", 0, ACT_PRESS_END, 0, 1, "name"},
        {"a drag over another field", 0, ACT_PRESS_CONTINUE, 0, 1, "name"},
        {"a drag over another field that selects by dragging", WINF_DRAG_SELECT, ACT_PRESS_CONTINUE, 1, 1,
         "city"},
        {"the pointer moving over another field", 0, ACT_POINTER_MOVE, 1, 0, "name"},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        // A plain assignment, so the flags of the case are the only ones set and the default case
        // runs with 0.
        window.windowFlags = c.windowFlags;
        auto *name = new RECORDER(u"name", 0, 0, 0, {1, 1, 10, 1});
        auto *city = new RECORDER(u"city", 0, 0, 0, {1, 3, 10, 3});
        window.AddObject(name);
        window.AddObject(city);
        Show(window);
        EXPECT_EQ(window.HandleEvent(Press(c.code, 2, 3)), c.code) << c.what;
        EXPECT_EQ(city->Count(c.code), c.cityPresses) << c.what;
        EXPECT_EQ(name->Count(c.code), c.namePresses) << c.what;
        EXPECT_EQ(Name(Current(window)), c.current) << c.what;
    }
}

// Two separate pointers are at work. window.current is the object with the focus, and
// supportList.current is the support object that follows the pointer while the button is down. The
// test first lets the bar hold both roles and then takes the focus away, to show which deliveries
// belong to tracking alone.
TEST_F(WindowRouting, ASupportObjectPressedWithAButtonTracksThePointerUntilItLeaves)
{
    MOUSE_WINDOW m;
    Show(m.window);
    m.Frame();
    // The point is on the bar, columns 37 and 38. The press sets both pointers to the bar, and the
    // bar keeps the child that was current before, first, in its appObject.
    m.window.HandleEvent(Press(ACT_PRESS_BEGIN, 37, 5, 0x1100));
    EXPECT_EQ(m.window.supportList.current, m.bar);
    EXPECT_EQ(Current(m.window), m.bar);
    EXPECT_EQ(m.bar->appObject, m.first);

    // Over the field the bar is told the pointer left, once although it is current too,
    // and tracks no more; as the current object it still follows the drag.
    m.window.HandleEvent(Press(ACT_PRESS_CONTINUE, 21, 7, 0x0100));
    // The bar qualifies twice here, as the object that tracks and as the current one. A count of 1
    // shows that the two paths do not both deliver the same event.
    EXPECT_EQ(m.bar->Count(ACT_PRESS_CONTINUE), 1);
    EXPECT_EQ(m.window.supportList.current, nullptr);
    // Tracking has ended, so this second delivery can come only from the bar being current, which
    // brings the count to 2.
    m.window.HandleEvent(Press(ACT_PRESS_CONTINUE, 22, 7, 0x0100));
    EXPECT_EQ(m.bar->Count(ACT_PRESS_CONTINUE), 2);

    // A tracking bar that gave the focus back is still told when the pointer leaves it,
    // and only then.
    // Pressed again while current, it keeps the child it came from.
    m.window.HandleEvent(Press(ACT_PRESS_BEGIN, 37, 5, 0x1100));
    // The bar was already current at this press. If the window stored the current object every
    // time, the bar would now name itself and the way back to first would be lost.
    EXPECT_EQ(m.bar->appObject, m.first);
    // Written directly, without events, so that the bar still tracks but no longer has the focus.
    m.window.current = m.first;
    m.bar->received.clear();
    m.window.HandleEvent(Press(ACT_PRESS_CONTINUE, 21, 7, 0x0100));
    m.window.HandleEvent(Press(ACT_PRESS_CONTINUE, 22, 7, 0x0100));
    // Of the two drags only the first, which leaves the bar, is reported to it. The field gets
    // both, because it is current again.
    EXPECT_EQ(m.bar->Count(ACT_PRESS_CONTINUE), 1);
    EXPECT_EQ(m.first->Count(ACT_PRESS_CONTINUE), 2);
}

TEST_F(WindowRouting, OutsideTheWindowTheCurrentChildGetsTheEvent)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *name = new RECORDER(u"name", 0, 0, 0, {1, 1, 10, 1});
    window.AddObject(name);
    Show(window);
    window.HandleEvent(Press(ACT_PRESS_CONTINUE, 60, 20));
    EXPECT_EQ(name->Count(ACT_PRESS_CONTINUE), 1);

    // Without one the pointer becomes the arrow and nobody has a use for the event.
    UIW_WINDOW empty(0, 0, 40, 12, 0, 0);
    Show(empty);
    // Showing the window may already have set pointer images. With the list cleared, the
    // comparison can ask for exactly one message.
    mouse->messages.clear();
    EXPECT_EQ(empty.HandleEvent(Press(ACT_POINTER_MOVE, 60, 20)), SYS_NONE);
    EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{POINTER_ARROW});
}

// During a drag the lookup differs from that of a press: children are tried in the order added,
// prompts count, and the focus plays no part. The field first is current throughout, yet it gets
// nothing unless the pointer is over it.
TEST_F(WindowRouting, WhileSomethingIsDraggedTheFirstChildUnderThePointerGetsTheEvent)
{
    MOUSE_WINDOW m;
    Show(m.window);
    m.Frame();
    // A child whose region reaches under the scroll bar, which hides that part of it.
    m.last->region = {20, 7, 38, 7};
    // The region still reaches column 38 while the visible part ends at 36. At (37, 7) the two
    // disagree, and the expected receiver, the bar, shows that the visible part is what counts.
    m.last->clipRegion = {20, 7, 36, 7};
    // This object is local to the test, so the pointer to it in the desktop has to be cleared
    // before the test ends.
    RECORDER dragged(u"dragged");
    desktop.dragObject = &dragged;

    struct CASE
    {
        UI_POINT point;
        const char *receiver;
    } cases[] = {
        {{7, 2}, "first"},   // in list order, not the topmost
        {{21, 5}, "prompt"}, // selectable or not
        {{37, 5}, "bar"},    // a support object when no child is there
        {{0, 5}, "none"},    // never the border
        {{22, 7}, "last"},   // where it shows
        {{37, 7}, "bar"},    // not where the bar hides it, as a press there reaches the bar
    };
    // One window serves all cases, so the records have to be emptied each time. The names are
    // joined without a separator here, but two receivers would still give a text that matches no
    // row.
    for (const CASE &c : cases)
    {
        for (RECORDER *r : m.All())
            r->received.clear();
        m.window.HandleEvent(Press(ACT_PRESS_CONTINUE, c.point.column, c.point.line));
        std::string receivers;
        for (RECORDER *r : m.All())
            if (r->Count(ACT_PRESS_CONTINUE)) receivers += Name(r);
        EXPECT_EQ(receivers.empty() ? "none" : receivers, c.receiver);
    }
    desktop.dragObject = nullptr;
}

// ---------------------------------------------------------------------------------------
// Focus moves
// ---------------------------------------------------------------------------------------

TEST_F(WindowRouting, TabAndShiftTabMoveAlongTheSelectableChildren)
{
    // Marks a case that starts without a current child; it cannot clash with an index into the
    // children, which start at 0.
    constexpr int NONE = -1;
    struct CASE
    {
        const char *what;
        std::uint16_t key, modifiers;
        std::uint16_t windowFlags;
        int start;   // current child before, NONE for none
        int current; // afterwards
        EVENT_TYPE answer;
        // Zero means that the direction is not checked, as in the cases where the focus does not
        // move and in the one that starts without a current child.
        std::uint16_t seen; // the direction the new current child could tell
    } cases[] = {
        {"Tab skips what cannot be current", KEY_TAB, 0, 0, 0, 3, ACT_NEXT, WINF_MOVING_FORWARD},
        {"Tab wraps round", KEY_TAB, 0, 0, 4, 0, ACT_NEXT, WINF_MOVING_FORWARD},
        {"Tab stops at the end", KEY_TAB, 0, WINF_NO_WRAP, 4, 4, SYS_NONE, 0},
        {"Shift-Tab goes back", KEY_SHIFT_TAB, MODIFIER_SHIFT, 0, 3, 0, ACT_PREVIOUS, WINF_MOVING_BACKWARD},
        {"Shift-Tab wraps round", KEY_SHIFT_TAB, MODIFIER_SHIFT, 0, 0, 4, ACT_PREVIOUS, WINF_MOVING_BACKWARD},
        {"Shift-Tab stops at the start", KEY_SHIFT_TAB, MODIFIER_SHIFT, WINF_NO_WRAP, 0, 0, SYS_NONE, 0},
        {"Tab without a current child", KEY_TAB, 0, 0, NONE, 0, SYS_NONE, 0},
        {"Home", KEY_HOME, 0, 0, 4, 0, ACT_TOP, WINF_MOVING_BACKWARD},
        {"End", KEY_END, 0, 0, 0, 4, ACT_BOTTOM, WINF_MOVING_FORWARD},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        // The names are the indexes used in the table. Child 1 is not selectable and child 2 is
        // never current, so the focus can rest on 0, 3 and 4 only. Tab from 0 therefore goes to 3,
        // and Tab from 4 wraps to 0 unless WINF_NO_WRAP is set.
        PROBE *children[] = {
            new PROBE(u"0", 0, 0, 0, {1, 1, 5, 1}),
            new PROBE(u"1", 0, OBJF_NON_SELECTABLE, 0, {1, 2, 5, 2}),
            new PROBE(u"2", 0, 0, OBJA_NEVER_CURRENT, {1, 3, 5, 3}),
            new PROBE(u"3", 0, 0, 0, {1, 4, 5, 4}),
            new PROBE(u"4", 0, 0, 0, {1, 5, 5, 5}),
        };
        for (PROBE *child : children)
            window.AddObject(child);
        Show(window);
        window.windowFlags = c.windowFlags;
        // Adding a child that the window already holds does not add it twice but makes it current,
        // which is how a case gets its starting position.
        if (c.start == NONE)
            window.current = nullptr;
        else
            window.AddObject(children[c.start]);
        // The start position may have produced notes of its own; only those taken during the key
        // may be left for the check of the direction.
        for (PROBE *child : children)
            child->parentFlags.clear();

        // The answer is not simply a sign that the focus moved. Without a current child Tab makes
        // child 0 current and still answers SYS_NONE.
        EXPECT_EQ(window.HandleEvent(Key(c.key, c.modifiers)), c.answer) << c.what;
        EXPECT_EQ(Current(window), children[c.current]) << c.what;
        if (c.seen)
        {
            ASSERT_FALSE(children[c.current]->parentFlags.empty()) << c.what;
            // Both direction bits are kept by the mask, so the comparison also fails if the
            // opposite one is set at the same time.
            EXPECT_EQ(children[c.current]->parentFlags.back() & (WINF_MOVING_FORWARD | WINF_MOVING_BACKWARD),
                      c.seen)
                << c.what;
        }
        // The direction is visible to the children only during the move. A bit left behind would
        // give a later move the wrong direction, so the flags must equal those of the case
        // exactly.
        EXPECT_EQ(window.windowFlags, c.windowFlags) << c.what;
    }
}

// With wrapping on, the search comes back to the child it started from. That counts as a move for
// the answer, but the child must not be told that it lost the focus.
TEST_F(WindowRouting, TabWithOneSelectableChildKeepsIt)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *only = new RECORDER(u"only", 0, 0, 0, {1, 1, 5, 1});
    window.AddObject(only);
    window.AddObject(new RECORDER(u"prompt", 0, OBJF_NON_SELECTABLE, 0, {1, 2, 5, 2}));
    Show(window);
    EXPECT_EQ(window.HandleEvent(Key(KEY_TAB)), ACT_NEXT);
    EXPECT_EQ(Current(window), only);
    EXPECT_EQ(only->Count(SYS_LOSE_CURRENT), 0);
}

// The end of a page is its last child that can be current, not its last child. If the prompts
// counted, the page would keep the key to itself and the focus could not leave it from its
// outermost fields.
TEST_F(WindowRouting, AWindowThatDoesNotWrapEndsWhereOnlyObjectsThatCannotBeCurrentFollow)
{
    // A prompt before the fields and one after them, as on a page that closes with a
    // line of explanation.
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *page = new UIW_WINDOW(1, 1, 30, 6, 0, 0);
    page->windowFlags |= WINF_NO_WRAP;
    page->AddObject(new RECORDER(u"prompt before", 0, OBJF_NON_SELECTABLE, 0, {0, 0, 5, 0}));
    auto *firstField = new RECORDER(u"first", 0, 0, 0, {0, 1, 5, 1});
    auto *lastField = new RECORDER(u"last", 0, 0, 0, {0, 2, 5, 2});
    page->AddObject(firstField);
    page->AddObject(lastField);
    page->AddObject(new RECORDER(u"prompt after", 0, OBJF_NON_SELECTABLE, 0, {0, 3, 5, 3}));
    auto *button = new RECORDER(u"button", 0, 0, 0, {1, 9, 5, 9});
    window.AddObject(page);
    window.AddObject(button);
    Show(window);

    struct CASE
    {
        const char *what;
        UI_WINDOW_OBJECT *from;
        std::uint16_t key, modifiers;
    } cases[] = {
        {"Tab from the last field", lastField, KEY_TAB, 0},
        {"Shift-Tab from the first field", firstField, KEY_SHIFT_TAB, MODIFIER_SHIFT},
    };
    for (const CASE &c : cases)
    {
        // The case before left the focus on the button. Adding the page and the field again makes
        // each current in its own window, so both cases start inside the page.
        window.AddObject(page);
        page->AddObject(c.from);
        // The key is first sent to the page alone, since SYS_NONE is the answer that lets the
        // window around it act.
        EXPECT_EQ(page->HandleEvent(Key(c.key, c.modifiers)), SYS_NONE) << c.what << ": the page is at its end";
        EXPECT_EQ(Current(*page), c.from) << c.what;
        // The window around it moves on.
        EXPECT_NE(window.HandleEvent(Key(c.key, c.modifiers)), SYS_NONE) << c.what;
        // The outer window has two children and wraps, so both directions lead to the button: Tab
        // goes on to it, and Shift-Tab from the page in front wraps round to it.
        EXPECT_EQ(Current(window), button) << c.what;
    }
}

// A key goes down to the innermost current window first, and the window outside moves its own
// focus only when it gets SYS_NONE back. As long as the group can move, the outer focus stays on
// the group.
TEST_F(WindowRouting, ANestedWindowMovesTheFocusAmongItsOwnChildrenFirst)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *group = new UIW_WINDOW(1, 1, 20, 5, 0, 0);
    auto *inner = new RECORDER(u"inner 1", 0, 0, 0, {0, 0, 5, 0});
    auto *inner2 = new RECORDER(u"inner 2", 0, 0, 0, {0, 1, 5, 1});
    group->AddObject(inner);
    group->AddObject(inner2);
    auto *after = new RECORDER(u"after", 0, 0, 0, {1, 8, 5, 8});
    window.AddObject(group);
    window.AddObject(after);
    Show(window);
    ASSERT_EQ(Current(window), group);

    EXPECT_EQ(window.HandleEvent(Key(KEY_TAB)), ACT_NEXT);
    EXPECT_EQ(Current(window), group);
    EXPECT_EQ(Current(*group), inner2);

    // A nested window that does not wrap lets its parent move on at its end.
    group->windowFlags |= WINF_NO_WRAP;
    // The focus is on inner 2, the last child. If the group still wrapped, this Tab would go back
    // to inner 1 and never reach the child after the group.
    EXPECT_EQ(window.HandleEvent(Key(KEY_TAB)), ACT_NEXT);
    EXPECT_EQ(Current(window), after);
}

TEST_F(WindowRouting, TabFromASupportObjectBeeps)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *tools = new RECORDER(u"tools", ID_TOOL_BAR, OBJF_SUPPORT);
    window.AddObject(tools);
    window.AddObject(new RECORDER(u"field", 0, 0, 0, {1, 2, 5, 2}));
    Show(window);
    // Showing the window put the focus on the field. A support object is not in the order of the
    // children, so Tab has no starting place there; the focus stays where it is and one beep is
    // expected.
    window.current = tools;
    machine.host.ClearChanges();
    EXPECT_EQ(window.HandleEvent(Key(KEY_TAB)), SYS_NONE);
    EXPECT_EQ(machine.host.Beeps().size(), 1u);
    EXPECT_EQ(Current(window), tools);
}

// ---------------------------------------------------------------------------------------
// Enter, menu key, help
// ---------------------------------------------------------------------------------------

TEST_F(WindowRouting, EnterPressesTheDefaultButtonWhenTheCurrentChildTakesItsValue)
{
    // Enter first activates the current child, and its answer decides the rest. With 0 the default
    // button is pressed and its 77 becomes the answer of the window; -1 or SYS_NONE is passed on
    // and the button is left alone. Without a default button an accepted value gives ACT_ACTIVATE.
    struct CASE
    {
        const char *what;
        bool withField;
        EVENT_TYPE fieldAnswer;
        bool withButton;
        int pressed;
        EVENT_TYPE answer;
    } cases[] = {
        {"the value is taken", true, 0, true, 1, 77},
        {"the value is refused", true, -1, true, 0, -1},
        {"the field has no use for Enter", true, SYS_NONE, true, 0, SYS_NONE},
        {"no current child", false, 0, true, 1, 77},
        {"no default button", true, 0, false, 0, ACT_ACTIVATE},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        auto *field = new PROBE(u"field", 0, 0, 0, {1, 1, 10, 1});
        auto *ok = new PROBE(u"ok", ID_BUTTON, 0, 0, {1, 5, 8, 5});
        window.AddObject(field);
        window.AddObject(ok);
        Show(window);
        // Both answers are set after Show, so they apply to the key and not to the events of
        // setting up.
        field->answerAll = c.fieldAnswer;
        ok->answerAll = 77;
        // The field stays in the window and only loses the focus, which is why its activations are
        // still checked below.
        if (!c.withField) window.current = nullptr;
        if (c.withButton) window.defaultButton = ok;
        ok->activations = 0;

        EXPECT_EQ(window.HandleEvent(Key(KEY_ENTER)), c.answer) << c.what;
        EXPECT_EQ(ok->activations, c.pressed) << c.what;
        // The field is activated even when it refuses or has no use for Enter, because asking it
        // is how the window learns this. Only a field without the focus is left out.
        EXPECT_EQ(field->activations, c.withField ? 1 : 0) << c.what;
    }
}

// Entering the menu stores the child that had the focus in the appObject of the menu, and leaving
// it by Esc, the menu key or a press elsewhere gives the focus back to that child.
TEST_F(WindowRouting, TheMenuKeyEntersAndLeavesTheMenuAndEscOnlyLeavesIt)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *menu = new RECORDER(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
    auto *field = new RECORDER(u"field", 0, 0, 0, {1, 2, 10, 2});
    window.AddObject(menu);
    window.AddObject(field);
    Show(window);

    // Esc while the menu is closed does nothing.
    EXPECT_EQ(window.HandleEvent(Key(KEY_ESC)), ACT_CANCEL);
    EXPECT_EQ(Current(window), field);

    EXPECT_EQ(window.HandleEvent(Key(KEY_F10)), SYS_MENU_KEY);
    EXPECT_EQ(Current(window), menu);
    EXPECT_EQ(menu->appObject, field);

    EXPECT_EQ(window.HandleEvent(Key(KEY_ESC)), ACT_CANCEL);
    EXPECT_EQ(Current(window), field);
    EXPECT_EQ(menu->Count(SYS_LOSE_CURRENT), 1);
    // The field is told to show itself as current again, with an area of all -1. The parentheses
    // around the rectangle are needed because the commas in the braces would otherwise split the
    // arguments of the macro.
    EXPECT_EQ(field->AreaOf(SYS_SHOW_CURRENT), (UI_RECT{-1, -1, -1, -1}));

    // The menu key leaves an open menu the same way.
    window.HandleEvent(Key(KEY_F10));
    EXPECT_EQ(window.HandleEvent(Key(KEY_F10)), SYS_MENU_KEY);
    EXPECT_EQ(Current(window), field);

    // A press beside every object closes it too.
    window.HandleEvent(Key(KEY_F10));
    ASSERT_EQ(Current(window), menu);
    window.HandleEvent(UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{30, 9}));
    EXPECT_EQ(Current(window), field);
    // The total covers the whole test: one for Esc, one for the second menu key and one for the
    // press at (30, 9).
    EXPECT_EQ(menu->Count(SYS_LOSE_CURRENT), 3);
}

// The kind of the support object decides who owns the key. A system button is activated without
// taking the focus, and a menu that cannot be selected still makes the window answer SYS_MENU_KEY
// although nothing happens. Esc with only a system button gives SYS_NONE, unlike Esc in a window
// with a menu, which gives ACT_CANCEL.
TEST_F(WindowRouting, TheMenuKeyOpensTheSystemMenuAndOtherwiseIsNotTheWindowsBusiness)
{
    struct CASE
    {
        const char *what;
        std::int16_t kind;
        std::uint16_t flags;
        EVENT_TYPE key; // the raw key
        EVENT_TYPE answer;
        int activations;
        bool current; // the support object is current afterwards
    } cases[] = {
        {"the system button", ID_SYSTEM_BUTTON, 0, KEY_F10, SYS_MENU_KEY, 1, false},
        {"a menu that cannot be selected", ID_PULL_DOWN_MENU, OBJF_NON_SELECTABLE, KEY_F10, SYS_MENU_KEY, 0,
         false},
        {"Esc with only a system button", ID_SYSTEM_BUTTON, 0, KEY_ESC, SYS_NONE, 0, false},
        {"a title", ID_TITLE, 0, KEY_F10, SYS_NONE, 0, false},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 12, 0, 0);
        auto *support = new PROBE(u"support", c.kind, OBJF_SUPPORT | c.flags);
        window.AddObject(support);
        window.AddObject(new RECORDER(u"field", 0, 0, 0, {1, 2, 10, 2}));
        Show(window);
        // Counting starts after the window is shown, so that just the key under test is measured.
        support->activations = 0;
        EXPECT_EQ(window.HandleEvent(Key(static_cast<std::uint16_t>(c.key))), c.answer) << c.what;
        EXPECT_EQ(support->activations, c.activations) << c.what;
        EXPECT_EQ(window.current == support, c.current) << c.what;
    }
}

// The current child is asked first, then the window looks at its own topic. A topic of 0 means it
// has none: an outer window or a menu then shows the index, while a plain nested window answers
// SYS_NONE so that its parent can supply the topic.
TEST_F(WindowRouting, HelpShowsTheTopicOfTheInnermostWindowThatHasOne)
{
    struct CASE
    {
        const char *what;
        bool nested;
        std::int16_t kind;
        std::int16_t helpContext;
        bool childUsesIt;
        bool helpSystem;
        EVENT_TYPE answer;
        int shown; // the topic shown, -1 none
    } cases[] = {
        {"a window with a topic", false, 0, 7, false, true, ACT_HELP, 7},
        {"a window without one shows the index", false, 0, 0, false, true, ACT_HELP, 0},
        {"a nested window with a topic", true, 0, 5, false, true, ACT_HELP, 5},
        {"a nested window without one leaves it to its parent", true, 0, 0, false, true, SYS_NONE, -1},
        {"a nested menu shows the index", true, ID_MENU, 0, false, true, ACT_HELP, 0},
        {"the current child answers itself", false, 0, 7, true, true, ACT_HELP, -1},
        {"no help system", false, 0, 0, false, false, ACT_HELP, -1},
        {"no help system for a nested menu", true, ID_MENU, 0, false, false, SYS_NONE, -1},
    };
    for (const CASE &c : cases)
    {
        // Declared before the windows, so it is destroyed after outer. The static pointer to it
        // has to be cleared at the end of each pass, since the object lives for one pass only.
        TEST_HELP help;
        UI_WINDOW_OBJECT::helpSystem = c.helpSystem ? &help : nullptr;
        UIW_WINDOW outer(0, 0, 60, 20, 0, 0);
        // On the heap because its owner varies: a nested window belongs to outer and goes with it,
        // and one that stands alone is deleted at the end of the pass.
        auto *window = new KIND_WINDOW(u"window", c.kind, {0, 0, 39, 11});
        window->helpContext = c.helpContext;
        auto *field = new PROBE(u"field", 0, 0, 0, {1, 1, 10, 1});
        window->AddObject(field);
        if (c.nested) outer.AddObject(window);
        Show(c.nested ? outer : *window);
        field->answerAll = c.childUsesIt ? ACT_HELP : SYS_NONE;

        // Sent to the inner window and not to outer, so that the SYS_NONE of a nested window
        // without a topic can be seen before any parent acts on it.
        EXPECT_EQ(window->HandleEvent(Key(KEY_F1)), c.answer) << c.what;
        if (c.shown < 0)
            EXPECT_TRUE(help.shown.empty()) << c.what;
        else
        {
            // The test stops here if the count is wrong, since the next lines read the first
            // entry.
            ASSERT_EQ(help.shown.size(), 1u) << c.what;
            EXPECT_EQ(help.shown[0].helpContext, c.shown) << c.what;
            EXPECT_EQ(help.shown[0].desktop, &desktop) << c.what;
        }
        if (!c.nested) delete window;
        UI_WINDOW_OBJECT::helpSystem = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------------------

TEST_F(WindowRouting, PlainKeysGoToTheCurrentChild)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *name = new RECORDER(u"name", 0, 0, 0, {1, 1, 10, 1});
    window.AddObject(name);
    Show(window);
    window.HandleEvent(Key(0x1E61)); // a
    EXPECT_EQ(name->Count(DEV_KEYBOARD), 1);
}

// The frame: a menu bar (asked for every key first) and a system button; the children:
// a button with hot key s, a field with hot key n, and a group that asks for every key.
struct HOT_KEY_WINDOW
{
    explicit HOT_KEY_WINDOW(std::uint16_t advancedFlags = 0) : window(0, 0, 40, 12, 0, advancedFlags)
    {
        // The values are set before the members are added, so the window sees them complete from
        // the start.
        menu->hotKey = HOT_KEY_ALL;
        // The object is constructed with kind 0 and gets two ids, the general button first and the
        // system button after it, so it can be recognized as either.
        system->PushObjectId(ID_BUTTON);
        system->PushObjectId(ID_SYSTEM_BUTTON);
        system->hotKey = HOT_KEY_SYSTEM;
        save->hotKey = u's';
        name->hotKey = u'n';
        group->hotKey = HOT_KEY_ALL;
        // The menu and the system button go to the support objects. Of the children field comes
        // first, which makes it the one with the focus when the window is shown.
        for (PROBE *member : {menu, system, field, save, name, group})
            window.AddObject(member);
    }
    UIW_WINDOW window;
    PROBE *menu = new PROBE(u"menu", ID_PULL_DOWN_MENU, OBJF_SUPPORT);
    PROBE *system = new PROBE(u"system", 0, OBJF_SUPPORT, OBJA_NEVER_CURRENT);
    PROBE *field = new PROBE(u"field", ID_STRING, 0, 0, {1, 1, 10, 1});
    PROBE *save = new PROBE(u"save", ID_BUTTON, 0, 0, {1, 3, 8, 3});
    PROBE *name = new PROBE(u"name", 0, 0, 0, {1, 5, 10, 5});
    PROBE *group = new PROBE(u"group", ID_GROUP, 0, 0, {1, 7, 10, 7});
};

// The letter of a button activates it and its answer, 55, becomes that of the window. The letter
// of another field only moves the focus there and answers DEV_KEYBOARD. Objects with HOT_KEY_ALL
// see the key itself and take the focus if they use it; the menu is asked before the children, so
// it can take a letter that belongs to a button.
TEST_F(WindowRouting, HotKeysGoToTheFrameFirstAndThenToTheChildrenByCharacter)
{
    struct CASE
    {
        const char *what;
        UI_EVENT key;
        // A new window is built for each case, so the table cannot hold the address of an object.
        // A pointer to member names the place instead and is applied to the window of the case
        // later on; null means that nobody uses the key.
        PROBE *HOT_KEY_WINDOW::*user; // uses the key (answers it)
        EVENT_TYPE answer;
        PROBE *HOT_KEY_WINDOW::*activated; // gets ACT_ACTIVATE; null none
        PROBE *HOT_KEY_WINDOW::*current;   // afterwards
        bool minimized = false;
    } cases[] = {
        {"Alt and a button's letter", AltKey(KEY_ALT_S), nullptr, 55, &HOT_KEY_WINDOW::save,
         &HOT_KEY_WINDOW::save},
        {"Alt and a field's letter", AltKey(KEY_ALT_N), nullptr, DEV_KEYBOARD, nullptr,
         &HOT_KEY_WINDOW::name},
        {"Alt and a letter nobody uses", AltKey(KEY_ALT_Q), nullptr, SYS_NONE, nullptr,
         &HOT_KEY_WINDOW::field},
        {"Alt and Space: the system button", AltKey(KEY_SPACE), nullptr, 55, &HOT_KEY_WINDOW::system,
         &HOT_KEY_WINDOW::field},
        {"the menu bar uses it", AltKey(KEY_ALT_S), &HOT_KEY_WINDOW::menu, DEV_KEYBOARD, nullptr,
         &HOT_KEY_WINDOW::menu},
        {"a group uses it", AltKey(KEY_ALT_Q), &HOT_KEY_WINDOW::group, DEV_KEYBOARD, nullptr,
         &HOT_KEY_WINDOW::group},
        // What a click on its icon sends: the system menu, to restore the window from.
        {"minimized, Alt and Space: the system button", AltKey(KEY_SPACE), nullptr, 55,
         &HOT_KEY_WINDOW::system, &HOT_KEY_WINDOW::field, true},
        {"minimized, the menu bar and the buttons get nothing", AltKey(KEY_ALT_S), &HOT_KEY_WINDOW::menu,
         SYS_NONE, nullptr, &HOT_KEY_WINDOW::field, true},
    };
    for (const CASE &c : cases)
    {
        HOT_KEY_WINDOW h;
        Show(h.window);
        ASSERT_EQ(Current(h.window), h.field);
        for (PROBE *member : {h.menu, h.system, h.field, h.save, h.name, h.group})
        {
            member->activations = 0;
            member->received.clear();
        }
        if (c.user) (h.*(c.user))->answerAll = DEV_KEYBOARD;
        // Only the two objects that can be activated answer 55, so that value shows that the
        // answer of the activated one was passed on.
        h.save->answerAll = h.system->answerAll = 55;
        if (c.minimized) h.window.status |= OBJS_MINIMIZED;

        EXPECT_EQ(h.window.HandleEvent(c.key), c.answer) << c.what;
        // The test for null comes first because applying a null pointer to member is undefined.
        // The && binds tighter than the ?:, so the expected count is 1 for the activated member
        // and 0 for the others.
        for (PROBE *member : {h.menu, h.system, h.save, h.name, h.group})
            EXPECT_EQ(member->Count(ACT_ACTIVATE), c.activated && member == h.*(c.activated) ? 1 : 0)
                << c.what << ": " << Name(member);
        EXPECT_EQ(Current(h.window), h.*(c.current)) << c.what;
        // Typed keys never reach the current field while Alt is held.
        EXPECT_EQ(h.field->Count(DEV_KEYBOARD), 0) << c.what;
        if (c.user == &HOT_KEY_WINDOW::menu)
        {
            // In a normal window the menu remembers the field it took the focus from. In a
            // minimized one it never became current, so there is nothing to remember.
            EXPECT_EQ(h.menu->appObject, c.minimized ? nullptr : h.field) << c.what;
        }
    }
}

// With OBJA_PLAIN_HOT_KEYS a letter works as a hot key without Alt, but a current field that
// accepts typing comes first. Otherwise an s could never be entered while a button uses that
// letter.
TEST_F(WindowRouting, InAWindowOfPlainHotKeysTheFieldStillTakesWhatIsTyped)
{
    HOT_KEY_WINDOW h(OBJA_PLAIN_HOT_KEYS);
    Show(h.window);
    h.window.HandleEvent(Key(0x1F73)); // s
    EXPECT_EQ(h.field->Count(DEV_KEYBOARD), 1);
    EXPECT_EQ(h.save->Count(ACT_ACTIVATE), 0);

    // With a read-only field current the letter is the button's hot key.
    h.field->flags |= OBJF_READ_ONLY;
    h.window.HandleEvent(Key(0x1F73));
    // The first s gave 0 activations, so this 1 comes from the second key, after the field had
    // become read-only.
    EXPECT_EQ(h.save->Count(ACT_ACTIVATE), 1);
    EXPECT_EQ(Current(h.window), h.save);
}

// Keys with Alt held are normally kept from the current child. Alt-Down to a combo box is the
// exception.
TEST_F(WindowRouting, ACurrentComboBoxGetsAltDownAndAMinimizedWindowNoHotKeys)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *combo = new PROBE(u"combo", ID_COMBO_BOX, 0, 0, {1, 1, 10, 1});
    auto *save = new PROBE(u"save", ID_BUTTON, 0, 0, {1, 3, 8, 3});
    save->hotKey = u's';
    window.AddObject(combo);
    window.AddObject(save);
    Show(window);
    combo->answerAll = 33;
    EXPECT_EQ(window.HandleEvent(AltKey(KEY_ALT_DOWN)), 33);
    EXPECT_EQ(combo->Count(DEV_KEYBOARD), 1);
    window.HandleEvent(AltKey(KEY_ALT_A));
    // The count is still 1 from Alt-Down, so the exception does not let other Alt keys through to
    // the combo box.
    EXPECT_EQ(combo->Count(DEV_KEYBOARD), 1);

    window.status |= OBJS_MINIMIZED;
    // This is the letter of the save button, which would be activated if the window were not
    // minimized.
    EXPECT_EQ(window.HandleEvent(AltKey(KEY_ALT_S)), SYS_NONE);
    EXPECT_EQ(save->Count(ACT_ACTIVATE), 0);
}

// The key travels down, from the container to its front child window and on to the system button
// there. The 44 of the button comes back up the same way.
TEST_F(WindowRouting, CtrlSpaceOpensAChildWindowsSystemMenu)
{
    const UI_EVENT ctrlSpace = Key(KEY_SPACE, MODIFIER_CTRL);
    UIW_WINDOW container(0, 0, 60, 20, 0, OBJA_CHILD_WINDOW);
    auto *back = new KIND_WINDOW(u"back", 0, {0, 0, 19, 9}, 0, OBJA_CHILD_WINDOW);
    auto *front = new KIND_WINDOW(u"front", 0, {5, 5, 29, 14}, 0, OBJA_CHILD_WINDOW);
    auto *system = new PROBE(u"system", ID_SYSTEM_BUTTON, OBJF_SUPPORT, OBJA_NEVER_CURRENT);
    front->AddObject(system);
    container.AddObject(back);
    container.AddObject(front);
    Show(container);
    // The child window added last is the last in the list and counts as the front one. The two
    // counts of DEV_KEYBOARD below rest on this order.
    ASSERT_EQ(container.last, front);
    system->answerAll = 44;

    // The container hands it to its front child window, which opens its system menu.
    EXPECT_EQ(container.HandleEvent(ctrlSpace), 44);
    EXPECT_EQ(front->Count(DEV_KEYBOARD), 1);
    EXPECT_EQ(back->Count(DEV_KEYBOARD), 0);
    EXPECT_EQ(system->Count(ACT_ACTIVATE), 1);

    // A child window without a system button has no use for it but keeps it; a plain
    // window has none at all.
    EXPECT_EQ(back->HandleEvent(ctrlSpace), DEV_KEYBOARD);
    UIW_WINDOW plain(0, 0, 40, 12, 0, 0);
    plain.AddObject(new RECORDER(u"field"));
    Show(plain);
    EXPECT_EQ(plain.HandleEvent(ctrlSpace), SYS_NONE);
}

// ---------------------------------------------------------------------------------------
// Drag over
// ---------------------------------------------------------------------------------------

TEST_F(WindowRouting, AListShowsWhatADropOnItWouldDo)
{
    // The values are used as indexes into the array of dragged objects further down, so both must
    // keep the same order.
    enum DRAGGED
    {
        LIST_OF_TWO,  // a list with two selected items
        LIST_OF_ONE,  // a list with one selected item
        LIST_OF_NONE, // a list with nothing selected
        ITEM_OF_LIST, // an item of another list
        PLAIN,        // an object outside any list
        OWN_ITEM,     // an item of the list under the pointer
        THE_LIST,     // the list under the pointer itself
    };
    // A target shows the image for many items only when more than one is selected in the dragged
    // list. With none selected a move is refused but a copy is still shown, as for an object
    // outside any list. A list that takes no drops makes an exception for itself and its own
    // items.
    struct CASE
    {
        const char *what;
        bool dropTarget;
        DRAGGED dragged;
        EVENT_TYPE code;
        EVENT_TYPE image;
    } cases[] = {
        {"several items moved", true, LIST_OF_TWO, SYS_DRAG_MOVE, POINTER_DRAG_MOVE_MANY},
        {"several items copied", true, LIST_OF_TWO, SYS_DRAG_COPY, POINTER_DRAG_COPY_MANY},
        {"one item moved", true, LIST_OF_ONE, SYS_DRAG_MOVE, POINTER_DRAG_MOVE},
        {"either counts as a move", true, LIST_OF_ONE, SYS_DRAG_EITHER, POINTER_DRAG_MOVE},
        {"no item moved", true, LIST_OF_NONE, SYS_DRAG_MOVE, POINTER_NO_DROP},
        {"any copy", true, LIST_OF_NONE, SYS_DRAG_COPY, POINTER_DRAG_COPY},
        {"an item of a list moved", true, ITEM_OF_LIST, SYS_DRAG_MOVE, POINTER_DRAG_MOVE},
        {"another object moved", true, PLAIN, SYS_DRAG_MOVE, POINTER_NO_DROP},
        {"another object copied", true, PLAIN, SYS_DRAG_COPY, POINTER_DRAG_COPY},
        {"no drops: its own item", false, OWN_ITEM, SYS_DRAG_MOVE, POINTER_DRAG_MOVE},
        {"no drops: itself copied", false, THE_LIST, SYS_DRAG_COPY, POINTER_DRAG_COPY},
        {"no drops: anything else", false, ITEM_OF_LIST, SYS_DRAG_MOVE, POINTER_NO_DROP},
    };
    for (const CASE &c : cases)
    {
        KIND_WINDOW target(u"target", ID_LIST, {0, 0, 19, 9}, 0, c.dropTarget ? OBJA_DROP_TARGET : 0);
        auto *own = new RECORDER(u"own", 0, 0, 0, {0, 0, 9, 0});
        target.AddObject(own);
        KIND_WINDOW source(u"source", ID_LIST, {30, 0, 49, 9});
        RECORDER *items[] = {new RECORDER(u"a"), new RECORDER(u"b"), new RECORDER(u"c")};
        for (RECORDER *item : items)
            source.AddObject(item);
        // Two for LIST_OF_TWO, one for LIST_OF_ONE and none for the rest. When a single item is
        // dragged, nothing in its list is selected, so its image cannot come from a count of
        // selected items.
        const int selected = c.dragged == LIST_OF_TWO ? 2 : c.dragged == LIST_OF_ONE ? 1 : 0;
        for (int i = 0; i < selected; ++i)
            items[i]->status |= OBJS_SELECTED;
        RECORDER plain(u"plain");
        // The first three entries are the same list, because those cases differ only in how many
        // of its items were selected above.
        UI_WINDOW_OBJECT *dragged[] = {&source, &source, &source, items[2], &plain, own, &target};
        desktop.dragObject = dragged[c.dragged];
        Show(target);
        mouse->messages.clear();

        EXPECT_EQ(target.HandleEvent(UI_EVENT(c.code, 0, UI_POINT{2, 0})), c.code) << c.what;
        EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{c.image}) << c.what;
        // The list decides; its items are not asked.
        EXPECT_EQ(own->Count(c.code), 0) << c.what;
        // The dragged objects belong to this pass of the loop, so the desktop must not keep
        // pointing at one of them.
        desktop.dragObject = nullptr;
    }
}

// The list answers a drag-over itself, whereas a plain window looks for a child at the pointer and
// speaks for itself only where there is none.
TEST_F(WindowRouting, AnyOtherWindowPassesADragOverToTheChildUnderThePointer)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *name = new RECORDER(u"name", 0, 0, OBJA_DROP_TARGET, {1, 1, 10, 1});
    window.AddObject(name);
    Show(window);
    RECORDER dragged(u"dragged");
    desktop.dragObject = &dragged;

    window.HandleEvent(UI_EVENT(SYS_DRAG_COPY, 0, UI_POINT{3, 1}));
    EXPECT_EQ(name->Count(SYS_DRAG_COPY), 1);

    // Beside it the window answers as any object does: it takes no drops.
    mouse->messages.clear();
    window.HandleEvent(UI_EVENT(SYS_DRAG_COPY, 0, UI_POINT{3, 5}));
    EXPECT_EQ(name->Count(SYS_DRAG_COPY), 1);
    EXPECT_EQ(MouseMessages(), std::vector<EVENT_TYPE>{POINTER_NO_DROP});
    desktop.dragObject = nullptr;
}

// ---------------------------------------------------------------------------------------
// A minimized window
// ---------------------------------------------------------------------------------------

TEST_F(WindowRouting, AMinimizedWindowHandsItsEventsToItsIconButKeepsItsLifeCycle)
{
    UIW_WINDOW window(0, 0, 40, 12, 0, 0);
    auto *icon = new RECORDER(u"icon", ID_ICON, OBJF_SUPPORT);
    auto *field = new RECORDER(u"field", 0, 0, 0, {1, 1, 10, 1});
    // The minimize button shows the state, so the set-up keeps it as it is.
    auto *minimize = new RECORDER(u"minimize", ID_MINIMIZE_BUTTON, OBJF_SUPPORT);
    minimize->numberId = NUMID_MINIMIZE;
    minimize->status |= OBJS_MINIMIZED;
    window.AddObject(minimize);
    window.AddObject(icon);
    window.AddObject(field);
    Show(window);
    // The state is set by hand after a normal showing, so no minimizing has taken place; the flag
    // and minimizeIcon together are what the routing goes by.
    window.status |= OBJS_MINIMIZED;
    window.minimizeIcon = icon;
    icon->received.clear();
    field->received.clear();

    // One event each for the mouse, help and Enter, all of which have special handling in an open
    // window. Here they reach the icon as they are, so F1 and Enter arrive as plain keyboard
    // events.
    for (const UI_EVENT &event : {UI_EVENT(ACT_PRESS_BEGIN, 0, UI_POINT{2, 1}), Key(KEY_F1), Key(KEY_ENTER)})
        window.HandleEvent(event);
    EXPECT_EQ(icon->Types(), (std::vector<EVENT_TYPE>{ACT_PRESS_BEGIN, DEV_KEYBOARD, DEV_KEYBOARD}));
    EXPECT_TRUE(field->received.empty());

    // Set-up, attach and restore stay the window's own.
    icon->received.clear();
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
    EXPECT_EQ(window.HandleEvent(UI_EVENT(SYS_RESTORE, 0)), SYS_NONE);
    // The records of the field were emptied before the events, so one of each means that the
    // window passed its set-up and attach on to its children and not to the icon.
    EXPECT_EQ(field->Count(SYS_SETUP), 1);
    EXPECT_EQ(field->Count(SYS_ATTACH), 1);
    EXPECT_EQ(icon->Count(SYS_RESTORE), 0);
    // Out of sight while the icon stands for the window.
    EXPECT_GE(field->region.left, 2000);
}

} // namespace
