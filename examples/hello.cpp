// A minimal application: a window with a field and a button. It runs in a window when the
// machine has a display and on the terminal otherwise ("-t" asks for the terminal); the
// button or Alt-F4 end it, and it then greets the name typed into the field.
#include "ui_win.hpp"

#include <cstdio>

int main(int argc, char **argv)
{
    TRV_ICHAR name[41] = {}; // the field's text, kept here (OBJF_USER_BUFFER)
    UI_PROGRAM program(argc, argv);

    auto *window = new UIW_WINDOW(20, 8, 40, 8, 0, 0);
    window->AddObject(new UIW_BORDER());
    window->AddObject(new UIW_TITLE(u"Hello"));
    window->AddObject(new UIW_PROMPT(2, 1, u"Name:"));
    window->AddObject(new UIW_STRING(9, 1, 27, name, 40, STF_NO_FLAGS, OBJF_USER_BUFFER));
    // Choosing the button posts its value, ACT_QUIT, which ends the main loop.
    window->AddObject(new UIW_BUTTON(14, 4, 10, u"&Done", BTF_POST_VALUE, OBJF_CENTER, nullptr, ACT_QUIT));
    program.desktop->AddObject(window);

    const int code = program.Run();
    program.Shutdown(); // the terminal is back: the greeting shows on it
    // A display that cannot run the program said why, and Run gave the code to end with.
    if (program.exitCode != 0) return code;
    std::printf("Hello, %s!\n", NarrowPath(name).c_str());
    return 0;
}
