// The whole editor on its two displays, headless: a terminal that changes its size while
// the editor runs; the window's close button and the close keys, whatever is in front;
// the pictures of the minimized services; where the services' documents and menus open;
// the window editor's palette and status line; an edited window on the text display.
#include "tests/editor/shell/editor_run_fixture.hpp"

#include "controls/icon.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/tool_bar.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "editors/message/message_window.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"
#include "kernel/window/query_codes.hpp"
#include "platform/host/window_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{

using platform::KEY;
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

// Brings a service to the front through the window editor's Tools menu: its place among
// the other services there.
void ShowThroughTools(EDITOR_RUN &run, int place)
{
    run.Type('t', WITH_ALT);
    for (int i = 0; i < place; ++i)
        run.Press(platform::KEY_DOWN);
    run.Press(platform::KEY_ENTER);
}

UI_WINDOW_OBJECT *Front(const EDITOR_RUN &run)
{
    return run.Desktop() ? run.Desktop()->FrontWindow() : nullptr;
}

std::u16string StringId(const UI_WINDOW_OBJECT *window)
{
    return window ? std::u16string(window->stringId) : u"";
}

// The displays a service and its documents must fit: terminals of the common sizes (the
// text layout's 80 x 25, one line less, a larger one) and the graphics display.
struct DISPLAY
{
    const char *what;
    bool graphics;
    int columns, lines; // the terminal's
};
constexpr DISPLAY DISPLAYS_OF_THE_EDITOR[] = {
    {"a terminal of 80 x 25", false, 80, 25},
    {"a terminal of 80 x 24", false, 80, 24},
    {"a terminal of 100 x 32", false, 100, 32},
    {"the graphics display", true, 80, 25},
};

// Every window lies inside the screen, the window editor centred at its top; the icons
// of the minimized services line up along the bottom without covering each other. A
// window's place is its relative region: an edited window's region takes in the frame
// around it as well, and its shadow may fall off the screen as a maximized window's.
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
        const UI_RECT &r = window->relativeRegion;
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
// before. An edited window that the smaller screen would cut is moved inside it, keeping
// its size.
TEST(EditorOnATerminal, FollowsItsResizes)
{
    EDITOR_RUN run(false);
    std::vector<std::string> atStart;
    UI_WINDOW_OBJECT *edited = nullptr;
    UI_RECT size{};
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
        .Then(
            [&]
            {
                edited = Front(run);
                ASSERT_NE(edited, nullptr);
                size = edited->region;
                run.host.Resize(60, 20).Pause();
            })
        .Then(
            [&]
            {
                ExpectPlacedOn(run, 60, 20);
                EXPECT_EQ(Front(run), edited);
                // It keeps its size, which is what it is stored with.
                EXPECT_EQ(edited->region.Width(), size.Width());
                EXPECT_EQ(edited->region.Height(), size.Height());
            });
    run.Run({"/t"});
}

// An edited window minimized on a larger terminal and restored on a smaller one comes back
// inside it, its frame and shadow with it.
TEST(EditorOnATerminal, AnEditedWindowRestoredAfterAResizeComesBackOnTheNewScreen)
{
    EDITOR_RUN run(false);
    UI_WINDOW_OBJECT *edited = nullptr;
    UI_RECT size{};
    const auto request = [&](EVENT_TYPE type)
    {
        UI_EVENT event(type, 0);
        event.detail.payload = edited;
        edited->HandleEvent(event);
    };
    run.Then([&] { run.Type('r', WITH_ALT).Type('n'); })
        .Then(
            [&]
            {
                edited = Front(run);
                ASSERT_NE(edited, nullptr);
                size = edited->region;
                request(SYS_MINIMIZE);
                ASSERT_TRUE(edited->status & OBJS_MINIMIZED);
                run.host.Resize(60, 20).Pause();
            })
        .Then(
            [&]
            {
                request(SYS_RESTORE);
                EXPECT_EQ(edited->region.Width(), size.Width());
                EXPECT_EQ(edited->region.Height(), size.Height());
                EXPECT_LE(edited->region.right, 59) << Describe(edited->region);
                EXPECT_LE(edited->region.bottom, 19) << Describe(edited->region);
            });
    run.Run({"/t"});
}

// A dialog opened after the terminal changed its size while the dialog was closed takes
// its place on the new screen, as one that was open then does: whole and centred.
TEST(EditorOnATerminal, ADialogOpenedAfterAResizeIsPlacedOnTheNewScreen)
{
    EDITOR_RUN run(false);
    const auto expectCentredOn = [&](int columns, int lines)
    {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(lines));
        UI_WINDOW_OBJECT *dialog = Front(run);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(TWB_FindService(dialog->objectId), nullptr) << "a service's dialog";
        const UI_RECT &r = dialog->region;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < columns && r.bottom < lines) << Describe(r);
        EXPECT_LE(std::abs(r.left - (columns - 1 - r.right)), 1) << Describe(r);
    };
    run.Then([&] { run.host.Resize(60, 20).Pause(); })
        // The file dialog: File > Open.
        .Then([&] { run.Type('f', WITH_ALT).Type('o'); })
        .Then(
            [&]
            {
                expectCentredOn(60, 20);
                run.Press(platform::KEY_ESCAPE);
            })
        // The storage dialog: Resource > Load, open while the screen shrinks and closed
        // before it grows again.
        .Then([&] { run.Type('r', WITH_ALT).Type('l'); })
        .Then([&] { run.host.Resize(40, 15).Pause(); })
        .Then([&] { run.Press(platform::KEY_ESCAPE); })
        .Then([&] { run.host.Resize(100, 35).Pause(); })
        .Then([&] { run.Type('r', WITH_ALT).Type('l'); })
        .Then(
            [&]
            {
                expectCentredOn(100, 35);
                run.Press(platform::KEY_ESCAPE);
                run.Type('f', WITH_ALT).Type('o');
            })
        .Then([&] { expectCentredOn(100, 35); });
    run.Run({"/t"});
}

