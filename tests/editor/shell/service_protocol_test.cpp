// The Alt keys that open a service's menu from a document window in front of it: the
// service comes forward with the menu open, and once the menu is left or its command has
// reached the service the document has the front again (under a dialog the command
// opened; not at all when the command deleted it). Headless: a small service with one
// menu and a document window on the text screen, the events run as the main loop runs
// them.
#include "editor/shell/service_protocol.hpp"

#include "controls/button.hpp"
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "tests/editor/shell/shell_fixture.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr std::uint16_t ALT = 0x0008;
constexpr std::uint16_t KEY_ALT_R = 0x1300, KEY_ALT_Z = 0x2C00;
constexpr std::uint16_t KEY_N = 0x316E, KEY_D = 0x2064, KEY_ESCAPE = 0x011B;

UI_ITEM RESOURCE_ROWS[] = {
    {TWB_CMD_RESOURCE_NEW, nullptr, u"&New", MITF_SEND_MESSAGE},
    {TWB_CMD_RESOURCE_DELETE, nullptr, u"&Delete", MITF_SEND_MESSAGE},
    {0, nullptr, nullptr, 0},
};

// A service with a Resource menu; what its commands do and answer (0: the command) is up
// to the test. It records each command with the window in front when the command came.
class TEST_SERVICE : public UIW_WINDOW
{
public:
    TEST_SERVICE() : UIW_WINDOW(0, 0, 60, 5, 0, 0)
    {
        auto *bar = new UIW_PULL_DOWN_MENU(0, OBJF_BORDER | OBJF_FULL_REGION, 0);
        bar->AddObject(new UIW_PULL_DOWN_ITEM(u"&Resource", 0, RESOURCE_ROWS));
        AddObject(bar);
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        if (event.eventType == TWB_CMD_RESOURCE_NEW || event.eventType == TWB_CMD_RESOURCE_DELETE)
        {
            commands.push_back(event.eventType);
            frontAtCommand = windowManager->FrontWindow();
            const EVENT_TYPE answer = onCommand ? onCommand() : 0;
            return answer ? answer : event.eventType;
        }
        bool handled = false;
        const EVENT_TYPE answer = TWB_HandleServiceEvent(this, nullptr, event, nullptr, handled);
        return handled ? answer : UIW_WINDOW::HandleEvent(event);
    }

    std::vector<EVENT_TYPE> commands;
    UI_WINDOW_OBJECT *frontAtCommand = nullptr;
    std::function<EVENT_TYPE()> onCommand;
};

// A document of the service, as the editors' document windows are.
class TEST_DOCUMENT : public UIW_WINDOW
{
public:
    explicit TEST_DOCUMENT(UIW_WINDOW *service) : UIW_WINDOW(5, 8, 50, 8, 0, 0), service(service) {}
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        bool handled = false;
        const EVENT_TYPE answer = TWB_HandleDocumentEvent(this, service, nullptr, event, handled);
        return handled ? answer : UIW_WINDOW::HandleEvent(event);
    }

    UIW_WINDOW *service;
};

class SERVICE_MENU_KEY_TEST : public SHELL_TEST
{
protected:
    SERVICE_MENU_KEY_TEST()
    {
        service = new TEST_SERVICE;
        document = new TEST_DOCUMENT(service);
        desktop->AddObject(service);
        desktop->AddObject(document);
    }
    ~SERVICE_MENU_KEY_TEST() override
    {
        for (UIW_WINDOW *window : {static_cast<UIW_WINDOW *>(dialog), static_cast<UIW_WINDOW *>(document),
                                   static_cast<UIW_WINDOW *>(service)})
        {
            if (!window) continue;
            desktop->RemoveObject(window);
            delete window;
        }
    }

    UI_WINDOW_OBJECT *Front() const { return desktop->FrontWindow(); }
    UI_WINDOW_OBJECT *Second() const { return static_cast<UI_WINDOW_OBJECT *>(Front()->next); }
    static UI_EVENT Key(std::uint16_t code, std::uint16_t shiftState = 0)
    {
        UI_EVENT key(DEV_KEYBOARD, code);
        const auto character = static_cast<std::uint16_t>(shiftState ? 0 : code & 0x00FF);
        key.detail.keyInfo = UI_KEY_INFO{shiftState, character};
        return key;
    }
    // The keys queued, then every event handled as the main loop would, the answers kept.
    std::vector<EVENT_TYPE> Run(const std::vector<UI_EVENT> &keys)
    {
        for (const UI_EVENT &key : keys)
            Post(key);
        std::vector<EVENT_TYPE> answers;
        UI_EVENT event;
        while (input->FetchEvent(event, FETCH_NO_WAIT | FETCH_NO_POLL) == 0)
            answers.push_back(desktop->HandleEvent(event));
        return answers;
    }

    TEST_SERVICE *service = nullptr;
    TEST_DOCUMENT *document = nullptr;
    UIW_WINDOW *dialog = nullptr;
};

