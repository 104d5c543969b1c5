// Formatted output on 16-bit text: FormatText and the argument pre-pass that it shares
// with the scanner (ScanText).
//
// Sections: argument kinds and the gathered block - the pre-pass - formatting - formats
// from translations - reals.
//
// Arguments and the C++ types the callers pass (the list is read with va_arg by the kind
// each directive gives its argument, never as raw bytes):
//   %d %i %u %o %x %X %c, '*' widths and precisions: an int (anything that promotes to
//       int: int16_t, uint16_t, TRV_ICHAR, int). Only its low 16 bits are used: %d and %i
//       sign-extend them, the others take them without sign.
//   the same with 'l' (%ld, %lu, %lx ...): a long (or unsigned long). Only its low 32 bits
//       are used. Pass a long, not an int32_t, so that the whole register or stack slot
//       the directive reads holds the value.
//   %e %E %f %g %G: a double (a float promotes to it; 'L' does not ask for long double).
//   %s: const TRV_ICHAR * (null prints "(null)"); %p: any object pointer; %n: int16_t *,
//       or int32_t * with 'l'.
//   'h' changes nothing; 'a' writes d, i and u with the locale's alternative digits.
// A directive may name its argument: "%2%s" takes the second argument, "%1%-10s" the first
// formatted as by "%-10s". Several directives may name the same argument. An argument that
// no directive names but that lies before a named one is skipped as one pointer-sized
// value, so it must not be a real.
#pragma once

#include "foundation/text/string.hpp"

#include <cstdarg>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Argument kinds and the gathered block

// How one argument is fetched from the caller's list.
enum TRV_ARGUMENT_KIND : std::int16_t
{
    ARGUMENT_MISSING = -1, // not passed, or read by a directive of another kind
    ARGUMENT_INT16 = 0,    // an int
    ARGUMENT_INT32 = 1,    // a long
    ARGUMENT_REAL = 2,     // a double
    ARGUMENT_POINTER = 3   // a pointer
};

constexpr int FORMAT_MAX_ARGUMENTS = 512;  // argument numbers 1 to 512
constexpr int FORMAT_REWRITTEN_SIZE = 512; // the rewritten format, terminator included

// Plain data: the blocks of 512 are filled only as far as a format takes them.
struct TRV_FORMAT_ARGUMENT
{
    TRV_ARGUMENT_KIND kind;
    union
    {
        long integer;
        double real;
        void *pointer;
    };
};

// An entry that gives 0 or null whatever it is asked for.
constexpr TRV_FORMAT_ARGUMENT NO_FORMAT_ARGUMENT = {ARGUMENT_MISSING, {0}};

// The arguments in the order in which the rewritten format consumes them. A directive that
// asks for another kind than the entry holds, or for more entries than there are, gets 0
// or null: the engine never reinterprets an argument's bytes. Only the first count entries
// are set, and only they are read.
struct TRV_FORMAT_ARGUMENTS
{
    std::int16_t count = 0;
    std::int16_t next = 0;
    TRV_FORMAT_ARGUMENT values[FORMAT_MAX_ARGUMENTS];

    long TakeInteger(TRV_ARGUMENT_KIND kind);
    double TakeReal();
    void *TakePointer();
};

// ---------------------------------------------------------------------------------------
// The pre-pass

// One argument-taking part of a directive, in the order of the rewritten format.
struct TRV_FORMAT_ITEM
{
    std::int16_t index; // argument number - 1; -1 beyond the 512 arguments
    TRV_ARGUMENT_KIND kind;
    TRV_ICHAR conversion; // '*' for a width or precision, '#' for a scan capacity
};

struct TRV_FORMAT_PLAN
{
    std::int16_t count = 0;    // items
    std::int16_t highest = -1; // highest argument index named
    bool complete = true;      // false: the format was cut or named an argument beyond 512
    TRV_FORMAT_ITEM items[FORMAT_MAX_ARGUMENTS];
};

// Rewrites format into rewritten (capacity characters with the terminator, at most
// FORMAT_REWRITTEN_SIZE are needed) without the position markers, and lists what each
// directive takes. A directive that does not fit whole is left out with the rest of the
// format. In scanning mode the scan grammar applies: '*' suppresses a store and takes no
// argument, every store takes a pointer, and s and '[' take an int capacity after it.
void AnalyseFormat(bool forScanning, const TRV_ICHAR *format, TRV_ICHAR *rewritten, int capacity,
                   TRV_FORMAT_PLAN &plan);

