// The class pages of the list, menu, bar and notebook controls: each fill sets the
// editor's three capability words and shows the object on its page, each apply writes the
// page back and answers 1 when the object's settings must be applied again.
//
// Sections:
//   Shared pieces   string ids, names for the sources, the sorted rule
//   Lists           vertical and horizontal list, combo box
//   Menus           pull-down menu and item, pop-up menu and item
//   Bars            status bar, tool bar, scroll bar, spin control, notebook
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/bignum.hpp"
#include "controls/combo_box.hpp"
#include "controls/date.hpp"
#include "controls/hlist.hpp"
#include "controls/integer.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/real.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/spin.hpp"
#include "controls/status_bar.hpp"
#include "controls/time.hpp"
#include "controls/tool_bar.hpp"
#include "controls/vlist.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/members.hpp"
#include "editor/window_editor/pages/page_helpers.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "foundation/text/string.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/query_codes.hpp"

#include <string>

// ---------------------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------------------

namespace
{

// A compare-function name is looked up in the user table and written into the sources.
std::int16_t ApplyCompareName(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, UIW_WINDOW &window)
{
    // A name that fails the check leaves the window's compareFunctionName as it was and counts as
    // no change. The caller still applies the other fields of its page.
    if (!TWB_CheckSourceName(editor, numberId, TWB_SOURCE_NAME_LENGTH, true)) return 0;
    return editor.ApplyTextCopy(numberId, window.compareFunctionName);
}

// ApplyValue works on a signed 16-bit value, while an object's numberId is unsigned, so the number
// goes through a signed copy and back. Both casts keep the 16 bits: 40000 is edited as -25536 and
// returns as 40000. The object is written only when ApplyValue reports a change.
std::int16_t ApplyNumberId(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, UI_WINDOW_OBJECT &object)
{
    auto value = static_cast<std::int16_t>(object.numberId);
    if (!editor.ApplyValue(numberId, value)) return 0;
    object.numberId = static_cast<std::uint16_t>(value);
    return 1;
}

// The sorted rule: WINF_SORTED from the check box; a change counts, and a window now
// sorted compares its items' texts and is sorted at once, one no longer sorted forgets
// its compare function.
template <typename SORT>
std::int16_t ApplySorted(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, UIW_WINDOW &window, SORT sort)
{
    // ApplyFlag rewrites windowFlags in place, so the old word is kept for the comparison below.
    // The result depends on whether WINF_SORTED itself flipped: a window that was sorted before
    // and still is keeps whatever compare function it has, and is not sorted again.
    const std::uint16_t before = window.windowFlags;
    editor.ApplyFlag(numberId, window.windowFlags, WINF_SORTED);
    if (!((before ^ window.windowFlags) & WINF_SORTED)) return 0;
    if (window.windowFlags & WINF_SORTED)
    {
        // Set before sort() is called, so that the sort finds the compare function already in
        // place. A different function the window had before is replaced here.
        window.compareFunction = UIW_WINDOW::CompareText;
        sort();
    }
    else
        window.compareFunction = nullptr;
    return 1;
}

// The menus have their children sorted through the linked list itself. The qualified call goes
// straight to UI_LINKED_LIST::Resort and bypasses anything a derived class puts under the same
// name. The lists and the combo box pass their own Sort instead.
std::int16_t ApplyMenuSorted(TWB_OBJECT_EDITOR &editor, std::uint16_t numberId, UIW_WINDOW &menu)
{
    return ApplySorted(editor, numberId, menu, [&menu] { menu.UI_LINKED_LIST::Resort(); });
}

// The bits a list page shows in its check boxes, in page order.
struct FLAG_FIELD
{
    // The number of the check box on the page.
    std::uint16_t numberId;
    // The bit that check box stands for in the flag word passed along with the table.
    std::uint16_t mask;
};

// Takes the table by reference so that its length N is deduced: a row added to the table is shown
// and applied without a count to keep in step. The same table must go to ShowFlags and ApplyFlags,
// or a box would be read back into another bit than the one it showed.
template <std::size_t N>
void ShowFlags(TWB_OBJECT_EDITOR &editor, const FLAG_FIELD (&fields)[N], std::uint16_t flags)
{
    for (const FLAG_FIELD &field : fields)
        editor.ShowFlag(field.numberId, field.mask, flags);
}

// Writes each box of the table into flags and answers whether one of them reported a change. The
// results are joined with |=, which evaluates its right side in each round; a short-circuiting ||
// would stop reading boxes after the first change. The apply methods of the pages join their
// fields the same way for the same reason.
template <std::size_t N>
std::int16_t ApplyFlags(TWB_OBJECT_EDITOR &editor, const FLAG_FIELD (&fields)[N], std::uint16_t &flags)
{
    std::int16_t changed = 0;
    for (const FLAG_FIELD &field : fields)
        changed |= editor.ApplyFlag(field.numberId, flags, field.mask);
    return changed;
}

// The selection bits of the two lists: item objects, no wrap, auto select, track
// pointer, multi select.
const std::uint16_t listFlagMasks[] = {WINF_ITEM_OBJECTS, WINF_NO_WRAP, WINF_AUTO_SELECT, WINF_TRACK_POINTER,
                                       WINF_MULTI_SELECT};

// The five boxes must have consecutive numbers on the page, in the order of listFlagMasks. With
// firstField 14, the vertical list's, WINF_ITEM_OBJECTS is field 14 and WINF_MULTI_SELECT field
// 18; the horizontal list starts at 18 and ends at 22.
void ShowListFlags(TWB_OBJECT_EDITOR &editor, std::uint16_t firstField, std::uint16_t flags)
{
    for (std::uint16_t index = 0; index < 5; ++index)
        editor.ShowFlag(static_cast<std::uint16_t>(firstField + index), listFlagMasks[index], flags);
}

// The counterpart of ShowListFlags with the same numbering. The loop bound 5 is the length of
// listFlagMasks; a mask added there needs both loops and a free field number after the last box.
std::int16_t ApplyListFlags(TWB_OBJECT_EDITOR &editor, std::uint16_t firstField, std::uint16_t &flags)
{
    std::int16_t changed = 0;
    for (std::uint16_t index = 0; index < 5; ++index)
        changed |= editor.ApplyFlag(static_cast<std::uint16_t>(firstField + index), flags, listFlagMasks[index]);
    return changed;
}

// Null for a missing field, and whatever the query answers otherwise, so callers must be ready for
// a null text. Both item pages turn it into an empty string.
const TRV_ICHAR *TextOf(UI_WINDOW_OBJECT *field)
{
    return field ? static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------

namespace
{
// UIW_VT_LIST
constexpr std::uint16_t VT_COMPARE = 126, VT_STRING_ID = 2, VT_HELP = 4, VT_SCROLL = 11, VT_SORTED = 13,
                        VT_FLAGS = 14;
// UIW_HZ_LIST
constexpr std::uint16_t HZ_COMPARE = 195, HZ_CELL_WIDTH = 2, HZ_CELL_HEIGHT = 4, HZ_STRING_ID = 6, HZ_HELP = 8,
                        HZ_SCROLL = 15, HZ_SORTED = 17, HZ_FLAGS = 18;
// UIW_COMBO_BOX
constexpr std::uint16_t CB_COMPARE = 194, CB_LINES = 5, CB_LIST_STRING_ID = 7, CB_LIST_NUMBER_ID = 237,
                        CB_STRING_ID = 9, CB_HELP = 11, CB_SCROLL = 15, CB_SORTED = 17, CB_ITEM_OBJECTS = 18,
                        CB_NO_WRAP = 19;
} // namespace

// The capability words are set before the cast, so they also hold when object is null or of
// another class; the page fields are then left as they are. The other fills in this file keep the
// same order.
void TWB_OBJECT_EDITOR::FillVtListPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1644, 0x3402);
    auto *list = dynamic_cast<UIW_VT_LIST *>(object);
    if (!list) return;
    ShowText(VT_COMPARE, list->compareFunctionName);
    ShowText(VT_STRING_ID, list->stringId);
    ShowHelpContexts(VT_HELP, list->helpContext);
    ShowScrollBar(VT_SCROLL, list, SCRF_VERTICAL);
    ShowFlag(VT_SORTED, WINF_SORTED, list->windowFlags);
    ShowListFlags(*this, VT_FLAGS, list->windowFlags);
}

