// TRV_TIME: the flag-driven text forms, the parser's separators and a.m./p.m. words,
// midnight against the empty value, the packed DOS form, and round trips.
#include "foundation/i18n/time_of_day.hpp"

#include "foundation/i18n/language.hpp"
#include "value_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

using value_fixture::Narrow;
using value_fixture::UseLocale;

// Checks a time of day through its text and packed forms, comparing the split parts or the exact
// text with tables of cases. Exported turns a value into text and ExpectTime takes one apart, so
// most tests build a value, change it by Parse or Assign, and end in one of the two. The value
// finds its locale and its a.m./p.m. words through pointers. Some tests swap these by hand for
// local objects, and must put the old ones back before those objects go.
class TimeOfDay : public value_fixture::VALUE_TEST
{
protected:
    // The buffer holds 128 units, so maxLength may be smaller but must not be larger. The result
    // is read up to its terminator, which Export also has to write when the text does not fit.
    static std::u16string Exported(TRV_TIME &time, std::uint16_t flags, int maxLength = 128)
    {
        TRV_ICHAR text[128];
        time.Export(text, maxLength, flags);
        return text;
    }
    // The last part is in milliseconds, while the constructor and Assign take hundredths: 25 there
    // is 250 here. Day number 1 is tested too, as midnight alone would show only zero parts. The
    // caller's words name the case, since a failure is reported at these lines.
    static void ExpectTime(const TRV_TIME &time, int hour, int minute, int second, int millisecond,
                           const std::string &what)
    {
        int h = 0, m = 0, s = 0, ms = 0;
        time.SplitTime(&h, &m, &s, &ms);
        EXPECT_EQ(time.julianDay, 1) << what;
        EXPECT_EQ(h, hour) << what;
        EXPECT_EQ(m, minute) << what;
        EXPECT_EQ(s, second) << what;
        EXPECT_EQ(ms, millisecond) << what;
    }
};

struct EXPORT_CASE
{
    const TRV_ICHAR *locale;
    // The fourth number is in hundredths of a second, as the constructor takes it: 25 is written
    // as ".25".
    int hour, minute, second, hundredths;
    std::uint16_t flags;
    std::u16string expected;
};

TEST_F(TimeOfDay, ExportBuildsTheFormFromTheFlags)
{
    // These must stay compile-time constants. Joining flags gives an int, and the braces of the
    // table accept it for the 16-bit field only because its value is known to fit.
    const std::uint16_t H24 = TIMEF_24_HOUR, H12 = TIMEF_12_HOUR;
    // Several rows show which flag wins: TIMEF_UPPER over TIMEF_LOWER, and TIMEF_COLON over
    // TIMEF_NO_SEPARATOR. Zero fill changes the hour only, 9:05 to 09:05, as minutes have two
    // digits anyway. Seconds that are not asked for are left out, so 9:05:07 in "twb" without
    // flags is "9:05".
    const EXPORT_CASE cases[] = {
        {u"US", 13, 5, 0, 0, H24, u"13:05"},
        {u"US", 9, 5, 7, 0, H24 | TIMEF_ZERO_FILL | TIMEF_SECONDS, u"09:05:07"},
        {u"US", 13, 5, 0, 0, H12, u"1:05 p.m."},
        {u"US", 13, 5, 0, 0, H12 | TIMEF_UPPER, u"1:05 P.M."},
        {u"US", 13, 5, 0, 0, H12 | TIMEF_UPPER | TIMEF_LOWER, u"1:05 P.M."},
        {u"US", 9, 5, 0, 0, H12 | TIMEF_ZERO_FILL, u"09:05 a.m."},
        {u"US", 0, 0, 0, 0, H12, u"12:00 a.m."},
        {u"US", 13, 5, 7, 25, H24 | TIMEF_SECONDS | TIMEF_HUNDREDTHS, u"13:05:07.25"},
        {u"US", 13, 5, 0, 0, H24 | TIMEF_NO_SEPARATOR, u"1305"},
        {u"US", 13, 5, 0, 0, H24 | TIMEF_NO_SEPARATOR | TIMEF_COLON, u"13:05"},
        {u"US", 13, 5, 7, 0, H24 | TIMEF_NO_HOURS | TIMEF_SECONDS, u"05:07"},
        {u"US", 13, 5, 7, 0, H12 | TIMEF_NO_HOURS | TIMEF_SECONDS, u"05:07"},
        {u"US", 13, 5, 0, 0, H24 | TIMEF_NO_MINUTES, u"13"},
        {u"US", 13, 5, 0, 0, 0, u"1:05 p.m."}, // the locale's 12-hour clock
        {u"twb", 13, 5, 0, 0, 0, u"13:05"},
        {u"twb", 9, 5, 7, 0, 0, u"9:05"},
        {u"DE", 9, 5, 7, 50, TIMEF_SECONDS | TIMEF_HUNDREDTHS, u"9:05:07,50"},
    };
    for (const EXPORT_CASE &c : cases)
    {
        TRV_TIME time(c.hour, c.minute, c.second, c.hundredths);
        // The locale goes in before the export, because with no clock flag it decides between the
        // 12-hour and the 24-hour form.
        UseLocale(time, c.locale);
        EXPECT_EQ(Exported(time, c.flags), c.expected) << Narrow(c.locale) << " 0x" << std::hex << c.flags;
    }
}

