// The text fields of the editor's own windows, as built into every service file for both
// displays: each one that can be typed into marks its whole text when it becomes current,
// so that what is typed replaces the text shown (a default name, a number, a title)
// instead of being put in front of it. The items of lists and combo boxes are choices,
// not fields; the help editor's body is a document, edited where the caret is.
#include "controls/combo_box.hpp"
#include "controls/string.hpp"
#include "controls/text.hpp"
#include "foundation/storage/storage.hpp"
#include "kernel/window/window.hpp"
#include "tests/kernel/window/library_classes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

UI_ITEM *Classes()
{
    static std::vector<UI_ITEM> table = LibraryClassTable();
    return table.data();
}

std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

bool IsChoice(const UI_WINDOW_OBJECT &object)
{
    const UI_WINDOW_OBJECT *parent = object.parent;
    return parent && (parent->IsKindOf(ID_LIST) || parent->IsKindOf(ID_COMBO_BOX) ||
                      parent->IsKindOf(ID_VT_LIST) || parent->IsKindOf(ID_HZ_LIST));
}

// Every editable field under object without the mark, as "WINDOW: number id".
void Unmarked(UI_WINDOW_OBJECT *object, const std::string &window, std::vector<std::string> &found)
{
    const bool field = dynamic_cast<UIW_STRING *>(object) || dynamic_cast<UIW_TEXT *>(object);
    const bool document = window == "UIW_HELP_WINDOW" && object->numberId == 4;
    if (field && !document && !IsChoice(*object) && !(object->flags & OBJF_VIEW_ONLY) &&
        !(object->flags & OBJF_MARK_ON_ENTRY))
        found.push_back(window + ": " + std::to_string(object->numberId));
    auto *composite = dynamic_cast<UIW_WINDOW *>(object);
    if (!composite) return;
    for (UI_LINKED_LIST *list : {&composite->supportList, static_cast<UI_LINKED_LIST *>(composite)})
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
            Unmarked(static_cast<UI_WINDOW_OBJECT *>(node), window, found);
}

TEST(ServiceTextFields, EveryFieldOfEveryWindowMarksItsTextOnEntry)
{
    int files = 0, windows = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(TORV_TEST_DATA))
    {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name.rfind("p_", 0) != 0 || (extension != ".t_t" && extension != ".trv")) continue;
        SCOPED_TRACE(name);
        ++files;
        const std::string narrow = entry.path().string();
        const std::u16string path(narrow.begin(), narrow.end());
        TRV_STORAGE_VIEW file(path.c_str());
        ASSERT_EQ(file.error, 0);
        std::vector<std::u16string> names;
        if (file.ChangeDirectory(u"~UIW_WINDOW") != 0) continue;
        for (const TRV_ICHAR *found = file.FindFirstName(u"*"); found; found = file.FindNextName())
            if (found[0] != u'.') names.emplace_back(found);
        std::vector<std::string> unmarked;
        for (const std::u16string &window : names)
        {
            file.ChangeDirectory(u"~UIW_WINDOW");
            UIW_WINDOW loaded(window.c_str(), &file, nullptr, Classes(), nullptr);
            ASSERT_FALSE(loaded.status & OBJS_READ_ERROR) << Narrow(window);
            ++windows;
            Unmarked(&loaded, Narrow(window), unmarked);
        }
        EXPECT_TRUE(unmarked.empty()) << [&]
        {
            std::string list;
            for (const std::string &field : unmarked)
                list += "\n  " + field;
            return list;
        }();
    }
    EXPECT_GT(files, 0) << "the built service files lie in " << TORV_TEST_DATA;
    EXPECT_GT(windows, 0);
}

} // namespace
