// UI_PROGRAM: the object that owns the running system. It turns the command line into
// 16-bit text, builds the search path, chooses and creates the display (and the host that
// shows it), creates the input manager with the keyboard, mouse and cursor and the
// desktop, and runs the main loop until the desktop asks to stop. Everything else is
// reached from what it holds.
//
// An application needs nothing else: it creates the program object, adds its windows to
// the desktop and runs the loop (README.md shows one). The editor's entry creates it,
// hands it to the editor's start-up RunEditor (which runs the loop; editor/shell/) and
// deletes it again.
//
// Sections:
//   UI_PROGRAM           construction, the main loop, the shut-down, the editor's
//                        start-up, fields, the graphics display's maker
//   UI_DISPLAY_FOLLOWER  the terminal's size in the loops of their own
#pragma once

#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/event/event.hpp"

#include <cstdint>

class TRV_SEARCH_PATH;
class UI_DESKTOP;
class UI_INPUT_MANAGER;
class UI_SCREEN;
class UI_PROGRAM;
struct UI_DISPLAY_OPTION;

// Makes the graphics display for a mode (4 the standard graphics mode, 256 and up the
// highest SVGA mode not above it). The screen may report ready = 0 (no adapter, no font):
// the program then deletes it and takes the text display.
using UI_GRAPHIC_SCREEN_MAKER = UI_SCREEN *(*)(std::int16_t mode);
// The exit code that the graphics display's library asks the program to end with, having
// said why on the console (graphics asked of a monochrome display adapter); 0 goes on.
using UI_DISPLAY_EXIT_CODE = std::int16_t (*)();

// The editor's own start-up work before anything of the editor is built: nothing here.
void StartupHook(UI_PROGRAM *program);

class UI_PROGRAM : public TRV_ROOT
{
public:
    // [SECTION] Construction
    // The arguments as the program was started. Only argument 1 may be a display option
    // ("/t", "-t", "/text", "-text" the text display, "/svga" an SVGA graphics mode,
    // without regard to case): it is taken out of the copies.
    //
    // Unless a machine runs already (a test's), the program starts its own: the graphics
    // display's in a window when the machine has a display (DISPLAY or WAYLAND_DISPLAY)
    // and the graphics display is part of the program, else the terminal, where the text
    // display is taken (platform/host/start.hpp: StartProgramMachine). The program ends at
    // once with status 1 and a message on the standard error when it has neither, when
    // TORV_CODEPAGE names no code page the machine has, or when the code page's
    // character table cannot be had (a double-byte code page without "unicode.dat"). A
    // single-byte code page whose map did not load from "unicode.dat" takes the table the
    // machine has for it, so that the text typed and shown is the text stored.
    UI_PROGRAM(int argc, char **argv);
    ~UI_PROGRAM() override;
    UI_PROGRAM(const UI_PROGRAM &) = delete;
    UI_PROGRAM &operator=(const UI_PROGRAM &) = delete;

    // [SECTION] The main loop
    // Fetches each event (waiting for input) and hands it to the desktop, until the
    // desktop answers ACT_QUIT or SYS_DESKTOP_EMPTY; that code. A break key that arrived
    // while the keyboard's break event type is 0 (BreakRequested) ends it too, with
    // ACT_QUIT as a quit request does (the editor's main then ends with exit status 1).
    // When the machine's text size changed (the terminal was resized), the text display
    // is made anew at that size before the next event goes to the desktop. A program
    // whose display asked it to end (exitCode) answers that code at once.
    std::int16_t Run();

    // [SECTION] The shut-down
    // Deletes the desktop, the input manager (the devices put the hardware back), the
    // screen (the start-up video mode comes back), the search path, the global character
    // map and the argument copies, in that order, and stops the machine the program
    // started (its terminal is restored, its window closed). The destructor does it;
    // earlier calls let a caller write to the restored terminal. Nothing the second time.
    void Shutdown();

    // [SECTION] The editor's start-up (editor/shell/)
    // Calls StartupHook, builds the editor's services, runs the loop and deletes them;
    // the program's exit status.
    static std::int16_t RunEditor(UI_PROGRAM *program);

    // [SECTION] Fields, in order
    UI_SCREEN *screen = nullptr;              // owned
    UI_INPUT_MANAGER *inputManager = nullptr; // owned
    UI_DESKTOP *desktop = nullptr;            // owned
    TRV_SEARCH_PATH *searchPath = nullptr;    // owned; also the global search path
    std::int16_t argc = 0;                    // the arguments left after the display option
    TRV_ICHAR **argv = nullptr;               // owned copies, ended by a null pointer
    // Non-zero when the display that could not start asked the program to end with this
    // code: there is then no screen and no input manager, the desktop shows nothing, and
    // Run and RunEditor answer the code at once.
    std::int16_t exitCode = 0;

    // [SECTION] The graphics display
    // Makes the graphics display (UI_GRAPHIC_SCREEN unless replaced, as tests do); null:
    // no graphics display can be had, and the text display is used on the terminal.
    static UI_GRAPHIC_SCREEN_MAKER graphicScreenMaker;
    // Set with it; read when the graphics display does not start.
    static UI_DISPLAY_EXIT_CODE displayExitCode;

    // The mode of the standard graphics display, and of the options.
    static constexpr std::int16_t TEXT_MODE_IN_USE = -1;
    static constexpr std::int16_t GRAPHICS_MODE_STANDARD = 4;
    static constexpr std::int16_t GRAPHICS_MODE_SVGA = 0x104;

private:
    // When argument 1 matches a row of the table: the row's mode, and the argument is
    // taken out. 0 when it does not (no row has mode 0).
    std::int16_t TakeDisplayOption(const UI_DISPLAY_OPTION *table);
    // The machine the program runs on, when none runs yet; path is the program's own.
    void StartHost(bool window, const char *path);
    void EnsureCodePageMap(const char *path);
    void NewTextScreen();

    friend class UI_DISPLAY_FOLLOWER;
    // The program the loops of their own keep at the machine's size (the one last made);
    // null once it shut down.
    static UI_PROGRAM *sizeFollower;
    // The text displays made anew so far, by any loop.
    static std::uint32_t textScreensMade;
    bool inMainLoop = false;
    bool shutDown = false;
    bool ownsMachine = false; // StartHost started the machine: the shut-down stops it
    std::uint32_t displaySizeChanges = 0; // DisplaySizeChanges when the screen was made
};

// [SECTION] Loops of their own
// Every loop that reads events itself, inside the main loop or without it (a modal
// dialog, the error window, an object's move and size, the window editor's band, a press
// held on a button, a scroll bar or a menu bar), follows the machine's text size through
// one of these, as the main loop does.
class UI_DISPLAY_FOLLOWER
{
public:
    UI_DISPLAY_FOLLOWER();
    // After each fetch: when the machine's text size changed (the terminal was resized),
    // the text display of the program last made is made anew at that size, in the same
    // place, and the desktop is drawn whole on it. True when a text display was made
    // since the follower was made or last answered true, here or by a loop run inside an
    // event's handling (a question): what the loop drew by itself is gone, its windows may
    // have moved, and the mouse shows the arrow.
    bool Follow();

private:
    std::uint32_t screensSeen;
};
