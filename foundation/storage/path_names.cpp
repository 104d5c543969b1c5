// [SECTION] Buffer helpers
// [SECTION] Names
// [SECTION] Host paths
#include "foundation/storage/path_names.hpp"

#include "foundation/errors.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"

#include <cerrno>

namespace
{

// [SECTION] Buffer helpers

std::u16string_view View(const TRV_ICHAR *text)
{
    // A string_view must not be built from a null pointer, so null reads as an empty text.
    return text ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

// [SECTION] Names

TRV_ICHAR TRV_PATH_NAMES::PathSeparator() { return TRV_CHARACTER_MAP::Global()->separator; }

std::u16string TRV_PATH_NAMES::JoinPath(std::u16string_view directory, std::u16string_view name)
{
    std::u16string result;
    result.reserve(directory.size() + 1 + name.size());
    result = directory;
    AppendJoined(result, name);
    return result;
}

// An empty path gets no separator, since "" and "a" would otherwise join to "/a", a name at the
// root. name must not be a view into path itself: adding the separator may move path's text.
void TRV_PATH_NAMES::AppendJoined(std::u16string &path, std::u16string_view name)
{
    if (!path.empty() && path.back() != PathSeparator())
        path += PathSeparator();
    path += name;
}

std::u16string TRV_PATH_NAMES::JoinPath(std::u16string_view directory, std::u16string_view name,
                                        std::u16string_view extension)
{
    // The extension replaces one that name brings along: "dir", "a.txt" and ".dat" give
    // "dir/a.dat". An empty extension only cuts.
    std::u16string result = JoinPath(directory, name);
    SetExtension(result, extension);
    return result;
}

TRV_ICHAR *TRV_PATH_NAMES::JoinPath(TRV_ICHAR *result, int capacity, const TRV_ICHAR *directory,
                                    const TRV_ICHAR *name, const TRV_ICHAR *extension)
{
    // Built apart first: directory, name or extension may lie in result.
    const std::u16string joined =
        extension ? JoinPath(View(directory), View(name), View(extension))
                  : JoinPath(View(directory), View(name));
    return CopyWholeText(result, capacity, joined);
}

// The last dot counts only when it lies in the last component and something other than dots stands
// before it there. In "/a.b/file" the dot at 2 lies before the start at 5, so there is none;
// ".profile.bak" has its extension at 8.
std::size_t TRV_PATH_NAMES::ExtensionPosition(std::u16string_view path)
{
    const std::size_t separator = path.rfind(PathSeparator());
    const std::size_t start = separator == std::u16string_view::npos ? 0 : separator + 1;
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos || dot < start)
        return std::u16string_view::npos;
    if (path.substr(start, dot - start).find_first_not_of(u'.') == std::u16string_view::npos)
        return std::u16string_view::npos; // a hidden name, not an extension
    return dot;
}

void TRV_PATH_NAMES::SetExtension(std::u16string &path, std::u16string_view extension)
{
    const std::size_t dot = ExtensionPosition(path);
    if (dot != std::u16string::npos)
        path.resize(dot);
    // Appended as it is, so extension must bring its own dot.
    path += extension;
}

TRV_ICHAR *TRV_PATH_NAMES::SetExtension(TRV_ICHAR *path, int capacity, const TRV_ICHAR *extension)
{
    // The work is done on a copy, and path is written only once the result is complete, so
    // extension may lie in path.
    std::u16string result(View(path));
    SetExtension(result, View(extension));
    return CopyWholeText(path, capacity, result);
}

// "dir/file.dat~sub~obj" has its last separator at 3 and its first tilde after that at 12, which
// gives "dir", "file.dat", "~sub" and "obj". A separator after a tilde makes that tilde part of
// the directory: "f~a/b" is the file "b" in "f~a". So names inside the resource file cannot hold
// the separator.
TRV_NAME_PARTS TRV_PATH_NAMES::SplitName(std::u16string_view fullName)
{
    TRV_NAME_PARTS parts;
    const std::size_t lastSeparator = fullName.rfind(PathSeparator());
    const std::size_t tilde =
        fullName.find(u'~', lastSeparator == std::u16string_view::npos ? 0 : lastSeparator + 1);
    const std::u16string_view hostPart = fullName.substr(0, tilde);

    if (lastSeparator == std::u16string_view::npos)
        parts.fileName = hostPart;
    else
    {
        // The root's separator is the directory itself: "/file" lies in "/".
        parts.directory = hostPart.substr(0, lastSeparator == 0 ? 1 : lastSeparator);
        parts.fileName = hostPart.substr(lastSeparator + 1);
    }

    if (tilde != std::u16string_view::npos)
    {
        const std::u16string_view inside = fullName.substr(tilde);
        // With a single tilde, as in "f.dat~obj", this is 0: the object path stays empty and the
        // name is "obj".
        const std::size_t lastTilde = inside.rfind(u'~');
        parts.objectPath = inside.substr(0, lastTilde);
        parts.objectName = inside.substr(lastTilde + 1);
    }
    return parts;
}

int TRV_PATH_NAMES::SplitName(const TRV_ICHAR *fullName, TRV_ICHAR *directory, int directorySize,
                              TRV_ICHAR *fileName, int fileNameSize, TRV_ICHAR *objectName,
                              int objectNameSize, TRV_ICHAR *objectPath, int objectPathSize)
{
    // The parts are copies, so an output buffer may be fullName itself. Each buffer given is
    // filled even after an earlier one proved too small.
    const TRV_NAME_PARTS parts = SplitName(View(fullName));
    bool fits = true;
    if (directory)
        fits &= CopyWholeText(directory, directorySize, parts.directory) != nullptr;
    if (fileName)
        fits &= CopyWholeText(fileName, fileNameSize, parts.fileName) != nullptr;
    if (objectName)
        fits &= CopyWholeText(objectName, objectNameSize, parts.objectName) != nullptr;
    if (objectPath)
        fits &= CopyWholeText(objectPath, objectPathSize, parts.objectPath) != nullptr;
    return fits ? 0 : -1;
}

// [SECTION] Host paths

bool TRV_PATH_NAMES::AbsolutePath(std::u16string &path)
{
    if (!path.empty() && path.front() == PathSeparator())
        return true;
    std::u16string current;
    if (!OsCurrentDirectory(current))
        return false;
    // Only the texts are joined: "../x" keeps its ".." after the current directory.
    path = JoinPath(current, path);
    return true;
}

TRV_ICHAR *TRV_PATH_NAMES::AbsolutePath(TRV_ICHAR *path, int capacity)
{
    std::u16string result(View(path));
    if (!AbsolutePath(result))
        return nullptr;
    return CopyWholeText(path, capacity, result);
}

bool TRV_PATH_NAMES::MakeTempPath(std::u16string &directory, int *handle)
{
    if (handle)
        *handle = -1;
    // A copy is made absolute, so that a failure here or in the create leaves the caller's
    // directory as it was.
    std::u16string absolute = directory;
    if (!AbsolutePath(absolute))
        return false;
    std::u16string path;
    const int created = OsCreateTemporary(absolute, path);
    if (created < 0)
        return false;
    if (handle)
        *handle = created;
    else
        OsClose(created);
    directory = path;
    return true;
}

TRV_ICHAR *TRV_PATH_NAMES::MakeTempPath(TRV_ICHAR *directory, int capacity, int *handle)
{
    if (handle)
        *handle = -1;
    std::u16string path(View(directory));
    int created = -1;
    if (!directory || !MakeTempPath(path, &created))
        return nullptr;
    // The terminator needs a place too: a path of 20 characters takes a capacity of 21. A capacity
    // of zero or less counts as 0, which no path fits.
    if (path.size() >= static_cast<std::size_t>(capacity > 0 ? capacity : 0))
    {
        // The name cannot be given back, so the file would be lost: take it away again.
        OsClose(created);
        OsDelete(path.c_str());
        // Set after the close and the delete, as either may change errno.
        errno = TRV_ERANGE;
        return nullptr;
    }
    CopyWholeText(directory, capacity, path);
    if (handle)
        *handle = created;
    else
        OsClose(created);
    return directory;
}

// The trial create comes first and is exclusive: it fails on a name already taken, so an existing
// file is neither emptied nor deleted by the test. Only a file made here reaches the delete.
std::int16_t TRV_PATH_NAMES::IsUsableName(const TRV_ICHAR *fileName, int forWriting)
{
    if (!fileName)
        return 0;
    int handle =
        OsOpen(fileName, TRV_O_RDWR | TRV_O_CREAT | TRV_O_EXCL | TRV_O_BINARY, TRV_S_IREAD | TRV_S_IWRITE);
    if (handle >= 0)
    {
        OsClose(handle);
        OsDelete(fileName);
        // The create succeeded, so nothing of that name was there: good for writing, but there is
        // nothing to read.
        return forWriting ? 1 : 0;
    }
    // Whether the name was taken or the create refused for another reason, opening what
    // is there tells: a name that is free opens neither way.
    handle = OsOpen(fileName, TRV_O_RDWR | TRV_O_BINARY, 0);
    // A file that opens for reading and writing serves either purpose, so forWriting is not asked.
    if (handle >= 0)
    {
        OsClose(handle);
        return 1;
    }
    handle = OsOpen(fileName, TRV_O_RDONLY | TRV_O_BINARY, 0);
    if (handle >= 0)
    {
        OsClose(handle);
        // Read-only access is all that is left here, which is enough unless the caller wants to
        // write.
        return forWriting ? 0 : 1;
    }
    return 0;
}
