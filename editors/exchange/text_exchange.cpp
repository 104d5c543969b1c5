// Sections:
//   Helpers
//   File names
//   The reader
//   Windows
//   Help contexts
//   Message tables
#include "editors/exchange/text_exchange.hpp"

#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/edit_window.hpp"
#include "editors/help/help_window.hpp"
#include "foundation/i18n/language.hpp"
#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/storage_format.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/char_class.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/window.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

namespace
{

constexpr TRV_ICHAR WINDOW_DIRECTORY[] = u"~UIW_WINDOW";
constexpr TRV_ICHAR HELP_DIRECTORY[] = u"~UI_HELP";
constexpr TRV_ICHAR MESSAGE_DIRECTORY[] = u"~UI_MESSAGE";
constexpr TRV_ICHAR LINE_END[] = u"\r\n";
// Reserved number ids (the frame's buttons and the like) are no objects of the author's.
constexpr std::uint16_t FIRST_RESERVED_ID = 0xFF00;
// Open flags of a help context written by the import: read-write, created.
constexpr std::uint16_t CONTEXT_FLAGS = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;


// Writes the pieces and a line end; false when one did not reach the file.
bool WriteLine(TRV_DISK_FILE &target, std::initializer_list<std::u16string_view> pieces)
{
    std::u16string line;
    for (std::u16string_view piece : pieces)
        line += piece;
    line += LINE_END;
    return target.WriteText(line.c_str()) >= 0;
}

const TRV_ICHAR *TextOf(UI_WINDOW_OBJECT *object)
{
    return static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr));
}

UI_WINDOW_OBJECT *Member(UI_WINDOW_OBJECT *object, std::int16_t request)
{
    return static_cast<UI_WINDOW_OBJECT *>(object->Query(request, nullptr));
}

// The signs that end a help text's line with a hard break: the backslash, and the yen
// and won signs that stand in its place in some code pages.
bool IsHardBreakSign(TRV_ICHAR c)
{
    return c == u'\\' || c == 0x00A5 || c == 0x20A9;
}

// A name of a text file that names one entry of a directory: no path, as the loaders of
// windows and message tables would take its last part for the name.
bool IsEntryName(std::u16string_view name)
{
    return IsStorableName(name) && name.find(TRV_PATH_NAMES::PathSeparator()) == std::u16string_view::npos;
}

bool IsStoredEntry(const TRV_ICHAR *name)
{
    return CompareText(name, u".") != 0 && CompareText(name, u"..") != 0;
}

// Whether every character of text comes back as itself through the code page of text
// files; one it lacks would come back as another.
bool InCodePage(std::u16string_view text)
{
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    for (TRV_ICHAR c : text)
    {
        const char *bytes = map->ToHardwareChar(c);
        if (!bytes[0] || map->ToUnicodeChar(bytes) != c) return false;
    }
    return true;
}

