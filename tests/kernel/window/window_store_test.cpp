// The window in resource files: its record byte for byte, stored and loaded by name with
// support objects, a geometry manager, children and a nested window; where a window
// stored by name lives; the objects left for the source generator; the display's
// mini-cell ratios; and damaged records and failed stores.
#include "kernel/window/window.hpp"

#include "tests/foundation/storage/full_file.hpp"
#include "window_store_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

class WindowRecord : public STORED_WINDOW_TEST
{
protected:
    // The record of window written into a new stored object of a memory storage.
    BYTES Record(UIW_WINDOW &window)
    {
        {
            TRV_STORED_OBJECT out(&memory, u"record", 0, CREATE);
            window.WriteObject(nullptr, &memory, &out, classes, users);
        }
        const std::string content = ReadObject(memory, u"record");
        return BYTES(content.begin(), content.end());
    }

    OPEN_STORAGE memory{u"scratch", TRV_OPEN_MEMORY};
};

// ---------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------

TEST_F(WindowRecord, IsTheObjectRecordTheMembersTheFlagsAndTheCompareName)
{
    UIW_WINDOW parent(0, 0, 80, 25, 0, 0);
    auto *window = new UIW_WINDOW(0, 0, 40, 10, 0, 0);
    window->SetNumberId(5);
    window->SetStringId(u"W");
    window->windowFlags = WINF_NO_WRAP;
    window->compareFunctionName = DuplicateText(u"C");
    window->AddObject(new LABEL(u"A", 1, 1));
    parent.AddObject(window);

    // Nested: no ratios in front, and nothing for the source generator.
    const BYTES expected = {
        0x05, 0x00, 0x01, 0x80, 'W',  0x00,                         // number id, string id
        0x00, 0x00, 0x00, 0x00,                                     // flags, advanced flags
        0x00, 0x00, 0x00, 0x00, 0x27, 0x00, 0x09, 0x00,             // region
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, // help, app words, names
        0x01, 0x00,                                                 // one member
        0x0D, 0x00,                                                 // its class id
        0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,             // the label's record
        0x01, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x01, 0x80, 'A',  0x00, //
        0x01, 0x00,                                                       // windowFlags
        0x01, 0x80, 'C',  0x00,                                           // compare-function name
    };
    EXPECT_EQ(Record(*window), expected);
    TRV_STORED_OBJECT_VIEW header(&memory, u"~UI_HPP");
    EXPECT_EQ(header.error, TRV_ENOENT);

    // Read back, the window is the same record again.
    TRV_STORED_OBJECT_VIEW in(&memory, u"record");
    UIW_WINDOW copy(nullptr, &memory, &in, classes, users);
    EXPECT_FALSE(copy.status & OBJS_READ_ERROR);
    EXPECT_EQ(copy.windowFlags, WINF_NO_WRAP);
    ASSERT_EQ(Members(copy).size(), 1u);
    EXPECT_EQ(Text(static_cast<LABEL *>(copy.first)->text), "A");
    EXPECT_EQ(Text(copy.compareFunctionName), "C");
}

TEST_F(WindowRecord, EmptyWindowStoresCountZeroAndReadsBackEmpty)
{
    UIW_WINDOW window(0, 0, 40, 10, 0, 0);
    window.SetStringId(u"EMPTY");
    const BYTES bytes = Record(window);
    // Without a parent the string id asks for the generator's objects; the window has
    // none to give, but they are written all the same.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(BYTES(bytes.end() - 6, bytes.end()), (BYTES{0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));

    TRV_STORED_OBJECT_VIEW in(&memory, u"record");
    UIW_WINDOW copy(nullptr, &memory, &in, classes, users);
    EXPECT_FALSE(copy.status & OBJS_READ_ERROR);
    EXPECT_EQ(copy.first, nullptr);
    EXPECT_EQ(copy.supportList.first, nullptr);
    EXPECT_EQ(copy.compareFunctionName, nullptr);
}

