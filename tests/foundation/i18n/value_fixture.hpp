// Shared set-up of the value-type tests: the compiled-in locales, a few more locales
// built from them, a fixed clock, and conversions between test texts and 16-bit text.
#pragma once

#include "foundation/i18n/locale.hpp"
#include "foundation/text/string.hpp"
#include "platform/clock.hpp"
#include "tests/foundation/text/text_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace value_fixture
{

inline std::u16string Text(const TRV_ICHAR *text)
{
    return text ? std::u16string(text) : std::u16string();
}

using text_fixture::Narrow;

// A German-style locale: "," as the point, "." between groups, the symbol after the
// amount with a blank, day-month-year dates with ".", a 24-hour clock.
inline TRV_LOCALE_DATA GermanData()
{
    TRV_LOCALE_DATA data = TRV_US_LOCALE_DATA;
    CopyText(data.numberPoint, u",");
    CopyText(data.moneyPoint, u",");
    CopyText(data.numberGroupMark, u".");
    CopyText(data.moneyGroupMark, u".");
    CopyText(data.moneySymbol, u"DM");
    data.moneyFirstIfPlus = 0;
    data.moneyFirstIfMinus = 0;
    data.plusSpacing = 1;
    data.minusSpacing = 1;
    data.timeFormat = u"%H:%M:%S";
    data.dateFormat = u"%d.%m.%Y";
    data.dateTimeFormat = u"%d.%m.%Y %H:%M:%S";
    data.clock12Format = u"%I:%M:%S %p";
    CopyText(data.dateMark, u".");
    data.dateDefaults = 2;
    data.timeDefaults = 32;
    data.eraCount = 0;
    data.eraList = nullptr;
    return data;
}

// Digit groups of 3, then of 2 (12,34,567); the minus sign after the digits.
inline TRV_LOCALE_DATA IndianData()
{
    TRV_LOCALE_DATA data = TRV_US_LOCALE_DATA;
    CopyText(data.moneySymbol, u"Rs");
    const std::uint8_t sizes[TRV_LOCALE_GROUP_SIZES] = {3, 2, 0};
    for (int i = 0; i < TRV_LOCALE_GROUP_SIZES; ++i)
        data.numberGroupSizes[i] = data.moneyGroupSizes[i] = sizes[i];
    data.minusSignPlace = 4;
    data.plusSpacing = 1;
    data.minusSpacing = 1;
    return data;
}

// The calendar reform of September 1752: the 2nd was followed by the 14th.
inline TRV_LOCALE_DATA BritishData()
{
    TRV_LOCALE_DATA data = TRV_US_LOCALE_DATA;
    data.lastJulianDay = 2361221;
    data.reformGap = 12;
    data.dateDefaults = 2;
    CopyText(data.dateMark, u"/");
    return data;
}

// The locales every value-type test can name: "US" (the default), "twb", "DE", "IN", "GB".
inline void RegisterLocales()
{
    static const bool done = []
    {
        TRV_LOCALE_MANAGER::RegisterDefaultLocales();
        static const TRV_LOCALE_DATA german = GermanData();
        static const TRV_LOCALE_DATA indian = IndianData();
        static const TRV_LOCALE_DATA british = BritishData();
        TRV_LOCALE_MANAGER::Instance().AddBuiltin(u"DE", german);
        TRV_LOCALE_MANAGER::Instance().AddBuiltin(u"IN", indian);
        TRV_LOCALE_MANAGER::Instance().AddBuiltin(u"GB", british);
        // One use each for the whole run, so that no test's release deletes them.
        for (const TRV_ICHAR *name : {u"DE", u"IN", u"GB"})
            TRV_LOCALE_MANAGER::ObtainLocale(name);
        return true;
    }();
    (void)done;
}

// Gives a value (a decimal or a timestamp) the locale of that name, keeping the use
// counts right.
template <class VALUE> void UseLocale(VALUE &value, const TRV_ICHAR *name)
{
    TRV_LOCALE *locale = TRV_LOCALE_MANAGER::ObtainLocale(name);
    ASSERT_NE(locale, nullptr);
    TRV_LOCALE_MANAGER::Instance().Release(value.locale);
    value.locale = locale;
}

// Registers the locales and stands the program clock at 2026-07-01 12:00.
class VALUE_TEST : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterLocales();
        platform::SetClock(&clock);
    }
    void TearDown() override { platform::SetClock(nullptr); }

    platform::TEST_CLOCK clock{1782907200};
};

} // namespace value_fixture
