// The window editor as a user meets it on the terminal, end to end in tmux, in a folder
// of its own: a new file named through the file dialog, a new window, a button, a
// string field and a vertical list placed from the Object menu (reached by its Alt key
// while the edited window is in front) and a click where each goes, the list moved with
// Edit Move and the arrow keys, copied and pasted, the window stored, tried out and the
// test ended, the file saved; then a change and Ctrl-C, which asks to save (Yes saves and
// ends); started again with the file, Resource Load finds the same window with its
// objects, and Ctrl-C asks again (a load counts as a change), where No ends it. A
// window's texts go out to a text file and an edit there comes back in; so does a help
// context's title, from the help editor reached through the Tools menu.
//
// Skipped only when tmux is not installed. Every wait is bounded; each step looks at the
// screen (capture-pane).
#include "foundation/storage/system_calls.hpp"
#include "tests/editor/window_editor/menu_bar_windows.hpp"
#include "tests/platform/host/tmux_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace tmux_fixture;

// A step of the editor's, under the sanitizers too, is given twenty seconds.
const int STEP_SECONDS = 20;

class WindowEditorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path editor = fs::path(TORV_TEST_DATA) / "torv";
        ASSERT_TRUE(fs::exists(editor)) << editor << " is built with the tests";
        ASSERT_FALSE(server.directory.empty());
        directory = server.directory;
    }

    std::string Tmux(const std::string &arguments) const
    {
        std::string output;
        server.Tmux(arguments, &output);
        return output;
    }
    std::string Screen() const { return Tmux("capture-pane -p -t " + session); }
    // Waits until the screen shows text (or no longer shows it).
    bool Shows(const std::string &text, bool shown = true) const
    {
        return WaitFor([&] { return (Screen().find(text) != std::string::npos) == shown; }, STEP_SECONDS);
    }
    // One key at a time, as typed: each is read before the next comes.
    void Keys(std::initializer_list<const char *> keys) const
    {
        for (const char *key : keys)
        {
            Tmux("send-keys -t " + session + " " + key);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    void Type(const std::string &text) const { Tmux("send-keys -t " + session + " -l " + Quoted(text)); }
    // A click of the left button at a cell, counted from 1 (the terminal's mouse report).
    void Click(int column, int line) const
    {
        const std::string cell = std::to_string(column) + ";" + std::to_string(line);
        Type("\x1b[<0;" + cell + "M");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Type("\x1b[<0;" + cell + "m");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    void DoubleClick(int column, int line) const
    {
        const std::string cell = std::to_string(column) + ";" + std::to_string(line);
        Type("\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The status lines: the class and name of the current object, then its position and
    // size.
    std::string Status() const
    {
        std::stringstream lines(Screen());
        std::string line, status;
        for (int n = 0; n < 4 && std::getline(lines, line); ++n)
            if (n == 2)
                status = line;
            else if (n == 3)
                status += "\n" + line;
        return status;
    }
    bool StatusShows(const std::string &text, bool shown = true) const
    {
        return WaitFor([&] { return (Status().find(text) != std::string::npos) == shown; }, STEP_SECONDS);
    }
    // Clicks the middle of text (plain characters) where the screen shows it (false: not
    // shown).
    bool ClickOn(const std::string &text) const
    {
        std::stringstream lines(Screen());
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            const std::size_t at = line.find(text);
            if (at == std::string::npos) continue;
            int column = 1;
            for (std::size_t byte = 0; byte < at; ++byte)
                if ((static_cast<unsigned char>(line[byte]) & 0xC0) != 0x80) ++column;
            Click(column + static_cast<int>(text.size()) / 2, number);
            return true;
        }
        return false;
    }
    // The terminal resized, and the screen laid out at its size: the window editor's title
    // line, as wide as the terminal up to 80 columns and centred, ends in its shadow's
    // corner, and what is shown is steady. False when the screen did not get there.
    bool ResizeTo(int columns, int lines) const
    {
        Tmux("resize-window -t " + session + " -x " + std::to_string(columns) + " -y " +
             std::to_string(lines));
        const auto laidOut = [&]
        {
            const std::vector<std::string> shown = Lines(Screen());
            if (static_cast<int>(shown.size()) != lines) return false;
            const std::string &title = shown.front();
            int width = 0;
            for (unsigned char c : title)
                if ((c & 0xC0) != 0x80) ++width;
            const std::string corner = "\u2584";
            const int editor = std::min(columns, 80);
            return width == (columns - editor) / 2 + editor && title.size() >= corner.size() &&
                   title.compare(title.size() - corner.size(), corner.size(), corner) == 0;
        };
        if (!WaitFor(laidOut, STEP_SECONDS)) return false;
        std::string before = Screen();
        for (int turn = 0; turn < 50; ++turn)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string now = Screen();
            if (now == before) return true;
            before = now;
        }
        return false;
    }
    // What a full redraw of the screen at the terminal's size shows: the terminal made
    // larger and then as it was, each size followed by the editor at once.
    std::string Redrawn(int columns, int lines) const
    {
        EXPECT_TRUE(ResizeTo(columns + 6, lines + 4)) << Screen();
        EXPECT_TRUE(ResizeTo(columns, lines)) << Screen();
        return Screen();
    }
    // The screen's lines but for those given.
    static std::vector<std::string> LinesBut(const std::string &screen,
                                             std::initializer_list<std::size_t> left)
    {
        std::vector<std::string> lines = Lines(screen);
        for (auto at = left.end(); at != left.begin();)
            if (*--at < lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return lines;
    }

    // Starts the editor with a new edited window.
    void StartWithAWindow()
    {
        Start("");
        Keys({"M-r", "n"});
        ASSERT_TRUE(Shows("Untitled")) << Screen();
        ASSERT_TRUE(StatusShows("RES_")) << Screen();
    }

    // Starts the editor on the terminal in the folder, with arguments, in a new session.
    void Start(const std::string &arguments)
    {
        session = "e" + std::to_string(++runs);
        log = directory / ("exit" + std::to_string(runs));
        std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char *value = std::getenv(name))
                environment += std::string(" ") + name + "=" + Quoted(value);
        environment += " TORV_PATH=" + Quoted(TORV_TEST_DATA);
        const std::string script = "cd " + Quoted(directory.string()) + "; " + environment +
                                   " TERM=xterm-256color timeout --foreground 120 " +
                                   Quoted((fs::path(TORV_TEST_DATA) / "torv").string()) + " /t " + arguments +
                                   " 2>/dev/null; echo \"EXIT $?\" >" + Quoted(log.string() + ".part") +
                                   "; mv " + Quoted(log.string() + ".part") + " " + Quoted(log.string()) +
                                   "; sleep 60";
        ASSERT_TRUE(server.NewSession(session, script));
        ASSERT_TRUE(Shows("Window Editor")) << Screen();
    }

    TMUX_SESSION server;
    fs::path directory, log;
    std::string session;
    int runs = 0;
};

TEST_F(WindowEditorEndToEnd, AWindowIsMadeStoredTriedSavedAndLoadedAgain)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    Start("");

    // File New: the file dialog asks for the name; the title then names the file.
    Keys({"M-f", "n"});
    ASSERT_TRUE(Shows("New File")) << Screen();
    Type("demo.dat");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Window Editor - demo.dat")) << Screen();

    // Resource New: an edited window, named in the status line.
    Keys({"M-r", "n"});
    ASSERT_TRUE(Shows("Untitled")) << Screen();
    ASSERT_TRUE(StatusShows("RES_")) << Screen();
    const std::string status = Status();
    const std::size_t at = status.find("RES_");
    const std::string name = status.substr(at, status.find(' ', at) - at);
    EXPECT_EQ(name.size(), 15u) << "the whole default name is shown: " << status;

    // The Object menu is the window editor's, though the edited window is in front; the
    // click places the object where it goes, whole inside the window.
    Keys({"M-o", "b", "b"});
    Click(21, 12);
    ASSERT_TRUE(Shows("button")) << Screen();
    EXPECT_NE(Status().find("Button"), std::string::npos) << Screen();
    EXPECT_NE(Status().find("cells 5, 0"), std::string::npos) << Screen();
    Keys({"M-o", "f", "s"});
    Click(21, 14);
    ASSERT_TRUE(Shows("string")) << Screen();
    EXPECT_NE(Status().find("String"), std::string::npos) << Screen();
    Keys({"M-o", "l", "i"});
    Click(45, 12);
    ASSERT_TRUE(WaitFor([&] { return Status().find("Vertical list") != std::string::npos; }, STEP_SECONDS))
        << Screen();
    // Five lines high, clicked on the second of the window's five, the list goes up one.
    EXPECT_NE(Status().find("cells 29, 0"), std::string::npos) << Screen();

    // Edit Move and the arrow keys take the list five cells to the left.
    Keys({"M-e", "m", "Left", "Left", "Left", "Left", "Left", "Enter"});
    ASSERT_TRUE(WaitFor([&] { return Status().find("cells 24, 0") != std::string::npos; }, STEP_SECONDS))
        << Screen();

    // Copy and paste: a second list, with a name of its own.
    const std::string listName = Status().substr(18, 11);
    Keys({"M-e", "c", "M-e", "p"});
    ASSERT_TRUE(WaitFor([&] { return Status().substr(18, 11) != listName; }, STEP_SECONDS)) << Screen();
    EXPECT_NE(Status().find("Vertical list"), std::string::npos) << Screen();

    // Resource Store, then Resource Test and its end.
    Keys({"M-r", "s", "M-r", "t"});
    ASSERT_TRUE(Shows("End Test")) << Screen();
    ASSERT_TRUE(ClickOn("End Test")) << Screen();
    ASSERT_TRUE(Shows("End Test", false)) << Screen();
    ASSERT_TRUE(Shows("Window Editor - demo.dat")) << Screen();

    // File Save writes the file.
    Keys({"M-f", "s"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(directory / "demo.dat"); }, STEP_SECONDS)) << Screen();
    const auto saved = fs::last_write_time(directory / "demo.dat");

    // A change, then Ctrl-C: the editor asks to save; Yes saves and ends.
    Keys({"M-o", "b", "p"});
    Click(45, 14);
    ASSERT_TRUE(WaitFor([&] { return Status().find("Prompt") != std::string::npos; }, STEP_SECONDS))
        << Screen();
    Keys({"M-r", "s"});
    Keys({"C-c"});
    ASSERT_TRUE(Shows("Exit Torv")) << Screen();
    EXPECT_FALSE(fs::exists(log)) << "the break key waits for the answer";
    Keys({"Enter"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Screen();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
    EXPECT_NE(fs::last_write_time(directory / "demo.dat"), saved) << "saved again";

    // Started again with the file: Resource Load lists the window; it comes with its
    // objects.
    Start("demo.dat");
    ASSERT_TRUE(Shows("Window Editor - demo.dat")) << Screen();
    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows(name)) << Screen();
    // Tab goes to the list, Space takes its name, Enter opens it.
    Keys({"Tab", "Space"});
    ASSERT_TRUE(Shows("Name:  " + name)) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Untitled")) << Screen();
    const std::string loaded = Screen();
    EXPECT_NE(loaded.find("prompt"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("\u25a0"), std::string::npos) << "a list's scroll bar: " << loaded;

    // A load counts as a change: Ctrl-C asks again; No ends without saving.
    const auto stored = fs::last_write_time(directory / "demo.dat");
    Keys({"C-c"});
    ASSERT_TRUE(Shows("Exit Torv")) << Screen();
    Keys({"M-n"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Screen();
    EXPECT_EQ(fs::last_write_time(directory / "demo.dat"), stored);
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
}

// A field's class page as a user meets it: a string field placed and double-clicked
// opens the object editor on its page; its text and maximum length changed, OK, the
// window stored and the file saved; started again, the loaded field shows the change in
// the window and on its page.
TEST_F(WindowEditorEndToEnd, AStringsPageChangeIsStoredSavedAndLoadedAgain)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    Start("");
    Keys({"M-f", "n"});
    ASSERT_TRUE(Shows("New File")) << Screen();
    Type("page.dat");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Window Editor - page.dat")) << Screen();
    Keys({"M-r", "n"});
    ASSERT_TRUE(Shows("Untitled")) << Screen();
    Keys({"M-o", "f", "s"});
    Click(21, 14);
    ASSERT_TRUE(Shows("string")) << Screen();
    ASSERT_TRUE(WaitFor([&] { return Status().find("String") != std::string::npos; }, STEP_SECONDS))
        << Screen();

    // The double click opens the object editor on the string's page.
    DoubleClick(22, 14);
    ASSERT_TRUE(Shows("Max. length:")) << Screen();
    EXPECT_NE(Screen().find("String id:"), std::string::npos) << Screen();

    // The text and the maximum length, reached by their hot keys, typed over.
    Keys({"M-t", "End"});
    for (int n = 0; n < 12; ++n)
        Keys({"BSpace"});
    Type("Surname");
    Keys({"M-m", "End", "BSpace", "BSpace", "BSpace", "BSpace"});
    Type("17");
    ASSERT_TRUE(Shows("Surname")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Max. length:", false)) << Screen();
    ASSERT_TRUE(Shows("Surname")) << "the field shows its new text: " << Screen();

    // Resource Store, File Save, then Exit: nothing is left to save, so it ends.
    Keys({"M-r", "s", "M-f", "s"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(directory / "page.dat"); }, STEP_SECONDS)) << Screen();
    Keys({"M-f", "x"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Screen();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");

    // Started again with the file: the loaded window's field, double-clicked, shows the
    // change on its page.
    Start("page.dat");
    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows("RES_")) << Screen();
    Keys({"Tab", "Space", "Enter"});
    ASSERT_TRUE(Shows("Untitled")) << Screen();
    ASSERT_TRUE(Shows("Surname")) << Screen();
    DoubleClick(22, 14);
    ASSERT_TRUE(Shows("Max. length:")) << Screen();
    const std::string page = Screen();
    EXPECT_NE(page.find("Surname"), std::string::npos) << page;
    std::stringstream lines(page);
    std::string line;
    bool lengthShown = false;
    while (std::getline(lines, line))
        if (line.find("Max. length:") != std::string::npos)
            lengthShown = line.find(" 17") != std::string::npos;
    EXPECT_TRUE(lengthShown) << page;
}

// A window's texts exported to a text file, one string changed there by hand, the file
// imported: the window, loaded again, shows the change.
TEST_F(WindowEditorEndToEnd, AWindowsTextChangedInATextFileComesBack)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    Start("");
    Keys({"M-f", "n"});
    ASSERT_TRUE(Shows("New File")) << Screen();
    Type("texts.dat");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Window Editor - texts.dat")) << Screen();
    Keys({"M-r", "n"});
    ASSERT_TRUE(Shows("Untitled")) << Screen();
    Keys({"M-o", "b", "b"});
    Click(21, 12);
    ASSERT_TRUE(Shows("button")) << Screen();
    Keys({"M-r", "s"});

    // File Export: the file dialog takes the text file's name, the storage dialog the
    // window's.
    Keys({"M-f", "e"});
    ASSERT_TRUE(Shows("Export File")) << Screen();
    Type("texts.txt");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Export Resources")) << Screen();
    Keys({"Tab", "Space"});
    ASSERT_TRUE(Shows("Name:  RES_")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Export Resources", false)) << Screen();
    const fs::path text = directory / "texts.txt";
    ASSERT_TRUE(
        WaitFor([&] { return ReadFile(text).find("\"button\"\r\n") != std::string::npos; }, STEP_SECONDS))
        << ReadFile(text);

    // One string changed by hand, the file imported.
    std::string edited = ReadFile(text);
    edited.replace(edited.find("\"button\""), 8, "\"Press me\"");
    {
        std::ofstream out(text, std::ios::binary);
        out << edited;
    }
    Keys({"M-f", "i"});
    ASSERT_TRUE(Shows("Import File")) << Screen();
    Type("texts.txt");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Import File", false)) << Screen();

    // Resource Load brings the stored window back with the change.
    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows("Name:")) << Screen();
    Keys({"Tab", "Space"});
    ASSERT_TRUE(Shows("Name:  RES_")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Press me")) << Screen();
    EXPECT_EQ(Screen().find("button"), std::string::npos) << Screen();

    // The import changed the file: Exit asks; Alt+C cancels, and No ends without saving.
    Keys({"M-f", "x"});
    ASSERT_TRUE(Shows("Exit Torv")) << Screen();
    Keys({"M-c"});
    ASSERT_TRUE(Shows("Exit Torv", false)) << Screen();
    Keys({"M-f", "x"});
    ASSERT_TRUE(Shows("Exit Torv")) << Screen();
    Keys({"M-n"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(log); }, STEP_SECONDS)) << Screen();
    EXPECT_EQ(ReadFile(log), "EXIT 0\n");
}

// The help editor, reached from the Tools menu by keys: a new context with a title and a
// text, stored and exported to a text file; the title changed there by hand and the file
// imported; the context, closed and loaded again, shows the changed title.
TEST_F(WindowEditorEndToEnd, AHelpContextsTitleChangedInATextFileComesBack)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    Start("");
    Keys({"M-t"});
    ASSERT_TRUE(Shows("Help Editor  ")) << Screen();
    Keys({"Down", "Enter"});
    ASSERT_TRUE(Shows("File  Resource  Tools  Help")) << Screen();

    // Resource New, a title and a text, Resource Store As a name.
    Keys({"M-r", "n"});
    ASSERT_TRUE(Shows("Number:")) << Screen();
    Keys({"M-i"});
    Type("Greeting");
    Keys({"M-x"});
    Type("Welcome to the editor.");
    ASSERT_TRUE(Shows("Welcome to the editor.")) << Screen();
    Keys({"M-r", "a"});
    ASSERT_TRUE(Shows("Store Resource As")) << Screen();
    Type("WELCOME");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Store Resource As", false)) << Screen();
    ASSERT_TRUE(Shows("WELCOME")) << Screen();

    // Resource Export: the file dialog takes the text file's name, the storage dialog the
    // context's.
    Keys({"M-r", "t"});
    ASSERT_TRUE(Shows("Export File")) << Screen();
    Type("help.txt");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Export Resources")) << Screen();
    Keys({"Tab", "Space"});
    ASSERT_TRUE(Shows("Name:  WELCOME")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Export Resources", false)) << Screen();
    const fs::path text = directory / "help.txt";
    ASSERT_TRUE(WaitFor([&] { return ReadFile(text).find("Welcome to the editor.") != std::string::npos; },
                        STEP_SECONDS))
        << ReadFile(text);

    // The context closed (it is stored: No to the question whether to store it), its
    // title changed by hand, the file imported.
    Keys({"M-c"});
    ASSERT_TRUE(Shows("Store WELCOME into the file before it is closed?")) << Screen();
    Keys({"M-n"});
    ASSERT_TRUE(Shows("Number:", false)) << Screen();
    std::string edited = ReadFile(text);
    const std::size_t title = edited.find("Greeting");
    ASSERT_NE(title, std::string::npos) << edited;
    edited.replace(title, 8, "Hello there");
    {
        std::ofstream out(text, std::ios::binary);
        out << edited;
    }
    Keys({"M-r", "i"});
    ASSERT_TRUE(Shows("Import File")) << Screen();
    Type("help.txt");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Import File", false)) << Screen();

    // Resource Load brings the context back, once, with the changed title.
    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows("Open Resource")) << Screen();
    Keys({"Tab", "Space"});
    ASSERT_TRUE(Shows("Name:  WELCOME")) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Open Resource", false)) << Screen();
    ASSERT_TRUE(Shows("Hello there")) << Screen();
    const std::string loaded = Screen();
    EXPECT_NE(loaded.find("WELCOME"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("Welcome to the editor."), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find("Greeting"), std::string::npos) << loaded;
}

// The sub-object page of a vertical list, as a user meets it: Add (its Alt key and a
// click) puts a button and then a string into the list, each listed under "Children" at
// once and again when the editor is opened afresh; a class the list does not take is
// refused in a message; the next object placed takes the next number.
TEST_F(WindowEditorEndToEnd, TheSubObjectPageAddsToAListAndSaysWhatItRefuses)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartWithAWindow();
    Keys({"M-o", "l", "i"});
    Click(45, 12);
    ASSERT_TRUE(StatusShows("Vertical list")) << Screen();
    ASSERT_TRUE(StatusShows("FIELD_1")) << Screen();

    DoubleClick(45, 12);
    ASSERT_TRUE(Shows("Sub-objects")) << Screen();
    ASSERT_TRUE(ClickOn("Sub-objects")) << Screen();
    ASSERT_TRUE(Shows("Children")) << Screen();
    // The class box shows Button; Alt+N makes a new one.
    Keys({"M-n"});
    ASSERT_TRUE(Shows("FIELD_2")) << Screen();
    // Alt+L reaches the class box; a string, made by a click on New.
    Keys({"M-l"});
    Type("String");
    ASSERT_TRUE(Shows("Class: String")) << Screen();
    ASSERT_TRUE(ClickOn(" New ")) << Screen();
    ASSERT_TRUE(Shows("FIELD_3")) << Screen();
    // A window does not go into a list: the message says so.
    Keys({"M-l"});
    Type("Window");
    ASSERT_TRUE(Shows("Class: Window")) << Screen();
    Keys({"M-n"});
    ASSERT_TRUE(Shows("FIELD_1 cannot hold an object")) << Screen();
    EXPECT_NE(Screen().find("class Window."), std::string::npos) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("cannot hold", false)) << Screen();
    EXPECT_EQ(Screen().find("FIELD_4"), std::string::npos) << Screen();

    // OK, and the editor opened again: the list's two children are there.
    ASSERT_TRUE(ClickOn(" OK ")) << Screen();
    ASSERT_TRUE(Shows("Sub-objects", false)) << Screen();
    ASSERT_TRUE(Shows("string")) << "the list shows its new string: " << Screen();
    DoubleClick(45, 12);
    ASSERT_TRUE(Shows("Sub-objects")) << Screen();
    ASSERT_TRUE(ClickOn("Sub-objects")) << Screen();
    ASSERT_TRUE(Shows("FIELD_3")) << Screen();
    EXPECT_NE(Screen().find("FIELD_2"), std::string::npos) << Screen();
    Keys({"Escape"});
    ASSERT_TRUE(Shows("Sub-objects", false)) << Screen();

    // No number was used up: the next object is FIELD_4.
    Keys({"M-o", "b", "b"});
    Click(21, 12);
    ASSERT_TRUE(StatusShows("Button")) << Screen();
    EXPECT_TRUE(StatusShows("FIELD_4")) << Screen();
}

// The Help item of the menu bar, which has no drop-down, shows the window editor's help
// as F1 does, by its hot key and by the bar's keys.
TEST_F(WindowEditorEndToEnd, TheHelpItemOfTheMenuBarShowsTheEditorsHelp)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    Start("");
    Keys({"M-h"});
    ASSERT_TRUE(Shows("Help Topic")) << Screen();
    EXPECT_TRUE(Shows("The window editor lays out")) << Screen();
    Keys({"Escape"});
    ASSERT_TRUE(Shows("Help Topic", false)) << Screen();
    Keys({"M-t", "Right", "Enter"});
    EXPECT_TRUE(Shows("Help Topic")) << "from the bar's keys: " << Screen();
}

