// Sections:
//   Display options
//   The machine      the host the display options choose, the code page's table
//   Construction     the arguments, the search path, the display, input, the desktop
//   The main loop
//   Loops of their own
//   The shut-down
#include "kernel/system/program.hpp"

#include "foundation/i18n/international.hpp"
#include "foundation/i18n/startup.hpp"
#include "foundation/storage/search_path.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/code_set_loader.hpp"
#include "foundation/text/string.hpp"
#include "graphics/lib/gfx_state.hpp"
#include "graphics/screen/graphic_screen.hpp"
#include "kernel/event/cursor.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/desktop.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/dos/dos.hpp"
#include "platform/host/start.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>

namespace
{

UI_SCREEN *MakeGraphicScreen(std::int16_t mode)
{
    return new UI_GRAPHIC_SCREEN(mode);
}

} // namespace

UI_GRAPHIC_SCREEN_MAKER UI_PROGRAM::graphicScreenMaker = MakeGraphicScreen;
// A display that refuses to run (a monochrome adapter) asks the program to end with its
// code.
UI_DISPLAY_EXIT_CODE UI_PROGRAM::displayExitCode = GfxExitCode;

// ---------------------------------------------------------------------------------------
// Display options
// ---------------------------------------------------------------------------------------

// One option of the command line's first argument; a null text ends a table.
struct UI_DISPLAY_OPTION
{
    const TRV_ICHAR *text;
    std::int16_t mode;
};

namespace
{

const UI_DISPLAY_OPTION TEXT_DISPLAY_OPTIONS[] = {
    {u"/t", UI_PROGRAM::TEXT_MODE_IN_USE},
    {u"-t", UI_PROGRAM::TEXT_MODE_IN_USE},
    {u"/text", UI_PROGRAM::TEXT_MODE_IN_USE},
    {u"-text", UI_PROGRAM::TEXT_MODE_IN_USE},
    {nullptr, 0},
};

const UI_DISPLAY_OPTION GRAPHICS_DISPLAY_OPTIONS[] = {
    {u"/svga", UI_PROGRAM::GRAPHICS_MODE_SVGA},
    {nullptr, 0},
};

} // namespace

