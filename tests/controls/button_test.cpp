// Buttons on the headless text screen: selection of check boxes, posting values, presses
// with tracking, double clicks and repeat, the default button, drawing of the marks, and
// the stored record with its image object.
#include "controls/button.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/window_places.hpp"
#include "tests/foundation/storage/storage_fixture.hpp"
#include "tests/kernel/window/event_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A desktop that hands every event to one window, as the real one routes to the front.
class ROUTING_DESKTOP : public TEST_DESKTOP
{
public:
    // Each event is noted before it is passed on, so received also holds what the target goes on
    // to handle. Without a target the event's own type is the answer.
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event);
        return target ? target->HandleEvent(event) : event.eventType;
    }
    // Not owned. A test that points it at a window of its own must point it back before that
    // window ends.
    UI_WINDOW_OBJECT *target = nullptr;
};

// One selection as the user function saw it: the code, the pointer's position and the moment, from
// which the repeat tests work out the intervals.
struct CALL
{
    EVENT_TYPE ccode;
    UI_POINT point;
    TRV_TIMESTAMP time;
};
// Global because Record is a plain function with no object to keep its results in; each test
// starts with an empty list.
std::vector<CALL> calls;

// Records the selections; the draw codes the call-back also sees are left out.
EVENT_TYPE Record(UI_WINDOW_OBJECT *, UI_EVENT &event, EVENT_TYPE ccode)
{
    if (ccode != ACT_ACTIVATE && ccode != ACT_DOUBLE_CLICK) return ccode;
    CALL call{ccode, event.detail.point, {}};
    call.time.SetToNow();
    calls.push_back(call);
    return ccode;
}

// A test adds its buttons, calls Show to lay them out and draw them, and then sends events to a
// button or to the window. Events the controls post are read back with Posted or Queued.
class ButtonTest : public WINDOW_EVENT_TEST
{
protected:
    ButtonTest()
    {
        calls.clear();
        router.target = &window;
        UI_WINDOW_OBJECT::windowManager = &router;
    }
    // The recorded times go while the locale they hold is still there.
    ~ButtonTest() override { calls.clear(); }

    // Adds the button to the window, and shows the window.
    UIW_BUTTON &Add(UIW_BUTTON *button)
    {
        window.AddObject(button);
        return *button;
    }
    // The messages go in the order a window gets them: set up, attach, define the area, show. The
    // tests read a button's region only after this, when the layout has settled it.
    void Show()
    {
        window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        window.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        window.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        window.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, window.region));
    }
    static UI_POINT Inside(const UIW_BUTTON &button) { return {button.region.left, button.region.top}; }
    // The clock counts milliseconds, so the 3 hundredths used by the repeat tests are 30 of them.
    void Advance(int hundredths) { machine.host.Clock().Advance(10 * static_cast<std::uint64_t>(hundredths)); }
    std::vector<UI_EVENT> Posted(EVENT_TYPE type)
    {
        // Reading takes the events off the queue, those of other types too. So a second call
        // reports only what was posted since the first, which the double-click test depends on.
        std::vector<UI_EVENT> found;
        for (const UI_EVENT &event : Queued())
            if (event.eventType == type) found.push_back(event);
        return found;
    }

    // Declared before the window, so it is still there while the window and its controls are
    // destroyed.
    ROUTING_DESKTOP router;
    UIW_WINDOW window{0, 0, 60, 15, 0, 0};
};

} // namespace

// ---------------------------------------------------------------------------------------
// Texts and selection
// ---------------------------------------------------------------------------------------

TEST_F(ButtonTest, StrippedTextLosesTheBlanksAroundItAndItsHotKeyMarks)
{
    const struct
    {
        // A doubled mark stands for one real ampersand, a single one is dropped: in "&&&x" the
        // first two give "&" and the third marks the x, which leaves "&x". Blanks alone give an
        // empty text, and a stripped text ends at 127 characters.
        std::u16string text, stripped;
    } cases[] = {
        {u"  &Open  ", u"Open"},
        {u"Save && &Quit", u"Save & Quit"},
        {u"&&&x", u"&x"},
        {u"   ", u""},
        {std::u16string(200, u'a'), std::u16string(127, u'a')},
    };
    for (const auto &c : cases)
    {
        UIW_BUTTON button(0, 0, 10, c.text.c_str(), 0, 0);
        EXPECT_EQ(std::u16string(button.GetText(true)), c.stripped) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(std::u16string(button.GetText(false)), c.text);
    }
}

