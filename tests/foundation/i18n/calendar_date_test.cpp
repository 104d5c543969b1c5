// TRV_CALENDAR_DATE: the flag-driven text forms in several locales, the parser's month
// names and orders, the packed DOS form, and round trips.
#include "foundation/i18n/calendar_date.hpp"

#include "foundation/i18n/language.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using value_fixture::Narrow;
using value_fixture::UseLocale;

class CalendarDate : public value_fixture::VALUE_TEST
{
protected:
    static std::u16string Exported(TRV_CALENDAR_DATE &date, std::uint16_t flags, int maxLength = 128)
    {
        TRV_ICHAR text[128];
        date.Export(text, maxLength, flags);
        return text;
    }
    static void ExpectDate(const TRV_CALENDAR_DATE &date, int year, int month, int day,
                           const std::string &what)
    {
        int y = 0, m = 0, d = 0;
        date.SplitDate(&y, &m, &d);
        EXPECT_EQ(y, year) << what;
        EXPECT_EQ(m, month) << what;
        EXPECT_EQ(d, day) << what;
        EXPECT_EQ(date.milliseconds, 0) << what;
    }
};

struct EXPORT_CASE
{
    const TRV_ICHAR *locale;
    std::uint16_t flags;
    std::u16string expected;
};

TEST_F(CalendarDate, ExportBuildsTheFormFromTheFlags)
{
    const EXPORT_CASE cases[] = {
        {u"US", DATEF_MDY | DATEF_SLASH, u"12/5/1994"},
        {u"US", DATEF_MDY | DATEF_SLASH | DATEF_ZERO_FILL | DATEF_SHORT_YEAR, u"12/05/94"},
        {u"US", DATEF_DMY | DATEF_DASH, u"5-12-1994"},
        {u"US", DATEF_YMD | DATEF_DASH | DATEF_ZERO_FILL, u"1994-12-05"},
        {u"US", DATEF_MDY | DATEF_MONTH_NAME, u"December 5, 1994"},
        {u"US", DATEF_MDY | DATEF_MONTH_NAME | DATEF_WEEKDAY, u"Monday December 5, 1994"},
        {u"US", DATEF_MDY | DATEF_MONTH_NAME | DATEF_WEEKDAY | DATEF_UPPER, u"MONDAY DECEMBER 5, 1994"},
        {u"US", DATEF_MDY | DATEF_SHORT_MONTH, u"Dec. 5, 1994"},
        {u"US", DATEF_DMY | DATEF_MONTH_NAME, u"5 December, 1994"},
        {u"US", DATEF_YMD | DATEF_MONTH_NAME, u"1994-December-5"},
        {u"US", DATEF_MDY | DATEF_SLASH | DATEF_SHORT_WEEKDAY, u"Mon. 12/5/1994"},
        {u"US", DATEF_MILITARY, u"5 December 1994"},
        {u"US", DATEF_MILITARY | DATEF_SHORT_MONTH, u"5 Dec 94"},
        {u"US", DATEF_MILITARY | DATEF_SHORT_YEAR | DATEF_ZERO_FILL, u"05 Dec 94"},
        {u"US", DATEF_MILITARY | DATEF_MDY | DATEF_WEEKDAY | DATEF_SLASH, u"5 December 1994"},
        // Without an order the locale's defaults decide.
        {u"US", 0, u"12-5-1994"},
        {u"twb", 0, u"1994-12-5"},
        {u"DE", 0, u"5.12.1994"},
        {u"DE", DATEF_MONTH_NAME, u"5 December, 1994"},
        {u"GB", DATEF_ZERO_FILL, u"05/12/1994"},
    };
    for (const EXPORT_CASE &c : cases)
    {
        TRV_CALENDAR_DATE date(1994, 12, 5);
        UseLocale(date, c.locale);
        EXPECT_EQ(Exported(date, c.flags), c.expected) << Narrow(c.locale) << " 0x" << std::hex << c.flags;
    }
}

