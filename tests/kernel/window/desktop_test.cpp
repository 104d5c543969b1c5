// The desktop over a headless PC with an 80 x 25 text screen: adding, bringing to the
// front and removing windows, temporary windows, the window keys, the routing of the
// mouse with modal and temporary windows, drag and drop, the help index, centring,
// staggering, repaints, a change of display, queries and the end of the desktop.
#include "kernel/window/desktop.hpp"

#include "controls/border.hpp"
#include "controls/maxbutton.hpp"
#include "controls/prompt.hpp"
#include "controls/title.hpp"
#include "event_fixture.hpp"
#include "kernel/event/mouse.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A window that logs what it is sent (by event type) and its deletion by name.
class LOG_WINDOW : public UIW_WINDOW
{
public:
    LOG_WINDOW(std::string windowName, UI_RECT area, std::vector<std::string> &deletions,
               std::uint16_t objectAdvancedFlags = 0, std::uint16_t objectFlags = 0)
        : UIW_WINDOW(area.left, area.top, static_cast<std::int16_t>(area.Width()),
                     static_cast<std::int16_t>(area.Height()), objectFlags, objectAdvancedFlags),
          name(std::move(windowName)), deletionLog(deletions)
    {
    }
    ~LOG_WINDOW() override { deletionLog.push_back(name); }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        received.push_back(event);
        const EVENT_TYPE own = UIW_WINDOW::HandleEvent(event);
        return answer ? answer : own;
    }

    int Count(EVENT_TYPE type) const
    {
        int count = 0;
        for (const UI_EVENT &event : received)
            count += event.eventType == type;
        return count;
    }
    const UI_EVENT *Last(EVENT_TYPE type) const
    {
        for (auto e = received.rbegin(); e != received.rend(); ++e)
            if (e->eventType == type) return &*e;
        return nullptr;
    }

    std::string name;
    std::vector<std::string> &deletionLog;
    std::vector<UI_EVENT> received;
    EVENT_TYPE answer = 0; // when not 0, the answer to every event
};

// Raw events as the devices make them.
UI_EVENT Key(std::uint16_t code, std::uint16_t modifiers = 0)
{
    UI_EVENT event(DEV_KEYBOARD, code, UI_KEY_INFO{0, static_cast<std::uint16_t>(code & 0xFF)});
    event.modifierFlags = modifiers;
    return event;
}
UI_EVENT Mouse(std::uint16_t code, std::int16_t column, std::int16_t line)
{
    return UI_EVENT(DEV_MOUSE, code, UI_POINT{column, line});
}
UI_EVENT PayloadEvent(EVENT_TYPE type, void *payload)
{
    UI_EVENT event(type, 0);
    event.detail.payload = payload;
    return event;
}

constexpr std::uint16_t KEY_F1 = 0x3B00, KEY_ALT_F1 = 0x6800, KEY_F3 = 0x3D00, KEY_SHIFT_F3 = 0x5600;
constexpr std::uint16_t KEY_ALT_F6 = 0x6D00, KEY_ESC = 0x011B, KEY_A = 0x1E61;
constexpr std::uint16_t LEFT_PRESS = 0x1100, LEFT_HELD = 0x0100, LEFT_RELEASE = 0x1000;

class DesktopTest : public INPUT_TEST
{
protected:
    DesktopTest()
    {
        screen = std::make_unique<UI_TEXT_SCREEN>(-1);
        input = std::make_unique<UI_INPUT_MANAGER>(screen.get(), 40);
        mouse = new RECORDING_DEVICE(DEV_MOUSE, 1);
        input->AddDevice(mouse);
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        mouse->messages.clear();
    }
    ~DesktopTest() override
    {
        desktop.reset();
        UI_WINDOW_OBJECT::helpSystem = nullptr;
    }

    // A window of the test; the desktop owns it once added.
    LOG_WINDOW *Window(const std::string &name, UI_RECT area, std::uint16_t advancedFlags = 0,
                       std::uint16_t flags = 0)
    {
        return new LOG_WINDOW(name, area, deletions, advancedFlags, flags);
    }
    LOG_WINDOW *Add(const std::string &name, UI_RECT area, std::uint16_t advancedFlags = 0)
    {
        LOG_WINDOW *window = Window(name, area, advancedFlags);
        desktop->AddObject(window);
        return window;
    }
    // The names of the windows, front first.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            names.push_back(static_cast<LOG_WINDOW *>(node)->name);
        return names;
    }
    std::vector<EVENT_TYPE> Queued()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : DrainQueue(*input))
            types.push_back(event.eventType);
        return types;
    }
    std::vector<EVENT_TYPE> PointerImages() const
    {
        std::vector<EVENT_TYPE> images;
        for (const UI_EVENT &message : mouse->messages)
            if (message.eventType != DEV_QUERY) images.push_back(message.eventType);
        return images;
    }
    std::uint16_t Cell(int column, int line) const { return screen->cells[line * screen->columns + column]; }
    std::vector<std::uint16_t> Line(int line) const
    {
        std::vector<std::uint16_t> cells;
        for (int x = 0; x < screen->columns; ++x)
            cells.push_back(Cell(x, line));
        return cells;
    }
    // A window with a border: on the text display, a shadow down its last column and
    // along its last line.
    LOG_WINDOW *Framed(const std::string &name, UI_RECT area)
    {
        LOG_WINDOW *window = Window(name, area);
        window->AddObject(new UIW_BORDER);
        return window;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<UI_TEXT_SCREEN> screen;
    std::unique_ptr<UI_INPUT_MANAGER> input;
    RECORDING_DEVICE *mouse = nullptr; // owned by the input manager
    std::unique_ptr<UI_DESKTOP> desktop;
    std::vector<std::string> deletions;
};

