// Zero-terminated 16-bit text (TRV_ICHAR): the routines every part of the library uses.
//
// Sections:
//   [Copying]      length, duplicate, copy, append, widen
//   [Searching]    characters, texts, sets, spans, tokens, in-place edits
//   [Comparing]    exact, without case, collated, wildcards
//   [Hot keys]     '&' and '~' marks
//   [Numbers]      FormatInteger, TextToLong, TextToULong
//
// Lengths and positions count characters. A null text is accepted only where a comment
// says so. Results that the library allocates are new[] arrays: the caller frees them with
// delete[]; a failed allocation gives null.
//
// Comparisons give a 16-bit result whose sign orders the texts (0 = equal). It is the
// difference of the first differing pair of characters where that fits in 16 bits, else
// -32767 or 32767, so that characters far apart (U+FFFF against U+0001) never come out in
// the wrong order.
#pragma once

#include "foundation/text/char_class.hpp"
#include "foundation/text/ichar.hpp"

#include <cstdint>

// [Copying] ------------------------------------------------------------------------------

// The number of characters before the terminator; a null text gives 0.
int TextLength(const TRV_ICHAR *text);
// A new copy of text (length + 1 characters); a null text gives null.
TRV_ICHAR *DuplicateText(const TRV_ICHAR *text);
// Copies source with its terminator; returns destination.
TRV_ICHAR *CopyText(TRV_ICHAR *destination, const TRV_ICHAR *source);
// Copies at most count characters, then fills with zeros up to exactly count characters.
// No terminator is written when source has count characters or more.
TRV_ICHAR *CopyTextN(TRV_ICHAR *destination, const TRV_ICHAR *source, int count);
// Copies source into a buffer of capacity characters: at most capacity - 1 characters and
// always a terminator (nothing when capacity is 0 or less).
TRV_ICHAR *CopyTextWithin(TRV_ICHAR *destination, const TRV_ICHAR *source, int capacity);
// Appends source with its terminator behind destination's last character.
TRV_ICHAR *AppendText(TRV_ICHAR *destination, const TRV_ICHAR *source);
// Appends at most count characters of source and always a terminator.
TRV_ICHAR *AppendTextN(TRV_ICHAR *destination, const TRV_ICHAR *source, int count);
// Appends source to the text in a buffer of capacity characters (the existing text
// included), cutting it so that the terminator still fits.
TRV_ICHAR *AppendTextWithin(TRV_ICHAR *destination, const TRV_ICHAR *source, int capacity);
// Widens each byte of an 8-bit text to one character of the same value (no code page),
// terminator included, into buffer, or into a new buffer of length + 1 characters when
// buffer is null. A null text gives null.
TRV_ICHAR *WidenText(const char *text, TRV_ICHAR *buffer);

// [Searching] ----------------------------------------------------------------------------

// The first (last) occurrence of ch, or null. Looking for 0 gives the terminator.
const TRV_ICHAR *FindChar(const TRV_ICHAR *text, TRV_ICHAR ch);
const TRV_ICHAR *FindLastChar(const TRV_ICHAR *text, TRV_ICHAR ch);
// The first position at which the whole pattern occurs, or null; an empty pattern gives
// text itself.
const TRV_ICHAR *FindText(const TRV_ICHAR *text, const TRV_ICHAR *pattern);
// The earliest position holding any character of set, or null.
const TRV_ICHAR *FindAnyChar(const TRV_ICHAR *text, const TRV_ICHAR *set);

inline TRV_ICHAR *FindChar(TRV_ICHAR *text, TRV_ICHAR ch)
{
    return const_cast<TRV_ICHAR *>(FindChar(static_cast<const TRV_ICHAR *>(text), ch));
}
inline TRV_ICHAR *FindLastChar(TRV_ICHAR *text, TRV_ICHAR ch)
{
    return const_cast<TRV_ICHAR *>(FindLastChar(static_cast<const TRV_ICHAR *>(text), ch));
}
inline TRV_ICHAR *FindText(TRV_ICHAR *text, const TRV_ICHAR *pattern)
{
    return const_cast<TRV_ICHAR *>(FindText(static_cast<const TRV_ICHAR *>(text), pattern));
}
inline TRV_ICHAR *FindAnyChar(TRV_ICHAR *text, const TRV_ICHAR *set)
{
    return const_cast<TRV_ICHAR *>(FindAnyChar(static_cast<const TRV_ICHAR *>(text), set));
}

// The length of the leading run of characters not in set (the text's length when none of
// set occurs).
int SpanExcluding(const TRV_ICHAR *text, const TRV_ICHAR *set);
// The smallest index among the last occurrences of each character of set; the text's
// length when none occurs.
int SpanExcludingLast(const TRV_ICHAR *text, const TRV_ICHAR *set);