TEST_F(CalendarDate, ExportWithoutOrderDefaultsUsesTheLocaleFormat)
{
    TRV_LOCALE custom;
    custom.data = TRV_US_LOCALE_DATA;
    custom.data.dateDefaults = -1;
    custom.data.dateFormat = u"%d|%m|%Y";
    TRV_CALENDAR_DATE date(1994, 12, 5);
    TRV_LOCALE *own = date.locale;
    date.locale = &custom;
    EXPECT_EQ(Exported(date, DATEF_UPPER), u"05|12|1994");
    EXPECT_EQ(Exported(date, DATEF_YMD | DATEF_SLASH), u"1994/12/5");
    EXPECT_EQ(date.Parse(u"06|11|1993", 0), DATE_OK);
    ExpectDate(date, 1993, 11, 6, "the locale format");
    EXPECT_EQ(date.Parse(u"06/11/1993", 0), DATE_INVALID);
    date.locale = own;
}

TEST_F(CalendarDate, ExportIsWholeOrEmpty)
{
    TRV_CALENDAR_DATE date(1994, 12, 5);
    EXPECT_EQ(Exported(date, DATEF_MDY | DATEF_SLASH, 10), u"12/5/1994");
    EXPECT_EQ(Exported(date, DATEF_MDY | DATEF_SLASH, 9), u"");
    TRV_ICHAR small[4] = {u'*', u'*', u'*', u'*'};
    date.Export(small, 3, DATEF_MDY | DATEF_SLASH);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(small[3], u'*');
    // The empty value exports as an empty text.
    date.AssignPacked(0xFFFF);
    EXPECT_EQ(Exported(date, DATEF_MDY | DATEF_SLASH), u"");
}

struct PARSE_CASE
{
    const TRV_ICHAR *text;
    std::uint16_t flags;
    std::int16_t result;
    int year, month, day; // 0: the value is left as it was (1990-06-15); -1: empty
};

