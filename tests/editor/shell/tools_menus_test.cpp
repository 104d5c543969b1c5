// The TOOLS menus over stand-in services registered with the service manager (which
// services get entries, in which order, with which titles and ids, and what choosing
// one does), and the item list: its keys reaching the dialog, the rest its own, its Alt
// keys offered to it by the window that shows it, and the replacement of a placeholder
// field.
#include "editor/shell/tools_menus.hpp"

#include "controls/maxbutton.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/scroll_bar.hpp"
#include "controls/string.hpp"
#include "editor/shell/service_protocol.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/editor/shell/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// A service with a menu bar; with tools, its menu has an item of string id "TOOLS".
class MENU_SERVICE : public UIW_WINDOW
{
public:
    // Builds the bar in a fixed order, File before Tools. The state is OR-ed into status after the
    // base constructor has run, so bits that it set are kept.
    MENU_SERVICE(std::int16_t searchId, std::u16string ownTitle, bool tools, std::uint16_t state = 0)
        : UIW_WINDOW(0, 0, 40, 10, 0, 0), title(std::move(ownTitle))
    {
        // The menus identify a service by this id: an entry that leads here is expected to hold it
        // in appFlags.
        objectId = searchId;
        status |= state;
        auto *bar = new UIW_PULL_DOWN_MENU(1, 0, 0);
        auto *file = new UIW_PULL_DOWN_ITEM(u"&File", 0);
        file->SetStringId(u"FILE");
        bar->AddObject(file);
        // Without tools, toolsItem stays null and the bar holds only File, which makes this a
        // service that gets no entries and appears in no other service's menu.
        if (tools)
        {
            toolsItem = new UIW_PULL_DOWN_ITEM(u"&Tools", 0);
            toolsItem->SetStringId(u"TOOLS");
            bar->AddObject(toolsItem);
        }
        AddObject(bar);
    }
    // The shared service protocol is asked first, with this object's own title. Its answer counts
    // only if it sets handled, so a null answer that was handled is returned as it is and does not
    // fall through to the window.
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        bool handled = false;
        void *answer = TWB_ServiceQuery(this, title.c_str(), true, request, data, handled);
        return handled ? answer : UIW_WINDOW::Query(request, data, classId);
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        // Recorded before anything is dispatched, so events that the shared handler consumes are
        // in the list too. The tests count SYS_RESTORE here.
        received.push_back(event.eventType);
        bool handled = false;
        const EVENT_TYPE answer = TWB_HandleServiceEvent(this, nullptr, event, nullptr, handled);
        return handled ? answer : UIW_WINDOW::HandleEvent(event);
    }

    // What the tests compare of one menu entry. The defaulted equality compares all four fields,
    // so a whole menu can be checked against a literal list in one expectation.
    struct ENTRY
    {
        std::u16string text;
        std::uint16_t serviceId;
        EVENT_TYPE value;
        std::uint16_t menuItemFlags;
        bool operator==(const ENTRY &) const = default;
    };
    // Reads the menu back in list order, so a comparison also checks the order of the entries.
    // Children that are not pop-up items are skipped, a null text becomes an empty string, and a
    // service without a TOOLS item gives an empty list.
    std::vector<ENTRY> Entries() const
    {
        std::vector<ENTRY> entries;
        if (!toolsItem) return entries;
        for (UI_LIST_NODE *node = toolsItem->menu.first; node; node = node->next)
            if (auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node)))
                entries.push_back(
                    {item->text ? item->text : u"", item->appFlags, item->value, item->menuItemFlags});
        return entries;
    }

    std::u16string title;
    UIW_PULL_DOWN_ITEM *toolsItem = nullptr;
    std::vector<EVENT_TYPE> received;
};

using ENTRIES = std::vector<MENU_SERVICE::ENTRY>;

class ToolsMenusTest : public SHELL_TEST
{
protected:
    MENU_SERVICE *Register(std::int16_t searchId, std::u16string ownTitle, bool tools,
                           std::uint16_t state = 0)
    {
        auto *service = new MENU_SERVICE(searchId, std::move(ownTitle), tools, state);
        Manager()->AddObject(service);
        return service;
    }
};

