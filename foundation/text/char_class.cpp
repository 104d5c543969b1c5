// Sections:
//   [Tables]   class ranges, digit rows, the generated case pairs
//   [Classes]  the Is...Char tests
//   [Case]     the case cache, IsLowerChar, IsUpperChar, ToLowerChar, ToUpperChar
//   [Digits]   DigitValue

#include "foundation/text/char_class.hpp"

#include <algorithm>

namespace
{

// [Tables] -------------------------------------------------------------------------------

template <typename T, int N> constexpr int CountOf(const T (&)[N])
{
    // The length is deduced from a reference to the array, so the class tests below pass a count
    // that follows its table. A pointer argument does not compile.
    return N;
}

// Tab, line feed and carriage return fall in the first range, so they are control characters here
// and not spaces. The zero-width joiners and direction marks begin at U+200C, right after the last
// space of the U+2000 block in SPACE_RANGES.
const TRV_ICHAR_RANGE CONTROL_RANGES[] = {
    {0x0000, 0x001F}, {0x0080, 0x009F}, {0x200C, 0x200F}, {0x202A, 0x202E}, {0x206A, 0x206F},
};
// Pins the number of rows, so a row lost or added by an edit stops the build. A deliberate change
// of a table has to change its count too.
static_assert(CountOf(CONTROL_RANGES) == 5);

const TRV_ICHAR_RANGE SPACE_RANGES[] = {
    {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x2000, 0x200B},
    {0x2028, 0x2029}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
};
static_assert(CountOf(SPACE_RANGES) == 6);

// Narrower than "neither letter nor digit": symbols such as '$', '+', '=' and '@' lie in none of
// these ranges.
const TRV_ICHAR_RANGE PUNCTUATION_RANGES[] = {
    {0x0021, 0x0022}, {0x0025, 0x0025}, {0x0027, 0x0029}, {0x002C, 0x002F}, {0x003A, 0x003B},
    {0x003F, 0x003F}, {0x005B, 0x005D}, {0x007B, 0x007B}, {0x007D, 0x007D}, {0x00A1, 0x00A1},
    {0x00AB, 0x00AB}, {0x00AD, 0x00AD}, {0x00B7, 0x00B7}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF},
    {0x037E, 0x037E}, {0x0387, 0x0387}, {0x055A, 0x055F}, {0x0589, 0x0589}, {0x05BE, 0x05BE},
    {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05F3, 0x05F4}, {0x060C, 0x060C}, {0x061B, 0x061B},
    {0x061F, 0x061F}, {0x06D4, 0x06D4}, {0x093D, 0x093D}, {0x0970, 0x0970}, {0x0ABD, 0x0ABD},
    {0x0B3D, 0x0B3D}, {0x0EAF, 0x0EAF}, {0x10FB, 0x10FB}, {0x2010, 0x2027}, {0x2030, 0x203C},
    {0x2045, 0x2046}, {0x207B, 0x207B}, {0x207D, 0x207E}, {0x208B, 0x208B}, {0x208D, 0x208E},
    {0x2329, 0x232A}, {0x3001, 0x3003}, {0x3005, 0x3006}, {0x3008, 0x3011}, {0x3014, 0x301C},
    {0x3030, 0x3030}, {0x30FB, 0x30FB}, {0xFD3E, 0xFD3F}, {0xFE35, 0xFE44}, {0xFE59, 0xFE5E},
    {0xFF08, 0xFF09}, {0xFF3B, 0xFF3B}, {0xFF3D, 0xFF3D}, {0xFF5B, 0xFF5B}, {0xFF5D, 0xFF5D},
    {0xFF62, 0xFF63},
};
static_assert(CountOf(PUNCTUATION_RANGES) == 56);