// A question or an error asked on the terminal follows its width as it is resized: whole
// on the narrower screen, its message wrapped and its buttons narrower where it must, and
// as it was at first when the terminal is as wide again. Each time the screen is what a
// full redraw shows.
TEST(EditorOnATerminal, AQuestionOrAnErrorFollowsTheTerminalsWidth)
{
    const struct
    {
        const char *what;
        bool withWindow;                // an edited window, whose name the message holds
        char menu, item;                // what asks
        std::vector<std::string> words; // besides the window's name
        platform::KEY answer;
    } cases[] = {
        {"Resource > Close's question",
         true,
         'r',
         'c',
         {"into", "closed?", "Yes", "No", "Cancel"},
         platform::KEY_ESCAPE},
        {"Resource > Store's error without a window",
         false,
         'r',
         's',
         {"There", "resource", "here.", "OK"},
         platform::KEY_ENTER},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        std::vector<std::string> words = c.words;
        UI_RECT askedAt{};
        std::vector<std::string> asked; // the window's rows but for its shadow's
        const auto rows = [&](const UI_RECT &r)
        {
            std::vector<std::string> shown;
            for (int line = r.top; line < r.bottom; ++line)
                shown.push_back(Cells(run.host)[line].substr(2 * r.left, 2 * (r.right - r.left)));
            return shown;
        };
        const auto expectWhole = [&](int columns)
        {
            SCOPED_TRACE(columns);
            ASSERT_EQ(run.host.Columns(), columns);
            UI_WINDOW_OBJECT *asking = Front(run);
            ASSERT_NE(asking, nullptr);
            ASSERT_TRUE(asking->advancedFlags & OBJA_MODAL);
            const UI_RECT &r = asking->region;
            EXPECT_TRUE(r.left >= 0 && r.right < columns) << Describe(r);
            std::string shown;
            for (int line = r.top; line <= r.bottom; ++line)
                shown += run.Row(line) + "\n";
            for (const std::string &word : words)
                EXPECT_NE(shown.find(word), std::string::npos) << word << "\n" << shown;
            const std::vector<std::string> cells = Cells(run.host);
            run.Desktop()->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
            EXPECT_EQ(cells, Cells(run.host)) << "what a full redraw shows";
        };
        if (c.withWindow)
            run.Then([&] { run.Type('r', WITH_ALT).Type('n'); })
                .Then([&] { words.push_back(NarrowPath(Front(run)->stringId)); });
        run.Then([&] { run.Type(c.menu, WITH_ALT).Type(c.item); })
            .Then(
                [&]
                {
                    expectWhole(80);
                    askedAt = Front(run)->region;
                    asked = rows(askedAt);
                    run.host.Resize(60, 25).Pause();
                })
            .Then(
                [&]
                {
                    expectWhole(60);
                    run.host.Resize(36, 25).Pause();
                })
            .Then(
                [&]
                {
                    expectWhole(36);
                    run.host.Resize(80, 25).Pause();
                })
            .Then(
                [&]
                {
                    expectWhole(80);
                    EXPECT_EQ(Describe(Front(run)->region), Describe(askedAt));
                    EXPECT_EQ(rows(askedAt), asked) << "as it was asked";
                    run.Press(c.answer);
                })
            .Then([&] { EXPECT_FALSE(Front(run)->advancedFlags & OBJA_MODAL) << "answered"; });
        run.Run({"/t"});
    }
}

// ---------------------------------------------------------------------------------------
// The minimized services
// ---------------------------------------------------------------------------------------

// On the graphics display each minimized service shows a picture of its own above its
// title, drawn over the desktop.
TEST(EditorIcons, EachMinimizedServiceShowsItsOwnPicture)
{
    EDITOR_RUN run(true);
    run.Then(
        [&]
        {
            std::set<std::vector<std::uint32_t>> pictures;
            int minimized = 0;
            for (UI_WINDOW_OBJECT *window : Windows(*run.Desktop()))
            {
                if (!(window->status & OBJS_MINIMIZED)) continue;
                ++minimized;
                SCOPED_TRACE(NarrowPath(window->TypeName()));
                const auto *service = dynamic_cast<const UIW_WINDOW *>(window);
                ASSERT_NE(service, nullptr);
                const auto *icon = dynamic_cast<const UIW_ICON *>(service->minimizeIcon);
                ASSERT_NE(icon, nullptr);
                EXPECT_NE(icon->iconName, nullptr) << "a picture from the service's file";
                const UI_RECT &area = icon->iconRegion;
                ASSERT_EQ(area.Width(), 32);
                ASSERT_EQ(area.Height(), 32);
                std::vector<std::uint32_t> shown;
                for (int y = area.top; y <= area.bottom; ++y)
                    for (int x = area.left; x <= area.right; ++x)
                        shown.push_back(run.host.FramePixel(x, y));
                EXPECT_GE(std::set<std::uint32_t>(shown.begin(), shown.end()).size(), 4u)
                    << "a picture, not a plain square";
                pictures.insert(shown);
            }
            EXPECT_EQ(minimized, 5);
            EXPECT_EQ(pictures.size(), 5u) << "each its own";
        });
    run.Run({});
}

