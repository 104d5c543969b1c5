// The window host in SDL's "dummy" video driver, which needs no display.
#include "platform/host/window.hpp"

#include "platform/bios/video.hpp"
#include "platform/host/break_signal.hpp"
#include "platform/host/sdl_library.hpp"
#include "platform/host/start.hpp"
#include "platform/pc/extender.hpp"
#include "platform/pc/pc.hpp"
#include "platform/vga/vga.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

struct RECORDER : platform::INPUT_SINK
{
    std::vector<platform::HOST_INPUT> inputs;
    void Post(const platform::HOST_INPUT &input) override { inputs.push_back(input); }
};

// Sets environment variables for one test and puts the old values back.
class SCOPED_ENVIRONMENT
{
public:
    void Set(const char *name, const char *value)
    {
        const char *old = std::getenv(name);
        saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~SCOPED_ENVIRONMENT()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            if (it->present)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
    }

private:
    struct SAVED
    {
        std::string name, value;
        bool present;
    };
    std::vector<SAVED> saved;
};

// How a child process ended, given three seconds to end (then killed).
int ChildsEnd(pid_t child)
{
    int status = -1;
    pid_t done = 0;
    for (int round = 0; round < 300 && done == 0; ++round)
    {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0) ::usleep(10000);
    }
    if (done == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return status;
}

// In a child process: the window host in SDL's "dummy" driver, the machine's host. A child
// that has none ends at once, with status 6.
std::unique_ptr<platform::WINDOW_HOST> StartInChild()
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    std::unique_ptr<platform::WINDOW_HOST> host = platform::WINDOW_HOST::Open();
    if (!host) ::_exit(6);
    platform::StartMachine(*host);
    return host;
}

TEST(WindowHost, WithoutADisplayThereIsNoWindow)
{
    SCOPED_ENVIRONMENT environment;
    environment.Set("SDL_VIDEODRIVER", nullptr);
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(platform::WINDOW_HOST::Open(), nullptr);
    EXPECT_EQ(platform::CreateHost(platform::HOST_WINDOW), nullptr);
}

// SDL's wait sees no signal: SIGTERM (the host's end) still ends a wait without a limit,
// and SIGINT one with a long limit (the break key at the next poll), each at once.
TEST(WindowHost, ASignalEndsTheWait)
{
    struct CASE
    {
        const char *what;
        int signal;
        int timeout;
        int found;
    } cases[] = {
        {"SIGTERM", SIGTERM, -1, 1},
        {"SIGINT", SIGINT, 60000, 2},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::unique_ptr<platform::WINDOW_HOST> host = StartInChild();
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "1", 1);
            // The window's own first events end the first waits; then only the signal can.
            bool broke = false, ended = false;
            for (int round = 0; round < 100 && !broke && !ended; ++round)
            {
                host->WaitForInput(c.timeout);
                RECORDER recorder;
                host->Poll(recorder);
                for (const platform::HOST_INPUT &input : recorder.inputs)
                    broke |= input.kind == platform::HOST_INPUT::BREAK;
                ended = platform::HostEndNoted();
            }
            ::_exit((ended ? 1 : 0) | (broke ? 2 : 0));
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the host started";
        ::close(ready[0]);
        ::usleep(100000); // the child waits
        ASSERT_EQ(::kill(child, c.signal), 0);
        const int status = ChildsEnd(child);
        // What the child found: the end noted (1), the break posted (2).
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.found) << status;
    }
}

// A display that goes away ends the program as a terminal that hung up does: the host's
// end is noted as SIGHUP, and the window is left alone. Input still queued in SDL is not
// taken, nothing is drawn, and waits end at once, where SDL's own wait on the dead
// connection would return at once for ever or, put away, wait for ever.
TEST(WindowHost, ALostDisplayIsTheHostsEnd)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::unique_ptr<platform::WINDOW_HOST> host = StartInChild();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_A;
        key.key.keysym.sym = SDLK_a;
        platform::Sdl()->SDL_PushEvent(&key);
        host->DisplayLost();
        int found = 0;
        if (platform::HostEndNoted()) found |= 1;
        host->WaitForInput(-1);
        host->WaitForInput(-1);
        RECORDER recorder;
        host->Poll(recorder);
        if (recorder.inputs.empty()) found |= 2;
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        host->Present();
        if (!host->ReadShown(pixels, width, height)) found |= 4;
        platform::StopMachine();
        host.reset();
        ::_exit(found);
    }
    const int status = ChildsEnd(child);
    // What the child found: the end noted (1), no input taken (2), nothing shown (4).
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

// Mode 12h (640 x 480) with pixels 0-7 of row 10 in colour 14 (write mode 2).
void DrawYellowRun()
{
    platform::REGISTERS r;
    r.ax = 0x0012;
    platform::Interrupt(0x10, r);
    std::uint8_t *window = nullptr;
    platform::DOSMAPREALSEG(0xA000, 0x10000, window);
    platform::PortOutWord(0x3CE, 0x0205);
    platform::WriteMemory(window + 10 * 80, 14);
    platform::PortOutWord(0x3CE, 0x0005);
}

