// The editor's start-up on the headless host: the services in their order, the window
// editor in front with the secondary services minimized behind it; only what the first
// frame shows is built, each other service when it is first needed, the TOOLS menus when
// they are; and the editor so started shows, on both displays, what one that builds every
// service at once shows.
#include "tests/editor/shell/editor_run_fixture.hpp"

#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "editor/services/directory_service.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/service_manager.hpp"
#include "editor/shell/service_window.hpp"
#include "editor/shell/shell_seams.hpp"
#include "editor/window_editor/object_editor/object_editor.hpp"
#include "editors/charmap/string_editor.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/window/query_codes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using platform::WITH_ALT;

// The registered services, in registration order.
std::vector<UI_WINDOW_OBJECT *> Services()
{
    std::vector<UI_WINDOW_OBJECT *> services;
    if (!_serviceManager) return services;
    for (UI_LIST_NODE *node = _serviceManager->serviceList.first; node; node = node->next)
        services.push_back(static_cast<TWB_SERVICE_NODE *>(node)->service);
    return services;
}

std::vector<std::u16string> Names(const std::vector<UI_WINDOW_OBJECT *> &objects)
{
    std::vector<std::u16string> names;
    for (const UI_WINDOW_OBJECT *object : objects)
        names.emplace_back(object->TypeName());
    return names;
}

// The names of the services built so far (the window editor is built at once).
std::vector<std::u16string> BuiltServices()
{
    std::vector<UI_WINDOW_OBJECT *> built;
    for (UI_WINDOW_OBJECT *service : Services())
        if (const auto *later = dynamic_cast<const TWB_SERVICE_WINDOW *>(service); !later || later->Built())
            built.push_back(service);
    return Names(built);
}

// The desktop's windows, front first.
std::vector<UI_WINDOW_OBJECT *> Windows(const UI_DESKTOP &desktop)
{
    std::vector<UI_WINDOW_OBJECT *> windows;
    for (UI_LIST_NODE *node = desktop.first; node; node = node->next)
        windows.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
    return windows;
}

// A service's TOOLS item, found without asking the service (which would fill the menus).
UIW_PULL_DOWN_ITEM *ToolsItem(UI_WINDOW_OBJECT *service)
{
    auto *window = dynamic_cast<UIW_WINDOW *>(service);
    return window ? dynamic_cast<UIW_PULL_DOWN_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(
                        window->UIW_WINDOW::Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"TOOLS"))))
                  : nullptr;
}

// The texts of a TOOLS item's entries.
std::vector<std::u16string> Entries(UIW_PULL_DOWN_ITEM *tools)
{
    std::vector<std::u16string> entries;
    for (UI_LIST_NODE *node = tools ? tools->menu.first : nullptr; node; node = node->next)
        if (const auto *entry = dynamic_cast<const UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(node)))
            entries.emplace_back(entry->text ? entry->text : u"");
    return entries;
}

const std::vector<std::u16string> REGISTERED = {
    u"TWB_DIRECTORY_SERVICE", u"TWB_STORAGE_SERVICE", u"TWB_STRING_EDITOR",   u"TWB_IMAGE_EDITOR",
    u"TWB_HELP_EDITOR",       u"TWB_MESSAGE_EDITOR",  u"TWB_DEFAULTS_EDITOR", u"TWB_WINDOW_EDITOR",
};

// The start-up's makers with every service built at once.
TWB_SHELL_SEAMS BuildingEverythingAtOnce()
{
    TWB_SHELL_SEAMS seams = twbShellSeams;
    seams.createStringEditor = [](std::uint16_t advanced, std::uint16_t status) -> UIW_WINDOW *
    { return new TWB_STRING_EDITOR(advanced, status, TWB_BUILD::NOW); };
    seams.createStorageService = [](std::int16_t argc, TRV_ICHAR **argv) -> UIW_WINDOW *
    { return new TWB_STORAGE_SERVICE(argc, argv, TWB_BUILD::NOW); };
    seams.createDirectoryService = []() -> UIW_WINDOW * { return new TWB_DIRECTORY_SERVICE(TWB_BUILD::NOW); };
    seams.createDefaultsEditor = [](std::uint16_t advanced, std::uint16_t status) -> UIW_WINDOW *
    { return new TWB_DEFAULTS_EDITOR(advanced, status, TWB_BUILD::NOW); };
    seams.createMessageEditor = [](std::uint16_t advanced, std::uint16_t status) -> UIW_WINDOW *
    { return new TWB_MESSAGE_EDITOR(advanced, status, TWB_BUILD::NOW); };
    seams.createHelpEditor = [](std::uint16_t advanced, std::uint16_t status) -> UIW_WINDOW *
    { return new TWB_HELP_EDITOR(advanced, status, TWB_BUILD::NOW); };
    seams.createImageEditor = [](std::uint16_t advanced, std::uint16_t status) -> UIW_WINDOW *
    { return new TWB_IMAGE_EDITOR(advanced, status, TWB_BUILD::NOW); };
    return seams;
}

