// The source generator over resource files that the test writes with the library's own
// window store: the ".cpp" and ".hpp" text byte for byte, "DERIVE_TABLE" and
// "DERIVED_OBJECTS", the edge cases of the names and tables, the refusal of names that
// are no C identifiers, writes that fail, and the generated sources compiled against
// ui_win.hpp.
#include "editor/services/source_generator.hpp"

#include "controls/button.hpp"
#include "controls/string.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/window.hpp"
#include "tests/foundation/storage/scratch_directory.hpp"
#include "tests/foundation/text/other_digits_locale.hpp"
#include "tests/kernel/window/window_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr std::uint16_t CREATE = TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE;

std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

// What the generator told.
class RECORDING_LISTENER : public TWB_SOURCE_LISTENER
{
public:
    void Begin(bool header) override { events.push_back(header ? "begin hpp" : "begin cpp"); }
    void Reading(bool, const TRV_ICHAR *entry) override { events.push_back("reading " + Narrow(entry)); }
    void End() override { events.push_back("end"); }
    void Refused(const std::vector<std::u16string> &names) override
    {
        for (const std::u16string &name : names)
            refused.push_back(Narrow(name));
    }
    void Failed(const std::u16string &what) override { failed.push_back(Narrow(what)); }

    std::vector<std::string> events, refused, failed;
};

// A field, button or derived button of a stored window.
struct MEMBER
{
    enum KIND
    {
        FIELD,
        BUTTON
    } kind;
    const TRV_ICHAR *stringId;
    std::uint16_t numberId;
    const TRV_ICHAR *userFunction; // null: none
    std::int16_t classId;          // 0: the class's own
};

class SourceGeneratorTest : public SCRATCH_DIRECTORY_TEST
{
protected:
    void SetUp() override
    {
        SCRATCH_DIRECTORY_TEST::SetUp();
        file = std::make_unique<TRV_STORAGE>(Path16("app.dat").c_str(), CREATE);
        ASSERT_EQ(file->error, 0);
    }
    void TearDown() override
    {
        file.reset();
        SCRATCH_DIRECTORY_TEST::TearDown();
    }