// ---------------------------------------------------------------------------------------
// Construction and the end
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, CoversTheScreenAndSetsTheStatics)
{
    EXPECT_EQ(desktop->region, (UI_RECT{0, 0, 79, 24}));
    EXPECT_EQ(desktop->screenId, 1);
    EXPECT_TRUE(desktop->IsKindOf(ID_WINDOW_MANAGER));
    EXPECT_TRUE(desktop->IsKindOf(ID_WINDOW));
    EXPECT_EQ(UI_WINDOW_OBJECT::windowManager, desktop.get());
    EXPECT_EQ(UI_WINDOW_OBJECT::display, screen.get());
    EXPECT_EQ(UI_WINDOW_OBJECT::inputManager, input.get());
    EXPECT_FALSE(desktop->status & OBJS_CONVERTED) << "a text display";
}

TEST_F(DesktopTest, TheEndDeletesTheWindowsButNotThoseItMayNotAndFreesTheClipboard)
{
    Add("a", {0, 0, 19, 9});
    LOG_WINDOW *kept = Add("kept", {30, 0, 49, 9}, OBJA_NO_DELETE);
    Add("c", {0, 12, 19, 21});
    UI_WINDOW_OBJECT::pasteBuffer = new TRV_ICHAR[4]{u'a', u'b', u'c', 0};
    UI_WINDOW_OBJECT::pasteLength = 3;

    desktop.reset();
    EXPECT_EQ(deletions, (std::vector<std::string>{"c", "a"})) << "front first";
    EXPECT_EQ(kept->Count(SYS_DETACH), 1);
    EXPECT_EQ(kept->screenId, 0);
    EXPECT_EQ(UI_WINDOW_OBJECT::pasteBuffer, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::pasteLength, 0);
    EXPECT_EQ(UI_WINDOW_OBJECT::windowManager, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::display, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::inputManager, nullptr);
    delete kept;
}

// ---------------------------------------------------------------------------------------
// Adding and removing
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, AddingSetsTheWindowUpAndPutsItInFront)
{
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    EXPECT_EQ(a->screenId, 2);
    EXPECT_EQ(desktop->FrontWindow(), a);
    EXPECT_TRUE(a->status & OBJS_CURRENT);
    EXPECT_EQ(a->Count(SYS_SETUP), 1);
    EXPECT_EQ(a->Count(SYS_ATTACH), 1);
    EXPECT_EQ(a->Count(SYS_DEFINE_AREA), 1);
    ASSERT_NE(a->Last(SYS_SHOW_CURRENT), nullptr);
    EXPECT_EQ(a->Last(SYS_SHOW_CURRENT)->detail.area, a->region);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(PointerImages(), (std::vector<EVENT_TYPE>{POINTER_ARROW}));

    LOG_WINDOW *b = Add("b", {10, 5, 29, 14});
    EXPECT_EQ(b->screenId, 3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a"}));
    ASSERT_NE(a->Last(SYS_LOSE_CURRENT), nullptr);
    EXPECT_EQ(a->Last(SYS_LOSE_CURRENT)->detail.area, (UI_RECT{-1, -1, -1, -1}));

    // Brought forward again: not set up again; what covered it is drawn.
    a->received.clear();
    EXPECT_EQ(desktop->AddObject(a), a);
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->Count(SYS_SETUP), 0);
    ASSERT_NE(a->Last(SYS_SHOW_CURRENT), nullptr);
    EXPECT_EQ(a->Last(SYS_SHOW_CURRENT)->detail.area, b->region);

    // The front window is answered at once.
    a->received.clear();
    EXPECT_EQ(desktop->AddObject(a), a);
    EXPECT_TRUE(a->received.empty());
    EXPECT_EQ(desktop->AddObject(nullptr), nullptr);
}

TEST_F(DesktopTest, ANormalWindowDropsThePopUpsInFront)
{
    Add("window", {0, 0, 39, 14});
    Add("pop-up", {5, 2, 15, 6}, OBJA_TEMPORARY);
    LOG_WINDOW *kept = Add("kept pop-up", {6, 3, 16, 7}, OBJA_TEMPORARY | OBJA_NO_DELETE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"kept pop-up", "pop-up", "window"}));

    Add("other", {40, 0, 59, 9});
    EXPECT_EQ(Order(), (std::vector<std::string>{"other", "window"}));
    EXPECT_EQ(deletions, (std::vector<std::string>{"pop-up"}));
    EXPECT_EQ(kept->Count(SYS_DETACH), 1);
    delete kept;
}

TEST_F(DesktopTest, ATemporaryWindowAlreadyShownDropsTheWindowsInFrontOfIt)
{
    Add("window", {0, 0, 39, 14});
    LOG_WINDOW *menu = Add("menu", {5, 2, 15, 6}, OBJA_TEMPORARY);
    Add("submenu", {16, 3, 25, 6}, OBJA_TEMPORARY);
    desktop->AddObject(menu);
    EXPECT_EQ(Order(), (std::vector<std::string>{"menu", "window"}));
    EXPECT_EQ(deletions, (std::vector<std::string>{"submenu"}));
}

TEST_F(DesktopTest, ATemporaryWindowIsKeptOnTheScreen)
{
    struct CASE
    {
        const char *what;
        UI_RECT area;
        bool withParent;
        UI_RECT expected;
    } cases[] = {
        {"inside", {10, 5, 23, 9}, true, {10, 5, 23, 9}},
        {"off the left edge", {-3, 5, 10, 9}, false, {0, 5, 13, 9}},
        {"off the right edge", {75, 5, 88, 9}, false, {66, 5, 79, 9}},
        {"below the screen, above its parent", {10, 22, 23, 26}, true, {10, 15, 23, 19}},
        {"below the screen without a parent", {10, 22, 23, 26}, false, {10, 22, 23, 26}},
        {"taller than the room above its parent", {10, 20, 23, 39}, true, {10, 0, 23, 19}},
    };
    LOG_WINDOW *owner = Add("owner", {0, 20, 39, 24});
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        LOG_WINDOW *popUp = Window(c.what, {0, 0, 13, 4}, OBJA_TEMPORARY);
        popUp->relativeRegion = popUp->region = c.area;
        if (c.withParent) popUp->parent = owner;
        desktop->AddObject(popUp);
        EXPECT_EQ(popUp->relativeRegion, c.expected) << Describe(popUp->relativeRegion);
        EXPECT_EQ(popUp->region, c.expected);
        desktop->AddObject(owner);
    }
}

