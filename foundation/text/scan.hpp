// Formatted input on 16-bit text: ScanText reads values out of a text under a format and
// stores them through pointer arguments. A directive may number its pointer: "%2%d" stores
// into the second one (the pre-pass of format.hpp in scanning mode).
//
// Directives: '%', an optional '*' (read the field, store nothing, take no argument), an
// optional width, size letters 'h', 'l', 'L', and the conversion. White space in the format
// matches any amount of input white space (tab to carriage return, blank), "%%" matches '%',
// and any other character must be matched exactly.
//
// What each conversion takes (the pointer types the callers pass):
//   %d %i %o %u %x:  int16_t * (or uint16_t *); with 'l' (and no 'h'): int32_t *
//   %X:              int32_t *; with 'h': int16_t *
//   %p:              void ** (a pointer value written by FormatText's %p)
//   %e %f %g:        float *; with 'l': double *.  %E: double *
//   %c:              TRV_ICHAR *, width characters (default 1), no terminator
//   %s and %[set]:   TRV_ICHAR * followed by an int, the destination's capacity in
//                    characters with the terminator. A field that does not fit is not
//                    stored: the destination becomes empty and the scan ends there.
//                    Numbered, they take two numbers: "%3%s" reads pointer 3, capacity 4.
//   %n:              int16_t *, or int32_t * with 'l' (and no 'h'); not counted as stored
// 'l' means exactly 32 bits here (int32_t, not long), so that no store can run past
// its destination. A field without an acceptable character, a mismatch, the end of the
// input or an unknown conversion ends the scan.
#pragma once

#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"

#include <cstdarg>
#include <cstdint>

// The number of fields stored; -1 when the format ends inside a directive (a lone '%').
std::int16_t ScanText(const TRV_ICHAR *text, const TRV_ICHAR *format, ...);
std::int16_t ScanTextV(const TRV_ICHAR *text, const TRV_ICHAR *format, std::va_list arguments);

// The scanner proper, on a rewritten format and its gathered pointers.
std::int16_t ScanEngine(const TRV_ICHAR *text, const TRV_ICHAR *format, TRV_FORMAT_ARGUMENTS &arguments);

// The characters of a '[' directive: one bit for each of the 65536 characters, so a
// negated set takes every character it does not list, whatever its code.
struct TRV_SCAN_SET
{
    std::uint8_t bits[65536 / 8];

    bool Contains(TRV_ICHAR c) const { return bits[c >> 3] & (1u << (c & 7)); }
};

// Builds the set from the format after the '['; returns the position after the closing
// ']' (at the terminator when the format ends first). A '^' first negates the set; a ']'
// directly after "[" or "[^" is a member; "a-b" with b not ']' and not below a is the range
// a to b (and "a-c-e" is a to e); any other '-' is a member.
const TRV_ICHAR *CompileScanSet(TRV_SCAN_SET &set, const TRV_ICHAR *start);
