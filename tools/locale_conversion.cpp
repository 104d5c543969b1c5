// From the C library's locale sources to this library's international records.
//
// Sections:
//   [1] Texts and numbers of the sources
//   [2] Date and time formats
//   [3] Eras
//   [4] Locale records
//   [5] Word tables
#include "tools/locale_conversion.hpp"

#include "foundation/i18n/timestamp.hpp"
#include "foundation/text/string.hpp"
#include "tools/locale_source.hpp"

#include <limits>

namespace
{

// [1] Texts and numbers of the sources ----------------------------------------------------

bool ToIChar(const std::u32string &text, std::u16string &out)
{
    out.clear();
    for (char32_t c : text)
    {
        if (c > 0xFFFF) return false;
        out += static_cast<char16_t>(c);
    }
    return true;
}

// Reads keywords of one category and notes the first thing missing or unfit.
class READER
{
public:
    READER(const LOCALE_CATEGORY &category, std::string &problem) : category(category), problem(problem) {}

    bool Failed() const { return !problem.empty(); }

    // A text keyword into a fixed field of `size` characters (the terminator included).
    void Text(const char *keyword, TRV_ICHAR *field, int size)
    {
        std::u16string text;
        if (!Text(keyword, text)) return;
        if (static_cast<int>(text.size()) >= size)
        {
            Fail(keyword, "does not fit its field");
            return;
        }
        CopyText(field, text.c_str());
    }

    bool Text(const char *keyword, std::u16string &text)
    {
        const LOCALE_VALUES *values = category.Find(keyword);
        if (!values || values->empty() || !(*values)[0].quoted || !(*values)[0].known)
            return Fail(keyword, "is missing");
        if (!ToIChar((*values)[0].text, text)) return Fail(keyword, "has a character beyond 16 bits");
        return true;
    }

    // The texts of a list keyword that must have exactly count entries.
    bool Texts(const char *keyword, std::size_t count, std::vector<std::u16string> &texts)
    {
        const LOCALE_VALUES *values = category.Find(keyword);
        if (!values || values->size() != count) return Fail(keyword, "is missing or incomplete");
        texts.clear();
        for (const LOCALE_VALUE &value : *values)
        {
            std::u16string text;
            if (!value.quoted || !value.known) return Fail(keyword, "holds a value that is no text");
            if (!ToIChar(value.text, text)) return Fail(keyword, "has a character beyond 16 bits");
            texts.push_back(text);
        }
        return true;
    }

    // A number keyword that must lie in [low, high].
    std::int16_t Number(const char *keyword, int low, int high)
    {
        const LOCALE_VALUES *values = category.Find(keyword);
        int number = 0;
        if (!values || values->empty() || !(*values)[0].Number(number))
            Fail(keyword, "is missing");
        else if (number < low || number > high)
            Fail(keyword, "is out of range");
        else
            return static_cast<std::int16_t>(number);
        return 0;
    }

    // Digit-group sizes, nearest the point first. A first size of -1 or 0 means no
    // groups. A later -1 (no more groups) has no form in the record, whose 0 repeats
    // the size before it: the sizes before it are kept.
    void Grouping(const char *keyword, std::uint8_t *sizes)
    {
        const LOCALE_VALUES *values = category.Find(keyword);
        if (!values) return void(Fail(keyword, "is missing"));
        for (int i = 0; i < TRV_LOCALE_GROUP_SIZES; ++i)
            sizes[i] = 0;
        for (std::size_t i = 0; i < values->size() && i < TRV_LOCALE_GROUP_SIZES; ++i)
        {
            int size = 0;
            if (!(*values)[i].Number(size)) return void(Fail(keyword, "holds a value that is no number"));
            if (size < 0) break;
            if (size > 255) return void(Fail(keyword, "is out of range"));
            sizes[i] = static_cast<std::uint8_t>(size);
        }
    }