// A window whose menu bar cannot be read, in a file made here beside its sound twin:
// Resource Load brings the twin with its bar, and of the damaged one says there is no
// such resource and shows nothing.
TEST_F(WindowEditorEndToEnd, AWindowWhoseMenuBarCannotBeReadIsNotLoaded)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    {
        TRV_STORAGE file(WidenPath((directory / "menus.dat").string()).c_str(),
                         TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
        ASSERT_EQ(file.error, 0);
        ASSERT_TRUE(menu_bar_windows::Store(file));
        ASSERT_EQ(file.Commit(0), 0);
    }
    Start("menus.dat");
    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows("Open Resource")) << Screen();
    Type("SOUND");
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Open Resource", false)) << Screen();
    ASSERT_TRUE(Shows("File  Edit")) << Screen();

    Keys({"M-r", "l"});
    ASSERT_TRUE(Shows("Open Resource")) << Screen();
    Type("MENUS");
    Keys({"Enter"});
    EXPECT_TRUE(Shows("There is no resource MENUS here, or")) << Screen();
    EXPECT_TRUE(Shows("it cannot be read.")) << Screen();
}

// The text fields of the object editor mark their text when Tab reaches them: what is
// typed replaces the text shown, in the string id and in the title.
TEST_F(WindowEditorEndToEnd, TypingIntoAFieldReachedByTabReplacesItsText)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartWithAWindow();
    DoubleClick(40, 13);
    ASSERT_TRUE(Shows("Title:     Untitled")) << Screen();
    Keys({"Tab"});
    Type("CUSTOMER_FORM");
    ASSERT_TRUE(Shows("String id: CUSTOMER_FORM ")) << Screen();
    Keys({"BTab"});
    Type("Customer");
    ASSERT_TRUE(Shows("Title:     Customer ")) << Screen();
    EXPECT_EQ(Screen().find("CustomerUntitled"), std::string::npos) << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("Title:", false)) << Screen();
    ASSERT_TRUE(Shows("Customer")) << "the window's title: " << Screen();
    EXPECT_TRUE(StatusShows("CUSTOMER_FORM")) << Screen();
}

