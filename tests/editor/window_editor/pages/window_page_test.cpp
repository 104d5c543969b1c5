// The window's class page: its settings shown and applied back against the record the
// library window writes for the same settings, the frame objects and the order of the
// support list, the minimize icon, and the renumbering of a window's objects.
#include "controls/border.hpp"
#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/group.hpp"
#include "controls/icon.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/stored_image.hpp"
#include "controls/string.hpp"
#include "controls/title.hpp"
#include "editor/window_editor/edit_mode/object_tables.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editor/window_editor/pages/window_page.hpp"
#include "editor/window_editor/window_editor_statics.hpp"
#include "editors/help/help_editor.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "foundation/text/string.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "tests/editor/window_editor/pages/page_fixture.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

class WindowPage : public ObjectEditorTest
{
public:
    WindowPage() { window = EditWindow(100); }

    // An object editor on object (a window) showing its class page.
    void Edit(UI_WINDOW_OBJECT *edited)
    {
        object = edited;
        ObjectEditorTest::Edit(u"UIW_WINDOW", object);
    }
    // A new window, as the palette makes it, inside the edit window, and an editor on it.
    UIW_WINDOW *OpenChildWindow()
    {
        auto *child = static_cast<UIW_WINDOW *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_WINDOW")));
        if (!child) return nullptr;
        window->AddObject(child);
        Edit(child);
        return child;
    }
    std::int16_t Apply()
    {
        objectEditor->SetEditPage(0);
        return objectEditor->ApplyWindowPage(object);
    }
    void Fill()
    {
        objectEditor->SetEditPage(0);
        objectEditor->FillWindowPage(object);
    }

    // The number ids of the window's support objects, in list order.
    static std::vector<std::uint16_t> SupportIds(const UIW_WINDOW &of)
    {
        std::vector<std::uint16_t> ids;
        for (UI_LIST_NODE *node = of.supportList.first; node; node = node->next)
            ids.push_back(static_cast<UI_WINDOW_OBJECT *>(node)->numberId);
        return ids;
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *object = nullptr;
};

std::uint16_t &Advanced(UI_WINDOW_OBJECT &object)
{
    return (object.status & OBJS_EDIT_MODE) ? object.parkedAdvancedFlags : object.advancedFlags;
}

struct EDIT_CASE
{
    const char *what;
    std::function<void(WindowPage &)> edit;
    std::function<void(UIW_WINDOW &)> library;
};

const EDIT_CASE editCases[] = {
    {"string id", [](WindowPage &p) { p.Type(7, u"OPTIONS"); },
     [](UIW_WINDOW &w) { w.SetStringId(u"OPTIONS"); }},
    {"sorted and multi-select",
     [](WindowPage &p)
     {
         p.Select(24, true);
         p.Select(25, true);
     },
     [](UIW_WINDOW &w) { w.windowFlags |= WINF_SORTED | WINF_MULTI_SELECT; }},
    {"track pointer and auto select",
     [](WindowPage &p)
     {
         p.Select(27, true);
         p.Select(288, true);
     },
     [](UIW_WINDOW &w) { w.windowFlags |= WINF_TRACK_POINTER | WINF_AUTO_SELECT; }},
    {"child window, no size, no move, no close",
     [](WindowPage &p)
     {
         p.Select(21, true);
         p.Select(28, true);
         p.Select(29, true);
         p.Select(31, true);
     },
     [](UIW_WINDOW &w) { Advanced(w) |= OBJA_CHILD_WINDOW | OBJA_NO_SIZE | OBJA_NO_MOVE | OBJA_NO_CLOSE; }},
    {"temporary, no delete, plain hot keys, modal",
     [](WindowPage &p)
     {
         p.Select(155, true);
         p.Select(156, true);
         p.Select(170, true);
         p.Select(30, true);
     },
     [](UIW_WINDOW &w) { Advanced(w) |= OBJA_TEMPORARY | OBJA_NO_DELETE | OBJA_PLAIN_HOT_KEYS | OBJA_MODAL; }},
};

} // namespace

TEST_F(WindowPage, EachEditStoresTheRecordTheLibraryWritesForTheSameSettings)
{
    for (const EDIT_CASE &c : editCases)
    {
        SCOPED_TRACE(c.what);
        UIW_WINDOW *child = OpenChildWindow();
        ASSERT_NE(child, nullptr);
        std::unique_ptr<UI_WINDOW_OBJECT> library = Library(Record(*child));
        ASSERT_NE(library, nullptr);
        c.edit(*this);
        EXPECT_EQ(Apply(), 1);
        c.library(dynamic_cast<UIW_WINDOW &>(*library));
        EXPECT_EQ(Record(*child), Record(*library));
        // Shown again, the page holds what was applied: applying it unchanged changes
        // nothing.
        Fill();
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(Record(*child), Record(*library));
        Close();
        window->RemoveObject(child);
        TWB_ObjectGoing(child);
        delete child;
    }
}

