// The program object over a headless PC: the display options of the command line, the
// fall-back to the text display, what it builds and puts into the statics, the main
// loop's ends (quit, an empty desktop, the break key) and the shut-down.
#include "kernel/system/program.hpp"

#include "foundation/storage/search_path.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/modal_dialog.hpp"
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/prompt.hpp"
#include "controls/string.hpp"
#include "controls/title.hpp"
#include "kernel/window/desktop.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/dos/dos.hpp"
#include "platform/host/break_signal.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// What the graphics display's maker was asked, and whether the screen it made went.
struct GRAPHICS_LOG
{
    std::vector<std::int16_t> modes;
    int deleted = 0;
    std::int16_t ready = 0; // what the screens it makes report
};
GRAPHICS_LOG graphicsLog;

class TEST_GRAPHIC_SCREEN : public RECORDING_GRAPHIC_SCREEN
{
public:
    explicit TEST_GRAPHIC_SCREEN(std::int16_t readyFlag) { ready = readyFlag; }
    ~TEST_GRAPHIC_SCREEN() override { ++graphicsLog.deleted; }
};

UI_SCREEN *MakeGraphicScreen(std::int16_t mode)
{
    graphicsLog.modes.push_back(mode);
    return new TEST_GRAPHIC_SCREEN(graphicsLog.ready);
}