    bool Fail(const char *keyword, const char *what)
    {
        if (problem.empty()) problem = std::string(keyword) + " " + what;
        return false;
    }

private:
    const LOCALE_CATEGORY &category;
    std::string &problem;
};

// [2] Date and time formats ---------------------------------------------------------------

// The form of one strftime directive here (empty: none). noPad is the '-' or '_' flag.
std::u16string Directive(char32_t letter, char32_t modifier, bool noPad)
{
    if (modifier == U'E') switch (letter)
        {
        case U'y':
            return u"%Ey";
        case U'Y':
            return u"%EY";
        case U'C':
            return u"%EC";
        default:
            break; // %Ec, %Ex, %EX: the plain forms
        }
    switch (letter)
    {
    case U'a':
        return u"%a";
    case U'A':
        return u"%A";
    case U'b':
    case U'h':
        return u"%b";
    case U'B':
        return u"%B";
    case U'c':
        return u"%c";
    case U'C':
        return u"%C";
    case U'd':
        return noPad ? u"%e" : u"%d";
    case U'D':
        return u"%D";
    case U'e':
        return u"%e";
    case U'F':
        return u"%Y-%m-%d";
    case U'H':
        return noPad ? u"%h" : u"%H";
    case U'I':
        return noPad ? u"%i" : u"%I";
    case U'j':
        return u"%j";
    case U'k':
        return u"%h";
    case U'l':
        return u"%i";
    case U'm':
        return noPad ? u"%v" : u"%m";
    case U'M':
        return noPad ? u"%V" : u"%M";
    case U'n':
        return u"%n";
    case U'p':
    case U'P':
        return u"%p";
    case U'r':
        return u"%r";
    case U'R':
        return u"%R";
    case U'S':
        return noPad ? u"%s" : u"%S";
    case U't':
        return u"%t";
    case U'T':
        return u"%T";
    case U'u':
        return u"%u";
    case U'U':
        return u"%U";
    case U'w':
        return u"%w";
    case U'W':
        return u"%W";
    case U'x':
        return u"%x";
    case U'X':
        return u"%X";
    case U'y':
        return u"%y";
    case U'Y':
        return u"%Y";
    case U'%':
        return u"%%";
    default:
        return u""; // %z, %Z, %G, %g, %V, %s, %+ ...
    }
}

// Runs of blanks left by a dropped directive become one, and none at either end.
std::u16string CloseGaps(const std::u16string &text)
{
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ' || (!out.empty() && out.back() != u' ')) out += c;
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

bool IsFlag(char32_t c)
{
    return c == U'-' || c == U'_' || c == U'0' || c == U'^' || c == U'#';
}

} // namespace

bool ConvertTimeFormat(const std::u32string &format, std::u16string &converted)
{
    converted.clear();
    bool dropped = false;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != U'%')
        {
            if (format[i] > 0xFFFF) return false;
            converted += static_cast<char16_t>(format[i]);
            continue;
        }
        bool noPad = false;
        while (++i < format.size() && IsFlag(format[i]))
            noPad = noPad || format[i] == U'-' || format[i] == U'_';
        while (i < format.size() && format[i] >= U'0' && format[i] <= U'9')
            ++i;
        char32_t modifier = 0;
        if (i < format.size() && (format[i] == U'E' || format[i] == U'O')) modifier = format[i++];
        if (i >= format.size()) break;
        const std::u16string piece = Directive(format[i], modifier, noPad);
        if (piece.empty()) dropped = true;
        converted += piece;
    }
    if (dropped) converted = CloseGaps(converted);
    return true;
}