// The status line shows the current object as it is: Tab takes it to another object
// (which Edit Move then moves), the arrows of a keyboard move show where it goes, and a
// name of 31 characters given on its page shows whole at once, apart from the position.
TEST_F(WindowEditorEndToEnd, TheStatusLineShowsTheCurrentObjectAsItIs)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    StartWithAWindow();
    Keys({"M-o", "b", "b"});
    Click(21, 12);
    ASSERT_TRUE(StatusShows("FIELD_1")) << Screen();
    Keys({"M-o", "f", "s"});
    Click(21, 14);
    ASSERT_TRUE(StatusShows("FIELD_2")) << Screen();
    ASSERT_TRUE(StatusShows("cells 5, 3")) << Screen();

    // Tab until the status names the button: the commands then act on it.
    for (int n = 0; n < 3 && Status().find("FIELD_1") == std::string::npos; ++n)
    {
        Keys({"Tab"});
        WaitFor([&] { return Status().find("FIELD_1") != std::string::npos; }, 2);
    }
    ASSERT_TRUE(StatusShows("Button")) << Screen();
    ASSERT_TRUE(StatusShows("cells 5, 0")) << Screen();
    Keys({"M-e", "m", "Left", "Left"});
    ASSERT_TRUE(StatusShows("cells 3, 0")) << "while it moves: " << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(StatusShows("cells 3, 0")) << Screen();
    EXPECT_NE(Screen().find("button"), std::string::npos) << Screen();

    // A long name, given on the button's page, shows whole once OK closes it.
    const std::string longName = "CUSTOMER_ACCOUNT_NUMBER_FIELD_1";
    ASSERT_EQ(longName.size(), 31u);
    DoubleClick(20, 12);
    ASSERT_TRUE(Shows("String id:")) << Screen();
    Keys({"M-s"});
    Type(longName);
    ASSERT_TRUE(Shows(longName.substr(10))) << "the field scrolls with the name: " << Screen();
    Keys({"Enter"});
    ASSERT_TRUE(Shows("String id:", false)) << Screen();
    ASSERT_TRUE(StatusShows(longName + " ")) << Screen();
    EXPECT_TRUE(StatusShows("cells 3, 0")) << Screen();
    EXPECT_EQ(Status().find(longName + "cells"), std::string::npos) << Status();
}