// The arguments as main gets them.
class ARGUMENTS
{
public:
    ARGUMENTS(std::initializer_list<const char *> list) : texts(list.begin(), list.end())
    {
        for (std::string &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(texts.size()); }
    char **Values() { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char *> pointers;
};

std::vector<std::u16string> Copies(const UI_PROGRAM &program)
{
    std::vector<std::u16string> copies;
    for (int i = 0; i < program.argc; ++i)
        copies.emplace_back(program.argv[i]);
    return copies;
}

class ProgramTest : public INPUT_TEST
{
protected:
    ProgramTest()
    {
        graphicsLog = GRAPHICS_LOG{};
        UI_PROGRAM::graphicScreenMaker = &MakeGraphicScreen;
    }
    ~ProgramTest() override
    {
        UI_PROGRAM::graphicScreenMaker = nullptr;
        UI_KEYBOARD_DEVICE::breakEventType = ACT_QUIT;
        ClearBreakRequest();
        platform::ForgetHostEnd();
    }

    WINDOW_STATICS statics;
};

TEST_F(ProgramTest, OnlyTheFirstArgumentCanChooseTheDisplay)
{
    struct CASE
    {
        std::initializer_list<const char *> arguments;
        std::vector<std::int16_t> graphicsModes; // asked of the graphics display
        std::vector<std::u16string> left;        // the copies afterwards
    } cases[] = {
        {{"torv", "/T", "file.dat"}, {}, {u"torv", u"file.dat"}},
        {{"torv", "-text"}, {}, {u"torv"}},
        {{"torv", "-t", "-t"}, {}, {u"torv", u"-t"}},
        {{"torv", "/TEXT"}, {}, {u"torv"}},
        {{"torv", "/svga"}, {260}, {u"torv"}},
        {{"torv", "-text", "/svga"}, {}, {u"torv", u"/svga"}},
        {{"torv", "file.dat", "/t"}, {4}, {u"torv", u"file.dat", u"/t"}},
        {{"torv", "/textual"}, {4}, {u"torv", u"/textual"}},
        {{"torv"}, {4}, {u"torv"}},
    };
    for (const CASE &c : cases)
    {
        ARGUMENTS arguments(c.arguments);
        SCOPED_TRACE(arguments.Values()[arguments.Count() - 1]);
        graphicsLog = GRAPHICS_LOG{};
        UI_PROGRAM program(arguments.Count(), arguments.Values());
        EXPECT_EQ(graphicsLog.modes, c.graphicsModes);
        EXPECT_EQ(Copies(program), c.left);
        EXPECT_EQ(program.argv[program.argc], nullptr) << "the copies end with a null";
        // The graphics display reported it cannot start: the text display it is.
        EXPECT_EQ(graphicsLog.deleted, static_cast<int>(c.graphicsModes.size()));
        ASSERT_NE(program.screen, nullptr);
        EXPECT_EQ(program.screen->textMode, 1);
        EXPECT_EQ(program.screen->ready, 1);
    }
}

// The host's arguments are UTF-8, whatever the code page: a name comes as it is typed,
// one the code page cannot show and bytes that are no UTF-8 included, so that the file
// it names can be opened.
TEST_F(ProgramTest, ArgumentsAreTheHostsUtf8)
{
    ARGUMENTS arguments({"torv", "/t", "my file \xC3\xBC.dat", "snow \xE2\x98\x83.dat", "old \xFC.dat"});
    UI_PROGRAM program(arguments.Count(), arguments.Values());
    EXPECT_EQ(Copies(program), (std::vector<std::u16string>{u"torv", u"my file \u00FC.dat",
                                                            u"snow \u2603.dat", u"old \xDCFC.dat"}));
    for (int i = 1; i < program.argc; ++i)
        EXPECT_EQ(NarrowPath(program.argv[i]), arguments.Values()[i + 1]) << "the host's name comes back";
}

TEST_F(ProgramTest, AGraphicsDisplayThatStartsIsTheProgramsDisplay)
{
    graphicsLog.ready = 1;
    ARGUMENTS arguments({"torv"});
    UI_PROGRAM program(arguments.Count(), arguments.Values());
    ASSERT_EQ(graphicsLog.modes, (std::vector<std::int16_t>{4}));
    EXPECT_EQ(graphicsLog.deleted, 0);
    EXPECT_EQ(program.screen->textMode, 0);
    EXPECT_EQ(UI_WINDOW_OBJECT::display, program.screen);
    EXPECT_TRUE(program.desktop->status & OBJS_CONVERTED);
}

TEST_F(ProgramTest, WithoutAGraphicsDisplayTheTextDisplayKeepsTheVideoMode)
{
    UI_PROGRAM::graphicScreenMaker = nullptr;
    Call(0x10, 0x0007); // the mono text mode is in use
    ARGUMENTS arguments({"torv"});
    UI_PROGRAM program(arguments.Count(), arguments.Values());
    EXPECT_EQ(program.screen->textMode, 1);
    EXPECT_EQ(videoMode, 7);
}

// The exit code the graphics display's library asks for (a monochrome adapter asked for
// graphics prints its message and asks for 1).
std::int16_t askedExitCode = 0;
std::int16_t AskedExitCode()
{
    return askedExitCode;
}

// Such a display ends the program with its code instead of going on on the text display.
TEST_F(ProgramTest, ADisplayThatAsksTheProgramToEndEndsItWithItsCode)
{
    UI_PROGRAM::displayExitCode = &AskedExitCode;
    ARGUMENTS arguments({"torv", "file.dat"});
    askedExitCode = 1;
    {
        UI_PROGRAM program(arguments.Count(), arguments.Values());
        EXPECT_EQ(program.exitCode, 1);
        EXPECT_EQ(graphicsLog.deleted, 1);
        EXPECT_EQ(program.screen, nullptr) << "no text display in its place";
        EXPECT_EQ(UI_PROGRAM::RunEditor(&program), 1);
        // A program that goes on as if it had started gets a desktop that shows nothing,
        // and its main loop ends at once with the code.
        ASSERT_NE(program.desktop, nullptr);
        auto *window = new UIW_WINDOW(20, 8, 40, 8, 0, 0);
        window->AddObject(new UIW_BORDER());
        window->AddObject(new UIW_TITLE(u"Hello"));
        window->AddObject(new UIW_PROMPT(2, 1, u"Name:"));
        window->AddObject(new UIW_STRING(9, 1, 27, u"", 40, STF_NO_FLAGS, 0));
        window->AddObject(
            new UIW_BUTTON(14, 4, 10, u"&Done", BTF_POST_VALUE, OBJF_CENTER, nullptr, ACT_QUIT));
        program.desktop->AddObject(window);
        EXPECT_EQ(program.Run(), 1);
        EXPECT_EQ(program.Run(), 1);
    }
    // A display that only cannot start (no adapter, no font) leaves the text display.
    askedExitCode = 0;
    {
        UI_PROGRAM program(arguments.Count(), arguments.Values());
        EXPECT_EQ(program.exitCode, 0);
        ASSERT_NE(program.screen, nullptr);
        EXPECT_EQ(program.screen->textMode, 1);
    }
    UI_PROGRAM::displayExitCode = nullptr;
}

TEST_F(ProgramTest, BuildsTheSystemAndPutsItIntoTheStatics)
{
    ARGUMENTS arguments({"torv", "/t"});
    auto *program = new UI_PROGRAM(arguments.Count(), arguments.Values());
    EXPECT_EQ(TRV_SEARCH_PATH::global, program->searchPath);
    ASSERT_NE(program->searchPath->First(), nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::display, program->screen);
    EXPECT_EQ(UI_WINDOW_OBJECT::inputManager, program->inputManager);
    EXPECT_EQ(UI_WINDOW_OBJECT::windowManager, program->desktop);
    EXPECT_EQ(globalInputManager, program->inputManager);
    EXPECT_EQ(program->inputManager->queue.poolSize, 100);

    // Keyboard, mouse and cursor, in device-type order; the cursor starts off.
    std::vector<EVENT_TYPE> devices;
    for (UI_LIST_NODE *node = program->inputManager->first; node; node = node->next)
        devices.push_back(static_cast<UI_INPUT_DEVICE *>(node)->deviceKind);
    EXPECT_EQ(devices, (std::vector<EVENT_TYPE>{DEV_KEYBOARD, DEV_MOUSE, DEV_CURSOR}));
    EXPECT_EQ(program->inputManager->SendToDevice(DEV_CURSOR, DEV_QUERY), DEV_OFF);

    delete program;
    EXPECT_EQ(TRV_SEARCH_PATH::global, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::windowManager, nullptr);
    EXPECT_EQ(UI_WINDOW_OBJECT::display, nullptr);
    EXPECT_EQ(globalInputManager, nullptr);
}

TEST_F(ProgramTest, ShuttingDownTwiceDoesNothingTheSecondTime)
{
    ARGUMENTS arguments({"torv", "/t", "file.dat"});
    UI_PROGRAM program(arguments.Count(), arguments.Values());
    program.Shutdown();
    EXPECT_EQ(program.desktop, nullptr);
    EXPECT_EQ(program.inputManager, nullptr);
    EXPECT_EQ(program.screen, nullptr);
    EXPECT_EQ(program.searchPath, nullptr);
    EXPECT_EQ(program.argv, nullptr);
    EXPECT_EQ(program.argc, 0);
    program.Shutdown();
}

// Without "unicode.dat" on the search path the code page's map is the machine's own table
// all the same: a character typed is stored as itself, not as what its byte is in another
// code page (the start-up map's 850 has ø where 437 has ¢, and ı where 858 has €).
TEST_F(ProgramTest, WithoutUnicodeDatACharacterTypedIsStoredAsItself)
{
    const char *path = std::getenv("TORV_PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("TORV_PATH", "/nonexistent", 1);
    struct CASE
    {
        int codePage;
        const char *typed; // UTF-8
        TRV_ICHAR stored;
    } cases[] = {
        {437, "\u00A2", u'\u00A2'},
        {437, "\u00A5", u'\u00A5'},
        {858, "\u20AC", u'\u20AC'},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.codePage);
        ASSERT_TRUE(platform::SetDosCodePage(c.codePage));
        ARGUMENTS arguments({"torv", "/t"});
        UI_PROGRAM program(arguments.Count(), arguments.Values());
        std::string bytes;
        ASSERT_TRUE(platform::ToCodePage(c.typed, c.codePage, bytes));
        const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
        EXPECT_EQ(map->ToUnicodeChar(bytes.c_str()), c.stored);
        EXPECT_EQ(std::string(map->ToHardwareChar(c.stored)), bytes) << "and shown as itself";
    }
    if (path)
        ::setenv("TORV_PATH", savedPath.c_str(), 1);
    else
        ::unsetenv("TORV_PATH");
}

// ---------------------------------------------------------------------------------------
// The main loop
// ---------------------------------------------------------------------------------------

class MainLoopTest : public ProgramTest
{
protected:
    MainLoopTest() : program(arguments.Count(), arguments.Values()) {}

    UIW_WINDOW *AddWindow()
    {
        auto *window = new UIW_WINDOW(0, 0, 20, 10, 0, 0);
        program.desktop->AddObject(window);
        return window;
    }
    std::vector<EVENT_TYPE> Queued()
    {
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT &event : DrainQueue(*program.inputManager))
            types.push_back(event.eventType);
        return types;
    }

    ARGUMENTS arguments{"torv", "/t"};
    UI_PROGRAM program;
};

constexpr std::uint16_t KEY_F3 = 0x3D00, KEY_SHIFT_F3 = 0x5600, KEY_A = 0x1E61, KEY_B = 0x3062;

TEST_F(MainLoopTest, ClosingTheLastWindowEndsTheLoopAtTheNextTurn)
{
    AddWindow();
    machine.host.Key(KEY_F3);
    EXPECT_EQ(program.Run(), SYS_DESKTOP_EMPTY);
    EXPECT_EQ(program.desktop->first, nullptr);
}

TEST_F(MainLoopTest, AQuitRequestEndsTheLoopAndOtherAnswersDoNot)
{
    AddWindow();
    machine.host.Key(KEY_A).Key(KEY_SHIFT_F3, platform::SHIFT_LEFT).Key(KEY_B);
    EXPECT_EQ(program.Run(), ACT_QUIT);
    EXPECT_NE(program.desktop->first, nullptr);
    // The loop took nothing after the event that ended it.
    std::vector<EVENT_TYPE> left = Queued();
    UI_EVENT next;
    if (left.empty() && program.inputManager->FetchEvent(next, FETCH_NO_WAIT) == 0)
        left.push_back(next.eventType);
    EXPECT_EQ(left, (std::vector<EVENT_TYPE>{DEV_KEYBOARD}));
}

TEST_F(MainLoopTest, AnEmptyDesktopEndsTheLoopAtTheFirstEvent)
{
    machine.host.Key(KEY_A);
    EXPECT_EQ(program.Run(), SYS_DESKTOP_EMPTY);
}

// The terminal was resized: before the next event the program has a screen of the new
// size, and the desktop and its windows are set up on it.
TEST_F(MainLoopTest, AResizedTerminalGivesANewScreenOfItsSize)
{
    UIW_WINDOW *window = AddWindow();
    machine.host.Resize(100, 30).Key(KEY_SHIFT_F3, platform::SHIFT_LEFT);
    EXPECT_EQ(program.Run(), ACT_QUIT);
    ASSERT_NE(program.screen, nullptr);
    EXPECT_EQ(program.screen->columns, 100);
    EXPECT_EQ(program.screen->lines, 30);
    EXPECT_EQ(UI_WINDOW_OBJECT::display, program.screen);
    EXPECT_EQ(globalScreen, program.screen);
    EXPECT_EQ(machine.host.Columns(), 100) << "the text mode has the terminal's size";
    EXPECT_EQ(machine.host.Lines(), 30);
    EXPECT_EQ(program.desktop->first, window);
    // The desktop fills the new screen to its last cell.
    EXPECT_EQ(machine.host.Attribute(99, 29), machine.host.Attribute(50, 20));
    EXPECT_NE(program.inputManager->FirstDevice(DEV_MOUSE), nullptr);
}

// A loop of its own follows a resized terminal as the main loop does, at its next fetch:
// the screen has the new size and shows the desktop whole at once, a window that the
// smaller screen made move drawn where it went, with no repaint left on the queue to wipe
// out what the loop draws next; the follower tells so once. A loop run inside the
// handling of an event (a question) that follows the size itself tells the loop around it
// too.
TEST_F(MainLoopTest, ALoopOfItsOwnFollowsAResizedTerminalAtOnce)
{
    auto *window = new UIW_WINDOW(70, 15, 20, 8, 0, 0);
    program.desktop->AddObject(window);
    UI_DISPLAY_FOLLOWER outer;
    EXPECT_FALSE(outer.Follow()) << "the size did not change";

    machine.host.Resize(60, 20).Key(KEY_A);
    UI_EVENT event;
    ASSERT_EQ(program.inputManager->FetchEvent(event, 0), 0);
    EXPECT_TRUE(outer.Follow());
    ASSERT_EQ(program.screen->columns, 60);
    EXPECT_EQ(program.screen->lines, 20);
    EXPECT_EQ(machine.host.Columns(), 60);
    EXPECT_EQ(window->region.right, 59) << "kept on the screen";
    const auto picture = [&]
    {
        std::vector<std::uint16_t> cells;
        for (int line = 0; line < machine.host.Lines(); ++line)
            for (int column = 0; column < machine.host.Columns(); ++column)
                cells.push_back(static_cast<std::uint16_t>(machine.host.Character(column, line) << 8 |
                                                           machine.host.Attribute(column, line)));
        return cells;
    };
    const std::vector<std::uint16_t> shown = picture();
    for (const EVENT_TYPE type : Queued())
        EXPECT_NE(type, SYS_REPAINT);
    program.desktop->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    EXPECT_EQ(shown, picture()) << "drawn whole";
    EXPECT_FALSE(outer.Follow()) << "told once";

    machine.host.Resize(100, 30).Key(KEY_B);
    {
        UI_DISPLAY_FOLLOWER inner;
        ASSERT_EQ(program.inputManager->FetchEvent(event, 0), 0);
        EXPECT_TRUE(inner.Follow());
    }
    EXPECT_TRUE(outer.Follow()) << "the screen the loop inside made";
    EXPECT_EQ(program.screen->columns, 100);
}

TEST_F(MainLoopTest, TheBreakKeyEndsTheLoop)
{
    struct CASE
    {
        const char *what;
        EVENT_TYPE breakEventType;
        bool breakRequested; // the program ends with exit status 1
    } cases[] = {
        {"as the quit event", ACT_QUIT, false},
        {"as the end of the program", 0, true},
    };
    AddWindow();
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        UI_KEYBOARD_DEVICE::breakEventType = c.breakEventType;
        machine.host.Break();
        EXPECT_EQ(program.Run(), ACT_QUIT);
        EXPECT_EQ(BreakRequested(), c.breakRequested);
        ClearBreakRequest();
    }
}

