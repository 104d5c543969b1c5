// The text screen as a terminal shows it: the picture the virtual PC wants shown, a copy
// of what was last sent, and the bytes that bring the terminal from one to the other.
//
// Cells come as the video memory holds them (a byte of the active code page, an
// attribute). A byte becomes its UTF-8 character through the code page's table: the one
// the program's character map shows (ShowCodePageCharacters), else one built from the C
// library's iconv (the control bytes show the PC's display glyphs); in a
// double-byte code page a lead byte and the next cell form one character two columns
// wide. An attribute becomes one of 16 foreground and 16 background colours (the top bit
// a bright background: blinking is never shown), or on the monochrome mode the grey,
// bright, reverse, underlined and hidden forms.
//
// Flush compares only the cells marked since the last flush (a dirty range per row)
// against what was sent, emits only the cursor moves and colour changes it needs and the
// changed characters, then the cursor's place, shape and visibility, each only where it
// changed: a move is the shortest of the absolute position, the relative steps from
// where the terminal's cursor is, and writing again the few cells in between. It writes
// nothing when nothing changed. Pure: the caller writes the bytes.
#pragma once

#include "platform/host/host.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// The characters of one code page's bytes.
class CODE_PAGE_GLYPHS
{
public:
    explicit CODE_PAGE_GLYPHS(int codePage = 437);
    int CodePage() const { return codePage; }
    bool HasLeadBytes() const { return !leadRanges.empty(); }
    bool IsLeadByte(std::uint8_t byte) const;
    // The UTF-8 form of a byte shown alone ("?" for a lead byte without its trail).
    const std::string &Single(std::uint8_t byte) const { return singles[byte]; }
    // The UTF-8 form of a double-byte character; empty when the pair is none.
    const std::string &Pair(std::uint8_t lead, std::uint8_t trail) const;

private:
    int codePage;
    std::string singles[256];
    std::vector<std::pair<std::uint8_t, std::uint8_t>> leadRanges;
    mutable std::map<std::uint16_t, std::string> pairs;
};

class TERMINAL_SCREEN
{
public:
    TERMINAL_SCREEN();

    // A new mode: the picture is blank and nothing of it is on the terminal yet.
    void SetMode(const DISPLAY_VIEW &view);
    // Takes count cells from firstCell of the view (which holds the whole screen).
    void SetCells(const DISPLAY_VIEW &view, int firstCell, int count);
    void SetCursor(const CURSOR_VIEW &cursor);
    // The mouse driver's own pointer: the cell under it shows inverted.
    void SetPointer(const POINTER_VIEW &pointer);
    void SetCodePage(int codePage);
    // The terminal's own size: cells beyond it are not sent.
    void SetTerminalSize(int columns, int lines);
    // The terminal's contents are unknown (after a resume or a resize): everything is sent
    // again, over a cleared terminal.
    void Invalidate();
    void Beep() { beep = true; }

    // Appends the bytes that make the terminal show the picture.
    void Flush(std::string &out);

    int Columns() const { return columns; }
    int Lines() const { return lines; }

private:
    struct PEN
    {
        int foreground, background;
        bool underline;
        bool operator==(const PEN &) const = default;
    };

    // The glyphs of the code page, made when a flush first needs them: by then a program
    // that reads its character map has shown its table (ShowCodePageCharacters).
    const CODE_PAGE_GLYPHS &Glyphs();
    std::uint16_t Wanted(int column, int line) const;
    // The driver's pointer is in pixels: 8 per column, 16 on a 40-column mode.
    int PointerColumn(const POINTER_VIEW &p) const { return p.x / (columns == 40 ? 16 : 8); }
    PEN PenOf(std::uint8_t attribute) const;
    void MarkDirty(int column, int line);
    void MarkAllDirty();
    std::string WayTo(int column, int line) const;
    void MoveTo(int column, int line, std::string &out);
    bool SkipByRewriting(int line, int column, std::string &out);
    void SetPen(std::uint8_t attribute, std::string &out);
    void FlushSingleByteRow(int line, int from, int to, std::string &out);
    void FlushDoubleByteRow(int line, int from, int to, std::string &out);
    void FlushCursor(std::string &out);

    int columns = 0, lines = 0;
    bool monochrome = false, blink = false, textMode = true;
    int terminalColumns = 1 << 15, terminalLines = 1 << 15;
    std::vector<std::uint16_t> cells;       // byte | attribute << 8
    std::vector<std::int32_t> sent;         // what the terminal shows; -1 unknown
    std::vector<std::uint8_t> sentWidth;    // per cell: 1 or 2 when a character starts there, 0 inside one
    std::vector<std::pair<int, int>> dirty; // per row: first and last column; first > last: clean
    int glyphPage = 437;
    std::optional<CODE_PAGE_GLYPHS> glyphs;
    CURSOR_VIEW cursor;
    POINTER_VIEW pointer;
    bool clear = true; // clear the terminal before the next flush's cells
    bool beep = false;
    bool penKnown = false;
    PEN pen = {};
    int atColumn = -1, atLine = -1; // the terminal's cursor; -1: unknown
    // What the terminal's cursor shows: -1 unknown.
    int cursorShape = -1;
    int cursorVisible = -1;
};

} // namespace platform