TEST_F(DesktopTest, RemovingTakesTheWindowOffAndDrawsWhatWasBehind)
{
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    LOG_WINDOW *b = Add("b", {10, 5, 29, 14});
    LOG_WINDOW *c = Add("c", {50, 0, 69, 9});
    desktop->AddObject(b);
    a->received.clear();
    c->received.clear();
    const std::uint16_t background = Cell(79, 24);
    ASSERT_NE(Cell(25, 12), background) << "b covers it";

    EXPECT_EQ(desktop->RemoveObject(b), c);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(b->screenId, 0) << "detached";
    EXPECT_FALSE(b->status & OBJS_CURRENT);
    EXPECT_EQ(Cell(25, 12), background) << "no window is left there";
    // c becomes the front window; a, which b overlapped, is drawn inactive.
    ASSERT_NE(c->Last(SYS_SHOW_CURRENT), nullptr);
    ASSERT_NE(a->Last(SYS_SHOW_INACTIVE), nullptr);
    EXPECT_EQ(a->Last(SYS_SHOW_INACTIVE)->detail.area, b->region);
    EXPECT_EQ(desktop->RemoveObject(b), b) << "no longer on the desktop";
    delete b;
}

// A window drawn again where a removed pop-up was casts its shadow only as far as the
// area being drawn; where that area has grown over a window in front of it (by a window
// behind, drawn first), that window is drawn again too: no shadow is left on it.
TEST_F(DesktopTest, RemovingLeavesNoShadowOnAWindowInFront)
{
    const auto framed = [&](const std::string &name, UI_RECT area, std::uint16_t advancedFlags = 0) {
        LOG_WINDOW *window = Window(name, area, advancedFlags);
        window->AddObject(new UIW_BORDER);
        desktop->AddObject(window);
        return window;
    };
    framed("big", {0, 0, 59, 9});
    framed("editor", {10, 2, 49, 6});                   // its shadow line is line 6
    LOG_WINDOW *table = framed("table", {5, 6, 45, 15}); // its top line is line 6
    framed("front", {60, 12, 79, 20});
    const auto line = [&](int y) {
        std::vector<std::uint16_t> cells;
        for (int x = table->region.left; x <= table->region.right; ++x)
            cells.push_back(Cell(x, y));
        return cells;
    };
    const std::vector<std::uint16_t> topLine = line(6);
    LOG_WINDOW *popUp = framed("pop-up", {30, 0, 40, 4}, OBJA_TEMPORARY);
    ASSERT_EQ(line(6), topLine) << "the pop-up is above the table";
    desktop->RemoveObject(popUp);
    delete popUp;
    EXPECT_EQ(line(6), topLine);
}

// A window minimized or moved away in front of others leaves them as they were before it
// came: one behind that is drawn again where it was draws its objects whole, past the
// area it was asked for and over the shadow of a window in front of it, which is drawn
// again too.
TEST_F(DesktopTest, AWindowMinimizedOrMovedAwayLeavesTheWindowsBehindAsTheyWere)
{
    for (const bool minimize : {true, false})
    {
        SCOPED_TRACE(minimize ? "minimized" : "moved away");
        LOG_WINDOW *back = Framed("back", {2, 2, 77, 21});
        back->AddObject(new UIW_PROMPT(1, 2, u"Date separator:")); // on line 4, under the shadow
        desktop->AddObject(back);
        LOG_WINDOW *editor = Framed("editor", {0, 0, 79, 4}); // its shadow line is line 4
        desktop->AddObject(editor);
        const std::vector<std::uint16_t> shadowLine = Line(4);
        LOG_WINDOW *service = Framed("service", {10, 0, 69, 4});
        service->AddObject(new UIW_MINIMIZE_BUTTON);
        desktop->AddObject(service);
        if (minimize)
        {
            service->HandleEvent(PayloadEvent(SYS_MINIMIZE, service));
            ASSERT_TRUE(service->status & OBJS_MINIMIZED);
        }
        else
            service->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, UI_RECT{10, 22, 69, 24}));
        EXPECT_EQ(Line(4), shadowLine);
        for (LOG_WINDOW *window : {service, editor, back})
        {
            desktop->RemoveObject(window);
            delete window;
        }
    }
}

// A window minimized goes behind every window that is not: its icon, along the bottom of
// the screen, covers none of them, also none that was in front of it before a press
// brought it forward. The focus goes to the window behind it as before.
TEST_F(DesktopTest, AMinimizedWindowsIconLiesBehindTheWindowsThatAreNot)
{
    // Over the icons' line (without a frame, whose shadow would lie on that line).
    LOG_WINDOW *document = Add("document", {0, 12, 70, 24});
    LOG_WINDOW *service = Framed("service", {0, 0, 60, 4});
    service->AddObject(new UIW_TITLE(u"Service"));
    service->AddObject(new UIW_MINIMIZE_BUTTON);
    desktop->AddObject(service);
    LOG_WINDOW *front = Framed("front", {40, 0, 79, 8});
    desktop->AddObject(front);
    const std::vector<std::uint16_t> bottom = Line(24);
    // As a press on its minimize button does: forward first.
    desktop->AddObject(service);
    service->HandleEvent(PayloadEvent(SYS_MINIMIZE, service));
    ASSERT_TRUE(service->status & OBJS_MINIMIZED);
    EXPECT_EQ(Order(), (std::vector<std::string>{"front", "document", "service"}));
    EXPECT_EQ(Line(24), bottom) << "the document's last line, where the icon lies";
    EXPECT_TRUE(front->status & OBJS_CURRENT);
    // Restored, the window comes forward again.
    desktop->AddObject(service);
    service->HandleEvent(PayloadEvent(SYS_RESTORE, service));
    EXPECT_EQ(Order(), (std::vector<std::string>{"service", "front", "document"}));
    for (LOG_WINDOW *window : {service, front, document})
    {
        desktop->RemoveObject(window);
        delete window;
    }
}

