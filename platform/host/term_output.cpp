// Sections: glyphs of a code page; the picture; pens; flushing rows; the cursor.

#include "platform/host/term_output.hpp"

#include "platform/dos/code_page.hpp"
#include "platform/dos/display_glyphs.hpp"
#include "platform/utf8.hpp"

#include <algorithm>

namespace platform
{

namespace
{

// A converted character the terminal can show: no control characters (C0, DEL, C1).
bool Printable(const std::string &utf8)
{
    if (utf8.empty()) return false;
    const auto first = static_cast<unsigned char>(utf8[0]);
    if (first < 0x20 || first == 0x7F) return false;
    if (first == 0xC2 && utf8.size() >= 2 && static_cast<unsigned char>(utf8[1]) < 0xA0)
        return false; // U+0080 to U+009F
    return true;
}

// DOS colour numbers (blue is 1, red 4) as ANSI ones (red is 1, blue 4).
const int ansiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Number(int value)
{
    return std::to_string(value);
}

int ForegroundCode(int colour)
{
    return colour < 8 ? 30 + ansiColours[colour] : 90 + ansiColours[colour - 8];
}
int BackgroundCode(int colour)
{
    return colour < 8 ? 40 + ansiColours[colour] : 100 + ansiColours[colour - 8];
}

// The terminal cursor shapes (DECSCUSR): blinking, as the hardware cursor blinks.
constexpr int SHAPE_BLOCK = 1;
constexpr int SHAPE_UNDERLINE = 3;

} // namespace

// [SECTION] Glyphs of a code page

CODE_PAGE_GLYPHS::CODE_PAGE_GLYPHS(int page) : codePage(page)
{
    for (const LEAD_BYTE_RANGE &range : LeadByteRanges(page))
        leadRanges.emplace_back(range.first, range.last);
    // A single-byte code page shows the characters of its table: the table the character
    // map reads from "unicode.dat", so that what is shown is what the text holds. A byte
    // without a character reads as a space there, and shows as one. The map's own, once
    // read, spares the converter its opening (the dearest part of a program's start).
    char16_t characters[256];
    const bool table = ShownCodePageCharacters(page, characters) || CodePageCharacters(page, characters);
    for (int byte = 0; byte < 256; ++byte)
    {
        std::string &glyph = singles[byte];
        if (byte < 0x20)
            glyph = Utf8(CONTROL_GLYPHS[byte]); // the code page has control characters there
        else if (byte == 0x7F)
            glyph = Utf8(DELETE_GLYPH);
        else if (table)
        {
            glyph = characters[byte] ? Utf8(characters[byte]) : std::string(" ");
            if (!Printable(glyph)) glyph = " ";
        }
        else if (byte < 0x7F && !IsKnownCodePage(page))
            glyph = std::string(1, static_cast<char>(byte));
        else if (IsLeadByte(static_cast<std::uint8_t>(byte)) ||
                 !FromCodePage(std::string(1, static_cast<char>(byte)), page, glyph) || !Printable(glyph))
            glyph = "?";
    }
}

bool CODE_PAGE_GLYPHS::IsLeadByte(std::uint8_t byte) const
{
    for (const auto &[first, last] : leadRanges)
        if (byte >= first && byte <= last) return true;
    return false;
}

const std::string &CODE_PAGE_GLYPHS::Pair(std::uint8_t lead, std::uint8_t trail) const
{
    const auto key = static_cast<std::uint16_t>(lead << 8 | trail);
    auto found = pairs.find(key);
    if (found != pairs.end()) return found->second;
    std::string glyph;
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    if (!FromCodePage(std::string(bytes, 2), codePage, glyph) || !Printable(glyph)) glyph.clear();
    return pairs.emplace(key, glyph).first->second;
}

// [SECTION] The picture

TERMINAL_SCREEN::TERMINAL_SCREEN() = default;

void TERMINAL_SCREEN::SetMode(const DISPLAY_VIEW &view)
{
    textMode = view.textMode;
    monochrome = view.monochrome;
    blink = view.blink;
    if (!textMode) return; // the terminal shows text modes only; it keeps the last text
    columns = std::max(0, view.columns);
    lines = std::max(0, view.lines);
    const std::size_t size = static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines);
    cells.assign(size, 0x0720);
    if (view.cells)
        for (std::size_t i = 0; i < size; ++i)
            cells[i] = static_cast<std::uint16_t>(view.cells[2 * i] | view.cells[2 * i + 1] << 8);
    Invalidate();
}

