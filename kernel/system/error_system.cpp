// The error reporter's formatted reports and the library's error window.
#include "kernel/system/error_system.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/format.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/window/window.hpp"
#include "kernel/window/window_manager.hpp"

#include <cstdarg>
#include <new>

// ---------------------------------------------------------------------------------------
// UI_ERROR_REPORTER
// ---------------------------------------------------------------------------------------

namespace
{

std::int16_t ReportFormattedV(UI_ERROR_REPORTER &reporter, UI_WINDOW_MANAGER *desktop, const TRV_ICHAR *title,
                              std::uint16_t flags, const TRV_ICHAR *format, std::va_list arguments)
{
    TRV_ICHAR *buffer = new (std::nothrow) TRV_ICHAR[UI_ERROR_REPORTER::FORMATTED_SIZE];
    if (!buffer) return 0;
    FormatTextV(buffer, UI_ERROR_REPORTER::FORMATTED_SIZE, format, arguments);
    const std::int16_t answer = reporter.Report(desktop, flags, buffer, title);
    delete[] buffer;
    return answer;
}

} // namespace

std::int16_t UI_ERROR_REPORTER::ReportFormatted(UI_WINDOW_MANAGER *desktop, std::uint16_t flags,
                                                const TRV_ICHAR *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::int16_t answer = ReportFormattedV(*this, desktop, nullptr, flags, format, arguments);
    va_end(arguments);
    return answer;
}

std::int16_t UI_ERROR_REPORTER::ReportFormattedTitled(UI_WINDOW_MANAGER *desktop, const TRV_ICHAR *title,
                                                      std::uint16_t flags, const TRV_ICHAR *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::int16_t answer = ReportFormattedV(*this, desktop, title, flags, format, arguments);
    va_end(arguments);
    return answer;
}

// ---------------------------------------------------------------------------------------
// UI_ERROR_SYSTEM
// ---------------------------------------------------------------------------------------

const TRV_ICHAR UI_ERROR_SYSTEM::_className[] = u"UI_ERROR_SYSTEM";

namespace
{

const TRV_BUILTIN_MESSAGE ERROR_SYSTEM_MESSAGES[] = {
    {"", -1, ""},
    {"Error", UI_ERROR_SYSTEM::TEXT_TITLE, ""},
    {"&OK", UI_ERROR_SYSTEM::TEXT_OK, ""},
    {"&Cancel", UI_ERROR_SYSTEM::TEXT_CANCEL, ""},
    {"ASTERISK", UI_ERROR_SYSTEM::TEXT_ICON, ""},
    {"&Move", UI_ERROR_SYSTEM::TEXT_MOVE, ""},
    {"&Close\tAlt+F4", UI_ERROR_SYSTEM::TEXT_CLOSE, ""},
    {nullptr, 0, ""},
};

constexpr std::int16_t WINDOW_WIDTH = 43;
constexpr std::int16_t TEXT_LINE_CELLS = 38;    // a message line on the text display
constexpr std::int16_t GRAPHIC_LINE_CELLS = 30; // and on the graphics display
constexpr std::uint16_t WINDOW_ADVANCED_FLAGS = OBJA_NO_DELETE | OBJA_NO_SIZE | OBJA_MODAL;
constexpr std::uint16_t BUTTON_FLAGS = BTF_NO_LATCH | BTF_FIT_HEIGHT | BTF_POST_VALUE;
constexpr std::uint16_t ICON_FLAGS = 0x0401;
constexpr std::uint16_t TITLE_FLAGS = 5;

int LineFeeds(const TRV_ICHAR *text)
{
    int count = 0;
    for (; *text; ++text)
        count += *text == u'\n';
    return count;
}

bool Listed(const UIW_WINDOW &windows, const UI_WINDOW_OBJECT *window)
{
    for (const UI_LIST_NODE *node = windows.first; node; node = node->next)
        if (node == window) return true;
    return false;
}

} // namespace

UI_ERROR_SYSTEM::UI_ERROR_SYSTEM()
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    if (!manager.FindBuiltin(_className)) manager.AddBuiltin(_className, ERROR_SYSTEM_MESSAGES);
    language = TRV_LANGUAGE_MANAGER::ObtainLanguage(_className, nullptr);
}

UI_ERROR_SYSTEM::~UI_ERROR_SYSTEM()
{
    if (language) TRV_LANGUAGE_MANAGER::Instance().Release(language);
}

const TRV_ICHAR *UI_ERROR_SYSTEM::Text(std::int16_t number) const
{
    const TRV_ICHAR *text = language ? language->FindText(number) : nullptr;
    if (!text)
    {
        const TRV_LANGUAGE *builtin = TRV_LANGUAGE_MANAGER::Instance().FindBuiltin(_className);
        text = builtin ? builtin->FindText(number) : nullptr;
    }
    return text ? text : u"";
}

