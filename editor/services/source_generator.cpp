// Sections:
//   Names
//   Wide output
//   Reading the fragments
//   The ".cpp" file
//   The objects of the resource file
//   The ".hpp" file
#include "editor/services/source_generator.hpp"

#include "foundation/storage/path_names.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/character_map.hpp"
#include "foundation/text/format.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/item.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/window_places.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

// ---------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------

namespace
{

// The words C++ keeps for itself, the alternative spellings of operators among them: a
// declaration of such a name does not compile.
constexpr std::u16string_view KEYWORDS[] = {
    u"alignas",       u"alignof",     u"and",
    u"and_eq",        u"asm",         u"auto",
    u"bitand",        u"bitor",       u"bool",
    u"break",         u"case",        u"catch",
    u"char",          u"char8_t",     u"char16_t",
    u"char32_t",      u"class",       u"compl",
    u"concept",       u"const",       u"consteval",
    u"constexpr",     u"constinit",   u"const_cast",
    u"continue",      u"co_await",    u"co_return",
    u"co_yield",      u"decltype",    u"default",
    u"delete",        u"do",          u"double",
    u"dynamic_cast",  u"else",        u"enum",
    u"explicit",      u"export",      u"extern",
    u"false",         u"float",       u"for",
    u"friend",        u"goto",        u"if",
    u"inline",        u"int",         u"long",
    u"mutable",       u"namespace",   u"new",
    u"noexcept",      u"not",         u"not_eq",
    u"nullptr",       u"operator",    u"or",
    u"or_eq",         u"private",     u"protected",
    u"public",        u"register",    u"reinterpret_cast",
    u"requires",      u"return",      u"short",
    u"signed",        u"sizeof",      u"static",
    u"static_assert", u"static_cast", u"struct",
    u"switch",        u"template",    u"this",
    u"thread_local",  u"throw",       u"true",
    u"try",           u"typedef",     u"typeid",
    u"typename",      u"union",       u"unsigned",
    u"using",         u"virtual",     u"void",
    u"volatile",      u"wchar_t",     u"while",
    u"xor",           u"xor_eq",
};

bool IsKeyword(std::u16string_view name)
{
    for (std::u16string_view keyword : KEYWORDS)
        if (name == keyword) return true;
    return false;
}

} // namespace