TEST_F(ToolsMenusTest, EachToolsMenuNamesTheOtherServicesWithToolsInRegistrationOrder)
{
    // Registered first and without tools: if it wrongly got an entry, it would stand at the head
    // of every other menu.
    MENU_SERVICE *storage = Register(ID_STORAGE_SERVICE, u"Storage", false);
    MENU_SERVICE *image = Register(ID_IMAGE_EDITOR, u"Images", true);
    MENU_SERVICE *help = Register(ID_HELP_EDITOR, u"Help", true);
    MENU_SERVICE *window = Register(ID_WINDOW_EDITOR, u"Windows", true);
    // The fixture resets the seams for each test, so the builder is installed here and then called
    // through the seam.
    twbShellSeams.buildToolsMenus = TWB_BuildToolsMenus;
    twbShellSeams.buildToolsMenus(_serviceManager);

    constexpr std::uint16_t SEND = MITF_SEND_MESSAGE;
    constexpr EVENT_TYPE ACTIVATE = TWB_CMD_ACTIVATE_SERVICE;
    // Three services have a TOOLS item, so each menu has two entries: the registration order
    // Images, Help, Windows with the service's own title left out. Images gets Help and Windows,
    // Help gets Images and Windows, Windows gets Images and Help.
    EXPECT_EQ(image->Entries(), (ENTRIES{{u"Help", ID_HELP_EDITOR, ACTIVATE, SEND},
                                         {u"Windows", ID_WINDOW_EDITOR, ACTIVATE, SEND}}));
    EXPECT_EQ(help->Entries(), (ENTRIES{{u"Images", ID_IMAGE_EDITOR, ACTIVATE, SEND},
                                        {u"Windows", ID_WINDOW_EDITOR, ACTIVATE, SEND}}));
    EXPECT_EQ(window->Entries(), (ENTRIES{{u"Images", ID_IMAGE_EDITOR, ACTIVATE, SEND},
                                          {u"Help", ID_HELP_EDITOR, ACTIVATE, SEND}}));
    EXPECT_TRUE(storage->Entries().empty()) << "no TOOLS item: no entries, and in nobody's menu";
    auto *entry = static_cast<UIW_POP_UP_ITEM *>(image->toolsItem->menu.first);
    EXPECT_TRUE(entry->buttonFlags & BTF_FLAT);
}

TEST_F(ToolsMenusTest, AnEntryBringsItsServiceForwardRestoringAMinimizedOne)
{
    MENU_SERVICE *window = Register(ID_WINDOW_EDITOR, u"Windows", true, OBJS_REDRAW);
    MENU_SERVICE *help = Register(ID_HELP_EDITOR, u"Help", true, OBJS_REDRAW);
    Manager()->BuildToolsMenus();
    // Only the status bit is set, with no minimize event, which is enough to see whether choosing
    // the entry sends a restore.
    help->status |= OBJS_MINIMIZED;
    EXPECT_EQ(desktop->FrontWindow(), help);
    // Help was registered last and is in front already. Adding the window editor again brings it
    // forward, so that help being in front later can only come from the chosen entry.
    desktop->AddObject(window);

    // What the entry posts when chosen, handed to the service it was chosen in.
    auto *entry = static_cast<UIW_POP_UP_ITEM *>(window->toolsItem->menu.first);
    ASSERT_EQ(entry->appFlags, ID_HELP_EDITOR);
    UI_EVENT chosen(entry->value, 0);
    // The entries all carry the same command, so the event's payload is what tells the handler
    // which entry, and thereby which service, was chosen.
    chosen.detail.payload = entry;
    // Drops what arrived during set-up, so the count below covers this one choice.
    help->received.clear();
    EXPECT_EQ(window->HandleEvent(chosen), TWB_CMD_ACTIVATE_SERVICE);
    EXPECT_EQ(desktop->FrontWindow(), help);
    EXPECT_EQ(std::count(help->received.begin(), help->received.end(), SYS_RESTORE), 1);

    // A shown service is only brought to the front.
    entry = static_cast<UIW_POP_UP_ITEM *>(help->toolsItem->menu.first);
    // The opposite direction: the window editor is not minimized, so it must come to the front
    // without receiving a restore.
    window->received.clear();
    chosen.detail.payload = entry;
    help->HandleEvent(chosen);
    EXPECT_EQ(desktop->FrontWindow(), window);
    EXPECT_EQ(std::count(window->received.begin(), window->received.end(), SYS_RESTORE), 0);
}