// A click on a minimized service's icon opens the service's system menu next to the
// icon, on the screen, and leaves the icon where it was; Esc closes the menu. A drag of
// the icon moves it, and opens no menu. On both displays.
TEST(EditorIcons, AClickOpensTheSystemMenuAndADragMovesTheIcon)
{
    for (const bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "graphics display" : "text display");
        EDITOR_RUN run(graphics);
        UI_WINDOW_OBJECT *service = nullptr;
        UI_RECT placed{};
        int x = 0, y = 0; // the middle of the icon's picture, or of its title on the text display
        const int unit = graphics ? 1 : 8;
        run.Then(
               [&]
               {
                   for (UI_WINDOW_OBJECT *window : Windows(*run.Desktop()))
                       if (window->status & OBJS_MINIMIZED) service = window;
                   ASSERT_NE(service, nullptr);
                   const auto *icon =
                       dynamic_cast<const UIW_ICON *>(static_cast<UIW_WINDOW *>(service)->minimizeIcon);
                   ASSERT_NE(icon, nullptr);
                   placed = service->region;
                   const UI_RECT &area = graphics ? icon->iconRegion : icon->region;
                   x = (area.left + area.right) / 2 * unit + unit / 2;
                   y = (area.top + area.bottom) / 2 * unit + unit / 2;
                   run.Click(x, y);
               })
            .Then(
                [&]
                {
                    UI_WINDOW_OBJECT *menu = Front(run);
                    ASSERT_NE(menu, nullptr);
                    EXPECT_TRUE(menu->IsKindOf(ID_POP_UP_MENU)) << NarrowPath(menu->TypeName());
                    EXPECT_TRUE(menu->advancedFlags & OBJA_TEMPORARY);
                    const UI_RECT &r = menu->region;
                    const UI_SCREEN &screen = *run.Desktop()->display;
                    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < screen.columns &&
                                r.bottom < screen.lines)
                        << Describe(r);
                    EXPECT_EQ(Describe(service->region), Describe(placed)) << "a click moves nothing";
                    EXPECT_TRUE(service->status & OBJS_MINIMIZED);
                    run.Press(platform::KEY_ESCAPE);
                })
            .Then(
                [&]
                {
                    EXPECT_FALSE(Front(run)->advancedFlags & OBJA_TEMPORARY) << "Esc closed the menu";
                    // A drag: pressed, moved up by two lines, released there.
                    run.MoveTo(x, y);
                    run.host.Mouse(1, 0, 0).Pause();
                    run.MoveTo(x, y - 2 * run.Desktop()->display->cellHeight * unit, 1);
                    run.host.Mouse(0, 0, 0).Pause();
                    run.host.Advance(1000).Pause();
                })
            .Then(
                [&]
                {
                    EXPECT_FALSE(Front(run)->advancedFlags & OBJA_TEMPORARY) << "a drag opens no menu";
                    EXPECT_EQ(service->region.left, placed.left);
                    EXPECT_LT(service->region.top, placed.top) << Describe(service->region);
                    EXPECT_TRUE(service->status & OBJS_MINIMIZED);
                    // A double click where it is now restores it.
                    const UI_RECT &moved = service->region;
                    const int line = graphics ? y - (placed.top - moved.top) : (moved.top * unit + unit / 2);
                    run.MoveTo(x, line);
                    for (int i = 0; i < 2; ++i)
                        run.host.Mouse(1, 0, 0).Pause().Mouse(0, 0, 0).Pause();
                })
            .Then(
                [&]
                {
                    EXPECT_FALSE(service->status & OBJS_MINIMIZED);
                    EXPECT_EQ(Front(run), service);
                });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------------------

// The objects of window with their places, the window's own frame and tools included.
void Members(UI_WINDOW_OBJECT *window, std::vector<UI_WINDOW_OBJECT *> &found)
{
    auto *composite = dynamic_cast<UIW_WINDOW *>(window);
    if (!composite) return;
    for (const UI_LINKED_LIST *list : {&composite->supportList, static_cast<UI_LINKED_LIST *>(composite)})
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
        {
            auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
            found.push_back(member);
            Members(member, found);
        }
}

// A new document of every service opens below its service's menu bar and tool bars, on
// the screen whole, with every object of it inside it: on both displays, the text
// display with 25 lines and with 24.
TEST(EditorDocuments, OpenBelowTheirServicesToolsAndOnTheScreen)
{
    struct CASE
    {
        const char *what;
        int service;    // its place in the Tools menu
        char menu;      // the Alt key of the menu that makes the document
        char item;      // the item's key there
    } cases[] = {
        {"a bitmap", 0, 'i', 'b'},         {"an icon", 0, 'i', 'i'},
        {"a mouse pointer", 0, 'i', 'm'},  {"a help context", 1, 'r', 'n'},
        {"a message table", 2, 'r', 'n'},  {"a language", 3, 'l', 'n'},
        {"a locale", 3, 'o', 'n'},
    };
    for (const DISPLAY &display : DISPLAYS_OF_THE_EDITOR)
        for (const CASE &c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + " on " + display.what);
            EDITOR_RUN run(display.graphics, display.columns, display.lines);
            UI_WINDOW_OBJECT *service = nullptr;
            ShowThroughTools(run, c.service);
            run.Then(
                   [&]
                   {
                       service = Front(run);
                       run.Type(c.menu, WITH_ALT).Type(c.item);
                   })
                .Then(
                    [&]
                    {
                        UI_WINDOW_OBJECT *document = Front(run);
                        ASSERT_NE(document, service);
                        ASSERT_NE(document, nullptr);
                        const UI_SCREEN &screen = *run.Desktop()->display;
                        const UI_RECT &r = document->region;
                        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < screen.columns &&
                                    r.bottom < screen.lines)
                            << Describe(r);
                        std::vector<UI_WINDOW_OBJECT *> tools;
                        Members(service, tools);
                        for (UI_WINDOW_OBJECT *tool : tools)
                        {
                            if (tool->IsKindOf(ID_PULL_DOWN_MENU) || tool->IsKindOf(ID_TOOL_BAR))
                            {
                                EXPECT_FALSE(Overlap(tool->region, r))
                                    << "over " << Describe(tool->region) << ": " << Describe(r);
                            }
                        }
                        std::vector<UI_WINDOW_OBJECT *> members;
                        Members(document, members);
                        for (UI_WINDOW_OBJECT *member : members)
                        {
                            const UI_RECT &m = member->region;
                            // Not shown while the document is; a prompt's region reaches past
                            // its text, which its window cuts.
                            if (member->IsKindOf(ID_POP_UP_MENU) || member->IsKindOf(ID_POP_UP_ITEM) ||
                                member->IsKindOf(ID_PROMPT) || m.left >= 2000)
                                continue;
                            EXPECT_TRUE(m.left >= r.left && m.top >= r.top && m.right <= r.right &&
                                        m.bottom <= r.bottom)
                                << NarrowPath(member->TypeName()) << " at " << Describe(m) << " in " << Describe(r);
                        }
                    });
            run.RunOnItsDisplay();
        }
}