bool TWB_IsIdentifierShaped(std::u16string_view name)
{
    if (name.empty() || name.size() > TWB_MAX_IDENTIFIER) return false;
    auto letter = [](char16_t c)
    { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    if (!letter(name[0])) return false;
    for (char16_t c : name)
        if (!letter(c) && !(c >= u'0' && c <= u'9')) return false;
    return true;
}

bool TWB_IsIdentifier(std::u16string_view name)
{
    return TWB_IsIdentifierShaped(name) && !IsKeyword(name);
}

bool TWB_IsGeneratedHeaderName(std::u16string_view name)
{
    return name == u"DERIVED_OBJECTS";
}

bool TWB_HoldsResourceNamed(TRV_STORAGE_VIEW *file, const TRV_ICHAR *directory, const TRV_ICHAR *name)
{
    if (!file || !name || !name[0]) return false;
    const bool held = file->ChangeDirectory(directory) == 0 && file->FindFirstName(name) != nullptr;
    file->error = 0;
    return held;
}

std::u16string TWB_ShortClassName(std::u16string_view className)
{
    if (className.substr(0, 4) == u"UIW_") return std::u16string(className.substr(4));
    if (className.substr(0, 3) == u"UI_") return std::u16string(className.substr(3));
    return std::u16string(className);
}

std::u16string TWB_OutputPath(const TRV_STORAGE_VIEW &file, std::u16string_view extension)
{
    std::u16string path = TRV_PATH_NAMES::JoinPath(file.Directory(), file.FileName());
    TRV_PATH_NAMES::SetExtension(path, extension);
    return path;
}

namespace
{

// Whether path names the resource file itself (one named app.cpp has its source there):
// writing it would put the source in place of the file just saved.
bool IsTheResourceFile(const TRV_STORAGE_VIEW &file, const std::u16string &path)
{
    const std::u16string own = TRV_PATH_NAMES::JoinPath(file.Directory(), file.FileName());
    if (path == own) return true;
    // Another name of it, a link, leads to the same file.
    TRV_FILE_STATUS output, resource;
    return OsFindFirst(path.c_str(), &output) == 0 && OsFindFirst(own.c_str(), &resource) == 0 &&
           output.device == resource.device && output.fileNumber == resource.fileNumber;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Wide output
// ---------------------------------------------------------------------------------------

std::FILE *OpenWideFile(const TRV_ICHAR *path, const char *mode)
{
    if (!path || !*path || !mode) return nullptr;
    return std::fopen(NarrowPath(path).c_str(), mode);
}

namespace
{

// The code-page form of a whole text; empty for null.
std::string CodePageText(const TRV_ICHAR *text)
{
    if (!text) return {};
    std::unique_ptr<char[]> converted(TRV_CHARACTER_MAP::Global()->ToHardwareText(text, nullptr, true));
    return converted ? std::string(converted.get()) : std::string();
}

// Appends format (the generator's own, with up to three "%s") with the three texts; false
// when it cannot be formatted.
bool AppendFormatted(std::string &out, const char *format, const char *text1, const char *text2 = "",
                     const char *text3 = "")
{
    if (!format) return false;
    const int size = std::snprintf(nullptr, 0, format, text1, text2, text3);
    if (size < 0) return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size) + 1);
    std::snprintf(out.data() + start, static_cast<std::size_t>(size) + 1, format, text1, text2, text3);
    out.resize(start + static_cast<std::size_t>(size));
    return true;
}

// The same with the texts in the code page of the character map, whole; a null text
// appends nothing.
bool AppendWide(std::string &out, const char *format, const TRV_ICHAR *text1, const TRV_ICHAR *text2,
                const TRV_ICHAR *text3)
{
    const std::string a = CodePageText(text1), b = CodePageText(text2), c = CodePageText(text3);
    return AppendFormatted(out, format, a.c_str(), b.c_str(), c.c_str());
}

} // namespace

int PrintWide(std::FILE *stream, const char *format, const TRV_ICHAR *text1, const TRV_ICHAR *text2,
              const TRV_ICHAR *text3)
{
    if (!stream || !format) return -1;
    std::string printed;
    if (!AppendWide(printed, format, text1, text2, text3)) return -1;
    if (std::fwrite(printed.data(), 1, printed.size(), stream) != printed.size()) return -1;
    return static_cast<int>(printed.size());
}

namespace
{

constexpr std::uint16_t REPLACE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;
constexpr TRV_ICHAR CPP_DIRECTORY[] = u"~UI_CPP";
constexpr TRV_ICHAR HPP_DIRECTORY[] = u"~UI_HPP";
constexpr TRV_ICHAR DERIVE_TABLE[] = u"DERIVE_TABLE";
constexpr TRV_ICHAR DERIVED_OBJECTS[] = u"DERIVED_OBJECTS"; // TWB_IsGeneratedHeaderName

// An output file, made whole in memory and put in place only once all of it is on the
// disk: it is written to a fresh temporary file beside it, which is flushed, synced,
// closed and then renamed over the old file. A write that fails (a full disk) or an
// editor ended while it writes leaves the old file as it was, so that a build never
// meets half a source; the temporary file of a failed write goes again. The file keeps
// the permission bits it had (a new one gets those of any new file). A path that is a
// symbolic link stays one, as the link's owner made it: the file it leads to is the one
// replaced. Where no file can be made beside it (a link that leads nowhere yet, a
// directory this process may not write), a file is written in place, through the link,
// its old bytes kept until the new ones are all there to be written.
class OUTPUT_FILE
{
public:
    explicit OUTPUT_FILE(const std::u16string &path);
    ~OUTPUT_FILE() { Discard(); }
    OUTPUT_FILE(const OUTPUT_FILE &) = delete;
    OUTPUT_FILE &operator=(const OUTPUT_FILE &) = delete;

    bool IsOpen() const { return handle >= 0; }
    void Print(const char *format, const TRV_ICHAR *text1 = nullptr, const TRV_ICHAR *text2 = nullptr,
               const TRV_ICHAR *text3 = nullptr)
    {
        if (handle >= 0 && !AppendWide(text, format, text1, text2, text3)) written = false;
    }
    // A file name as the host names the file: the compiler looks for it by those bytes.
    void PrintFileName(const char *format, const std::u16string &name)
    {
        if (handle >= 0 && !AppendFormatted(text, format, NarrowPath(name).c_str())) written = false;
    }
    // Each character of an identifier as a character literal.
    void PrintCharacters(const std::u16string &name)
    {
        if (handle < 0) return;
        for (char16_t c : name)
        {
            text += '\'';
            text += static_cast<char>(c & 0xFF);
            text += "',";
        }
    }
    // Whether everything reached the file and it took its place; closes it.
    bool Close();

private:
    // Opens path to be written in place; create: made when missing.
    void OpenInPlace(bool create);
    // Closes the file and takes the temporary file away again.
    void Discard();

    std::u16string path;
    std::u16string temporary; // empty: written in place
    int handle = -1;
    std::string text;
    bool written = true;
};

// The directory part of a host path, its final separator kept; empty for a bare name.
std::u16string HostDirectory(const std::u16string &path)
{
    const std::size_t separator = path.rfind(TRV_PATH_NAMES::PathSeparator());
    return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator + 1);
}

bool IsSymbolicLink(const std::u16string &path)
{
    std::error_code failed;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(NarrowPath(path), failed));
}

