// The image editor's drawing tools on the text display, run whole on the headless host.
// While the button is held the Line tool inverts the cells of the pixels that the line
// will set, whichever way it goes, and the release sets those pixels. On a terminal
// resized while they draw, a line, a rectangle, a selection and a pencil stroke dragged
// across the new screen each follow the new size at once: the screen is what a full
// redraw at that size shows, with the tool's preview where the canvas now is, and the
// image takes what was drawn on both sides of the resize at the pixels drawn over.
#include "tests/editor/shell/editor_run_fixture.hpp"
#include "tests/editor/shell/resized_screen.hpp"

#include "editors/image/image_canvas.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/image/image_window.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace
{

using namespace resized_screen;
using platform::WITH_ALT;
using PIXEL = CELL; // column, row of the image

TWB_IMAGE_CANVAS *Canvas()
{
    TWB_IMAGE_WINDOW *window = TWB_IMAGE_EDITOR::CurrentImageWindow();
    return window ? window->zoomed : nullptr;
}

// The screen cell over a pixel of the canvas: one character a pixel.
CELL At(const TWB_IMAGE_CANVAS &canvas, PIXEL pixel)
{
    const UI_RECT cells = canvas.CellArea();
    return {cells.left + pixel.first, cells.top + pixel.second};
}

UI_RECT Between(CELL a, CELL b)
{
    return {static_cast<std::int16_t>(std::min(a.first, b.first)),
            static_cast<std::int16_t>(std::min(a.second, b.second)),
            static_cast<std::int16_t>(std::max(a.first, b.first)),
            static_cast<std::int16_t>(std::max(a.second, b.second))};
}

// The pixels the left button painted (black on the text display).
std::set<PIXEL> Painted(const TWB_IMAGE_CANVAS &canvas)
{
    std::set<PIXEL> painted;
    for (int row = 0; row < canvas.height; ++row)
        for (int column = 0; column < canvas.width; ++column)
            if (canvas.pixels[row * canvas.width + column] == 0) painted.insert({column, row});
    return painted;
}

// The zoomed canvas of the current image, one character a pixel on the text display.
TWB_IMAGE_CANVAS *ZoomedCanvas()
{
    TWB_IMAGE_CANVAS *canvas = Canvas();
    EXPECT_NE(canvas, nullptr);
    if (canvas && (canvas->cellWidth != 1 || canvas->cellHeight != 1))
    {
        ADD_FAILURE() << "cells of " << canvas->cellWidth << " x " << canvas->cellHeight;
        return nullptr;
    }
    return canvas;
}

// A press at a pixel and a drag to another with the left button held.
void PressAndDrag(HAND &hand, const TWB_IMAGE_CANVAS &canvas, PIXEL press, PIXEL drag)
{
    const CELL from = At(canvas, press), to = At(canvas, drag);
    hand.To(from.first, from.second, 0).To(from.first, from.second, 1);
    hand.To(to.first, to.second, 1);
}

// The image editor from the window editor's Tools menu, with a tool (its key in the Tools
// menu), and a new bitmap.
void OpenNewBitmap(EDITOR_RUN &run, char tool)
{
    run.Type('t', WITH_ALT).Press(platform::KEY_ENTER);
    if (tool) run.Type('t', WITH_ALT).Type(tool);
    run.Type('i', WITH_ALT).Type('b');
}

TEST(DrawingToolsOnTheTextDisplay, TheLinesPreviewShowsThePixelsItSets)
{
    struct CASE
    {
        const char *what;
        PIXEL press, drag;
        std::set<PIXEL> line;
    };
    const CASE cases[] = {
        {"down and right", {1, 1}, {4, 3}, {{1, 1}, {2, 1}, {3, 2}, {4, 3}}},
        {"up and right", {1, 5}, {5, 1}, {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}}},
        {"steep", {2, 0}, {3, 6}, {{2, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}},
        {"across", {6, 2}, {1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        HAND hand(run);
        OpenNewBitmap(run, 'l');
        run.Then(
               [&]
               {
                   const TWB_IMAGE_CANVAS *canvas = ZoomedCanvas();
                   ASSERT_NE(canvas, nullptr);
                   PressAndDrag(hand, *canvas, c.press, c.drag);
               })
            .Then(
                [&]
                {
                    std::set<CELL> expected;
                    for (const PIXEL &pixel : c.line)
                        expected.insert(At(*Canvas(), pixel));
                    ExpectInvertedOverRedraw(run, expected, "the preview");
                    const CELL drag = At(*Canvas(), c.drag);
                    hand.To(drag.first, drag.second, 0);
                })
            .Then(
                [&]
                {
                    EXPECT_EQ(Painted(*Canvas()), c.line) << "the line the preview showed";
                    EXPECT_EQ(Picture(run.host), Redrawn(run)) << "nothing left of the preview";
                });
        run.Run({"/t"});
    }
}

// A drag over the zoomed canvas of a new bitmap on an 80 x 25 terminal, resized to
// 60 x 20 while the button is held: the press and the moves before the resize, the moves
// and the release after it, in pixels. What the tool shows by itself on the new screen
// (from the start to the last position before the resize) is expected inverted there.
TEST(DrawingToolsOnAResizedTerminal, GoOnWhereTheCanvasNowIs)
{
    struct CASE
    {
        const char *what;
        char tool;     // its key in the Tools menu, or 0: Edit Select once the image is there
        PIXEL press;   // the press and the drag before the resize
        PIXEL before;
        PIXEL after;   // the drag after it
        PIXEL release; // where the release comes
        // The preview on the new screen, from the screen cells of press and before.
        std::set<CELL> (*preview)(CELL, CELL);
        std::set<PIXEL> painted;
        UI_RECT selected; // with no tool: the selection's pixels
    };
    const auto outline = [](CELL from, CELL to) { return Outline(Between(from, to)); };
    const auto nothing = [](CELL, CELL) { return std::set<CELL>(); };
    // The cells of the pixels that the line from (1, 1) to (3, 2) sets.
    const auto line = [](CELL from, CELL)
    { return std::set<CELL>{from, {from.first + 1, from.second + 1}, {from.first + 2, from.second + 1}}; };
    const UI_RECT none = {-1, -1, -1, -1};
    const CASE cases[] = {
        {"a line", 'l', {1, 1}, {3, 2}, {4, 4}, {5, 5}, line, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, none},
        {"a rectangle", 'r', {1, 1}, {4, 3}, {5, 4}, {6, 4}, outline, Outline({1, 1, 6, 4}), none},
        {"a selection", 0, {2, 1}, {4, 3}, {5, 4}, {5, 5}, outline, {}, {2, 1, 5, 5}},
        // The stroke goes on where the pointer is after the resize, not joined to where it
        // was before.
        {"a pencil stroke", 'p', {1, 1}, {3, 1}, {3, 4}, {5, 4}, nothing,
         {{1, 1}, {2, 1}, {3, 1}, {3, 4}, {4, 4}, {5, 4}}, none},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        HAND hand(run);
        UI_RECT placed{};
        OpenNewBitmap(run, c.tool);
        run.Then(
               [&]
               {
                   const TWB_IMAGE_CANVAS *canvas = ZoomedCanvas();
                   ASSERT_NE(canvas, nullptr);
                   if (!c.tool) run.Type('e', WITH_ALT).Type('s');
                   placed = canvas->CellArea();
                   PressAndDrag(hand, *canvas, c.press, c.before);
                   run.host.Resize(60, 20).Pause();
               })
            .Then(
                [&]
                {
                    ASSERT_EQ(run.host.Columns(), 60);
                    ASSERT_EQ(run.Desktop()->display->columns, 60);
                    const TWB_IMAGE_CANVAS &canvas = *Canvas();
                    const UI_RECT cells = canvas.CellArea();
                    ASSERT_NE(cells, placed) << "the canvas has moved: " << Describe(cells);
                    EXPECT_EQ(Mouse(run)->image, POINTER_CROSS);
                    ExpectInvertedOverRedraw(run, c.preview(At(canvas, c.press), At(canvas, c.before)),
                                             "the preview");
                    hand.Forget();
                    const CELL after = At(canvas, c.after), release = At(canvas, c.release);
                    hand.To(after.first, after.second, 1).To(release.first, release.second, 1);
                    hand.To(release.first, release.second, 0);
                })
            .Then(
                [&]
                {
                    const TWB_IMAGE_CANVAS &canvas = *Canvas();
                    EXPECT_EQ(Painted(canvas), c.painted);
                    const TWB_IMAGE_CANVAS::CLIPBOARD &clip = TWB_IMAGE_CANVAS::_imageClipboard;
                    if (!c.tool)
                    {
                        EXPECT_EQ(clip.owner, &canvas);
                        const UI_RECT selected = {clip.left, clip.top, clip.right, clip.bottom};
                        EXPECT_EQ(selected, c.selected) << Describe(selected);
                    }
                    EXPECT_EQ(Mouse(run)->image, POINTER_ARROW);
                    EXPECT_EQ(Picture(run.host), Redrawn(run)) << "nothing left of the preview";
                });
        run.Run({"/t"});
    }
}

} // namespace