// The headings of a message table's columns stand over the columns: the number, the name
// and the text of each row begin where the heading's words do, on both displays.
TEST(EditorDocuments, TheMessageTablesHeadingsStandOverItsColumns)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        EDITOR_RUN run(graphics);
        ShowThroughTools(run, 2);
        run.Then([&] { run.Type('r', WITH_ALT).Type('n').Type('n', WITH_ALT); })
            .Then(
                [&]
                {
                    std::vector<UI_WINDOW_OBJECT *> members;
                    Members(Front(run), members);
                    const UI_WINDOW_OBJECT *heading = nullptr;
                    const UI_WINDOW_OBJECT *row = nullptr;
                    for (UI_WINDOW_OBJECT *member : members)
                    {
                        const auto *text = static_cast<const TRV_ICHAR *>(member->Query(QUERY_GET_TEXT, nullptr));
                        if (member->IsKindOf(ID_PROMPT) && text && std::u16string(text).rfind(u"Number", 0) == 0)
                            heading = member;
                        if (dynamic_cast<const TWB_MESSAGE_ITEM *>(member)) row = member;
                    }
                    ASSERT_NE(heading, nullptr);
                    ASSERT_NE(row, nullptr);
                    // The columns are cells from the row's left: the heading's words are
                    // the same cells from its own.
                    const int cell = std::max<int>(1, run.Desktop()->display->cellWidth);
                    EXPECT_LT(std::abs(heading->region.left - row->region.left), (cell + 1) / 2)
                        << "heading at " << Describe(heading->region) << ", row at " << Describe(row->region);
                });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------------------

bool Inside(const UI_RECT &r, const UI_SCREEN &screen)
{
    return r.left >= 0 && r.top >= 0 && r.right < screen.columns && r.bottom < screen.lines;
}

// A window's menu bar, or null.
UIW_WINDOW *MenuBar(const UIW_WINDOW &window)
{
    for (UI_LIST_NODE *node = window.supportList.first; node; node = node->next)
        if (auto *bar = dynamic_cast<UIW_WINDOW *>(static_cast<UI_WINDOW_OBJECT *>(node));
            bar && bar->IsKindOf(ID_PULL_DOWN_MENU))
            return bar;
    return nullptr;
}

// The pull-down items of a service's menu bar.
std::vector<UIW_PULL_DOWN_ITEM *> BarItems(UIW_WINDOW &service)
{
    std::vector<UIW_PULL_DOWN_ITEM *> items;
    if (UIW_WINDOW *bar = MenuBar(service))
        for (UI_LIST_NODE *item = bar->first; item; item = item->next)
            if (auto *pullDown = dynamic_cast<UIW_PULL_DOWN_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(item)))
                items.push_back(pullDown);
    return items;
}

void CloseMenus(UI_DESKTOP &desktop)
{
    while (desktop.FrontWindow() && (desktop.FrontWindow()->advancedFlags & OBJA_TEMPORARY))
        desktop.HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
}

// Opens every cascade of menu beside it: each lies on the screen, clear of the menu it
// opens from and of that menu's frame.
void ExpectCascadesBeside(UIW_WINDOW &menu, UI_DESKTOP &desktop)
{
    const UI_SCREEN &screen = *desktop.display;
    for (UI_LIST_NODE *node = menu.first; node; node = node->next)
    {
        auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node));
        if (!item || !item->menu.first) continue;
        SCOPED_TRACE("the cascade of " + NarrowPath(static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr))));
        item->HandleEvent(UI_EVENT(ACT_RIGHT, 0));
        ASSERT_EQ(desktop.FrontWindow(), &item->menu);
        const UI_RECT &cascade = item->menu.region;
        EXPECT_TRUE(Inside(cascade, screen)) << Describe(cascade);
        const UI_RECT &frame = menu.region;
        EXPECT_TRUE(cascade.left > frame.right || cascade.right < frame.left)
            << Describe(cascade) << " over " << Describe(frame);
        desktop.HandleEvent(UI_EVENT(SYS_CLOSE_TEMPORARY, 0));
    }
}

// Every menu of every service opens below its item in the bar, on the screen, and its
// cascades beside it: on both displays.
TEST(EditorMenus, OpenBelowOrBesideTheirItemsAndOnTheScreen)
{
    const std::int16_t services[] = {ID_WINDOW_EDITOR, ID_IMAGE_EDITOR, ID_HELP_EDITOR, ID_MESSAGE_EDITOR,
                                     ID_DEFAULTS_EDITOR};
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        EDITOR_RUN run(graphics);
        run.Then(
            [&]
            {
                UI_DESKTOP &desktop = *run.Desktop();
                const UI_SCREEN &screen = *desktop.display;
                for (std::int16_t id : services)
                {
                    UIW_WINDOW *service = TWB_FindService(id);
                    ASSERT_NE(service, nullptr);
                    SCOPED_TRACE(NarrowPath(service->TypeName()));
                    service->Query(TWB_QUERY_SHOW, nullptr);
                    ASSERT_EQ(desktop.FrontWindow(), service);
                    for (UIW_PULL_DOWN_ITEM *item : BarItems(*service))
                    {
                        if (!item->menu.first || (item->flags & OBJF_NON_SELECTABLE)) continue;
                        SCOPED_TRACE("the menu " + NarrowPath(item->text));
                        item->HandleEvent(UI_EVENT(ACT_DOWN, 0));
                        ASSERT_EQ(desktop.FrontWindow(), &item->menu);
                        const UI_RECT &menu = item->menu.region;
                        EXPECT_TRUE(Inside(menu, screen)) << Describe(menu);
                        EXPECT_GT(menu.top, item->region.bottom)
                            << Describe(menu) << " below " << Describe(item->region);
                        ExpectCascadesBeside(item->menu, desktop);
                        CloseMenus(desktop);
                    }
                }
            });
        run.RunOnItsDisplay();
    }
}

// The File item of every other service is not selectable: the window editor's File menu
// is the program's. Alt+F opens that one, from the service and from a document of it,
// and Esc gives the front back to the window that had it.
TEST(EditorMenus, AltFOpensTheProgramsFileMenuFromEveryService)
{
    struct CASE
    {
        const char *what;
        int service; // its place in the Tools menu
        char menu;   // with a document: the Alt key of the menu that makes it, and the item's
        char item;
    } cases[] = {
        {"the image editor", 0, 0, 0},   {"the help editor", 1, 0, 0},     {"the message editor", 2, 0, 0},
        {"the i18n editor", 3, 0, 0},    {"a bitmap", 0, 'i', 'b'},        {"a help context", 1, 'r', 'n'},
        {"a message table", 2, 'r', 'n'}, {"a language", 3, 'l', 'n'},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        UI_WINDOW_OBJECT *front = nullptr;
        ShowThroughTools(run, c.service);
        if (c.menu) run.Then([&] { run.Type(c.menu, WITH_ALT).Type(c.item); });
        run.Then(
               [&]
               {
                   front = Front(run);
                   run.Type('f', WITH_ALT);
               })
            .Then(
                [&]
                {
                    auto *editor = TWB_FindService(ID_WINDOW_EDITOR);
                    ASSERT_NE(editor, nullptr);
                    UIW_PULL_DOWN_ITEM *file = nullptr;
                    for (UIW_PULL_DOWN_ITEM *item : BarItems(*editor))
                        if (std::u16string(item->stringId) == u"FILE") file = item;
                    ASSERT_NE(file, nullptr);
                    EXPECT_EQ(Front(run), &file->menu);
                    run.Press(platform::KEY_ESCAPE);
                })
            .Then([&] { EXPECT_EQ(Front(run), front); });
        run.Run({"/t"});
    }
}

