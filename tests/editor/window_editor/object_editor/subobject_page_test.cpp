// The object editor's Sub-objects page as a user meets it, through the desktop as the
// main loop hands it the mouse and the keys: a click on an entry of the list chooses it
// and a double click, Enter or the Edit button opens an editor on it; the list's keys
// move and delete the chosen entry from anywhere on the page and no button of the page
// answers one of them; after a delete or a new object the list shows the entry the keys
// act on next; the page's help names those keys; and the screen beside the page stays as
// it was when an object added there redraws the edited window behind.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/button.hpp"
#include "controls/notebook.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/event/event_map.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/editor/help_topic.hpp"
#include "tests/editor/shell/item_list_keys.hpp"
#include "tests/editor/window_editor/object_editor/object_editor_user_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

constexpr std::uint16_t KEY_ENTER = 0x1C0D, KEY_TAB = 0x0F09, KEY_DOWN = 0x5000;

class SubObjectPageTest : public ObjectEditorUserTest
{
protected:
    SubObjectPageTest()
    {
        Editor();
        Rebuild();
    }
    // An edited window MAIN with the strings FIRST, SECOND and THIRD, in place of the one
    // before.
    void Rebuild()
    {
        if (window)
        {
            desktop->RemoveObject(window);
            delete window;
        }
        window = EditWindow(100);
        window->SetStringId(u"MAIN");
        strings.clear();
        for (const char16_t *name : {u"FIRST", u"SECOND", u"THIRD"})
        {
            auto *string = static_cast<UI_WINDOW_OBJECT *>(
                Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<char16_t *>(u"UIW_STRING")));
            string->SetStringId(name);
            window->AddObject(string);
            strings.push_back(string);
        }
        window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    ~SubObjectPageTest() override
    {
        while (TWB_OBJECT_EDITOR *editor = Front())
        {
            desktop->RemoveObject(editor);
            delete editor;
        }
    }

    int Editors()
    {
        int count = 0;
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (dynamic_cast<TWB_OBJECT_EDITOR *>(Object(node))) ++count;
        return count;
    }
    // The editor on the window, showing its Sub-objects page.
    TWB_OBJECT_EDITOR *OpenOnWindow()
    {
        TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(window), window);
        TWB_OBJECT_EDITOR *editor = Front();
        if (!editor) return nullptr;
        Click(Tab(editor, 1)->region);
        return editor->notebook->currentPage == 1 ? editor : nullptr;
    }
    static UI_WINDOW_OBJECT *Tab(TWB_OBJECT_EDITOR *editor, int index)
    {
        for (UI_LIST_NODE *node = editor->notebook->supportList.first; node; node = node->next)
            if (auto *tab = dynamic_cast<UIW_NOTEBOOK_TAB *>(Object(node)); tab && tab->value == NOTEBOOK_PAGE_CODE - index)
                return tab;
        return nullptr;
    }
    static UIW_BUTTON *Button(TWB_OBJECT_EDITOR *editor, EVENT_TYPE value)
    {
        for (UI_LIST_NODE *node = editor->subObjectPage->first; node; node = node->next)
            if (auto *button = dynamic_cast<UIW_BUTTON *>(Object(node)); button && button->value == value)
                return button;
        return nullptr;
    }
    static UI_WINDOW_OBJECT *Entry(TWB_OBJECT_EDITOR *editor, UI_WINDOW_OBJECT *object)
    {
        for (UI_LIST_NODE *node = static_cast<UIW_WINDOW *>(editor->subObjectList)->first; node; node = node->next)
            if (Object(node)->appObject == object) return Object(node);
        return nullptr;
    }
    // The user chooses the entry of object: a click on the list's first entry, then Down
    // until it is chosen (the list shows it then).
    void Reach(TWB_OBJECT_EDITOR *editor, UI_WINDOW_OBJECT *object)
    {
        auto *list = static_cast<UIW_WINDOW *>(editor->subObjectList);
        Click(Object(list->first->next)->region);
        for (int key = 0; key < 20 && Chosen(editor) != object; ++key)
            Key(KEY_DOWN);
        ASSERT_EQ(Chosen(editor), object);
    }
    static UI_WINDOW_OBJECT *Chosen(TWB_OBJECT_EDITOR *editor)
    {
        UI_WINDOW_OBJECT *entry = Object(static_cast<UIW_WINDOW *>(editor->subObjectList)->current);
        return entry ? static_cast<UI_WINDOW_OBJECT *>(entry->appObject) : nullptr;
    }
    std::vector<UI_WINDOW_OBJECT *> Children() const
    {
        std::vector<UI_WINDOW_OBJECT *> children;
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
            children.push_back(Object(node));
        return children;
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    std::vector<UI_WINDOW_OBJECT *> strings;
};