// Every loop that reads events itself follows the terminal resized while it waits, as the
// main loop does: the band of Edit Group (the status line saying what it waits for), Edit
// Move, a size by the edited window's frame, the menu bar held down, a question asked
// while the band is awaited, and the thumb of the file dialog's list dragged. Each time the screen is what a
// full redraw at the new size shows, with no letters left over from the old one; the status lines may show
// what the loop shows of its object.
TEST_F(WindowEditorEndToEnd, LoopsOfTheirOwnFollowTheTerminalsSize)
{
    if (!Installed("tmux")) GTEST_SKIP() << "tmux is not installed";
    for (int n = 1; n <= 30; ++n)
        std::ofstream(directory / ("file" + std::to_string(n) + ".dat")).put('\n');
    StartWithAWindow();
    Keys({"M-o", "f", "s"});
    Click(30, 12);
    ASSERT_TRUE(StatusShows("String")) << Screen();

    // The band of Edit Group: Esc ends it.
    Keys({"M-e", "g"});
    ASSERT_TRUE(StatusShows("Drag to group; Esc cancels")) << "whole on 80 columns: " << Screen();
    ASSERT_TRUE(ResizeTo(60, 20)) << Screen();
    const std::string awaited = Screen();
    Keys({"Escape"});
    ASSERT_TRUE(StatusShows("Drag to", false)) << Screen();
    std::string shown = Screen();
    EXPECT_EQ(shown, Redrawn(60, 20));
    EXPECT_EQ(LinesBut(awaited, {2}), LinesBut(shown, {2})) << awaited;

    // Edit Move from the keyboard: Esc leaves the string where it was.
    Keys({"M-e", "m", "Right", "Right"});
    ASSERT_TRUE(ResizeTo(80, 25)) << Screen();
    const std::string moving = Screen();
    Keys({"Escape"});
    ASSERT_TRUE(ResizeTo(80, 25)) << Screen();
    shown = Screen();
    EXPECT_EQ(shown, Redrawn(80, 25));
    EXPECT_EQ(LinesBut(moving, {2, 3}), LinesBut(shown, {2, 3})) << moving;

    // A size by the edited window's left frame, the button held: Esc leaves the window as
    // it was, and the release after it selects the window.
    int frameColumn = 0, frameLine = 0;
    {
        const std::vector<std::string> lines = Lines(Screen());
        for (std::size_t n = 0; n < lines.size() && !frameLine; ++n)
            if (const std::size_t corner = lines[n].find("\u250c[-]"); corner != std::string::npos)
            {
                for (std::size_t byte = 0; byte < corner; ++byte)
                    if ((static_cast<unsigned char>(lines[n][byte]) & 0xC0) != 0x80) ++frameColumn;
                frameColumn += 1;
                frameLine = static_cast<int>(n) + 3;
            }
    }
    ASSERT_GT(frameLine, 0) << Screen();
    const std::string line = ";" + std::to_string(frameLine);
    Type("\x1b[<0;" + std::to_string(frameColumn) + line + "M");
    Type("\x1b[<32;" + std::to_string(frameColumn - 2) + line + "M");
    ASSERT_TRUE(ResizeTo(60, 20)) << Screen();
    const std::string sizing = Screen();
    Keys({"Escape"});
    Type("\x1b[<0;" + std::to_string(frameColumn - 2) + line + "m");
    ASSERT_TRUE(ResizeTo(60, 20)) << Screen();
    shown = Screen();
    EXPECT_EQ(shown, Redrawn(60, 20));
    EXPECT_EQ(LinesBut(sizing, {2, 3}), LinesBut(shown, {2, 3})) << sizing;
    ASSERT_TRUE(ResizeTo(80, 25)) << Screen();

    // The menu bar held down on Edit; the release and Esc close the menu.
    Type("\x1b[<0;11;2M");
    Type("\x1b[<32;11;5M");
    ASSERT_TRUE(Shows("Ungroup")) << Screen();
    ASSERT_TRUE(ResizeTo(60, 20)) << Screen();
    const std::string held = Screen();
    Type("\x1b[<0;11;2m");
    Keys({"Escape"});
    ASSERT_TRUE(Shows("Ungroup", false)) << Screen();
    shown = Screen();
    EXPECT_EQ(shown, Redrawn(60, 20));
    EXPECT_EQ(Lines(held), Lines(shown)) << held;

    // A question asked while the band is awaited (Resource Close); Cancel, then Esc.
    Keys({"M-e", "g", "M-r", "c"});
    ASSERT_TRUE(Shows("before it is closed?")) << Screen();
    ASSERT_TRUE(ResizeTo(72, 23)) << Screen();
    const std::string asked = Screen();
    EXPECT_EQ(asked, Redrawn(72, 23));
    Keys({"c", "Escape"});
    ASSERT_TRUE(Shows("before it is closed?", false)) << Screen();
    ASSERT_TRUE(StatusShows("Drag to", false)) << Screen();
    EXPECT_EQ(Screen(), Redrawn(72, 23));

    // The thumb of the file dialog's list of files, dragged down while the terminal
    // shrinks: the dialog moves inside it whole, the thumb with it; the release ends the
    // drag there.
    ASSERT_TRUE(ResizeTo(80, 25)) << Screen();
    Keys({"M-f", "o"});
    ASSERT_TRUE(Shows("Save Changes")) << "the string placed is a change: " << Screen();
    Keys({"n"});
    ASSERT_TRUE(Shows("Open File")) << Screen();
    int thumbColumn = 0, thumbLine = 0;
    {
        const std::vector<std::string> lines = Lines(Screen());
        for (std::size_t n = 0; n + 2 < lines.size() && !thumbLine; ++n)
        {
            if (lines[n].find("Files:") == std::string::npos) continue;
            // The list's up arrow, its first on the next line, with the thumb below it.
            const std::string &arrows = lines[n + 1];
            const std::size_t at = arrows.find("\u25b2");
            ASSERT_NE(at, std::string::npos) << Screen();
            for (std::size_t byte = 0; byte < at; ++byte)
                if ((static_cast<unsigned char>(arrows[byte]) & 0xC0) != 0x80) ++thumbColumn;
            thumbColumn += 1;
            thumbLine = static_cast<int>(n) + 3;
        }
    }
    ASSERT_GT(thumbLine, 0) << Screen();
    const std::string at = std::to_string(thumbColumn) + ";";
    Type("\x1b[<0;" + at + std::to_string(thumbLine) + "M");
    Type("\x1b[<32;" + at + std::to_string(thumbLine + 3) + "M");
    ASSERT_TRUE(ResizeTo(68, 23)) << Screen();
    const std::string dragged = Screen();
    bool whole = false;
    for (const std::string &line : Lines(dragged))
        if (const std::size_t title = line.find("Open File"); title != std::string::npos)
            whole = line.find("\u2584", title) != std::string::npos;
    EXPECT_TRUE(whole) << "the dialog's title line shows its shadow's corner: " << dragged;
    EXPECT_EQ(dragged, Redrawn(68, 23));
    Type("\x1b[<0;" + at + std::to_string(thumbLine + 3) + "m");
    ASSERT_TRUE(ResizeTo(68, 23)) << Screen();
    EXPECT_EQ(Screen(), Redrawn(68, 23));
    Keys({"Escape"});
    ASSERT_TRUE(Shows("Open File", false)) << Screen();
}

} // namespace
