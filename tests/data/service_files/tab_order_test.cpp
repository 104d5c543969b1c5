// The editor's own windows from the keyboard alone: Tab, and Shift+Tab, walk through every
// object of a window that can take the focus, on every page of every window as the
// editor shows it, so that a button without a hot key (a document's Help, the language
// window's Defaults) is reached as well as the fields of the page shown. A notebook's page
// that kept the focus to itself would leave the window's buttons out of reach.
#include "controls/notebook.hpp"
#include "tests/data/service_files/service_windows.hpp"
#include "tests/data/service_files/shown_windows.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using service_windows::Children;
using service_windows::Lines;
using service_windows::Narrow;

constexpr std::uint16_t KEY_TAB = 0x0F09, KEY_SHIFT_TAB = 0x0F00;

bool TakesTheFocus(const UI_WINDOW_OBJECT &object)
{
    return !(object.flags & (OBJF_NON_SELECTABLE | OBJF_SUPPORT)) && !(object.advancedFlags & OBJA_NEVER_CURRENT);
}

// The objects of window that a user tabs to: its children that take the focus and, in a
// notebook, those of the page it shows.
std::vector<UI_WINDOW_OBJECT *> Stops(UIW_WINDOW &window)
{
    std::vector<UI_WINDOW_OBJECT *> stops;
    for (UI_WINDOW_OBJECT *child : Children(window))
    {
        if (!TakesTheFocus(*child)) continue;
        if (auto *notebook = dynamic_cast<UIW_NOTEBOOK *>(child))
        {
            if (auto *page = dynamic_cast<UIW_WINDOW *>(notebook->Page(notebook->currentPage)))
                for (UI_WINDOW_OBJECT *field : Children(*page))
                    if (TakesTheFocus(*field)) stops.push_back(field);
            continue;
        }
        stops.push_back(child);
    }
    return stops;
}

// The objects that hold the focus, from window down.
std::set<UI_WINDOW_OBJECT *> Focus(UIW_WINDOW &window)
{
    std::set<UI_WINDOW_OBJECT *> focus;
    UIW_WINDOW *at = &window;
    while (at)
    {
        auto *current = static_cast<UI_WINDOW_OBJECT *>(static_cast<UI_LINKED_LIST *>(at)->current);
        if (!current || !focus.insert(current).second) break;
        at = dynamic_cast<UIW_WINDOW *>(current);
    }
    return focus;
}

std::string Label(UI_WINDOW_OBJECT &object)
{
    const void *text = object.Query(QUERY_GET_TEXT, nullptr);
    std::string label = text ? Narrow(static_cast<const TRV_ICHAR *>(text)) : std::string();
    if (label.empty() || label.size() > 24) label = "number id " + std::to_string(object.numberId);
    return label;
}

TEST(ServiceTabOrder, TabAndShiftTabReachEveryObjectOfEveryWindowThatTakesTheFocus)
{
    for (bool graphics : {false, true})
    {
        std::vector<std::string> missed;
        shown_windows::ForEachShownWindow(
            graphics,
            [&](UIW_WINDOW &window, const std::string &name)
            {
                const std::vector<UI_WINDOW_OBJECT *> stops = Stops(window);
                for (const std::uint16_t key : {KEY_TAB, KEY_SHIFT_TAB})
                {
                    std::set<UI_WINDOW_OBJECT *> left(stops.begin(), stops.end());
                    // Twice round every stop is more than any order needs.
                    for (std::size_t step = 0; step < 2 * stops.size() + 2 && !left.empty(); ++step)
                    {
                        UI_EVENT event(DEV_KEYBOARD, key,
                                       UI_KEY_INFO{static_cast<std::uint16_t>(key == KEY_SHIFT_TAB ? 2 : 0),
                                                   static_cast<std::uint16_t>(key & 0xFF)});
                        if (key == KEY_SHIFT_TAB) event.modifierFlags = MODIFIER_SHIFT;
                        window.HandleEvent(event);
                        for (UI_WINDOW_OBJECT *focus : Focus(window))
                            left.erase(focus);
                    }
                    for (UI_WINDOW_OBJECT *object : stops)
                        if (left.count(object))
                            missed.push_back(name + (key == KEY_TAB ? ", Tab: " : ", Shift+Tab: ") + Label(*object));
                }
            });
        EXPECT_TRUE(missed.empty()) << (graphics ? "graphics display" : "text display") << Lines(missed);
    }
}

} // namespace