TEST_F(WindowRecord, CompareFunctionIsTheFirstRowOfItsNameBeforeARowWithoutFunction)
{
    UI_ITEM gap[] = {{0, nullptr, u"Data", 0},
                     {0, TRV_VOIDF(CompareNames), u"CompareNames", 0},
                     {ID_END, nullptr, nullptr, 0}};
    struct CASE
    {
        const char *what;
        const TRV_ICHAR *name;
        UI_ITEM *table;
        UI_COMPARE_FUNCTION expected;
    } cases[] = {
        {"by name, case ignored", u"comparenames", users, &CompareNames},
        {"no row of the name", u"CompareOthers", users, nullptr},
        {"rows end at one without a function", u"CompareNames", gap, nullptr},
        {"no name", nullptr, users, nullptr},
    };
    for (const CASE &c : cases)
    {
        UIW_WINDOW window(0, 0, 40, 10, 0, 0);
        window.compareFunctionName = DuplicateText(c.name);
        Record(window);
        TRV_STORED_OBJECT_VIEW in(&memory, u"record");
        UIW_WINDOW copy(nullptr, &memory, &in, classes, c.table);
        EXPECT_EQ(copy.compareFunction, c.expected) << c.what;
        // The name is kept either way, to be written back.
        EXPECT_EQ(Text(copy.compareFunctionName), Text(c.name)) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// By name
// ---------------------------------------------------------------------------------------

class WindowByName : public STORED_WINDOW_TEST
{
};

TEST_F(WindowByName, StoredAndLoadedBackByteForByte)
{
    SAMPLE sample = Sample();
    StoreByName(*sample.window, "app.dat");
    EXPECT_EQ(Text(sample.window->stringId), "MAIN"); // the object's name
    const BYTES stored = FileObject("app.dat", u"~UIW_WINDOW~MAIN");
    ASSERT_FALSE(stored.empty());
    {
        TRV_STORAGE_VIEW view(Path16("app.dat").c_str());
        TRV_STORED_OBJECT_VIEW object(&view, u"~UIW_WINDOW~MAIN");
        EXPECT_EQ(object.objectId, ID_WINDOW);
    }
    // The display's ratios come first.
    EXPECT_EQ(BYTES(stored.begin(), stored.begin() + 16),
              (BYTES{1, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0}));

    // Loaded through the window object's New, by a name whose extension is not ".dat".
    std::unique_ptr<UIW_WINDOW> loaded = LoadByName("app.trv");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->status & OBJS_READ_ERROR);
    EXPECT_TRUE(loaded->IsKindOf(ID_WINDOW));
    EXPECT_EQ(Text(loaded->stringId), "MAIN");
    EXPECT_EQ(loaded->relativeRegion, (UI_RECT{2, 3, 41, 14}));
    EXPECT_EQ(loaded->flags, OBJF_BORDER);
    EXPECT_EQ(loaded->advancedFlags, OBJA_NO_SIZE);
    EXPECT_EQ(loaded->helpContext, 12);
    EXPECT_EQ(loaded->userCallback, &WindowCallback);
    EXPECT_EQ(loaded->windowFlags, WINF_NO_WRAP | WINF_AUTO_SELECT);
    EXPECT_EQ(loaded->compareFunction, &CompareNames);

    const std::vector<UI_WINDOW_OBJECT *> support = Members(loaded->supportList);
    ASSERT_EQ(support.size(), 2u);
    EXPECT_EQ(support[0]->objectId, ID_BORDER);
    EXPECT_EQ(support[0]->numberId, NUMID_BORDER);
    auto *manager = dynamic_cast<UI_GEOMETRY_MANAGER *>(support[1]);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Length(), 2);
    for (UI_WINDOW_OBJECT *object : support)
        EXPECT_EQ(object->parent, loaded.get());

    const std::vector<UI_WINDOW_OBJECT *> children = Members(*loaded);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Text(static_cast<LABEL *>(children[0])->text), "&Name");
    EXPECT_EQ(children[0]->userCallback, &FieldCallback);
    auto *inner = dynamic_cast<UIW_WINDOW *>(children[1]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->objectId, ID_WINDOW);
    EXPECT_EQ(inner->parent, loaded.get());
    EXPECT_EQ(Text(inner->compareFunctionName), "CompareInner");
    EXPECT_EQ(inner->compareFunction, nullptr); // no row carries it
    ASSERT_EQ(Members(*inner).size(), 1u);
    EXPECT_EQ(Text(static_cast<UI_WINDOW_OBJECT *>(inner->first)->userCallbackName), "InnerCallback");

    // The constraints find their objects again when the window is set up.
    manager->HandleEvent(UI_EVENT(SYS_SETUP, 0));
    auto *attachment = static_cast<UI_ATTACHMENT *>(manager->first);
    EXPECT_EQ(attachment->object, children[0]);
    EXPECT_EQ(attachment->attachFlags, ATCH_RIGHT);
    EXPECT_EQ(static_cast<UI_CONSTRAINT *>(attachment->next)->object, inner);

    // Stored again, the loaded window gives the same bytes.
    StoreByName(*loaded, "copy.dat");
    EXPECT_EQ(FileObject("copy.dat", u"~UIW_WINDOW~MAIN"), stored);
}