// What a window draws where the shadow of a window in front of it lies leaves the shadow
// as a full redraw shows it; what a window in front of that one draws there covers it.
TEST_F(DesktopTest, DrawingUnderTheShadowOfAWindowInFrontLeavesTheShadow)
{
    LOG_WINDOW *back = Framed("back", {2, 2, 77, 21});
    auto *under = new UIW_PROMPT(1, 2, u"Date separator:"); // on line 4, under the shadow
    back->AddObject(under);
    desktop->AddObject(back);
    LOG_WINDOW *editor = Framed("editor", {0, 0, 59, 4}); // its shadow line is line 4
    desktop->AddObject(editor);
    LOG_WINDOW *front = Framed("front", {50, 3, 79, 9});
    auto *over = new UIW_PROMPT(1, 1, u"Over"); // on line 4, over the editor's shadow
    front->AddObject(over);
    desktop->AddObject(front);
    const std::vector<std::uint16_t> before = Line(4);

    under->SetText(u"Date order:");
    EXPECT_EQ(Line(4), before) << "the back window's prompt lies under the shadow";
    over->SetText(u"Open");
    EXPECT_EQ(Cell(51, 4) & 0xFF, 'O');
    EXPECT_EQ(Cell(52, 4) & 0xFF, 'p') << "the front window's prompt lies over the shadow";

    const auto redrawnWhole = [&] {
        for (UI_LIST_NODE *node = desktop->last; node; node = node->previous)
            static_cast<UI_WINDOW_OBJECT *>(node)->HandleEvent(
                UI_EVENT(SYS_SHOW_INACTIVE, 0, UI_RECT{0, 0, 79, 24}));
        return Line(4);
    };
    const std::vector<std::uint16_t> drawn = Line(4);
    EXPECT_EQ(redrawnWhole(), drawn);

    // A shadow moved away with its window is not cast again where it was.
    editor->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, UI_RECT{0, 18, 59, 22}));
    under->SetText(u"Date separator:");
    const std::vector<std::uint16_t> moved = Line(4);
    EXPECT_EQ(redrawnWhole(), moved);
}

// A window behind that is drawn again casts its shadow on what lies behind it, never on
// a window in front of it (an edited window behind the object editor, repainted after a
// sub-object was added, left a column of blocks across the editor).
TEST_F(DesktopTest, AWindowBehindDrawnAgainCastsNoShadowOnAWindowInFront)
{
    LOG_WINDOW *back = Framed("back", {2, 2, 40, 12}); // its shadow: column 40 and line 12
    desktop->AddObject(back);
    desktop->AddObject(Framed("front", {30, 0, 60, 20}));
    std::vector<std::vector<std::uint16_t>> before;
    for (int line = 0; line < 25; ++line)
        before.push_back(Line(line));
    ASSERT_NE(Cell(40, 6) & 0xFF, 0xDB) << "the front window covers the shadow's column";

    back->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    for (int line = 0; line < 25; ++line)
        EXPECT_EQ(Line(line), before[line]) << "line " << line;
}

// ---------------------------------------------------------------------------------------
// The window keys
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, ClosingTheLastWindowPostsThatTheDesktopIsEmpty)
{
    Add("a", {0, 0, 19, 9});
    Add("b", {30, 0, 49, 9});
    EXPECT_EQ(desktop->HandleEvent(Key(KEY_F3)), SYS_CLOSE);
    EXPECT_EQ(deletions, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(desktop->HandleEvent(Key(KEY_F3)), SYS_CLOSE);
    EXPECT_EQ(deletions, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Queued(), (std::vector<EVENT_TYPE>{SYS_DESKTOP_EMPTY}));
    EXPECT_EQ(desktop->HandleEvent(UI_EVENT(SYS_DESKTOP_EMPTY, 0)), SYS_DESKTOP_EMPTY);
}

// The window left in front after a close is one that is open, while there is one: an
// icon brought forward by a press and then left behind the window closed would take the
// keys, although an open window lies behind it.
TEST_F(DesktopTest, ClosingTheFrontWindowLeavesAnOpenOneInFrontOfTheIcons)
{
    LOG_WINDOW *open = Add("open", {40, 5, 59, 14});
    LOG_WINDOW *icon = Add("icon", {1, 24, 6, 24});
    icon->status |= OBJS_MINIMIZED;
    Add("front", {0, 0, 19, 9});
    ASSERT_EQ(Order(), (std::vector<std::string>{"front", "icon", "open"}));
    desktop->HandleEvent(Key(KEY_F3));
    EXPECT_EQ(Order(), (std::vector<std::string>{"open", "icon"}));
    EXPECT_EQ(desktop->current, open);
    EXPECT_TRUE(open->status & OBJS_CURRENT);

    // A menu closed leaves the window it was opened for in front, an icon too.
    desktop->AddObject(icon);
    desktop->AddObject(Window("menu", {1, 20, 10, 23}, OBJA_TEMPORARY));
    desktop->HandleEvent(Key(KEY_ESC));
    EXPECT_EQ(Order(), (std::vector<std::string>{"icon", "open"}));

    // With icons alone left, the one behind the window closed comes in front.
    open->status |= OBJS_MINIMIZED;
    Add("front", {0, 0, 19, 9});
    desktop->HandleEvent(Key(KEY_F3));
    EXPECT_EQ(Order(), (std::vector<std::string>{"icon", "open"}));
}

TEST_F(DesktopTest, WindowsThatMayNotCloseOrNotBeDeleted)
{
    LOG_WINDOW *fixed = Add("fixed", {0, 0, 19, 9}, OBJA_NO_CLOSE);
    desktop->HandleEvent(UI_EVENT(SYS_CLOSE, 0));
    EXPECT_EQ(Order(), (std::vector<std::string>{"fixed"}));

    LOG_WINDOW *kept = Add("kept", {30, 0, 49, 9}, OBJA_NO_DELETE);
    desktop->HandleEvent(UI_EVENT(SYS_CLOSE, 0));
    EXPECT_EQ(Order(), (std::vector<std::string>{"fixed"}));
    EXPECT_TRUE(deletions.empty());
    EXPECT_EQ(kept->screenId, 0);
    delete kept;
    EXPECT_NE(fixed->screenId, 0);
}

TEST_F(DesktopTest, QuitRequests)
{
    static int asked = 0;
    static EVENT_TYPE exitAnswer = 0;
    auto exitFunction = [](UI_SCREEN *, UI_INPUT_MANAGER *, UI_DESKTOP *) -> EVENT_TYPE
    {
        ++asked;
        return exitAnswer;
    };
    struct CASE
    {
        const char *what;
        bool window, modal, withExitFunction;
        EVENT_TYPE exitFunctionAnswer;
        EVENT_TYPE expected;
        int askedExpected;
    } cases[] = {
        {"no window, no exit function", false, false, false, 0, ACT_QUIT, 0},
        {"a window, no exit function", true, false, false, 0, ACT_QUIT, 0},
        {"the exit function refuses", true, false, true, 0, ACT_QUIT_REQUEST, 1},
        {"the exit function agrees", true, false, true, ACT_QUIT, ACT_QUIT, 1},
        {"no window, the exit function refuses", false, false, true, 0, ACT_QUIT_REQUEST, 1},
        {"a modal window in front", true, true, true, ACT_QUIT, ACT_QUIT_REQUEST, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        asked = 0;
        exitAnswer = c.exitFunctionAnswer;
        desktop->exitFunction = c.withExitFunction ? +exitFunction : nullptr;
        if (c.window) Add(c.what, {0, 0, 19, 9}, c.modal ? OBJA_MODAL : 0);
        EXPECT_EQ(desktop->HandleEvent(Key(KEY_SHIFT_F3, MODIFIER_SHIFT)), c.expected);
        EXPECT_EQ(asked, c.askedExpected);
        desktop->DeleteAll();
    }
}

TEST_F(DesktopTest, AnEmptyDesktopAnswersThatItIsEmpty)
{
    EXPECT_EQ(desktop->HandleEvent(Key(KEY_A)), SYS_DESKTOP_EMPTY);
    EXPECT_EQ(desktop->HandleEvent(UI_EVENT(SYS_REPAINT, 0)), SYS_DESKTOP_EMPTY);
    EXPECT_EQ(desktop->HandleEvent(Mouse(LEFT_PRESS, 3, 3)), SYS_DESKTOP_EMPTY);
    EXPECT_EQ(desktop->HandleEvent(UI_EVENT(ACT_QUIT, 0)), ACT_QUIT);

    LOG_WINDOW *window = Window("added", {0, 0, 19, 9});
    UI_EVENT add(SYS_ADD_OBJECT, 0);
    add.detail.payload = window;
    desktop->HandleEvent(add);
    EXPECT_EQ(desktop->FrontWindow(), window);
}

TEST_F(DesktopTest, AltF6BringsTheBackWindowForward)
{
    Add("c", {0, 0, 19, 9});
    Add("b", {5, 2, 24, 11});
    Add("a", {10, 4, 29, 13});
    desktop->HandleEvent(Key(KEY_ALT_F6));
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a", "b"}));
    desktop->HandleEvent(Key(KEY_ALT_F6));
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "c", "a"}));
}

