// A default locale that writes decimals with the Arabic-Indic digits, for as long as the
// object lives: what must stay in plain digits (generated sources, image files) is tried
// under it.
#pragma once

#include "foundation/i18n/locale.hpp"

struct OTHER_DIGITS_LOCALE
{
    OTHER_DIGITS_LOCALE()
    {
        locale.data.digitChars = u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";
        TRV_LOCALE_MANAGER::defaultLocale = &locale;
    }
    ~OTHER_DIGITS_LOCALE() { TRV_LOCALE_MANAGER::defaultLocale = saved; }
    OTHER_DIGITS_LOCALE(const OTHER_DIGITS_LOCALE &) = delete;
    OTHER_DIGITS_LOCALE &operator=(const OTHER_DIGITS_LOCALE &) = delete;

    TRV_LOCALE locale;
    TRV_LOCALE *saved = TRV_LOCALE_MANAGER::defaultLocale;
};
