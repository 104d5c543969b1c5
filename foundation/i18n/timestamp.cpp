// Sections:
//   [Name tables]     the built-in "en" day, month and time-word tables
//   [Construction]    constructors, assignment, the locale and the tables
//   [Calendar]        SetParts, the splits, Normalize, arithmetic and comparison
//   [Format]          the directive table and the writer
//   [Parse]           the parse table and the reader
#include "foundation/i18n/timestamp.hpp"

#include "foundation/i18n/day_number.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/string.hpp"
#include "platform/clock.hpp"

#include <climits>

// [Name tables] -------------------------------------------------------------------------

namespace
{

// These texts are the keys of the name tables: ObtainNameTables registers the built-in rows under
// them and then asks for the tables by the same texts, so both uses have to change together.
const TRV_ICHAR DAY_CLASS[] = u"TRV_DAY";
const TRV_ICHAR MONTH_CLASS[] = u"TRV_MONTH";
const TRV_ICHAR TIME_CLASS[] = u"TRV_TIME";

// Day entry 1 + weekday is the full name, 8 + weekday the three letters, 15 + weekday
// the abbreviation with a period (weekday 0 is Sunday).
const TRV_BUILTIN_MESSAGE DAY_NAMES[] = {
    {"", -1, ""},        {"Sunday", 1, ""}, {"Monday", 2, ""},   {"Tuesday", 3, ""}, {"Wednesday", 4, ""},
    {"Thursday", 5, ""}, {"Friday", 6, ""}, {"Saturday", 7, ""}, {"Sun", 8, ""},     {"Mon", 9, ""},
    {"Tue", 10, ""},     {"Wed", 11, ""},   {"Thu", 12, ""},     {"Fri", 13, ""},    {"Sat", 14, ""},
    {"Sun.", 15, ""},    {"Mon.", 16, ""},  {"Tues.", 17, ""},   {"Wed.", 18, ""},   {"Thurs.", 19, ""},
    {"Fri.", 20, ""},    {"Sat.", 21, ""},  {nullptr, 0, ""},
};
// One heading row, three groups of seven names and the closing row make 23. Names are found by
// adding a weekday to a group's first entry, so a row dropped from the middle would shift the
// groups after it.
static_assert(sizeof DAY_NAMES / sizeof DAY_NAMES[0] == 1 + 3 * 7 + 1);

// Month entry m is the full name, 12 + m the three letters, 24 + m the abbreviation.
const TRV_BUILTIN_MESSAGE MONTH_NAMES[] = {
    {"", -1, ""},        {"January", 1, ""},   {"February", 2, ""},  {"March", 3, ""},  {"April", 4, ""},
    {"May", 5, ""},      {"June", 6, ""},      {"July", 7, ""},      {"August", 8, ""}, {"September", 9, ""},
    {"October", 10, ""}, {"November", 11, ""}, {"December", 12, ""}, {"Jan", 13, ""},   {"Feb", 14, ""},
    {"Mar", 15, ""},     {"Apr", 16, ""},      {"May", 17, ""},      {"Jun", 18, ""},   {"Jul", 19, ""},
    {"Aug", 20, ""},     {"Sep", 21, ""},      {"Oct", 22, ""},      {"Nov", 23, ""},   {"Dec", 24, ""},
    {"Jan.", 25, ""},    {"Feb.", 26, ""},     {"Mar.", 27, ""},     {"Apr.", 28, ""},  {"May", 29, ""},
    {"June", 30, ""},    {"July", 31, ""},     {"Aug.", 32, ""},     {"Sept.", 33, ""}, {"Oct.", 34, ""},
    {"Nov.", 35, ""},    {"Dec.", 36, ""},     {nullptr, 0, ""},
};
// The same check for 38 rows: a heading, three groups of twelve and the closing row.
static_assert(sizeof MONTH_NAMES / sizeof MONTH_NAMES[0] == 1 + 3 * 12 + 1);

// Entries 1 and 2 are also looked up by number in TRV_TIME::Parse, so their order is fixed beyond
// this file. Entry 3 is what %Z writes.
const TRV_BUILTIN_MESSAGE TIME_WORDS[] = {
    {"", -1, ""}, {"a.m.", 1, ""}, {"p.m.", 2, ""}, {"xxxx", 3, ""}, {nullptr, 0, ""},
};

// The day constants are the entry of weekday 0 itself, because weekdays count from 0.
constexpr int DAY_FULL = 1, DAY_SHORT = 8, DAY_ABBREVIATED = 15;
// The month constants are one less than the entry of January, because months count from 1: "Sept."
// is 24 + 9 = 33.
constexpr int MONTH_FULL = 0, MONTH_SHORT = 12, MONTH_ABBREVIATED = 24;
constexpr int WORD_AM = 1, WORD_PM = 2, WORD_ZONE = 3;

// Time zones by name; empty in this system (the row without a name ends it).
struct TIME_ZONE
{
    const TRV_ICHAR *name;
    std::int16_t value;
};
// With the closing row alone, the search in READ_ZONE ends at once, so %Z consumes no text and
// does not fail a parse.
const TIME_ZONE TIME_ZONES[] = {{nullptr, 0}};

// Shared by all values: the built-in tables are handed to the language manager once, not once per
// timestamp.
bool tablesRegistered = false;

const TRV_ICHAR *Entry(const TRV_LANGUAGE *table, int numberId)
{
    // The result may be null. WRITER::Append then writes nothing and MatchName reports no match,
    // so a missing table leaves names out of a text but makes a parse that needs one fail.
    return table ? table->FindText(static_cast<std::int16_t>(numberId), 0) : nullptr;
}

// The length of name when text begins with it (without regard to case). An empty name
// matches nowhere: a translation with a blank entry must not match every text.
int MatchName(const TRV_ICHAR *text, const TRV_ICHAR *name)
{
    const int length = name ? TextLength(name) : 0;
    if (length == 0 || CompareNoCaseN(text, name, length) != 0) return 0;
    return length;
}

} // namespace

// TRV_TIME::Parse uses this to step over spaces and marks to the a.m. or p.m. word. Characters
// from 128 up are accepted by elimination: whatever can be shown and is no digit, punctuation or
// space counts as a letter, so that translated words are found too.
bool IsCalendarNameLetter(TRV_ICHAR ch)
{
    if (IsLatinLetter(ch)) return true;
    return ch >= 128 && IsGraphicChar(ch) && !IsDigitChar(ch) && !IsPunctuationChar(ch) && !IsSpaceChar(ch);
}

