// The window editor's loops of their own on a terminal resized while they wait, run whole
// on the headless host: the band of Edit Group (what the status line says meanwhile, Esc,
// a question asked and a window closed while it is awaited), Edit Move, a size by the
// edited window's frame and the menu bar held down. Each follows the new size at once:
// the screen is what a full redraw at that size shows, with the loop's own outline where
// the object or the band now is.
#include "tests/editor/shell/editor_run_fixture.hpp"
#include "tests/editor/shell/resized_screen.hpp"
#include "tests/editor/window_editor/window_editor_run.hpp"

#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace
{

using namespace resized_screen;
using platform::WITH_ALT;

const char BAND_AWAITED[] = "Drag to group; Esc cancels";

UI_RECT Moved(const UI_RECT &r, int dx, int dy)
{
    return {static_cast<std::int16_t>(r.left + dx), static_cast<std::int16_t>(r.top + dy),
            static_cast<std::int16_t>(r.right + dx), static_cast<std::int16_t>(r.bottom + dy)};
}

std::string TextOf(UI_WINDOW_OBJECT *object)
{
    const auto *text =
        object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    return text ? NarrowPath(text) : std::string();
}

// The editor with a new edited window and a string placed in it, two cells in from its
// client area's left and on its second line; then next.
void WithAString(EDITOR_RUN &run, TWB_EDIT_MODE_WINDOW *&window, HAND &hand, std::function<void()> next)
{
    run.Type('r', WITH_ALT).Type('n');
    run.Then(
           [&run, &window, &hand]
           {
               window = dynamic_cast<TWB_EDIT_MODE_WINDOW *>(run.Desktop()->FrontWindow());
               ASSERT_NE(window, nullptr);
               run.Type('o', WITH_ALT).Type('f').Type('s');
               const UI_RECT client = window->ClientRegion();
               hand.To(client.left + 2, client.top + 1, 1).To(client.left + 2, client.top + 1, 0);
               run.host.Advance(1000).Pause();
               hand.Forget();
           })
        .Then(
            [&window, next]
            {
                ASSERT_NE(window->first, nullptr);
                ASSERT_EQ(window->currentObject, window->first) << "the string";
                next();
            });
}

UI_WINDOW_OBJECT *String(TWB_EDIT_MODE_WINDOW *window)
{
    return static_cast<UI_WINDOW_OBJECT *>(window->first);
}

bool Grouped(TWB_EDIT_MODE_WINDOW *window)
{
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
        if (node == window->editGroup) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// The band of Edit Group
// ---------------------------------------------------------------------------------------

// The editor on the text display, the edited window once there is one, and the hand.
class EditGroupBand : public ::testing::Test
{
protected:
    EDITOR_RUN run{false};
    TWB_EDIT_MODE_WINDOW *window = nullptr;
    HAND hand{run};
};

// While Edit Group awaits the band the status line says so, whole on an 80-column
// terminal. The band being dragged when the terminal shrinks goes where the window goes,
// over what a full redraw at the new size shows; Esc ends it with nothing grouped and the
// status line clear again. A band released after the terminal grew ends there and groups
// what it touches.
TEST_F(EditGroupBand, FollowsAResizedTerminalWhileItIsAwaited)
{
    UI_RECT band{}, placed{};
    const auto dragOverTheString = [&]
    {
        hand.Forget();
        const UI_RECT s = String(window)->region;
        band = {static_cast<std::int16_t>(s.left - 1), static_cast<std::int16_t>(s.top - 1),
                static_cast<std::int16_t>(s.right + 1), s.bottom};
        placed = window->region;
        hand.To(band.left, band.top, 1).To(band.right, band.bottom, 1);
    };
    WithAString(
        run, window, hand,
        [&]
        {
            run.Type('e', WITH_ALT).Type('g');
            run.Then(
                   [&]
                   {
                       UI_WINDOW_OBJECT *field = StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED);
                       ASSERT_NE(field, nullptr);
                       EXPECT_EQ(TextOf(field), BAND_AWAITED);
                       ASSERT_EQ(run.host.Columns(), 80);
                       EXPECT_NE(run.Row(field->region.top).find(BAND_AWAITED), std::string::npos)
                           << run.Row(field->region.top);
                       EXPECT_LE(static_cast<int>(sizeof BAND_AWAITED - 1), field->region.Width());
                       EXPECT_LE(field->region.right, WindowEditor().ClientRegion().right);
                       dragOverTheString();
                       run.host.Resize(60, 20).Pause();
                   })
                .Then(
                    [&]
                    {
                        ASSERT_EQ(run.host.Columns(), 60);
                        ASSERT_EQ(run.Desktop()->display->columns, 60);
                        EXPECT_LT(window->region.right, 60) << "moved inside: " << Describe(window->region);
                        EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), BAND_AWAITED);
                        ExpectOutlineOverRedraw(
                            run,
                            Moved(band, window->region.left - placed.left, window->region.top - placed.top),
                            nullptr);
                        run.Press(platform::KEY_ESCAPE);
                        run.host.Mouse(0, 0, 0).Pause();
                    })
                .Then(
                    [&]
                    {
                        EXPECT_EQ(Picture(run.host), Redrawn(run));
                        EXPECT_FALSE(Grouped(window)) << "nothing grouped";
                        EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), "");
                        run.Type('e', WITH_ALT).Type('g');
                        dragOverTheString();
                        run.host.Resize(80, 25).Pause();
                        // Wherever the hand is now, its release ends the band.
                        run.host.Mouse(0, 8, 0).Pause();
                    })
                .Then(
                    [&]
                    {
                        ASSERT_EQ(run.host.Columns(), 80);
                        EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), "");
                        ASSERT_TRUE(Grouped(window));
                        EXPECT_EQ(window->editGroup->first, window->editGroup->last) << "the string alone";
                        EXPECT_EQ(Picture(run.host), Redrawn(run));
                    });
        });
    run.Run({"/t"});
}

