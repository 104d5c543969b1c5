// The text fields of the editor's own windows, as built into every service file for both
// displays: each one that can be typed into marks its whole text when it becomes current,
// so that what is typed replaces the text shown (a default name, a number, a title)
// instead of being put in front of it. The items of lists and combo boxes are choices,
// not fields; the help editor's body is a document, edited where the caret is. A
// multi-line field that can be typed into has a vertical scroll bar, which shows that
// more of its text lies above or below what it shows.
#include "controls/combo_box.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "controls/text.hpp"
#include "tests/data/service_files/service_windows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

bool IsChoice(const UI_WINDOW_OBJECT &object)
{
    const UI_WINDOW_OBJECT *parent = object.parent;
    return parent && (parent->IsKindOf(ID_LIST) || parent->IsKindOf(ID_COMBO_BOX) ||
                      parent->IsKindOf(ID_VT_LIST) || parent->IsKindOf(ID_HZ_LIST));
}

// Every editable field under object without the mark, as "FILE WINDOW: number id".
void Unmarked(UI_WINDOW_OBJECT *object, const std::string &file, const std::string &window,
              std::vector<std::string> &found)
{
    const bool field = dynamic_cast<UIW_STRING *>(object) || dynamic_cast<UIW_TEXT *>(object);
    const bool document = window == "UIW_HELP_WINDOW" && object->numberId == 4;
    if (field && !document && !IsChoice(*object) && !(object->flags & OBJF_VIEW_ONLY) &&
        !(object->flags & OBJF_MARK_ON_ENTRY))
        found.push_back(file + " " + window + ": " + std::to_string(object->numberId));
    auto *composite = dynamic_cast<UIW_WINDOW *>(object);
    if (!composite) return;
    for (UI_WINDOW_OBJECT *child : service_windows::Children(*composite))
        Unmarked(child, file, window, found);
}

// Every multi-line field under object that can be typed into and has no vertical scroll
// bar, as "FILE WINDOW: number id".
void WithoutScrollBar(UI_WINDOW_OBJECT *object, const std::string &file, const std::string &window,
                      std::vector<std::string> &found)
{
    auto *composite = dynamic_cast<UIW_WINDOW *>(object);
    if (!composite) return;
    if (dynamic_cast<UIW_TEXT *>(object) && !(object->flags & (OBJF_READ_ONLY | OBJF_VIEW_ONLY)))
    {
        bool vertical = false;
        for (UI_LIST_NODE *node = composite->supportList.first; node; node = node->next)
            if (auto *bar = dynamic_cast<UIW_SCROLL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                vertical = vertical || (bar->scrollFlags & SCRF_VERTICAL);
        if (!vertical) found.push_back(file + " " + window + ": " + std::to_string(object->numberId));
    }
    for (UI_WINDOW_OBJECT *child : service_windows::Children(*composite))
        WithoutScrollBar(child, file, window, found);
}

TEST(ServiceTextFields, EveryFieldOfEveryWindowMarksItsTextOnEntry)
{
    std::vector<std::string> unmarked;
    service_windows::ForEachWindow([&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                                   { Unmarked(&window, file, name, unmarked); });
    EXPECT_TRUE(unmarked.empty()) << service_windows::Lines(unmarked);
}

TEST(ServiceTextFields, EveryMultiLineFieldThatTakesTypingHasAVerticalScrollBar)
{
    std::vector<std::string> bare;
    service_windows::ForEachWindow([&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                                   { WithoutScrollBar(&window, file, name, bare); });
    EXPECT_TRUE(bare.empty()) << service_windows::Lines(bare);
}

} // namespace