// ---------------------------------------------------------------------------------------
// Choosing and opening an entry
// ---------------------------------------------------------------------------------------

TEST_F(SubObjectPageTest, AClickChoosesAnEntryAndADoubleClickEnterOrEditOpensIt)
{
    TWB_OBJECT_EDITOR *editor = OpenOnWindow();
    ASSERT_NE(editor, nullptr);
    UI_WINDOW_OBJECT *second = strings[1];
    Reach(editor, strings[2]);

    Click(Entry(editor, second)->region);
    EXPECT_EQ(Editors(), 1) << "a click opens nothing";
    EXPECT_EQ(Chosen(editor), second);
    EXPECT_EQ(Front(), editor);

    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"double click", [&] { DoubleClick(Entry(editor, second)->region); }},
        {"Enter", [&] { Key(KEY_ENTER); }},
        {"the Edit button", [&] { Click(Button(editor, TWB_CMD_EDIT_SUBOBJECT)->region); }},
    };
    for (const auto &way : ways)
    {
        SCOPED_TRACE(way.way);
        Click(Entry(editor, second)->region);
        way.open();
        // The editor opened stays: Enter is not also the first editor's OK.
        ASSERT_EQ(Editors(), 2);
        TWB_OBJECT_EDITOR *opened = Front();
        EXPECT_EQ(opened->editedObject, second);
        EXPECT_TRUE(Drain().empty());
        desktop->RemoveObject(opened);
        delete opened;
        desktop->AddObject(editor);
    }
}

// ---------------------------------------------------------------------------------------
// The list's keys
// ---------------------------------------------------------------------------------------

// The keys that move and delete the chosen entry act in the list; its Alt keys act from
// any other field of the page too, where the Ctrl keys are that field's own. None of them
// makes an object.
TEST_F(SubObjectPageTest, TheListsKeysMoveAndDeleteTheChosenEntry)
{
    for (bool fromTheButton : {false, true})
        for (const ITEM_LIST_KEY &key : ItemListKeys())
        {
            SCOPED_TRACE(std::string(key.name) + (fromTheButton ? " on the Edit button" : " in the list"));
            Rebuild();
            TWB_OBJECT_EDITOR *editor = OpenOnWindow();
            ASSERT_NE(editor, nullptr);
            UI_WINDOW_OBJECT *second = strings[1];
            Reach(editor, second);
            UIW_BUTTON *edit = Button(editor, TWB_CMD_EDIT_SUBOBJECT);
            for (int tab = 0; fromTheButton && tab < 8 && Object(editor->subObjectPage->current) != edit; ++tab)
                Key(KEY_TAB);
            ASSERT_EQ(Object(editor->subObjectPage->current) == edit, fromTheButton);

            std::vector<UI_WINDOW_OBJECT *> expected = Children();
            const bool acts = !fromTheButton || key.Alt();
            if (acts)
            {
                expected.clear();
                for (int index : key.order)
                    expected.push_back(strings[index]);
            }
            if (acts && key.deletes) strings[1] = nullptr;
            Key(key.code, key.shiftState);
            EXPECT_EQ(Children(), expected);
            if (acts && !key.deletes)
            {
                EXPECT_EQ(Chosen(editor), second) << "the entry moves with it";
            }
            EXPECT_EQ(Editors(), 1);
            desktop->RemoveObject(editor);
            delete editor;
        }
}

