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
    if (title)
    {
        AddObject(UIW_SYSTEM_BUTTON::CreateStandard());
        AddObject(new UIW_TITLE(title, TITLE_FLAGS));
    }
    const bool icon = graphics && iconName;
    if (icon) AddObject(new UIW_ICON(2, 1, iconName, nullptr, 0, ICON_FLAGS));

    TRV_ICHAR *message = new (std::nothrow) TRV_ICHAR[MESSAGE_SIZE];
    if (message)
    {
        std::va_list arguments;
        va_start(arguments, format);
        FormatTextV(message, MESSAGE_SIZE, format ? format : u"", arguments);
        va_end(arguments);
    }
    if (!screen)
    {
        delete[] message;
        return;
    }

    const int cellWidth = std::max<int>(screen->cellWidth, 1);
    const int cellHeight = std::max<int>(screen->cellHeight, 1);
    int widest = 0, totalHeight = 0;
    MeasureMessage(*screen, message ? message : u"", widest, totalHeight);
    int textWidth = CeilDivide(widest, cellWidth) + 2;
    int textHeight = CeilDivide(totalHeight, cellHeight);

    int widestButton = 10 * cellWidth, buttons = 0;
    for (int bit = 0; bit < MASK_BITS; ++bit)
        if (buttonMask & (1u << bit))
        {
            ++buttons;
            widestButton = std::max<int>(widestButton, screen->MeasureTextWidth(ButtonText(bit), 1, 1));
        }
    const int buttonWidth = CeilDivide(widestButton, cellWidth) + 2;

    // On a screen narrower than the window its lines ask for, the window takes the
    // screen's width (or its buttons') and the text wraps its words at what is left: a
    // wider window would lose the ends of the message.
    const int iconColumns = icon ? ICON_COLUMNS : 0;
    const int buttonsWidth = (buttonWidth + 2) * buttons + 5;
    const int fitting = std::max(screen->columns / cellWidth, buttonsWidth) - iconColumns - 4;
    const bool wraps = message && textWidth > fitting && fitting > 2;
    if (wraps)
    {
        textWidth = fitting;
        const int lines = UIW_TEXT::WrappedLines(*screen, message, textWidth * cellWidth);
        textHeight = CeilDivide(lines * LineHeight(*screen), cellHeight);
    }
    const int width = std::max(iconColumns + textWidth + 4, buttonsWidth);
    const int height = textHeight + 6 - (graphics ? 1 : 0) - (title ? 0 : 1);
    relativeRegion = {0, 0, static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(height - 1)};
    region = relativeRegion;
    if (auto *desktop = dynamic_cast<UI_DESKTOP *>(windowManager)) desktop->Center(this);

    const int textLeft = (iconColumns + 2) * cellWidth;
    auto *text = new UIW_TEXT(static_cast<std::int16_t>(textLeft), static_cast<std::int16_t>(cellHeight),
                              static_cast<std::int16_t>(textWidth * cellWidth),
                              static_cast<std::int16_t>(textHeight * cellHeight + cellHeight / 2),
                              message ? message : u"", -1, wraps ? 0 : WINF_NO_WRAP, OBJF_READ_ONLY);
    delete[] message;
    if (graphics) text->status |= OBJS_CONVERTED;
    text->advancedFlags |= OBJA_NEVER_CURRENT;
    AddObject(text);

    const int line = textHeight + (graphics ? 2 : 3);
    int column = (width - (buttonWidth + 2) * buttons) / 2 + 1;
    for (int bit = 0; bit < MASK_BITS; ++bit)
    {
        const std::uint16_t value = static_cast<std::uint16_t>(1u << bit);
        if (!(buttonMask & value)) continue;
        const bool isDefault = value == defaultButton;
        auto *button = new UIW_BUTTON(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line),
                                      static_cast<std::int16_t>(buttonWidth), ButtonText(bit),
                                      isDefault ? static_cast<std::uint16_t>(BUTTON_FLAGS | BTF_DEFAULT_BUTTON)
                                                : BUTTON_FLAGS,
                                      OBJF_CENTER, nullptr, static_cast<std::int16_t>(ReplyOf(bit)));
        if (isDefault) button->status |= OBJS_CURRENT;
        AddObject(button);
        column += buttonWidth + 2;
    }
}

TWB_MESSAGE_WINDOW::~TWB_MESSAGE_WINDOW()
{
    if (language) TRV_LANGUAGE_MANAGER::Instance().Release(language);
}