OUTPUT_FILE::OUTPUT_FILE(const std::u16string &outputPath) : path(outputPath)
{
    if (path.empty()) return;
    if (IsSymbolicLink(path))
    {
        std::error_code failed;
        const std::filesystem::path target = std::filesystem::canonical(NarrowPath(path), failed);
        if (failed)
        {
            OpenInPlace(true);
            return;
        }
        path = WidenPath(target.string());
    }
    // What this process may not write in place is not replaced either, nor a directory.
    TRV_FILE_STATUS status;
    const bool exists = OsFindFirst(path.c_str(), &status) == 0;
    if (exists && (status.attributes & (TRV_FA_READ_ONLY | TRV_FA_DIRECTORY))) return;
    // Only a regular file is replaced: a device or a pipe keeps its place, and the open in
    // place refuses it.
    if (std::error_code failed; exists && !std::filesystem::is_regular_file(NarrowPath(path), failed))
    {
        OpenInPlace(false);
        return;
    }
    const int permissions = exists ? OsPermissions(path.c_str()) : OsNewFilePermissions();
    if (permissions < 0) return;
    std::u16string made = HostDirectory(path);
    int created = -1;
    if (!TRV_PATH_NAMES::MakeTempPath(made, &created) || created < 0)
    {
        if (exists) OpenInPlace(false);
        return;
    }
    handle = created;
    temporary = made;
    if (OsSetPermissions(temporary.c_str(), permissions) != 0) Discard();
}

bool OUTPUT_FILE::Close()
{
    if (handle < 0) return false;
    const auto size = static_cast<std::int64_t>(text.size());
    bool done = written && OsWrite(handle, text.data(), size) == size &&
                (!temporary.empty() || OsTruncate(handle, size) == 0) && OsFlush(handle) == 0;
    if (temporary.empty())
    {
        if (OsClose(handle) != 0) done = false;
        handle = -1;
        return done;
    }
    // Renamed while still held: another editor's clean-up of abandoned temporary files
    // cannot take it between the close and the rename.
    if (done && OsRename(temporary.c_str(), path.c_str()) == 0)
    {
        temporary.clear();
        OsClose(handle);
        handle = -1;
        // The new name on the disk too; the file is whole under either name.
        OsFlushDirectory(HostDirectory(path).c_str());
        return true;
    }
    Discard();
    return false;
}

