// The object table in force until an application installs its own. Alone in its source:
// a generated application source defines UI_WINDOW_OBJECT::objectTable itself, and the
// linker then leaves this definition out.
#include "controls/bignum.hpp"
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/date.hpp"
#include "controls/formatted_string.hpp"
#include "controls/group.hpp"
#include "controls/hlist.hpp"
#include "controls/icon.hpp"
#include "controls/integer.hpp"
#include "controls/maxbutton.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/status_bar.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/table.hpp"
#include "controls/table_header.hpp"
#include "controls/table_record.hpp"
#include "controls/text.hpp"
#include "controls/time.hpp"
#include "controls/title.hpp"
#include "controls/tool_bar.hpp"
#include "controls/vlist.hpp"
#include "kernel/window/window.hpp"
#include "kernel/window/window_object.hpp"

namespace
{

// Rows hold an ID_ number, the class's New function cast by TRV_VOIDF, a class name and a 0. There
// is no row count: the ID_END row with its two null pointers marks the end, so a new row has to go
// above it. The check box and radio button rows spell their names out, because they share
// UIW_BUTTON::New, and UIW_BUTTON::_className would give them the plain button's name. Naming a
// New function here makes the linker bring that class in, so a program that uses this table
// carries the listed controls even if it creates none of them.
UI_ITEM defaultObjectTable[] = {
    {ID_BORDER, TRV_VOIDF(UIW_BORDER::New), UIW_BORDER::_className, 0},
    {ID_BUTTON, TRV_VOIDF(UIW_BUTTON::New), UIW_BUTTON::_className, 0},
    {ID_DATE, TRV_VOIDF(UIW_DATE::New), UIW_DATE::_className, 0},
    {ID_FORMATTED_STRING, TRV_VOIDF(UIW_FORMATTED_STRING::New), UIW_FORMATTED_STRING::_className, 0},
    {ID_ICON, TRV_VOIDF(UIW_ICON::New), UIW_ICON::_className, 0},
    {ID_INTEGER, TRV_VOIDF(UIW_INTEGER::New), UIW_INTEGER::_className, 0},
    {ID_MAXIMIZE_BUTTON, TRV_VOIDF(UIW_MAXIMIZE_BUTTON::New), UIW_MAXIMIZE_BUTTON::_className, 0},
    {ID_MINIMIZE_BUTTON, TRV_VOIDF(UIW_MINIMIZE_BUTTON::New), UIW_MINIMIZE_BUTTON::_className, 0},
    {ID_PROMPT, TRV_VOIDF(UIW_PROMPT::New), UIW_PROMPT::_className, 0},
    {ID_REAL, TRV_VOIDF(UIW_REAL::New), UIW_REAL::_className, 0},
    {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
    {ID_TEXT, TRV_VOIDF(UIW_TEXT::New), UIW_TEXT::_className, 0},
    {ID_TIME, TRV_VOIDF(UIW_TIME::New), UIW_TIME::_className, 0},
    {ID_TITLE, TRV_VOIDF(UIW_TITLE::New), UIW_TITLE::_className, 0},
    {ID_POP_UP_ITEM, TRV_VOIDF(UIW_POP_UP_ITEM::New), UIW_POP_UP_ITEM::_className, 0},
    {ID_GROUP, TRV_VOIDF(UIW_GROUP::New), UIW_GROUP::_className, 0},
    {ID_BIGNUM, TRV_VOIDF(UIW_BIGNUM::New), UIW_BIGNUM::_className, 0},
    // Check boxes and radio buttons are buttons with a flag.
    {ID_CHECK_BOX, TRV_VOIDF(UIW_BUTTON::New), u"UIW_CHECK_BOX", 0},
    {ID_RADIO_BUTTON, TRV_VOIDF(UIW_BUTTON::New), u"UIW_RADIO_BUTTON", 0},
    {ID_POP_UP_MENU, TRV_VOIDF(UIW_POP_UP_MENU::New), UIW_POP_UP_MENU::_className, 0},
    {ID_PULL_DOWN_ITEM, TRV_VOIDF(UIW_PULL_DOWN_ITEM::New), UIW_PULL_DOWN_ITEM::_className, 0},
    {ID_PULL_DOWN_MENU, TRV_VOIDF(UIW_PULL_DOWN_MENU::New), UIW_PULL_DOWN_MENU::_className, 0},
    {ID_SCROLL_BAR, TRV_VOIDF(UIW_SCROLL_BAR::New), UIW_SCROLL_BAR::_className, 0},
    {ID_SYSTEM_BUTTON, TRV_VOIDF(UIW_SYSTEM_BUTTON::New), UIW_SYSTEM_BUTTON::_className, 0},
    {ID_COMBO_BOX, TRV_VOIDF(UIW_COMBO_BOX::New), UIW_COMBO_BOX::_className, 0},
    {ID_TOOL_BAR, TRV_VOIDF(UIW_TOOL_BAR::New), UIW_TOOL_BAR::_className, 0},
    {ID_VT_LIST, TRV_VOIDF(UIW_VT_LIST::New), UIW_VT_LIST::_className, 0},
    {ID_HZ_LIST, TRV_VOIDF(UIW_HZ_LIST::New), UIW_HZ_LIST::_className, 0},
    {ID_TABLE, TRV_VOIDF(UIW_TABLE::New), UIW_TABLE::_className, 0},
    {ID_TABLE_RECORD, TRV_VOIDF(UIW_TABLE_RECORD::New), UIW_TABLE_RECORD::_className, 0},
    {ID_STATUS_BAR, TRV_VOIDF(UIW_STATUS_BAR::New), UIW_STATUS_BAR::_className, 0},
    {ID_SPIN_CONTROL, TRV_VOIDF(UIW_SPIN_CONTROL::New), UIW_SPIN_CONTROL::_className, 0},
    {ID_NOTEBOOK, TRV_VOIDF(UIW_NOTEBOOK::New), UIW_NOTEBOOK::_className, 0},
    {ID_TABLE_HEADER, TRV_VOIDF(UIW_TABLE_HEADER::New), UIW_TABLE_HEADER::_className, 0},
    // A window inside a window, and every notebook page, is stored as a plain window.
    {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
    {ID_END, nullptr, nullptr, 0},
};

} // namespace

// The array has internal linkage, so other sources reach it through this pointer. The array name
// turns into the address of its first row, the ID_BORDER one, and no length goes with it: a reader
// has to stop at ID_END. The pointer is not const, so it can be set to another table while the
// program runs; a replacement has to end with an ID_END row too and stay alive as long as it is in
// use. This array has static storage and must not be deleted.
UI_ITEM *UI_WINDOW_OBJECT::objectTable = defaultObjectTable;
