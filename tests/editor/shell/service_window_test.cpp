// A service window built at once or on first need: what stands before the first need (its
// frame), which events and requests need the whole window, and that the service built on
// first need is the one built at once, also when it is minimized on the desktop.
#include "editor/shell/service_window.hpp"

#include "controls/border.hpp"
#include "controls/icon.hpp"
#include "controls/maxbutton.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "controls/string.hpp"
#include "controls/system_button.hpp"
#include "controls/title.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/storage.hpp"
#include "foundation/storage/stored_object.hpp"
#include "kernel/window/window_members.hpp"
#include "kernel/window/object_ids.hpp"
#include "kernel/window/query_codes.hpp"
#include "tests/editor/shell/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::uint16_t FIELD = 5;

// A service of the window "SERVICE": it counts the completions of its construction and
// asks for the whole window as the services do.
class TEST_SERVICE : public TWB_SERVICE_WINDOW
{
public:
    TEST_SERVICE(TRV_STORAGE_VIEW *file, TWB_BUILD build, std::uint16_t state = 0)
        : TWB_SERVICE_WINDOW(u"SERVICE", file, TWB_SERVICE_MANAGER::managerClassTable,
                             TWB_SERVICE_MANAGER::managerUserTable, build)
    {
        status |= state;
        BuildNowOrLater(build);
    }
    void *Query(std::int16_t request, void *data, std::int16_t classId = 0) override
    {
        BuildFor(request);
        return UIW_WINDOW::Query(request, data, classId);
    }
    EVENT_TYPE HandleEvent(const UI_EVENT &event) override
    {
        BuildFor(event);
        return UIW_WINDOW::HandleEvent(event);
    }
    void Complete() override
    {
        ++completions;
        std::uint16_t number = FIELD;
        field = static_cast<UI_WINDOW_OBJECT *>(UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &number));
    }
    using TWB_SERVICE_WINDOW::BuildForFieldText;

    int completions = 0;
    UI_WINDOW_OBJECT *field = nullptr;
};

class ServiceWindowTest : public SHELL_TEST
{
protected:
    ServiceWindowTest()
    {
        WriteServiceFile();
        file = std::make_unique<TRV_STORAGE_VIEW>(u"p_test.trv");
    }

    // The window "SERVICE": its frame (border, frame buttons, title, minimize icon), then
    // a menu bar and a field.
    static void WriteServiceFile()
    {
        TRV_STORAGE storage(u"p_test.trv", TRV_OPEN_READ_WRITE | TRV_OPEN_OR_CREATE);
        ASSERT_EQ(storage.error, 0);
        storage.MakeDirectory(u"~UIW_WINDOW");
        UIW_WINDOW window(10, 5, 40, 8, 0, 0);
        window.AddObject(new UIW_BORDER());
        window.AddObject(new UIW_SYSTEM_BUTTON(SYF_STANDARD_MENU));
        window.AddObject(new UIW_MINIMIZE_BUTTON());
        window.AddObject(new UIW_TITLE(u"Service"));
        window.AddObject(new UIW_ICON(0, 0, nullptr, u"Service", ICF_MINIMIZE_ICON, OBJF_SUPPORT));
        auto *menu = new UIW_PULL_DOWN_MENU(1, 0, 0);
        auto *item = new UIW_PULL_DOWN_ITEM(u"&Tools", 0);
        item->SetStringId(u"TOOLS");
        menu->AddObject(item);
        window.AddObject(menu);
        auto *field = new UIW_STRING(2, 2, 20, u"text", 20, 0, 0, nullptr);
        field->numberId = FIELD;
        window.AddObject(field);
        window.WriteObject(u"SERVICE", &storage, nullptr, TWB_SERVICE_MANAGER::managerClassTable,
                           TWB_SERVICE_MANAGER::managerUserTable);
        ASSERT_EQ(storage.Commit(0), 0);
    }

    // The class ids of a list's members, in order.
    static std::vector<std::int16_t> Classes(const UI_LINKED_LIST &list)
    {
        std::vector<std::int16_t> ids;
        for (UI_LIST_NODE *node = list.first; node; node = node->next)
            ids.push_back(static_cast<UI_WINDOW_OBJECT *>(node)->objectId);
        return ids;
    }

    // The window's record as it stores itself.
    static std::string Record(UIW_WINDOW &window)
    {
        TRV_STORAGE memory(u"scratch", TRV_OPEN_MEMORY);
        {
            TRV_STORED_OBJECT out(&memory, u"record", 0, TRV_OPEN_READ_WRITE | TRV_OPEN_CREATE);
            window.WriteObject(nullptr, &memory, &out, TWB_SERVICE_MANAGER::managerClassTable,
                               TWB_SERVICE_MANAGER::managerUserTable);
        }
        TRV_STORED_OBJECT_VIEW in(&memory, u"record");
        std::string content(in.ObjectStats()->size, '\0');
        in.ReadBytes(content.data(), 1, static_cast<int>(content.size()));
        return content;
    }

    std::unique_ptr<TRV_STORAGE_VIEW> file;
};

const std::vector<std::int16_t> FRAME = {ID_BORDER, ID_SYSTEM_BUTTON, ID_MINIMIZE_BUTTON, ID_TITLE, ID_ICON};

TEST_F(ServiceWindowTest, BuiltAtOnceItIsTheWholeWindow)
{
    TEST_SERVICE service(file.get(), TWB_BUILD::NOW);
    EXPECT_TRUE(service.Built());
    EXPECT_EQ(service.completions, 1);
    EXPECT_NE(service.field, nullptr);
    EXPECT_EQ(Classes(service.supportList).size(), FRAME.size() + 1);
}