// Holds vowel signs that take up width of their own, such as U+093E, besides marks drawn over the
// base character. Membership therefore does not mean zero width.
const TRV_ICHAR_RANGE COMBINING_RANGES[] = {
    {0x0300, 0x0345}, {0x0360, 0x0361}, {0x0483, 0x0486}, {0x05B0, 0x05B9}, {0x05BB, 0x05BD},
    {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x064B, 0x0652}, {0x0670, 0x0670}, {0x06D6, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0901, 0x0903}, {0x093C, 0x093C}, {0x093E, 0x094D},
    {0x0951, 0x0954}, {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09C4},
    {0x09C7, 0x09C8}, {0x09CB, 0x09CD}, {0x09D7, 0x09D7}, {0x09E2, 0x09E3}, {0x0A02, 0x0A02},
    {0x0A3C, 0x0A3C}, {0x0A3E, 0x0A42}, {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D}, {0x0A70, 0x0A71},
    {0x0A81, 0x0A83}, {0x0ABC, 0x0ABC}, {0x0ABE, 0x0AC5}, {0x0AC7, 0x0AC9}, {0x0ACB, 0x0ACD},
    {0x0B01, 0x0B03}, {0x0B3C, 0x0B3C}, {0x0B3E, 0x0B43}, {0x0B47, 0x0B48}, {0x0B4B, 0x0B4D},
    {0x0B56, 0x0B57}, {0x0B82, 0x0B83}, {0x0BBE, 0x0BC2}, {0x0BC6, 0x0BC8}, {0x0BCA, 0x0BCD},
    {0x0BD7, 0x0BD7}, {0x0C01, 0x0C03}, {0x0C3E, 0x0C44}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56}, {0x0C82, 0x0C83}, {0x0CBE, 0x0CC4}, {0x0CC6, 0x0CC8}, {0x0CCA, 0x0CCD},
    {0x0CD5, 0x0CD6}, {0x0D02, 0x0D03}, {0x0D3E, 0x0D43}, {0x0D46, 0x0D48}, {0x0D4A, 0x0D4D},
    {0x0D57, 0x0D57}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1},
    {0x0EB4, 0x0EB9}, {0x0EBB, 0x0EBC}, {0x0EC8, 0x0ECD}, {0x20D0, 0x20E1}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xFB1E, 0xFB1E}, {0xFE20, 0xFE23},
};
static_assert(CountOf(COMBINING_RANGES) == 73);

// Lower-case letters without an upper-case partner.
const TRV_ICHAR_RANGE LOWER_ONLY_RANGES[] = {
    {0x00DF, 0x00DF}, {0x0131, 0x0131}, {0x0138, 0x0138}, {0x0149, 0x0149}, {0x0180, 0x0180},
    {0x018D, 0x018D}, {0x0195, 0x0195}, {0x019A, 0x019B}, {0x019E, 0x019E}, {0x01AB, 0x01AB},
    {0x01BA, 0x01BA}, {0x01DD, 0x01DD}, {0x01F0, 0x01F0}, {0x0250, 0x0252}, {0x0255, 0x0256},
    {0x025A, 0x025A}, {0x025C, 0x025F}, {0x0261, 0x0262}, {0x0264, 0x0267}, {0x026A, 0x026E},
    {0x0270, 0x0271}, {0x0273, 0x0282}, {0x0284, 0x0287}, {0x0289, 0x0289}, {0x028C, 0x0291},
    {0x0293, 0x02A8}, {0x0390, 0x0390}, {0x03B0, 0x03B0}, {0x03C2, 0x03C2}, {0x03F2, 0x03F2},
    {0x0587, 0x0587}, {0x10D0, 0x10F6}, {0x1E96, 0x1E9A}, {0x1F50, 0x1F50}, {0x1F52, 0x1F52},
    {0x1F54, 0x1F54}, {0x1F56, 0x1F56}, {0x1FB2, 0x1FB2}, {0x1FB4, 0x1FB4}, {0x1FB6, 0x1FB7},
    {0x1FC2, 0x1FC2}, {0x1FC4, 0x1FC4}, {0x1FC6, 0x1FC7}, {0x1FD2, 0x1FD3}, {0x1FD6, 0x1FD7},
    {0x1FE2, 0x1FE4}, {0x1FE6, 0x1FE7}, {0x1FF2, 0x1FF2}, {0x1FF4, 0x1FF4}, {0x1FF6, 0x1FF7},
    {0xFB00, 0xFB06}, {0xFB13, 0xFB17},
};
static_assert(CountOf(LOWER_ONLY_RANGES) == 52);

// Upper-case letters without a lower-case partner.
const TRV_ICHAR_RANGE UPPER_ONLY_RANGES[] = {
    {0x0130, 0x0130}, {0x0189, 0x0189}, {0x019F, 0x019F}, {0x01A6, 0x01A6}, {0x03D2, 0x03D4},
};
static_assert(CountOf(UPPER_ONLY_RANGES) == 5);

// first..last are digits of value character - (first - valueOfFirst).
struct DIGIT_ROW
{
    TRV_ICHAR first;
    TRV_ICHAR last;
    // May exceed 9. The value of the last character of a row must still fit 16 signed bits,
    // because DigitValue narrows its sum to that type.
    std::int16_t valueOfFirst;
};