// Replaces the three name tables with those of language; callers here pass null for the default.
// The result depends on the day table alone.
int TRV_TIMESTAMP::ObtainNameTables(const TRV_ICHAR *language)
{
    TRV_LANGUAGE_MANAGER &manager = TRV_LANGUAGE_MANAGER::Instance();
    if (!tablesRegistered)
    {
        // Set before the tables are asked for, and taken back at the end when no day table came,
        // so that a later call registers the built-in rows again.
        tablesRegistered = true;
        manager.AddBuiltin(DAY_CLASS, DAY_NAMES);
        manager.AddBuiltin(MONTH_CLASS, MONTH_NAMES);
        manager.AddBuiltin(TIME_CLASS, TIME_WORDS);
    }
    TRV_LANGUAGE *days = TRV_LANGUAGE_MANAGER::ObtainLanguage(DAY_CLASS, language);
    TRV_LANGUAGE *months = TRV_LANGUAGE_MANAGER::ObtainLanguage(MONTH_CLASS, language);
    TRV_LANGUAGE *words = TRV_LANGUAGE_MANAGER::ObtainLanguage(TIME_CLASS, language);
    // The old tables are released only after the new ones are held. When both are the same object,
    // it therefore stays held throughout.
    manager.Release(dayNames);
    manager.Release(monthNames);
    manager.Release(timeWords);
    dayNames = days;
    monthNames = months;
    timeWords = words;
    if (!dayNames) tablesRegistered = false; // the manager was not ready: register on the next call
    return dayNames != nullptr;
}

// [Construction] ------------------------------------------------------------------------

void TRV_TIMESTAMP::ObtainDefaults()
{
    nestedParse = 0;
    // The locale is overwritten without a release, so this belongs in constructors, where the
    // value holds no locale yet. A later change of locale has to release the old one first, as
    // Assign does.
    locale = TRV_LOCALE_MANAGER::ObtainLocale(nullptr);
    ObtainNameTables(nullptr);
}

// The pointers are cleared after the release, so a second call does not give the same objects back
// twice, and EnsureLocale can see that the locale is gone.
void TRV_TIMESTAMP::ReleaseInternationals()
{
    TRV_LOCALE_MANAGER::Instance().Release(locale);
    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    languages.Release(dayNames);
    languages.Release(monthNames);
    languages.Release(timeWords);
    locale = nullptr;
    dayNames = monthNames = timeWords = nullptr;
}

// A value built before a locale could be obtained gets another chance at its first Format or
// ParseFormat. The name tables are asked for again only together with a newly obtained locale.
// Callers must stop on false, since they read locale->data directly.
bool TRV_TIMESTAMP::EnsureLocale()
{
    if (!locale)
    {
        locale = TRV_LOCALE_MANAGER::ObtainLocale(nullptr);
        if (locale && !dayNames) ObtainNameTables(nullptr);
    }
    return locale != nullptr;
}

TRV_TIMESTAMP::TRV_TIMESTAMP()
{
    // The locale has to be there first: SetToNow goes through SetParts, which takes the calendar
    // reform from it.
    ObtainDefaults();
    SetToNow();
}

// A copy takes the day and the time but gets the default locale and name tables, not those of
// other. Assign, in contrast, shares the ones other holds.
TRV_TIMESTAMP::TRV_TIMESTAMP(const TRV_TIMESTAMP &other)
    : TRV_ROOT(), julianDay(other.julianDay), milliseconds(other.milliseconds)
{
    ObtainDefaults();
}

TRV_TIMESTAMP::TRV_TIMESTAMP(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
                             std::int16_t minute, std::int16_t second, std::int16_t millisecond)
{
    ObtainDefaults();
    SetParts(year, month, day, hour, minute, second, millisecond);
}

TRV_TIMESTAMP::TRV_TIMESTAMP(const TRV_ICHAR *text)
{
    ObtainDefaults();
    // The null format stands for the locale's own date and time format. The result is dropped, so
    // whoever needs to know whether the text matched must call ParseFormat instead.
    ParseFormat(text, nullptr);
}

TRV_TIMESTAMP::~TRV_TIMESTAMP()
{
    ReleaseInternationals();
}

TRV_TIMESTAMP &TRV_TIMESTAMP::Assign(const TRV_TIMESTAMP &other)
{
    julianDay = other.julianDay;
    milliseconds = other.milliseconds;
    // Acquire first: other may share the very objects this value holds.
    TRV_LOCALE_MANAGER &locales = TRV_LOCALE_MANAGER::Instance();
    TRV_LANGUAGE_MANAGER &languages = TRV_LANGUAGE_MANAGER::Instance();
    // Each pointer taken over here is acquired for this value, because its own destructor releases
    // it again. The order also makes assigning a value to itself work: the objects are held once
    // more before ReleaseInternationals lets go of them.
    TRV_LOCALE *newLocale = static_cast<TRV_LOCALE *>(locales.Acquire(other.locale));
    TRV_LANGUAGE *days = static_cast<TRV_LANGUAGE *>(languages.Acquire(other.dayNames));
    TRV_LANGUAGE *months = static_cast<TRV_LANGUAGE *>(languages.Acquire(other.monthNames));
    TRV_LANGUAGE *words = static_cast<TRV_LANGUAGE *>(languages.Acquire(other.timeWords));
    ReleaseInternationals();
    locale = newLocale;
    dayNames = days;
    monthNames = months;
    timeWords = words;
    return *this;
}

// [Calendar] ----------------------------------------------------------------------------

