// The error interface of the window objects: a field that refuses its value, like every
// other user error, reports it through the one reporter in UI_WINDOW_OBJECT::errorSystem
// (null: nothing is reported). The library's error window derives from it and shows the
// text in a modal window with "&OK" and, on request, "&Cancel".
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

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
};
