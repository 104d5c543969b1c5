#include "foundation/i18n/calendar_date.hpp"

#include "foundation/i18n/day_number.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "platform/clock.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace
{

constexpr std::uint16_t ORDER_BITS = DATEF_MDY | DATEF_DMY | DATEF_YMD;

// The military form is day, month name, year; it keeps only these flags of the caller.
std::uint16_t ReduceMilitary(std::uint16_t flags)
{
    if (!(flags & DATEF_MILITARY)) return flags;
    flags &= DATEF_MILITARY | DATEF_UPPER | DATEF_SHORT_YEAR | DATEF_SHORT_MONTH | DATEF_ZERO_FILL |
             DATEF_EMPTY_TODAY;
    flags |= DATEF_MONTH_NAME;
    if (flags & (DATEF_SHORT_YEAR | DATEF_SHORT_MONTH)) flags |= DATEF_SHORT_YEAR | DATEF_SHORT_MONTH;
    return flags;
}

// A format text assembled from pieces (a locale's own format among them, of any length).
struct FORMAT_BUFFER
{
    std::u16string text;

    void Add(const TRV_ICHAR *piece)
    {
        if (piece) text += piece;
    }
};

// After a weekday name (full, three letters or abbreviated) at the first letter of text,
// written out and not the start of a longer word; text itself when it has none.
const TRV_ICHAR *SkipWeekdayName(const TRV_LANGUAGE *names, const TRV_ICHAR *text)
{
    const TRV_ICHAR *at = text;
    while (*at && !IsCalendarNameLetter(*at) && !IsDigitChar(*at))
        ++at;
    int longest = 0;
    for (int numberId = 1; names && numberId <= 21; ++numberId)
    {
        const TRV_ICHAR *name = names->FindText(static_cast<std::int16_t>(numberId), 0);
        const int length = name ? TextLength(name) : 0;
        if (length > longest && CompareNoCaseN(at, name, length) == 0 && !IsCalendarNameLetter(at[length]))
            longest = length;
    }
    return longest > 0 ? at + longest : text;
}

// How many months the run of letters at text names, the last of them in month: a run
// that begins a full name (so any prefix of it), or a text that begins with a short
// name or an abbreviation. A name written out whole (not the start of a longer word)
// names its month alone, so that the Thai abbreviations, whose first letters begin
// several full names, are read; length is then the name's length, else the run's.
// Blank entries of a translation name nothing.
int MatchMonthName(const TRV_LANGUAGE *names, const TRV_ICHAR *text, int runLength, int *month, int *length)
{
    auto entry = [names](int numberId)
    { return names ? names->FindText(static_cast<std::int16_t>(numberId), 0) : nullptr; };
    auto begins = [text](const TRV_ICHAR *name)
    {
        const int length = name ? TextLength(name) : 0;
        return length > 0 && CompareNoCaseN(text, name, length) == 0;
    };
    auto whole = [text](const TRV_ICHAR *name)
    {
        const int length = name ? TextLength(name) : 0;
        return length > 0 && CompareNoCaseN(text, name, length) == 0 && !IsCalendarNameLetter(text[length]);
    };
    int wholeMatches = 0, wholeMonth = 0, wholeLength = 0;
    for (int j = 1; j <= 12; ++j)
        for (const int numberId : {j, 12 + j, 24 + j})
            if (const TRV_ICHAR *name = entry(numberId); whole(name))
            {
                // The same month by two of its names is still one month.
                if (wholeMonth != j) ++wholeMatches;
                wholeMonth = j;
                wholeLength = std::max(wholeLength, TextLength(name));
            }
    *length = runLength;
    if (wholeMatches == 1)
    {
        *month = wholeMonth;
        *length = std::max(runLength, wholeLength);
        return 1;
    }
    int matches = 0;
    for (int j = 1; j <= 12; ++j)
    {
        const TRV_ICHAR *full = entry(j);
        const bool prefix = full && *full && CompareNoCaseN(text, full, runLength) == 0;
        if (prefix || begins(entry(12 + j)) || begins(entry(24 + j)))
        {
            *month = j;
            ++matches;
        }
    }
    return matches;
}

} // namespace