namespace
{

// Day numbers become dates only through this pair of values, so the same julianDay can show as
// different dates under two locales. Without a locale the reform keeps the values it is
// constructed with.
TRV_CALENDAR_REFORM ReformOf(const TRV_LOCALE *locale)
{
    TRV_CALENDAR_REFORM reform;
    if (locale)
    {
        reform.lastJulianDay = locale->data.lastJulianDay;
        reform.reformGap = locale->data.reformGap;
    }
    return reform;
}

// Clamps to the ends of the 32-bit range where a plain cast would change the value: 3000000000
// becomes 2147483647, not a negative number.
std::int32_t Saturate(std::int64_t value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Splits a time in milliseconds (any 64-bit value) into whole days and the rest.
void SplitDays(std::int64_t time, std::int64_t *days, std::int32_t *rest)
{
    std::int64_t whole = time / TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    std::int64_t remainder = time % TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
    // C++ division rounds toward zero, so a negative time is moved down one day to keep the rest
    // between 0 and 86399999. A time of -1 gives 0 days and rest -1 at first, then day -1 and rest
    // 86399999.
    if (remainder < 0)
    {
        remainder += TRV_TIMESTAMP::MILLISECONDS_PER_DAY;
        --whole;
    }
    *days = whole;
    *rest = static_cast<std::int32_t>(remainder);
}

} // namespace

void TRV_TIMESTAMP::SetToNow()
{
    const platform::LOCAL_TIME now = platform::Clock().LocalTime();
    // The clock delivers hundredths, so the milliseconds of the current time are multiples of ten.
    SetParts(static_cast<std::int16_t>(now.year), static_cast<std::int16_t>(now.month),
             static_cast<std::int16_t>(now.day), static_cast<std::int16_t>(now.hour),
             static_cast<std::int16_t>(now.minute), static_cast<std::int16_t>(now.second),
             static_cast<std::int16_t>(now.hundredths * 10));
}

// The common way in for clock, constructors and parse. Times outside one day are carried into the
// day number: day 1 with hour 25 is 90000000 ms, which splits into one day and 3600000 ms and is
// stored as day 2, one o'clock.
void TRV_TIMESTAMP::SetParts(std::int16_t year, std::int16_t month, std::int16_t day, std::int16_t hour,
                             std::int16_t minute, std::int16_t second, std::int16_t millisecond)
{
    std::int64_t dayNumber = day;
    // When year and month are both 0, day is a plain day count and no calendar is asked. TRV_TIME
    // relies on this with (0, 0, 1, ...) to keep its values on day 1, and a parse that starts from
    // the empty value comes through here with day 0.
    if (year != 0 || month != 0) dayNumber = DayNumberOfDate(year, month, day, ReformOf(locale));
    // In 64 bits: 16-bit hours reach beyond a 32-bit count of milliseconds.
    const std::int64_t time =
        ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    std::int64_t days = 0;
    std::int32_t rest = 0;
    SplitDays(time, &days, &rest);
    julianDay = static_cast<std::int32_t>(dayNumber + days);
    milliseconds = rest;
    // Day 0 with 0 ms is stored as the empty value, day 0 with -1 ms. Midnight can therefore be
    // kept only on another day, which is why TRV_TIME uses day 1.
    if (julianDay == 0 && milliseconds == 0) milliseconds = -1;
}

void TRV_TIMESTAMP::SplitDate(int *year, int *month, int *day, int *weekday) const
{
    TRV_DATE_PARTS parts{0, 0, 0};
    // The empty value splits into zeros. ParseFormat depends on that: when no date is read, the
    // zeros go back through SetParts as day count 0. Each output pointer may be null.
    if (!IsEmpty()) parts = DateOfDayNumber(julianDay, ReformOf(locale));
    if (year) *year = parts.year;
    if (month) *month = parts.month;
    if (day) *day = parts.day;
    if (weekday) *weekday = DayOfWeek();
}

void TRV_TIMESTAMP::SplitTime(int *hour, int *minute, int *second, int *millisecond) const
{
    // The empty value's -1 reads as midnight. For 47105250 ms the lines below give hour 13, then
    // 305250 / 60000 = 5 minutes, 5250 / 1000 = 5 seconds and 250 ms.
    const std::int32_t t = milliseconds < 0 ? 0 : milliseconds;
    if (hour) *hour = t / 3600000;
    if (minute) *minute = t % 3600000 / 60000;
    if (second) *second = t % 60000 / 1000;
    if (millisecond) *millisecond = t % 1000;
}

void TRV_TIMESTAMP::Split(int *year, int *month, int *day, int *hour, int *minute, int *second,
                          int *millisecond) const
{
    SplitDate(year, month, day);
    SplitTime(hour, minute, second, millisecond);
}

int TRV_TIMESTAMP::DayOfWeek() const
{
    return WeekdayOfDayNumber(julianDay);
}

int TRV_TIMESTAMP::IsLeapYear() const
{
    int year = 0;
    SplitDate(&year, nullptr, nullptr);
    return IsLeapYearUnder(year, ReformOf(locale)) ? 1 : 0;
}

// Month 0 asks for the value's own month. The year is the value's own in either case, so February
// follows that year's leap rule under the locale's reform.
int TRV_TIMESTAMP::DaysInMonth(int month) const
{
    int year = 0, ownMonth = 0;
    SplitDate(&year, &ownMonth, nullptr);
    if (month == 0) month = ownMonth;
    return DaysInMonthUnder(year, month, ReformOf(locale));
}

void TRV_TIMESTAMP::Normalize()
{
    std::int64_t days = 0;
    std::int32_t rest = 0;
    SplitDays(milliseconds, &days, &rest);
    // The sum is made in unsigned numbers, where passing the end of the range wraps around; in
    // signed 32-bit arithmetic the overflow would be undefined.
    julianDay =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(julianDay) + static_cast<std::uint32_t>(days));
    milliseconds = rest;
}

// Treats other as an amount of days and milliseconds. Day 10 with 80000000 ms plus day 1 with
// 10000000 ms has 90000000 ms, which carries one day: the result is day 12 with 3600000 ms.
TRV_TIMESTAMP &TRV_TIMESTAMP::operator+=(const TRV_TIMESTAMP &other)
{
    std::int64_t days = 0;
    std::int32_t rest = 0;
    SplitDays(static_cast<std::int64_t>(milliseconds) + other.milliseconds, &days, &rest);
    julianDay = static_cast<std::int32_t>(static_cast<std::int64_t>(julianDay) + other.julianDay + days);
    milliseconds = rest;
    return *this;
}

TRV_TIMESTAMP &TRV_TIMESTAMP::operator-=(const TRV_TIMESTAMP &other)
{
    std::int64_t days = 0;
    std::int32_t rest = 0;
    // A negative difference borrows a day through SplitDays. Two equal values leave day 0 with 0
    // ms, which is kept as it is and not turned into the -1 of the empty value, as SetParts would
    // do.
    SplitDays(static_cast<std::int64_t>(milliseconds) - other.milliseconds, &days, &rest);
    julianDay = static_cast<std::int32_t>(static_cast<std::int64_t>(julianDay) - other.julianDay + days);
    milliseconds = rest;
    return *this;
}

// The result is in hundredths of a second, with smaller parts cut off: values one day apart give
// 8640000. The 32-bit result reaches only about 248 days, and anything further apart is held at
// the limit by Saturate.
std::int32_t TRV_TIMESTAMP::operator-(const TRV_TIMESTAMP &other) const
{
    const std::int64_t difference =
        (static_cast<std::int64_t>(julianDay) - other.julianDay) * MILLISECONDS_PER_DAY +
        (static_cast<std::int64_t>(milliseconds) - other.milliseconds);
    return Saturate(difference / 10);
}

