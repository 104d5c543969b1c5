// Clicks on the object editor's pages, the user's way: for every class the palette makes,
// on every page the editor shows for it, a click on any cell of the page's tab shows the
// page, and a click on any cell of a check box (its box or its text) ticks or clears it,
// or chooses it when it is one of a set of choices, and leaves every other box as it was
// but for the choices of its own set; a click on any cell of a combo box's drop-down
// button drops its list down, and a second takes it away.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/button.hpp"
#include "controls/combo_box.hpp"
#include "controls/notebook.hpp"
#include "editor/window_editor/object_editor/class_table.hpp"
#include "tests/editor/window_editor/object_editor/object_editor_user_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

UI_WINDOW_OBJECT *Object(UI_LIST_NODE *node)
{
    return static_cast<UI_WINDOW_OBJECT *>(node);
}

bool Selected(const UI_WINDOW_OBJECT *box)
{
    return (box->status & OBJS_SELECTED) != 0;
}

std::string Narrow(const TRV_ICHAR *text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

class PageClicksTest : public ObjectEditorUserTest
{
protected:
    PageClicksTest() { Editor(); }

    // The check boxes a user can choose on a page, at any depth.
    static void Boxes(UI_WINDOW_OBJECT *object, std::vector<UIW_BUTTON *> &boxes)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(object);
        if (!window) return;
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
        {
            UI_WINDOW_OBJECT *child = Object(node);
            if (child->flags & (OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY)) continue;
            auto *button = dynamic_cast<UIW_BUTTON *>(child);
            if (button && (button->buttonFlags & BTF_CHECK_BOX))
                boxes.push_back(button);
            else
                Boxes(child, boxes);
        }
    }
    // An object of className made from the palette and placed in window, or null when
    // the window does not take it.
    UI_WINDOW_OBJECT *Add(TWB_EDIT_MODE_WINDOW *window, const TRV_ICHAR *className)
    {
        auto *object = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<TRV_ICHAR *>(className)));
        if (object && window->HandleEvent(TWB_PayloadEvent(SYS_ADD_OBJECT, object)) == -1)
        {
            delete object;
            return nullptr;
        }
        return object;
    }
    // The first support object or child of object (or object itself) of classId.
    static UI_WINDOW_OBJECT *Part(UI_WINDOW_OBJECT *object, std::int16_t classId)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(object);
        if (!window || object->objectId == classId) return object;
        for (UI_LINKED_LIST *list : {&window->supportList, static_cast<UI_LINKED_LIST *>(window)})
            for (UI_LIST_NODE *node = list->first; node; node = node->next)
                if (Object(node)->objectId == classId) return Object(node);
        return nullptr;
    }
    // The cells of the box and its text: four columns of the box, then the text's.
    static std::vector<UI_POINT> Cells(UIW_BUTTON &box)
    {
        std::size_t length = 0;
        for (const TRV_ICHAR *c = box.text; c && *c; ++c)
            if (*c != u'&') ++length;
        const auto last = static_cast<std::int16_t>(
            std::min<int>(box.region.right, box.region.left + 4 + static_cast<int>(length) - 1));
        std::vector<UI_POINT> cells;
        for (std::int16_t column = box.region.left; column <= last; ++column)
            cells.push_back({column, box.region.top});
        return cells;
    }
    // The combo boxes a user can open on a page, at any depth.
    static void Combos(UI_WINDOW_OBJECT *object, std::vector<UIW_COMBO_BOX *> &combos)
    {
        auto *window = dynamic_cast<UIW_WINDOW *>(object);
        if (!window) return;
        for (UI_LIST_NODE *node = window->first; node; node = node->next)
        {
            auto *child = static_cast<UI_WINDOW_OBJECT *>(node);
            if (child->flags & (OBJF_NON_SELECTABLE | OBJF_VIEW_ONLY)) continue;
            if (auto *combo = dynamic_cast<UIW_COMBO_BOX *>(child))
                combos.push_back(combo);
            else
                Combos(child, combos);
        }
    }
    bool Down(const UIW_COMBO_BOX &combo)
    {
        for (UI_LIST_NODE *node = desktop->first; node; node = node->next)
            if (node == &combo.list) return true;
        return false;
    }
    // Boxes of one set of choices: in one window, with the set's user function.
    static bool SameSet(const UIW_BUTTON &one, const UIW_BUTTON &other)
    {
        return one.userCallback && one.userCallback == other.userCallback && one.parent == other.parent;
    }
};