// The start-up's makers in force for a scope.
class SEAMS
{
public:
    explicit SEAMS(const TWB_SHELL_SEAMS &seams) : saved(twbShellSeams) { twbShellSeams = seams; }
    ~SEAMS() { twbShellSeams = saved; }
    SEAMS(const SEAMS &) = delete;
    SEAMS &operator=(const SEAMS &) = delete;

private:
    TWB_SHELL_SEAMS saved;
};

// The first frame: the window editor in front, the five secondary services minimized
// behind it and the storage and directory services off the screen; of them only the
// window editor is built, and the storage service holds the open file all the same. The
// object editor's pages are not loaded yet.
TEST(EditorStart, OnlyTheWindowEditorIsBuiltForTheFirstFrame)
{
    EDITOR_RUN run(false);
    run.Then(
        [&]
        {
            EXPECT_EQ(Names(Services()), REGISTERED);
            EXPECT_EQ(BuiltServices(), std::vector<std::u16string>{u"TWB_WINDOW_EDITOR"});
            const std::vector<UI_WINDOW_OBJECT *> windows = Windows(*run.Desktop());
            ASSERT_EQ(Names(windows), (std::vector<std::u16string>{
                                          u"TWB_WINDOW_EDITOR", u"TWB_DEFAULTS_EDITOR", u"TWB_MESSAGE_EDITOR",
                                          u"TWB_HELP_EDITOR", u"TWB_IMAGE_EDITOR", u"TWB_STRING_EDITOR"}));
            for (std::size_t i = 1; i < windows.size(); ++i)
                EXPECT_TRUE(windows[i]->status & OBJS_MINIMIZED) << NarrowPath(windows[i]->TypeName());

            TRV_STORAGE *file = nullptr;
            TWB_FindService(ID_STORAGE_SERVICE)->Query(TWB_QUERY_GET_FILE, &file);
            EXPECT_NE(file, nullptr);
            const TRV_ICHAR *title = nullptr;
            TWB_FindService(ID_IMAGE_EDITOR)->Query(TWB_QUERY_GET_TITLE, &title);
            EXPECT_EQ(std::u16string(title ? title : u""), u"Image Editor");
            EXPECT_EQ(BuiltServices(), std::vector<std::u16string>{u"TWB_WINDOW_EDITOR"})
                << "the open file and the titles need no more than the frames";
            for (const TWB_OBJECT_EDITOR::PAGE_SET &pages : TWB_OBJECT_EDITOR::_objectEditorPages)
                EXPECT_EQ(pages.positionPage, nullptr)
                    << "the object editor's pages wait for an object editor";
        });
    run.RunOnItsDisplay();
}

// Each service is built when something first needs more of it than its frame: a search
// of its objects, a command, a dialog's request; the others stay as they are.
TEST(EditorStart, EachServiceIsBuiltWhenItIsFirstNeeded)
{
    struct CASE
    {
        const char *what;
        std::int16_t service;
        std::function<void(UIW_WINDOW *)> need;
        std::u16string built;
    } cases[] = {
        {"the image editor's File item", ID_IMAGE_EDITOR,
         [](UIW_WINDOW *service)
         {
             auto *item = static_cast<UI_WINDOW_OBJECT *>(
                 service->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"FILE")));
             ASSERT_NE(item, nullptr);
             EXPECT_TRUE(item->flags & OBJF_NON_SELECTABLE) << "a secondary service's";
         },
         u"TWB_IMAGE_EDITOR"},
        {"a new message table", ID_MESSAGE_EDITOR,
         [](UIW_WINDOW *service)
         {
             service->HandleEvent(UI_EVENT(TWB_CMD_RESOURCE_NEW, 0));
             EXPECT_EQ(TWB_Desktop()->FrontWindow()->objectId, TWB_ID_MESSAGE_WINDOW);
         },
         u"TWB_MESSAGE_EDITOR"},
        {"the storage dialog's requestor", ID_STORAGE_SERVICE,
         [](UIW_WINDOW *service)
         {
             service->Query(TWB_QUERY_SET_REQUESTOR, TWB_FindService(ID_WINDOW_EDITOR));
             std::uint16_t list = TWB_STORAGE_SERVICE::DIRECTORY_LIST;
             auto *directories = static_cast<UIW_WINDOW *>(service->Query(QUERY_FIND_NUMBER_ID, &list));
             ASSERT_NE(directories, nullptr);
             EXPECT_NE(directories->first, nullptr) << "the browser shows the open file";
         },
         u"TWB_STORAGE_SERVICE"},
        {"the file dialog's filter", ID_DIRECTORY_SERVICE,
         [](UIW_WINDOW *service)
         {
             service->Query(TWB_QUERY_SET_FILTER, const_cast<TRV_ICHAR *>(u"*.txt"));
             EXPECT_EQ(std::u16string(TWB_TextOf(service)), u"*.txt") << "the name field";
         },
         u"TWB_DIRECTORY_SERVICE"},
        {"the character map's target", ID_STRING_EDITOR,
         [](UIW_WINDOW *service) { service->Query(TWB_QUERY_SET_REQUESTOR, nullptr); }, u"TWB_STRING_EDITOR"},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        run.Then(
            [&]
            {
                UIW_WINDOW *service = TWB_FindService(c.service);
                ASSERT_NE(service, nullptr);
                c.need(service);
                EXPECT_EQ(BuiltServices(), (std::vector<std::u16string>{c.built, u"TWB_WINDOW_EDITOR"}));
            });
        run.RunOnItsDisplay();
    }
}