bool TRV_TIMESTAMP::operator==(const TRV_TIMESTAMP &other) const
{
    return julianDay == other.julianDay && milliseconds == other.milliseconds;
}

// Days compare as unsigned numbers, so a negative julianDay sorts after all the positive ones.
// Milliseconds stay signed, so the empty value, with day 0 and -1 ms, comes before any time that
// is set.
bool TRV_TIMESTAMP::operator<(const TRV_TIMESTAMP &other) const
{
    const auto day = static_cast<std::uint32_t>(julianDay);
    const auto otherDay = static_cast<std::uint32_t>(other.julianDay);
    if (day != otherDay) return day < otherDay;
    return milliseconds < other.milliseconds;
}

// [Format] ------------------------------------------------------------------------------

namespace
{

// Locale formats may name one another (%c inside %x ...); text from "i18n.dat" must not
// be able to recurse without end.
constexpr int MAX_NESTING = 8;

// These three serve %D, %R and %T and do not change with the locale.
const TRV_ICHAR FORMAT_MDY[] = u"%m/%d/%y";
const TRV_ICHAR FORMAT_HM[] = u"%H:%M";
const TRV_ICHAR FORMAT_HMS[] = u"%H:%M:%S";

enum NESTED
{
    NESTED_DATE_TIME, // the locale's dateTimeFormat
    NESTED_DATE,      // dateFormat
    NESTED_TIME,      // timeFormat
    NESTED_CLOCK12,   // clock12Format
    NESTED_MDY,
    NESTED_HM,
    NESTED_HMS
};

// Used by both the writer and the reader, so %x or %c stands for the same format in each
// direction. The locale must not be null; Format and ParseFormat make sure of it through
// EnsureLocale before they walk.
const TRV_ICHAR *NestedFormat(const TRV_LOCALE *locale, int nested)
{
    switch (nested)
    {
    case NESTED_DATE_TIME:
        return locale->data.dateTimeFormat;
    case NESTED_DATE:
        return locale->data.dateFormat;
    case NESTED_TIME:
        return locale->data.timeFormat;
    case NESTED_CLOCK12:
        return locale->data.clock12Format;
    case NESTED_MDY:
        return FORMAT_MDY;
    case NESTED_HM:
        return FORMAT_HM;
    default:
        return FORMAT_HMS;
    }
}

enum PIECE
{
    PIECE_CHARACTER,  // argument: the character
    PIECE_DAY_NAME,   // argument: entry of weekday 0
    PIECE_MONTH_NAME, // argument: entry offset before month 1
    PIECE_NUMBER,     // argument: a NUMBER, with a minimum digit count
    PIECE_NESTED,     // argument: a NESTED format
    PIECE_TIME_WORD,  // a.m. or p.m. by the hour
    PIECE_ZONE,       // the zone name
    PIECE_ERA_NAME,   // %EC
    PIECE_ERA_FORMAT, // %EY
    PIECE_ERA_YEAR,   // %Ey
    PIECE_TOTAL       // argument: a TOTAL, in 64 bits
};

enum NUMBER
{
    NUMBER_CENTURY,
    NUMBER_DAY,
    NUMBER_HOUR,
    NUMBER_HOUR12,
    NUMBER_TENTHS,
    NUMBER_DAY_OF_YEAR,
    NUMBER_MILLISECOND,
    NUMBER_HUNDREDTHS,
    NUMBER_MINUTE,
    NUMBER_MONTH,
    NUMBER_SECOND,
    NUMBER_SUNDAY_WEEK,
    NUMBER_MONDAY_WEEK,
    NUMBER_WEEKDAY_SUNDAY_7,
    NUMBER_WEEKDAY,
    NUMBER_YEAR,
    NUMBER_YEAR_2
};

enum TOTAL
{
    TOTAL_HOURS,
    TOTAL_MINUTES,
    TOTAL_SECONDS,
    TOTAL_DAYS,
    TOTAL_MONTHS
};

// The meaning of argument depends on piece, as the PIECE list tells. Only PIECE_NUMBER looks at
// minDigits, where 0 asks for no padding.
struct FORMAT_DIRECTIVE
{
    TRV_ICHAR letter;
    PIECE piece;
    int argument;
    int minDigits;
};

const FORMAT_DIRECTIVE FORMAT_DIRECTIVES[] = {
    {'%', PIECE_CHARACTER, '%', 0},
    {'A', PIECE_DAY_NAME, DAY_FULL, 0},
    {'a', PIECE_DAY_NAME, DAY_ABBREVIATED, 0},
    {'G', PIECE_DAY_NAME, DAY_SHORT, 0},
    {'B', PIECE_MONTH_NAME, MONTH_FULL, 0},
    {'b', PIECE_MONTH_NAME, MONTH_ABBREVIATED, 0},
    {'g', PIECE_MONTH_NAME, MONTH_SHORT, 0},
    {'C', PIECE_NUMBER, NUMBER_CENTURY, 2},
    {'c', PIECE_NESTED, NESTED_DATE_TIME, 0},
    {'D', PIECE_NESTED, NESTED_MDY, 0},
    {'d', PIECE_NUMBER, NUMBER_DAY, 2},
    {'e', PIECE_NUMBER, NUMBER_DAY, 0},
    {'H', PIECE_NUMBER, NUMBER_HOUR, 2},
    {'h', PIECE_NUMBER, NUMBER_HOUR, 0},
    {'I', PIECE_NUMBER, NUMBER_HOUR12, 2},
    {'i', PIECE_NUMBER, NUMBER_HOUR12, 0},
    {'J', PIECE_NUMBER, NUMBER_TENTHS, 1},
    {'j', PIECE_NUMBER, NUMBER_DAY_OF_YEAR, 3},
    {'K', PIECE_NUMBER, NUMBER_MILLISECOND, 3},
    {'k', PIECE_NUMBER, NUMBER_HUNDREDTHS, 2},
    {'M', PIECE_NUMBER, NUMBER_MINUTE, 2},
    {'V', PIECE_NUMBER, NUMBER_MINUTE, 0},
    {'m', PIECE_NUMBER, NUMBER_MONTH, 2},
    {'v', PIECE_NUMBER, NUMBER_MONTH, 0},
    {'n', PIECE_CHARACTER, '\n', 0},
    {'t', PIECE_CHARACTER, '\t', 0},
    {'p', PIECE_TIME_WORD, 0, 0},
    {'R', PIECE_NESTED, NESTED_HM, 0},
    {'r', PIECE_NESTED, NESTED_CLOCK12, 0},
    {'S', PIECE_NUMBER, NUMBER_SECOND, 2},
    {'s', PIECE_NUMBER, NUMBER_SECOND, 0},
    {'T', PIECE_NESTED, NESTED_HMS, 0},
    {'U', PIECE_NUMBER, NUMBER_SUNDAY_WEEK, 2},
    {'W', PIECE_NUMBER, NUMBER_MONDAY_WEEK, 2},
    {'u', PIECE_NUMBER, NUMBER_WEEKDAY_SUNDAY_7, 0},
    {'w', PIECE_NUMBER, NUMBER_WEEKDAY, 0},
    {'X', PIECE_NESTED, NESTED_TIME, 0},
    {'x', PIECE_NESTED, NESTED_DATE, 0},
    {'Y', PIECE_NUMBER, NUMBER_YEAR, 0},
    {'y', PIECE_NUMBER, NUMBER_YEAR_2, 2},
    {'Z', PIECE_ZONE, 0, 0},
};

// After %E.
const FORMAT_DIRECTIVE ERA_DIRECTIVES[] = {
    {'C', PIECE_ERA_NAME, 0, 0},
    {'Y', PIECE_ERA_FORMAT, 0, 0},
    {'y', PIECE_ERA_YEAR, 0, 0},
};

// After %L (or %l).
const FORMAT_DIRECTIVE TOTAL_DIRECTIVES[] = {
    {'H', PIECE_TOTAL, TOTAL_HOURS, 0},   {'M', PIECE_TOTAL, TOTAL_MINUTES, 0},
    {'S', PIECE_TOTAL, TOTAL_SECONDS, 0}, {'d', PIECE_TOTAL, TOTAL_DAYS, 0},
    {'m', PIECE_TOTAL, TOTAL_MONTHS, 0},
};

// Letters are compared with regard to case, since %M and %m differ. Null means the letter is not
// in the table, and Walk then writes nothing for it.
template <std::size_t N>
const FORMAT_DIRECTIVE *FindDirective(const FORMAT_DIRECTIVE (&table)[N], TRV_ICHAR letter)
{
    for (const FORMAT_DIRECTIVE &directive : table)
        if (directive.letter == letter) return &directive;
    return nullptr;
}

// Everything a directive may write, split once per Format.
struct FORMAT_PARTS
{
    int year, month, day, weekday;
    int hour, minute, second, millisecond;
    int dayOfYear;
    int januaryWeekday; // weekday of January 1
    std::int32_t julianDay, milliseconds;
    const TRV_ERA *era;
    int eraYear;
};

// The writer: pieces go in only while the terminator still fits.
struct WRITER
{
    TRV_ICHAR *text;
    int remaining;
    bool failed;