void OUTPUT_FILE::OpenInPlace(bool create)
{
    // Not cut at the open: a run that fails before its text is written leaves the file.
    handle = OsOpen(path.c_str(), TRV_O_WRONLY | (create ? TRV_O_CREAT : 0) | TRV_O_BINARY,
                    TRV_S_IREAD | TRV_S_IWRITE);
}

void OUTPUT_FILE::Discard()
{
    if (handle >= 0) OsClose(handle);
    handle = -1;
    if (!temporary.empty()) OsDelete(temporary.c_str());
    temporary.clear();
}

// The output file at path, open; null, told to the listener, when it cannot be written or
// is the resource file itself.
std::unique_ptr<OUTPUT_FILE> OpenOutput(const TRV_STORAGE_VIEW &file, const std::u16string &path,
                                        TWB_SOURCE_LISTENER &listener)
{
    std::unique_ptr<OUTPUT_FILE> out;
    if (!IsTheResourceFile(file, path)) out = std::make_unique<OUTPUT_FILE>(path);
    if (out && out->IsOpen()) return out;
    listener.Failed(path);
    return nullptr;
}

// The names left out, each once.
class REFUSALS
{
public:
    void Add(std::u16string_view name)
    {
        for (const std::u16string &known : names)
            if (known == name) return;
        names.emplace_back(name);
    }
    void Tell(TWB_SOURCE_LISTENER &listener) const
    {
        if (!names.empty()) listener.Refused(names);
    }
    // Whether name may be printed; a name that may not is added. A part of a longer name
    // (after "USE_") may be a keyword.
    bool Check(std::u16string_view name, bool partOfName = false)
    {
        if (partOfName ? TWB_IsIdentifierShaped(name) : TWB_IsIdentifier(name)) return true;
        Add(name);
        return false;
    }

private:
    std::vector<std::u16string> names;
};

// ---------------------------------------------------------------------------------------
// Reading the fragments
// ---------------------------------------------------------------------------------------

// The entries of a directory of file that a path can name, in directory order, without
// "." and ".."; directories too when withDirectories. Empty when the directory is missing.
std::vector<std::u16string> Entries(TRV_STORAGE_VIEW *file, const TRV_ICHAR *path, bool withDirectories)
{
    std::vector<std::u16string> names;
    std::unique_ptr<TRV_DIRECTORY_LISTING> listing(file->OpenDirectory(path));
    if (!listing) return names;
    while (const TRV_DIRECTORY_RECORD *record = listing->NextEntry())
    {
        const std::u16string name(record->name);
        // A name no path can reach is never looked into.
        if (!IsStorableName(name)) continue;
        if (!withDirectories)
        {
            TRV_STORED_OBJECT_VIEW entry(file, (std::u16string(path) + u"~" + name).c_str());
            const TRV_STORAGE_STATS *stats = entry.error == 0 ? entry.ObjectStats() : nullptr;
            if (!stats || (stats->count & TRV_LINK_DIRECTORY)) continue;
        }
        names.push_back(name);
    }
    return names;
}

// Calls take with each stored string of the object at path, up to the empty one or the
// end; nothing when the object is missing.
template <typename TAKE> void ForEachText(TRV_STORAGE_VIEW *file, const std::u16string &path, TAKE take)
{
    TRV_STORED_OBJECT_VIEW object(file, path.c_str());
    if (object.error != 0) return;
    for (;;)
    {
        TRV_ICHAR *read = nullptr;
        const int bytes = object.ReadNewText(read);
        std::unique_ptr<TRV_ICHAR[]> text(read);
        if (bytes <= 0 || !text) return;
        take(std::u16string(text.get()));
    }
}

// Appends name unless the list holds it already, in any case.
void AddOnce(std::vector<std::u16string> &list, const std::u16string &name)
{
    for (const std::u16string &known : list)
        if (CompareNoCase(known.c_str(), name.c_str()) == 0) return;
    list.push_back(name);
}