// The compare name is taken over before the sorted rule runs, but the two are independent: the
// name is text for the sources, while the sorted rule sets the function pointer used inside the
// editor. Clearing the sorted box therefore leaves compareFunctionName alone.
std::int16_t TWB_OBJECT_EDITOR::ApplyVtListPage(UI_WINDOW_OBJECT *object)
{
    auto *list = dynamic_cast<UIW_VT_LIST *>(object);
    if (!list) return 0;
    std::int16_t changed = ApplyCompareName(*this, VT_COMPARE, *list);
    changed |= TWB_ApplyStringId(*this, VT_STRING_ID, list->stringId);
    changed |= ApplyHelpContext(VT_HELP, list->helpContext);
    changed |= ApplyScrollBar(VT_SCROLL, list, SCRF_VERTICAL);
    changed |= ApplySorted(*this, VT_SORTED, *list, [list] { list->Sort(); });
    changed |= ApplyListFlags(*this, VT_FLAGS, list->windowFlags);
    return changed;
}

// Like the vertical list's page, with the cell size added and the scroll bar of the other
// direction. The field numbers differ as well, so the HZ_ constants cannot be exchanged for the
// VT_ ones.
void TWB_OBJECT_EDITOR::FillHzListPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1644, 0x3402);
    auto *list = dynamic_cast<UIW_HZ_LIST *>(object);
    if (!list) return;
    ShowText(HZ_COMPARE, list->compareFunctionName);
    ShowValue(HZ_CELL_WIDTH, list->cellWidth);
    ShowValue(HZ_CELL_HEIGHT, list->cellHeight);
    ShowText(HZ_STRING_ID, list->stringId);
    ShowHelpContexts(HZ_HELP, list->helpContext);
    ShowScrollBar(HZ_SCROLL, list, SCRF_HORIZONTAL);
    ShowFlag(HZ_SORTED, WINF_SORTED, list->windowFlags);
    ShowListFlags(*this, HZ_FLAGS, list->windowFlags);
}

