// What the runs of the whole editor (editor_run_fixture.hpp) look at when the terminal is
// resized while a loop of its own waits: the text display as values, what a full redraw
// shows, the cells that the loop shows inverted over it (its outline or preview), and the
// user's hand on the mouse.
#pragma once

#include "tests/editor/shell/editor_run_fixture.hpp"

#include "kernel/event/input_manager.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/event/palette.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace resized_screen
{

using CELL = std::pair<int, int>; // column, line

// The text display: a cell's character and attribute, a value each, row by row.
inline std::vector<std::uint16_t> Picture(const platform::HEADLESS_HOST &host)
{
    std::vector<std::uint16_t> picture;
    for (int line = 0; line < host.Lines(); ++line)
        for (int column = 0; column < host.Columns(); ++column)
            picture.push_back(
                static_cast<std::uint16_t>(host.Character(column, line) << 8 | host.Attribute(column, line)));
    return picture;
}

// What a full redraw of the desktop shows now.
inline std::vector<std::uint16_t> Redrawn(EDITOR_RUN &run)
{
    run.Desktop()->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    return Picture(run.host);
}

// The cells where shown differs from plain, each with the same character and the
// attribute inverted, as the outlines of a loop are drawn; a cell that differs otherwise
// counts as (-1, -1).
inline std::set<CELL> Inverted(const std::vector<std::uint16_t> &shown, const std::vector<std::uint16_t> &plain,
                               int columns)
{
    std::set<CELL> cells;
    for (std::size_t i = 0; i < shown.size() && i < plain.size(); ++i)
    {
        if (shown[i] == plain[i]) continue;
        const bool inverted = (shown[i] ^ plain[i]) == 0x00FF;
        cells.insert(inverted ? CELL{static_cast<int>(i) % columns, static_cast<int>(i) / columns}
                              : CELL{-1, -1});
    }
    return cells;
}

// The cells on the outline of r.
inline std::set<CELL> Outline(const UI_RECT &r)
{
    std::set<CELL> cells;
    for (int column = r.left; column <= r.right; ++column)
    {
        cells.insert({column, r.top});
        cells.insert({column, r.bottom});
    }
    for (int line = r.top; line <= r.bottom; ++line)
    {
        cells.insert({r.left, line});
        cells.insert({r.right, line});
    }
    return cells;
}

inline std::string Describe(const UI_RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// While a loop shows cells of its own inverted (an outline, a preview): the screen is what
// a full redraw at its size shows, but for those cells, inverted, where they are expected.
// The redraw wipes them out; they are inverted back as the loop keeps them, so that the
// loop's own erasing leaves the redraw.
inline void ExpectInvertedOverRedraw(EDITOR_RUN &run, const std::set<CELL> &expected, const std::string &what)
{
    const std::vector<std::uint16_t> shown = Picture(run.host);
    const std::vector<std::uint16_t> plain = Redrawn(run);
    EXPECT_EQ(Inverted(shown, plain, run.host.Columns()), expected) << what;
    for (const CELL &cell : expected)
    {
        const auto column = static_cast<std::int16_t>(cell.first), line = static_cast<std::int16_t>(cell.second);
        run.Desktop()->display->DrawRectangle(SCREEN_ID_DIRECT, column, line, column, line, xorPalette, 1, true,
                                              true, nullptr);
    }
}

// The same for an outline, an xor rectangle clipped to clip or unclipped.
inline void ExpectOutlineOverRedraw(EDITOR_RUN &run, const UI_RECT &outline, const UI_RECT *clip)
{
    std::set<CELL> expected;
    for (const CELL &cell : Outline(outline))
        if (!clip || (cell.first >= clip->left && cell.first <= clip->right && cell.second >= clip->top &&
                      cell.second <= clip->bottom))
            expected.insert(cell);
    ExpectInvertedOverRedraw(run, expected, "the outline at " + Describe(outline));
}

inline UI_MOUSE_DEVICE *Mouse(EDITOR_RUN &run)
{
    return static_cast<UI_MOUSE_DEVICE *>(run.Program()->inputManager->FirstDevice(DEV_MOUSE));
}

// The user's hand on the mouse: moves go from where the mouse device has the pointer when
// the first is made (a new screen puts it in the middle), 8 mickeys a cell.
class HAND
{
public:
    explicit HAND(EDITOR_RUN &run) : run(run) {}
    HAND &To(int column, int line, std::uint16_t buttons)
    {
        if (at.first < 0) at = {Mouse(run)->column, Mouse(run)->line};
        run.host
            .Mouse(buttons, static_cast<std::int16_t>((column - at.first) * 8),
                   static_cast<std::int16_t>((line - at.second) * 8))
            .Pause();
        at = {column, line};
        return *this;
    }
    // After a new screen, or in a later check.
    void Forget() { at = {-1, -1}; }

private:
    EDITOR_RUN &run;
    CELL at{-1, -1};
};

} // namespace resized_screen