void TERMINAL_SCREEN::SetCells(const DISPLAY_VIEW &view, int firstCell, int count)
{
    if (!view.textMode || !view.cells) return;
    if (view.columns != columns || view.lines != lines || view.monochrome != monochrome)
    {
        SetMode(view);
        return;
    }
    if (view.blink != blink)
    {
        blink = view.blink;
        MarkAllDirty(); // every background with the top bit changes
    }
    const int total = columns * lines;
    const int last = std::min(total, firstCell + count);
    for (int i = std::max(0, firstCell); i < last; ++i)
    {
        const auto value = static_cast<std::uint16_t>(view.cells[2 * i] | view.cells[2 * i + 1] << 8);
        if (cells[static_cast<std::size_t>(i)] == value) continue;
        cells[static_cast<std::size_t>(i)] = value;
        MarkDirty(i % columns, i / columns);
    }
}

void TERMINAL_SCREEN::SetCursor(const CURSOR_VIEW &view)
{
    cursor = view;
}

void TERMINAL_SCREEN::SetPointer(const POINTER_VIEW &view)
{
    auto mark = [this](const POINTER_VIEW &p)
    {
        if (p.shown) MarkDirty(PointerColumn(p), p.y / 8);
    };
    mark(pointer);
    pointer = view;
    mark(pointer);
}

void TERMINAL_SCREEN::SetCodePage(int codePage)
{
    if (codePage == glyphPage) return;
    glyphPage = codePage;
    glyphs.reset();
    MarkAllDirty();
    std::fill(sent.begin(), sent.end(), -1);
}

void TERMINAL_SCREEN::SetTerminalSize(int terminalWidth, int terminalHeight)
{
    terminalColumns = std::max(1, terminalWidth);
    terminalLines = std::max(1, terminalHeight);
    Invalidate();
}

void TERMINAL_SCREEN::Invalidate()
{
    const std::size_t size = cells.size();
    sent.assign(size, -1);
    sentWidth.assign(size, 1);
    clear = true;
    penKnown = false;
    atColumn = atLine = -1;
    cursorShape = cursorVisible = -1;
    MarkAllDirty();
}

void TERMINAL_SCREEN::MarkDirty(int column, int line)
{
    if (column < 0 || line < 0 || column >= columns || line >= lines) return;
    auto &[first, last] = dirty[static_cast<std::size_t>(line)];
    first = std::min(first, column);
    last = std::max(last, column);
}

void TERMINAL_SCREEN::MarkAllDirty()
{
    dirty.assign(static_cast<std::size_t>(lines), {0, columns - 1});
}

const CODE_PAGE_GLYPHS &TERMINAL_SCREEN::Glyphs()
{
    if (!glyphs) glyphs.emplace(glyphPage);
    return *glyphs;
}

std::uint16_t TERMINAL_SCREEN::Wanted(int column, int line) const
{
    std::uint16_t value = cells[static_cast<std::size_t>(line * columns + column)];
    if (pointer.shown && PointerColumn(pointer) == column && pointer.y / 8 == line)
        value ^= 0x7700; // the driver's text pointer
    return value;
}

// [SECTION] Pens

TERMINAL_SCREEN::PEN TERMINAL_SCREEN::PenOf(std::uint8_t attribute) const
{
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & (blink ? 0x07 : 0x0F);
    if (!monochrome) return PEN{foreground, background, false};
    // The monochrome adapter: 00h, 08h, 80h and 88h hide the character, x7h shows it
    // reversed, 01h underlines it; bit 3 is bright.
    if ((attribute & 0x77) == 0) return PEN{0, 0, false};
    if ((attribute & 0x77) == 0x70)
        return PEN{(attribute & 0x08) ? 8 : 0, (!blink && (attribute & 0x80)) ? 15 : 7, false};
    return PEN{(attribute & 0x08) ? 15 : 7, 0, (attribute & 0x07) == 0x01};
}

void TERMINAL_SCREEN::SetPen(std::uint8_t attribute, std::string &out)
{
    const PEN wanted = PenOf(attribute);
    if (penKnown && wanted == pen) return;
    std::string codes;
    auto add = [&codes](int code)
    {
        if (!codes.empty()) codes += ';';
        codes += Number(code);
    };
    if (!penKnown)
    {
        add(0);
        add(ForegroundCode(wanted.foreground));
        add(BackgroundCode(wanted.background));
        if (wanted.underline) add(4);
    }
    else
    {
        if (wanted.foreground != pen.foreground) add(ForegroundCode(wanted.foreground));
        if (wanted.background != pen.background) add(BackgroundCode(wanted.background));
        if (wanted.underline != pen.underline) add(wanted.underline ? 4 : 24);
    }
    out += "\x1B[" + codes + "m";
    pen = wanted;
    penKnown = true;
}