TEST_F(PageClicksTest, AClickOnAnyCellOfATabACheckBoxOrADropDownButtonActsOnIt)
{
    // What the editor is opened on: each class the palette makes, placed in the window;
    // the window itself and its frame; the scroll bar of a list.
    struct SUBJECT
    {
        const TRV_ICHAR *className;
        std::int16_t part;
    };
    std::vector<SUBJECT> subjects;
    for (const TWB_CLASS_RECORD *row = _classTable; row->classID != -1; ++row)
        if (row->New && row->inPalette) subjects.push_back({row->className, 0});
    for (const std::int16_t part : {ID_WINDOW, ID_BORDER, ID_MAXIMIZE_BUTTON, ID_MINIMIZE_BUTTON, ID_SYSTEM_BUTTON,
                                    ID_TITLE})
        subjects.push_back({nullptr, part});
    subjects.push_back({u"UIW_VT_LIST", ID_SCROLL_BAR});

    int clicked = 0, dropped = 0;
    for (const SUBJECT &subject : subjects)
        for (std::int16_t index = 0;; ++index)
        {
            TWB_EDIT_MODE_WINDOW *window = EditWindow(100);
            UI_WINDOW_OBJECT *object = window;
            // An item goes only into a menu bar: the window is given one first.
            if (subject.className && std::u16string(subject.className) == u"UIW_PULL_DOWN_ITEM")
            {
                ASSERT_NE(Add(window, u"UIW_PULL_DOWN_MENU"), nullptr);
            }
            if (subject.className) object = Add(window, subject.className);
            if (subject.part) object = Part(object, subject.part);
            ASSERT_NE(object, nullptr) << subject.part;
            const std::string name = Narrow(TWB_OBJECT_EDITOR::ClassNameOf(object));
            window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
            TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(object), object);
            TWB_OBJECT_EDITOR *editor = Front();
            ASSERT_NE(editor, nullptr) << name;
            const bool last = index + 1 >= editor->notebook->pageCount;
            UI_WINDOW_OBJECT *page = editor->notebook->Page(index);
            // The page's tab shows it from any of its cells.
            UIW_NOTEBOOK *notebook = editor->notebook;
            const auto show = [notebook](int shown)
            { notebook->HandleEvent(UI_EVENT(static_cast<EVENT_TYPE>(NOTEBOOK_PAGE_CODE - shown), 0)); };
            UIW_NOTEBOOK_TAB *tab = notebook->Tab(index);
            ASSERT_NE(tab, nullptr);
            if (!(tab->flags & OBJF_NON_SELECTABLE) && notebook->pageCount > 1)
                for (std::int16_t column = tab->region.left; column <= tab->region.right; ++column)
                {
                    show((index + 1) % notebook->pageCount);
                    Click({column, tab->region.top, column, tab->region.top});
                    EXPECT_EQ(notebook->currentPage, index)
                        << name << ", the tab \"" << Narrow(tab->text) << "\" at column " << column;
                }
            show(index);
            std::vector<UIW_BUTTON *> boxes;
            if (page && !(page->flags & OBJF_NON_SELECTABLE)) Boxes(page, boxes);
            for (UIW_BUTTON *box : boxes)
                for (const UI_POINT &cell : Cells(*box))
                {
                    SCOPED_TRACE(name + ", page " + std::to_string(index) + ", \"" + Narrow(box->text) +
                                 "\" at column " + std::to_string(cell.column) + ", line " +
                                 std::to_string(cell.line));
                    std::vector<bool> before;
                    for (UIW_BUTTON *other : boxes)
                        before.push_back(Selected(other));
                    const bool was = Selected(box);
                    Click({cell.column, cell.line, cell.column, cell.line});
                    ++clicked;
                    ASSERT_EQ(Front(), editor) << "the editor stays open";
                    EXPECT_EQ(Selected(box), box->userCallback ? true : !was);
                    for (std::size_t i = 0; i < boxes.size(); ++i)
                    {
                        if (boxes[i] == box || (SameSet(*box, *boxes[i]) && !Selected(boxes[i]))) continue;
                        EXPECT_EQ(Selected(boxes[i]), before[i]) << "\"" << Narrow(boxes[i]->text) << "\"";
                    }
                }
            // A click on any cell of a combo box's drop-down button drops its list down
            // (even a list that holds only the entry for none); a second takes it away.
            std::vector<UIW_COMBO_BOX *> combos;
            if (page && !(page->flags & OBJF_NON_SELECTABLE)) Combos(page, combos);
            for (UIW_COMBO_BOX *combo : combos)
            {
                ASSERT_NE(combo->dropButton, nullptr);
                const UI_RECT button = combo->dropButton->region;
                for (std::int16_t column = button.left; column <= button.right; ++column)
                {
                    SCOPED_TRACE(name + ", page " + std::to_string(index) + ", the combo box " +
                                 std::to_string(combo->numberId) + " at column " + std::to_string(column));
                    Click({column, button.top, column, button.top});
                    EXPECT_TRUE(Down(*combo)) << "the list drops down";
                    ++dropped;
                    Click({column, button.top, column, button.top});
                    EXPECT_FALSE(Down(*combo)) << "the list goes away";
                    ASSERT_EQ(Front(), editor) << "the editor stays open";
                }
            }
            desktop->RemoveObject(editor);
            delete editor;
            desktop->RemoveObject(window);
            delete window;
            if (last) break;
        }
    EXPECT_GT(clicked, 0);
    EXPECT_GT(dropped, 0);
}

} // namespace
