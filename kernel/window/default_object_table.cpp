// The object table in force until an application installs its own. Alone in its source:
// a generated application source defines UI_WINDOW_OBJECT::objectTable itself, and the
// linker then leaves this definition out.
#include "controls/scroll_bar.hpp"
#include "controls/status_bar.hpp"
#include "controls/tool_bar.hpp"
#include "kernel/window/window_object.hpp"

namespace
{

UI_ITEM defaultObjectTable[] = {
    {ID_SCROLL_BAR, TRV_VOIDF(UIW_SCROLL_BAR::New), UIW_SCROLL_BAR::_className, 0},
    {ID_STATUS_BAR, TRV_VOIDF(UIW_STATUS_BAR::New), UIW_STATUS_BAR::_className, 0},
    {ID_TOOL_BAR, TRV_VOIDF(UIW_TOOL_BAR::New), UIW_TOOL_BAR::_className, 0},
    {ID_END, nullptr, nullptr, 0},
};

} // namespace

UI_ITEM *UI_WINDOW_OBJECT::objectTable = defaultObjectTable;
