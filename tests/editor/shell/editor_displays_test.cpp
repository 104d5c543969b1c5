// The whole editor on its two displays, headless: a terminal that changes its size while
// the editor runs, and one that is larger at start.
#include "tests/editor/shell/editor_run_fixture.hpp"

#include "editor/shell/service_protocol.hpp"
#include "kernel/screen/screen.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/window/desktop.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using platform::WITH_ALT;

// The text display's cells, a row a string: the character and the attribute of each.
std::vector<std::string> Cells(const platform::HEADLESS_HOST &host)
{
    std::vector<std::string> rows;
    for (int line = 0; line < host.Lines(); ++line)
    {
        std::string row;
        for (int column = 0; column < host.Columns(); ++column)
        {
            row += static_cast<char>(host.Character(column, line));
            row += static_cast<char>(host.Attribute(column, line));
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Describe(const UI_RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The desktop's windows, front first.
std::vector<UI_WINDOW_OBJECT *> Windows(const UI_DESKTOP &desktop)
{
    std::vector<UI_WINDOW_OBJECT *> windows;
    for (UI_LIST_NODE *node = desktop.first; node; node = node->next)
        windows.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
    return windows;
}

bool Overlap(const UI_RECT &a, const UI_RECT &b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Every window lies inside the screen, the window editor centred at its top; the icons
// of the minimized services line up along the bottom without covering each other.
void ExpectPlacedOn(const EDITOR_RUN &run, int columns, int lines)
{
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(lines));
    ASSERT_EQ(run.host.Columns(), columns);
    ASSERT_EQ(run.host.Lines(), lines);
    ASSERT_NE(run.Desktop(), nullptr);
    const UI_SCREEN &screen = *run.Desktop()->display;
    ASSERT_EQ(screen.columns, columns);
    ASSERT_EQ(screen.lines, lines);

    UI_WINDOW_OBJECT *editor = TWB_FindService(ID_WINDOW_EDITOR);
    ASSERT_NE(editor, nullptr);
    const int width = std::min(80, columns);
    EXPECT_EQ(editor->region.left, (columns - width) / 2) << Describe(editor->region);
    EXPECT_EQ(editor->region.right, editor->region.left + width - 1) << Describe(editor->region);
    EXPECT_EQ(editor->region.top, 0);

    int lowest = -1;
    std::vector<UI_RECT> icons;
    for (UI_WINDOW_OBJECT *window : Windows(*run.Desktop()))
    {
        const UI_RECT &r = window->region;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < columns && r.bottom < lines)
            << NarrowPath(window->TypeName()) << " at " << Describe(r);
        if (!(window->status & OBJS_MINIMIZED)) continue;
        // Restored, it comes back centred.
        if (const auto *service = dynamic_cast<const UIW_WINDOW *>(window))
        {
            const UI_RECT &back = service->restoreRegion;
            EXPECT_LE(std::abs(back.left - (columns - 1 - back.right)), 1)
                << NarrowPath(window->TypeName()) << " restores to " << Describe(back);
            EXPECT_LE(back.right, columns - 1);
        }
        for (const UI_RECT &other : icons)
            EXPECT_FALSE(Overlap(other, r)) << Describe(other) << " and " << Describe(r);
        icons.push_back(r);
        lowest = std::max<int>(lowest, r.bottom);
    }
    EXPECT_EQ(icons.size(), 5u);
    EXPECT_EQ(lowest, lines - 1) << "the icons line up along the bottom";
}

// Resized while it runs, the editor takes the terminal's new size: the window editor
// stays centred at the top and the icons of the minimized services line up along the new
// bottom; once the terminal is back at its first size every cell shows what it showed
// before. An edited window that the smaller screen would cut is moved inside it.
TEST(EditorOnATerminal, FollowsItsResizes)
{
    EDITOR_RUN run(false);
    std::vector<std::string> atStart;
    run.Then(
           [&]
           {
               ExpectPlacedOn(run, 80, 25);
               atStart = Cells(run.host);
               run.host.Resize(100, 35).Pause();
           })
        .Then(
            [&]
            {
                ExpectPlacedOn(run, 100, 35);
                run.host.Resize(60, 20).Pause();
            })
        .Then(
            [&]
            {
                ExpectPlacedOn(run, 60, 20);
                run.host.Resize(80, 25).Pause();
            })
        .Then(
            [&]
            {
                ExpectPlacedOn(run, 80, 25);
                EXPECT_EQ(Cells(run.host), atStart);
                run.Type('r', WITH_ALT).Type('n');
            })
        .Then([&] { run.host.Resize(60, 20).Pause(); })
        .Then(
            [&]
            {
                ExpectPlacedOn(run, 60, 20);
                EXPECT_EQ(Windows(*run.Desktop()).size(), 7u) << "the edited window is there";
            });
    run.Run({"/t"});
}

} // namespace
