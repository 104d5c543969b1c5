// Sections: tables; reader; keys and characters; the decoder (escape, CSI, SS3, mouse,
// UTF-8, paste).

#include "platform/host/term_input.hpp"

#include "platform/bios/keys.hpp"
#include "platform/host/typed_keys.hpp"
#include "platform/dos/code_page.hpp"
#include "platform/utf8.hpp"

#include <algorithm>
#include <string>

namespace platform
{

namespace
{

// [SECTION] Tables

// xterm's modifier parameter is 1 + the sum of these.
struct MODIFIER_BIT
{
    int bit;
    std::uint16_t shift;
};
const MODIFIER_BIT modifierBits[] = {
    {1, WITH_SHIFT}, {2, WITH_ALT}, {4, WITH_CTRL}, {8, WITH_ALT} /* Meta */};

std::uint16_t ModifierShift(int parameter)
{
    std::uint16_t shift = 0;
    if (parameter < 2) return 0;
    for (const MODIFIER_BIT &m : modifierBits)
        if ((parameter - 1) & m.bit) shift |= m.shift;
    return shift;
}

// What a control byte is on a terminal keyboard: a key, or Ctrl with a character.
struct CONTROL_BYTE
{
    bool isKey;
    KEY key;
    char character;
    std::uint16_t shift;
};

constexpr CONTROL_BYTE Ctrl(char c)
{
    return {false, KEY_COUNT, c, WITH_CTRL};
}
constexpr CONTROL_BYTE Key(KEY key, std::uint16_t shift = 0)
{
    return {true, key, 0, shift};
}

// clang-format off
const CONTROL_BYTE controlBytes[0x20] = {
    /* 00h */ Ctrl(' '), Ctrl('a'), Ctrl('b'), Ctrl('c'), Ctrl('d'), Ctrl('e'), Ctrl('f'), Ctrl('g'),
    /* 08h */ Key(KEY_BACKSPACE, WITH_CTRL), Key(KEY_TAB), Ctrl('j'), Ctrl('k'), Ctrl('l'), Key(KEY_ENTER),
              Ctrl('n'), Ctrl('o'),
    /* 10h */ Ctrl('p'), Ctrl('q'), Ctrl('r'), Ctrl('s'), Ctrl('t'), Ctrl('u'), Ctrl('v'), Ctrl('w'),
    /* 18h */ Ctrl('x'), Ctrl('y'), Ctrl('z'), Key(KEY_ESCAPE), Ctrl('\\'), Ctrl(']'), Ctrl('^'), Ctrl('_'),
};
// clang-format on

// The final byte of CSI 1;m X and SS3 X.
struct FINAL_KEY
{
    char final;
    KEY key;
    std::uint16_t shift;
};
const FINAL_KEY finalKeys[] = {
    {'A', KEY_UP, 0},        {'B', KEY_DOWN, 0}, {'C', KEY_RIGHT, 0}, {'D', KEY_LEFT, 0},
    {'E', KEYPAD_CENTRE, 0}, {'F', KEY_END, 0},  {'H', KEY_HOME, 0},  {'P', KEY_F1, 0},
    {'Q', KEY_F2, 0},        {'R', KEY_F3, 0},   {'S', KEY_F4, 0},    {'Z', KEY_TAB, WITH_SHIFT},
    {'M', KEYPAD_ENTER, 0}, // SS3 only: the keypad's Enter in application mode
};

// CSI n ~ (and n;m ~).
struct NUMBERED_KEY
{
    int number;
    KEY key;
};
const NUMBERED_KEY numberedKeys[] = {
    {1, KEY_HOME},      {2, KEY_INSERT}, {3, KEY_DELETE}, {4, KEY_END},  {5, KEY_PAGE_UP},
    {6, KEY_PAGE_DOWN}, {7, KEY_HOME},   {8, KEY_END},    {11, KEY_F1},  {12, KEY_F2},
    {13, KEY_F3},       {14, KEY_F4},    {15, KEY_F5},    {17, KEY_F6},  {18, KEY_F7},
    {19, KEY_F8},       {20, KEY_F9},    {21, KEY_F10},   {23, KEY_F11}, {24, KEY_F12},
};

// The Linux console's CSI [ X.
const FINAL_KEY consoleKeys[] = {
    {'A', KEY_F1, 0}, {'B', KEY_F2, 0}, {'C', KEY_F3, 0}, {'D', KEY_F4, 0}, {'E', KEY_F5, 0},
};

// Code points that CSI u and CSI 27;m;c ~ give for keys that are not characters.
const NUMBERED_KEY codePointKeys[] = {
    {8, KEY_BACKSPACE}, {9, KEY_TAB}, {13, KEY_ENTER}, {27, KEY_ESCAPE}, {127, KEY_BACKSPACE},
};

// ESC and one of these start an operating-system command, a device-control, privacy or
// application string: a terminal's reply, never a key.
bool IsStringIntroducer(std::uint8_t byte)
{
    return byte == ']' || byte == 'P' || byte == '^' || byte == '_';
}

constexpr int PASTE_START = 200;
constexpr int PASTE_END = 201;
constexpr int MODIFY_OTHER_KEYS = 27;

// SGR mouse button numbers (low two bits) as driver button bits: left, middle, right,
// none.
const std::uint16_t mouseButtonBits[4] = {1, 4, 2, 0};
constexpr int MOUSE_SHIFT = 4, MOUSE_ALT = 8, MOUSE_CTRL = 16, MOUSE_MOTION = 32, MOUSE_WHEEL = 64,
              MOUSE_EXTRA = 128;

// A CSI sequence longer than this is nothing we know; it is dropped, up to its final
// byte however long it is.
constexpr std::size_t MAX_SEQUENCE = 64;
constexpr int MAX_PARAMETERS = 8;

} // namespace

// [SECTION] Reader

// The bytes with a read position; a parse that runs out of bytes puts back what it read.
class TERMINAL_INPUT_DECODER::READER
{
public:
    explicit READER(std::string_view bytes) : data(bytes) {}
    bool AtEnd() const { return position >= data.size(); }
    std::size_t Position() const { return position; }
    void Seek(std::size_t to) { position = to; }
    // Pre: not at the end.
    std::uint8_t Peek() const { return static_cast<std::uint8_t>(data[position]); }
    bool Get(std::uint8_t &byte)
    {
        if (AtEnd()) return false;
        byte = static_cast<std::uint8_t>(data[position++]);
        return true;
    }
    void Unget(std::size_t count = 1) { position -= std::min(count, position); }
    std::size_t Size() const { return data.size(); }
    // Pre: at < Size().
    std::uint8_t ByteAt(std::size_t at) const { return static_cast<std::uint8_t>(data[at]); }
    // The position of the first of bytes from position from on, or npos.
    std::size_t FindFirstOf(std::string_view bytes, std::size_t from) const
    {
        return data.find_first_of(bytes, from);
    }
    bool StartsWith(std::string_view text) const { return data.substr(position).starts_with(text); }
    // Whether the rest of the bytes could still become text.
    bool IsPrefixOfRest(std::string_view text) const { return text.starts_with(data.substr(position)); }

private:
    std::string_view data;
    std::size_t position = 0;
};

// [SECTION] Keys and characters

void TERMINAL_INPUT_DECODER::SetScreen(int screenColumns, int screenLines)
{
    columns = std::max(1, screenColumns);
    lines = std::max(1, screenLines);
    pointerColumn = std::min(pointerColumn, columns - 1);
    pointerLine = std::min(pointerLine, lines - 1);
}

void TERMINAL_INPUT_DECODER::Character(char32_t character, std::uint16_t shift,
                                       std::vector<HOST_INPUT> &out) const
{
    // A key that reports Shift with the unshifted letter types the capital.
    if ((shift & SHIFT_LEFT) && character >= 'a' && character <= 'z') character = character - 'a' + 'A';
    PostTypedCharacter(character, shift, activeCodePage, out);
}

// [SECTION] The decoder

std::size_t TERMINAL_INPUT_DECODER::Decode(std::string_view bytes, bool final, std::vector<HOST_INPUT> &out)
{
    READER reader(bytes);
    askPointer = true;
    while (!reader.AtEnd())
    {
        const std::size_t start = reader.Position();
        const RESULT result = pasting ? DecodePaste(reader, final, out) : DecodeOne(reader, 0, final, out);
        if (result == NEED_MORE)
        {
            reader.Seek(start);
            break;
        }
    }
    return reader.Position();
}

TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeOne(READER &reader, std::uint16_t extraShift,
                                                                 bool final, std::vector<HOST_INPUT> &out)
{
    const std::uint8_t byte = reader.Peek();
    if (byte == 0x1B) return DecodeEscape(reader, extraShift, final, out);
    if (byte < 0x20 || byte == 0x7F)
    {
        std::uint8_t consumed;
        reader.Get(consumed);
        if (byte == 0x7F)
        {
            PostKey(KEY_BACKSPACE, extraShift, out);
            return DONE;
        }
        const CONTROL_BYTE &control = controlBytes[byte];
        if (control.isKey)
            PostKey(control.key, static_cast<std::uint16_t>(control.shift | extraShift), out);
        else
            Character(static_cast<unsigned char>(control.character),
                      static_cast<std::uint16_t>(control.shift | extraShift), out);
        return DONE;
    }
    return DecodeUtf8(reader, extraShift, final, out);
}

TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeEscape(READER &reader, std::uint16_t extraShift,
                                                                    bool final, std::vector<HOST_INPUT> &out)
{
    const std::size_t start = reader.Position();
    std::uint8_t byte = 0;
    reader.Get(byte); // ESC
    if (reader.AtEnd())
    {
        if (!final) return NEED_MORE;
        PostKey(KEY_ESCAPE, extraShift, out);
        return DONE;
    }
    const std::uint8_t next = reader.Peek();
    if (IsStringIntroducer(next))
    {
        const RESULT result = DecodeString(reader, extraShift, final, out);
        if (result != NOT_A_SEQUENCE) return result;
        // No string after all: ESC was Alt with the introducer, and what follows is typed.
        reader.Seek(start + 1);
    }
    if (next == '[' || next == 'O')
    {
        reader.Get(byte);
        const RESULT result =
            next == '[' ? DecodeCsi(reader, extraShift, out) : DecodeSs3(reader, extraShift, out);
        if (result == DONE || (result == NEED_MORE && !final)) return result;
        // Cut short for good, or followed by what no sequence holds: ESC was Alt with the
        // bracket or the letter.
        reader.Seek(start + 1);
        return DecodeOne(reader, static_cast<std::uint16_t>(extraShift | WITH_ALT), final, out);
    }
    if (extraShift & SHIFT_ALT)
    {
        // ESC ESC not followed by a sequence: Alt+Escape.
        PostKey(KEY_ESCAPE, extraShift, out);
        return DONE;
    }
    // ESC before a key: Alt with that key.
    const RESULT result = DecodeOne(reader, static_cast<std::uint16_t>(extraShift | WITH_ALT), final, out);
    if (result == NEED_MORE) reader.Seek(start);
    return result;
}

// Pre: ESC [ has been read.
TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeCsi(READER &reader, std::uint16_t extraShift,
                                                                 std::vector<HOST_INPUT> &out)
{
    std::uint8_t byte;
    if (reader.AtEnd()) return NEED_MORE;
    const std::size_t start = reader.Position();

    // What no sequence holds (the next input's ESC or control byte) right after the
    // bracket.
    if (reader.Peek() < 0x20 || reader.Peek() > 0x7E) return NOT_A_SEQUENCE;

    // X10 mouse: ESC [ M and three bytes, each 32 more than its value.
    if (reader.Peek() == 'M')
    {
        reader.Get(byte);
        std::uint8_t b, x, y;
        if (!reader.Get(b) || !reader.Get(x) || !reader.Get(y)) return NEED_MORE;
        EscapeBefore(extraShift, out);
        const int code = b - 32;
        Mouse(code, x - 32 - 1, y - 32 - 1, (code & 3) == 3 && !(code & MOUSE_MOTION), out);
        return DONE;
    }
    // The Linux console's function keys: ESC [ [ A to E.
    if (reader.Peek() == '[')
    {
        reader.Get(byte);
        if (!reader.Get(byte)) return NEED_MORE;
        for (const FINAL_KEY &k : consoleKeys)
            if (k.final == byte) PostKey(k.key, extraShift, out);
        return DONE;
    }

    // Parameter bytes, intermediate bytes, one final byte.
    const bool mouse = reader.Peek() == '<';
    if (mouse) reader.Get(byte);
    int parameters[MAX_PARAMETERS] = {};
    int count = 1;
    bool subParameter = false;
    for (;;)
    {
        if (!reader.Get(byte)) return NEED_MORE;
        if (byte >= '0' && byte <= '9')
        {
            if (!subParameter && count <= MAX_PARAMETERS)
                parameters[count - 1] = std::min(parameters[count - 1] * 10 + (byte - '0'), 0xFFFFF);
        }
        else if (byte == ';')
        {
            ++count;
            subParameter = false;
        }
        else if (byte == ':')
            subParameter = true;
        else if (byte >= 0x20 && byte <= 0x3F)
            continue; // private markers and intermediates: nothing we use
        else if (byte >= 0x40 && byte <= 0x7E)
            break;
        else
        {
            // Not a sequence after all: drop what came before this byte.
            reader.Unget();
            return DONE;
        }
    }
    if (reader.Position() - start > MAX_SEQUENCE) return DONE; // dropped whole
    count = std::min(count, MAX_PARAMETERS);
    auto parameter = [&](int index, int otherwise)
    { return index < count && parameters[index] != 0 ? parameters[index] : otherwise; };

    if (mouse)
    {
        EscapeBefore(extraShift, out);
        if (byte == 'M' || byte == 'm')
            Mouse(parameters[0], parameter(1, 1) - 1, parameter(2, 1) - 1, byte == 'm', out);
        return DONE;
    }
    const std::uint16_t shift = static_cast<std::uint16_t>(ModifierShift(parameter(1, 1)) | extraShift);
    if (byte == '~')
    {
        const int number = parameter(0, 0);
        if (number == PASTE_START)
        {
            EscapeBefore(extraShift, out);
            pasting = true;
            pasteAfterReturn = false;
            return DONE;
        }
        if (number == MODIFY_OTHER_KEYS)
        {
            const int character = parameter(2, 0);
            const std::uint16_t keyShift =
                static_cast<std::uint16_t>(ModifierShift(parameter(1, 1)) | extraShift);
            for (const NUMBERED_KEY &k : codePointKeys)
                if (k.number == character)
                {
                    PostKey(k.key, keyShift, out);
                    return DONE;
                }
            if (character >= 0x20) Character(static_cast<char32_t>(character), keyShift, out);
            return DONE;
        }
        for (const NUMBERED_KEY &k : numberedKeys)
            if (k.number == number) PostKey(k.key, shift, out);
        return DONE;
    }
    if (byte == 'u')
    {
        const int character = parameter(0, 0);
        for (const NUMBERED_KEY &k : codePointKeys)
            if (k.number == character)
            {
                PostKey(k.key, shift, out);
                return DONE;
            }
        if (character >= 0x20) Character(static_cast<char32_t>(character), shift, out);
        return DONE;
    }
    for (const FINAL_KEY &k : finalKeys)
        if (k.final == byte && k.key != KEYPAD_ENTER)
        {
            PostKey(k.key, static_cast<std::uint16_t>(shift | k.shift), out);
            return DONE;
        }
    return DONE; // focus reports and sequences we do not know
}

// Pre: ESC has been read, a string's introducer is next. The string runs to BEL or to ST
// (ESC and a backslash). A terminal sends it whole, as a reply (a colour, a title, a
// capability), so it is kept unused until its end comes; one that ends otherwise (ESC and
// anything else) or is cut short for good is no string.
TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeString(READER &reader, std::uint16_t extraShift,
                                                                    bool final, std::vector<HOST_INPUT> &out)
{
    const std::size_t start = reader.Position() - 1;
    const std::size_t end = reader.FindFirstOf("\x07\x1B", start + 2);
    if (end == std::string_view::npos || (reader.ByteAt(end) == 0x1B && end + 1 == reader.Size()))
    {
        if (final) return NOT_A_SEQUENCE;
        reader.Seek(start);
        return NEED_MORE; // the rest, or the backslash of ST, is still to come
    }
    if (reader.ByteAt(end) == 0x1B && reader.ByteAt(end + 1) != '\\') return NOT_A_SEQUENCE;
    reader.Seek(reader.ByteAt(end) == 0x1B ? end + 2 : end + 1);
    EscapeBefore(extraShift, out);
    return DONE;
}

// Pre: ESC O has been read.
TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeSs3(READER &reader, std::uint16_t extraShift,
                                                                 std::vector<HOST_INPUT> &out)
{
    std::uint8_t byte;
    int modifier = 0;
    for (;;)
    {
        if (!reader.Get(byte)) return NEED_MORE;
        if (byte < '0' || byte > '9') break;
        modifier = std::min(modifier * 10 + (byte - '0'), 255);
    }
    // Not a final byte (the next input's ESC or control byte): no sequence after all.
    if (byte < 0x40 || byte > 0x7E) return NOT_A_SEQUENCE;
    const std::uint16_t shift = static_cast<std::uint16_t>(ModifierShift(modifier) | extraShift);
    for (const FINAL_KEY &k : finalKeys)
        if (k.final == byte)
        {
            PostKey(k.key, static_cast<std::uint16_t>(shift | k.shift), out);
            break;
        }
    return DONE;
}

// An ESC taken as Alt before what is never sent with Alt was the Escape key.
void TERMINAL_INPUT_DECODER::EscapeBefore(std::uint16_t extraShift, std::vector<HOST_INPUT> &out) const
{
    if (extraShift & SHIFT_ALT) PostKey(KEY_ESCAPE, static_cast<std::uint16_t>(extraShift & ~WITH_ALT), out);
}

int TERMINAL_INPUT_DECODER::ColumnAt(int x) const
{
    return std::clamp(x / MickeysPerColumn(), 0, columns - 1);
}

int TERMINAL_INPUT_DECODER::LineAt(int y) const
{
    return std::clamp(y / 8, 0, lines - 1);
}

void TERMINAL_INPUT_DECODER::Mouse(int code, int column, int line, bool release, std::vector<HOST_INPUT> &out)
{
    if (code & (MOUSE_WHEEL | MOUSE_EXTRA)) return;
    std::uint16_t shift = 0;
    if (code & MOUSE_SHIFT) shift |= WITH_SHIFT;
    if (code & MOUSE_ALT) shift |= WITH_ALT;
    if (code & MOUSE_CTRL) shift |= WITH_CTRL;
    const std::uint16_t bit = mouseButtonBits[code & 3];
    const std::uint16_t before = buttons;
    if (release)
        buttons = bit ? static_cast<std::uint16_t>(buttons & ~bit) : 0; // X10 does not say which
    else if (code & MOUSE_MOTION)
        buttons = bit ? static_cast<std::uint16_t>(buttons | bit) : 0; // none down: none held
    else
        buttons = static_cast<std::uint16_t>(buttons | bit);

    column = std::clamp(column, 0, columns - 1);
    line = std::clamp(line, 0, lines - 1);
    int x = 0, y = 0;
    if (askPointer && pointerSource && pointerSource(x, y))
    {
        pointerColumn = ColumnAt(x);
        pointerLine = LineAt(y);
    }
    askPointer = false;
    if (pointerColumn < 0)
    {
        pointerColumn = columns / 2;
        pointerLine = lines / 2;
    }
    const int dx = (column - pointerColumn) * MickeysPerColumn();
    const int dy = (line - pointerLine) * 8;
    if (dx == 0 && dy == 0 && buttons == before && (code & MOUSE_MOTION)) return; // motion within the cell
    pointerColumn = column;
    pointerLine = line;
    HOST_INPUT input;
    input.kind = HOST_INPUT::MOUSE;
    input.buttons = buttons;
    input.dx = static_cast<std::int16_t>(dx);
    input.dy = static_cast<std::int16_t>(dy);
    input.shift = shift;
    out.push_back(input);
}

bool TERMINAL_INPUT_DECODER::ReturnPointer(std::vector<HOST_INPUT> &out) const
{
    if (pointerColumn < 0) return true;
    int x = 0, y = 0;
    if (!pointerSource || !pointerSource(x, y)) return false;
    const int dx = (pointerColumn - ColumnAt(x)) * MickeysPerColumn();
    const int dy = (pointerLine - LineAt(y)) * 8;
    if (dx == 0 && dy == 0) return true;
    HOST_INPUT input;
    input.kind = HOST_INPUT::MOUSE;
    input.buttons = buttons;
    input.dx = static_cast<std::int16_t>(dx);
    input.dy = static_cast<std::int16_t>(dy);
    out.push_back(input);
    return true;
}

TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodeUtf8(READER &reader, std::uint16_t extraShift,
                                                                  bool final, std::vector<HOST_INPUT> &out)
{
    std::uint8_t lead = 0;
    reader.Get(lead);
    int length;
    char32_t character;
    if (lead < 0x80)
    {
        Character(lead, extraShift, out);
        return DONE;
    }
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        character = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        character = lead & 0x0F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        character = lead & 0x07;
    }
    else
        return DONE; // not UTF-8: dropped
    for (int k = 1; k < length; ++k)
    {
        std::uint8_t byte;
        if (!reader.Get(byte))
        {
            if (final) return DONE; // a character cut short: dropped
            return NEED_MORE;
        }
        if ((byte & 0xC0) != 0x80)
        {
            reader.Unget(); // the byte starts something new
            return DONE;
        }
        character = character << 6 | (byte & 0x3F);
    }
    const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (!overlong && !surrogate && character <= 0x10FFFF) Character(character, extraShift, out);
    return DONE;
}

