#include "kernel/system/message_window.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/format.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/desktop.hpp"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <string>
#include <vector>

const TRV_ICHAR TWB_MESSAGE_WINDOW::_className[] = u"TWB_MESSAGE_WINDOW";

namespace
{

const TRV_BUILTIN_MESSAGE MESSAGE_WINDOW_MESSAGES[] = {
    {"", -1, ""},
    {"&OK", MSGWIN_OK, ""},
    {"&Yes", MSGWIN_YES, ""},
    {"&No", MSGWIN_NO, ""},
    {"&Abort", MSGWIN_ABORT, ""},
    {"&Retry", MSGWIN_RETRY, ""},
    {"&Ignore", MSGWIN_IGNORE, ""},
    {"&Cancel", MSGWIN_CANCEL, ""},
    {"&Help", MSGWIN_HELP, ""},
    {nullptr, 0, ""},
};

constexpr int HELP_BIT = 7;
constexpr int MASK_BITS = 16;
constexpr std::uint16_t TITLE_FLAGS = 5;
constexpr std::uint16_t ICON_FLAGS = 0x0401;
constexpr std::uint16_t BUTTON_FLAGS = BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE;
constexpr std::uint16_t ICON_COLUMNS = 6;

int CeilDivide(int value, int by)
{
    return (value + by - 1) / by;
}

int LineHeight(const UI_SCREEN &screen)
{
    return screen.cellHeight - screen.spaceAbove - screen.spaceBelow - (screen.textMode ? 0 : 4);
}

// The widest line and the height of the lines of text, in display units. A line ends at
// a line feed, a carriage return (with the line feed that follows it) or the end.
void MeasureMessage(UI_SCREEN &screen, const TRV_ICHAR *text, int &widest, int &height)
{
    const int lineHeight = LineHeight(screen);
    widest = height = 0;
    const TRV_ICHAR *position = text;
    while (true)
    {
        const TRV_ICHAR *end = position;
        while (*end && *end != u'\n' && *end != u'\r')
            ++end;
        const std::u16string line(position, end);
        widest = std::max<int>(widest, screen.MeasureTextWidth(line.c_str(), 1, 1));
        height += lineHeight;
        if (!*end) break;
        if (end[0] == u'\r' && end[1] == u'\n') ++end;
        position = end + 1;
    }
}

// The row of buttons, in cells: each button's width, the gap between two, the width of
// the buttons with their gaps, and the width of the window they ask for.
struct BUTTON_ROW
{
    int buttonWidth, gap, buttons, width;
};

BUTTON_ROW Row(int count, int buttonWidth, int gap, int margin)
{
    const int buttons = count * (buttonWidth + gap) - gap;
    return {buttonWidth, gap, std::max(0, buttons), buttons + margin};
}

// The buttons are at least ten cells wide, and two apart. On a screen too narrow for
// that row they get narrower, down to their widest text, then closer, a cell apart, with
// a narrower margin; a screen narrower than that cuts the row.
BUTTON_ROW ButtonRow(int count, int widestText, int columns)
{
    const int narrowest = widestText + 2;
    const BUTTON_ROW full = Row(count, std::max(10, widestText) + 2, 2, 7);
    if (full.width <= columns || count == 0) return full;
    for (const int gap : {2, 1})
    {
        const int margin = gap == 2 ? 7 : 5;
        const int fits = (columns - margin - (count - 1) * gap) / count;
        if (fits >= narrowest) return Row(count, std::min(fits, full.buttonWidth), gap, margin);
    }
    return Row(count, narrowest, 1, 5);
}

} // namespace

EVENT_TYPE TWB_MESSAGE_WINDOW::ReplyOf(int bit)
{
    return bit == HELP_BIT ? ACT_HELP : static_cast<EVENT_TYPE>(MSGWIN_REPLY_OK + bit);
}

const TRV_ICHAR *TWB_MESSAGE_WINDOW::ButtonText(int bit) const
{
    const std::int16_t number = static_cast<std::int16_t>(1u << bit);
    const TRV_ICHAR *text = language ? language->FindText(number) : nullptr;
    if (!text)
    {
        const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(_className);
        text = builtin ? builtin->FindText(number) : nullptr;
    }
    return text ? text : u"";
}