// Splits a text in place at single delimiter characters. A non-null text starts a new
// walk; null continues the walk of the previous call (one static cursor: two texts cannot
// be tokenised interleaved). Returns the next token, which may be empty (a delimiter at
// the cursor), or null when the walk has reached the terminator. An empty delimiter set
// gives the whole rest.
TRV_ICHAR *TokenizeText(TRV_ICHAR *text, const TRV_ICHAR *delimiters);

// Replaces every from by to in place; a null text does nothing.
void ReplaceChar(TRV_ICHAR *text, TRV_ICHAR from, TRV_ICHAR to);
// Deletes every occurrence of ch in place, closing the gaps.
void RemoveChar(TRV_ICHAR *text, TRV_ICHAR ch);
// In place: each character for which IsLowerChar (IsUpperChar) holds becomes its
// ToUpperChar (ToLowerChar). Return text.
TRV_ICHAR *UpperCaseText(TRV_ICHAR *text);
TRV_ICHAR *LowerCaseText(TRV_ICHAR *text);

// [Comparing] ----------------------------------------------------------------------------

// Character by character up to the first difference or terminator.
std::int16_t CompareText(const TRV_ICHAR *a, const TRV_ICHAR *b);
// The same over at most count characters; 0 when they agree.
std::int16_t CompareTextN(const TRV_ICHAR *a, const TRV_ICHAR *b, int count);
// As CompareText after mapping the upper-case characters of both texts to lower case.
std::int16_t CompareNoCase(const TRV_ICHAR *a, const TRV_ICHAR *b);
std::int16_t CompareNoCaseN(const TRV_ICHAR *a, const TRV_ICHAR *b, int count);

// Compares the two texts in the global character map's code page, byte by byte as
// unsigned values: the same order on every host, whatever its locale.
std::int16_t CompareCollated(const TRV_ICHAR *a, const TRV_ICHAR *b);
// Writes into destination (size characters, terminator included) a text whose
// CompareText order is the CompareCollated order of the sources: the code-page bytes of
// source, one character per byte. Returns the length of the whole transform; when that is
// size or more, destination holds its first size - 1 characters, terminated.
std::int16_t TransformForCollation(TRV_ICHAR *destination, const TRV_ICHAR *source, int size);

// 0 when the whole text matches pattern ('*' any run, '?' any one character, everything
// else exactly, case-sensitive); otherwise the nonzero difference of the text and
// pattern characters at which matching stopped.
std::int16_t WildcardCompare(const TRV_ICHAR *text, const TRV_ICHAR *pattern);

// [Hot keys] -----------------------------------------------------------------------------

// Removes the hot-key marks '&' and '~' in place: a single mark is deleted and the
// character after it stays; a doubled mark ("&&", "~~") leaves one literal mark. Marks are
// read left to right, so "&&&x" gives "&x". Returns text.
TRV_ICHAR *StripHotKeyMarks(TRV_ICHAR *text);

// [Numbers] ------------------------------------------------------------------------------

// The most characters FormatInteger writes: a sign, 64 digits and the terminator.
constexpr int FORMAT_INTEGER_SIZE = 66;

// Writes value in base (2 to 16; any other base is taken as 10) with at least minDigits
// digits (leading zeros; at most 64), terminated. Base 10 writes '-' and the magnitude of
// a negative value; other bases write its unsigned 32-bit pattern. The buffer holds
// FORMAT_INTEGER_SIZE characters, or the sign, digits and terminator the caller knows of.
TRV_ICHAR *FormatInteger(std::int32_t value, TRV_ICHAR *buffer, int base, int minDigits);

// Reads a number: leading white space (IsSpaceChar), an optional sign, "0x" or "0X" when
// base is 0 or 16, then digits of any script (ideographic multipliers included: three
// followed by hundred is 300) and Latin letters from 'A'/'a' = 10. Base 0 picks 16 after
// "0x", 8 after a leading 0, else 10. On overflow the result is clamped (TextToLong:
// 0x7FFFFFFF, or -0x80000000 for a negative text; TextToULong: 0xFFFFFFFF) and errno is
// set to TRV_ERANGE; errno is left alone otherwise. TextToULong negates a negative text in
// 32-bit two's complement. When end is given it receives the position after the last
// character consumed, or text itself when no digit was consumed (the result is then 0).
std::int32_t TextToLong(const TRV_ICHAR *text, const TRV_ICHAR **end, int base);
std::uint32_t TextToULong(const TRV_ICHAR *text, const TRV_ICHAR **end, int base);

inline std::int32_t TextToLong(TRV_ICHAR *text, TRV_ICHAR **end, int base)
{
    return TextToLong(static_cast<const TRV_ICHAR *>(text), const_cast<const TRV_ICHAR **>(end), base);
}
inline std::uint32_t TextToULong(TRV_ICHAR *text, TRV_ICHAR **end, int base)
{
    return TextToULong(static_cast<const TRV_ICHAR *>(text), const_cast<const TRV_ICHAR **>(end), base);
}
