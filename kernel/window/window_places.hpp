// Where windows live in resource files: the record of a window stored by name, opened for
// reading, and the walks through '~'-separated directory levels that storing a window
// and its language variants make.
//
// A window stored by name is the object of that name in directory "~UIW_WINDOW" of its
// resource file, or in the object path the name gives ("file.dat~dir~MAIN").
#pragma once

#include "foundation/storage/path_names.hpp"
#include "foundation/text/ichar.hpp"
#include "kernel/window/minicell_ratios.hpp"

#include <memory>
#include <string>
#include <string_view>

class TRV_STORAGE_VIEW;
class TRV_STORED_OBJECT_VIEW;
struct UI_ITEM;

// The directory of windows stored by name.
inline constexpr TRV_ICHAR UI_WINDOW_DIRECTORY[] = u"~UIW_WINDOW";

// The stored record of a window named by a full resource name, open for reading while
// this lives.
class UI_STORED_WINDOW
{
public:
    // Splits name; opens "<directory>/<file>.dat" read-only when file is null; makes the
    // name's object path the file's current directory, or "~UIW_WINDOW" when the name
    // has none or it cannot be entered; and opens the object named after the window
    // there. object is null when any step failed.
    UI_STORED_WINDOW(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file);
    // Closes the object, then a file opened here.
    ~UI_STORED_WINDOW();
    UI_STORED_WINDOW(const UI_STORED_WINDOW &) = delete;
    UI_STORED_WINDOW &operator=(const UI_STORED_WINDOW &) = delete;

    TRV_NAME_PARTS parts;
    std::u16string objectName;
    TRV_STORAGE_VIEW *file = nullptr;         // the one given or opened; null when none opened
    TRV_STORED_OBJECT_VIEW *object = nullptr; // the window's record at its start

private:
    std::unique_ptr<TRV_STORAGE_VIEW> openedFile;
    std::unique_ptr<TRV_STORED_OBJECT_VIEW> openedObject;
};

// Where the read of a window read in two steps stopped (UIW_WINDOW::ReadRest goes on
// from there): the window's name and file, the tables and ratios it is read with, and the
// first member left.
struct UI_RECORD_REST
{
    std::u16string name;
    TRV_STORAGE_VIEW *file = nullptr; // null: the file the name gives
    UI_ITEM *objectTable = nullptr;
    UI_ITEM *userTable = nullptr;
    UI_MINICELL_RATIOS ratios;
    std::uint32_t position = 0; // of that member's class id in the record
    std::int16_t index = 0;     // its index among the members
    std::int16_t count = 0;     // the members in all
};

// The object name of a window stored by name: the text after the last '~' of the name,
// or its file name when there is none ("MAIN" names the window MAIN).
std::u16string WindowObjectName(const TRV_NAME_PARTS &parts);

// The resource file a name gives: its directory and file name with the extension ".dat"
// in place of any other.
std::u16string WindowFilePath(const TRV_NAME_PARTS &parts);

// Whether every '~'-separated level of path is a name an entry can have: no empty level,
// no "." or "..". Paths made from names that callers and files give are checked with it,
// so that they never climb out of the directory they start in.
bool IsLevelPath(std::u16string_view path);

// Enters path in storage level by level: from the root when it starts with '~', else
// from the current directory. With create, each missing level is made (the storage must
// be open for change). False when a level could not be entered; the current directory is
// then somewhere on the way.
bool EnterLevels(TRV_STORAGE_VIEW *storage, std::u16string_view path, bool create);