TEST_F(ToolsMenusTest, AMinimizedServiceWithACurrentFieldIsRestoredFromToolsAndOnShow)
{
    MENU_SERVICE *window = Register(ID_WINDOW_EDITOR, u"Windows", true, OBJS_REDRAW);
    MENU_SERVICE *help = Register(ID_HELP_EDITOR, u"Help", true, OBJS_REDRAW);
    Manager()->BuildToolsMenus();
    // A real minimize: the button keeps the state, and the window has a current child (a
    // bare restore would go down to it).
    help->AddObject(new UIW_MINIMIZE_BUTTON());
    help->AddObject(new UIW_STRING(1, 1, 20, u"topic", 20, 0, 0, nullptr));
    // Guards the premise of the test: without a current child, a restore has nothing to go down to
    // and the case would prove nothing.
    ASSERT_NE(help->current, nullptr);
    // Minimizes help by the event, checks that it took effect, and puts the window editor in
    // front. It is run before each of the two ways back, because the first one leaves help
    // restored and in front.
    auto minimize = [&]
    {
        UI_EVENT event(SYS_MINIMIZE, 0);
        event.detail.payload = help;
        help->HandleEvent(event);
        ASSERT_TRUE(help->status & OBJS_MINIMIZED);
        desktop->AddObject(window);
    };

    minimize();
    auto *entry = static_cast<UIW_POP_UP_ITEM *>(window->toolsItem->menu.first);
    UI_EVENT chosen(entry->value, 0);
    chosen.detail.payload = entry;
    window->HandleEvent(chosen);
    EXPECT_EQ(desktop->FrontWindow(), help);
    EXPECT_FALSE(help->status & OBJS_MINIMIZED) << "restored from the TOOLS menu";

    // The second way back: the show request is made to help itself, with no menu entry involved.
    minimize();
    help->Query(TWB_QUERY_SHOW, nullptr);
    EXPECT_EQ(desktop->FrontWindow(), help);
    EXPECT_FALSE(help->status & OBJS_MINIMIZED) << "restored when shown";
}

// ---------------------------------------------------------------------------------------
// The item list
// ---------------------------------------------------------------------------------------

// A dialog that records the commands that reach it.
class DIALOG : public UIW_WINDOW
{
public:
    DIALOG() : UIW_WINDOW(0, 0, 50, 15, 0, 0) {}
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        // The range test relies on the list commands having consecutive values, with delete and
        // move up lying between add and move down.
        if (event.eventType >= TWB_CMD_LIST_ADD && event.eventType <= TWB_CMD_LIST_MOVE_DOWN)
        {
            commands.push_back(event.eventType);
            // A recognisable answer: when a caller of the list gets 77 back, the dialog's own
            // result has been passed through unchanged.
            return 77;
        }
        return UIW_WINDOW::HandleEvent(event);
    }
    std::vector<EVENT_TYPE> commands;
};

// Builds a key event whose character is the low byte of the code: 0x1E61 gives 0x61, an "a", while
// 0x1E00 gives 0. The modifiers go into modifierFlags and the shift state into the key
// information; these are separate inputs, and the cases below use one or the other.
UI_EVENT Key(std::uint16_t code, std::uint16_t modifiers, std::uint16_t shiftState = 0)
{
    UI_EVENT key(DEV_KEYBOARD, code, UI_KEY_INFO{shiftState, static_cast<std::uint16_t>(code & 0xFF)});
    key.modifierFlags = modifiers;
    return key;
}

// Passed as the shift state by the Alt cases, which leave modifierFlags at 0.
constexpr std::uint16_t ALT_SHIFT_STATE = 0x08;