TEST_F(WindowByName, TopLevelRecordIsTheRatiosAndTheNestedForm)
{
    textScreen.miniNumeratorX = 3;
    textScreen.miniDenominatorX = 7;
    textScreen.miniNumeratorY = 5;
    textScreen.miniDenominatorY = 11;
    SAMPLE sample = Sample();
    sample.window->SetStringId(u"MAIN");
    OPEN_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
    {
        UIW_WINDOW holder(0, 0, 80, 25, 0, 0);
        holder.AddObject(sample.window.get());
        TRV_STORED_OBJECT out(&memory, u"nested", 0, CREATE);
        sample.window->WriteObject(nullptr, &memory, &out, classes, users);
        holder.RemoveObject(sample.window.get());
    }
    const std::string nested = ReadObject(memory, u"nested");
    StoreByName(*sample.window, "app.dat");
    BYTES expected = {3, 0, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 11, 0, 0, 0};
    expected.insert(expected.end(), nested.begin(), nested.end());
    EXPECT_EQ(FileObject("app.dat", u"~UIW_WINDOW~MAIN"), expected);
}

TEST_F(WindowByName, LivesInTheDirectoryItsNameGives)
{
    struct CASE
    {
        const char *what;
        std::u16string storedAs; // after the file name
        std::u16string path;     // where it is
        std::u16string loadedAs;
    } cases[] = {
        {"plain", u"~MAIN", u"~UIW_WINDOW~MAIN", u"~MAIN"},
        {"object path", u"~FORMS~MAIN", u"~FORMS~MAIN", u"~FORMS~MAIN"},
        {"deeper object path", u"~A~B~MAIN", u"~A~B~MAIN", u"~A~B~MAIN"},
        {"a path that is not there reads from the windows' directory", u"~MAIN", u"~UIW_WINDOW~MAIN",
         u"~NOWHERE~MAIN"},
    };
    for (const CASE &c : cases)
    {
        std::filesystem::remove(Path("app.dat"));
        SAMPLE sample = Sample();
        StoreByName(*sample.window, "app.dat", c.storedAs);
        EXPECT_TRUE(HasEntry("app.dat", c.path)) << c.what;
        std::unique_ptr<UIW_WINDOW> loaded = LoadByName("app.dat", c.loadedAs);
        ASSERT_NE(loaded, nullptr) << c.what;
        EXPECT_EQ(Members(*loaded).size(), 2u) << c.what;
    }

    // A name without object part is the object's name, in a file given by the caller.
    TRV_STORAGE_VIEW file(Path16("app.dat").c_str());
    std::unique_ptr<UI_WINDOW_OBJECT> loaded(UI_WINDOW_OBJECT::New(u"MAIN", &file, nullptr, classes, users));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Text(loaded->stringId), "MAIN");
}

// ---------------------------------------------------------------------------------------
// The source generator's objects
// ---------------------------------------------------------------------------------------

std::string HeaderLine(const std::string &name, const std::string &hex)
{
    return "const TRV_NUMBERID " + name + std::string(32 - name.size(), ' ') + " = 0x" + hex + ";";
}

TEST_F(WindowByName, NamedTopLevelWindowLeavesTheGeneratorsObjects)
{
    SAMPLE sample = Sample();
    classes[1].flags = ID_BUTTON; // a mark of an earlier store: cleared first
    StoreByName(*sample.window, "app.dat");

    // Support objects before children, nested windows with their own id; the window's own
    // id is not among them.
    EXPECT_EQ(FileLines("app.dat", u"~UI_HPP~MAIN"),
              (std::vector<std::string>{HeaderLine("NAME", "0001"), HeaderLine("INNER", "0002"),
                                        HeaderLine("INNER_FIELD", "0003"), ""}));
    {
        TRV_STORAGE_VIEW view(Path16("app.dat").c_str());
        TRV_STORED_OBJECT_VIEW header(&view, u"~UI_HPP~MAIN");
        EXPECT_EQ(header.objectId, ID_WINDOW);
        TRV_STORED_OBJECT_VIEW ids(&view, u"~UI_CPP~MAIN~OBJECTID");
        EXPECT_EQ(ids.objectId, 0);
    }
    // The classes used, in table order; the button's row was never used by this store.
    EXPECT_EQ(FileObject("app.dat", u"~UI_CPP~MAIN~OBJECTID"),
              (BYTES{0x01, 0x00, 0x0D, 0x00, 0xEF, 0x03, 0xFC, 0x03, 0xFD, 0x03, 0xD3, 0x07, 0x00, 0x00}));
    EXPECT_EQ(FileLines("app.dat", u"~UI_CPP~MAIN~USER_FUNCTION"),
              (std::vector<std::string>{"WindowCallback", "FieldCallback", "InnerCallback", ""}));
    EXPECT_EQ(FileLines("app.dat", u"~UI_CPP~MAIN~COMPARE_FUNCTION"),
              (std::vector<std::string>{"CompareNames", "CompareInner", ""}));

    // Stored again, each is replaced, not added to.
    StoreByName(*sample.window, "app.dat");
    EXPECT_EQ(FileLines("app.dat", u"~UI_CPP~MAIN~COMPARE_FUNCTION").size(), 3u);
}

