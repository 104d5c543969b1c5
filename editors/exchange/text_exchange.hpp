// The text files through which windows, help contexts and message tables leave the open
// resource file and come back: the line reader, the token splitter and, per kind, the
// writer of one object and the reader of a whole file.
//
// A text file is in the DOS code page: every text goes through the global character map,
// and every line ends with CR LF. The formats:
//   windows    "NAME = "title"", then a block in braces of the objects' string ids and
//              texts, nested as the objects are; one empty line after each window
//   help       "--- NAME", the title, the text wrapped at 76 columns ("\" ends a line
//              that ends a paragraph; a line broken after a space or a "\" keeps the
//              space it is broken at; no line but a header begins with "---")
//   messages   "NAME", then "{", one "    ID = "text"" line per entry, "}", an empty line
// An import changes texts only: objects the file names but the resource lacks are
// skipped, and nothing else of a record changes.
//
// Sections:
//   File names      TWB_IsTextFileName
//   The reader      TWB_TEXT_READER, SplitTokens
//   The formats     TWB_TEXT_EXCHANGE: writers and readers of the three kinds
//
// Sources: text_exchange.cpp.
#pragma once

#include "foundation/storage/disk_file.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TRV_STORAGE_VIEW;

// Why an editor does not store an object under name in file (its own message), or empty
// when it does: the words the editor's own Store gives.
using TWB_NAME_REFUSAL = std::function<std::u16string(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file)>;

class TRV_LANGUAGE;
class TRV_STORAGE;
class UI_WINDOW_OBJECT;

// [SECTION] File names
// Whether path names a text file: the last component, lower-cased, holds ".txt"
// anywhere ("notes.TXT", "a.txt.bak"); a directory "my.txt/" makes no text file.
bool TWB_IsTextFileName(const TRV_ICHAR *path);

// [SECTION] The reader
// A text file opened for reading (binary): ReadLine gives it line by line.
class TWB_TEXT_READER : public TRV_DISK_FILE
{
public:
    explicit TWB_TEXT_READER(const TRV_ICHAR *name);

    // The next line whole, however long, into line (without its line end): its length,
    // or -1 at the end of the file. A line end is CR, LF, CR LF or LF CR. A last line
    // without a line end is a line.
    int ReadWholeLine(std::u16string &line);
    // ReadWholeLine into buffer (at least limit + 1 characters): a line keeps its first
    // limit - 1 characters at most, and the rest up to its line end is skipped, so that
    // it never reads as a line of its own. Its length, or -1 at the end of the file.
    int ReadLine(TRV_ICHAR *buffer, int limit = LINE_LIMIT);
    // The line end of the line read last: CR, LF, both, or nothing for a last line
    // without one.
    const std::u16string &LineEnd() const { return lineEnd; }

    static constexpr int LINE_LIMIT = 256;
    static constexpr int BLOCK_SIZE = 512;

private:
    // The line end whose first character is bytes[at], of the got bytes read: lineEnd
    // becomes it, and the answer is the offset just after it.
    int TakeLineEnd(const char *bytes, int at, int got);

    std::u16string lineEnd;
};

// Splits line in place into at most count tokens: white space separates them, a token
// that begins with a quotation mark runs without it up to the next one (or the end of
// the line). Each token but the last possible one is terminated in place; the last runs
// to the end of the line. The number of tokens.
int SplitTokens(TRV_ICHAR *line, TRV_ICHAR **tokens, int count);

// [SECTION] The formats
// What a reader answers.
enum TWB_TEXT_RESULT : int
{
    TWB_TEXT_DECLINED = -1, // not a text file for this kind: the caller tries a resource file
    TWB_TEXT_FAILED = -2,   // the text file could not be read: the caller reports it
    TWB_TEXT_UNCHANGED = 0, // read; nothing of the open file changed
    TWB_TEXT_CHANGED = 1    // read; the open file changed
};

// One thing a writer left out of the text file, and the message that says why.
struct TWB_LEFT_OUT
{
    std::int16_t cause = 0;
    bool whole = true;   // the whole resource; else the text of the object or entry called name
    std::u16string name; // may be empty: an entry without a name
};