    void Append(const TRV_ICHAR *piece, int length)
    {
        if (failed || length == 0) return;
        // The space left includes the terminator, so one character must remain after each piece.
        // Five characters fit into a space of 6 and not into 5. A piece that does not fit is left
        // out whole, and failed then blocks the later, shorter ones, so the text never has a gap
        // in the middle.
        if (remaining - length < 1)
        {
            failed = true;
            return;
        }
        for (int i = 0; i < length; ++i)
            text[i] = piece[i];
        text += length;
        remaining -= length;
        *text = 0;
    }
    void Append(const TRV_ICHAR *piece) { Append(piece, piece ? TextLength(piece) : 0); }
};

void AppendNumber(WRITER &out, std::int32_t value, int minDigits)
{
    TRV_ICHAR digits[FORMAT_INTEGER_SIZE];
    FormatInteger(value, digits, 10, minDigits);
    out.Append(digits);
}

// Totals of days and milliseconds exceed 32 bits for the dates of our time.
void AppendTotal(WRITER &out, std::int64_t value)
{
    // Filled from the end backwards. The largest magnitude has 19 digits, so with sign and
    // terminator 21 places are enough.
    TRV_ICHAR digits[24];
    int at = 23;
    digits[at] = 0;
    const bool negative = value < 0;
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // in signed form.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The test comes last so that a total of zero still writes one digit.
    do
    {
        digits[--at] = static_cast<TRV_ICHAR>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[--at] = '-';
    out.Append(digits + at);
}

std::int32_t NumberOf(const FORMAT_PARTS &p, int number)
{
    switch (number)
    {
    case NUMBER_CENTURY:
        return p.year / 100;
    case NUMBER_DAY:
        return p.day;
    case NUMBER_HOUR:
        return p.hour;
    case NUMBER_HOUR12:
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        return p.hour % 12 == 0 ? 12 : p.hour % 12;
    case NUMBER_TENTHS:
        return p.millisecond / 100;
    case NUMBER_DAY_OF_YEAR:
        return p.dayOfYear;
    case NUMBER_MILLISECOND:
        return p.millisecond;
    case NUMBER_HUNDREDTHS:
        return p.millisecond / 10;
    case NUMBER_MINUTE:
        return p.minute;
    case NUMBER_MONTH:
        return p.month;
    case NUMBER_SECOND:
        return p.second;
    case NUMBER_SUNDAY_WEEK:
        // Week 1 starts at the first Sunday, and the days before it are week 0. If January 1 is a
        // Saturday (6), day 1 gives (1 + 5) / 7 = 0 and Sunday, day 2, gives 7 / 7 = 1.
        return (p.dayOfYear + (p.januaryWeekday == 0 ? 6 : p.januaryWeekday - 1)) / 7;
    case NUMBER_MONDAY_WEEK:
        // The same count with weeks that start on Monday. If January 1 is a Sunday (0), day 1
        // gives (1 + 5) / 7 = 0 and Monday, day 2, gives 1. If it is a Monday, day 1 already gives
        // (1 + 6) / 7 = 1.
        return (p.dayOfYear + (p.januaryWeekday <= 1 ? p.januaryWeekday + 5 : p.januaryWeekday - 2)) / 7;
    case NUMBER_WEEKDAY_SUNDAY_7:
        return p.weekday == 0 ? 7 : p.weekday;
    case NUMBER_WEEKDAY:
        return p.weekday;
    case NUMBER_YEAR:
        return p.year;
    default: // NUMBER_YEAR_2
        return p.year % 100;
    }
}

std::int64_t TotalOf(const FORMAT_PARTS &p, int total)
{
    const std::int64_t day = p.julianDay;
    switch (total)
    {
    case TOTAL_HOURS:
        // Widened to 64 bits before multiplying: day 30000 is already 2592000000 seconds, more
        // than 32 bits with a sign can hold.
        return day * 24 + p.milliseconds / 3600000;
    case TOTAL_MINUTES:
        return day * 1440 + p.milliseconds / 60000;
    case TOTAL_SECONDS:
        return day * 86400 + p.milliseconds / 1000;
    case TOTAL_DAYS:
        return day;
    default: // TOTAL_MONTHS
        // Counted from the calendar date and not from the day number: March 1997 is 1997 * 12 + 3
        // = 23967.
        return static_cast<std::int64_t>(p.year) * 12 + p.month;
    }
}

struct FORMATTER
{
    const TRV_LOCALE *locale;
    const TRV_LANGUAGE *dayNames, *monthNames, *timeWords;
    const FORMAT_PARTS &parts;
    WRITER &out;

    void Walk(const TRV_ICHAR *format, int depth)
    {
        // The caller's format is depth 0, so eight levels can be nested in it. A deeper one writes
        // nothing and the rest of the text goes on, whereas the reader gives up the whole parse at
        // the same limit.
        if (!format || depth > MAX_NESTING) return;
        while (*format && !out.failed)
        {
            if (*format != '%')
            {
                out.Append(format, 1);
                ++format;
                continue;
            }
            ++format;
            if (*format == 0) return;
            const FORMAT_DIRECTIVE *directive = nullptr;
            // These letters open a directive of two letters, such as %Ey or %LH, whose second
            // letter is looked up in a table of its own. An unknown second letter is passed over
            // together with the first.
            if (*format == 'E' || *format == 'L' || *format == 'l')
            {
                const TRV_ICHAR kind = *format++;
                if (*format == 0) return;
                directive = kind == 'E' ? FindDirective(ERA_DIRECTIVES, *format)
                                        : FindDirective(TOTAL_DIRECTIVES, *format);
            }
            else
                directive = FindDirective(FORMAT_DIRECTIVES, *format);
            ++format;
            if (directive) Write(*directive, depth);
        }
    }

    void Write(const FORMAT_DIRECTIVE &directive, int depth)
    {
        switch (directive.piece)
        {
        case PIECE_CHARACTER:
        {
            const TRV_ICHAR character = static_cast<TRV_ICHAR>(directive.argument);
            out.Append(&character, 1);
            break;
        }
        case PIECE_DAY_NAME:
            // The group's first entry plus the weekday: for Tuesday (2), %A takes entry 3
            // "Tuesday", %a entry 17 "Tues." and %G entry 10 "Tue" of the built-in table.
            out.Append(Entry(dayNames, directive.argument + parts.weekday));
            break;
        case PIECE_MONTH_NAME:
            out.Append(Entry(monthNames, directive.argument + parts.month));
            break;
        case PIECE_NUMBER:
            AppendNumber(out, NumberOf(parts, directive.argument), directive.minDigits);
            break;
        case PIECE_NESTED:
            // Writes into the same WRITER, so the space left and a failure carry over between the
            // levels.
            Walk(NestedFormat(locale, directive.argument), depth + 1);
            break;
        case PIECE_TIME_WORD:
            out.Append(Entry(timeWords, parts.hour < 12 ? WORD_AM : WORD_PM));
            break;
        case PIECE_ZONE:
            out.Append(Entry(timeWords, WORD_ZONE));
            break;
        case PIECE_ERA_NAME:
            // On a date outside the locale's eras the three era directives fall back to plain
            // ones: %EC to the century, %EY to the full year and %Ey to the two-digit year.
            if (parts.era)
                out.Append(parts.era->name);
            else
                AppendNumber(out, NumberOf(parts, NUMBER_CENTURY), 2);
            break;
        case PIECE_ERA_FORMAT:
            // The era's year format is itself a format and may use %EC and %Ey, so it is walked
            // one level deeper under the same nesting limit.
            if (parts.era)
                Walk(parts.era->yearFormat, depth + 1);
            else
                AppendNumber(out, NumberOf(parts, NUMBER_YEAR), 0);
            break;
        case PIECE_ERA_YEAR:
            if (parts.era)
                AppendNumber(out, parts.eraYear, 0);
            else
                AppendNumber(out, NumberOf(parts, NUMBER_YEAR_2), 2);
            break;
        case PIECE_TOTAL:
            AppendTotal(out, TotalOf(parts, directive.argument));
            break;
        }
    }
};

} // namespace

// Returns the number of characters written without the terminator. 0 stands for an empty value, no
// locale, a text that does not fit, or a format that writes nothing. When the text does not fit,
// the pieces written so far stay in the buffer, so a caller that wants it empty clears it, as
// TRV_TIME::Export does.
int TRV_TIMESTAMP::Format(TRV_ICHAR *text, int maxLength, const TRV_ICHAR *format)
{
    if (!text || maxLength < 1) return 0;
    text[0] = 0;
    // Without a locale nothing can be written, and the text stays empty: that is no
    // success.
    if (IsEmpty() || !EnsureLocale()) return 0;

    FORMAT_PARTS parts{};
    Split(&parts.year, &parts.month, &parts.day, &parts.hour, &parts.minute, &parts.second,
          &parts.millisecond);
    parts.weekday = DayOfWeek();
    parts.julianDay = julianDay;
    parts.milliseconds = milliseconds;
    const TRV_CALENDAR_REFORM reform = ReformOf(locale);
    // January 1 is found under the same reform as the date itself, as the day of the year is the
    // distance between the two.
    const std::int32_t january = DayNumberOfDate(parts.year, 1, 1, reform);
    // Counted in days, so that the days skipped by the reform are not counted.
    parts.dayOfYear = static_cast<int>(static_cast<std::int64_t>(julianDay) - january + 1);
    parts.januaryWeekday = WeekdayOfDayNumber(january);

    const TRV_LOCALE_DATA &data = locale->data;
    // The search does not stop at a match, so where eras overlap the last one in the list is used.
    for (int i = 0; data.eraList && i < data.eraCount; ++i)
    {
        const TRV_ERA &era = data.eraList[i];
        const auto day = static_cast<std::uint32_t>(julianDay);
        // Compared as unsigned numbers, in line with operator<. An end day of -1 is thereby the
        // largest possible day and leaves the era open.
        if (static_cast<std::uint32_t>(era.startDay) <= day && day <= static_cast<std::uint32_t>(era.endDay))
        {
            const int startYear = DateOfDayNumber(era.startDay, reform).year;
            // The era's first year is numbered firstYear: with firstYear 1 and a start in 1989,
            // the year 1997 is 1 + 1997 - 1989 = 9. Eras that do not count up run the other way
            // from the same start.
            parts.era = &era;
            parts.eraYear = era.countsUp == 1 ? era.firstYear + parts.year - startYear
                                              : era.firstYear + startYear - parts.year;
        }
    }

    WRITER out{text, maxLength, false};
    FORMATTER formatter{locale, dayNames, monthNames, timeWords, parts, out};
    formatter.Walk(format, 0);
    if (out.failed) return 0;
    return maxLength - out.remaining;
}

// Tries the formats in turn up to the null that ends the list and keeps the first that writes
// something. Listed from long to short, they give the longest text that fits the space.
int TRV_TIMESTAMP::FormatFirst(TRV_ICHAR *text, int maxLength, const TRV_ICHAR *const *formats)
{
    for (; formats && *formats; ++formats)
    {
        const int written = Format(text, maxLength, *formats);
        if (written != 0) return written;
    }
    return 0;
}

// [Parse] -------------------------------------------------------------------------------

namespace
{

enum READ
{
    READ_PERCENT,
    READ_WEEKDAY,
    READ_MONTH_NAME,
    READ_NUMBER,  // argument: a FIELD, with its range
    READ_CENTURY, // a number: the year in hundreds
    READ_YEAR_2,
    READ_NESTED,
    READ_SPACE,
    READ_TIME_WORD,
    READ_ZONE
};

enum FIELD
{
    FIELD_NONE, // range-tested, not stored
    FIELD_YEAR,
    FIELD_MONTH,
    FIELD_DAY,
    FIELD_HOUR,
    FIELD_MINUTE,
    FIELD_SECOND
};

// The range in low and high is used only by the kinds that read a number; the other rows leave it
// at 0.
struct PARSE_DIRECTIVE
{
    TRV_ICHAR letter;
    READ read;
    int argument;
    std::int32_t low, high;
};

// The letters are not the same set as the writer's: %h reads a month name here but writes the hour
// there. A letter missing here is passed over without reading any text. %j, %U, %W and %w are
// range-tested and then dropped, so they do not affect the date. %S accepts up to 61, and SetParts
// carries the excess into the next minute.
const PARSE_DIRECTIVE PARSE_DIRECTIVES[] = {
    {'%', READ_PERCENT, 0, 0, 0},
    {'A', READ_WEEKDAY, 0, 0, 0},
    {'a', READ_WEEKDAY, 0, 0, 0},
    {'B', READ_MONTH_NAME, 0, 0, 0},
    {'b', READ_MONTH_NAME, 0, 0, 0},
    {'h', READ_MONTH_NAME, 0, 0, 0},
    {'C', READ_CENTURY, 0, INT16_MIN / 100, INT16_MAX / 100},
    {'c', READ_NESTED, NESTED_DATE_TIME, 0, 0},
    {'D', READ_NESTED, NESTED_MDY, 0, 0},
    {'d', READ_NUMBER, FIELD_DAY, 1, 31},
    {'H', READ_NUMBER, FIELD_HOUR, 0, 23},
    {'I', READ_NUMBER, FIELD_HOUR, 1, 12},
    {'j', READ_NUMBER, FIELD_NONE, 1, 366},
    {'M', READ_NUMBER, FIELD_MINUTE, 0, 59},
    {'m', READ_NUMBER, FIELD_MONTH, 1, 12},
    {'n', READ_SPACE, 0, 0, 0},
    {'t', READ_SPACE, 0, 0, 0},
    {'p', READ_TIME_WORD, 0, 0, 0},
    {'R', READ_NESTED, NESTED_HM, 0, 0},
    {'r', READ_NESTED, NESTED_CLOCK12, 0, 0},
    {'S', READ_NUMBER, FIELD_SECOND, 0, 61},
    {'T', READ_NESTED, NESTED_HMS, 0, 0},
    {'U', READ_NUMBER, FIELD_NONE, 0, 55},
    {'W', READ_NUMBER, FIELD_NONE, 1, 7},
    {'w', READ_NUMBER, FIELD_NONE, 0, 6},
    {'X', READ_NESTED, NESTED_TIME, 0, 0},
    {'x', READ_NESTED, NESTED_DATE, 0, 0},
    {'Y', READ_NUMBER, FIELD_YEAR, INT16_MIN, INT16_MAX},
    {'y', READ_YEAR_2, 0, 0, 99},
    {'Z', READ_ZONE, 0, 0, 0},
};

const PARSE_DIRECTIVE *FindParseDirective(TRV_ICHAR letter)
{
    for (const PARSE_DIRECTIVE &directive : PARSE_DIRECTIVES)
        if (directive.letter == letter) return &directive;
    return nullptr;
}

const TRV_ICHAR *SkipSpace(const TRV_ICHAR *text)
{
    while (*text && IsSpaceChar(*text))
        ++text;
    return text;
}

// The fields a parse builds up: the value's own at the start, overwritten by the
// directives. Nested formats read into the same fields, so "%x %X" combines a date and
// a time.
struct PARSED
{
    // Kept apart from the value so that a parse failing halfway has not touched its day or time.
    // They are 32 bits wide and are narrowed only in the final SetParts.
    std::int32_t year, month, day, hour, minute, second;
    int timeWord; // 0 none, WORD_AM or WORD_PM
};

struct READER
{
    // Gives the reader the locale and the name tables. The directives also write centuryBase,
    // zoneValue and nestedParse straight into it, while the date and time parts wait in fields.
    TRV_TIMESTAMP &value;
    PARSED &fields;