// The editor with a string placed, Edit Group awaiting the band, and Resource Close,
// chosen from the menu meanwhile, asking whether to store the window; then next.
void AskedWhileTheBandIsAwaited(EDITOR_RUN &run, TWB_EDIT_MODE_WINDOW *&window, HAND &hand,
                                std::function<void()> next)
{
    WithAString(run, window, hand,
                [&run, &window, next]
                {
                    run.Type('e', WITH_ALT).Type('g').Type('r', WITH_ALT).Type('c');
                    run.Then(
                        [&run, &window, next]
                        {
                            UI_WINDOW_OBJECT *question = run.Desktop()->FrontWindow();
                            ASSERT_NE(question, window);
                            ASSERT_TRUE(question->advancedFlags & OBJA_MODAL);
                            EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), BAND_AWAITED);
                            next();
                        });
                });
}

// A question asked while the band is awaited follows the terminal's size as the band
// does: whole on the smaller screen, which is what a full redraw shows. Its Cancel goes
// back to the band, which Esc then ends.
TEST_F(EditGroupBand, AQuestionAskedWhileItIsAwaitedFollowsAResizedTerminal)
{
    AskedWhileTheBandIsAwaited(
        run, window, hand,
        [&]
        {
            run.host.Resize(70, 20).Pause();
            run.Then(
                   [&]
                   {
                       ASSERT_EQ(run.host.Columns(), 70);
                       const UI_RECT &q = run.Desktop()->FrontWindow()->region;
                       EXPECT_TRUE(q.left >= 0 && q.top >= 0 && q.right < 70 && q.bottom < 20) << Describe(q);
                       EXPECT_EQ(Picture(run.host), Redrawn(run));
                       run.Type('c');
                   })
                .Then(
                    [&]
                    {
                        EXPECT_FALSE(run.Desktop()->FrontWindow()->advancedFlags & OBJA_MODAL) << "answered";
                        EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), BAND_AWAITED);
                        run.Press(platform::KEY_ESCAPE);
                    })
                .Then(
                    [&]
                    {
                        EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), "");
                        EXPECT_EQ(Picture(run.host), Redrawn(run));
                    });
        });
    run.Run({"/t"});
}

// The window whose band is awaited is closed meanwhile (No: not stored): the band ends
// with it, and the editor goes on.
TEST_F(EditGroupBand, EndsWithItsWindowClosedWhileItIsAwaited)
{
    AskedWhileTheBandIsAwaited(
        run, window, hand,
        [&]
        {
            run.Type('n');
            run.Then(
                   [&]
                   {
                       for (UI_LIST_NODE *node = run.Desktop()->first; node; node = node->next)
                           EXPECT_NE(node, window) << "closed";
                       window = nullptr;
                       EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_AWAITED)), "");
                       run.Type('r', WITH_ALT).Type('n');
                   })
                .Then(
                    [&]
                    {
                        EXPECT_NE(dynamic_cast<TWB_EDIT_MODE_WINDOW *>(run.Desktop()->FrontWindow()), nullptr)
                            << "a new window comes";
                    });
        });
    run.Run({"/t"});
}

// ---------------------------------------------------------------------------------------
// Move and size
// ---------------------------------------------------------------------------------------