// A left press at a point of the window, after a reset of the mouse driver: the driver's
// buttons and position (int 33h function 3) once the window's input is taken.
platform::REGISTERS PressAt(int x, int y)
{
    platform::REGISTERS reset;
    reset.ax = 0x0000;
    platform::Interrupt(0x33, reset);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = x;
    press.button.y = y;
    EXPECT_EQ(platform::Sdl()->SDL_PushEvent(&press), 1);
    platform::Pc().PollInput();
    platform::REGISTERS where;
    where.ax = 0x0003;
    platform::Interrupt(0x33, where);
    return where;
}

class WindowHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment.Set("SDL_VIDEODRIVER", "dummy");
        environment.Set("SDL_RENDER_DRIVER", "software");
        host = platform::WINDOW_HOST::Open();
        ASSERT_NE(host, nullptr) << platform::Sdl()->SDL_GetError();
        platform::StartMachine(*host);
    }
    void TearDown() override
    {
        platform::StopMachine();
        host.reset();
    }

    SCOPED_ENVIRONMENT environment;
    std::unique_ptr<platform::WINDOW_HOST> host;
};

TEST_F(WindowHostTest, TheMachineHasTheVgaAndTheWindowShowsItsFrame)
{
    EXPECT_TRUE(platform::VgaPresent());
    platform::REGISTERS r;
    r.ax = 0x1A00;
    platform::Interrupt(0x10, r);
    EXPECT_EQ(r.BL(), 0x08);

    DrawYellowRun();
    platform::Pc().PollInput(); // the program polls: the window presents

    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(host->ReadShown(pixels, width, height)) << platform::Sdl()->SDL_GetError();
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(pixels[10 * 640 + 3], 0xFFFF55u);
    EXPECT_EQ(pixels[10 * 640 + 8], 0x000000u);
    EXPECT_EQ(pixels[11 * 640 + 3], 0x000000u);
}

TEST_F(WindowHostTest, TextModesAreShownInTheRomFont)
{
    platform::Pc().SetByte(0xB800, 0, 0xDB); // a full block in grey on black
    platform::Pc().SetByte(0xB800, 1, 0x07);
    platform::REGISTERS update;
    update.ax = 0xFF00;
    update.es = 0xB800;
    update.cx = 1;
    platform::Interrupt(0x10, update);
    platform::Pc().PollInput();
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(host->ReadShown(pixels, width, height));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 400);
    EXPECT_EQ(pixels[0], 0xAAAAAAu);
    EXPECT_EQ(pixels[7 + 15 * 640], 0xAAAAAAu);
    EXPECT_EQ(pixels[8], 0x000000u);
}

TEST_F(WindowHostTest, SdlEventsReachTheBiosAndTheMouseDriver)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = 'x';
    ASSERT_EQ(platform::Sdl()->SDL_PushEvent(&text), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    key.key.keysym.sym = SDLK_F1;
    ASSERT_EQ(platform::Sdl()->SDL_PushEvent(&key), 1);
    host->WaitForInput(0); // an event waits: the wait takes it for the next poll
    platform::REGISTERS read;
    read.ax = 0x1000;
    platform::Interrupt(0x16, read);
    EXPECT_EQ(read.ax, 0x2D78);
    read = platform::REGISTERS{};
    read.ax = 0x1000;
    platform::Interrupt(0x16, read);
    EXPECT_EQ(read.ax, 0x3B00);

    // A press in text cell (10, 5) of the 640 x 400 picture.
    const platform::REGISTERS where = PressAt(10 * 8 + 2, 5 * 16 + 2);
    EXPECT_EQ(where.bx, 1);
    EXPECT_EQ(where.cx / 8, 10); // the driver's pointer is in that cell
    EXPECT_EQ(where.dx / 8, 5);
    EXPECT_TRUE(platform::Pc().Unexpected().empty());
}

// In a window of 1000 x 750 the 640 x 480 frame is shown once, centred, each pixel whole;
// a press where a pixel is shown reaches the driver as that pixel.
TEST_F(WindowHostTest, AResizedWindowShowsTheFrameAtAWholeScaleAndTheMouseHitsWhatItShows)
{
    DrawYellowRun();
    platform::Pc().PollInput();
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    platform::Sdl()->SDL_SetWindowSize(host->Window(), 1000, 750);
    ASSERT_EQ(platform::Sdl()->SDL_PushEvent(&resized), 1);
    platform::Pc().PollInput();

    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(host->ReadShown(pixels, width, height)) << platform::Sdl()->SDL_GetError();
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 750);
    const auto shown = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    EXPECT_EQ(shown(180 + 3, 135 + 10), 0xFFFF55u);
    EXPECT_EQ(shown(180 + 7, 135 + 10), 0xFFFF55u);
    EXPECT_EQ(shown(180 + 8, 135 + 10), 0x000000u);
    EXPECT_EQ(shown(180 + 3, 135 + 11), 0x000000u);

    const platform::REGISTERS where = PressAt(180 + 300, 135 + 200);
    EXPECT_EQ(where.bx, 1);
    EXPECT_EQ(where.cx, 300);
    EXPECT_EQ(where.dx, 200);
}