// The lines of text as the reader gives them back: a line ends at CR, LF, CR LF or LF CR.
std::vector<std::u16string_view> LinesAsRead(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        const TRV_ICHAR c = text[at];
        if (c != u'\r' && c != u'\n') continue;
        lines.push_back(text.substr(start, at - start));
        if (at + 1 < text.size() && (text[at + 1] == u'\r' || text[at + 1] == u'\n') && text[at + 1] != c)
            ++at;
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::u16string_view WithoutSpaces(std::u16string_view text, bool front)
{
    while (front && !text.empty() && IsSpaceChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpaceChar(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name a help header gives, or empty when the line is no header: "---", white space,
// then the rest of the line.
std::u16string HeaderName(std::u16string_view line)
{
    if (line.substr(0, 3) != u"---") return u"";
    std::u16string_view rest = line.substr(3);
    while (!rest.empty() && IsSpaceChar(rest.front()))
        rest.remove_prefix(1);
    return std::u16string(rest);
}

// The line's tokens, at most five; the line buffer holds them.
struct TOKENS
{
    std::u16string line; // the line as read, split in place
    std::u16string raw;  // the line as read
    TRV_ICHAR *token[5] = {};
    int count = 0;
    std::u16string text; // an assignment's text

    // The next line of reader, split: false at the end of the file.
    bool Next(TWB_TEXT_READER &reader)
    {
        if (reader.ReadWholeLine(line) < 0) return false;
        raw = line;
        count = SplitTokens(line.data(), token, 5);
        text.clear();
        if (count >= 3 && token[1][0] == u'=')
        {
            const std::size_t at = static_cast<std::size_t>(token[2] - line.data());
            if (at > 0 && raw[at - 1] == u'"')
            {
                // Quotation marks inside a text are written as they are: the text runs to
                // the one that ends the line (white space after it aside), or, on a line
                // that ends otherwise, on to the line that ends with one.
                std::size_t end = raw.size();
                while (end > at && IsSpaceChar(raw[end - 1]))
                    --end;
                std::size_t close = end > at && raw[end - 1] == u'"' ? end - 1 : MoreLines(reader);
                text = raw.substr(at, close >= at ? close - at : std::u16string::npos);
                count = 3;
            }
            else if (count == 3)
                text = token[2];
        }
        return true;
    }
    // A text of several lines, whose line breaks were written as they are: the lines
    // after the first join raw with their line ends, up to the one that ends with the
    // closing quotation mark (whose place in raw is the answer), a brace line of the
    // layout (left unread) or the end of the file (npos).
    std::size_t MoreLines(TWB_TEXT_READER &reader)
    {
        std::u16string next;
        while (true)
        {
            const std::int32_t start = reader.Position();
            const std::u16string end = reader.LineEnd();
            if (end.empty() || reader.ReadWholeLine(next) < 0) return std::u16string::npos;
            std::u16string_view shown(next);
            while (!shown.empty() && IsSpaceChar(shown.front()))
                shown.remove_prefix(1);
            while (!shown.empty() && IsSpaceChar(shown.back()))
                shown.remove_suffix(1);
            if (shown == u"{" || shown == u"}")
            {
                reader.MoveTo(start, 0);
                return std::u16string::npos;
            }
            raw += end;
            raw += next;
            if (!next.empty() && next.back() == u'"') return raw.size() - 1;
        }
    }
    bool Is(TRV_ICHAR first) const { return count == 1 && token[0][0] == first; }
    // An assignment whose text a stored string can hold: a longer one could be stored
    // neither whole nor at all, and its line is ignored.
    bool IsAssignment() const
    {
        return count == 3 && token[1][0] == u'=' && text.size() <= TRV_TEXT_LENGTH_MASK;
    }
    TRV_ICHAR *Text() { return text.data(); }
};

} // namespace

// ---------------------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------------------

bool TWB_IsTextFileName(const TRV_ICHAR *path)
{
    if (!path) return false;
    std::u16string name = path;
    const std::size_t slash = name.find_last_of(u'/');
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    for (auto &c : name)
        if (c >= u'A' && c <= u'Z') c = static_cast<TRV_ICHAR>(c - u'A' + u'a');
    return name.find(u".txt") != std::u16string::npos;
}

// ---------------------------------------------------------------------------------------
// The reader
// ---------------------------------------------------------------------------------------

TWB_TEXT_READER::TWB_TEXT_READER(const TRV_ICHAR *name) : TRV_DISK_FILE(name, TRV_DISK_READ) {}

int TWB_TEXT_READER::TakeLineEnd(const char *bytes, int at, int got)
{
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    const TRV_ICHAR ch = map->ToUnicodeChar(bytes + at, got - at);
    int end = at + map->HardwareCharSize(bytes + at, got - at);
    lineEnd.assign(1, ch);
    // The other half of a pair belongs to the same line end; a second CR (or LF) is the
    // end of an empty line.
    if (end < got)
    {
        const TRV_ICHAR next = map->ToUnicodeChar(bytes + end, got - end);
        if ((next == u'\r' || next == u'\n') && next != ch)
        {
            end += map->HardwareCharSize(bytes + end, got - end);
            lineEnd += next;
        }
    }
    return end;
}

int TWB_TEXT_READER::ReadLine(TRV_ICHAR *buffer, int limit)
{
    // The line whole, of which a line of limit characters or more keeps the first
    // limit - 1: the rest up to its line end is dropped.
    std::u16string line;
    const int length = ReadWholeLine(line);
    const int kept = std::clamp(length, 0, limit - 1);
    std::copy_n(line.data(), kept, buffer);
    buffer[kept] = 0;
    return length < 0 ? -1 : kept;
}

int TWB_TEXT_READER::ReadWholeLine(std::u16string &line)
{
    line.clear();
    lineEnd.clear();
    std::int32_t start = Position();
    if (start < 0) return -1;
    const TRV_CHARACTER_MAP *map = TRV_CHARACTER_MAP::Global();
    bool read = false;
    while (true)
    {
        char bytes[BLOCK_SIZE + 1];
        const int got = ReadBytes(bytes, 1, BLOCK_SIZE);
        if (got <= 0) break;
        read = true;
        bytes[got] = 0;
        // The last bytes of a full block may hold half a character or half a line end:
        // they are read again at the start of the next block.
        const int room = got == BLOCK_SIZE ? got - 4 : got;
        int at = 0;
        while (at < room)
        {
            const int size = map->HardwareCharSize(bytes + at, got - at);
            const TRV_ICHAR ch = map->ToUnicodeChar(bytes + at, got - at);
            if (ch == u'\r' || ch == u'\n')
            {
                MoveTo(start + TakeLineEnd(bytes, at, got), 0);
                return static_cast<int>(line.size());
            }
            line += ch;
            at += size;
        }
        start += at;
        MoveTo(start, 0);
    }
    if (!read) return -1;
    // The last line of the file, without a line end.
    return static_cast<int>(line.size());
}

int SplitTokens(TRV_ICHAR *line, TRV_ICHAR **tokens, int count)
{
    int found = 0;
    TRV_ICHAR *at = line;
    while (found < count)
    {
        while (*at && IsSpaceChar(*at))
            ++at;
        if (!*at) break;
        const bool quoted = *at == u'"';
        if (quoted) ++at;
        tokens[found++] = at;
        if (found == count) break; // the last runs to the end of the line
        if (quoted)
            while (*at && *at != u'"')
                ++at;
        else
            while (*at && !IsSpaceChar(*at))
                ++at;
        if (*at) *at++ = 0;
    }
    return found;
}

// ---------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------

namespace
{

// The members of object that its text names, in the order it writes them: its support
// objects, then its children, without the reserved ones (and theirs).
std::vector<UI_WINDOW_OBJECT *> WrittenMembers(UI_WINDOW_OBJECT *object, bool &any)
{
    std::vector<UI_WINDOW_OBJECT *> members;
    any = false;
    for (std::int16_t request : {QUERY_GET_FIRST_SUPPORT, QUERY_GET_FIRST})
        for (auto *member = Member(object, request); member; member = static_cast<UI_WINDOW_OBJECT *>(member->next))
        {
            any = true;
            if (member->numberId < FIRST_RESERVED_ID) members.push_back(member);
        }
    return members;
}

// Every object of window that its text names, in the order of the text's lines.
void CollectWritten(UI_WINDOW_OBJECT *object, std::vector<UI_WINDOW_OBJECT *> &order)
{
    order.push_back(object);
    bool any = false;
    for (UI_WINDOW_OBJECT *member : WrittenMembers(object, any))
        CollectWritten(member, order);
}

// Adds to leftOut that the text of name is left out, and why.
void LeaveOutText(std::vector<TWB_LEFT_OUT> *leftOut, std::u16string_view name, std::int16_t cause)
{
    if (leftOut) leftOut->push_back({cause, false, std::u16string(name)});
}

// Adds to leftOut that the whole resource is left out, and why.
void LeaveOutWhole(std::vector<TWB_LEFT_OUT> *leftOut, std::int16_t cause)
{
    if (leftOut) leftOut->push_back({cause, true, {}});
}

// A text that would not read back as it is leaves its object's line without it: the
// import then leaves that text as it is.
bool WriteObjectText(TRV_DISK_FILE &target, UI_WINDOW_OBJECT *object, std::u16string &indent,
                     std::vector<TWB_LEFT_OUT> *leftOut)
{
    const TRV_ICHAR *text = TextOf(object);
    std::int16_t cause = InCodePage(object->stringId) ? 0 : TWB_TEXT_EXCHANGE::MSG_NAME_NOT_IN_CODE_PAGE;
    if (text && cause == 0) cause = TWB_TEXT_EXCHANGE::QuotedTextCause(text);
    if (text && cause != 0)
    {
        LeaveOutText(leftOut, object->stringId, cause);
        text = nullptr;
    }
    bool written = text ? WriteLine(target, {indent, object->stringId, u" = \"", text, u"\""})
                        : WriteLine(target, {indent, object->stringId});
    bool any = false;
    const std::vector<UI_WINDOW_OBJECT *> members = WrittenMembers(object, any);
    if (!any && object->parent) return written;
    written = WriteLine(target, {indent, u"{"}) && written;
    indent += u"    ";
    for (UI_WINDOW_OBJECT *member : members)
        written = WriteObjectText(target, member, indent, leftOut) && written;
    indent.resize(indent.size() - 4);
    return WriteLine(target, {indent, u"}"}) && written;
}

// The assignments of a block, each given to take as its line. Ends after the block's
// closing brace (or a closing brace before any block), or at the end of the file.
template <typename TAKE> void ReadAssignments(TWB_TEXT_READER &reader, TAKE take)
{
    TOKENS line;
    int open = 0; // counted, not recursed: a damaged file of braces cannot exhaust the stack
    while (line.Next(reader))
    {
        if (line.Is(u'}'))
        {
            if (open == 0 || --open == 0) return;
        }
        else if (line.Is(u'{'))
            ++open;
        else if (line.IsAssignment())
            take(line);
    }
}

// The objects of a window's block: each named one takes its text. A name is looked for
// first among the objects written after the last one named, in the order the text names
// them, so that objects of one string id in different places (a button "OK" in each of
// two groups) each take their own line's text; a name not found there is looked for in
// the whole window.
void ReadBlock(TWB_TEXT_READER &reader, UI_WINDOW_OBJECT *window)
{
    std::vector<UI_WINDOW_OBJECT *> order;
    CollectWritten(window, order);
    std::size_t after = 1; // past the window, whose title its own line gave
    ReadAssignments(reader,
                    [&](TOKENS &line)
                    {
                        UI_WINDOW_OBJECT *found = nullptr;
                        for (std::size_t i = after; i < order.size() && !found; ++i)
                            if (CompareText(order[i]->stringId, line.token[0]) == 0) found = order[i];
                        if (!found)
                            found = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_STRING_ID, line.token[0]));
                        if (!found) return;
                        found->Query(QUERY_SET_TEXT, line.Text());
                        if (const auto at = std::find(order.begin(), order.end(), found); at != order.end())
                            after = static_cast<std::size_t>(at - order.begin()) + 1;
                    });
}

} // namespace

std::int16_t TWB_TEXT_EXCHANGE::QuotedTextCause(std::u16string_view text)
{
    if (!InCodePage(text)) return MSG_NOT_IN_CODE_PAGE;
    // The reader takes a line that ends in a quotation mark (the first line: white space
    // after it aside) for the text's last, and stops at a line of a lone brace.
    const std::vector<std::u16string_view> lines = LinesAsRead(text);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    {
        const std::u16string_view line = i == 0 ? WithoutSpaces(lines[i], false) : lines[i];
        if (!line.empty() && line.back() == u'"') return MSG_LINE_ENDS_IN_QUOTE;
        const std::u16string_view shown = WithoutSpaces(lines[i], true);
        if (i > 0 && (shown == u"{" || shown == u"}")) return MSG_LONE_BRACE;
    }
    return 0;
}

std::u16string TWB_TEXT_EXCHANGE::LeftOutText(const std::vector<TWB_LEFT_OUT> &leftOut, const TRV_LANGUAGE &messages)
{
    std::u16string text;
    for (const TWB_LEFT_OUT &item : leftOut)
    {
        const TRV_ICHAR *cause = messages.FindText(item.cause);
        std::u16string said = cause ? cause : u"";
        if (!item.whole)
        {
            // The name and the cause are arguments: a text of the file never decides how
            // they are read.
            const TRV_ICHAR *frame = messages.FindText(MSG_TEXT_LEFT_OUT);
            const int capacity =
                TextLength(frame ? frame : u"") + static_cast<int>(item.name.size() + said.size()) + 256;
            std::u16string formatted(static_cast<std::size_t>(capacity), u'\0');
            const std::int16_t length = messages.Format(formatted.data(), capacity, MSG_TEXT_LEFT_OUT, u"%s%s",
                                                        item.name.c_str(), said.c_str());
            formatted.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
            said = std::move(formatted);
        }
        if (said.empty()) continue;
        if (!text.empty()) text += u"; ";
        text += said;
    }
    return text;
}

bool TWB_TEXT_EXCHANGE::WriteWindowText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                                        std::vector<TWB_LEFT_OUT> *leftOut)
{
    if (leftOut) leftOut->clear();
    if (!source || !name || !TWB_EnterDirectory(source, WINDOW_DIRECTORY, false)) return true;
    // A name the import would read as another window's.
    if (!InCodePage(name))
    {
        LeaveOutWhole(leftOut, MSG_NAME_NOT_IN_CODE_PAGE);
        return true;
    }
    std::unique_ptr<TWB_EDIT_MODE_WINDOW> window(
        new (std::nothrow) TWB_EDIT_MODE_WINDOW(name, source, nullptr, _editObjectTable, _editUserTable));
    source->error = 0;
    if (!window || (window->status & OBJS_READ_ERROR)) return true;
    std::u16string indent;
    const bool written = WriteObjectText(target, window.get(), indent, leftOut);
    return WriteLine(target, {}) && written;
}

