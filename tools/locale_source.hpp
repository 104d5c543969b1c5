// A reader of the C library's locale source files (the input of localedef): the
// categories LC_NUMERIC, LC_MONETARY, LC_TIME and the digits of LC_CTYPE, with every
// "copy" of another locale's category resolved.
//
// The format: optional "comment_char" and "escape_char" lines first (defaults '#' and
// '\'); a line whose first non-blank character is the comment character is a comment; a
// line ending in the escape character goes on in the next one; a category runs from its
// name to "END <name>"; each line in it is a keyword and its values, separated by ';'.
// A value is a quoted string ("<U00E4>" is U+00E4, the escape character takes the next
// character literally), a number, or a bare character name such as <U0030>, possibly
// a range <U0030>..<U0039>.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct LOCALE_VALUE
{
    std::u32string text; // the string, or the bare token (a number's digits)
    bool quoted = false;
    // False when the value names a character this reader does not know (a symbolic name
    // other than <Uxxxx>); such a value is no data.
    bool known = true;

    // The value as a number; false when it is not one.
    bool Number(int &number) const;
};

using LOCALE_VALUES = std::vector<LOCALE_VALUE>;

class LOCALE_CATEGORY
{
public:
    // The values of a keyword; null when the category does not define it.
    const LOCALE_VALUES *Find(const std::string &keyword) const;

    std::map<std::string, LOCALE_VALUES> keywords;
};

class LOCALE_SOURCES
{
public:
    explicit LOCALE_SOURCES(std::string directory);
    ~LOCALE_SOURCES();

    // Whether the sources have a file of that name.
    bool Has(const std::string &locale) const;
    // A category of a locale ("LC_TIME"), with the categories it copies under its own
    // keywords; null when the file or the category is missing, or a copy cannot be
    // resolved.
    const LOCALE_CATEGORY *Category(const std::string &locale, const std::string &category);

private:
    struct RAW_CATEGORY
    {
        std::string copyOf; // the locale whose category this one copies; empty for none
        LOCALE_CATEGORY own;
    };
    struct FILE
    {
        bool loaded = false;
        std::map<std::string, RAW_CATEGORY> categories;
        std::map<std::string, std::unique_ptr<LOCALE_CATEGORY>> resolved;
    };

    FILE &Load(const std::string &locale);
    const LOCALE_CATEGORY *Resolve(const std::string &locale, const std::string &category, int depth);

    std::string directory;
    std::map<std::string, FILE> files;
};