// When the page opens, its list shows chosen the first entry the keys move (of a window,
// its first child: the frame does not move), not a heading, so that they act at once.
TEST_F(SubObjectPageTest, WhenThePageOpensTheFirstEntryTheKeysMoveIsChosen)
{
    TWB_OBJECT_EDITOR *editor = OpenOnWindow();
    ASSERT_NE(editor, nullptr);
    auto *list = static_cast<UIW_WINDOW *>(editor->subObjectList);
    ASSERT_NE(Object(list->first)->appObject, strings[0]) << "the frame's entries come first";
    UI_WINDOW_OBJECT *entry = Object(list->current);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->appObject, strings[0]);
    EXPECT_EQ(Object(editor->subObjectPage->current), list);
    EXPECT_TRUE(entry->status & OBJS_CURRENT);
    Key(0x2C00, SHIFT_STATE_ALT); // Alt+Z
    EXPECT_EQ(Children(), (std::vector<UI_WINDOW_OBJECT *>{strings[1], strings[0], strings[2]}));
    EXPECT_EQ(Chosen(editor), strings[0]);
}

// After a delete the entry that followed (or else the one before) is the chosen one,
// and after New the new object's: shown chosen in the list, and the one the keys move
// next.
TEST_F(SubObjectPageTest, TheEntryChosenAfterADeleteOrANewObjectIsShownAndMovesNext)
{
    TWB_OBJECT_EDITOR *editor = OpenOnWindow();
    ASSERT_NE(editor, nullptr);
    auto *list = static_cast<UIW_WINDOW *>(editor->subObjectList);
    const auto shownChosen = [&](UI_WINDOW_OBJECT *object)
    {
        UI_WINDOW_OBJECT *entry = Object(list->current);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->appObject, object);
        // A list shows its chosen entry while it is the page's current field.
        EXPECT_EQ(Object(editor->subObjectPage->current), list);
        EXPECT_TRUE(entry->status & OBJS_CURRENT);
        const UI_RECT client = list->ClientRegion();
        EXPECT_TRUE(entry->region.top >= client.top && entry->region.bottom <= client.bottom) << "in view";
    };
    Key(0x3100, SHIFT_STATE_ALT); // Alt+N: a fourth string
    UI_WINDOW_OBJECT *added = Object(window->last);
    ASSERT_EQ(Children().size(), 4u);
    shownChosen(added);
    Key(0x1E00, SHIFT_STATE_ALT);
    EXPECT_EQ(Children(), (std::vector<UI_WINDOW_OBJECT *>{strings[0], strings[1], added, strings[2]}));
    shownChosen(added);

    Key(0x2000, SHIFT_STATE_ALT); // the entry after it is chosen
    shownChosen(strings[2]);
    Key(0x1E00, SHIFT_STATE_ALT);
    EXPECT_EQ(Children(), (std::vector<UI_WINDOW_OBJECT *>{strings[0], strings[2], strings[1]}));
    shownChosen(strings[2]);
    Key(0x2C00, SHIFT_STATE_ALT);
    Key(0x2000, SHIFT_STATE_ALT); // the last: the entry before it is chosen
    shownChosen(strings[1]);
    Key(0x1E00, SHIFT_STATE_ALT);
    EXPECT_EQ(Children(), (std::vector<UI_WINDOW_OBJECT *>{strings[1], strings[0]}));
}