TEST_F(CalendarDate, ParseReadsPartsAndMonthNames)
{
    const PARSE_CASE cases[] = {
        {u"Dec 5 1994", DATEF_DMY, DATE_OK, 1994, 12, 5}, // the month name moves the order
        {u"5 Dec 1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"December 5, 1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"Monday December 5, 1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"MONDAY DECEMBER 5, 1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"Dec. 5, 1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"S 5 1994", DATEF_MDY, DATE_OK, 1994, 9, 5},
        {u"Ju 5 1994", DATEF_MDY, DATE_AMBIGUOUS_MONTH, -1, 0, 0},
        {u"Dec Jan 1994", DATEF_MDY, DATE_INVALID, 0, 0, 0},
        {u"5 December 1994", DATEF_MILITARY, DATE_OK, 1994, 12, 5},
        {u"1994-12-5", DATEF_YMD, DATE_OK, 1994, 12, 5},
        {u"1994-12-05 and 7", DATEF_YMD, DATE_OK, 1994, 12, 5},
        {u"12/5/1994", 0, DATE_OK, 1994, 12, 5}, // "US": month, day, year
        {u"2/29/1996", DATEF_MDY, DATE_OK, 1996, 2, 29},
        {u"2/29/1500", DATEF_MDY, DATE_OK, 1500, 2, 29}, // a Julian leap year
        {u"2/30/1994", DATEF_MDY, DATE_INVALID, 1994, 1, 1},
        {u"13/5/1994", DATEF_MDY, DATE_INVALID, 0, 0, 0},
        {u"12/5", DATEF_MDY, DATE_INVALID, 0, 0, 0},
        {u"12/5/", DATEF_MDY, DATE_INVALID, 0, 0, 0},
        {u"12/40000/1994", DATEF_MDY, DATE_INVALID, 0, 0, 0},
        {u"12/5/94", DATEF_MDY, DATE_OK, 2094, 12, 5}, // the century of the clock
        {u"12/5/100", DATEF_MDY, DATE_OK, 100, 12, 5},
        {u"\u0661\u0662/5/1994", DATEF_MDY, DATE_OK, 1994, 12, 5},
        {u"", DATEF_MDY, DATE_OK, -1, 0, 0},
        {nullptr, DATEF_MDY, DATE_OK, -1, 0, 0},
        {u"", DATEF_MDY | DATEF_EMPTY_TODAY, DATE_OK, 2026, 7, 1},
    };
    for (const PARSE_CASE &c : cases)
    {
        const std::string what = c.text ? Narrow(c.text) : "(null)";
        TRV_CALENDAR_DATE date(1990, 6, 15);
        EXPECT_EQ(date.Parse(c.text, c.flags), c.result) << what;
        if (c.year == -1)
            EXPECT_TRUE(date.IsEmpty()) << what;
        else if (c.year == 0)
            ExpectDate(date, 1990, 6, 15, what);
        else
            ExpectDate(date, c.year, c.month, c.day, what);
    }
}

// A name table of another language, its names by number (0 unused).
class NAME_TABLE
{
public:
    explicit NAME_TABLE(std::vector<std::u16string> byNumber) : names(std::move(byNumber))
    {
        entries.resize(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            entries[i] = TRV_LANGUAGE_ENTRY{names[i].c_str(), static_cast<std::int16_t>(i == 0 ? -1 : i), {}};
        table.count = static_cast<std::int16_t>(entries.size());
        table.entries = entries.data();
    }
    ~NAME_TABLE()
    {
        table.entries = nullptr;
        table.count = 0;
    }
    TRV_LANGUAGE table;

private:
    std::vector<std::u16string> names;
    std::vector<TRV_LANGUAGE_ENTRY> entries;
};

// The entries of a name table, numbered from 1 in the order of the groups.
std::vector<std::u16string> Names(const std::vector<std::vector<std::u16string>> &groups)
{
    std::vector<std::u16string> names(1);
    for (const std::vector<std::u16string> &group : groups)
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// Month entries: the full names, the three-letter names, and the abbreviations (the
// short names followed by suffix).
std::vector<std::u16string> Months(const std::vector<std::u16string> &full,
                                   const std::vector<std::u16string> &shortNames,
                                   const std::u16string &suffix)
{
    std::vector<std::u16string> abbreviated = shortNames;
    for (std::u16string &name : abbreviated)
        name += suffix;
    return Names({full, shortNames, abbreviated});
}

// Day entries: the full names, then the short names as the three-letter names and as the
// abbreviations.
std::vector<std::u16string> Days(const std::vector<std::u16string> &full,
                                 const std::vector<std::u16string> &shortNames)
{
    return Names({full, shortNames, shortNames});
}

// The month names of other languages read back as the field writes them: in scripts with
// two cases or none, with their own abbreviations, and after a weekday that begins like
// a month.
TEST_F(CalendarDate, MonthNamesOfOtherLanguagesReadBack)
{
    NAME_TABLE russian(Months(
        {u"января", u"февраля", u"марта", u"апреля", u"мая", u"июня", u"июля", u"августа", u"сентября",
         u"октября", u"ноября", u"декабря"},
        {u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"},
        u"."));
    NAME_TABLE turkish(Months(
        {u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran", u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",
         u"Kasım", u"Aralık"},
        {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz", u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"},
        u"."));
    NAME_TABLE hebrew(Months(
        {u"ינואר", u"פברואר", u"מרץ", u"אפריל", u"מאי", u"יוני", u"יולי", u"אוגוסט", u"ספטמבר", u"אוקטובר",
         u"נובמבר", u"דצמבר"},
        {u"ינו", u"פבר", u"מרץ", u"אפר", u"מאי", u"יונ", u"יול", u"אוג", u"ספט", u"אוק", u"נוב", u"דצמ"},
        u""));
    NAME_TABLE thai(Months({u"มกราคม", u"กุมภาพันธ์", u"มีนาคม", u"เมษายน", u"พฤษภาคม", u"มิถุนายน", u"กรกฎาคม",
                            u"สิงหาคม", u"กันยายน", u"ตุลาคม", u"พฤศจิกายน", u"ธันวาคม"},
                           {u"ม.ค.", u"ก.พ.", u"มี.ค.", u"เม.ย.", u"พ.ค.", u"มิ.ย.", u"ก.ค.", u"ส.ค.", u"ก.ย.",
                            u"ต.ค.", u"พ.ย.", u"ธ.ค."},
                           u""));
    NAME_TABLE spanish(Months(
        {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto", u"septiembre",
         u"octubre", u"noviembre", u"diciembre"},
        {u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"},
        u"."));
    NAME_TABLE spanishDays(
        Days({u"domingo", u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado"},
             {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"}));
    struct CASE
    {
        NAME_TABLE *months, *days;
        int month;
        std::uint16_t flags;
        int year; // read back: the military form's short month brings a two-digit year
    };
    const CASE cases[] = {
        {&russian, nullptr, 12, DATEF_DMY | DATEF_MONTH_NAME, 1994},
        {&russian, nullptr, 6, DATEF_MILITARY | DATEF_SHORT_MONTH, 2094},
        {&russian, nullptr, 2, DATEF_MDY | DATEF_SHORT_MONTH | DATEF_UPPER, 1994},
        {&turkish, nullptr, 11, DATEF_DMY | DATEF_MONTH_NAME, 1994},
        {&turkish, nullptr, 12, DATEF_MILITARY, 1994},
        {&turkish, nullptr, 2, DATEF_YMD | DATEF_MONTH_NAME, 1994},
        {&hebrew, nullptr, 3, DATEF_DMY | DATEF_MONTH_NAME, 1994},
        {&hebrew, nullptr, 10, DATEF_MILITARY | DATEF_SHORT_MONTH, 2094},
        {&thai, nullptr, 1, DATEF_MILITARY | DATEF_SHORT_MONTH, 2094},
        {&thai, nullptr, 7, DATEF_MDY | DATEF_SHORT_MONTH, 1994},
        {&thai, nullptr, 4, DATEF_DMY | DATEF_MONTH_NAME, 1994},
        {&spanish, &spanishDays, 1, DATEF_MDY | DATEF_WEEKDAY | DATEF_MONTH_NAME, 1994}, // martes enero
        {&spanish, &spanishDays, 10, DATEF_MDY | DATEF_SHORT_WEEKDAY | DATEF_SHORT_MONTH, 1994}, // mar oct.
        {&spanish, &spanishDays, 3, DATEF_DMY | DATEF_SHORT_WEEKDAY | DATEF_MONTH_NAME, 1994}, // vie 25 marzo
    };
    for (const CASE &c : cases)
    {
        TRV_CALENDAR_DATE date(1994, c.month, 25), back(1990, 6, 15);
        TRV_LANGUAGE *ownMonths = date.monthNames, *backMonths = back.monthNames;
        TRV_LANGUAGE *ownDays = date.dayNames, *backDays = back.dayNames;
        date.monthNames = back.monthNames = &c.months->table;
        if (c.days) date.dayNames = back.dayNames = &c.days->table;
        const std::u16string text = Exported(date, c.flags);
        SCOPED_TRACE(std::to_string(c.month) + " " + std::to_string(c.flags));
        EXPECT_NE(text.find(u"25"), std::u16string::npos);
        EXPECT_EQ(back.Parse(text.c_str(), c.flags), DATE_OK);
        ExpectDate(back, c.year, c.month, 25, "read back");
        date.monthNames = ownMonths;
        back.monthNames = backMonths;
        date.dayNames = ownDays;
        back.dayNames = backDays;
    }
    // Written out whole, an abbreviation names its month even where its letters begin
    // other months' names; a prefix of two full names is still ambiguous.
    TRV_CALENDAR_DATE date(1990, 6, 15);
    TRV_LANGUAGE *own = date.monthNames;
    date.monthNames = &spanish.table;
    EXPECT_EQ(date.Parse(u"25 mar 1994", DATEF_DMY), DATE_OK);
    ExpectDate(date, 1994, 3, 25, "mar");
    EXPECT_EQ(date.Parse(u"25 ma 1994", DATEF_DMY), DATE_AMBIGUOUS_MONTH);
    date.monthNames = own;
}

TEST_F(CalendarDate, DatesRoundTripThroughTheirTextForms)
{
    const struct
    {
        int year, month, day;
    } dates[] = {{1994, 12, 5}, {2000, 2, 29}, {1999, 1, 31}, {2026, 7, 1}, {1752, 9, 14}, {2005, 5, 9}};
    const std::uint16_t flags[] = {
        DATEF_MDY | DATEF_SLASH,
        DATEF_DMY | DATEF_DASH | DATEF_ZERO_FILL,
        DATEF_YMD | DATEF_DASH,
        DATEF_MDY | DATEF_MONTH_NAME | DATEF_WEEKDAY,
        DATEF_DMY | DATEF_SHORT_MONTH | DATEF_SHORT_WEEKDAY | DATEF_UPPER,
        DATEF_MILITARY,
        DATEF_MILITARY | DATEF_SHORT_MONTH,
        DATEF_MDY | DATEF_SLASH | DATEF_SHORT_YEAR,
        0,
    };
    const TRV_ICHAR *locales[] = {u"US", u"twb", u"DE", u"GB"};
    for (const TRV_ICHAR *locale : locales)
        for (std::uint16_t flag : flags)
            for (const auto &d : dates)
            {
                // Two-digit years read back in the clock's century.
                const bool twoDigitYear =
                    (flag & DATEF_SHORT_YEAR) || ((flag & DATEF_MILITARY) && (flag & DATEF_SHORT_MONTH));
                if (twoDigitYear && d.year < 2000) continue;
                TRV_CALENDAR_DATE date(d.year, d.month, d.day), back(1990, 1, 1);
                UseLocale(date, locale);
                UseLocale(back, locale);
                TRV_ICHAR text[128];
                date.Export(text, 128, flag);
                const std::string what = Narrow(locale) + " " + Narrow(text);
                EXPECT_EQ(back.Parse(text, flag), DATE_OK) << what;
                EXPECT_EQ(back, date) << what;
            }
}

TEST_F(CalendarDate, PackedDosDates)
{
    TRV_CALENDAR_DATE date(1994, 12, 5);
    std::uint16_t packed = 0;
    date.ExportPacked(&packed);
    EXPECT_EQ(packed, 0x1D85);
    TRV_CALENDAR_DATE fromPacked(static_cast<std::uint16_t>(0x1D85));
    EXPECT_EQ(fromPacked, date);
    fromPacked.AssignPacked(64 << 9 | 3 << 5 | 9);
    ExpectDate(fromPacked, 2044, 3, 9, "year field 64");
    fromPacked.AssignPacked(0xFFFF);
    EXPECT_TRUE(fromPacked.IsEmpty());
    fromPacked.ExportPacked(&packed);
    EXPECT_EQ(packed, 0xFFFF);
}

TEST_F(CalendarDate, TodayIsMidnightOfTheClocksDay)
{
    clock.Set(1782907200 + 3600, 50);
    TRV_CALENDAR_DATE today;
    ExpectDate(today, 2026, 7, 1, "today");
    TRV_CALENDAR_DATE copy(today);
    EXPECT_EQ(copy, today);
    TRV_CALENDAR_DATE other(2000, 1, 1);
    other = today;
    EXPECT_EQ(other, today);
}

} // namespace
