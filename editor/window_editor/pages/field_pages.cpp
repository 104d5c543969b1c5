// The class pages of the field and button controls and the frame objects. Until a page is built its fill
// shows nothing and its apply changes nothing.
#include "editor/window_editor/object_editor/object_editor.hpp"

void TWB_OBJECT_EDITOR::FillStringPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyStringPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillFormattedStringPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyFormattedStringPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillTextPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTextPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillDatePage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyDatePage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillTimePage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTimePage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillBignumPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyBignumPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillIntegerPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyIntegerPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillRealPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyRealPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillButtonPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyButtonPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillPromptPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyPromptPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillGroupPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyGroupPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillIconPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyIconPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillBorderPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyBorderPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillMaximizeButtonPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyMaximizeButtonPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillMinimizeButtonPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyMinimizeButtonPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillSystemButtonPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplySystemButtonPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillTitlePage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTitlePage(UI_WINDOW_OBJECT *)
{
    return 0;
}