TEST_F(ButtonTest, CheckBoxesWithoutMultiSelectBehaveLikeRadioButtons)
{
    UIW_BUTTON &first = Add(new UIW_BUTTON(1, 1, 12, u"One", BTF_CHECK_BOX, 0));
    UIW_BUTTON &second = Add(new UIW_BUTTON(1, 2, 12, u"Two", BTF_CHECK_BOX, 0));
    Show();
    EXPECT_TRUE(first.IsKindOf(ID_CHECK_BOX));
    // BTF_FLAT was not passed in: a check box gets it on its own, and with it a depth of 0.
    EXPECT_TRUE(first.buttonFlags & BTF_FLAT);
    EXPECT_EQ(first.depth, 0);

    first.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_TRUE(first.status & OBJS_SELECTED);
    second.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_FALSE(first.status & OBJS_SELECTED);
    EXPECT_TRUE(second.status & OBJS_SELECTED);
    second.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_TRUE(second.status & OBJS_SELECTED) << "selecting it again leaves it on";

    // The window's flag is read at each activation, so changing it now takes effect without a new
    // setup.
    window.windowFlags |= WINF_MULTI_SELECT;
    second.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_FALSE(second.status & OBJS_SELECTED) << "a multi-select window toggles";
}

TEST_F(ButtonTest, CheckBoxShowsItsMarkOnTheTextScreen)
{
    UIW_BUTTON &box = Add(new UIW_BUTTON(1, 1, 12, u"Bold", BTF_CHECK_BOX, 0));
    Show();
    const int line = box.region.top, column = box.region.left;
    // The end column is included: eight characters, from column to column + 7.
    EXPECT_EQ(Text(line, column, column + 7), "[ ] Bold");
    box.HandleEvent(UI_EVENT(ACT_ACTIVATE, 0));
    EXPECT_EQ(Text(line, column, column + 7), "[X] Bold");

    box.buttonFlags = 0;
    // Writing buttonFlags alone changes nothing else. This query makes the button work out its
    // kind and depth again: no longer a check box, and with the depth 2 of a raised button.
    box.Query(QUERY_FLAGS_CHANGED, nullptr, 0);
    EXPECT_FALSE(box.IsKindOf(ID_CHECK_BOX)) << "clearing the flag undoes the kind";
    EXPECT_TRUE(box.IsKindOf(ID_BUTTON));
    EXPECT_EQ(box.depth, 2);
}

// In a window without multiple selection, Enter in a field selects the field and so takes
// the mark off a check box checked before: the box shows at once what its status says,
// and Enter on the box itself checks it without choosing the default button.
TEST_F(ButtonTest, EnterInAFieldTakesTheMarkOffACheckBoxOnTheScreenToo)
{
    constexpr std::uint16_t KEY_SPACE = 0x3920, KEY_TAB = 0x0F09;
    const struct
    {
        const char *what;
        std::uint16_t okFlags;
    } cases[] = {
        {"without a default button", BTF_POST_VALUE | BTF_NO_LATCH},
        {"with a default button", BTF_POST_VALUE | BTF_NO_LATCH | BTF_DEFAULT_BUTTON},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        UIW_WINDOW dialog(0, 0, 60, 15, 0, 0);
        router.target = &dialog;
        // Room for the field's 20 characters and the terminator; with OBJF_USER_BUFFER the field
        // works in this array itself.
        TRV_ICHAR name[21] = {};
        auto *box = new UIW_BUTTON(1, 1, 20, u"&Newsletter", BTF_CHECK_BOX, 0);
        dialog.AddObject(box);
        dialog.AddObject(new UIW_STRING(1, 3, 20, name, 20, STF_NO_FLAGS, OBJF_USER_BUFFER));
        dialog.AddObject(new UIW_BUTTON(1, 5, 10, u"&OK", c.okFlags, 0, nullptr, MSGWIN_REPLY_OK));
        // Adding an object that is already in the window makes it the current one, so the keys
        // sent to the dialog below go to the box. It is added again further down for the same
        // reason.
        dialog.AddObject(box);
        dialog.HandleEvent(UI_EVENT(SYS_SETUP, 0));
        dialog.HandleEvent(UI_EVENT(SYS_ATTACH, 0));
        dialog.HandleEvent(UI_EVENT(SYS_DEFINE_AREA, 0));
        dialog.HandleEvent(UI_EVENT(SYS_SHOW_CURRENT, 0, dialog.region));
        const int line = box->region.top, column = box->region.left;

        dialog.HandleEvent(Key(KEY_SPACE));
        ASSERT_TRUE(box->status & OBJS_SELECTED);
        EXPECT_EQ(Text(line, column, column + 3), "[X] ");
        dialog.HandleEvent(Key(KEY_TAB));
        EXPECT_EQ(Text(line, column, column + 3), "[X] ") << "leaving the box keeps its mark";

        // The field is current after the Tab, so this Enter selects the field. The window allows
        // one selection, which takes it from the box.
        dialog.HandleEvent(Key(KEY_ENTER));
        EXPECT_FALSE(box->status & OBJS_SELECTED);
        EXPECT_EQ(Text(line, column, column + 3), "[ ] ");
        // The dialog has a default button in the second case only, so the expected count follows
        // from defaultButton. Reading here also empties the queue for the check on the next Enter.
        EXPECT_EQ(Posted(MSGWIN_REPLY_OK).size(), dialog.defaultButton ? 1u : 0u)
            << "the same Enter chooses the default button";

        dialog.AddObject(box);
        dialog.HandleEvent(Key(KEY_ENTER));
        EXPECT_TRUE(box->status & OBJS_SELECTED);
        EXPECT_EQ(Text(line, column, column + 3), "[X] ");
        EXPECT_TRUE(Posted(MSGWIN_REPLY_OK).empty()) << "Enter on the box checks it only";
        // dialog ends with this pass, so the router has to let go of it first.
        router.target = &window;
    }
}