    // A number at text: the whole 32-bit value is range-tested before it is kept in 16
    // bits, so that 65537 is not taken for day 1.
    bool Number(const TRV_ICHAR *&text, std::int32_t low, std::int32_t high, std::int32_t *out)
    {
        const TRV_ICHAR *end = nullptr;
        const std::int32_t number = TextToLong(text, &end, 10);
        // On failure neither text nor the result is changed.
        if (number < low || number > high) return false;
        text = end;
        *out = number;
        return true;
    }

    // One name of each of count items (entries first + i, failing that second + i); false
    // unless exactly one item matches.
    static bool Name(const TRV_ICHAR *&text, const TRV_LANGUAGE *table, int count, int first, int second,
                     int *item)
    {
        int matches = 0, length = 0;
        for (int i = 1; i <= count; ++i)
        {
            // The abbreviation is tried before the full name, and an item counts once even if both
            // would match. "Sunday" does not match "Sun.", so its full name decides.
            int matched = MatchName(text, Entry(table, first + i));
            if (matched == 0) matched = MatchName(text, Entry(table, second + i));
            if (matched != 0)
            {
                ++matches;
                length = matched;
                *item = i;
            }
        }
        // Two matching items mean that the table cannot tell the names apart, as may happen in a
        // translation. The parse then fails rather than take the last one.
        if (matches != 1) return false;
        text += length;
        return true;
    }