TWB_MESSAGE_WINDOW::TWB_MESSAGE_WINDOW(const TRV_ICHAR *title, const TRV_ICHAR *iconName, std::uint16_t buttonMask,
                                       std::uint16_t defaultButton, const TRV_ICHAR *format, ...)
    : UIW_WINDOW(0, 0, 0, 0, 0, MESSAGE_WINDOW_ADVANCED_FLAGS, 0)
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    if (!manager.FindBuiltin(_className)) manager.AddBuiltin(_className, MESSAGE_WINDOW_MESSAGES);
    language = TRV_LANGUAGE_MANAGER::ObtainLanguage(_className, nullptr);
    PushObjectId(ID_MESSAGE_WINDOW);
    objectId = ID_MESSAGE_WINDOW;

    UI_SCREEN *screen = display;
    const bool graphics = screen && !screen->textMode;

    AddObject(new UIW_BORDER(0));
    titled = title != nullptr;
    if (title)
    {
        AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
        AddObject(new UIW_TITLE(title, TITLE_FLAGS));
    }
    withIcon = graphics && iconName;
    if (withIcon) AddObject(new UIW_ICON(2, 1, iconName, nullptr, 0, ICON_FLAGS));

    if (TRV_ICHAR *formatted = new (std::nothrow) TRV_ICHAR[MESSAGE_SIZE])
    {
        std::va_list arguments;
        va_start(arguments, format);
        FormatTextV(formatted, MESSAGE_SIZE, format ? format : u"", arguments);
        va_end(arguments);
        message = formatted;
        delete[] formatted;
    }
    if (!screen) return;

    messageField = new UIW_TEXT(0, 0, 1, 1, message.c_str(), -1, WINF_NO_WRAP, OBJF_READ_ONLY);
    messageField->advancedFlags |= OBJA_NEVER_CURRENT;
    AddObject(messageField);
    for (int bit = 0; bit < MASK_BITS; ++bit)
    {
        const std::uint16_t value = static_cast<std::uint16_t>(1u << bit);
        if (!(buttonMask & value)) continue;
        const bool isDefault = value == defaultButton;
        auto *button = new UIW_BUTTON(
            0, 0, 1, ButtonText(bit),
            isDefault ? static_cast<std::uint16_t>(BUTTON_FLAGS | BTF_DEFAULT_BUTTON) : BUTTON_FLAGS,
            OBJF_CENTER, nullptr, static_cast<std::int16_t>(ReplyOf(bit)));
        if (isDefault) button->status |= OBJS_CURRENT;
        AddObject(button);
    }
    LayOut();
}

EVENT_TYPE TWB_MESSAGE_WINDOW::HandleEvent(const UI_EVENT &event)
{
    // Set up for a screen of another width (the terminal was resized while the window was
    // shown), the window is laid out for it afresh: a window laid out for the wider screen
    // would be cut off.
    if (event.eventType == SYS_SETUP && display && laidOutColumns != 0 &&
        laidOutColumns != display->ColumnsInCells())
        LayOut();
    return UIW_WINDOW::HandleEvent(event);
}

void TWB_MESSAGE_WINDOW::LayOut()
{
    UI_SCREEN &screen = *display;
    const bool graphics = !screen.textMode;
    const int cellWidth = std::max<int>(screen.cellWidth, 1);
    const int cellHeight = std::max<int>(screen.cellHeight, 1);
    const int columns = screen.ColumnsInCells();
    laidOutColumns = columns;

    int widest = 0, totalHeight = 0;
    MeasureMessage(screen, message.c_str(), widest, totalHeight);
    int textWidth = CeilDivide(widest, cellWidth) + 2;
    int textHeight = CeilDivide(totalHeight, cellHeight);

    std::vector<UI_WINDOW_OBJECT *> buttons;
    int widestText = 0;
    for (UI_LIST_NODE *node = first; node; node = node->next)
        if (auto *button = static_cast<UI_WINDOW_OBJECT *>(node); button->IsKindOf(ID_BUTTON))
        {
            buttons.push_back(button);
            const auto *text = static_cast<const TRV_ICHAR *>(button->Query(QUERY_GET_TEXT, nullptr, 0));
            widestText = std::max<int>(widestText, text ? screen.MeasureTextWidth(text, 1, 1) : 0);
        }
    const BUTTON_ROW row =
        ButtonRow(static_cast<int>(buttons.size()), CeilDivide(widestText, cellWidth), columns);

    // On a screen narrower than the window its lines ask for, the window takes the
    // screen's width (or its buttons') and the text wraps its words at the screen's: a
    // wider window would lose the ends of the message. Where even the narrowest buttons
    // are wider than the screen, the window, cut, starts at the screen's left edge, and
    // the message is still whole on the screen.
    const int iconColumns = withIcon ? ICON_COLUMNS : 0;
    const int fitting = columns - iconColumns - 4;
    const bool wraps = textWidth > fitting && fitting > 2;
    if (wraps)
    {
        textWidth = fitting;
        const int lines = UIW_TEXT::WrappedLines(screen, message.c_str(), textWidth * cellWidth);
        textHeight = CeilDivide(lines * LineHeight(screen), cellHeight);
    }
    const int width = std::max(iconColumns + textWidth + 4, row.width);
    const int height = textHeight + 6 - (graphics ? 1 : 0) - (titled ? 0 : 1);
    relativeRegion = {0, 0, static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(height - 1)};
    region = relativeRegion;
    if (auto *desktop = dynamic_cast<UI_DESKTOP *>(windowManager)) desktop->Center(this);

    const int textLeft = (iconColumns + 2) * cellWidth;
    messageField->relativeRegion = {
        static_cast<std::int16_t>(textLeft), static_cast<std::int16_t>(cellHeight),
        static_cast<std::int16_t>(textLeft + textWidth * cellWidth - 1),
        static_cast<std::int16_t>(cellHeight + textHeight * cellHeight + cellHeight / 2 - 1)};
    if (wraps)
        messageField->windowFlags &= ~WINF_NO_WRAP;
    else
        messageField->windowFlags |= WINF_NO_WRAP;
    if (graphics) messageField->status |= OBJS_CONVERTED;

    const std::int16_t line = static_cast<std::int16_t>(textHeight + (graphics ? 2 : 3));
    int column = (width - row.buttons) / 2;
    for (UI_WINDOW_OBJECT *button : buttons)
    {
        button->relativeRegion = {static_cast<std::int16_t>(column), line,
                                  static_cast<std::int16_t>(column + row.buttonWidth - 1), line};
        column += row.buttonWidth + row.gap;
    }
}

TWB_MESSAGE_WINDOW::~TWB_MESSAGE_WINDOW()
{
    if (language) TRV_LANGUAGE_MANAGER::Instance().Release(language);
}