TEST_F(ToolsMenusTest, TheListsKeysReachTheDialogAndTheOthersAreTheLists)
{
    DIALOG dialog;
    // The group puts a level between list and dialog, so a command has to travel past the list's
    // direct parent to be recorded.
    auto *group = new UIW_WINDOW(1, 1, 40, 10, 0, 0);
    auto *list = new TWB_ITEM_LIST(1, 1, 30, 6);
    list->AddObject(new UIW_STRING(0, 0, 20, u"first", 20, 0, 0, nullptr));
    list->AddObject(new UIW_STRING(0, 0, 20, u"second", 20, 0, 0, nullptr));
    group->AddObject(list);
    dialog.AddObject(group);

    // The last rows are near misses. Shift+Ctrl+Up has the code of Ctrl+Up, 0x8D00, but the extra
    // Shift makes it the list's own. A plain "a" shares the high byte 0x1E with Alt+A, but has a
    // character and no Alt state.
    const struct
    {
        const char *key;
        UI_EVENT event;
        EVENT_TYPE command; // 0: the list's own
    } cases[] = {
        {"Ctrl+Delete", Key(0x9300, MODIFIER_CTRL), TWB_CMD_LIST_DELETE},
        {"Ctrl+grey Delete", Key(0x93E0, MODIFIER_CTRL), TWB_CMD_LIST_DELETE},
        {"Alt+D", Key(0x2000, 0, ALT_SHIFT_STATE), TWB_CMD_LIST_DELETE},
        {"Ctrl+Up", Key(0x8D00, MODIFIER_CTRL), TWB_CMD_LIST_MOVE_UP},
        {"Ctrl+grey Up", Key(0x8DE0, MODIFIER_CTRL), TWB_CMD_LIST_MOVE_UP},
        {"Alt+A", Key(0x1E00, 0, ALT_SHIFT_STATE), TWB_CMD_LIST_MOVE_UP},
        {"Ctrl+Down", Key(0x9100, MODIFIER_CTRL), TWB_CMD_LIST_MOVE_DOWN},
        {"Ctrl+grey Down", Key(0x91E0, MODIFIER_CTRL), TWB_CMD_LIST_MOVE_DOWN},
        {"Alt+Z", Key(0x2C00, 0, ALT_SHIFT_STATE), TWB_CMD_LIST_MOVE_DOWN},
        {"the add command", UI_EVENT(TWB_CMD_LIST_ADD, 0), TWB_CMD_LIST_ADD},
        {"Up", Key(0x4800, 0), 0},
        {"Delete", Key(0x5300, 0), 0},
        {"Shift+Ctrl+Up", Key(0x8D00, MODIFIER_CTRL | MODIFIER_SHIFT), 0},
        {"a", Key(0x1E61, 0), 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.key);
        dialog.commands.clear();
        // Given straight to the list, so the dialog need not be on the desktop. For the list's own
        // keys only the absence of a command is checked, not the answer.
        const EVENT_TYPE answer = list->HandleEvent(c.event);
        if (c.command)
        {
            EXPECT_EQ(dialog.commands, std::vector<EVENT_TYPE>{c.command});
            EXPECT_EQ(answer, 77) << "the dialog's answer";
        }
        else
            EXPECT_TRUE(dialog.commands.empty());
    }
}

// A window that shows an item list hands it the list's Alt keys before anything else:
// the list takes them while it is on the screen and its window is not minimized, and
// takes no other key.
TEST_F(ToolsMenusTest, AListsAltKeysAreOfferedToItWhileItIsShown)
{
    DIALOG dialog;
    auto *list = new TWB_ITEM_LIST(1, 1, 30, 6);
    list->AddObject(new UIW_STRING(0, 0, 20, u"first", 20, 0, 0, nullptr));
    dialog.AddObject(list);
    const UI_EVENT altA = Key(0x1E00, 0, ALT_SHIFT_STATE);
    // Each row changes one condition of the shown, unminimized Alt+A that is taken: the key, being
    // on the screen, or being minimized. Ctrl+Up is a key the list handles itself, yet it must be
    // refused here, because only the Alt keys are offered ahead of the others.
    const struct
    {
        const char *what;
        UI_EVENT key;
        bool shown, minimized;
        EVENT_TYPE command; // 0: not taken
    } cases[] = {
        {"Alt+A, shown", altA, true, false, TWB_CMD_LIST_MOVE_UP},
        {"Alt+Z, shown", Key(0x2C00, 0, ALT_SHIFT_STATE), true, false, TWB_CMD_LIST_MOVE_DOWN},
        {"Alt+D, shown", Key(0x2000, 0, ALT_SHIFT_STATE), true, false, TWB_CMD_LIST_DELETE},
        {"Alt+A, not shown", altA, false, false, 0},
        {"Alt+A, minimized", altA, true, true, 0},
        {"Alt+B, no key of the list", Key(0x3000, 0, ALT_SHIFT_STATE), true, false, 0},
        {"Ctrl+Up, the list's when current", Key(0x8D00, MODIFIER_CTRL), true, false, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.shown) desktop->AddObject(&dialog);
        // Set after the dialog has been put on the desktop, so this case differs from the shown
        // one in this bit alone.
        if (c.minimized) dialog.status |= OBJS_MINIMIZED;
        dialog.commands.clear();
        bool handled = false;
        const EVENT_TYPE answer = TWB_ITEM_LIST::OfferAltKey(list, c.key, handled);
        EXPECT_EQ(handled, c.command != 0);
        if (c.command)
        {
            EXPECT_EQ(answer, 77) << "the dialog's answer";
            EXPECT_EQ(dialog.commands, std::vector<EVENT_TYPE>{c.command});
        }
        else
            EXPECT_TRUE(dialog.commands.empty());
        // Undoes the case, so that the next one starts from a dialog that is neither minimized nor
        // on the desktop. The removal also matters at the end: the dialog is a local object, and
        // the desktop outlives it.
        dialog.status &= ~OBJS_MINIMIZED;
        if (c.shown) desktop->RemoveObject(&dialog);
    }
    // Starts as true, so the expectation holds only if the call itself clears the flag when there
    // is no list.
    bool handled = true;
    TWB_ITEM_LIST::OfferAltKey(nullptr, altA, handled);
    EXPECT_FALSE(handled) << "no list";
}