// Fields are read in page order and each one is applied whatever the others answered. A cell size
// is written straight into the list here; the answer 1 tells the caller that the settings must be
// applied again.
std::int16_t TWB_OBJECT_EDITOR::ApplyHzListPage(UI_WINDOW_OBJECT *object)
{
    auto *list = dynamic_cast<UIW_HZ_LIST *>(object);
    if (!list) return 0;
    std::int16_t changed = ApplyCompareName(*this, HZ_COMPARE, *list);
    changed |= ApplyValue(HZ_CELL_WIDTH, list->cellWidth);
    changed |= ApplyValue(HZ_CELL_HEIGHT, list->cellHeight);
    changed |= TWB_ApplyStringId(*this, HZ_STRING_ID, list->stringId);
    changed |= ApplyHelpContext(HZ_HELP, list->helpContext);
    changed |= ApplyScrollBar(HZ_SCROLL, list, SCRF_HORIZONTAL);
    changed |= ApplySorted(*this, HZ_SORTED, *list, [list] { list->Sort(); });
    changed |= ApplyListFlags(*this, HZ_FLAGS, list->windowFlags);
    return changed;
}

void TWB_OBJECT_EDITOR::FillComboBoxPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1FD3, 0x3402);
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(object);
    if (!combo) return;
    // The page describes two objects at once: the combo box and the vertical list held inside it
    // as a member. The compare name, line count, scroll bar and the CB_LIST_ ids belong to the
    // list; the other string id, the help context and the three flags are taken from the combo
    // box.
    UIW_VT_LIST &list = combo->list;
    ShowText(CB_COMPARE, list.compareFunctionName);
    // The height is shown as a number of text lines, which needs the display's cell height.
    // Without a display, or with a cell height of 0 that would divide by zero, the field is left
    // untouched.
    if (const UI_SCREEN *screen = UI_WINDOW_OBJECT::display; screen && screen->cellHeight > 0)
    {
        // The inverse of the region set by ApplyComboBoxPage. With a cell height of 20 and spaces
        // of 2 above and 2 below, 5 lines are stored as top 0 and bottom 99, and (99 + 2 + 2 - 0 +
        // 1) / 20 gives 104 / 20, which truncates to 5 again.
        const auto lines =
            static_cast<std::int16_t>((list.relativeRegion.bottom + screen->spaceAbove + screen->spaceBelow -
                                       list.relativeRegion.top + 1) /
                                      screen->cellHeight);
        ShowValue(CB_LINES, lines);
    }
    ShowText(CB_LIST_STRING_ID, list.stringId);
    ShowValue(CB_LIST_NUMBER_ID, static_cast<std::int16_t>(list.numberId));
    ShowText(CB_STRING_ID, combo->stringId);
    ShowHelpContexts(CB_HELP, combo->helpContext);
    ShowScrollBar(CB_SCROLL, &list, SCRF_VERTICAL);
    // The combo box's flags are the ones edited. The list's copies of these three bits are brought
    // in line by the apply method and are not looked at here.
    ShowFlag(CB_SORTED, WINF_SORTED, combo->windowFlags);
    ShowFlag(CB_ITEM_OBJECTS, WINF_ITEM_OBJECTS, combo->windowFlags);
    ShowFlag(CB_NO_WRAP, WINF_NO_WRAP, combo->windowFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyComboBoxPage(UI_WINDOW_OBJECT *object)
{
    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(object);
    if (!combo) return 0;
    UIW_VT_LIST &list = combo->list;
    std::int16_t changed = ApplyCompareName(*this, CB_COMPARE, list);
    // There is no stored line count to compare with, so the field is read into a local that starts
    // at 0. The size is changed only when ApplyValue reports a change and a display exists to
    // convert lines to pixels.
    std::int16_t lines = 0;
    if (ApplyValue(CB_LINES, lines) && UI_WINDOW_OBJECT::display)
    {
        list.region.top = 0;
        // Regions include their last row, hence the - 1: 5 lines of 20 pixels cover rows 0 to 99.
        // region and relativeRegion are set alike, because the fill computes the line count from
        // relativeRegion.
        list.region.bottom = static_cast<std::int16_t>(UI_WINDOW_OBJECT::display->cellHeight * lines - 1);
        list.relativeRegion = list.region;
        changed = 1;
    }
    changed |= TWB_ApplyStringId(*this, CB_LIST_STRING_ID, list.stringId);
    changed |= ApplyNumberId(*this, CB_LIST_NUMBER_ID, list);
    changed |= TWB_ApplyStringId(*this, CB_STRING_ID, combo->stringId);
    changed |= ApplyHelpContext(CB_HELP, combo->helpContext);
    changed |= ApplyScrollBar(CB_SCROLL, &list, SCRF_VERTICAL);
    // The items are the list's: the list sorts with the combo box, and a combo box no
    // longer sorted leaves no compare function in its list either, so that it is not
    // stored sorted.
    changed |= ApplySorted(*this, CB_SORTED, *combo,
                           [combo]
                           {
                               combo->list.compareFunction = UIW_WINDOW::CompareText;
                               combo->Sort();
                           });
    // Runs on each apply, not just when the box changed, so a list whose sorted bit differs from
    // the combo box's is corrected here as well. Such a correction alone does not set changed. It
    // must follow ApplySorted, which settles the combo box's bit first.
    if (combo->windowFlags & WINF_SORTED)
        list.windowFlags |= WINF_SORTED;
    else
    {
        list.windowFlags &= ~WINF_SORTED;
        list.compareFunction = nullptr;
    }
    changed |= ApplyFlag(CB_ITEM_OBJECTS, combo->windowFlags, WINF_ITEM_OBJECTS);
    changed |= ApplyFlag(CB_NO_WRAP, combo->windowFlags, WINF_NO_WRAP);
    // The combo box is stored with its list's window flags and reads them back as its
    // own: the list carries them too.
    for (const std::uint16_t flag : {WINF_ITEM_OBJECTS, WINF_NO_WRAP})
        if (combo->windowFlags & flag)
            list.windowFlags |= flag;
        else
            list.windowFlags &= ~flag;
    return changed;
}

// ---------------------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------------------

namespace
{
// UIW_PULL_DOWN_MENU and UIW_POP_UP_MENU
constexpr std::uint16_t MENU_STRING_ID = 2, MENU_HELP = 4, PD_MENU_INDENTATION = 7, PD_MENU_SORTED = 10,
                        PU_MENU_SORTED = 8;
// The two items
constexpr std::uint16_t ITEM_TEXT = 2, ITEM_VALUE = 4, ITEM_STRING_ID = 6, ITEM_HELP = 8, ITEM_SORTED = 15,
                        ITEM_NO_WRAP = 17, ITEM_MULTI_SELECT = 18, PD_ITEM_SEND_VALUE = 188;
// The two cascade fields edit the string id and number id of item->menu, the menu inside the
// pop-up item. The item's own string id has the separate field ITEM_STRING_ID, so the two must not
// be mixed up.
constexpr std::uint16_t PU_CASCADE_STRING_ID = 196, PU_CASCADE_NUMBER_ID = 206, PU_ORDINARY = 22;
// A bit of buttonFlags. The pull-down item page offers it as a check box of its own; for a pop-up
// item it is derived from MITF_SEND_MESSAGE.
constexpr std::uint16_t BUTTON_SEND_VALUE = 0x0200;
// A bit of menuItemFlags, edited by field 162. It is also the high bit of the 0x08FE mask that
// decides whether a pop-up item counts as ordinary.
constexpr std::uint16_t MENU_ITEM_RESERVED = 0x0800;

// The field numbers follow no sequence, so each is paired with its bit; both the fill and the
// apply walk this table. MITF_NON_SELECTABLE has no row, because the apply derives it from the
// item's object flags.
const FLAG_FIELD popUpItemFlags[] = {
    {19, MITF_CHECK_MARK}, {20, MITF_SEND_MESSAGE},     {121, MITF_SEPARATOR}, {162, MENU_ITEM_RESERVED},
    {23, MITF_MAXIMIZE},   {24, MITF_MINIMIZE},         {25, MITF_MOVE},       {26, MITF_SIZE},
    {27, MITF_SYSTEM_RESERVED}, {28, MITF_RESTORE}, {29, MITF_CLOSE},
};

// Shared by both item pages, whose boxes have the same numbers. The flags shown are those of the
// menu inside the item, not the item's own.
void ShowItemMenu(TWB_OBJECT_EDITOR &editor, const UIW_WINDOW &menu)
{
    editor.ShowFlag(ITEM_SORTED, WINF_SORTED, menu.windowFlags);
    editor.ShowFlag(ITEM_NO_WRAP, WINF_NO_WRAP, menu.windowFlags);
    editor.ShowFlag(ITEM_MULTI_SELECT, WINF_MULTI_SELECT, menu.windowFlags);
}

// Writes into the item's inner menu. Sorting comes first and acts at once on the entries that menu
// holds; the other two are plain bits.
std::int16_t ApplyItemMenu(TWB_OBJECT_EDITOR &editor, UIW_WINDOW &menu)
{
    std::int16_t changed = ApplyMenuSorted(editor, ITEM_SORTED, menu);
    changed |= editor.ApplyFlag(ITEM_NO_WRAP, menu.windowFlags, WINF_NO_WRAP);
    changed |= editor.ApplyFlag(ITEM_MULTI_SELECT, menu.windowFlags, WINF_MULTI_SELECT);
    return changed;
}

// The first backslash and 't' typed into an item text stand for the tab that puts the
// accelerator text in its column.
std::u16string WithTab(const TRV_ICHAR *text)
{
    // A null text becomes an empty string, which is then returned unchanged.
    const std::u16string typed = text ? text : u"";
    const std::size_t at = typed.find(u"\\t");
    if (at == std::u16string::npos) return typed;
    // The two typed characters are replaced by one tab, hence the + 2. Typing Save\tCtrl+S finds
    // the backslash at 4 and gives Save, a tab and Ctrl+S. A second backslash and t further on
    // stays as typed.
    return typed.substr(0, at) + u'\t' + typed.substr(at + 2);
}
} // namespace

void TWB_OBJECT_EDITOR::FillPullDownMenuPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    auto *menu = dynamic_cast<UIW_PULL_DOWN_MENU *>(object);
    if (!menu) return;
    ShowText(MENU_STRING_ID, menu->stringId);
    ShowHelpContexts(MENU_HELP, menu->helpContext);
    ShowValue(PD_MENU_INDENTATION, menu->indentation);
    ShowFlag(PD_MENU_SORTED, WINF_SORTED, menu->windowFlags);
}

