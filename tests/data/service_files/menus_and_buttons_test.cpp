// The menus and push buttons of the editor's own windows, as built into every service
// file for both displays: no two items of one menu answer the same letter (the second
// could never be chosen by it: the first takes it), and no two objects in reach in one
// window at once answer the same Alt key: its buttons, fields after prompts, check boxes,
// radio buttons, menu bar and notebook tabs, the page its notebook shows, and the keys of
// a list of entries it shows (Alt+A, Alt+Z, Alt+D), and, for a document, the menu bar of
// its editor, which takes the keys the document leaves (so that each menu opens from a
// document in front), on every page of every window as the editor shows it. A push
// button that posts its value does not latch, or it would stay drawn pressed once chosen
// while its window stays open. The tool bar's buttons show the current tool by their
// selection. An item named Import or Export starts the exchange: it asks for the other
// file first, and the choice of the objects (Resource Import or Export) follows from that
// answer alone. The Alt key of a document editor's
// Tools menu, which brings up the other services, stays free in its documents (their
// pages' tabs included), so that it opens that menu from a document in front.
#include "controls/button.hpp"
#include "controls/prompt.hpp"
#include "controls/notebook.hpp"
#include "controls/popup_item.hpp"
#include "controls/popup_menu.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editor/shell/tools_menus.hpp"
#include "editor/window_editor/pages/geometry_page.hpp"
#include "foundation/text/char_class.hpp"
#include "kernel/event/event_map.hpp"
#include "tests/data/service_files/service_windows.hpp"
#include "tests/data/service_files/shown_windows.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using service_windows::Children;
using service_windows::Lines;
using service_windows::Narrow;

std::string Label(UI_WINDOW_OBJECT &object)
{
    const void *text = object.Query(QUERY_GET_TEXT, nullptr);
    return text ? Narrow(static_cast<const TRV_ICHAR *>(text)) : std::string("(no text)");
}

// Every pair of items of one menu under object that share a hot key, as
// "menu path: first / second".
void SharedHotKeys(UIW_WINDOW &object, const std::string &path, std::vector<std::string> &found)
{
    const bool menu = dynamic_cast<UIW_POP_UP_MENU *>(&object) || dynamic_cast<UIW_PULL_DOWN_MENU *>(&object);
    std::map<TRV_ICHAR, std::string> taken;
    for (UI_WINDOW_OBJECT *child : Children(object))
    {
        const std::string label = Label(*child);
        if (auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(child))
        {
            if (item->menuItemFlags & MITF_SEPARATOR) continue;
            SharedHotKeys(item->menu, path + " > " + label, found);
        }
        else if (auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(child))
            SharedHotKeys(item->menu, path + " > " + label, found);
        else if (auto *composite = dynamic_cast<UIW_WINDOW *>(child))
            SharedHotKeys(*composite, path, found);
        if (!menu || !child->hotKey || child->hotKey == HOT_KEY_ALL) continue;
        const auto [first, fresh] = taken.emplace(child->hotKey, label);
        if (!fresh) found.push_back(path + ": " + first->second + " / " + label);
    }
}

// Every push button under object that posts its value and latches, as "window: text".
void LatchingButtons(UIW_WINDOW &object, const std::string &window, std::vector<std::string> &found)
{
    for (UI_WINDOW_OBJECT *child : Children(object))
    {
        if (auto *button = dynamic_cast<UIW_BUTTON *>(child);
            button && !dynamic_cast<UIW_POP_UP_ITEM *>(child) && !dynamic_cast<UIW_PULL_DOWN_ITEM *>(child) &&
            (button->buttonFlags & BTF_POST_VALUE) &&
            !(button->buttonFlags & (BTF_NO_LATCH | BTF_CHECK_BOX | BTF_RADIO_BUTTON)) &&
            !object.IsKindOf(ID_TOOL_BAR))
            found.push_back(window + ": " + Label(*button));
        if (auto *composite = dynamic_cast<UIW_WINDOW *>(child)) LatchingButtons(*composite, window, found);
    }
}