std::int16_t UI_ERROR_SYSTEM::Report(UI_WINDOW_MANAGER *desktop, std::uint16_t flags, const TRV_ICHAR *text,
                                     const TRV_ICHAR *title)
{
    SpeakerTone();
    // The window manager's window side: its list of windows and RemoveObject.
    UIW_WINDOW *windows = dynamic_cast<UIW_WINDOW *>(desktop);
    UI_SCREEN *screen = UI_WINDOW_OBJECT::display;
    UI_INPUT_MANAGER *input = globalInputManager;
    if (!desktop || !text || !windows || !screen || !input) return 0;
    const bool textDisplay = screen->textMode != 0;
    const bool okCancel = (flags & ERROR_OK_CANCEL) != 0;

    // The size: the message's lines at the display's line width, one more per line feed.
    const std::int16_t cellWidth = screen->cellWidth > 0 ? screen->cellWidth : 1;
    const std::int16_t cellHeight = screen->cellHeight > 0 ? screen->cellHeight : 1;
    const int lineWidth = textDisplay ? TEXT_LINE_CELLS : GRAPHIC_LINE_CELLS * cellWidth;
    const int lines = screen->MeasureTextWidth(text, windows->screenId, windows->font) / lineWidth + 1;
    int height = 6 + LineFeeds(text);
    if (textDisplay)
        height += lines;
    else
        height += (screen->MeasureTextHeight(text, 1, 1) + screen->spaceAbove + screen->spaceBelow) * lines /
                      cellHeight +
                  1;
    const int left = (screen->columns / cellWidth - WINDOW_WIDTH) / 2;
    const int top = (screen->lines / cellHeight - height) / 2;

    UIW_WINDOW *window = new UIW_WINDOW(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                        WINDOW_WIDTH, static_cast<std::int16_t>(height), 0,
                                        WINDOW_ADVANCED_FLAGS, 0);
    UIW_BORDER *border = new UIW_BORDER(0);
    UIW_TITLE *titleBar = new UIW_TITLE(title ? title : Text(TEXT_TITLE), TITLE_FLAGS);
    border->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    titleBar->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    window->AddObject(border);
    // The system button goes here, between the border and the title: its menu has
    // TEXT_MOVE (MITF_MOVE) and TEXT_CLOSE (MITF_CLOSE), both BTF_FLAT, in the error
    // palette map.
    window->AddObject(titleBar);

    UIW_TEXT *message;
    if (textDisplay)
    {
        window->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
        message = new UIW_TEXT(2, 1, TEXT_LINE_CELLS, static_cast<std::int16_t>(height - 6), text, -1, 0,
                               OBJF_READ_ONLY);
        message->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    }
    else
    {
        window->AddObject(new UIW_ICON(2, 1, Text(TEXT_ICON), nullptr, 0, ICON_FLAGS));
        message = new UIW_TEXT(8, 1, GRAPHIC_LINE_CELLS, static_cast<std::int16_t>(height - 5), text, -1, 0,
                               OBJF_READ_ONLY);
    }
    window->AddObject(message);
    message->advancedFlags |= OBJA_NEVER_CURRENT;

    const std::int16_t buttonLine = static_cast<std::int16_t>(height - 3);
    if (okCancel)
    {
        window->AddObject(new UIW_BUTTON(8, buttonLine, 12, Text(TEXT_OK), BUTTON_FLAGS, OBJF_CENTER, nullptr,
                                         ERROR_WINDOW_OK));
        window->AddObject(new UIW_BUTTON(24, buttonLine, 12, Text(TEXT_CANCEL), BUTTON_FLAGS, OBJF_CENTER,
                                         nullptr, ERROR_WINDOW_CANCEL));
    }
    else
        window->AddObject(new UIW_BUTTON(15, buttonLine, 12, Text(TEXT_OK), BUTTON_FLAGS, OBJF_CENTER, nullptr,
                                         ERROR_WINDOW_OK));

    desktop->AddObject(window);
    // Closes an update level a caller left open, so that the window is seen.
    screen->EndUpdate(0);

    EVENT_TYPE code = 0;
    do
    {
        UI_EVENT event;
        input->FetchEvent(event, 0);
        if (event.eventType == ERROR_WINDOW_OK || event.eventType == ERROR_WINDOW_CANCEL)
        {
            windows->RemoveObject(window);
            code = event.eventType;
        }
        else
            code = desktop->HandleEvent(event);
    } while (code != ERROR_WINDOW_OK && Listed(*windows, window));

    windows->RemoveObject(window);
    delete window;
    return okCancel && code == ERROR_WINDOW_OK ? ERROR_OK_CANCEL : 0;
}