// The sorted box is applied last; turning it on reorders the menu's items at once, while the
// indentation and ids are just stored.
std::int16_t TWB_OBJECT_EDITOR::ApplyPullDownMenuPage(UI_WINDOW_OBJECT *object)
{
    auto *menu = dynamic_cast<UIW_PULL_DOWN_MENU *>(object);
    if (!menu) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, MENU_STRING_ID, menu->stringId);
    changed |= ApplyHelpContext(MENU_HELP, menu->helpContext);
    changed |= ApplyValue(PD_MENU_INDENTATION, menu->indentation);
    changed |= ApplyMenuSorted(*this, PD_MENU_SORTED, *menu);
    return changed;
}

// Uses the pull-down menu's numbers for the string id and help context, but its sorted box has a
// number of its own, 8 instead of 10, and there is no indentation.
void TWB_OBJECT_EDITOR::FillPopUpMenuPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 0, 0, 0);
    auto *menu = dynamic_cast<UIW_POP_UP_MENU *>(object);
    if (!menu) return;
    ShowText(MENU_STRING_ID, menu->stringId);
    ShowHelpContexts(MENU_HELP, menu->helpContext);
    ShowFlag(PU_MENU_SORTED, WINF_SORTED, menu->windowFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyPopUpMenuPage(UI_WINDOW_OBJECT *object)
{
    auto *menu = dynamic_cast<UIW_POP_UP_MENU *>(object);
    if (!menu) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, MENU_STRING_ID, menu->stringId);
    changed |= ApplyHelpContext(MENU_HELP, menu->helpContext);
    changed |= ApplyMenuSorted(*this, PU_MENU_SORTED, *menu);
    return changed;
}