// Minimized windows come after the others: the back window that is not minimized comes
// forward, an icon only when every other window is minimized.
TEST_F(DesktopTest, AltF6PassesOverMinimizedWindowsWhileOthersAreOpen)
{
    Add("icon2", {0, 24, 9, 24})->status |= OBJS_MINIMIZED;
    Add("icon1", {10, 24, 19, 24})->status |= OBJS_MINIMIZED;
    Add("c", {0, 0, 19, 9});
    Add("b", {5, 2, 24, 11});
    Add("a", {10, 4, 29, 13});
    // The list as minimizing leaves it: the icons at the back.
    ASSERT_EQ(Order(), (std::vector<std::string>{"a", "b", "c", "icon1", "icon2"}));
    desktop->HandleEvent(Key(KEY_ALT_F6));
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "a", "b", "icon1", "icon2"}));
    desktop->HandleEvent(Key(KEY_ALT_F6));
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "c", "a", "icon1", "icon2"}));

    // A lone open window: the icons come in turn.
    for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
        if (auto *window = static_cast<LOG_WINDOW *>(node); window->name == "c" || window->name == "a")
            window->status |= OBJS_MINIMIZED;
    desktop->HandleEvent(Key(KEY_ALT_F6));
    EXPECT_EQ(Order(), (std::vector<std::string>{"icon2", "b", "c", "a", "icon1"}));
}