namespace
{

// A converted format as directives and the literal texts between them, with the nested
// forms that name fixed formats opened, for finding the order of its parts.
struct PIECE
{
    std::u16string directive; // empty for a literal
    std::u16string literal;
};

std::vector<PIECE> Pieces(const std::u16string &format, const std::u16string &clock12, int depth = 0)
{
    std::vector<PIECE> pieces;
    for (std::size_t i = 0; i < format.size();)
    {
        if (format[i] != u'%' || i + 1 >= format.size())
        {
            if (pieces.empty() || !pieces.back().directive.empty()) pieces.push_back({});
            pieces.back().literal += format[i++];
            continue;
        }
        std::size_t length =
            (format[i + 1] == u'E' || format[i + 1] == u'L') && i + 2 < format.size() ? 3 : 2;
        const std::u16string directive = format.substr(i, length);
        i += length;
        const std::u16string nested = directive == u"%D"   ? u"%m/%d/%y"
                                      : directive == u"%T" ? u"%H:%M:%S"
                                      : directive == u"%R" ? u"%H:%M"
                                      : directive == u"%r" ? clock12
                                                           : u"";
        if (!nested.empty() && depth < 2)
        {
            for (const PIECE &piece : Pieces(nested, clock12, depth + 1))
            {
                if (piece.directive.empty() && !pieces.empty() && pieces.back().directive.empty())
                    pieces.back().literal += piece.literal;
                else
                    pieces.push_back(piece);
            }
            continue;
        }
        pieces.push_back({directive, u""});
    }
    return pieces;
}

// Which part of a date or time a directive shows: 'd', 'm', 'y', 'H' (24-hour), 'I'
// (12-hour), 'M', 'S'; 0 for anything else.
char PartOf(const std::u16string &directive)
{
    static const struct
    {
        const char16_t *directive;
        char part;
    } PARTS[] = {{u"%d", 'd'},  {u"%e", 'd'}, {u"%m", 'm'}, {u"%v", 'm'}, {u"%b", 'm'},
                 {u"%B", 'm'},  {u"%g", 'm'}, {u"%y", 'y'}, {u"%Y", 'y'}, {u"%Ey", 'y'},
                 {u"%EY", 'y'}, {u"%H", 'H'}, {u"%h", 'H'}, {u"%I", 'I'}, {u"%i", 'I'},
                 {u"%M", 'M'},  {u"%V", 'M'}, {u"%S", 'S'}, {u"%s", 'S'}};
    for (const auto &row : PARTS)
        if (directive == row.directive) return row.part;
    return 0;
}

// The parts of a format in order, each with the literal text before it (after the part
// before it).
struct PART
{
    char part;
    std::u16string before;
};

std::vector<PART> Parts(const std::u16string &format, const std::u16string &clock12)
{
    std::vector<PART> parts;
    std::u16string literal;
    for (const PIECE &piece : Pieces(format, clock12))
    {
        if (piece.directive.empty())
        {
            literal += piece.literal;
            continue;
        }
        if (const char part = PartOf(piece.directive)) parts.push_back({part, literal});
        literal.clear();
    }
    return parts;
}

// A separator the date and time fields can put between numbers: 1 to 3 characters, none
// a letter or a digit (so not the Japanese year, month and day signs).
bool IsPlainSeparator(const std::u16string &text)
{
    if (text.empty() || text.size() >= TRV_LOCALE_MARK_SIZE) return false;
    for (char16_t c : text)
        if (c >= 0x80 || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return false;
    return true;
}

void SetMark(TRV_ICHAR *mark, const std::u16string &text)
{
    CopyTextWithin(mark, text.c_str(), TRV_LOCALE_MARK_SIZE);
}

// The date order and separator: from the first day, month and year of the date format.
// Where the format puts no plain separator between its numbers (the Japanese, Chinese
// and Korean forms), the date fields use the format itself (order -1).
void DateDefaults(const std::u16string &dateFormat, TRV_LOCALE_DATA &data)
{
    std::string order;
    std::vector<std::u16string> separators;
    for (const PART &part : Parts(dateFormat, u""))
    {
        if (part.part != 'd' && part.part != 'm' && part.part != 'y') continue;
        if (order.find(part.part) != std::string::npos) continue;
        if (!order.empty()) separators.push_back(part.before);
        order += part.part;
    }
    data.dateDefaults = order == "mdy" ? 1 : order == "dmy" ? 2 : order == "ymd" ? 4 : -1;
    data.dateMark[0] = 0;
    for (const std::u16string &separator : separators)
        if (IsPlainSeparator(separator))
        {
            SetMark(data.dateMark, separator);
            return;
        }
    data.dateDefaults = -1;
    if (!separators.empty()) SetMark(data.dateMark, separators[0]);
}

// The clock and the time separator, from the hour and minute of the time format.
void TimeDefaults(const std::u16string &timeFormat, const std::u16string &clock12, TRV_LOCALE_DATA &data)
{
    const std::vector<PART> parts = Parts(timeFormat, clock12);
    data.timeDefaults = -1;
    data.timeMark[0] = 0;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    {
        if ((parts[i].part != 'H' && parts[i].part != 'I') || parts[i + 1].part != 'M') continue;
        SetMark(data.timeMark, parts[i + 1].before);
        if (IsPlainSeparator(parts[i + 1].before)) data.timeDefaults = parts[i].part == 'I' ? 16 : 32;
        return;
    }
}

// [3] Eras ----------------------------------------------------------------------------------

// A decimal number at text[pos], with an optional '-'; pos moves past it.
bool DecimalAt(const std::u32string &text, std::size_t &pos, int &value)
{
    const bool negative = pos < text.size() && text[pos] == U'-';
    if (negative) ++pos;
    const std::size_t start = pos;
    long number = 0;
    for (; pos < text.size() && text[pos] >= U'0' && text[pos] <= U'9' && number < 100000; ++pos)
        number = number * 10 + (text[pos] - U'0');
    value = static_cast<int>(negative ? -number : number);
    return pos > start;
}

// "yyyy/mm/dd", the year negative before year 1 as in this library's calendar.
bool EraDate(const std::u32string &text, std::int32_t &julianDay, int &year)
{
    std::size_t pos = 0;
    int month = 0, day = 0;
    if (!DecimalAt(text, pos, year) || pos >= text.size() || text[pos++] != U'/' ||
        !DecimalAt(text, pos, month) || pos >= text.size() || text[pos++] != U'/' ||
        !DecimalAt(text, pos, day) || pos != text.size())
        return false;
    if (year == 0 || year < -4713 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const TRV_TIMESTAMP date(static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                             static_cast<std::int16_t>(day));
    julianDay = date.julianDay;
    return true;
}

std::vector<std::u32string> SplitEra(const std::u32string &text)
{
    std::vector<std::u32string> fields(1);
    for (char32_t c : text)
        if (c == U':' && fields.size() < 6)
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

// One era of the sources: "direction:offset:start:end:name:format", where '+' numbers
// the years upwards away from the start and '-' downwards, and the end may be "+*" or
// "-*" (no end). The record counts from the first day of its range.
bool MakeEra(const std::u32string &text, TRV_ERA &era)
{
    const std::vector<std::u32string> fields = SplitEra(text);
    if (fields.size() != 6 || fields[0].size() != 1 || (fields[0][0] != U'+' && fields[0][0] != U'-'))
        return false;
    LOCALE_VALUE offsetValue;
    offsetValue.text = fields[1];
    int offset = 0, startYear = 0, endYear = 0;
    std::int32_t startDay = 0, endDay = 0;
    if (!offsetValue.Number(offset) || !EraDate(fields[2], startDay, startYear)) return false;
    const bool up = fields[0][0] == U'+';

    long firstYear = offset;
    if (fields[3] == U"+*" ||
        (fields[3] != U"-*" && EraDate(fields[3], endDay, endYear) && endDay >= startDay))
    {
        era.startDay = startDay;
        era.endDay = fields[3] == U"+*" ? -1 : endDay;
        era.countsUp = up ? 1 : 0;
        // The record counts an era's years by subtracting calendar years, which takes the
        // missing year 0 for one: an era that starts before year 1 is set one back, so
        // that its years after year 0 (the ones shown) come out as in the sources.
        if (startYear < 0) firstYear = up ? offset - 1 : offset + 1;
    }
    else if (fields[3] == U"-*" || EraDate(fields[3], endDay, endYear))
    {
        // The era runs back from its start: the record's range starts at its end (the
        // first day of the calendar when it has none), and the years are counted from
        // that end's year so that the start keeps its number.
        const int lowYear = fields[3] == U"-*" ? -4713 : endYear;
        era.startDay = fields[3] == U"-*" ? 0 : endDay;
        era.endDay = startDay;
        era.countsUp = up ? 0 : 1;
        firstYear = up ? long(offset) + startYear - lowYear : long(offset) - startYear + lowYear;
    }
    else
        return false;
    if (firstYear < std::numeric_limits<std::int16_t>::min() ||
        firstYear > std::numeric_limits<std::int16_t>::max())
        return false;
    era.firstYear = static_cast<std::int16_t>(firstYear);

    std::u16string name, yearFormat;
    if (!ToIChar(fields[4], name) || !ConvertTimeFormat(fields[5], yearFormat)) return false;
    if (name.size() >= TRV_ERA_NAME_SIZE || yearFormat.size() >= TRV_ERA_YEAR_FORMAT_SIZE) return false;
    CopyText(era.name, name.c_str());
    CopyText(era.yearFormat, yearFormat.c_str());
    return true;
}

// [4] Locale records ------------------------------------------------------------------------

// The sign places of the record from the C library's sign position and symbol placing:
// 0 and 1 and 2 are the same; "directly before the symbol" and "directly after the
// symbol" become the record's place next to the symbol on the side away from the digits,
// or next to the digits on the symbol's side.
std::int16_t SignPlace(int position, int symbolFirst)
{
    switch (position)
    {
    case 3:
        return symbolFirst ? 1 : 4;
    case 4:
        return symbolFirst ? 3 : 2;
    default:
        return static_cast<std::int16_t>(position);
    }
}

// A blank between symbol and amount: always with 1; with 2 (the blank goes between sign
// and symbol where they are next to each other) only where the sign is not next to it.
std::int16_t Spacing(int separation, int position, int symbolFirst)
{
    if (separation != 2) return separation == 1 ? 1 : 0;
    const bool signNextToSymbol =
        position == 3 || position == 4 || (position == 1 && symbolFirst) || (position == 2 && !symbolFirst);
    return signNextToSymbol ? 0 : 1;
}

void Money(READER &monetary, TRV_LOCALE_DATA &data)
{
    monetary.Text("mon_decimal_point", data.moneyPoint, TRV_LOCALE_MARK_SIZE);
    monetary.Text("mon_thousands_sep", data.moneyGroupMark, TRV_LOCALE_MARK_SIZE);
    monetary.Grouping("mon_grouping", data.moneyGroupSizes);
    monetary.Text("currency_symbol", data.moneySymbol, TRV_LOCALE_SYMBOL_SIZE);
    monetary.Text("int_curr_symbol", data.isoMoneySymbol, TRV_LOCALE_ISO_SYMBOL_SIZE);
    monetary.Text("positive_sign", data.plusSign, TRV_LOCALE_MARK_SIZE);
    monetary.Text("negative_sign", data.minusSign, TRV_LOCALE_MARK_SIZE);
    data.moneyDecimals = monetary.Number("frac_digits", 0, 8);
    data.isoMoneyDecimals = monetary.Number("int_frac_digits", 0, 8);
    data.moneyFirstIfPlus = monetary.Number("p_cs_precedes", 0, 1);
    data.moneyFirstIfMinus = monetary.Number("n_cs_precedes", 0, 1);
    const int plusPosition = monetary.Number("p_sign_posn", 0, 4);
    const int minusPosition = monetary.Number("n_sign_posn", 0, 4);
    data.plusSignPlace = SignPlace(plusPosition, data.moneyFirstIfPlus);
    data.minusSignPlace = SignPlace(minusPosition, data.moneyFirstIfMinus);
    data.plusSpacing = Spacing(monetary.Number("p_sep_by_space", 0, 2), plusPosition, data.moneyFirstIfPlus);
    data.minusSpacing =
        Spacing(monetary.Number("n_sep_by_space", 0, 2), minusPosition, data.moneyFirstIfMinus);
}

bool Format(READER &time, const char *keyword, std::u16string &format)
{
    std::u16string raw;
    if (!time.Text(keyword, raw)) return false;
    if (!ConvertTimeFormat(std::u32string(raw.begin(), raw.end()), format))
        return time.Fail(keyword, "has a character beyond 16 bits");
    return true;
}

// The digits of LC_CTYPE's "outdigit" when it gives ten single characters; the plain
// digits otherwise (the C library's default).
std::u16string AlternativeDigits(const LOCALE_CATEGORY *ctype)
{
    const LOCALE_VALUES *values = ctype ? ctype->Find("outdigit") : nullptr;
    std::u16string digits;
    if (values && values->size() == 10)
        for (const LOCALE_VALUE &value : *values)
            if (value.known && value.text.size() == 1 && value.text[0] <= 0xFFFF)
                digits += static_cast<char16_t>(value.text[0]);
    return digits.size() == 10 ? digits : u"0123456789";
}

} // namespace

TRV_LOCALE_DATA LOCALE_RECORD::Data() const
{
    TRV_LOCALE_DATA data = fields;
    data.openParen = openParen.c_str();
    data.closeParen = closeParen.c_str();
    data.timeFormat = timeFormat.c_str();
    data.dateFormat = dateFormat.c_str();
    data.dateTimeFormat = dateTimeFormat.c_str();
    data.clock12Format = clock12Format.c_str();
    data.digitChars = digitChars.c_str();
    data.altDigitChars = altDigitChars.c_str();
    data.eraCount = static_cast<std::uint16_t>(eras.size());
    data.eraList = eras.empty() ? nullptr : eras.data();
    return data;
}

bool MakeLocaleRecord(LOCALE_SOURCES &sources, const std::string &source, LOCALE_RECORD &record,
                      std::string &problem)
{
    problem.clear();
    const LOCALE_CATEGORY *numericCategory = sources.Category(source, "LC_NUMERIC");
    const LOCALE_CATEGORY *monetaryCategory = sources.Category(source, "LC_MONETARY");
    const LOCALE_CATEGORY *timeCategory = sources.Category(source, "LC_TIME");
    if (!numericCategory || !monetaryCategory || !timeCategory)
    {
        problem = "a category is missing";
        return false;
    }
    TRV_LOCALE_DATA &data = record.fields;
    data = {};

    READER numeric(*numericCategory, problem);
    numeric.Text("decimal_point", data.numberPoint, TRV_LOCALE_MARK_SIZE);
    numeric.Text("thousands_sep", data.numberGroupMark, TRV_LOCALE_MARK_SIZE);
    numeric.Grouping("grouping", data.numberGroupSizes);
    READER monetary(*monetaryCategory, problem);
    Money(monetary, data);

    READER time(*timeCategory, problem);
    if (!Format(time, "t_fmt", record.timeFormat) || !Format(time, "d_fmt", record.dateFormat) ||
        !Format(time, "d_t_fmt", record.dateTimeFormat) || !Format(time, "t_fmt_ampm", record.clock12Format))
        return false;
    // Locales without a 12-hour clock leave its format empty; the plain time is the one
    // they would show.
    if (record.clock12Format.empty()) record.clock12Format = record.timeFormat;
    DateDefaults(record.dateFormat, data);
    TimeDefaults(record.timeFormat, record.clock12Format, data);
    if (data.timeMark[0] == 0) time.Fail("t_fmt", "shows no hour and minute");

    record.eras.clear();
    if (const LOCALE_VALUES *eras = timeCategory->Find("era"))
        for (const LOCALE_VALUE &value : *eras)
        {
            TRV_ERA era = {};
            if (value.quoted && value.known && MakeEra(value.text, era)) record.eras.push_back(era);
        }

    // The Gregorian reform of October 1582, as in the built-in locales.
    data.lastJulianDay = TRV_US_LOCALE_DATA.lastJulianDay;
    data.reformGap = TRV_US_LOCALE_DATA.reformGap;
    record.openParen = u"(";
    record.closeParen = u")";
    record.digitChars = u"0123456789";
    record.altDigitChars = AlternativeDigits(sources.Category(source, "LC_CTYPE"));
    return problem.empty();
}

// [5] Word tables ---------------------------------------------------------------------------

namespace
{

const TRV_ICHAR DAY_CLASS[] = u"TRV_DAY";
const TRV_ICHAR MONTH_CLASS[] = u"TRV_MONTH";
const TRV_ICHAR TIME_CLASS[] = u"TRV_TIME";

// A table with the conventional first row -1 (empty), then the groups of texts, each
// group numbered on from the last.
WORD_TABLE Table(const TRV_ICHAR *className,
                 std::initializer_list<const std::vector<std::u16string> *> groups)
{
    WORD_TABLE table{className, {-1}, {u""}};
    std::int16_t number = 1;
    for (const std::vector<std::u16string> *group : groups)
        for (const std::u16string &text : *group)
        {
            table.numberIds.push_back(number++);
            table.texts.push_back(text);
        }
    return table;
}

} // namespace

bool MakeWordTables(LOCALE_SOURCES &sources, const std::string &source, std::vector<WORD_TABLE> &tables,
                    std::string &problem, std::string &omitted)
{
    problem.clear();
    omitted.clear();
    tables.clear();
    const LOCALE_CATEGORY *timeCategory = sources.Category(source, "LC_TIME");
    if (!timeCategory)
    {
        problem = "LC_TIME is missing";
        return false;
    }
    READER time(*timeCategory, problem);
    std::vector<std::u16string> days, shortDays, months, shortMonths, amPm;
    if (!time.Texts("day", 7, days) || !time.Texts("abday", 7, shortDays) || !time.Texts("mon", 12, months) ||
        !time.Texts("abmon", 12, shortMonths))
        return false;
    // The sources have one abbreviation: it serves both the three-letter names and the
    // abbreviations with a period.
    tables.push_back(Table(DAY_CLASS, {&days, &shortDays, &shortDays}));
    tables.push_back(Table(MONTH_CLASS, {&months, &shortMonths, &shortMonths}));

    std::string timeProblem;
    READER words(*timeCategory, timeProblem);
    if (words.Texts("am_pm", 2, amPm) && !amPm[0].empty() && !amPm[1].empty())
        tables.push_back(Table(TIME_CLASS, {&amPm}));
    else
        omitted = "TRV_TIME (no a.m. and p.m. words)";
    return true;
}