void TWB_OBJECT_EDITOR::FillPullDownItemPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 4, 0x0400, 0);
    auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(object);
    if (!item) return;
    ShowText(ITEM_TEXT, item->text);
    ShowValue(ITEM_VALUE, item->value);
    ShowText(ITEM_STRING_ID, item->stringId);
    ShowHelpContexts(ITEM_HELP, item->helpContext);
    ShowItemMenu(*this, item->menu);
    ShowFlag(PD_ITEM_SEND_VALUE, BUTTON_SEND_VALUE, item->buttonFlags);
}

// The text is handled apart from the other fields and does not enter the result: an edit of the
// text alone answers 0, although the item already has its new text by then. No backslash is turned
// into a tab here, unlike on the pop-up item page.
std::int16_t TWB_OBJECT_EDITOR::ApplyPullDownItemPage(UI_WINDOW_OBJECT *object)
{
    auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(object);
    if (!item) return 0;
    // A new text is set as the button sets it (hot key, redisplay); not a change of
    // the settings.
    if (UI_WINDOW_OBJECT *field = Changed(ITEM_TEXT))
    {
        const std::u16string text = TextOf(field) ? TextOf(field) : u"";
        item->SetOwnText(text.c_str());
    }
    std::int16_t changed = ApplyValue(ITEM_VALUE, item->value);
    changed |= TWB_ApplyStringId(*this, ITEM_STRING_ID, item->stringId);
    changed |= ApplyHelpContext(ITEM_HELP, item->helpContext);
    changed |= ApplyItemMenu(*this, item->menu);
    changed |= ApplyFlag(PD_ITEM_SEND_VALUE, item->buttonFlags, BUTTON_SEND_VALUE);
    return changed;
}

// Combines three sets of data: the item itself, the ids and flags of its inner menu, and the kind
// bits in menuItemFlags.
void TWB_OBJECT_EDITOR::FillPopUpItemPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 4, 0x0400, 0);
    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(object);
    if (!item) return;
    ShowText(ITEM_TEXT, item->text);
    ShowValue(ITEM_VALUE, item->value);
    ShowText(PU_CASCADE_STRING_ID, item->menu.stringId);
    ShowValue(PU_CASCADE_NUMBER_ID, static_cast<std::int16_t>(item->menu.numberId));
    ShowText(ITEM_STRING_ID, item->stringId);
    ShowHelpContexts(ITEM_HELP, item->helpContext);
    ShowItemMenu(*this, item->menu);
    ShowFlags(*this, popUpItemFlags, item->menuItemFlags);
    // "Ordinary" stands for none of the special kinds.
    ShowFlag(PU_ORDINARY, 0, static_cast<std::uint16_t>(item->menuItemFlags & 0x08FE));
}

std::int16_t TWB_OBJECT_EDITOR::ApplyPopUpItemPage(UI_WINDOW_OBJECT *object)
{
    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(object);
    if (!item) return 0;
    // The text is set on each apply, changed or not, and again stays out of the result. The
    // conversion of backslash and t is done just for a newly typed text. An unchanged one is
    // copied into a string of its own first, so SetOwnText is not handed the item's own text
    // pointer as its source.
    const std::u16string text = Changed(ITEM_TEXT) ? WithTab(TextOf(Field(ITEM_TEXT))) : std::u16string(
                                                                                             item->text ? item->text : u"");
    item->SetOwnText(text.c_str());
    std::int16_t changed = ApplyValue(ITEM_VALUE, item->value);
    changed |= TWB_ApplyStringId(*this, PU_CASCADE_STRING_ID, item->menu.stringId);
    changed |= ApplyNumberId(*this, PU_CASCADE_NUMBER_ID, item->menu);
    changed |= TWB_ApplyStringId(*this, ITEM_STRING_ID, item->stringId);
    changed |= ApplyHelpContext(ITEM_HELP, item->helpContext);
    changed |= ApplyItemMenu(*this, item->menu);
    changed |= ApplyFlags(*this, popUpItemFlags, item->menuItemFlags);
    // What the item does when chosen follows its kind, and it cannot be chosen when the
    // position page made it non-selectable.
    if (item->menuItemFlags & MITF_SEND_MESSAGE)
        item->buttonFlags |= BUTTON_SEND_VALUE;
    else
        item->buttonFlags &= ~BUTTON_SEND_VALUE;
    // Reads item->flags as they stand now, so a change of OBJF_NON_SELECTABLE must already be in
    // the item when this page is applied. Neither this bit nor the button bit above adds to
    // changed: both follow from settings edited elsewhere.
    if (item->flags & OBJF_NON_SELECTABLE)
        item->menuItemFlags |= MITF_NON_SELECTABLE;
    else
        item->menuItemFlags &= ~MITF_NON_SELECTABLE;
    return changed;
}