TEST_F(DesktopTest, AltF6StaysWithAModalOrLoneWindowOrANonSelectableBackWindow)
{
    struct CASE
    {
        const char *what;
        std::uint16_t frontAdvancedFlags, backFlags;
        bool alone;
    } cases[] = {
        {"a modal window in front", OBJA_MODAL, 0, false},
        {"a back window that cannot be selected", 0, OBJF_NON_SELECTABLE, false},
        {"one window", 0, 0, true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        desktop->AddObject(Window("back", {0, 0, 19, 9}, 0, c.backFlags));
        if (!c.alone) Add("front", {5, 2, 24, 11}, c.frontAdvancedFlags);
        const std::vector<std::string> before = Order();
        desktop->HandleEvent(Key(KEY_ALT_F6));
        EXPECT_EQ(Order(), before);
        desktop->DeleteAll();
    }
}

TEST_F(DesktopTest, EscClosesTheTemporaryWindowAndCancelsInTheOneBelow)
{
    LOG_WINDOW *window = Add("window", {0, 0, 39, 14});
    Add("pop-up", {5, 2, 15, 6}, OBJA_TEMPORARY);
    window->received.clear();
    desktop->HandleEvent(Key(KEY_ESC));
    EXPECT_EQ(Order(), (std::vector<std::string>{"window"}));
    EXPECT_EQ(deletions, (std::vector<std::string>{"pop-up"}));
    EXPECT_EQ(window->Count(ACT_CANCEL), 1);

    // Without one, the key is the front window's; the desktop's own code is dropped.
    window->received.clear();
    desktop->HandleEvent(Key(KEY_ESC));
    EXPECT_EQ(window->Count(DEV_KEYBOARD), 1);
    desktop->HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
    EXPECT_EQ(window->received.size(), 1u);
}

TEST_F(DesktopTest, TheMenuKeyClosesAnOpenPopUpMenu)
{
    LOG_WINDOW *window = Add("window", {0, 0, 39, 14});
    LOG_WINDOW *menu = Add("menu", {5, 2, 15, 6}, OBJA_TEMPORARY);
    menu->PushObjectId(ID_POP_UP_MENU);
    window->received.clear();
    desktop->HandleEvent(UI_EVENT(SYS_MENU_KEY, 0));
    EXPECT_EQ(Order(), (std::vector<std::string>{"window"}));
    EXPECT_EQ(window->Count(ACT_CANCEL), 1);
    EXPECT_EQ(window->Count(SYS_MENU_KEY), 0);

    desktop->HandleEvent(UI_EVENT(SYS_MENU_KEY, 0));
    EXPECT_EQ(window->Count(SYS_MENU_KEY), 1) << "no menu open: the window's";
}

TEST_F(DesktopTest, WindowCommandsDropPopUpsOpenedByAnObjectAndGoToTheFrontWindow)
{
    LOG_WINDOW *window = Add("window", {0, 0, 39, 14});
    LOG_WINDOW *menu = Window("system menu", {1, 1, 15, 6}, OBJA_TEMPORARY);
    menu->parent = window;
    desktop->AddObject(menu);
    window->received.clear();
    desktop->HandleEvent(UI_EVENT(SYS_MAXIMIZE, 0));
    EXPECT_EQ(deletions, (std::vector<std::string>{"system menu"}));
    EXPECT_EQ(window->Count(SYS_MAXIMIZE), 1);
}

// ---------------------------------------------------------------------------------------
// The mouse
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, APressOnAWindowBehindBringsItForward)
{
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    LOG_WINDOW *b = Add("b", {30, 0, 49, 9});
    a->received.clear();
    desktop->HandleEvent(Mouse(LEFT_PRESS, 5, 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(a->Last(DEV_MOUSE), nullptr);
    EXPECT_EQ(a->Last(DEV_MOUSE)->hardwareCode, LEFT_PRESS);

    // A move over a window behind goes to it but brings nothing forward.
    b->received.clear();
    desktop->HandleEvent(Mouse(0, 35, 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b->received.size(), 1u);
}

TEST_F(DesktopTest, APressOutsideEveryWindowClosesThePopUps)
{
    Add("window", {0, 0, 19, 9});
    Add("pop-up", {5, 2, 15, 6}, OBJA_TEMPORARY);
    LOG_WINDOW *fixed = Add("fixed pop-up", {6, 3, 16, 7}, OBJA_TEMPORARY | OBJA_NO_CLOSE);
    EXPECT_EQ(desktop->HandleEvent(Mouse(LEFT_PRESS, 60, 20)), SYS_NONE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"fixed pop-up", "pop-up", "window"}))
        << "a pop-up that may not close stops it";

    desktop->RemoveObject(fixed);
    delete fixed;
    mouse->messages.clear();
    EXPECT_EQ(desktop->HandleEvent(Mouse(LEFT_PRESS, 60, 20)), SYS_NONE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"window"}));
    EXPECT_EQ(PointerImages().back(), POINTER_ARROW);
}

TEST_F(DesktopTest, APressBehindAModalWindowBeepsAndChangesNothing)
{
    LOG_WINDOW *behind = Add("behind", {0, 0, 19, 9});
    Add("dialog", {30, 5, 59, 14}, OBJA_MODAL);
    behind->received.clear();
    EXPECT_EQ(desktop->HandleEvent(Mouse(LEFT_PRESS, 5, 5)), SYS_NONE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"dialog", "behind"}));
    EXPECT_TRUE(behind->received.empty());
    ASSERT_EQ(machine.host.Beeps().size(), 1u);
    EXPECT_EQ(machine.host.Beeps()[0].frequency, 200u);

    // A move there only stops, without a beep.
    desktop->HandleEvent(Mouse(0, 5, 5));
    EXPECT_TRUE(behind->received.empty());
    EXPECT_EQ(machine.host.Beeps().size(), 1u);
}

// A pop-up T opened by an object P of the window W just behind it: presses on P (and
// on every object between P and W) go to W and leave T open; a press elsewhere in W
// brings W forward, which drops T.
TEST_F(DesktopTest, APressOnTheObjectThatOwnsTheOpenPopUpLeavesItOpen)
{
    LOG_WINDOW *window = Add("window", {0, 0, 39, 14});
    auto *owner = new STAND_IN(2, 1, 10, 1);
    window->AddObject(owner);
    desktop->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    ASSERT_EQ(owner->region, (UI_RECT{2, 1, 11, 1})) << Describe(owner->region);
    LOG_WINDOW *popUp = Window("pop-up", {2, 2, 15, 6}, OBJA_TEMPORARY);
    popUp->parent = owner;
    desktop->AddObject(popUp);

    window->received.clear();
    desktop->HandleEvent(Mouse(LEFT_PRESS, 4, 1));
    EXPECT_EQ(Order(), (std::vector<std::string>{"pop-up", "window"}));
    EXPECT_EQ(window->received.size(), 1u);

    desktop->HandleEvent(Mouse(LEFT_PRESS, 30, 10));
    EXPECT_EQ(Order(), (std::vector<std::string>{"window"}));
    EXPECT_EQ(deletions, (std::vector<std::string>{"pop-up"}));
    ASSERT_NE(window->Last(DEV_MOUSE), nullptr);
    EXPECT_EQ(window->Last(DEV_MOUSE)->detail.point.column, 30);
}

