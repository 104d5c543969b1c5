/*
 * Supplies empty bodies so the start-up calls link without any application code.
 */
#include "foundation/storage/startup_hooks.hpp"

void ScreenInitHook1() {}
void ScreenInitHook2() {}
void DesktopInitHook1() {}
void DesktopInitHook2() {}
void DesktopInitHook3() {}
void DesktopInitHook4() {}
void InputInitHook() {}
