// What the editor stores loads in an application: a window laid out in the editor as the
// palette makes its objects, saved with its generated sources, is loaded by name by an
// application built from those sources against ui_win.hpp and the built library, and
// the application finds the same objects in the same places.
#include "editor/services/source_generator.hpp"
#include "editor/window_editor/derived_object.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/window_editor.hpp"
#include "foundation/storage/system_calls.hpp"
#include "foundation/text/string.hpp"
#include "kernel/window/object_ids.hpp"
#include "tests/editor/window_editor/window_editor_service_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#if defined(TORV_CXX_COMPILER) && defined(TORV_UI_WIN_LIBRARY)

namespace
{

namespace fs = std::filesystem;

// The storage service's source requests as the real service answers them: the
// generator over the open file and the object table in force, beside the file.
class GENERATING_STORAGE : public STAND_IN_STORAGE
{
public:
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        if (request != TWB_QUERY_WRITE_CPP && request != TWB_QUERY_WRITE_HPP)
            return STAND_IN_STORAGE::Query(request, data, classId);
        TWB_SOURCE_LISTENER quiet;
        const int written =
            request == TWB_QUERY_WRITE_CPP
                ? TWB_GenerateSource(file, UI_WINDOW_OBJECT::objectTable, TWB_OutputPath(*file, u".cpp"), quiet)
                : TWB_GenerateHeader(file, TWB_OutputPath(*file, u".hpp"), quiet);
        return written ? this : nullptr;
    }
};

std::string Narrow(const TRV_ICHAR *text)
{
    return text ? NarrowPath(text) : std::string();
}

std::string Content(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One line per object, depth first, support objects before children: what the
// application prints of what it loaded.
void Describe(UI_WINDOW_OBJECT *object, int depth, std::ostringstream &out)
{
    const UI_RECT &r = object->relativeRegion;
    out << std::string(depth * 2, ' ') << object->objectId << ' ' << object->numberId << ' '
        << Narrow(object->stringId) << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '\n';
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                Describe(static_cast<UI_WINDOW_OBJECT *>(node), depth + 1, out);
}

// Without the buttons and fields that a scroll bar, a combo box and a notebook make for
// themselves (below the window's members): they are not stored, and the application,
// which shows nothing, has not laid them out.
std::string Stored(const std::string &described)
{
    std::istringstream in(described);
    std::string result;
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t indent = line.find_first_not_of(' ');
        const std::string classId = line.substr(indent, line.find(' ', indent) - indent);
        if (indent >= 4 && (classId == std::to_string(ID_BUTTON) || classId == std::to_string(ID_STRING))) continue;
        result += line + '\n';
    }
    return result;
}

// The application: the walk above over the window it loads by name with the
// generated tables.
constexpr char CLASSES[] = R"(#include <ui_win.hpp>
// The class the application derives; its placeholder in the editor stored the base record.
class MY_OBJECT : public UI_WINDOW_OBJECT
{
public:
    using UI_WINDOW_OBJECT::UI_WINDOW_OBJECT;
    static UI_WINDOW_OBJECT *New(const TRV_ICHAR *name, TRV_STORAGE_VIEW *file, TRV_STORED_OBJECT_VIEW *object,
                                 UI_ITEM *objectTable, UI_ITEM *userTable)
    {
        return new MY_OBJECT(name, file, object, objectTable, userTable);
    }
    static const TRV_ICHAR _className[];
};
inline const TRV_ICHAR MY_OBJECT::_className[] = u"MY_OBJECT";

)";

constexpr char APPLICATION[] = R"(#define USE_FORM
#include <ui_win.hpp>
#include "Forms.hpp"
#include <cstdio>
#include <string>

EVENT_TYPE Pressed(UI_WINDOW_OBJECT *, UI_EVENT &, EVENT_TYPE ccode) { return ccode; }
int ByName(void *, void *) { return 0; }

static std::string Narrow(const TRV_ICHAR *text) { return text ? NarrowPath(text) : std::string(); }

static void Describe(UI_WINDOW_OBJECT *object, int depth)
{
    const UI_RECT &r = object->relativeRegion;
    std::printf("%s%d %u %s %d,%d,%d,%d\n", std::string(depth * 2, ' ').c_str(), object->objectId,
                static_cast<unsigned>(object->numberId), Narrow(object->stringId).c_str(), r.left, r.top, r.right,
                r.bottom);
    if (auto *window = dynamic_cast<UIW_WINDOW *>(object))
        for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                Describe(static_cast<UI_WINDOW_OBJECT *>(node), depth + 1);
}

int main()
{
    UI_TEXT_SCREEN screen(-1);
    TRV_STORAGE_VIEW file(u"Forms.dat"); // in the current directory
    if (file.error != 0) return 2;
    UI_WINDOW_OBJECT *window = UI_WINDOW_OBJECT::New(u"FORM", &file, nullptr, nullptr, nullptr);
    if (!window || (window->status & OBJS_READ_ERROR)) return 3;
    Describe(window, 0);
    // The functions came from the application's user table.
    UI_WINDOW_OBJECT *button = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"OK_BUTTON")));
    UI_WINDOW_OBJECT *list = static_cast<UI_WINDOW_OBJECT *>(window->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"NAMES")));
    std::printf("user %d compare %d\n", button && button->userCallback == Pressed,
                list && dynamic_cast<UIW_WINDOW *>(list) &&
                    reinterpret_cast<void *>(dynamic_cast<UIW_WINDOW *>(list)->compareFunction) == reinterpret_cast<void *>(ByName));
    delete window;
    return 0;
}
)";

