// Makes a picture of the editor from its own graphics display: the editor runs on the
// headless host with a VGA, a script plays keys and mouse events to it as a user would,
// and when the script is played out the frame is written as a PNG file and the editor
// ends.
//
//   make_editor_picture SCRIPT PICTURE
//
// The script's steps are those of tools/editor_picture/script_player.hpp.
//
// The host's clock and settings are its own (the C locale, code page 437), so the same
// script gives the same picture on any machine. An alarm ends the program if the editor
// ever stops taking input without waiting for it.
//
// Sections: the picture; main.
#include "kernel/event/event.hpp"
#include "kernel/event/keyboard.hpp"
#include "kernel/system/program.hpp"
#include "platform/host/headless.hpp"
#include "platform/host/start.hpp"
#include "tools/editor_picture/png_file.hpp"
#include "tools/editor_picture/script_player.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr unsigned TIME_LIMIT_SECONDS = 300;

// ---------------------------------------------------------------------------------------
// [SECTION] The picture
// ---------------------------------------------------------------------------------------

bool WritePicture(const platform::HEADLESS_HOST &host, const std::string &path)
{
    const int width = host.FrameWidth(), height = host.FrameHeight();
    if (width <= 0 || height <= 0)
    {
        std::fprintf(stderr, "make_editor_picture: the editor is not on the graphics display\n");
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = host.FramePixel(x, y);
    if (!png::WriteRgb(path, width, height, pixels))
    {
        std::fprintf(stderr, "make_editor_picture: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] main
// ---------------------------------------------------------------------------------------

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_editor_picture SCRIPT PICTURE\n");
        return 2;
    }
    const std::string picture = argv[2];
    std::ifstream script(argv[1]);
    if (!script)
    {
        std::fprintf(stderr, "make_editor_picture: cannot read %s\n", argv[1]);
        return 2;
    }
    ::alarm(TIME_LIMIT_SECONDS);

    platform::HEADLESS_HOST host;
    host.SetGraphicsAdapter(true);
    editor_picture::SCRIPT_PLAYER player(host, "make_editor_picture");
    std::string line;
    for (int number = 1; std::getline(script, line); ++number)
        if (!player.Add(line, number)) return 2;

    // The script played out, the editor waits for more: that is the picture. A break
    // with the break event type 0 then ends the main loop in order; should a dialog's
    // own loop keep waiting instead, the program ends here without it.
    enum
    {
        PLAYING,
        TAKEN,
        FAILED
    } state = PLAYING;
    host.OnExhausted([&] {
        if (state == PLAYING)
        {
            state = WritePicture(host, picture) ? TAKEN : FAILED;
            UI_KEYBOARD_DEVICE::breakEventType = 0;
            host.Break().Pause();
            return;
        }
        std::fflush(nullptr);
        std::_Exit(state == TAKEN ? 0 : 1);
    });

    platform::StartMachine(host);
    // The editor's own path: its search path finds the data files beside this program.
    char *arguments[] = {argv[0], nullptr};
    auto *program = new UI_PROGRAM(1, arguments);
    UI_PROGRAM::RunEditor(program);
    delete program;
    platform::StopMachine();
    if (state == PLAYING)
    {
        std::fprintf(stderr, "make_editor_picture: the editor ended before the picture was taken\n");
        return 1;
    }
    return state == TAKEN ? 0 : 1;
}