// The host's end (SIGHUP, SIGTERM, a terminal that hung up) comes while the program asks
// a question before it ends: the question is not answered (nobody may be left to), the
// main loop ends with ACT_QUIT without asking again, and no input is taken any more,
// neither waited for nor queued. Were a fetch to wait, the exhausted script would fail.
TEST_F(MainLoopTest, TheHostsEndEndsEveryLoopWithoutAskingAnything)
{
    static int asked;
    static EVENT_TYPE answered;
    asked = 0;
    answered = -1;
    program.desktop->exitFunction = [](UI_SCREEN *, UI_INPUT_MANAGER *, UI_DESKTOP *) -> EVENT_TYPE
    {
        ++asked;
        platform::NoteHostEnd(SIGHUP);
        auto *question = new UIW_MODAL_DIALOG(10, 5, 30, 6, 0, 0, 0);
        answered = question->RunModal();
        delete question;
        return answered;
    };
    UIW_WINDOW *window = AddWindow();
    machine.host.Key(KEY_SHIFT_F3, platform::SHIFT_LEFT).Key(KEY_A);
    EXPECT_EQ(program.Run(), ACT_QUIT);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answered, 0) << "no answer";
    EXPECT_EQ(program.desktop->first, window) << "the question went";

    UI_EVENT event;
    EXPECT_EQ(program.inputManager->FetchEvent(event, 0), ACT_QUIT);
    EXPECT_EQ(event.eventType, ACT_QUIT);
    event.eventType = SYS_NONE;
    EXPECT_NE(program.inputManager->FetchEvent(event, FETCH_NO_WAIT), 0) << "the A stays unread";
    EXPECT_EQ(event.eventType, SYS_NONE) << "a fetch that would not wait leaves the event as it was";
    EXPECT_FALSE(BreakRequested());
}

} // namespace