// Every menu item under object whose text says Import or Export but that does not send
// File Import or File Export, as "window: text".
void ExchangeItems(UIW_WINDOW &object, const std::string &window, std::vector<std::string> &found)
{
    for (UI_WINDOW_OBJECT *child : Children(object))
    {
        UIW_WINDOW *menu = nullptr;
        if (auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(child))
        {
            menu = &item->menu;
            const std::string label = Label(*item);
            std::string plain = label;
            std::erase(plain, '&');
            const bool imports = plain.find("Import") != std::string::npos;
            const bool exports = plain.find("Export") != std::string::npos;
            if (!item->HasCascade() && (imports || exports) &&
                item->value != (imports ? TWB_CMD_FILE_IMPORT : TWB_CMD_FILE_EXPORT))
                found.push_back(window + ": " + label);
        }
        else if (auto *item = dynamic_cast<UIW_PULL_DOWN_ITEM *>(child))
            menu = &item->menu;
        else
            menu = dynamic_cast<UIW_WINDOW *>(child);
        if (menu) ExchangeItems(*menu, window, found);
    }
}

// The document editors, by their resource files, and their own windows.
const std::map<std::string, std::string> DOCUMENT_EDITORS = {
    {"p_help", "TWB_HELP_EDITOR"},
    {"p_messag", "TWB_MESSAGE_EDITOR"},
    {"p_i18n", "TWB_DEFAULTS_EDITOR"},
    {"p_image", "TWB_IMAGE_EDITOR"},
};

std::string Base(const std::string &file)
{
    return file.substr(0, file.find('.'));
}

// The key a text's single '&' marks, lower case; 0 without one.
TRV_ICHAR MarkedKey(const std::u16string &text)
{
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
    {
        if (text[at] != u'&') continue;
        if (text[at + 1] == u'&')
        {
            ++at;
            continue;
        }
        return ToLowerChar(text[at + 1]);
    }
    return 0;
}

// Every object under object that takes one of the keys, as "window: text (Alt+key)". A
// window's title counts: a page's title is its tab's.
void TakenKeys(UI_WINDOW_OBJECT &object, const std::map<TRV_ICHAR, std::string> &keys, const std::string &window,
               std::vector<std::string> &found)
{
    TRV_ICHAR key = object.hotKey == HOT_KEY_ALL ? 0 : static_cast<TRV_ICHAR>(object.hotKey);
    if (object.IsKindOf(ID_TITLE)) key = MarkedKey(service_windows::TextOf(object));
    if (const auto menu = keys.find(key); key && menu != keys.end())
        found.push_back(window + ": " + Label(object) + " takes Alt+" + static_cast<char>(key) + " of " + menu->second);
    if (auto *composite = dynamic_cast<UIW_WINDOW *>(&object))
        for (UI_WINDOW_OBJECT *child : Children(*composite))
            TakenKeys(*child, keys, window, found);
}

// What answers one Alt key: its letter, what it is, and the command a button or a list
// of entries sends for it (0: none).
struct ALT_KEY
{
    TRV_ICHAR key;
    std::string what;
    EVENT_TYPE command;
};

// The Alt keys of a list of entries (an item list, a geometry manager's constraint list)
// with the commands they send: an item list's all, a constraint list's those that move.
std::vector<ALT_KEY> ListKeys(UI_WINDOW_OBJECT &object)
{
    const bool constraints = dynamic_cast<TWB_CONSTRAINT_LIST *>(&object) != nullptr;
    std::vector<ALT_KEY> keys;
    if (!constraints && !dynamic_cast<TWB_ITEM_LIST *>(&object)) return keys;
    for (const UI_EVENT_BINDING *row = TWB_ITEM_LIST::itemListKeyMap; row->objectId != ID_END; ++row)
    {
        const UI_EVENT key(DEV_KEYBOARD, row->hardwareCode, UI_KEY_INFO{0x0008, 0});
        const EVENT_TYPE command = TWB_ITEM_LIST::AltKeyCommand(key);
        const EVENT_TYPE letter =
            EventMapLookup(UI_WINDOW_OBJECT::defaultHotKeyMap, key, ID_WINDOW_OBJECT, 0, 0, 0, 0);
        if (command == 0 || letter <= 0 || letter == DEV_KEYBOARD) continue;
        if (constraints && command != TWB_CMD_LIST_MOVE_UP && command != TWB_CMD_LIST_MOVE_DOWN) continue;
        keys.push_back({static_cast<TRV_ICHAR>(letter), "the list's Alt+" + std::string(1, char(letter)), command});
    }
    return keys;
}

