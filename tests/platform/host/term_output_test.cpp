/*
 * Checks the bytes a TERMINAL_SCREEN writes when video memory, cursor, pointer, code page or
 * terminal size change. FIXTURE holds the video memory and a screen whose first full drawing has
 * been thrown away, so a later Flush returns just the differences; Put writes the memory first and
 * then reports the cells. The tests before the model terminal look for exact sequences, so they
 * pin the choice of moves as well as the picture. The last test feeds the bytes to MODEL_TERMINAL
 * and compares its grid with video memory, which leaves the choice of sequences free.
 */
#include "platform/host/term_output.hpp"

#include "platform/dos/code_page.hpp"

#include "tests/platform/host/printable.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using platform::CURSOR_VIEW;
using platform::DISPLAY_VIEW;
using platform::POINTER_VIEW;
using platform::TERMINAL_SCREEN;

namespace
{

// Video memory of a small screen, and the terminal screen that shows it.
struct FIXTURE
{
    int columns, lines;
    // Two bytes a cell, row by row: the character at the even index, its attribute at the odd one.
    // 10 x 4 cells take 80 bytes.
    std::vector<std::uint8_t> memory;
    // Its cells pointer looks into memory's buffer, so memory must not be resized after the
    // constructor, and a copied FIXTURE would still point at the first one's cells.
    DISPLAY_VIEW view;
    TERMINAL_SCREEN screen;

