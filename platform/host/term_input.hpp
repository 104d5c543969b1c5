// Terminal input turned into what the virtual PC's keyboard BIOS and mouse driver take.
//
// The decoder reads the bytes a terminal sends (xterm-style) and gives HOST_INPUTs:
// - printable characters (UTF-8) as BIOS keystrokes of the active code page; upper-case
//   letters and the shifted symbols of the US layout carry left Shift; a character that
//   takes two bytes in a double-byte code page comes as two keystrokes, lead then trail;
//   characters the code page lacks are dropped;
// - control bytes as Ctrl and a letter (Ctrl-C is the BIOS's 2E03h), Tab, Enter,
//   Backspace (7Fh; 08h is Ctrl+Backspace), Escape;
// - ESC before a key as Alt with that key; before a mouse report or a paste, which no
//   terminal sends with Alt, the Escape key;
// - CSI and SS3 sequences for the cursor keys, Home, End, the page keys, Insert, Delete,
//   F1 to F12 and Shift+Tab, with xterm's modifier parameter (Shift, Alt, Ctrl), and the
//   CSI u and "27;m;c~" forms of modified keys; the cursor block's keys are the grey keys
//   of the enhanced keyboard;
// - SGR mouse reports (and the older X10 form) as mouse-driver reports: the buttons
//   now down and the motion in mickeys that takes the driver's pointer to the reported
//   cell. The terminal's cells are absolute and the driver's motion relative, so the
//   motion counts from where the driver has its pointer, asked at the first report of
//   each Decode (the program may have placed it since); without an answer, from the last
//   report's cell, and at first from the centre of the screen (where the driver starts).
//   Wheel reports are dropped;
// - bracketed paste as the keystrokes of its text (a line break is Enter);
// - operating-system commands, device-control, privacy and application strings (ESC ],
//   ESC P, ESC ^, ESC _ up to BEL or ST), focus reports and sequences it does not know,
//   however long, are consumed and dropped whole. A string is taken whole or not at all:
//   one that ends in anything but BEL or ST, or is cut short for good, was Alt with the
//   introducer and typed keys.
//
// Decoding is pure: no I/O, no clock. A sequence cut at the end of the bytes is left for
// the caller to hand again with more bytes; `final` says no more are coming (the host's
// escape timeout passed), so that a lone ESC is the Escape key.
#pragma once

#include "platform/host/host.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace platform
{

class TERMINAL_INPUT_DECODER
{
public:
    // The BIOS text screen's size (mouse positions are limited to it) and the code page
    // that characters are typed in.
    void SetScreen(int columns, int lines);
    void SetCodePage(int codePage) { activeCodePage = codePage; }

    // Where the mouse driver has its pointer, in its virtual pixels (8 per cell, 16 per
    // column on a 40-column screen); false when it cannot say. Asked from Decode.
    using POINTER_SOURCE = std::function<bool(int &x, int &y)>;
    void SetPointerSource(POINTER_SOURCE source) { pointerSource = std::move(source); }

    // Decodes what it can from the front of bytes, appending to out, and answers the
    // number of bytes used. Without final, an incomplete sequence at the end is left
    // unused; with final everything is used.
    std::size_t Decode(std::string_view bytes, bool final, std::vector<HOST_INPUT> &out);

    // Whether bytes that Decode left unused may be keys typed alone: ESC, or ESC and one
    // byte (Alt with it). Anything longer, a character begun or the rest of a paste is
    // the start of what the terminal is still sending.
    bool MayBeTypedAlone(std::string_view rest) const
    {
        return !pasting && !rest.empty() && rest[0] == '\x1B' && rest.size() <= 2;
    }

    // A report that takes the driver's pointer from where it is now back to the cell
    // the terminal last reported, with the buttons still down, as the terminal's next
    // report would: after a resize the program set its mode again and put its pointer
    // somewhere of its own (the centre), though the user's has not moved. True when
    // nothing is left to do: the report is made, the pointer is already there, or no
    // report came yet (nothing to go back to); false while the driver cannot say where
    // its pointer is, to be asked again later.
    bool ReturnPointer(std::vector<HOST_INPUT> &out) const;

    // Where the decoder believes the pointer is (cells); -1 before the first report.
    int PointerColumn() const { return pointerColumn; }
    int PointerLine() const { return pointerLine; }

private:
    class READER;
    enum RESULT
    {
        DONE,          // something was consumed (and perhaps posted)
        NEED_MORE,     // the bytes end inside a sequence
        NOT_A_SEQUENCE // what follows ESC [ or ESC O cannot go on a sequence: ESC was Alt
    };

    RESULT DecodeOne(READER &reader, std::uint16_t extraShift, bool final, std::vector<HOST_INPUT> &out);
    RESULT DecodeEscape(READER &reader, std::uint16_t extraShift, bool final, std::vector<HOST_INPUT> &out);
    RESULT DecodeCsi(READER &reader, std::uint16_t extraShift, std::vector<HOST_INPUT> &out);
    RESULT DecodeString(READER &reader, std::uint16_t extraShift, bool final, std::vector<HOST_INPUT> &out);
    RESULT DecodeSs3(READER &reader, std::uint16_t extraShift, std::vector<HOST_INPUT> &out);
    RESULT DecodeUtf8(READER &reader, std::uint16_t extraShift, bool final, std::vector<HOST_INPUT> &out);
    RESULT DecodePaste(READER &reader, bool final, std::vector<HOST_INPUT> &out);
    void Mouse(int code, int column, int line, bool release, std::vector<HOST_INPUT> &out);
    void EscapeBefore(std::uint16_t extraShift, std::vector<HOST_INPUT> &out) const;
    void Character(char32_t character, std::uint16_t shift, std::vector<HOST_INPUT> &out) const;

    int columns = 80;
    int lines = 25;
    int activeCodePage = 437;
    int MickeysPerColumn() const { return columns == 40 ? 16 : 8; }
    // The cell of the driver's pointer at x, y (its pixels), on the screen.
    int ColumnAt(int x) const;
    int LineAt(int y) const;

    int pointerColumn = -1;
    int pointerLine = -1;
    POINTER_SOURCE pointerSource;
    bool askPointer = false; // the next mouse report asks pointerSource first
    std::uint16_t buttons = 0;
    bool pasting = false;
    bool pasteAfterReturn = false; // the last pasted byte was CR: an LF after it adds nothing
};

} // namespace platform
