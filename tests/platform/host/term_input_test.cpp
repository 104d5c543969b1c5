#include "platform/host/term_input.hpp"

#include "tests/platform/host/printable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using platform::HOST_INPUT;
using platform::TERMINAL_INPUT_DECODER;

namespace
{

constexpr std::uint16_t SHIFT = platform::SHIFT_LEFT;
constexpr std::uint16_t CTRL = platform::SHIFT_CTRL | platform::SHIFT_LEFT_CTRL_DOWN;
constexpr std::uint16_t ALT = platform::SHIFT_ALT | platform::SHIFT_LEFT_ALT_DOWN;

struct EXPECTED
{
    HOST_INPUT::KIND kind;
    std::uint16_t code;    // keystroke
    std::uint16_t shift;   // both
    std::uint16_t buttons; // mouse
    std::int16_t dx, dy;
};

EXPECTED Key(std::uint16_t code, std::uint16_t shift = 0)
{
    return {HOST_INPUT::KEYSTROKE, code, shift, 0, 0, 0};
}
EXPECTED Mouse(std::uint16_t buttons, int dx, int dy, std::uint16_t shift = 0)
{
    return {
        HOST_INPUT::MOUSE, 0, shift, buttons, static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy)};
}

std::string Describe(const std::vector<EXPECTED> &inputs)
{
    std::string text;
    for (const EXPECTED &e : inputs)
    {
        char item[64];
        if (e.kind == HOST_INPUT::KEYSTROKE)
            std::snprintf(item, sizeof item, " key %04X/%04X", e.code, e.shift);
        else
            std::snprintf(item, sizeof item, " mouse %u %+d,%+d/%04X", e.buttons, e.dx, e.dy, e.shift);
        text += item;
    }
    return text.empty() ? " nothing" : text;
}

std::vector<EXPECTED> Seen(const std::vector<HOST_INPUT> &inputs)
{
    std::vector<EXPECTED> seen;
    for (const HOST_INPUT &i : inputs)
    {
        if (i.kind == HOST_INPUT::KEYSTROKE)
            seen.push_back(Key(i.code, i.shift));
        else if (i.kind == HOST_INPUT::MOUSE)
            seen.push_back(Mouse(i.buttons, i.dx, i.dy, i.shift));
        else
            seen.push_back({i.kind, i.code, i.shift, 0, 0, 0});
    }
    return seen;
}

struct CASE
{
    std::string raw;
    std::vector<EXPECTED> expected;
};

// Each raw string on a fresh decoder of an 80 x 25 screen, code page 437, as the end of
// the input.
void Check(const std::vector<CASE> &cases, int columns = 80, int lines = 25, int codePage = 437)
{
    for (const CASE &c : cases)
    {
        TERMINAL_INPUT_DECODER decoder;
        decoder.SetScreen(columns, lines);
        decoder.SetCodePage(codePage);
        std::vector<HOST_INPUT> out;
        const std::size_t used = decoder.Decode(c.raw, true, out);
        EXPECT_EQ(used, c.raw.size()) << Printable(c.raw);
        const std::string got = Describe(Seen(out));
        EXPECT_EQ(got, Describe(c.expected)) << Printable(c.raw);
    }
}

std::string Bytes(const char *text, std::size_t size)
{
    return std::string(text, size);
}

TEST(TerminalInput, CharactersAndControlBytes)
{
    Check({
        {"a", {Key(0x1E61)}},
        {"A", {Key(0x1E41, SHIFT)}},
        {"!", {Key(0x0221, SHIFT)}},
        {"7", {Key(0x0837)}},
        {" ", {Key(0x3920)}},
        {"\r", {Key(0x1C0D)}},
        {"\t", {Key(0x0F09)}},
        {"\x7F", {Key(0x0E08)}},
        {"\x08", {Key(0x0E7F, CTRL)}},
        {"\x03", {Key(0x2E03, CTRL)}}, // Ctrl-C: the BIOS's break character
        {"\x11", {Key(0x1011, CTRL)}},
        {"\x1A", {Key(0x2C1A, CTRL)}},
        {"\x0A", {Key(0x240A, CTRL)}},
        {Bytes("\0", 1), {Key(0x3920, CTRL)}},
        {"\x1C", {Key(0x2B1C, CTRL)}},
        {"ab", {Key(0x1E61), Key(0x3062)}},
    });
}

