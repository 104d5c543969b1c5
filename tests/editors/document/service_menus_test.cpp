// The editors' menus as the editor starts them: second to the window editor, whose File
// menu serves the whole program, so that each one's own File item is not selectable.
// Whatever only that editor does (import, export, its preferences) must stay in reach.
#include "controls/popup_item.hpp"
#include "controls/pulldown_item.hpp"
#include "controls/pulldown_menu.hpp"
#include "editor/shell/service_protocol.hpp"
#include "editors/help/help_editor.hpp"
#include "editors/i18n/i18n_editor.hpp"
#include "editors/image/image_editor.hpp"
#include "editors/message/message_editor.hpp"
#include "tests/editor/services/storage_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace storage_fixture;

namespace
{

constexpr std::uint16_t SECONDARY_SERVICE = 0x0200;

struct MENU_CASE
{
    const char *file; // the editor's own resource file, without its ending
    std::function<UIW_WINDOW *()> make;
    std::vector<EVENT_TYPE> commands; // each must be reachable at least once
};

class ServiceMenus : public STORAGE_SERVICE_TEST, public ::testing::WithParamInterface<MENU_CASE>
{
protected:
    ServiceMenus()
    {
        for (const char *ending : {".t_t", ".trv"})
            fs::copy_file(Built((std::string(GetParam().file) + ending).c_str()),
                          directory / (std::string(GetParam().file) + ending));
        Start();
        _serviceManager->AddObject(service);
        editor = GetParam().make();
        _serviceManager->AddObject(editor);
    }
    ~ServiceMenus() override
    {
        _serviceManager->RemoveObject(editor);
        delete editor;
        _serviceManager->RemoveObject(service);
    }

    // The commands of the items a user can choose: a selectable item of a selectable
    // pull-down item of the editor's menu bar.
    std::vector<EVENT_TYPE> Reachable() const
    {
        std::vector<EVENT_TYPE> commands;
        for (UI_LIST_NODE *node = editor->supportList.first; node; node = node->next)
        {
            auto *bar = dynamic_cast<UIW_PULL_DOWN_MENU *>(static_cast<UI_WINDOW_OBJECT *>(node));
            if (!bar) continue;
            for (UI_LIST_NODE *top = bar->first; top; top = top->next)
            {
                auto *pullDown = dynamic_cast<UIW_PULL_DOWN_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(top));
                if (!pullDown || (pullDown->flags & OBJF_NON_SELECTABLE)) continue;
                for (UI_LIST_NODE *entry = pullDown->menu.first; entry; entry = entry->next)
                {
                    auto *item = dynamic_cast<UIW_POP_UP_ITEM *>(static_cast<UI_WINDOW_OBJECT *>(entry));
                    if (item && !(item->flags & OBJF_NON_SELECTABLE)) commands.push_back(item->value);
                }
            }
        }
        return commands;
    }

    UIW_WINDOW *editor = nullptr;
};

TEST_P(ServiceMenus, WhatOnlyTheEditorDoesIsInReachWhileItsFileMenuIsNot)
{
    const std::vector<EVENT_TYPE> reachable = Reachable();
    EXPECT_FALSE(reachable.empty());
    for (const EVENT_TYPE command : {TWB_CMD_FILE_NEW, TWB_CMD_FILE_OPEN, TWB_CMD_FILE_SAVE})
        EXPECT_EQ(std::count(reachable.begin(), reachable.end(), command), 0) << command;
    for (const EVENT_TYPE command : GetParam().commands)
        EXPECT_NE(std::count(reachable.begin(), reachable.end(), command), 0) << command;
}

INSTANTIATE_TEST_SUITE_P(
    Editors, ServiceMenus,
    ::testing::Values(
        MENU_CASE{"p_help", [] { return new TWB_HELP_EDITOR(SECONDARY_SERVICE, 0); },
                  {TWB_CMD_FILE_IMPORT, TWB_CMD_FILE_EXPORT}},
        MENU_CASE{"p_messag", [] { return new TWB_MESSAGE_EDITOR(SECONDARY_SERVICE, 0); },
                  {TWB_CMD_FILE_IMPORT, TWB_CMD_FILE_EXPORT, TWB_CMD_FILE_PREFERENCES}},
        MENU_CASE{"p_i18n", [] { return new TWB_DEFAULTS_EDITOR(SECONDARY_SERVICE, 0); }, {TWB_CMD_FILE_IMPORT}},
        MENU_CASE{"p_image", [] { return new TWB_IMAGE_EDITOR(SECONDARY_SERVICE, 0); },
                  {TWB_CMD_FILE_IMPORT, TWB_CMD_FILE_EXPORT}}),
    [](const ::testing::TestParamInfo<MENU_CASE> &info) { return std::string(info.param.file + 2); });

} // namespace