// A check box or radio button shows its selection by its mark alone: on or off, current
// or not, its hot-key letter stands on the button's own background, in a colour of its
// own.
TEST_F(ButtonTest, TheHotKeyOfACheckBoxOrRadioButtonStandsOnItsOwnBackground)
{
    const struct
    {
        const char *kind;
        std::uint16_t flags;
    } kinds[] = {
        {"check box", BTF_CHECK_BOX},
        {"radio button", BTF_RADIO_BUTTON},
    };
    for (const auto &kind : kinds)
    {
        // The first kind's buttons are deleted before the second kind's are added, so the
        // references from the last pass must not be used again.
        window.DeleteAll();
        // With one selection allowed, the two buttons could not both be on.
        window.windowFlags |= WINF_MULTI_SELECT;
        UIW_BUTTON &first = Add(new UIW_BUTTON(1, 1, 12, u"&Bold", kind.flags, 0));
        UIW_BUTTON &second = Add(new UIW_BUTTON(1, 2, 12, u"&Italic", kind.flags, 0));
        for (bool selected : {false, true})
        {
            // The status bits are set directly rather than by an activation, so that which button
            // is current does not change along with the selection.
            for (UIW_BUTTON *button : {&first, &second})
                if (selected)
                    button->status |= OBJS_SELECTED;
                else
                    button->status &= ~OBJS_SELECTED;
            Show();
            for (UIW_BUTTON *button : {&first, &second})
            {
                const bool current = (button->status & OBJS_CURRENT) != 0;
                SCOPED_TRACE(std::string(kind.kind) + (selected ? ", on" : ", off") +
                             (current ? ", current" : ", not current"));
                // The mark and its blank take four columns, and the marked letter comes first in
                // each text, so the hot key stands at left + 4 with a plain letter right behind
                // it.
                const int line = button->region.top, letter = button->region.left + 4;
                const std::uint8_t key = Attribute(letter, line), body = Attribute(letter + 1, line);
                // A text attribute holds the background in its upper four bits and the foreground
                // in its lower four: the backgrounds must agree and the foregrounds differ.
                EXPECT_EQ(key >> 4, body >> 4) << std::hex << "hot key 0x" << int(key) << ", text 0x" << int(body);
                EXPECT_NE(key & 0x0F, body & 0x0F) << std::hex << "hot key 0x" << int(key);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Posting values
// ---------------------------------------------------------------------------------------

TEST_F(ButtonTest, PostValueButtonsPostTheirValueAndWindowRequestsCarryTheWindow)
{
    UIW_BUTTON &ok = Add(new UIW_BUTTON(1, 1, 8, u"OK", BTF_POST_VALUE | BTF_FLAT, 0, nullptr, -2001));
    UIW_BUTTON &close = Add(new UIW_BUTTON(1, 3, 8, u"Close", BTF_POST_VALUE | BTF_FLAT, 0, nullptr, SYS_CLOSE));
    Show();
    ok.HandleEvent(Key(KEY_ENTER));
    close.HandleEvent(Key(KEY_ENTER));
    // The queue is read once into a list, because reading empties it.
    const std::vector<UI_EVENT> queued = Queued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].eventType, -2001);
    EXPECT_EQ(queued[0].detail.payload, &ok);
    EXPECT_EQ(queued[1].eventType, SYS_CLOSE);
    // A value of the program's own carries the button that posted it, but a system request such as
    // SYS_CLOSE carries the window it is meant for.
    EXPECT_EQ(queued[1].detail.payload, &window);
}

TEST_F(ButtonTest, DoubleClickButtonPostsOnlyOnTheSecondClickOrAKey)
{
    UIW_BUTTON &button =
        Add(new UIW_BUTTON(1, 1, 8, u"Go", BTF_POST_VALUE | BTF_ACT_ON_DOUBLE_CLICK | BTF_FLAT, 0, nullptr, 7000));
    Show();
    const UI_POINT p = Inside(button);
    // A flat button that does not repeat returns from the press at once, so the release can be
    // sent as a separate event. The raised button further down holds on to the press and needs its
    // release posted beforehand.
    auto click = [&] {
        button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, p.column, p.line));
        button.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
    };
    click();
    EXPECT_TRUE(Posted(7000).empty()) << "one click posts nothing";
    // 200 milliseconds keep the second click within the double-click rate; the full second further
    // down is past it, so the third click counts as a first one.
    Advance(20);
    click();
    EXPECT_EQ(Posted(7000).size(), 1u) << "the second click within the rate posts once";
    Advance(100);
    click();
    EXPECT_TRUE(Posted(7000).empty()) << "a click long after is a first click again";
    button.HandleEvent(Key(KEY_ENTER));
    EXPECT_EQ(Posted(7000).size(), 1u) << "Enter posts at once";
}