TEST(TerminalInput, EscapeAndAlt)
{
    Check({
        {"\x1B", {Key(0x011B)}},
        {"\x1B"
         "f",
         {Key(0x2100, ALT)}},
        {"\x1B"
         "F",
         {Key(0x2100, ALT | SHIFT)}},
        {"\x1B"
         "1",
         {Key(0x7800, ALT)}},
        {"\x1B"
         "-",
         {Key(0x8200, ALT)}},
        {"\x1B ", {Key(0x3920, ALT)}},
        {"\x1B\x7F", {Key(0x0E00, ALT)}},
        {"\x1B\r", {Key(0x1C00, ALT)}},
        {"\x1B\x03", {Key(0x2E00, CTRL | ALT)}},
        {"\x1B\x1B", {Key(0x0100, ALT)}},
        {"\x1B\x1B[B", {Key(0xA000, ALT)}}, // Alt+Down sent as ESC and the key
        {"\x1B[", {Key(0x1A00, ALT)}},      // cut short for good: Alt+[
    });
}

TEST(TerminalInput, CursorAndEditingKeys)
{
    Check({
        {"\x1B[A", {Key(0x48E0)}},           {"\x1BOA", {Key(0x48E0)}},
        {"\x1B[B", {Key(0x50E0)}},           {"\x1B[C", {Key(0x4DE0)}},
        {"\x1B[D", {Key(0x4BE0)}},           {"\x1B[1;2A", {Key(0x48E0, SHIFT)}},
        {"\x1B[1;5D", {Key(0x73E0, CTRL)}},  {"\x1B[1;6D", {Key(0x73E0, CTRL | SHIFT)}},
        {"\x1B[1;3C", {Key(0x9D00, ALT)}},   {"\x1BO5C", {Key(0x74E0, CTRL)}},
        {"\x1B[H", {Key(0x47E0)}},           {"\x1B[F", {Key(0x4FE0)}},
        {"\x1BOH", {Key(0x47E0)}},           {"\x1B[1~", {Key(0x47E0)}},
        {"\x1B[4~", {Key(0x4FE0)}},          {"\x1B[7~", {Key(0x47E0)}},
        {"\x1B[1;5H", {Key(0x77E0, CTRL)}},  {"\x1B[5~", {Key(0x49E0)}},
        {"\x1B[6~", {Key(0x51E0)}},          {"\x1B[5;5~", {Key(0x84E0, CTRL)}},
        {"\x1B[2~", {Key(0x52E0)}},          {"\x1B[3~", {Key(0x53E0)}},
        {"\x1B[3;2~", {Key(0x53E0, SHIFT)}}, {"\x1B[2;5~", {Key(0x92E0, CTRL)}},
        {"\x1B[3;5~", {Key(0x93E0, CTRL)}},  {"\x1B[Z", {Key(0x0F00, SHIFT)}},
        {"\x1BOM", {Key(0xE00D)}},
    });
}

TEST(TerminalInput, FunctionKeys)
{
    Check({
        {"\x1BOP", {Key(0x3B00)}},           {"\x1BOQ", {Key(0x3C00)}},
        {"\x1BOR", {Key(0x3D00)}},           {"\x1BOS", {Key(0x3E00)}},
        {"\x1B[11~", {Key(0x3B00)}},         {"\x1B[15~", {Key(0x3F00)}},
        {"\x1B[17~", {Key(0x4000)}},         {"\x1B[18~", {Key(0x4100)}},
        {"\x1B[19~", {Key(0x4200)}},         {"\x1B[20~", {Key(0x4300)}},
        {"\x1B[21~", {Key(0x4400)}},         {"\x1B[23~", {Key(0x8500)}},
        {"\x1B[24~", {Key(0x8600)}},         {"\x1B[1;2P", {Key(0x5400, SHIFT)}},
        {"\x1B[1;5S", {Key(0x6100, CTRL)}},  {"\x1B[1;3S", {Key(0x6B00, ALT)}}, // Alt+F4
        {"\x1B[15;3~", {Key(0x6C00, ALT)}},  {"\x1B[21;2~", {Key(0x5D00, SHIFT)}},
        {"\x1B[24;5~", {Key(0x8A00, CTRL)}}, {"\x1B[[A", {Key(0x3B00)}},
        {"\x1B[[E", {Key(0x3F00)}},
    });
}

