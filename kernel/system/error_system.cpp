// The error reporter's formatted reports and the library's error window.
#include "kernel/system/error_system.hpp"

#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/icon.hpp"
#include "controls/popup_item.hpp"
#include "controls/system_button.hpp"
#include "controls/text.hpp"
#include "controls/title.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/text/format.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/system/hardware.hpp"
#include "kernel/system/program.hpp"
#include "kernel/window/window.hpp"
#include "kernel/window/window_manager.hpp"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <string>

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

// Where the error window and its members go, in cells. On a screen narrower than the
// window's 43 cells the window takes the screen's width and the message field loses what
// the window lost, so the message wraps into more lines; a window taller than the screen
// takes its height. So the window is always wholly on the screen.
struct ERROR_LAYOUT
{
    int left, top, width, height;
    int textColumn, textWidth, textHeight;
    int buttonWidth, buttonLine;
    int buttonColumns[2];
};

ERROR_LAYOUT Layout(UI_SCREEN &screen, const UIW_WINDOW &windows, const TRV_ICHAR *text, int buttons)
{
    const bool textDisplay = screen.textMode != 0;
    const int cellWidth = screen.cellWidth > 0 ? screen.cellWidth : 1;
    const int cellHeight = screen.cellHeight > 0 ? screen.cellHeight : 1;
    const int screenColumns = std::max(1, screen.ColumnsInCells());
    const int screenLines = std::max(1, screen.lines / cellHeight);

    ERROR_LAYOUT layout{};
    layout.width = std::min<int>(WINDOW_WIDTH, screenColumns);
    const int narrower = WINDOW_WIDTH - layout.width;
    layout.textColumn = textDisplay ? 2 : 8;
    layout.textWidth = std::max(1, (textDisplay ? TEXT_LINE_CELLS : GRAPHIC_LINE_CELLS) - narrower);

    // The message's lines at the field's width, one more per line feed.
    const int lineWidth = textDisplay ? layout.textWidth : layout.textWidth * cellWidth;
    // As many as the field breaks its words into at least: a line that wraps early leaves
    // room unused, and a message measured by its whole width alone would lose its end.
    const int lines = std::max(screen.MeasureTextWidth(text, windows.screenId, windows.font) / lineWidth + 1,
                               UIW_TEXT::WrappedLines(screen, text, lineWidth) - LineFeeds(text));
    int height = 6 + LineFeeds(text);
    if (textDisplay)
        height += lines;
    else
        height += (screen.MeasureTextHeight(text, 1, 1) + screen.spaceAbove + screen.spaceBelow) * lines /
                      cellHeight +
                  1;
    layout.height = std::min(height, screenLines);
    layout.left = (screenColumns - layout.width) / 2;
    layout.top = (screenLines - layout.height) / 2;
    layout.textHeight = std::max(1, layout.height - (textDisplay ? 6 : 5));
    layout.buttonLine = std::max(0, layout.height - 3);

    layout.buttonWidth = 12;
    if (narrower == 0)
    {
        layout.buttonColumns[0] = buttons == 2 ? 8 : 15;
        layout.buttonColumns[1] = 24;
        return layout;
    }
    // Narrower: the buttons share the inside of the frame evenly.
    const int inside = std::max(1, layout.width - 2);
    layout.buttonWidth = std::clamp((inside - (buttons + 1)) / buttons, 1, 12);
    const int space = std::max(0, (inside - buttons * layout.buttonWidth) / (buttons + 1));
    for (int i = 0; i < buttons; ++i)
        layout.buttonColumns[i] = space + i * (layout.buttonWidth + space);
    return layout;
}

std::int16_t Cells(int value)
{
    return static_cast<std::int16_t>(value);
}

UI_RECT Place(int left, int top, int width, int height)
{
    return {Cells(left), Cells(top), Cells(left + width - 1), Cells(top + height - 1)};
}

// The error window, laid out again when it is set up on a screen of another width (the
// terminal was resized while it was shown): laid out for the wider screen it would be
// cut off.
class ERROR_WINDOW : public UIW_WINDOW
{
public:
    ERROR_WINDOW(const ERROR_LAYOUT &layout, const UIW_WINDOW &windows, const TRV_ICHAR *text, int buttons)
        : UIW_WINDOW(Cells(layout.left), Cells(layout.top), Cells(layout.width), Cells(layout.height), 0,
                     WINDOW_ADVANCED_FLAGS, 0),
          windows(windows), text(text), buttons(buttons),
          laidOutColumns(display ? display->ColumnsInCells() : 0)
    {
    }

    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == SYS_SETUP && display && message && display->ColumnsInCells() != laidOutColumns)
            LayOut(Layout(*display, windows, text, buttons));
        return UIW_WINDOW::HandleEvent(event);
    }

    UIW_TEXT *message = nullptr;             // among the children, which own them
    UI_WINDOW_OBJECT *buttonObjects[2] = {}; // OK, and Cancel for a question