TRV_CALENDAR_DATE::TRV_CALENDAR_DATE()
{
    milliseconds = 0;
}

TRV_CALENDAR_DATE::TRV_CALENDAR_DATE(int year, int month, int day)
{
    SetParts(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
             static_cast<std::int16_t>(day), 0, 0, 0, 0);
}

TRV_CALENDAR_DATE::TRV_CALENDAR_DATE(const TRV_ICHAR *text, std::uint16_t dateFlags)
{
    Parse(text, dateFlags);
}

TRV_CALENDAR_DATE::TRV_CALENDAR_DATE(std::uint16_t packed)
{
    AssignPacked(packed);
}

void TRV_CALENDAR_DATE::Export(TRV_ICHAR *text, int maxLength, std::uint16_t dateFlags)
{
    if (!text || maxLength < 1) return;
    text[0] = 0;
    if (IsEmpty() || !EnsureLocale()) return;
    const TRV_LOCALE_DATA &data = locale->data;
    std::uint16_t flags = dateFlags;
    if (!(flags & ORDER_BITS))
    {
        if (data.dateDefaults == -1)
        {
            if (Format(text, maxLength, data.dateFormat) == 0) text[0] = 0;
            return;
        }
        flags |= static_cast<std::uint16_t>(data.dateDefaults);
    }
    flags = ReduceMilitary(flags);

    // The separators after a leading year, between the first two parts, and before a
    // trailing year.
    const TRV_ICHAR *first = data.dateMark, *middle = data.dateMark, *last = data.dateMark;
    if (flags & DATEF_MILITARY)
        first = middle = last = u" ";
    else if (flags & DATEF_DASH)
        first = middle = last = u"-";
    else if (flags & DATEF_SLASH)
        first = middle = last = u"/";
    else if ((flags & (DATEF_MONTH_NAME | DATEF_SHORT_MONTH)) && !(flags & DATEF_YMD) &&
             (flags & (DATEF_MDY | DATEF_DMY)))
    {
        middle = u" ";
        last = u", ";
    }

    const TRV_ICHAR *year = (flags & DATEF_SHORT_YEAR) ? u"%y" : u"%Y";
    const TRV_ICHAR *month = (flags & DATEF_ZERO_FILL) ? u"%m" : u"%v";
    if (flags & DATEF_SHORT_MONTH)
        month = (flags & DATEF_MILITARY) ? u"%g" : u"%b";
    else if (flags & DATEF_MONTH_NAME)
        month = u"%B";
    const TRV_ICHAR *day = (flags & DATEF_ZERO_FILL) ? u"%d" : u"%e";

    FORMAT_BUFFER format;
    if (flags & DATEF_SHORT_WEEKDAY)
        format.Add(u"%a ");
    else if (flags & DATEF_WEEKDAY)
        format.Add(u"%A ");
    if (flags & DATEF_YMD)
        for (const TRV_ICHAR *piece : {year, first, month, middle, day})
            format.Add(piece);
    else if (flags & (DATEF_DMY | DATEF_MILITARY))
        for (const TRV_ICHAR *piece : {day, middle, month, last, year})
            format.Add(piece);
    else if (flags & DATEF_MDY)
        for (const TRV_ICHAR *piece : {month, middle, day, last, year})
            format.Add(piece);
    else
        format.Add(data.dateFormat);

    // A date cut short would read as another date: it is all or nothing.
    if (Format(text, maxLength, format.text.c_str()) == 0) text[0] = 0;
    if (flags & DATEF_UPPER) UpperCaseText(text);
}

void TRV_CALENDAR_DATE::ExportPacked(std::uint16_t *out) const
{
    if (IsEmpty())
    {
        *out = 0xFFFF;
        return;
    }
    int year = 0, month = 0, day = 0;
    SplitDate(&year, &month, &day);
    *out = PackDosDate(year, month, day);
}