// While the menu is open the service is in front, under it; the command reaches the
// service in front; afterwards, and after Esc, the document is in front again and keeps
// the keys.
TEST_F(SERVICE_MENU_KEY_TEST, TheDocumentHasTheFrontAgainOnceTheMenuIsDone)
{
    ASSERT_EQ(Front(), document);
    Run({Key(KEY_ALT_Z, ALT)});
    EXPECT_EQ(Front(), document) << "no menu's key";

    struct CASE
    {
        const char *what;
        std::uint16_t key;
        std::vector<EVENT_TYPE> commands;
    };
    for (const CASE &c : {CASE{"a command chosen by its letter", KEY_N, {TWB_CMD_RESOURCE_NEW}},
                          CASE{"Esc", KEY_ESCAPE, {}}})
    {
        service->commands.clear();
        service->frontAtCommand = nullptr;
        Run({Key(KEY_ALT_R, ALT)});
        ASSERT_TRUE(Front()->IsKindOf(ID_POP_UP_MENU)) << c.what;
        EXPECT_EQ(Second(), service) << c.what;
        Run({Key(c.key)});
        EXPECT_EQ(service->commands, c.commands) << c.what;
        if (!c.commands.empty())
        {
            EXPECT_EQ(service->frontAtCommand, service) << c.what;
        }
        EXPECT_EQ(Front(), document) << c.what;
        EXPECT_EQ(Second(), service) << c.what;
    }
}

// The command's answer is the loop's, as when the service had been chosen by hand: a
// command that ends the program still ends it.
TEST_F(SERVICE_MENU_KEY_TEST, TheCommandsAnswerReachesTheLoop)
{
    service->onCommand = [] { return ACT_QUIT; };
    const std::vector<EVENT_TYPE> answers = Run({Key(KEY_ALT_R, ALT), Key(KEY_N)});
    EXPECT_EQ(service->commands, std::vector<EVENT_TYPE>{TWB_CMD_RESOURCE_NEW});
    EXPECT_NE(std::find(answers.begin(), answers.end(), ACT_QUIT), answers.end());
}

// A dialog the command opens stays in front, modal or not (a window with a Cancel
// button, as the preferences are), and what the service posts for itself meanwhile (the
// next step of its command) still reaches it in front: the document has the front again
// once the dialog has closed and the service's events are done.
TEST_F(SERVICE_MENU_KEY_TEST, TheFrontWaitsForTheDialogAndTheStepsOfTheCommand)
{
    struct CASE
    {
        const char *what;
        bool modal;
    };
    for (const CASE &c : {CASE{"a modal dialog", true}, CASE{"a dialog with a Cancel button", false}})
    {
        SCOPED_TRACE(c.what);
        desktop->AddObject(document);
        service->commands.clear();
        service->onCommand = [this, &c] {
            if (dialog) return 0;
            dialog = new UIW_WINDOW(10, 10, 30, 6, 0, 0);
            if (c.modal)
                dialog->advancedFlags |= OBJA_MODAL;
            else
                dialog->AddObject(new UIW_BUTTON(2, 2, 10, u"Cancel", BTF_POST_VALUE, 0, nullptr, TWB_CMD_CANCEL));
            desktop->AddObject(dialog);
            return 0;
        };
        Run({Key(KEY_ALT_R, ALT), Key(KEY_N)});
        EXPECT_EQ(Front(), dialog);
        EXPECT_EQ(Second(), service);
        // The dialog answers: the service's next step is posted, the dialog closes.
        Post(UI_EVENT(TWB_CMD_RESOURCE_NEW, 0));
        desktop->RemoveObject(dialog);
        delete dialog;
        dialog = nullptr;
        EXPECT_EQ(Front(), service);
        service->onCommand = [this] {
            EXPECT_EQ(Front(), service) << "the step reaches the service in front";
            return 0;
        };
        Run({});
        EXPECT_EQ(service->commands, (std::vector<EVENT_TYPE>{TWB_CMD_RESOURCE_NEW, TWB_CMD_RESOURCE_NEW}));
        EXPECT_EQ(Front(), document);
        EXPECT_EQ(Second(), service);
    }
}

// A command that deletes the document leaves the service in front; the document is not
// touched again (the sanitizer build would see it).
TEST_F(SERVICE_MENU_KEY_TEST, ACommandThatDeletesTheDocumentLeavesTheServiceInFront)
{
    service->onCommand = [this] {
        desktop->RemoveObject(document);
        delete document;
        document = nullptr;
        return 0;
    };
    Run({Key(KEY_ALT_R, ALT), Key(KEY_D)});
    EXPECT_EQ(service->commands, std::vector<EVENT_TYPE>{TWB_CMD_RESOURCE_DELETE});
    EXPECT_EQ(Front(), service);
    EXPECT_EQ(Front()->next, nullptr);
}

// Once the user has gone to another window with the mouse, the menu is the service's own
// business again: a later menu of the service, left by Esc, keeps the service in front.
TEST_F(SERVICE_MENU_KEY_TEST, AfterTheMouseTheServiceKeepsTheFront)
{
    struct CASE
    {
        const char *what;
        std::function<void()> press;
    };
    const CASE cases[] = {
        {"the document pressed while the menu is open",
         [this] {
             Run({UI_EVENT(DEV_MOUSE, 0x1100, UI_POINT{20, 12})});
             ASSERT_EQ(Front(), document);
             desktop->AddObject(service);
         }},
        {"the service pressed while the menu is open",
         [this] { Run({UI_EVENT(DEV_MOUSE, 0x1100, UI_POINT{40, 3})}); }},
    };
    for (const CASE &c : cases)
    {
        desktop->AddObject(document);
        Run({Key(KEY_ALT_R, ALT)});
        ASSERT_TRUE(Front()->IsKindOf(ID_POP_UP_MENU)) << c.what;
        c.press();
        ASSERT_EQ(Front(), service) << c.what;
        // The service's own Alt key opens its menu as it always did.
        Run({Key(KEY_ALT_R, ALT)});
        ASSERT_TRUE(Front()->IsKindOf(ID_POP_UP_MENU)) << c.what;
        Run({Key(KEY_ESCAPE)});
        EXPECT_EQ(Front(), service) << c.what;
    }
}

} // namespace