    explicit FIXTURE(int width = 10, int height = 4, int codePage = 437, bool monochrome = false)
        : columns(width), lines(height), memory(static_cast<std::size_t>(2 * width * height))
    {
        for (std::size_t i = 0; i < memory.size(); i += 2)
        {
            memory[i] = ' ';
            memory[i + 1] = 0x07;
        }
        view.columns = width;
        view.lines = height;
        view.blink = false;
        view.monochrome = monochrome;
        view.cells = memory.data();
        screen.SetCodePage(codePage);
        screen.SetMode(view);
        CURSOR_VIEW hidden;
        hidden.visible = false;
        screen.SetCursor(hidden);
        // The full drawing is dropped here. From now on the screen takes the terminal to show
        // blanks in grey on black, which is why a later change in 0x07 sends no colour.
        std::string first;
        screen.Flush(first);
    }
    // Writes bytes at a cell as the BIOS would and tells the screen.
    void Put(int column, int line, const std::string &bytes, std::uint8_t attribute)
    {
        const int first = line * columns + column;
        for (std::size_t k = 0; k < bytes.size(); ++k)
        {
            memory[2 * (first + k)] = static_cast<std::uint8_t>(bytes[k]);
            memory[2 * (first + k) + 1] = attribute;
        }
        // The count is in cells, one for each byte of text, so a double-byte character counts as
        // two.
        screen.SetCells(view, first, static_cast<int>(bytes.size()));
    }
    std::string Flush()
    {
        std::string out;
        screen.Flush(out);
        return out;
    }
};

TEST(TerminalOutput, TheFirstFlushClearsAndDrawsEverything)
{
    std::vector<std::uint8_t> memory(2 * 3 * 2);
    const char text[] = "abcdef";
    for (int i = 0; i < 6; ++i)
    {
        memory[2 * i] = static_cast<std::uint8_t>(text[i]);
        // Bright white (15, sent as 97) on blue (1, sent as 44).
        memory[2 * i + 1] = 0x1F;
    }
    DISPLAY_VIEW view;
    view.columns = 3;
    view.lines = 2;
    view.blink = false;
    view.cells = memory.data();
    TERMINAL_SCREEN screen;
    screen.SetMode(view);
    CURSOR_VIEW cursor;
    // Cells count from 0 and terminal places from 1, so this cursor is expected at \x1B[2;2H. Its
    // visible flag is left at the default, which the expected \x1B[?25h relies on.
    cursor.column = 1;
    cursor.line = 1;
    cursor.start = 6;
    cursor.end = 7;
    screen.SetCursor(cursor);
    std::string out;
    screen.Flush(out);
    EXPECT_EQ(Printable(out), Printable("\x1B[0m\x1B[2J\x1B[1;1H\x1B[0;97;44mabc\x1B[2;1Hdef"
                                        "\x1B[3 q\x1B[2;2H\x1B[?25h"));
    out.clear();
    screen.Flush(out);
    EXPECT_EQ(out, "") << "nothing changed, nothing written";
}

// Each case starts from a blank 10 x 4 screen (grey on black) that the terminal shows,
// with the cursor hidden (so that no cursor sequences come between).
TEST(TerminalOutput, OnlyChangedCellsAreSent)
{
    struct CHANGE
    {
        int column, line;
        std::string bytes;
        std::uint8_t attribute;
    };
    struct CASE
    {
        const char *what;
        // All of these are applied before the one flush, so a cell changed and changed back sends
        // nothing, and the order of the output follows the rows, not this list.
        std::vector<CHANGE> changes;
        // The moves are the short ones. After "a" in column 1 the terminal is in column 2:
        // reaching column 4 costs two blanks, reaching column 8 costs \x1B[6C, four bytes instead
        // of six blanks. A line feed keeps the column, so "b" below "a" needs one backspace first.
        // After the last column the next place is given in full.
        std::string expected;
    } cases[] = {
        {"one cell", {{5, 3, "X", 0x07}}, "\x1B[4;6HX"},
        {"neighbours in one run", {{2, 1, "ab", 0x07}}, "\x1B[2;3Hab"},
        // Two cells that show already are cheaper to write again than a move over them.
        {"apart on a row", {{1, 0, "a", 0x07}, {4, 0, "b", 0x07}}, "\x1B[1;2Ha  b"},
        {"further apart", {{1, 0, "a", 0x07}, {8, 0, "b", 0x07}}, "\x1B[1;2Ha\x1B[6Cb"},
        {"the next row", {{2, 1, "a", 0x07}, {2, 2, "b", 0x07}}, "\x1B[2;3Ha\n\bb"},
        {"the next row's start", {{2, 1, "a", 0x07}, {0, 2, "b", 0x07}}, "\x1B[2;3Ha\n\rb"},
        {"down a row and along", {{6, 2, "a", 0x07}, {1, 1, "b", 0x07}}, "\x1B[2;2Hb\n\x1B[4Ca"},
        {"the colour only where it changes",
         {{0, 2, "a", 0x1F}, {1, 2, "b", 0x1E}, {2, 2, "c", 0x4E}},
         "\x1B[3;1H\x1B[97;44ma\x1B[93mb\x1B[41mc"},
        {"the same value again", {{3, 3, " ", 0x07}}, ""},
        {"changed and changed back", {{3, 3, "x", 0x07}, {3, 3, " ", 0x07}}, ""},
        {"box drawing and control bytes",
         {{0, 0, "\xC4\xB3\x01\x7F", 0x07}},
         "\x1B[1;1H\xE2\x94\x80\xE2\x94\x82\xE2\x98\xBA\xE2\x8C\x82"},
        {"code-page letters", {{0, 0, "\x82\x9C", 0x07}}, "\x1B[1;1H\xC3\xA9\xC2\xA3"},
        {"the last column", {{9, 0, "z", 0x07}, {0, 1, "y", 0x07}}, "\x1B[1;10Hz\x1B[2;1Hy"},
    };
    for (const CASE &c : cases)
    {
        // A new fixture for each case: what an earlier case left on the screen would change the
        // moves and colours sent.
        FIXTURE f;
        for (const CHANGE &change : c.changes)
            f.Put(change.column, change.line, change.bytes, change.attribute);
        EXPECT_EQ(Printable(f.Flush()), Printable(c.expected)) << c.what;
    }
}

TEST(TerminalOutput, ColoursOfTheAttributes)
{
    struct CASE
    {
        std::uint8_t attribute;
        bool blink, monochrome;
        // Foreground, background and, for the monochrome underline, 4. With blink off 0x9F has
        // background 9, bright blue (104); with blink on the top bit is no colour and background 1
        // (44) remains.
        std::string pen;
    } cases[] = {
        {0x1F, false, false, "97;44"}, {0x9F, false, false, "97;104"}, // the top bit: a bright background
        {0x9F, true, false, "97;44"},                                  // blinking is not shown
        {0x70, false, false, "30;47"}, {0x6E, false, false, "93;43"},  {0x07, false, true, "37;40"},
        {0x0F, false, true, "97;40"},  {0x70, false, true, "30;47"},   {0x01, false, true, "37;40;4"},
        {0x00, false, true, "30;40"},
    };
    for (const CASE &c : cases)
    {
        FIXTURE f(10, 4, 437, c.monochrome);
        // The constructor has set the mode with blink off; the new value reaches the screen with
        // the view that Put passes on.
        f.view.blink = c.blink;
        f.Put(0, 0, "a", c.attribute);
        std::string out;
        f.screen.Invalidate(); // the pen is sent whole after an invalidation
        out = f.Flush();
        // The flush is a whole redraw, so the pen is searched for in it. The closing "m" belongs
        // to the search: without it 37;40 would also match 37;40;4.
        EXPECT_NE(out.find("\x1B[0;" + c.pen + "m"), std::string::npos)
            << std::hex << int(c.attribute) << " " << Printable(out);
    }
}

TEST(TerminalOutput, CursorPlaceShapeAndVisibility)
{
    FIXTURE f;
    CURSOR_VIEW cursor;
    cursor.column = 4;
    cursor.line = 2;
    cursor.start = 6;
    cursor.end = 7;
    // Each step starts from the cursor the one before left, so the steps can't be reordered or
    // removed alone. "back" sends no shape, for instance, because 11 to 12 was already set, and
    // "off the screen" sends nothing because the cursor was hidden before it.
    struct STEP
    {
        const char *what;
        int column, line, start, end;
        bool visible;
        std::string expected;
    } steps[] = {
        {"shown as an underline", 4, 2, 6, 7, true, "\x1B[3 q\x1B[3;5H\x1B[?25h"},
        {"moved: the cell it passes is written again, cheaper than a move", 5, 2, 6, 7, true, " "},
        {"unchanged", 5, 2, 6, 7, true, ""},
        {"moved back: a backspace a column", 3, 2, 6, 7, true, "\b\b"},
        {"a row down", 3, 3, 6, 7, true, "\n"},
        {"far", 5, 0, 6, 7, true, "\x1B[1;6H"},
        {"a row down and along", 8, 1, 6, 7, true, "\n\x1B[3C"},
        {"two rows down and to the start", 0, 3, 6, 7, true, "\x1B[4;1H"},
        {"a row up and along: the place itself is shorter", 5, 2, 6, 7, true, "\x1B[3;6H"},
        {"the insert block", 5, 2, 0, 7, true, "\x1B[1 q"},
        {"the mono underline", 5, 2, 11, 12, true, "\x1B[3 q"},
        {"hidden", 5, 2, 11, 12, false, "\x1B[?25l"},
        {"off the screen", 10, 4, 11, 12, true, ""},
        {"back", 0, 0, 11, 12, true, "\x1B[1;1H\x1B[?25h"},
    };
    for (const STEP &s : steps)
    {
        cursor.column = s.column;
        cursor.line = s.line;
        cursor.start = s.start;
        cursor.end = s.end;
        cursor.visible = s.visible;
        f.screen.SetCursor(cursor);
        EXPECT_EQ(Printable(f.Flush()), Printable(s.expected)) << s.what;
    }
    // Drawing leaves the cursor as it is: it only comes back to its place.
    f.Put(7, 3, "q", 0x07);
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[4;8Hq\x1B[1;1H"));
    // A character typed where the cursor is, the cursor moving on: the character alone.
    f.Put(0, 0, "t", 0x07);
    // Line, shape and visibility still hold the last step's values; the column alone moves.
    cursor.column = 1;
    f.screen.SetCursor(cursor);
    EXPECT_EQ(Printable(f.Flush()), Printable("t"));
}

TEST(TerminalOutput, TheDriversPointerShowsInverted)
{
    FIXTURE f;
    POINTER_VIEW pointer;
    pointer.shown = true;
    pointer.x = 3 * 8 + 5;
    pointer.y = 2 * 8;
    f.screen.SetPointer(pointer);
    // The blank cell's 0x07 is shown with its colours exchanged (30;47), though video memory has
    // not changed.
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[3;4H\x1B[30;47m "));
    pointer.shown = false;
    f.screen.SetPointer(pointer);
    // Drawing the cell left the terminal one column past it, so one backspace leads back before
    // the cell is written in its own colours.
    EXPECT_EQ(Printable(f.Flush()), Printable("\b\x1B[37;40m "));
}

TEST(TerminalOutput, CellsBeyondTheTerminalAreNotSent)
{
    FIXTURE f;
    f.screen.SetTerminalSize(5, 2);
    const std::string redraw = f.Flush();
    EXPECT_NE(redraw.find("\x1B[2J"), std::string::npos) << "a new size redraws";
    EXPECT_EQ(redraw.find("\x1B[3;"), std::string::npos) << Printable(redraw);
    EXPECT_EQ(redraw.find(";6H"), std::string::npos) << Printable(redraw);
    // One change lies right of the terminal's edge and one below it, so each limit is tested by
    // itself.
    f.Put(7, 0, "x", 0x07);
    f.Put(0, 3, "y", 0x07);
    EXPECT_EQ(f.Flush(), "");
}

TEST(TerminalOutput, BeepAndCodePageChange)
{
    FIXTURE f;
    f.screen.Beep();
    EXPECT_EQ(f.Flush(), "\a");
    f.Put(0, 0, "\xD5", 0x07);
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[1;1H\xE2\x95\x92")); // 437: a box corner
    // The byte in memory stays 0xD5; the new table alone makes the cell look different and be sent
    // again.
    f.screen.SetCodePage(858);
    const std::string out = f.Flush();
    EXPECT_NE(out.find("\xE2\x82\xAC"), std::string::npos) << Printable(out); // 858: the euro
}

// A table shown by the program's character map is what the screen draws: the converter's
// table is not asked for (861 here alone, as the shown tables last the program's run).
TEST(TerminalOutput, TheCharacterMapsShownTableIsDrawn)
{
    char16_t characters[256];
    ASSERT_TRUE(platform::CodePageCharacters(861, characters));
    // Differs from the letter that byte 0x41 stands for, so the output shows which table was used.
    // Its UTF-8 form is C3 84.
    characters[0x41] = u'\u00C4';
    characters[0x42] = 0; // none: a space
    platform::ShowCodePageCharacters(861, characters);
    FIXTURE f(10, 4, 861);
    f.Put(0, 0, "AB\x01", 0x07);
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[1;1H\xC3\x84 \xE2\x98\xBA"));
}

// [Double-byte code pages] ---------------------------------------------------------------

TEST(TerminalOutput, DoubleByteCharactersTakeTwoCells)
{
    FIXTURE f(10, 2, 932);
    // The literal is split because "B" is a hex digit and would be read as part of \x9F. The pair
    // fills columns 3 and 4, and "B" lands in column 5.
    f.Put(2, 0,
          "A\x88\x9F"
          "B",
          0x07);
    // The pair is written over two blanked cells; the letter after it is placed anew.
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[1;3HA  \x1B[1;4H\xE4\xBA\x9C\x1B[1;6HB"));
    // Changing the trail byte's cell alone rewrites the whole character.
    f.Put(4, 0, "x", 0x07);
    // From column 6, after "B", three backspaces reach the pair's left half in column 3. The lead
    // byte no longer forms a character with "x" and is shown as "?".
    EXPECT_EQ(Printable(f.Flush()), Printable("\b\b\b?x"));
    // A narrow character over the right half of a wide one rewrites its left half too.
    f.Put(6, 1, "\x88\x9F", 0x07);
    // Sends the wide character by itself, so that the next flush holds just what "z" causes.
    f.Flush();
    f.Put(7, 1, "z", 0x07);
    EXPECT_EQ(Printable(f.Flush()), Printable("\x1B[2;7H?z"));
}

// [A model terminal] ---------------------------------------------------------------------

// Applies what the screen sends to a grid, as a terminal with autowrap off would, so that
// any sequence of changes can be checked against the picture.
struct MODEL_TERMINAL
{
    struct PEN
    {
        // The codes for default colours, which Expected does not return: a cell drawn before any
        // colour was selected fails the comparison.
        int foreground = 39, background = 49;
        bool operator==(const PEN &) const = default;
    };
    struct CELL
    {
        // The whole UTF-8 sequence of one character.
        std::string glyph = " ";
        PEN pen;
    };
    int columns, lines;
    std::vector<CELL> grid;
    int column = 0, line = 0;
    PEN pen;

    MODEL_TERMINAL(int width, int height) : columns(width), lines(height), grid(width * height) {}

    void Select(const std::string &parameters)
    {
        std::size_t at = 0;
        // "0;97;44" is cut at 1, 4 and 7; the start then becomes 8, past the size, and ends the
        // loop. Each part must be a number, as std::stoi throws on an empty one.
        while (at <= parameters.size())
        {
            const std::size_t end = std::min(parameters.find(';', at), parameters.size());
            const int code = std::stoi(parameters.substr(at, end - at));
            if (code == 0)
                pen = PEN{};
            else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
                pen.foreground = code;
            else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107))
                pen.background = code;
            at = end + 1;
        }
    }

    void Apply(const std::string &bytes)
    {
        // Place and pen carry over from call to call, but a sequence must be whole within one
        // call.
        for (std::size_t i = 0; i < bytes.size();)
        {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1B)
            {
                std::size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E))
                    ++j;
                const std::string parameters = bytes.substr(i + 2, j - i - 2);
                const char final = bytes[j];
                // A count left out means 1. Private modes such as ?25h get 1 too, which no branch
                // uses.
                const int count = parameters.empty() || parameters[0] == '?' ? 1 : std::atoi(parameters.c_str());
                if (final == 'H')
                {
                    // A missing row or column stays 1, so \x1B[H is the top left corner.
                    int row = 1, col = 1;
                    std::sscanf(parameters.c_str(), "%d;%d", &row, &col);
                    line = row - 1;
                    column = col - 1;
                }
                else if (final == 'A')
                    line = std::max(0, line - count);
                else if (final == 'B')
                    line = std::min(lines - 1, line + count);
                else if (final == 'C')
                    column = std::min(columns - 1, column + count);
                else if (final == 'D')
                    column = std::max(0, column - count);
                else if (final == 'G')
                    column = std::min(columns - 1, count - 1);
                else if (final == 'm')
                    Select(parameters);
                else if (final == 'J')
                    grid.assign(grid.size(), CELL{" ", pen});
                // Sequences matched by no branch, such as cursor shape and visibility, are skipped
                // without touching the grid.
                i = j + 1;
                continue;
            }
            if (c == '\a')
            {
                ++i;
                continue;
            }
            // Raw output: a line feed is no more than that (at the last line it scrolls,
            // which the screen must never need); CR and BS move along the line.
            if (c == '\n' || c == '\r' || c == '\b')
            {
                if (c == '\r') column = 0;
                if (c == '\b') column = std::max(0, column - 1);
                if (c == '\n' && ++line == lines)
                {
                    // The top row is lost and the rest move up, so an unwanted scroll shows up as
                    // a wrong picture in the test.
                    grid.erase(grid.begin(), grid.begin() + columns);
                    grid.resize(grid.size() + static_cast<std::size_t>(columns), CELL{" ", pen});
                    line = lines - 1;
                }
                ++i;
                continue;
            }
            // The first byte gives the length of a UTF-8 sequence: 0xE2 starts three bytes. Each
            // character then takes one cell, so double-width ones are not modelled.
            const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (column < columns && line < lines)
                grid[line * columns + column] = CELL{bytes.substr(i, length), pen};
            // Without autowrap the place stays in the last column, and a further character would
            // overwrite that cell.
            column = std::min(column + 1, columns - 1);
            i += length;
        }
    }
};

// The pen a terminal should use for an attribute (16 colours, bright backgrounds).
MODEL_TERMINAL::PEN Expected(std::uint8_t attribute)
{
    // Attributes have blue as 1 and red as 4, terminal colours the other way round. 0x9A gives
    // foreground 10, 90 + 2 = 92, and background 9, 100 + 4 = 104.
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int foreground = attribute & 15, background = attribute >> 4;
    return {foreground < 8 ? 30 + ansi[foreground] : 90 + ansi[foreground - 8],
            background < 8 ? 40 + ansi[background] : 100 + ansi[background - 8]};
}

TEST(TerminalOutput, AnySequenceOfChangesEndsAsThePicture)
{
    FIXTURE f(12, 5);
    MODEL_TERMINAL terminal(12, 5);
    // The fixture dropped the first drawing, so the model has not seen it. A full redraw brings
    // both to the same picture; later flushes carry differences that build on it.
    f.screen.Invalidate();
    terminal.Apply(f.Flush());
    const std::uint8_t attributes[] = {0x07, 0x1F, 0x70, 0x4E, 0x9A};
    const char letters[] = "abcdefghij";
    // A fixed seed makes each run the same, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range)
    {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % range;
    };
    std::size_t sent = 0;
    for (int round = 0; round < 200; ++round)
    {
        const int changes = 1 + static_cast<int>(next(6));
        for (int k = 0; k < changes; ++k)
        {
            const int column = static_cast<int>(next(12)), line = static_cast<int>(next(5));
            const std::string text(1, letters[next(10)]);
            f.Put(column, line, text, attributes[next(5)]);
        }
        // The cursor somewhere, shown in most rounds: the terminal's must end there.
        CURSOR_VIEW cursor;
        cursor.column = static_cast<int>(next(12));
        cursor.line = static_cast<int>(next(5));
        cursor.visible = next(4) != 0;
        f.screen.SetCursor(cursor);
        const std::string out = f.Flush();
        sent += out.size();
        terminal.Apply(out);
        // A hidden cursor may be left wherever drawing ended, so its place is checked only when it
        // is visible.
        if (cursor.visible)
        {
            ASSERT_EQ(terminal.column, cursor.column) << "round " << round;
            ASSERT_EQ(terminal.line, cursor.line) << "round " << round;
        }
        for (int line = 0; line < 5; ++line)
            for (int column = 0; column < 12; ++column)
            {
                const std::uint8_t byte = f.memory[2 * (line * 12 + column)];
                const std::uint8_t attribute = f.memory[2 * (line * 12 + column) + 1];
                const MODEL_TERMINAL::CELL &cell = terminal.grid[line * 12 + column];
                // Letters and blanks are ASCII, so the byte in memory is also the glyph sent;
                // characters above 0x7F would need converting first.
                ASSERT_EQ(cell.glyph, std::string(1, static_cast<char>(byte)))
                    << "round " << round << " at " << column << "," << line;
                ASSERT_EQ(cell.pen, Expected(attribute))
                    << "round " << round << " at " << column << "," << line;
            }
    }
    // Changes only: far less than redrawing the 60 cells every round would send.
    EXPECT_LT(sent, 200u * 60u);
}

} // namespace