TEST_F(DesktopTest, ADropOnAnotherWindowBringsItForwardAndTellsTheSource)
{
    LOG_WINDOW *target = Add("target", {40, 0, 59, 9});
    LOG_WINDOW *source = Add("source", {0, 0, 19, 9});
    STAND_IN dragged(0, 0, 5, 1);
    target->received.clear();
    source->received.clear();

    desktop->dragObject = &dragged;
    desktop->HandleEvent(Mouse(LEFT_HELD, 45, 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"source", "target"})) << "a drag brings nothing forward";
    EXPECT_EQ(target->received.size(), 1u);
    mouse->messages.clear();
    desktop->HandleEvent(Mouse(LEFT_HELD, 70, 20));
    EXPECT_EQ(PointerImages(), (std::vector<EVENT_TYPE>{POINTER_NO_DROP})) << "nothing to drop on";

    desktop->HandleEvent(Mouse(LEFT_RELEASE, 45, 5));
    EXPECT_EQ(desktop->dragObject, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"target", "source"}));
    EXPECT_EQ(target->Count(DEV_MOUSE), 2);
    EXPECT_EQ(source->Count(DEV_MOUSE), 1) << "the move-drop, for the source to take the object out";
}

// Given once: the window it started in is the window it ends in.
TEST_F(DesktopTest, ADropInTheWindowOfTheDragReachesItOnce)
{
    LOG_WINDOW *window = Add("window", {0, 0, 39, 14});
    STAND_IN dragged(0, 0, 5, 1);
    window->received.clear();
    desktop->dragObject = &dragged;
    desktop->HandleEvent(Mouse(LEFT_RELEASE, 20, 5));
    EXPECT_EQ(window->Count(DEV_MOUSE), 1);
    EXPECT_EQ(window->Count(ACT_POINTER_MOVE), 1) << "the move that sets the pointer's image again";
    EXPECT_EQ(desktop->dragObject, nullptr);
}

TEST_F(DesktopTest, NoDropBehindAModalWindow)
{
    LOG_WINDOW *other = Add("other", {40, 0, 59, 9});
    Add("dialog", {0, 0, 19, 9}, OBJA_MODAL);
    STAND_IN dragged(0, 0, 5, 1);
    other->received.clear();
    mouse->messages.clear();
    desktop->dragObject = &dragged;
    desktop->HandleEvent(Mouse(LEFT_HELD, 45, 5));
    EXPECT_TRUE(other->received.empty());
    EXPECT_EQ(PointerImages(), (std::vector<EVENT_TYPE>{POINTER_NO_DROP}));
    desktop->HandleEvent(Mouse(LEFT_RELEASE, 45, 5));
    EXPECT_EQ(Order(), (std::vector<std::string>{"dialog", "other"}));
    EXPECT_TRUE(other->received.empty());
}

// ---------------------------------------------------------------------------------------
// Help, centring, staggering, repaints, queries, requests
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, F1IsTheFrontWindowsHelpAndAltF1TheIndex)
{
    TEST_HELP help;
    UI_WINDOW_OBJECT::helpSystem = &help;
    LOG_WINDOW *window = Add("window", {0, 0, 19, 9});
    window->received.clear();
    desktop->HandleEvent(Key(KEY_F1));
    EXPECT_EQ(window->Count(ACT_HELP), 1);

    window->received.clear();
    desktop->HandleEvent(Key(KEY_ALT_F1));
    EXPECT_TRUE(window->received.empty());
    ASSERT_EQ(help.shown.size(), 2u) << "the window asked for its own topic first";
    EXPECT_EQ(help.shown[1].desktop, desktop.get());
    EXPECT_EQ(help.shown[1].helpContext, 0);
}

TEST_F(DesktopTest, CenterPlacesTheWindowInTheMiddleAtMostTheScreensSize)
{
    struct CASE
    {
        UI_RECT area, expected;
    } cases[] = {
        {{0, 0, 19, 9}, {30, 7, 49, 16}},
        {{0, 0, 99, 39}, {0, 0, 79, 24}},
        {{3, 3, 22, 5}, {30, 11, 49, 13}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Describe(c.area));
        LOG_WINDOW *window = Window("centred", c.area);
        EXPECT_EQ(desktop->Center(window), -1) << "not on the desktop";
        EXPECT_EQ(window->relativeRegion, c.expected) << Describe(window->relativeRegion);
        desktop->AddObject(window);
        EXPECT_EQ(window->region, c.expected);
    }

    // One already shown comes forward at its new place.
    LOG_WINDOW *back = static_cast<LOG_WINDOW *>(desktop->last);
    back->relativeRegion = {0, 0, 9, 4};
    EXPECT_EQ(desktop->Center(back), 0);
    EXPECT_EQ(desktop->FrontWindow(), back);
    EXPECT_EQ(back->region, (UI_RECT{35, 10, 44, 14}));
}

TEST_F(DesktopTest, StaggeringPlacesTheWindowsFromTheBack)
{
    LOG_WINDOW *c = Add("c", {50, 10, 69, 19});
    LOG_WINDOW *b = Add("b", {30, 5, 49, 14});
    LOG_WINDOW *a = Add("a", {10, 12, 29, 21});
    desktop->HandleEvent(UI_EVENT(SYS_STAGGER_WINDOWS, 0));
    EXPECT_EQ(c->region, (UI_RECT{0, 0, 19, 9})) << Describe(c->region);
    EXPECT_EQ(b->region, (UI_RECT{3, 1, 22, 10})) << Describe(b->region);
    EXPECT_EQ(a->region, (UI_RECT{6, 2, 25, 11})) << Describe(a->region);
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DesktopTest, ARepaintDrawsTheBackgroundAndEveryWindow)
{
    LOG_WINDOW *b = Add("b", {30, 5, 49, 14});
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    const std::uint16_t background = Cell(79, 24);
    screen->cells[24 * 80 + 79] = 0x4141;
    a->received.clear();
    b->received.clear();
    desktop->HandleEvent(Key(0x3F00)); // F5
    EXPECT_EQ(Cell(79, 24), background);
    ASSERT_NE(a->Last(SYS_SHOW_CURRENT), nullptr);
    EXPECT_EQ(a->Last(SYS_SHOW_CURRENT)->detail.area, a->region);
    ASSERT_NE(b->Last(SYS_SHOW_INACTIVE), nullptr);
    EXPECT_EQ(b->Last(SYS_SHOW_INACTIVE)->detail.area, b->region);
}

