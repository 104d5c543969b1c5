#include "kernel/system/error_system.hpp"

#include "foundation/text/format.hpp"

#include <cstdarg>
#include <new>

std::int16_t UI_ERROR_REPORTER::ReportFormatted(UI_WINDOW_MANAGER *desktop, std::uint16_t flags,
                                                const TRV_ICHAR *format, ...)
{
    TRV_ICHAR *buffer = new (std::nothrow) TRV_ICHAR[FORMATTED_SIZE];
    if (!buffer) return 0;
    std::va_list arguments;
    va_start(arguments, format);
    FormatTextV(buffer, FORMATTED_SIZE, format, arguments);
    va_end(arguments);
    const std::int16_t answer = Report(desktop, flags, buffer, nullptr);
    delete[] buffer;
    return answer;
}
