// The program that the terminal end-to-end test runs inside tmux.
//
// It starts the system as the program object does (text screen, input manager, the
// keyboard, mouse and cursor devices) on the real terminal host, draws a framed window
// with a title and a line of text, and then shows every event it fetches in the window
// and writes it to the log file, one line per event:
//     READY
//     KEY <hardwareCode> <modifierFlags> <shiftState> <character>   (hexadecimal)
//     MENU                                                          (SYS_MENU_KEY)
//     MOUSE <hardwareCode> <column> <line>
//     QUIT <hardwareCode>                                           (a break key; the end)
// It fetches with flags 0, so that it sleeps in the host while nothing happens. Three keys
// steer the mouse as a program may: 'p' puts the pointer at (70, 20), 'o' switches the
// mouse off and 'n' on again.

#pragma once

#include "kernel/event/cursor.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/event/mouse.hpp"
#include "kernel/screen/text_screen.hpp"
#include "platform/host/start.hpp"

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

namespace terminal_e2e
{

// Blue window, bright white text; its title black on cyan.
inline const UI_COLOR_SET WINDOW_COLOURS = {0x0020, 0x1F, 0x0F, 1, 15, 1, 1, 0, 1, 0};
inline const UI_COLOR_SET TITLE_COLOURS = {0x0020, 0x30, 0x70, 1, 0, 3, 0, 1, 0, 1};

inline constexpr std::int16_t LEFT = 2, TOP = 1, RIGHT = 61, BOTTOM = 16;
inline constexpr int LOG_LINES = BOTTOM - TOP - 3;

inline std::string Describe(const UI_EVENT &event)
{
    char line[80];
    switch (event.eventType)
    {
    case DEV_KEYBOARD:
        std::snprintf(line, sizeof line, "KEY %04X %X %02X %04X", event.hardwareCode, event.modifierFlags,
                      event.detail.keyInfo.shiftState, event.detail.keyInfo.character);
        break;
    case DEV_MOUSE:
        std::snprintf(line, sizeof line, "MOUSE %04X %d %d", event.hardwareCode, event.detail.point.column,
                      event.detail.point.line);
        break;
    case SYS_MENU_KEY:
        std::snprintf(line, sizeof line, "MENU");
        break;
    case ACT_QUIT:
        std::snprintf(line, sizeof line, "QUIT %04X", event.hardwareCode);
        break;
    default:
        std::snprintf(line, sizeof line, "EVENT %d", event.eventType);
        break;
    }
    return line;
}

inline void Draw(UI_TEXT_SCREEN &screen, const std::deque<std::string> &log)
{
    screen.BeginUpdate(SCREEN_ID_DESKTOP, UI_RECT{LEFT, TOP, RIGHT, BOTTOM});
    screen.DrawRectangle(SCREEN_ID_DESKTOP, LEFT, TOP, RIGHT, BOTTOM, &WINDOW_COLOURS, 0, true, false,
                         nullptr);
    screen.DrawRectangle(SCREEN_ID_DESKTOP, LEFT, TOP, RIGHT, BOTTOM, &WINDOW_COLOURS, 1, false, false,
                         nullptr);
    screen.DrawText(SCREEN_ID_DESKTOP, LEFT + 2, TOP, u" Input events ", &TITLE_COLOURS, -1, true, false,
                    nullptr, 0);
    screen.DrawText(SCREEN_ID_DESKTOP, LEFT + 2, TOP + 1, u"Type, click; Ctrl-C ends.", &WINDOW_COLOURS, -1,
                    false, false, nullptr, 0);
    const UI_RECT inside = {LEFT + 1, TOP, RIGHT - 1, BOTTOM - 1};
    for (int k = 0; k < static_cast<int>(log.size()); ++k)
    {
        const std::string &text = log[static_cast<std::size_t>(k)];
        const std::u16string wide(text.begin(), text.end());
        screen.DrawText(SCREEN_ID_DESKTOP, LEFT + 2, static_cast<std::int16_t>(TOP + 3 + k), wide.c_str(),
                        &WINDOW_COLOURS, -1, false, false, &inside, FONT_HOT_KEYS_AS_TEXT);
    }
    screen.EndUpdate(SCREEN_ID_DESKTOP);
}

// 0 when it ended on a break key; 1 when there was no terminal or no text screen.
inline int Run(const char *logPath)
{
    std::FILE *logFile = std::fopen(logPath, "w");
    if (!logFile) return 1;
    auto note = [&](const std::string &line)
    {
        std::fprintf(logFile, "%s\n", line.c_str());
        std::fflush(logFile);
    };
    std::unique_ptr<platform::HOST> host = platform::CreateHost(platform::HOST_TERMINAL);
    if (!host)
    {
        note("NO TERMINAL");
        std::fclose(logFile);
        return 1;
    }
    platform::StartMachine(*host);
    int result = 1;
    {
        UI_TEXT_SCREEN screen(-1);
        if (screen.ready)
        {
            UI_INPUT_MANAGER manager(&screen, DEFAULT_QUEUE_SIZE);
            auto *cursor = new UI_CURSOR_DEVICE(DEV_OFF, CURSOR_INSERT);
            auto *mouse = new UI_MOUSE_DEVICE(DEV_ON, POINTER_WAIT);
            auto *keyboard = new UI_KEYBOARD_DEVICE(DEV_ON);
            manager.AddDevice(keyboard);
            manager.AddDevice(mouse);
            manager.AddDevice(cursor);
            manager.ChangeDeviceState(DEV_MOUSE, POINTER_ARROW);

            std::deque<std::string> log;
            auto show = [&](const std::string &line)
            {
                note(line);
                log.push_back(line);
                while (static_cast<int>(log.size()) > LOG_LINES)
                    log.pop_front();
                Draw(screen, log);
            };
            Draw(screen, log);
            show("READY");
            for (;;)
            {
                UI_EVENT event;
                manager.FetchEvent(event, 0);
                show(Describe(event));
                if (event.eventType == DEV_KEYBOARD)
                {
                    const TRV_ICHAR character = event.detail.keyInfo.character;
                    if (character == u'p') manager.MoveDevice(DEV_MOUSE, 70, 20);
                    if (character == u'o') manager.ChangeDeviceState(DEV_MOUSE, DEV_OFF);
                    if (character == u'n') manager.ChangeDeviceState(DEV_MOUSE, DEV_ON);
                }
                if (event.eventType == UI_KEYBOARD_DEVICE::breakEventType)
                {
                    result = 0;
                    break;
                }
            }
        }
        else
            note("NO SCREEN");
    }
    platform::StopMachine();
    std::fclose(logFile);
    return result;
}

} // namespace terminal_e2e