TEST_F(WindowByName, TheHeaderNamesTheConstantsInUpperCaseAndTheObjectsKeepTheirIds)
{
    SAMPLE sample = Sample();
    sample.name->SetStringId(u"name");
    sample.innerField->SetStringId(u"Inner_Field");
    StoreByName(*sample.window, "app.dat");
    EXPECT_EQ(FileLines("app.dat", u"~UI_HPP~MAIN"),
              (std::vector<std::string>{HeaderLine("NAME", "0001"), HeaderLine("INNER", "0002"),
                                        HeaderLine("INNER_FIELD", "0003"), ""}));
    EXPECT_EQ(Text(sample.name->stringId), "name");
    EXPECT_EQ(Text(sample.innerField->stringId), "Inner_Field");
    // The record keeps the id as it was given.
    std::unique_ptr<UIW_WINDOW> loaded = LoadByName("app.dat");
    ASSERT_NE(loaded, nullptr);
    std::uint16_t id = 1;
    auto *name = static_cast<UI_WINDOW_OBJECT *>(loaded->Query(QUERY_FIND_NUMBER_ID, &id));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Text(name->stringId), "name");
}

TEST_F(WindowByName, OnlyANamedWindowWithoutParentWritesTheGeneratorsObjects)
{
    struct CASE
    {
        const char *what;
        bool nested;
        const TRV_ICHAR *stringId;
        bool written;
    } cases[] = {
        {"top level with a string id", false, u"FORM", true},
        {"top level without a string id", false, u"", false},
        {"nested", true, u"FORM", false},
        {"a string id that is no entry name", false, u"..", false},
    };
    for (const CASE &c : cases)
    {
        std::filesystem::remove(Path("out.dat"));
        {
            TRV_STORAGE file(Path16("out.dat").c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            UIW_WINDOW holder(0, 0, 80, 25, 0, 0);
            SAMPLE sample = Sample();
            sample.window->SetStringId(c.stringId);
            if (c.nested) holder.AddObject(sample.window.get());
            {
                TRV_STORED_OBJECT out(&file, u"given", 0, CREATE);
                sample.window->WriteObject(nullptr, &file, &out, classes, users);
            }
            if (c.nested) holder.RemoveObject(sample.window.get());
            EXPECT_EQ(file.error, 0) << c.what;
            ASSERT_EQ(file.Commit(0), 0) << c.what;
        }
        const std::u16string id(c.stringId);
        EXPECT_EQ(HasEntry("out.dat", u"~UI_HPP~" + id), c.written) << c.what;
        EXPECT_EQ(HasEntry("out.dat", u"~UI_CPP~" + id + u"~OBJECTID"), c.written) << c.what;
        if (!c.written)
        {
            EXPECT_FALSE(HasEntry("out.dat", u"~UI_HPP")) << c.what;
            EXPECT_FALSE(HasEntry("out.dat", u"~UI_CPP")) << c.what;
        }
        EXPECT_FALSE(FileObject("out.dat", u"given").empty()) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// The display's mini-cell ratios
// ---------------------------------------------------------------------------------------

TEST_F(WindowByName, MembersAreReadWithTheStoredRatiosAndTheDisplayKeepsItsOwn)
{
    textScreen.miniNumeratorX = 3;
    SAMPLE sample = Sample();
    StoreByName(*sample.window, "app.dat");
    textScreen.miniNumeratorX = 1;

    std::unique_ptr<UIW_WINDOW> loaded = LoadByName("app.dat");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<LABEL *>(loaded->first)->ratioSeen, 3);
    EXPECT_EQ(textScreen.miniNumeratorX, 1);

    // ReadObject by name itself leaves the stored ratios in force.
    UIW_WINDOW window(0, 0, 10, 10, 0, 0);
    const std::u16string name = Path16("app.dat") + u"~MAIN";
    window.ReadObject(name.c_str(), nullptr, nullptr, classes, users);
    EXPECT_EQ(textScreen.miniNumeratorX, 3);
}

// ---------------------------------------------------------------------------------------
// In two steps
// ---------------------------------------------------------------------------------------

bool BorderOnly(std::int16_t classId)
{
    return classId == ID_BORDER;
}

bool Everything(std::int16_t)
{
    return true;
}

// A window read by name in two steps, its first part the members firstPart takes.
class TWO_STEP_WINDOW : public UIW_WINDOW
{
public:
    TWO_STEP_WINDOW(UI_CLASS_TEST firstPart, const std::u16string &name, TRV_STORAGE_VIEW *file,
                    UI_ITEM *classes, UI_ITEM *users)
        : UIW_WINDOW(firstPart, name.c_str(), file, classes, users)
    {
    }
    using UIW_WINDOW::ReadRest;
    using UIW_WINDOW::RestToRead;
};

class WindowInTwoSteps : public STORED_WINDOW_TEST
{
};

// The first step reads the record up to the first member that is not of its part; the
// second the rest, so that the window stores the same bytes as the one read whole, in the
// file the name gives or in the file given.
TEST_F(WindowInTwoSteps, TheSecondStepMakesTheWindowTheWholeReadMakes)
{
    SAMPLE sample = Sample();
    StoreByName(*sample.window, "app.dat");
    const BYTES stored = FileObject("app.dat", u"~UIW_WINDOW~MAIN");
    TRV_STORAGE_VIEW file(Path16("app.dat").c_str());
    ASSERT_EQ(file.error, 0);
    struct CASE
    {
        const char *what;
        std::u16string name;
        TRV_STORAGE_VIEW *file;
    } cases[] = {
        {"the file the name gives", Path16("app.dat") + u"~MAIN", nullptr},
        {"the file given", u"MAIN", &file},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        TWO_STEP_WINDOW window(BorderOnly, c.name, c.file, classes, users);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        EXPECT_TRUE(window.IsKindOf(ID_WINDOW));
        EXPECT_EQ(window.relativeRegion, (UI_RECT{2, 3, 41, 14}));
        EXPECT_EQ(window.helpContext, 12);
        ASSERT_EQ(Members(window.supportList).size(), 1u);
        EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(window.supportList.first)->objectId, ID_BORDER);
        EXPECT_TRUE(Members(window).empty());
        EXPECT_EQ(window.compareFunction, nullptr);
        ASSERT_TRUE(window.RestToRead());

        window.ReadRest();
        EXPECT_FALSE(window.RestToRead());
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        EXPECT_EQ(Members(window.supportList).size(), 2u);
        EXPECT_EQ(Members(window).size(), 2u);
        EXPECT_EQ(window.windowFlags, WINF_NO_WRAP | WINF_AUTO_SELECT);
        EXPECT_EQ(window.compareFunction, &CompareNames);
        window.ReadRest(); // nothing is left
        EXPECT_EQ(Members(window).size(), 2u);
        StoreByName(window, "copy.dat");
        EXPECT_EQ(FileObject("copy.dat", u"~UIW_WINDOW~MAIN"), stored);
    }

    // A first part that takes every member reads the window whole.
    TWO_STEP_WINDOW whole(Everything, Path16("app.dat") + u"~MAIN", nullptr, classes, users);
    EXPECT_FALSE(whole.RestToRead());
    EXPECT_EQ(Members(whole).size(), 2u);
    EXPECT_EQ(whole.compareFunction, &CompareNames);
}

// What the window's initialisation makes of the record's end comes with the second step:
// a sorted window sorts its children by their texts.
TEST_F(WindowInTwoSteps, ASortedWindowComparesItsChildrenAfterTheSecondStep)
{
    SAMPLE sample = Sample();
    sample.window->windowFlags |= WINF_SORTED;
    StoreByName(*sample.window, "app.dat");
    TWO_STEP_WINDOW window(BorderOnly, Path16("app.dat") + u"~MAIN", nullptr, classes, users);
    window.ReadRest();
    std::unique_ptr<UIW_WINDOW> whole = LoadByName("app.dat");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->compareFunction, &UIW_WINDOW::CompareText);
    EXPECT_EQ(window.compareFunction, whole->compareFunction);
}

