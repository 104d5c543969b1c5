// The grammar of one directive of a format (formatted output) and of a scan format
// (formatted input). The argument pre-pass, the output engine and the scanner all read
// directives through these, so they never disagree on which directive takes an argument.
#pragma once

#include "foundation/text/string.hpp"

#include <cstdint>

// '%' [flags -+ #0] [width: digits or '*'] ['.' precision: digits or '*'] [size letters
// h l L a] conversion. A '.' alone is precision 0. Widths and precisions saturate at 32767.
struct TRV_FORMAT_DIRECTIVE
{
    bool leftAlign = false;     // '-'
    bool plusSign = false;      // '+'
    bool blankSign = false;     // ' '
    bool alternate = false;     // '#'
    bool zeroPad = false;       // '0'
    bool widthArgument = false; // width '*'
    bool precisionArgument = false;
    std::int16_t width = -1;      // -1: none
    std::int16_t precision = -1;  // -1: none
    bool wide = false;            // 'l': a 32-bit integer argument
    bool alternateDigits = false; // 'a': the locale's alternative digits
    TRV_ICHAR conversion = 0;     // 0 when the format ends inside the directive
};

// Pre: start is just after the '%' (and after a position marker). Returns the position
// after the conversion character, or the terminator's position when the format ends first.
const TRV_ICHAR *ParseFormatDirective(const TRV_ICHAR *start, TRV_FORMAT_DIRECTIVE &directive);

// '%' ['*'] [width digits] [size letters h l L] conversion; for '[' the scan set follows.
struct TRV_SCAN_DIRECTIVE
{
    bool suppress = false;   // '*': read the field, store nothing
    std::int16_t width = -1; // -1: none
    bool half = false;       // 'h'
    bool wide = false;       // 'l'
    TRV_ICHAR conversion = 0;
    const TRV_ICHAR *set = nullptr; // for '[': the first character after it
};

// Pre: start is just after the '%'. Returns the position after the conversion character
// (after the scan set's closing ']'), or at the terminator when the format ends first.
const TRV_ICHAR *ParseScanDirective(const TRV_ICHAR *start, TRV_SCAN_DIRECTIVE &directive);

// The closing ']' of a scan set, or the terminator. Pre: start is just after the '['.
// A '^' first negates the set, and a ']' directly after "[" or "[^" is a member.
const TRV_ICHAR *FindScanSetEnd(const TRV_ICHAR *start);

// Whether a scan conversion stores through a pointer, and whether it also takes the
// capacity of its destination (the text conversions s and '[').
bool ScanConversionStores(TRV_ICHAR conversion);
bool ScanConversionTakesCapacity(TRV_ICHAR conversion);
