// The class pages of the table controls. Until a page is built its fill shows nothing
// and its apply changes nothing.
#include "editor/window_editor/object_editor/object_editor.hpp"

void TWB_OBJECT_EDITOR::FillTablePage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTablePage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillTableHeaderPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTableHeaderPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillTableRecordPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyTableRecordPage(UI_WINDOW_OBJECT *)
{
    return 0;
}