// The members of the second step see the ratios the window was stored with, as those of
// the first do; the display keeps its own.
TEST_F(WindowInTwoSteps, TheSecondStepReadsWithTheStoredRatios)
{
    textScreen.miniNumeratorX = 3;
    SAMPLE sample = Sample();
    StoreByName(*sample.window, "app.dat");
    textScreen.miniNumeratorX = 1;
    TWO_STEP_WINDOW window(BorderOnly, Path16("app.dat") + u"~MAIN", nullptr, classes, users);
    EXPECT_EQ(static_cast<LABEL *>(window.supportList.first)->ratioSeen, 3);
    EXPECT_EQ(textScreen.miniNumeratorX, 1);
    textScreen.miniNumeratorX = 2;
    window.ReadRest();
    ASSERT_NE(window.first, nullptr);
    EXPECT_EQ(static_cast<LABEL *>(window.first)->ratioSeen, 3);
    EXPECT_EQ(textScreen.miniNumeratorX, 2);
}

// ---------------------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------------------

class DamagedWindow : public STORED_WINDOW_TEST
{
protected:
    void SetUp() override
    {
        STORED_WINDOW_TEST::SetUp();
        SAMPLE sample = Sample();
        StoreByName(*sample.window, "good.dat");
        good = FileObject("good.dat", u"~UIW_WINDOW~MAIN");
        ASSERT_FALSE(good.empty());
        textScreen.miniNumeratorY = 4; // the display's own, never the file's 1
    }