std::int16_t UI_PROGRAM::TakeDisplayOption(const UI_DISPLAY_OPTION *table)
{
    if (argc <= 1 || !argv[1]) return 0;
    for (const UI_DISPLAY_OPTION *row = table; row->text; ++row)
    {
        if (CompareNoCase(argv[1], row->text) != 0) continue;
        delete[] argv[1];
        // Every later pointer moves down one place, the terminating null with them.
        for (int i = 1; i < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        return row->mode;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// The machine
// ---------------------------------------------------------------------------------------

namespace
{

// The program's name for its messages and its window: the last part of the path it was
// started by.
std::string ProgramName(const char *path)
{
    if (!path || !*path) return "torv";
    const char *slash = std::strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

[[noreturn]] void Refuse(const std::string &name, const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    std::exit(1);
}

} // namespace

void UI_PROGRAM::StartHost(bool window, const char *path)
{
    if (platform::MachineStarted()) return;
    const std::string name = ProgramName(path);
    if (const char *setting = platform::RefusedCodePageSetting())
        Refuse(name, std::string("TORV_CODEPAGE=") + setting + " is no code page of this system (it has " +
                         platform::KnownCodePages() + ").");
    if (!platform::StartProgramMachine(window, name.c_str()))
        Refuse(name, "there is no display or terminal to run on.");
    ownsMachine = true;
}

// The international start-up loads the code set's map from "unicode.dat", or from the
// machine's own table for a single-byte code page. A double-byte code page has no such
// table, and the program refuses to run half in it. Another code set name (a test's
// screen) keeps the start-up's outcome.
void UI_PROGRAM::EnsureCodePageMap(const char *path)
{
    const TRV_ICHAR *asked = TRV_INTERNATIONAL::codeSetName;
    if (!CodePageOfCodeSet(asked) || CompareText(TRV_CHARACTER_MAP::Global()->name, asked) == 0) return;
    std::string directories;
    if (searchPath)
        for (const TRV_SEARCH_PATH_ENTRY *entry = searchPath->First(); entry; entry = entry->Next())
            directories += (directories.empty() ? "" : ":") + NarrowPath(entry->View());
    const std::string message = "there is no character table of " + NarrowPath(asked) + ": \"" +
                                NarrowPath(TRV_UNICODE_FILE_NAME) + "\" holding it was not found in " +
                                (directories.empty() ? std::string("the search path") : directories) + ".";
    Shutdown(); // the terminal is restored before the message
    Refuse(ProgramName(path), message);
}

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

UI_PROGRAM::UI_PROGRAM(int count, char **arguments) : argc(static_cast<std::int16_t>(count < 0 ? 0 : count))
{
    // The host gives the arguments in its own encoding, UTF-8, as it gives every file
    // name (the file dialog's come so too), not in the code page: a name the code page
    // cannot show is kept whole, and the file it names opens.
    const std::u16string programPath = argc > 0 && arguments[0] ? WidenPath(arguments[0]) : std::u16string();
    searchPath = new TRV_SEARCH_PATH(programPath.c_str(), 1);
    TRV_SEARCH_PATH::global = searchPath;

    argv = new TRV_ICHAR *[argc + 1];
    for (int i = 0; i < argc; ++i)
        argv[i] = WidenInto(nullptr, 0, arguments[i] ? arguments[i] : "");
    argv[argc] = nullptr;

    const std::int16_t textMode = TakeDisplayOption(TEXT_DISPLAY_OPTIONS);
    const std::int16_t option = textMode ? 0 : TakeDisplayOption(GRAPHICS_DISPLAY_OPTIONS);
    StartHost(!textMode && graphicScreenMaker, count > 0 ? arguments[0] : nullptr);
    if (textMode)
        screen = new UI_TEXT_SCREEN(textMode);
    else
    {
        const std::int16_t mode = option ? option : GRAPHICS_MODE_STANDARD;
        screen = graphicScreenMaker ? graphicScreenMaker(mode) : nullptr;
    }
    if (!screen || !screen->ready)
    {
        delete screen;
        screen = nullptr;
        // A display that cannot go on ends the program, in order, instead of falling back.
        // Until the program ends, a desktop that shows nothing takes its windows.
        exitCode = displayExitCode ? displayExitCode() : 0;
        if (exitCode != 0)
        {
            desktop = new UI_DESKTOP(nullptr, nullptr, nullptr);
            return;
        }
        screen = new UI_TEXT_SCREEN(TEXT_MODE_IN_USE);
    }

    // The screen has named the code set that the international start-up loads.
    inputManager = new UI_INPUT_MANAGER(screen, DEFAULT_QUEUE_SIZE);
    EnsureCodePageMap(count > 0 ? arguments[0] : nullptr);
    auto *cursor = new UI_CURSOR_DEVICE(DEV_OFF, CURSOR_INSERT);
    auto *mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
    auto *keyboard = new UI_KEYBOARD_DEVICE(DEV_ON);
    inputManager->AddDevice(keyboard);
    inputManager->AddDevice(mouse);
    inputManager->AddDevice(cursor);

    desktop = new UI_DESKTOP(screen, inputManager, nullptr);
    displaySizeChanges = DisplaySizeChanges();
    sizeFollower = this;
}

// ---------------------------------------------------------------------------------------
// The main loop
// ---------------------------------------------------------------------------------------

UI_PROGRAM *UI_PROGRAM::sizeFollower = nullptr;
std::uint32_t UI_PROGRAM::textScreensMade = 0;

std::int16_t UI_PROGRAM::Run()
{
    // A program whose display asked it to end has no loop to run.
    if (exitCode != 0 || !inputManager || !desktop) return exitCode;
    UI_EVENT event;
    EVENT_TYPE code = SYS_NONE;
    const bool outermost = !inMainLoop;
    inMainLoop = true;
    do
    {
        inputManager->FetchEvent(event, 0);
        if (BreakRequested() || HostEnded())
        {
            code = ACT_QUIT;
            break;
        }
        if (DisplaySizeChanges() != displaySizeChanges) NewTextScreen();
        code = desktop->HandleEvent(event);
    } while (code != ACT_QUIT && code != SYS_DESKTOP_EMPTY);
    if (outermost) inMainLoop = false;
    return code;
}

// The desktop, its windows and the devices are set up for the new screen as for any
// change of display (SYS_NEW_SCREEN). Ending the text screen sets the start-up mode
// again, which takes the machine's new text size. The new screen is made in the old
// one's place: a loop of its own follows the size inside an event's handling too, and
// what that handling holds of the screen is the new one. The repaint the desktop asks
// for at the back of the queue is done at once, so that such a loop draws what it draws
// by itself (an outline) over the whole picture, and no later repaint wipes it out.
void UI_PROGRAM::NewTextScreen()
{
    displaySizeChanges = DisplaySizeChanges();
    if (!screen || !screen->textMode || !desktop || !inputManager) return;
    auto *text = dynamic_cast<UI_TEXT_SCREEN *>(screen);
    if (!text || typeid(*text) != typeid(UI_TEXT_SCREEN)) return;
    UI_EVENT going(SYS_NEW_SCREEN, 0);
    going.detail.payload = nullptr;
    desktop->HandleEvent(going);
    inputManager->ControlDevices(going, DEV_ALL);
    std::destroy_at(text);
    screen = std::construct_at(text, TEXT_MODE_IN_USE);
    UI_EVENT coming(SYS_NEW_SCREEN, 0);
    coming.detail.payload = screen;
    inputManager->ControlDevices(coming, DEV_ALL);
    desktop->HandleEvent(coming);
    ++textScreensMade;

    constexpr std::int16_t NEWEST = FETCH_NO_WAIT | FETCH_FROM_BACK | FETCH_NO_POLL;
    UI_EVENT repaint;
    if (inputManager->FetchEvent(repaint, NEWEST | FETCH_KEEP) == 0 && repaint.eventType == SYS_REPAINT)
    {
        inputManager->FetchEvent(repaint, NEWEST);
        desktop->HandleEvent(repaint);
    }
}

// ---------------------------------------------------------------------------------------
// Loops of their own
// ---------------------------------------------------------------------------------------

UI_DISPLAY_FOLLOWER::UI_DISPLAY_FOLLOWER() : screensSeen(UI_PROGRAM::textScreensMade) {}

bool UI_DISPLAY_FOLLOWER::Follow()
{
    UI_PROGRAM *program = UI_PROGRAM::sizeFollower;
    if (program && DisplaySizeChanges() != program->displaySizeChanges) program->NewTextScreen();
    if (screensSeen == UI_PROGRAM::textScreensMade) return false;
    screensSeen = UI_PROGRAM::textScreensMade;
    return true;
}

// ---------------------------------------------------------------------------------------
// The shut-down
// ---------------------------------------------------------------------------------------

void UI_PROGRAM::Shutdown()
{
    if (shutDown) return;
    shutDown = true;
    if (sizeFollower == this) sizeFollower = nullptr;
    delete desktop;
    desktop = nullptr;
    delete inputManager;
    inputManager = nullptr;
    delete screen;
    screen = nullptr;
    if (TRV_SEARCH_PATH::global == searchPath) TRV_SEARCH_PATH::global = nullptr;
    delete searchPath;
    searchPath = nullptr;
    TRV_CHARACTER_MAP::DeleteGlobal();
    if (argv)
        for (int i = 0; argv[i]; ++i)
            delete[] argv[i];
    delete[] argv;
    argv = nullptr;
    argc = 0;
    if (ownsMachine) platform::StopProgramMachine();
    ownsMachine = false;
}

UI_PROGRAM::~UI_PROGRAM()
{
    Shutdown();
}