class ApplicationLoadTest : public WindowEditorTest
{
protected:
    ApplicationLoadTest()
    {
        Manager()->RemoveObject(storage);
        delete storage;
        Manager()->AddObject(storage = new GENERATING_STORAGE);
    }
    ~ApplicationLoadTest() override
    {
        // The derived row goes back to the placeholder for the next test.
        Editor()->LoadDeriveTable(nullptr);
    }
    // An object of the palette's class, placed at left,top of parent.
    UI_WINDOW_OBJECT *Place(UIW_WINDOW *parent, const TRV_ICHAR *className, std::int16_t left, std::int16_t top,
                            const TRV_ICHAR *stringId)
    {
        UI_WINDOW_OBJECT *object = Editor()->CreateObject(className);
        EXPECT_NE(object, nullptr) << Narrow(className);
        if (!object) return nullptr;
        UI_RECT &r = object->relativeRegion;
        r = {left, top, static_cast<std::int16_t>(left + r.right - r.left), static_cast<std::int16_t>(top + r.bottom - r.top)};
        object->SetStringId(stringId);
        parent->AddObject(object);
        return object;
    }
};

TEST_F(ApplicationLoadTest, TheSavedWindowLoadsByNameInAnApplicationBuiltFromItsSources)
{
    storage->file = new TRV_STORAGE(u"Forms.dat", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
    ASSERT_EQ(storage->file->error, 0);
    storage->writeSources = 1;
    Editor();
    // The application's class: a derived row over the placeholder.
    UI_ITEM *derived = TWB_EditObjectRow(ID_FIRST_DERIVED);
    ASSERT_NE(derived, nullptr);
    derived->text = DuplicateText(u"MY_OBJECT");
    derived->flags = ID_DERIVED_OBJECT;

    TWB_EDIT_MODE_WINDOW *form = EditWindow(1);
    form->SetStringId(u"FORM");
    UI_WINDOW_OBJECT *button = Place(form, u"UIW_BUTTON", 1, 1, u"OK_BUTTON");
    ASSERT_NE(button, nullptr);
    button->userCallbackName = DuplicateText(u"Pressed");
    Place(form, u"UIW_STRING", 14, 1, u"NAME_FIELD");
    auto *list = dynamic_cast<UIW_WINDOW *>(Place(form, u"UIW_VT_LIST", 1, 3, u"NAMES"));
    ASSERT_NE(list, nullptr);
    list->compareFunctionName = DuplicateText(u"ByName");
    Place(form, u"UIW_COMBO_BOX", 20, 3, u"CHOICE");
    auto *notebook = dynamic_cast<UIW_WINDOW *>(Place(form, u"UIW_NOTEBOOK", 1, 8, u"BOOK"));
    ASSERT_NE(notebook, nullptr);
    // The second page as the palette adds one: a notebook offered to the notebook.
    UI_WINDOW_OBJECT *offered = Editor()->CreateObject(u"UIW_NOTEBOOK");
    ASSERT_NE(offered, nullptr);
    offered->objectId = ID_NOTEBOOK;
    ASSERT_NE(notebook->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, offered)), -1);
    Place(form, u"UIW_GROUP", 30, 1, u"CHOICES");
    UI_WINDOW_OBJECT *placeholder = Place(form, u"TWB_DERIVED_OBJECT", 30, 6, u"MINE");
    ASSERT_NE(placeholder, nullptr);
    placeholder->objectId = ID_FIRST_DERIVED;

    _fileModified = 1;
    ASSERT_EQ(Editor()->HandleEvent(UI_EVENT(TWB_CMD_FILE_SAVE, 0)), TWB_CMD_FILE_SAVE);
    ASSERT_EQ(_fileModified, 0);
    ASSERT_TRUE(fs::exists(directory / "Forms.cpp"));
    ASSERT_TRUE(fs::exists(directory / "Forms.hpp"));

    std::ofstream(directory / "application.cpp", std::ios::binary) << APPLICATION;
    // The derived class is the application's: both sources see its declaration.
    std::ofstream(directory / "classes.hpp", std::ios::binary) << CLASSES;
    const fs::path top = fs::path(TORV_TEST_SOURCE).parent_path();
    const std::string command = std::string(TORV_CXX_COMPILER) + " -std=c++20 " TORV_APPLICATION_FLAGS " -I'" +
                                top.string() + "' -I'" + directory.string() + "' -include '" +
                                (directory / "classes.hpp").string() + "' '" +
                                (directory / "application.cpp").string() + "' '" + (directory / "Forms.cpp").string() +
                                "' '" TORV_UI_WIN_LIBRARY "' -ldl -pthread -o '" + (directory / "application").string() +
                                "' 2>'" + (directory / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << Content(directory / "errors.txt") << Content(directory / "Forms.cpp");
    const std::string run = "'" + (directory / "application").string() + "' '" + (directory / "Forms.dat").string() +
                            "' >'" + (directory / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << Content(directory / "out.txt");

    std::ostringstream expected;
    Describe(form, 0, expected);
    expected << "user 1 compare 1\n";
    EXPECT_EQ(Stored(Content(directory / "out.txt")), Stored(expected.str()));
}

} // namespace

#endif