TEST_F(TimeOfDay, ExportWithoutAClockUsesTheLocaleFormat)
{
    TRV_LOCALE custom;
    custom.data = TRV_US_LOCALE_DATA;
    custom.data.timeFormat = u"%H.%M h";
    TRV_TIME time(13, 5);
    // The locale pointer is replaced directly and not through an assignment, so the old one is
    // kept here and put back below.
    TRV_LOCALE *own = time.locale;
    time.locale = &custom;
    // Set after the value already points at the locale: each export and parse reads the current
    // settings, so the steps below only change the local object.
    custom.data.timeDefaults = -1;
    // The "h" stays small although TIMEF_UPPER is given, as the text comes from the format alone.
    EXPECT_EQ(Exported(time, TIMEF_UPPER), u"13.05 h");
    EXPECT_EQ(time.Parse(u"14.06 h", 0), TIME_OK);
    ExpectTime(time, 14, 6, 0, 0, "the locale format");
    // The format wants a full stop between the parts, so a colon fails. The value stays at 14:06,
    // which the next export relies on.
    EXPECT_EQ(time.Parse(u"14:06", 0), TIME_INVALID);
    // Defaults that name no clock: the locale's format as it is, the case bits unused.
    custom.data.timeDefaults = 0;
    EXPECT_EQ(Exported(time, TIMEF_UPPER | TIMEF_SECONDS), u"14.06 h");
    // With a separator mark of its own.
    custom.data.timeDefaults = 32;
    CopyText(custom.data.timeMark, u".");
    EXPECT_EQ(Exported(time, TIMEF_SECONDS), u"14.06.00");
    // An explicit TIMEF_COLON goes before the locale's own mark.
    EXPECT_EQ(Exported(time, TIMEF_SECONDS | TIMEF_COLON), u"14:06:00");
    EXPECT_EQ(time.Parse(u"15.07.08", TIMEF_SECONDS), TIME_OK);
    ExpectTime(time, 15, 7, 8, 0, "the locale mark");
    time.locale = own;
    // An export that does not fit is empty.
    EXPECT_EQ(Exported(time, TIMEF_24_HOUR, 5), u"");
    // "15:07" has five characters and needs a sixth place for the terminator, so 6 is the smallest
    // length that works.
    EXPECT_EQ(Exported(time, TIMEF_24_HOUR, 6), u"15:07");
}

struct PARSE_CASE
{
    const TRV_ICHAR *text;
    std::uint16_t flags;
    std::int16_t result;
    int hour, minute, second, millisecond; // hour -1: the value is left (8:09:10); -2: empty
};