TEST_F(WindowPage, ATopLevelWindowKeepsItsTitleAndShowsItsSettings)
{
    window->SetStringId(u"MAIN");
    window->windowFlags |= WINF_SORTED;
    Advanced(*window) |= OBJA_NO_MOVE | OBJA_CHILD_WINDOW;
    Edit(window);
    EXPECT_EQ(Text(7), u"MAIN");
    EXPECT_TRUE(Selected(24));
    EXPECT_FALSE(Selected(25));
    EXPECT_TRUE(Selected(29));
    EXPECT_FALSE(Selected(28));
    EXPECT_TRUE(Selected(21));
    EXPECT_FALSE(Selected(20));
    EXPECT_FALSE(Selected(22));
    // The title box of a window without a parent cannot be unticked.
    EXPECT_EQ(Selected(302), window->Query(QUERY_FIND_NUMBER_ID, const_cast<std::uint16_t *>(&NUMID_TITLE)) != nullptr);
    EXPECT_FALSE(Selectable(302));
    EXPECT_EQ(Apply(), 0);
}

// A window's name stands in the sources after "USE_" alone, where a keyword compiles; a
// window inside a window has its constant, where it does not.
TEST_F(WindowPage, AKeywordNamesATopLevelWindowButNoWindowInsideOne)
{
    Edit(window);
    Type(7, u"union");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(std::u16string(window->stringId), u"union");

    UIW_WINDOW *child = OpenChildWindow();
    ASSERT_NE(child, nullptr);
    const std::u16string before = child->stringId;
    for (const char16_t *refused : {u"union", u"two words"})
    {
        Type(7, refused);
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(std::u16string(child->stringId), before);
    }
}

// "~UI_HPP" keeps every window's constants under its name, beside the generated
// sources' for the derived classes ("DERIVED_OBJECTS"), a message table's of the open
// file and the help contexts' ("HELP_CONTEXTS"): the page refuses those names as the
// window's Store does, in the Store's words, and the window keeps its name; the file's
// current directory is as it was.
TEST_F(WindowPage, AWindowIsNotNamedAfterOtherConstants)
{
    for (const char *name : {"p_help.t_t", "p_help.trv"})
        std::filesystem::copy_file(std::filesystem::path(TORV_TEST_DATA) / name, directory / name);
    _serviceManager->AddObject(new TWB_HELP_EDITOR(0, 0, TWB_BUILD::ON_FIRST_NEED));
    storage->file = new TRV_STORAGE((directory / "Forms.dat").u16string().c_str(), TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    AddMessageTable(storage->file, u"PERSON_MSGS");
    storage->file->MakeDirectory(u"~UIW_WINDOW");
    storage->file->ChangeDirectory(u"~UIW_WINDOW");
    const struct
    {
        const char16_t *name;
        const char16_t *refusal;
    } cases[] = {
        {u"DERIVED_OBJECTS", u"\"DERIVED_OBJECTS\" is the name the generated sources give their table of derived "
                             u"classes: give the window another name."},
        {u"PERSON_MSGS", u"\"PERSON_MSGS\" is the name of a message table of the file, whose constants the "
                         u"window's would take the place of: give the window another name."},
        {u"HELP_CONTEXTS", u"\"HELP_CONTEXTS\" is the name the .hpp file keeps the constants of the help contexts "
                           u"under: give the window another name."},
    };
    window->SetStringId(u"MAIN");
    Edit(window);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        reportedErrors.clear();
        Type(7, c.name);
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(std::u16string(window->stringId), u"MAIN");
        EXPECT_EQ(reportedErrors, std::vector<std::u16string>{c.refusal});
        TRV_ICHAR current[64] = u"";
        ASSERT_EQ(storage->file->CurrentDirectory(current, 64), 0);
        EXPECT_EQ(std::u16string(current), u"~UIW_WINDOW");
    }
    Type(7, u"DERIVED_OBJECTS_2");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(std::u16string(window->stringId), u"DERIVED_OBJECTS_2");
}