TEST(TerminalInput, ModifiedKeysInTheCodePointForms)
{
    Check({
        {"\x1B[13;5u", {Key(0x1C0A, CTRL)}},
        {"\x1B[9;5u", {Key(0x9400, CTRL)}},
        {"\x1B[9;2u", {Key(0x0F00, SHIFT)}},
        {"\x1B[27u", {Key(0x011B)}},
        {"\x1B[97;5u", {Key(0x1E01, CTRL)}},
        {"\x1B[97;2u", {Key(0x1E41, SHIFT)}},
        {"\x1B[97;3u", {Key(0x1E00, ALT)}},
        {"\x1B[27;5;13~", {Key(0x1C0A, CTRL)}},
        {"\x1B[27;5;9~", {Key(0x9400, CTRL)}},
    });
}

TEST(TerminalInput, CharactersOfTheCodePage)
{
    Check({
        {"\xC3\xA9", {Key(0x0082)}},     // e acute
        {"\xC3\xBC", {Key(0x0081)}},     // u diaeresis
        {"\xE2\x94\x80", {Key(0x00C4)}}, // a box-drawing line is a character of 437 too
        {"\xE2\x82\xAC", {}},            // the euro sign is not in 437
        {"\x1B\xC3\xA9", {}},            // no keystroke for Alt with it
        {"\xFF"
         "a",
         {Key(0x1E61)}}, // not UTF-8: dropped
        {"\xC3", {}},    // cut short for good
        {"\xC3"
         "a",
         {Key(0x1E61)}},
        {"\xE0\x80\x80", {}}, // overlong
    });
    Check({{"\xE2\x82\xAC", {Key(0x00D5)}}}, 80, 25, 858);
    // A double-byte character comes as its lead and trail bytes.
    Check({{"\xE4\xBA\x9C", {Key(0x0088), Key(0x009F)}}}, 80, 25, 932);
}

TEST(TerminalInput, UnknownSequencesAreDropped)
{
    Check({
        {"\x1B[I", {}},
        {"\x1B[O", {}},
        {"\x1B[Ix", {Key(0x2D78)}},
        {"\x1B[?1;2c", {}},
        {"\x1B[99~", {}},
        {"\x1BOx", {}},
        {"\x1B[12\x01", {Key(0x1E01, CTRL)}}, // a control byte ends a broken sequence
    });
}

// What a terminal sends of its own (a colour or a title it is asked for, a capability) is
// no key: an operating-system command, a device-control, privacy or application string up
// to BEL or ST, and a control sequence of any length, are dropped whole, and what follows
// is decoded as ever. A string that ends otherwise or not at all is none: ESC was Alt with
// its first character, as a key typed alone.
TEST(TerminalInput, StringsAndLongSequencesAreDroppedWhole)
{
    const std::string longSequence = "\x1B[" + std::string(70, '1') + "~";
    Check({
        {"\x1B]11;rgb:0000/0000/0000\x1B\\x", {Key(0x2D78)}},
        {"\x1B]0;title\x07", {}},
        {"\x1B]2;\xE2\x80\x9Cquoted\xE2\x80\x9D\x1B\\", {}}, // a byte 9Ch in UTF-8 text is no ST
        {"\x1BP1+r626174\x1B\\", {}},
        {"\x1B^note\x1B\\", {}},
        {"\x1B_app\x07", {}},
        {"\x1B\x1B]0;t\x07", {Key(0x011B)}}, // no terminal sends it with Alt: Escape
        {longSequence, {}},
        {longSequence + "x", {Key(0x2D78)}},
        {"\x1B]", {Key(0x1B00, ALT)}},
        {"\x1BP", {Key(0x1900, ALT | SHIFT)}},
        {"\x1B]1", {Key(0x1B00, ALT), Key(0x0231)}},
        {"\x1B_a\x1B[A", {Key(0x8200, ALT | SHIFT), Key(0x1E61), Key(0x48E0)}},
    });
}

TEST(TerminalInput, BracketedPaste)
{
    Check({
        {"\x1B[200~Ab\r\n\tc\x1B[201~",
         {Key(0x1E41, SHIFT), Key(0x3062), Key(0x1C0D), Key(0x0F09), Key(0x2E63)}},
        {"\x1B[200~a\nb\x1B[201~", {Key(0x1E61), Key(0x1C0D), Key(0x3062)}},
        {"\x1B[200~\x1B[A\x03\x1B[201~\x1B[A", {Key(0x1A5B), Key(0x1E41, SHIFT), Key(0x48E0)}},
    });
}

