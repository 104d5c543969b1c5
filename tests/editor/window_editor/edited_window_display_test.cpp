// The window editor and the object editor on both displays, run whole on the headless
// host as a user meets them: what an edited window's objects show when they stick out of
// it.
#include "tests/editor/shell/editor_run_fixture.hpp"
#include "tests/editor/window_editor/window_editor_run.hpp"

#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/notebook.hpp"
#include "controls/string.hpp"
#include "controls/tool_bar.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/i18n/decoration.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"
#include "kernel/window/window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

using platform::WITH_ALT;

std::string Describe(const UI_RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Overlap(const UI_RECT &a, const UI_RECT &b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Contains(const UI_RECT &r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

UI_WINDOW_OBJECT *Front(const EDITOR_RUN &run)
{
    return run.Desktop() ? run.Desktop()->FrontWindow() : nullptr;
}

std::u16string TextOf(UI_WINDOW_OBJECT *object)
{
    const auto *text =
        object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    return text ? text : u"";
}

UI_WINDOW_OBJECT *Support(UIW_WINDOW &window, std::int16_t classId)
{
    for (UI_LIST_NODE *node = window.supportList.first; node; node = node->next)
        if (static_cast<UI_WINDOW_OBJECT *>(node)->IsKindOf(classId))
            return static_cast<UI_WINDOW_OBJECT *>(node);
    return nullptr;
}

// A press and release of the left button at a cell of the text display or a pixel of the
// graphics display.
void ClickAt(EDITOR_RUN &run, bool graphics, int x, int y)
{
    if (graphics)
    {
        run.Click(x, y);
        return;
    }
    run.host.MouseToCell(x, y, 1).Pause();
    run.host.MouseToCell(x, y, 0).Pause();
    run.host.Advance(1000).Pause();
}

// A class the palette offers, with the keys that choose it on the Object menu: its
// group's, then its own ('\n' for Enter).
struct PALETTE_CLASS
{
    const char *name;
    std::int16_t classId;
    const char *menuKeys;
};

const PALETTE_CLASS paletteClasses[] = {
    {"string", ID_STRING, "fs"},
    {"formatted string", ID_FORMATTED_STRING, "ff"},
    {"text", ID_TEXT, "ft"},
    {"date", ID_DATE, "fd"},
    {"time", ID_TIME, "fi"},
    {"big number", ID_BIGNUM, "fb"},
    {"integer", ID_INTEGER, "fn"},
    {"real", ID_REAL, "fr"},
    {"button", ID_BUTTON, "b\n"},
    {"radio button", ID_RADIO_BUTTON, "br"},
    {"check box", ID_CHECK_BOX, "bc"},
    {"prompt", ID_PROMPT, "bp"},
    {"icon", ID_ICON, "bi"},
    {"group", ID_GROUP, "bg"},
    {"horizontal scroll bar", ID_HZ_SCROLL_BAR, "lh"},
    {"vertical scroll bar", ID_VT_SCROLL_BAR, "lv"},
    {"combo box", ID_COMBO_BOX, "lc"},
    {"spin control", ID_SPIN_CONTROL, "ls"},
    {"horizontal list", ID_HZ_LIST, "ll"},
    {"vertical list", ID_VT_LIST, "li"},
    {"menu bar", ID_PULL_DOWN_MENU, "am"},
    {"menu item", ID_PULL_DOWN_ITEM, "ai"},
    {"tool bar", ID_TOOL_BAR, "at"},
    {"status bar", ID_STATUS_BAR, "as"},
    {"notebook", ID_NOTEBOOK, "an"},
    {"table", ID_TABLE, "aa"},
    {"window", ID_WINDOW, "aw"},
    {"derived object", ID_DERIVED_OBJECT, "ad"},
};

const PALETTE_CLASS &PaletteClass(std::int16_t classId)
{
    const auto *found = std::find_if(std::begin(paletteClasses), std::end(paletteClasses),
                                     [classId](const PALETTE_CLASS &c) { return c.classId == classId; });
    EXPECT_NE(found, std::end(paletteClasses)) << classId;
    return found != std::end(paletteClasses) ? *found : paletteClasses[0];
}

// The palette button of the class, on the graphics display.
UI_WINDOW_OBJECT *PaletteButton(std::int16_t classId)
{
    for (UI_LIST_NODE *node = WindowEditor().supportList.first; node; node = node->next)
        if (auto *bar = dynamic_cast<UIW_TOOL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            for (UI_LIST_NODE *item = bar->first; item; item = item->next)
                if (auto *button = dynamic_cast<TWB_PALETTE_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(item));
                    button && button->value == classId)
                    return button;
    return nullptr;
}

// The class chosen for the next object: from the palette (graphics display) or from the
// Object menu by the keys of its group and class, '\n' for Enter (text display).
void ChooseClass(EDITOR_RUN &run, bool graphics, std::int16_t classId, const char *menuKeys)
{
    if (graphics)
    {
        const UI_WINDOW_OBJECT *chosen = PaletteButton(classId);
        ASSERT_NE(chosen, nullptr) << "no class " << classId << " on the palette";
        const UI_RECT &b = chosen->region;
        run.Click((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    else
    {
        run.Type('o', WITH_ALT);
        for (const char *key = menuKeys; *key; ++key)
            if (*key == '\n')
                run.Press(platform::KEY_ENTER);
            else
                run.Type(*key);
    }
}

// The palette button of the class dragged to the pixel x, y of the graphics display and
// dropped there.
void DropFromPalette(EDITOR_RUN &run, std::int16_t classId, int x, int y)
{
    const UI_WINDOW_OBJECT *button = PaletteButton(classId);
    ASSERT_NE(button, nullptr) << "no class " << classId << " on the palette";
    const UI_RECT &b = button->region;
    run.MoveTo((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    run.host.Mouse(1, 0, 0).Pause();
    run.MoveTo((x + b.left) / 2, y, 1).MoveTo(x, y, 1);
    run.host.Mouse(0, 0, 0).Pause();
    run.host.Advance(1000).Pause();
}

enum class PLACING
{
    CLICK, // the class chosen, then a click in the window
    DROP,  // the class's palette button dragged into the window (graphics display)
};

// How a user places an object: on the text display with a click, on the graphics display
// with a click or a drop.
const struct
{
    const char *name;
    bool graphics;
    PLACING placing;
} placingWays[] = {
    {"text display", false, PLACING::CLICK},
    {"graphics display", true, PLACING::CLICK},
    {"graphics display, dropped", true, PLACING::DROP},
};

// An object of the class placed in window, its left edge cellsFromRight cells in from the
// right of the window's client area and on the given line of it (the middle one when -1):
// the class chosen (ChooseClass), then a click where it goes.
void PlaceObject(EDITOR_RUN &run, bool graphics, UIW_WINDOW &window, std::int16_t classId,
                 const char *menuKeys, int cellsFromRight, int line = -1)
{
    ChooseClass(run, graphics, classId, menuKeys);
    const UI_RECT client = window.ClientRegion();
    const int cellHeight = run.Desktop()->display->cellHeight;
    const int y =
        line < 0 ? (client.top + client.bottom) / 2 : client.top + line * cellHeight + cellHeight / 2;
    ClickAt(run, graphics, client.right - cellsFromRight * run.Desktop()->display->cellWidth, y);
}

// A button, as PlaceObject places it from "Buttons and Prompts".
void PlaceButton(EDITOR_RUN &run, bool graphics, UIW_WINDOW &window, int cellsFromRight)
{
    PlaceObject(run, graphics, window, ID_BUTTON, "b\n", cellsFromRight);
}

// Resource New; once the new window is in front, window is set and next runs (it may add
// steps for the check after it).
EDITOR_RUN &NewWindow(EDITOR_RUN &run, UIW_WINDOW *&window, std::function<void()> next)
{
    run.Type('r', WITH_ALT).Type('n');
    return run.Then(
        [&run, &window, next]
        {
            window = dynamic_cast<UIW_WINDOW *>(Front(run));
            ASSERT_NE(window, nullptr);
            next();
        });
}

// The window sized through its system menu's Size: the arrow key pressed count times,
// then Enter.
void SizeBySystemMenu(EDITOR_RUN &run, bool graphics, UIW_WINDOW &window, platform::KEY key, int count)
{
    UI_WINDOW_OBJECT *system = Support(window, ID_SYSTEM_BUTTON);
    ASSERT_NE(system, nullptr);
    const UI_RECT &s = system->region;
    ClickAt(run, graphics, (s.left + s.right) / 2, (s.top + s.bottom) / 2);
    run.Type('s');
    for (int i = 0; i < count; ++i)
        run.Press(key);
    run.Press(platform::KEY_ENTER);
}

enum class SEEN
{
    CURRENT,           // the window in front
    BEHIND_THE_EDITOR, // the window editor's window chosen in front of it
    DRAWN_AFRESH,      // every window drawn again from the back one
};

struct SHOWN
{
    std::vector<std::uint32_t> picture;
    int width = 0; // of the picture
    UI_RECT window{}, inside{};
};

// A new window, with a button placed near its right edge or without, made eight cells
// narrower through its system menu's Size, so that the button sticks out of it; then seen
// as given.
SHOWN ShrunkWindow(bool graphics, SEEN seen, bool withButton)
{
    EDITOR_RUN run(graphics);
    SHOWN shown;
    UIW_WINDOW *window = nullptr;
    NewWindow(run, window,
              [&]
              {
                  // Twelve cells wide, two cells in from the right edge.
                  if (withButton) PlaceButton(run, graphics, *window, 14);
              })
        .Then(
            [&]
            {
                if (withButton)
                {
                    ASSERT_NE(window->first, nullptr);
                    ASSERT_TRUE(static_cast<UI_WINDOW_OBJECT *>(window->first)->IsKindOf(ID_BUTTON));
                }
                SizeBySystemMenu(run, graphics, *window, platform::KEY_LEFT, 8);
            })
        .Then(
            [&]
            {
                if (seen == SEEN::BEHIND_THE_EDITOR)
                {
                    const UI_RECT &f = StatusField(500)->region;
                    ClickAt(run, graphics, f.left + 1, (f.top + f.bottom) / 2);
                }
                else if (seen == SEEN::DRAWN_AFRESH)
                {
                    const UI_SCREEN &screen = *run.Desktop()->display;
                    window->RedrawDesktop({0, 0, static_cast<std::int16_t>(screen.columns - 1),
                                           static_cast<std::int16_t>(screen.lines - 1)},
                                          true);
                }
            })
        .Then(
            [&]
            {
                EXPECT_EQ(Front(run) == window, seen != SEEN::BEHIND_THE_EDITOR);
                if (withButton)
                {
                    const UI_RECT &b = static_cast<UI_WINDOW_OBJECT *>(window->first)->region;
                    EXPECT_GT(b.right, window->region.right) << "the button sticks out";
                }
                shown.picture = ScreenPicture(run.host, graphics);
                shown.width = graphics ? run.host.FrameWidth() : run.host.Columns();
                shown.window = window->region;
                // On the text display inside the frame the window shows while it is laid out.
                shown.inside = window->ClientRegion();
            });
    run.RunOnItsDisplay();
    return shown;
}

// An object that sticks out of its window shows only inside the window's client area:
// the window's frame, and what lies beyond it, show as they do without the object; on
// both displays, whether the window is in front or not, and drawn afresh.
TEST(EditedWindowObjects, ShowOnlyInsideTheWindowsClientArea)
{
    const struct
    {
        const char *name;
        SEEN seen;
    } states[] = {
        {"in front", SEEN::CURRENT},
        {"behind the window editor", SEEN::BEHIND_THE_EDITOR},
        {"drawn afresh", SEEN::DRAWN_AFRESH},
    };
    for (bool graphics : {false, true})
        for (const auto &state : states)
        {
            SCOPED_TRACE(std::string(graphics ? "graphics display, " : "text display, ") + state.name);
            const SHOWN with = ShrunkWindow(graphics, state.seen, true);
            const SHOWN without = ShrunkWindow(graphics, state.seen, false);
            ASSERT_EQ(Describe(with.window), Describe(without.window));
            ASSERT_EQ(with.picture.size(), without.picture.size());
            // From the window's top down, where the window editor's status line is not.
            std::string differences;
            int count = 0;
            for (std::size_t at = 0; at < with.picture.size(); ++at)
            {
                const int x = static_cast<int>(at) % with.width, y = static_cast<int>(at) / with.width;
                if (y < with.window.top || Contains(with.inside, x, y) ||
                    with.picture[at] == without.picture[at])
                    continue;
                if (++count <= 8) differences += " " + std::to_string(x) + "," + std::to_string(y);
            }
            EXPECT_EQ(count, 0) << "outside " << Describe(with.inside) << ":" << differences;
        }
}

// The cells of a line of the text display from column on, as the characters they show.
std::string CellsFrom(const platform::HEADLESS_HOST &host, int column, int line, std::size_t count)
{
    std::string shown;
    for (int at = column; at < column + static_cast<int>(count) && at < host.Columns(); ++at)
        shown += static_cast<char>(host.Character(at, line));
    return shown;
}

// On the text display an object at the first column of an edited window's client area
// (a pasted one goes to 0,0) shows whole, just inside the frame the window shows while it
// is laid out, as it shows at the first column of the window when it is tested; a click
// on the first cell inside the frame places an object at column 0.
TEST(EditedWindowObjects, AtTheFirstColumnShowWholeInsideTheFrame)
{
    EDITOR_RUN run(false);
    UIW_WINDOW *window = nullptr;
    const std::string checkBox = "[ ] Check-box";
    UI_WINDOW_OBJECT *pasted = nullptr;
    NewWindow(run, window,
              [&]
              {
                  run.Type('o', WITH_ALT).Type('b').Type('c').Press(platform::KEY_ENTER);
                  const UI_RECT &r = window->region;
                  ClickAt(run, false, r.left + 1, r.top + 2);
              })
        .Then(
            [&]
            {
                auto *placed = static_cast<UI_WINDOW_OBJECT *>(window->first);
                ASSERT_NE(placed, nullptr);
                EXPECT_EQ(placed->relativeRegion.left, 0) << "placed by a click on the first cell inside the frame";
                EXPECT_EQ(placed->relativeRegion.top, 1);
                run.Type('e', WITH_ALT).Type('c');
                run.Type('e', WITH_ALT).Type('p');
            })
        .Then(
            [&]
            {
                pasted = static_cast<UI_WINDOW_OBJECT *>(window->current);
                ASSERT_NE(pasted, nullptr);
                ASSERT_NE(pasted, window->first);
                EXPECT_EQ(pasted->relativeRegion.left, 0);
                EXPECT_EQ(pasted->relativeRegion.top, 0);
                const UI_RECT &r = window->region;
                const int line = pasted->region.top;
                EXPECT_EQ(run.host.Character(r.left, line), 0xB3) << "the frame's left edge";
                EXPECT_EQ(CellsFrom(run.host, r.left + 1, line, checkBox.size()), checkBox);
                EXPECT_EQ(CellsFrom(run.host, r.left + 1, line + 1, checkBox.size()), checkBox);
            });
    run.Run({"/t"});
}

// Where a window shows itself and its objects: its client area and the region of each
// child, in list order.
struct PLACES
{
    UI_RECT client{};
    std::vector<UI_RECT> children;
};

PLACES PlacesOf(UIW_WINDOW &window)
{
    PLACES places{window.ClientRegion(), {}};
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
        places.children.push_back(static_cast<UI_WINDOW_OBJECT *>(node)->region);
    return places;
}

std::string Describe(const PLACES &places)
{
    std::string text = "client " + Describe(places.client);
    for (const UI_RECT &child : places.children)
        text += "; " + Describe(child);
    return text;
}

// Resource Test; next runs with the tried window in front, then End Test (Alt+F6 goes to
// its button, Enter chooses it), after which the edited window is in front again.
EDITOR_RUN &TryOut(EDITOR_RUN &run, UIW_WINDOW *&window, std::function<void(UIW_WINDOW &)> next)
{
    return run.Then([&run] { run.Type('r', WITH_ALT).Type('t'); })
        .Then(
            [&run, &window, next]
            {
                auto *tried = dynamic_cast<UIW_WINDOW *>(Front(run));
                ASSERT_NE(tried, nullptr);
                ASSERT_NE(tried, window);
                ASSERT_FALSE(tried->status & OBJS_EDIT_MODE);
                next(*tried);
                run.Press(platform::KEY_F6, platform::WITH_ALT).Press(platform::KEY_ENTER);
            })
        .Then([&run, &window] { ASSERT_EQ(Front(run), window) << "the test ended"; });
}

// An edited window shows the client area and the places of its objects that the window
// shows when it is tried out as an application loads it, on both displays: a field moved
// (as the Position page moves it) to the last column and the last line the tried window
// has room for shows whole inside the frame, and a click on its last cell makes it the
// current object.
TEST(EditedWindow, ShowsTheAreaAndThePlacesOfTheTriedWindow)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "graphics display" : "text display");
        EDITOR_RUN run(graphics);
        UIW_WINDOW *window = nullptr;
        UI_WINDOW_OBJECT *field = nullptr;
        PLACES tried, edited;
        NewWindow(run, window,
                  [&]
                  {
                      if (!graphics)
                      {
                          // The status line names the window's place in the application.
                          const UI_RECT &r = window->relativeRegion;
                          EXPECT_EQ(NarrowPath(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_POSITION))),
                                    "cells " + std::to_string(r.left) + ", " + std::to_string(r.top));
                          EXPECT_EQ(NarrowPath(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_SIZE))),
                                    "cells " + std::to_string(r.right - r.left + 1) + ", " +
                                        std::to_string(r.bottom - r.top + 1));
                      }
                      PlaceObject(run, graphics, *window, ID_STRING, "fs", 30, 0);
                  })
            .Then([&] { PlaceObject(run, graphics, *window, ID_INTEGER, "fn", 30, 2); })
            .Then(
                [&]
                {
                    field = static_cast<UI_WINDOW_OBJECT *>(window->first);
                    ASSERT_NE(field, nullptr);
                    ASSERT_TRUE(field->IsKindOf(ID_STRING));
                    ASSERT_NE(window->current, field);
                });
        TryOut(run, window, [&](UIW_WINDOW &window) { tried = PlacesOf(window); })
            .Then(
                [&]
                {
                    ASSERT_EQ(tried.children.size(), 2u);
                    // In whole cells, as the Position page places it.
                    const UI_SCREEN &screen = *run.Desktop()->display;
                    const UI_RECT &c = tried.client, &f = tried.children[0];
                    const int dx = (c.right - f.right) / screen.cellWidth * screen.cellWidth;
                    const int dy = (c.bottom - f.bottom) / screen.cellHeight * screen.cellHeight;
                    ASSERT_LT(c.right - (f.right + dx), screen.cellWidth);
                    ASSERT_LT(c.bottom - (f.bottom + dy), screen.cellHeight);
                    UI_RECT at = field->relativeRegion;
                    at = {static_cast<std::int16_t>(at.left + dx), static_cast<std::int16_t>(at.top + dy),
                          static_cast<std::int16_t>(at.right + dx),
                          static_cast<std::int16_t>(at.bottom + dy)};
                    field->HandleEvent(UI_EVENT(SYS_SET_REGION, 0, at));
                });
        TryOut(run, window, [&](UIW_WINDOW &window) { tried = PlacesOf(window); })
            .Then(
                [&]
                {
                    edited = PlacesOf(*window);
                    EXPECT_EQ(Describe(edited), Describe(tried));
                    const UI_RECT &f = field->region, &c = edited.client;
                    EXPECT_TRUE(f.right <= c.right && f.bottom <= c.bottom)
                        << Describe(f) << " in " << Describe(c);
                    if (!graphics)
                    {
                        // The frame lies outside the client area, along its last column and line.
                        EXPECT_EQ(run.host.Character(c.right + 1, f.bottom), 0xB3);
                        EXPECT_EQ(run.host.Character(f.right, c.bottom + 1), 0xC4);
                        EXPECT_NE(run.host.Character(f.right, f.bottom), 0xB3);
                    }
                    ClickAt(run, graphics, f.right - (graphics ? 1 : 0), f.bottom - (graphics ? 1 : 0));
                })
            .Then([&] { EXPECT_EQ(window->current, field) << "the click on the field's last cell"; });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// Buttons on the graphics display
// ---------------------------------------------------------------------------------------

// The frame of a button drawn whole: its outline along its four edges, in the colour of
// the middle of its bottom edge (the corners are left out).
void ExpectWholeFrame(const platform::HEADLESS_HOST &host, const UI_RECT &r, const char *what)
{
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const std::uint32_t outline = host.FramePixel(x, r.bottom);
    EXPECT_EQ(host.FramePixel(x, r.top), outline) << what << ": the top edge of " << Describe(r);
    EXPECT_EQ(host.FramePixel(r.left, y), outline) << what << ": the left edge of " << Describe(r);
    EXPECT_EQ(host.FramePixel(r.right, y), outline) << what << ": the right edge of " << Describe(r);
}

// The pixels of a button's text: those of the text's colour inside its outline, from the
// top left corner of their extent.
std::vector<std::pair<int, int>> Ink(const platform::HEADLESS_HOST &host, const UI_RECT &r,
                                     std::uint32_t colour)
{
    std::vector<std::pair<int, int>> ink;
    for (int y = r.top + 1; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            if (host.FramePixel(x, y) == colour) ink.emplace_back(x, y);
    int left = r.right, top = r.bottom;
    for (const auto &[x, y] : ink)
    {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    for (auto &[x, y] : ink)
    {
        x -= left;
        y -= top;
    }
    return ink;
}

// Buttons are drawn whole inside their cells on the graphics display: one on the first
// row of an edited window (its top edge was under the title), one under a date field (it
// rose into the field's line), and two in a horizontal list, as the object editor's Add
// gives them to it (its rows were a line of text high, and the buttons' frames covered
// their texts): each button's frame shows along its four edges and, in the list, its text
// shows as that of a button in the clear; the date field's frame stays whole too. The
// window is made three lines taller first, so that the list fits under the buttons.
TEST(EditedWindowButtons, AreDrawnWholeInsideTheirCells)
{
    EDITOR_RUN run(true);
    UIW_WINDOW *window = nullptr;
    std::vector<UI_WINDOW_OBJECT *> placed;
    UIW_WINDOW *list = nullptr;
    std::vector<UI_WINDOW_OBJECT *> items;
    // The object of the class at a column and a line of the window.
    const auto place = [&](std::int16_t classId, int column, int line)
    {
        const UI_RECT client = window->ClientRegion();
        const int cellWidth = run.Desktop()->display->cellWidth;
        PlaceObject(run, true, *window, classId, "", (client.right - client.left) / cellWidth - column, line);
    };
    NewWindow(run, window, [&] { SizeBySystemMenu(run, true, *window, platform::KEY_DOWN, 3); })
        .Then([&] { place(ID_BUTTON, 0, 0); })
        .Then([&] { place(ID_DATE, 14, 0); })
        .Then([&] { place(ID_BUTTON, 14, 1); })
        .Then([&] { place(ID_HZ_LIST, 0, 2); })
        .Then([&] { place(ID_BUTTON, 30, 2); })
        .Then(
            [&]
            {
                for (UI_LIST_NODE *node = window->first; node; node = node->next)
                    placed.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
                ASSERT_EQ(placed.size(), 5u);
                list = dynamic_cast<UIW_WINDOW *>(placed[3]);
                ASSERT_NE(list, nullptr);
                for (int i = 0; i < 2; ++i)
                {
                    auto *button = static_cast<UI_WINDOW_OBJECT *>(
                        WindowEditor().Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_BUTTON")));
                    ASSERT_NE(button, nullptr);
                    UI_EVENT add(SYS_ADD_OBJECT, 0);
                    add.detail.payload = button;
                    ASSERT_NE(list->HandleEvent(add), -1);
                    items.push_back(button);
                }
                // None of the buttons is current: the focus frame goes with a string.
                place(ID_STRING, 30, 4);
            })
        .Then(
            [&]
            {
                const UI_SCREEN &screen = *run.Desktop()->display;
                const UI_RECT client = window->ClientRegion();
                const char *names[] = {"on the first row", nullptr, "under the date field"};
                for (int i : {0, 2})
                {
                    const UI_RECT &r = placed[i]->region;
                    ASSERT_TRUE(placed[i]->IsKindOf(ID_BUTTON));
                    const int cellTop =
                        client.top + placed[i]->relativeRegion.bottom / screen.cellHeight * screen.cellHeight;
                    EXPECT_GE(r.top, cellTop) << names[i] << ": " << Describe(r);
                    EXPECT_LE(r.bottom, cellTop + screen.cellHeight - 1) << names[i] << ": " << Describe(r);
                    ExpectWholeFrame(run.host, r, names[i]);
                }
                const UI_RECT &date = placed[1]->region;
                EXPECT_EQ(run.host.FramePixel((date.left + date.right) / 2, date.bottom),
                          run.host.FramePixel((date.left + date.right) / 2, date.top))
                    << "the date field's bottom edge";
                const UI_RECT &clear = placed[4]->region;
                const std::uint32_t textColour =
                    run.host.FramePixel(clear.left, (clear.top + clear.bottom) / 2);
                const auto reference = Ink(run.host, clear, textColour);
                ASSERT_FALSE(reference.empty());
                const UI_RECT inside = list->ClientRegion();
                for (UI_WINDOW_OBJECT *item : items)
                {
                    const UI_RECT &r = item->region;
                    EXPECT_TRUE(r.top >= inside.top && r.bottom <= inside.bottom) << Describe(r);
                    ExpectWholeFrame(run.host, r, "in the list");
                    EXPECT_EQ(Ink(run.host, r, textColour), reference)
                        << "the text of the button in the list";
                }
            });
    run.Run({});
}

// On the text display the frame an edited window shows is where it is sized: a press on
// its left edge, dragged three cells to the left, makes the window three cells wider.
TEST(EditedWindowFrame, SizesTheWindowWhereItIsPressed)
{
    EDITOR_RUN run(false);
    UIW_WINDOW *window = nullptr;
    UI_RECT before{};
    NewWindow(run, window,
              [&]
              {
                  before = window->region;
                  const int line = (before.top + before.bottom) / 2;
                  run.host.MouseToCell(before.left, line, 1).Pause();
                  run.host.MouseToCell(before.left - 2, line, 1).Pause();
                  run.host.MouseToCell(before.left - 3, line, 1).Pause();
                  run.host.MouseToCell(before.left - 3, line, 0).Pause();
                  run.host.Advance(1000).Pause();
              })
        .Then(
            [&]
            {
                EXPECT_EQ(window->region.left, before.left - 3) << Describe(window->region);
                EXPECT_EQ(window->region.right, before.right);
                EXPECT_EQ(window->region.top, before.top);
                EXPECT_EQ(window->region.bottom, before.bottom);
            });
    run.Run({"/t"});
}

// ---------------------------------------------------------------------------------------
// Keys in an edited window
// ---------------------------------------------------------------------------------------

// A field of an edited window takes no typing: what a user types while one of them is the
// current object (a slip, or keys meant for a menu) leaves its text as the object editor
// gave it, on both displays; the field stays the current object.
TEST(EditedWindowFields, TakeNoTyping)
{
    const std::int16_t fields[] = {ID_STRING,           ID_TEXT,      ID_DATE,        ID_INTEGER,
                                   ID_FORMATTED_STRING, ID_COMBO_BOX, ID_SPIN_CONTROL};
    for (bool graphics : {false, true})
        for (const std::int16_t classId : fields)
        {
            const PALETTE_CLASS &c = PaletteClass(classId);
            SCOPED_TRACE(std::string(graphics ? "graphics display, " : "text display, ") + c.name);
            EDITOR_RUN run(graphics);
            UIW_WINDOW *window = nullptr;
            UI_WINDOW_OBJECT *field = nullptr;
            std::u16string before;
            NewWindow(run, window, [&] { PlaceObject(run, graphics, *window, c.classId, c.menuKeys, 30, 0); })
                .Then(
                    [&]
                    {
                        field = static_cast<UI_WINDOW_OBJECT *>(window->first);
                        ASSERT_NE(field, nullptr);
                        ASSERT_TRUE(field->IsKindOf(c.classId)) << NarrowPath(field->TypeName());
                        ASSERT_EQ(window->current, field);
                        before = TextOf(field);
                        run.Type('x').Type('7').Type(' ');
                        run.Press(platform::KEY_BACKSPACE).Press(platform::KEY_DELETE);
                        run.Press(platform::KEY_DELETE, platform::WITH_CTRL);
                        run.Press(platform::KEY_INSERT, platform::WITH_SHIFT);
                        run.Press(platform::KEY_ENTER).Type('y');
                    })
                .Then(
                    [&]
                    {
                        EXPECT_EQ(Front(run), window);
                        ASSERT_EQ(window->first, field);
                        EXPECT_EQ(NarrowPath(TextOf(field)), NarrowPath(before));
                        EXPECT_EQ(window->current, field);
                    });
            run.RunOnItsDisplay();
        }
}

// The object placed last is the edited window's current child, as the status line names
// it and as a click on it would make it: the string placed before it shows its text no
// longer marked, as a field that is not current; on both displays, and dropped from the
// palette as well as placed by a click (the object dropped did not become current: the
// string went on showing its text marked).
TEST(EditedWindowObjects, ThePlacedObjectIsTheCurrentOne)
{
    for (const auto &way : placingWays)
    {
        SCOPED_TRACE(way.name);
        const bool graphics = way.graphics;
        EDITOR_RUN run(graphics);
        UIW_WINDOW *window = nullptr;
        NewWindow(run, window, [&] { PlaceObject(run, graphics, *window, ID_STRING, "fs", 30, 0); })
            .Then(
                [&]
                {
                    if (way.placing == PLACING::CLICK)
                    {
                        PlaceObject(run, graphics, *window, ID_INTEGER, "fn", 30, 2);
                        return;
                    }
                    const UI_RECT client = window->ClientRegion();
                    const int cellHeight = run.Desktop()->display->cellHeight;
                    DropFromPalette(run, ID_INTEGER, client.left + 1, client.top + 2 * cellHeight + cellHeight / 2);
                })
            .Then(
                [&]
                {
                    auto *field = dynamic_cast<UIW_STRING *>(static_cast<UI_WINDOW_OBJECT *>(window->first));
                    ASSERT_NE(field, nullptr);
                    ASSERT_NE(field->next, nullptr);
                    auto *placed = static_cast<UI_WINDOW_OBJECT *>(field->next);
                    ASSERT_TRUE(placed->IsKindOf(ID_INTEGER));
                    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(window->current), placed);
                    EXPECT_TRUE(placed->status & OBJS_CURRENT);
                    EXPECT_FALSE(field->status & OBJS_CURRENT);
                    EXPECT_EQ(field->markStart, -1) << "the string's text is still marked";
                });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// The object editor
// ---------------------------------------------------------------------------------------

// A double click at a cell of the text display or a pixel of the graphics display.
void DoubleClickAt(EDITOR_RUN &run, bool graphics, int x, int y)
{
    if (graphics) run.MoveTo(x, y);
    for (int i = 0; i < 2; ++i)
        if (graphics)
        {
            run.host.Mouse(1, 0, 0).Pause();
            run.host.Mouse(0, 0, 0).Pause();
        }
        else
        {
            run.host.MouseToCell(x, y, 1).Pause();
            run.host.MouseToCell(x, y, 0).Pause();
        }
    run.host.Advance(1000).Pause();
}

// Resource New, a button placed in the new window and a double click on it, which opens
// the object editor: window and editor are set by the time the next check runs.
void OpenObjectEditorOnAButton(EDITOR_RUN &run, bool graphics, UIW_WINDOW *&window, UI_WINDOW_OBJECT *&editor)
{
    NewWindow(run, window, [&run, graphics, &window] { PlaceButton(run, graphics, *window, 20); })
        .Then(
            [&run, graphics, &window]
            {
                ASSERT_NE(window->first, nullptr);
                const UI_RECT &b = static_cast<UI_WINDOW_OBJECT *>(window->first)->region;
                DoubleClickAt(run, graphics, b.left + 1, (b.top + b.bottom) / 2);
            })
        .Then(
            [&run, &editor]
            {
                editor = Front(run);
                ASSERT_NE(editor, nullptr);
                ASSERT_EQ(editor->objectId, ID_OBJECT_EDITOR);
            });
}

// A double click on an object of an edited window opens the object editor below the
// window editor's window, whose status lines keep naming the object and its place, where
// the screen has room for it there; where it has not (the graphics display's 480 lines
// hold the window editor and the object editor one above the other only in part) as far
// down as the screen goes. It lies inside the screen whole, on both displays and on a
// larger terminal.
TEST(ObjectEditor, OpensBelowTheWindowEditorInsideTheScreen)
{
    const struct
    {
        const char *name;
        bool graphics;
        int columns, lines; // of the terminal
        bool room;          // below the window editor
    } cases[] = {
        {"the text display", false, 80, 25, true},
        {"a larger terminal", false, 100, 35, true},
        {"the graphics display", true, 80, 25, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        EDITOR_RUN run(c.graphics, c.columns, c.lines);
        UIW_WINDOW *window = nullptr;
        UI_WINDOW_OBJECT *editor = nullptr;
        OpenObjectEditorOnAButton(run, c.graphics, window, editor);
        run.Then(
            [&]
            {
                const UI_SCREEN &screen = *run.Desktop()->display;
                const UI_RECT &r = editor->region;
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < screen.columns && r.bottom < screen.lines)
                    << Describe(r);
                // On the text display the window editor's last line is its shadow.
                const UI_RECT &service = WindowEditor().region;
                const int lastShown = service.bottom - (c.graphics ? 0 : 1);
                if (c.room)
                {
                    EXPECT_GT(r.top, lastShown) << Describe(r) << " below " << Describe(service);
                    for (std::uint16_t field = 500; field <= 504; ++field)
                        EXPECT_FALSE(Overlap(StatusField(field)->region, r)) << field;
                }
                else
                    EXPECT_EQ(r.bottom, screen.lines - 1) << Describe(r);
            });
        run.RunOnItsDisplay();
    }
}

// A drag with the left button from (x0, y0) to (x, y), then a second of time.
void DragFromTo(EDITOR_RUN &run, int x0, int y0, int x, int y)
{
    run.MoveTo(x0, y0);
    run.host.Mouse(1, 0, 0).Pause();
    run.MoveTo((x0 + x) / 2, (y0 + y) / 2, 1).MoveTo(x, y, 1);
    run.host.Mouse(0, 0, 0).Pause();
    run.host.Advance(1000).Pause();
}

// A drag that moves or sizes an object of an edited window and ends with the pointer on
// the window, not on the object (a member of a group kept inside its group, a field
// sized down to its smallest), is no click on the window: it opens no object editor on
// the window, which a double click on the window still does.
TEST(ObjectEditor, ADragThatEndsOnTheWindowOpensNoEditorOnIt)
{
    const struct
    {
        const char *name;
        bool inGroup;    // a radio button in a group, dragged out of the group; else a button
        bool sized;      // the button's right edge dragged left past its left edge
        bool doubleClick; // instead of a drag, a double click on the window's background
    } cases[] = {
        {"a radio button dragged out of its group", true, false, false},
        {"a button sized down from its right edge", false, true, false},
        {"a double click on the window's background", false, false, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        EDITOR_RUN run(true);
        UIW_WINDOW *window = nullptr;
        UI_WINDOW_OBJECT *moved = nullptr;
        NewWindow(run, window,
                  [&]
                  {
                      if (c.inGroup)
                          PlaceObject(run, true, *window, ID_GROUP, "bg", 45, 0);
                      else if (!c.doubleClick)
                          PlaceButton(run, true, *window, 20);
                  })
            .Then(
                [&]
                {
                    if (!c.inGroup) return;
                    auto *group = static_cast<UI_WINDOW_OBJECT *>(window->first);
                    ASSERT_NE(group, nullptr);
                    ASSERT_TRUE(group->IsKindOf(ID_GROUP));
                    const UI_RECT &g = group->region;
                    ChooseClass(run, true, ID_RADIO_BUTTON, "br");
                    run.Click(g.left + 4, (g.top + g.bottom) / 2);
                })
            .Then(
                [&]
                {
                    const UI_RECT client = window->ClientRegion();
                    if (c.doubleClick)
                    {
                        DoubleClickAt(run, true, client.right - 8, client.bottom - 8);
                        return;
                    }
                    auto *first = static_cast<UI_WINDOW_OBJECT *>(window->first);
                    ASSERT_NE(first, nullptr);
                    moved = c.inGroup ? static_cast<UI_WINDOW_OBJECT *>(static_cast<UIW_WINDOW *>(first)->first) : first;
                    ASSERT_NE(moved, nullptr);
                    const UI_RECT &r = moved->region;
                    const int y = (r.top + r.bottom) / 2;
                    if (c.sized)
                        DragFromTo(run, r.right, y, r.left - 40, y);
                    else
                        DragFromTo(run, (r.left + r.right) / 2, y, client.right - 20, client.bottom - 20);
                })
            .Then(
                [&]
                {
                    UI_WINDOW_OBJECT *front = Front(run);
                    ASSERT_NE(front, nullptr);
                    if (c.doubleClick)
                        EXPECT_EQ(front->objectId, ID_OBJECT_EDITOR);
                    else
                        EXPECT_EQ(front, window) << "an object editor opened on the window";
                });
        run.RunOnItsDisplay();
    }
}

// The button of window (its support objects and children, and theirs) whose text is text.
UI_WINDOW_OBJECT *FindButton(UI_WINDOW_OBJECT *window, const std::u16string &text)
{
    auto *composite = dynamic_cast<UIW_WINDOW *>(window);
    if (!composite) return nullptr;
    for (const UI_LINKED_LIST *list : {&composite->supportList, static_cast<UI_LINKED_LIST *>(composite)})
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
            if (member->IsKindOf(ID_BUTTON) && TextOf(member) == text) return member;
            if (UI_WINDOW_OBJECT *found = FindButton(member, text)) return found;
        }
    return nullptr;
}

UIW_NOTEBOOK *NotebookOf(UI_WINDOW_OBJECT *editor)
{
    auto *window = dynamic_cast<UIW_WINDOW *>(editor);
    for (UI_LIST_NODE *node = window ? window->first : nullptr; node; node = node->next)
        if (auto *notebook = dynamic_cast<UIW_NOTEBOOK *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            return notebook;
    return nullptr;
}

// The object editor's Position page chosen by its tab, the object's left edge typed over
// and OK chosen, all with the mouse: the editor goes, and so does the text cursor's bar,
// which is not left on the screen where the field was.
TEST(ObjectEditor, LeavesNoTextCursorBehindWhenItCloses)
{
    EDITOR_RUN run(true);
    UIW_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *editor = nullptr;
    UIW_NOTEBOOK *notebook = nullptr;
    int position = -1; // the page's index
    std::int16_t left = 0;
    OpenObjectEditorOnAButton(run, true, window, editor);
    run.Then(
           [&]
           {
               notebook = NotebookOf(editor);
               ASSERT_NE(notebook, nullptr);
               for (int i = 0; i < notebook->pageCount && position < 0; ++i)
                   if (TextOf(notebook->Tab(i)) == u"&3 Position") position = i;
               ASSERT_GE(position, 0);
               const UI_RECT &tab = notebook->Tab(position)->region;
               run.Click((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
           })
        .Then(
            [&]
            {
                // The left edge in cells.
                std::uint16_t cellsLeft = 18;
                auto *field = static_cast<UI_WINDOW_OBJECT *>(
                    notebook->Page(position)->Query(QUERY_FIND_NUMBER_ID, &cellsLeft));
                ASSERT_NE(field, nullptr);
                left = static_cast<UI_WINDOW_OBJECT *>(window->first)->relativeRegion.left;
                const UI_RECT &r = field->region;
                run.Click(r.right - 2, (r.top + r.bottom) / 2);
                run.Press(platform::KEY_BACKSPACE).Press(platform::KEY_BACKSPACE).Type('5');
            })
        .Then(
            [&]
            {
                const UI_SCREEN &screen = *run.Desktop()->display;
                ASSERT_LT(screen.pointerImages[POINTER_IMAGE_CURSOR].area.left, screen.columns)
                    << "the bar shows in the field typed into";
                UI_WINDOW_OBJECT *ok = FindButton(editor, u"OK");
                ASSERT_NE(ok, nullptr);
                const UI_RECT &r = ok->region;
                run.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            })
        .Then(
            [&]
            {
                EXPECT_EQ(Front(run), window);
                const UI_SCREEN &screen = *run.Desktop()->display;
                EXPECT_NE(static_cast<UI_WINDOW_OBJECT *>(window->first)->relativeRegion.left, left)
                    << "the object moved";
                const UI_RECT &bar = screen.pointerImages[POINTER_IMAGE_CURSOR].area;
                EXPECT_TRUE(bar.left >= screen.columns || bar.top >= screen.lines) << Describe(bar);
            });
    run.Run({});
}

std::string NameOf(UI_WINDOW_OBJECT &object);

// The check boxes of window and of its groups.
void CheckBoxes(UIW_WINDOW &window, std::vector<UI_WINDOW_OBJECT *> &found)
{
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
    {
        auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
        if (member->IsKindOf(ID_CHECK_BOX)) found.push_back(member);
        if (auto *group = dynamic_cast<UIW_WINDOW *>(member)) CheckBoxes(*group, found);
    }
}

// Tab takes the focus through the check boxes of the object editor's first page: each
// draws its focus frame while it has the focus and leaves nothing of it behind when the
// focus goes on, and the OK button shows its default frame only while no other button
// has the focus: around every check box and around OK the screen shows what drawing it
// afresh gives.
TEST(ObjectEditor, CheckBoxesLeaveNoFocusFrameBehind)
{
    for (bool graphics : {true, false})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        EDITOR_RUN run(graphics);
        UIW_WINDOW *window = nullptr;
        UI_WINDOW_OBJECT *editor = nullptr;
        OpenObjectEditorOnAButton(run, graphics, window, editor);
        run.Then(
               [&]
               {
                   for (int i = 0; i < 12; ++i)
                       run.Press(platform::KEY_TAB);
               })
            .Then(
                [&]
                {
                    UIW_NOTEBOOK *notebook = NotebookOf(editor);
                    ASSERT_NE(notebook, nullptr);
                    auto *page = dynamic_cast<UIW_WINDOW *>(notebook->Page(notebook->currentPage));
                    ASSERT_NE(page, nullptr);
                    std::vector<UI_WINDOW_OBJECT *> boxes;
                    CheckBoxes(*page, boxes);
                    ASSERT_GE(boxes.size(), 4u);
                    UI_WINDOW_OBJECT *ok = FindButton(editor, u"OK");
                    ASSERT_NE(ok, nullptr);
                    boxes.push_back(ok);
                    const std::vector<std::uint32_t> shown = ScreenPicture(run.host, graphics);
                    const UI_SCREEN &screen = *run.Desktop()->display;
                    editor->RedrawDesktop({0, 0, static_cast<std::int16_t>(screen.columns - 1),
                                           static_cast<std::int16_t>(screen.lines - 1)},
                                          true);
                    const std::vector<std::uint32_t> redrawn = ScreenPicture(run.host, graphics);
                    const int width = graphics ? run.host.FrameWidth() : run.host.Columns();
                    const int height = graphics ? run.host.FrameHeight() : run.host.Lines();
                    const int around = graphics ? 3 : 1;
                    for (UI_WINDOW_OBJECT *box : boxes)
                    {
                        SCOPED_TRACE(NameOf(*box));
                        const UI_RECT &r = box->region;
                        int differences = 0;
                        for (int y = std::max(0, r.top - around); y <= std::min(height - 1, r.bottom + around); ++y)
                            for (int x = std::max(0, r.left - around); x <= std::min(width - 1, r.right + around);
                                 ++x)
                                if (shown[static_cast<std::size_t>(y * width + x)] !=
                                    redrawn[static_cast<std::size_t>(y * width + x)])
                                    ++differences;
                        EXPECT_EQ(differences, 0) << Describe(r);
                    }
                });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// The object editor's pages
// ---------------------------------------------------------------------------------------

// Every page of the object editor: the class pages, the shared ones, the geometry
// manager's and the selection's.
const TRV_ICHAR *const PAGE_NAMES[] = {
    u"UIW_STRING",
    u"UIW_FORMATTED_STRING",
    u"UIW_BUTTON",
    u"UIW_CHECK_BOX",
    u"UIW_RADIO_BUTTON",
    u"UIW_PROMPT",
    u"UIW_INTEGER",
    u"UIW_TEXT",
    u"UIW_DATE",
    u"UIW_TIME",
    u"UIW_BIGNUM",
    u"UIW_REAL",
    u"UIW_GROUP",
    u"UIW_ICON",
    u"UIW_BORDER",
    u"UIW_MAXIMIZE_BUTTON",
    u"UIW_MINIMIZE_BUTTON",
    u"UIW_SYSTEM_BUTTON",
    u"UIW_TITLE",
    u"UIW_VT_LIST",
    u"UIW_HZ_LIST",
    u"UIW_COMBO_BOX",
    u"UIW_PULL_DOWN_MENU",
    u"UIW_POP_UP_MENU",
    u"UIW_PULL_DOWN_ITEM",
    u"UIW_POP_UP_ITEM",
    u"UIW_STATUS_BAR",
    u"UIW_TOOL_BAR",
    u"UIW_SCROLL_BAR",
    u"UIW_HZ_SCROLL_BAR",
    u"UIW_VT_SCROLL_BAR",
    u"UIW_SPIN_CONTROL",
    u"UIW_NOTEBOOK",
    u"UIW_TABLE",
    u"UIW_TABLE_HEADER",
    u"UIW_TABLE_RECORD",
    u"UIW_WINDOW",
    u"UI_GEOMETRY_MANAGER",
    u"OBJ_SUBOBJECT",
    u"OBJ_POSITION",
    u"OBJ_ADVANCED",
    u"TWB_GEOMETRY_MANAGER",
    u"TWB_EDIT_GROUP",
    u"TWB_DERIVED_OBJECT",
};

UIW_WINDOW *LoadEditorWindow(const TRV_ICHAR *name)
{
    auto *window = new UIW_WINDOW(name, TWB_WindowEditorFile(), nullptr, _windowEditorObjectTable,
                                  _windowEditorUserTable);
    if (!(window->status & OBJS_READ_ERROR)) return window;
    delete window;
    return nullptr;
}

std::string NameOf(UI_WINDOW_OBJECT &object)
{
    std::string name = NarrowPath(object.TypeName()) + " " + std::to_string(object.numberId);
    const std::u16string text = TextOf(&object);
    return text.empty() ? name : name + " \"" + NarrowPath(text) + "\"";
}

// The part of an object that shows: a prompt's text, centred down its region, which may
// reach past it; a check box's or radio button's mark and text after it; the whole region
// of anything else.
UI_RECT Drawn(UI_WINDOW_OBJECT &object)
{
    UI_RECT r = object.region;
    UI_SCREEN &screen = *object.display;
    const std::u16string text = TextOf(&object);
    const int width = screen.MeasureTextWidth(text.c_str(), object.screenId, object.font);
    if (object.IsKindOf(ID_PROMPT))
    {
        const int height = screen.MeasureTextHeight(text.c_str(), object.screenId, object.font);
        r.right = static_cast<std::int16_t>(std::min<int>(r.right, r.left + width - 1));
        r.top = static_cast<std::int16_t>(std::max<int>(r.top, r.top + (r.Height() - height) / 2));
        r.bottom = static_cast<std::int16_t>(std::min<int>(r.bottom, r.top + height - 1));
    }
    auto *button = dynamic_cast<UIW_BUTTON *>(&object);
    if (button && (button->buttonFlags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON)) && !(object.flags & OBJF_RIGHT))
    {
        // The text display gives the mark four columns; the graphics display its picture,
        // the margin of a 3-D or framed button and four pixels.
        int mark = 4;
        if (!screen.textMode)
        {
            const std::int16_t number = (button->buttonFlags & BTF_CHECK_BOX) ? 1 : 3;
            const std::uint8_t *bitmap = button->decoration ? button->decoration->FindBitmap(number) : nullptr;
            const bool raised = button->depth != 0 && !(button->buttonFlags & BTF_FLAT);
            mark = (bitmap ? bitmap[0] : 0) + ((raised || (object.flags & OBJF_BORDER)) ? 2 : 0) + 4;
        }
        r.right = static_cast<std::int16_t>(std::min<int>(r.right, r.left + mark + width - 1));
    }
    return r;
}

// Of what an object draws, the part in its own lines: a button on the graphics display is
// taller than its line and reaches a little into the line above, where it only fills the
// background (a later object may draw there, and buttons of lines one under the other
// meet there).
UI_RECT OwnLines(UI_WINDOW_OBJECT &object)
{
    UI_RECT r = Drawn(object);
    const int beyond = r.Height() - object.display->cellHeight;
    if (object.IsKindOf(ID_BUTTON) && beyond > 0) r.top = static_cast<std::int16_t>(r.top + beyond);
    return r;
}

// Whether a and b share a line (half of one at least: a graphics field a pixel taller
// than its line shares none with the next) and stand less than a cell apart along it.
bool RunTogether(const UI_RECT &a, const UI_RECT &b, const UI_SCREEN &screen)
{
    const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    if (shared < (screen.cellHeight + 1) / 2) return false;
    const int gap = a.right < b.left ? b.left - a.right - 1 : a.left - b.right - 1;
    return gap >= 0 && gap < screen.cellWidth;
}

// What the members of window draw is not cut off by the window, nor drawn over by a later
// member, nor run into by a member beside it on its lines (a cell of space between them,
// or "[ ] Fixed[X] Fit" reads as one); a group's caption shows whole inside its frame,
// clear of its corner.
void CheckMembers(UIW_WINDOW &window, std::string &faults)
{
    UI_SCREEN &screen = *window.display;
    std::vector<UI_WINDOW_OBJECT *> members;
    for (UI_LIST_NODE *node = window.first; node; node = node->next)
        members.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        UI_WINDOW_OBJECT &member = *members[i];
        const UI_RECT drawn = Drawn(member), &clip = member.clipRegion;
        if (drawn.left < clip.left || drawn.top < clip.top || drawn.right > clip.right ||
            drawn.bottom > clip.bottom)
            faults += " " + NameOf(member) + " is cut to " + Describe(clip) + ";";
        for (std::size_t j = i + 1; j < members.size(); ++j)
        {
            UI_WINDOW_OBJECT &later = *members[j];
            const bool buttons = member.IsKindOf(ID_BUTTON) && later.IsKindOf(ID_BUTTON);
            // Two groups side by side are kept apart by their frames.
            const bool framed = member.IsKindOf(ID_GROUP) && later.IsKindOf(ID_GROUP);
            if (!buttons && Overlap(OwnLines(member), Drawn(later)))
                faults += " " + NameOf(later) + " covers " + NameOf(member) + ";";
            else if (!framed && RunTogether(OwnLines(member), OwnLines(later), screen))
                faults += " " + NameOf(member) + " and " + NameOf(later) + " run together;";
        }
        auto *group = dynamic_cast<UIW_WINDOW *>(&member);
        if (!group || !member.IsKindOf(ID_GROUP)) continue;
        CheckMembers(*group, faults);
        const std::u16string caption = TextOf(&member);
        if (caption.empty()) continue;
        // Drawn three cells in (one on the text display), and a cell of the frame's top
        // line before the corner.
        const int cell = screen.cellWidth;
        const int indent = screen.textMode ? 1 : 3 * cell;
        if (member.region.left + indent +
                screen.MeasureTextWidth(caption.c_str(), member.screenId, member.font) + cell >
            member.region.right)
            faults += " the caption of " + NameOf(member) + " runs into its corner;";
    }
}

// Each page, shown in the object editor's notebook, shows every field whole and clear of
// the others: on both displays.
TEST(ObjectEditorPages, ShowEveryFieldWholeAndClearOfTheOthers)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        EDITOR_RUN run(graphics);
        run.Then(
            [&]
            {
                UI_DESKTOP &desktop = *run.Desktop();
                // The object editor's own window and notebook, as the editor makes them.
                UIW_WINDOW *editor = LoadEditorWindow(u"TWB_OBJECT_EDITOR");
                ASSERT_NE(editor, nullptr);
                auto *notebook = new UIW_NOTEBOOK;
                editor->AddObject(notebook);
                desktop.Center(editor);
                desktop.AddObject(editor);
                for (const TRV_ICHAR *name : PAGE_NAMES)
                {
                    SCOPED_TRACE(NarrowPath(name));
                    UIW_WINDOW *page = LoadEditorWindow(name);
                    ASSERT_NE(page, nullptr);
                    notebook->AddObject(page);
                    editor->HandleEvent(UI_EVENT(SYS_RELAYOUT, 0));
                    std::string faults;
                    CheckMembers(*page, faults);
                    EXPECT_EQ(faults, "");
                    notebook->RemoveObject(page);
                    delete page;
                }
                desktop.RemoveObject(editor);
                delete editor;
            });
        run.RunOnItsDisplay();
    }
}

// On the graphics display the Class box of the Sub-objects page shows each class's name
// whole, in its list (where the class's picture stands before it) and in its field once
// chosen: "Horiz. scroll bar" lost its last letters.
TEST(ObjectEditorPages, TheClassBoxShowsEveryClassNameWhole)
{
    EDITOR_RUN run(true);
    UIW_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *editor = nullptr;
    UIW_COMBO_BOX *combo = nullptr;
    // A vertical list, whose object editor has the Sub-objects page.
    NewWindow(run, window, [&] { PlaceObject(run, true, *window, ID_VT_LIST, "li", 30, 0); })
        .Then(
            [&]
            {
                ASSERT_NE(window->first, nullptr);
                const UI_RECT &r = static_cast<UI_WINDOW_OBJECT *>(window->first)->region;
                DoubleClickAt(run, true, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            })
        .Then(
            [&]
            {
                editor = Front(run);
                ASSERT_NE(editor, nullptr);
                ASSERT_EQ(editor->objectId, ID_OBJECT_EDITOR);
                run.Type('2', WITH_ALT);
            })
        .Then(
            [&]
            {
                auto *objectEditor = dynamic_cast<TWB_OBJECT_EDITOR *>(editor);
                ASSERT_NE(objectEditor, nullptr);
                combo = dynamic_cast<UIW_COMBO_BOX *>(objectEditor->classCombo);
                ASSERT_NE(combo, nullptr);
                ASSERT_NE(combo->dropButton, nullptr);
                const UI_RECT &arrow = combo->dropButton->region;
                run.Click((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
            })
        .Then(
            [&]
            {
                ASSERT_NE(combo->list.screenId, 0) << "the list is shown";
                UI_SCREEN &screen = *combo->display;
                std::string cut;
                int entries = 0;
                for (UI_LIST_NODE *node = combo->list.first; node; node = node->next, ++entries)
                {
                    auto *entry = dynamic_cast<UIW_BUTTON *>(static_cast<UI_WINDOW_OBJECT *>(node));
                    ASSERT_NE(entry, nullptr);
                    // A list item's margin, its picture, the margin again, then the name.
                    const int needed =
                        4 + entry->bitmapWidth + 4 + screen.MeasureTextWidth(entry->text, entry->screenId, entry->font);
                    if (needed > entry->region.Width()) cut += " \"" + NarrowPath(entry->text) + "\" in the list;";
                    // The field, the name chosen in it.
                    const int field = combo->editString->region.Width() - 4;
                    if (screen.MeasureTextWidth(entry->text, combo->screenId, combo->font) > field)
                        cut += " \"" + NarrowPath(entry->text) + "\" in the field;";
                }
                EXPECT_GT(entries, 20);
                EXPECT_EQ(cut, "");
            });
    run.RunOnItsDisplay();
}

// On the text display the combo boxes of a class page draw their arrow in the last three
// cells of the field, and a press opens the list from those cells and no other: the spin
// control's page, with its Help box 42 cells wide and its Field box 26 wide.
TEST(ObjectEditorPages, AComboBoxOpensWhereItsArrowIsDrawn)
{
    EDITOR_RUN run(false);
    UIW_WINDOW *window = nullptr;
    TWB_OBJECT_EDITOR *objectEditor = nullptr;
    std::vector<UIW_COMBO_BOX *> boxes;
    // A press on each cell of a combo box's line in turn, from its first to one past its
    // last, then the same on the next box; after each, whether the list came down, and Esc
    // takes it away again.
    std::function<void(std::size_t, int)> pressFrom = [&](std::size_t box, int column)
    {
        if (box >= boxes.size()) return;
        UIW_COMBO_BOX *combo = boxes[box];
        const UI_RECT r = combo->region;
        if (column > r.right + 1)
        {
            if (box + 1 < boxes.size()) pressFrom(box + 1, boxes[box + 1]->region.left);
            return;
        }
        ClickAt(run, false, column, r.top);
        run.Then(
            [&, box, combo, column, r]
            {
                const bool open = Front(run) == &combo->list;
                EXPECT_EQ(open, column >= r.right - 2 && column <= r.right)
                    << "a press at column " << column << " of the box " << combo->numberId;
                if (open) run.Press(platform::KEY_ESCAPE);
                pressFrom(box, column + 1);
            });
    };
    NewWindow(run, window, [&] { PlaceObject(run, false, *window, ID_SPIN_CONTROL, "ls", 30, 0); })
        .Then(
            [&]
            {
                ASSERT_NE(window->first, nullptr);
                const UI_RECT &r = static_cast<UI_WINDOW_OBJECT *>(window->first)->region;
                DoubleClickAt(run, false, r.left + 1, r.top);
            })
        .Then(
            [&]
            {
                objectEditor = dynamic_cast<TWB_OBJECT_EDITOR *>(Front(run));
                ASSERT_NE(objectEditor, nullptr);
                const struct
                {
                    std::uint16_t numberId;
                    int width;
                } pageBoxes[] = {{9, 42}, {2, 26}};
                for (const auto &box : pageBoxes)
                {
                    SCOPED_TRACE(testing::Message() << "the box " << box.numberId);
                    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(objectEditor->Field(box.numberId));
                    ASSERT_NE(combo, nullptr);
                    const UI_RECT r = combo->region;
                    ASSERT_EQ(r.Width(), box.width);
                    const std::string line = run.Row(r.top);
                    EXPECT_EQ(line.substr(r.right - 2, 3), std::string("[\x19]"));
                    EXPECT_EQ(line.substr(r.left, r.Width() - 3).find('['), std::string::npos);
                    boxes.push_back(combo);
                }
                if (!boxes.empty()) pressFrom(0, boxes[0]->region.left);
            });
    run.RunOnItsDisplay();
}

// Edit > Delete chosen from the menu by the keyboard (Alt+E, Down to Delete, Enter) with a
// text field current takes the field out of the window and off the screen, and the status
// line names the window again.
TEST(EditedWindowFields, DeleteChosenByTheKeyboardTakesTheCurrentFieldAway)
{
    EDITOR_RUN run(false);
    UIW_WINDOW *window = nullptr;
    UI_RECT field{};
    NewWindow(run, window, [&] { PlaceObject(run, false, *window, ID_TEXT, "ft", 30, 0); })
        .Then(
            [&]
            {
                ASSERT_NE(window->first, nullptr);
                ASSERT_TRUE(static_cast<UI_WINDOW_OBJECT *>(window->first)->IsKindOf(ID_TEXT));
                EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_CLASS)), u"Text");
                field = static_cast<UI_WINDOW_OBJECT *>(window->first)->region;
                EXPECT_NE(run.Row(field.top).find("text"), std::string::npos);
                run.Type('e', WITH_ALT);
                // Object..., Cut, Copy, then Delete: Paste takes no choice with nothing to paste.
                for (int i = 0; i < 3; ++i)
                    run.Press(platform::KEY_DOWN);
            })
        .Then(
            [&]
            {
                UI_WINDOW_OBJECT *menu = Front(run);
                ASSERT_NE(menu, nullptr);
                std::u16string item = TextOf(static_cast<UI_WINDOW_OBJECT *>(menu->Query(QUERY_GET_CURRENT, nullptr)));
                item.erase(std::remove(item.begin(), item.end(), u'&'), item.end());
                ASSERT_EQ(item, u"Delete");
                run.Press(platform::KEY_ENTER);
            })
        .Then(
            [&]
            {
                EXPECT_EQ(window->first, nullptr);
                EXPECT_EQ(run.Row(field.top).find("text"), std::string::npos);
                EXPECT_EQ(TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_CLASS)), u"Window");
            });
    run.RunOnItsDisplay();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Placing objects
// ---------------------------------------------------------------------------------------

// The cells of the status line's "cells X, Y" of a field, or -1, -1 when it shows none.
std::pair<int, int> CellsShown(std::uint16_t field)
{
    int x = -1, y = -1;
    if (std::sscanf(NarrowPath(TextOf(StatusField(field))).c_str(), "cells %d, %d", &x, &y) != 2) return {-1, -1};
    return {x, y};
}

// An object placed from the palette or the Object menu lands whole inside the client area
// of the edited window wherever in it the user clicks or drops it, as near the place as it
// goes: in each corner of the area (so on its first and last line and column), for every
// class the palette offers, on both displays; the status line's place is where it shows.
// A menu item goes into the window's menu bar, and a bar or a notebook, which the window
// places itself, lies inside the window wherever it was clicked, the same place shown.
TEST(EditedWindowPlacing, AnObjectLandsWholeInsideTheClientArea)
{
    const struct
    {
        const char *name;
        bool right, bottom;
    } corners[] = {
        {"first line, first column", false, false},
        {"first line, last column", true, false},
        {"last line, first column", false, true},
        {"last line, last column", true, true},
    };
    // Every class the palette offers is in the table.
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != ID_END; ++row)
    {
        if (!row->inPalette) continue;
        EXPECT_TRUE(std::any_of(std::begin(paletteClasses), std::end(paletteClasses),
                                [row](const auto &c) { return c.classId == row->classID; }))
            << NarrowPath(row->className);
    }

    int runs = 0;
    for (const auto &way : placingWays)
        for (const auto &c : paletteClasses)
        {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            EDITOR_RUN run(way.graphics);
            // A minute of its own for each run: the library keeps the time of the last press
            // on an edited window for the double click, and a press of an earlier run came
            // a moment before a click of this one.
            run.host.Clock().Set(3600 + 60 * runs++);
            UIW_WINDOW *window = nullptr;
            UI_WINDOW_OBJECT *menuBar = nullptr; // a menu item's
            UI_RECT client{};                    // before the object came
            std::pair<int, int> firstShown{-1, -1};
            const bool item = c.classId == ID_PULL_DOWN_ITEM;
            const auto place = [&](const auto &corner)
            {
                client = window->ClientRegion();
                const int x = corner.right ? client.right : client.left;
                const int y = corner.bottom ? client.bottom : client.top;
                if (way.placing == PLACING::CLICK)
                {
                    ChooseClass(run, way.graphics, c.classId, c.menuKeys);
                    ClickAt(run, way.graphics, x, y);
                    return;
                }
                DropFromPalette(run, c.classId, x, y);
            };
            NewWindow(run, window,
                      [&]
                      {
                          // A menu item goes into the menu bar placed first.
                          if (!item) return;
                          ChooseClass(run, way.graphics, ID_PULL_DOWN_MENU, PaletteClass(ID_PULL_DOWN_MENU).menuKeys);
                          const UI_RECT area = window->ClientRegion();
                          ClickAt(run, way.graphics, area.left, area.top);
                      })
                .Then([&] { menuBar = item ? Support(*window, ID_PULL_DOWN_MENU) : nullptr; });
            for (const auto &corner : corners)
                run.Then([&] { place(corner); })
                    .Then(
                        [&]
                        {
                            SCOPED_TRACE(corner.name);
                            const std::u16string name = TextOf(StatusField(TWB_WINDOW_EDITOR::FIELD_NAME));
                            auto *placed = static_cast<UI_WINDOW_OBJECT *>(
                                window->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(name.c_str())));
                            ASSERT_NE(placed, nullptr) << "the status line names the object placed";
                            // The scroll bars of either direction are of one class.
                            const bool scrollBar = c.classId == ID_HZ_SCROLL_BAR || c.classId == ID_VT_SCROLL_BAR;
                            ASSERT_TRUE(placed->IsKindOf(scrollBar ? ID_SCROLL_BAR : c.classId))
                                << NarrowPath(placed->TypeName());
                            const UI_RECT &r = placed->region;
                            const std::pair<int, int> shown = CellsShown(TWB_WINDOW_EDITOR::FIELD_POSITION);
                            if (item || (placed->flags & OBJF_FULL_REGION))
                            {
                                ASSERT_TRUE(!item || menuBar);
                                const UI_RECT &area = item ? menuBar->region : window->region;
                                EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right &&
                                            r.bottom <= area.bottom)
                                    << Describe(r) << " in " << Describe(area);
                                if (firstShown.first < 0) firstShown = shown;
                                EXPECT_EQ(shown, firstShown) << "the place does not follow the click";
                            }
                            else
                            {
                                EXPECT_TRUE(r.left >= client.left && r.top >= client.top &&
                                            r.right <= client.right && r.bottom <= client.bottom)
                                    << Describe(r) << " in " << Describe(client);
                                // At the click, or moved in no further than it takes.
                                const UI_SCREEN &screen = *run.Desktop()->display;
                                EXPECT_LT(corner.right ? client.right - r.right : r.left - client.left,
                                          screen.cellWidth)
                                    << Describe(r) << " in " << Describe(client);
                                EXPECT_LT(corner.bottom ? client.bottom - r.bottom : r.top - client.top,
                                          screen.cellHeight)
                                    << Describe(r) << " in " << Describe(client);
                                EXPECT_EQ(shown, std::make_pair((r.left - client.left) / screen.cellWidth,
                                                                (r.top - client.top) / screen.cellHeight))
                                    << Describe(r) << " in " << Describe(client);
                            }
                            run.Type('e', WITH_ALT).Type('d');
                        })
                    .Then([&] { EXPECT_EQ(window->first, nullptr) << "deleted"; });
            run.RunOnItsDisplay();
        }
}