TEST_F(DesktopTest, QueriesFindTheWindowsButNotTheirMembers)
{
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    a->SetNumberId(7);
    a->SetStringId(u"FIRST");
    auto *member = new STAND_IN(1, 1, 5, 1);
    member->SetNumberId(8);
    a->AddObject(member);
    std::uint16_t seven = 7, eight = 8;
    EXPECT_EQ(desktop->Query(QUERY_FIND_NUMBER_ID, &seven), a);
    EXPECT_EQ(desktop->Query(QUERY_FIND_NUMBER_ID, &eight), nullptr);
    EXPECT_EQ(desktop->Query(QUERY_FIND_STRING_ID, const_cast<char16_t *>(u"first")), a);
    EXPECT_EQ(desktop->Query(QUERY_GET_FIRST, nullptr), nullptr);
}

TEST_F(DesktopTest, ARequestNobodyTakesFreesItsPayload)
{
    LOG_WINDOW *window = Add("window", {0, 0, 19, 9});
    for (EVENT_TYPE type : {SYS_OPEN_REQUEST, SYS_DATA_REQUEST})
    {
        UI_EVENT request(type, 0);
        request.detail.payload = new TRV_ICHAR[8]{u'a', u'.', u'd', u'a', u't', 0};
        window->answer = SYS_NONE;
        EXPECT_EQ(desktop->HandleEvent(request), SYS_NONE); // the leak check sees the rest
        request.detail.payload = new TRV_ICHAR[8]{u'b', 0};
        window->answer = type;
        EXPECT_EQ(desktop->HandleEvent(request), type);
        delete[] static_cast<TRV_ICHAR *>(request.detail.payload);
    }
}

// ---------------------------------------------------------------------------------------
// A change of display
// ---------------------------------------------------------------------------------------

TEST_F(DesktopTest, ANewDisplayTakesTheMouseAwayAndSetsEveryWindowUpAgain)
{
    LOG_WINDOW *b = Add("b", {30, 5, 49, 14});
    LOG_WINDOW *a = Add("a", {0, 0, 19, 9});
    Add("pop-up", {5, 2, 15, 6}, OBJA_TEMPORARY);

    desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, nullptr));
    EXPECT_EQ(input->FirstDevice(DEV_MOUSE), nullptr);
    EXPECT_EQ(deletions, (std::vector<std::string>{"pop-up"}));
    EXPECT_EQ(a->Count(SYS_NEW_SCREEN), 1);
    EXPECT_EQ(b->Count(SYS_NEW_SCREEN), 1);

    METRICS_SCREEN larger(true);
    larger.columns = 132;
    larger.lines = 43;
    a->received.clear();
    desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, &larger));
    EXPECT_EQ(UI_WINDOW_OBJECT::display, &larger);
    EXPECT_NE(input->FirstDevice(DEV_MOUSE), nullptr) << "a new mouse";
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->Count(SYS_SETUP), 1);
    EXPECT_EQ(b->screenId, 2);
    EXPECT_EQ(a->screenId, 3);
    EXPECT_EQ(desktop->screenId, 1);
    EXPECT_EQ(desktop->region, (UI_RECT{0, 0, 131, 42})) << "the desktop covers the new screen";
    EXPECT_EQ(Queued(), (std::vector<EVENT_TYPE>{SYS_REPAINT}));
    desktop.reset();
}

// An icon keeps the place it was given while its window is shown, for the next minimize;
// a new screen lays the icons out again, those of windows shown as well as those of
// minimized ones, so that no window goes to an icon off the new screen.
TEST_F(DesktopTest, AWindowMinimizedAfterTheScreenShrankHasItsIconOnTheNewScreen)
{
    LOG_WINDOW *window = Window("notes", {5, 3, 34, 10});
    window->AddObject(new UIW_TITLE(u"Notes"));
    window->AddObject(new UIW_MINIMIZE_BUTTON);
    desktop->AddObject(window);
    window->HandleEvent(PayloadEvent(SYS_MINIMIZE, window));
    ASSERT_EQ(window->region.bottom, 24) << "the icon on the last of 25 lines";
    window->HandleEvent(PayloadEvent(SYS_RESTORE, window));

    METRICS_SCREEN smaller(true);
    smaller.lines = 15;
    desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, nullptr));
    desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, &smaller));
    window->HandleEvent(PayloadEvent(SYS_MINIMIZE, window));
    ASSERT_TRUE(window->status & OBJS_MINIMIZED);
    EXPECT_EQ(window->region.bottom, 14) << "the icon on the last of 15 lines";
    EXPECT_EQ(window->region.left, 1);

    // A place the icon is given on the screen it is shown on is kept.
    const UI_RECT place = window->region;
    window->HandleEvent(PayloadEvent(SYS_RESTORE, window));
    window->HandleEvent(PayloadEvent(SYS_MINIMIZE, window));
    EXPECT_EQ(Describe(window->region), Describe(place));
    desktop.reset();
}

// A window maximized or minimized on a larger screen comes back, restored on a smaller
// one, inside it with its size, as a window shown there moves back inside.
TEST_F(DesktopTest, AWindowRestoredAfterTheScreenShrankComesBackOnTheNewScreen)
{
    for (const EVENT_TYPE state : {SYS_MAXIMIZE, SYS_MINIMIZE})
    {
        SCOPED_TRACE(state == SYS_MAXIMIZE ? "maximized" : "minimized");
        desktop = std::make_unique<UI_DESKTOP>(screen.get(), input.get(), nullptr);
        LOG_WINDOW *window = Window("notes", {50, 16, 79, 23});
        window->AddObject(new UIW_TITLE(u"Notes"));
        window->AddObject(new UIW_MINIMIZE_BUTTON);
        window->AddObject(new UIW_MAXIMIZE_BUTTON);
        desktop->AddObject(window);
        window->HandleEvent(PayloadEvent(state, window));

        METRICS_SCREEN smaller(true);
        smaller.columns = 60;
        smaller.lines = 15;
        desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, nullptr));
        desktop->HandleEvent(PayloadEvent(SYS_NEW_SCREEN, &smaller));
        window->HandleEvent(PayloadEvent(SYS_RESTORE, window));
        EXPECT_EQ(Describe(window->region), "(30, 7, 59, 14)");
        desktop.reset();
        UI_WINDOW_OBJECT::display = screen.get();
    }
}

} // namespace