struct TWB_TEXT_EXCHANGE
{
    // Writers: one object of source into target; false when a write failed. An object
    // that cannot be read writes nothing and is no failure. What the format cannot bring
    // back as it is stays out of the file, so that an import leaves it as it is: a text
    // of a window object or a message entry (its line is written without it), a whole
    // help context, or a whole object whose name is not in the code page. leftOut, when
    // given, then receives what stayed out and why (empty when everything was written).
    static bool WriteWindowText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                                std::vector<TWB_LEFT_OUT> *leftOut = nullptr);
    static bool WriteHelpText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                              std::vector<TWB_LEFT_OUT> *leftOut = nullptr);
    static bool WriteMessageText(TRV_DISK_FILE &target, TRV_STORAGE *source, const TRV_ICHAR *name,
                                 std::vector<TWB_LEFT_OUT> *leftOut = nullptr);
    // Why a text written between quotation marks (a window object's, a message entry's)
    // would not read back as it is (a cause below); 0 when it would.
    static std::int16_t QuotedTextCause(std::u16string_view text);
    // Why a help context would not read back as it is (a cause below); 0 when it would.
    static std::int16_t HelpContextCause(std::u16string_view name, std::u16string_view title,
                                         const std::u16string &text);
    // What leftOut holds, in the words of messages (the storage service's table, whose
    // message of the refused export comes before it): each cause, after the message that
    // names what it left out for a text of an object or entry, joined by "; ". Empty
    // when leftOut is. A message the table lacks leaves the name alone (nothing for a
    // whole resource).
    static std::u16string LeftOutText(const std::vector<TWB_LEFT_OUT> &leftOut, const TRV_LANGUAGE &messages);
    // The wrapped lines of a help text (without line ends), as WriteHelpText writes them.
    static std::u16string WrapHelpText(const std::u16string &text);
    // The stored text of a help body's lines (ReadHelpText's half of the wrapping).
    static std::u16string JoinHelpBody(const std::vector<std::u16string> &lines);

    // Readers: the text file path into destination; written, when given, receives the
    // name of every object written, as stored.
    static int ReadWindowText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                              std::vector<std::u16string> *written = nullptr);
    // nextNumber gives a new context's number (0: none left, the context is skipped);
    // messages, when given, has the status window's title (200) and line (201, "%s").
    static int ReadHelpText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                            const std::function<std::uint16_t()> &nextNumber, const TRV_LANGUAGE *messages,
                            std::vector<std::u16string> *written = nullptr);
    // A table whose name refusal, when given, refuses is skipped with its block; refused,
    // when given, receives the first refusal.
    static int ReadMessageText(const TRV_ICHAR *path, TRV_STORAGE *destination,
                               std::vector<std::u16string> *written = nullptr,
                               const TWB_NAME_REFUSAL &refusal = nullptr, std::u16string *refused = nullptr);

    // The wrap width of help texts.
    static constexpr int HELP_COLUMNS = 76;
    static constexpr std::int16_t MSG_HELP_STATUS_TITLE = 200;
    static constexpr std::int16_t MSG_HELP_STATUS_LINE = 201;

    // The causes, messages of the storage service's table ("MSG_TABLE" of "p_store").
    static constexpr std::int16_t MSG_NOT_IN_CODE_PAGE = 313;
    static constexpr std::int16_t MSG_NAME_NOT_IN_CODE_PAGE = 314;
    static constexpr std::int16_t MSG_LINE_ENDS_IN_QUOTE = 315;
    static constexpr std::int16_t MSG_LONE_BRACE = 316;
    static constexpr std::int16_t MSG_TITLE_OF_LINES = 317;
    static constexpr std::int16_t MSG_HEADER_IN_TEXT = 318;
    static constexpr std::int16_t MSG_ENDS_IN_BACKSLASH = 319;
    static constexpr std::int16_t MSG_NOT_READ_BACK = 320;
    // "%s%s": the name of the object or entry, then the cause.
    static constexpr std::int16_t MSG_TEXT_LEFT_OUT = 321;
};
