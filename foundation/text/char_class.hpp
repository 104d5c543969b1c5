// Character classes, case mapping and digit values of 16-bit characters.
//
// The classes are fixed range tables covering many scripts, independent of the code page
// and of the host locale. Case mapping goes through one table of one-to-one lower/upper
// pairs (generated from the Unicode data, case_table.inc) and a one-pair cache: a test
// (IsLowerChar, IsUpperChar) followed by the conversion of the same character is answered
// from the cache. Single thread: the cache is static.
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>

// One inclusive range of characters.
struct TRV_ICHAR_RANGE
{
    TRV_ICHAR first;
    TRV_ICHAR last;
};

bool IsAsciiChar(TRV_ICHAR ch);         // below 128
bool IsGraphicChar(TRV_ICHAR ch);       // 33-126 and from 160 up
bool IsPrintableChar(TRV_ICHAR ch);     // 32-126 and from 160 up
bool IsHexDigitChar(TRV_ICHAR ch);      // 0-9, a-f, A-F
bool IsLatinLetter(TRV_ICHAR ch);       // A-Z, a-z, U+00C0-U+00D6, U+00D8-U+00F6, U+00F8-U+00FF
bool IsLatinAlphaNumeric(TRV_ICHAR ch); // IsLatinLetter or 0-9
bool IsDigitChar(TRV_ICHAR ch);         // a digit of any script (DigitValue not negative)
bool IsControlChar(TRV_ICHAR ch);
bool IsSpaceChar(TRV_ICHAR ch);
bool IsPunctuationChar(TRV_ICHAR ch);
bool IsCombiningChar(TRV_ICHAR ch);
// The lower (upper) member of a case pair, or a lower-case (upper-case) letter without a
// partner. A hit on a pair is kept in the case cache.
bool IsLowerChar(TRV_ICHAR ch);
bool IsUpperChar(TRV_ICHAR ch);

// Whether ch lies in one of the count ranges.
bool InRangeList(TRV_ICHAR ch, const TRV_ICHAR_RANGE *ranges, int count);

// The partner of ch in the case table; ch itself when it has none.
TRV_ICHAR ToLowerChar(TRV_ICHAR ch);
TRV_ICHAR ToUpperChar(TRV_ICHAR ch);

// The value of a digit of any script (ideographic and circled numbers included, so a
// value may exceed 9: U+767E is 100), or -1 when ch is no digit.
std::int16_t DigitValue(TRV_ICHAR ch);