// ---------------------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------------------

TEST_F(ButtonTest, ReleaseOutsideAHeldButtonDoesNotSelectItAndMovingBackInDoes)
{
    UIW_BUTTON &button = Add(new UIW_BUTTON(1, 1, 8, u"Hold", 0, 0, Record));
    Show();
    const UI_POINT in = Inside(button);
    const UI_POINT out = {30, 10};

    // The press does not return until it has read a release, so the moves and the release have to
    // be in the queue before the press is sent.
    Post(Mouse(MOUSE_LEFT_HELD, out.column, out.line));
    Post(Mouse(MOUSE_LEFT_RELEASE, out.column, out.line));
    // The release came outside the button: the answer is -1, the user function is not called and
    // the button is no longer drawn in as pressed.
    EXPECT_EQ(button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, in.column, in.line)), -1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(button.buttonStatus & BTS_PRESSED);

    // Leaving the button is not final: the pointer comes back before the release, so this press
    // selects, once.
    Post(Mouse(MOUSE_LEFT_HELD, out.column, out.line));
    Post(Mouse(MOUSE_LEFT_HELD, in.column, in.line));
    Post(Mouse(MOUSE_LEFT_RELEASE, in.column, in.line));
    button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, in.column, in.line));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ccode, ACT_ACTIVATE);
    EXPECT_FALSE(button.buttonStatus & BTS_PRESSED);
}

TEST_F(ButtonTest, ReleaseOnAButtonThatDidNotTakeThePressIsIgnored)
{
    UIW_BUTTON &pressed = Add(new UIW_BUTTON(1, 1, 8, u"A", BTF_FLAT, 0, Record));
    UIW_BUTTON &released = Add(new UIW_BUTTON(1, 3, 8, u"B", BTF_FLAT, 0, Record));
    Show();
    pressed.HandleEvent(Mouse(MOUSE_LEFT_PRESS, Inside(pressed).column, Inside(pressed).line));
    // The second button never saw a press, so the release over it counts for nothing, and the
    // first button gets no release at all.
    released.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, Inside(released).column, Inside(released).line));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, SelectOnPressRunsTheUserFunctionOnPressAndRelease)
{
    UIW_BUTTON &button = Add(new UIW_BUTTON(1, 1, 8, u"Now", BTF_SELECT_ON_PRESS | BTF_FLAT, 0, Record));
    Show();
    const UI_POINT p = Inside(button);
    button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, p.column, p.line));
    EXPECT_EQ(calls.size(), 1u);
    button.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ccode, ACT_ACTIVATE);
    EXPECT_EQ(calls[1].ccode, ACT_ACTIVATE);
}

