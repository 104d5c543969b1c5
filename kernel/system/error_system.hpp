// The error interface of the window objects: a field that refuses its value, like every
// other user error, reports it through the one reporter in UI_WINDOW_OBJECT::errorSystem
// (null: nothing is reported). The library's error window derives from it and shows the
// text in a modal window with "&OK" and, on request, "&Cancel".
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

class TRV_LANGUAGE;
class UI_WINDOW_MANAGER;

// Flag of Report: the window offers OK and Cancel; also the answer when OK was chosen.
inline constexpr std::uint16_t ERROR_OK_CANCEL = 0x0020;

class UI_ERROR_REPORTER
{
public:
    // Formatted reports are cut at this many characters, the terminator included.
    static constexpr int FORMATTED_SIZE = 1024;

    UI_ERROR_REPORTER() = default;
    virtual ~UI_ERROR_REPORTER() = default;
    UI_ERROR_REPORTER(const UI_ERROR_REPORTER &) = delete;
    UI_ERROR_REPORTER &operator=(const UI_ERROR_REPORTER &) = delete;

    // Shows text over desktop with title (null: the reporter's own). ERROR_OK_CANCEL only
    // when flags has it and the user chose OK; 0 in every other case.
    virtual std::int16_t Report(UI_WINDOW_MANAGER *desktop, std::uint16_t flags, const TRV_ICHAR *text,
                                const TRV_ICHAR *title) = 0;

    // Report of the arguments formatted by format (FormatText), without a title.
    std::int16_t ReportFormatted(UI_WINDOW_MANAGER *desktop, std::uint16_t flags, const TRV_ICHAR *format,
                                 ...);
    // The same with a title.
    std::int16_t ReportFormattedTitled(UI_WINDOW_MANAGER *desktop, const TRV_ICHAR *title, std::uint16_t flags,
                                       const TRV_ICHAR *format, ...);
};

// The library's reporter: a beep, then a modal window in front of the desktop with the
// text, "&OK" and with ERROR_OK_CANCEL "&Cancel", answered in its own event loop over
// the global input manager and removed again. Its texts are those of the class
// "UI_ERROR_SYSTEM" in the current language.
class UI_ERROR_SYSTEM : public UI_ERROR_REPORTER
{
public:
    // Numbers of the class's texts.
    static constexpr std::int16_t TEXT_TITLE = 0;
    static constexpr std::int16_t TEXT_OK = 1;
    static constexpr std::int16_t TEXT_CANCEL = 2;
    static constexpr std::int16_t TEXT_ICON = 3;
    static constexpr std::int16_t TEXT_MOVE = 4;
    static constexpr std::int16_t TEXT_CLOSE = 5;

    // The first construction of the run registers the "en" texts; every one obtains the
    // current language of the class.
    UI_ERROR_SYSTEM();
    // Releases the language.
    ~UI_ERROR_SYSTEM() override;

    // Null desktop or text: 0, after the beep, without a window.
    std::int16_t Report(UI_WINDOW_MANAGER *desktop, std::uint16_t flags, const TRV_ICHAR *text,
                        const TRV_ICHAR *title) override;

    static const TRV_ICHAR _className[];

    TRV_LANGUAGE *language = nullptr; // "UI_ERROR_SYSTEM" texts, obtained from the manager

private:
    const TRV_ICHAR *Text(std::int16_t number) const;
};