// A move or size on a terminal that shrinks while it runs: the outline starts again where
// the object is on the new screen, with what the keys or the pointer made of it so far,
// over what a full redraw shows, the mouse still hidden. What ends the loop after the new
// screen (steps on each side of the terminal growing again and Enter, the button's
// release) takes the object there.
TEST(EditMoveAndSize, FollowAResizedTerminalWhileTheyRun)
{
    struct CASE
    {
        const char *what;
        // Starts the loop and takes it a step or two.
        std::function<void(EDITOR_RUN &, TWB_EDIT_MODE_WINDOW &, HAND &)> start;
        // The object, and where its outline is expected on the new screen, clipped to clip.
        std::function<UI_WINDOW_OBJECT &(TWB_EDIT_MODE_WINDOW &)> object;
        std::function<UI_RECT(const UI_RECT &)> outline;
        std::function<UI_RECT(TWB_EDIT_MODE_WINDOW &)> clip;
        // Ends the loop, and the region the object takes from the one it had.
        std::function<void(EDITOR_RUN &)> end;
        std::function<UI_RECT(const UI_RECT &)> after;
    };
    const auto moved = [](int dx) { return [dx](const UI_RECT &r) { return Moved(r, dx, 0); }; };
    const auto leftEdge = [](int dx)
    {
        return [dx](const UI_RECT &r) {
            return UI_RECT{static_cast<std::int16_t>(r.left + dx), r.top, r.right, r.bottom};
        };
    };
    const CASE cases[] = {
        {"Edit Move from the keyboard",
         [](EDITOR_RUN &run, TWB_EDIT_MODE_WINDOW &, HAND &)
         { run.Type('e', WITH_ALT).Type('m').Press(platform::KEY_RIGHT).Press(platform::KEY_RIGHT); },
         [](TWB_EDIT_MODE_WINDOW &window) -> UI_WINDOW_OBJECT & { return *String(&window); }, moved(2),
         [](TWB_EDIT_MODE_WINDOW &window) { return window.ClientRegion(); },
         [](EDITOR_RUN &run)
         {
             run.Press(platform::KEY_RIGHT);
             run.host.Resize(80, 25).Pause();
             run.Press(platform::KEY_RIGHT).Press(platform::KEY_ENTER);
         },
         moved(4)},
        {"a size by the edited window's frame",
         [](EDITOR_RUN &, TWB_EDIT_MODE_WINDOW &window, HAND &hand)
         {
             const UI_RECT r = window.region;
             const int line = (r.top + r.bottom) / 2;
             hand.To(r.left, line, 1).To(r.left - 2, line, 1);
         },
         [](TWB_EDIT_MODE_WINDOW &window) -> UI_WINDOW_OBJECT & { return window; }, leftEdge(-2),
         [](TWB_EDIT_MODE_WINDOW &) {
             return UI_RECT{0, 0, 59, 19};
         },
         [](EDITOR_RUN &run)
         {
             run.host.Resize(80, 25).Pause();
             run.host.Mouse(0, 0, 0).Pause();
         },
         leftEdge(-2)},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        TWB_EDIT_MODE_WINDOW *window = nullptr;
        HAND hand(run);
        UI_RECT before{};
        WithAString(run, window, hand,
                    [&]
                    {
                        c.start(run, *window, hand);
                        run.host.Resize(60, 20).Pause();
                        run.Then(
                               [&]
                               {
                                   ASSERT_EQ(run.host.Columns(), 60);
                                   EXPECT_EQ(Mouse(run)->state, DEV_HIDDEN);
                                   before = c.object(*window).region;
                                   const UI_RECT clip = c.clip(*window);
                                   ExpectOutlineOverRedraw(run, c.outline(before), &clip);
                                   c.end(run);
                               })
                            .Then(
                                [&]
                                {
                                    ASSERT_EQ(run.host.Columns(), 80);
                                    const UI_RECT &r = c.object(*window).region;
                                    EXPECT_EQ(r, c.after(before)) << Describe(r);
                                    EXPECT_EQ(Mouse(run)->state, DEV_ON);
                                    EXPECT_EQ(Picture(run.host), Redrawn(run));
                                });
                    });
        run.Run({"/t"});
    }
}

// ---------------------------------------------------------------------------------------
// The menu bar
// ---------------------------------------------------------------------------------------

// The menu bar held down while the terminal shrinks: the screen is laid out at the new
// size at once, as a full redraw shows it, and the release after the new screen ends the
// hold (keys reach the menus again).
TEST(WindowEditorMenuBar, HeldDownFollowsAResizedTerminal)
{
    EDITOR_RUN run(false);
    HAND hand(run);
    run.Then(
           [&]
           {
               UI_WINDOW_OBJECT *editor = &WindowEditor();
               ASSERT_EQ(run.Desktop()->FrontWindow(), editor);
               // "Edit" on the bar, the line under the title.
               const std::string bar = run.Row(editor->region.top + 1);
               const std::size_t at = bar.find("Edit");
               ASSERT_NE(at, std::string::npos) << bar;
               hand.To(static_cast<int>(at) + 1, editor->region.top + 1, 1)
                   .To(static_cast<int>(at) + 1, editor->region.top + 3, 1);
               run.host.Resize(60, 20).Pause();
           })
        .Then(
            [&]
            {
                ASSERT_EQ(run.host.Columns(), 60);
                const UI_RECT &editor = WindowEditor().region;
                EXPECT_EQ(editor.left, 0);
                EXPECT_EQ(editor.right, 59);
                EXPECT_EQ(Picture(run.host), Redrawn(run));
                run.host.Mouse(0, 0, 0).Pause();
                run.Type('f', WITH_ALT);
            })
        .Then(
            [&]
            {
                UI_WINDOW_OBJECT *front = run.Desktop()->FrontWindow();
                ASSERT_NE(front, nullptr);
                EXPECT_TRUE(front->advancedFlags & OBJA_TEMPORARY) << "the File menu is open";
                run.Press(platform::KEY_ESCAPE);
            })
        .Then([&] { EXPECT_EQ(Picture(run.host), Redrawn(run)); });
    run.Run({"/t"});
}

} // namespace