TEST(TerminalInput, MouseReports)
{
    // The pointer starts at the centre (40, 12) of an 80 x 25 screen, as the driver's.
    Check({
        {"\x1B[<0;41;13M", {Mouse(1, 0, 0)}},
        {"\x1B[<0;10;5M", {Mouse(1, -248, -64)}},
        {"\x1B[<0;41;13M\x1B[<32;43;13M\x1B[<0;43;14m", {Mouse(1, 0, 0), Mouse(1, 16, 0), Mouse(0, 0, 8)}},
        {"\x1B[<2;41;13M\x1B[<2;41;13m", {Mouse(2, 0, 0), Mouse(0, 0, 0)}},
        {"\x1B[<1;41;13M\x1B[<1;41;13m", {Mouse(4, 0, 0), Mouse(0, 0, 0)}},
        // Drags of the right and the middle button, and their releases.
        {"\x1B[<2;41;13M\x1B[<34;42;14M\x1B[<2;42;14m", {Mouse(2, 0, 0), Mouse(2, 8, 8), Mouse(0, 0, 0)}},
        {"\x1B[<1;41;13M\x1B[<33;40;13M\x1B[<1;40;13m", {Mouse(4, 0, 0), Mouse(4, -8, 0), Mouse(0, 0, 0)}},
        {"\x1B[<0;41;13M\x1B[<2;41;13M\x1B[<0;41;13m", {Mouse(1, 0, 0), Mouse(3, 0, 0), Mouse(2, 0, 0)}},
        {"\x1B[<16;41;13M", {Mouse(1, 0, 0, CTRL)}},
        {"\x1B[<4;41;13M", {Mouse(1, 0, 0, SHIFT)}},
        {"\x1B[<8;41;13M", {Mouse(1, 0, 0, ALT)}},
        {"\x1B[<35;42;13M", {Mouse(0, 8, 0)}},
        {"\x1B[<35;41;13M", {}},                  // motion within the cell
        {"\x1B[<64;41;13M\x1B[<65;41;13M", {}},   // the wheel
        {"\x1B[<0;200;99M", {Mouse(1, 312, 96)}}, // limited to the screen
        {"\x1B[M +,", {Mouse(1, -240, -8)}},      // X10: left press at (10, 11)
        {"\x1B[M +,\x1B[M#+,", {Mouse(1, -240, -8), Mouse(0, 0, 0)}},
    });
    // On a 40-column screen a column is 16 mickeys.
    Check({{"\x1B[<0;22;13M", {Mouse(1, 16, 0)}}}, 40, 25);
}

// The motion of a report counts from where the driver has its pointer, asked once at the
// first report of each Decode; a source that cannot say leaves the decoder's own cell.
TEST(TerminalInput, MouseMotionCountsFromTheDriversPointer)
{
    struct CASE
    {
        const char *what;
        int columns;
        bool answers;
        int x, y; // the driver's pointer, in its pixels
        std::string raw;
        std::vector<EXPECTED> expected;
        int asked;
    };
    const CASE cases[] = {
        {"placed by the program", 80, true, 10 * 8, 5 * 8, "[<0;31;16M", {Mouse(1, 160, 80)}, 1},
        {"the reports of one read chain",
         80,
         true,
         0,
         0,
         "[<0;2;2M[<32;4;2M[<0;4;2m",
         {Mouse(1, 8, 8), Mouse(1, 16, 0), Mouse(0, 0, 0)},
         1},
        {"beyond the screen", 80, true, 2000, 900, "[<35;80;25M", {}, 1},
        {"no answer: from the centre", 80, false, 0, 0, "[<0;41;13M", {Mouse(1, 0, 0)}, 1},
        {"forty columns", 40, true, 5 * 16, 3 * 8, "[<0;7;5M", {Mouse(1, 16, 8)}, 1},
        {"keys ask nothing", 80, true, 0, 0, "ab", {Key(0x1E61), Key(0x3062)}, 0},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        TERMINAL_INPUT_DECODER decoder;
        decoder.SetScreen(c.columns, 25);
        int asked = 0;
        decoder.SetPointerSource(
            [&](int &x, int &y)
            {
                ++asked;
                x = c.x;
                y = c.y;
                return c.answers;
            });
        std::vector<HOST_INPUT> out;
        decoder.Decode(c.raw, true, out);
        EXPECT_EQ(Describe(Seen(out)), Describe(c.expected));
        EXPECT_EQ(asked, c.asked);
    }
}