// Flags tell the parser which parts to expect, so the same digits can mean different times:
// "13:07" is 13:00:07 when minutes are left out.
TEST_F(TimeOfDay, ParseReadsPartsSeparatorsAndWords)
{
    const std::uint16_t H24 = TIMEF_24_HOUR;
    // Without separators the digits are taken in pairs from the left, and only an hour may be a
    // single digit. So "905" is 9 and 05, but "507" without hours is minute 50 and second 7. An
    // a.m. or p.m. word counts even with the 24-hour flag: "1:05 pm" gives 13:05, while "13:05 pm"
    // is refused.
    const PARSE_CASE cases[] = {
        {u"1:05 pm", H24, TIME_OK, 13, 5, 0, 0},
        {u"12:30 a", H24, TIME_OK, 0, 30, 0, 0},
        {u"12:30 P.M.", H24, TIME_OK, 12, 30, 0, 0},
        {u"13:05 pm", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"25:00", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"12:60", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"13:05 x", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"abc", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"99999999999999:00", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"\u0661:05", H24, TIME_INVALID, -1, 0, 0, 0}, // only '0'-'9' have their values
        {u"13:05:07", H24, TIME_OK, 13, 5, 0, 0},       // seconds not shown are not kept
        {u"13:05:07", H24 | TIMEF_SECONDS, TIME_OK, 13, 5, 7, 0},
        {u"13:05:07.25", H24 | TIMEF_SECONDS | TIMEF_HUNDREDTHS, TIME_OK, 13, 5, 7, 250},
        {u"at 13h", H24, TIME_INVALID, -1, 0, 0, 0},
        {u"1305", H24 | TIMEF_NO_SEPARATOR, TIME_OK, 13, 5, 0, 0},
        {u"130507", H24 | TIMEF_NO_SEPARATOR | TIMEF_SECONDS, TIME_OK, 13, 5, 7, 0},
        // The export writes the number point before the hundredths even without
        // separators; reading it back keeps them.
        {u"130507.25", H24 | TIMEF_NO_SEPARATOR | TIMEF_SECONDS | TIMEF_HUNDREDTHS, TIME_OK, 13, 5, 7, 250},
        {u"13:05", H24 | TIMEF_NO_SEPARATOR, TIME_OK, 13, 0, 0, 0},
        // An hour without its leading zero: an odd run of digits starts with a one-digit
        // hour, as the export writes it.
        {u"905", H24 | TIMEF_NO_SEPARATOR, TIME_OK, 9, 5, 0, 0},
        {u"90507.25", H24 | TIMEF_NO_SEPARATOR | TIMEF_SECONDS | TIMEF_HUNDREDTHS, TIME_OK, 9, 5, 7, 250},
        {u"105 p.m.", TIMEF_12_HOUR | TIMEF_NO_SEPARATOR, TIME_OK, 13, 5, 0, 0},
        {u"1205 a.m.", TIMEF_12_HOUR | TIMEF_NO_SEPARATOR, TIME_OK, 0, 5, 0, 0},
        {u"9", H24 | TIMEF_NO_SEPARATOR, TIME_OK, 9, 0, 0, 0},
        {u"507", H24 | TIMEF_NO_SEPARATOR | TIMEF_NO_HOURS | TIMEF_SECONDS, TIME_OK, 0, 50, 7, 0},
        {u"05:07", H24 | TIMEF_NO_HOURS | TIMEF_SECONDS, TIME_OK, 0, 5, 7, 0},
        // A part left out between shown ones is not in the text.
        {u"13:05.25", H24 | TIMEF_HUNDREDTHS, TIME_OK, 13, 5, 0, 250},
        {u"13:07", H24 | TIMEF_NO_MINUTES | TIMEF_SECONDS, TIME_OK, 13, 0, 7, 0},
        {u"13.25", H24 | TIMEF_NO_MINUTES | TIMEF_HUNDREDTHS, TIME_OK, 13, 0, 0, 250},
        {u"25", H24 | TIMEF_NO_HOURS | TIMEF_NO_MINUTES | TIMEF_HUNDREDTHS, TIME_OK, 0, 0, 0, 250},
        {u"1307", H24 | TIMEF_NO_SEPARATOR | TIMEF_NO_MINUTES | TIMEF_SECONDS, TIME_OK, 13, 0, 7, 0},
        {u"1305.25", H24 | TIMEF_NO_SEPARATOR | TIMEF_HUNDREDTHS, TIME_OK, 13, 5, 0, 250},
        {u"07", H24 | TIMEF_NO_HOURS | TIMEF_NO_MINUTES | TIMEF_SECONDS, TIME_OK, 0, 0, 7, 0},
        {u"  7:05", 0, TIME_OK, 7, 5, 0, 0},
        {u"", H24, TIME_OK, -2, 0, 0, 0},
        {nullptr, H24, TIME_OK, -2, 0, 0, 0},
        {u"", H24 | TIMEF_EMPTY_NOW, TIME_OK, 12, 0, 0, 0},
    };
    for (const PARSE_CASE &c : cases)
    {
        const std::string what = c.text ? Narrow(c.text) : "(null)";
        // Each case starts from 8:09:10, a time no row expects as its result, so a failed parse
        // that changed the value would be noticed.
        TRV_TIME time(8, 9, 10);
        EXPECT_EQ(time.Parse(c.text, c.flags), c.result) << what;
        if (c.hour == -2)
            EXPECT_TRUE(time.IsEmpty()) << what;
        else if (c.hour == -1)
            ExpectTime(time, 8, 9, 10, 0, what);
        else
            ExpectTime(time, c.hour, c.minute, c.second, c.millisecond, what);
    }
}