struct FUNCTION_NAMES
{
    std::vector<std::u16string> user;
    std::vector<std::u16string> compare;
};

// The names the source gives its own function and tables (a user or compare function of
// such a name, or the name array "_" + name, would be declared twice), and the macros,
// types and constant it writes, which such a function would hide or break.
bool IsSourcesOwnName(std::u16string_view name)
{
    static constexpr std::u16string_view OWN[] = {u"t_jump_dummy", u"userTable", u"objectTable",
                                                  u"TRV_VOIDF",    u"TRV_NULLP", u"EVENT_TYPE",
                                                  u"TRV_ICHAR",    u"UI_ITEM",   u"ID_END"};
    return std::find(std::begin(OWN), std::end(OWN), name) != std::end(OWN);
}

// Whether a user or compare function's name may be printed; a name that may not goes to
// refusals.
bool CheckFunctionName(const std::u16string &name, REFUSALS &refusals)
{
    if (!IsSourcesOwnName(name)) return refusals.Check(name);
    refusals.Add(name);
    return false;
}

FUNCTION_NAMES CollectFunctions(TRV_STORAGE_VIEW *file, const std::vector<std::u16string> &windows,
                                TWB_SOURCE_LISTENER &listener, REFUSALS &refusals)
{
    FUNCTION_NAMES names;
    for (const std::u16string &window : windows)
    {
        listener.Reading(false, window.c_str());
        const std::u16string directory = std::u16string(CPP_DIRECTORY) + u"~" + window + u"~";
        ForEachText(file, directory + u"USER_FUNCTION",
                    [&](const std::u16string &name)
                    {
                        if (CheckFunctionName(name, refusals)) AddOnce(names.user, name);
                    });
        ForEachText(file, directory + u"COMPARE_FUNCTION",
                    [&](const std::u16string &name)
                    {
                        if (CheckFunctionName(name, refusals)) AddOnce(names.compare, name);
                    });
    }
    return names;
}

// Marks the rows of the classes the windows use: a row's flag word becomes its id.
void MarkUsedClasses(TRV_STORAGE_VIEW *file, UI_ITEM *objectTable, const std::vector<std::u16string> &windows,
                     TWB_SOURCE_LISTENER &listener)
{
    if (!objectTable) return;
    for (UI_ITEM *row = objectTable; row->value != ID_END; ++row)
        row->flags = 0;
    for (const std::u16string &window : windows)
    {
        if (window[0] == u'.') continue;
        listener.Reading(false, window.c_str());
        TRV_STORED_OBJECT_VIEW ids(file,
                                   (std::u16string(CPP_DIRECTORY) + u"~" + window + u"~OBJECTID").c_str());
        if (ids.error != 0) continue;
        std::int16_t id = 0;
        while (ids.ReadInt16(id) == 2 && id != 0)
        {
            for (UI_ITEM *row = objectTable; row->value != ID_END; ++row)
                if (row->value == id)
                {
                    row->flags = static_cast<std::uint16_t>(id);
                    break;
                }
        }
    }
}

bool IsMarkedDerived(const UI_ITEM &row)
{
    return row.flags != 0 && row.value >= ID_FIRST_DERIVED;
}

// Whether a derived class's constant "ID_" + its short name is another class's: a
// library class's, or an earlier derived class's.
bool ConstantIsTaken(const UI_ITEM *objectTable, const UI_ITEM &derived)
{
    const std::u16string constant = TWB_ShortClassName(derived.text);
    for (const UI_ITEM *row = objectTable; row->value != ID_END; ++row)
    {
        if (row == &derived || !row->text) continue;
        const bool earlierDerived = row < &derived && IsMarkedDerived(*row);
        if ((row->value < ID_FIRST_DERIVED || earlierDerived) && TWB_ShortClassName(row->text) == constant)
            return true;
    }
    return false;
}

