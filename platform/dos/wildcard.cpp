/*
 * Compares a host name with a DOS pattern part by part, name against name and extension against
 * extension, so that "*.*" also finds names without a dot.
 */
#include "platform/dos/wildcard.hpp"

namespace platform
{

namespace
{

char Folded(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A leading dot splits like any other: ".profile" has an empty name part and the extension
// "profile".
void Split(std::string_view text, std::string_view &name, std::string_view &extension)
{
    const std::size_t dot = text.rfind('.');
    if (text == "." || text == ".." || dot == std::string_view::npos)
    {
        name = text;
        extension = {};
        return;
    }
    name = text.substr(0, dot);
    extension = text.substr(dot + 1);
}

bool PartMatch(std::string_view pattern, std::string_view text)
{
    std::size_t j = 0;
    for (char p : pattern)
    {
        if (p == '*') return true;
        if (p == '?')
        {
            if (j < text.size()) ++j;
            continue;
        }
        if (j >= text.size() || Folded(p) != Folded(text[j])) return false;
        ++j;
    }
    return j == text.size();
}

} // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name)
{
    std::string_view patternName, patternExtension, nameName, nameExtension;
    Split(pattern, patternName, patternExtension);
    Split(name, nameName, nameExtension);
    return PartMatch(patternName, nameName) && PartMatch(patternExtension, nameExtension);
}

} // namespace platform
