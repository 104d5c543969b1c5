// The class table: one row per keyword of an object line, with the maker that builds
// the object with the class's own constructor from the attributes it takes. To add an
// attribute, read it in the class's maker; to add a class, add a maker and a row.
//
// Sections:
//   [1] Reading attributes
//   [2] Makers of the field and button controls
//   [3] Makers of the windows, lists, menus, bars, notebook and table
//   [4] Makers of the geometry constraints
//   [5] The table
//   [6] Building an object
#include "tools/service_files/builder.hpp"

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
#include "controls/popup_menu.hpp"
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
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/constraint.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "kernel/window/window.hpp"
#include "tools/service_files/symbols.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>

// [1] Reading attributes --------------------------------------------------------------------

namespace
{

// The one place where attribute text becomes UTF-16. A failure is reported against the attribute
// itself, so the message can name it.
std::u16string Wide(const NODE &node, const ATTRIBUTE &attribute)
{
    std::u16string wide;
    if (!WidenUtf8(attribute.value, wide))
        node.Fail(attribute, "attribute '" + attribute.name + "' is not UTF-8 of 16-bit characters");
    return wide;
}

} // namespace

// Gets the object's text in order of precedence: text= for the display being built, then the
// quoted second word, then fallback. Makers that show text must call this, because BuildObject
// looks for "text" among the node's used names to decide whether a word after the keyword is
// legitimate.
std::u16string MAKER::Text(const char16_t *fallback) const
{
    const ATTRIBUTE *attribute = Get("text");
    // Only a quoted second word counts as text: button "OK" passes, while button OK fails in the
    // word count test below.
    const bool positional = node.words.size() > 1 && node.words[1].quoted;
    // The keyword plus an accepted quoted word is the limit, so a third word fails even when the
    // second was a valid text.
    if (node.words.size() > (positional ? 2u : 1u))
        Fail("'" + node.Keyword() + "' takes no word '" + node.words.back().text + "'");
    // A text= that holds for both displays would make the quoted word pointless, so the two clash.
    // One given for a single display may stand beside the quoted word: it wins for that display
    // and the other still gets the quoted word.
    if (attribute && positional && attribute->anyDisplay) Fail("the text is given twice");
    if (attribute) return Wide(node, *attribute);
    if (!positional) return fallback;
    std::u16string wide;
    if (!WidenUtf8(node.words[1].text, wide)) Fail("the text is not UTF-8 of 16-bit characters");
    return wide;
}

// An attribute that is present but empty gives an empty string, not fallback; a caller that must
// tell absent from empty asks Has first, as Optional does.
std::u16string MAKER::String(const char *name, const char16_t *fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    return attribute ? Wide(node, *attribute) : std::u16string(fallback);
}

// ParseNumber is given the limits of the 16-bit type, so the cast cannot change the value. The
// fallback is returned as it stands, without a range check.
std::int16_t MAKER::Int16(const char *name, std::int16_t fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    return attribute ? static_cast<std::int16_t>(ParseNumber(node, *attribute, -32768, 32767)) : fallback;
}

std::uint16_t MAKER::UInt16(const char *name, std::uint16_t fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    // The lower limit is negative so that a word may be written in signed form: -1 is accepted and
    // the cast turns it into 65535, the same bits as 0xFFFF.
    return attribute ? static_cast<std::uint16_t>(ParseNumber(node, *attribute, -32768, 65535)) : fallback;
}

std::int32_t MAKER::Int32(const char *name, std::int32_t fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    // No cast is needed here, since the limits are those of the whole 32-bit type.
    return attribute ? ParseNumber(node, *attribute, INT32_MIN, INT32_MAX) : fallback;
}

double MAKER::Real(const char *name, double fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    if (!attribute) return fallback;
    char *end = nullptr;
    const double value = std::strtod(attribute->value.c_str(), &end);
    // Two tests are needed. With an empty value strtod stops at once on the terminator, so *end is
    // 0 and only empty() catches it; with 1.5x it stops at the x, so *end is not 0.
    if (attribute->value.empty() || *end != 0) node.Fail(*attribute, "'" + attribute->value + "' is no number");
    return value;
}

std::uint16_t MAKER::Flags(const char *name, const char *prefix, std::uint16_t fallback) const
{
    const ATTRIBUTE *attribute = Get(name);
    // The given flags replace fallback rather than joining it, so a description that names flags
    // must repeat those defaults it wants to keep.
    return attribute ? ParseFlags(node, *attribute, prefix) : fallback;
}

// When the attribute is absent, first and second are left as the caller set them. Left, Width,
// MakeHzList and SetCommon rely on this by storing their defaults in the variables beforehand.
bool MAKER::Pair(const char *name, std::int16_t &first, std::int16_t &second) const
{
    const ATTRIBUTE *attribute = Get(name);
    if (attribute) ParsePair(node, *attribute, first, second);
    return attribute != nullptr;
}

std::int16_t MAKER::Left() const
{
    // Both halves are parsed on each call because Pair fills two numbers; the one not wanted is
    // dropped. Without at= the position is 0.
    std::int16_t left = 0, top = 0;
    Pair("at", left, top);
    return left;
}

