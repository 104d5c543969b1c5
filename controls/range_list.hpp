// Range lists of the value fields, and what the number fields share to test a value
// against them, to report a refused value and to step a value within them.
//
// A list is ranges separated by '/'. Within a range the low bound runs up to the first
// "..", further dots are skipped and the high bound runs to the next '/'; a range without
// ".." is the single value of its low bound; an empty bound is open. So "1..10/20..30",
// "5..", "..0", "7" and "1.5..2.25" are lists. A bound keeps at most 63 characters; the
// rest of a longer one is dropped. The fields keep and store lists in this form; a message
// shows them as "1..10, 20..30", each bound in the field's own number format.
//
// Sections:
//   Sizes, check states and messages
//   UI_RANGE_CHECK     what a check found
//   Checking           CheckRanges, CheckNumberValue
//   Reporting          ReportValueError, for the date, time and big-number fields
//   Stepping           StepTarget, StepNumberValue
//   Queries and settings  what the number fields answer alike
//   Neutral texts      UI_NEUTRAL_TEXT, ExportedValue
#pragma once

#include "controls/field_buffer.hpp"
#include "controls/string.hpp"
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/window/query_codes.hpp"
#include "kernel/window/window_object.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class TRV_LANGUAGE;
struct TRV_BUILTIN_MESSAGE;

// ---------------------------------------------------------------------------------------
// Sizes, check states and messages
// ---------------------------------------------------------------------------------------

inline constexpr int RANGE_BOUND_SIZE = 64;    // a bound's buffer: 63 characters and the end
inline constexpr int RANGE_LIST_LENGTH = 1023; // the most characters of a shown list

// The states of a number field's check; each but the first is the number of its message
// in the class language.
inline constexpr std::int16_t NUMBER_VALID = 0;
inline constexpr std::int16_t NUMBER_INVALID = 1;      // "The number %s is invalid."
inline constexpr std::int16_t NUMBER_OUT_OF_RANGE = 2; // "... is not in the range %s."
inline constexpr std::int16_t NUMBER_LESS_THAN = 3;    // "... is less than %s."
inline constexpr std::int16_t NUMBER_GREATER_THAN = 4; // "... is greater than %s."

// The built-in "en" messages of the number fields, one table for each of their classes.
extern const TRV_BUILTIN_MESSAGE NUMBER_FIELD_MESSAGES[];

// The language of a number field's class: the class's built-in table is registered
// first when it is not yet; held (may be null) is given back to the manager.
TRV_LANGUAGE *ObtainClassLanguage(const TRV_ICHAR *className, const TRV_BUILTIN_MESSAGE *table,
                                  TRV_LANGUAGE *held);

// ---------------------------------------------------------------------------------------
// UI_RANGE_CHECK
// ---------------------------------------------------------------------------------------

struct UI_RANGE_CHECK
{
    std::int16_t state = NUMBER_VALID; // NUMBER_VALID or NUMBER_OUT_OF_RANGE
    std::int16_t ranges = 0;           // ranges read, the one that held the value included
    // Whether the last range read has only a low or only a high bound, and that bound as
    // shown.
    bool lowOnly = false;
    bool highOnly = false;
    std::u16string bound;
    // The ranges that did not hold the value, as shown; only when they were described.
    std::u16string list;
};

// ---------------------------------------------------------------------------------------
// Checking
// ---------------------------------------------------------------------------------------

// Tests value against list (null or empty: every value passes). parse gives the value
// of a bound text, format the text of a value as the field shows it (std::u16string),
// less the order of values. With describe the ranges that fail are written into the
// check's list, cut at RANGE_LIST_LENGTH characters.
template <typename VALUE, typename PARSE, typename FORMAT, typename LESS = std::less<>>
UI_RANGE_CHECK CheckRanges(const TRV_ICHAR *list, const VALUE &value, bool describe, PARSE parse,
                           FORMAT format, LESS less = LESS())
{
    UI_RANGE_CHECK check;
    if (!list || !*list) return check;
    check.state = NUMBER_OUT_OF_RANGE;
    TRV_ICHAR low[RANGE_BOUND_SIZE];
    TRV_ICHAR high[RANGE_BOUND_SIZE];
    for (const TRV_ICHAR *position = list; position && *position && check.state == NUMBER_OUT_OF_RANGE;)
    {
        position = UIW_STRING::ParseRange(position, low, high);
        ++check.ranges;
        check.lowOnly = *low && !*high;
        check.highOnly = !*low && *high;
        if ((!*low || !less(value, parse(low))) && (!*high || !less(parse(high), value)))
        {
            check.state = NUMBER_VALID;
            break;
        }
        if (!describe) continue;
        std::u16string shown;
        if (!check.list.empty()) shown += u", ";
        if (*low) shown += format(parse(low));
        shown += u"..";
        if (*high) shown += format(parse(high));
        check.list += shown;
        if (check.lowOnly) check.bound = format(parse(low));
        if (check.highOnly) check.bound = format(parse(high));
    }
    if (check.list.size() > static_cast<std::size_t>(RANGE_LIST_LENGTH)) check.list.resize(RANGE_LIST_LENGTH);
    return check;
}