int TWB_TEXT_EXCHANGE::ReadWindowText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                                      std::vector<std::u16string> *written)
{
    if (!destination || !TWB_IsTextFileName(path) || !TWB_EnterDirectory(destination, WINDOW_DIRECTORY, false))
        return TWB_TEXT_DECLINED;
    TWB_TEXT_READER reader(path);
    if (reader.Handle() == -1) return TWB_TEXT_FAILED;
    int result = TWB_TEXT_UNCHANGED;
    TOKENS line;
    while (line.Next(reader))
    {
        if (line.count == 0) continue;
        // A name of the file names one window: never a path into another directory. Nor
        // a name the window's string id cannot hold whole: the window would be written
        // back under a shorter one, as another window; it is left as it is.
        if (!IsEntryName(line.token[0]) || TextLength(line.token[0]) >= UI_WINDOW_OBJECT::STRING_ID_SIZE ||
            !TWB_EnterDirectory(destination, WINDOW_DIRECTORY, false))
            continue;
        std::unique_ptr<UIW_WINDOW> window(
            new (std::nothrow) UIW_WINDOW(line.token[0], destination, nullptr, _editObjectTable, _editUserTable));
        if (!window || (window->status & OBJS_READ_ERROR))
        {
            destination->error = 0;
            continue;
        }
        if (line.IsAssignment()) window->Query(QUERY_SET_TEXT, line.Text());
        ReadBlock(reader, window.get());
        TWB_EnterDirectory(destination, WINDOW_DIRECTORY, false);
        window->WriteObject(window->stringId, destination, nullptr, _editObjectTable, _editUserTable);
        if (destination->error != 0)
        {
            destination->error = 0;
            return TWB_TEXT_FAILED;
        }
        result = TWB_TEXT_CHANGED;
        if (written) written->push_back(window->stringId);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Help contexts
// ---------------------------------------------------------------------------------------

namespace
{

// Whether a help line that begins at text[at] could read as a header.
bool BeginsHeader(const std::u16string &text, std::size_t at)
{
    return text.compare(at, 3, u"---") == 0;
}

} // namespace

std::u16string TWB_TEXT_EXCHANGE::WrapHelpText(const std::u16string &text)
{
    const std::size_t len = text.size();
    if (len == 0) return LINE_END;
    std::u16string lines;
    std::size_t start = 0;
    std::size_t cut = HELP_COLUMNS;
    while (start < len)
    {
        if (cut < len)
        {
            std::size_t back = cut;
            while (back > start && text[back] != u' ')
                --back;
            if (back > start)
                cut = back;
            else
            {
                // A word longer than the line: it goes whole, up to the next space or line end.
                while (cut < len && text[cut] != u' ' && text[cut] != u'\n')
                    ++cut;
                if (cut == len) cut = len - 1;
            }
        }
        else
            cut = len - 1;
        for (std::size_t i = start; i < cut; ++i)
            if (text[i] == u'\n')
            {
                cut = i;
                break;
            }
        // A line that began with "---" would read as the header of another context: the
        // break moves back to an earlier space, or on to a later one (or to the next line
        // end, or the text's end).
        if (text[cut] == u' ' && cut + 1 < len && BeginsHeader(text, cut + 1))
        {
            std::size_t back = cut;
            while (back > start + 1 && !(text[back - 1] == u' ' && !BeginsHeader(text, back)))
                --back;
            if (back > start + 1)
                cut = back - 1;
            else
            {
                std::size_t on = cut + 1;
                while (on < len && text[on] != u'\n' &&
                       !(text[on] == u' ' && on + 1 < len && !BeginsHeader(text, on + 1)))
                    ++on;
                cut = on < len ? on : len - 1;
            }
        }
        // A space that ends the text is no break: the last line, which the import reads as
        // it stands, keeps it.
        if (text[cut] == u' ' && cut + 1 < len)
        {
            // A line that would end in a space, or in a sign that the import takes for a
            // hard break, keeps the space it is broken at: the import adds no space of its
            // own to a line that ends in one, and reads the sign as it stands.
            const TRV_ICHAR last = cut > start ? text[cut - 1] : 0;
            const bool keepSpace = last == u' ' || IsHardBreakSign(last);
            lines += text.substr(start, cut - start + (keepSpace ? 1 : 0)) + LINE_END;
        }
        else if (text[cut] == u'\n')
        {
            std::size_t end = cut;
            if (end > start && text[end - 1] == u'\r') --end;
            lines += text.substr(start, end - start) + u"\\" + LINE_END;
        }
        else
            lines += text.substr(start) + LINE_END;
        start = cut + 1;
        cut += HELP_COLUMNS;
    }
    return lines;
}

std::u16string TWB_TEXT_EXCHANGE::JoinHelpBody(const std::vector<std::u16string> &lines)
{
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::u16string &line = lines[i];
        const TRV_ICHAR last = line.empty() ? 0 : line.back();
        if (IsHardBreakSign(last))
            text += line.substr(0, line.size() - 1) + LINE_END;
        else if (line.empty())
            text += LINE_END;
        else if (i + 1 < lines.size() && last != u' ')
            text += line + u" ";
        else
            text += line;
    }
    return text;
}

std::int16_t TWB_TEXT_EXCHANGE::HelpContextCause(std::u16string_view name, std::u16string_view title,
                                                 const std::u16string &text)
{
    if (!InCodePage(name)) return MSG_NAME_NOT_IN_CODE_PAGE;
    if (!InCodePage(title) || !InCodePage(text)) return MSG_NOT_IN_CODE_PAGE;
    if (LinesAsRead(title).size() > 1) return MSG_TITLE_OF_LINES;
    // An empty text reads back as one line break, which shows as the same.
    if (text.empty()) return 0;
    const std::u16string lines = WrapHelpText(text);
    std::vector<std::u16string> body;
    for (std::u16string_view line : LinesAsRead(lines))
    {
        if (!TWB_HelpContextName(HeaderName(line)).empty()) return MSG_HEADER_IN_TEXT;
        body.emplace_back(line);
    }
    body.pop_back(); // after the last line end
    // A line break is read back as CR LF, whichever it was.
    std::u16string breaks;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            breaks += LINE_END;
        else
            breaks += text[i];
    if (JoinHelpBody(body) == breaks) return 0;
    if (IsHardBreakSign(text.back())) return MSG_ENDS_IN_BACKSLASH;
    return MSG_NOT_READ_BACK;
}

bool TWB_TEXT_EXCHANGE::WriteHelpText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                                      std::vector<TWB_LEFT_OUT> *leftOut)
{
    if (leftOut) leftOut->clear();
    if (!source || !name || !TWB_EnterDirectory(source, HELP_DIRECTORY, false)) return true;
    TRV_STORED_OBJECT_VIEW context(source, name);
    if (context.error != 0)
    {
        source->error = 0;
        return true;
    }
    const std::u16string title = TWB_ReadHelpBody(context);
    const std::u16string text = TWB_ReadHelpBody(context);
    // Written, it would come back otherwise: it stays out, and an import leaves it as it is.
    if (const std::int16_t cause = HelpContextCause(name, title, text); cause != 0)
    {
        LeaveOutWhole(leftOut, cause);
        return true;
    }
    const bool written = WriteLine(target, {u"--- ", name}) && WriteLine(target, {title});
    return target.WriteText(WrapHelpText(text).c_str()) >= 0 && written;
}