// A mode larger than the screen (SDL's dummy screen is 1024 x 768) opens its window as
// large as the screen has room for, in the mode's shape, and the picture is shrunk into it
// rather than reaching past the screen's edges.
TEST_F(WindowHostTest, AModeLargerThanTheScreenOpensAWindowThatFitsIt)
{
    SDL_Rect usable{};
    ASSERT_EQ(platform::Sdl()->SDL_GetDisplayUsableBounds(0, &usable), 0) << platform::Sdl()->SDL_GetError();
    platform::REGISTERS r;
    r.ax = 0x4F02;
    r.bx = 0x0106; // 1280 x 1024, 16 colours
    platform::Interrupt(0x10, r);
    ASSERT_EQ(r.ax, 0x004F);
    platform::Pc().PollInput();

    int width = 0, height = 0;
    platform::Sdl()->SDL_GetWindowSize(host->Window(), &width, &height);
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
    EXPECT_EQ(width * 1024, height * 1280) << width << " x " << height;
    int x = -1, y = -1;
    platform::Sdl()->SDL_GetWindowPosition(host->Window(), &x, &y);
    EXPECT_GE(x, usable.x);
    EXPECT_GE(y, usable.y);
    EXPECT_LE(x + width, usable.x + usable.w);
    EXPECT_LE(y + height, usable.y + usable.h);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(host->ReadShown(pixels, width, height));
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
}

// Pressing the window's close button is the program's key for leaving it, Shift+F3, with
// the shift flags it needs.
TEST_F(WindowHostTest, TheCloseButtonIsTheKeyThatLeavesTheProgram)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(platform::Sdl()->SDL_PushEvent(&quit), 1);
    platform::Pc().PollInput();
    platform::REGISTERS read;
    read.ax = 0x1000;
    platform::Interrupt(0x16, read);
    EXPECT_EQ(read.ax, 0x5600);
    platform::REGISTERS shift;
    shift.ax = 0x1200;
    platform::Interrupt(0x16, shift);
    EXPECT_TRUE(shift.AL() & 0x03) << "a Shift key is down with it";
}

// The window is the program's: titled with the name it was started by, or the one asked.
TEST_F(WindowHostTest, TheWindowHasTheProgramsName)
{
    EXPECT_STREQ(host->Title(), program_invocation_short_name);
    const std::unique_ptr<platform::HOST> named = platform::CreateHost(platform::HOST_WINDOW, "hello");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(static_cast<platform::WINDOW_HOST &>(*named).Title(), "hello");
}

// A click on the window while another one has the focus acts where it lands, as it does
// on most desktops: the click that brings the window forward is not dropped.
TEST_F(WindowHostTest, TheClickThatFocusesTheWindowIsKept)
{
    const char *clickThrough = platform::Sdl()->SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    ASSERT_NE(clickThrough, nullptr);
    EXPECT_STREQ(clickThrough, "1");
}

// Where the driver's event handler sees each press, in its pixels.
std::vector<std::pair<int, int>> presses;
void RecordPress(platform::REGISTERS &registers)
{
    presses.emplace_back(registers.cx, registers.dx);
}

// A motion and a press that come together (the pointer jumped and clicked at once): the
// press is where the motion took the pointer, as each would be on its own.
TEST_F(WindowHostTest, AMotionAndAPressThatComeTogetherPressWhereTheMotionWent)
{
    platform::REGISTERS reset;
    reset.ax = 0x0000;
    platform::Interrupt(0x33, reset);
    platform::REGISTERS install;
    install.ax = 0x000C;
    install.cx = 0x0002; // left button pressed
    install.routine = RecordPress;
    platform::Interrupt(0x33, install);
    presses.clear();
    platform::Pc().PollInput();

    const auto motion = [](int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    };
    const auto press = [](int x, int y, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    };
    struct CASE
    {
        int column, line; // the text cell of the 640 x 400 picture
    } cases[] = {{10, 5}, {70, 20}, {3, 2}};
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.column);
        presses.clear();
        const int x = c.column * 8 + 3, y = c.line * 16 + 5;
        for (SDL_Event event : {motion(x, y), press(x, y, true), press(x, y, false)})
            ASSERT_EQ(platform::Sdl()->SDL_PushEvent(&event), 1);
        platform::Pc().PollInput();
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].first / 8, c.column);
        EXPECT_EQ(presses[0].second / 8, c.line);
    }
    platform::REGISTERS remove;
    remove.ax = 0x000C;
    platform::Interrupt(0x33, remove);
}

} // namespace