// A name another edit window has open would have the next save store the two windows
// over each other: the page refuses it in the words of Store As, and the window keeps its
// name. A name that differs in letter case, or that a window inside one has, is free.
TEST_F(WindowPage, AWindowIsNotNamedAsAnotherOpenEditWindow)
{
    EditWindow(200)->SetStringId(u"ORDERS");
    TWB_EDIT_MODE_WINDOW *holder = EditWindow(300);
    holder->SetStringId(u"HOLDER");
    auto *inner = static_cast<UIW_WINDOW *>(
        Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(u"UIW_WINDOW")));
    ASSERT_TRUE(inner);
    inner->SetStringId(u"INNER");
    holder->AddObject(inner);
    window->SetStringId(u"MAIN");
    Edit(window);
    for (const char16_t *taken : {u"ORDERS", u"HOLDER"})
    {
        const std::u16string name = taken;
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        reportedErrors.clear();
        Type(7, taken);
        EXPECT_EQ(Apply(), 0);
        EXPECT_EQ(std::u16string(window->stringId), u"MAIN");
        EXPECT_EQ(reportedErrors, std::vector<std::u16string>{u"Another edit window has the name " + name +
                                                               u" open: a save would store the two over each "
                                                               u"other. Close that window first, or give this "
                                                               u"one another name."});
    }
    reportedErrors.clear();
    for (const char16_t *free : {u"orders", u"INNER", u"MAIN"})
    {
        Type(7, free);
        Apply();
        EXPECT_EQ(std::u16string(window->stringId), free);
    }
    EXPECT_TRUE(reportedErrors.empty());
}

TEST_F(WindowPage, TheTitleTextIsTheWindowsTitleAndIsBounded)
{
    UIW_WINDOW *child = OpenChildWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(Selected(302));
    Type(2, u"Options");
    EXPECT_EQ(Apply(), 1);
    const auto *title = static_cast<const TRV_ICHAR *>(child->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::u16string(title), u"Options");
    // A text longer than the page's buffer is cut, not copied past it.
    const std::u16string longText(1000, u'x');
    Type(2, longText.c_str());
    Apply();
    title = static_cast<const TRV_ICHAR *>(child->Query(QUERY_GET_TEXT, nullptr));
    ASSERT_NE(title, nullptr);
    EXPECT_LT(std::u16string(title).size(), longText.size());
    EXPECT_EQ(std::u16string(title), longText.substr(0, std::u16string(title).size()));
}