private:
    void LayOut(const ERROR_LAYOUT &layout)
    {
        laidOutColumns = display->ColumnsInCells();
        relativeRegion = region = Place(layout.left, layout.top, layout.width, layout.height);
        message->relativeRegion = Place(layout.textColumn, 1, layout.textWidth, layout.textHeight);
        for (int i = 0; i < buttons; ++i)
            if (buttonObjects[i])
                buttonObjects[i]->relativeRegion =
                    Place(layout.buttonColumns[i], layout.buttonLine, layout.buttonWidth, 1);
    }

    const UIW_WINDOW &windows;
    const TRV_ICHAR *text; // the caller's, for as long as the window is shown
    int buttons;
    int laidOutColumns;
};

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
    const ERROR_LAYOUT layout = Layout(*screen, *windows, text, okCancel ? 2 : 1);

    ERROR_WINDOW *window = new ERROR_WINDOW(layout, *windows, text, okCancel ? 2 : 1);
    UIW_BORDER *border = new UIW_BORDER(0);
    UIW_SYSTEM_BUTTON *systemButton = new UIW_SYSTEM_BUTTON(std::uint16_t{0});
    systemButton->AddObject(new UIW_POP_UP_ITEM(Text(TEXT_MOVE), MITF_MOVE, BTF_FLAT, 0));
    systemButton->AddObject(new UIW_POP_UP_ITEM(Text(TEXT_CLOSE), MITF_CLOSE, BTF_FLAT, 0));
    UIW_TITLE *titleBar = new UIW_TITLE(title ? title : Text(TEXT_TITLE), TITLE_FLAGS);
    border->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    systemButton->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    titleBar->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    window->AddObject(border);
    window->AddObject(systemButton);
    window->AddObject(titleBar);

    if (textDisplay)
        window->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    else
        window->AddObject(new UIW_ICON(2, 1, Text(TEXT_ICON), nullptr, 0, ICON_FLAGS));
    UIW_TEXT *message = new UIW_TEXT(Cells(layout.textColumn), 1, Cells(layout.textWidth),
                                     Cells(layout.textHeight), text, -1, 0, OBJF_READ_ONLY);
    if (textDisplay) message->paletteMap = UI_WINDOW_OBJECT::errorPaletteMap;
    window->AddObject(message);
    message->advancedFlags |= OBJA_NEVER_CURRENT;
    window->message = message;

    const std::int16_t buttonLine = Cells(layout.buttonLine);
    const std::int16_t buttonWidth = Cells(layout.buttonWidth);
    window->buttonObjects[0] =
        new UIW_BUTTON(Cells(layout.buttonColumns[0]), buttonLine, buttonWidth, Text(TEXT_OK), BUTTON_FLAGS,
                       OBJF_CENTER, nullptr, ERROR_WINDOW_OK);
    window->AddObject(window->buttonObjects[0]);
    if (okCancel)
    {
        window->buttonObjects[1] =
            new UIW_BUTTON(Cells(layout.buttonColumns[1]), buttonLine, buttonWidth, Text(TEXT_CANCEL),
                           BUTTON_FLAGS, OBJF_CENTER, nullptr, ERROR_WINDOW_CANCEL);
        window->AddObject(window->buttonObjects[1]);
    }

    desktop->AddObject(window);
    // Closes the updates its callers left open (a report made while a window and the
    // windows around it draw), so that the window is seen; their own EndUpdate calls
    // then find none open.
    for (std::int16_t open = screen->OpenUpdates(); open > 0; --open)
        screen->EndUpdate(0);

    EVENT_TYPE code = 0;
    UI_DISPLAY_FOLLOWER follower;
    // The release of a press made before the report (the press that took the focus from
    // a field whose value was refused) belongs to what was pressed: it is kept back and
    // handed on when the report is answered with OK, so that the press still ends there.
    // A report cancelled or closed drops it, as the press that caused it is dropped.
    bool pressed = false;
    bool releaseKept = false;
    UI_EVENT keptRelease;
    do
    {
        UI_EVENT event;
        if (input->FetchEvent(event, 0) != 0 && HostEnded()) break;
        follower.Follow();
        if (event.eventType == ERROR_WINDOW_OK || event.eventType == ERROR_WINDOW_CANCEL)
        {
            windows->RemoveObject(window);
            code = event.eventType;
            continue;
        }
        if (event.eventType == DEV_MOUSE)
        {
            const EVENT_TYPE mouse = window->TranslateEvent(event, ID_WINDOW_OBJECT, true);
            if (mouse == ACT_PRESS_BEGIN || mouse == ACT_ALT_PRESS_BEGIN) pressed = true;
            if ((mouse == ACT_PRESS_END || mouse == ACT_ALT_PRESS_END) && !pressed && !releaseKept)
            {
                keptRelease = event;
                releaseKept = true;
                continue;
            }
        }
        code = desktop->HandleEvent(event);
    } while (code != ERROR_WINDOW_OK && Listed(*windows, window));

    windows->RemoveObject(window);
    delete window;
    if (releaseKept && code == ERROR_WINDOW_OK) input->PostEvent(keptRelease, POST_AT_FRONT);
    return okCancel && code == ERROR_WINDOW_OK ? ERROR_OK_CANCEL : 0;
}
