// The ordered list of directories in which the program looks for its data files: the
// current directory (when asked), the program's own directory, then the directories of
// TORV_PATH and of PATH. A resource file is looked for first as named, then under each
// entry in list order.
#pragma once

#include "foundation/containers/list.hpp"
#include "foundation/root.hpp"
#include "foundation/text/ichar.hpp"

#include <string>
#include <string_view>

class TRV_SEARCH_PATH_ENTRY : public UI_LIST_NODE, public TRV_ROOT
{
public:
    // Copies length characters of text (-1: the whole text; null: an empty entry).
    TRV_SEARCH_PATH_ENTRY(const TRV_ICHAR *text, int length = -1);

    // The directory; an empty one is the current directory. The text may be changed in
    // place (as when the directory separator changes) but keeps its length.
    TRV_ICHAR *Text() { return text.data(); }
    const TRV_ICHAR *Text() const { return text.c_str(); }
    std::u16string_view View() const { return text; }

    TRV_SEARCH_PATH_ENTRY *Next() const { return static_cast<TRV_SEARCH_PATH_ENTRY *>(next); }

private:
    std::u16string text;
};

class TRV_SEARCH_PATH : public UI_LINKED_LIST, public TRV_ROOT
{
public:
    // programPath is the program's path as it was started (argv[0]); when given, the
    // program's directory comes from the executable's real location, which that name may
    // not show (found along PATH, reached through a link), and from programPath itself
    // only when the real location cannot be read.
    TRV_SEARCH_PATH(const TRV_ICHAR *programPath, int includeCurrentDirectory);
    ~TRV_SEARCH_PATH() override = default; // the list deletes every entry

    // Appends one entry per ':'-separated item of the variable's value, in order; empty
    // items give empty entries. Nothing when the variable is not set.
    void AddFromEnvironment(const TRV_ICHAR *variableName);

    TRV_SEARCH_PATH_ENTRY *First() const { return static_cast<TRV_SEARCH_PATH_ENTRY *>(first); }

    // The directory of a program's path: cut at its last separator, which stays when it
    // is the root's ("/torv" gives "/"); a path without a separator is kept whole.
    static std::u16string ProgramDirectory(std::u16string_view programPath);

    // The program's search path: set by the program object for its lifetime, null before
    // and after. Not owned here.
    static TRV_SEARCH_PATH *global;
};