TEST_F(WindowPage, TheSupportListKeepsTheWindowsOrder)
{
    UIW_WINDOW *child = OpenChildWindow();
    ASSERT_NE(child, nullptr);
    // Without its frame, a vertical bar first, then the horizontal one and the geometry
    // manager, then the frame again.
    for (std::uint16_t box : {302, 13, 14, 15, 16})
        Select(box, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(SupportIds(*child).empty());
    Fill();
    Select(17, true);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(SupportIds(*child), (std::vector<std::uint16_t>{NUMID_VT_SCROLL}));
    Fill();
    Select(18, true);
    Select(62, true);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(SupportIds(*child),
              (std::vector<std::uint16_t>{NUMID_C_SCROLL, NUMID_VT_SCROLL, NUMID_HZ_SCROLL, NUMID_GEOMETRY}));
    Fill();
    Select(302, true);
    Select(16, true);
    Select(13, true);
    Select(14, true);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(SupportIds(*child),
              (std::vector<std::uint16_t>{NUMID_BORDER, NUMID_MAXIMIZE, NUMID_SYSTEM, NUMID_TITLE, NUMID_C_SCROLL,
                                          NUMID_VT_SCROLL, NUMID_HZ_SCROLL, NUMID_GEOMETRY}));
    // Without the vertical bar the corner goes too.
    Fill();
    Select(17, false);
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(SupportIds(*child), (std::vector<std::uint16_t>{NUMID_BORDER, NUMID_MAXIMIZE, NUMID_SYSTEM,
                                                              NUMID_TITLE, NUMID_HZ_SCROLL, NUMID_GEOMETRY}));
    // Shown again, the page holds the frame objects: nothing changes.
    Fill();
    EXPECT_TRUE(Selected(13));
    EXPECT_FALSE(Selected(15));
    EXPECT_TRUE(Selected(18));
    EXPECT_FALSE(Selected(17));
    EXPECT_EQ(Apply(), 0);
}

TEST_F(WindowPage, TheMinimizeIconIsMadeForANameAndFreedWithout)
{
    // The open file holds an icon "clock".
    TRV_STORAGE file(u"icons", TRV_OPEN_MEMORY | TRV_OPEN_TEMPORARY | TRV_OPEN_CREATE | TRV_OPEN_READ_WRITE);
    ASSERT_EQ(file.MakeDirectory(UI_ICON_DIRECTORY), 0);
    ASSERT_EQ(file.ChangeDirectory(UI_ICON_DIRECTORY), 0);
    {
        TRV_STORED_OBJECT clock(&file, u"clock", ID_STORED_ICON, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
    }
    storage->file = &file;
    UIW_WINDOW *child = OpenChildWindow();
    ASSERT_NE(child, nullptr);
    auto icons = [child]
    {
        int count = 0;
        for (UI_LIST_NODE *node = child->supportList.first; node; node = node->next)
            if (dynamic_cast<UIW_ICON *>(node)) ++count;
        return count;
    };
    // No name on a window without an icon: nothing is made (and nothing leaks).
    Type(4, u"");
    EXPECT_EQ(Apply(), 0);
    EXPECT_EQ(icons(), 0);
    // A name adds a minimize icon showing it.
    Fill();
    Type(4, u"clock");
    EXPECT_EQ(Apply(), 1);
    ASSERT_EQ(icons(), 1);
    UIW_ICON *icon = nullptr;
    for (UI_LIST_NODE *node = child->supportList.first; node && !icon; node = node->next)
        icon = dynamic_cast<UIW_ICON *>(node);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->iconFlags & ICF_MINIMIZE_ICON);
    ASSERT_NE(icon->iconName, nullptr);
    EXPECT_EQ(std::u16string(icon->iconName), u"clock");
    Fill();
    EXPECT_EQ(Text(4), u"clock");
    // No name takes it out of the window and frees it.
    Type(4, u"");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(icons(), 0);
    EXPECT_EQ(child->minimizeIcon, nullptr);
    Close();
    storage->file = nullptr;
}

TEST_F(WindowPage, RenumberingGivesTheObjectsConsecutiveNumbersDepthFirst)
{
    UIW_WINDOW plain(0, 0, 40, 10, 0, 0);
    plain.AddObject(new UIW_BORDER);
    plain.AddObject(new UIW_TITLE(u"Plain"));
    auto *group = new UIW_GROUP(1, 1, 20, 4, u"Group");
    auto *first = new UIW_STRING(1, 1, 10, u"a", 10);
    auto *second = new UIW_STRING(1, 2, 10, u"b", 10);
    group->numberId = 40;
    first->numberId = 7;
    second->numberId = 7;
    group->AddObject(first);
    group->AddObject(second);
    plain.AddObject(group);
    EXPECT_EQ(RenumberObjects(&plain, 0), 3);
    EXPECT_EQ(group->numberId, 1);
    EXPECT_EQ(first->numberId, 2);
    EXPECT_EQ(second->numberId, 3);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(plain.supportList.first)->numberId, NUMID_BORDER);
    EXPECT_EQ(static_cast<UI_WINDOW_OBJECT *>(plain.supportList.last)->numberId, NUMID_TITLE);
}

// The items of a menu bar's item and of a combo box's list stand in the item's menu and
// the box's list: they are numbered as the objects inside them.
TEST_F(WindowPage, RenumberingReachesTheItemsOfMenusAndComboBoxes)
{
    UIW_WINDOW plain(0, 0, 40, 10, 0, 0);
    auto *menu = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_SUPPORT | OBJF_FULL_REGION, 0);
    auto *item = new UIW_PULL_DOWN_ITEM(u"File", 0);
    auto *open = new UIW_POP_UP_ITEM(u"Open", 0, 0, 0);
    auto *close = new UIW_POP_UP_ITEM(u"Close", 0, 0, 0);
    item->AddObject(open);
    item->AddObject(close);
    menu->AddObject(item);
    plain.AddObject(menu);
    auto *combo = new UIW_COMBO_BOX(1, 1, 20, 4);
    auto *one = new UIW_BUTTON(0, 0, 10, u"one", 0, 0);
    auto *two = new UIW_BUTTON(0, 0, 10, u"two", 0, 0);
    combo->AddObject(one);
    combo->AddObject(two);
    plain.AddObject(combo);
    for (UI_WINDOW_OBJECT *object : std::vector<UI_WINDOW_OBJECT *>{menu, item, open, close, combo, one, two})
        object->numberId = 0;
    auto *list = static_cast<UI_WINDOW_OBJECT *>(combo->Query(QUERY_GET_EMBEDDED_OBJECT, nullptr));
    ASSERT_NE(list, nullptr);
    list->numberId = 0;

    const std::uint16_t last = RenumberObjects(&plain, 0);
    // The menu bar, its item and the item's menu; each pop-up item and its own menu; then
    // the combo box, its list and the list's two items.
    const std::pair<UI_WINDOW_OBJECT *, std::uint16_t> expected[] = {
        {menu, 1}, {item, 2}, {open, 4}, {close, 6}, {combo, 8}, {list, 9}, {one, 10}, {two, 11}};
    for (const auto &[numbered, number] : expected)
        EXPECT_EQ(numbered->numberId, number);
    EXPECT_EQ(last, 11);
}

