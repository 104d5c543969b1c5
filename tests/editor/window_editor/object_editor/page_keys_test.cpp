// The object editor's pages from the keyboard: Alt and the digit on a tab shows that
// tab's page from every page of the editor, whichever field of it has the focus, as a
// click on the tab does. The digit is the same for a page on every object.
#include "editor/window_editor/object_editor/object_editor.hpp"

#include "controls/notebook.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/edit_mode/edit_mode_objects.hpp"
#include "tests/editor/window_editor/object_editor/object_editor_user_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Alt+1 to Alt+5 as the keyboard gives them.
constexpr std::uint16_t ALT_DIGIT[] = {0, 0x7800, 0x7900, 0x7A00, 0x7B00, 0x7C00};
constexpr std::uint16_t KEY_TAB = 0x0F09;

std::string Narrow(const TRV_ICHAR *text)
{
    std::string narrow;
    for (; text && *text; ++text)
        if (*text != u'&') narrow += static_cast<char>(*text);
    return narrow;
}

class PageKeysTest : public ObjectEditorUserTest
{
protected:
    PageKeysTest()
    {
        Editor();
        window = EditWindow(100);
        window->SetStringId(u"MAIN");
        field = static_cast<UI_WINDOW_OBJECT *>(
            Editor()->Query(TWB_QUERY_CREATE_CLASS, const_cast<char16_t *>(u"UIW_STRING")));
        field->SetStringId(u"NAME");
        window->AddObject(field);
        window->HandleEvent(UI_EVENT(SYS_REPAINT, 0));
    }
    ~PageKeysTest() override
    {
        while (TWB_OBJECT_EDITOR *editor = Front())
        {
            desktop->RemoveObject(editor);
            delete editor;
        }
    }
    // The text of the tab of the page shown, without its hot-key mark.
    static std::string Shown(TWB_OBJECT_EDITOR *editor)
    {
        UIW_NOTEBOOK_TAB *tab = editor->notebook->Tab(editor->notebook->currentPage);
        return tab ? Narrow(tab->text) : std::string("(no tab)");
    }

    TWB_EDIT_MODE_WINDOW *window = nullptr;
    UI_WINDOW_OBJECT *field = nullptr;
};

TEST_F(PageKeysTest, AltAndTheTabsDigitShowsItsPageFromEveryPage)
{
    // The pages each object's editor has, by their digit (0: the object has none).
    const struct
    {
        const char *object;
        bool onTheWindow;
        const char *pages[6];
    } cases[] = {
        {"a string field", false, {"", "1 String", nullptr, "3 Position", "4 Geometry", "5 Advanced"}},
        {"the window", true, {"", "1 Window", "2 Sub-objects", "3 Position", nullptr, "5 Advanced"}},
    };
    for (const auto &test : cases)
    {
        SCOPED_TRACE(test.object);
        UI_WINDOW_OBJECT *object = test.onTheWindow ? static_cast<UI_WINDOW_OBJECT *>(window) : field;
        TWB_OpenObjectEditor(TWB_OBJECT_EDITOR::ClassNameOf(object), object);
        TWB_OBJECT_EDITOR *editor = Front();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(Shown(editor), test.pages[1]) << "the editor opens on the class's page";
        for (int from = 1; from <= 5; ++from)
            for (int to = 1; to <= 5; ++to)
            {
                if (!test.pages[from] || !test.pages[to]) continue;
                SCOPED_TRACE(std::string("from ") + test.pages[from] + " to " + test.pages[to]);
                Key(ALT_DIGIT[from], SHIFT_STATE_ALT);
                ASSERT_EQ(Shown(editor), test.pages[from]);
                // Somewhere on the page, not only where it opens.
                Key(KEY_TAB);
                Key(ALT_DIGIT[to], SHIFT_STATE_ALT);
                EXPECT_EQ(Shown(editor), test.pages[to]);
                EXPECT_EQ(Front(), editor);
            }
        desktop->RemoveObject(editor);
        delete editor;
    }
}

} // namespace