// Whether a marked row of the object table may be printed; a class that may not goes to
// refusals.
bool CheckClass(const UI_ITEM *objectTable, const UI_ITEM &row, REFUSALS &refusals)
{
    if (!row.text || !refusals.Check(row.text)) return false;
    if (row.value < ID_FIRST_DERIVED || !ConstantIsTaken(objectTable, row)) return true;
    refusals.Add(row.text);
    return false;
}

// The id of the first row built by the same creator: the class a derived class is made
// from (the row itself at the latest).
std::int16_t BaseId(const UI_ITEM *objectTable, const UI_ITEM &derived)
{
    for (const UI_ITEM *row = objectTable; row->value != ID_END && row->data; ++row)
        if (row->data == derived.data) return row->value;
    return derived.value;
}

// ---------------------------------------------------------------------------------------
// The ".cpp" file
// ---------------------------------------------------------------------------------------

// Whether list holds name with exactly its characters: C++ tells names apart by case.
bool HoldsExactly(const std::vector<std::u16string> &list, const std::u16string &name)
{
    for (const std::u16string &known : list)
        if (known == name) return true;
    return false;
}

void WriteFunctionTables(OUTPUT_FILE &out, const FUNCTION_NAMES &names)
{
    const bool any = !names.user.empty() || !names.compare.empty();
    for (const std::u16string &name : names.user)
        out.Print("extern EVENT_TYPE %s(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE);\r\n", name.c_str());
    for (const std::u16string &name : names.compare)
        out.Print("extern int %s(void *, void *);\r\n", name.c_str());
    if (any) out.Print("\r\n");
    // A user function and a compare function of one name share its name array: a second
    // array of the same name would not compile.
    for (const std::u16string &name : names.user)
    {
        out.Print("static TRV_ICHAR _%s[] = { ", name.c_str());
        out.PrintCharacters(name);
        out.Print("0 };\r\n");
    }
    for (const std::u16string &name : names.compare)
    {
        if (HoldsExactly(names.user, name)) continue;
        out.Print("static TRV_ICHAR _%s[] = { ", name.c_str());
        out.PrintCharacters(name);
        out.Print("0 };\r\n");
    }
    if (any) out.Print("\r\n");
    out.Print("static UI_ITEM _userTable[] =\r\n");
    out.Print("{\r\n");
    // Such a name is then two overloads: each row picks its own by the function's type.
    for (const std::u16string &name : names.user)
        if (HoldsExactly(names.compare, name))
            out.Print("\t{ 0, TRV_VOIDF(static_cast<EVENT_TYPE (*)(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE)>(%s)), "
                      "_%s, 0 },\r\n",
                      name.c_str(), name.c_str());
        else
            out.Print("\t{ 0, TRV_VOIDF(%s), _%s, 0 },\r\n", name.c_str(), name.c_str());
    for (const std::u16string &name : names.compare)
        if (HoldsExactly(names.user, name))
            out.Print("\t{ 0, TRV_VOIDF(static_cast<int (*)(void *, void *)>(%s)), _%s, 0 },\r\n", name.c_str(),
                      name.c_str());
        else
            out.Print("\t{ 0, TRV_VOIDF(%s), _%s, 0 },\r\n", name.c_str(), name.c_str());
    out.Print("\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n");
    out.Print("};\r\n");
    out.Print("UI_ITEM *UI_WINDOW_OBJECT::userTable = _userTable;\r\n\r\n");
}

void WriteObjectTable(OUTPUT_FILE &out, const UI_ITEM *objectTable, REFUSALS &refusals)
{
    out.Print("static UI_ITEM _objectTable[] =\r\n");
    out.Print("{\r\n");
    for (const UI_ITEM *row = objectTable; row && row->value != ID_END; ++row)
    {
        if (row->flags == 0 || !CheckClass(objectTable, *row, refusals)) continue;
        const std::u16string shortName = TWB_ShortClassName(row->text);
        out.Print("\t{ ID_%s, TRV_VOIDF(%s::New), %s::_className, 0 },\r\n", shortName.c_str(), row->text,
                  row->text);
    }
    out.Print("\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n");
    out.Print("};\r\n");
    out.Print("UI_ITEM *UI_WINDOW_OBJECT::objectTable = _objectTable;\r\n\r\n");
}