namespace
{

// A context name is one entry of "~UI_HELP": no path, no pattern.
bool IsContextName(const std::u16string &name)
{
    return IsStorableName(name) && name.find_first_of(u"*?") == std::u16string::npos;
}

// The stored name of the context called name (letter case ignored), and its number.
bool FindContext(TRV_STORAGE *file, const std::u16string &name, std::u16string &stored, std::uint16_t &number)
{
    std::vector<std::u16string> names;
    for (const TRV_ICHAR *entry = file->FindFirstName(u"*"); entry; entry = file->FindNextName())
        if (IsStoredEntry(entry)) names.emplace_back(entry);
    file->error = 0;
    for (const std::u16string &entry : names)
        if (CompareNoCase(entry.c_str(), name.c_str()) == 0)
        {
            TRV_STORED_OBJECT_VIEW context(file, entry.c_str());
            if (context.error != 0)
            {
                file->error = 0;
                continue;
            }
            stored = entry;
            number = context.objectId;
            return true;
        }
    return false;
}

struct HELP_CONTEXT
{
    bool active = false;
    std::u16string name;
    std::uint16_t number = 0;
    std::u16string title;
    std::vector<std::u16string> body;
};

bool WriteContext(TRV_STORAGE *file, const HELP_CONTEXT &context)
{
    // The title and the text keep what a help window holds, as the help editor reads them.
    std::u16string title = context.title;
    std::u16string text = TWB_TEXT_EXCHANGE::JoinHelpBody(context.body);
    for (std::u16string *kept : {&title, &text})
        if (kept->size() > static_cast<std::size_t>(TWB_HELP_TEXT_LIMIT)) kept->resize(TWB_HELP_TEXT_LIMIT);
    TRV_STORED_OBJECT object(file, context.name.c_str(), context.number, CONTEXT_FLAGS);
    const bool written =
        object.error == 0 && object.WriteText(title.c_str()) >= 0 && object.WriteText(text.c_str()) >= 0;
    return written;
}

} // namespace

