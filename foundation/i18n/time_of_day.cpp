#include "foundation/i18n/time_of_day.hpp"

#include "foundation/i18n/day_number.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"

#include <string>

namespace
{

constexpr std::uint16_t CLOCK_BITS = TIMEF_12_HOUR | TIMEF_24_HOUR;

// The largest values of hour, minute, second and hundredths.
const int PART_LIMITS[4] = {23, 59, 59, 99};
enum PART
{
    PART_HOUR,
    PART_MINUTE,
    PART_SECOND,
    PART_HUNDREDTHS
};

// A format text assembled from pieces.
struct FORMAT_BUFFER
{
    std::u16string text;

    void Add(const TRV_ICHAR *piece)
    {
        if (piece) text += piece;
    }
    // A part, after its joiner when another part came before it.
    void AddPart(const TRV_ICHAR *joiner, const TRV_ICHAR *piece)
    {
        if (!text.empty()) Add(joiner);
        Add(piece);
    }
};

} // namespace

TRV_TIME::TRV_TIME()
{
    julianDay = 1;
}

TRV_TIME::TRV_TIME(int hour, int minute, int second, int hundredths)
{
    SetParts(0, 0, 1, static_cast<std::int16_t>(hour), static_cast<std::int16_t>(minute),
             static_cast<std::int16_t>(second), static_cast<std::int16_t>(hundredths * 10));
}

TRV_TIME::TRV_TIME(const TRV_ICHAR *text, std::uint16_t timeFlags)
{
    Parse(text, timeFlags);
}

TRV_TIME::TRV_TIME(std::uint16_t packed)
{
    AssignPacked(packed);
}

void TRV_TIME::Export(TRV_ICHAR *text, int maxLength, std::uint16_t timeFlags)
{
    if (!text || maxLength < 1) return;
    text[0] = 0;
    if (IsEmpty() || !EnsureLocale()) return;
    const TRV_LOCALE_DATA &data = locale->data;
    std::uint16_t flags = timeFlags;
    if (!(flags & CLOCK_BITS))
    {
        if (data.timeDefaults == -1)
        {
            if (Format(text, maxLength, data.timeFormat) == 0) text[0] = 0;
            return;
        }
        flags |= static_cast<std::uint16_t>(data.timeDefaults);
    }
    const TRV_ICHAR *separator = data.timeMark;
    if (flags & TIMEF_COLON)
        separator = u":";
    else if (flags & TIMEF_NO_SEPARATOR)
        separator = u"";

    FORMAT_BUFFER format;
    bool twelveHour = false;
    if (!(flags & TIMEF_NO_HOURS))
    {
        if (flags & TIMEF_24_HOUR)
            format.Add((flags & TIMEF_ZERO_FILL) ? u"%H" : u"%h");
        else if (flags & TIMEF_12_HOUR)
        {
            format.Add((flags & TIMEF_ZERO_FILL) ? u"%I" : u"%i");
            twelveHour = true;
        }
        else
        {
            // The locale's defaults name no clock: its own time format, as it is.
            if (Format(text, maxLength, data.timeFormat) == 0) text[0] = 0;
            return;
        }
    }
    if (!(flags & TIMEF_NO_MINUTES)) format.AddPart(separator, u"%M");
    if (flags & TIMEF_SECONDS) format.AddPart(separator, u"%S");
    if (flags & TIMEF_HUNDREDTHS) format.AddPart(data.numberPoint, u"%k");
    if (twelveHour) format.AddPart(u" ", u"%p");

    if (Format(text, maxLength, format.text.c_str()) == 0) text[0] = 0;
    if (flags & TIMEF_UPPER)
        UpperCaseText(text);
    else if (flags & TIMEF_LOWER)
        LowerCaseText(text);
}

void TRV_TIME::ExportPacked(std::uint16_t *out) const
{
    if (IsEmpty())
    {
        *out = 0xFFFF;
        return;
    }
    int hour = 0, minute = 0, second = 0;
    SplitTime(&hour, &minute, &second);
    *out = PackDosTime(hour, minute, second);
}

void TRV_TIME::AssignPacked(std::uint16_t packed)
{
    if (packed == 0xFFFF)
    {
        julianDay = 0;
        milliseconds = -1;
        return;
    }
    int hour = 0, minute = 0, second = 0;
    UnpackDosTime(packed, &hour, &minute, &second);
    SetParts(0, 0, 1, static_cast<std::int16_t>(hour), static_cast<std::int16_t>(minute),
             static_cast<std::int16_t>(second), 0);
}

std::int16_t TRV_TIME::Assign(int hour, int minute, int second, int hundredths)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredths < 0 ||
        hundredths > 99)
        return TIME_INVALID;
    SetParts(0, 0, 1, static_cast<std::int16_t>(hour), static_cast<std::int16_t>(minute),
             static_cast<std::int16_t>(second), static_cast<std::int16_t>(hundredths * 10));
    return TIME_OK;
}