// The report of a check that failed, for a field whose text was typed: one range with
// only a low bound is reported as NUMBER_LESS_THAN, one with only a high bound as
// NUMBER_GREATER_THAN, anything else as the check's state, each with its message from
// language (none: no report). The field holds OBJS_IN_CALLBACK while the report is
// shown. -1 when the user confirmed the error with OK; otherwise OBJS_CHECK_CANCELLED is
// set (when there was a report) and the answer is 0, so that the typed value stands.
std::int16_t ReportRangeError(UI_WINDOW_OBJECT &field, const TRV_LANGUAGE *language, const TRV_ICHAR *typed,
                              const UI_RANGE_CHECK &check);

// A number field's CheckValue: the field's text is parsed (in parse's own type, which may
// be wider than the cell's) and tested against range. Passing, the text is written again
// from the value (normalised) and the answer is 0.
// Without an error system the text is written from the value cell and the state is the
// answer; so it is without reportError. Otherwise the answer of ReportRangeError.
template <typename VALUE, typename PARSE, typename FORMAT>
std::int16_t CheckNumberValue(UIW_STRING &field, const TRV_ICHAR *range, const TRV_LANGUAGE *language,
                              const VALUE *cell, bool reportError, PARSE parse, FORMAT format)
{
    const TRV_ICHAR *current = static_cast<const TRV_ICHAR *>(field.Query(QUERY_GET_TEXT, nullptr, 0));
    const std::u16string typed = current ? current : u"";
    const auto value = parse(typed.c_str());
    const UI_RANGE_CHECK check = CheckRanges(range, value, reportError, parse, format);
    field.status &= ~OBJS_CHECK_CANCELLED;
    if (check.state == NUMBER_VALID)
    {
        field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(format(value).c_str()), 0);
        return 0;
    }
    if (!UI_WINDOW_OBJECT::errorSystem)
    {
        field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(format(cell ? *cell : VALUE()).c_str()), 0);
        return check.state;
    }
    if (!reportError) return check.state;
    return ReportRangeError(field, language, typed.c_str(), check);
}

// ---------------------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------------------

// The message numbers with which a date, time or big-number field reports a range
// failure: the value in none of the ranges, below a lone low bound, above a lone high one.
struct UI_RANGE_STATES
{
    std::int16_t outOfRange;
    std::int16_t before;
    std::int16_t after;
};

// The report of a date, time or big-number field whose check found state (a range
// failure is states.outOfRange, with check describing the ranges). One range with a lone
// bound is reported as states.before or states.after with that bound. The message is the
// class language's entry for the state, its default entry when missing; without one
// there is no report. OBJS_CHECK_CANCELLED is set before the report is shown, whatever
// the answer; the field holds OBJS_IN_CALLBACK while it is shown. -1 when the user
// confirmed the error with OK, otherwise the state reported.
std::int16_t ReportValueError(UI_WINDOW_OBJECT &field, const TRV_LANGUAGE *language, const TRV_ICHAR *typed,
                              std::int16_t state, const UI_RANGE_CHECK &check, const UI_RANGE_STATES &states);

// ---------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------

// Whether a step that runs out of the ranges may wrap around: the field's parent is a
// spin control without WINF_NO_WRAP.
bool StepsWrap(const UI_WINDOW_OBJECT &field);