    // Stores a window by name with the test's object table, as the window editor does.
    void StoreWindow(const TRV_ICHAR *name, const TRV_ICHAR *compareFunction,
                     const std::vector<MEMBER> &members)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        if (compareFunction) window.compareFunctionName = DuplicateText(compareFunction);
        for (const MEMBER &member : members)
        {
            UI_WINDOW_OBJECT *object =
                member.kind == MEMBER::FIELD
                    ? static_cast<UI_WINDOW_OBJECT *>(new UIW_STRING(1, 1, 20, u"", 20))
                    : new UIW_BUTTON(1, 3, 10, u"OK", 0, 0);
            object->SetNumberId(member.numberId);
            object->SetStringId(member.stringId);
            if (member.userFunction) object->userCallbackName = DuplicateText(member.userFunction);
            if (member.classId) object->objectId = member.classId;
            window.AddObject(object);
        }
        window.WriteObject(name, file.get(), nullptr, table, nullptr);
        ASSERT_EQ(file->error, 0);
    }

    // The sample of the tests: two windows, one of them with a derived button.
    void StoreSample()
    {
        StoreWindow(u"MAIN", u"SortRows",
                    {{MEMBER::FIELD, u"NAME_FIELD", 1, u"CheckName", 0},
                     {MEMBER::BUTTON, u"OK_BUTTON", 2, nullptr, 0},
                     {MEMBER::BUTTON, u"MINE", 3, u"Pressed", 3500}});
        StoreWindow(u"OTHER", u"SortRows", {{MEMBER::FIELD, u"OTHER_FIELD", 1, u"checkname", 0}});
    }

    int Source() { return TWB_GenerateSource(file.get(), table, Path16("app.cpp"), listener); }
    int Header() { return TWB_GenerateHeader(file.get(), Path16("app.hpp"), listener); }

    // The stored strings of an object of the resource file.
    std::vector<std::string> Lines(const TRV_ICHAR *path)
    {
        std::vector<std::string> lines;
        TRV_STORED_OBJECT_VIEW object(file.get(), path);
        EXPECT_EQ(object.error, 0) << Narrow(path);
        for (;;)
        {
            TRV_ICHAR *text = nullptr;
            if (object.ReadNewText(text) <= 0) break;
            lines.push_back(text ? Narrow(text) : "");
            const bool last = !text;
            delete[] text;
            if (last) break;
        }
        return lines;
    }

    // "DERIVE_TABLE" as {id, base id, name} and the closing -1.
    std::vector<std::string> DeriveTable()
    {
        std::vector<std::string> rows;
        TRV_STORED_OBJECT_VIEW object(file.get(), u"~DERIVE_TABLE");
        EXPECT_EQ(object.error, 0);
        for (;;)
        {
            std::int16_t id = 0, base = 0;
            if (object.ReadInt16(id) != 2) break;
            if (id == -1)
            {
                rows.push_back("end");
                break;
            }
            TRV_ICHAR *name = nullptr;
            object.ReadInt16(base);
            object.ReadNewText(name);
            rows.push_back(std::to_string(id) + " " + std::to_string(base) + " " +
                           (name ? Narrow(name) : ""));
            delete[] name;
        }
        return rows;
    }

    WINDOW_STATICS statics;
    std::unique_ptr<TRV_STORAGE> file;
    RECORDING_LISTENER listener;
    UI_ITEM table[6] = {
        {ID_BUTTON, TRV_VOIDF(UIW_BUTTON::New), UIW_BUTTON::_className, 0},
        {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
        {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
        {3500, TRV_VOIDF(UIW_BUTTON::New), u"MY_BUTTON", 0},
        {3501, TRV_VOIDF(UIW_STRING::New), u"UNUSED_FIELD", 0},
        {ID_END, nullptr, nullptr, 0},
    };
};

std::string HeaderLine(const std::string &name, const std::string &hex)
{
    return "const TRV_NUMBERID " + name + std::string(32 - name.size(), ' ') + " = 0x" + hex + ";\r\n";
}

// ---------------------------------------------------------------------------------------
// The output, byte for byte
// ---------------------------------------------------------------------------------------

TEST_F(SourceGeneratorTest, TheSourceOfTwoWindowsWithADerivedClass)
{
    StoreSample();
    ASSERT_EQ(Source(), 1);
    EXPECT_EQ(Content("app.cpp"),
              "#include <ui_win.hpp>\r\n"
              "#define USE_DERIVED_OBJECTS\r\n"
              "#include \"app.hpp\"\r\n"
              "void t_jump_dummy(void) { }   // Bug fix for broken linkers.\r\n"
              "\r\n"
              "extern EVENT_TYPE CheckName(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE);\r\n"
              "extern EVENT_TYPE Pressed(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE);\r\n"
              "extern int SortRows(void *, void *);\r\n"
              "\r\n"
              "static TRV_ICHAR _CheckName[] = { 'C','h','e','c','k','N','a','m','e',0 };\r\n"
              "static TRV_ICHAR _Pressed[] = { 'P','r','e','s','s','e','d',0 };\r\n"
              "static TRV_ICHAR _SortRows[] = { 'S','o','r','t','R','o','w','s',0 };\r\n"
              "\r\n"
              "static UI_ITEM _userTable[] =\r\n"
              "{\r\n"
              "\t{ 0, TRV_VOIDF(CheckName), _CheckName, 0 },\r\n"
              "\t{ 0, TRV_VOIDF(Pressed), _Pressed, 0 },\r\n"
              "\t{ 0, TRV_VOIDF(SortRows), _SortRows, 0 },\r\n"
              "\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n"
              "};\r\n"
              "UI_ITEM *UI_WINDOW_OBJECT::userTable = _userTable;\r\n"
              "\r\n"
              "static UI_ITEM _objectTable[] =\r\n"
              "{\r\n"
              "\t{ ID_BUTTON, TRV_VOIDF(UIW_BUTTON::New), UIW_BUTTON::_className, 0 },\r\n"
              "\t{ ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0 },\r\n"
              "\t{ ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0 },\r\n"
              "\t{ ID_MY_BUTTON, TRV_VOIDF(MY_BUTTON::New), MY_BUTTON::_className, 0 },\r\n"
              "\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n"
              "};\r\n"
              "UI_ITEM *UI_WINDOW_OBJECT::objectTable = _objectTable;\r\n"
              "\r\n");
    // The marks of the used classes stay; the unused derived class has none.
    EXPECT_EQ(table[0].flags, ID_BUTTON);
    EXPECT_EQ(table[3].flags, 3500);
    EXPECT_EQ(table[4].flags, 0);
    // The derived class is built from the button: the first row with its creator.
    EXPECT_EQ(DeriveTable(), (std::vector<std::string>{"3500 2 MY_BUTTON", "end"}));
    EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"),
              (std::vector<std::string>{"const TRV_USER_OBJECTID ID_MY_BUTTON                = 3500;", ""}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin cpp", "reading MAIN", "reading OTHER",
                                                         "reading MAIN", "reading OTHER", "end"}));
    EXPECT_TRUE(listener.refused.empty());
    EXPECT_TRUE(listener.failed.empty());
}

TEST_F(SourceGeneratorTest, TheHeaderListsTheHeaderObjectsInDirectoryOrder)
{
    StoreSample();
    ASSERT_EQ(Source(), 1);
    ASSERT_EQ(Header(), 1);
    EXPECT_EQ(Content("app.hpp"), "#if defined(USE_MAIN)\r\n" + HeaderLine("NAME_FIELD", "0001") +
                                      HeaderLine("OK_BUTTON", "0002") + HeaderLine("MINE", "0003") +
                                      "#endif\r\n"
                                      "\r\n"
                                      "#if defined(USE_OTHER)\r\n" +
                                      HeaderLine("OTHER_FIELD", "0001") +
                                      "#endif\r\n"
                                      "\r\n"
                                      "#if defined(USE_DERIVED_OBJECTS)\r\n"
                                      "const TRV_USER_OBJECTID ID_MY_BUTTON                = 3500;\r\n"
                                      "#endif\r\n"
                                      "\r\n");
    EXPECT_EQ(listener.events.back(), "end");
}