TEST_F(TimeOfDay, MidnightIsARealTime)
{
    TRV_TIME midnight(0, 0, 0, 0);
    EXPECT_FALSE(midnight.IsEmpty());
    EXPECT_EQ(midnight.julianDay, 1);
    // Zero milliseconds on day 1 is a real time. The day number is what keeps it apart from a
    // value with nothing in it.
    EXPECT_EQ(midnight.milliseconds, 0);
    TRV_TIME parsed(8, 0);
    EXPECT_EQ(parsed.Parse(u"00:00", TIMEF_24_HOUR), TIME_OK);
    EXPECT_EQ(parsed, midnight);
    EXPECT_EQ(Exported(midnight, TIMEF_24_HOUR), u"0:00");

    TRV_TIME now;
    EXPECT_EQ(now.julianDay, 1);
    // The default constructor gives noon under this fixture, the same time that an empty text
    // gives with TIMEF_EMPTY_NOW.
    EXPECT_EQ(now.milliseconds, 12 * 3600000);
    EXPECT_TRUE(midnight < now);
}

// A locale whose time is read by its own format: midnight typed into a field that held no
// time is midnight too, from an empty value or any other.
TEST_F(TimeOfDay, MidnightReadByTheLocaleFormatIsARealTime)
{
    TRV_LOCALE custom;
    custom.data = TRV_US_LOCALE_DATA;
    custom.data.timeDefaults = -1;
    custom.data.timeFormat = u"%H:%M";
    const TRV_TIME midnight(0, 0, 0, 0);
    // Both starts are needed: a parse that only filled in the parts it read could leave the empty
    // value empty, as both parts here are zero.
    for (const bool fromEmpty : {true, false})
    {
        SCOPED_TRACE(fromEmpty ? "from the empty value" : "from 8:00");
        TRV_TIME time(8, 0);
        // 0xFFFF is the packed form of the empty value.
        if (fromEmpty) time.AssignPacked(0xFFFF);
        TRV_LOCALE *own = time.locale;
        time.locale = &custom;
        EXPECT_EQ(time.Parse(u"00:00", 0), TIME_OK);
        EXPECT_FALSE(time.IsEmpty());
        EXPECT_EQ(time, midnight);
        ExpectTime(time, 0, 0, 0, 0, "midnight");
        EXPECT_EQ(Exported(time, 0), u"00:00");
        // The custom locale is local to the test, so the value gets its own back before it is
        // destroyed at the end of each pass.
        time.locale = own;
    }
}

// The a.m. and p.m. words of other languages are read as they are written: in another
// script with two cases or none, and words that begin with the same letter. A 12-hour
// time shown with them reads back as the time it shows.
TEST_F(TimeOfDay, TimeWordsOfOtherLanguagesReadBack)
{
    struct WORDS
    {
        const char16_t *am, *pm;
    };
    const WORDS languages[] = {
        {u"π.μ.", u"μ.μ."}, {u"ÖÖ", u"ÖS"}, {u"午前", u"午後"}, {u"पूर्वाह्न", u"अपराह्न"}};
    for (const WORDS &language : languages)
    {
        // The position is the entry's number: 1 for the morning word, 2 for the afternoon word.
        // The entries keep pointers into these strings, which must therefore stay unchanged while
        // the table is used.
        std::u16string words[] = {u"", language.am, language.pm, u"xxxx"};
        TRV_LANGUAGE_ENTRY entries[4];
        for (int i = 0; i < 4; ++i)
            entries[i] = TRV_LANGUAGE_ENTRY{words[i].c_str(), static_cast<std::int16_t>(i == 0 ? -1 : i), {}};
        TRV_LANGUAGE table;
        table.count = 4;
        table.entries = entries;
        // Both hours are shown as "1:05", so only the word can tell them apart when the text is
        // read back.
        for (const int hour : {1, 13})
        {
            TRV_TIME time(hour, 5), back(8, 0);
            TRV_LANGUAGE *own = time.timeWords, *backOwn = back.timeWords;
            time.timeWords = back.timeWords = &table;
            const std::u16string text = Exported(time, TIMEF_12_HOUR);
            EXPECT_EQ(text, u"1:05 " + std::u16string(hour < 12 ? language.am : language.pm));
            EXPECT_EQ(back.Parse(text.c_str(), TIMEF_12_HOUR), TIME_OK);
            ExpectTime(back, hour, 5, 0, 0, "read back at " + std::to_string(hour));
            // The table lives for one language only, so both values let go of it before they are
            // destroyed.
            time.timeWords = own;
            back.timeWords = backOwn;
        }
        // The entries are a local array, so they are taken out of the table before its destructor
        // runs.
        table.entries = nullptr;
        table.count = 0;
    }
}