// ---------------------------------------------------------------------------------------
// The objects of the resource file
// ---------------------------------------------------------------------------------------

bool WriteDeriveTable(TRV_STORAGE *file, const UI_ITEM *objectTable)
{
    if (file->ChangeDirectory(u"~") != 0) return false;
    TRV_STORED_OBJECT table(file, DERIVE_TABLE, 0, REPLACE);
    bool written = table.error == 0;
    for (const UI_ITEM *row = objectTable; written && row && row->value != ID_END; ++row)
    {
        if (!IsMarkedDerived(*row)) continue;
        written = table.WriteInt16(row->value) == 2 && table.WriteInt16(BaseId(objectTable, *row)) == 2 &&
                  table.WriteText(row->text) > 0;
    }
    return written && table.WriteInt16(ID_END) == 2 && table.error == 0;
}

bool WriteDerivedObjects(TRV_STORAGE *file, const UI_ITEM *objectTable, REFUSALS &refusals)
{
    if (file->ChangeDirectory(u"~") != 0 || !EnterLevels(file, HPP_DIRECTORY, true)) return false;
    TRV_STORED_OBJECT constants(file, DERIVED_OBJECTS, 0, REPLACE);
    bool written = constants.error == 0;
    for (const UI_ITEM *row = objectTable; written && row && row->value != ID_END; ++row)
    {
        if (!IsMarkedDerived(*row) || !CheckClass(objectTable, *row, refusals)) continue;
        const std::u16string shortName = TWB_ShortClassName(row->text);
        // An identifier of 32 characters at most: the line always fits.
        TRV_ICHAR line[96];
        FormatPlainText(line, 96, u"const TRV_USER_OBJECTID ID_%-24s = %04d;", shortName.c_str(),
                        static_cast<int>(row->value));
        written = constants.WriteText(line) > 0;
    }
    return written && constants.WriteText(nullptr) > 0 && constants.error == 0;
}

// ---------------------------------------------------------------------------------------
// The ".hpp" file
// ---------------------------------------------------------------------------------------