// What the text display shows in r, its characters (their attributes change as the
// bar's current item does); nothing on the graphics display.
std::string ShownIn(const EDITOR_RUN &run, const UI_RECT &r)
{
    std::string shown;
    if (!run.Desktop()->display->textMode) return shown;
    for (int y = r.top; y <= r.bottom; ++y)
        shown += run.Row(y).substr(r.left, r.right - r.left + 1) + "\n";
    return shown;
}

// The service in front leaves the window editor's menu bar with nothing over it, as the
// text display showed it at start (barAtStart, when given); its own menu bar lies whole on
// the screen; and the menu bar of every other service that shares lines with it lies
// under the front service, so that no line shows two menu bars side by side.
void ExpectInFrontBelowTheProgramsMenuBar(const EDITOR_RUN &run, const UIW_WINDOW &service,
                                          const std::string &barAtStart)
{
    SCOPED_TRACE(NarrowPath(service.TypeName()));
    ASSERT_EQ(Front(run), &service);
    const UI_SCREEN &screen = *run.Desktop()->display;
    UIW_WINDOW *editor = TWB_FindService(ID_WINDOW_EDITOR);
    ASSERT_NE(editor, nullptr);
    const UIW_WINDOW *programBar = MenuBar(*editor), *own = MenuBar(service);
    ASSERT_NE(programBar, nullptr);
    ASSERT_NE(own, nullptr);
    for (UI_WINDOW_OBJECT *window : Windows(*run.Desktop()))
    {
        if (window == editor) break;
        EXPECT_FALSE(Overlap(window->region, programBar->region))
            << NarrowPath(window->TypeName()) << " at " << Describe(window->region) << " over the bar at "
            << Describe(programBar->region);
    }
    if (!barAtStart.empty())
    {
        EXPECT_EQ(ShownIn(run, programBar->region), barAtStart) << "the window editor's menu bar as it was";
    }

    const UI_RECT &r = own->region;
    EXPECT_TRUE(Inside(r, screen)) << Describe(r);
    EXPECT_TRUE(r.left >= service.region.left && r.right <= service.region.right) << Describe(r);
    for (const std::int16_t id : {ID_IMAGE_EDITOR, ID_HELP_EDITOR, ID_MESSAGE_EDITOR, ID_DEFAULTS_EDITOR})
    {
        const UIW_WINDOW *other = TWB_FindService(id);
        const UIW_WINDOW *bar =
            other && other != &service && !(other->status & OBJS_MINIMIZED) ? MenuBar(*other) : nullptr;
        if (!bar || bar->region.top > r.bottom || bar->region.bottom < r.top) continue;
        const UI_RECT &b = bar->region, &front = service.region;
        EXPECT_TRUE(b.left >= front.left && b.right <= front.right && b.top >= front.top &&
                    b.bottom <= front.bottom)
            << "the bar of " << NarrowPath(other->TypeName()) << " at " << Describe(b) << " beside "
            << Describe(r);
    }
}

// The minimized service's icon, clicked twice on its picture.
void DoubleClickTheIcon(EDITOR_RUN &run, const UIW_WINDOW &service)
{
    const UI_RECT &r = service.region;
    const int cell = run.Desktop()->display->textMode ? 8 : 1; // the host's pixels of a cell
    const int x = (r.left + r.right) / 2 * cell, y = (r.top + r.bottom) / 2 * cell;
    run.MoveTo(x, y);
    for (int i = 0; i < 2; ++i)
        run.host.Mouse(1, 0, 0).Pause().Mouse(0, 0, 0).Pause();
    run.host.Advance(1000).Pause();
}

// A click on the middle of r, in the display's units.
void ClickIn(EDITOR_RUN &run, const UI_RECT &r)
{
    const int cell = run.Desktop()->display->textMode ? 8 : 1; // the host's pixels of a cell
    run.Click((r.left + r.right) / 2 * cell, (r.top + r.bottom) / 2 * cell);
}

// The window editor's Tools item in its menu bar.
UIW_PULL_DOWN_ITEM *ToolsItem()
{
    for (UIW_PULL_DOWN_ITEM *item : BarItems(*TWB_FindService(ID_WINDOW_EDITOR)))
        if (std::u16string(item->stringId) == u"TOOLS") return item;
    return nullptr;
}

// In the Tools menu that a click on its item opened, a click on the item that brings up
// the service of search id.
void ClickToolsItemOf(EDITOR_RUN &run, std::int16_t id)
{
    UIW_PULL_DOWN_ITEM *tools = ToolsItem();
    ASSERT_NE(tools, nullptr);
    const UI_WINDOW_OBJECT *choice = nullptr;
    for (UI_LIST_NODE *node = tools->menu.first; node; node = node->next)
        if (static_cast<const UI_WINDOW_OBJECT *>(node)->appFlags == static_cast<std::uint16_t>(id))
            choice = static_cast<const UI_WINDOW_OBJECT *>(node);
    ASSERT_NE(choice, nullptr);
    ClickIn(run, choice->region);
}