// The rows do not overlap, so a character has one value whatever the order. Ideographic numbers
// are not consecutive in the character set and need a row each: U+4E00 is 1, while U+4E03 is 7.
const DIGIT_ROW DIGIT_ROWS[] = {
    {0x0030, 0x0039, 0},     {0x00B2, 0x00B3, 2},    {0x00B9, 0x00B9, 1}, {0x00BC, 0x00BE, 1},
    {0x0660, 0x0669, 0},     {0x06F0, 0x06F9, 0},    {0x0966, 0x096F, 0}, {0x09E6, 0x09EF, 0},
    {0x09F4, 0x09F9, 1},     {0x0A66, 0x0A6F, 0},    {0x0AE6, 0x0AEF, 0}, {0x0B66, 0x0B6F, 0},
    {0x0BE7, 0x0BF2, 1},     {0x0C66, 0x0C6F, 0},    {0x0CE6, 0x0CEF, 0}, {0x0D66, 0x0D6F, 0},
    {0x0E50, 0x0E59, 0},     {0x0ED0, 0x0ED9, 0},    {0x2070, 0x2070, 0}, {0x2074, 0x2079, 4},
    {0x2080, 0x2089, 0},     {0x2153, 0x2182, 1},    {0x2460, 0x249B, 1}, {0x24EA, 0x24EA, 0},
    {0x2776, 0x2793, 1},     {0x3007, 0x3007, 0},    {0x3021, 0x3029, 1}, {0x3280, 0x3289, 1},
    {0x4E00, 0x4E00, 1},     {0x4E03, 0x4E03, 7},    {0x4E09, 0x4E09, 3}, {0x4E5D, 0x4E5D, 9},
    {0x4E8C, 0x4E8C, 2},     {0x4E94, 0x4E94, 5},    {0x516B, 0x516B, 8}, {0x516D, 0x516D, 6},
    {0x5341, 0x5341, 10},    {0x5343, 0x5343, 1000}, {0x56DB, 0x56DB, 4}, {0x767E, 0x767E, 100},
    {0x842C, 0x842C, 10000}, {0xFF10, 0xFF19, 0},
};
static_assert(CountOf(DIGIT_ROWS) == 42);

// Has to be declared before the include below, whose two pair arrays are searched as arrays of
// this type.
struct TRV_CASE_PAIR
{
    TRV_ICHAR lower;
    TRV_ICHAR upper;
};

#include "foundation/text/case_table.inc"

// [Case] ---------------------------------------------------------------------------------

// Always one pair of the case table, or the zeros (which map 0 to itself).
TRV_CASE_PAIR caseCache = {0, 0};

// The pair of the table whose lower (upper) is ch, or null. The tables are sorted, so the
// search is binary; the result is the same as a walk over the pairs.
const TRV_CASE_PAIR *PairByLower(TRV_ICHAR ch)
{
    const auto *end = CASE_PAIRS_BY_LOWER + CASE_PAIR_COUNT;
    // Finds the first pair whose lower is not below ch. This relies on the array being sorted by
    // lower; a pair out of order could be missed without any error.
    const auto *pair = std::lower_bound(CASE_PAIRS_BY_LOWER, end, ch,
                                        [](const TRV_CASE_PAIR &p, TRV_ICHAR c) { return p.lower < c; });
    // The test against end must come first: for a ch above every lower in the table the search
    // yields end, which may not be read. For a ch that falls between two entries it yields the
    // next larger one, hence the comparison.
    return pair != end && pair->lower == ch ? pair : nullptr;
}

const TRV_CASE_PAIR *PairByUpper(TRV_ICHAR ch)
{
    // The same count serves both arrays, so a pair added to one order must be added to the other.
    const auto *end = CASE_PAIRS_BY_UPPER + CASE_PAIR_COUNT;
    const auto *pair = std::lower_bound(CASE_PAIRS_BY_UPPER, end, ch,
                                        [](const TRV_CASE_PAIR &p, TRV_ICHAR c) { return p.upper < c; });
    return pair != end && pair->upper == ch ? pair : nullptr;
}

} // namespace

// [Classes] ------------------------------------------------------------------------------

bool InRangeList(TRV_ICHAR ch, const TRV_ICHAR_RANGE *ranges, int count)
{
    // A plain scan with both bounds inclusive, so the ranges need not be sorted or disjoint. A
    // count of 0 gives false without touching the pointer.
    for (int i = 0; i < count; ++i)
        if (ch >= ranges[i].first && ch <= ranges[i].last) return true;
    return false;
}