TEST_F(ToolsMenusTest, AnItemListTakesThePlaceholdersPlaceAndIds)
{
    DIALOG dialog;
    dialog.AddObject(new UIW_STRING(2, 1, 20, u"name", 20, 0, 0, nullptr));
    auto *placeholder = new UIW_STRING(2, 3, 30, u"placeholder", 20, 0, 0, nullptr);
    placeholder->numberId = 12;
    placeholder->SetStringId(u"ITEMS");
    dialog.AddObject(placeholder);
    dialog.AddObject(new UIW_STRING(2, 5, 20, u"after", 20, 0, 0, nullptr));
    // Copied before the replacement, because the placeholder must not be used after it.
    const UI_RECT area = placeholder->relativeRegion;

    TWB_ITEM_LIST *list = TWB_SERVICE_MANAGER::ReplaceWithItemList(&dialog, 12);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberId, 12);
    EXPECT_EQ(std::u16string(list->stringId), u"ITEMS");
    EXPECT_EQ(list->relativeRegion.left, area.left);
    EXPECT_EQ(list->relativeRegion.top, area.top);
    EXPECT_EQ(list->relativeRegion.right, area.right);
    EXPECT_EQ(list->relativeRegion.bottom, area.bottom);
    EXPECT_EQ(dialog.current, list) << "it becomes current";
    EXPECT_EQ(list->parent, &dialog);
    std::uint16_t id = 12;
    // Both carry the number 12, so this search also shows which of the two the dialog now holds.
    EXPECT_EQ(dialog.Query(QUERY_FIND_NUMBER_ID, &id), list) << "the placeholder is gone";
    int children = 0;
    for (UI_LIST_NODE *node = dialog.first; node; node = node->next)
        ++children;
    // The name, the list and the field after it; a placeholder left behind would make four.
    EXPECT_EQ(children, 3);
    // Between the same siblings: the prompt before a placeholder labels the list.
    ASSERT_TRUE(list->previous && list->next);
    EXPECT_EQ(std::u16string(static_cast<UIW_STRING *>(list->previous)->text), u"name");
    EXPECT_EQ(std::u16string(static_cast<UIW_STRING *>(list->next)->text), u"after");
    EXPECT_TRUE(list->flags & OBJF_BORDER);
    // Comparing with the mask itself requires all three bits, 0x10, 0x04 and 0x01; a plain test
    // for non-zero would accept any one of them.
    EXPECT_EQ(list->windowFlags & 0x0015, 0x0015);
    // The scroll bar is in the list's support list, apart from its items.
    EXPECT_NE(dynamic_cast<UIW_SCROLL_BAR *>(static_cast<UI_WINDOW_OBJECT *>(list->supportList.first)),
              nullptr);
    // A number that no object has gives null.
    EXPECT_EQ(TWB_SERVICE_MANAGER::ReplaceWithItemList(&dialog, 99), nullptr);

    // A placeholder in a group of the dialog is replaced there.
    auto *group = new UIW_WINDOW(2, 7, 40, 6, 0, 0);
    auto *inner = new UIW_STRING(1, 1, 20, u"inner", 20, 0, 0, nullptr);
    inner->numberId = 13;
    group->AddObject(new UIW_STRING(1, 0, 20, u"first", 20, 0, 0, nullptr));
    group->AddObject(inner);
    dialog.AddObject(group);
    // The search starts at the dialog but finds the field one level down. The new list must take
    // the field's parent, the group, and become current there, not in the dialog.
    TWB_ITEM_LIST *nested = TWB_SERVICE_MANAGER::ReplaceWithItemList(&dialog, 13);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->parent, group);
    EXPECT_EQ(group->current, nested);
}

} // namespace
