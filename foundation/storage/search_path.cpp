/*
 * Builds the ordered list of directories in which files are looked for. The constructor hands over
 * the current directory and the program's own when asked to, then the items of TORV_PATH and those
 * of PATH. Each becomes an entry of its own, and the order of these steps sets the order of the
 * list.
 */
#include "foundation/storage/search_path.hpp"

#include "foundation/storage/path_names.hpp"
#include "foundation/storage/system_calls.hpp"

TRV_SEARCH_PATH *TRV_SEARCH_PATH::global = nullptr;

// A negative length takes the whole source, and one beyond its end is cut to it. source must be
// terminated even when length is given, as it is measured first.
TRV_SEARCH_PATH_ENTRY::TRV_SEARCH_PATH_ENTRY(const TRV_ICHAR *source, int length)
{
    if (!source)
        return;
    const std::u16string_view whole(source);
    text = length < 0 ? whole : whole.substr(0, static_cast<std::size_t>(length));
}

TRV_SEARCH_PATH::TRV_SEARCH_PATH(const TRV_ICHAR *programPath, int includeCurrentDirectory)
{
    // Entries keep their places even when a directory cannot be read, since users count
    // on them (the first is the current directory, the next the program's); an empty
    // entry stands for the current directory.
    if (includeCurrentDirectory)
    {
        std::u16string current;
        OsCurrentDirectory(current);
        InsertBefore(nullptr, new TRV_SEARCH_PATH_ENTRY(current.c_str()));
    }
    if (programPath)
    {
        std::u16string real;
        // The path the system reports is preferred; the caller's programPath serves when there is
        // none.
        const std::u16string directory = ProgramDirectory(OsProgramPath(real) ? real : programPath);
        InsertBefore(nullptr, new TRV_SEARCH_PATH_ENTRY(directory.c_str()));
    }
    AddFromEnvironment(u"TORV_PATH");
    AddFromEnvironment(u"PATH");
}

// Empty items are kept: "a::b" gives "a", "" and "b". A variable that cannot be read adds nothing.
void TRV_SEARCH_PATH::AddFromEnvironment(const TRV_ICHAR *variableName)
{
    std::u16string value;
    if (!variableName || !OsGetEnvironment(variableName, value))
        return;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = value.find(u':', start);
        const std::u16string item = value.substr(start, end == std::u16string::npos ? end : end - start);
        InsertBefore(nullptr, new TRV_SEARCH_PATH_ENTRY(item.c_str()));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
}

std::u16string TRV_SEARCH_PATH::ProgramDirectory(std::u16string_view programPath)
{
    const std::size_t separator = programPath.rfind(TRV_PATH_NAMES::PathSeparator());
    if (separator == std::u16string_view::npos)
        return std::u16string(programPath);
    // "/usr/bin/tool" gives "/usr/bin". For "/tool" the separator itself is kept, since an empty
    // entry would mean the current directory instead of the root.
    return std::u16string(programPath.substr(0, separator == 0 ? 1 : separator));
}