// ---------------------------------------------------------------------------------------
// Bars
// ---------------------------------------------------------------------------------------

namespace
{
// UIW_STATUS_BAR
constexpr std::uint16_t SB_HEIGHT = 2, SB_STRING_ID = 4, SB_HELP = 6;
// UIW_TOOL_BAR
constexpr std::uint16_t TB_STRING_ID = 2, TB_HELP = 4, TB_MULTI_SELECT = 8, TB_NO_WRAP = 9;
// UIW_SCROLL_BAR
constexpr std::uint16_t SC_MINIMUM = 60, SC_MAXIMUM = 61, SC_CURRENT = 62, SC_STRING_ID = 2, SC_HELP = 4;
// The kinds, in the order apply looks at them, each with its scroll flags.
struct SCROLL_KIND
{
    // The number of the button on the page that selects this kind.
    std::uint16_t numberId;
    // The complete value of scrollFlags for the kind, not a mask. The values overlap, 0x000A
    // containing 0x0002, so a kind has to be found by comparing for equality; a bit test would
    // match both field 140 and field 11.
    std::uint16_t scrollFlags;
};
const SCROLL_KIND scrollKinds[] = {{140, 0x000A}, {15, 0x000C}, {11, 0x0002}, {12, 0x0004}, {13, 0x0001}};
// UIW_SPIN_CONTROL
constexpr std::uint16_t SP_CLASS = 2, SP_DELTA = 5, SP_STRING_ID = 7, SP_HELP = 9, SP_NO_WRAP = 171;
// UIW_NOTEBOOK
constexpr std::uint16_t NB_STRING_ID = 2, NB_HELP = 4;

// The classes a spin control's field may have, in the order its page offers them.
UI_ITEM _spinFieldClasses[] = {
    {ID_BIGNUM, reinterpret_cast<void *>(&UIW_BIGNUM::New), UIW_BIGNUM::_className, 0},
    {ID_DATE, reinterpret_cast<void *>(&UIW_DATE::New), UIW_DATE::_className, 0},
    {ID_INTEGER, reinterpret_cast<void *>(&UIW_INTEGER::New), UIW_INTEGER::_className, 0},
    {ID_REAL, reinterpret_cast<void *>(&UIW_REAL::New), UIW_REAL::_className, 0},
    {ID_TIME, reinterpret_cast<void *>(&UIW_TIME::New), UIW_TIME::_className, 0},
    {ID_END, nullptr, nullptr, 0},
};

// Moves every child of the tool bar by the display's spaces around a line: placed by
// their own positions (no wrap) they lose the room the flow layout gave them.
void AdjustToolBarChildren(UIW_TOOL_BAR &bar, bool noWrap)
{
    // Spaces come from the display; without one the children keep their places, though the caller
    // still records the new wrap setting.
    const UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    if (!screen) return;
    // With a space of 2 above, switching to no wrap moves each top edge down by 2, and switching
    // back moves it up by 2 again.
    const auto above = static_cast<std::int16_t>(noWrap ? screen->spaceAbove : -screen->spaceAbove);
    const auto below = static_cast<std::int16_t>(noWrap ? -(screen->spaceBelow + 1) : screen->spaceBelow - 1);
    for (UI_LIST_NODE *node = bar.first; node; node = node->next)
    {
        auto *child = static_cast<UI_WINDOW_OBJECT *>(node);
        // region and relativeRegion are shifted by the same amounts, so the difference between the
        // two stays what it was. Changing just one of them would make the child's two positions
        // disagree.
        child->relativeRegion.top = static_cast<std::int16_t>(child->relativeRegion.top + above);
        child->region.top = static_cast<std::int16_t>(child->region.top + above);
        child->relativeRegion.bottom = static_cast<std::int16_t>(child->relativeRegion.bottom + below);
        child->region.bottom = static_cast<std::int16_t>(child->region.bottom + below);
    }
}
} // namespace

void TWB_OBJECT_EDITOR::FillStatusBarPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 2, 0x1060, 0);
    auto *bar = dynamic_cast<UIW_STATUS_BAR *>(object);
    if (!bar) return;
    ShowValue(SB_HEIGHT, bar->height);
    ShowText(SB_STRING_ID, bar->stringId);
    ShowHelpContexts(SB_HELP, bar->helpContext);
}

// The height is stored in the bar as a plain number; nothing is moved or resized here, and the
// answer 1 leaves that to the caller.
std::int16_t TWB_OBJECT_EDITOR::ApplyStatusBarPage(UI_WINDOW_OBJECT *object)
{
    auto *bar = dynamic_cast<UIW_STATUS_BAR *>(object);
    if (!bar) return 0;
    std::int16_t changed = ApplyValue(SB_HEIGHT, bar->height);
    changed |= TWB_ApplyStringId(*this, SB_STRING_ID, bar->stringId);
    changed |= ApplyHelpContext(SB_HELP, bar->helpContext);
    return changed;
}