// The shortest way there: the absolute position, or from where the cursor is a line up
// or down (raw output makes LF no more than a line feed) and then a step along the line:
// CR, BS, the relative moves, or the column (CHA).
std::string TERMINAL_SCREEN::WayTo(int column, int line) const
{
    if (column == atColumn && line == atLine) return {};
    std::string way = "\x1B[" + Number(line + 1) + ";" + Number(column + 1) + "H";
    if (atColumn < 0 || atLine < 0 || line < atLine - 1 || line > atLine + 1) return way;
    std::string step = line == atLine + 1 ? "\n" : line == atLine - 1 ? "\x1B[A" : "";
    if (column == atColumn)
    {
    }
    else if (column == 0)
        step += "\r";
    else if (column < atColumn && column >= atColumn - 3)
        step += std::string(static_cast<std::size_t>(atColumn - column), '\b');
    else if (column == atColumn + 1)
        step += "\x1B[C";
    else
    {
        const std::string relative = "\x1B[" + Number(column > atColumn ? column - atColumn : atColumn - column) +
                                     (column > atColumn ? "C" : "D");
        const std::string absolute = "\x1B[" + Number(column + 1) + "G";
        step += absolute.size() < relative.size() ? absolute : relative;
    }
    return step.size() < way.size() ? step : way;
}

void TERMINAL_SCREEN::MoveTo(int column, int line, std::string &out)
{
    out += WayTo(column, line);
    atColumn = column;
    atLine = line;
}

// [SECTION] Flushing rows

void TERMINAL_SCREEN::Flush(std::string &out)
{
    if (clear && !cells.empty())
    {
        out += "\x1B[0m\x1B[2J";
        penKnown = false;
        atColumn = atLine = -1;
        clear = false;
    }
    const int shownLines = std::min(lines, terminalLines);
    const int shownColumns = std::min(columns, terminalColumns);
    for (int line = 0; line < lines; ++line)
    {
        auto &[first, last] = dirty[static_cast<std::size_t>(line)];
        const int from = first, to = std::min(last, shownColumns - 1);
        first = columns;
        last = -1;
        if (line >= shownLines || from > to) continue;
        if (Glyphs().HasLeadBytes())
            FlushDoubleByteRow(line, from, to, out);
        else
            FlushSingleByteRow(line, from, to, out);
    }
    FlushCursor(out);
    if (beep)
    {
        out += '\a';
        beep = false;
    }
}

void TERMINAL_SCREEN::FlushSingleByteRow(int line, int from, int to, std::string &out)
{
    for (int column = from; column <= to; ++column)
    {
        const std::size_t i = static_cast<std::size_t>(line * columns + column);
        const std::uint16_t value = Wanted(column, line);
        if (sent[i] == value) continue;
        if (!SkipByRewriting(line, column, out)) MoveTo(column, line, out);
        SetPen(static_cast<std::uint8_t>(value >> 8), out);
        out += Glyphs().Single(static_cast<std::uint8_t>(value & 0xFF));
        sent[i] = value;
        sentWidth[i] = 1;
        // Autowrap is off: at the last column the cursor stays where it is.
        atColumn = column + 1 < columns ? column + 1 : -1;
    }
}

// A few cells the terminal shows already, in the pen it has now, cost less to write again
// than a move over them.
bool TERMINAL_SCREEN::SkipByRewriting(int line, int column, std::string &out)
{
    if (line != atLine || atColumn < 0 || column <= atColumn || !penKnown) return false;
    const std::size_t limit = WayTo(column, line).size();
    std::string again;
    for (int k = atColumn; k < column; ++k)
    {
        const std::int32_t shown = sent[static_cast<std::size_t>(line * columns + k)];
        if (shown < 0 || !(PenOf(static_cast<std::uint8_t>(shown >> 8)) == pen)) return false;
        again += Glyphs().Single(static_cast<std::uint8_t>(shown & 0xFF));
        if (again.size() >= limit) return false;
    }
    out += again;
    atColumn = column;
    return true;
}

