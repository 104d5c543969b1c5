// The user table in force until an application installs its own. Alone in its source:
// a generated application source defines UI_WINDOW_OBJECT::userTable itself, and the
// linker then leaves this definition out.
#include "kernel/window/window_object.hpp"

namespace
{

UI_ITEM emptyUserTable[] = {{ID_END, nullptr, nullptr, 0}};

} // namespace

UI_ITEM *UI_WINDOW_OBJECT::userTable = emptyUserTable;
