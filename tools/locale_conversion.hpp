// From the C library's locale sources to this library's international records: a locale
// record (numbers, money, the four date and time formats, eras) and the day, month and
// time words of a language ("TRV_DAY", "TRV_MONTH", "TRV_TIME").
//
// Nothing is made up: a record whose sources lack a field it needs, or hold a text that
// does not fit its field, is not made, and the reason is given.
#pragma once

#include "foundation/i18n/language.hpp"
#include "foundation/i18n/locale.hpp"

#include <cstdint>
#include <string>
#include <vector>

class LOCALE_SOURCES;

// A locale record with the texts it points at.
class LOCALE_RECORD
{
public:
    // The record, its text pointers and era list pointing into this object.
    TRV_LOCALE_DATA Data() const;

    TRV_LOCALE_DATA fields = {}; // everything but the texts and the eras
    std::u16string openParen, closeParen, timeFormat, dateFormat, dateTimeFormat, clock12Format;
    std::u16string digitChars, altDigitChars;
    std::vector<TRV_ERA> eras;
};

// The record of the locale source file `source`; false with the reason in problem.
bool MakeLocaleRecord(LOCALE_SOURCES &sources, const std::string &source, LOCALE_RECORD &record,
                      std::string &problem);

// One message table of a language: its class and its rows in order.
struct WORD_TABLE
{
    const TRV_ICHAR *className;
    std::vector<std::int16_t> numberIds;
    std::vector<std::u16string> texts;
};

// The word tables of the language of the locale source file `source`: the day and the
// month names, and the time words where the sources give both. False with the reason
// in problem when the day or month names are missing or cannot be written; tables the
// sources have no data for are left out and named in omitted.
bool MakeWordTables(LOCALE_SOURCES &sources, const std::string &source, std::vector<WORD_TABLE> &tables,
                    std::string &problem, std::string &omitted);

// A date or time format of the C library's strftime in this library's directives. Most
// directives are the same; the padding flags and the E and O modifiers become the forms
// this library has, %k and %l its unpadded hours, %P its %p, %F and %h their long
// forms. What has no counterpart (time zones, ISO week dates, seconds since 1970) is
// dropped with the blanks it leaves over. False for a character beyond 16 bits.
bool ConvertTimeFormat(const std::u32string &format, std::u16string &converted);
