// The class pages of the list, menu, bar and notebook controls. Until a page is built its fill shows nothing
// and its apply changes nothing.
#include "editor/window_editor/object_editor/object_editor.hpp"

void TWB_OBJECT_EDITOR::FillScrollBarPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyScrollBarPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillComboBoxPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyComboBoxPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillSpinControlPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplySpinControlPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillHzListPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyHzListPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillVtListPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyVtListPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillToolBarPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyToolBarPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillPullDownMenuPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyPullDownMenuPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillPullDownItemPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyPullDownItemPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillPopUpMenuPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyPopUpMenuPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillPopUpItemPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyPopUpItemPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillStatusBarPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyStatusBarPage(UI_WINDOW_OBJECT *)
{
    return 0;
}

void TWB_OBJECT_EDITOR::FillNotebookPage(UI_WINDOW_OBJECT *) {}
std::int16_t TWB_OBJECT_EDITOR::ApplyNotebookPage(UI_WINDOW_OBJECT *)
{
    return 0;
}
