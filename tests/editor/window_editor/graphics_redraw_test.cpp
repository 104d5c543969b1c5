// The window editor on the graphics display, run whole on the headless host with a VGA:
// after what a user does to an edited window (an object moved, the window made smaller,
// stored) or to a notebook (a page chosen by its tab), the screen is what drawing every
// window afresh gives. Nothing an object or a window leaves where it was stays on the
// screen.
#include "editor/shell/service_protocol.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window_manager.hpp"
#include "kernel/window/window_object.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "tests/kernel/event/input_fixture.hpp"
#include "tools/editor_picture/script_player.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using FRAME = std::vector<std::uint32_t>;

FRAME Capture(const platform::HEADLESS_HOST &host)
{
    FRAME frame;
    for (int y = 0; y < host.FrameHeight(); ++y)
        for (int x = 0; x < host.FrameWidth(); ++x)
            frame.push_back(host.FramePixel(x, y));
    return frame;
}

class GraphicsRedraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torv-graphics-redraw-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = fs::current_path();
        fs::current_path(folder);
        // The editor's files lie in the build, not beside this test.
        ::setenv("TORV_PATH", TORV_TEST_DATA, 1);
    }
    void TearDown() override
    {
        ::unsetenv("TORV_PATH");
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // Plays the steps to the editor; once they are played out, the screen as they left
    // it, then as drawing every window again from the back one gives it.
    void Play(const std::string &steps)
    {
        // Each run in a folder of its own, as a user starting the editor afresh.
        const fs::path run = folder / std::to_string(++runs);
        fs::create_directory(run);
        fs::current_path(run);
        platform::HEADLESS_HOST host;
        host.SetGraphicsAdapter(true);
        editor_picture::SCRIPT_PLAYER player(host, "graphics_redraw_test");
        std::istringstream lines(steps);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
            ASSERT_TRUE(player.Add(line, number)) << line;
        bool taken = false;
        host.OnExhausted(
            [&]
            {
                if (taken) throw std::runtime_error("the editor waits for input after its end");
                taken = true;
                width = host.FrameWidth();
                shown = Capture(host);
                UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
                UI_WINDOW_OBJECT *front = UI_WINDOW_OBJECT::windowManager
                                              ? UI_WINDOW_OBJECT::windowManager->FrontWindow()
                                              : nullptr;
                if (screen && front)
                    front->RedrawDesktop({0, 0, static_cast<std::int16_t>(screen->columns - 1),
                                          static_cast<std::int16_t>(screen->lines - 1)},
                                         true);
                redrawn = Capture(host);
                // The end, without the question about the unsaved window.
                _fileModified = 0;
                UI_KEYBOARD_DEVICE::breakEventType = 0;
                host.Break().Pause();
            });
        // Each run starts as a new program does.
        ResetHardwareLayer();
        ResetInternationalStartup();
        ResetInputStatics();
        platform::StartMachine(host);
        const std::string editor = (fs::path(TORV_TEST_DATA) / "torv").string();
        char *arguments[] = {const_cast<char *>(editor.c_str()), nullptr};
        auto *program = new UI_PROGRAM(1, arguments);
        UI_PROGRAM::RunEditor(program);
        delete program;
        platform::StopMachine();
        ASSERT_TRUE(taken) << "the editor ended before its steps were played";
    }
    // The pixels where the two screens differ, as "x,y" of the first few and their count.
    std::string Differences() const
    {
        std::string found;
        int count = 0;
        for (std::size_t at = 0; at < shown.size() && at < redrawn.size(); ++at)
            if (shown[at] != redrawn[at] && ++count <= 8)
                found += " " + std::to_string(at % width) + "," + std::to_string(at / width);
        return count ? std::to_string(count) + " pixels:" + found : "";
    }

    fs::path folder, previous;
    int runs = 0;
    int width = 0;
    FRAME shown, redrawn; // as the steps left it, and drawn afresh
};

// Resource New by the menu, a button from the palette put in the window (pixels of the
// 640 x 480 display, as the README's picture places them).
const char NEW_WINDOW_WITH_A_BUTTON[] = R"(click 165 40
click 158 64
click 192 66
click 250 250
)";

// Each case: what the user does after that, then the pointer out of the way.
TEST_F(GraphicsRedraw, MovedObjectsAndSmallerWindowsLeaveNothingBehind)
{
    const struct
    {
        const char *name;
        const char *steps;
    } cases[] = {
        {"Edit Move by its keys, right and down",
         "key alt+e\nkey m\nkey right\nkey right\nkey down\nkey enter\n"},
        {"Edit Move by its keys, left and up", "key alt+e\nkey m\nkey left\nkey left\nkey up\nkey enter\n"},
        {"Edit Move from the menu",
         "click 100 40\nclick 113 213\nkey right\nkey right\nkey right\nkey enter\n"},
        {"Edit Move dragged", "click 100 40\nclick 113 213\ndrag 290 254 380 254\n"},
        {"the button dragged", "drag 290 254 200 280\n"},
        {"Edit Size from the menu", "click 100 40\nclick 116 237\nkey left\nkey left\nkey enter\n"},
        {"the window's corner dragged in", "drag 517 322 450 300\n"},
        {"the window's right edge dragged in", "drag 517 250 450 250\n"},
        {"the window made smaller, then stored", "drag 517 322 450 300\nclick 165 40\nclick 165 113\n"},
        {"the window sized from its system menu",
         "click 134 151\nclick 160 225\nkey left\nkey left\nkey left\nkey up\nkey up\nkey enter\n"},
        {"the window moved from its system menu",
         "click 134 151\nclick 160 201\nkey left\nkey down\nkey enter\n"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        Play(std::string(NEW_WINDOW_WITH_A_BUTTON) + c.steps + "move 600 450\n");
        EXPECT_EQ(Differences(), "");
    }
}

// Tools > Internationalisation Editor, the last item of the menu.
const char I18N_EDITOR[] = "key alt+t\nkey up\nkey enter\n";

// A notebook's page chosen by its tab, after the focus moved on the page shown: the tab
// left and the tab chosen, their neighbours and the frame under them are what drawing
// every window afresh gives.
TEST_F(GraphicsRedraw, NotebookTabsChosenLeaveNothingBehind)
{
    const struct
    {
        const char *name;
        std::string steps;
    } cases[] = {
        {"a language, Tab, then its Month tab",
         std::string(I18N_EDITOR) + "key alt+l\nkey n\nkey tab\nkey alt+m\n"},
        {"a language, its Month tab, then its Day tab",
         std::string(I18N_EDITOR) + "key alt+l\nkey n\nkey alt+m\nkey alt+d\n"},
        {"a locale, Tab, then its Time tab, two along",
         std::string(I18N_EDITOR) + "key alt+o\nkey n\nkey tab\nkey alt+t\n"},
        // Resource New, a notebook from the palette, then another offered to it: a new page,
        // shown at once in the place of the first.
        {"a page added to a notebook from the palette",
         "click 165 40\nclick 158 64\nclick 544 66\nclick 250 250\nclick 544 66\nclick 300 280\n"},
        {"a button's object editor, Tab, then its Position tab clicked",
         std::string(NEW_WINDOW_WITH_A_BUTTON) + "double 250 250\nkey tab\nclick 255 91\n"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        Play(c.steps + "move 600 450\n");
        EXPECT_EQ(Differences(), "");
    }
}

} // namespace