// A service brought in front, through the Tools menu or from its icon, comes below the
// window editor's menu bar, which holds the program's File menu: that bar stays in sight
// and in reach (the next service is chosen with a click on its Tools item), and no line
// shows it, or the bar of another service, beside the front service's own. Each service
// in turn, the others staying where they are, on every display; on a terminal that then
// changes its size too.
TEST(EditorServices, ComeInFrontBelowTheProgramsMenuBar)
{
    const std::int16_t services[] = {ID_IMAGE_EDITOR, ID_HELP_EDITOR, ID_MESSAGE_EDITOR, ID_DEFAULTS_EDITOR};
    for (const DISPLAY &display : DISPLAYS_OF_THE_EDITOR)
        for (bool fromTheIcon : {false, true})
        {
            SCOPED_TRACE(std::string(fromTheIcon ? "from its icon" : "through the Tools menu") + " on " +
                         display.what);
            EDITOR_RUN run(display.graphics, display.columns, display.lines);
            std::string barAtStart;
            run.Then(
                [&]
                {
                    const UIW_WINDOW *bar = MenuBar(*TWB_FindService(ID_WINDOW_EDITOR));
                    ASSERT_NE(bar, nullptr);
                    barAtStart = ShownIn(run, bar->region);
                });
            for (const std::int16_t id : services)
            {
                run.Then(
                       [&run, id, fromTheIcon]
                       {
                           UIW_WINDOW *service = TWB_FindService(id);
                           ASSERT_NE(service, nullptr);
                           ASSERT_TRUE(service->status & OBJS_MINIMIZED);
                           if (fromTheIcon)
                               DoubleClickTheIcon(run, *service);
                           else
                               ClickIn(run, ToolsItem()->region);
                       })
                    .Then(
                        [&run, id, fromTheIcon]
                        {
                            if (!fromTheIcon) ClickToolsItemOf(run, id);
                        })
                    .Then([&run, &barAtStart, id]
                          { ExpectInFrontBelowTheProgramsMenuBar(run, *TWB_FindService(id), barAtStart); });
            }
            // The terminal's new sizes: the front service (the last one shown) keeps clear
            // of the bar on each, which no picture from the start shows.
            const struct
            {
                int columns, lines;
            } resizes[] = {{100, 35}, {80, 24}, {60, 20}};
            if (!display.graphics && !fromTheIcon)
                for (const auto &size : resizes)
                    run.Then([&run, size] { run.host.Resize(size.columns, size.lines).Pause(); })
                        .Then(
                            [&] {
                                ExpectInFrontBelowTheProgramsMenuBar(
                                    run, *TWB_FindService(ID_DEFAULTS_EDITOR), {});
                            });
            run.RunOnItsDisplay();
        }
}

// ---------------------------------------------------------------------------------------
// The palette and the status line
// ---------------------------------------------------------------------------------------

UI_WINDOW_OBJECT *StatusField(TWB_WINDOW_EDITOR &editor, std::uint16_t numberId)
{
    return static_cast<UI_WINDOW_OBJECT *>(editor.UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &numberId));
}

std::u16string TextOf(UI_WINDOW_OBJECT *object)
{
    const auto *text = object ? static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
    return text ? text : u"";
}

// The palette's buttons stand at equal steps, and a click in the middle of each chooses
// its class, which the status line names.
TEST(EditorPalette, ItsButtonsStandAtEqualStepsAndEachClickChoosesItsOwn)
{
    EDITOR_RUN run(true);
    std::vector<UI_RECT> buttons;
    run.Then(
        [&]
        {
            auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
            ASSERT_NE(editor, nullptr);
            for (UI_LIST_NODE *node = editor->supportList.first; node; node = node->next)
                if (auto *bar = dynamic_cast<UIW_TOOL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                    for (UI_LIST_NODE *button = bar->first; button; button = button->next)
                        buttons.push_back(static_cast<UI_WINDOW_OBJECT *>(button)->region);
            ASSERT_EQ(buttons.size(), 28u);
            const int step = buttons[1].left - buttons[0].left;
            for (std::size_t i = 1; i < buttons.size(); ++i)
            {
                EXPECT_EQ(buttons[i].left - buttons[i - 1].left, step) << i;
                EXPECT_EQ(buttons[i].Width(), buttons[0].Width()) << i;
                EXPECT_EQ(buttons[i].top, buttons[0].top) << i;
            }
            EXPECT_GE(step, buttons[0].Width());
        });
    std::vector<std::u16string> chosen;
    for (int i = 0; i < 28; ++i)
        run.Then(
               [&, i]
               {
                   const UI_RECT &b = buttons[static_cast<std::size_t>(i)];
                   run.Click((b.left + b.right) / 2, (b.top + b.bottom) / 2);
               })
            .Then(
                [&]
                {
                    auto &editor = *dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
                    chosen.push_back(TextOf(StatusField(editor, 504)));
                });
    run.Run({});
    ASSERT_EQ(chosen.size(), 28u);
    EXPECT_EQ(std::set<std::u16string>(chosen.begin(), chosen.end()).size(), 28u) << "each button its own class";
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), u""), 0);
}

// The status fields that name a class (the current object's, the palette's choice) hold
// the longest display name there is whole, on both displays.
TEST(EditorPalette, TheStatusLineShowsEveryClassNameWhole)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        EDITOR_RUN run(graphics);
        run.Then(
            [&]
            {
                auto *editor = dynamic_cast<TWB_WINDOW_EDITOR *>(TWB_FindService(ID_WINDOW_EDITOR));
                ASSERT_NE(editor, nullptr);
                UI_SCREEN &screen = *run.Desktop()->display;
                const TRV_LANGUAGE &names = editor->classNames;
                ASSERT_GT(names.count, 30);
                for (std::uint16_t numberId : {std::uint16_t(500), std::uint16_t(504)})
                {
                    UI_WINDOW_OBJECT *field = StatusField(*editor, numberId);
                    ASSERT_NE(field, nullptr);
                    const UI_RECT &r = field->region, &clip = field->clipRegion;
                    const int shown = std::min(r.right, clip.right) - r.left + 1;
                    for (int i = 0; i < names.count; ++i)
                    {
                        const TRV_ICHAR *name = names.entries[i].text;
                        EXPECT_LE(screen.MeasureTextWidth(name, field->screenId, field->font), shown)
                            << numberId << ": " << NarrowPath(name);
                    }
                }
            });
        run.RunOnItsDisplay();
    }
}

// ---------------------------------------------------------------------------------------
// An edited window on the text display
// ---------------------------------------------------------------------------------------

// The characters of code page 437 the frame and the shade are drawn with.
constexpr std::uint8_t VERTICAL = 0xB3, HORIZONTAL = 0xC4, BOTTOM_LEFT = 0xC0, BOTTOM_RIGHT = 0xD9,
                       SHADE = 0xB0;