// Pre: inside a bracketed paste.
TERMINAL_INPUT_DECODER::RESULT TERMINAL_INPUT_DECODER::DecodePaste(READER &reader, bool final,
                                                                   std::vector<HOST_INPUT> &out)
{
    constexpr std::string_view END = "\x1B[201~";
    const std::uint8_t byte = reader.Peek();
    if (byte == 0x1B)
    {
        if (reader.StartsWith(END))
        {
            reader.Seek(reader.Position() + END.size());
            pasting = false;
            return DONE;
        }
        if (reader.IsPrefixOfRest(END) && !final) return NEED_MORE;
        std::uint8_t skipped;
        reader.Get(skipped); // an escape inside pasted text is not a key
        return DONE;
    }
    const bool afterReturn = pasteAfterReturn;
    pasteAfterReturn = false;
    if (byte == '\r' || byte == '\n')
    {
        std::uint8_t skipped;
        reader.Get(skipped);
        if (byte == '\r') pasteAfterReturn = true;
        if (byte == '\r' || !afterReturn) PostKey(KEY_ENTER, 0, out);
        return DONE;
    }
    if (byte == '\t')
    {
        std::uint8_t skipped;
        reader.Get(skipped);
        PostKey(KEY_TAB, 0, out);
        return DONE;
    }
    if (byte < 0x20 || byte == 0x7F)
    {
        std::uint8_t skipped;
        reader.Get(skipped);
        return DONE;
    }
    return DecodeUtf8(reader, 0, final, out);
}

} // namespace platform