    // Reads text by format; the position after the text read, or null.
    const TRV_ICHAR *Walk(const TRV_ICHAR *text, const TRV_ICHAR *format, int depth)
    {
        if (depth > MAX_NESTING) return nullptr;
        if (!format) return text;
        while (*format)
        {
            // A space in the format matches any run of spaces in the text, also none.
            if (IsSpaceChar(*format))
            {
                text = SkipSpace(text);
                ++format;
                continue;
            }
            if (*format != '%')
            {
                // Literal characters must agree exactly, including case. The end of the text
                // matches no format character, so the reader does not run past the terminator.
                if (*text != *format) return nullptr;
                ++text;
                ++format;
                continue;
            }
            ++format;
            // A lone % at the end fails the parse, whereas the writer just ignores it.
            if (*format == 0) return nullptr;
            const PARSE_DIRECTIVE *directive = FindParseDirective(*format);
            ++format;
            if (directive && !(text = Read(text, *directive, depth))) return nullptr;
        }
        // Text left over after the format is no error. The caller gets its position and decides.
        return text;
    }

    const TRV_ICHAR *Read(const TRV_ICHAR *text, const PARSE_DIRECTIVE &directive, int depth)
    {
        std::int32_t number = 0;
        int item = 0;
        switch (directive.read)
        {
        case READ_PERCENT:
            return *text == '%' ? text + 1 : nullptr;
        case READ_WEEKDAY:
            // The items count from 1, hence the -1 on both entries. The name must be a weekday,
            // but it is neither stored nor compared with the date.
            return Name(text, value.dayNames, 7, DAY_ABBREVIATED - 1, DAY_FULL - 1, &item) ? text : nullptr;
        case READ_MONTH_NAME:
            if (!Name(text, value.monthNames, 12, MONTH_ABBREVIATED, MONTH_FULL, &item)) return nullptr;
            fields.month = item;
            return text;
        case READ_NUMBER:
            if (!Number(text, directive.low, directive.high, &number)) return nullptr;
            Store(directive.argument, number);
            return text;
        case READ_CENTURY:
            if (!Number(text, directive.low, directive.high, &number)) return nullptr;
            // The range ends at 327, so that 327 * 100 = 32700 still fits the 16-bit year.
            fields.year = number * 100;
            return text;
        case READ_YEAR_2:
            if (!Number(text, directive.low, directive.high, &number)) return nullptr;
            // The century comes from the year held in fields at this point: the value's own, or
            // one read earlier by the same format. With 1997 there, "05" gives 1900 + 5 = 1905.
            value.centuryBase = static_cast<std::int16_t>(fields.year - fields.year % 100);
            fields.year = value.centuryBase + number;
            return text;
        case READ_NESTED:
        {
            // The former mark is put back after success and failure alike, so that formats nested
            // in one another end with the value the outer level had.
            const std::int16_t outer = value.nestedParse;
            value.nestedParse = 1;
            const TRV_ICHAR *end = Walk(text, NestedFormat(value.locale, directive.argument), depth + 1);
            value.nestedParse = outer;
            return end;
        }
        case READ_SPACE:
            return SkipSpace(text);
        case READ_TIME_WORD:
        {
            // Only noted here. The hour may come later in the format, so ParseFormat applies the
            // word after the whole walk.
            int length = MatchName(text, Entry(value.timeWords, WORD_AM));
            if (length != 0)
                fields.timeWord = WORD_AM;
            else if ((length = MatchName(text, Entry(value.timeWords, WORD_PM))) != 0)
                fields.timeWord = WORD_PM;
            else
                return nullptr;
            return text + length;
        }
        case READ_ZONE:
            for (const TIME_ZONE *zone = TIME_ZONES; zone->name; ++zone)
            {
                const int length = MatchName(text, zone->name);
                if (length != 0)
                {
                    value.zoneValue = zone->value;
                    return text + length;
                }
            }
            return text;
        }
        return nullptr;
    }

