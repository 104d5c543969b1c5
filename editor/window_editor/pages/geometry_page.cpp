// The class pages of the geometry manager. Until a page is built its fill shows nothing
// and its apply changes nothing.
#include "editor/window_editor/object_editor/object_editor.hpp"

void TWB_OBJECT_EDITOR::FillGeometryManagerPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyGeometryManagerPage(UI_WINDOW_OBJECT *)
{
    return 0;
}