// Taking the pointer back to the terminal's last cell (after a resize): from where the
// driver has it, with the buttons held; nothing to do before any report or when it is
// there; asked again later when the driver cannot say.
TEST(TerminalInput, ThePointerGoesBackToTheLastReportedCell)
{
    struct CASE
    {
        const char *what;
        std::string raw; // what came before
        bool answers;
        int x, y; // the driver's pointer, in its pixels
        bool done;
        std::vector<EXPECTED> expected;
    };
    const CASE cases[] = {
        {"from the centre", "\x1B[<35;11;4M", true, 40 * 8, 12 * 8, true, {Mouse(0, -30 * 8, -9 * 8)}},
        {"a button held", "\x1B[<0;51;21M", true, 40 * 8, 12 * 8, true, {Mouse(1, 10 * 8, 8 * 8)}},
        {"already there", "\x1B[<35;41;13M", true, 40 * 8, 12 * 8, true, {}},
        {"no report yet", "", true, 40 * 8, 12 * 8, true, {}},
        {"the driver cannot say", "\x1B[<35;11;4M", false, 0, 0, false, {}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        TERMINAL_INPUT_DECODER decoder;
        decoder.SetScreen(80, 25);
        std::vector<HOST_INPUT> out;
        decoder.Decode(c.raw, true, out);
        bool answers = true;
        int x = 40 * 8, y = 12 * 8;
        decoder.SetPointerSource(
            [&](int &xOut, int &yOut)
            {
                xOut = x;
                yOut = y;
                return answers;
            });
        answers = c.answers;
        x = c.x;
        y = c.y;
        out.clear();
        EXPECT_EQ(decoder.ReturnPointer(out), c.done);
        EXPECT_EQ(Describe(Seen(out)), Describe(c.expected));
    }
}

// Split input: what a later read completes is decoded then; final takes the rest for
// what it is.
TEST(TerminalInput, SequencesSplitAcrossReads)
{
    struct SPLIT
    {
        std::string first, second;
        std::size_t firstUsed;
        std::vector<EXPECTED> expected;
    } cases[] = {
        {"\x1B", "[A", 0, {Key(0x48E0)}},
        {"\x1B[1;5", "D", 0, {Key(0x73E0, CTRL)}},
        {"a\x1B[", "3~", 1, {Key(0x1E61), Key(0x53E0)}},
        {"\xC3", "\xA9", 0, {Key(0x0082)}},
        {"\x1B[<0;41", ";13M", 0, {Mouse(1, 0, 0)}},
        {"\x1B[M +", ",", 0, {Mouse(1, -240, -8)}},
        {"\x1B[200~ab\x1B[20", "1~c", 8, {Key(0x1E61), Key(0x3062), Key(0x2E63)}},
        {"\x1B\x1B", "[A", 0, {Key(0x9800, ALT)}},
    };
    for (const SPLIT &c : cases)
    {
        TERMINAL_INPUT_DECODER decoder;
        std::vector<HOST_INPUT> out;
        const std::size_t used = decoder.Decode(c.first, false, out);
        EXPECT_EQ(used, c.firstUsed) << Printable(c.first);
        const std::string rest = c.first.substr(used) + c.second;
        EXPECT_EQ(decoder.Decode(rest, false, out), rest.size())
            << Printable(c.first) << " + " << Printable(c.second);
        EXPECT_EQ(Describe(Seen(out)), Describe(c.expected))
            << Printable(c.first) << " + " << Printable(c.second);
    }
}

// The reads in order on one decoder, each as the terminal host hands it (more may come),
// then what is left once no more comes (the host's escape timeout).
std::string DecodeReads(const std::vector<std::string> &reads)
{
    TERMINAL_INPUT_DECODER decoder;
    std::vector<HOST_INPUT> out;
    std::string pending;
    for (const std::string &read : reads)
    {
        pending += read;
        pending.erase(0, decoder.Decode(pending, false, out));
    }
    pending.erase(0, decoder.Decode(pending, true, out));
    EXPECT_EQ(pending, "");
    return Describe(Seen(out));
}

// However long, and however the reads cut it.
TEST(TerminalInput, ALongStringIsDroppedAcrossReads)
{
    const std::string string = "\x1B]52;c;" + std::string(100000, 'Q') + "\x1B\\";
    const std::string input = "a" + string + "b" + string;
    for (const std::size_t readSize : {std::size_t{997}, std::size_t{4096}})
    {
        SCOPED_TRACE(readSize);
        std::vector<std::string> reads;
        for (std::size_t at = 0; at < input.size(); at += readSize)
            reads.push_back(input.substr(at, readSize));
        EXPECT_EQ(DecodeReads(reads), Describe({Key(0x1E61), Key(0x3062)}));
    }
}

// Inputs as a terminal sends them, each whole.
const char *const wholeInputs[] = {
    "\x1B[<0;22;14M",
    "\x1B[<0;22;14m",
    "\x1B[<32;23;14M",
    "\x1B[<35;30;2M",
    "\x1B[M +,",
    "\x1B[M#+,",
    "\x1B[A",
    "\x1BOA",
    "\x1B[1;5D",
    "\x1B[3~",
    "\x1B[15;3~",
    "\x1BOP",
    "\x1B[Z",
    "\x1B[97;5u",
    "\x1B[27;5;13~",
    "\x1B\x1B[B",
    "\x1B[[A",
    "\x1Bx",
    "a",
    "\\",
    "\xC3\xA9",
    "\xE2\x94\x80",
    "\r",
    "\x7F",
    "\x1C",
    "\x1B[200~a\\\r\n\x1B[201~",
    "\x1B]11;rgb:0000/0000/0000\x1B\\",
    "\x1B]0;a\\b\x07",
    "\x1BP1+r626174\x1B\\",
    "\x1B^\x1B\\",
    "\x1B_\xC3\xA9\x07",
    "\x1B[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1~",
};

// What no terminal sends with Alt: ESC before it is the Escape key.
bool IsNeverSentWithAlt(const std::string &input)
{
    for (const char *start : {"\x1B[<", "\x1B[M", "\x1B[200~", "\x1B]", "\x1BP", "\x1B^", "\x1B_"})
        if (input.starts_with(start)) return true;
    return false;
}

// Two inputs back to back are exactly the two, as one decoder gives them one after the
// other: in one read, cut at any byte across two reads, and a byte per read. What is only
// the start of a sequence (Escape, Alt+Shift+O, Alt+[) stays itself before a sequence,
// Escape before a mouse report, a paste or a string (no terminal sends those with Alt;
// before a key, it is Alt).
TEST(TerminalInput, InputsBackToBackAndCutAtAnyByte)
{
    std::vector<std::string> firsts(std::begin(wholeInputs), std::end(wholeInputs));
    for (const char *prefix : {"\x1B", "\x1BO", "\x1B["})
        firsts.emplace_back(prefix);
    for (const std::string &first : firsts)
        for (const std::string second : wholeInputs)
        {
            const bool prefix = first == "\x1B" || first == "\x1BO" || first == "\x1B[";
            if (prefix && second[0] != '\x1B') continue;                  // Alt with the character
            if (first == "\x1B" && !IsNeverSentWithAlt(second)) continue; // Alt with the key
            const std::string both = first + second;
            SCOPED_TRACE(Printable(both));
            TERMINAL_INPUT_DECODER decoder;
            std::vector<HOST_INPUT> oneAfterTheOther;
            decoder.Decode(first, true, oneAfterTheOther);
            decoder.Decode(second, true, oneAfterTheOther);
            const std::string wanted = Describe(Seen(oneAfterTheOther));
            EXPECT_EQ(DecodeReads({both}), wanted) << "in one read";
            for (std::size_t cut = 1; cut < both.size(); ++cut)
                EXPECT_EQ(DecodeReads({both.substr(0, cut), both.substr(cut)}), wanted)
                    << "cut after " << cut;
            std::vector<std::string> bytes;
            for (char byte : both)
                bytes.emplace_back(1, byte);
            EXPECT_EQ(DecodeReads(bytes), wanted) << "a byte per read";
        }
}

// A double click read at once, with motion before it, is its four reports.
TEST(TerminalInput, ADoubleClickInOneReadIsFourReports)
{
    const std::string press = "\x1B[<0;22;14M", release = "\x1B[<0;22;14m";
    const std::string clicks = Describe({Mouse(1, 0, 0), Mouse(0, 0, 0), Mouse(1, 0, 0), Mouse(0, 0, 0)});
    EXPECT_EQ(DecodeReads({"\x1B[<35;22;14M" + press + release + press + release}),
              Describe({Mouse(0, -152, 8)}) + clicks);
    EXPECT_EQ(DecodeReads({"\x1B\x1B[<35;22;14M" + press + release + press + release}),
              Describe({Key(0x011B), Mouse(0, -152, 8)}) + clicks);
}

} // namespace