// The TOOLS menus wait for their first need: the first key that reaches a service fills
// every one, each with the titles of the other services that have one, in registration
// order; so does a search for a TOOLS item, and a service shown.
TEST(EditorStart, TheToolsMenusAreFilledWhenFirstNeeded)
{
    const std::vector<std::u16string> images = {u"Help Editor", u"Message Editor",
                                                u"Internationalisation Editor", u"Window Editor"};
    const std::vector<std::u16string> windows = {u"Image Editor", u"Help Editor", u"Message Editor",
                                                 u"Internationalisation Editor"};
    struct CASE
    {
        const char *what;
        std::function<void(EDITOR_RUN &)> need;
    } cases[] = {
        {"a key", [](EDITOR_RUN &run) { run.Type('t', WITH_ALT).Press(platform::KEY_ESCAPE); }},
        {"a search for the TOOLS item",
         [](EDITOR_RUN &) {
             TWB_FindService(ID_HELP_EDITOR)->Query(QUERY_FIND_STRING_ID, const_cast<TRV_ICHAR *>(u"tools"));
         }},
        {"a service shown",
         [](EDITOR_RUN &) { TWB_FindService(ID_WINDOW_EDITOR)->Query(TWB_QUERY_SHOW, nullptr); }},
    };
    for (const CASE &c : cases)
    {
        SCOPED_TRACE(c.what);
        EDITOR_RUN run(false);
        run.Then(
               [&]
               {
                   EXPECT_TRUE(Entries(ToolsItem(TWB_FindService(ID_WINDOW_EDITOR))).empty());
                   c.need(run);
               })
            .Then(
                [&]
                {
                    EXPECT_EQ(BuiltServices(), REGISTERED);
                    EXPECT_EQ(Entries(ToolsItem(TWB_FindService(ID_WINDOW_EDITOR))), windows);
                    EXPECT_EQ(Entries(ToolsItem(TWB_FindService(ID_IMAGE_EDITOR))), images);
                    for (std::int16_t id : {ID_STORAGE_SERVICE, ID_DIRECTORY_SERVICE, ID_STRING_EDITOR})
                        EXPECT_EQ(ToolsItem(TWB_FindService(id)), nullptr) << id << " has no TOOLS item";
                });
        run.RunOnItsDisplay();
    }
}

// The editor that builds on first need shows what the one that builds everything at
// once shows: at the start, with a service brought forward through the Tools menu, and
// with the storage dialog open; on both displays.
TEST(EditorStart, ShowsWhatAStartBuildingEverythingAtOnceShows)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "on the graphics display" : "on the text display");
        std::vector<std::vector<std::uint32_t>> frames[2];
        for (int atOnce = 0; atOnce < 2; ++atOnce)
        {
            const SEAMS seams(atOnce ? BuildingEverythingAtOnce() : twbShellSeams);
            EDITOR_RUN run(graphics);
            std::vector<std::vector<std::uint32_t>> &shown = frames[atOnce];
            run.Then(
                   [&]
                   {
                       shown.push_back(ScreenPicture(run.host, graphics));
                       run.Type('t', WITH_ALT).Press(platform::KEY_DOWN).Press(platform::KEY_ENTER);
                   })
                .Then(
                    [&]
                    {
                        shown.push_back(ScreenPicture(run.host, graphics));
                        run.Press(platform::KEY_F3).Type('r', WITH_ALT).Type('l');
                    })
                .Then([&] { shown.push_back(ScreenPicture(run.host, graphics)); });
            run.RunOnItsDisplay();
        }
        ASSERT_EQ(frames[0].size(), 3u);
        ASSERT_EQ(frames[1].size(), 3u);
        for (std::size_t i = 0; i < frames[0].size(); ++i)
            EXPECT_TRUE(frames[0][i] == frames[1][i]) << "frame " << i;
    }
}

} // namespace