    // Loads MAIN from bytes planted in bad.dat with the persistent constructor.
    std::unique_ptr<UIW_WINDOW> Load(const BYTES &bytes)
    {
        std::filesystem::remove(Path("bad.dat"));
        PlantWindow("bad.dat", bytes);
        const std::u16string name = Path16("bad.dat") + u"~MAIN";
        return std::make_unique<UIW_WINDOW>(name.c_str(), nullptr, nullptr, classes, users);
    }

    static BYTES Int16(std::int16_t value)
    {
        return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)};
    }

    // The offset of the count: the ratios, then the window-object record of MAIN with its
    // help context and its call-back's name.
    static constexpr std::size_t COUNT_AT = 16 + 2 + 10 + 2 + 2 + 8 + 2 + 2 + 2 + 2 + 30;

    BYTES good;
};

TEST_F(DamagedWindow, MissingFileOrObjectGivesNothingAndLeavesTheRatios)
{
    EXPECT_EQ(LoadByName("none.dat"), nullptr);
    PlantWindow("other.dat", good);
    EXPECT_EQ(LoadByName("other.dat", u"~OTHER"), nullptr);

    const std::u16string name = Path16("none.dat") + u"~MAIN";
    UIW_WINDOW window(name.c_str(), nullptr, nullptr, classes, users);
    EXPECT_TRUE(window.status & OBJS_READ_ERROR);
    EXPECT_TRUE(window.IsKindOf(ID_WINDOW)); // initialised all the same
    EXPECT_EQ(textScreen.miniNumeratorY, 4);
}

TEST_F(DamagedWindow, UnknownClassStopsAfterTheMembersReadSoFar)
{
    ASSERT_EQ(BYTES(good.begin() + COUNT_AT, good.begin() + COUNT_AT + 4), (BYTES{0x04, 0x00, 0x01, 0x00}));
    for (const auto &[what, row] : {std::pair{"the border's class", 0}, std::pair{"the constraint kind", 4}})
    {
        const std::int16_t saved = classes[row].value;
        classes[row].value = 777;
        std::unique_ptr<UIW_WINDOW> window = Load(good);
        classes[row].value = saved;
        EXPECT_TRUE(window->status & OBJS_READ_ERROR) << what;
        // The initialisation, which starts the status afresh, keeps the mark.
        EXPECT_TRUE(window->IsKindOf(ID_WINDOW)) << what;
        EXPECT_EQ(window->first, nullptr) << what;
        EXPECT_EQ(window->windowFlags, 0) << what;
        EXPECT_EQ(window->compareFunctionName, nullptr) << what;
        EXPECT_EQ(textScreen.miniNumeratorY, 4) << what;
    }
    // The geometry manager that failed stays in the window, with what it read.
    classes[5].value = 777;
    std::unique_ptr<UIW_WINDOW> window = Load(good);
    EXPECT_TRUE(window->status & OBJS_READ_ERROR);
    ASSERT_EQ(Members(window->supportList).size(), 2u);
    EXPECT_EQ(static_cast<UI_GEOMETRY_MANAGER *>(window->supportList.last)->Length(), 1);
    EXPECT_EQ(LoadByName("bad.dat"), nullptr);
}

TEST_F(DamagedWindow, NestedWindowThatFailsFailsItsParent)
{
    SAMPLE sample = Sample();
    sample.innerField->objectId = ID_BUTTON;
    StoreByName(*sample.window, "nested.dat");
    classes[1].value = 777; // the nested window's field is now of a class nobody knows

    const std::u16string name = Path16("nested.dat") + u"~MAIN";
    UIW_WINDOW window(name.c_str(), nullptr, nullptr, classes, users);
    EXPECT_TRUE(window.status & OBJS_READ_ERROR);
    // The nested window stays, marked; nothing after it is read, so the rest of its
    // record is not taken for the parent's flags.
    const std::vector<UI_WINDOW_OBJECT *> children = Members(window);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(children[1]->status & OBJS_READ_ERROR);
    EXPECT_EQ(window.windowFlags, 0);
    EXPECT_EQ(window.compareFunctionName, nullptr);
    EXPECT_EQ(LoadByName("nested.dat"), nullptr);
}