// Reads the caller's arguments 1 to highest + 1 with va_arg by kind and fills the block in
// the plan's order.
void GatherFormatArguments(const TRV_FORMAT_PLAN &plan, std::va_list *arguments, TRV_FORMAT_ARGUMENTS &block);

// AnalyseFormat, then GatherFormatArguments; false when the format was not complete.
bool PrepareFormatArguments(bool forScanning, TRV_FORMAT_ARGUMENTS &block, const TRV_ICHAR *format,
                            std::va_list *arguments, TRV_ICHAR *rewritten, int capacity);

// ---------------------------------------------------------------------------------------
// Formatting

// Digit strings for d, i and u: ten digits zero to nine, then up to nine multiplier
// characters for 10, 100, ... 10^9. A null string, or one of fewer than ten characters,
// stands for "0123456789".
struct TRV_FORMAT_DIGITS
{
    const TRV_ICHAR *digitChars = nullptr;
    const TRV_ICHAR *altDigitChars = nullptr;
};

// The digit strings of the default locale (TRV_LOCALE_MANAGER::defaultLocale), read at each
// call; plain digits before a default locale exists.
TRV_FORMAT_DIGITS DefaultFormatDigits();

enum TRV_FORMAT_OPTION : unsigned
{
    FORMAT_IGNORE_COUNT = 1 // %n takes its pointer but stores nothing
};

// The engine proper: writes at most capacity - 1 characters and a terminator (nothing when
// capacity is below 1) and returns the number of characters written. The count is 16-bit,
// so at most 32767 characters are written.
std::int16_t FormatEngine(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format,
                          TRV_FORMAT_ARGUMENTS &arguments, const TRV_FORMAT_DIGITS &digits,
                          unsigned options = 0);

// printf into buffer (capacity characters, terminator included); decimal integers with
// the default locale's digits. A null format writes an empty text.
std::int16_t FormatText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, ...);
std::int16_t FormatTextV(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, std::va_list arguments);
// FormatText with the digits 0 to 9 whatever the locale: for what a compiler or another
// program reads (generated sources, image files).
std::int16_t FormatPlainText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *format, ...);

// Writes the decimal digits of value with a digit string (see TRV_FORMAT_DIGITS) into out,
// which holds at least 20 characters, and returns their count (no terminator).
int FormatLocaleDigits(std::uint32_t value, const TRV_ICHAR *digitChars, TRV_ICHAR *out);

// ---------------------------------------------------------------------------------------
// Formats from translations

// A translated message text (read from "i18n.dat" or a resource file) is used as a format
// only when it fits the arguments of the built-in "en" text of the same message: every
// argument it names is named by builtin with the same kind (and for pointers the same
// conversion: text, address or count), it has no more argument-taking directives than
// builtin has arguments, it skips no real that builtin takes before one it names, and its
// rewritten form is complete. Returns translated when it fits, builtin otherwise (and
// builtin when translated is null).
const TRV_ICHAR *CheckTranslatedFormat(const TRV_ICHAR *translated, const TRV_ICHAR *builtin);

// FormatText with CheckTranslatedFormat's choice; when the translated text is used, %n
// stores nothing. The arguments are those of builtin.
std::int16_t FormatTranslatedText(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *translated,
                                  const TRV_ICHAR *builtin, ...);
std::int16_t FormatTranslatedTextV(TRV_ICHAR *buffer, int capacity, const TRV_ICHAR *translated,
                                   const TRV_ICHAR *builtin, std::va_list arguments);

// ---------------------------------------------------------------------------------------
// Reals

// -1 for minus infinity, 1 for plus infinity, 0 otherwise; and whether value is not a number.
int IsInfiniteReal(double value);
bool IsNaNReal(double value);

// The text of one real for conversion e, E, f, g or G (precision -1: none, alternate: '#')
// into out (at least FORMAT_REAL_SIZE characters, no terminator); returns its length.
// sign receives '-' or 0. Precisions above 24 give 24 digits: extraZeros receives the
// zeros that stand for the rest, to be written before the last exponentLength characters
// of the text (the exponent of e and E, 0 otherwise).
constexpr int FORMAT_REAL_SIZE = 360;
int ConvertReal(double value, int precision, bool alternate, TRV_ICHAR conversion, TRV_ICHAR &sign,
                TRV_ICHAR *out, int &extraZeros, int &exponentLength);
