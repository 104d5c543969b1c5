// The windows of the built service files (data/service_files/), each loaded as the
// editor loads it, for tests that look at every one of them.
#pragma once

#include "foundation/storage/storage.hpp"
#include "kernel/window/query_codes.hpp"
#include "kernel/window/window.hpp"
#include "tests/kernel/window/library_classes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace service_windows
{

inline std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

inline UI_ITEM *Classes()
{
    static std::vector<UI_ITEM> table = LibraryClassTable();
    return table.data();
}

// The object's text (QUERY_GET_TEXT), empty when it has none.
inline std::u16string TextOf(UI_WINDOW_OBJECT &object)
{
    const void *text = object.Query(QUERY_GET_TEXT, nullptr);
    return text ? std::u16string(static_cast<const TRV_ICHAR *>(text)) : std::u16string();
}

// visit(window, file, name) for every window of every built service file of both
// displays, or of the files of one display's ending (".t_t", ".trv") alone; how many
// windows were visited. Fails the test when none was found.
inline int ForEachWindow(const std::function<void(UIW_WINDOW &, const std::string &, const std::string &)> &visit,
                         const std::string &ending = "")
{
    namespace fs = std::filesystem;
    int files = 0, windows = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(TORV_TEST_DATA))
    {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name.rfind("p_", 0) != 0 || (extension != ".t_t" && extension != ".trv")) continue;
        if (!ending.empty() && extension != ending) continue;
        SCOPED_TRACE(name);
        ++files;
        const std::string narrow = entry.path().string();
        const std::u16string path(narrow.begin(), narrow.end());
        TRV_STORAGE_VIEW file(path.c_str());
        EXPECT_EQ(file.error, 0);
        if (file.error != 0) continue;
        std::vector<std::u16string> names;
        if (file.ChangeDirectory(u"~UIW_WINDOW") != 0) continue;
        for (const TRV_ICHAR *found = file.FindFirstName(u"*"); found; found = file.FindNextName())
            if (found[0] != u'.') names.emplace_back(found);
        for (const std::u16string &window : names)
        {
            file.ChangeDirectory(u"~UIW_WINDOW");
            UIW_WINDOW loaded(window.c_str(), &file, nullptr, Classes(), nullptr);
            EXPECT_FALSE(loaded.status & OBJS_READ_ERROR) << Narrow(window);
            if (loaded.status & OBJS_READ_ERROR) continue;
            ++windows;
            visit(loaded, name, Narrow(window));
        }
    }
    EXPECT_GT(files, 0) << "the built service files lie in " << TORV_TEST_DATA;
    EXPECT_GT(windows, 0);
    return windows;
}

// The objects directly under composite, its support objects first.
inline std::vector<UI_WINDOW_OBJECT *> Children(UIW_WINDOW &composite)
{
    std::vector<UI_WINDOW_OBJECT *> children;
    for (UI_LINKED_LIST *list : {&composite.supportList, static_cast<UI_LINKED_LIST *>(&composite)})
        for (UI_LIST_NODE *node = list->first; node; node = node->next)
            children.push_back(static_cast<UI_WINDOW_OBJECT *>(node));
    return children;
}

// The entries of found as a failure's message, one to a line.
inline std::string Lines(const std::vector<std::string> &found)
{
    std::string list;
    for (const std::string &line : found)
        list += "\n  " + line;
    return list;
}

} // namespace service_windows
