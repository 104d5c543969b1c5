// A trial of the terminal host in a real terminal, run by hand or under tmux:
//
//   TORV_TERMINAL_TRIAL=1 build/tests/platform_host_terminal_trial_test
//
// It draws a window with a frame, a shadow and text on the text screen, then lists every
// key (BIOS code, shift flags, character) and every mouse report (raw code and cell) it
// receives, newest first, and moves the pointer cell with the mouse. Ctrl-C ends it.
// Without the variable (the normal test run) it is skipped.
#include "kernel/screen/text_screen.hpp"
#include "kernel/system/hardware.hpp"
#include "platform/host/start.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

namespace
{

const UI_COLOR_SET windowColours = {0x0020, 0x1F, 0x0F, 1, 15, 1, 1, 0, 1, 0};
const UI_COLOR_SET titleColours = {0x0020, 0x3F, 0x70, 1, 15, 3, 0, 1, 0, 1};

// One report as it stood when Feeder ran. The cell is stored with the raw code because several
// reports can queue up before the next drawing, and by then pointerColumn and pointerLine hold
// only the last position.
struct MOTION
{
    std::uint16_t raw;
    int column, line;
};

// The mouse as the driver's call-back feeds it: whole cells, remainders kept.
int pointerColumn = 0, pointerLine = 0, columns = 80, lines = 25;
// Feeder appends at the back and the test's loop takes from the front, so reports are logged in
// the order they arrived.
std::deque<MOTION> motions;

// dx and dy go both ways: the movement comes in, and what is too small for a whole cell stays in
// them for the caller. On 80 columns a dx of 19 moves two cells and leaves 3; a dx of -19 moves
// two cells back and leaves -3, since division and remainder both round towards zero.
void Feeder(std::uint16_t raw, std::int16_t &dx, std::int16_t &dy)
{
    // Either width makes the screen 640 units across: 80 columns of 8 or 40 of 16.
    const int perColumn = columns == 40 ? 16 : 8;
    // Whole cells beyond an edge are dropped, not saved up, so the pointer leaves the edge as soon
    // as the movement turns back.
    pointerColumn = std::clamp(pointerColumn + dx / perColumn, 0, columns - 1);
    pointerLine = std::clamp(pointerLine + dy / 8, 0, lines - 1);
    dx = static_cast<std::int16_t>(dx % perColumn);
    dy = static_cast<std::int16_t>(dy % 8);
    // Queued even when the cell did not change, so that reports without movement are listed too.
    motions.push_back(MOTION{raw, pointerColumn, pointerLine});
}

// Widens byte by byte without decoding UTF-8, so it suits ASCII only, which is all the log lines
// contain.
std::u16string Wide(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

TEST(TerminalTrial, ShowsAFrameAndTheInputItReceives)
{
    if (!std::getenv("TORV_TERMINAL_TRIAL"))
        GTEST_SKIP() << "set TORV_TERMINAL_TRIAL=1 to run the trial in this terminal";
    // Declared outside the inner block so that the host outlives the screen and is still there for
    // StopMachine.
    std::unique_ptr<platform::HOST> host = platform::CreateHost(platform::HOST_TERMINAL);
    if (!host) GTEST_SKIP() << "no terminal";
    platform::StartMachine(*host);
    ResetHardwareLayer();
    {
        UI_TEXT_SCREEN screen(-1);
        ASSERT_EQ(screen.ready, 1);
        // Feeder scales and clamps by these globals, so the real size and a centred pointer are
        // set before it is hooked up.
        columns = screen.columns;
        lines = screen.lines;
        pointerColumn = columns / 2;
        pointerLine = lines / 2;
        InstallKeyboard();
        const bool mouse = InstallMouseDriver() != 0;
        mouseFeeder = Feeder;

        const std::int16_t left = 2, top = 1;
        const auto right = static_cast<std::int16_t>(std::min<int>(columns - 4, 70));
        const auto bottom = static_cast<std::int16_t>(std::min<int>(lines - 3, 18));
        // With 80 x 25, bottom is 18 and this gives 13 lines, on rows 4 to 16: below the title,
        // the hint and the rule, and clear of the bottom frame.
        const int logLines = bottom - top - 4;
        std::deque<std::string> log;
        auto draw = [&]
        {
            screen.BeginUpdate(1, UI_RECT{0, 0, static_cast<std::int16_t>(columns - 1),
                                          static_cast<std::int16_t>(lines - 1)});
            screen.DrawRectangle(1, left, top, right, bottom, &windowColours, 0, true, false, nullptr);
            screen.DrawRectangle(1, left, top, right, bottom, &windowColours, 2, false, false, nullptr);
            screen.DrawRectangle(1, static_cast<std::int16_t>(left + 1), top,
                                 static_cast<std::int16_t>(right + 1), static_cast<std::int16_t>(bottom + 1),
                                 nullptr, 0, false, false, nullptr);
            screen.DrawText(1, static_cast<std::int16_t>(left + 2), top, u" &Terminal trial ", &titleColours,
                            -1, true, false, nullptr, 0);
            screen.DrawText(1, static_cast<std::int16_t>(left + 2), static_cast<std::int16_t>(top + 1),
                            u"Keys and mouse reports, newest first. Ctrl-C ends.", &windowColours, -1, false,
                            false, nullptr, 0);
            screen.DrawLine(1, static_cast<std::int16_t>(left + 1), static_cast<std::int16_t>(top + 2),
                            static_cast<std::int16_t>(right - 1), static_cast<std::int16_t>(top + 2),
                            &windowColours, 1, false, nullptr);
            // Log lines are padded past the window's width, so they are drawn with this rectangle,
            // which ends one column before the right frame.
            const UI_RECT inside = {static_cast<std::int16_t>(left + 1), top,
                                    static_cast<std::int16_t>(right - 1), bottom};
            for (int k = 0; k < static_cast<int>(log.size()); ++k)
            {
                const std::u16string text = Wide(log[static_cast<std::size_t>(k)]);
                screen.DrawText(1, static_cast<std::int16_t>(left + 2),
                                static_cast<std::int16_t>(top + 3 + k), text.c_str(), &windowColours, -1,
                                true, false, &inside, FONT_HOT_KEYS_AS_TEXT);
            }
            screen.EndUpdate(1);
            screen.MovePointerImage(POINTER_IMAGE_MOUSE, static_cast<std::int16_t>(pointerColumn),
                                    static_cast<std::int16_t>(pointerLine));
        };
        auto add = [&](const std::string &line)
        {
            // Even "ready" becomes 65 characters this way, enough to overwrite a longer line that
            // stood on the same row.
            log.push_front(line + std::string(60, ' '));
            while (static_cast<int>(log.size()) > logLines)
                log.pop_back();
        };
        add(mouse ? "ready" : "ready (no mouse)");
        draw();

        bool running = true;
        while (running)
        {
            bool changed = false;
            std::uint16_t shift = 0;
            // Takes at most one key per pass. Further waiting keys are not left lying, because a
            // pass that read something goes round again without waiting.
            if (KeyWaiting(shift))
            {
                std::uint16_t code = 0, character = 0;
                ReadKey(code, shift, character);
                char line[80];
                std::snprintf(line, sizeof line, "key %04X shift %02X char %04X", code, shift, character);
                add(line);
                changed = true;
                // 0x2E03 is Ctrl-C; a code of zero ends the trial as well. The last key is still
                // logged and drawn before the loop condition is tested.
                running = code != 0x2E03 && code != 0x0000;
            }
            while (!motions.empty())
            {
                const MOTION m = motions.front();
                motions.pop_front();
                char line[80];
                std::snprintf(line, sizeof line, "mouse %04X at %d,%d", m.raw, m.column, m.line);
                add(line);
                changed = true;
            }
            // Waits only after a pass that found neither key nor report, so whatever arrived is on
            // the screen before the loop sleeps.
            if (changed)
                draw();
            else
                WaitForInput(-1);
        }
        // Unhooked before the driver is reset, and all of this while the screen still exists; the
        // end of the block then destroys the screen ahead of StopMachine.
        mouseFeeder = nullptr;
        ResetMouseDriver();
        RestoreBreakVectors();
    }
    platform::StopMachine();
}

} // namespace