// Windows nested in windows, as a record can say without end: deeper than any window is
// built the record is a read error (once about 6,000 levels ran out of stack).
TEST_F(DamagedWindow, RecordsNestedWithoutLimitAreAReadError)
{
    // The record of an empty window, and of one holding an empty window: the second is the
    // first with a head before it and a tail after it.
    auto record = [](UIW_WINDOW &window)
    {
        OPEN_STORAGE memory(u"nest", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"w", ID_WINDOW, CREATE);
            out.WriteInt16(ID_WINDOW);
            window.WriteObject(nullptr, &memory, &out, nullptr, nullptr);
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"w");
        BYTES bytes(in.ObjectStats()->size);
        in.ReadBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        return bytes;
    };
    UIW_WINDOW empty(0, 0, 10, 5, 0, 0);
    const BYTES inner = record(empty);
    UIW_WINDOW holder(0, 0, 10, 5, 0, 0);
    holder.AddObject(new UIW_WINDOW(0, 0, 10, 5, 0, 0));
    const BYTES outer = record(holder);
    const auto at = std::search(outer.begin() + 2, outer.end(), inner.begin(), inner.end());
    ASSERT_NE(at, outer.end());
    const BYTES head(outer.begin(), at);
    const BYTES tail(at + static_cast<std::ptrdiff_t>(inner.size()), outer.end());

    auto nested = [&](int levels)
    {
        BYTES bytes;
        for (int i = 0; i < levels; ++i)
            bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), inner.begin(), inner.end());
        for (int i = 0; i < levels; ++i)
            bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    auto load = [&](const BYTES &bytes)
    {
        OPEN_STORAGE memory(u"deep", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"w", ID_WINDOW, CREATE);
            out.WriteBytes(bytes.data(), 1, static_cast<int>(bytes.size()));
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"w");
        return std::unique_ptr<UI_WINDOW_OBJECT>(UI_WINDOW_OBJECT::New(nullptr, &memory, &in, classes, users));
    };

    // Twenty levels, as deep as real windows go and more, read back.
    std::unique_ptr<UI_WINDOW_OBJECT> shallow = load(nested(20));
    ASSERT_NE(shallow, nullptr);
    EXPECT_FALSE(shallow->status & OBJS_READ_ERROR);
    int depth = 0;
    for (auto *window = static_cast<UIW_WINDOW *>(shallow.get()); window->first;
         window = static_cast<UIW_WINDOW *>(window->first))
        ++depth;
    EXPECT_EQ(depth, 20);

    std::unique_ptr<UI_WINDOW_OBJECT> deep = load(nested(20000));
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->status & OBJS_READ_ERROR);
}

TEST_F(DamagedWindow, RecordsCutShortOrWithImpossibleValuesFail)
{
    auto cut = [this](std::size_t size) { return BYTES(good.begin(), good.begin() + size); };
    auto with = [this](std::size_t at, const BYTES &bytes)
    {
        BYTES changed = good;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + at);
        return changed;
    };
    struct CASE
    {
        const char *what;
        BYTES bytes;
    } cases[] = {
        {"empty", {}},
        {"inside the ratios", cut(10)},
        {"a zero denominator", with(4, {0, 0, 0, 0})},
        {"a negative numerator", with(8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"before the count", cut(COUNT_AT)},
        {"inside the count", cut(COUNT_AT + 1)},
        {"a negative count", with(COUNT_AT, Int16(-1))},
        {"more members than stored", with(COUNT_AT, Int16(5))},
        {"inside a member", cut(COUNT_AT + 30)},
        {"before the window flags", cut(good.size() - 28)},
        {"inside the window flags", cut(good.size() - 27)},
        {"inside the compare-function name's length", cut(good.size() - 25)},
    };
    for (const CASE &c : cases)
    {
        std::unique_ptr<UIW_WINDOW> window = Load(c.bytes);
        EXPECT_TRUE(window->status & OBJS_READ_ERROR) << c.what;
        EXPECT_EQ(textScreen.miniNumeratorY, 4) << c.what;
        EXPECT_EQ(LoadByName("bad.dat"), nullptr) << c.what;
    }
    // The good record itself loads.
    std::unique_ptr<UIW_WINDOW> window = Load(good);
    EXPECT_FALSE(window->status & OBJS_READ_ERROR);
}