int TWB_TEXT_EXCHANGE::ReadHelpText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                                    const std::function<std::uint16_t()> &nextNumber, const TRV_LANGUAGE *messages,
                                    std::vector<std::u16string> *written)
{
    if (!destination || !TWB_IsTextFileName(path)) return TWB_TEXT_DECLINED;
    if (!TWB_EnterDirectory(destination, HELP_DIRECTORY, true)) return TWB_TEXT_FAILED;
    TWB_TEXT_READER reader(path);
    if (reader.Handle() == -1) return TWB_TEXT_FAILED;
    const TRV_ICHAR *statusTitle = messages ? messages->FindText(MSG_HELP_STATUS_TITLE) : nullptr;
    if (statusTitle) TWB_SERVICE_MANAGER::StatusMessage(statusTitle, nullptr);
    int result = TWB_TEXT_UNCHANGED;
    bool failed = false;
    HELP_CONTEXT context;
    auto flush = [&]() {
        if (!context.active) return;
        if (WriteContext(destination, context))
        {
            result = TWB_TEXT_CHANGED;
            if (written) written->push_back(context.name);
        }
        else
            failed = true;
        destination->error = 0;
        context = HELP_CONTEXT();
    };
    std::u16string line;
    while (reader.ReadWholeLine(line) >= 0)
    {
        // A longer name is cut to what a help window holds.
        const std::u16string name = TWB_HelpContextName(HeaderName(line.c_str()));
        if (name.empty())
        {
            if (context.active) context.body.emplace_back(line);
            continue;
        }
        flush();
        // A refused name skips its context: its lines belong to no other.
        if (!IsContextName(name)) continue;
        context.name = name;
        if (!FindContext(destination, name, context.name, context.number))
        {
            context.number = nextNumber ? nextNumber() : 0;
            if (context.number == 0) continue;
        }
        context.active = true;
        if (statusTitle)
        {
            TRV_ICHAR shown[512];
            messages->Format(shown, 512, MSG_HELP_STATUS_LINE, u"%s", context.name.c_str());
            TWB_SERVICE_MANAGER::StatusMessage(nullptr, u"%s", shown);
        }
        if (reader.ReadWholeLine(line) >= 0) context.title = line;
    }
    flush();
    if (statusTitle) TWB_SERVICE_MANAGER::StatusMessage(nullptr, nullptr);
    return failed ? TWB_TEXT_FAILED : result;
}