void TWB_OBJECT_EDITOR::FillToolBarPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1460, 0x0002);
    auto *bar = dynamic_cast<UIW_TOOL_BAR *>(object);
    if (!bar) return;
    ShowText(TB_STRING_ID, bar->stringId);
    ShowHelpContexts(TB_HELP, bar->helpContext);
    ShowFlag(TB_NO_WRAP, WINF_NO_WRAP, bar->windowFlags);
    ShowFlag(TB_MULTI_SELECT, WINF_MULTI_SELECT, bar->windowFlags);
}

std::int16_t TWB_OBJECT_EDITOR::ApplyToolBarPage(UI_WINDOW_OBJECT *object)
{
    auto *bar = dynamic_cast<UIW_TOOL_BAR *>(object);
    if (!bar) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, TB_STRING_ID, bar->stringId);
    changed |= ApplyHelpContext(TB_HELP, bar->helpContext);
    // The children are moved only when the bit really flipped; doing it on each apply would shift
    // them again every time. ApplyFlag has already written the new bit, so the argument below is
    // the new state, not the old one.
    if (ApplyFlag(TB_NO_WRAP, bar->windowFlags, WINF_NO_WRAP))
    {
        AdjustToolBarChildren(*bar, (bar->windowFlags & WINF_NO_WRAP) != 0);
        changed = 1;
    }
    changed |= ApplyFlag(TB_MULTI_SELECT, bar->windowFlags, WINF_MULTI_SELECT);
    return changed;
}

void TWB_OBJECT_EDITOR::FillScrollBarPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1444, 0x0002);
    auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(object);
    if (!bar) return;
    ShowValue(SC_MINIMUM, bar->scrollState.minimum);
    ShowValue(SC_MAXIMUM, bar->scrollState.maximum);
    ShowValue(SC_CURRENT, bar->scrollState.current);
    ShowText(SC_STRING_ID, bar->stringId);
    ShowHelpContexts(SC_HELP, bar->helpContext);
    // Only the kinds of the bar's own direction are offered; never the corner.
    const std::uint16_t kind = bar->scrollFlags;
    // Makes a choice non-selectable, and passes over a field that the page does not have.
    auto lock = [this](std::uint16_t numberId)
    {
        if (UI_WINDOW_OBJECT *field = Field(numberId)) field->flags |= OBJF_NON_SELECTABLE;
    };
    // Each test covers one direction bit plus 0x0001. For a bar of 0x000A this one is true and
    // locks 15 and 12, while 0x000A & 0x0005 is 0 and leaves 140 and 11 open. A bar with the bit
    // 0x0001 passes both tests and has each of the five kinds locked.
    if (kind & 0x0003)
    {
        lock(15);
        lock(12);
    }
    if (kind & 0x0005)
    {
        lock(140);
        lock(11);
    }
    lock(13);
    for (const SCROLL_KIND &choice : scrollKinds)
        if (UI_WINDOW_OBJECT *field = Field(choice.numberId))
        {
            // The whole word must match, so a bar whose scrollFlags hold a further bit shows no
            // kind as selected.
            if (kind == choice.scrollFlags)
                field->status |= OBJS_SELECTED;
            else
                field->status &= ~OBJS_SELECTED;
        }
}

std::int16_t TWB_OBJECT_EDITOR::ApplyScrollBarPage(UI_WINDOW_OBJECT *object)
{
    auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(object);
    if (!bar) return 0;
    std::int16_t changed = ApplyValue(SC_MINIMUM, bar->scrollState.minimum);
    changed |= ApplyValue(SC_MAXIMUM, bar->scrollState.maximum);
    changed |= ApplyValue(SC_CURRENT, bar->scrollState.current);
    changed |= TWB_ApplyStringId(*this, SC_STRING_ID, bar->stringId);
    changed |= ApplyHelpContext(SC_HELP, bar->helpContext);
    // Looks for a selected kind other than the bar's present one and takes the first it meets. A
    // bar of 0x000A with field 11 selected becomes 0x0002. The break matters: going on would
    // compare the later choices with the value just written and could overwrite it.
    for (const SCROLL_KIND &choice : scrollKinds)
    {
        UI_WINDOW_OBJECT *field = Field(choice.numberId);
        if (!TWB_IsSelected(field) || choice.scrollFlags == bar->scrollFlags) continue;
        bar->scrollFlags = choice.scrollFlags;
        changed = 1;
        break;
    }
    return changed;
}

