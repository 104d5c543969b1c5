// Locales: a country's conventions for numbers, money, dates and times.
//
// The value types and the number, date and time fields format and parse with a locale,
// and FormatText takes its decimal digits from the default one. Two locales are compiled
// in: "US", which the DOS country settings edit at start-up and which stays the default
// locale object, and the neutral "twb", in which the date, time and big-number fields
// store their values so that stored values do not depend on the user's country.
// In "i18n.dat" a locale is the object ~TRV_INTERNATIONAL~LOCALE~<name>~LOCALE.
//
// Sections:
//   TRV_ERA, TRV_LOCALE_DATA     the record (also its stored order)
//   built-in data                "US" and "twb"
//   TRV_LOCALE                   reading and writing the record
//   TRV_LOCALE_MANAGER           the locale manager, defaultLocale and neutralLocale
#pragma once

#include "foundation/i18n/international.hpp"

#include <cstdint>

// ---------------------------------------------------------------------------------------
// TRV_ERA, TRV_LOCALE_DATA
// ---------------------------------------------------------------------------------------

// Sizes of the fixed text fields (characters plus the terminator).
constexpr int TRV_LOCALE_MARK_SIZE = 4;       // separators and sign texts: 3 characters
constexpr int TRV_LOCALE_SYMBOL_SIZE = 8;     // moneySymbol: 7 characters
constexpr int TRV_LOCALE_ISO_SYMBOL_SIZE = 5; // isoMoneySymbol: 4 characters
constexpr int TRV_LOCALE_GROUP_SIZES = 10;    // digit-group sizes, nearest the point first
constexpr int TRV_ERA_NAME_SIZE = 6;          // era name: 5 characters
constexpr int TRV_ERA_YEAR_FORMAT_SIZE = 8;   // era year format: 7 characters

struct TRV_ERA
{
    // 1: the era year is firstYear + (year - year of startDay); 0: firstYear + (year of
    // startDay - year).
    std::int16_t countsUp;
    std::int16_t firstYear;
    std::int32_t startDay;             // julian day number
    std::int32_t endDay;               // julian day number; -1 (0xFFFFFFFF unsigned) for an open end
    TRV_ICHAR name[TRV_ERA_NAME_SIZE]; // directive %EC
    TRV_ICHAR yearFormat[TRV_ERA_YEAR_FORMAT_SIZE]; // directive %EY
};

// The fields in their stored order. The eight text pointers and the era list belong to
// the locale when it owns its data; a text stored empty is read as null, so readers treat
// a null text as empty.
struct TRV_LOCALE_DATA
{
    TRV_ICHAR numberPoint[TRV_LOCALE_MARK_SIZE];     // decimal separator of numbers
    TRV_ICHAR moneyPoint[TRV_LOCALE_MARK_SIZE];      // decimal separator of money
    TRV_ICHAR numberGroupMark[TRV_LOCALE_MARK_SIZE]; // digit-group separator of numbers
    TRV_ICHAR moneyGroupMark[TRV_LOCALE_MARK_SIZE];  // digit-group separator of money
    TRV_ICHAR moneySymbol[TRV_LOCALE_SYMBOL_SIZE];   // currency symbol
    // Digit-group sizes, nearest the point first; 0 repeats the previous size.
    std::uint8_t numberGroupSizes[TRV_LOCALE_GROUP_SIZES];
    std::uint8_t moneyGroupSizes[TRV_LOCALE_GROUP_SIZES];
    TRV_ICHAR isoMoneySymbol[TRV_LOCALE_ISO_SYMBOL_SIZE]; // international currency symbol
    std::int16_t moneyFirstIfPlus;                        // 1: symbol before a non-negative amount
    std::int16_t moneyFirstIfMinus;                       // 1: symbol before a negative amount
    std::int16_t moneyDecimals;
    std::int16_t isoMoneyDecimals;
    TRV_ICHAR plusSign[TRV_LOCALE_MARK_SIZE];
    // Sign position: 0 parentheses, 1 before amount and symbol, 2 after them, 3 directly
    // before the digits, 4 directly after the digits and decimals.
    std::int16_t plusSignPlace;
    std::int16_t plusSpacing; // 1: a blank between symbol and non-negative amount
    TRV_ICHAR minusSign[TRV_LOCALE_MARK_SIZE];
    std::int16_t minusSignPlace;
    std::int16_t minusSpacing;
    const TRV_ICHAR *openParen;      // left text of sign position 0
    const TRV_ICHAR *closeParen;     // right text of sign position 0
    const TRV_ICHAR *timeFormat;     // %X
    const TRV_ICHAR *dateFormat;     // %x
    const TRV_ICHAR *dateTimeFormat; // %c
    const TRV_ICHAR *clock12Format;  // %r
    // Digits zero to nine, then optionally the multipliers for 10, 100, ... 10^9.
    const TRV_ICHAR *digitChars;
    const TRV_ICHAR *altDigitChars;
    TRV_ICHAR timeMark[TRV_LOCALE_MARK_SIZE];
    TRV_ICHAR dateMark[TRV_LOCALE_MARK_SIZE];
    // Date order when a date operation is given none: 1 month-day-year, 2 day-month-year,
    // 4 year-month-day, -1 use dateFormat.
    std::int16_t dateDefaults;
    // Clock when a time operation is given none: 16 12-hour, 32 24-hour, -1 timeFormat.
    std::int16_t timeDefaults;
    std::uint32_t lastJulianDay; // last day of the Julian calendar
    std::uint16_t reformGap;     // days skipped at the reform
    std::uint16_t eraCount;
    const TRV_ERA *eraList;
};