// A record damaged after the first part of a window read in two steps fails at the
// second, keeping what it read; one gone from the file meanwhile too.
TEST_F(DamagedWindow, ARestThatCannotBeReadFailsTheSecondStep)
{
    const std::u16string name = Path16("bad.dat") + u"~MAIN";
    for (const auto &[what, bytes] :
         {std::pair{"inside the last member", BYTES(good.begin(), good.end() - 40)},
          std::pair{"before the window flags", BYTES(good.begin(), good.end() - 28)}})
    {
        SCOPED_TRACE(what);
        std::filesystem::remove(Path("bad.dat"));
        PlantWindow("bad.dat", bytes);
        TWO_STEP_WINDOW window(BorderOnly, name, nullptr, classes, users);
        EXPECT_FALSE(window.status & OBJS_READ_ERROR);
        window.ReadRest();
        EXPECT_TRUE(window.status & OBJS_READ_ERROR);
        EXPECT_EQ(textScreen.miniNumeratorY, 4);
    }
    PlantWindow("bad.dat", good);
    TWO_STEP_WINDOW window(BorderOnly, name, nullptr, classes, users);
    std::filesystem::remove(Path("bad.dat"));
    window.ReadRest();
    EXPECT_TRUE(window.status & OBJS_READ_ERROR);
    EXPECT_EQ(Members(window.supportList).size(), 1u);
}

TEST_F(DamagedWindow, FailedStoreLeavesTheWindowThatWasThere)
{
    const BYTES before = FileBytes("good.dat");
    SAMPLE sample = Sample();
    // A name longer than a stored text can hold makes the record's write fail.
    delete[] sample.window->compareFunctionName;
    sample.window->compareFunctionName = DuplicateText(std::u16string(40000, u'x').c_str());
    StoreByName(*sample.window, "good.dat");
    EXPECT_EQ(FileBytes("good.dat"), before);

    // A store that works changes the file.
    delete[] sample.window->compareFunctionName;
    sample.window->compareFunctionName = DuplicateText(u"CompareOthers");
    StoreByName(*sample.window, "good.dat");
    EXPECT_NE(FileBytes("good.dat"), before);
    std::unique_ptr<UIW_WINDOW> loaded = LoadByName("good.dat");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Text(loaded->compareFunctionName), "CompareOthers");
}

// A file with no room left for the window: the store says so through the file, whose
// error its caller reads, and the file knows it is full rather than damaged.
TEST_F(DamagedWindow, AStoreIntoAFullFileFailsThroughTheFile)
{
    const struct
    {
        const char *what;
        void (*fill)(TRV_STORAGE &);
    } cases[] = {{"every inode in use", UseEveryInode}, {"every block in use", UseEveryBlock}};
    for (const auto &c : cases)
    {
        TRV_STORAGE storage(Path16("full.dat").c_str(), CREATE);
        ASSERT_EQ(storage.error, 0) << c.what;
        ASSERT_EQ(storage.MakeDirectory(u"~UIW_WINDOW"), 0) << c.what;
        c.fill(storage);
        SAMPLE sample = Sample();
        sample.window->WriteObject(u"MAIN", &storage, nullptr, classes, users);
        EXPECT_EQ(storage.error, TRV_EINVAL) << c.what;
        EXPECT_TRUE(storage.IsFull()) << c.what;
        storage.error = 0;
        TRV_STORED_OBJECT_VIEW stored(&storage, u"~UIW_WINDOW~MAIN");
        if (stored.error == 0)
        {
            // Made, then cut short: no window reads from it.
            UIW_WINDOW loaded(nullptr, &storage, &stored, classes, users);
            EXPECT_TRUE(loaded.status & OBJS_READ_ERROR) << c.what;
        }
    }
}

TEST_F(DamagedWindow, StoreNamesThatAreNoEntryWriteNothing)
{
    for (const std::u16string inside : {u"~..", u"~.", u"~FORMS~..~MAIN"})
    {
        std::filesystem::remove(Path("odd.dat"));
        SAMPLE sample = Sample();
        StoreByName(*sample.window, "odd.dat", inside);
        TRV_STORAGE_VIEW view(Path16("odd.dat").c_str());
        // Either no file, or one without the window anywhere.
        if (view.error == 0)
        {
            EXPECT_FALSE(HasEntry("odd.dat", u"~UIW_WINDOW~MAIN"));
            EXPECT_FALSE(HasEntry("odd.dat", u"~MAIN"));
            EXPECT_FALSE(HasEntry("odd.dat", u"~UI_HPP"));
        }
    }
}

} // namespace