TEST_F(TimeOfDay, AssignRangeTestsEveryPart)
{
    TRV_TIME time(8, 9, 10, 11);
    // Each row breaks one part and leaves the others valid. The upper values are the first ones
    // out of range: 24 hours, 60 minutes, 60 seconds, 100 hundredths.
    const int bad[][4] = {{24, 0, 0, 0}, {-1, 0, 0, 0},  {0, 60, 0, 0},
                          {0, 0, 60, 0}, {0, 0, 0, 100}, {0, 0, 0, -1}};
    for (const auto &b : bad)
    {
        EXPECT_EQ(time.Assign(b[0], b[1], b[2], b[3]), TIME_INVALID);
        // A refused Assign must not store the parts that were valid. The 11 hundredths of the
        // start show as 110 milliseconds.
        ExpectTime(time, 8, 9, 10, 110, "unchanged");
    }
    EXPECT_EQ(time.Assign(23, 59, 59, 99), TIME_OK);
    ExpectTime(time, 23, 59, 59, 990, "the latest time");
}

TEST_F(TimeOfDay, PackedDosTimes)
{
    TRV_TIME time(13, 5, 7);
    std::uint16_t packed = 0;
    time.ExportPacked(&packed);
    // The hour takes the top five bits, the minute the next six, and half the seconds the last
    // five: 13 * 2048 + 5 * 32 + 3 = 0x68A3.
    EXPECT_EQ(packed, 0x68A3);
    // The cast gives the argument its 16-bit type, so that it is taken as a packed time and not as
    // an hour.
    TRV_TIME fromPacked(static_cast<std::uint16_t>(0x68A3));
    ExpectTime(fromPacked, 13, 5, 6, 0, "packed"); // the odd second is dropped
    fromPacked.AssignPacked(0xFFFF);
    EXPECT_TRUE(fromPacked.IsEmpty());
    fromPacked.ExportPacked(&packed);
    EXPECT_EQ(packed, 0xFFFF);
}

TEST_F(TimeOfDay, TimesRoundTripThroughTheirTextForms)
{
    const int times[][4] = {{0, 0, 0, 0}, {9, 5, 7, 25}, {12, 0, 59, 1}, {13, 5, 0, 0}, {23, 59, 59, 99}};
    // Every set shows seconds and hundredths, because a part that is not written could not come
    // back equal. The sets without separators cover both a filled and an unfilled hour.
    const std::uint16_t flags[] = {
        TIMEF_24_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS,
        TIMEF_12_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_ZERO_FILL,
        TIMEF_12_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_UPPER,
        TIMEF_24_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_NO_SEPARATOR | TIMEF_ZERO_FILL,
        TIMEF_24_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_NO_SEPARATOR,
        TIMEF_12_HOUR | TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_NO_SEPARATOR,
        TIMEF_SECONDS | TIMEF_HUNDREDTHS | TIMEF_COLON,
    };
    const TRV_ICHAR *locales[] = {u"US", u"twb", u"DE"};
    for (const TRV_ICHAR *locale : locales)
        for (std::uint16_t flag : flags)
            for (const auto &t : times)
            {
                // The second value starts at 1:01, which is not among the times, so a parse that
                // stored nothing would fail the comparison.
                TRV_TIME time(t[0], t[1], t[2], t[3]), back(1, 1);
                UseLocale(time, locale);
                // Both values need the same locale: "DE" writes a comma before the hundredths, and
                // the reader must expect it.
                UseLocale(back, locale);
                TRV_ICHAR text[128];
                time.Export(text, 128, flag);
                const std::string what = Narrow(locale) + " " + Narrow(text);
                EXPECT_EQ(back.Parse(text, flag), TIME_OK) << what;
                EXPECT_EQ(back, time) << what;
            }
}

} // namespace