// What the page says it does with the keyboard is what it does: every Alt key of the
// page goes to one thing, and the help names the list's keys.
TEST_F(SubObjectPageTest, EachAltKeyOfThePageHasOneMeaningAndTheHelpNamesTheListsKeys)
{
    TWB_OBJECT_EDITOR *editor = OpenOnWindow();
    ASSERT_NE(editor, nullptr);
    std::vector<TRV_ICHAR> listKeys;
    for (const UI_EVENT_BINDING *row = TWB_ITEM_LIST::itemListKeyMap; row->objectId != ID_END; ++row)
    {
        UI_EVENT key(DEV_KEYBOARD, row->hardwareCode, UI_KEY_INFO{SHIFT_STATE_ALT, 0});
        const EVENT_TYPE hot = EventMapLookup(UI_WINDOW_OBJECT::defaultHotKeyMap, key, ID_WINDOW_OBJECT, 0, 0, 0, 0);
        if (row->modifierFlags == 0 && hot > 0 && hot != DEV_KEYBOARD) listKeys.push_back(static_cast<TRV_ICHAR>(hot));
    }
    ASSERT_EQ(listKeys.size(), 3u) << "Alt+D, Alt+A and Alt+Z";
    // A prompt hands its key to the field after it.
    std::vector<TRV_ICHAR> pageKeys;
    for (UI_LIST_NODE *node = editor->subObjectPage->first; node; node = node->next)
        if (TRV_ICHAR key = Object(node)->hotKey; key != 0 && !Object(node)->IsKindOf(ID_PROMPT))
        {
            for (TRV_ICHAR other : pageKeys)
                EXPECT_NE(other, key) << "two objects of the page answer Alt+" << char(key);
            pageKeys.push_back(key);
        }
    // A button may carry the key of the list's command that it does itself.
    for (TRV_ICHAR key : listKeys)
        for (UI_LIST_NODE *node = editor->subObjectPage->first; node; node = node->next)
            if (Object(node)->hotKey == key && !Object(node)->IsKindOf(ID_PROMPT))
            {
                auto *button = dynamic_cast<UIW_BUTTON *>(Object(node));
                ASSERT_NE(button, nullptr) << "Alt+" << char(key);
                EXPECT_EQ(button->value, TWB_CMD_LIST_DELETE) << "Alt+" << char(key) << " is the list's";
            }

    // The page's help topic: its title, then its text.
    TRV_STORAGE_VIEW file(u"p_window.t_t");
    ASSERT_EQ(file.error, 0);
    const STORED_HELP_TOPIC topic = ReadHelpTopic(&file, u"~UI_HELP~SUBOBJECTS");
    ASSERT_TRUE(topic.found);
    const std::u16string &help = topic.text;
    for (const std::u16string named :
         {u"Alt+A", u"Alt+Z", u"Alt+D", u"Ctrl+Up", u"Ctrl+Down", u"Ctrl+Delete", u"double click", u"Enter"})
        EXPECT_NE(help.find(named), std::u16string::npos) << std::string(named.begin(), named.end());
}

// ---------------------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------------------

// An object added on the page redraws the edited window behind the editor; the editor
// shows as a full redraw of the screen shows it (the edited window's shadow lay across
// it beside the Edit button).
TEST_F(SubObjectPageTest, AnObjectAddedRedrawsTheWindowBehindButNotOverTheEditor)
{
    TWB_OBJECT_EDITOR *editor = OpenOnWindow();
    ASSERT_NE(editor, nullptr);
    const auto cells = [&]
    {
        std::vector<std::uint16_t> shown;
        for (int line = editor->region.top; line <= editor->region.bottom; ++line)
            for (int column = editor->region.left; column <= editor->region.right; ++column)
                shown.push_back(screen->cells[line * screen->columns + column]);
        return shown;
    };
    const std::size_t children = Children().size();
    Click(Button(editor, TWB_CMD_LIST_ADD)->region);
    ASSERT_EQ(Children().size(), children + 1);
    const std::vector<std::uint16_t> added = cells();
    editor->RedrawDesktop({0, 0, static_cast<std::int16_t>(screen->columns - 1),
                           static_cast<std::int16_t>(screen->lines - 1)},
                          false);
    EXPECT_EQ(added, cells());
}

} // namespace