std::int16_t TRV_TIME::Parse(const TRV_ICHAR *text, std::uint16_t timeFlags)
{
    if (!text || *text == 0)
    {
        if (timeFlags & TIMEF_EMPTY_NOW)
        {
            SetToNow();
            julianDay = 1;
        }
        else
        {
            julianDay = 0;
            milliseconds = -1;
        }
        return TIME_OK;
    }
    if (!EnsureLocale()) return TIME_INVALID;
    const TRV_LOCALE_DATA &data = locale->data;
    std::uint16_t flags = timeFlags;
    if (!(flags & CLOCK_BITS))
    {
        if (data.timeDefaults == -1)
        {
            if (!ParseFormat(text, data.timeFormat)) return TIME_INVALID;
            // Read from the empty value, midnight comes out of the parse as the empty
            // value again: on day 1 it is a real time.
            julianDay = 1;
            if (milliseconds < 0) milliseconds = 0;
            return TIME_OK;
        }
        flags |= static_cast<std::uint16_t>(data.timeDefaults);
    }

    int values[4] = {};
    // What comes before each part: the time mark before the minute and the second, the
    // number point before the hundredths.
    const TRV_ICHAR *joiners[4] = {u"", data.timeMark, data.timeMark, data.numberPoint};
    const bool shown[4] = {!(flags & TIMEF_NO_HOURS), !(flags & TIMEF_NO_MINUTES),
                           (flags & TIMEF_SECONDS) != 0, (flags & TIMEF_HUNDREDTHS) != 0};
    // The part read after another: a part left out between two shown ones is not in the
    // text (13:05.25 shows minutes and hundredths), one left out at the end may be typed
    // and is read past.
    auto following = [&shown](int part)
    {
        int next = part + 1;
        if (next < PART_HUNDREDTHS && !shown[next])
        {
            int later = next + 1;
            while (later <= PART_HUNDREDTHS && !shown[later])
                ++later;
            if (later <= PART_HUNDREDTHS) next = later;
        }
        return next;
    };

    const TRV_ICHAR *at = text;
    while (*at && !IsDigitChar(*at))
        ++at;
    if (*at == 0) return TIME_INVALID;

    int part = PART_HOUR;
    if (flags & TIMEF_NO_HOURS) part = (flags & TIMEF_NO_MINUTES) ? PART_SECOND : PART_MINUTE;
    if (!shown[part]) part = following(part - 1);
    // Without separators every part has two digits but an hour written without its
    // leading zero (905 is 9:05): an odd run of digits starts with a one-digit hour.
    int firstDigits = 2;
    if ((flags & TIMEF_NO_SEPARATOR) && part == PART_HOUR)
    {
        int run = 0;
        while (IsDigitChar(at[run]))
            ++run;
        if (run % 2 == 1) firstDigits = 1;
    }
    for (const int first = part; part <= PART_HUNDREDTHS && IsDigitChar(*at);)
    {
        const int most = part == first ? firstDigits : 2;
        int number = 0;
        for (int digits = 0; IsDigitChar(*at); ++digits)
        {
            if ((flags & TIMEF_NO_SEPARATOR) && digits == most) break;
            number = number * 10 + (*at - '0');
            ++at;
            // Checked digit by digit, so that a long run cannot overflow.
            if (number < 0 || number > PART_LIMITS[part]) return TIME_INVALID;
        }
        if (shown[part]) values[part] = number;
        part = following(part);
        if (part > PART_HUNDREDTHS) break;
        // Without separators the export still writes the number point before the
        // hundredths, so that one is read past; the others are not there.
        if ((flags & TIMEF_NO_SEPARATOR) && part != PART_HUNDREDTHS) continue;
        if (*at == ':' && !(flags & TIMEF_NO_SEPARATOR))
            ++at;
        else
            for (const TRV_ICHAR *mark = joiners[part]; mark && *mark && *at == *mark; ++mark)
                ++at;
    }

    while (*at && !IsCalendarNameLetter(*at))
        ++at;
    if (*at)
    {
        // The word written out decides; else its first letter, p.m. first. Words that
        // begin with the same letter (as the Turkish ones do) are told apart only
        // written out.
        auto word = [this](int number)
        {
            const TRV_ICHAR *text =
                timeWords ? timeWords->FindText(static_cast<std::int16_t>(number), 0) : nullptr;
            return text && *text ? text : nullptr;
        };
        auto whole = [at](const TRV_ICHAR *text)
        { return text && CompareNoCaseN(at, text, TextLength(text)) == 0; };
        auto initial = [at](const TRV_ICHAR *text) { return text && CompareNoCaseN(at, text, 1) == 0; };
        const TRV_ICHAR *am = word(1), *pm = word(2);
        const bool isPm = whole(pm) || (!whole(am) && initial(pm));
        int &hour = values[PART_HOUR];
        if (isPm)
        {
            if (hour > 12) return TIME_INVALID;
            if (hour < 12) hour += 12;
        }
        else if (initial(am))
        {
            if (hour > 12) return TIME_INVALID;
            if (hour == 12) hour = 0;
        }
        else
            return TIME_INVALID;
    }
    return Assign(values[PART_HOUR], values[PART_MINUTE], values[PART_SECOND], values[PART_HUNDREDTHS]);
}
