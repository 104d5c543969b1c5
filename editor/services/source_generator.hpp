// The source generator: the ".cpp" and ".hpp" files an application compiles in to load
// the resources of a resource file. It never looks at windows: it reads the fragments
// the writers of resources leave in the file and the object table in force, and it
// writes two objects of its own into the file.
//
// What it reads (stored strings are 16-bit, integers little-endian):
//   "~UI_CPP~<window>~OBJECTID"          i16 class ids of the classes the window uses, 0
//   "~UI_CPP~<window>~USER_FUNCTION"     names of the window's user functions, ""
//   "~UI_CPP~<window>~COMPARE_FUNCTION"  names of its compare functions, ""
//   "~UI_HPP~<resource>"                 lines of the header, ""
// What it writes into the file:
//   "~DERIVE_TABLE"        per used derived class (id 3500 and up): i16 id, i16 base id,
//                          its name; then i16 -1
//   "~UI_HPP~DERIVED_OBJECTS"  a constant line per used derived class, then ""
//
// Everything it prints into C++ is checked first: a name (user or compare function,
// class, resource, the constant a header line declares) that is no C++ identifier of at
// most 32 characters, or a function's name that the source takes for its own
// ("t_jump_dummy", "userTable" and "objectTable", whose name arrays would be its tables,
// and the macros, types and constant it writes), or a derived class whose constant another class has (a library class of its
// short name, an earlier derived class), or a constant that a resource's lines declared
// before, is left out and handed to the listener, and a header line with a control
// character in it is left out. So is the include of a header whose name holds a quote or
// a line end, handed to the listener, and the run answers 0: the source cannot compile
// without it. A write that fails (the output file, the objects
// in the resource file) is handed to the listener too, and the run answers 0; so is an
// output file that is the resource file itself (a file named app.cpp, or a link to it),
// which is never written. An output file takes its place whole or not at all: it is
// written beside the old one under a temporary name and renamed over it once it is on
// the disk, so a write that fails leaves the old file as it was (with its permission
// bits, which the new one keeps). A path that is a symbolic link stays one, and the file
// it leads to is replaced so; where no file can be made beside it, a file is written in
// place.
//
// The generator is a library of plain functions over a storage and an object table: the
// storage service calls it for its two requests, and a tool or a test can run it over
// any resource file.
//
// Sections:
//   Listener         what the generator tells its caller while it runs
//   Names            identifiers, short class names, output paths
//   Wide output      OpenWideFile, PrintWide
//   Generating       TWB_GenerateSource, TWB_GenerateHeader
#pragma once

#include "foundation/text/ichar.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TRV_STORAGE;
class TRV_STORAGE_VIEW;
struct UI_ITEM;

// ---------------------------------------------------------------------------------------
// Listener
// ---------------------------------------------------------------------------------------

class TWB_SOURCE_LISTENER
{
public:
    virtual ~TWB_SOURCE_LISTENER() = default;

    // The output file is open and the work on it begins (header: the ".hpp" file).
    virtual void Begin(bool header) { (void)header; }
    // The window directory (".cpp") or header object (".hpp") being read.
    virtual void Reading(bool header, const TRV_ICHAR *entry)
    {
        (void)header;
        (void)entry;
    }
    // The work on the file is over, written or not.
    virtual void End() {}
    // The names that are no C identifiers and were left out, each once, in the order met.
    virtual void Refused(const std::vector<std::u16string> &names) { (void)names; }
    // What could not be written: the path of an output file, or the name of an object of
    // the resource file.
    virtual void Failed(const std::u16string &what) { (void)what; }
};

// ---------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------

// The longest name the generator prints.
inline constexpr std::size_t TWB_MAX_IDENTIFIER = 32;

// [A-Za-z_][A-Za-z0-9_]*, at most TWB_MAX_IDENTIFIER characters, and no C++ keyword.
bool TWB_IsIdentifier(std::u16string_view name);
// The same without the keyword rule: a name the sources print only as part of a longer
// one ("USE_" and a window's name).
bool TWB_IsIdentifierShaped(std::u16string_view name);

// Whether name is that of the object the ".cpp" file's generation writes into "~UI_HPP"
// itself ("DERIVED_OBJECTS"), where every window and message table keeps its constants
// under its own name: a window of that name would lose its constants to it.
bool TWB_IsGeneratedHeaderName(std::u16string_view name);

// Whether the directory of file's root (such as "~UI_MESSAGE") holds an entry name: a
// resource of that kind whose constants "~UI_HPP" keeps under the same name as any other
// resource's. The directory changed to is left current.
bool TWB_HoldsResourceNamed(TRV_STORAGE_VIEW *file, const TRV_ICHAR *directory, const TRV_ICHAR *name);

// A class name without "UIW_" or else "UI_" in front (exact characters).
std::u16string TWB_ShortClassName(std::u16string_view className);

// The path of an output file of a resource file: its directory and file name with the
// extension (".cpp" or ".hpp") in place of its own. Names keep their case.
std::u16string TWB_OutputPath(const TRV_STORAGE_VIEW &file, std::u16string_view extension);

// ---------------------------------------------------------------------------------------
// Wide output
// ---------------------------------------------------------------------------------------

// Opens the file of a 16-bit path (host form of the path) with the C library's mode;
// null when it cannot be opened.
std::FILE *OpenWideFile(const TRV_ICHAR *path, const char *mode);

// Prints format (the generator's own, with up to three "%s") with the three texts, each
// in the code page of the character map, whole; a null text prints nothing. The result
// of the print: negative when it failed.
int PrintWide(std::FILE *stream, const char *format, const TRV_ICHAR *text1 = nullptr,
              const TRV_ICHAR *text2 = nullptr, const TRV_ICHAR *text3 = nullptr);

// ---------------------------------------------------------------------------------------
// Generating
// ---------------------------------------------------------------------------------------

// Writes the ".cpp" file at path from file's "~UI_CPP" and objectTable (may be null: no
// classes), marks in objectTable's flag words the classes some window uses (the marks
// stay), and writes "DERIVE_TABLE" and "DERIVED_OBJECTS" into file. Every line ends with
// a carriage return and a line feed. 1 when everything was written; 0 when anything
// could not be (listener.Failed says what) or the header's name cannot be included
// (listener.Refused has it). "~UI_HPP" is the current directory after it.
int TWB_GenerateSource(TRV_STORAGE *file, UI_ITEM *objectTable, const std::u16string &path,
                       TWB_SOURCE_LISTENER &listener);

// Writes the ".hpp" file at path from the objects of file's "~UI_HPP", in directory
// order. 1 when written; 0 when not. "~UI_HPP" is the current directory after it.
int TWB_GenerateHeader(TRV_STORAGE_VIEW *file, const std::u16string &path, TWB_SOURCE_LISTENER &listener);