// ---------------------------------------------------------------------------------------
// Built-in data
// ---------------------------------------------------------------------------------------

// The compiled-in "US" locale (with the eras AD and BC) and the neutral "twb" locale.
extern const TRV_LOCALE_DATA TRV_US_LOCALE_DATA;
extern const TRV_LOCALE_DATA TRV_NEUTRAL_LOCALE_DATA;
extern const TRV_ERA TRV_US_ERAS[2];

// ---------------------------------------------------------------------------------------
// TRV_LOCALE
// ---------------------------------------------------------------------------------------

class TRV_LOCALE : public TRV_INTERNATIONAL
{
public:
    // Copied whole by TakeData: the text pointers and the era list are shared.
    TRV_LOCALE_DATA data = {};

    // className and typeName "LOCALE"; the record empty (texts and eras null, counts 0).
    TRV_LOCALE();
    ~TRV_LOCALE() override;

    std::int16_t ReadData(TRV_STORED_OBJECT_VIEW *object) override;
    std::int16_t WriteData(TRV_STORED_OBJECT *object) override;
    void TakeData(TRV_INTERNATIONAL *other) override;
    void FreeData() override;
    // The own data freed, then a copy of record with texts and eras of its own.
    void CopyData(const TRV_LOCALE_DATA &record);

    // "LOCALE": the class name and the type name of every locale.
    static const TRV_ICHAR CLASS_NAME[];
};

// ---------------------------------------------------------------------------------------
// TRV_LOCALE_MANAGER
// ---------------------------------------------------------------------------------------

class TRV_LOCALE_MANAGER : public TRV_INTERNATIONAL_MANAGER
{
public:
    TRV_LOCALE_MANAGER();

    TRV_INTERNATIONAL *CreateObject() override;

    // A new locale named name with a copy of the record (its texts and eras stay the
    // compiled-in ones: ownsData 0), appended; the first one registered becomes the
    // default. Null while the manager is not ready.
    TRV_LOCALE *AddBuiltin(const TRV_ICHAR *name, const TRV_LOCALE_DATA &data);

    // The program's locale manager.
    static TRV_LOCALE_MANAGER &Instance();
    // Obtain on the program's manager with the class name of the first listed locale
    // ("LOCALE"); null name: the default locale; null when no locale is listed. Every
    // value type takes its locale this way and gives it back with Release.
    static TRV_LOCALE *ObtainLocale(const TRV_ICHAR *name = nullptr);
    // Registers "US" and "twb" and sets defaultLocale and neutralLocale, holding one use
    // of each. Called once by the start-up.
    static void RegisterDefaultLocales();

    // The default locale object ("US" at start; ChangeDefault gives it another locale's
    // data, so it always carries the current default locale) and the neutral one. Null
    // before RegisterDefaultLocales.
    static TRV_LOCALE *defaultLocale;
    static TRV_LOCALE *neutralLocale;
};
