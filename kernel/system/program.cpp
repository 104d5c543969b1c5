// Sections:
//   Display options
//   Construction     the arguments, the search path, the display, input, the desktop
//   The main loop
//   The shut-down
#include "kernel/system/program.hpp"

#include "foundation/storage/search_path.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "kernel/event/cursor.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/desktop.hpp"

#include <new>
#include <string>

UI_GRAPHIC_SCREEN_MAKER UI_PROGRAM::graphicScreenMaker = nullptr;
UI_DISPLAY_EXIT_CODE UI_PROGRAM::displayExitCode = nullptr;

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
// Construction
// ---------------------------------------------------------------------------------------

UI_PROGRAM::UI_PROGRAM(int count, char **arguments) : argc(static_cast<std::int16_t>(count < 0 ? 0 : count))
{
    // The program's own path is widened byte for byte: it names a file, not a text.
    std::u16string programPath;
    if (argc > 0 && arguments[0])
        for (const char *c = arguments[0]; *c; ++c)
            programPath += static_cast<TRV_ICHAR>(static_cast<unsigned char>(*c));
    searchPath = new TRV_SEARCH_PATH(programPath.c_str(), 1);
    TRV_SEARCH_PATH::global = searchPath;

    // The start-up map is in force: the code page's own map comes with the input manager.
    argv = new TRV_ICHAR *[argc + 1];
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    for (int i = 0; i < argc; ++i)
        argv[i] = map->ToUnicodeText(arguments[i] ? arguments[i] : "", nullptr, true);
    argv[argc] = nullptr;

    if (const std::int16_t textMode = TakeDisplayOption(TEXT_DISPLAY_OPTIONS))
        screen = new UI_TEXT_SCREEN(textMode);
    else
    {
        const std::int16_t option = TakeDisplayOption(GRAPHICS_DISPLAY_OPTIONS);
        const std::int16_t mode = option ? option : GRAPHICS_MODE_STANDARD;
        screen = graphicScreenMaker ? graphicScreenMaker(mode) : nullptr;
    }
    if (!screen || !screen->ready)
    {
        delete screen;
        screen = nullptr;
        // A display that cannot go on ends the program, in order, instead of falling back.
        exitCode = displayExitCode ? displayExitCode() : 0;
        if (exitCode != 0) return;
        screen = new UI_TEXT_SCREEN(TEXT_MODE_IN_USE);
    }

    // The screen has named the code set that the international start-up loads.
    inputManager = new UI_INPUT_MANAGER(screen, DEFAULT_QUEUE_SIZE);
    auto *cursor = new UI_CURSOR_DEVICE(DEV_OFF, CURSOR_INSERT);
    auto *mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
    auto *keyboard = new UI_KEYBOARD_DEVICE(DEV_ON);
    inputManager->AddDevice(keyboard);
    inputManager->AddDevice(mouse);
    inputManager->AddDevice(cursor);

    desktop = new UI_DESKTOP(screen, inputManager, nullptr);
}

// ---------------------------------------------------------------------------------------
// The main loop
// ---------------------------------------------------------------------------------------

std::int16_t UI_PROGRAM::Run()
{
    UI_EVENT event;
    EVENT_TYPE code = SYS_NONE;
    do
    {
        inputManager->FetchEvent(event, 0);
        if (BreakRequested()) return ACT_QUIT;
        code = desktop->HandleEvent(event);
    } while (code != ACT_QUIT && code != SYS_DESKTOP_EMPTY);
    return code;
}

// ---------------------------------------------------------------------------------------
// The shut-down
// ---------------------------------------------------------------------------------------

void UI_PROGRAM::Shutdown()
{
    if (shutDown) return;
    shutDown = true;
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
}

UI_PROGRAM::~UI_PROGRAM()
{
    Shutdown();
}