// Every Alt key of object as a window's hot-key search finds them: the frame's objects,
// then the children; groups, bars and menu bars search their own; a notebook its tabs,
// then the page it shows. A prompt hands its key to the object after it (shown, the
// window has done so); a list of entries answers its own.
void AltKeys(UI_WINDOW_OBJECT &object, std::vector<ALT_KEY> &found)
{
    auto *window = dynamic_cast<UIW_WINDOW *>(&object);
    if (!window) return;
    const auto take = [&](UI_WINDOW_OBJECT &taker)
    {
        if (taker.IsKindOf(ID_PROMPT)) return;
        if (taker.hotKey == HOT_KEY_ALL) return AltKeys(taker, found);
        for (const ALT_KEY &key : ListKeys(taker))
            found.push_back(key);
        if (!taker.hotKey) return;
        std::string what = "\"" + Label(taker) + "\"";
        if (auto *prompt = dynamic_cast<UIW_PROMPT *>(static_cast<UI_WINDOW_OBJECT *>(taker.previous));
            prompt && prompt->hotKey == taker.hotKey)
            what = "the field of \"" + Label(*prompt) + "\"";
        auto *button = dynamic_cast<UIW_BUTTON *>(&taker);
        found.push_back({static_cast<TRV_ICHAR>(taker.hotKey), what, button ? button->value : EVENT_TYPE(0)});
    };
    for (UI_LIST_NODE *node = window->supportList.first; node; node = node->next)
        take(*static_cast<UI_WINDOW_OBJECT *>(node));
    if (auto *notebook = dynamic_cast<UIW_NOTEBOOK *>(window))
    {
        if (UI_WINDOW_OBJECT *page = notebook->Page(notebook->currentPage)) AltKeys(*page, found);
        return;
    }
    for (UI_LIST_NODE *node = window->first; node; node = node->next)
        take(*static_cast<UI_WINDOW_OBJECT *>(node));
}

// Every pair of objects in reach in window at once that answer one Alt key, as
// "window: Alt+key: first / second", with the keys of the menu bar of the editor the
// window is a document of (menus): a document offers the Alt keys its own objects leave
// to its editor's menus. A button may carry the key of a list's command that it sends
// itself (Delete beside a list's Alt+D).
void SharedAltKeys(UIW_WINDOW &window, const std::string &name, const std::vector<ALT_KEY> &menus,
                   std::set<std::string> &found)
{
    std::vector<ALT_KEY> keys;
    AltKeys(window, keys);
    keys.insert(keys.end(), menus.begin(), menus.end());
    for (std::size_t one = 0; one < keys.size(); ++one)
        for (std::size_t other = one + 1; other < keys.size(); ++other)
        {
            const ALT_KEY &a = keys[one], &b = keys[other];
            if (a.key != b.key || (a.command != 0 && a.command == b.command)) continue;
            found.insert(name + ": Alt+" + std::string(1, char(a.key)) + ": " + a.what + " / " + b.what);
        }
}

// visit(file, editor, item) for every item with an Alt key of the menu bar of each
// document editor's own window (editor) in each built file.
void ForEachMenuBarItem(
    const std::function<void(const std::string &, const std::string &, UI_WINDOW_OBJECT &)> &visit)
{
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
        {
            const auto editor = DOCUMENT_EDITORS.find(Base(file));
            if (editor == DOCUMENT_EDITORS.end() || editor->second != name) return;
            for (UI_WINDOW_OBJECT *support : Children(window))
                if (auto *bar = dynamic_cast<UIW_PULL_DOWN_MENU *>(support))
                    for (UI_WINDOW_OBJECT *item : Children(*bar))
                        if (item->hotKey && item->hotKey != HOT_KEY_ALL) visit(file, name, *item);
        });
}

// The Alt keys of each document editor's menu bar, by the file of its windows: its items
// open their menus by them from a document in front (a greyed File item the program's
// File menu).
std::map<std::string, std::vector<ALT_KEY>> MenuBarKeys()
{
    std::map<std::string, std::vector<ALT_KEY>> bars;
    ForEachMenuBarItem(
        [&](const std::string &file, const std::string &editor, UI_WINDOW_OBJECT &item)
        {
            bars[file].push_back(
                {static_cast<TRV_ICHAR>(item.hotKey), "the " + editor + " menu \"" + Label(item) + "\"", 0});
        });
    return bars;
}