// The press of a check box that acts on the press ticks or clears it; its release calls
// the user function again but leaves the box as the press left it, so that each click
// changes the box once, as a key does.
TEST_F(ButtonTest, ACheckBoxActingOnThePressChangesOnceAClick)
{
    // Only a multi-select window lets a second click clear the box; otherwise it would stay ticked
    // and the false in the loop could not come true.
    window.windowFlags |= WINF_MULTI_SELECT;
    UIW_BUTTON &box = Add(new UIW_BUTTON(1, 1, 12, u"Now", BTF_CHECK_BOX | BTF_SELECT_ON_PRESS, 0, Record));
    Show();
    const UI_POINT p = Inside(box);
    for (const bool ticked : {true, false, true})
    {
        box.HandleEvent(Mouse(MOUSE_LEFT_PRESS, p.column, p.line));
        EXPECT_EQ((box.status & OBJS_SELECTED) != 0, ticked) << "after the press";
        box.HandleEvent(Mouse(MOUSE_LEFT_RELEASE, p.column, p.line));
        EXPECT_EQ((box.status & OBJS_SELECTED) != 0, ticked) << "after the release";
    }
    // Three clicks call the function on the press and on the release each, which makes six, though
    // the box changed only three times.
    EXPECT_EQ(calls.size(), 6u) << "the user function runs on each press and release";
    box.HandleEvent(Key(0x3920));
    EXPECT_FALSE(box.status & OBJS_SELECTED) << "a key changes it once too";
}

TEST_F(ButtonTest, HeldRepeatingButtonRepeatsOnlyWhileThePointerIsOnIt)
{
    UIW_BUTTON &button = Add(new UIW_BUTTON(1, 1, 8, u"Up", BTF_REPEAT_WHILE_HELD | BTF_FLAT, 0, Record));
    Show();
    const UI_POINT in = Inside(button);
    // Each poll is 3 hundredths later; the script holds the button on it, then off it,
    // then on it again, and releases it there.
    int poll = 0;
    // Called each time the button's loop looks for input, it moves the clock on and posts the next
    // event of the script. That gives 12 polls on the button, 12 off it and 6 on it, 30
    // milliseconds apart, and then the release.
    mouse->onPoll = [&] {
        Advance(3);
        const int n = poll++;
        if (n < 12)
            Post(Mouse(MOUSE_LEFT_HELD, in.column, in.line));
        else if (n < 24)
            Post(Mouse(MOUSE_LEFT_HELD, 40, 12));
        else if (n < 30)
            Post(Mouse(MOUSE_LEFT_HELD, in.column, in.line));
        else if (n == 30)
            Post(Mouse(MOUSE_LEFT_RELEASE, in.column, in.line));
    };
    button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, in.column, in.line));
    // The call-back refers to locals of this test, so it is taken out as soon as the press has
    // returned.
    mouse->onPoll = nullptr;

    ASSERT_GE(calls.size(), 4u);
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].point.column, in.column) << "no call while the pointer is off it";
        // The last call is the release, which may follow the last repeat at any distance, so only
        // the gaps between earlier calls are held against the repeat rate.
        if (i + 2 < calls.size())
        {
            EXPECT_GT(calls[i + 1].time - calls[i].time, UI_WINDOW_OBJECT::repeatRate);
        }
    }
    EXPECT_EQ(calls.back().ccode, ACT_ACTIVATE) << "the release selects it once more";
    EXPECT_TRUE(button.status & OBJS_SELECTED);
}

TEST_F(ButtonTest, AButtonHeldStillSleepsUntilItsNextRepeat)
{
    UIW_BUTTON &button = Add(new UIW_BUTTON(1, 1, 8, u"Up", BTF_REPEAT_WHILE_HELD | BTF_FLAT, 0, Record));
    Show();
    const UI_POINT in = Inside(button);
    // The pointer stays on the button and no event comes: only the host's waits let time
    // pass (a loop that only polled would never see the release).
    machine.host.Advance(1000);
    const std::uint64_t start = machine.host.Clock().MonotonicMilliseconds();
    int polls = 0;
    bool released = false;
    // Nothing is posted until 700 milliseconds have passed, and then one release only. The
    // call-back does not move the clock itself, so the loop gets there only by waiting.
    mouse->onPoll = [&] {
        ++polls;
        if (released || machine.host.Clock().MonotonicMilliseconds() - start < 700) return;
        Post(Mouse(MOUSE_LEFT_RELEASE, in.column, in.line));
        released = true;
    };
    button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, in.column, in.line));
    mouse->onPoll = nullptr;

    // About one call per repeat interval over the 0.7 seconds, and few polls for it.
    EXPECT_GE(calls.size(), 7u);
    EXPECT_LE(calls.size(), 12u);
    // A loop that waits until the next repeat is due polls a few times per call; one that woke at
    // short fixed steps would go beyond this limit.
    EXPECT_LT(polls, 100);
}

