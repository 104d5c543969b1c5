// Places where an application can add its own start-up work: the screen's constructor
// calls ScreenInitHook1 and ScreenInitHook2, the desktop's DesktopInitHook1 to
// DesktopInitHook4 and the input manager's InputInitHook. The library's own do nothing.
#pragma once

void ScreenInitHook1();
void ScreenInitHook2();
void DesktopInitHook1();
void DesktopInitHook2();
void DesktopInitHook3();
void DesktopInitHook4();
void InputInitHook();