void TWB_OBJECT_EDITOR::FillSpinControlPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x1FDC, 0x3402);
    auto *spin = dynamic_cast<UIW_SPIN_CONTROL *>(object);
    if (!spin) return;
    ShowValue(SP_DELTA, static_cast<std::int16_t>(spin->delta));
    ShowText(SP_STRING_ID, spin->stringId);
    ShowHelpContexts(SP_HELP, spin->helpContext);
    ShowFlag(SP_NO_WRAP, WINF_NO_WRAP, spin->windowFlags);

    UI_WINDOW_OBJECT *combo = Field(SP_CLASS);
    // Must stay ahead of the change of defaultStorage below, which is a static shared by the whole
    // program: a return after that change would leave the wrong file in place.
    if (!combo) return;
    // The entries show the classes' bitmaps from the window editor's own file.
    TRV_STORAGE_VIEW *previous = UI_WINDOW_OBJECT::defaultStorage;
    UI_WINDOW_OBJECT::defaultStorage = TWB_WindowEditorFile();
    // A spin control without a field shows the integer class. Otherwise the field's own id is the
    // first guess, refined below.
    std::int16_t shown = spin->fieldObject ? spin->fieldObject->objectId : ID_INTEGER;
    // The entries are added only to an empty combo box, so filling the page again does not list
    // the classes twice.
    if (!combo->Query(QUERY_GET_FIRST, nullptr))
        for (const UI_ITEM *row = _spinFieldClasses; row->value != ID_END; ++row)
        {
            // The name from the editor's class table is what the user reads; the class name itself
            // stands in when the table has none or an empty one.
            const TRV_ICHAR *name = classNames.FindText(row->value);
            auto *entry = new UIW_BUTTON(0, 0, 20, name && name[0] ? name : row->text, BTF_FLAT, 0, nullptr,
                                         row->value, row->text);
            // The string id carries the class name independently of the displayed text.
            // ApplySpinControlPage relies on it, both to compare with the present field's TypeName
            // and to ask for a new object of that class.
            entry->SetStringId(row->text);
            combo->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, entry));
        }
    // Maps a field of a derived class to the offered class it is a kind of, which its own objectId
    // would not find. The table is walked to the end, so if several rows match, the last one wins.
    for (const UI_ITEM *row = _spinFieldClasses; row->value != ID_END; ++row)
        if (spin->fieldObject && spin->fieldObject->IsKindOf(row->value)) shown = row->value;
    UI_WINDOW_OBJECT::defaultStorage = previous;
    const TRV_ICHAR *name = classNames.FindText(shown);
    // Without a name for the class the combo box keeps the text it has.
    if (name && name[0]) combo->Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(name));
}

std::int16_t TWB_OBJECT_EDITOR::ApplySpinControlPage(UI_WINDOW_OBJECT *object)
{
    auto *spin = dynamic_cast<UIW_SPIN_CONTROL *>(object);
    if (!spin) return 0;
    std::int16_t changed = 0;
    // ApplyValue needs a 16-bit variable, so the delta is edited in a copy and written back only
    // after a change.
    auto delta = static_cast<std::int16_t>(spin->delta);
    if (ApplyValue(SP_DELTA, delta))
    {
        spin->delta = delta; // sign-extended: a delta of -1 steps down
        changed = 1;
    }
    changed |= TWB_ApplyStringId(*this, SP_STRING_ID, spin->stringId);
    changed |= ApplyHelpContext(SP_HELP, spin->helpContext);
    changed |= ApplyFlag(SP_NO_WRAP, spin->windowFlags, WINF_NO_WRAP);

    auto *combo = dynamic_cast<UIW_COMBO_BOX *>(Field(SP_CLASS));
    // From here on the field's class is dealt with. The early returns hand back changed, so that
    // edits already made to the delta, ids and flags are still reported when the class stays as it
    // is.
    if (!combo || !(combo->status & OBJS_CHANGED)) return changed;
    auto *entry = static_cast<UI_WINDOW_OBJECT *>(combo->list.current);
    if (!entry || !entry->stringId[0]) return changed;
    // Choosing the class the field already has keeps the existing object and the settings made in
    // it, instead of replacing it by a new one.
    if (spin->fieldObject && CompareNoCase(entry->stringId, spin->fieldObject->TypeName()) == 0) return changed;
    // Cleared before the new field is requested: applying again without a new choice stops at the
    // status test above, even when the creation below did not succeed.
    combo->status &= ~OBJS_CHANGED;
    // New objects are made by the window editor's service, asked by class name. If the service is
    // not found or answers null, the old field stays.
    UIW_WINDOW *windowEditor = TWB_FindService(ID_WINDOW_EDITOR);
    auto *field = windowEditor ? static_cast<UI_WINDOW_OBJECT *>(windowEditor->Query(TWB_QUERY_CREATE_CLASS,
                                                                                    entry->stringId))
                               : nullptr;
    if (!field) return changed;
    // The old field goes: the editors that show it are told first.
    if (spin->fieldObject) TWB_ObjectGoing(spin->fieldObject, this);
    if (spin->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, field)) == -1)
    {
        // A field the spin control refused still belongs to this method and has to be deleted
        // here; after an accepted one it must not be touched.
        delete field;
        return changed;
    }
    return 1;
}

void TWB_OBJECT_EDITOR::FillNotebookPage(UI_WINDOW_OBJECT *object)
{
    TWB_SetCapabilities(*this, 7, 0x0404, 0x0002);
    // No cast is made, because the page shows just members of UI_WINDOW_OBJECT itself. The null
    // test that dynamic_cast gives the other pages must therefore be written out.
    if (!object) return;
    ShowText(NB_STRING_ID, object->stringId);
    ShowHelpContexts(NB_HELP, object->helpContext);
}

// Works on the base class like its fill, so it accepts an object of another class too and edits
// its string id and help context.
std::int16_t TWB_OBJECT_EDITOR::ApplyNotebookPage(UI_WINDOW_OBJECT *object)
{
    if (!object) return 0;
    std::int16_t changed = TWB_ApplyStringId(*this, NB_STRING_ID, object->stringId);
    changed |= ApplyHelpContext(NB_HELP, object->helpContext);
    return changed;
}