// A repeating button that posts its value: every command a repeat posts while the button
// is held comes after the release, with the release's own, whether the pointer moves on
// the button or rests there; a key typed meanwhile (while the pointer moves, whose next
// move gives the repeats their position again) is lost.
TEST_F(ButtonTest, ARepeatingButtonKeepsTheCommandsItPostsWhileHeld)
{
    constexpr EVENT_TYPE STEP_COMMAND = 6002;
    for (const bool moving : {true, false})
    {
        SCOPED_TRACE(moving ? "the pointer moves on the button" : "the pointer rests on the button");
        UIW_BUTTON &button = Add(new UIW_BUTTON(1, moving ? 1 : 3, 8, u"Up",
                                                BTF_REPEAT_WHILE_HELD | BTF_POST_VALUE | BTF_FLAT, 0, nullptr,
                                                STEP_COMMAND));
        Show();
        const UI_POINT in = Inside(button);
        machine.host.Advance(1000);
        const std::uint64_t start = machine.host.Clock().MonotonicMilliseconds();
        bool released = false;
        bool typed = false;
        mouse->onPoll = [&] {
            if (released) return;
            // In the moving case time passes by these steps, each with a new position. In the
            // resting case there is no event, and time passes only by the waits of the button's
            // loop.
            if (moving)
            {
                Advance(3);
                Post(Mouse(MOUSE_LEFT_HELD, in.column, in.line));
            }
            const std::uint64_t held = machine.host.Clock().MonotonicMilliseconds() - start;
            // One key is typed about halfway through the hold. The loop takes it off the queue,
            // and it must not turn up among the commands afterwards.
            if (moving && !typed && held >= 300)
            {
                Post(Key('x'));
                typed = true;
            }
            if (held < 700) return;
            Post(Mouse(MOUSE_LEFT_RELEASE, in.column, in.line));
            released = true;
        };
        button.HandleEvent(Mouse(MOUSE_LEFT_PRESS, in.column, in.line));
        mouse->onPoll = nullptr;

        // About one repeat per interval over the 0.7 seconds, and the release's.
        const std::vector<UI_EVENT> queued = Queued();
        EXPECT_GE(queued.size(), 7u);
        for (const UI_EVENT &event : queued)
        {
            EXPECT_EQ(event.eventType, STEP_COMMAND);
            EXPECT_EQ(event.detail.payload, &button);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The default button
// ---------------------------------------------------------------------------------------

TEST_F(ButtonTest, FirstDefaultButtonIsTheWindowsAndDetachingAnotherLeavesIt)
{
    UIW_BUTTON &first = Add(new UIW_BUTTON(1, 1, 8, u"OK", BTF_DEFAULT_BUTTON, 0));
    UIW_BUTTON &second = Add(new UIW_BUTTON(1, 3, 8, u"Also", BTF_DEFAULT_BUTTON, 0));
    // Setup alone settles the default button: the first one with the flag to be set up takes the
    // place, and the second stays an ordinary button.
    window.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_EQ(window.defaultButton, &first);
    EXPECT_TRUE(first.buttonStatus & BTS_DEFAULT);
    EXPECT_FALSE(second.buttonStatus & BTS_DEFAULT);

    first.HandleEvent(UI_EVENT(SYS_SETUP, 0));
    EXPECT_TRUE(first.buttonStatus & BTS_DEFAULT) << "set up again it stays the default";
    // A button that is not the default must not clear the window's pointer when it leaves. The
    // default button itself must, or the window would go on pointing to a button that is gone.
    second.HandleEvent(UI_EVENT(SYS_DETACH, 0));
    EXPECT_EQ(window.defaultButton, &first);
    first.HandleEvent(UI_EVENT(SYS_DETACH, 0));
    EXPECT_EQ(window.defaultButton, nullptr);
}

// ---------------------------------------------------------------------------------------
// The stored record and the image object
// ---------------------------------------------------------------------------------------

namespace
{

// Adds a storage held in memory, so that a button can be written, read back and compared, and
// images can be planted in it by hand.
class ButtonStoreTest : public ButtonTest
{
protected:
    static constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

    void Store(UIW_BUTTON &button)
    {
        // The object ends with this function, so the record is complete before Load opens it. The
        // name is the same each time, and a second Store takes the first one's place.
        TRV_STORED_OBJECT out(&memory, u"~record", 0, CREATE);
        button.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
    }
    std::unique_ptr<UIW_BUTTON> Load()
    {
        TRV_STORED_OBJECT_VIEW in(&memory, u"~record");
        return std::make_unique<UIW_BUTTON>(nullptr, &memory, &in, nullptr, nullptr);
    }
    bool HasImage(const TRV_ICHAR *path)
    {
        TRV_STORED_OBJECT_VIEW image(&memory, path);
        return image.error == 0;
    }
    // Writes an image the way a button stores one: width, height, then a byte for each pixel. The
    // pixel count is given separately, so that a test can make the size claim more than is there.
    void PlantImage(const TRV_ICHAR *directory, const TRV_ICHAR *name, std::int16_t width, std::int16_t height,
                    int pixels)
    {
        ASSERT_TRUE(EnterLevels(&memory, directory, true));
        TRV_STORED_OBJECT out(&memory, name, ID_STORED_BITMAP, CREATE);
        out.WriteInt16(width);
        out.WriteInt16(height);
        for (int i = 0; i < pixels; ++i)
            out.WriteUInt8(static_cast<std::uint8_t>(i));
    }

    OPEN_STORAGE memory{u"scratch", TRV_OPEN_MEMORY};
};

} // namespace

TEST_F(ButtonStoreTest, RecordAndImageComeBackAndAStoredDepthIsReplaced)
{
    std::uint8_t pixels[6] = {1, 2, 3, 4, 5, 255};
    UIW_BUTTON button(2, 3, 10, u"&Print", BTF_NO_LATCH, OBJF_BORDER, nullptr, 42, u"PRINTER");
    // The query below passes only a pointer, so the width and height must be set before it: 3 by 2
    // tells the button that there are six pixels.
    button.bitmapWidth = 3;
    button.bitmapHeight = 2;
    button.Query(QUERY_SET_BITMAP_ARRAY, pixels, 0);
    // Stored as 5, but the loaded button works its depth out from its flags: 2 when raised, and 0
    // once BTF_FLAT is set further down.
    button.depth = 5;
    Store(button);
    EXPECT_TRUE(HasImage(u"~UI_BITMAP~PRINTER"));

    std::unique_ptr<UIW_BUTTON> loaded = Load();
    EXPECT_EQ(loaded->buttonFlags, BTF_NO_LATCH);
    EXPECT_EQ(loaded->value, 42);
    EXPECT_EQ(std::u16string(loaded->text), u"&Print");
    // The hot key is kept in lower case, although the text marks a capital P.
    EXPECT_EQ(loaded->hotKey, u'p');
    EXPECT_EQ(loaded->depth, 2) << "a stored depth is replaced";
    ASSERT_NE(loaded->bitmapArray, nullptr);
    EXPECT_EQ(loaded->bitmapWidth, 3);
    EXPECT_EQ(loaded->bitmapHeight, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(loaded->bitmapArray, loaded->bitmapArray + 6),
              std::vector<std::uint8_t>(pixels, pixels + 6));

    button.buttonFlags |= BTF_FLAT;
    Store(button);
    EXPECT_EQ(Load()->depth, 0);
}

TEST_F(ButtonStoreTest, EditedButtonWritesItsRecordButNotItsImage)
{
    std::uint8_t pixels[1] = {9};
    UIW_BUTTON button(0, 0, 10, u"Pic", 0, 0, nullptr, 0, u"EDITED");
    button.bitmapWidth = button.bitmapHeight = 1;
    button.Query(QUERY_SET_BITMAP_ARRAY, pixels, 0);
    // In edit mode the image is left out and the record is still written. With OBJS_IN_CALLBACK
    // set as well, the same button writes its image too.
    button.status |= OBJS_EDIT_MODE;
    Store(button);
    EXPECT_FALSE(HasImage(u"~UI_BITMAP~EDITED"));
    button.status |= OBJS_IN_CALLBACK;
    Store(button);
    EXPECT_TRUE(HasImage(u"~UI_BITMAP~EDITED"));
}

TEST_F(ButtonStoreTest, ImageNamesThatArePathsAndDamagedImagesLoadNothing)
{
    PlantImage(u"~SECRET", u"KEY", 1, 1, 1);
    // 100 by 100 would need 10000 pixels, and only 10 are stored.
    PlantImage(u"~UI_BITMAP", u"SHORT", 100, 100, 10); // claims more than it holds
    PlantImage(u"~UI_BITMAP", u"NEGATIVE", -3, 2, 6);
    PlantImage(u"~UI_BITMAP", u"GOOD", 2, 1, 2);
    // The constructor looks up an image by name in this static storage. It is set back to null at
    // the end because memory goes with the test.
    UI_WINDOW_OBJECT::defaultStorage = &memory;
    const struct
    {
        const TRV_ICHAR *name;
        // ~SECRET~KEY does exist and is a well-formed image, so it is the path in the name that
        // keeps it from loading; only a plain name found under ~UI_BITMAP loads.
        bool loads;
    } cases[] = {{u"~SECRET~KEY", false}, {u"..~SECRET~KEY", false}, {u"SHORT", false},
                 {u"NEGATIVE", false},    {u"MISSING", false},       {u"GOOD", true}};
    for (const auto &c : cases)
    {
        UIW_BUTTON button(0, 0, 10, u"x", 0, 0, nullptr, 0, c.name);
        EXPECT_EQ(button.bitmapArray != nullptr, c.loads) << std::string(c.name, c.name + TextLength(c.name));
    }
    UI_WINDOW_OBJECT::defaultStorage = nullptr;
}

// The rows a generated source writes for the check box and the radio button name them as
// classes: they compile, and build a check box and a radio button from the stored window.
TEST_F(ButtonStoreTest, GeneratedRowsOfCheckBoxesAndRadioButtonsBuildThem)
{
    UI_ITEM generated[] = {
        {ID_CHECK_BOX, TRV_VOIDF(UIW_CHECK_BOX::New), UIW_CHECK_BOX::_className, 0},
        {ID_RADIO_BUTTON, TRV_VOIDF(UIW_RADIO_BUTTON::New), UIW_RADIO_BUTTON::_className, 0},
        {ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0},
    };
    EXPECT_EQ(std::u16string(UIW_CHECK_BOX::_className), u"UIW_CHECK_BOX");
    EXPECT_EQ(std::u16string(UIW_RADIO_BUTTON::_className), u"UIW_RADIO_BUTTON");

    // Stored under their own class ids, as the editor stores them.
    UIW_WINDOW stored(0, 0, 30, 5, 0, 0);
    // AddObject returns the object added, so its id can be replaced on the spot. The record then
    // names the row of the table that has to build it.
    stored.AddObject(new UIW_BUTTON(1, 1, 12, u"&News", BTF_CHECK_BOX, 0))->objectId = ID_CHECK_BOX;
    stored.AddObject(new UIW_BUTTON(1, 2, 12, u"&Post", BTF_RADIO_BUTTON, 0))->objectId = ID_RADIO_BUTTON;
    {
        // The inner block closes the written object before the same name is opened for reading.
        TRV_STORED_OBJECT out(&memory, u"~window", 0, CREATE);
        stored.WriteObject(nullptr, &memory, &out, generated, nullptr);
    }
    TRV_STORED_OBJECT_VIEW in(&memory, u"~window");
    UIW_WINDOW loaded(nullptr, &memory, &in, generated, nullptr);
    // A failed read must stop the test here, before it follows the loaded window's list.
    ASSERT_FALSE(loaded.status & OBJS_READ_ERROR);
    // The controls come back in the order they were added: the check box first and the radio
    // button next to it.
    auto *box = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(loaded.first));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsKindOf(ID_CHECK_BOX));
    auto *radio = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(box->next));
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->IsKindOf(ID_RADIO_BUTTON));
}

TEST_F(ButtonStoreTest, CallerBitmapIsTakenInPlaceAndNeverFreed)
{
    static std::uint8_t pixels[4] = {1, 2, 3, 4};
    auto *button = new UIW_BUTTON(0, 0, 10, u"x", BTF_CALLER_BITMAP, 0);
    button->bitmapWidth = button->bitmapHeight = 2;
    button->Query(QUERY_SET_BITMAP_ARRAY, pixels, 0);
    // The same address comes back, so with BTF_CALLER_BITMAP the pixels are used where they are
    // and not copied; the array has to outlive the button.
    EXPECT_EQ(button->bitmapArray, pixels);
    EXPECT_EQ(button->Query(QUERY_GET_BITMAP_ARRAY, nullptr, 0), pixels);
    delete button; // a stack or static array must survive
    EXPECT_EQ(pixels[3], 4);
}