TEST_F(WindowPage, TheRenumberBoxRenumbersAndSetsTheWindowsCounter)
{
    auto *group = new UIW_GROUP(1, 1, 20, 4, u"Group");
    group->numberId = 9;
    auto *inner = new UIW_STRING(1, 1, 10, u"a", 10);
    inner->numberId = 5;
    group->AddObject(inner);
    window->AddObject(group);
    Edit(window);
    Select(33, true);
    EXPECT_EQ(Apply(), 1);
    // The edit window's own objects come first; the group and its string follow on.
    EXPECT_GE(group->numberId, 1);
    EXPECT_LT(group->numberId, 9);
    EXPECT_EQ(inner->numberId, group->numberId + 1);
    EXPECT_EQ(window->numberId, inner->numberId + 1);
}

// A window inside the edited one shares its numbers: renumbered, its objects take the
// next free numbers of the edited window, whose counter moves on past them, so that no
// number stands for two objects of the window.
TEST_F(WindowPage, RenumberingAWindowInsideTheEditedOneKeepsEveryNumberOnce)
{
    auto *outer = new UIW_STRING(1, 1, 10, u"outer", 10);
    outer->numberId = 1;
    window->AddObject(outer);
    window->numberId = 2;
    UIW_WINDOW *child = OpenChildWindow();
    ASSERT_NE(child, nullptr);
    auto *first = new UIW_STRING(1, 1, 10, u"a", 10);
    auto *second = new UIW_STRING(1, 2, 10, u"b", 10);
    first->numberId = 0;
    second->numberId = 0;
    child->AddObject(first);
    child->AddObject(second);
    const std::uint16_t childNumber = child->numberId;
    Select(33, true);
    EXPECT_EQ(Apply(), 1);

    EXPECT_EQ(outer->numberId, 1);
    EXPECT_EQ(child->numberId, childNumber) << "the window keeps its own number in the edited one";
    EXPECT_EQ(second->numberId, first->numberId + 1);
    // Every number of the edited window's objects once, all below its counter.
    std::vector<std::uint16_t> numbers;
    const std::function<void(UI_WINDOW_OBJECT *)> collect = [&](UI_WINDOW_OBJECT *of)
    {
        auto *container = dynamic_cast<UIW_WINDOW *>(of);
        if (!container) return;
        for (UI_LINKED_LIST *list : {&container->supportList, static_cast<UI_LINKED_LIST *>(container)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
            {
                auto *member = static_cast<UI_WINDOW_OBJECT *>(node);
                if (member->numberId < 0xFF00) numbers.push_back(member->numberId);
                collect(member);
            }
    };
    collect(window);
    for (std::uint16_t number : numbers)
    {
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 1) << number;
        EXPECT_LT(number, window->numberId) << number;
    }
}

TEST_F(WindowPage, ANotebookPagesTitleIsItsTabText)
{
    auto *notebook = new UIW_NOTEBOOK;
    auto *one = new UIW_WINDOW(0, 0, 20, 5, 0, 0);
    one->AddObject(new UIW_TITLE(u"One"));
    auto *two = new UIW_WINDOW(0, 0, 20, 5, 0, 0);
    two->AddObject(new UIW_TITLE(u"Two"));
    notebook->AddObject(one);
    notebook->AddObject(two);
    window->AddObject(notebook);
    auto tab = [notebook](std::int16_t index)
    {
        notebook->Query(QUERY_SET_EDIT_PAGE, &index);
        const auto *text = static_cast<const TRV_ICHAR *>(notebook->Query(QUERY_GET_TEXT, nullptr));
        return std::u16string(text ? text : u"");
    };
    Edit(two);
    EXPECT_EQ(Text(2), u"Two");
    Type(2, u"Second");
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(tab(1), u"Second");
    EXPECT_EQ(tab(0), u"One");
    EXPECT_EQ(two->Query(QUERY_FIND_NUMBER_ID, const_cast<std::uint16_t *>(&NUMID_TITLE)), nullptr);
}
