// Enter in a field of the object editor is OK: on every page the editor shows, for every
// class it opens on, a change typed into a field of the page and Enter leave the object
// as the same change and a click on OK leave its twin (the page's fields are tried in
// turn until one changes the object). The user's way throughout: the page's tab, a click
// into the field, the keys, then Enter or a click on OK, and the events that follow
// handled by the desktop as the main loop hands them over.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/button.hpp"
#include "controls/notebook.hpp"
#include "editor/window_editor/edit_group.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "kernel/event/input_manager.hpp"
#include "kernel/geometry/geometry_manager.hpp"
#include "tests/editor/window_editor/object_editor/object_editor_user_fixture.hpp"
#include "tests/editor/window_editor/stored_records.hpp"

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

// Where two records part, or "" when they are the same.
std::string Difference(const BYTES &one, const BYTES &other)
{
    if (one == other) return "";
    std::size_t at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at])
        ++at;
    return "from byte " + std::to_string(at) + " of " + std::to_string(one.size()) + " and " +
           std::to_string(other.size());
}

// Where the object under edit comes from: made in an edited window as the user makes it.
using PLACE = std::function<UI_WINDOW_OBJECT *(TWB_EDIT_MODE_WINDOW *)>;

class ObjectEditorEnterTest : public ObjectEditorUserTest
{
protected:
    ObjectEditorEnterTest() { Editor(); }

    UI_WINDOW_OBJECT *Make(const TRV_ICHAR *className)
    {
        return static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(className)));
    }
    // An object of className made and offered to parent as a paste offers it.
    UI_WINDOW_OBJECT *Add(UI_WINDOW_OBJECT *parent, const TRV_ICHAR *className)
    {
        UI_WINDOW_OBJECT *object = Make(className);
        if (!object) return nullptr;
        if (parent->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, object)) == -1)
        {
            delete object;
            return nullptr;
        }
        return object;
    }
    // The first support object or child of object that is of classId, at any depth.
    static UI_WINDOW_OBJECT *Part(UI_WINDOW_OBJECT *object, std::int16_t classId)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(object);
        if (!window) return nullptr;
        for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
            {
                if (Object(node)->objectId == classId) return Object(node);
                if (UI_WINDOW_OBJECT *found = Part(Object(node), classId)) return found;
            }
        return nullptr;
    }

    // What the window stores, the object itself as a window stores a member (a selection
    // is stored only so), and what a frame part keeps without storing it.
    static BYTES Stored(UIW_WINDOW &window, UI_WINDOW_OBJECT &object)
    {
        BYTES bytes = Record(window);
        if (&object != &window)
        {
            const BYTES own = Record(object);
            bytes.insert(bytes.end(), own.begin(), own.end());
        }
        const auto word = [&bytes](int value)
        {
            bytes.push_back(static_cast<std::uint8_t>(value));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        };
        for (const TRV_ICHAR *c = object.stringId; *c; ++c)
            word(*c);
        for (int value : {int{object.numberId}, int{object.flags}, int{object.appFlags}, int{object.appStatus}})
            word(value);
        return bytes;
    }

    // A window named MAIN numbered from 100 with what place makes in it; the object to
    // edit, or null.
    UI_WINDOW_OBJECT *Build(const PLACE &place, TWB_EDIT_MODE_WINDOW *&window)
    {
        window = EditWindow(100);
        window->SetStringId(u"MAIN");
        UI_WINDOW_OBJECT *object = place(window);
        window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
        return object;
    }

    // The fields of the page a user types into, in order: a line of text or a number,
    // not a multi-line text, a date or a time, and not the field of a list or a combo box.
    static void TypingFields(UI_WINDOW_OBJECT *object, std::vector<UI_WINDOW_OBJECT *> &fields)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(object);
        if (!window || window->IsKindOf(ID_COMBO_BOX) || window->IsKindOf(ID_LIST) || window->IsKindOf(ID_TABLE))
            return;
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *child = Object(node);
            if (child->flags & (OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY)) continue;
            if (child->IsKindOf(ID_STRING) && !child->IsKindOf(ID_TEXT) && !child->IsKindOf(ID_DATE) &&
                !child->IsKindOf(ID_TIME) && !child->IsKindOf(ID_FORMATTED_STRING))
                fields.push_back(child);
            else
                TypingFields(child, fields);
        }
    }
    // A change the field takes: a number one higher, a digit more, or a letter more.
    void TypeChange(UI_WINDOW_OBJECT *field)
    {
        Key(0x4F00); // End
        if (field->IsKindOf(ID_INTEGER))
        {
            std::int16_t value = 0;
            field->Query(QUERY_GET_VALUE, &value);
            const auto *text = static_cast<const TRV_ICHAR *>(field->Query(QUERY_GET_TEXT, nullptr));
            for (std::size_t typed = std::u16string(text ? text : u"").size(); typed > 0; --typed)
                Key(0x0E08); // Backspace
            for (char digit : std::to_string(value + 1))
                Key(static_cast<std::uint8_t>(digit));
        }
        else
            Key(field->IsKindOf(ID_REAL) || field->IsKindOf(ID_BIGNUM) ? '1' : 'X');
    }
    UI_WINDOW_OBJECT *OkButton(TWB_OBJECT_EDITOR *editor)
    {
        std::vector<UI_WINDOW_OBJECT *> objects = {editor};
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (auto *window = dynamic_cast<UIW_WINDOW *>(objects[i]))
                for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
                    for (UI_LIST_NODE *node = list->first; node; node = node->next)
                    {
                        auto *button = dynamic_cast<UIW_BUTTON *>(Object(node));
                        if (button && button->value == TWB_CMD_OK) return button;
                        objects.push_back(Object(node));
                    }
        return nullptr;
    }

    // Opens the editor on object, shows page index, types the change into the page's
    // field of that place (counted as TypingFields finds them) and ends with Enter or
    // with a click on OK. False when the page has no such field.
    bool Edit(UI_WINDOW_OBJECT *object, std::int16_t index, std::size_t field, bool enter)
    {
        TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(object), object);
        TWB_OBJECT_EDITOR *editor = Front();
        if (!editor) return false;
        editor->notebook->HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(NOTEBOOK_PAGE_CODE - index), 0));
        UI_WINDOW_OBJECT *page = editor->notebook->Page(index);
        std::vector<UI_WINDOW_OBJECT *> fields;
        if (page && !(page->flags & OBJF_NON_SELECTABLE)) TypingFields(page, fields);
        if (field >= fields.size())
        {
            desktop->RemoveObject(editor);
            delete editor;
            return false;
        }
        Click(fields[field]->region);
        TypeChange(fields[field]);
        if (enter)
            Key(0x1C0D);
        else if (UI_WINDOW_OBJECT *ok = OkButton(editor))
            Click(ok->region);
        return true;
    }
    std::int16_t Pages(UI_WINDOW_OBJECT *object)
    {
        TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(object), object);
        TWB_OBJECT_EDITOR *editor = Front();
        if (!editor) return 0;
        const std::int16_t pages = editor->notebook->pageCount;
        desktop->RemoveObject(editor);
        delete editor;
        return pages;
    }
    void Drop(TWB_EDIT_MODE_WINDOW *window)
    {
        desktop->RemoveObject(window);
        delete window;
    }
};