// In a double-byte code page a character may cover two cells, and a terminal that is
// written over half of a wide character blanks the other half; so the changed stretch
// is widened to whole characters, old and new, and written in one run from its left end.
void TERMINAL_SCREEN::FlushDoubleByteRow(int line, int from, int to, std::string &out)
{
    const std::size_t row = static_cast<std::size_t>(line * columns);
    int low = -1, high = -1;
    for (int column = from; column <= to; ++column)
        if (sent[row + static_cast<std::size_t>(column)] != Wanted(column, line))
        {
            if (low < 0) low = column;
            high = column;
        }
    if (low < 0) return;
    // The characters of the wanted row: start and width of each cell's character.
    std::vector<std::uint8_t> width(static_cast<std::size_t>(columns), 1);
    std::vector<int> startOf(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns;)
    {
        const auto lead = static_cast<std::uint8_t>(Wanted(column, line) & 0xFF);
        int size = 1;
        if (Glyphs().IsLeadByte(lead) && column + 1 < columns)
        {
            const auto trail = static_cast<std::uint8_t>(Wanted(column + 1, line) & 0xFF);
            if (trail != 0 && !Glyphs().Pair(lead, trail).empty()) size = 2;
        }
        width[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(size);
        for (int k = 0; k < size; ++k)
            startOf[static_cast<std::size_t>(column + k)] = column;
        column += size;
    }
    low = startOf[static_cast<std::size_t>(low)];
    if (low > 0 && sentWidth[row + static_cast<std::size_t>(low)] == 0)
        low = startOf[static_cast<std::size_t>(low - 1)];
    high = startOf[static_cast<std::size_t>(high)] +
           width[static_cast<std::size_t>(startOf[static_cast<std::size_t>(high)])] - 1;
    if (high + 1 < columns && sentWidth[row + static_cast<std::size_t>(high + 1)] == 0) ++high;
    high = std::min(high, std::min(columns, terminalColumns) - 1);

    for (int column = low; column <= high;)
    {
        const int size = width[static_cast<std::size_t>(column)];
        if (column + size - 1 > high) break;
        const std::uint16_t value = Wanted(column, line);
        const auto lead = static_cast<std::uint8_t>(value & 0xFF);
        MoveTo(column, line, out);
        SetPen(static_cast<std::uint8_t>(value >> 8), out);
        if (size == 2)
        {
            // Blank both cells first: a terminal that draws the character one column
            // wide still shows the second cell in the right colour.
            out += "  ";
            atColumn = -1;
            MoveTo(column, line, out);
            out += Glyphs().Pair(lead, static_cast<std::uint8_t>(Wanted(column + 1, line) & 0xFF));
            atColumn = -1; // the terminal's idea of the character's width decides
        }
        else
        {
            out += Glyphs().Single(lead);
            atColumn = column + 1 < columns ? column + 1 : -1;
        }
        for (int k = 0; k < size; ++k)
        {
            const std::size_t i = row + static_cast<std::size_t>(column + k);
            sent[i] = Wanted(column + k, line);
            sentWidth[i] = k == 0 ? static_cast<std::uint8_t>(size) : 0;
        }
        column += size;
    }
}

// [SECTION] The cursor

// The terminal's cursor is where the cells were drawn: it goes to the hardware cursor's
// place when that is shown. Shape and visibility are sent when they change.
void TERMINAL_SCREEN::FlushCursor(std::string &out)
{
    const bool show = textMode && cursor.visible && cursor.column >= 0 && cursor.line >= 0 &&
                      cursor.column < std::min(columns, terminalColumns) &&
                      cursor.line < std::min(lines, terminalLines);
    if (!show)
    {
        if (cursorVisible != 0) out += "\x1B[?25l";
        cursorVisible = 0;
        return;
    }
    // A tall cursor (the insert block) or a low line (the underline of overstrike).
    const int height = cursor.end - cursor.start + 1;
    const int shape = height >= 4 || cursor.start <= 1 ? SHAPE_BLOCK : SHAPE_UNDERLINE;
    if (shape != cursorShape)
    {
        out += "\x1B[" + Number(shape) + " q";
        cursorShape = shape;
    }
    if (!SkipByRewriting(cursor.line, cursor.column, out)) MoveTo(cursor.column, cursor.line, out);
    if (cursorVisible != 1) out += "\x1B[?25h";
    cursorVisible = 1;
}

} // namespace platform