    void Store(int field, std::int32_t number)
    {
        switch (field)
        {
        case FIELD_YEAR:
            fields.year = number;
            break;
        case FIELD_MONTH:
            fields.month = number;
            break;
        case FIELD_DAY:
            fields.day = number;
            break;
        case FIELD_HOUR:
            fields.hour = number;
            break;
        case FIELD_MINUTE:
            fields.minute = number;
            break;
        case FIELD_SECOND:
            fields.second = number;
            break;
        default:
            break;
        }
    }
};

} // namespace

// Returns the position after the text read, or null when the text does not match, which leaves day
// and time as they were. A null or empty text makes the value empty and counts as success. Without
// a locale the text comes back unread and the value is unchanged.
const TRV_ICHAR *TRV_TIMESTAMP::ParseFormat(const TRV_ICHAR *text, const TRV_ICHAR *format)
{
    if (!text || *text == 0)
    {
        julianDay = 0;
        milliseconds = -1;
        return text;
    }
    if (!EnsureLocale()) return text;
    if (!format) format = locale->data.dateTimeFormat;

    PARSED fields{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Parts the format does not name keep the value's own figures. Reading "13:05" by %H:%M into
    // 10:20:30.400 keeps the date and gives 13:05:30; the milliseconds are set to 0.
    Split(&year, &month, &day, &hour, &minute, &second);
    fields = PARSED{year, month, day, hour, minute, second, 0};

    READER reader{*this, fields};
    const TRV_ICHAR *end = reader.Walk(text, format, 0);
    if (!end) return nullptr;
    // 1 p.m. becomes 13 and 12 p.m. stays 12; 12 a.m. becomes 0. An hour already above 12 is left
    // alone.
    if (fields.timeWord == WORD_PM && fields.hour < 12)
        fields.hour += 12;
    else if (fields.timeWord == WORD_AM && fields.hour == 12)
        fields.hour = 0;
    SetParts(static_cast<std::int16_t>(fields.year), static_cast<std::int16_t>(fields.month),
             static_cast<std::int16_t>(fields.day), static_cast<std::int16_t>(fields.hour),
             static_cast<std::int16_t>(fields.minute), static_cast<std::int16_t>(fields.second), 0);
    return end;
}