bool IsAsciiChar(TRV_ICHAR ch)
{
    return ch < 128;
}

bool IsGraphicChar(TRV_ICHAR ch)
{
    // Looks at the code alone, not at the class tables. From 160 up everything passes, including
    // the no-break space U+00A0 and characters that IsControlChar accepts, such as U+200E.
    return (ch >= 33 && ch <= 126) || ch >= 160;
}

bool IsPrintableChar(TRV_ICHAR ch)
{
    // Differs from IsGraphicChar in the space, 32, only; both leave out 127 to 159.
    return (ch >= 32 && ch <= 126) || ch >= 160;
}

bool IsHexDigitChar(TRV_ICHAR ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

bool IsLatinLetter(TRV_ICHAR ch)
{
    // The two gaps, U+00D7 and U+00F7, are the multiplication and division signs.
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= 0xC0 && ch <= 0xD6) ||
           (ch >= 0xD8 && ch <= 0xF6) || (ch >= 0xF8 && ch <= 0xFF);
}

bool IsLatinAlphaNumeric(TRV_ICHAR ch)
{
    return IsLatinLetter(ch) || (ch >= u'0' && ch <= u'9');
}

bool IsDigitChar(TRV_ICHAR ch)
{
    // True for numbers such as U+5341 (10) as well, so a caller must take the value from
    // DigitValue and not subtract u'0'.
    return DigitValue(ch) >= 0;
}

bool IsControlChar(TRV_ICHAR ch)
{
    return InRangeList(ch, CONTROL_RANGES, CountOf(CONTROL_RANGES));
}

bool IsSpaceChar(TRV_ICHAR ch)
{
    return InRangeList(ch, SPACE_RANGES, CountOf(SPACE_RANGES));
}

bool IsPunctuationChar(TRV_ICHAR ch)
{
    return InRangeList(ch, PUNCTUATION_RANGES, CountOf(PUNCTUATION_RANGES));
}

bool IsCombiningChar(TRV_ICHAR ch)
{
    return InRangeList(ch, COMBINING_RANGES, CountOf(COMBINING_RANGES));
}

// [Case] ---------------------------------------------------------------------------------

bool IsLowerChar(TRV_ICHAR ch)
{
    if (const TRV_CASE_PAIR *pair = PairByLower(ch))
    {
        // Only a hit replaces the cache. A miss leaves the earlier pair, which stays valid for the
        // conversions because they compare ch with it before using it.
        caseCache = *pair;
        return true;
    }
    // A letter accepted here has no pair: U+00DF is lower case, yet ToUpperChar returns it
    // unchanged.
    return InRangeList(ch, LOWER_ONLY_RANGES, CountOf(LOWER_ONLY_RANGES));
}

bool IsUpperChar(TRV_ICHAR ch)
{
    if (const TRV_CASE_PAIR *pair = PairByUpper(ch))
    {
        caseCache = *pair;
        return true;
    }
    return InRangeList(ch, UPPER_ONLY_RANGES, CountOf(UPPER_ONLY_RANGES));
}

TRV_ICHAR ToLowerChar(TRV_ICHAR ch)
{
    // After IsUpperChar(u'A') has stored the pair of 'a' and 'A', this returns 'a' without a
    // search. The conversions read the cache but do not fill it, so without a preceding test they
    // usually search the table.
    if (ch == caseCache.upper) return caseCache.lower;
    const TRV_CASE_PAIR *pair = PairByUpper(ch);
    // No earlier test is needed: a character that is not the upper member of a pair comes back as
    // it is.
    return pair ? pair->lower : ch;
}

TRV_ICHAR ToUpperChar(TRV_ICHAR ch)
{
    if (ch == caseCache.lower) return caseCache.upper;
    const TRV_CASE_PAIR *pair = PairByLower(ch);
    return pair ? pair->upper : ch;
}

// [Digits] -------------------------------------------------------------------------------

std::int16_t DigitValue(TRV_ICHAR ch)
{
    // Takes the offset in the row plus the row's first value: U+2076 lies in the row from U+2074
    // with value 4, so 2 + 4 gives 6.
    for (const DIGIT_ROW &row : DIGIT_ROWS)
        if (ch >= row.first && ch <= row.last)
            return static_cast<std::int16_t>(ch - row.first + row.valueOfFirst);
    // Cannot be mistaken for a digit, since no row starts below 0. IsDigitChar depends on this.
    return -1;
}
