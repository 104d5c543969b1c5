// The storage and file dialogs run whole on the headless host as a user meets them: what
// their lists show on the text display, names too long for them included.
#include "tests/editor/shell/editor_run_fixture.hpp"

#include "editor/services/directory_service.hpp"
#include "editor/services/storage_service.hpp"
#include "editor/shell/service_protocol.hpp"
#include "foundation/storage/system_calls.hpp"
#include "kernel/screen/screen.hpp"
#include "kernel/window/query_codes.hpp"
#include "kernel/window/desktop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The file dialog in front, or null (after a failed check) when it is not.
TWB_DIRECTORY_SERVICE *FrontFileDialog(EDITOR_RUN &run)
{
    auto *dialog = dynamic_cast<TWB_DIRECTORY_SERVICE *>(TWB_FindService(ID_DIRECTORY_SERVICE));
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(run.Desktop()->FrontWindow(), dialog);
    return dialog && run.Desktop()->FrontWindow() == dialog ? dialog : nullptr;
}

UI_WINDOW_OBJECT *DialogField(TWB_DIRECTORY_SERVICE &dialog, std::uint16_t id)
{
    return static_cast<UI_WINDOW_OBJECT *>(dialog.UIW_WINDOW::Query(QUERY_FIND_NUMBER_ID, &id));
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

// The file dialog shows the names of files and directories as they stand, in its lists
// and its path, on both displays: the '&' or '~' in one is no hot-key mark (it showed
// "AB.dat" for "A&B.dat", ".../old" for ".../~old").
TEST(FileDialog, ShowsNamesAsTheyStand)
{
    for (bool graphics : {false, true})
    {
        SCOPED_TRACE(graphics ? "graphics display" : "text display");
        EDITOR_RUN run(graphics);
        // The editor starts in "~old", which holds "R&D" and "A&B.dat".
        std::filesystem::create_directories("~old/R&D");
        std::ofstream("~old/A&B.dat") << "";
        std::filesystem::current_path("~old");
        run.Type('f', WITH_ALT).Type('o');
        run.Then(
            [&]
            {
                TWB_DIRECTORY_SERVICE *dialog = FrontFileDialog(run);
                ASSERT_NE(dialog, nullptr);
                const auto field = [dialog](std::uint16_t id) { return DialogField(*dialog, id); };
                std::vector<UI_WINDOW_OBJECT *> shown{field(TWB_DIRECTORY_SERVICE::PATH_FIELD)};
                ASSERT_NE(shown[0], nullptr);
                for (std::uint16_t id : {TWB_DIRECTORY_SERVICE::FILE_LIST, TWB_DIRECTORY_SERVICE::DIRECTORY_LIST})
                {
                    auto *list = dynamic_cast<UIW_WINDOW *>(field(id));
                    ASSERT_NE(list, nullptr);
                    for (UI_LIST_NODE *node = list->first; node; node = node->next)
                        shown.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
                }
                int found = 0;
                for (UI_WINDOW_OBJECT *object : shown)
                {
                    const std::string text =
                        NarrowPath(static_cast<const TRV_ICHAR *>(object->Query(QUERY_GET_TEXT, nullptr)));
                    if (text.find('&') == std::string::npos && text.find('~') == std::string::npos) continue;
                    ++found;
                    EXPECT_NE(object->font & FONT_HOT_KEYS_AS_TEXT, 0) << text;
                    if (!graphics)
                    {
                        EXPECT_EQ(ShownText(run.host, *object), text);
                    }
                }
                EXPECT_EQ(found, 4) << "the path, \"~old\" in the path items, \"R&D\" and \"A&B.dat\"";
                run.Press(platform::KEY_ESCAPE);
            });
        run.RunOnItsDisplay();
    }
}

// A name wider than its list shows its start and its end around "...", its extension
// among them, inside the list; the item keeps the whole name, which choosing it puts into
// the name field.
TEST(FileDialog, ShowsALongNameByItsStartAndItsEnd)
{
    EDITOR_RUN run(false);
    const std::string file = "a_resource_file_with_a_rather_long_name.dat";
    const std::string directory = "a_directory_with_a_rather_long_name";
    std::ofstream(file) << "";
    std::filesystem::create_directory(directory);
    run.Type('f', WITH_ALT).Type('o');
    run.Then(
        [&]
        {
            TWB_DIRECTORY_SERVICE *dialog = FrontFileDialog(run);
            ASSERT_NE(dialog, nullptr);
            int found = 0;
            for (std::uint16_t id : {TWB_DIRECTORY_SERVICE::FILE_LIST, TWB_DIRECTORY_SERVICE::DIRECTORY_LIST})
            {
                auto *list = dynamic_cast<UIW_WINDOW *>(DialogField(*dialog, id));
                ASSERT_NE(list, nullptr);
                for (UI_LIST_NODE *node = list->first; node; node = node->next)
                {
                    auto *item = static_cast<UI_WINDOW_OBJECT *>(node);
                    const std::string name = NarrowPath(static_cast<const TRV_ICHAR *>(item->Query(QUERY_GET_TEXT, nullptr)));
                    if (name != file && name != directory) continue;
                    ++found;
                    SCOPED_TRACE(name);
                    const int right = std::min(item->region.right, item->clipRegion.right);
                    const std::string shown = CellsFrom(run.host, item->region.left, item->region.top,
                                                        right - item->region.left + 1);
                    const std::size_t cut = shown.find("...");
                    ASSERT_NE(cut, std::string::npos) << shown;
                    EXPECT_GT(cut, 4u) << shown;
                    EXPECT_EQ(name.compare(0, cut, shown, 0, cut), 0) << shown;
                    const std::string end = shown.substr(cut + 3);
                    EXPECT_GE(end.size(), 4u) << shown;
                    EXPECT_EQ(name.compare(name.size() - end.size(), end.size(), end), 0) << shown;
                }
            }
            EXPECT_EQ(found, 2);
            // The file list is the one after the name field.
            run.Press(platform::KEY_TAB).Type(' ');
        })
        .Then(
            [&]
            {
                TWB_DIRECTORY_SERVICE *dialog = FrontFileDialog(run);
                ASSERT_NE(dialog, nullptr);
                UI_WINDOW_OBJECT *name = DialogField(*dialog, TWB_DIRECTORY_SERVICE::NAME_FIELD);
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(NarrowPath(static_cast<const TRV_ICHAR *>(name->Query(QUERY_GET_TEXT, nullptr))), file);
                run.Press(platform::KEY_ESCAPE);
            });
    run.Run({"/t"});
}

} // namespace