TEST_F(SourceGeneratorTest, AFileWithoutWindowsHasEmptyTables)
{
    ASSERT_EQ(Source(), 1);
    EXPECT_EQ(Content("app.cpp"), "#include <ui_win.hpp>\r\n"
                                  "#define USE_DERIVED_OBJECTS\r\n"
                                  "#include \"app.hpp\"\r\n"
                                  "void t_jump_dummy(void) { }   // Bug fix for broken linkers.\r\n"
                                  "\r\n"
                                  "static UI_ITEM _userTable[] =\r\n"
                                  "{\r\n"
                                  "\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n"
                                  "};\r\n"
                                  "UI_ITEM *UI_WINDOW_OBJECT::userTable = _userTable;\r\n"
                                  "\r\n"
                                  "static UI_ITEM _objectTable[] =\r\n"
                                  "{\r\n"
                                  "\t{ ID_END, TRV_NULLP(void), TRV_NULLP(TRV_ICHAR), 0 }\r\n"
                                  "};\r\n"
                                  "UI_ITEM *UI_WINDOW_OBJECT::objectTable = _objectTable;\r\n"
                                  "\r\n");
    EXPECT_EQ(DeriveTable(), std::vector<std::string>{"end"});
    EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"), std::vector<std::string>{""});
    ASSERT_EQ(Header(), 1);
    EXPECT_EQ(Content("app.hpp"), "#if defined(USE_DERIVED_OBJECTS)\r\n#endif\r\n\r\n");
}

// ---------------------------------------------------------------------------------------
// Names and tables
// ---------------------------------------------------------------------------------------