// Before it is needed the service is its frame, with its title; built, it is the window
// built at once, stored byte for byte alike, and it is completed once.
TEST_F(ServiceWindowTest, OnFirstNeedItIsItsFrameUntilItIsBuilt)
{
    TEST_SERVICE service(file.get(), TWB_BUILD::ON_FIRST_NEED);
    EXPECT_FALSE(service.Built());
    EXPECT_EQ(service.completions, 0);
    EXPECT_EQ(Classes(service.supportList), FRAME);
    EXPECT_EQ(service.first, nullptr);
    EXPECT_EQ(std::u16string(TWB_TextOf(&service)), u"Service");

    service.Build();
    EXPECT_TRUE(service.Built());
    EXPECT_EQ(service.completions, 1);
    EXPECT_NE(service.field, nullptr);
    service.Build();
    EXPECT_EQ(service.completions, 1);
    TEST_SERVICE whole(file.get(), TWB_BUILD::NOW);
    EXPECT_EQ(Record(service), Record(whole));
}

// The desktop's life cycle and the window's own words are the frame's; everything else
// needs the whole window.
TEST_F(ServiceWindowTest, WhatNeedsMoreThanTheFrameBuildsTheService)
{
    struct EVENT_CASE
    {
        const char *what;
        UI_EVENT event;
        bool builds;
    } events[] = {
        {"set-up", UI_EVENT(SYS_SETUP, 0), false},
        {"repaint", UI_EVENT(SYS_REPAINT, 0), false},
        {"current", UI_EVENT(SYS_SHOW_CURRENT, 0), false},
        {"inactive", UI_EVENT(SYS_SHOW_INACTIVE, 0), false},
        {"a new screen", UI_EVENT(SYS_NEW_SCREEN, 0), false},
        {"a pointer move", UI_EVENT(DEV_MOUSE, 0x0000), false},
        {"a key", UI_EVENT(DEV_KEYBOARD, 0x1E61), true},
        {"a press", UI_EVENT(DEV_MOUSE, 0x1100), true},
        {"a release", UI_EVENT(DEV_MOUSE, 0x1000), true},
        {"a restore", UI_EVENT(SYS_RESTORE, 0), true},
        {"a close", UI_EVENT(SYS_CLOSE, 0), true},
        {"a command", UI_EVENT(TWB_CMD_RESOURCE_NEW, 0), true},
        {"an answer", UI_EVENT(-TWB_CMD_RESOURCE_LOAD, 0), true},
        {"help", UI_EVENT(TWB_CMD_HELP, 0), true},
    };
    for (const EVENT_CASE &c : events)
    {
        TEST_SERVICE service(file.get(), TWB_BUILD::ON_FIRST_NEED);
        service.HandleEvent(c.event);
        EXPECT_EQ(service.Built(), c.builds) << c.what;
    }

    std::uint16_t word = 0;
    const TRV_ICHAR *title = nullptr;
    std::uint16_t number = FIELD;
    struct REQUEST_CASE
    {
        const char *what;
        std::int16_t request;
        void *data;
        bool builds;
        bool buildsWithFieldText;
    } requests[] = {
        {"its title", TWB_QUERY_GET_TITLE, &title, false, false},
        {"its text", QUERY_GET_TEXT, nullptr, false, true},
        {"its flags", QUERY_GET_FLAGS, &word, false, false},
        {"its status", QUERY_GET_STATUS, &word, false, false},
        {"an object by number", QUERY_FIND_NUMBER_ID, &number, true, true},
        {"an object by name", QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS"), true, true},
        {"its first child", QUERY_GET_FIRST, nullptr, true, true},
        {"a show", TWB_QUERY_SHOW, nullptr, true, true},
        {"the open file", TWB_QUERY_GET_FILE, nullptr, true, true},
    };
    for (const REQUEST_CASE &c : requests)
    {
        TEST_SERVICE service(file.get(), TWB_BUILD::ON_FIRST_NEED);
        service.Query(c.request, c.data);
        EXPECT_EQ(service.Built(), c.builds) << c.what;
        TEST_SERVICE dialog(file.get(), TWB_BUILD::ON_FIRST_NEED);
        dialog.BuildForFieldText(c.request);
        EXPECT_EQ(dialog.Built(), c.buildsWithFieldText) << c.what << ", for a dialog";
    }
}

// Minimized on the desktop, the service keeps its icon where it is when it is built; its
// new members are set up with it, and restored it shows them.
TEST_F(ServiceWindowTest, AServiceMinimizedOnTheDesktopIsBuiltInItsPlace)
{
    auto *service = new TEST_SERVICE(file.get(), TWB_BUILD::ON_FIRST_NEED, OBJS_REDRAW | OBJS_MINIMIZED);
    desktop->AddObject(service);
    ASSERT_TRUE(service->status & OBJS_MINIMIZED);
    ASSERT_NE(service->minimizeIcon, nullptr);
    const UI_RECT icon = service->minimizeIcon->region;
    EXPECT_FALSE(service->Built()) << "on the desktop, minimized, with nothing needed yet";

    std::uint16_t number = FIELD;
    auto *field = static_cast<UI_WINDOW_OBJECT *>(service->Query(QUERY_FIND_NUMBER_ID, &number));
    ASSERT_TRUE(service->Built());
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(service->status & OBJS_MINIMIZED);
    EXPECT_EQ(service->minimizeIcon->region, icon);
    EXPECT_NE(field->screenId, 0) << "set up with the window";

    UI_EVENT restore(SYS_RESTORE, 0);
    restore.detail.payload = service;
    service->HandleEvent(restore);
    EXPECT_FALSE(service->status & OBJS_MINIMIZED);
    EXPECT_TRUE(window_members::Overlap(field->region, service->region));
    desktop->RemoveObject(service);
    delete service;
}

} // namespace