// ---------------------------------------------------------------------------------------
// Message tables
// ---------------------------------------------------------------------------------------

bool TWB_TEXT_EXCHANGE::WriteMessageText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                                         std::vector<TWB_LEFT_OUT> *leftOut)
{
    if (leftOut) leftOut->clear();
    if (!source || !name || !TWB_EnterDirectory(source, MESSAGE_DIRECTORY, false)) return true;
    // A name the import would read as another table's, or make a new table of.
    if (!InCodePage(name))
    {
        LeaveOutWhole(leftOut, MSG_NAME_NOT_IN_CODE_PAGE);
        return true;
    }
    TRV_LANGUAGE table(name, source);
    source->error = 0;
    bool written = WriteLine(target, {name}) && WriteLine(target, {u"{"});
    for (int i = 0; i < table.count; ++i)
    {
        const TRV_LANGUAGE_ENTRY &entry = table.entries[i];
        const TRV_ICHAR *text = entry.text ? entry.text : u"";
        // An entry whose name would come back as another's is left out whole; one whose
        // text would not come back as it is keeps its line without the text.
        if (!InCodePage(entry.stringId))
        {
            LeaveOutText(leftOut, entry.stringId, MSG_NAME_NOT_IN_CODE_PAGE);
            continue;
        }
        if (const std::int16_t cause = QuotedTextCause(text); cause != 0)
        {
            LeaveOutText(leftOut, entry.stringId, cause);
            written = WriteLine(target, {u"    ", entry.stringId}) && written;
            continue;
        }
        written = WriteLine(target, {u"    ", entry.stringId, u" = \"", text, u"\""}) && written;
    }
    return WriteLine(target, {u"}"}) && WriteLine(target, {}) && written;
}