// An edited window shows its frame along its edges, inside its shadow; an empty string
// field shows its extent, and a field with a text shows the text.
TEST(EditorOnATerminal, AnEditedWindowShowsItsFrameAndItsEmptyFields)
{
    EDITOR_RUN run(false);
    UI_WINDOW_OBJECT *window = nullptr, *field = nullptr;
    run.Type('r', WITH_ALT).Type('n');
    run.Then(
           [&]
           {
               window = Front(run);
               ASSERT_NE(window, nullptr);
               ASSERT_TRUE(window->status & OBJS_EDIT_MODE);
               // Object, Fields, String, and a click in the window's middle.
               run.Type('o', WITH_ALT).Type('f').Type('s');
               run.host.MouseToCell((window->region.left + window->region.right) / 2,
                                    (window->region.top + window->region.bottom) / 2, 1)
                   .Pause();
               run.host.MouseToCell((window->region.left + window->region.right) / 2,
                                    (window->region.top + window->region.bottom) / 2, 0)
                   .Pause();
           })
        .Then(
            [&]
            {
                const UI_RECT r = window->region; // its last column and line are the shadow
                const int right = r.right - 1, bottom = r.bottom - 1;
                EXPECT_EQ(run.host.Character(r.left, bottom), BOTTOM_LEFT);
                EXPECT_EQ(run.host.Character(right, bottom), BOTTOM_RIGHT);
                EXPECT_EQ(run.host.Character(r.left + 5, bottom), HORIZONTAL);
                for (int line = r.top + 1; line < bottom; ++line)
                {
                    EXPECT_EQ(run.host.Character(r.left, line), VERTICAL) << line;
                    EXPECT_EQ(run.host.Character(right, line), VERTICAL) << line;
                }

                auto *edited = dynamic_cast<UIW_WINDOW *>(window);
                ASSERT_NE(edited, nullptr);
                field = static_cast<UI_WINDOW_OBJECT *>(edited->first);
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(field->IsKindOf(ID_STRING));
                const UI_RECT &f = field->region;
                EXPECT_NE(run.host.Character(f.left, f.top), SHADE) << "a text shows as it is";
                field->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(u""));
                window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
            })
        .Then(
            [&]
            {
                const UI_RECT &f = field->region;
                for (int column = f.left; column <= f.right; ++column)
                    EXPECT_EQ(run.host.Character(column, f.top), SHADE) << column;
            });
    run.Run({"/t"});
}

// ---------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------

// What the window host gives the program when its window's close button is pressed.
void PressCloseButton(EDITOR_RUN &run)
{
    platform::WINDOW_INPUT input;
    std::vector<platform::HOST_INPUT> out;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.Translate(quit, out);
    ASSERT_FALSE(out.empty());
    for (const platform::HOST_INPUT &item : out)
    {
        ASSERT_EQ(item.kind, platform::HOST_INPUT::KEYSTROKE);
        run.host.Key(item.code, item.shift);
    }
    run.host.Pause();
}

// In front of the window editor: nothing but it (-1), an edited window (-2), or the
// service at that place in its Tools menu.
constexpr int ONLY_THE_EDITOR = -1;
constexpr int EDITED_WINDOW = -2;

void BringToFront(EDITOR_RUN &run, int front)
{
    if (front == EDITED_WINDOW)
        run.Type('r', WITH_ALT).Type('n');
    else if (front >= 0)
        ShowThroughTools(run, front);
}

// The close button of the window asks to leave the editor whatever is in front, as
// Shift+F3 does: with nothing changed the editor ends; with a change it asks to save it
// first, and No ends it.
TEST(EditorClosing, TheCloseButtonLeavesWhateverIsInFront)
{
    struct CASE
    {
        const char *what;
        int front;
        bool changed; // the question comes first
    } cases[] = {
        {"the window editor", ONLY_THE_EDITOR, false},
        {"the image editor", 0, false},
        {"the help editor", 1, false},
        {"the message editor", 2, false},
        {"the internationalisation editor", 3, false},
        {"an edited window", EDITED_WINDOW, true},
        {"the image editor over a change", 0, true},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(true);
        if (c.changed) run.Type('r', WITH_ALT).Type('n');
        BringToFront(run, c.front == EDITED_WINDOW ? ONLY_THE_EDITOR : c.front);
        run.Then([&] { PressCloseButton(run); });
        if (c.changed)
            run.Then(
                [&]
                {
                    EXPECT_EQ(StringId(Front(run)), u"SAVE_APPLICATION");
                    run.Type('n');
                });
        EXPECT_EQ(run.Run({}), 0);
        EXPECT_TRUE(run.EndedByItself());
    }
}

bool Shown(const EDITOR_RUN &run, const std::u16string &stringId)
{
    for (UI_WINDOW_OBJECT *window : Windows(*run.Desktop()))
        if (StringId(window) == stringId) return true;
    return false;
}

