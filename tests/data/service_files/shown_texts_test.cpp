// The texts of the editor's own windows as the editor shows them, every window of every
// built service file on its own display (shown_windows.hpp: the pages of notebooks each
// in turn in their windows): the text of each prompt, button, check box, radio button and
// group caption shows whole, neither cut by its own object nor by the window around it
// ("View only, never curren" lost its last letter to its check box); a notebook's tab
// draws its text inside its outline and bevel.
#include "controls/button.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/prompt.hpp"
#include "controls/pulldown_item.hpp"
#include "foundation/i18n/decoration.hpp"
#include "kernel/screen/screen.hpp"
#include "tests/data/service_files/service_windows.hpp"
#include "tests/data/service_files/shown_windows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using service_windows::Children;
using service_windows::Lines;
using service_windows::Narrow;
using service_windows::TextOf;

bool Inset(UI_RECT &area, int by)
{
    area.left = static_cast<std::int16_t>(area.left + by);
    area.right = static_cast<std::int16_t>(area.right - by);
    return area.left <= area.right;
}

// Where a button draws its text, as its drawing lays it out: after the mark of a check
// box or radio button, inside the frame and margin of a raised button on the graphics
// display.
UI_RECT ButtonTextArea(UIW_BUTTON &button, const UI_SCREEN &screen)
{
    UI_RECT area = button.region;
    const bool mark = (button.buttonFlags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON)) != 0;
    if (screen.textMode)
    {
        if (mark) area.left = static_cast<std::int16_t>(area.left + 4);
        return area;
    }
    const bool raised = button.depth != 0 && !(button.buttonFlags & BTF_FLAT);
    if (button.depth > 1) Inset(area, 1);
    const int margin = (raised || (button.flags & OBJF_BORDER)) ? 2 : 0;
    if (!(button.flags & OBJF_CENTER)) area.left = static_cast<std::int16_t>(area.left + margin);
    if (mark)
    {
        const std::int16_t number = (button.buttonFlags & BTF_CHECK_BOX) ? 1 : 3;
        const std::uint8_t *bitmap = button.decoration ? button.decoration->FindBitmap(number) : nullptr;
        area.left = static_cast<std::int16_t>(area.left + (bitmap ? bitmap[0] : 0) + margin + 4);
    }
    return area;
}

// Where a notebook's tab draws its text: the whole tab on the text display, inside the
// outline and the two-pixel bevel on the graphics display.
UI_RECT TabTextArea(const UI_WINDOW_OBJECT &tab, const UI_SCREEN &screen)
{
    UI_RECT area = tab.region;
    if (!screen.textMode) Inset(area, 3);
    return area;
}

// Every text under object that its object or its window cuts, as "window: text".
void CutTexts(UI_WINDOW_OBJECT &object, const std::string &window, std::vector<std::string> &found)
{
    UI_SCREEN &screen = *object.display;
    // Out of sight: the pages of a notebook not shown, the members of a minimized window.
    if (object.screenId == 0 || object.region.left >= 2000 || object.region.IsEmpty()) return;
    if (dynamic_cast<UIW_PULL_DOWN_ITEM *>(&object) || dynamic_cast<UIW_POP_UP_ITEM *>(&object)) return;
    const std::u16string text = TextOf(object);
    UI_RECT area = {0, 0, -1, -1};
    bool aligned = true; // placed by OBJF_CENTER and OBJF_RIGHT as the object's text
    if (dynamic_cast<UIW_PROMPT *>(&object))
        area = object.region;
    else if (dynamic_cast<UIW_NOTEBOOK_TAB *>(&object))
        area = TabTextArea(object, screen);
    else if (auto *button = dynamic_cast<UIW_BUTTON *>(&object); button && !object.IsKindOf(ID_LIST_ITEM))
        area = ButtonTextArea(*button, screen);
    else if (object.IsKindOf(ID_GROUP))
    {
        // The caption, three cells in (one on the text display), before the frame's corner.
        const int indent = screen.textMode ? 1 : 3 * screen.cellWidth;
        area = object.region;
        area.left = static_cast<std::int16_t>(area.left + indent);
        area.right = static_cast<std::int16_t>(area.right - screen.cellWidth);
        aligned = false;
    }
    if (!text.empty() && area.left <= area.right)
    {
        const int width = screen.MeasureTextWidth(text.c_str(), object.screenId, object.font);
        int column = area.left;
        if (aligned && (object.flags & OBJF_RIGHT))
            column = area.right - width;
        else if (aligned && (object.flags & OBJF_CENTER))
            column = (area.right - area.left - width + 2) / 2 + area.left;
        const int left = std::max<int>(area.left, object.clipRegion.left);
        const int right = std::min<int>(area.right, object.clipRegion.right);
        if (column < left || column + width - 1 > right)
            found.push_back(window + ": \"" + Narrow(text) + "\" needs " + std::to_string(width) + ", has " +
                            std::to_string(right - std::max(column, left) + 1));
    }
    if (auto *composite = dynamic_cast<UIW_WINDOW *>(&object))
        for (UI_WINDOW_OBJECT *child : Children(*composite))
            CutTexts(*child, window, found);
}

TEST(ServiceTexts, EveryWindowShowsItsTextsWhole)
{
    for (bool graphics : {false, true})
    {
        std::vector<std::string> cut;
        shown_windows::ForEachShownWindow(graphics, [&](UIW_WINDOW &window, const std::string &name)
                                          { CutTexts(window, name, cut); });
        EXPECT_TRUE(cut.empty()) << (graphics ? "graphics display" : "text display") << Lines(cut);
    }
}

} // namespace