namespace
{

// Sets the text of the entry called id, or appends one after the highest number.
void SetEntry(TRV_LANGUAGE &table, const TRV_ICHAR *id, const TRV_ICHAR *text)
{
    // An entry without a name is written without its text, and read back by no line: a
    // line that names none (a quoted empty name) neither makes one nor changes one.
    if (!id[0]) return;
    for (int i = 0; i < table.count; ++i)
        if (CompareText(table.entries[i].stringId, id) == 0)
        {
            delete[] table.entries[i].text;
            table.entries[i].text = DuplicateText(text);
            return;
        }
    // A name that the entry cannot hold whole would become another entry's name.
    if (TextLength(id) >= TRV_STRING_ID_SIZE || table.count == INT16_MAX) return;
    std::uint16_t highest = 0;
    for (int i = 0; i < table.count; ++i)
        if (static_cast<std::uint16_t>(table.entries[i].numberId) > highest)
            highest = static_cast<std::uint16_t>(table.entries[i].numberId);
    auto *grown = new TRV_LANGUAGE_ENTRY[table.count + 1]();
    for (int i = 0; i < table.count; ++i)
        TRV_LANGUAGE::SwapEntries(&grown[i], &table.entries[i]);
    TRV_LANGUAGE_ENTRY &added = grown[table.count];
    added.numberId = static_cast<std::int16_t>(highest + 1);
    CopyTextWithin(added.stringId, id, TRV_STRING_ID_SIZE);
    added.text = DuplicateText(text);
    if (table.ownsData)
        delete[] table.entries;
    table.entries = grown;
    table.ownsData = 1;
    ++table.count;
}

// Skips the block that begins on the next line; any other next line is left unread.
void SkipBlock(TWB_TEXT_READER &reader)
{
    const std::int32_t start = reader.Position();
    TOKENS next;
    const bool block = next.Next(reader) && next.Is(u'{');
    reader.MoveTo(start, 0);
    if (block) ReadAssignments(reader, [](TOKENS &) {});
}

void ReadTableBlock(TWB_TEXT_READER &reader, TRV_LANGUAGE &table)
{
    ReadAssignments(reader, [&](TOKENS &line) { SetEntry(table, line.token[0], line.Text()); });
}

} // namespace

