// Building a description's resources into a storage with the library's own classes.
//
// Sections:
//   MAKER            what a class's maker reads its attributes through
//   CLASS_ROW        the table of classes (classes.cpp)
//   Building         BuildResources, ReadDescriptionFile, BuildDescriptionFiles
#pragma once

#include "tools/service_files/description.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TRV_STORAGE;
class UI_WINDOW_OBJECT;

// [SECTION] MAKER

// What the makers of one build share: the display being built and the names the
// description defines.
struct BUILD_STATE
{
    DISPLAY display = DISPLAY::TEXT;
    std::map<std::string, std::int16_t> helpContexts; // help topic name -> context
    // Number ids of the top-level window being built -> the line that gave it.
    std::map<std::uint16_t, int> numberIds;
    // The top-level window being built: its second word is its name, not a text.
    const NODE *resource = nullptr;
};

// One object line handed to its class's maker. Every read marks the attribute as used;
// an attribute no maker read is an error afterwards.
class MAKER
{
public:
    MAKER(const NODE &node, BUILD_STATE &state) : node(node), state(state) {}

    const NODE &node;
    BUILD_STATE &state;

    const ATTRIBUTE *Get(const char *name) const { return node.Attribute(name, state.display); }
    // The object's text: text= (or its variant), else the quoted word after the keyword;
    // fallback when neither is given.
    std::u16string Text(const char16_t *fallback = u"") const;
    std::u16string String(const char *name, const char16_t *fallback = u"") const;
    bool Has(const char *name) const { return Get(name) != nullptr; }
    std::int16_t Int16(const char *name, std::int16_t fallback) const;
    std::uint16_t UInt16(const char *name, std::uint16_t fallback) const;
    std::int32_t Int32(const char *name, std::int32_t fallback) const;
    double Real(const char *name, double fallback) const;
    // The flags of word prefix ("BTF_") given as name=, else fallback.
    std::uint16_t Flags(const char *name, const char *prefix, std::uint16_t fallback = 0) const;
    // Both numbers of name=A,B, when given.
    bool Pair(const char *name, std::int16_t &first, std::int16_t &second) const;
    // at= and size= as a constructor takes them (left, top, width, height).
    std::int16_t Left() const;
    std::int16_t Top() const;
    std::int16_t Width(std::int16_t fallback) const;
    std::int16_t Height(std::int16_t fallback) const;
    // The common flag words, as the constructors take them.
    std::uint16_t ObjectFlags() const { return Flags("objf", "OBJF_"); }
    std::uint16_t AdvancedFlags() const { return Flags("obja", "OBJA_"); }

    // Builds a child line of this node (for the classes that take their children
    // themselves); null for a line that is no object (a constraint).
    UI_WINDOW_OBJECT *BuildChild(const NODE &child) const;
    [[noreturn]] void Fail(const std::string &message) const { node.Fail(message); }
};

// [SECTION] CLASS_ROW

enum class CHILDREN
{
    NONE, // takes no nested lines
    ADD,  // each nested line is made and added with the class's AddObject
    OWN   // the maker makes its nested lines itself
};

struct CLASS_ROW
{
    const char *keyword;
    std::int16_t classId; // the id written before the object's record
    CHILDREN children;
    UI_WINDOW_OBJECT *(*make)(const MAKER &in);
};

// The row of keyword, or null.
const CLASS_ROW *FindClass(const std::string &keyword);

// Makes the object of one line with its row's maker, sets the attributes every object
// has, makes and adds its children, and checks that every attribute was read.
UI_WINDOW_OBJECT *BuildObject(const NODE &node, BUILD_STATE &state);

// [SECTION] Building

// Stores every resource of the description for display into storage, whose root is its
// current directory. Throws DESCRIPTION_ERROR.
void BuildResources(const std::vector<std::unique_ptr<NODE>> &resources, DISPLAY display, TRV_STORAGE &storage);

// Reads a description file and appends its resources; false after a message on standard
// error when the file cannot be read. Throws DESCRIPTION_ERROR.
bool ReadDescriptionFile(const std::string &description, std::vector<std::unique_ptr<NODE>> &resources);

// Reads the description files of one resource file (NAME.txt and its parts NAME.PART.txt,
// the resources of each in turn), builds them for both displays and writes
// OUTPUT_DIRECTORY/NAME.t_t and NAME.trv, each only when its content changed. 0 on
// success; 1 after a message on standard error.
int BuildDescriptionFiles(const std::vector<std::string> &descriptions, const std::string &outputDirectory);