TEST_F(ObjectEditorEnterTest, EnterInAFieldOfAnyPageDoesWhatOkDoes)
{
    const auto made = [this](const TRV_ICHAR *className)
    {
        return PLACE([this, className](TWB_EDIT_MODE_WINDOW *window) { return Add(window, className); });
    };
    const auto part = [this](const TRV_ICHAR *className, std::int16_t classId)
    {
        return PLACE([this, className, classId](TWB_EDIT_MODE_WINDOW *window)
                     { return Part(Add(window, className), classId); });
    };
    const auto frame = [](std::int16_t classId)
    { return PLACE([classId](TWB_EDIT_MODE_WINDOW *window) { return Part(window, classId); }); };
    const struct
    {
        const char *name;
        PLACE place;
    } cases[] = {
        {"string", made(u"UIW_STRING")},
        {"formatted string", made(u"UIW_FORMATTED_STRING")},
        {"text", made(u"UIW_TEXT")},
        {"date", made(u"UIW_DATE")},
        {"time", made(u"UIW_TIME")},
        {"big number", made(u"UIW_BIGNUM")},
        {"integer", made(u"UIW_INTEGER")},
        {"real", made(u"UIW_REAL")},
        {"button", made(u"UIW_BUTTON")},
        {"radio button", made(u"UIW_RADIO_BUTTON")},
        {"check box", made(u"UIW_CHECK_BOX")},
        {"horizontal scroll bar", made(u"UIW_HZ_SCROLL_BAR")},
        {"vertical scroll bar", made(u"UIW_VT_SCROLL_BAR")},
        {"a list's scroll bar", part(u"UIW_VT_LIST", ID_SCROLL_BAR)},
        {"combo box", made(u"UIW_COMBO_BOX")},
        {"spin control", made(u"UIW_SPIN_CONTROL")},
        {"horizontal list", made(u"UIW_HZ_LIST")},
        {"vertical list", made(u"UIW_VT_LIST")},
        {"tool bar", made(u"UIW_TOOL_BAR")},
        {"pull-down menu", made(u"UIW_PULL_DOWN_MENU")},
        {"pull-down item",
         PLACE([this](TWB_EDIT_MODE_WINDOW *window)
               {
                   Add(window, u"UIW_PULL_DOWN_MENU");
                   return Add(window, u"UIW_PULL_DOWN_ITEM");
               })},
        {"pop-up item",
         PLACE([this](TWB_EDIT_MODE_WINDOW *window)
               {
                   Add(window, u"UIW_PULL_DOWN_MENU");
                   UI_WINDOW_OBJECT *item = Add(window, u"UIW_PULL_DOWN_ITEM");
                   return item ? Add(item, u"UIW_POP_UP_ITEM") : nullptr;
               })},
        // No container takes a pop-up menu from the user: one comes from a file.
        {"pop-up menu",
         PLACE([](TWB_EDIT_MODE_WINDOW *window)
               {
                   UI_WINDOW_OBJECT *menu = TWB_ClassRecordById(ID_POP_UP_MENU)->New(nullptr, nullptr, nullptr,
                                                                                     nullptr, nullptr);
                   window->AddObject(menu);
                   return menu;
               })},
        {"prompt", made(u"UIW_PROMPT")},
        {"group", made(u"UIW_GROUP")},
        {"icon", made(u"UIW_ICON")},
        {"status bar", made(u"UIW_STATUS_BAR")},
        {"notebook", made(u"UIW_NOTEBOOK")},
        {"table", made(u"UIW_TABLE")},
        {"table header", part(u"UIW_TABLE", ID_TABLE_HEADER)},
        {"table record", part(u"UIW_TABLE", ID_TABLE_RECORD)},
        {"window", PLACE([](TWB_EDIT_MODE_WINDOW *window) { return window; })},
        {"window in a window", made(u"UIW_WINDOW")},
        {"border", frame(ID_BORDER)},
        {"maximize button", frame(ID_MAXIMIZE_BUTTON)},
        {"minimize button", frame(ID_MINIMIZE_BUTTON)},
        {"system button", frame(ID_SYSTEM_BUTTON)},
        {"title", frame(ID_TITLE)},
        {"geometry manager",
         PLACE([](TWB_EDIT_MODE_WINDOW *window)
               {
                   auto *manager = new UI_GEOMETRY_MANAGER();
                   window->AddObject(manager);
                   return manager;
               })},
        {"derived object", made(u"TWB_DERIVED_OBJECT")},
        {"selection",
         PLACE([this](TWB_EDIT_MODE_WINDOW *window)
               {
                   UI_WINDOW_OBJECT *member = Add(window, u"UIW_STRING");
                   window->RemoveObject(member);
                   window->editGroup->AddObject(member);
                   window->AddObject(window->editGroup);
                   return window->editGroup;
               })},
    };
    for (const auto &c : cases)
    {
        TWB_EDIT_MODE_WINDOW *window = nullptr;
        const std::int16_t pages = Pages(Build(c.place, window));
        Drop(window);
        ASSERT_GT(pages, 0) << c.name;
        bool anyChange = false;
        for (std::int16_t index = 0; index < pages; ++index)
        {
            // The page's fields in turn, until a change typed into one is a change of the
            // object.
            bool changed = false;
            for (std::size_t field = 0; !changed; ++field)
            {
                SCOPED_TRACE(std::string(c.name) + ", page " + std::to_string(index) + ", field " +
                             std::to_string(field));
                TWB_EDIT_MODE_WINDOW *withEnter = nullptr, *withOk = nullptr;
                UI_WINDOW_OBJECT *enterObject = Build(c.place, withEnter);
                UI_WINDOW_OBJECT *okObject = Build(c.place, withOk);
                ASSERT_TRUE(enterObject && okObject);
                const BYTES before = Stored(*withOk, *okObject);
                const bool typed = Edit(enterObject, index, field, true);
                if (typed)
                {
                    EXPECT_EQ(Front(), nullptr) << "Enter closes the editor";
                    Edit(okObject, index, field, false);
                    EXPECT_EQ(Front(), nullptr) << "OK closes the editor";
                    const BYTES byOk = Stored(*withOk, *okObject);
                    changed = byOk != before;
                    EXPECT_EQ(Difference(Stored(*withEnter, *enterObject), byOk), "");
                }
                Drop(withEnter);
                Drop(withOk);
                if (!typed) break;
            }
            anyChange = anyChange || changed;
        }
        EXPECT_TRUE(anyChange) << c.name << ": some page takes a typed change";
    }
}

} // namespace
