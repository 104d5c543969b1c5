// The storage and file dialogs run whole on the headless host as a user meets them: what
// their lists show on the text display.
#include "tests/editor/shell/editor_run_fixture.hpp"

#include "editor/services/storage_service.hpp"
#include "editor/shell/service_protocol.hpp"
#include "kernel/window/desktop.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{

using platform::WITH_ALT;

// The characters a row of the text display shows from column to column + count - 1.
std::string CellsFrom(const platform::HEADLESS_HOST &host, int column, int line, int count)
{
    std::string shown;
    for (int at = column; at < column + count && at < host.Columns(); ++at)
        shown += static_cast<char>(host.Character(at, line));
    return shown;
}

TWB_STORAGE_SERVICE *StorageDialog()
{
    return dynamic_cast<TWB_STORAGE_SERVICE *>(TWB_FindService(ID_STORAGE_SERVICE));
}

// The text a directory item shows: its cells without the blanks around them.
std::string ShownText(const platform::HEADLESS_HOST &host, const UI_WINDOW_OBJECT &item)
{
    const UI_RECT &r = item.region;
    std::string shown = CellsFrom(host, r.left, r.top, r.right - r.left + 1);
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

// On the text display, where no image shows, the storage dialog's item of the root, the
// way up from every directory, shows "~" as the path field names the root; every other
// item shows its text.
TEST(StorageDialogOnATerminal, TheRootsItemShowsTheRootsName)
{
    EDITOR_RUN run(false);
    run.Type('r', WITH_ALT).Type('l');
    run.Then(
           [&]
           {
               TWB_STORAGE_SERVICE *dialog = StorageDialog();
               ASSERT_NE(dialog, nullptr);
               ASSERT_EQ(run.Desktop()->FrontWindow(), dialog);
               ASSERT_NE(dialog->directoryList, nullptr);
               auto *root = static_cast<UI_WINDOW_OBJECT *>(dialog->directoryList->first);
               ASSERT_NE(root, nullptr);
               ASSERT_NE(root->next, nullptr) << "the browser starts below the root";
               EXPECT_EQ(ShownText(run.host, *root), "~");
               EXPECT_EQ(ShownText(run.host, *static_cast<UI_WINDOW_OBJECT *>(root->next)), "UIW_WINDOW");
               run.Press(platform::KEY_ESCAPE);
           });
    run.Run({"/t"});
}

} // namespace