int TWB_TEXT_EXCHANGE::ReadMessageText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                                       std::vector<std::u16string> *written, const TWB_NAME_REFUSAL &refusal,
                                       std::u16string *refused)
{
    if (!destination || !TWB_IsTextFileName(path)) return TWB_TEXT_DECLINED;
    if (!TWB_EnterDirectory(destination, MESSAGE_DIRECTORY, true)) return TWB_TEXT_FAILED;
    TWB_TEXT_READER reader(path);
    if (reader.Handle() == -1) return TWB_TEXT_FAILED;
    int result = TWB_TEXT_UNCHANGED;
    TOKENS line;
    while (line.Next(reader))
    {
        if (line.count == 0) continue;
        const std::u16string name = line.token[0];
        // A name the message editor would not store the table under: its entries belong
        // to no other table.
        const std::u16string why =
            refusal && IsStorableName(name) ? refusal(name.c_str(), destination) : std::u16string();
        TWB_EnterDirectory(destination, MESSAGE_DIRECTORY, true);
        if (!why.empty())
        {
            ReadAssignments(reader, [](TOKENS &) {});
            if (refused && refused->empty()) *refused = why;
            continue;
        }
        if (!IsEntryName(name))
        {
            // No table of the file: the block that follows it, if one does, belongs to no
            // other table either.
            SkipBlock(reader);
            continue;
        }
        TRV_LANGUAGE table(name.c_str(), destination);
        destination->error = 0;
        ReadTableBlock(reader, table);
        if (table.WriteMessageTable(name.c_str(), destination) != 0)
        {
            destination->error = 0;
            return TWB_TEXT_FAILED;
        }
        result = TWB_TEXT_CHANGED;
        if (written) written->push_back(name);
    }
    return result;
}