std::int16_t MAKER::Top() const
{
    std::int16_t left = 0, top = 0;
    Pair("at", left, top);
    return top;
}

std::int16_t MAKER::Width(std::int16_t fallback) const
{
    // The fallback is placed in width before the read, so it survives when size= is absent. The
    // height read alongside is discarded.
    std::int16_t width = fallback, height = 0;
    Pair("size", width, height);
    return width;
}

std::int16_t MAKER::Height(std::int16_t fallback) const
{
    std::int16_t width = 0, height = fallback;
    Pair("size", width, height);
    return height;
}

namespace
{

// A value field's range text, null when none.
struct OPTIONAL_TEXT
{
    // Holds the characters that Pointer hands out, so the struct must outlive the use of that
    // pointer. The makers keep it in a local until the constructor has returned.
    std::u16string text;
    // Kept apart from text because range= with an empty value is still given: Pointer then returns
    // an empty string, not null.
    bool given = false;
    const TRV_ICHAR *Pointer() const { return given ? text.c_str() : nullptr; }
};

// Has and String look up the same name for the same display, so given and text cannot disagree.
OPTIONAL_TEXT Optional(const MAKER &in, const char *name)
{
    OPTIONAL_TEXT value;
    value.given = in.Has(name);
    if (value.given) value.text = in.String(name);
    return value;
}

// Reads "A<separator>B<separator>C" (C optional) into numbers.
bool SplitNumbers(const std::string &text, char separator, int (&parts)[3], int &count)
{
    // Counts the parts stored so far and doubles as the index of the next one. On a false return
    // it and parts may be partly filled, so callers must test the result first.
    count = 0;
    std::size_t start = 0;
    while (count < 3)
    {
        // For 1994-12-5 the separator is found at 4 and then 7, giving the parts 1994, 12 and 5;
        // the last search finds none, so the rest of the string is the third part.
        const std::size_t end = text.find(separator, start);
        std::int32_t value = 0;
        if (!ParseLiteral(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value))
            return false;
        parts[count++] = value;
        // The text is used up, which is the one successful way out. The caller checks count: a
        // date needs 3, a time accepts 2 or 3.
        if (end == std::string::npos) return true;
        start = end + 1;
    }
    // Reached when a separator still follows the third part, so 1-2-3-4 is refused instead of
    // losing its last number.
    return false;
}

// [2] Makers of the field and button controls -----------------------------------------------

UI_WINDOW_OBJECT *MakeBorder(const MAKER &)
{
    return new UIW_BORDER();
}

UI_WINDOW_OBJECT *MakeTitle(const MAKER &in)
{
    // The string returned by Text is a temporary that lives until the end of this full expression,
    // so the pointer is valid throughout the constructor call. Other makers pass in.Text().c_str()
    // on the same ground.
    return new UIW_TITLE(in.Text().c_str(), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeSystemButton(const MAKER &in)
{
    return new UIW_SYSTEM_BUTTON(in.Flags("syf", "SYF_"));
}

UI_WINDOW_OBJECT *MakeMaximizeButton(const MAKER &)
{
    return new UIW_MAXIMIZE_BUTTON();
}

UI_WINDOW_OBJECT *MakeMinimizeButton(const MAKER &)
{
    return new UIW_MINIMIZE_BUTTON();
}

// Shared by the button, check box and radio button makers, which differ only in kind. All three
// make a UIW_BUTTON; BuildObject later writes the class id of the row, which tells them apart.
UIW_BUTTON *NewButton(const MAKER &in, std::uint16_t kind)
{
    // Held in a local because the constructor takes a pointer into it. An absent or empty bitmap=
    // is passed as null.
    const std::u16string bitmap = in.String("bitmap");
    auto *button = new UIW_BUTTON(in.Left(), in.Top(), in.Width(10), in.Text().c_str(),
                                  static_cast<std::uint16_t>(in.Flags("btf", "BTF_") | kind), in.ObjectFlags(),
                                  nullptr, in.Int16("value", 0), bitmap.empty() ? nullptr : bitmap.c_str());
    // The constructor takes no depth, so it is set afterwards, with the constructor's own choice
    // as fallback.
    button->depth = in.Int16("depth", button->depth);
    return button;
}

UI_WINDOW_OBJECT *MakeButton(const MAKER &in)
{
    return NewButton(in, 0);
}

UI_WINDOW_OBJECT *MakeCheckBox(const MAKER &in)
{
    return NewButton(in, BTF_CHECK_BOX);
}

UI_WINDOW_OBJECT *MakeRadioButton(const MAKER &in)
{
    return NewButton(in, BTF_RADIO_BUTTON);
}

UI_WINDOW_OBJECT *MakePrompt(const MAKER &in)
{
    const std::u16string text = in.Text();
    // Without size= the constructor that takes no width is used. When size= is present Width
    // returns its first number, so the 0 passed as fallback below is not used.
    if (!in.Has("size")) return new UIW_PROMPT(in.Left(), in.Top(), text.c_str(), in.ObjectFlags());
    return new UIW_PROMPT(in.Left(), in.Top(), in.Width(0), text.c_str(), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeString(const MAKER &in)
{
    return new UIW_STRING(in.Left(), in.Top(), in.Width(20), in.Text().c_str(), in.Int16("maxlength", -1),
                          in.Flags("stf", "STF_"), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeFormattedString(const MAKER &in)
{
    return new UIW_FORMATTED_STRING(in.Left(), in.Top(), in.Width(20), in.Text().c_str(), in.String("mask").c_str(),
                                    in.String("deletetext").c_str(), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeText(const MAKER &in)
{
    return new UIW_TEXT(in.Left(), in.Top(), in.Width(40), in.Height(4), in.Text().c_str(),
                        in.Int16("maxlength", -1), in.Flags("winf", "WINF_"), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeInteger(const MAKER &in)
{
    // A local copy is needed because the constructor takes the start value by pointer. MakeReal
    // and MakeBignum do the same.
    std::int16_t value = in.Int16("value", 0);
    const OPTIONAL_TEXT range = Optional(in, "range");
    return new UIW_INTEGER(in.Left(), in.Top(), in.Width(8), &value, range.Pointer(), in.Flags("nmf", "NMF_"),
                           in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeReal(const MAKER &in)
{
    double value = in.Real("value", 0.0);
    const OPTIONAL_TEXT range = Optional(in, "range");
    return new UIW_REAL(in.Left(), in.Top(), in.Width(12), &value, range.Pointer(), in.Flags("nmf", "NMF_"),
                        in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeBignum(const MAKER &in)
{
    // Read as text and not through Real, so that the digits do not pass through a double and lose
    // precision.
    const std::u16string text = in.String("value", u"0");
    TRV_DECIMAL value(text.c_str(), u".");
    const OPTIONAL_TEXT range = Optional(in, "range");
    return new UIW_BIGNUM(in.Left(), in.Top(), in.Width(16), &value, range.Pointer(), in.Flags("nmf", "NMF_"),
                          in.ObjectFlags());
}

// A date or time field without value= starts with no value: a file the build writes
// holds no day or time of the build.
constexpr std::uint16_t NO_PACKED_VALUE = 0xFFFF;

UI_WINDOW_OBJECT *MakeDate(const MAKER &in)
{
    // Held by pointer so that the object without a value can be replaced when value= is given; it
    // stays alive until the constructor has returned.
    auto date = std::make_unique<TRV_CALENDAR_DATE>(NO_PACKED_VALUE);
    if (const ATTRIBUTE *value = in.Get("value"))
    {
        int parts[3] = {};
        int count = 0;
        // The or matters: count is looked at only after the split succeeded. A date missing its
        // day, such as 1994-12, splits well with count 2 and is refused here.
        if (!SplitNumbers(value->value, '-', parts, count) || count != 3)
            in.node.Fail(*value, "a date is year-month-day, as value=1994-12-5");
        // The parts go on in written order: year, month, day. Only their number and form have been
        // checked at this point.
        date = std::make_unique<TRV_CALENDAR_DATE>(parts[0], parts[1], parts[2]);
    }
    const OPTIONAL_TEXT range = Optional(in, "range");
    return new UIW_DATE(in.Left(), in.Top(), in.Width(12), date.get(), range.Pointer(), in.Flags("datef", "DATEF_"),
                        in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeTime(const MAKER &in)
{
    auto time = std::make_unique<TRV_TIME>(NO_PACKED_VALUE);
    if (const ATTRIBUTE *value = in.Get("value"))
    {
        int parts[3] = {};
        int count = 0;
        // Seconds may be left out, so two parts are enough. 13:30 gives 13, 30 and a second of 0,
        // while 13 alone is refused.
        if (!SplitNumbers(value->value, ':', parts, count) || count < 2)
            in.node.Fail(*value, "a time is hour:minute[:second], as value=13:30");
        time = std::make_unique<TRV_TIME>(parts[0], parts[1], count > 2 ? parts[2] : 0);
    }
    const OPTIONAL_TEXT range = Optional(in, "range");
    return new UIW_TIME(in.Left(), in.Top(), in.Width(10), time.get(), range.Pointer(), in.Flags("timef", "TIMEF_"),
                        in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeIcon(const MAKER &in)
{
    // Image and title are both kept in locals for the constructor call, and each is passed as null
    // when empty.
    const std::u16string image = in.String("image");
    const std::u16string title = in.Text();
    return new UIW_ICON(in.Left(), in.Top(), image.empty() ? nullptr : image.c_str(),
                        title.empty() ? nullptr : title.c_str(), in.Flags("icf", "ICF_"), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeGroup(const MAKER &in)
{
    return new UIW_GROUP(in.Left(), in.Top(), in.Width(20), in.Height(4), in.Text().c_str(),
                         in.Flags("winf", "WINF_"), in.ObjectFlags());
}

// [3] Makers of the windows, lists, menus, bars, notebook and table -------------------------

// The compare-function name a window stores; the service's user table resolves it.
void SetCompareName(const MAKER &in, UIW_WINDOW *window)
{
    // Read before the early return, so compare= counts as used even when it is empty; an empty
    // name leaves the window's present one in place.
    const std::u16string name = in.String("compare");
    if (name.empty()) return;
    // The window's earlier name is freed with delete[] before the new copy takes its place, so the
    // field must hold null or an array from new[].
    delete[] window->compareFunctionName;
    window->compareFunctionName = DuplicateText(name.c_str());
}

UI_WINDOW_OBJECT *MakeWindow(const MAKER &in)
{
    auto *window = new UIW_WINDOW(in.Left(), in.Top(), in.Width(40), in.Height(10), in.ObjectFlags(),
                                  in.AdvancedFlags());
    // The constructor call takes no window flags, so they are added afterwards with OR, which
    // keeps those the constructor set.
    window->windowFlags |= in.Flags("winf", "WINF_");
    SetCompareName(in, window);
    return window;
}

UI_WINDOW_OBJECT *MakeComboBox(const MAKER &in)
{
    auto *combo = new UIW_COMBO_BOX(in.Left(), in.Top(), in.Width(20), in.Height(5), nullptr,
                                    in.Flags("winf", "WINF_"), in.ObjectFlags(), in.AdvancedFlags());
    SetCompareName(in, combo);
    return combo;
}

UI_WINDOW_OBJECT *MakeVtList(const MAKER &in)
{
    auto *list = new UIW_VT_LIST(in.Left(), in.Top(), in.Width(20), in.Height(5), nullptr,
                                 in.Flags("winf", "WINF_"), in.ObjectFlags(), in.AdvancedFlags());
    SetCompareName(in, list);
    return list;
}

UI_WINDOW_OBJECT *MakeHzList(const MAKER &in)
{
    // These are the cell sizes when cell= is absent, since Pair then leaves both untouched.
    std::int16_t cellWidth = 10, cellHeight = 1;
    in.Pair("cell", cellWidth, cellHeight);
    auto *list = new UIW_HZ_LIST(in.Left(), in.Top(), in.Width(40), in.Height(3), cellWidth, cellHeight, nullptr,
                                 in.Flags("winf", "WINF_"), in.ObjectFlags(), in.AdvancedFlags());
    SetCompareName(in, list);
    return list;
}

// The default object flags apply only when objf= is absent. A given objf= replaces all three, so a
// bar that should keep its border must name OBJF_BORDER again.
UI_WINDOW_OBJECT *MakePullDownMenu(const MAKER &in)
{
    // A menu bar takes the top line across the window, as the library's own bars do.
    return new UIW_PULL_DOWN_MENU(in.Int16("indent", 1),
                                  in.Flags("objf", "OBJF_", OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION),
                                  in.AdvancedFlags());
}

// An item without a drop-down is a command: BTF_POST_VALUE among its button flags makes
// choosing it post its value.
UI_WINDOW_OBJECT *MakePullDownItem(const MAKER &in)
{
    auto *item = new UIW_PULL_DOWN_ITEM(in.Text().c_str(), in.Flags("mitf", "MITF_"), nullptr, in.Int16("value", 0));
    // Added with OR after construction, because the constructor takes only the menu item flags and
    // the value.
    item->buttonFlags |= in.Flags("btf", "BTF_");
    return item;
}

UI_WINDOW_OBJECT *MakePopUpMenu(const MAKER &in)
{
    return new UIW_POP_UP_MENU(in.Left(), in.Top(), in.Flags("winf", "WINF_"), in.ObjectFlags(), in.AdvancedFlags());
}

UI_WINDOW_OBJECT *MakePopUpItem(const MAKER &in)
{
    const std::u16string text = in.Text();
    const std::uint16_t menuItemFlags = in.Flags("mitf", "MITF_");
    const std::uint16_t buttonFlags = in.Flags("btf", "BTF_");
    const std::int16_t value = in.Int16("value", 0);
    // Either attribute selects the constructor with a position; the missing one falls back, to 0,0
    // for at= or to a width of 20 for size=. With neither, the item is made without a place of its
    // own.
    if (in.Has("at") || in.Has("size"))
        return new UIW_POP_UP_ITEM(in.Left(), in.Top(), in.Width(20), text.c_str(), menuItemFlags, buttonFlags,
                                   in.ObjectFlags(), nullptr, value);
    return new UIW_POP_UP_ITEM(text.c_str(), menuItemFlags, buttonFlags, in.ObjectFlags(), nullptr, value);
}

UI_WINDOW_OBJECT *MakeScrollBar(const MAKER &in)
{
    const std::uint16_t scrollFlags = in.Flags("scrf", "SCRF_");
    const ATTRIBUTE *scroll = in.Get("scroll");
    // The constructor without a state takes no advanced flags either; those from obja= are added
    // later by SetCommon.
    if (!scroll)
        return new UIW_SCROLL_BAR(in.Left(), in.Top(), in.Width(1), in.Height(1), scrollFlags, in.ObjectFlags());
    UI_SCROLL_STATE state = {};
    // The order of these pointers is the order of the numbers in scroll=. With 0,0,9,5,1 the
    // current and minimum values are 0, the maximum 9, showing 5 and delta 1.
    std::int16_t *parts[] = {&state.current, &state.minimum, &state.maximum, &state.showing, &state.delta};
    std::size_t start = 0;
    for (std::int16_t *part : parts)
    {
        // The start test in the condition below must come first: substr throws when its position
        // lies beyond the end, which happens once the numbers run out before the fifth part.
        const std::size_t end = scroll->value.find(',', start);
        std::int32_t value = 0;
        if (start > scroll->value.size() ||
            !ParseLiteral(scroll->value.substr(start, end == std::string::npos ? std::string::npos : end - start), value) ||
            value < -32768 || value > 32767)
            in.node.Fail(*scroll, "scroll= is current,minimum,maximum,showing,delta");
        *part = static_cast<std::int16_t>(value);
        // One past the size marks the text as used up. A plain size would not do, because a
        // trailing comma also leaves start equal to size, and there an empty part still follows.
        start = end == std::string::npos ? scroll->value.size() + 1 : end + 1;
    }
    // After five parts start must lie beyond the end. A sixth number or a trailing comma leaves it
    // at or below the size and is refused.
    if (start <= scroll->value.size()) in.node.Fail(*scroll, "scroll= is current,minimum,maximum,showing,delta");
    return new UIW_SCROLL_BAR(in.Left(), in.Top(), in.Width(1), in.Height(1), state, scrollFlags, in.ObjectFlags(),
                              in.AdvancedFlags());
}

UI_WINDOW_OBJECT *MakeSpinControl(const MAKER &in)
{
    // Checked before anything is made, so that children[0] exists. The spin control takes its
    // field through the constructor, which is why its row is marked OWN and BuildObject adds
    // nothing to it.
    if (in.node.children.size() != 1) in.Fail("a spin control holds exactly one value field");
    // The field is built completely, with its class id, common attributes and number id, before
    // the control that holds it exists.
    UI_WINDOW_OBJECT *field = in.BuildChild(*in.node.children[0]);
    if (!field) in.Fail("a spin control holds exactly one value field");
    return new UIW_SPIN_CONTROL(in.Left(), in.Top(), in.Width(10), field, in.Int32("delta", 1),
                                in.Flags("winf", "WINF_"), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeNotebook(const MAKER &)
{
    return new UIW_NOTEBOOK();
}

UI_WINDOW_OBJECT *MakeToolBar(const MAKER &in)
{
    return new UIW_TOOL_BAR(in.Left(), in.Top(), in.Width(0), in.Height(1), in.Flags("winf", "WINF_"),
                            in.ObjectFlags(), in.AdvancedFlags());
}

UI_WINDOW_OBJECT *MakeStatusBar(const MAKER &in)
{
    // Only the height goes to the constructor; a position or width given in the description is
    // applied afterwards by SetCommon.
    return new UIW_STATUS_BAR(in.Height(1), in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeTable(const MAKER &in)
{
    return new UIW_TABLE(in.Left(), in.Top(), in.Width(40), in.Height(8), in.Int16("columns", 1),
                         in.Int16("recordsize", 0), in.Int16("maxrecords", 0), nullptr, 0, in.Flags("tblf", "TBLF_"),
                         in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeTableRecord(const MAKER &in)
{
    return new UIW_TABLE_RECORD(in.Width(20), in.Height(1), nullptr, in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeTableHeader(const MAKER &in)
{
    return new UIW_TABLE_HEADER(in.Flags("hdrf", "HDRF_"), in.Int16("recordsize", 0), in.Int16("maxrecords", 0),
                                nullptr, in.ObjectFlags());
}

UI_WINDOW_OBJECT *MakeGeometryManager(const MAKER &)
{
    // Made without its constraints. They need the window that holds the manager, which a maker
    // does not see, so BuildObject adds them from the parent's loop; the OWN mark in the table
    // keeps it from treating those lines as objects.
    return new UI_GEOMETRY_MANAGER();
}

// [4] Makers of the geometry constraints ----------------------------------------------------

// The object of the manager's window with number id name=, which must be made already.
UI_WINDOW_OBJECT *ConstrainedObject(const MAKER &in, UIW_WINDOW *window, const char *name, bool zeroIsParent)
{
    // With zeroIsParent, an absent attribute and an id of 0 both give null, which the caller takes
    // as the parent. Without it the attribute is required.
    const ATTRIBUTE *attribute = in.Get(name);
    if (!attribute)
    {
        if (zeroIsParent) return nullptr;
        in.Fail(std::string("a constraint needs ") + name + "= (a number id)");
    }
    std::uint16_t id = static_cast<std::uint16_t>(ParseNumber(in.node, *attribute, 0, 65535));
    if (id == 0 && zeroIsParent) return nullptr;
    // The query finds what the window already holds. BuildObject adds children in line order, so
    // an object listed after the geometry manager cannot be found yet.
    auto *found = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_NUMBER_ID, &id));
    if (!found)
        in.node.Fail(*attribute, std::string(name) + "=" + attribute->value +
                                     ": no object of that number id comes before the geometry manager");
    return found;
}

// Handles the lines below a geometry manager, which have no row in the class table. The window
// passed in is the one being built, against which the number ids are looked up.
UI_CONSTRAINT *MakeConstraint(const MAKER &in, UIW_WINDOW *window)
{
    const std::string &keyword = in.node.Keyword();
    if (!in.node.children.empty()) in.Fail("a constraint holds no lines");
    if (keyword == "attachment")
    {
        UI_WINDOW_OBJECT *object = ConstrainedObject(in, window, "object", false);
        UI_WINDOW_OBJECT *reference = ConstrainedObject(in, window, "to", true);
        const std::uint16_t flags = in.Flags("atch", "ATCH_");
        const std::int16_t offset = in.Int16("offset", 0);
        // A null reference means the parent, so the constructor without a reference object is
        // chosen.
        return reference ? new UI_ATTACHMENT(object, reference, flags, offset) : new UI_ATTACHMENT(object, flags, offset);
    }
    if (keyword == "dimension")
    {
        UI_WINDOW_OBJECT *object = ConstrainedObject(in, window, "object", false);
        return new UI_DIMENSION_CONSTRAINT(object, in.Flags("dimc", "DIMC_"), in.Int16("minimum", 0),
                                           in.Int16("maximum", 0));
    }
    if (keyword == "relative")
    {
        UI_WINDOW_OBJECT *object = ConstrainedObject(in, window, "object", false);
        // The denominator defaults to 1 and the numerator and offset to 0, so a line that gives
        // only numerator= describes a whole multiple.
        return new UI_RELATIVE_CONSTRAINT(object, in.Flags("relc", "RELC_"), in.Int16("numerator", 0),
                                          in.Int16("denominator", 1), in.Int16("offset", 0));
    }
    // Fail does not return, so no return statement follows.
    in.Fail("'" + keyword + "' is no constraint (attachment, dimension, relative)");
}

// [5] The table -----------------------------------------------------------------------------

const CLASS_ROW CLASSES[] = {
    {"window", ID_WINDOW, CHILDREN::ADD, MakeWindow},
    {"border", ID_BORDER, CHILDREN::NONE, MakeBorder},
    {"title", ID_TITLE, CHILDREN::NONE, MakeTitle},
    {"system_button", ID_SYSTEM_BUTTON, CHILDREN::ADD, MakeSystemButton},
    {"maximize_button", ID_MAXIMIZE_BUTTON, CHILDREN::NONE, MakeMaximizeButton},
    {"minimize_button", ID_MINIMIZE_BUTTON, CHILDREN::NONE, MakeMinimizeButton},
    {"button", ID_BUTTON, CHILDREN::NONE, MakeButton},
    {"check_box", ID_CHECK_BOX, CHILDREN::NONE, MakeCheckBox},
    {"radio_button", ID_RADIO_BUTTON, CHILDREN::NONE, MakeRadioButton},
    {"prompt", ID_PROMPT, CHILDREN::NONE, MakePrompt},
    {"string", ID_STRING, CHILDREN::NONE, MakeString},
    {"formatted_string", ID_FORMATTED_STRING, CHILDREN::NONE, MakeFormattedString},
    {"text", ID_TEXT, CHILDREN::ADD, MakeText},
    {"integer", ID_INTEGER, CHILDREN::NONE, MakeInteger},
    {"real", ID_REAL, CHILDREN::NONE, MakeReal},
    {"bignum", ID_BIGNUM, CHILDREN::NONE, MakeBignum},
    {"date", ID_DATE, CHILDREN::NONE, MakeDate},
    {"time", ID_TIME, CHILDREN::NONE, MakeTime},
    {"icon", ID_ICON, CHILDREN::NONE, MakeIcon},
    {"group", ID_GROUP, CHILDREN::ADD, MakeGroup},
    {"combo_box", ID_COMBO_BOX, CHILDREN::ADD, MakeComboBox},
    {"vt_list", ID_VT_LIST, CHILDREN::ADD, MakeVtList},
    {"hz_list", ID_HZ_LIST, CHILDREN::ADD, MakeHzList},
    {"pull_down_menu", ID_PULL_DOWN_MENU, CHILDREN::ADD, MakePullDownMenu},
    {"pull_down_item", ID_PULL_DOWN_ITEM, CHILDREN::ADD, MakePullDownItem},
    {"pop_up_menu", ID_POP_UP_MENU, CHILDREN::ADD, MakePopUpMenu},
    {"pop_up_item", ID_POP_UP_ITEM, CHILDREN::ADD, MakePopUpItem},
    {"scroll_bar", ID_SCROLL_BAR, CHILDREN::NONE, MakeScrollBar},
    {"spin_control", ID_SPIN_CONTROL, CHILDREN::OWN, MakeSpinControl},
    {"notebook", ID_NOTEBOOK, CHILDREN::ADD, MakeNotebook},
    {"tool_bar", ID_TOOL_BAR, CHILDREN::ADD, MakeToolBar},
    {"status_bar", ID_STATUS_BAR, CHILDREN::ADD, MakeStatusBar},
    {"table", ID_TABLE, CHILDREN::ADD, MakeTable},
    {"table_record", ID_TABLE_RECORD, CHILDREN::ADD, MakeTableRecord},
    {"table_header", ID_TABLE_HEADER, CHILDREN::ADD, MakeTableHeader},
    {"geometry_manager", ID_GEOMETRY_MANAGER, CHILDREN::OWN, MakeGeometryManager},
};

// Adds child to parent with the parent class's own AddObject; false when the class
// takes no children of that kind.
bool AddChild(UI_WINDOW_OBJECT *parent, UI_WINDOW_OBJECT *child)
{
    // The classes with a narrow choice of children are tested before UIW_WINDOW, so that one which
    // is also a window keeps its own limit. The kind of the child is tested first in each case, so
    // AddObject is not called with a child of the wrong class.
    if (auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(parent))
        return dynamic_cast<UIW_POP_UP_ITEM *>(child) && item->AddObject(child);
    if (auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(parent))
        return dynamic_cast<UIW_POP_UP_ITEM *>(child) && item->AddObject(child);
    if (auto *button = dynamic_cast<UIW_SYSTEM_BUTTON *>(parent))
        return dynamic_cast<UIW_POP_UP_ITEM *>(child) && button->AddObject(child);
    // A text field's content is its text: only its scroll bars go under it.
    if (auto *text = dynamic_cast<UIW_TEXT *>(parent))
        return dynamic_cast<UIW_SCROLL_BAR *>(child) && text->AddObject(child);
    // A window decides for itself; a null from its AddObject counts as a refusal, which
    // BuildObject reports on the child's line.
    if (auto *window = dynamic_cast<UIW_WINDOW *>(parent)) return window->AddObject(child) != nullptr;
    return false;
}

} // namespace

// Compares the keyword exactly, case included. The row belongs to a constant table, so the pointer
// stays valid and must not be freed.
const CLASS_ROW *FindClass(const std::string &keyword)
{
    for (const CLASS_ROW &row : CLASSES)
        if (keyword == row.keyword) return &row;
    return nullptr;
}

// [6] Building an object --------------------------------------------------------------------

UI_WINDOW_OBJECT *MAKER::BuildChild(const NODE &child) const
{
    // Passes on the same state, so the child's number id is checked against those of the whole
    // window and its help topics are resolved from the same names.
    return BuildObject(child, state);
}

namespace
{

// The attributes every object has, over what its constructor made.
void SetCommon(const MAKER &in, UI_WINDOW_OBJECT *object)
{
    // Flags are only added here: those the constructor set by itself stay, and a description
    // cannot clear them. ORing in flags that the constructor was already given changes nothing.
    object->flags |= in.ObjectFlags();
    object->advancedFlags |= in.AdvancedFlags();
    UI_RECT &area = object->relativeRegion;
    std::int16_t left = area.left, top = area.top;
    // A raw far edge (before the near edge, or after one that counts from the far side)
    // is the size the constructor was given: taken as an edge, a prompt whose width
    // follows its text (width 0) would reach to the screen's right edge.
    const auto size = [](std::int16_t nearEdge, std::int16_t farEdge) {
        // Turns an edge back into a size. A left edge of 2 and a right edge of 11 give 10; a left
        // edge of 5 with a right edge of 0 gives the raw 0; a left edge of -10 with 8 gives 8.
        return nearEdge >= 0 && farEdge >= nearEdge ? static_cast<std::int16_t>(farEdge - nearEdge + 1) : farEdge;
    };
    // Sizes are taken from the constructor's region before at= and size= are read, so a line that
    // gives only at= moves the object and keeps its size.
    std::int16_t width = size(area.left, area.right);
    std::int16_t height = size(area.top, area.bottom);
    // Both reads run on their own, ahead of the test, so that the second is not skipped when the
    // first succeeds.
    const bool placed = in.Pair("at", left, top);
    const bool sized = in.Pair("size", width, height);
    if (placed || sized)
    {
        // As the constructors store a region: a raw right or bottom edge where the left or
        // top edge, or the size, counts from the far side of the screen.
        area.left = left;
        area.top = top;
        // The reverse of the size function above. Left 5 and width 10 give a right edge of 14;
        // left -12 and width 10 store the raw 10; left 5 and width 0 store 0.
        area.right = static_cast<std::int16_t>(left >= 0 && width > 0 ? left + width - 1 : width);
        area.bottom = static_cast<std::int16_t>(top >= 0 && height > 0 ? top + height - 1 : height);
        // The two regions are kept equal; this happens only when a place or size was given,
        // otherwise both stay as the constructor left them.
        object->region = area;
    }
    if (const ATTRIBUTE *id = in.Get("numberid"))
    {
        const auto number = static_cast<std::uint16_t>(ParseNumber(in.node, *id, 0, 65535));
        // Zero and the ids from NUMID_FIRST_RESERVED upwards are not entered, so they may occur
        // more than once in a window.
        if (number != 0 && number < NUMID_FIRST_RESERVED)
        {
            // When the id is already there emplace leaves the entry alone and returns it, so the
            // message can give the line that used the id first.
            const auto [place, fresh] = in.state.numberIds.emplace(number, id->line);
            if (!fresh)
                in.node.Fail(*id, "number id " + std::to_string(number) + " is given twice in this window (line " +
                                      std::to_string(place->second) + ")");
        }
        object->numberId = number;
    }
    // Called only when stringid= is given, so that an object without one keeps what its
    // constructor set.
    if (in.Has("stringid")) object->SetStringId(in.String("stringid").c_str());
    if (const ATTRIBUTE *help = in.Get("help"))
    {
        // A topic name is tried first and a number second, so a topic whose name consists of
        // digits wins over the number. A word that is neither fails in ParseNumber.
        const auto topic = in.state.helpContexts.find(help->value);
        object->helpContext = topic != in.state.helpContexts.end()
                                  ? topic->second
                                  : static_cast<std::int16_t>(ParseNumber(in.node, *help, -32768, 32767));
    }
    for (const auto &[name, field] : {std::pair<const char *, TRV_ICHAR **>{"user", &object->userCallbackName},
                                      {"appobject", &object->appObjectName}})
    {
        // Skips an absent name, so the constructor's string is neither freed nor replaced.
        if (!in.Has(name)) continue;
        // The object owns these strings: the old one is freed before the pointer is overwritten
        // with a fresh copy.
        delete[] *field;
        *field = DuplicateText(in.String(name).c_str());
    }
    // Unlike the flags above, a given value replaces the old one outright; the object's present
    // value serves as fallback.
    object->appFlags = in.UInt16("appflags", object->appFlags);
    object->appStatus = in.UInt16("appstatus", object->appStatus);
}

} // namespace

// Builds one line and everything below it by recursion: maker, class id, common attributes,
// children, then the check for unread attributes. It throws on the first error, and the caller
// owns the object returned.
UI_WINDOW_OBJECT *BuildObject(const NODE &node, BUILD_STATE &state)
{
    const CLASS_ROW *row = FindClass(node.Keyword());
    if (!row) node.Fail("unknown class '" + node.Keyword() + "'");
    MAKER in(node, state);
    // Tested before the maker runs, and reported on the first nested line, where the mistake is.
    if (row->children == CHILDREN::NONE && !node.children.empty())
        node.children[0]->Fail("'" + node.Keyword() + "' holds no nested lines");
    // Held by a unique_ptr because many of the steps below can throw, and the half-built object
    // must then be freed.
    std::unique_ptr<UI_WINDOW_OBJECT> object(row->make(in));
    // A word after the keyword is the object's text (read by Text) or a window's name.
    const bool named = &node == state.resource;
    // Text looks up "text" whether or not it is given, so its presence among the used names shows
    // that the maker called it and has already checked the words.
    const bool readText = std::find(node.used.begin(), node.used.end(), "text") != node.used.end();
    if (!named && !readText && node.words.size() > 1)
        node.Fail("'" + node.Keyword() + "' takes no word '" + node.words[1].text + "'");
    // The top-level window may have its keyword and one name; a third word is refused.
    if (named && node.words.size() > 2)
        node.Fail("'" + node.Keyword() + "' takes one name, not '" + node.words[2].text + "'");
    // Overwrites what the constructor set, because several rows can share one class: a check box
    // and a plain button are both a UIW_BUTTON and differ here.
    object->objectId = row->classId;
    // Runs before the children are built, so a parent's number id is entered before theirs, and
    // its region is final when they are added.
    SetCommon(in, object.get());
    if (row->children == CHILDREN::ADD)
    {
        for (const auto &child : node.children)
        {
            // An object given for one display alone is left out of the other's file.
            if (const ATTRIBUTE *only = child->Attribute("only", state.display))
            {
                if (only->value != "text" && only->value != "graphics")
                    child->Fail(*only, "only= takes text or graphics, not '" + only->value + "'");
                // A skipped child is neither built nor checked, and its number id is not entered.
                // A text line and a graphics line may therefore carry the same id in one window.
                if (only->value != (state.display == DISPLAY::TEXT ? "text" : "graphics")) continue;
            }
            // This also makes the static_cast to UIW_WINDOW below valid, since a manager under any
            // other class has failed by then.
            if (child->Keyword() == "geometry_manager" && !dynamic_cast<UIW_WINDOW *>(object.get()))
                child->Fail("a geometry manager belongs to a window");
            // The child comes back complete, with its own children added and its attributes
            // checked, before the parent sees it.
            std::unique_ptr<UI_WINDOW_OBJECT> made(BuildObject(*child, state));
            if (auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(made.get()))
            {
                // Its constraints name the objects made before it.
                for (const auto &line : child->children)
                {
                    // Constraint lines do not pass through BuildObject, so they get their own
                    // MAKER here and their own check for unread attributes after the constraint is
                    // made.
                    MAKER constraint(*line, state);
                    manager->AddConstraint(MakeConstraint(constraint, static_cast<UIW_WINDOW *>(object.get())));
                    line->CheckAllUsed();
                }
            }
            // A refused child is still owned by made, so the exception frees it.
            if (!AddChild(object.get(), made.get()))
                child->Fail("'" + node.Keyword() + "' does not take '" + child->Keyword() + "'");
            // Given up only after the parent has accepted the child; releasing earlier would leak
            // it on a refusal, and not releasing would delete an object the parent holds.
            made.release();
        }
    }
    // Must come after the maker and SetCommon, since an attribute counts as known only once one of
    // them has asked for it. A misspelt name is caught here.
    node.CheckAllUsed();
    return object.release();
}
