// Building and splitting file paths and full resource names.
//
// A full resource name is a host path optionally followed by a path inside the resource
// file: "dir/file.ext~dir~object". Inside the file '~' separates names; the host part uses
// the directory separator of the character map, which is '/' on this host. There are no
// drives, and names keep the case they were typed in.
//
// Each operation comes in two forms: one on std::u16string, which cannot overflow, and
// one on the caller's buffer with its capacity in characters (terminator included). A
// buffer result that does not fit is not cut short, since a shortened path names another
// file: the buffer is left holding an empty text and the result is null (or -1), errno
// TRV_ERANGE.
//
// [SECTION] Names       PathSeparator, JoinPath, ExtensionPosition, SetExtension, SplitName
// [SECTION] Host paths  AbsolutePath, MakeTempPath, IsUsableName
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The default extension of resource files.
inline constexpr TRV_ICHAR TRV_EXT_DEFAULT[] = u".dat";

// The parts of a full resource name.
struct TRV_NAME_PARTS
{
    std::u16string directory;  // the host directory, "" when none, "/" for the root
    std::u16string fileName;   // the file's name without its directory
    std::u16string objectPath; // "~dir~sub" before the object's name, "" when none
    std::u16string objectName; // the text after the last '~', "" when none
};

// The path operations of the resource storage. They keep no state: the storage classes
// derive from this so that the operations read as theirs (TRV_STORAGE_VIEW::JoinPath);
// other code calls them through either name.
class TRV_PATH_NAMES
{
public:
    // [SECTION] Names

    static TRV_ICHAR PathSeparator();

    // directory, then the separator unless directory is empty or already ends with one,
    // then name; with an extension, SetExtension follows.
    static std::u16string JoinPath(std::u16string_view directory, std::u16string_view name);
    static std::u16string JoinPath(std::u16string_view directory, std::u16string_view name,
                                   std::u16string_view extension);
    // JoinPath in place: path becomes the join of path and name.
    static void AppendJoined(std::u16string &path, std::u16string_view name);
    // result may be directory itself; name and extension may be null (no extension: the
    // path's own is kept).
    static TRV_ICHAR *JoinPath(TRV_ICHAR *result, int capacity, const TRV_ICHAR *directory,
                               const TRV_ICHAR *name, const TRV_ICHAR *extension = nullptr);

    // Where the extension (its '.') starts, or npos. Only the last component of the path
    // is looked at, and a name made only of leading dots (".profile", "..") has none.
    static std::size_t ExtensionPosition(std::u16string_view path);
    // Cuts the extension, when there is one, and appends extension.
    static void SetExtension(std::u16string &path, std::u16string_view extension);
    static TRV_ICHAR *SetExtension(TRV_ICHAR *path, int capacity, const TRV_ICHAR *extension);

    // The host part ends at the first '~' after the last separator, so a '~' inside a
    // directory name stays in the directory.
    static TRV_NAME_PARTS SplitName(std::u16string_view fullName);
    // Null outputs are skipped. 0, or -1 when an output did not fit (that one is empty).
    static int SplitName(const TRV_ICHAR *fullName, TRV_ICHAR *directory, int directorySize,
                         TRV_ICHAR *fileName, int fileNameSize, TRV_ICHAR *objectName,
                         int objectNameSize, TRV_ICHAR *objectPath, int objectPathSize);

    // [SECTION] Host paths

    // A path that does not start at the root is joined to the current directory (so an
    // empty path gives the current directory with a final separator). False, with the
    // path unchanged, when the current directory cannot be read.
    static bool AbsolutePath(std::u16string &path);
    static TRV_ICHAR *AbsolutePath(TRV_ICHAR *path, int capacity);

    // Makes directory absolute and creates in it a new, empty file of a fresh temporary
    // name (OsCreateTemporary), whose path then replaces directory. The file is the
    // caller's: its open handle goes to handle when given (the caller closes it), else it
    // is closed. On failure directory is unchanged and handle is -1.
    static bool MakeTempPath(std::u16string &directory, int *handle = nullptr);
    static TRV_ICHAR *MakeTempPath(TRV_ICHAR *directory, int capacity, int *handle = nullptr);

    // 1 when a file of that name can be used: it exists and can be written, or it exists,
    // can be read and is not for writing, or it does not exist yet and is for writing (a
    // trial create shows that it can be made). 0 otherwise, also for a directory.
    static std::int16_t IsUsableName(const TRV_ICHAR *fileName, int forWriting);
};
