// A service-file description read into a tree of nodes (data/service_files/FORMAT.md).
// The parser knows the line syntax only: indentation, words, quoted texts, attributes
// and their display variants, and the raw blocks of help texts and images. What the
// keywords mean is the builder's business (builder.hpp).
//
// Sections:
//   DESCRIPTION_ERROR  the error every part of the builder stops with
//   NODE               one line and the lines nested under it
//   Parsing            ParseDescription
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// [SECTION] DESCRIPTION_ERROR

// "FILE:LINE: message"; thrown by the parser and the makers, caught by the program.
class DESCRIPTION_ERROR : public std::runtime_error
{
public:
    DESCRIPTION_ERROR(const std::string &file, int line, const std::string &message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message)
    {
    }
};

// [SECTION] NODE

// The displays a description is built for; an attribute variant names one of them.
enum class DISPLAY
{
    TEXT,
    GRAPHICS
};

// name=value, or name@text=value / name@graphics=value for one display only.
struct ATTRIBUTE
{
    std::string name;
    std::string value; // quotes removed and escapes resolved when quoted
    bool quoted = false;
    bool anyDisplay = true; // false: only for display
    DISPLAY display = DISPLAY::TEXT;
    int line = 0;
};

// A word of a line that is no attribute: the keyword first, then names, numbers and
// quoted texts.
struct WORD
{
    std::string text;
    bool quoted = false;
};

struct NODE
{
    std::string file;
    int line = 0;
    int column = 0;
    std::vector<WORD> words; // words[0] is the keyword
    std::vector<ATTRIBUTE> attributes;
    std::vector<std::unique_ptr<NODE>> children;
    // The raw lines of a help text or an image (resource keywords "help", "bitmap",
    // "icon", "mouse"), with their line numbers; an empty line is a paragraph break.
    std::vector<std::pair<int, std::string>> rawLines;
    // The names of the attributes a maker has asked for (see Attribute below).
    mutable std::vector<std::string> used;

    const std::string &Keyword() const { return words[0].text; }

    // The attribute for display: its variant for that display when given, else the plain
    // form; null when neither is given. Marks the name as used.
    const ATTRIBUTE *Attribute(const std::string &name, DISPLAY display) const;
    // Stops at the first attribute no maker asked for.
    void CheckAllUsed() const;
    [[noreturn]] void Fail(const std::string &message) const { throw DESCRIPTION_ERROR(file, line, message); }
    [[noreturn]] void Fail(const ATTRIBUTE &attribute, const std::string &message) const
    {
        throw DESCRIPTION_ERROR(file, attribute.line, message);
    }
};

// [SECTION] Parsing

// The resources of a description: the nodes of its lines in column 0. file names the
// description in messages. Throws DESCRIPTION_ERROR.
std::vector<std::unique_ptr<NODE>> ParseDescription(const std::string &file, const std::string &content);

// Decodes UTF-8 into 16-bit characters (characters above U+FFFF are an error).
bool WidenUtf8(const std::string &text, std::u16string &wide);