bool IsControlChar(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Whether a header line may be printed; the name it declares (or the line) goes to
// refusals when not. A line "const TYPE NAME = ..." declares NAME of type TYPE, and both
// are printed as C++ names; declared holds the names the resource's lines declared
// before, and a second declaration of one would not compile.
bool CheckHeaderLine(const std::u16string &line, std::vector<std::u16string> &declared, REFUSALS &refusals)
{
    std::u16string shown = line;
    bool printable = true;
    for (char16_t &c : shown)
        if (IsControlChar(c))
        {
            c = u' ';
            printable = false;
        }
    constexpr std::u16string_view CONST_WORD = u"const ";
    if (shown.compare(0, CONST_WORD.size(), CONST_WORD) == 0)
    {
        const std::size_t typeStart = CONST_WORD.size();
        const std::size_t typeEnd = shown.find(u' ', typeStart);
        const std::size_t equals = shown.find(u'=', typeStart);
        const std::u16string type = shown.substr(
            typeStart, typeEnd == std::u16string::npos ? std::u16string::npos : typeEnd - typeStart);
        std::u16string name;
        if (typeEnd != std::u16string::npos && equals != std::u16string::npos && equals > typeEnd)
        {
            name = shown.substr(typeEnd + 1, equals - typeEnd - 1);
            while (!name.empty() && name.back() == u' ')
                name.pop_back();
            while (!name.empty() && name.front() == u' ')
                name.erase(0, 1);
        }
        if (!refusals.Check(type) || !refusals.Check(name)) return false;
        if (printable)
        {
            if (std::find(declared.begin(), declared.end(), name) != declared.end())
            {
                refusals.Add(name);
                return false;
            }
            declared.push_back(name);
        }
    }
    if (!printable) refusals.Add(shown);
    return printable;
}

// Whether the source can include its header by name: a name in quotes holds no quote and
// no line end (nor any other control character). The name goes to refusals, its control
// characters shown as blanks, when not.
bool CheckHeaderName(const std::u16string &name, REFUSALS &refusals)
{
    std::u16string shown = name;
    bool fits = true;
    for (char16_t &c : shown)
        if (c == u'"' || IsControlChar(c))
        {
            if (c != u'"') c = u' ';
            fits = false;
        }
    if (!fits) refusals.Add(shown);
    return fits;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Generating
// ---------------------------------------------------------------------------------------

int TWB_GenerateSource(TRV_STORAGE *file, UI_ITEM *objectTable, const std::u16string &path,
                       TWB_SOURCE_LISTENER &listener)
{
    if (!file) return 0;
    const std::unique_ptr<OUTPUT_FILE> output = OpenOutput(*file, path, listener);
    if (!output) return 0;
    OUTPUT_FILE &out = *output;
    listener.Begin(false);
    REFUSALS refusals;
    const bool errorBefore = file->error != 0;

    out.Print("#include <ui_win.hpp>\r\n");
    out.Print("#define USE_DERIVED_OBJECTS\r\n");
    std::u16string header = path;
    TRV_PATH_NAMES::SetExtension(header, u".hpp");
    // A source that cannot include its header is written all the same, but never counts as
    // written: it would not compile.
    const std::u16string headerName = TRV_PATH_NAMES::SplitName(header).fileName;
    const bool includable = CheckHeaderName(headerName, refusals);
    if (includable) out.PrintFileName("#include \"%s\"\r\n", headerName);
    out.Print("void t_jump_dummy(void) { }   // Bug fix for broken linkers.\r\n\r\n");

    const std::vector<std::u16string> windows = Entries(file, CPP_DIRECTORY, true);
    WriteFunctionTables(out, CollectFunctions(file, windows, listener, refusals));
    MarkUsedClasses(file, objectTable, windows, listener);
    WriteObjectTable(out, objectTable, refusals);

    bool written = true;
    if (!WriteDeriveTable(file, objectTable))
    {
        listener.Failed(DERIVE_TABLE);
        written = false;
    }
    if (!WriteDerivedObjects(file, objectTable, refusals))
    {
        listener.Failed(DERIVED_OBJECTS);
        written = false;
    }
    // A write that failed here leaves its error in the resource file: the writes that
    // follow (the header's, the save's) would all fail with it.
    if (!written && !errorBefore) file->error = 0;

    refusals.Tell(listener);
    listener.End();
    if (!out.Close())
    {
        listener.Failed(path);
        written = false;
    }
    return written && includable ? 1 : 0;
}

int TWB_GenerateHeader(TRV_STORAGE_VIEW *file, const std::u16string &path, TWB_SOURCE_LISTENER &listener)
{
    if (!file) return 0;
    const std::unique_ptr<OUTPUT_FILE> output = OpenOutput(*file, path, listener);
    if (!output) return 0;
    OUTPUT_FILE &out = *output;
    listener.Begin(true);
    REFUSALS refusals;
    for (const std::u16string &resource : Entries(file, HPP_DIRECTORY, false))
    {
        if (!refusals.Check(resource, true)) continue;
        listener.Reading(true, resource.c_str());
        out.Print("#if defined(USE_%s)\r\n", resource.c_str());
        std::vector<std::u16string> declared;
        ForEachText(file, std::u16string(HPP_DIRECTORY) + u"~" + resource,
                    [&](const std::u16string &line)
                    {
                        if (CheckHeaderLine(line, declared, refusals)) out.Print("%s\r\n", line.c_str());
                    });
        out.Print("#endif\r\n\r\n");
    }
    file->ChangeDirectory(HPP_DIRECTORY);
    refusals.Tell(listener);
    listener.End();
    if (!out.Close())
    {
        listener.Failed(path);
        return 0;
    }
    return 1;
}
