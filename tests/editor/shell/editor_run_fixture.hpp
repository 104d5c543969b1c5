// The whole editor on the headless host, as a user meets it: the program object and the
// editor's start-up over the built data files, in a scratch folder that is the current
// one, on the text display or on the graphics display. The test scripts the input and
// looks at the screen while the editor waits for more: each check given with Then runs
// when the script is played out, and may add steps for the next; after the last check
// the host ends, which ends every loop of the editor without a question.
#pragma once

#include "editor/shell/service_protocol.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/desktop.hpp"
#include "platform/bios/keys.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "platform/host/typed_keys.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

class EDITOR_RUN
{
public:
    // The host's text size (the terminal's) when the text display starts.
    explicit EDITOR_RUN(bool graphics, int columns = 80, int lines = 25) : host(columns, lines), graphics(graphics)
    {
        host.SetGraphicsAdapter(graphics);
        // The data files, also where the test runs without the test runner's setting.
        ::setenv("TORV_PATH", TORV_TEST_DATA, 0);
        char pattern[] = "/tmp/torv-editor-run-XXXXXX";
        folder = std::filesystem::canonical(::mkdtemp(pattern));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        host.OnExhausted([this] { Exhausted(); });
    }
    ~EDITOR_RUN()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    EDITOR_RUN(const EDITOR_RUN &) = delete;
    EDITOR_RUN &operator=(const EDITOR_RUN &) = delete;

    // A check, made once the steps before it are played out.
    EDITOR_RUN &Then(std::function<void()> check)
    {
        checks.push_back(std::move(check));
        return *this;
    }

    // Runs the editor with the arguments after the program's name until the last check
    // is made (or the editor ends by itself): RunEditor's status.
    int Run(const std::vector<std::string> &arguments = {})
    {
        platform::StartMachine(host);
        std::vector<std::string> words = {std::string(TORV_TEST_DATA) + "/torv"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const EVENT_TYPE breakEventType = UI_KEYBOARD_DEVICE::breakEventType;
        // Each run starts as the program does, whatever an earlier run left.
        _fileModified = 0;
        _exitState = 0;
        program = new UI_PROGRAM(static_cast<int>(words.size()), argv.data());
        const int status = UI_PROGRAM::RunEditor(program);
        delete program;
        program = nullptr;
        platform::StopMachine();
        platform::ForgetHostEnd();
        UI_KEYBOARD_DEVICE::breakEventType = breakEventType;
        EXPECT_TRUE(checks.empty()) << checks.size() << " checks were not reached: the editor ended first";
        return status;
    }

    // Runs the editor on the display the host was made with: the text display is asked
    // for with "/t".
    int RunOnItsDisplay() { return Run(graphics ? std::vector<std::string>{} : std::vector<std::string>{"/t"}); }

    // [SECTION] Steps, each followed by a poll that finds nothing new, so that the editor
    // takes it before the next comes.
    EDITOR_RUN &Press(platform::KEY key, std::uint16_t shift = 0)
    {
        host.Key(platform::BiosKeystroke(key, shift), shift).Pause();
        return *this;
    }
    // A character key: Alt+letter with shift WITH_ALT.
    EDITOR_RUN &Type(char character, std::uint16_t shift = 0)
    {
        host.Key(platform::BiosKeystrokeForCharacter(static_cast<std::uint8_t>(character), shift), shift).Pause();
        return *this;
    }
    // The pointer to a pixel of the graphics display (on the text display, 8 pixels a
    // column and a line), the buttons as given.
    EDITOR_RUN &MoveTo(int x, int y, std::uint16_t buttons = 0)
    {
        if (pointerX < 0)
        {
            // Beyond the top left corner: the driver keeps the pointer at (0, 0).
            host.Mouse(buttons, -4000, -4000).Pause();
            pointerX = pointerY = 0;
        }
        host.Mouse(buttons, static_cast<std::int16_t>(x - pointerX), static_cast<std::int16_t>(y - pointerY)).Pause();
        pointerX = x;
        pointerY = y;
        return *this;
    }
    // A left click, and a second of time after it, so that the next is not taken for a
    // double click.
    EDITOR_RUN &Click(int x, int y)
    {
        MoveTo(x, y);
        host.Mouse(LEFT_BUTTON, 0, 0).Pause();
        host.Mouse(0, 0, 0).Pause();
        host.Advance(1000).Pause();
        return *this;
    }

    UI_PROGRAM *Program() const { return program; }
    // Whether the editor ended by itself, before the host ended it after the last check.
    bool EndedByItself() const { return !hostEnded; }
    UI_DESKTOP *Desktop() const { return program ? program->desktop : nullptr; }

    // A row of the text display, its character bytes.
    std::string Row(int line) const { return host.Row(line); }

    platform::HEADLESS_HOST host;
    std::filesystem::path folder;

private:
    void Exhausted()
    {
        if (checks.empty())
        {
            // Every check is made: the host goes, and every loop ends at its next fetch.
            hostEnded = true;
            platform::NoteHostEnd(SIGHUP);
            host.Pause();
            return;
        }
        std::function<void()> check = std::move(checks.front());
        checks.pop_front();
        check();
        // The next check comes after one more poll at least.
        host.Pause();
    }

    static constexpr std::uint16_t LEFT_BUTTON = 1;

    std::filesystem::path previous;
    bool graphics;
    int pointerX = -1, pointerY = -1; // unknown until the first move
    bool hostEnded = false;
    std::deque<std::function<void()>> checks;
    UI_PROGRAM *program = nullptr;
};

// What the screen shows: a cell's character and attribute (text display), or a pixel
// (graphics display), a value each.
inline std::vector<std::uint32_t> ScreenPicture(const platform::HEADLESS_HOST &host, bool graphics)
{
    std::vector<std::uint32_t> picture;
    if (graphics)
    {
        for (int y = 0; y < host.FrameHeight(); ++y)
            for (int x = 0; x < host.FrameWidth(); ++x)
                picture.push_back(host.FramePixel(x, y));
        return picture;
    }
    for (int line = 0; line < host.Lines(); ++line)
        for (int column = 0; column < host.Columns(); ++column)
            picture.push_back(
                static_cast<std::uint32_t>(host.Character(column, line) << 8 | host.Attribute(column, line)));
    return picture;
}