TEST_F(SourceGeneratorTest, ADerivedIdPrintsWithFourDigitsAndAShortNameIsPadded)
{
    struct CASE
    {
        std::int16_t id;
        const TRV_ICHAR *name;
        const char *line;
    } cases[] = {
        {3500, u"UIW_FANCY", "const TRV_USER_OBJECTID ID_FANCY                    = 3500;"},
        {12, u"UI_GEOMETRY_EXTRA", nullptr}, // below 3500: no derived class
        {3612, u"PLAIN_CLASS_WITH_A_LONG_NAME_X",
         "const TRV_USER_OBJECTID ID_PLAIN_CLASS_WITH_A_LONG_NAME_X = 3612;"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        UI_ITEM rows[] = {
            {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
            {c.id, TRV_VOIDF(UIW_WINDOW::New), c.name, 0},
            {ID_END, nullptr, nullptr, 0},
        };
        std::copy(std::begin(rows), std::end(rows), table);
        StoreWindow(u"MAIN", nullptr, {{MEMBER::FIELD, u"F", 1, nullptr, c.id}});
        ASSERT_EQ(Source(), 1);
        if (c.line)
            EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"), (std::vector<std::string>{c.line, ""}));
        else
            EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"), std::vector<std::string>{""});
    }
    EXPECT_EQ(TWB_ShortClassName(u"UIW_BUTTON"), u"BUTTON");
    EXPECT_EQ(TWB_ShortClassName(u"UI_GEOMETRY_MANAGER"), u"GEOMETRY_MANAGER");
    EXPECT_EQ(TWB_ShortClassName(u"uiw_BUTTON"), u"uiw_BUTTON");
}

// A locale of other digits shows numbers with them on the screen; a compiler reads the
// generated constants only in plain ones.
TEST_F(SourceGeneratorTest, ADerivedIdIsWrittenInPlainDigitsWhateverTheLocale)
{
    StoreSample();
    OTHER_DIGITS_LOCALE digits;
    ASSERT_EQ(Source(), 1);
    EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"),
              (std::vector<std::string>{"const TRV_USER_OBJECTID ID_MY_BUTTON                = 3500;", ""}));
}

TEST_F(SourceGeneratorTest, WindowDirectoriesWithoutTheirObjectsGiveNothing)
{
    file->MakeDirectory(u"~UI_CPP");
    file->MakeDirectory(u"~UI_CPP~EMPTY");
    {
        TRV_STORED_OBJECT ids(file.get(), u"~UI_CPP~EMPTY~OBJECTID", 0, CREATE);
        ids.WriteInt16(ID_STRING);
        ids.WriteInt16(0);
        ids.WriteInt16(ID_BUTTON); // after the end
    }
    ASSERT_EQ(Source(), 1);
    const std::string text = Content("app.cpp");
    EXPECT_EQ(text.find("extern"), std::string::npos);
    EXPECT_NE(text.find("\t{ ID_STRING,"), std::string::npos);
    EXPECT_EQ(text.find("\t{ ID_BUTTON,"), std::string::npos);
}

TEST_F(SourceGeneratorTest, AHeaderLineOfAnyLengthIsPrintedWhole)
{
    file->MakeDirectory(u"~UI_HPP");
    const std::u16string comment = u"// " + std::u16string(400, u'x');
    {
        TRV_STORED_OBJECT lines(file.get(), u"~UI_HPP~LONG", 0, CREATE);
        lines.WriteText(comment.c_str());
        lines.WriteText(nullptr);
    }
    ASSERT_EQ(Header(), 1);
    EXPECT_EQ(Content("app.hpp"), "#if defined(USE_LONG)\r\n" + Narrow(comment) + "\r\n#endif\r\n\r\n");
}

// ---------------------------------------------------------------------------------------
// Names that are no C identifiers
// ---------------------------------------------------------------------------------------

// A resource's name is printed only after "USE_": a keyword is a fine name there.
TEST_F(SourceGeneratorTest, AResourceNamedAsAKeywordKeepsItsBlock)
{
    file->MakeDirectory(u"~UI_HPP");
    {
        TRV_STORED_OBJECT lines(file.get(), u"~UI_HPP~delete", 0, CREATE);
        lines.WriteText(u"const TRV_NUMBERID GONE = 0x0001;");
        lines.WriteText(nullptr);
    }
    ASSERT_EQ(Header(), 1);
    EXPECT_EQ(Content("app.hpp"), "#if defined(USE_delete)\r\nconst TRV_NUMBERID GONE = 0x0001;\r\n#endif\r\n\r\n");
    EXPECT_TRUE(listener.refused.empty());
}

TEST_F(SourceGeneratorTest, IdentifiersAreLettersDigitsAndUnderscoresUpTo32)
{
    struct CASE
    {
        std::u16string name;
        bool identifier;
    } cases[] = {
        {u"a", true},
        {u"_x9", true},
        {std::u16string(32, u'A'), true},
        {std::u16string(33, u'A'), false},
        {u"", false},
        {u"9lives", false},
        {u"two words", false},
        {u"a-b", false},
        {u"f();x", false},
        {u"\u00c4rger", false},
        {u"\u0141x", false}, // its low byte is 'A'
        {u"class", false},
        {u"xor_eq", false},
        {u"Class", true},
        {u"classes", true},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(TWB_IsIdentifier(c.name), c.identifier) << Narrow(c.name);
}

TEST_F(SourceGeneratorTest, NamesThatAreNoIdentifiersAreLeftOutAndReported)
{
    UI_ITEM rows[] = {
        {ID_STRING, TRV_VOIDF(UIW_STRING::New), UIW_STRING::_className, 0},
        {ID_WINDOW, TRV_VOIDF(UIW_WINDOW::New), UIW_WINDOW::_className, 0},
        {3500, TRV_VOIDF(UIW_STRING::New), u"MY-FIELD", 0},
        {ID_END, nullptr, nullptr, 0},
    };
    std::copy(std::begin(rows), std::end(rows), table);
    StoreWindow(u"MAIN", u"1st",
                {{MEMBER::FIELD, u"GOOD", 1, u"Fine", 0},
                 {MEMBER::FIELD, u"TWO WORDS", 2, u"bad name", 3500},
                 {MEMBER::FIELD, u"X", 3, u"f();system(\"x\")", 0}});
    // A resource whose name is no identifier and a line with a line break in it.
    file->ChangeDirectory(u"~UI_HPP");
    {
        TRV_STORED_OBJECT odd(file.get(), u"A-B", 0, CREATE);
        odd.WriteText(u"const TRV_NUMBERID A = 0x0001;");
        odd.WriteText(nullptr);
        TRV_STORED_OBJECT broken(file.get(), u"BROKEN", 0, CREATE);
        broken.WriteText(u"const TRV_NUMBERID OK = 0x0001;");
        broken.WriteText(u"// a\r\n#define X");
        broken.WriteText(nullptr);
    }
    ASSERT_EQ(Source(), 1);
    ASSERT_EQ(Header(), 1);
    const std::string source = Content("app.cpp");
    EXPECT_NE(source.find("TRV_VOIDF(Fine)"), std::string::npos);
    for (const char *absent : {"bad name", "1st", "system", "MY-FIELD", "ID_MY"})
        EXPECT_EQ(source.find(absent), std::string::npos) << absent;
    // The derived class stays in the editor's own table, where no C++ reads it.
    EXPECT_EQ(DeriveTable(), (std::vector<std::string>{"3500 13 MY-FIELD", "end"}));
    EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"), std::vector<std::string>{""});

    const std::string header = Content("app.hpp");
    EXPECT_NE(header.find(HeaderLine("GOOD", "0001")), std::string::npos);
    EXPECT_NE(header.find(HeaderLine("X", "0003")), std::string::npos);
    EXPECT_NE(header.find("const TRV_NUMBERID OK = 0x0001;\r\n"), std::string::npos);
    for (const char *absent : {"TWO", "USE_A-B", "#define X"})
        EXPECT_EQ(header.find(absent), std::string::npos) << absent;
    EXPECT_EQ(listener.refused, (std::vector<std::string>{"bad name", "f();system(\"x\")", "1st", "MY-FIELD",
                                                          "TWO WORDS", "A-B", "// a  #define X"}));
    EXPECT_TRUE(listener.failed.empty());
}

// ---------------------------------------------------------------------------------------
// Writes that fail
// ---------------------------------------------------------------------------------------

TEST_F(SourceGeneratorTest, AnOutputFileThatCannotBeWrittenGivesZero)
{
    StoreSample();
    struct CASE
    {
        const char *what;
        void (*make)(const fs::path &target);
    } cases[] = {
        {"a directory in its place", [](const fs::path &target) { fs::create_directory(target); }},
        {"a full device", [](const fs::path &target) { fs::create_symlink("/dev/full", target); }},
        {"a missing directory", [](const fs::path &) {}},
        {"a pipe in its place", [](const fs::path &target) { ::mkfifo(target.c_str(), 0600); }},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        listener = RECORDING_LISTENER();
        const bool missing = std::string(c.what) == "a missing directory";
        const fs::path target = missing ? Path("nowhere/app.cpp") : Path("app.cpp");
        const fs::path header = missing ? Path("nowhere/app.hpp") : Path("app.hpp");
        fs::remove_all(target);
        fs::remove_all(header);
        c.make(target);
        c.make(header);
        EXPECT_EQ(TWB_GenerateSource(file.get(), table, target.u16string(), listener), 0);
        EXPECT_EQ(TWB_GenerateHeader(file.get(), header.u16string(), listener), 0);
        EXPECT_EQ(listener.failed, (std::vector<std::string>{target.string(), header.string()}));
        EXPECT_EQ(file->error, 0);
        if (!missing)
        {
            EXPECT_FALSE(fs::is_regular_file(target)) << "what was there keeps its place";
        }
        fs::remove_all(target);
        fs::remove_all(header);
    }
}

TEST_F(SourceGeneratorTest, AReadOnlyOutputFileIsNotWritten)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    file.reset();
    Plant("app.cpp", "old");
    fs::permissions(Path("app.cpp"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int result = AsUnprivilegedUser(
        root,
        [](const fs::path &directory)
        {
            TRV_STORAGE storage((directory / "app.dat").u16string().c_str(), TRV_OPEN_READ_ONLY);
            RECORDING_LISTENER recorded;
            UI_ITEM none[] = {{ID_END, nullptr, nullptr, 0}};
            const int written =
                TWB_GenerateSource(&storage, none, (directory / "app.cpp").u16string(), recorded);
            return written == 0 && recorded.failed.size() == 1 ? 0 : 1;
        });
    if (result == -1) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Content("app.cpp"), "old");
}

// The names in the scratch directory, sorted.
std::vector<std::string> DirectoryNames(const fs::path &directory)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes to the sources refused as on a full disk, for as long as it lives.
struct FULL_DISK
{
    FULL_DISK()
    {
        OsSetWriteRefusal([](int, std::int64_t, std::int64_t) { return ENOSPC; });
    }
    ~FULL_DISK() { OsSetWriteRefusal(nullptr); }
};

// A source or header whose write fails keeps its old bytes, so that the program's build
// does not break on it, and no temporary file is left beside it.
TEST_F(SourceGeneratorTest, AFailingWriteLeavesTheOldSourcesAsTheyWere)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    Plant("app.cpp", "old source");
    Plant("app.hpp", "old header");
    const std::vector<std::string> before = DirectoryNames(root);
    {
        FULL_DISK full;
        EXPECT_EQ(Source(), 0);
        EXPECT_EQ(Header(), 0);
    }
    EXPECT_NE(std::find(listener.failed.begin(), listener.failed.end(), Path("app.cpp").string()),
              listener.failed.end());
    EXPECT_EQ(listener.failed.back(), Path("app.hpp").string());
    EXPECT_EQ(Content("app.cpp"), "old source");
    EXPECT_EQ(Content("app.hpp"), "old header");
    EXPECT_EQ(DirectoryNames(root), before);
}

// The changes to the file system a crashing child lets through before it ends.
int changesLeft = 0;

// An editor ended at any change to the file system while it writes the header leaves
// either the old header or the whole new one, never a part of it.
TEST_F(SourceGeneratorTest, AnEditorEndedWhileItWritesLeavesTheOldOrTheWholeNewHeader)
{
    StoreSample();
    ASSERT_EQ(Header(), 1);
    const std::string whole = Content("app.hpp");
    bool completed = false, ended = false;
    // Far more changes than one write makes: the run comes to its end well before.
    for (int crashAt = 0; !completed && crashAt < 64; crashAt++)
    {
        SCOPED_TRACE(crashAt);
        Plant("app.hpp", "old header");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            changesLeft = crashAt;
            OsSetChangeHook(
                []
                {
                    if (changesLeft-- == 0) ::_exit(3);
                });
            ::_exit(Header() == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        completed = WEXITSTATUS(status) == 0;
        const std::string content = Content("app.hpp");
        EXPECT_TRUE(content == "old header" || content == whole) << content;
        if (completed)
        {
            EXPECT_EQ(content, whole);
        }
        else
        {
            EXPECT_EQ(WEXITSTATUS(status), 3);
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(completed);
}

// The sources written keep the permission bits the old files had; a new one gets those
// of any new file.
TEST_F(SourceGeneratorTest, AWrittenSourceKeepsItsPermissions)
{
    StoreSample();
    Plant("app.cpp", "old source");
    fs::permissions(Path("app.cpp"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> expected = DirectoryNames(root);
    expected.push_back("app.hpp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Source(), 1);
    EXPECT_EQ(Header(), 1);
    EXPECT_EQ(fs::status(Path("app.cpp")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(static_cast<int>(fs::status(Path("app.hpp")).permissions()), OsNewFilePermissions());
    EXPECT_NE(Content("app.cpp").find("ID_MY_BUTTON"), std::string::npos);
    EXPECT_EQ(DirectoryNames(root), expected);
}

// A source that is a symbolic link is written through it into the file it names, and
// stays a link.
TEST_F(SourceGeneratorTest, ASourceThatIsALinkIsWrittenThroughIt)
{
    StoreSample();
    fs::create_directory(Path("real"));
    Plant("real/app.cpp", "old source");
    fs::create_symlink("real/app.cpp", Path("app.cpp"));
    EXPECT_EQ(Source(), 1);
    EXPECT_TRUE(fs::is_symlink(Path("app.cpp")));
    EXPECT_NE(Content("real/app.cpp").find("ID_MY_BUTTON"), std::string::npos);
    EXPECT_EQ(DirectoryNames(Path("real")), std::vector<std::string>{"app.cpp"});
}

// A source that is a symbolic link keeps its old bytes when the write fails (a full
// disk), the link too, and no temporary file is left beside either.
TEST_F(SourceGeneratorTest, ASourceThatIsALinkKeepsItsBytesWhenTheWriteFails)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    fs::create_directory(Path("real"));
    Plant("real/app.cpp", "old source");
    fs::create_symlink("real/app.cpp", Path("app.cpp"));
    const std::vector<std::string> before = DirectoryNames(root);
    {
        FULL_DISK full;
        EXPECT_EQ(Source(), 0);
    }
    EXPECT_NE(std::find(listener.failed.begin(), listener.failed.end(), Path("app.cpp").string()),
              listener.failed.end());
    EXPECT_TRUE(fs::is_symlink(Path("app.cpp")));
    EXPECT_EQ(Content("real/app.cpp"), "old source");
    EXPECT_EQ(DirectoryNames(Path("real")), std::vector<std::string>{"app.cpp"});
    EXPECT_EQ(DirectoryNames(root), before);
}

// The directory the test's sources are in, which takes no new file.
std::u16string closedDirectory;

bool ClosedDirectory(std::u16string_view path)
{
    while (path.size() > 1 && path.back() == u'/')
        path.remove_suffix(1);
    return path == closedDirectory;
}

// A source this process may write, in a directory where it may make no file (no temporary
// one either), is written in place, as it always could be.
TEST_F(SourceGeneratorTest, ASourceInADirectoryThatTakesNoNewFileIsWrittenInPlace)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    Plant("app.hpp", "old header");
    closedDirectory = root.u16string();
    OsSetWriteProtection(ClosedDirectory);
    const int written = Header();
    OsSetWriteProtection(nullptr);
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(listener.failed.empty());
    EXPECT_NE(Content("app.hpp").find("#if defined(USE_"), std::string::npos) << Content("app.hpp");
    EXPECT_EQ(Content("app.hpp").find("old header"), std::string::npos);
}

// A header whose name cannot stand in quotes is not included: the name is reported, the
// rest of the source and the resource file's objects are written, and the run answers 0,
// for a source without its header does not compile.
TEST_F(SourceGeneratorTest, AHeaderNameThatCannotStandInQuotesIsReportedAndGivesZero)
{
    StoreSample();
    struct CASE
    {
        std::string name; // of the output files, without extension
        std::string refused;
    } cases[] = {
        {"q\"uote", "q\"uote.hpp"},
        {"line\nend", "line end.hpp"},
        {"return\rhere", "return here.hpp"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.refused);
        listener = RECORDING_LISTENER();
        EXPECT_EQ(TWB_GenerateSource(file.get(), table, Path16(c.name + ".cpp"), listener), 0);
        EXPECT_EQ(listener.refused, std::vector<std::string>{c.refused});
        EXPECT_TRUE(listener.failed.empty());
        const std::string source = Content(c.name + ".cpp");
        EXPECT_EQ(source.find("#include \""), std::string::npos) << source;
        EXPECT_NE(source.find("UI_ITEM *UI_WINDOW_OBJECT::objectTable = _objectTable;\r\n"), std::string::npos)
            << source;
        EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"),
                  (std::vector<std::string>{"const TRV_USER_OBJECTID ID_MY_BUTTON                = 3500;", ""}));
        EXPECT_EQ(file->error, 0);
    }
}

TEST_F(SourceGeneratorTest, AResourceFileThatRefusesTheGeneratorsObjectsGivesZero)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    file.reset(new TRV_STORAGE(Path16("app.dat").c_str(), TRV_OPEN_READ_ONLY));
    ASSERT_EQ(file->error, 0);
    EXPECT_EQ(Source(), 0);
    EXPECT_EQ(listener.failed, (std::vector<std::string>{"DERIVE_TABLE", "DERIVED_OBJECTS"}));
    // The source itself is there; the file's error word is free for what follows.
    EXPECT_NE(Content("app.cpp").find("ID_MY_BUTTON"), std::string::npos);
    EXPECT_EQ(file->error, 0);
}

// A resource file named like its own source or header (app.cpp, app.hpp) is never
// written over by them: that output is not written, and the file stays as it was saved.
TEST_F(SourceGeneratorTest, AnOutputFileThatIsTheResourceFileItselfIsNotWritten)
{
    for (const char *name : {"app.cpp", "app.hpp"})
    {
        SCOPED_TRACE(name);
        listener = RECORDING_LISTENER();
        file = std::make_unique<TRV_STORAGE>(Path16(name).c_str(), CREATE);
        ASSERT_EQ(file->error, 0);
        StoreSample();
        ASSERT_EQ(file->Commit(0), 0);
        const std::string saved = Content(name);
        const std::u16string source = TWB_OutputPath(*file, u".cpp");
        const std::u16string header = TWB_OutputPath(*file, u".hpp");
        const bool ownSource = std::string(name) == "app.cpp";
        EXPECT_EQ(TWB_GenerateSource(file.get(), table, source, listener), ownSource ? 0 : 1);
        EXPECT_EQ(TWB_GenerateHeader(file.get(), header, listener), ownSource ? 1 : 0);
        EXPECT_EQ(listener.failed, std::vector<std::string>{Path(name).string()});
        EXPECT_EQ(Content(name), saved);
        file.reset();
        TRV_STORAGE_VIEW reopened(Path16(name).c_str());
        EXPECT_EQ(reopened.error, 0);
        fs::remove(Path("app.cpp"));
        fs::remove(Path("app.hpp"));
    }
}

// An output path that is another name of the resource file (a link to it) is the
// resource file too: it is not written, and the file stays as it was saved.
TEST_F(SourceGeneratorTest, AnOutputFileThatLeadsToTheResourceFileIsNotWritten)
{
    StoreSample();
    ASSERT_EQ(file->Commit(0), 0);
    const std::string saved = Content("app.dat");
    struct CASE
    {
        const char *what;
        void (*make)(const fs::path &resource, const fs::path &output);
    } cases[] = {
        {"a symbolic link", [](const fs::path &resource, const fs::path &output) { fs::create_symlink(resource, output); }},
        {"a second name", [](const fs::path &resource, const fs::path &output) { fs::create_hard_link(resource, output); }},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        listener = RECORDING_LISTENER();
        c.make(Path("app.dat"), Path("app.cpp"));
        c.make(Path("app.dat"), Path("app.hpp"));
        EXPECT_EQ(Source(), 0);
        EXPECT_EQ(Header(), 0);
        EXPECT_EQ(listener.failed, (std::vector<std::string>{Path("app.cpp").string(), Path("app.hpp").string()}));
        EXPECT_TRUE(Content("app.dat") == saved) << "the resource file was written over";
        fs::remove(Path("app.cpp"));
        fs::remove(Path("app.hpp"));
    }
    TRV_STORAGE_VIEW reopened(Path16("app.dat").c_str());
    EXPECT_EQ(reopened.error, 0);
}

// ---------------------------------------------------------------------------------------
// The generated sources compile
// ---------------------------------------------------------------------------------------

#ifdef TORV_CXX_COMPILER
class SourceGeneratorCompileTest : public SourceGeneratorTest
{
protected:
    // Whether app.cpp compiles with the application's header in front; the compiler's
    // messages otherwise.
    std::string Compile()
    {
        const fs::path top = fs::path(TORV_TEST_SOURCE).parent_path();
        const std::string command = std::string(TORV_CXX_COMPILER) + " -std=c++20 -fsyntax-only -I'" +
                                    top.string() + "' -include '" + Path("application.hpp").string() + "' '" +
                                    Path("app.cpp").string() + "' 2>'" + Path("errors.txt").string() + "'";
        return std::system(command.c_str()) == 0 ? std::string() : "failed:\n" + Content("errors.txt");
    }
};

TEST_F(SourceGeneratorCompileTest, TheGeneratedSourcesCompileAgainstTheLibrarysHeader)
{
    StoreSample();
    ASSERT_EQ(Source(), 1);
    ASSERT_EQ(Header(), 1);
    // The application declares its derived class and defines the resources it uses.
    Plant("application.hpp", "#include <ui_win.hpp>\n"
                             "class MY_BUTTON : public UIW_BUTTON { using UIW_BUTTON::UIW_BUTTON; };\n"
                             "#define USE_MAIN\n"
                             "#define USE_OTHER\n");
    EXPECT_EQ(Compile(), "");
}

// A user function and a compare function of one name are two overloads of the
// application: one name array serves both rows, and each row takes its own overload.
TEST_F(SourceGeneratorCompileTest, AUserAndACompareFunctionOfOneNameCompile)
{
    StoreWindow(u"MAIN", u"Shared", {{MEMBER::FIELD, u"NAME_FIELD", 1, u"Shared", 0}});
    ASSERT_EQ(Source(), 1);
    ASSERT_EQ(Header(), 1);
    const std::string source = Content("app.cpp");
    EXPECT_NE(source.find("extern EVENT_TYPE Shared(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE);\r\n"
                          "extern int Shared(void *, void *);\r\n"),
              std::string::npos)
        << source;
    const std::string array = "static TRV_ICHAR _Shared[] = { 'S','h','a','r','e','d',0 };\r\n";
    ASSERT_NE(source.find(array), std::string::npos) << source;
    EXPECT_EQ(source.find(array, source.find(array) + 1), std::string::npos) << source;
    EXPECT_NE(source.find("\t{ 0, TRV_VOIDF(static_cast<EVENT_TYPE (*)(UI_WINDOW_OBJECT *, UI_EVENT &, "
                          "EVENT_TYPE)>(Shared)), _Shared, 0 },\r\n"
                          "\t{ 0, TRV_VOIDF(static_cast<int (*)(void *, void *)>(Shared)), _Shared, 0 },\r\n"),
              std::string::npos)
        << source;
    Plant("application.hpp", "#include <ui_win.hpp>\n");
    EXPECT_EQ(Compile(), "");
}

// A name the generated source cannot declare (a keyword, a name the source gives its own
// tables and function, a macro or type it writes) is left out and reported, and the rest
// still compiles.
TEST_F(SourceGeneratorCompileTest, NamesTheSourceCannotDeclareAreLeftOut)
{
    struct CASE
    {
        const TRV_ICHAR *userFunction;
        const TRV_ICHAR *compareFunction;
        const TRV_ICHAR *stringId;
        const char *refused;
    } cases[] = {
        {u"delete", nullptr, u"NAME_FIELD", "delete"},
        {u"Fine", u"class", u"NAME_FIELD", "class"},
        {u"and", nullptr, u"NAME_FIELD", "and"},
        {u"co_await", nullptr, u"NAME_FIELD", "co_await"},
        {u"userTable", nullptr, u"NAME_FIELD", "userTable"},
        {u"Fine", u"objectTable", u"NAME_FIELD", "objectTable"},
        {u"t_jump_dummy", nullptr, u"NAME_FIELD", "t_jump_dummy"},
        {u"TRV_VOIDF", nullptr, u"NAME_FIELD", "TRV_VOIDF"},
        {u"Fine", u"TRV_NULLP", u"NAME_FIELD", "TRV_NULLP"},
        {u"EVENT_TYPE", nullptr, u"NAME_FIELD", "EVENT_TYPE"},
        {u"TRV_ICHAR", nullptr, u"NAME_FIELD", "TRV_ICHAR"},
        {u"UI_ITEM", nullptr, u"NAME_FIELD", "UI_ITEM"},
        {u"ID_END", nullptr, u"NAME_FIELD", "ID_END"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.refused);
        listener = RECORDING_LISTENER();
        StoreWindow(u"MAIN", c.compareFunction, {{MEMBER::FIELD, c.stringId, 1, c.userFunction, 0}});
        ASSERT_EQ(Source(), 1);
        ASSERT_EQ(Header(), 1);
        EXPECT_EQ(listener.refused, std::vector<std::string>{c.refused});
        Plant("application.hpp", "#include <ui_win.hpp>\n#define USE_MAIN\n");
        EXPECT_EQ(Compile(), "");
    }
}

// Two classes whose constants would have one name (a derived class named as a library
// class, or two derived classes of one short name): the later derived class is left out
// of the tables and reported, and the source compiles.
TEST_F(SourceGeneratorCompileTest, ADerivedClassWhoseConstantIsTakenIsLeftOut)
{
    // The fixture's table: the button, string and window, then two derived classes.
    table[3].text = u"UIW_FANCY";
    struct CASE
    {
        const TRV_ICHAR *name; // of the second derived class
        std::int16_t id;
        std::vector<std::string> refused;
    } cases[] = {
        {u"UIW_STRING", 3501, {"UIW_STRING"}},
        {u"UI_STRING", 3501, {"UI_STRING"}},
        {u"FANCY", 3501, {"FANCY"}},
        {u"UI_FANCY", 3502, {"UI_FANCY"}},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(Narrow(c.name));
        listener = RECORDING_LISTENER();
        table[4].value = c.id;
        table[4].text = c.name;
        StoreWindow(u"MAIN", nullptr,
                    {{MEMBER::BUTTON, u"MINE", 1, nullptr, 3500}, {MEMBER::FIELD, u"THEIRS", 2, nullptr, c.id}});
        ASSERT_EQ(Source(), 1);
        ASSERT_EQ(Header(), 1);
        EXPECT_EQ(listener.refused, c.refused);
        EXPECT_EQ(Lines(u"~UI_HPP~DERIVED_OBJECTS"),
                  (std::vector<std::string>{"const TRV_USER_OBJECTID ID_FANCY                    = 3500;", ""}));
        Plant("application.hpp", "#include <ui_win.hpp>\n"
                                 "class UIW_FANCY : public UIW_BUTTON { using UIW_BUTTON::UIW_BUTTON; };\n");
        EXPECT_EQ(Compile(), "");
    }
}

// Two objects of one window with one string id: the second constant of that name is left
// out and reported, and the header compiles.
TEST_F(SourceGeneratorCompileTest, AConstantDeclaredTwiceInOneResourceIsLeftOut)
{
    StoreWindow(u"MAIN", nullptr,
                {{MEMBER::FIELD, u"SAME", 1, nullptr, 0},
                 {MEMBER::FIELD, u"OTHER", 2, nullptr, 0},
                 {MEMBER::BUTTON, u"SAME", 3, nullptr, 0}});
    ASSERT_EQ(Source(), 1);
    ASSERT_EQ(Header(), 1);
    EXPECT_EQ(Content("app.hpp"), "#if defined(USE_MAIN)\r\n" + HeaderLine("SAME", "0001") +
                                      HeaderLine("OTHER", "0002") +
                                      "#endif\r\n"
                                      "\r\n"
                                      "#if defined(USE_DERIVED_OBJECTS)\r\n"
                                      "#endif\r\n"
                                      "\r\n");
    EXPECT_EQ(listener.refused, std::vector<std::string>{"SAME"});
    Plant("application.hpp", "#include <ui_win.hpp>\n#define USE_MAIN\n");
    EXPECT_EQ(Compile(), "");
}

// The source includes its header by the name the host gives the file, whatever the
// characters of that name.
TEST_F(SourceGeneratorCompileTest, TheSourceIncludesItsHeaderByItsHostName)
{
    const std::string name = "gr\u00f6\u00dfe und mehr";
    StoreSample();
    ASSERT_EQ(TWB_GenerateSource(file.get(), table, Path16(name + ".cpp"), listener), 1);
    ASSERT_EQ(TWB_GenerateHeader(file.get(), Path16(name + ".hpp"), listener), 1);
    EXPECT_NE(Content(name + ".cpp").find("#include \"" + name + ".hpp\"\r\n"), std::string::npos);
    fs::rename(Path(name + ".cpp"), Path("app.cpp"));
    Plant("application.hpp", "#include <ui_win.hpp>\n"
                             "class MY_BUTTON : public UIW_BUTTON { using UIW_BUTTON::UIW_BUTTON; };\n");
    EXPECT_EQ(Compile(), "");
}
#endif

} // namespace