// Where a step from old that left the ranges goes. Upward: the smallest low bound above
// old, the start of the next range; failing that, when wrap and every range has a low
// bound, the smallest low bound. Downward the same with the high bounds: the largest
// below old, else the largest. Otherwise old. less is the order of values.
template <typename VALUE, typename PARSE, typename LESS = std::less<>>
VALUE StepTarget(const TRV_ICHAR *list, const VALUE &old, bool upward, bool wrap, PARSE parse,
                 LESS less = LESS())
{
    using BOUND = decltype(parse(list));
    bool allBounded = true, haveNearest = false, haveExtreme = false;
    BOUND nearest{}, extreme{};
    TRV_ICHAR low[RANGE_BOUND_SIZE];
    TRV_ICHAR high[RANGE_BOUND_SIZE];
    for (const TRV_ICHAR *position = list; position && *position;)
    {
        position = UIW_STRING::ParseRange(position, low, high);
        const TRV_ICHAR *text = upward ? low : high;
        if (!*text)
        {
            allBounded = false;
            continue;
        }
        const BOUND bound = parse(text);
        // Upward the smaller bound is the better one, downward the larger.
        auto better = [upward, &less](const BOUND &a, const BOUND &b)
        { return upward ? less(a, b) : less(b, a); };
        if (!haveExtreme || better(bound, extreme)) extreme = bound;
        haveExtreme = true;
        const bool beyond = upward ? less(old, bound) : less(bound, old);
        if (beyond && (!haveNearest || better(bound, nearest)))
        {
            nearest = bound;
            haveNearest = true;
        }
    }
    if (haveNearest) return static_cast<VALUE>(nearest);
    if (wrap && allBounded && haveExtreme) return static_cast<VALUE>(extreme);
    return old;
}

// A number field's step (increment upward, decrement downward), counted in parse's own
// type: the value of the text moved by delta is shown and, when it passes the check
// (which holds it to what the cell can take), becomes the value; otherwise the value goes
// where StepTarget says, unless the cell cannot hold that: then it stays as it was. The
// text shows the value afterwards.
template <typename VALUE, typename PARSE, typename FORMAT>
void StepNumberValue(UIW_STRING &field, const TRV_ICHAR *range, VALUE *cell,
                     decltype(std::declval<PARSE>()(u"")) delta, bool upward, PARSE parse, FORMAT format)
{
    using NUMBER = decltype(parse(u""));
    const TRV_ICHAR *current = static_cast<const TRV_ICHAR *>(field.Query(QUERY_GET_TEXT, nullptr, 0));
    const NUMBER old = parse(current ? current : u"");
    const NUMBER moved = upward ? old + delta : old - delta;
    field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(format(moved).c_str()), 0);
    if (field.CheckValue(false) == 0)
    {
        if (cell) *cell = static_cast<VALUE>(moved);
        return;
    }
    NUMBER target = StepTarget(range, old, upward, StepsWrap(field), parse);
    if (static_cast<NUMBER>(static_cast<VALUE>(target)) != target) target = cell ? *cell : NUMBER();
    if (cell) *cell = static_cast<VALUE>(target);
    field.Query(QUERY_SET_TEXT, const_cast<TRV_ICHAR *>(format(target).c_str()), 0);
}

// ---------------------------------------------------------------------------------------
// Queries and settings
// ---------------------------------------------------------------------------------------

// The queries a number field answers alike: its flags (QueryFieldFlags), and QUERY_SET_TEXT under
// OBJF_USER_BUFFER, where the caller's buffer is the value cell and not the text, copies the new text into
// the field's own buffer instead of taking its place. True when the request was answered; answer is then the
// query's answer.
bool QueryNumberField(UIW_STRING &field, std::uint16_t &numberFlags, std::int16_t request, void *data,
                      std::int16_t classId, std::int16_t ownId, void *&answer);

// ---------------------------------------------------------------------------------------
// Neutral texts
// ---------------------------------------------------------------------------------------

// For its lifetime a value (a timestamp or a decimal) reads and writes its text in the
// neutral locale "twb", the form of stored values and range lists; then its own locale
// comes back. Without a neutral locale the value keeps its own.
template <typename VALUE> class UI_NEUTRAL_TEXT
{
public:
    explicit UI_NEUTRAL_TEXT(VALUE &neutralValue)
        : value(neutralValue), own(neutralValue.locale), swapped(TRV_LOCALE_MANAGER::neutralLocale != nullptr)
    {
        if (swapped) value.locale = TRV_LOCALE_MANAGER::neutralLocale;
    }
    ~UI_NEUTRAL_TEXT()
    {
        if (swapped) value.locale = own;
    }
    UI_NEUTRAL_TEXT(const UI_NEUTRAL_TEXT &) = delete;
    UI_NEUTRAL_TEXT &operator=(const UI_NEUTRAL_TEXT &) = delete;

private:
    VALUE &value;
    TRV_LOCALE *own;
    bool swapped;
};

// The text of a date or time value in the form its flags give.
template <typename VALUE> std::u16string ExportedValue(VALUE &value, std::uint16_t valueFlags)
{
    TRV_ICHAR buffer[TRV_DATE_TEXT_SIZE];
    value.Export(buffer, TRV_DATE_TEXT_SIZE, valueFlags);
    return buffer;
}