void TRV_CALENDAR_DATE::AssignPacked(std::uint16_t packed)
{
    if (packed == 0xFFFF)
    {
        julianDay = 0;
        milliseconds = -1;
        return;
    }
    const TRV_DATE_PARTS parts = UnpackDosDate(packed);
    SetParts(static_cast<std::int16_t>(parts.year), static_cast<std::int16_t>(parts.month),
             static_cast<std::int16_t>(parts.day), 0, 0, 0, 0);
}

std::int16_t TRV_CALENDAR_DATE::Parse(const TRV_ICHAR *text, std::uint16_t dateFlags)
{
    if (!text || *text == 0)
    {
        if (dateFlags & DATEF_EMPTY_TODAY)
        {
            SetToNow();
            milliseconds = 0;
        }
        else
        {
            julianDay = 0;
            milliseconds = -1;
        }
        return DATE_OK;
    }
    if (!EnsureLocale()) return DATE_INVALID;
    const TRV_LOCALE_DATA &data = locale->data;
    std::uint16_t flags = dateFlags;
    if (!(flags & ORDER_BITS))
    {
        if (data.dateDefaults == -1)
            flags = 0;
        else
            flags |= static_cast<std::uint16_t>(data.dateDefaults);
    }
    flags = ReduceMilitary(flags);
    if (!(flags & (ORDER_BITS | DATEF_MILITARY)))
    {
        // The locale's own date format decides.
        if (!ParseFormat(text, data.dateFormat)) return DATE_INVALID;
        milliseconds = 0;
        return DATE_OK;
    }

    const int currentYear = platform::Clock().LocalTime().year;
    centuryBase = static_cast<std::int16_t>(currentYear - currentYear % 100);

    // Where each part goes: day first unless the order says otherwise.
    int yearAt = 2, monthAt = 1, dayAt = 0;
    if (flags & DATEF_YMD)
    {
        yearAt = 0;
        dayAt = 2;
    }
    else if ((flags & DATEF_MDY) && !(flags & (DATEF_DMY | DATEF_MILITARY)))
    {
        monthAt = 0;
        dayAt = 1;
    }

    long parts[3] = {};
    int count = 0, monthNamesRead = 0;
    const TRV_ICHAR *at = text;
    // The weekday the form writes in front is no month, though in many languages it
    // begins like one (the Spanish mar, Tuesday, and marzo).
    if (flags & (DATEF_WEEKDAY | DATEF_SHORT_WEEKDAY)) at = SkipWeekdayName(dayNames, at);
    while (count < 3 && *at)
    {
        if (IsDigitChar(*at))
        {
            const TRV_ICHAR *end = nullptr;
            const unsigned long number = TextToULong(at, &end, 10);
            if (number > 32767) return DATE_INVALID;
            parts[count++] = static_cast<long>(number);
            at = end > at ? end : at + 1;
        }
        else if (IsCalendarNameLetter(*at))
        {
            int runLength = 0;
            while (IsCalendarNameLetter(at[runLength]))
                ++runLength;
            int month = 0, nameLength = runLength;
            const int matches = MatchMonthName(monthNames, at, runLength, &month, &nameLength);
            if (matches > 1)
            {
                julianDay = 0;
                milliseconds = -1;
                return DATE_AMBIGUOUS_MONTH;
            }
            if (matches == 1)
            {
                ++monthNamesRead;
                parts[count] = month;
                if (yearAt == count)
                    yearAt = monthAt;
                else if (dayAt == count)
                    dayAt = monthAt;
                monthAt = count;
                ++count;
            }
            at += nameLength;
        }
        else
            ++at;
    }
    if (count != 3 || monthNamesRead > 1) return DATE_INVALID;

    long year = parts[yearAt];
    const long month = parts[monthAt];
    const long day = parts[dayAt];
    if (year < 100) year += centuryBase;
    if (month < 1 || month > 12) return DATE_INVALID;
    SetParts(static_cast<std::int16_t>(year), 1, 1, 0, 0, 0, 0);
    if (day < 1 || day > DaysInMonth(static_cast<int>(month))) return DATE_INVALID;
    SetParts(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
             static_cast<std::int16_t>(day), 0, 0, 0, 0);
    return DATE_OK;
}
