// The object table in force until an application installs its own. Alone in its source:
// a generated application source defines UI_WINDOW_OBJECT::objectTable itself, and the
// linker then leaves this definition out.
#include "controls/formatted_string.hpp"
#include "controls/string.hpp"
#include "kernel/window/window_object.hpp"

namespace
{

UI_ITEM defaultObjectTable[] = {
    {ID_FORMATTED_STRING, TRV_VOIDF(&UIW_FORMATTED_STRING::New), UIW_FORMATTED_STRING::_className, 0},
    {ID_STRING, TRV_VOIDF(&UIW_STRING::New), UIW_STRING::_className, 0},
    {ID_END, nullptr, nullptr, 0},
};

} // namespace

UI_ITEM *UI_WINDOW_OBJECT::objectTable = defaultObjectTable;