// While a window is tried out nothing ends the editor, and no question is asked that
// would be answered for nothing: the request is refused with the warning beep and the
// test goes on. Once the test has ended, an exit asks about what is unsaved, whatever was
// tried before, and the question's answers hold: No and closing the question (Alt+F4, or
// Close of its system menu) end the editor, Cancel goes on and the next exit asks again.
TEST(EditorClosing, DuringATestTheExitIsRefusedAndAfterItTheQuestionHolds)
{
    enum WAY { SHIFT_F3, CLOSE_BUTTON };
    enum ANSWER { NO, CANCEL_THEN_NO, ALT_F4_ON_THE_QUESTION, CLOSE_FROM_ITS_MENU };
    struct CASE
    {
        const char *what;
        WAY way;
        ANSWER answer;
    } cases[] = {
        {"Shift+F3, then No", SHIFT_F3, NO},
        {"the close button, then No", CLOSE_BUTTON, NO},
        {"Shift+F3, then Cancel", SHIFT_F3, CANCEL_THEN_NO},
        {"the close button, then Alt+F4 on the question", CLOSE_BUTTON, ALT_F4_ON_THE_QUESTION},
        {"Shift+F3, then the question closed from its system menu", SHIFT_F3, CLOSE_FROM_ITS_MENU},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(true);
        std::size_t beeps = 0;
        const auto ask = [&]
        {
            if (c.way == CLOSE_BUTTON)
                PressCloseButton(run);
            else
                run.Press(platform::KEY_F3, platform::WITH_SHIFT);
        };
        run.Type('r', WITH_ALT).Type('n').Type('r', WITH_ALT).Type('t');
        run.Then(
               [&]
               {
                   ASSERT_TRUE(Shown(run, u"TEST_WINDOW")) << "the test runs";
                   beeps = run.host.Beeps().size();
                   ask();
               })
            .Then(
                [&]
                {
                    EXPECT_FALSE(Shown(run, u"SAVE_APPLICATION")) << "no question during the test";
                    EXPECT_TRUE(Shown(run, u"TEST_WINDOW")) << "the test goes on";
                    EXPECT_GT(run.host.Beeps().size(), beeps) << "the refusal is heard";
                    // End Test, from the keyboard; then a second window, unsaved.
                    run.Press(platform::KEY_F6, WITH_ALT).Press(platform::KEY_ENTER);
                    run.Type('r', WITH_ALT).Type('n');
                })
            .Then(
                [&]
                {
                    EXPECT_FALSE(Shown(run, u"TEST_WINDOW")) << "the test has ended";
                    ask();
                })
            .Then(
                [&]
                {
                    ASSERT_EQ(StringId(Front(run)), u"SAVE_APPLICATION");
                    if (c.answer == NO)
                        run.Type('n');
                    else if (c.answer == ALT_F4_ON_THE_QUESTION)
                        run.Press(platform::KEY_F4, WITH_ALT);
                    else if (c.answer == CLOSE_FROM_ITS_MENU)
                        run.Press(platform::KEY_F10).Type('c');
                    else
                        run.Press(platform::KEY_ESCAPE); // Cancel
                });
        if (c.answer == CANCEL_THEN_NO)
            run.Then(
                   [&]
                   {
                       EXPECT_FALSE(Shown(run, u"SAVE_APPLICATION"));
                       ask();
                   })
                .Then(
                    [&]
                    {
                        ASSERT_EQ(StringId(Front(run)), u"SAVE_APPLICATION") << "asked again";
                        run.Type('n');
                    });
        EXPECT_EQ(run.Run({}), 0);
        EXPECT_TRUE(run.EndedByItself());
    }
}

// The window that ends a test, closed with Alt+F4, ends it as its End Test button does:
// the editor is back, not a screen with nothing to end the test on.
TEST(EditorClosing, ClosingTheTestWindowEndsTheTest)
{
    EDITOR_RUN run(true);
    run.Type('r', WITH_ALT).Type('n').Type('r', WITH_ALT).Type('t');
    run.Then(
           [&]
           {
               ASSERT_TRUE(Shown(run, u"TEST_WINDOW"));
               // The tried window keeps the front; the next window is the test's.
               run.Press(platform::KEY_F6, WITH_ALT);
           })
        .Then(
            [&]
            {
                ASSERT_EQ(StringId(Front(run)), u"TEST_WINDOW");
                run.Press(platform::KEY_F4, WITH_ALT);
            })
        .Then(
            [&]
            {
                EXPECT_FALSE(Shown(run, u"TEST_WINDOW"));
                UI_WINDOW_OBJECT *editor = TWB_FindService(ID_WINDOW_EDITOR);
                const std::vector<UI_WINDOW_OBJECT *> windows = Windows(*run.Desktop());
                EXPECT_NE(std::find(windows.begin(), windows.end(), editor), windows.end()) << "the editor is back";
                EXPECT_NE(TWB_WINDOW_EDITOR::CurrentEditWindow(), nullptr) << "with the edited window";
            });
    run.Run({});
    EXPECT_FALSE(run.EndedByItself());
}

// F3 and Alt+F4 close the window in front: a service other than the window editor goes
// back to its icon, an edited window and a service's document go after the question
// whether to store them (No).
TEST(EditorClosing, TheCloseKeysCloseTheFrontWindow)
{
    struct CASE
    {
        const char *what;
        int front;
        KEY key;
        std::uint16_t shift;
        char menu = 0, item = 0; // the service's menu and item that make a document
    } cases[] = {
        {"F3, the image editor", 0, platform::KEY_F3, 0},
        {"Alt+F4, the image editor", 0, platform::KEY_F4, WITH_ALT},
        {"F3, the help editor", 1, platform::KEY_F3, 0},
        {"F3, the internationalisation editor", 3, platform::KEY_F3, 0},
        {"F3, an edited window", EDITED_WINDOW, platform::KEY_F3, 0},
        {"Alt+F4, an edited window", EDITED_WINDOW, platform::KEY_F4, WITH_ALT},
        {"F3, a bitmap", 0, platform::KEY_F3, 0, 'i', 'b'},
        {"F3, a help context", 1, platform::KEY_F3, 0, 'r', 'n'},
        {"Alt+F4, a message table", 2, platform::KEY_F4, WITH_ALT, 'r', 'n'},
        {"F3, a locale", 3, platform::KEY_F3, 0, 'o', 'n'},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(true);
        UI_WINDOW_OBJECT *closed = nullptr;
        const bool asked = c.front == EDITED_WINDOW || c.menu;
        BringToFront(run, c.front);
        if (c.menu) run.Then([&] { run.Type(c.menu, WITH_ALT).Type(c.item); });
        run.Then(
               [&]
               {
                   closed = Front(run);
                   ASSERT_NE(closed, nullptr);
                   ASSERT_NE(closed, TWB_FindService(ID_WINDOW_EDITOR));
                   ASSERT_FALSE(closed->status & OBJS_MINIMIZED);
                   run.Press(c.key, c.shift);
               })
            .Then(
                [&]
                {
                    if (!asked) return;
                    // The question whether to store it.
                    EXPECT_NE(Front(run), closed);
                    const std::vector<UI_WINDOW_OBJECT *> windows = Windows(*run.Desktop());
                    EXPECT_NE(std::find(windows.begin(), windows.end(), closed), windows.end()) << "not yet closed";
                    run.Type('n');
                })
            .Then(
                [&]
                {
                    const std::vector<UI_WINDOW_OBJECT *> windows = Windows(*run.Desktop());
                    if (asked)
                        EXPECT_EQ(std::find(windows.begin(), windows.end(), closed), windows.end());
                    else
                        EXPECT_TRUE(closed->status & OBJS_MINIMIZED);
                    EXPECT_EQ(windows.size(), 6u);
                });
        run.Run({});
        EXPECT_FALSE(run.EndedByItself());
    }
}

} // namespace