// The menu bar keys of the editor whose document window is, shown as name ("FILE WINDOW
// PAGE"); none for an editor itself, a window of no document editor, and a dialog, which
// keeps the front while it is open.
std::vector<ALT_KEY> DocumentMenuKeys(const std::map<std::string, std::vector<ALT_KEY>> &bars, UIW_WINDOW &window,
                                      const std::string &name)
{
    const std::string file = name.substr(0, name.find(' '));
    const std::string rest = name.substr(file.size() + 1);
    const auto editor = DOCUMENT_EDITORS.find(Base(file));
    const auto bar = bars.find(file);
    if (editor == DOCUMENT_EDITORS.end() || bar == bars.end() || rest.substr(0, rest.find(' ')) == editor->second ||
        TWB_HasCancelButton(&window) || (window.advancedFlags & OBJA_MODAL))
        return {};
    return bar->second;
}

TEST(ServiceHotKeys, NoTwoObjectsInReachInAWindowAnswerOneAltKey)
{
    const std::map<std::string, std::vector<ALT_KEY>> bars = MenuBarKeys();
    EXPECT_EQ(bars.size(), 2 * DOCUMENT_EDITORS.size());
    for (bool graphics : {false, true})
    {
        std::set<std::string> shared; // an object editor's page is the same for many classes
        int windows = 0;
        shown_windows::ForEachShownWindow(graphics,
                                          [&](UIW_WINDOW &window, const std::string &name)
                                          {
                                              ++windows;
                                              SharedAltKeys(window, name, DocumentMenuKeys(bars, window, name),
                                                            shared);
                                          });
        EXPECT_GT(windows, 0);
        EXPECT_TRUE(shared.empty()) << (graphics ? "graphics display" : "text display")
                                    << Lines(std::vector<std::string>(shared.begin(), shared.end()));
    }
}

TEST(ServiceMenus, TheToolsMenuIsInReachOfTheDocuments)
{
    // The key of each editor's Tools item, by file.
    std::map<std::string, std::map<TRV_ICHAR, std::string>> bars;
    ForEachMenuBarItem(
        [&](const std::string &file, const std::string &, UI_WINDOW_OBJECT &item)
        {
            if (std::u16string(item.stringId) == u"TOOLS")
                bars[file][static_cast<TRV_ICHAR>(item.hotKey)] = Label(item);
        });
    EXPECT_EQ(bars.size(), 2 * DOCUMENT_EDITORS.size());
    std::vector<std::string> taken;
    service_windows::ForEachWindow(
        [&](UIW_WINDOW &window, const std::string &file, const std::string &name)
        {
            const auto editor = DOCUMENT_EDITORS.find(Base(file));
            // The editor itself, and the dialogs, which keep the front while they are open.
            if (editor == DOCUMENT_EDITORS.end() || editor->second == name || TWB_HasCancelButton(&window) ||
                (window.advancedFlags & OBJA_MODAL))
                return;
            TakenKeys(window, bars[file], file + " " + name, taken);
        });
    EXPECT_TRUE(taken.empty()) << Lines(taken);
}

TEST(ServiceMenus, NoTwoItemsOfAMenuShareAHotKey)
{
    std::vector<std::string> shared;
    service_windows::ForEachWindow([&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                                   { SharedHotKeys(window, file + " " + name, shared); });
    EXPECT_TRUE(shared.empty()) << Lines(shared);
}

TEST(ServiceMenus, ImportAndExportAskForTheOtherFileFirst)
{
    std::vector<std::string> wrong;
    service_windows::ForEachWindow([&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                                   { ExchangeItems(window, file + " " + name, wrong); });
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

TEST(ServiceButtons, PushButtonsThatPostTheirValueDoNotLatch)
{
    std::vector<std::string> latching;
    service_windows::ForEachWindow([&](UIW_WINDOW &window, const std::string &file, const std::string &name)
                                   { LatchingButtons(window, file + " " + name, latching); });
    EXPECT_TRUE(latching.empty()) << Lines(latching);
}

} // namespace
