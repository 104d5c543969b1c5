// The value types in a program where no locale was ever registered: nothing can be
// written or read, and none of them pretends otherwise.
#include "foundation/i18n/calendar_date.hpp"
#include "foundation/i18n/decimal.hpp"
#include "foundation/i18n/locale.hpp"
#include "foundation/i18n/time_of_day.hpp"
#include "foundation/i18n/timestamp.hpp"
#include "foundation/text/string.hpp"

#include <gtest/gtest.h>

namespace
{

TEST(ValuesWithoutLocale, NothingIsWrittenOrRead)
{
    ASSERT_EQ(TRV_LOCALE_MANAGER::ObtainLocale(nullptr), nullptr);

    TRV_TIMESTAMP stamp(1994, 12, 5);
    EXPECT_EQ(stamp.locale, nullptr);
    TRV_ICHAR text[64] = u"junk";
    EXPECT_EQ(stamp.Format(text, 64, u"%Y"), 0);
    EXPECT_EQ(text[0], 0);
    const TRV_ICHAR *input = u"1994";
    EXPECT_EQ(stamp.ParseFormat(input, u"%Y"), input);
    // The calendar still works with the built-in reform.
    EXPECT_EQ(stamp.julianDay, 2449692);

    TRV_CALENDAR_DATE date(1994, 12, 5);
    CopyText(text, u"junk");
    date.Export(text, 64, DATEF_MDY);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(date.Parse(u"1/2/1994", DATEF_MDY), DATE_INVALID);

    TRV_TIME time(13, 5);
    CopyText(text, u"junk");
    time.Export(text, 64, TIMEF_24_HOUR);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(time.Parse(u"1:05", TIMEF_24_HOUR), TIME_INVALID);

    TRV_DECIMAL number(5);
    CopyText(text, u"junk");
    EXPECT_EQ(number.Export(text, 64, 0), 0);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(number.Parse(u"12"), 1);
}

} // namespace
